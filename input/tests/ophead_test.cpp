// The summary of the soil profile and the genetic coefficients that the
// overview file and the screen of an interactive first run receive.
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "input/ophead.hpp"
#include "testdir.hpp"

using namespace input;
using inputtest::cols;
using inputtest::readText;
namespace fs = std::filesystem;

namespace {

// A soybean on three layers (0-5, 5-15, 15-30 cm) with its profile totals.
ExpState soybean() {
    ExpState s;
    s.RNMODE = 'Q';
    s.RUNNO = 1;
    s.MODEL = "LGM980";
    s.CROPD = "SOYBEAN";
    s.cultivars.CR = "SB";
    s.cultivars.INGENO = "VR0001";
    s.cultivar.VARNO = "VR0001";
    s.cultivar.VRNAME = "KELLA MID";
    s.cultivar.ECONO = "VRSB01";
    s.ECONAM = "MID GROUP";
    // The fifteen values stand in record order, which differs from the order on the printed lines.
    // The expected text shows positions 1 to 3 as CSDVAR, PPSEN and EMG-FLW, 5 and 6 as FLW-FSD
    // and FSD-PHM, and 11 to 15 as XFRUIT, WTPSD, SDFDUR, SDPDVR and PODDUR. The fourth value and
    // the seventh to tenth do not appear in the legume lines.
    s.cultivar.coef = {12.33f, 0.3f,   19.0f, 6.0f,  15.5f, 33.0f, 26.0f, 1.03f,
                       375.0f, 180.0f, 1.0f,  0.19f, 23.0f, 2.05f, 10.0f};
    s.options.WATER = 'Y';
    s.options.NITRO = 'Y';
    // Dates are the year times 1000 plus the day of the year, so 91130 is day 130 of 1991, sixteen
    // days before planting.
    s.general.SDATE = 91130;
    s.planting.PDATE = 91146;
    s.NLAYR = 3;
    const float bottom[] = {5, 15, 30}, thick[] = {5, 10, 15};
    // The limits, the root factor and the depths vary by layer, so that a row printed from the
    // wrong layer fails the comparison. The lower limit runs 0.080, 0.084, 0.088 and the root
    // factor 1.00, 0.92, 0.84.
    for (size_t l = 0; l < 3; ++l) {
        s.LAYBOT[l] = bottom[l];
        s.LAYTHK[l] = thick[l];
        simframe::MiSoilLayer layer;
        layer.SLB = bottom[l];
        auto& p = layer.props;
        p[simframe::SLLL] = 0.08f + 0.004f * static_cast<float>(l);
        p[simframe::SDUL] = 0.2f + 0.004f * static_cast<float>(l);
        p[simframe::SSAT] = 0.35f;
        p[simframe::SRGF] = 1.0f - 0.08f * static_cast<float>(l);
        p[simframe::SBDM] = 1.4f;
        p[simframe::SLHW] = 6.2f;
        p[simframe::SLOC] = 1.2f;
        s.soil.layers.push_back(layer);
        // The last two values are ammonium and then nitrate, the reverse of the table, which
        // prints 0.60 under NO3 and 1.50 under NH4.
        s.initial.layers.push_back({bottom[l], 0.18f, 1.5f, 0.6f});
        // Both limits rise by 0.004 per layer, so the extractable water stays 0.120 in all three
        // rows.
        s.totals.ESW[l] = p[simframe::SDUL] - p[simframe::SLLL];
        s.totals.SW[l] = 0.18f;
    }
    s.soil.SALB = 0.13f, s.soil.SLU1 = 6.0f, s.soil.SLDR = 0.5f, s.soil.SLRO = 76.0f;
    s.soil.SLNF = 1.0f, s.soil.SLPF = 0.92f;
    // The totals are set by hand and not summed from the layers. Extractable water over 30 cm
    // would come to 0.12 * 30 = 3.6, but TPESW is 3.5 and the TOT row expects 3.5, so the summary
    // has to print these fields as they stand.
    s.totals.DEPMAX = 30, s.totals.TLL = 2.6f, s.totals.TDUL = 6.1f, s.totals.TSAT = 10.6f;
    s.totals.TPESW = 3.5f, s.totals.TSW = 5.5f, s.totals.TNO3 = 12.3f, s.totals.TNH4 = 4.5f;
    s.totals.TOC = 45000.4f;
    return s;
}

}  // namespace

TEST(SoilGeneticsSummary, SoilTableAndLegumeCoefficients) {
    const auto g = soilGeneticsSummary(soybean());
    // Whole lines are compared, trailing blanks included, so a change of width or padding in any
    // row shows up here. The total of organic matter, 45000.4, is expected without decimals as
    // 45000.
    const std::vector<std::string> expected = {
        "*SUMMARY OF SOIL AND GENETIC INPUT PARAMETERS",
        "",
        "    SOIL LOWER UPPER   SAT  EXTR  INIT   ROOT   BULK     pH    NO3    NH4    ORG",
        cols({{4, "DEPTH LIMIT LIMIT    SW    SW    SW   DIST   DENS"}, {79, "C"}}),
        cols({{5, "cm"},
              {10, "cm3/cm3"},
              {21, "cm3/cm3"},
              {32, "cm3/cm3"},
              {48, "g/cm3"},
              {62, "ugN/g  ugN/g"},
              {79, "%"}}),
        std::string(80, '-'),
        "   0-  5 0.080 0.200 0.350 0.120 0.180   1.00   1.40   6.20   0.60   1.50   1.20",
        "   5- 15 0.084 0.204 0.350 0.120 0.180   0.92   1.40   6.20   0.60   1.50   1.20",
        "  15- 30 0.088 0.208 0.350 0.120 0.180   0.84   1.40   6.20   0.60   1.50   1.20",
        "",
        " TOT- 30   2.6   6.1  10.6   3.5   5.5  <--cm   -  kg/ha-->   12.3    4.5  45000",
        " SOIL ALBEDO    : 0.13       EVAPORATION LIMIT : 6.00        MIN. FACTOR  : 1.00",
        " RUNOFF CURVE # :76.00       DRAINAGE RATE     : 0.50        FERT. FACTOR : 0.92",
        "",
        " SOYBEAN    CULTIVAR :VR0001-KELLA MID          ECOTYPE :VRSB01-MID GROUP       ",
        " CSDVAR :12.33  PPSEN  : 0.30  EMG-FLW:19.00  FLW-FSD:15.50  FSD-PHM :33.00",
        " WTPSD  :0.190  SDPDVR : 2.05  SDFDUR :23.00  PODDUR :10.00  XFRUIT  : 1.00",
        ""};
    EXPECT_EQ(g, expected);
    // The unit codes under their columns.
    EXPECT_EQ(g[4].substr(4, 2), "cm");
    // cols counts columns from 1 and substr from 0, so the text placed at column 48 is found at
    // offset 47.
    EXPECT_EQ(g[4].substr(47, 5), "g/cm3");
    // The heading line ends with the C in column 79 and is not padded to the 80 columns of the
    // rule below it.
    EXPECT_EQ(g[3].size(), 79u);
}

TEST(SoilGeneticsSummary, WithoutWaterBalanceAndOtherGroups) {
    // No water balance: neither the soil table nor its totals, but the
    // cultivar line and the coefficients.
    ExpState s = soybean();
    s.options.WATER = 'N';
    auto g = soilGeneticsSummary(s);
    // The six lines are the title, a blank, the cultivar line, two coefficient lines and the
    // closing blank. The albedo, runoff and fertility lines go away together with the table. The
    // size is asserted because the next checks index into the vector.
    ASSERT_EQ(g.size(), 6u);
    EXPECT_EQ(g[2].substr(0, 21), " SOYBEAN    CULTIVAR ");
    EXPECT_EQ(g[3].substr(0, 14), " CSDVAR :12.33");

    // The lines field holds what must follow the cultivar line, up to the end of the summary.
    struct Case {
        const char* crop;
        std::vector<float> coef;
        std::vector<std::string> lines;
    };
    // Each crop code selects its own layout. TM takes the same record as the soybean but prints
    // SDPDVR with one decimal: 2.05f lies slightly below 2.05 and gives 2.0. The two legume
    // layouts end with a blank line and the others do not. XX has no layout, so nothing follows
    // its cultivar line.
    const Case cases[] = {
        {"TM",
         {12.33f, 0.3f, 19.0f, 6.0f, 15.5f, 33.0f, 26.0f, 1.03f, 375.0f, 180.0f, 1.0f, 0.19f, 23.0f,
          2.05f, 10.0f},
         {" CSDVAR :12.33  PPSEN  : 0.30  EMG-FLW:19.00  FLW-FSD:15.50  FSD-PHM :33.00",
          " WTPSD  :0.190  SDPDVR :  2.0  SDFDUR :23.00  PODDUR :10.00  XFRUIT  : 1.00", ""}},
        {"MZ",
         {220.0f, 0.3f, 780.0f, 750.0f, 8.5f, 38.9f},
         {" P1     : 220.00  P2     : 0.3000  P5     : 780.00",
          " G2     : 750.00  G3     :  8.500  PHINT  : 38.900"}},
        {"WH",
         {0.5f, 0.75f, 450.0f, 20.0f, 35.0f, 1.0f, 95.0f},
         {" P1V    :0.500000  P1D    :0.750000  P5     :  450.00",
          " G1     :  20.000  G2     :  35.000  G3     :   1.000  PHINT  :  95.000"}},
        {"TR",
         {1, 2, 3, 4, 5, 6, 7, 8, 9},
         {" P1     :    1.0 P3     :   2.00 P4     :    3.0 P5     :   4.00",
          " G3     :    5.0 G4     :    6.0 PHINT  :    7.0 PCINT  :    8.0 PCGRD  :    9.0"}},
        // A record shorter than its group: the missing values are -99.
        {"SU",
         {1.0f, 2.0f},
         {" P1     :   1.00  P2     : 2.0000  P5     : -99.00",
          " G2     : -99.00  G3     :-99.000  O1     :-99."}},
        {"XX", {1.0f}, {}},
    };
    // The state still has the water balance off, so the title, a blank and the cultivar line come
    // first for each crop and the coefficients begin at index 3. For XX the summary must therefore
    // be exactly three lines long.
    for (const Case& c : cases) {
        s.cultivars.CR = c.crop;
        s.cultivar.coef = c.coef;
        g = soilGeneticsSummary(s);
        EXPECT_EQ(std::vector<std::string>(g.begin() + 3, g.end()), c.lines) << c.crop;
    }
}

namespace {

class OutputHeads : public inputtest::DataDirTest {
  protected:
    // Builds a fresh state per call, so a test can vary the run mode, the run number and the
    // overview switch without carrying over changes from an earlier run.
    static ExpState run(char RNMODE, int32_t RUNNO, char OVVEW) {
        ExpState s = soybean();
        s.RNMODE = RNMODE;
        s.RUNNO = RUNNO;
        s.outputs.OVVEW = OVVEW;
        // The output files get their default names, which is why the tests look for OVERVIEW.OUT.
        for (size_t f = 0; f < kOutputFiles; ++f) s.outputFiles[f] = kOutputFileNames[f];
        s.management.IRRIG = 'N';
        s.treatment.TNAME = "IRRIGATED";
        return s;
    }
};

}  // namespace

TEST_F(OutputHeads, OverviewGetsTheSummaryAfterTheRunHeader) {
    std::istringstream in;
    std::ostringstream screen;
    Console con(in, screen);
    ExpState s = run('Q', 1, 'Y');
    OPHEAD(con, s);
    const std::string text = readText("OVERVIEW.OUT");
    // The expected text is built with the same functions that make the header and the summary, so
    // this test checks their order and place in the file. The wording of the summary is checked by
    // the tests above.
    const auto header = RUNHDR(s);
    const auto summary = soilGeneticsSummary(s);
    // The file title and the blank line before it belong to the creation of the file on run 1. The
    // text expected after run 2 does not repeat them.
    std::string expected = "\n*SIMULATION OVERVIEW FILE\n";
    for (const auto& l : header) expected += l + "\n";
    for (const auto& l : summary) expected += l + "\n";
    EXPECT_EQ(text, expected);
    EXPECT_TRUE(screen.str().empty());

    // A later run appends its header and summary.
    s.RUNNO = 2;
    OPHEAD(con, s);
    std::string later;
    for (const auto& l : RUNHDR(s)) later += l + "\n";
    // The summary of run 1 is used again because only the run number has changed, while the header
    // is made anew.
    for (const auto& l : summary) later += l + "\n";
    EXPECT_EQ(readText("OVERVIEW.OUT"), expected + later);

    // Overview off on run 1: the file the run created is gone.
    fs::remove("OVERVIEW.OUT");
    // The earlier file was removed first, so the check below sees just what this call leaves
    // behind.
    OPHEAD(con, run('Q', 1, 'N'));
    EXPECT_FALSE(fs::exists("OVERVIEW.OUT"));
}

TEST_F(OutputHeads, InteractiveFirstRunShowsHeaderAndSummary) {
    // One empty line answers each of the two pauses, the one after the header and the one after
    // the summary.
    std::istringstream in("\n\n");
    std::ostringstream screen;
    Console con(in, screen);
    OPHEAD(con, run('I', 1, 'Y'));
    const std::string shown = screen.str();
    // The line break directly after OVERVIEW keeps the title of the file, which goes on with FILE,
    // from matching.
    const size_t header = shown.find("*SIMULATION OVERVIEW\n");
    const size_t pause1 = shown.find("Please press < ENTER > key to continue ");
    const size_t summary = shown.find("*SUMMARY OF SOIL AND GENETIC INPUT PARAMETERS");
    // The search from the end finds the last prompt. With the strict order checked below, the
    // first and the last prompt must be two different pauses on either side of the summary title.
    const size_t pause2 = shown.rfind("Please press < ENTER > key to continue ");
    // npos is the largest size_t and could satisfy a less-than check, so these two are asserted
    // first. A missing prompt needs no assertion of its own, because pause1 would then be npos and
    // fail the comparison with summary.
    ASSERT_NE(header, std::string::npos);
    ASSERT_NE(summary, std::string::npos);
    EXPECT_LT(header, pause1);
    EXPECT_LT(pause1, summary);
    EXPECT_LT(summary, pause2);
    // The screen is cleared between the header and the summary.
    EXPECT_NE(shown.find("\x1b[2J", pause1), std::string::npos);
    EXPECT_NE(shown.find(" CSDVAR :12.33", summary), std::string::npos);
}
