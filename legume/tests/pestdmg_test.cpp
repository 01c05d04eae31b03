// Pest levels of the day, damage rates, and damage to pods and seeds,
// leaves, stems and roots.
#include <cmath>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "fortio/fortio.hpp"
#include "legume/pestdmg.hpp"

namespace {

using namespace legume;
using simframe::PESTPR;
using simframe::PESTTB;

// One pest of the given type with couplings (code, coefficient), observed
// in column 1.
struct OnePest {
    PESTTB t;
    PESTPR obs;
    PESTOB lv;
    OnePest(int32_t type, const std::vector<std::pair<std::string, float>>& couplings,
            float level) {
        add(1, "PST", type, couplings);
        obs.NCOL = 1;
        obs.OBSCOD[0] = "PST  ";
        obs.OBSDAP[0][0] = 5;
        lv.PLEVEL[0] = level;
    }
    void add(int32_t n, const std::string& code, int32_t type,
             const std::vector<std::pair<std::string, float>>& couplings) {
        const auto i = static_cast<size_t>(n - 1);
        t.NPEST = std::max(t.NPEST, n);
        t.PSTCOD[i] = fortio::padTo(code, 5);
        t.PSTTYP[i] = type;
        t.CPLCOD[i].fill("xxxxx");
        for (size_t j = 0; j < couplings.size(); ++j) {
            t.CPLCOD[i][j] = fortio::padTo(couplings[j].first, 5);
            t.CPLCOF[i][j] = couplings[j].second;
        }
    }
};

TEST(PestLevels, StepAlongTheObservations) {
    // Observations 5 on day 10, 15 on day 20 and 0 on day 30 after planting.
    PESTPR obs;
    obs.NCOL = 1;
    obs.OBSDAP[0][0] = 10;
    obs.OBSVAL[0][0] = 5;
    obs.OBSDAP[0][1] = 20;
    obs.OBSVAL[0][1] = 15;
    obs.OBSDAP[0][2] = 30;
    obs.OBSVAL[0][2] = 0;
    PESTOB lv;
    lv.PLEVEL.fill(7.0f);  // yesterday's season
    std::vector<float> level(41);
    for (int32_t dap = 0; dap <= 40; ++dap) {
        PSTLVL(dap, obs, lv);
        level[static_cast<size_t>(dap)] = lv.PLEVEL[0];
        // A column without observations stays at 0.
        EXPECT_EQ(lv.PLEVEL[1], 0.0f) << dap;
    }
    const std::vector<std::pair<int, float>> want = {{0, 0},     {2, 0},   {9, 0},   {10, 5},
                                                     {11, 6},    {15, 10}, {20, 15}, {21, 13.5f},
                                                     {25, 7.5f}, {30, 0},  {31, 0},  {40, 0}};
    for (const auto& [dap, v] : want) {
        EXPECT_NEAR(level[static_cast<size_t>(dap)], v, 1e-4f) << "day " << dap;
    }
}

TEST(PestLevels, AFullColumnEndsAtItsLastObservation) {
    PESTPR obs;
    obs.NCOL = 1;
    for (int32_t m = 0; m < PESTPR::kDays; ++m) {
        obs.OBSDAP[0][static_cast<size_t>(m)] = m + 2;
        obs.OBSVAL[0][static_cast<size_t>(m)] = 1;
    }
    PESTOB lv;
    for (int32_t dap = 0; dap <= 110; ++dap) {
        PSTLVL(dap, obs, lv);
        const float want = dap >= 2 && dap <= 101 ? 1.0f : 0.0f;
        EXPECT_NEAR(lv.PLEVEL[0], want, 1e-5f) << dap;
    }
}

TEST(PestRates, AmountsPercentagesAndShares) {
    PLSTAT p;
    p.STEMMS = 50;
    p.LEAFMS = 80;
    p.SLA = 250;
    p.PLTPOP = 30;
    {
        // Type 1, SMD 0.5 at level 4: 2 g/m2 of stem, never more than there is.
        OnePest x(1, {{"SMD", 0.5f}}, 4);
        PESTDM d;
        PSTRAT(x.t, x.obs, x.lv, p, d);
        EXPECT_FLOAT_EQ(d.SMDAMT, 2.0f);
        PLSTAT q = p;
        q.STEMMS = 1.5f;
        VEGDMG(0, 0, q, d);
        EXPECT_FLOAT_EQ(d.PDSTEM, 1.5f);
        EXPECT_FLOAT_EQ(d.SMDAMT, 1.5f);
    }
    {
        // Type 3: SDMS gives the S-class seed percentage as SDNS does;
        // PPDN adds to all six seed and shell percentages.
        OnePest x(3, {{"SDMS", 2}, {"SDNS", 1}, {"PPDN", 0.5f}}, 4);
        PESTDM d;
        PSTRAT(x.t, x.obs, x.lv, p, d);
        EXPECT_FLOAT_EQ(d.SDPCT[0], 14.0f);
        EXPECT_FLOAT_EQ(d.SDPCT[2], 2.0f);
        EXPECT_FLOAT_EQ(d.SHPCT[1], 2.0f);
    }
    {
        // Type 2 leaf share; WLA and unknown codes do nothing.
        OnePest x(2, {{"LMD", 7.5f}, {"LAID1", 1}, {"WLA", 3}}, 4);
        PESTDM d;
        PSTRAT(x.t, x.obs, x.lv, p, d);
        EXPECT_FLOAT_EQ(d.LFSHR, 30.0f);
        EXPECT_FLOAT_EQ(d.NLFSHR, 4.0f);
    }
    {
        // A pest of type 0 or 5 has no effect; no observed column, neither.
        for (int32_t type : {0, 5}) {
            OnePest x(type, {{"SMD", 1}}, 4);
            PESTDM d;
            PSTRAT(x.t, x.obs, x.lv, p, d);
            EXPECT_EQ(d.SMDAMT, 0.0f) << type;
        }
        OnePest x(1, {{"SMD", 1}}, 4);
        x.obs.OBSCOD[0] = "OTHER";
        PESTDM d;
        PSTRAT(x.t, x.obs, x.lv, p, d);
        EXPECT_EQ(d.SMDAMT, 0.0f);
    }
}

TEST(PestRates, Consumption) {
    PLSTAT p;
    p.STEMMS = 4;
    p.LEAFMS = 1;
    p.ROOTMS = 10;
    {
        // One coupling: demand 2 from 4 g of stem.
        OnePest x(4, {{"SMD", 2}}, 1);
        PESTDM d;
        PSTRAT(x.t, x.obs, x.lv, p, d);
        EXPECT_NEAR(d.SMDAMT, 4.0f * (1.0f - std::exp(-0.5f)), 1e-5f);
    }
    {
        // Two couplings, coefficients 2 and 4, level 1, 1 g and 10 g present.
        OnePest x(4, {{"LMD", 2}, {"RMD", 4}}, 1);
        PESTDM d;
        PSTRAT(x.t, x.obs, x.lv, p, d);
        EXPECT_NEAR(d.LMDAMT, 0.8647f, 1e-4f);
        EXPECT_NEAR(d.RMDAMT, 2.0313f, 1e-4f);
    }
    {
        // No reference amount: nothing taken, the whole demand passed on.
        OnePest x(4, {{"RLV", 1}, {"SMD", 1}}, 1);
        PESTDM d;
        PSTRAT(x.t, x.obs, x.lv, p, d);
        EXPECT_EQ(d.RLVAMT, 0.0f);
        EXPECT_NEAR(d.SMDAMT, 4.0f * (1.0f - std::exp(-0.25f)), 1e-5f);
        // Below a level of 0.0001 nothing happens.
        x.lv.PLEVEL[0] = 0.00005f;
        PSTRAT(x.t, x.obs, x.lv, p, d);
        EXPECT_EQ(d.SMDAMT, 0.0f);
    }
}

TEST(PestRates, PlantsKilledAreCountedOnce) {
    PLSTAT p;
    p.PLTPOP = 20;
    struct Case {
        const char* what;
        int32_t type1, type2;
        float cof1, cof2;
        float plklp;
    };
    // Two pests killing plants on one day: the day's share is 100 at most
    // and enters the season sum once.
    const Case cases[] = {
        {"two percentages", 3, 3, 60, 60, 100},
        {"two amounts", 1, 1, 2, 4, 30},  // 2 and 4 plants of 20
        {"amount and percentage", 1, 3, 2, 15, 25},
    };
    for (const Case& c : cases) {
        OnePest x(c.type1, {{"WPD", c.cof1}}, 1);
        x.add(2, "PST", c.type2, {{"WPD", c.cof2}});
        PESTDM d;
        d.PLKSUM = 10;
        PSTRAT(x.t, x.obs, x.lv, p, d);
        EXPECT_FLOAT_EQ(d.PLKLP, c.plklp) << c.what;
        EXPECT_FLOAT_EQ(d.PLKSUM, 10 + c.plklp) << c.what;
        // The tissue of the plants killed goes with them, once.
        EXPECT_FLOAT_EQ(d.LMDPCT, c.plklp) << c.what;
        EXPECT_FLOAT_EQ(d.SHPCT[2], c.plklp) << c.what;
    }
}

TEST(PestRates, ClearedEachDay) {
    OnePest x(1, {{"SMD", 1}}, 0);
    PLSTAT p;
    PESTDM d;
    d.SMDAMT = 3;
    d.PLKLP = 5;
    d.DSHNO = 2;
    d.CLFM = 7;
    PSTRAT(x.t, x.obs, x.lv, p, d);
    EXPECT_EQ(d.SMDAMT, 0.0f);
    EXPECT_EQ(d.PLKLP, 0.0f);
    EXPECT_EQ(d.DSHNO, 0.0f);
    EXPECT_EQ(d.CLFM, 7.0f);
}

TEST(LeafDamage, SharesOfProduction) {
    struct Case {
        float share, removed;
    };
    // CLFPRD 100 after its update of the day, LEAFMS + G = 80.
    for (const Case c : {Case{30, 10}, Case{15, 0}}) {
        PLSTAT p;
        p.LEAFMS = 80;
        p.SLA = 200;
        PESTDM d;
        d.CLFPRD = 100;
        d.LFSHR = c.share;
        VEGDMG(0, 0, p, d);
        EXPECT_NEAR(d.PDLEAF, c.removed, 1e-4f) << c.share;
        EXPECT_NEAR(d.DLAI, c.removed * 200 / 10000, 1e-6f) << c.share;
    }
}

TEST(LeafDamage, AmountsAreCutToTheLeavesAndNodesStayPositive) {
    PLSTAT p;
    p.LEAFMS = 20;
    p.SLA = 250;  // 0.5 leaf area index
    p.NODNUM = 6;
    PESTDM d;
    d.LADAMT = 0.8f;
    d.LMDPCT = 10;
    d.VSTPCT = 50;
    d.VSTAMT = 5;
    VEGDMG(0, 0, p, d);
    EXPECT_FLOAT_EQ(d.LADAMT, 0.5f);
    EXPECT_FLOAT_EQ(d.PDLEAF, 20.0f + 2.0f);
    EXPECT_FLOAT_EQ(d.CLFM, 22.0f);
    EXPECT_FLOAT_EQ(p.NODNUM, 0.0f);
}

TEST(RootDamage, PercentageAndAmounts) {
    simframe::SimState s;
    s.soil.NLAYR = 3;
    s.soil.LAYTHK[0] = s.soil.LAYTHK[1] = s.soil.LAYTHK[2] = 10;
    s.water.RTLDEN[0] = 2;
    s.water.RTLDEN[1] = 1;
    s.water.RTLDEN[2] = 1;
    PLSTAT p;
    p.ROOTMS = 40;
    {
        // 10 % of the roots, spread by root length density.
        simframe::SimState t = s;
        PESTDM d;
        d.RMDPCT = 10;
        RTDMG(t, p, d);
        EXPECT_FLOAT_EQ(d.PDROOT, 4.0f);
        EXPECT_FLOAT_EQ(t.water.RTLDEN[0], 1.8f);
        EXPECT_FLOAT_EQ(t.water.RTLDEN[2], 0.9f);
        EXPECT_FLOAT_EQ(d.DRLV, 0.4f);
        EXPECT_FLOAT_EQ(d.DRLF, 12.0f);
        EXPECT_FLOAT_EQ(d.CRTM, 4.0f);
    }
    {
        // An amount beyond the roots is cut to them.
        simframe::SimState t = s;
        PESTDM d;
        d.RMDAMT = 100;
        RTDMG(t, p, d);
        EXPECT_FLOAT_EQ(d.RMDAMT, 40.0f);
        EXPECT_FLOAT_EQ(d.PDROOT, 40.0f);
        EXPECT_FLOAT_EQ(t.water.RTLDEN[1], 0.0f);
    }
    {
        // Root length density taken by the layers' shares.
        simframe::SimState t = s;
        PESTDM d;
        d.RLVAMT = 2;
        RTDMG(t, p, d);
        EXPECT_FLOAT_EQ(t.water.RTLDEN[0], 1.0f);
        EXPECT_FLOAT_EQ(d.DRLV, 2.0f);
        EXPECT_FLOAT_EQ(d.PDROOT, 20.0f);
    }
    {
        // No roots: nothing to share out, no division by zero.
        simframe::SimState t = s;
        t.water.RTLDEN.fill(0.0f);
        PESTDM d;
        d.RMDPCT = 10;
        d.RLFAMT = 5;
        RTDMG(t, p, d);
        EXPECT_EQ(d.PDROOT, 0.0f);
        EXPECT_EQ(d.DRLV, 0.0f);
    }
}

// Pod cohorts for the pod and seed damage: cohort j (from 1) has the age
// given, its seeds, seed mass, pods and shell mass.
struct Cohorts {
    simframe::RUNDAT r;
    PLSTAT p;
    explicit Cohorts(const std::vector<std::array<float, 5>>& c) {
        p.PODLAG = 5;
        p.SEDLAG = 10;
        p.PHDUR[7] = 30;
        r.PEGDAS = 10;
        r.DAS = r.PEGDAS + static_cast<int32_t>(c.size());
        // Ages from the reproductive development of the days since the
        // first peg: today's value minus each cohort's.
        const size_t n = c.size();
        p.RPTPEG[n] = 100;
        for (size_t j = 0; j < n; ++j) {
            p.RPTPEG[j] = 100 - c[j][0];
            p.SDNCOH[j] = c[j][1];
            p.SDMCOH[j] = c[j][2];
            p.PDNCOH[j] = c[j][3];
            p.SHMCOH[j] = c[j][4];
        }
    }
};

TEST(PodDamage, ClassesAndSeedNumbers) {
    // Cohort 1 in class L (age 20), cohort 2 in S (seeds without mass),
    // cohort 3 in M (age 40).
    Cohorts c({{20, 10, 2, 5, 1}, {3, 6, 0, 3, 0.5f}, {40, 30, 9, 10, 4}});
    PESTDM d;
    d.SDNAMT[2] = 4;  // L
    PODDMG(c.r, c.p, d);
    EXPECT_FLOAT_EQ(d.CLSSDN[2], 10.0f);
    EXPECT_FLOAT_EQ(d.CLSSDN[0], 6.0f);
    EXPECT_FLOAT_EQ(d.CLSSDM[1], 9.0f);
    EXPECT_FLOAT_EQ(d.CLSPDN[1], 10.0f);
    EXPECT_EQ(d.CLSSDM[0], 0.0f);
    // 4 seeds and 0.8 g go, and are remembered as seeds in whole shells.
    EXPECT_FLOAT_EQ(c.p.SDNCOH[0], 6.0f);
    EXPECT_FLOAT_EQ(c.p.SDMCOH[0], 1.2f);
    EXPECT_FLOAT_EQ(c.p.PDSEED, 0.8f);
    EXPECT_FLOAT_EQ(c.p.DSDNO, 4.0f);
    EXPECT_FLOAT_EQ(c.p.SDDCOH[0], 4.0f);
    EXPECT_FLOAT_EQ(d.CSDNO, 4.0f);

    // With the L shells hit too, the seeds are not remembered.
    Cohorts e({{20, 10, 2, 5, 1}});
    PESTDM f;
    f.SDNAMT[2] = 4;
    f.SHNAMT[2] = 0.0005f;
    PODDMG(e.r, e.p, f);
    EXPECT_EQ(e.p.SDDCOH[0], 0.0f);

    // More than the class holds: all its seeds, and the rate reads the class.
    Cohorts g({{20, 30, 6, 5, 1}});
    PESTDM h;
    h.SDNAMT[2] = 50;
    PODDMG(g.r, g.p, h);
    EXPECT_FLOAT_EQ(h.SDNAMT[2], 30.0f);
    EXPECT_EQ(g.p.SDNCOH[0], 0.0f);
    EXPECT_NEAR(g.p.PDSEED, 6.0f, 1e-5f);
}

TEST(PodDamage, PercentagesAndMasses) {
    {
        // 20 % of the S-class seeds of every age; no seed mass goes.
        Cohorts c({{3, 10, 0, 4, 0.2f}, {50, 10, 0, 4, 0.2f}});
        PESTDM d;
        d.SDPCT[0] = 20;
        PODDMG(c.r, c.p, d);
        EXPECT_FLOAT_EQ(c.p.SDNCOH[0], 8.0f);
        EXPECT_FLOAT_EQ(c.p.SDNCOH[1], 8.0f);
        EXPECT_EQ(c.p.PDSEED, 0.0f);
    }
    {
        // Seed mass of the M class: 1 g over 40 seeds; the cohort of 10
        // seeds and 2 g loses 0.25 g and 1.25 seeds.  SDMS takes nothing.
        Cohorts c({{40, 10, 2, 4, 1}, {45, 30, 6, 8, 2}, {3, 5, 0, 2, 0.1f}});
        PESTDM d;
        d.SDMAMT[1] = 1;
        d.SDMAMT[0] = 3;
        PODDMG(c.r, c.p, d);
        EXPECT_FLOAT_EQ(c.p.SDMCOH[0], 1.75f);
        EXPECT_FLOAT_EQ(c.p.SDNCOH[0], 8.75f);
        EXPECT_EQ(d.SDMAMT[0], 0.0f);
        EXPECT_FLOAT_EQ(c.p.SDNCOH[2], 5.0f);
    }
    {
        // 10 % of the shells of every cohort at least PHDUR(8) old; no seeds.
        Cohorts c({{30, 10, 2, 5, 1}, {20, 10, 2, 5, 1}});
        PESTDM d;
        d.SHPCT[1] = 10;
        PODDMG(c.r, c.p, d);
        EXPECT_FLOAT_EQ(c.p.PDNCOH[0], 4.5f);
        EXPECT_FLOAT_EQ(c.p.SHMCOH[0], 0.9f);
        EXPECT_FLOAT_EQ(c.p.PDNCOH[1], 5.0f);
        EXPECT_FLOAT_EQ(c.p.SDNCOH[0], 10.0f);
        EXPECT_FLOAT_EQ(d.DSHNO, 0.5f);
        EXPECT_NEAR(c.p.PDSHEL, 0.1f, 1e-6f);
    }
    {
        // Young pods (PODLAG < age < SEDLAG) by number and by mass.
        Cohorts c({{7, 4, 0, 8, 0.4f}, {8, 4, 0, 2, 0.1f}});
        PESTDM d;
        d.SHNAMT[0] = 5;
        d.SHMAMT[0] = 1;
        PODDMG(c.r, c.p, d);
        // Half the pods by number; then the mass amount, cut to the 0.5 g
        // of the class, takes the rest.
        EXPECT_FLOAT_EQ(d.DSHNO, 10.0f);
        EXPECT_FLOAT_EQ(d.SHMAMT[0], 0.5f);
        EXPECT_FLOAT_EQ(c.p.PDSHEL, 0.5f);
        EXPECT_NEAR(c.p.PDNCOH[0] + c.p.PDNCOH[1], 0.0f, 1e-5f);
        EXPECT_FLOAT_EQ(c.p.SDNCOH[0], 4.0f);
    }
    {
        // Young pods without seeds are no class-S pods: a shell-number
        // amount takes no more than its amount from them, not all of them.
        Cohorts c({{7, 0, 0, 100, 5}, {3, 2, 0, 0.3f, 0.01f}});
        PESTDM d;
        d.SHNAMT[0] = 0.4f;
        PODDMG(c.r, c.p, d);
        EXPECT_FLOAT_EQ(d.SHNAMT[0], 0.3f);  // cut to the class
        EXPECT_NEAR(d.DSHNO, 0.3f, 1e-5f);
        EXPECT_NEAR(c.p.PDNCOH[0], 99.7f, 1e-4f);
    }
    {
        // With every rate at 0.001 or below only the classes are counted.
        Cohorts c({{20, 10, 2, 5, 1}});
        const PLSTAT before = c.p;
        PESTDM d;
        d.SDPCT.fill(0.001f);
        d.SHNAMT.fill(0.001f);
        PODDMG(c.r, c.p, d);
        EXPECT_TRUE(c.p == before);
        EXPECT_FLOAT_EQ(d.CLSSDN[2], 10.0f);
    }
}

}  // namespace
