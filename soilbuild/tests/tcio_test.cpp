// The builder's console routines on a screen fed from a key list: the
// field editor, the message list, the questions and messages, the frame,
// and the layout checks that end the program.
#include "soilbuild/tcio.hpp"

#include <functional>
#include <string>
#include <vector>

#include "soilbuild/humuskit.hpp"
#include <gmock/gmock.h>

#include "vorta/keyscreen.hpp"
#include "vorta/testing.hpp"

namespace {

using soilbuild::Tcio;

// The title and the rule under it take screen rows 0 and 1. Window row r is therefore screen row
// kTop + r - 1, and the last window row, 23, is screen row 24.
constexpr int kTop = 2;  // screen row (0-based) of window row 1

// Gives each test a console with the title drawn and the window open, on a screen whose keys are
// queued beforehand. Tests that loop over cases build their own KeyScreen and Tcio instead, so
// keys, cells and colours of one case cannot reach the next.
class TcioTest : public testing::Test {
  protected:
    TcioTest() : io_(*ks_.screen) {
        io_.heading(soilbuild::kTitle);
        io_.open_window();
    }
    // Screen text of window row `row` (1-based), from window column `col`.
    std::string row(int r, int col = 1, int width = -1) const {
        // A negative width means up to the right edge: from column 5 that is 80 - 5 + 1 = 76
        // cells.
        return ks_.text(kTop + r - 1, col - 1, width < 0 ? screen::kCols - col + 1 : width);
    }
    // The screen's get takes the column before the row, the reverse of text and of this helper's
    // own arguments.
    uint8_t attr(int r, int col) const { return ks_.screen->get(col - 1, kTop + r - 1).attr; }

    // Must stay declared before io_: members are constructed in declaration order, and io_ is
    // initialised from this object's screen.
    vortatest::KeyScreen ks_;
    Tcio io_;
};

// ---- the field editor: one field at window row 5, column 4, after "Value : "

struct Field {
    enum Kind { Text, Integer, Real } kind;
    std::string picture;  // the picture, or the width of a text field
};

// The stored value and the visible cells are checked separately because they can differ. A text
// field left with Enter keeps "OLD" in its target while its five cells are blank.
struct OneFieldCase {
    const char* what;
    Field field;
    std::string preset;  // the target's value before the edit
    std::vector<std::string> keys;
    std::string value;   // the target afterwards (reals with %g)
    std::string cells;   // the field's cells afterwards
    // What w_read returns: 13 when the edit ends with Enter, 27 when it ends with Esc.
    int result = 13;
};

TEST_F(TcioTest, FieldEditorKeysOfOneField) {
    const Field text2{Field::Text, "2"}, text5{Field::Text, "5"};
    const Field int3{Field::Integer, "999"};
    // The picture fixes both the width and the place of the point. "9999.999" is eight cells with
    // the point in the fifth, so 12.5 is shown as "  12.5  ".
    const Field real{Field::Real, "9999.999"}, small{Field::Real, "9.99"};
    // Typing past the end replaces the last cell: in "9999.999", 1.2345 fills the decimals with 2,
    // 3, 4 and then puts 5 over the 4, giving 1.235. The point is stepped over in both directions,
    // so 12345 becomes 1234.5. With "999." there are no cells after the point, so the 7 typed
    // after it replaces the 1.
    const std::vector<OneFieldCase> cases{
        // text fields
        {"a 2-cell text: the third character replaces the second", text2, "", {"ABC", "Enter"}, "AC", "AC"},
        {"a text left with Enter keeps its earlier text", text5, "OLD", {"Enter"}, "OLD", "     "},
        {"typing overwrites from the start, the text ends after it", text5, "OLD", {"XY", "Enter"}, "XY", "XY   "},
        {"Backspace blanks the character before", text5, "", {"ABC", "Backspace", "D", "Enter"}, "ABD", "ABD  "},
        {"Backspace on the first cell does nothing", text5, "", {"Backspace", "A", "Enter"}, "A", "A    "},
        {"control characters and special keys are ignored", text5, "", {"A", "\t", "Right", "Down", "B", "Enter"},
         "AB", "AB   "},
        {"Esc empties the text", text5, "OLD", {"XY", "Esc"}, "", "XY   ", 27},
        // integer fields
        {"an integer left with Enter keeps its preset", int3, "-99", {"Enter"}, "-99", "   "},
        {"digits typed give their value", int3, "0", {"12", "Enter"}, "12", "12 "},
        {"the last cell takes further digits", int3, "0", {"1234", "Enter"}, "124", "124"},
        {"one minus sign is taken", int3, "0", {"-", "-", "7", "Enter"}, "-7", "-7 "},
        {"a letter blanks the cell under the cursor only", int3, "0", {"1", "x", "2", "Enter"}, "12", "12 "},
        {"Backspace erases the digit before", int3, "0", {"12", "Backspace", "5", "Enter"}, "15", "15 "},
        {"erasing everything typed stores 0", int3, "-99", {"5", "Backspace", "Enter"}, "0", "   "},
        {"a minus sign erased can be typed again", int3, "0", {"-", "Backspace", "-", "3", "Enter"}, "-3", "-3 "},
        {"Esc stores nothing", int3, "-99", {"12", "Esc"}, "-99", "12 ", 27},
        {"a point is no digit in an integer field", int3, "0", {"1", ".", "5", "Enter"}, "15", "15 "},
        // real fields
        {"12, point, 5 gives 12.5", real, "0", {"12", ".", "5", "Enter"}, "12.5", "  12.5  "},
        {"the fifth digit lands after the point", real, "0", {"12345", "Enter"}, "1234.5", "1234.5  "},
        {"a real left with Enter keeps its preset", real, "-99", {"Enter"}, "-99", "    .   "},
        {"the last decimal takes further digits", real, "0", {"1.2345", "Enter"}, "1.235", "   1.235"},
        {"a point first gives a fraction", small, "-99", {".", "5", "Enter"}, "0.5", " .5 "},
        {"zero, point, five", small, "-99", {"0", ".", "5", "Enter"}, "0.5", "0.5 "},
        {"the cursor steps over the point", small, "0", {"1234", "Enter"}, "1.24", "1.24"},
        {"Backspace steps back over the point", real, "0", {"12", ".", "3", "Backspace", "Backspace", "Enter"},
         "1", "  1 .   "},
        {"without decimals the point leaves the cursor just before it", {Field::Real, "999."}, "0",
         {"1", ".", "7", "Enter"}, "7", "  7."},
        {"a negative real", real, "0", {"-", "2", ".", "25", "Enter"}, "-2.25", "  -2.25 "},
    };
    for (const OneFieldCase& c : cases) {
        vortatest::KeyScreen ks;
        Tcio io(*ks.screen);
        io.open_window();
        // One variable for each kind of field; the switch queues the one the case is about. They
        // must outlive w_read, which stores into them long after the get call has returned.
        std::string text = c.preset;
        int16_t integer = 0;
        float realValue = 0;
        switch (c.field.kind) {
            case Field::Text: io.getstr(5, 4, "Value : ", text, std::stoi(c.field.picture)); break;
            case Field::Integer:
                integer = static_cast<int16_t>(std::stoi(c.preset));
                io.getint(5, 4, "Value : ", c.field.picture, integer);
                break;
            case Field::Real:
                realValue = std::stof(c.preset);
                io.getfloat(5, 4, "Value : ", c.field.picture, realValue);
                break;
        }
        for (const std::string& k : c.keys) ks.type({k});
        EXPECT_EQ(io.w_read(), c.result) << c.what;
        // Leftover keys would mean that the editor stopped before the key meant to end the case,
        // which the value alone might not show.
        EXPECT_TRUE(ks.backend->keys.empty()) << c.what << ": keys left";
        std::string value = text;
        if (c.field.kind == Field::Integer) value = std::to_string(integer);
        if (c.field.kind == Field::Real) {
            // %g prints six significant digits, which hides the float's rounding, so 1.235
            // compares equal as text.
            char buf[32];
            std::snprintf(buf, sizeof buf, "%g", static_cast<double>(realValue));
            value = buf;
        }
        EXPECT_EQ(value, c.value) << c.what;
        const int width = c.field.kind == Field::Text ? std::stoi(c.field.picture)
                                                      : static_cast<int>(c.field.picture.size());
        // The prompt is eight characters long and starts in window column 4, so the field's first
        // cell is window column 12, or 11 counted from 0. Row kTop + 4 is window row 5.
        EXPECT_EQ(ks.text(kTop + 4, 11, width), c.cells) << c.what;
        // The queue is emptied by w_read after Esc as well as after Enter, so the next form starts
        // with no old fields.
        EXPECT_EQ(io.queued(), 0) << c.what;
    }
}

TEST_F(TcioTest, FieldsShowPromptAndBlankCellsInBlackOnWhite) {
    float lat = 5;
    int16_t year = 91;
    std::string country = "XX";
    io_.getstr(5, 4, "Enter Country        : ", country, 11);
    io_.getfloat(5, 45, "Enter Latitude : ", "9999.999", lat);
    io_.getint(8, 45, "[last 2 digits]: ", "99", year);
    // The width is the 23 characters of the prompt plus 11 blank cells: the preset "XX" is not
    // shown. These cells are window columns 27 to 37, which is why the colour is checked at 27, 37
    // and 38.
    EXPECT_EQ(row(5, 4, 34), "Enter Country        :            ");
    // A real field shows the point of its picture before anything is typed, and not the preset 5.
    EXPECT_EQ(row(5, 45, 25), "Enter Latitude :     .   ");
    EXPECT_EQ(attr(5, 4), 0x07);
    EXPECT_EQ(attr(5, 27), 0x70);
    EXPECT_EQ(attr(5, 37), 0x70);
    EXPECT_EQ(attr(5, 38), 0x07);
    EXPECT_EQ(attr(5, 62), 0x70);
    EXPECT_EQ(attr(8, 63), 0x70);
    EXPECT_EQ(io_.queued(), 3);
    // Nothing is read before w_read.
    EXPECT_EQ(ks_.backend->frames.size(), 0u);
    // One Enter for each queued field. As nothing was typed into them, all three targets keep
    // their presets.
    ks_.type({"Enter", "Enter", "Enter"});
    EXPECT_EQ(io_.w_read(), 13);
    EXPECT_EQ(country, "XX");
    EXPECT_EQ(lat, 5.0f);
    EXPECT_EQ(year, 91);
    EXPECT_EQ(io_.screen().textAttr(), 0x07);
}

// Fields A (text 5, preset "OLD"), B (integer "99", preset -99) and
// C (real "9.99", preset -99), edited in one go.
struct ThreeFieldCase {
    const char* what;
    std::vector<std::string> keys;
    std::string a;
    int b;
    float c;
    int result = 13;
};

TEST_F(TcioTest, FieldEditorMovesThroughTheQueue) {
    // Going back does not clear a number's cells. After 45, two Ups and an Enter, the 7 replaces
    // the first digit and the field is read as 75. If the field is re-entered and left with Enter
    // alone, its cells still show 42 but the preset stays. A text instead ends after what is typed
    // anew, so XYZ followed by Up and Q gives "Q".
    const std::vector<ThreeFieldCase> cases{
        {"Enter through all fields keeps every preset", {"Enter", "Enter", "Enter"}, "OLD", -99, -99},
        {"each field takes what is typed", {"AB", "Enter", "12", "Enter", ".5", "Enter"}, "AB", 12, 0.5f},
        {"the up arrow on the first field starts it again", {"X", "Up", "Y", "Enter", "Enter", "Enter"}, "Y", -99,
         -99},
        {"a text started again ends after what is typed anew",
         {"XYZ", "Up", "Q", "Enter", "Enter", "Enter"}, "Q", -99, -99},
        {"an integer started again is read from its cells", {"Enter", "45", "Up", "Up", "Enter", "7", "Enter", "Enter"},
         "OLD", 75, -99},
        {"the up arrow leaves an integer field unstored", {"Enter", "42", "Up", "Enter", "Enter", "Enter"}, "OLD",
         -99, -99},
        {"the up arrow keeps what was typed in a text field", {"AB", "Up", "Enter", "Enter", "Enter"}, "AB", -99,
         -99},
        {"back from the last field to the middle one",
         {"Enter", "7", "Enter", "1", "Up", "8", "Enter", "Enter"}, "OLD", 8, -99},
        {"Esc in the first field empties it and ends the edit", {"Z", "Esc"}, "", -99, -99, 27},
        {"Esc in a later field keeps the fields before", {"AB", "Enter", "12", "Enter", "3", "Esc"}, "AB", 12, -99,
         27},
    };
    for (const ThreeFieldCase& c : cases) {
        vortatest::KeyScreen ks;
        Tcio io(*ks.screen);
        io.open_window();
        std::string a = "OLD";
        int16_t b = -99;
        float f = -99;
        // The order of these calls is the order in which Enter and Up walk through the fields; the
        // screen rows play no part in the expected results.
        io.getstr(5, 4, "A : ", a, 5);
        io.getint(6, 4, "B : ", "99", b);
        io.getfloat(7, 4, "C : ", "9.99", f);
        for (const std::string& k : c.keys) ks.type({k});
        EXPECT_EQ(io.w_read(), c.result) << c.what;
        EXPECT_TRUE(ks.backend->keys.empty()) << c.what << ": keys left";
        EXPECT_EQ(a, c.a) << c.what;
        EXPECT_EQ(b, c.b) << c.what;
        EXPECT_FLOAT_EQ(f, c.c) << c.what;
        EXPECT_EQ(io.queued(), 0) << c.what;
    }
}

TEST_F(TcioTest, FieldEditorPutsTheCursorOnTheFieldAndRestoresTheColours) {
    io_.textcolor(soilbuild::colour::Yellow);
    int16_t n = 0;
    io_.getint(19, 4, "Enter number of layers in profile : ", "99", n);
    ks_.type({"3", "Enter"});
    EXPECT_EQ(io_.w_read(), 13);
    EXPECT_EQ(n, 3);
    // One frame is recorded for each wait for a key: the first before the 3 is typed, the second
    // before Enter.
    ASSERT_EQ(ks_.backend->frames.size(), 2u);
    // Waiting for each key, the cursor is on the field's cell: window row
    // 19 is screen row 20 (0-based), the field starts after the prompt.
    EXPECT_EQ(ks_.backend->frames[0].cursorRow, 20);
    // The prompt has 36 characters and starts in column 4, so the field starts in window column
    // 40, which is 39 counted from 0. The typed digit then moves the cursor to 40.
    EXPECT_EQ(ks_.backend->frames[0].cursorCol, 39);
    EXPECT_EQ(ks_.backend->frames[1].cursorCol, 40);
    EXPECT_EQ(io_.gettextfc(), soilbuild::colour::Yellow);
    EXPECT_EQ(attr(19, 40), 0x70);  // the digit echoed in black on white
    EXPECT_EQ(row(19, 40, 2), "3 ");
    // With an empty queue the call returns at once without reading a key, and its 0 differs from
    // both ending codes, 13 and 27.
    EXPECT_EQ(io_.w_read(), 0);  // nothing queued
}

// ---- messages

TEST_F(TcioTest, MessageListPagesAfterRowTwenty) {
    struct Case {
        int start, count;  // first row, messages written
        int pauses;        // pauses on the way
        int next;          // the row outmsg returned last
    };
    // From row 2, eighteen messages fill rows 2 to 19 and the next row is 20. The nineteenth lands
    // on row 20, which pauses, clears and returns row 1. From there a page holds twenty, so 19 +
    // 20 = 39 messages pause twice.
    const std::vector<Case> cases{
        {2, 18, 0, 20},
        {2, 19, 1, 1},
        {2, 20, 1, 2},
        {1, 20, 1, 1},
        {2, 39, 2, 1},
    };
    for (const Case& c : cases) {
        vortatest::KeyScreen ks;
        Tcio io(*ks.screen);
        io.open_window();
        // The keys for the pauses are queued first, since outmsg waits for them inside its own
        // call.
        for (int i = 0; i < c.pauses; ++i) ks.type({"x"});
        int r = c.start;
        // The returned row has to be passed to the next call: it is how the list learns that it
        // starts again at the top after a pause.
        for (int i = 1; i <= c.count; ++i) r = io.outmsg("message " + std::to_string(i), r);
        EXPECT_EQ(r, c.next) << c.start << " " << c.count;
        EXPECT_EQ(static_cast<int>(ks.backend->frames.size()), c.pauses) << c.start << " " << c.count;
    }
}

TEST_F(TcioTest, NineteenMessagesFromRowTwoPauseClearAndGoOnAtRowOne) {
    ks_.type({"x"});
    int r = 2;
    for (int i = 1; i <= 20; ++i) r = io_.outmsg("message " + std::to_string(i), r);
    EXPECT_EQ(r, 2);
    ASSERT_EQ(ks_.backend->frames.size(), 1u);
    // The screen while the list paused.
    const auto& paused = ks_.backend->frames[0];
    // The list began on row 2, so window row 1 is still blank in the frame taken at the pause.
    EXPECT_EQ(paused.rows[kTop].substr(0, 10), std::string(10, ' '));
    for (int i = 1; i <= 19; ++i) {
        // Message i is on window row i + 1, which is screen row kTop + i. Both sides are cut to 12
        // characters, so numbers of one and two digits are compared at the same width.
        EXPECT_EQ(paused.rows[static_cast<size_t>(kTop + i)].substr(0, 12),
                  vortatest::cols({{1, "message " + std::to_string(i)}}).append(12, ' ').substr(0, 12))
            << i;
    }
    EXPECT_EQ(paused.rows[kTop + 22], vortatest::cols({{1, "Press any key to continue"}}) + std::string(55, ' '));
    EXPECT_EQ(paused.attrs[kTop + 22][0], 0x0E);  // yellow on black
    // Afterwards: a cleared window with message 20 at the top.
    EXPECT_EQ(row(1, 1, 12), "message 20  ");
    // The prompt on row 23 has to be gone too, so the loop runs to the last row of the window.
    for (int r2 = 2; r2 <= 23; ++r2) EXPECT_EQ(row(r2), std::string(80, ' ')) << r2;
    EXPECT_EQ(io_.screen().textAttr(), 0x07);
}

TEST_F(TcioTest, ErrorMessageRingsAndRestoresTheRowsUnderIt) {
    // Draws a line on row 22 and a hint on row 23, the two rows that out_err writes over, so there
    // is something to restore.
    io_.esc_msg();
    const std::string line22 = row(22), line23 = row(23);
    EXPECT_EQ(line22, std::string(78, static_cast<char>(196)) + "  ");
    EXPECT_EQ(attr(22, 1), 0x09);
    EXPECT_EQ(line23.substr(0, 17), "    <ESC> to quit");
    EXPECT_EQ(attr(23, 5), 0x02);
    EXPECT_EQ(io_.screen().textAttr(), 0x07);

    io_.textcolor(soilbuild::colour::Yellow);
    ks_.type({"x"});
    io_.out_err("*** ERROR - invalid soil color, re-enter.");
    ASSERT_EQ(ks_.backend->frames.size(), 1u);
    const auto& shown = ks_.backend->frames[0];
    // The text starts in column 3 and has 41 characters, so it ends in column 43 and the remaining
    // 37 must be blank: none of the line beneath may show through.
    EXPECT_EQ(shown.rows[kTop + 21], vortatest::cols({{3, "*** ERROR - invalid soil color, re-enter."}}) +
                                         std::string(80 - 43, ' '));
    EXPECT_EQ(shown.rows[kTop + 22], vortatest::cols({{3, "Press any key to continue"}}) + std::string(53, ' '));
    EXPECT_EQ(shown.attrs[kTop + 21][2], 0x04);  // red on black
    EXPECT_EQ(ks_.backend->bells, 1);
    EXPECT_EQ(row(22), line22);
    EXPECT_EQ(row(23), line23);
    // The rows come back with their colours as well as their characters, so the line is bright
    // blue again and not red.
    EXPECT_EQ(attr(22, 1), 0x09);
    EXPECT_EQ(io_.gettextfc(), soilbuild::colour::Yellow);
}

TEST_F(TcioTest, PauseWaitsOnRowTwentyThreeAndClearsIt) {
    io_.writexy(23, 1, "old text on the pause row");
    io_.textcolor(soilbuild::colour::Cyan);
    ks_.type({"Enter"});
    io_.pause();
    ASSERT_EQ(ks_.backend->frames.size(), 1u);
    EXPECT_EQ(ks_.backend->frames[0].rows[kTop + 22].substr(0, 27), "Press any key to continue  ");
    // Unlike out_err, pause does not bring back what was on its row: the old text is lost and the
    // row is left blank.
    EXPECT_EQ(row(23), std::string(80, ' '));
    EXPECT_EQ(io_.gettextfc(), soilbuild::colour::Cyan);
    EXPECT_EQ(ks_.backend->bells, 0);
}

TEST_F(TcioTest, AskTakesOnlyYesOrNoAndEscAnswersNo) {
    struct Case {
        std::vector<std::string> keys;
        int answer;
    };
    // In the last case q, Enter, 1 and Up are passed over without an answer, and the call keeps
    // waiting until the y. Esc counts as a no, so a caller cannot tell the two apart.
    const std::vector<Case> cases{
        {{"Y"}, 1}, {{"y"}, 1}, {{"N"}, 0}, {{"n"}, 0}, {{"Esc"}, 0},
        {{"q", "Enter", "1", "Up", "y"}, 1},
    };
    for (const Case& c : cases) {
        vortatest::KeyScreen ks;
        Tcio io(*ks.screen);
        io.open_window();
        // A mark to the left of the question. It has to survive, which shows that the line is
        // cleared from the question's column and not from the start of the row.
        io.writexy(7, 1, "X");
        io.textcolor(soilbuild::colour::Green);
        for (const std::string& k : c.keys) ks.type({k});
        EXPECT_EQ(io.ask(7, 2, "Do you wish to continue ? (Y/N) "), c.answer) << c.keys[0];
        EXPECT_TRUE(ks.backend->keys.empty()) << c.keys[0];
        // The first frame is taken while ask waits for its first key, so it shows the question
        // before any answer. The text takes indexes 1 to 32, which puts the input cell at 33.
        const auto& asked = ks.backend->frames.at(0);
        EXPECT_EQ(asked.rows[kTop + 6].substr(0, 35), "XDo you wish to continue ? (Y/N)   ");
        EXPECT_EQ(asked.attrs[kTop + 6][1], 0x0E);   // the question in yellow
        EXPECT_EQ(asked.attrs[kTop + 6][33], 0x70);  // the input cell
        EXPECT_EQ(ks.text(kTop + 6), "X" + std::string(79, ' ')) << "the line cleared from the question on";
        EXPECT_EQ(io.gettextfc(), soilbuild::colour::Green);
    }
}

TEST_F(TcioTest, HeadingAndWindow) {
    EXPECT_EQ(ks_.text(0), soilbuild::kTitle);
    // These eleven characters from index 69 end exactly at column 80, so the title fills its row
    // and a change to its length would move or cut the version.
    EXPECT_EQ(ks_.text(0).substr(69), "Version 3.5");
    EXPECT_EQ(ks_.text(1), std::string(80, static_cast<char>(205)));
    for (int c = 0; c < 80; ++c) {
        EXPECT_EQ(ks_.screen->get(c, 0).attr, 0x3F);
        EXPECT_EQ(ks_.screen->get(c, 1).attr, 0x09);
    }
    EXPECT_EQ(io_.getwinwidth(), 80);
    EXPECT_EQ(io_.getwinheight(), 23);
    EXPECT_EQ(io_.gettextfc(), 7);
    EXPECT_EQ(io_.gettextbc(), 0);
    io_.textbackground(soilbuild::colour::Red);
    io_.textcolor(soilbuild::colour::Yellow);
    EXPECT_EQ(io_.gettextfc(), 14);
    EXPECT_EQ(io_.gettextbc(), 4);
    // Window row 1 is screen row 3; clearing the window leaves the title.
    io_.writexy(1, 1, "top");
    // The three letters take columns 78 to 80 of the last row. Filling the bottom right cell must
    // not scroll the screen, or "top" would no longer be on screen row 2.
    io_.writexy(23, 78, "end");
    EXPECT_EQ(ks_.text(2, 0, 3), "top");
    EXPECT_EQ(ks_.text(24, 77, 3), "end");
    io_.clrscr();
    EXPECT_EQ(ks_.text(2, 0, 3), "   ");
    EXPECT_EQ(ks_.text(0), soilbuild::kTitle);
}

TEST_F(TcioTest, KeyinGivesCharactersAndScanCodes) {
    ks_.type({"a", "Up", "Enter", "Esc"});
    // The flag is needed to read the code: 0x48 with extended set is the up arrow, while the same
    // number as a plain character is a capital H.
    const std::vector<soilbuild::Keyin> want{{'a', false}, {0x48, true}, {13, false}, {27, false}};
    for (const auto& w : want) {
        const soilbuild::Keyin k = io_.keyin();
        EXPECT_EQ(k.key, w.key);
        EXPECT_EQ(k.extended, w.extended);
    }
    EXPECT_EQ(ks_.backend->bells, 0) << "the click of a key is silent";
    io_.beep(500);
    EXPECT_EQ(ks_.backend->bells, 1);
}

// ---- layout checks

struct LayoutCase {
    const char* what;
    // The console is passed in and not captured, because it has to be built in the process where
    // the call is made. The targets are captured by reference, so they must be declared before the
    // table.
    std::function<void(Tcio&)> call;
    const char* message;  // nullptr: the text fits
};

TEST_F(TcioTest, TextsThatDoNotFitTheWindowEndTheProgram) {
    // The lengths lie around the 80 columns of the window. What fits depends on the call: writexy
    // takes 80 from column 1, outmsg 79, ask 79 plus its input cell, and out_err 77. The get calls
    // add the field's width to the prompt: column 11 with 60 characters and 10 cells ends at
    // column 80, and an eleventh cell is too many.
    const std::string s77(77, 'm'), s78(78, 'm'), s79(79, 'm'), s80(80, 'm');
    std::string text;
    int16_t i = 0;
    float f = 0;
    const std::vector<LayoutCase> cases{
        {"writexy to the last column", [&](Tcio& io) { io.writexy(1, 1, s80); }, nullptr},
        {"writexy one past it", [&](Tcio& io) { io.writexy(1, 2, s80); }, "*** error - msg length too long !"},
        {"writexy on the last row", [&](Tcio& io) { io.writexy(23, 1, "x"); }, nullptr},
        {"writexy below the window", [&](Tcio& io) { io.writexy(24, 1, "x"); },
         "*** error - height of window < row position of msg"},
        {"writexy above it", [&](Tcio& io) { io.writexy(0, 1, "x"); },
         "*** error - height of window < row position of msg"},
        {"outmsg one shorter than the window", [&](Tcio& io) { io.outmsg(s79, 1); }, nullptr},
        {"outmsg as wide as the window", [&](Tcio& io) { io.outmsg(s80, 1); }, "*** error - msg length too long !"},
        {"outmsg below the window", [&](Tcio& io) { io.outmsg("x", 24); },
         "*** error - height of window < row position of msg"},
        {"out_err three shorter than the window", [&](Tcio& io) { io.out_err(s77); }, nullptr},
        {"out_err two shorter", [&](Tcio& io) { io.out_err(s78); }, "*** error - error msg length too long !"},
        {"ask and its cell to the last column", [&](Tcio& io) { io.ask(1, 1, s79); }, nullptr},
        {"ask one past it", [&](Tcio& io) { io.ask(1, 1, s80); }, "*** error - ask msg length too long !"},
        {"ask below the window", [&](Tcio& io) { io.ask(24, 1, "Q"); },
         "*** error - height of window < row position of ask msg"},
        {"getstr prompt and cells to the last column", [&](Tcio& io) { io.getstr(1, 11, std::string(60, 'p'), text, 10); },
         nullptr},
        {"getstr one past it", [&](Tcio& io) { io.getstr(1, 11, std::string(60, 'p'), text, 11); },
         "*** error - getstr msg length too long !"},
        {"getstr below the window", [&](Tcio& io) { io.getstr(30, 1, "p", text, 2); },
         "*** error - height of window < row position of getstr msg"},
        {"getint to the last column", [&](Tcio& io) { io.getint(1, 1, s77, "999", i); }, nullptr},
        {"getint one past it", [&](Tcio& io) { io.getint(1, 1, s77, "9999", i); },
         "*** error - getint msg length too long !"},
        {"getint below the window", [&](Tcio& io) { io.getint(24, 1, "p", "99", i); },
         "*** error - height of window < row position of getint msg"},
        {"getfloat to the last column", [&](Tcio& io) { io.getfloat(1, 1, std::string(76, 'p'), "9.99", f); },
         nullptr},
        {"getfloat one past it", [&](Tcio& io) { io.getfloat(1, 2, std::string(76, 'p'), "9.99", f); },
         "*** error - getfloat msg length too long !"},
        {"getfloat below the window", [&](Tcio& io) { io.getfloat(24, 1, "p", "9.99", f); },
         "*** error - height of window < row position of getfloat msg"},
    };
    for (const LayoutCase& c : cases) {
        if (c.message) {
            // The statement runs in a child process, which must end with code 2 and the message on
            // its error output; returning normally fails the case. This keeps the exit from ending
            // the test program itself.
            EXPECT_EXIT(
                {
                    vortatest::KeyScreen ks;
                    Tcio io(*ks.screen);
                    io.open_window();
                    c.call(io);
                },
                testing::ExitedWithCode(2), testing::HasSubstr(c.message))
                << c.what;
        } else {
            vortatest::KeyScreen ks;
            Tcio io(*ks.screen);
            io.open_window();
            // Two keys cover the calls that wait: out_err is satisfied by the x, while ask passes
            // over the x and takes the y. The calls that read nothing leave both unused.
            ks.type({"x", "y"});
            c.call(io);
            // Reaching this line is the check: a layout error would have ended the whole test
            // program before it.
            SUCCEED() << c.what;
        }
    }
}

TEST_F(TcioTest, TheFatalMessageIsPrintedAsItStands) {
    // The prompt and field need 75 + 6 = 81 columns, one too many. Here the whole error output is
    // compared, so the line breaks before and after the message count and nothing else may be
    // printed.
    EXPECT_EXIT(
        {
            std::string t;
            io_.getstr(4, 1, std::string(75, 'p'), t, 6);
        },
        testing::ExitedWithCode(2), testing::Eq("\n*** error - getstr msg length too long !\n"));
}

// ---- texts

TEST(SoilTexts, ReplaceTrimAndRtrim) {
    struct Case {
        const char* in;
        std::function<void(std::string&)> op;
        const char* out;
    };
    // Each blank-removing call works on one end: trim takes blanks off the end of the text and
    // rtrim off its front, so "  BN " becomes "  BN" with the first and "BN " with the second.
    // Neither may fail on an empty or all-blank text.
    const std::vector<Case> cases{
        {"##", [](std::string& s) { soilbuild::replace(s, '#', ' '); }, "  "},
        {"A#B#", [](std::string& s) { soilbuild::replace(s, '#', ' '); }, "A B "},
        {"M ", [](std::string& s) { soilbuild::replace(s, '#', ' '); }, "M "},
        {"FINE LOAMY   ", [](std::string& s) { soilbuild::trim(s); }, "FINE LOAMY"},
        {"   ", [](std::string& s) { soilbuild::trim(s); }, ""},
        {"", [](std::string& s) { soilbuild::trim(s); }, ""},
        {"  BN ", [](std::string& s) { soilbuild::trim(s); }, "  BN"},
        {"  BN ", [](std::string& s) { soilbuild::rtrim(s); }, "BN "},
        {"   ", [](std::string& s) { soilbuild::rtrim(s); }, ""},
        {"YR", [](std::string& s) { soilbuild::rtrim(s); }, "YR"},
    };
    for (const Case& c : cases) {
        // The operations change their argument in place, so each works on a copy; the brackets in
        // the failure message make blanks at either end visible.
        std::string s = c.in;
        c.op(s);
        EXPECT_EQ(s, c.out) << "[" << c.in << "]";
    }
}

}  // namespace
