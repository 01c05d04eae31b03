// The hourly energy balance of a hedgerow canopy with three sources: sunlit
// leaves, shaded leaves and the soil surface.
//
// Each hour the balance gives the temperatures of the three sources and of
// the canopy air, the latent heat of transpiration and of soil evaporation
// and the heat flux into the soil.  The sources exchange heat and vapour
// with the canopy air through their own resistances, and the canopy air with
// the air at the reference height through a common aerodynamic resistance;
// the saturation vapour pressure of each source is linearised about the air
// temperature, which makes each hour a 3 x 3 linear system.
//
// Source index 0 is the sunlit leaves, 1 the shaded leaves, 2 the soil.
// Temperatures are degrees C, fluxes W m-2 of ground, resistances s m-1,
// leaf conductances m s-1 per unit leaf area.
#pragma once

#include <cstdint>

#include "legume/energy.hpp"
#include "simframe/modelinput/runstate.hpp"

namespace legume {

// Fixed values of the balance.
constexpr float kLeafWidth = 0.02f;        // leaf width, m
constexpr float kMaxLeafRes = 5000.0f;     // greatest leaf and soil-surface resistance
constexpr float kMaxCanopyRes = 10000.0f;  // greatest canopy (boundary-layer) resistance
constexpr float kNirScatter = 0.8f;        // leaf scattering coefficient of near infrared
constexpr float kSolidsHeatCap = 2170000;  // heat capacity of soil solids, J m-3 K-1
constexpr float kSolidsCond = 7.8f;        // conductivity of soil solids, W m-1 K-1
constexpr float kWaterHeatCap = 4180000;   // heat capacity of water, J m-3 K-1
constexpr float kWaterCond = 0.57f;        // conductivity of water, W m-1 K-1
constexpr float kAirCond = 0.025f;         // conductivity of air, W m-1 K-1
constexpr float kParticleDensity = 2.65f;  // density of soil particles, g cm-3

// The air of an hour at temperature TA (C) and relative humidity RHUM (%).
struct AirHour {
    float TA = 0;      // air temperature, C
    float ES = 0;      // saturation vapour pressure, Pa
    float EA = 0;      // vapour pressure, Pa
    float VPD = 0;     // vapour pressure deficit, Pa
    float DELTA = 0;   // slope of the saturation curve, Pa K-1
    float RHO = 0;     // density of moist air, kg m-3
    float RHOCP = 0;   // its volumetric heat capacity, J m-3 K-1
    float LAMBDA = 0;  // latent heat of vaporisation, J kg-1
    float GAMMA = 0;   // psychrometric constant, Pa K-1
    // RHOCP / GAMMA and RHOCP DELTA / GAMMA, the factors of the vapour terms
    float RHOCPG = 0, RHOCPDG = 0;
};
AirHour airHour(float TA, float RHUM);

// The canopy of the hour as the balance sees it.
struct EbCanopy {
    float LAISL = 0, LAISH = 0;  // sunlit and shaded leaf area index
    float FRSHAD = 0;            // ground fraction the rows shade from the direct beam
    float COVER = 0;             // ground fraction the rows cover with the sun overhead
    float KB = 0;                // direct-beam extinction coefficient
    float CANHGT = 0;            // canopy height, m
    float KD = 0.8f;             // diffuse extinction coefficient
};

// Aerodynamic resistances of the hour: from the canopy air to the reference
// height, the boundary layers of the sunlit and the shaded leaves, and from
// the soil surface to the canopy air.
struct Aero {
    float RA = 0, RBSUN = kMaxCanopyRes, RBSHD = kMaxCanopyRes, RSOIL = 0;
    float USTAR = 0;  // friction velocity, m s-1
};
// WIND at the reference height REFHT (m); TSURF the canopy temperature and
// TAIR the air temperature set the stability.  A canopy without height is
// taken as a bare surface 1 cm high.
Aero AERRES(const EbCanopy& c, float WIND, float REFHT, float TSURF, float TAIR);

// What AERRES and EBRES compute from the canopy, the wind and the soil's
// dryness alone, the same in every pass of an hour's balance: the
// logarithmic profile's terms, the leaf boundary-layer and soil
// aerodynamic resistances, and the soil surface resistance.
struct EbHourBase {
    float u = 1, z = 2, d = 0, lnM = 1, lnH = 1;
    // The friction velocity of neutral air, and ustar0^3 times the neutral
    // resistance: the stability's denominator without the air temperature
    float ustar0 = 1, stability = 1;
    Aero canopy;     // RBSUN, RBSHD and RSOIL; USTAR and RA unset
    float RSURF = 0;
};
EbHourBase ebHourBase(const EbCanopy& c, float WIND, float REFHT, float DRYPCT);
// AERRES with the hour's base.
Aero AERRES(const EbHourBase& base, float TSURF, float TAIR);

// The resistance matrices of the hour: stomatal resistances of the leaves
// from their conductances GSUN and GSHD, the soil surface resistance from
// the dryness percent DRYPCT of the surface soil.
struct Resist {
    Aero aero;
    float RSTSUN = 0, RSTSHD = 0, RSURF = 0;
    Mat3 RH{}, RV{};  // heat and vapour resistance matrices
};
Resist EBRES(const Aero& a, const EbCanopy& c, float GSUN, float GSHD, float DRYPCT);

// Net longwave radiation of the three sources at temperatures TSRC.
Vec3 EBLW(const Vec3& TSRC, const AirHour& air, float CLOUDS, const EbCanopy& c);

// The same in two steps: the terms of the hour that do not depend on the
// sources' temperatures (each source's share times the emissivity and
// Stefan's constant, the sky's emissivity times Ta^4), then the sources.
struct LwHour {
    Vec3 weight{};
    float skyT4 = 0;
};
LwHour longwaveHour(const AirHour& air, float CLOUDS, const EbCanopy& c);
Vec3 longwave(const Vec3& TSRC, const LwHour& h);

// The air and longwave terms of an hour, the same in every pass.
struct EbHourAir {
    AirHour air;
    LwHour lw;
};
EbHourAir ebHourAir(float TAIR, float RHUM, float CLOUDS, const EbCanopy& c);

// The top soil node the surface conducts heat to.
struct EbSoilNode {
    float K1 = 1;      // conductivity of the first soil layer, W m-1 K-1
    float Z1HALF = 0;  // depth of its node, half the layer, m
    float T1 = 0;      // its temperature, C
};

// The solution of the three-source balance.
struct EbSolution {
    Vec3 T{};        // source temperatures, C
    Vec3 H{}, LE{};  // sensible and latent heat of each source
    float TCAN = 0;  // canopy air temperature, C
    float ECAN = 0;  // canopy air vapour pressure, Pa
    float G = 0;     // heat flux into the soil
};
// Solves the balance for the net radiation RN of the sources.  A singular or
// non-finite system returns false and leaves OUT as it was.
bool EBSOLV(const Resist& r, const AirHour& air, const Vec3& RN, const EbSoilNode& soil,
            EbSolution& OUT);

// One hour's balance.
struct EbHourIn {
    float TAIR = 0, RHUM = 0, WIND = 0, REFHT = 2, CLOUDS = 0;
    EbCanopy canopy;
    float GSUN = 0, GSHD = 0;  // leaf conductances to water vapour, m s-1
    Vec3 RABS{};               // radiation absorbed by the sources
    Vec3 TSRC{};               // the sources' current temperatures
    float TCAN = 0;            // the current canopy temperature
    EbSoilNode soil;
    float DRYPCT = 0;  // dryness percent of the surface soil
    // The hour's base of canopy, WIND, REFHT and DRYPCT, when the caller
    // keeps one over the passes of the hour; otherwise EBHOUR computes it.
    const EbHourBase* base = nullptr;
    // Likewise the air and longwave terms of TAIR, RHUM, CLOUDS and canopy.
    const EbHourAir* air = nullptr;
};
struct EbHourOut {
    EbSolution sol;
    Resist res;
    Vec3 RN{};         // net radiation of the sources
    float TRANS = 0;   // transpiration, mm h-1
    float SOILEV = 0;  // soil evaporation, mm h-1
};
// Returns false (OUT unchanged) when the system is singular or a result is
// not finite.
bool EBHOUR(const EbHourIn& in, EbHourOut& OUT);

// --- The soil under the balance ---

// Heat layers: the top two are 10 cm each (nodes at 5 and 15 cm), the
// layers below follow the bottoms of the soil water layers deeper than
// 20 cm; a single-layer profile has one heat layer of 20 cm (node at 10 cm).
// Returns the number of heat layers and their thicknesses (cm).
int32_t SOILND(const simframe::SOILPR& sp, simframe::LayerArray& THK);

// Volumetric heat capacity (J m-3 K-1) and thermal conductivity
// (W m-1 K-1) of a soil of water content THETA and bulk density BD.
void SOILHT(float THETA, float BD, float& CAP, float& COND);

// The day's soil under the balance.
struct EbSoilDay {
    int32_t N = 0;                              // heat layers
    simframe::LayerArray THK{}, CAP{}, COND{};  // thickness cm, heat capacity, conductivity
    simframe::LayerArray TEMP{}, TSUM{};        // temperatures and their sum over the hours
    float WE = 0, WU = 0, WL = 0;  // evaporable water of the surface layer, and at DUL and LL, mm
    float WEDAY = 0;               // evaporable water at the start of the day, mm
    float DRYPCT = 0;              // dryness percent of the surface layer
    float SUPPLY = 0;              // root water supply of an hour, mm
    EbSoilNode node() const;
};

// The soil heat profile (NHEAT layers of thickness THK, temperatures TEMP)
// started from the soil temperature of the water layers.
void startSoilHeat(const simframe::SOILPR& sp, const simframe::LayerArray& TSOIL, int32_t& NHEAT,
                   simframe::LayerArray& THK, simframe::LayerArray& TEMP);

// The day's set-up: heat properties from today's soil water, the
// evaporable water and dryness of the surface layer, and the hourly root
// water supply from the day's uptake capacity TOTUPT (cm).
EbSoilDay EBSOIL(const simframe::SOILPR& sp, int32_t NHEAT, const simframe::LayerArray& THK,
                 const simframe::LayerArray& TEMP, float TOTUPT);

// The hour's heat conduction from the soil surface at TS down the heat
// layers, then the hour's soil evaporation SOILEV (mm) taken from the
// evaporable water.
void HRSOIL(EbSoilDay& d, float TS, float SOILEV);

}  // namespace legume
