// The day's integration of the plant state, and freeze damage.
#pragma once

#include "fortio/units.hpp"
#include "legume/plstate.hpp"
#include "simframe/modelinput/runstate.hpp"

namespace legume {

// Turns the day's rates into tomorrow's plant state; ends the plant when no
// tissue is left.
void GROW(fortio::Units& units, simframe::SimState& s, LegumeState& p);

// A frost day: the leaves not yet mobilised or senescent die, and below the
// plant's freezing point the crop reaches harvest maturity.
void FRZDAM(fortio::Units& units, simframe::SimState& s, PLSTAT& p);

}  // namespace legume
