// Fixed columns of the data lines the input module reads.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace input {

// Columns col..col+width-1 (1-based) of a line, blank-padded.
std::string field(std::string_view line, int col, int width);
// The same columns read as an integer (Iw) or a real (Fw.0: a point may be
// typed); nullopt when they do not convert.  Blank columns read as 0.
std::optional<int32_t> intField(std::string_view line, int col, int width);
std::optional<float> realField(std::string_view line, int col, int width);

}  // namespace input
