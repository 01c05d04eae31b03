// The series graph program's graph screens: the graphics layer on the BGI
// calls (four numbered pixel windows and four world coordinate systems,
// world-to-pixel conversion, clipping, the six markers and four line
// types), axis scaling and drawing, the conversion of dates into day
// counts, and the paging through the defined graphs with the selected
// series.
#pragma once

#include <array>
#include <string>
#include <string_view>

#include "kebplot_config.hpp"
#include "kebplot_series.hpp"

namespace kebplot {

// ---- The graphics layer

struct PixelRect {
    int x1 = 0, y1 = 0, x2 = 0, y2 = 0;
};
struct WorldRect {
    double xmin = 0, ymin = 0, xmax = 1, ymax = 1;
};

// Registers the drivers and fonts; false (after writing the name and the
// error) when one cannot be.
bool StartGraphics();
// Opens graphics mode; on failure the pending message "Graphics
// initialisation error: " + the error, and the program halts.
void OpenGraphics();
void CloseGraphics();
bool GraphicsOpen();
int MaxX();
int MaxY();

// Index 1-4; a bad index or corners halt with the layer's messages.
void SetWindow(int index, int x1, int y1, int x2, int y2);
void SelectWindow(int index);
void SetWorld(int index, double xmin, double ymin, double xmax, double ymax);
void SelectWorld(int index);
PixelRect CurrentWindow();
WorldRect CurrentWorld();
// The pixel of a world point; true when it lies inside the current window
// (edges included).
bool WorldToDevice(double x, double y, int& px, int& py);
// Cuts the segment to the current window: false when no part of it is
// inside.
bool ClipLine(int& x1, int& y1, int& x2, int& y2);
// Marker 1-6 (open and filled circle, square, triangle) at a pixel.
void DrawMarker(int marker, int x, int y);
// Line type 1-4: solid, dotted, centre, dashed.
void SetLineType(int lineType);

// ---- Axes

struct NiceAxis {
    double min = 0, max = 1;
    int intervals = 1;
};
// A rounded axis for the range in mode 1 Auto, 2 Zero or 3 Manual.
NiceAxis NiceScale(double minimum, double maximum, int mode);
// The exponent of ten that the tick labels of an axis are scaled by: a
// multiple of 5.
int AxisExponent(const NiceAxis& axis);
// The text of tick i of an axis (the value times 10 to the power of minus
// the exponent, fixed-point with the decimals its step needs), trimmed.
std::string TickLabel(const NiceAxis& axis, int i);

struct Ranges {
    double xmin = 0, xmax = 1, ymin = 0, ymax = 1;
};
// Draws both axes with ticks, labels and the "x10" exponents in the
// current window; window 2 and world 2 become the plot area.
void DrawAxes(int xMode, int yMode, const Ranges& r, std::string_view xLabel,
              std::string_view yLabel);

// ---- The graph screens

// Adds the CDAY and DX columns to the selected series that have a DATE
// column and gives the graphs of DATE the x label "Days from " + the
// first date.
void ConvertDates(SeriesTable& table, ConfigState& cfg);
// Removes the columns ConvertDates added.
void RemoveDateColumns(SeriesTable& table);
// The ranges of graph n over the selected series (slot k is the k-th
// selected series): filled into the slots and returned; `any` tells
// whether a series has the x column.
Ranges PointsAndRanges(const SeriesTable& table, TGraphSpec& graph, bool& any);
// F10: the graphs from the current one, paged with PgUp and PgDn, until
// Esc or F3.
void PlotGraphs(SeriesTable& table, ConfigState& cfg);

}  // namespace kebplot
