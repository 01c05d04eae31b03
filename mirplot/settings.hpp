// GRAPH.INI: the graph program's appearance and output-device settings,
// under [Mirplot] in the program's own directory.
#pragma once

#include <array>
#include <cstdint>
#include <filesystem>
#include <string>

namespace mirplot {

struct PlotState;

struct GraphSettings {
    // BGI colours: background, axes and labels, then series 1 to 6.
    std::array<int16_t, 8> color{1, 15, 14, 12, 15, 10, 11, 13};
    int16_t interval = 4;  // labelled x intervals
    int16_t tics = 5;      // ticks per labelled interval
    char days = 'Y';       // D: x axis in days after planting; Y: day of year
    char symbols = 'C';    // C curves, S symbols, B both
    char thickness = 'T';  // N normal, T thick lines
    char plot = 'P';       // P simulated data plotted, D field data only
    char exp = 'A';        // observed data: A when there are any, P on request, N never
    int16_t screenMode = 3;
    bool sound = false;
    int16_t driver = 6;         // output device index 0-33
    int16_t port = 0;           // 0 LPT1, 1 LPT2, 2 COM1, 3 COM2, 4 file
    int16_t orientation = 0;    // 0 portrait, 1 landscape
    int16_t printerDriver = -16;  // -16 raster printers (0-17), -17 plotters and PostScript
    std::string file = "OUTPUT";  // the graph output file, a numbered full name once read
    int16_t fontSize = 5;
    std::string font = "LITT";
    bool grid = true;  // not stored: on at every start
};

// The printer driver code of a device index.
int16_t printerDriverFor(int deviceIndex);

// The settings file's name before the INI object adds ".INI".
std::filesystem::path graphIniBase(const std::filesystem::path& programDir);

// Reads GRAPH.INI (created empty when missing; unreadable leaves every
// default), with the screen mode at start as screenmode's default; a
// first argument of exactly "E" makes the plot mode D.  Switches the grid
// on and resets the plot state's crop, run list and axis ranges.
GraphSettings LoadGraphSettings(const std::filesystem::path& programDir, bool fieldDataArgument,
                                int16_t startScreenMode, PlotState& plot);

// Writes every key in its order, screenmode from `screenModeInUse`; false
// when the file cannot be written.
bool SaveGraphSettings(const std::filesystem::path& programDir, const GraphSettings& s, int16_t screenModeInUse);

}  // namespace mirplot
