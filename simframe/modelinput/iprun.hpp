// The grain-legume model's reader of the model input file and the move of a
// run to its season.
#pragma once

#include <cstdint>
#include <string_view>

#include "fortio/units.hpp"
#include "simframe/modelinput/runstate.hpp"

namespace simframe {

// What a model sets of IPRUN: the key of the errors of the model input
// file's records, and the irrigation methods whose settings the
// *IRRIGATION parameter record replaces (its values above 0 take the
// place of the automatic irrigation's efficiency, threshold, management
// depth and amount).  The defaults are the grain-legume model's.
struct IprunOptions {
    std::string_view errorKey = "IPRUN";
    std::string_view reportedSettingsMethods = "AF";
};

// Reads the model input file (open as file 21) from its first record and
// fills the run state for season `season` (1 for the first).  Bad records
// are keyed errors under the options' key; a missing season weather file
// under MRUN.
void IPRUN(fortio::Units& units, std::string_view fileName, int32_t season, SimState& state,
           const IprunOptions& options = {});

// Moves a run read for the first season to season `season` (above 1): the
// run number, the season's weather file and every date of the treatment.
void MRUN(int32_t season, SimState& state);

// The eleven output file names of an OUTPUT name and an experiment file
// name (the fixed names when the output name is "OVERVIEW").
std::array<std::string, kOutputKinds> outputNames(std::string_view output, std::string_view filex);

}  // namespace simframe
