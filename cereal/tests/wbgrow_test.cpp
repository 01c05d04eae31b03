// Wheat and barley growth of a day: the nitrogen factors, the leaf count
// with its maximum-leaf line, tillering and its losses, and the end of
// grain filling.
#include <algorithm>
#include <cmath>
#include <filesystem>
#include <sstream>

#include <gtest/gtest.h>

#include "cereal/species.hpp"
#include "cereal/wbgrow.hpp"
#include "vorta/testing.hpp"

namespace {

// A wheat (or barley) plant of 250 per m2 in 18 cm rows on a mild spring
// day (20/8 C, 15 MJ/m2) without water stress, nitrogen not simulated:
// two tillers, 30 cm2 of leaves of which 5 senesced, seven leaves counted.
cereal::State plant(int32_t stage, const char* code = "WH") {
    cereal::State st;
    simframe::SimState& s = st.sim;
    s.names.NITRO = 'N';
    s.names.OVVEW = 'N';
    s.control.DOY = 100;
    s.weather.TMAX = 20, s.weather.TMIN = 8, s.weather.SRAD = 15, s.weather.CO2 = 355;
    cereal::CerealState& c = st.crop;
    c.set.CROP = code;
    c.set.PLTPOP = 250;
    c.set.ROWSPC = 18;
    c.set.PHINT = 95;
    cereal::speciesDefaults(code, c.spe, c.phen);
    cereal::CRPPHN& p = c.phen;
    p.STGNUM = stage;
    p.DAYTT = 10;
    p.STGTT = 50;
    p.DECSTG = static_cast<float>(stage) + 0.3f;
    p.TILN = 2;
    p.PHYLSM = 5;
    p.TILMAS = 0.5f;
    cereal::CRPGRO& g = c.gro;
    g.LFAREA = 30, g.SENAR = 5, g.LAI = 25 * 250 * 1e-4f;
    g.LEAFWT = 0.15f, g.STEMWT = 0.1f, g.ROOTWT = 0.08f, g.SEEDRS = 0;
    g.LFCNT = 7;
    for (size_t l = 0; l < 7; ++l) g.LFATAB[l] = 4.0f * static_cast<float>(l + 1);
    g.GREENA = 25, g.STMMIN = 0.08f, g.GRNPLT = 20;
    g.TILM2 = 500;
    c.cof.P1V = 0.033f, c.cof.P5 = 470, c.cof.G2 = 2.0f, c.cof.G3 = 0.7f;
    return st;
}

// Grain filling on heavy stems, with 1.2 % nitrogen in the tops, 1 % in
// the roots and 4 mg in the grain.
void fillingWithNitrogen(cereal::CerealState& c) {
    c.gro.STEMWT = 0.3f;
    c.gro.VEGWT = 0.45f;
    c.nit.VEGN = 0.45f * 0.012f, c.nit.VEGNC = 0.012f, c.nit.TOPNC = 0.012f;
    c.nit.ROOTN = 0.08f * 0.01f, c.nit.ROOTNC = 0.01f;
    c.nit.GRAINN = 0.004f;
}

std::string growDay(cereal::State& st) {
    fortio::Units units;
    std::ostringstream screen;
    cereal::WBGROW(units, st, screen);
    return screen.str();
}

}  // namespace

TEST(WheatGrowth, NitrogenFactors) {
    struct Case {
        float DECSTG, P1V;
        float ZSTAGE, TOPNCR, TOPNMN, RTNCR;
    };
    // The secondary stage scale and the critical concentrations of the
    // winter (P1V from 0.03) and the spring curve.
    const Case cases[] = {
        {1.5f, 0.033f, 1.5f, 0.0428588f, 0.022875f, 0.0192854f},
        {1.5f, 0.0276f, 1.5f, 0.0572337f, 0.022875f, 0.0192854f},
        {2.5f, 0.033f, 3.0f, 0.0385885f, 0.018325f, 0.0185751f},
        {2.5f, 0.0276f, 3.0f, 0.0397671f, 0.018325f, 0.0185751f},
        {3.5f, 0.033f, 4.85f, 0.02394f, 0.013775f, 0.0179168f},
        {4.2f, 0.0276f, 5.86f, 0.0164132f, 0.01059f, 0.017611f},
        {5.0f, 0.033f, 7.1375f, 0.0086532f, 0.00695f, 0.0172597f},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(testing::Message() << "DECSTG " << k.DECSTG << " P1V " << k.P1V);
        cereal::State st = plant(2);
        cereal::CerealState& c = st.crop;
        c.phen.DECSTG = k.DECSTG;
        c.cof.P1V = k.P1V;
        cereal::WBNSTR(c);
        EXPECT_NEAR(c.gro.ZSTAGE, k.ZSTAGE, 1e-5);
        EXPECT_NEAR(c.nit.TOPNCR, k.TOPNCR, 2e-7);
        EXPECT_NEAR(c.nit.TOPNMN, k.TOPNMN, 1e-7);
        EXPECT_NEAR(c.nit.RTNCR, k.RTNCR, 1e-7);
    }
    // Past stage 6 the scale keeps its last value.
    cereal::State st = plant(5);
    st.crop.gro.ZSTAGE = 7.5f;
    st.crop.phen.DECSTG = 6.3f;
    cereal::WBNSTR(st.crop);
    EXPECT_EQ(st.crop.gro.ZSTAGE, 7.5f);
}

TEST(WheatGrowth, NitrogenStress) {
    // At stage 2.5 on the winter curve: critical 0.0385885, minimum 0.018325.
    const float index = 1 - (0.0385885f - 0.03f) / (0.0385885f - 0.018325f);
    struct Case {
        const char* what;
        float DECSTG, TOPNC;
        float NSTRS1, NSTRS2, NSTRS3, NSTRS4;
    };
    const Case cases[] = {
        {"below the critical concentration", 2.5f, 0.03f, 1, index, index * index, index * index},
        {"at the minimum the index stays 0.02", 2.5f, 0.01f, 0.14f, 0.02f, 0.0004f, 0.0004f},
        {"above the critical: no stress, senescence factor up to 1.5", 2.5f, 0.045f, 1, 1, 1,
         1.5f},
        {"no stress up to stage 1.1", 1.05f, 0.001f, 1, 1, 1, 1},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        cereal::State st = plant(2);
        cereal::CerealState& c = st.crop;
        c.phen.DECSTG = k.DECSTG;
        c.nit.TOPNC = k.TOPNC;
        c.nit.SUMNS1 = c.nit.SUMNS2 = 0.5f;
        cereal::WBNSTR(c);
        EXPECT_NEAR(c.nit.NSTRS1, k.NSTRS1, 1e-5);
        EXPECT_NEAR(c.nit.NSTRS2, k.NSTRS2, 1e-5);
        EXPECT_NEAR(c.nit.NSTRS3, k.NSTRS3, 1e-5);
        EXPECT_NEAR(c.nit.NSTRS4, k.NSTRS4, 1e-5);
        EXPECT_NEAR(c.nit.SUMNS1, 0.5f + 1 - k.NSTRS1, 1e-5);
        EXPECT_NEAR(c.nit.SUMNS2, 0.5f + 1 - k.NSTRS2, 1e-5);
    }
}

TEST(WheatGrowth, NoThermalTimeNoGrowth) {
    for (const int32_t stage : {1, 2}) {
        SCOPED_TRACE(stage);
        cereal::State st = plant(stage);
        st.crop.phen.DAYTT = 0;
        st.crop.gro.GRORT = 0.01f;  // yesterday's root growth
        const cereal::CerealState before = st.crop;
        growDay(st);
        const cereal::CRPGRO& g = st.crop.gro;
        EXPECT_EQ(g.TOPFR, 0.5f);
        EXPECT_EQ(g.GRORT, 0);
        EXPECT_EQ(g.LFAREA, before.gro.LFAREA);
        EXPECT_EQ(g.SENAR, before.gro.SENAR);
        EXPECT_EQ(g.LAI, before.gro.LAI);
        EXPECT_EQ(g.LEAFWT, before.gro.LEAFWT);
        EXPECT_EQ(g.STEMWT, before.gro.STEMWT);
        EXPECT_EQ(g.ROOTWT, before.gro.ROOTWT);
        EXPECT_EQ(g.ABVWT, before.gro.ABVWT);
        EXPECT_EQ(st.crop.phen.TILN, before.phen.TILN);
        EXPECT_EQ(st.crop.phen.PHYLSM, before.phen.PHYLSM);
    }
    // A negative thermal time (a crown under snow) counts as none.
    cereal::State st = plant(1);
    st.crop.phen.DAYTT = -1.5f;
    growDay(st);
    EXPECT_EQ(st.crop.phen.DAYTT, 0);
    EXPECT_EQ(st.crop.gro.TOPFR, 0.5f);
}

class WheatLeaves : public vortatest::ScratchDirTest {};

TEST_F(WheatLeaves, TheMaximumLeafNumberIsReportedOnce) {
    for (const char ovvew : {'N', 'Y'}) {
        SCOPED_TRACE(ovvew);
        std::filesystem::remove("OVERVIEW.OUT");
        cereal::State st = plant(2);
        st.sim.names.OVVEW = ovvew;
        st.sim.names.outputs[simframe::kOverview] = "OVERVIEW.OUT";
        st.crop.phen.PHYLSM = 22.95f;
        st.crop.gro.LFCNT = 24;
        st.crop.gro.LFCFLG = 1;
        std::string screen;
        {
            fortio::Units units;
            for (int d = 0; d < 4; ++d) {
                st.sim.control.DOY = 100 + d;
                std::ostringstream out;
                cereal::WBGROW(units, st, out);
                screen += out.str();
                EXPECT_EQ(st.crop.gro.LFCNT, 25);
                EXPECT_EQ(st.crop.gro.LFNUM, 25);
            }
        }
        // The 25th leaf appears on day 100; the line comes the next day.
        const std::string line = "          Crop reached maximum leaf number on day 101\n";
        EXPECT_EQ(screen, line);
        EXPECT_EQ(std::filesystem::exists("OVERVIEW.OUT") ? vortatest::readText("OVERVIEW.OUT") : "",
                  ovvew == 'Y' ? line : "");
        // The leaf area table is never written beyond its 25th leaf.
        const auto& table = st.crop.gro.LFATAB;
        EXPECT_EQ(table[24], st.crop.gro.LFAREA);
        EXPECT_TRUE(std::all_of(table.begin() + 25, table.end(), [](float a) { return a == 0; }));
    }
}

TEST(WheatGrowth, Tillering) {
    // Stage 1 with 5 phyllochrons and a tenth of one in the day: tillers
    // grow by min(PHYLSM - 2.5, 2.5e-7 (3000 - TILM2)^3) x LFDAY while
    // fewer than 3000 stand on a m2, and die above.
    const float LFDAY = 10.0f / 95;
    const float PHYLSM = 5 + LFDAY;
    struct Case {
        float TILM2, TILN;
        float tillers, dead;
    };
    const Case cases[] = {
        {2000, 2, 2 + (PHYLSM - 2.5f) * LFDAY, 0},
        {2990, 2, 2 + 2.5e-7f * 1000 * LFDAY, 0},
        {3000, 2, 2, 0},
        {3100, 2, 2 - 0.25f * LFDAY, 0.25f * LFDAY * 250},
        {3500, 2, 1, 250},          // never below one
        {3500, 1, 1, 0},            // the main stem alone loses nothing
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.TILM2);
        cereal::State st = plant(1);
        st.crop.gro.TILM2 = k.TILM2;
        st.crop.phen.TILN = k.TILN;
        st.crop.gro.TILDED = 10;
        growDay(st);
        EXPECT_NEAR(st.crop.phen.TILN, k.tillers, 1e-4);
        EXPECT_NEAR(st.crop.gro.TILDED, 10 + k.dead, 1e-3);
        EXPECT_FLOAT_EQ(st.crop.gro.TILM2, st.crop.phen.TILN * 250);
    }
}

TEST(WheatGrowth, DeadTillersCountOnlyLosses) {
    // Stages 2 and 3: tillers follow the stem weight against the weight a
    // tiller could reach; losses of stage 2 count, those of stage 3 not.
    struct Case {
        int32_t stage;
        float TILMAS;
        bool lost;
        float dead;
    };
    const Case cases[] = {
        {2, 0.01f, false, 0},  // heavy stems: tillers grow
        {2, 0.5f, true, -1},   // light stems: tillers die and count
        {3, 0.01f, false, 0},
        {3, 5.0f, true, 0},    // they die uncounted
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(testing::Message() << "stage " << k.stage << " TILMAS " << k.TILMAS);
        cereal::State st = plant(k.stage);
        st.crop.phen.TILMAS = k.TILMAS;
        st.crop.gro.TILDED = 10;
        growDay(st);
        const float TILN = st.crop.phen.TILN;
        EXPECT_EQ(TILN < 2, k.lost);
        EXPECT_GE(TILN, 1);
        const float dead = k.dead < 0 ? (2 - TILN) * 250 : k.dead;
        EXPECT_NEAR(st.crop.gro.TILDED, 10 + dead, 1e-3);
    }
}

TEST(WheatGrowth, GrainFillingEndsOnADayWithoutAssimilate) {
    struct Case {
        const char* what;
        float tmax, tmin;
        bool ends, grows;
    };
    const Case cases[] = {
        {"a mild day fills grain", 20, 8, false, true},
        {"a frost below -3 C leaves no assimilate", 6, -4, true, true},
        {"a day at or below 0 C: no assimilate, no grain growth", -2, -8, true, false},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        cereal::State st = plant(5);
        st.crop.gro.STEMWT = 0.3f;
        st.crop.gro.GRAINW = 0.2f;
        st.sim.weather.TMAX = k.tmax;
        st.sim.weather.TMIN = k.tmin;
        growDay(st);
        EXPECT_EQ(st.crop.phen.STGTT, k.ends ? 470 : 50);
        if (k.grows) {
            EXPECT_GT(st.crop.gro.GRAINW, 0.2f);
        } else {
            EXPECT_EQ(st.crop.gro.GRAINW, 0.2f);
        }
        EXPECT_GE(st.crop.day.ASSIM, 0.0f);
    }
}

TEST(WheatGrowth, WithoutNitrogenNoNitrogenRoutines) {
    // NITRO "N": the stress factors keep 1, no grain nitrogen, no uptake
    // values; with nitrogen the same day sets them.
    for (const char NITRO : {'N', 'Y'}) {
        SCOPED_TRACE(NITRO);
        cereal::State st = plant(5);
        st.sim.names.NITRO = NITRO;
        cereal::CerealState& c = st.crop;
        fillingWithNitrogen(c);
        growDay(st);
        if (NITRO == 'N') {
            EXPECT_EQ(c.nit.NSTRS1, 1);
            EXPECT_EQ(c.nit.NSTRS2, 1);
            EXPECT_EQ(c.nit.NSTRS3, 1);
            EXPECT_EQ(c.nit.TOPNCR, 0);
            EXPECT_EQ(c.nit.GRAINN, 0.004f);
            EXPECT_EQ(c.day.PTGROW, 0);
            EXPECT_EQ(c.gro.VEGWT, 0.45f);
        } else {
            EXPECT_GT(c.nit.TOPNCR, 0);
            EXPECT_GT(c.nit.GRAINN, 0.004f);
            EXPECT_NEAR(c.nit.GRAINN + c.nit.VEGN + c.nit.ROOTN,
                        0.004f + 0.45f * 0.012f + 0.08f * 0.01f, 1e-7);
            EXPECT_GT(c.day.PTGROW, 0);
            EXPECT_FLOAT_EQ(c.gro.VEGWT, c.gro.LEAFWT + c.gro.STEMWT + c.gro.SEEDRS);
        }
    }
}

TEST(WheatGrowth, NoPlantsNoGrowth) {
    cereal::State st = plant(2);
    st.crop.set.PLTPOP = 0;
    const cereal::CerealState before = st.crop;
    growDay(st);
    EXPECT_EQ(st.crop, before);
}

TEST(WheatGrowth, BarleyOnADullDay) {
    // Below 10 MJ/m2 barley tillers and develops slower: 1 - 2.5e-5 x
    // PLTPOP x (10 - SRAD)^2 and 1 - (10 - SRAD)^2 / PLTPOP, the latter
    // never below 0.
    struct Case {
        float SRAD, PLTPOP, RADTIL, RADDEV;
    };
    const Case cases[] = {
        {12, 250, 1, 1},
        {6, 250, 1 - 2.5e-5f * 250 * 16, 1 - 16.0f / 250},
        {2, 40, 1 - 2.5e-5f * 40 * 64, 0},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.SRAD);
        cereal::State st = plant(2, "BA");
        st.sim.weather.SRAD = k.SRAD;
        st.crop.set.PLTPOP = k.PLTPOP;
        growDay(st);
        EXPECT_FLOAT_EQ(st.crop.gro.RADTIL, k.RADTIL);
        EXPECT_FLOAT_EQ(st.crop.gro.RADDEV, k.RADDEV);
    }
    // Wheat keeps both at 1.
    cereal::State wh = plant(2);
    wh.sim.weather.SRAD = 2;
    growDay(wh);
    EXPECT_EQ(wh.crop.gro.RADTIL, 1);
    EXPECT_EQ(wh.crop.gro.RADDEV, 1);
}

TEST(WheatGrowth, GrainNitrogenOnlyFlowsIntoTheGrain) {
    // A day whose mean temperature is below 0 C asks no nitrogen of the
    // plant for the grain (the rate would be negative); a mild one does.
    for (const float tmax : {-2.0f, 20.0f}) {
        SCOPED_TRACE(tmax);
        cereal::State st = plant(5);
        st.sim.names.NITRO = 'Y';
        st.sim.weather.TMAX = tmax;
        st.sim.weather.TMIN = -8;
        cereal::CerealState& c = st.crop;
        fillingWithNitrogen(c);
        growDay(st);
        if (tmax < 0) {
            EXPECT_EQ(c.nit.GRAINN, 0.004f);
        } else {
            EXPECT_GT(c.nit.GRAINN, 0.004f);
        }
    }
}
