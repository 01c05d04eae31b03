// Stage initialisation, plant and tissue initialisation, and the start-ups
// of the planting and emergence days.
#include <string>

#include <gtest/gtest.h>

#include "fortio/fortio.hpp"
#include "legume/plinit.hpp"

using namespace legume;

namespace {

// Calls one start-up routine per test on a fresh state filled with hand-picked inputs, then
// compares the fields it sets with values worked out by hand. The tests share no state, so each
// must supply what an earlier stage of a real run would have left. One helper supplies the species
// tables, and a second builds on it to give a plant with partitioning and composition already
// settled, which lets the emergence and root tests skip the earlier routines. Several inputs start
// at non-zero leftovers so that a missed reset shows.
constexpr int32_t NOTYET = 100000;

// Stage names are compared at a fixed width of 10, so a bare literal such as "Harvest" would not
// match. An empty name becomes ten blanks.
std::string name(const char* n) {
    return fortio::padTo(n, 10);
}

TEST(Stgini, StageNamesByCrop) {
    struct Case {
        const char* crop;
        char PLME;
        // Names of stages 1, 2, 5, 6, 7, 9, 14, 15, 16.
        const char* names[9];
    };
    const Case cases[] = {
        {"SB",
         'S',
         {"Emergence", "Unifoliate", "First Flwr", "First Pod", "First Pod", "End Pod", "Start Sim",
          "Sowing", "Harvest"}},
        {"BN",
         'S',
         {"Emergence", "Unifoliate", "First Flwr", "First Pod", "First Pod", "End Pod", "Start Sim",
          "Sowing", "Harvest"}},
        {"PN",
         'S',
         {"Emergence", "Unifoliate", "First Flwr", "First Peg", "First Pod", "End Pod", "Start Sim",
          "Sowing", "Harvest"}},
        {"TM",
         'T',
         {"Emergence", "Unifoliate", "First Flwr", "Frst Fruit", "Frst Fruit", "End Fruit",
          "Start Sim", "Transplant", "Harvest"}},
        {"C4",
         'S',
         {"Emergence", "First Leaf", "Flowering", "", "", "", "Start Sim", "Sowing", "Harvest"}},
        {"G7",
         'S',
         {"Emergence", "First Leaf", "Flowering", "", "", "", "Start Sim", "Sowing", "Harvest"}},
        {"FA", 'S', {"", "", "", "", "", "", "Start Sim", "", "End Sim"}},
        {"XX", 'S', {"", "", "", "", "", "", "", "", ""}},
        {"4G", 'S', {"", "", "", "", "", "", "", "", ""}},
    };
    // Stage numbers count from 1 and pair by position with the nine names of each case, so the
    // order here must match the order there. The check subtracts 1 to reach the array element.
    const size_t stages[9] = {1, 2, 5, 6, 7, 9, 14, 15, 16};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.crop);
        simframe::SimState s;
        s.ids.CROP = c.crop;
        s.planting.PLME = c.PLME;
        // The two dates differ so that a swap between the start and planting slots would fail.
        s.run.SDATE = 91130;
        s.run.PDATE = 91146;
        LegumeState p;
        STGINI(s, p);
        for (size_t i = 0; i < 9; ++i) EXPECT_EQ(s.run.STNAME[stages[i] - 1], name(c.names[i]));
        EXPECT_EQ(s.run.STNAME[19], name(""));
        // Dates are set up whatever the crop.
        EXPECT_EQ(s.run.STGDAT[13], 91130);
        // For FA the planting date is ignored although one is given, and the slot keeps the mark
        // of a date not reached.
        EXPECT_EQ(s.run.STGDAT[14], std::string(c.crop) == "FA" ? 999999 : 91146);
        EXPECT_EQ(s.run.STGDAT[0], 999999);
        // An event still to come is marked in three ways: 999999 in the stage dates, 100000 in the
        // day counts and -99 in FLWDAT and HMTDAT.
        EXPECT_EQ(s.run.EMRDAS, NOTYET);
        EXPECT_EQ(s.run.HMTDAS, NOTYET);
        EXPECT_EQ(s.run.FLWDAT, -99);
        EXPECT_EQ(s.run.HMTDAT, -99);
        EXPECT_EQ(s.run.STGDAS[0], 1);
        EXPECT_EQ(s.run.STGDAS[1], NOTYET);
    }
}

TEST(Stgini, ResetsTheSeasonAndDerivesTheIntervals) {
    simframe::SimState s;
    s.ids.CROP = "SB";
    // Leftovers of an earlier season. They are non-zero so that the zeros and the 999999 expected
    // below can only come from the reset.
    s.run.REPNO = 8;
    s.run.STGDAT.fill(91200);
    LegumeState lp;
    PLSTAT& p = lp.plant;
    p.NODNUM = 12;
    p.LEAFFR = 1;
    p.PHPROG.fill(3.0f);
    // The expected intervals are entries of this table, or sums and differences of them: 8.5 is
    // 15.5 less 7, and 56.5 is 15.5 plus 32 plus 9.
    p.PHDUR = {3.6f, 4, 5, 3, 11, 7, 9, 15.5f, 12.8f, 32, 9, 16, 26};
    p.WTPSD = 0.17f;
    p.SFDUR = 23;
    p.SHELPC = 78;
    p.SDPDV = 2;
    p.PROSHI = 0.15f;
    p.PROSHF = 0.06f;
    p.SHDUR = 10;
    STGINI(s, lp);
    EXPECT_EQ(p.NODNUM, 0.0f);
    EXPECT_EQ(p.LEAFFR, 0.0f);
    EXPECT_EQ(s.run.REPNO, 0);
    EXPECT_EQ(p.PHPROG[12], 0.0f);
    EXPECT_EQ(s.run.STGDAT[10], 999999);
    EXPECT_FLOAT_EQ(p.NODTT1, 4.0f);
    EXPECT_FLOAT_EQ(p.LFDUR, 26.0f);
    EXPECT_FLOAT_EQ(p.PODLAG, 2.0f);
    EXPECT_FLOAT_EQ(p.SEDLAG, 8.5f);
    EXPECT_FLOAT_EQ(p.FILLAG, 32.0f - 12.8f);
    EXPECT_FLOAT_EQ(p.FLWDUR, 15.5f + 32.0f + 9.0f);
    EXPECT_FLOAT_EQ(p.SDGRPS, 0.17f / 23.0f);
    // The shell belonging to two seeds of 0.17 g is 22/78 of 0.34 g, about 0.096 g. The divisor is
    // 10 less 0.85 x 2, or 8.3, times 0.85/0.94, the ratio of the non-protein shares at PROSHI and
    // PROSHF. The result is about 0.0128.
    EXPECT_FLOAT_EQ(p.SHGRPP,
                    (22.0f / 78.0f * 2.0f * 0.17f) / ((0.85f / 0.94f) * (10.0f - 0.85f * 2.0f)));
}

// A plant with simple species values.
PLSTAT species() {
    PLSTAT p;
    p.SLAREF = 350;
    p.SLANW0 = 350;
    p.SLATG0 = 400;
    p.SLAMN0 = 250;
    p.SLAVR = 420;
    p.SIZREF = 180;
    p.SIZLF = 135;
    p.LFSZSP.x = {0, 1, 2, 3, 5, 20};
    p.LFSZSP.y = {0, 20, 60, 120, 180, 180};
    // The first two nodes lie at -1 and 1, so a lookup at node 0 must interpolate and cannot
    // simply return a table entry.
    p.PRTNOD = {-1, 1, 3, 5, 7, 9, 12, 20};
    p.FRLFTB = {0.80f, 0.60f, 0.6f, 0.58f, 0.55f, 0.52f, 0.5f, 0.45f};
    p.FRSTTB = {0.00f, 0.20f, 0.2f, 0.25f, 0.3f, 0.34f, 0.37f, 0.42f};
    p.RTDPTB.x = {-2, 2, 6, 30};
    p.RTDPTB.y = {1.0f, 3.0f, 3.0f, 3.0f};
    return p;
}

TEST(Pltini, CultivarScaledLeavesAndFirstPartitioning) {
    simframe::SimState s;
    s.planting.PPOE = 28.5f;
    s.planting.PPOP = 30;
    s.planting.ROWSPC = 0.76f;
    s.planting.PLTSPC = 0.046f;
    s.planting.PLDP = 4;
    LegumeState lp;
    lp.plant = species();
    PLTINI(s, lp);
    const PLSTAT& p = lp.plant;
    EXPECT_FLOAT_EQ(p.PLTPOP, 28.5f);  // the plants that emerge
    EXPECT_FLOAT_EQ(p.ROWSPC, 0.76f);
    EXPECT_FLOAT_EQ(p.SDEPTH, 4.0f);
    // Specific leaf areas are scaled by SLAVR/SLAREF, 420/350 = 1.2: 350 becomes 420, 400 becomes
    // 480 and 250 becomes 300.
    EXPECT_FLOAT_EQ(p.SLANEW, 420.0f);
    EXPECT_FLOAT_EQ(p.SLATGT, 480.0f);
    EXPECT_FLOAT_EQ(p.SLAMAX, 480.0f);
    EXPECT_FLOAT_EQ(p.SLAMIN, 300.0f);
    EXPECT_FLOAT_EQ(p.SLA, 420.0f);
    // Leaf sizes are scaled by SIZLF/SIZREF, 135/180 = 0.75, so the table's 120 becomes 90 and its
    // 180 becomes 135.
    EXPECT_FLOAT_EQ(p.LFSZTB[3], 90.0f);
    EXPECT_FLOAT_EQ(p.LFSZTB[5], 135.0f);
    // At node 0, halfway between the first two points of the tables.
    EXPECT_FLOAT_EQ(p.FRLF, 0.70f);
    EXPECT_FLOAT_EQ(p.FRSTM, 0.10f);
    // Roots take what leaves and stems leave: 1 - 0.70 - 0.10.
    EXPECT_FLOAT_EQ(p.FRRT, 0.20f);
    EXPECT_FLOAT_EQ(p.RTDPRT, 2.0f);
}

TEST(Tiscmp, CostsFromTheComposition) {
    LegumeState lp;
    PLSTAT& p = lp.plant;
    p.CCAR = 1.2f, p.CLIP = 3.0f, p.CLIG = 2.0f, p.COA = 0.9f, p.CMIN = 0.1f, p.CPRNO3 = 2.5f;
    // Leaves: half carbohydrate, a tenth each of lipid, lignin, acid and
    // minerals; stems all carbohydrate, roots all lignin, nodules all lipid.
    p.CARLF = 0.5f, p.LIPLF = 0.1f, p.LIGLF = 0.1f, p.OALF = 0.1f, p.MINLF = 0.1f;
    // An organ made of one component must cost exactly that component's coefficient. This relies
    // on the fractions not set here starting at zero.
    p.CARST = 1.0f;
    p.LIGRT = 1.0f;
    p.LIPND = 1.0f;
    p.CARSH = 0.6f, p.MINSH = 0.2f;
    p.LIPSD = 0.2f, p.CARSD = 0.3f, p.MINSD = 0.05f, p.LIGSD = 0.02f, p.OASD = 0.03f;
    p.PROLFI = 0.3f, p.PROLFF = 0.1f, p.PROSTI = 0.15f, p.PROSTF = 0.05f, p.PRORTI = 0.1f,
    p.PRORTF = 0.05f, p.PROSHI = 0.15f, p.PROSDI = 0.42f, p.PROSDS = 0.40f;
    p.FRLF = 0.6f, p.FRSTM = 0.2f, p.FRRT = 0.2f;
    simframe::SimState s;
    TISCMP(s, lp);
    // The sum is 1.2 and leaves protein out; protein is charged separately in CVEGN.
    const float cvlf = 0.1f * 3.0f + 0.1f * 2.0f + 0.1f * 0.9f + 0.1f * 0.1f + 0.5f * 1.2f;
    EXPECT_FLOAT_EQ(p.CVLF, cvlf);
    EXPECT_FLOAT_EQ(p.CVST, 1.2f);
    EXPECT_FLOAT_EQ(p.CVRT, 2.0f);
    EXPECT_FLOAT_EQ(p.CVND, 3.0f);
    EXPECT_FLOAT_EQ(p.CVEG, cvlf * 0.6f + 2.0f * 0.2f + 1.2f * 0.2f);
    // Protein is charged at the initial fractions: 0.18 + 0.02 + 0.03 = 0.23 of the new tissue,
    // times 2.5, on top of the 1.36 of CVEG.
    EXPECT_FLOAT_EQ(p.CVEGN, (0.6f * 0.3f + 0.2f * 0.1f + 0.2f * 0.15f) * 2.5f + p.CVEG);
    EXPECT_FLOAT_EQ(p.CSHEL0, 0.2f * 0.1f + 0.6f * 1.2f);
    EXPECT_FLOAT_EQ(p.CSHEL, 0.15f * 2.5f + p.CSHEL0);
    // Protein above the standard seed's displaces oil and carbohydrate: 0.02 over 0.5 shrinks both
    // by 4 percent. Minerals, lignin and acids keep their full share in CSEED0.
    const float sdcfac = (0.42f - 0.40f) / (0.2f + 0.3f);
    EXPECT_FLOAT_EQ(p.SDCFAC, sdcfac);
    EXPECT_FLOAT_EQ(p.CSEED0, (0.2f * 3.0f + 0.3f * 1.2f) * (1.0f - sdcfac) + 0.05f * 0.1f +
                                  0.02f * 2.0f + 0.03f * 0.9f);
    EXPECT_FLOAT_EQ(p.CSEED, p.CSEED0 + 0.42f * 2.5f);
    // The protein that can be withdrawn, 0.3 - 0.1, is set against the non-protein mass at the
    // final fraction, 1 - 0.1.
    EXPECT_FLOAT_EQ(p.MOBFLF, 0.2f / 0.9f);
    EXPECT_FLOAT_EQ(p.MOBFST, 0.1f / 0.95f);
    EXPECT_FLOAT_EQ(p.MOBFRT, 0.05f / 0.95f);
    // The final leaf protein 0.1 x 0.16 gives the N fraction, here in percent.
    EXPECT_FLOAT_EQ(p.LFNMIN, 1.6f);
}

TEST(Pestin, ClearsEveryDamageValue) {
    PESTDM d;
    d.CLFM = 3, d.ASMSUM = 2, d.SDPCT[2] = 5, d.CLSSHM[0] = 1, d.PLKSUM = 50;
    PESTIN(d);
    EXPECT_TRUE(d == PESTDM{});
}

// A plant ready to emerge.
PLSTAT seedling() {
    PLSTAT p = species();
    // The fractions must add up to 1, or the organ masses would not add up to the seedling's mass.
    p.FRLF = 0.6f, p.FRSTM = 0.2f, p.FRRT = 0.2f;
    p.SLANEW = 400;
    p.WTPSD = 0.2f;
    p.SDLFR = 0.5f;
    p.PLTPOP = 25;
    p.RSFLF = 0.1f, p.RSFST = 0.2f, p.RSFRT = 0.05f, p.RSFSH = 0.3f;
    p.PROLFI = 0.3f, p.PROSTI = 0.15f, p.PRORTI = 0.1f, p.PROSHI = 0.16f, p.PROSDI = 0.4f;
    p.PRLFMN = 0.2f, p.PRSTMN = 0.1f, p.PRRTMN = 0.05f, p.PRSHMN = 0.1f, p.PRSDMN = 0.3f;
    p.CANNOD = {0, 1, 4, 6, 8, 10, 14, 16, 20, 40};
    p.HTNODE.fill(0.05f);
    p.WDNODE.fill(0.04f);
    // Leftovers that emergence must clear.
    p.GRLEAF = 3, p.GRSEED = 1, p.SEEDMS = 2;
    return p;
}

TEST(Emerge, TheSeedlingFromTheSeed) {
    simframe::SimState s;
    s.ids.START = 'S';
    PLSTAT p = seedling();
    EMERGE(s, p);
    // 0.5 x 0.2 g per plant, 25 plants: 2.5 g/m2.
    EXPECT_FLOAT_EQ(p.TOTMS0, 2.5f);
    EXPECT_FLOAT_EQ(p.SDMPLT, 0.2f * 25.0f / 0.8f * 10.0f);
    EXPECT_FLOAT_EQ(p.LEAFMS, 1.5f);
    EXPECT_FLOAT_EQ(p.STEMMS, 0.5f);
    EXPECT_FLOAT_EQ(p.ROOTMS, 0.5f);
    EXPECT_FLOAT_EQ(p.TOPSMS, 2.0f);
    EXPECT_FLOAT_EQ(p.LFGSUM, 1.5f);
    // The whole plant and the respiring mass are the organs' sum from the
    // first day on.
    EXPECT_FLOAT_EQ(p.PLNTMS, p.LEAFMS + p.STEMMS + p.ROOTMS);
    EXPECT_FLOAT_EQ(p.MRMASS, p.PLNTMS);
    EXPECT_EQ(p.SEEDMS, 0.0f);
    EXPECT_EQ(p.GRLEAF, 0.0f);
    EXPECT_FLOAT_EQ(p.LEAFCR, 0.15f);
    EXPECT_FLOAT_EQ(p.STEMCR, 0.1f);
    EXPECT_FLOAT_EQ(p.SHELCC, 0.3f);
    // 1.5 g of leaf at 400 cm2/g gives 600 cm2 on a square metre; dividing by 10000 gives the leaf
    // area index of 0.06.
    EXPECT_FLOAT_EQ(p.LFAREA, 600.0f);
    EXPECT_FLOAT_EQ(p.SLA, 400.0f);
    EXPECT_FLOAT_EQ(p.LAI, 0.06f);
    EXPECT_FLOAT_EQ(p.GRNLAI, 0.06f);
    EXPECT_FLOAT_EQ(p.CANHGT, 0.05f);
    EXPECT_FLOAT_EQ(p.CANWID, 0.04f);
    const float leafN = 0.3f * 1.5f * 0.16f, stemN = 0.15f * 0.5f * 0.16f,
                rootN = 0.1f * 0.5f * 0.16f;
    EXPECT_FLOAT_EQ(p.LEAFN, leafN);
    EXPECT_FLOAT_EQ(p.PLANTN, leafN + stemN + rootN);
    EXPECT_FLOAT_EQ(p.LEAFNP, 4.8f);
    EXPECT_FLOAT_EQ(p.LEAFNR, 4.8f);
    // The seed's N beyond the seedling's: 0.2 x 0.4 x 25 x 0.12 = 0.24.
    EXPECT_FLOAT_EQ(p.SDNRES, 0.24f - (leafN + stemN + rootN));
    EXPECT_FLOAT_EQ(p.WTNTOT, 0.24f);
    EXPECT_FLOAT_EQ(p.NCSD, 0.4f * 0.16f);
    // This comes from the minimum protein fraction PRLFMN, not from the initial 0.3 used for
    // LEAFN.
    EXPECT_FLOAT_EQ(p.NFLF, 0.2f * 0.16f);
    EXPECT_EQ(p.TURAVG, 1.0f);
}

TEST(Emerge, TransplantsAndASeedPoorInNitrogen) {
    simframe::SimState s;
    s.ids.START = 'T';
    PLSTAT p = seedling();
    p.PLWT = 100;  // kg/ha
    EMERGE(s, p);
    // 100 kg/ha is 10 g/m2; shared by 25 plants it gives 0.4 g each. The seed weight plays no part
    // in a transplant's mass.
    EXPECT_FLOAT_EQ(p.TOTMS0, 10.0f);
    EXPECT_FLOAT_EQ(p.PLTMS0, 0.4f);
    EXPECT_FLOAT_EQ(p.LEAFMS, 6.0f);
    EXPECT_FLOAT_EQ(p.PLNTMS, 10.0f);
    // The transplant's organs hold more N than the seed brought: no spare.
    EXPECT_EQ(p.SDNRES, 0.0f);
    EXPECT_FLOAT_EQ(p.WTNTOT, p.LEAFN + p.STEMN + p.ROOTN);
}

TEST(Rootin, RootsSpreadEvenlyOverTheRootedDepth) {
    simframe::SimState s;
    s.soil.NLAYR = 4;
    s.soil.LAYTHK = {5, 10, 15, 30};
    // Filled beforehand so that layers without roots must be cleared, including the element past
    // the fourth and last layer.
    s.water.RTLDEN.fill(9.0f);
    PLSTAT p = seedling();
    // Set by hand because the emergence routine, which sets it for transplants, is not called
    // here.
    p.PLTMS0 = 0.1f;
    p.RTLPG = 8000;
    p.RTDEPI = 20;
    ROOTIN(s, p);
    // 0.1 g x 0.2 x 25 plants x 8000 cm/g = 4000 cm of root under a square
    // metre, over 20 cm: 0.02 cm/cm3.
    EXPECT_FLOAT_EQ(s.water.RTDEP, 20.0f);
    EXPECT_FLOAT_EQ(s.water.RTLDEN[0], 0.02f);
    EXPECT_FLOAT_EQ(s.water.RTLDEN[1], 0.02f);
    // The third layer runs from 15 to 30 cm and roots end at 20, so only 5 of its 15 cm are rooted
    // and the density is averaged over the whole layer.
    EXPECT_FLOAT_EQ(s.water.RTLDEN[2], 0.02f * 5.0f / 15.0f);
    EXPECT_EQ(s.water.RTLDEN[3], 0.0f);
    EXPECT_EQ(s.water.RTLDEN[4], 0.0f);
}

}  // namespace
