// Histories, the file dialog and the directory dialog on a scratch tree.
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "tv_testing.hpp"

namespace {

using namespace tv;
namespace fs = std::filesystem;

// The scratch tree: output files in mixed case, other files, two
// directories.
class StdDialogTest : public tvtest::TvTest {
  protected:
    void SetUp() override {
        TvTest::SetUp();
        home_ = fs::current_path();
        // The process id keeps test programs that run at the same time out of each other's trees;
        // remove_all then clears what an earlier process with the same id may have left.
        dir_ = fs::temp_directory_path() / ("vorta_stddlg_" + std::to_string(::getpid()));
        fs::remove_all(dir_);
        fs::create_directories(dir_ / "DATA");
        fs::create_directories(dir_ / "archive");
        for (const char* f : {"SEASON.OUT", "summary.out", "PLANTGRO.Out", "NOTES.TXT", "UFGA7801.SBT", "UF01.SBT",
                              "DATA/RUN1.OUT", "outside.outx"}) {
            vortatest::writeText(dir_ / f, "*RUN 1\n");
        }
        // The temporary directory may be reached through a symbolic link. The tests compare full
        // paths, so dir_ has to be in resolved form, and canonical needs the directory to exist
        // already.
        dir_ = fs::canonical(dir_);
        fs::current_path(dir_);
        // Histories outlive a dialog and an application, so entries from an earlier test would
        // upset the counts.
        clearHistory();
    }
    void TearDown() override {
        // Leaves the tree before it is removed, so that the process is not left in a deleted
        // directory.
        fs::current_path(home_);
        fs::remove_all(dir_);
        TvTest::TearDown();
    }
    static std::vector<std::string> names(const TFileList* l) {
        std::vector<std::string> out;
        // The slash tells directories from files in the expected lists.
        for (const TSearchRec& r : l->list) out.push_back(r.directory ? r.name + "/" : r.name);
        return out;
    }
    fs::path home_, dir_;
};

TEST_F(StdDialogTest, MasksMatchCaseBlind) {
    struct Case {
        const char* name;
        const char* mask;
        bool match;
    } cases[] = {
        {"SEASON.OUT", "*.OUT", true},      {"season.out", "*.OUT", true},   {"SEASON.OUTX", "*.OUT", false},
        {"UFGA7801.SBT", "????????.SBT", true}, {"UF01.SBT", "????????.SBT", false}, {"a.b.c", "*.c", true},
        {"ABC", "*", true},                  {"", "*", true},                 {"ABC", "A?C", true},
        {"ABC", "A*B", false},
    };
    // A question mark stands for exactly one character, so UF01 fails a mask of eight. A star may
    // take nothing or run across a dot, and the mask has to account for the whole name: "A*B"
    // fails on the C that is left.
    for (const Case& c : cases) EXPECT_EQ(matchesMask(c.name, c.mask), c.match) << c.name << " " << c.mask;
}

TEST_F(StdDialogTest, TheListHoldsMatchingFilesThenDirectories) {
    start();
    struct Case {
        std::string wildCard;
        std::vector<std::string> names;
    } cases[] = {
        {"*.OUT", {"PLANTGRO.Out", "SEASON.OUT", "summary.out", "archive/", "DATA/", "../"}},
        {"????????.SBT", {"UFGA7801.SBT", "archive/", "DATA/", "../"}},
        {"*.TXT;*.sbt", {"NOTES.TXT", "UF01.SBT", "UFGA7801.SBT", "archive/", "DATA/", "../"}},
        {"DATA/*.OUT", {"RUN1.OUT", "../"}},
    };
    // Files sort case-blind, with those of several masks merged into one order; directories follow
    // whatever the mask is, the parent last. The constructor fills the list, so the dialog need
    // not run.
    for (const Case& c : cases) {
        std::unique_ptr<TFileDialog> d(new TFileDialog(c.wildCard, "Open", "~N~ame", fdOpenButton, 1));
        EXPECT_EQ(names(d->fileList), c.names) << c.wildCard;
    }
}

TEST_F(StdDialogTest, TheFileDialogReturnsTheChosenFullPath) {
    struct Case {
        std::vector<std::string> keys;
        uint16_t result;
        std::string path;  // under the scratch tree
    } cases[] = {
        {{"text:season", "Enter"}, cmFileOpen, "SEASON.OUT"},          // case-blind, the mask's extension
        {{"Tab", "Down", "Enter"}, cmFileOpen, "SEASON.OUT"},          // from the list
        {{"DoubleClick 22 10"}, cmFileOpen, "summary.out"},              // third entry, first column
        {{"text:DATA", "Enter", "Tab", "Enter"}, cmFileOpen, "DATA/RUN1.OUT"},  // a directory entered
        {{"text:DATA", "Enter", "text:..", "Enter", "Tab", "Enter"}, cmFileOpen, "PLANTGRO.Out"},
        {{"text:*.SBT", "Enter", "Tab", "Enter"}, cmFileOpen, "UF01.SBT"},     // a new mask
        {{"text:NEW", "Enter"}, cmFileOpen, "NEW.OUT"},                 // a file still to be made
        {{"Esc"}, cmCancel, ""},
    };
    // The list opens on PLANTGRO.Out, SEASON.OUT, summary.out, so one Down reaches the second.
    // Entering a directory or a mask keeps the dialog open, and the keys that follow work on the
    // new list. A name found on disk comes back in the disk's spelling; NEW matches nothing and
    // only gains the extension.
    for (const Case& c : cases) {
        start();
        std::unique_ptr<TFileDialog> d(new TFileDialog("*.OUT", "Open a File", "~N~ame", fdOpenButton, 1));
        keys(c.keys);
        EXPECT_EQ(TProgram::deskTop->execView(d.get()), c.result) << c.keys.front();
        if (c.result != cmCancel) {
            std::string path;
            d->getFileName(path);
            EXPECT_EQ(path, (dir_ / c.path).string()) << c.keys.front();
        }
        // Too few keys make the back end throw; this catches the opposite, a dialog that closed
        // before its last key.
        EXPECT_TRUE(backend_->empty());
    }
}

TEST_F(StdDialogTest, TheHistoryOfAnInputLineOpensWithDown) {
    start();
    // Each call makes a new dialog with history id 7, so only the history carries text from one
    // call to the next.
    const auto run = [&](const std::vector<std::string>& k) {
        std::unique_ptr<TFileDialog> d(new TFileDialog("*.OUT", "Open a File", "~N~ame", fdOpenButton, 7));
        keys(k);
        TProgram::deskTop->execView(d.get());
        std::string path;
        d->getFileName(path);
        return fs::path(path).filename().string();
    };
    EXPECT_EQ(run({"text:season", "Enter"}), "SEASON.OUT");
    EXPECT_EQ(run({"text:summary", "Enter"}), "summary.out");
    EXPECT_EQ(historyCount(7), 2);
    // Index 0 is the latest entry, and it holds the text as typed, not the completed file name.
    EXPECT_EQ(historyStr(7, 0), "summary");
    // The latest first; Down in the list and Enter take the older one.
    const size_t before = backend_->shots.size();
    // The first Down opens the list and the second moves to the older entry; the first Enter takes
    // it into the line and the second accepts the dialog. The shot at before + 1 is taken with the
    // second Down, when the list is already open.
    EXPECT_EQ(run({"Down", "Down", "Enter", "Enter"}), "SEASON.OUT");
    const std::string listed = tvtest::render(backend_->shots[before + 1], false);
    EXPECT_LT(listed.find("summary"), listed.find("season"));
    EXPECT_EQ(run({"Down", "Esc", "Esc"}), "*.OUT");  // Esc leaves the line as it was
    EXPECT_EQ(historyCount(1), 0);                       // one list per id
}

TEST_F(StdDialogTest, GoldenFileDialog) {
    start();
    std::unique_ptr<TFileDialog> d(new TFileDialog("*.OUT", "Open a File", "~N~ame", fdOpenButton | fdHelpButton, 1));
    // The scratch tree's name changes from run to run: the pane shows it.
    d->infoPane->hide();
    keys({"Tab", "Esc"});
    const size_t before = backend_->shots.size();
    TProgram::deskTop->execView(d.get());
    // The first shot is the dialog as opened, the second, taken with Esc, has the focus moved on
    // by Tab.
    expectGolden("file_dialog.txt", tvtest::render(backend_->shots[before]) + tvtest::render(backend_->shots[before + 1]));
}

TEST_F(StdDialogTest, ChdirChangesTheCurrentDirectory) {
    ::setenv("VORTA_DRIVE_C", dir_.c_str(), 1);
    struct Case {
        std::vector<std::string> keys;
        uint16_t result;
        std::string dir;  // under the scratch tree
    } cases[] = {
        {{"text:DATA", "Alt-C", "Esc"}, cmCancel, "DATA"},
        {{"text:DATA", "Alt-C", "Alt-R", "Esc"}, cmCancel, ""},
        {{"text:archive", "Alt-K"}, cmOK, "archive"},
        {{"text:C:\\data", "Alt-K"}, cmOK, "DATA"},                   // a DOS name, case-blind
        {{"text:NOPE", "Alt-K", "Enter", "Esc"}, cmCancel, ""},        // "Invalid directory"
        {{"Tab", "Ctrl-PgDn", "Enter", "Esc"}, cmCancel, "DATA"},      // from the tree
        {{"Tab", "Ctrl-PgDn", "Up", "Up", "Up", "Enter", "Esc"}, cmCancel, ".."},
    };
    // Alt-C changes directory and keeps the dialog open, and Esc does not undo it; Alt-R does.
    // After NOPE, Enter closes the message and Esc the dialog, which is still open. In the tree,
    // Ctrl-PgDn lands on DATA, the last row; three Up pass archive and the scratch directory to
    // reach its parent.
    for (const Case& c : cases) {
        // Each case leaves the process in another directory, and both the dialog and the relative
        // names start from the current one.
        fs::current_path(dir_);
        start();
        std::unique_ptr<TChDirDialog> d(new TChDirDialog(cdNormal, 2));
        keys(c.keys);
        EXPECT_EQ(TProgram::deskTop->execView(d.get()), c.result) << c.keys.front() << c.keys[1];
        // Resolves ".." to the parent, and an empty c.dir to the scratch directory itself.
        EXPECT_EQ(fs::current_path(), fs::weakly_canonical(dir_ / c.dir)) << c.keys.front() << c.keys[1];
        EXPECT_TRUE(backend_->empty());
    }
    ::unsetenv("VORTA_DRIVE_C");
}

}  // namespace
