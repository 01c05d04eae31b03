#include "legume/pods.hpp"

namespace legume {

// Not written yet: these routines change nothing, so the plant sets no pods
// or seeds.
void PODCOH(char /*WATER*/, const simframe::SimState& /*s*/, PLSTAT& /*p*/, float& /*CSDDAY*/,
            float& /*SDOILF*/, float& /*SDCARF*/) {}
void PODDRP(const simframe::RUNDAT& /*r*/, PLSTAT& /*p*/) {}

}  // namespace legume
