// The coefficient step of a calibration: each run of the run controller
// with a current experiment compares the last model run with the measured
// values and makes at most one change to one coefficient of the work
// cultivar file, rule by rule of the rules file GCRULES.CTR.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "coeff/endpoint.hpp"
#include "coeff/runctl.hpp"
#include "coeff/steprecord.hpp"

namespace coeff {

// A rule line of GCRULES.CTR:
//
//   1-2   coefficient index K         34-40  tolerance (F7.3)
//   5-14  coefficient name            41-42  run limit
//   17-18 first line number           43-49  lower bound of K (F7.2)
//   19    second operator             50-56  upper bound of K (F7.2)
//   20-21 second line number          57-58  linked coefficient J
//   22    third operator              59-60  follow-up rule L
//   23-24 third line number           61-62  guard coefficient G
//   26-33 first step (F8.3)           62-80  reference trait text
//
// Reals without a point have 3, 3, 2 and 2 implied decimals.
struct Rule {
    int K = 0;
    std::string name;
    References refs;
    float firstStep = 0.0f;
    float tolerance = 0.0f;
    int runLimit = 0;
    float lower = 0.0f;
    float upper = 0.0f;
    int J = 0;
    int L = 0;
    int G = 0;
    std::string trait;  // 25 characters
};

// Reads a rule line (line `number` of the file); a field that does not read,
// or a coefficient index outside 1 to `coefficients`, is a RunStop.
Rule parseRule(std::string_view line, size_t number, int coefficients);

// The rule lines of the section of GCRULES.CTR whose line begins (columns
// 1-10, exactly) with `key`: "*" + characters 1-7 of the work cultivar file
// name + the rule-set digit's two columns ("*SBLGM98 1").  The section ends
// at a line beginning with "*", a blank line or the end of the file; a rule
// line whose index is right-aligned (" 3") begins with a blank.  With
// the line numbers in the file.  A missing file or section is a RunStop.
struct RuleSection {
    std::vector<std::string> lines;
    std::vector<size_t> numbers;
};
RuleSection ruleSection(std::string_view key);

// The crop classes of the step, by the crop code as the step record holds it.
int dayOfYearCount(std::string_view crop);  // 3, 4 or 0
bool noChangeLimit(std::string_view crop);
bool negativeValues(std::string_view crop);
bool soybeanDerivations(std::string_view crop);

// The coefficient step of a run whose step record names an experiment.
void coefficientStep(const RunContext& ctx, StepRecord rec);

}  // namespace coeff
