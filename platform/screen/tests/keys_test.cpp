/*
 * Checks how one line of a key script becomes a list of key and mouse inputs, an idle count, or a
 * ScriptError. Expected keys are written as 16-bit words and split by a helper, so the tables read
 * like PC keyboard codes. Two other helpers unwrap the parsed inputs, one for lines that give a
 * single key and one for lines that type several. The parser is called on single lines, so no test
 * depends on an earlier one.
 */
#include "screen/keys.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using screen::Key;
using screen::kAlt;
using screen::kCtrl;
using screen::kShift;
using screen::MouseInput;
using screen::parseScriptLine;
using screen::ScriptError;

// Splits a word into scan code (high byte) and character (low byte): 0x1C0D gives scan code 0x1C
// and character 0x0D.
Key key(uint16_t code, uint8_t shift = 0) {
    return Key{static_cast<uint8_t>(code >> 8), static_cast<uint8_t>(code & 0xFF), shift};
}

// The one key of a script line.
Key only(const std::string& line) {
    const auto item = parseScriptLine(line);
    EXPECT_EQ(item.inputs.size(), 1u) << line;
    // EXPECT_EQ does not leave the function, so this check keeps a wrong count or a mouse input
    // from reaching the access below. The caller's comparison then works on a default Key.
    if (item.inputs.size() != 1 || !std::holds_alternative<Key>(item.inputs[0])) return Key{};
    return std::get<Key>(item.inputs[0]);
}

std::vector<Key> keysOf(const std::string& line) {
    std::vector<Key> out;
    // std::get throws if the input is not a key, which fails the test, so this helper suits only
    // lines that type keys.
    for (const auto& in : parseScriptLine(line).inputs) out.push_back(std::get<Key>(in));
    return out;
}

struct Case {
    // The code has the scan code in its high byte and the character in its low byte; shift holds
    // the modifier bits expected with it.
    const char* line;
    uint16_t code;
    uint8_t shift;
};

TEST(KeyScript, EveryKeyNameGivesThePcKeyboardsCodes) {
    const Case cases[] = {
        {"Enter", 0x1C0D, 0},    {"Esc", 0x011B, 0},     {"Tab", 0x0F09, 0},
        {"Backspace", 0x0E08, 0}, {"Space", 0x3920, 0},  {"Ins", 0x5200, 0},
        {"Del", 0x5300, 0},      {"Home", 0x4700, 0},    {"End", 0x4F00, 0},
        {"PgUp", 0x4900, 0},     {"PgDn", 0x5100, 0},    {"Up", 0x4800, 0},
        {"Down", 0x5000, 0},     {"Left", 0x4B00, 0},    {"Right", 0x4D00, 0},
        {"F1", 0x3B00, 0},       {"F2", 0x3C00, 0},      {"F3", 0x3D00, 0},
        {"F4", 0x3E00, 0},       {"F5", 0x3F00, 0},      {"F6", 0x4000, 0},
        {"F7", 0x4100, 0},       {"F8", 0x4200, 0},      {"F9", 0x4300, 0},
        {"F10", 0x4400, 0},      {"F11", 0x8500, 0},     {"F12", 0x8600, 0},
        // Names are case-blind; blanks around an item do not count.
        {"enter", 0x1C0D, 0},    {"PGDN", 0x5100, 0},    {"  f10  ", 0x4400, 0},
    };
    for (const Case& c : cases) EXPECT_EQ(only(c.line), key(c.code, c.shift)) << c.line;
}

TEST(KeyScript, ModifiersGiveTheShiftedCtrlAndAltCodes) {
    const Case cases[] = {
        // Function keys: the four scan code ranges, and F11/F12 beyond them.
        {"Shift-F1", 0x5400, kShift}, {"Ctrl-F5", 0x6200, kCtrl},  {"Alt-F10", 0x7100, kAlt},
        {"Shift-F11", 0x8700, kShift}, {"Ctrl-F12", 0x8A00, kCtrl}, {"Alt-F12", 0x8C00, kAlt},
        // Letters: the character, its control code, or 0 with Alt; case-blind.
        {"Alt-X", 0x2D00, kAlt},      {"alt-x", 0x2D00, kAlt},     {"Ctrl-A", 0x1E01, kCtrl},
        {"Ctrl-y", 0x1519, kCtrl},    {"Shift-q", 0x1051, kShift}, {"Alt-Q", 0x1000, kAlt},
        // Digits and punctuation.
        {"Alt-1", 0x7800, kAlt},      {"Alt-0", 0x8100, kAlt},     {"Alt-=", 0x8300, kAlt},
        {"Alt--", 0x8200, kAlt},      {"Ctrl--", 0x0C1F, kCtrl},   {"Ctrl-[", 0x1A1B, kCtrl},
        // Editing and cursor keys.
        {"Shift-Tab", 0x0F00, kShift}, {"Ctrl-Left", 0x7300, kCtrl}, {"Ctrl-Right", 0x7400, kCtrl},
        {"Ctrl-PgUp", 0x8400, kCtrl}, {"Ctrl-PgDn", 0x7600, kCtrl}, {"Ctrl-Home", 0x7700, kCtrl},
        {"Ctrl-End", 0x7500, kCtrl},  {"Alt-Up", 0x9800, kAlt},    {"Ctrl-Enter", 0x1C0A, kCtrl},
        {"Alt-Backspace", 0x0E00, kAlt}, {"Shift-Del", 0x5300, kShift}, {"Alt-Esc", 0x0100, kAlt},
        // Several modifiers: all held, the code of the strongest.
        {"Ctrl-Shift-F5", 0x6200, kCtrl | kShift}, {"Shift-Alt-A", 0x1E00, kAlt | kShift},
    };
    // The modifier bits and the code are checked apart. Ctrl-Shift-F5 has the code of Ctrl-F5,
    // 0x6200, but carries both bits. Ctrl-A keeps the scan code 0x1E and takes character 1, while
    // Alt-1 changes the scan code itself, to 0x78.
    for (const Case& c : cases) EXPECT_EQ(only(c.line), key(c.code, c.shift)) << c.line;
}

TEST(KeyScript, OneCharacterLinesTypeThatCharacter) {
    const Case cases[] = {
        {"a", 0x1E61, 0},      {"A", 0x1E41, kShift}, {"z", 0x2C7A, 0},   {"7", 0x0837, 0},
        {"&", 0x0826, kShift}, {"-", 0x0C2D, 0},      {"?", 0x353F, kShift}, {".", 0x342E, 0},
        // A character of the PC set outside ASCII comes with scan code 0.
        {"é", 0x0082, 0},      {"°", 0x00F8, 0},
    };
    // A character brings its own Shift bit: a and A share scan code 0x1E, but A comes with kShift
    // although the line names no modifier.
    for (const Case& c : cases) EXPECT_EQ(only(c.line), key(c.code, c.shift)) << c.line;
}

TEST(KeyScript, TextTypesTheRestOfTheLine) {
    EXPECT_EQ(keysOf("text:Ab 1"),
              (std::vector<Key>{key(0x1E41, kShift), key(0x3062), key(0x3920), key(0x0231)}));
    // Blanks after the colon are typed; the prefix is case-blind.
    EXPECT_EQ(keysOf("TEXT: x "), (std::vector<Key>{key(0x3920), key(0x2D78), key(0x3920)}));
    // A '#' that a comment line cannot give.
    EXPECT_EQ(keysOf("text:#"), (std::vector<Key>{key(0x0423, kShift)}));
    // Keys are counted by character, not by byte: the degree sign takes two bytes in UTF-8, so
    // five bytes give four keys.
    EXPECT_EQ(keysOf("text:25°C").size(), 4u);
    EXPECT_TRUE(keysOf("text:").empty());
}

TEST(KeyScript, MouseItems) {
    // The second argument comes back as the last field of each MouseInput, here 7. A click is a
    // press and a release, so the buttons field goes from 1 to 0 at the same position.
    const auto click = parseScriptLine("Click 10 4", 7).inputs;
    ASSERT_EQ(click.size(), 2u);
    EXPECT_EQ(std::get<MouseInput>(click[0]), (MouseInput{10, 4, 1, 7}));
    EXPECT_EQ(std::get<MouseInput>(click[1]), (MouseInput{10, 4, 0, 7}));

    const auto dbl = parseScriptLine("doubleclick 79 24", 3).inputs;
    // Two press and release pairs, all from one line and so with the same last field, 3. Column 79
    // and row 24 are the highest a script may name.
    ASSERT_EQ(dbl.size(), 4u);
    EXPECT_EQ(std::get<MouseInput>(dbl[2]), (MouseInput{79, 24, 1, 3}));
    EXPECT_EQ(std::get<MouseInput>(dbl[3]), (MouseInput{79, 24, 0, 3}));

    // A Mouse item gives one state and no release of its own. Without a second argument the last
    // field is 0.
    const auto move = parseScriptLine("Mouse 0 0 6").inputs;
    ASSERT_EQ(move.size(), 1u);
    EXPECT_EQ(std::get<MouseInput>(move[0]), (MouseInput{0, 0, 6, 0}));
}

TEST(KeyScript, IdleCommentsAndBlankLines) {
    EXPECT_EQ(parseScriptLine("Idle 5").idle, 5);
    EXPECT_TRUE(parseScriptLine("Idle 5").inputs.empty());
    // These lines are accepted and give neither input nor idle count, which sets them apart from
    // the refused items in the next test.
    for (const char* line : {"", "   ", "# a comment", "#", "  # indented"}) {
        const auto item = parseScriptLine(line);
        EXPECT_TRUE(item.inputs.empty()) << line;
        EXPECT_EQ(item.idle, 0) << line;
    }
}

TEST(KeyScript, UnknownItemsAreRefusedWithTheItem) {
    // The numeric cases sit just past the limits: column 80, row 25 and buttons 8, which needs a
    // fourth bit. The others have a wrong name, a modifier without a usable key, or missing,
    // malformed or surplus arguments.
    for (const char* line :
         {"Enterr", "F13", "F0", "Hyper-A", "Alt-", "Ctrl-1", "Ctrl-Fx", "Click 80 0",
          "Click 0 25", "Click 1", "Click a b", "Mouse 1 1 8", "Mouse 1 1", "Idle", "Idle -1",
          "Idle x", "Enter Esc", "€", "text:€"}) {
        try {
            parseScriptLine(line);
            ADD_FAILURE() << "accepted: " << line;
        } catch (const ScriptError& e) {
            // The exception's text has to be a piece of the line itself, so that the caller can
            // put the file name and line number in front of it.
            EXPECT_NE(std::string(line).find(e.what()), std::string::npos) << line;
        }
    }
}

}  // namespace
