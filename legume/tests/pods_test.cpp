// Flowers, pod and seed cohorts, the composition of the day's seed growth
// and pod detachment.
#include <algorithm>
#include <cmath>
#include <numeric>

#include <gtest/gtest.h>

#include "vorta/testing.hpp"

#include "legume/pods.hpp"

using namespace legume;

namespace {

constexpr int32_t NOTYET = 100000;

float sum(const std::array<float, PLSTAT::kCohorts>& a) {
    return std::accumulate(a.begin(), a.end(), 0.0f);
}

// A crop ten days after its first peg and twenty after first flower, on a
// day when reproductive development advances one unit: pod cohort k+1
// (element k) is 10 - k units old.  Temperature and water never limit;
// nothing is in the store yet.
struct PodDay {
    simframe::SimState s;
    PLSTAT p;
    char WATER = 'N';
    PodDay() {
        simframe::RUNDAT& r = s.run;
        r.NOTYET = NOTYET;
        r.DAS = 60, r.CURDAT = 91206;
        r.EMRDAS = 5, r.EMRDAT = 91151;
        r.FLWDAS = 40, r.FLWDAT = 91186;
        r.PEGDAS = 50, r.PEGDAT = 91196;
        r.EPDDAS = NOTYET;
        for (size_t d = 0; d < 30; ++d) p.RPTPEG[d] = p.RPTFLW[d] = static_cast<float>(d);
        p.TPDCRV = "NON";
        p.SWPGTB.x = {0, 0.25f, 0.5f, 0.75f, 1}, p.SWPGTB.y = {0, 0.25f, 0.5f, 0.75f, 1};
        p.WFPDTB.x = {0, 0.5f, 0.85f, 1}, p.WFPDTB.y = {0, 0.4f, 0.9f, 1};
        p.SDWSTB.x = {0, 0.5f, 0.8f, 1}, p.SDWSTB.y = {0.1f, 0.08f, 0.03f, 0};
        p.SHELPC = 78, p.SEDLAG = 6, p.PODLAG = 3, p.SHDUR = 10, p.AGEFUL = 9.5f;
        p.SHYNGF = 0.3f, p.RSWMIN = 0.9f, p.FLWLOS = 0.05f, p.SDPDV = 2;
        p.PHDUR[5] = 7;
        p.SDGRPS = 0.007f, p.PODUR = 10, p.FILLAG = 8;
        p.CSEED0 = 1.5f, p.NCSD = 0.064f, p.NSDMIN = 0.04f, p.NSDMAX = 0.075f, p.NSDCRV = 0.75f;
        p.CCAR = 1.24f, p.CLIP = 3.1f;
        p.CSHEL = 1.6f, p.NCSH = 0.024f, p.PROSHI = 0.15f, p.SHGRPP = 0.05f;
        p.NCLF = 0.048f, p.PROLFF = 0.1f, p.LEAFNR = 5;
        p.PDREP = 1, p.RDREP = 1, p.TURFAC = 1, p.WFPHOT = 1, p.NFACT = 1;
        p.XFRTD = 1, p.CAVAIL = 20, p.NAVL = 2;
        p.SDGRDY = 0.005f, p.SHGRDY = 0.01f;
        p.SDOILF = 0.2f, p.SDCARF = 0.3f;
        p.PDSUPM.fill(1.0f);
        p.PDTFM.fill(1.0f);
    }
    // A cohort of pods, with seeds or without.
    void cohort(size_t k, float pods, float shell, float seeds = 0, float seedMass = 0) {
        p.PDNCOH[k] = pods, p.SHMCOH[k] = shell, p.SDNCOH[k] = seeds, p.SDMCOH[k] = seedMass;
        p.SHELMS += shell, p.SEEDMS += seedMass;
    }
    // The seed demand of the store, as the day's demand gives it.
    void demand() {
        p.DEMSD = 0;
        for (size_t k = 0; k < 10; ++k) {
            if (10.0f - static_cast<float>(k) < p.SEDLAG) continue;
            const float room = std::max(0.0f, p.SHMCOH[k] * 78.0f / 22.0f - p.SDMCOH[k]);
            p.DEMSD += std::min(room, p.SDNCOH[k] * p.SDGRDY);
        }
    }
    void run() { PODCOH(WATER, s, p, p.CSDDAY, p.SDOILF, p.SDCARF); }
};

TEST(Podcoh, FullShellsTakeNoSeedAndJoinTheFullPods) {
    PodDay d;
    d.p.SHDUR = 9.5f;  // the full cohort's shell has stopped growing
    const float full = 1.0f * 78.0f / 22.0f;
    d.cohort(0, 10, 1.0f, 20, full);  // 10 units old, full
    d.cohort(1, 10, 1.0f, 20, 1.0f);  // 9 units old, room left
    d.demand();
    d.run();
    EXPECT_FLOAT_EQ(d.p.SDMCOH[0], full);
    EXPECT_GT(d.p.SDMCOH[1], 1.0f);
    EXPECT_NEAR(d.p.GRSEED, d.p.SDMCOH[1] - 1.0f, 1e-6f);
    EXPECT_FLOAT_EQ(d.p.SHMFUL, 1.0f);
    EXPECT_FLOAT_EQ(d.p.SHFULD, 1.0f);  // it joined today
    // Both are past the pod lag; the full one counts as full.
    EXPECT_FLOAT_EQ(d.p.PODNO, 20.0f);
    EXPECT_FLOAT_EQ(d.p.SEEDNO, 40.0f);
    EXPECT_FLOAT_EQ(d.p.PCTFUL, 50.0f);
    // The next day it is still full: nothing more joins.
    d.s.run.DAS += 1, d.s.run.CURDAT += 1;
    for (size_t k = 0; k < 30; ++k) d.p.RPTPEG[k] = static_cast<float>(k);
    d.run();
    EXPECT_FLOAT_EQ(d.p.SHFULD, 0.0f);
}

TEST(Podcoh, PeggingZoneWater) {
    struct Case {
        const char* what;
        char WATER;
        float PEGDEP, SW2, SWFPEG;
    };
    // Layers of 5 and 10 cm between 0.1 and 0.3; the top layer half full.
    const Case cases[] = {
        {"no water balance", 'N', 10, 0.3f, 1.0f},
        {"half of the second layer counts", 'Y', 10, 0.3f, (0.5f + 1.0f) / 2.0f},
        {"the whole profile", 'Y', 15, 0.3f, (0.5f + 2.0f) / 3.0f},
        {"below the lower limit counts as dry", 'Y', 15, 0.0f, 0.0f},
        {"a zone of no depth holds no capacity", 'Y', 0, 0.3f, 1.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        PodDay d;
        d.WATER = c.WATER;
        d.p.PEGDEP = c.PEGDEP;
        simframe::SOILPR& soil = d.s.soil;
        soil.NLAYR = 2;
        soil.LAYTHK[0] = 5, soil.LAYTHK[1] = 10;
        soil.LL[0] = soil.LL[1] = 0.1f;
        soil.DUL[0] = soil.DUL[1] = 0.3f;
        soil.SW[0] = 0.2f, soil.SW[1] = c.SW2;
        d.run();
        EXPECT_NEAR(d.p.SWFPEG, c.SWFPEG, 1e-6f);
        EXPECT_NEAR(d.p.WFPSET, c.SWFPEG, 1e-6f);  // the test table is the identity
    }
}

// A cohort passing the seed lag today sets seeds; short of supply it keeps
// only the supply-limited share of its pods.
TEST(Podcoh, SeedSetAndAbortion) {
    struct Case {
        const char* what;
        float CAVAIL, TFmean, kept;
    };
    // Cohort 5 (element 4) is 6 units old on its sixth day; its supply was
    // full on the five days before.  Without carbohydrate today its mean
    // supply is 5/6, below RSWMIN 0.9.
    const Case cases[] = {
        {"full supply keeps every pod", 20, 1, 1},
        {"no carbohydrate today", 0, 1, (5.0f / 6.0f) / 0.9f},
        // (today's factor 1 joins the mean of 0.5 over five days)
        {"a poor pod temperature mean limits", 20, 0.5f, (5 * 0.5f + 1) / 6},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        PodDay d;
        d.p.CAVAIL = c.CAVAIL;
        d.p.PDTFM[4] = c.TFmean;
        d.cohort(4, 20, 0.5f);
        d.cohort(2, 20, 0.5f, 40, 0.2f);  // past the window: keeps its pods
        d.demand();
        d.run();
        EXPECT_NEAR(d.p.PDNCOH[4], 20 * c.kept, 1e-4f);
        EXPECT_NEAR(d.p.SDNCOH[4], 40 * c.kept, 1e-4f);
        EXPECT_FLOAT_EQ(d.p.PDNCOH[2], 20.0f);
        if (c.CAVAIL == 0) {
            EXPECT_EQ(d.p.GRSEED, 0.0f);
            EXPECT_EQ(d.p.GRSHEL, 0.0f);
            EXPECT_NEAR(d.p.ABSHEL, (1 - c.kept) * 0.5f, 1e-6f);
        }
        // The aborted pods' shells left the cohort.
        EXPECT_NEAR(d.p.ABSHEL, (1 - c.kept) * (d.p.SHMCOH[4] + d.p.ABSHEL), 1e-5f);
    }
}

TEST(Podcoh, NoNewPodsOrFlowersAfterTheEndOfPodAddition) {
    struct Case {
        const char* what;
        float RS;    // smoothed carbohydrate ratio before the day
        bool ended;  // the end of addition already set
        bool epd;    // the end of pod addition is reached
        bool adds;
    };
    const Case cases[] = {
        {"supply ample", 1, false, false, true},
        {"supply once short, before the end of pod addition", 0.5f, false, false, true},
        {"supply once short, from the end of pod addition", 0.5f, false, true, false},
        {"flag set on an earlier day", 1, true, true, false},
        {"supply never short", 1, false, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        PodDay d;
        d.p.RSSMTH = c.RS;
        d.p.PODEND = c.ended;
        if (c.epd) d.s.run.EPDDAS = 58;
        d.p.FLWCOH[5] = 100;  // old flowers that turn into pegs
        d.run();
        EXPECT_EQ(d.p.PDNCOH[10] > 0, c.adds);
        EXPECT_EQ(d.p.FLWCOH[20] > 0, c.adds);
        EXPECT_EQ(d.p.PODEND, c.RS < 0.98f || c.ended);
    }
}

TEST(Podcoh, FlowersTurnIntoPegsByTheirAge) {
    PodDay d;
    // Flower cohort 6 (element 5) is 15 units old; the peg age is 14.5 and
    // the day's progress 1: half its flowers become pegs.  With RDREP 1 no
    // flower is lost.  The pegs limit today's pods.
    d.p.PHDUR[5] = 14.5f;
    d.p.FLWCOH[5] = 100;
    d.p.FLWCOH[12] = 30;  // 8 units old: still flowers
    d.run();
    EXPECT_FLOAT_EQ(d.p.FLWCOH[5], 50.0f);
    EXPECT_FLOAT_EQ(d.p.FLWCOH[12], 30.0f);
    EXPECT_NEAR(d.p.PDNCOH[10], 50.0f, 1e-4f);
    EXPECT_NEAR(d.p.FLWNO, 80.0f + d.p.FLWCOH[20], 1e-4f);
    // Flowers are lost under water deficit when development is slow.
    PodDay w;
    w.p.PHDUR[5] = 14.5f;
    w.p.RDREP = 0.5f, w.p.WFPHOT = 0.5f;  // WFPOD 0.4
    w.p.FLWCOH[12] = 30;
    w.run();
    EXPECT_NEAR(w.p.FLWCOH[12], 30 * (1 - 0.5f * 0.6f * 0.05f), 1e-4f);
}

// Whatever the supply, the cohorts spend no more than the day's
// carbohydrate and nitrogen, their growth is what they report, and nothing
// goes negative.
TEST(Podcoh, GrowthStaysWithinTheSupply) {
    struct Case {
        float CAVAIL, NAVL, TURFAC, NFACT;
    };
    const Case cases[] = {{0, 0, 1, 1},    {1, 0.01f, 1, 1},    {5, 0.05f, 0.5f, 0.6f},
                          {5, 2, 0.3f, 1}, {50, 0.2f, 1, 0.3f}, {50, 2, 1, 1},
                          {3, 0, 0.5f, 1}, {100, 5, 0.2f, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.CAVAIL << " " << c.NAVL << " " << c.TURFAC);
        PodDay d;
        d.p.CAVAIL = c.CAVAIL, d.p.NAVL = c.NAVL, d.p.TURFAC = c.TURFAC, d.p.NFACT = c.NFACT;
        for (size_t k = 1; k < 10; ++k) {
            const float kf = static_cast<float>(k);
            d.cohort(k, 30 - kf, 0.3f + 0.1f * (9 - kf), k < 5 ? 60 : 0,
                     k < 5 ? 0.2f * (5 - kf) : 0);
        }
        d.cohort(0, 30, 1.0f, 60, 3.5f);  // nearly full: the water bonus enlarges its room
        d.demand();
        const float seedBefore = sum(d.p.SDMCOH), shellBefore = sum(d.p.SHMCOH);
        d.run();
        const PLSTAT& p = d.p;
        const float CR = c.CAVAIL;  // XFRTD 1
        EXPECT_LE(p.GRSEED * p.CSDDAY + p.GRSHEL * p.CSHEL, CR * 1.0001f + 1e-6f);
        EXPECT_LE(p.NGSEED + p.NGSHEL, c.NAVL * 1.0001f + 1e-7f);
        EXPECT_NEAR(sum(p.SDMCOH) - seedBefore, p.GRSEED, 1e-5f);
        EXPECT_NEAR(sum(p.SHMCOH) - shellBefore, p.GRSHEL - p.ABSHEL, 1e-5f);
        for (size_t k = 0; k < PLSTAT::kCohorts; ++k) {
            ASSERT_GE(p.SDMCOH[k], 0.0f);
            ASSERT_GE(p.SHMCOH[k], 0.0f);
            ASSERT_GE(p.PDNCOH[k], 0.0f);
        }
        EXPECT_GE(p.PDNCOH[10], 0.0f);
        EXPECT_TRUE(std::isfinite(p.REPDEM));
        EXPECT_TRUE(std::isfinite(p.CSDDAY));
    }
}

TEST(Podcoh, ShellNitrogenMobilisedLeavesTheShellsThatAreNotFull) {
    PodDay d;
    d.cohort(0, 10, 1.0f, 20, 1.0f * 78.0f / 22.0f);  // full
    d.cohort(6, 10, 1.0f);
    d.cohort(7, 10, 3.0f);
    d.p.NMSHEL = 0.16f * 0.4f;  // 0.4 g of shell protein
    d.p.SHGRDY = 0;             // no shell growth today
    d.demand();
    d.run();
    EXPECT_NEAR(d.p.SHMCOH[0], 1.0f, 1e-6f);
    EXPECT_NEAR(d.p.SHMCOH[6], 0.9f, 1e-6f);
    EXPECT_NEAR(d.p.SHMCOH[7], 2.7f, 1e-6f);
    // With every pod full the shells share the loss in proportion.
    PodDay f;
    f.cohort(0, 10, 1.0f, 20, 1.0f * 78.0f / 22.0f);
    f.cohort(1, 10, 3.0f, 20, 3.0f * 78.0f / 22.0f);
    f.p.NMSHEL = 0.16f * 0.4f;
    f.p.SHGRDY = 0;
    f.demand();
    f.run();
    EXPECT_NEAR(f.p.SHMCOH[0] + f.p.SHMCOH[1], 3.6f, 1e-5f);
    EXPECT_NEAR(f.p.SHMCOH[1] / f.p.SHMCOH[0], 3.0f, 1e-5f);
}

TEST(Podcoh, BeforeFirstFlowerAndAtEmergence) {
    PodDay d;
    d.cohort(3, 10, 1.0f);
    d.p.FLWCOH[2] = 5;
    d.s.run.FLWDAT = -99;
    d.p.GRSEED = d.p.GRSHEL = 3;
    d.run();
    EXPECT_EQ(d.p.GRSEED, 0.0f);
    EXPECT_EQ(d.p.GRSHEL, 0.0f);
    EXPECT_EQ(d.p.PDNCOH[3], 10.0f);  // untouched before flowering
    d.s.run.CURDAT = d.s.run.EMRDAT;
    d.p.PODEND = true, d.p.RSSMTH = 0.5f, d.p.PCTFUL = 40;
    d.run();
    EXPECT_EQ(sum(d.p.PDNCOH), 0.0f);
    EXPECT_EQ(sum(d.p.SHMCOH), 0.0f);
    EXPECT_EQ(d.p.FLWCOH[2], 0.0f);
    EXPECT_FALSE(d.p.PODEND);
    EXPECT_EQ(d.p.RSSMTH, 1.0f);
    EXPECT_EQ(d.p.PCTFUL, 0.0f);
}

TEST(Podcoh, MoreCohortsThanTheStoreHoldsStopTheRun) {
    PodDay d;
    d.s.run.PEGDAS = d.s.run.DAS - 199;  // today's cohort is the 200th: fits
    for (size_t k = 0; k < PLSTAT::kRepDays; ++k) d.p.RPTPEG[k] = static_cast<float>(k);
    d.run();
    d.s.run.PEGDAS = d.s.run.DAS - 200;
    EXPECT_KEYED(d.run(),
                 "You have reached the maximum number of cohorts which can be produced "
                 "\\(200\\)\\.\n There is probably an error in your inputs\\.\n Please end this "
                 "run and fix the problem\\.(.|\n)*Error key: PODCOH");
}

// The composition and cost of the day's seed growth: C0 1.5, NCSD 0.064,
// N fractions 0.04-0.075, curvature 0.75; oil 0.2 and carbohydrate 0.3 of
// the day's growth at 3.1 and 1.24 g CH2O/g.
TEST(Sdcadj, CompositionFollowsTheSupply) {
    // The relative growth at N fraction x (times NSDMIN) on the curve of
    // curvature 0.75: 0.8 at NCSD, 0.58899 at 0.032.
    const float y = 0.58899f / 0.8f;
    struct Case {
        const char* what;
        float CR, SD, NAVL, RS;
        float NF, FS, RSafter;
        bool adjusted;  // the composition is worked out anew
    };
    const Case cases[] = {
        {"no carbohydrate", 1e-6f, 5, 1, 1, 0.064f, 0, 1, false},
        {"no seed demand", 20, 0, 1, 1, 0.064f, 1, 1, false},
        {"both ample", 30, 5, 1, 1, 0.064f, 1, 1, false},
        {"N short: leaner and less", 15, 5, 0.16f, 1, 0.16f / (5 * y), y, 1, true},
        {"carbohydrate short: as rich as N allows", 3, 5, 1, 1, 0.075f, -1, 0.88f, true},
        {"both ample after a short spell: N supply sets the fraction", 30, 5, 1, 0.5f,
         (1 - (1 / 0.78125f - 1) / 3) * 0.064f, 1, 0.6f, true},
        {"no N at all", 15, 5, 0, 1, 0.064f, 0, 1, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        PLSTAT p;
        p.CSEED0 = 1.5f, p.NCSD = 0.064f, p.NSDMIN = 0.04f, p.NSDMAX = 0.075f, p.NSDCRV = 0.75f;
        p.CCAR = 1.24f, p.CLIP = 3.1f;
        p.RSSMTH = c.RS;
        float cost = 0, oil = 0.2f, car = 0.3f;
        const SeedGrowth g = SDCADJ(c.CR, c.SD, c.NAVL, p, cost, oil, car);
        EXPECT_NEAR(g.NF, c.NF, 1e-5f);
        EXPECT_NEAR(p.RSSMTH, c.RSafter, 1e-6f);
        // Protein not made becomes oil and carbohydrate, and the cost follows.
        const float D = 0.064f - g.NF;
        EXPECT_NEAR(oil, 0.2f + 2.0625f * D, 1e-6f);
        EXPECT_NEAR(car, 0.3f + 4.1875f * D, 1e-6f);
        EXPECT_NEAR(cost, c.adjusted ? car * 1.24f + oil * 3.1f : 1.5f, 1e-5f);
        const float FS = c.FS >= 0 ? c.FS : c.CR / cost / c.SD;
        EXPECT_NEAR(g.FS, FS, 1e-5f);
        // The growth it allows is paid by the supply.
        if (c.SD > 0) {
            EXPECT_LE(g.FS * c.SD * g.NF, c.NAVL + 1e-6f);
            EXPECT_LE(g.FS * c.SD * cost, c.CR + 1e-5f);
        }
    }
}

// One cohort of 10 pods (4 g seed, 2 g shell, 20 seeds) on a day whose
// canopy is at the optimum of the detachment curve.
struct DropDay {
    simframe::RUNDAT r;
    PLSTAT p;
    DropDay() {
        r.DAS = 80, r.EMRDAS = 5, r.FLWDAS = 40, r.PEGDAS = 50;
        p.TCANHR.fill(30.0f);
        p.TBASE[2] = 0, p.TOPT1[2] = 26, p.TOPT2[2] = 34, p.TLIMIT[2] = 45;
        p.DETSTL = 10, p.DETLPR = 0.5f, p.DETLFC = -1, p.DETCOF = 25, p.DETEXP = 0;
        p.LEAFMS = 5;  // hardly any leaves left: the clock runs
        p.PDNCOH[0] = 10, p.SDMCOH[0] = 4, p.SHMCOH[0] = 2, p.SDNCOH[0] = 20;
        p.DETPRV[0] = 6;
    }
};

TEST(Poddrp, OldPodsDetach) {
    struct Case {
        const char* what;
        float DETCOF, clock, LEAFMS;
        float kept;
    };
    const Case cases[] = {
        {"a quarter detaches", 25, 0, 5, 0.75f},
        {"no detachment coefficient", 0, 0, 5, 1},
        {"a clock past 34 loses no more pods", 25, 34, 5, 1},
        {"leaves left and pods still gaining: no clock", 25, 0, 100, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        DropDay d;
        d.p.DETCOF = c.DETCOF;
        d.p.DETCLK[0] = c.clock;
        d.p.LEAFMS = c.LEAFMS;
        d.p.LFMHIS.fill(c.LEAFMS);
        if (c.LEAFMS > 10) d.p.DETPRV[0] = 5;  // gaining
        PODDRP(d.r, d.p);
        EXPECT_NEAR(d.p.PDNCOH[0], 10 * c.kept, 1e-5f);
        EXPECT_NEAR(d.p.SDMCOH[0], 4 * c.kept, 1e-5f);
        EXPECT_NEAR(d.p.SHMCOH[0], 2 * c.kept, 1e-5f);
        EXPECT_NEAR(d.p.SDNCOH[0], 20 * c.kept, 1e-5f);
        EXPECT_NEAR(d.p.PDSEED, 4 * (1 - c.kept), 1e-5f);
        EXPECT_NEAR(d.p.PDSHEL, 2 * (1 - c.kept), 1e-5f);
        EXPECT_NEAR(d.p.PODDET, 6 * (1 - c.kept), 1e-5f);
        EXPECT_NEAR(d.p.DETPRV[0], 6 * c.kept, 1e-5f);
        EXPECT_FLOAT_EQ(d.p.DETMXP[0], 10.0f);
    }
    // A stalled cohort's clock runs although leaves are left.
    DropDay s;
    s.p.LEAFMS = 100;
    s.p.LFMHIS.fill(100);
    s.p.DETSTK[0] = 10;  // W = PREV: the eleventh day without gain
    PODDRP(s.r, s.p);
    EXPECT_EQ(s.p.DETSTK[0], 11);
    EXPECT_FLOAT_EQ(s.p.DETCLK[0], 1.0f);
    // On the day after emergence the clocks are cleared.
    DropDay e;
    e.r.DAS = 6;
    e.p.DETCLK[0] = 5, e.p.PODDET = 3;
    PODDRP(e.r, e.p);
    EXPECT_EQ(e.p.DETCLK[0], 0.0f);
    EXPECT_EQ(e.p.PODDET, 0.0f);
}

TEST(ShellReserve, TakenFromEveryShellInProportion) {
    PLSTAT p;
    p.SHMCOH[0] = 1, p.SHMCOH[3] = 3;
    p.CMSHEL = 0.4f;
    takeShellReserve(p);
    EXPECT_NEAR(p.SHMCOH[0], 0.9f, 1e-6f);
    EXPECT_NEAR(p.SHMCOH[3], 2.7f, 1e-6f);
    p.CMSHEL = 10;  // more than there is: the shells are emptied, never negative
    takeShellReserve(p);
    EXPECT_EQ(sum(p.SHMCOH), 0.0f);
}

}  // namespace
