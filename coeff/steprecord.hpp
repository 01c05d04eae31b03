// The step record COEFF.GCT: the one line through which the coefficient run
// controller carries a calibration from one of its runs to the next, and
// which the coefficient calculator reads to show the step and to run the
// model for its experiment and treatment.
//
//   columns  field                                     form
//   1-2      experiment line count (rows started)      I2
//   3-4      experiment number (0: next experiment)    I2
//   5-6      treatment number                          I2
//   7-8      treatment count                           I2
//   9-10     treatment in progress (1) or done (0)     I2
//   11-12    rule index                                I2
//   13-14    step made (always 1)                      I2
//   15-18    crop and rule set ("SB 1")                A4
//   19-26    experiment code                           A8
//   27-38    experiment details file name              A12
//   39-41    coefficient run count                     I3
//   42-53    simulated value of the last comparison    F12.6
//   54-65    measured value of the last comparison     F12.6
//   66-77    last step                                 F12.6
//   78-107   status flags of coefficients 1-30         A30
//   108-109  coefficient index of the rule in force    I2
//   110-121  coefficient value after the step          F12.6
//   122-133  coefficient value before the step         F12.6
//   134-143  coefficient name                          A10
//   144      bound outcome (2 after a linked step)     I1
//   145-147  treatment run count                       I3
//
// The first record of an experiment stops after column 109; absent columns
// read as blanks (0 and empty text).
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace coeff {

struct StepRecord {
    int32_t experimentLines = 0;
    int32_t experiment = 0;
    int32_t treatment = 0;
    int32_t treatmentCount = 0;
    int32_t inProgress = 0;
    int32_t ruleIndex = 0;
    int32_t stepMade = 0;
    std::string cropRuleSet;  // 4 characters: crop code, then " 1", " 2" or " 3"
    std::string experimentCode;  // 8
    std::string detailsFile;     // 12
    int32_t coefficientRuns = 0;
    float simulated = 0.0f;
    float measured = 0.0f;
    float lastStep = 0.0f;
    std::string flags = std::string(30, ' ');
    int32_t coefficientIndex = 0;
    float valueAfter = 0.0f;
    float valueBefore = 0.0f;
    std::string coefficientName;  // 10
    int32_t boundOutcome = 0;
    int32_t treatmentRuns = 0;

    // The crop code: columns 1-2 of the crop-and-rule-set field.
    std::string crop() const { return cropRuleSet.substr(0, 2); }
    // The rule set: its columns 3-4 (" 1", " 2" or " 3").
    std::string ruleSet() const { return cropRuleSet.substr(2, 2); }

    // The status flag of coefficient k (1-30).
    char& flag(int k) { return flags[static_cast<size_t>(k - 1)]; }
    char flag(int k) const { return flags[static_cast<size_t>(k - 1)]; }
};

// Reads a record line; nullopt when a number field does not read.  The
// bound outcome is reset to 0 on reading.
std::optional<StepRecord> parseStepRecord(std::string_view line);

// The calculator's reading of a record line, for its screens and the model
// run: every field read as its leading number, a blank or unreadable field
// (or one beyond the end of the line) as 0 or empty text.  Never fails.
StepRecord shownStepRecord(std::string_view line);

// The record's line: all 147 columns, or only columns 1-109 (the first
// record of an experiment).
std::string stepRecordLine(const StepRecord& r, bool firstRecord = false);

}  // namespace coeff
