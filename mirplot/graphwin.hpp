// Graph windows: ten rectangles of the device, each with a plot area
// inside margins and its own world coordinates, and the drawing in world
// coordinates the plot engine uses: axes with ticks, tick labels, grids,
// curves, symbols, legends and titles.  Texts are placed in a frame of
// 0..1000 in both directions over the whole window.
#pragma once

#include <array>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "device.hpp"

namespace mirplot {

struct ProgramState;

struct GraphWindow {
    float x1 = 0, y1 = 0, x2 = 1000, y2 = 1000;          // world coordinates of the window's edges
    float xmin = 0, ymin = 0, xmax = 1000, ymax = 1000;  // the plot area's, as set
    float sxmin = 0, symin = 0, sxmax = 1000, symax = 1000;  // the same, smaller first
    float left = 0, bottom = 0, right = 0, top = 0;      // margins, fractions of the window
    int16_t plotLeft = 0, plotBottom = 0, plotRight = 0, plotTop = 0;  // plot area in pixels
    int16_t winLeft = 0, winBottom = 0, winRight = 0, winTop = 0;      // window in pixels
    bool logX = false, logY = false;
    int16_t xTicks = 0, yTicks = 0;
    float crossX = 0, crossY = 0;
    float xLabelStep = 0, yLabelStep = 0;
    float xTickStep = 1, yTickStep = 1;
};

// A legend entry: its colour, its symbol (0 none, else symbol - 1 is
// drawn) and its fill pattern (bars).
struct LegendEntry {
    int colour = 15;
    int symbol = 0;
    int pattern = 1;
};

struct Graphics {
    DeviceState device;
    std::array<GraphWindow, 11> windows{};  // 1 to 10
    int16_t current = 1;
    float symbolFactor = 1.0f;
    GraphWindow& win() { return windows[static_cast<size_t>(current)]; }
};

void DefineWindow(Graphics& g, float fx1, float fy1, float fx2, float fy2, int window);
void DefineWindowPixels(Graphics& g, int left, int top, int right, int bottom, int window);
void SetPlotMargins(Graphics& g, int window, float left, float top, float right, float bottom);
void SelectWindow(Graphics& g, int window);
void ClearWindow(Graphics& g);
void FrameWindow(Graphics& g, int colour);
void SetWorldRange(Graphics& g, float xmin, float ymin, float xmax, float ymax);
void SetAxisCrossing(Graphics& g, float x, float y);
// Side 1: ticks up (x axis) or right (y axis); side 0 down or left.
void DrawXAxis(Graphics& g, float step, int side);
void DrawYAxis(Graphics& g, float step, int side);
// Side 0: labels below the x axis or left of the y axis; side 1 above or right.
void LabelXAxis(Graphics& g, int every, int side);
void LabelYAxis(Graphics& g, int every, int side);
void LabelXAxisWithTexts(Graphics& g, int every, const std::vector<std::string>& texts, int count, int side);
// A tick label for an axis from `axisMin` to `axisMax`: 2 - p decimals and
// a letter for thousands (k), millions (M), thousandths (m), millionths (u).
std::string FormatAxisNumber(float value, float axisMin, float axisMax);
void DrawGrid(Graphics& g, int every);
// Thickness 'N' 1 pixel, 'T' 3; series 1-6 solid, dotted, centre, dashed,
// pattern AAAA, pattern BBBB.
void PlotCurve(Graphics& g, char thickness, int series, int colour, int count, const float* x, const float* y);
void SetSymbolScale(Graphics& g, float factor);
// The symbol size in pixels of the current window's plot area.
int SymbolSize(const Graphics& g);
void PlotSymbols(Graphics& g, int symbol, int colour, int count, const float* x, const float* y);
void DrawSymbol(Graphics& g, float x, float y, int symbol);
// Kind 0 lines (with their symbols), 1 bars, 2-7 symbols 0-5.
void DrawLegend(Graphics& g, const std::vector<std::string>& texts, const std::vector<LegendEntry>& entries,
                int count, int kind, char thickness);
// Places 0 x-axis title, 1 y-axis title, 2 top, 3 above the plot, 4 right y-axis title.
void DrawTitle(Graphics& g, const std::string& text, int place);
void DrawTextAt(Graphics& g, float x, float y, const std::string& text, int hjust, int vjust);
void TitleXAxis(Graphics& g, const std::string& text, int alternative);
void TitleYAxis(Graphics& g, const std::string& text, int alternative);
void TitleTop(Graphics& g, const std::string& text);
void MinMax(const float* values, int count, float& min, float& max);
// Opens graphics and sets up the ten windows; CloseGraphWindows closes it
// and gives a hard copy's error (0 when none).
void InitGraphWindows(Graphics& g, const std::string& driverPath, int driver, int mode);
int CloseGraphWindows(Graphics& g);
// Waits for a key (an extended key's second byte read too) or the release of
// a mouse button while a graph is shown.
void WaitKeyOrRelease();

// Opens graphics for a graph on the screen ('S') or the output device
// ('P'): the font of the settings, AUXSTAT.BIN for a printer, the ten
// windows, the text style at the device's size.  False (nothing opened,
// the message shown) when the output file's name does not fit AUXSTAT.BIN.
bool SelectOutputFont(Graphics& g, const ProgramState& st, char target);

}  // namespace mirplot
