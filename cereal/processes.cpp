#include "cereal/processes.hpp"

namespace cereal {

void COLDHD(fortio::Units&, State&) {}
void WBGROW(State&) {}
void SGGROW(State&) {}
void MLGROW(State&) {}
void CSNDAY(fortio::Units&, State&) {}
void CNBAL(fortio::Units&, State&, NbalCall) {}
void CSEASN(fortio::Units&, State&) {}
simframe::SeasonResidue seasonResidue(const State&) {
    return {};
}

}  // namespace cereal
