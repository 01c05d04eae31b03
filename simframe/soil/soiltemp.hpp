// Soil temperature by layer.
//
// A five-day memory of estimated soil-surface temperatures, the annual mean
// and amplitude of the air temperature and a damping depth that depends on
// the bulk density and the soil water give each layer's temperature once a
// day.  Both crop models call the same routines; the SimState forms are the
// legume model's entry points.
#pragma once

#include <cstdint>

#include "simframe/modelinput/runstate.hpp"

namespace simframe {

// The day's weather and water as the soil temperature uses them.
struct SoilTempDay {
    int32_t DOY = 0;  // day of year
    float TMAX = 0, TMEAN = 0, SRAD = 0;
    float EXTSW = 0;  // extractable soil water of the profile, cm
};

// First simulated day, after the day's weather: the profile's constants;
// with INCON "M" the memory and the layers start at TMEAN and are spun up
// with seven daily steps of the first day's weather.  TAV and TAMP not above
// 0 become 20 and 5.
void STINIT(SNPOOL& st, const SOILPR& sp, float LAT, float TAV, float TAMP, char INCON,
            const SoilTempDay& day);
// The daily step: the memory moves on one day and the layers follow it.
void STDAY(SNPOOL& st, int32_t NLAYR, const SoilTempDay& day);

void STINIT(SimState& s);
void STDAY(SimState& s);

}  // namespace simframe
