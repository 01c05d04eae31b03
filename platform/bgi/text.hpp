#pragma once
// Text metrics and placement shared by the drawing calls (textwidth,
// textheight, the current position after outtext) and the replay.

#include <cstdint>
#include <string>
#include <vector>

namespace bgi::detail {

extern const std::uint8_t font8x8[256][8];

// The libplot font and label text of the stroked fonts.
const char* strokeFontName(int font);
// What libplot is given to draw one CP437 byte, found through the PC set's
// Unicode glyph: the character itself where it is ASCII or ISO-Latin-1
// (libplot's fonts are encoded so), else libplot's escape for it (Greek
// letters, mathematical signs, arrows); empty for a glyph libplot's fonts
// lack (box lines, blocks, card suits ...).
std::string fontLabel(unsigned char c);
// fontLabel, or "?" where it is empty: what the stroked fonts draw.
std::string strokeLabel(unsigned char c);

// One character of a laid-out text: its position along the text (pixels from
// the start of the text's box) and, for the stroked fonts, where libplot's
// label origin lies.
struct PlacedChar {
    unsigned char code = 0;
    double start = 0;  // first pixel along the writing direction, from the box start
    double end = 0;    // one past its last pixel
    double origin = 0; // label origin along the writing direction (stroked fonts)
};

// A text laid out for drawing: the box on the screen (device pixels,
// inclusive), the size of one bitmap pixel, and for the stroked fonts the
// libplot font size and where the baseline runs.
struct TextLayout {
    int left = 0, top = 0, right = -1, bottom = -1;
    int scale = 1;            // bitmap font: pixels per glyph pixel
    double fontSize = 0;      // stroked fonts: libplot font size in pixels
    double baseline = 0;      // stroked fonts: across the writing direction, from the box's
                              // top (horizontal) or left (vertical) edge
    double inkBefore = 0;     // stroked fonts: how far ink reaches above the cap line
    double inkAfter = 0;      // ... and below the baseline (descenders)
    std::vector<PlacedChar> chars;
};

// The extent of a text in pixels: along the writing direction (width) and
// across it (height).
int textExtent(int font, int size, const std::string& text);
int textAcross(int font, int size);

// Lays a text out at the justification point (x, y).
TextLayout layoutText(int font, int direction, int size, int hjust, int vjust, int x, int y,
                      const std::string& text);

}  // namespace bgi::detail
