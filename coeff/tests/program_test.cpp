// Whole programs of the shared module under key scripts: the frame, the
// configuration and error screens, and the editor started from the profile.
#include <stdlib.h>

#include "vorta/scripted.hpp"

namespace {

namespace fs = std::filesystem;
using vortatest::lines;
using vortatest::readText;
using vortatest::writeText;

// Each test runs COEFF_TEST_PROG through tool() with a key script, then reads the exit code from
// the Result and the screens from frames(). VORTA3 and drive C both point at the scratch
// directory, so "C: \BIN" in a profile means dir_/BIN.
class ToolProgram : public vortatest::ScriptedProgramTest {
  protected:
    void SetUp() override {
        ScriptedProgramTest::SetUp();
        ::setenv("VORTA3", dir_.c_str(), 1);
        ::setenv("VORTA_DRIVE_C", dir_.c_str(), 1);
    }
    // The environment belongs to the whole test process, so a VORTA3 changed inside a test, such
    // as the "C" of ConfigurationScreen, must not outlast it.
    void TearDown() override {
        ::unsetenv("VORTA3");
        ::unsetenv("VORTA_DRIVE_C");
        ScriptedProgramTest::TearDown();
    }
    Result tool(const std::vector<std::string>& args, const std::string& script) {
        return run(COEFF_TEST_PROG, args, script);
    }
    // Row `r` (1-based) of a frame, right-trimmed.
    static std::string row(const Frame& f, int r) {
        const std::string& s = f.rows.at(static_cast<size_t>(r - 1));
        // On a blank row find_last_not_of gives npos, and npos + 1 wraps to 0, so the result is
        // "". The checks for cleared rows rely on this.
        return s.substr(0, s.find_last_not_of(' ') + 1);
    }
    void profile(const std::string& text) { writeText(dir_ / "VORTAPRO.FLE", text); }
    // `n` cells of one attribute, as a frame writes them.
    static std::string cells(const char* hex, int n) {
        std::string a;
        // `hex` is the two digits of one cell, so cells("07", 80) gives the 160 characters of a
        // full row.
        for (int i = 0; i < n; ++i) a += hex;
        return a;
    }
};

TEST_F(ToolProgram, FrameMatchesTheLayout) {
    withAttributes();
    // The script holds one refused key and then the key that quits. Each key read gives a frame
    // and the exit gives one more, hence three.
    const Result r = tool({"frame", "PLOTBOOK"}, "x\nq\n");
    EXPECT_EQ(r.code, 0) << r.err;
    const auto f = frames();
    ASSERT_EQ(f.size(), 3u);  // x, q, exit
    const auto golden = lines(readText(source_ / "golden_frame.txt"));
    ASSERT_EQ(golden.size(), 50u);
    for (size_t i = 0; i < 25; ++i) {
        EXPECT_EQ(f[0].rows[i], golden[2 * i]) << "row " << i + 1;
        EXPECT_EQ(f[0].attrs[i], golden[2 * i + 1]) << "attributes of row " << i + 1;
    }
    EXPECT_NE(f[0].header.find("beeps=0"), std::string::npos);
    // A refused key: the hint, the bell, and the frame otherwise unchanged.
    EXPECT_EQ(row(f[1], 18),
              "  \xE2\x94\x82      Please press Q ...." + std::string(49, ' ') + "\xE2\x94\x82");
    EXPECT_NE(f[1].header.find("beeps=1"), std::string::npos);
    EXPECT_EQ(f[1].rows[21], golden[42]);
    // The end: grey on black, cleared.
    EXPECT_EQ(row(f[2], 2), "");
    // attrs counts from 0 while row() counts from 1, so this is the same row 2 as above.
    EXPECT_EQ(f[2].attrs[1], cells("07", 80));
}

TEST_F(ToolProgram, CodeMenuFrameHasASecondHint) {
    withAttributes();
    const Result r = tool({"frame", "LEXIVIEW"}, "q\n");
    EXPECT_EQ(r.code, 0) << r.err;
    const auto f = frames();
    ASSERT_FALSE(f.empty());
    EXPECT_EQ(row(f[0], 22), "       Press Q to quit.");
    EXPECT_EQ(row(f[0], 23), "       Codes of the data files.");
    // Row 23 in full: 7 + 70 + 3 = 80 cells, with the second attribute on columns 8 to 77 only.
    EXPECT_EQ(f[0].attrs[22], cells("0F", 7) + cells("0E", 70) + cells("0F", 3));
}

TEST_F(ToolProgram, ConfigurationScreen) {
    ::setenv("VORTA3", "C", 1);
    for (const char* program : {"PLOTBOOK", "LEXIVIEW", "COEFFIT"}) {
        SCOPED_TRACE(program);
        const Result r = tool({"lookup", program, "TOE"}, "Enter\n");
        EXPECT_EQ(r.code, 1);
        const auto f = frames();
        // frames() has to give the last run alone: with three runs in this loop, frames that piled
        // up would break the count of two, one for Enter and one for the exit.
        ASSERT_EQ(f.size(), 2u);
        const std::vector<std::string> texts{
            "    Configuration directory not identified!",
            "    Add the following to the autoexec.bat file:",
            "    SET VORTA3=XXXXXXXXXXXX",
            "    where XXXXXXXXXXXX represents the full name of",
            "    the directory containing the configuration file",
            "    'VORTAPRO.FLE'. For example: C:\\VORTA3.",
            "    Press ENTER to quit.",
        };
        // The seven texts fill rows 7 to 13.
        for (int i = 0; i < 7; ++i) EXPECT_EQ(row(f[0], 7 + i), texts[static_cast<size_t>(i)]);
        EXPECT_EQ(row(f[1], 7), "");  // cleared at the end
    }
}

TEST_F(ToolProgram, AMissingProfileFileShowsTheErrorScreen) {
    struct Case {
        std::string vorta3;
        const char* number;
    };
    // SetUp writes no profile, so the bare scratch directory already gives the first error. The
    // paths are strings because dir_ is known only at run time.
    const Case cases[] = {
        {dir_.string(), "53"},                  // no profile file there
        {(dir_ / "NOWHERE").string(), "76"},    // no such directory
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.vorta3);
        ::setenv("VORTA3", c.vorta3.c_str(), 1);
        const Result r = tool({"lookup", "CULADD", "TOE"}, "Enter\n");
        EXPECT_EQ(r.code, 1);
        const auto f = frames();
        ASSERT_EQ(f.size(), 2u);
        EXPECT_EQ(row(f[0], 5), std::string("    ERROR ") + c.number + " HAS OCCURRED");
        EXPECT_EQ(row(f[0], 6), "    MOST LIKELY A NON EXISTENT DIRECTORY HAS BEEN SPECIFIED");
        EXPECT_EQ(row(f[0], 7), "    CHECK BOTH THE SET STATMENT AND THE CONFIGURATION FILE");
        EXPECT_EQ(row(f[0], 9), "    PRESS ENTER TO EXIT THE TEST PROGRAM");
    }
}

TEST_F(ToolProgram, LookupAndMissingKey) {
    // The lower-case program name shows that PLOTBOOK's lookup passes it on as written.
    profile("DPF C: \\FIELDS plotbook.exe\r\nTOE C: \\BIN EDITOR.EXE\r\n");
    Result r = tool({"lookup", "PLOTBOOK", "DPF"}, "Enter\n");
    EXPECT_EQ(r.code, 0);
    EXPECT_EQ(row(frames().at(0), 7), "    [C:\\FIELDS][plotbook.exe]");

    // A key missing from a readable profile ends the run with code 1 and has its own message on
    // rows 1 and 2, unlike the error screen of a missing file.
    r = tool({"lookup", "CULADD", "XYZ"}, "Enter\n");
    EXPECT_EQ(r.code, 1);
    const auto f = frames();
    EXPECT_EQ(row(f.at(0), 1), "Unable to find code :XYZ in VORTA set-up");
    EXPECT_EQ(row(f.at(0), 2), "Press <ENTER> to quit");
}

TEST_F(ToolProgram, ShowsAFileWithTheEditorOfTheProfile) {
    fs::create_directories(dir_ / "BIN");
    // The editor is the test program itself under another name. The link is "BIN/editor" while the
    // profile says "\bin EDITOR.EXE", so the start must ignore case and do without the extension.
    fs::create_symlink(COEFF_TEST_PROG, dir_ / "BIN" / "editor");
    profile("TOE C: \\bin EDITOR.EXE\r\n");
    // The editor takes the first key, the tool the second.
    const Result r = tool({"edit", "PLOTBOOK", "NOTES.TXT"}, "Enter\nEnter\n");
    EXPECT_EQ(r.code, 0) << r.err;
    // A single line in the log shows that the editor ran once and was given the file name.
    EXPECT_EQ(lines(readText(dir_ / "edits.log")), std::vector<std::string>{"edited NOTES.TXT"});
    const auto f = frames();
    // Frames of both programs land in one list in the order of the run, so f[0] is the editor
    // waiting for its key and f[2] the tool after its return. The program name in the header tells
    // them apart.
    ASSERT_EQ(f.size(), 4u);  // editor key, editor exit, tool key, tool exit
    EXPECT_NE(f[0].header.find(" editor "), std::string::npos);
    EXPECT_EQ(row(f[0], 1), "EDITING NOTES.TXT");
    EXPECT_NE(f[2].header.find(" coeff_test_prog "), std::string::npos);
    EXPECT_EQ(row(f[2], 10), "    BACK");
}

TEST_F(ToolProgram, EditorScreens) {
    struct Case {
        const char* profile;
        std::vector<std::pair<int, std::string>> rows;
    };
    // Three ways to have no editor: no TOE record at all, a program name of two characters, which
    // is too short to count, and a record whose second blank leaves the program empty. The first
    // gets the missing-key message, the others the message on rows 7 and 8.
    const Case cases[] = {
        {"MGR C: \\GRAPH MIRPLOT.EXE\r\n",
         {{1, "Unable to find code :TOE in VORTA set-up"}, {2, "Press <ENTER> to quit"}}},
        {"TOE C: \\BIN ED\r\n",
         {{7, "    No editor installed!  Exit and install."},
          {8, "    Press any key to return to the VORTA shell."}}},
        {"TOE C: \\BIN  EDITOR.EXE\r\n",  // two blanks: no program
         {{7, "    No editor installed!  Exit and install."}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.profile);
        profile(c.profile);
        const Result r = tool({"edit", "CULADD", "X.CUL"}, "Enter\n");
        EXPECT_EQ(r.code, 1);
        const auto f = frames();
        ASSERT_EQ(f.size(), 2u);
        // Only the rows listed in a case are compared, so the third case leaves row 8 unchecked.
        for (const auto& [n, text] : c.rows) EXPECT_EQ(row(f[0], n), text);
    }
}

}  // namespace
