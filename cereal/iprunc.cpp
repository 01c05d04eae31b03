#include "cereal/iprunc.hpp"

#include <vector>

#include "simframe/modelinput/iprun.hpp"

namespace cereal {

void cultivarCoefficients(std::string_view crop, const std::vector<float>& coef, CRPCOF& cof,
                          float& PHINT) {
    cof = {};
    PHINT = 0;
    // The order of each crop's cultivar record; the last one is PHINT.
    std::vector<float*> order;
    if (crop == "MZ") {
        order = {&cof.P1, &cof.P2, &cof.P5, &cof.G2, &cof.G3, &PHINT};
    } else if (crop == "WH" || crop == "BA") {
        order = {&cof.P1V, &cof.P1D, &cof.P5, &cof.G1, &cof.G2, &cof.G3, &PHINT};
    } else if (crop == "SG") {
        order = {&cof.P1, &cof.P2O, &cof.P2R, &cof.P5, &cof.G1, &cof.G2, &PHINT};
    } else if (crop == "ML") {
        order = {&cof.P1, &cof.P2O, &cof.P2R, &cof.P5, &cof.G1, &cof.G4, &PHINT};
    }
    for (size_t i = 0; i < order.size() && i < coef.size(); ++i) *order[i] = coef[i];
}

void IPRUNC(fortio::Units& units, std::string_view fileName, int32_t season, State& st) {
    simframe::SimState& s = st.sim;
    simframe::IPRUN(units, fileName, season, s, simframe::IprunOptions{"IPRUNC", "RD"});
    CRPSET& set = st.crop.set;
    set.CROP = s.ids.CROP;
    set.PLTPOP = s.planting.PPOE;
    set.SOWDEP = s.planting.PLDP;
    // The row spacing stays in cm, as the growth routines use it.
    set.ROWSPC = s.planting.PLRS;
    cultivarCoefficients(set.CROP, s.cultivar.coef, st.crop.cof, set.PHINT);
}

}  // namespace cereal
