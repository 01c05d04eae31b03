// The nitrogen, water and residue menus on a console over string streams:
// their screens and switches, the switch menus, the automatic settings,
// the codes each menu writes back after its event editor, and the sample
// treatment's events in the editors.  (The end of the input inside these
// menus is tested with the other menus in sens_test.cpp.)
#include <cstdlib>
#include <functional>
#include <sstream>

#include <gtest/gtest.h>

#include "fortio/fortio.hpp"
#include "input/fertilizer.hpp"
#include "input/irrigation.hpp"
#include "input/residue.hpp"
#include "input/sens.hpp"
#include "sample.hpp"
#include "screen/cp437.hpp"
#include "session.hpp"

using namespace input;
using inputtest::blankLines;
using inputtest::Session;
using inputtest::operator+;
using vortatest::lines;
using vortatest::readText;

namespace {

// A soybean of 1991 with the nitrogen and water balances on and every
// management on reported dates; two events of each list.
ExpState base() {
    ExpState s;
    s.RNMODE = 'I';
    s.RUNNO = 1;
    s.cultivars.CR = "SB";
    s.options = {'Y', 'Y', 'Y', 'N', 'N', 'N', 'N', 'N'};
    s.methods.NSWIT = 1;
    s.management = {'R', 'R', 'R', 'R', 'R'};
    s.outputs.WAOUT = 'Y';
    s.outputs.NIOUT = 'Y';
    // The menu tests compare with these numbers, because a refused answer must leave them alone:
    // IMDEP 30, ITHRL 50, IRAMT 10 and IREFF 1 here, NMDEP 30, NMTHR 50 and NAMNT 25 in the next
    // line.
    s.autoIrrig = {30, 50, 100, "GS000", "IR001", 10, 1};
    s.autoNitro = {30, 50, 25, "FE001", "GS000"};
    s.NMATER = 1;
    s.initial.ICRE = 1;
    s.initial.ICRN = 1;
    // The amounts add up to 45, so adding an event of 40 must give a total of 85.
    s.irrigation = {{91150, "IR001", 20, 0}, {91200, "IR004", 25, 0}};
    simframe::MiFertilizer f;
    f.FDATE = 91146;
    f.FMCD = "FE005";
    f.FACD = "AP025";
    f.FAMN = 20;
    f.FDEP = 10;
    // The list holds a copy, so f can be changed for the second event, which keeps the depth of
    // 10. The amounts 20 and 15 make 35.
    s.fertilizer = {f};
    f.FDATE = 91180;
    f.FMCD = "FE001";
    f.FACD = "AP001";
    f.FAMN = 15;
    s.fertilizer.push_back(f);
    simframe::MiResidue r;
    r.RDATE = 91120;
    r.RCOD = "RE001";
    r.RAMT = 1500;
    r.RDEP = 15;
    r.RINP = 100;
    s.residue = {r};
    // Just the date and the code change, so both events hold 1500. This code has blanks where
    // digits belong, and turns into RE003 once the editor has written it back.
    r.RDATE = 91140;
    r.RCOD = "RE  3";
    s.residue.push_back(r);
    return s;
}

using Menu = std::function<void(Console&, ExpState&)>;
// The wrappers give the three menus one type, so that a test can loop over them or keep them in a
// table.
const Menu kSEFERT = [](Console& c, ExpState& s) { SEFERT(c, s); };
const Menu kSEIRR = [](Console& c, ExpState& s) { SEIRR(c, s); };
const Menu kSERES = [](Console& c, ExpState& s) { SERES(c, s); };

struct Menus {
    // The state outlives a single call: a second menu run on the same Menus goes on with what the
    // first one changed.
    ExpState s = base();
    std::unique_ptr<Session> session;
    Session& operator()(const Menu& menu, const std::string& answers) {
        // This destroys the session before it, so a reference returned by an earlier call must not
        // be used after the next one.
        session = std::make_unique<Session>(answers);
        menu(session->con, s);
        // An unread answer means that the menu asked less than expected or was left early, so each
        // run also checks the number of questions.
        EXPECT_TRUE(session->allRead()) << answers;
        return *session;
    }
};

}  // namespace

// ---------------------------------------------------------------------------
// The nitrogen menus.

TEST(NitrogenMenu, ExactScreenAndTheWaterBalanceItTurnsOn) {
    Menus r;
    // Nitrogen is on and water off. Entering the menu settles this by turning water on, even if
    // the first answer is 0.
    r.s.options.WATER = 'N';
    const Session& a = r(kSEFERT, "0\n");
    EXPECT_EQ(r.s.options.WATER, 'Y');
    // Trailing blanks count in the comparison: the management text fills 25 characters and the
    // fixation text 15, whatever they say.
    const std::vector<std::string> expected =
        blankLines(8) +
        std::vector<std::string>{
            "         NITROGEN MANAGEMENT AND MODIFICATION",
            "         ====================================",
            "",
            "      0. Return to Main Menu ",
            "",
            "      1. Nitrogen Balance Simulation .......] Y",
            "      2. N-Fertilizer Management ...........] FIELD SCHEDULE-YRDOY     ",
            "      3. Automatic N-Fertilizer Management .] ",
            "      4. Enter N-Fertilizer Interactive ....| ",
            "      5. Nitrogen Fixation .................] N-FIX SIMULAT. ",
            "      6. Nitrogen Fixation Characteristics..| ",
            "      7. Nitrogen Output File ..............] Y",
            "",
            "",
            "         SELECTION ? [ Default = 0 ] ===> ",
        };
    EXPECT_EQ(a.screen(), expected);
    EXPECT_EQ(r.s.sensTexts.nitrogen, "FIELD SCHEDULE-YRDOY     ");

    // Without the nitrogen balance the water balance is left, the texts say so.
    Menus off;
    off.s.options.NITRO = 'N';
    off.s.options.WATER = 'N';
    off(kSEFERT, "0\n");
    EXPECT_EQ(off.s.options.WATER, 'N');
    EXPECT_EQ(off.s.sensTexts.nitrogen, fortio::padTo("NO N-BALANCE SIMULATION", 25));
    EXPECT_EQ(off.s.sensTexts.fixation, std::string(15, ' '));
    // Without a screen nothing is set.
    Menus quiet;
    quiet.s.RNMODE = 'N';
    quiet.s.options.WATER = 'N';
    // The 0 is still expected to be read, although no output appears.
    EXPECT_EQ(quiet(kSEFERT, "0\n").out.str(), "");
    EXPECT_EQ(quiet.s.options.WATER, 'N');
}

TEST(NitrogenMenu, BalanceSwitchOpensTheRiceMethodsWhenTurnedOff) {
    struct Case {
        const char* crop;
        char NITRO;
        const char* answers;
        char newNITRO;
        int32_t NSWIT;
        bool methods;
    };
    // The first 1 flips the balance. For rice going from Y to N the methods menu opens and needs
    // an answer of its own, so that row has one 0 more than the maize row. In the last row the
    // inner 1 turns nitrogen on again, NSWIT returns to 1, and the two zeros leave the two menus.
    const Case cases[] = {
        {"RI", 'Y', "1\n0\n0\n", 'N', 0, true},    {"MZ", 'Y', "1\n0\n", 'N', 0, false},
        {"RI", 'N', "1\n0\n", 'Y', 1, false},      {"SB", 'N', "1\n0\n", 'Y', 1, false},
        {"RI", 'Y', "1\n1\n0\n0\n", 'Y', 1, true},  // the methods menu turns it on again
    };
    // The fertilizer and residue menus have the same switch as their item 1, so one table serves
    // both.
    for (const Menu& menu : {kSEFERT, kSERES}) {
        for (const Case& c : cases) {
            Menus r;
            r.s.cultivars.CR = c.crop;
            r.s.options.NITRO = c.NITRO;
            // NSWIT starts in step with NITRO, so that the flip has to change both.
            r.s.methods.NSWIT = c.NITRO == 'Y' ? 1 : 0;
            const Session& a = r(menu, c.answers);
            EXPECT_EQ(r.s.options.NITRO, c.newNITRO) << c.crop << c.answers;
            EXPECT_EQ(r.s.methods.NSWIT, c.NSWIT) << c.crop << c.answers;
            EXPECT_EQ(a.count("Nitrogen Simulation Methods") > 0, c.methods) << c.crop << c.answers;
            EXPECT_EQ(r.s.options.WATER, 'Y');  // never changed by the switch
        }
    }
}

TEST(NitrogenMenu, SwitchMenusOfFertilizerResidueAndIrrigation) {
    struct Case {
        int answer;
        const char* fert;  // FERTI NITRO WATER after SWFERT
        const char* res;   // RESID NITRO WATER after SWRES
        const char* irr;   // IRRIG WATER after SWIRR
    };
    // From FERTI, RESID and IRRIG "X" with both balances off.
    const Case cases[] = {
        {0, "XNN", "XNN", "XN"}, {1, "NYY", "NYY", "NY"}, {2, "RYY", "RYY", "RY"},
        {3, "DYY", "DYY", "DY"}, {4, "AYY", "AYY", "AY"}, {5, "XNN", "XNN", "FY"},
        {6, "XNN", "XNN", "PY"}, {7, "XNN", "XNN", "WY"}, {8, "XNN", "XNN", "XN"},
        {9, "XNN", "XNN", "XN"},
    };
    // X stands for no management, so it shows where an answer changed nothing. Answers 1 to 4 set
    // N, R, D and A and turn the balances on. In the fertilizer and residue menus 5 turns nitrogen
    // off, which it already is here. Irrigation has F, P and W at 5 to 7 and turns water off at 8.
    // A 9 changes nothing.
    for (const Case& c : cases) {
        const std::string answer = std::to_string(c.answer) + "\n";
        char F = 'X', R = 'X', I = 'X', N = 'N', W = 'N';
        Session a(answer);
        SWFERT(a.con, 'I', F, N, W, "");
        EXPECT_EQ(std::string({F, N, W}), c.fert) << c.answer;
        // The menus change the switches through references, so both go back to N before the next
        // one runs.
        N = W = 'N';
        Session b(answer);
        SWRES(b.con, 'I', R, N, W, "");
        EXPECT_EQ(std::string({R, N, W}), c.res) << c.answer;
        W = 'N';
        Session d(answer);
        SWIRR(d.con, 'I', I, W, "");
        EXPECT_EQ(std::string({I, W}), c.irr) << c.answer;
    }
    // Turning the balance off keeps the management.
    char F = 'R', N = 'Y', W = 'Y';
    Session a("5\n");
    SWFERT(a.con, 'I', F, N, W, "FIELD SCHEDULE-YRDOY");
    EXPECT_EQ(std::string({F, N, W}), "RNY");
    EXPECT_EQ(a.count("         CURRENT N-FERTILIZER MANAGEMENT ===> FIELD SCHEDULE-YRDOY\n"
                      "         SELECTION (#) ? [ Default = 0 ] ---> "),
              1);
    Session b("8\n");
    char I = 'R';
    // W is still Y from the fertilizer menu above, which makes its change to N visible here. The
    // management letter stays R, as it did there.
    SWIRR(b.con, 'I', I, W, "RAINFED");
    EXPECT_EQ(std::string({I, W}), "RN");
    EXPECT_EQ(b.count("      8. No Water Stress / No Water Balance Simulation ..|\n"), 1);
}

TEST(NitrogenMenu, AutomaticApplicationAndRhizobia) {
    struct Case {
        const char* answers;  // in AUTFER
        float NMTHR, NAMNT, NMDEP;
        int32_t material;
    };
    // A row gives an item of AUTFER and the answer to it. A value equal to that of base() means a
    // blank or refused answer. The threshold refuses 0 and 100.5 but takes 100, the amount refuses
    // -1 but takes 0 and 5000, and the depth takes 199.9 but not 200. The material 16.6 is rounded
    // to 17, while 0.3 and 18 leave it at 1.
    const Case cases[] = {
        {"1\n\n", 50, 25, 30, 1},          {"1\n0\n", 50, 25, 30, 1},
        {"1\n100\n", 100, 25, 30, 1},      {"1\n100.5\n", 50, 25, 30, 1},
        {"2\n-1\n", 50, 25, 30, 1},        {"2\n0\n", 50, 0, 30, 1},
        {"2\n5000\n", 50, 5000, 30, 1},    {"3\n200\n", 50, 25, 30, 1},
        {"3\n199.9\n", 50, 25, 199.9f, 1}, {"4\n5\n", 50, 25, 30, 5},
        {"4\n16.6\n", 50, 25, 30, 17},     {"4\n18\n", 50, 25, 30, 1},
        {"4\n0.3\n", 50, 25, 30, 1},       {"4\n\n", 50, 25, 30, 1},
    };
    for (const Case& c : cases) {
        Menus r;
        // The 3 opens AUTFER, the first 0 behind the row's answers leaves it and the second leaves
        // SEFERT.
        const Session& a = r(kSEFERT, "3\n" + std::string(c.answers) + "0\n0\n");
        const auto& n = r.s.autoNitro;
        EXPECT_FLOAT_EQ(n.NMTHR, c.NMTHR) << c.answers;
        EXPECT_FLOAT_EQ(n.NAMNT, c.NAMNT) << c.answers;
        EXPECT_FLOAT_EQ(n.NMDEP, c.NMDEP) << c.answers;
        EXPECT_EQ(r.s.NMATER, c.material) << c.answers;
        // The automatic code follows the material number after the menu.
        EXPECT_EQ(n.NCODE, "TL" + fortio::fmt("(I3.3)", c.material)) << c.answers;
        // (Shown on the menu's last display.)
        const std::string shown = a.out.str().substr(a.out.str().rfind("AUTOMATIC NITROGEN"));
        EXPECT_NE(shown.find("      4. Material Code ............................ (#)] " +
                             fortio::padTo(c.material == 5    ? "Urea"
                                           : c.material == 17 ? "Potassium nitrate"
                                                              : "Ammonium nitrate",
                                           25)),
                  std::string::npos)
            << c.answers;
    }
    // Not visiting AUTFER leaves the code.
    Menus r;
    r(kSEFERT, "0\n");
    EXPECT_EQ(r.s.autoNitro.NCODE, "FE001");

    struct Fix {
        const char* answers;
        float ICRE, ICRN;
    };
    // Item 1 is ICRE and item 2 ICRN. ICRE takes 0.5 and refuses 1.5, ICRN takes the limit 0 and
    // refuses -0.1, and a blank answer keeps the value.
    const Fix fixes[] = {{"1\n0.5\n", 0.5f, 1}, {"2\n0\n", 1, 0}, {"1\n1.5\n", 1, 1},
                         {"2\n-0.1\n", 1, 1},   {"1\n\n", 1, 1},  {"2\n1\n", 1, 1}};
    for (const Fix& f : fixes) {
        Menus fx;
        fx(kSEFERT, "6\n" + std::string(f.answers) + "0\n0\n");
        EXPECT_FLOAT_EQ(fx.s.initial.ICRE, f.ICRE) << f.answers;
        EXPECT_FLOAT_EQ(fx.s.initial.ICRN, f.ICRN) << f.answers;
    }
    // Fixation strategy and the output switch.
    Menus sw;
    // The 5 opens the choice of fixation, where 3 gives U. The 7 then flips the output file from Y
    // to N.
    sw(kSEFERT, "5\n3\n7\n0\n");
    EXPECT_EQ(sw.s.options.SYMBI, 'U');
    EXPECT_EQ(sw.s.outputs.NIOUT, 'N');
}

TEST(NitrogenMenu, CodesAreWrittenBackOnlyAfterTheEditor) {
    Menus r;
    // The 3 goes to the strategy menu and sets FERTI to D; the editor is not opened. The next run
    // continues with that D.
    r(kSEFERT, "2\n3\n0\n");
    EXPECT_EQ(r.s.fertilizer[0].FACD, "AP025");  // not edited: the code stays
    r(kSEFERT, "4\nq\n0\n");
    EXPECT_EQ(r.s.fertilizer[0].FACD, "AP002");  // method 25 is taken as 2
    EXPECT_EQ(r.s.fertilizer[0].FMCD, "FE005");
    EXPECT_EQ(r.s.fertilizer[1].FACD, "AP001");
    // An event added in the editor gets its codes; the total follows.
    r.s.management.FERTI = 'R';
    // After the a come the date, the amount 50, depth and material with 5 each, and method 11. The
    // event is placed by date between 91146 and 91180, hence index 1 below, and the total is 20 +
    // 50 + 15 = 85.
    r(kSEFERT, "4\na\n91160\n50\n5\n5\n11\nq\n0\n");
    ASSERT_EQ(r.s.fertilizer.size(), 3u);
    EXPECT_EQ(r.s.fertilizer[1].FDATE, 91160);
    EXPECT_EQ(r.s.fertilizer[1].FMCD, "FE005");
    EXPECT_EQ(r.s.fertilizer[1].FACD, "AP011");
    EXPECT_FLOAT_EQ(r.s.fertNitrogen, 85);
    // With an automatic management the editor shows the list and the
    // notice, reads one answer and returns.
    Menus a;
    a.s.management.FERTI = 'A';
    // The e is used up by the notice and starts no edit; the 0 then leaves the menu. Urea is the
    // material of FE005, so finding it proves that the list was shown.
    const Session& sa = a(kSEFERT, "4\ne\n0\n");
    EXPECT_EQ(sa.count("This option is not available for the current N-fertilizer"), 1);
    EXPECT_EQ(sa.count("Urea"), 1);
    EXPECT_EQ(a.s.fertilizer.size(), 2u);
}

// ---------------------------------------------------------------------------
// The water menus.

TEST(WaterMenu, ExactScreenWithoutTheWaterBalance) {
    Menus r;
    // The conflict between the two balances is settled the other way round here than in the
    // nitrogen menu: water stays off and nitrogen is dropped.
    r.s.options.WATER = 'N';
    const Session& a = r(kSEIRR, "0\n");
    EXPECT_EQ(r.s.options.NITRO, 'N');  // no nitrogen balance without water
    const std::vector<std::string> expected =
        blankLines(8) +
        std::vector<std::string>{
            "         WATER AND IRRIGATION MANAGEMENT AND MODIFICATION",
            "         ================================================",
            "",
            "      0. Return to Main Menu ",
            "",
            "      1. Water Balance Simulation ..........] N",
            "      2. Irrigation Management .............] NO WATER BALANCE SIMULATION   ",
            "      3. Automatic Irrigation Control ......] -9.000  -9.0",
            "      4. Automatic Irrigation-Fixed Amount..] -9.000 mm",
            "      5. Irrigation Efficiency .............] 1.00",
            "      6. Enter Irrigation Interactive ......| ",
            "      7. Water Output File .................] Y",
            "",
            "         To be able to simulate the nitrogen balance,",
            "         Please turn water balance simulation ON !",
            "",
            "",
            "         SELECTION ? [ Default = 0 ] ===> ",
        };
    EXPECT_EQ(a.screen(), expected);
}

TEST(WaterMenu, AutomaticValuesShownByManagement) {
    struct Case {
        char IRRIG;
        const char* text;
        const char* row3;
        const char* row4;
    };
    // Row 3 shows the depth and the threshold, row 4 the fixed amount, and -9 marks a value that
    // the management does not use. A and P refill the profile and need no amount, while F and W
    // use all three. The unknown letter X gets a blank text and no values.
    const Case cases[] = {
        {'R', "ACCORDING FIELD SCHEDULE-YRDOY", "-9.000  -9.0", "-9.000 mm"},
        {'D', "ACCORDING FIELD SCHEDULE-DAP", "-9.000  -9.0", "-9.000 mm"},
        {'N', "RAINFED", "-9.000  -9.0", "-9.000 mm"},
        {'A', "AUTOMATIC IRRIGAT-REFILL PROF", "30.000  50.0", "-9.000 mm"},
        {'P', "FIELD SCHEDULE & AUT REFILL PR", "30.000  50.0", "-9.000 mm"},
        {'F', "AUTOMATIC IRRIGAT-FIXED AMOUNT", "30.000  50.0", "10.000 mm"},
        {'W', "FIELD SCHEDULE & AUT. FIXED AM", "30.000  50.0", "10.000 mm"},
        {'X', "", "-9.000  -9.0", "-9.000 mm"},
    };
    for (const Case& c : cases) {
        Menus r;
        r.s.management.IRRIG = c.IRRIG;
        const Session& a = r(kSEIRR, "0\n");
        // The text is padded to 30 characters and followed by the line end, so leftover characters
        // from a longer text would be noticed.
        EXPECT_EQ(a.count("] " + fortio::padTo(c.text, 30) + "\n"), 1) << c.IRRIG;
        EXPECT_EQ(a.count("Control ......] " + std::string(c.row3) + "\n"), 1) << c.IRRIG;
        EXPECT_EQ(a.count("Amount..] " + std::string(c.row4) + "\n"), 1) << c.IRRIG;
        EXPECT_EQ(a.count("Please turn water balance simulation ON !"), 0);
        EXPECT_EQ(r.s.options.NITRO, 'Y');
    }
}

TEST(WaterMenu, ValueAnswers) {
    struct Case {
        const char* answers;
        float IMDEP, ITHRL, IRAMT, IREFF;
        char WATER, WAOUT;
    };
    // In the first four rows 3 opens AUTIRR, 1 or 2 picks the depth or the threshold, and the
    // final 0 leaves it again. Where a row expects the value of base() after an answer, the answer
    // was refused: a negative threshold, an amount of 0, an efficiency of 0 or 1.01. Items 1 and 7
    // are switches, so 1 given twice ends at Y.
    const Case cases[] = {
        {"3\n1\n0\n0\n", 30, 50, 10, 1, 'Y', 'Y'},  // no depth of 0
        {"3\n1\n45.5\n0\n", 45.5f, 50, 10, 1, 'Y', 'Y'},
        {"3\n2\n150\n0\n", 30, 150, 10, 1, 'Y', 'Y'},  // no upper limit
        {"3\n2\n-5\n2\n\n0\n", 30, 50, 10, 1, 'Y', 'Y'},
        {"4\n0\n", 30, 50, 10, 1, 'Y', 'Y'},
        {"4\n12.5\n", 30, 50, 12.5f, 1, 'Y', 'Y'},
        {"5\n1.01\n", 30, 50, 10, 1, 'Y', 'Y'},
        {"5\n0\n", 30, 50, 10, 1, 'Y', 'Y'},
        {"5\n0.8\n", 30, 50, 10, 0.8f, 'Y', 'Y'},
        {"1\n", 30, 50, 10, 1, 'N', 'Y'},
        {"1\n1\n", 30, 50, 10, 1, 'Y', 'Y'},
        {"7\n", 30, 50, 10, 1, 'Y', 'N'},
    };
    for (const Case& c : cases) {
        Menus r;
        // The 0 added here leaves SEIRR itself.
        r(kSEIRR, std::string(c.answers) + "0\n");
        const auto& a = r.s.autoIrrig;
        EXPECT_FLOAT_EQ(a.IMDEP, c.IMDEP) << c.answers;
        EXPECT_FLOAT_EQ(a.ITHRL, c.ITHRL) << c.answers;
        EXPECT_FLOAT_EQ(a.IRAMT, c.IRAMT) << c.answers;
        EXPECT_FLOAT_EQ(a.IREFF, c.IREFF) << c.answers;
        EXPECT_EQ(r.s.options.WATER, c.WATER) << c.answers;
        EXPECT_EQ(r.s.outputs.WAOUT, c.WAOUT) << c.answers;
    }
}

TEST(WaterMenu, StrategyDecidesWhetherTheListIsEditable) {
    // Field schedule with automatic refill (6): YYDDD dates, an addition.
    Menus r;
    r.s.management.IRRIG = 'N';
    // The 2 opens the strategies and 6 picks the schedule with refill. The next 6 is read by the
    // water menu again and opens the editor, where an event of date 91210, amount 40 and operation
    // 4 is added.
    const Session& a = r(kSEIRR, "2\n6\n6\na\n91210\n40\n4\nq\n0\n");
    EXPECT_EQ(r.s.management.IRRIG, 'P');
    ASSERT_EQ(r.s.irrigation.size(), 3u);
    EXPECT_EQ(r.s.irrigation[2].IDATE, 91210);
    EXPECT_EQ(r.s.irrigation[2].IROP, "IR004");
    // 20 + 25 + 40, over three events.
    EXPECT_FLOAT_EQ(r.s.irrigAmount, 85);
    EXPECT_EQ(r.s.irrigApplications, 3);
    EXPECT_EQ(a.count("Irrigation application date   [YRDOY]"), 1);
    // Automatic refill (4): the list is shown, not edited.
    Menus b;
    // The a answers the notice and adds nothing, so the list still has two events afterwards.
    const Session& sb = b(kSEIRR, "2\n4\n6\na\n0\n");
    EXPECT_EQ(b.s.management.IRRIG, 'A');
    EXPECT_EQ(sb.count("This option is not available for the current irrigation"), 1);
    EXPECT_EQ(sb.count("Sprinkler, mm"), 1);
    EXPECT_EQ(b.s.irrigation.size(), 2u);
    // Codes that are not edited stay; an edit writes them back.
    Menus c;
    // The number is still understood as 4 with the blank inside, and the blank becomes a zero when
    // the code is written back.
    c.s.irrigation[1].IROP = "IR0 4";
    c(kSEIRR, "0\n");
    EXPECT_EQ(c.s.irrigation[1].IROP, "IR0 4");
    const Session& sc = c(kSEIRR, "6\nq\n0\n");
    EXPECT_EQ(c.s.irrigation[1].IROP, "IR004");
    // The name behind the amount shows that the blank did not keep operation 4 from being found in
    // the table.
    EXPECT_EQ(
        sc.count("     25.0    " + cp437::utf8(0xB3) + " " + fortio::padTo("Sprinkler, mm", 25)),
        1);
}

// ---------------------------------------------------------------------------
// The residue menus.

TEST(ResidueMenu, ExactScreenWithTheWaterBalanceNotice) {
    Menus r;
    // Unlike the nitrogen menu, this one leaves WATER at N and shows a notice instead; item 1
    // still reads Y.
    r.s.options.WATER = 'N';
    const Session& a = r(kSERES, "0\n");
    EXPECT_EQ(r.s.options.WATER, 'N');
    const std::vector<std::string> expected =
        blankLines(8) +
        std::vector<std::string>{
            "         RESIDUE MANAGEMENT AND MODIFICATION",
            "         ===================================",
            "",
            "      0. Return to Main Menu ",
            "",
            "      1. Nitrogen Balance Simulation .......] Y",
            "      2. Residue Management ................] FIELD SCHEDULE-YRDOY     ",
            "      3. Automatic Residue Management ......] ",
            "      4. Enter Residue Interactive .........| ",
            "      5. Nitrogen Output File ..............] Y",
            "",
            "",
            "         To be able to simulate the nitrogen balance,",
            "         Please turn on the water balance simulation!",
            "",
            "",
            "",
            "         SELECTION ? [ Default = 0 ] ===> ",
        };
    EXPECT_EQ(a.screen(), expected);
    // The automatic option is not available: the notice and the pause.
    const Session& b = r(kSERES, "3\n\n5\n0\n");
    EXPECT_EQ(b.count("\n     Option Currently Not Available\n"
                      "\n Pause - Please enter a blank line (to continue) or a DOS command.\n"),
              1);
    EXPECT_EQ(r.s.outputs.NIOUT, 'N');
}

TEST(ResidueMenu, CodesWrittenBackWhenTheEditorIsLeftByACommand) {
    // The notice of a management without events: the codes stay.
    Menus r;
    r.s.management.RESID = 'N';
    // With management N the q answers the notice and the editor is not entered. The same answers
    // with R below do rewrite the code.
    r(kSERES, "4\nq\n0\n");
    EXPECT_EQ(r.s.residue[1].RCOD, "RE  3");
    r.s.management.RESID = 'R';
    r(kSERES, "4\nq\n0\n");
    EXPECT_EQ(r.s.residue[1].RCOD, "RE003");
    // Event 1 to type 3; an event without a type gets RE000.
    r.s.residue[1].RCOD = "RE";
    // Three blank answers keep the date, amount and depth of event 1, the 3 is its new type, and
    // four more blanks keep the rest. The Q shows that a command may be upper case. Event 2 is
    // rewritten as well, although it was not edited.
    r(kSERES, "4\ne\n1\n\n\n\n3\n\n\n\n\nQ\n0\n");
    EXPECT_EQ(r.s.residue[0].RCOD, "RE003");
    EXPECT_EQ(r.s.residue[1].RCOD, "RE000");
    // Deleting event 1 and adding one: entry order, the total of the list.
    r(kSERES, "4\nd\n1\na\n91100\n800\n10\n1\n\n\n\n\nq\n0\n");
    ASSERT_EQ(r.s.residue.size(), 2u);
    EXPECT_EQ(r.s.residue[0].RDATE, 91140);
    EXPECT_EQ(r.s.residue[1].RDATE, 91100);
    EXPECT_EQ(r.s.residue[1].RCOD, "RE001");
    EXPECT_FLOAT_EQ(r.s.residueAmount, 2300);
}

// ---------------------------------------------------------------------------
// The display limits.

TEST(ManagementMenus, DisplayLimitsEndTheProgram) {
    struct Case {
        const char* key;
        Menu menu;
        std::string answer;  // shows the menu again
    };
    // The answers are ones that bring the menu back without leaving it. SEFIX and SWIRR are called
    // with mode N, so the displays are counted there too.
    const Case cases[] = {
        {"SEFERT", kSEFERT, "x\n"},
        {"AUTFER", [](Console& c, ExpState& s) { AUTFER(c, 'I', s.autoNitro, s.NMATER); }, "9\n"},
        {"SEFIX", [](Console& c, ExpState& s) { SEFIX(c, 'N', s.initial.ICRE, s.initial.ICRN); },
         "x\n"},
        {"SWFERT",
         [](Console& c, ExpState& s) {
             SWFERT(c, 'I', s.management.FERTI, s.options.NITRO, s.options.WATER, "");
         },
         "x\n"},
        {"SEIRR", kSEIRR, "8\n"},
        {"AUTIRR",
         [](Console& c, ExpState& s) { AUTIRR(c, 'I', s.autoIrrig.ITHRL, s.autoIrrig.IMDEP); },
         "x\n"},
        {"SWIRR",
         [](Console& c, ExpState& s) { SWIRR(c, 'N', s.management.IRRIG, s.options.WATER, ""); },
         "x\n"},
        {"SERES", kSERES, "x\n"},
        {"SWRES",
         [](Console& c, ExpState& s) {
             SWRES(c, 'I', s.management.RESID, s.options.NITRO, s.options.WATER, "");
         },
         "x\n"},
    };
    for (const Case& c : cases) {
        std::string answers;
        // Answering 25 displays asks for a 26th, which is one too many.
        for (int k = 0; k < 25; ++k) answers += c.answer;
        // The 25th display still takes an answer.
        Menus ok;
        // One repeated answer is cut off and a 0 takes its place: 24 repeats and the 0 use exactly
        // 25 displays, and the menu returns normally.
        ok(c.menu, answers.substr(c.answer.size()) + "0\n");
        // The state and the session are made inside the block, so the failing run starts fresh.
        // The line break behind the key keeps a longer key with the same beginning from matching.
        EXPECT_KEYED(
            {
                ExpState s = base();
                Session a(answers + "0\n");
                c.menu(a.con, s);
            },
            "Error key: " + std::string(c.key) + "\n")
            << c.key;
    }
}

// ---------------------------------------------------------------------------
// The sample's first treatment in the editors.

namespace {

// The events of level 1 of a section of the sample's experiment details
// file: the data lines under its "@" line, as they stand.
std::vector<std::string> sampleEvents(const std::string& fileX, const std::string& header) {
    std::vector<std::string> rows;
    bool inside = false;
    for (const std::string& l : lines(readText(fileX))) {
        // The header has to stand at the start of the line. It begins with @ itself, so without
        // the continue it would end the list at once.
        if (l.rfind(header, 0) == 0) {
            inside = true;
            continue;
        }
        if (!inside) continue;
        // An empty line, a new section or another header line ends the block.
        if (l.empty() || l[0] == '*' || l[0] == '@') break;
        // The level is right-justified in the first two columns, so level 10 does not match. Lines
        // of other levels are passed over without ending the search.
        if (l.substr(0, 2) == " 1") rows.push_back(l);
    }
    return rows;
}

}  // namespace

using inputtest::SampleMainMenu;

TEST_F(SampleMainMenu, FertilizerEditorOfTreatmentOne) {
    ExpState s = treatmentOne();
    // Stops if building the state has already failed, because the events and code numbers used
    // below would then mean nothing.
    ASSERT_FALSE(HasFailure());
    // The date column holds year and day with R, which is the form the expected rows are built in.
    ASSERT_EQ(s.management.FERTI, 'R');
    ASSERT_EQ(s.fertilizer.size(), 2u);
    Session a("4\nq\n0\n");
    SEFERT(a.con, s);
    const std::string text = a.out.str();
    Session editor("");
    // Leaving the editor shows the menu again, so the output is cut before the last clearing of
    // the screen. What remains ends with the editor's display, and a second Session lends its
    // screen() to pick that out.
    editor.out << text.substr(0, text.rfind("\x1b[2J"));
    const std::string bar = cp437::utf8(0xB3);
    // The three codes are the left end, the junction and the right end of a line. The column
    // widths add up to 72; with five junctions, two ends and the leading blank a line is 80
    // characters wide.
    const auto rule = [](const char* ends) {
        const size_t widths[] = {3, 6, 8, 7, 26, 22};
        std::string codes(1, ends[0]);
        for (size_t k = 0; k < 6; ++k) {
            if (k) codes += ends[1];
            codes += std::string(widths[k], '\xC4');
        }
        return " " + cp437::utf8(codes + ends[2]);
    };
    // The names of the codes' numbers (characters 4-5).
    const auto name = [](const auto& table, const std::string& code, size_t n) {
        // FE005 has 05 at these characters, which gives index 4, since the tables count from 0.
        // The characters must hold a number of at least 1: stoi throws on other text, and 0 would
        // point before the table.
        return fortio::padTo(table[static_cast<size_t>(std::stoi(code.substr(3, 2)) - 1)], n);
    };
    std::vector<std::string> expected = {
        " \x1b[0;0H",
        "         INTERACTIVE DATA ENTRY FOR FERTILIZER",
        "         =====================================",
        rule("\xDA\xC2\xBF"),
        " " + bar + " # " + bar + " Date " + bar + " Amount " + bar + " Depth " + bar +
            fortio::padTo(" Fertilizer Type", 26) + bar + fortio::padTo(" Application Method", 22) +
            bar,
        " " + bar + "   " + bar + "      " + bar + "  Kg/Ha " + bar + "    cm " + bar +
            std::string(26, ' ') + bar + std::string(22, ' ') + bar,
        rule("\xC3\xC5\xB4"),
    };
    for (size_t k = 0; k < 2; ++k) {
        const auto& f = s.fertilizer[k];
        // A blank behind each number fills its column: F7.1 and a blank make the 8 of the amount,
        // F6.1 and a blank the 7 of the depth.
        expected.push_back(" " + bar + " " + std::to_string(k + 1) + " " + bar +
                           std::to_string(f.FDATE) + " " + bar + fortio::fmt("(F7.1)", f.FAMN) +
                           " " + bar + fortio::fmt("(F6.1)", f.FDEP) + " " + bar + " " +
                           name(kFertilizerMaterials, f.FMCD, 25) + bar + " " +
                           name(kApplicationMethods, f.FACD, 21) + bar);
    }
    expected.push_back(rule("\xC0\xC1\xD9"));
    expected.push_back("");
    expected.push_back("         (E)dit, (A)dd an event, (D)elete, (Q)uit (" +
                       cp437::utf8("\xC4\xC4\xD9") + " = Done)  ");
    EXPECT_EQ(editor.screen(), expected);
}

TEST_F(SampleMainMenu, IrrigationTotalsOfTreatmentOne) {
    ExpState s = treatmentOne();
    ASSERT_FALSE(HasFailure());
    // The water applications of the sample's level 1 (operations 1-5), and
    // that it has events of other operations too.
    float amount = 0;
    int32_t applications = 0, others = 0;
    for (const std::string& l : sampleEvents("VRKL9101.SBX", "@I IDATE")) {
        // The operation stands in columns 12 to 14 and the value in 16 to 20. Blanks give 0 for
        // both, which puts the line among the others.
        const int op = std::atoi(l.substr(11, 3).c_str());
        const float value = std::strtof(l.substr(15, 5).c_str(), nullptr);
        // The sum is taken from the text of the file and not from the state, so it is an
        // independent figure to hold the state's totals against.
        if (op >= 1 && op <= 5 && value > 0) {
            amount += value;
            ++applications;
        } else {
            ++others;
        }
    }
    // Without an event to leave out, equal totals would not show that other operations are
    // excluded.
    ASSERT_GT(others, 0);
    EXPECT_FLOAT_EQ(s.irrigAmount, amount);
    EXPECT_EQ(s.irrigApplications, applications);
    // The editor counts the same after an edit that keeps the first event.
    s.irrigAmount = 0;
    s.irrigApplications = 0;
    // The empty answers keep the date and the operation of event 1, and its own amount is typed in
    // again with three decimals. The edit changes no value but makes the editor add up the list.
    Session a("6\ne\n1\n\n" + fortio::fmt("(F8.3)", s.irrigation[0].IRVAL) + "\n\nq\n0\n");
    SEIRR(a.con, s);
    EXPECT_TRUE(a.allRead());
    EXPECT_FLOAT_EQ(s.irrigAmount, amount);
    EXPECT_EQ(s.irrigApplications, applications);
}
