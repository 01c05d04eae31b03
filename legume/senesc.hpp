// Leaf and stem senescence of the day.
#pragma once

#include "legume/plstate.hpp"
#include "simframe/modelinput/runstate.hpp"

namespace legume {

// Leaf and stem mass that dies today by ageing, nitrogen mobilisation,
// shading and drought, or after physiological maturity.
void SENESC(const simframe::SimState& s, PLSTAT& p);

}  // namespace legume
