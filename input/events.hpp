// The event-list editors of the sensitivity menus (irrigation, fertilizer
// and residue events) share one engine: the list drawn as a box table of
// the PC's single-line box characters, the one-letter command (E)dit,
// (A)dd, (D)elete or (Q)uit, the entry-number questions, and the questions
// of an event's fields with their re-ask rules.
//
// Two orders are kept.  The irrigation and fertilizer lists are kept in
// date order (sorted after every change), shown 15 events a page; the
// residue list keeps the order of entry and is shown on one page.
//
// The events' codes ("IR004", "FE005", "RE001") carry a number in their
// characters 4-5; the editors work on those numbers and the menus write
// the codes back from them.  A code whose characters 4-5 cannot be read
// keeps its code, and shows no name, until the user picks a number for it.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <ostream>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "input/console.hpp"
#include "input/sens.hpp"

namespace input::events {

// The number of an event code: characters 4-5 read as a two-digit integer
// field (blanks skipped, two blanks giving 0); nullopt when they hold
// anything but digits and blanks.
using Code = std::optional<int32_t>;
Code codeNumber(std::string_view code);
// The code of a number: the prefix and the number in three digits with
// leading zeros ("FE" and 5 give "FE005"); a code that could not be read
// (nullopt) stays `old`.
std::string codeText(std::string_view prefix, const Code& number, std::string_view old);
// The name of a number in a table of names (entry 1 first), padded to
// `width`; a number without a name, or none, gives blanks.
std::string nameOf(std::span<const char* const> names, const Code& number, size_t width);

// A table of the single-line box characters: its columns' inner widths
// and headings (written as they stand in the cell, padded to the width);
// a second heading line (the unit) where any column has one.
struct Column {
    size_t width;
    std::string head, unit;
};
struct Table {
    int column;  // the 1-based screen column of the left line
    std::vector<Column> columns;
};
// The top line, the heading line(s) and the line under them.
void writeHead(std::ostream& out, const Table& t);
// One row of cells, each padded or cut to its column's width.
void writeRow(std::ostream& out, const Table& t, const std::vector<std::string>& cells);
// The closing line.
void writeClose(std::ostream& out, const Table& t);
// A list of names to choose from, as a box from column 10 of two columns:
// the number (2 digits) and, after a blank, the first `chars` characters
// of the name, in a column `width` wide under `head`.
void writeNameBox(std::ostream& out, std::span<const char* const> names, const std::string& head,
                  size_t width, size_t chars);

// The questions of one event's fields.  Each question is written (in run
// mode I only) after an empty line from column 10, as two lines with the
// cursor left at the end of the second; a rejected answer is reported
// with "ERROR! Values are out of range" and the question is asked again.
class Fields {
  public:
    // `gap`: an empty line also after the error message; `dropMark`: the
    // date kDropMark is taken in days after planting (it marks an event
    // to be dropped).
    Fields(Console& con, bool shown, bool gap = false, bool dropMark = false)
        : con_(con), shown_(shown), gap_(gap), dropMark_(dropMark) {}

    // The answer to a question of two lines.
    std::string ask(const std::string& line1, const std::string& line2);
    // The out-of-range message.
    void error();

    // An event date: days after planting (`dap`, a whole number) or a YYDDD
    // date (day of year 1-366), either one that the model input file's
    // five-digit date fields can hold (days up to 99999, years below 100).
    // Adding, every answer that is no such date is refused; editing, an
    // answer that is no number in 0-999999 (an empty line too) keeps
    // `current`, and a number that is no valid date is refused.
    int32_t date(int32_t current, bool adding, bool dap, const std::string& line1,
                 const std::string& line2);
    // The same with the questions of an event editor: when adding, the
    // item (`addDay` or `addDate`) and "New application date ?   --->";
    // when editing, the item (`editDay` or `editDate`) with the current
    // date, and `editQuestion`.
    struct DateTexts {
        const char *addDate, *addDay, *editDate, *editDay, *editQuestion;
    };
    int32_t date(int32_t current, bool adding, bool dap, const DateTexts& texts);
    // A value from `lo` to `hi` (bounds included); an empty or unreadable
    // answer keeps `current` when `emptyKeeps`, else it is refused.
    float value(float current, float lo, float hi, bool emptyKeeps, const std::string& line1,
                const std::string& line2);
    // A number from 1 to `highest` chosen from a list that `list` writes
    // (on a cleared screen after `lead` before the first question, and
    // again after each refusal); an empty or unreadable answer keeps a
    // current number above 0 or a code that could not be read, and is
    // refused when the event has no number yet.
    Code pick(const Code& current, int32_t highest, const std::function<void()>& list,
              const std::string& line1, const std::string& line2, const std::string& lead = "");

    bool shown() const { return shown_; }
    std::ostream& out() { return con_.out(); }

  private:
    Console& con_;
    bool shown_, gap_, dropMark_;
};

// The date that marks a residue event to be dropped.
inline constexpr int32_t kDropMark = 999999;

// An event's timing in a list's five columns: a date with its five digits
// ("05005"), or with the section's letter "D" a number of days after
// planting.
std::string when(int32_t timing, char letter);

// The current number of a pick question (3 wide); a code that could not
// be read shows its characters 4-5.
std::string numberText(const Code& number, std::string_view code);

// One event list's editor.  The callbacks see the events by 0-based index.
struct Editor {
    std::string key;    // the display limit's key (25 displays)
    std::string title;  // written from titleColumn over a line of "="
    int titleColumn = 10;
    Table table;
    bool dateOrder = true;  // date order, 15 a page; else entry order, one page
    bool editable = true;   // the management in force uses the list
    std::string notice;     // the first line of the notice when not editable
    size_t capacity = 0;    // the most events the list holds
    std::function<size_t()> count;
    std::function<std::vector<std::string>(size_t)> cells;
    std::function<void(size_t, bool adding)> fields;  // asks the fields of an event
    std::function<void()> append;                     // a new, empty last event
    std::function<void(size_t)> erase;
    std::function<void()> sort;   // the date order (dateOrder lists)
    std::function<void()> after;  // after every change: the totals
    std::string enter;            // the ENTER symbol of the command prompt
};

// Shows the editor until its command ends it: true when a command ended
// it, false when the list was not editable (after the notice and one
// answer).
bool run(Console& con, char RNMODE, const Editor& e);

// The callbacks of an editor over a vector of events: count, append,
// erase, and the date order by `dateOf` (EVSORT).
template <typename Event, typename DateOf>
void overList(Editor& e, std::vector<Event>& events, DateOf dateOf) {
    e.count = [&events] { return events.size(); };
    e.append = [&events] { events.emplace_back(); };
    e.erase = [&events](size_t k) {
        events.erase(events.begin() + static_cast<std::ptrdiff_t>(k));
    };
    e.sort = [&events, dateOf] { EVSORT(std::span<Event>(events), dateOf); };
}

}  // namespace input::events
