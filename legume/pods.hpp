// Reproductive growth by daily cohorts of flowers and pods, and pod
// detachment.
#pragma once

#include "legume/plstate.hpp"
#include "simframe/modelinput/runstate.hpp"

namespace legume {

// Flowers, new pods, seed set, seed and shell growth of the day; returns the
// cost per g of today's seed growth and its oil and carbohydrate fractions.
// A season that would need more pod cohorts than the store holds stops the
// run.
void PODCOH(char WATER, const simframe::SimState& s, PLSTAT& p, float& CSDDAY, float& SDOILF,
            float& SDCARF);

// What SDCADJ decides about today's seed growth.
struct SeedGrowth {
    float NF = 0;  // N fraction of today's seed growth
    float FS = 1;  // share of the seed demand that the supply pays (0-1)
};

// Composition, N fraction and cost of today's seed growth, given the
// carbohydrate CR for reproductive growth, the seed demand SD and the N
// available NAVL.  Adjusts SDOILF and SDCARF, sets CSDDAY and updates the
// smoothed carbohydrate ratio p.RSSMTH.
SeedGrowth SDCADJ(float CR, float SD, float NAVL, PLSTAT& p, float& CSDDAY, float& SDOILF,
                  float& SDCARF);

// Old pods that detach today, booked as seed and shell mass removed.
void PODDRP(const simframe::RUNDAT& r, PLSTAT& p);

// Takes the carbohydrate drawn today from the shell reserves (CMSHEL) off
// the pod cohorts' shells, in proportion to their mass, so that the cohorts
// keep adding up to the plant's shell mass.
void takeShellReserve(PLSTAT& p);

}  // namespace legume
