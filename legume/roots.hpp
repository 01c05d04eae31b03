// Root growth of the day.
#pragma once

#include "legume/plstate.hpp"
#include "simframe/modelinput/runstate.hpp"

namespace legume {

// Deepens the root front, spreads the day's new root length over the rooted
// layers, lets roots die from stress and age.
void ROOTGR(simframe::SimState& s, PLSTAT& p);

}  // namespace legume
