// Calendar arithmetic of the experiment editor.  Records keep dates as YYDDD
// text; forms show and take them as DD/MM/YY.
//
// - Calendar number: year * 10000 + month * 100 + day (the year may have two
//   digits or four).
// - Day number: a count of days, the Julian day number for dates from
//   1 March 1900 to 28 February 2100; good for differences and round trips.
// - Year-and-day number: year * 1000 + day of year.
// The numbers are doubles: a four-digit calendar number needs more digits
// than a 32-bit float holds.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace expedit {

// The missing date as a calendar text (right-aligned in 8) and as a YYDDD
// text (right-aligned in 5).
inline constexpr std::string_view kNoCalDate = "     -99";
inline constexpr std::string_view kNoJulDate = "  -99";

// The year, month and day of a calendar number.
int32_t year(double x);
int32_t month(double x);
int32_t day(double x);

// Day number of a calendar number, and back.
double caltohash(double x);
double hashtocal(double h);
// Day number of a year-and-day number; day of year of a day number.
double jultohash(double j);
double hashtojul(double h);

// 1 when the text is a valid DD/MM/YY date, else 0.  Each of the three
// parts holds one or two digits (blanks around them allowed); nothing but
// blanks may follow the year.
int valid_cal(std::string_view text);

// YYDDD (or YYYYDDD) text to DD/MM/YY.  A blank text, -99, or a text that is
// not a date (not a whole number, day 0, a day past the year's end) gives
// "     -99".
void jul2cal(std::string_view in, std::string& out);
// DD/MM/YY text to YYDDD: years 26-99 are 1926-1999, 00-25 are 2000-2025.
// 1 with the date, or with "  -99" for a blank text or one holding "-99";
// 0 with "  -99" when the calendar text is not valid.
int cal2jul(std::string_view in, std::string& out);

}  // namespace expedit
