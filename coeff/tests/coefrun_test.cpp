// The run controller's start of an experiment: the word parser, the run
// list, the work cultivar file with the initial values, the end-point
// comparison, and whole runs of coefrun on small control files of the
// project's own (and on the sample experiment, read back by the input
// module).
#include <gtest/gtest.h>

#include <sstream>

#include "coeff/endpoint.hpp"
#include "coeff/runctl.hpp"
#include "coeff/setup.hpp"
#include "coeff/steprecord.hpp"
#include "coeff/text.hpp"
#include "coefrun_fixture.hpp"

namespace {

using namespace coefruntest;

TEST(WordParser, FindsWordsAndTheirDelimitersTheWayTheControlLinesAreRead) {
    struct Case {
        std::string line;
        int start, end;
        bool found;
        std::string word;
        int startOut, endOut;
    };
    const Case cases[] = {
        // The first word: positions of the delimiters in the line.
        {"CROP EXPERIMENT", 1, 1, true, "CROP", 0, 5},
        {"CROP EXPERIMENT", 0, 0, true, "CROP", 0, 5},
        // Carrying on from the end of the word before.
        {"CROP EXPERIMENT", 0, 5, true, "EXPERIMENT", 5, 16},
        {"  RULES  1", 1, 1, true, "RULES", 2, 8},
        // A comma opens a word only when no blank follows it; it never
        // closes one.
        {"A,B C", 1, 3, true, "B", 2, 4},
        {"A, B", 1, 3, true, "B", 3, 5},
        {"A,B C", 1, 1, true, "A,B", 0, 4},
        // A semicolon closes a word.
        {"AB;CD", 1, 1, true, "AB", 0, 3},
        // Words longer than 20 characters are cut.
        {"ABCDEFGHIJKLMNOPQRSTUVWXYZ", 1, 1, true, "ABCDEFGHIJKLMNOPQRST", 0, 27},
        // No word: the word is kept and both positions fall by one.
        {"", 1, 1, false, "kept", 0, 0},
        {"    ", 4, 6, false, "kept", 3, 5},
        // Without a closing delimiter within the 80 columns there is no word.
        {std::string(80, 'X'), 1, 1, false, "kept", 0, 0},
        {"A " + std::string(78, 'X'), 1, 2, false, "kept", 0, 1},
    };
    for (const auto& c : cases) {
        int start = c.start, end = c.end;
        std::string word = "kept";
        EXPECT_EQ(coeff::parseWord(c.line, start, end, word), c.found) << c.line;
        EXPECT_EQ(word, c.word) << c.line;
        EXPECT_EQ(start, c.startOut) << c.line;
        EXPECT_EQ(end, c.endOut) << c.line;
    }
}

TEST(RunList, LegumesEndWithNOtherCropsWith3) {
    EXPECT_EQ(coeff::runListLines("PN", 3, 12),
              (std::vector<std::string>{"", " 3", "12", "", "", "", "", "", "", "N"}));
    const auto mz = coeff::runListLines("MZ", 3, 12);
    ASSERT_EQ(mz.size(), 13u);
    EXPECT_EQ(mz[1], " 3");
    EXPECT_EQ(mz[2], "12");
    EXPECT_EQ(mz.back(), "3");
    for (size_t i = 3; i < 12; ++i) EXPECT_EQ(mz[i], "") << i;
}

TEST(ValueForms, FiveColumnsWithTheDecimalsOfTheirSize) {
    struct Case {
        float v;
        std::string setup, step;
    };
    const Case cases[] = {
        {1500.0f, "1500.", "1500."}, {350.0f, "350.0", " 350."}, {150.0f, "150.0", " 150."},
        {55.5f, "55.50", "55.50"},   {5.5f, "5.500", "5.500"},   {0.8f, ".8000", ".8000"},
        {0.25f, ".2500", ".2500"},   {0.0f, " 0.00", " 0.00"},   {-0.5f, "-0.50", "-0.50"},
        {-5.0f, " -5.0", "  -5."},   {-150.0f, "-150.", "-150."},
        // Too wide for its form: fewer decimals, never a wider field.
        {99.999f, "100.0", "100.0"}, {9.9999f, "10.00", "10.00"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(coeff::fiveColumns(c.v, coeff::setupDecimals(c.v), "x"), c.setup) << c.v;
        EXPECT_EQ(coeff::fiveColumns(c.v, coeff::stepDecimals(c.v), "x"), c.step) << c.v;
    }
    for (const float v : {100000.0f, -10000.0f}) {
        EXPECT_THROW(coeff::fiveColumns(v, coeff::stepDecimals(v), "x"), coeff::RunStop) << v;
    }
}

TEST(StepRecord, ReadsWhatItWritesAndResetsTheBoundOutcome) {
    coeff::StepRecord r;
    r.experimentLines = 2;
    r.experiment = 3;
    r.treatment = 12;
    r.treatmentCount = 14;
    r.inProgress = 1;
    r.ruleIndex = 4;
    r.stepMade = 1;
    r.cropRuleSet = "MZ 3";
    r.experimentCode = "TLAB0101";
    r.detailsFile = "TLAB0101.MZX";
    r.coefficientRuns = 7;
    r.simulated = 1234.5f;
    r.measured = -99.0f;
    r.lastStep = -0.125f;
    r.flags = "U FNQ" + std::string(25, 'U');
    r.coefficientIndex = 5;
    r.valueAfter = 0.75f;
    r.valueBefore = 0.875f;
    r.coefficientName = "G3";
    r.boundOutcome = 2;
    r.treatmentRuns = 11;
    const std::string line = coeff::stepRecordLine(r);
    ASSERT_EQ(line.size(), 147u);
    EXPECT_EQ(line.substr(0, 41), " 2 31214 1 4 1MZ 3TLAB0101TLAB0101.MZX  7");
    EXPECT_EQ(line.substr(41, 36), " 1234.500000  -99.000000   -0.125000");
    EXPECT_EQ(line.substr(133, 14), "G3        2 11");
    const auto back = coeff::parseStepRecord(line);
    ASSERT_TRUE(back);
    EXPECT_EQ(back->boundOutcome, 0);
    EXPECT_EQ(coeff::stepRecordLine(*back), line.substr(0, 143) + "0" + line.substr(144));
    // The first record of an experiment: columns 1-109, the rest read as 0.
    const std::string first = coeff::stepRecordLine(r, true);
    ASSERT_EQ(first.size(), 109u);
    EXPECT_EQ(first.substr(41, 36), std::string(36, ' '));
    const auto short_ = coeff::parseStepRecord(first);
    ASSERT_TRUE(short_);
    EXPECT_EQ(short_->simulated, 0.0f);
    EXPECT_EQ(short_->treatmentRuns, 0);
    EXPECT_EQ(short_->flags, r.flags);
    EXPECT_FALSE(coeff::parseStepRecord(" 1 A"));
}

// The calculator's reading of the record for its screen and the model run:
// each field its leading number, blank or unreadable fields 0, and it never
// fails.
TEST(StepRecord, TheCalculatorsReadingTakesLeadingNumbers) {
    coeff::StepRecord r;
    r.experiment = 3;
    r.treatment = 12;
    r.cropRuleSet = "SB 3";
    r.experimentCode = "VRKL9101";
    r.detailsFile = "VRKL9101.SBX";
    r.coefficientRuns = 4;
    r.simulated = 0.161f;
    r.measured = 0.15f;
    r.valueAfter = 0.18f;
    r.valueBefore = 0.2f;
    r.coefficientName = "WTPSD";
    r.boundOutcome = 2;
    r.treatmentRuns = 5;
    const std::string line = coeff::stepRecordLine(r);
    const coeff::StepRecord shown = coeff::shownStepRecord(line);
    EXPECT_EQ(shown.experiment, 3);
    EXPECT_EQ(shown.treatment, 12);
    EXPECT_EQ(shown.crop(), "SB");
    EXPECT_EQ(shown.detailsFile, "VRKL9101.SBX");
    EXPECT_EQ(shown.coefficientRuns, 4);
    EXPECT_FLOAT_EQ(shown.simulated, 0.161f);
    EXPECT_FLOAT_EQ(shown.valueBefore, 0.2f);
    EXPECT_EQ(coeff::rightTrimmed(shown.coefficientName), "WTPSD");
    EXPECT_EQ(shown.treatmentRuns, 5);
    // Fields that do not read as the step writes them.
    std::string odd = line;
    odd.replace(2, 2, " x");       // experiment
    odd.replace(4, 2, "7y");       // treatment: its leading digit
    odd.replace(41, 12, "  abc       ");  // simulated
    const coeff::StepRecord lenient = coeff::shownStepRecord(odd);
    EXPECT_EQ(lenient.experiment, 0);
    EXPECT_EQ(lenient.treatment, 7);
    EXPECT_EQ(lenient.simulated, 0.0f);
    EXPECT_FALSE(coeff::parseStepRecord(odd));
    const coeff::StepRecord none = coeff::shownStepRecord("");
    EXPECT_EQ(none.experiment, 0);
    EXPECT_EQ(none.treatmentRuns, 0);
}

// ---- The measure and the comparison row

class Measure : public CoefRunTest {
  protected:
    coeff::Measurement measure(const coeff::References& refs, const std::string& file = "OVERVIEW.OUT") {
        ctx_.trace = &trace_;
        return coeff::measure(ctx_, file, refs);
    }
    coeff::RunContext ctx_;
    std::ostringstream trace_;
};

TEST_F(Measure, TakesTheLineOfTheRuleBelowAPredictedOrSimulatedHeader) {
    for (const char* heading : {"PREDICTED", "SIMULATED"}) {
        writeText("OVERVIEW.OUT", text(overviewTable({{"45", "46"}, {"3900", "3420"}, {"0.161", "0.150"}}, heading)));
        const auto m = measure({2});
        EXPECT_EQ(m.simulated, 3900.0f) << heading;
        EXPECT_EQ(m.measured, 3420.0f) << heading;
    }
    // A heading word that begins before column 39 is no header.
    auto ls = overviewTable({{"45", "46"}});
    ls[2] = cols({{1, "@"}, {7, "VARIABLE"}, {37, "PREDICTED"}});
    writeText("OVERVIEW.OUT", text(ls));
    EXPECT_THROW(measure({1}), coeff::RunStop);
}

TEST_F(Measure, MissingMeasurementsAndTheColumnRule) {
    struct Case {
        std::string line;  // the value line
        float simulated, measured;
    };
    const Case cases[] = {
        {cols({{7, "Trait"}, {44, "12"}, {56, "0"}}), 12.0f, -99.0f},
        {cols({{7, "Trait"}, {44, "12"}, {54, "-99"}}), 12.0f, -99.0f},
        {cols({{7, "Trait"}, {44, "12"}, {55, "-5"}}), 12.0f, -99.0f},
        {cols({{7, "Trait"}, {44, "12"}, {55, "R8"}}), 12.0f, -99.0f},
        // Blank columns 9-12: the values stand 8 columns further right.
        {cols({{7, "LA"}, {52, "12"}, {64, "14"}}), 12.0f, 14.0f},
        // A value line cut short: the fields beyond its end are blank.
        {cols({{7, "Trait"}, {44, "12"}}), 12.0f, -99.0f},
    };
    for (const auto& c : cases) {
        auto ls = overviewTable({});
        ls.insert(ls.begin() + 4, c.line);
        writeText("OVERVIEW.OUT", text(ls));
        const auto m = measure({1});
        EXPECT_EQ(m.simulated, c.simulated) << c.line;
        EXPECT_EQ(m.measured, c.measured) << c.line;
    }
}

TEST_F(Measure, FurtherReferencesCombineWithTheFirst) {
    writeText("OVERVIEW.OUT", text(overviewTable({{"40", "50"}, {"8", "0"}, {"4", "5"}})));
    struct Case {
        coeff::References refs;
        float simulated, measured;
    };
    const Case cases[] = {
        {{1, '/', 3}, 10.0f, 10.0f},
        {{1, '*', 3}, 160.0f, 250.0f},
        {{1, '+', 3}, 44.0f, 55.0f},
        {{1, '-', 3}, 36.0f, 45.0f},
        // A second measured 0: the simulated values are divided, nothing
        // was measured.
        {{1, '/', 2}, 5.0f, -99.0f},
        // No operator: the second pair is read and nothing changes.
        {{1, ' ', 3}, 40.0f, 50.0f},
        // The third reference, from the same table.
        {{1, '/', 3, '+', 2}, 18.0f, -99.0f},
        {{1, '-', 3, '*', 3}, 144.0f, 225.0f},
    };
    for (const auto& c : cases) {
        const auto m = measure(c.refs);
        EXPECT_EQ(m.simulated, c.simulated) << c.refs.secondOperator << c.refs.thirdOperator;
        EXPECT_EQ(m.measured, c.measured) << c.refs.secondOperator << c.refs.thirdOperator;
    }
    // A first measurement missing stays missing whatever it is combined with.
    writeText("OVERVIEW.OUT", text(overviewTable({{"40", "-99"}, {"8", "200"}})));
    EXPECT_EQ(measure({1, '+', 2}).measured, -99.0f);
}

TEST_F(Measure, AnOverviewWithoutItsTableStopsTheRun) {
    EXPECT_THROW(measure({1}), coeff::RunStop);  // no file at all
    writeText("OVERVIEW.OUT", "*SIMULATION OVERVIEW FILE\n\n");
    try {
        measure({1});
        ADD_FAILURE();
    } catch (const coeff::RunStop& e) {
        EXPECT_NE(std::string(e.what()).find("End of overview file!"), std::string::npos);
    }
}

TEST_F(Measure, TheExperimentsOwnOverviewWhenThereIsNoOverviewOut) {
    EXPECT_EQ(coeff::overviewFile("VRKL9101.SBX"), "VRKL9101.SBO");
    EXPECT_EQ(coeff::overviewFile(""), "OVERVIEW.OUT");
    writeText("overview.out", "");
    EXPECT_EQ(coeff::overviewFile("VRKL9101.SBX"), "OVERVIEW.OUT");
}

TEST_F(Measure, OnTheOverviewOfTheRealModel) {
    // The first sample treatment, run by the input module and the model.
    sampleDataDirectory();
    // A calibration run reads the work cultivar file of the data directory.
    fs::copy_file(dir_ / "VORTA35" / "GENOTYPE" / "SBLGM980.CUL", "SBLGM981.CUL");
    ASSERT_EQ(program("modinput", {"SBLGM980.EXE", "XFile01.run", "I", "G", "1", "1"}).code, 0);
    ASSERT_EQ(program("grelmod", {"XFile01.run", "I", "G", "1"}).code, 0);
    const std::string file = coeff::overviewFile("VRKL9101.SBX");
    const auto ls = lines(readText(file));
    size_t dashes = 0;
    while (dashes < ls.size() && ls[dashes].find("PREDICTED") == std::string::npos) ++dashes;
    ++dashes;
    ASSERT_LT(dashes + 8, ls.size());
    for (const int n : {1, 8}) {
        // The last two words of the value line are its predicted and
        // measured values.
        std::istringstream words(ls[dashes + static_cast<size_t>(n)]);
        std::vector<std::string> w;
        for (std::string s; words >> s;) w.push_back(s);
        ASSERT_GE(w.size(), 2u);
        const auto m = measure({n}, file);
        EXPECT_FLOAT_EQ(m.simulated, std::stof(w[w.size() - 2])) << n;
        EXPECT_FLOAT_EQ(m.measured, std::stof(w.back())) << n;
    }
}

TEST_F(Measure, ARowAppendedToTheHeaderGivesFiveLinesOf160Columns) {
    coeff::writeEndpointHeader();
    const auto head = lines(readText("ENDPOINT.TMP"));
    ASSERT_EQ(head.size(), 4u);
    EXPECT_EQ(head[0], "GENOTYPE COEFFICIENT CALCULATION - END POINT COMPARISONS.");
    EXPECT_EQ(head[2].substr(0, 72), " EXPERIMENT TRTMT COEFF NAME      SIMULATED  MEASURED REFERENCE TRAIT(S)");
    coeff::appendComparison({"VRKL9101", 3, 12, "PHT10", 112.0f, -99.0f, "MATURITY DATE"});
    const auto all = lines(readText("ENDPOINT.TMP"));
    ASSERT_EQ(all.size(), 5u);
    for (const auto& l : all) EXPECT_EQ(l.size(), 160u);
    EXPECT_EQ(all[4].substr(0, 80),
              fortio::padTo("   VRKL9101   3    12   PHT10       112.000   -99.000 MATURITY DATE", 80));
    // The working copy: the file as it stood, at 220 columns, and the row.
    const auto copy = lines(readText("CObsF.GCT"));
    ASSERT_EQ(copy.size(), 5u);
    EXPECT_EQ(copy[0].size(), 220u);
    EXPECT_EQ(copy[4], coeff::comparisonRow({"VRKL9101", 3, 12, "PHT10", 112.0f, -99.0f, "MATURITY DATE"}));
}

// ---- Whole runs that start an experiment

// A maize experiment of three treatments (the second of the list), its
// cultivar TL0045, and initial values of run 1 for twelve coefficients.
class StartExperiment : public CoefRunTest {
  protected:
    void SetUp() override {
        CoefRunTest::SetUp();
        writeText("EXP.LST", text({"*EXPERIMENT LIST", "@# FILENAME EXT ENAME", " 1 TLAB0001 MZX MAIZE DENSITY",
                                   " 2 TLAB0101 MZX MAIZE NITROGEN"}));
        const auto trt = [](const char* n, const char* name) {
            return cols({{1, n}, {4, "1 0 0"}, {10, name}, {36, " 1  1  0  1  1  0  1  0  0  0  0  0  1"}});
        };
        writeText("TLAB0101.MZX",
                  text({"*EXP.DETAILS: TLAB0101MZ MAIZE NITROGEN", "",
                        "*TREATMENTS                        -------------FACTOR LEVELS------------",
                        "@N R O C TNAME.................... CU FL SA IC MP MI MF MR MC MT ME MH SM",
                        trt(" 1", "NO NITROGEN"), trt(" 2", "60 KG N"), trt(" 3", "120 KG N"), "", "*CULTIVARS",
                        "@C CR INGENO CNAME", " 1 MZ TL0045 TALL DENT", "", "*FIELDS"}));
        initial({{"  1", {{" 350.", ' '}, {"1500.", 'F'}, {"0.800", ' '}, {"  150", 'Q'}, {"12.50", ' '},
                          {"-2.50", 'E'}, {"  0.0", ' '}, {"45.00", ' '}, {"5.000", ' '}, {"0.100", ' '},
                          {"1.000", ' '}, {"2.000", ' '}}}});
    }
    void initial(const std::vector<std::pair<std::string, std::vector<std::pair<std::string, char>>>>& runs) {
        std::vector<std::string> ls{"GENETIC COEFFICIENT INITIAL VALUES FILE", "", "*MZ"};
        for (const auto& [run, values] : runs) ls.push_back(initialLine(run, " TALL DENT        IB0001", values));
        writeText("GCINIT.CTR", text(ls));
    }
    // The data line of the work cultivar file, and its coefficient fields.
    static std::vector<std::string> workFields(std::string& line) {
        const auto ls = lines(readText("MZSRV981.CUL"));
        EXPECT_EQ(ls.size(), 3u);
        if (ls.size() != 3) return {};
        EXPECT_EQ(ls[0], "*GENOTYPE COEFFICIENTS");
        EXPECT_EQ(coeff::trimmed(ls[1]), "");
        line = ls[2];
        std::vector<std::string> f;
        for (size_t c = 30; c + 6 <= line.size(); c += 6) f.push_back(line.substr(c, 6));
        return f;
    }
};

TEST_F(StartExperiment, FirstStepRecordRunListAndWorkCultivarFile) {
    controlFile({controlRow("MZ", '1', "TLAB0101", {{2, "  1"}, {3, "  1"}})});
    const auto r = coefrun("MZSRV981.CUL", "12");
    ASSERT_EQ(r.code, 0) << r.err;
    EXPECT_EQ(r.err, "");
    EXPECT_TRUE(r.out.ends_with("\n \n")) << r.out;
    // Experiment 2 of the list, treatment 2 (field 1 is blank), three
    // treatments; the flags of the initial values, blanks as "U".
    EXPECT_EQ(readText("COEFF.GCT"), " 1 2 2 3 1 1 1MZ 1TLAB0101TLAB0101.MZX  0" + std::string(36, ' ') + "UFUQUE" +
                                         std::string(24, 'U') + " 1\n");
    EXPECT_EQ(readText("TREAT.TMP"), " 3\n");
    EXPECT_EQ(lines(readText("BATCH.RUN")), coeff::runListLines("MZ", 2, 2));
    EXPECT_EQ(readText("INIT.TMP"), "  1\n");
    std::string line;
    EXPECT_EQ(workFields(line), (std::vector<std::string>{" 350.0", " 1500.", " .8000", " 1.500", " 12.50", "  -2.5",
                                                          "  0.00", " 45.00", " 5.000", " .1000", " 1.000",
                                                          " 2.000"}));
    EXPECT_EQ(line.substr(0, 30), "TL0045 TALL DENT        IB0001");
    EXPECT_EQ(lines(readText("ENDPOINT.TMP")).size(), 4u);
    EXPECT_FALSE(fs::exists("YESEND.END"));
    EXPECT_FALSE(fs::exists("NEWLN.GCT"));
}

TEST_F(StartExperiment, TheCoefficientCountOfOneOrTwoDigits) {
    controlFile({controlRow("MZ", '1', "TLAB0101", {{1, "  1"}})});
    for (const auto& [arg, n] : {std::pair{"9", 9u}, std::pair{"12", 12u}}) {
        fs::remove("COEFF.GCT");
        ASSERT_EQ(coefrun("MZSRV981.CUL", arg).code, 0);
        std::string line;
        EXPECT_EQ(workFields(line).size(), n) << arg;
    }
    for (const char* bad : {"", "123", "1A", "0", "21"}) {
        fs::remove("COEFF.GCT");
        const auto r = coefrun("MZSRV981.CUL", bad);
        EXPECT_EQ(r.code, 2) << bad;
        EXPECT_NE(r.err, "") << bad;
        EXPECT_FALSE(fs::exists("COEFF.GCT")) << bad;
    }
}

TEST_F(StartExperiment, ATreatmentFieldWithAnXIsPassedOverThoughTreatTmpListsIt) {
    controlFile({controlRow("MZ", '1', "TLAB0101", {{1, "  1"}, {2, "X  "}, {3, "  1"}})});
    writeText("TREAT.TMP", " 2\n 3\n");
    coeff::RunContext ctx{"MZSRV981.CUL", 12, nullptr};
    std::ostringstream trace;
    ctx.trace = &trace;
    const auto set = coeff::setUpTreatment(ctx, 1, "MZ", 2, 3, 2, "TLAB0101.MZX");
    EXPECT_FALSE(set.noneLeft);
    EXPECT_EQ(set.treatment, 3);
    EXPECT_EQ(set.flags.substr(0, 6), " F Q E");
    EXPECT_EQ(lines(readText("BATCH.RUN")), coeff::runListLines("MZ", 2, 3));
    // "  X" deselects as well; with no treatment after it, none is left.
    controlFile({controlRow("MZ", '1', "TLAB0101", {{1, "  1"}, {2, "  1"}, {3, "  X"}})});
    writeText("TREAT.TMP", " 3\n");
    EXPECT_TRUE(coeff::setUpTreatment(ctx, 1, "MZ", 3, 3, 2, "TLAB0101.MZX").noneLeft);
}

TEST_F(StartExperiment, TheRunAfterTheLastRowEndsTheCalibration) {
    controlFile({controlRow("MZ", '1', "TLAB0101", {{1, "  1"}})});
    const std::string last = " 1 0 0 3 1 1 1MZ 1TLAB0101TLAB0101.MZX  0";
    writeText("COEFF.GCT", last + "\n");
    writeText("ENDPOINT.TMP", "kept\n");
    ASSERT_EQ(coefrun("MZSRV981.CUL", "12").code, 0);
    EXPECT_EQ(readText("YESEND.END"), " END\n");
    EXPECT_EQ(readText("COEFF.GCT"), last + "\n");
    // A control file whose first row is blank ends it at once.
    fs::remove("YESEND.END");
    fs::remove("COEFF.GCT");
    controlFile({"", controlRow("MZ", '1', "TLAB0101", {{1, "  1"}})});
    ASSERT_EQ(coefrun("MZSRV981.CUL", "12").code, 0);
    EXPECT_TRUE(fs::exists("YESEND.END"));
    EXPECT_FALSE(fs::exists("COEFF.GCT"));
    EXPECT_EQ(readText("ENDPOINT.TMP"), "kept\n");
}

TEST_F(StartExperiment, ARowThatCannotStartPassesOnToTheNextRow) {
    struct Case {
        const char* what;
        std::string row;
    };
    const Case cases[] = {
        {"no selected treatment", controlRow("MZ", '1', "TLAB0101", {{1, "  X"}, {2, "   "}})},
        {"not in EXP.LST", controlRow("MZ", '1', "TLAB0999", {{1, "  1"}})},
        {"no initial values", controlRow("MZ", '1', "TLAB0101", {{1, "  7"}})},
    };
    for (const auto& c : cases) {
        fs::remove("COEFF.GCT");
        fs::remove("NEWLN.GCT");
        controlFile({c.row, controlRow("MZ", '1', "TLAB0101", {{3, "  1"}})});
        ASSERT_EQ(coefrun("MZSRV981.CUL", "12").code, 0) << c.what;
        EXPECT_TRUE(fs::exists("NEWLN.GCT")) << c.what;
        const auto rec = coeff::parseStepRecord(firstLine("COEFF.GCT"));
        ASSERT_TRUE(rec) << c.what;
        EXPECT_EQ(rec->experimentLines, 1) << c.what;
        EXPECT_EQ(rec->experiment, 0) << c.what;
        EXPECT_EQ(rec->treatment, 0) << c.what;
        // The next run starts the second row.
        fs::remove("NEWLN.GCT");
        ASSERT_EQ(coefrun("MZSRV981.CUL", "12").code, 0) << c.what;
        EXPECT_EQ(firstLine("COEFF.GCT").substr(0, 8), " 2 2 3 3") << c.what;
    }
}

TEST_F(StartExperiment, MissingFilesStopTheRunNamingThem) {
    controlFile({controlRow("MZ", '1', "TLAB0101", {{1, "  1"}})});
    for (const char* file : {"GCOEFF.CTR", "EXP.LST", "TLAB0101.MZX", "GCINIT.CTR"}) {
        const fs::path kept = std::string(file) + ".kept";
        fs::rename(file, kept);
        const auto r = coefrun("MZSRV981.CUL", "12");
        EXPECT_EQ(r.code, 2) << file;
        EXPECT_NE(r.err.find(file), std::string::npos) << r.err;
        EXPECT_FALSE(fs::exists("YESEND.END")) << file;
        EXPECT_FALSE(fs::exists("COEFF.GCT")) << file;
        fs::rename(kept, file);
    }
    // A control file without its CROP line.
    writeText("GCOEFF.CTR", "CONTROL FILE FOR COEFFICIENTS PROGRAM\n");
    const auto r = coefrun("MZSRV981.CUL", "12");
    EXPECT_EQ(r.code, 2);
    EXPECT_NE(r.err.find("GCOEFF.CTR"), std::string::npos);
}

TEST_F(StartExperiment, AWorkFileThatCannotBeWrittenStopsTheRun) {
    controlFile({controlRow("MZ", '1', "TLAB0101", {{1, "  1"}})});
    fs::create_directory("BATCH.RUN");
    const auto r = coefrun("MZSRV981.CUL", "12");
    EXPECT_EQ(r.code, 2);
    EXPECT_NE(r.err.find("BATCH.RUN"), std::string::npos) << r.err;
    EXPECT_FALSE(fs::exists("COEFF.GCT"));
    EXPECT_TRUE(fs::is_directory("BATCH.RUN"));
}

TEST_F(StartExperiment, WorkFilesAreFoundCaseBlind) {
    fs::rename("GCINIT.CTR", "gcinit.ctr");
    fs::rename("EXP.LST", "exp.lst");
    controlFile({controlRow("MZ", '1', "TLAB0101", {{1, "  1"}})}, "gcoeff.ctr");
    ASSERT_EQ(coefrun("MZSRV981.CUL", "12").code, 0);
    EXPECT_EQ(firstLine("COEFF.GCT").substr(0, 8), " 1 2 1 3");
}

TEST_F(StartExperiment, AValueThatFitsNoFieldStopsTheRun) {
    initial({{"  1", {{"99999", ' '}}}});
    writeText("GCINIT.CTR", readText("GCINIT.CTR").replace(readText("GCINIT.CTR").find("99999"), 5, "1.E+6"));
    controlFile({controlRow("MZ", '1', "TLAB0101", {{1, "  1"}})});
    const auto r = coefrun("MZSRV981.CUL", "1");
    EXPECT_EQ(r.code, 2);
    EXPECT_NE(r.err.find("coefficient 1"), std::string::npos) << r.err;
    EXPECT_FALSE(fs::exists("COEFF.GCT"));
}

// The sample experiment: the work cultivar file that the run controller
// writes is what the input module reads in a calibration run.
TEST_F(CoefRunTest, TheInputModuleReadsTheWorkCultivarFile) {
    sampleDataDirectory();
    // The mid-maturity cultivar's line of the sample cultivar file gives the
    // initial values of run 1.
    const std::string cul = sampleCultivar("VR0001");
    const auto values = initialValues(cul, ' ');
    ASSERT_EQ(values.size(), 15u);
    writeText("GCINIT.CTR", text({"GENETIC COEFFICIENT INITIAL VALUES FILE", "", "*SB",
                                  initialLine("  1", cul.substr(6, 24), values)}));
    controlFile({controlRow("SB", '2', "VRKL9101", {{1, "  1"}, {2, "  1"}, {4, "  1"}})});
    const auto r = coefrun("SBLGM981.CUL", "15");
    ASSERT_EQ(r.code, 0) << r.err;
    const std::string rec = firstLine("COEFF.GCT");
    EXPECT_EQ(rec.size(), 109u);
    EXPECT_EQ(rec.substr(0, 41), " 1 1 1 5 1 1 1SB 2VRKL9101VRKL9101.SBX  0");
    EXPECT_EQ(readText("TREAT.TMP"), " 2\n 4\n");
    EXPECT_EQ(lines(readText("BATCH.RUN")).back(), "N");
    const auto work = lines(readText("SBLGM981.CUL"));
    ASSERT_EQ(work.size(), 3u);
    EXPECT_EQ(work[2].substr(0, 30), cul.substr(0, 30));
    ASSERT_EQ(program("modinput", {"SBLGM980.EXE", "XFile01.run", "I", "G", "1", "1"}).code, 0);
    const std::string input = readText("XFile01.run");
    EXPECT_NE(input.find("CULTIVAR       SBLGM981.CUL"), std::string::npos);
    EXPECT_NE(input.find("\n" + cul.substr(0, 30)), std::string::npos);
}

}  // namespace
