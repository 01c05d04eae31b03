// The crop processes, outputs and balances that the cereal run control
// calls each day and at each season's end.
//
// The routines declared here are not simulated yet: each does nothing, so
// sorghum and millet develop without growing.
#pragma once

#include "cereal/state.hpp"
#include "fortio/units.hpp"

namespace cereal {

// Growth of the day: sorghum, pearl millet.
void SGGROW(State& st);
void MLGROW(State& st);

}  // namespace cereal
