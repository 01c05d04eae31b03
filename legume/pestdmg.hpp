// Pest damage: the day's pest levels from the observations, the damage rates
// they give, and the damage to pods and seeds, leaves and stems, and roots.
#pragma once

#include <cstdint>

#include "legume/plstate.hpp"
#include "simframe/runstate.hpp"

namespace legume {

// Today's level of each observed pest column, stepped along the straight
// lines between observation days (called every day from planting on).
void PSTLVL(int32_t DAP, PESTOB& obs);

// The day's damage rates of every pest from its level and couplings.
void PSTRAT(const PESTOB& obs, const PLSTAT& p, PESTDM& d);

// Seeds, seed mass, shells and shell mass removed from the pod cohorts.
void PODDMG(const simframe::RUNDAT& r, PLSTAT& p, PESTDM& d);

// Leaf, stem and main-stem node damage, given the day's net leaf and stem
// gains.
void VEGDMG(float netLeaf, float netStem, PLSTAT& p, PESTDM& d);

// Root damage, layer by layer.
void RTDMG(simframe::SimState& s, const PLSTAT& p, PESTDM& d);

}  // namespace legume
