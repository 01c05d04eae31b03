#include "cereal/processes.hpp"

namespace cereal {

void COLDHD(fortio::Units&, State&) {}
void MZGROW(State&) {}
void WBGROW(State&) {}
void SGGROW(State&) {}
void MLGROW(State&) {}
void CROOTS(State&) {}
void COUTDY(fortio::Units&, State&) {}
void PHSACC(State&) {}
void CSEASN(fortio::Units&, State&) {}

}  // namespace cereal
