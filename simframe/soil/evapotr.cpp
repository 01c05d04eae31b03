#include "simframe/soil/evapotr.hpp"

#include <algorithm>
#include <cmath>
#include <string>

#include "fortio/fortio.hpp"
#include "simframe/weather/hourly.hpp"

namespace simframe {
namespace {

// Whether the two-letter crop code stands anywhere in a list of codes
// written together ("MZMLSG").
bool cropIn(std::string_view crop, std::string_view list) {
    const std::string code = fortio::padTo(crop, 2).substr(0, 2);
    return list.find(code) != std::string_view::npos;
}

}  // namespace

float surfaceAlbedo(float SALB, float GRNLAI) {
    if (GRNLAI > 0.0f) return 0.23f - (0.23f - SALB) * std::exp(-0.75f * GRNLAI);
    return SALB;
}

float PRTAYL(float SALB, float SRAD, float TMAX, float TMIN, float GRNLAI) {
    const float TD = 0.6f * TMAX + 0.4f * TMIN;
    const float A = surfaceAlbedo(SALB, GRNLAI);
    const float S = 23.923f * SRAD;
    const float EEQ = S * (0.000204f - 0.000183f * A) * (TD + 29.0f);
    float POTET = 1.1f * EEQ;
    if (TMAX > 35.0f) {
        POTET = ((TMAX - 35.0f) * 0.05f + 1.1f) * EEQ;
    } else if (TMAX < 5.0f) {
        POTET = 0.01f * EEQ * std::exp(0.18f * (TMAX + 20.0f));
    }
    return std::max(POTET, 0.0f);
}

float PENFAO(float CLOUDS, float SALB, float SRAD, float TMEAN, float DEW, float TMAX, float TMIN,
             float WNDHT, float WIND, float GRNLAI) {
    const float L = (2501.0f - 2.373f * TMEAN) * 1000.0f;  // latent heat, J/kg
    const float G = 1005.0f * 101300.0f / (0.622f * L);    // psychrometric constant, Pa/K
    const float ES = (SATVP(TMAX) + SATVP(TMIN)) / 2.0f;
    const float EA = SATVP(DEW);
    const float VPD = ES - EA;
    const float D = (SATVPD(TMAX) + SATVPD(TMIN)) / 2.0f;
    // Wind run at 2 m; a wind without a measurement height counts as
    // measured at 2 m.
    const float height = WNDHT > 0.0f ? WNDHT : 2.0f;
    const float U2 = WIND * std::pow(2.0f / height, 0.2f);
    const float A = surfaceAlbedo(SALB, GRNLAI);
    const float T4 = (std::pow(TMAX + 273.0f, 4.0f) + std::pow(TMIN + 273.0f, 4.0f)) / 2.0f;
    const float RL =
        ((1.0f - CLOUDS) * 1.1f - 0.1f) * (0.4f - 0.005f * std::sqrt(EA)) * T4 * 4.093e-9f;
    const float RN = (1.0f - A) * SRAD - RL;  // net radiation; no soil heat flux
    const float F = (0.01f * U2 + 1.0f) * 0.0027f;
    const float RM = RN / L * 1000000.0f;  // net radiation as mm of water
    return std::max((D * RM + G * F * VPD) / (D + G), 0.0f);
}

float PSEVAP(float POTET, float GRNLAI) {
    float POTSE;
    if (GRNLAI > 1.0f) {
        POTSE = POTET / 1.1f * std::exp(-0.4f * GRNLAI);
    } else {
        POTSE = POTET * (1.0f - 0.43f * GRNLAI);
    }
    return std::max(POTSE, 0.0f);
}

float SOLEVP(float LAYTHK1, float POTSE, float LL1, float SW1, float EVFLOR, float SLU1,
             float INFLMM, float& ESTG1, float& ESTG2, float& TSTG2) {
    const float U = SLU1;
    float W = INFLMM;
    float SOILEV;

    // Wetting: water at least what stage 2 took restarts stage 1; less water
    // keeps a soil in stage 2.
    bool stage1;
    if (ESTG1 >= U && W >= ESTG2) {
        W = W - ESTG2;
        ESTG1 = W > U ? 0.0f : U - W;
        ESTG2 = 0.0f;
        TSTG2 = 0.0f;
        stage1 = true;
    } else if (ESTG1 < U) {
        ESTG1 = std::max(0.0f, ESTG1 - W);
        stage1 = true;
    } else {
        stage1 = false;
    }

    if (stage1) {
        ESTG1 = ESTG1 + POTSE;
        if (ESTG1 > U) {
            SOILEV = POTSE - 0.4f * (ESTG1 - U);
            ESTG2 = 0.6f * (ESTG1 - U);
            TSTG2 = (ESTG2 / 3.5f) * (ESTG2 / 3.5f);
            ESTG1 = U;
        } else {
            SOILEV = POTSE;
        }
    } else {
        TSTG2 = TSTG2 + 1.0f;
        SOILEV = 3.5f * std::sqrt(TSTG2) - ESTG2;
        if (W > 0.0f) {
            float X = 0.8f * W;
            if (X <= SOILEV) X = SOILEV + W;
            SOILEV = std::min(X, POTSE);
        } else {
            SOILEV = std::min(SOILEV, POTSE);
        }
        ESTG2 = ESTG2 + SOILEV - W;
        TSTG2 = (ESTG2 / 3.5f) * (ESTG2 / 3.5f);
    }

    // What the top layer holds above its evaporation floor, mm.
    const float AV = std::max(0.0f, (SW1 - EVFLOR * LL1) * LAYTHK1 * 10.0f);
    if (SOILEV > AV) {
        if (ESTG1 >= U && ESTG2 > SOILEV) {
            ESTG2 = ESTG2 - SOILEV + AV;
            TSTG2 = (ESTG2 / 3.5f) * (ESTG2 / 3.5f);
        } else if (ESTG1 >= U && ESTG2 > 0.0f && ESTG2 < SOILEV) {
            const float X = ESTG1 - (SOILEV - ESTG2);
            ESTG2 = std::max(0.0f, AV + X - U);
            ESTG1 = std::min(U, AV + X);
            TSTG2 = (ESTG2 / 3.5f) * (ESTG2 / 3.5f);
        } else {
            ESTG1 = ESTG1 - SOILEV + AV;
        }
        SOILEV = AV;
    }
    return SOILEV;
}

void AERORS(float H, float V, float& RAC, float& RAS) {
    // Canopy and soil resistances from a log wind profile measured at 2 m
    // over a soil of 0.01 m roughness (0.16 is k squared, 3.0 the decay of
    // eddy diffusivity into the canopy).
    const float DP = 0.7f * std::pow(H, 0.979f);   // displacement height
    const float Z0 = 0.13f * std::pow(H, 0.997f);  // roughness length
    const float Z = DP + Z0;
    const float E1 = std::exp(3.0f * (1.0f - Z / H));
    const float C = H / (3.0f * (H - DP));
    const float LN = std::log((2.0f - DP) / Z0);
    const float K = 0.16f * V;
    RAC = ((E1 - 1.0f) * C + std::log((2.0f - DP) / (H - DP))) * LN / K;
    const float L200 = std::log(200.0f);
    const float RZ = std::log(Z / 0.01f) * L200 / K;
    RAS = L200 * L200 / K - RZ;
}

float TRANRT(float GRNLAI, float TMEAN, float WIND, float CO2, std::string_view CROP,
             std::string_view tallC4) {
    if (GRNLAI < 0.01f) return 1.0f;
    const float V = WIND / 86.4f;  // m/s
    // Without wind the aerodynamic resistances grow without bound and the
    // ratio tends to 1.
    if (V <= 0.0f) return 1.0f;
    const float RB = 10.0f;  // boundary-layer resistance, s/m
    const float fullCover = 3.5f;
    const bool c4 = cropIn(CROP, tallC4);
    const float H = c4 ? 1.5f : (cropIn(CROP, kMediumCrops) ? 1.0f : 0.5f);

    // Leaf resistances at 330 vpm and at the day's CO2, s/m.
    float R330, RC;
    if (c4) {
        R330 = RB + 55.845829f;
        RC = 1.0f / (2.96e-8f * CO2 * CO2 + 0.0328f - 5.49e-5f * CO2) + RB;
    } else {
        R330 = 44.701f;
        RC = 0.0757f * CO2 + 19.72f;
    }
    const float canopy330 = R330 / GRNLAI;
    const float canopyCO2 = RC / GRNLAI;

    float RAC, RAS;
    AERORS(H, V, RAC, RAS);
    const float F = std::min(1.0f, GRNLAI / fullCover);
    const float RA = (RAC - RAS) * F + RAS;

    const float SL = SATVPD(TMEAN) / 100.0f;
    const float LH = 2500.9f - 2.345f * TMEAN;
    const float GM = 1018.065f / (0.622f * LH);
    return (SL + GM * (1.0f + canopy330 / RA)) / (SL + GM * (1.0f + canopyCO2 / RA));
}

float PTRANS(float ratio, float POTET, float SOILEV, float cover) {
    float TRANS = cover * ratio * POTET;
    if (TRANS + SOILEV > ratio * POTET) TRANS = ratio * POTET - SOILEV;
    return std::max(TRANS, 0.0f);
}

}  // namespace simframe
