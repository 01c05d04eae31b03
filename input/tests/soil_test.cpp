// The soil profile, cultivar and ecotype readers, the model layers and the
// initial conditions and soil analysis readers.
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "input/ipslin.hpp"
#include "input/ipsoil.hpp"
#include "testdir.hpp"

using namespace input;
using inputtest::cols;
using simframe::MiSoil;

namespace {

// Text that is already wide enough is returned whole, never cut, so an overlong value would run
// into the next column of a fixed-column line.
std::string rj(const std::string& text, size_t width = 5) {
    return text.size() >= width ? text : std::string(width - text.size(), ' ') + text;
}

// A first-block layer line: depth, SLLL, SDUL, SSAT, SLOC; the other values
// fixed.
struct Layer {
    // The defaults pass the reader's checks, with SLLL below SDUL below SSAT. A test names only
    // the depth and the values it wants to break, in this order.
    std::string depth, lll = "0.080", dul = "0.200", sat = "0.350", oc = "1.00";
};
// The depth ends in column 6, and the fifteen values follow from column 14 in fields of six: value
// k, counted from 0, starts at 14 + 6k. SLLL is thus at 14, SDUL at 20, SSAT at 26 and SLOC, the
// seventh, at 50.
std::string layerLine(const Layer& l) {
    const std::vector<std::string> v = {l.lll,  l.dul, l.sat,   "1.000", "2.500",
                                        "1.40", l.oc,  "12.0",  "20.0",  "0.0",
                                        "0.10", "6.2", "-99.0", "8.0",   "-99.0"};
    std::string line = cols({{2, rj(l.depth)}, {8, "A1"}});
    for (size_t k = 0; k < v.size(); ++k) {
        // The line so far is put back at column 1 and one more field is added, so the columns are
        // counted from the start of the line in every step.
        line = cols({{1, line}, {14 + 6 * static_cast<int>(k), rj(v[k], 6)}});
    }
    return line + "\n";
}
// Only the first value of the second block is given; the other fourteen are -99.0, the missing
// value. The tests look at this first value alone, as second[0].
std::string secondLine(const std::string& depth, const std::string& first) {
    std::string line = cols({{2, rj(depth)}, {8, rj(first, 6)}});
    for (int k = 1; k < 15; ++k) line = cols({{1, line}, {8 + 6 * k, rj("-99.0", 6)}});
    return line + "\n";
}
std::string profile(const std::string& code, const std::vector<Layer>& layers,
                    const std::string& second = "") {
    std::string t =
        cols({{1, "*" + code}, {14, "TEST"}, {26, "SL"}, {32, rj("50.")}, {38, "TEST LOAM"}}) +
        "\n";
    t += "@SITE        COUNTRY          LAT     LONG SCS FAMILY\n";
    t += cols({{2, "KELLA"},
               {14, "TESTLAND"},
               {26, rj("38.250", 8)},
               {35, rj("-91.500", 8)},
               {44, "LOAMY"}}) +
         "\n";
    t += " BN     0.13   6.0  0.50   76.  1.00  0.80 IB001 IB001 IB001 -99\n";
    t += "@  SLB  SLMH  SLLL  SDUL  SSAT\n";
    for (const Layer& l : layers) t += layerLine(l);
    return t + second;
}
// The SLOC values 1, 2 and 3 show which layers went into a mean. The middle layer has SSAT equal
// to SDUL, to reach the correction that raises SSAT.
const std::vector<Layer> kThree = {{"10.", "0.080", "0.200", "0.350", "1.00"},
                                   {"25.", "0.090", "0.210", "0.210", "2.00"},
                                   {"50.", "0.100", "0.220", "0.360", "3.00"}};

struct SoilRead {
    std::string ID_SOIL;
    int32_t NLAYR = 0;
    LayerArray LAYBOT{}, LAYTHK{};
    MiSoil soil;
};

class Soil : public inputtest::DataDirTest {
  protected:
    // The id is copied into the result because IPSOIL may change it, and the caller can then check
    // what it became. The input stream is empty, so a call that asked a question in this mode
    // would get no answer.
    SoilRead readSoil(const std::string& id, char WATER = 'Y', FileRef file = {"SOIL.SOL", ""}) {
        SoilRead r;
        r.ID_SOIL = id;
        std::istringstream in;
        std::ostringstream out;
        Console con(in, out);
        IPSOIL(con, 'Q', file, 0, WATER, r.ID_SOIL, r.NLAYR, r.LAYBOT, r.LAYTHK, r.soil);
        return r;
    }
    // at() throws for a layer that was not read, so a short profile fails the test instead of
    // giving a stray value.
    static float prop(const SoilRead& r, size_t layer, simframe::SoilProp p) {
        return r.soil.layers.at(layer).props[p];
    }
};

}  // namespace

TEST_F(Soil, LayersOfAProfile) {
    struct Case {
        std::vector<float> depths, bottoms, thicknesses;
    };
    // The usual bottoms are 5, 15, 30, 45, 60, 90 and then every 30 cm, with the last one at the
    // depth of the soil. For 50 cm that would leave 45 to 50 as a layer of 5 cm, so the 20 cm
    // below 30 are halved into 40 and 50. A last layer of 20 cm, as in 180 to 200, stays as it is.
    const Case cases[] = {
        // The thin last layer is evened out with the one above.
        {{10, 25, 50}, {5, 15, 30, 40, 50}, {5, 10, 15, 10, 10}},
        {{5, 15, 30, 45, 60, 90}, {5, 15, 30, 45, 60, 90}, {5, 10, 15, 15, 15, 30}},
        {{3}, {3}, {3}},
        {{20, 200},
         {5, 15, 30, 45, 60, 90, 120, 150, 180, 200},
         {5, 10, 15, 15, 15, 30, 30, 30, 30, 20}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.depths));
        // The array is zeroed first, since the copy fills only the depths given; their number goes
        // to defineLayers separately.
        LayerArray DS{};
        std::copy(c.depths.begin(), c.depths.end(), DS.begin());
        int32_t NLAYR = 0;
        LayerArray LAYBOT{}, LAYTHK{};
        float DEPMAX = 0;
        defineLayers(static_cast<int32_t>(c.depths.size()), DS, NLAYR, LAYBOT, LAYTHK, DEPMAX);
        ASSERT_EQ(NLAYR, static_cast<int32_t>(c.bottoms.size()));
        // Only the first NLAYR entries are compared, so the test says nothing about what stands
        // behind them.
        EXPECT_EQ(std::vector<float>(LAYBOT.begin(), LAYBOT.begin() + NLAYR), c.bottoms);
        EXPECT_EQ(std::vector<float>(LAYTHK.begin(), LAYTHK.begin() + NLAYR), c.thicknesses);
        EXPECT_EQ(DEPMAX, c.bottoms.back());
    }
    // Thickness-weighted means: 0-20 and 20-60 cm onto 5, 15, 30, 45, 60.
    LayerArray DS{20, 60}, v{0.2f, 0.3f}, LAYBOT{5, 15, 30, 45, 60, 90};
    // The values are replaced in place: v holds two input layers before the call and five model
    // layers after it. The result 5 is the number of model layers down to 60 cm; the bottom at 90
    // lies below the data and is not counted. The layer from 15 to 30 takes 5 cm of 0.2 and 10 cm
    // of 0.3, which gives about 0.267.
    EXPECT_EQ(matchLayers(2, DS, v, LAYBOT), 5);
    EXPECT_FLOAT_EQ(v[0], 0.2f);
    EXPECT_FLOAT_EQ(v[1], 0.2f);
    EXPECT_FLOAT_EQ(v[2], (5 * 0.2f + 10 * 0.3f) / 15);
    EXPECT_FLOAT_EQ(v[3], 0.3f);
    EXPECT_FLOAT_EQ(v[4], 0.3f);
}

TEST_F(Soil, Profiles) {
    // In this style a death test runs in a child process that starts the test again from its
    // beginning, so everything above such a check must be repeatable.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // The wanted profile is the second in the file, so the reader has to pass over a complete one
    // first. Only this one has a second block; the other shows that the values of a missing block
    // stay -99.
    write("SOIL.SOL", "*SOILS: TEST\n\n" + profile("KBFA920002", kThree) +
                          profile("VRKL910001", kThree,
                                  secondLine("10.", "5.5") + secondLine("25.", "5.8") +
                                      secondLine("50.", "6.4")));
    // Layers 10, 25 and 50 cm on the model layers 5, 15, 30, 40, 50.
    const SoilRead r = readSoil("vrkl910001");
    // The id was asked for in small letters and comes back in capitals, both in the caller's
    // variable and in the profile.
    EXPECT_EQ(r.ID_SOIL, "VRKL910001");
    EXPECT_EQ(r.soil.id, "VRKL910001");
    ASSERT_EQ(r.NLAYR, 5);
    EXPECT_EQ(r.soil.layers.size(), 5u);
    EXPECT_EQ(r.soil.layers[3].SLB, 40.0f);
    EXPECT_EQ(r.LAYTHK[4], 10.0f);
    EXPECT_FLOAT_EQ(prop(r, 0, simframe::SLOC), 1.0f);
    // The model layer from 5 to 15 cm is half in the first soil layer and half in the second, so 1
    // and 2 give 1.5. The next, 15 to 30, takes 10 cm of the second and 5 cm of the third.
    EXPECT_FLOAT_EQ(prop(r, 1, simframe::SLOC), 1.5f);
    EXPECT_FLOAT_EQ(prop(r, 2, simframe::SLOC), (10 * 2.0f + 5 * 3.0f) / 15);
    EXPECT_FLOAT_EQ(prop(r, 3, simframe::SLOC), 3.0f);
    EXPECT_FLOAT_EQ(prop(r, 4, simframe::SLOC), 3.0f);
    // Saturation equal to the drained upper limit is raised by 0.01.
    EXPECT_FLOAT_EQ(prop(r, 2, simframe::SSAT), (10 * 0.22f + 5 * 0.36f) / 15);
    EXPECT_FLOAT_EQ(r.soil.layers[1].second[0], 5.65f);
    EXPECT_EQ(r.soil.SLPF, 0.8f);
    EXPECT_EQ(r.soil.LAT, 38.25f);
    EXPECT_EQ(r.soil.code4, "-99");
    EXPECT_EQ(r.soil.family, "LOAMY");
    EXPECT_EQ(readSoil("KBFA920002").soil.layers[0].second[0], -99.0f);

    // No soil code: one layer, no file needed.
    const SoilRead none = readSoil("-99", 'Y', {"NOFILE.SOL", ""});
    EXPECT_EQ(none.NLAYR, 1);
    EXPECT_EQ(none.soil.SLPF, 1.0f);
    // Not in SOIL.SOL: the institute's file; in neither: no profile without
    // water, a keyed error with it.
    write("KB.SOL", "*SOILS: KB\n" + profile("KBXX990001", kThree));
    EXPECT_EQ(readSoil("KBXX990001").soil.id, "KBXX990001");
    EXPECT_EQ(readSoil("KBXX990002", 'N').NLAYR, 1);
    // The report names the profile and every file searched.
    EXPECT_KEYED(readSoil("KBXX990002"),
                 "Soil profile: KBXX990002   Files searched: SOIL.SOL KB.SOL(.|\n)*not in the soil "
                 "file(.|\n)*IPSOIL");

    struct Bad {
        const char* what;
        std::string text;
        std::string error;
    };
    std::vector<Layer> many;
    for (int i = 1; i <= 21; ++i) many.push_back({std::to_string(5 * i) + "."});
    // Every text but the last two breaks a single rule of an otherwise complete profile. A code
    // line without its surface line counts as a profile that is not there, and the depth "1o." has
    // a letter in place of the zero.
    const Bad bad[] = {
        {"21 layers", profile("VRKL910001", many), "more than 20 layers(.|\n)*Line: +26 +"},
        {"saturation below the upper limit",
         profile("VRKL910001", {{"10."}, {"20.", "0.1", "0.3", "0.25"}}),
         "SSAT below(.|\n)*Line: +7 +"},
        {"upper limit below the lower limit", profile("VRKL910001", {{"10.", "0.3", "0.2"}}),
         "SDUL below(.|\n)*Line: +6 +"},
        {"second block depths",
         profile("VRKL910001", kThree, secondLine("10.", "5.") + secondLine("20.", "5.")),
         "second layer block does not end(.|\n)*Line: +10 +"},
        {"second block count", profile("VRKL910001", kThree, secondLine("10.", "5.")),
         "has not as many layers"},
        {"no surface line", "*VRKL910001\n KELLA\n", "not in the soil file"},
        {"a value that does not convert", profile("VRKL910001", {{"1o."}}),
         "does not convert(.|\n)*Line: +6 +"},
    };
    for (const Bad& b : bad) {
        SCOPED_TRACE(b.what);
        write("SOIL.SOL", b.text);
        EXPECT_KEYED(readSoil("VRKL910001"), b.error + "(.|\n)*Error key: IPSOIL");
    }
    EXPECT_KEYED(readSoil("VRKL910001", 'Y', {"NOFILE.SOL", ""}),
                 "could not be opened(.|\n)*NOFILE.SOL(.|\n)*IPSOIL");
}

TEST_F(Soil, Cultivars) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    copyFixtures({"SBLGM980.CUL"});
    // The helper also checks, on each successful read, that the ecotype returned through the
    // argument equals the one in the record and that the record carries the cultivar asked for.
    // The name FROM FILEX must give way to the one in the file.
    const auto read = [](std::string INGENO, const std::string& crop = "SB",
                         const std::string& file = "SBLGM980.CUL") {
        std::istringstream in;
        std::ostringstream out;
        Console con(in, out);
        std::string CNAME = "FROM FILEX", ECONO;
        simframe::MiCultivar c;
        IPVAR(con, {file, ""}, 0, 'Q', INGENO, CNAME, ECONO, crop, c);
        EXPECT_EQ(c.ECONO, ECONO);
        EXPECT_EQ(c.VARNO, INGENO);
        return c;
    };
    const simframe::MiCultivar c = read("VR0002");
    EXPECT_EQ(c.VRNAME, "KELLA LATE");
    EXPECT_EQ(c.ECONO, "SB0902");
    ASSERT_EQ(c.coef.size(), 15u);
    EXPECT_FLOAT_EQ(c.coef[0], 12.45f);
    EXPECT_FLOAT_EQ(c.coef[14], 11.0f);
    EXPECT_KEYED(read("VR0009"), "not in the cultivar file(.|\n)*Line: +5 +Error key: IPVAR");
    EXPECT_KEYED(read("VR0001", "SB", "NONE.CUL"), "could not be opened(.|\n)*IPVAR");

    // A coefficient that is not positive, in any legume line read.
    const std::string good =
        "VR0001 KELLA MID        SB0602 12.83 0.249  19.0   7.0  15.5 32.00 26.00 1.030  375. "
        "180.0  1.00 0.170  23.0  2.05  10.0\n";
    struct Bad {
        int coefficient;  // 1-based
        const char* error;
    };
    const Bad bad[] = {{8, "LFMAX"},  {9, "SLAVR"},  {10, "SIZLF"}, {11, "XFRT"},
                       {12, "WTPSD"}, {14, "SDPDV"}, {13, "SFDUR"}, {15, "PODUR"}};
    for (const Bad& b : bad) {
        SCOPED_TRACE(b.error);
        std::string line = good;
        // Coefficient c stands in the six columns from 31 + 6(c - 1), and the last - 1 turns the
        // column into a string index. Coefficient 8 starts at column 73, index 72. The replacement
        // is also six characters, so the others stay in place.
        line.replace(static_cast<size_t>(31 + 6 * (b.coefficient - 1) - 1), 6, "   0.0");
        line.replace(0, 6, "VR0003");
        write("BAD.CUL", "*CULTIVARS\n" + line + good);
        EXPECT_KEYED(read("VR0001", "SB", "BAD.CUL"),
                     std::string(b.error) + "(.|\n)*Line: +2 +Error key: IPVAR");
    }
    // Maize reads its six coefficients; the legume checks are not its own.
    write("MZ.CUL",
          "*MAIZE\nKL0001 VARDA HYBRID     IB0001 200.0 0.300 800.0 700.0  8.50 "
          "38.90\n");
    const simframe::MiCultivar mz = read("KL0001", "MZ", "MZ.CUL");
    // The crop code decides how many coefficients are read: 6 for MZ here and 15 for SB above.
    ASSERT_EQ(mz.coef.size(), 6u);
    EXPECT_FLOAT_EQ(mz.coef[5], 38.9f);
}

TEST_F(Soil, Ecotypes) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    copyFixtures({"SBLGM980.ECO"});
    // The code, name and group are joined into one string, so one comparison covers all three.
    // ECONO is part of it because the reader changes it when it falls back to the default.
    const auto read = [](std::string ECONO, const std::string& file = "SBLGM980.ECO") {
        std::istringstream in;
        std::ostringstream out;
        Console con(in, out);
        std::string name;
        int32_t group = 0;
        IPECO(con, {file, ""}, 0, 'Q', ECONO, name, group);
        return ECONO + " " + name + " " + std::to_string(group);
    };
    EXPECT_EQ(read("SB0602"), "SB0602 MID-LATITUDE 6");
    // An ecotype missing from the file falls back to the default.
    EXPECT_EQ(read("SB0902"), "DFAULT DEFAULT SOYBEAN 6");
    // This file has no DFAULT line, so the fallback fails too, and the error names DFAULT rather
    // than the code first asked for.
    write("NODEF.ECO", "*ECOTYPES\nSB0602 MID-LATITUDE       6  2\n");
    EXPECT_KEYED(read("SB0902", "NODEF.ECO"), "DFAULT(.|\n)*NODEF.ECO(.|\n)*Error key: IPECO");
    EXPECT_KEYED(read("SB0602", "NONE.ECO"), "could not be opened(.|\n)*IPECO");
}

TEST_F(Soil, Selection) {
    // The list is numbered in file order: KBFA920002 is 1 and VRKL910001 is 2. The experiment's
    // soil is therefore shown as selection 2, and answer 1 makes a change that can be seen.
    write("SOIL.SOL", "*SOILS: TEST\n" + profile("KBFA920002", kThree) +
                          profile("VRKL910001", {{"10."}, {"30."}}));
    // The list shows both profiles; "3x", "1.5" and "3" are refused, "1" is
    // taken.
    std::istringstream in("3x\n1.5\n3\n1\n");
    std::ostringstream out;
    Console con(in, out);
    SoilRead r;
    r.ID_SOIL = "VRKL910001";
    IPSOIL(con, 'I', {"SOIL.SOL", ""}, 1, 'Y', r.ID_SOIL, r.NLAYR, r.LAYBOT, r.LAYTHK, r.soil);
    EXPECT_EQ(r.ID_SOIL, "KBFA920002");
    const std::string screen = out.str();
    EXPECT_NE(screen.find("SOILS IN THE DATA BASE"), std::string::npos);
    EXPECT_NE(screen.find("SELECTED SOIL TYPE ===> 2"), std::string::npos);
    EXPECT_NE(screen.find("ERROR! Soil Selection must be between 1 and 2"), std::string::npos);
    EXPECT_NE(screen.find("ERROR! Soil Selection must be an INTEGER value"), std::string::npos);

    // 25 answers without a valid one.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    std::string nines;
    // With two profiles listed, 9 is out of range every time. The reader gives up after 25 such
    // answers, so the dialogue cannot go on for ever.
    for (int i = 0; i < 25; ++i) nines += "9\n";
    EXPECT_KEYED(
        {
            std::istringstream answers(nines);
            Console console(answers, out);
            IPSOIL(console, 'I', {"SOIL.SOL", ""}, 1, 'Y', r.ID_SOIL, r.NLAYR, r.LAYBOT, r.LAYTHK,
                   r.soil);
        },
        "No valid soil(.|\n)*Error key: IPSOIL");

    // The cultivar and ecotype lists: a blank answer keeps the cultivar of
    // the experiment, "2" takes the second ecotype.
    copyFixtures({"SBLGM980.CUL", "SBLGM980.ECO"});
    // Each reader gets its own streams, so an answer meant for one list cannot be taken by the
    // other, and each output can be searched alone.
    std::istringstream cin("\n"), ein("2\n");
    std::ostringstream cout, eout;
    Console ccon(cin, cout), econ(ein, eout);
    std::string INGENO = "VR0002", CNAME = "KELLA LATE", ECONO;
    simframe::MiCultivar c;
    IPVAR(ccon, {"SBLGM980.CUL", ""}, 1, 'I', INGENO, CNAME, ECONO, "SB", c);
    EXPECT_EQ(INGENO, "VR0002");
    EXPECT_NE(cout.str().find("VARIETY SELECTED ===> 2"), std::string::npos);
    std::string name;
    int32_t group = 0;
    // ECONO comes in as IPVAR left it, the ecotype of VR0002. The Cultivars test shows that this
    // is SB0902, so ending with SB0602 proves that the answer was used.
    IPECO(econ, {"SBLGM980.ECO", ""}, 1, 'I', ECONO, name, group);
    EXPECT_EQ(ECONO, "SB0602");
    EXPECT_NE(eout.str().find("ECOTYPE SELECTION"), std::string::npos);
}

namespace {

// A profile of five model layers (5, 15, 30, 45, 60 cm) as the soil reader
// leaves it.
struct Profile {
    MiSoil soil;
    // Only the first five bottoms are given and the rest of the array is zero, so callers pass the
    // layer count 5 along with it.
    LayerArray LAYBOT{5, 15, 30, 45, 60};
    Profile() {
        soil.id = "VRKL910001";
        for (int l = 0; l < 5; ++l) {
            simframe::MiSoilLayer layer;
            layer.SLB = LAYBOT[static_cast<size_t>(l)];
            // SDUL rises from 0.20 to 0.24 down the profile. When water is missing and the upper
            // limit stands in, the value tells which layer it came from.
            layer.props[simframe::SDUL] = 0.2f + 0.01f * static_cast<float>(l);
            layer.props[simframe::SBDM] = 1.4f;
            layer.props[simframe::SLOC] = 1.0f;
            layer.second[0] = 5.5f;
            soil.layers.push_back(layer);
        }
    }
};

// Only the column of icrid can be set, as the nitrogen case needs a value to correct. The -99.0 in
// column 40 is the ICWD that the tests expect to stay without nitrogen and to become 0 with it.
std::string icFirst(const std::string& icrid = "15.") {
    return cols({{1, "  1"},
                 {7, "SB"},
                 {10, "91130"},
                 {16, " 100."},
                 {22, "   0."},
                 {28, " 1.00"},
                 {34, " 1.00"},
                 {40, "-99.0"},
                 {46, " 1200"},
                 {52, " 1.20"},
                 {58, " 0.00"},
                 {64, " 100."},
                 {70, rj(icrid)}}) +
           "\n";
}
// The level comes first in the line, so a test can add a layer of another level and check that it
// is passed over.
std::string icLayer(const std::string& icbl, const std::string& sh2o, const std::string& snh4,
                    const std::string& sno3, int level = 1) {
    return cols({{1, rj(std::to_string(level), 3)},
                 {4, rj(icbl)},
                 {10, rj(sh2o)},
                 {16, rj(snh4)},
                 {22, rj(sno3)}}) +
           "\n";
}

}  // namespace

TEST_F(Soil, InitialConditions) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    struct Case {
        const char* what;
        std::string text;
        char NITRO;
        std::string id;  // the field's soil
        std::function<void(const simframe::MiInitial&)> check;
        std::string error;
    };
    const std::string head = "*INITIAL CONDITIONS\n@C   PCR ICDAT\n";
    std::string many = head + icFirst();
    for (int i = 1; i <= 21; ++i) many += icLayer(std::to_string(5 * i) + ".", "0.2", "1", "1");
    // Cases with an empty error must have a check, as it is called without a test for null; the
    // others leave it out. The water limit of 0.75 is tried with nitrogen off and so holds in
    // either mode, while the ammonium and nitrate cases switch nitrogen on.
    const std::vector<Case> cases = {
        {"0-20 and 20-60 cm spread onto the model layers",
         head + icFirst() + icLayer("20.", "0.200", "0.6", "1.5") +
             icLayer("60.", "0.300", "0.6", "3.0") + icLayer("60.", "0.9", "0.6", "3.0", 2),
         'N', "VRKL910001",
         [](const simframe::MiInitial& ic) {
             EXPECT_EQ(ic.ICDAT, 91130);
             EXPECT_EQ(ic.PCR, "SB");
             EXPECT_EQ(ic.ICWD, -99.0f);  // corrected with nitrogen only
             ASSERT_EQ(ic.layers.size(), 5u);
             EXPECT_EQ(ic.layers[2].ICBL, 30.0f);
             EXPECT_FLOAT_EQ(ic.layers[1].SH2O, 0.2f);
             EXPECT_FLOAT_EQ(ic.layers[2].SH2O, (5 * 0.2f + 10 * 0.3f) / 15);
             EXPECT_FLOAT_EQ(ic.layers[4].SNO3, 3.0f);
         },
         ""},
        {"missing water takes the upper limit; nitrogen corrections",
         head + icFirst("5.") + icLayer("5.", "-99.", "-99.", "-99.") +
             icLayer("15.", "0.2", "0.5", "0.5"),
         'Y', "VRKL910001",
         [](const simframe::MiInitial& ic) {
             // ICRID was given as 5 and comes out as 15. This and the next line are corrections
             // made when NITRO is Y.
             EXPECT_EQ(ic.ICRID, 15.0f);
             EXPECT_EQ(ic.ICWD, 0.0f);
             // The water of this layer was -99, so it takes SDUL of the first model layer, 0.20.
             // The missing nitrate becomes 0.01, not the 0.1 that is kept by layers below the
             // data.
             EXPECT_FLOAT_EQ(ic.layers[0].SH2O, 0.2f);
             EXPECT_FLOAT_EQ(ic.layers[0].SNO3, 0.01f);
             // Below the layers given the defaults stay.
             EXPECT_FLOAT_EQ(ic.layers[3].SH2O, 0.23f);
             EXPECT_FLOAT_EQ(ic.layers[3].SNH4, 0.1f);
         },
         ""},
        {"another soil than the profile read: defaults", head, 'Y', "KBFA920002",
         [](const simframe::MiInitial& ic) {
             // The section has no data lines at all, and with level 1 asked for that would be an
             // error if it were read. The different soil id keeps the reader from it, and each
             // layer gets its own upper limit as water.
             EXPECT_EQ(ic.ICRT, 1.0f);
             EXPECT_EQ(ic.ICRIP, 100.0f);
             ASSERT_EQ(ic.layers.size(), 5u);
             EXPECT_FLOAT_EQ(ic.layers[4].SH2O, 0.24f);
             EXPECT_FLOAT_EQ(ic.layers[4].SNO3, 0.1f);
         },
         ""},
        {"too wet", head + icFirst() + icLayer("5.", "0.8", "1", "1"), 'N', "VRKL910001", nullptr,
         "above 0.75(.|\n)*Line: +4 +Error key: IPSLIN"},
        {"ammonium", head + icFirst() + icLayer("5.", "0.2", "101", "1"), 'Y', "VRKL910001",
         nullptr, "ammonium(.|\n)*Line: +4 +Error key: IPSLIN"},
        {"nitrate", head + icFirst() + icLayer("5.", "0.2", "1", "101"), 'Y', "VRKL910001", nullptr,
         "nitrate(.|\n)*Line: +4 +Error key: IPSLIN"},
        {"no section", "*FIELDS\n", 'Y', "VRKL910001", nullptr, "no \\*INITIAL(.|\n)*IPSLIN"},
        {"no level", head + icLayer("5.", "0.2", "1", "1", 2), 'Y', "VRKL910001", nullptr,
         "level is not(.|\n)*IPSLIN"},
        {"more than 20 layers", many, 'Y', "VRKL910001", nullptr,
         "more than 20(.|\n)*Line: +24 +Error key: IPSLIN"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        write("TEST.SBX", c.text);
        const Profile p;
        simframe::MiInitial ic;
        // The call is wrapped so that the same arguments serve both branches: run directly when it
        // should succeed, and inside EXPECT_KEYED when it should fail.
        const auto call = [&] {
            IPSLIN("TEST.SBX", 1, 5, p.soil, c.id, p.LAYBOT, 'Y', c.NITRO, ic);
        };
        if (c.error.empty()) {
            call();
            c.check(ic);
        } else {
            EXPECT_KEYED(call(), c.error);
        }
    }
}

TEST_F(Soil, SoilAnalysis) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // The pH is fixed at 6.5, and the last two arguments default to missing, so a case names only
    // the values it is about.
    const auto layer = [](const std::string& sabl, const std::string& sadm, const std::string& saoc,
                          const std::string& sani = "-99.", const std::string& saex = "-99.") {
        return cols({{1, "  1"},
                     {4, rj(sabl)},
                     {10, rj(sadm)},
                     {16, rj(saoc)},
                     {22, rj(sani)},
                     {28, rj("6.5")},
                     {34, rj("-99.")},
                     {40, rj(saex)},
                     {46, rj("-99.")}}) +
               "\n";
    };
    const std::string head = "*SOIL ANALYSIS\n  1  130 SA001 SA001 SA001\n";
    struct Case {
        const char* what;
        std::string text;
        std::function<void(const MiSoil&)> check;
        std::string error;
    };
    const std::vector<Case> cases = {
        {"missing bulk density leaves the profile's; carbon and pH replace",
         head + layer("30.", "-99.", "2.0", "-99.", "12.") + layer("60.", "-99.", "1.0"),
         [](const MiSoil& s) {
             // A missing value leaves what the profile had, here 1.4 from its constructor, while a
             // given one replaces it. The analysis down to 30 cm covers the first three model
             // layers and the one down to 60 cm the last two.
             EXPECT_EQ(s.layers[0].props[simframe::SBDM], 1.4f);
             EXPECT_EQ(s.layers[0].props[simframe::SLOC], 2.0f);
             EXPECT_FLOAT_EQ(s.layers[3].props[simframe::SLOC], 1.0f);
             EXPECT_FLOAT_EQ(s.layers[2].props[simframe::SLHW], 6.5f);
             EXPECT_FLOAT_EQ(s.layers[0].second[0], 12.0f);
             EXPECT_FLOAT_EQ(s.layers[4].second[0], 5.5f);  // not positive there
         },
         ""},
        {"bulk density", head + layer("30.", "11.", "1.0"), nullptr,
         "bulk density(.|\n)*Line: +3 +Error key: IPSLAN"},
        {"organic carbon", head + layer("30.", "1.3", "101."), nullptr,
         "organic carbon(.|\n)*IPSLAN"},
        {"total nitrogen", head + layer("30.", "1.3", "1.0", "11."), nullptr,
         "total nitrogen(.|\n)*IPSLAN"},
        {"no section", "*FIELDS\n", nullptr, "no \\*SOIL ANALYSIS(.|\n)*IPSLAN"},
        {"no level", "*SOIL ANALYSIS\n  2  130\n", nullptr, "level is not(.|\n)*IPSLAN"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        write("TEST.SBX", c.text);
        // The reader changes the soil it is given, so each case needs a new profile; with a shared
        // one, values replaced in one case would be the starting values of the next.
        Profile p;
        const auto call = [&] { IPSLAN("TEST.SBX", 1, "VRKL910001", p.LAYBOT, 5, p.soil); };
        if (c.error.empty()) {
            call();
            c.check(p.soil);
        } else {
            EXPECT_KEYED(call(), c.error);
        }
    }
    // Another soil than the profile read: nothing is read.
    Profile p;
    // The file does not exist, so the call can only succeed if the soil ids are compared before it
    // is opened. The soil is then compared as a whole with a newly built one, which would show a
    // change in any compared field.
    IPSLAN("NOFILE.SBX", 1, "KBFA920002", p.LAYBOT, 5, p.soil);
    EXPECT_EQ(p.soil, Profile().soil);
}
