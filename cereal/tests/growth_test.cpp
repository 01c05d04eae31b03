// Maize growth, the shared growth routines and root growth, day by day on
// a hand-made plant and soil: the stage rules and their limits, the frost
// failure and the end of grain filling, the nitrogen uptake's balance,
// the phase sums and the rooting front.
#include <cmath>
#include <sstream>

#include <gtest/gtest.h>

#include "cereal/cgrowth.hpp"
#include "cereal/croots.hpp"
#include "cereal/cwbal.hpp"
#include "cereal/growkit.hpp"
#include "cereal/mzgrow.hpp"
#include "cereal/runcontrol.hpp"
#include "cereal/species.hpp"
#include "simframe/soil/evapotr.hpp"

namespace {

using cereal::State;

// Three layers of 10, 20 and 30 cm, moist (half their extractable water
// above the lower limit), 3 mg/kg nitrate and 1 mg/kg ammonium.
void soil(State& st) {
    simframe::SOILPR& sp = st.sim.soil;
    simframe::SNLAYR& sn = st.sim.soilN;
    sp.NLAYR = 3;
    const float thick[] = {10, 20, 30}, grf[] = {1.0f, 0.6f, 0.3f};
    float bottom = 0;
    for (size_t l = 0; l < 3; ++l) {
        bottom += thick[l];
        sp.LAYTHK[l] = thick[l];
        sp.LAYBOT[l] = bottom;
        sp.LL[l] = 0.10f;
        sp.DUL[l] = 0.30f;
        sp.SAT[l] = 0.40f;
        sp.SW[l] = 0.20f;
        sp.RTGRF[l] = grf[l];
        st.sim.water.ESW[l] = 0.20f;
        sn.KGPPM[l] = 1.0f / (1.4f * thick[l] * 0.1f);
        sn.NO3[l] = 3.0f / sn.KGPPM[l];
        sn.NH4[l] = 1.0f / sn.KGPPM[l];
        sn.SNO3[l] = 3.0f;
        sn.SNH4[l] = 1.0f;
    }
    sp.DEPMAX = bottom;
}

// A maize plant of 7.5 plants per m2 in 76 cm rows in stage `stage`, on a
// warm bright day, without nitrogen simulated and without the overview file.
State maize(int32_t stage) {
    State st;
    cereal::CRESET(st);
    cereal::CerealState& c = st.crop;
    cereal::speciesDefaults("MZ", c.spe, c.phen);
    c.set = {"MZ", 7.5f, 5.0f, 76.0f, 38.9f};
    c.cof.P5 = 800.0f;
    c.cof.G2 = 760.0f;
    c.cof.G3 = 8.5f;
    st.sim.names.NITRO = 'N';
    st.sim.names.OVVEW = 'N';
    st.sim.control.DOY = 200;
    st.sim.weather.TMAX = 30.0f;
    st.sim.weather.TMIN = 18.0f;
    st.sim.weather.SRAD = 22.0f;
    st.sim.weather.CO2 = 330.0f;
    cereal::CRPGRO& g = c.gro;
    g.LAI = 3.0f;
    g.LFAREA = 4000.0f;
    g.LEAFWT = 40.0f;
    g.STEMWT = 40.0f;
    g.ROOTWT = 20.0f;
    g.EARWGT = 10.0f;
    g.VEGWT = 80.0f;
    g.GRNPLT = 500.0f;
    g.EARM2 = 7.5f;
    g.STMMIN = 30.0f;
    g.STMMAX = 60.0f;
    g.LFTOT = 20.0f;
    g.LFNFI = 10.0f;
    g.LFCNT = 15;
    c.phen.STGNUM = stage;
    c.phen.DAYTT = 15.0f;
    c.phen.STGTT = 100.0f;
    c.phen.PHYLSM = 14.0f;
    c.phen.DECSTG = 3.0f;
    soil(st);
    return st;
}

struct Grown {
    std::string screen;
};
Grown grow(State& st) {
    fortio::Units units;
    std::ostringstream screen;
    cereal::MZGROW(units, st, screen);
    return {screen.str()};
}

// --- Maize growth --------------------------------------------------------

TEST(MaizeGrowth, TwoSlowFillingDaysForceMaturityWithTheDayOfTheYear) {
    State st = maize(5);
    // A cool day: some assimilate, but only three three-hour periods a
    // little above 6 C, a filling rate of about 0.05.
    st.sim.weather.TMAX = 8.0f;
    st.sim.weather.TMIN = 2.0f;
    st.sim.control.DOY = 251;
    EXPECT_EQ(grow(st).screen, "");
    ASSERT_GT(st.crop.day.ASSIM, 0.0f);
    EXPECT_LT(st.crop.day.GRGROW, 0.1f * 500.0f * 8.5f * 0.001f);
    EXPECT_FLOAT_EQ(st.crop.phen.STGTT, 100.0f);
    st.sim.control.DOY = 252;
    EXPECT_EQ(grow(st).screen, "  Crop mature on JD 252 due to slowed grain filling\n");
    EXPECT_FLOAT_EQ(st.crop.phen.STGTT, st.crop.cof.P5);
    EXPECT_EQ(st.crop.day.SLOWDY, 0);

    // A warm day between two cold ones starts the count again.
    State again = maize(5);
    again.sim.weather.TMAX = 8.0f;
    again.sim.weather.TMIN = 2.0f;
    grow(again);
    again.sim.weather.TMAX = 28.0f;
    again.sim.weather.TMIN = 16.0f;
    grow(again);
    again.sim.weather.TMAX = 8.0f;
    again.sim.weather.TMIN = 2.0f;
    EXPECT_EQ(grow(again).screen, "");
    EXPECT_FLOAT_EQ(again.crop.phen.STGTT, 100.0f);
}

TEST(MaizeGrowth, AGrainFillingDayWithoutAssimilateEndsFillingWithTheLastDaysGrowth) {
    State st = maize(5);
    grow(st);
    const float yesterday = st.crop.day.GRGROW;
    ASSERT_GT(yesterday, 0.0f);
    const float grain = st.crop.gro.GRAINW;
    st.sim.weather.SRAD = 0.0f;
    EXPECT_NE(grow(st).screen.find("Crop mature on JD 200"), std::string::npos);
    EXPECT_FLOAT_EQ(st.crop.phen.STGTT, st.crop.cof.P5);
    // The stem gives the grain what the day did not assimilate.
    EXPECT_FLOAT_EQ(st.crop.gro.GRAINW, grain + yesterday);
    // No assimilate: the potential growth is shared as for 0.001 g.
    EXPECT_FLOAT_EQ(st.crop.day.ASSIM, 0.001f);
    EXPECT_TRUE(std::isfinite(st.crop.day.PTGROW));
    EXPECT_TRUE(std::isfinite(st.crop.day.PRGROW));
}

TEST(MaizeGrowth, FrostDaysEndTheCrop) {
    struct Case {
        int32_t stage;
        float PHYLSM;  // leaves appeared (LFCNT = PHYLSM + 1 in stages 1-3)
        int days;      // frost days in a row
        bool fails;
    };
    // A frost day leaves no green leaf area.
    const Case cases[] = {
        {4, 14.0f, 4, false},  // four days are not enough
        {4, 14.0f, 5, true},   // five in stage 4 end a crop of more than four leaves
        {1, 14.0f, 5, true},
        {1, 2.0f, 5, false},   // a seedling of three leaves holds on
        {5, 14.0f, 5, false},  // grain filling: only ten days end it
        {1, 2.0f, 9, false},
        {1, 2.0f, 10, true},   // ten frost days end any crop
        {5, 14.0f, 10, true},
    };
    for (const Case& c : cases) {
        State st = maize(c.stage);
        st.sim.weather.TMAX = 4.0f;
        st.sim.weather.TMIN = -2.0f;
        st.crop.phen.DAYTT = 0.0f;  // too cold to develop
        st.crop.phen.PHYLSM = c.PHYLSM;
        st.crop.gro.LFCNT = static_cast<int32_t>(c.PHYLSM) + 1;
        std::string screen;
        for (int d = 0; d < c.days && st.crop.phen.STGNUM == c.stage; ++d) screen += grow(st).screen;
        EXPECT_EQ(st.crop.phen.STGNUM == 6, c.fails)
            << "stage " << c.stage << ", " << c.days << " days, PHYLSM " << c.PHYLSM;
        EXPECT_EQ(screen.find("  Crop failure growth program terminated ") != std::string::npos,
                  c.fails);
        EXPECT_EQ(st.crop.day.FRSTDY, c.days);
    }
    // A day above freezing starts the count again.
    State st = maize(4);
    st.sim.weather.TMIN = -2.0f;
    for (int d = 0; d < 4; ++d) grow(st);
    st.sim.weather.TMIN = 1.0f;
    grow(st);
    EXPECT_EQ(st.crop.day.FRSTDY, 0);
}

TEST(MaizeGrowth, LeafAreaGrowthOfTheLastLeaves) {
    // LFDAY 0.5 leaves with PHYLSM past 5: LFNUM = PHYLSM + 0.5 + 1.
    struct Case {
        float PHYLSM;  // before the day
        float expected;  // LAGROW / (EXPFAC x LFDAY)
    };
    const Case cases[] = {
        {13.5f, 595.0f},                     // leaf 15 of 20
        {15.5f, 595.0f},                     // leaf 17 = LFTOT - 3: the rate before
        {17.0f, 595.0f / std::sqrt(1.5f)},  // leaf 18.5
    };
    for (const Case& c : cases) {
        State st = maize(3);
        st.crop.phen.PHYLSM = c.PHYLSM;
        st.crop.phen.DAYTT = 0.5f * st.crop.set.PHINT;
        grow(st);
        EXPECT_FLOAT_EQ(st.crop.day.LAGROW, c.expected * 0.5f) << "PHYLSM " << c.PHYLSM;
    }
    // Water stress slows expansion in proportion.
    State st = maize(3);
    st.crop.phen.PHYLSM = 13.5f;
    st.crop.phen.DAYTT = 0.5f * st.crop.set.PHINT;
    st.crop.stress.WSTRS2 = 0.6f;
    grow(st);
    EXPECT_FLOAT_EQ(st.crop.day.LAGROW, 595.0f * 0.6f * 0.5f);
}

TEST(MaizeGrowth, KernelSettingKeepsATenthForTheRoots) {
    State st = maize(4);
    st.crop.phen.DAYTT = 40.0f;  // an ear demand beyond the day's assimilate
    const float ear = st.crop.gro.EARWGT, stem = st.crop.gro.STEMWT;
    grow(st);
    const float ASSIM = st.crop.day.ASSIM;
    ASSERT_GT(ASSIM, 0.0f);
    EXPECT_FLOAT_EQ(st.crop.gro.GRORT, 0.1f * ASSIM);
    EXPECT_NEAR(st.crop.gro.EARWGT - ear + st.crop.gro.STEMWT - stem, 0.92f * ASSIM, 1e-4f);
    EXPECT_NEAR(st.crop.day.EARGRO / st.crop.gro.STGROW, 2.5f, 1e-4f);
    EXPECT_FLOAT_EQ(st.crop.gro.KSETSM, ASSIM);
    EXPECT_EQ(st.crop.gro.KSETDY, 1);

    // With enough assimilate the roots take what the ear and stem leave.
    State slow = maize(4);
    slow.crop.phen.DAYTT = 5.0f;
    grow(slow);
    EXPECT_FLOAT_EQ(slow.crop.gro.GRORT, slow.crop.day.ASSIM - 1.4f * slow.crop.day.EARGRO);
}

TEST(MaizeGrowth, AssimilateFollowsLightTemperatureAndStress) {
    State st = maize(3);
    grow(st);
    const cereal::CerealState& c = st.crop;
    const float k = 1.5f - 0.768f * std::pow(7.5f * 0.76f * 0.76f, 0.1f);
    const float potential = 2.1f * 22.0f / 7.5f * (1.0f - std::exp(-k * 3.0f));
    EXPECT_FLOAT_EQ(c.day.POTASM, potential);  // CO2 factor 1 at 330 ppm
    const float t = 0.25f * 18.0f + 0.75f * 30.0f - 26.0f;
    EXPECT_FLOAT_EQ(c.day.ASSIM, (1.0f - 0.0025f * t * t) * potential);

    State dry = maize(3);
    dry.crop.stress.WSTRS1 = 0.3f;
    grow(dry);
    EXPECT_FLOAT_EQ(dry.crop.day.ASSIM, 0.3f * potential);
    // A leaf area index above 4 senesces faster, a dry day a little too.
    EXPECT_GT(dry.crop.gro.SENAR, st.crop.gro.SENAR);
}

TEST(MaizeGrowth, NitrogenFactorsOfTheStages) {
    struct Case {
        int32_t stage;
        float DECSTG, TOPNC;
        float NINDEX, NSTRS1, NSTRS3;
    };
    const float crit3 = std::exp(1.52f - 0.16f * 3.0f) / 100.0f;
    const float min3 = (1.25f - 0.2f * 3.0f) / 100.0f;
    const float half = 0.5f * (crit3 + min3);
    const float crit5 = std::exp(1.52f - 0.16f * 5.0f) / 100.0f;
    const float grainSet = 1.0f - 1.8f * std::exp(-3.5f * 0.5f);
    const Case cases[] = {
        {2, 3.0f, crit3, 1.0f, 1.0f, 1.0f},         // at the critical concentration
        {2, 3.0f, 0.05f, 1.0f, 1.0f, 1.0f},         // above it: no stress
        {2, 3.0f, half, 0.5f, 0.8f, 0.7f},          // half way to the minimum
        {3, 3.0f, half, grainSet, 0.4f * grainSet + 0.6f, grainSet + 0.2f},
        {2, 3.0f, min3 - 0.01f, 0.001f, 1.2f * 0.001f + 0.2f, 0.201f},
        {5, 5.0f, crit5, 1.0f, 1.0f, 1.0f},         // minimum 0.45 % from stage 4 on
    };
    for (const Case& k : cases) {
        State st = maize(k.stage);
        st.crop.phen.DECSTG = k.DECSTG;
        st.crop.nit.TOPNC = k.TOPNC;
        cereal::MZNSTR(st.crop);
        const cereal::CRPNIT& n = st.crop.nit;
        EXPECT_NEAR(st.crop.day.NINDEX, k.NINDEX, 1e-5f) << k.stage << " " << k.TOPNC;
        EXPECT_NEAR(n.NSTRS1, k.NSTRS1, 1e-5f) << k.stage << " " << k.TOPNC;
        EXPECT_NEAR(n.NSTRS3, k.NSTRS3, 1e-5f) << k.stage << " " << k.TOPNC;
        EXPECT_NEAR(n.SUMNS1, 1.0f - k.NSTRS1, 1e-5f);
    }
    State st = maize(4);
    st.crop.phen.DECSTG = 4.5f;
    cereal::MZNSTR(st.crop);
    EXPECT_FLOAT_EQ(st.crop.nit.TOPNMN, 0.0045f);
    EXPECT_FLOAT_EQ(st.crop.nit.RTNCR, 0.0106f);
}

// --- Nitrogen uptake -----------------------------------------------------

struct NitrogenTotals {
    float soilMineral = 0, soilOrganic = 0, plant = 0;  // kg N/ha
};
NitrogenTotals totals(const State& st) {
    NitrogenTotals t;
    for (size_t l = 0; l < 3; ++l) {
        t.soilMineral += st.sim.soilN.NO3[l] + st.sim.soilN.NH4[l];
        t.soilOrganic += st.sim.soilOM.FRSON[l];
    }
    const cereal::CRPNIT& n = st.crop.nit;
    t.plant = (n.VEGN + n.ROOTN + n.GRAINN) * st.crop.set.PLTPOP * 10.0f;
    return t;
}

// A plant in stage 3 with roots in the top two layers, tops at TOPNC.
State rootedPlant(float TOPNC) {
    State st = maize(3);
    cereal::CerealState& c = st.crop;
    st.sim.names.NITRO = 'Y';
    c.nit.TOPNCR = 0.03f;
    c.nit.RTNCR = 0.0106f;
    c.nit.VEGN = TOPNC * c.gro.VEGWT;
    c.nit.ROOTN = 0.008f * c.gro.ROOTWT;
    c.gro.TOPFR = 0.8f;
    c.day.PTGROW = 3.0f;
    c.day.PRGROW = 0.5f;
    st.sim.water.RTLDEN[0] = 1.5f;
    st.sim.water.RTLDEN[1] = 0.5f;
    return st;
}

TEST(NitrogenUptake, TheSoilGivesWhatThePlantGains) {
    struct Case {
        float TOPNC;
        bool rootLoss;  // roots lose N to the soil only above the critical concentration
    };
    for (const Case c : {Case{0.02f, false}, Case{0.03f, false}, Case{0.031f, true}}) {
        State st = rootedPlant(c.TOPNC);
        const NitrogenTotals before = totals(st);
        cereal::NUPDAY(st.sim, st.crop);
        const NitrogenTotals after = totals(st);
        EXPECT_LT(after.soilMineral, before.soilMineral) << c.TOPNC;
        EXPECT_NEAR(after.soilMineral + after.soilOrganic + after.plant,
                    before.soilMineral + before.soilOrganic + before.plant, 1e-3f)
            << c.TOPNC;
        EXPECT_EQ(after.soilOrganic > 0.0f, c.rootLoss) << c.TOPNC;
        // Nothing below the roots, nothing below the residual concentrations.
        EXPECT_FLOAT_EQ(st.sim.soilN.NO3[2], 3.0f / st.sim.soilN.KGPPM[2]);
        EXPECT_GE(st.sim.soilN.SNO3[0], 0.25f - 1e-5f);
        EXPECT_GE(st.sim.soilN.SNH4[0], 0.5f - 1e-5f);
        EXPECT_EQ(st.crop.day.LROOT, 2);
        EXPECT_FLOAT_EQ(st.crop.nit.TOPNC, st.crop.nit.VEGN / st.crop.gro.VEGWT);
    }
}

TEST(NitrogenUptake, LayersBelowTheResidualAreNotToppedUp) {
    State st = rootedPlant(0.02f);
    simframe::SNLAYR& sn = st.sim.soilN;
    for (size_t l = 0; l < 3; ++l) {
        sn.NO3[l] = 0.1f / sn.KGPPM[l];  // below the residual 0.25 mg/kg
        sn.NH4[l] = 0.2f / sn.KGPPM[l];  // below 0.5
    }
    const NitrogenTotals before = totals(st);
    cereal::NUPDAY(st.sim, st.crop);
    const NitrogenTotals after = totals(st);
    EXPECT_FLOAT_EQ(after.soilMineral, before.soilMineral);
    EXPECT_FLOAT_EQ(after.plant, before.plant);
}

TEST(NitrogenUptake, WithoutRootsOnlyTheConcentrationsAreRecomputed) {
    State st = rootedPlant(0.02f);
    st.sim.water.RTLDEN = {};
    st.crop.nit.TOPNC = st.crop.nit.ROOTNC = 0.9f;  // stale values
    const NitrogenTotals before = totals(st);
    cereal::NUPDAY(st.sim, st.crop);
    const NitrogenTotals after = totals(st);
    EXPECT_FLOAT_EQ(after.soilMineral, before.soilMineral);
    EXPECT_FLOAT_EQ(after.plant, before.plant);
    EXPECT_FLOAT_EQ(st.crop.nit.TOPNC, 0.02f);
    EXPECT_FLOAT_EQ(st.crop.nit.ROOTNC, 0.008f);
    EXPECT_EQ(st.crop.day.LROOT, 0);
}

TEST(NitrogenUptake, MaizeWithoutNitrogenSimulatedTakesNone) {
    for (const char NITRO : {'N', 'Y'}) {
        State st = rootedPlant(0.02f);
        st.sim.names.NITRO = NITRO;
        const NitrogenTotals before = totals(st);
        grow(st);
        const NitrogenTotals after = totals(st);
        EXPECT_EQ(after.soilMineral == before.soilMineral, NITRO == 'N');
    }
}

// --- Transpiration ratio -------------------------------------------------

TEST(TranspirationRatio, OneAtTheReferenceCo2AndBelowOneAbove) {
    for (const char* crop : {"MZ", "ML", "SG", "WH", "BA", "SU"}) {
        for (const float lai : {0.005f, 0.5f, 2.0f, 5.0f}) {
            EXPECT_NEAR(simframe::TRANRT(lai, 25.0f, 150.0f, 330.0f, crop, cereal::kCerealTallC4),
                        1.0f, 1e-4f)
                << crop << " " << lai;
            const float above =
                simframe::TRANRT(lai, 25.0f, 150.0f, 550.0f, crop, cereal::kCerealTallC4);
            if (lai < 0.01f) {
                EXPECT_FLOAT_EQ(above, 1.0f);
            } else {
                EXPECT_LT(above, 1.0f) << crop << " " << lai;
            }
        }
    }
    // SU counts as a tall C4 canopy, like maize.
    EXPECT_FLOAT_EQ(simframe::TRANRT(3.0f, 25.0f, 150.0f, 550.0f, "SU", cereal::kCerealTallC4),
                    simframe::TRANRT(3.0f, 25.0f, 150.0f, 550.0f, "MZ", cereal::kCerealTallC4));
}

// --- Phase sums ----------------------------------------------------------

TEST(PhaseSums, MeansTotalsAndStressesOfTheSeasonAndItsPhases) {
    cereal::PHSSUM p;
    p.TMAX[3] = 99.0f;  // a previous season's sums go on the start date
    cereal::PhaseDay d{.STGNUM = 7, .TMAX = 20, .TMIN = 10, .RAIN = 5, .DAYL = 14, .SRAD = 20,
                       .ET = 3, .WSTRS2 = 1, .WSTRS1 = 1, .CURDAT = 91100, .SDATE = 91100,
                       .ENDDAT = -99, .NSTRS1 = 1, .NSTRS2 = 1};
    cereal::PHSACC(p, d);  // the start date: stage 7 only
    d.CURDAT = 91101;
    d.STGNUM = 1;
    d.WSTRS1 = 0.5f;
    d.TMAX = 30;
    cereal::PHSACC(p, d);
    d.CURDAT = 91102;
    d.ENDDAT = 91102;
    d.WSTRS1 = 0.7f;
    d.RAIN = 7;
    d.SRAD = 10;
    cereal::PHSACC(p, d);

    EXPECT_EQ(p.DAYS[0], 2);
    EXPECT_EQ(p.DAYS[7], 1);
    EXPECT_EQ(p.DAYS[1], 2);
    EXPECT_FLOAT_EQ(p.TMAX[0], 30.0f);
    EXPECT_FLOAT_EQ(p.TMAX[7], 20.0f);
    EXPECT_FLOAT_EQ(p.RAIN[1], 12.0f);  // totals stay totals
    EXPECT_FLOAT_EQ(p.ET[0], 6.0f);
    EXPECT_FLOAT_EQ(p.SRAD[1], 15.0f);
    EXPECT_FLOAT_EQ(p.SRADT[1], 30.0f);
    EXPECT_FLOAT_EQ(p.WSTRS1[1], 0.4f);  // 1 - mean factor
    EXPECT_FLOAT_EQ(p.WSTRS2[1], 0.0f);
    // A phase of no day: averages 0.
    EXPECT_EQ(p.DAYS[3], 0);
    EXPECT_FLOAT_EQ(p.TMAX[3], 0.0f);
    EXPECT_FLOAT_EQ(p.WSTRS1[3], 0.0f);
    EXPECT_FLOAT_EQ(p.NSTRS2[3], 0.0f);
}

// --- Root growth ---------------------------------------------------------

struct Roots {
    simframe::LayerArray RTLDEN{};
    float RTDEP = 0;
};
Roots growRoots(State& st, float RTGROW) {
    cereal::CROOTS(st.sim, st.crop, RTGROW);
    return {st.sim.water.RTLDEN, st.sim.water.RTDEP};
}

// Roots down to 20 cm (half of the second layer) at 0.5 cm/cm3.
State rootingPlant() {
    State st = maize(3);
    st.sim.water.RTDEP = 20.0f;
    st.sim.water.RTLDEN[0] = st.sim.water.RTLDEN[1] = 0.5f;
    st.crop.phen.CUMTT = 300.0f;
    return st;
}

TEST(RootGrowth, NewRootsFollowTheGrowthFactorWaterAndNitrogen) {
    // Without nitrogen simulated, unequal nitrogen changes nothing.
    State st = rootingPlant();
    st.sim.names.NITRO = 'N';
    st.sim.soilN.SNO3[0] = 20.0f;
    const Roots n = growRoots(st, 2.0f);
    State same = rootingPlant();
    same.sim.names.NITRO = 'N';
    const Roots n2 = growRoots(same, 2.0f);
    EXPECT_EQ(n.RTLDEN, n2.RTLDEN);
    // The new length: RTGROW x RLWR x PLTPOP, less 0.5 % of the old roots.
    const float added = (n.RTLDEN[0] - 0.995f * 0.5f) * 10.0f + (n.RTLDEN[1] - 0.995f * 0.5f) * 20.0f +
                        n.RTLDEN[2] * 30.0f;
    EXPECT_NEAR(added, 2.0f * st.crop.spe.RLWR * 7.5f, 1e-4f);

    // With nitrogen, a richer layer takes more of them.
    State rich = rootingPlant();
    rich.sim.names.NITRO = 'Y';
    rich.sim.soilN.SNO3[0] = 20.0f;
    const Roots r = growRoots(rich, 2.0f);
    EXPECT_GT(r.RTLDEN[0] / r.RTLDEN[1], n.RTLDEN[0] / n.RTLDEN[1]);

    // A dry layer takes none; dry at the front, the front stays.
    State dry = rootingPlant();
    dry.sim.names.NITRO = 'N';
    dry.sim.soil.SW[1] = dry.sim.soil.LL[1];
    const Roots d = growRoots(dry, 2.0f);
    EXPECT_FLOAT_EQ(d.RTLDEN[1], 0.995f * 0.5f);
    EXPECT_FLOAT_EQ(d.RTDEP, 20.0f);
    EXPECT_GT(d.RTLDEN[0], n.RTLDEN[0]);
}

TEST(RootGrowth, TheRootingFront) {
    struct Case {
        float CUMTT, RTDEP;
        float expected;
    };
    // Second layer: growth factor 0.6, water factor 1 (half its extractable
    // water), no water stress: sqrt(0.6) x 15 degree-days x rate.
    const float step = std::sqrt(0.6f) * 15.0f;
    const Case cases[] = {
        {274.9f, 20.0f, 20.0f + step * 0.1f},
        {275.0f, 20.0f, 20.0f + step * 0.2f},  // exactly 275: the faster rate
        {300.0f, 60.0f, 60.0f},                // at the bottom of the profile
        {300.0f, 59.5f, 60.0f},
    };
    for (const Case& c : cases) {
        State st = rootingPlant();
        st.crop.phen.CUMTT = c.CUMTT;
        st.sim.water.RTDEP = c.RTDEP;
        const Roots r = growRoots(st, 1.0f);
        EXPECT_NEAR(r.RTDEP, c.expected, 1e-4f) << c.CUMTT << " " << c.RTDEP;
        if (c.RTDEP == 60.0f) {
            EXPECT_GT(r.RTLDEN[2], 0.0f);  // roots still spread
        }
    }
}

TEST(RootGrowth, DensityStaysAtMostFour) {
    State st = rootingPlant();
    st.sim.water.RTLDEN[0] = 3.99f;
    const Roots r = growRoots(st, 2.0f);
    EXPECT_FLOAT_EQ(r.RTLDEN[0], 4.0f);
    EXPECT_LT(r.RTLDEN[1], 4.0f);
}

TEST(RootGrowth, TooLittleToTakeChangesNoDensity) {
    State st = rootingPlant();
    for (size_t l = 0; l < 3; ++l) st.sim.soil.SW[l] = st.sim.soil.LL[l];
    const Roots r = growRoots(st, 2.0f);
    EXPECT_FLOAT_EQ(r.RTLDEN[0], 0.5f);
    EXPECT_FLOAT_EQ(r.RTLDEN[1], 0.5f);
    EXPECT_FLOAT_EQ(r.RTDEP, 20.0f);
}

// --- The growth kit ------------------------------------------------------

TEST(GrowthKit, RadiationUseAndTheThreeHourTemperatures) {
    EXPECT_FLOAT_EQ(cereal::radiationUse("MZ"), 2.1f);
    EXPECT_FLOAT_EQ(cereal::radiationUse("ML"), 2.0f);
    EXPECT_FLOAT_EQ(cereal::radiationUse("SG"), 1.6f);
    EXPECT_FLOAT_EQ(cereal::radiationUse("WH"), 1.48f);
    EXPECT_FLOAT_EQ(cereal::radiationUse("BA"), 1.48f);
    State st;
    cereal::CRESET(st);
    const auto t = cereal::threeHourTemperatures(10.0f, 30.0f, st.crop.TFRAC);
    // The periods run from the warmest of the day to the coolest.
    EXPECT_NEAR(t[0], 10.0f + 20.0f * (0.931f + 0.114f - 0.0703f + 0.0053f), 1e-4f);
    for (size_t k = 1; k < t.size(); ++k) EXPECT_LT(t[k], t[k - 1]);
    EXPECT_GE(t[7], 10.0f);
    EXPECT_LE(t[0], 30.0f);
}

}  // namespace
