// The soil menus, the initial conditions, field and pest menus: the layer
// editors' rules, the value ranges, the soil file switch and the exact
// screens on the sample profile.
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "input/ipslin.hpp"
#include "input/ipsoil.hpp"
#include "input/seinit.hpp"
#include "input/sesoil.hpp"
#include "session.hpp"
#include "testdir.hpp"

using namespace input;
namespace fs = std::filesystem;
using inputtest::Session;

namespace {

using inputtest::blankLines;
using inputtest::operator+;

// Layers of the default bottoms (5, 15, 30, 45, 60, then every 30 cm).
void defaultLayers(LayerArray& LAYBOT, LayerArray& LAYTHK) {
    // The running sum gives each layer's lower edge, so the two arrays always agree: LAYBOT[l] is
    // LAYBOT[l - 1] plus LAYTHK[l]. Tests that want fewer layers fill the whole array anyway and
    // pass their own layer count.
    float bottom = 0;
    for (size_t l = 0; l < LAYBOT.size(); ++l) {
        // The thicknesses come out as 5, 10, 15, 15, 15 and then 30: at index 1 the comparison is
        // true and 15 - 5 * 1 gives 10, at index 2 it is false and 15 stays. Nine layers therefore
        // end at 180 cm and twenty at 510 cm, the figures the thickness cases below start from.
        const float thickness = l == 0 ? 5.0f : l < 3 ? 15.0f - 5.0f * (l == 1) : l < 5 ? 15.0f : 30.0f;
        bottom += thickness;
        LAYBOT[l] = bottom;
        LAYTHK[l] = thickness;
    }
}

// The sample experiment's soil profile, read from the sample soil file into
// a scratch directory, with the default initial conditions.
class SampleSoil : public inputtest::DataDirTest {
  protected:
    // The base class must be set up first, since the copy goes to a relative path and has to land
    // in the scratch directory. IPSOIL then fills the layers and the soil, and IPSLIN builds the
    // initial conditions from both, so it has to come last.
    void SetUp() override {
        DataDirTest::SetUp();
        fs::copy_file(fs::path(SAMPLE_TREE) / "VORTA35" / "SOIL" / "SOIL.SOL", "SOIL.SOL");
        s.RNMODE = 'I';
        s.options.WATER = s.options.NITRO = 'Y';
        s.soilFile = {"SOIL.SOL", ""};
        s.field.ID_SOIL = "VRKL910001";
        Session quiet("");
        IPSOIL(quiet.con, 'I', s.soilFile, 0, 'Y', s.field.ID_SOIL, s.NLAYR, s.LAYBOT, s.LAYTHK,
               s.soil);
        // The texture is held both in the soil and in the field; copying it here keeps the two in
        // step, and the soil menu's first row shows it next to the identifier.
        s.field.SLTX = s.soil.texture;
        IPSLIN("", 0, s.NLAYR, s.soil, s.field.ID_SOIL, s.LAYBOT, 'Y', 'Y', s.initial);
    }
    // GoogleTest builds a new fixture for each test, so changes to this state do not carry over
    // from one test to the next. Within one test, successive sessions do share it.
    ExpState s;
};

}  // namespace

// ---------------------------------------------------------------------------
// The layer editors.

TEST(LayerValues, ZeroTakesAnyNumberOthersStayInProportion) {
    struct Case {
        float current;
        const char* answer;
        float after;
        bool refused;  // "ERROR! Please reenter value"
    };
    // For a current value other than 0 the accepted span is a factor of 1000 either way, ends
    // included. From 0.3 that is 0.0003 to 300, so 301 and 0.0001 are refused. Zero is accepted
    // over 0.3 as well, and -1 leaves the value alone without an error message.
    const Case cases[] = {
        {0.0f, "0.5", 0.5f, false},    {0.0f, "5000", 5000.0f, false},
        {0.0f, "5x", 0.0f, true},      // unreadable: not stored over 0
        {0.0f, "", 0.0f, true},        {0.0f, "0", 0.0f, false},
        {0.3f, "0", 0.0f, false},      {0.3f, "0.0001", 0.3f, true},
        {0.3f, "301", 0.3f, true},     {0.3f, "300", 300.0f, false},
        {0.3f, "0.0003", 0.0003f, false}, {0.3f, "-1", 0.3f, false},
        {0.3f, "0.25", 0.25f, false},  {0.3f, "0.2x", 0.3f, true},
        {0.3f, "", 0.3f, true},
    };
    LayerArray LAYBOT{}, LAYTHK{};
    defaultLayers(LAYBOT, LAYTHK);
    for (const Case& c : cases) {
        LayerArray v{};
        v[1] = c.current;
        // The script picks layer 2, which is v[1], answers once and leaves with 0. After a refusal
        // the editor goes back to the layer list instead of asking for the value again: were the
        // closing 0 taken as a value, it would replace 0.3 and the check on v[1] would fail.
        Session a("2\n" + std::string(c.answer) + "\n0\n");
        SEPLYR(a.con, 'I', LAYTHK, 3, LAYBOT, v, "LOWER LIMIT", "cm3/cm3");
        EXPECT_FLOAT_EQ(v[1], c.after) << c.current << " <- \"" << c.answer << '"';
        EXPECT_EQ(a.count("ERROR! Please reenter value"), c.refused ? 1 : 0) << c.answer;
        EXPECT_TRUE(a.allRead()) << c.answer;
    }
}

// Both layer editors must treat the choice of a layer alike, so each script runs through SEPLYR
// and SEDLYR. A refused choice shows the list a second time, while -2 ends the editor at once and
// silently, as 0 does.
TEST(LayerValues, LayerChoice) {
    struct Case {
        const char* answers;
        const char* message;
        int displays;
    };
    const Case cases[] = {
        {"4\n0\n", "          ERROR! Layer Selection must be between 1 and  3", 2},
        {"2x\n0\n", "          ERROR! Layer Selection must be between 1 and  3", 2},
        {"1.5\n0\n", "          ERROR! Layer Selection must be an INTEGER value", 2},
        {"-2\n", nullptr, 1},
        {"\n", nullptr, 1},
    };
    LayerArray LAYBOT{}, LAYTHK{};
    defaultLayers(LAYBOT, LAYTHK);
    for (const Case& c : cases) {
        LayerArray v{};
        Session a(c.answers);
        SEPLYR(a.con, 'I', LAYTHK, 3, LAYBOT, v, "pH", "");
        // SEDLYR can change thicknesses, bottoms and the layer count, so it works on copies and
        // the defaults stay intact for the next case.
        LayerArray t = LAYTHK, b = LAYBOT;
        int32_t n = 3;
        Session d(c.answers);
        SEDLYR(d.con, 'I', t, n, b, 100.0f);
        for (const Session* x : {&a, &d}) {
            EXPECT_EQ(x->count("RETURN TO THE MAIN MENU"), c.displays) << c.answers;
            if (c.message) {
                EXPECT_EQ(x->count(std::string(c.message) + "\n"), 1) << c.answers;
            }
            // Counting the bare word as well makes sure that the expected message is the only
            // error on the screen, and that the silent cases show none.
            EXPECT_EQ(x->count("ERROR!"), c.message ? 1 : 0) << c.answers;
        }
    }
}

// A new thickness shifts the bottoms below it, and the layer count is then set so that the last
// bottom reaches the profile depth. Each case gives the count before and after, and the last
// bottom may lie below the depth because layers are not cut to fit.
TEST(LayerThickness, ThicknessRulesAndLayerCount) {
    struct Case {
        const char* answers;
        float depth;
        int32_t NLAYR, after;  // layer count before and after
        float bottom1, bottomLast;
        bool refused;
    };
    // With 50 cm in layer 1 the bottoms become 50, 60, 75, 90, 105, 135, 165 and 195, so the
    // eighth layer is the first to reach 180. With 5 cm in layer 5 they run 45, 50, 80, 110, 140,
    // 170, 200, which takes ten layers. Twenty layers with the first cut from 5 to 1 cm end at
    // 506, and the count stays at 20 although the depth is 1000.
    const Case cases[] = {
        {"1\n60\n0\n", 180, 9, 9, 5, 180, true},   // above 50 cm
        {"1\n50\n0\n", 180, 9, 8, 50, 195, false},  // thicker: fewer layers reach 180
        {"1\n0\n0\n", 180, 9, 9, 5, 180, false},   // 0 keeps
        {"1\n-3\n0\n", 180, 9, 9, 5, 180, false},
        {"1\n4x\n0\n", 180, 9, 9, 5, 180, true},
        {"1\n10\n0\n", 180, 9, 9, 10, 185, false},
        // Thinner upper layers need more of them to reach the depth.
        {"5\n5\n0\n", 180, 9, 10, 5, 200, false},
        {"6\n10\n7\n10\n0\n", 180, 9, 11, 5, 200, false},
        // Never more than 20.
        {"1\n1\n0\n", 1000, 20, 20, 1, 506, false},
        // One layer keeps its count.
        {"1\n20\n0\n", 180, 1, 1, 20, 20, false},
    };
    for (const Case& c : cases) {
        LayerArray LAYBOT{}, LAYTHK{};
        defaultLayers(LAYBOT, LAYTHK);
        int32_t n = c.NLAYR;
        Session a(c.answers);
        SEDLYR(a.con, 'I', LAYTHK, n, LAYBOT, c.depth);
        EXPECT_EQ(n, c.after) << c.answers;
        EXPECT_FLOAT_EQ(LAYBOT[0], c.bottom1) << c.answers;
        // The index uses the updated count, so this reads the bottom of the last layer in use and
        // not the array entries beyond it.
        EXPECT_FLOAT_EQ(LAYBOT[static_cast<size_t>(n - 1)], c.bottomLast) << c.answers;
        EXPECT_FLOAT_EQ(LAYTHK[0], c.bottom1) << c.answers;
        EXPECT_EQ(a.count("          ERROR! Please reenter layer depth\n"), c.refused ? 1 : 0)
            << c.answers;
    }
}

// ---------------------------------------------------------------------------
// The surface, initial conditions, field and pest values.

TEST(SoilSurface, Bounds) {
    // The member pointer lets one table cover six fields: each row names the field its menu number
    // is expected to change. All fields start at 0.5, so a refused answer shows up as 0.5 still in
    // place.
    struct Case {
        const char* answers;
        float simframe::MiSoil::*value;
        float after;
    };
    using S = simframe::MiSoil;
    // The albedo excludes 0 but includes 1, and SLU1 includes 100. An answer outside its range, or
    // one that cannot be read such as 1.5x, is dropped and the old value stays.
    const Case cases[] = {
        {"1\n0\n", &S::SALB, 0.5f},   {"1\n1\n", &S::SALB, 1.0f},   {"1\n1.01\n", &S::SALB, 0.5f},
        {"2\n100\n", &S::SLU1, 100.0f}, {"2\n101\n", &S::SLU1, 0.5f},
        {"3\n95\n", &S::SLRO, 95.0f}, {"3\n250.5\n", &S::SLRO, 0.5f}, {"3\n\n", &S::SLRO, 0.5f},
        {"4\n-1\n", &S::SLDR, 0.5f},  {"5\n0.9\n", &S::SLNF, 0.9f},
        // The fertility factor goes up to 2, whatever its prompt says.
        {"6\n2\n", &S::SLPF, 2.0f},   {"6\n2.01\n", &S::SLPF, 0.5f},
        {"6\n1.5x\n", &S::SLPF, 0.5f},
    };
    for (const Case& c : cases) {
        S soil;
        soil.SALB = soil.SLU1 = soil.SLRO = soil.SLDR = soil.SLNF = soil.SLPF = 0.5f;
        // The appended 0 leaves the menu. Together with the allRead check it shows that a refused
        // value uses up just one answer and brings the menu back.
        Session a(std::string(c.answers) + "0\n");
        SESURF(a.con, 'I', soil);
        EXPECT_FLOAT_EQ(soil.*c.value, c.after) << c.answers;
        EXPECT_TRUE(a.allRead()) << c.answers;
    }
    S soil;
    // The prompt for row 6 still names 0 to 1, although the table above has 2 accepted; this fixes
    // the wording of the prompt separately from the range that is applied.
    Session a("6\n\n0\n");
    SESURF(a.con, 'I', soil);
    EXPECT_EQ(a.count("[RELATIVE - VALUE BETWEEN 0 and 1 ]"), 1);
}

// The eight initial values start at 7 and the fertility factor at 0.7, so an unchanged number
// means that the answer was refused. Lower ends differ by row: 0 is refused for ICWD and ICRES but
// stored for ICREN and ICND.
TEST(InitialConditions, Ranges) {
    using IC = simframe::MiInitial;
    struct Case {
        const char* answers;
        float IC::*value;  // nullptr: the fertility factor
        float after;
    };
    // ICRT is the exception to refusing: 0 and 0.5 are both stored as 1. Row 13 accepts 0.85 and 1
    // but refuses 1.5, a tighter upper limit than the surface menu puts on the same SLPF.
    const Case cases[] = {
        {"4\n0\n", &IC::ICWD, 7},          {"4\n1000\n", &IC::ICWD, 1000},
        {"4\n1000.5\n", &IC::ICWD, 7},     {"6\n0\n", &IC::ICRES, 7},
        {"6\n100000\n", &IC::ICRES, 100000}, {"7\n0\n", &IC::ICREN, 0},
        {"7\n101\n", &IC::ICREN, 7},       {"8\n100\n", &IC::ICREP, 100},
        {"9\n-1\n", &IC::ICRIP, 7},        {"10\n1000\n", &IC::ICRID, 1000},
        {"11\n0\n", &IC::ICRT, 1},         {"11\n0.5\n", &IC::ICRT, 1},
        {"11\n250\n", &IC::ICRT, 250},     {"11\n\n", &IC::ICRT, 7},
        {"12\n0\n", &IC::ICND, 0},         {"12\n100001\n", &IC::ICND, 7},
        {"13\n0\n", nullptr, 0.7f},        {"13\n1.5\n", nullptr, 0.7f},
        {"13\n0.85\n", nullptr, 0.85f},    {"13\n1\n", nullptr, 1.0f},
    };
    for (const Case& c : cases) {
        ExpState s;
        IC& ic = s.initial;
        ic.ICWD = ic.ICRES = ic.ICREN = ic.ICREP = ic.ICRIP = ic.ICRID = ic.ICRT = ic.ICND = 7;
        s.soil.SLPF = 0.7f;
        Session a(std::string(c.answers) + "0\n");
        SEINIT(a.con, s, 'N');
        // The fertility factor belongs to the soil and not to the initial conditions, so no IC
        // member pointer can name it; the null pointer sends the check to s.soil.SLPF.
        EXPECT_FLOAT_EQ(c.value ? ic.*c.value : s.soil.SLPF, c.after) << c.answers;
        EXPECT_TRUE(a.allRead()) << c.answers;
    }
}

// The crop code is stored exactly two characters wide: SBX is cut to SB and m is padded with a
// blank. Neither case nor a leading blank is corrected, so " MZ" becomes " M".
TEST(InitialConditions, PreviousCropAndNewProfileLine) {
    struct Case {
        const char* answer;
        const char* PCR;
    };
    for (const Case& c : {Case{"", "  "}, Case{"SBX", "SB"}, Case{"m", "m "}, Case{" MZ", " M"}}) {
        ExpState s;
        s.initial.PCR = "FA";
        Session a("5\n" + std::string(c.answer) + "\n0\n");
        SEINIT(a.con, s, 'N');
        EXPECT_EQ(s.initial.PCR, c.PCR) << c.answer;
        // The old code FA appears once, on the menu shown before the answer. A second hit would
        // mean that the redrawn menu still showed the old value.
        EXPECT_EQ(a.count("PREVIOUS CROP                     ===> FA\n"), 1);
    }
    const std::string line =
        "         You chose another soil profile. Redefine initial conditions!\n";
    // The flag handed to SEINIT decides alone whether the notice about a new profile appears; the
    // state is freshly made in both rounds.
    for (char flag : {'N', 'Y'}) {
        ExpState s;
        Session a("0\n");
        SEINIT(a.con, s, flag);
        EXPECT_EQ(a.count(line), flag == 'Y' ? 1 : 0) << flag;
    }
}

// Coordinates and elevation may be negative, whereas the slope must lie from 0 to 100 with both
// ends allowed. All four fields start at 3, so 3 afterwards means the answer was not stored, as
// with the unreadable 1e.
TEST(FieldMenu, CoordinatesElevationAndSlope) {
    using F = simframe::MiField;
    struct Case {
        const char* answers;
        float F::*value;
        float after;
    };
    const Case cases[] = {
        {"1\n-123.45678\n", &F::XCRD, -123.45678f}, {"2\n48.5\n", &F::YCRD, 48.5f},
        {"2\n\n", &F::YCRD, 3},                     {"3\n-12\n", &F::ELEV, -12},
        {"3\n1e\n", &F::ELEV, 3},                   {"4\n-1\n", &F::FLSA, 3},
        {"4\n100.5\n", &F::FLSA, 3},                {"4\n100\n", &F::FLSA, 100},
        {"4\n0\n", &F::FLSA, 0},
    };
    for (const Case& c : cases) {
        F field;
        field.XCRD = field.YCRD = field.ELEV = field.FLSA = 3;
        Session a(std::string(c.answers) + "0\n");
        SEFLD(a.con, 'I', field);
        EXPECT_FLOAT_EQ(field.*c.value, c.after) << c.answers;
    }
    F field;
    field.XCRD = -123.45678f;
    Session a("0\n");
    SEFLD(a.con, 'I', field);
    // The coordinate is shown with five decimals. Near 123 a float is at most about 0.000004 off,
    // less than half a unit of the fifth decimal, so the digits come back as entered.
    EXPECT_EQ(a.count("1. X Coordinate (Any Reference System) .................]      -123.45678\n"),
              1);
}

// Selecting a switch turns Y into N and anything else into Y, so a blank or an x counts as off and
// becomes Y. Row 1 acts on DISES and row 3 on DIOUT, each leaving the other alone; rows 2 and 4
// change neither.
TEST(PestMenu, SwitchesToggle) {
    struct Case {
        char DISES, DIOUT;
        const char* answers;
        char afterDISES, afterDIOUT;
    };
    const Case cases[] = {
        {'N', 'N', "1\n", 'Y', 'N'}, {'N', 'N', "1\n1\n", 'N', 'N'}, {' ', 'N', "1\n", 'Y', 'N'},
        {'Y', 'Y', "3\n", 'Y', 'N'}, {'Y', 'x', "3\n", 'Y', 'Y'},    {'N', 'N', "2\n\n4\n", 'N', 'N'},
    };
    for (const Case& c : cases) {
        char DISES = c.DISES, DIOUT = c.DIOUT;
        Session a(std::string(c.answers) + "0\n");
        SEPEST(a.con, 'I', DISES, DIOUT);
        EXPECT_EQ(DISES, c.afterDISES) << c.answers;
        EXPECT_EQ(DIOUT, c.afterDIOUT) << c.answers;
        EXPECT_TRUE(a.allRead()) << c.answers;
    }
}

// ---------------------------------------------------------------------------
// The soil menu on the sample profile.

TEST_F(SampleSoil, SoilFileToTheAlternativeFileAndBack) {
    // For the profile VRKL910001 the alternative file is VR.SOL. A copy of the sample file under
    // that name lets the profile be found after the first switch, so the second one returns with
    // the identifier intact.
    fs::copy_file("SOIL.SOL", "VR.SOL");
    Session a("2\n2\n0\n");
    ASSERT_NO_FATAL_FAILURE(SESOIL(a.con, s));
    EXPECT_EQ(s.soilFile.name, "SOIL.SOL");
    EXPECT_EQ(a.count("The NON-STANDARD Soil File VR.SOL       is selected."), 1);
    EXPECT_EQ(s.field.ID_SOIL, "VRKL910001");

    // Without the alternative file the profile is missing; switching back
    // keeps it missing: there is no identifier left to read.
    fs::remove("VR.SOL");
    // This session goes on from the state the first one left, which still holds the valid
    // identifier. The first switch fails to find the file and sets the identifier to -9; the
    // second brings the file name back but not the profile, hence one message about the file and
    // two menus showing -9.
    Session b("2\n2\n0\n");
    SESOIL(b.con, s);
    EXPECT_EQ(b.count("File VR.SOL       does not exist.\n"), 1);
    EXPECT_EQ(b.count("Please select another file.\n"), 1);
    EXPECT_EQ(b.count("[ -9         - -9   \n"), 2);  // after each change
    EXPECT_EQ(s.soilFile.name, "SOIL.SOL");
    EXPECT_EQ(s.field.ID_SOIL, "-9        ");
    EXPECT_EQ(s.field.SLTX, "-9   ");
    // With no profile the layer count falls to 1 rather than 0, and the identifier and texture
    // hold -9 padded to their widths of 10 and 5.
    EXPECT_EQ(s.NLAYR, 1);
}

TEST_F(SampleSoil, SoilPathGetsItsBackslash) {
    fs::create_directories("soils");
    fs::copy_file("SOIL.SOL", "soils/SOIL.SOL");
    struct Case {
        const char* answer;
        const char* path;
        bool found;
    };
    // A backslash is added only where the answer lacks one, so both spellings of soils give the
    // same path. The file must then be found in the directory made above, although that was
    // created without a backslash in its name.
    for (const Case& c : {Case{"soils", "soils\\", true}, Case{"soils\\", "soils\\", true},
                          Case{"none", "none\\", false}, Case{"", "", true}}) {
        // A failed search leaves -9 as the identifier, so it is set again for each case; otherwise
        // the case after "none" would have no profile to look for.
        s.field.ID_SOIL = "VRKL910001";
        Session a("3\n" + std::string(c.answer) + "\n0\n");
        SESOIL(a.con, s);
        EXPECT_EQ(s.soilFile.path, c.path) << c.answer;
        EXPECT_EQ(s.field.ID_SOIL, c.found ? "VRKL910001" : "-9        ") << c.answer;
    }
}

TEST_F(SampleSoil, LayerChangeMatchesTheProfileOntoTheNewLayers) {
    // The old values are taken before the session because SESOIL rewrites the soil layers in
    // place.
    const float sdul1 = s.soil.layers[0].props[simframe::SDUL];
    const float sdul2 = s.soil.layers[1].props[simframe::SDUL];
    const int32_t before = s.NLAYR;
    s.initial.layers[0].SH2O = 0.15f;
    // The answers are row 4 of the menu, layer 1, 10 cm, then one 0 to leave the layer editor and
    // one to leave the menu.
    Session a("4\n1\n10\n0\n0\n");
    SESOIL(a.con, s);
    EXPECT_FLOAT_EQ(s.LAYBOT[0], 10);
    EXPECT_EQ(s.NLAYR, before);
    ASSERT_EQ(s.soil.layers.size(), static_cast<size_t>(s.NLAYR));
    EXPECT_FLOAT_EQ(s.soil.layers[0].SLB, 10);
    // The new first layer takes in parts of two old ones. The plain mean is what weighting by
    // thickness gives when each fills half of it, for example 0 to 5 and 5 to 10 cm.
    EXPECT_NEAR(s.soil.layers[0].props[simframe::SDUL], (sdul1 + sdul2) / 2, 1e-5);
    // The initial conditions are read anew onto the layers.
    ASSERT_EQ(s.initial.layers.size(), static_cast<size_t>(s.NLAYR));
    EXPECT_FLOAT_EQ(s.initial.layers[0].ICBL, 10);
    // The 0.15 set beforehand serves as a marker: it must be gone, replaced by the upper limit of
    // the new first layer, which shows that the water was not carried over.
    EXPECT_NEAR(s.initial.layers[0].SH2O, s.soil.layers[0].props[simframe::SDUL], 1e-6);
}

TEST_F(SampleSoil, NewProfileStartsAtTheUpperLimit) {
    // Row 1 of the list is the sample profile; SEINIT follows with its line
    // about the new profile.
    s.initial.layers[0].SH2O = 0.05f;
    s.initial.layers[2].SNO3 = 0;
    s.initial.layers[1].SNO3 = 4;
    s.SELSW = 1;
    // The two zeros leave different menus: the first ends SEINIT, which opens by itself after the
    // choice of a profile, and the second ends the soil menu.
    Session a("1\n1\n0\n0\n");
    SESOIL(a.con, s);
    EXPECT_EQ(a.count("You chose another soil profile. Redefine initial conditions!"), 1);
    for (size_t l = 0; l < s.initial.layers.size(); ++l) {
        EXPECT_FLOAT_EQ(s.initial.layers[l].SH2O, s.soil.layers[l].props[simframe::SDUL]) << l;
    }
    // The third layer was set to 0 nitrate and the second to 4, so a 0 takes on the value of the
    // layer above it.
    EXPECT_FLOAT_EQ(s.initial.layers[2].SNO3, 4);
}

TEST_F(SampleSoil, PropertiesEditTheirLayers) {
    struct Case {
        int row;
        simframe::SoilProp prop;  // SLX1 stands in for row 4, the initial water
    };
    for (const Case& c : {Case{1, simframe::SDUL}, Case{2, simframe::SLLL}, Case{6, simframe::SLHW},
                          Case{10, simframe::SLX1}, Case{11, simframe::SLNI}}) {
        ExpState t = s;
        // The script picks the property row, then layer 2, enters 0, and uses the last two zeros
        // to leave the layer editor and the properties menu.
        Session a(std::to_string(c.row) + "\n2\n0\n0\n0\n");
        SEPROF(a.con, t);
        // 0 is always in proportion, also over a missing value (-99).
        EXPECT_FLOAT_EQ(t.soil.layers[1].props[c.prop], 0.0f) << c.row;
        // Comparing the whole of the third layer shows that an edit stays within the chosen layer.
        // Each row works on its own copy, so s remains the untouched reference.
        EXPECT_EQ(t.soil.layers[2], s.soil.layers[2]) << c.row;
    }
    ExpState t = s;
    // Row 4 edits the initial water content, which is stored in the initial conditions and not
    // among the soil properties, so it is checked apart from the table.
    Session a("4\n3\n0.1\n0\n0\n");
    SEPROF(a.con, t);
    EXPECT_FLOAT_EQ(t.initial.layers[2].SH2O, 0.1f);
}

TEST_F(SampleSoil, ExactScreens) {
    Session a("0\n");
    SESOIL(a.con, s);
    // The fields have fixed widths, and the trailing blanks are part of the comparison: 10
    // characters for the identifier, 5 for the texture, 12 for the file name and 30 for the path.
    const std::vector<std::string> soilMenu =
        blankLines(8) + std::vector<std::string>{
                            "         SOIL PROFILE SELECTION AND MODIFICATION",
                            "         =======================================",
                            "",
                            "      0. Return to Main Menu ",
                            "",
                            "      1. Soil Profile Selection ............[ VRKL910001 - SL   ",
                            "      2. Soil Profile File .................[ SOIL.SOL    ",
                            "      3. Soil Profile Path .................[ " + std::string(30, ' '),
                            "      4. Soil Profile Layer Thickness ......| ",
                            "      5. Soil Profile Parameters ...........| ",
                            "      6. Soil Surface Parameters ...........| ",
                            "",
                            "",
                            "",
                            "         SELECTION ? [ Default = 0 ] ===> ",
                        };
    EXPECT_EQ(a.screen(), soilMenu);

    // The layer lines from the profile as read.
    const auto text = [](const char* format, double v) {
        char b[40];
        std::snprintf(b, sizeof b, format, v);
        return std::string(b);
    };
    // A layer starts where the one above ends, and the first starts at 0. The format applies to
    // both edges: for 0 to 5 cm, "%6.2f" gives "  0.00 -   5.00" and "%3.0f." gives "  0. -   5.",
    // the dot being plain text in the format.
    const auto layerLine = [&](size_t l, const char* f, const std::string& rest) {
        const float top = l == 0 ? 0.0f : s.LAYBOT[l - 1];
        char number[8];
        std::snprintf(number, sizeof number, "%3d", static_cast<int>(l + 1));
        return "    " + std::string(number) + ")  " + text(f, top) + " - " + text(f, s.LAYBOT[l]) +
               rest;
    };
    std::vector<std::string> depths = blankLines(8) + std::vector<std::string>{
                                                          "         LAYER DEPTH MODIFICATION",
                                                          "         ========================",
                                                          "",
                                                          "      0)  RETURN TO THE MAIN MENU",
                                                      };
    // The title is padded to 30 characters, and the underline is 30 long whatever the length of
    // the title. In the same way the unit at the end of each layer line is padded to 10.
    std::vector<std::string> values = blankLines(8) + std::vector<std::string>{
                                                          "         DRAINED UPPER LIMIT           ",
                                                          "         " + std::string(30, '='),
                                                          "",
                                                          "      0)  RETURN TO THE MAIN MENU",
                                                      };
    // This has to stop the test and not just record a failure, since the loop below is written for
    // exactly nine layers.
    ASSERT_EQ(s.NLAYR, 9);
    for (size_t l = 0; l < 9; ++l) {
        depths.push_back(
            layerLine(l, "%6.2f", "........]  " + text("%6.2f", s.LAYTHK[l]) + " cm"));
        values.push_back(layerLine(
            l, "%3.0f.",
            " cm ........]  " + text("%10.4f", s.soil.layers[l].props[simframe::SDUL]) +
                "  cm3/cm3   "));
    }
    for (auto* v : {&depths, &values}) {
        *v = *v + std::vector<std::string>{"", "", "         SELECTION ? [ Default = 0 ] ===> "};
    }

    Session d("0\n");
    // SEDLYR takes the arrays and the count by reference and may write to them, so it gets copies;
    // the second screen still needs the profile as read.
    LayerArray LAYTHK = s.LAYTHK, LAYBOT = s.LAYBOT;
    int32_t n = s.NLAYR;
    SEDLYR(d.con, 'I', LAYTHK, n, LAYBOT, s.soil.depth);
    EXPECT_EQ(d.screen(), depths);

    Session v("0\n");
    // SEPLYR edits a flat array with one value per layer, so the property is first gathered from
    // the layer records.
    LayerArray sdul = soilLayers(s.soil, simframe::SDUL);
    SEPLYR(v.con, 'I', s.LAYTHK, s.NLAYR, s.LAYBOT, sdul, "DRAINED UPPER LIMIT", "cm3/cm3");
    EXPECT_EQ(v.screen(), values);
}
