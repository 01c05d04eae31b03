/*
 * Draws graphs through BGI in one of ten windows, turning world coordinates into device positions.
 * All drawing goes through one viewport and world frame held in the device state: the drawing
 * routines switch to the plot-area or 0..1000 text frame when they need it and put the full-window
 * frame back afterwards. A graph is built in order: open graphics, select a window, set the world
 * range and axis crossing, draw the axes, then the labels and grid, which reuse the tick steps the
 * axes stored. Curves, symbols, legend and titles can follow. Colour, line style and text
 * justification are global BGI state, so code that changes them restores them before returning.
 */
#include "graphwin.hpp"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>

#include "bgi/bgi.hpp"
#include "bgi/printer.hpp"
#include "dos/dos.hpp"
#include "ini.hpp"
#include "state.hpp"
#include "tv/msgbox.hpp"

namespace mirplot {

namespace {

int roundPixel(double v) {
    // Halves round away from zero, so -3.5 becomes -4 and 3.5 becomes 4. Mirrored offsets
    // therefore stay mirrored.
    return static_cast<int>(std::lround(v));
}

// A position stepped from the crossing is taken as on the axis when it
// passes the end by less than this share of a step (float sums of steps).
constexpr double kStepSlack = 1e-4;

struct Move {
    float dx, dy;
};

// The six symbols in units of the symbol size, +y up: the first move
// places the pen, the others draw.
const std::vector<Move> kSymbols[6] = {
    {{-0.5f, -0.5f}, {0, 1}, {1, 0}, {0, -1}, {-1, 0}},                        // square
    {{-0.5f, -0.5f}, {0.5f, 1}, {0.5f, -1}, {-1, 0}},                          // triangle
    {{0, -0.5f}, {-0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, -0.5f}, {-0.5f, -0.5f}},  // diamond
    {{-0.5f, -0.5f}, {1, 1}, {-0.5f, -0.5f}, {-0.5f, 0.5f}, {1, -1}},          // diagonal cross
    {{0, -0.5f}, {0, 1}, {0, -0.5f}, {-0.5f, 0}, {1, 0}},                      // plus
    {{0, -0.5f}, {0, 1}, {0, -0.5f}, {-0.5f, 0}, {1, 0}, {-0.5f, 0}, {-0.5f, 0.5f}, {1, -1}, {-0.5f, 0.5f},
     {0.5f, 0.5f}, {-1, -1}},  // asterisk
};

// Line styles by series or legend entry number 0-5.
void setStyle(int index, char thickness) {
    // BGI reads the bit pattern only for USERBIT_LINE, hence the 0 for the other styles. 0xAAAA
    // sets every second bit, 0xBBBB three bits out of four. An index outside 1-5 gives a solid
    // line.
    const int width = thickness == 'T' ? bgi::THICK_WIDTH : bgi::NORM_WIDTH;
    switch (index) {
        case 1: bgi::setlinestyle(bgi::DOTTED_LINE, 0, width); break;
        case 2: bgi::setlinestyle(bgi::CENTER_LINE, 0, width); break;
        case 3: bgi::setlinestyle(bgi::DASHED_LINE, 0, width); break;
        case 4: bgi::setlinestyle(bgi::USERBIT_LINE, 0xAAAA, width); break;
        case 5: bgi::setlinestyle(bgi::USERBIT_LINE, 0xBBBB, width); break;
        default: bgi::setlinestyle(bgi::SOLID_LINE, 0, width); break;
    }
}

void solidLines() {
    bgi::setlinestyle(bgi::SOLID_LINE, 0, bgi::NORM_WIDTH);
}

void defaultJustify() {
    bgi::settextjustify(bgi::LEFT_TEXT, bgi::CENTER_TEXT);
}

// The viewport of the window, and its full-window world frame.
void windowFrame(Graphics& g) {
    GraphWindow& w = g.win();
    SetViewportPixels(g.device, w.winLeft, w.winTop, w.winRight, w.winBottom);
    // The outer range x1..x2, y1..y2 was extended by the margins in SetWorldRange, so a point
    // given in plot units lands on the same spot here as in plotFrame, apart from pixel rounding.
    // This lets axes and labels draw outside the plot area with plot coordinates.
    SetWorldFrame(g.device, w.x1, w.y1, w.x2, w.y2);
}

// The viewport of the plot area, and the plot area's world range.
void plotFrame(Graphics& g) {
    GraphWindow& w = g.win();
    SetViewportPixels(g.device, w.plotLeft, w.plotTop, w.plotRight, w.plotBottom);
    SetWorldFrame(g.device, w.xmin, w.ymin, w.xmax, w.ymax);
}

// The 0..1000 text frame over the whole window.
void textFrame(Graphics& g) {
    GraphWindow& w = g.win();
    SetViewportPixels(g.device, w.winLeft, w.winTop, w.winRight, w.winBottom);
    SetWorldFrame(g.device, 0, 0, 1000, 1000);
}

void computePlotArea(GraphWindow& w) {
    // Pixel rows count downwards, so the bottom margin is subtracted and the top margin added. For
    // a window from 6 to 633 with margins 0.18 left and 0.05 right, the width is 627, and the plot
    // area runs from 6 + 113 = 119 to 633 - 31 = 602.
    const int width = w.winRight - w.winLeft;
    const int height = w.winBottom - w.winTop;
    w.plotLeft = static_cast<int16_t>(w.winLeft + roundPixel(width * static_cast<double>(w.left)));
    w.plotBottom = static_cast<int16_t>(w.winBottom - roundPixel(height * static_cast<double>(w.bottom)));
    w.plotRight = static_cast<int16_t>(w.winRight - roundPixel(width * static_cast<double>(w.right)));
    w.plotTop = static_cast<int16_t>(w.winTop + roundPixel(height * static_cast<double>(w.top)));
}

void line(Graphics& g, float x1, float y1, float x2, float y2) {
    // The coordinates belong to whichever world frame was set last, so callers choose the frame
    // first.
    MoveToWorld(g.device, x1, y1);
    LineToWorld(g.device, x2, y2);
}

void text(Graphics& g, float x, float y, const std::string& s) {
    // Which part of the text sits on (x, y) depends on the justification in force. BGI advances
    // the pen after outtext only for some justifications, so the position is set anew for every
    // string.
    MoveToWorld(g.device, x, y);
    bgi::outtext(s.c_str());
}

// The positions from the crossing: the crossing itself (when `withCrossing`),
// then outward by `step` up to the maximum, then down to the minimum.
std::vector<float> positions(float crossing, float step, float lo, float hi, bool withCrossing) {
    std::vector<float> out;
    if (withCrossing) out.push_back(crossing);
    // A zero, negative or NaN step would never reach the end of the range. It leaves just the
    // crossing, or nothing.
    if (!(step > 0)) return out;
    const double slack = kStepSlack * step;
    // Each position is computed as a multiple of the step, so errors do not build up. With
    // crossing 0, a float step of 0.1 and a maximum of 1, the tenth position is about 1.000000015;
    // the slack of 0.00001 keeps it, where a plain comparison would drop the last tick.
    for (int k = 1; crossing + static_cast<double>(k) * step <= hi + slack; ++k) {
        out.push_back(static_cast<float>(crossing + static_cast<double>(k) * step));
    }
    for (int k = 1; crossing - static_cast<double>(k) * step >= lo - slack; ++k) {
        out.push_back(static_cast<float>(crossing - static_cast<double>(k) * step));
    }
    return out;
}

}  // namespace

// ---- windows

void DefineWindow(Graphics& g, float fx1, float fy1, float fx2, float fy2, int window) {
    // The fractions are measured from the top left of the screen, y downwards, so fy1 is the upper
    // edge.
    const int maxX = bgi::getmaxx(), maxY = bgi::getmaxy();
    DefineWindowPixels(g, roundPixel(maxX * static_cast<double>(fx1)), roundPixel(maxY * static_cast<double>(fy1)),
                       roundPixel(maxX * static_cast<double>(fx2)), roundPixel(maxY * static_cast<double>(fy2)), window);
}

void DefineWindowPixels(Graphics& g, int left, int top, int right, int bottom, int window) {
    // The window becomes the current one before anything else, because g.win() here and in
    // SetWorldRange acts on the current window. Numbers outside 1-10 go to the nearest valid one;
    // slot 0 of the array is never selected here.
    g.current = static_cast<int16_t>(std::clamp(window, 1, 10));
    GraphWindow& w = g.win();
    w.crossX = w.crossY = 0;
    w.logX = w.logY = false;
    w.winLeft = static_cast<int16_t>(left);
    w.winTop = static_cast<int16_t>(top);
    w.winRight = static_cast<int16_t>(right);
    w.winBottom = static_cast<int16_t>(bottom);
    // The margins are kept from before, so they must be set ahead of this call to count. Crossing,
    // log flags and world range are reset, while the tick and label steps keep their old values.
    computePlotArea(w);
    SetViewportPixels(g.device, left, top, right, bottom);
    SetWorldRange(g, 0, 0, 1000, 1000);
}

void SetPlotMargins(Graphics& g, int window, float left, float top, float right, float bottom) {
    // Works on the given window without selecting it. Only the pixel plot area is recomputed here:
    // the outer world range x1..y2 also depends on the margins and follows with the next
    // SetWorldRange.
    GraphWindow& w = g.windows[static_cast<size_t>(std::clamp(window, 1, 10))];
    w.left = left;
    w.top = top;
    w.right = right;
    w.bottom = bottom;
    computePlotArea(w);
}

void SelectWindow(Graphics& g, int window) {
    g.current = static_cast<int16_t>(std::clamp(window, 1, 10));
    // Selecting also moves the viewport and the world frame, so drawing can start at once.
    windowFrame(g);
}

void ClearWindow(Graphics& /*g*/) {
    // Clears the viewport set last. Since the drawing routines end with the window frame, that is
    // normally the whole current window, margins included.
    bgi::clearviewport();
}

void FrameWindow(Graphics& g, int colour) {
    // The rectangle is in viewport coordinates, which BGI counts from the viewport's own corner,
    // so it goes round the viewport in force.
    const int saved = bgi::getcolor();
    bgi::setcolor(colour);
    bgi::rectangle(1, 1, g.device.width - 1, g.device.height - 1);
    bgi::setcolor(saved);
}

void SetWorldRange(Graphics& g, float xmin, float ymin, float xmax, float ymax) {
    GraphWindow& w = g.win();
    w.xmin = xmin;
    w.ymin = ymin;
    w.xmax = xmax;
    w.ymax = ymax;
    // The plot area takes the share 1 - (left + right) of the window's width, and the range is
    // stretched by the same ratio. With 0..100 and margins 0.18 and 0.05 the share is 0.77, so x1
    // is about -23.4 and x2 about 106.5. The opposite margins must add up to less than 1, or the
    // division fails or turns the range round.
    w.x1 = xmin - (xmax - xmin) * w.left / (1 - (w.left + w.right));
    w.x2 = xmax + (xmax - xmin) * w.right / (1 - (w.right + w.left));
    w.y1 = ymin - (ymax - ymin) * w.bottom / (1 - (w.bottom + w.top));
    w.y2 = ymax + (ymax - ymin) * w.top / (1 - (w.top + w.bottom));
    // A range may run backwards (xmin above xmax) to reverse an axis. The sorted copies exist
    // because positions() needs the smaller end first.
    w.sxmin = std::min(xmin, xmax);
    w.sxmax = std::max(xmin, xmax);
    w.symin = std::min(ymin, ymax);
    w.symax = std::max(ymin, ymax);
    SetWorldFrame(g.device, w.x1, w.y1, w.x2, w.y2);
}

void SetAxisCrossing(Graphics& g, float x, float y) {
    // Only stored: the axes, labels and grid read it when they are drawn. DefineWindow resets it
    // to 0, so it has to be set after that.
    g.win().crossX = x;
    g.win().crossY = y;
}

// ---- axes

void DrawXAxis(Graphics& g, float step, int side) {
    windowFrame(g);
    GraphWindow& w = g.win();
    line(g, w.xmin, w.crossY, w.xmax, w.crossY);
    // The step is kept for LabelXAxis, LabelXAxisWithTexts and DrawGrid, which count in multiples
    // of it. Draw the axis before calling them.
    w.xTickStep = step;
    w.xTicks = static_cast<int16_t>(step != 0 ? roundPixel((w.xmax - w.xmin) / step) : 0);
    // The tick length is 1.5 % of the y range and carries its sign, so ticks point the same way on
    // the device when the y axis is reversed.
    float length = 0.015f * (w.ymax - w.ymin);
    if (side == 1) length = -length;
    for (const float x : positions(w.crossX, step, w.sxmin, w.sxmax, false)) line(g, x, w.crossY, x, w.crossY - length);
}

void DrawYAxis(Graphics& g, float step, int side) {
    windowFrame(g);
    GraphWindow& w = g.win();
    line(g, w.crossX, w.ymin, w.crossX, w.ymax);
    // As on the x axis, the labels and the grid take their spacing from this step.
    w.yTickStep = step;
    w.yTicks = static_cast<int16_t>(step != 0 ? roundPixel((w.ymax - w.ymin) / step) : 0);
    float length = 0.01f * (w.xmax - w.xmin);
    if (side == 1) length = -length;
    for (const float y : positions(w.crossY, step, w.symin, w.symax, false)) line(g, w.crossX, y, w.crossX - length, y);
}

std::string FormatAxisNumber(float value, float axisMin, float axisMax) {
    // The letter and decimals are chosen from the axis ends, not from the value, so that all
    // labels of an axis share one format. The floor of 1e-16 keeps log10 away from zero.
    const double largest = std::max(std::fabs(static_cast<double>(axisMin)), std::fabs(static_cast<double>(axisMax)));
    // Truncation goes toward zero: 5000 gives 3, but 0.05 (log about -1.3) gives -1 and 0.5 gives
    // 0. The ranges below rely on this, for example -3 to -1 for "m".
    const int e = largest < 1e-16 ? -16 : static_cast<int>(std::trunc(std::log10(largest)));
    double v = value;
    const char* letter = "";
    int p = e;
    if (e >= 9 && e <= 11) {
        v /= 1e9, letter = "G", p = e - 9;
    } else if (e >= 6 && e <= 8) {
        v /= 1e6, letter = "M", p = e - 6;
    } else if (e >= 3 && e <= 5) {
        v /= 1e3, letter = "k", p = e - 3;
    } else if (e >= -3 && e <= -1) {
        v *= 1e3, letter = "m", p = e + 3;
    } else if (e >= -6 && e <= -4) {
        v *= 1e6, letter = "u", p = e + 6;
    } else if (e < 0 || e > 11) {
        // Beyond the letters: the number in its shortest form.
        char out[32];
        std::snprintf(out, sizeof out, "%.3g", value);
        return out;
    }
    char out[48];
    // p is 0 to 2 here, one less than the digits before the point for the largest value, so such a
    // number gets three digits. On an axis 0..5000, e is 3 and p is 0, so 2500 prints as "2.50k";
    // on 0..100, p is 2 and 50 prints as "50"; on 0..0.05, p is 2 and 0.02 prints as "20m".
    std::snprintf(out, sizeof out, "%.*f%s", 2 - p, v, letter);
    return out;
}

void LabelXAxis(Graphics& g, int every, int side) {
    windowFrame(g);
    GraphWindow& w = g.win();
    // With a tick step of 10 and `every` 2, labels stand every 20 units from the crossing. An
    // `every` of 0 leaves at most the label at the crossing.
    w.xLabelStep = static_cast<float>(every) * w.xTickStep;
    bgi::settextjustify(bgi::CENTER_TEXT, side == 0 ? bgi::TOP_TEXT : bgi::BOTTOM_TEXT);
    const float height = w.ymax - w.ymin;
    // Labelled ticks are drawn again at 3 % of the range, twice the plain tick's length, and the
    // text starts a little beyond their end.
    const float tick = side == 0 ? -0.03f * height : 0.03f * height;
    const float offset = side == 0 ? -0.035f * height : 0.035f * height;
    // The crossing gets its label only when the x axis lies on the edge of the plot area on the
    // label side; elsewhere the y axis would run through it. The comparison is exact, so the
    // crossing must be set to the very value of ymin or ymax.
    const bool withCrossing = w.crossY == (side == 0 ? w.ymin : w.ymax);
    for (const float x : positions(w.crossX, w.xLabelStep, w.sxmin, w.sxmax, withCrossing)) {
        line(g, x, w.crossY, x, w.crossY + tick);
        text(g, x, w.crossY + offset, FormatAxisNumber(x, w.xmin, w.xmax));
    }
    defaultJustify();
}

void LabelYAxis(Graphics& g, int every, int side) {
    windowFrame(g);
    GraphWindow& w = g.win();
    w.yLabelStep = static_cast<float>(every) * w.yTickStep;
    bgi::settextjustify(side == 0 ? bgi::RIGHT_TEXT : bgi::LEFT_TEXT, bgi::CENTER_TEXT);
    const float width = w.xmax - w.xmin;
    const float tick = side == 0 ? -0.02f * width : 0.02f * width;
    const float offset = std::fabs(width) <= 100 ? tick : (side == 0 ? -0.035f * width : 0.035f * width);
    // Unlike the x axis, the crossing is labelled wherever the y axis stands.
    for (const float y : positions(w.crossY, w.yLabelStep, w.symin, w.symax, true)) {
        line(g, w.crossX, y, w.crossX + tick, y);
        text(g, w.crossX + offset, y, FormatAxisNumber(y, w.ymin, w.ymax));
    }
    defaultJustify();
}

void LabelXAxisWithTexts(Graphics& g, int every, const std::vector<std::string>& texts, int count, int side) {
    windowFrame(g);
    GraphWindow& w = g.win();
    bgi::settextjustify(bgi::CENTER_TEXT, side == 0 ? bgi::TOP_TEXT : bgi::BOTTOM_TEXT);
    const float height = w.ymax - w.ymin;
    const float tick = side == 0 ? -0.03f * height : 0.03f * height;
    const float offset = side == 0 ? -0.035f * height : 0.035f * height;
    // Text k goes k steps from the crossing, the first on the crossing itself. The positions are
    // not checked against the range, so `count` must suit the axis. The step is not stored in
    // xLabelStep.
    const float step = static_cast<float>(every) * w.xTickStep;
    for (int k = 0; k < count && k < static_cast<int>(texts.size()); ++k) {
        const float x = w.crossX + static_cast<float>(k) * step;
        line(g, x, w.crossY, x, w.crossY + tick);
        text(g, x, w.crossY + offset, texts[static_cast<size_t>(k)]);
    }
    defaultJustify();
}

void DrawGrid(Graphics& g, int every) {
    windowFrame(g);
    GraphWindow& w = g.win();
    // The crossing is left out because the axes themselves run there. Lines span the whole plot
    // range, whichever side of the crossing they are on.
    for (const float x : positions(w.crossX, static_cast<float>(every) * w.xTickStep, w.sxmin, w.sxmax, false)) {
        line(g, x, w.ymin, x, w.ymax);
    }
    for (const float y : positions(w.crossY, static_cast<float>(every) * w.yTickStep, w.symin, w.symax, false)) {
        line(g, w.xmin, y, w.xmax, y);
    }
}

// ---- curves and symbols

void PlotCurve(Graphics& g, char thickness, int series, int colour, int count, const float* x, const float* y) {
    const int saved = bgi::getcolor();
    bgi::setcolor(colour);
    // Series count from 1 but styles from 0; a series outside 1-6 is drawn solid.
    setStyle(series >= 1 && series <= 6 ? series - 1 : 0, thickness);
    plotFrame(g);
    PolylineWorld(g.device, x, y, count);
    // The line style is global, so without this the next axis or symbol would come out dashed or
    // thick.
    solidLines();
    windowFrame(g);
    bgi::setcolor(saved);
}

void SetSymbolScale(Graphics& g, float factor) {
    g.symbolFactor = factor;
}

int SymbolSize(const Graphics& g) {
    const GraphWindow& w = g.windows[static_cast<size_t>(g.current)];
    const int side = std::max(std::abs(w.plotRight - w.plotLeft), std::abs(w.plotBottom - w.plotTop));
    // The size is 1.5 % of the longer side of the plot area times the factor. A side of 467 pixels
    // at factor 1 gives 7.005, cut to 7 and raised to 8.
    int s = static_cast<int>(std::trunc(side * 0.015 * g.symbolFactor));
    // An even size makes the half-unit moves whole pixels. With 7, halves would round to 4 and two
    // of them would give 8, leaving a triangle whose base is 7 wide open by a pixel.
    if (s % 2 != 0) ++s;
    return s;
}

void DrawSymbol(Graphics& g, float x, float y, int symbol) {
    // Symbols outside 0-5 become the square, which keeps the table index in bounds.
    if (symbol < 0 || symbol > 5) symbol = 0;
    const int s = SymbolSize(g);
    std::vector<int> dx, dy;
    for (const Move& m : kSymbols[symbol]) {
        dx.push_back(roundPixel(s * static_cast<double>(m.dx)));
        dy.push_back(roundPixel(s * static_cast<double>(m.dy)));
    }
    // The position is in the world frame in force, but the size is in pixels, so symbols keep
    // their shape under any world range. Colour and line style are the caller's.
    MoveToWorld(g.device, x, y);
    RelativeShape(g.device, dx.data(), dy.data(), static_cast<int>(dx.size()));
}

void PlotSymbols(Graphics& g, int symbol, int colour, int count, const float* x, const float* y) {
    const int saved = bgi::getcolor();
    bgi::setcolor(colour);
    // DrawSymbol sets no frame of its own, so the plot frame is set once for all points.
    plotFrame(g);
    for (int i = 0; i < count; ++i) DrawSymbol(g, x[i], y[i], symbol);
    windowFrame(g);
    bgi::setcolor(saved);
}

// ---- legend and titles

void DrawLegend(Graphics& g, const std::vector<std::string>& texts, const std::vector<LegendEntry>& entries,
                int count, int kind, char thickness) {
    GraphWindow& w = g.win();
    // The legend is laid out in character cells of the current font. In a window 600 pixels wide
    // with 8-pixel letters, 75 fit across, and dx is 1000 / 75, about 13.3 text units. The lower
    // bounds of 1 guard the divisions in a tiny window or with an unmeasurable font.
    const int h = std::max(1, bgi::textheight("A")), cw = std::max(1, bgi::textwidth("A"));
    const int across = std::max(1, (w.winRight - w.winLeft) / cw);
    const int down = std::max(1, (w.winBottom - w.winTop) / h);
    const float dx = 1000.0f / static_cast<float>(across);
    const float dy = 1000.0f / static_cast<float>(down);
    textFrame(g);
    float x = dx + 10, y = 950 - 0.5f * dy;
    bgi::settextjustify(bgi::LEFT_TEXT, bgi::CENTER_TEXT);
    const int saved = bgi::getcolor();
    // The shorter of the two lists limits the count, so neither is read past its end.
    count = std::min({count, static_cast<int>(texts.size()), static_cast<int>(entries.size())});
    for (int i = 0; i < count; ++i) {
        const LegendEntry& e = entries[static_cast<size_t>(i)];
        bgi::setcolor(e.colour);
        if (kind == 0) {
            // The entry's place in the list chooses the line style, so entry i matches series i +
            // 1 of PlotCurve. Entries must be in series order for the legend to agree with the
            // curves.
            setStyle(i, thickness);
            line(g, x, y, x + 2 * dx, y);
            solidLines();
            // The symbol sits on the middle of its line: at the text's
            // start it would cover the first letter.
            if (e.symbol != 0) DrawSymbol(g, x + dx, y, e.symbol - 1);
        } else if (kind == 1) {
            BarWorld(g.device, x, y - 0.5f * dy, dy, 1.5f * dx, e.colour, e.pattern);
        } else if (kind >= 2 && kind <= 7) {
            DrawSymbol(g, x, y, kind - 2);
        }
        text(g, x + 3 * dx, y, texts[static_cast<size_t>(i)]);
        // An entry takes 3 cells for its sample, one per character and 2 as a gap. With dx 13.3 a
        // three-letter text moves x by about 107.
        x += 5 * dx + static_cast<float>(texts[static_cast<size_t>(i)].size()) * dx;
        // The next entry is measured before it is drawn and starts a new line if it would pass
        // 980. One too long for a whole line is still drawn, at the start of its own line.
        if (i + 1 < count && x + 5 * dx + static_cast<float>(texts[static_cast<size_t>(i + 1)].size()) * dx > 980) {
            x = dx + 10;
            y -= 1.6f * dy;
        }
    }
    bgi::setcolor(saved);
    windowFrame(g);
    defaultJustify();
    solidLines();
}

void DrawTextAt(Graphics& g, float x, float y, const std::string& s, int hjust, int vjust) {
    // The text frame covers the whole window, so (500, 500) is its middle whatever the world range
    // is. Afterwards the window frame is back and world drawing can go on.
    textFrame(g);
    bgi::settextjustify(hjust, vjust);
    text(g, x, y, s);
    windowFrame(g);
    defaultJustify();
}

void DrawTitle(Graphics& g, const std::string& s, int place) {
    int font = 0, direction = 0, size = 1;
    // The text style is saved because the vertical titles turn the direction. Without the restore
    // at the end, later labels and legends would be drawn vertically.
    GetTextStyle(g.device, font, direction, size);
    const bool vertical = place == 1 || place == 4;
    SetTextStyle(g.device, font, vertical ? bgi::VERT_DIR : bgi::HORIZ_DIR, size);
    switch (place) {
        // The justification makes each title grow away from its edge: at 15 the text stands above
        // the point, at 980 it hangs below it.
        case 0: DrawTextAt(g, 500, 15, s, bgi::CENTER_TEXT, bgi::BOTTOM_TEXT); break;
        case 1: DrawTextAt(g, 35, 500, s, bgi::CENTER_TEXT, bgi::CENTER_TEXT); break;
        case 2: DrawTextAt(g, 500, 980, s, bgi::CENTER_TEXT, bgi::TOP_TEXT); break;
        case 3: DrawTextAt(g, 500, 900, s, bgi::CENTER_TEXT, bgi::BOTTOM_TEXT); break;
        case 4: DrawTextAt(g, 960, 500, s, bgi::CENTER_TEXT, bgi::CENTER_TEXT); break;
        default: break;
    }
    SetTextStyle(g.device, font, direction, size);
}

void TitleXAxis(Graphics& g, const std::string& s, int alternative) {
    DrawTitle(g, s, alternative == 1 ? 3 : 0);
}

void TitleYAxis(Graphics& g, const std::string& s, int alternative) {
    DrawTitle(g, s, alternative == 1 ? 4 : 1);
}

void TitleTop(Graphics& g, const std::string& s) {
    DrawTitle(g, s, 2);
}

void MinMax(const float* values, int count, float& min, float& max) {
    // The first value is read unconditionally, so `count` must be at least 1. A NaN after the
    // first value is passed over, since comparisons with it are false; a NaN in first place stays
    // as both results.
    min = max = values[0];
    for (int i = 1; i < count; ++i) {
        min = std::min(min, values[i]);
        max = std::max(max, values[i]);
    }
}

// ---- opening and closing

void InitGraphWindows(Graphics& g, const std::string& driverPath, int driver, int mode) {
    // Graphics must be open first: DefineWindow asks BGI for the screen size.
    OpenGraphics(g.device, driver, mode, driverPath);
    struct Default {
        float x1, y1, x2, y2, left, top, right, bottom;
    };
    // Each row holds the window's left, upper, right and lower edge as screen fractions, then its
    // margins in the order left, top, right, bottom. Windows 1 and 2 are large single ones, 3-4
    // the upper and lower halves, 5-6 the left and right halves, 7-10 the quarters.
    static constexpr Default kWindows[10] = {
        {0.1f, 0.1f, 0.9f, 0.9f, 0.18f, 0.12f, 0.05f, 0.12f},
        {0.01f, 0.01f, 0.99f, 0.99f, 0.18f, 0.12f, 0.05f, 0.12f},
        {0.01f, 0.01f, 0.99f, 0.49f, 0.18f, 0.14f, 0.05f, 0.16f},
        {0.01f, 0.501f, 0.99f, 0.99f, 0.18f, 0.14f, 0.05f, 0.16f},
        {0.01f, 0.01f, 0.49f, 0.99f, 0.21f, 0.14f, 0.06f, 0.14f},
        {0.501f, 0.01f, 0.99f, 0.99f, 0.21f, 0.14f, 0.06f, 0.14f},
        {0.001f, 0.01f, 0.49f, 0.49f, 0.21f, 0.19f, 0.05f, 0.19f},
        {0.501f, 0.01f, 0.99f, 0.49f, 0.21f, 0.19f, 0.05f, 0.19f},
        {0.01f, 0.501f, 0.49f, 0.99f, 0.21f, 0.19f, 0.06f, 0.19f},
        {0.501f, 0.501f, 0.99f, 0.99f, 0.21f, 0.18f, 0.06f, 0.18f},
    };
    for (int n = 1; n <= 10; ++n) {
        const Default& d = kWindows[n - 1];
        // Margins come before the window, because DefineWindow derives the plot area and the outer
        // world range from them.
        SetPlotMargins(g, n, d.left, d.top, d.right, d.bottom);
        DefineWindow(g, d.x1, d.y1, d.x2, d.y2, n);
    }
    // The loop leaves window 10 current, so window 1 is selected again; its range then becomes
    // 0..100 instead of the 0..1000 that DefineWindow gave it.
    SelectWindow(g, 1);
    SetWorldRange(g, 0, 0, 100, 100);
}

void WaitKeyOrRelease() {
    for (;;) {
        if (bgi::keypressed()) {
            // A first byte of 0 announces an extended key. Its second byte is taken too, or the
            // next read would mistake it for a key of its own.
            if (bgi::readkey() == 0) bgi::readkey();
            break;
        }
        if (bgi::mouseReleased()) break;
    }
}

int CloseGraphWindows(Graphics& g) {
    return CloseGraphics(g.device);
}

bool SelectOutputFont(Graphics& g, const ProgramState& st, char target) {
    const GraphSettings& s = st.settings;
    std::string name = s.font;
    // The cast to unsigned char is needed because toupper is undefined for negative values, which
    // plain char can hold for accented letters.
    for (char& c : name) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    // No font files come with the suite: the bitmap font, the small
    // stroked font (LITT) and the triplex one (TRIP...); another name keeps
    // the font installed at start.
    int font = g.device.font;
    if (name == "DEFAULTFONT") {
        font = bgi::DEFAULT_FONT;
    } else if (name.rfind("TRIP", 0) == 0 || name == "LITT") {
        font = bgi::installuserfont(name.c_str());
    } else if (font == bgi::DEFAULT_FONT) {
        // An unrecognised name gets the stroked font only when the device has just the bitmap
        // font; otherwise the device's font stays.
        font = bgi::installuserfont("LITT");
    }
    int driver = 0, mode = 0, size = s.fontSize;
    const bool printer = target == 'P';
    if (printer) {
        const std::string recordName = DriverFileName(s.file);
        // Checked before anything is written or opened, so a failure leaves the graphics as they
        // were.
        if (recordName.empty()) {
            if (s.sound) ErrorBeep();
            tv::messageBox("Graph output file name too long: " + s.file, tv::mfError | tv::mfOKButton);
            return false;
        }
        WriteDriverParameters(s.port, s.orientation, 1, 0, recordName, {-1}, {-1}, {0, 0});
        driver = s.printerDriver;
        mode = s.driver;
    }
    InitGraphWindows(g, st.programDir.string(), driver, mode);
    // On a printer the size from the settings is converted for the device; on the screen it is
    // used as it is.
    if (printer) size = DeviceFontSize(s.driver, font, s.fontSize);
    // Set last because opening BGI graphics resets the text style to its defaults.
    SetTextStyle(g.device, font, bgi::HORIZ_DIR, size);
    return true;
}

}  // namespace mirplot
