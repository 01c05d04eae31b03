/*
 * Checks arithmetic on dates packed into one integer, year times 1000 plus day of year, so 85032
 * is day 32 of year 85. Small tables pin year ends and leap days, and a long sweep compares the
 * same functions with the std::chrono calendar. The tests share no state with one another.
 */
#include <chrono>

#include <gtest/gtest.h>

#include "simframe/core/dates.hpp"

using namespace simframe;

TEST(Dates, SplitJoinAndYearLength) {
    int32_t y = 0, d = 0;
    YDSPLT(85032, y, d);
    EXPECT_EQ(y, 85);
    EXPECT_EQ(d, 32);
    EXPECT_EQ(YDJOIN(85, 32), 85032);
    YDSPLT(100001, y, d);
    EXPECT_EQ(y, 100);
    EXPECT_EQ(d, 1);
    EXPECT_EQ(YRDAYS(0), 366);
    EXPECT_EQ(YRDAYS(84), 366);
    EXPECT_EQ(YRDAYS(85), 365);
    EXPECT_EQ(YRDAYS(100), 366);
}

TEST(Dates, DifferencesAndShifts) {
    struct Dif {
        int32_t d1, d2, expected;
    };
    // Plain subtraction goes wrong across years: 86001 - 85365 is 636, yet the two days are
    // neighbours. From 99001 to 101001 the count is 365 + 366 = 731, because year 100 is a leap
    // year.
    const Dif difs[] = {
        {85365, 86001, 1}, {84001, 85001, 366}, {85100, 85090, -10},  {85001, 85001, 0},
        {84366, 85001, 1}, {99365, 100001, 1},  {100001, 99365, -1},  {366, 1001, 1},
        {365, 366, 1},     {1001, 366, -1},     {99001, 101001, 731},
    };
    for (const auto& c : difs) {
        EXPECT_EQ(DAYDIF(c.d1, c.d2), c.expected) << c.d1 << " -> " << c.d2;
    }

    struct Add {
        int32_t date, days, expected;
    };
    const Add adds[] = {
        {85365, 1, 86001}, {84365, 1, 84366}, {85001, -1, 84366},  {99365, 1, 100001},
        {366, 1, 1001},    {1001, -1, 366},   {85100, -99, 85001}, {85100, 0, 85100},
    };
    for (const auto& c : adds) {
        EXPECT_EQ(DAYADD(c.date, c.days), c.expected) << c.date << " + " << c.days;
    }
}

// Day counts and shifts agree with an independent calendar for every day of
// 1901-2099, with the year written as years since 1900 (1..199) and, for
// 2000-2099, as years since 2000 (0..99, so that year 0 is the leap year
// 2000).
TEST(Dates, AgreeWithCalendar1901To2099) {
    using namespace std::chrono;
    struct Mapping {
        int first, last, base;
    };
    for (const Mapping m : {Mapping{1901, 2099, 1900}, Mapping{2000, 2099, 2000}}) {
        const sys_days origin = year{m.first} / January / 1;
        const int32_t originDate = YDJOIN(m.first - m.base, 1);
        int32_t previous = 0;
        for (sys_days day = origin; day <= sys_days{year{m.last} / December / 31}; day += days{1}) {
            const year_month_day ymd{day};
            const int yr = static_cast<int>(ymd.year());
            const int32_t doy =
                static_cast<int32_t>((day - sys_days{ymd.year() / January / 1}).count()) + 1;
            const int32_t date = YDJOIN(yr - m.base, doy);
            // ASSERT ends the test at the first mismatch, where EXPECT could report tens of
            // thousands of days.
            ASSERT_EQ(DAYDIF(originDate, date), (day - origin).count()) << date;
            ASSERT_EQ(YRDAYS(yr - m.base), year{yr}.is_leap() ? 366 : 365) << yr;
            if (day != origin) {
                ASSERT_EQ(DAYADD(previous, 1), date) << previous;
                ASSERT_EQ(DAYADD(date, -1), previous) << date;
                ASSERT_EQ(DAYDIF(previous, date), 1) << previous;
            }
            previous = date;
        }
    }
}

TEST(Dates, MonthsAndLastDay) {
    // In year 84 March 1 is day 31 + 29 + 1 = 61, in year 85 it is day 60; the case of the month
    // name does not matter.
    EXPECT_EQ(MONDOY(1, "mar", 84), 61);
    EXPECT_EQ(MONDOY(1, "MAR", 85), 60);
    EXPECT_EQ(MONDOY(31, "Dec", 0), 366);
    EXPECT_EQ(MONDOY(1, "XYZ", 85), 370);

    struct DoyMon {
        int32_t doy, year;
        const char* month;
        int32_t day;
    };
    const DoyMon cases[] = {{60, 84, "FEB", 29},  {60, 85, "MAR", 1},   {1, 85, "JAN", 1},
                            {365, 85, "DEC", 31}, {366, 84, "DEC", 31}, {32, 0, "FEB", 1}};
    for (const auto& c : cases) {
        std::string month;
        int32_t day = 0;
        DOYMON(c.doy, c.year, month, day);
        EXPECT_EQ(month, c.month) << c.doy << "/" << c.year;
        EXPECT_EQ(day, c.day) << c.doy << "/" << c.year;
    }
    std::string month = "---";
    int32_t day = -5;
    DOYMON(366, 85, month, day);  // beyond the year: outputs untouched
    EXPECT_EQ(month, "---");
    EXPECT_EQ(day, -5);

    EXPECT_EQ(MONEND(84, 2), 60);
    EXPECT_EQ(MONEND(85, 2), 59);
    EXPECT_EQ(MONEND(84, 1), 31);
    EXPECT_EQ(MONMID(85, 1), 16);
    EXPECT_EQ(MONMID(84, 3), 76);

    // Both arguments are updated in place: month 11 + 3 = 14 becomes month 2 of year 86, and the
    // second call starts from there, where 2 - 2 = 0 becomes month 12 of year 85.
    int32_t y = 85, m = 11;
    MONADD(y, m, 3);
    EXPECT_EQ(y, 86);
    EXPECT_EQ(m, 2);
    MONADD(y, m, -2);
    EXPECT_EQ(y, 85);
    EXPECT_EQ(m, 12);

    // The argument may be a bare year or a full date: 85 gives 85365, and 84150 gives the end of
    // its year, 84366.
    EXPECT_EQ(LASTDY(85), 85365);
    EXPECT_EQ(LASTDY(84150), 84366);
    EXPECT_EQ(LASTDY(0), 366);
}

TEST(Dates, FieldsKeepFiveDigits) {
    // Zeros fill up to five digits and blanks fill the rest of the width, so 5146 in width 6 is a
    // blank and 05146; a negative value gets blanks only.
    const struct {
        int32_t date;
        int width;
        const char* text;
    } cases[] = {{91130, 5, "91130"}, {5146, 5, "05146"}, {1, 5, "00001"},   {0, 5, "00000"},
                 {-99, 5, "  -99"},   {5146, 6, " 05146"}, {91130, 6, " 91130"}, {-99, 6, "   -99"}};
    for (const auto& c : cases) {
        EXPECT_EQ(dateField(c.date, c.width), c.text) << c.date << " in " << c.width;
    }
}

