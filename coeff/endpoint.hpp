// The end-point comparison of a calibration step: the simulated and the
// measured value of a rule's reference trait, read from the end-point table
// of the model's overview file, and the listing ENDPOINT.TMP of every
// comparison made.
#pragma once

#include <string>
#include <string_view>

#include "coeff/runctl.hpp"

namespace coeff {

// What the measure needs of the rule in force: the line of the end-point
// table of its first reference (1 = the first line after the dashes line)
// and the second and third references, each with the operator that
// combines it with the first ("/", "*", "+", "-"; any other character
// leaves the first unchanged) and its line (0 = none).
struct References {
    int first = 0;
    char secondOperator = ' ';
    int second = 0;
    char thirdOperator = ' ';
    int third = 0;
};

struct Measurement {
    float simulated = 0.0f;
    float measured = -99.0f;  // -99: no usable measurement
};

// The model's overview file: OVERVIEW.OUT, or when it is absent the
// experiment's own overview (the details file name with its final X replaced
// by O: VRKL9101.SBX gives VRKL9101.SBO), which an experiment that names
// its outputs by experiment writes instead.
std::string overviewFile(std::string_view detailsFile);

// Measures the references in the overview file.  The first reference's
// header is the line whose first word beginning in column 39 or later is
// "PREDICTED" or "SIMULATED"; its value lines are read by the columns
// 38-46 and 50-58, or 46-54 and 58-66 when columns 9-12 are blank.  The
// second and third references are found under a header whose first word
// from column 30 is "PREDICTED" and read from columns 38-46 and 50-58.  A
// measured value of 0 or less is -99, and so is one whose line cannot be
// read or is not there.  An overview file without the first header ("End of
// overview file!") or without the header of a further reference is a
// RunStop: the model wrote no usable output.
Measurement measure(const RunContext& ctx, std::string_view file, const References& refs);

// The header of ENDPOINT.TMP, written when the file does not exist yet.
void writeEndpointHeader();

// One comparison: appended to ENDPOINT.TMP through its working copy
// CObsF.GCT, every line of ENDPOINT.TMP then cut or padded to 160 columns.
struct Comparison {
    std::string experimentCode;
    int treatment = 0;
    int coefficientIndex = 0;
    std::string coefficientName;
    float simulated = 0.0f;
    float measured = 0.0f;
    std::string trait;  // the reference trait text, 25 characters
};
std::string comparisonRow(const Comparison& c);
void appendComparison(const Comparison& c);

}  // namespace coeff
