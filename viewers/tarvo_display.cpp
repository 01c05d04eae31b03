#include "tarvo_display.hpp"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace tarvo {

namespace {

// Nearest integer, halves away from zero.
long roundAway(double x) {
    return std::lround(x);
}

std::string rightAligned(const std::string& text, int width) {
    return text.size() >= static_cast<size_t>(width) ? text : std::string(width - text.size(), ' ') + text;
}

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

std::string summaryLine(const SummaryRow& row) {
    std::string run = std::to_string(row.run);
    if (run.size() < 6) run += std::string(6 - run.size(), ' ');
    return run + valueField(row.initN, 5, true) + valueField(row.fertN, 7) + valueField(row.plantN, 9) +
           valueField(row.denN, 8) + valueField(row.minN, 7) + valueField(row.leachedN, 8) +
           valueField(row.finalN, 11) + valueField(row.yield, 9);
}

double soilNitrateN(const RunData& run, int r) {
    double sum = 0;
    for (int i = 1; i <= run.layerCount; ++i) {
        const auto l = static_cast<size_t>(i);
        sum += run.nitrate[static_cast<size_t>(r)][l] * run.bulkDensity[l] * run.thickness[l] / 10;
    }
    return sum;
}

void showRun(Session& s) {
    if (!readRun(s)) return;
    storeNitrogen(s);
}

}  // namespace tarvo
