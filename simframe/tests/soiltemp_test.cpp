// Soil temperature: the profile's constants, the spin-up from the first
// day's mean temperature, and the damping with depth and dryness.
#include <cmath>
#include <vector>

#include <gtest/gtest.h>

#include "simframe/soil/soiltemp.hpp"

using namespace simframe;

namespace {

SOILPR profile(std::vector<float> thickness, float bd) {
    SOILPR sp;
    sp.NLAYR = static_cast<int32_t>(thickness.size());
    for (size_t l = 0; l < thickness.size(); ++l) {
        sp.LAYTHK[l] = thickness[l];
        sp.SBDM[l] = bd;
    }
    sp.SALB = 0.13f;
    return sp;
}

}  // namespace

TEST(SoilTemperature, ConstantsOfTheProfile) {
    struct Case {
        float lat, tav, tamp;
        float hotday, tavUsed, tampUsed;
    };
    for (const Case& c : std::vector<Case>{{52.0f, 9.5f, 14.0f, 200.0f, 9.5f, 14.0f},
                                           {-30.0f, 18.0f, 8.0f, 20.0f, 18.0f, 8.0f},
                                           {0.0f, 0.0f, 0.0f, 200.0f, 20.0f, 5.0f},
                                           {10.0f, -99.0f, -99.0f, 200.0f, 20.0f, 5.0f}}) {
        SNPOOL st;
        const SOILPR sp = profile({10, 20, 30}, 1.4f);
        STINIT(st, sp, c.lat, c.tav, c.tamp, 'M', {100, 25.0f, 18.0f, 15.0f, 5.0f});
        EXPECT_EQ(st.HOTDAY, c.hotday) << "latitude " << c.lat;
        EXPECT_EQ(st.TAV, c.tavUsed);
        EXPECT_EQ(st.TAMP, c.tampUsed);
        EXPECT_FLOAT_EQ(st.ZPROF, 600.0f);
        EXPECT_FLOAT_EQ(st.ZMID[0], 50.0f);
        EXPECT_FLOAT_EQ(st.ZMID[1], 200.0f);
        EXPECT_FLOAT_EQ(st.ZMID[2], 450.0f);
        // Mean bulk density 1.4: WFAC 0.356 - 0.144 x 1.4, DPMAX from the
        // bulk-density factor.
        EXPECT_FLOAT_EQ(st.WFAC, 0.1544f);
        const double f = 1.4 / (1.4 + 686.0 * std::exp(-5.63 * 1.4));
        EXPECT_NEAR(st.DPMAX, 1000.0 + 2500.0 * f, 0.01);
        EXPECT_NEAR(st.DPLOG, std::log(500.0 / st.DPMAX), 1e-5);
    }
}

// Seven spin-up steps of one day's weather from TMEAN everywhere: the
// newest surface value after k steps is s - (s - TMEAN) x albedo^k, with s
// the day's surface estimate, so the memory holds steps 3 to 7.
TEST(SoilTemperature, SpinUpFromTheFirstDaysMean) {
    struct Case {
        float tmean, tmax, srad, albedo;
    };
    for (const Case& c : std::vector<Case>{
             {20.0f, 30.0f, 20.0f, 0.13f}, {5.0f, 9.0f, 6.0f, 0.2f}, {-3.0f, 1.0f, 10.0f, 0.5f}}) {
        SNPOOL st;
        SOILPR sp = profile({10, 15, 15, 30, 30}, 1.3f);
        sp.SALB = c.albedo;
        STINIT(st, sp, 45.0f, 12.0f, 10.0f, 'M', {120, c.tmax, c.tmean, c.srad, 8.0f});
        const double s = c.tmean + (c.tmax - c.tmean) * std::sqrt(0.03 * c.srad);
        double sum = 0.0;
        for (int k = 7; k >= 3; --k) {
            const double expected = s - (s - c.tmean) * std::pow(double(c.albedo), k);
            EXPECT_NEAR(st.TSRF5[size_t(7 - k)], expected, 1e-4) << "step " << k;
            sum += expected;
        }
        EXPECT_NEAR(st.TSRFSM, sum, 1e-3);
        // The layers follow the memory: shallow layers nearest the recent
        // surface temperatures, all of them finite.
        for (int l = 0; l < sp.NLAYR; ++l) EXPECT_TRUE(std::isfinite(st.TSOIL[size_t(l)]));
    }
}

TEST(SoilTemperature, OtherInitialConditionsKeepTheMemory) {
    SNPOOL st;
    st.TSRF5 = {1, 2, 3, 4, 5};
    st.TSRFSM = 15.0f;
    const SOILPR sp = profile({10, 20}, 1.3f);
    STINIT(st, sp, 45.0f, 12.0f, 10.0f, 'S', {120, 30.0f, 20.0f, 20.0f, 8.0f});
    EXPECT_EQ(st.TSRF5, (std::array<float, 5>{1, 2, 3, 4, 5}));
    EXPECT_EQ(st.TSOIL[0], 0.0f);
    EXPECT_EQ(st.TSOIL[1], 0.0f);
    // The first daily step drops the oldest value.
    STDAY(st, sp.NLAYR, {121, 30.0f, 20.0f, 20.0f, 8.0f});
    EXPECT_EQ(st.TSRF5[4], 4.0f);
    EXPECT_NEAR(st.TSRFSM, 15.0f - 5.0f + st.TSRF5[0], 1e-5);
}

TEST(SoilTemperature, DampingWithDepthAndDryness) {
    SNPOOL st;
    const SOILPR sp = profile({10, 20, 30, 40, 50, 60, 80, 100, 100, 100}, 1.3f);
    const SoilTempDay hot{200, 35.0f, 28.0f, 25.0f, 10.0f};
    STINIT(st, sp, 45.0f, 12.0f, 10.0f, 'M', hot);
    // Deep layers stay near the annual mean, shallow ones near the surface.
    const float deep = st.TSOIL[9];
    EXPECT_NEAR(deep, st.TAV, 1.5f);
    EXPECT_GT(st.TSOIL[0], st.TSOIL[3]);
    EXPECT_GT(st.TSOIL[3], deep);
    // A dry profile (no extractable water) is treated as 0.01 cm.
    SNPOOL a = st, b = st;
    STDAY(a, sp.NLAYR, {201, 35.0f, 28.0f, 25.0f, 0.0f});
    STDAY(b, sp.NLAYR, {201, 35.0f, 28.0f, 25.0f, 0.01f});
    EXPECT_EQ(a.TSOIL, b.TSOIL);
    // Wetter soil damps less steeply: the damping depth grows with water.
    SNPOOL c = st;
    STDAY(c, sp.NLAYR, {201, 35.0f, 28.0f, 25.0f, 40.0f});
    EXPECT_GT(c.DFAC, a.DFAC);
}
