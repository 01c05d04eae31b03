// Vegetative growth of the day and the canopy's height and width.
#pragma once

#include "legume/plstate.hpp"
#include "simframe/modelinput/runstate.hpp"

namespace legume {

// New leaf, stem and root growth from what is left of the day's
// carbohydrate and nitrogen, reserve refill and use, nitrogen refill, the
// nitrogen factor and the sink feedback on photosynthesis; then the canopy.
void VEGDAY(const simframe::SimState& s, PLSTAT& p);

}  // namespace legume
