// The steps the crop models' run controls share: the command line, the
// day's date, the field's place on the first day, the restore of the carried state in run
// modes F and Q, and the closing of the season files at the end of a run.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "fortio/units.hpp"
#include "simframe/modelinput/runstate.hpp"
#include "simframe/soil/soiln.hpp"

namespace simframe {

// A model's command line: model input file, mode, run mode, run number.
struct Args {
    std::string fileName;  // first 12 characters of argument 1
    char mode = 'I';       // I, X or R; anything else counts as I
    char runMode = 'I';    // one of "IANQGSF"; anything else counts as I
    int32_t runNo = 1;     // 0, blank or not a number: 1
};
Args parseArgs(const std::vector<std::string>& argv);

// A model started without its model input file: the arguments it
// expects, for the screen.
std::string usageText(std::string_view program);

// Receives the name of each routine a step calls, before the call (the run
// control's trace and guard).
using StepCall = std::function<void(std::string_view)>;

// The files a season reads after the crop's own: for a crop with the pest
// switch "Y" the pest coefficients and the observed pest levels, then the
// soil organic matter parameters (residue type RE001), then the carried
// state of run modes F and Q (restoreCarriedState).
void readSeasonFiles(fortio::Units& units, SimState& s, bool fallow, const StepCall& call = {});

// Before the season's first day: the date is the day before the start;
// unless the planting date of a crop lies before the start (false: the
// model reports it), the screen is cleared for an interactive run of one
// season and a fallow field counts as planted on the start date.
bool startSeasonDays(SimState& s, bool fallow);

// The next day of the season: the date a day on, its year and day of
// year, and the days after the start and after planting (0 before them).
void nextDay(SimState& s);

// The first simulated day: a field longitude, latitude or elevation that
// rounds to 0 (to two decimals) takes the weather station's.
void takeStationPlace(SimState& s);

// The soil of the season's first day: the water balance's start, with
// WATER "Y" the soil temperature's, and with NITRO "Y" and measured initial
// conditions (INCON "M") the soil nitrogen and organic matter and the
// previous crop's residue (the initial humus C:N ratio by `ratio`).
void startSoil(fortio::Units& units, SimState& s, HumusRatio ratio, const StepCall& call = {});

// In run modes F and Q, a season that finds the carried state TMP.DAT
// starts from it: the initial conditions become "S", RDTMP restores the
// state and the last simulated date, the run starts the day after it,
// YRSHFT moves the event dates to the season's year and the run number
// goes up by one.  Without TMP.DAT the initial conditions are "M".  Other
// run modes leave everything as it is.
void restoreCarriedState(fortio::Units& units, SimState& s, const StepCall& call = {});

// The non-finite guard of a run control: true when the values of the
// framework's state that the outputs take are all finite (the day's
// weather, the soil water and mineral nitrogen, the water balance terms
// and the roots' length density).  The models add their plant's values.
bool finiteSoilAndWeather(const SimState& s);

// The guard's stop: names the routine that left a value that is not
// finite and the day, then the keyed error under the model's key.
[[noreturn]] void stopNonFinite(std::string_view key, std::string_view routine, int32_t day);

// For the message of a season cut short: the stage of the latest date the
// season reached ("Start Sim", slot 14 of both models, before any other)
// and that date; the end of the simulation and the harvest do not count.
std::pair<std::string, int32_t> lastStageReached(const RUNDAT& r);

// The end of a run: the operations and summary files (and the unit beside
// them) are closed when the summary switch is "Y" or "A"; with "N" they
// are closed and deleted, but only by run 1 of a sequence, so that a later
// run never removes what the earlier runs appended.
void closeSeasonFiles(fortio::Units& units, const SimState& s);

}  // namespace simframe
