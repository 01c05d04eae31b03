// The cereal model's soil nitrogen of the day, on the framework's soil
// nitrogen step.
#pragma once

#include "cereal/state.hpp"
#include "fortio/units.hpp"

namespace cereal {

// The soil nitrogen of the day, run after the water balance and the root
// growth when NITRO is "Y": the day's fertilizer (CFERT: the framework's
// FERAPL, automatic applications answering the plant's assimilation
// nitrogen stress NSTRS1), the day's residue (CRESID: RESAPL, a residue
// given in days after planting entering with its incorporated share, as
// one given by date), then the day's transformations (NTRANS) with the
// pool rates in force at the start of the day.  The first-day pools come
// from SNINIT with a humus C:N of 10 in every layer (the run control's
// soil start); nitrate and urea move with the water inside CWBAL.
void CSNDAY(fortio::Units& units, State& st);

}  // namespace cereal
