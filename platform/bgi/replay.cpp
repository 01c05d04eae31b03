// Replaying a display list through a libplot bitmap plotter.
//
// libplot draws everything; this file only maps the screen's pixel rules onto
// it.  The user frame is the screen's pixel grid (fspace 0..639, 0..479, y
// upward: user y = 479 - screen y), so integer coordinates are pixel centres.
// In it libplot's zero-width lines run from centre to centre, both end points
// included, and its fills cover the pixels whose centres lie inside the
// outline, the right and bottom edges open.  So:
//  - a bar is the outline from its top left corner to one past its bottom
//    right corner, which covers both corners;
//  - line styles are cut into their runs of set pattern bits here, one pixel
//    per step along the line's longer axis, so that a pattern reads the
//    same on any slope; it restarts at every line, except a line that
//    starts where the line before it ended in the same colour, style and
//    width, which goes on with it; a run of one pixel is a point;
//  - thick lines are three lines side by side, one pixel apart across the
//    longer axis;
//  - the hatch fills are filled with colour 0 and crossed by hatch lines in
//    the fill colour, on screen rows (LINE) or on the diagonals x + y (LTSLASH)
//    that repeat every 8 pixels;
//  - clipping is done on the geometry: lines are cut at the rectangle of
//    pixel centres, fills at its edges, circles become the arcs inside it,
//    and a character that does not fit whole is left out.

#include "bgi/bgi.hpp"
#include "bgi/displaylist.hpp"
#include "bgi/replay.hpp"
#include "bgi/text.hpp"

#include <plot.h>
#include <stdio.h>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <string_view>

namespace bgi {

namespace {

using displaylist::Clip;
using displaylist::Op;
using displaylist::Record;

struct Point {
    double x = 0, y = 0;
};

// How far the outline of hatched pixels lies outside their centres, so that
// hatch lines reach the pixels on its edges.
constexpr double margin = 0.01;

int roundHalfUp(double v) { return static_cast<int>(std::floor(v + 0.5)); }

class Canvas {
  public:
    Canvas(plPlotter* plotter, int background, const detail::Surface& surface)
        : p_(plotter), background_(background), surface_(surface), height_(surface.height) {
        if (surface.rotate) {
            // The page is the drawing turned a quarter anticlockwise: a
            // drawing point (u, v) lands on the page at (pageWidth - 1 - v, u).
            const double pageWidth = surface.height;
            pl_fspace_r(p_, 0, 0, pageWidth - 1, surface.width - 1);
            pl_fconcat_r(p_, 0, 1, -1, 0, pageWidth - 1, 0);
        } else {
            pl_fspace_r(p_, 0, 0, surface.width - 1, surface.height - 1);
        }
        pl_erase_r(p_);
        pl_flinewidth_r(p_, 0);
        pl_capmod_r(p_, "butt");
        pl_joinmod_r(p_, "miter");
        pl_linemod_r(p_, "solid");
    }

    void draw(const Record& r) {
        switch (r.op) {
            case Op::bkcolor: break;
            case Op::clear:
                fillBox(r.points[0], r.points[1], r.points[2], r.points[3], 0);
                break;
            case Op::line: {
                // A line that starts where the line before it ended, in the
                // same colour, style and width, goes on with its pattern
                // (a series drawn segment by segment keeps its dashes, also
                // with a marker drawn as a circle, polygon or rectangle at
                // each point).
                const bool joined = joint_ && joint_->x == r.points[0] && joint_->y == r.points[1] &&
                                    joint_->colour == r.colour && joint_->pattern == r.pattern &&
                                    joint_->width == r.width;
                const long phase = joined ? joint_->phase : 0;
                const int steps = styledLine(r.points[0], r.points[1], r.points[2], r.points[3], r, phase);
                joint_ = Joint{r.points[2], r.points[3], r.colour, r.pattern, r.width, phase + steps};
                break;
            }
            case Op::rect: {
                int l = r.points[0], t = r.points[1], rt = r.points[2], b = r.points[3];
                styledLine(l, t, rt, t, r);
                styledLine(rt, t, rt, b, r);
                styledLine(rt, b, l, b, r);
                styledLine(l, b, l, t, r);
                break;
            }
            case Op::bar: {
                double l = r.points[0], t = r.points[1], rt = r.points[2], b = r.points[3];
                fillArea(box(l, t, rt + 1, b + 1), box(l - margin, t - margin, rt + margin, b + margin), r);
                break;
            }
            case Op::poly: {
                std::vector<Point> poly;
                for (size_t i = 0; i + 1 < r.points.size(); i += 2) {
                    poly.push_back({static_cast<double>(r.points[i]), static_cast<double>(r.points[i + 1])});
                }
                fillArea(poly, poly, r);
                for (size_t i = 0; i < poly.size(); ++i) {
                    const Point& a = poly[i];
                    const Point& b = poly[(i + 1) % poly.size()];
                    styledLine(static_cast<int>(a.x), static_cast<int>(a.y), static_cast<int>(b.x),
                               static_cast<int>(b.y), r);
                }
                break;
            }
            case Op::circle: circle(r); break;
            case Op::text: text(r); break;
        }
    }

  private:
    // Where the last line ended, and how far along its pattern.
    struct Joint {
        int x, y, colour;
        unsigned pattern;
        int width;
        long phase;
    };
    std::optional<Joint> joint_;

    double userY(double y) const { return height_ - 1 - y; }

    // The colour on the surface; nullopt when nothing is drawn in it.
    std::optional<std::uint32_t> rgbOf(int colour) const {
        if (surface_.ink) return surface_.ink(colour);
        return paletteRgb(colour == 0 ? background_ : colour);
    }
    bool pen(int colour) {
        const auto rgb = rgbOf(colour);
        if (!rgb) return false;
        pl_pencolor_r(p_, channel(*rgb >> 16), channel(*rgb >> 8), channel(*rgb));
        return true;
    }
    bool fillWith(int colour) {
        const auto rgb = rgbOf(colour);
        if (!rgb) return false;
        pl_fillcolor_r(p_, channel(*rgb >> 16), channel(*rgb >> 8), channel(*rgb));
        return true;
    }
    static int channel(std::uint32_t v) { return static_cast<int>((v & 0xFF) * 257); }

    // A solid one-pixel line between two pixel centres.
    void pixelLine(int x1, int y1, int x2, int y2, int colour) {
        if (!pen(colour)) return;
        pl_pentype_r(p_, 1);
        pl_filltype_r(p_, 0);
        if (x1 == x2 && y1 == y2) {
            pl_fpoint_r(p_, x1, userY(y1));
        } else {
            pl_fline_r(p_, x1, userY(y1), x2, userY(y2));
        }
        pl_endpath_r(p_);
    }

    // Fills the pixels l..r, t..b.
    void fillBox(int l, int t, int r, int b, int colour) {
        fillPolygon(box(l, t, r + 1, b + 1), colour);
    }

    static std::vector<Point> box(double l, double t, double r, double b) {
        return {{l, t}, {r, t}, {r, b}, {l, b}};
    }

    void fillPolygon(const std::vector<Point>& poly, int colour) {
        if (poly.size() < 3) return;
        if (surface_.strokeFill > 0) {
            strokeFill(poly, colour);
            return;
        }
        if (!fillWith(colour)) return;
        pl_pentype_r(p_, 0);
        pl_filltype_r(p_, 1);
        pl_fmove_r(p_, poly[0].x, userY(poly[0].y));
        for (size_t i = 1; i < poly.size(); ++i) pl_fcont_r(p_, poly[i].x, userY(poly[i].y));
        pl_closepath_r(p_);
        pl_endpath_r(p_);
        pl_filltype_r(p_, 0);
        pl_pentype_r(p_, 1);
    }

    // A fill drawn by the pen: lines across the area, strokeFill apart.
    void strokeFill(const std::vector<Point>& poly, int colour) {
        if (!pen(colour)) return;
        pl_pentype_r(p_, 1);
        pl_filltype_r(p_, 0);
        double top = poly[0].y, bottom = poly[0].y;
        for (const Point& p : poly) {
            top = std::min(top, p.y);
            bottom = std::max(bottom, p.y);
        }
        const double step = surface_.strokeFill;
        // Half a step inside the edges, so that the strokes lie within the area.
        for (double y = top + step / 2; y < bottom; y += step) {
            const std::vector<double> xs = crossings(poly, [y](const Point& p) { return p.y - y; });
            for (size_t i = 0; i + 1 < xs.size(); i += 2) {
                pl_fline_r(p_, xs[i], userY(y), xs[i + 1], userY(y));
                pl_endpath_r(p_);
            }
        }
    }

    // Cuts a segment at the clip rectangle of pixel centres (Liang-Barsky)
    // and draws what is left.
    void clippedLine(double x1, double y1, double x2, double y2, int colour, const Clip& clip) {
        if (clip.on) {
            double t0 = 0, t1 = 1;
            double dx = x2 - x1, dy = y2 - y1;
            const double p[4] = {-dx, dx, -dy, dy};
            const double q[4] = {x1 - clip.left, clip.right - x1, y1 - clip.top, clip.bottom - y1};
            for (int i = 0; i < 4; ++i) {
                if (p[i] == 0) {
                    if (q[i] < 0) return;
                    continue;
                }
                double t = q[i] / p[i];
                if (p[i] < 0) {
                    t0 = std::max(t0, t);
                } else {
                    t1 = std::min(t1, t);
                }
                if (t0 > t1) return;
            }
            double nx1 = x1 + t0 * dx, ny1 = y1 + t0 * dy;
            double nx2 = x1 + t1 * dx, ny2 = y1 + t1 * dy;
            x1 = nx1, y1 = ny1, x2 = nx2, y2 = ny2;
        }
        pixelLine(roundHalfUp(x1), roundHalfUp(y1), roundHalfUp(x2), roundHalfUp(y2), colour);
    }

    // A line in the record's pattern and width, its first pixel at step
    // `phase` of the pattern; the number of steps along it.
    int styledLine(int x1, int y1, int x2, int y2, const Record& r, long phase = 0) {
        int dx = x2 - x1, dy = y2 - y1;
        bool xMajor = std::abs(dx) >= std::abs(dy);
        int n = std::max(std::abs(dx), std::abs(dy));
        // On a page of many more pixels than the screen a thick line is one
        // line as wide as three screen pixels are there.
        const bool wide = surface_.patternScale > 1 && r.width > 1;
        const int half = wide ? 0 : r.width / 2;
        if (wide) pl_flinewidth_r(p_, r.width * surface_.patternScale);
        for (int offset = -half; offset <= half; ++offset) {
            int ox = xMajor ? 0 : offset, oy = xMajor ? offset : 0;
            auto at = [&](int k, double& px, double& py) {
                px = x1 + ox + (n == 0 ? 0 : roundHalfUp(static_cast<double>(k) * dx / n));
                py = y1 + oy + (n == 0 ? 0 : roundHalfUp(static_cast<double>(k) * dy / n));
            };
            if ((r.pattern & 0xFFFF) == 0xFFFF) {
                clippedLine(x1 + ox, y1 + oy, x2 + ox, y2 + oy, r.colour, r.clip);
                continue;
            }
            int k = 0;
            while (k <= n) {
                const int scale = surface_.patternScale;
                auto on = [&](int i) { return (r.pattern >> (15 - ((i + phase) / scale) % 16)) & 1u; };
                if (!on(k)) {
                    ++k;
                    continue;
                }
                int start = k;
                while (k + 1 <= n && on(k + 1)) ++k;
                double ax, ay, bx, by;
                at(start, ax, ay);
                at(k, bx, by);
                clippedLine(ax, ay, bx, by, r.colour, r.clip);
                ++k;
            }
        }
        if (wide) pl_flinewidth_r(p_, 0);
        return n;
    }

    // Sutherland-Hodgman against the lines x = l, x = r, y = t and y = b.
    static std::vector<Point> clipPolygon(std::vector<Point> poly, double left, double top, double right, double bottom) {
        const double edges[4] = {left, right, top, bottom};
        for (int e = 0; e < 4 && !poly.empty(); ++e) {
            auto inside = [&](const Point& p) {
                switch (e) {
                    case 0: return p.x >= edges[0];
                    case 1: return p.x <= edges[1];
                    case 2: return p.y >= edges[2];
                    default: return p.y <= edges[3];
                }
            };
            auto cross = [&](const Point& a, const Point& b) {
                double t = e < 2 ? (edges[e] - a.x) / (b.x - a.x) : (edges[e] - a.y) / (b.y - a.y);
                return Point{a.x + t * (b.x - a.x), a.y + t * (b.y - a.y)};
            };
            std::vector<Point> out;
            for (size_t i = 0; i < poly.size(); ++i) {
                const Point& a = poly[i];
                const Point& b = poly[(i + 1) % poly.size()];
                bool ia = inside(a), ib = inside(b);
                if (ia) out.push_back(a);
                if (ia != ib) out.push_back(cross(a, b));
            }
            poly.swap(out);
        }
        return poly;
    }

    // Where the line f(p) = 0 crosses the polygon's edges, as the x of each
    // crossing, in order.
    template <typename F>
    static std::vector<double> crossings(const std::vector<Point>& poly, F f) {
        std::vector<double> xs;
        for (size_t i = 0; i < poly.size(); ++i) {
            const Point& a = poly[i];
            const Point& b = poly[(i + 1) % poly.size()];
            double fa = f(a), fb = f(b);
            if ((fa <= 0) == (fb <= 0)) continue;
            double t = fa / (fa - fb);
            xs.push_back(a.x + t * (b.x - a.x));
        }
        std::sort(xs.begin(), xs.end());
        return xs;
    }

    // Fills an area: `area` is the outline libplot fills (it covers the
    // pixel centres inside, its right and bottom edges open), `hatched` the
    // outline of the pixels the hatch lines may cross (edges closed).
    void fillArea(std::vector<Point> area, std::vector<Point> hatched, const Record& r) {
        const Clip& c = r.clip;
        if (c.on) area = clipPolygon(area, c.left, c.top, c.right + 1, c.bottom + 1);
        if (area.size() < 3) return;
        fillPolygon(area, r.fillStyle == SOLID_FILL ? r.fillColour : 0);
        if (r.fillStyle != LINE_FILL && r.fillStyle != LTSLASH_FILL) return;
        if (c.on) {
            hatched = clipPolygon(hatched, c.left - margin, c.top - margin, c.right + margin, c.bottom + margin);
        }
        const std::vector<Point>& poly = hatched;
        if (poly.size() < 3) return;
        double lo = 1e9, hi = -1e9;
        for (const Point& p : poly) {
            double v = r.fillStyle == LINE_FILL ? p.y : p.x + p.y;
            lo = std::min(lo, v);
            hi = std::max(hi, v);
        }
        for (int k = static_cast<int>(std::ceil(lo)); k <= static_cast<int>(std::floor(hi)); ++k) {
            if (r.fillStyle == LINE_FILL) {
                if (hatchRow(k) > 1) continue;
                std::vector<double> xs = crossings(poly, [k](const Point& p) { return p.y - k; });
                for (size_t i = 0; i + 1 < xs.size(); i += 2) {
                    int a = static_cast<int>(std::ceil(xs[i])), b = static_cast<int>(std::floor(xs[i + 1]));
                    if (a <= b) pixelLine(a, k, b, k, r.fillColour);
                }
            } else {
                if (hatchRow(k) != 7) continue;
                std::vector<double> xs = crossings(poly, [k](const Point& p) { return p.x + p.y - k; });
                for (size_t i = 0; i + 1 < xs.size(); i += 2) {
                    int a = static_cast<int>(std::ceil(xs[i])), b = static_cast<int>(std::floor(xs[i + 1]));
                    if (a <= b) pixelLine(a, k - a, b, k - b, r.fillColour);
                }
            }
        }
    }

    // Where a row (or diagonal) lies in the hatch's period of 8, scaled
    // like the line patterns.
    int hatchRow(int k) const {
        const int scale = surface_.patternScale;
        const int scaled = k >= 0 ? k / scale : -((-k + scale - 1) / scale);
        return ((scaled % 8) + 8) % 8;
    }

    void circle(const Record& r) {
        double cx = r.points[0], cy = userY(r.points[1]), radius = r.radius;
        if (!pen(r.colour)) return;
        pl_pentype_r(p_, 1);
        pl_filltype_r(p_, 0);
        pl_flinewidth_r(p_, r.width == THICK_WIDTH ? 3 : 0);
        const Clip& c = r.clip;
        // The clip rectangle in the user frame.
        double left = c.left, right = c.right, bottom = userY(c.bottom), top = userY(c.top);
        if (radius == 0) {
            if (!c.on || (cx >= left && cx <= right && cy >= bottom && cy <= top)) {
                pl_fpoint_r(p_, cx, cy);
            }
        } else if (!c.on || (cx - radius >= left && cx + radius <= right && cy - radius >= bottom &&
                             cy + radius <= top)) {
            pl_fcircle_r(p_, cx, cy, radius);
        } else {
            // The arcs inside the rectangle, between the angles where the
            // circle crosses its sides, drawn in pieces of at most 90 degrees.
            constexpr double pi = std::numbers::pi;
            std::vector<double> angles{0, 2 * pi};
            auto addX = [&](double x) {
                double d = (x - cx) / radius;
                if (std::abs(d) >= 1) return;
                double a = std::acos(d);
                angles.push_back(a);
                angles.push_back(2 * pi - a);
            };
            auto addY = [&](double y) {
                double d = (y - cy) / radius;
                if (std::abs(d) >= 1) return;
                double a = std::asin(d);
                angles.push_back(a < 0 ? a + 2 * pi : a);
                angles.push_back(pi - a);
            };
            addX(left);
            addX(right);
            addY(bottom);
            addY(top);
            std::sort(angles.begin(), angles.end());
            for (size_t i = 0; i + 1 < angles.size(); ++i) {
                double a0 = angles[i], a1 = angles[i + 1];
                if (a1 - a0 < 1e-9) continue;
                double mid = (a0 + a1) / 2;
                double mx = cx + radius * std::cos(mid), my = cy + radius * std::sin(mid);
                if (mx < left || mx > right || my < bottom || my > top) continue;
                int pieces = static_cast<int>(std::ceil((a1 - a0) / (pi / 2)));
                for (int k = 0; k < pieces; ++k) {
                    double b0 = a0 + (a1 - a0) * k / pieces, b1 = a0 + (a1 - a0) * (k + 1) / pieces;
                    pl_farc_r(p_, cx, cy, cx + radius * std::cos(b0), cy + radius * std::sin(b0),
                              cx + radius * std::cos(b1), cy + radius * std::sin(b1));
                    pl_endpath_r(p_);
                }
            }
        }
        pl_endpath_r(p_);
        pl_flinewidth_r(p_, 0);
    }

    static bool fits(const Clip& c, double l, double t, double r, double b) {
        return !c.on || (l >= c.left - 0.5 && r <= c.right + 0.5 && t >= c.top - 0.5 && b <= c.bottom + 0.5);
    }


    void text(const Record& r) {
        detail::TextLayout layout = detail::layoutText(r.font, r.direction, r.size, r.hjust, r.vjust,
                                                       r.points[0], r.points[1], r.text);
        bool vertical = r.direction == VERT_DIR;
        if (surface_.textFont) {
            deviceFontText(r, layout);
            return;
        }
        if (r.font == DEFAULT_FONT) {
            for (const detail::PlacedChar& c : layout.chars) bitmapGlyph(r, layout, c);
            return;
        }
        if (!pen(r.colour)) return;
        pl_pentype_r(p_, 1);
        pl_filltype_r(p_, 0);
        pl_flinewidth_r(p_, 0);
        pl_fontname_r(p_, detail::strokeFontName(r.font));
        pl_ffontsize_r(p_, layout.fontSize);
        pl_ftextangle_r(p_, vertical ? 90 : 0);
        for (const detail::PlacedChar& c : layout.chars) {
            double ox, oy;
            bool inside;
            if (vertical) {
                inside = fits(r.clip, layout.left - layout.inkBefore, layout.bottom - c.end + 1,
                              layout.right + layout.inkAfter, layout.bottom - c.start);
                ox = layout.left + layout.baseline;
                oy = layout.bottom - c.origin;
            } else {
                inside = fits(r.clip, layout.left + c.start, layout.top - layout.inkBefore,
                              layout.left + c.end - 1, layout.bottom + layout.inkAfter);
                ox = layout.left + c.origin;
                oy = layout.top + layout.baseline;
            }
            if (!inside) continue;
            pl_fmove_r(p_, ox, userY(oy));
            pl_alabel_r(p_, 'l', 'x', detail::strokeLabel(c.code).c_str());
        }
        pl_ftextangle_r(p_, 0);
    }

    // One character of the bitmap font, its glyph's pixels as boxes.
    void bitmapGlyph(const Record& r, const detail::TextLayout& layout, const detail::PlacedChar& c) {
        const bool vertical = r.direction == VERT_DIR;
        const int n = layout.scale;
        const int cellLeft = vertical ? layout.left : layout.left + static_cast<int>(c.start);
        const int cellTop = vertical ? layout.bottom - static_cast<int>(c.end) + 1 : layout.top;
        if (!fits(r.clip, cellLeft, cellTop, cellLeft + 8 * n - 1, cellTop + 8 * n - 1)) return;
        for (int gy = 0; gy < 8; ++gy) {
            std::uint8_t bits = detail::font8x8[c.code][gy];
            for (int gx = 0; gx < 8; ++gx) {
                if (!((bits >> (7 - gx)) & 1)) continue;
                int end = gx;
                while (end + 1 < 8 && ((bits >> (7 - (end + 1))) & 1)) ++end;
                if (vertical) {
                    // Turned a quarter counter-clockwise: glyph rows
                    // become columns, read from the bottom up.
                    fillBox(cellLeft + gy * n, cellTop + (7 - end) * n, cellLeft + (gy + 1) * n - 1,
                            cellTop + (8 - gx) * n - 1, r.colour);
                } else {
                    fillBox(cellLeft + gx * n, cellTop + gy * n, cellLeft + (end + 1) * n - 1,
                            cellTop + (gy + 1) * n - 1, r.colour);
                }
                gx = end;
            }
        }
    }

    // The text in the surface's own font (a printer's), each character at
    // the place the drawing's font gives it; a character of the bitmap font
    // that the printer's font lacks (a box line, a block) is drawn as the
    // bitmap glyph.
    void deviceFontText(const Record& r, const detail::TextLayout& layout) {
        if (!pen(r.colour)) return;
        const bool vertical = r.direction == VERT_DIR;
        const bool bitmap = r.font == DEFAULT_FONT;
        const double size = bitmap ? 8.0 * layout.scale : layout.fontSize;
        // The bitmap font's baseline is its seventh glyph row.
        const double baseline = bitmap ? 7.0 * layout.scale : layout.baseline;
        pl_pentype_r(p_, 1);
        pl_filltype_r(p_, 0);
        pl_fontname_r(p_, surface_.textFont);
        pl_ffontsize_r(p_, size);
        pl_ftextangle_r(p_, vertical ? 90 : 0);
        for (const detail::PlacedChar& c : layout.chars) {
            const double along = bitmap ? c.start : c.origin;
            double ox, oy;
            bool inside;
            if (vertical) {
                inside = fits(r.clip, layout.left, layout.bottom - c.end + 1, layout.right, layout.bottom - c.start);
                ox = layout.left + baseline;
                oy = layout.bottom - along;
            } else {
                inside = fits(r.clip, layout.left + c.start, layout.top, layout.left + c.end - 1, layout.bottom);
                ox = layout.left + along;
                oy = layout.top + baseline;
            }
            if (!inside) continue;
            const std::string label = detail::fontLabel(c.code);
            if (label.empty() && bitmap) {
                bitmapGlyph(r, layout, c);
                continue;
            }
            pl_fmove_r(p_, ox, userY(oy));
            pl_alabel_r(p_, 'l', 'x', label.empty() ? "?" : label.c_str());
        }
        pl_ftextangle_r(p_, 0);
    }

    plPlotter* p_;
    int background_;
    const detail::Surface& surface_;
    int height_;
};

}  // namespace

bool detail::replay(const std::vector<std::string>& list, const detail::Surface& surface, FILE* out,
                    std::string* error) {
    std::vector<Record> records;
    records.reserve(list.size());
    int background = 0;
    for (size_t i = 0; i < list.size(); ++i) {
        Record r;
        std::string why;
        if (!displaylist::parse(list[i], r, why)) {
            if (error) *error = "display list line " + std::to_string(i + 1) + ": " + why;
            return false;
        }
        // The background colour is what colour 0 shows, on the whole screen.
        if (r.op == Op::bkcolor) background = r.colour;
        records.push_back(std::move(r));
    }
    plPlotterParams* params = pl_newplparams();
    std::vector<std::string> values;  // libplot keeps the pointers until the plotter is made
    values.reserve(surface.params.size() + 2);
    auto set = [&](const char* name, std::string value) {
        values.push_back(std::move(value));
        pl_setplparam(params, name, values.back().data());
    };
    set("BITMAPSIZE", surface.bitmapSize);
    char bg[16];
    std::snprintf(bg, sizeof bg, "#%06X", surface.ink ? 0xFFFFFFu : paletteRgb(background));
    set("BG_COLOR", bg);
    for (const auto& [name, value] : surface.params) set(name.c_str(), value);
    const char* type = surface.type;
    plPlotter* plotter = pl_newpl_r(type, nullptr, out, nullptr, params);
    pl_deleteplparams(params);
    if (!plotter || pl_openpl_r(plotter) < 0) {
        if (plotter) pl_deletepl_r(plotter);
        if (error) *error = std::string("libplot cannot open a ") + type + " plotter";
        return false;
    }
    {
        Canvas canvas(plotter, background, surface);
        for (const Record& r : records) canvas.draw(r);
    }
    bool ok = pl_closepl_r(plotter) >= 0;
    pl_deletepl_r(plotter);
    if (!ok && error) *error = "libplot could not finish the picture";
    return ok;
}

namespace {

bool replay(const std::vector<std::string>& list, const char* type, FILE* out, std::string* error) {
    detail::Surface screen;
    screen.type = type;
    return detail::replay(list, screen, out, error);
}

// libplot stamps a PNG with the time it was made (a tEXt chunk "Creation
// Time"); without it the same list gives the same bytes.
std::string withoutCreationTime(const std::string& png) {
    constexpr size_t signature = 8;
    if (png.size() < signature) return png;
    std::string out = png.substr(0, signature);
    size_t at = signature;
    while (at + 12 <= png.size()) {
        const auto byte = [&](size_t i) { return static_cast<std::uint32_t>(static_cast<unsigned char>(png[i])); };
        const size_t length = byte(at) << 24 | byte(at + 1) << 16 | byte(at + 2) << 8 | byte(at + 3);
        const size_t whole = 12 + length;
        if (at + whole > png.size()) break;
        const bool stamp = png.compare(at + 4, 4, "tEXt") == 0 &&
                           png.compare(at + 8, 14, std::string("Creation Time\0", 14)) == 0;
        if (!stamp) out.append(png, at, whole);
        at += whole;
    }
    out.append(png, at, std::string::npos);
    return out;
}

}  // namespace

std::optional<std::string> detail::render(const std::vector<std::string>& list, const Surface& surface,
                                          std::string* error) {
    char* buffer = nullptr;
    size_t length = 0;
    FILE* memory = open_memstream(&buffer, &length);
    if (!memory) {
        if (error) *error = "cannot open a memory stream";
        return std::nullopt;
    }
    const bool drawn = detail::replay(list, surface, memory, error);
    std::fclose(memory);
    std::string bytes = drawn ? std::string(buffer, length) : "";
    free(buffer);
    if (!drawn) return std::nullopt;
    if (std::string_view(surface.type) == "png") bytes = withoutCreationTime(bytes);
    return bytes;
}

bool writePng(const std::vector<std::string>& list, const std::string& path, std::string* error) {
    const auto png = detail::render(list, detail::Surface{}, error);
    if (!png) return false;
    FILE* out = std::fopen(path.c_str(), "wb");
    if (!out) {
        if (error) *error = "cannot create " + path;
        return false;
    }
    bool ok = std::fwrite(png->data(), 1, png->size(), out) == png->size();
    if (std::fclose(out) != 0) ok = false;
    if (!ok) {
        if (error) *error = "cannot write " + path;
        std::remove(path.c_str());
    }
    return ok;
}

std::optional<std::string> renderPnm(const std::vector<std::string>& list, std::string* error) {
    char* buffer = nullptr;
    size_t length = 0;
    FILE* out = open_memstream(&buffer, &length);
    if (!out) {
        if (error) *error = "cannot open a memory stream";
        return std::nullopt;
    }
    bool ok = replay(list, "pnm", out, error);
    std::fclose(out);
    std::string pnm(buffer, length);
    free(buffer);
    if (!ok) return std::nullopt;
    return pnm;
}

std::optional<Picture> decodePnm(const std::string& pnm) {
    size_t pos = 0;
    // The header: magic, width, height and (except for P4) the largest value,
    // separated by white space and comments.
    auto skip = [&] {
        while (pos < pnm.size()) {
            if (pnm[pos] == '#') {
                while (pos < pnm.size() && pnm[pos] != '\n') ++pos;
            } else if (std::isspace(static_cast<unsigned char>(pnm[pos]))) {
                ++pos;
            } else {
                break;
            }
        }
    };
    auto number = [&](int& v) {
        skip();
        size_t start = pos;
        v = 0;
        while (pos < pnm.size() && std::isdigit(static_cast<unsigned char>(pnm[pos])) && v < 100000) {
            v = v * 10 + (pnm[pos++] - '0');
        }
        return pos > start;
    };
    if (pnm.size() < 2 || pnm[0] != 'P') return std::nullopt;
    char kind = pnm[1];
    if (kind != '4' && kind != '5' && kind != '6') return std::nullopt;
    pos = 2;
    Picture picture;
    int maxValue = 1;
    if (!number(picture.width) || !number(picture.height)) return std::nullopt;
    if (kind != '4' && (!number(maxValue) || maxValue != 255)) return std::nullopt;
    ++pos;  // the one white-space byte before the pixels
    size_t w = static_cast<size_t>(picture.width), h = static_cast<size_t>(picture.height);
    size_t rowBytes = kind == '4' ? (w + 7) / 8 : kind == '5' ? w : 3 * w;
    if (pos > pnm.size() || pnm.size() - pos < rowBytes * h) return std::nullopt;
    picture.rgb.resize(w * h * 3);
    const unsigned char* data = reinterpret_cast<const unsigned char*>(pnm.data() + pos);
    for (size_t y = 0; y < h; ++y) {
        const unsigned char* row = data + y * rowBytes;
        for (size_t x = 0; x < w; ++x) {
            std::uint8_t r, g, b;
            if (kind == '4') {
                r = g = b = ((row[x / 8] >> (7 - x % 8)) & 1) ? 0 : 255;  // 1 is black
            } else if (kind == '5') {
                r = g = b = row[x];
            } else {
                r = row[3 * x], g = row[3 * x + 1], b = row[3 * x + 2];
            }
            std::uint8_t* out = &picture.rgb[(y * w + x) * 3];
            out[0] = r, out[1] = g, out[2] = b;
        }
    }
    return picture;
}

}  // namespace bgi
