// The values a field of the suite's input files may hold.
//
// The readers convert a field first (a field that does not convert is their
// own error); the value then goes through checkNumber under the field's
// name, which knows for each name whether the field may be blank, whether
// the missing markers stand for "not given", and the range the field can
// hold.  The failures are keyed errors (ERRSTP) under the reader's key,
// naming the file, the line and the field.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string_view>
#include <utility>

namespace simframe {

// True for the markers of a value not given: -99, -9 and -999.
bool isMissing(double v);

// Checks a converted numeric field: its text (as it stands in the record,
// for the blank check and the message) and its value.  Fields without a
// rule of their own only have to be finite and smaller than 1.0E7.
// `rule` names the rule when it is not the field's name (the numbered
// coefficients of a cultivar line share the rule "coefficient").
void checkNumber(std::string_view key, std::string_view file, int32_t line, std::string_view field,
                 std::string_view text, double value, std::string_view rule = {});

// The range of a field that has one (lowest and highest value it holds).
std::optional<std::pair<double, double>> fieldRange(std::string_view field);

// A field whose column before it belongs to no field must have a blank
// there: a character in it is a value one column too wide, whose first
// character the conversion would drop.  `col` is the field's first column
// (1-based).
void checkBlankBefore(std::string_view key, std::string_view file, int32_t line,
                      std::string_view record, int col, int width, std::string_view field);

// Checks a letter field: a letter the run cannot do without (the
// simulation options, methods and management) may not be blank.
void checkLetter(std::string_view key, std::string_view file, int32_t line, std::string_view field,
                 char letter);

// Checks a record's label: the text at `col` (1-based) must be `label`,
// whatever its case.
void checkLabel(std::string_view key, std::string_view file, int32_t line, std::string_view record,
                int col, std::string_view label);

// A genotype coefficient: its name and the range of values that make sense
// for it (the calibration bounds of the coefficient rules and the editors'
// bounds lie inside it).
struct CoefficientRange {
    std::string_view name;
    double lo, hi;
};

// The cultivar coefficients of a crop group, in the order of the cultivar
// record; `group` is the first crop code of the group (as cultivarLayout
// gives it: "PN" for the grain legumes, "MZ", "WH", "BA", "SG", "ML").  A
// group without a table gets an empty list.
std::span<const CoefficientRange> cultivarRanges(std::string_view group);

// The ecotype coefficients E1 to E20 of a crop group ("PN"), in the order
// of the ecotype line.
std::span<const CoefficientRange> ecotypeRanges(std::string_view group);

// Checks coefficient `k` (0-based) of a genotype line as checkNumber does
// (blank, finite, of a plausible size) and, where the table has it,
// against its range.  The field is named by the label, the number k + 1
// and the coefficient's name: "coefficient 7 PHINT", "E2 PL-EM".
void checkCoefficient(std::string_view key, std::string_view file, int32_t line,
                      std::string_view label, std::span<const CoefficientRange> table, size_t k,
                      std::string_view text, double value);

}  // namespace simframe
