// Starting the menu items' programs: copies of a stand-in record their
// argument vector and current directory; drives A: and C: are scratch
// directories, Q: a drive whose directory does not exist.
#include "shell/launch.hpp"

#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <deque>
#include <memory>
#include <string>
#include <vector>

#include "screen/screen.hpp"
#include "shell/wlib.hpp"
#include "vorta/keyscreen.hpp"
#include "vorta/testing.hpp"

namespace {

namespace fs = std::filesystem;
using screen::typedKey;
using shell::MenuItem;
using shell::ProgramLauncher;
using vortatest::lines;
using vortatest::readText;
using vortatest::writeText;

using Frame = vortatest::KeyListBackend::Frame;

std::string rowsOf(const Frame& f) {
    std::string text;
    for (const std::string& row : f.rows) text += row + '\n';
    return text;
}

class LaunchTest : public vortatest::ScratchDirTest {
  protected:
    void SetUp() override {
        ScratchDirTest::SetUp();
        root_ = fs::canonical(dir_);
        // The directories Q, C/NOWHERE and C/VORTA35/MISSING are left out on purpose: the failure
        // cases name them and rely on their absence.
        for (const char* d : {"A/TOOLS", "A/MAIZE", "C/VORTA35/BIN", "C/VORTA35/ANA", "C/DATA/MAIZE",
                              "C/DATA/SEASON", "start"}) {
            fs::create_directories(root_ / d);
        }
        ::setenv("VORTA_DRIVE_A", (root_ / "A").c_str(), 1);
        ::setenv("VORTA_DRIVE_C", (root_ / "C").c_str(), 1);
        ::setenv("VORTA_DRIVE_Q", (root_ / "Q").c_str(), 1);
        ::setenv("LAUNCH_LOG", (root_ / "calls.log").c_str(), 1);
        // The file has no ".EXE" although its record says EDITOR.EXE. With runmodel below, it
        // makes the launcher find a program both by its upper-case and by its lower-case name
        // without the extension.
        standin("A/EDITOR");
        standin("C/VORTA35/BIN/runmodel");
        standin("C/VORTA35/BIN/tool.bat");
        standin("C/VORTA35/BIN/SETUP.BAT");
        standin("C/VORTA35/ANA/auto");
        standin("C/VORTA35/ANA/analyze");
        // Found under its full name but not a program, which sets the "not executable" error apart
        // from "not found".
        writeText(root_ / "C/VORTA35/BIN/TEXT.EXE", "not a program\n");
        // No record names this directory, so a case that still finds "start" current afterwards
        // shows that the launcher did not change it.
        fs::current_path(root_ / "start");

        backend_ = keys_.backend;
        screen_ = keys_.screen.get();
        w_ = std::make_unique<shell::Windows>(*screen_);
        w_->W_INIT();
        launcher_ = std::make_unique<ProgramLauncher>(*w_, profile_);
    }
    void TearDown() override {
        for (const char* v : {"VORTA_DRIVE_A", "VORTA_DRIVE_C", "VORTA_DRIVE_Q", "LAUNCH_LOG"}) ::unsetenv(v);
        ScratchDirTest::TearDown();
    }

    // The directory of rel must exist already. A file of that name is replaced, and the copy is
    // made executable for the owner whatever the mode of the source.
    void standin(const std::string& rel) {
        fs::copy_file(LAUNCH_STANDIN, root_ / rel, fs::copy_options::overwrite_existing);
        fs::permissions(root_ / rel, fs::perms::owner_all);
    }
    // The index is used unchecked, so key must be one that the profile table has. Leaving out
    // program clears that field, as suits a data record.
    void record(const std::string& key, const std::string& drive, const std::string& path,
                const std::string& program = "") {
        auto& r = profile_.table[static_cast<size_t>(shell::profile_index(key))];
        r.drive = drive;
        r.path = path;
        r.program = program;
    }
    // The calls of the stand-ins, their paths below the scratch directory.
    std::vector<std::string> calls() const {
        std::vector<std::string> out;
        // When no program was started there is no log file, and the tests expect an empty list in
        // that case.
        for (std::string line : lines(readText(root_ / "calls.log"))) {
            // The root stands in argument 0 and again in the current directory, hence the loop:
            // "<root>/A/EDITOR|<root>/C/DATA/MAIZE" becomes "A/EDITOR|C/DATA/MAIZE".
            for (size_t at; (at = line.find(root_.string() + "/")) != std::string::npos;) {
                line.erase(at, root_.string().size() + 1);
            }
            out.push_back(line);
        }
        return out;
    }
    // Every screen the shell waited on, as text.
    std::string waitedOn() const {
        std::string all;
        for (const Frame& f : backend_->frames) all += rowsOf(f);
        return all;
    }
    std::string here() const { return fs::current_path().lexically_relative(root_).string(); }

    fs::path root_;
    vortatest::KeyScreen keys_;
    vortatest::KeyListBackend* backend_ = nullptr;
    screen::Screen* screen_ = nullptr;
    std::unique_ptr<shell::Windows> w_;
    shell::Profile profile_;
    // Members are destroyed in reverse order, so the launcher goes before the profile and the
    // windows it was built on, and the windows before the screen that keys_ holds. Keep this order
    // when adding members.
    std::unique_ptr<ProgramLauncher> launcher_;
};

TEST(LaunchText, SimulateArgumentKeepsItsWordsInPlace) {
    struct Case {
        const char *input, *runtime, *type, *argument;
    };
    // A blank input or runtime field becomes "0" so that the words after it do not move up: "",
    // "MZSRV980.EXE", "I" gives "0 MZSRV980.EXE I". Blanks around a name are dropped, and a field
    // of blanks counts as empty. A blank file type, being last, gets no "0"; just the separator
    // before it stays, as the trailing space of the fourth case shows.
    const Case cases[] = {
        {"MODINPUT.EXE", "MZSRV980.EXE", "I", "MODINPUT.EXE MZSRV980.EXE I"},
        {"", "MZSRV980.EXE", "I", "0 MZSRV980.EXE I"},
        {"MODINPUT.EXE", "  ", "I", "MODINPUT.EXE 0 I"},
        {" MODINPUT.EXE ", "MZSRV980.EXE", " ", "MODINPUT.EXE MZSRV980.EXE "},
    };
    for (const auto& c : cases) {
        shell::profile_rec r;
        r.input_mod = c.input;
        r.runtime_mod = c.runtime;
        r.file_type = c.type;
        EXPECT_EQ(shell::simulate_argument(r), c.argument);
    }
}

TEST(LaunchText, FullPathHasOneBackslash) {
    // The path of a root directory ends in a backslash already, so the name follows directly. One
    // is added just where the path lacks it, as in the second case.
    EXPECT_EQ(shell::full_path("C:\\", "RUNMODEL.EXE"), "C:\\RUNMODEL.EXE");
    EXPECT_EQ(shell::full_path("C:\\VORTA35", "RUNMODEL.EXE"), "C:\\VORTA35\\RUNMODEL.EXE");
    EXPECT_EQ(shell::full_path("C:\\VORTA35\\", "RUNMODEL.EXE"), "C:\\VORTA35\\RUNMODEL.EXE");
}

TEST_F(LaunchTest, StartsItemsAsTheirRecordsSay) {
    struct Case {
        const char* what;
        const char *pDrive, *pPath, *program, *dDrive, *dPath;
        const char* argument;
        bool confirmData;
        std::vector<int> keys;            // answers to the boxes
        std::vector<std::string> texts;   // shown on the screens waited on
        std::vector<std::string> called;  // the stand-ins' records
        const char* dirAfter;             // the current directory afterwards
    };
    const int Enter = 13, Esc = 27;
    // The cases fix the order of the steps. The confirmation comes before the change of directory,
    // so Esc leaves "start" current; the change comes before the start, so a program that cannot
    // be started leaves the data directory current. A program on A: or B: is confirmed even with
    // confirmData off; with it on, data on A: brings up the question too, and the box then shows
    // both locations.
    const Case cases[] = {
        {"a program on C: starts without a question, words split as DOS does",
         "C:", "\\VORTA35\\BIN", "RUNMODEL.EXE", "C:", "\\DATA\\MAIZE", " MODINPUT.EXE  MZSRV980.EXE I", false, {},
         {}, {"C/VORTA35/BIN/runmodel|C/DATA/MAIZE|MODINPUT.EXE|MZSRV980.EXE|I"}, "C/DATA/MAIZE"},
        {"an empty argument text gives no argument",
         "c:", "\\vorta35\\bin", "runmodel.exe", "c:", "\\data\\maize", "", false, {},
         {}, {"C/VORTA35/BIN/runmodel|C/DATA/MAIZE"}, "C/DATA/MAIZE"},
        {"a program in the root of A: is confirmed, its path has one backslash",
         "A:", "\\", "EDITOR.EXE", "C:", "\\DATA\\MAIZE", "", false, {Enter},
         {"Confirm location of Program", "Execute Program: A:\\EDITOR.EXE", " Please insure the program is located"},
         {"A/EDITOR|C/DATA/MAIZE"}, "C/DATA/MAIZE"},
        {"ESC in the confirmation starts nothing and changes no directory",
         "A:", "\\", "EDITOR.EXE", "C:", "\\DATA\\MAIZE", "", false, {Esc},
         {"Confirm location of Program"}, {}, "start"},
        {"a program on B: is confirmed too", "b:", "\\", "EDITOR.EXE", "C:", "\\DATA\\MAIZE", "", false, {Esc},
         {"Execute Program: b:\\EDITOR.EXE"}, {}, "start"},
        {"Simulate with data on A: shows both locations",
         "C:", "\\VORTA35\\BIN", "RUNMODEL.EXE", "A:", "\\MAIZE", "X", true, {Enter},
         {"Confirm location of Program and Data", "Execute Program: C:\\VORTA35\\BIN\\RUNMODEL.EXE",
          "Default Data Path: A:\\MAIZE", " Please insure the program and data is located"},
         {"C/VORTA35/BIN/runmodel|A/MAIZE|X"}, "A/MAIZE"},
        {"Simulate with both on C: asks nothing",
         "C:", "\\VORTA35\\BIN", "RUNMODEL.EXE", "C:", "\\DATA\\MAIZE", "", true, {},
         {}, {"C/VORTA35/BIN/runmodel|C/DATA/MAIZE"}, "C/DATA/MAIZE"},
        {"a drive whose directory is missing starts nothing",
         "C:", "\\VORTA35\\BIN", "RUNMODEL.EXE", "Q:", "\\DATA", "", false, {Enter},
         {"Error - Unable to Change Drive\\Path", "\"Q\" is an invalid drive.",
          " I am not able to change to the above directory. You may"},
         {}, "start"},
        {"a missing data path starts nothing",
         "C:", "\\VORTA35\\BIN", "RUNMODEL.EXE", "C:", "\\NOWHERE", "", false, {Enter},
         {"Error - Unable to Change Drive\\Path", "\"C:\\NOWHERE\" contains an invalid path."}, {}, "start"},
        {"a lower-case batch program gets its argument text",
         "C:", "\\VORTA35\\BIN", "tool.bat", "C:", "\\DATA\\MAIZE", "MZ 1", false, {},
         {}, {"C/VORTA35/BIN/tool.bat|C/DATA/MAIZE|MZ|1"}, "C/DATA/MAIZE"},
        {"a batch program named with .BAT is found without it",
         "C:", "\\VORTA35\\BIN", "SETUP.BAT", "C:", "\\DATA\\MAIZE", "", false, {},
         {}, {"C/VORTA35/BIN/SETUP.BAT|C/DATA/MAIZE"}, "C/DATA/MAIZE"},
        {"a missing program",
         "C:", "\\vorta35\\bin", "gone.exe", "C:", "\\DATA\\MAIZE", "", false, {Enter},
         {"Unable to Execute Program", "Program: C:\\VORTA35\\BIN\\GONE.EXE", "Error : Path or file name not found."},
         {}, "C/DATA/MAIZE"},
        {"a file that is not executable",
         "C:", "\\VORTA35\\BIN", "TEXT.EXE", "C:", "\\DATA\\MAIZE", "", false, {Enter},
         {"Unable to Execute Program", "Error : File format is found to be not executable."}, {}, "C/DATA/MAIZE"},
        {"a record with no program (the built-in contents)",
         "C:", "\\VORTA35\\BIN", "", "C:", "\\DATA\\MAIZE", "", false, {Enter},
         {"Unable to Execute Program", "Error : Path or file name not found."}, {}, "C/DATA/MAIZE"},
        {"a missing batch program, its name in lower case", "C:", "\\VORTA35\\BIN", "gone.bat", "C:", "\\DATA\\MAIZE", "", false, {Enter},
         {"Unable to Execute Batch File", "Error : Path or file name not found."}, {}, "C/DATA/MAIZE"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        fs::current_path(root_ / "start");
        fs::remove(root_ / "calls.log");
        backend_->frames.clear();
        // The answers must be queued before start_item, which returns after the boxes have been
        // answered.
        for (const int k : c.keys) backend_->keys.push_back(typedKey(static_cast<uint8_t>(k)));
        record("MMZ", c.pDrive, c.pPath, c.program);
        record("MZD", c.dDrive, c.dPath);
        const std::vector<screen::Cell> before = screen_->save().cells;
        launcher_->start_item(MenuItem{"MMZ", "MZD", c.argument, c.confirmData, false});

        EXPECT_TRUE(backend_->keys.empty()) << "boxes fewer than answers";
        const std::string shown = waitedOn();
        for (const std::string& text : c.texts) {
            EXPECT_NE(shown.find(text), std::string::npos) << text;
        }
        // Checked both ways: a case without texts must not have waited on any screen, so an
        // unexpected box fails it even when the right program ran.
        EXPECT_EQ(backend_->frames.empty(), c.texts.empty()) << "a box only where one is expected";
        EXPECT_EQ(calls(), c.called);
        EXPECT_EQ(here(), c.dirAfter);
        EXPECT_EQ(screen_->save().cells, before) << "the screen is put back";
        // The counts are not reset between the cases, so what is compared is their balance: each
        // time the terminal was given up, it was taken back.
        EXPECT_EQ(backend_->suspended, backend_->resumed);
    }
}

TEST_F(LaunchTest, AnalysisRunsThroughRunItInTheDataDirectory) {
    record("ASA", "C:", "\\VORTA35\\ANA", "ANALYZE.EXE");
    record("ASD", "C:", "\\DATA\\SEASON");
    launcher_->start_item(MenuItem{"ASA", "ASD", "", false, true});
    // One call for each line of run_it.bat after "echo off", which starts nothing: auto with /x,
    // the program, auto with /u. All three run in the data directory, although the batch file is
    // written beside the programs.
    EXPECT_EQ(calls(), (std::vector<std::string>{"C/VORTA35/ANA/auto|C/DATA/SEASON|/x",
                                                 "C/VORTA35/ANA/analyze|C/DATA/SEASON",
                                                 "C/VORTA35/ANA/auto|C/DATA/SEASON|/u"}));
    EXPECT_TRUE(backend_->frames.empty());
    // The batch file is gone once the item is done, so the next test calls write_run_it directly
    // to see its text.
    EXPECT_FALSE(fs::exists(root_ / "C/VORTA35/ANA/run_it.bat"));
    EXPECT_EQ(here(), "C/DATA/SEASON");
}

TEST_F(LaunchTest, RunItWritesTheFourLines) {
    EXPECT_TRUE(launcher_->write_run_it("C:\\VORTA35\\ANA", "ANALYZE.EXE"));
    // The paths are written in their DOS form, not as host paths, and the lines end in a plain
    // newline. Both auto lines name the program's directory, so they do not depend on which
    // directory is current.
    EXPECT_EQ(readText(root_ / "C/VORTA35/ANA/run_it.bat"),
              "echo off\nC:\\VORTA35\\ANA\\auto /x\nC:\\VORTA35\\ANA\\ANALYZE.EXE\nC:\\VORTA35\\ANA\\auto /u\n");
}

TEST_F(LaunchTest, AnalysisWithoutAutoStillRunsTheProgram) {
    // With auto gone, the first and last commands of the batch file fail while the one between
    // them can still start.
    fs::remove(root_ / "C/VORTA35/ANA/auto");
    record("AQA", "C:", "\\VORTA35\\ANA", "ANALYZE.EXE");
    record("AQD", "C:", "\\DATA\\SEASON");
    // One Enter for each of the two error boxes, one for auto /x and one for auto /u. A failed
    // line does not end the batch, so the program's call is still logged between them.
    for (int i = 0; i < 2; ++i) backend_->keys.push_back(typedKey(13));
    launcher_->start_item(MenuItem{"AQA", "AQD", "", false, true});
    EXPECT_EQ(calls(), std::vector<std::string>{"C/VORTA35/ANA/analyze|C/DATA/SEASON"});
    ASSERT_EQ(backend_->frames.size(), 2u) << "one box for each line that cannot start";
    for (const Frame& f : backend_->frames) {
        const std::string text = rowsOf(f);
        EXPECT_NE(text.find("Unable to Execute Batch File"), std::string::npos);
        EXPECT_NE(text.find("Error : Path or file name not found."), std::string::npos);
    }
    EXPECT_TRUE(backend_->keys.empty());
    // The batch file is removed after failed lines as well.
    EXPECT_FALSE(fs::exists(root_ / "C/VORTA35/ANA/run_it.bat"));
}

TEST_F(LaunchTest, AnalysisThatCannotWriteRunItStartsNothing) {
    // This directory does not exist, so run_it.bat cannot be created in it. The data record is
    // good, which leaves the batch file as the sole cause of the error.
    record("ASA", "C:", "\\VORTA35\\MISSING", "ANALYZE.EXE");
    record("ASD", "C:", "\\DATA\\SEASON");
    backend_->keys.push_back(typedKey(13));
    launcher_->start_item(MenuItem{"ASA", "ASD", "", false, true});
    EXPECT_TRUE(calls().empty());
    // A single box: after the failed write no line of the batch is tried, or further boxes would
    // follow.
    ASSERT_EQ(backend_->frames.size(), 1u);
    EXPECT_NE(rowsOf(backend_->frames[0]).find("Unable to create AUTO.EXE batch file."), std::string::npos);
    EXPECT_NE(rowsOf(backend_->frames[0]).find("ERROR"), std::string::npos);
}

// Adds a known text on the screen and a saved SHELL to the fixture. The drive variables can simply
// be unset afterwards, but SHELL usually belongs to the environment the tests were started from
// and has to be put back for the tests that follow.
class UserShell : public LaunchTest {
  protected:
    void SetUp() override {
        LaunchTest::SetUp();
        const char* shell = std::getenv("SHELL");
        if (shell) saved_ = shell;
        // Gives the screen something to lose: on a blank screen neither the clearing nor the
        // putting back could be seen.
        w_->W_PRTXY(0, 5, "the menu as it was");
    }
    void TearDown() override {
        if (saved_) {
            ::setenv("SHELL", saved_->c_str(), 1);
        } else {
            ::unsetenv("SHELL");
        }
        LaunchTest::TearDown();
    }
    // Empty when SHELL was not set at all, which is not the same as set to an empty text.
    std::optional<std::string> saved_;
};

TEST_F(UserShell, StartsTheShellWithNoArgumentsAndPutsTheScreenBack) {
    standin("start/usershell");
    ::setenv("SHELL", (root_ / "start/usershell").c_str(), 1);
    const std::vector<screen::Cell> before = screen_->save().cells;
    launcher_->run_shell_command();
    // Nothing follows the directory, so the shell got no arguments; "start" shows that it ran
    // where the launcher was, without a change to a profile directory.
    EXPECT_EQ(calls(), std::vector<std::string>{"start/usershell|start"});
    EXPECT_EQ(here(), "start");
    // Exactly one hand-over of the terminal for one program, and one return from it.
    EXPECT_EQ(backend_->suspended, 1);
    EXPECT_EQ(backend_->resumed, 1);
    EXPECT_TRUE(backend_->frames.empty());
    EXPECT_EQ(screen_->save().cells, before);
}

TEST_F(UserShell, ShellThatCannotStartIsReported) {
    ::setenv("SHELL", (root_ / "start/none").c_str(), 1);
    // Answers the error box, the one screen this test waits on.
    backend_->keys.push_back(typedKey(13));
    const std::vector<screen::Cell> before = screen_->save().cells;
    launcher_->run_shell_command();
    ASSERT_EQ(backend_->frames.size(), 1u);
    EXPECT_NE(rowsOf(backend_->frames[0]).find("Unable to execute COMMAND.COM."), std::string::npos);
    EXPECT_EQ(rowsOf(backend_->frames[0]).find("the menu as it was"), std::string::npos) << "the screen is cleared";
    // The screen was cleared for the box, as the check above shows, so equal cells here mean that
    // it was saved before the clearing and restored after the answer.
    EXPECT_EQ(screen_->save().cells, before);
}

}  // namespace
