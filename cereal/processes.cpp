#include "cereal/processes.hpp"

namespace cereal {

void COLDHD(fortio::Units&, State&) {}
void WBGROW(State&) {}
void SGGROW(State&) {}
void MLGROW(State&) {}

}  // namespace cereal
