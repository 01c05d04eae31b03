// Canopy photosynthesis of the day: the daily canopy curve and the hourly
// hedgerow canopy model with sunlit and shaded leaves.
#pragma once

#include <array>

#include "fortio/units.hpp"
#include "legume/plstate.hpp"
#include "simframe/modelinput/runstate.hpp"

namespace legume {

// The day's gross photosynthesis GPHOT, the smoothed light interception
// LTINT and the canopy temperatures.  Run once a day after the weather.
void PGDAY(simframe::SimState& s, LegumeState& p);

// The daily canopy curve: GPHOT and AGEFAC of the day, and PCTABS, the share
// of the PAR its canopy intercepts.
void DLYCAN(const simframe::SimState& s, PLSTAT& p);

// The season's leaf values of the hourly model (leaf-angle classes, PMX,
// T30, NREF).
void LFINIT(PLSTAT& p);

// Fraction (1E-06 .. 1) of the ground that the hedgerows shade from a sun at
// elevation ELEV and azimuth AZIM (degrees).
float HEDGRW(float ELEV, float AZIM, float ROWAZI, float CANHGT, float CANWID, float ROWSPC,
             float PLTSPC);

// Extinction coefficients of the canopy for a sun at elevation ELEV (degrees).
struct Extinction {
    float KB = 0;   // direct beam
    float KD = 0;   // diffuse light
    float SQV = 0;  // spread of the irradiance of sunlit leaves
};
Extinction EXTCOF(const std::array<float, 3>& classes, float ELEV, float LAI);

// What one waveband gives the canopy: per unit leaf area of sunlit leaves at
// the three integration points and of shaded leaves, what the soil absorbs,
// and the percentages of the incident radiation that the canopy absorbs,
// intercepts and reflects to the sky.
struct Absorbed {
    std::array<float, 3> SUN{};
    float SHD = 0, SOIL = 0;
    float PCTABS = 0, PCTINT = 0, PCTREF = 0;
};
struct CanopyGeometry {
    float FRSHAD = 1;  // ground fraction the rows shade from the direct beam
    Extinction ext;
    float LAISL = 0, LAISH = 0;  // sunlit and shaded leaf area index
    float CANHGT = 0, CANWID = 0, ROWSPC = 0, PLTSPC = 0;
};
Absorbed CANABS(float I, float FRDIF, float ELEV, float SCATT, float ALBEDO,
                const CanopyGeometry& g);

// Light-saturated rate (micromol CO2/m2 leaf/s), quantum efficiency and
// leaf-N factor of a leaf at temperature T.
struct LeafRate {
    float LMXSTD = 0, QEFF = 0, NFAC = 0;
};
LeafRate LFPMAX(const PLSTAT& p, float T, float CO2, float TMIN, float SLW, float LEAFN);

// Gross assimilation (micromol CO2/m2 leaf/s), stomatal conductance to water
// vapour (m/s) and dark respiration of a leaf.
struct LeafAssim {
    float A = 0, G = 0, RD = 0;
};
LeafAssim LFASM(const PLSTAT& p, const LeafRate& r, float T, float CO2, float PARABS, float SLW);

// The hourly canopy model's day.
struct HourlyDay {
    simframe::HourArray ASSIM{};              // canopy gross assimilation, micromol CO2/m2/s
    float PGSUM = 0;                          // the day's assimilation, g CO2/m2
    float PARIN = 0, PARABS = 0, PARINT = 0;  // PAR incident, absorbed, intercepted, mol/m2
    float RADIN = 0;                          // radiation incident, MJ/m2
    float RADABS = 0, RADINT = 0;             // radiation absorbed and intercepted, MJ/m2
    int32_t DAYHRS = 0;                       // daytime hours

    // The leaf energy balance (EVAPO "Z" with the soil water simulated).
    bool EBAL = false;  // the balance ran
    // Canopy temperature of each hour (the air's without the balance), its
    // daytime and 24-hour means.
    simframe::HourArray TCANHR{};
    float TCDAY = 0, TCMEAN = 0;
    // Temperatures of the sunlit leaves, shaded leaves and soil surface, C.
    simframe::HourArray TSUNHR{}, TSHDHR{}, TSRFHR{};
    // Transpiration, its value with the leaves' own conductances, and soil
    // evaporation of each hour, mm.
    simframe::HourArray TRANHR{}, POTRHR{}, SEVHR{};
    // Leaf conductances the balance used, m/s per unit leaf area.
    simframe::HourArray GSUNHR{}, GSHDHR{};
    // Net radiation, sensible heat, latent heat and soil heat flux of each
    // hour summed over the sources, W/m2.
    simframe::HourArray RNHR{}, HHR{}, LEHR{}, GHR{};
    std::array<bool, 24> LIMHR{};   // conductances limited by the root water supply
    std::array<bool, 24> FALLHR{};  // no solution: the previous hour's temperatures kept
    float SUPPLY = 0;               // root water supply of an hour, mm
    float TRANS = 0, SOILEV = 0;    // the day's transpiration and soil evaporation, mm
    float WFTRAN = 1;               // transpiration over its value without limitation
};
HourlyDay HRCANP(const simframe::SimState& s, PLSTAT& p);

}  // namespace legume
