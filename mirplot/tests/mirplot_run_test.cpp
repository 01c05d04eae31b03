// The graph program as a whole, under key scripts, on a copy of the
// installed tree: its start-up menus, help, About, the colour schemes and
// GRAPH.INI, and its start from the menu shell.
#include <stdlib.h>

#include <algorithm>
#include <string>
#include <vector>

#include "bgi/printer.hpp"
#include "vorta/scripted.hpp"

namespace {

using vortatest::readText;
using vortatest::writeText;
namespace fs = std::filesystem;

class MirplotRunTest : public vortatest::ScriptedProgramTest {
  protected:
    void SetUp() override {
        ScriptedProgramTest::SetUp();
        suite_ = dir_ / "VORTA35";
        fs::copy(vortatest::sourceRoot() / "data" / "VORTA35", suite_, fs::copy_options::recursive);
        fs::copy_file(vortatest::binDir() / "mirplot", suite_ / "mirplot");
        // Drive C: is the directory above the installed programs.
        ::unsetenv("VORTA_DRIVE_C");
        fs::current_path(suite_ / "SOYBEAN");
    }
    Result mirplot(const std::vector<std::string>& args, const std::vector<std::string>& keys) {
        std::string script;
        for (const auto& k : keys) script += k + "\n";
        const Result r = run(suite_ / "mirplot", args, script);
        EXPECT_EQ(r.code, 0) << r.out << r.err;
        return r;
    }
    // The frame with the clock (the last 13 cells of the top row) masked,
    // and the cells of `masks` (row, column, width).
    Frame masked(Frame f, std::vector<std::array<int, 3>> masks = {}) const {
        masks.push_back({0, 67, 13});
        for (const auto& [row, col, width] : masks) {
            std::string out;
            int glyph = -1;
            for (const char ch : f.rows[static_cast<size_t>(row)]) {
                if ((static_cast<unsigned char>(ch) & 0xC0) != 0x80) ++glyph;
                const bool inside = glyph >= col && glyph < col + width;
                if (!inside) {
                    out += ch;
                } else if ((static_cast<unsigned char>(ch) & 0xC0) != 0x80) {
                    out += '#';
                }
            }
            f.rows[static_cast<size_t>(row)] = out;
        }
        return f;
    }
    fs::path goldenFile(const std::string& name) const {
        return vortatest::sourceRoot() / "mirplot" / "tests" / "golden" / name;
    }
    bool contains(const Frame& f, const std::string& text) const {
        for (const auto& r : f.rows) {
            if (r.find(text) != std::string::npos) return true;
        }
        return false;
    }
    fs::path suite_;
};

TEST_F(MirplotRunTest, WithoutArgumentsTheSelectGraphMenuOpensWithItsItemsInOrder) {
    mirplot({}, {"Alt-X"});
    const auto f = frames();
    ASSERT_GE(f.size(), 1u);
    golden(masked(f[0]), goldenFile("start.txt"));
    const std::vector<std::string> items = {"Growth...",        "Water...",
                                            "Nitrogen...",      "Phosphorus..",
                                            "Diseases & Pests...", "Carbon...",
                                            "User-Selected File...", "User-Selected Variables",
                                            "Summary Validation", "Summary Response..."};
    for (size_t i = 0; i < items.size(); ++i) {
        EXPECT_EQ(cells(f[0], static_cast<int>(i) + 2, 6, items[i].size()), items[i]) << i;
    }
    EXPECT_NE(f[0].rows[24].find("F1 Help   Esc Escape"), std::string::npos);
    EXPECT_NE(f[0].rows[24].find("Simulation: Default    X-Var.: Time"), std::string::npos);
}

TEST_F(MirplotRunTest, TheArgumentEOpensOptionsInFieldDataMode) {
    writeText(suite_ / "GRAPH.INI", "[Mirplot]\r\nplot=P\r\n");
    mirplot({"E"}, {"Alt-S", "Alt-X"});
    auto f = frames();
    ASSERT_GE(f.size(), 2u);
    golden(masked(f[0]), goldenFile("start_e.txt"));
    EXPECT_NE(f[0].rows[24].find("Experiment: None"), std::string::npos);
    // Select Graph holds the field data and summary response items only.
    EXPECT_EQ(cells(f[1], 2, 4, 24), "│ Field Data...         ");
    EXPECT_EQ(cells(f[1], 3, 4, 26), "│ Summary Response...    │");
    EXPECT_EQ(cells(f[1], 4, 4, 5), "└────");

    // A lower-case e keeps the file's mode; plot=D without it opens Options.
    mirplot({"e"}, {"Alt-X"});
    EXPECT_TRUE(contains(frames()[0], "Growth..."));
    writeText(suite_ / "GRAPH.INI", "[Mirplot]\r\nplot=d\r\n");
    mirplot({}, {"Alt-X"});
    EXPECT_EQ(masked(frames()[0]).rows, masked(f[0]).rows);
}

TEST_F(MirplotRunTest, F2WritesEveryKeyWithItsDefault) {
    ASSERT_FALSE(fs::exists(suite_ / "GRAPH.INI"));
    mirplot({}, {"F2", "Alt-X"});
    const std::string ini = readText(suite_ / "GRAPH.INI");
    if (const char* u = std::getenv("VORTA_UPDATE_GOLDEN"); u && std::string(u) == "1") {
        writeText(goldenFile("GRAPH.INI"), ini);
    }
    EXPECT_EQ(ini, readText(goldenFile("GRAPH.INI")));
    // F2 reopens the Options menu.
    EXPECT_TRUE(contains(frames()[1], "Sa"));
    EXPECT_TRUE(contains(frames()[1], "Output Device Options"));
}

TEST_F(MirplotRunTest, HelpWithoutItsFileBeepsWhenSoundIsOn) {
    fs::remove(suite_ / "MIRPLOT.HLP");
    for (const int sound : {1, 0}) {
        writeText(suite_ / "GRAPH.INI", "[Mirplot]\r\nsound=" + std::to_string(sound) + "\r\n");
        mirplot({}, {"F1", "Enter", "Alt-X"});
        const auto f = frames();
        ASSERT_GE(f.size(), 3u);
        EXPECT_TRUE(contains(f[1], "Could not open help file.")) << sound;
        EXPECT_TRUE(contains(f[1], "Error"));
        EXPECT_EQ(beeps(f[1]), sound);
        // OK, and the menu it was asked for in opens again.
        EXPECT_FALSE(contains(f[2], "Could not open help file."));
        EXPECT_TRUE(contains(f[2], "Growth..."));
    }
}

TEST_F(MirplotRunTest, HelpShowsTheTopicOfTheMenuItemInFront) {
    mirplot({}, {"F1", "Esc", "Alt-X"});
    auto f = frames();
    ASSERT_GE(f.size(), 3u);
    EXPECT_TRUE(contains(f[1], "Time-course graphs"));
    EXPECT_TRUE(contains(f[1], "═ Help ═"));
    // Back in the menu it was called from.
    EXPECT_FALSE(contains(f[2], "Time-course graphs"));
    EXPECT_TRUE(contains(f[2], "Growth..."));
    mirplot({"E"}, {"F1", "F1", "Esc", "Alt-X"});
    f = frames();
    EXPECT_TRUE(contains(f[1], "Select Simulation  (Ctrl-F2)"));
    // A second request while help is open is ignored.
    EXPECT_EQ(f[2].rows, f[1].rows);
}

TEST_F(MirplotRunTest, AboutShowsTheDataPointsAndTheMemory) {
    mirplot({}, {"Left", "Enter", "Enter", "Alt-X"});
    const auto f = frames();
    ASSERT_GE(f.size(), 4u);
    EXPECT_TRUE(contains(f[1], "About"));  // the system menu
    EXPECT_TRUE(contains(f[2], "Maximum Data Points  16382"));
    // The memory figure is the system's and changes: masked.
    golden(masked(f[2], {{13, 45, 9}}), goldenFile("about.txt"));
    // OK, and the Select Graph menu opens again.
    EXPECT_TRUE(contains(f[3], "Growth..."));
    EXPECT_FALSE(contains(f[3], "Maximum Data Points"));
}

TEST_F(MirplotRunTest, TheDesktopColourSchemesSwitchThePalettes) {
    withAttributes();
    mirplot({}, {"Alt-O", "c", "d", "m", "c", "d", "b", "c", "d", "c", "c", "d", "a", "F2", "Alt-X"});
    const auto f = frames();
    ASSERT_GE(f.size(), 15u);
    // The desktop's cell at the lower right of the screen, after each
    // scheme: colour, monochrome, black-and-white, colour, auto (colour).
    const auto desktop = [](const Frame& fr) { return fr.attrs[22].substr(2 * 78, 2); };
    EXPECT_EQ(desktop(f[0]), "71");
    EXPECT_EQ(desktop(f[4]), "07");
    EXPECT_EQ(desktop(f[7]), "70");
    EXPECT_EQ(desktop(f[10]), "71");
    EXPECT_EQ(desktop(f[13]), "71");
    // The menu bar: black on grey in all three.
    EXPECT_EQ(f[4].attrs[0].substr(2 * 40, 2), "70");
    EXPECT_NE(readText(suite_ / "GRAPH.INI").find("screenmode=3\r\n"), std::string::npos);

    // Saved in monochrome, the next start comes up in it.
    mirplot({}, {"Alt-O", "c", "d", "m", "F2", "Alt-X"});
    EXPECT_NE(readText(suite_ / "GRAPH.INI").find("screenmode=7\r\n"), std::string::npos);
    mirplot({}, {"Alt-X"});
    EXPECT_EQ(frames()[0].attrs[22].substr(2 * 78, 2), "07");
}

TEST_F(MirplotRunTest, TheOutputDeviceOptionsAreChosenSavedAndShownAgain) {
    // Options, Output Device Options; down the whole list and back to the
    // HP 7475A on A4 paper; the port "file", landscape, font size 7; OK,
    // F2 and out.
    std::vector<std::string> keys = {"Alt-O", "o"};
    for (int i = 0; i < 33; ++i) keys.push_back("Down");
    for (int i = 0; i < 13; ++i) keys.push_back("Up");
    for (const char* k : {"Tab", "Down", "Down", "Down", "Down", "Tab", "Down", "Tab", "text:7", "Enter", "F2", "Alt-X"}) {
        keys.push_back(k);
    }
    mirplot({}, keys);
    const auto f = frames();
    ASSERT_GE(f.size(), 50u);
    EXPECT_TRUE(contains(f[2], "Graph Output Options"));
    // Every device name of the list, in order, as it scrolled by.
    std::vector<std::string> seen;
    for (size_t i = 2; i < 2 + 34; ++i) {
        for (int row = 6; row <= 17; ++row) {
            std::string name = cells(f[i], row, 14, 35);
            name.erase(name.find_last_not_of(' ') + 1);
            if (!name.empty() && std::find(seen.begin(), seen.end(), name) == seen.end()) seen.push_back(name);
        }
    }
    std::vector<std::string> names;
    for (int i = 0; i < bgi::deviceCount; ++i) names.push_back(bgi::device(i)->name);
    EXPECT_EQ(seen, names);
    const std::string ini = readText(suite_ / "GRAPH.INI");
    for (const char* key : {"driver=20\r\n", "port=4\r\n", "orientation=1\r\n", "fontsize=7\r\n", "font=LITT\r\n"}) {
        EXPECT_NE(ini.find(key), std::string::npos) << key;
    }

    // The next start shows them in the dialog; Cancel changes nothing.
    mirplot({}, {"Alt-O", "o", "Esc", "F2", "Alt-X"});
    const auto again = frames();
    ASSERT_GE(again.size(), 3u);
    const Frame& d = again[2];
    EXPECT_TRUE(contains(d, "HP 7475A Plotter A4 size paper"));
    EXPECT_TRUE(contains(d, "(•) file"));
    EXPECT_TRUE(contains(d, "(•) Landscape"));
    EXPECT_EQ(cells(d, 15, 53, 3), " 7 ");  // the size as two columns
    EXPECT_EQ(readText(suite_ / "GRAPH.INI"), ini);
}

TEST_F(MirplotRunTest, TheMenuShellStartsItInTheCropsDataDirectory) {
    for (const char* file : {"vshell", "MODEL.ERR"}) fs::copy_file(vortatest::binDir() / file, suite_ / file);
    fs::current_path(suite_);
    // MODELS, the legume group, Soybean, Graphics, Graph; in the graph
    // program F2 and Alt-X; then out of the shell's menus.
    const Result r = run(suite_ / "vshell", {}, "Right\nL\nS\nG\nG\nF2\nAlt-X\nEsc\nEsc\nEsc\nEsc\nEsc\n");
    EXPECT_EQ(r.code, 0) << r.err;
    bool graph = false;
    for (const Frame& f : frames()) graph = graph || f.header.find("mirplot") != std::string::npos;
    EXPECT_TRUE(graph);
    // Its output file lies in the data directory it was started in.
    EXPECT_NE(readText(suite_ / "GRAPH.INI").find("file=C:\\VORTA35\\SOYBEAN\\OUTPUT00.GRA\r\n"), std::string::npos);
    EXPECT_NE(frames().back().header.find("vshell"), std::string::npos);
}

}  // namespace
