/*
 * Estimates layer temperatures from a yearly air temperature wave that fades with depth, corrected
 * by the recent surface temperature. STINIT derives the profile constants that STDAY needs and
 * must run first; STDAY then advances a five-day surface history in SNPOOL once per call. The
 * SimState overloads only gather the inputs.
 */
#include "simframe/soil/soiltemp.hpp"

#include <algorithm>
#include <cmath>

namespace simframe {

namespace {

size_t layerCount(int32_t NLAYR) {
    return static_cast<size_t>(std::clamp(NLAYR, 0, kMaxLayers));
}

SoilTempDay today(const SimState& s) {
    return {s.control.DOY, s.weather.TMAX, s.weather.TMEAN, s.weather.SRAD, s.water.EXTSW};
}

}  // namespace

void STINIT(SNPOOL& st, const SOILPR& sp, float LAT, float TAV, float TAMP, char INCON,
            const SoilTempDay& day) {
    const size_t n = layerCount(sp.NLAYR);
    // Day of the year on which the wave peaks, by hemisphere.
    st.HOTDAY = LAT < 0.0f ? 20.0f : 200.0f;
    st.ZPROF = 0.0f;
    float sum = 0.0f;
    for (size_t l = 0; l < n; ++l) {
        // Thickness in cm becomes depth in mm: a first layer of 10 cm has its middle at 50.
        st.ZMID[l] = st.ZPROF + 5.0f * sp.LAYTHK[l];
        st.ZPROF = st.ZPROF + 10.0f * sp.LAYTHK[l];
        sum += sp.SBDM[l];
    }
    const float m = n > 0 ? sum / static_cast<float>(n) : 0.0f;
    st.DFAC = m / (m + 686.0f * std::exp(-5.63f * m));
    st.DPMAX = 1000.0f + 2500.0f * st.DFAC;
    st.WFAC = 0.356f - 0.144f * m;
    st.DPLOG = std::log(500.0f / st.DPMAX);
    st.STALB = sp.SALB;
    st.TAV = TAV <= 0.0f ? 20.0f : TAV;
    st.TAMP = TAMP <= 0.0f ? 5.0f : TAMP;
    if (INCON != 'M') return;
    st.TSRF5.fill(day.TMEAN);
    st.TSRFSM = 5.0f * day.TMEAN;
    for (size_t l = 0; l < n; ++l) st.TSOIL[l] = day.TMEAN;
    // Seven passes are enough to replace all five start values of the surface history.
    for (int i = 0; i < 7; ++i) STDAY(st, sp.NLAYR, day);
}

void STDAY(SNPOOL& st, int32_t NLAYR, const SoilTempDay& day) {
    const float x = (static_cast<float>(day.DOY) - st.HOTDAY) * 0.0174f;
    // The oldest value leaves the sum before the shift overwrites it, so TSRFSM stays the sum of
    // the five entries.
    st.TSRFSM = st.TSRFSM - st.TSRF5[4];
    for (size_t k = 4; k > 0; --k) st.TSRF5[k] = st.TSRF5[k - 1];
    const float surface = day.TMEAN + (day.TMAX - day.TMEAN) * std::sqrt(0.03f * day.SRAD);
    // After the shift, entry 0 still holds yesterday's value, which is blended in by the albedo.
    st.TSRF5[0] = st.STALB * st.TSRF5[0] + (1.0f - st.STALB) * surface;
    st.TSRFSM = st.TSRFSM + st.TSRF5[0];

    const float w = day.EXTSW <= 0.0f ? 0.01f : day.EXTSW;
    // An empty profile has no water to scale by: it counts as dry.
    const float scale = st.WFAC * st.ZPROF * 10.0f;
    const float r = scale > 0.0f ? w / scale : 0.0f;
    const float ratio = (1.0f - r) / (1.0f + r);
    // Dry soil has ratio 1 and a damping depth of 500 mm; at r = 1 it is the full DPMAX.
    st.DFAC = std::exp(st.DPLOG * ratio * ratio);
    const float dd = st.DFAC * st.DPMAX;
    const float ta = st.TAV + st.TAMP * std::cos(x) / 2.0f;
    const float dt = st.TSRFSM / 5.0f - ta;
    for (size_t l = 0; l < layerCount(NLAYR); ++l) {
        const float z = -st.ZMID[l] / dd;
        // At the damping depth the wave and the surface correction are down to 37 percent.
        st.TSOIL[l] = st.TAV + (st.TAMP / 2.0f * std::cos(x + z) + dt) * std::exp(z);
    }
}

void STINIT(SimState& s) {
    STINIT(s.soilTemp, s.soil, s.weather.LAT, s.weather.TAV, s.weather.TAMP, s.names.INCON,
           today(s));
}

void STDAY(SimState& s) {
    STDAY(s.soilTemp, s.soil.NLAYR, today(s));
}

}  // namespace simframe
