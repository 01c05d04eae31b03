// The window library in a whole program under a key script: the field
// editor and the form driven by keys, the error box of every check, the
// screen test of W_INIT.
#include <string>
#include <vector>

#include "vorta/scripted.hpp"

namespace {

namespace fs = std::filesystem;

// Runs a separate test program, once for each case, with a key script, and compares what it leaves
// behind. The first argument picks the part to drive (input, form, error or mode) and the
// remaining ones set it up. The checks then read three things: the exit code, the line on standard
// output, and the frames, which hold the screen at each wait for a key and at the exit. Frame n
// therefore shows the effect of the first n keys, and a frame's header carries its number counted
// from 1, the cursor and the running total of beeps.
class WlibProgramTest : public vortatest::ScriptedProgramTest {
  protected:
    const fs::path prog_ = WLIB_TEST_PROG;
};

// A key script of one item a line.
std::string script(std::initializer_list<const char*> items) {
    std::string s;
    // The last item gets its line end too. A "text:" item is one line of the script but stands for
    // one key per character, which matters wherever frames are counted.
    for (const char* i : items) s += std::string(i) + "\n";
    return s;
}

// One run of the field editor. The program starts afresh for each case, so no text or cursor
// position carries over from the case before.
struct InputCase {
    const char* what;
    std::vector<std::string> args;  // width, picture, auto-advance, leave, text
    std::string keys;
    // The result is 13 for Enter, 27 for Esc, or the scan code with the flag at 1 when an arrow
    // key leaves the field: Up gives "72 1". The text comes back padded with blanks to the field's
    // width.
    std::string out;  // result, extended flag, text
};

TEST_F(WlibProgramTest, FieldEditorKeys) {
    // The two argument lists differ in the fourth value, the leave flag, which decides whether Up
    // and Down end the editor or are ignored.
    const std::vector<std::string> plain{"8", "XXXXXXXX", "0", "0", "abcdef"};
    const std::vector<std::string> leave{"8", "XXXXXXXX", "0", "1", "abcdef"};
    // Positions count from 0. In "Backspace moves back" three Rights reach the d at position 3,
    // Backspace takes out the c and steps to 2, and Z then overwrites the d, giving abZef. The
    // auto-advance cases send no Enter, yet 13 comes back once the last position is filled. The
    // picture of one 9 in a field of four governs the first position alone; after it a and b are
    // taken, while byte 82 hex and Tab are not.
    const std::vector<InputCase> cases{
        {"Home goes to the first position", plain, script({"End", "Home", "Z", "Enter"}), "13 0 [Zbcdef  ]"},
        {"End goes to the last position", plain, script({"End", "Z", "Enter"}), "13 0 [abcdef Z]"},
        {"a character at the last position stays there", plain, script({"End", "text:YZ", "Enter"}),
         "13 0 [abcdef Z]"},
        {"Left and Right move one position", plain, script({"Right", "Right", "Right", "Left", "Z", "Enter"}),
         "13 0 [abZdef  ]"},
        {"Left stops at the first position", plain, script({"Left", "Z", "Enter"}), "13 0 [Zbcdef  ]"},
        {"Right stops at the last position", plain, script({"End", "Right", "Right", "Z", "Enter"}),
         "13 0 [abcdef Z]"},
        {"Del pulls the rest left", plain, script({"Right", "Del", "Enter"}), "13 0 [acdef   ]"},
        {"Del at the last position blanks it", leave, script({"End", "Left", "Left", "Del", "Del", "Enter"}),
         "13 0 [abcde   ]"},
        {"Backspace removes the character before", plain, script({"Right", "Right", "Right", "Backspace", "Enter"}),
         "13 0 [abdef   ]"},
        {"Backspace moves back", plain, script({"Right", "Right", "Right", "Backspace", "Z", "Enter"}),
         "13 0 [abZef   ]"},
        {"Backspace at the first position does nothing", plain, script({"Backspace", "Z", "Enter"}),
         "13 0 [Zbcdef  ]"},
        {"typing overwrites and moves right", plain, script({"text:xy", "Enter"}), "13 0 [xycdef  ]"},
        {"Up and Down are ignored without the leave flag", plain, script({"Up", "Down", "Z", "Enter"}),
         "13 0 [Zbcdef  ]"},
        {"Up leaves with the leave flag", leave, script({"Z", "Up"}), "72 1 [Zbcdef  ]"},
        {"Down leaves with the leave flag", leave, script({"Down"}), "80 1 [abcdef  ]"},
        {"other special keys are ignored", plain, script({"F5", "PgDn", "Ins", "Z", "Enter"}), "13 0 [Zbcdef  ]"},
        {"Esc restores the text", plain, script({"text:XYZ", "Del", "Home", "Del", "Esc"}), "27 0 [abcdef  ]"},
        {"auto-advance ends at the last position", {"3", "XXX", "1", "0", "ab"}, script({"text:xyz"}),
         "13 0 [xyz]"},
        {"auto-advance after End", {"3", "XXX", "1", "0", "ab"}, script({"End", "q"}), "13 0 [abq]"},
        {"without auto-advance the last position waits for Enter", {"3", "XXX", "0", "0", "ab"},
         script({"text:xyzw", "Enter"}), "13 0 [xyw]"},
        {"! upper-cases letters only", {"6", "!!!!!!", "0", "0", ""}, script({"text:ab-1zé", "Enter"}),
         "13 0 [AB-1Z\x82]"},
        {"positions beyond the picture take printable characters", {"4", "9", "0", "0", ""},
         script({"text:1aé", "Tab", "b", "Enter"}), "13 0 [1ab ]"},
    };
    for (const InputCase& c : cases) {
        std::vector<std::string> args{"input"};
        args.insert(args.end(), c.args.begin(), c.args.end());
        const Result r = run(prog_, args, c.keys);
        EXPECT_EQ(r.code, 0) << c.what << "\n" << r.err;
        // The program ends its answer with a line end, which the table leaves out.
        EXPECT_EQ(r.out, c.out + "\n") << c.what;
    }
}

// Follows one edit on the screen itself, where the table of keys above looks at the returned text.
TEST_F(WlibProgramTest, FieldEditorShowsPromptAndTextAndRestoresItOnEsc) {
    withAttributes();
    const Result r = run(prog_, {"input", "8", "XXXXXXXX", "0", "0", "soy"}, script({"text:MAIZE", "Esc"}));
    ASSERT_EQ(r.code, 0) << r.err;
    const auto f = frames();
    // The script has two lines but six keys, because text:MAIZE counts as five. The stop here also
    // guards the indexes up to f[6] below.
    ASSERT_EQ(f.size(), 7u);  // five characters, Esc, the exit
    // Before the first key: the prompt in the colours it found (light grey
    // on black), the text padded in white on blue, the cursor on its start.
    EXPECT_EQ(f[0].header, "--- wlib_test_prog 1 key cursor=16,5 beeps=0");
    // The program fills each row with its own letter, a for row 0, so row 5 is all f where nothing
    // was written. The prompt takes columns 10 to 15 and the text columns 16 to 23; the two f
    // after it show that the padding stops at the field's width.
    EXPECT_EQ(f[0].rows[5].substr(0, 26), "ffffffffffCode: soy     ff");
    const auto hex = [](const char* a, int n) {
        std::string out;
        for (int i = 0; i < n; ++i) out += a;
        return out;
    };
    // Attributes are two hex digits a cell, so 26 cells make 52 characters: 16 cells before the
    // text, 8 of the field, 2 after it.
    EXPECT_EQ(f[0].attrs[5].substr(0, 52), hex("07", 16) + hex("1F", 8) + hex("07", 2));
    EXPECT_EQ(f[5].rows[5].substr(16, 8), "MAIZE   ");
    // Five characters typed from column 16 put the cursor on column 21.
    EXPECT_EQ(f[5].header, "--- wlib_test_prog 6 key cursor=21,5 beeps=0");
    EXPECT_EQ(f[6].rows[5].substr(16, 8), "soy     ");
}

// The picture 9 takes a sign as well as digits, so of x, - and 7 the x alone is refused. A refused
// key leaves both the text and the cursor where they were.
TEST_F(WlibProgramTest, ADigitFieldRefusesALetterWithOneBeep) {
    const Result r = run(prog_, {"input", "3", "999", "0", "0", ""}, script({"x", "-", "7", "Enter"}));
    ASSERT_EQ(r.code, 0) << r.err;
    EXPECT_EQ(r.out, "13 0 [-7 ]\n");
    const auto f = frames();
    ASSERT_EQ(f.size(), 5u);
    // The last seven characters of the header are compared, which is just the length of "beeps=0".
    EXPECT_EQ(f[0].header.substr(f[0].header.size() - 7), "beeps=0");
    EXPECT_EQ(f[1].header.substr(f[1].header.size() - 7), "beeps=1");  // after the refused x
    EXPECT_EQ(f[1].rows[5].substr(16, 3), "   ");
    // The total stays at 1 to the end, and the cursor at column 18 has moved two places from 16,
    // for the two accepted characters.
    EXPECT_EQ(f[4].header, "--- wlib_test_prog 5 exit cursor=18,5 beeps=1");
    EXPECT_EQ(f[4].rows[5].substr(16, 3), "-7 ");
}

struct FormCase {
    const char* what;
    const char* autoAdvance;
    std::string keys;
    // A field is padded to its width once the form has entered it. A text still at its own length,
    // such as [run], therefore shows that its field was not reached.
    std::string out;  // result, the three texts, the fields left in the form
};

// The form has three fields, 1, 10 and 8 wide. In the first case two Downs reach the third field,
// where x becomes X over the r; Up returns to the second, where Q replaces the backslash; the
// first Enter moves on and the second ends the form with 13. In the last case the texts fill the
// fields exactly, so the form ends with 13 and no Enter. The closing 0 holds after Esc as well.
TEST_F(WlibProgramTest, FormMovesBetweenFieldsAndEndsEmpty) {
    const std::vector<FormCase> cases{
        {"Down and Up move, Enter in the last field ends", "0",
         script({"Down", "Down", "x", "Up", "Q", "Enter", "Enter"}), "13 [c] [QSOY      ] [Xun     ] 0"},
        {"Up in the first and Down in the last field stay", "0",
         script({"Up", "d", "Down", "Down", "Down", "Enter"}), "13 [d] [\\SOY      ] [run     ] 0"},
        {"Enter goes to the next field", "0", script({"Enter", "Enter", "z", "Enter"}),
         "13 [c] [\\SOY      ] [Zun     ] 0"},
        {"Esc ends, restoring only the field it is in", "0", script({"e", "Enter", "text:ZZ", "Esc"}),
         "27 [e] [\\SOY      ] [run] 0"},
        {"a digit in the letter field is refused", "0", script({"7", "Esc"}), "27 [c] [\\SOY] [run] 0"},
        {"full fields move on by themselves", "1", script({"f", "text:\\MAIZE\\RUN", "text:abcdefgh"}),
         "13 [f] [\\MAIZE\\RUN] [ABCDEFGH] 0"},
    };
    for (const FormCase& c : cases) {
        const Result r = run(prog_, {"form", c.autoAdvance}, c.keys);
        EXPECT_EQ(r.code, 0) << c.what << "\n" << r.err;
        EXPECT_EQ(r.out, c.out + "\n") << c.what;
    }
}

struct ErrorCase {
    const char* which;
    const char* message;
};

TEST_F(WlibProgramTest, EveryCheckShowsItsMessageInTheErrorBoxAndEndsWithCode1) {
    // The pairs try both sides of a check: windows 0 and 16 lie just outside the valid numbers 1
    // to 15, and the border is too wide in one case and too high in the other.
    const std::vector<ErrorCase> cases{
        {"fgcolor", "W_FGCOLOR - Color out of range"},
        {"bgcolor", "W_BGCOLOR - Color out of range"},
        {"gotoxy", "W_GOTOXY - Cursor out of range"},
        {"dsp1", "W_DSP1 - Cursor out of range"},
        {"border-type", "BORDER - Incorrect border type"},
        {"border-fit-cols", "BORDER - Won't fit on screen"},
        {"border-fit-rows", "BORDER - Won't fit on screen"},
        {"def-small", "W_DEF - Window too small"},
        {"def-small-plain", "W_DEF - Window too small"},
        {"def-large", "W_DEF - Window too large"},
        {"def-16", "W_DEF - Too many defined windows"},
        {"open-0", "W_OPEN - Window number out of range"},
        {"open-16", "W_OPEN - Window number out of range"},
        {"open-undefined", "W_OPEN - Window not defined"},
        {"open-twice", "W_OPEN - Window already open"},
        {"open-fit", "W_OPEN - Window won't fit on screen"},
    };
    // The box: 39 x 6 at column 20, row 9, half-block border.
    for (const ErrorCase& c : cases) {
        // The one Enter answers the box; after it the program ends with code 1 instead of
        // returning to the failed call.
        const Result r = run(prog_, {"error", c.which}, script({"Enter"}));
        EXPECT_EQ(r.code, 1) << c.which << "\n" << r.err;
        EXPECT_EQ(r.out, "") << c.which;
        const auto f = frames();
        // One frame is the wait at the box and the other the exit, so a second box or a further
        // wait would fail here.
        ASSERT_EQ(f.size(), 2u) << c.which;
        EXPECT_NE(f[0].header.find(" key "), std::string::npos) << c.which;
        EXPECT_NE(f[0].header.find("beeps=1"), std::string::npos) << c.which;
        std::string message = c.message;
        // The box is 39 wide: two border columns, a blank inside each, and 35 for the text. The
        // longest messages of the table are exactly 35 characters, so this pads and does not cut.
        message.resize(35, ' ');
        std::string top, bottom;
        // The half blocks take several bytes each in UTF-8, so the string is built by appending
        // whole characters and not by repeating one char.
        for (int i = 0; i < 37; ++i) {
            top += "▄";
            bottom += "▀";
        }
        std::vector<std::string> box{
            "▄" + top + "▄",
            "▌" + std::string(37, ' ') + "▐",
            "▌ " + message + " ▐",
            "▌ " + std::string("Press any key to continue..") + std::string(8, ' ') + " ▐",
            "▌" + std::string(37, ' ') + "▐",
            "▀" + bottom + "▀",
        };
        for (size_t i = 0; i < box.size(); ++i) {
            const std::string& shown = f[0].rows[9 + i];
            // Row 9 + i is filled with its own letter, j for row 9. With 20 letters before the box
            // and 21 after it the row comes to 80 columns, and a box one column off or too wide
            // would break the comparison.
            const std::string letters(1, static_cast<char>('a' + 9 + i));
            std::string expect;
            for (int k = 0; k < 20; ++k) expect += letters;
            expect += box[i];
            for (int k = 0; k < 21; ++k) expect += letters;
            EXPECT_EQ(shown, expect) << c.which << " row " << 9 + i;
        }
        // The program ends with the box still on the screen.
        EXPECT_NE(f[1].header.find(" exit "), std::string::npos) << c.which;
        EXPECT_EQ(f[1].rows, f[0].rows) << c.which;
    }
}

TEST_F(WlibProgramTest, CursorOutOfRangeAlsoPrintsItsLineAtTheCursor) {
    // Column 80 is the first one past the right edge, since columns run from 0 to 79.
    const Result r = run(prog_, {"error", "gotoxy"}, script({"Enter"}));
    EXPECT_EQ(r.code, 1) << r.err;
    const auto f = frames();
    ASSERT_FALSE(f.empty());
    const std::string line = "w_gotoxy:cw_wid=80 cw_hgt=25 x=80 y=3";
    // One character more than the line is compared: the b after it is the row's own filling, so
    // nothing was written or cleared behind the text.
    EXPECT_EQ(f[0].rows[1].substr(0, line.size() + 1), line + "b");
    EXPECT_EQ(f[0].rows[0], std::string(80, 'a'));
}

TEST_F(WlibProgramTest, ScreenTestOfStartUp) {
    // The empty script gives no keys, so start-up has to finish without waiting for one.
    for (const char* mode : {"2", "3"}) {
        const Result r = run(prog_, {"mode", mode}, "");
        EXPECT_EQ(r.code, 0) << mode;
        EXPECT_EQ(r.out, "colour 1\n") << mode;
    }
    Result r = run(prog_, {"mode", "7"}, "");
    EXPECT_EQ(r.code, 0);
    EXPECT_EQ(r.out, "colour 0\n");
    // An unknown video mode: the three lines, and the program ends there.
    r = run(prog_, {"mode", "4"}, "");
    // The exit code is 0 here too; the empty output is what tells this end from a normal start,
    // which prints the colour line.
    EXPECT_EQ(r.code, 0);
    EXPECT_EQ(r.out, "");
    const auto f = frames();
    // The single frame is the exit: the message does not wait for a key.
    ASSERT_EQ(f.size(), 1u);
    // The message has 33 characters, and 47 blanks fill the row to 80.
    EXPECT_EQ(f[0].rows[0], "Unable to determine screen type -" + std::string(47, ' '));
    const std::string second = " Your computer is apparently incompatible with an IBM PC";
    EXPECT_EQ(f[0].rows[1], second + std::string(80 - second.size(), ' '));
    EXPECT_EQ(f[0].rows[2], std::string(80, ' '));
}

}  // namespace
