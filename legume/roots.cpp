#include "legume/roots.hpp"

namespace legume {

// Not written yet: this routine changes nothing, so the roots stay as they
// started.
void ROOTGR(simframe::SimState& /*s*/, PLSTAT& /*p*/) {}

}  // namespace legume
