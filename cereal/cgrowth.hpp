// Growth routines that the five cereals share: the plant's nitrogen
// uptake of the day and the weather and stress sums by development phase.
// (The crop transpiration ratio is the framework's TRANRT, with the
// cereal's list of tall C4 crops, kCerealTallC4.)
#pragma once

#include "cereal/state.hpp"

namespace cereal {

// The plant's nitrogen uptake of the day, after the crop's growth: the
// demand of tops and roots, each rooted layer's capacity for nitrate and
// ammonium, the uptake taken from the soil down to a residual of 0.25
// (nitrate) and 0.5 (ammonium) mg/kg, the roots' nitrogen lost to the
// soil's fresh organic matter while the tops hold more than the critical
// concentration, and the plant's new concentrations.
void NUPDAY(simframe::SimState& s, CerealState& c);

// The day's weather and stresses added to the season (from the day after
// the start) and to the current stage; on the season's last day the sums
// become means (temperatures, day length, radiation), totals (rain,
// evapotranspiration) and average stresses (0 none, 1 full).
struct PhaseDay {
    int32_t STGNUM = 0;
    float TMAX = 0, TMIN = 0, RAIN = 0, DAYL = 0, SRAD = 0;
    float ET = 0;  // soil evaporation plus transpiration, mm
    float WSTRS2 = 1, WSTRS1 = 1;
    int32_t CURDAT = 0, SDATE = 0, ENDDAT = 0;
    float NSTRS1 = 1, NSTRS2 = 1;
};
void PHSACC(PHSSUM& sums, const PhaseDay& day);

// The run state's day for PHSACC.
PhaseDay phaseDay(const State& st);

}  // namespace cereal
