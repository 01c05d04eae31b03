// The soil water balance: runoff, infiltration and drainage, unsaturated
// flow, solute movement, uptake and stress, the switches of the daily
// driver, and the balance closing day by day over a season of the sample
// weather.
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <numeric>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "vorta/testing.hpp"

#include "fortio/units.hpp"
#include "simframe/core/dates.hpp"
#include "simframe/soil/evapotr.hpp"
#include "simframe/soil/watbal.hpp"
#include "simframe/weather/weather.hpp"

using namespace simframe;
namespace fs = std::filesystem;

namespace {

struct Layer {
    float thk, ll, dul, sat, sw, ssks = 0.0f;
};

SOILPR profile(const std::vector<Layer>& layers, float sldr = 0.5f, float cn = 75.0f) {
    SOILPR sp;
    sp.NLAYR = static_cast<int32_t>(layers.size());
    float depth = 0.0f;
    for (size_t l = 0; l < layers.size(); ++l) {
        const Layer& x = layers[l];
        depth += x.thk;
        sp.LAYTHK[l] = x.thk;
        sp.LAYBOT[l] = depth;
        sp.LL[l] = x.ll;
        sp.DUL[l] = x.dul;
        sp.SAT[l] = x.sat;
        sp.SW[l] = x.sw;
        sp.SSKS[l] = x.ssks;
    }
    sp.DEPMAX = depth;
    sp.SLDR = sldr;
    sp.SLRO = cn;
    sp.SCSRET = 254.0f * (100.0f / cn - 1.0f);
    sp.SALB = 0.13f;
    sp.SLU1 = 6.0f;
    return sp;
}

// Profile water, cm.
double water(const SOILPR& sp) {
    double w = 0;
    for (int l = 0; l < sp.NLAYR; ++l) w += double(sp.SW[size_t(l)]) * sp.LAYTHK[size_t(l)];
    return w;
}

// The curve-number runoff as published: Q = (P - 0.2 S)^2 / (P + 0.8 S).
double publishedRunoff(double cn, double rain) {
    const double s = 254.0 * (100.0 / cn - 1.0);
    return rain > 0.2 * s ? (rain - 0.2 * s) * (rain - 0.2 * s) / (rain + 0.8 * s) : 0.0;
}

}  // namespace

// Top layers at SW 0.2 with SAT 0.45 and LL 0.15 make the abstraction
// factor 0.15 x 2 x (0.25 / 0.375) = 0.2, the published method's.
TEST(Runoff, CurveNumberMatchesThePublishedMethod) {
    const Layer top{10.0f, 0.15f, 0.30f, 0.45f, 0.20f};
    struct Case {
        float cn, rain, runoff;
    };
    for (const Case& c : std::vector<Case>{{75, 50, 9.3f}, {85, 100, 61.0f}, {60, 25, 0.0f}}) {
        const SOILPR sp = profile({top, top}, 0.5f, c.cn);
        float runoff, mm, cm;
        SCSRUN(sp, c.rain, runoff, mm, cm);
        EXPECT_NEAR(runoff, c.runoff, 0.05f) << "CN " << c.cn << " rain " << c.rain;
        EXPECT_FLOAT_EQ(mm, c.rain - runoff);
        EXPECT_FLOAT_EQ(cm, 0.1f * (c.rain - runoff));
    }
    for (float cn : {60.0f, 70.0f, 80.0f, 90.0f, 98.0f}) {
        for (float rain : {10.0f, 25.0f, 60.0f, 120.0f, 200.0f}) {
            const SOILPR sp = profile({top, top}, 0.5f, cn);
            float runoff, mm, cm;
            SCSRUN(sp, rain, runoff, mm, cm);
            EXPECT_NEAR(runoff, publishedRunoff(cn, rain), 0.01 + 1e-4 * rain)
                << "CN " << cn << " rain " << rain;
        }
    }
}

TEST(Runoff, WetterTopLayersGiveMoreRunoff) {
    float previous = -1.0f;
    for (float sw : {0.15f, 0.20f, 0.25f, 0.30f, 0.35f, 0.40f, 0.45f}) {
        const Layer l{10.0f, 0.15f, 0.30f, 0.45f, sw};
        const SOILPR sp = profile({l, l}, 0.5f, 75.0f);
        float runoff, mm, cm;
        SCSRUN(sp, 50.0f, runoff, mm, cm);
        EXPECT_GT(runoff, previous) << "SW " << sw;
        previous = runoff;
    }
    // Saturated top layers: no abstraction, Q = P^2 / (P + S).
    const double s = 254.0 * (100.0 / 75.0 - 1.0);
    EXPECT_NEAR(previous, 50.0 * 50.0 / (50.0 + s), 1e-3);
}

TEST(Runoff, OneLayerProfileUsesItsTopLayerForBoth) {
    const Layer l{20.0f, 0.15f, 0.30f, 0.45f, 0.25f};
    SOILPR one = profile({l}, 0.5f, 80.0f);
    one.SW[1] = 0.0f;  // nothing below the profile may count
    one.SAT[1] = 0.0f;
    one.LL[1] = 0.0f;
    const SOILPR two = profile({l, l}, 0.5f, 80.0f);
    float r1, r2, mm, cm;
    SCSRUN(one, 60.0f, r1, mm, cm);
    SCSRUN(two, 60.0f, r2, mm, cm);
    EXPECT_TRUE(std::isfinite(r1));
    EXPECT_FLOAT_EQ(r1, r2);
}

// Infiltration of a day into layers of 10 cm (LL 0.1, DUL 0.3, SAT 0.4,
// SLDR 0.5): what each layer keeps, passes on, backs up and drains.
TEST(Infiltration, SaturationBacksUpAndConductivityCaps) {
    struct Case {
        const char* what;
        std::vector<Layer> layers;
        float inflcm;
        std::vector<float> sw, dnflow;
        float runoff, drain;
    };
    const Layer atDul{10.0f, 0.1f, 0.3f, 0.4f, 0.3f};
    const Layer dry{10.0f, 0.1f, 0.3f, 0.4f, 0.15f};
    Layer saturatedSlow{10.0f, 0.1f, 0.3f, 0.4f, 0.4f, 0.01f};  // passes 0.24 cm a day
    Layer slowTop = atDul;
    slowTop.ssks = 0.05f;  // 1.2 cm a day
    Layer unlimited = atDul;
    unlimited.ssks = -99.0f;
    const std::vector<Case> cases = {
        // 6 cm onto a saturated third layer that passes 0.24 cm: the layers
        // above fill to saturation and 37.6 mm run off.
        {"saturated layer backs up",
         {atDul, atDul, saturatedSlow},
         6.0f,
         {0.4f, 0.4f, 0.4f},
         {1.24f, 0.24f, 0.24f},
         37.6f,
         2.4f},
        {"top layer capped at 24 x SSKS",
         {slowTop, atDul},
         3.0f,
         {0.4f, 0.35f},
         {1.2f, 0.7f},
         8.0f,
         7.0f},
        {"SSKS 0 sets no limit", {atDul, atDul}, 3.0f, {0.35f, 0.35f}, {2.5f, 2.0f}, 0.0f, 20.0f},
        {"SSKS below 0 sets no limit",
         {unlimited, atDul},
         3.0f,
         {0.35f, 0.35f},
         {2.5f, 2.0f},
         0.0f,
         20.0f},
        {"a dry layer keeps what it gets",
         {dry, dry},
         1.0f,
         {0.25f, 0.15f},
         {0.0f, 0.0f},
         0.0f,
         0.0f},
        // 1.8 cm brings layer 1 to 0.33, which drains 0.15 cm into layer 2.
        {"drains down to DUL", {dry, dry}, 1.8f, {0.315f, 0.165f}, {0.15f, 0.0f}, 0.0f, 0.0f},
    };
    for (const Case& c : cases) {
        SOILPR sp = profile(c.layers);
        const double before = water(sp);
        LayerArray dnflow{};
        float drain = 0.0f, runoff = 0.0f;
        int32_t flag = 0;
        INFDRN(sp, c.inflcm, dnflow, drain, flag, runoff);
        for (size_t l = 0; l < c.sw.size(); ++l) {
            EXPECT_NEAR(sp.SW[l], c.sw[l], 1e-5) << c.what << " layer " << l + 1;
            EXPECT_NEAR(dnflow[l], c.dnflow[l], 1e-5) << c.what << " layer " << l + 1;
        }
        EXPECT_NEAR(runoff, c.runoff, 1e-4) << c.what;
        EXPECT_NEAR(drain, c.drain, 1e-4) << c.what;
        EXPECT_EQ(flag, 1) << c.what;
        // Nothing is lost: stored + runoff + drainage = infiltration.
        EXPECT_NEAR((water(sp) - before) * 10 + runoff + drain, c.inflcm * 10, 1e-4) << c.what;
    }
}

TEST(Infiltration, ASmallResidueOfBackedUpWaterRunsOff) {
    // The excess above a saturated layer that the layers above cannot take
    // completely always leaves as runoff, however small it is.
    const Layer nearlyFull{10.0f, 0.1f, 0.3f, 0.4f, 0.399995f};
    Layer stuck{10.0f, 0.1f, 0.3f, 0.4f, 0.4f, 1e-6f};
    SOILPR sp = profile({nearlyFull, stuck}, 0.0f);
    const double before = water(sp);
    LayerArray dnflow{};
    float drain = 0.0f, runoff = 0.0f;
    int32_t flag = 0;
    INFDRN(sp, 0.00015f, dnflow, drain, flag, runoff);
    EXPECT_NEAR((water(sp) - before) * 10 + runoff + drain, 0.0015, 2e-5);
    EXPECT_GT(runoff, 0.0005f);
}

TEST(Drainage, DaysWithoutInfiltration) {
    const Layer wet{10.0f, 0.1f, 0.3f, 0.4f, 0.38f};
    struct Case {
        const char* what;
        float ssks3;
        std::vector<float> sw;
        float drain;
    };
    const std::vector<Case> cases = {
        {"free drainage", 0.0f, {0.34f, 0.34f, 0.34f}, 12.0f},
        // The bottom passes 0.48 cm: layer 3 fills to saturation, the rest
        // stays in layer 2.
        {"slow bottom layer", 0.02f, {0.34f, 0.352f, 0.4f}, 4.8f},
    };
    for (const Case& c : cases) {
        Layer bottom = wet;
        bottom.ssks = c.ssks3;
        SOILPR sp = profile({wet, wet, bottom});
        const double before = water(sp);
        LayerArray dnflow{};
        float drain = 0.0f;
        int32_t flag = 0;
        DRNLYR(sp, dnflow, drain, flag);
        for (size_t l = 0; l < 3; ++l) EXPECT_NEAR(sp.SW[l], c.sw[l], 1e-5) << c.what << l;
        EXPECT_NEAR(drain, c.drain, 1e-4) << c.what;
        EXPECT_EQ(flag, 1);
        EXPECT_NEAR((water(sp) - before) * 10 + drain, 0.0, 1e-4) << c.what;
    }
    // A profile at DUL does not drain.
    SOILPR sp = profile({{10, 0.1f, 0.3f, 0.4f, 0.3f}, {10, 0.1f, 0.3f, 0.4f, 0.3f}});
    LayerArray dnflow{};
    float drain = 1.0f;
    int32_t flag = 1;
    DRNLYR(sp, dnflow, drain, flag);
    EXPECT_EQ(flag, 0);
    EXPECT_EQ(drain, 0.0f);
}

TEST(UnsaturatedFlow, BetweenNeighbouringLayers) {
    struct Case {
        const char* what;
        std::vector<Layer> layers;
        float soilev;
    };
    const std::vector<Case> cases = {
        {"dry above, wet below",
         {{10, 0.1f, 0.3f, 0.4f, 0.12f}, {10, 0.1f, 0.3f, 0.4f, 0.3f}},
         0.0f},
        {"wet above, dry below",
         {{10, 0.1f, 0.3f, 0.4f, 0.3f}, {10, 0.1f, 0.3f, 0.4f, 0.12f}},
         0.0f},
        {"thin top layer",
         {{4, 0.1f, 0.3f, 0.4f, 0.12f},
          {10, 0.1f, 0.3f, 0.4f, 0.3f},
          {10, 0.1f, 0.3f, 0.4f, 0.12f}},
         2.0f},
    };
    for (const Case& c : cases) {
        SOILPR sp = profile(c.layers);
        LayerArray esw{};
        for (size_t l = 0; l < c.layers.size(); ++l) esw[l] = sp.DUL[l] - sp.LL[l];
        const double before = water(sp);
        LayerArray upflow{};
        const SOILPR start = sp;
        CAPFLW(sp, esw, c.soilev, upflow);
        // Only the soil evaporation leaves the profile.
        EXPECT_NEAR((water(sp) - before) * 10, -c.soilev, 1e-4) << c.what;
        const size_t n = c.layers.size();
        for (size_t l = 0; l < n; ++l) {
            // The top layer may dry below LL by evaporation, no layer by flow.
            EXPECT_GE(sp.SW[l], l == 0 ? 0.0f : sp.LL[l] - 1e-6f) << c.what;
            EXPECT_LE(sp.SW[l], sp.SAT[l] + 1e-6f) << c.what;
        }
        // What crossed the last boundary is what the bottom layer lost.
        EXPECT_NEAR(upflow[n - 2], (start.SW[n - 1] - sp.SW[n - 1]) * sp.LAYTHK[n - 1], 1e-6)
            << c.what;
        EXPECT_NE(upflow[n - 2], 0.0f) << c.what;
        if (c.layers[0].thk < 5.0f) {
            EXPECT_EQ(upflow[0], 0.0f) << c.what;
            EXPECT_NEAR(sp.SW[0], start.SW[0] - 0.1f * c.soilev / 4.0f, 1e-6) << c.what;
        }
    }
    // Upward flow fills the upper layer to DUL at most.
    SOILPR sp = profile({{5, 0.1f, 0.3f, 0.4f, 0.29f}, {5, 0.1f, 0.3f, 0.4f, 0.4f}});
    LayerArray esw{0.2f, 0.2f}, upflow{};
    CAPFLW(sp, esw, 0.0f, upflow);
    EXPECT_FLOAT_EQ(sp.SW[0], 0.3f);
    EXPECT_NEAR(upflow[0], 0.05f, 1e-6);
    EXPECT_NEAR(sp.SW[1], 0.39f, 1e-6);
}

TEST(WaterTable, TopOfTheHighestSaturatedLayer) {
    const Layer wet{10.0f, 0.1f, 0.3f, 0.4f, 0.4f}, moist{10.0f, 0.1f, 0.3f, 0.4f, 0.3f};
    struct Case {
        const char* what;
        std::vector<Layer> layers;
        float depth;
    };
    for (const Case& c : std::vector<Case>{
             {"none saturated", {moist, moist, moist, moist}, 40.0f},
             {"layer 3 below an unsaturated layer 2", {moist, moist, wet, wet}, 20.0f},
             {"layer 3 alone", {moist, moist, wet, moist}, 20.0f},
             {"layers 1 and 3", {wet, moist, wet, moist}, 0.0f},
         }) {
        EXPECT_FLOAT_EQ(SATDEP(profile(c.layers)), c.depth) << c.what;
    }
}

TEST(Solutes, NitrateMovesDownWithDrainage) {
    SOILPR sp = profile({{10, 0.1f, 0.3f, 0.4f, 0.32f},
                         {10, 0.1f, 0.3f, 0.4f, 0.32f},
                         {10, 0.1f, 0.3f, 0.4f, 0.32f}});
    LayerArray no3{20.0f, 10.0f, 5.0f}, conc{}, kgppm{}, bd{}, ad{}, dn{0.5f, 0.8f, 1.0f}, up{};
    kgppm.fill(1.0f / (1.3f * 10.0f * 0.1f));
    bd.fill(1.3f);
    float leached = 0.0f;
    const double total = no3[0] + no3[1] + no3[2];
    NFLUX(FlowDirection::Down, Solute::Nitrate, no3, conc, kgppm, dn, up, leached, sp, bd, ad);
    EXPECT_NEAR(no3[0] + no3[1] + no3[2] + leached, total, 1e-4);
    // Layer 1 loses 0.5 / (3.2 + 0.5) of what is above its residue.
    const float residue = 0.25f / kgppm[0];
    EXPECT_NEAR(no3[0], 20.0f - (20.0f - residue) * 0.5f / 3.7f, 1e-4);
    EXPECT_GT(leached, 0.0f);
    EXPECT_NEAR(conc[2], no3[2] * kgppm[2], 1e-6);
    // A layer at its residue keeps it.
    LayerArray low{0.25f / kgppm[0]}, lowConc{};
    float none = 0.0f;
    NFLUX(FlowDirection::Down, Solute::Nitrate, low, lowConc, kgppm, dn, up, none, sp, bd, ad);
    EXPECT_NEAR(low[0], 0.25f / kgppm[0], 1e-6);
}

TEST(Solutes, UpwardFlowCarriesNitrogenUpAndDownwardFlowDown) {
    SOILPR sp = profile({{10, 0.1f, 0.3f, 0.4f, 0.2f},
                         {10, 0.1f, 0.3f, 0.4f, 0.25f},
                         {10, 0.1f, 0.3f, 0.4f, 0.28f}});
    LayerArray kgppm{}, bd{}, ad{}, dn{};
    kgppm.fill(1.0f / 1.3f);
    bd.fill(1.3f);
    struct Case {
        const char* what;
        LayerArray up;
    };
    for (const Case& c : std::vector<Case>{{"upward everywhere", {0.2f, 0.1f}},
                                           {"mixed directions", {0.2f, -0.3f}}}) {
        LayerArray urea{5.0f, 5.0f, 5.0f}, conc{};
        float leached = 0.0f;
        NFLUX(FlowDirection::Up, Solute::Urea, urea, conc, kgppm, dn, c.up, leached, sp, bd, ad);
        EXPECT_NEAR(urea[0] + urea[1] + urea[2] + leached, 15.0f, 1e-4) << c.what;
        EXPECT_GT(urea[0], 5.0f) << c.what;  // the top gained from below
        EXPECT_EQ(leached, 0.0f) << c.what;
    }
}

TEST(Solutes, NeverMoreThanALayerHolds) {
    // A thin, dry layer under a strong upward flow: at most half of what it
    // holds above its residue moves up in a day.
    SOILPR sp = profile({{10, 0.1f, 0.3f, 0.4f, 0.3f}, {1, 0.05f, 0.3f, 0.4f, 0.1f}});
    LayerArray kgppm{}, bd{}, ad{}, dn{}, up{0.5f};
    kgppm.fill(1.0f);
    bd.fill(1.3f);
    LayerArray urea{0.0f, 4.0f}, conc{};
    float leached = 0.0f;
    NFLUX(FlowDirection::Up, Solute::Urea, urea, conc, kgppm, dn, up, leached, sp, bd, ad);
    EXPECT_FLOAT_EQ(urea[1], 2.0f);
    EXPECT_FLOAT_EQ(urea[0], 2.0f);
}

TEST(Uptake, CapacityStressAndExtraction) {
    SOILPR sp = profile({{10, 0.1f, 0.3f, 0.4f, 0.25f},
                         {20, 0.12f, 0.3f, 0.4f, 0.38f},
                         {20, 0.15f, 0.3f, 0.4f, 0.15f}});
    LayerArray rtl{1.5f, 0.8f, 0.3f};
    SWLAYR sl;
    float imdep = 0, ireff = 0, awdef = 0;
    WBINIT(sp, imdep, ireff, awdef, sl);
    EXPECT_FLOAT_EQ(sl.UPTEXP[0], 120.0f - 250.0f * 0.1f);
    float tot = 0, aer = 0;
    RTUPTK(sp, rtl, sl.UPTEXP, 0.03f, 0.04f, tot, aer);
    // Layer 1: the uptake per root length is the exponential, below its cap.
    const double u1 = 0.00132 * std::exp((0.25 - 0.1) * 95.0) / (7.01 - std::log(1.5));
    EXPECT_NEAR(sp.LAYUPT[0], std::min(u1, 0.03) * 10 * 1.5, 1e-6);
    // Layer 2 lacks air (0.02 of 0.04): half the cap.
    EXPECT_NEAR(sp.LAYUPT[1], 0.5 * 0.03 * 20 * 0.8, 1e-5);
    EXPECT_EQ(sp.LAYUPT[2], 0.0f);  // at its lower limit
    EXPECT_NEAR(tot, sp.LAYUPT[0] + sp.LAYUPT[1], 1e-6);
    EXPECT_NEAR(aer, 0.5 * 20 * 0.8 / (10 * 1.5 + 20 * 0.8 + 20 * 0.3), 1e-5);

    struct Stress {
        float trans, totupt, wftran, turfac, transAfter;
    };
    for (const Stress& c : std::vector<Stress>{{5.0f, 1.0f, 1.0f, 1.0f, 5.0f},
                                               {5.0f, 0.6f, 1.0f, 0.8f, 5.0f},
                                               {5.0f, 0.25f, 0.5f, 1.0f / 3.0f, 2.5f},
                                               {0.0f, 0.0f, 1.0f, 1.0f, 0.0f}}) {
        float trans = c.trans, wf = 0, tf = 0;
        WSTRES(trans, c.totupt, 1.5f, wf, tf);
        EXPECT_NEAR(wf, c.wftran, 1e-6) << c.totupt;
        EXPECT_NEAR(tf, c.turfac, 1e-6) << c.totupt;
        EXPECT_NEAR(trans, c.transAfter, 1e-6) << c.totupt;
    }

    // Extraction takes the transpiration in proportion and never below LL.
    const double before = water(sp);
    float trans = 4.0f;
    RWUSUB(sp, trans, tot);
    EXPECT_NEAR((before - water(sp)) * 10, trans, 1e-4);
    EXPECT_NEAR(trans, 4.0f, 1e-4);
    for (size_t l = 0; l < 3; ++l) EXPECT_GE(sp.SW[l], sp.LL[l]);
    // With more demand than water, the layers stop at LL.
    SOILPR dry = profile({{10, 0.1f, 0.3f, 0.4f, 0.1001f}});
    dry.LAYUPT[0] = 0.05f;
    float big = 0.5f, cap = 0.05f;
    RWUSUB(dry, big, cap);
    EXPECT_FLOAT_EQ(dry.SW[0], 0.1f);
    EXPECT_NEAR(big, 0.01f, 1e-4);  // the 0.001 cm it held above LL
}

TEST(WaterBalanceStart, ProfileTotalsAndEvaporationStage) {
    struct Case {
        const char* what;
        float sw1, slu1;
        float estg1, estg2;
    };
    // A 10 cm top layer, LL 0.1, DUL 0.3: Y = (0.3 - SW) x 100 mm.
    for (const Case& c : std::vector<Case>{
             {"at DUL", 0.3f, 6.0f, 0.0f, 0.0f},
             {"above DUL", 0.35f, 6.0f, 0.0f, 0.0f},
             {"deficit within stage 1", 0.26f, 6.0f, 4.0f, 0.0f},
             {"deficit beyond stage 1", 0.2f, 6.0f, 6.0f, 4.0f},
             {"stage 1 limit not given", 0.2f, 0.0f, 6.0f, 4.0f},
         }) {
        SimState s;
        s.names.WATER = 'Y';
        s.names.INCON = 'M';
        s.soil = profile({{10, 0.1f, 0.3f, 0.4f, 0}, {20, 0.12f, 0.3f, 0.42f, 0}}, 0.5f, 150.0f);
        s.soil.SLU1 = c.slu1;
        s.initial.SH2O = {c.sw1, 0.0f};  // layer 2 not given: its DUL
        s.field.ICWD = 75.0f;
        const float tsw = WBSTRT(s);
        EXPECT_NEAR(s.water.ESTG1, c.estg1, 1e-4) << c.what;
        EXPECT_NEAR(s.water.ESTG2, c.estg2, 1e-4) << c.what;
        EXPECT_NEAR(s.water.TSTG2, (c.estg2 / 3.5f) * (c.estg2 / 3.5f), 1e-4) << c.what;
        EXPECT_FLOAT_EQ(s.soil.SW[1], 0.3f) << c.what;
        EXPECT_NEAR(tsw, c.sw1 * 10 + 0.3f * 20, 1e-5) << c.what;
        EXPECT_FLOAT_EQ(s.water.TSWINI, tsw);
        EXPECT_NEAR(s.water.TLL, 1.0f + 2.4f, 1e-5);
        EXPECT_NEAR(s.water.TSAT, 4.0f + 8.4f, 1e-5);
        EXPECT_NEAR(s.water.EXTSW, tsw - 3.4f, 1e-5);
        EXPECT_FLOAT_EQ(s.soil.SLRO, 100.0f);  // the curve number stays within 1.5..100
        EXPECT_FLOAT_EQ(s.soil.SCSRET, 0.0f);
        EXPECT_FLOAT_EQ(s.soil.SLU1, 6.0f);
        EXPECT_FLOAT_EQ(s.water.WTDEP, 75.0f);
        EXPECT_NEAR(s.soil.EVFLOR, 0.9f - 0.00038f * 400.0f, 1e-6);
    }
    // A carried-over season keeps the water it brought.
    SimState s;
    s.names.WATER = 'Y';
    s.names.INCON = 'S';
    s.soil = profile({{10, 0.1f, 0.3f, 0.4f, 0.22f}});
    s.initial.SH2O = {0.3f};
    s.water.AWFRAC = 0.4f;
    WBSTRT(s);
    EXPECT_FLOAT_EQ(s.soil.SW[0], 0.22f);
    EXPECT_FLOAT_EQ(s.water.AWFRAC, 0.4f);
    // The lowest curve number is 1.5; a dry top layer is raised to its floor.
    s.soil.SLRO = 0.0f;
    s.soil.SW[0] = 0.01f;
    WBSTRT(s);
    EXPECT_NEAR(s.soil.SCSRET, 254.0f * (100.0f / 1.5f - 1.0f), 0.01f);
    EXPECT_FLOAT_EQ(s.soil.SW[0], s.soil.EVFLOR * 0.1f);
}

TEST(WaterBalanceStart, ProfilesOutsideTheModelAreKeyed) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    const Layer good{10, 0.1f, 0.3f, 0.4f, 0.2f};
    struct Case {
        const char* what;
        std::vector<Layer> layers;
        float sldr;
        const char* pattern;
    };
    const std::vector<Case> cases = {
        {"no layers", {}, 0.5f, "no layers(.|\n)*Line:     0   Error key: WBSTRT"},
        {"zero thickness",
         {good, {0, 0.1f, 0.3f, 0.4f, 0.2f}},
         0.5f,
         "positive thickness(.|\n)*Line:     2   Error key: WBSTRT"},
        {"DUL at LL",
         {good, {10, 0.2f, 0.2f, 0.4f, 0.2f}},
         0.5f,
         "drained(.|\n)*Line:     2   Error key: WBSTRT"},
        {"negative LL",
         {{10, -0.1f, 0.2f, 0.4f, 0.2f}},
         0.5f,
         "negative lower limit(.|\n)*Line:     1   Error key: WBSTRT"},
        {"SAT below DUL",
         {{10, 0.1f, 0.3f, 0.25f, 0.2f}},
         0.5f,
         "saturated(.|\n)*Line:     1   Error key: WBSTRT"},
        {"missing SLDR", {good}, -99.0f, "SLDR(.|\n)*Error key: WBSTRT"},
    };
    for (const Case& c : cases) {
        SimState s;
        s.names.WATER = 'Y';
        s.names.INCON = 'M';
        s.names.soils.name = "SOIL.SOL";
        s.soil = profile(c.layers, c.sldr);
        for (size_t l = 0; l < c.layers.size(); ++l) s.initial.SH2O[l] = c.layers[l].sw;
        EXPECT_KEYED(WBSTRT(s), c.pattern) << c.what;
    }
    // Without the water balance the profile is not checked.
    SimState s;
    s.names.WATER = 'N';
    s.soil = profile({{10, 0.1f, 0.05f, 0.04f, 0.2f}}, -99.0f);
    EXPECT_EQ(WBSTRT(s), 0.0f);
}

namespace {

// A two-layer day of the daily driver.
SimState dayState(char water, char hydro, char evapo) {
    SimState s;
    s.names.WATER = water;
    s.names.HYDRO = hydro;
    s.names.EVAPO = evapo;
    s.names.IRRIG = 'N';
    s.names.NITRO = 'N';
    s.names.INCON = 'M';
    s.soil = profile({{10, 0.1f, 0.3f, 0.4f, 0}, {20, 0.12f, 0.3f, 0.42f, 0}}, 0.5f, 80.0f);
    s.initial.SH2O = {0.2f, 0.25f};
    s.run.SDATE = s.run.CURDAT = s.run.PDATE = 91150;
    HRDAY& w = s.weather;
    w.SRAD = 20, w.TMAX = 28, w.TMIN = 15, w.TMEAN = 21, w.DEW = 12, w.WIND = 150, w.WNDHT = 2;
    w.CLOUDS = 0.3f, w.CO2 = 350, w.RAIN = 40;
    return s;
}

void day(SimState& s) {
    float wfphot = 0.0f, turfac = 0.0f;
    WATBAL(s, WaterCrop{}, wfphot, turfac);
    EXPECT_EQ(wfphot, 1.0f);  // no crop, no stress
    EXPECT_EQ(turfac, 1.0f);
}

}  // namespace

TEST(DailyDriver, SwitchesOfTheBalance) {
    // Without the water balance nothing moves.
    {
        SimState s = dayState('N', 'R', 'R');
        WBSTRT(s);
        const LayerArray sw = s.soil.SW;
        s.water.AWDEF = 3.0f;
        s.water.SWFOLD = 0.2f;
        day(s);
        EXPECT_EQ(s.soil.SW, sw);
        EXPECT_EQ(s.water.AWDEF, 0.0f);
        EXPECT_EQ(s.water.SWFOLD, 1.0f);
        EXPECT_EQ(s.water.CUMPRC, 0.0f);
    }
    // Without the hydrology: the totals run, nothing enters the soil or
    // leaves it; the rain and the irrigation run off.
    {
        SimState s = dayState('Y', 'N', 'R');
        s.names.IRRIG = 'R';
        s.events.schedule.IDATE[0] = 91150;
        s.events.schedule.IRVAL[0] = 20;
        s.events.schedule.count = 1;
        WBSTRT(s);
        const LayerArray sw = s.soil.SW;
        day(s);
        EXPECT_EQ(s.soil.SW, sw);
        EXPECT_EQ(s.water.CUMPRC, 40.0f);
        EXPECT_EQ(s.water.IRRCUM, 20.0f);
        EXPECT_EQ(s.water.CUMDRN + s.water.CUMSE + s.water.CUMTR, 0.0f);
        EXPECT_FLOAT_EQ(s.water.CUMROF, 60.0f);
        EXPECT_FLOAT_EQ(s.water.WINPUT, 60.0f);
    }
    // The hourly model's evaporation terms are kept and taken from the soil.
    {
        SimState s = dayState('Y', 'R', 'Z');
        s.weather.RAIN = 0;
        WBSTRT(s);
        s.water.SOILEV = 1.5f;
        const double before = water(s.soil);
        day(s);
        EXPECT_EQ(s.water.SOILEV, 1.5f);
        EXPECT_EQ(s.water.POTET, 0.0f);
        EXPECT_NEAR((before - water(s.soil)) * 10, 1.5, 1e-4);
    }
    // ... but not without the hydrology: then nothing leaves the soil.
    {
        SimState s = dayState('Y', 'N', 'Z');
        WBSTRT(s);
        s.water.SOILEV = 1.5f;
        s.water.TRANS = 2.0f;
        const LayerArray sw = s.soil.SW;
        day(s);
        EXPECT_EQ(s.soil.SW, sw);
        EXPECT_EQ(s.water.SOILEV + s.water.TRANS, 0.0f);
        EXPECT_EQ(s.water.CUMSE + s.water.CUMTR + s.water.CUMET, 0.0f);
    }
    // A trace of rain is no rain.
    {
        SimState s = dayState('Y', 'R', 'R');
        s.weather.RAIN = 0.0001f;
        WBSTRT(s);
        day(s);
        EXPECT_EQ(s.layerWater.RUNOFF, 0.0f);
        EXPECT_EQ(s.layerWater.INFLMM, 0.0f);
    }
    // Snow: at 1.0 degree the rain is stored; a warm day melts it.
    {
        SimState s = dayState('Y', 'R', 'R');
        s.weather.TMAX = 1.0f;
        s.weather.TMIN = -5.0f;
        WBSTRT(s);
        day(s);
        EXPECT_EQ(s.weather.RAIN, 0.0f);
        EXPECT_EQ(s.layerWater.SNOWST, 40.0f);
        EXPECT_EQ(s.water.WINPUT, 0.0f);
        EXPECT_EQ(s.layerWater.RUNOFF, 0.0f);
        s.run.CURDAT = 91151;
        s.weather.TMAX = 6.0f;
        s.weather.RAIN = 5.0f;
        day(s);
        EXPECT_FLOAT_EQ(s.layerWater.SNOWST, 40.0f - 8.0f);  // 6 + 0.4 x 5 melted
        EXPECT_FLOAT_EQ(s.weather.RAIN, 13.0f);
        EXPECT_FLOAT_EQ(s.water.CUMPRC, 13.0f);
    }
}

TEST(DailyDriver, ATraceOfInfiltrationStaysInTheSoil) {
    // 0.0009 mm of irrigation is too little to route through the layers; it
    // still enters the top layer rather than vanish from the balance.
    SimState s = dayState('Y', 'R', 'N');
    s.weather.RAIN = 0.0f;
    s.names.IRRIG = 'F';
    s.autoMgmt.irrig.IRAMT = 0.0009f;
    s.autoMgmt.irrig.ITHRL = 100.0f;
    s.autoMgmt.irrig.IREFF = 1.0f;
    WBSTRT(s);
    s.water.AWFRAC = 0.5f;
    const double before = water(s.soil);
    day(s);
    EXPECT_FLOAT_EQ(s.layerWater.IRRAMT, 0.0009f);
    EXPECT_NEAR((water(s.soil) - before) * 10, 0.0009, 2e-5);
}

TEST(DailyDriver, FirstDayCompletesTheIrrigationSettings) {
    struct Case {
        const char* what;
        std::vector<Layer> layers;
        float imdep, ireff;
        float imdepAfter, ireffAfter;
    };
    const Layer l{10, 0.1f, 0.3f, 0.4f, 0.2f};
    for (const Case& c : std::vector<Case>{
             {"given", {l, l, l, l}, 25.0f, 0.7f, 25.0f, 0.7f},
             {"top three layers", {l, l, l, l}, 0.0f, 0.0f, 30.0f, 1.0f},
             {"a two-layer profile", {l, l}, -99.0f, -99.0f, 20.0f, 1.0f},
         }) {
        SimState s = dayState('Y', 'R', 'R');
        s.soil = profile(c.layers);
        s.initial.SH2O.fill(0.2f);
        s.autoMgmt.irrig.IMDEP = c.imdep;
        s.autoMgmt.irrig.IREFF = c.ireff;
        WBSTRT(s);
        day(s);
        EXPECT_FLOAT_EQ(s.autoMgmt.irrig.IMDEP, c.imdepAfter) << c.what;
        EXPECT_FLOAT_EQ(s.autoMgmt.irrig.IREFF, c.ireffAfter) << c.what;
    }
}

TEST(DailyDriver, AvailableWaterOfTheManagementDepth) {
    // 25 cm over layers of 10, 10 and 20 cm: the third counts with 5 cm.
    SOILPR sp = profile({{10, 0.1f, 0.3f, 0.4f, 0.2f},
                         {10, 0.1f, 0.3f, 0.4f, 0.25f},
                         {20, 0.1f, 0.3f, 0.4f, 0.12f}});
    SWLAYR sl;
    WBSTAT wb;
    WBSUM(sp, 0.0f, 25.0f, sl, wb);
    const float a = 0.1f * 10 + 0.15f * 10 + 0.02f * 5, b = 0.2f * 25;
    EXPECT_NEAR(wb.AWFRAC, a / b, 1e-5);
    EXPECT_NEAR(wb.AWDEF, b - a, 1e-5);
    EXPECT_NEAR(wb.TSW, 2.0f + 2.5f + 2.4f, 1e-5);
    // The stress memory returns the factor of four days before.
    for (float f : {0.9f, 0.8f, 0.7f, 0.6f, 0.5f}) {
        wb.WFTRAN = f;
        WBSUM(sp, 0.0f, 25.0f, sl, wb);
    }
    EXPECT_FLOAT_EQ(wb.SWFOLD, 0.9f);
}

namespace {

// A dry day of a rooted crop, its water balance started.
SimState rootedDay() {
    SimState s = dayState('Y', 'R', 'R');
    s.weather.RAIN = 0;
    s.soil.UPTRAT = 1.5f;
    s.soil.RTAIR = 0.04f;
    s.water.UPTMAX = 0.03f;
    s.water.RTLDEN = {1.0f, 0.5f};
    WBSTRT(s);
    return s;
}

}  // namespace

TEST(DailyDriver, CropEmergesTheDayAfterItsEmergenceDate) {
    for (int32_t emergence : {91150, 91149}) {
        SimState s = rootedDay();
        float wfphot = 0.0f, turfac = 0.0f;
        const double before = water(s.soil);
        s.run.EMRDAT = emergence;
        WATBAL(s, WaterCrop{3.0f, 0.9f}, wfphot, turfac);
        const bool emerged = emergence < s.run.CURDAT;
        EXPECT_EQ(s.water.TRANS > 0.0f, emerged) << emergence;
        EXPECT_EQ(s.water.EP, s.water.TRANS);
        EXPECT_EQ(wfphot, s.water.WFTRAN);
        EXPECT_EQ(turfac, s.water.TURFAC);
        EXPECT_NEAR((before - water(s.soil)) * 10, s.water.SOILEV + s.water.TRANS, 1e-4);
    }
}

// A season of the sample weather on an invented silt loam over clay: the
// daily balance and the season totals close.
class SampleSeason : public testing::Test {
  protected:
    void SetUp() override {
        const fs::path source = vortatest::sourceRoot();
        ASSERT_TRUE(fs::exists(source / "data" / "VORTA35" / "WEATHER" / "VRKL9101.WTH"));
        ::setenv("VORTA_DRIVE_C", (source / "data").c_str(), 1);
    }
    void TearDown() override { ::unsetenv("VORTA_DRIVE_C"); }
};

TEST_F(SampleSeason, DailyBalanceAndSeasonTotalsClose) {
    struct Config {
        const char* what;
        char evapo, irrig;
        float ireff, ithrl;
        bool canopy;
    };
    // A bare soil dries little below its top layers: its automatic
    // irrigation starts at a high threshold.
    const std::vector<Config> configs = {
        {"bare soil, Priestley-Taylor, rainfed", 'R', 'N', 1.0f, 50.0f, false},
        {"bare soil, Penman, automatic refill at 0.8 efficiency", 'P', 'A', 0.8f, 90.0f, false},
        {"bare soil, fixed automatic amounts, no efficiency given", 'R', 'F', 0.0f, 90.0f, false},
        {"canopy with roots, automatic refill", 'R', 'A', 1.0f, 50.0f, true},
    };
    // Thickness, LL, DUL, SAT, initial water, SSKS (the bottom layer passes
    // little, so wet spells back water up).
    const std::vector<Layer> soil = {
        {5, 0.10f, 0.26f, 0.42f, 0.20f, 1.5f},  {10, 0.10f, 0.26f, 0.42f, 0.22f, 1.5f},
        {15, 0.11f, 0.27f, 0.41f, 0.24f, 1.0f}, {15, 0.12f, 0.28f, 0.40f, 0.26f, 0.8f},
        {15, 0.13f, 0.28f, 0.39f, 0.27f, 0.5f}, {30, 0.15f, 0.29f, 0.38f, 0.28f, 0.3f},
        {30, 0.17f, 0.30f, 0.37f, 0.29f, 0.2f}, {30, 0.18f, 0.30f, 0.37f, 0.30f, 0.01f},
    };
    for (const Config& c : configs) {
        SimState s;
        FNAMES& fn = s.names;
        fn.WATER = 'Y', fn.HYDRO = 'R', fn.NITRO = 'N', fn.INCON = 'M', fn.RNMODE = 'N';
        fn.EVAPO = c.evapo, fn.IRRIG = c.irrig, fn.WTHER = 'M';
        fn.weather = {"VRKL9101.WTH", "C:\\VORTA35\\WEATHER\\"};
        s.ids.CROP = c.canopy ? "SB" : "FA";
        s.soil = profile(soil, 0.4f, 78.0f);
        s.soil.SLU1 = 8.0f;
        for (size_t l = 0; l < soil.size(); ++l) s.initial.SH2O[l] = soil[l].sw;
        s.field.ICWD = -99.0f;
        s.autoMgmt.irrig.IMDEP = 30.0f;
        s.autoMgmt.irrig.ITHRL = c.ithrl;
        s.autoMgmt.irrig.IRAMT = 20.0f;
        s.autoMgmt.irrig.IREFF = c.ireff;
        s.run.SDATE = s.run.PDATE = 91001;
        s.run.HMTDAT = -99;
        WaterCrop crop;
        if (c.canopy) {
            crop = {3.0f, 0.85f};
            s.run.EMRDAT = 91000;
            s.water.RTLDEN = {1.5f, 1.2f, 0.9f, 0.6f, 0.4f, 0.2f, 0.1f, 0.0f};
            s.water.UPTMAX = 0.03f;
            s.soil.RTAIR = 0.04f;
            s.soil.UPTRAT = 1.5f;
        }

        fortio::Units units;
        double worst = 0.0, rain = 0.0, irrigation = 0.0, runoff = 0.0, drain = 0.0, evap = 0.0,
               trans = 0.0;
        float snow = 0.0f;
        float tsw = 0.0f;
        for (int32_t d = s.run.SDATE; d <= 91365; d = DAYADD(d, 1)) {
            s.run.CURDAT = d;
            s.run.DAS = s.run.DAP = DAYDIF(s.run.SDATE, d);
            WEATHR(units, s, 1, d % 1000);
            if (d == s.run.SDATE) tsw = WBSTRT(s);
            float wfphot, turfac;
            WATBAL(s, crop, wfphot, turfac, nullptr);
            const SWLAYR& sl = s.layerWater;
            const WBSTAT& wb = s.water;
            // Change of profile water (mm) = rain + irrigation - runoff -
            // drainage - soil evaporation - transpiration.
            const double change = (double(wb.TSW) - tsw) * 10.0;
            const double flows =
                double(s.weather.RAIN) + sl.IRRAMT - sl.RUNOFF - wb.DRAIN - wb.SOILEV - wb.TRANS;
            worst = std::max(worst, std::abs(change - flows));
            EXPECT_NEAR(change, flows, 0.001) << c.what << " on " << d;
            tsw = wb.TSW;
            rain += s.weather.RAIN, irrigation += sl.IRRAMT, runoff += sl.RUNOFF;
            drain += wb.DRAIN, evap += wb.SOILEV, trans += wb.TRANS;
            snow = std::max(snow, sl.SNOWST);
            for (size_t l = 0; l < soil.size(); ++l) {
                ASSERT_TRUE(s.soil.SW[l] >= s.soil.EVFLOR * s.soil.LL[l] - 1e-6f &&
                            s.soil.SW[l] <= s.soil.SAT[l] + 1e-6f)
                    << c.what << " on " << d << " layer " << l + 1 << ": " << s.soil.SW[l];
            }
        }
        const WBSTAT& wb = s.water;
        const float ireff = s.autoMgmt.irrig.IREFF;
        // The season's totals as the water balance output writes them.
        const double closing = double(wb.TSWINI) * 10 + double(wb.IRRCUM) * ireff + wb.CUMPRC -
                               wb.CUMDRN - wb.CUMROF - wb.CUMSE - wb.CUMTR - double(wb.TSW) * 10;
        EXPECT_NEAR(closing, 0.0, 0.01) << c.what;
        EXPECT_NEAR(wb.IRRCUM * ireff, irrigation, 0.01) << c.what;
        EXPECT_NEAR(wb.CUMPRC, rain, 0.01) << c.what;
        EXPECT_NEAR(wb.CUMROF, runoff, 0.01) << c.what;
        EXPECT_NEAR(wb.CUMDRN, drain, 0.01) << c.what;
        EXPECT_NEAR(wb.CUMSE, evap, 0.01) << c.what;
        EXPECT_NEAR(wb.CUMTR, trans, 0.01) << c.what;
        // A season that exercises the balance: snow, runoff, drainage,
        // evaporation and, where asked, irrigation and transpiration.
        EXPECT_GT(snow, 0.0f) << c.what;
        EXPECT_GT(wb.CUMROF, 1.0f) << c.what;
        EXPECT_GT(wb.CUMDRN, 1.0f) << c.what;
        EXPECT_GT(wb.CUMSE, 100.0f) << c.what;
        EXPECT_GT(wb.CUMPOT, wb.CUMSE) << c.what;
        EXPECT_EQ(wb.NIRAPP > 0, c.irrig != 'N') << c.what;
        EXPECT_EQ(wb.CUMTR > 0.0f, c.canopy) << c.what;
        EXPECT_FLOAT_EQ(ireff, c.ireff > 0.0f ? c.ireff : 1.0f) << c.what;
        std::printf(
            "[ season   ] %s: rain %.1f, irrigation %.1f (%d), runoff %.1f, drainage %.1f,"
            " soil evaporation %.1f, transpiration %.1f, potential ET %.1f;"
            " worst day %.2g mm, season %.2g mm\n",
            c.what, wb.CUMPRC, wb.IRRCUM, wb.NIRAPP, wb.CUMROF, wb.CUMDRN, wb.CUMSE, wb.CUMTR,
            wb.CUMPOT, worst, closing);
    }
}

// The day routine works for the crop that the model describes: fed the
// DayCrop that the legume's WATBAL builds, it gives what WATBAL gives; and
// it is the DayCrop, not the run's emergence date, that lets the crop take
// up water.
TEST(DailyDriver, TheDayRoutineTakesTheModelsCrop) {
    const auto start = [] {
        SimState s = rootedDay();
        s.run.EMRDAT = 91149;
        return s;
    };
    SimState a = start();
    float wfphot = 0.0f, turfac = 0.0f;
    WATBAL(a, WaterCrop{3.0f, 0.9f}, wfphot, turfac);

    for (const bool emerged : {true, false}) {
        SimState b = start();
        WBINIT(b.soil, b.autoMgmt.irrig.IMDEP, b.autoMgmt.irrig.IREFF, b.water.AWDEF, b.layerWater);
        WBRSET(b.names.EVAPO, b.names.HYDRO, b.soil.NLAYR, b.water, b.layerWater);
        const DayCrop crop{.emerged = emerged,
                           .GRNLAI = 3.0f,
                           .cover = 0.9f,
                           .UPTMAX = 0.03f,
                           .RTAIR = 0.04f,
                           .UPTRAT = 1.5f};
        const WaterStress stress = waterBalanceDay(b, crop);
        EXPECT_EQ(stress.WFTRAN, b.water.WFTRAN) << emerged;
        EXPECT_EQ(stress.TURFAC, b.water.TURFAC) << emerged;
        if (emerged) {
            EXPECT_GT(b.water.TRANS, 0.0f);
            EXPECT_EQ(b.water.TRANS, a.water.TRANS);
            EXPECT_EQ(b.water.SOILEV, a.water.SOILEV);
            EXPECT_EQ(stress.WFTRAN, wfphot);
            EXPECT_EQ(stress.TURFAC, turfac);
            for (size_t l = 0; l < 2; ++l) EXPECT_EQ(b.soil.SW[l], a.soil.SW[l]) << l;
        } else {
            EXPECT_EQ(b.water.TRANS, 0.0f);
            EXPECT_EQ(stress.WFTRAN, 1.0f);
            EXPECT_EQ(stress.TURFAC, 1.0f);
        }
    }
}

// The characteristic tables pass through saturation, the drained upper
// limit and the lower limit at their suctions and dry monotonically; a layer
// whose limits do not rise still gets a table that never wets as it dries.
TEST(CharacteristicTables, ThroughTheLimitsAndMonotonic) {
    LayerArray LL{}, DUL{}, SAT{};
    struct Layer {
        float ll, dul, sat;
    };
    const Layer layers[] = {{0.08f, 0.22f, 0.40f}, {0.25f, 0.38f, 0.48f},
                            {0.12f, 0.12f, 0.12f}, {0.0f, 0.10f, 0.35f}};
    for (size_t l = 0; l < 4; ++l) {
        LL[l] = layers[l].ll;
        DUL[l] = layers[l].dul;
        SAT[l] = layers[l].sat;
    }
    SWRTBL t;
    SWRTAB(4, LL, DUL, SAT, t);
    EXPECT_EQ(t.NLAYR, 4);
    const auto at = [&](float psi) {
        return static_cast<size_t>(std::find(t.PSI.begin(), t.PSI.end(), psi) - t.PSI.begin());
    };
    ASSERT_LT(at(kSuctionDUL), kSwrPoints);
    ASSERT_EQ(at(kSuctionLL), kSwrPoints - 1);
    for (size_t l = 0; l < 4; ++l) {
        SCOPED_TRACE(l);
        EXPECT_FLOAT_EQ(t.THETA[l][0], SAT[l]);
        EXPECT_NEAR(t.THETA[l][at(kSuctionDUL)], DUL[l], 1e-6);
        EXPECT_NEAR(t.THETA[l][kSwrPoints - 1], LL[l], 1e-6);
        for (size_t i = 1; i < kSwrPoints; ++i) {
            EXPECT_GT(t.PSI[i], t.PSI[i - 1]);
            EXPECT_LE(t.THETA[l][i], t.THETA[l][i - 1]);
            if (l < 2) {
                EXPECT_LT(t.THETA[l][i], t.THETA[l][i - 1]);
            }
        }
    }
    // Layers beyond the profile are left empty.
    EXPECT_EQ(t.THETA[4][0], 0.0f);
}
