// The PC character set (code page 437) as Unicode.
//
// The suite's screens and console texts are written in the PC's character
// codes (box lines 179-218, arrows 24-27, the shaded blocks ...); Linux
// terminals and the screen frames show them as their Unicode glyphs.  This
// is the one table of those glyphs, used by the text screen and by the
// console programs alike.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace cp437 {

// The Unicode glyph of a code.  Codes 1-31 and 127 are the PC's picture
// characters (smileys, arrows, the house), not controls; code 0 shows as a
// blank, like 32.
char32_t unicode(uint8_t code);

// The code whose glyph is `u`; nullopt for a character the PC set lacks.
// Blank gives 32; the ASCII controls (0-31, 127) give themselves, so that a
// text with line ends or tabs converts back unchanged.
std::optional<uint8_t> fromUnicode(char32_t u);

// UTF-8 of one code's glyph, and of a text of codes.
std::string utf8(uint8_t code);
std::string utf8(std::string_view codes);

// A UTF-8 text in PC codes; characters the PC set lacks, and bytes that are
// no UTF-8, become `missing`.
std::string fromUtf8(std::string_view text, char missing = '?');

// The UTF-8 encoding of a code point (used by the frame writers).
void appendUtf8(std::string& out, char32_t u);

}  // namespace cp437
