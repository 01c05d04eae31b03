// The legume plant's values of the day as the daily output records take
// them: the framework's output routines know no legume state, so the run
// control hands them this copy.
#pragma once

#include "legume/plstate.hpp"
#include "simframe/output/output.hpp"
#include "simframe/modelinput/runstate.hpp"

namespace grelmod {

// The day's plant values of the growth, carbon, pest and nitrogen records;
// those of a plant that is not there on a fallow field.
simframe::PlantDay plantDay(const legume::LegumeState& plant, const simframe::SimState& s);

}  // namespace grelmod
