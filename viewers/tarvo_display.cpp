/*
 * Shows one model run as an animated screen: nitrate by soil layer, bars for water and nitrogen,
 * and a time bar moved by the arrow keys. showRun loads the run through the session's reader,
 * records its figures in the session's summary table and only then opens graphics. The RunPicture
 * constructor derives the scales and fixed positions from the run's largest values, the draw
 * methods paint the still parts once, and the step methods move the record index and the
 * fertilizer total. The profile and the bars remember what they last drew, so a step repaints only
 * values that changed.
 */
#include "tarvo_display.hpp"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "bgi/bgi.hpp"

namespace tarvo {

namespace {

// Nearest integer, halves away from zero.
long roundAway(double x) {
    return std::lround(x);
}

// Text wider than the field is returned uncut, so it pushes the later columns to the right instead
// of losing digits.
std::string rightAligned(const std::string& text, int width) {
    return text.size() >= static_cast<size_t>(width) ? text : std::string(width - text.size(), ' ') + text;
}

// A negative value prints as N/A unless always is set. valueField(42.5, 7) gives 43 after five
// blanks.
std::string valueField(double v, int width, bool always = false) {
    if (v < 0 && !always) return rightAligned("N/A", width);
    return rightAligned(std::to_string(roundAway(v)), width);
}

// Steps 1-5 of a display: the run key, its row of the summary table, the
// four readers.  False (readFailed set) when the run cannot be shown.
bool readRun(Session& s) {
    OutputReader& r = s.reader;
    if (s.chosenRun.empty()) {
        r.readFailed = true;
        s.show("No run selected!");
        return false;
    }
    const std::string key = "*" + s.chosenRun;
    const int16_t runNumber = r.fieldInt(key, 5, 8);
    if (r.readFailed) return false;
    SummaryTable& t = s.table;
    // Rows count from 1. A run found here keeps its row, and only the figures of storeNitrogen are
    // written to it again.
    bool isNew = true;
    for (int16_t i = 1; i <= t.rowCount; ++i) {
        if (t.rows[static_cast<size_t>(i)].run == runNumber) {
            t.currentRow = i;
            isNew = false;
            break;
        }
    }
    r.readFailed = false;
    r.readSoilSummary(s.dataDir, key, s.run);
    if (!r.readFailed) r.readNitrogenRecords(s.dataDir, key, s.run);
    if (!r.readFailed) r.readWaterRecords(s.dataDir, key, s.run);
    if (!r.readFailed) r.readRunSummary(s.dataDir, key, s.run);
    if (r.readFailed) return false;
    // A run without soil layers or daily records has nothing to scale.
    if (s.run.layerCount < 1 || s.run.recordCount < 1) {
        r.readFailed = true;
        s.show("The run has no soil layers or daily records to show.");
        return false;
    }

    if (isNew || t.currentRow == 0) {
        t.rowCount = std::min<int16_t>(t.rowCount + 1, SummaryTable::kRows);
        t.currentRow = t.currentRow == SummaryTable::kRows ? 1 : t.currentRow + 1;
    }
    if (isNew) {
        SummaryRow& row = t.rows[static_cast<size_t>(t.currentRow)];
        row = SummaryRow{};
        row.run = runNumber;
        row.leachedN = s.run.leachedTotal;
        row.yield = s.run.yield;
        // Negative, so that summaryLine prints N/A for these two figures.
        row.denN = -99;
        row.minN = -99;
    }
    return true;
}

// The run's nitrogen figures of the current row: soil nitrate N of the
// first and last records, the largest plant N, the fertilizer applied.
void storeNitrogen(Session& s) {
    const RunData& run = s.run;
    SummaryRow& row = s.table.rows[static_cast<size_t>(s.table.currentRow)];
    double plant = 0, fertilizer = 0;
    for (int r = 1; r <= run.recordCount; ++r) plant = std::max(plant, run.plantN[static_cast<size_t>(r)]);
    for (int k = 0; k < run.fertilizerCount; ++k) fertilizer += run.fertilizerAmount[static_cast<size_t>(k)];
    row.initN = run.recordCount > 0 ? soilNitrateN(run, 1) : 0;
    row.finalN = run.recordCount > 0 ? soilNitrateN(run, run.recordCount) : 0;
    row.plantN = plant;
    row.fertN = fertilizer;
}

}  // namespace

// The initial nitrogen is printed as a number even when negative; in the later fields a negative
// value becomes N/A.
std::string summaryLine(const SummaryRow& row) {
    std::string run = std::to_string(row.run);
    if (run.size() < 6) run += std::string(6 - run.size(), ' ');
    return run + valueField(row.initN, 5, true) + valueField(row.fertN, 7) + valueField(row.plantN, 9) +
           valueField(row.denN, 8) + valueField(row.minN, 7) + valueField(row.leachedN, 8) +
           valueField(row.finalN, 11) + valueField(row.yield, 9);
}

// Concentration times bulk density times thickness, summed over the layers. With mg/kg, g/cm3 and
// cm, dividing by 10 gives kg/ha: a 15 cm layer of density 1.3 holding 10 mg/kg adds 10 x 1.3 x 15
// / 10 = 19.5. The record number counts from 1 and is not checked here.
double soilNitrateN(const RunData& run, int r) {
    double sum = 0;
    for (int i = 1; i <= run.layerCount; ++i) {
        const auto l = static_cast<size_t>(i);
        // A value the model did not compute (-99) counts as none.
        sum += std::max(0.0, run.nitrate[static_cast<size_t>(r)][l]) * run.bulkDensity[l] * run.thickness[l] / 10;
    }
    return sum;
}

namespace {

using namespace bgi;

// 10 x (round(x + 10) div 10): the axis maximum above x.
int up10(double x) {
    // The integer division drops the remainder: 23 gives 33 / 10 = 3 and so 30, 20 gives 30, and 0
    // gives 10. For x of 0 or more the result is at least 10, so a scale can be divided by it.
    return static_cast<int>(10 * (roundAway(x + 10) / 10));
}

int rnd(double x) {
    return static_cast<int>(roundAway(x));
}

void text(int x, int y, const std::string& s, int colour, int horiz, int vert) {
    setcolor(colour);
    settextjustify(horiz, vert);
    outtextxy(x, y, s.c_str());
}

void fillBar(int l, int t, int r, int b, int colour) {
    setfillstyle(SOLID_FILL, colour);
    bar(l, t, r, b);
}

// The bar includes its corner rows and columns, so callers that clear a framed box pass corners
// one pixel inside the frame.
void clearBar(int l, int t, int r, int b) {
    setfillstyle(EMPTY_FILL, BLACK);
    bar(l, t, r, b);
}

void lineIn(int x1, int y1, int x2, int y2, int colour) {
    setcolor(colour);
    line(x1, y1, x2, y2);
}

// Ticks of an axis of k intervals: the label of tick j is j x round(axis
// maximum / k); the positions advance by axis maximum x scale / k and are
// rounded at each tick.
template <class F>
void ticks(int k, int axisMax, double scale, F&& tick) {
    // Each position is rounded from j x step and not from the position before it, so rounding
    // errors do not add up and the last tick falls on the axis end. An axis of 120 in 6 intervals
    // is labelled 0, 20 and so on to 120.
    const double step = axisMax * scale / k;
    const long unit = roundAway(static_cast<double>(axisMax) / k);
    for (int j = 0; j <= k; ++j) tick(j, rnd(j * step), j * unit);
}

}  // namespace

// Graphics mode must already be open, since the screen and the font are measured here. Nothing is
// drawn yet.
RunPicture::RunPicture(const RunData& run, bool capConcentration) : run_(run) {
    // The font is set before textheight measures it, because the margin m and all that is placed
    // from it follow from that height: 8 pixels give m = 64.
    settextstyle(DEFAULT_FONT, HORIZ_DIR, 1);
    t = textheight("M");
    m = 8 * t;
    // The drawing area: the screen less a one-pixel border on the left, top
    // and right, and less the help line's box at the bottom.
    W = (getmaxx() - 1) - 1;
    H = (getmaxy() - t - 5) - 1;
    // On a 640 x 480 screen with t = 8, W is 637, H is 465, g is 269 and b is 465 - 128 = 337. The
    // plots then run from y = 64 to y = 337, the H - 3 * m = 273 pixels used by the vertical
    // scales.
    g = W - W / 2 - 50;
    b = H - 2 * m;

    const int records = run.recordCount, layers = run.layerCount;
    // One slot more than there are records, because records count from 1.
    soilN.assign(static_cast<size_t>(records) + 1, 0);
    double maxConc = 0, sumConc = 0;
    for (int r = 1; r <= records; ++r) {
        const auto rr = static_cast<size_t>(r);
        soilN[rr] = soilNitrateN(run, r);
        for (int i = 1; i <= layers; ++i) {
            const double c = std::max(0.0, run.nitrate[rr][static_cast<size_t>(i)]);
            maxConc = std::max(maxConc, c);
            sumConc += c;
        }
        maxSoilN = std::max(maxSoilN, soilN[rr]);
        maxPlantN = std::max(maxPlantN, run.plantN[rr]);
        maxLeachedN = std::max(maxLeachedN, run.leachedN[rr]);
        maxWater = std::max(maxWater, run.extractableWater[rr]);
        maxWaterInput = std::max(maxWaterInput, run.waterInput[rr]);
    }
    // The mean over the records and layers read.
    const double mean = records > 0 && layers > 0 ? sumConc / (static_cast<double>(records) * layers) : 0;
    // Keeps a single extreme value from squeezing the other layers: with a mean of 5 and a maximum
    // of 60 the limit is 20 and the axis ends at 30. drawProfile cuts bars beyond the axis and
    // marks them with "+".
    if (capConcentration && maxConc > 4 * mean) maxConc = 4 * mean;
    concAxis = up10(maxConc);
    waterAxis = up10(maxWater);
    // The three nitrogen bars share one axis, so their heights can be compared directly.
    nitrogenAxis = up10(std::max({maxSoilN, maxPlantN, maxLeachedN}));
    rainAxis = up10(maxWaterInput);
    const int depth = rnd(run.profileDepth);
    // A depth that is already a multiple of 10 is the axis itself: 180 stays 180, where up10 would
    // give 190. A depth of 185 becomes 190.
    depthAxis = depth > 0 && depth % 10 == 0 ? depth : up10(run.profileDepth);
    // A run without a harvest date spans its records; a span below 1 day
    // counts as 1.
    const int end = run.harvestDay != kNoDay ? run.harvestDay : (records > 0 ? run.day[static_cast<size_t>(records)] : 0);
    daySpan = std::max(1, end - run.startDay);

    // Pixels per unit: the length of the plot over the axis maximum. With 273 pixels and an axis
    // of 180 cm, one centimetre takes about 1.52 pixels.
    depthScale = static_cast<double>(H - 3 * m) / depthAxis;
    concScale = static_cast<double>(g - m) / concAxis;
    dayScale = static_cast<double>(W - 2 * m) / daySpan;
    nitrogenScale = static_cast<double>(H - 3 * m) / nitrogenAxis;
    waterScale = static_cast<double>(H - 3 * m) / waterAxis;
    rainScale = 40.0 / rainAxis;

    for (int k = 0; k < run.fertilizerCount; ++k) fertilizerSum_ += run.fertilizerAmount[static_cast<size_t>(k)];
    // Rows grow downwards, so each top is b less the height of the run's maximum. The outlines
    // stay at these rows for the whole display, and drawBar keeps its bars below them.
    waterTop_ = b - rnd(maxWater * waterScale);
    soilTop_ = b - rnd(maxSoilN * nitrogenScale);
    plantTop_ = b - rnd(maxPlantN * nitrogenScale);
    leachedTop_ = b - rnd(maxLeachedN * nitrogenScale);
    // The layers' rows down the profile.
    layerTop_[1] = m;
    // Entry i + 1 is the bottom of layer i and the top of the next one, so neighbours share an
    // edge and layerCount + 1 entries are in use. At 1.52 pixels per cm, a first layer of 15 cm
    // from row 64 ends at row 87, and the next layer is measured from there.
    for (int i = 1; i <= layers; ++i) {
        const auto l = static_cast<size_t>(i);
        layerTop_[l + 1] = rnd(layerTop_[l] + run.thickness[l] * depthScale);
    }
}

// Has to run before the other draw methods, which count their coordinates in the viewport set at
// its end.
void RunPicture::drawFrame() {
    setviewport(0, 0, getmaxx(), getmaxy(), 1);
    cleardevice();
    settextstyle(DEFAULT_FONT, HORIZ_DIR, 1);
    setlinestyle(SOLID_LINE, 0, NORM_WIDTH);
    setcolor(WHITE);
    rectangle(0, 0, getmaxx(), getmaxy());
    const int top = getmaxy() - t - 8;
    rectangle(0, top, getmaxx(), getmaxy());
    text(getmaxx() / 2, top + (getmaxy() - top) / 2, "Press -> or <- to change Days -- Press ESC to return to Menu",
         WHITE, CENTER_TEXT, CENTER_TEXT);
    // Moves the origin inside the border and clips there. The last column and row of this viewport
    // are W and H.
    setviewport(1, 1, getmaxx() - 1, getmaxy() - t - 5, 1);
}

// The hollow bar that the step methods fill; they stay one pixel inside it, so its frame needs no
// redrawing.
void RunPicture::drawTimeBar() {
    setcolor(CYAN);
    rectangle(m, H - m - 5, W - m, H - m + 10);
}

void RunPicture::drawDaysBox() {
    setcolor(LIGHTGRAY);
    rectangle(W - m + 16, H - m - 13, W - m + 56, H - m + 10);
    clearBar(W - m + 17, H - m - 12, W - m + 55, H - m + 9);
    text(W - m + 36, H - m + 20, "Days", LIGHTGRAY, CENTER_TEXT, TOP_TEXT);
    showDays(0, true);
}

// Graphics text does not erase what lies under it, so the old number is cleared first, within the
// frame of the box.
void RunPicture::showDays(int dayOffset, bool first) {
    clearBar(W - m + 17, H - m - 12, W - m + 55, H - m + 9);
    text(first ? W - m + 36 : W - m + 38, H - m - 1, std::to_string(dayOffset), LIGHTGRAY, CENTER_TEXT, CENTER_TEXT);
}

void RunPicture::drawFertilizerBox() {
    setcolor(GREEN);
    rectangle(9, H - m - 13, 49, H - m + 10);
    text(29, H - m + 20, "Fert N", GREEN, CENTER_TEXT, TOP_TEXT);
    showFertilizer(0);
}

void RunPicture::showFertilizer(double applied) {
    clearBar(10, H - m - 12, 48, H - m + 9);
    text(29, H - m - 1, std::to_string(roundAway(applied)), GREEN, CENTER_TEXT, CENTER_TEXT);
}

// The labels are days since the run's start day, not calendar days.
void RunPicture::drawDayTicks() {
    ticks(6, daySpan, dayScale, [&](int, int pos, long label) {
        const int x = m + pos;
        lineIn(x, H - m + 10, x, H - m + 14, LIGHTGRAY);
        text(x, H - m + 20, std::to_string(label), LIGHTGRAY, CENTER_TEXT, TOP_TEXT);
    });
}

void RunPicture::drawMarks(bool withYield) {
    const auto mark = [&](int day, int colour, const char* caption, bool yieldText) {
        // A stage the run did not reach has no mark.
        if (day == kNoDay) return;
        // Days since the start, scaled from the left margin. With 509 pixels for 120 days, day 30
        // lies at 64 + 127 = 191.
        const int x = m + rnd((day - run_.startDay) * dayScale);
        lineIn(x, H - m + 32, x, H - m + 40, colour);
        text(x, H - m + 32, "^", colour, CENTER_TEXT, TOP_TEXT);
        text(x, H - m + 48, caption, colour, CENTER_TEXT, TOP_TEXT);
        if (yieldText) {
            const int w = textwidth(caption);
            const std::string y = " (" + std::to_string(roundAway(run_.yield)) + " kg grain/ha)";
            // The text is centred on its x, so it is moved two caption widths aside to clear the
            // caption: to the right for marks left of 425, otherwise to the left, away from the
            // right edge.
            text(x < 425 ? x + 2 * w : x - 2 * w, H - m + 48, y, colour, CENTER_TEXT, TOP_TEXT);
        }
    };
    mark(run_.maturityDay, LIGHTRED, "Maturity", withYield);
    mark(run_.plantingDay, YELLOW, "Planting", false);
}

void RunPicture::drawRain() {
    lineIn(m, H - m - 6, m, H - m - 46, CYAN);
    setcolor(CYAN);
    rectangle(m, H - m - 55, W - m, H - m - 5);
    fillBar(m + 1, H - m - 54, W - m - 1, H - m - 6, DARKGRAY);
    text(m + (W - 2 * m) / 2, H - m - 50, "Rain + irrigation water (cm)", CYAN, CENTER_TEXT, CENTER_TEXT);
    const long unit = roundAway(rainAxis / 2.0);
    for (int j = 0; j <= 2; ++j) {
        const int y = H - m - 5 - 20 * j;
        lineIn(m - 4, y, m, y, CYAN);
        lineIn(W - m, y, W - m + 4, y, CYAN);
        if (j > 0) {
            // The axis is in tenths of the caption's cm: with rainAxis 40 the unit is 20, and the
            // labels 2 and 4 stand 20 and 40 pixels up.
            const std::string label = std::to_string(j * unit / 10);
            text(m - 10, y, label, CYAN, RIGHT_TEXT, CENTER_TEXT);
            text(W - m + 10, y, label, CYAN, LEFT_TEXT, CENTER_TEXT);
        }
    }
    // Each record's water at the day of the record before it.
    for (int r = 1; r <= run_.recordCount; ++r) {
        const int height = rnd(run_.waterInput[static_cast<size_t>(r)] * rainScale);
        // An amount that rounds to no pixel leaves no line. With rainAxis 40 one unit is one
        // pixel, so 0.4 is not drawn.
        if (height <= 0) continue;
        const int x = r == 1 ? m : m + rnd((run_.day[static_cast<size_t>(r - 1)] - run_.day[1]) * dayScale);
        lineIn(x, H - m - 6, x, H - m - 6 - height, BLUE);
    }
}

// An event without an amount gets no star. The stars lie within the strip that drawRain fills, so
// they must be drawn after it.
void RunPicture::drawFertilizerStars() {
    for (int k = 0; k < run_.fertilizerCount; ++k) {
        if (run_.fertilizerAmount[static_cast<size_t>(k)] <= 0) continue;
        const int x = m + rnd((run_.fertilizerDay[static_cast<size_t>(k)] - run_.startDay) * dayScale);
        text(x, H - m - 12, "*", GREEN, CENTER_TEXT, CENTER_TEXT);
    }
}

// Depth runs down from the top left corner and concentration runs right along the top, the
// directions in which drawProfile lays out the layers.
void RunPicture::drawProfileAxes() {
    lineIn(m, m, m, b, WHITE);
    lineIn(m, m, g, m, WHITE);
    ticks(6, depthAxis, depthScale, [&](int, int pos, long label) {
        const int y = m + pos;
        lineIn(m - 4, y, m, y, LIGHTGRAY);
        text(m - 10, y, std::to_string(label), LIGHTGRAY, RIGHT_TEXT, CENTER_TEXT);
    });
    ticks(5, concAxis, concScale, [&](int, int pos, long label) {
        const int x = m + pos;
        lineIn(x, m, x, m - 4, LIGHTGRAY);
        text(x, m - 16, std::to_string(label), LIGHTGRAY, CENTER_TEXT, TOP_TEXT);
    });
    text(m + (g - m) / 2, m - 5 * t, "NITRATE-N, mg/kg soil", LIGHTGRAY, CENTER_TEXT, CENTER_TEXT);
    settextstyle(DEFAULT_FONT, VERT_DIR, 1);
    // The vertical titles stand centred on the middle of their plot: the
    // water title is longer than half the plot's height.
    text(m - 5 * t, m + (b - m) / 2, "SOIL DEPTH, cm", LIGHTGRAY, CENTER_TEXT, CENTER_TEXT);
    // The text direction is shared graphics state: without the reset, the labels drawn next would
    // stand on end.
    settextstyle(DEFAULT_FONT, HORIZ_DIR, 1);
}

void RunPicture::drawWaterAxes() {
    lineIn(m + g - 15, m, m + g - 15, b, WHITE);
    lineIn(m + g - 15, b, m + g + 5, b, WHITE);
    ticks(5, waterAxis, waterScale, [&](int, int pos, long label) {
        const int y = b - pos;
        lineIn(m + g - 19, y, m + g - 15, y, CYAN);
        text(m + g - 25, y, std::to_string(label), CYAN, RIGHT_TEXT, CENTER_TEXT);
    });
    settextstyle(DEFAULT_FONT, VERT_DIR, 1);
    text(m + g - 4 * t - 15, m + (b - m) / 2, "PLANT EXTRACTABLE SOIL WATER, cm", CYAN, CENTER_TEXT, CENTER_TEXT);
    settextstyle(DEFAULT_FONT, HORIZ_DIR, 1);
    setcolor(WHITE);
    // The outline lies one pixel outside the area drawWaterBar fills and clears, so it survives
    // each update.
    rectangle(m + g - 5, waterTop_, m + g + 20, b);
}

void RunPicture::drawNitrogenAxes() {
    lineIn(W - m, m, W - m, b, WHITE);
    lineIn(m + g + 45, b, W - m, b, WHITE);
    ticks(5, nitrogenAxis, nitrogenScale, [&](int, int pos, long label) {
        const int y = b - pos;
        lineIn(W - m, y, W - m + 4, y, GREEN);
        text(W - m + 10, y, std::to_string(label), GREEN, LEFT_TEXT, CENTER_TEXT);
    });
    text(m + g + 35 + (W - 2 * m - g) / 2, m - 5 * t, "NITROGEN, kg/ha", GREEN, CENTER_TEXT, CENTER_TEXT);
    // The captions are placed from the top of the outline, so they sit higher or lower with the
    // run's maximum.
    const auto outline = [&](int left, int right, int top, int colour, const char* lower, const char* upper) {
        setcolor(WHITE);
        rectangle(left, top, right, b);
        const int x = (left + right + 1) / 2;
        text(x, top - 10, lower, colour, CENTER_TEXT, CENTER_TEXT);
        text(x, top - textheight("M") - 12, upper, colour, CENTER_TEXT, CENTER_TEXT);
    };
    outline(m + g + 45, m + g + 100, soilTop_, LIGHTRED, "NITRATE", "SOIL");
    outline(m + g + 110, m + g + 165, plantTop_, YELLOW, "NITROGEN", "PLANT");
    outline(m + g + 175, m + g + 230, leachedTop_, GREEN, "NITROGEN", "LEACHED");
}

// Numbers beyond the profile and layers not yet drawn are ignored, so drawProfile can ask for both
// neighbours of any layer without testing.
void RunPicture::layerOutline(int i) {
    if (i < 1 || i > run_.layerCount || !layers_[static_cast<size_t>(i)].drawn) return;
    setcolor(WHITE);
    rectangle(m, layerTop_[static_cast<size_t>(i)], layers_[static_cast<size_t>(i)].end, layerTop_[static_cast<size_t>(i) + 1]);
}

// Brings each layer's bar to record r; an r of 0 gives empty bars. A layer whose value equals the
// one last drawn is left alone.
void RunPicture::drawProfile(int r) {
    for (int i = 1; i <= run_.layerCount; ++i) {
        const auto l = static_cast<size_t>(i);
        // A value the model did not compute (-99) counts as none.
        const double value = r > 0 ? std::max(0.0, run_.nitrate[static_cast<size_t>(r)][l]) : 0;
        Shown& shown = layers_[l];
        if (shown.drawn && shown.value == value) continue;
        const int top = layerTop_[l], bottom = layerTop_[l + 1];
        // The length stops at the end of the axis, while value itself stays uncut for the label
        // and the "+" test.
        const double c = std::min(value, static_cast<double>(concAxis));
        const int end = rnd(m + c * concScale);
        if (shown.drawn && end < shown.end) {
            // A shorter bar leaves the tail of the longer one behind, so the difference is
            // cleared. In the top layer this also takes part of the concentration axis, hence the
            // two axis lines.
            clearBar(end + 1, top, shown.end, bottom);
            lineIn(m, m, m, b, WHITE);
            lineIn(m, m, g, m, WHITE);
        }
        fillBar(m + 1, top, end, bottom, GREEN);
        setcolor(WHITE);
        rectangle(m, top, end, bottom);
        const int middle = (top + bottom) / 2;
        if (bottom - top > 7) {
            // The label is the layer's nitrogen by the formula of soilNitrateN, while the length
            // of the bar shows its concentration. It is written only when the row is more than 7
            // pixels high and the bar is wider than the text.
            const std::string label = std::to_string(
                roundAway(value * run_.bulkDensity[l] * run_.thickness[l] / 10));
            if (textwidth(label.c_str()) < end - m) text((m + end) / 2, middle, label, RED, CENTER_TEXT, CENTER_TEXT);
            if (value > concAxis) text(end - 6, middle, "+", RED, CENTER_TEXT, CENTER_TEXT);
        }
        // Worked out before shown is overwritten, because it needs the old end.
        const bool fell = shown.drawn && end < shown.end;
        shown = {true, value, end};
        // The clearing takes the neighbours' shared edges with it.
        if (fell) {
            layerOutline(i - 1);
            layerOutline(i + 1);
        }
    }
}

// Moves one vertical bar from the state in shown to the new value. For these bars shown.end is the
// top row last drawn, and an unchanged value returns at once.
void RunPicture::drawBar(Shown& shown, double value, int left, int right, int outlineTop, double scale, int fill,
                         int labelColour, int labelX, bool needsRoom) {
    if (shown.drawn && shown.value == value) return;
    // Never above the outline, never below the plot's bottom line.
    const int top = std::min(std::max(b - rnd(value * scale), outlineTop + 1), b);
    // A falling value leaves a strip above the new top, and only that is cleared: from top row 200
    // to 250, rows 200 to 249. The fill below repaints the rest and covers the old figure.
    if (shown.drawn && value < shown.value && shown.end <= top - 1) clearBar(left, shown.end, right, top - 1);
    if (value > 0.1 && top <= b - 1) fillBar(left, top, right, b - 1, fill);
    // With needsRoom the figure is left out unless the bar is higher than a line of text.
    if (!needsRoom || (b - 1) - top > textheight("M")) {
        text(labelX, (top + b - 1) / 2, std::to_string(roundAway(value)), labelColour, CENTER_TEXT, CENTER_TEXT);
    }
    shown = {true, value, top};
}

void RunPicture::drawWaterBar(int r) {
    const double v = r > 0 ? run_.extractableWater[static_cast<size_t>(r)] : 0;
    drawBar(water_, v, m + g - 4, m + g + 19, waterTop_, waterScale, LIGHTBLUE, YELLOW, m + g - 4 + 11, false);
}

// The soil totals were summed once in the constructor, so a step only looks them up. The outlines
// use the same scale, so each bar comes up to its outline at the run's maximum.
void RunPicture::drawNitrogenBars(int r) {
    const auto rr = static_cast<size_t>(r);
    drawBar(soil_, r > 0 ? soilN[rr] : 0, m + g + 46, m + g + 99, soilTop_, nitrogenScale, GREEN, RED,
            m + g + 46 + 27, false);
    drawBar(plant_, r > 0 ? run_.plantN[rr] : 0, m + g + 111, m + g + 164, plantTop_, nitrogenScale, MAGENTA,
            YELLOW, m + g + 111 + 27, true);
    drawBar(leached_, r > 0 ? run_.leachedN[rr] : 0, m + g + 176, m + g + 229, leachedTop_, nitrogenScale, RED,
            GREEN, m + g + 176 + 27, true);
}

// k is the next fertilizer event to apply, kBefore the last one applied, and applied the total so
// far. At the last record the step stays where it is.
void RunPicture::stepRight(Step& s) {
    s.record = std::min(s.record + 1, static_cast<int>(run_.recordCount));
    s.dayOffset = run_.day[static_cast<size_t>(s.record)] - run_.day[1];
    const int end = std::min(m + rnd(s.dayOffset * dayScale), W - m - 1);
    if (end >= m + 1) fillBar(m + 1, H - m - 4, end, H - m + 9, LIGHTGRAY);
    // Kept for stepLeft, which clears the bar from its new end to this one.
    s.sliderEnd = std::max(end, m + 1);
    const int events = run_.fertilizerCount;
    // After the last event k stays on it, so the comparison with the full sum is what keeps that
    // amount from being added again.
    if (events > 0 && s.applied < fertilizerSum_ &&
        s.dayOffset >= run_.fertilizerDay[static_cast<size_t>(s.k)] - run_.startDay) {
        s.applied += run_.fertilizerAmount[static_cast<size_t>(s.k)];
        s.kBefore = s.k;
        if (++s.k >= events) {
            s.k = events - 1;
            s.kBefore = s.k;
        }
    }
}

// The reverse of stepRight: event kBefore is taken back once the day lies before it. With events
// on days 10 and 40, passing day 40 leaves k and kBefore both at 1. Going back below 40 gives k =
// 1 and kBefore = 0, and below 10 gives 0 and -1.
void RunPicture::stepLeft(Step& s) {
    s.record = std::max(s.record - 1, 1);
    s.dayOffset = std::max(run_.day[static_cast<size_t>(s.record)] - run_.day[1], 0);
    const int end = std::max(m + 1 + rnd(s.dayOffset * dayScale), m + 1);
    if (s.sliderEnd > end) clearBar(end + 1, H - m - 4, s.sliderEnd, H - m + 9);
    s.sliderEnd = end;
    if (run_.fertilizerCount > 0 && s.kBefore >= 0 &&
        s.dayOffset < run_.fertilizerDay[static_cast<size_t>(s.kBefore)] - run_.startDay) {
        s.applied -= run_.fertilizerAmount[static_cast<size_t>(s.kBefore)];
        s.k = s.kBefore;
        if (--s.kBefore < 0) {
            s.kBefore = -1;
            s.k = 0;
        }
    }
}

// The run display: the arrows step through the records until ESC.
void showRun(Session& s) {
    if (!readRun(s)) return;
    const RunData& run = s.run;
    // Done before graphics mode is opened, so the summary row has its figures even when that
    // fails.
    storeNitrogen(s);
    if (!s.graphicsStart()) {
        s.show(s.graphicsError() + ".");
        return;
    }
    RunPicture p(run, true);
    p.drawFrame();
    p.drawProfileAxes();
    p.drawWaterAxes();
    p.drawNitrogenAxes();
    p.drawTimeBar();
    p.drawDaysBox();
    p.drawFertilizerBox();
    p.drawDayTicks();
    p.drawMarks(true);
    p.drawRain();
    p.drawFertilizerStars();
    RunPicture::Step step;
    // The time bar starts empty, so a first step to the left finds nothing to clear.
    step.sliderEnd = p.m + 1;
    p.drawProfile(1);
    p.drawWaterBar(1);
    p.drawNitrogenBars(1);
    int shown = 1;
    double appliedShown = 0;
    for (;;) {
        int key = readkey();
        if (key == 27) break;
        // An extended key arrives as 0 followed by its scan code, so a second read is needed to
        // tell the arrows apart: 77 is right and 75 is left.
        if (key == 0) key = readkey();
        if (key == 77) p.stepRight(step);
        else if (key == 75) p.stepLeft(step);
        p.showDays(step.dayOffset, false);
        if (step.applied != appliedShown) {
            p.showFertilizer(step.applied);
            appliedShown = step.applied;
        }
        // At either end of the run a step leaves the record as it is, and the profile and bars are
        // not visited.
        if (step.record != shown) {
            p.drawProfile(step.record);
            p.drawWaterBar(step.record);
            p.drawNitrogenBars(step.record);
            shown = step.record;
        }
    }
    setviewport(0, 0, getmaxx(), getmaxy(), 1);
    cleardevice();
    s.graphicsStop();
}

}  // namespace tarvo
