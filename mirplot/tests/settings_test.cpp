// GRAPH.INI as the graph program reads and writes it.
#include <stdlib.h>

#include <string>
#include <vector>

#include "device.hpp"
#include "frame.hpp"
#include "settings.hpp"
#include "state.hpp"
#include "vorta/testing.hpp"

namespace {

using mirplot::GraphSettings;
using vortatest::readText;
using vortatest::writeText;
namespace fs = std::filesystem;

// Points drive C at the scratch directory through VORTA_DRIVE_C, so DOS names such as
// C:\G\PLOTTING are looked up among the files the test itself makes.
class SettingsTest : public vortatest::ScratchDirTest {
  protected:
    void SetUp() override {
        ScratchDirTest::SetUp();
        ::setenv("VORTA_DRIVE_C", dir_.c_str(), 1);
    }
    void TearDown() override {
        ::unsetenv("VORTA_DRIVE_C");
        ScratchDirTest::TearDown();
    }
    GraphSettings load(const std::string& lines, bool e = false) {
        writeText("GRAPH.INI", "[Mirplot]\r\n" + lines);
        mirplot::PlotState plot;
        plot.cropCode = "SB";
        plot.runCount = 3;
        const GraphSettings s = mirplot::LoadGraphSettings(dir_, e, 3, plot);
        EXPECT_EQ(plot.cropCode, "??");
        EXPECT_EQ(plot.runCount, 0);
        return s;
    }
};

TEST_F(SettingsTest, ReadingRulesOfTheKeys) {
    struct Case {
        std::string lines;
        std::function<int(const GraphSettings&)> field;
        int expected;
    };
    // The first row packs two defaults into one number: color0 is 1 and color7 is 13, so 1 * 100 +
    // 13 gives 113. Bad values take one of two ways: interval=0 and tics=-2 fall back to the
    // defaults 4 and 5, while port=9 and driver=40 are cut to the limits 4 and 33. Letters differ
    // too: symbols=c is raised to C, but days=d is not taken for D and gives Y.
    const std::vector<Case> cases = {
        {"", [](auto& s) { return s.color[0] * 100 + s.color[7]; }, 113},
        {"Color0=4\r\n", [](auto& s) { return s.color[0]; }, 4},
        {"color3=x\r\n", [](auto& s) { return s.color[3]; }, 12},
        {"interval=0\r\n", [](auto& s) { return s.interval; }, 4},
        {"tics=-2\r\n", [](auto& s) { return s.tics; }, 5},
        {"tics=9\r\n", [](auto& s) { return s.tics; }, 9},
        {"days=D\r\n", [](auto& s) { return s.days; }, 'D'},
        {"days=d\r\n", [](auto& s) { return s.days; }, 'Y'},
        {"days=X\r\n", [](auto& s) { return s.days; }, 'Y'},
        {"symbols=c\r\n", [](auto& s) { return s.symbols; }, 'C'},
        {"symbols=both\r\n", [](auto& s) { return s.symbols; }, 'B'},
        {"thickness=n\r\n", [](auto& s) { return s.thickness; }, 'N'},
        {"plot=d\r\n", [](auto& s) { return s.plot; }, 'D'},
        {"exp=n\r\n", [](auto& s) { return s.exp; }, 'N'},
        {"", [](auto& s) { return s.screenMode; }, 3},
        {"screenmode=7\r\n", [](auto& s) { return s.screenMode; }, 7},
        {"sound=5\r\n", [](auto& s) { return s.sound; }, 1},
        {"sound=0\r\n", [](auto& s) { return s.sound; }, 0},
        {"driver=40\r\n", [](auto& s) { return s.driver; }, 33},
        {"driver=40\r\n", [](auto& s) { return s.printerDriver; }, -17},
        {"driver=17\r\n", [](auto& s) { return s.printerDriver; }, -16},
        {"driver=-3\r\n", [](auto& s) { return s.driver; }, 0},
        {"port=-1\r\n", [](auto& s) { return s.port; }, 0},
        {"port=9\r\n", [](auto& s) { return s.port; }, 4},
        {"orientation=2\r\n", [](auto& s) { return s.orientation; }, 1},
        {"fontsize=7\r\n", [](auto& s) { return s.fontSize; }, 7},
    };
    // Each case rewrites GRAPH.INI, so none depends on the one before. The key lines are printed
    // on failure because all cases share this one check.
    for (const Case& c : cases) EXPECT_EQ(c.field(load(c.lines)), c.expected) << c.lines;
    EXPECT_EQ(load("font=TRIP\r\n").font, "TRIP");
    EXPECT_EQ(load("").font, "LITT");
    EXPECT_TRUE(load("").grid);
}

TEST_F(SettingsTest, TheFieldDataArgumentForcesPlotModeD) {
    EXPECT_EQ(load("plot=P\r\n", true).plot, 'D');
    EXPECT_EQ(load("plot=P\r\n", false).plot, 'P');
}

// The stem is cut to six characters to make room for two digits, so PLOTTING becomes PLOTTI00. The
// extension GRA is added only where the name has none.
TEST_F(SettingsTest, TheOutputFileBecomesTheFirstFreeNumberedFullName) {
    EXPECT_EQ(load("").file, "C:\\OUTPUT00.GRA");
    fs::create_directories("G");
    EXPECT_EQ(load("file=C:\\G\\PLOTTING\r\n").file, "C:\\G\\PLOTTI00.GRA");
    writeText("G/PLOTTI00.GRA", "");
    EXPECT_EQ(load("file=C:\\G\\PLOTTING\r\n").file, "C:\\G\\PLOTTI01.GRA");
    EXPECT_EQ(load("file=C:\\G\\PLOT.HPG\r\n").file, "C:\\G\\PLOT00.HPG");
    fs::create_directories("SUB");
    // The names below lack a drive or a directory and are completed from the current directory,
    // which therefore has to be a known one.
    fs::current_path("SUB");
    EXPECT_EQ(mirplot::MakeGraphFileName("\\G\\PLOTTING"), "C:\\G\\PLOTTI01.GRA");
    EXPECT_EQ(mirplot::MakeGraphFileName("pic"), "C:\\SUB\\pic00.GRA");
    fs::current_path(dir_);
    // Takes all numbers from A00 to A99. With none free, the name falls back to 00, although that
    // file exists.
    for (int n = 0; n < 100; ++n) writeText("G/" + std::string(n < 10 ? "A0" : "A") + std::to_string(n) + ".GRA", "");
    EXPECT_EQ(mirplot::MakeGraphFileName("C:\\G\\A"), "C:\\G\\A00.GRA");
}

TEST_F(SettingsTest, SavingWritesEveryKeyInOrderAndKeepsWhatElseTheFileHolds) {
    // The unknown key mykey and the sections on both sides must survive the save, and color0=4
    // differs from the default 1 to show that loaded values are written back.
    const std::string before = "[Before]\r\na=1\r\n[Mirplot]\r\nmykey=x\r\ncolor0=4\r\n\r\n[After]\r\nb=2\r\n";
    writeText("GRAPH.INI", before);
    mirplot::PlotState plot;
    GraphSettings s = mirplot::LoadGraphSettings(dir_, false, 3, plot);
    s.sound = true;
    // The screen mode written is the 7 passed here, not the 3 given on loading.
    ASSERT_TRUE(mirplot::SaveGraphSettings(dir_, s, 7));
    const std::string keys =
        "color0=4\r\ncolor1=15\r\ncolor2=14\r\ncolor3=12\r\ncolor4=15\r\ncolor5=10\r\ncolor6=11\r\ncolor7=13\r\n"
        "interval=4\r\ntics=5\r\ndays=Y\r\nsymbols=C\r\nthickness=T\r\nplot=P\r\nexp=A\r\nscreenmode=7\r\n"
        "sound=1\r\ndriver=6\r\nport=0\r\norientation=0\r\nfile=C:\\OUTPUT00.GRA\r\nfontsize=5\r\nfont=LITT\r\n";
    EXPECT_EQ(readText("GRAPH.INI"), "[Before]\r\na=1\r\n[Mirplot]\r\nmykey=x\r\n" + keys + "\r\n[After]\r\nb=2\r\n");
}

TEST_F(SettingsTest, AnUnreadableFileLeavesTheDefaults) {
    // A directory under the file's name makes both reading and writing fail.
    fs::create_directories("GRAPH.INI");
    mirplot::PlotState plot;
    const GraphSettings s = mirplot::LoadGraphSettings(dir_, false, 2, plot);
    EXPECT_EQ(s.color[0], 1);
    EXPECT_EQ(s.screenMode, 2);
    EXPECT_EQ(s.driver, 6);
    EXPECT_FALSE(mirplot::SaveGraphSettings(dir_, s, 3));
}

}  // namespace

namespace {

TEST(DataPath, IsTheCurrentDirectoryInItsDosFormEndingInABackslash) {
    // The process id keeps test runs at the same time out of each other's directory.
    const fs::path root = fs::temp_directory_path() / ("vorta_datapath_" + std::to_string(::getpid()));
    fs::create_directories(root / "SOYBEAN");
    ::setenv("VORTA_DRIVE_C", root.c_str(), 1);
    // The root already ends in a backslash and must not get a second one.
    EXPECT_EQ(mirplot::dataPathOf(root), "C:\\");
    EXPECT_EQ(mirplot::dataPathOf(root / "SOYBEAN"), "C:\\SOYBEAN\\");
    ::unsetenv("VORTA_DRIVE_C");
    fs::remove_all(root);
}

TEST(InformationView, ShowsTheSimulationOrTheExperimentAndTheXVariable) {
    mirplot::ProgramState st;
    // The name is padded to 11 characters, so X-Var. starts in the same column for Default,
    // VRKL9101 and None.
    EXPECT_EQ(mirplot::informationText(st), "  Simulation: Default    X-Var.: Time");
    st.experimentCode = "VRKL9101";
    st.defaultOutputNames = false;
    st.plot.xVariable = 3;
    st.plot.xVariableName = "LAID";
    EXPECT_EQ(mirplot::informationText(st), "  Simulation: VRKL9101   X-Var.: LAID");
    st.settings.plot = 'D';
    EXPECT_EQ(mirplot::informationText(st), "  Experiment: None       X-Var.: LAID");
    st.observedFileChosen = true;
    st.observedFile = "VRKL9101.SBT";
    st.plot.PlotType = 8;
    EXPECT_EQ(mirplot::informationText(st), "  Experiment: VRKL9101.SBT");
}

}  // namespace
