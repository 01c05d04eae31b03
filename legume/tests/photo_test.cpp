// Canopy photosynthesis: the daily canopy curve, the hourly hedgerow model
// and the matrix solve of the leaf energy balance, on the shipped soybean
// species and the sample weather.
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "legume/tests/sampleplant.hpp"
#include "vorta/testing.hpp"

#include "legume/energy.hpp"
#include "legume/phenol.hpp"
#include "legume/photo.hpp"
#include "legume/plinit.hpp"
#include "legume/speco.hpp"
#include "simframe/core/dates.hpp"
#include "simframe/modelinput/iprun.hpp"
#include "simframe/weather/weather.hpp"

namespace fs = std::filesystem;
using namespace legume;

namespace {

// Googletest builds a new fixture object for each test, so s_ and p_ start from the loaded sample
// every time. Within a test, nextDay() and canopy() change them in place; cases that must not
// influence each other work on copies.
class PhotoTest : public vortatest::ScratchDirTest {
  protected:
    void SetUp() override {
        ScratchDirTest::SetUp();
        // A fatal failure inside the helper returns only from the helper. The macro makes SetUp
        // return too, so the lines below do not work on a half-loaded plant.
        ASSERT_NO_FATAL_FAILURE(legumetest::loadSamplePlant(dir_, units_, s_, p_));
        // A leafy canopy after emergence, with reference leaves.
        PLSTAT& pl = p_.plant;
        // nextDay() keeps DAS at 0 or more, so emergence on day 0 is never ahead of the current
        // day.
        s_.run.EMRDAS = 0;
        pl.LEAFNR = pl.LNREF;
        pl.SLARF = 1.0f / pl.SLWREF;
        canopy(3.0f);
    }
    // The environment belongs to the process, not to the fixture: a value left set would reach the
    // tests that run afterwards in the same process.
    void TearDown() override {
        ::unsetenv("VORTA_DRIVE_C");
        ScratchDirTest::TearDown();
    }

    // Leaf area index and a canopy that grows with it.
    void canopy(float lai) {
        PLSTAT& pl = p_.plant;
        pl.GRNLAI = lai;
        pl.CANHGT = 0.25f * lai;
        // The width starts at 0.05 without leaves and stops at the row spacing. For rows of 0.75,
        // LAI 3 gives 0.05 + 0.675 = 0.725, while LAI 4 would give 0.95 and is held at 0.75.
        pl.CANWID = std::min(pl.ROWSPC, 0.05f + 0.3f * pl.ROWSPC * lai);
    }

    // The weather of the next day of the season.
    void nextDay() {
        // Works on the shared state and only moves forward. The new date must be set first,
        // because the day of year passed to WEATHR and DAS are both derived from it.
        simframe::RUNDAT& r = s_.run;
        r.CURDAT = simframe::DAYADD(r.CURDAT, 1);
        int32_t year, doy;
        simframe::YDSPLT(r.CURDAT, year, doy);
        r.DAS = std::max(0, simframe::DAYDIF(r.SDATE, r.CURDAT));
        simframe::WEATHR(units_, s_, 1, doy);
    }

    // GPHOT of today under a photosynthesis option, on a copy of the state.
    float gphot(char photo, simframe::SimState s, LegumeState p) {
        // Both arguments are taken by value, so two options can be run on the same day from the
        // same state. EVAPO is fixed so that only PHOTO differs between them.
        s.names.PHOTO = photo;
        s.names.EVAPO = 'R';
        PGDAY(s, p);
        return p.plant.GPHOT;
    }

    fortio::Units units_;
    simframe::SimState s_;
    LegumeState p_;
};

}  // namespace

TEST_F(PhotoTest, DailyCurveFollowsLightCo2NitrogenAndRows) {
    nextDay();
    PLSTAT& base = p_.plant;
    base.TCDAY = 25.0f;
    // The product of the curve written out for rows as wide as the plant
    // spacing (K' = KCAN).
    {
        simframe::SimState s = s_;
        PLSTAT p = base;
        p.PLTSPC = p.ROWSPC;
        s.weather.PAR = 40.0f;
        s.weather.CO2 = 350.0f;
        // At LAI 3 the exponent is at least 0.15 x 3 = 0.45, an interception above 0.36. A result
        // averaged with this 0.1 would therefore miss the expected value.
        p.LTINT = 0.1f;
        DLYCAN(s, p);
        EXPECT_NEAR(p.LTINT, 1.0f - std::exp(-(p.KCAN + 0.15f) * p.GRNLAI), 1e-6f)
            << "the day's interception, not a mean with the day before";
        // With this k the CO2 curve starts with slope CO2EFF and levels off at CO2MAX. Subtracting
        // its value at CO2CMP makes the product zero when the air is at that concentration.
        const float k = p.CO2EFF / p.CO2MAX;
        const float want =
            (1.0f - std::exp(-40.0f / p.PARMAX)) * p.PGREF * (1.0f - std::exp(-p.GRNLAI * p.KCAN)) *
            RESPCV(p.TPGCRV, p.TPG1, p.TPG2, p.TPG3, p.TPG4, 25.0f) * 1.0f * p.SLWTAB.at(p.SLWREF) *
            ((1.0f - std::exp(-350.0f * k)) * p.CO2MAX -
             (1.0f - std::exp(-p.CO2CMP * k)) * p.CO2MAX) *
            ((1.0f - std::exp(-1.6f * p.LFMAX)) / (1.0f - std::exp(-1.6f * p.LFMXRF)));
        EXPECT_NEAR(p.AGEFAC, 1.0f, 1e-6f);
        EXPECT_NEAR(p.GPHOT, want, 1e-3f * want);
        // The absolute bounds catch what the written-out product cannot: a species parameter on
        // the wrong scale would shift both sides of the comparison alike.
        EXPECT_GT(p.GPHOT, 10.0f);
        EXPECT_LT(p.GPHOT, 60.0f);
    }
    struct Case {
        const char* name;
        float par, co2, lai, leafn;
        bool zero;
    };
    // The comparisons after the loop pick results by position, 0 being the reference, so new cases
    // belong at the end. Each row changes one input from the reference.
    const Case cases[] = {
        {"reference", 40, 350, 3, 4.8f, false}, {"no light", 0, 350, 3, 4.8f, true},
        {"no leaves", 40, 350, 0, 4.8f, true},  {"dim", 20, 350, 3, 4.8f, false},
        {"more CO2", 40, 700, 3, 4.8f, false},  {"poor leaf N", 40, 350, 3, 2.0f, false},
    };
    std::vector<float> got;
    for (const Case& c : cases) {
        simframe::SimState s = s_;
        PLSTAT p = base;
        s.weather.PAR = c.par;
        s.weather.CO2 = c.co2;
        p.GRNLAI = c.lai;
        p.LEAFNR = c.leafn;
        DLYCAN(s, p);
        got.push_back(p.GPHOT);
        EXPECT_TRUE(std::isfinite(p.GPHOT)) << c.name;
        // Exactly zero, not merely small: without light or leaves one factor is 1 - exp(0), which
        // is 0 in floating point too.
        if (c.zero) {
            EXPECT_EQ(p.GPHOT, 0.0f) << c.name;
        }
    }
    EXPECT_LT(got[3], got[0]) << "rises with light";
    EXPECT_GT(got[4], got[0]) << "rises with CO2";
    EXPECT_LT(got[5], got[0]) << "falls with leaf N";
}

TEST_F(PhotoTest, DayKeepsGphotBeforeEmergenceAndLowersItUnderSeedFillStress) {
    nextDay();
    // Before emergence neither model runs.
    for (char photo : {'C', 'L'}) {
        simframe::SimState s = s_;
        LegumeState p = p_;
        s.run.EMRDAS = 5;
        // An arbitrary marker, which comes back only if PGDAY leaves GPHOT alone.
        p.plant.GPHOT = 7.5f;
        EXPECT_EQ(gphot(photo, s, p), 7.5f) << photo;
    }
    // After the first seed, a water deficit accumulates a sink factor.
    simframe::SimState s = s_;
    s.run.SEDDAS = 0;
    s.run.DAS = 1;
    LegumeState p = p_;
    p.plant.FILLFR = 0.5f, p.plant.REPFR = 0.8f, p.plant.PHDUR[9] = 20.0f;
    p.plant.WFPHOT = 1.0f;
    // gphot() works on a copy, so this reference run adds nothing to the PGSINK of p. The stressed
    // run below calls PGDAY directly because its changed state is examined.
    const float wet = gphot('C', s, p);
    p.plant.WFPHOT = 0.4f;
    s.names.PHOTO = 'C';
    PGDAY(s, p);
    // The deficit is 1 - 0.4 = 0.6, so one day adds 0.6 x 0.5 x 0.8 / 20 = 0.012 to the sink
    // factor. GPHOT then drops by 0.3 x 0.012, or 0.36 %: the deficit acts here through PGSINK and
    // not as a direct multiplier.
    EXPECT_NEAR(p.plant.PGSINK, 0.6f * 0.5f * 0.8f / 20.0f, 1e-6f);
    EXPECT_NEAR(p.plant.GPHOT, wet * (1.0f - 0.3f * p.plant.PGSINK), 1e-4f);
    EXPECT_LT(p.plant.GPHOT, wet);
    // The canopy temperatures are the air's without the energy balance.
    EXPECT_EQ(p.plant.TCANHR, s.weather.TMPHR);
    EXPECT_EQ(p.plant.TCDAY, s.weather.TDAY);
}

TEST_F(PhotoTest, HourlyModelIsZeroAtNightAndWithoutLeavesAndRisesWithLightAndCo2) {
    for (int d = 0; d < 60; ++d) nextDay();
    simframe::SimState s = s_;
    s.names.PHOTO = 'L';
    s.names.EVAPO = 'R';
    PLSTAT p = p_.plant;
    const HourlyDay day = HRCANP(s, p);
    EXPECT_GT(day.PGSUM, 0.0f);
    EXPECT_GT(day.DAYHRS, 8);
    for (size_t h = 0; h < 24; ++h) {
        const float hour = static_cast<float>(h + 1);
        // Index h holds hour h + 1, and both limits are exclusive. With sunrise at 5.6, index 4
        // (hour 5) is still night and index 5 (hour 6) is the first that may assimilate.
        if (!(s.weather.SNUP < hour && hour < s.weather.SNDN) || s.weather.PARHR[h] <= 0) {
            EXPECT_EQ(day.ASSIM[h], 0.0f) << "hour " << h + 1;
        }
        EXPECT_GE(day.ASSIM[h], 0.0f);
        EXPECT_LT(day.ASSIM[h], 100.0f) << "hour " << h + 1;
    }
    EXPECT_GT(p.PCTABS, 50.0f);
    EXPECT_LT(p.PCTABS, 100.0f);
    EXPECT_GT(p.KEFF, 0.3f);
    EXPECT_LT(p.KEFF, 1.5f);
    EXPECT_GT(p.PGALT, 0.5f) << "mg CO2/m2/s at noon";
    EXPECT_LT(p.PGALT, 4.0f);

    struct Case {
        const char* name;
        float parScale, co2, lai;
    };
    const Case cases[] = {{"reference", 1, 350, 3},
                          {"more light", 1.5f, 350, 3},
                          {"more CO2", 1, 700, 3},
                          {"no leaves", 1, 350, 0},
                          {"sparse", 1, 350, 0.001f}};
    std::vector<float> got;
    for (const Case& c : cases) {
        simframe::SimState sc = s;
        // Starts from the fixture's plant rather than p, which HRCANP has already updated. Height
        // and width stay those of LAI 3 because only GRNLAI is replaced.
        PLSTAT pc = p_.plant;
        pc.GRNLAI = c.lai;
        for (float& v : sc.weather.PARHR) v *= c.parScale;
        sc.weather.CO2 = c.co2;
        got.push_back(HRCANP(sc, pc).PGSUM);
        EXPECT_EQ(pc.GRNLAI, c.lai) << c.name << ": the stored leaf area is kept";
        EXPECT_TRUE(std::isfinite(pc.GPHOT)) << c.name;
    }
    EXPECT_GT(got[1], got[0]);
    EXPECT_GT(got[2], got[0]);
    EXPECT_EQ(got[3], 0.0f);
    EXPECT_GT(got[4], 0.0f);
    // LAI 0.001 is 1/3000 of the reference. The 1 % limit leaves room for about thirty times more
    // per unit of leaf, since sparse leaves hardly shade each other.
    EXPECT_LT(got[4], 0.01f * got[0]);
}

TEST_F(PhotoTest, DailyAndHourlyOptionsAgreeOverTheSampleSeason) {
    double daily = 0, hourly = 0;
    int days = 0;
    // Starting values outside the expected range, so that the first counted day replaces both.
    float lo = 10, hi = 0;
    for (int d = 0; d < 120; ++d) {
        nextDay();
        // A canopy that closes over the first two months and then stays.
        const float lai = 4.0f / (1.0f + std::exp(-(static_cast<float>(d) - 45.0f) / 8.0f));
        canopy(lai);
        const float c = gphot('C', s_, p_);
        const float l = gphot('L', s_, p_);
        ASSERT_TRUE(std::isfinite(c) && std::isfinite(l)) << "day " << d;
        daily += c;
        hourly += l;
        // Small values would make the quotient erratic, so day ratios count only above LAI 1,
        // reached here from day 37. They are printed but not checked.
        if (lai > 1.0f && c > 1.0f) {
            lo = std::min(lo, l / c);
            hi = std::max(hi, l / c);
        }
        ++days;
    }
    // A ratio of sums, so productive days weigh more than dull ones. The limits allow a factor of
    // 1.5 either way.
    const double ratio = hourly / daily;
    RecordProperty("hourly_over_daily", std::to_string(ratio));
    std::printf("season: daily %.1f, hourly %.1f g CH2O/m2, ratio %.3f; day ratios %.2f..%.2f\n",
                daily, hourly, ratio, static_cast<double>(lo), static_cast<double>(hi));
    EXPECT_GT(ratio, 1.0 / 1.5);
    EXPECT_LT(ratio, 1.5);
    // Keeps the two models from passing by agreeing on next to nothing.
    EXPECT_GT(daily / days, 5.0);
}

// Both canopy models answer CO2 as a C3 canopy does, on every day of the
// sample season and at every leaf area: gross photosynthesis rises by
// 8-25 % from 330 to 450 vpm and by 15-55 % from 330 to 660 vpm (the
// least on cool days, when photorespiration is low).
TEST_F(PhotoTest, GrossPhotosynthesisRespondsToCo2AsAC3Canopy) {
    const float co2[] = {330, 450, 660};
    const float lais[] = {0.05f, 1.0f, 4.0f};
    int checked = 0;
    for (int d = 0; d < 120; ++d) {
        nextDay();
        // The skip comes after nextDay(), so the weather still advances daily. Days 5, 15, ... 115
        // are tested.
        if (d % 10 != 5) continue;
        for (const char photo : {'C', 'L'}) {
            for (const float lai : lais) {
                canopy(lai);
                float g[3];
                for (size_t i = 0; i < 3; ++i) {
                    simframe::SimState s = s_;
                    s.weather.CO2 = co2[i];
                    g[i] = gphot(photo, s, p_);
                }
                // A base close to zero would make the ratios below meaningless.
                if (g[0] <= 0.001f) continue;
                SCOPED_TRACE(testing::Message() << "day " << d << ", option " << photo << ", LAI "
                                                << lai << ": " << g[0] << ", " << g[1] << ", "
                                                << g[2] << " g CH2O/m2");
                EXPECT_GE(g[1] / g[0], 1.08f);
                EXPECT_LE(g[1] / g[0], 1.25f);
                EXPECT_GE(g[2] / g[0], 1.15f);
                EXPECT_LE(g[2] / g[0], 1.55f);
                EXPECT_GT(g[2], g[1]);
                ++checked;
            }
        }
    }
    // 12 days x 2 options x 3 leaf areas give 72 combinations. At most 11 may be skipped, or the
    // test would prove too little.
    EXPECT_GT(checked, 60);
}

TEST(HedgerowTest, ShadedGroundFraction) {
    struct Case {
        const char* name;
        float elev, azim, h, w, row, want;
    };
    const float row = 0.75f, plt = 0.05f;
    // Overhead or along the rows, the shadow is the plant's width: 0.3 / 0.75 = 0.4. The 45 degree
    // case implies a rounded cross-section: a circle 0.3 across casts 0.3 / sin 45 = 0.424, a
    // fraction of 0.566, where a box would cast 0.6.
    const Case cases[] = {
        {"no height", 60, 0, 0, 0.3f, row, 0},
        {"no width", 60, 0, 0.5f, 0, row, 0},
        {"rows closed", 30, 90, 0.5f, 0.8f, row, 1},
        {"sun overhead", 90, 90, 0.5f, 0.3f, row, 0.3f / row},
        {"sun along the rows", 20, 0, 0.5f, 0.3f, row, 0.3f / row},
        {"sun along the rows, other way", 20, 180, 0.5f, 0.3f, row, 0.3f / row},
        {"low sun across the rows", 10, 90, 0.5f, 0.3f, row, 1},
        {"sun at 45 across", 45, 90, 0.3f, 0.3f, row, 0.3f * std::sqrt(2.0f) / row},
    };
    for (const Case& c : cases) {
        EXPECT_NEAR(HEDGRW(c.elev, c.azim, 0, c.h, c.w, c.row, plt), c.want, 1e-4f) << c.name;
    }
}

TEST(CanopyAbsorptionTest, RadiationIsConserved) {
    const std::array<float, 3> classes{0.2f, 0.5f, 0.3f};
    for (float elev : {5.0f, 30.0f, 60.0f, 90.0f}) {
        for (float lai : {0.1f, 1.0f, 4.0f}) {
            CanopyGeometry g;
            g.CANHGT = 0.6f, g.CANWID = 0.4f, g.ROWSPC = 0.75f, g.PLTSPC = 0.05f;
            // The order matters: the sunlit area needs both FRSHAD and the extinction coefficient
            // KB, and CANABS takes the completed geometry.
            g.FRSHAD = HEDGRW(elev, 45, 0, g.CANHGT, g.CANWID, g.ROWSPC, g.PLTSPC);
            g.ext = EXTCOF(classes, elev, lai);
            // The leaves stand over the shaded ground only, hence lai / FRSHAD in the exponent.
            // With LAI 1, FRSHAD 0.5 and KB 0.5, 0.632 is sunlit and 0.368 shaded. The minimum
            // keeps rounding from making LAISH negative.
            g.LAISL =
                std::min(lai, g.FRSHAD * (1 - std::exp(-g.ext.KB * lai / g.FRSHAD)) / g.ext.KB);
            g.LAISH = lai - g.LAISL;
            const float I = 1500, alb = 0.1f;
            const Absorbed a = CANABS(I, 0.3f, elev, 0.2f, alb, g);
            const float total = a.PCTABS + a.PCTREF + 100.0f * a.SOIL / I;
            EXPECT_NEAR(total, 100.0f, 0.05f) << elev << " " << lai;
            EXPECT_GT(a.PCTABS, 0.0f);
            EXPECT_LE(a.PCTABS, a.PCTINT);
            EXPECT_GE(a.SUN[0], a.SUN[1]);
            EXPECT_GE(a.SUN[1], a.SUN[2]);
            EXPECT_GE(a.SUN[2], a.SHD) << "sunlit leaves get the beam";
        }
    }
}

TEST(GaussJordanTest, InvertsKnownMatricesAndReportsSingularOnes) {
    struct Case {
        const char* name;
        int32_t n;
        // Matrices are stored row by row. For the singular cases inverse and x are placeholders
        // that are not compared.
        std::vector<float> a, b, inverse, x;
        bool ok;
    };
    // The 2 x 2 case has determinant 4 x 6 - 7 x 2 = 10. It is the only invertible matrix here
    // that is not symmetric, so it alone would reveal a transposed result. The zero diagonal
    // cannot be solved without exchanging rows or columns.
    const Case cases[] = {
        {"identity", 2, {1, 0, 0, 1}, {3, 4}, {1, 0, 0, 1}, {3, 4}, true},
        {"2 x 2", 2, {4, 7, 2, 6}, {1, 2}, {0.6f, -0.7f, -0.2f, 0.4f}, {-0.8f, 0.6f}, true},
        {"zero on the diagonal",
         3,
         {0, 1, 0, 1, 0, 0, 0, 0, 2},
         {5, 6, 8},
         {0, 1, 0, 1, 0, 0, 0, 0, 0.5f},
         {6, 5, 4},
         true},
        {"3 x 3",
         3,
         {2, -1, 0, -1, 2, -1, 0, -1, 2},
         {1, 0, 1},
         {0.75f, 0.5f, 0.25f, 0.5f, 1, 0.5f, 0.25f, 0.5f, 0.75f},
         {1, 1, 1},
         true},
        {"singular", 2, {1, 2, 2, 4}, {1, 2}, {1, 2, 2, 4}, {1, 2}, false},
        {"zero matrix",
         3,
         std::vector<float>(9, 0),
         {1, 1, 1},
         std::vector<float>(9, 0),
         {1, 1, 1},
         false},
    };
    for (const Case& c : cases) {
        const std::vector<float> a = c.a;
        // The filler -7 occurs in no expected inverse, so any write to B before a matrix is found
        // singular shows up below.
        std::vector<float> inv(a.size(), -7.0f);
        EXPECT_EQ(GAUSSJ(a, inv, c.n), c.ok) << c.name;
        EXPECT_EQ(a, c.a) << c.name << ": A is left as it was";
        const size_t n = static_cast<size_t>(c.n);
        if (!c.ok) {
            EXPECT_EQ(inv, std::vector<float>(a.size(), -7.0f)) << c.name << ": B untouched";
            continue;
        }
        for (size_t i = 0; i < inv.size(); ++i) EXPECT_NEAR(inv[i], c.inverse[i], 1e-5f) << c.name;
        // The inverse solves A x = b.
        for (size_t i = 0; i < n; ++i) {
            float x = 0;
            for (size_t j = 0; j < n; ++j) x += inv[i * n + j] * c.b[j];
            EXPECT_NEAR(x, c.x[i], 1e-5f) << c.name;
        }
    }
}
