/*
 * Turns a line of key script into the keystrokes and mouse states it stands for, and a single PC
 * character into its keystroke. parseScriptLine tries the forms of a line in a fixed order, which
 * decides what an ambiguous line means. Named keys and typed characters meet in charCodes, which
 * looks up the scan code tables, and in fromCode, which splits a 16-bit code into a Key. The
 * helpers report failure by an empty result, zero or false; parseScriptLine turns that into a
 * ScriptError. Nothing is kept between calls.
 */
#include "screen/keys.hpp"

#include <array>
#include <cctype>
#include <charconv>
#include <optional>

#include "screen/cp437.hpp"

namespace screen {

namespace {

constexpr uint16_t kNone = 0xFFFF;

// A key's codes alone and with Shift, Ctrl and Alt (scan << 8 | character);
// kNone where the PC keyboard gives no keystroke.
struct Codes {
    uint16_t plain, shift, ctrl, alt;
};

struct NamedKey {
    std::string_view name;
    Codes codes;
};

constexpr uint16_t fk(int scan) {
    return static_cast<uint16_t>(scan << 8);
}

// The names are in lower case because namedKey lowers the item before it compares.
constexpr std::array<NamedKey, 27> kNamed = {{
    {"enter", {0x1C0D, 0x1C0D, 0x1C0A, 0x1C00}},
    {"esc", {0x011B, 0x011B, 0x011B, 0x0100}},
    {"tab", {0x0F09, 0x0F00, 0x9400, 0xA500}},
    {"backspace", {0x0E08, 0x0E08, 0x0E7F, 0x0E00}},
    {"space", {0x3920, 0x3920, 0x3920, 0x3920}},
    {"ins", {0x5200, 0x5200, 0x9200, 0xA200}},
    {"del", {0x5300, 0x5300, 0x9300, 0xA300}},
    {"home", {0x4700, 0x4700, 0x7700, 0x9700}},
    {"end", {0x4F00, 0x4F00, 0x7500, 0x9F00}},
    {"pgup", {0x4900, 0x4900, 0x8400, 0x9900}},
    {"pgdn", {0x5100, 0x5100, 0x7600, 0xA100}},
    {"up", {0x4800, 0x4800, 0x8D00, 0x9800}},
    {"down", {0x5000, 0x5000, 0x9100, 0xA000}},
    {"left", {0x4B00, 0x4B00, 0x7300, 0x9B00}},
    {"right", {0x4D00, 0x4D00, 0x7400, 0x9D00}},
    {"f1", {fk(0x3B), fk(0x54), fk(0x5E), fk(0x68)}},
    {"f2", {fk(0x3C), fk(0x55), fk(0x5F), fk(0x69)}},
    {"f3", {fk(0x3D), fk(0x56), fk(0x60), fk(0x6A)}},
    {"f4", {fk(0x3E), fk(0x57), fk(0x61), fk(0x6B)}},
    {"f5", {fk(0x3F), fk(0x58), fk(0x62), fk(0x6C)}},
    {"f6", {fk(0x40), fk(0x59), fk(0x63), fk(0x6D)}},
    {"f7", {fk(0x41), fk(0x5A), fk(0x64), fk(0x6E)}},
    {"f8", {fk(0x42), fk(0x5B), fk(0x65), fk(0x6F)}},
    {"f9", {fk(0x43), fk(0x5C), fk(0x66), fk(0x70)}},
    {"f10", {fk(0x44), fk(0x5D), fk(0x67), fk(0x71)}},
    {"f11", {fk(0x85), fk(0x87), fk(0x89), fk(0x8B)}},
    {"f12", {fk(0x86), fk(0x88), fk(0x8A), fk(0x8C)}},
}};

// The character keys of the main keyboard: the character alone and with
// Shift, the scan code, and the Ctrl and Alt keystrokes.
struct CharKey {
    char plain, shifted;
    uint8_t scan;
    uint16_t ctrl, alt;
};

// Space is not in this table, so namedKey finds it by name and typedKey handles it apart. A Ctrl
// code with character 0 is still a keystroke: Ctrl-2 is 0x0300, unlike Ctrl-1, which has kNone.
constexpr std::array<CharKey, 21> kCharKeys = {{
    {'1', '!', 0x02, kNone, 0x7800},   {'2', '@', 0x03, 0x0300, 0x7900},
    {'3', '#', 0x04, kNone, 0x7A00},   {'4', '$', 0x05, kNone, 0x7B00},
    {'5', '%', 0x06, kNone, 0x7C00},   {'6', '^', 0x07, 0x071E, 0x7D00},
    {'7', '&', 0x08, kNone, 0x7E00},   {'8', '*', 0x09, kNone, 0x7F00},
    {'9', '(', 0x0A, kNone, 0x8000},   {'0', ')', 0x0B, kNone, 0x8100},
    {'-', '_', 0x0C, 0x0C1F, 0x8200},  {'=', '+', 0x0D, kNone, 0x8300},
    {'[', '{', 0x1A, 0x1A1B, 0x1A00},  {']', '}', 0x1B, 0x1B1D, 0x1B00},
    {';', ':', 0x27, kNone, 0x2700},   {'\'', '"', 0x28, kNone, 0x2800},
    {'`', '~', 0x29, kNone, 0x2900},   {'\\', '|', 0x2B, 0x2B1C, 0x2B00},
    {',', '<', 0x33, kNone, 0x3300},   {'.', '>', 0x34, kNone, 0x3400},
    {'/', '?', 0x35, kNone, 0x3500},
}};

// Scan codes of the letters a-z.
constexpr std::array<uint8_t, 26> kLetterScan = {
    0x1E, 0x30, 0x2E, 0x20, 0x12, 0x21, 0x22, 0x23, 0x17, 0x24, 0x25, 0x26, 0x32,
    0x31, 0x18, 0x19, 0x10, 0x13, 0x1F, 0x14, 0x16, 0x2F, 0x11, 0x2D, 0x15, 0x2C};

std::string lower(std::string_view s) {
    std::string out(s);
    // The cast matters for UTF-8 bytes, which are negative where char is signed; std::tolower is
    // undefined for those.
    for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

// The result points into the caller's text, which parseScriptLine relies on to work out an offset.
std::string_view trim(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
    return s;
}

// The prefix must be in lower case, as only the text is lowered.
bool startsWithCi(std::string_view s, std::string_view prefix) {
    return s.size() >= prefix.size() && lower(s.substr(0, prefix.size())) == prefix;
}

// The codes of a character key (a letter in either case, a digit or a
// punctuation character, plain or shifted); `shifted` tells whether the
// character itself needs Shift.
std::optional<Codes> charCodes(char c, bool& shifted) {
    shifted = false;
    const auto u = static_cast<unsigned char>(c);
    if (std::isalpha(u)) {
        const int i = std::tolower(u) - 'a';
        const auto s = static_cast<uint16_t>(kLetterScan[static_cast<size_t>(i)] << 8);
        shifted = std::isupper(u) != 0;
        // The Ctrl character is the letter's place in the alphabet, and Alt has no character: 'a'
        // gives 0x1E61, 0x1E41, 0x1E01 and 0x1E00.
        return Codes{static_cast<uint16_t>(s | ('a' + i)), static_cast<uint16_t>(s | ('A' + i)),
                     static_cast<uint16_t>(s | (i + 1)), s};
    }
    for (const CharKey& k : kCharKeys) {
        if (c == k.plain || c == k.shifted) {
            // Either character finds the same entry: '!' matches the key of '1' and sets the flag,
            // with 0x0231 plain and 0x0221 shifted.
            shifted = c == k.shifted;
            const auto s = static_cast<uint16_t>(k.scan << 8);
            return Codes{static_cast<uint16_t>(s | static_cast<unsigned char>(k.plain)),
                         static_cast<uint16_t>(s | static_cast<unsigned char>(k.shifted)), k.ctrl,
                         k.alt};
        }
    }
    return std::nullopt;
}

Key fromCode(uint16_t code, uint8_t shift) {
    return Key{static_cast<uint8_t>(code >> 8), static_cast<uint8_t>(code & 0xFF), shift};
}

// Bytes of the one UTF-8 character at the start of `s`; 0 when it is none.
size_t utf8Length(std::string_view s) {
    if (s.empty()) return 0;
    const auto b = static_cast<unsigned char>(s[0]);
    const size_t n = b < 0x80 ? 1 : (b & 0xE0) == 0xC0 ? 2 : (b & 0xF0) == 0xE0 ? 3 : (b & 0xF8) == 0xF0 ? 4 : 0;
    if (n == 0 || n > s.size()) return 0;
    for (size_t k = 1; k < n; ++k) {
        if ((static_cast<unsigned char>(s[k]) & 0xC0) != 0x80) return 0;
    }
    return n;
}

// The keys that type a UTF-8 text; false when a character is not in the PC set.
bool typeText(std::string_view text, std::vector<Input>& out) {
    while (!text.empty()) {
        const size_t n = utf8Length(text);
        if (n == 0) return false;
        const std::string code = cp437::fromUtf8(text.substr(0, n), '\0');
        // A zero code counts as a failure unless the text itself holds a NUL. Keys added before
        // the failure stay in the vector; parseScriptLine throws and drops them.
        if (code.size() != 1 || (code[0] == '\0' && text[0] != '\0')) return false;
        out.emplace_back(typedKey(static_cast<uint8_t>(code[0])));
        text.remove_prefix(n);
    }
    return true;
}

// The whole word has to be a number from lo to hi, both included: 12x stops short of the end, and
// a value too big for an int sets the error code.
std::optional<int> number(std::string_view word, int lo, int hi) {
    int v = 0;
    const auto [end, ec] = std::from_chars(word.data(), word.data() + word.size(), v);
    if (ec != std::errc() || end != word.data() + word.size() || v < lo || v > hi) {
        return std::nullopt;
    }
    return v;
}

std::vector<std::string_view> words(std::string_view s) {
    std::vector<std::string_view> out;
    size_t i = 0;
    while (i < s.size()) {
        while (i < s.size() && (s[i] == ' ' || s[i] == '\t')) ++i;
        const size_t start = i;
        while (i < s.size() && s[i] != ' ' && s[i] != '\t') ++i;
        if (i > start) out.push_back(s.substr(start, i - start));
    }
    return out;
}

// A key name after its modifier prefixes.
std::optional<Key> namedKey(std::string_view item) {
    uint8_t shift = 0;
    std::string_view rest = item;
    for (;;) {
        // The strict size tests leave at least one character for the key. Ctrl-- thus names the
        // minus key with Ctrl, while Ctrl- alone matches no prefix and is refused further down.
        // Prefixes may come in any order, and a repeated one changes nothing.
        if (rest.size() > 6 && startsWithCi(rest, "shift-")) {
            shift |= kShift;
            rest.remove_prefix(6);
        } else if (rest.size() > 5 && startsWithCi(rest, "ctrl-")) {
            shift |= kCtrl;
            rest.remove_prefix(5);
        } else if (rest.size() > 4 && startsWithCi(rest, "alt-")) {
            shift |= kAlt;
            rest.remove_prefix(4);
        } else {
            break;
        }
    }
    std::optional<Codes> codes;
    const std::string name = lower(rest);
    for (const NamedKey& k : kNamed) {
        if (name == k.name) codes = k.codes;
    }
    if (!codes && rest.size() == 1) {
        bool shifted = false;
        codes = charCodes(rest[0], shifted);
        // A letter after a prefix names the key, in either case; a shifted
        // punctuation character holds Shift itself.
        const bool letter = std::isalpha(static_cast<unsigned char>(rest[0])) != 0;
        if (shifted && !(letter && shift != 0)) shift |= kShift;
    }
    if (!codes) return std::nullopt;
    // Alt outranks Ctrl, and Ctrl outranks Shift, but the key keeps all the bits: Ctrl-Shift-F1
    // gets the Ctrl code 0x5E00 with shift state 0x06.
    const uint16_t code = (shift & kAlt)    ? codes->alt
                          : (shift & kCtrl) ? codes->ctrl
                          : (shift & kShift) ? codes->shift
                                             : codes->plain;
    if (code == kNone) return std::nullopt;
    return fromCode(code, shift);
}

}  // namespace

Key typedKey(uint8_t ch) {
    bool shifted = false;
    // The ASCII test drops a match for a code from 0x80 up, so such a character goes on to the
    // default case with scan code 0.
    if (const auto codes = charCodes(static_cast<char>(ch), shifted); codes && ch < 0x80) {
        return fromCode(shifted ? codes->shift : codes->plain, shifted ? kShift : 0);
    }
    switch (ch) {
        case ' ': return Key{scan::Space, ' ', 0};
        case '\r': return Key{scan::Enter, '\r', 0};
        case '\t': return Key{scan::Tab, '\t', 0};
        case 8: return Key{scan::Backspace, 8, 0};
        case 27: return Key{scan::Esc, 27, 0};
        default: return Key{0, ch, 0};
    }
}

ScriptItem parseScriptLine(std::string_view line, double time) {
    ScriptItem item;
    const std::string_view t = trim(line);
    // A lone # is a comment, so typing one takes text:# or Shift-3.
    if (t.empty() || t.front() == '#') return item;
    if (startsWithCi(t, "text:")) {
        // The text is cut from the untrimmed line, so blanks after the colon and at the end of the
        // line are typed too. The 5 is the length of the prefix.
        const auto at = static_cast<size_t>(t.data() - line.data()) + 5;
        if (!typeText(line.substr(at), item.inputs)) throw ScriptError(std::string(t));
        return item;
    }
    // This comes before the key names, so a lone A is typed with Shift held. Malformed UTF-8 has
    // length 0 and goes on to the words.
    if (utf8Length(t) == t.size()) {
        if (!typeText(t, item.inputs)) throw ScriptError(std::string(t));
        return item;
    }
    const auto w = words(t);
    const std::string verb = lower(w[0]);
    if ((verb == "click" || verb == "doubleclick") && w.size() == 3) {
        const auto c = number(w[1], 0, 79);
        const auto r = number(w[2], 0, 24);
        if (c && r) {
            const int clicks = verb == "click" ? 1 : 2;
            // Each click is a press followed by a release at the same time. A DoubleClick thus has
            // its two presses zero seconds apart on one cell, which Screen::takeMouse takes as a
            // pair.
            for (int k = 0; k < clicks; ++k) {
                item.inputs.emplace_back(MouseInput{*c, *r, 1, time});
                item.inputs.emplace_back(MouseInput{*c, *r, 0, time});
            }
            return item;
        }
    } else if (verb == "mouse" && w.size() == 4) {
        const auto c = number(w[1], 0, 79);
        const auto r = number(w[2], 0, 24);
        // Three button bits make 0 to 7. One state is added with no release, so the buttons stay
        // held until a later line changes them.
        const auto b = number(w[3], 0, 7);
        if (c && r && b) {
            item.inputs.emplace_back(MouseInput{*c, *r, *b, time});
            return item;
        }
    } else if (verb == "idle" && w.size() == 2) {
        if (const auto n = number(w[1], 0, 1000000)) {
            item.idle = *n;
            return item;
        }
    } else if (w.size() == 1) {
        if (const auto key = namedKey(t)) {
            item.inputs.emplace_back(*key);
            return item;
        }
    }
    // Verbs with a wrong word count or a number out of range fall through to here: Click 80 0
    // fails, as column 79 is the last.
    throw ScriptError(std::string(t));
}

}  // namespace screen
