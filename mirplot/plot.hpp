// The plot engine and the series preparation: missing points dropped,
// dates made a continuous day count, the y range with each series' scale,
// rounded axis limits and calendar labels; the three kinds of graph
// (time course, measured against simulated, summary X-Y) on the screen or
// the hard-copy device.
#pragma once

#include <string>

namespace mirplot {

struct ProgramState;

void DropMissingPoints(ProgramState& st);
void MakeDaysContinuous(ProgramState& st);
void FindYRangeAndScales(ProgramState& st);
void RoundAxisRange(float& min, float& max, int interval);
void ResetXRange(ProgramState& st);
void ResetYRange(ProgramState& st);
// "Jan 1" ... "Dec 31" of a day number (366 is Jan 1 again).
std::string DayLabel(int day);
std::string NumberText(double value);
std::string UpperCaseCopy(std::string text);
void ClampInt(int max, int min, int& value);
bool FileExists(const std::string& name);

// Divides the first `count` values by `factor` (nothing for 1.0).
void ScaleValues(float* values, int count, float factor);
// The legend text of series i: "(" scale ") " short name " - " run.
std::string LegendText(const ProgramState& st, int i);

// target 'S' the screen, 'P' the hard-copy device; redisplay keeps the
// axis ranges.  False when graphics could not be opened for it.
bool PlotTimeCourse(ProgramState& st, char target, bool redisplay);
bool PlotMeasuredVsSimulated(ProgramState& st, char target, bool redisplay);
bool PlotSummaryXY(ProgramState& st, char target, bool redisplay);
// The kind of graph the plot type gives.
bool PlotGraph(ProgramState& st, char target, bool redisplay);

}  // namespace mirplot
