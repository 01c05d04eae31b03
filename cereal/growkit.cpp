/*
 * Growth formulas and state updates for the cereal crops. The first group computes factors and
 * potentials from its arguments alone; takeNitrogenStress, potentialGrowth, plantWeights and
 * moveGrainNitrogen write into the crop state. They share the plant weights: plantWeights sets
 * VEGWT and ROOTWT, by which moveGrainNitrogen divides to get concentrations.
 */
#include "cereal/growkit.hpp"

#include <algorithm>
#include <cmath>
#include <span>

#include "simframe/core/small.hpp"

namespace cereal {

float extinctionCoefficient(float PLTPOP, float ROWSPC) {
    // Row spacing goes from cm to m: 75 cm and 7 plants/m2 give a coefficient of about 0.62.
    const float row = ROWSPC * 0.01f;
    return 1.5f - 0.768f * std::pow(PLTPOP * row * row, 0.1f);
}

float radiationUse(std::string_view crop) {
    if (crop == "MZ") return 2.1f;
    if (crop == "ML") return 2.0f;
    if (crop == "SG") return 1.6f;
    if (crop == "WH" || crop == "BA") return 1.48f;
    return 0.0f;
}

float panicleGrain(std::string_view crop, const CRPGRO& g) {
    if (crop == "SG") return 0.8f * g.PANMAS;
    if (crop == "ML") return std::max(g.PANMAS - 1.1f * g.PANMS0, 0.0f);
    return 0.0f;
}

float co2Factor(const CRPSPE& spe, float CO2) {
    return simframe::TABINT(std::span<const float>(spe.CO2Y), std::span<const float>(spe.CO2X),
                            CO2, 10);
}

float potentialAssimilate(std::string_view crop, float SRAD, float PLTPOP, float EXTCOF, float LAI,
                          float co2) {
    return radiationUse(crop) * SRAD / PLTPOP * (1.0f - std::exp(-EXTCOF * LAI)) * co2;
}

std::array<float, 8> threeHourTemperatures(float TMIN, float TMAX,
                                           const std::array<float, 8>& TFRAC) {
    std::array<float, 8> t{};
    for (size_t k = 0; k < t.size(); ++k) t[k] = TMIN + (TMAX - TMIN) * TFRAC[k];
    return t;
}

float nitrogenIndex(float TOPNCR, float TOPNC, float TOPNMN) {
    // The index is 1 at TOPNCR and 0 at TOPNMN: for limits 0.03 and 0.01, a content of 0.02 gives
    // 0.5. It is not clamped, and the two limits must differ.
    return 1.0f - (TOPNCR - TOPNC) / (TOPNCR - TOPNMN);
}

float grainSetIndex(float index, float scale) {
    return 1.0f - scale * std::exp(-3.5f * index);
}

void takeNitrogenStress(CRPNIT& n, float NSTRS1, float NSTRS2, float NSTRS3) {
    n.NSTRS1 = NSTRS1;
    n.NSTRS2 = NSTRS2;
    n.NSTRS3 = NSTRS3;
    n.SUMNS1 += 1.0f - NSTRS1;
    n.SUMNS2 += 1.0f - NSTRS2;
}

Senescence senescence(float WSTRS1, float LAI, float TAVG, float TMIN) {
    Senescence f;
    f.SENW = 0.95f + 0.05f * WSTRS1;
    if (LAI > 4.0f) f.SENL = 1.0f - 0.008f * (LAI - 4.0f);
    if (TAVG <= 6.0f) f.SENT = 1.0f - (6.0f - TAVG) / 6.0f;
    // Frost overrides the cool-day slope above, which gives 0.5 at a TAVG of 3.
    if (TMIN <= 0.0f) {
        f.SENT = 0.0f;
        f.frost = true;
    }
    f.SENT = std::max(f.SENT, 0.0f);
    return f;
}

float senescedArea(float SENAR, float LFAREA, float SENNRM, float factor) {
    // The remaining green area loses the share 1 - factor: 100 of 500 senesced at 0.95 becomes
    // 120. The outer min makes LFAREA win over SENNRM.
    return std::min(std::max(SENAR + (LFAREA - SENAR) * (1.0f - factor), SENNRM), LFAREA);
}

void potentialGrowth(GRODAY& d, float RTGROW) {
    // Keeps the divisions below defined; the replaced value stays in the day's state.
    if (d.ASSIM == 0.0f) d.ASSIM = 0.001f;
    d.PTGROW = (1.0f - RTGROW / d.ASSIM) * d.POTASM;
    // PTGROW and PRGROW split POTASM in the proportion of actual growth, so together they give
    // POTASM.
    d.PRGROW = RTGROW * d.POTASM / d.ASSIM;
}

void plantWeights(CerealState& c, float RTGROW, float reproductive) {
    CRPGRO& g = c.gro;
    g.GRORT = RTGROW;
    // Half of the root growth becomes root weight, less 0.5 % of the old weight.
    g.ROOTWT = g.ROOTWT + 0.5f * RTGROW - 0.005f * g.ROOTWT;
    const float tops = g.LEAFWT + g.STEMWT + reproductive;
    g.ABVWT = tops * c.set.PLTPOP;
    c.day.BIOMAS = 10.0f * g.ABVWT;
    g.VEGWT = g.LEAFWT + g.STEMWT;
    g.TOPFR = tops / (g.ROOTWT + tops);
}

float moveGrainNitrogen(CerealState& c, float demand, float fromTops, float fromRoots) {
    CRPGRO& g = c.gro;
    CRPNIT& n = c.nit;
    // With demand 5, 3 available in the tops and 1 in the roots, 4 is moved and returned: 3 from
    // VEGN, 1 from ROOTN.
    demand = std::min(demand, fromTops + fromRoots);
    if (demand > fromTops) {
        n.VEGN -= fromTops;
        n.ROOTN -= demand - fromTops;
        n.ROOTNC = n.ROOTN / g.ROOTWT;
    } else {
        n.VEGN -= demand;
        n.VEGNC = n.VEGN / g.VEGWT;
    }
    n.GRAINN += demand;
    return demand;
}

}  // namespace cereal
