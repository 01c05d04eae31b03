/*
 * Checks the conversions between PC character codes and Unicode in both directions, first one code
 * at a time and then whole strings. The first test sweeps the table for repeats and round trips.
 * The second pins chosen codes to fixed glyphs, because a table with two glyphs swapped would
 * still pass the sweep. The other two cover strings, and input that has no code.
 */
#include "screen/cp437.hpp"

#include <gtest/gtest.h>

#include <set>
#include <string>

namespace {

// A character a terminal shows as a glyph: no C0 or C1 control, no DEL.
bool printable(char32_t u) {
    return u >= 0x20 && !(u >= 0x7F && u <= 0x9F);
}

TEST(Cp437, CodesOneTo255AreDistinctPrintableGlyphsThatMapBack) {
    std::set<char32_t> seen;
    for (int c = 1; c < 256; ++c) {
        const char32_t u = cp437::unicode(static_cast<uint8_t>(c));
        EXPECT_TRUE(printable(u)) << "code " << c;
        EXPECT_TRUE(seen.insert(u).second) << "code " << c << " repeats a glyph";
        EXPECT_EQ(cp437::fromUnicode(u), c) << "code " << c;
    }
    // Code 0 stays out of the loop because it shares its glyph with 32: a blank maps back to 32,
    // so 0 has no round trip.
    EXPECT_EQ(cp437::unicode(0), cp437::unicode(32));
}

TEST(Cp437, KnownGlyphs) {
    struct Case {
        uint8_t code;
        char32_t glyph;
    };
    // Box corners and lines, shades, arrows, the house, accented letters.
    for (const Case& c : {Case{179, 0x2502}, Case{196, 0x2500}, Case{201, 0x2554},
                          Case{188, 0x255D}, Case{205, 0x2550}, Case{186, 0x2551},
                          Case{218, 0x250C}, Case{217, 0x2518}, Case{176, 0x2591},
                          Case{219, 0x2588}, Case{24, 0x2191}, Case{25, 0x2193},
                          Case{26, 0x2192}, Case{27, 0x2190}, Case{16, 0x25BA},
                          Case{17, 0x25C4}, Case{127, 0x2302}, Case{130, 0x00E9},
                          Case{248, 0x00B0}, Case{253, 0x00B2}, Case{255, 0x00A0},
                          Case{'A', U'A'}}) {
        EXPECT_EQ(cp437::unicode(c.code), c.glyph) << int(c.code);
    }
}

TEST(Cp437, TextsConvertBothWays) {
    // The literal is split after \xF8 because a hex escape takes in every hex digit that follows,
    // and C is one.
    const std::string codes = "\xC9\xCD\xBB T=25\xF8" "C \x18\x19\x1A\x1B \x82";
    const std::string text = cp437::utf8(codes);
    EXPECT_EQ(text, "╔═╗ T=25°C ↑↓→← é");
    EXPECT_EQ(cp437::fromUtf8(text), codes);
    // Line ends and tabs come back as themselves; a blank is 32.
    EXPECT_EQ(cp437::fromUtf8("a\tb\r\n"), "a\tb\r\n");
    EXPECT_EQ(cp437::fromUnicode(U' '), 32);
}

TEST(Cp437, CharactersOutsideTheSetAndBadBytesBecomeTheMissingMark) {
    struct Case {
        std::string utf8, codes;
    };
    // The mark stands for a whole character when the sequence is complete, so the three bytes of €
    // give one. In a sequence cut short each byte gives its own: E2 95 becomes two.
    for (const Case& c : {Case{"€5", "?5"}, Case{"a\xFF" "b", "a?b"}, Case{"\xE2\x95", "??"},
                          Case{"x\xC3", "x?"}, Case{"日本", "??"}}) {
        EXPECT_EQ(cp437::fromUtf8(c.utf8), c.codes) << c.utf8;
    }
    EXPECT_EQ(cp437::fromUtf8("€", '#'), "#");
    EXPECT_FALSE(cp437::fromUnicode(0x20AC).has_value());
}

}  // namespace
