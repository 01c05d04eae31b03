// The crop processes, outputs and balances that the cereal run control
// calls each day and at each season's end.
//
// The routines declared here are not simulated yet: each does nothing, so
// a crop other than maize develops without growing (and wheat and barley,
// never vernalised, stay in stage 1).  A fallow season needs none of them.
#pragma once

#include "cereal/state.hpp"
#include "fortio/units.hpp"

namespace cereal {

// The cold hardening, vernalisation and winter kill of wheat and barley.
void COLDHD(fortio::Units& units, State& st);
// Growth of the day: wheat and barley, sorghum, pearl millet.
void WBGROW(State& st);
void SGGROW(State& st);
void MLGROW(State& st);

}  // namespace cereal
