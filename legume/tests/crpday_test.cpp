// The crop day's order and its carbohydrate and nitrogen budget.  The
// plant is set up so that respiration and demand give round values, and
// the budget is followed around them.
#include <gtest/gtest.h>

#include "legume/crpday.hpp"

using namespace legume;

namespace {

constexpr int32_t NOTYET = 100000;

// A crop 20 days after emergence on a day at its optimum temperature:
// vegetative development 1, nothing in seed fill.
struct Day {
    fortio::Units units;
    simframe::SimState s;
    LegumeState lp;
    Day() {
        simframe::RUNDAT& r = s.run;
        r.NPHASE = 13;
        r.NOTYET = NOTYET;
        r.DAS = 30;
        r.CURDAT = 91190;
        r.PDATE = 91146;
        r.STGDAS.fill(NOTYET);
        for (int32_t* d :
             {&r.EMRDAS, &r.UNIDAS, &r.JUVDAS, &r.INDDAS, &r.FLWDAS, &r.PEGDAS, &r.PODDAS,
              &r.SEDDAS, &r.EPDDAS, &r.PMTDAS, &r.HMTDAS, &r.MSNDAS, &r.ELFDAS}) {
            *d = 10;
        }
        // Not mature yet.
        r.PMTDAS = r.HMTDAS = NOTYET;
        r.PHTYPE.fill(1);
        simframe::FNAMES& fn = s.names;
        fn.NITRO = 'N', fn.SYMBI = 'Y', fn.WATER = 'N', fn.DISES = 'N', fn.EVAPO = 'R';
        s.weather.TMIN = 15;
        s.weather.DAYL = 14;

        PLSTAT& p = lp.plant;
        p.TBASE[0] = 7, p.TOPT1[0] = 28, p.TOPT2[0] = 35, p.TLIMIT[0] = 45;
        p.TCURV.fill("LIN");
        p.TCANHR.fill(30.0f);
        p.TCMEAN = 30.0f;
        p.PHDUR.fill(10.0f);
        p.FLWDUR = 20, p.LFDUR = 10;
        p.TFRZLF = -2;
        p.CPRFIX = 3.0f, p.CPRNO3 = 2.5f, p.CPRNH4 = 1.8f, p.CPRMOB = 1.0f;
        p.RMOBCH = 0.1f;
        p.LEAFCR = 1.0f, p.STEMCR = 1.0f;
        p.GPHOT = 10.0f, p.PGALT = 2.0f, p.WFPHOT = 0.8f;
        // Maintenance respiration of 1.2: 1.2 g respiring at 1/24.024 per g
        // and temperature sum (24 hours at 30 C give 24.024).
        p.MRMASS = 1.2f, p.RESPM = 1.0f / 24.024f;
        // The demand: one young pod cohort whose shells ask for 2 g CH2O and
        // 0.05 g N, no seed yet; the 5 g CH2O left for vegetative growth
        // ask for 0.15 g N.
        p.XFRT = 1;
        p.XFTTB.x = {0, 10, 20, 40}, p.XFTTB.y = {1, 1, 1, 1};
        p.TSDCRV = "LIN", p.TSD1 = 7, p.TSD2 = 28, p.TSD3 = 35, p.TSD4 = 45;
        p.SHGRPP = 1, p.SHDUR = 10, p.CSHEL = 2, p.NCSH = 0.05f, p.PDNCOH[0] = 1;
        p.PROSDI = 0.4f;
        p.SDWSTB.x = {0, 0.5f, 0.8f, 1}, p.SDWSTB.y = {0, 0, 0, 0};
        p.SLATTB.x = {0, 10, 20, 30, 40, 50}, p.SLATTB.y = {1, 1, 1, 1, 1, 1};
        p.FRLFF = 0.6f, p.FRSTF = 0.2f;
        p.CVLF = p.CVST = p.CVRT = 1.4f;
        p.NCLF = p.NCST = p.NCRT = 0.042f;
        p.SDNRES = 0.7f;
        p.PROLFI = 0.3f, p.PRORTI = 0.1f, p.PROSTI = 0.15f, p.PROSHI = 0.15f;
        p.FRLF = 0.6f, p.FRRT = 0.2f, p.FRSTM = 0.2f;
        p.CVEG = 1.4f;
        p.NCSD = 0.064f;
        p.LEAFMS = 10;
        p.REPMOD = "SD";
    }
    void run() { CRPDAY(units, s, lp); }
};

// Carbohydrate and nitrogen left before vegetative growth: what is left at
// the day's end plus what vegetative growth and the refills took.
float cavailBeforeGrowth(const PLSTAT& p) {
    return p.CAVAIL + (p.GRLEAF + p.GRSTEM + p.GRROOT) * p.CVEG + (p.CRLEAF + p.CRSTEM) * p.CRCOST;
}
float navlBeforeGrowth(const PLSTAT& p) {
    return p.NAVL + p.NGLEAF + p.NGSTEM + p.NGROOT + p.NRLEAF + p.NRSTEM + p.NRROOT;
}

TEST(Crpday, CarbohydrateAndNitrogenBudget) {
    struct Case {
        const char* what;
        char NITRO, SYMBI, EVAPO;
        float CAVAIL, NAVL, NFIXD, CPROT;
    };
    // GPHOT 10 x 0.8 + reserves 2 x 1 x 0.1 - respiration 1.2 = 7.0; the seed
    // gives 0.7 / 7 = 0.1 of N; 0.1 more is missing, fixed at 3 / 0.16 per g.
    const float fixed = 0.1f * 3.0f / 0.16f;
    const Case cases[] = {
        {"no soil nitrogen: fixation meets the demand", 'N', 'Y', 'R', 7.0f - fixed, 0.2f, 0.1f,
         3.0f},
        {"unlimited fixation", 'Y', 'U', 'R', 7.0f - fixed, 0.2f, 0.1f, 3.0f},
        {"no fixation: seed N only", 'Y', 'N', 'R', 7.0f, 0.1f, 0.0f, (2.5f + 1.8f) / 2.0f},
        {"nodules below their first node", 'Y', 'Y', 'R', 7.0f, 0.1f, 0.0f, 2.15f},
        // 9 g CH2O: 7 left for vegetative growth ask for 0.21 g N, of which
        // 0.16 is fixed.
        {"the energy balance's GPHOT is not scaled again", 'N', 'Y', 'Z',
         9.0f - 0.16f * 3.0f / 0.16f, 0.26f, 0.16f, 3.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Day d;
        d.s.names.NITRO = c.NITRO;
        d.s.names.SYMBI = c.SYMBI;
        d.s.names.EVAPO = c.EVAPO;
        d.lp.plant.FIXST1 = 100;  // fixation by the nodules would need 100 nodes
        d.run();
        const PLSTAT& p = d.lp.plant;
        EXPECT_NEAR(p.NDMREP, 0.05f, 1e-6f);
        EXPECT_NEAR(p.NDMVEG, c.EVAPO == 'Z' ? 0.21f : 0.15f, 1e-6f);
        EXPECT_NEAR(p.CDMREP, 2.0f, 1e-5f);
        // Growth short of nitrogen is charged at its leaner tissue's cost
        // and may take all that is left.
        if (p.CAVAIL > 0) {
            EXPECT_NEAR(cavailBeforeGrowth(p), c.CAVAIL, 1e-5f);
        } else {
            EXPECT_GE(cavailBeforeGrowth(p), c.CAVAIL - 1e-5f);
        }
        EXPECT_NEAR(navlBeforeGrowth(p), c.NAVL, 1e-6f);
        // Vegetative growth spends no more than it was given.
        EXPECT_GE(p.CAVAIL, 0.0f);
        EXPECT_GE(p.NAVL, 0.0f);
        EXPECT_GT(p.GRLEAF, 0.0f);
        EXPECT_NEAR(p.NFIXD, c.NFIXD, 1e-6f);
        EXPECT_NEAR(p.CPROT, c.CPROT, 1e-6f);
        EXPECT_NEAR(p.SDNRES, 0.6f, 1e-6f);
        EXPECT_NEAR(p.GPHOT, c.EVAPO == 'Z' ? 10.0f : 8.0f, 1e-6f);
        EXPECT_NEAR(p.PGALT, c.EVAPO == 'Z' ? 2.0f : 1.6f, 1e-6f);
        // Tomorrow's costs follow today's protein cost.
        EXPECT_NEAR(p.CSEED, 0.064f * c.CPROT * 6.25f, 1e-5f);
        EXPECT_NEAR(p.CSHEL, 0.15f * c.CPROT, 1e-6f);
        EXPECT_NEAR(p.CVEGN, (p.FRLF * 0.3f + p.FRRT * 0.1f + p.FRSTM * 0.15f) * c.CPROT + p.CVEG,
                    1e-5f);
    }
}

TEST(Crpday, CarbohydrateForTheNodules) {
    struct Case {
        const char* what;
        int32_t PEGDAS;
        float FIXCH;
    };
    // CL = 7 - 2 = 5 left after reproductive demand, NL = 0.05; the share F
    // that balances new vegetative growth: 5 - (3 x 0.05 / 0.16 + 5) x 1.4 /
    // (3 x 0.23 + 1.4).  Before the first peg the roots' share of CL is
    // added (0.2 x 0.5 x 5).
    const float F = 5.0f - (3.0f * 0.05f / 0.16f + 5.0f) * 1.4f / (3.0f * 0.23f + 1.4f);
    // Before the first peg there are no pods: all 7 are left, NL = 0.1.
    const float F7 = 7.0f - (3.0f * 0.1f / 0.16f + 7.0f) * 1.4f / (3.0f * 0.23f + 1.4f);
    const Case cases[] = {
        {"after the first peg", 10, F},
        {"before it", NOTYET, F7 + 0.2f * 0.5f * 7.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Day d;
        d.s.run.PEGDAS = c.PEGDAS;
        d.lp.plant.FIXROT = 0.5f;
        d.run();
        EXPECT_NEAR(d.lp.plant.FIXCH, c.FIXCH, 1e-5f);
    }
    // Unmet reproductive N is paid for first: with the seed's N gone, 0.05
    // missing costs 0.9375 on top.
    Day d;
    d.lp.plant.SDNRES = 0;
    d.run();
    const float NL = 0.0f;
    const float CV = 0.15f * 3.0f / 0.16f;
    ASSERT_GT(CV, 0.0f);
    const float F0 = 5.0f - (3.0f * NL / 0.16f + 5.0f) * 1.4f / (3.0f * 0.23f + 1.4f);
    EXPECT_NEAR(d.lp.plant.FIXCH, F0 + 0.05f * 3.0f / 0.16f, 1e-5f);
}

TEST(Crpday, PestsTakeAssimilateNeverMoreThanIsLeft) {
    struct Case {
        float amount, percent;
        float taken, left;
    };
    const float fixed = 0.1f * 3.0f / 0.16f;
    const Case cases[] = {
        {100.0f, 0.0f, 7.0f, 0.0f},  // more than there is
        // An amount, then half of the rest; the 3 left ask for less N than
        // the seed gives, so nothing is fixed.
        {1.0f, 50.0f, 1.0f + 3.0f, 3.0f},
        {0.0f, 0.0f, 0.0f, 7.0f - fixed},
    };
    for (const Case& c : cases) {
        Day d;
        d.s.names.DISES = 'Y';
        // The day's rates come from two pests observed at level 1: one
        // takes an amount of assimilate, the other a percentage.
        simframe::PESTTB& t = d.s.pests;
        t.NPEST = 2;
        for (size_t i = 0; i < 2; ++i) {
            t.PSTCOD[i] = i == 0 ? "ASMA " : "ASMP ";
            t.PSTTYP[i] = i == 0 ? 1 : 3;
            t.CPLCOD[i].fill("xxxxx");
            t.CPLCOD[i][0] = "ASM  ";
            t.CPLCOF[i][0] = i == 0 ? c.amount : c.percent;
            d.s.pestObs.OBSCOD[i] = t.PSTCOD[i];
            d.s.pestObs.OBSVAL[i][0] = 1.0f;
        }
        d.s.pestObs.NCOL = 2;
        d.lp.pest.ASMSUM = 1.0f;
        d.lp.pest.ASMDAY = 9.0f;  // yesterday's
        d.run();
        EXPECT_NEAR(d.lp.pest.ASMDAY, c.taken, 1e-5f) << c.amount;
        EXPECT_NEAR(d.lp.pest.ASMSUM, 1.0f + c.taken, 1e-5f) << c.amount;
        EXPECT_NEAR(cavailBeforeGrowth(d.lp.plant), std::max(0.0f, c.left), 1e-5f) << c.amount;
    }
    // Respiration larger than the day's carbohydrate leaves nothing, never
    // less.
    Day d;
    d.lp.plant.RESPM = 10;
    d.run();
    EXPECT_EQ(cavailBeforeGrowth(d.lp.plant), 0.0f);
}

TEST(Crpday, BeforeEmergenceOnlyTheCropDevelops) {
    Day d;
    simframe::RUNDAT& r = d.s.run;
    r.EMRDAS = NOTYET;
    r.DAS = 5;
    r.CURDAT = r.PDATE;
    d.lp.plant.PHDUR[0] = 100.0f;
    d.lp.plant.CAVAIL = 3.0f;
    d.lp.pest.PDLEAF = 5.0f;
    d.lp.pest.CLFM = 4.0f;
    d.lp.plant.PDSEED = 1.0f;
    const PLSTAT before = d.lp.plant;
    d.run();
    const PLSTAT& p = d.lp.plant;
    EXPECT_FLOAT_EQ(p.PHPROG[0], 1.0f);  // a day at the optimum: one unit
    EXPECT_EQ(p.GPHOT, before.GPHOT);
    EXPECT_EQ(p.CAVAIL, before.CAVAIL);
    EXPECT_EQ(p.SDNRES, before.SDNRES);
    EXPECT_EQ(p.LEAFMS, before.LEAFMS);
    // The day's losses are cleared every day; the season's on the planting
    // day.
    EXPECT_EQ(d.lp.pest.PDLEAF, 0.0f);
    EXPECT_EQ(p.PDSEED, 0.0f);
    EXPECT_EQ(d.lp.pest.CLFM, 0.0f);
}

TEST(Crpday, EmergenceDayStartsThePlantAndItsRoots) {
    Day d;
    d.s.run.EMRDAS = d.s.run.DAS;
    d.s.names.WATER = 'Y';
    d.s.soil.NLAYR = 2;
    d.s.soil.LAYTHK = {10, 20};
    PLSTAT& p = d.lp.plant;
    p.WTPSD = 0.2f, p.SDLFR = 0.5f, p.PLTPOP = 25, p.SLANEW = 400;
    p.RTDEPI = 15, p.RTLPG = 8000;
    p.FRZLF = 3;
    d.run();
    EXPECT_FLOAT_EQ(p.TOTMS0, 2.5f);
    // The plant starts at 1.5 g of leaf and 2.5 g in all, and grows the
    // same day.
    EXPECT_GT(p.LEAFMS, 1.5f);
    EXPECT_GT(p.PLNTMS, 2.5f);
    EXPECT_NEAR(p.PLNTMS, p.TOPSMS + p.ROOTMS, 1e-5f);
    EXPECT_FLOAT_EQ(d.s.water.RTDEP, 15.0f);
    EXPECT_GT(d.s.water.RTLDEN[1], 0.0f);
    EXPECT_EQ(p.FRZLF, 0.0f);  // no frost today
}

}  // namespace
