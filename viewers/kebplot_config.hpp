// The series graph program's configuration: the binary file KEBPLOT3.CFG
// (one record of 6387 bytes holding the settings and the 20 graph
// definitions), the program state it feeds, the setup menu with its
// global dialog, the Keep and Load dialogs, and the graph definition
// editor.
//
// The record, byte for byte (integers 16-bit little-endian, a string is
// one length byte and its declared maximum of characters, the bytes after
// the length written as zeros):
//
//   offset  size  field
//        0     2  main foreground (0-15)
//        2     2  main background (0-15)
//        4     2  graph count (0-20)
//        6     1  colour mode (1 colour, 0 monochrome)
//        7    13  missing value text, string[12]
//       20    81  default file mask, string[80]
//      101    81  abbreviation file, string[80]
//      182  6200  20 graph definitions of 310 bytes, graph 1 first
//     6382     5  signature, string[4] "GRAF"
//
// A graph definition (310 bytes): title string[60] (0), the 1:1 line
// flag (61), x and y variable string[12] (62, 75), x minimum, y minimum,
// x maximum, y maximum string[12] (88, 101, 114, 127), x and y mode 1-3
// (140, 142), x and y label string[30] (144, 175), 8 series slots of 13
// bytes (206).  A slot: series number, colour (0-15), line type (0-4),
// marker (0-6), first row, last row (2 bytes each) and the plottable flag
// (1); series number, rows and flag are working values of the graph
// screens.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kebplot {

inline constexpr int kMaxGraphs = 20;
inline constexpr int kSlots = 8;
inline constexpr size_t kConfigSize = 6387;
inline constexpr size_t kGraphSpecSize = 310;
inline constexpr size_t kSlotSize = 13;

struct TSeriesSlot {
    int16_t series = 0;
    int16_t colour = 15;
    int16_t lineType = 1;  // 0 None, 1 Solid, 2 Dotted, 3 Centre, 4 Dash
    int16_t marker = 1;    // 0 None, 1-6 open/filled circle, square, triangle
    int16_t firstRow = 0, lastRow = 0;
    bool plottable = false;
    bool operator==(const TSeriesSlot&) const = default;
};

struct TGraphSpec {
    std::string title;  // 60
    bool oneToOne = false;
    std::string xVar, yVar;              // 12, upper case
    std::string xMin, yMin, xMax, yMax;  // 12, texts of numbers
    int16_t xMode = 1, yMode = 1;        // 1 Auto, 2 Zero, 3 Manual
    std::string xLabel, yLabel;          // 30
    std::array<TSeriesSlot, kSlots> slots;
    bool operator==(const TGraphSpec&) const = default;
};

struct TConfigRec {
    int16_t foreground = 15, background = 1;
    int16_t graphCount = 0;
    uint8_t colourMode = 1;
    std::string missingText;  // 12
    std::string defaultMask;  // 80
    std::string abbrevFile;   // 80
    std::array<TGraphSpec, kMaxGraphs> graphs;
    std::string signature = "GRAF";
    bool operator==(const TConfigRec&) const = default;
};

// The name tables.
extern const std::array<const char*, 16> kColourNames;
extern const std::array<const char*, 5> kLineTypeNames;
extern const std::array<const char*, 7> kMarkerNames;
extern const std::array<const char*, 3> kAxisModeNames;
// The number whose name equals the text ignoring case (blanks around it
// ignored); nullopt when none does.
std::optional<int> NameNumber(const char* const* names, size_t count, std::string_view text);
template <size_t N>
std::optional<int> NameNumber(const std::array<const char*, N>& names, std::string_view text) {
    return NameNumber(names.data(), N, text);
}

// A graph definition as it starts: empty texts, limits "0", Auto, the
// 1:1 line off, slot s colour 15, line type (s mod 4) + 1, marker
// (s mod 6) + 1.
TGraphSpec StartGraphSpec();
// The record before any configuration is read.
TConfigRec StartConfig();
// The missing value text the program starts with: -99 in 5 columns.
std::string StartMissingText();

// The record as the 6387 bytes of the file.
std::string EncodeConfig(const TConfigRec& rec);
// The record of the first 6387 bytes; nullopt when the bytes are too few,
// the signature is not "GRAF", a string's length exceeds its maximum or a
// number lies outside its table (graph count 0-20, colours 0-15, colour
// mode 0-1, axis modes 1-3, line types 0-4, markers 0-6).
std::optional<TConfigRec> DecodeConfig(std::string_view bytes);

// The program's state for the whole run, as far as the configuration
// concerns it.  The colour and shadow flags are the kit's gColour and
// gShadow.
struct ConfigState {
    std::string startDir;  // the current directory at start
    std::string configName = "KEBPLOT3.CFG";
    int foreground = 15, background = 1;
    std::string fileMask = "*.??T";
    std::string abbrevFile = "GRAPH.ABV";
    std::string missingText = StartMissingText();
    int graphCount = 0;
    std::array<TGraphSpec, kMaxGraphs> graphs = [] {
        std::array<TGraphSpec, kMaxGraphs> g;
        g.fill(StartGraphSpec());
        return g;
    }();
    int currentGraph = 1;
    // The record as last read (or as set by the global dialog): its colour
    // mode and default file mask are what Keep writes.
    TConfigRec rec = StartConfig();
};

// Reads the configuration file: true when it was read and taken.  On
// failure "Error in reading configuration file " + name is shown and
// nothing is taken.  The shadow flag follows the colour flag either way.
bool ReadConfig(ConfigState& st, std::string_view name);
// The record that Keep writes from the state.
TConfigRec ConfigFromState(const ConfigState& st);
// Writes the record to the file (through a new file renamed over it).
bool WriteConfigFile(const ConfigState& st, std::string_view name);

// The Keep dialog: the name in a field, Enter writes the file.
void WriteConfig(ConfigState& st);
// The Load dialog: a file name or a mask; a read file becomes the
// configuration file of the run.
void LoadConfigDialog(ConfigState& st);
// The global setup dialog; true when it was left with F10.
bool GlobalSetup(ConfigState& st);
// The graph definition editor; true when it was left with F10.
bool GraphSpecEditor(ConfigState& st);
// The setup menu of Alt-S.
void SetupMenu(ConfigState& st);

}  // namespace kebplot
