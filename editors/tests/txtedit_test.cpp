// TXTEDIT as a whole program under key scripts, in a copy of the installed
// tree (the programs beside the sample data in VORTA35, drive C above it):
// how it starts, editing and saving, the questions at its end, the menus'
// commands, and its start from the code menu and the menu shell.
#include <string>
#include <vector>

#include "tv/app.hpp"
#include "vorta/tooltree.hpp"

namespace {

namespace fs = std::filesystem;
using vortatest::keys;
using vortatest::operator+;
using vortatest::readText;
using vortatest::writeText;

class TxtEditTest : public vortatest::ScriptedProgramTest {
  protected:
    void SetUp() override {
        ScriptedProgramTest::SetUp();
        suite_ = dir_ / "VORTA35";
        fs::copy(vortatest::sourceRoot() / "data" / "VORTA35", suite_, fs::copy_options::recursive);
        install({"txtedit"});
        ::unsetenv("VORTA_DRIVE_C");
        work_ = suite_ / "SOYBEAN";
        fs::current_path(work_);
    }
    void TearDown() override {
        fs::current_path(dir_);
        ::unsetenv("VORTA_DRIVE_C");
        ::unsetenv("VORTA3");
        ScriptedProgramTest::TearDown();
    }
    void install(const std::vector<std::string>& programs) {
        for (const auto& p : programs) fs::copy_file(vortatest::binDir() / p, suite_ / p);
    }
    Result txtedit(const std::vector<std::string>& args, const std::vector<std::string>& script) {
        return run(suite_ / "txtedit", args, keys(script));
    }
    // Every row of a frame as one text.
    static std::string all(const Frame& f) {
        std::string s;
        for (const auto& r : f.rows) s += r + "\n";
        return s;
    }
    // The first frame that shows `text`; nullptr when none does.
    const Frame* shown(const std::vector<Frame>& fs, const std::string& text) const {
        for (const Frame& f : fs) {
            if (all(f).find(text) != std::string::npos) return &f;
        }
        return nullptr;
    }
    // The title in the top line of the front window (row 2 of the screen).
    static std::string title(const Frame& f) {
        const std::string& r = f.rows.at(1);
        const size_t a = r.find(' '), b = r.rfind(' ');
        return a == std::string::npos || a == b ? "" : r.substr(a + 1, b - a - 1);
    }
    // A window title as the frame shows a long one: its beginning.
    static std::string cut(const fs::path& p) { return p.string().substr(0, 64); }
    // The text of row `r` (0-based) inside the front window's frame.
    static std::string inside(const Frame& f, int r) {
        std::string s = cells(f, r, 1, 78);
        return s.substr(0, s.find_last_not_of(' ') + 1);
    }
    fs::path suite_, work_;
};

// ---- starting

TEST_F(TxtEditTest, WithoutAFileOrWithADirectoryItStartsOnTheOpenFileDialog) {
    fs::create_directories(dir_ / "DATA");
    writeText(dir_ / "DATA" / "PLOT1.TXT", "plot one\n");
    writeText(work_ / "NOTES.TXT", "notes\n");
    ::setenv("VORTA_DRIVE_C", dir_.c_str(), 1);
    const struct {
        std::vector<std::string> args;
        fs::path dir;        // listed
        std::string listed;  // a file of the list
        std::string other;   // a file of the other directory
    } cases[] = {{{}, work_, "NOTES.TXT", "PLOT1.TXT"}, {{"C:\\DATA\\"}, dir_ / "DATA", "PLOT1.TXT", "NOTES.TXT"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.args.empty() ? "no argument" : c.args[0]);
        // The dialog, then Esc: an empty desktop.
        Result r = txtedit(c.args, {"Esc", "Alt-X"});
        EXPECT_EQ(r.code, 0) << r.err;
        auto f = frames();
        ASSERT_EQ(f.size(), 3u);
        EXPECT_NE(all(f[0]).find("Open file"), std::string::npos);
        EXPECT_EQ(cells(f[0], 5, 19, 3), "*.*");
        EXPECT_NE(all(f[0]).find(c.listed), std::string::npos);
        EXPECT_EQ(all(f[0]).find(c.other), std::string::npos);
        EXPECT_EQ(all(f[1]).find("Open file"), std::string::npos);
        EXPECT_EQ(all(f[1]).find("\xE2\x95\x94"), std::string::npos);  // no window on the desktop

        // A file chosen opens in a window of its host path.
        r = txtedit(c.args, {"text:" + c.listed, "Enter", "Alt-X"});
        EXPECT_EQ(r.code, 0) << r.err;
        f = frames();
        ASSERT_GE(f.size(), 2u);
        EXPECT_EQ(title(f[f.size() - 2]), cut(c.dir / c.listed));
    }
}

TEST_F(TxtEditTest, TheLastNameCountsAndTheSwitchesChooseThePalette) {
    writeText(work_ / "REPORT.ERR", "no errors\n");
    writeText(work_ / "OTHER.ERR", "other\n");
    withAttributes();
    const struct {
        std::vector<std::string> args;
        int palette;
    } cases[] = {
        {{"/h", "/c", "REPORT.ERR"}, tv::apColor},
        {{"OTHER.ERR", "REPORT.ERR"}, tv::apColor},
        {{"/B", "REPORT.ERR"}, tv::apBlackWhite},
        {{"REPORT.ERR", "/m"}, tv::apMonochrome},
    };
    for (const auto& c : cases) {
        std::string shownArgs;
        for (const auto& a : c.args) shownArgs += a + " ";
        SCOPED_TRACE(shownArgs);
        const Result r = txtedit(c.args, {"Alt-X"});
        EXPECT_EQ(r.code, 0) << r.err;
        const auto f = frames();
        ASSERT_EQ(f.size(), 2u);
        EXPECT_EQ(title(f[0]), "REPORT.ERR");
        EXPECT_EQ(inside(f[0], 2), "no errors");
        EXPECT_EQ(shown(f, "other"), nullptr);
        // The active frame of the blue window, the desktop and the status line.
        const tv::TPalette& p = tv::standardAppPalette(c.palette);
        const auto hex = [](uint8_t a) {
            char s[3];
            std::snprintf(s, sizeof s, "%02X", a);
            return std::string(s);
        };
        EXPECT_EQ(f[0].attrs[1].substr(0, 2), hex(static_cast<uint8_t>(p[8]))) << "window frame";
        EXPECT_EQ(f[0].attrs[24].substr(0, 2), hex(static_cast<uint8_t>(p[1]))) << "status line";
    }
}

// A name longer than the top line leaves the window's number and icons.
TEST_F(TxtEditTest, ALongNameLeavesTheNumberAndTheIcons) {
    const fs::path deep = work_ / std::string(70, 'D') / "NOTE.TXT";
    fs::create_directories(deep.parent_path());
    writeText(deep, "note\n");
    const Result r = txtedit({deep.string()}, {"Alt-X"});
    EXPECT_EQ(r.code, 0) << r.err;
    const auto f = frames();
    ASSERT_EQ(f.size(), 2u);
    EXPECT_EQ(cells(f[0], 1, 0, 8), "\xE2\x95\x94\xE2\x95\x90[\xE2\x96\xA0]\xE2\x95\x90\xE2\x95\x90 ");
    EXPECT_EQ(cells(f[0], 1, 8, 64), deep.string().substr(0, 64));
    EXPECT_EQ(cells(f[0], 1, 72, 8), " 1\xE2\x95\x90[\xE2\x86\x95]\xE2\x95\x90\xE2\x95\x97");
}

// ---- editing and saving

TEST_F(TxtEditTest, TypedTextSavedWithF2IsExactlyTheChange) {
    writeText(work_ / "PLOT.TXT", "plot 1\nline two\n");
    const Result r = txtedit({"PLOT.TXT"}, {"Down", "End", "text: and three", "F2", "Alt-X"});
    EXPECT_EQ(r.code, 0) << r.err;
    EXPECT_EQ(readText(work_ / "PLOT.TXT"), "plot 1\nline two and three\n");
    EXPECT_EQ(shown(frames(), "Save?"), nullptr);
}

TEST_F(TxtEditTest, AModifiedWindowAsksAtTheEnd) {
    const std::string before = "plot 1\n";
    const struct {
        std::vector<std::string> answers;
        std::string after;
    } cases[] = {
        {{"N"}, before},
        {{"Y"}, "x" + before},
        {{"Esc", "Alt-X", "N"}, before},  // Cancel stays in the editor
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.answers[0]);
        writeText(work_ / "PLOT.TXT", before);
        const Result r = txtedit({"PLOT.TXT"}, std::vector<std::string>{"text:x", "Alt-X"} + c.answers);
        EXPECT_EQ(r.code, 0) << r.err;
        EXPECT_EQ(readText(work_ / "PLOT.TXT"), c.after);
        const auto f = frames();
        ASSERT_NE(shown(f, "PLOT.TXT has been modified. Save?"), nullptr);
        EXPECT_EQ(f.size(), c.answers.size() + 3);
    }
}

TEST_F(TxtEditTest, FindOfAnAbsentTextSaysSo) {
    writeText(work_ / "PLOT.TXT", "plot 1\n");
    const Result r = txtedit({"PLOT.TXT"}, {"Alt-S", "F", "text:maize", "Enter", "Enter", "Alt-X"});
    EXPECT_EQ(r.code, 0) << r.err;
    const auto f = frames();
    ASSERT_EQ(f.size(), 11u);  // a frame for each key and the end
    EXPECT_NE(all(f[2]).find("Text to find"), std::string::npos);
    EXPECT_NE(all(f[8]).find("Search string not found."), std::string::npos);
    EXPECT_EQ(all(f[9]).find("Search string not found."), std::string::npos);
}

// The sample's weather list has CR LF line ends, and keeps them.
TEST_F(TxtEditTest, ACrLfFileKeepsItsLineEnds) {
    const fs::path list = suite_ / "WEATHER" / "WTH.LST";
    const std::string before = readText(list);
    ASSERT_NE(before.find("\r\n"), std::string::npos);
    fs::current_path(suite_ / "WEATHER");
    const Result r = txtedit({"WTH.LST"}, {"Ctrl-End", "text:!", "Enter", "F2", "Alt-X"});
    EXPECT_EQ(r.code, 0) << r.err;
    const std::string after = readText(list);
    EXPECT_EQ(after, before + "!\r\n");
}

// A DOS name, in any case, opens the file the drive mapping finds and saves
// it under its own name; the window shows the name as given.
TEST_F(TxtEditTest, ADosNameIsFoundAndSavedUnderItsOwnName) {
    const fs::path codes = suite_ / "SOIL.CDE";
    const std::string before = readText(codes);
    const Result r = txtedit({"c:\\vorta35\\soil.cde"}, {"text:!", "F2", "Alt-X"});
    EXPECT_EQ(r.code, 0) << r.err;
    EXPECT_EQ(readText(codes), "!" + before);
    EXPECT_FALSE(fs::exists(suite_ / "soil.cde"));
    EXPECT_FALSE(fs::exists(suite_ / "SOIL.CDE.$$$"));
    const auto f = frames();
    ASSERT_EQ(f.size(), 4u);
    EXPECT_EQ(title(f[0]), "c:\\vorta35\\soil.cde");
    // A name that does not exist: an empty window of that name, and the
    // file written on save.
    const Result n = txtedit({"C:\\VORTA35\\SOYBEAN\\NEW.TXT"}, {"text:new", "F2", "Alt-X"});
    EXPECT_EQ(n.code, 0) << n.err;
    EXPECT_EQ(readText(work_ / "NEW.TXT"), "new");
}

TEST_F(TxtEditTest, SaveAllWritesEveryFileWindowButNotTheClipboard) {
    writeText(work_ / "A.TXT", "alpha\n");
    writeText(work_ / "B.TXT", "beta\n");
    // Text in the clipboard (Edit > Copy of a marked word), both files
    // changed, File > Save all; the end asks nothing.
    const Result r = txtedit({"A.TXT"}, {"Shift-End", "Alt-E", "C", "End", "text:1", "F3", "text:B.TXT", "Enter",
                                         "text:2", "Alt-F", "L", "Alt-X"});
    EXPECT_EQ(r.code, 0) << r.err;
    EXPECT_EQ(readText(work_ / "A.TXT"), "alpha1\n");
    EXPECT_EQ(readText(work_ / "B.TXT"), "2beta\n");
    const auto f = frames();
    EXPECT_EQ(shown(f, "Save file as"), nullptr);
    EXPECT_EQ(shown(f, "Save?"), nullptr);
}

// ---- the framework's windows and keys through the editor

TEST_F(TxtEditTest, ANewWindowTakesTheTypedText) {
    writeText(work_ / "A.TXT", "alpha\n");
    writeText(work_ / "B.TXT", "beta\n");
    const Result r = txtedit({"A.TXT"}, {"F3", "text:B.TXT", "Enter", "Alt-F", "N", "text:hello", "Alt-X", "N"});
    EXPECT_EQ(r.code, 0) << r.err;
    const auto f = frames();
    ASSERT_GE(f.size(), 3u);
    const Frame& question = f[f.size() - 2];  // when N is taken
    EXPECT_EQ(title(question), "Untitled");
    EXPECT_EQ(inside(question, 2), "hello");
    EXPECT_NE(all(question).find("Save untitled file?"), std::string::npos);
    EXPECT_EQ(readText(work_ / "A.TXT"), "alpha\n");
    EXPECT_EQ(readText(work_ / "B.TXT"), "beta\n");
}

TEST_F(TxtEditTest, CopyPasteAndClearOfAMarkedBlockByKeys) {
    writeText(work_ / "PLOT.TXT", "plot 1\n");
    // Ctrl-Ins copies the marked line, Shift-Ins puts it after itself;
    // Ctrl-Del clears the marked "plot ".
    const Result r = txtedit({"PLOT.TXT"}, {"Shift-End", "Ctrl-Ins", "End", "Shift-Ins", "Home", "Shift-Right",
                                            "Shift-Right", "Shift-Right", "Shift-Right", "Shift-Right", "Ctrl-Del",
                                            "F2", "Alt-X"});
    EXPECT_EQ(r.code, 0) << r.err;
    EXPECT_EQ(readText(work_ / "PLOT.TXT"), "1plot 1\n");
}

TEST_F(TxtEditTest, TwoModifiedWindowsAskTwiceAtTheEnd) {
    writeText(work_ / "A.TXT", "alpha\n");
    writeText(work_ / "B.TXT", "beta\n");
    const Result r = txtedit({"A.TXT"}, {"text:1", "F3", "text:B.TXT", "Enter", "text:2", "Alt-X", "N", "N"});
    EXPECT_EQ(r.code, 0) << r.err;
    const auto f = frames();
    ASSERT_GE(f.size(), 3u);
    EXPECT_NE(all(f[f.size() - 3]).find("A.TXT has been modified. Save?"), std::string::npos);
    // The second window's name is the path the dialog gave: the message wraps.
    EXPECT_NE(all(f[f.size() - 2]).find("/SOYBEAN/B.TXT has"), std::string::npos);
    EXPECT_NE(all(f[f.size() - 2]).find("been modified. Save?"), std::string::npos);
    EXPECT_EQ(readText(work_ / "A.TXT"), "alpha\n");
    EXPECT_EQ(readText(work_ / "B.TXT"), "beta\n");
}

// ---- the menus

TEST_F(TxtEditTest, MenusStatusLineAndTheirCommands) {
    writeText(work_ / "PLOT.TXT", "plot 1\n");
    const Result r = txtedit({"PLOT.TXT"}, {"Alt-E", "S", "Alt-W", "L", "Esc", "Alt-W", "O", "Alt-F", "Right", "Right",
                                            "Right", "Esc", "Alt-X"});
    EXPECT_EQ(r.code, 0) << r.err;
    const auto f = frames();
    ASSERT_EQ(f.size(), 14u);
    EXPECT_EQ(f[0].rows[0].substr(0, 30), "  File  Edit  Search  Windows ");
    const std::string status = f[0].rows[24];
    EXPECT_EQ(status.substr(0, status.find_last_not_of(' ') + 1),
              " F2 Save  F3 Open  Alt-F3 Close  F5 Zoom  F6 Next  F10 Menu");
    EXPECT_NE(all(f[1]).find("Show clipboard"), std::string::npos);
    EXPECT_EQ(title(f[2]), "Clipboard");
    EXPECT_NE(all(f[3]).find("Calculator"), std::string::npos);
    EXPECT_NE(all(f[4]).find("Calculator"), std::string::npos);
    // Close all: the calculator, the clipboard (hidden) and the file.
    EXPECT_EQ(all(f[7]).find("\xE2\x95\x94"), std::string::npos);
    EXPECT_EQ(all(f[7]).find("\xE2\x94\x8C"), std::string::npos);
    // The menu boxes under the bar.
    for (const char* item : {"New", "Open...", "Save all", "Change dir...", "DOS shell", "Exit"}) {
        EXPECT_NE(all(f[8]).find(item), std::string::npos) << item;
    }
    for (const char* item : {"Undo", "Cut", "Copy", "Paste", "Clear", "Show clipboard"}) {
        EXPECT_NE(all(f[9]).find(item), std::string::npos) << item;
    }
    for (const char* item : {"Find...", "Replace...", "Search again"}) {
        EXPECT_NE(all(f[10]).find(item), std::string::npos) << item;
    }
    for (const char* item : {"Tile", "Cascade", "Close all", "Next", "Previous", "Close", "Calculator"}) {
        EXPECT_NE(all(f[11]).find(item), std::string::npos) << item;
    }
}

// The status line carries no Alt-X: the Exit item's key ends the program
// from an open menu as it does with the menus closed.
TEST_F(TxtEditTest, AltXEndsItFromAnOpenMenu) {
    writeText(work_ / "PLOT.TXT", "plot 1\n");
    for (const char* menu : {"Alt-F", "Alt-W", "F10"}) {
        SCOPED_TRACE(menu);
        const Result r = txtedit({"PLOT.TXT"}, {menu, "Alt-X"});
        EXPECT_EQ(r.code, 0) << r.err;
        EXPECT_EQ(frames().size(), 3u);
    }
}

TEST_F(TxtEditTest, TheOpenCommandKeepsTheMaskItStartedWith) {
    const Result r = txtedit({"*.SBX"}, {"Esc", "F3", "Esc", "Alt-X"});
    EXPECT_EQ(r.code, 0) << r.err;
    const auto f = frames();
    ASSERT_EQ(f.size(), 5u);
    for (const size_t i : {0u, 2u}) {
        EXPECT_EQ(cells(f[i], 5, 19, 5), "*.SBX") << i;
        EXPECT_NE(all(f[i]).find("VRKL9101.SBX"), std::string::npos) << i;
        EXPECT_EQ(all(f[i]).find("EXP.LST"), std::string::npos) << i;
    }
    EXPECT_EQ(all(f[1]).find("Open file"), std::string::npos);
}

TEST_F(TxtEditTest, ChangeDirIsWhereOpenLooks) {
    const Result r = txtedit({}, {"Esc", "Alt-F", "C", "text:C:\\VORTA35\\WEATHER", "Enter", "Esc", "F3", "Esc", "Alt-X"});
    EXPECT_EQ(r.code, 0) << r.err;
    const auto f = frames();
    ASSERT_GE(f.size(), 3u);
    EXPECT_NE(all(f[3]).find("Change Directory"), std::string::npos);
    const Frame& open = f[f.size() - 3];  // when the last Esc is taken
    EXPECT_NE(all(open).find("Open file"), std::string::npos);
    EXPECT_NE(all(open).find("WTH.LST"), std::string::npos);
}

TEST_F(TxtEditTest, TheDosShellItemRunsTheUsersShell) {
    const fs::path shell = dir_ / "shell.sh";
    writeText(shell, "#!/bin/sh\npwd > \"" + (dir_ / "ran.txt").string() + "\"\n");
    fs::permissions(shell, fs::perms::owner_all);
    ::setenv("SHELL", shell.c_str(), 1);
    const Result r = txtedit({"EXP.LST"}, {"Alt-F", "D", "Alt-X"});
    ::unsetenv("SHELL");
    EXPECT_EQ(r.code, 0) << r.err;
    EXPECT_EQ(readText(dir_ / "ran.txt"), work_.string() + "\n");
    EXPECT_EQ(title(frames().back()), "EXP.LST");  // drawn again after
}

// A file larger than the memory the program may take: the message, and no
// window for it.
TEST_F(TxtEditTest, AFileTooLargeForMemorySaysSo) {
    const auto prlimit = dos::findCommand("prlimit");
    if (!prlimit) GTEST_SKIP() << "no prlimit to bound the program's memory";
    { std::ofstream(work_ / "BIG.OUT") << "x"; }
    fs::resize_file(work_ / "BIG.OUT", 1ull << 30);  // sparse: no disk taken
    writeText(dir_ / "keys.txt", keys({"Enter", "Alt-X"}));
    fs::remove(dir_ / "screen.txt");
    const Result r = runAsIs(*prlimit, {"--as=268435456", (suite_ / "txtedit").string(), "BIG.OUT"});
    EXPECT_EQ(r.code, 0) << r.err;
    const auto f = frames();
    ASSERT_EQ(f.size(), 3u);
    EXPECT_NE(all(f[0]).find("Not enough memory for this"), std::string::npos);
    EXPECT_EQ(all(f[1]).find("\xE2\x95\x94"), std::string::npos);  // no window
}

// ---- started by the other programs

TEST_F(TxtEditTest, TheCodeMenuOpensACatalogueInIt) {
    install({"lexiview"});
    ::setenv("VORTA3", "C:\\VORTA35", 1);
    fs::current_path(suite_ / "BACKGRND");
    const std::string before = readText(suite_ / "SOIL.CDE");
    const Result r = run(suite_ / "lexiview", {}, keys({"S", "Alt-X", "Esc"}));
    EXPECT_EQ(r.code, 0) << r.err;
    std::vector<Frame> editor, menu;
    for (const Frame& f : frames()) (f.header.find(" txtedit ") != std::string::npos ? editor : menu).push_back(f);
    ASSERT_EQ(editor.size(), 2u);  // its Alt-X and its end
    EXPECT_EQ(title(editor[0]), cut(suite_ / "SOIL.CDE"));
    EXPECT_NE(editor[1].header.find(" exit "), std::string::npos);
    EXPECT_EQ(inside(editor[0], 2), before.substr(0, before.find('\n')));
    // The code menu again, then its end.
    ASSERT_EQ(menu.size(), 3u);
    EXPECT_NE(all(menu[1]).find("ESC  to QUIT"), std::string::npos);
    EXPECT_EQ(readText(suite_ / "SOIL.CDE"), before);
}

TEST_F(TxtEditTest, TheShellStartsItOnTheOpenFileDialog) {
    install({"vshell"});
    fs::current_path(suite_);
    const struct {
        const char* name;
        std::vector<std::string> keys;  // to the item
        const char* listed;             // a file of the directory it starts in
    } cases[] = {
        {"Tools > Editor", {"Right", "Right", "Right", "E"}, "VORTAPRO.FLE"},
        {"Models > Legumes > Soybean > Outputs", {"Right", "L", "S", "O"}, "VRKL9101.SBX"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const Result r = run(suite_ / "vshell", {}, keys(c.keys + std::vector<std::string>{"Esc", "Alt-X", "Esc", "Esc", "Esc", "Esc", "Esc"}));
        EXPECT_EQ(r.code, 0) << r.err;
        std::vector<Frame> editor;
        for (const Frame& f : frames()) {
            if (f.header.find(" txtedit ") != std::string::npos) editor.push_back(f);
        }
        ASSERT_EQ(editor.size(), 3u);
        EXPECT_NE(all(editor[0]).find("Open file"), std::string::npos);
        EXPECT_NE(all(editor[0]).find(c.listed), std::string::npos);
        EXPECT_NE(editor[2].header.find(" exit "), std::string::npos);
    }
}

}  // namespace
