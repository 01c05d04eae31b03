// Pest coefficient file and observed pest levels, shared by both crop models.
#pragma once

#include "fortio/units.hpp"
#include "simframe/runstate.hpp"

namespace simframe {

void IPPARM(fortio::Units& units, SimState& s);
void IPPROG(fortio::Units& units, SimState& s);

}  // namespace simframe
