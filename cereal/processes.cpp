#include "cereal/processes.hpp"

namespace cereal {

void MZGROW(State&) {}
void WBGROW(State&) {}
void SGGROW(State&) {}
void MLGROW(State&) {}
void CROOTS(State&) {}
void CSNDAY(fortio::Units&, State&) {}
void CNBAL(fortio::Units&, State&, NbalCall) {}
void COUTDY(fortio::Units&, State&) {}
void PHSACC(State&) {}
void CSEASN(fortio::Units&, State&) {}
simframe::SeasonResidue seasonResidue(const State&) {
    return {};
}

}  // namespace cereal
