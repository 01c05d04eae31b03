// The winter of wheat and barley: vernalisation, hardening and the frost
// that kills leaf area, tillers and plants, with the lines it reports.
#include <algorithm>
#include <cmath>
#include <sstream>

#include <gtest/gtest.h>

#include "cereal/coldhd.hpp"
#include "cereal/phenology.hpp"
#include "cereal/species.hpp"
#include "fortio/fortio.hpp"
#include "vorta/testing.hpp"

namespace {

// A wheat (or barley) plant in stage 1 with three tillers and 40 cm2 of
// leaves, 250 plants per m2, a cultivar of middle vernalisation need, on
// day 20 of the year; the day's temperatures and crown temperature given.
struct Day {
    // The crown value goes straight into TEMPCR, so a case can pair it with air temperatures that
    // would not produce it. Tests that go through DEVLOP pass 0, because the phenology works out
    // TEMPCR itself and replaces it.
    float tmax, tmin, crown;
};
// Builds a fresh state per case, so nothing carries over from one case to the next. The tests then
// overwrite the few fields they are about; a change to a default here shifts the worked numbers in
// the expectations below.
cereal::State plant(const Day& d, const char* code = "WH", int32_t stage = 1) {
    cereal::State st;
    simframe::SimState& s = st.sim;
    // With 'N' the cold routine writes no overview file, so tests that keep this need no scratch
    // directory.
    s.names.OVVEW = 'N';
    s.control.DOY = 20;
    s.weather.TMAX = d.tmax;
    s.weather.TMIN = d.tmin;
    cereal::CerealState& c = st.crop;
    c.set.CROP = code;
    c.set.PLTPOP = 250;
    // Supplies the crop's base temperature, from which the hardening and dehardening limits are
    // counted.
    cereal::speciesDefaults(code, c.spe, c.phen);
    c.phen.STGNUM = stage;
    c.phen.TILN = 3;
    // The cultivar coefficient 5 on its working scale, about 0.02757. Vernalisation repeats this
    // expression, so the two must change together.
    c.cof.P1V = 5 * 0.0054545f + 0.0003f;
    c.cld.TEMPCR = d.crown;
    c.gro.LFAREA = 40;
    c.gro.LFCNT = 4;
    c.gro.LFATAB = {};
    // Areas of 10, 20, 30 and 40 differ so that LeafKill can check the scaling leaf by leaf. The
    // slots past LFCNT stay 0.
    for (size_t l = 0; l < 4; ++l) c.gro.LFATAB[l] = 10.0f * static_cast<float>(l + 1);
    c.gro.LEAFWT = 0.2f;
    c.gro.ROOTWT = 0.1f;
    c.gro.SEEDRS = 0.01f;
    return st;
}

// Runs one day of COLDHD on its own, without the phenology. The state is changed in place and the
// returned text is what went to the screen, empty when the frost did no damage to tillers or
// plants.
std::string coldDay(cereal::State& st) {
    fortio::Units units;
    std::ostringstream screen;
    cereal::COLDHD(units, st, screen);
    return screen.str();
}

}  // namespace

// The day count and the factor are checked separately, since they can part: in stage 9 the count
// goes from 20 to 21 while the factor stays 0, although the formula would give about 0.2.
TEST(CerealCold, Vernalisation) {
    // With this need the factor stays at 0 until about 13.7 days, as 1 / 0.02757 is about 36.3 and
    // 50 - 36.3 is 13.7. Cases that end with fewer days therefore test the lower clamp.
    const float P1V = 5 * 0.0054545f + 0.0003f;
    struct Case {
        const char* what;
        const char* crop;
        int32_t stage;
        Day day;
        float VERNDY, VERNF;    // before
        float days, factor;     // after
    };
    // Wheat: VD = min(1, 1.4 - 0.0778 T, 0.5 + 13.44 T / (TMAX - TMIN + 3)^2);
    // barley: VD = min(1, 1 - 0.285 (T - 11), 1 - 0.014 (T - 9)^2).
    const float wheat10 = 1.4f - 0.0778f * 10;
    // At 12 C this curve gives 0.715 and the second 1 - 0.014 * 9 = 0.874, so the first is the
    // smaller and counts.
    const float barley12 = 1 - 0.285f * (12 - 11);
    // At 5 C the first curve gives 2.71, far above 1, so the second decides with 0.776.
    const float barley5 = 1 - 0.014f * 16;
    // Expected factors are written unclamped and clamped at the check. For a wheat crown of 0.5 C
    // with 2 and -2 C, the divisor is (4 + 3)^2 = 49 and the day counts 0.5 + 6.72 / 49 = 0.637,
    // below the first curve's 1.36. Heat takes days away from a crop with 5 of them (34 C costs 2)
    // but not from one with 12.
    const Case cases[] = {
        {"a cool day vernalises fully", "WH", 1, {8, 2, 5}, 20, 0, 21, 1 - 29 * P1V},
        {"a mild day by the first curve", "WH", 1, {14, 6, 10}, 20, 0, 20 + wheat10,
         1 - (30 - wheat10) * P1V},
        {"a cold crown by the second curve", "WH", 1, {2, -2, 0.5f}, 0, 0,
         0.5f + 13.44f * 0.5f / 49, 1 - (50 - (0.5f + 13.44f * 0.5f / 49)) * P1V},
        {"barley, a mild day", "BA", 1, {16, 8, 12}, 0, 0, barley12, 1 - (50 - barley12) * P1V},
        {"barley, a cool day by the second curve", "BA", 1, {8, 2, 5}, 0, 0, barley5,
         1 - (50 - barley5) * P1V},
        {"a warm night adds nothing", "WH", 1, {28, 16, 22}, 20, 0, 20, 1 - 30 * P1V},
        {"a hot day devernalises a crop hardly begun", "WH", 1, {34, 16, 25}, 5, 0, 3,
         1 - 47 * P1V},
        {"never below no vernalisation", "WH", 1, {40, 20, 30}, 1, 0, 0, 0},
        {"after ten days it stays", "WH", 1, {40, 20, 30}, 12, 0, 12, 1 - 38 * P1V},
        {"fifty days vernalise fully", "WH", 1, {8, 2, 5}, 49.5f, 0.9f, 50.5f, 1},
        {"a fully vernalised crop is left alone", "WH", 1, {8, 2, 5}, 30, 1, 30, 1},
        {"a day at or below 0 C neither vernalises", "WH", 1, {0, -8, -1}, 20, 0.2f, 20, 0.2f},
        {"nor devernalises", "WH", 1, {-1, -9, -2}, 5, 0.2f, 5, 0.2f},
        {"stage 9 counts the days but keeps the factor", "WH", 9, {8, 2, 5}, 20, 0, 21, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        cereal::State st = plant(c.day, c.crop, c.stage);
        st.crop.cld.VERNDY = c.VERNDY;
        st.crop.cld.VERNF = c.VERNF;
        coldDay(st);
        EXPECT_NEAR(st.crop.cld.VERNDY, c.days, 1e-5);
        // The factor is 1 - (50 - days) P1V, within 0 to 1.
        EXPECT_NEAR(st.crop.cld.VERNF, std::clamp(c.factor, 0.0f, 1.0f), 1e-5);
    }
}

// The order within the day matters: a first phase that lifts HI to 1 runs on into the second, so
// 0.95 becomes 1.0258 and then 1.1088. Dehardening comes off after that, 0.04 at 12 C and the same
// again while HI is above 1, giving 1.42 from 1.5. A night of -2 C does not start hardening from
// 0, yet at HI 0.3 a night of 2 C still adds to it.
TEST(CerealCold, Hardening) {
    struct Case {
        const char* what;
        int32_t stage;
        Day day;
        float HI, expected;
    };
    // Base temperature 0: the first phase adds 0.1 - (T - 3.5)^2 / 506 with
    // the crown from -1 to 8 C, the second 0.083 at or below 0 C; days of
    // 10 C and more take 0.02 TMAX - 0.2 off (twice while above 1).
    const Case cases[] = {
        {"the best crown temperature of the first phase", 1, {5, -4, 3.5f}, 0, 0.1f},
        {"the first phase at 8 C", 1, {9, -4, 8}, 0.5f, 0.5f + 0.1f - 20.25f / 506},
        {"the first phase at 1 below the base", 1, {2, -4, -1}, 0.5f, 0.5f + 0.1f - 20.25f / 506},
        {"a crown too cold to harden", 1, {12, -4, -1.5f}, 0.5f, 0.5f},
        {"reaching 1 goes on to the second phase", 1, {1, -4, 0}, 0.95f,
         0.95f + 0.1f - 12.25f / 506 + 0.083f},
        {"the second phase", 1, {2, -6, -1}, 1.5f, 1.583f},
        {"at most 2", 1, {0.5f, -10, -3}, 1.95f, 2},
        {"the second phase needs the crown at the base", 1, {6, -4, 2}, 1.5f, 1.5f},
        {"dehardening on a warm day, twice above 1", 1, {12, -4, 5}, 1.5f, 1.5f - 0.04f - 0.04f},
        {"dehardening once below 1", 1, {15, 2, 9}, 0.5f, 0.4f},
        {"dehardening after the first phase", 1, {11, 2, 4}, 0.3f,
         0.3f + 0.1f - 0.25f / 506 - 0.02f},
        {"never below 0", 1, {30, 5, 9}, 0.1f, 0},
        {"a mild night leaves an unhardened crop", 1, {5, -2, 2}, 0, 0},
        {"no hardening in the emergence stage", 9, {2, -6, -1}, 1.5f, 1.5f},
        {"a day at or below 0 C still hardens in stage 1", 1, {-1, -8, -2}, 1.2f, 1.283f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        cereal::State st = plant(c.day, "WH", c.stage);
        st.crop.cld.HI = c.HI;
        coldDay(st);
        EXPECT_NEAR(st.crop.cld.HI, c.expected, 1e-5);
    }
}

// For -10 and -20 C without snow the first bracket is -17 - 1.5 + 10 = -8.5, and times -0.1 it
// kills 0.85. Snow of 10 raises the bracket to -6 and the loss falls to 0.6. For -20 and -30 C the
// product is 1.85, which the limit cuts to 0.96.
TEST(CerealCold, LeafKill) {
    struct Case {
        const char* what;
        Day day;
        float HI, snowMm, SENAR;
        float killed;  // fraction of the green leaf area
    };
    // FK = (0.85 TMIN + 0.15 TMAX + 0.25 snow + 10) (0.02 HI - 0.1), from 0
    // to 0.96; the crown is kept above the killing temperature.
    const Case cases[] = {
        {"a hard frost on an unhardened crop", {-10, -20, -5}, 0, 0, 0, 0.85f},
        {"ten cm of snow take a quarter off", {-10, -20, -5}, 0, 10, 0, 0.6f},
        {"a hardened crop loses less (the day hardens it to 1.983 first)", {-10, -20, -5}, 1.9f,
         0, 0, -8.5f * (0.02f * 1.983f - 0.1f)},
        {"part of the area already senesced", {-10, -20, -5}, 0, 0, 20, 0.85f},
        {"a frost at -6 C kills no leaves of a hardened crop", {2, -6, -5}, 1, 0, 0, 0},
        {"at most 96 %", {-20, -30, -5}, 0, 0, 0, 0.96f},
        {"above -6 C no frost", {-2, -5.9f, -5}, 0, 0, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        cereal::State st = plant(c.day);
        st.crop.cld.HI = c.HI;
        st.crop.gro.SENAR = c.SENAR;
        st.sim.layerWater.SNOWST = c.snowMm;
        const float FK = c.killed;
        const std::string screen = coldDay(st);
        EXPECT_EQ(screen, "");
        // The loss applies to the area still green: with 20 of 40 cm2 senesced, 0.85 takes 17 more
        // and SENAR becomes 37. Even at 0.96, 1.6 cm2 stay green, just above the floor of 0.5 cm2
        // per tiller (1.5 here), so the floor does not disturb these cases.
        EXPECT_NEAR(st.crop.gro.SENAR, c.SENAR + (40 - c.SENAR) * FK, 1e-4);
        for (size_t l = 0; l < 4; ++l) {
            // The table shrinks by the same fraction whatever has senesced already; at 0.85 the
            // leaf of 40 keeps 6.
            EXPECT_NEAR(st.crop.gro.LFATAB[l], 10.0f * static_cast<float>(l + 1) * (1 - FK), 1e-4);
        }
        EXPECT_EQ(st.crop.gro.LFATAB[4], 0);
        // The crown of -5 C is above the killing temperature of -6 C or lower, so leaves can die
        // without a tiller lost.
        EXPECT_EQ(st.crop.phen.TILN, 3);
    }
}

TEST(CerealCold, GreenAreaKeptAndSeedReserveRefilled) {
    // Nearly all green area killed: half a cm2 per tiller stays green and
    // an empty seed reserve takes 5 % of the leaves and roots.
    cereal::State st = plant({-20, -30, -5});
    // Only 0.5 cm2 is green, less than the 1.5 cm2 that three tillers keep. SENAR therefore ends
    // at 38.5, lower than it began.
    st.crop.gro.SENAR = 39.5f;
    st.crop.gro.SEEDRS = 0;
    coldDay(st);
    EXPECT_FLOAT_EQ(st.crop.gro.SENAR, 40 - 0.5f * 3);
    // The reserve becomes 0.01 + 0.005 = 0.015 g. Leaves and roots then give up half of that each,
    // 0.0075 g, not their own 5 %.
    EXPECT_FLOAT_EQ(st.crop.gro.SEEDRS, 0.05f * 0.2f + 0.05f * 0.1f);
    EXPECT_FLOAT_EQ(st.crop.gro.LEAFWT, 0.2f - 0.0075f);
    EXPECT_FLOAT_EQ(st.crop.gro.ROOTWT, 0.1f - 0.0075f);

    // A seed reserve that is not empty is kept.
    cereal::State kept = plant({-20, -30, -5});
    kept.crop.gro.SENAR = 39.5f;
    coldDay(kept);
    EXPECT_FLOAT_EQ(kept.crop.gro.SEEDRS, 0.01f);
    EXPECT_FLOAT_EQ(kept.crop.gro.LEAFWT, 0.2f);
}

// The overview file is written to the current directory, hence the scratch directory.
class CerealColdKill : public vortatest::ScratchDirTest {};

// The killing temperature is -6 - 6 HI, so -6 C unhardened and -18 C at HI 2. A crown exactly at
// it already does damage; 0.1 degree above it does none.
TEST_F(CerealColdKill, TillersAndPlants) {
    struct Case {
        const char* what;
        Day day;
        float HI, TILN, PLTPOP;
        float tillers, plants;  // after
        int32_t stage;
        const char* message;    // "" none, "damage", "kill"
    };
    const float HIhard = 2;  // stays 2 in the second phase
    const float d2 = 10;     // (TEMPCR - TEMKIL)^2 of 0.75 for plants
    // About -9.16 C, for an unhardened crop. Tillers of 1.2 fall below 1, are held at 1, and the
    // plants take the loss, keeping 0.75 of their number; with the crown right at -6 C they keep
    // 0.95. Of 6 plants that leaves 4.5, which ends the crop, or 5.7, which does not.
    const float crown = -6 - std::sqrt(d2);
    const Case cases[] = {
        {"TEMKIL -6: the crown at -6 C keeps 90 % of the tillers", {-2, -8, -6}, 0, 3, 250, 2.7f,
         250, 1, "damage"},
        {"a crown above TEMKIL kills no tillers", {-2, -8, -5.9f}, 0, 3, 250, 3, 250, 1, ""},
        {"TEMKIL -18 for a crop hardened to 2", {-2, -20, -18}, HIhard, 3, 250, 2.7f, 250, 1,
         "damage"},
        {"hardened to 2, -17.9 C kills nothing", {-2, -20, -17.9f}, HIhard, 3, 250, 3, 250, 1, ""},
        {"tillers below 1 kill plants", {-2, -10, crown}, 0, 1.2f, 250, 1, 250 * 0.75f, 1,
         "damage"},
        {"6 plants falling to 4.5 end the crop", {-2, -10, crown}, 0, 1.2f, 6, 1, 0, 5, "kill"},
        {"6 plants keeping 5.7 live on", {-2, -8, -6}, 0, 1.05f, 6, 1, 6 * 0.95f, 1, "damage"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The result must be the same with and without the overview; only the file differs.
        for (const char ovvew : {'N', 'Y'}) {
            // A file left by the previous round would be read as this one's output.
            std::filesystem::remove("OVERVIEW.OUT");
            cereal::State st = plant(c.day);
            st.sim.names.OVVEW = ovvew;
            st.sim.names.outputs[simframe::kOverview] = "OVERVIEW.OUT";
            st.crop.cld.HI = c.HI;
            st.crop.phen.TILN = c.TILN;
            st.crop.set.PLTPOP = c.PLTPOP;
            // A grain weight above 0 shows whether the crop was ended: damage leaves it, a kill
            // clears it.
            st.crop.gro.GRAINW = 0.5f;
            std::string screen;
            {
                // The units end with this block, before the file is read back below.
                fortio::Units units;
                std::ostringstream out;
                cereal::COLDHD(units, st, out);
                screen = out.str();
            }
            EXPECT_NEAR(st.crop.phen.TILN, c.tillers, 1e-4);
            EXPECT_NEAR(st.crop.set.PLTPOP, c.plants, 1e-3);
            EXPECT_EQ(st.crop.phen.STGNUM, c.stage);
            const std::string file =
                std::filesystem::exists("OVERVIEW.OUT") ? vortatest::readText("OVERVIEW.OUT") : "";
            // The starting HI can be used for the printed values because no case changes it: at 0
            // these crowns are too cold to begin hardening, and 2 is already the most.
            const std::string TEMKIL = fortio::fmt("(F5.1)", -6 - 6 * c.HI);
            const std::string TEMPCR = fortio::fmt("(F5.1)", c.day.crown);
            const std::string HI = fortio::fmt("(F5.2)", c.HI);
            const std::string message = c.message;
            if (message.empty()) {
                EXPECT_EQ(screen, "");
                EXPECT_EQ(file, "");
            } else if (message == "damage") {
                const std::string line = " Crop was damaged by cold temperature on day  20\n";
                EXPECT_EQ(screen, line);
                // The screen gets just the first line of a damage report; the values follow in the
                // overview alone. A kill puts its values on the screen too.
                EXPECT_EQ(file, ovvew == 'N' ? ""
                                             : line + " TEMKIL=" + TEMKIL + "     TEMPCR=" +
                                                   TEMPCR + "     HI=" + HI + "     TILN=" +
                                                   fortio::fmt("(F7.2)", c.tillers) +
                                                   "     PLTPOP=" +
                                                   fortio::fmt("(F4.0)", c.plants) + "\n");
                EXPECT_EQ(st.crop.gro.GRAINW, 0.5f);
            } else {
                const std::string lines =
                    " At least 95% of crop killed by cold temp on day  20\n TEMKIL =" + TEMKIL +
                    "     TEMPCR =" + TEMPCR + "     HI =" + HI + "\n";
                EXPECT_EQ(screen, lines);
                EXPECT_EQ(file, ovvew == 'N' ? "" : lines);
                EXPECT_EQ(st.crop.gro.GRAINW, 0);
                // The grain number ends at 1, not 0, so a weight per grain divided by it is 0.
                EXPECT_EQ(st.crop.gro.GRNPLT, 1);
            }
        }
    }
}

TEST(CerealCold, StageNineOnlyVernalises) {
    // A killing frost at emergence hardens nothing and kills nothing.
    cereal::State st = plant({-1, -25, -20}, "WH", 9);
    // At HI 0.5 the killing temperature is -9 C, so in stage 1 a crown of -20 C would be far past
    // it.
    st.crop.cld.HI = 0.5f;
    const std::string screen = coldDay(st);
    EXPECT_EQ(screen, "");
    EXPECT_EQ(st.crop.cld.HI, 0.5f);
    EXPECT_EQ(st.crop.phen.TILN, 3);
    EXPECT_EQ(st.crop.gro.SENAR, 0);
    EXPECT_EQ(st.crop.set.PLTPOP, 250);
}

TEST(CerealCold, SnowWarmsTheCrownThroughThePhenology) {
    // The phenology's crown temperature under snow is what the frost is
    // judged by: -20/-10 C bare kills tillers of an unhardened wheat, under
    // 15 cm of snow (crown 2 + 0.4 T) it does not.
    for (const float snow : {0.0f, 15.0f}) {
        SCOPED_TRACE(snow);
        cereal::State st = plant({-10, -20, 0});
        simframe::SimState& s = st.sim;
        s.names.WATER = 'N';
        s.weather.SRAD = 5;
        s.layerWater.SNOWST = snow;
        s.run.CURDAT = 92020;
        s.run.STGDAT.fill(cereal::kNotReached);
        st.crop.set.PHINT = 95;
        fortio::Units units;
        std::ostringstream screen;
        cereal::DEVLOP(units, st, screen);
        // The day's crown temperature is the mean of those at TMAX and TMIN. Under 15 cm of snow
        // they are -2 and -6 C, so -4 C, above the -6 C that kills.
        const float crown = (cereal::crownTemperature(-10, snow) + cereal::crownTemperature(-20, snow)) / 2;
        EXPECT_FLOAT_EQ(st.crop.cld.TEMPCR, crown);
        if (snow == 0) {
            EXPECT_LT(st.crop.phen.TILN, 3);
            EXPECT_NE(screen.str(), "");
        } else {
            EXPECT_EQ(st.crop.phen.TILN, 3);
            EXPECT_EQ(screen.str(), "");
        }
    }
}

TEST(CerealCold, KilledCropLeavesStageOne) {
    // The killed crop goes to stage 5 the same day without a stage-1 date;
    // the next days end grain filling and mature it with no yield.
    cereal::State st = plant({-10, -30, 0});
    simframe::SimState& s = st.sim;
    s.names.WATER = 'N';
    s.names.NITRO = 'N';
    s.run.CURDAT = 92020;
    s.run.STGDAT.fill(cereal::kNotReached);
    st.crop.set.PLTPOP = 4;
    st.crop.phen.TILN = 1;
    st.crop.set.PHINT = 95;
    st.crop.cof.P5 = 500;
    // Without the frost this sum would end stage 1 on the same day, so the test shows that the
    // kill takes precedence.
    st.crop.cld.DEVSUM = 500;  // past the end of stage 1 but for the frost
    st.crop.cld.VERNF = 1;
    fortio::Units units;
    std::ostringstream screen;
    cereal::DEVLOP(units, st, screen);
    EXPECT_EQ(st.crop.phen.STGNUM, 5);
    // Neither stage 1 nor stage 5 gets a date on the day of the kill, as neither has been
    // completed.
    EXPECT_EQ(s.run.STGDAT[0], cereal::kNotReached);
    EXPECT_EQ(s.run.STGDAT[4], cereal::kNotReached);
    // Two more days are enough: maturity is dated 92022, the second of them, and the stage number
    // goes on to 7.
    for (int d = 1; d <= 2; ++d) {
        s.run.CURDAT += 1;
        cereal::DEVLOP(units, st, screen);
    }
    EXPECT_EQ(st.crop.phen.STGNUM, 7);
    EXPECT_EQ(s.run.STGDAT[5], 92022);
    EXPECT_EQ(st.crop.sum.YIELD, 0);
}
