/*
 * Draws the selected series as graphs on BGI graphics screens and lets the user page through them.
 * PlotGraphs drives the work: it adds day-count columns to the table, gives each graph its series,
 * gathers points and ranges, draws axes, curves and legend, waits for keys, and takes the added
 * columns out again. One shared layer record holds up to four pixel windows and four world
 * rectangles with a current choice of each, and the point mapping and line clipping work on that
 * choice. Graphics must therefore be open and a window and world set and selected before anything
 * is mapped. DrawAxes leaves its own inner window and world selected, and the curves drawn
 * afterwards depend on that.
 */
#include "kebplot_plot.hpp"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <iostream>
#include <optional>

#include "bgi/bgi.hpp"
#include "kebplot_kit.hpp"

namespace kebplot {

// ---- The graphics layer

namespace {

// Graphics state shared by the functions below. Window and world indexes are 1-based for callers
// and 0-based in here. The two are selected independently, so a caller that changes one normally
// has to change the other too.
struct Layer {
    bool open = false;
    int maxX = 639, maxY = 479;
    std::array<PixelRect, 4> windows{};
    std::array<WorldRect, 4> worlds{};
    int window = 0, world = 0;  // 0-based
};

Layer& layer() {
    static Layer l;
    return l;
}

// Ends the program after a wrong index or wrong corners. Graphics is closed first, so the screen
// is not left in graphics mode. The text stays in the pending message, and Halt, given none,
// writes nothing itself. Because this does not return, the callers need no else branch after their
// checks.
[[noreturn]] void layerError(std::string_view text) {
    CloseGraphics();
    SetPendingMessage(text);
    Halt();
}

// Halves go away from zero: 2.5 gives 3 and -2.5 gives -3. The value must fit an int, which is why
// WorldToDevice clamps before it calls this.
int roundInt(double v) {
    return static_cast<int>(std::lround(v));
}

}  // namespace

// Registers three drivers and two fonts with BGI, stopping at the first that is refused. The
// failure goes to standard error and the result is false, so the caller decides whether to go on.
bool StartGraphics() {
    struct Item {
        const char* name;
        bool font;
    };
    for (const Item& i : {Item{"CGA", false}, Item{"EGA/VGA", false}, Item{"Herc", false},
                          Item{"Small", true}, Item{"Triplex", true}}) {
        const int r = i.font ? bgi::registerbgifont(nullptr) : bgi::registerbgidriver(nullptr);
        if (r < 0) {
            std::cerr << i.name << ": " << bgi::grapherrormsg(bgi::graphresult()) << "\n";
            return false;
        }
    }
    return true;
}

// DETECT lets BGI choose driver and mode. The real screen size then replaces the 640 by 480
// default, and SetWindow checks corners against it. A failure halts the program with the reason in
// the pending message.
void OpenGraphics() {
    int driver = bgi::DETECT, mode = 0;
    bgi::initgraph(&driver, &mode, "");
    // Reading the BGI error code also resets it, so it is kept in r for both the test and the
    // message.
    const int r = bgi::graphresult();
    if (r != bgi::grOk) {
        SetPendingMessage(std::string("Graphics initialisation error: ") + bgi::grapherrormsg(r));
        Halt();
    }
    Layer& l = layer();
    l.open = true;
    l.maxX = bgi::getmaxx();
    l.maxY = bgi::getmaxy();
}

// The open flag makes a second call do nothing, so layerError can call this whether graphics is
// open or not. Windows and worlds keep their values.
void CloseGraphics() {
    if (!layer().open) return;
    bgi::closegraph();
    layer().open = false;
}

bool GraphicsOpen() {
    return layer().open;
}
int MaxX() {
    return layer().maxX;
}
int MaxY() {
    return layer().maxY;
}

// Corners are inclusive pixels and must lie on the screen; a window one pixel wide or high is
// accepted. Anything else ends the program, so callers that compute corners have to keep them in
// order first. Changing the selected window takes effect at once.
void SetWindow(int index, int x1, int y1, int x2, int y2) {
    Layer& l = layer();
    if (index < 1 || index > 4) layerError("Window index too high");
    if (x1 < 0 || y1 < 0 || x2 > l.maxX || y2 > l.maxY || x1 > x2 || y1 > y2)
        layerError("Invalid window corner points");
    l.windows[static_cast<size_t>(index - 1)] = {x1, y1, x2, y2};
}

void SelectWindow(int index) {
    if (index < 1 || index > 4) layerError("Window index too high");
    layer().window = index - 1;
}

// Equal ends are refused because WorldToDevice divides by the extents. Reversed ends are accepted
// and mirror the axis.
void SetWorld(int index, double xmin, double ymin, double xmax, double ymax) {
    if (index < 1 || index > 4) layerError("World index too high");
    if (xmin == xmax || ymin == ymax) layerError("Invalid world corner points");
    layer().worlds[static_cast<size_t>(index - 1)] = {xmin, ymin, xmax, ymax};
}

void SelectWorld(int index) {
    if (index < 1 || index > 4) layerError("World index too high");
    layer().world = index - 1;
}

// Returns a copy, so a caller that keeps it still has the old corners after the window is set
// anew. PlotGraphs relies on this when it shrinks window 1.
PixelRect CurrentWindow() {
    return layer().windows[static_cast<size_t>(layer().window)];
}
WorldRect CurrentWorld() {
    return layer().worlds[static_cast<size_t>(layer().world)];
}

// Maps a world point linearly to pixels and tells whether it falls inside the window. Pixel rows
// count downward, so ymin lands on the bottom edge: with rows 20 to 120 and a world of 0 to 10, y
// = 2.5 gives 120 - 25 = 95. The pixel is filled in even when the result is false, since
// drawSeries needs points outside the window as line ends.
bool WorldToDevice(double x, double y, int& px, int& py) {
    const PixelRect w = CurrentWindow();
    const WorldRect v = CurrentWorld();
    // Points far off the window stay far off, within what a pixel number holds.
    constexpr double kFar = 1e6;
    // Clamping comes before rounding, because a huge quotient would not fit an int. The limit also
    // keeps the differences that ClipLine takes within range.
    px = roundInt(std::clamp(w.x1 + (x - v.xmin) * (w.x2 - w.x1) / (v.xmax - v.xmin), -kFar, kFar));
    py = roundInt(std::clamp(w.y2 - (y - v.ymin) * (w.y2 - w.y1) / (v.ymax - v.ymin), -kFar, kFar));
    return px >= w.x1 && px <= w.x2 && py >= w.y1 && py <= w.y2;
}

// Cuts a segment to the current window in place; false means that nothing of it is visible. With
// columns 0 to 100, a level line from x = -50 to 150 has dx = 200. The left edge gives t0 = 50/200
// = 0.25 and the right edge t1 = 150/200 = 0.75, so the ends become 0 and 100.
bool ClipLine(int& x1, int& y1, int& x2, int& y2) {
    // Liang-Barsky: the part of the segment inside the window, also when
    // both ends lie outside it.
    const PixelRect w = CurrentWindow();
    const double dx = x2 - x1, dy = y2 - y1;
    double t0 = 0, t1 = 1;
    const double p[4] = {-dx, dx, -dy, dy};
    const double q[4] = {static_cast<double>(x1 - w.x1), static_cast<double>(w.x2 - x1),
                         static_cast<double>(y1 - w.y1), static_cast<double>(w.y2 - y1)};
    for (int i = 0; i < 4; ++i) {
        // The segment runs parallel to this edge, so it is either wholly outside it or not limited
        // by it. A segment of zero length takes this path for all four edges and survives when its
        // point is inside.
        if (p[i] == 0) {
            if (q[i] < 0) return false;
            continue;
        }
        const double t = q[i] / p[i];
        // A negative p means the line enters across this edge, so the latest entry counts; a
        // positive p means it leaves, so the earliest exit counts. Once entry lies after exit,
        // nothing is visible.
        if (p[i] < 0)
            t0 = std::max(t0, t);
        else
            t1 = std::min(t1, t);
        if (t0 > t1) return false;
    }
    const int ox = x1, oy = y1;
    // An end is recomputed only when it was cut, so an end already inside keeps its exact pixel.
    // The clamp holds a cut end on the window should rounding carry it past the edge.
    if (t1 < 1) {
        x2 = std::clamp(roundInt(ox + t1 * dx), w.x1, w.x2);
        y2 = std::clamp(roundInt(oy + t1 * dy), w.y1, w.y2);
    }
    if (t0 > 0) {
        x1 = std::clamp(roundInt(ox + t0 * dx), w.x1, w.x2);
        y1 = std::clamp(roundInt(oy + t0 * dy), w.y1, w.y2);
    }
    return true;
}

// Draws a symbol reaching 4 pixels from its centre in the current colour: outlines for 1, 3 and 5,
// filled shapes for 2, 4 and 6, nothing for other numbers. It leaves BGI set to a solid line, so a
// caller that wants another line type must set it after the marker.
void DrawMarker(int marker, int x, int y) {
    constexpr int h = 4;
    bgi::setlinestyle(bgi::SOLID_LINE, 0, bgi::NORM_WIDTH);
    const int colour = bgi::getcolor();
    bgi::setfillstyle(bgi::SOLID_FILL, colour);
    switch (marker) {
        case 1:
            bgi::circle(x, y, h);
            break;
        // A filled circle made as an octagon, one corner each 45 degrees. The first corner is at 4
        // * 0.707 = 2.83, so 3 pixels right and 3 up; the sine is subtracted because rows count
        // downward.
        case 2: {
            int pts[16];
            for (int i = 0; i < 8; ++i) {
                const double a = (45.0 * (i + 1)) * M_PI / 180.0;
                pts[2 * i] = x + roundInt(h * std::cos(a));
                pts[2 * i + 1] = y - roundInt(h * std::sin(a));
            }
            bgi::fillpoly(8, pts);
            break;
        }
        case 3:
            bgi::rectangle(x - h, y - h, x + h, y + h);
            break;
        case 4: {
            const int pts[8] = {x - h, y - h, x + h, y - h, x + h, y + h, x - h, y + h};
            bgi::fillpoly(4, pts);
            break;
        }
        case 5:
            bgi::line(x, y - h, x + h, y + h);
            bgi::line(x + h, y + h, x - h, y + h);
            bgi::line(x - h, y + h, x, y - h);
            break;
        case 6: {
            const int pts[6] = {x, y - h, x + h, y + h, x - h, y + h};
            bgi::fillpoly(3, pts);
            break;
        }
        default:
            break;
    }
}

// Numbers outside 0 to 4 are clamped to the nearest end. Type 0 gives a solid style here, but
// drawSeries and drawLegend draw no line for it and do not call this.
void SetLineType(int lineType) {
    static const int styles[] = {bgi::SOLID_LINE, bgi::SOLID_LINE, bgi::DOTTED_LINE,
                                 bgi::CENTER_LINE, bgi::DASHED_LINE};
    bgi::setlinestyle(styles[std::clamp(lineType, 0, 4)], 0, bgi::NORM_WIDTH);
}

// ---- Axes

NiceAxis NiceScale(double minimum, double maximum, int mode) {
    if (maximum < minimum) std::swap(minimum, maximum);
    const double m = std::max(std::fabs(minimum), std::fabs(maximum));
    // Zero is brought into the axis when mode 2 asks for it or when the data spread over more than
    // three quarters of their largest magnitude. 10 to 100 spreads 0.9 and starts at 0, while 50
    // to 100 spreads 0.5 and keeps its start. Ends of opposite sign already enclose zero. The test
    // m > 0 also prevents a division by zero.
    if (m > 0 && (mode == 2 || std::fabs(maximum - minimum) / m > 0.75)) {
        if (minimum > 0 && maximum > 0) minimum = 0;
        if (minimum < 0 && maximum < 0) maximum = 0;
    } else if (mode == 2) {
        // Both ends zero: nothing to include.
    }
    const double range = std::fabs(maximum - minimum);
    NiceAxis a;
    // A single value still gets an axis one unit wide, since SetWorld halts on equal ends and the
    // tick code divides by the interval count.
    if (range == 0) {
        a.min = minimum;
        a.max = minimum + 1;
        a.intervals = 1;
        return a;
    }
    const int e = IntLog10(range);
    // The power of ten exactly (through exp and ln, 10 would come out a
    // little above 10, and 1020 / step a little below 102).
    const double base = std::pow(10.0, e);
    const double f = range / base;
    // The step is 1, 0.5 or 0.2 times the power of ten, to keep the number of ticks moderate. A
    // range of exactly 100 gives f = 1, step 20 and five intervals from 0 to 100.
    const double step = f >= 5 ? base : f >= 2 ? base * 0.5 : base * 0.2;
    // A quotient within rounding error of a whole number is that number.
    auto whole = [](double q) {
        // For 0.6 to 2.0 the step is 0.2, and 0.6 / 0.2 comes out as 2.9999999999999996. Floor
        // would make that 2 and start the axis at 0.4; snapped to 3 it starts at 0.6.
        const double r = std::round(q);
        return std::fabs(q - r) < 1e-9 * std::max(1.0, std::fabs(r)) ? r : q;
    };
    // In reals: a 32-bit whole number would overflow for values far from
    // zero with a small range (1E12 to 1E12 + 1).
    a.min = std::floor(whole(minimum / step)) * step;
    a.max = std::ceil(whole(maximum / step)) * step;
    // Both ends are multiples of step, so the quotient is whole apart from rounding error, and
    // rounding is right where truncation could lose an interval.
    a.intervals = std::max(1, roundInt((a.max - a.min) / step));
    return a;
}

// The power of ten taken out of the tick labels, in multiples of 5 and cut toward zero: 7 gives 5,
// -7 gives -5, and anything from -4 to 4 gives 0, for which DrawAxes shows no exponent.
int AxisExponent(const NiceAxis& axis) {
    const int e = IntLog10(std::max(std::fabs(axis.min), std::fabs(axis.max)));
    return Sign(e) * 5 * (std::abs(e) / 5);
}

// Text of tick i, counted from 0 at the axis minimum to intervals at the maximum. The scaled step
// decides the decimals: an axis of 0 to 200000 in 4 intervals has exponent 5 and a scaled step of
// 0.5, so one decimal is used and tick 3 reads 1.5.
std::string TickLabel(const NiceAxis& axis, int i) {
    const int k = AxisExponent(axis);
    const double scale = std::pow(10.0, -k);
    const double step = (axis.max - axis.min) / axis.intervals;
    const double s = step * scale * (1 + 1e-9);  // 0.1 stays 0.1 through the scaling
    const int decimals = s >= 1 ? 0 : s >= 0.1 ? 1 : s >= 0.01 ? 2 : 3;
    char buf[64];
    std::snprintf(buf, sizeof buf, "%5.*f", decimals, (axis.min + i * step) * scale);
    std::string t = Trim(buf);
    // Rounding error can leave the tick at zero slightly negative, which prints as a zero with a
    // minus sign.
    if (t == "-0" || t == "-0.0" || t == "-0.00" || t == "-0.000") t.erase(0, 1);
    return t;
}

namespace {

// The style stays in force until the next call, and BGI measures text in the current style. A
// label must therefore be measured after its own style is set and before another one is.
void textStyle(int font, int direction, int size, int h, int v) {
    bgi::settextstyle(font, direction, size);
    bgi::settextjustify(h, v);
}

void outText(int x, int y, const std::string& t) {
    bgi::outtextxy(x, y, t.c_str());
}

}  // namespace

// Takes the selected window as the outer area and fits the plot into it with margins for labels.
// Window 2 and world 2 become the plot area and stay selected. The world takes the ends of the
// rounded axes, not those of the data, so curves and ticks share one scale.
void DrawAxes(int xMode, int yMode, const Ranges& r, std::string_view xLabel,
              std::string_view yLabel) {
    const PixelRect outer = CurrentWindow();
    const std::string xl = Trim(xLabel), yl = Trim(yLabel);
    textStyle(bgi::SMALL_FONT, bgi::VERT_DIR, 6, bgi::LEFT_TEXT, bgi::CENTER_TEXT);
    const int yLabelHeight = bgi::textheight(yl.c_str());
    textStyle(bgi::SMALL_FONT, bgi::HORIZ_DIR, 6, bgi::LEFT_TEXT, bgi::CENTER_TEXT);
    const int xLabelHeight = bgi::textheight(xl.c_str());
    textStyle(bgi::SMALL_FONT, bgi::HORIZ_DIR, 5, bgi::LEFT_TEXT, bgi::CENTER_TEXT);
    const int nineW = bgi::textwidth("999"), nineH = bgi::textheight("999");
    // Margins follow the measured text: the left one holds the y label, a three-digit tick label
    // and 20 pixels. The right one is 40 pixels for a window as wide as the screen and shrinks in
    // proportion.
    const int left = yLabelHeight + nineW + 20, top = 20;
    const int right = roundInt(40.0 * std::abs(outer.x2 - outer.x1) / MaxX());
    const int bottom = xLabelHeight + nineH + 30;
    const int px1 = outer.x1 + left, py1 = outer.y1 + top;
    // In a small outer window the margins could push the far corner before the near one. SetWindow
    // would then halt the program, so the plot area shrinks to a single column or row instead.
    const int px2 = std::max(px1, outer.x2 - right), py2 = std::max(py1, outer.y2 - bottom);
    SetWindow(2, px1, py1, px2, py2);
    SelectWindow(2);
    const NiceAxis xa = NiceScale(r.xmin, r.xmax, xMode);
    const NiceAxis ya = NiceScale(r.ymin, r.ymax, yMode);
    SetWorld(2, xa.min, ya.min, xa.max, ya.max);
    SelectWorld(2);
    const PixelRect w = CurrentWindow();
    // No axes are drawn in so small an area, but window and world are already selected, so the
    // caller can still plot the curves.
    if (w.y2 - w.y1 < 35 || w.x2 - w.x1 < 150) return;
    bgi::setlinestyle(bgi::SOLID_LINE, 0, bgi::NORM_WIDTH);

    // The exponents.
    const int kx = AxisExponent(xa), ky = AxisExponent(ya);
    // Writes x10 with the exponent raised 4 pixels. It sets a smaller font of its own, so the axis
    // code below has to set its style again afterwards.
    auto exponent = [&](int x, int y, int k) {
        textStyle(bgi::SMALL_FONT, bgi::HORIZ_DIR, 4, bgi::LEFT_TEXT, bgi::CENTER_TEXT);
        outText(x, y, "x10");
        outText(x + bgi::textwidth("x10"), y - 4, std::to_string(k));
    };
    textStyle(bgi::SMALL_FONT, bgi::HORIZ_DIR, 5, bgi::CENTER_TEXT, bgi::CENTER_TEXT);
    const int lastLabelHeight = bgi::textheight(TickLabel(xa, xa.intervals).c_str());
    if (ky != 0) exponent(outer.x1 + 2, w.y1 - 15, ky);
    if (kx != 0) exponent(w.x2 - 13, outer.y2 - lastLabelHeight - 10, kx);

    // The y axis.
    bgi::line(w.x1, w.y1, w.x1, w.y2);
    textStyle(bgi::SMALL_FONT, bgi::HORIZ_DIR, 5, bgi::RIGHT_TEXT, bgi::CENTER_TEXT);
    for (int i = 0; i <= ya.intervals; ++i) {
        // Tick 0 sits on the bottom edge and the last one on the top. Each position is computed
        // from the index rather than by adding a rounded spacing, so errors do not build up.
        const int py = roundInt(w.y2 - i * static_cast<double>(w.y2 - w.y1) / ya.intervals);
        if (py < w.y1) continue;
        bgi::line(w.x1, py, w.x1 + 4, py);
        outText(w.x1 - 3, py, TickLabel(ya, i));
    }
    // The y label reads upward beside the tick labels; placed inside the
    // window (its left edge 3 pixels in), so that no character is cut off.
    textStyle(bgi::SMALL_FONT, bgi::VERT_DIR, 6, bgi::LEFT_TEXT, bgi::CENTER_TEXT);
    outText(outer.x1 + 3, w.y2 - roundInt(std::abs(w.y2 - w.y1) / 2.0), yl);

    // The x axis.
    bgi::line(w.x1, w.y2, w.x2, w.y2);
    textStyle(bgi::SMALL_FONT, bgi::HORIZ_DIR, 5, bgi::CENTER_TEXT, bgi::CENTER_TEXT);
    for (int i = 0; i <= xa.intervals; ++i) {
        const int px = roundInt(w.x1 + i * static_cast<double>(w.x2 - w.x1) / xa.intervals);
        if (px > w.x2) continue;
        bgi::line(px, w.y2, px, w.y2 - 4);
        const std::string t = TickLabel(xa, i);
        outText(px, w.y2 + bgi::textheight(t.c_str()), t);
    }
    textStyle(bgi::SMALL_FONT, bgi::HORIZ_DIR, 6, bgi::CENTER_TEXT, bgi::CENTER_TEXT);
    outText((w.x1 + w.x2) / 2, outer.y2 - bgi::textheight(xl.c_str()) - 10, xl);
}

// ---- Dates

void ConvertDates(SeriesTable& table, ConfigState& cfg) {
    // Adds day-count columns to the selected series that have a DATE column. DX counts from the
    // earliest date in any of them, which a first pass has to find before any column can be
    // filled; CDAY counts from the series' own first date. RemoveDateColumns must follow when
    // plotting ends.
    const double missing = MissingValue();
    std::optional<int32_t> smallest;
    for (int n = 1; n <= table.Count(); ++n) {
        const TSeriesRec& s = table.At(n);
        const int date = s.selected ? s.Column("DATE") : 0;
        if (date == 0) continue;
        for (int r = 1; r <= s.values.RowCount(); ++r) {
            // A row without a date takes no part in the axis.
            if (s.values.Get(r, date) == missing) continue;
            const auto d = static_cast<int32_t>(std::lround(s.values.Get(r, date)));
            if (!smallest || DateBefore(d, *smallest)) smallest = d;
        }
    }
    for (int n = 1; n <= table.Count(); ++n) {
        TSeriesRec& s = table.At(n);
        const int date = s.selected ? s.Column("DATE") : 0;
        if (date == 0) continue;
        const int rows = s.values.RowCount();
        // The series' days count from its first row that has a date.
        int firstRow = 1;
        while (firstRow < rows && s.values.Get(firstRow, date) == missing) ++firstRow;
        const auto first = static_cast<int32_t>(std::lround(s.values.Get(firstRow, date)));
        auto append = [&](const char* name, int32_t from, int& column) {
            // A series that already has such a column, or has no room for one, is left alone. Its
            // column field is then not set, so RemoveDateColumns will not delete a column that
            // belongs to the data.
            if (s.Column(name) != 0 || s.columnCount >= kMaxColumns) return;
            column = ++s.columnCount;
            s.names[static_cast<size_t>(column - 1)] = name;
            for (int r = 1; r <= rows; ++r) {
                const double v = s.values.Get(r, date);
                // A row without a date has no day count either.
                const bool known = v != missing;
                s.values.Put(
                    r, column,
                    known ? DaysBetween(from, static_cast<int32_t>(std::lround(v))) : missing);
            }
        };
        append("CDAY", first, s.cdayColumn);
        // The fallback of 0 is used only when no selected series holds a date; each row then gets
        // the missing value and the start day plays no part.
        append("DX", smallest.value_or(0), s.dxColumn);
    }
    if (smallest && ValidYYDDD(*smallest)) {
        const std::string label = ("Days from " + YYDDDToDate(*smallest).text).substr(0, 30);
        for (int g = 0; g < cfg.graphCount; ++g)
            if (cfg.graphs[static_cast<size_t>(g)].xVar == "DATE")
                cfg.graphs[static_cast<size_t>(g)].xLabel = label;
    }
}

// Undoes the columns that ConvertDates added, going through unselected series too. The stored
// column numbers are cleared at the end, so a second call removes nothing.
void RemoveDateColumns(SeriesTable& table) {
    for (int n = 1; n <= table.Count(); ++n) {
        TSeriesRec& s = table.At(n);
        int cols[2] = {s.cdayColumn, s.dxColumn};
        // The higher column goes first. With CDAY in 5 and DX in 6, deleting 5 first would move DX
        // to 5 and leave the stored 6 pointing past it. A stored 0 means none was added and is
        // skipped below.
        std::sort(cols, cols + 2, std::greater<int>());
        for (const int c : cols) {
            if (c < 1 || c > s.columnCount) continue;
            s.values.DeleteColumn(c);
            for (int i = c; i < s.columnCount; ++i)
                s.names[static_cast<size_t>(i - 1)] = s.names[static_cast<size_t>(i)];
            s.names[static_cast<size_t>(s.columnCount - 1)].clear();
            --s.columnCount;
        }
        s.cdayColumn = s.dxColumn = 0;
    }
}

// ---- Points and ranges

namespace {

using PointBuffer = std::array<std::vector<std::pair<double, double>>, kSlots>;

// The k-th selected series in slot k of every defined graph.
int assignSlots(SeriesTable& table, ConfigState& cfg) {
    std::vector<int> selected;
    // Series selected beyond the number of slots are left out of the graphs.
    for (int n = 1; n <= table.Count() && static_cast<int>(selected.size()) < kSlots; ++n)
        if (table.At(n).selected) selected.push_back(n);
    for (int g = 0; g < cfg.graphCount; ++g) {
        for (int k = 0; k < kSlots; ++k) {
            // Only the series, its rows and the plottable flag are set; colour, marker and line
            // type stay as the graph has them. An unused slot gets series 0, which pointsAndRanges
            // passes over.
            TSeriesSlot& slot = cfg.graphs[static_cast<size_t>(g)].slots[static_cast<size_t>(k)];
            const bool used = k < static_cast<int>(selected.size());
            slot.series = static_cast<int16_t>(used ? selected[static_cast<size_t>(k)] : 0);
            slot.firstRow = 1;
            slot.lastRow = static_cast<int16_t>(
                used ? table.At(selected[static_cast<size_t>(k)]).values.RowCount() : 0);
            slot.plottable = false;
        }
    }
    table.selectedCount = static_cast<int>(selected.size());
    return table.selectedCount;
}

// Gathers the points of each slot and the range that encloses them, and marks the slots that can
// be drawn. A DATE variable is read from the DX column, so series with different start dates share
// one day axis; ConvertDates must have run for that.
Ranges pointsAndRanges(const SeriesTable& table, TGraphSpec& g, bool& any, PointBuffer& points) {
    const std::string xName = g.xVar == "DATE" ? "DX" : g.xVar;
    const std::string yName = g.yVar == "DATE" ? "DX" : g.yVar;
    const double missing = MissingValue();
    Ranges r;
    bool first = true;
    any = false;
    for (int k = 0; k < kSlots; ++k) {
        TSeriesSlot& slot = g.slots[static_cast<size_t>(k)];
        points[static_cast<size_t>(k)].clear();
        slot.plottable = false;
        if (slot.series < 1 || slot.series > table.Count()) continue;
        const TSeriesRec& s = table.At(slot.series);
        const int xc = s.Column(xName), yc = s.Column(yName);
        if (xc != 0) any = true;
        // Drawing needs both variables, but `any` needs only the x variable. A graph whose series
        // have x without y is thus shown as an empty graph instead of the notice.
        slot.plottable = xc != 0 && yc != 0;
        for (int p = slot.firstRow; p <= slot.lastRow && p - slot.firstRow < kMaxRows; ++p) {
            const double x = xc ? s.values.Get(p, xc) : 0.0;
            const double y = yc ? s.values.Get(p, yc) : 0.0;
            points[static_cast<size_t>(k)].emplace_back(x, y);
            // A point with a missing value stays in the buffer but does not stretch the range;
            // drawSeries skips it again.
            if (x == missing || y == missing) continue;
            if (first) {
                r = {x, x, y, y};
                first = false;
            } else {
                r.xmin = std::min(r.xmin, x);
                r.xmax = std::max(r.xmax, x);
                r.ymin = std::min(r.ymin, y);
                r.ymax = std::max(r.ymax, y);
            }
        }
    }
    // Without a usable point the range is 0 to 1. Equal ends are widened by one, so values that
    // are all 7 give 7 to 8, because SetWorld halts on equal ends.
    if (first) r = {0, 1, 0, 1};
    if (r.xmin == r.xmax) r.xmax = r.xmin + 1;
    if (r.ymin == r.ymax) r.ymax = r.ymin + 1;
    // Manual limits replace a range when both convert and differ.
    auto manual = [](int mode, const std::string& lo, const std::string& hi, double& mn,
                     double& mx) {
        if (mode != 3) return;
        const auto a = StrToReal(lo), b = StrToReal(hi);
        if (!a || !b || *a == *b) return;
        // Limits may be given in either order. They are not the final axis ends, since DrawAxes
        // still rounds them outward: 0 to 98 is drawn as 0 to 100.
        mn = std::min(*a, *b);
        mx = std::max(*a, *b);
    };
    manual(g.xMode, g.xMin, g.xMax, r.xmin, r.xmax);
    manual(g.yMode, g.yMin, g.yMax, r.ymin, r.ymax);
    return r;
}

}  // namespace

// Gives the ranges without the points. The graph's slots must already name their series and rows,
// and their plottable flags are updated as well.
Ranges PointsAndRanges(const SeriesTable& table, TGraphSpec& graph, bool& any) {
    PointBuffer points;
    return pointsAndRanges(table, graph, any, points);
}

// ---- The graph screens

namespace {

int seriesColour(const TSeriesSlot& slot) {
    return gColour ? std::clamp<int>(slot.colour, 0, 15) : 15;
}

// Draws one series in the current window and world. A missing point is skipped without breaking
// the curve, so its neighbours are joined by a straight line.
void drawSeries(const TSeriesSlot& slot, const std::vector<std::pair<double, double>>& pts) {
    const double missing = MissingValue();
    bgi::setcolor(seriesColour(slot));
    bool previous = false;
    int lx = 0, ly = 0;
    for (const auto& [x, y] : pts) {
        if (x == missing || y == missing) continue;
        int px = 0, py = 0;
        const bool visible = WorldToDevice(x, y, px, py);
        if (slot.marker > 0 && visible) DrawMarker(slot.marker, px, py);
        if (slot.lineType > 0 && previous) {
            // ClipLine changes its arguments, so it gets copies. The uncut px and py must become
            // the next start, or the following segment would begin at the window's edge and have
            // the wrong slope.
            int x1 = lx, y1 = ly, x2 = px, y2 = py;
            // Set again for each segment, because DrawMarker has just switched to a solid line.
            SetLineType(slot.lineType);
            if (ClipLine(x1, y1, x2, y2)) bgi::line(x1, y1, x2, y2);
        }
        previous = true;
        lx = px;
        ly = py;
    }
}

void drawLegend(const SeriesTable& table, const TGraphSpec& g, int x, int y) {
    textStyle(bgi::SMALL_FONT, bgi::HORIZ_DIR, 5, bgi::LEFT_TEXT, bgi::CENTER_TEXT);
    outText(x, y - 10, "Legend:");
    const int rowHeight = bgi::textheight("x") + 3;
    int i = 0;
    for (const TSeriesSlot& slot : g.slots) {
        // The row counter rises only for slots that are drawn, so the legend has no gaps. The
        // marker at x + 25 sits in the middle of its line sample.
        if (!slot.plottable) continue;
        const int yy = y + 10 + rowHeight * i++;
        bgi::setcolor(seriesColour(slot));
        if (slot.lineType > 0) {
            SetLineType(slot.lineType);
            bgi::line(x + 10, yy, x + 40, yy);
        }
        if (slot.marker > 0) DrawMarker(slot.marker, x + 25, yy);
        textStyle(bgi::SMALL_FONT, bgi::HORIZ_DIR, 5, bgi::LEFT_TEXT, bgi::CENTER_TEXT);
        outText(x + 50, yy, table.At(slot.series).title);
    }
}

// The 1:1 line in the current world, drawn or erased.
void oneToOneLine(int colour) {
    const WorldRect v = CurrentWorld();
    // The line exists only where the two axes overlap: x from 0 to 100 and y from 20 to 150 give
    // (20,20) to (100,100). Axes without a common part have no line.
    const double s = std::max(v.xmin, v.ymin), e = std::min(v.xmax, v.ymax);
    if (s >= e) return;
    int x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    WorldToDevice(s, s, x1, y1);
    WorldToDevice(e, e, x2, y2);
    if (!ClipLine(x1, y1, x2, y2)) return;
    bgi::setcolor(colour);
    bgi::setlinestyle(bgi::SOLID_LINE, 0, bgi::NORM_WIDTH);
    bgi::line(x1, y1, x2, y2);
}

int foreground(const ConfigState& cfg) {
    return gColour ? std::clamp(cfg.foreground, 0, 15) : 15;
}
int background(const ConfigState& cfg) {
    return gColour ? std::clamp(cfg.background, 0, 15) : 0;
}

// The notice for a graph that no selected series can serve.
void noSeriesNotice(const TGraphSpec& g, int n) {
    // Saves the screen one level up before opening the notice. PlotGraphs must match this with
    // PopScreen and a lowered gLevel, and tracks that in noticeOpen.
    ++gLevel;
    PushScreen(gLevel);
    ShowMemory();
    OpenWindow(16, 10, 63, 14, gColour ? colour::White : colour::Black,
               gColour ? colour::Red : colour::LightGrey, 1, gShadow, "");
    std::string number = std::to_string(n);
    if (number.size() < 2) number.insert(0, 1, ' ');
    CentredLine(11, "Graph " + number + ": No series contains these variables");
    CentredLine(13, "Variables : " + g.xVar + ", " + g.yVar);
    KeyLine("PgUp:previous  PgDn:next  Esc:exit");
}

}  // namespace

// Runs the graph screens until the user leaves. The date columns are added before the slots are
// filled and are removed on both ways out. Graphics is opened only once a graph is known to exist.
void PlotGraphs(SeriesTable& table, ConfigState& cfg) {
    ConvertDates(table, cfg);
    assignSlots(table, cfg);
    if (cfg.graphCount < 1) {
        RemoveDateColumns(table);
        return;
    }
    PointBuffer points;
    OpenGraphics();
    int n = std::clamp(cfg.currentGraph, 1, cfg.graphCount);
    // textShown tells which mode the screen is in, and thereby which keyboard reader and mode
    // switch apply. noticeOpen tells whether a saved screen still has to be restored.
    bool textShown = false;
    bool noticeOpen = false;
    while (true) {
        TGraphSpec& g = cfg.graphs[static_cast<size_t>(n - 1)];
        bool any = false;
        const Ranges r = pointsAndRanges(table, g, any, points);
        if (any) {
            if (noticeOpen) {
                PopScreen(gLevel);
                --gLevel;
                noticeOpen = false;
            }
            if (textShown) bgi::setgraphmode(bgi::getgraphmode());
            textShown = false;
            bgi::cleardevice();
            if (gColour) bgi::setbkcolor(background(cfg));
            // The graph takes the upper 23/32 of the screen, 344 of 479 rows, and leaves the rest
            // for the legend and the key line.
            const int split = roundInt(MaxY() / 32.0 * 23);
            SetWindow(1, 0, 0, MaxX(), split);
            SetWorld(1, r.xmin, r.ymin, r.xmax, r.ymax);
            SelectWindow(1);
            SelectWorld(1);
            bgi::setcolor(foreground(cfg));
            const PixelRect w1 = CurrentWindow();
            textStyle(bgi::TRIPLEX_FONT, bgi::HORIZ_DIR, 2, bgi::LEFT_TEXT, bgi::TOP_TEXT);
            outText(w1.x1 + 40, w1.y1 + 10, g.title);
            // The title was just drawn in this style, so its height is measured before the style
            // changes. The top of window 1 then moves below it and DrawAxes gets the area
            // underneath. The minimum keeps the top from passing the bottom, which would halt the
            // program.
            SetWindow(1, w1.x1, std::min(w1.y2, w1.y1 + 10 + bgi::textheight(g.title.c_str())),
                      w1.x2, w1.y2);
            SelectWindow(1);
            DrawAxes(g.xMode, g.yMode, r, g.xLabel, g.yLabel);
            drawLegend(table, g, 16, split - 5);
            bgi::setcolor(foreground(cfg));
            textStyle(bgi::SMALL_FONT, bgi::HORIZ_DIR, 5, bgi::CENTER_TEXT, bgi::CENTER_TEXT);
            outText(MaxX() / 2, MaxY() - 5, "PgDn:next  PgUp:previous  F2: 1:1  Esc:exit");
            textStyle(bgi::SMALL_FONT, bgi::HORIZ_DIR, 5, bgi::LEFT_TEXT, bgi::TOP_TEXT);
            // Top-justified at row 4 rather than 0: the layer leaves out a
            // character whose ink would reach above the screen.
            outText(500, 4,
                    "Graph No: " + std::to_string(n) + "/" + std::to_string(cfg.graphCount));
            for (int k = 0; k < kSlots; ++k)
                if (g.slots[static_cast<size_t>(k)].plottable)
                    drawSeries(g.slots[static_cast<size_t>(k)], points[static_cast<size_t>(k)]);
            if (g.oneToOne) oneToOneLine(foreground(cfg));
        } else {
            // The switch to text mode is made only when coming from a graph. Going from one notice
            // to another stays in text mode and just replaces the notice.
            if (!textShown) bgi::restorecrtmode();
            textShown = true;
            if (noticeOpen) {
                PopScreen(gLevel);
                --gLevel;
            }
            noticeOpen = true;
            noSeriesNotice(g, n);
        }
        // The keys of the screen shown.
        int next = n;
        bool leave = false;
        // The loop stays on the same screen until the graph number changes or the user leaves; F2
        // and unknown keys do not cause a redraw.
        while (next == n && !leave) {
            int ch = 0, scan = 0;
            if (textShown) {
                const screen::Key k = KitScreen().readKey();
                // Extended keys arrive with 0 or 0xE0 as character. Both become 0 here, so the
                // tests below fit this reader and the BGI one, which returns 0 and gives the scan
                // code on a second call.
                ch = k.ch == 0 || k.ch == 0xE0 ? 0 : k.ch;
                scan = k.scan;
            } else {
                ch = bgi::readkey();
                if (ch == 0) scan = bgi::readkey();
            }
            if (ch == 27) {
                leave = true;
            } else if (ch == 0 && scan == screen::scan::F1 + 2) {  // F3
                leave = true;
            } else if (ch == 0 && scan == screen::scan::PgUp) {
                // Paging wraps around at both ends. With a single graph the number does not
                // change, so the break leaves the key loop and the same graph is drawn again.
                next = n > 1 ? n - 1 : cfg.graphCount;
                if (next == n) break;
            } else if (ch == 0 && scan == screen::scan::PgDn) {
                next = n < cfg.graphCount ? n + 1 : 1;
                if (next == n) break;
            } else if (ch == 0 && scan == screen::scan::F1 + 1 && !textShown) {  // F2
                // The choice is stored in the graph, so the line returns when the user pages back.
                // Only the line is drawn or painted over in the background colour, without
                // redrawing the screen.
                g.oneToOne = !g.oneToOne;
                oneToOneLine(g.oneToOne ? foreground(cfg) : background(cfg));
            }
        }
        if (leave) break;
        n = next;
    }
    // A notice still open at the end has its saved screen restored, so gLevel is back at the value
    // it had on entry.
    if (noticeOpen) {
        PopScreen(gLevel);
        --gLevel;
    }
    CloseGraphics();
    // The graph shown last is where the next call starts.
    cfg.currentGraph = n;
    RemoveDateColumns(table);
}

}  // namespace kebplot
