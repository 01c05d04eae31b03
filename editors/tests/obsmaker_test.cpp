// OBSMAKER as a whole program under key scripts, in the soybean directory
// of a copy of the installed tree: the FILEA table from the sample
// catalogue DATA.CDE,
// editing a value and saving, the time-course file as text, the catalogue
// missing, TA.INI and the Configuration dialog, the arguments, the
// placeholders, help, and its start from the menu shell.
#include <string>
#include <vector>

#include "vorta/tooltree.hpp"

namespace {

namespace fs = std::filesystem;
using vortatest::keys;
using vortatest::operator+;
using vortatest::readText;
using vortatest::writeText;

// Each test runs the real program on a private copy of the installed tree. The tests then look at
// the recorded screens and at the files left on disk.
class ObsMakerTest : public vortatest::ScriptedProgramTest {
  protected:
    void SetUp() override {
        ScriptedProgramTest::SetUp();
        suite_ = dir_ / "VORTA35";
        // The tests save over files, delete the catalogue and the help file and create TA.INI, so
        // they must not work in the source tree.
        fs::copy(vortatest::sourceRoot() / "data" / "VORTA35", suite_, fs::copy_options::recursive);
        // The program is copied too, since it looks for its help file in its own directory.
        fs::copy_file(vortatest::binDir() / "obsmaker", suite_ / "obsmaker");  // the help file is in the tree
        ::unsetenv("VORTA_DRIVE_C");
        work_ = suite_ / "SOYBEAN";
        // The program inherits this directory: plain names such as VRKL9101.SBA and its TA.INI are
        // found here.
        fs::current_path(work_);
        // Read before any run, so it is the reference for every test that expects the file
        // unchanged or changed in one place.
        sample_ = readText(work_ / "VRKL9101.SBA");
    }
    void TearDown() override {
        // SetUp moved the whole test process into the copy, so it steps out before the base class
        // finishes.
        fs::current_path(dir_);
        ::unsetenv("VORTA_DRIVE_C");
        ScriptedProgramTest::TearDown();
    }
    Result obsmaker(const std::vector<std::string>& args, const std::vector<std::string>& script) {
        return run(suite_ / "obsmaker", args, keys(script));
    }
    // Each row ends in a newline, so a search only finds text that stands on one screen row.
    // Wrapped messages have to be looked for by the part on a single row.
    static std::string all(const Frame& f) {
        std::string s;
        for (const auto& r : f.rows) s += r + "\n";
        return s;
    }
    // The first frame with the text, or null. The pointer leads into the caller's vector: with a
    // temporary from frames() it may only be compared with null in the same expression, and to
    // read the frame the vector must be kept in a variable.
    static const Frame* shown(const std::vector<Frame>& fs, const std::string& text) {
        for (const Frame& f : fs) {
            if (all(f).find(text) != std::string::npos) return &f;
        }
        return nullptr;
    }
    // The Welcome box, F3, the FILEA choice and the sample summary file.
    static std::vector<std::string> openSample() {
        // Down moves from the text choice to the second one. The script ends in the variable list
        // with the first variable current, so keys added to it count from there: five Downs reach
        // the sixth.
        return {"Enter", "F3", "Down", "Enter", "text:VRKL9101.SBA", "Enter"};
    }
    fs::path suite_, work_;
    std::string sample_;
};

TEST_F(ObsMakerTest, TheSummaryFileListsItsVariablesByTheCataloguesNames) {
    const Result r = obsmaker({}, openSample() + std::vector<std::string>{"Ctrl-PgDn", "Esc", "Alt-X"});
    EXPECT_EQ(r.code, 0) << r.err;
    const auto f = frames();
    ASSERT_GE(f.size(), 3u);
    ASSERT_GE(f.size(), 4u);
    // There is one frame for each key, showing the screen before that key acts, and one more at
    // the exit. The last four thus belong to Ctrl-PgDn, Esc, Alt-X and the exit, and what
    // Ctrl-PgDn did is first seen in the frame of Esc.
    const Frame& list = f[f.size() - 4];  // when Ctrl-PgDn is taken
    EXPECT_NE(all(list).find("Select Variable to Edit"), std::string::npos);
    // The arguments are row, column and width. The first variable is on row 6 and the others
    // follow one to a row, so row 9 holds the fourth; 15 is the width of the catalogue's short
    // name.
    EXPECT_EQ(cells(list, 6, 20, 15), "Anthesis date  ");
    EXPECT_EQ(cells(list, 7, 20, 15), "First pod date ");
    EXPECT_EQ(cells(list, 9, 20, 15), "Maturity date  ");
    for (const char* b : {"Edit", "Add treatment", "Delete treatment", "Add variable", "Delete variable", "Quit",
                          "Save and exit"}) {
        EXPECT_NE(all(list).find(b), std::string::npos) << b;
    }
    // Ctrl-PgDn goes to the 21st variable.
    const Frame& last = f[f.size() - 3];
    EXPECT_NE(all(last).find("Seed oil %"), std::string::npos);
    EXPECT_EQ(shown(f, "Label not found"), nullptr);  // the catalogue names all 21
    // Looking through the list writes nothing.
    EXPECT_EQ(readText(work_ / "VRKL9101.SBA"), sample_);
}

TEST_F(ObsMakerTest, OneValueEditedAndSavedChangesOnlyItsField) {
    // PWAM (the 6th variable) of treatment 2 becomes 3500; Save and exit
    // with the name and the details as offered.
    const Result r = obsmaker({}, openSample() + std::vector<std::string>{"Down", "Down", "Down", "Down", "Down",
                                                                          "Enter", "Tab", "text:3500", "Enter",
                                                                          "Alt-S", "Enter", "Enter", "Alt-X"});
    EXPECT_EQ(r.code, 0) << r.err;
    std::string expected = sample_;
    // The line feed ties the match to a treatment number at the start of a row, so a 2 among the
    // values cannot be taken for it.
    const size_t row = expected.find("\n     2 ");
    ASSERT_NE(row, std::string::npos);
    // The old field is sought from that row on, as an earlier row might hold the same number. Old
    // and new text are both six characters wide, so the columns after it stay in place.
    const size_t at = expected.find("  3530", row);
    expected.replace(at, 6, "  3500");
    EXPECT_EQ(readText(work_ / "VRKL9101.SBA"), expected);
    const auto f = frames();
    const Frame* details = shown(f, "File Save Details");
    ASSERT_NE(details, nullptr);
    EXPECT_NE(all(*details).find("VRKL9101"), std::string::npos);
    EXPECT_NE(all(*details).find(" SB "), std::string::npos);  // the crop code of the extension
    EXPECT_NE(shown(f, "Save file as"), nullptr);
}

TEST_F(ObsMakerTest, ValuesThatAreNoPositiveNumberOrUnchangedLeaveTheFile) {
    // 0, -99 and a text for treatments 1 to 3, treatment 4 as shown; then
    // Quit and Yes.
    const Result r = obsmaker({}, openSample() + std::vector<std::string>{"Enter", "text:0", "Tab", "text:-99", "Tab",
                                                                          "text:abc", "Enter", "Alt-Q", "Y", "Alt-X"});
    EXPECT_EQ(r.code, 0) << r.err;
    EXPECT_NE(shown(frames(), "Exit without saving changes?"), nullptr);
    EXPECT_EQ(readText(work_ / "VRKL9101.SBA"), sample_);
}

TEST_F(ObsMakerTest, TextsThatReadAsNoFiniteNumberAreNoValues) {
    // "inf", "nan" and a number too large for a real for treatments 1 to 3
    // of the first variable, then Save and exit: nothing changed.
    const Result r = obsmaker({}, openSample() + std::vector<std::string>{"Enter", "text:inf", "Tab", "text:nan", "Tab",
                                                                          "text:1e999", "Enter", "Alt-S", "Enter",
                                                                          "Enter", "Alt-X"});
    EXPECT_EQ(r.code, 0) << r.err;
    EXPECT_NE(shown(frames(), "File Save Details"), nullptr);
    EXPECT_EQ(readText(work_ / "VRKL9101.SBA"), sample_);
}

TEST_F(ObsMakerTest, QuitWithYesLeavesTheFileAsItWas) {
    // 9999 is a valid value and enters the table for treatment 1; leaving without saving has to
    // drop it.
    const Result r = obsmaker({}, openSample() + std::vector<std::string>{"Down", "Down", "Down", "Down", "Down",
                                                                          "Enter", "text:9999", "Enter", "Alt-Q", "Y",
                                                                          "Alt-X"});
    EXPECT_EQ(r.code, 0) << r.err;
    EXPECT_EQ(readText(work_ / "VRKL9101.SBA"), sample_);
}

// More treatments than the desktop holds are edited a page at a time.
TEST_F(ObsMakerTest, ManyTreatmentsAPageAtATime) {
    std::string text = "*EXP. DATA (A): TEST0101SB MANY ROWS\n\n@TRNO  ADAT  HWAM\n";
    for (int t = 1; t <= 25; ++t) {
        char row[64];
        // Six columns for the number and a blank with five for each value, the layout in which the
        // table writes its fields, so unchanged rows can be compared as text.
        std::snprintf(row, sizeof row, "%6d %5d %5d\n", t, 91180 + t, 2000 + 10 * t);
        text += row;
    }
    writeText(work_ / "TEST0101.SBA", text);
    // After the file name, one Enter opens the first variable, ADAT, on treatments 1 to 19 and the
    // next accepts that page and brings up 20 to 25. Tab then goes from 20 to 21.
    const Result r = obsmaker({}, {"Enter", "F3", "Down", "Enter", "text:TEST0101.SBA", "Enter", "Enter", "Enter",
                                   "Tab", "text:91300", "Enter", "Alt-S", "Enter", "Enter", "Alt-X"});
    EXPECT_EQ(r.code, 0) << r.err;
    const auto f = frames();
    // A page holds 19 treatments here: 19 and 20 must not share a frame, while 20 and 25 must.
    const Frame* first = shown(f, "Treatment #19:");
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(all(*first).find("Treatment #20:"), std::string::npos);
    const Frame* second = shown(f, "Treatment #25:");
    ASSERT_NE(second, nullptr);
    EXPECT_NE(all(*second).find("Treatment #20:"), std::string::npos);
    // Treatment 21's date, nothing else.
    const std::string was = " 91201", now = " 91300";
    std::string expected = text;
    // Treatment 21 has the date 91180 + 21 = 91201. Number and date together are 12 characters,
    // and searching for both keeps the replacement in that row.
    expected.replace(expected.find("    21" + was), 12, "    21" + now);
    EXPECT_EQ(readText(work_ / "TEST0101.SBA"), expected);
}

TEST_F(ObsMakerTest, AddTreatmentAndThePlaceholders) {
    // Deleting a treatment and adding or deleting a variable only show their boxes and lists. They
    // must leave the table alone, as the saved file may differ from the sample by the new row
    // only.
    const Result r = obsmaker({}, openSample() + std::vector<std::string>{
                                                     // Alt-V is the list's label: the button by mouse.
                                                     "Alt-D", "Enter", "Click 47 11", "Enter", "Esc", "Alt-R", "Enter",
                                                     "Esc", "Alt-A", "Y", "Alt-S", "Enter", "Enter", "Alt-X"});
    EXPECT_EQ(r.code, 0) << r.err;
    const auto f = frames();
    for (const char* t : {"Del trt!", "Add var!", "Select Variable to Add", "Del var!", "Select Variable to Delete",
                          "4 treatments are currently defined.", "Add treatment # 5?"}) {
        EXPECT_NE(shown(f, t), nullptr) << t;
    }
    const Frame* add = shown(f, "Select Variable to Add");
    ASSERT_NE(add, nullptr);
    EXPECT_NE(all(*add).find("Simulation start date, YYDDD"), std::string::npos);  // the descriptions
    // The new treatment follows the last, all its values missing.
    std::string row = "     5";
    // One six-column -99 for each of the 21 variables.
    for (int k = 0; k < 21; ++k) row += "   -99";
    // The last match is the row of treatment 4. The new row goes in just past its line feed, and
    // what follows in the sample stays behind it.
    const size_t last = sample_.rfind("     4 ");
    const size_t end = sample_.find('\n', last) + 1;
    EXPECT_EQ(readText(work_ / "VRKL9101.SBA"), sample_.substr(0, end) + row + "\n" + sample_.substr(end));
}

TEST_F(ObsMakerTest, TheTimeCourseFileOpensAsText) {
    // Two Downs reach the third choice, the time-course file.
    const Result r = obsmaker({}, {"Enter", "F3", "Down", "Down", "Enter", "text:VRKL9101.SBT", "Enter", "Alt-X"});
    EXPECT_EQ(r.code, 0) << r.err;
    const auto f = frames();
    ASSERT_GE(f.size(), 2u);
    // The frame before the exit one: the screen when Alt-X is taken, with the file open. Row 0 is
    // the menu bar and row 1 the window's frame, so the first line of text is on row 2.
    const Frame& w = f[f.size() - 2];
    EXPECT_NE(w.rows[2].find("*EXP. DATA (T): VRKL9101SB"), std::string::npos);
}

TEST_F(ObsMakerTest, WithoutTheCatalogueTheNotFoundBoxAndNoTable) {
    // No TA.INI names a catalogue here, so the default path is used, and in this tree that leads
    // to the file removed.
    fs::remove(suite_ / "DATA.CDE");
    const Result r = obsmaker({}, openSample() + std::vector<std::string>{"Enter", "Alt-X"});
    EXPECT_EQ(r.code, 0) << r.err;
    const auto f = frames();
    const Frame* box = shown(f, "The file \\vorta35\\data.cde was not");
    ASSERT_NE(box, nullptr);
    // Beeps are counted by frame. The first frame has none, so the one found belongs to the box
    // and not to the start.
    EXPECT_GT(beeps(*box), 0);  // the alert beep
    EXPECT_EQ(beeps(f[0]), 0);
    EXPECT_EQ(shown(f, "Select Variable to Edit"), nullptr);
}

TEST_F(ObsMakerTest, TheConfigurationWritesTaIni) {
    ASSERT_FALSE(fs::exists(work_ / "TA.INI"));
    // Starting and leaving is enough to create TA.INI, since reading the setting makes the missing
    // file.
    Result r = obsmaker({}, {"Enter", "Alt-X"});
    EXPECT_EQ(r.code, 0) << r.err;
    ASSERT_TRUE(fs::exists(work_ / "TA.INI"));
    EXPECT_EQ(readText(work_ / "TA.INI"), "");
    // Options > Setup: a path, Ok, Yes.
    r = obsmaker({}, {"Enter", "Alt-O", "S", "text:C:\\VORTA35\\CODES.CDE", "Enter", "Y", "Alt-X"});
    EXPECT_EQ(r.code, 0) << r.err;
    EXPECT_NE(shown(frames(), "Save this as the default"), nullptr);
    EXPECT_NE(readText(work_ / "TA.INI").find("codes=C:\\VORTA35\\CODES.CDE"), std::string::npos);
    // The next start uses it: the catalogue there is missing.
    r = obsmaker({}, openSample() + std::vector<std::string>{"Enter", "Alt-X"});
    EXPECT_NE(shown(frames(), "The file C:\\VORTA35\\CODES.CDE was"), nullptr);
    // An empty path removes the line.
    r = obsmaker({}, {"Enter", "Alt-O", "S", "Backspace", "Enter", "Y", "Alt-X"});
    EXPECT_EQ(r.code, 0) << r.err;
    EXPECT_EQ(readText(work_ / "TA.INI").find("codes"), std::string::npos);
}

TEST_F(ObsMakerTest, ADirectoryArgumentOpensTheOptionsOnItsMask) {
    fs::create_directories(dir_ / "DATA");
    writeText(dir_ / "DATA" / "PLOT1.TXT", "plot\n");
    ::setenv("VORTA_DRIVE_C", dir_.c_str(), 1);
    // Arguments are handled before the Welcome box, so the first Enter answers the open options
    // with their first choice, a text file, and Esc leaves the file dialog. Only the second Enter
    // is for Welcome.
    const Result r = obsmaker({"C:\\DATA\\"}, {"Enter", "Esc", "Enter", "Alt-X"});
    EXPECT_EQ(r.code, 0) << r.err;
    const auto f = frames();
    // Four keys and the exit make five frames; f[0] to f[2] show the options, the file dialog and
    // Welcome in that order.
    ASSERT_EQ(f.size(), 5u);
    EXPECT_NE(all(f[0]).find("Open Existing File Options"), std::string::npos);
    EXPECT_NE(all(f[1]).find("Open a file"), std::string::npos);
    EXPECT_NE(all(f[1]).find("PLOT1.TXT"), std::string::npos);
    EXPECT_NE(all(f[2]).find("Welcome"), std::string::npos);  // after the arguments
}

TEST_F(ObsMakerTest, TheNewOptions) {
    // The first choice needs no Down, so two reach choice 3, creating a FILEA, and four reach
    // choice 5, creating a FILET.
    const struct {
        int downs;
        const char* shows;
    } cases[] = {{2, "This feature is not done yet."}, {4, "This feature is not done yet."}};
    for (const auto& c : cases) {
        std::vector<std::string> script = {"Enter", "Alt-F", "N"};
        for (int i = 0; i < c.downs; ++i) script.push_back("Down");
        // One Enter takes the choice and the other closes the message.
        script.insert(script.end(), {"Enter", "Enter", "Alt-X"});
        const Result r = obsmaker({}, script);
        EXPECT_EQ(r.code, 0) << r.err;
        const auto f = frames();
        EXPECT_NE(shown(f, "Open New File Options"), nullptr);
        EXPECT_NE(shown(f, c.shows), nullptr) << c.downs;
        EXPECT_EQ(all(f.back()).find("\xE2\x95\x94"), std::string::npos);  // no window opened
    }
    // An import: the file dialog, the placeholder, then the file as text.
    const Result r = obsmaker({}, {"Enter", "Alt-F", "N", "Down", "Enter", "text:VRKL9101.SBA", "Enter", "Enter",
                                   "Alt-X"});
    EXPECT_EQ(r.code, 0) << r.err;
    const auto f = frames();
    EXPECT_NE(shown(f, "Import FileA Data"), nullptr);
    EXPECT_NE(shown(f, "Call A file import routines here!"), nullptr);
    EXPECT_NE(f[f.size() - 2].rows[2].find("*EXP. DATA (A): VRKL9101SB"), std::string::npos);
}

TEST_F(ObsMakerTest, HelpAndItsMissingFile) {
    // F1 is pressed inside the open options, so the help must be on their topic. The first Esc
    // closes the help and the second the dialog, and f[3], taken at the first Esc, shows both.
    Result r = obsmaker({}, {"Enter", "F3", "F1", "Esc", "Esc", "Alt-X"});
    EXPECT_EQ(r.code, 0) << r.err;
    auto f = frames();
    ASSERT_GE(f.size(), 4u);
    EXPECT_NE(all(f[3]).find("Open Existing File Options"), std::string::npos);  // help over the dialog
    EXPECT_NE(all(f[3]).find("Edit a text file: any file"), std::string::npos);
    // The missing help file does not stop the start; it is reported when F1 asks for it.
    fs::remove(suite_ / "OBSMAKER.HLP");
    r = obsmaker({}, {"Enter", "F1", "Enter", "Alt-X"});
    EXPECT_EQ(r.code, 0) << r.err;
    EXPECT_NE(shown(frames(), "Could not open help file."), nullptr);
}

TEST_F(ObsMakerTest, TheOptionsMenuStatusLineAndClock) {
    // Frame n shows the screen as key n, counted from 0, is taken: f[2] has the menu open, f[3]
    // the colour dialog, f[7] the menu again over the calendar, and f[8] the About box.
    const Result r = obsmaker({}, {"Enter", "Alt-O", "C", "Esc", "Alt-O", "L", "Alt-O", "A", "Enter", "Alt-X"});
    EXPECT_EQ(r.code, 0) << r.err;
    const auto f = frames();
    ASSERT_EQ(f.size(), 11u);
    // The clock at the right end of the top line, the memory figure one
    // column from the right end of the bottom line.
    EXPECT_EQ(cells(f[0], 0, 70, 1), " ");
    EXPECT_EQ(cells(f[0], 0, 73, 1), ":");
    EXPECT_EQ(cells(f[0], 0, 76, 1), ":");
    EXPECT_EQ(cells(f[0], 24, 69, 4), "Mem=");
    EXPECT_EQ(cells(f[0], 24, 79, 1), " ");
    const std::string status = f[0].rows[24];
    // The status line is compared over its first 52 characters, the length of the items expected.
    EXPECT_EQ(status.substr(0, 52), " Alt-X Exit  F1 Help  F3 Open  Alt-F3 Close  F5 Zoom");
    for (const char* item : {"Colors...", "Setup...", "Calendar", "Calculator", "About"}) {
        EXPECT_NE(all(f[2]).find(item), std::string::npos) << item;
    }
    for (const char* group : {"Desktop", "Menus", "Dialogs/Calc", "Editor", "Calendar"}) {
        EXPECT_NE(all(f[3]).find(group), std::string::npos) << group;
    }
    EXPECT_NE(all(f[7]).find("Calendar"), std::string::npos);  // its window, behind the menu
    EXPECT_NE(all(f[8]).find("About"), std::string::npos);
    EXPECT_NE(all(f[8]).find("File A and T Editor"), std::string::npos);
}

TEST_F(ObsMakerTest, TheShellStartsItInTheCropsDirectory) {
    for (const char* p : {"vshell"}) fs::copy_file(vortatest::binDir() / p, suite_ / p);
    // The shell starts one level above SOYBEAN, so the editor can only be in the crop's directory
    // if the shell put it there.
    fs::current_path(suite_);
    const Result r = run(suite_ / "vshell", {},
                         keys({"X", "L", "S", "P", "C", "Enter", "F3", "Enter", "text:*.SBA", "Enter", "Esc",
                               "Alt-X", "Esc", "Esc", "Esc", "Esc", "Esc", "Esc", "Esc"}));
    EXPECT_EQ(r.code, 0) << r.err;
    std::vector<Frame> editor;
    // The frames of shell and editor come in one sequence; the header tells which program drew
    // each.
    for (const Frame& f : frames()) {
        if (f.header.find(" obsmaker ") != std::string::npos) editor.push_back(f);
    }
    ASSERT_GE(editor.size(), 3u);
    EXPECT_NE(all(editor[0]).find("Welcome"), std::string::npos);
    // The mask *.SBA has no directory, so the sample is listed only when the editor runs in
    // SOYBEAN.
    EXPECT_NE(shown(editor, "VRKL9101.SBA"), nullptr);  // the soybean directory
    EXPECT_NE(editor.back().header.find(" exit "), std::string::npos);
}

}  // namespace
