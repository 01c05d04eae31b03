// The coefficient step: one run of coefrun per case of the fitting
// algorithm on a step record, a rules file, a work cultivar file and an
// end-point table of the project's own, and whole calibrations against a
// stand-in model whose simulated value is a linear function of one
// coefficient.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <map>

#include "coeff/runctl.hpp"
#include "coeff/steprecord.hpp"
#include "coeff/text.hpp"
#include "coefrun_fixture.hpp"

namespace {

using namespace coefruntest;

// What a step left behind.
struct Outcome {
    // Stays -1 until coefrun has returned, so an outcome that was never filled in can't pass for a
    // successful run with exit code 0.
    int code = -1;
    std::string err;
    std::vector<float> values;      // the work cultivar file's coefficients
    std::string work;               // its data line
    coeff::StepRecord rec;          // COEFF.GCT as read back
    std::string line;               // COEFF.GCT as written
    std::vector<std::string> rows;  // ENDPOINT.TMP
};

// Fixture for runs of a single step. A test describes the state before the run as a record, rules,
// coefficients and an overview table; step() writes these as files, runs coefrun once and collects
// what it left in an Outcome. The helpers use fixed file names, so each call overwrites the input
// of the one before.
class Step : public CoefRunTest {
  protected:
    static std::string workFile(const std::string& crop) { return crop + "SRV981.CUL"; }
    // The step record of a treatment in progress at the first rule, before
    // its first comparison, every flag blank.
    static coeff::StepRecord record(const std::string& crop) {
        // Fields not set here keep their defaults, which include the blank flags. The rule set "MZ
        // 1" selects the section "*MZSRV98 1" that rules() writes, so the crop passed to both must
        // be the same.
        coeff::StepRecord r;
        r.experimentLines = 1;
        r.experiment = 1;
        r.treatment = 1;
        r.treatmentCount = 1;
        r.inProgress = 1;
        r.ruleIndex = 1;
        r.stepMade = 1;
        r.cropRuleSet = crop + " 1";
        r.experimentCode = "TLAB0101";
        r.detailsFile = "TLAB0101." + crop + "X";
        r.coefficientIndex = 1;
        return r;
    }
    // Section 2 follows section 1 with no blank line between them, so only its header ends the
    // first section. It holds a default rule: a run that read past the header would pick up one
    // rule too many.
    static void rules(const std::string& crop, const std::vector<RuleFields>& rs) {
        std::vector<std::string> ls{"*RULES OF THE TEST", "*" + crop + "SRV98 1  ALL COEFFICIENTS"};
        for (const auto& r : rs) ls.push_back(ruleLine(r));
        ls.push_back("*" + crop + "SRV98 2  DEVELOPMENT");
        ls.push_back(ruleLine({}));
        writeText("GCRULES.CTR", text(ls));
    }
    // The code TL0045 takes six characters and the name with the ecotype 24, so the values begin
    // at position 30 of the data line.
    static void work(const std::string& crop, const std::vector<float>& values) {
        coeff::writeWorkCultivar(workFile(crop), {"TL", 45, " TALL DENT        IB0001", values},
                                 static_cast<int>(values.size()), coeff::stepDecimals);
    }
    // All four inputs must be in place before coefrun starts. ENDPOINT.TMP is not cleared here, so
    // a caller that counts rows has to remove it first.
    static Outcome step(const std::string& crop, const coeff::StepRecord& rec, const std::vector<RuleFields>& rs,
                        const std::vector<float>& values, const std::vector<std::string>& overview) {
        rules(crop, rs);
        work(crop, values);
        writeText("COEFF.GCT", coeff::stepRecordLine(rec) + "\n");
        writeText("OVERVIEW.OUT", text(overview));
        const auto r = coefrun(workFile(crop), std::to_string(values.size()));
        Outcome o;
        o.code = r.code;
        o.err = r.err;
        const auto w = coeff::readWorkLine(workFile(crop), static_cast<int>(values.size()));
        o.values = w.values;
        // The data line is the last one in the work file. Each value takes six columns, with the
        // decimals chosen by size: 15 is written " 15.00", 150 "  150." and 0.25 " .2500".
        o.work = lines(readText(workFile(crop))).back();
        o.line = firstLine("COEFF.GCT");
        // If the line can't be parsed, rec keeps its default values, while line still holds the
        // raw text for a look at what was written.
        if (const auto back = coeff::parseStepRecord(o.line)) o.rec = *back;
        o.rows = lines(readText("ENDPOINT.TMP"));
        return o;
    }
};

TEST_F(Step, OneRunPerCaseOfTheFittingAlgorithm) {
    struct Case {
        const char* what;
        std::string crop;
        // Changes the record made by record() just before the run, so a case states only what
        // differs from a treatment at its first comparison.
        std::function<void(coeff::StepRecord&)> rec;
        std::vector<RuleFields> rules;
        std::vector<float> values;
        std::vector<std::string> overview;
        std::function<void(const Outcome&)> check;
    };
    // Turns the record into one whose coefficient has already been stepped once: simulated is the
    // result before that step and lastStep its size. The run then has a response to work with
    // instead of taking the rule's first step.
    const auto later = [](float simulated, float lastStep) {
        // Captures by copy, because the returned function is called after the parameters of
        // later() are gone. The measured value of 1 matches none of the tables, so the results
        // below show that the measurement comes from the overview file.
        return [=](coeff::StepRecord& r) {
            r.coefficientRuns = 1;
            r.simulated = simulated;
            r.measured = 1.0f;
            r.lastStep = lastStep;
        };
    };
    const auto none = [](coeff::StepRecord&) {};
    const RuleFields up5{.step = "   5.000", .upper = " 100.00"};
    // A later step is the last step times difference over response. With 97 before, 100 now and
    // 106 measured it is 2 x 6 / 3 = 4, so 30 becomes 34. From 10 the same step is cut to a fifth
    // of the coefficient, giving 12, except for wheat, which reaches 14. At 0 a fifth would be no
    // step at all, so there the rule's first step is the limit.
    const Case cases[] = {
        {"run limit 0: a comparison row, and the next rule in the same run", "MZ", none,
         {{.limit = " 0"}, {.K = "02", .step = "   2.000"}}, {10, 20}, overviewTable({{"100", "112"}}),
         [](const Outcome& o) {
             // The row shows that rule 1 was finished without a step, as coefficient 1 is still
             // 10. The same run went on to rule 2 and moved coefficient 2 from 20 to 22, so the
             // run count of 1 belongs to rule 2.
             ASSERT_EQ(o.rows.size(), 1u);
             EXPECT_EQ(o.rows[0].substr(18, 3), "  1");
             EXPECT_EQ(o.rec.flag(1), 'R');
             EXPECT_EQ(o.rec.ruleIndex, 2);
             EXPECT_EQ(o.values, (std::vector<float>{10, 22}));
             EXPECT_EQ(o.rec.coefficientRuns, 1);
         }},
        {"first comparison: the first step with the sign of +12, no limit", "MZ", none, {up5},
         {10, 150, 55.5f, 5.5f, 0.25f}, overviewTable({{"100", "112"}}),
         [](const Outcome& o) {
             // The difference is 112 - 100 = +12, so the first step of 5 is added. The limit of a
             // fifth would have allowed only 2; it does not apply to a first step.
             EXPECT_EQ(o.values[0], 15.0f);
             EXPECT_EQ(o.rec.lastStep, 5.0f);
             EXPECT_EQ(o.rec.valueBefore, 10.0f);
             EXPECT_EQ(o.rec.valueAfter, 15.0f);
             EXPECT_EQ(o.rec.coefficientRuns, 1);
             EXPECT_EQ(o.rec.treatmentRuns, 1);
             EXPECT_EQ(o.rec.simulated, 100.0f);
             EXPECT_EQ(o.rec.measured, 112.0f);
             // A comparison row is written when a rule is finished, not for each step on the way.
             EXPECT_EQ(o.rows.size(), 0u);
             // The value forms of the rewritten file.
             EXPECT_EQ(o.work.substr(30), " 15.00  150. 55.50 5.500 .2500");
         }},
        {"secant: difference 6, response 3, last step 2 gives 4", "MZ", later(97, 2), {up5}, {30},
         overviewTable({{"100", "106"}}), [](const Outcome& o) { EXPECT_EQ(o.values[0], 34.0f); }},
        {"the step limited to a fifth of the coefficient", "MZ", later(97, 2), {up5}, {10},
         overviewTable({{"100", "106"}}), [](const Outcome& o) { EXPECT_EQ(o.values[0], 12.0f); }},
        {"wheat has no limit", "WH", later(97, 2), {up5}, {10}, overviewTable({{"100", "106"}}),
         [](const Outcome& o) { EXPECT_EQ(o.values[0], 14.0f); }},
        {"a coefficient at 0 moves by at most the first step", "MZ", later(100, 1),
         {{.step = "   2.000", .lower = "  -1.00"}}, {0}, overviewTable({{"105", "110"}}),
         [](const Outcome& o) { EXPECT_EQ(o.values[0], 1.0f); }},
        {"no response: flag N, the first step with the sign of the last", "MZ", later(0.5f, -2), {up5}, {10},
         {"*MAIN GROWTH AND DEVELOPMENT VARIABLES", "", overviewTable({})[2], overviewTable({})[3],
          cols({{7, "Trait 1"}, {38, "0.5000001"}, {56, "2.0"}})},
         [](const Outcome& o) {
             // 0.5 and 0.5000001 are different numbers, yet the change counts as no response, as a
             // secant step would divide by almost nothing. The measured 2.0 lies above, but the
             // sign comes from the last step of -2, so the coefficient goes down.
             EXPECT_EQ(o.rec.flag(1), 'N');
             EXPECT_EQ(o.values[0], 8.0f);  // -5, limited to a fifth of 10
         }},
        {"maize coefficient 1: 360 against 5 is -5", "MZ", none, {{.tolerance = " 20.000"}}, {10},
         overviewTable({{"360", "5"}}),
         [](const Outcome& o) {
             // A simulated day at the end of the year is moved back by 365: 360 - 365 = -5. The
             // difference from 5 is then 10, within the tolerance of 20, and the rule ends with
             // the coefficient unchanged. Without the shift it would be -355 and force a step.
             ASSERT_EQ(o.rows.size(), 1u);
             EXPECT_EQ(o.rows[0].substr(34, 9), "   -5.000");
             EXPECT_EQ(o.values[0], 10.0f);
         }},
        {"maize coefficient 4 is no day of the year", "MZ", none, {{.K = "04", .tolerance = " 20.000"}},
         {1, 1, 1, 10}, overviewTable({{"360", "5"}}),
         [](const Outcome& o) {
             // The same numbers are taken as they are here: 5 - 360 = -355 is far outside the
             // tolerance, so the coefficient steps down by 1 from 10 to 9 and no row is written.
             EXPECT_EQ(o.rows.size(), 0u);
             EXPECT_EQ(o.values[3], 9.0f);
         }},
        {"Q: no response takes the last step back, and the next rule follows", "MZ",
         [&](coeff::StepRecord& r) {
             // later() returns a function, applied here at once so that the flag can be set on top
             // of it.
             later(100, 2)(r);
             r.flag(1) = 'Q';
         },
         {{}, {.K = "02", .step = "   2.000"}}, {12, 20}, overviewTable({{"100", "110"}}),
         [](const Outcome& o) {
             // Simulated is 100 before and after the step, so the step of 2 is undone: 12 - 2 =
             // 10. The flag turns from Q to N, and rule 2 takes its first step from 20 to 22 in
             // the same run.
             EXPECT_EQ(o.values, (std::vector<float>{10, 22}));
             EXPECT_EQ(o.rec.flag(1), 'N');
             EXPECT_EQ(o.rows.size(), 1u);
             EXPECT_EQ(o.rec.ruleIndex, 2);
         }},
        {"a missing measurement takes the last step back", "MZ", later(100, 2), {{}, {.K = "02", .first = " 2"}},
         {12, 20}, overviewTable({{"100", "-99"}, {"50", "60"}}),
         [](const Outcome& o) {
             // -99 marks a missing measurement. The last step of 2 is undone, giving 10, and rule
             // 2 reads the second table row, where 60 - 50 = +10 moves coefficient 2 from 20 to
             // 21.
             EXPECT_EQ(o.values, (std::vector<float>{10, 21}));
             EXPECT_EQ(o.rec.flag(1), 'D');
             EXPECT_EQ(o.rows.size(), 1u);
         }},
        {"maize stepped below 0 becomes 0", "MZ", none, {{.lower = "  -5.00"}}, {0.5f},
         overviewTable({{"100", "90"}}), [](const Outcome& o) { EXPECT_EQ(o.values[0], 0.0f); }},
        {"barley stays negative", "BA", none, {{.lower = "  -5.00"}}, {0.5f}, overviewTable({{"100", "90"}}),
         [](const Outcome& o) {
             // The numbers are those of the maize case before: 0.5 - 1 = -0.5, inside the lower
             // bound of -5. Only the crop decides whether a negative value is kept.
             EXPECT_EQ(o.values[0], -0.5f);
             EXPECT_EQ(o.work.substr(30), " -0.50");
         }},
        {"clipped to the bounds", "MZ", none, {{.step = "  10.000", .upper = "  15.00"}}, {10},
         overviewTable({{"100", "150"}}), [](const Outcome& o) { EXPECT_EQ(o.values[0], 15.0f); }},
        {"soybean: coefficients 4 and 14 flagged E follow coefficient 1", "SB",
         [](coeff::StepRecord& r) {
             // The flag E makes a coefficient follow coefficient 1 by a formula. Both start at 1
             // in this case, so any other value afterwards shows that they were computed anew.
             r.flag(4) = 'E';
             r.flag(14) = 'E';
         },
         {{}}, {12, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1}, overviewTable({{"100", "150"}}),
         [](const Outcome& o) {
             // Coefficient 1 takes its ordinary first step. Both followers land on their limits:
             // the formula for coefficient 14 exceeds 12, and that for coefficient 4 gives 2.3 x
             // -5 = -11.5, which is raised to 0.
             EXPECT_EQ(o.values[0], 13.0f);
             EXPECT_FLOAT_EQ(o.values[13], 12.0f);  // 9 + 0.8 x 12, at most 12
             EXPECT_FLOAT_EQ(o.values[3], 0.0f);    // 2.3 x (8 - 13), at least 0
         }},
        {"at the upper bound: the linked coefficient 1 rises by 1, K falls by 2 %", "MZ",
         [&](coeff::StepRecord& r) {
             later(100, 1)(r);
             r.ruleIndex = 2;
         },
         {{.lower = "  10.00", .upper = "  16.00"},
          {.K = "03", .lower = "   5.00", .upper = "  40.00", .J = " 1", .L = " 1"}},
         {12, 0, 40}, overviewTable({{"105", "120"}}),
         [](const Outcome& o) {
             // The difference of 120 - 105 = +15 asks for more, but coefficient 3 already stands
             // at its upper bound of 40. The linked coefficient 1 goes from 12 to 13 instead, and
             // coefficient 3 drops to 40 x 0.98 = 39.2, which leaves it room to rise again.
             EXPECT_EQ(o.values[0], 13.0f);
             EXPECT_FLOAT_EQ(o.values[2], 39.2f);
             // Control goes back to rule 1, the one that fits the linked coefficient. Its run
             // count and value before are cleared, so the next run treats it as a first
             // comparison. No row is written, because rule 2 isn't finished.
             EXPECT_EQ(o.rec.ruleIndex, 1);
             EXPECT_EQ(o.line.substr(143, 1), "2");
             EXPECT_EQ(o.rec.valueBefore, 0.0f);
             EXPECT_EQ(o.rec.coefficientRuns, 0);
             EXPECT_EQ(o.rec.flag(1), 'L');
             EXPECT_EQ(o.rec.flag(3), ' ');
             EXPECT_EQ(o.rows.size(), 0u);
         }},
        {"at the lower bound: the linked coefficient falls by 5 %", "MZ",
         [&](coeff::StepRecord& r) {
             later(100, 1)(r);
             r.ruleIndex = 2;
         },
         {{.K = "03", .lower = "   1.00", .upper = "  40.00"},
          {.K = "02", .lower = "   5.00", .upper = "  40.00", .J = " 3", .L = " 1"}},
         {1, 5, 20}, overviewTable({{"105", "90"}}),
         [](const Outcome& o) {
             // The mirror case: 90 - 105 = -15 asks for less, but coefficient 2 is at its lower
             // bound of 5. Coefficient 3 falls to 20 x 0.95 = 19, and coefficient 2 is raised by 2
             // % to 5.1.
             EXPECT_EQ(o.values[2], 19.0f);
             EXPECT_FLOAT_EQ(o.values[1], 5.1f);
             EXPECT_EQ(o.rec.ruleIndex, 1);
             EXPECT_EQ(o.rec.flag(3), 'L');
         }},
        {"a link to a coefficient no rule line bounds finishes the rule", "MZ", later(100, 1),
         {{.K = "03", .lower = "   5.00", .upper = "  40.00", .J = " 1", .L = " 1"}}, {12, 0, 40},
         overviewTable({{"105", "120"}}),
         [](const Outcome& o) {
             // No rule has K = 1, so there are no bounds within which coefficient 1 could be
             // moved. Nothing changes, and the rule ends with its row.
             EXPECT_EQ(o.values, (std::vector<float>{12, 0, 40}));
             EXPECT_EQ(o.rows.size(), 1u);
         }},
        {"a guard flagged M blocks the link and passes over the next rule", "MZ",
         [&](coeff::StepRecord& r) {
             later(100, 1)(r);
             r.flag(2) = 'M';
         },
         {{.K = "03", .lower = "   5.00", .upper = "  40.00", .J = " 1", .L = " 1", .G = " 2"},
          {.lower = "  10.00", .upper = "  16.00"},
          {.K = "02", .step = "   2.000", .lower = "  -1.00"}},
         {12, 0, 40}, overviewTable({{"105", "120"}}),
         [](const Outcome& o) {
             // Coefficient 1 stays at 12 although rule 2 would fit it: the blocked link marks
             // coefficient 3 with M and jumps over that rule. Rule 3 then moves coefficient 2 from
             // 0 by its first step of 2.
             EXPECT_EQ(o.values, (std::vector<float>{12, 2, 40}));
             EXPECT_EQ(o.rows.size(), 1u);
             EXPECT_EQ(o.rec.flag(3), 'M');
             EXPECT_EQ(o.rec.ruleIndex, 3);
         }},
        {"a fixed coefficient only writes its comparison", "MZ",
         [](coeff::StepRecord& r) { r.flag(1) = 'F'; }, {{}, {.K = "02"}}, {12, 20},
         overviewTable({{"100", "110"}}),
         [](const Outcome& o) {
             // Coefficient 1 stays at 12 despite a difference of +10. Rule 2 follows in the same
             // run and takes its first step, so only the fixed coefficient has a row.
             EXPECT_EQ(o.values, (std::vector<float>{12, 21}));
             EXPECT_EQ(o.rows.size(), 1u);
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The cases share one directory. Rows left by an earlier case would add to the counts
        // checked here, and an old NEWLN.GCT would look like the result of this run.
        for (const char* f : {"ENDPOINT.TMP", "NEWLN.GCT"}) fs::remove(f);
        coeff::StepRecord rec = record(c.crop);
        c.rec(rec);
        const Outcome o = step(c.crop, rec, c.rules, c.values, c.overview);
        // A failure here ends the whole test, whereas an ASSERT inside a check function only
        // leaves that function, and the loop goes on with the next case.
        ASSERT_EQ(o.code, 0) << o.err;
        c.check(o);
    }
}

TEST_F(Step, TheRulesOfASectionUpToABlankLineOrTheNextSection) {
    // Indexes right-aligned (" 2") or with a leading zero ("03"); a blank
    // line ends the section.
    writeText("GCRULES.CTR", text({"*MZSRV98 1", ruleLine({.K = " 2", .limit = " 0"}), ruleLine({.K = "03"}), "",
                                   ruleLine({.K = "01"})}));
    work("MZ", {10, 20, 30});
    writeText("OVERVIEW.OUT", text(overviewTable({{"100", "112"}})));
    writeText("COEFF.GCT", coeff::stepRecordLine(record("MZ")) + "\n");
    ASSERT_EQ(coefrun(workFile("MZ"), "3").code, 0);
    // The rule for coefficient 2 has a run limit of 0 and ends at once, so the rule for
    // coefficient 3 takes its step of 1 in the same run. Coefficient 1 stays at 10, as its rule
    // stands after the blank line.
    EXPECT_EQ(coeff::readWorkLine(workFile("MZ"), 3).values, (std::vector<float>{10, 20, 31}));
    // The third rule is never reached: the treatment's rules are done.
    coeff::StepRecord rec = record("MZ");
    // Points one past the two rules of the section. If the blank line did not end it, the rule for
    // coefficient 1 would run here instead of the treatment being closed.
    rec.ruleIndex = 3;
    writeText("COEFF.GCT", coeff::stepRecordLine(rec) + "\n");
    ASSERT_EQ(coefrun(workFile("MZ"), "3").code, 0);
    EXPECT_TRUE(fs::exists("NEWLN.GCT"));
    // A single line, because no header was put into the file beforehand; the run adds only the
    // treatment's result row.
    EXPECT_EQ(lines(readText("MZCoeff.tmp")).size(), 1u);
}

// A maize experiment of two treatments with initial values of run 1.
class Treatments : public Step {
  protected:
    void SetUp() override {
        Step::SetUp();
        writeText("EXP.LST", text({"*EXPERIMENT LIST", "@# FILENAME EXT ENAME", " 1 TLAB0101 MZX MAIZE NITROGEN"}));
        // Puts the fields of a treatment line at fixed columns: the treatment number at 1, the
        // levels and name at 4, and the cultivar and field numbers at 36.
        const auto trt = [](const char* n) { return cols({{1, n}, {4, "1 0 0 NITROGEN"}, {36, " 1  1"}}); };
        writeText("TLAB0101.MZX", text({"*TREATMENTS", "@N R O C TNAME.................... CU FL", trt(" 1"),
                                        trt(" 2"), "", "*CULTIVARS", "@C CR INGENO CNAME", " 1 MZ TL0045 TALL DENT",
                                        ""}));
        controlFile({controlRow("MZ", '1', "TLAB0101", {{1, "  1"}, {2, "  1"}})});
        initial("17.00");
        // Three header lines, so in the tests that use this fixture the first result row is the
        // fourth line, index 3.
        writeText("MZCoeff.tmp", text({"*MAIZE COEFFICIENTS", "", "@NGENO EXPMENT RL RUN TR ETYPE    P1    P2    P5"}));
    }
    // Replaces the whole file, so a test can choose another start for P2 after SetUp. The blank
    // flags leave P1 and P2 free to be fitted; F holds P5 at 0.5.
    static void initial(const std::string& p2) {
        writeText("GCINIT.CTR", text({"GENETIC COEFFICIENT INITIAL VALUES FILE", "", "*MZ",
                                      initialLine("  1", " TALL DENT        IB0001",
                                                  {{"5.000", ' '}, {p2, ' '}, {"0.500", 'F'}})}));
    }
};

TEST_F(Treatments, TheLastRuleConvergingEndsTheTreatmentAndSetsUpTheNextInOneRun) {
    // The work still to do after treatment 1: treatment 2, with initial values of run 1.
    writeText("TREAT.TMP", " 2\n");
    writeText("INIT.TMP", "  1\n");
    coeff::StepRecord rec = record("MZ");
    rec.treatmentCount = 2;
    rec.treatmentRuns = 4;
    // Thirty flags in all: U for coefficient 1, blank for 2 and 3, U for the rest. They reappear
    // behind the values in the result row, as in "5.000U20.00 .5000".
    rec.flags = "U  " + std::string(27, 'U');
    // The difference of 0.2 is within the tolerance, so the only rule converges at its first
    // comparison and P2 stays at 20 for the result row.
    const Outcome o = step("MZ", rec, {{.K = "02"}}, {5, 20, 0.5f}, overviewTable({{"250", "250.2"}}));
    ASSERT_EQ(o.code, 0) << o.err;
    ASSERT_EQ(o.rows.size(), 1u);
    // The result row of treatment 1, with the flags of the step.
    const auto result = lines(readText("MZCoeff.tmp"));
    ASSERT_EQ(result.size(), 4u);
    EXPECT_EQ(coeff::rightTrimmed(result[3]), "TL0045 TLAB0101 1  1  1 IB0001 5.000U20.00 .5000");
    EXPECT_EQ(result[3].size(), 160u);
    EXPECT_EQ(coeff::rightTrimmed(lines(readText("COEF2.GEN")).back()), coeff::rightTrimmed(result[3]));
    // INIT.TMP begins anew with the next treatment's run number.
    EXPECT_EQ(lines(readText("INIT.TMP")), (std::vector<std::string>{"  1"}));
    // Treatment 2 set up: its initial values, run list and step record.
    EXPECT_EQ(o.values, (std::vector<float>{5, 17, 0.5f}));
    EXPECT_EQ(lines(readText("BATCH.RUN")), coeff::runListLines("MZ", 1, 2));
    EXPECT_EQ(o.rec.treatment, 2);
    EXPECT_EQ(o.rec.inProgress, 1);
    EXPECT_EQ(o.rec.ruleIndex, 1);
    EXPECT_EQ(o.rec.treatmentRuns, 0);
    // The flags come from the initial values of treatment 2, not from the treatment just ended. A
    // blank one becomes U, meaning that no rule has touched the coefficient yet, while F is kept.
    EXPECT_EQ(o.rec.flags.substr(0, 4), "UUFU");
    EXPECT_FALSE(fs::exists("NEWLN.GCT"));
}

// Whole calibrations: coefrun and the stand-in model in turn, as the
// coefficient calculator runs them, until YESEND.END.
class Calibration : public Treatments {
  protected:
    // The steps made in each treatment (the largest treatment run count of
    // its step records).
    std::map<int, int> calibrate() {
        // Without a step record coefrun starts from the first experiment. An end marker from an
        // earlier calibration would make the loop stop after one run.
        fs::remove("COEFF.GCT");
        fs::remove("YESEND.END");
        std::map<int, int> steps;
        // The cap keeps a calibration that never converges from running forever. Rounds that only
        // move on without a model run count towards it too.
        for (int i = 0; i < 40; ++i) {
            // Removed before each run, so that finding it afterwards means this run created it.
            fs::remove("NEWLN.GCT");
            const auto r = coefrun("MZSRV981.CUL", "3");
            EXPECT_EQ(r.code, 0) << r.err;
            // ASSERT can't be used in a function that returns a value, so a failed run is reported
            // above and left here by hand.
            if (r.code != 0 || fs::exists("YESEND.END")) return steps;
            const auto rec = coeff::parseStepRecord(firstLine("COEFF.GCT"));
            // The run count starts again at 0 with each treatment, so the largest value seen is
            // kept per treatment.
            if (rec && rec->treatment > 0) steps[rec->treatment] = std::max(steps[rec->treatment], rec->treatmentRuns);
            // No step is waiting for a simulation in this case, so coefrun is called again at once
            // without running the model.
            if (fs::exists("NEWLN.GCT")) continue;
            dos::RunOptions o;
            o.output = dos::kNullDevice;
            // The arguments are the work file, its three coefficients, the index of P2, the slope
            // 10, the intercept 50 and the measured 250.
            EXPECT_EQ(dos::run(FAKE_MODEL, {"MZSRV981.CUL", "3", "2", "10", "50", "250"}, o).code, 0);
        }
        ADD_FAILURE() << "no end";
        return steps;
    }
};

TEST_F(Calibration, FitsFromAboveAndFromBelowInAFewSteps) {
    // The stand-in model simulates 10 x P2 + 50 against a measured 250: the
    // fit is P2 = 20, within 0.05 for the tolerance of 0.5.
    writeText("GCRULES.CTR", text({"*MZSRV98 1", ruleLine({.K = "02", .name = "P2", .step = "   1.000",
                                                            .tolerance = "  0.500", .upper = " 100.00"})}));
    // Two starts lie below the fit and two above. From 17 the model gives 220 and the first step
    // leads to 18 and 230; the secant step is then 1 x 20 / 10 = 2, which gives 20. As the model
    // is linear, the second step lands on the fit, provided the limit of a fifth (3.6 here)
    // doesn't cut it.
    for (const char* start : {"17.00", "23.00", "16.10", "23.90"}) {
        SCOPED_TRACE(start);
        initial(start);
        // Rows are added to this file, so those of the previous start would spoil the count at the
        // end of the loop.
        fs::remove("ENDPOINT.TMP");
        const auto steps = calibrate();
        ASSERT_EQ(steps.size(), 2u);
        for (const auto& [t, n] : steps) {
            EXPECT_GE(n, 1) << t;
            EXPECT_LE(n, 5) << t;
        }
        // One row per treatment; a later fit of the same key replaces it.
        const auto result = lines(readText("MZCoeff.tmp"));
        // Three header lines and one row for each of the two treatments. The file is kept from one
        // start to the next, so the count also shows that old rows are replaced and not repeated.
        ASSERT_EQ(result.size(), 5u);
        for (size_t t = 0; t < 2; ++t) {
            const std::string& row = result[3 + t];
            EXPECT_EQ(row.substr(0, 31), "TL0045 TLAB0101 1  1  " + std::to_string(t + 1) + " IB0001 ");
            // The fitted coefficient has a blank flag, the one no rule
            // touched keeps U, the fixed one F.
            EXPECT_EQ(row.substr(31, 6), "5.000U");
            // Each coefficient takes five columns and one for its flag, starting at 31: P1 is at
            // 31 to 35, P2 at 37 to 41 with its flag at 42.
            EXPECT_NEAR(std::stof(row.substr(37, 5)), 20.0f, 0.05f);
            EXPECT_EQ(row[42], ' ');
            EXPECT_EQ(row.substr(43, 6), ".5000F");
        }
        // The header the experiment's start wrote, and the converged
        // comparison of each treatment.
        EXPECT_EQ(lines(readText("ENDPOINT.TMP")).size(), 6u);
    }
}

// A calibration of the sample's mid-maturity soybean on the first sample
// treatment, run by the input module and the model as the coefficient
// calculator runs them: the duration from emergence to first flower fitted
// to the measured anthesis date.
TEST_F(CoefRunTest, ACalibrationWithTheRealModel) {
    sampleDataDirectory();
    const std::string cul = sampleCultivar("VR0001");
    auto values = initialValues(cul, 'F');
    ASSERT_EQ(values.size(), 15u);
    // PH2-5 starts 3 photothermal days early and is the one fitted.
    values[2] = {fortio::fmt("(F5.2)", std::stof(values[2].first) - 3.0f), ' '};
    // The first six characters of the cultivar line are its code; the next 24 hold the name and
    // the ecotype. The other coefficients carry F, so PH2-5 alone can move.
    writeText("GCINIT.CTR", text({"GENETIC COEFFICIENT INITIAL VALUES FILE", "", "*SB",
                                  initialLine("  1", cul.substr(6, 24), values)}));
    controlFile({controlRow("SB", '2', "VRKL9101", {{1, "  1"}})});
    // The 2 in the section name has to match the rule set of the control row above. The tolerance
    // is half a day, and the bounds of 10 and 30 limit the search.
    writeText("GCRULES.CTR", text({"*SBLGM98 2", ruleLine({.K = " 3", .name = "PH2-5", .step = "   2.000",
                                                            .tolerance = "  0.500", .limit = "10", .lower = "  10.00",
                                                            .upper = "  30.00", .trait = "ANTHESIS (DAP)"})}));
    int models = 0;
    for (int i = 0; i < 30 && !fs::exists("YESEND.END"); ++i) {
        fs::remove("NEWLN.GCT");
        const auto r = coefrun("SBLGM981.CUL", "15");
        ASSERT_EQ(r.code, 0) << r.err;
        if (fs::exists("YESEND.END") || fs::exists("NEWLN.GCT")) continue;
        const auto rec = coeff::parseStepRecord(firstLine("COEFF.GCT"));
        ASSERT_TRUE(rec);
        // The input module takes the experiment and treatment from the step record just written.
        // It has to run before the model, so that each simulation uses the coefficients of the
        // latest step.
        ASSERT_EQ(program("modinput", {"SBLGM980.EXE", "XFile01.run", "I", "G", std::to_string(rec->experiment),
                                       std::to_string(rec->treatment)})
                      .code,
                  0);
        ASSERT_EQ(program("grelmod", {"XFile01.run", "I", "G", "1"}).code, 0);
        // Counts simulations only; rounds that moved on to another line have already left through
        // the continue above.
        ++models;
    }
    ASSERT_TRUE(fs::exists("YESEND.END"));
    EXPECT_LE(models, 8);
    // The converged comparison: simulated and measured anthesis within the
    // tolerance.
    const auto rows = lines(readText("ENDPOINT.TMP"));
    // Four header lines and one comparison, so the converged row is at index 4.
    ASSERT_EQ(rows.size(), 5u);
    EXPECT_LE(std::fabs(std::stof(rows[4].substr(34, 9)) - std::stof(rows[4].substr(44, 9))), 0.5f) << rows[4];
    const auto result = lines(readText("SBCoeff.tmp"));
    ASSERT_EQ(result.size(), 1u);
    EXPECT_EQ(result[0].substr(0, 31), "VR0001 VRKL9101 2  1  1 SB0602 ");
    // With six columns per coefficient from position 31, the flag of the third is at 31 + 3 x 6 -
    // 1 = 48 and that of the first at 36.
    EXPECT_EQ(result[0][48], ' ');  // PH2-5 fitted
    EXPECT_EQ(result[0][36], 'F');
}

// Each case must end with exit code 2 and a message naming the cause, and must leave both the step
// record and the work file as they were.
TEST_F(Step, ARunThatCannotGoOnWritesNoStepRecord) {
    struct Case {
        const char* what;
        std::vector<std::string> rules;
        std::vector<std::string> overview;
        const char* message;
    };
    const Case cases[] = {
        {"no section", {"*MZSRV98 2", ruleLine({})}, overviewTable({{"1", "2"}}), "no section *MZSRV98 1"},
        {"a field that does not read", {"*MZSRV98 1", ruleLine({.step = "   1.0x0"})}, overviewTable({{"1", "2"}}),
         "GCRULES.CTR, line 2"},
        {"a coefficient beyond the line", {"*MZSRV98 1", ruleLine({.K = "05"})}, overviewTable({{"1", "2"}}),
         "GCRULES.CTR, line 2"},
        {"no end-point table", {"*MZSRV98 1", ruleLine({})}, {"*SIMULATION OVERVIEW FILE"}, "End of overview file!"},
        {"a simulated value too wide for the step record", {"*MZSRV98 1", ruleLine({})},
         overviewTable({{"123456", "2"}}), "does not fit in the step record"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        writeText("GCRULES.CTR", text(c.rules));
        writeText("OVERVIEW.OUT", text(c.overview));
        work("MZ", {10});
        const std::string rec = coeff::stepRecordLine(record("MZ"));
        writeText("COEFF.GCT", rec + "\n");
        const auto r = coefrun(workFile("MZ"), "1");
        EXPECT_EQ(r.code, 2);
        EXPECT_NE(r.err.find(c.message), std::string::npos) << r.err;
        // Compared as text, so even a rewrite with the same meaning but another layout would be
        // noticed.
        EXPECT_EQ(readText("COEFF.GCT"), rec + "\n");
        // The tables with values would all call for a step, so the unchanged 10 shows that the
        // failure comes before the work file is written.
        EXPECT_EQ(coeff::readWorkLine(workFile("MZ"), 1).values, std::vector<float>{10});
    }
}

}  // namespace
