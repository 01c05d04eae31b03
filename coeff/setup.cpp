/*
 * Prepares the files for the next treatment to be calibrated and moves on to the next experiment
 * when one is finished. nextExperiment takes the row after the last one used, fills the step
 * record and calls setUpTreatment, which writes the work cultivar file and the run list. The
 * record goes to COEFF.GCT as the last write of an experiment's start or end. An experiment that
 * is unlisted, has nothing selected or has no initial values goes through endExperiment, which
 * signals for the next one; running out of rows writes the end signal and no record.
 */
#include "coeff/setup.hpp"

#include <algorithm>
#include <optional>
#include <vector>

#include "coeff/cultivar.hpp"
#include "coeff/endpoint.hpp"
#include "coeff/text.hpp"
#include "expedit/core/explist.hpp"
#include "fortio/fortio.hpp"

namespace coeff {

namespace {

bool blankColumns(std::string_view line, size_t from, size_t to) {
    return trimmed(columnsOf(line, from, to)).empty();
}

// The institute code and cultivar number of a treatment's cultivar in the
// details file: the treatment's line in *TREATMENTS gives the cultivar level
// (columns 36-38), whose line in *CULTIVARS gives the code (columns 7-8) and
// number (columns 9-12).  None when a section ends before the line.
struct CultivarId {
    std::string institute;
    int number = 0;
};
std::optional<CultivarId> cultivarOf(const std::vector<std::string>& details, int treatment) {
    // The pointer returned refers into `details`, so it is used only within this call; the result
    // is copied out. A section that is absent gives nullptr, as the index then starts past the
    // end.
    const auto sectionLine = [&](std::string_view head, int level) -> const std::string* {
        size_t i = 0;
        while (i < details.size() && columnsOf(details[i], 1, 4) != head) ++i;
        for (++i; i < details.size(); ++i) {
            const std::string& l = details[i];
            if (blankColumns(l, 1, 4)) return nullptr;
            // The line has text in its first four columns at this point, so its first character
            // exists.
            if (l[0] == '@') continue;
            const auto n = fortio::parseInt(columnsOf(l, 1, 2));
            if (n && *n == level) return &l;
        }
        return nullptr;
    };
    const std::string* trt = sectionLine("*TRE", treatment);
    if (!trt) return std::nullopt;
    const auto level = fortio::parseInt(columnsOf(*trt, 36, 38));
    if (!level) return std::nullopt;
    const std::string* cul = sectionLine("*CUL", *level);
    if (!cul) return std::nullopt;
    return CultivarId{upperCased(fortio::padTo(columnsOf(*cul, 7, 8), 2)), leadingValue(columnsOf(*cul, 9, 12))};
}

// The initial values line of run `run` in the section "*" + crop of
// GCINIT.CTR, with its line number; none when the section ends first.
struct InitialLine {
    std::string text;
    size_t number = 0;
};
// The run is compared as three characters, blanks included, so " 12" and "12 " are different runs.
// A blank line or the next "*" heading ends the crop's section.
std::optional<InitialLine> initialLine(std::string_view crop, std::string_view run) {
    const auto lines = readRequiredFile("GCINIT.CTR");
    const std::string head = "*" + fortio::padTo(crop, 2);
    size_t i = 0;
    while (i < lines.size() && columnsOf(lines[i], 1, 3) != head) ++i;
    for (++i; i < lines.size(); ++i) {
        const std::string& l = lines[i];
        if (trimmed(l).empty() || l[0] == '*') return std::nullopt;
        if (fortio::padTo(columnsOf(l, 4, 6), 3) == run) return InitialLine{l, i + 1};
    }
    return std::nullopt;
}

}  // namespace

int treatmentCount(const RunContext& ctx, std::string_view detailsFile) {
    const auto lines = readRequiredFile(rightTrimmed(detailsFile));
    size_t i = 0;
    // The lines ahead of the treatments are echoed to the trace, and the index stops on the
    // heading, which the next loop steps over. Without that heading the count is 0.
    for (; i < lines.size() && columnsOf(lines[i], 1, 4) != "*TRE"; ++i) ctx.out() << lines[i] << "\n";
    int count = 0;
    for (++i; i < lines.size() && !blankColumns(lines[i], 1, 4); ++i) {
        if (lines[i][0] != '@') ++count;
    }
    ctx.out() << " Treatments: " << count << "\n";
    return count;
}

// Tries `treatment` first, whether or not TREAT.TMP lists it, then the listed ones in rising
// order, until one is selected, has a cultivar and has initial values. Success alone clears
// noneLeft. With treatment 2, a list of 5 and 7 and a treatmentCount of 6, it tries 2 and 5 and
// then gives up, since 7 is above the count.
SetUp setUpTreatment(const RunContext& ctx, int experimentLines, std::string_view crop, int treatment,
                     int treatmentCount, int experiment, std::string_view detailsFile) {
    SetUp out;
    const auto rows = controlRows();
    // experimentLines counts rows from 1, so 0 means that no row has been taken yet.
    if (experimentLines < 1 || experimentLines > static_cast<int>(rows.size())) return out;
    const std::string& row = rows[static_cast<size_t>(experimentLines - 1)];
    if (blankColumns(row, 1, 4)) return out;
    const auto fields = treatmentFields(row);
    const auto details = readRequiredFile(rightTrimmed(detailsFile));
    const auto listed = readTreatTmp();
    for (int t = treatment;;) {
        // A treatment number outside the row's thirty fields is given a blank field, which
        // `selected` rejects.
        const std::string field = t >= 1 && t <= 30 ? fields[static_cast<size_t>(t - 1)] : "   ";
        const auto cultivar = cultivarOf(details, t);
        if (selected(field) && cultivar) {
            // Written before the initial values are looked up, so INIT.TMP names the run last
            // tried even when GCINIT.CTR has no line for it.
            writeWorkFile("INIT.TMP", {field});
            if (const auto init = initialLine(crop, field)) {
                const std::string& l = init->text;
                WorkLine work{cultivar->institute, cultivar->number, fortio::padTo(columnsOf(l, 7, 30), 24), {}};
                for (size_t k = 0; k < 30; ++k) {
                    // Each coefficient takes six columns, five for the value and one for its flag:
                    // k = 0 reads 32-36 and 37, k = 1 reads 38-42 and 43. All thirty must read as
                    // numbers, even if ctx.coefficients is smaller and fewer are written.
                    const auto value = columnsOf(l, 32 + 6 * k, 36 + 6 * k);
                    const auto v = fortio::parseReal(value, 2);
                    if (!v) {
                        throw RunStop("Field \"" + std::string(value) + "\" of coefficient " + std::to_string(k + 1) +
                                      " in GCINIT.CTR, line " + std::to_string(init->number) +
                                      ", does not read as a number.");
                    }
                    work.values.push_back(static_cast<float>(*v));
                    const auto flag = columnsOf(l, 37 + 6 * k, 37 + 6 * k);
                    out.flags[k] = flag.empty() ? ' ' : flag[0];
                }
                writeWorkCultivar(ctx.workFile, work, ctx.coefficients, setupDecimals);
                // The run list names the treatment that was set up.
                writeRunList(crop, experiment, t);
                ctx.out() << " Treatment " << t << " set up with the initial values of run " << field << "\n";
                out.noneLeft = false;
                out.treatment = t;
                return out;
            }
        }
        // The next treatment that TREAT.TMP lists, within the experiment.
        for (++t; std::find(listed.begin(), listed.end(), t) == listed.end() && t <= treatmentCount;) ++t;
        if (t > treatmentCount) return out;
    }
}

void checkStepRecord(const StepRecord& rec) {
    // A value too wide for its field would leave a record that no later run
    // can read.
    for (const float v : {rec.simulated, rec.measured, rec.lastStep, rec.valueAfter, rec.valueBefore}) {
        // Six decimals and the point leave five places before it, one of them taken by a minus
        // sign: 12345.678 fits, while 123456 needs 13 columns and stops the run.
        if (fortio::fmt("(F12.6)", v).find('*') != std::string::npos) {
            throw RunStop("The value " + fortio::fmt("(G14.6)", v) + " does not fit in the step record COEFF.GCT.");
        }
    }
}

void writeStepRecord(const StepRecord& rec, bool firstRecord) {
    // Checking first means that a value that does not fit leaves the existing COEFF.GCT as it was.
    checkStepRecord(rec);
    writeWorkFile("COEFF.GCT", {stepRecordLine(rec, firstRecord)});
}

// Works on its own copy of the record. experimentLines is left as it is, because nextExperiment
// counts on from it to reach the following row; clearing it would start the control file again.
void endExperiment(const RunContext& ctx, StepRecord rec) {
    ctx.out() << " Experiment " << rightTrimmed(rec.experimentCode) << " done\n";
    writeNextExperimentSignal();
    rec.experiment = 0;
    rec.treatment = 0;
    rec.inProgress = 1;
    rec.stepMade = 1;
    rec.flags = std::string(30, ' ');
    writeStepRecord(rec);
}

void nextExperiment(const RunContext& ctx, StepRecord rec) {
    const auto rows = controlRows();
    // Row numbers count from 1, so a record with 0 leads to the first row; a negative number is
    // taken as 0.
    const size_t index = static_cast<size_t>(std::max(rec.experimentLines, 0)) + 1;
    // A blank row ends the list just as the end of the file does, so rows after it are not
    // reached.
    if (index > rows.size() || trimmed(rows[index - 1]).empty()) {
        ctx.out() << " End of the control file GCOEFF.CTR\n";
        writeEndSignal();
        return;
    }
    const std::string& row = rows[index - 1];
    ctx.out() << row << "\n";
    rec.experimentLines = static_cast<int32_t>(index);
    rec.cropRuleSet = fortio::padTo(columnsOf(row, 1, 4), 4);
    rec.experimentCode = fortio::padTo(columnsOf(row, 6, 13), 8);

    // The experiment's number is its place among the data lines of the
    // list, as the input module counts them.
    int position = 0;
    bool listed = false;
    for (const auto& l : readRequiredFile("EXP.LST")) {
        // Lines that are not data do not advance the position, so the third data line gives
        // experiment 3 however many headings stand above it.
        if (!expedit::isExpLstData(l)) continue;
        ++position;
        if (fortio::padTo(columnsOf(l, 4, 11), 8) != rec.experimentCode) continue;
        rec.experiment = position;
        rec.detailsFile = rightTrimmed(columnsOf(l, 4, 11)) + "." + fortio::padTo(columnsOf(l, 13, 14), 2) + "X";
        listed = true;
        break;
    }
    // Cleared before the first early exit, so that the record endExperiment writes does not carry
    // these figures over from the previous experiment.
    rec.treatment = 0;
    rec.coefficientRuns = 0;
    rec.simulated = rec.measured = rec.lastStep = 0.0f;
    rec.treatmentRuns = 0;
    if (!listed) {
        ctx.out() << " Experiment " << rec.experimentCode << " is not in EXP.LST\n";
        endExperiment(ctx, rec);
        return;
    }
    rec.treatmentCount = treatmentCount(ctx, rec.detailsFile);

    const auto fields = treatmentFields(row);
    int first = 0;
    std::vector<int> later;
    // With treatments 3, 5 and 9 selected, `first` becomes 3 and `later` holds 5 and 9.
    for (int t = 1; t <= 30; ++t) {
        if (!selected(fields[static_cast<size_t>(t - 1)])) continue;
        if (first == 0) first = t;
        else later.push_back(t);
    }
    if (first == 0) {
        ctx.out() << " No treatment of experiment " << rec.experimentCode << " is selected\n";
        endExperiment(ctx, rec);
        return;
    }
    // This must come before setUpTreatment, which reads TREAT.TMP to find the next candidate; an
    // old list would send it to treatments of another experiment.
    writeTreatTmp(later);
    // The header is written only when the file is absent, so results already in it are kept.
    if (!workFileExists("ENDPOINT.TMP")) writeEndpointHeader();

    const SetUp set = setUpTreatment(ctx, rec.experimentLines, rec.crop(), first, rec.treatmentCount,
                                     rec.experiment, rec.detailsFile);
    if (set.noneLeft) {
        ctx.out() << " No treatment of experiment " << rec.experimentCode << " has initial values\n";
        endExperiment(ctx, rec);
        return;
    }
    // This can be a later treatment than `first`, if the earlier ones had no cultivar or no
    // initial values.
    rec.treatment = set.treatment;
    rec.inProgress = 1;
    rec.ruleIndex = 1;
    rec.stepMade = 1;
    rec.flags = set.flags;
    // Blank flags become "U" here, unlike in endExperiment, which leaves all thirty blank.
    std::replace(rec.flags.begin(), rec.flags.end(), ' ', 'U');
    rec.coefficientIndex = 1;
    writeStepRecord(rec, true);
}

}  // namespace coeff
