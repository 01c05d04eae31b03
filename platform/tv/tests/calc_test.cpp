// The calculator and the calendar.
#include <string>
#include <vector>

#include "tv_testing.hpp"

namespace {

using namespace tv;
using tvtest::TvTest;

// Checks the calculator and the calendar, partly by direct calls and partly by scripts of keys in
// a running application. The table tests feed a TCalcDisplay or call dayOfWeek and daysInMonth
// without start(). The window tests call start(), insert their window into the desktop, queue a
// script with keys() and then run the application; the script ends in Alt-X so that run() returns.
// The window's fields and the screen from now() are read after that.
class CalcTest : public TvTest {};

TEST_F(CalcTest, KeyRunsGiveTheDisplayOfAPocketCalculator) {
    struct Case {
        std::string keys;
        std::string shown;  // "-" in front when negative
    } cases[] = {
        {"12.5*4-3=", "47"},
        {"2+3*4=", "20"},                  // each operator applies the one before
        {"7/2=", "3.5"},
        {"5-8=", "-3"},
        {"1/0=", "Error"},
        {"1/0=C", "0"},                    // C clears an error
        {"200+5%", "10"},                  // per cent of the operand ...
        {"200+5%=", "210"},                // ... added
        {"123\x08\x08", "1"},              // Backspace takes digits back
        {"9_", "-9"},                      // change of sign
        {"1..5+1=", "2.5"},                // a second point is ignored
        {"0.1+0.2=", "0.3"},
        {"6*7\r", "42"},                   // Enter is =
    };
    for (const auto& c : cases) {
        TCalcDisplay d(TRect(0, 0, 20, 1));
        for (char k : c.keys) d.calcKey(static_cast<uint8_t>(k));
        // The sign is held apart from the digits: 5-8= leaves number "3" and sign '-', joined here
        // to "-3". An error hides both.
        const std::string shown = d.error ? "Error" : (d.sign == '-' ? "-" : "") + d.number;
        EXPECT_EQ(shown, c.shown) << c.keys;
    }
}

TEST_F(CalcTest, TheCalculatorWindowTakesKeysAndButtonClicks) {
    start();
    auto* calc = new TCalculator();
    TProgram::deskTop->insert(calc);
    // 12.5 typed, * * and 4 clicked on the buttons, then -3= typed.
    keys({"text:12.5", "Click 28 12", "Click 10 12", "text:-3=", "Alt-X"});
    TProgram::application->run();
    // The minus applies the pending operator, 12.5*4 = 50, and = then gives 50-3 = 47.
    EXPECT_EQ(calc->display->number, "47");
    expectGolden("calculator.txt", tvtest::render(now()));
}

TEST_F(CalcTest, WeekdaysAndMonthLengths) {
    struct Case {
        int day, month, year, weekday, days;
    } cases[] = {
        {1, 2, 2024, 4, 29},   // a leap February starting on a Thursday
        {1, 2, 2023, 3, 28},
        {1, 2, 1900, 4, 28},   // not a leap year
        {1, 2, 2000, 2, 29},   // a leap year
        {1, 1, 2024, 1, 31},
        {31, 12, 1999, 5, 31},
        {1, 3, 2024, 5, 31},
    };
    for (const auto& c : cases) {
        // Monday counts as 1 and Thursday as 4, so 1 February 2024 gives 4.
        EXPECT_EQ(dayOfWeek(c.day, c.month, c.year), c.weekday) << c.day << "." << c.month << "." << c.year;
        EXPECT_EQ(daysInMonth(c.month, c.year), c.days) << c.month << "." << c.year;
    }
}

TEST_F(CalcTest, TheCalendarOfFebruary2024AndItsMonthKeys) {
    start();
    auto* w = new TCalendarWindow();
    // One month early, so that the + of the script has to step to February.
    w->view->month = 1;
    w->view->year = 2024;
    // The current day is fixed by hand, so the marked cell does not depend on the date of the run.
    w->view->curDay = 29;
    w->view->curMonth = 2;
    w->view->curYear = 2024;
    TProgram::deskTop->insert(w);
    keys({"+", "Alt-X"});
    TProgram::application->run();
    const auto shot = now();
    EXPECT_EQ(row(shot, 3, 2, 20), " February 2024 \x1E  \x1F ");
    // Each day takes three columns: weekday 4 begins at 4*3 = 12, and the single digit stands
    // right-aligned at 13.
    EXPECT_EQ(row(shot, 5, 2, 20), "             1  2  3");
    EXPECT_EQ(row(shot, 9, 2, 20), "25 26 27 28 29      ");
    // attr takes column before row, row() the reverse. Columns 14 and 11 of row 9 hold the 29 and
    // the 28.
    EXPECT_NE(attr(shot, 14, 9), attr(shot, 11, 9)) << "the current day is marked";
    expectGolden("calendar_february_2024.txt", tvtest::render(shot));
    struct Step {
        std::vector<std::string> keys;
        int month, year;
    } steps[] = {{{"PgDn"}, 3, 2024}, {{"-", "-", "-"}, 12, 2023}, {{"+"}, 1, 2024}, {{"Click 17 3"}, 12, 2023}};
    // The steps build on each other: three minuses take March 2024 to December 2023. The click at
    // column 17 hits the \x1E arrow and goes back a month.
    for (const auto& s : steps) {
        keys(s.keys);
        keys({"Alt-X"});
        TProgram::application->run();
        EXPECT_EQ(w->view->month, s.month) << s.keys[0];
        EXPECT_EQ(w->view->year, s.year) << s.keys[0];
    }
}

}  // namespace
