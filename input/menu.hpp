// The console menu engine of the sensitivity menus.
//
// A menu is shown, counted and answered the same way everywhere: each
// display counts against the menu's limit (the display after the limit is
// the menu's keyed error 1); the screen is written only while the run mode
// is I at that display, while the answers are read in every run mode; every
// answer is one line read through Console::answer, so the end of the input
// ends the program and no loop repeats without reading a new line.
//
// The regular menus are data: the numbered rows with their value texts and
// actions (NumberedMenu), and the switch menus that set a letter after one
// answer (SwitchMenu).  Irregular screens are written by their menus with
// the helpers below.
#pragma once

#include <cstdint>
#include <functional>
#include <initializer_list>
#include <optional>
#include <ostream>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "fortio/fortio.hpp"
#include "input/console.hpp"
#include "screen/cp437.hpp"

namespace input::menu {

// The ENTER symbol of the prompts: two horizontal lines and a bottom-right
// corner of the single-line box characters.
inline std::string enterSymbol() { return cp437::utf8("\xC4\xC4\xD9"); }

// A whole number right-justified in `width` columns (the I edit descriptor).
inline std::string I(int width, int32_t v) {
    return fortio::fmt("(I" + std::to_string(width) + ")", v);
}
// A real in a format such as "(F8.3)".
inline std::string F(const char* format, float v) {
    return fortio::fmt(format, v);
}

// "Y" becomes "N", anything else "Y".
inline void toggle(char& c) {
    c = c == 'Y' ? 'N' : 'Y';
}

// The text of a switch letter: the text of the first row whose letters hold
// it, padded to `width`; blanks for a letter no row holds.
std::string textOf(char letter,
                   std::initializer_list<std::pair<std::string_view, std::string_view>> rows,
                   size_t width);

// Counts the displays of one call of a menu.
class Displays {
  public:
    Displays(std::string_view key, int32_t limit) : key_(key), limit_(limit) {}
    // Counts a display; the display after the limit is keyed error 1.
    void next();
    int32_t count() const { return count_; }

  private:
    std::string key_;
    int32_t limit_;
    int32_t count_ = 0;
};

// Blanks that put the next text at a 1-based column.
std::string at(int column);
// A text padded with blanks (or cut) to a width.
std::string pad(std::string_view text, size_t width);
// A line of `n` "=" from a column.
std::string underline(int column, size_t n);

// A selection answer: the integer of columns 1-2 of the line (blanks
// ignored, so an empty line is 0); nullopt when they are no integer.
std::optional<int32_t> selection(Console& con);

// A typed number through TXTNUM: the value when the text held a number
// (flag zero or below) and `accept` takes it, else nullopt (an empty line
// too).
std::optional<float> value(Console& con, const std::function<bool(float)>& accept);
// The value and flag of TXTNUM for a line already read.
struct Number {
    float value = 0, flag = 1;
};
Number number(std::string line);

// A real asked after two empty lines: the item, a blank, its current
// value and unit, an optional note, the question; the answer when `accept`
// takes it.  The lines are written only when `shown`.
std::optional<float> askReal(Console& con, bool shown, std::string_view item, std::string value,
                             std::string_view unit, std::string_view note,
                             std::string_view question, const std::function<bool(float)>& accept);

// A whole number rounded to the nearest integer.
int32_t whole(float v);

// A date within a year typed as month and day ("JUN 15": three letters, a
// blank, the day in up to three digits): the day of year for `year` when
// the day of month is 1-31 and the day of year 1-366; nullopt otherwise.
std::optional<int32_t> monthDay(Console& con, int32_t year);
// The same for a line already read; `readable` is false when the day is no
// integer.
std::optional<int32_t> monthDay(std::string_view line, int32_t year, bool* readable = nullptr);

// A year typed as two digits (1-99) or four (1901-1999, kept as the last
// two): the two-digit year; nullopt otherwise.
std::optional<int32_t> year(Console& con);
std::optional<int32_t> year(std::string line);

// Waits for a blank line; a typed command line is started as a program
// with its arguments (never through a shell) and waited for.  The message
// is written only when `shown`.
void pause(Console& con, bool shown);

// What a menu does after an answer.
enum class Next { again, done };

// A numbered row: the text as it is written, the values after it, and what
// the answer of its number does.
struct Row {
    int32_t number;
    std::string text;
    std::function<std::string()> values;  // empty: nothing after the text
    std::function<Next()> action;         // empty: the menu is shown again
};

// Row parts of the menus' usual kinds: the value of a switch letter, the
// action that toggles it (Y to N, anything else to Y), and the head of a
// first-level menu (the cleared screen, two empty lines, the title from
// column 10 over its line of "=", and " 0. Return to Main Menu " from
// column 6, each followed by an empty line).
std::function<std::string()> letterOf(const char& c);
std::function<Next()> toggling(char& c);
void mainMenuHead(std::ostream& out, std::string_view title);

// A menu of numbered rows.  `draw` writes the whole screen (with writeRows
// for the rows); answer 0 returns, a number that is no row shows the menu
// again.
struct NumberedMenu {
    std::string key;
    int32_t limit = 25;
    std::function<void()> before;  // at every display, in every run mode
    std::function<void(std::ostream&)> draw;
    std::vector<Row> rows;
};
// Shows the menu until it is done; `RNMODE` is read at every display.
void run(Console& con, const char& RNMODE, const NumberedMenu& m);
// The rows from a column, each row text followed by its values.
void writeRows(std::ostream& out, int column, const std::vector<Row>& rows);

// A switch menu: title, rows, the current-value line and the prompt; one
// answer sets what its row sets (an answer no row has changes nothing), an
// unreadable one shows the menu again.
struct SwitchMenu {
    std::string key;
    std::string title;
    std::vector<std::string> rows;
    std::string current;                 // the current-value label
    std::function<std::string()> value;  // the current value's text
    std::string prompt;
    std::vector<std::pair<int32_t, std::function<void()>>> answers;
    size_t rule = 0;  // the length of the title's underline (0: the title's)
};
void run(Console& con, char RNMODE, const SwitchMenu& m);

}  // namespace input::menu
