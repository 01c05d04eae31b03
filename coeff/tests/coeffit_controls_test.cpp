// The run control files of the coefficient calculator: the value pictures,
// the rows of GCOEFF.CTR, the run lines of GCINIT.CTR and the header of the
// individual values file.
#include "coeff/coeffit_controls.hpp"

#include <gtest/gtest.h>

namespace {

using namespace coeff::controls;

// The screen forms give up digits that the file form keeps: 12.83 shows as 12.8 but is written
// 12.83. The two screen forms differ for 0.5 and zero, where only the second has a leading zero,
// and where a value overflows the first, such as -150.
TEST(RunControlFiles, ValuePictures) {
    const struct {
        float v;
        const char* shown;   // coefficients 1-12
        const char* shown2;  // coefficients 13-24
        const char* written;
    } cases[] = {
        {150.0f, " 150. ", " 150. ", " 150."},
        {0.5f, " .500 ", "0.500 ", "0.500"},
        {-2.5f, " -2.5 ", " -2.5 ", "-2.50"},
        {12.83f, " 12.8 ", " 12.8 ", "12.83"},
        {1.03f, " 1.03 ", " 1.03 ", "1.030"},
        {0.0f, " .000 ", "0.000 ", "0.000"},
        {-0.25f, " -0.2 ", " -0.2 ", "-0.25"},
        {-45.0f, "-45.0 ", "-45.0 ", "-45.0"},
        // Values of -100 or less are written as whole numbers.
        {-150.0f, "%-150.0 ", "-150. ", "-150."},
        // Too large for the picture: in full after a percent sign.
        {12345.0f, "%12345. ", " %12345. ", "%12345."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.v);
        EXPECT_EQ(shownValue(c.v, false), c.shown);
        EXPECT_EQ(shownValue(c.v, true), c.shown2);
        EXPECT_EQ(initialValue(c.v), c.written);
    }
}

// Fields are six columns wide from column 31, and one that the header length covers only in part
// counts whole: the length less 31, divided by six and rounded up. Length 37 gives 1, 38 gives 2.
TEST(RunControlFiles, CoefficientsUpToTheHeaderLength) {
    const std::string line = "VR0001 KELLA MID        SB0602 12.83 0.249  abc         19.0";
    const struct {
        size_t length;
        size_t count;
    } cases[] = {{31, 0}, {32, 1}, {37, 1}, {38, 2}, {49, 3}, {50, 4}, {61, 5}};
    for (const auto& c : cases) {
        EXPECT_EQ(coefficientsOf(line, c.length).size(), c.count) << c.length;
    }
    // The slices are columns 31-36, 37-42, 43-48, 49-54 and 55-60, so abc fills the third, the
    // fourth is blank and 19.0 falls in the fifth.
    const std::vector<float> v = coefficientsOf(line, 61);
    ASSERT_EQ(v.size(), 5u);
    EXPECT_FLOAT_EQ(v[0], 12.83f);
    EXPECT_FLOAT_EQ(v[1], 0.249f);
    EXPECT_FLOAT_EQ(v[2], -99.0f);  // does not convert
    EXPECT_FLOAT_EQ(v[3], 0.0f);    // blank
    EXPECT_FLOAT_EQ(v[4], 19.0f);
    EXPECT_EQ(coefficientsOf(line, 400).size(), kMaxCoefficients);
}

TEST(RunControlFiles, ControlFileRows) {
    const std::vector<std::string> header = controlHeader();
    ASSERT_EQ(header.size(), 3u);
    ASSERT_EQ(header[2].size(), kRowLength);
    // Each treatment has three columns after the first 13, with its number flush right: 1 ends in
    // column 16, 10 in 43.
    for (int k = 1; k <= kTreatments; ++k) {
        const std::string digits = std::to_string(k);
        const size_t end = 13 + 3 * static_cast<size_t>(k);  // 1-based last digit
        EXPECT_EQ(header[2].substr(end - digits.size(), digits.size()), digits) << k;
    }
    TreatmentTable table = emptyTable();
    table[0] = table[2] = runText(7);
    table[29] = runText(7);
    const std::string row = controlRow("sb", 2, "VRKL9101", table);
    EXPECT_EQ(row.size(), kRowLength);
    EXPECT_EQ(row.substr(0, 22), "SB 2 VRKL9101  7     7");
    EXPECT_EQ(row.substr(100), "  7");
    // A later run: the stored fields with its number, the closing blank.
    EXPECT_EQ(laterRunRow(row, runText(12)), row.substr(0, 13) + " 12    12" + std::string(78, ' ') +
                                                 " 12 ");
    // With the last field blank the later row ends one blank after treatment 29: 13 + 87 + 1 = 101
    // characters, against 104 when treatment 30 has a run.
    table[29] = "   ";
    const std::string without30 = controlRow("SB", 1, "VRKL9101", table);
    EXPECT_EQ(laterRunRow(without30, runText(2)),
              without30.substr(0, 13) + "  2     2" + std::string(78, ' ') + " ");
    EXPECT_EQ(runText(1234), "123");
    EXPECT_EQ(ruleText(3), " 3 ");
}

TEST(RunControlFiles, InitialValuesAndIndividualValuesHeader) {
    EXPECT_EQ(initialValuesHeader("SB"),
              (std::vector<std::string>{"GENETIC COEFFICIENT INITIAL VALUES FILE", "", "*SB"}));
    // The run number, six wide, replaces the key VR0001. The values come from the list, not from
    // the line: 150 stands where the line has 0.249, with its flag F right behind it.
    const std::string line = "VR0001 KELLA MID        SB0602 12.83 0.249";
    EXPECT_EQ(initialValuesLine(runText(3), line, {12.83f, 150.0f}, {' ', 'F'}),
              "     3 KELLA MID        SB0602 12.83  150.F ");
    std::string codes;
    // Thirty names of six columns are six more than the header takes: 24 x 6 = 144 characters keep
    // C00 to C23.
    for (int i = 0; i < 30; ++i) codes += "  C" + std::string(i < 10 ? "0" : "") + std::to_string(i) + " ";
    const std::vector<std::string> h =
        individualValuesHeader("Soybean", "@VAR#  VAR-NAME........   ECO#" + codes);
    ASSERT_EQ(h.size(), 3u);
    EXPECT_EQ(h[0], "*SOYBEAN COEFFICIENTS");
    EXPECT_EQ(h[1], "");
    // 24 names at most, then three blanks.
    EXPECT_EQ(h[2], "@NGENO EXPMENT RL RUN TR ETYPE" + codes.substr(0, 144) + "   ");
}

}  // namespace
