// Maintenance respiration, seed composition, the day's integration and
// freeze damage.
#include <gtest/gtest.h>

#include "legume/demand.hpp"
#include "legume/grow.hpp"

using namespace legume;

namespace {

// Checks one day of the legume crop: what maintenance respiration costs, what a seed is made of,
// how growth and losses enter the plant's masses and nitrogen, what a frost does, and how the
// day's carbohydrate is divided. The tests fill a plant state by hand, call one routine and
// compare the fields it wrote with balances worked out in the test. Two fixtures supply a
// consistent starting plant, one for integration and frost, the other with pod cohorts for demand.
// Frost damage and integration share the plant state, so a frost's leaf loss takes effect only
// when the integration runs after it.
TEST(Mresp, TemperatureSumTimesMassAndPhotosynthesis) {
    struct Case {
        float T, mass, gphot;
    };
    for (const Case c : {Case{0, 10, 0}, Case{20, 10, 5}, Case{30, 50, 20}}) {
        PLSTAT p;
        p.TCANHR.fill(c.T);
        p.RESPM = 0.001f, p.RESPP = 0.002f;
        p.MRMASS = c.mass, p.GPHOT = c.gphot;
        MRESP(p);
        // The hourly terms are summed over the 24 equal temperatures, not averaged. At 20 degrees
        // that is 24 x 0.482 = 11.568, so 10 g of mass and 5 of photosynthesis cost 0.1157 each.
        const float sum = 24.0f * (0.044f + 0.0019f * c.T + 0.001f * c.T * c.T);
        EXPECT_NEAR(p.RESPMT, 0.001f * sum, 1e-6f) << c.T;
        EXPECT_NEAR(p.MAINR, 0.001f * sum * c.mass + 0.002f * sum * c.gphot, 1e-5f) << c.T;
    }
}

TEST(Sdcomp, OilFallsWithHeatAndCarbohydrateKeepsItsMinimum) {
    PLSTAT p;
    p.SDTOL1 = 20, p.SDTOL2 = 30, p.LIPSD = 0.2f, p.PROSDI = 0.4f, p.SDPRSL = 0.02f;
    p.SDCRMN = 0.1f, p.CCAR = 1.2f, p.CLIP = 3.0f, p.CPRNO3 = 2.5f;
    float oil = 0, car = 0;
    SDCOMP(15, p, oil, car);  // cool: full oil
    EXPECT_GT(oil, 0.15f);
    SDCOMP(30, p, oil, car);  // at the upper threshold: no oil
    EXPECT_EQ(oil, 0.0f);
    EXPECT_GE(car, 0.0f);
    // Hot: protein would crowd out carbohydrate, which keeps its minimum
    // before the fractions are made to add up to 1.
    SDCOMP(60, p, oil, car);
    // The factor 1.7 is 1 + 0.02 x 35, with SDPRSL 0.02 and 35 degrees above 25.
    EXPECT_EQ(oil, 0.0f);
    // Protein (0.4 + 0.75 x 0.2) x 1.7 = 0.935 leaves 0.065 < 0.1: the
    // carbohydrate keeps 0.1 and the three are divided by 1.035.
    EXPECT_NEAR(car, 0.1f / 1.035f, 1e-5f);
    // NCSD is nitrogen, not protein: the scaled protein share 0.903 divided by 6.25 gives about
    // 0.1445.
    EXPECT_NEAR(p.NCSD, 0.935f / 1.035f / 6.25f, 1e-6f);
    SDCOMP(25, p, oil, car);  // 0.15 oil, 0.4 protein, 0.45 carbohydrate
    // Halfway between the thresholds three quarters of LIPSD remain, 0.75 x 0.2, so the fall is
    // not a straight line.
    EXPECT_NEAR(oil, 0.15f, 1e-6f);
    EXPECT_NEAR(car, 0.45f, 1e-5f);
    EXPECT_NEAR(p.CSEED, p.CPRNO3 * p.NCSD * 6.25f + p.CSEED0, 1e-5f);
}

// The opening values agree with each other, which the balance checks rely on: organ masses add up
// to TOPSMS 50 and PLNTMS 60, organ nitrogen to PLANTN 1.65, and LFAREA 4000 is 20 g at SLA 200.
// Change one value and its partners must follow.
struct Plant {
    fortio::Units units;
    simframe::SimState s;
    LegumeState lp;
    Plant() {
        s.names.HARVS = 'M';
        PLSTAT& p = lp.plant;
        p.REPMOD = "SD";
        p.LEAFMS = 20, p.STEMMS = 20, p.ROOTMS = 10, p.SHELMS = 4, p.SEEDMS = 6, p.PODMS = 10;
        p.TOPSMS = 50, p.PLNTMS = 60;
        p.LEAFN = 0.8f, p.STEMN = 0.3f, p.ROOTN = 0.2f, p.SHELN = 0.05f, p.SEEDN = 0.3f;
        p.LEAFNP = 4, p.STEMNP = 1.5f, p.ROOTNP = 2, p.SHELNP = 1.25f, p.SEEDNP = 5;
        p.PLANTN = 1.65f;
        p.LFAREA = 4000, p.SLA = 200, p.SLANEW = 250;
        p.PROLFF = 0.1f, p.PROSTF = 0.05f;
        // -99 stands for a maturity date not yet set; the frost and stress tests look for it being
        // replaced.
        s.run.HMTDAT = -99;
    }
    // Leaves out NODN, so a comparison with PLANTN has to add it.
    float organsN() const {
        const PLSTAT& p = lp.plant;
        return p.LEAFN + p.STEMN + p.ROOTN + p.SHELN + p.SEEDN;
    }
};

TEST(Grow, MassesAndNitrogenAddUp) {
    struct Case {
        const char* what;
        float GRLEAF, SNLEAF, NRLEAF, NRSTEM, NRROOT, NMLEAF, GRSEED, NGSEED;
    };
    const Case cases[] = {
        {"growth only", 2, 0, 0, 0, 0, 0, 1, 0.06f},
        {"senescence and refill", 1, 3, 0.02f, 0.01f, 0.01f, 0, 0, 0},
        {"mobilisation", 0, 0.5f, 0, 0, 0, 0.05f, 0.5f, 0.03f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Plant d;
        PLSTAT& p = d.lp.plant;
        p.GRLEAF = c.GRLEAF, p.NGLEAF = c.GRLEAF * 0.05f;
        p.SNLEAF = c.SNLEAF, p.SNLFWS = 0;
        p.NRLEAF = c.NRLEAF, p.NRSTEM = c.NRSTEM, p.NRROOT = c.NRROOT;
        p.NMLEAF = c.NMLEAF;
        p.GRSEED = c.GRSEED, p.NGSEED = c.NGSEED;
        // Taken before the call because GROW updates the organ nitrogen in place.
        const float N0 = d.organsN();
        GROW(d.units, d.s, d.lp);
        EXPECT_NEAR(p.LEAFMS + p.STEMMS + p.PODMS, p.TOPSMS, 1e-5f);
        EXPECT_NEAR(p.TOPSMS + p.ROOTMS, p.PLNTMS, 1e-5f);
        EXPECT_NEAR(p.SHELMS + p.SEEDMS, p.PODMS, 1e-5f);
        EXPECT_NEAR(p.PLANTN, p.NODN + d.organsN(), 1e-6f);
        // Every gram of N that came in or left is booked; the refill stays
        // whole in the plant even on a day the leaf loses tissue.
        const float in = p.NGLEAF + p.NGSEED + c.NRLEAF + c.NRSTEM + c.NRROOT;
        // Lost leaf takes only its remaining protein nitrogen: 3 g x 0.1 x 0.16 = 0.048 g in the
        // refill case, against 0.09 g coming in, so the organs end at 1.692 g.
        const float out = c.SNLEAF * p.PROLFF * 0.16f + c.NMLEAF;  // mobilised N leaves too
        EXPECT_NEAR(d.organsN(), N0 + in - out, 1e-5f);
        EXPECT_NEAR(p.LAI, p.LFAREA / 10000.0f, 1e-6f);
    }
}

TEST(Grow, FixedNitrogenIsCountedWhateverSuppliedIt) {
    const struct { char NITRO, SYMBI; } cases[] = {{'N', 'Y'}, {'Y', 'U'}, {'Y', 'Y'}};
    for (const auto& c : cases) {
        // A new plant for each pair of switches, so NFXBAL can come only from this one call.
        Plant d;
        d.s.names.NITRO = c.NITRO, d.s.names.SYMBI = c.SYMBI;
        d.lp.plant.NFIXD = 0.1f;
        GROW(d.units, d.s, d.lp);
        EXPECT_FLOAT_EQ(d.lp.plant.NFXBAL, 0.1f) << c.NITRO << c.SYMBI;
    }
}

TEST(Grow, SpecificLeafAreaBeyondReasonKeepsTheLastValue) {
    Plant d;
    PLSTAT& p = d.lp.plant;
    p.LFAREA = 30000;  // 1500 cm2/g after the day
    p.SLARF = 210;
    GROW(d.units, d.s, d.lp);
    EXPECT_EQ(p.SLA, 200.0f);
    EXPECT_EQ(p.SLARF, 210.0f);
    // The next day's losses use the kept value, so the area falls.
    p.SNLEAF = 1;
    // Read after the first GROW, so the comparison covers the second day's loss alone.
    const float area = p.LFAREA;
    GROW(d.units, d.s, d.lp);
    EXPECT_LT(p.LFAREA, area);
}

TEST(Grow, ACropKilledByStressKeepsItsSeed) {
    Plant d;
    PLSTAT& p = d.lp.plant;
    d.s.run.DAS = 80, d.s.run.CURDAT = 91250;
    // 25 g lost from 20 g of stem would leave -5; the mass must stop at 0 and the crop end that
    // day.
    p.SNSTEM = 25;  // more stem than there is
    testing::internal::CaptureStdout();
    GROW(d.units, d.s, d.lp);
    const std::string screen = testing::internal::GetCapturedStdout();
    EXPECT_NE(screen.find("PLANT DIED DUE TO EXTREME STRESS"), std::string::npos);
    EXPECT_EQ(p.STEMMS, 0.0f);
    EXPECT_EQ(d.s.run.HMTDAT, 91250);
    EXPECT_EQ(d.s.run.HMTDAS, 80);
    EXPECT_EQ(p.SEEDMT, 6.0f);
}

TEST(Frzdam, LeafKillPlantKillAndTheCropsEnd) {
    struct Case {
        const char* what;
        float TMIN;
        int32_t HMTDAT;  // before the frost
        int32_t expected;
    };
    const Case cases[] = {
        {"leaves only", -3, -99, -99},
        {"the whole plant", -6, -99, 91200},
        {"after maturity was set", -6, 91190, 91190},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Plant d;
        PLSTAT& p = d.lp.plant;
        p.TFRZLF = -2, p.TFRZPL = -5;
        d.s.weather.TMIN = c.TMIN;
        d.s.run.HMTDAT = c.HMTDAT;
        d.s.run.CURDAT = 91200, d.s.run.DAS = 60, d.s.run.DAP = 55;
        p.NMLEAF = 0.16f, p.SNLEAF = 2;
        testing::internal::CaptureStdout();
        FRZDAM(d.units, d.s, p);
        const std::string screen = testing::internal::GetCapturedStdout();
        EXPECT_NE(screen.find("Freeze occurred at  55 days after planting"), std::string::npos);
        EXPECT_NE(screen.find("(DAY :  91200 )"), std::string::npos);
        // The frost takes only leaf that no other loss has claimed. Mobilised nitrogen of 0.16 g
        // stands for 0.16 / 0.16 = 1 g of tissue and senescence for 2 g, so 17 g of the 20 are
        // left to freeze.
        EXPECT_FLOAT_EQ(p.FRZLF, 20.0f - 1.0f - 2.0f);
        // Checked before GROW runs, since GROW can set this date itself when the plant dies.
        EXPECT_EQ(d.s.run.HMTDAT, c.expected);
        // With no leaf left the next integration ends the plant.
        d.s.names.HARVS = 'R';
        testing::internal::CaptureStdout();
        GROW(d.units, d.s, d.lp);
        testing::internal::GetCapturedStdout();
        EXPECT_NEAR(p.LEAFMS, 0.0f, 1e-5f);
    }
}

}  // namespace

namespace {

// A plant after its first peg, one cohort in the store per day since.
struct Demand {
    simframe::SimState s;
    PLSTAT p;
    Demand() {
        s.run.DAS = 50, s.run.EMRDAS = 5, s.run.FLWDAS = 30, s.run.PEGDAS = 40;
        s.run.SEDDAS = 45, s.run.ELFDAS = 100000;
        s.weather.TMEAN = 25, s.weather.PAR = 40;
        p.TCANHR.fill(25.0f);
        p.TSDCRV = "LIN", p.TSD1 = 5, p.TSD2 = 25, p.TSD3 = 35, p.TSD4 = 45;
        p.SDWSTB.x = {0, 0.5f, 0.8f, 1}, p.SDWSTB.y = {0, 0, 0, 0};
        p.XFTTB.x = {0, 10, 20, 40}, p.XFTTB.y = {1, 1, 1, 1};
        p.SLATTB.x = {0, 10, 20, 30, 40, 50}, p.SLATTB.y = {1, 1, 1, 1, 1, 1};
        p.XFRT = 0.8f, p.SDGRPS = 0.01f, p.SHGRPP = 0.02f, p.SHDUR = 30, p.SHELPC = 30;
        p.SDTOL1 = 20, p.SDTOL2 = 30, p.PROSDI = 0.4f, p.LIPSD = 0.2f, p.CPRNO3 = 2.5f;
        p.CCAR = 1.2f, p.CLIP = 3, p.CSHEL = 1.5f, p.NCSH = 0.02f;
        p.SLATGT = p.SLAMAX = 300, p.SLAMIN = 200, p.SLAPAR = -0.05f;
        p.CVLF = p.CVST = p.CVRT = 1.4f, p.NCLF = p.NCST = p.NCRT = 0.04f;
        p.FRLFF = 0.5f, p.FRSTF = 0.3f, p.FRLF0 = 0.6f, p.FRST0 = 0.3f;
        p.CAVAIL = 10;
        // Ten cohorts, one for each day from PEGDAS 40 to DAS 50.
        for (size_t j = 0; j < 10; ++j) {
            p.SDNCOH[j] = 100, p.PDNCOH[j] = 40, p.SHMCOH[j] = 3, p.SDMCOH[j] = 0.5f;
        }
    }
    void run() {
        float oil = 0, car = 0;
        DEMAND(s, p, oil, car);
    }
};

TEST(Demand, SeedsShellsAndWhatIsLeftForTheLeaves) {
    {
        SCOPED_TRACE("before the first peg: no reproductive demand");
        Demand d;
        d.s.run.PEGDAS = d.s.run.FLWDAS = 100000;
        d.run();
        EXPECT_EQ(d.p.CDMREP, 0.0f);
        EXPECT_FLOAT_EQ(d.p.CDMVEG, 10.0f);
    }
    {
        SCOPED_TRACE("full shells take no seed growth");
        Demand d;
        // Shell mass limits the seed mass a cohort may carry, so with none the 0.5 g of seed
        // already there leaves no room to grow.
        d.p.SHMCOH.fill(0.0f);
        d.run();
        EXPECT_EQ(d.p.DEMSD, 0.0f);
        EXPECT_GT(d.p.CDMREP, 0.0f);  // the shells still grow
    }
    {
        SCOPED_TRACE("seeds alone want more than the reproductive share");
        Demand d;
        d.p.CAVAIL = 0.01f;
        d.run();
        EXPECT_NEAR(d.p.CDMREP, 0.01f * d.p.XFRTD, 1e-6f);
        // Seeds are served before shells, so a share used up by the seeds leaves the shells
        // nothing.
        EXPECT_EQ(d.p.NDMSH, 0.0f);
    }
    {
        SCOPED_TRACE("ordinary day: the books of the day's carbohydrate");
        Demand d;
        d.run();
        EXPECT_GT(d.p.DEMSD, 0.0f);
        EXPECT_NEAR(d.p.CDMVEG + d.p.CDMREP, 10.0f, 1e-4f);
        EXPECT_NEAR(d.p.FRLF + d.p.FRSTM + d.p.FRRT, 1.0f, 1e-6f);
        EXPECT_NEAR(d.p.NDMTOT, d.p.NDMREP + d.p.NDMVEG + d.p.NDMOLD, 1e-6f);
    }
    {
        SCOPED_TRACE("a season longer than the stores stays inside them");
        Demand d;
        // 860 days after the first peg, far beyond the ten cohorts filled.
        d.s.run.DAS = 900;
        d.run();
        EXPECT_GE(d.p.DEMSD, 0.0f);
    }
    {
        SCOPED_TRACE("no new leaf area after leaf growth when all goes to the pods");
        Demand d;
        d.p.XFRT = 1, d.s.run.ELFDAS = 45;
        d.run();
        // An exact comparison also fails on a NaN, which a division by zero new leaf mass could
        // give.
        EXPECT_EQ(d.p.SLANEW, 0.0f);
    }
}

}  // namespace
