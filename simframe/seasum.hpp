// The season's overview and summary outputs.
#pragma once

#include "fortio/units.hpp"
#include "simframe/runstate.hpp"

namespace simframe {

void SEASUM(fortio::Units& units, SimState& s);

}  // namespace simframe
