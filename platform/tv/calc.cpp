// The calculator and the calendar.
#include "tv/calc.hpp"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstdio>
#include <ctime>

namespace tv {

// ---- the calculator

namespace {

// Dialog palette entry 19 (input line, normal).
const TPalette kDisplayPalette = "\x13";
// Grey window entries: scroller text, scroller selected text.
const TPalette kCalendarPalette = "\x06\x07";

// Listed row by row, four to a row. The first character of a title is also the key code that
// reaches calcKey, so changing a title changes what the button does.
const char* const kButtons[] = {"C", "\x1B", "%", "\xF1", "7", "8", "9", "/", "4", "5", "6",
                                "*", "1", "2", "3", "-", "0", ".", "=", "+"};
// Limits the length of the text in number, with the decimal point and any exponent counted but not
// the sign.
constexpr int kDisplayDigits = 15;

}  // namespace

TCalcDisplay::TCalcDisplay(const TRect& bounds) : TView(bounds) {
    options |= ofSelectable;
    eventMask = evKeyDown | evBroadcast;
}

const TPalette* TCalcDisplay::getPalette() const { return &kDisplayPalette; }

void TCalcDisplay::draw() {
    const auto color = static_cast<uint8_t>(getColor(1) & 0xFF);
    TDrawBuffer b;
    b.moveChar(0, ' ', color, size.x);
    const std::string text = error ? std::string("Error") : (sign == '-' ? "-" : "") + number;
    // Right-aligned with one blank cell at the edge: in 23 columns "12" starts at column 20.
    const int x = size.x - 1 - static_cast<int>(text.size());
    b.moveStr(std::max(0, x), text, color);
    writeLine(0, 0, size.x, 1, b);
}

void TCalcDisplay::clear() {
    number = "0";
    sign = ' ';
    // '=' stands for no operation waiting, so the next operator takes the typed number as it is.
    pendingOp = '=';
    operand = 0;
    fresh = true;
    error = false;
}

double TCalcDisplay::value() const {
    // number never holds a minus; the sign is kept apart and applied here and in draw.
    const double v = std::strtod(number.c_str(), nullptr);
    return sign == '-' ? -v : v;
}

void TCalcDisplay::show(double v) {
    if (!std::isfinite(v)) {
        error = true;
        return;
    }
    char buf[40];
    // Up to 12 significant digits: 1/3 becomes 0.333333333333, which is 14 characters. A long
    // exponent form such as 1.23456789012e+20 has 17 and shows as an error.
    std::snprintf(buf, sizeof buf, "%.12g", std::fabs(v));
    number = buf;
    if (number.size() > kDisplayDigits) error = true;
    sign = v < 0 ? '-' : ' ';
}

// Works strictly from left to right, without precedence. operand holds the result so far,
// pendingOp the operator waiting for its second number, and fresh says that the next digit starts
// a new number. For 2+3*4= the '*' first completes 2+3, and '=' then gives 20.
void TCalcDisplay::calcKey(uint8_t key) {
    key = upCase(key);
    // After an error, keys are ignored until C resets the state.
    if (error && key != 'C') return;
    if (key >= '0' && key <= '9') {
        if (fresh) {
            number = "0";
            sign = ' ';
            fresh = false;
        }
        // A lone "0" is replaced, so 0 then 7 gives "7" and not "07". Digits beyond the limit are
        // dropped.
        if (number.size() < kDisplayDigits) number = number == "0" ? std::string(1, static_cast<char>(key)) : number + static_cast<char>(key);
    } else if (key == '.') {
        if (fresh) {
            number = "0";
            sign = ' ';
            fresh = false;
        }
        if (number.find('.') == std::string::npos) number += '.';
    } else if (key == 0x1B || key == 0x08) {  // the back arrow: the last digit goes
        // A result cannot be shortened, only a number being typed; removing its last character
        // leaves "0".
        if (!fresh) number = number.size() > 1 ? number.substr(0, number.size() - 1) : "0";
    } else if (key == 0xF1 || key == '_') {
        sign = sign == '-' ? ' ' : '-';
    } else if (key == 'C') {
        clear();
    } else if (key == '+' || key == '-' || key == '*' || key == '/' || key == '=' || key == '%' || key == 0x0D) {
        const double x = value();
        if (key == '%') {
            // Per cent of the operand: 200+5% gives 210.
            show(pendingOp == '+' || pendingOp == '-' ? operand * x / 100 : x / 100);
            // operand and pendingOp stay as they are: for 200+5% the display shows 10, and the
            // next '=' adds it to 200.
            fresh = true;
            return;
        }
        double r = x;
        switch (pendingOp) {
            case '+': r = operand + x; break;
            case '-': r = operand - x; break;
            case '*': r = operand * x; break;
            case '/':
                if (x == 0) {
                    error = true;
                    return;
                }
                r = operand / x;
                break;
            default: break;
        }
        show(r);
        operand = r;
        // Enter is stored as '=', so the switch above has one code for no waiting operation.
        pendingOp = key == 0x0D ? '=' : static_cast<char>(key);
        fresh = true;
    }
}

void TCalcDisplay::handleEvent(TEvent& event) {
    TView::handleEvent(event);
    if (event.what == evKeyDown) {
        const uint16_t k = event.keyDown.keyCode;
        const uint8_t ch = k == kbBack ? 0x08 : (k == kbEnter ? 0x0D : event.keyDown.charCode());
        // Esc carries the same code as the back arrow, 0x1B, and would delete a digit; it is
        // passed on instead, as are keys without a character.
        if (k == kbEsc || ch == 0) return;
        calcKey(ch);
        clearEvent(event);
    } else if (event.what == evBroadcast && event.message.command == cmCalcButton) {
        // The button sends itself as infoPtr, which is how the display learns which one was
        // pressed.
        auto* b = static_cast<TButton*>(event.message.infoPtr);
        calcKey(static_cast<uint8_t>(b->title[0]));
        clearEvent(event);
    }
}

TCalculator::TCalculator() : TDialog(TRect(5, 3, 34, 18), "Calculator") {
    options |= ofFirstClick;
    for (int i = 0; i < 20; ++i) {
        // Cells are 6 wide and 2 high: button 5 is in column 1 of row 1, at x 9 and y 6.
        const int x = (i % 4) * 6 + 3, y = (i / 4) * 2 + 4;
        auto* b = new TButton(TRect(x, y, x + 6, y + 2), kButtons[i], cmCalcButton, bfNormal | bfBroadcast);
        // The buttons cannot take the focus, so typed keys keep going to the display after a
        // click.
        b->options &= static_cast<uint16_t>(~ofSelectable);
        insert(b);
    }
    display = new TCalcDisplay(TRect(3, 2, 26, 3));
    insert(display);
}

// ---- the calendar

int daysInMonth(int month, int year) {
    static const int days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    // Gregorian rule: 2000 is a leap year, 1900 is not.
    const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
    return month == 2 && leap ? 29 : days[(month - 1) % 12];
}

// Zeller's congruence, giving 0 for Sunday to 6 for Saturday. January and February count as months
// 13 and 14 of the year before.
int dayOfWeek(int day, int month, int year) {
    // Counting from March, so that a leap day ends the year.
    if (month < 3) {
        month += 12;
        --year;
    }
    const int k = year % 100, j = year / 100;
    const int h = (day + 13 * (month + 1) / 5 + k + k / 4 + j / 4 + 5 * j) % 7;  // 0 Saturday
    // Turns the count from Saturday into one from Sunday. 1 January 2000 sums to 259, so h is 0
    // and the result is 6, Saturday.
    return (h + 6) % 7;
}

TCalendarView::TCalendarView(const TRect& bounds) : TView(bounds) {
    options |= ofSelectable;
    eventMask |= evMouseAuto;
    const std::time_t t = std::time(nullptr);
    std::tm tm{};
    localtime_r(&t, &tm);
    curDay = tm.tm_mday;
    month = curMonth = tm.tm_mon + 1;
    year = curYear = tm.tm_year + 1900;
}

const TPalette* TCalendarView::getPalette() const { return &kCalendarPalette; }

void TCalendarView::step(int months) {
    // Counting in months from year 0 handles the turn of the year both ways: December 2024 plus 1
    // is 24300, which gives 2025 and month 1.
    int m = year * 12 + (month - 1) + months;
    year = m / 12;
    month = m % 12 + 1;
}

void TCalendarView::draw() {
    static const char* const names[] = {"January", "February", "March", "April", "May", "June", "July",
                                        "August", "September", "October", "November", "December"};
    const auto normal = static_cast<uint8_t>(getColor(1) & 0xFF);
    const auto today = static_cast<uint8_t>(getColor(2) & 0xFF);
    TDrawBuffer b;
    char head[40];
    // The fixed widths put the arrows at columns 15 and 18, where handleEvent looks for clicks;
    // both have to change together.
    std::snprintf(head, sizeof head, "%9s %4d \x1E  \x1F ", names[month - 1], year);
    b.moveChar(0, ' ', normal, size.x);
    b.moveStr(0, head, normal);
    writeLine(0, 0, size.x, 1, b);
    b.moveChar(0, ' ', normal, size.x);
    b.moveStr(0, "Su Mo Tu We Th Fr Sa", normal);
    writeLine(0, 1, size.x, 1, b);
    // Starts at or before 1 so that the 1st lands in its column: for a Wednesday day is -2, and
    // three cells stay blank.
    int day = 1 - dayOfWeek(1, month, year);
    const int last = daysInMonth(month, year);
    // Six rows are needed when a 31-day month starts on a Saturday: 6 + 31 cells are more than
    // five weeks.
    for (int row = 2; row < 8; ++row) {
        b.moveChar(0, ' ', normal, size.x);
        for (int col = 0; col < 7; ++col, ++day) {
            if (day < 1 || day > last) continue;
            char s[12];
            std::snprintf(s, sizeof s, "%2d", day);
            const bool isToday = day == curDay && month == curMonth && year == curYear;
            b.moveStr(col * 3, s, isToday ? today : normal);
        }
        writeLine(0, row, size.x, 1, b);
    }
}

void TCalendarView::handleEvent(TEvent& event) {
    TView::handleEvent(event);
    if (event.what == evKeyDown) {
        const uint16_t k = event.keyDown.keyCode;
        const uint8_t ch = event.keyDown.charCode();
        if (ch == '+' || k == kbPgDn || k == kbDown) step(1);
        else if (ch == '-' || k == kbPgUp || k == kbUp) step(-1);
        else return;
        clearEvent(event);
    } else if (event.what == evMouseDown) {
        // The arrows of the top line.
        const TPoint p = makeLocal(event.mouse.where);
        if (p.y == 0 && p.x == 15) step(-1);
        else if (p.y == 0 && p.x == 18) step(1);
        else return;
        clearEvent(event);
    }
}

TCalendarWindow::TCalendarWindow() : TWindow(TRect(1, 1, 23, 11), "Calendar", wnNoNumber) {
    // No zoom or resize, because the frame fits exactly: inside are 20 columns for seven days and
    // 8 rows for the heading, the weekday names and six weeks.
    flags &= static_cast<uint8_t>(~(wfZoom | wfGrow));
    growMode = 0;
    palette = wpCyanWindow;
    TRect r = getExtent();
    r.grow(-1, -1);
    view = new TCalendarView(r);
    insert(view);
}

}  // namespace tv
