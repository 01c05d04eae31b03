// The development of the cereals: thermal time, photoperiod, the stage
// rules with their worked cases, and what each new stage starts from.
#include <cmath>
#include <sstream>

#include <gtest/gtest.h>

#include "cereal/phenology.hpp"
#include "cereal/species.hpp"
#include "vorta/testing.hpp"

namespace {

using cereal::kNotReached;

constexpr float kLat = 38.25f;  // the sample site

// A crop on a moist soil of three 10 cm layers at 38.25 N, the day a warm
// summer day (30/15 C, 20 MJ/m2), with the crop's built-in species values.
cereal::State crop(const char* code, int32_t stage = 7) {
    cereal::State st;
    simframe::SimState& s = st.sim;
    s.names.WATER = 'Y';
    s.names.NITRO = 'Y';
    s.names.OVVEW = 'N';
    s.soil.NLAYR = 3;
    for (size_t l = 0; l < 3; ++l) {
        s.soil.LAYTHK[l] = 10;
        s.soil.LAYBOT[l] = 10.0f * static_cast<float>(l + 1);
        s.soil.LL[l] = 0.1f;
        s.soil.DUL[l] = 0.3f;
        s.soil.SW[l] = 0.25f;
    }
    s.weather.TMAX = 30, s.weather.TMIN = 15, s.weather.SRAD = 20;
    s.run.CURDAT = 91150;
    s.run.HMTDAT = -99;
    s.run.STGDAT.fill(kNotReached);
    s.control.DOY = 150;
    cereal::CerealState& c = st.crop;
    c.set.CROP = code;
    c.set.PLTPOP = 8;
    c.set.SOWDEP = 5;
    c.set.PHINT = 50;
    cereal::speciesDefaults(code, c.spe, c.phen);
    c.phen.STGNUM = stage;
    c.phen.SINLAT = std::sin(kLat * 0.01745f);
    c.phen.COSLAT = std::cos(kLat * 0.01745f);
    return st;
}

// Runs the phenology one day after another until `until` holds or `days`
// have passed; returns the days run.
template <typename Until>
int days(cereal::State& st, int most, Until until, std::ostream& screen) {
    fortio::Units units;
    for (int d = 1; d <= most; ++d) {
        st.sim.run.CURDAT += 1;
        cereal::DEVLOP(units, st, screen);
        if (until(st)) return d;
    }
    return most;
}

}  // namespace

TEST(CerealPhenology, ThermalTime) {
    struct Case {
        const char* what;
        const char* crop;
        int32_t stage, leaves;
        float tmax, tmin, srad, snow;
        double expected;
    };
    // The near-soil method of a warm day: W = 0.5902 + 0.01061 x 20,
    // TD = (1 - W) 15 + W 30, TN = 0.36354 x 30 + 0.63646 x 15.
    const double W = 0.5902 + 0.01061 * 20;
    const double nearSoil = ((1 - W) * 15 + W * 30 + 0.36354 * 30 + 0.63646 * 15) / 2 - 8;
    // Hourly, wheat on a 25/5 C day: each hour's temperature capped at 15 C.
    double hourly = 0;
    for (int i = 1; i <= 24; ++i) {
        hourly += (std::min(15.0, 15 + 10 * std::sin(0.2616667 * i)) - 0) / 24;
    }
    const Case cases[] = {
        {"below the base", "MZ", 1, 5, 7.9f, 2, 20, 0, 0},
        {"maize, few leaves: near the soil", "MZ", 1, 10, 30, 15, 20, 0, nearSoil},
        {"maize, more leaves: the mean within the limits", "MZ", 3, 11, 30, 15, 20, 0, 14.5},
        {"a cold night: the day part below the base gives none", "MZ", 1, 5, 9, -5, 5, 0, 0},
        {"wheat in stage 1 under 5 cm of snow: the crown temperatures", "WH", 1, 0, 9, -5, 5, 5,
         (9 + 2 - 5 * (0.4 + 0.0018 * 100)) / 2},
        {"wheat in stage 3: hourly", "WH", 3, 0, 25, 5, 20, 0, hourly},
        {"the night above the optimum: maize near the soil", "MZ", 1, 5, 40, 35, 20, 0, 26},
        {"the night above the optimum: maize hourly", "MZ", 3, 12, 40, 35, 20, 0, 26},
        {"the night above the optimum: wheat near the soil", "WH", 1, 0, 30, 16, 20, 0, 15},
        {"the night above the optimum: wheat hourly", "WH", 4, 0, 30, 16, 20, 0, 15},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        cereal::State st = crop(c.crop, c.stage);
        const cereal::ThermalDay day{c.tmax,
                                     c.tmin,
                                     c.srad,
                                     cereal::crownTemperature(c.tmax, c.snow),
                                     cereal::crownTemperature(c.tmin, c.snow),
                                     c.snow};
        EXPECT_NEAR(cereal::thermalTime(day, st.crop.phen, c.leaves), c.expected, 1e-4);
    }
}

TEST(CerealPhenology, Photoperiod) {
    const float sinlat = std::sin(kLat * 0.01745f), coslat = std::cos(kLat * 0.01745f);
    EXPECT_NEAR(cereal::photoperiod(172, sinlat, coslat), 15.886, 0.01);  // midsummer
    EXPECT_NEAR(cereal::photoperiod(355, sinlat, coslat), 10.487, 0.01);  // midwinter
    // Polar night.
    EXPECT_EQ(cereal::photoperiod(355, std::sin(80 * 0.01745f), std::cos(80 * 0.01745f)), 0.0f);

    // The day length of an environment modification changes it.
    cereal::State st = crop("MZ", 9);
    st.crop.phen.EMRGTT = 1000;
    st.sim.control.DOY = 172;
    st.sim.envFactors.WMOD = 'Y';
    st.sim.envFactors.WMFAC[0] = {1.0f, 0.5f};
    fortio::Units units;
    cereal::DEVLOP(units, st);
    EXPECT_NEAR(st.crop.phen.PHOTPD, 0.5 * 15.886 + 1, 0.01);
}

// Deep sowing: maize at 18 cm needs 153 degree-days to emerge, more than
// its seed holds, and fails on the day its thermal time reaches them; at
// 17 cm (147) it emerges that day.
TEST(CerealPhenology, SowingDepth) {
    for (float depth : {18.0f, 17.0f}) {
        SCOPED_TRACE(depth);
        cereal::State st = crop("MZ");
        st.crop.set.SOWDEP = depth;
        std::ostringstream screen;
        days(st, 2, [](const cereal::State&) { return false; }, screen);  // sown, germinated
        ASSERT_EQ(st.crop.phen.STGNUM, 9);
        EXPECT_FLOAT_EQ(st.crop.phen.EMRGTT, 6 * depth + 45);
        const float daily = st.crop.phen.DAYTT;
        const int expected = static_cast<int>(std::ceil(st.crop.phen.EMRGTT / daily));
        const int d = days(
            st, 30, [](const cereal::State& s) { return s.crop.phen.STGNUM != 9; }, screen);
        EXPECT_EQ(d, expected);
        if (depth == 18.0f) {
            EXPECT_EQ(st.crop.phen.STGNUM, 6);
            EXPECT_EQ(st.crop.set.PLTPOP, 0.0f);
            EXPECT_EQ(st.sim.run.STGDAT[8], kNotReached);
            EXPECT_EQ(screen.str(), "Seed likely ran out of metabolite due to deep planting\n");
        } else {
            EXPECT_EQ(st.crop.phen.STGNUM, 1);
            EXPECT_EQ(st.sim.run.STGDAT[8], st.sim.run.CURDAT);
            EXPECT_EQ(screen.str(), "");
            // The first roots and the seedling's nitrogen.
            EXPECT_GT(st.sim.water.RTLDEN[0], 0.0f);
            EXPECT_FLOAT_EQ(st.crop.nit.ROOTN, 0.022f * 0.2f);
            EXPECT_FLOAT_EQ(st.crop.nit.VEGN, 0.044f * 0.4f);
        }
    }
}

// A dry seed bed: wheat fails after 90 counted days, maize waits.
TEST(CerealPhenology, DrySeedBed) {
    for (const char* code : {"WH", "MZ"}) {
        SCOPED_TRACE(code);
        cereal::State st = crop(code, 8);
        for (size_t l = 0; l < 3; ++l) st.sim.soil.SW[l] = st.sim.soil.LL[l];
        std::ostringstream screen;
        const int d = days(
            st, 120, [](const cereal::State& s) { return s.crop.phen.STGNUM != 8; }, screen);
        if (std::string(code) == "WH") {
            EXPECT_EQ(d, 90);
            EXPECT_EQ(st.crop.phen.STGNUM, 6);
            EXPECT_EQ(st.crop.set.PLTPOP, 0.0f);
            EXPECT_EQ(screen.str(),
                      " Crop failure because of lack of germination within 40 days of sowing\n");
        } else {
            EXPECT_EQ(st.crop.phen.STGNUM, 8);
            EXPECT_EQ(st.crop.phen.SOWDAY, 120);
        }
    }
    // Without the water balance the seed germinates the day after sowing.
    cereal::State st = crop("WH");
    st.sim.names.WATER = 'N';
    std::ostringstream screen;
    days(st, 2, [](const cereal::State&) { return false; }, screen);
    EXPECT_EQ(st.crop.phen.STGNUM, 9);
}

// Maize at 12.5 hours or less completes floral induction in 4 days.
TEST(CerealPhenology, MaizeShortDays) {
    cereal::State st = crop("MZ", 2);
    st.sim.control.DOY = 355;
    st.crop.cof.P2 = 0.5f;
    std::ostringstream screen;
    EXPECT_EQ(days(st, 10, [](const cereal::State& s) { return s.crop.phen.STGNUM == 3; }, screen),
              4);
    EXPECT_EQ(st.crop.cof.P2O, 12.5f);
}

// The maize kernel number: 8 plants per m2 with G2 800 and 80 kernels a
// plant set fewer ears, 8 x (80/120)^0.33.
TEST(CerealPhenology, MaizeEars) {
    cereal::State st = crop("MZ", 4);
    st.crop.cof.G2 = 800;
    st.crop.cof.P5 = 780;
    st.crop.phen.STGTT = 165;
    st.crop.gro.KSETDY = 10;
    // 30 kernels over the floor of 50: PS = 30 x 7200 / 800.
    st.crop.gro.KSETSM = 270.0f * 5.0f / 3.4f / 1000.0f * 10.0f;
    std::ostringstream screen;
    days(st, 1, [](const cereal::State&) { return true; }, screen);
    ASSERT_EQ(st.crop.phen.STGNUM, 5);
    EXPECT_NEAR(st.crop.gro.GRNPLT, 80.0f, 1e-3);
    EXPECT_NEAR(st.crop.gro.EARM2, 8 * std::pow(80.0 / 120.0, 0.33), 1e-4);
    EXPECT_FLOAT_EQ(st.crop.gro.GRNM2, st.crop.gro.EARM2 * st.crop.gro.GRNPLT);

    // No kernel-setting day counted: no assimilate, the floor of 51 kernels.
    cereal::State none = crop("MZ", 4);
    none.crop.cof.G2 = 800;
    none.crop.phen.STGTT = 165;
    days(none, 1, [](const cereal::State&) { return true; }, screen);
    EXPECT_EQ(none.crop.gro.GRNPLT, 51.0f);
}

// At maturity a sorghum kernel of 30 mg becomes 28 mg, and the kernels per
// plant follow.
TEST(CerealPhenology, SorghumKernelWeight) {
    cereal::State st = crop("SG", 6);
    st.crop.phen.STGTT = 10;
    st.crop.gro.PANMAS = 10;                 // grain 8 g a plant
    st.crop.gro.GRNPLT = 8.0f / 0.030f;      // 30 mg a kernel
    st.crop.gro.ABVWT = 120;
    std::ostringstream screen;
    days(st, 1, [](const cereal::State&) { return true; }, screen);
    const cereal::CRPSUM& sum = st.crop.sum;
    EXPECT_EQ(st.sim.run.STGDAT[5], st.sim.run.CURDAT);
    EXPECT_EQ(st.sim.run.HMTDAT, st.sim.run.CURDAT);
    EXPECT_EQ(st.crop.phen.STGNUM, 7);
    EXPECT_FLOAT_EQ(sum.KERWMG, 28.0f);
    EXPECT_FLOAT_EQ(st.crop.gro.GRNPLT, 8.0f / 0.028f);
    EXPECT_FLOAT_EQ(st.crop.gro.GRNM2, st.crop.gro.GRNPLT * 8);
    EXPECT_FLOAT_EQ(sum.YIELD, 8.0f * 8 * 10);
    EXPECT_FLOAT_EQ(sum.STOVWT, 1200 - sum.YIELD);
}

// Wheat dates anthesis on the last day with at most 80 degree-days in
// stage 4.
TEST(CerealPhenology, WheatAnthesis) {
    cereal::State st = crop("WH", 4);
    st.crop.cof.P4LEN = 200;
    st.crop.gro.STEMWT = 1;
    st.crop.cof.G1 = 20;  // 160 grains per m2
    st.sim.weather.TMAX = 20, st.sim.weather.TMIN = 10;
    std::ostringstream screen;
    int32_t lastWithin = 0;
    days(
        st, 40,
        [&](const cereal::State& s) {
            if (s.crop.phen.STGTT <= 80 && s.crop.phen.STGNUM == 4) lastWithin = s.sim.run.CURDAT;
            return s.crop.phen.STGNUM != 4;
        },
        screen);
    ASSERT_GT(lastWithin, 0);
    EXPECT_EQ(st.crop.sum.ADATE, lastWithin);
    EXPECT_EQ(st.crop.phen.STGNUM, 5);
    EXPECT_EQ(st.sim.run.STGDAT[3], st.sim.run.CURDAT);
}

TEST(CerealStages, WhatEachStageStartsFrom) {
    // Maize ends stage 2 after 300 degree-days with a phyllochron of 50.
    cereal::State mz = crop("MZ", 2);
    mz.crop.phen.STGTT = 300;
    cereal::STGADV(mz);
    EXPECT_EQ(mz.crop.phen.STGNUM, 3);
    EXPECT_FLOAT_EQ(mz.crop.gro.LFTOT, 17);
    EXPECT_FLOAT_EQ(mz.crop.cof.P3LEN, 546);
    EXPECT_EQ(mz.crop.phen.STGTT, 0);

    // Emergence thermal time at 5 cm.
    for (const auto& [code, tt] : {std::pair{"WH", 121.0f}, std::pair{"BA", 132.0f}}) {
        cereal::State st = crop(code, 8);
        cereal::STGADV(st);
        EXPECT_FLOAT_EQ(st.crop.phen.EMRGTT, tt) << code;
        EXPECT_EQ(st.crop.phen.STGNUM, 9);
    }

    // Tillers of wheat are cut to 1000 per m2 at the end of stage 1.
    cereal::State wh = crop("WH", 1);
    wh.crop.set.PLTPOP = 300;
    wh.crop.phen.TILN = 5;
    cereal::STGADV(wh);
    EXPECT_FLOAT_EQ(wh.crop.phen.TILN, 1000.0f / 300.0f);
    EXPECT_FLOAT_EQ(wh.crop.cof.P2LEN, 150);

    // At emergence: roots and plant nitrogen only with the water balance,
    // and the nitrogen only with nitrogen.
    struct Case {
        char WATER, NITRO;
        bool roots, nitrogen;
    };
    for (const Case c : {Case{'Y', 'Y', true, true}, Case{'Y', 'N', true, false},
                         Case{'N', 'Y', false, false}}) {
        SCOPED_TRACE(std::string(1, c.WATER) + c.NITRO);
        cereal::State st = crop("WH", 9);
        st.sim.names.WATER = c.WATER;
        st.sim.names.NITRO = c.NITRO;
        st.sim.water.RTDEP = 15;
        st.sim.soil.LAYUPT.fill(0.1f);
        cereal::STGADV(st);
        EXPECT_EQ(st.crop.phen.STGNUM, 1);
        const simframe::LayerArray& rl = st.sim.water.RTLDEN;
        if (c.roots) {
            EXPECT_FLOAT_EQ(rl[0], 0.0024f * 8 / 10);
            EXPECT_FLOAT_EQ(rl[1], 0.0024f * 8 / 10 * 0.5f);  // the root front half-way
            EXPECT_EQ(rl[2], 0.0f);
            EXPECT_EQ(st.sim.soil.LAYUPT[0], 0.0f);
        } else {
            EXPECT_EQ(rl[0], 0.0f);
        }
        EXPECT_EQ(st.crop.nit.TOPNC, c.nitrogen ? 0.045f : 0.0f);
        EXPECT_EQ(st.crop.nit.ROOTNC, c.nitrogen ? 0.045f : 0.0f);
        EXPECT_FLOAT_EQ(st.crop.nit.VEGN, c.nitrogen ? 0.045f * 0.006f : 0.0f);
    }
}

// How long a stage lasts under a constant day, against the stage's rule
// worked out by hand from the day's thermal time and photoperiod.
TEST(CerealPhenology, StageLengths) {
    const float sinlat = std::sin(kLat * 0.01745f), coslat = std::cos(kLat * 0.01745f);
    // The day's thermal time near the soil: maize and sorghum (base 8),
    // millet (base 10), wheat and barley in stage 1 (optimum 15).
    const double W = 0.5902 + 0.01061 * 20;
    const double TD = (1 - W) * 15 + W * 30, TN = 0.36354 * 30 + 0.63646 * 15;
    const double warm = (TN + TD) / 2 - 8, millet = (TN + TD) / 2 - 10, cool = (TN + 15) / 2;
    const auto firstDay = [](double perDay, double total) {
        return static_cast<int>(std::floor(total / perDay)) + 1;
    };
    const auto ceilDay = [](double perDay, double total) {
        return static_cast<int>(std::ceil(total / perDay - 1e-9));
    };
    const double wheatPhotoFactor = 1 - 0.006 * std::pow(20 - cereal::photoperiod(150, sinlat, coslat), 2);
    const double sorghumRate = 1 / (102 + (cereal::photoperiod(172, sinlat, coslat) - 12) * 30);

    struct Case {
        const char* what;
        const char* crop;
        int32_t stage, doy;
        void (*setup)(cereal::State&);
        int expectedDays;  // the day the stage ends; 0: it does not within 60 days
    };
    const Case cases[] = {
        {"wheat, vernalised: 400 development units", "WH", 1, 150,
         [](cereal::State& s) {
             s.crop.cld.VERNF = 1;
             s.crop.cof.P1D = 0.006f;
             s.crop.set.PHINT = 95;
         },
         firstDay(wheatPhotoFactor * cool, 400)},
        {"wheat, not vernalised, stays: a warm day does not vernalise", "WH", 1, 150,
         [](cereal::State& s) {
             s.crop.cof.P1D = 0.006f;
             s.crop.cof.P1V = 5 * 0.0054545f + 0.0003f;
         },
         0},
        {"barley at half development under low light: 300 units", "BA", 1, 150,
         [](cereal::State& s) {
             s.crop.cld.VERNF = 1;
             s.crop.cof.P1D = 0.006f;
             s.crop.set.PHINT = 75;
             s.crop.gro.RADDEV = 0.5f;
         },
         firstDay(0.5 * wheatPhotoFactor * cool, 300)},
        {"sorghum induction in long days", "SG", 2, 172,
         [](cereal::State& s) {
             s.crop.cof.P2O = 12;
             s.crop.cof.P2R = 30;
         },
         ceilDay(sorghumRate * warm, 1)},
        {"millet induction in short days", "ML", 2, 355,
         [](cereal::State& s) { s.crop.cof.P2O = 12; }, ceilDay(0.0147059 * millet, 1)},
        {"maize to silking", "MZ", 3, 150, [](cereal::State& s) { s.crop.cof.P3LEN = 546; },
         ceilDay(warm, 546)},
        {"sorghum to the end of panicle growth", "SG", 4, 150,
         [](cereal::State& s) { s.crop.cof.P4LEN = 200; }, ceilDay(warm, 200)},
        {"millet grain filling: the main stem, then 90 degree-days and two days", "ML", 5, 150,
         [](cereal::State& s) { s.crop.cof.P5 = 100; }, ceilDay(millet, 190) + 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        cereal::State st = crop(c.crop, c.stage);
        st.sim.control.DOY = c.doy;
        c.setup(st);
        std::ostringstream screen;
        const int32_t start = st.sim.run.CURDAT;
        const int d = days(
            st, 60, [&](const cereal::State& s) { return s.crop.phen.STGNUM != c.stage; },
            screen);
        if (c.expectedDays == 0) {
            EXPECT_EQ(st.crop.phen.STGNUM, c.stage);
            continue;
        }
        EXPECT_EQ(d, c.expectedDays);
        const simframe::RUNDAT& r = st.sim.run;
        const std::string code = c.crop;
        if (code == "MZ") {
            EXPECT_EQ(r.STGDAT[2], r.CURDAT);
            EXPECT_EQ(st.crop.sum.ADATE, r.CURDAT);
        } else if (code == "SG" && c.stage == 4) {
            // Anthesis at 2.5 x PHINT + 30 degree-days, in slot 16.
            EXPECT_EQ(r.STGDAT[15], start + ceilDay(warm, 2.5 * 50 + 30));
            EXPECT_EQ(r.STGDAT[3], r.CURDAT);
            EXPECT_EQ(st.crop.sum.ADATE, r.STGDAT[15]);
        } else if (code == "ML" && c.stage == 5) {
            EXPECT_EQ(r.STGDAT[16], start + ceilDay(millet, 100));  // main stem filled
            EXPECT_EQ(r.STGDAT[4], r.CURDAT);
        } else {
            EXPECT_EQ(r.STGDAT[static_cast<size_t>(c.stage - 1)], r.CURDAT);
        }
    }
}
