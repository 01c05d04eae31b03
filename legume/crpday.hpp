// The legume crop day: the plant processes of one day in their fixed order,
// with the day's carbohydrate and nitrogen budget.
#pragma once

#include "fortio/units.hpp"
#include "legume/plstate.hpp"
#include "simframe/modelinput/runstate.hpp"

namespace legume {

// One crop day, from the planting day on: phenology every day; from
// emergence on respiration, demand, nitrogen supply, pods, vegetative growth,
// senescence, freeze, roots, pest damage and the integration of the day.
void CRPDAY(fortio::Units& units, simframe::SimState& s, LegumeState& p);

}  // namespace legume
