/*
 * Loads measured time-course data for both plot modes. In plot mode P, ReadObservedForPlot goes
 * through the series, has ReadObservedHeader load the file of each one's run, looks up the column
 * positions and lets ReadObservedSeries copy the points into the plot arrays. In mode D,
 * ReadObservedHeader also replaces the run and variable tables, so run and variable numbers then
 * refer to the treatments and columns of the chosen file.
 */
#include "observed.hpp"

#include <algorithm>
#include <set>

#include "catalog.hpp"
#include "dos/dos.hpp"
#include "state.hpp"

namespace mirplot {

bool ReadObservedHeader(ProgramState& st, int s) {
    ReaderState& rd = st.reader;
    const bool fieldData = st.settings.plot == 'D';
    std::string name;
    if (fieldData) {
        name = st.observedFile;
    } else {
        const int run = st.plot.plotRun[static_cast<size_t>(s)];
        if (run < 1 || run > static_cast<int>(rd.RunTable.size())) return false;
        name = st.dataPath + rd.RunTable[static_cast<size_t>(run - 1)].observedFile;
    }
    rd.slots[10] = name;
    const auto f = simframe::filet::read(name);
    if (!f) {
        if (!fieldData) FileExistsOrWarn(st, name, 10, 2);
        return false;
    }
    rd.observed = *f;
    rd.ColumnTable = f->columns();
    if (rd.ColumnTable.size() > MaxColumns) rd.ColumnTable.resize(MaxColumns);
    if (!fieldData) return true;

    // Field data: the treatments are the runs, the columns the variables.
    std::set<int> treatments;
    // The set sorts the numbers and drops repeats: lines of treatments 3, 1, 3 give run 1 for
    // treatment 1 and run 2 for treatment 3, which is why each run keeps its treatment number.
    for (const auto& b : f->blocks) {
        for (const auto& l : b.lines) {
            if (l.trno > 0) treatments.insert(l.trno);
        }
    }
    rd.RunTable.clear();
    for (const int t : treatments) {
        rd.RunTable.push_back({"Treatment Number " + std::to_string(t), "", t});
        if (static_cast<int>(rd.RunTable.size()) == MaxRuns) break;
    }
    rd.OutputVarTable.clear();
    for (const auto& c : rd.ColumnTable) {
        if (static_cast<int>(rd.OutputVarTable.size()) == MaxVariables) break;
        // The code stands in for both names as well, so a variable has a label even where
        // NameVariables does not run.
        rd.OutputVarTable.push_back({c.code, c.code, c.code});
    }
    const std::string catalogue = (st.programDir / "DATA.CDE").string();
    if (!FileExistsOrWarn(st, catalogue, 9, 3)) NameVariables(st, 9, "GROWTH");
    return true;
}

void ReadObservedSeries(ProgramState& st, int trno, int32_t xPosition, int32_t yPosition, int s) {
    PlotState& p = st.plot;
    const auto series = simframe::filet::series(st.reader.observed, trno, xPosition, yPosition, MaxPoints);
    const size_t n = std::min(series.x.size(), static_cast<size_t>(MaxPoints));
    for (size_t i = 0; i < n; ++i) {
        p.ObsX[static_cast<size_t>(s)][i] = series.x[i];
        p.ObsY[static_cast<size_t>(s)][i] = series.y[i];
    }
    p.ObsCount[static_cast<size_t>(s)] = static_cast<int>(n);
    // Only raised here and not cleared, so one cut series marks the whole reading.
    if (series.truncated) st.reader.truncated = true;
}

bool ReadObservedForPlot(ProgramState& st) {
    PlotState& p = st.plot;
    ReaderState& rd = st.reader;
    bool any = false;
    for (int s = 1; s <= p.seriesCount; ++s) {
        rd.ColumnTable.clear();
        // One missing file ends the reading with false, even if earlier series already have their
        // points.
        if (!ReadObservedHeader(st, s)) return false;
        p.ObsCount[static_cast<size_t>(s)] = 0;
        const int var = p.plotVar[static_cast<size_t>(s)];
        const int run = p.plotRun[static_cast<size_t>(s)];
        if (var < 1 || var > static_cast<int>(rd.OutputVarTable.size())) continue;
        // This index rests on the range check that ReadObservedHeader makes in plot mode P.
        const int trno = rd.RunTable[static_cast<size_t>(run - 1)].treatment;
        // The series takes the last block that holds its treatment's lines.
        const int32_t y = rd.observed.position(rd.OutputVarTable[static_cast<size_t>(var - 1)].code, trno);
        int32_t x = -99;  // time
        bool xFound = true;
        // A number outside the variable table falls back to time, just as -99 does.
        if (p.xVariable != -99 && p.xVariable >= 1 && p.xVariable <= static_cast<int>(rd.OutputVarTable.size())) {
            x = rd.observed.position(rd.OutputVarTable[static_cast<size_t>(p.xVariable - 1)].code, trno);
            xFound = x != 0;
        }
        // Position 0 means the column was not found. Finding the columns is enough for a true
        // result, even when no points come of it.
        if (xFound && y != 0) {
            ReadObservedSeries(st, trno, x, y, s);
            any = true;
        }
    }
    return any;
}

}  // namespace mirplot
