/*
 * Shifts, compares and converts YYDDD dates by splitting them into year and day of year, working
 * on the parts and joining them again. The routines keep no state between calls. The leap rule
 * sits in isLeap, but DAYNUM counts leap years by its own closed formula, so the two must change
 * together.
 */
#include "simframe/core/dates.hpp"

#include <algorithm>
#include <array>

#include "fortio/fortio.hpp"
#include "simframe/core/small.hpp"

namespace simframe {
namespace {

constexpr std::array<int32_t, 12> kMonthEnd = {31,  59,  90,  120, 151, 181,
                                               212, 243, 273, 304, 334, 365};
constexpr std::array<int32_t, 12> kMonthMid = {16,  46,  75,  106, 136, 167,
                                               197, 228, 259, 289, 320, 350};
constexpr std::string_view kMonthNames = "JANFEBMARAPRMAYJUNJULAUGSEPOCTNOVDEC";

std::array<int32_t, 12> monthLengths(int32_t year) {
    std::array<int32_t, 12> days = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    days[1] = YRDAYS(year) == 366 ? 29 : 28;
    return days;
}

bool isLeap(int32_t year) {
    return year % 4 == 0;
}

// Integer division rounding toward minus infinity.
int32_t floorDiv(int32_t a, int32_t b) {
    int32_t q = a / b;
    if ((a % b != 0) && ((a < 0) != (b < 0))) --q;
    return q;
}

}  // namespace

void YDSPLT(int32_t date, int32_t& year, int32_t& doy) {
    year = date / 1000;
    doy = date - 1000 * year;
}

int32_t YDJOIN(int32_t year, int32_t doy) {
    return year * 1000 + doy;
}

int32_t YRDAYS(int32_t year) {
    return isLeap(year) ? 366 : 365;
}

int32_t DAYNUM(int32_t year, int32_t doy) {
    // Leap days before the year.  Floor division makes year 0 (and any year
    // below it) count its leap day, so day 366 of year 0 is followed by day 1
    // of year 1 without a gap or an overlap.
    const int32_t leaps = floorDiv(year - 1, 4);
    return (year - leaps - 1) * 365 + leaps * 366 + doy;
}

int32_t DAYDIF(int32_t date1, int32_t date2) {
    const int32_t plain = date2 - date1;
    // Valid dates of different years are at least 635 apart (day 366 to the next day 1), so a
    // difference within 365 lies in one year and is already in days. 99365 to 100001 differs by
    // 636 and goes through DAYNUM, which gives 1.
    if (plain >= -365 && plain <= 365) return plain;
    int32_t y1, d1, y2, d2;
    YDSPLT(date1, y1, d1);
    YDSPLT(date2, y2, d2);
    return DAYNUM(y2, d2) - DAYNUM(y1, d1);
}

int32_t DAYADD(int32_t date, int32_t days) {
    int32_t year, doy;
    YDSPLT(date, year, doy);
    doy += days;
    if (doy > YRDAYS(year)) {
        // The length taken off is that of the year being left, so this comes before the increment.
        // Going back, the year drops first, because the length added is the earlier year's: 4001
        // less 1 day becomes 3365.
        doy -= YRDAYS(year);
        ++year;
    } else if (doy <= 0) {
        --year;
        doy += YRDAYS(year);
    }
    return YDJOIN(year, doy);
}

// The table holds common years, so a leap year adds one from February on: month 2 of year 4 gives
// 59 + 1 = 60. The month is used as an index unchecked and must be 1 to 12.
int32_t MONEND(int32_t year, int32_t month) {
    return kMonthEnd[month - 1] + (isLeap(year) && month >= 2 ? 1 : 0);
}

int32_t MONMID(int32_t year, int32_t month) {
    return kMonthMid[month - 1] + (isLeap(year) && month >= 2 ? 1 : 0);
}

void MONADD(int32_t& year, int32_t& month, int32_t n) {
    month += n;
    if (month >= 13) {
        ++year;
        month -= 12;
    } else if (month <= 0) {
        --year;
        month += 12;
    }
}

int32_t LASTDY(int32_t dateOrYear) {
    const int32_t year = dateOrYear < 1000 ? dateOrYear : dateOrYear / 1000;
    return YDJOIN(year, YRDAYS(year));
}

int32_t MONDOY(int32_t day, std::string_view monthName, int32_t year) {
    const auto days = monthLengths(year);
    std::string name(3, ' ');
    for (size_t i = 0; i < 3 && i < monthName.size(); ++i) name[i] = UPCHAR(monthName[i]);
    int32_t before = 0;
    for (size_t m = 0; m < 12; ++m) {
        if (kMonthNames.substr(3 * m, 3) == name) return before + day;
        before += days[m];
    }
    return 370;
}

void DOYMON(int32_t doy, int32_t year, std::string& monthName, int32_t& day) {
    const auto days = monthLengths(year);
    int32_t before = 0;
    for (size_t m = 0; m < 12; ++m) {
        // Day 60 leaves 29 after January: FEB 29 in a leap year, while otherwise February's 28
        // days are too few and it becomes MAR 1.
        if (days[m] >= doy - before) {
            day = doy - before;
            monthName = std::string(kMonthNames.substr(3 * m, 3));
            return;
        }
        before += days[m];
    }
}

bool validDate(int32_t date) {
    if (date < 1 || date >= 100000) return false;
    const int32_t doy = date % 1000;
    return doy >= 1 && doy <= YRDAYS(date / 1000);
}

std::string dateField(int32_t date, int width) {
    const std::string w = std::to_string(std::max(width, 5));
    // The .5 forces five digits; a negative date goes without it, since -99 would become -00099,
    // six characters wide.
    return fortio::fmt(date < 0 ? "(I" + w + ")" : "(I" + w + ".5)", date);
}

}  // namespace simframe
