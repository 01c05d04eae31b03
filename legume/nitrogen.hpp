// The plant's nitrogen supply: uptake from the soil, mobilisation from the
// organs and fixation by the nodules.
#pragma once

#include "legume/plstate.hpp"
#include "simframe/modelinput/runstate.hpp"

namespace legume {

// Nitrate and ammonium taken up today from the rooted layers.
void NUPTAK(simframe::SimState& s, PLSTAT& p);

// Nitrogen mobilised today from leaves, stems, roots and shells.
void NMOBIL(const simframe::RUNDAT& r, PLSTAT& p);

// Nodule growth and nitrogen fixed today with the carbohydrate FIXCH set
// aside for the nodules, of which E is the allowance before the first peg.
void NFIX(const simframe::SimState& s, PLSTAT& p, float FIXCH, float E);

}  // namespace legume
