// The cereal soil nitrogen of a day on the fixture's profile: which
// applications enter and where, and the limits of the day's
// transformations.
#include <cmath>

#include <gtest/gtest.h>

#include "cereal/csnday.hpp"
#include "cerealtest.hpp"
#include "simframe/soil/soiln.hpp"

using namespace cerealtest;

namespace {

using simframe::SimState;

// Each test takes a fresh state from start(), changes only what its case needs, runs CSNDAY on it
// and compares the result with the state before. The scratch directory of the base class holds
// nothing from one test to another that the cases rely on.
class CsndayTest : public vortatest::ScratchDirTest {
  protected:
    // The fixture's profile at its drained upper limit and 2 C, its
    // nitrogen started with a humus C:N of 10, on day 150, 10 days after
    // planting, with no applications.
    std::unique_ptr<cereal::State> start() {
        auto st = readState(readInput(fallowFixture()));
        SimState& s = st->sim;
        s.somPar = {0.2f, 0.05f, 0.0095f, 0.2f, 0.7f, 0.1f, 40.0f, 20.0f};
        s.soilOM.DMINR = 8.3E-05f;
        for (size_t l = 0; l < static_cast<size_t>(s.soil.NLAYR); ++l) {
            s.soil.SW[l] = s.soil.DUL[l];
            // At 2 C the soil is below the 5 C under which nothing but urea turns over, so in the
            // application cases a change of nitrate or ammonium comes from the application alone.
            s.soilTemp.TSOIL[l] = 2.0f;
        }
        simframe::SNINIT(s, simframe::HumusRatio::Ten);
        // The three ways of telling the day must agree: events are matched by date (91150) or,
        // with the letter D, by days after planting (10).
        s.run.CURDAT = 91150, s.control.DOY = 150, s.run.DAP = 10;
        // With both letters off and the lists empty, a case gets only the applications its own
        // setup adds.
        s.names.FERTI = s.names.RESID = 'N';
        s.events.fertilizer.clear();
        s.events.residue.clear();
        return st;
    }
};

simframe::FertilizerEvent fertilizer(int32_t date, int32_t material, float amount, float depth) {
    simframe::FertilizerEvent e;
    e.FDATE = date, e.FMATN = material, e.FAMN = amount, e.FDEP = depth;
    return e;
}

// `percentN` and `incorporated` are percentages, not fractions: 2000 kg/ha at 1 % nitrogen, half
// of it incorporated, brings 10 kg N/ha into the soil.
simframe::MiResidue residue(int32_t date, float amount, float percentN, float incorporated,
                            float depth) {
    simframe::MiResidue r;
    r.RDATE = date, r.RCOD = "RE001", r.RAMT = amount, r.RESN = percentN, r.RINP = incorporated;
    r.RDEP = depth;
    return r;
}

// Layer 1's fresh organic matter as `amount` kg/ha of residue with
// `nitrogen` kg N/ha, split into the pools.
void freshMatter(SimState& s, float amount, float nitrogen) {
    // Replaces what the initialisation left in layer 1 and leaves the deeper layers as they were.
    // The total and its pools are set together so that they describe the same matter.
    s.soilOM.FRSOM[0] = amount;
    s.soilOM.FRSON[0] = nitrogen;
    s.soilOM.FRSPL[0][0] = amount * s.somPar.PCARB;
    s.soilOM.FRSPL[1][0] = amount * s.somPar.PCELL;
    s.soilOM.FRSPL[2][0] = amount * s.somPar.PLIGN;
}

// Holds for layer 1 only, since KGPPM differs by layer. The setups divide by the same factor to
// turn a wanted ug/g into kg/ha.
float ppm(const SimState& s, float kgPerHa) {
    return kgPerHa * s.soilN.KGPPM[0];
}

}  // namespace

TEST_F(CsndayTest, ApplicationsAndTransformationsOfTheDay) {
    struct Case {
        const char* what;
        void (*setup)(SimState&);
        // `before` is taken after the setup, so a difference between the two states is the work of
        // CSNDAY. A null check marks the case that needs runs with different crop stress.
        void (*check)(const SimState& before, const SimState& after);
    };
    const Case cases[] = {
        {"letters F: the events of the day are not applied",
         [](SimState& s) {
             s.names.FERTI = s.names.RESID = 'F';
             // Both events are dated today, so only the letter F can hold them back.
             s.events.fertilizer = {fertilizer(91150, 8, 20.0f, 5.0f)};
             s.events.residue = {residue(91150, 2000.0f, 1.0f, 100.0f, 5.0f)};
         },
         [](const SimState& b, const SimState& a) {
             EXPECT_EQ(a.nitroDay.NAPFER, 0);
             EXPECT_EQ(a.nitroDay.NAPRES, 0);
             EXPECT_EQ(a.soilOM.FRSOM[0], b.soilOM.FRSOM[0]);
             EXPECT_FLOAT_EQ(a.soilN.NO3[0], b.soilN.NO3[0]);
         }},
        {"two events of one date: only the first",
         [](SimState& s) {
             s.names.FERTI = 'R';
             // Different amounts show which event was taken: the second alone would give 30 and
             // both together 50, while 20 is expected.
             s.events.fertilizer = {fertilizer(91150, 8, 20.0f, 5.0f),
                                    fertilizer(91150, 8, 30.0f, 5.0f)};
         },
         [](const SimState& b, const SimState& a) {
             EXPECT_EQ(a.nitroDay.NAPFER, 1);
             EXPECT_FLOAT_EQ(a.nitroDay.AMTFER, 20.0f);
             EXPECT_NEAR(a.soilN.NO3[0] - b.soilN.NO3[0], 20.0f, 1e-4);
         }},
        {"a depth within layer 1: all of it there",
         [](SimState& s) {
             s.names.FERTI = 'R';
             s.events.fertilizer = {fertilizer(91150, 1, 20.0f, 3.0f)};
         },
         [](const SimState& b, const SimState& a) {
             // Material 1 splits evenly, 10 of the 20 kg/ha to nitrate and 10 to ammonium;
             // material 8 in the other cases goes wholly to nitrate.
             EXPECT_NEAR(a.soilN.NO3[0] - b.soilN.NO3[0], 10.0f, 1e-4);
             EXPECT_NEAR(a.soilN.NH4[0] - b.soilN.NH4[0], 10.0f, 1e-4);
             EXPECT_FLOAT_EQ(a.soilN.NO3[1], b.soilN.NO3[1]);
             EXPECT_FLOAT_EQ(a.soilN.NH4[1], b.soilN.NH4[1]);
         }},
        {"a depth below the profile: the deepest layer takes the rest",
         [](SimState& s) {
             s.names.FERTI = 'R';
             s.events.fertilizer = {fertilizer(91150, 8, 20.0f, 300.0f)};
         },
         [](const SimState& b, const SimState& a) {
             EXPECT_NEAR(a.nitroDay.FERSOL, 20.0f, 1e-4);
             const size_t deepest = static_cast<size_t>(a.soil.NLAYR) - 1;
             // The amount is spread evenly over the 300 cm, and the last layer takes the share
             // from its own top down to 300. With a profile of 180 cm ending in a layer of 30 cm,
             // that would be 20 * 150 / 300 = 10 kg/ha.
             EXPECT_NEAR(a.soilN.NO3[deepest] - b.soilN.NO3[deepest],
                         20.0f * (300.0f - a.soil.DEPMAX + a.soil.LAYTHK[deepest]) / 300.0f, 1e-3);
         }},
        {"residue by days after planting: its incorporated share",
         [](SimState& s) {
             s.names.RESID = 'D';
             // The 10 is a day after planting, equal to DAP, not a date.
             s.events.residue = {residue(10, 2000.0f, 1.0f, 50.0f, 5.0f)};
         },
         [](const SimState& b, const SimState& a) {
             EXPECT_EQ(a.nitroDay.NAPRES, 1);
             EXPECT_NEAR(a.soilOM.FRSOM[0] - b.soilOM.FRSOM[0], 1000.0f, 1e-2);
             EXPECT_NEAR(a.soilOM.FRSON[0] - b.soilOM.FRSON[0], 10.0f, 1e-4);
             EXPECT_NEAR(a.nitroDay.RESSOL, 10.0f, 1e-4);
         }},
        {"automatic fertilizer: the assimilation stress beyond the threshold",
         [](SimState& s) {
             s.names.FERTI = 'A';
             // The threshold is a percentage while the stress is a fraction, so 50 here stands
             // against 0.5 in the loop below.
             s.autoMgmt.nitro.NMTHR = 50, s.autoMgmt.nitro.NAMNT = 30;
             s.autoMgmt.nitro.NMDEP = 5, s.autoMgmt.NMATER = 8;
         },
         nullptr},
        {"less than 5 kg/ha of fresh matter: no decomposition, humus and ammonium still turn",
         [](SimState& s) {
             freshMatter(s, 4.0f, 0.1f);
             for (float& t : s.soilTemp.TSOIL) t = 25.0f;
             // Ammonium and warmth are supplied so that nitrification has something to work on;
             // the 4 kg/ha of fresh matter alone stays under the limit.
             s.soilN.NH4[0] = 20.0f;
         },
         [](const SimState& b, const SimState& a) {
             EXPECT_EQ(a.soilOM.FRSOM[0], b.soilOM.FRSOM[0]);
             EXPECT_EQ(a.soilOM.FRSON[0], b.soilOM.FRSON[0]);
             EXPECT_LT(a.soilOM.HUMN[0], b.soilOM.HUMN[0]);
             EXPECT_GT(a.nitroDay.CUMNIT, 0.0f);
         }},
        {"immobilisation beyond the ammonium: ammonium left at 0.5 ug/g, the rest from nitrate",
         [](SimState& s) {
             // Matter with only 0.5 % nitrogen makes its decomposition demand more than it
             // releases.
             freshMatter(s, 20000.0f, 100.0f);
             for (float& t : s.soilTemp.TSOIL) t = 30.0f;
             s.soilN.NH4[0] = 1.0f / s.soilN.KGPPM[0];
             s.soilN.NO3[0] = 2.0f;
         },
         [](const SimState& b, const SimState& a) {
             // Immobilisation above the whole starting ammonium, of which half must stay (1 ug/g
             // down to 0.5), proves that nitrate supplied the rest.
             EXPECT_GT(a.nitroDay.CUMIMM, b.soilN.NH4[0]);
             EXPECT_NEAR(ppm(a, a.soilN.NH4[0]), 0.5f, 1e-4);
             EXPECT_LT(a.soilN.NO3[0], b.soilN.NO3[0]);
             EXPECT_GE(a.soilN.NO3[0], 0.0f);
         }},
        {"soil below 5 C: only the urea hydrolyses",
         [](SimState& s) {
             freshMatter(s, 3000.0f, 30.0f);
             for (float& t : s.soilTemp.TSOIL) t = 4.9f;
             // Saturation and ample nitrate leave the temperature, just under 5 C, as the thing
             // that stops denitrification.
             s.soil.SW[0] = s.soil.SAT[0];
             s.soilN.NO3[0] = 30.0f, s.soilN.NH4[0] = 20.0f;
             s.soilN.UREA[0] = 10.0f;
             // UREDAY lies beyond both days that are run, 150 and 151.
             s.nitroDay.UREFLG = 1, s.nitroDay.UREDAY = 170;
         },
         [](const SimState& b, const SimState& a) {
             EXPECT_EQ(a.soilOM.FRSOM[0], b.soilOM.FRSOM[0]);
             EXPECT_EQ(a.soilOM.HUMN[0], b.soilOM.HUMN[0]);
             EXPECT_EQ(a.nitroDay.CUMNIT, 0.0f);
             EXPECT_EQ(a.nitroDay.CUMDEN, 0.0f);
             EXPECT_LT(a.soilN.UREA[0], 10.0f);
             // Ammonium gains exactly what urea loses: with 7 of the 10 kg/ha left, it would stand
             // at 23.
             EXPECT_NEAR(a.soilN.NH4[0] - 20.0f, 10.0f - a.soilN.UREA[0], 1e-4);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto st = start();
        c.setup(st->sim);
        if (c.check == nullptr) {
            // Stressed beyond the threshold, then not.
            for (float stress : {0.4f, 0.6f}) {
                // A new state for each stress, or the first run's application would still be
                // counted in the second.
                st = start();
                c.setup(st->sim);
                // The stress belongs to the crop, which a setup cannot reach because it is given
                // only the SimState.
                st->crop.nit.NSTRS1 = stress;
                fortio::Units units;
                cereal::CSNDAY(units, *st);
                EXPECT_EQ(st->sim.nitroDay.NAPFER, stress < 0.5f ? 1 : 0) << stress;
                EXPECT_FLOAT_EQ(st->sim.nitroDay.FERSOL, stress < 0.5f ? 30.0f : 0.0f) << stress;
            }
            continue;
        }
        const SimState before = st->sim;
        fortio::Units units;
        cereal::CSNDAY(units, *st);
        c.check(before, st->sim);
        // The next day applies nothing more.
        const SimState once = st->sim;
        // All three day values move together, so neither a dated event nor one by days after
        // planting matches again. The counts run on from the day before and must stay equal.
        st->sim.run.CURDAT = 91151, st->sim.control.DOY = 151, st->sim.run.DAP = 11;
        cereal::CSNDAY(units, *st);
        EXPECT_EQ(st->sim.nitroDay.NAPFER, once.nitroDay.NAPFER);
        EXPECT_EQ(st->sim.nitroDay.NAPRES, once.nitroDay.NAPRES);
    }
}

// Denitrification starts above 1.0 ug/g of nitrate: a wet, warm layer
// whose nitrate nothing else changes (saturated, so it does not nitrify;
// no fresh matter and no humus turnover) loses none at exactly 1.0.
TEST_F(CsndayTest, DenitrificationAboveOneMicrogram) {
    for (float target : {1.0f, 1.1f}) {
        auto st = start();
        SimState& s = st->sim;
        // This and the zero DMINR shut off the sources and sinks of nitrate in organic matter,
        // leaving denitrification as the one process under test.
        freshMatter(s, 0.0f, 0.0f);
        s.soilOM.DMINR = 0.0f;
        for (float& t : s.soilTemp.TSOIL) t = 20.0f;
        s.soil.SW[0] = s.soil.SAT[0];
        s.soilN.NH4[0] = 5.0f / s.soilN.KGPPM[0];
        float no3 = target / s.soilN.KGPPM[0];
        while (no3 * s.soilN.KGPPM[0] > target) no3 = std::nextafter(no3, 0.0f);
        while (no3 * s.soilN.KGPPM[0] < target) no3 = std::nextafter(no3, 1.0f);
        s.soilN.NO3[0] = no3;
        // The limit is tested at equality, so the product must hit the target bit for bit; a
        // rounding error would put the 1.0 case on the wrong side.
        ASSERT_EQ(no3 * s.soilN.KGPPM[0], target);
        fortio::Units units;
        cereal::CSNDAY(units, *st);
        EXPECT_EQ(s.nitroDay.CUMDEN > 0.0f, target > 1.0f) << target;
        // Exact comparison is intended: at 1.0 the nitrate must not have been touched at all, and
        // at 1.1 it must have changed.
        EXPECT_EQ(s.soilN.NO3[0] == no3, target == 1.0f) << target;
    }
}
