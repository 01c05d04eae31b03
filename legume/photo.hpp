// Canopy photosynthesis of the day.
#pragma once

#include "fortio/units.hpp"
#include "legume/plstate.hpp"
#include "simframe/runstate.hpp"

namespace legume {

void PGDAY(simframe::SimState& s, LegumeState& p);

}  // namespace legume
