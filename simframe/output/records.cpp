/*
 * Turns floats into whole numbers for fixed-width fields and wraps unit writes so that a failure
 * reaches ERRSTP with the unit's file name.
 */
#include "simframe/output/records.hpp"

#include <cmath>

#include "simframe/core/errstp.hpp"

namespace simframe {

namespace {

bool outOfRange(float v) {
    return !std::isfinite(v) || std::fabs(v) > 1.0e9f;
}

}  // namespace

int32_t roundGuarded(float v, int32_t tooWide) {
    // The test must precede the conversion, which is undefined for values int32_t cannot hold. NaN
    // is not below 0, so it gives +tooWide.
    if (outOfRange(v)) return v < 0 ? -tooWide : tooWide;
    return static_cast<int32_t>(std::lround(v));
}

int32_t truncateGuarded(float v, int32_t tooWide) {
    if (outOfRange(v)) return v < 0 ? -tooWide : tooWide;
    return static_cast<int32_t>(v);
}

void writeLineKeyed(fortio::Units& units, int unit, const std::string& line, std::string_view key) {
    if (units.writeLine(unit, line) != fortio::kOk) {
        ERRSTP(key, ioerr::kWrite, units.name(unit), 0);
    }
}

void writeValuesKeyed(fortio::Units& units, int unit, std::string_view format,
                      const std::vector<fortio::Value>& values, std::string_view key) {
    if (units.write(unit, format, values) != fortio::kOk) {
        ERRSTP(key, ioerr::kWrite, units.name(unit), 0);
    }
}

}  // namespace simframe
