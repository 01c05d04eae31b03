// The pieces of the overview and summary outputs that a model fills with
// its own rows and headings.
#include <sstream>

#include <gtest/gtest.h>

#include "vorta/testing.hpp"

#include "simframe/output/reada.hpp"
#include "simframe/output/seasum.hpp"

using namespace simframe;

namespace {

class SummaryFileTest : public vortatest::ScratchDirTest {};

}  // namespace

// The table shows the rows it is given, in their order, between its fixed
// heading and its stress legend.
TEST(OverviewPieces, EnvironmentTableShowsTheGivenRows) {
    const std::vector<EnvironmentRow> rows = {
        {"Emergence-End Juvenile", 12, {31.5f, 18.25f, 22.4f, 14.6f, 0.0f, 0.012f, 0.1f, 0.25f}},
        {"Grain Filling Phase", 40, {28.0f, 15.0f, 19.9f, 13.1f, 0.5f, 1.0f, 0.0f, 0.0f}},
    };
    const auto lines = environmentTable(rows);
    ASSERT_EQ(lines.size(), 10u + rows.size() + 3u);
    EXPECT_EQ(lines[2], "*ENVIRONMENTAL AND STRESS FACTORS");
    EXPECT_EQ(lines[10],
              " Emergence-End Juvenile   12  31.50  18.25 22.40  14.60 0.000 0.012 0.100 0.250");
    EXPECT_EQ(lines[11],
              " Grain Filling Phase      40  28.00  15.00 19.90  13.10 0.500 1.000 0.000 0.000");
    EXPECT_EQ(lines.back(), std::string(55, ' ') + " 1.0 = Maximum Stress)");
    // No rows: the heading and the legend only.
    EXPECT_EQ(environmentTable({}).size(), 13u);
}

// The heading comes (after a cleared screen) only when asked for.
TEST(OverviewPieces, ScreenSummaryRepeatsTheHeadingWhenAsked) {
    const ScreenSummaryRow row{7,  "MZ", 2,
                               61, 118,  {12000, 7300, 450, 0, 380, 90, 160, 12, 40, 4100, 55}};
    const std::string line =
        "   7 MZ  2  61 118 12000  7300   450     0   380    90  160   12   40  4100   55\n";
    for (const bool heading : {false, true}) {
        std::ostringstream screen;
        screenSummary(row, heading, screen);
        const std::string out = screen.str();
        EXPECT_TRUE(out.ends_with(line)) << out;
        EXPECT_EQ(out.find(" RUN   TRT FLO MAT") != std::string::npos, heading) << out;
        EXPECT_EQ(out.size() > line.size(), heading);
    }
}

// Run 1 creates the summary file with the model's heading; a later run, or
// the switch "A", appends without it.
TEST_F(SummaryFileTest, RunOneCreatesTheFileWithTheModelsHeading) {
    struct Case {
        int32_t run;
        char sumry;
        const char* expected;
    };
    const Case cases[] = {{1, 'Y', "TITLE\n@COLUMNS\nrecord\n"},
                          {2, 'Y', "old\nrecord\n"},
                          {1, 'A', "old\nrecord\n"}};
    for (const auto& c : cases) {
        vortatest::writeText("SUMMARY.OUT", "old\n");
        SimState s;
        s.run.RUNNO = c.run;
        s.names.SUMRY = c.sumry;
        s.names.outputs[kSummary] = "SUMMARY.OUT";
        fortio::Units units;
        openSummaryFile(units, s, {"TITLE", "@COLUMNS"});
        ASSERT_TRUE(units.isOpen(OUTUNT::SUMMRY));
        // An open file is left as it is.
        openSummaryFile(units, s, {"AGAIN"});
        units.writeLine(OUTUNT::SUMMRY, "record");
        units.close(OUTUNT::SUMMRY);
        EXPECT_EQ(vortatest::readText("SUMMARY.OUT"), c.expected) << c.run << c.sumry;
    }
}

// The observed summary file's tops nitrogen at anthesis, CNAA, is read
// like the other measured texts; without the column it stays "   -99".
TEST_F(SummaryFileTest, MeasuredValuesIncludeTheTopsNitrogenAtAnthesis) {
    vortatest::writeText("OBS.MZA", "@TRNO  CWAA  CNAA  HWAM\n     1  8800   160  7300\n"
                                    "     2  7100    98  5200\n");
    fortio::Units units;
    const Measured two = READA(units, "OBS.MZA", 2, 91130);
    EXPECT_EQ(two.text[Measured::CNAA], "    98");
    EXPECT_EQ(two.text[Measured::CWAA], "  7100");
    EXPECT_EQ(two.text[Measured::HWAM], "  5200");
    vortatest::writeText("OBS.MZA", "@TRNO  CWAA\n     1  8800\n");
    EXPECT_EQ(READA(units, "OBS.MZA", 1, 91130).text[Measured::CNAA], "   -99");
}
