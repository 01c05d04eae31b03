// Soil mineral nitrogen and organic matter, layer by layer: the initial
// state, the initial residue, and the daily step of urea hydrolysis,
// decomposition with immobilisation, humus mineralisation, nitrification
// and denitrification.  The movement of nitrate and urea with water is the
// water balance's (through soluteLayers).
#pragma once

#include <cstdint>

#include "fortio/units.hpp"
#include "simframe/soil/fertres.hpp"
#include "simframe/modelinput/runstate.hpp"
#include "simframe/soil/somparam.hpp"
#include "simframe/soil/watbal.hpp"

namespace simframe {

// How the initial humus C:N ratio is found: from the soil's total nitrogen
// (a layer without it takes 10), or 10 in every layer.
enum class HumusRatio { FromSoilNitrogen, Ten };

// First simulated day with measured initial conditions.
void SNINIT(SimState& s, HumusRatio ratio = HumusRatio::FromSoilNitrogen);
// The initial residue, on the day of the initial conditions.
void RESINI(fortio::Units& units, SimState& s);
// The daily step; NFACT is the plant's nitrogen stress factor (1 = none) that
// automatic fertilizer answers; `byDays` what a residue applied by days
// after planting adds (RESAPL).
void SNSTEP(fortio::Units& units, SimState& s, float NFACT,
            ResidueByDays byDays = ResidueByDays::WholeAmount);

// The transformations of the day without the applications (steps after the
// day's fertilizer and residue), with the pool rates in force at the start
// of the day.
void NTRANS(SimState& s, float KCARB, float KCELL, float KLIGN);

// The bulk density that the soil nitrogen works with, from the soil's
// (g/cm3): 1.2 when the soil gives none.
float nitrogenBulkDensity(float SBDM);
// The factor that turns a layer's kg N/ha into mg N/kg of soil, for its bulk
// density (g/cm3) and thickness (cm).
float kgPerHaToPpm(float SBDM, float LAYTHK);

// Start of each season: the season's application counters and nitrogen
// accounts to 0.
void resetNitrogenSeason(SNDAY& d);

// The soil's soluble nitrogen as the water balance moves it.
SoluteLayers soluteLayers(SimState& s);

// Nitrogen of the profile, kg N/ha: mineral (nitrate, ammonium, urea) and
// organic (fresh organic matter, humus).
double mineralNitrogen(const SimState& s);
double organicNitrogen(const SimState& s);
// Urea N of the profile not yet hydrolysed, kg N/ha.
float soilUrea(const SimState& s);
// Soil organic carbon of the profile, kg/ha: the humus and the carbon (40 %)
// of the fresh organic matter.
float organicCarbon(const SimState& s);
// Soil organic nitrogen of the profile, kg N/ha, from the profile sums of
// the humus and of the fresh organic matter.
float soilOrganicN(const SimState& s);

}  // namespace simframe
