// The daily growth of maize: assimilation, leaf appearance and expansion,
// partitioning by stage, kernel filling with its grain nitrogen, leaf
// senescence and the frost failure of the crop.
#pragma once

#include <iostream>

#include "cereal/state.hpp"
#include "fortio/units.hpp"

namespace cereal {

// The plant's nitrogen concentrations (critical, minimum, critical root),
// the nitrogen index and the day's nitrogen stress factors of maize.
void MZNSTR(CerealState& c);

// Maize growth of the day, in stages 1 to 5, after the phenology.  Starts
// with MZNSTR and ends with the nitrogen uptake (both only with nitrogen
// simulated).  Grain filling ended early and a failed crop are reported on
// `screen` and, with OVVEW "Y", in the overview file.
void MZGROW(fortio::Units& units, State& st, std::ostream& screen = std::cout);

}  // namespace cereal
