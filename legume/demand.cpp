#include "legume/demand.hpp"

namespace legume {

// Not written yet: these routines change nothing, so the plant neither
// respires nor asks for carbohydrate or nitrogen.
void MRESP(PLSTAT& /*p*/) {}
void DEMAND(const simframe::SimState& /*s*/, PLSTAT& /*p*/, float& /*SDOILF*/, float& /*SDCARF*/) {}

}  // namespace legume
