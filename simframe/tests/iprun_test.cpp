/*
 * Checks how a model input file becomes a SimState: IPRUN fills the state from a unit that is
 * already open, MRUN moves a first-season state to a later season, and outputNames settles the
 * names of the output files. The fixture lets the scratch directory stand for drive C, with a
 * Weather directory in it, and its read helper goes from a fixture file to the filled state. Some
 * tests then alter that state or patch the text of sb.inp before it is read. MRUN ends the process
 * when a season's weather file is absent, so a test that moves seasons creates the files first.
 */
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include <gtest/gtest.h>

#include "vorta/testing.hpp"

#include "simframe/modelinput/iprun.hpp"

using namespace simframe;
namespace fs = std::filesystem;

namespace {

class IprunTest : public vortatest::ScratchDirTest {
  protected:
    void SetUp() override {
        ScratchDirTest::SetUp();
        fixtures_ = source_ / "fixtures";
        fs::create_directories(dir_ / "VORTA35" / "Weather");
        ::setenv("VORTA_DRIVE_C", dir_.c_str(), 1);
    }
    // The variable belongs to the whole process, so it is removed here; otherwise a later test
    // would still find drive C in this test's directory.
    void TearDown() override {
        ::unsetenv("VORTA_DRIVE_C");
        ScratchDirTest::TearDown();
    }
    // One header line is enough, because the tests look at the file's name and presence and not at
    // its records.
    void weatherFile(const std::string& name) {
        std::ofstream(dir_ / "VORTA35" / "Weather" / name) << "*WEATHER\n";
    }
    // Uses EXPECT and not ASSERT for the open, since a googletest ASSERT can only stand in a
    // function that returns void. A failed open is therefore reported, but the reading still goes
    // on.
    SimState read(const std::string& fixture, int32_t season = 1) {
        fortio::Units units;
        EXPECT_EQ(
            units.open(kModelInputUnit, (fixtures_ / fixture).string(), fortio::OpenStatus::Old),
            fortio::kOk);
        SimState s;
        s.run.RUNNO = 1;
        // The same name is passed for every fixture: the records come from the open unit, not from
        // a file of this name.
        IPRUN(units, "TRELON35.INP", season, s);
        return s;
    }
    fs::path fixtures_;
};

}  // namespace

TEST(OutputNames, FixedAndExperimentNames) {
    // A run name of OVERVIEW selects the fixed .OUT names. Any other name is joined to the first
    // two letters of the experiment file's extension and one letter for the kind, so VRKL9101 with
    // .SBX gives VRKL9101.SBO.
    const auto fixed = outputNames("OVERVIEW", "VRKL9101.SBX");
    EXPECT_EQ(fixed[kOverview], "OVERVIEW.OUT");
    EXPECT_EQ(fixed[kPest], "PEST.OUT");
    EXPECT_EQ(fixed[kPhosphorus], "PHOSPHOR.OUT");
    const auto own = outputNames("VRKL9101", "VRKL9101.SBX");
    // The entries stand in the order of the output kinds, so a new kind needs its name at the same
    // index.
    const char* expected[kOutputKinds] = {"VRKL9101.SBO", "VRKL9101.SBS", "VRKL9101.SBG",
                                          "VRKL9101.SBW", "VRKL9101.SBN", "VRKL9101.SBC",
                                          "VRKL9101.SBD", "VRKL9101.SBP", "VRKL9101.SBR",
                                          "VRKL9101.SBH", "VRKL9101.SBE"};
    for (int k = 0; k < kOutputKinds; ++k) EXPECT_EQ(own[k], expected[k]);
    // The crop code comes from the experiment file, whatever the run's crop.
    EXPECT_EQ(outputNames("ABCD8201", "ABCD8201.MZX")[kOverview], "ABCD8201.MZO");
}

TEST_F(IprunTest, GrainLegumeRunState) {
    const SimState s = read("sb.inp");
    EXPECT_EQ(s.ids.CROP, "SB");
    EXPECT_EQ(s.ids.CROPNO, 3);
    EXPECT_EQ(s.ids.CRPNAM, "SOYBEAN");
    EXPECT_EQ(s.ids.MODEL, "SBLGM980");
    EXPECT_EQ(s.names.outputs[kSummary], "VRKL9101.SBS");
    EXPECT_EQ(s.run.SDATE, 91130);
    EXPECT_EQ(s.run.PDATE, 91146);
    EXPECT_EQ(s.run.TRTNO, 1);
    EXPECT_EQ(s.run.RUNNO, 1);
    EXPECT_EQ(s.names.NIOUT, 'Y');

    // IR001 twice and IR004 are amounts; IR007 goes to the second schedule;
    // IR006 is dropped.
    const EVENTS& ev = s.events;
    EXPECT_EQ(ev.schedule.count, 3);
    EXPECT_FLOAT_EQ(ev.schedule.total, 75.0f);
    EXPECT_EQ(ev.schedule.IDATE[2], 91200);
    EXPECT_EQ(ev.schedule7.count, 1);
    EXPECT_EQ(ev.schedule7.IDATE[0], 91190);
    // The event left out of both schedules still stands in the full list, with the number of its
    // code as IROPN.
    EXPECT_EQ(ev.irrigation[4].IROPN, 6);
    ASSERT_EQ(ev.fertilizer.size(), 2u);
    EXPECT_EQ(ev.fertilizer[0].FMATN, 5);
    EXPECT_EQ(ev.residue[0].RCOD, "RE001");
    EXPECT_FLOAT_EQ(ev.residue[0].RAMT, 1500.0f);
    ASSERT_EQ(ev.harvest.size(), 1u);
    EXPECT_FLOAT_EQ(ev.HPC, 100.0f);

    EXPECT_EQ(s.soil.NLAYR, 9);
    EXPECT_FLOAT_EQ(s.soil.LAYTHK[0], 5.0f);
    EXPECT_FLOAT_EQ(s.soil.LAYTHK[5], 30.0f);
    EXPECT_FLOAT_EQ(s.soil.DEPMAX, 180.0f);
    EXPECT_FLOAT_EQ(s.soil.DUL[0], 0.2f);
    EXPECT_FLOAT_EQ(s.soil.RTGRF[1], 0.92f);
    // Index 8 is the last of the nine layers, so a reader that stops one layer short is caught
    // here.
    EXPECT_FLOAT_EQ(s.initial.SH2O[8], 0.196f);
    EXPECT_EQ(s.initial.NICLAY, 9);
    EXPECT_FLOAT_EQ(s.field.ICWD, -99.0f);
    EXPECT_FLOAT_EQ(s.planting.ROWSPC, 0.76f);
    // PLTSPC is derived and not read: 0.76 times 28.5 is 21.66, and its reciprocal is about 0.046.
    EXPECT_FLOAT_EQ(s.planting.PLTSPC, 1.0f / (0.76f * 28.5f));
    // The remainder in C++ keeps the sign of the dividend, so a missing -99 stays -99 and does not
    // turn into day 901.
    EXPECT_EQ(s.planting.EDOY, -99 % 1000);
    EXPECT_EQ(s.ids.ECONO, "SB0602");
    ASSERT_EQ(s.cultivar.coef.size(), 15u);
    EXPECT_FLOAT_EQ(s.cultivar.coef[1], 0.249f);
}

TEST_F(IprunTest, FallowAndTwentyLayers) {
    const SimState fa = read("fallow.inp");
    EXPECT_EQ(fa.ids.CROP, "FA");
    EXPECT_EQ(fa.ids.CRPNAM, "FALLOW");
    EXPECT_TRUE(fa.cultivar.coef.empty());
    EXPECT_TRUE(fa.events.harvest.empty());
    // Without harvest events the automatic harvest percentages hold.
    EXPECT_FLOAT_EQ(fa.events.HPC, 100.0f);
    EXPECT_FLOAT_EQ(fa.events.HBPC, 0.0f);
    EXPECT_EQ(fa.names.outputs[kOverview], "OVERVIEW.OUT");

    const SimState deep = read("layers20.inp");
    EXPECT_EQ(deep.soil.NLAYR, 20);
    EXPECT_FLOAT_EQ(deep.soil.LAYBOT[19], 180.0f);
    EXPECT_FLOAT_EQ(deep.soil.LAYTHK[19], 10.0f);
    // The last row of the second layer block, which shows that this block is read to its twentieth
    // layer as well.
    EXPECT_FLOAT_EQ(deep.soil.second[19][2], 7.4f);
    EXPECT_EQ(deep.cultivar.coef.size(), 15u);  // the cultivar follows the second layer block
}

// Seasons 2 and 3 of a run: the run number, the weather file of the season's
// year, and every date of the treatment one and two years on.
TEST_F(IprunTest, LaterSeasonsMoveDatesAndWeather) {
    // One name is in lower case on purpose: MRUN must find it while the state still holds
    // VRKL9201.WTH in capitals.
    weatherFile("vrkl9201.wth");
    weatherFile("VRKL9301.WTH");
    SimState base = read("sb.inp");
    // A full date is the year times 1000 plus the day, so 1 and 366 carry no year that could be
    // moved.
    base.autoMgmt.plant.PFIRST = 1;  // bare days of year, as the default window
    base.autoMgmt.plant.PLAST = 366;
    base.events.environment.resize(2);
    // The first entry falls on the season's start and the second 70 days after it; the loop below
    // checks that this distance survives the move.
    base.events.environment[0].ODATE = 91130;
    base.events.environment[1].ODATE = 91200;
    struct Expect {
        int32_t season;
        const char* weather;
        int32_t sdate, pdate, firstIrr, fert, harvest, hlast;
    };
    // HLAST falls in the year after the season's start, so it must move by whole years and not be
    // set to the season's own year: 93001 for the season that starts in 1992.
    for (const Expect e : {Expect{2, "VRKL9201.WTH", 92130, 92146, 92150, 92146, 92290, 93001},
                           Expect{3, "VRKL9301.WTH", 93130, 93146, 93150, 93146, 93290, 94001}}) {
        // Each season starts from a fresh copy with first-season dates, so season 3 takes 91130 to
        // 93130 in a single call and not by way of season 2.
        SimState s = base;
        MRUN(e.season, s);
        // RUNNO goes up by one for the call, from 1 to 2, whichever season is asked for.
        EXPECT_EQ(s.run.RUNNO, 2);
        EXPECT_EQ(s.names.weather.name, e.weather);
        EXPECT_EQ(s.run.SDATE, e.sdate);
        EXPECT_EQ(s.run.PDATE, e.pdate);
        EXPECT_EQ(s.events.irrigation[0].IDATE, e.firstIrr);
        EXPECT_EQ(s.events.fertilizer[0].FDATE, e.fert);
        EXPECT_EQ(s.events.harvest[0].HDATE, e.harvest);
        EXPECT_EQ(s.autoMgmt.harv.HLAST, e.hlast);
        // Environment modifications keep their place in the season.
        EXPECT_EQ(s.events.environment[0].ODATE, e.sdate);
        EXPECT_EQ(s.events.environment[1].ODATE, e.sdate + 70);
        // Bare window days stay bare, so the planting window finds them in
        // the season being simulated.
        EXPECT_EQ(s.autoMgmt.plant.PFIRST, 1);
        EXPECT_EQ(s.autoMgmt.plant.PLAST, 366);
    }
    // A window given as full dates moves with the season.
    SimState s = read("sb.inp", 3);
    // Here IPRUN itself makes the move, as it is given season 3, and the window read from the file
    // ends up in 1993.
    EXPECT_EQ(s.autoMgmt.plant.PFIRST, 93130);
    EXPECT_EQ(s.autoMgmt.plant.PLAST, 93180);
    EXPECT_EQ(s.run.RUNNO, 2);
    EXPECT_EQ(s.events.schedule.IDATE[0], 93150);  // schedules are built from the moved events

    // Events given as days after planting stay as they are.
    SimState d = base;
    // The method letter decides, not the size of the number: 91150 looks like a date, yet under D
    // it is left alone while the planting date still moves.
    d.names.IRRIG = 'D';
    MRUN(2, d);
    EXPECT_EQ(d.events.irrigation[0].IDATE, 91150);
    EXPECT_EQ(d.run.PDATE, 92146);
}

TEST_F(IprunTest, MissingSeasonWeatherFileIsKeyed) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    SimState s = read("sb.inp");
    // The child reads its input from /dev/null, so a wait for a key ends at once. Its standard
    // output is sent to standard error because googletest matches the pattern against standard
    // error alone.
    EXPECT_EXIT(
        {
            if (!std::freopen("/dev/null", "r", stdin)) std::abort();
            ::dup2(2, 1);
            MRUN(2, s);
        },
        testing::ExitedWithCode(99), "File: VRKL9201.WTH   Line:     0   Error key: MRUN");
}

TEST_F(IprunTest, AutomaticIrrigationTakesTheReportedSettings) {
    fortio::Units units;
    std::string text = vortatest::readText(fixtures_ / "sb.inp");
    // MANAGEMENT record: irrigation option A.
    const size_t at = text.find("                   R     R     R     R     M");
    // Must stop the test here: npos plus 25 would wrap round to 24 and change some other character
    // of the file.
    ASSERT_NE(at, std::string::npos);
    // The text found begins with 19 blanks, so its first letter is at offset 19 and the second,
    // the irrigation option, at 25.
    text[at + 25] = 'A';
    const std::string settings = "   1.000   30.   50.  100. GS000 IR001  10.0";
    const size_t st = text.find(settings);
    ASSERT_NE(st, std::string::npos);
    // The new text is as long as the old, so the columns behind it do not shift. Four of its
    // numbers differ from the old ones, which lets each field be traced to its own column.
    text.replace(st, settings.size(), "   0.800   25.   60.  100. GS000 IR001  12.0");
    std::ofstream("AUTO.INP") << text;
    ASSERT_EQ(units.open(kModelInputUnit, "AUTO.INP", fortio::OpenStatus::Old), fortio::kOk);
    SimState s;
    IPRUN(units, "AUTO.INP", 1, s);
    EXPECT_EQ(s.names.IRRIG, 'A');
    EXPECT_FLOAT_EQ(s.autoMgmt.irrig.IREFF, 0.8f);    // EFIR
    EXPECT_FLOAT_EQ(s.autoMgmt.irrig.ITHRL, 60.0f);   // ITHR
    EXPECT_FLOAT_EQ(s.autoMgmt.irrig.IMDEP, 25.0f);   // IDEP
    EXPECT_FLOAT_EQ(s.autoMgmt.irrig.IRAMT, 12.0f);   // IAMT
    EXPECT_FLOAT_EQ(s.autoMgmt.irrig.ITHRU, 100.0f);  // untouched
}

// Which irrigation methods take the *IRRIGATION parameter record's settings
// is the model's choice: the grain-legume model's automatic methods "A" and
// "F" by default, a model that names "R" and "D" takes them for those only.
TEST_F(IprunTest, TheModelNamesTheMethodsThatTakeTheReportedSettings) {
    struct Case {
        std::string_view methods;
        char irrig;
        bool replaced;
    };
    const Case cases[] = {{"AF", 'A', true}, {"AF", 'F', true}, {"AF", 'R', false},
                          {"RD", 'R', true}, {"RD", 'D', true}, {"RD", 'A', false}};
    const std::string original = "   1.000   30.   50.  100. GS000 IR001  10.0";
    const std::string reported = "   0.800   25.   60.  100. GS000 IR001  12.0";
    // Patches a fresh copy of sb.inp with the method letter and the settings, reads it with the
    // given list of methods and returns the automatic irrigation settings that result.
    const auto readWith = [&](char irrig, const std::string& settings, std::string_view methods) {
        std::string text = vortatest::readText(fixtures_ / "sb.inp");
        const size_t at = text.find("                   R     R     R     R     M");
        EXPECT_NE(at, std::string::npos);
        text[at + 25] = irrig;
        const size_t st = text.find(original);
        EXPECT_NE(st, std::string::npos);
        text.replace(st, original.size(), settings);
        std::ofstream("METHOD.INP") << text;
        fortio::Units units;
        EXPECT_EQ(units.open(kModelInputUnit, "METHOD.INP", fortio::OpenStatus::Old), fortio::kOk);
        SimState s;
        IPRUN(units, "METHOD.INP", 1, s, IprunOptions{"IPRUN", methods});
        EXPECT_EQ(s.names.IRRIG, irrig);
        return s.autoMgmt.irrig;
    };
    for (const auto& c : cases) {
        const auto got = readWith(c.irrig, reported, c.methods);
        // The second reading differs from the first in the patched settings alone. For a method
        // that is not named the two must agree, which shows that the record had no influence,
        // whatever values the state holds.
        const auto base = readWith(c.irrig, original, c.methods);
        if (c.replaced) {
            EXPECT_FLOAT_EQ(got.IREFF, 0.8f) << c.methods << c.irrig;
            EXPECT_FLOAT_EQ(got.IMDEP, 25.0f) << c.methods << c.irrig;
            EXPECT_FLOAT_EQ(got.ITHRL, 60.0f) << c.methods << c.irrig;
            EXPECT_FLOAT_EQ(got.IRAMT, 12.0f) << c.methods << c.irrig;
        } else {
            EXPECT_FLOAT_EQ(got.IREFF, base.IREFF) << c.methods << c.irrig;
            EXPECT_FLOAT_EQ(got.IMDEP, base.IMDEP) << c.methods << c.irrig;
            EXPECT_FLOAT_EQ(got.ITHRL, base.ITHRL) << c.methods << c.irrig;
            EXPECT_FLOAT_EQ(got.IRAMT, base.IRAMT) << c.methods << c.irrig;
        }
    }
}
