// The daily growth of sorghum: assimilation, leaf area on the potential
// curve of the main culm and its tillers, tillering from the radiation
// received per degree-day, partitioning by stage, the panicle fed from
// stem and leaf when the day's assimilate falls short, its grain nitrogen,
// and leaf senescence with a floor that rises by stage.
#pragma once

#include <array>

#include "cereal/state.hpp"

namespace cereal {

// Temperature factor of assimilation of the warm-season cereals (sorghum,
// millet) at the day's weighted temperature T = 0.25 TMIN + 0.75 TMAX:
// rising from `base` to 1 at 20 C, 1 up to 40 C, falling by a tenth per
// degree above; never below 0.
float warmAssimilationFactor(float T, float base);

// Leaf expansion temperature factor of the day (0 to 1) of sorghum and
// millet: 1 on a day between 14 and 32 C, 0 when TMAX is below the
// species' BASE, else the share of the eight three-hour periods that
// expand leaves fully, with a ramp from 8 to 14 C and from 32 to 42 C.
float expansionTemperatureFactor(float TMIN, float TMAX, float BASE,
                                 const std::array<float, 8>& TFRAC);

// The critical and minimum nitrogen concentrations, the nitrogen index and
// the day's nitrogen stress factors of sorghum.
void SGNSTR(CerealState& c);

// Sorghum growth of the day, in stages 1 to 5, after the phenology: SGNSTR
// first and the nitrogen uptake last, both only with nitrogen simulated.
// The daily loop calls it only with plants (it divides by PLTPOP).
void SGGROW(State& st);

}  // namespace cereal
