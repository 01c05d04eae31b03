/*
 * Turns PC character codes into Unicode glyphs and back, and carries both directions over to UTF-8
 * text. On the way out a code picks its glyph from one of two tables, or stands for itself in the
 * ASCII range, and appendUtf8 encodes the result. On the way back fromUtf8 decodes one sequence at
 * a time and asks fromUnicode for the code, which searches a list built from the same two tables,
 * so the two directions cannot disagree. Several code points can lead to one code: both U+25D9 and
 * a plain line feed give 10.
 */
#include "screen/cp437.hpp"

#include <algorithm>
#include <array>
#include <utility>

namespace cp437 {

namespace {

// Glyphs of codes 0-31 (0 as a blank) and 127-255; 32-126 are ASCII.
constexpr std::array<char32_t, 32> kLow = {
    0x0020, 0x263A, 0x263B, 0x2665, 0x2666, 0x2663, 0x2660, 0x2022, 0x25D8, 0x25CB, 0x25D9,
    0x2642, 0x2640, 0x266A, 0x266B, 0x263C, 0x25BA, 0x25C4, 0x2195, 0x203C, 0x00B6, 0x00A7,
    0x25AC, 0x21A8, 0x2191, 0x2193, 0x2192, 0x2190, 0x221F, 0x2194, 0x25B2, 0x25BC};

// Indexed by code - 127, hence 255 - 127 + 1 = 129 entries. The number after each row is the code
// of its first glyph: 179 is the fourth of the row marked 176, 0x2502.
constexpr std::array<char32_t, 129> kHigh = {
    0x2302,  // 127
    0x00C7, 0x00FC, 0x00E9, 0x00E2, 0x00E4, 0x00E0, 0x00E5, 0x00E7,  // 128
    0x00EA, 0x00EB, 0x00E8, 0x00EF, 0x00EE, 0x00EC, 0x00C4, 0x00C5,  // 136
    0x00C9, 0x00E6, 0x00C6, 0x00F4, 0x00F6, 0x00F2, 0x00FB, 0x00F9,  // 144
    0x00FF, 0x00D6, 0x00DC, 0x00A2, 0x00A3, 0x00A5, 0x20A7, 0x0192,  // 152
    0x00E1, 0x00ED, 0x00F3, 0x00FA, 0x00F1, 0x00D1, 0x00AA, 0x00BA,  // 160
    0x00BF, 0x2310, 0x00AC, 0x00BD, 0x00BC, 0x00A1, 0x00AB, 0x00BB,  // 168
    0x2591, 0x2592, 0x2593, 0x2502, 0x2524, 0x2561, 0x2562, 0x2556,  // 176
    0x2555, 0x2563, 0x2551, 0x2557, 0x255D, 0x255C, 0x255B, 0x2510,  // 184
    0x2514, 0x2534, 0x252C, 0x251C, 0x2500, 0x253C, 0x255E, 0x255F,  // 192
    0x255A, 0x2554, 0x2569, 0x2566, 0x2560, 0x2550, 0x256C, 0x2567,  // 200
    0x2568, 0x2564, 0x2565, 0x2559, 0x2558, 0x2552, 0x2553, 0x256B,  // 208
    0x256A, 0x2518, 0x250C, 0x2588, 0x2584, 0x258C, 0x2590, 0x2580,  // 216
    0x03B1, 0x00DF, 0x0393, 0x03C0, 0x03A3, 0x03C3, 0x00B5, 0x03C4,  // 224
    0x03A6, 0x0398, 0x03A9, 0x03B4, 0x221E, 0x03C6, 0x03B5, 0x2229,  // 232
    0x2261, 0x00B1, 0x2265, 0x2264, 0x2320, 0x2321, 0x00F7, 0x2248,  // 240
    0x00B0, 0x2219, 0x00B7, 0x221A, 0x207F, 0x00B2, 0x25A0, 0x00A0,  // 248
};

// Glyphs of 1-31 and 127-255 sorted by code point, for the way back.
struct Reverse {
    // The size must match what the constructor fills in: an unfilled entry would stay {0, 0} and
    // be sorted to the front.
    std::array<std::pair<char32_t, uint8_t>, 31 + 129> entries{};
    Reverse() {
        // Starts at 1 because the glyph of code 0 is the blank, which belongs to code 32.
        size_t n = 0;
        for (unsigned c = 1; c < 32; ++c) entries[n++] = {kLow[c], static_cast<uint8_t>(c)};
        for (unsigned c = 127; c < 256; ++c) entries[n++] = {kHigh[c - 127], static_cast<uint8_t>(c)};
        std::sort(entries.begin(), entries.end());
    }
};

}  // namespace

char32_t unicode(uint8_t code) {
    if (code < 32) return kLow[code];
    if (code < 127) return code;
    return kHigh[code - 127];
}

std::optional<uint8_t> fromUnicode(char32_t u) {
    // ASCII never reaches the list, so a blank gives 32 and a line feed gives 10 although code 10
    // has a picture glyph of its own.
    if (u < 128) return static_cast<uint8_t>(u);
    static const Reverse reverse;
    // Pairs compare by code point first, and 0 is the smallest code, so the search stops at the
    // first entry for u if there is one. The list is built and sorted once, at the first call that
    // gets past ASCII.
    const auto it = std::lower_bound(reverse.entries.begin(), reverse.entries.end(),
                                     std::pair<char32_t, uint8_t>{u, 0});
    if (it != reverse.entries.end() && it->first == u) return it->second;
    return std::nullopt;
}

// The lead byte tells the length, and each later byte carries six bits under the mark 0x80. For
// example, 0x2502 takes the three-byte branch and becomes E2 94 82.
void appendUtf8(std::string& out, char32_t u) {
    if (u < 0x80) {
        out += static_cast<char>(u);
    } else if (u < 0x800) {
        out += static_cast<char>(0xC0 | (u >> 6));
        out += static_cast<char>(0x80 | (u & 0x3F));
    } else if (u < 0x10000) {
        out += static_cast<char>(0xE0 | (u >> 12));
        out += static_cast<char>(0x80 | ((u >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (u & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (u >> 18));
        out += static_cast<char>(0x80 | ((u >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((u >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (u & 0x3F));
    }
}

std::string utf8(uint8_t code) {
    std::string out;
    appendUtf8(out, unicode(code));
    return out;
}

std::string utf8(std::string_view codes) {
    std::string out;
    // No glyph in the tables lies above U+FFFF, so three bytes per code is the most the text can
    // need.
    out.reserve(codes.size() * 3);
    for (const char c : codes) appendUtf8(out, unicode(static_cast<uint8_t>(c)));
    return out;
}

std::string fromUtf8(std::string_view text, char missing) {
    std::string out;
    size_t i = 0;
    while (i < text.size()) {
        const auto b = static_cast<unsigned char>(text[i]);
        // Number of continuation bytes the lead byte announces; u starts with the payload bits of
        // the lead byte.
        int extra = 0;
        char32_t u = 0;
        if (b < 0x80) {
            u = b;
        } else if ((b & 0xE0) == 0xC0) {
            extra = 1;
            u = b & 0x1F;
        } else if ((b & 0xF0) == 0xE0) {
            extra = 2;
            u = b & 0x0F;
        } else if ((b & 0xF8) == 0xF0) {
            extra = 3;
            u = b & 0x07;
        } else {
            // A continuation byte without a lead, or a byte from 0xF8 up, starts no sequence and
            // is replaced on its own.
            out += missing;
            ++i;
            continue;
        }
        // The last announced byte must still lie inside the text, otherwise the loop below would
        // read past its end.
        bool ok = i + static_cast<size_t>(extra) < text.size();
        for (int k = 1; ok && k <= extra; ++k) {
            const auto cont = static_cast<unsigned char>(text[i + static_cast<size_t>(k)]);
            if ((cont & 0xC0) != 0x80) {
                ok = false;
            } else {
                u = (u << 6) | (cont & 0x3F);
            }
        }
        if (!ok) {
            out += missing;
            // Only the lead byte is given up, so decoding picks up again at the very next byte. A
            // text cut off after E2 94 thus yields two replacements, one for each byte.
            ++i;
            continue;
        }
        i += static_cast<size_t>(extra) + 1;
        const auto code = fromUnicode(u);
        // A well-formed character without a PC code gives one replacement, however many bytes it
        // took.
        out += code ? static_cast<char>(*code) : missing;
    }
    return out;
}

}  // namespace cp437
