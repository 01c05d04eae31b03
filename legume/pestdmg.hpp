// Pest damage: the day's pest levels from the observations, the damage rates
// they give, and the damage to pods and seeds, leaves and stems, and roots.
//
// A pest's coupling joins it to a plant quantity: rate = coefficient x the
// pest's level today.  The pest's damage type says what the rate means:
// 1 an amount removed today, 2 the percentage of the season's production
// destroyed by today, 3 a percentage of the present amount removed today,
// 4 a demand met from the present amount with a saturating law, the unmet
// part passing on to the pest's next coupling.
#pragma once

#include <cstdint>

#include "legume/plstate.hpp"
#include "simframe/modelinput/runstate.hpp"

namespace legume {

// Today's level of each observed pest column, stepped along the straight
// lines between observation days.  Called every day from planting on, in
// order: the levels and the pointers carry over from day to day and are
// reset on the first days after planting (DAP <= 1).
void PSTLVL(int32_t DAP, const simframe::PESTPR& obs, PESTOB& lv);

// The day's damage rates of every pest from its level and couplings.  The
// plants killed today (PLKLP) are counted once into the season sum PLKSUM.
void PSTRAT(const simframe::PESTTB& table, const simframe::PESTPR& obs, const PESTOB& lv,
            const PLSTAT& p, PESTDM& d);

// Seeds, seed mass, shells and shell mass removed from the pod cohorts by
// pod class, and the class amounts that tomorrow's consumption couplings
// draw on.
void PODDMG(const simframe::RUNDAT& r, PLSTAT& p, PESTDM& d);

// Leaf, stem and main-stem node damage, given the day's net leaf and stem
// gains.
void VEGDMG(float netLeaf, float netStem, PLSTAT& p, PESTDM& d);

// Root damage, layer by layer: lowers the root length density of the
// layers and sets the root mass removed today (GROW takes it off).
void RTDMG(simframe::SimState& s, const PLSTAT& p, PESTDM& d);

}  // namespace legume
