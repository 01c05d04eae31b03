/*
 * Fits the coefficients of one treatment at a time by comparing simulated with measured values and
 * changing the work cultivar file. coefficientStep hands the step record to a Step, whose run
 * method works through the rules of a GCRULES.CTR section until one of them needs another model
 * run, or until the treatment is done and the next is set up. Between two runs of the program the
 * state lives in files: the step record holds the rule index, flags, last step and last simulated
 * value, and the work cultivar file holds the coefficients. Both must therefore change together.
 */
#include "coeff/coefstep.hpp"

#include <algorithm>
#include <array>
#include <cmath>

#include "coeff/setup.hpp"
#include "coeff/text.hpp"
#include "fortio/fortio.hpp"

namespace coeff {

namespace {

// The match is exact, which is why the crop lists below hold each code in upper and in lower case.
bool oneOf(std::string_view crop, std::initializer_list<std::string_view> codes) {
    for (const auto c : codes) {
        if (crop == c) return true;
    }
    return false;
}

// Fortran's SIGN(a, b): the magnitude of a with the sign of b.
float withSign(float a, float b) {
    // A zero b counts as positive, so the result is never without a direction unless a is 0.
    return b >= 0.0f ? std::fabs(a) : -std::fabs(a);
}

// The known mark tells a coefficient whose rule line has not been read from one whose bounds
// really are 0 and 0.
struct Bounds {
    bool known = false;
    float lower = 0.0f;
    float upper = 0.0f;
};

// One run's work on the step record: the rule in force, the bounds read in
// the current scan of the rule section, and the work cultivar file's values.
class Step {
  public:
    Step(const RunContext& ctx, StepRecord rec) : ctx_(ctx), rec_(std::move(rec)) {}

    // Goes round at most twice: once for the current treatment's rules and, when these are done,
    // once more with inProgress at 0 to set up the next treatment or end the experiment.
    void run() {
        // The values of the last comparison become the previous ones.
        rec_.boundOutcome = 0;
        for (;;) {
            if (rec_.inProgress == 0) {
                nextTreatment();
                return;
            }
            if (rec_.stepMade != 1) {
                writeStepRecord(rec_);
                return;
            }
            // False means that a step was made and the record is already written, so the model has
            // to run before anything else can be compared.
            if (!workRules()) return;
            // The treatment's rules are done.
            rec_.inProgress = 0;
            rec_.treatmentRuns = 0;
            rec_.ruleIndex = 1;
            reset();
            writeStepRecord(rec_);
            resultRow();
        }
    }

  private:
    // Forgets what belongs to one coefficient's fitting. With coefficientRuns at 0 the next rule
    // begins with its own first step, and with simulated at 0 its first response is the simulated
    // value itself.
    void reset() {
        rec_.simulated = rec_.measured = rec_.lastStep = 0.0f;
        rec_.coefficientRuns = 0;
    }

    // Steps 2.1 to 2.5: the next treatment that TREAT.TMP lists, set up, or
    // the end of the experiment.
    void nextTreatment() {
        const auto listed = readTreatTmp();
        // The search goes on after the last treatment: with 2 done, 1, 2 and 5 listed and a count
        // of 6, t passes 3 and 4 and stops at 5. With nothing left it ends at 7, which leads to
        // endExperiment.
        int t = rec_.treatment + 1;
        while (std::find(listed.begin(), listed.end(), t) == listed.end() && t <= rec_.treatmentCount) ++t;
        if (t <= rec_.treatmentCount) {
            rec_.coefficientIndex = 1;
            const SetUp set = setUpTreatment(ctx_, rec_.experimentLines, rec_.crop(), t, rec_.treatmentCount,
                                             rec_.experiment, rec_.detailsFile);
            if (!set.noneLeft) {
                rec_.treatment = set.treatment;
                rec_.flags = set.flags;
                // U marks a coefficient that has not been compared yet; workRules turns it into a
                // blank, or into N when there is no response.
                std::replace(rec_.flags.begin(), rec_.flags.end(), ' ', 'U');
                rec_.inProgress = 1;
                writeStepRecord(rec_);
                return;
            }
        }
        endExperiment(ctx_, rec_);
    }

    // The rule in force at `index` of the section (1-based), reading the
    // bounds of every rule line up to it; false at the end of the section.
    bool ruleAt(int index) {
        if (index < 1 || index > static_cast<int>(section_.lines.size())) return false;
        for (int i = scanned_ + 1; i <= index; ++i) {
            const Rule r = parseRule(section_.lines[static_cast<size_t>(i - 1)],
                                     section_.numbers[static_cast<size_t>(i - 1)], ctx_.coefficients);
            bounds_[static_cast<size_t>(r.K)] = {true, r.lower, r.upper};
        }
        scanned_ = std::max(scanned_, index);
        rule_ = parseRule(section_.lines[static_cast<size_t>(index - 1)],
                          section_.numbers[static_cast<size_t>(index - 1)], ctx_.coefficients);
        // The record follows the rule in force, so whatever is written after this names the right
        // coefficient.
        rec_.coefficientIndex = rule_.K;
        rec_.coefficientName = fortio::padTo(rule_.name, 10);
        return true;
    }

    // A new scan of the rule section (the rules file rewound).
    void rewind() {
        // The asterisk, up to seven characters of the file name and the rule set make the key that
        // ruleSection compares with columns 1-10 of the lines.
        section_ = ruleSection("*" + ctx_.workFile.substr(0, std::min<size_t>(7, ctx_.workFile.size())) +
                               rec_.ruleSet());
        bounds_ = {};
        // Must be cleared together with bounds_: ruleAt skips lines up to scanned_, and their
        // bounds would stay unknown.
        scanned_ = 0;
    }

    Measurement measureRule() {
        return measure(ctx_, overviewFile(rec_.detailsFile), rule_.refs);
    }

    void row(float simulated, float measured) {
        appendComparison({rec_.experimentCode, rec_.treatment, rule_.K, rule_.name, simulated, measured,
                          rule_.trait});
    }

    // flagK and value return references, so assigning to them changes the record or the work line
    // in memory only; the files change with rewriteWork and writeStepRecord.
    char& flagK() { return rec_.flag(rule_.K); }
    float& value(int k) { return work_.values[static_cast<size_t>(k - 1)]; }

    void rewriteWork() {
        writeWorkCultivar(ctx_.workFile, work_, ctx_.coefficients, stepDecimals);
    }

    // Takes the last step back in the work cultivar file.
    void takeBack() {
        // Needs work_ freshly read from the file. A value of 5.2 reached by a step of 0.2 goes
        // back to 5.0; without a step there is nothing to undo and the file is left alone.
        if (rec_.lastStep == 0.0f) return;
        value(rule_.K) -= rec_.lastStep;
        rewriteWork();
    }

    // Steps 3 to 10 for the rules from the rule index on; false when the run
    // ended with a step (or a linked step), true when the rules are done.
    bool workRules() {
        for (;;) {
            rewind();
            if (!ruleAt(rec_.ruleIndex)) return true;
            // Step 4: fixed coefficients only write their comparison.
            while (flagK() == 'F') {
                const Measurement m = measureRule();
                row(m.simulated, m.measured);
                ++rec_.ruleIndex;
                if (!ruleAt(rec_.ruleIndex)) return true;
            }
            // Step 5: the run limit.
            if (rec_.coefficientRuns == rule_.runLimit) {
                // With a limit of 5 the rule ends on the model run after the fifth step. R
                // replaces only a blank, so a flag that says more, such as N, is kept.
                if (flagK() == ' ') flagK() = 'R';
                const Measurement m = measureRule();
                row(m.simulated, m.measured);
                nextRule();
                continue;
            }
            // Step 6.
            Measurement m = measureRule();
            // The values are read again for each rule, which also discards changes that an earlier
            // rule made in memory without writing them.
            work_ = readWorkLine(ctx_.workFile, ctx_.coefficients);
            // Step 7: no usable measurement.
            if (m.measured <= 0.0f) {
                takeBack();
                flagK() = 'D';
                row(m.simulated, m.measured);
                nextRule();
                continue;
            }
            // Step 8: compare.
            if (rule_.K <= dayOfYearCount(rec_.crop())) {
                // Days of the year are compared across the new year: simulated 360 against
                // measured 5 becomes -5, a difference of 10 instead of -355. The other way round,
                // 4 against 362 becomes 369.
                if (m.simulated > 300.0f && m.measured < 100.0f) m.simulated -= 365.0f;
                if (m.simulated < 100.0f && m.measured > 300.0f) m.simulated += 365.0f;
            }
            const float difference = m.measured - m.simulated;
            float response = m.simulated - rec_.simulated;
            // Treats rounding noise as no response; dividing by it in stepSize would give a huge
            // step.
            if (std::fabs(response) < 0.0000005f) response = 0.0f;
            // Has to be taken before the next statement, which turns Q into N.
            const bool quit = response == 0.0f && flagK() == 'Q';
            if (response == 0.0f && (flagK() == ' ' || flagK() == 'U' || flagK() == 'Q')) flagK() = 'N';
            // A coefficient that had no effect before but has one now is fitted again as usual.
            if (response != 0.0f && flagK() == 'N') flagK() = ' ';
            if (quit) {
                takeBack();
                row(m.simulated, m.measured);
                nextRule();
                continue;
            }
            // Stored for the next run, which subtracts this simulated value from its own to get
            // the response to the step made now. It is the value after the day-of-year shift.
            rec_.simulated = m.simulated;
            rec_.measured = m.measured;
            if (flagK() == 'U') flagK() = ' ';
            // An R seen this early was left by earlier work on the coefficient, not by the present
            // count of runs.
            if (rec_.coefficientRuns <= 1 && flagK() == 'R') flagK() = ' ';
            if (std::fabs(difference) <= rule_.tolerance) {
                ctx_.out() << " Coefficient " << rule_.K << " converged\n";
                row(m.simulated, m.measured);
                nextRule();
                continue;
            }
            // Step 9: the step size.
            const float step = stepSize(difference, response);
            // Step 10: apply.
            const float k = value(rule_.K);
            // Only a value strictly between the bounds takes a step; one on or beyond a bound goes
            // to boundCase.
            if (k > rule_.lower && k < rule_.upper) {
                normalStep(step);
                return false;
            }
            if (boundCase()) return false;
            row(m.simulated, m.measured);
            nextRule();
        }
    }

    void nextRule() {
        ++rec_.ruleIndex;
        reset();
    }

    float stepSize(float difference, float response) const {
        // There is no response to judge by yet, so only the sign of the difference counts: a first
        // step of 0.2 goes up by 0.2 when measured exceeds simulated and down by 0.2 when it is
        // below.
        if (rec_.coefficientRuns == 0) return rule_.firstStep * withSign(1.0f, difference);
        float step;
        if (response == 0.0f) {
            // Without a response the slope is unknown, so the first step's size is tried again:
            // 0.2 after a last step of -0.5 gives -0.2.
            step = rec_.lastStep == 0.0f ? 0.0f : rule_.firstStep * withSign(1.0f, rec_.lastStep);
        } else {
            // Assumes that the response is proportional to the step: if a step of 0.5 raised the
            // simulated value from 64 to 66 and 70 was measured, the next step is 4 / 2 * 0.5 =
            // 1.0.
            step = difference / response * rec_.lastStep;
        }
        if (!noChangeLimit(rec_.crop())) {
            const float k = work_.values[static_cast<size_t>(rule_.K - 1)];
            // A coefficient at 0 could never move again under a limit of a
            // fifth of its value: its limit is the size of the first step.
            const float limit = k == 0.0f ? std::fabs(rule_.firstStep) : 0.2f * k;
            // With a coefficient of 3 the limit is 0.6, so a step of 1.0 is cut to 0.6 and one of
            // -1.0 to -0.6.
            if (std::fabs(step) > limit) step = withSign(k == 0.0f ? limit : 0.2f * std::fabs(k), step);
        }
        return step;
    }

    void normalStep(float step) {
        const int K = rule_.K;
        rec_.valueBefore = value(K);
        value(K) += step;
        if (!negativeValues(rec_.crop()) && value(K) < 0.0f) value(K) = 0.0f;
        if (soybeanDerivations(rec_.crop())) {
            // Coefficients flagged E follow coefficient 1: at 2 it gives 9.8 for coefficient 14,
            // which is held between 9 and 12, and 13.8 for coefficient 4. The count is tested
            // first because a shorter cultivar line does not have them.
            if (ctx_.coefficients >= 14 && rec_.flag(14) == 'E') {
                value(14) = std::min(12.0f, std::max(9.0f, 9.0f + 0.8f * (value(1) - 1.0f)));
            }
            if (ctx_.coefficients >= 4 && rec_.flag(4) == 'E') {
                value(4) = std::max(0.0f, 2.3f * (8.0f - value(1)));
            }
        }
        rec_.lastStep = step;
        // A step past a bound stops on it, and the next comparison that has not converged then
        // finds the value there and goes to boundCase.
        value(K) = std::min(std::max(value(K), rule_.lower), rule_.upper);
        rec_.valueAfter = value(K);
        // Counts towards the rule's run limit and makes the next stepSize work from the response
        // instead of the first step.
        ++rec_.coefficientRuns;
        ++rec_.treatmentRuns;
        rec_.stepMade = 1;
        // The work cultivar file changes only with a step record to match.
        checkStepRecord(rec_);
        rewriteWork();
        ctx_.out() << " Coefficient " << K << ": " << rec_.valueBefore << " -> " << rec_.valueAfter << "\n";
        writeStepRecord(rec_);
    }

    // The coefficient at one of its bounds: a linked coefficient moves
    // instead (true: the run ends), or the rule finishes (false).
    bool boundCase() {
        const int K = rule_.K, J = rule_.J, G = rule_.G;
        if (flagK() == ' ') flagK() = 'M';
        if (J <= 0 || rule_.L <= 0) return false;
        // The linked coefficient stays put when it is fixed itself, or when the guard coefficient
        // is fixed or already at a bound. The index goes up here and again in nextRule, so the
        // rule line after this one is passed over.
        if ((G > 0 && (rec_.flag(G) == 'M' || rec_.flag(G) == 'F')) || rec_.flag(J) == 'F') {
            ++rec_.ruleIndex;
            return false;
        }
        flagK() = ' ';
        rec_.flag(J) = 'L';
        rec_.valueBefore = 0.0f;
        const Bounds b = bounds_[static_cast<size_t>(J)];
        // A linked coefficient that no rule line of this scan bounds is not
        // moved.
        if (!b.known) return false;
        // At the upper bound the linked coefficient goes up and this one back inside: 20 becomes
        // 21 and 10 becomes 9.8. At the lower bound they move by 0.95 and 1.02 instead.
        // Coefficients 1 and 4 have a whole step of 1 in one of the branches.
        if (value(K) >= rule_.upper) {
            value(J) = J == 1 ? value(J) + 1.0f : value(J) * 1.05f;
            // Leaving here drops the new value, as it exists only in work_ and the next comparison
            // reads the file again.
            if (value(J) > b.upper) return false;
            value(K) *= 0.98f;
        } else {
            value(J) = J == 4 ? value(J) + 1.0f : value(J) * 0.95f;
            if (value(J) < 0.0f) value(J) = 0.0f;
            if (value(J) <= b.lower || value(J) <= 0.0f || value(J) >= b.upper) return false;
            value(K) *= 1.02f;
        }
        // The next run goes on at the follow-up rule, and the reset below makes it begin there
        // with a first step.
        rec_.ruleIndex = rule_.L;
        rec_.boundOutcome = 2;
        rec_.valueAfter = value(K);
        reset();
        checkStepRecord(rec_);
        rewriteWork();
        ctx_.out() << " Coefficient " << K << " at a bound: coefficient " << J << " moved to " << value(J) << "\n";
        writeStepRecord(rec_);
        return true;
    }

    // Step 13: the treatment's fitted values in the individual values file.
    void resultRow() {
        const auto init = readWorkFile("INIT.TMP");
        const std::string run = fortio::padTo(init && !init->empty() ? columnsOf(init->front(), 1, 3) : "", 3);
        const std::string key = fortio::padTo(rec_.experimentCode, 8) + rec_.ruleSet() + run +
                                fortio::fmt("(I3)", rec_.treatment);
        writeWorkFile("INIT.TMP", {run, key});
        const std::string file = rightTrimmed(rec_.crop()) + "Coeff.tmp";
        std::vector<std::string> copy;
        if (const auto old = readWorkFile(file)) {
            for (const auto& l : *old) {
                // A row with the same experiment, rule set, run and treatment is left out, so
                // fitting a treatment again replaces its row. Header lines and other rows are kept
                // in order.
                if (fortio::padTo(columnsOf(l, 8, 23), 16) != key) copy.push_back(l);
            }
        }
        const WorkLine w = readWorkLine(ctx_.workFile, ctx_.coefficients);
        // Two characters, four digits and a blank put the key at column 8, where the comparison
        // above looks for it.
        std::string row = fortio::padTo(w.institute, 2) + fortio::fmt("(I4.4)", w.number) + " " + key + " " +
                          w.ecotype() + " ";
        for (int k = 1; k <= ctx_.coefficients; ++k) {
            const float v = w.values[static_cast<size_t>(k - 1)];
            row += fiveColumns(v, stepDecimals(v), "coefficient " + std::to_string(k)) + rec_.flag(k);
        }
        copy.push_back(row);
        writeWorkFile("COEF2.GEN", copy);
        // COEF2.GEN gets the rows as they are; only the crop's own file has them filled up to 160
        // characters.
        for (auto& l : copy) l = fortio::padTo(l, 160);
        writeWorkFile(file, copy);
        ctx_.out() << " Treatment " << rec_.treatment << " done\n";
    }

    // Kept by reference, so the context must outlive the Step.
    const RunContext& ctx_;
    StepRecord rec_;
    RuleSection section_;
    int scanned_ = 0;
    // Indexed directly by coefficient number, which starts at 1.
    std::array<Bounds, 31> bounds_{};
    Rule rule_;
    WorkLine work_;
};

}  // namespace

// Reads one rule by fixed columns and throws RunStop at the first field that does not read; the
// line number serves only the messages.
Rule parseRule(std::string_view line, size_t number, int coefficients) {
    Rule r;
    const auto bad = [&](std::string_view what, std::string_view text) {
        return RunStop("The rule in GCRULES.CTR, line " + std::to_string(number) + ": " + std::string(what) +
                       " \"" + std::string(text) + "\" does not read.");
    };
    const auto integer = [&](size_t from, size_t to, std::string_view what) {
        const auto field = columnsOf(line, from, to);
        const auto v = fortio::parseInt(field);
        if (!v) throw bad(what, field);
        return static_cast<int>(*v);
    };
    const auto real = [&](size_t from, size_t to, int decimals, std::string_view what) {
        const auto field = columnsOf(line, from, to);
        const auto v = fortio::parseReal(field, decimals);
        if (!v || !std::isfinite(*v)) throw bad(what, field);
        return static_cast<float>(*v);
    };
    const auto character = [&](size_t col) {
        const auto c = columnsOf(line, col, col);
        // A line that ends before the column counts as having a blank there.
        return c.empty() ? ' ' : c[0];
    };
    r.K = integer(1, 2, "the coefficient index");
    r.name = fortio::padTo(columnsOf(line, 5, 14), 10);
    r.refs.first = integer(17, 18, "the first line number");
    r.refs.secondOperator = character(19);
    r.refs.second = integer(20, 21, "the second line number");
    r.refs.thirdOperator = character(22);
    r.refs.third = integer(23, 24, "the third line number");
    r.firstStep = real(26, 33, 3, "the first step");
    r.tolerance = real(34, 40, 3, "the tolerance");
    r.runLimit = integer(41, 42, "the run limit");
    r.lower = real(43, 49, 2, "the lower bound");
    r.upper = real(50, 56, 2, "the upper bound");
    r.J = integer(57, 58, "the linked coefficient");
    r.L = integer(59, 60, "the follow-up rule");
    r.G = integer(61, 62, "the guard coefficient");
    r.trait = fortio::padTo(columnsOf(line, 62, 80), 25);
    // J and G may be 0 for none, but K must name a coefficient. These numbers index the values,
    // flags and bounds without another check, so a rule outside the range has to stop here.
    const auto outside = [&](int k, bool optional) {
        return optional ? k > coefficients : k < 1 || k > coefficients;
    };
    if (outside(r.K, false) || outside(r.J, true) || outside(r.G, true)) {
        throw RunStop("The rule in GCRULES.CTR, line " + std::to_string(number) +
                      " names a coefficient beyond the " + std::to_string(coefficients) +
                      " of the cultivar line.");
    }
    return r;
}

// A missing section stops the run, while one without rule lines comes back empty and lets the
// treatment finish at once.
RuleSection ruleSection(std::string_view key) {
    const auto lines = readRequiredFile("GCRULES.CTR");
    size_t i = 0;
    while (i < lines.size() && columnsOf(lines[i], 1, 10) != key) ++i;
    if (i == lines.size()) {
        throw RunStop("The file GCRULES.CTR has no section " + std::string(key) + ".");
    }
    RuleSection s;
    // A rule line may begin with a blank: its coefficient index is a number
    // right-aligned in columns 1-2 (" 3").  A blank line ends the section.
    for (++i; i < lines.size() && !trimmed(lines[i]).empty() && lines[i][0] != '*'; ++i) {
        s.lines.push_back(lines[i]);
        s.numbers.push_back(i + 1);
    }
    return s;
}

// Coefficients 1 to this number have their simulated values shifted across the new year in
// workRules; 0 turns that off.
int dayOfYearCount(std::string_view crop) {
    if (oneOf(crop, {"MZ", "WH", "SG", "BA", "RI", "mz", "wh", "sg", "ba", "ri"})) return 3;
    if (oneOf(crop, {"SB", "BN", "PN", "sb", "bn", "pn"})) return 4;
    return 0;
}

// For these crops stepSize leaves out the limit of a fifth of the value.
bool noChangeLimit(std::string_view crop) {
    return oneOf(crop, {"WH", "wh"});
}

bool negativeValues(std::string_view crop) {
    return oneOf(crop, {"WH", "wh", "BA", "ba"});
}

bool soybeanDerivations(std::string_view crop) {
    return oneOf(crop, {"SB", "sb"});
}

// Works on its own copy of the record, so the caller's copy does not show the result; that is
// found in the files.
void coefficientStep(const RunContext& ctx, StepRecord rec) {
    Step(ctx, std::move(rec)).run();
}

}  // namespace coeff
