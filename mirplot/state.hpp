// The graph program's state for one run: its paths, its settings and the
// plot state that the selection dialogs fill and the plot engine reads.
#pragma once

#include <array>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "graphwin.hpp"
#include "reader.hpp"
#include "settings.hpp"

namespace mirplot {

// Points per series array: the largest count whose arrays the program
// allocates for each of its series slots.
inline constexpr int MaxPoints = 16382;
inline constexpr int SeriesSlots = 7;

struct PlotState {
    int16_t PlotType = 0;
    std::string cropCode = "??";
    int runCount = 0;        // runs chosen for the graph
    bool xRangeSet = false;  // axis ranges given by the user
    bool yRangeSet = false;
    int xVariable = -99;     // -99: the x axis is time
    std::string xVariableName;
    bool xNotTime = false;
    // The series of the graph, 1-6: their variable and run (PlotList).
    int seriesCount = 0;
    std::array<int, SeriesSlots> plotVar{}, plotRun{};
    // The four series arrays of each slot, MaxPoints + 1 values each.
    std::array<std::vector<float>, SeriesSlots> SimX, SimY, ObsX, ObsY;
    std::array<int, SeriesSlots> SimCount{}, ObsCount{};
    // The first point on or after planting (-9 until found, days after planting).
    std::array<int16_t, SeriesSlots> SeriesStart{};
    // The axis ranges of the graph (set by the preparation and the engine).
    float xmin = 999999.0f, xmax = -999999.0f, ymin = 999999.0f, ymax = -999999.0f;
    bool observedToo = false;   // measured points go on a simulated graph
    bool nothingToPlot = false;  // the preparation found no point
    // The multipliers of the series.
    std::array<float, SeriesSlots> SeriesScale{1, 1, 1, 1, 1, 1, 1};
};

struct ProgramState {
    std::filesystem::path programDir;
    std::string dataPath;  // the current directory at start, DOS form, ending in "\"
    GraphSettings settings;
    PlotState plot;
    bool observedFileChosen = false;  // an observed time-course file was picked
    std::string observedFile;         // its name
    bool userVariableMode = false;
    bool defaultOutputNames = true;
    int userVariableCount = 0;
    std::string experimentCode;           // the chosen simulation, empty for the default
    std::string selectedOutputFile = "None";  // the user-selected output file
    bool selectedFilePicked = false;
    char graphShown = 'S';  // S until a graph was shown from the selection dialog, then E
    Graphics graphics;      // the device and the graph windows
    ReaderState reader;     // runs, variables and file slots of the readers
};

// Allocates the series arrays of every slot in the order SimX, SimY, ObsX, ObsY.
void allocateSeries(PlotState& p);
void releaseSeries(PlotState& p);

}  // namespace mirplot
