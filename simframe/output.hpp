// The daily output files.
#pragma once

#include "fortio/units.hpp"
#include "simframe/runstate.hpp"

namespace simframe {

// The daily output records; the closing of the output files at the run's end.
void OPDAY(fortio::Units& units, SimState& s);
void CLSOUT(fortio::Units& units);

}  // namespace simframe
