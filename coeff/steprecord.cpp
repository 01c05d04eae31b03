/*
 * Turns the one-line step record into a StepRecord and back by fixed columns. Two readings share
 * one column table, readFields, and differ only in the number readers they pass in:
 * parseStepRecord refuses the whole line when a number does not read, shownStepRecord puts 0 in
 * its place. stepRecordLine writes the same columns, so a change of layout has to be made in both
 * it and readFields.
 */
#include "coeff/steprecord.hpp"

#include <cmath>
#include <cstdlib>

#include "coeff/cultivar.hpp"
#include "coeff/text.hpp"
#include "fortio/fortio.hpp"

namespace coeff {

namespace {

// Columns count from 1 and include both ends, so 15 to 18 gives 4 characters. The padding keeps
// the text at full width on a short line, which crop(), ruleSet() and flag(k) rely on when they
// index into it.
std::string field(std::string_view line, size_t from, size_t to) {
    return fortio::padTo(columnsOf(line, from, to), to - from + 1);
}

}  // namespace

namespace {

// The fields of a record line in their columns, each number read by
// `integer` or `real` (from, to): the one table of both readings.
template <typename Integer, typename Real>
StepRecord readFields(std::string_view line, Integer integer, Real real) {
    StepRecord r;
    r.experimentLines = integer(1, 2);
    r.experiment = integer(3, 4);
    r.treatment = integer(5, 6);
    r.treatmentCount = integer(7, 8);
    r.inProgress = integer(9, 10);
    r.ruleIndex = integer(11, 12);
    r.stepMade = integer(13, 14);
    r.cropRuleSet = field(line, 15, 18);
    r.experimentCode = field(line, 19, 26);
    r.detailsFile = field(line, 27, 38);
    r.coefficientRuns = integer(39, 41);
    r.simulated = real(42, 53);
    r.measured = real(54, 65);
    r.lastStep = real(66, 77);
    r.flags = field(line, 78, 107);
    r.coefficientIndex = integer(108, 109);
    r.valueAfter = real(110, 121);
    r.valueBefore = real(122, 133);
    r.coefficientName = field(line, 134, 143);
    r.boundOutcome = integer(144, 144);
    r.treatmentRuns = integer(145, 147);
    return r;
}

}  // namespace

std::optional<StepRecord> parseStepRecord(std::string_view line) {
    bool ok = true;
    // A failed number only clears `ok` and gives 0, so the table is read to its end and the
    // verdict falls once, after it.
    const auto integer = [&](size_t from, size_t to) -> int32_t {
        const auto v = fortio::parseInt(columnsOf(line, from, to));
        if (!v) ok = false;
        return v ? static_cast<int32_t>(*v) : 0;
    };
    const auto real = [&](size_t from, size_t to) -> float {
        const auto v = fortio::parseReal(columnsOf(line, from, to), 6);
        if (!v) ok = false;
        return v ? static_cast<float>(*v) : 0.0f;
    };
    StepRecord r = readFields(line, integer, real);
    // Written for the calculator's display only.
    r.boundOutcome = 0;
    // Column 144 was read before its reset, so an unreadable bound outcome still refuses the
    // record.
    if (!ok) return std::nullopt;
    return r;
}

StepRecord shownStepRecord(std::string_view line) {
    const auto integer = [&](size_t from, size_t to) {
        return static_cast<int32_t>(leadingValue(columnsOf(line, from, to)));
    };
    const auto real = [&](size_t from, size_t to) {
        const std::string text(columnsOf(line, from, to));
        // strtof needs a terminated string, hence the copy. It also accepts "inf" and "nan" and
        // overflows to infinity, which the next line turns into 0.
        const float v = std::strtof(text.c_str(), nullptr);
        return std::isfinite(v) ? v : 0.0f;
    };
    return readFields(line, integer, real);
}

std::string stepRecordLine(const StepRecord& r, bool firstRecord) {
    std::string line = fortio::fmt("(7I2,A4,A8,A12,I3)", r.experimentLines, r.experiment, r.treatment,
                                   r.treatmentCount, r.inProgress, r.ruleIndex, r.stepMade,
                                   fortio::padTo(r.cropRuleSet, 4), fortio::padTo(r.experimentCode, 8),
                                   fortio::padTo(r.detailsFile, 12), r.coefficientRuns);
    if (firstRecord) {
        // Three blank fields of 12 stand for columns 42-77, so the flags still begin at column 78.
        line += std::string(36, ' ');
    } else {
        line += fortio::fmt("(3F12.6)", r.simulated, r.measured, r.lastStep);
    }
    line += fortio::padTo(r.flags, 30) + fortio::fmt("(I2)", r.coefficientIndex);
    if (firstRecord) return line;
    line += fortio::fmt("(2F12.6,A10,I1,I3)", r.valueAfter, r.valueBefore,
                        fortio::padTo(r.coefficientName, 10), r.boundOutcome, r.treatmentRuns);
    return line;
}

}  // namespace coeff
