// The genetics parameter file of an edited legume cultivar: its exact
// text, and the cultivar reader taking it back.
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "input/cultivars.hpp"
#include "input/ipsoil.hpp"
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

}  // namespace
