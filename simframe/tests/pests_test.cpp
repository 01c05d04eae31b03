// The pest coefficient file, the observed-data line routine and the
// observed pest levels of a treatment.
#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "vorta/testing.hpp"

#include "simframe/pests/pests.hpp"

namespace fs = std::filesystem;

namespace {

using namespace simframe;
using vortatest::cols;
using vortatest::writeText;

// A pest line and a continuation line in the file's columns.
std::string pest(const std::string& n, const std::string& code, const std::string& type,
                 const std::string& coupling, const std::string& cof) {
    return cols({{1, n}, {4, code}, {10, "A PEST"}, {31, type}, {33, coupling}, {39, cof}});
}
std::string cont(const std::string& coupling, const std::string& cof) {
    return cols({{33, coupling}, {39, cof}});
}

// The sample tree's pest coefficient and observed time-course files.
fs::path sample(const char* dir) {
    return vortatest::sourceRoot() / "data" / "VORTA35" / dir;
}

class PestFiles : public vortatest::ScratchDirTest {
  protected:
    PESTTB readPests(const std::string& text) {
        writeText("TEST.PST", text);
        fortio::Units units;
        PESTTB t;
        IPPARM(units, FileRef{"TEST.PST", std::string(80, ' ')}, t);
        return t;
    }
    // A table of pests with the codes given, pest n with code n-1.
    static PESTTB table(const std::vector<std::string>& codes) {
        PESTTB t;
        for (size_t i = 0; i < codes.size(); ++i) t.PSTCOD[i] = fortio::padTo(codes[i], 5);
        t.NPEST = static_cast<int32_t>(codes.size());
        return t;
    }
    static PESTPR observe(const std::string& filet, const PESTTB& t, int32_t pdate = 91146,
                          int32_t season = 1, int32_t trtno = 1) {
        writeText("TEST.SBT", filet);
        PESTPR obs;
        IPPROG(pdate, trtno, "TEST.SBT", season, t, obs);
        return obs;
    }
};

TEST_F(PestFiles, ReadsTheSampleCoefficients) {
    fs::copy(sample("GENOTYPE") / "SBLGM980.PST", "SBLGM980.PST");
    fortio::Units units;
    PESTTB t;
    // The directory is a DOS directory: blank means the current one.
    IPPARM(units, FileRef{"SBLGM980.PST", ""}, t);
    EXPECT_EQ(t.NPEST, 3);
    EXPECT_EQ(t.PSTCOD[0], "SBL  ");
    EXPECT_EQ(t.PSTNAM[1], "STINK BUG           ");
    EXPECT_EQ(t.PSTTYP[0], 4);
    EXPECT_EQ(t.PSTTYP[2], 3);
    // Pest 2: a pest line and two continuation lines fill slots 1-3.
    const std::array<std::string, 6> sbg = {"SDNL ", "SDNM ", "SHNS ", "xxxxx", "xxxxx", "xxxxx"};
    EXPECT_EQ(t.CPLCOD[1], sbg);
    const std::array<float, 6> cof = {1.0f, 0.5f, 0.5f, 0, 0, 0};
    EXPECT_EQ(t.CPLCOF[1], cof);
    // Pest 3 stands in a later section.
    EXPECT_EQ(t.CPLCOD[2][1], "LMD  ");
    EXPECT_FLOAT_EQ(t.CPLCOF[2][1], 0.03f);
}

TEST_F(PestFiles, PestLineAndContinuation) {
    // A blank and a digit in columns 1-2 make a pest line; only two blanks
    // make a continuation line.
    const PESTTB t = readPests(pest(" 3", "XYZ", "1", "SMD", "0.5") + "\n" + cont("LMD", "0.25") +
                               "\n" + cont("RMD", "1.") + "\n");
    EXPECT_EQ(t.NPEST, 3);
    EXPECT_EQ(t.CPLCOD[2][0], "SMD  ");
    EXPECT_EQ(t.CPLCOD[2][2], "RMD  ");
    EXPECT_FLOAT_EQ(t.CPLCOF[2][2], 1.0f);
    EXPECT_EQ(t.CPLCOD[2][3], "xxxxx");
    EXPECT_EQ(t.CPLCOF[2][3], 0.0f);
}

TEST_F(PestFiles, UnreadablePestFileIsAKeyedError) {
    struct Case {
        const char* what;
        std::string text;
        const char* pattern;
    };
    const std::string good = pest(" 1", "SBL", "1", "LAD", "0.001") + "\n";
    std::string seven = good;
    for (int i = 0; i < 6; ++i) seven += cont("LMD", "0.1") + "\n";
    const Case cases[] = {
        // A file cut in the middle of its last line.
        {"truncated", good + pest(" 2", "SBG", "1", "SDNL", "").substr(0, 30) + "\n",
         "cannot be read in its.*Line: +2.*IPPARM"},
        {"coefficient missing", good + cont("SMD", "") + "\n", "cannot be read.*Line: +2"},
        {"bad type", good + pest(" 2", "SBG", "X", "SDNL", "1.0") + "\n",
         "cannot be read.*Line: +2"},
        {"pest number 41", pest("41", "SBG", "1", "SDNL", "1.0") + "\n", "outside 1-40.*Line: +1"},
        {"continuation first", cont("SMD", "0.5") + "\n" + good,
         "before the first pest line.*Line: +1"},
        {"seventh coupling", seven, "more than six couplings.*Line: +7"},
    };
    for (const Case& c : cases) {
        EXPECT_KEYED(readPests(c.text), c.pattern) << c.what;
    }
    // The file and line stand in the report.
    EXPECT_KEYED(readPests(good + good + cont("SMD", "") + "\n"), "TEST.PST +Line: +3");
    fortio::Units units;
    PESTTB t;
    EXPECT_KEYED(IPPARM(units, FileRef{"NONE.PST", ""}, t),
                 "could not be opened.*NONE.PST.*IPPARM");
}

TEST_F(PestFiles, ProgressLines) {
    writeText("T.SBT", "! comment\n\n@TRNO DATE\n 1 91170\n*SECTION\n\n 2 91180\n");
    fortio::Units units;
    ASSERT_EQ(units.open(kObservedUnit, "T.SBT", fortio::OpenStatus::Old), fortio::kOk);
    int32_t lnum = 0;
    std::string line;
    EXPECT_EQ(PRGLIN(units, kObservedUnit, lnum, line), kProgHeader);
    EXPECT_EQ(lnum, 3);
    EXPECT_EQ(line.size(), 200u);
    EXPECT_EQ(PRGLIN(units, kObservedUnit, lnum, line), kProgData);
    EXPECT_EQ(PRGLIN(units, kObservedUnit, lnum, line), kProgAfterSection);
    EXPECT_EQ(line.substr(0, 8), " 2 91180");
    EXPECT_EQ(lnum, 7);
    EXPECT_EQ(PRGLIN(units, kObservedUnit, lnum, line), kProgEnd);
}

TEST_F(PestFiles, ObservationsOfTheSampleExperiment) {
    fs::copy(sample("SOYBEAN") / "VRKL9101.SBT", "VRKL9101.SBT");
    const PESTTB t = table({"SBL", "SBG", "FLSP", "RKN"});
    PESTPR obs;
    IPPROG(91146, 1, "VRKL9101.SBT", 1, t, obs);
    // LAID is no pest, RKN is not observed; the last header adds a second
    // caterpillar column, which only treatment 2 fills.
    ASSERT_EQ(obs.NCOL, 4);
    EXPECT_EQ(obs.OBSCOD[0], "SBL  ");
    EXPECT_EQ(obs.OBSCOD[2], "FLSP ");
    EXPECT_EQ(obs.OBSCOD[3], "SBL  ");
    EXPECT_EQ(obs.OBSDAP[3][0], 0);
    // Caterpillars: observations on or before planting are passed over, the
    // two samples of 91205 are averaged, treatment 2 is not read.
    const std::vector<int32_t> dap(obs.OBSDAP[0].begin(), obs.OBSDAP[0].begin() + 6);
    EXPECT_EQ(dap, (std::vector<int32_t>{29, 39, 49, 59, 69, 79}));
    EXPECT_FLOAT_EQ(obs.OBSVAL[0][3], 12.0f);
    EXPECT_EQ(obs.OBSDAP[0][6], 0);
    EXPECT_EQ(obs.NEXT[0], 7);
    // Stink bugs: 91215 to 91260.
    EXPECT_EQ(obs.OBSDAP[1][0], 69);
    EXPECT_FLOAT_EQ(obs.OBSVAL[1][3], 4.0f);
    EXPECT_EQ(obs.OBSDAP[1][5], 114);
    EXPECT_EQ(obs.OBSDAP[2][5], 104);
    EXPECT_FLOAT_EQ(obs.OBSVAL[2][5], 25.0f);
}

TEST_F(PestFiles, ObservedColumns) {
    struct Case {
        const char* what;
        std::string filet;
        std::vector<std::string> codes;
        std::vector<std::string> obscod;
        std::vector<float> first;  // first observation of each column
    };
    const Case cases[] = {
        // A three-letter code right- or left-aligned in its field.
        {"aligned",
         "@TRNO  DATE   SBG\n     1 91156   2.0\n@TRNO  DATE SBG\n     1 91157   3.0\n",
         {"SBG"},
         {"SBG  ", "SBG  "},
         {2.0f, 3.0f}},
        // A column whose code two pests carry is filled for both, and the
        // columns after it are filled too.
        {"two pests one code",
         "@TRNO  DATE   SBL  FLSP\n     1 91156   2.0   5.0\n     1 91166   4.0   7.0\n",
         {"SBL", "SBL", "FLSP"},
         {"SBL  ", "SBL  ", "FLSP "},
         {2.0f, 2.0f, 5.0f}},
        // A different header adds its columns after the earlier ones; the
        // repeated one adds none and its lines fill the earlier columns.
        {"headers",
         "@TRNO  DATE   SBL\n     1 91156   2.0\n@TRNO  DATE   SBL\n     1 91166   4.0\n"
         "@TRNO  DATE  FLSP   SBL\n     1 91166   1.0   9.0\n",
         {"SBL", "FLSP"},
         {"SBL  ", "FLSP ", "SBL  "},
         {2.0f, 1.0f, 9.0f}},
        // A five-character pest code never matches a header code.
        {"long code", "@TRNO  DATE  ABCDE\n     1 91156   2.0\n", {"ABCDE"}, {}, {}},
        {"no header", "! nothing observed\n", {"SBL"}, {}, {}},
    };
    for (const Case& c : cases) {
        const PESTPR obs = observe(c.filet, table(c.codes));
        ASSERT_EQ(obs.NCOL, static_cast<int32_t>(c.obscod.size())) << c.what;
        for (size_t k = 0; k < c.obscod.size(); ++k) {
            EXPECT_EQ(obs.OBSCOD[k], c.obscod[k]) << c.what << " " << k;
            EXPECT_FLOAT_EQ(obs.OBSVAL[k][0], c.first[k]) << c.what << " " << k;
        }
    }
    // In the "two pests" case both columns hold both days.
    const PESTPR obs = observe(cases[1].filet, table(cases[1].codes));
    for (size_t k = 0; k < 3; ++k) EXPECT_EQ(obs.OBSDAP[k][1], 20) << k;
}

TEST_F(PestFiles, RepeatedSamplesAndSeasons) {
    // Replicates of a day are averaged: 4 and 6 give 5, a third of 8 gives 6.
    const std::string text =
        "@TRNO  DATE   SBL\n     1 87160   4.0\n     1 87160   6.0\n     1 87160   8.0\n"
        "     1 87170  -1.0\n     1 87180   2.0\n";
    PESTPR obs = observe(text, table({"SBL"}), 87150);
    EXPECT_EQ(obs.OBSDAP[0][0], 10);
    EXPECT_FLOAT_EQ(obs.OBSVAL[0][0], 6.0f);
    EXPECT_FLOAT_EQ(obs.COUNT[0], 1.0f);  // the latest slot has one sample
    EXPECT_EQ(obs.OBSDAP[0][1], 30);      // the negative value is passed over
    // In the second season the file's dates move on a year.
    obs = observe(text, table({"SBL"}), 88150, 2);
    EXPECT_EQ(obs.OBSDAP[0][0], 10);
    EXPECT_EQ(obs.OBSDAP[0][1], 30);
}

TEST_F(PestFiles, ObservationsBeyondTheStoreAreKeyedErrors) {
    std::string sevenCols = "@TRNO  DATE";
    std::vector<std::string> codes;
    for (int i = 1; i <= 7; ++i) {
        codes.push_back("P" + std::to_string(i));
        sevenCols += "    P" + std::to_string(i);
    }
    sevenCols += "\n     1 91156   1.0   1.0   1.0   1.0   1.0   1.0   1.0\n";
    EXPECT_KEYED(observe(sevenCols, table(codes)), "more than six columns.*Line: +1.*IPPROG");
    // Five columns, one of them taken by three pests: seven.
    EXPECT_KEYED(observe("@TRNO  DATE   SBL    P3    P4    P5    P6\n",
                         table({"SBL", "SBL", "P3", "P4", "P5", "P6", "SBL"})),
                 "more than six columns");

    std::string days = "@TRNO  DATE   SBL\n";
    for (int d = 1; d <= 101; ++d) days += "     1 91" + std::to_string(146 + d) + "   1.0\n";
    EXPECT_KEYED(observe(days, table({"SBL"})), "more than 100.*Line: +102");
    EXPECT_KEYED(
        observe("@TRNO  DATE   SBL\n     1 91170   1.0\n     1 91160   2.0\n", table({"SBL"})),
        "ascending order.*Line: +3");
    PESTPR obs;
    EXPECT_KEYED(IPPROG(91146, 1, "NONE.SBT", 1, table({"SBL"}), obs),
                 "could not be opened.*NONE.SBT.*IPPROG");
}

TEST_F(PestFiles, OneHundredDaysFit) {
    std::string days = "@TRNO  DATE   SBL\n";
    for (int d = 1; d <= 100; ++d) days += "     1 91" + std::to_string(146 + d) + "   1.0\n";
    const PESTPR obs = observe(days, table({"SBL"}));
    EXPECT_EQ(obs.OBSDAP[0][99], 100);
    EXPECT_EQ(obs.NEXT[0], 101);
}

}  // namespace
