/*
 * Moves the graph settings between GRAPH.INI and a GraphSettings object, and sizes or frees the
 * series arrays of the plot state. Loading starts from the struct's defaults, overlays the stored
 * keys, and then derives the printer driver and output file name from the result. Saving writes
 * the stored keys back but leaves out the derived driver code and the grid flag.
 */
#include "settings.hpp"

#include <algorithm>
#include <cctype>

#include "device.hpp"
#include "ini.hpp"
#include "state.hpp"

namespace mirplot {

namespace fs = std::filesystem;

namespace {

constexpr const char* kSection = "Mirplot";

// The text must hold at least one character, since front() of an empty string is undefined. The
// cast to unsigned char keeps toupper defined for characters above 127.
char firstUpper(const std::string& s) {
    return static_cast<char>(std::toupper(static_cast<unsigned char>(s.front())));
}

}  // namespace

// Index 17 still gives -16; 18 is the first to give -17.
int16_t printerDriverFor(int deviceIndex) {
    return deviceIndex <= 17 ? -16 : -17;
}

fs::path graphIniBase(const fs::path& programDir) {
    return programDir / "GRAPH";
}

void allocateSeries(PlotState& p) {
    for (int s = 0; s < SeriesSlots; ++s) {
        // Each array gets 16383 zeros, so indices 0 to MaxPoints are valid. Calling this again
        // wipes the values but leaves the point counts alone.
        for (auto* a : {&p.SimX, &p.SimY, &p.ObsX, &p.ObsY}) (*a)[s].assign(MaxPoints + 1, 0.0f);
    }
}

void releaseSeries(PlotState& p) {
    for (int s = 0; s < SeriesSlots; ++s) {
        // Swapping with an empty temporary gives the memory back, which clear() need not do. The
        // arrays then have size 0, so allocateSeries must run before they are indexed again.
        for (auto* a : {&p.SimX, &p.SimY, &p.ObsX, &p.ObsY}) std::vector<float>().swap((*a)[s]);
    }
}

GraphSettings LoadGraphSettings(const fs::path& programDir, bool fieldDataArgument, int16_t startScreenMode,
                                PlotState& plot) {
    GraphSettings s;
    s.screenMode = startScreenMode;
    if (auto ini = IniFile::Init(graphIniBase(programDir), kSection)) {
        for (int i = 0; i < 8; ++i) s.color[i] = ini->ReadInteger("color" + std::to_string(i), s.color[i]);
        s.interval = ini->ReadInteger("interval", s.interval);
        // Zero and negative counts fall back to the default.
        if (s.interval <= 0) s.interval = 4;
        s.tics = ini->ReadInteger("tics", s.tics);
        if (s.tics <= 0) s.tics = 5;
        s.days = ini->ReadString("days", "Y").front() == 'D' ? 'D' : 'Y';
        // Letters are taken upper case, so that a hand-written "c" draws curves.
        s.symbols = firstUpper(ini->ReadString("symbols", "C"));
        s.thickness = firstUpper(ini->ReadString("thickness", "T"));
        s.plot = firstUpper(ini->ReadString("plot", "P"));
        s.exp = firstUpper(ini->ReadString("exp", "A"));
        s.screenMode = ini->ReadInteger("screenmode", s.screenMode);
        s.sound = ini->ReadInteger("sound", 0) != 0;
        // Out-of-range numbers move to the nearest limit: a stored driver of 40 becomes 33.
        s.driver = std::clamp<int16_t>(ini->ReadInteger("driver", s.driver), 0, 33);
        s.port = std::clamp<int16_t>(ini->ReadInteger("port", s.port), 0, 4);
        s.orientation = std::clamp<int16_t>(ini->ReadInteger("orientation", s.orientation), 0, 1);
        s.file = ini->ReadString("file", s.file);
        s.fontSize = ini->ReadInteger("fontsize", s.fontSize);
        s.font = ini->ReadString("font", s.font);
        ini->Done();
    }
    // Derived after the clamp and outside the block above, so it also fits the default driver when
    // no file could be opened.
    s.printerDriver = printerDriverFor(s.driver);
    s.file = MakeGraphFileName(s.file);
    // Comes after the reading so that the argument wins over the stored plot key.
    if (fieldDataArgument) s.plot = 'D';
    s.grid = true;
    plot.cropCode = "??";
    plot.runCount = 0;
    plot.xRangeSet = plot.yRangeSet = false;
    return s;
}

bool SaveGraphSettings(const fs::path& programDir, const GraphSettings& s, int16_t screenModeInUse) {
    auto ini = IniFile::Init(graphIniBase(programDir), kSection);
    if (!ini) return false;
    for (int i = 0; i < 8; ++i) ini->WriteInteger("color" + std::to_string(i), s.color[i]);
    ini->WriteInteger("interval", s.interval);
    ini->WriteInteger("tics", s.tics);
    ini->WriteString("days", s.days == 'D' ? "D" : "Y");
    ini->WriteString("symbols", std::string(1, s.symbols));
    ini->WriteString("thickness", std::string(1, s.thickness));
    ini->WriteString("plot", std::string(1, s.plot));
    ini->WriteString("exp", std::string(1, s.exp));
    ini->WriteInteger("screenmode", screenModeInUse);
    ini->WriteInteger("sound", s.sound ? 1 : 0);
    ini->WriteInteger("driver", s.driver);
    ini->WriteInteger("port", s.port);
    ini->WriteInteger("orientation", s.orientation);
    ini->WriteString("file", s.file);
    ini->WriteInteger("fontsize", s.fontSize);
    ini->WriteString("font", s.font);
    // The single writes are not checked one by one; the result of Done decides what the caller is
    // told.
    return ini->Done();
}

}  // namespace mirplot
