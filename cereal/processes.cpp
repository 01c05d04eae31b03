#include "cereal/processes.hpp"

namespace cereal {

void SGGROW(State&) {}
void MLGROW(State&) {}

}  // namespace cereal
