// The genetics parameter file of an edited legume cultivar: its exact
// text, and the cultivar reader taking it back.
#include <fstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "input/cultivars.hpp"
#include "input/ipsoil.hpp"
#include "session.hpp"
#include "testdir.hpp"

using namespace input;
using inputtest::Session;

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

}  // namespace
