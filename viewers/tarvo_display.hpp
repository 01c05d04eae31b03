// TARVO's run display: the chosen run read through the output readers,
// entered into the summary table that the frame's summary window lists,
// and shown as animated graphs (the soil profile's nitrate, the soil
// water, the nitrogen in soil, plant and leachate, along a time bar).
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "tarvo_readers.hpp"

namespace tarvo {

// One run of the summary window.  A negative value shows as "N/A".
struct SummaryRow {
    int16_t run = 0;
    double initN = 0, fertN = 0, plantN = 0, denN = -99, minN = -99, leachedN = 0, finalN = 0, yield = 0;
};

// The runs shown since the summary window opened: up to 15 rows (1-based),
// the sixteenth run taking row 1 again.
struct SummaryTable {
    static constexpr int16_t kRows = 15;
    std::array<SummaryRow, kRows + 1> rows{};
    int16_t rowCount = 0;
    int16_t currentRow = 0;  // 0 before the first run
    void clear() {
        rowCount = 0;
        currentRow = 0;
    }
};

// The row as the summary window lists it: the run number in 6 columns,
// then the values rounded in fields of 5, 7, 9, 8, 7, 8, 11 and 9.
std::string summaryLine(const SummaryRow& row);

// What the display shares with the frame: the data directory, the chosen
// run, the readers and the run data set, the summary table, and the
// frame's graphics switch and message box.
struct Session {
    explicit Session(std::function<void(const std::string&)> showMessage)
        : show(std::move(showMessage)), reader(show) {}
    std::function<void(const std::string&)> show;
    OutputReader reader;
    std::string dataDir = ".\\";
    std::string chosenRun;  // the treatment list's entry picked last
    RunData run;
    SummaryTable table;
    std::function<bool()> graphicsStart = [] { return true; };
    std::function<void()> graphicsStop = [] {};
    // The graphics library's text for the last start failure.
    std::function<std::string()> graphicsError = [] { return std::string("Graphics error"); };
};

// Soil nitrate N of record r, kg N/ha: layers x bulk density x thickness / 10.
double soilNitrateN(const RunData& run, int r);

// Reads the chosen run, enters it into the summary table and shows it;
// returns after ESC, or at once with readFailed set after a failure.
void showRun(Session& s);

// The run's picture on the 640x480 screen: the frame with its help line,
// the axes, scales and ticks worked out from the run data, the static
// elements, and the parts that follow the record shown (the profile, the
// four bars, the slider and the two counters), each redrawn only where it
// changed.  The run display and the tutorial draw through it.
class RunPicture {
  public:
    // `capConcentration`: the concentration axis is cut to 4 x the mean
    // concentration (the run display; the tutorial shows it whole).
    RunPicture(const RunData& run, bool capConcentration);

    // Geometry in pixels of the drawing area: the letter height, the margin
    // unit, width, height, the concentration plot's right end and the plots'
    // bottom line.
    int t = 8, m = 64, W = 0, H = 0, g = 0, b = 0;
    // Axis maxima and scales (pixels per unit).
    int concAxis = 0, depthAxis = 0, waterAxis = 0, nitrogenAxis = 0, rainAxis = 0, daySpan = 1;
    double depthScale = 0, concScale = 0, dayScale = 0, nitrogenScale = 0, waterScale = 0, rainScale = 0;
    // Largest values of the run, and the soil nitrate N of every record.
    double maxSoilN = 0, maxPlantN = 0, maxLeachedN = 0, maxWater = 0, maxWaterInput = 0;
    std::vector<double> soilN;  // 1-based

    // Clears the screen, draws the outer frame and the help line and makes
    // the drawing area the viewport.
    void drawFrame();
    // The static elements, in groups (the tutorial shows them page by page).
    void drawTimeBar();
    void drawDaysBox();
    void drawDayTicks();
    void drawMarks(bool withYield);
    void drawFertilizerBox();
    void drawRain();
    void drawFertilizerStars();
    void drawProfileAxes();
    void drawWaterAxes();
    void drawNitrogenAxes();

    // The dynamic parts for record r (0: nothing, as the tutorial starts).
    void drawProfile(int r);
    void drawWaterBar(int r);
    void drawNitrogenBars(int r);
    void showDays(int dayOffset, bool first);
    void showFertilizer(double applied);

    // The arrow keys: the record, the slider and the fertilizer counter.
    // The record shown next; the fertilizer applied is updated.
    struct Step {
        int record = 1;
        int dayOffset = 0;
        double applied = 0;
        int k = 0, kBefore = -1;
        int sliderEnd = 0;
    };
    void stepRight(Step& s);
    void stepLeft(Step& s);

  private:
    const RunData& run_;
    double fertilizerSum_ = 0;
    // What the dynamic parts show now, for drawing only what changed.
    struct Shown {
        bool drawn = false;
        double value = 0;
        int end = 0;  // bar end (x for layers, y top for bars)
    };
    std::array<Shown, kMaxLayers + 1> layers_{};
    std::array<int, kMaxLayers + 2> layerTop_{};
    Shown water_, soil_, plant_, leached_;
    int waterTop_ = 0, soilTop_ = 0, plantTop_ = 0, leachedTop_ = 0;  // outline tops
    void drawBar(Shown& shown, double value, int left, int right, int outlineTop, double scale, int fill,
                 int labelColour, int labelX, bool needsRoom);
    void layerOutline(int i);
};

}  // namespace tarvo
