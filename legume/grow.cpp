#include "legume/grow.hpp"

namespace legume {

// Not written yet: these routines change nothing, so the plant state stays as
// it started at emergence.
void GROW(fortio::Units& /*units*/, simframe::SimState& /*s*/, LegumeState& /*p*/) {}
void FRZDAM(fortio::Units& /*units*/, simframe::SimState& /*s*/, PLSTAT& /*p*/) {}

}  // namespace legume
