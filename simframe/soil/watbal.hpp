// The soil water balance: a daily, layered cascade of the profile's water.
//
// Each day the rain and irrigation are split into runoff (curve number) and
// infiltration, which moves down from layer to layer with saturated
// drainage; soluble nitrogen moves with the water; the roots' uptake
// capacity, the evaporation terms and the plant's water stress follow; then
// unsaturated flow between neighbouring layers, the root extraction, the
// depth of the saturated zone and the season totals.
//
// WBSTRT and WATBAL are the legume model's entry points.  The routines below
// them work on the shared soil and water blocks and take what differs
// between the crop models as arguments, so that the cereal model's own
// driver calls the same routines.
#pragma once

#include <cstdint>
#include <string_view>

#include "simframe/soil/evapotr.hpp"
#include "simframe/modelinput/runstate.hpp"

namespace simframe {

// The two constants of the root water uptake per unit root length.
constexpr float kUptakeA = 0.00132f;
constexpr float kUptakeB = 7.01f;

// What the crop's canopy hands the legume water balance each day.  The
// defaults are a bare soil.  Uptake and transpiration start the day after
// the emergence date EMRDAT of the run state.
struct WaterCrop {
    float GRNLAI = 0;  // green leaf area index
    float LTINT = 0;   // fraction of the light the canopy intercepts
};

// The soluble nitrogen of the soil that moves with the water, as the soil
// nitrogen routines keep it: pools in kg N/ha and their concentrations in
// mg/kg, layer by layer.
struct SoluteLayers {
    LayerArray& NO3;
    LayerArray& SNO3;
    LayerArray& UREA;
    LayerArray& SUREA;
    bool UREFLG;               // urea is present (it moves only then)
    const LayerArray& KGPPM;   // kg/ha to mg/kg of each layer
    const LayerArray& BD;      // bulk density, g/cm3
    const LayerArray& ADCOEF;  // adsorption coefficient
    float& NLEACH;             // nitrogen leached below the profile so far, kg N/ha
};

// First day of each season, before the soil temperature: the initial soil
// water (from the initial conditions unless a carried-over season brought
// its own), the season's totals and irrigation counts started, and, with
// WATER "Y", the profile checked, its totals and the soil evaporation state
// computed.  Returns TSW, also kept as TSWINI.
float WBSTRT(SimState& s);

// The legume model's daily water balance, after the day's canopy
// photosynthesis.  WFPHOT and TURFAC are the plant's copies of the day's
// stress factors.  Without solutes no nitrogen moves.  With HYDRO other
// than "R" the soil water stays as it is: the day's rain and irrigation are
// counted as runoff, and no soil evaporation or transpiration is counted, so
// that the season's balance closes.
void WATBAL(SimState& s, const WaterCrop& crop, float& WFPHOT, float& TURFAC,
            SoluteLayers* solutes = nullptr);

// --- The routines of the day, for both crop models ---

// What differs between the crop models in the day's processes.
struct DayCrop {
    bool emerged = false;  // uptake and transpiration run only after emergence
    float GRNLAI = 0;      // leaf area index for the evapotranspiration routines
    float cover = 0;       // canopy cover factor of the potential transpiration
    float UPTMAX = 0;      // greatest uptake per unit root length, cm3/cm/day
    float RTAIR = 0;       // air-filled porosity below which roots lack air
    float UPTRAT = 0;      // uptake/demand ratio below which the turgor factor falls
    std::string_view tallC4 = kTallC4Crops;  // crop codes of tall C4 canopies
};

// The day's two water stress factors (1 = none): of photosynthesis and
// of expansive growth (turgor).
struct WaterStress {
    float WFTRAN = 1;
    float TURFAC = 1;
};

// The day's water balance after WBRSET, for the crop the model describes:
// with WATER "Y" the day's irrigation, the water input, the snow, the day's
// processes (WBDAY, with the hydrology "R"; without it the rain and
// irrigation run off) and the season totals (WBSUM); with WATER other than
// "Y" no deficit and no stress memory.  Returns the stress factors, both 1
// without the hydrology or the water balance.
WaterStress waterBalanceDay(SimState& s, const DayCrop& crop, SoluteLayers* solutes = nullptr);

// First day of the season: a management depth IMDEP not above 0 becomes the
// depth of the top three layers (of all layers when there are fewer), an
// efficiency IREFF not above 0 becomes 1, AWDEF 0, the stress memory 1 and
// each layer's uptake exponent.
void WBINIT(const SOILPR& sp, float& IMDEP, float& IREFF, float& AWDEF, SWLAYR& sl);

// Suctions (kPa) of the characteristic tables' points: saturation, the
// drained upper limit at kSuctionDUL and the lower limit at kSuctionLL.
constexpr std::array<float, kSwrPoints> kSwrSuctions{0, 1, 3, 10, 33, 100, 500, 1500};
constexpr float kSuctionDUL = 33.0f, kSuctionLL = 1500.0f;

// First day with WATER "Y": each layer's soil water characteristic, water
// content against matric suction.  Between the drained upper limit and the
// lower limit the content follows a power law of the suction through both
// points; wetter than the drained upper limit it rises to saturation with the
// logarithm of (1 + suction).  A layer whose limits do not rise (LL < DUL <
// SAT) falls back to straight lines between the three points.
void SWRTAB(int32_t NLAYR, const LayerArray& LL, const LayerArray& DUL, const LayerArray& SAT,
            SWRTBL& tables);

// Start of every day: the day's flows and evaporation terms to 0, the
// stress factors to 1.  Soil evaporation and transpiration stay with EVAPO
// "Z" (the hourly model's) when HYDRO is "R": without the hydrology no water
// leaves the soil, and the day has none of either.
void WBRSET(char EVAPO, char HYDRO, int32_t NLAYR, WBSTAT& wb, SWLAYR& sl);

// Snow: above 1 degree the store melts into the day's rain and water input,
// otherwise the day's rain goes into the store.
void SNOWMT(float TMAX, float& RAIN, float& SNOWST, float& WINPUT);

// The day's processes in their order (runoff to water table).  The weather
// is the day's, with its rain after the snow routine.
void WBDAY(SOILPR& sp, WBSTAT& wb, SWLAYR& sl, const HRDAY& w, char EVAPO, char NITRO,
           std::string_view CROP, const DayCrop& crop, SoluteLayers* solutes);

// Curve-number runoff of a rain day; the infiltration in mm and cm.
void SCSRUN(const SOILPR& sp, float RAIN, float& RUNOFF, float& INFLMM, float& INFLCM);

// Infiltration of INFLCM cm from the surface with saturated drainage from
// layer to layer.  Water that a saturated layer cannot pass backs up into the
// layers above; what the top layer cannot hold is added to RUNOFF.
void INFDRN(SOILPR& sp, float INFLCM, LayerArray& DNFLOW, float& DRAIN, int32_t& DRNFLG,
            float& RUNOFF);

// Saturated drainage on days without infiltration.
void DRNLYR(SOILPR& sp, LayerArray& DNFLOW, float& DRAIN, int32_t& DRNFLG);

// Soluble nitrogen moved with the water: down with the drainage flows
// DNFLOW, or up with the unsaturated flows UPFLOW.  What leaves the bottom
// of the profile is added to NLEACH.
enum class FlowDirection { Down, Up };
enum class Solute { Urea = 1, Nitrate = 2 };
void NFLUX(FlowDirection direction, Solute solute, LayerArray& pool, LayerArray& conc,
           const LayerArray& KGPPM, const LayerArray& DNFLOW, const LayerArray& UPFLOW,
           float& NLEACH, const SOILPR& sp, const LayerArray& BD, const LayerArray& ADCOEF);

// Root water uptake capacity of each layer (sp.LAYUPT), their total and the
// aeration stress index.
void RTUPTK(SOILPR& sp, const LayerArray& RTLDEN, const LayerArray& UPTEXP, float UPTMAX,
            float RTAIR, float& TOTUPT, float& AERSTR);

// Water stress factors from the potential transpiration TRANS (mm) and the
// uptake capacity TOTUPT (cm); TRANS is limited to the capacity.
void WSTRES(float& TRANS, float TOTUPT, float UPTRAT, float& WFTRAN, float& TURFAC);

// Takes the day's soil evaporation out of the top layer and moves water
// between neighbouring layers by unsaturated flow.
void CAPFLW(SOILPR& sp, const LayerArray& ESW, float SOILEV, LayerArray& UPFLOW);

// Takes the day's transpiration out of the layers in proportion to their
// uptake capacity, never below LL; TRANS becomes what was taken.
void RWUSUB(SOILPR& sp, float& TRANS, float& TOTUPT);

// Depth of the top of the highest saturated layer; the profile's bottom when
// no layer is saturated.
float SATDEP(const SOILPR& sp);

// The day added to the season totals; the stress memory; the available
// water of the top IMDEP cm for tomorrow's automatic irrigation; the
// profile's water.
void WBSUM(const SOILPR& sp, float RAIN, float IMDEP, SWLAYR& sl, WBSTAT& wb);

}  // namespace simframe
