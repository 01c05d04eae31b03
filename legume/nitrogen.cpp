#include "legume/nitrogen.hpp"

namespace legume {

// Not written yet: these routines change nothing, so the plant gets no
// nitrogen from the soil, its organs or its nodules.
void NUPTAK(simframe::SimState& /*s*/, PLSTAT& /*p*/) {}
void NMOBIL(PLSTAT& /*p*/) {}
void NFIX(const simframe::SimState& /*s*/, PLSTAT& /*p*/, float /*FIXCH*/, float /*E*/) {}

}  // namespace legume
