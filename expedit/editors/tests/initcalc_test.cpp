// The initial conditions calculated from a soil profile, on a stand-in
// for the application's working profile.
#include <gtest/gtest.h>

#include <array>
#include <filesystem>
#include <string>
#include <vector>

#include "expedit/editors/initcalc.hpp"
#include "vorta/testing.hpp"

namespace {

namespace fs = std::filesystem;
using expedit::initC;
using expedit::initLayer;

// Errors and information texts go into one list in order of arrival, so comparing it whole checks
// the exact wording and that nothing else was said, but not which of the two calls was used.
// Questions are answered yes and leave no trace.
struct Messages : expedit::Reporter {
    std::vector<std::string> said;
    void error(std::string_view t) override { said.emplace_back(t); }
    void information(std::string_view t) override { said.emplace_back(t); }
    bool confirm(std::string_view) override { return true; }
};

// Work has no base class: the calculation finds these members by name, so their names and element
// types are part of what it demands. Each array has room for 15 layers, the cap the 16-layer test
// checks.
struct Work {
    std::array<float, 15> soilDepth{}, soilLL{}, soilDUL{}, soilBD{}, soilOC{}, soilSW{}, soilNH4{}, soilNO3{};
    int16_t nSoilLayers = 0;
    Messages rep;
};

// A layer line of a soil file: base, lower and upper limit, bulk density,
// organic carbon in their columns.
std::string layer(int base, double ll, double dul, double bd, double oc) {
    char buf[160];
    std::snprintf(buf, sizeof buf, " %5d A     %5.3f %5.3f 0.400 1.000  1.00 %5.2f %5.2f  20.0", base, ll, dul, bd, oc);
    return buf;
}

class InitCalc : public ::testing::Test {
  protected:
    void SetUp() override {
        // The process number and the test name keep tests running side by side out of each other's
        // directory; leftovers under the same name are cleared first.
        dir_ = fs::temp_directory_path() / ("initcalc_" + std::to_string(::getpid()) + "_" +
                                            ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir_);
        fs::create_directories(dir_);
        old_ = fs::current_path();
        // The soil file is named without a directory, so the working directory decides which
        // SOIL.SOL is read. It is shared by the whole process, hence the old one is kept first.
        fs::current_path(dir_);
    }
    void TearDown() override {
        // Leave the directory before deleting it; otherwise the next SetUp would ask for a current
        // path that no longer exists.
        fs::current_path(old_);
        fs::remove_all(dir_);
    }
    // SOIL.SOL with one profile TEST000001 of these layer lines.
    static void soilFile(const std::vector<std::string>& layers) {
        std::string text = "*SOILS: TEST\n\n*TEST000001  TEST        L       30. A TEST LOAM\n"
                           "@SITE        COUNTRY          LAT     LONG SCS FAMILY\n"
                           " TEST        NOWHERE        0.000    0.000 LOAMY\n"
                           "@ SCOM  SALB  SLU1  SLDR  SLRO  SLNF  SLPF  SMHB  SMPX  SMKE\n"
                           " BN     0.13   6.0  0.50   76.  1.00  1.00 IB001 IB001 IB001\n"
                           "@  SLB  SLMH  SLLL  SDUL  SSAT  SRGF  SSKS  SBDM  SLOC  SLCL\n";
        for (const auto& l : layers) text += l + "\n";
        text += "\n";
        vortatest::writeText("SOIL.SOL", text);
    }
    fs::path dir_, old_;
};

TEST(SetMin, ByLowerLimitAndOrganicCarbon) {
    struct Case {
        float ll, oc, expected;
    };
    // Neither value decides alone: at a lower limit of 0.10, carbon 0.8 gives 0.25 but 2.0 gives
    // 1; at 0.40, carbon 1.5 gives 0.5 but missing carbon gives 1.
    const Case cases[] = {
        {0.10f, 2.0f, 1.0f}, {0.10f, 0.8f, 0.25f}, {0.40f, 1.5f, 0.5f}, {0.20f, 1.0f, 0.5f},
        // missing carbon counts as 0.1: the lower limit decides
        {0.40f, -99.0f, 1.0f}, {0.10f, 0.0f, 0.25f},
        // 0.12 in single precision is just below 0.12
        {0.12f, 0.5f, 0.25f}, {0.32f, 0.5f, 0.5f},
    };
    // Exact comparison holds because 0.25, 0.5 and 1 have exact binary forms.
    for (const Case& c : cases) EXPECT_EQ(expedit::setMin(c.ll, c.oc), c.expected) << c.ll << " " << c.oc;
}

TEST_F(InitCalc, TheWorkedExample) {
    soilFile({layer(15, 0.10, 0.30, 1.2, 1.0), layer(30, 0.20, 0.35, 1.4, 0.5)});
    Work w;
    initC level;
    level.swIndex = 0.5f;
    level.totalMinN = 50;
    ASSERT_TRUE(expedit::newInitCond(w, "TEST000001", level));
    ASSERT_EQ(level.layers.size(), 2u);
    const initLayer a = level.layers.front(), b = level.layers.back();
    EXPECT_EQ(a.ICBL, 15);
    EXPECT_EQ(b.ICBL, 30);
    // Water lies between the limits by the index: 0.10 + 0.5 x 0.20 = 0.200, and below it 0.20 +
    // 0.5 x 0.15 = 0.275.
    EXPECT_NEAR(a.SH2O, 0.200, 1e-6);
    EXPECT_NEAR(b.SH2O, 0.275, 1e-6);
    EXPECT_EQ(a.SNH4, 0.25f);
    EXPECT_EQ(b.SNH4, 0.5f);
    // The factor is bulk density x thickness in cm x 0.1: 1.2 x 15 x 0.1 = 1.8. The second layer
    // counts 30 - 15 = 15 cm, not its depth, giving 2.1. It reads the profile that newInitCond has
    // put into w, so it comes after that call.
    EXPECT_NEAR(expedit::conversion(w, 0), 1.8, 1e-5);
    EXPECT_NEAR(expedit::conversion(w, 1), 2.1, 1e-5);
    // Ammonium takes 0.25 x 1.8 + 0.5 x 2.1 = 1.5 of the 50 kg/ha. The other 48.5 is split two to
    // one: 32.33 / 1.8 = 17.96 and 16.17 / 2.1 = 7.70.
    EXPECT_NEAR(a.SNO3, 17.96, 0.005);
    EXPECT_NEAR(b.SNO3, 7.70, 0.005);
    EXPECT_EQ(level.totalMinN, 50);
    EXPECT_TRUE(w.rep.said.empty());
}

TEST_F(InitCalc, TooLittleMineralNGivesTheMinimums) {
    soilFile({layer(15, 0.10, 0.30, 1.2, 1.0), layer(30, 0.20, 0.35, 1.4, 0.5)});
    Work w;
    initC level;
    level.totalMinN = 1;  // below the 1.5 kg/ha of the ammonium minimums
    ASSERT_TRUE(expedit::newInitCond(w, "TEST000001", level));
    EXPECT_EQ(w.rep.said, std::vector<std::string>{"Mineral N is too low, setting values for NO3 to minimums."});
    // Nitrate falls back to the same minimums as ammonium, and the call still succeeds.
    EXPECT_EQ(level.layers.front().SNO3, 0.25f);
    EXPECT_EQ(level.layers.back().SNO3, 0.5f);
    EXPECT_EQ(level.totalMinN, 3);  // 1.8 x 0.5 + 2.1 x 1.0, above the 1 asked for
}

TEST_F(InitCalc, BulkDensityIndexAndLayerCount) {
    // Bulk densities -99 and 0 count as 1.2; the soil water index 0 and 1
    // give the limits; 16 layers give 15.
    std::vector<std::string> lines = {layer(10, 0.10, 0.30, -99, 1.0), layer(20, 0.10, 0.30, 0, 1.0)};
    // Fourteen more layers, 30 to 160, make 16 with the two above.
    for (int base = 30; base <= 160; base += 10) lines.push_back(layer(base, 0.10, 0.30, 1.3, 0.5));
    ASSERT_EQ(lines.size(), 16u);
    soilFile(lines);
    for (const float index : {0.0f, 1.0f}) {
        Work w;
        initC level;
        level.swIndex = index;
        ASSERT_TRUE(expedit::newInitCond(w, "TEST000001", level));
        EXPECT_EQ(w.nSoilLayers, 15);
        EXPECT_EQ(level.layers.size(), 15u);
        // The substitute density is stored in the working profile itself, not just used in the
        // sum.
        EXPECT_EQ(w.soilBD[0], 1.2f);
        EXPECT_EQ(w.soilBD[1], 1.2f);
        EXPECT_NEAR(expedit::conversion(w, 0), 1.2, 1e-6);
        EXPECT_NEAR(level.layers.front().SH2O, index == 0 ? 0.10 : 0.30, 1e-6);
    }
}

TEST_F(InitCalc, AProfileEndsWhereItsDepthsStopIncreasing) {
    // A repeated depth (or a second table starting again at the top) ends
    // the layers; surplus layers of the level go.
    soilFile({layer(15, 0.10, 0.30, 1.2, 1.0), layer(30, 0.20, 0.35, 1.4, 0.5), layer(30, 0.20, 0.35, 1.4, 0.5),
              layer(45, 0.20, 0.35, 1.4, 0.5)});
    Work w;
    initC level;
    level.layers.assign(5, initLayer{});
    ASSERT_TRUE(expedit::newInitCond(w, "TEST000001", level));
    // The layer at 45 is left out too, although it is deeper than 30: reading stops at the first
    // repeat.
    EXPECT_EQ(w.nSoilLayers, 2);
    EXPECT_EQ(level.layers.size(), 2u);

    // The sample profile: nine layers, not its second table.
    fs::copy_file(vortatest::sourceRoot() / "data" / "VORTA35" / "SOIL" / "SOIL.SOL", "SOIL.SOL",
                  fs::copy_options::overwrite_existing);
    // The same w and level are used again, so the layer list must also grow, from 2 to 9.
    ASSERT_TRUE(expedit::newInitCond(w, "VRKL910001", level));
    EXPECT_EQ(level.layers.size(), 9u);
    EXPECT_EQ(level.layers.back().ICBL, 180);
}

TEST_F(InitCalc, MissingProfilesLeaveTheLevel) {
    soilFile({layer(15, 0.10, 0.30, 1.2, 1.0)});
    struct Case {
        std::string id, message;
    };
    // Two spaces count as blank, and the identifier is matched with regard to case.
    const Case cases[] = {
        {"  ", "Blank soil ID, unable to create new initial conditions."},
        {"test000001", "No matching soil profile: test000001 found in SOIL.SOL"},
        {"OTHER00001", "No matching soil profile: OTHER00001 found in SOIL.SOL"},
    };
    for (const Case& c : cases) {
        Work w;
        initC level;
        // Three layers put in beforehand show that a failed call neither clears nor resizes the
        // list.
        level.layers.assign(3, initLayer{});
        EXPECT_FALSE(expedit::newInitCond(w, c.id, level));
        EXPECT_EQ(w.rep.said, std::vector<std::string>{c.message});
        EXPECT_EQ(level.layers.size(), 3u);
    }
    fs::remove("SOIL.SOL");
    Work w;
    initC level;
    EXPECT_FALSE(expedit::newInitCond(w, "TEST000001", level));
    EXPECT_EQ(w.rep.said, std::vector<std::string>{"Unable to open soil file: SOIL.SOL."});
}

}  // namespace
