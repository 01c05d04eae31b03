// Vegetative growth, senescence, root growth, nitrogen uptake and
// fixation.
#include <gtest/gtest.h>

#include "legume/grow.hpp"
#include "legume/nitrogen.hpp"
#include "legume/roots.hpp"
#include "legume/senesc.hpp"
#include "legume/vegday.hpp"

using namespace legume;

namespace {

// The cases share this unstressed plant and each changes only what it tests. Nitrogen of 1 is
// ample here; the short case lowers NAVL to 0.01.
PLSTAT vegetative() {
    PLSTAT p;
    p.CAVAIL = 7, p.GPHOT = 10, p.NAVL = 1;
    p.FRLF = 0.5f, p.FRSTM = 0.3f, p.FRRT = 0.2f;
    p.CVLF = p.CVST = p.CVRT = 1.4f;
    p.NCLF = p.NCST = p.NCRT = 0.04f, p.NFLF = p.NFST = p.NFRT = 0.02f;
    p.PROLFI = 0.25f, p.PROSTI = 0.25f, p.PRORTI = 0.25f;
    // CANWID starts just 0.01 below ROWSPC, so one day's widening can reach the row limit that the
    // test checks.
    p.ROWSPC = 0.5f, p.CANWID = 0.49f, p.NODINC = 1, p.HTSCAL = p.WDSCAL = 1;
    p.CANNOD.fill(0.0f);
    for (size_t i = 0; i < p.CANNOD.size(); ++i) p.CANNOD[i] = static_cast<float>(i) * 3.0f;
    p.WDNODE.fill(0.05f), p.HTNODE.fill(0.03f);
    // Flat curves return the same value at every point, so the results do not depend on the
    // weather, which the test leaves unset.
    p.HTTEMP.x = {0, 10, 30, 40}, p.HTTEMP.y = {1, 1, 1, 1};
    p.HTLITE.x = {0, 10, 30, 60}, p.HTLITE.y = {1, 1, 1, 1};
    p.RTDPTB.x = {0, 5, 10, 20}, p.RTDPTB.y = {2, 2, 2, 2};
    return p;
}

TEST(Vegday, GrowthWithinTheDaysCarbohydrateAndNitrogen) {
    simframe::SimState s;
    {
        SCOPED_TRACE("no nitrogen: no growth");
        PLSTAT p = vegetative();
        p.NAVL = 0;
        VEGDAY(s, p);
        EXPECT_EQ(p.GRLEAF + p.GRSTEM + p.GRROOT, 0.0f);
    }
    {
        SCOPED_TRACE("no stress: root share unchanged, all carbohydrate used");
        PLSTAT p = vegetative();
        VEGDAY(s, p);
        EXPECT_NEAR(p.FRRT, 0.2f, 1e-6f);
        EXPECT_FLOAT_EQ(p.PGFEED, 1.0f);
        // New growth and the NR amounts draw on the same NAVL, so the limit holds for all six
        // together.
        EXPECT_LE(p.NGLEAF + p.NGSTEM + p.NGROOT + p.NRLEAF + p.NRSTEM + p.NRROOT, p.NAVL);
        EXPECT_LE(p.CANWID, p.ROWSPC);
        EXPECT_GT(p.CANHGT, 0.0f);
    }
    {
        SCOPED_TRACE("nitrogen short of the minimum: growth scaled to it");
        PLSTAT p = vegetative();
        p.NAVL = 0.01f;
        VEGDAY(s, p);
        EXPECT_NEAR(p.NGLEAF + p.NGSTEM + p.NGROOT, 0.01f, 1e-6f);
    }
}

TEST(Senesc, StagesOfLeafLoss) {
    simframe::SimState s;
    s.run.DAS = 50, s.run.PMTDAS = 100;
    s.weather.PAR = 0;
    PLSTAT p;
    p.LEAFMS = 50, p.STEMMS = 40, p.LFGSUM = 60, p.SENSTR = 0.2f, p.SENMAT = 0.1f;
    // By node 20 the curve has levelled off at 0.5, and half of LFGSUM 60 gives the 30 used below;
    // at node 3 it is still 0, so ageing adds nothing.
    p.SENTB.x = {0, 5, 10, 30}, p.SENTB.y = {0, 0, 0.5f, 0.5f};
    p.SENWTB = p.SENTB;
    p.NODNUM = 0.5f;
    SENESC(s, p);
    EXPECT_EQ(p.SNLEAF, 0.0f);  // below node 1
    p.NODNUM = 3, p.SENMOB = 0.5f, p.NMLEAF = 0.16f;
    SENESC(s, p);
    EXPECT_FLOAT_EQ(p.SNLEAF, 0.5f);  // mobilisation only
    p.NODNUM = 20;
    SENESC(s, p);
    // LEAFMS is still 50 after the earlier calls: SENESC reports losses and leaves the masses to
    // its caller.
    EXPECT_FLOAT_EQ(p.SNLEAF, 50.0f - 30.0f + 0.5f);  // ageing past the living share
    // SENSTR 0.2 of the 20.5 leaf loss would be 4.1, so the limit of 4 matters here.
    EXPECT_LE(p.SNSTEM, 0.1f * p.STEMMS);
    s.run.DAS = 120;  // after maturity: a fixed share
    SENESC(s, p);
    EXPECT_FLOAT_EQ(p.SNLEAF, 5.0f);
    EXPECT_FLOAT_EQ(p.SNLFWS, 5.0f);
    // The stem loses SENSTR 0.2 of the 5 lost by the leaves.
    EXPECT_FLOAT_EQ(p.SNSTWS, 1.0f);
}

simframe::SimState profile() {
    simframe::SimState s;
    s.soil.NLAYR = 3;
    s.soil.DEPMAX = 60;
    for (size_t l = 0; l < 3; ++l) {
        s.soil.LAYTHK[l] = 20, s.soil.LL[l] = 0.1f, s.soil.DUL[l] = 0.3f;
        s.soil.SAT[l] = 0.4f, s.soil.SW[l] = 0.25f, s.soil.RTGRF[l] = 1;
        // NO3 and NH4 are kg/ha; multiplied by KGPPM, 20 kg/ha is 10 ppm.
        s.soilN.KGPPM[l] = 0.5f;
        s.soilN.NO3[l] = 20, s.soilN.NH4[l] = 4;
    }
    // The root front lies inside the first 20 cm layer, so the deeper layers start without roots.
    s.water.RTDEP = 10;
    s.water.RTLDEN[0] = 1;
    return s;
}

TEST(Rootgr, DeepeningAndSpreading) {
    {
        SCOPED_TRACE("moist profile: the front deepens, new length lands above it");
        simframe::SimState s = profile();
        PLSTAT p;
        p.RTLPG = 10000, p.GRROOT = 1, p.ROOTMS = 5, p.TDVEG = 1, p.RTDPRT = 3;
        ROOTGR(s, p);
        // 10 cm plus RTDPRT 3 times TDVEG 1; 13 is still above the layer boundary at 20.
        EXPECT_FLOAT_EQ(s.water.RTDEP, 13.0f);
        // Density times thickness is root length per ground area: 1 g/m2 at 10000 cm/g adds 1
        // cm/cm2 to the 20 present.
        EXPECT_NEAR(s.water.RTLDEN[0] * 20, 20 + 1, 1e-4f);
        EXPECT_EQ(s.water.RTLDEN[1], 0.0f);
    }
    {
        SCOPED_TRACE("saturated top layer: no new roots there, all to the top anyway");
        simframe::SimState s = profile();
        // SW equal to SAT leaves no air-filled pores, below the RTAIR of 0.05.
        s.soil.SW[0] = 0.4f;
        PLSTAT p;
        p.RTLPG = 10000, p.GRROOT = 1, p.ROOTMS = 5, p.TDVEG = 1, p.RTDPRT = 3, p.RTAIR = 0.05f;
        ROOTGR(s, p);
        EXPECT_NEAR(s.water.RTLDEN[0] * 20, 20 + 1, 1e-4f);
        EXPECT_LE(s.water.RTDEP, s.soil.DEPMAX);
    }
}

TEST(Nuptak, TakesTheDemandFromTheRootedLayersOnly) {
    simframe::SimState s = profile();
    PLSTAT p;
    p.RTNO3 = 0.01f, p.RTNH4 = 0.01f;
    p.NDMTOT = 0.5f;
    const float before = s.soilN.NO3[0] + s.soilN.NH4[0];
    NUPTAK(s, p);
    EXPECT_GT(p.NUPTOT, 0.0f);
    EXPECT_LE(p.NUPTOT, 0.5f + 1e-6f);
    // Uptake is in g/m2 and soil nitrogen in kg/ha, hence the factor 10.
    EXPECT_NEAR(before - s.soilN.NO3[0] - s.soilN.NH4[0], 10 * p.NUPTOT, 1e-4f);
    EXPECT_EQ(s.soilN.NO3[1], 20.0f);  // no roots there
    // Demand met by the seeds' mobilised N: nothing.
    p.NMSDPT = 0.5f;
    // NMSDPT now equals NDMTOT, so no demand is left; NUPTOT must be cleared, not keep the first
    // call's value.
    NUPTAK(s, p);
    EXPECT_EQ(p.NUPTOT, 0.0f);
}

TEST(Nfix, NodulesStartFixAndStopAtMaturity) {
    simframe::SimState s = profile();
    s.soilTemp.TSOIL.fill(25.0f);
    s.run.DAS = 40, s.run.PMTDAS = 100;
    PLSTAT p;
    p.NODIN1 = 0.01f, p.PLTPOP = 30, p.PRONOD = 0.3f, p.NODACT = 0.05f, p.NODFX1 = 1;
    p.NODFX2 = 1, p.NODGR = 0.1f, p.CVND = 1.5f, p.CPRFIX = 3, p.NODCH = 0.1f;
    for (Curve* c : {&p.NFCTMP, &p.NGCTMP, &p.NFCAER, &p.NFCWAT, &p.NFCSTG}) {
        *c = Curve{"LIN", {-10, -5, 100, 110}};
    }
    NFIX(s, p, 5, 0);
    // The starting mass is NODIN1 0.01 times PLTPOP 30.
    EXPECT_FLOAT_EQ(p.NODMS, 0.3f);
    EXPECT_GT(p.NFIXD, 0.0f);
    EXPECT_LE(p.CFIXN, 5.0f + 1e-6f);
    // The carbohydrate bill has two parts, fixation and new nodule tissue at CVND 1.5 per unit.
    EXPECT_NEAR(p.CFIX, p.CFIXN + p.GRNOD * p.CVND, 1e-6f);
    // DAS equal to PMTDAS tests the boundary: the maturity day itself already counts as stopped.
    s.run.DAS = 100;
    NFIX(s, p, 5, 0);
    EXPECT_EQ(p.NFIXD, 0.0f);
    EXPECT_EQ(p.GRNOD, 0.0f);
}

}  // namespace
