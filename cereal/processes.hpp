// The crop processes, outputs and balances that the cereal run control
// calls each day and at each season's end.
//
// The routines declared here are not simulated yet: each does nothing, so
#pragma once

#include "cereal/state.hpp"
#include "fortio/units.hpp"

namespace cereal {

// The season-end outputs: the comparison with the observed data, the
// stress table, the yield line and the summary record.
void CSEASN(fortio::Units& units, State& st);

}  // namespace cereal
