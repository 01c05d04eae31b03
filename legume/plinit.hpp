// Initialisation of the growth stages, the plant and its tissue composition
// before each season, and the start-ups of the planting and emergence days.
#pragma once

#include "legume/plstate.hpp"
#include "simframe/modelinput/runstate.hpp"

namespace legume {

// Before the season: stage names, stage dates and day numbers, and the
// durations derived from the phase data.
void STGINI(simframe::SimState& s, LegumeState& p);
// Before the season: the planting values, the cultivar-scaled leaf values
// and the first partitioning of vegetative growth.
void PLTINI(simframe::SimState& s, LegumeState& p);
// Before the season: the costs of the tissues from their composition.
void TISCMP(simframe::SimState& s, LegumeState& p);

// Planting day: every pest damage value of the season to zero.
void PESTIN(PESTDM& d);
// Emergence day: the seedling's organs, reserves, leaf area, canopy and
// nitrogen.
void EMERGE(const simframe::SimState& s, PLSTAT& p);
// Emergence day, with the water balance: the seedling's roots spread evenly
// over the initial rooting depth.
void ROOTIN(simframe::SimState& s, const PLSTAT& p);

}  // namespace legume
