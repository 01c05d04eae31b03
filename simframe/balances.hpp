// Season balances and the operations file: NBAL.OUT, WBAL.OUT, OPERAT.OUT.
#pragma once

#include "fortio/units.hpp"
#include "simframe/runstate.hpp"

namespace simframe {

enum class NbalMode { Start, End };
void WRNBAL(fortio::Units& units, SimState& s, NbalMode mode);
void WRWBAL(fortio::Units& units, SimState& s);
void WROPS(fortio::Units& units, SimState& s);

}  // namespace simframe
