// The window library on a screen with a test back end: keys from a list,
// the screen kept each time the program waits.
#include "shell/wlib.hpp"

#include <array>
#include <cstdlib>
#include <deque>
#include <memory>
#include <string>
#include <vector>

#include "screen/headless.hpp"
#include "vorta/testing.hpp"

namespace {

using screen::Cell;
using screen::Key;
using screen::typedKey;
using shell::Windows;
namespace scan = screen::scan;

using Cells = std::array<Cell, screen::kCols * screen::kRows>;

// Drives the window library inside the test process: the fixture below puts this back end under a
// real Screen and a Windows object on top of it. A test queues keys, calls the W_ routines, and
// then looks at the result in one of two ways. What the user saw while a routine waited is in the
// list of shown screens; what is left after the call is read from the Screen. Keys must be queued
// before the call that waits for them, and a test that looks at several boxes in turn clears the
// shown screens in between.
class TestBackend : public screen::Backend {
  public:
    std::optional<screen::Input> next(bool wait) override {
        // Running out of keys is normal for a poll but a mistake in a test when the program waits.
        // That case is recorded as a failure and answered with Esc, so that an input loop can end
        // instead of hanging the test run.
        if (keys.empty()) {
            if (!wait) return std::nullopt;
            ADD_FAILURE() << "the program waits for a key the test does not give";
            return typedKey(27);
        }
        const Key k = keys.front();
        keys.pop_front();
        return k;
    }
    // The cells are copied, so a kept screen does not change when the program draws on.
    void present(const screen::View& v) override { shown.push_back(v.cells); }
    void handOver(screen::Moment, const screen::View&) override {}
    void bell() override { ++bells; }
    bool mousePresent() const override { return false; }
    void suspend() override {}
    void resume(const screen::View&) override {}

    // Taken from the front. Tests assign a whole new list, which also drops any keys left over
    // from an earlier step.
    std::deque<Key> keys;
    std::vector<Cells> shown;  // the screen each time the program waited
    int bells = 0;
};

// A key with no character: the second value is 0 and the scan code alone tells which key it is.
Key special(uint8_t code) {
    return Key{code, 0, 0};
}

// Each test gets a new Screen and a new Windows, already through W_INIT, so window numbers start
// from 1 and no definitions are left from another test.
class WlibTest : public testing::Test {
  protected:
    WlibTest() {
        auto b = std::make_unique<TestBackend>();
        // The plain pointer has to be taken before the move, after which the unique_ptr here is
        // empty and the Screen owns the back end.
        backend_ = b.get();
        screen_ = std::make_unique<screen::Screen>(std::move(b));
        w_ = std::make_unique<Windows>(*screen_);
        w_->W_INIT();
    }
    // Reads the Screen directly. It shows what is there now, even if the program has not waited
    // since drawing it.
    Cells cells() const { return cellsOf(*screen_); }
    static Cells cellsOf(const screen::Screen& s) {
        Cells c;
        for (int r = 0; r < screen::kRows; ++r) {
            // Cells lie row by row, so column col of row r is at r * 80 + col; the helpers below
            // count on the same order.
            for (int col = 0; col < screen::kCols; ++col) c[static_cast<size_t>(r * screen::kCols + col)] = s.get(col, r);
        }
        return c;
    }
    static std::string render(const Cells& c, int col = 0, int row = 0) {
        // The cursor is an argument with a fixed default and is not read from the Screen, so the
        // golden files do not depend on where a test left it.
        return screen::renderRows(screen::View{c, col, row, screen::CursorShape::Underline, 0, false}, true);
    }
    // The characters of a screen row from `col`, `n` wide.
    static std::string text(const Cells& c, int row, int col = 0, int n = screen::kCols) {
        std::string out;
        // One byte a cell, in the PC character set: a double vertical line is the single byte BA
        // hex and not a UTF-8 sequence.
        for (int x = col; x < col + n; ++x) out += static_cast<char>(c[static_cast<size_t>(row * screen::kCols + x)].ch);
        return out;
    }
    static Cell at(const Cells& c, int col, int row) { return c[static_cast<size_t>(row * screen::kCols + col)]; }
    // Compares a screen with its golden file (characters and attributes);
    // VORTA_UPDATE_GOLDEN=1 writes the file instead.
    static void golden(const Cells& c, const std::string& name) {
        const auto path = vortatest::sourceRoot() / "shell" / "tests" / "golden" / (name + ".txt");
        // Only the value 1 switches to writing. The test then returns without comparing, so such a
        // run says nothing about whether the screens are right.
        if (const char* u = std::getenv("VORTA_UPDATE_GOLDEN"); u && std::string(u) == "1") {
            vortatest::writeText(path, render(c));
            return;
        }
        EXPECT_EQ(render(c), vortatest::readText(path)) << name;
    }
    // Text over the whole screen in several colours, for windows to cover.
    void pattern() {
        const std::string words = "Soybean Maize Wheat Barley Sorghum Millet Peanut Potato Tomato ";
        for (int r = 0; r < screen::kRows; ++r) {
            std::string line;
            while (line.size() < 80) line += words;
            // Each row starts three characters further into the words, so row 1 begins with "bean
            // Maize". A row put back at the wrong height therefore differs from what was there.
            line = line.substr(static_cast<size_t>(r * 3) % words.size(), 80);
            // The background runs through 0 to 3 and the foreground through 1 to 15, so row 5 has
            // attribute 16 hex. The foreground is not 0 on any row, which keeps the text from
            // being black on black.
            screen_->putText(0, r, line, static_cast<uint8_t>(0x10 * (r % 4) + 1 + r % 15));
        }
    }

    // Owned by the Screen and valid as long as screen_ is.
    TestBackend* backend_;
    std::unique_ptr<screen::Screen> screen_;
    // Works on *screen_, so it is declared after it: members are destroyed in reverse order, and
    // the Screen outlives it.
    std::unique_ptr<Windows> w_;
};

TEST_F(WlibTest, StartsAsTheWholeScreenInLightGreyOnBlack) {
    // With no window open, the current state describes the full screen, so the same W_ routines
    // work there without a special case.
    const shell::WindowState& c = w_->current();
    EXPECT_EQ(c.number, shell::kNoWindow);
    EXPECT_EQ(c.width, 80);
    EXPECT_EQ(c.height, 25);
    EXPECT_EQ(c.fill, 7);
    EXPECT_EQ(w_->W_GETFG(), 7);
    EXPECT_EQ(w_->W_GETBG(), 0);
    // By default a failed check ends the program; tests that want to go on after one clear this
    // flag first.
    EXPECT_TRUE(w_->fatal);
    EXPECT_TRUE(w_->colourScreen());
    EXPECT_EQ(screen_->videoMode(), 3);
}

TEST_F(WlibTest, BordersOfEveryType) {
    for (int t = 0; t <= 5; ++t) {
        // Foregrounds 9 to 14. A background is passed as its place in the attribute byte, a
        // multiple of 16, so the two can be added.
        w_->W_FGCOLOR(9 + t);
        w_->W_BGCOLOR(16 * (t % 4));
        // The boxes are 12 wide and start 13 columns apart, which leaves one free column between
        // them; the last one ends at column 77.
        EXPECT_EQ(w_->BORDER(1 + 13 * t, 2, 12, 6, t, t % 2 == 0), 1) << t;
    }
    // The corners of a border that ends at the screen's edge.
    w_->W_FGCOLOR(15);
    w_->W_BGCOLOR(64);
    // 70 + 10 is 80 and 20 + 5 is 25: a border that just touches the right and bottom edges still
    // fits.
    EXPECT_EQ(w_->BORDER(70, 20, 10, 5, 3, true), 1);
    golden(cells(), "borders");
}

TEST_F(WlibTest, AWindowOpenedOverTextAndRemovedLeavesTheTextAsItWas) {
    pattern();
    screen_->setCursor(5, 3);
    const Cells before = cells();
    // The size given to W_DEF is the outer one. The border takes one cell on each side, so 24 x 7
    // leaves 22 x 5 to write in.
    const int n = w_->W_DEF(24, 7, true);
    ASSERT_EQ(n, 1);
    w_->W_FGCOLOR(15);
    w_->W_BGCOLOR(16);
    // The border is yellow (14) while the current colour stays 15, so the check after it can tell
    // whether W_OPEN left its own colours behind.
    EXPECT_EQ(w_->W_OPEN(n, 30, 8, true, 0x1F, 2, 14, 16), 1);
    // The border's colours do not become the current ones.
    EXPECT_EQ(w_->W_GETFG(), 15);
    const shell::WindowState& c = w_->current();
    // The window stands at 30,8 and its usable area starts one cell further in, at 31,9. W_PUTS
    // and W_PRTXY count from there.
    EXPECT_EQ(c.col, 31);
    EXPECT_EQ(c.row, 9);
    EXPECT_EQ(c.width, 22);
    EXPECT_EQ(c.height, 5);
    EXPECT_EQ(c.number, n);
    EXPECT_EQ(w_->W_WHEREX(), 0);
    EXPECT_EQ(w_->W_WHEREY(), 0);
    w_->W_PUTS("Soybean MSB");
    w_->W_PRTXY(2, 2, "Maize MMZ");
    golden(cells(), "window_open");
    // Removing does three things checked below: it puts back the covered cells, returns the cursor
    // to 5,3 where it stood before the opening, and drops the definition.
    w_->W_REMOVE();
    EXPECT_EQ(cells(), before);
    EXPECT_EQ(w_->current().number, shell::kNoWindow);
    EXPECT_EQ(screen_->cursorCol(), 5);
    EXPECT_EQ(screen_->cursorRow(), 3);
    EXPECT_FALSE(w_->definition(n).defined);
}

TEST_F(WlibTest, TwoStackedWindowsClosedInTurn) {
    pattern();
    const Cells s0 = cells();
    // Equal sizes, one with a border and one without, so that the difference in usable area comes
    // from the definition alone.
    const int a = w_->W_DEF(30, 8, true);
    const int b = w_->W_DEF(30, 8, false);
    ASSERT_EQ(a, 1);
    ASSERT_EQ(b, 2);
    w_->W_OPEN(a, 5, 3, true, 0x2F, 1, 15, 32);
    w_->W_FGCOLOR(15);
    w_->W_BGCOLOR(32);
    w_->W_PUTS("first");
    // Taken after the writing in the first window. The second one covers columns 20 to 34 of it on
    // rows 6 to 10, and closing must bring back exactly this picture.
    const Cells s1 = cells();
    w_->W_OPEN(b, 20, 6, true, 0x4E, 1, 15, 64);
    w_->W_FGCOLOR(14);
    w_->W_BGCOLOR(64);
    w_->W_PUTS("second");
    EXPECT_EQ(w_->current().col, 20);  // no border: the usable area is the window
    golden(cells(), "stacked");

    // Closing works on the current window, the one opened last, and makes the one beneath it
    // current again, with its cursor after the five letters of "first".
    w_->W_CLOSE();
    EXPECT_EQ(cells(), s1);
    EXPECT_EQ(w_->current().number, a);
    EXPECT_EQ(w_->W_WHEREX(), 5);
    EXPECT_EQ(w_->W_WHEREY(), 0);
    w_->W_CLOSE();
    EXPECT_EQ(cells(), s0);
    EXPECT_EQ(w_->current().number, shell::kNoWindow);

    // A closed window keeps its definition, its contents and its cursor.
    EXPECT_TRUE(w_->definition(b).defined);
    // The fourth argument is false here: the window shows its kept contents at the new place. With
    // true it starts out blank in the fill attribute, as both windows did when first opened.
    EXPECT_EQ(w_->W_OPEN(b, 40, 10, false, 0x4E, 0, 0, 0), 1);
    const Cells reopened = cells();
    EXPECT_EQ(text(reopened, 10, 40, 7), "second ");
    // 4E hex is the red background 64 plus the yellow 14 set before "second" was written; the
    // attributes are kept along with the characters.
    EXPECT_EQ(at(reopened, 40, 10), (Cell{'s', 0x4E}));
    EXPECT_EQ(at(reopened, 40, 11), (Cell{' ', 0x4E}));
    EXPECT_EQ(w_->W_WHEREX(), 6);
    // The kept cursor is relative to the window. Position 6 becomes screen column 46 now that the
    // window stands at column 40.
    EXPECT_EQ(screen_->cursorCol(), 46);
    w_->W_REMOVE();
    EXPECT_EQ(cells(), s0);
}

TEST_F(WlibTest, DefinitionsAreNumberedOneToFifteenAndTheirContentsStartBlank) {
    // The numbers are handed out in order. With all 15 in use, the one removed below is the only
    // number free for the next W_DEF.
    for (int i = 1; i <= 15; ++i) ASSERT_EQ(w_->W_DEF(10, 3, false), i);
    // A removed definition's number is given again.
    w_->W_OPEN(7, 0, 0, false, 0x1F, 0, 0, 0);
    // W_REMOVE takes no number and acts on the current window, which is why window 7 had to be
    // opened first.
    w_->W_REMOVE();
    EXPECT_EQ(w_->W_DEF(12, 4, false), 7);
    pattern();
    w_->W_OPEN(7, 2, 2, false, 0x1F, 0, 0, 0);
    const Cells c = cells();
    for (int r = 2; r < 6; ++r) {
        // The blanks have attribute 7, not the 1F hex passed to W_OPEN: without clearing, the
        // cells come from the definition, which starts as light grey on black.
        for (int x = 2; x < 14; ++x) ASSERT_EQ(at(c, x, r), (Cell{' ', 7})) << x << "," << r;
    }
    // The first column to the right of the 12-wide window still shows the pattern, so the window
    // did not spread.
    EXPECT_NE(at(c, 14, 2), (Cell{' ', 7}));
    EXPECT_EQ(w_->current().fill, 0x1F);
}

TEST_F(WlibTest, ChecksInNonFatalModeShowTheBoxThenPutTheScreenBack) {
    // With the flag off, a failing routine returns after its box is answered, and the test can
    // look at what it returned and left unchanged.
    w_->fatal = false;
    pattern();
    screen_->setCursor(3, 4);
    const Cells before = cells();
    // One Enter for each of the four failing calls: the colour 300, border type 6, a width of 81,
    // and a window of 16 columns at column 70, which would reach 86.
    backend_->keys = {typedKey('\r'), typedKey('\r'), typedKey('\r'), typedKey('\r')};
    w_->W_FGCOLOR(300);
    EXPECT_EQ(w_->W_GETFG(), 7);
    ASSERT_EQ(backend_->shown.size(), 1u);
    // The box stands at column 20, row 9; its text starts two columns and two rows further in.
    EXPECT_EQ(text(backend_->shown[0], 11, 22, 30), "W_FGCOLOR - Color out of range");
    EXPECT_EQ(text(backend_->shown[0], 12, 22, 27), "Press any key to continue..");
    EXPECT_EQ(backend_->bells, 1);
    EXPECT_EQ(cells(), before);
    EXPECT_EQ(screen_->cursorCol(), 3);
    EXPECT_EQ(screen_->cursorRow(), 4);
    // The failing routines give their failure results and change nothing.
    EXPECT_EQ(w_->BORDER(0, 0, 10, 10, 6, true), 0);
    EXPECT_EQ(w_->W_DEF(81, 3, false), 0);
    // This definition is valid and shows no box, so the failed W_OPEN after it is the fourth wait,
    // shown[3].
    const int n = w_->W_DEF(16, 5, true);
    EXPECT_EQ(w_->W_OPEN(n, 70, 2, true, 7, 1, 7, 0), 0);
    EXPECT_EQ(text(backend_->shown[3], 11, 22, 35), "W_OPEN - Window won't fit on screen");
    EXPECT_FALSE(w_->definition(n).open);
    EXPECT_EQ(w_->current().number, shell::kNoWindow);
    EXPECT_EQ(cells(), before);
    // An empty list means that each failure asked for exactly one key.
    EXPECT_TRUE(backend_->keys.empty());
}

TEST_F(WlibTest, PutsWrapsAtTheRightEdgeAndScrollsOnlyTheWindow) {
    pattern();
    const Cells before = cells();
    const int n = w_->W_DEF(10, 3, false);
    w_->W_OPEN(n, 5, 5, true, 0x30, 0, 0, 0);
    w_->W_FGCOLOR(1);
    w_->W_BGCOLOR(48);
    // 25 letters in a window 10 wide fill two rows and leave five on the third, with the cursor at
    // column 5.
    w_->W_PUTS("ABCDEFGHIJKLMNOPQRSTUVWXY");
    Cells c = cells();
    EXPECT_EQ(text(c, 5, 5, 10), "ABCDEFGHIJ");
    EXPECT_EQ(text(c, 6, 5, 10), "KLMNOPQRST");
    EXPECT_EQ(text(c, 7, 5, 10), "UVWXY     ");
    EXPECT_EQ(w_->W_WHEREX(), 5);
    EXPECT_EQ(w_->W_WHEREY(), 2);
    // Past the last row the window scrolls up and writing stays on its last row.
    w_->W_PUTS("Z12345");
    // Z1234 has filled the last row, and the 5 needed a new one, so the window moved up a row.
    // This second call carries on behind the 5, which makes "5xy" and leaves the cursor at 3.
    w_->W_PUTS("xy");
    c = cells();
    EXPECT_EQ(text(c, 5, 5, 10), "KLMNOPQRST");
    EXPECT_EQ(text(c, 6, 5, 10), "UVWXYZ1234");
    EXPECT_EQ(text(c, 7, 5, 10), "5xy       ");
    // Written cells have the current colours, 48 + 1 or 31 hex, while the blank row brought in by
    // the scroll has the window's fill of 30 hex.
    EXPECT_EQ(at(c, 5, 7).attr, 0x31);
    EXPECT_EQ(at(c, 9, 7), (Cell{' ', 0x30}));  // the new row in the fill attribute
    EXPECT_EQ(w_->W_WHEREX(), 3);
    EXPECT_EQ(w_->W_WHEREY(), 2);
    for (int r = 0; r < screen::kRows; ++r) {
        for (int x = 0; x < screen::kCols; ++x) {
            // Skips the window itself, columns 5 to 14 of rows 5 to 7; the remaining cells must
            // still hold the pattern.
            if (r >= 5 && r < 8 && x >= 5 && x < 15) continue;
            ASSERT_EQ(at(c, x, r), at(before, x, r)) << x << "," << r;
        }
    }
}

TEST_F(WlibTest, PrintfIsCutAt255Characters) {
    // The formatted text would be 303 characters: 300 n and "|42". The cut at 255 falls inside the
    // n, so neither the bar nor the number appears.
    w_->W_PRINTF(0, 0, "%s|%d", std::string(300, 'n').c_str(), 42);
    const Cells c = cells();
    for (int i = 0; i < 255; ++i) ASSERT_EQ(at(c, i % 80, i / 80).ch, 'n') << i;
    // 255 characters are three full rows of 80 and 15 more, so column 15 of row 3 is the first
    // cell not written.
    EXPECT_EQ(at(c, 255 % 80, 3), (Cell{' ', 7}));
    // The first two arguments are column and row. The name is padded to 6 places and the number to
    // 5; 12.25 lies exactly halfway and comes out as 12.2.
    w_->W_PRINTF(3, 5, "%-6s%5.1f", "MZ", 12.25);
    EXPECT_EQ(text(cells(), 5, 3, 11), "MZ     12.2");
}

TEST_F(WlibTest, PlacesAreRelativeToTheUsableAreaOfABorderedWindow) {
    const int n = w_->W_DEF(20, 6, true);
    w_->W_OPEN(n, 10, 4, true, 0x17, 1, 7, 16);
    // The window at 10,4 has its usable area at 11,5, so 3,2 inside it is 14,7 on the screen.
    w_->W_GOTOXY(3, 2);
    EXPECT_EQ(screen_->cursorCol(), 14);
    EXPECT_EQ(screen_->cursorRow(), 7);
    EXPECT_EQ(w_->W_WHEREX(), 3);
    EXPECT_EQ(w_->W_WHEREY(), 2);
    w_->W_FGCOLOR(14);
    w_->W_BGCOLOR(16);
    // Column 17 is the last of the 18 usable ones. The cursor stays on it after the character and
    // does not wrap to the next row.
    w_->W_DSP1(17, 3, 'Q');
    EXPECT_EQ(screen_->get(28, 8), (Cell{'Q', 0x1E}));
    EXPECT_EQ(w_->W_WHEREX(), 17);
    // Absolute places ignore the window and leave the cursor.
    w_->W_POKE(0, 0, 'P');
    // Five of the seven characters fit between column 75 and the edge. F and G are dropped, with
    // no wrap and no scrolling on the last row.
    w_->W_PUTABS(75, 24, "ABCDEFG");
    EXPECT_EQ(screen_->get(0, 0), (Cell{'P', 0x1E}));
    EXPECT_EQ(screen_->get(79, 24), (Cell{'E', 0x1E}));
    EXPECT_EQ(w_->W_WHEREX(), 17);
    EXPECT_EQ(w_->W_WHEREY(), 3);
}

TEST_F(WlibTest, ScrollMovesTheWindowsRowsInEitherDirection) {
    const int n = w_->W_DEF(6, 3, false);
    w_->W_OPEN(n, 2, 2, true, 0x60, 0, 0, 0);
    w_->W_PRTXY(0, 0, "row0");
    w_->W_PRTXY(0, 1, "row1");
    w_->W_PRTXY(0, 2, "row2");
    // True moves the rows down: a blank row in the fill attribute comes in at the top, and row2 is
    // pushed out at the bottom.
    w_->W_SCROLL(true, 1);
    Cells c = cells();
    EXPECT_EQ(text(c, 2, 2, 6), "      ");
    EXPECT_EQ(at(c, 2, 2).attr, 0x60);
    EXPECT_EQ(text(c, 3, 2, 6), "row0  ");
    EXPECT_EQ(text(c, 4, 2, 6), "row1  ");
    // False moves them up. From blank, row0, row1, two steps leave row1 at the top and two blank
    // rows below it.
    w_->W_SCROLL(false, 2);
    c = cells();
    EXPECT_EQ(text(c, 2, 2, 6), "row1  ");
    EXPECT_EQ(text(c, 3, 2, 6), "      ");
    // A count of 0 does not mean no movement: it blanks the whole window, so row1 is gone as well.
    w_->W_SCROLL(false, 0);
    EXPECT_EQ(text(cells(), 2, 2, 6), "      ");
    EXPECT_EQ(text(cells(), 5, 0, 10), std::string(10, ' '));
}

TEST_F(WlibTest, SavedScreensAndRectanglesComeBack) {
    pattern();
    const Cells before = cells();
    w_->W_SAVESCR();
    screen_->clear(0x44);
    w_->W_RESTSCR();
    EXPECT_EQ(cells(), before);
    std::vector<Cell> piece;
    // Column, row, width and height. The vector is sized by the routine, to 5 x 2 = 10 cells.
    w_->W_SAVE(0, 0, 5, 2, piece);
    ASSERT_EQ(piece.size(), 10u);
    w_->W_RESTORE(50, 20, 5, 2, piece);
    EXPECT_EQ(text(cells(), 21, 50, 5), text(before, 1, 0, 5));
    // The last cell of the piece, column 4 of row 1, lands at 54,21. Its attribute is compared
    // too, which the text check above leaves out.
    EXPECT_EQ(at(cells(), 54, 21), at(before, 4, 1));
}

TEST_F(WlibTest, GetkeyGivesTheCharacterOrTheScanCode) {
    // Byte 82 hex is a character although it is above 127. The Del key has E0 hex in the place of
    // the character and must still count as an extended key, not as that character.
    backend_->keys = {typedKey('a'), special(scan::Up), typedKey('\r'), special(scan::F1), typedKey(0x82),
                      Key{scan::Del, 0xE0, 0}};
    struct Want {
        int value;
        bool extended;
    };
    for (const Want want : {Want{'a', false}, Want{0x48, true}, Want{13, false}, Want{0x3B, true},
                            Want{0x82, false}, Want{0x53, true}}) {
        EXPECT_EQ(w_->W_GETKEY(), want.value);
        // The flag is set anew for each key, so it has to be read before the next W_GETKEY.
        // Without it, 48 hex could be Up or the letter H.
        EXPECT_EQ(w_->key_extended, want.extended) << want.value;
    }
    // No click on a key; the bell once for any count.
    EXPECT_EQ(backend_->bells, 0);
    w_->W_BEEP(32000);
    w_->W_BEEP(0);
    // Two calls give two beeps, whether the count passed was 32000 or 0.
    EXPECT_EQ(screen_->beeps(), 2);
}

TEST_F(WlibTest, ValidTellsWhichCharactersFitEachPicture) {
    struct Row {
        uint8_t ch;
        const char* fits;  // the pictures that take it, of "#9AX!" and "x"
    };
    // A blank and the signs fit #, but 9 refuses the blank. Character 126 is still taken by X and
    // 127 is not; ! takes even the control characters and 0.
    const std::vector<Row> rows{
        {'7', "#9X!"}, {' ', "#X!"}, {'+', "#9X!"}, {'-', "#9X!"}, {'k', "AX!"}, {'Q', "AX!"},
        {'.', "X!"},   {'~', "X!"},  {127, "!"},    {0x82, "!"},   {9, "!"},    {0, "!"},
    };
    for (const Row& r : rows) {
        // The lower-case x is in none of the lists, so it stands for an unknown picture, which
        // takes no character at all.
        for (const char pic : std::string("#9AX!x")) {
            const bool fits = std::string(r.fits).find(pic) != std::string::npos;
            EXPECT_EQ(Windows::W_VALID(r.ch, pic), fits) << "character " << int(r.ch) << " picture " << pic;
        }
    }
}

TEST_F(WlibTest, FieldsShowTheirPromptAndTextAndTheFormHoldsThirtyTwo) {
    std::string text0 = "C";
    w_->W_FGCOLOR(2);
    // The prompt starts at column 3 and has seven characters, so the four places of the text are
    // columns 10 to 13. The return value is the field's index, from 0.
    EXPECT_EQ(w_->W_FIELD(3, 11, 4, "DRIVE: ", text0, "A", 15, 0), 0);
    const Cells c = cells();
    EXPECT_EQ(text(c, 11, 3, 11), "DRIVE: C   ");
    // The prompt is drawn in the current colours and the text in those passed for the field;
    // passing 15 does not change the current foreground, as the check of W_GETFG shows.
    EXPECT_EQ(at(c, 3, 11).attr, 2);
    EXPECT_EQ(at(c, 10, 11), (Cell{'C', 15}));
    EXPECT_EQ(at(c, 13, 11), (Cell{' ', 15}));
    EXPECT_EQ(at(c, 14, 11), (Cell{' ', 7}));
    EXPECT_EQ(w_->W_GETFG(), 2);
    std::vector<std::string> texts(32);
    // The texts are separate strings, one for each field, and i % 25 keeps the rows on the screen.
    // With the field above, this makes the form full at 32.
    for (int i = 1; i < 32; ++i) EXPECT_EQ(w_->W_FIELD(0, i % 25, 2, "", texts[static_cast<size_t>(i)], "X", 7, 0), i);
    // A field that no longer fits gives -1 and leaves the count as it was.
    EXPECT_EQ(w_->W_FIELD(0, 0, 2, "", texts[0], "X", 7, 0), -1);
    EXPECT_EQ(w_->fieldCount(), 32);
    w_->W_CLRFORM();
    // No keys are queued at this point, so the W_FORM call that follows would fail the test if it
    // waited for one.
    EXPECT_EQ(w_->fieldCount(), 0);
    // An empty form ends at once.
    EXPECT_EQ(w_->W_FORM(false), 13);
}

TEST_F(WlibTest, AFieldIsNoWiderThanTheScreen) {
    std::string text = "w";
    backend_->keys = {special(scan::End), typedKey('Z'), typedKey('\r')};
    // The width of 90 is more than the 80 columns there are from column 0. The field is cut to the
    // screen, so End goes to column 79.
    EXPECT_EQ(w_->W_INPUT(0, 3, 90, "", text, "", 7, 0, false, false), 13);
    // The returned text has the reduced width: one letter, 78 blanks and the Z make 80.
    EXPECT_EQ(text, "w" + std::string(78, ' ') + "Z");
    EXPECT_EQ(screen_->get(79, 3).ch, 'Z');
    EXPECT_EQ(screen_->get(0, 4).ch, ' ');
}

struct BoxCase {
    const char* what;
    std::string title, bottom;
    std::vector<std::string> lines;
    // The outer box, border included, in screen columns and rows.
    int left, top, width, height;
};

TEST_F(WlibTest, MessageBoxPlaceAndSize) {
    const std::string line40(40, 'w');
    // The expected sizes follow the longest of title, bottom line and text, taken as at least 30
    // and with lines cut to 70, plus 6. The height is the number of lines plus 6. The 44
    // characters of the long title give 50 columns, centred at (80 - 50) / 2 = 15. The seventh
    // line of the last case is dropped, so its height is 12 and not 13.
    const std::vector<BoxCase> cases{
        {"one line, a short title", "ERROR", "Press any key to continue", {"Unable to execute COMMAND.COM."}, 22, 8, 36, 7},
        {"six lines", "File Save", "Press any key to continue", {"a", "bb", line40, "", "e", "f"}, 17, 6, 46, 12},
        {"a title longer than 30", "Confirm location of Program and Data, please", "Press any key",
         {"one", "two"}, 15, 8, 50, 8},
        {"a long bottom line", "T", "Press any key to continue ( ESC = cancel )", {"x"}, 16, 8, 48, 7},
        {"a line cut to 70", "T", "B", {std::string(75, 'L')}, 2, 8, 76, 7},
        {"no more than six lines", "T", "B", {"1", "2", "3", "4", "5", "6", "7"}, 22, 6, 36, 12},
    };
    for (const BoxCase& c : cases) {
        pattern();
        const Cells before = cells();
        backend_->keys = {typedKey(27)};
        // Without this, shown[0] below would still be the box of the first case.
        backend_->shown.clear();
        w_->W_FGCOLOR(2);
        // 15 and 16 add up to the 1F hex expected at the corners; the colour 2 set just before
        // must survive the box.
        EXPECT_EQ(w_->message_box(15, 16, c.title, c.bottom, c.lines), 27) << c.what;
        ASSERT_EQ(backend_->shown.size(), 1u) << c.what;
        const Cells& s = backend_->shown[0];
        const int right = c.left + c.width - 1, bottom = c.top + c.height - 1;
        // 201, 187, 200 and 188 are the double-line corners of the PC character set.
        EXPECT_EQ(at(s, c.left, c.top), (Cell{201, 0x1F})) << c.what;
        EXPECT_EQ(at(s, right, c.top), (Cell{187, 0x1F})) << c.what;
        EXPECT_EQ(at(s, c.left, bottom), (Cell{200, 0x1F})) << c.what;
        EXPECT_EQ(at(s, right, bottom), (Cell{188, 0x1F})) << c.what;
        // These cells lie just outside the box and must still show the pattern. Together with the
        // corners they pin its size from both sides.
        EXPECT_EQ(at(s, c.left - 1, c.top), at(before, c.left - 1, c.top)) << c.what;
        EXPECT_EQ(at(s, right + 1, bottom), at(before, right + 1, bottom)) << c.what;
        EXPECT_EQ(at(s, c.left, bottom + 1), at(before, c.left, bottom + 1)) << c.what;
        // Gone afterwards, with the colours as they were.
        EXPECT_EQ(cells(), before) << c.what;
        EXPECT_EQ(w_->W_GETFG(), 2) << c.what;
        EXPECT_EQ(w_->W_GETBG(), 0) << c.what;
        EXPECT_EQ(w_->current().number, shell::kNoWindow) << c.what;
    }
    // Lines given in place; an extended key comes back as its scan code.
    backend_->keys = {special(scan::F10)};
    backend_->shown.clear();
    EXPECT_EQ(w_->message_box(15, 16, "T", "B", {"first", "second"}), scan::F10);
    EXPECT_TRUE(w_->key_extended);
    ASSERT_EQ(backend_->shown.size(), 1u);
    // The text is centred: 34 columns between the borders less the 6 of "second" leave 14 blanks
    // on each side. The first line stands on row 11, three below the top of the box.
    EXPECT_EQ(text(backend_->shown[0], 12, 22, 36), "\xBA" + std::string(14, ' ') + "second" + std::string(14, ' ') + "\xBA");
}

TEST_F(WlibTest, MessageBoxScreens) {
    struct Golden {
        const char* name;
        std::string title, bottom;
        std::vector<std::string> lines;
    };
    const std::vector<Golden> boxes{
        {"message_one_line", "ERROR", "Press any key to continue", {"Unable to execute COMMAND.COM."}},
        {"message_six_lines",
         "Confirm location of Program",
         "Press any key to continue ( ESC = cancel )",
         {"Execute Program: A:\\VORTA35\\SOYGRO.EXE", "", " Please insure the program is located",
          " in the correct drive and path.      ", "Sixth line", "."}},
        {"message_long_title", "Error - Unable to Change Drive\\Path", "Press any key to continue",
         {"\"Q\" is an invalid drive."}},
    };
    for (const Golden& g : boxes) {
        pattern();
        backend_->keys = {typedKey('\r')};
        backend_->shown.clear();
        // 64 gives a red background, unlike the blue of the test above. The whole picture is
        // compared here, including where title and bottom line stand.
        EXPECT_EQ(w_->message_box(15, 64, g.title, g.bottom, g.lines), 13) << g.name;
        ASSERT_EQ(backend_->shown.size(), 1u) << g.name;
        // The kept screen is used because the box is already gone from the Screen when message_box
        // returns.
        golden(backend_->shown[0], g.name);
    }
}

}  // namespace
