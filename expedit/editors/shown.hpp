// How the forms show a stored value in their input lines.
#pragma once

#include <cstdio>
#include <string>

#include "expedit/core/calendar.hpp"
#include "expedit/core/text.hpp"

namespace expedit {

// One number through a printf format ("%.1f", "%5.0f" ...).
inline std::string shown(const char* format, double v) {
    char buf[64];
    std::snprintf(buf, sizeof buf, format, v);
    return buf;
}

// A YYDDD date as its calendar text.
inline std::string shownDate(const Text<5>& yyddd) {
    std::string date;
    jul2cal(yyddd.view(), date);
    return date;
}

}  // namespace expedit
