// The rules of the coefficient averages program: the statistics of a run,
// the value forms of the run summary and of the cultivar file, and the
// command tail.
#include <gtest/gtest.h>

#include "coeff/averages.hpp"

namespace {

namespace avg = coeff::averages;

// A row of the individual values file with one cell per value and flag.
std::string row(int run, const std::string& experiment, const std::vector<std::pair<float, char>>& cells) {
    char head[64];
    std::snprintf(head, sizeof head, "VR0001 %-8s 3%3d  1 SB0602 ", experiment.c_str(), run);
    std::string r = head;
    for (const auto& [v, flag] : cells) {
        char cell[16];
        std::snprintf(cell, sizeof cell, v < 0 || v >= 10 ? "%5.2f%c" : "%5.3f%c", static_cast<double>(v), flag);
        r += cell;
    }
    return r;
}

TEST(AverageStatistics, CountMeanVariationAndDeviation) {
    struct Case {
        const char* what;
        std::vector<std::pair<float, char>> values;  // of one coefficient, a row each
        int count;
        float mean, cv, sd100;
    } cases[] = {
        {"three values", {{2.0f, ' '}, {2.5f, ' '}, {3.0f, ' '}}, 3, 2.5f, 20.0f, 50.0f},
        {"an R cell left out", {{2.0f, ' '}, {2.5f, 'R'}, {3.0f, ' '}}, 2, 2.5f, 28.2843f, 70.7107f},
        {"an F cell counted", {{2.0f, 'F'}, {2.5f, ' '}, {3.0f, ' '}}, 3, 2.5f, 20.0f, 50.0f},
        {"two values", {{1.0f, ' '}, {3.0f, ' '}}, 2, 2.0f, 70.7107f, 141.421f},
        {"one value", {{4.0f, ' '}}, 1, 4.0f, 0.0f, 0.0f},
        {"equal values", {{0.5f, ' '}, {0.5f, ' '}}, 2, 0.5f, 0.0f, 0.0f},
        // Equal values whose squares single precision would not cancel.
        {"equal values of 12.83", {{12.83f, ' '}, {12.83f, ' '}, {12.83f, ' '}}, 3, 12.83f, 0.0f, 0.0f},
        // A spread about a mean of 0 would divide by 0: no variation.
        {"a mean of 0", {{-1.0f, ' '}, {1.0f, ' '}}, 2, 0.0f, 0.0f, 0.0f},
        {"no value counted", {{1.0f, 'R'}, {2.0f, 'M'}}, 0, 0.0f, 0.0f, 0.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<std::string> rows;
        // The coefficient is the second cell; the first is a fixed value.
        for (const auto& v : c.values) rows.push_back(row(1, "VRKL9101", {{9.0f, 'F'}, v}));
        const auto stats = avg::runStatistics(rows, 2);
        ASSERT_EQ(stats.size(), 2u);
        EXPECT_EQ(stats[1].count, c.count);
        EXPECT_NEAR(stats[1].mean, c.mean, 1e-5f);
        EXPECT_NEAR(stats[1].cv, c.cv, 1e-3f);
        EXPECT_NEAR(stats[1].sd100, c.sd100, 1e-3f);
        EXPECT_EQ(stats[0].count, static_cast<int>(c.values.size()));
    }
}

TEST(AverageStatistics, CellsWithinTheHeaderAndExperimentsOfARun) {
    // A header of 37 characters holds one cell (column 32), one of 38 two.
    EXPECT_EQ(avg::cellCount(31), 0u);
    EXPECT_EQ(avg::cellCount(37), 1u);
    EXPECT_EQ(avg::cellCount(38), 2u);
    EXPECT_EQ(avg::experimentCount({}), 0);
    EXPECT_EQ(avg::experimentCount({row(1, "A", {}), row(1, "A", {}), row(1, "B", {}), row(1, "A", {})}), 3);
    const std::string r = row(12, "VRKL9201", {});
    EXPECT_EQ(avg::run(r), 12);
    EXPECT_EQ(avg::experiment(r), "VRKL9201");
    EXPECT_TRUE(avg::sameGenotype("vr0001 KELLA", "VR001  x"));
    EXPECT_FALSE(avg::sameGenotype("VR0001", "VR0002"));
    EXPECT_FALSE(avg::sameGenotype("VR0001", "KL0001"));
}

TEST(AverageForms, SummaryAndCultivarFileValues) {
    const struct {
        float v;
        const char* mean;      // GCOEFFS.TMP
        const char* cultivar;  // the rewritten cultivar line
        const char* shown;     // the run view
    } cases[] = {
        {0.005f, " .005 ", " .0050", " 0.005"},
        {12.5f, " 12.5 ", " 12.50", "  12.5"},
        {250.0f, " 250. ", " 250.0", "  250."},
        {1234.0f, "1234. ", " 1234.", " 1234."},
        {2.05f, " 2.05 ", " 2.050", "  2.05"},
        {0.17f, " .170 ", " .1700", " 0.170"},
        {0.0f, " .000 ", " .0000", " 0.000"},
        {-0.5f, "-.500 ", "  -0.5", "  -0.5"},
        // Too wide for their forms: fewer decimals.
        {-5.0f, " -5.0 ", "  -5.0", "  -5.0"},
        {1234.5f, "1235. ", " 1235.", " 1235."},
        {-150.0f, "-150. ", " -150.", "-150.0"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.v);
        EXPECT_EQ(avg::summaryMean(c.v), c.mean);
        EXPECT_EQ(avg::cultivarValue(c.v), c.cultivar);
        EXPECT_EQ(avg::shownValue(c.v), c.shown);
    }
    EXPECT_EQ(avg::summaryCount(3), "    3 ");
    EXPECT_EQ(avg::summaryCount(49.6f), "   50 ");
    // Columns 1-30 kept, each value in 6 columns, a closing blank.
    EXPECT_EQ(avg::replacedLine("VR0001 KELLA MID        SB0602 12.83 0.249", {12.5f, 0.005f}),
              "VR0001 KELLA MID        SB0602 12.50 .0050 ");
    EXPECT_EQ(avg::oldValues("VR0001 KELLA MID        SB0602 12.83 0.249  x.y", 48),
              (std::vector<float>{12.83f, 0.249f, 0.0f}));
}

TEST(AverageTail, CropAndFlag) {
    const struct {
        const char* tail;
        const char* crop;
        char flag;
    } cases[] = {{"SBY", "SB", 'Y'}, {"sbn", "SB", 'N'}, {"SB", "SB", 0}, {"SB ", "SB", 0},
                 {"S", "S", 0},      {"", "", 0},       {"SBYX", "SB", 'Y'}};
    for (const auto& c : cases) {
        const avg::Tail t = avg::readTail(c.tail);
        EXPECT_EQ(t.crop, c.crop) << c.tail;
        EXPECT_EQ(t.flag, c.flag) << c.tail;
    }
    EXPECT_EQ(avg::cropName("OT"), "Other");
    EXPECT_EQ(avg::cropName("WH"), "Wheat, Rye, or Triticale");
    EXPECT_EQ(avg::cropName("XY"), "XY");
    EXPECT_EQ(avg::cropOfKey('O'), "OT");
    EXPECT_EQ(avg::cropOfKey('Y'), "SB");
    EXPECT_FALSE(avg::cropOfKey('Z'));
}

}  // namespace
