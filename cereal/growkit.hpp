// What the growth routines of the five cereals share: light interception
// and potential assimilate, the CO2 effect, the day's three-hour
// temperatures, the nitrogen index and the leaf senescence factors.
// Each crop's growth routine combines them by its own rules.
#pragma once

#include <array>
#include <string_view>

#include "cereal/state.hpp"

namespace cereal {

// Light extinction coefficient of a canopy of PLTPOP plants per m2 in rows
// ROWSPC cm apart.
float extinctionCoefficient(float PLTPOP, float ROWSPC);

// The crop's radiation-use constant, g of assimilate per MJ of solar
// radiation (maize 2.1, millet 2.0, sorghum 1.6, wheat and barley 1.48);
// 0 for a code that is not a cereal.
float radiationUse(std::string_view crop);

// Grain weight per plant (g) of a sorghum or pearl millet panicle of the
// growth state: 80 % of the sorghum panicle; the millet panicle above 1.1
// times its weight at the start of grain filling.  Applied each day of
// grain filling, it gives the daily grain weight, and at maturity the
// season's.  0 for the other crops.
float panicleGrain(std::string_view crop, const CRPGRO& g);

// Relative effect of the day's CO2 (ppm) from the species' 10-point table.
float co2Factor(const CRPSPE& spe, float CO2);

// Potential assimilate of the day, g per plant: the crop's radiation use of
// the intercepted share of SRAD (MJ/m2) spread over the plants, times the
// CO2 effect.
float potentialAssimilate(std::string_view crop, float SRAD, float PLTPOP, float EXTCOF, float LAI,
                          float co2);

// The day's eight three-hour temperatures, TMIN + (TMAX - TMIN) x TFRAC(k).
std::array<float, 8> threeHourTemperatures(float TMIN, float TMAX,
                                           const std::array<float, 8>& TFRAC);

// The nitrogen index before each crop's own shaping and limits:
// 1 - (TOPNCR - TOPNC) / (TOPNCR - TOPNMN), 1 at the critical
// concentration, 0 at the minimum.
float nitrogenIndex(float TOPNCR, float TOPNC, float TOPNMN);

// The reshaped index of the kernel-setting stages 3 and 4:
// 1 - `scale` x exp(-3.5 x index).
float grainSetIndex(float index, float scale);

// The day's nitrogen stress factors (1 = none) into the plant's block, with
// the stage sums of 1 - NSTRS1 and 1 - NSTRS2.
void takeNitrogenStress(CRPNIT& n, float NSTRS1, float NSTRS2, float NSTRS3);

// Leaf senescence factors of the day (1 = none): water SENW, leaf area
// SENL (above an index of 4), temperature SENT (cold days, 0 on a frost
// day, when TMIN is at or below 0); `frost` tells a frost day.
struct Senescence {
    float SENW = 1, SENL = 1, SENT = 1;
    bool frost = false;
};
Senescence senescence(float WSTRS1, float LAI, float TAVG, float TMIN);

// The senesced leaf area after the day: the green area lost by the
// strongest of the factors (`factor`, the minimum of the crop's factors),
// at least the normal senescence SENNRM and at most the whole leaf area.
float senescedArea(float SENAR, float LFAREA, float SENNRM, float factor);

// The potential top and root growth of the day that the nitrogen uptake's
// demand takes: POTASM split as the day's root growth RTGROW splits the
// assimilate (an ASSIM of 0 is taken as 0.001 from here on).
void potentialGrowth(GRODAY& d, float RTGROW);

// The plant's weights after the day's growth: the roots gain half of
// RTGROW less 0.5 % of their weight; the tops are leaf, stem and the ear or
// panicle `reproductive` (g per plant), above ground per m2 and in kg/ha.
void plantWeights(CerealState& c, float RTGROW, float reproductive);

// Moves `demand` g of nitrogen per plant to the grain from the tops' pool
// `fromTops` first and the rest from the roots (their concentration
// recomputed; otherwise the vegetative one).  The demand is first cut to
// what the two pools hold; the result is the nitrogen moved.
float moveGrainNitrogen(CerealState& c, float demand, float fromTops, float fromRoots);

}  // namespace cereal
