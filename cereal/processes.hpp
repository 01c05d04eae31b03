// The crop processes, outputs and balances that the cereal run control
// calls each day and at each season's end.
//
// The routines declared here are not simulated yet: each does nothing, so
// wheat and barley develop without growing (and, never vernalised,
// stay in stage 1), and a season ends without its
// season-end outputs.  A fallow season needs none of them.
#pragma once

#include "cereal/state.hpp"
#include "fortio/units.hpp"

namespace cereal {

// The cold hardening, vernalisation and winter kill of wheat and barley.
void COLDHD(fortio::Units& units, State& st);
// Growth of the day: wheat and barley.
void WBGROW(State& st);
// The season-end outputs: the comparison with the observed data, the
// stress table, the yield line and the summary record.
void CSEASN(fortio::Units& units, State& st);

}  // namespace cereal
