// Initial conditions computed from the field's soil, and the field levels
// with their soil, through the program.
#include <sstream>
#include <string>
#include <vector>

#include "program_fixture.hpp"

namespace {

using expedittest::kQuit;
using vortatest::operator+;
using vortatest::readText;
using vortatest::writeText;
namespace fs = std::filesystem;
using Keys = std::vector<std::string>;

const Keys kOpen = {"Enter", "Alt-S", "Esc"};
const Keys kSave = {"F7", "y", "Esc"};
Keys tabs(int n) { return Keys(static_cast<size_t>(n), "Tab"); }

class InitAndField : public expedittest::ExpeditProgram {
  protected:
    fs::path file() const { return suite_ / "SOYBEAN" / "VRKL9101.SBX"; }
    // A profile of two layers (the worked example of the calculation) in
    // the sample soil file, and field 1 on it.
    void twoLayerSoil() {
        const fs::path soil = suite_ / "SOIL" / "SOIL.SOL";
        writeText(soil, readText(soil) +
                            "\n*TEST000001  TEST        L       30. TWO LAYER TEST LOAM\n"
                            "@SITE        COUNTRY          LAT     LONG SCS FAMILY\n"
                            " TEST        NOWHERE        0.000    0.000 LOAMY\n"
                            "@ SCOM  SALB  SLU1  SLDR  SLRO  SLNF  SLPF  SMHB  SMPX  SMKE\n"
                            " BN     0.13   6.0  0.50   76.  1.00  1.00 IB001 IB001 IB001\n"
                            "@  SLB  SLMH  SLLL  SDUL  SSAT  SRGF  SSKS  SBDM  SLOC  SLCL  SLSI  SLCF  SLNI  SLHW  SLHB  SCEC  SLX1\n"
                            "    15. A     0.100 0.300 0.400 1.000  1.00  1.20  1.00  15.0  30.0   0.0  0.10   6.5 -99.0  10.0 -99.0\n"
                            "    30. B     0.200 0.350 0.420 0.600  1.00  1.40  0.50  20.0  30.0   0.0  0.05   6.5 -99.0  10.0 -99.0\n\n");
        std::string x = readText(file());
        const size_t at = x.find("VRKL910001");
        x.replace(at, 10, "TEST000001");
        writeText(file(), x);
    }
    // The layers of an initial conditions level of the saved file: depth,
    // water, ammonium, nitrate.
    std::vector<std::vector<double>> layers(int level) const {
        std::vector<std::vector<double>> out;
        const auto lines = sectionLines(file(), "*INITIAL");
        for (size_t i = 0; i < lines.size(); ++i) {
            std::istringstream s(lines[i]);
            int n = 0;
            std::vector<double> v(4);
            s >> n;
            if (n != level || lines[i].find(" SB ") != std::string::npos || i == 0) continue;
            s >> v[0] >> v[1] >> v[2] >> v[3];
            if (s) out.push_back(v);
        }
        return out;
    }
    std::vector<int> column(const std::string& section, size_t at) const {
        std::vector<int> out;
        for (const auto& t : sectionLines(file(), section)) out.push_back(std::stoi(t.substr(at, 2)));
        return out;
    }
    int frames(const std::string& what) const {
        int n = 0;
        for (const Frame& f : all_) n += has(f, what);
        return n;
    }
};

// The initial conditions of treatment 1 (shared: edited in place), the
// Modify question answered Yes, then the Mineral N and SW Index dialog.
const Keys kModify = {"Alt-M", "I", "n", "Enter", "y", "Enter"};

TEST_F(InitAndField, TheWorkedExampleThroughTheDialog) {
    twoLayerSoil();
    const Result r = runIn("SOYBEAN", kOpen + kModify + Keys{"Tab", "text:0.5", "Enter", "Alt-D", "Esc"} + kSave + kQuit);
    ASSERT_EQ(r.code, 0) << r.err;
    EXPECT_TRUE(shown("Default IC values calculated from soil specified in FIELD section."));
    ASSERT_NE(firstWith("SW Index (0 - 1) 0.50"), nullptr);
    EXPECT_TRUE(has(*firstWith("SW Index (0 - 1) 0.50"), "1 15 0.200"));
    EXPECT_TRUE(has(*firstWith("SW Index (0 - 1) 0.50"), "2 30 0.275"));
    EXPECT_TRUE(has(*firstWith("SW Index (0 - 1) 0.50"), "Mineral N (kg/ha) 50"));
    const auto l = layers(1);
    ASSERT_EQ(l.size(), 2u);
    const double expected[2][4] = {{15, 0.200, 0.25, 17.96}, {30, 0.275, 0.5, 7.70}};
    for (size_t i = 0; i < 2; ++i) {
        EXPECT_EQ(l[i][0], expected[i][0]);
        EXPECT_NEAR(l[i][1], expected[i][1], 0.0006);
        EXPECT_NEAR(l[i][2], expected[i][2], 0.051);
        EXPECT_NEAR(l[i][3], expected[i][3], 0.051);
    }

    // The input module reads them into the model input file.
    fs::current_path(suite_ / "SOYBEAN");
    ASSERT_EQ(vortatest::runProgram((suite_ / "modinput").string(), {"SBLGM980.EXE", "TRELON35.INP", "I", "N", "1", "1"},
                                    "", dir_ / "modinput.log"),
              0)
        << readText(dir_ / "modinput.log");
    const std::string inp = readText(suite_ / "SOYBEAN" / "TRELON35.INP");
    fs::current_path(dir_);
    EXPECT_NE(inp.find(" 15. 0.200"), std::string::npos);
    EXPECT_NE(inp.find(" 30. 0.275"), std::string::npos);
}

TEST_F(InitAndField, TooLittleNitrogenAndDoneWithoutCalc) {
    // Total 1 kg/ha: the minimums with the box; the total then comes out
    // above it (3).  A total typed and left with Done is dropped.
    twoLayerSoil();
    const Result r = runIn("SOYBEAN", kOpen + kModify + Keys{"text:1", "Enter", "Enter", "text:70", "Alt-D", "Esc"} +
                                          kModify + Keys{"Alt-D", "Esc"} + kSave + kQuit);
    ASSERT_EQ(r.code, 0) << r.err;
    EXPECT_TRUE(shown("Mineral N is too low, setting values for NO3 to minimums."));
    EXPECT_GE(frames("Mineral N (kg/ha) 3 "), 1);
    EXPECT_EQ(frames("Mineral N (kg/ha) 70"), 1);  // typed, never taken
    // The minimums (0.25 and 0.5 g/Mg) under the box.
    const Frame* minimums = after("Mineral N is too low, setting values for NO3 to minimums.");
    ASSERT_NE(minimums, nullptr);
    EXPECT_TRUE(has(*minimums, "1 15 0.300 0.2 0.2")) << text(*minimums);
    EXPECT_TRUE(has(*minimums, "2 30 0.350 0.5 0.5")) << text(*minimums);
}

TEST_F(InitAndField, LayersReadFromTheFileAreListedNotRecomputed) {
    // The sample level has its layers and was not computed here: opening
    // it asks, and No lists the file's nine layers.
    const auto before = readText(file());
    const Result r = runIn("SOYBEAN", kOpen + Keys{"Alt-M", "I", "n", "Enter", "n", "Alt-X", "Esc"} + kSave + kQuit);
    ASSERT_EQ(r.code, 0) << r.err;
    EXPECT_TRUE(shown("Modify Initial Conditions using Total N and SW-Index? (Y/N)"));
    const Frame* list = firstWith("Initial Condition Layer");
    ASSERT_NE(list, nullptr);
    EXPECT_TRUE(has(*list, "9 180"));
    EXPECT_FALSE(shown("Mineral N and SW Index"));
    EXPECT_EQ(layers(1).size(), 9u);
    EXPECT_NEAR(layers(1)[0][1], 0.180, 1e-6);
}

TEST_F(InitAndField, TheFieldFormsLimits) {
    // Edge values accepted (field 1 for every treatment): slope 100, area
    // 999999999999999.9, elevation -1000, ratio 999, -99 as obstruction;
    // then refusals leave the values.
    Keys accept = {"Alt-M", "F"};
    accept = accept + tabs(2) + Keys{"text:100", "Tab", "text:-99"} + tabs(10) + Keys{"text:-1000", "Tab",
                                                                                    "text:999999999999999.9", "Tab", "Tab",
                                                                                    "text:999", "Alt-K", "Esc"};
    Result r = runIn("SOYBEAN", kOpen + accept + kSave + kQuit);
    ASSERT_EQ(r.code, 0) << r.err;
    auto fl = sectionLines(file(), "*FIELDS");
    ASSERT_EQ(fl.size(), 2u);
    EXPECT_NE(fl[0].find("  100"), std::string::npos) << fl[0];
    EXPECT_NE(fl[0].find("  -99 DR000"), std::string::npos) << fl[0];
    EXPECT_NE(fl[1].find("-1000"), std::string::npos) << fl[1];
    EXPECT_NE(fl[1].find("999999986991104.0"), std::string::npos) << fl[1];  // in single precision
    EXPECT_NE(fl[1].find("999"), std::string::npos) << fl[1];

    // (A five-character input cannot hold 100000: below 0 is refused.)
    const std::vector<std::string> messages = {"Invalid slope specified.", "Invalid obstruction to sun specified.",
                                               "Invalid drain depth specified.", "Invalid soil depth specified.",
                                               "Invalid elevation specified.", "Invalid field length specified."};
    Keys refuse = {"Alt-M", "F"};
    refuse = refuse + tabs(2) + Keys{"text:100.1", "Tab", "text:-1", "Tab", "Tab", "text:-5"} + tabs(4) +
             Keys{"text:-2"} + tabs(4) + Keys{"text:5001"} + tabs(3) + Keys{"text:1000", "Alt-K"} +
             Keys(messages.size(), "Enter") + Keys{"Esc"};
    r = runIn("SOYBEAN", kOpen + refuse + kSave + kQuit);
    ASSERT_EQ(r.code, 0) << r.err;
    for (const auto& m : messages) EXPECT_TRUE(shown(m)) << m;
    EXPECT_EQ(sectionLines(file(), "*FIELDS"), fl);
}

TEST_F(InitAndField, TheFieldListFillsTheFormAndTheSoilBringsTheInitialConditions) {
    // F2 on the field identifier, VRKL0002, Yes: the form takes its line.
    // New Lvl: a new soil; the shared initial conditions: Yes makes a
    // computed copy for treatment 1, No keeps it on the shared level.
    struct Case {
        const char* answer;
        std::vector<int> ic;
        size_t layersOfOwn;
    };
    const Case cases[] = {{"y", {2, 1, 1, 1, 1}, 7}, {"n", {1, 1, 1, 1, 1}, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.answer);
        const Result r = runIn("SOYBEAN", kOpen + Keys{"Alt-M", "F", "F2", "Down", "Enter", "y", "Alt-N", c.answer} +
                                              Keys{c.answer[0] == 'y' ? "Alt-D" : "Esc", "Esc"} + kSave + kQuit);
        ASSERT_EQ(r.code, 0) << r.err;
        EXPECT_TRUE(shown("Use values from newly selected Field ? (Y/N)"));
        EXPECT_TRUE(shown("Create a new set of Initial Conditions with calculated values from SOIL.SOL? (Y/N)"));
        const auto fl = sectionLines(file(), "*FIELDS");
        ASSERT_EQ(fl.size(), 4u);
        EXPECT_EQ(fl[1].substr(0, 12), " 2 VRKL0002 ");
        EXPECT_NE(fl[1].find("SIL"), std::string::npos) << fl[1];
        EXPECT_NE(fl[1].find(" 200"), std::string::npos) << fl[1];
        EXPECT_NE(fl[1].find("VRKL920001"), std::string::npos) << fl[1];
        EXPECT_EQ(column("*TREATMENTS", 38), (std::vector<int>{2, 1, 1, 1, 1}));  // FL
        EXPECT_EQ(column("*TREATMENTS", 44), c.ic);
        EXPECT_EQ(layers(2).size(), c.layersOfOwn);
        fs::copy_file(vortatest::sourceRoot() / "data" / "VORTA35" / "SOYBEAN" / "VRKL9101.SBX", file(),
                      fs::copy_options::overwrite_existing);
    }
}

TEST_F(InitAndField, TheSameSoilChangesNothingAndNoClearsTheFlag) {
    // The soil typed again in lower case is no change: nothing is asked.
    Result r = runIn("SOYBEAN", kOpen + Keys{"Alt-M", "F"} + tabs(10) + Keys{"text:vrkl910001", "Alt-K", "Esc"} + kQuit);
    ASSERT_EQ(r.code, 0) << r.err;
    EXPECT_FALSE(shown("Replace current Initial Condition values"));
    // Computed (flag 1), then another soil answered No: the layers stay,
    // no calculation follows; F2 on the soil lists both profiles.
    r = runIn("SOYBEAN", kOpen + kModify + Keys{"Alt-D", "Esc", "Alt-M", "F"} + tabs(10) +
                             Keys{"F2"} + Keys{"Down", "Enter", "Alt-K", "n", "Esc"} + kSave + kQuit);
    ASSERT_EQ(r.code, 0) << r.err;
    const Frame* soils = firstWith("Soil IDs and Texture");
    ASSERT_NE(soils, nullptr);
    EXPECT_TRUE(has(*soils, "VRKL910001 SL"));
    EXPECT_TRUE(has(*soils, "VRKL920001 SIL"));
    EXPECT_TRUE(shown("Replace current Initial Condition values with calculated values from SOIL.SOL? (Y/N)"));
    EXPECT_EQ(frames("Mineral N and SW Index"), 1);  // only from the initial conditions
    EXPECT_NE(sectionLines(file(), "*FIELDS")[0].find("VRKL920001"), std::string::npos);
    EXPECT_EQ(layers(1).size(), 9u);
}

}  // namespace
