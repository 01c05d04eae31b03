// Day length, the daily solar terms and the hourly weather of a day.
//
// Hours are solar time; hour H of the day is the instant H.  The per-hour
// routines take the hour as a real, so that they can be evaluated at any
// instant; HRWTHR calls them at H = 1..24.
#pragma once

#include <cstdint>

#include "simframe/modelinput/runstate.hpp"

namespace simframe {

// Degrees to radians as a 32-bit real, pi and 24 / pi.
constexpr float kRad = 0.0174533f;
constexpr float kPi = 3.14159f;
constexpr float kHoursPerRadian = 7.6394434f;

// Day length (h), solar declination (degrees), sunset and sunrise (h) of a
// day of year at a latitude (degrees, north positive).
void DAYHRS(int32_t doy, float lat, float& dayl, float& dec, float& sndn, float& snup);

// Cloudiness (0-1), the daily integral of the sine of solar elevation with
// its low-sun correction (s) and the solar constant (W m-2) of a day.
void DAYSOL(float srad, float lat, float dayl, float dec, float& clouds, float& dsinbe,
            float& sclr);

// The 24 hourly values of the day, TMEAN and TDAY, from the daily weather in
// `w` (DAYL, CLOUDS, PAR, REFHT, SNDN, SNUP, SRAD, DEW, TMAX, TMIN, LAT, WNDHT,
// WIND).  A daily PAR of 0 or below becomes 2.0 x SRAD.
void HRWTHR(HRDAY& w, float dec, float dsinbe, float sclr);

// Solar elevation and azimuth (degrees) at an hour; a positive elevation is
// raised to at least 1 degree.
void SUNPOS(float hour, float lat, float dec, float& elev, float& azim);
// Air temperature at an hour: a sine from the minimum one hour after sunrise
// to sunset, then an exponential decay through the night.
float HRTEMP(float hour, float tmax, float tmin, float snup, float sndn, float dayl);
// Solar radiation (W m-2) at an hour of solar elevation `elev`.
float HRRAD(float hour, float elev, float srad, float dsinbe, float snup, float sndn);
// Diffuse fractions of PAR and of solar radiation at an hour.
void HRDIFF(float hour, float elev, float radhr, float clouds, float sclr, float snup, float sndn,
            float& difphr, float& difrhr);
// PAR (micromol m-2 s-1) at an hour from its solar radiation.
float HRPAR(float hour, float radhr, float par, float srad, float snup, float sndn);

// Saturated vapour pressure (Pa) at T degrees C, and its slope (Pa per degree).
float SATVP(float t);
float SATVPD(float t);

}  // namespace simframe
