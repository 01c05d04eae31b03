// The estimates of the derived soil properties: the worked layers, the
// branch edges of the regressions, the root codes, the albedo, drainage,
// evaporation limit and curve-number rules, and the four screens.
#include "soilbuild/calc.hpp"

#include <cmath>
#include <string>
#include <vector>

#include "vorta/keyscreen.hpp"
#include "vorta/testing.hpp"

namespace {

using namespace soilbuild;

// The estimates write their warnings to REPORT.ERR in the current
// directory: the tests that run them work in a scratch directory.
class CurveNumber : public vortatest::ScratchDirTest {};
// These fixtures add nothing to the scratch-directory base. They exist because TEST_F takes its
// suite name from the fixture class, so each group of tests needs a class of its own.
class DoCalc : public vortatest::ScratchDirTest {};
class ProfileValues : public vortatest::ScratchDirTest {};
class RootGrowth : public vortatest::ScratchDirTest {};
class SoilWater : public vortatest::ScratchDirTest {};

// A profile of n layers of 20 cm, every value present: a loam.
soil_data loam(int n) {
    // Tests change one or two fields of this profile and rely on the rest staying neutral. Sand,
    // silt and clay sum to 100, there are no coarse fragments, and pH 6.5 with no aluminium leaves
    // root growth unreduced. Entries from index n on keep whatever soil_data starts with.
    soil_data d;
    d.layers = static_cast<int16_t>(n);
    for (size_t i = 0; i < static_cast<size_t>(n); ++i) {
        // Layer i runs from 20i to 20i + 20 cm, so the third layer is 40-60 cm with its middle at
        // 50, the depth the root estimate below is worked with.
        d.upper[i] = static_cast<int16_t>(20 * i);
        d.lower[i] = static_cast<int16_t>(20 * i + 20);
        d.sand[i] = 40;
        d.silt[i] = 40;
        d.clay[i] = 20;
        d.carbon[i] = 1;
        d.coarse[i] = 0;
        d.density[i] = 1.4f;
        d.ph[i] = 6.5f;
        d.alsat[i] = 0;
        d.root[i] = "M";
        d.horizon[i] = "A1";
    }
    d.colour = "BN";
    d.drainage = 3;
    d.slope = 2;
    // This text matches none of the special soil group rules and ends in group B. With slope 2 it
    // gives curve number 76, which the last screen test expects.
    d.classification = "COARSE-SILTY, MIXED, MESIC TYPIC HAPLUDOLL";
    return d;
}

TEST_F(SoilWater, WorkedLoamLayer) {
    // LLT is 0.0362 + 0.00444 * 20 = 0.125 from the clay, and PET is 0.1079 + 0.0005004 * 40 =
    // 0.1279 from the silt.
    const Texture t = calc_w(40, 40, 20);
    EXPECT_NEAR(t.llt, 0.125, 1e-7);
    EXPECT_NEAR(t.pet, 0.1279, 5e-5);
    // BDI is the mineral density, 20 * (0.00834 - 0.36056 / 60) + 0.00816 * 40 + 1.118 = 1.4910,
    // where 60 is 100 less the sand. BDM is that density after the organic matter share is mixed
    // in.
    const Density b = calc_poxz(40, 20, 1);
    EXPECT_NEAR(b.bdi, 1.4910, 5e-5);
    EXPECT_NEAR(b.bdm, 1.4908, 5e-5);
    EXPECT_DOUBLE_EQ(b.om, 0.0172 * double(1.0f));
    const Water w = calc_lds(t, b, 0);
    // SAT follows from the moist density: 0.85 * (1 - 1.4908 / 2.65) = 0.3718. Comparing formatted
    // text pins the rounding to three decimals as well as the values.
    EXPECT_EQ(cformat("%.3f %.3f %.3f", double(w.ll), double(w.dul), double(w.sat)), "0.125 0.253 0.372");

    // The value line on the screen, from window row 2.
    vortatest::KeyScreen ks;
    Tcio io(*ks.screen);
    io.open_window();
    Session s{io, "."};
    soil_data d = loam(1);
    soil_out o;
    transfer(d, o);
    // The returned 4 is the next free window row: the title takes row 2 and the single layer row
    // 3. ks.text counts screen rows from 0, so window row 2 is its row 3.
    EXPECT_EQ(calc_water(s, d, o, 2), 4);
    EXPECT_EQ(ks.text(3, 0, 40), "Calculating Soil Water Content Values...");
    EXPECT_EQ(ks.text(4, 0, 68), "    Layer #  1 : LL = 0.124900     DUL = 0.252919     SAT = 0.371820");
}

TEST_F(SoilWater, WorkedSandLayer) {
    // Sand 90 takes the sand row: LLT is 0.188 - 0.00168 * 90 = 0.0368 and PET is 0.423 - 0.00381
    // * 90 = 0.0801, together about the 0.1169 of DUL. The density comes from the clay alone,
    // 1.709 - 0.01134 * 5 = 1.6523.
    const Water w = calc_lds(calc_w(90, 5, 5), calc_poxz(90, 5, 0.5f), 0);
    EXPECT_EQ(cformat("%f %f %f", double(w.ll), double(w.dul), double(w.sat)), "0.036747 0.116899 0.320056");
}

TEST_F(SoilWater, CoarseFragmentsScaleLimitsNotSaturation) {
    // The argument is a percentage by weight and the result one by volume. With fragments at 2.65
    // and fine earth at 1.3, 50 / 2.65 = 18.87 against 50 / 1.3 = 38.46 makes 18.87 / 57.33, or
    // 32.91 percent.
    EXPECT_NEAR(coarse_volume(50, 1.3f), 32.91, 0.005);
    const Texture t = calc_w(40, 40, 20);
    Density b = calc_poxz(40, 20, 1);
    const Water none = calc_lds(t, b, 0);
    // Both the clean and the stony layer use this density, so their ratio shows the fragments
    // alone. The expected 0.671 is 1 - 0.3291.
    b.bdm = 1.3f;  // the density of the worked fragment case
    const Water clean = calc_lds(t, b, 0);
    const Water stony = calc_lds(t, b, 50);
    EXPECT_NEAR(stony.ll / clean.ll, 0.671, 5e-4);
    EXPECT_NEAR(stony.dul / clean.dul, 0.671, 5e-4);
    // Saturation is derived from the density and takes no reduction for fragments, so the space
    // between DUL and SAT widens in a stony layer.
    EXPECT_FLOAT_EQ(stony.sat, clean.sat);
    EXPECT_GT(none.ll, 0.0f);
}

TEST_F(SoilWater, SaturationFloorAboveTheUpperLimit) {
    // A dense clay loam: 0.85 (1 - BDM / 2.65) falls under DUL + 0.015.
    const Texture t = calc_w(20, 40, 40);
    Density b = calc_poxz(20, 40, 1);
    // At 2.2 the density formula gives 0.85 * (1 - 2.2 / 2.65) = 0.144, while DUL is near 0.2138 +
    // 0.1279 = 0.342. Without the floor, saturation would lie below the drained upper limit.
    b.bdm = 2.2f;
    const Water w = calc_lds(t, b, 0);
    EXPECT_FLOAT_EQ(w.sat, w.dul + 0.015f);
}

TEST_F(SoilWater, BranchEdgesOfTheRegressions) {
    struct Case {
        float sand, silt, clay;
        float llt, pet;  // the rows the edge belongs to
        float bdi;
    };
    // S 75 is loam (not sand), S 80 and S 20 take the middle density
    // formula; Si above 70 the silt row.
    const std::vector<Case> cases{
        {75, 15, 10, 0.0362f + 0.00444f * 10, 0.1079f + 0.0005004f * 15,
         10 * (0.00834f - 0.36056f / 25) + 0.00816f * 75 + 1.118f},
        {76, 14, 10, 0.188f - 0.00168f * 76, 0.423f - 0.00381f * 76,
         10 * (0.00834f - 0.36056f / 24) + 0.00816f * 76 + 1.118f},
        {80, 10, 10, 0.188f - 0.00168f * 80, 0.423f - 0.00381f * 80,
         10 * (0.00834f - 0.36056f / 20) + 0.00816f * 80 + 1.118f},
        {81, 9, 10, 0.188f - 0.00168f * 81, 0.423f - 0.00381f * 81, 1.709f - 0.01134f * 10},
        {20, 50, 30, 0.0362f + 0.00444f * 30, 0.1079f + 0.0005004f * 50,
         30 * (0.00834f - 0.36056f / 80) + 0.00816f * 20 + 1.118f},
        {19, 51, 30, 0.0362f + 0.00444f * 30, 0.1079f + 0.0005004f * 51, 1.45314f - 0.00433f * 19},
        {10, 75, 15, 0.05f + 0.000244f * 15, 0.1079f + 0.0005004f * 75, 1.45314f - 0.00433f * 10},
    };
    for (const Case& c : cases) {
        const Texture t = calc_w(c.sand, c.silt, c.clay);
        EXPECT_NEAR(t.llt, c.llt, 1e-6) << c.sand << " " << c.silt;
        EXPECT_NEAR(t.pet, c.pet, 1e-6) << c.sand << " " << c.silt;
        // Carbon 0 is enough here because BDI is the density before organic matter enters, so only
        // sand and clay decide the branch.
        EXPECT_NEAR(calc_poxz(c.sand, c.clay, 0).bdi, c.bdi, 1e-6) << c.sand;
    }
}

TEST_F(RootGrowth, CodesAndEstimates) {
    struct Case {
        const char* code;
        float wr;
    };
    // N is a known code worth 0, which differs from having no code: a blank text gives no score at
    // all, and calc_wr then estimates the value instead.
    const std::vector<Case> cases{{"VF", 0.1f}, {"FF", 0.15f}, {"F", 0.2f}, {"FC", 0.35f}, {"C", 0.5f},
                                  {"CM", 0.75f}, {"M", 1.0f},  {"MT", 2.0f}, {"N", 0.0f}};
    for (const Case& c : cases) {
        // The assertion ends the test before the next line dereferences a missing score.
        ASSERT_TRUE(root_score(c.code)) << c.code;
        EXPECT_FLOAT_EQ(*root_score(c.code), c.wr) << c.code;
    }
    EXPECT_FALSE(root_score(""));
    EXPECT_FALSE(root_score("  "));

    // The pH factor rises from 0 at 3.5 to 1 at 5.1, and 4.3 is halfway: 0.8 / 1.6 = 0.5. The
    // aluminium factor falls from 1 at 15 to 0 at 70, and 42.5 is again halfway: 27.5 / 55 = 0.5.
    EXPECT_NEAR(ph_factor(4.3f), 0.5, 1e-6);
    EXPECT_NEAR(al_factor(42.5f), 0.5, 1e-6);
    EXPECT_NEAR(ph_factor(3.5f), 0.0, 1e-6);
    EXPECT_NEAR(ph_factor(5.1f), 1.0, 1e-6);
    EXPECT_NEAR(al_factor(15), 1.0, 1e-6);
    EXPECT_NEAR(al_factor(70), 0.0, 1e-6);
    // Layer 20-40 cm: zm 30.
    EXPECT_NEAR(mod_wr(20, 40, 4.3f, 42.5f), 0.5 * std::exp(-0.02 * 30), 1e-6);
    // With both factors at 1 only the depth term exp(-0.02 * 30) = 0.549 is left. In the case
    // before, both factors are 0.5 and the result holds a single 0.5, so the two are not
    // multiplied together.
    EXPECT_NEAR(mod_wr(20, 40, 6.5f, 0), std::exp(-0.6), 1e-6);

    // On the screen: N gets 0 without a warning, an empty code the
    // warning and the estimate, MT 2.0.
    vortatest::KeyScreen ks;
    Tcio io(*ks.screen);
    io.open_window();
    Session s{io, "."};
    soil_data d = loam(3);
    d.root[0] = "MT";
    d.root[1] = "N";
    d.root[2] = "";
    d.ph[2] = 4.3f;
    d.alsat[2] = 42.5f;
    soil_out o;
    transfer(d, o);
    // Five lines from window row 2 on leave row 7 free. The warning for layer 3 stands above the
    // line of layer 1, so the warnings are shown before the list of results.
    EXPECT_EQ(calc_wr(s, d, o, 2), 7);
    EXPECT_FLOAT_EQ(o.wr[0], 2.0f);
    EXPECT_FLOAT_EQ(o.wr[1], 0.0f);
    // The middle of layer 3 is 50 cm deep, so the estimate is 0.5 * exp(-1) = 0.184, shown as
    // 0.18.
    EXPECT_NEAR(o.wr[2], 0.5 * std::exp(-0.02 * 50), 1e-6);
    const std::vector<std::string> want{
        "Calculating WR...",
        "*** WARNING - no root quantity information for layer  3, estimating WR",
        "    Layer #  1 : WR =   2.00",
        "    Layer #  2 : WR =   0.00",
        "    Layer #  3 : WR =   0.18",
    };
    for (size_t i = 0; i < want.size(); ++i) EXPECT_EQ(ks.text(3 + static_cast<int>(i), 0, static_cast<int>(want[i].size())), want[i]);
}

TEST_F(ProfileValues, AlbedoDrainageAndEvaporation) {
    vortatest::KeyScreen ks;
    Tcio io(*ks.screen);
    io.open_window();
    Session s{io, "."};

    // Colour ## with the worked loam: 0.14 reduced for organic matter.
    soil_data d = loam(1);
    d.colour = "##";
    soil_out o;
    calc_salb(s, d, o, 2);
    EXPECT_NEAR(o.salb, 0.1129, 5e-5);
    struct Colour {
        const char* code;
        float salb;
    };
    // Carbon is still 1 here, yet the values are matched unreduced: a known colour code gives its
    // albedo directly, and the organic matter reduction belongs to the estimate.
    for (const Colour& c : std::vector<Colour>{{"BN", 0.13f}, {"R", 0.14f}, {"YR", 0.14f}, {"BK", 0.09f},
                                                {"G", 0.13f}, {"Y", 0.17f}}) {
        d.colour = c.code;
        calc_salb(s, d, o, 2);
        EXPECT_FLOAT_EQ(o.salb, c.salb) << c.code;
    }
    // An empty colour leads to the texture estimate, as ## does. Carbon 0 takes the organic matter
    // reduction out, leaving the bare 0.11 + 0.0008 * 60 = 0.158.
    d.colour = "";
    d.sand[0] = 60;  // sand 50 or more: the sand formula
    d.carbon[0] = 0;
    calc_salb(s, d, o, 2);
    EXPECT_FLOAT_EQ(o.salb, 0.11f + 0.0008f * 60);

    // Drainage: codes, and the estimate from the narrowest SAT - DUL.
    soil_data p = loam(2);
    soil_out q;
    // The gaps between SAT and DUL are 0.10 and 0.015. The narrow second layer has to decide the
    // estimate, since the least permeable layer limits the whole profile.
    q.sat[0] = 0.40f, q.dul[0] = 0.30f;
    q.sat[1] = 0.315f, q.dul[1] = 0.30f;
    struct Drain {
        int16_t code;
        float swcon;
    };
    // The water limits stay the same through this loop, so a drainage code from 1 to 7 overrides
    // them. Codes 6 and 7 share one value.
    for (const Drain& c : std::vector<Drain>{{7, 0.8f}, {6, 0.8f}, {5, 0.6f}, {4, 0.4f}, {3, 0.2f},
                                              {2, 0.05f}, {1, 0.005f}}) {
        p.drainage = c.code;
        calc_swcon(s, p, q, 2);
        EXPECT_FLOAT_EQ(q.swcon, c.swcon) << c.code;
    }
    // Code 0 stands for no drainage class and selects the estimate: 1.5 * sqrt(0.015) = 0.184.
    p.drainage = 0;
    calc_swcon(s, p, q, 2);
    EXPECT_NEAR(q.swcon, 0.184, 5e-4);
    EXPECT_NEAR(q.swcon, 1.5 * std::sqrt(0.015), 1e-5);

    // U: clay formula with the worked loam; sand over 80; slow drainage.
    struct U {
        float sand, clay, swcon, u;
    };
    // Sand 80 still takes the clay formula, 8 + 0.08 * 10 = 8.8, and only 85 moves to 5 + 0.15 *
    // (100 - 85) = 7.25. Clay 60 gives 5 + 0.06 * (100 - 60) = 7.4. The last row repeats the loam
    // with SWCON 0.1, which multiplies 9.6 by 1.7 to 16.32.
    for (const U& c : std::vector<U>{{40, 20, 0.2f, 9.6f},
                                      {80, 10, 0.2f, 8.0f + 0.08f * 10},
                                      {85, 5, 0.2f, 5.0f + 0.15f * 15},
                                      {10, 60, 0.2f, 5.0f + 0.06f * 40},
                                      {40, 20, 0.1f, (8.0f + 0.08f * 20) * (3.0f - 13.0f * 0.1f)}}) {
        soil_data e = loam(1);
        e.sand[0] = c.sand;
        e.clay[0] = c.clay;
        soil_out r;
        // calc_u reads SWCON from the output profile, so the drainage value must be in place
        // before it runs. Here it is set by hand to test U apart from calc_swcon.
        r.swcon = c.swcon;
        calc_u(s, e, r, 2);
        EXPECT_FLOAT_EQ(r.u, c.u) << c.sand << " " << c.clay << " " << c.swcon;
    }
}

TEST_F(ProfileValues, RootWeightedDrainage) {
    vortatest::KeyScreen ks;
    Tcio io(*ks.screen);
    io.open_window();
    Session s{io, "."};
    soil_data d = loam(2);
    soil_out o;
    transfer(d, o);
    // The weights are thickness times WR, 20 and 10. The terms 95 and 70 belong to LL 0.1 and 0.2,
    // so a wetter lower limit counts for less, and the mean is 2600 / 30 = 86.67.
    o.ll[0] = 0.1f, o.wr[0] = 1.0f;
    o.ll[1] = 0.2f, o.wr[1] = 0.5f;
    calc_swcon2(s, d, o, 2);
    // (20 * 95 * 1 + 20 * 70 * 0.5) / (20 + 10)
    EXPECT_NEAR(o.swcon2, (1900.0 + 700.0) / 30.0, 1e-3);
    EXPECT_EQ(ks.text(4, 0, 60).find("WARNING"), std::string::npos);
    // No roots anywhere: the denominator becomes 1, with the warning.
    o.wr[0] = o.wr[1] = 0;
    // The second run writes to the same rows, so the window is cleared to keep the first run's
    // lines out of the comparison.
    io.clrscr();
    calc_swcon2(s, d, o, 2);
    EXPECT_FLOAT_EQ(o.swcon2, 0.0f);
    EXPECT_EQ(ks.text(4, 0, 58), "*** WARNING - Check division by zero in calculating SWCON2");
}

TEST_F(CurveNumber, WordsOfTheClassification) {
    struct Case {
        const char* text;
        int n;
        const char* word;  // nullptr: none
    };
    // Words are counted from the right, with blanks and commas as separators, a comma plus blank
    // as one break, and trailing blanks skipped. A word counts only when a separator stands before
    // it, so the leading word is never returned: FINE-LOAMY is not word 5, and HAPLUDOLL alone
    // yields nothing.
    const std::vector<Case> cases{
        {"FINE-LOAMY, SILICEOUS, THERMIC TYPIC PALEUDULT", 1, "PALEUDULT"},
        {"FINE-LOAMY, SILICEOUS, THERMIC TYPIC PALEUDULT", 2, "TYPIC"},
        {"FINE-LOAMY, SILICEOUS, THERMIC TYPIC PALEUDULT", 3, "THERMIC"},
        {"FINE-LOAMY, SILICEOUS, THERMIC TYPIC PALEUDULT", 4, "SILICEOUS"},
        {"FINE-LOAMY, SILICEOUS, THERMIC TYPIC PALEUDULT", 5, nullptr},
        {"TYPIC PALEUDULT   ", 1, "PALEUDULT"},
        {"TYPIC PALEUDULT", 2, nullptr},
        {"SANDY,TYPIC,QUARTZIPSAMMENT", 1, "QUARTZIPSAMMENT"},
        {"SANDY,TYPIC,QUARTZIPSAMMENT", 2, "TYPIC"},
        {"HAPLUDOLL", 1, nullptr},
        {"", 1, nullptr},
    };
    for (const Case& c : cases) {
        const auto w = wrdrite(c.text, c.n);
        if (c.word) {
            ASSERT_TRUE(w) << c.text << " " << c.n;
            EXPECT_EQ(*w, c.word) << c.text << " " << c.n;
        } else {
            EXPECT_FALSE(w) << c.text << " " << c.n << " gave " << w.value_or("");
        }
    }
}

TEST_F(CurveNumber, SoilGroups) {
    struct Case {
        const char* what;
        const char* cls;
        const char* horizon;
        int16_t permeability;
        char group;
    };
    // The rules overlap, so their order matters. PELLUSTERT with FINE is D although FINE alone
    // leads to C, and a FOLIST must escape the IST rule to reach A. The two LITHIC rows have the
    // same text and differ only in permeability, 0 for D and 2 for C.
    const std::vector<Case> cases{
        {"worked case: FINE rule", "FINE-LOAMY, SILICEOUS, THERMIC TYPIC PALEUDULT", "A1", 3, 'C'},
        {"D1 ERT", "FINE, MONTMORILLONITIC, THERMIC TYPIC PELLUSTERT", "A1", 3, 'D'},
        {"D1 IST but not FOLIST", "EUIC, MESIC TYPIC MEDIHEMIST", "A1", 3, 'D'},
        {"D2 aquic great group, not loamy", "CLAYEY, MIXED, MESIC TYPIC HAPLAQUEPT", "A1", 3, 'D'},
        {"D3 lithic, permeability 0", "LOAMY, MIXED, MESIC LITHIC HAPLUSTOLL", "A1", 0, 'D'},
        {"D1 aquod", "SANDY, SILICEOUS, MESIC TYPIC HAPLAQUOD", "A1", 3, 'D'},
        {"D4 pergelic", "LOAMY, MIXED PERGELIC CRYAQUEPT", "A1", 3, 'D'},
        {"C1 albic subgroup", "COARSE-SILTY, MIXED, FRIGID ALBIC GLOSSUDALF", "A1", 3, 'C'},
        {"C1 aquic subgroup", "COARSE-SILTY, MIXED, MESIC AQUIC HAPLUDOLL", "A1", 3, 'C'},
        {"C2 aquic great group, loamy", "FINE-LOAMY, MIXED, MESIC TYPIC HAPLAQUOLL", "A1", 3, 'C'},
        {"C4 orthod", "COARSE-SILTY, MIXED, FRIGID TYPIC HAPLORTHOD", "A1", 3, 'C'},
        {"C5 horizon X", "COARSE-SILTY, MIXED, MESIC TYPIC HAPLUDALF", "BX", 3, 'C'},
        {"C6 lithic, permeability not 0", "LOAMY, MIXED, MESIC LITHIC HAPLUSTOLL", "A1", 2, 'C'},
        {"not C3 for kaolinitic clay", "CLAYEY, KAOLINITIC, ISOHYPERTHERMIC TYPIC HAPLUSTOX", "A1", 3, 'B'},
        {"A1 psamment", "MIXED, THERMIC TYPIC QUARTZIPSAMMENT", "A1", 3, 'A'},
        {"A2 sandy", "SANDY, SILICEOUS, THERMIC TYPIC HAPLUDOLL", "A1", 3, 'A'},
        {"A3 grossarenic udult", "LOAMY, SILICEOUS, THERMIC GROSSARENIC PALEUDULT", "A1", 3, 'A'},
        {"A4 arenic udult, not fine", "LOAMY, SILICEOUS, THERMIC ARENIC PALEUDULT", "A1", 3, 'A'},
        {"not A4 when fine", "FINE-LOAMY, SILICEOUS, THERMIC ARENIC PALEUDULT", "A1", 3, 'C'},
        {"A5 folist", "EUIC, FRIGID TYPIC TROPOFOLIST", "A1", 3, 'A'},
        {"A6 andept", "MEDIAL, MESIC TYPIC DYSTRANDEPT", "A1", 3, 'A'},
        {"B otherwise", "COARSE-SILTY, MIXED, MESIC TYPIC HAPLUDOLL", "A1", 3, 'B'},
    };
    vortatest::KeyScreen ks;
    Tcio io(*ks.screen);
    io.open_window();
    Session s{io, "."};
    for (const Case& c : cases) {
        soil_data d = loam(2);
        d.classification = c.cls;
        // The horizon goes into the second layer, so the X rule has to look below the surface
        // layer to find BX.
        d.horizon[1] = c.horizon;
        d.permeability = c.permeability;
        // The question mark is no group letter, so a call that leaves the group unset fails the
        // comparison.
        char group = '?';
        // get_group takes the row by reference and moves it on when it prints a warning. An
        // unchanged 2 therefore shows that none was printed.
        int row = 2;
        EXPECT_EQ(get_group(s, group, d, row), 1) << c.what;
        EXPECT_EQ(group, c.group) << c.what;
        EXPECT_EQ(row, 2) << c.what << ": no warning";
    }

    // Two words: no subgroup; the pass defaults to B with the warnings.
    soil_data d = loam(1);
    // The subgroup is the second word from the right, and TYPIC has no separator before it, so it
    // is not found. Slope 5 still belongs to the first column, which gives 76 for group B.
    d.classification = "TYPIC PALEUDULT";
    d.slope = 5;
    soil_out o;
    io.clrscr();
    EXPECT_EQ(calc_cn2(s, d, o, 2), 7);
    EXPECT_FLOAT_EQ(o.cn2, 76.0f);
    const std::vector<std::string> want{
        "Calculating CN2...",
        "*** WARNING - unable to get SubGroup from soil classification",
        "*** WARNING - Unable to determine soil group, default group = B",
        "    Soil group : B",
        "    CN2 = 76.000000",
    };
    for (size_t i = 0; i < want.size(); ++i) EXPECT_EQ(ks.text(3 + static_cast<int>(i), 0, static_cast<int>(want[i].size())), want[i]);
}

TEST_F(CurveNumber, SlopeColumns) {
    struct Case {
        const char* cls;
        int16_t slope;
        float cn2;
    };
    // The columns are slopes up to 5, 6 to 10, and above 10. The rows sit on the edges: 5 and 6
    // give 64 and 68 for group A, 10 is still the middle column for B, and 11 is already the last
    // one.
    const std::vector<Case> cases{
        {"SANDY, MIXED, THERMIC TYPIC HAPLUDOLL", 5, 64},  {"SANDY, MIXED, THERMIC TYPIC HAPLUDOLL", 6, 68},
        {"SANDY, MIXED, THERMIC TYPIC HAPLUDOLL", 11, 71}, {"COARSE-SILTY, MIXED TYPIC HAPLUDOLL", 0, 76},
        {"COARSE-SILTY, MIXED TYPIC HAPLUDOLL", 10, 80},  {"FINE, MIXED, MESIC TYPIC HAPLUDOLL", 6, 88},
        {"FINE, MIXED, MESIC TYPIC PELLUSTERT", 5, 87},   {"FINE, MIXED, MESIC TYPIC PELLUSTERT", 12, 94},
    };
    vortatest::KeyScreen ks;
    Tcio io(*ks.screen);
    io.open_window();
    Session s{io, "."};
    for (const Case& c : cases) {
        soil_data d = loam(1);
        d.classification = c.cls;
        d.slope = c.slope;
        soil_out o;
        io.clrscr();
        calc_cn2(s, d, o, 2);
        EXPECT_FLOAT_EQ(o.cn2, c.cn2) << c.cls << " " << c.slope;
    }
}

TEST_F(DoCalc, FourScreensOfAProfile) {
    vortatest::KeyScreen ks;
    Tcio io(*ks.screen);
    io.open_window();
    Session s{io, "."};
    soil_data d = loam(2);
    // Only the second layer is stony, so comparing the two layers at the end shows that fragments
    // are applied layer by layer.
    d.coarse[1] = 50;
    soil_out o;
    // The keys must be queued before the call, because do_calc runs through all four screens
    // without returning to the test.
    ks.type({"x", "x", "x"});  // the three pauses
    do_calc(s, d, o);
    EXPECT_TRUE(ks.backend->keys.empty());
    // A frame is kept for each wait, so four screens leave three frames. The curve number screen
    // has to be read from the live screen instead.
    ASSERT_EQ(ks.backend->frames.size(), 3u);
    const auto& f = ks.backend->frames;
    // Frame rows count from 0 and window row 1 is index 2, so this heading is on window row 2 and
    // pushes the water values down one row.
    EXPECT_EQ(f[0].rows[3].substr(0, 34), "***   Beginning CALCULATIONS   ***");
    EXPECT_EQ(f[0].rows[4].substr(0, 40), "Calculating Soil Water Content Values...");
    EXPECT_EQ(f[0].rows[5].substr(0, 15), "    Layer #  1 ");
    EXPECT_EQ(f[0].rows[6].substr(0, 15), "    Layer #  2 ");
    EXPECT_EQ(f[1].rows[3].substr(0, 17), "Calculating WR...");
    EXPECT_EQ(f[1].rows[2], std::string(80, ' ')) << "a cleared window";
    EXPECT_EQ(f[2].rows[3].substr(0, 19), "Calculating SALB...");
    // The last screen waits for no key.
    EXPECT_EQ(ks.text(3, 0, 18), "Calculating CN2...");
    EXPECT_EQ(ks.text(6, 0, 80), std::string(80, ' '));
    EXPECT_EQ(ks.text(7, 0, 34), "***   CALCULATIONS Completed   ***");
    EXPECT_EQ(o.layers, 2);
    EXPECT_FLOAT_EQ(o.thickness[1], 20.0f);
    EXPECT_FLOAT_EQ(o.density[0], 1.4f) << "the measured density is carried";
    EXPECT_LT(o.ll[1], o.ll[0]) << "the stony layer holds less";
    // The results agree with the single tests: colour BN gives 0.13, drainage code 3 gives 0.2, U
    // is 8 + 0.08 * 20 = 9.6 without the slow drainage factor, and group B at slope 2 gives 76.
    EXPECT_FLOAT_EQ(o.salb, 0.13f);
    EXPECT_FLOAT_EQ(o.swcon, 0.2f);
    EXPECT_FLOAT_EQ(o.u, 9.6f);
    EXPECT_FLOAT_EQ(o.cn2, 76.0f);
    EXPECT_FLOAT_EQ(o.wr[0], 1.0f);
}

}  // namespace
