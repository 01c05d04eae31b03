#include "cereal/processes.hpp"

namespace cereal {

void COLDHD(fortio::Units&, State&) {}
void WBGROW(State&) {}
void CSEASN(fortio::Units&, State&) {}

}  // namespace cereal
