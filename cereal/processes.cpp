#include "cereal/processes.hpp"

namespace cereal {

void SGGROW(State&) {}
void MLGROW(State&) {}
void CSEASN(fortio::Units&, State&) {}

}  // namespace cereal
