// Two desktop tools: a pocket calculator and a month calendar.
//
// The calculator works as a pocket one: each operator applies the one
// before it (12.5*4-3= gives 47).  Its keys are the buttons and the
// keyboard: digits, ".", + - * / %, = or Enter, Backspace, C (clear) and
// _ (change sign).  The calendar shows a month with the current day
// marked; + / PgDn / Down (or the down arrow of its top line) go to the
// next month, - / PgUp / Up (or the up arrow) to the previous one.
#pragma once

#include <string>

#include "tv/dialogs.hpp"
#include "tv/window.hpp"

namespace tv {

inline constexpr uint16_t cmCalcButton = 38;

class TCalcDisplay : public TView {
  public:
    explicit TCalcDisplay(const TRect& bounds);
    void draw() override;
    void handleEvent(TEvent& event) override;
    const TPalette* getPalette() const override;
    // One key of the calculator (a character as the buttons show it).
    void calcKey(uint8_t key);
    void clear();

    std::string number = "0";
    char sign = ' ';
    char pendingOp = '=';
    double operand = 0;
    bool fresh = true, error = false;

  private:
    double value() const;
    void show(double v);
};

class TCalculator : public TDialog {
  public:
    TCalculator();
    TCalcDisplay* display;
};

class TCalendarView : public TView {
  public:
    explicit TCalendarView(const TRect& bounds);
    void draw() override;
    void handleEvent(TEvent& event) override;
    const TPalette* getPalette() const override;
    void step(int months);

    int month, year;          // shown
    int curDay, curMonth, curYear;  // today
};

class TCalendarWindow : public TWindow {
  public:
    TCalendarWindow();
    TCalendarView* view;
};

// The weekday of a date, 0 Sunday to 6 Saturday, and the days of a month.
int dayOfWeek(int day, int month, int year);
int daysInMonth(int month, int year);

}  // namespace tv
