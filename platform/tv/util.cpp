/*
 * Does rectangle arithmetic, translates between Alt keystrokes and characters, reads the "~" marks
 * in texts and fills the one-row buffer that views compose before writing to the screen. The
 * buffer methods share one cell layout, attribute in the high byte and character in the low byte.
 * Columns outside 0 to maxWidth - 1 are dropped, so a text may start left of the row.
 */
#include "tv/util.hpp"

#include <algorithm>

namespace tv {

void TRect::move(int dx, int dy) {
    a.x += dx;
    a.y += dy;
    b.x += dx;
    b.y += dy;
}

void TRect::grow(int dx, int dy) {
    a.x -= dx;
    a.y -= dy;
    b.x += dx;
    b.y += dy;
}

// Rectangles that don't overlap give b at or before a on some axis, which isEmpty() and contains()
// treat as no cells: columns 0-5 with 8-10 become 8-5.
void TRect::intersect(const TRect& r) {
    a.x = std::max(a.x, r.a.x);
    a.y = std::max(a.y, r.a.y);
    b.x = std::min(b.x, r.b.x);
    b.y = std::min(b.y, r.b.y);
}

void TRect::Union(const TRect& r) {
    a.x = std::min(a.x, r.a.x);
    a.y = std::min(a.y, r.a.y);
    b.x = std::max(b.x, r.b.x);
    b.y = std::max(b.y, r.b.y);
}

namespace {

// Scan codes of the letters A-Z and of the digits 1-9, 0 on the top row.
constexpr uint8_t kLetterScan[26] = {0x1E, 0x30, 0x2E, 0x20, 0x12, 0x21, 0x22, 0x23, 0x17,
                                     0x24, 0x25, 0x26, 0x32, 0x31, 0x18, 0x19, 0x10, 0x13,
                                     0x1F, 0x14, 0x16, 0x2F, 0x11, 0x2D, 0x15, 0x2C};

}  // namespace

uint8_t upCase(uint8_t ch) {
    return ch >= 'a' && ch <= 'z' ? static_cast<uint8_t>(ch - 'a' + 'A') : ch;
}

// Letters index the scan table after upper-casing, so 'x' and 'X' both take entry 23, 0x2D, and
// give 0x2D00, which is kbAltX.
uint16_t getAltCode(uint8_t ch) {
    ch = upCase(ch);
    if (ch >= 'A' && ch <= 'Z') return static_cast<uint16_t>(kLetterScan[ch - 'A'] << 8);
    // Alt with the top-row digits: 1-9 are 0x78-0x80, 0 is 0x81.
    if (ch >= '1' && ch <= '9') return static_cast<uint16_t>((0x78 + ch - '1') << 8);
    if (ch == '0') return 0x8100;
    return 0;
}

uint8_t getAltChar(uint16_t keyCode) {
    // A nonzero low byte means the key carries a character, so it is no Alt keystroke.
    if ((keyCode & 0xFF) != 0) return 0;
    const int scan = keyCode >> 8;
    for (int i = 0; i < 26; ++i) {
        if (kLetterScan[i] == scan) return static_cast<uint8_t>('A' + i);
    }
    if (scan >= 0x78 && scan <= 0x80) return static_cast<uint8_t>('1' + scan - 0x78);
    if (scan == 0x81) return '0';
    return 0;
}

uint8_t hotKey(std::string_view text) {
    const size_t p = text.find('~');
    // A "~" at the very end has no character after it and counts as no hot letter.
    if (p == std::string_view::npos || p + 1 >= text.size()) return 0;
    return upCase(static_cast<uint8_t>(text[p + 1]));
}

int cstrlen(std::string_view text) {
    return static_cast<int>(text.size() - static_cast<size_t>(std::count(text.begin(), text.end(), '~')));
}

// ---- TDrawBuffer

namespace {

uint16_t cell(uint8_t c, uint8_t attr) {
    return static_cast<uint16_t>(attr << 8 | c);
}

}  // namespace

void TDrawBuffer::moveChar(int indent, unsigned ch, unsigned attribute, int count) {
    const auto c = static_cast<uint8_t>(ch);
    const auto attr = static_cast<uint8_t>(attribute);
    for (int i = indent; i < indent + count && i < maxWidth; ++i) {
        if (i < 0) continue;
        // Attribute 0 keeps each cell's colour and, on the next line, character 0 keeps its
        // character, so one call can recolour without retyping.
        const uint8_t a = attr ? attr : static_cast<uint8_t>(data[i] >> 8);
        data[i] = c ? cell(c, a) : cell(static_cast<uint8_t>(data[i] & 0xFF), a);
    }
}

void TDrawBuffer::moveStr(int indent, std::string_view str, unsigned attribute) {
    const auto attr = static_cast<uint8_t>(attribute);
    int i = indent;
    for (const char ch : str) {
        if (i >= maxWidth) break;
        if (i >= 0) {
            const uint8_t a = attr ? attr : static_cast<uint8_t>(data[i] >> 8);
            data[i] = cell(static_cast<uint8_t>(ch), a);
        }
        ++i;
    }
}

void TDrawBuffer::moveCStr(int indent, std::string_view str, TAttrPair attrs) {
    int i = indent;
    bool high = false;
    for (const char ch : str) {
        if (ch == '~') {
            // The marks take no column, matching cstrlen(): "~F~ile" fills four cells, F in the
            // high attribute and the rest in the low one.
            high = !high;
            continue;
        }
        if (i >= maxWidth) break;
        if (i >= 0) {
            const auto a = static_cast<uint8_t>(high ? attrs >> 8 : attrs & 0xFF);
            data[i] = cell(static_cast<uint8_t>(ch), a);
        }
        ++i;
    }
}

void TDrawBuffer::putAttribute(int indent, unsigned attr) {
    if (indent >= 0 && indent < maxWidth) {
        data[indent] = cell(static_cast<uint8_t>(data[indent] & 0xFF), static_cast<uint8_t>(attr));
    }
}

void TDrawBuffer::putChar(int indent, unsigned c) {
    if (indent >= 0 && indent < maxWidth) data[indent] = static_cast<uint16_t>((data[indent] & 0xFF00) | (c & 0xFF));
}

}  // namespace tv
