#include <chrono>
#include <cstdio>

#include <gtest/gtest.h>

#include "expedit/core/calendar.hpp"

using namespace expedit;
namespace chr = std::chrono;

// Julian day number of a date, from the standard library's calendar.
static double julianDay(int y, unsigned m, unsigned d) {
    const chr::sys_days days{chr::year{y} / chr::month{m} / chr::day{d}};
    return static_cast<double>(days.time_since_epoch().count()) + 2440588.0;
}

TEST(EditorCalendar, Conversions) {
    struct ToJul {
        const char* cal;
        int ok;
        const char* jul;
    };
    const ToJul toJul[] = {
        {"15/03/92", 1, "92075"},   {"01/01/25", 1, "25001"},  // 25 is 2025
        {"31/12/26", 1, "26365"},                              // 26 is 1926
        {"31/12/00", 1, "00366"},                              // 2000 is a leap year
        {"29/02/96", 1, "96060"},   {"29/02/00", 1, "00060"},
        {" 1/ 3/92", 1, "92061"},  // blanks before one-digit parts
        {"01/03/9", 1, "09060"},   // a one-digit year
        {"29/02/01", 0, "  -99"},   {"31/04/97", 0, "  -99"},
        {"00/04/97", 0, "  -99"},   {"12/13/97", 0, "  -99"},
        {"  /  /  ", 0, "  -99"},   {"15-03-92", 0, "  -99"},
        {"15/03/ab", 0, "  -99"},    // a year that is no number is not year 2000
        {"15/03/1992", 0, "  -99"},  // a four-digit year would read as 2019
        {"15/03/", 0, "  -99"},     {"-99", 1, "  -99"},
        {"  -99/ /", 1, "  -99"},  // "-99" anywhere
        {"", 1, "  -99"},           {"        ", 1, "  -99"},
    };
    for (const auto& c : toJul) {
        std::string out = "junk";
        EXPECT_EQ(cal2jul(c.cal, out), c.ok) << c.cal;
        EXPECT_EQ(out, c.jul) << c.cal;
    }

    struct ToCal {
        const char* jul;
        const char* cal;
    };
    const ToCal toCal[] = {
        {"92075", "15/03/92"},   {"05123", "03/05/05"},
        {"00060", "29/02/00"},                             // year 0 keeps the month's leading zero
        {"00005", "05/01/00"},   {"1992075", "15/03/92"},  // a four-digit year gives the same text
        {"2025001", "01/01/25"}, {" 92075 ", "15/03/92"},
        {"-99", "     -99"},     {"  -99", "     -99"},
        {"", "     -99"},        {"     ", "     -99"},
        {"92000", "     -99"},  // no day 0
        {"93366", "     -99"},  // 1993 has 365 days
        {"92400", "     -99"},   {"9207A", "     -99"},
        {"-5", "     -99"},
    };
    for (const auto& c : toCal) {
        std::string out = "junk";
        jul2cal(c.jul, out);
        EXPECT_EQ(out, c.cal) << '"' << c.jul << '"';
    }
}

TEST(EditorCalendar, NumbersAndTheirParts) {
    EXPECT_EQ(year(19920315), 1992);
    EXPECT_EQ(month(19920315), 3);
    EXPECT_EQ(day(19920315), 15);
    EXPECT_EQ(year(920315), 92);
    EXPECT_EQ(caltohash(20000101), 2451545);
    EXPECT_EQ(caltohash(19920301) - caltohash(19920228), 2);
    EXPECT_EQ(caltohash(920301) - caltohash(920228), 2);  // two-digit year 92 is a leap year
    EXPECT_EQ(caltohash(930301) - caltohash(930228), 1);
    EXPECT_EQ(hashtojul(jultohash(92075)), 75);
    EXPECT_EQ(hashtojul(jultohash(1992366)), 366);
    EXPECT_EQ(hashtocal(jultohash(99365) + 1), 1000101);  // day numbers run on past year 99
}

// Day numbers are Julian day numbers from 1 March 1900 to 28 February 2100,
// and go back to the calendar number they came from.
TEST(EditorCalendar, DayNumbersAreJulianDays) {
    const double first = julianDay(1900, 3, 1), last = julianDay(2100, 2, 28);
    for (double h = first; h <= last; ++h) {
        const chr::year_month_day ymd{chr::sys_days{chr::days{static_cast<long>(h - 2440588)}}};
        const double x =
            int(ymd.year()) * 10000.0 + unsigned(ymd.month()) * 100 + unsigned(ymd.day());
        ASSERT_EQ(caltohash(x), h) << x;
        ASSERT_EQ(hashtocal(h), x) << h;
    }
}

// Every day a form can take goes to YYDDD and back unchanged, with the day
// of year counted from the year's first day.
TEST(EditorCalendar, EveryDayFrom1926To2025RoundTrips) {
    int days = 0;
    for (double h = julianDay(1926, 1, 1); h <= julianDay(2025, 12, 31); ++h, ++days) {
        const chr::sys_days sd{chr::days{static_cast<long>(h - 2440588)}};
        const chr::year_month_day ymd{sd};
        const int y = int(ymd.year());
        const int doy = static_cast<int>((sd - chr::sys_days{ymd.year() / 1 / 1}).count()) + 1;
        char cal[16], jul[16];
        std::snprintf(cal, sizeof cal, "%02u/%02u/%02d", unsigned(ymd.day()), unsigned(ymd.month()),
                      y % 100);
        std::snprintf(jul, sizeof jul, "%02d%03d", y % 100, doy);
        ASSERT_EQ(valid_cal(cal), 1) << cal;
        std::string yyddd, back;
        ASSERT_EQ(cal2jul(cal, yyddd), 1) << cal;
        ASSERT_EQ(yyddd, jul) << cal;
        jul2cal(yyddd, back);
        ASSERT_EQ(back, cal) << yyddd;
    }
    EXPECT_EQ(days, 36525);
}
