// Writing the model input file from the experiment state.
#pragma once

#include "input/expstate.hpp"
#include "simframe/modelinput/modelinput.hpp"

namespace input {

// The records of the model input file for the state.  The output name is
// the experiment code when output files are named after the experiment
// (FNAME "Y"), otherwise "OVERVIEW", the name the readers take as the fixed
// output file names.
simframe::ModelInput modelInputRecords(const ExpState& s);

// Writes the model input file FILEIO anew.  The file is written under a
// temporary name and renamed when complete, so a failed run never leaves a
// partial file for a model to read.  Failures are keyed errors IPTLN3.
void IPTLN3(const ExpState& s);

}  // namespace input
