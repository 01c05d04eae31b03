// The shell's screen, bar loop and menu tree under key scripts, with a
// launcher that prints the items it is asked to start.
#include <cstdlib>
#include <string>
#include <vector>

#include "vorta/scripted.hpp"

namespace {

using vortatest::readText;
using vortatest::writeText;

// Runs the whole shell as a separate program under a key script and checks the menu tree by what
// comes out: the calls its launcher prints and the screens it shows. walk() turns a test's keys
// into a run; starts() picks the calls out of the output and help() the help line out of a frame.
// Tests that look at frames count on one frame for each key: frame 0 is the start screen and frame
// k the screen after k keys. The scripts end with enough Esc to close the open menus, since the
// shell must end by itself with code 0.
class MenuTest : public vortatest::ScriptedProgramTest {
  protected:
    // Runs the shell with the keys (one a line) and the profile file, if any.
    Result walk(const std::string& keys, const std::string& profile = {}) {
        // Without a profile text no file is written and no argument is passed, so the shell runs
        // without a profile file from the test.
        std::vector<std::string> args;
        if (!profile.empty()) {
            writeText(dir_ / "vortapro.fle", profile);
            args.push_back((dir_ / "vortapro.fle").string());
        }
        return run(MENU_TEST_PROG, args, keys);
    }
    // The lines the launcher printed, without the shell's last line.
    static std::vector<std::string> starts(const Result& r) {
        std::vector<std::string> out;
        for (const std::string& l : vortatest::lines(r.out)) {
            // rfind from position 0 tests for the prefix "end ", the line the shell prints last
            // with its directory. What is left is what the launcher was asked to do, "start ..."
            // or "command".
            if (l.rfind("end ", 0) != 0) out.push_back(l);
        }
        return out;
    }
    // Row 21 of a frame without its first column and trailing blanks.
    static std::string help(const Frame& f) {
        // Takes row 21 counted from 0, without its first column. The row must not be empty; the
        // screen's rows are 80 columns wide.
        std::string h = f.rows[21].substr(1);
        while (!h.empty() && h.back() == ' ') h.pop_back();
        return h;
    }
    // Turns the short notation into a script of one key a line: "B><" becomes B, Right, Left. Case
    // matters here: "x" is Esc and "v" is Down, while "X" and "V" are hot keys passed on as they
    // are.
    static std::string keyLines(const std::string& keys) {
        std::string out;
        for (const char c : keys) {
            // A blank gives no key. A test that uses the length of its keys as a frame number must
            // therefore not contain any.
            if (c == ' ') continue;
            out += c == '<' ? "Left" : c == '>' ? "Right" : c == '^' ? "Up" : c == 'v' ? "Down" : c == 'x' ? "Esc" : std::string(1, c);
            out += '\n';
        }
        return out;
    }
    // Hides the base class's function of this name and calls it with the full path, so
    // "shell_start" means shell/tests/golden/shell_start.txt.
    void golden(const Frame& f, const std::string& name) {
        ScriptedProgramTest::golden(f, vortatest::sourceRoot() / "shell" / "tests" / "golden" / (name + ".txt"));
    }
};

TEST_F(MenuTest, StartScreenAndTheBarMenus) {
    withAttributes();
    // The first Esc moves to SETUP/QUIT and the second ends the shell, so the two frames compared
    // are the ones before and after the first.
    const Result r = walk("Esc\nEsc\n");
    EXPECT_EQ(r.code, 0) << r.err;
    const auto f = frames();
    ASSERT_GE(f.size(), 2u);
    golden(f[0], "shell_start");      // DATA open at its first item
    golden(f[1], "shell_setup_quit");  // ESC went to SETUP/QUIT
}

// Every leaf: the keys from DATA (< > ^ v are the arrows) and the call it makes.
TEST_F(MenuTest, EveryLeafStartsItsProgramInItsDirectory) {
    // This record supplies the argument of ">LSS": its words after DRIVER.EXE come back between
    // the brackets. Fixed texts such as [MZ] or [1] are not in this profile.
    const std::string profile = "MSB C: \\SOYBEAN DRIVER.EXE MODINPUT.EXE SBLGM980.EXE I\n";
    // Each letter is a hot key one level further down: "XCBEC" opens X, C, B and E in turn, and
    // the last C starts ASP with the data key BAD. In the call, the brackets hold the argument
    // text. The two digits after them tell whether the data location is to be confirmed, as for
    // ">LSS", and whether the item is an analysis, as for ">>SA".
    const struct {
        std::string keys, call;
    } cases[] = {
        {"BG", "start DDB BGD [] 0 0"},
        {"BF", "start DPF FID [] 0 0"},
        {"BC", "start DTB BGD [] 0 0"},
        {"XCBEC", "start ASP BAD [] 0 0"},
        {"XCBEL", "start DTE BAD [] 0 0"},
        {"XCBPC", "start DAT BAD [] 0 0"},
        {"XOPL", "start DTP OTD [1] 0 0"},
        {"XLDPL", "start DTP BND [1] 0 0"},
        {"XCBPG", "start DIS BAD [] 0 0"},
        {"XRPC", "start DIM PTD [] 0 0"},
        {"GCMA", "start DFO CRD [MZ] 0 0"},
        {"GCML", "start DDG CRD [] 0 0"},
        {"GLCC", "start DCG CRD [CH] 0 0"},
        {"GVUA", "start DFO CRD [SU] 0 0"},
        {"GOA", "start DFO CRD [OT] 0 0"},
        {"WL", "start DDW BGD [] 0 0"},
        {"WU", "start DWC WED [] 0 0"},
        {"SL", "start DDS BGD [] 0 0"},
        {"SC", "start DPT DPT [] 0 0"},
        {"SU", "start DTS SLD [] 0 0"},
        {"P", "start DPM PSD [] 0 0"},
        {"E", "start DDE ECD [] 0 0"},
        {">LSS", "start MSB SBD [MODINPUT.EXE SBLGM980.EXE I] 1 0"},
        {">CWC", "start ASP WHD [] 0 0"},
        {">VPI", "start MIO G0D [] 0 0"},
        {">OO", "start MLO OTD [] 0 0"},
        {">RCGG", "start MGR CSD [] 1 0"},
        {">CSGN", "start MTV SGD [] 0 0"},
        {">>SC", "start ASP ASD [] 0 0"},
        {">>SI", "start DTE ASD [] 0 0"},
        {">>SS", "start ASS ASD [] 0 0"},
        {">>SO", "start DTO ASD [] 0 0"},
        {">>SA", "start ASA ASD [] 0 1"},
        {">>QC", "start ASP AQD [] 0 0"},
        {">>QS", "start AQS AQD [] 0 0"},
        {">>QA", "start AQA AQD [] 0 1"},
        {">>PCX", "start ASP APD [] 0 0"},
        {">>PCS", "start ASX APD [] 0 0"},
        {">>PI", "start DTE APD [] 0 0"},
        {">>PS", "start APS APD [] 0 0"},
        {">>PO", "start DTO APD [] 0 0"},
        {">>PAG", "start APV APD [] 0 0"},
        {">>PAM", "start APM APD [] 0 0"},
        {">>PAS", "start APA APD [] 0 0"},
        {"<<O", "command"},
        {"<<D", "start TOM TOM [] 0 0"},
        {"<<E", "start TOE TOE [] 0 0"},
        {"<<S", "start TOS TOS [] 0 0"},
    };
    for (const auto& c : cases) {
        // An item leaves its menus open when it returns, so each level takes an Esc before the
        // shell can end. Eight are enough for the deepest path here; a short one such as "P" ends
        // with some unread.
        const Result r = walk(keyLines(c.keys) + "Esc\nEsc\nEsc\nEsc\nEsc\nEsc\nEsc\nEsc\n",
                              profile);
        EXPECT_EQ(r.code, 0) << c.keys << r.err;
        // The whole list is compared, so a second call fails the test as well as a wrong one.
        EXPECT_EQ(starts(r), std::vector<std::string>{c.call}) << c.keys;
        // The setup-only records and MFA are started by no item.
        for (const char* key : {"MFA", "DWG", "AGR", "APJ", "APF", "APP", "APK"}) {
            // Looks at the expected call, which the comparison above has tied to the real one. It
            // keeps these keys from entering the table as the program of a leaf.
            EXPECT_EQ(c.call.find(key), std::string::npos) << c.keys;
        }
    }
}

// Keys: < > ^ v are the arrows, x is Esc.
// Each menu reached by its keys shows the help line of every item on row 21
// while the item is current (Down moves through them).
TEST_F(MenuTest, EveryHelpLineShowsWithItsItem) {
    // The keys open the menu, and helps holds the help lines of its items from top to bottom. A
    // new item in the shell needs its line at the same place here, because the lines are matched
    // by position. The empty keys stand for the DATA menu, which is open at the start.
    const struct {
        std::string keys;
        std::vector<std::string> helps;
    } menus[] = {
        {"", {"Institutes, sites, and researchers; fields; and codes for data.",
              "Treatment, management, performance, etc. data for individual experiments.",
              "Cultivar, ecotype, and species information.",
              "Daily and summary radiation, temperature, and rainfall data.",
              "Soil physical and chemical characteristics.", "Pest and disease characteristics.",
              "Monetary aspects of inputs and outputs."}},
        {">", {"Grain Cereal models, and associated output and input files.",
               "Grain legume models, and associated output and input files.",
               "Root, storage root, tuber models, and associated files.",
               "Various other crop models, and associated files.",
               "User installed crop model, and associated files."}},
        {">>", {"Single-season simulation and analysis of crop management practices.",
                "Multiple-season simulation and analysis of crop rotation practices.",
                "Spatial analysis of environmental and simulated data."}},
        {"<<", {"From DOS, type 'EXIT' to reenter VORTA v3.5", "User installed disk manager.",
                "User installed file editor.", "User installed spread sheet program."}},
        {"<", {"Modify VORTA v3.5 program and data setup information.", "Exit the VORTA v3.5 Shell."}},
        {"B", {"List/edit information on institutes, sites and researchers.", "List/edit information on fields.",
               "View/edit information on codes, growth stages and data abbreviations."}},
        {"XC", {"Access the barley model, and associated output and input files.",
                "Access the maize model, and associated output and input files.",
                "Access the pearl millet model, and associated output and input files.",
                "Access the flooded rice model, and associated output and input files.",
                "Access the sorghum model, and associated output and input files.",
                "Access the wheat model, and associated output and input files."}},
        {"GL", {"Access the dry bean model, and associated output and input files.",
                "Access the soybean model, and associated output and input files.",
                "Access the peanut model, and associated output and input files.",
                "Access the chickpea model, and associated output and input files."}},
        {">R", {"Access the cassava model, and associated output and input files.",
                "Access the 'Irish' potato model, and associated output and input files."}},
        {">V", {"Access the Sugarcane model, and associated output and input files.",
                "Access the Tomato model, and associated output and input files.",
                "Access the Sunflower model, and associated output and input files.",
                "Access the Pasture model, and associated output and input files."}},
        {"XO", {"Experiment details input files.", "Experiment performance files.",
                "Convert v2.1 I/O files to v3.5 I/O files."}},
        {"XOE", {"Create experiment details file data (file X).", "List experiment details file data (file X)."}},
        {"XOP", {"Create performance data (files A/T).", "List performance data (files A/T).",
                 "Graph performance data (files A/T)."}},
        {"GO", {"List/edit the coefficient (cultivar, ecotype, species) or pedigree files.",
                "Append a new cultivar to an existing coefficient (CUL) file.",
                "Calculate cultivar coefficients from experimental data."}},
        {"W", {"List of weather data files, or view/edit individual files.", "Daily weather data utilities."}},
        {"S", {"List the soil (SOL) files, or view/edit individual files.",
               "Create new soil (SOL) files, or append new data to an existing file.", "Graph soil profile data."}},
        {">O", {"Create new experiment details files for simulation.",
                "List and review experiment input files; update sublist used by models.",
                "Choose experiments, change inputs if required, and then simulate.",
                "List and review experiment output files.", "Graphic display of output files."}},
        {">OG", {"Graph outputs - measured vs simulated or time course.",
                 "Display crop model nitrogen characteristics."}},
        {">>Q", {"Create new analysis files.", "List and review analysis input files.",
                 "Run the appropriate crop model(s) using a controlling 'driver' program.",
                 "List and review analysis output files.", "Analyze model outputs."}},
        {">>PC", {"Create new experiment details file.", "Create spatial data file."}},
        {">>PA", {"Geostatistics.", "Map Analyze.", "Summary."}},
        {"<S", {"Data management programs, and paths to programs and data.",
                "Model names and paths, and paths to input files.",
                "Programs for generating and analyzing model outputs, and associated paths",
                "'Tools' programs and the paths to such programs.",
                "Save VORTA v3.5 program and data set up information."}},
    };
    for (const auto& m : menus) {
        const size_t n = m.helps.size();
        // A menu opens at its first item, so n items take n - 1 Downs: "XC" has six help lines and
        // is walked with "XCvvvvv".
        const Result r = walk(keyLines(m.keys + std::string(n - 1, 'v')) + "Esc\nEsc\nEsc\nEsc\nEsc\nEsc\n");
        EXPECT_EQ(r.code, 0) << m.keys;
        const auto f = frames();
        // The last frame read below has the index keys + n - 1, so there must be more frames than
        // that. For "XC" it is frame 7, after two letters and five Downs.
        ASSERT_GT(f.size(), m.keys.size() + n - 1) << m.keys;
        // The frame after the opening keys shows item 0, and each Down after it the next item: for
        // "XC" frames 2 to 7 show items 0 to 5.
        for (size_t i = 0; i < n; ++i) EXPECT_EQ(help(f[m.keys.size() + i]), m.helps[i]) << m.keys << " item " << i;
    }
}

TEST_F(MenuTest, NavigationOfTheBarAndTheMenus) {
    // The first two items of the menu that "B" opens. Several cases move between them, so the help
    // line tells which one is current.
    const std::string general = "List/edit information on institutes, sites and researchers.";
    const std::string fields = "List/edit information on fields.";
    // The edges are tested by one key too many: DATA has seven items, so six Downs reach the last
    // and the seventh must stay there. Leaving a menu with Esc forgets its place, so "BvvvxB" is
    // at the first item again, while "BF" starts an item and comes back to the menu with that item
    // still current.
    const struct {
        std::string keys;
        std::string help;  // on the frame after the keys
        std::string title;  // row 3 text highlighted there, when given
    } cases[] = {
        {"^", "Institutes, sites, and researchers; fields; and codes for data.", ""},  // Up on the first
        {"vvvvvvv", "Monetary aspects of inputs and outputs.", ""},                     // Down on the last
        {"<", "Modify VORTA v3.5 program and data setup information.", ""},              // Left: SETUP/QUIT
        {"<>", "Institutes, sites, and researchers; fields; and codes for data.", ""},   // Right: DATA again
        {"B>", fields, ""},                                                              // Left/Right move
        {"B><", general, ""},
        {"B<", general, ""},
        {"BvvvxB", general, ""},  // opened again: first item
        {"BF", fields, ""},       // after an item: the same item current
        {">OS", "Choose experiments, change inputs if required, and then simulate.", ""},
    };
    for (const auto& c : cases) {
        const Result r = walk(keyLines(c.keys) + "Esc\nEsc\nEsc\nEsc\nEsc\nEsc\n");
        EXPECT_EQ(r.code, 0) << c.keys;
        const auto f = frames();
        // The frame after the last key of the case must exist; the ones that follow belong to the
        // closing Esc and are not looked at.
        ASSERT_GT(f.size(), c.keys.size()) << c.keys;
        // With "B><" this is frame 3: the start screen is frame 0, and B, Right and Left each add
        // one.
        EXPECT_EQ(help(f[c.keys.size()]), c.help) << c.keys;
    }
}

// One menu of items A, B, A: the keys and the result of menu_select.
TEST_F(MenuTest, MenuSelectChoosesByKeys) {
    // The items have the indexes 0, 1 and 2, and a chosen item gives its index. With the hot key A
    // on both ends, the result 2 shows that the last match wins. Esc gives its key code 27, and
    // with sideways set Left gives -1 and Right -2, so the caller can tell leaving the menu from a
    // choice among these three.
    const struct {
        // When set, Left and Right leave the menu at once, even if Down has moved the current
        // item; when not set, they move up and down in it.
        bool sideways;
        std::string keys;
        int result;
    } cases[] = {
        {false, "A\n", 2},                          // a shared hot key: the last item
        {false, "b\n", 1},                          // hot keys are case-blind
        {false, "Up\nEnter\n", 0},                 // Up on the first changes nothing
        {false, "Down\nDown\nDown\nEnter\n", 2},   // no wrap at the last
        {false, "Right\nEnter\n", 1},              // second level: Right moves down
        {false, "Right\nLeft\nEnter\n", 0},
        {false, "Q\nF1\nEnter\n", 0},              // other keys do nothing
        {true, "Down\nLeft\n", -1},
        {true, "Right\n", -2},
        {false, "Esc\n", 27},
    };
    for (const auto& c : cases) {
        // This mode of the program runs menu_select on one menu without the rest of the shell, so
        // the keys need no closing Esc.
        const Result r = run(MENU_TEST_PROG, {"select", c.sideways ? "1" : "0"}, c.keys);
        EXPECT_EQ(r.code, 0) << c.keys << r.err;
        // The whole output is compared, so nothing but the result may be printed.
        EXPECT_EQ(r.out, "chosen " + std::to_string(c.result) + "\n") << c.keys;
    }
}

TEST_F(MenuTest, TwoEscQuitWithTheStartDirectoryCurrent) {
    // Three ways out: Esc to SETUP/QUIT and Esc again; Left, which goes round from DATA to
    // SETUP/QUIT, and the hot key Q; or Esc, Down to the second item and Enter.
    for (const std::string keys : {"Esc\nEsc\n", "Left\nQ\n", "Esc\nDown\nEnter\n"}) {
        const Result r = walk(keys);
        EXPECT_EQ(r.code, 0) << keys << r.err;
        // The last line of the output names the directory current at the end, which must be the
        // one the shell was started in.
        EXPECT_EQ(vortatest::lines(r.out).back(), "end " + dir_.string()) << keys;
        const auto f = frames();
        // Stops here if no frame was recorded, as back() of an empty list is undefined.
        ASSERT_FALSE(f.empty());
        // The exit frame: the whole screen blank.
        for (const std::string& row : f.back().rows) EXPECT_EQ(row, std::string(80, ' ')) << keys;
    }
}

}  // namespace
