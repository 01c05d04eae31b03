/*
 * Turns the series held in st.plot into a graph, in two stages that share that state. The
 * preparation functions rewrite the points in place: pairs with a missing value go, dates become
 * day counts, and the y limits and a scale for each series are stored. PlotGraph then picks a
 * drawing function, which sets the axis limits still needed, stores them, and draws axes, points
 * and legend; with redisplay it reuses the stored limits. Series are numbered from 1, and SimCount
 * and ObsCount, not the vector sizes, say how many points are valid.
 */
#include "plot.hpp"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <vector>

#include "bgi/bgi.hpp"
#include "dos/dos.hpp"
#include "graphwin.hpp"
#include "state.hpp"

namespace mirplot {

namespace {

// Compared for exact equality, so it has to be tested before any arithmetic touches the value.
constexpr float kMissing = -99.0f;

// Measured points are drawn in plot mode 'D', or beside the simulated ones when observedToo is
// set. Preparation and time-course drawing both ask here, so the ranges cover the same points that
// get drawn.
bool observedShown(const ProgramState& st) {
    return st.settings.plot == 'D' || st.plot.observedToo;
}

// A series' first simulated point on or after planting: 0 when the reader
// found none (it leaves -9).
int startOf(const PlotState& p, int i) {
    // The upper check keeps the result a valid index after points were dropped: a start equal to
    // the new count falls back to 0.
    const int s = p.SeriesStart[static_cast<size_t>(i)];
    return s < 0 || s >= std::max(1, p.SimCount[static_cast<size_t>(i)]) ? 0 : s;
}

// The four-digit year of a two-digit one (00-49 the 2000s).
int fullYear(int yy) {
    // The cut lies between 49 and 50: 49 gives 2049 and 50 gives 1950.
    return yy < 50 ? 2000 + yy : 1900 + yy;
}

// The years of a series' dates counted on across 99 to 00: a year below
// the one before is in the next century.
struct YearCounter {
    // Marks that no date has been seen yet, so the first year is taken as it stands.
    int previous = -100000;
    // The counter carries state, so use a fresh one for each series and feed it the dates in
    // order. fullYear already makes 99 and 00 into 1999 and 2000; the loop is for the step from 49
    // to 50, where 1950 after 2049 becomes 2050. A drop of 50 years or less is left alone.
    int operator()(float x) {
        // Dates are year times 1000 plus day of the year: 98300 is day 300 of 1998.
        int y = fullYear(static_cast<int>(std::lround(x)) / 1000);
        while (previous != -100000 && y < previous - 50) y += 100;
        previous = y;
        return y;
    }
};

// Widens lo and hi rather than resetting them, so calls can be chained over several series. The
// caller seeds lo high and hi low; an empty span leaves both untouched, which is how callers
// recognise that there was no data.
void minMax(const std::vector<float>& v, int from, int count, float& lo, float& hi) {
    for (int k = from; k < count; ++k) {
        lo = std::min(lo, v[static_cast<size_t>(k)]);
        hi = std::max(hi, v[static_cast<size_t>(k)]);
    }
}

// Entry 0 is the background and entry 1 the axes, so series 1 starts at entry 2. The clamp makes
// series 6 and above share entry 7.
int colourOf(const ProgramState& st, int i) {
    return st.settings.color[static_cast<size_t>(std::clamp(i + 1, 0, 7))];
}

void opening(ProgramState& st, char target) {
    bgi::setbkcolor(st.settings.color[0]);
    (void)target;
}

// Window 2 with its margins, cleared and framed.
void plotWindow(Graphics& g, float bottom, float left, float top, float right, float marginBottom) {
    SetPlotMargins(g, 2, left, top, right, marginBottom);
    // The fourth edge decides what is left for the legend: the time course passes 0.82 and puts
    // window 3 in the strip from 0.83, while the x-y plots pass 1.0 and lay their legend over a
    // corner.
    DefineWindow(g, 0, 0, 1, bottom, 2);
    ClearWindow(g);
    FrameWindow(g, bgi::WHITE);
}

// The world range must be set before the axes, since they are placed in data coordinates. They
// cross at the lower limits here.
void axes(ProgramState& st, float xStep, float yStep) {
    Graphics& g = st.graphics;
    PlotState& p = st.plot;
    SetWorldRange(g, p.xmin, p.ymin, p.xmax, p.ymax);
    SetAxisCrossing(g, p.xmin, p.ymin);
    bgi::setcolor(st.settings.color[1]);
    DrawYAxis(g, yStep, 1);
    DrawXAxis(g, xStep, 1);
}

// Draws the two opposite sides by moving the crossing to the upper limits. It stays there
// afterwards, so callers must move it back before they number the axes.
void closingAxes(ProgramState& st, float xStep, float yStep) {
    Graphics& g = st.graphics;
    SetAxisCrossing(g, st.plot.xmax, st.plot.ymax);
    bgi::setcolor(st.settings.color[1]);
    DrawYAxis(g, yStep, 0);
    DrawXAxis(g, xStep, 0);
}

void grid(ProgramState& st) {
    if (!st.settings.grid) return;
    bgi::setlinestyle(bgi::DOTTED_LINE, 0, bgi::NORM_WIDTH);
    DrawGrid(st.graphics, st.settings.tics);
    // The line style is shared drawing state; without this reset later lines would be dotted too.
    bgi::setlinestyle(bgi::SOLID_LINE, 0, bgi::NORM_WIDTH);
}

// The start of the two x-y plots: the output font, the background and the
// square plot window.  False when the font cannot be had.
bool openXYPlot(ProgramState& st, char target) {
    if (!SelectOutputFont(st.graphics, st, target)) return false;
    opening(st, target);
    plotWindow(st.graphics, 1.0f, 0.2f, 0.2f, 0.2f, 0.2f);
    return true;
}

// The x-y plots' grid, numbered axes and closing axes, after their titles.
void labelXYAxes(ProgramState& st, float xStep, float yStep) {
    Graphics& g = st.graphics;
    grid(st);
    SetAxisCrossing(g, st.plot.xmin, st.plot.ymin);
    bgi::setcolor(st.settings.color[1]);
    LabelYAxis(g, st.settings.tics, 0);
    LabelXAxis(g, st.settings.tics, 0);
    closingAxes(st, xStep, yStep);
}

// The distance between tick marks: 0 to 100 with interval 5 and tics 2 gives 100 / 10 = 10. A
// product of zero makes the whole range one step instead of dividing by zero.
float step(float lo, float hi, const GraphSettings& s) {
    const int n = static_cast<int16_t>(s.interval * s.tics);
    return n != 0 ? (hi - lo) / static_cast<float>(n) : hi - lo;
}

// Indexes count from 1. Anything outside the table gives null, and the callers then leave out the
// title or name.
const VarEntry* variable(const ProgramState& st, int index) {
    const auto& v = st.reader.OutputVarTable;
    return index >= 1 && index <= static_cast<int>(v.size()) ? &v[static_cast<size_t>(index - 1)] : nullptr;
}

std::string trimmedRight(std::string s) {
    while (!s.empty() && s.back() == ' ') s.pop_back();
    return s;
}

}  // namespace

// ---- preparation

void DropMissingPoints(ProgramState& st) {
    PlotState& p = st.plot;
    // Packs the pairs towards the front, so x and y stay matched: one missing half drops both.
    // Writing in place works because kept never passes k. The vectors keep their length, and what
    // lies beyond the new count is stale.
    const auto pack = [](std::vector<float>& x, std::vector<float>& y, int& count) {
        int kept = 0;
        for (int k = 0; k < count; ++k) {
            if (x[static_cast<size_t>(k)] == kMissing || y[static_cast<size_t>(k)] == kMissing) continue;
            x[static_cast<size_t>(kept)] = x[static_cast<size_t>(k)];
            y[static_cast<size_t>(kept++)] = y[static_cast<size_t>(k)];
        }
        count = kept;
    };
    for (int i = 1; i <= p.seriesCount; ++i) {
        const size_t s = static_cast<size_t>(i);
        if (st.settings.plot == 'P' && p.SimCount[s] > 0) {
            // The first point after planting keeps its place among the kept ones.
            const int start = startOf(p, i);
            // Counts the kept points ahead of the start before packing overwrites them. With start
            // 5 and two of the first five pairs missing, the new start is 3. If the start pair
            // itself is missing, the index lands on the next kept point.
            int before = 0;
            for (int k = 0; k < start; ++k) before += p.SimX[s][static_cast<size_t>(k)] != kMissing && p.SimY[s][static_cast<size_t>(k)] != kMissing;
            pack(p.SimX[s], p.SimY[s], p.SimCount[s]);
            if (p.SeriesStart[s] >= 0) p.SeriesStart[s] = static_cast<int16_t>(before);
        }
        if (observedShown(st) && p.ObsCount[s] > 0) pack(p.ObsX[s], p.ObsY[s], p.ObsCount[s]);
    }
}

// Replaces dates by day counts from a base year, so a season that crosses New Year runs on without
// a jump. It overwrites its input and is meant for freshly read dates. Missing pairs have to be
// dropped beforehand, because a missing x would be shifted like a date and could no longer be
// recognised.
void MakeDaysContinuous(ProgramState& st) {
    PlotState& p = st.plot;
    if (p.xNotTime || p.seriesCount < 1) return;
    const bool days = st.settings.days == 'D';
    // Base years: of the simulated starts, and of the first observed points.
    std::vector<int> starts(7, 0);
    // 100000 stands for "no base year found"; it is larger than any real year, so std::min
    // discards it.
    int simBase = 100000, simLargest = -1000;
    for (int i = 1; i <= p.seriesCount; ++i) {
        const size_t s = static_cast<size_t>(i);
        if (p.SimCount[s] <= 0) continue;
        starts[s] = fullYear(static_cast<int>(std::lround(p.SimX[s][static_cast<size_t>(startOf(p, i))])) / 1000);
        simLargest = std::max(simLargest, starts[s]);
    }
    // Only the first and last series set the base year; those in between are measured from it.
    const size_t last = static_cast<size_t>(p.seriesCount);
    if (p.SimCount[1] > 0) simBase = starts[1];
    if (p.SimCount[last] > 0) simBase = std::min(simBase, starts[last]);
    int obsFirst = 0, obsLast = 0;
    for (int i = 1; i <= p.seriesCount; ++i) {
        const size_t s = static_cast<size_t>(i);
        if (p.ObsCount[s] <= 0) continue;
        const int y = fullYear(static_cast<int>(std::lround(p.ObsX[s][0])) / 1000);
        if (obsFirst == 0) obsFirst = y;
        obsLast = y;
    }
    // The same rule for measured data, using the first and last series that have any.
    const int obsBase = obsFirst == 0 ? 100000 : std::min(obsFirst, obsLast);
    if (simBase == 100000) simBase = obsBase;
    for (int i = 1; i <= p.seriesCount; ++i) {
        const size_t s = static_cast<size_t>(i);
        int offset = 0;
        float first = 0;
        if (st.settings.plot == 'P' && p.SimCount[s] > 0) {
            const int start = startOf(p, i);
            // Copied before the loop rewrites the element, because the comparison with the
            // measured dates below needs the original date.
            first = p.SimX[s][static_cast<size_t>(start)];
            YearCounter years;
            // Priming the counter with the start date means the first loop pass sees no change of
            // year and adds nothing.
            int previous = years(first);
            offset = previous - simBase;
            int count = 0;
            for (int k = start; k < p.SimCount[s]; ++k) {
                float& x = p.SimX[s][static_cast<size_t>(k)];
                const int year = years(x);
                if (year > previous) ++count;
                previous = year;
                // With base 1998, 98300 becomes 300, 98365 becomes 365 and 99001 becomes 1 + 365 =
                // 366. DayLabel uses the same 365-day year to turn the counts back into dates.
                x = static_cast<float>(static_cast<int32_t>(std::lround(x)) % 1000 + (count + offset) * 365);
            }
        } else if (p.ObsCount[s] > 0) {
            // Without simulated points to follow, the measured series is placed relative to the
            // measured base year.
            offset = fullYear(static_cast<int>(std::lround(p.ObsX[s][0])) / 1000) - (obsBase == 100000 ? 0 : obsBase);
            first = p.ObsX[s][0];
        }
        if (!observedShown(st) || p.ObsCount[s] <= 0) continue;
        // Measured data that begin in a later year than the simulation start one year on, since
        // the counter below is primed with their own first year and would not notice the
        // difference. For a calendar axis with simulated base 1998, a first measured date 99030
        // becomes 30 + 365 = 395.
        int count = ((!days && obsBase > simBase) || (days && obsBase > simLargest)) && st.settings.plot == 'P' ? 1 : 0;
        YearCounter years;
        int previous = years(p.ObsX[s][0]);
        if (st.settings.plot == 'P' && static_cast<float>(static_cast<int32_t>(std::lround(first)) % 1000) > p.ObsX[s][0]) ++count;
        for (int k = 0; k < p.ObsCount[s]; ++k) {
            float& x = p.ObsX[s][static_cast<size_t>(k)];
            const int year = years(x);
            if (year > previous) ++count;
            previous = year;
            x = static_cast<float>(static_cast<int32_t>(std::lround(x)) % 1000 + (count + offset) * 365);
        }
    }
}

// Stores one y range for all series, then a power of ten for each that brings its values to a
// similar height. When there is no data, or all of it is negative, it sets nothingToPlot and
// returns with the limits and scales as they were.
void FindYRangeAndScales(ProgramState& st) {
    PlotState& p = st.plot;
    // Must come first, or the missing-value marker would count as the lowest y.
    DropMissingPoints(st);
    float ymin = 9999.0f, ymax = -9999.0f;
    const bool obs = observedShown(st);
    for (int i = 1; i <= p.seriesCount; ++i) {
        const size_t s = static_cast<size_t>(i);
        if (st.settings.plot == 'P' && p.SimCount[s] > 0) minMax(p.SimY[s], 0, p.SimCount[s], ymin, ymax);
        if (obs && p.ObsCount[s] > 0) minMax(p.ObsY[s], 0, p.ObsCount[s], ymin, ymax);
    }
    if (ymin == 0 && ymax == 0) {
        // All values are zero, so the axis gets a height of 2 instead of none.
        ymax = 2.0f;
    } else if ((ymin < 0 && ymax < 0) || (ymin == 9999.0f && ymax == -9999.0f)) {
        p.nothingToPlot = true;
        return;
    } else {
        RoundAxisRange(ymin, ymax, st.settings.interval);
    }
    p.ymin = ymin;
    p.ymax = ymax;
    for (int i = 1; i <= p.seriesCount; ++i) {
        const size_t s = static_cast<size_t>(i);
        float simLo = 9999, simHi = -9999, obsLo = 9999, obsHi = -9999;
        if (st.settings.plot == 'P' && p.SimCount[s] > 0) minMax(p.SimY[s], 0, p.SimCount[s], simLo, simHi);
        if (obs && p.ObsCount[s] > 0) {
            minMax(p.ObsY[s], 0, p.ObsCount[s], obsLo, obsHi);
            if (obsLo < 0 && obsHi < 0) obsHi = -9999;
        }
        double m = st.settings.plot == 'D' ? obsHi : std::max(simHi, obsHi);
        double scale = 1.0;
        // A maximum of zero or less keeps scale 1; multiplying it by ten would never reach the
        // target and the loop would not end.
        if (ymax > 0 && m > 0) {
            if (m > ymax) {
                while (m > ymax) {
                    m /= 10;
                    scale *= 10;
                }
            } else {
                // Values are later divided by the scale. With ymax 8000 and a series maximum of 5,
                // m goes 50, 500, 5000 and the scale ends at 0.001, so 5 is drawn at 5000.
                while (0.1 * ymax > m) {
                    m *= 10;
                    scale *= 0.1;
                }
            }
        }
        p.SeriesScale[s] = static_cast<float>(scale);
    }
}

// Moves the minimum down and the maximum up to even numbers times a power of ten. Each end gets
// its own power, so the two need not share a step. With interval 5, the range 37 to 1234 becomes
// 36 to 1400.
void RoundAxisRange(float& minValue, float& maxValue, int interval) {
    double mn = minValue, mx = maxValue;
    double scale = 1.0;
    // Zero belongs in this branch: in the other one it would be multiplied by ten for ever.
    if (std::fabs(mn) >= 1.0 || mn == 0) {
        while (std::fabs(mn) > interval * 10.0) {
            mn /= 10;
            scale *= 10;
        }
    } else {
        while (std::fabs(mn) < interval * 0.1) {
            mn *= 10;
            scale /= 10;
        }
    }
    double n = std::round(mn);
    // std::round may go up, so one is taken off to keep the limit at or below the data; the next
    // loop makes it even. This also holds below zero: -3.4 rounds to -3 and becomes -4.
    if (n > mn) n -= 1;
    while (std::fmod(n, 2.0) != 0) n -= 1;
    mn = n * scale;
    // A small positive minimum is pulled to zero, so the axis starts at the origin.
    if (mn > 0 && mn < 1.0) mn = 0;
    scale = 1.0;
    const int limit = static_cast<int16_t>(10 * interval);
    if (std::fabs(mx) >= 1.0 || mx == 0) {
        while (std::fabs(mx) > limit) {
            mx /= 10;
            scale *= 10;
        }
    } else {
        while (std::fabs(mx) < interval * 0.1) {
            mx *= 10;
            scale /= 10;
        }
    }
    n = std::round(mx);
    // The mirror of the minimum: 12.34 rounds to 12, is raised to 13, then to 14, and the scale of
    // 100 gives 1400.
    if (n < mx) n += 1;
    // A leading 1 is kept, so a maximum of 1 is not stretched to 2.
    if (n != 1) {
        while (std::fmod(n, 2.0) != 0) n += 1;
    }
    mx = n * scale;
    minValue = static_cast<float>(mn);
    maxValue = static_cast<float>(mx);
}

// Leaves the limits inverted, so the first value compared with them replaces both.
void ResetXRange(ProgramState& st) {
    st.plot.xmax = -999999.0f;
    st.plot.xmin = 999999.0f;
}

void ResetYRange(ProgramState& st) {
    st.plot.ymax = -999999.0f;
    st.plot.ymin = 999999.0f;
}

std::string DayLabel(int v) {
    // Day 60 gives Mar 1 and day 390 gives Jan 25. A remainder of 0 is the last day of a year, so
    // 365 and 730 both give Dec 31. A negative remainder gives an empty label.
    int d = v % 365;
    if (d == 0) d = 365;
    if (d < 0) return "";
    static const int ends[] = {31, 59, 90, 120, 151, 181, 212, 243, 273, 304, 334, 365};
    static const char* const months[] = {"Jan ", "Feb ", "Mar ", "Apr ", "May ", "Jun ",
                                         "Jul ", "Aug ", "Sep ", "Oct ", "Nov ", "Dec "};
    int m = 0;
    while (d > ends[m]) ++m;
    return months[m] + std::to_string(d - (m == 0 ? 0 : ends[m - 1]));
}

// Halves round away from zero: 2.5 gives "3" and -2.5 gives "-3".
std::string NumberText(double value) {
    return std::to_string(static_cast<long long>(std::llround(value)));
}

std::string UpperCaseCopy(std::string text) {
    // The cast to unsigned char is needed because toupper is undefined for negative values, which
    // a plain char can hold.
    for (char& c : text) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return text;
}

// The upper limit comes first in the argument list. Should min exceed max, min wins because it is
// applied last.
void ClampInt(int max, int min, int& value) {
    if (value > max) value = max;
    if (value < min) value = min;
}

bool FileExists(const std::string& name) {
    return dos::findExisting(name).has_value();
}

// ---- the engine

void ScaleValues(float* values, int count, float factor) {
    // A zero factor also leaves the values alone, which avoids a division by zero.
    if (factor == 1.0f || factor == 0.0f) return;
    for (int k = 0; k < count; ++k) values[k] /= factor;
}

std::string LegendText(const ProgramState& st, int i) {
    const PlotState& p = st.plot;
    const float scale = p.SeriesScale[static_cast<size_t>(i)];
    char text[32];
    // Scales below 1 need six decimals, since 0.001 would print as 0.00 with two.
    if (scale < 1.0f) {
        std::snprintf(text, sizeof text, "%7.6f", static_cast<double>(scale));
    } else {
        std::snprintf(text, sizeof text, "%8.2f", static_cast<double>(scale));
    }
    const VarEntry* v = variable(st, p.plotVar[static_cast<size_t>(i)]);
    const int run = p.plotRun[static_cast<size_t>(i)];
    const auto& runs = st.reader.RunTable;
    std::string runPart;
    if (run >= 1 && run <= static_cast<int>(runs.size())) {
        runPart = st.settings.plot == 'D' ? "Trt No." + std::to_string(runs[static_cast<size_t>(run - 1)].treatment)
                                          : runs[static_cast<size_t>(run - 1)].title;
    }
    return "(" + std::string(text) + ") " + (v ? trimmedRight(v->shortName) : "") + " - " + runPart;
}

// Draws each series against time or another variable. It expects prepared points, with ymin, ymax
// and SeriesScale already stored, and works out only the x range itself. False comes back before
// anything is drawn.
bool PlotTimeCourse(ProgramState& st, char target, bool redisplay) {
    Graphics& g = st.graphics;
    PlotState& p = st.plot;
    const GraphSettings& set = st.settings;
    if (!SelectOutputFont(g, st, target)) return false;
    opening(st, target);
    plotWindow(g, 0.82f, 0.1f, 0.1f, 0.05f, 0.15f);
    const bool days = set.days == 'D';
    const bool shifted = days && !p.xNotTime && set.plot == 'P';
    // Holds what is subtracted from each series' x. In day mode that is the x of its starting
    // point, so every simulated series starts at day 0. Slot 0 is unused and the size allows for
    // series 1 to 6.
    std::vector<float> origin(7, 0.0f);
    for (int i = 1; i <= p.seriesCount; ++i) {
        if (shifted && p.SimCount[static_cast<size_t>(i)] > 0) origin[static_cast<size_t>(i)] = p.SimX[static_cast<size_t>(i)][static_cast<size_t>(startOf(p, i))];
    }
    if (!redisplay) {
        float xmin = 9999.0f, xmax = -9999.0f;
        for (int i = 1; i <= p.seriesCount; ++i) {
            const size_t s = static_cast<size_t>(i);
            float lo = 9999.0f, hi = -9999.0f;
            if (set.plot == 'P' && p.SimCount[s] > 0) {
                minMax(p.SimX[s], days ? startOf(p, i) : 0, p.SimCount[s], lo, hi);
                xmin = std::min(xmin, lo - origin[s]);
                xmax = std::max(xmax, hi - origin[s]);
            }
            lo = 9999.0f, hi = -9999.0f;
            if (observedShown(st) && p.ObsCount[s] > 0) {
                minMax(p.ObsX[s], 0, p.ObsCount[s], lo, hi);
                xmin = std::min(xmin, lo - origin[s]);
                xmax = std::max(xmax, hi - origin[s]);
            }
        }
        if (p.xNotTime) {
            RoundAxisRange(xmin, xmax, set.interval);
        } else {
            // Ten days of room on either side of calendar dates; the test keeps the axis from
            // starting below zero. In day mode only the right side gets it, so the origin stays at
            // the start.
            if (!days && xmin >= 10.0f) xmin -= 10.0f;
            xmax += 10.0f;
        }
        p.xmin = xmin;
        p.xmax = xmax;
        if (p.ymin == p.ymax) p.ymax = p.ymin + 2.0f;
        // A nearly flat range is widened to 0.15, so the y step does not shrink towards nothing.
        if (!(p.ymax - p.ymin > 0.1001f)) p.ymax = p.ymin + 0.15f;
    }
    const float yStep = step(p.ymin, p.ymax, set), xStep = step(p.xmin, p.xmax, set);
    axes(st, xStep, yStep);
    closingAxes(st, xStep, yStep);
    grid(st);
    // closingAxes left the crossing at the upper corner; without this the numbers would go to the
    // wrong sides.
    SetAxisCrossing(g, p.xmin, p.ymin);
    bgi::setcolor(set.color[1]);
    LabelYAxis(g, set.tics, 0);
    if (!p.xNotTime) {
        std::vector<std::string> labels;
        // Makes interval + 1 labels, both ends included. For 90 to 390 with interval 3 the values
        // are 90, 190, 290 and 390, and on a calendar axis the last reads Jan 25.
        for (int k = 0; k <= set.interval; ++k) {
            const int v = static_cast<int16_t>(std::lround(static_cast<double>(k) * (p.xmax - p.xmin) / set.interval + p.xmin));
            labels.push_back(days ? std::to_string(v) : DayLabel(v));
        }
        LabelXAxisWithTexts(g, set.tics, labels, set.interval + 1, 0);
    } else {
        LabelXAxis(g, set.tics, 0);
        if (const VarEntry* x = variable(st, p.xVariable)) TitleXAxis(g, trimmedRight(x->description), 0);
    }
    std::vector<LegendEntry> entries;
    std::vector<std::string> texts;
    for (int i = 1; i <= p.seriesCount; ++i) {
        const size_t s = static_cast<size_t>(i);
        const int colour = colourOf(st, i);
        const float scale = p.SeriesScale[s];
        if (set.plot == 'P' && p.SimCount[s] > 0) {
            const int from = days ? startOf(p, i) : 0;
            std::vector<float> x, y;
            for (int k = from; k < p.SimCount[s]; ++k) {
                x.push_back(p.SimX[s][static_cast<size_t>(k)] - origin[s]);
                y.push_back(p.SimY[s][static_cast<size_t>(k)]);
            }
            // The stored values stay as they are: the scale divides a copy.
            ScaleValues(y.data(), static_cast<int>(y.size()), scale);
            const int n = static_cast<int>(x.size());
            // Against another variable the points are drawn as symbols under every setting, and
            // only 'C' adds a curve. Over time, 'C' draws the curve, 'S' the symbols and 'B' both.
            if (p.xNotTime) {
                SetSymbolScale(g, 0.75f);
                PlotSymbols(g, i - 1, colour, n, x.data(), y.data());
                if (set.symbols == 'C') PlotCurve(g, set.thickness, i, colour, n, x.data(), y.data());
            } else {
                if (set.symbols == 'C' || set.symbols == 'B') PlotCurve(g, set.thickness, i, colour, n, x.data(), y.data());
                if (set.symbols == 'S' || set.symbols == 'B') PlotSymbols(g, i - 1, colour, n, x.data(), y.data());
            }
        }
        if (observedShown(st) && p.ObsCount[s] > 0) {
            // Copies only the valid front part and leaves the stored points unshifted and
            // unscaled, so a redisplay starts from the same data.
            std::vector<float> x(p.ObsX[s].begin(), p.ObsX[s].begin() + p.ObsCount[s]);
            std::vector<float> y(p.ObsY[s].begin(), p.ObsY[s].begin() + p.ObsCount[s]);
            if (shifted) {
                // The simulated origin is used for the measured points too, which keeps both on
                // one time axis.
                for (float& v : x) v -= origin[s];
            }
            ScaleValues(y.data(), static_cast<int>(y.size()), scale);
            SetSymbolScale(g, 0.75f);
            PlotSymbols(g, i - 1, colour, static_cast<int>(x.size()), x.data(), y.data());
        }
        // Added even for a series without points, so texts and entries stay parallel and match
        // seriesCount.
        texts.push_back("  " + LegendText(st, i));
        // The legend shows the series' symbol when its measured points are drawn.
        entries.push_back({colour, observedShown(st) && p.ObsCount[s] > 0 ? i : 0, (i - 1) % 4});
    }
    DefineWindow(g, 0, 0.83f, 1, 1, 3);
    ClearWindow(g);
    FrameWindow(g, bgi::WHITE);
    DrawLegend(g, texts, entries, p.seriesCount, 0, set.thickness);
    return true;
}

// Both coordinates come from SimX and SimY, for two series at most. A single series is drawn as
// measured against simulated with a diagonal for comparison; with two, the axes carry the
// variables' names and a legend is added.
bool PlotMeasuredVsSimulated(ProgramState& st, char target, bool redisplay) {
    Graphics& g = st.graphics;
    PlotState& p = st.plot;
    const GraphSettings& set = st.settings;
    if (!openXYPlot(st, target)) return false;
    const int n = p.seriesCount;
    if (!redisplay) {
        float xmin = 99999.0f, xmax = -99999.0f, ymin = 99999.0f, ymax = -99999.0f;
        for (int i = 1; i <= std::min(n, 2); ++i) {
            const size_t s = static_cast<size_t>(i);
            if (p.SimCount[s] <= 0) continue;
            minMax(p.SimX[s], 0, p.SimCount[s], xmin, xmax);
            minMax(p.SimY[s], 0, p.SimCount[s], ymin, ymax);
        }
        // For positive limits this keeps points off the frame. With interval 5 a maximum of 100
        // would round to exactly 100, but 101 rounds to 120.
        xmin *= 0.99f, ymin *= 0.99f, xmax *= 1.01f, ymax *= 1.01f;
        RoundAxisRange(xmin, xmax, set.interval);
        RoundAxisRange(ymin, ymax, set.interval);
        if (n == 1) {
            // Both axes get the same limits, so the corner-to-corner line below is where measured
            // equals simulated.
            xmin = ymin = std::min(xmin, ymin);
            xmax = ymax = std::max(xmax, ymax);
        }
        p.xmin = xmin, p.xmax = xmax, p.ymin = ymin, p.ymax = ymax;
    }
    const float yStep = step(p.ymin, p.ymax, set), xStep = step(p.xmin, p.xmax, set);
    axes(st, xStep, yStep);
    if (n == 1) {
        const float x[] = {p.xmin, p.xmax}, y[] = {p.ymin, p.ymax};
        PlotCurve(g, 'N', 0, set.color[1], 2, x, y);
        TitleXAxis(g, "Measured", 0);
        TitleYAxis(g, "Simulated", 0);
        if (const VarEntry* v = variable(st, p.plotVar[1])) TitleTop(g, trimmedRight(v->description));
    } else {
        if (const VarEntry* v = variable(st, p.plotVar[1])) TitleXAxis(g, trimmedRight(v->description), 0);
        if (const VarEntry* v = variable(st, p.plotVar[2])) TitleYAxis(g, trimmedRight(v->description), 0);
    }
    labelXYAxes(st, xStep, yStep);
    std::vector<LegendEntry> entries;
    std::vector<std::string> texts;
    for (int i = 1; i <= std::min(n, 2); ++i) {
        const size_t s = static_cast<size_t>(i);
        if (p.SimCount[s] > 0) {
            SetSymbolScale(g, 0.75f);
            PlotSymbols(g, i - 1, colourOf(st, i), p.SimCount[s], p.SimX[s].data(), p.SimY[s].data());
        }
        texts.push_back(i == 1 ? "  - Simulated" : "  - Observed");
        entries.push_back({colourOf(st, i), i, 1});
    }
    if (n > 1) {
        DefineWindow(g, 0.7f, 0.9f, 1, 1, 3);
        DrawLegend(g, texts, entries, 2, 0, set.thickness);
    }
    return true;
}

bool PlotSummaryXY(ProgramState& st, char target, bool redisplay) {
    Graphics& g = st.graphics;
    PlotState& p = st.plot;
    const GraphSettings& set = st.settings;
    if (!openXYPlot(st, target)) return false;
    const bool sim = set.plot == 'P' && p.SimCount[1] > 0;
    // Measured points depend on the exp setting here, not on observedShown.
    const bool obs = (set.exp == 'P' || set.exp == 'A') && p.ObsCount[1] > 0;
    if (!redisplay) {
        float xmin = 9999.0f, xmax = -9999.0f, ymin = 9999.0f, ymax = -9999.0f;
        if (sim) {
            minMax(p.SimX[1], 0, p.SimCount[1], xmin, xmax);
            minMax(p.SimY[1], 0, p.SimCount[1], ymin, ymax);
        }
        if (obs) {
            minMax(p.ObsX[1], 0, p.ObsCount[1], xmin, xmax);
            minMax(p.ObsY[1], 0, p.ObsCount[1], ymin, ymax);
        }
        if (ymin == 9999.0f && ymax == -9999.0f) ymin = 0, ymax = 2;
        // A single x value would give a range of no width: 50 becomes 45 to 50, and with interval
        // 5 rounds to 44 to 50. Zero stays equal through this, which is why the limits are
        // compared again after rounding.
        if (xmin == xmax) xmin = 0.9f * xmax;
        if (ymin == ymax) ymin = 0.9f * ymax;
        RoundAxisRange(xmin, xmax, set.interval);
        RoundAxisRange(ymin, ymax, set.interval);
        if (ymin == ymax) ymax = ymin + 2.0f;
        if (xmin == xmax) xmax = xmin + 2.0f;
        p.xmin = xmin, p.xmax = xmax, p.ymin = ymin, p.ymax = ymax;
    }
    const float yStep = step(p.ymin, p.ymax, set), xStep = step(p.xmin, p.xmax, set);
    axes(st, xStep, yStep);
    if (const VarEntry* v = variable(st, p.plotVar[1])) TitleXAxis(g, trimmedRight(v->description), 0);
    if (const VarEntry* v = variable(st, p.plotVar[2])) TitleYAxis(g, trimmedRight(v->description), 0);
    labelXYAxes(st, xStep, yStep);
    SetSymbolScale(g, 0.75f);
    // Without clipping, a symbol centred on an axis limit is drawn whole. It is turned back on
    // because the device is shared by later drawing.
    SetClipping(g.device, false);
    if (sim) PlotSymbols(g, 0, set.color[2], p.SimCount[1], p.SimX[1].data(), p.SimY[1].data());
    if (obs) PlotSymbols(g, 1, set.color[3], p.ObsCount[1], p.ObsX[1].data(), p.ObsY[1].data());
    SetClipping(g.device, true);
    std::vector<LegendEntry> entries;
    std::vector<std::string> texts;
    if (sim) {
        texts.push_back("  - Simulated");
        entries.push_back({set.color[2], 1, 1});
    }
    if (obs) {
        texts.push_back("  - Observed");
        entries.push_back({set.color[3], static_cast<int>(entries.size()) + 1, 1});
    }
    DefineWindow(g, 0.7f, 0.9f, 1, 1, 3);
    DrawLegend(g, texts, entries, static_cast<int>(texts.size()), 0, set.thickness);
    return true;
}

bool PlotGraph(ProgramState& st, char target, bool redisplay) {
    switch (st.plot.PlotType) {
        case 8: return PlotMeasuredVsSimulated(st, target, redisplay);
        case 9: return PlotSummaryXY(st, target, redisplay);
        // Every plot type other than 8 and 9 is drawn as a time course.
        default: return PlotTimeCourse(st, target, redisplay);
    }
}

}  // namespace mirplot
