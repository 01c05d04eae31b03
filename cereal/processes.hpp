// The crop processes, outputs and balances that the cereal run control
// calls each day and at each season's end.
//
// The routines declared here are not simulated yet: each does nothing, so
// a crop develops without growing (and wheat and barley, never
// vernalised, stay in stage 1), and a run writes the water balance and the
// files of the framework only.  A fallow season needs none of them beyond
// its soil processes.
#pragma once

#include "cereal/state.hpp"
#include "fortio/units.hpp"

namespace cereal {

// The cold hardening, vernalisation and winter kill of wheat and barley.
void COLDHD(fortio::Units& units, State& st);
// Growth of the day: maize, wheat and barley, sorghum, pearl millet.
void MZGROW(State& st);
void WBGROW(State& st);
void SGGROW(State& st);
void MLGROW(State& st);
// Root growth of the day from the day's dry matter to roots.
void CROOTS(State& st);
// The daily output files.
void COUTDY(fortio::Units& units, State& st);
// Weather and stress sums by development phase.
void PHSACC(State& st);
// The season-end outputs: the comparison with the observed data, the
// stress table, the yield line and the summary record.
void CSEASN(fortio::Units& units, State& st);

}  // namespace cereal
