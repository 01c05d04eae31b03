// The weather of the day: daily weather files, generated weather and the
// experiment's environment modifications.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "fortio/units.hpp"
#include "simframe/modelinput/runstate.hpp"

namespace simframe {

// File number of the daily weather file.
constexpr int kWeatherUnit = 11;

// The CO2 concentration of a run whose weather gives none (generated
// weather, or a station line without it), vpm.
constexpr float kDefaultCO2 = 330.0f;

// Fills the day's weather (state.weather) for state.run.CURDAT, by the
// weather method state.names.WTHER.  Called once a day by the run control,
// before any soil or plant process.
// With `ended` given, a daily weather file that holds no line for the day
// (it ends, and no next year's file goes on) sets *ended and returns with
// the day's weather unfilled, so that the run control can end the season
// on the day before; without it, that is the weather file's keyed error.
void WEATHR(fortio::Units& units, SimState& state, int32_t season, int32_t doy,
            bool* ended = nullptr);

// Reads the day's line of the daily weather file (.WTH or .WTG, file 11).
// On the season's first day (curdat == sdate) opens the file, reads the
// station values into `w` and positions the file.  At the end of a file the
// next year's file is opened; its name replaces file.name.
// With `ended` given, the end of the weather sets it (see WEATHR).
void IPWTH(fortio::Units& units, int32_t curdat, int32_t sdate, FileRef& file, WTHSTA& st,
           HRDAY& w, bool* ended = nullptr);

// The station values of a weather file's station line (the file's first
// data line) into st and w; heights and CO2 of 0 or below take their
// defaults.  False when the line does not convert.
bool stationValues(const std::string& line, WTHSTA& st, HRDAY& w);

// The CO2 concentration (vpm) that the station line of a daily weather file
// gives a run, read on file `unit`, which is closed again; empty when the
// file cannot be opened or its station line not read.
std::optional<float> weatherFileCO2(fortio::Units& units, int unit, const FileRef& file);

// The full name of a file in a directory: the directory text up to its
// first blank followed by the name, or the name alone when the directory
// text is blank.
std::string fullFileName(std::string_view dir, std::string_view name);

// Chooses the environment modification entry in effect on curdat (the last
// one dated on or before it) and rebuilds the factor table and the switch.
// Before the first entry's date the table and switch keep their values.
void ENVSEL(int32_t curdat, const std::vector<MiEnvironment>& entries, ENVFAC& env);

// The factor pair of variable `variable` (1-8) for a code and a value:
// "A" add, "S" subtract, "M" multiply, "R" replace; anything else, or a value
// that changes nothing, gives (0, 1).
void MODFAC(float value, char code, int32_t variable, WMFactors& table);

// Applies the factor table to the day's weather.  A changed day length
// moves sunrise, sunset and the declination with it.  Values out of range
// afterwards are a keyed error naming the weather file and line.
void WTHMOD(const WMFactors& table, float lat, float& dec, HRDAY& w, std::string_view file,
            int32_t line);

// The solar declination (degrees) that gives a day length at a latitude.
float DAYDEC(float dayl, float lat);

}  // namespace simframe
