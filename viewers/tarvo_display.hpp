// TARVO's run display: the chosen run read through the output readers,
// entered into the summary table that the frame's summary window lists,
// and shown as animated graphs (the soil profile's nitrate, the soil
// water, the nitrogen in soil, plant and leachate, along a time bar).
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <string>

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

}  // namespace tarvo
