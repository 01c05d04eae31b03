// The cultivar menu and its coefficient editors: the genetics parameter
// file of an edited legume cultivar (its exact text, and the cultivar
// reader taking it back), the exact lists of the crop-group and cassava
// editors, the answers they take or refuse, and the cultivar menu's
// options, notices and lookups.
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "input/cultivars.hpp"
#include "input/ipsoil.hpp"
#include "input/sens.hpp"
#include "session.hpp"
#include "simframe/core/small.hpp"
#include "testdir.hpp"

using namespace input;
using inputtest::readText;
using inputtest::Session;
using inputtest::operator+;
using simframe::FileRef;
namespace fs = std::filesystem;

namespace {

class GeneticsFile : public inputtest::DataDirTest {};

TEST_F(GeneticsFile, TextAndReadBack) {
    // Values with more decimals than each field keeps.
    const std::vector<float> coef = {12.834f, 0.2494f, 19.04f,  7.0f,   15.46f,
                                     25.0f,   26.004f, 1.0304f, 374.6f, 180.04f,
                                     1.004f,  0.1704f, 23.04f,  2.054f, 10.04f};
    const std::string text = geneticsFileText("VR0001", "NEW CULTIVAR", "SB0602", coef);
    const std::string want =
        "*GENETICS PARAMETER INPUT FILE\n"
        "\n"
        "@VAR#  VAR-NAME........   ECO#  CSDL PPSEN PH2-5 PHT-7 PHT-8 PHT10 PHT13 LFMAX SLAVR "
        "SIZLF  XFRT WTPSD SFDUR SDPDV PODUR\n"
        "!                                  1     2     3     4     5     6     7     8     9    10"
        "    11    12    13    14    15\n"
        "VR0001 NEW CULTIVAR     SB0602 12.83 0.249  19.0   7.0  15.5 25.00 26.00 1.030  375. 180.0"
        "  1.00 0.170  23.0  2.05  10.0\n";
    EXPECT_EQ(text, want);

    std::ofstream("SBLGM981.CUL") << text;
    std::string INGENO = "VR0001", CNAME = "NEW CULTIVAR", ECONO;
    simframe::MiCultivar cultivar;
    Session a("");
    IPVAR(a.con, {"SBLGM981.CUL", ""}, 0, 'N', INGENO, CNAME, ECONO, "SB", cultivar);
    EXPECT_EQ(ECONO, "SB0602");
    const std::vector<float> written = {12.83f, 0.249f, 19.0f, 7.0f,  15.5f, 25.0f, 26.0f, 1.03f,
                                        375.0f, 180.0f, 1.0f,  0.17f, 23.0f, 2.05f, 10.0f};
    ASSERT_EQ(cultivar.coef.size(), written.size());
    for (size_t k = 0; k < written.size(); ++k) EXPECT_FLOAT_EQ(cultivar.coef[k], written[k]) << k;
}

// The sample cultivar's coefficients (VR0001 of the test cultivar file).
const std::vector<float> kVR0001 = {12.83f, 0.249f, 19.0f, 7.0f,  15.5f, 32.0f, 26.0f, 1.03f,
                                    375.0f, 180.0f, 1.0f,  0.17f, 23.0f, 2.05f, 10.0f};

// Each case: the answers, coefficient 6 after, and the title's count.
TEST_F(GeneticsFile, EditorAnswers) {
    struct Case {
        const char* answers;
        float sdpm;
        int screens;
    } cases[] = {
        {"\n", 32.0f, 1},          {"16\n0\n", 32.0f, 2},  // no coefficient 16: shown again
        {"6\n25\n\n", 25.0f, 2},   {"6\n\n\n", 32.0f, 2},  // a blank keeps the value
        {"6\nabc\n\n", 32.0f, 2},  {"6\n0\n\n", 0.0f, 2},  // a typed 0 is stored
        {"6\n-3\n4\n\n", 4.0f, 2}, {"1.5\nx\n", 32.0f, 2},
    };
    for (const Case& c : cases) {
        std::vector<float> coef = kVR0001;
        FileRef CFILE{"SBLGM980.CUL", ""};
        std::string CNAME = "KELLA MID";
        Session a(c.answers);
        SELGCF(a.con, 'I', CFILE, "VR0001", CNAME, "SB0602", coef);
        EXPECT_FLOAT_EQ(coef[5], c.sdpm) << c.answers;
        EXPECT_EQ(a.count("CULTIVAR SPECIFIC COEFFICIENTS"), c.screens) << c.answers;
        EXPECT_EQ(a.count("Please enter a value > 0; your current value is   -3.000\n"),
                  std::string(c.answers).find("-3") != std::string::npos ? 1 : 0);
        EXPECT_EQ(CFILE.name, "SBLGM980.CUL");
        EXPECT_TRUE(a.allRead()) << c.answers;
    }
}

// Each case: the versions saved before, the answers after -1, the file
// named after, and whether that file holds the new cultivar.
TEST_F(GeneticsFile, SavingVersions) {
    struct Case {
        std::vector<char> saved;
        std::string answers;
        const char* after;
        bool written;
    } cases[] = {
        {{}, "y\n", "SBLGM981.CUL", true},
        {{}, "n\n", "SBLGM980.CUL", false},  // version 0 kept, nothing saved
        {{'1'}, "y\nN\n", "SBLGM982.CUL", true},
        {{'1'}, "y\nx\n", "SBLGM982.CUL", true},  // only a yes overwrites
        {{'1'}, "y\ny\n", "SBLGM981.CUL", true},
        {{'1', '2', '3', '4', '5', '6', '7', '8', '9'},
         "y\nn\nn\nn\nn\nn\nn\nn\nn\nn\n",
         "SBLGM989.CUL",
         false},
    };
    for (const Case& c : cases) {
        for (const auto& e : fs::directory_iterator(".")) fs::remove(e.path());
        write("SBLGM980.CUL", "standard\n");
        for (char v : c.saved) write(std::string("SBLGM98") + v + ".CUL", "saved\n");
        std::vector<float> coef = kVR0001;
        FileRef CFILE{"SBLGM980.CUL", ""};
        std::string CNAME = "KELLA MID";
        Session a("6\n25\n-1\n" + c.answers);
        SELGCF(a.con, 'N', CFILE, "VR0001", CNAME, "SB0602", coef);
        EXPECT_EQ(CFILE.name, c.after) << c.answers;
        EXPECT_EQ(readText("SBLGM980.CUL"), "standard\n");
        const std::string text = readText(c.after);
        EXPECT_EQ(text.find("VR0001 NEW CULTIVAR     SB0602") != std::string::npos, c.written)
            << c.answers;
        EXPECT_EQ(simframe::rtrim(CNAME), c.written ? "NEW CULTIVAR" : "KELLA MID");
        // A replaced version is kept beside it.
        const bool replaced = c.written && std::count(c.saved.begin(), c.saved.end(), c.after[7]);
        EXPECT_EQ(fs::exists("SBLGM981.BAK"), replaced) << c.answers;
        EXPECT_FALSE(fs::exists(std::string(c.after) + ".NEW"));
        EXPECT_FLOAT_EQ(coef[5], 25.0f);
        EXPECT_TRUE(a.allRead()) << c.answers;
    }
}

// A version that cannot be kept as .BAK is not replaced: the keyed error
// SELGCF stops the program first.
TEST_F(GeneticsFile, ReplacedVersionWithoutItsBackup) {
    write("SBLGM980.CUL", "standard\n");
    write("SBLGM981.CUL", "saved\n");
    // The backup's name is a directory that cannot take the copy.
    fs::create_directories("SBLGM981.BAK/SBLGM981.CUL");
    const auto save = [] {
        std::vector<float> coef = kVR0001;
        FileRef CFILE{"SBLGM980.CUL", ""};
        std::string CNAME = "KELLA MID";
        Session a("6\n25\n-1\ny\ny\n");
        SELGCF(a.con, 'N', CFILE, "VR0001", CNAME, "SB0602", coef);
    };
    EXPECT_KEYED(save(), "Error key: SELGCF");
    EXPECT_EQ(readText("SBLGM981.CUL"), "saved\n");
}

TEST_F(GeneticsFile, EditorScreen) {
    std::vector<float> coef = kVR0001;
    FileRef CFILE{"SBLGM980.CUL", ""};
    std::string CNAME = "KELLA MID";
    Session a("\n");
    SELGCF(a.con, 'I', CFILE, "VR0001", CNAME, "SB0602", coef);
    const std::string five(5, ' '), ten(10, ' ');
    const std::vector<std::string> want =
        inputtest::blankLines(6) +
        std::vector<std::string>{
            std::string(20, ' ') + "CULTIVAR SPECIFIC COEFFICIENTS",
            std::string(20, ' ') + std::string(30, '='),
            "",
            five + "CULTIVAR :     KELLA MID       ",
            five + std::string(31, '-'),
            "",
            "",
            five + "Please Check the User's Guide For Definitions,",
            five + "Units, and Ranges of Coefficients.",
            "",
            five + "  1) CSDL  :  12.830" + ten + "  2) PPSEN :   0.249" + ten,
            five + "  3) EM-FL :  19.000" + ten + "  4) FL-SH :   7.000" + ten,
            five + "  5) FL-SD :  15.500" + ten + "  6) SD-PM :  32.000" + ten,
            five + "  7) FL-LF :  26.000" + ten + "  8) LFMAX :   1.030" + ten,
            five + "  9) SLAVR : 375.000" + ten + " 10) SIZLF : 180.000" + ten,
            five + " 11) XFRT  :   1.000" + ten + " 12) WTPSD :   0.170" + ten,
            five + " 13) SFDUR :  23.000" + ten + " 14) SDPDV :   2.050" + ten,
            five + " 15) PODUR :  10.000" + ten,
            "",
            five + "Please Enter Parameter # You Would Like To Modify [Default = 0] : ",
            five + "(Enter -1 to Save Values in File SBLGM980.CUL). ",
        };
    EXPECT_EQ(a.screen(), want);
}

// ---------------------------------------------------------------------------
// The crop-group and cassava editors.

const std::string k12(12, ' '), k20(20, ' ');

// The header both editors write after clearing the screen.
std::vector<std::string> editorHeader() {
    return inputtest::blankLines(7) + std::vector<std::string>{
                                          k20 + std::string(40, '='),
                                          k20 + "Current Values of Coefficients to Modify",
                                          k20 + std::string(40, '='),
                                          "",
                                          "",
                                          "",
                                      };
}

TEST(CoefficientEditors, MaizeList) {
    // P1 P2 P5 G2 G3 PHINT, as the maize cultivar record holds them.
    std::vector<float> coef = {220.0f, 0.3f, 780.0f, 750.0f, 8.5f, 38.9f};
    Session a("\n");
    SECRCF(a.con, 'I', "MZ", coef);
    const std::vector<std::string> want =
        editorHeader() +
        std::vector<std::string>{
            k12 + "0. End of changes",
            "",
            k12 + "1. P1 (Growing degree days from emergence to",
            k12 + "       end of juvenile phase)...................[  220.0",
            k12 + "2. P2 (Photoperiod sensitivity).................[    0.3",
            k12 + "3. P5 (Cumulative growing degree days from",
            k12 + "       silking to maturity).....................[  780.0",
            k12 + "4. G2 (Potential kernel number).................[  750.0",
            k12 + "5. G3 (Potential kernel growth rate)............[    8.5",
            k12 + "6. PHINT (Phyllochron interval).................[   38.9",
            "",
            "  Parameter choice [Default = 0] ===>  ",
        };
    EXPECT_EQ(a.screen(), want);
    EXPECT_TRUE(a.allRead());
}

TEST(CoefficientEditors, PotatoListWithoutG4) {
    // G2 G3 G4 PD P2 TC: the list skips G4 and numbers PD 3.
    std::vector<float> coef = {2000.0f, 22.5f, 0.8f, 0.9f, 0.6f, 17.0f};
    Session a("\n");
    SECRCF(a.con, 'I', "PT", coef);
    // The superscript two and the degree sign take one column each.
    const std::vector<std::string> want =
        editorHeader() + std::vector<std::string>{
                             k12 + "0. End of changes ",
                             "",
                             k12 + "1. G2 (Leaf expansion rate (cm\u00b2/m\u00b2/d))..........[ 2000.0",
                             k12 + "2. G3 (Tuber growth rate (g/m\u00b2/d))..............[   22.5",
                             k12 + "3. PD (Determinancy)............................[    0.9",
                             k12 + "4. P2 (Photoperiod sensitivity (dimensionless)).[   0.60",
                             k12 + "5. TC (Critical temperature (\u00b0C)................[   17.0",
                             "",
                             "  Parameter choice [Default = 0] ===>  ",
                         };
    EXPECT_EQ(a.screen(), want);

    Session b("3\n0.5\n0\n");
    SECRCF(b.con, 'N', "PT", coef);
    EXPECT_FLOAT_EQ(coef[3], 0.5f);  // PD
    EXPECT_FLOAT_EQ(coef[2], 0.8f);  // G4 untouched
}

// Every list: a bracket in its column (62 for rice and sugarcane) on
// every entry's last line, and the group's count of entries.
TEST(CoefficientEditors, EveryListHasItsBracketColumn) {
    struct Case {
        const char* crop;
        size_t entries, column;
    } cases[] = {{"ML", 7, 61}, {"MZ", 6, 61}, {"SG", 7, 61}, {"WH", 7, 61}, {"BA", 7, 61},
                 {"PT", 5, 61}, {"RI", 8, 62}, {"SC", 7, 62}, {"SU", 6, 61}, {"PI", 6, 61},
                 {"TR", 9, 61}, {"TN", 9, 61}, {"CO", 6, 61}};
    for (const Case& c : cases) {
        std::vector<float> coef;
        Session a("\n");
        SECRCF(a.con, 'I', c.crop, coef);
        size_t entries = 0;
        for (const std::string& l : a.screen()) {
            const size_t at = l.find('[');
            if (at == std::string::npos || l.find("Parameter choice") != std::string::npos)
                continue;
            ++entries;
            // Columns, not bytes: the PC's glyphs are two bytes in UTF-8.
            const std::string before = l.substr(0, at);
            const size_t columns = before.size() - std::count(before.begin(), before.end(), '\xC2');
            EXPECT_EQ(columns + 1, c.column) << c.crop << ": " << l;
        }
        EXPECT_EQ(entries, c.entries) << c.crop;
        const CoefficientGroup* g = coefficientGroup(c.crop);
        ASSERT_NE(g, nullptr) << c.crop;
        // Each entry's coefficient has its place in the group's record.
        EXPECT_EQ(g->record.size(), simframe::cultivarLayout(c.crop).count()) << c.crop;
        for (const GroupCoefficient& e : g->list) {
            EXPECT_NE(std::find(g->record.begin(), g->record.end(), e.name), g->record.end())
                << c.crop << " " << e.name;
        }
    }
    EXPECT_EQ(coefficientGroup("SB"), nullptr);
    EXPECT_EQ(coefficientGroup("CS"), nullptr);
}

// Each case: the crop, the answers, the coefficient changed and its value
// after, the lists shown, and how often the invalid and out-of-range
// messages and the value prompt were written.
TEST(CoefficientEditors, Answers) {
    struct Case {
        const char* crop;
        const char* answers;
        size_t index;
        float after;
        int lists, invalid, range, prompts;
    } cases[] = {
        {"SG", "\n", 0, 300.0f, 1, 0, 0, 0},         // blank: back
        {"SG", "8\n0\n", 0, 300.0f, 2, 0, 1, 0},     // no entry 8 in the sorghum list
        {"SG", "x\n0\n", 0, 300.0f, 2, 1, 0, 0},     // unreadable
        {"SG", "-1\n0\n", 0, 300.0f, 2, 0, 1, 0},
        {"SG", "1\n600\n\n\n320\n0\n", 0, 320.0f, 2, 0, 1, 2},  // above 500; blanks passed over
        {"SG", "1\nabc\n150\n0\n", 0, 150.0f, 2, 1, 0, 2},      // the lower bound holds
        {"SG", "7\n45,\n0\n", 6, 45.0f, 2, 0, 0, 1},            // free format
        {"WH", "1\n-0.05\n0\n", 0, -0.05f, 2, 0, 0, 1},
        {"WH", "1\n-0.06\n0.5\n0\n", 0, 0.5f, 2, 0, 1, 2},
        {"SC", "3\n12\n0\n", 2, 12.0f, 2, 0, 0, 1},  // LFMAX of sugarcane
        {"RI", "6\n4000\n0\n", 5, 4000.0f, 2, 0, 0, 1},  // the label's range is not applied
    };
    for (const Case& c : cases) {
        std::vector<float> coef(simframe::cultivarLayout(c.crop).count(), 300.0f);
        Session a(c.answers);
        SECRCF(a.con, 'I', c.crop, coef);
        EXPECT_FLOAT_EQ(coef[c.index], c.after) << c.crop << " " << c.answers;
        EXPECT_EQ(a.count("Current Values of Coefficients to Modify"), c.lists) << c.answers;
        EXPECT_EQ(a.count("  Invalid selection  - Please select again" + std::string(30, ' ') + "\n"),
                  c.invalid)
            << c.answers;
        EXPECT_EQ(a.count(" \a\nInput out of range - Please select again\n"), c.range) << c.answers;
        EXPECT_EQ(a.count(" Input new value : \n"), c.prompts) << c.answers;
        EXPECT_TRUE(a.allRead()) << c.answers;
    }
}

TEST(CoefficientEditors, ValuePrompt) {
    // Taro's P1 is prompted under a four-character name, right-aligned.
    std::vector<float> coef(9, 1.0f);
    coef[0] = 1250.0f;
    Session a("1\n1300\n0\n");
    SECRCF(a.con, 'I', "TR", coef);
    EXPECT_EQ(a.count("\n The current value of  P1   is 1250.000\n\n Input new value : \n"), 1);
    EXPECT_FLOAT_EQ(coef[0], 1300.0f);
    Session b("2\n0\n0\n");
    SECRCF(b.con, 'I', "MZ", coef);
    EXPECT_EQ(b.count("\n The current value of P2    is    1.000\n"), 1);
}

TEST(CoefficientEditors, CassavaList) {
    std::vector<float> coef = {450.0f, 25.0f, 0.35f, 18.0f, 100.0f, 1.2f, 160.0f, 0.025f,
                               1.15f,  500.0f, 180.0f, 50.0f, 150.0f, 250.0f, 60.0f};
    Session a("\n");
    SECSCF(a.con, 'I', coef);
    const std::string k15(15, ' '), dots(10, '.');
    const std::vector<std::string> want =
        editorHeader() + std::vector<std::string>{
                             k15 + " 1. DUB1" + dots + "[ 450.0]   2. DUBR" + dots + "[  25.0]",
                             k15 + " 3. DESP" + dots + "[  0.35]   4. PHCX" + dots + "[  18.0]",
                             k15 + " 5. S#PE" + dots + "[ 100.0]   6. S#FX" + dots + "[  1.20]",
                             k15 + " 7. S#PX" + dots + "[ 160.0]   8. SWNX" + dots + "[ 0.025]",
                             k15 + " 9. L#IS" + dots + "[  1.15]  10. L#IP" + dots + "[ 500.0]",
                             k15 + "11. LALX" + dots + "[ 180.0]  12. LAXA" + dots + "[  50.0]",
                             k15 + "13. LAL3" + dots + "[ 150.0]  14. LAWS" + dots + "[ 250.0]",
                             k15 + "15. LFLI" + dots + "[  60.0]",
                             "",
                             std::string(14, ' ') + "  Parameter choice [Default = 0] ===>  ",
                         };
    EXPECT_EQ(a.screen(), want);

    // 16 is out of range; 0.005 is below every coefficient's bound.
    Session b("16\n8\n0.005\n0.03\n0\n");
    SECSCF(b.con, 'I', coef);
    EXPECT_FLOAT_EQ(coef[7], 0.03f);
    EXPECT_EQ(b.count("Input out of range - Please select again\n"), 2);
    EXPECT_EQ(b.count(" The current value of SWNX  is    0.025\n"), 2);
    EXPECT_TRUE(b.allRead());
}

// ---------------------------------------------------------------------------
// The cultivar menu.

class CultivarMenu : public inputtest::DataDirTest {
  protected:
    void SetUp() override {
        DataDirTest::SetUp();
        copyFixtures({"SBLGM980.CUL", "SBLGM980.ECO"});
        s.RNMODE = 'I';
        s.SELSW = 1;
        s.cultivars = {"SB", "VR0001", "KELLA MID"};
        s.cultivarFile = {"SBLGM980.CUL", ""};
        s.ecotypeFile = {"SBLGM980.ECO", ""};
        s.cultivar = {"VR0001", "KELLA MID", "SB0602", kVR0001};
        s.ECONAM = "MID-LATITUDE";
        s.MATGRP = 6;
    }
    ExpState s;
};

const std::string k9(9, ' ');

TEST_F(CultivarMenu, Screen) {
    Session a("\n");
    SEVAR(a.con, s);
    const std::vector<std::string> want =
        inputtest::blankLines(8) +
        std::vector<std::string>{
            std::string(15, ' ') + "CULTIVAR SELECTION AND MODIFICATION",
            std::string(15, ' ') + std::string(35, '='),
            "",
            "      0. Return to Main Menu ",
            "",
            "      1. Cultivar Selection ................[ VR0001 - KELLA MID       ",
            "      2. Cultivar Parameter File ...........[ SBLGM980.CUL",
            "      3. Cultivar Parameter Modification ...| ",
            "      4. Ecotype Selection .................[ SB0602 - MID-LATITUDE    ",
            "",
            "",
            k9 + "SELECTION ? [ Default = 0 ] ===> ",
        };
    EXPECT_EQ(a.screen(), want);
    EXPECT_TRUE(a.allRead());
}

// A saved cultivar: the menu names the new version and cultivar, notes
// the non-standard file, and both places of the cultivar's name agree.
// Choosing the standard file again finds the cultivar there silently.
TEST_F(CultivarMenu, SaveThenSwitchVersions) {
    Session a("3\n6\n25\n-1\ny\n0\n");
    SEVAR(a.con, s);
    const std::vector<std::string> screen = a.screen();
    ASSERT_EQ(screen.size(), 22u);
    EXPECT_EQ(screen[13], "      1. Cultivar Selection ................[ VR0001 - NEW CULTIVAR    ");
    EXPECT_EQ(screen[14], "      2. Cultivar Parameter File ...........[ SBLGM981.CUL");
    EXPECT_EQ(screen[17], k9 + "The NON-STANDARD Cultivar File SBLGM981.CUL is selected.");
    EXPECT_EQ(screen[18], k9 + "Please reselect cultivar [Option 1].");
    EXPECT_EQ(s.cultivar.VRNAME, "NEW CULTIVAR");
    EXPECT_EQ(s.cultivars.INGENO, "VR0001");
    EXPECT_EQ(s.cultivar.ECONO, "SB0602");
    EXPECT_FLOAT_EQ(s.cultivar.coef[5], 25.0f);
    EXPECT_NE(readText("SBLGM981.CUL").find("VR0001 NEW CULTIVAR     SB0602"), std::string::npos);

    // Back to the standard file, then to the saved one: no lists shown.
    Session b("2\n1\n2\n2\n0\n");
    SEVAR(b.con, s);
    EXPECT_EQ(b.count("VARIETY SELECTION"), 0);
    EXPECT_EQ(b.count("ECOTYPE SELECTION"), 0);
    EXPECT_EQ(b.count("NON-STANDARD"), 2);
    EXPECT_EQ(s.cultivarFile.name, "SBLGM981.CUL");
    EXPECT_EQ(simframe::rtrim(s.cultivars.CNAME), "NEW CULTIVAR");
    EXPECT_FLOAT_EQ(s.cultivar.coef[5], 25.0f);
    EXPECT_EQ(s.SELSW, 1);
    Session c("2\n1\n0\n");
    SEVAR(c.con, s);
    EXPECT_EQ(s.cultivars.CNAME, "KELLA MID");
    EXPECT_EQ(s.cultivar.VRNAME, "KELLA MID");
    EXPECT_FLOAT_EQ(s.cultivar.coef[5], 32.0f);
    EXPECT_EQ(c.count("NON-STANDARD"), 1);
    EXPECT_TRUE(c.allRead());
}

// A version that does not exist is noted until another is chosen; the
// cultivar is not looked up in it.
TEST_F(CultivarMenu, MissingVersion) {
    Session a("2\n3\n\n1\n2\n1\n0\n");
    SEVAR(a.con, s);
    EXPECT_EQ(a.count("You selected a file which does not exist."), 1);
    const std::string notice = "\n" + k9 + "File SBLGM982.CUL does not exist.\n" + k9 +
                               "Please select another file.\n\n\n\n" + k9 + "SELECTION ?";
    // After the choice and after option 1, which does nothing meanwhile.
    EXPECT_EQ(a.count(notice), 2);
    EXPECT_EQ(a.count("VARIETY SELECTION"), 0);
    EXPECT_EQ(s.cultivarFile.name, "SBLGM980.CUL");
    EXPECT_EQ(a.count("CULTIVAR SELECTION AND MODIFICATION"), 4);
    EXPECT_TRUE(a.allRead());
}

// Option 1 shows the cultivar list, the ecotype is then looked up without
// one (a missing one falls back to the default); option 4 shows the
// ecotype list.
TEST_F(CultivarMenu, CultivarAndEcotypeLists) {
    Session a("1\n2\n0\n");
    SEVAR(a.con, s);
    EXPECT_EQ(a.count("VARIETY SELECTION"), 1);
    EXPECT_EQ(a.count("ECOTYPE SELECTION"), 0);
    EXPECT_EQ(s.cultivars.INGENO, "VR0002");
    EXPECT_EQ(s.cultivars.CNAME, "KELLA LATE");
    EXPECT_EQ(s.cultivar.ECONO, "DFAULT");
    EXPECT_EQ(s.SELSW, 1);
    Session b("4\n2\n0\n");
    SEVAR(b.con, s);
    EXPECT_EQ(b.count("ECOTYPE SELECTION"), 1);
    EXPECT_EQ(s.cultivar.ECONO, "SB0602");
    EXPECT_EQ(s.ECONAM, "MID-LATITUDE");
    EXPECT_TRUE(b.allRead());
}

// Which editor option 3 opens, and whether the crop has the ecotype row
// and step: sugarcane edits its group's list but has ecotypes like the
// legumes.
TEST_F(CultivarMenu, EditorAndEcotypeStepByCrop) {
    write("SCVRC980.CUL",
          "*SUGARCANE CULTIVARS\n"
          "@VAR#  VAR-NAME........   ECO#     P1 RATPT LFMAX    G1   PI1   PI2 DTTPI\n"
          "SC0001 TEST CANE        SC0001  3800.   3.0  12.0   2.0  70.0 150.0 1200.\n");
    write("SCVRC980.ECO",
          "*SUGARCANE ECOTYPES\n"
          "@ECO#  ECONAME......... PG TG\n"
          "DFAULT DEFAULT CANE      1  1\n"
          "SC0001 HUMID TROPICS     2  1\n");
    write("MZVRC980.CUL",
          "*MAIZE CULTIVARS\n"
          "@VAR#  VAR-NAME........   ECO#     P1    P2    P5    G2    G3 PHINT\n"
          "MZ0001 TEST HYBRID      IB0001  220.0 0.300 780.0 750.0  8.50 38.90\n");
    write("CSVRC980.CUL", "*CASSAVA CULTIVARS\n");
    struct Case {
        const char* crop;
        const char* file;
        const char* code;
        const char* answers;
        const char* editor;  // a text of the editor's list, shown twice
        bool ecotypes;
    } cases[] = {
        {"SC", "SCVRC980", "SC0001", "3\n3\n14\n0\n1\n1\n4\n2\n0\n", "RATPOT (Maximum #", true},
        {"MZ", "MZVRC980", "MZ0001", "3\n1\n250\n0\n4\n1\n1\n0\n", "P1 (Growing degree",
         false},
        {"CS", "CSVRC980", "CS0001", "3\n1\n400\n0\n0\n", " 1. DUB1", false},
        {"FA", "FAFAL980", "", "3\n0\n", nullptr, false},
    };
    for (const Case& c : cases) {
        ExpState m;
        m.RNMODE = 'I';
        m.SELSW = 1;
        m.cultivars = {c.crop, c.code, "OLD NAME"};
        m.cultivarFile = {std::string(c.file) + ".CUL", ""};
        m.ecotypeFile = {std::string(c.file) + ".ECO", ""};
        m.cultivar.VARNO = c.code;
        m.cultivar.coef.assign(simframe::cultivarLayout(c.crop).count(), 1.0f);
        Session a(c.answers);
        SEVAR(a.con, m);
        EXPECT_TRUE(a.allRead()) << c.crop;
        EXPECT_EQ(a.count(" 4. Ecotype Selection"), c.ecotypes ? a.count("SELECTION ? [") : 0)
            << c.crop;
        if (c.editor) {
            EXPECT_EQ(a.count(c.editor), 2) << c.crop;
        }
        EXPECT_EQ(a.count("CULTIVAR SPECIFIC COEFFICIENTS"), 0) << c.crop;
        if (std::string(c.crop) == "SC") {
            // LFMAX edited, then read from the file again by option 1.
            EXPECT_EQ(a.count(" The current value of LFMAX is    1.000\n"), 1);
            EXPECT_FLOAT_EQ(m.cultivar.coef[2], 12.0f);
            EXPECT_EQ(a.count("VARIETY SELECTION"), 1);
            EXPECT_EQ(a.count("ECOTYPE SELECTION"), 1);
            EXPECT_EQ(m.cultivar.ECONO, "SC0001");
            EXPECT_EQ(m.ECONAM, "HUMID TROPICS");
        }
        if (std::string(c.crop) == "MZ") {
            EXPECT_EQ(a.count("VARIETY SELECTION"), 1);
            EXPECT_EQ(a.count("ECOTYPE SELECTION"), 0);
            EXPECT_EQ(m.cultivars.CNAME, "TEST HYBRID");
        }
    }
}

// The main menu's cultivar row opens the cultivar menu and shows the name
// it leaves.
TEST_F(CultivarMenu, FromTheMainMenu) {
    s.RUNNO = 2;
    Session a("3\n3\n6\n25\n-1\ny\n0\n0\n");
    SENS(a.con, s);
    EXPECT_TRUE(a.allRead());
    EXPECT_EQ(a.count("CULTIVAR SELECTION AND MODIFICATION"), 2);
    EXPECT_EQ(a.count("  3. Cultivar ................  NEW CULTIVAR        MAT : 6"), 1);
    EXPECT_EQ(s.cultivarFile.name, "SBLGM981.CUL");
}

}  // namespace
