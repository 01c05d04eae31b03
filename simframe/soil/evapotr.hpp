// Potential evapotranspiration, soil evaporation and plant transpiration of
// the day: the evaporation chain of the soil water balance.  Both crop
// models call these routines; what differs between them is passed in.
#pragma once

#include <string_view>

namespace simframe {

// Crop codes whose canopies count as 1.5 m tall C4 canopies in the
// transpiration ratio of the legume model.  The cereal model counts SU too.
constexpr std::string_view kTallC4Crops = "MZMLSG";
// Crop codes whose canopies are 1.0 m tall (the others are 0.5 m).
constexpr std::string_view kMediumCrops = "WHBA";

// Albedo of the soil and canopy surface: the soil's below a canopy of leaf
// area index GRNLAI.
float surfaceAlbedo(float SALB, float GRNLAI);

// Potential evapotranspiration (mm) by the Priestley-Taylor method.
float PRTAYL(float SALB, float SRAD, float TMAX, float TMIN, float GRNLAI);

// Potential evapotranspiration (mm) by the Penman combination method.  WIND
// is the wind run (km/d) measured at WNDHT m.
float PENFAO(float CLOUDS, float SALB, float SRAD, float TMEAN, float DEW, float TMAX, float TMIN,
             float WNDHT, float WIND, float GRNLAI);

// Potential soil evaporation below a canopy (mm).
float PSEVAP(float POTET, float GRNLAI);

// The day's soil evaporation (mm) in two stages from the stage state
// (ESTG1, ESTG2, TSTG2), which it carries on; INFLMM is the day's
// infiltration.  The evaporation is limited to what the top layer holds
// above EVFLOR x LL1; the water itself is taken out later.
float SOLEVP(float LAYTHK1, float POTSE, float LL1, float SW1, float EVFLOR, float SLU1,
             float INFLMM, float& ESTG1, float& ESTG2, float& TSTG2);

// Aerodynamic resistances (s/m) of a full canopy of height H (m), RAC, and of
// bare soil, RAS, at wind speed V (m/s), for a reference height of 2 m.
void AERORS(float H, float V, float& RAC, float& RAS);

// Ratio of the transpiration at 330 vpm CO2 to that at the day's CO2 for a
// canopy of leaf area index GRNLAI; WIND is the wind run (km/d).  tallC4 lists
// the crop codes with 1.5 m C4 canopies (searched as text, like "MZMLSG").
float TRANRT(float GRNLAI, float TMEAN, float WIND, float CO2, std::string_view CROP,
             std::string_view tallC4 = kTallC4Crops);

// Potential transpiration (mm) from the potential evapotranspiration, the
// day's soil evaporation, the canopy cover (the legume's light interception,
// the cereal's cover factor) and the CO2 transpiration ratio.
float PTRANS(float ratio, float POTET, float SOILEV, float cover);

}  // namespace simframe
