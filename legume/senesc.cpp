#include "legume/senesc.hpp"

namespace legume {

// Not written yet: this routine changes nothing, so no leaf or stem dies.
void SENESC(const simframe::SimState& /*s*/, PLSTAT& /*p*/) {}

}  // namespace legume
