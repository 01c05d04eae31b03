// The steps the crop models' run controls share: the command line, the
// field's place on the first day, the restore of the carried state in run
// modes F and Q, and the closing of the season files at the end of a run.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "fortio/units.hpp"
#include "simframe/modelinput/runstate.hpp"

namespace simframe {

// A model's command line: model input file, mode, run mode, run number.
struct Args {
    std::string fileName;  // first 12 characters of argument 1
    char mode = 'I';       // I, X or R; anything else counts as I
    char runMode = 'I';    // one of "IANQGSF"; anything else counts as I
    int32_t runNo = 1;     // 0, blank or not a number: 1
};
Args parseArgs(const std::vector<std::string>& argv);

// Receives the name of each routine a step calls, before the call (the run
// control's trace and guard).
using StepCall = std::function<void(std::string_view)>;

// The first simulated day: a field longitude, latitude or elevation that
// rounds to 0 (to two decimals) takes the weather station's.
void takeStationPlace(SimState& s);

// In run modes F and Q, a season that finds the carried state TMP.DAT
// starts from it: the initial conditions become "S", RDTMP restores the
// state and the last simulated date, the run starts the day after it,
// YRSHFT moves the event dates to the season's year and the run number
// goes up by one.  Without TMP.DAT the initial conditions are "M".  Other
// run modes leave everything as it is.
void restoreCarriedState(fortio::Units& units, SimState& s, const StepCall& call = {});

// The end of a run: the operations and summary files (and the unit beside
// them) are closed when the summary switch is "Y" or "A"; with "N" they
// are closed and deleted, but only by run 1 of a sequence, so that a later
// run never removes what the earlier runs appended.
void closeSeasonFiles(fortio::Units& units, const SimState& s);

}  // namespace simframe
