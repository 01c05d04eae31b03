/*
 * Turns DD/MM/YY text into YYDDD text and back by way of a day number. cal2jul checks the text,
 * builds a calendar number and sends it through caltohash and hashtojul; jul2cal goes through
 * jultohash and hashtocal. Both set their output to the missing date first, so an early return
 * leaves a usable text. No state is kept between calls.
 */
#include "expedit/core/calendar.hpp"

#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "expedit/core/strings.hpp"

namespace expedit {

namespace {

// The number of a part of a calendar text: one or two digits, blanks
// around them allowed.  -1 for anything else.
int partValue(std::string_view part) {
    return digitsValue(part, 2);
}

// The three parts of a calendar text; false when it is not shaped DD/MM/YY.
bool calParts(std::string_view text, int& d, int& m, int& y) {
    // Seven characters are enough because the year may be a single digit, as in "01/03/9".
    if (text.size() < 7 || text[2] != '/' || text[5] != '/') return false;
    if (text.size() > 8 && !isBlank(text.substr(8))) return false;
    d = partValue(text.substr(0, 2));
    m = partValue(text.substr(3, 2));
    y = partValue(text.substr(6, 2));
    return d >= 0 && m >= 0 && y >= 0;
}

}  // namespace

int32_t year(double x) {
    return static_cast<int32_t>(std::floor(x / 10000));
}

int32_t day(double x) {
    return static_cast<int32_t>(x - std::floor(x / 100) * 100);
}

int32_t month(double x) {
    return static_cast<int32_t>(std::floor((x - year(x) * 10000.0 - day(x)) / 100));
}

// January and February count as months 14 and 15 of the year before, which puts the leap day at
// the end of the counted year. For 19900301, y is 1990 and m is 4: 726847 + 122 + 1 + 1720982 =
// 2447952.
double caltohash(double x) {
    double y, m;
    if (month(x) > 2) {
        y = year(x);
        m = month(x) + 1;
    } else {
        y = year(x) - 1;
        m = month(x) + 13;
    }
    return std::floor(365.25 * y) + std::floor(30.6001 * m) + day(x) + 1720982;
}

double hashtocal(double h) {
    const double d = h - 1720982;
    const double a = std::floor((d - 122.1) / 365.25);
    const double b = std::floor(365.25 * a);
    const double e = std::floor((d - b) / 30.6001);
    const double dd = d - b - std::floor(30.6001 * e);
    // Undoes the shift of caltohash: e is 14 or 15 for January and February, whose year is then a
    // + 1.
    const double mm = e >= 14 ? e - 13 : e - 1;
    const double yy = mm >= 3 ? a : a + 1;
    return yy * 10000 + mm * 100 + dd;
}

double jultohash(double j) {
    const double y = std::floor(j / 1000);
    const double doy = j - y * 1000;
    return doy + caltohash(y * 10000 + 101) - 1;
}

double hashtojul(double h) {
    return h - caltohash(year(hashtocal(h)) * 10000.0 + 101) + 1;
}

int valid_cal(std::string_view text) {
    int d = 0, m = 0, y = 0;
    if (!calParts(text, d, m, y) || d <= 0) return 0;
    int last = 0;
    switch (m) {
        case 1:
        case 3:
        case 5:
        case 7:
        case 8:
        case 10:
        case 12:
            last = 31;
            break;
        case 4:
        case 6:
        case 9:
        case 11:
            last = 30;
            break;
        case 2:
            // No century rule is needed: cal2jul places the years in 1926 to 2025, and 2000 was a
            // leap year.
            last = y % 4 == 0 ? 29 : 28;
            break;
        default:
            return 0;
    }
    return d <= last ? 1 : 0;
}

void jul2cal(std::string_view in, std::string& out) {
    out = kNoCalDate;
    const std::string text(stripBlanks(in));
    if (text.empty()) return;
    char* end = nullptr;
    const long j = std::strtol(text.c_str(), &end, 10);
    if (*end != '\0' || j == -99 || j < 1) return;
    // A day of year the year does not have would show a day of another year.
    const long doy = j % 1000;
    const double x = hashtocal(jultohash(static_cast<double>(j)));
    // For 90366 the day number falls in year 91, not 90, so the text is refused; 92366 gives
    // 31/12/92.
    if (doy < 1 || year(x) != j / 1000) return;
    char buf[16];
    std::snprintf(buf, sizeof buf, "%02d/%02d/%02d", day(x), month(x), year(x) % 100);
    out = buf;
}

int cal2jul(std::string_view in, std::string& out) {
    out = kNoJulDate;
    if (isBlank(in) || in.find("-99") != std::string_view::npos) return 1;
    if (!valid_cal(in)) return 0;
    int d = 0, m = 0, y = 0;
    calParts(in, d, m, y);
    const int fullYear = y > 25 ? 1900 + y : 2000 + y;
    // 01/03/90 is day number 2447952 and 1 January 1990 is 2447893, so the day of year is 60 and
    // the text "90060".
    const double doy = hashtojul(caltohash(fullYear * 10000.0 + m * 100 + d));
    char buf[16];
    std::snprintf(buf, sizeof buf, "%02d%03d", y, static_cast<int>(doy));
    out = buf;
    return 1;
}

}  // namespace expedit
