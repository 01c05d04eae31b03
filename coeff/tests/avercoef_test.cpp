// The coefficient averages program as a whole, headless under key scripts,
// on a copy of the sample tree with a small cultivar file and individual
// values file of its own (invented values): the run summary, the choice of
// runs, the replacement through the backup, and the screens of missing and
// faulty files.
#include <fstream>

#include "vorta/tooltree.hpp"

namespace {

namespace fs = std::filesystem;
using vortatest::keys;
using vortatest::lines;
using vortatest::readText;
using vortatest::typed;
using vortatest::writeText;

// Three coefficients: a day length, a seed mass and seeds per pod.
const char* const kCultivars =
    "*SOYBEAN CULTIVAR COEFFICIENTS: SBLGM980\n"
    "! A small cultivar file of the averages tests.\n"
    "@VAR#  VAR-NAME........   ECO#  CSDL WTPSD SDPDV\n"
    "VR0101 KELLA EARLY      SB0302 13.50 0.160  2.05\n"
    "VR0001 KELLA MID        SB0602 12.83 0.170  2.05\n"
    "VR0201 KELLA LATE       SB0602 12.45 0.180  2.05\n";
const char* const kHeader = "@NGENO EXPMENT RL RUN TR ETYPE  CSDL WTPSD SDPDV   ";

// Run 1 of KELLA MID in three treatments (a seeds-per-pod value rejected),
// run 2 in one.
const char* const kTwoRuns[] = {
    "VR0001 VRKL9101 3  1  1 SB0602 12.83F.1600 2.050R",
    "VR0001 VRKL9101 3  1  2 SB0602 12.83F.1700 2.100 ",
    "VR0001 VRKL9201 3  1  1 SB0602 12.83F.1800 2.200 ",
    "VR0001 VRKL9101 3  2  1 SB0602 13.10 .1650 2.000 ",
};

class Avercoef : public vortatest::SampleToolTest {
  protected:
    void SetUp() override {
        SampleToolTest::SetUp();
        useSampleTree(COEFF_TEST_PROG, "SOYBEAN");  // as the calculator starts it
        soybean_ = suite_ / "SOYBEAN";
        genotype_ = suite_ / "GENOTYPE";
        writeText(genotype_ / "SBLGM980.CUL", kCultivars);
    }
    void individualValues(const std::vector<std::string>& rows, const std::string& header = kHeader) {
        std::string text = "*SOYBEAN COEFFICIENTS\n\n" + header + "\n";
        for (const std::string& r : rows) text += r + "\n";
        writeText(soybean_ / "SBCoeff.tmp", text);
    }
    Result avercoef(const std::vector<std::string>& args, const std::vector<std::string>& items) {
        return run(vortatest::binDir() / "avercoef", args, keys(items));
    }
    static std::string golden(const std::string& name) { return readText(fs::path(GOLDEN_DIR) / name); }

    fs::path soybean_, genotype_;
};

TEST_F(Avercoef, TheRunSummaryOfTwoRuns) {
    individualValues({std::begin(kTwoRuns), std::end(kTwoRuns)});
    const Result r = avercoef({"SBY"}, {typed("Q")});
    ASSERT_EQ(r.code, 0) << r.err;
    EXPECT_EQ(readText(soybean_ / "GCOEFFS.TMP"), golden("GCOEFFS.TMP"));
    // The work files: the sorted file, the genotype's rows sorted, the
    // last run's rows.
    EXPECT_EQ(lines(readText(soybean_ / "gcoeff.tm2")),
              (std::vector<std::string>{kTwoRuns[0], kTwoRuns[1], kTwoRuns[3], kTwoRuns[2]}));
    EXPECT_EQ(lines(readText(soybean_ / "gcoeff.tm3")), (std::vector<std::string>{kTwoRuns[3]}));
    EXPECT_EQ(lines(readText(soybean_ / "dir")).size(), 7u);
    // The selection screen: the header from column 7 and the rows.
    const auto f = frames();
    const Frame* selection = frameWith(f, 19, "Which RUN to select ?");
    ASSERT_NE(selection, nullptr);
    EXPECT_EQ(work(*selection, 6).substr(0, 20), "ODE   EXPMENT RL RUN");
    EXPECT_EQ(row(*selection, 7).substr(5, 49), kTwoRuns[0]);
    EXPECT_EQ(work(*selection, 12), "");
    // The flag Y hides the genotype list and the crop and model lines.
    EXPECT_EQ(frameWith(f, 9, " NO GENO NAME"), nullptr);
    EXPECT_EQ(frameWith(f, 7, "CROP:"), nullptr);
    EXPECT_EQ(frameWith(f, 7, "MODEL:"), nullptr);
}

// Run 1 chosen and accepted, with the seed mass replaced by a value
// entered: the line rewritten, columns 1-30 kept; the backup is the file
// before.
TEST_F(Avercoef, TheAcceptedRunReplacesTheGenotypesLine) {
    individualValues({std::begin(kTwoRuns), std::end(kTwoRuns)});
    const Result r = avercoef({"SB"}, {typed("1"), typed("1"), "N",          // genotype 1, run 1, accept
                                       "N", typed("E"), typed("2"), typed("0.175"),  // WTPSD entered
                                       "N", typed("O"), typed("3"),           // SDPDV old
                                       "Y", "Y", "N",                          // accept, replace, no edit
                                       typed("Q")});
    ASSERT_EQ(r.code, 0) << r.err;
    auto expected = lines(kCultivars);
    expected[4] = "VR0001 KELLA MID        SB0602 12.83 .1750 2.050 ";
    EXPECT_EQ(lines(readText(genotype_ / "SBLGM980.CUL")), expected);
    EXPECT_EQ(readText(genotype_ / "SBLGM980.BAK"), kCultivars);
    const auto f = frames();
    const Frame* list = frameWith(f, 9, " NO GENO NAME");
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(work(*list, 10), " 1 0001 KELLA MID");
    const Frame* view = frameWith(f, 19, "SELECT an additional run ?");
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(work(*view, 6), "  GENOTYPE: KELLA MID");
    EXPECT_EQ(work(*view, 8), "  Old values:  12.8 0.170  2.05");
    EXPECT_EQ(work(*view, 9), "  New values:  12.8 0.170  2.15");
    EXPECT_EQ(work(*view, 11), "  Treatments:    3     3     2");
    EXPECT_EQ(work(*view, 17), "  Number of experiments :  2");
    EXPECT_NE(frameWith(f, 7, "   CROP: Soybean"), nullptr);
}

// Two runs compared by their deviations, the second used; a mean of 0
// keeps the old value.  Esc at the comparison goes back to the genotypes.
TEST_F(Avercoef, DeviationsOfTheRunsChosen) {
    std::vector<std::string> rows{std::begin(kTwoRuns), std::end(kTwoRuns)};
    rows[3] = "VR0001 VRKL9101 3  2  1 SB0602 13.10 .1650 0.000 ";
    individualValues(rows);
    Result r = avercoef({"SB"}, {typed("1"), typed("1"), "Y", typed("2"), "N",  // runs 1 and 2
                                 typed("x"), typed("2"),                        // run 2 used
                                 "Y", "Y", "N", typed(""), });
    ASSERT_EQ(r.code, 0) << r.err;
    auto expected = lines(kCultivars);
    expected[4] = "VR0001 KELLA MID        SB0602 13.10 .1650 2.050 ";
    EXPECT_EQ(lines(readText(genotype_ / "SBLGM980.CUL")), expected);
    auto f = frames();
    const Frame* sds = frameWith(f, 7, "Run No.       Standard deviations * 100");
    ASSERT_NE(sds, nullptr);
    EXPECT_EQ(work(*sds, 9), "        1             0     1     7");
    EXPECT_EQ(work(*sds, 10), "        2             0     0     0");
    EXPECT_EQ(beeps(*sds), 0);

    writeText(genotype_ / "SBLGM980.CUL", kCultivars);
    r = avercoef({"SBY"}, {typed("1"), "Y", typed("2"), "N", "Esc", typed("Q")});
    ASSERT_EQ(r.code, 0) << r.err;
    EXPECT_EQ(readText(genotype_ / "SBLGM980.CUL"), kCultivars);
}

// The files that must be there, or be right.
TEST_F(Avercoef, MissingAndFaultyFiles) {
    // No individual values file: its screen; the empty file made by the
    // test is not left.
    Result r = avercoef({"SB"}, {"x", "Q"});
    EXPECT_EQ(r.code, 0);
    auto f = frames();
    const Frame* none = frameWith(f, 10, "Individual values file not found.");
    ASSERT_NE(none, nullptr);
    EXPECT_EQ(work(*none, 12), "   C:\\VORTA35\\SOYBEAN\\SBCOEFF.TMP");
    EXPECT_NE(frameWith(f, 18, "Please press 'Q' if you are ready to quit"), nullptr);
    EXPECT_FALSE(fs::exists(soybean_ / "SBCoeff.tmp"));

    // A header too short.
    individualValues({kTwoRuns[0]}, "@NGENO EXPMENT RL RUN");
    r = avercoef({"SB"}, {"Enter"});
    EXPECT_EQ(r.code, 0);
    EXPECT_NE(frameWith(frames(), 10, "File with coefficients for individual experiments is faulty!!"), nullptr);

    // An empty cultivar file in the current directory is deleted and the
    // genotype directory's is used.
    individualValues({kTwoRuns[3]});
    writeText(soybean_ / "SBLGM980.CUL", "");
    r = avercoef({"SBY"}, {typed("2"), "N", "Y", "Y", "N", typed("Q")});
    EXPECT_EQ(r.code, 0) << r.err;
    EXPECT_FALSE(fs::exists(soybean_ / "SBLGM980.CUL"));
    EXPECT_NE(readText(genotype_ / "SBLGM980.CUL"), kCultivars);

    // A genotype without a line in the cultivar file: old values 0, and
    // the file copied unchanged.
    writeText(genotype_ / "SBLGM980.CUL", kCultivars);
    individualValues({"KL0007 VRKL9101 3  1  1 SB0602 12.00 .1500 2.000 "});
    r = avercoef({"SBY"}, {typed("1"), "N", "Y", "Y", "N", typed("Q")});
    EXPECT_EQ(r.code, 0) << r.err;
    f = frames();
    const Frame* view = frameWith(f, 19, "ACCEPT all new values ?");
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(work(*view, 8), "  Old values: 0.000 0.000 0.000");
    EXPECT_EQ(readText(genotype_ / "SBLGM980.CUL"), kCultivars);
}

// The crop menu and the genotype list's answers; a missing profile key.
TEST_F(Avercoef, CropMenuAndGenotypeList) {
    individualValues({std::begin(kTwoRuns), std::end(kTwoRuns)});
    Result r = avercoef({}, {"Z", "Y", typed("7"), typed(""), "Esc"});
    EXPECT_EQ(r.code, 0) << r.err;
    auto f = frames();
    EXPECT_NE(frameWith(f, 18, "   Please press a valid crop code ...."), nullptr);
    const Frame* list = frameWith(f, 19, "Please enter NUMBER or BLANK ..");
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(work(*list, 7), "   CROP: Soybean                        MODEL: SBLGM980");
    // ENTER at the list went back to the crop menu.
    EXPECT_NE(frameWith(f, 16, "O   for  OTHER"), nullptr);

    profileWithout("MSB");
    r = avercoef({"SB"}, {"Enter"});
    EXPECT_EQ(r.code, 1);
    EXPECT_NE(readText(dir_ / "screen.txt").find("Unable to find code :MSB in VORTA set-up"), std::string::npos);
}

// Thirteen rows of one genotype: the run selection pages by twelve (M on,
// B back, neither past the ends); E shows the run summary; a run number
// outside 1-999 is refused.
TEST_F(Avercoef, TheRunSelectionPages) {
    std::vector<std::string> rows;
    for (int t = 1; t <= 13; ++t) {
        char r[64];
        std::snprintf(r, sizeof r, "VR0001 VRKL9101 3  1 %2d SB0602 12.83F.1700 2.050 ", t);
        rows.push_back(r);
    }
    individualValues(rows);
    const Result r = avercoef({"SBY"}, {typed("M"), typed("M"), typed("B"), typed("B"), typed("E"), "x",
                                        typed(""), typed("0"), typed("Q")});
    ASSERT_EQ(r.code, 0) << r.err;
    const auto f = frames();
    std::vector<std::string> firstRows;
    for (const Frame& one : f) {
        if (row(one, 18).find("Which RUN to select ?") != std::string::npos) firstRows.push_back(work(one, 7));
    }
    ASSERT_GE(firstRows.size(), 5u);
    // Page 1, page 2 (row 13 alone), page 2 again, page 1, page 1.
    EXPECT_EQ(firstRows[0].substr(0, 22), "R0001 VRKL9101 3  1  1");
    EXPECT_EQ(firstRows[1].substr(0, 22), "R0001 VRKL9101 3  1 13");
    EXPECT_EQ(firstRows[2].substr(0, 22), "R0001 VRKL9101 3  1 13");
    EXPECT_EQ(firstRows[3].substr(0, 22), "R0001 VRKL9101 3  1  1");
    EXPECT_EQ(firstRows[4].substr(0, 22), "R0001 VRKL9101 3  1  1");
    EXPECT_NE(row(f.front(), 19).find("[ or M for more, B to back up] -->"), std::string::npos);
    EXPECT_EQ(lines(readText(soybean_ / "edits.log")), (std::vector<std::string>{"edited GCOEFFS.TMP"}));
    EXPECT_EQ(beeps(f[f.size() - 2]), 2);  // the empty answer and the 0
}

}  // namespace
