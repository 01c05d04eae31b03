#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>

#include <gtest/gtest.h>

#include "vorta/testing.hpp"

#include "dos/dos.hpp"
#include "grelmod/runcontrol.hpp"

namespace fs = std::filesystem;

namespace {

using vortatest::readText;

// A model input file from a fixture with some option letters changed: each
// change is (record label, column, letter) where the label is the text that
// starts the record's line after the section line.
struct Change {
    int record;  // 0 general, 1 options, 2 methods, 3 management, 4 outputs
    int col;
    char letter;
};

std::string variant(const std::string& text, const std::vector<Change>& changes) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string l; std::getline(in, l);) lines.push_back(l);
    const auto sim = std::find(lines.begin(), lines.end(), "*SIMULATION CONTROL") - lines.begin();
    for (const Change& c : changes) {
        std::string& l = lines[static_cast<size_t>(sim + 1 + c.record)];
        if (l.size() < static_cast<size_t>(c.col)) l.resize(static_cast<size_t>(c.col), ' ');
        l[static_cast<size_t>(c.col - 1)] = c.letter;
    }
    std::string out;
    for (const auto& l : lines) out += l + "\n";
    return out;
}

// A year of plain daily weather for the station VRKL in the weather file
// layout: the same mild summer day every day.
void writeWeather(const fs::path& dir, int year) {
    std::ofstream out(dir / ("VRKL" + std::to_string(year) + "01.WTH"));
    out << "*WEATHER : TEST STATION\n"
           "@ INSI      LAT     LONG  ELEV   TAV   AMP REFHT WNDHT   CO2\n"
           "  VRKL   38.250  -91.500   180  13.0  12.0   2.0   2.0   350\n"
           "@DATE  SRAD  TMAX  TMIN  RAIN  DEWP  WIND   PAR\n";
    const int days = year % 4 == 0 ? 366 : 365;
    for (int d = 1; d <= days; ++d) {
        char line[64];
        std::snprintf(line, sizeof line, "%02d%03d  20.0  28.0  15.0   0.0  12.0 150.0   0.0\n",
                      year, d);
        out << line;
    }
}

// Option columns of the records.
constexpr int kWater = 20, kNitro = 26, kDises = 50;
constexpr int kPlant = 20, kHarvs = 44;
constexpr int kNiout = 62, kSumry = 32;

class RunControlTest : public vortatest::ScratchDirTest {
  protected:
    void SetUp() override {
        ScratchDirTest::SetUp();
        fixtures_ = vortatest::sourceRoot() / "simframe" / "tests" / "fixtures";
        // Later seasons need the weather files of their years.
        ::setenv("VORTA_DRIVE_C", dir_.c_str(), 1);
        fs::create_directories(dir_ / "VORTA35" / "WEATHER");
        for (int year : {91, 92, 93}) writeWeather(dir_ / "VORTA35" / "WEATHER", year);
        // The species, ecotype and cultivar files of the sample tree.
        fs::copy(vortatest::sourceRoot() / "data" / "VORTA35" / "GENOTYPE",
                 dir_ / "VORTA35" / "GENOTYPE", fs::copy_options::recursive);
        // The observed time-course file of the sample experiment, for the
        // runs with pests (the pest coefficients came with GENOTYPE).
        fs::copy(vortatest::sourceRoot() / "data" / "VORTA35" / "SOYBEAN" / "VRKL9101.SBT", dir_);
        // A keyed error waits for ENTER: give the program no terminal.
        if (!std::freopen("/dev/null", "r", stdin)) FAIL();
    }
    void TearDown() override {
        ::unsetenv("VORTA_DRIVE_C");
        ScratchDirTest::TearDown();
    }
    // Runs the model in this process and returns the trace.
    std::vector<std::string> runIn(const std::string& input, char runMode = 'N') {
        std::ofstream("TRELON35.INP") << input;
        fortio::Units units;
        auto state = std::make_unique<grelmod::State>();
        std::vector<std::string> trace;
        grelmod::Args args{"TRELON35.INP", 'I', runMode, 1};
        EXPECT_EQ(
            grelmod::run(args, units, *state, [&](std::string_view n) { trace.emplace_back(n); }),
            0);
        runNo_ = state->sim.run.RUNNO;
        return trace;
    }
    // Runs the program and returns its exit code; its output lands in out_.
    int runProgram(std::vector<std::string> args) {
        const fs::path program = vortatest::binDir() / "grelmod";
        std::fflush(stdout);
        const int saved = ::dup(1);
        const int out = ::open("program.out", O_WRONLY | O_CREAT | O_TRUNC, 0644);
        ::dup2(out, 1);
        ::close(out);
        const int code = dos::run(program, args);
        ::dup2(saved, 1);
        ::close(saved);
        out_ = readText("program.out");
        return code;
    }
    static long count(const std::vector<std::string>& t, const std::string& name) {
        return std::count(t.begin(), t.end(), name);
    }
    std::string fixture(const char* name) { return readText(fixtures_ / name); }
    fs::path fixtures_;
    std::string out_;
    int32_t runNo_ = 0;
};

}  // namespace

TEST(GrelmodArgs, CommandLine) {
    struct Case {
        std::vector<std::string> argv;
        std::string file;
        char mode, runMode;
        int32_t runNo;
    };
    const Case cases[] = {
        {{"grelmod", "TRELON35.INP", "I", "N", "1"}, "TRELON35.INP", 'I', 'N', 1},
        {{"grelmod", "TRELON35.INP", "i", "q", "0"}, "TRELON35.INP", 'I', 'Q', 1},
        {{"grelmod", "TRELON35.INP", "x", "x", "     "}, "TRELON35.INP", 'X', 'I', 1},
        {{"grelmod", "AVERYLONGNAME.INP", "Z", "F", "12"}, "AVERYLONGNAM", 'I', 'F', 12},
        {{"grelmod", "T.INP", "R", "A", "123456"}, "T.INP", 'R', 'A', 12345},
        {{"grelmod", "T.INP", "I", "G", "abc"}, "T.INP", 'I', 'G', 1},
        {{"grelmod"}, "", 'I', 'I', 1},
    };
    for (const auto& c : cases) {
        const auto a = grelmod::parseArgs(c.argv);
        EXPECT_EQ(a.fileName, c.file);
        EXPECT_EQ(a.mode, c.mode) << c.argv.size();
        EXPECT_EQ(a.runMode, c.runMode);
        EXPECT_EQ(a.runNo, c.runNo);
    }
}

TEST_F(RunControlTest, DailyCallOrder) {
    const auto t = runIn(variant(fixture("sb.inp"), {{3, kHarvs, 'R'}}));
    const std::vector<std::string> start = {
        "resetSeason", "IPRUN",  "IPCROP", "IPECO",  "IPSOLN", "STGINI",       "PLTINI", "TISCMP",
        "WEATHR",      "WBSTRT", "STINIT", "SNINIT", "RESINI", "WRNBAL start", "STDAY",  "PGDAY",
        "WATBAL",      "SNSTEP", "HRVWIN", "OPDAY",  "PHSUMD", "WEATHR",       "STDAY",  "PGDAY",
        "WATBAL",      "SNSTEP", "HRVWIN", "OPDAY",  "PHSUMD"};
    ASSERT_GE(t.size(), start.size());
    EXPECT_EQ(std::vector<std::string>(t.begin(), t.begin() + static_cast<long>(start.size())),
              start);
    // 161 days from 91130 to the harvest date 91290; the crop day from the
    // planting date 91146 on, after the day's soil nitrogen.
    EXPECT_EQ(count(t, "WEATHR"), 161);
    EXPECT_EQ(count(t, "CRPDAY"), 145);
    const auto firstCrop = std::find(t.begin(), t.end(), "CRPDAY");
    EXPECT_EQ(*(firstCrop - 1), "SNSTEP");
    EXPECT_EQ(*(firstCrop + 1), "HRVWIN");
    const std::vector<std::string> end = {"OPDAY",  "PHSUMD", "WRWBAL", "WRNBAL end",
                                          "SEASUM", "WROPS",  "CLSOUT"};
    EXPECT_EQ(std::vector<std::string>(t.end() - static_cast<long>(end.size()), t.end()), end);
}

TEST_F(RunControlTest, CallConditions) {
    struct Case {
        const char* what;
        const char* fixture;
        std::vector<Change> changes;
        char runMode;
        std::vector<std::pair<std::string, long>> counts;
    };
    const Case cases[] = {
        {"no water balance switches off soil temperature",
         "sb.inp",
         {{1, kWater, 'N'}},
         'N',
         {{"STINIT", 0}, {"STDAY", 0}, {"WRWBAL", 0}, {"WATBAL", 161}}},
        {"no nitrogen",
         "sb.inp",
         {{1, kNitro, 'N'}, {4, kNiout, 'Y'}},
         'N',
         {{"SNINIT", 0}, {"RESINI", 0}, {"SNSTEP", 0}, {"WRNBAL start", 0}, {"WRNBAL end", 0}}},
        {"nitrogen balance",
         "sb.inp",
         {{4, kNiout, 'Y'}},
         'N',
         {{"WRNBAL start", 1}, {"WRNBAL end", 1}}},
        {"pests", "sb.inp", {{1, kDises, 'Y'}}, 'N', {{"IPPARM", 1}, {"IPPROG", 1}}},
        {"no summaries outside run mode I",
         "sb.inp",
         {{4, kSumry, 'N'}, {4, 26, 'N'}},
         'N',
         {{"PHSUMD", 0}}},
        {"summaries in run mode I",
         "sb.inp",
         {{4, kSumry, 'N'}, {4, 26, 'N'}},
         'I',
         {{"PHSUMD", 161}}},
        // (a lowest planting soil temperature of 90 degrees keeps the window shut)
        {"automatic planting is tried while nothing is planted",
         "sb.inp",
         {{3, kPlant, 'A'}, {6, 54, '9'}},
         'N',
         {{"PLTWIN", 52}}},
        {"fallow, three seasons",
         "fallow.inp",
         {{3, kHarvs, 'D'}},
         'N',
         {{"IPRUN", 3},
          {"IPCROP", 0},
          {"IPECO", 0},
          {"PLTINI", 0},
          {"CRPDAY", 0},
          {"PLTWIN", 0},
          {"STGINI", 3},
          {"SEASUM", 3},
          {"CLSOUT", 1}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Harvest on the reported date (the soybean's 91290) unless a case
        // says otherwise.
        std::vector<Change> changes = {{3, kHarvs, 'R'}};
        changes.insert(changes.end(), c.changes.begin(), c.changes.end());
        const std::string input = variant(fixture(c.fixture), changes);
        const auto t = runIn(input, c.runMode);
        for (const auto& [name, n] : c.counts) EXPECT_EQ(count(t, name), n) << name;
    }
}

TEST_F(RunControlTest, ProgramExitCodes) {
    const std::string fallow = variant(fixture("fallow.inp"), {{3, kHarvs, 'D'}});
    std::ofstream("TRELON35.INP") << fallow;
    ::setenv("VORTA_TRACE", (dir_ / "trace.txt").c_str(), 1);
    EXPECT_EQ(runProgram({"TRELON35.INP", "I", "N", "1"}), 0);
    ::unsetenv("VORTA_TRACE");
    const std::string trace = readText("trace.txt");
    size_t reads = 0;
    for (size_t at = trace.find("IPRUN\n"); at != std::string::npos;
         at = trace.find("IPRUN\n", at + 1))
        ++reads;
    EXPECT_EQ(reads, 3u);  // three seasons read the input file three times

    EXPECT_EQ(runProgram({"TRELON35.INP", "X", "N", "1"}), 99);
    EXPECT_NE(out_.find("runs only in mode I"), std::string::npos) << out_;
    EXPECT_NE(out_.find("Error key: GRELMO"), std::string::npos);

    // Planting before the start of the simulation.
    std::string early = fixture("sb.inp");
    early.replace(early.find("   91146   -99"), 14, "   91120   -99");
    std::ofstream("TRELON35.INP") << early;
    EXPECT_EQ(runProgram({"TRELON35.INP", "I", "N", "1"}), 99);
    EXPECT_NE(out_.find("planting date is before the start"), std::string::npos) << out_;

    // A missing model input file is reported, and nothing is created.
    EXPECT_EQ(runProgram({"MISSING.INP", "I", "N", "1"}), 99);
    EXPECT_NE(out_.find("File: MISSING.INP"), std::string::npos) << out_;
    EXPECT_FALSE(fs::exists("MISSING.INP"));
}

TEST_F(RunControlTest, MissedPlantingWindowPlantsNothing) {
    // Topsoil never warm enough: the lowest planting temperature is set
    // above the highest.  The window closes after PLAST with PDATE -99, and
    // the crop day never runs, neither in the window nor after it.
    std::string input = variant(fixture("sb.inp"), {{3, kHarvs, 'R'}, {3, kPlant, 'A'}});
    const std::string window = "   40.  100.   30.   40.   10.";
    ASSERT_NE(input.find(window), std::string::npos);
    input.replace(input.find(window), window.size(), "   40.  100.   30.   40.   45.");
    const auto t = runIn(input);
    EXPECT_EQ(count(t, "PLTWIN"), 52);
    EXPECT_EQ(count(t, "CRPDAY"), 0);
    EXPECT_EQ(count(t, "HRVWIN"), 161);
}

TEST_F(RunControlTest, CarriedSeasonState) {
    // In run mode Q with a season state file the soil starts from it: the
    // first run of the sequence leaves the file.
    runIn(variant(fixture("sb.inp"), {{3, kHarvs, 'R'}}), 'Q');
    ASSERT_TRUE(fs::exists("TMP.DAT"));
    const auto t = runIn(variant(fixture("sb.inp"), {{3, kHarvs, 'R'}}), 'Q');
    EXPECT_EQ(count(t, "RDTMP"), 1);
    EXPECT_EQ(count(t, "YRSHFT"), 1);
    EXPECT_EQ(count(t, "SNINIT"), 0);
    EXPECT_EQ(count(t, "WRTMP"), 1);
    EXPECT_EQ(runNo_, 2);
}

// WBAL.OUT closes whatever the evapotranspiration method and whether the
// hydrology runs: without it the soil's water stays as it is, so none is
// counted as evaporation or transpiration, and what falls runs off.
TEST_F(RunControlTest, WaterBalanceClosesForEveryEvaporationAndHydrologyOption) {
    constexpr int kEvapo = 38, kPhoto = 50, kHydro = 56;
    struct Case {
        char evapo, photo, hydro;
    };
    const Case cases[] = {
        {'R', 'C', 'R'}, {'R', 'C', 'N'}, {'P', 'C', 'R'}, {'P', 'C', 'N'}, {'Z', 'L', 'R'},
        {'Z', 'L', 'N'}, {'N', 'C', 'R'}, {'N', 'C', 'N'},
    };  // (the zonal energy balance goes only with the leaf-level photosynthesis)
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string("EVAPO ") + c.evapo + " PHOTO " + c.photo + " HYDRO " + c.hydro);
        fs::remove("WBAL.OUT");
        runIn(variant(
            fixture("sb.inp"),
            {{3, kHarvs, 'R'}, {2, kEvapo, c.evapo}, {2, kPhoto, c.photo}, {2, kHydro, c.hydro}}));
        const auto lines = vortatest::lines(readText("WBAL.OUT"));
        const auto value = [&](const std::string& label) {
            for (const auto& l : lines) {
                if (l.rfind("     " + label, 0) == 0) return std::atof(l.substr(35).c_str());
            }
            ADD_FAILURE() << label << " not in WBAL.OUT";
            return 0.0;
        };
        EXPECT_NEAR(value("Final Balance"), 0.0, 0.01);
        const double evaporation = value("Soil Evaporation"),
                     transpiration = value("Transpiration");
        EXPECT_NEAR(value("Evapotranspiration"), evaporation + transpiration, 0.0101);
        if (c.hydro != 'R') {
            // The profile keeps its water: what falls on it runs off, and
            // nothing evaporates or drains from it.
            EXPECT_EQ(value("Soil H20 (final)"), value("Soil H20 (start)"));
            EXPECT_EQ(evaporation, 0.0);
            EXPECT_EQ(transpiration, 0.0);
            EXPECT_EQ(value("Drainage"), 0.0);
            EXPECT_GT(value("Irrigation"), 0.0);
            EXPECT_NEAR(value("Runoff"), value("Precipitation") + value("Effective Irrigation"),
                        0.0101);
        } else if (c.evapo != 'N' && (c.evapo != 'Z' || c.photo == 'L')) {
            // The methods that give the day's evaporation take water out.
            EXPECT_GT(evaporation, 0.0);
            EXPECT_GT(transpiration, 0.0);
        }
    }
}

// A value that becomes non-finite in a routine stops the run before the
// next routine, with a keyed error naming the routine and the day, and no
// output record takes it.  (The trace callback, called as each routine
// starts, spoils a value that the routine carries on from the day before:
// the guard sees it before the following routine.)
TEST_F(RunControlTest, NonFiniteStateStopsTheRunNamingTheRoutineAndDay) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    struct Case {
        const char* routine;
        int32_t day;  // the day it is spoiled on
        void (*spoil)(grelmod::State&);
    } cases[] = {
        {"WATBAL", 91150, [](grelmod::State& s) { s.sim.soil.SW[2] = std::nanf(""); }},
        {"CRPDAY", 91200, [](grelmod::State& s) { s.legume.plant.SEEDMS = INFINITY; }},
        {"SNSTEP", 91131, [](grelmod::State& s) { s.sim.soilN.NO3[0] = -INFINITY; }},
    };
    const std::string input = fixture("sb.inp");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.routine);
        std::ofstream("TRELON35.INP") << input;
        EXPECT_KEYED(
            {
                fortio::Units units;
                auto state = std::make_unique<grelmod::State>();
                grelmod::State& st = *state;
                grelmod::run({"TRELON35.INP", 'I', 'N', 1}, units, st, [&](std::string_view n) {
                    if (n == c.routine && st.sim.run.CURDAT == c.day) c.spoil(st);
                });
            },
            std::string("Routine: ") + c.routine + "   Day: " + std::to_string(c.day) +
                "(.|\n)*not a number or infinite(.|\n)*Error key: GRELMO");
        // The daily records stop before the day's: none holds the value.
        for (const auto& e : fs::directory_iterator(".")) {
            const std::string text = readText(e.path());
            EXPECT_EQ(text.find("NaN"), std::string::npos) << e.path();
            EXPECT_FALSE(std::regex_search(text, std::regex(R"((^|[ \-])Inf(inity)?(\s|$))")))
                << e.path();
        }
    }
}

// With nitrogen unlimited (not simulated, or unlimited fixation) the day's
// demand is met in full, so the crop is never short of nitrogen: its
// nitrogen factor stays 1 from emergence to maturity (the seed's nitrogen
// of the first weeks included), and the overview shows no nitrogen stress
// of growth.
TEST_F(RunControlTest, UnlimitedNitrogenNeverLimitsGrowth) {
    constexpr int kSymbi = 32;
    const struct {
        const char* what;
        std::vector<Change> changes;
    } cases[] = {{"nitrogen not simulated", {{1, kNitro, 'N'}}},
                 {"unlimited fixation", {{1, kSymbi, 'U'}}}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<Change> changes = c.changes;
        changes.push_back({3, kHarvs, 'R'});
        for (const auto& e : fs::directory_iterator(".")) {
            if (e.path().extension() == ".OUT" || e.path().extension() == ".SBO") fs::remove(e.path());
        }
        std::ofstream("TRELON35.INP") << variant(fixture("sb.inp"), changes);
        fortio::Units units;
        auto state = std::make_unique<grelmod::State>();
        float least = 1;
        int days = 0;
        grelmod::Args args{"TRELON35.INP", 'I', 'N', 1};
        ASSERT_EQ(grelmod::run(args, units, *state,
                               [&](std::string_view n) {
                                   const simframe::RUNDAT& r = state->sim.run;
                                   if (n != "OPDAY" || r.EMRDAT <= 0 || r.CURDAT <= r.EMRDAT) return;
                                   if (r.DAS >= r.PMTDAS) return;
                                   least = std::min(least, state->legume.plant.NFACT);
                                   ++days;
                               }),
                  0);
        EXPECT_GT(days, 60);
        EXPECT_EQ(least, 1.0f);
        units.closeAll();
        const auto overview = vortatest::lines(
            readText(state->sim.names.outputs[simframe::kOverview]));
        int rows = 0;
        for (const auto& l : overview) {
            if (l.rfind(" Emergence", 0) != 0 && l.rfind(" First", 0) != 0) continue;
            ++rows;
            EXPECT_EQ(l.substr(l.size() - 5), "0.000") << l;
        }
        EXPECT_EQ(rows, 4);
    }
}
