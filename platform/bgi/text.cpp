// Text metrics of the three fonts and the placement of a text's box.
//
// The bitmap font is 8x8 pixels a character, magnified by the size.  The
// stroked fonts are libplot's Hershey faces; their metrics come from libplot
// itself: each character is drawn once at a large size and its ink measured,
// so that textwidth and textheight give the extent of what is drawn rather
// than of the characters' advance boxes.

#include "bgi/text.hpp"

#include "bgi/bgi.hpp"
#include "screen/cp437.hpp"

#include <plot.h>
#include <stdio.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <mutex>
#include <stdexcept>
#include <utility>

namespace bgi::detail {

namespace {

// Capital height at size 4, in pixels, of the small and the triplex font;
// other sizes scale by size / 4.
constexpr double smallCapHeight = 6.0;
constexpr double triplexCapHeight = 24.0;

struct GlyphMetric {
    double advance = 0;   // all in units of the font size
    double inkStart = 0;  // first ink column from the origin
    double inkEnd = 0;    // one past the last ink column
    bool ink = false;
};

struct FontMetrics {
    double capTop = 0;     // rows from the cap line of "H" down to the label origin
    double capHeight = 0;  // rows of "H"
    double inkTop = 0;     // highest ink of any character above the origin
    double inkBottom = 0;  // lowest ink below the origin
    std::array<GlyphMetric, 256> glyph{};
};

// The size characters are measured at, and the bitmap they are drawn into
// with the label origin at (measureX, measureY) from the top left.
constexpr double measureSize = 100.0;
constexpr int measureWidth = 260;
constexpr int measureHeight = 220;
constexpr int measureX = 60;
constexpr int measureY = 150;

struct Ink {
    bool any = false;
    int minX = 0, maxX = 0, minY = 0, maxY = 0;
};

Ink measureLabel(const char* fontName, const std::string& label, double* advance) {
    char* buffer = nullptr;
    size_t length = 0;
    FILE* out = open_memstream(&buffer, &length);
    if (!out) throw std::runtime_error("cannot open a memory stream");
    plPlotterParams* params = pl_newplparams();
    std::string size = std::to_string(measureWidth) + "x" + std::to_string(measureHeight);
    pl_setplparam(params, "BITMAPSIZE", const_cast<char*>(size.c_str()));
    pl_setplparam(params, "BG_COLOR", const_cast<char*>("black"));
    plPlotter* plotter = pl_newpl_r("pnm", nullptr, out, nullptr, params);
    Ink ink;
    if (plotter && pl_openpl_r(plotter) >= 0) {
        pl_fspace_r(plotter, 0, 0, measureWidth - 1, measureHeight - 1);
        pl_flinewidth_r(plotter, 0);
        pl_pencolor_r(plotter, 0xFFFF, 0, 0);
        pl_fontname_r(plotter, fontName);
        pl_ffontsize_r(plotter, measureSize);
        *advance = pl_flabelwidth_r(plotter, label.c_str()) / measureSize;
        pl_fmove_r(plotter, measureX, measureHeight - 1 - measureY);
        pl_alabel_r(plotter, 'l', 'x', label.c_str());
        pl_closepl_r(plotter);
    }
    if (plotter) pl_deletepl_r(plotter);
    pl_deleteplparams(params);
    fclose(out);
    std::string pnm(buffer, length);
    free(buffer);
    std::optional<Picture> picture = decodePnm(pnm);
    if (!picture) throw std::runtime_error("libplot gave no picture to measure a text");
    for (int y = 0; y < picture->height; ++y) {
        for (int x = 0; x < picture->width; ++x) {
            if (picture->at(x, y) == 0) continue;
            if (!ink.any) {
                ink = {true, x, x, y, y};
            } else {
                ink.minX = std::min(ink.minX, x);
                ink.maxX = std::max(ink.maxX, x);
                ink.minY = std::min(ink.minY, y);
                ink.maxY = std::max(ink.maxY, y);
            }
        }
    }
    return ink;
}

// Whether libplot has a glyph for the byte rather than "?".
bool strokeDraws(int c) { return !fontLabel(static_cast<unsigned char>(c)).empty(); }

// The metrics of one font: the capital height and the reach of the ink come
// first; each character is measured the first time a text needs it.
class Font {
  public:
    explicit Font(int font) : name_(strokeFontName(font)) {
        double advance = 0;
        Ink capital = measureLabel(name_, "H", &advance);
        if (!capital.any) throw std::runtime_error("libplot draws no Hershey capital");
        metrics_.capTop = (measureY - capital.minY) / measureSize;
        metrics_.capHeight = (capital.maxY - capital.minY + 1) / measureSize;
        // The characters that reach highest and lowest.
        Ink reach = measureLabel(name_, "()[]{}|$@gjpqy_^`'", &advance);
        metrics_.inkTop = (measureY - reach.minY) / measureSize;
        metrics_.inkBottom = (reach.maxY - measureY) / measureSize;
    }

    const FontMetrics& metrics() const { return metrics_; }

    GlyphMetric glyph(unsigned char c) {
        int code = strokeDraws(c) ? c : '?';
        std::lock_guard<std::mutex> lock(mutex_);
        if (!measured_[code]) {
            GlyphMetric& g = metrics_.glyph[code];
            Ink ink = measureLabel(name_, strokeLabel(static_cast<unsigned char>(code)), &g.advance);
            g.ink = ink.any;
            if (ink.any) {
                g.inkStart = (ink.minX - measureX) / measureSize;
                g.inkEnd = (ink.maxX + 1 - measureX) / measureSize;
            }
            measured_[code] = true;
        }
        return metrics_.glyph[code];
    }

  private:
    const char* name_;
    FontMetrics metrics_;
    std::array<bool, 256> measured_{};
    std::mutex mutex_;
};

Font& fontOf(int font) {
    static Font small(SMALL_FONT);
    static Font triplex(TRIPLEX_FONT);
    return font == TRIPLEX_FONT ? triplex : small;
}

double capPixels(int font, int size) {
    return (font == TRIPLEX_FONT ? triplexCapHeight : smallCapHeight) * size / 4.0;
}

int roundPixels(double v) { return static_cast<int>(std::lround(v)); }

}  // namespace

const char* strokeFontName(int font) {
    return font == TRIPLEX_FONT ? "HersheySerif-Bold" : "HersheySans";
}

std::string fontLabel(unsigned char c) {
    // libplot's escapes for the glyphs of the PC set outside ISO-Latin-1.
    static constexpr std::pair<char32_t, const char*> escapes[] = {
        {0x0393, "\\*G"}, {0x0398, "\\*H"}, {0x03A3, "\\*S"}, {0x03A6, "\\*F"}, {0x03A9, "\\*W"},
        {0x03B1, "\\*a"}, {0x03B4, "\\*d"}, {0x03B5, "\\*e"}, {0x03C0, "\\*p"}, {0x03C3, "\\*s"},
        {0x03C4, "\\*t"}, {0x03C6, "\\*f"}, {0x2022, "\\bu"}, {0x2190, "\\<-"}, {0x2191, "\\ua"},
        {0x2192, "\\->"}, {0x2193, "\\da"}, {0x2219, "\\md"}, {0x221A, "\\sr"}, {0x221E, "\\if"},
        {0x2229, "\\ca"}, {0x2248, "\\~~"}, {0x2261, "\\=="}, {0x2264, "\\<="}, {0x2265, "\\>="},
    };
    const char32_t u = cp437::unicode(c);
    if (u == '\\') return "\\\\";
    if ((u >= 32 && u < 127) || (u >= 0xA0 && u <= 0xFF)) return std::string(1, static_cast<char>(u));
    for (const auto& [glyph, escape] : escapes) {
        if (glyph == u) return escape;
    }
    return "";
}

std::string strokeLabel(unsigned char c) {
    const std::string label = fontLabel(c);
    return label.empty() ? "?" : label;
}

TextLayout layoutText(int font, int direction, int size, int hjust, int vjust, int x, int y,
                      const std::string& text) {
    TextLayout layout;
    int along = 0;
    int across = 0;
    if (font == DEFAULT_FONT) {
        layout.scale = size;
        int cell = 8 * size;
        for (size_t i = 0; i < text.size(); ++i) {
            PlacedChar c;
            c.code = static_cast<unsigned char>(text[i]);
            c.start = static_cast<double>(i * cell);
            c.end = c.start + cell;
            layout.chars.push_back(c);
        }
        along = static_cast<int>(text.size()) * cell;
        across = cell;
    } else {
        Font& f = fontOf(font);
        const FontMetrics& m = f.metrics();
        double capPx = capPixels(font, size);
        double fs = capPx / m.capHeight;
        layout.fontSize = fs;
        double origin = 0;
        double first = 0;
        double last = 0;
        for (size_t i = 0; i < text.size(); ++i) {
            GlyphMetric g = f.glyph(static_cast<unsigned char>(text[i]));
            PlacedChar c;
            c.code = static_cast<unsigned char>(text[i]);
            c.origin = origin;
            c.start = origin + (g.ink ? g.inkStart * fs : 0);
            c.end = origin + (g.ink ? g.inkEnd * fs : g.advance * fs);
            if (i == 0) first = c.start;
            last = c.end;
            layout.chars.push_back(c);
            origin += g.advance * fs;
        }
        for (PlacedChar& c : layout.chars) {
            c.origin -= first;
            c.start -= first;
            c.end -= first;
        }
        along = text.empty() ? 0 : roundPixels(last - first);
        across = roundPixels(capPx);
        layout.baseline = m.capTop * fs;
        layout.inkBefore = std::max(0.0, (m.inkTop - m.capTop) * fs);
        layout.inkAfter = std::max(0.0, m.inkBottom * fs - (across - layout.baseline));
    }
    int width = direction == VERT_DIR ? across : along;
    int height = direction == VERT_DIR ? along : across;
    // The justification point is an edge of the box: the left edge, the
    // middle or the right edge; the top edge, the middle or the bottom edge.
    layout.left = x - width * hjust / 2;
    layout.top = y - height * (TOP_TEXT - vjust) / 2;
    layout.right = layout.left + width - 1;
    layout.bottom = layout.top + height - 1;
    return layout;
}

int textExtent(int font, int size, const std::string& text) {
    return layoutText(font, HORIZ_DIR, size, LEFT_TEXT, TOP_TEXT, 0, 0, text).right + 1;
}

int textAcross(int font, int size) {
    if (font == DEFAULT_FONT) return 8 * size;
    return roundPixels(capPixels(font, size));
}

}  // namespace bgi::detail
