// Reproductive growth by daily cohorts of flowers and pods, and pod
// detachment.
#pragma once

#include "legume/plstate.hpp"
#include "simframe/runstate.hpp"

namespace legume {

// Flowers, new pods, seed set, seed and shell growth of the day; returns the
// cost per g of today's seed growth and its oil and carbohydrate fractions.
void PODCOH(char WATER, const simframe::SimState& s, PLSTAT& p, float& CSDDAY, float& SDOILF,
            float& SDCARF);

// Old pods that detach today, booked as seed and shell mass removed.
void PODDRP(const simframe::RUNDAT& r, PLSTAT& p);

}  // namespace legume
