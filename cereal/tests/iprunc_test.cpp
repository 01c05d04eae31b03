// The cereal reader of the model input file: what the cereal model takes of
// each record, and the move of a later season to its year.
#include <gtest/gtest.h>

#include "cerealtest.hpp"
#include "simframe/modelinput/runstate.hpp"

using namespace cerealtest;

namespace {

class IpruncTest : public vortatest::ScratchDirTest {
  protected:
    void SetUp() override {
        ScratchDirTest::SetUp();
        fs::create_directories(dir_ / "VORTA35" / "WEATHER");
        ::setenv("VORTA_DRIVE_C", dir_.c_str(), 1);
        base_ = readInput(fallowFixture());
    }
    void TearDown() override {
        ::unsetenv("VORTA_DRIVE_C");
        ScratchDirTest::TearDown();
    }
    void weatherFile(const std::string& name) {
        vortatest::writeText(dir_ / "VORTA35" / "WEATHER" / name, "*WEATHER\n");
    }
    ModelInput base_;
};

}  // namespace

// The records the cereal model reads in its own way, one case each.
TEST_F(IpruncTest, RecordsAsTheCerealModelTakesThem) {
    using simframe::MiIrrigation;
    ModelInput mi = base_;
    makeMaize(mi);
    mi.files.output = "ABCD8201";
    mi.files.filex.name = "ABCD8201.MZX";
    mi.residue = {{91120, "XX003", 1500, 0.8f, 0.2f, 0, 100, 15, "-99"},
                  {91125, "RE002", 1000, 0.8f, 0.2f, 0, 100, 15, "-99"}};
    mi.irrigation = {{91150, "IR004", 20, 0}, {91151, "IR006", 5, 0}, {91152, "IR007", 30, 0},
                     {91153, "IR008", 5, 0},  {91154, "IR009", 5, 0}, {91155, "IR000", 7, 0}};
    mi.fertilizer = {{91146, "FE005", "AP002", 10, 20, 0, 0, 0, 0, "-99"}};
    mi.harvest = {{91290, "GS006", "H", "A", 100, 0}};
    const auto st = readState(mi);
    const simframe::SimState& s = st->sim;

    // Output names from the experiment file's crop, whatever the crop.
    EXPECT_EQ(s.names.outputs[simframe::kOverview], "ABCD8201.MZO");
    EXPECT_EQ(s.names.outputs[simframe::kOperations], "ABCD8201.MZR");
    EXPECT_EQ(s.events.residue[0].RCOD, "RE003");
    EXPECT_EQ(s.events.residue[1].RCOD, "RE002");
    // Operations 0-5 are irrigation amounts, 7 a schedule of its own, the
    // others are dropped; only the last digits count.
    ASSERT_EQ(s.events.schedule.count, 2);
    EXPECT_EQ(s.events.schedule.IDATE[0], 91150);
    EXPECT_EQ(s.events.schedule.IDATE[1], 91155);
    EXPECT_FLOAT_EQ(s.events.schedule.total, 27.0f);
    ASSERT_EQ(s.events.schedule7.count, 1);
    EXPECT_EQ(s.events.schedule7.IDATE[0], 91152);
    EXPECT_EQ(s.events.fertilizer[0].FMATN, 5);
    EXPECT_EQ(s.events.harvest[0].HSTGN, 6);

    // The plant: plants at emergence, sowing depth, row spacing in cm,
    // and the maize coefficients by name.
    const cereal::CerealState& c = st->crop;
    EXPECT_EQ(c.set.CROP, "MZ");
    EXPECT_FLOAT_EQ(c.set.PLTPOP, 7.5f);
    EXPECT_FLOAT_EQ(c.set.SOWDEP, 5.0f);
    EXPECT_FLOAT_EQ(c.set.ROWSPC, 75.0f);
    EXPECT_FLOAT_EQ(c.cof.P1, 220.0f);
    EXPECT_FLOAT_EQ(c.cof.P2, 0.5f);
    EXPECT_FLOAT_EQ(c.cof.P5, 780.0f);
    EXPECT_FLOAT_EQ(c.cof.G2, 750.0f);
    EXPECT_FLOAT_EQ(c.cof.G3, 8.5f);
    EXPECT_FLOAT_EQ(c.set.PHINT, 38.9f);
}

TEST_F(IpruncTest, CultivarCoefficientsByCrop) {
    struct Case {
        const char* crop;
        std::vector<float> coef;
        std::vector<float cereal::CRPCOF::*> names;
    };
    using C = cereal::CRPCOF;
    const Case cases[] = {
        {"MZ", {1, 2, 3, 4, 5, 6}, {&C::P1, &C::P2, &C::P5, &C::G2, &C::G3}},
        {"WH", {1, 2, 3, 4, 5, 6, 7}, {&C::P1V, &C::P1D, &C::P5, &C::G1, &C::G2, &C::G3}},
        {"BA", {1, 2, 3, 4, 5, 6, 7}, {&C::P1V, &C::P1D, &C::P5, &C::G1, &C::G2, &C::G3}},
        {"SG", {1, 2, 3, 4, 5, 6, 7}, {&C::P1, &C::P2O, &C::P2R, &C::P5, &C::G1, &C::G2}},
        {"ML", {1, 2, 3, 4, 5, 6, 7}, {&C::P1, &C::P2O, &C::P2R, &C::P5, &C::G1, &C::G4}},
        {"FA", {}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.crop);
        cereal::CRPCOF cof;
        float PHINT = -1;
        cereal::cultivarCoefficients(c.crop, c.coef, cof, PHINT);
        cereal::CRPCOF expected;
        for (size_t i = 0; i < c.names.size(); ++i) expected.*c.names[i] = c.coef[i];
        EXPECT_EQ(cof, expected);
        EXPECT_FLOAT_EQ(PHINT, c.coef.empty() ? 0.0f : c.coef.back());
    }
}

// The *IRRIGATION parameter record's values above 0 replace the automatic
// irrigation settings for irrigation on reported dates and days only.
TEST_F(IpruncTest, ReportedIrrigationSettings) {
    struct Case {
        char IRRIG;
        bool replaced;
    };
    for (const Case c : {Case{'R', true}, Case{'D', true}, Case{'A', false}, Case{'F', false},
                         Case{'N', false}}) {
        SCOPED_TRACE(std::string(1, c.IRRIG));
        ModelInput mi = base_;
        mi.management.IRRIG = c.IRRIG;
        mi.autoIrrig.IMDEP = 30, mi.autoIrrig.ITHRL = 50, mi.autoIrrig.IRAMT = 10;
        mi.autoIrrig.IREFF = 1.0f;
        mi.irrigSettings = {0.75f, 45, 60, 100, "GS000", "IR001", 12};
        const auto st = readState(mi);  // held while its settings are read
        const simframe::MiAutoIrrig& a = st->sim.autoMgmt.irrig;
        EXPECT_FLOAT_EQ(a.IREFF, c.replaced ? 0.75f : 1.0f);
        EXPECT_FLOAT_EQ(a.IMDEP, c.replaced ? 45.0f : 30.0f);
        EXPECT_FLOAT_EQ(a.ITHRL, c.replaced ? 60.0f : 50.0f);
        EXPECT_FLOAT_EQ(a.IRAMT, c.replaced ? 12.0f : 10.0f);
    }
}

// A soil of exactly 20 layers: the line after the 20th is passed over and
// the second layer table is read from its own first line.
TEST_F(IpruncTest, TwentyLayerSoil) {
    const ModelInput mi =
        readInput(vortatest::sourceRoot() / "simframe" / "tests" / "fixtures" / "layers20.inp");
    ASSERT_EQ(mi.soil.layers.size(), 20u);
    const auto st = readState(mi);
    const simframe::SOILPR& sp = st->sim.soil;
    EXPECT_EQ(sp.NLAYR, 20);
    EXPECT_FLOAT_EQ(sp.DEPMAX, mi.soil.layers[19].SLB);
    for (size_t l = 0; l < 20; ++l) EXPECT_EQ(sp.second[l], mi.soil.layers[l].second) << l;
}

// Season 3 of a run on the one-year weather file ABCD8201.WTH reads
// ABCD8401.WTH and moves every date two years on; a file of two years
// keeps its name.
TEST_F(IpruncTest, LaterSeasonMovesToItsYear) {
    ModelInput mi = base_;
    makeMaize(mi);
    mi.general.NYERS = 3;
    mi.general.SDATE = 82100;
    mi.planting.PDATE = 82130;
    mi.initial.ICDAT = 82100;
    mi.management = {'R', 'R', 'R', 'R', 'R'};
    mi.irrigation = {{82150, "IR001", 20, 0}};
    mi.fertilizer = {{82140, "FE001", "AP001", 5, 20, 0, 0, 0, 0, "-99"}};
    mi.harvest = {{82290, "GS000", "H", "A", 100, 0}};
    mi.environment = {{82100, {'A', 0}, {'A', 0}, {'A', 1.5f}, {'A', 1.5f}, {'A', 0}, {'R', 450},
                       {'A', 0}, {'A', 0}}};
    mi.files.weather = {"ABCD8201.WTH", "C:\\VORTA35\\WEATHER\\"};
    weatherFile("ABCD8401.WTH");
    {
        const auto st = readState(mi, 3);
        const simframe::SimState& s = st->sim;
        EXPECT_EQ(s.names.weather.name, "ABCD8401.WTH");
        EXPECT_EQ(s.run.SDATE, 84100);
        EXPECT_EQ(s.run.PDATE, 84130);
        EXPECT_EQ(s.initial.ICDAT, 84100);
        EXPECT_EQ(s.events.schedule.IDATE[0], 84150);
        EXPECT_EQ(s.events.fertilizer[0].FDATE, 84140);
        EXPECT_EQ(s.events.harvest[0].HDATE, 84290);
        EXPECT_EQ(s.events.environment[0].ODATE, 84100);
        // The automatic windows' full dates move too.
        EXPECT_EQ(s.autoMgmt.plant.PFIRST, mi.autoPlant.PFIRST + 2000);
        EXPECT_EQ(s.autoMgmt.plant.PLAST, mi.autoPlant.PLAST + 2000);
        EXPECT_EQ(s.autoMgmt.harv.HLAST, mi.autoHarv.HLAST + 2000);
    }
    mi.files.weather.name = "ABCD8202.WTH";
    EXPECT_EQ(readState(mi, 3)->sim.names.weather.name, "ABCD8202.WTH");

    // Without the season's file the run stops.
    mi.files.weather.name = "ABCD8201.WTH";
    fs::remove(dir_ / "VORTA35" / "WEATHER" / "ABCD8401.WTH");
    writeInput(mi);
    EXPECT_KEYED(
        {
            cereal::State st;
            fortio::Units units;
            units.open(simframe::kModelInputUnit, "TRELON35.INP", fortio::OpenStatus::Old);
            cereal::IPRUNC(units, "TRELON35.INP", 3, st);
        },
        "ABCD8401.WTH(.|\n)*Error key: MRUN");
}
