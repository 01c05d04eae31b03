// The legume plant's values as the overview and the summary take them: the
// framework's season outputs know no legume state, so the run control hands
// them this copy.
#pragma once

#include "legume/plstate.hpp"
#include "simframe/output/balances.hpp"
#include "simframe/output/seasum.hpp"

namespace grelmod {

simframe::PlantSeason plantSeason(const legume::LegumeState& plant);

// The plant's side of the season's nitrogen balance (NBAL.OUT).
simframe::PlantNBalance plantNBalance(const legume::LegumeState& plant);

}  // namespace grelmod
