// The daily growth of wheat and barley: assimilation, leaf appearance and
// expansion, tillering, partitioning by stage, grain filling with its
// grain nitrogen, and leaf senescence.
#pragma once

#include <iostream>

#include "cereal/state.hpp"
#include "fortio/units.hpp"

namespace cereal {

// The plant's nitrogen concentrations (critical of tops and roots,
// minimum of tops) on the secondary stage scale ZSTAGE, the nitrogen
// index and the day's nitrogen stress factors of wheat and barley.
void WBNSTR(CerealState& c);

// Wheat and barley growth of the day, in stages 1 to 5, after the
// phenology.  Starts with WBNSTR and ends with the nitrogen uptake (both
// only with nitrogen simulated).  The day the main stem has its 25th leaf
// is reported once on `screen` and, with OVVEW "Y", in the overview file.
void WBGROW(fortio::Units& units, State& st, std::ostream& screen = std::cout);

}  // namespace cereal
