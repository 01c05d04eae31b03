// The editors: editing keys, undo, the clipboard, search and replace, files
// with either line end, the questions on closing, and the editor window.
#include <sys/resource.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "tv_testing.hpp"

namespace {

using namespace tv;
using tvtest::TvTest;
namespace fs = std::filesystem;

// The tests drive live editors inside a started program: key() and command() hand events straight
// to an editor, and the checks read back its text, cursor, files and questions. Questions go
// through the static hook TEditor::editorDialog, which SetUp points at answer(); that records the
// dialog code in asked, fills the caller's record from the fixture's fields and returns the next
// reply. A test therefore sets answers and the record fields before the command that asks. The
// hook and the clipboard are statics shared by all editors, so TearDown resets them.
class EditorTest : public TvTest {
  protected:
    void SetUp() override {
        TvTest::SetUp();
        // The process id keeps test processes running side by side out of each other's files;
        // remove_all clears what an earlier process with the same id may have left.
        dir_ = fs::temp_directory_path() / ("vorta_editor_" + std::to_string(::getpid()));
        fs::remove_all(dir_);
        fs::create_directories(dir_);
        start();
        // The clipboard is itself an editor, in a hidden window. start() has to come first, since
        // the window goes into TProgram::deskTop.
        auto* clip = new TEditWindow(TRect(0, 0, 40, 10), "", wnNoNumber);
        clip->hide();
        TProgram::deskTop->insert(clip);
        TEditor::clipboard = clip->editor;
        // Text cut or copied into the clipboard is not recorded for undo there.
        clip->editor->canUndo = false;
        // The lambda holds this fixture's address, so it must not stay installed after the test.
        TEditor::editorDialog = [this](int dialog, void* info) { return answer(dialog, info); };
    }
    void TearDown() override {
        // The hook and the clipboard pointer are reset while the fixture still exists; left alone,
        // the next test would start with pointers into this one.
        TEditor::editorDialog = defEditorDialog;
        TEditor::clipboard = nullptr;
        TvTest::TearDown();
        fs::remove_all(dir_);
    }
    // The hook: notes each question and gives the next prepared answer.
    uint16_t answer(int dialog, void* info) {
        // Recorded before a reply is looked up, so a question with no prepared answer still shows
        // in asked.
        asked.push_back(dialog);
        // What info points to depends on the dialog code, so each cast is made under its own code;
        // for other codes info is not touched.
        if (dialog == edReplace) *static_cast<TReplaceDialogRec*>(info) = replaceWith;
        if (dialog == edFind) *static_cast<TFindDialogRec*>(info) = findWith;
        if (dialog == edSaveAs) *static_cast<std::string*>(info) = saveAsName;
        // With no reply left the answer is cmOK, so a test lists replies just as far as they
        // matter. Unused replies stay queued for the next question unless the test assigns answers
        // anew.
        if (answers.empty()) return cmOK;
        const uint16_t a = answers.front();
        answers.erase(answers.begin());
        return a;
    }
    // An empty name opens an untitled editor. The window is put on the desktop, and the returned
    // pointer stays usable until the window is destroyed there or by the test.
    TEditWindow* open(const std::string& name) {
        auto* w = new TEditWindow(TRect(0, 0, 60, 15), name, 1);
        TProgram::deskTop->insert(w);
        return w;
    }
    // Goes past the program's event queue and the focus, so the editor gets the key even when its
    // window is not in front. A shift of 0x02 stands for Shift in these tests.
    static void key(TEditor* e, uint16_t code, uint8_t shift = 0) {
        TEvent ev;
        ev.what = evKeyDown;
        ev.keyDown.keyCode = code;
        ev.keyDown.shiftState = shift;
        e->handleEvent(ev);
    }
    static void type(TEditor* e, const std::string& s) {
        // The cast keeps a byte of 0x80 or more from being sign-extended into a key code such as
        // 0xFFE9 where char is signed.
        for (char c : s) key(e, static_cast<uint8_t>(c));
    }
    static void command(TEditor* e, uint16_t cmd) {
        TEvent ev;
        ev.what = evCommand;
        ev.message.command = cmd;
        e->handleEvent(ev);
    }

    fs::path dir_;
    std::vector<int> asked;
    std::vector<uint16_t> answers;
    // These three are what the "user" enters: answer() copies them out whenever the matching
    // dialog is asked, even if the reply is then cmCancel.
    TReplaceDialogRec replaceWith;
    TFindDialogRec findWith;
    std::string saveAsName;
};

TEST_F(EditorTest, ACrLfFileEditedByReplaceCutPasteAndUndoIsSavedWithCrLfAndExactlyThoseEdits) {
    const fs::path file = dir_ / "PLOT.TXT";
    vortatest::writeText(file, "maize beta 12\r\nbeta plot\r\nlast line\r\n");
    auto* w = open(file.string());
    TFileEditor* e = w->editor;
    // In memory a line ends in a bare LF; the CR LF pairs come back when the file is saved.
    EXPECT_EQ(e->text(), "maize beta 12\nbeta plot\nlast line\n");
    EXPECT_FALSE(e->modified);

    // Replace with prompt, all: keep the first, replace the second.
    replaceWith = {"BETA", "wheat", efPromptOnReplace | efReplaceAll | efWholeWordsOnly};
    answers = {cmOK, cmNo, cmYes};
    command(e, cmReplace);
    EXPECT_EQ(asked, (std::vector<int>{edReplace, edReplacePrompt, edReplacePrompt}));
    EXPECT_EQ(e->text(), "maize beta 12\nwheat plot\nlast line\n");

    // Cut the first line (Shift-Down from its start), paste it at the end.
    key(e, kbCtrlHome);
    key(e, kbDown, 0x02);
    command(e, cmCut);
    // The cut text lies selected in the clipboard's editor, and that selection is what a paste
    // takes.
    EXPECT_EQ(TEditor::clipboard->selectedText(), "maize beta 12\n");
    key(e, kbCtrlEnd);
    command(e, cmPaste);
    EXPECT_EQ(e->text(), "wheat plot\nlast line\nmaize beta 12\n");
    // A typed word is one edit for undo.
    type(e, "xyz");
    // One undo takes back all of "xyz" and stops before the paste; with an edit per key, "xy"
    // would still be there.
    command(e, cmUndo);
    EXPECT_EQ(e->text(), "wheat plot\nlast line\nmaize beta 12\n");
    // Undoing the word does not make the text clean: the replace, the cut and the paste are still
    // unsaved.
    EXPECT_TRUE(e->modified);
    command(e, cmSave);
    EXPECT_EQ(vortatest::readText(file), "wheat plot\r\nlast line\r\nmaize beta 12\r\n");
    EXPECT_FALSE(e->modified);
}

// A file keeps the line ends it had (its first line end tells); a new
// file gets LF.
TEST_F(EditorTest, SavingKeepsTheLineEndsOfTheFile) {
    // In the mixed case the first end is CR LF, so all three lines are written with CR LF,
    // including the two that had LF. A CR without LF is an ordinary character: in "a\rb\n" the
    // first line end is the LF, and the CR is written back as it was.
    const struct {
        const char* name;
        const char* before;  // nullptr: no file
        const char* after;   // "x" typed at the start, then saved
    } cases[] = {
        {"lf", "a\nb\n", "xa\nb\n"},
        {"crlf without a last line end", "a\r\nb", "xa\r\nb"},
        {"mixed: the first line end counts", "a\r\nb\nc\n", "xa\r\nb\r\nc\r\n"},
        {"a lone cr stays", "a\rb\n", "xa\rb\n"},
        {"one line, no line end", "a", "xa"},
        {"new file", nullptr, "x"},
    };
    for (const auto& c : cases) {
        const fs::path file = dir_ / "WTH.LST";
        // All cases share one file name, so the file of the case before has to go; the last case
        // needs it absent.
        fs::remove(file);
        if (c.before) vortatest::writeText(file, c.before);
        auto* w = open(file.string());
        type(w->editor, "x");
        command(w->editor, cmSave);
        EXPECT_EQ(vortatest::readText(file), c.after) << c.name;
        // The window goes before the next case, which opens the same name in a new editor.
        TObject::destroy(w);
    }
}

// A save that cannot write keeps the file as it was, says why, and leaves
// the text modified; a later save to a good place succeeds.
TEST_F(EditorTest, AFailedSaveLosesNothing) {
    // A regular file used as a directory in a path makes opening fail whatever the user's rights,
    // so the test also holds when run as root.
    const fs::path plain = dir_ / "PLAIN.TXT";
    vortatest::writeText(plain, "kept\n");
    // A name under a regular file: the editor starts empty, the save fails.
    auto* w = open((plain / "NEW.TXT").string());
    type(w->editor, "typed");
    asked.clear();
    command(w->editor, cmSave);
    // The hook's default cmOK merely dismisses the message; it does not start another attempt.
    EXPECT_EQ(asked, std::vector<int>{edCreateError});
    EXPECT_TRUE(w->editor->modified);
    EXPECT_EQ(vortatest::readText(plain), "kept\n");
    // Save as elsewhere then writes it.
    saveAsName = (dir_ / "GOOD.TXT").string();
    // The new name comes from saveAsName through the edSaveAs question.
    command(w->editor, cmSaveAs);
    EXPECT_FALSE(w->editor->modified);
    EXPECT_EQ(vortatest::readText(dir_ / "GOOD.TXT"), "typed");
    // A file that became a directory meanwhile cannot take the text: a
    // write error, the directory is untouched and no temporary file is left.
    vortatest::writeText(dir_ / "SUBDIR", "file\n");
    // The editor must be opened while SUBDIR is still a file, otherwise loading would fail and the
    // save would not be reached.
    auto* d = open((dir_ / "SUBDIR").string());
    fs::remove(dir_ / "SUBDIR");
    // INSIDE makes the directory non-empty, so the check below would notice if the save had
    // cleared it away.
    fs::create_directories(dir_ / "SUBDIR" / "INSIDE");
    type(d->editor, "t");
    asked.clear();
    command(d->editor, cmSave);
    EXPECT_EQ(asked, std::vector<int>{edWriteError});
    EXPECT_TRUE(fs::is_directory(dir_ / "SUBDIR" / "INSIDE"));
    // The name is the target's with .$$$ added; a failed save must not leave it behind.
    EXPECT_FALSE(fs::exists(dir_ / "SUBDIR.$$$"));
    // A directory is no file to edit.
    asked.clear();
    // Here loading itself fails: the editor reports edReadError and valid(cmValid) returns false.
    EXPECT_FALSE(open((dir_ / "SUBDIR").string())->editor->valid(cmValid));
    EXPECT_EQ(asked, std::vector<int>{edReadError});
}

// A file larger than the memory the process may take: the out-of-memory
// message, and an editor that is not valid (its window is not opened).
TEST_F(EditorTest, AFileTooLargeForMemoryGivesTheMessage) {
    // The inner braces close the stream, so its byte is on disk before the file is resized.
    const fs::path big = dir_ / "BIG.OUT";
    { std::ofstream(big) << "x"; }
    fs::resize_file(big, 1ull << 30);  // sparse: no disk taken
    long pages = 0;
    // The first number in statm is the process's total address space in pages, the same quantity
    // RLIMIT_AS limits.
    std::ifstream("/proc/self/statm") >> pages;
    rlimit old{};
    ASSERT_EQ(::getrlimit(RLIMIT_AS, &old), 0);
    // Starting from a copy leaves the hard limit alone; a process may raise its soft limit again
    // up to that.
    rlimit tight = old;
    // Present use plus 256 MiB: small allocations still succeed, but the 1 GiB text cannot. With
    // 50,000 pages of 4,096 bytes the limit is about 195 + 256 = 451 MiB.
    tight.rlim_cur = static_cast<rlim_t>(pages) * static_cast<rlim_t>(::sysconf(_SC_PAGESIZE)) + (256u << 20);
    ASSERT_EQ(::setrlimit(RLIMIT_AS, &tight), 0);
    asked.clear();
    // Built without open(), so the window is never put on the desktop and the test destroys it
    // itself.
    auto* w = new TEditWindow(TRect(0, 0, 60, 15), big.string(), 1);
    // Asked while the limit holds but checked after it is lifted, so the checks and their messages
    // have memory to work with.
    const bool valid = w->editor->valid(cmValid);
    ::setrlimit(RLIMIT_AS, &old);
    EXPECT_FALSE(valid);
    EXPECT_EQ(asked, std::vector<int>{edOutOfMemory});
    EXPECT_TRUE(w->editor->text().empty());
    TObject::destroy(w);
}

TEST_F(EditorTest, EditingKeysOnASmallText) {
    // Some cases fix finer points. The cursor counts screen columns, so after a tab at the start
    // it is at 8, not 1. Moving down from column 6 over "xy" gives column 2, and the next line
    // keeps 2 rather than going back to 6. Overwriting past the end of the line appends, which
    // turns "ab" into "xyz".
    struct Case {
        const char* name;
        std::string start;
        std::vector<std::pair<uint16_t, uint8_t>> keys;  // after Ctrl-Home
        std::string text;
        TPoint cursor;
    } cases[] = {
        {"type in front", "ab", {{'x', 0}}, "xab", {1, 0}},
        {"overwrite", "ab", {{kbIns, 0}, {'x', 0}, {'y', 0}, {'z', 0}}, "xyz", {3, 0}},
        {"del and back", "abc", {{kbRight, 0}, {kbDel, 0}, {kbBack, 0}}, "c", {0, 0}},
        {"enter splits", "abcd", {{kbRight, 0}, {kbRight, 0}, {kbEnter, 0}}, "ab\ncd", {0, 1}},
        {"ctrl-y deletes a line", "one\ntwo\n", {{kbCtrlY, 0}}, "two\n", {0, 0}},
        {"tab to column 8", "ab", {{kbTab, 0}}, "\tab", {8, 0}},
        {"down keeps the column", "abcdef\nxy\nlonger", {{kbEnd, 0}, {kbDown, 0}, {kbDown, 0}}, "abcdef\nxy\nlonger", {2, 2}},
        {"word right", "maize yield", {{kbCtrlRight, 0}, {'-', 0}}, "maize -yield", {7, 0}},
        {"selection replaced by typing", "abc", {{kbEnd, 0x02}, {'z', 0}}, "z", {1, 0}},
        {"shift-del cuts, shift-ins pastes", "abc", {{kbRight, 0x02}, {kbDel, 0x02}, {kbEnd, 0}, {kbIns, 0x02}}, "bca", {3, 0}},
    };
    auto* w = open("");
    for (const auto& c : cases) {
        TEditor* e = w->editor;
        e->setText(c.start);
        // One editor serves all cases and Ins switches its mode, so the overwrite case would
        // otherwise change how the later ones type.
        e->overwrite = false;
        for (auto [k, s] : c.keys) key(e, k, s);
        EXPECT_EQ(e->text(), c.text) << c.name;
        EXPECT_EQ(e->cursorPos(), c.cursor) << c.name;
    }
}

TEST_F(EditorTest, FindWithCaseAndWholeWordsAndSearchAgain) {
    struct Case {
        std::string find;
        uint16_t options;
        // Offsets in "soil water SOIL and subsoil": the words at 0 and 11, and the end of
        // "subsoil" at 23. Case sensitivity drops 11, whole words drop 23.
        std::vector<size_t> starts;  // where the finds and searches again select
        bool failsAtEnd;
    } cases[] = {
        {"soil", 0, {0, 11, 23}, true},
        {"soil", efCaseSensitive, {0, 23}, true},
        {"soil", efWholeWordsOnly, {0, 11}, true},
        {"clay", 0, {}, true},
    };
    auto* w = open("");
    for (const auto& c : cases) {
        TEditor* e = w->editor;
        e->setText("soil water SOIL and subsoil");
        asked.clear();
        findWith = {c.find, c.options};
        answers = {cmOK};
        command(e, cmFind);
        std::vector<size_t> got;
        // cmFind makes the first hit itself, so the loop below searches again one time fewer than
        // there are starts. For "clay" nothing is selected and the loop does not run.
        if (e->hasSelection()) got.push_back(e->selStart);
        for (size_t i = 1; i < c.starts.size(); ++i) {
            command(e, cmSearchAgain);
            got.push_back(e->selStart);
        }
        EXPECT_EQ(got, c.starts) << c.find << " " << c.options;
        // One search past the last hit has to fail. With no hits cmFind has already failed, so no
        // further search is needed.
        if (!c.starts.empty()) command(e, cmSearchAgain);
        EXPECT_EQ(asked.back(), edSearchFailed) << c.find;
    }
}

TEST_F(EditorTest, ClosingAModifiedWindowAsksThroughTheHook) {
    const fs::path file = dir_ / "NOTES.TXT";
    vortatest::writeText(file, "old\n");
    struct Case {
        std::string name;  // "" untitled
        uint16_t reply;
        bool valid;
        std::vector<int> asked;
        std::string written;  // the file afterwards
    } cases[] = {
        {file.string(), cmCancel, false, {edSaveModify}, "old\n"},
        {file.string(), cmNo, true, {edSaveModify}, "old\n"},
        {file.string(), cmYes, true, {edSaveModify}, "new old\n"},
        {"", cmCancel, false, {edSaveUntitled}, ""},
        {"", cmYes, true, {edSaveUntitled, edSaveAs}, "new "},
    };
    for (const auto& c : cases) {
        // The cmYes case writes "new old" to this file, so it is put back before each case.
        vortatest::writeText(file, "old\n");
        fs::remove(dir_ / "UNTITLED.TXT");
        auto* w = open(c.name);
        type(w->editor, "new ");
        asked.clear();
        saveAsName = (dir_ / "UNTITLED.TXT").string();
        // cmOK is for the Save as question that follows cmYes on an untitled window. Where that is
        // not asked it stays unused, and the next case's assignment drops it.
        answers = {c.reply, cmOK};
        EXPECT_EQ(w->valid(cmClose), c.valid) << c.name << " " << c.reply;
        EXPECT_EQ(asked, c.asked) << c.name << " " << c.reply;
        const fs::path target = c.name.empty() ? dir_ / "UNTITLED.TXT" : file;
        // A missing file counts as empty text, which is what the cancelled untitled case expects:
        // nothing was written.
        EXPECT_EQ(fs::exists(target) ? vortatest::readText(target) : "", c.written) << c.name << " " << c.reply;
        if (c.name.empty() && c.valid) {
            // After Save as the editor has taken the new name.
            EXPECT_EQ(w->editor->fileName, saveAsName);
        }
        TObject::destroy(w);
    }
    // An unmodified window closes without a question.
    asked.clear();
    EXPECT_TRUE(open(file.string())->valid(cmClose));
    EXPECT_TRUE(asked.empty());
}

TEST_F(EditorTest, TheEditorWindowWithScrollBarsAndTheLineColumnIndicator) {
    const fs::path file = dir_ / "SOIL.TXT";
    std::string text;
    for (int i = 1; i <= 30; ++i) text += "layer " + std::to_string(i) + "\tdepth " + std::to_string(i * 5) + "\n";
    vortatest::writeText(file, text);
    const fs::path home = fs::current_path();
    // Opened by its bare name, the file keeps the process id in dir_ out of the window, so the
    // golden screen does not change from run to run.
    fs::current_path(dir_);
    auto* w = open("SOIL.TXT");
    fs::current_path(home);
    for (int i = 0; i < 14; ++i) key(w->editor, kbDown);
    key(w->editor, kbEnd);
    type(w->editor, "!");
    const auto shot = now();
    // Fourteen times Down reaches row 14, and the "!" moves the cursor from column 24 to 25. The
    // indicator counts from 1, hence 15:26 on the window's bottom frame.
    EXPECT_EQ(w->editor->cursorPos(), (TPoint{25, 14}));
    EXPECT_NE(row(shot, 15).find(" 15:26 "), std::string::npos) << row(shot, 15);
    expectGolden("editor_window.txt", tvtest::render(shot));
}

TEST_F(EditorTest, TheFrameworksFindAndReplaceDialogsAndMessages) {
    // The framework's own dialogs replace the fixture's hook, so asked and answers play no part
    // here. The dialogs take their input while command() is running, so their keys must be queued
    // before it is called.
    TEditor::editorDialog = stdEditorDialog;
    auto* w = open("");
    TEditor* e = w->editor;
    e->setText("soil and subsoil");
    // Find: the text typed in its first field, Whole words checked.
    keys({"text:SOIL", "Tab", "Down", "Space", "Enter"});
    command(e, cmFind);
    EXPECT_EQ(TEditor::findRec.find, "SOIL");
    EXPECT_EQ(TEditor::findRec.options, efWholeWordsOnly);
    EXPECT_EQ(e->selStart, 0u);
    // Searching again finds no other whole word: the message is shown.
    keys({"Enter"});
    command(e, cmSearchAgain);
    EXPECT_NE(tvtest::render(backend_->shots.back(), false).find("Search string not found."), std::string::npos);
    // Replace, Prompt on replace checked: the question is answered Yes.
    e->setCurPtr(0, false);
    // Ctrl-Y empties the first field before typing, so text it opens with cannot be joined to
    // "soil". The first Enter accepts the dialog, the second answers the prompt with Yes. Replace
    // all is not checked, so "subsoil" keeps its ending.
    keys({"Ctrl-Y", "text:soil", "Tab", "text:loam", "Tab", "Down", "Down", "Space", "Enter", "Enter"});
    command(e, cmReplace);
    const std::string prompt = tvtest::render(backend_->shots.back(), false);
    EXPECT_NE(prompt.find("Replace this occurence?"), std::string::npos) << prompt;
    EXPECT_EQ(e->text(), "loam and subsoil");
}

// An application with the standard File, Edit and Window menus.
class StdMenuApp : public TApplication {
  public:
    // TProgInit is a virtual base, so this most derived class has to initialise it; what
    // TApplication would pass for it is ignored.
    StdMenuApp() : TProgInit(&TApplication::initStatusLine, &StdMenuApp::initMenuBar, &TApplication::initDeskTop) {}
    static TMenuBar* initMenuBar(TRect r) {
        // The rectangle passed in is cut down to its top row for the menu bar.
        r.b.y = r.a.y + 1;
        return new TMenuBar(r, *new TSubMenu("~F~ile", kbAltF) + stdFileMenuItems() +
                                   *new TSubMenu("~E~dit", kbAltE) + stdEditMenuItems() +
                                   *new TSubMenu("~W~indow", kbAltW) + stdWindowMenuItems());
    }
};

class DesktopCommandsTest : public TvTest {};

TEST_F(DesktopCommandsTest, TileAndCascadeOfThreeWindowsFromTheWindowMenu) {
    struct Case {
        std::vector<std::string> keys;
        // In desktop coordinates, 80 by 23. Tiling gives the front window the left half and splits
        // the right half at row 11, into 12 and 11 rows. Cascading moves each later window one
        // column and one row further in, with the bottom right corner shared.
        std::vector<TRect> frames;  // of the windows in insertion order (the last is in front)
    } cases[] = {
        {{"Alt-W", "t"}, {TRect(40, 11, 80, 23), TRect(40, 0, 80, 11), TRect(0, 0, 40, 23)}},
        {{"Alt-W", "a"}, {TRect(0, 0, 80, 23), TRect(1, 1, 80, 23), TRect(2, 2, 80, 23)}},
    };
    for (const auto& c : cases) {
        start<StdMenuApp>();
        std::vector<TWindow*> w;
        for (int i = 0; i < 3; ++i) {
            w.push_back(new TWindow(TRect(5 + i, 3 + i, 40 + i, 12 + i), "Plot " + std::to_string(i + 1), static_cast<short>(i + 1)));
            // Tile and Cascade arrange just the windows that carry this option.
            w.back()->options |= ofTileable;
            TProgram::deskTop->insert(w.back());
        }
        keys(c.keys);
        // Queued before run(), which takes the keys in order and returns on Alt-X.
        keys({"Alt-X"});
        TProgram::application->run();
        for (size_t i = 0; i < 3; ++i) EXPECT_EQ(w[i]->getBounds(), c.frames[i]) << c.keys[1] << " window " << i + 1;
    }
}

TEST_F(DesktopCommandsTest, TheShellItemRunsTheUsersShellWithTheScreenHandedOverAndRedrawnAfter) {
    const fs::path dir = fs::temp_directory_path() / ("vorta_shell_" + std::to_string(::getpid()));
    fs::create_directories(dir);
    const fs::path shell = dir / "standin.sh", marker = dir / "ran";
    vortatest::writeText(shell, "#!/bin/sh\necho \"$#\" > '" + marker.string() + "'\n");
    fs::permissions(shell, fs::perms::owner_all);
    const char* old = std::getenv("SHELL");
    // A copy, because setenv may invalidate the pointer getenv gave.
    const std::string saved = old ? old : "";
    ::setenv("SHELL", shell.c_str(), 1);
    start<StdMenuApp>();
    keys({"Alt-F", "d", "Alt-X"});
    TProgram::application->run();
    // Restored before the checks, since a failed ASSERT returns at once. A variable that was not
    // set is removed again rather than left empty.
    if (old) ::setenv("SHELL", saved.c_str(), 1); else ::unsetenv("SHELL");
    EXPECT_EQ(backend_->suspends, 1);
    EXPECT_EQ(backend_->resumes, 1);
    ASSERT_TRUE(fs::exists(marker));
    EXPECT_EQ(vortatest::readText(marker), "0\n");  // no arguments
    // The screen after the shell is the desktop again, menus closed.
    EXPECT_EQ(row(backend_->shots.back(), 0, 0, 20), "  File  Edit  Window");
    fs::remove_all(dir);
}

}  // namespace
