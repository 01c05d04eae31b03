// The development of the cereal crops: thermal time, photoperiod, the
// stages from sowing to maturity with their dates, the crop failures and
// the season's summary values at maturity; and the start of each new stage.
#pragma once

#include <iostream>

#include "cereal/state.hpp"
#include "fortio/units.hpp"

namespace cereal {

// Thermal time of a day, degree-days.  `snow` is the snow depth (cm) that
// the crown temperatures were worked out for (taken at most 15 cm).
struct ThermalDay {
    float TMAX = 0, TMIN = 0, SRAD = 0;
    float crownMax = 0, crownMin = 0;  // crown temperatures of TMAX and TMIN
    float snow = 0;
};
float thermalTime(const ThermalDay& d, const CRPPHN& p, int32_t LFCNT);

// The crown temperature of an air temperature under `snow` cm of snow.
float crownTemperature(float T, float snow);

// Photoperiod (h) on day of year `doy` for the site's latitude; 0 in the
// polar night.
float photoperiod(int32_t doy, float SINLAT, float COSLAT);

// The phenology of the day, on the sowing day and every later day of the
// crop.  Crop failures are reported on the screen (and, but for too few
// grains, in the overview with OVVEW "Y").
void DEVLOP(fortio::Units& units, State& st, std::ostream& screen = std::cout);

// Ends the stage: the stage advances by one (9 to 1, 6 to 7) and what the
// new stage starts from is set; at emergence the roots and, with
// nitrogen, the plant's nitrogen.
void STGADV(State& st);

}  // namespace cereal
