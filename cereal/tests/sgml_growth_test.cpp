// Sorghum and pearl millet growth day by day on a hand-made plant: the
// expansion temperature factor, the nitrogen curves, sorghum's tillering,
// leaf appearance, panicle growth and senescence floor, millet's tillers,
// kept leaf area growths and panicle, and the dry matter each day's
// partitioning keeps.
#include <cmath>
#include <string>

#include <gtest/gtest.h>

#include "cereal/mlgrow.hpp"
#include "cereal/runcontrol.hpp"
#include "cereal/sggrow.hpp"
#include "cereal/species.hpp"

namespace {

using cereal::State;

// A plant of `crop` (SG or ML) of 15 plants per m2 in 75 cm rows in stage
// `stage` on a warm bright day, without nitrogen simulated and without a
// soil (the water switch is on, but no stress).
State plant(const char* crop, int32_t stage) {
    State st;
    cereal::CRESET(st);
    cereal::CerealState& c = st.crop;
    cereal::speciesDefaults(crop, c.spe, c.phen);
    c.set = {crop, 15.0f, 4.0f, 75.0f, 49.0f};
    c.cof.P1 = 300.0f;
    c.cof.P3LEN = 400.0f;
    c.cof.P4LEN = 234.0f;
    c.cof.P5 = 480.0f;
    c.cof.G1 = 5.0f;
    c.cof.G2 = 5.0f;
    c.cof.G4 = 0.5f;
    st.sim.names.NITRO = 'N';
    st.sim.names.WATER = 'Y';
    st.sim.weather = {};
    st.sim.weather.TMAX = 30.0f;
    st.sim.weather.TMIN = 18.0f;
    st.sim.weather.SRAD = 22.0f;
    st.sim.weather.CO2 = 330.0f;
    cereal::CRPGRO& g = c.gro;
    g.LAI = 2.0f;
    g.LFAREA = 1500.0f;
    g.LEAFWT = 6.0f;
    g.STEMWT = 8.0f;
    g.ROOTWT = 4.0f;
    g.VEGWT = 14.0f;
    g.GMPRAT = 0.145f;
    g.GRNPLT = 1500.0f;
    if (std::string(crop) == "ML") {
        // Millet's leaf area and weights are those of main stem and tillers.
        g.MSAREA = 1000.0f;
        g.TLAREA = 500.0f;
        g.MSLFWT = 4.0f;
        g.TLFWT = 2.0f;
        g.MSSTWT = 6.0f;
        g.TSTWT = 2.0f;
    }
    c.phen.STGNUM = stage;
    c.phen.DAYTT = 15.0f;
    c.phen.STGTT = 100.0f;
    c.phen.CUMTT = 600.0f;
    c.phen.PHYLSM = 8.0f;
    c.phen.TILN = 1.0f;
    c.stress.STGDYS = 10;
    return st;
}

// --- What both crops share ---------------------------------------------

TEST(SorghumMilletGrowth, ExpansionTemperatureFactorOverTheThreeHourPeriods) {
    State st = plant("SG", 1);
    const auto& TFRAC = st.crop.TFRAC;
    struct Case {
        float TMIN, TMAX, BASE, factor;
    };
    // The values worked out by hand from the eight three-hour temperatures.
    const Case cases[] = {
        {14.0f, 32.0f, 8.0f, 1.0f},     // the whole day in the full range, no sum
        {15.0f, 31.0f, 10.0f, 1.0f},    // the same for millet's base
        {2.0f, 7.9f, 8.0f, 0.0f},       // TMAX below BASE
        {2.0f, 9.9f, 10.0f, 0.0f},      // and below millet's
        {12.0f, 30.0f, 8.0f, 0.97833f}, // two cool periods on the ramp
        {25.0f, 45.0f, 8.0f, 0.5648f},  // hot afternoon periods count less or not
        {5.0f, 20.0f, 8.0f, 0.57402f},  // cold night periods below 8 C add nothing
    };
    for (const Case& c : cases) {
        EXPECT_NEAR(cereal::expansionTemperatureFactor(c.TMIN, c.TMAX, c.BASE, TFRAC), c.factor,
                    1e-4f)
            << c.TMIN << "/" << c.TMAX;
    }
    // Assimilation: from the base up to 20 C, flat to 40, falling above.
    EXPECT_FLOAT_EQ(cereal::warmAssimilationFactor(14.0f, 8.0f), 0.5f);
    EXPECT_FLOAT_EQ(cereal::warmAssimilationFactor(14.0f, 10.0f), 1.0f / 3.0f);
    EXPECT_FLOAT_EQ(cereal::warmAssimilationFactor(35.0f, 8.0f), 1.0f);
    EXPECT_FLOAT_EQ(cereal::warmAssimilationFactor(45.0f, 8.0f), 0.5f);
    EXPECT_FLOAT_EQ(cereal::warmAssimilationFactor(5.0f, 8.0f), 0.0f);
}

TEST(SorghumMilletGrowth, CriticalAndMinimumNitrogenByDevelopmentStage) {
    struct Case {
        const char* crop;
        float DECSTG, TOPNCR, TOPNMN, RTNCR;  // percent
    };
    const Case cases[] = {
        {"SG", 2.0f, 3.81f, 1.18f, 1.06f},
        {"SG", 5.0f, 1.55f, 0.55f, 1.06f},
        {"SG", 7.0f, 0.674f, 0.45f, 1.06f},
        {"SG", 10.0f, 0.35f, 0.30f, 1.06f},  // critical below minimum: minimum + 0.05
        {"ML", 2.0f, 5.0f, 1.44f, 2.25f},    // critical at most 5 %
        {"ML", 6.0f, 1.9256f, 0.9f, 1.75f},
        {"ML", 8.0f, 0.9464f, 0.61516f, 1.5f},  // minimum 0.65 of the critical
    };
    for (const Case& k : cases) {
        State st = plant(k.crop, 2);
        cereal::CerealState& c = st.crop;
        c.phen.DECSTG = k.DECSTG;
        c.nit.TOPNC = 0.1f;  // above critical: no stress
        if (std::string(k.crop) == "SG") {
            cereal::SGNSTR(c);
        } else {
            cereal::MLNSTR(c);
        }
        EXPECT_NEAR(c.nit.TOPNCR * 100.0f, k.TOPNCR, 1e-3f) << k.crop << " " << k.DECSTG;
        EXPECT_NEAR(c.nit.TOPNMN * 100.0f, k.TOPNMN, 1e-3f) << k.crop << " " << k.DECSTG;
        EXPECT_NEAR(c.nit.RTNCR * 100.0f, k.RTNCR, 1e-3f) << k.crop << " " << k.DECSTG;
        EXPECT_FLOAT_EQ(c.nit.NSTRS1, 1.0f);
        EXPECT_FLOAT_EQ(c.nit.NSTRS2, 1.0f);
        EXPECT_FLOAT_EQ(c.nit.SUMNS1 + c.nit.SUMNS2, 0.0f);
    }
    // At the minimum concentration the index is at its floor; in stage 3
    // the grain-set shaping lowers a middle index.
    State st = plant("SG", 2);
    cereal::CerealState& c = st.crop;
    c.phen.DECSTG = 2.0f;
    c.nit.TOPNC = 0.0118f;
    cereal::SGNSTR(c);
    EXPECT_FLOAT_EQ(c.nit.NSTRS2, 0.001f);
    EXPECT_FLOAT_EQ(c.nit.NSTRS1, 0.2012f);
    EXPECT_NEAR(c.nit.SUMNS2, 0.999f, 1e-6f);
    c.phen.STGNUM = 3;
    c.nit.TOPNC = (0.0381f + 0.0118f) / 2.0f;
    cereal::SGNSTR(c);
    EXPECT_NEAR(c.nit.NSTRS2, 1.0f - 2.0f * std::exp(-3.5f * 0.5f), 1e-4f);
}

// --- Sorghum -------------------------------------------------------------

void growSorghum(State& st) { cereal::SGGROW(st); }

TEST(SorghumGrowth, TilleringFollowsRadiationPerDegreeDay) {
    struct Case {
        const char* what;
        float SRAD, DAYTT, PLTPOP, TILN, after;  // after < 0: more than before
        int32_t RADDYS;
    };
    const Case cases[] = {
        // 10 MJ over 15 degree-days is a mean of 15.9, below 27: one stem.
        {"dim days reset the tillers", 10.0f, 15.0f, 15.0f, 3.0f, 1.0f, 1},
        // 60 tillers per m2 lose some and are cut to 40 per m2.
        {"at most 40 per m2", 30.0f, 10.0f, 30.0f, 2.0f, 40.0f / 30.0f, 1},
        // Bright days add tillers.
        {"bright days add", 30.0f, 10.0f, 8.0f, 1.5f, -1.0f, 1},
        // A day without thermal time counts as one degree-day.
        {"a day of no thermal time", 1.0f, 0.0f, 15.0f, 2.0f, 1.0f, 1},
    };
    for (const Case& k : cases) {
        State st = plant("SG", 1);
        cereal::CerealState& c = st.crop;
        st.sim.weather.SRAD = k.SRAD;
        c.phen.DAYTT = k.DAYTT;
        c.phen.STGTT = 150.0f;
        c.set.PLTPOP = k.PLTPOP;
        c.phen.TILN = k.TILN;
        growSorghum(st);
        if (k.after < 0) {
            EXPECT_GT(c.phen.TILN, k.TILN) << k.what;
        } else {
            EXPECT_FLOAT_EQ(c.phen.TILN, k.after) << k.what;
        }
        EXPECT_EQ(c.gro.RADDYS, k.RADDYS) << k.what;
        EXPECT_NEAR(c.gro.RADSUM, k.SRAD * 23.9f / std::max(k.DAYTT, 1.0f), 1e-3f) << k.what;
        EXPECT_FLOAT_EQ(c.phen.DAYTT, std::max(k.DAYTT, 1.0f)) << k.what;
    }
    // Before 120 degree-days of the stage nothing is counted.
    State st = plant("SG", 1);
    st.crop.phen.STGTT = 110.0f;
    st.crop.phen.TILN = 2.0f;
    growSorghum(st);
    EXPECT_EQ(st.crop.gro.RADDYS, 0);
    EXPECT_FLOAT_EQ(st.crop.phen.TILN, 2.0f);
}

TEST(SorghumGrowth, LeafAppearanceStopsThreePhyllochronsBeforeTheEndOfLeafGrowth) {
    // P3LEN 400 and PHINT 49: leaves appear up to STGTT 253.
    struct Case {
        float STGTT;
        bool appearing;
    };
    for (const Case& k : {Case{240.0f, true}, Case{253.0f, true}, Case{260.0f, false}}) {
        State st = plant("SG", 3);
        cereal::CerealState& c = st.crop;
        c.phen.STGTT = k.STGTT;
        c.gro.MCPOT = 6000.0f * std::exp(-10.34f * std::exp(-0.145f * 8.0f));
        const float area = c.gro.LFAREA;
        growSorghum(st);
        if (k.appearing) {
            EXPECT_GT(c.phen.PHYLSM, 8.0f) << k.STGTT;
            EXPECT_GT(c.gro.LFAREA, area) << k.STGTT;
        } else {
            // The main culm's potential stays: one culm, no leaf area.
            EXPECT_FLOAT_EQ(c.phen.PHYLSM, 8.0f);
            EXPECT_FLOAT_EQ(c.gro.LFAREA, area);
            EXPECT_FLOAT_EQ(c.gro.LFGROW, 0.0f);
        }
    }
}

// Grain filling with the stem near its floor and a panicle rate far above
// the day's assimilate.
State fillingSorghum() {
    State st = plant("SG", 5);
    cereal::CRPGRO& g = st.crop.gro;
    g.PANRAT = 2.0f;
    g.PANMAS = 5.0f;
    g.STEMWT = 8.0f;
    g.STMMIN = 7.8f;
    g.STMMAX = 10.0f;
    g.LEAFWT = 6.0f;
    g.LFMIN = 5.7f;
    g.TILEFF = 0.2f;
    st.crop.phen.STGTT = 50.0f;
    st.sim.weather.SRAD = 5.0f;
    return st;
}

TEST(SorghumGrowth, APanicleBeyondTheAssimilatePullsStemAndLeafToTheirFloors) {
    struct Case {
        const char* what;
        float LEAFWT, STEMWT;
        bool stemAtFloor;
    };
    const Case cases[] = {
        {"the leaf lends, the stem stops at its floor", 6.0f, 8.0f, true},
        {"the leaf at its floor lends nothing", 5.7f, 8.0f, true},
        {"the leaf's loan covers the day", 6.0f, 9.5f, false},
    };
    for (const Case& k : cases) {
        State st = fillingSorghum();
        cereal::CRPGRO& g = st.crop.gro;
        g.LEAFWT = k.LEAFWT;
        g.STEMWT = k.STEMWT;
        // A stem that would fall about 0.01 g short of its floor without
        // the leaf's loan of 0.03 g.
        if (!k.stemAtFloor) g.STMMIN = 8.03f;
        const float tops = g.LEAFWT + g.STEMWT + g.PANMAS;
        growSorghum(st);
        const float ASSIM = st.crop.day.ASSIM;
        if (k.stemAtFloor) {
            EXPECT_FLOAT_EQ(g.STEMWT, g.STMMIN) << k.what;
        } else {
            EXPECT_GT(g.STEMWT, g.STMMIN) << k.what;
            EXPECT_LT(g.STEMWT, k.STEMWT) << k.what;
        }
        if (k.LEAFWT > 5.7f) {
            EXPECT_FLOAT_EQ(g.LEAFWT, 0.995f * k.LEAFWT) << k.what;
        } else {
            EXPECT_FLOAT_EQ(g.LEAFWT, k.LEAFWT) << k.what;
        }
        // The day's assimilate, all in the tops (no roots in this case), is
        // what leaf, stem and panicle gained together.
        EXPECT_FLOAT_EQ(g.GRORT, 0.0f) << k.what;
        EXPECT_NEAR(g.LEAFWT + g.STEMWT + g.PANMAS - tops, ASSIM, 1e-4f) << k.what;
        EXPECT_GT(g.PANMAS, 5.0f) << k.what;
    }
}

TEST(SorghumGrowth, PanicleStressTermsCountOnlyTheSimulatedStresses) {
    // Over the stage: water stress sums to 3 of 10 days, nitrogen to 5.
    struct Case {
        char WATER, NITRO;
        float factor;
    };
    const Case cases[] = {{'N', 'N', 1.0f}, {'Y', 'N', 0.7f}, {'N', 'Y', 0.5f}, {'Y', 'Y', 0.5f}};
    float base = 0;
    for (const Case& k : cases) {
        State st = fillingSorghum();
        cereal::CerealState& c = st.crop;
        c.gro.PANRAT = 0.1f;  // well within the assimilate
        c.gro.STMMAX = 20.0f;
        st.sim.weather.SRAD = 22.0f;
        st.sim.names.WATER = k.WATER;
        st.sim.names.NITRO = k.NITRO;
        c.stress.SUMWS2 = 3.0f;
        c.nit.SUMNS2 = 5.0f;
        // Plenty of plant nitrogen: no nitrogen stress today, and the
        // grain's nitrogen never limits the panicle.
        c.nit.TOPNC = 0.05f;
        c.nit.VEGN = 0.05f * c.gro.VEGWT;
        c.nit.ROOTN = 0.02f * c.gro.ROOTWT;
        c.nit.ROOTNC = 0.02f;
        const float before = c.gro.PANMAS;
        cereal::SGGROW(st);
        const float grown = c.gro.PANMAS - before;
        if (k.WATER == 'N' && k.NITRO == 'N') base = grown;
        ASSERT_GT(base, 0.0f);
        EXPECT_NEAR(grown / base, k.factor, 1e-4f) << k.WATER << k.NITRO;
    }
}

TEST(SorghumGrowth, SenescedAreaStaysBetweenItsFloorAndTheLeafArea) {
    struct Case {
        const char* what;
        int32_t stage;
        float CUMTT, TMIN, SENAR;
        float low, high;  // bounds of SENAR / LFAREA after the day
    };
    // Stage 4's floor with P1 300, P3LEN 400, P4LEN 234 and P5 480:
    // 0.07 + 0.33 (CUMTT - 800) / 714 of the leaf area.
    const Case cases[] = {
        {"the floor lifts a small senesced area", 4, 1157.0f, 18.0f, 10.0f, 0.235f, 0.235f},
        {"a floor above the leaf area stops at it", 4, 3500.0f, 18.0f, 10.0f, 1.0f, 1.0f},
        {"a frost day senesces everything", 4, 900.0f, -1.0f, 10.0f, 1.0f, 1.0f},
        {"a larger senesced area keeps its own", 4, 900.0f, 18.0f, 900.0f, 0.6f, 0.61f},
        // 1 + 200 (300 / 400)^2 cm2.
        {"stage 3's floor", 3, 900.0f, 18.0f, 0.0f, 113.5f / 1500.0f, 113.5f / 1500.0f},
    };
    for (const Case& k : cases) {
        State st = plant("SG", k.stage);
        cereal::CerealState& c = st.crop;
        c.phen.CUMTT = k.CUMTT;
        c.phen.STGTT = 300.0f;  // stage 3: past the last leaves
        st.sim.weather.TMIN = k.TMIN;
        c.gro.SENAR = k.SENAR;
        cereal::SGGROW(st);
        const float share = c.gro.SENAR / c.gro.LFAREA;
        EXPECT_GE(share, k.low - 1e-4f) << k.what;
        EXPECT_LE(share, k.high + 1e-4f) << k.what;
        EXPECT_GE(c.gro.SENAR, c.gro.SENMIN > c.gro.LFAREA ? c.gro.LFAREA : c.gro.SENMIN)
            << k.what;
        EXPECT_NEAR(c.gro.LAI, (c.gro.LFAREA - c.gro.SENAR) * 15.0f * 1e-4f, 1e-6f) << k.what;
    }
}

// --- Millet --------------------------------------------------------------

TEST(MilletGrowth, TillersStartAfter125DegreeDays) {
    for (const float CUMTT : {100.0f, 125.0f, 140.0f}) {
        State st = plant("ML", 1);
        cereal::CerealState& c = st.crop;
        c.phen.CUMTT = CUMTT;
        c.phen.PHYLSM = 2.0f;
        c.cof.G1 = 0.6f;
        c.gro.SEEDRS = 0.0f;
        c.gro.TLAREA = c.gro.MSAREA = 0.5f;
        c.gro.TLFWT = 0.005f;
        c.gro.TCPOT = 0.5f;
        c.gro.PMLA0 = (18.0f * std::exp(0.00787f * (CUMTT - 15.0f)) - 18.4f) * 0.6f;
        cereal::MLGROW(st);
        if (CUMTT <= 125.0f) {
            EXPECT_FLOAT_EQ(c.gro.TLAREA, 0.5f) << CUMTT;
            EXPECT_FLOAT_EQ(c.gro.TLFWT, 0.005f) << CUMTT;
        } else {
            EXPECT_GT(c.gro.TLAREA, 0.5f) << CUMTT;
            // The tillers took between 20 and 35 % of the assimilate.
            EXPECT_GE(c.gro.TASSIM, 0.2f * c.day.ASSIM * 0.999f);
            EXPECT_LE(c.gro.TASSIM, 0.35f * c.day.ASSIM * 1.001f);
        }
        EXPECT_GT(c.gro.MSAREA, 0.5f) << CUMTT;
        EXPECT_FLOAT_EQ(c.gro.LFAREA, c.gro.MSAREA + c.gro.TLAREA);
    }
}

TEST(MilletGrowth, AColdDayGrowsNoLeavesButAStage3DayRepeatsTheTillersLastGrowth) {
    // TMAX below BASE: the tiller temperature factor and the assimilate are 0.
    for (const int32_t stage : {2, 3}) {
        State st = plant("ML", stage);
        cereal::CerealState& c = st.crop;
        st.sim.weather.TMAX = 9.0f;
        st.sim.weather.TMIN = 2.0f;
        c.gro.MSAREA = 800.0f;
        c.gro.TLAREA = 700.0f;
        c.gro.TLAGR = 5.0f;  // the last day's tiller leaf area growth
        c.gro.PMLA0 = 800.0f;
        cereal::MLGROW(st);
        EXPECT_FLOAT_EQ(c.day.ASSIM, 0.001f) << stage;  // 0, raised for the ratios
        EXPECT_FLOAT_EQ(c.gro.MSAREA, 800.0f) << stage;
        // Stage 2 computes the tillers' growth (none); stage 3 leaves it to
        // the tillers' routine, which runs only with assimilate for them,
        // so the last growth is added again.
        EXPECT_FLOAT_EQ(c.gro.TLAREA, stage == 2 ? 700.0f : 705.0f) << stage;
        EXPECT_FLOAT_EQ(c.gro.TLAGR, stage == 2 ? 0.0f : 5.0f) << stage;
    }
}

// Grain filling: a panicle rate above what the day leaves after the roots.
State fillingMillet(float STMRES) {
    State st = plant("ML", 5);
    cereal::CRPGRO& g = st.crop.gro;
    g.PANRAT = 1.0f;
    g.PANMAS = 8.0f;
    g.STMRES = STMRES;
    st.crop.phen.STGTT = 100.0f;
    st.sim.weather.SRAD = 8.0f;
    return st;
}

TEST(MilletGrowth, WithoutStemReserveThePanicleTakesAllAssimilateNotSentToTheRoots) {
    State st = fillingMillet(0.0f);
    cereal::CRPGRO& g = st.crop.gro;
    cereal::MLGROW(st);
    const float ASSIM = st.crop.day.ASSIM;
    ASSERT_LT(ASSIM, 1.0f);
    // The roots get 2 % of the assimilate (no stress), the panicle the rest.
    EXPECT_NEAR(g.GRORT, 0.02f * ASSIM, 1e-6f);
    EXPECT_NEAR(g.PANMAS - 8.0f, ASSIM - g.GRORT, 1e-5f);
    EXPECT_FLOAT_EQ(g.STEMWT, 8.0f);
    EXPECT_FLOAT_EQ(g.LEAFWT, 6.0f);
    EXPECT_FLOAT_EQ(g.STGROW, 0.0f);

    // With a reserve, stem and leaf give the panicle its full rate.
    State withReserve = fillingMillet(2.0f);
    cereal::CRPGRO& r = withReserve.crop.gro;
    cereal::MLGROW(withReserve);
    EXPECT_NEAR(r.PANMAS - 8.0f, 1.4f, 1e-5f);  // (1 + 0.004 x 100) x PANRAT
    EXPECT_LT(r.STEMWT, 8.0f);
    EXPECT_LT(r.LEAFWT, 6.0f);
    EXPECT_NEAR((8.0f - r.STEMWT) / (6.0f - r.LEAFWT), 0.7f / 0.3f, 1e-3f);
    EXPECT_LT(r.STMRES, 2.0f);
    const float tops = r.LEAFWT + r.STEMWT + r.PANMAS;
    EXPECT_NEAR(tops - 22.0f + r.GRORT, withReserve.crop.day.ASSIM, 1e-4f);
}

TEST(MilletGrowth, FrostDaysNeverEndTheCrop) {
    State st = plant("ML", 3);
    st.sim.weather.TMAX = 4.0f;
    st.sim.weather.TMIN = -3.0f;
    for (int day = 0; day < 12; ++day) cereal::MLGROW(st);
    EXPECT_EQ(st.crop.phen.STGNUM, 3);
    // Each frost day senesced the whole leaf area.
    EXPECT_FLOAT_EQ(st.crop.gro.LAI, 0.0f);
}

}  // namespace
