// The calculator's scan of the experiments: rows of the experiment list,
// genotype keys, the treatment lines of an X file, the genotype groups and
// the match of a genotype with its cultivar line.
#include "coeff/scan.hpp"

#include <gtest/gtest.h>

namespace {

using namespace coeff::scan;

TEST(ExperimentScan, ListRowsTakenAndPassedOver) {
    const struct {
        const char* row;
        bool taken;
    } cases[] = {
        {" 1 VRKL9101 SBX SOYBEAN ROW SPACING", true},
        {"12 KLCE9101 CEX WHEAT", true},
        {" 0 VRKL9101 SBX NUMBERED 0", false},
        {"   VRKL9101 SBX NOT NUMBERED", false},
        {"            SBX FIRST 12 BLANK", false},
        {"*EXPERIMENT LIST", false},
        {"@# FILENAME EXT ENAME", false},
        {"! a comment", false},
        {"", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.row);
        EXPECT_EQ(listedExperiment(c.row).has_value(), c.taken);
    }
    const auto e = listedExperiment(" 2 VRKL92   SBX SHORT NAME");
    ASSERT_TRUE(e);
    EXPECT_EQ(e->name, "VRKL92  ");
    EXPECT_EQ(e->crop, "SB");
    EXPECT_EQ(e->xFile, "VRKL92.SBX");
}

TEST(ExperimentScan, GenotypeKeys) {
    const struct {
        const char* identifier;
        const char* key;
    } cases[] = {
        {"TL0001", "   1TL"}, {"VR0101", " 101VR"}, {"VR9999", "9999VR"},
        {"VR00A1", "   0VR"},  // a letter ends the number
        {"vr0012", "  12vr"},  // the institute as written
        {"", "   0  "},
    };
    for (const auto& c : cases) EXPECT_EQ(genotypeKey(c.identifier), c.key) << c.identifier;
}

// An X file of the project's own: three treatments, one of them on a
// cultivar level that the file does not define.
const std::vector<std::string> kTreatments{
    "*TREATMENTS                        -------------FACTOR LEVELS------------",
    "@N R O C TNAME.................... CU FL SA IC MP MI MF MR MC MT ME MH SM",
    "! the plots",
    " 1 1 0 0 EARLY SOWING              1  1  0  1  1  0  1  0  0  0  0  0  1",
    " 2 1 0 0 LATE SOWING               2  1  0  1  2  0  1  0  0  0  0  0  1",
    "10 1 0 0 NO SUCH CULTIVAR          3  1  0  1  1  0  1  0  0  0  0  0  1",
    "",
    " 9 1 0 0 AFTER THE SECTION         1  1  0  1  1  0  1  0  0  0  0  0  1",
};
const std::vector<std::string> kCultivars{
    "*CULTIVARS",
    "@C CR INGENO CNAME",
    " 1 SB VR0001 KELLA MID",
    "!  the early one",
    " 2 SB TL0101 TALLA EARLY",
    "*FIELDS",
};

TEST(ExperimentScan, TreatmentLinesWhicheverSectionComesFirst) {
    const std::vector<std::string> expected{
        "KLTR9401   1     1VR",
        "KLTR9401   2   101TL",
        "KLTR9401  10        ",  // an undefined level has no key
    };
    std::vector<std::string> before = kCultivars, after = kTreatments;
    before.insert(before.end(), kTreatments.begin(), kTreatments.end());
    after.insert(after.end(), kCultivars.begin(), kCultivars.end());
    EXPECT_EQ(treatmentLines(before, "KLTR9401"), expected);
    EXPECT_EQ(treatmentLines(after, "KLTR9401"), expected);
    EXPECT_TRUE(treatmentLines(kCultivars, "KLTR9401").empty());
}

TEST(ExperimentScan, GenotypeGroups) {
    const std::vector<std::string> genoDir{
        "KLTR9401  10        ",
        "VRKL9101   1     1VR",
        "VRKL9101   2     1vr",  // the institute in either case
        "VRKL9201   1     1VR",
        "VRKL9201   2     1TL",  // the same number of another institute
        "VRKL9201   3   101TL",
    };
    const std::vector<Group> g = groups(genoDir);
    std::vector<std::string> lines;
    for (const Group& one : g) lines.push_back(one.line());
    EXPECT_EQ(lines, (std::vector<std::string>{"         1    1 ", "   1VR   2    3 ",
                                               "   1TL   1    1 ", " 101TL   1    1 "}));
    EXPECT_EQ(linesOfGenotype(genoDir, "   1VR   2    3 "),
              (std::vector<std::string>{genoDir[1], genoDir[2], genoDir[3]}));
    EXPECT_EQ(freeCount(12), " 12 ");
}

TEST(ExperimentScan, CultivarLinesOfGenotypes) {
    const std::vector<std::string> genTmp{
        "! notes at the top",
        "",
        "VR0001 KELLA MID        SB0602 12.83",
        "@VAR#  VAR-NAME........   ECO#  CSDL",
        "TL0101 TALLA EARLY      SB0302 13.50",
        "*SOYBEAN CULTIVAR COEFFICIENTS",
        "@NGENO VAR-NAME........   ECO#  CSDL PPSEN",
    };
    EXPECT_EQ(cultivarLineOf(genTmp, "   1VR   2    3 "), genTmp[2]);
    EXPECT_EQ(cultivarLineOf(genTmp, " 101tl   1    1 "), genTmp[4]);
    // The number under another institute is no match, nor is a blank line
    // for a treatment without a cultivar.
    EXPECT_FALSE(cultivarLineOf(genTmp, "   1TL   1    1 "));
    EXPECT_FALSE(cultivarLineOf(genTmp, "         1    1 "));
    EXPECT_EQ(coefficientHeader(genTmp), genTmp[6]);
    EXPECT_EQ(coefficientHeader({"VR0001 X"}), "");
}

TEST(ExperimentScan, RunNumbersOfTheIndividualValuesFile) {
    // Identifier, experiment, rule set, run in 18-20, treatment in 21-23.
    EXPECT_EQ(runNumberOf("VR0001 VRKL9101 2 12  3 SB0602"), 12);
    EXPECT_EQ(runNumberOf("VR0001 VRKL9101 1107  3 SB0602"), 107);
    EXPECT_EQ(runNumberOf("@NGENO EXPMENT RL RUN TR ETYPE"), 0);
    EXPECT_EQ(runNumberOf("*SOYBEAN COEFFICIENTS"), 0);
}

}  // namespace
