// The observed time-course file as the graph program reads it, and the
// summary validation and summary response readers.
#include <string>
#include <vector>

#include "observed.hpp"
#include "state.hpp"
#include "summary.hpp"
#include "vorta/testing.hpp"

namespace {

using namespace mirplot;
using vortatest::writeText;
namespace fs = std::filesystem;

class ObservedTest : public vortatest::ScratchDirTest {
  protected:
    void SetUp() override {
        ScratchDirTest::SetUp();
        st_.dataPath = "";
        st_.programDir = vortatest::sourceRoot() / "data" / "VORTA35";
        st_.reader.messages.warning = [this](const std::string& t) { told_.push_back(t); };
        st_.reader.messages.notFound = [this](const std::string& n, int m) { told_.push_back(n + " " + std::to_string(m)); };
        allocateSeries(st_.plot);
        fs::copy_file(st_.programDir / "SOYBEAN" / "VRKL9101.SBT", "VRKL9101.SBT");
        fs::copy_file(st_.programDir / "SOYBEAN" / "VRKL9101.SBA", "VRKL9101.SBA");
    }
    // Plot mode P: run 1 of treatment 1 and run 2 of treatment 2, both with
    // the sample's observed file, variable `code` as series 1 and 2.
    void runs(const std::string& code) {
        st_.reader.RunTable = {{"R1", "VRKL9101.SBT", 1}, {"R2", "VRKL9101.SBT", 2}};
        st_.reader.OutputVarTable = {{"CWAD", "", ""}, {code, "", ""}};
        st_.plot.seriesCount = 2;
        st_.plot.plotVar[1] = st_.plot.plotVar[2] = 2;
        st_.plot.plotRun[1] = 1;
        st_.plot.plotRun[2] = 2;
    }
    std::vector<float> obs(int s, bool x) const {
        const auto& a = x ? st_.plot.ObsX[static_cast<size_t>(s)] : st_.plot.ObsY[static_cast<size_t>(s)];
        return {a.begin(), a.begin() + st_.plot.ObsCount[static_cast<size_t>(s)]};
    }
    ProgramState st_;
    std::vector<std::string> told_;
};

TEST_F(ObservedTest, TheSampleFilesColumnsAndFieldDataLists) {
    st_.settings.plot = 'D';
    st_.observedFile = "VRKL9101.SBT";
    ASSERT_TRUE(ReadObservedHeader(st_, 1));
    std::vector<std::string> codes;
    std::vector<int> positions;
    for (const auto& c : st_.reader.ColumnTable) {
        codes.push_back(c.code);
        positions.push_back(c.position);
    }
    // The repeated header of block 2 adds no column.
    EXPECT_EQ(codes, (std::vector<std::string>{"SBL", "SBG", "FLSP", "LAID", "GWAD", "SBL", "LAID"}));
    EXPECT_EQ(positions, (std::vector<int>{101, 102, 103, 104, 105, 301, 302}));
    ASSERT_EQ(st_.reader.RunTable.size(), 2u);
    EXPECT_EQ(st_.reader.RunTable[1].title, "Treatment Number 2");
    ASSERT_EQ(st_.reader.OutputVarTable.size(), 7u);
    EXPECT_EQ(st_.reader.OutputVarTable[4].description, "Seed dry weight, kg/ha");
    EXPECT_EQ(st_.reader.OutputVarTable[6].description, "Leaf area index, m2/m2");
}

TEST_F(ObservedTest, EachTreatmentTakesTheLastBlockThatHoldsItsLines) {
    runs("GWAD");
    ASSERT_TRUE(ReadObservedForPlot(st_));
    EXPECT_EQ(obs(1, true), (std::vector<float>{91170, 91175, 91185, 91190, 91195, 91205, 91205, 91215, 91220, 91225,
                                                91230, 91235, 91240, 91250, 91260}));
    std::vector<float> measured;
    for (const float y : obs(1, false)) {
        if (y != -99) measured.push_back(y);
    }
    EXPECT_EQ(measured, (std::vector<float>{40, 520, 1480, 2450, 3050}));
    EXPECT_EQ(st_.plot.ObsCount[2], 0);  // treatment 2 has no GWAD lines
    // LAID: treatment 1 from block 1 (block 3 holds only treatment 2), and
    // no point from the repeated header's 91280 line.
    runs("LAID");
    ASSERT_TRUE(ReadObservedForPlot(st_));
    EXPECT_EQ(obs(1, false).size(), 15u);
    EXPECT_EQ(obs(1, false)[0], 0.9f);
    EXPECT_EQ(obs(2, true), (std::vector<float>{91185, 91205}));
    EXPECT_EQ(obs(2, false), (std::vector<float>{2.0f, 4.0f}));
    // A code in no header: no points; a missing file: message 2 and none.
    runs("HWAM");
    EXPECT_FALSE(ReadObservedForPlot(st_));
    st_.reader.RunTable[0].observedFile = "GONE.SBT";
    EXPECT_FALSE(ReadObservedForPlot(st_));
    EXPECT_EQ(told_, std::vector<std::string>{"GONE.SBT 2"});
}

TEST_F(ObservedTest, FieldDataEdgeCases) {
    st_.settings.plot = 'D';
    struct Case {
        const char* text;
        int treatments;
        const char* code;
        int trno;
        std::vector<float> x, y;
    } cases[] = {
        // Three treatments in one block.
        {"@TRNO DATE LAID\n 1 91170 1.0\n 2 91170 2.0\n 3 91170 3.0\n", 3, "LAID", 3, {91170}, {3.0f}},
        // A two-digit year and its day; -99 and text kept as -99; the last
        // line of the file counts.
        {"@TRNO DATE LAID\n 1 91 170 -99\n 1 91 180 x\n 1 91 190 2.5", 1, "LAID", 1, {170, 180, 190}, {-99, -99, 2.5f}},
        // Two blocks with different columns: PODN is read under the second.
        {"@TRNO DATE LAID\n 1 91170 1.0\n@TRNO DATE PODN\n 1 91200 300\n", 1, "PODN", 1, {91200}, {300}},
    };
    for (const Case& c : cases) {
        writeText("F.SBT", c.text);
        st_.observedFile = "F.SBT";
        ASSERT_TRUE(ReadObservedHeader(st_, 1)) << c.text;
        EXPECT_EQ(static_cast<int>(st_.reader.RunTable.size()), c.treatments) << c.text;
        ReadObservedSeries(st_, c.trno, -99, st_.reader.observed.position(c.code), 1);
        EXPECT_EQ(obs(1, true), c.x) << c.text;
        EXPECT_EQ(obs(1, false), c.y) << c.text;
    }
    EXPECT_EQ(st_.reader.observed.position("PODN"), 201);
}

TEST_F(ObservedTest, SummaryValidationPairsFromTheOverviewTable) {
    const std::string row = "      %-31s %8s %12s\n";
    const auto table = [&](const std::vector<std::pair<std::string, std::string>>& values) {
        std::string s = "@     VARIABLE                        PREDICTED     MEASURED\n"
                        "      --------                        ---------     --------\n";
        const char* labels[] = {"Anthesis Date (dap)", "Seed Yield (kg/ha;dry)", "Flowering date"};
        for (size_t i = 0; i < values.size(); ++i) {
            char line[128];
            std::snprintf(line, sizeof line, row.c_str(), labels[i], values[i].first.c_str(), values[i].second.c_str());
            s += line;
        }
        return s + "\n";
    };
    std::string text = "*OVERVIEW OF THE RUNS\n\n";
    text += "*RUN   1\n" + table({{"45", "46"}, {"3900", "3420"}, {"91191", "91192"}});
    text += "*RUN   2\n" + table({{"0", "0"}, {"3893", "-99"}, {"91192", "-99"}});
    text += "*RUN 100\n" + table({{"44", "47"}, {"3100", "2600"}, {"05130", "05131"}});
    writeText("O.SBO", text);
    st_.reader.slots[1] = "O.SBO";
    ReadOverviewRows(st_);
    ASSERT_EQ(st_.reader.OutputVarTable.size(), 3u);
    EXPECT_EQ(st_.reader.OutputVarTable[1].description, "Seed Yield (kg/ha;dry)");
    // Single plotting: (measured, simulated) per run that has both.
    ReadOverviewPairs(st_, 2, 0);
    ASSERT_EQ(st_.plot.SimCount[1], 2);
    EXPECT_EQ(st_.plot.SimX[1][0], 3420);
    EXPECT_EQ(st_.plot.SimY[1][0], 3900);
    // A row whose two values are 0 gives no point; a YYDDD date is its day.
    ReadOverviewPairs(st_, 1, 3);
    EXPECT_EQ(st_.plot.SimCount[1], 2);
    EXPECT_EQ(st_.plot.SimX[1][0], 45);
    EXPECT_EQ(st_.plot.SimY[1][0], 191);
    EXPECT_EQ(st_.plot.SimCount[2], 2);
    EXPECT_EQ(st_.plot.SimY[2][0], 192);
}

TEST_F(ObservedTest, ACerealOrderedOverviewReadsTheSameWay) {
    writeText("O.MZO", "*MAIN GROWTH AND DEVELOPMENT VARIABLES\n\n"
                       "@     VARIABLE                        PREDICTED     MEASURED\n"
                       "      --------                        ---------     --------\n"
                       "      Silking Date (dap)                   71           70\n"
                       "      Physiological Maturity (dap)        120          118\n"
                       "      Grain Yield (kg/ha;dry)            9875         9420\n"
                       "\n");
    st_.reader.slots[1] = "O.MZO";
    ReadOverviewRows(st_);
    ASSERT_EQ(st_.reader.OutputVarTable.size(), 3u);
    EXPECT_EQ(st_.reader.OutputVarTable[0].description, "Silking Date (dap)");
    ReadOverviewPairs(st_, 3, 0);
    ASSERT_EQ(st_.plot.SimCount[1], 1);
    EXPECT_EQ(st_.plot.SimX[1][0], 9420);
    EXPECT_EQ(st_.plot.SimY[1][0], 9875);
}

TEST_F(ObservedTest, SummaryResponseFromTheSummaryFileAndFileA) {
    const std::string header =
        "*SUMMARY : VRKL9101SB SOYBEAN TEST\n\n"
        "@RP TN ROC CR TNAM                FNAM      SDAT  PDAT  ADAT  MDAT  CWAM  HWAM\n";
    const auto line = [](const char* rp, const char* tn, const char* values) {
        char l[160];
        std::snprintf(l, sizeof l, "%3s%3s 100 SB %-19s VRKL0001 %s\n", rp, tn, "A TREATMENT", values);
        return std::string(l);
    };
    writeText("S.SBS", header + line("1", "1", "91130 91146 91191 91258  8011  3900") +
                           line("2", "2", "91130 91146 91192 91258  7773   -99") +
                           line("123", "3", "05130 05146 05191 05258  8011  3900"));
    st_.reader.slots[1] = "S.SBS";
    ReadSummaryVariables(st_);
    std::vector<std::string> codes;
    for (const auto& v : st_.reader.OutputVarTable) codes.push_back(v.code);
    ASSERT_GE(codes.size(), 6u);
    EXPECT_EQ(std::vector<std::string>(codes.begin(), codes.begin() + 6),
              (std::vector<std::string>{"SDAT", "PDAT", "ADAT", "MDAT", "CWAM", "HWAM"}));
    // The codes only FILEA has follow (PD1T, PWAM ...), named from the catalogue.
    EXPECT_NE(std::find(codes.begin(), codes.end(), "PD1T"), codes.end());
    EXPECT_EQ(std::count(codes.begin(), codes.end(), "HWAM"), 1);
    EXPECT_EQ(st_.reader.OutputVarTable[5].shortName, "Yield kg/ha");
    const auto index = [&](const std::string& c) {
        return static_cast<int>(std::find(codes.begin(), codes.end(), c) - codes.begin()) + 1;
    };
    // HWAM against CWAM: two simulated runs with both (the 3-digit run
    // reads as run 1 does), four measured treatments.
    ReadSummaryPairs(st_, index("CWAM"), index("HWAM"));
    ASSERT_EQ(st_.plot.SimCount[1], 2);
    EXPECT_EQ(st_.plot.SimX[1][1], st_.plot.SimX[1][0]);
    EXPECT_EQ(st_.plot.SimY[1][1], 3900);
    EXPECT_EQ(st_.plot.ObsCount[1], 4);
    // ADAT as its day of year, also for a 2005 date.
    ReadSummaryPairs(st_, index("ADAT"), index("HWAM"));
    EXPECT_EQ(st_.plot.SimX[1][0], 191);
    EXPECT_EQ(st_.plot.SimX[1][1], 191);
    EXPECT_EQ(st_.plot.ObsX[1][0], 192);
    // A code only FILEA has: measured points only.
    ReadSummaryPairs(st_, index("PD1T"), index("HWAM"));
    EXPECT_EQ(st_.plot.SimCount[1], 0);
    EXPECT_EQ(st_.plot.ObsCount[1], 4);
    EXPECT_EQ(st_.plot.ObsX[1][0], 203);
}

TEST(DateRule, YYDDDValuesBecomeTheirDay) {
    EXPECT_EQ(DateRule(91191), 191);
    EXPECT_EQ(DateRule(5130), 5130);  // not a date unless its column is one
    EXPECT_EQ(DateRule(5130, true), 130);
    EXPECT_EQ(DateRule(-99, true), -99);
    EXPECT_EQ(DateRule(3900), 3900);
}

}  // namespace
