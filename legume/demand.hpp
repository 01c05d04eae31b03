// Maintenance respiration and the day's demand for carbohydrate and
// nitrogen.
#pragma once

#include "legume/plstate.hpp"
#include "simframe/modelinput/runstate.hpp"

namespace legume {

// Maintenance respiration of the day (MAINR, RESPMT, RESPPT) from the hourly
// canopy temperatures, the plant mass that respires and GPHOT.
void MRESP(PLSTAT& p);

// The day's carbohydrate and nitrogen demand of seeds, shells and new
// vegetative growth, the partitioning and specific leaf area of new growth,
// and the oil and carbohydrate fractions of the day's seed growth.
void DEMAND(const simframe::SimState& s, PLSTAT& p, float& SDOILF, float& SDCARF);

// The day's relative rate of nitrogen mobilisation.
float mobilisationRate(const simframe::RUNDAT& r, const PLSTAT& p);

// Composition and cost of the day's seed growth at the day's mean air
// temperature: oil and carbohydrate fractions, CSEED0, CSEED and NCSD.
void SDCOMP(float TMEAN, PLSTAT& p, float& SDOILF, float& SDCARF);

}  // namespace legume
