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

}  // namespace simframe
