// Dates of the simulation programs: 32-bit integers YYDDD, the year (two
// digits in data files; arithmetic does not wrap at 99) times 1000 plus the
// day of the year.  A year is a leap year when it is divisible by 4, year 0
// included; no other rule applies.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace simframe {

// Splits a date into year (date / 1000) and day of year.
void YDSPLT(int32_t date, int32_t& year, int32_t& doy);
// Joins year and day of year.
int32_t YDJOIN(int32_t year, int32_t doy);
// 365, or 366 when the year is divisible by 4.
int32_t YRDAYS(int32_t year);
// True for a date YYDDD of years 00-99 whose day is 1 to the year's last.
bool validDate(int32_t date);
// Serial day number of a year and day of year.
int32_t DAYNUM(int32_t year, int32_t doy);
// Days from date1 to date2 (positive when date2 is later).
int32_t DAYDIF(int32_t date1, int32_t date2);
// The date shifted by `days` (may be negative); crosses at most one year.
int32_t DAYADD(int32_t date, int32_t days);
// Day of year of the last / middle day of a month (1-12).
int32_t MONEND(int32_t year, int32_t month);
int32_t MONMID(int32_t year, int32_t month);
// month + n, adjusting the year once when the result leaves 1-12.
void MONADD(int32_t& year, int32_t& month, int32_t n);
// YYDDD of the last day of the year of a date, or of a bare year (< 1000).
int32_t LASTDY(int32_t dateOrYear);
// Day of year of a day of month and a three-letter month name (any case);
// 370 when the name is not a month.
int32_t MONDOY(int32_t day, std::string_view monthName, int32_t year);
// Month name (three upper-case letters) and day of month of a day of year.
// A day beyond the year's last day leaves both outputs unchanged.
void DOYMON(int32_t doy, int32_t year, std::string& monthName, int32_t& day);

// A date as the output files write it, right-aligned in `width` characters
// (at least 5): always five digits, so a date of 2005 reads "05005" and not
// " 5005"; a missing (negative) date such as -99 as it stands.
std::string dateField(int32_t date, int width = 5);

}  // namespace simframe
