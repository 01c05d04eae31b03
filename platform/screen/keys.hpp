// Keys and mouse input as the PC gives them, and the key script items that
// stand for them.
#pragma once

#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace screen {

// Shift state bits of a key, as the BIOS keeps them (left Shift, Ctrl, Alt).
inline constexpr uint8_t kShift = 0x02;
inline constexpr uint8_t kCtrl = 0x04;
inline constexpr uint8_t kAlt = 0x08;

// A keystroke as the BIOS keyboard service gives it: the scan code, the
// character (0 for a special key such as F1 or an arrow, with the key
// named by its scan code) and the shift keys held.
struct Key {
    uint8_t scan = 0;
    uint8_t ch = 0;
    uint8_t shift = 0;
    // The BIOS's 16-bit form: scan code high, character low.
    uint16_t code() const { return static_cast<uint16_t>(scan << 8 | ch); }
    bool operator==(const Key&) const = default;
};

// The mouse as a back end reports it: the cell it is on, the buttons held
// (1 left, 2 right, 4 middle) and when, in seconds on any steady clock.
struct MouseInput {
    int col = 0;
    int row = 0;
    int buttons = 0;
    double time = 0;
    bool operator==(const MouseInput&) const = default;
};

// One piece of input from a back end.
using Input = std::variant<Key, MouseInput>;

// Scan codes of the keys the programs test by name.
namespace scan {
inline constexpr uint8_t Esc = 0x01, Backspace = 0x0E, Tab = 0x0F, Enter = 0x1C, Space = 0x39;
inline constexpr uint8_t F1 = 0x3B, F10 = 0x44, F11 = 0x85, F12 = 0x86;
inline constexpr uint8_t Home = 0x47, Up = 0x48, PgUp = 0x49, Left = 0x4B, Right = 0x4D,
                         End = 0x4F, Down = 0x50, PgDn = 0x51, Ins = 0x52, Del = 0x53;
}  // namespace scan

// One line of a key script, taken apart.
struct ScriptItem {
    std::vector<Input> inputs;  // keys and mouse states, in order
    int idle = 0;               // key tests that find nothing (an Idle item)
};

// A line that is no key script item; what() is the item as written.
class ScriptError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

// Parses a key script line (its line end already removed):
//  - blank lines and lines starting with '#' are comments (no inputs);
//  - a key name, case-blind (Enter, Esc, Tab, Backspace, Space, Ins, Del,
//    Home, End, PgUp, PgDn, Up, Down, Left, Right, F1-F12, or a letter,
//    digit or punctuation character) after any of the prefixes Shift-,
//    Ctrl-, Alt-: the PC keyboard's scan code and character;
//  - a line of one character types it (a character of the PC set outside
//    ASCII comes with scan code 0);
//  - "text:" types the rest of the line;
//  - "Click c r", "DoubleClick c r" (left button), "Mouse c r buttons":
//    the mouse on cell (c, r), 0-based; `time` is the script's clock for
//    the line, so that only a DoubleClick makes a double click;
//  - "Idle n": the next n key tests find no key.
// Throws ScriptError for anything else, and for a key combination that the
// PC keyboard does not give (Ctrl-1).
ScriptItem parseScriptLine(std::string_view line, double time = 0);

// The keystroke of one typed character (a PC code): letters, digits and
// punctuation with their scan codes and Shift where the character needs it.
Key typedKey(uint8_t ch);

}  // namespace screen
