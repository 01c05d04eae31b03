#include "coeff/profile.hpp"

#include "dos/dos.hpp"
#include "fixture.hpp"

namespace {

using namespace coeff;
using coefftest::ToolTest;

// A profile of the suite's kind: program records, a path ending in "\",
// a path of "\" alone, model records and a second record of a key.
const std::vector<std::string> kProfile = {
    "TOE C: \\EDIT EDIT.COM",
    "MGR C: \\VORTA35\\GRAPH\\ MIRPLOT.EXE",
    "CRD C: \\",
    "TWO C: \\DATA  PROG.EXE",
    "DFO D: \\VORTA35\\TOOLS culadd.exe",
    "MSB C: \\VORTA35\\MODELS 0 0 SBLGM980.EXE X",
    "MMZ C: \\VORTA35\\MODELS  RUNMODEL.EXE MODINPUT.EXE SORVE.EXE C",
    "MAB C: \\VORTA35\\MODELS\\ DRV INP RUNTIME.EXE FT",
    "MFB C: \\M     FAR",
    "MLG C: \\" + std::string(70, 'A') + " RUN.EXE",
    "MCT C: \\CUT " + std::string(58, 'A') + " LATE.EXE",
    "toe C: \\LOWER LOWER.EXE",
    "TOE D: \\OTHER OTHER.EXE",
    "NUL",
    "LST C: \\LAST LAST.EXE",
};

class Profile : public ToolTest {
  protected:
    void SetUp() override {
        ToolTest::SetUp();
        profile(kProfile);
        // The last line without its line end.
        std::string text = vortatest::readText(dir_ / "VORTAPRO.FLE");
        text.resize(text.size() - 2);
        vortatest::writeText(dir_ / "VORTAPRO.FLE", text);
    }
};

TEST_F(Profile, FindsTheEntryOfAKey) {
    struct Case {
        const char* key;
        const char* directory;
        const char* program;
    };
    const Case cases[] = {
        {"TOE", "C:\\EDIT", "EDIT.COM"},            // the first record of the key
        {"MGR", "C:\\VORTA35\\GRAPH", "MIRPLOT.EXE"},  // one trailing "\" goes
        {"CRD", "C:", ""},                           // "\" alone leaves the drive
        {"TWO", "C:\\DATA", ""},                     // two blanks: no program
        {"DFO", "D:\\VORTA35\\TOOLS", "culadd.exe"},  // no case change
        {"toe", "C:\\LOWER", "LOWER.EXE"},           // keys compare exactly
        {"NUL", "", ""},                             // a line of the key alone
        {"LST", "C:\\LAST", "LAST.EXE"},             // the last line, without a line end
        {"XYZ", "NOT FOUND", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.key);
        const ProfileEntry e = FindProfileEntryInFile(c.key, "VORTAPRO.FLE");
        EXPECT_EQ(e.directory, c.directory);
        EXPECT_EQ(e.program, c.program);
        EXPECT_EQ(e.found(), std::string_view(c.directory) != "NOT FOUND");
    }
}

// Bytes of UTF-8 letters and PC characters whose low seven bits are a
// line end or Ctrl-Z are text; only Ctrl-Z ends the file.
TEST_F(Profile, OnlyCtrlZEndsTheProfile) {
    vortatest::writeText(dir_ / "VORTAPRO.FLE",
                         "! Station \xc3\x9apice \x8a\x8d\r\nAFT C: \\AFTER AFTER.EXE\r\n\x1a\r\nGON C: \\GONE GONE.EXE\r\n");
    const ProfileEntry after = FindProfileEntryInFile("AFT", "VORTAPRO.FLE");
    EXPECT_EQ(after.directory, "C:\\AFTER");
    EXPECT_EQ(after.program, "AFTER.EXE");
    EXPECT_FALSE(FindProfileEntryInFile("GON", "VORTAPRO.FLE").found());
}

TEST_F(Profile, FindsTheFieldsOfARecordKeepingPresets) {
    struct Case {
        const char* key;
        const char* directory;
        std::array<std::string, 4> fields;
    };
    const std::array<std::string, 4> presets{"-", "0", "0", "X"};
    const Case cases[] = {
        // "0" placeholders and a one-letter file type keep the presets.
        {"MSB", "C:\\VORTA35\\MODELS", {"-", "0", "SBLGM980.EXE", "X"}},
        // Two blanks: one leading blank stays.
        {"MMZ", "C:\\VORTA35\\MODELS", {" RUNMODEL.EXE", "MODINPUT.EXE", "SORVE.EXE", "X"}},
        // Three characters count; two with their blank do not.
        {"MAB", "C:\\VORTA35\\MODELS", {"DRV", "INP", "RUNTIME.EXE", "X"}},
        // Five blanks: the scan skips three, and the fourth ends a field
        // of blanks, which is set (empty).
        {"MFB", "C:\\M", {"", "FAR", "0", "X"}},
        // No blank after the path up to column 70: nothing at all.
        {"MLG", "", {"-", "0", "0", "X"}},
        // A field reaching past column 70 ends the scan.
        {"MCT", "C:\\CUT", {"-", "0", "0", "X"}},
        {"MXX", "NOT FOUND", {"-", "0", "0", "X"}},
        // The first record of a key, and the last line of the file.
        {"TOE", "C:\\EDIT", {"EDIT.COM", "0", "0", "X"}},
        {"LST", "C:\\LAST", {"LAST.EXE", "0", "0", "X"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.key);
        std::string directory = "stale";
        std::array<std::string, 4> fields = presets;
        FindProfileFields(c.key, directory, fields, "vortapro.fle");
        EXPECT_EQ(directory, c.directory);
        EXPECT_EQ(fields, c.fields);
    }
}

TEST(EditorCommand, CutsTheExtensionAndEndsInABlank) {
    struct Case {
        ProfileEntry toe;
        const char* command;
    };
    const Case cases[] = {
        {{"C:\\EDIT", "EDIT.COM"}, "C:\\EDIT\\EDIT "},
        {{"C:\\VORTA35", "txtedit.exe"}, "C:\\VORTA35\\TXTEDIT "},
        {{"C:\\X", "EDLIN.BAT"}, "C:\\X\\EDLIN "},
        {{"C:\\X", "EDITOR"}, "C:\\X\\EDITOR "},  // no extension: the whole name
        {{"C:", "ED.TXT"}, "C:\\ED.TXT "},
        {{"C:\\X", "EXE"}, "C:\\X\\EXE "},  // too short to lose an extension
        {{"C:\\X", "ED"}, ""},              // no editor
        {{"C:\\X", ""}, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.toe.program);
        EXPECT_EQ(editorCommandOf(c.toe), c.command);
    }
}

TEST_F(Profile, EditorCommandOfTheProfile) {
    ::setenv("VORTA3", dir_.c_str(), 1);
    for (const Tool tool : {Tool::Coeffit, Tool::Culadd, Tool::Plotbook, Tool::Lexiview, Tool::Avercoef}) {
        EXPECT_EQ(editorCommand(console(tool)), "C:\\EDIT\\EDIT ") << static_cast<int>(tool);
    }
}

TEST_F(Profile, EachToolTreatsTheProgramNameItsOwnWay) {
    ::setenv("VORTA3", dir_.c_str(), 1);
    struct Case {
        Tool tool;
        const char* program;
    };
    const Case cases[] = {
        {Tool::Culadd, "CULADD.EXE"},
        {Tool::Avercoef, "culadd.exe"},
        {Tool::Plotbook, "culadd.exe"},
        {Tool::Lexiview, "culadd.exe"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.tool));
        const ProfileEntry e = FindProfileEntry(console(c.tool), "DFO");
        EXPECT_EQ(e.directory, "D:\\VORTA35\\TOOLS");
        EXPECT_EQ(e.program, c.program);
    }
    const ProfileEntry none = FindProfileEntry(console(Tool::Avercoef), "XYZ");
    EXPECT_EQ(none.directory, "NOT FOUND");
    EXPECT_EQ(none.program, "");
}

TEST_F(Profile, ConfigurationDirectoryComesFromVorta3OrTheProgram) {
    ::unsetenv("VORTA3");
    EXPECT_EQ(configurationDirectory(console(Tool::Culadd)), dos::programDir().string());
    ::setenv("VORTA3", dir_.c_str(), 1);
    EXPECT_EQ(profilePath(console(Tool::Culadd)), dir_.string() + "\\vortapro.fle");
    EXPECT_EQ(profilePath(console(Tool::Coeffit)), dir_.string() + "\\Vortapro.fle");
}

// The texts of the screen: ConfigurationScreen in program_test.cpp.
TEST_F(Profile, AShortVorta3EndsTheRun) {
    for (const char* value : {"C", ""}) {
        for (const Tool tool : {Tool::Culadd, Tool::Coeffit, Tool::Lexiview}) {
            SCOPED_TRACE(std::string(value) + " " + std::to_string(static_cast<int>(tool)));
            ::setenv("VORTA3", value, 1);
            Console& con = console(tool, "Enter\n");
            try {
                FindProfileEntry(con, "TOE");
                ADD_FAILURE() << "the run goes on";
            } catch (const End& e) {
                EXPECT_EQ(e.code, 1);
            }
            EXPECT_EQ(row(7), "");  // cleared after the answer
        }
    }
}

TEST_F(Profile, AProfileFileThatCannotBeOpenedIsReported) {
    struct Case {
        const char* path;
        int error;
    };
    const Case cases[] = {
        {"NONE.FLE", 53},
        {"SUB\\NONE.FLE", 76},
        {"C:\\NOWHERE\\VORTAPRO.FLE", 76},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        try {
            FindProfileEntryInFile("TOE", c.path);
            ADD_FAILURE() << "no failure";
        } catch (const FileUnreadable& e) {
            EXPECT_EQ(e.error, c.error);
        }
        std::string directory;
        std::array<std::string, 4> fields{"a", "b", "c", "d"};
        EXPECT_THROW(FindProfileFields("MSB", directory, fields, c.path), FileUnreadable);
    }
}

}  // namespace
