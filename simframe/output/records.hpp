// The helpers of the output records that every crop model writes: whole
// numbers of the record fields, guarded so that a value no field holds
// comes out as asterisks, and the writes that end the run with a keyed
// error when a record cannot be written.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "fortio/units.hpp"

namespace simframe {

// A value too large for any 5-character integer field of the daily records.
constexpr int32_t kTooWideDaily = 999999;
// Far beyond any field of the season records.
constexpr int32_t kTooWideSeason = 2000000000;

// The nearest whole number; a value that is not finite or beyond 1.0E9
// becomes +-tooWide, which prints as asterisks in its field.
int32_t roundGuarded(float v, int32_t tooWide = kTooWideDaily);
// Truncation toward zero, guarded like roundGuarded.
int32_t truncateGuarded(float v, int32_t tooWide = kTooWideDaily);

// Writes a line (or a formatted record) on an open unit; a failed write is
// the keyed error `key` with the unit's file name.
void writeLineKeyed(fortio::Units& units, int unit, const std::string& line, std::string_view key);
void writeValuesKeyed(fortio::Units& units, int unit, std::string_view format,
                      const std::vector<fortio::Value>& values, std::string_view key);

}  // namespace simframe
