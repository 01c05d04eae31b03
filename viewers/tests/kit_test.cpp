/*
 * Runs the kit's windows, edit fields, forms, pick lists and prompts on an in-process screen and
 * checks what they draw, return and store. A kit call does not come back until a key ends it, so
 * its keys are queued first; the kept frames then show the screen during the call, and the screen
 * itself shows what is left after it. Frames pile up from call to call, so they are cleared where
 * the first or last one, or the absence of a text, matters. The kit's globals are shared by these
 * cases, and the fixtures set them again before each. Halting ends the whole process, so that is
 * checked by running a separate program.
 */
#include <gtest/gtest.h>

#include "kebplot_kit.hpp"
#include "kit_fixture.hpp"
#include "vorta/keyscreen.hpp"
#include "vorta/scripted.hpp"

namespace fs = std::filesystem;

using namespace kebplot;

namespace {

using kebplottest::KitTest;
using kebplottest::queueKeys;

TEST_F(KitTest, MessageBoxCutsTheTextTo70AndRestoresTheScreen) {
    // Row 12 counted from 0 is the row the box's text will cover, so finding this word again after
    // the call shows that the saved screen was put back.
    ks.screen->putText(0, 12, "beneath", 7);
    std::string text;
    for (int i = 0; i < 9; ++i) text += "message" + std::to_string(i) + "-";  // 9 x 9 = 81
    text += "123456789";                                                    // 90 characters
    keys({"Space"});
    // The blanks around the text must go before the cut to 70: if they counted, the first two of
    // the 70 characters shown would be blanks.
    MessageBox("  " + text + "  ", false);
    const auto& f = frame(0);
    // Width 74 from column 1: the text centred inside from column 3.
    EXPECT_EQ(f.rows[12].substr(2, 70), text.substr(0, 70));
    // Counted from 0, the frame is at 0, a blank at 1, the text at 2 to 71, a blank at 72 and the
    // right edge at 73, which makes the width of 74.
    EXPECT_EQ(f.rows[12].substr(72, 2), std::string(" \xB3"));
    EXPECT_EQ(f.rows[11][0], '\xDA');
    EXPECT_EQ(f.rows[13][0], '\xC0');  // no second line: three rows
    EXPECT_NE(f.rows[24].find("Press any key to continue"), std::string::npos);
    // White on red: the high half of an attribute byte is the background, the low half the text
    // colour.
    EXPECT_EQ(f.attrs[12][5], 0x4F);
    EXPECT_EQ(ks.text(12, 0, 7), "beneath");
    EXPECT_EQ(gLevel, 0);
}

TEST_F(KitTest, WindowTitleIsCutToTheWidthLessThree) {
    // Columns 10 to 29 are 20 cells: two corners, a blank on each side of the title and 16
    // characters. "Short" with its blanks takes 7 of the 18 cells between the corners; of the 11
    // left, 5 go before it and the odd one goes after it. Columns 10 to 13 leave 3 - 3 = 0
    // characters, so just the two blanks remain.
    const struct {
        int x1, x2;
        const char* title;
        const char* top;
    } cases[] = {
        // x2 - x1 = 19: the title keeps 16 characters, the corners stay.
        {10, 29, "A title far too long", "\xC9 A title far too  \xBB"},
        {10, 29, "Short", "\xC9\xCD\xCD\xCD\xCD\xCD Short \xCD\xCD\xCD\xCD\xCD\xCD\xBB"},
        {10, 13, "Wide", "\xC9  \xBB"},
    };
    for (const auto& c : cases) {
        OpenWindow(c.x1, 3, c.x2, 8, colour::White, colour::Blue, 2, false, c.title);
        EXPECT_EQ(ks.text(2, c.x1 - 1, c.x2 - c.x1 + 1), c.top) << c.title;
    }
}

TEST_F(KitTest, ShadowOnlyWhereTheWindowLeavesRoom) {
    // The fill differs from the shadow's 0x07, so a cell the shadow did not reach can be told from
    // one it did.
    ks.screen->clear(0x1E);
    OpenWindow(10, 5, 20, 10, colour::White, colour::Blue, 1, true, "");
    EXPECT_EQ(attr(11, 11), 0x07);  // the row below, from x1 + 1
    EXPECT_EQ(attr(21, 11), 0x07);  // to x2 + 1
    EXPECT_EQ(attr(10, 11), 0x1E);
    EXPECT_EQ(attr(21, 6), 0x07);   // the column right, from y1 + 1
    EXPECT_EQ(attr(21, 5), 0x1E);

    ks.screen->clear(0x1E);
    // This window ends at column 80 and row 24. There is no column to its right, and row 25 stays
    // as it was although it exists: that is the row KeyLine writes to.
    OpenWindow(60, 20, 80, 24, colour::White, colour::Blue, 1, true, "");
    for (int c = 60; c <= 80; ++c) EXPECT_EQ(attr(c, 25), 0x1E) << c;
    EXPECT_EQ(attr(59, 22), 0x1E);

    ks.screen->clear(0x1E);
    // One column and one row further in, both parts of the shadow fit again, the right one in the
    // last column.
    OpenWindow(50, 2, 79, 23, colour::White, colour::Blue, 1, true, "");
    EXPECT_EQ(attr(80, 10), 0x07);
    EXPECT_EQ(attr(80, 24), 0x07);  // y2 < 24: the row below reaches column x2 + 1
}

TEST_F(KitTest, CentredLineCutsATextOver80Characters) {
    const std::string path = "Reading data from file /home/agronomist/experiments/2026/wheat/nitrogen/plots.sbt";
    // The text is 81 characters, one more than a row holds; the check keeps the case meaningful if
    // the path is edited.
    ASSERT_GT(path.size(), 80u);
    CentredLine(3, path);
    EXPECT_EQ(ks.text(2), path.substr(0, 80));
    CentredLine(5, "abcd");
    EXPECT_EQ(ks.text(4, 37, 4), "abcd");  // column 40 - 2
    KeyLine(path);
    EXPECT_EQ(ks.text(24), path.substr(0, 80));
    EXPECT_EQ(attr(1, 25), 0x20);
}

TEST_F(KitTest, ChoiceFieldSpaceCyclesTheOptions) {
    const struct {
        int from;
        int spaces;
        int to;
        const char* shown;
    } cases[] = {{1, 1, 2, "Zero  "}, {2, 1, 3, "Manual"}, {3, 1, 1, "Auto  "}, {1, 3, 1, "Auto  "}};
    // The option number counts from 1 and goes round: three spaces from 1 give 2, 3 and 1 again.
    // The change flag compares the option at the end with the one at entry, so that full round
    // counts as unchanged. The list of names in the text is never altered, only the number.
    for (const auto& c : cases) {
        std::string text = "Auto/Zero/Manual";
        int option = c.from;
        for (int i = 0; i < c.spaces; ++i) keys({"Space"});
        keys({"x", "Enter"});  // typing does nothing in a choice field
        ks.backend->frames.clear();
        const KeyResult r = EditLine(text, 5, 3, 6, {}, &option);
        EXPECT_EQ(option, c.to) << c.from;
        EXPECT_EQ(r.changed, c.to != c.from);
        EXPECT_EQ(r.ch, 13);
        EXPECT_EQ(text, "Auto/Zero/Manual");
        // The last frame was kept as Enter was taken, so it shows the field after every earlier
        // key. Names shorter than the field are padded to its 6 columns, which wipes the rest of a
        // longer name.
        EXPECT_EQ(ks.backend->frames.back().rows[2].substr(4, 6), c.shown) << c.from;
    }
}

TEST_F(KitTest, EditLineKeys) {
    // The cursor starts on the first character and typing inserts. In the second case two Rights
    // and Del leave "what" with the cursor on the "a", and Ins switches to overwriting, so Z gives
    // "whZt". Ctrl-F goes to the next word, Ctrl-A back a word, Ctrl-T deletes the word at the
    // cursor and Ctrl-G one character. Esc drops the edits, while Enter, Tab and Shift-Tab store
    // them.
    const struct {
        const char* start;
        std::vector<const char*> keys;
        const char* stored;
        bool changed;
    } cases[] = {
        {"wheat", {"x", "y", "Backspace", "Del", "Right", "Ctrl-T", "Ctrl-U", "Enter"}, "wheat", false},
        {"wheat", {"Right", "Right", "Del", "Ins", "Z", "Enter"}, "whZt", true},
        {"wheat", {"text:old ", "Tab"}, "old wheat", true},
        {"winter wheat", {"Ctrl-F", "Ctrl-T", "Enter"}, "winter ", true},
        {"winter wheat", {"Ctrl-F", "Ctrl-A", "Ctrl-G", "Enter"}, "inter wheat", true},
        {"wheat", {"text:zz", "Esc"}, "wheat", false},
        {"wheat", {"F1", "Up", "x", "Shift-Tab"}, "xwheat", true},  // leaving keys not allowed: ignored
    };
    for (const auto& c : cases) {
        std::string text = c.start;
        for (const char* k : c.keys) keys({k});
        const KeyResult r = EditLine(text, 1, 1, 20, {});
        EXPECT_EQ(text, c.stored) << c.start << " " << c.keys.size();
        EXPECT_EQ(r.changed, c.changed) << c.stored;
        // The last key has to be the one that ends the edit; a key left over would be taken by the
        // next case.
        EXPECT_TRUE(ks.backend->keys.empty());
    }
    // Ctrl+U puts back the entry text on the screen with the cursor first.
    std::string text = "barley";
    keys({"text:abc", "Ctrl-U", "Esc"});
    ks.backend->frames.clear();
    EditLine(text, 3, 2, 10, {});
    const auto& f = ks.backend->frames.back();
    EXPECT_EQ(f.rows[1].substr(2, 10), "barley    ");
    // Frames count columns from 0, so 2 is the field's first column, 3.
    EXPECT_EQ(f.cursorCol, 2);
}

TEST_F(KitTest, EditLineFieldKindsWidthAndFirstKey) {
    EditOptions number;
    number.kind = CharKind::Number;
    // The first key typed replaces the old value; without this the new digits would go in front of
    // "12.5". The "a" and "e" are dropped because a number field does not take them.
    number.replaceFirst = true;
    std::string n = "12.5";
    keys({"text:-3a.7e", "Enter"});
    EditLine(n, 1, 1, 8, number);
    EXPECT_EQ(n, "-3.7");
    EditOptions letters;
    letters.kind = CharKind::Letters;
    std::string l;
    // A letters field drops the digit but keeps the blank.
    keys({"text:ab 1c", "Enter"});
    EditLine(l, 1, 1, 8, letters);
    EXPECT_EQ(l, "ab c");
    std::string shortField;
    keys({"text:abcdefgh", "Enter"});
    EditLine(shortField, 1, 1, 5, {});
    EXPECT_EQ(shortField, "abcde");
    EditOptions wide;
    // Without this the field's width limits the text, as in the case above; with it the text may
    // grow past the width. Eight characters and the cursor after them need 9 cells, so in a field
    // of 5 the first 4 scroll out and "efgh" and a blank remain.
    wide.longText = true;
    std::string longField;
    keys({"text:abcdefgh", "Enter"});
    ks.backend->frames.clear();
    EditLine(longField, 1, 1, 5, wide);
    EXPECT_EQ(longField, "abcdefgh");
    // The field scrolls: its end is in view.
    EXPECT_EQ(ks.backend->frames.back().rows[0].substr(0, 5), "efgh ");
}

TEST_F(KitTest, FormMovesBetweenFieldsAndHandsBackEndingKeys) {
    Form form;
    form.title = "Axis";
    form.x1 = 10;
    form.y1 = 5;
    form.x2 = 40;
    form.titleStyle = 1;
    form.frame = 1;
    form.y2 = 12;
    form.fields = {{"Minimum", "0", 12, 8, 22, 8, 8, 1, false, false},
                   {"Maximum", "100", 12, 9, 22, 9, 8, 1, false, false},
                   {"Scale", "Auto/Zero/Manual", 12, 10, 22, 10, 8, 1, true, true}};
    int current = 1;
    // Two Tabs go from field 1 to 3 and Space turns Auto into Zero. The next Tab stays on the last
    // field instead of going round, so Shift-Tab reaches field 2. There Ctrl-U leaves the entry
    // text, 5 goes in front of "100", Enter moves on to field 3 and PgDn ends the form there.
    keys({"Tab", "Tab", "Space", "Tab", "Shift-Tab", "Ctrl-U", "text:5", "Enter", "PgDn"});
    ks.backend->frames.clear();
    const KeyResult r = EditForm(form, current);
    EXPECT_EQ(r.ext, screen::scan::PgDn);
    EXPECT_TRUE(r.changed);
    EXPECT_EQ(current, 3);
    EXPECT_EQ(form.fields[0].text, "0");
    EXPECT_EQ(form.fields[1].text, "5100");
    EXPECT_EQ(form.fields[2].option, 2);
    // The first frame is the form before any key took effect, so Scale still reads Auto here
    // although the option ends as 2.
    const auto& f = ks.backend->frames.front();
    // The title on the first inner row, the separator below it joined by tees.
    EXPECT_EQ(f.rows[5].substr(9, 31), "\xB3            Axis             \xB3");
    EXPECT_EQ(f.rows[6].substr(9, 31), "\xC3" + std::string(29, '\xC4') + "\xB4");
    EXPECT_EQ(f.rows[4].substr(9, 31), "\xDA" + std::string(29, '\xC4') + "\xBF");
    EXPECT_EQ(f.rows[9].substr(11, 18), "Scale     Auto    ");
    EXPECT_EQ(gLevel, 0);
}

TEST_F(KitTest, PickListInTwoColumnsMovesWithLeftAndRight) {
    std::vector<std::string> items;
    for (int i = 1; i <= 12; ++i) items.push_back("Plot " + std::string(i < 10 ? "0" : "") + std::to_string(i));
    const struct {
        std::vector<const char*> keys;
        int item;
        // Items run along the rows, so Right adds 1 and Down adds 2. Right does not stop at the
        // end of a row: the second case goes 1, 2, 3, then Down to 5 and Left to 4. Left and Up
        // stay on item 1. Esc still reports the item under the cursor, so a caller has to look at
        // the ending key to tell it from a choice. EXIT comes after the 12 items as cursor 13, but
        // is returned as -1.
        int cursor;
    } cases[] = {
        {{"Right", "Enter"}, 2, 2},
        {{"Right", "Right", "Down", "Left", "Enter"}, 4, 4},
        {{"Down", "Down", "Esc"}, 5, 5},
        {{"Left", "Up", "Enter"}, 1, 1},
        {{"PgDn", "Enter"}, -1, 13},  // the EXIT item
    };
    for (const auto& c : cases) {
        PickDesc d;
        d.title = "Plots";
        d.columns = 2;
        d.count = 12;
        for (const char* k : c.keys) keys({k});
        ks.backend->frames.clear();
        const PickResult r = PickList(d, items);
        EXPECT_EQ(r.item, c.item) << c.keys.size();
        EXPECT_EQ(d.cursor, c.cursor);
    }
    // Right puts the highlight on the second column of the first row.
    PickDesc d;
    d.columns = 2;
    d.count = 12;
    keys({"Right", "Esc"});
    ks.backend->frames.clear();
    PickList(d, items);
    const auto& after = ks.backend->frames.back();
    // Rows are indexed from 0 and y1 counts from 1, so this index is the row just below the top
    // edge, where the first items are.
    const size_t second = after.rows[static_cast<size_t>(d.y1)].find("Plot 02");
    const size_t first = after.rows[static_cast<size_t>(d.y1)].find("Plot 01");
    ASSERT_NE(second, std::string::npos);
    ASSERT_NE(first, std::string::npos);
    EXPECT_LT(first, second);
    // One column into the name, the highlight's colours are compared with those of the
    // neighbouring item, which must keep the plain ones.
    EXPECT_EQ(after.attrs[static_cast<size_t>(d.y1)][second + 1], Attr(d.highText, d.highBackground));
    EXPECT_EQ(after.attrs[static_cast<size_t>(d.y1)][first + 1], Attr(d.text, d.background));
    EXPECT_NE(after.rows[24].find("Esc:exit"), std::string::npos);
}

TEST_F(KitTest, PickListLetterJumpNumberingAndEndingKeys) {
    const std::vector<std::string> items = {"Yield", "Biomass", "LAI", "Leaf N", "Water"};
    const struct {
        std::vector<const char*> keys;
        int item;
        // A key with a character code gives it in ch with ext 0; Del, function and Alt keys give
        // ch 0 and their scan code in ext.
        uint8_t ch, ext;
    } cases[] = {
        {{"l", "l", "Enter"}, 4, 13, 0},       // the next item starting with L
        {{"l", "l", "l", "Enter"}, 3, 13, 0},  // and round again
        {{"w", "Del"}, 5, 0, screen::scan::Del},
        {{"b", "F3"}, 2, 0, screen::scan::F1 + 2},
        {{"Down", "Alt-X"}, 2, 0, 0x2D},
        {{"Right", "Ctrl-B"}, 1, 2, 0},  // one column: Right does nothing
    };
    for (const auto& c : cases) {
        PickDesc d;
        // A negative count gives the number of items and leaves out EXIT; a positive one adds it
        // after the items.
        d.count = -5;  // no EXIT item
        d.numbering = true;
        d.letterJump = true;
        for (const char* k : c.keys) keys({k});
        ks.backend->frames.clear();
        const PickResult r = PickList(d, items);
        EXPECT_EQ(r.item, c.item) << c.keys[0];
        EXPECT_EQ(r.ch, c.ch) << c.keys[0];
        EXPECT_EQ(r.ext, c.ext) << c.keys[0];
        const auto& f = ks.backend->frames.front();
        EXPECT_NE(f.rows[static_cast<size_t>(d.y1)].find("1.  Yield"), std::string::npos);
        // Five items fill the rows from y1 to y1 + 4, so EXIT would be on this one.
        EXPECT_EQ(f.rows[static_cast<size_t>(d.y1 + 5)].find("EXIT"), std::string::npos);
    }
}

TEST_F(KitTest, EmptyPickListAndNarrowField) {
    PickDesc d;
    // With no items the movement keys and a letter have nowhere to go, and Enter gives -1, the
    // same value as EXIT in a filled list.
    keys({"PgDn", "Down", "l", "Enter"});
    EXPECT_EQ(PickList(d, {}).item, -1);
    d = PickDesc{};
    d.count = 0;
    d.letterJump = true;
    keys({"PgDn", "Enter"});
    EXPECT_EQ(PickList(d, {}).item, -1);
    std::string text = "abc";
    keys({"x", "Enter"});
    EditLine(text, 1, 1, 0, {});  // a field of at least one character: the text is cut to it
    EXPECT_EQ(text, "a");
}

TEST_F(KitTest, MonochromeAndMemoryLine) {
    gColour = false;
    KeyLine("Esc:exit");
    EXPECT_EQ(attr(1, 25), 0x70);
    OpenWindow(5, 5, 20, 8, colour::White, colour::Red, 1, false, "");
    // The window asked for white on red, but without colour it is drawn black on white.
    EXPECT_EQ(attr(6, 6), 0x70);
    // A pick list in colours of its own: black on white, the cursor item
    // inverse.
    PickDesc d;
    d.x1 = 30;
    d.y1 = 5;
    d.count = -2;
    keys({"Esc"});
    PickList(d, {"ONE", "TWO"});
    EXPECT_EQ(attr(33, 6), 0x0F);
    EXPECT_EQ(attr(33, 7), 0x70);
    gColour = true;
    ShowMemory();
    const std::string row = ks.text(0);
    const size_t at = row.find("Memory: ");
    ASSERT_NE(at, std::string::npos);
    EXPECT_NE(row.find(" bytes"), std::string::npos);
    // Starting at 58 or before leaves at least 22 columns; the words around the figure take 14, so
    // 8 remain for its digits.
    EXPECT_LE(at, 58u);
    EXPECT_TRUE(MemoryCheck(1000));
}

TEST(MaskTest, SpecificationsAreCheckedAndJoined) {
    const struct {
        const char* typed;
        std::optional<std::string> mask;
    } cases[] = {{"*.sbt,*.sbg", "*.SBT *.SBG"},
                 {"  *.sbt ,  wheat?.* ", "*.SBT WHEAT?.*"},
                 {"ABCDEFGHI.SBT", std::nullopt},  // nine characters before the "."
                 {"ABCDEFGH.SBT", "ABCDEFGH.SBT"},
                 {"*.sbt noext", std::nullopt},
                 {"A.TOOL", std::nullopt}};
    // Commas and blanks both separate specifications, and the result is in capitals with single
    // blanks between. Each one needs a "." with at most 8 characters before it and 3 after it, and
    // a single bad one refuses the whole line.
    for (const auto& c : cases) EXPECT_EQ(CheckMask(c.typed), c.mask) << c.typed;
}

TEST_F(KitTest, MaskPromptStoresOrRefuses) {
    std::string mask;
    keys({"text:*.sbt,*.sbg", "Enter"});
    EXPECT_TRUE(MaskPrompt(mask));
    EXPECT_EQ(mask, "*.SBT *.SBG");
    std::string other = "*.SBT";
    // Enter brings up the refusal, Space closes that message, and the prompt is still open until
    // Esc leaves it. The caller's mask must come through unchanged.
    keys({"Ctrl-T", "text:ABCDEFGHI.SBT", "Enter", "Space", "Esc"});
    ks.backend->frames.clear();
    EXPECT_FALSE(MaskPrompt(other));
    EXPECT_EQ(other, "*.SBT");
    bool refused = false;
    for (const auto& f : ks.backend->frames) refused = refused || f.rows[12].find("Invalid file specification") != std::string::npos;
    EXPECT_TRUE(refused);
    EXPECT_EQ(gLevel, 0);
}

class KitProgramTest : public vortatest::ScriptedProgramTest {};

TEST_F(KitProgramTest, HaltsEndWithExitCodeOne) {
    const struct {
        std::vector<std::string> args;
        int code;
        const char* shown;  // on the last frame before the end, or at the end
    } cases[] = {
        {{"nest", "10"}, 0, "Window 10"},
        {{"nest", "11"}, 1, "Screen index too high"},
        {{"halt", "Disk full"}, 1, "Program halted"},
    };
    for (const auto& c : cases) {
        const Result r = run(KIT_PROG, c.args, "Enter\nEnter\n");
        EXPECT_EQ(r.code, c.code) << c.args[0] << " " << c.args[1] << r.err;
        bool seen = false;
        for (const auto& f : frames())
            for (const auto& row : f.rows) seen = seen || row.find(c.shown) != std::string::npos;
        EXPECT_TRUE(seen) << c.shown;
    }
}

// The prompts and the file list work on the scratch directory.
class KitFilesTest : public vortatest::ScratchDirTest {
  protected:
    // The base class goes first, as it makes the scratch directory and the prompts work on the
    // current directory.
    void SetUp() override {
        ScratchDirTest::SetUp();
        UseScreen(ks.screen.get());
        gLevel = 0;
    }
    void TearDown() override {
        // The kit is taken off the screen while ks still exists, so it is not left pointing at a
        // destroyed one.
        UseScreen(nullptr);
        ScratchDirTest::TearDown();
    }
    void keys(std::initializer_list<const char*> items) { queueKeys(ks, items); }
    bool shown(const char* text) const {
        for (const auto& f : ks.backend->frames)
            for (const auto& row : f.rows)
                if (row.find(text) != std::string::npos) return true;
        return false;
    }
    vortatest::KeyScreen ks;
};

TEST_F(KitFilesTest, DirectoryPromptChangesOnlyToAnExistingDirectory) {
    fs::create_directories(dir_ / "plots");
    // The field holds the current directory: Ctrl+T clears it word by word.
    keys({"Ctrl-T", "Ctrl-T", "Ctrl-T", "text:nowhere", "Enter", "Space", "Esc"});
    EXPECT_FALSE(DirectoryPrompt());
    EXPECT_TRUE(shown("Invalid directory"));
    EXPECT_TRUE(shown(" Directory "));
    EXPECT_EQ(fs::current_path(), dir_);
    EXPECT_EQ(gLevel, 0);
    // The refusal from the first prompt is still in the old frames and would make the last check
    // fail.
    ks.backend->frames.clear();
    keys({"Ctrl-T", "Ctrl-T", "Ctrl-T", "text:plots", "Enter"});
    EXPECT_TRUE(DirectoryPrompt());
    EXPECT_EQ(fs::current_path(), dir_ / "plots");
    EXPECT_FALSE(shown("Invalid directory"));
}

TEST_F(KitFilesTest, FilePickListSortsByNameAndReturnsTheChoice) {
    // Mixed case in names and patterns shows that matching ignores it; notes.txt fits no pattern
    // and must not take a place in the list.
    for (const char* f : {"wheat.sbt", "barley.sbg", "maize.SBT", "notes.txt"}) vortatest::writeText(dir_ / f, "x\n");
    fs::create_directories(dir_ / "old");
    vortatest::writeText(dir_ / "old" / "alfalfa.sbt", "x\n");
    // Items in four columns: ALFALFA, BARLEY, MAIZE, WHEAT.
    keys({"Right", "Right", "Enter"});
    // Sorting goes by file name without the directory, so ALFALFA from "old" comes first and two
    // Rights reach MAIZE.
    EXPECT_EQ(FilePickList("*.sbt *.SBG old\\*.sbt"), "MAIZE.SBT");
    EXPECT_TRUE(shown(" Files: *.sbt *.SBG old\\*.sbt "));
    EXPECT_TRUE(shown(":cursor Esc:quit"));
    keys({"Enter"});
    // A file found through a pattern with a directory is returned with that directory in front,
    // also in capitals.
    EXPECT_EQ(FilePickList("old\\*.sbt *.sbt"), "OLD\\ALFALFA.SBT");
    keys({"Esc"});
    EXPECT_EQ(FilePickList("*.sbt"), "");
    EXPECT_EQ(gLevel, 0);
}

}  // namespace
