#include "input/events.hpp"

#include "fortio/fortio.hpp"
#include "input/menu.hpp"
#include "screen/cp437.hpp"
#include "simframe/core/dates.hpp"
#include "simframe/core/small.hpp"

namespace input::events {

using menu::at;
using menu::pad;

namespace {

// Events a page of the date-ordered lists.
constexpr size_t kPage = 15;

// The largest number a date answer may be, and the largest number of days
// after planting a five-digit date field of the model input file holds.
constexpr float kLastDate = 999999.0f;
constexpr int32_t kLastDay = 99999;

// A line of the box: the left corner or tee, the horizontal line over
// each column with the crossings between, and the right end.
std::string boxLine(const Table& t, uint8_t left, uint8_t cross, uint8_t right) {
    // The line is built in one-byte PC codes and converted to UTF-8 as a whole, because column
    // widths count characters and a converted box character takes several bytes.
    std::string codes(1, static_cast<char>(left));
    for (size_t k = 0; k < t.columns.size(); ++k) {
        if (k > 0) codes += static_cast<char>(cross);
        codes += std::string(t.columns[k].width, '\xC4');
    }
    codes += static_cast<char>(right);
    return at(t.column) + cp437::utf8(codes);
}

// The columns decide the shape of the row: a missing cell is drawn blank and a surplus one is
// ignored, so the right-hand line stays in place.
std::string boxCells(const Table& t, const std::vector<std::string>& cells) {
    const std::string bar = cp437::utf8(0xB3);
    std::string line = at(t.column) + bar;
    for (size_t k = 0; k < t.columns.size(); ++k) {
        line += pad(k < cells.size() ? cells[k] : std::string(), t.columns[k].width) + bar;
    }
    return line;
}

// A YYDDD date whose day of year is 1-366 and whose year fits the
// two digits of a five-digit date field.
bool isDate(int32_t d) {
    // 5032 splits into year 5 and day 32 and passes; 5400 fails on day 400, and 100001 fails
    // because its year part is 100. Day 366 passes whatever the year.
    const int32_t doy = d % 1000;
    return d >= 0 && doy >= 1 && doy <= 366 && d / 1000 < 100;
}

}  // namespace

// Padding to five characters first keeps the substr valid for a short or empty code. "IR004" gives
// "04" and so 4.
Code codeNumber(std::string_view code) {
    // Read as the two-digit integer field it is (blanks are skipped), but
    // only digits and blanks count: a sign or a letter is no number.
    const std::string digits = pad(code, 5).substr(3, 2);
    for (const char c : digits) {
        if (c != ' ' && (c < '0' || c > '9')) return std::nullopt;
    }
    return fortio::parseInt(digits);
}

std::string codeText(std::string_view prefix, const Code& number, std::string_view old) {
    if (!number) return std::string(old);
    return std::string(prefix) + fortio::fmt("(I3.3)", *number);
}

// The test against 1 must stay: number 0 would pass the size test and then index before the table.
std::string nameOf(std::span<const char* const> names, const Code& number, size_t width) {
    if (!number || *number < 1 || static_cast<size_t>(*number) > names.size()) {
        return std::string(width, ' ');
    }
    return pad(names[static_cast<size_t>(*number - 1)], width);
}

// A value of 100000 or more, such as kDropMark, does not fit a YYDDD date, so it is written as a
// plain integer even without the letter "D".
std::string when(int32_t timing, char letter) {
    if (letter == 'D' || timing >= 100000) return menu::I(5, timing);
    return simframe::dateField(timing);
}

// Both forms are three wide, the second being a blank and the code's two characters, so the prompt
// keeps its alignment.
std::string numberText(const Code& number, std::string_view code) {
    if (number) return menu::I(3, *number);
    return " " + pad(code, 5).substr(3, 2);
}

void writeHead(std::ostream& out, const Table& t) {
    out << boxLine(t, 0xDA, 0xC2, 0xBF) << "\n";
    std::vector<std::string> heads, units;
    bool unitLine = false;
    for (const Column& c : t.columns) {
        heads.push_back(c.head);
        units.push_back(c.unit);
        unitLine = unitLine || !c.unit.empty();
    }
    out << boxCells(t, heads) << "\n";
    if (unitLine) out << boxCells(t, units) << "\n";
    out << boxLine(t, 0xC3, 0xC5, 0xB4) << "\n";
}

void writeRow(std::ostream& out, const Table& t, const std::vector<std::string>& cells) {
    out << boxCells(t, cells) << "\n";
}

void writeClose(std::ostream& out, const Table& t) {
    out << boxLine(t, 0xC0, 0xC1, 0xD9) << "\n";
}

void writeNameBox(std::ostream& out, std::span<const char* const> names, const std::string& head,
                  size_t width, size_t chars) {
    // The name cell is a blank plus `chars` characters, so `width` must be at least chars + 1 or
    // the row cuts the name.
    const Table t{10, {{3, " #", ""}, {width, " " + head, ""}}};
    writeHead(out, t);
    for (size_t k = 0; k < names.size(); ++k) {
        writeRow(out, t,
                 {menu::I(2, static_cast<int32_t>(k + 1)) + " ", " " + pad(names[k], chars)});
    }
    writeClose(out, t);
}

// ---------------------------------------------------------------------------
// The questions of an event's fields.

std::string Fields::ask(const std::string& line1, const std::string& line2) {
    if (shown_) con_.out() << "\n" << at(10) << line1 << "\n" << at(10) << line2;
    return con_.answer();
}

void Fields::error() {
    if (shown_)
        con_.out() << "\n" << at(10) << "ERROR! Values are out of range\n" << (gap_ ? "\n" : "");
}

int32_t Fields::date(int32_t current, bool adding, bool dap, const std::string& line1,
                     const std::string& line2) {
    // Two tests with different outcomes. When editing, an answer outside 0-999999 or no number at
    // all ends the question with `current`; a number inside that range which is no valid date is
    // asked again. So -3 keeps the old date, but 5400 as a YYDDD date brings the error. In days
    // after planting, 100000 is refused, and 999999 passes only with dropMark_ set.
    while (true) {
        const menu::Number n = menu::number(ask(line1, line2));
        const bool inRange = n.flag <= 0 && n.value > -0.0001f && n.value <= kLastDate;
        if (!inRange && !adding) return current;
        if (inRange) {
            const int32_t d = menu::whole(n.value);
            if (dap ? d <= kLastDay || (dropMark_ && d == kDropMark) : isDate(d)) return d;
        }
        error();
    }
}

int32_t Fields::date(int32_t current, bool adding, bool dap, const DateTexts& t) {
    if (adding)
        return date(current, true, dap, dap ? t.addDay : t.addDate,
                    "New application date ?   --->  ");
    return date(current, false, dap,
                std::string(dap ? t.editDay : t.editDate) + "  " +
                    when(current, dap ? 'D' : ' '),
                std::string(t.editQuestion) + "  ");
}

float Fields::value(float current, float lo, float hi, bool emptyKeeps, const std::string& line1,
                    const std::string& line2) {
    while (true) {
        const menu::Number n = menu::number(ask(line1, line2));
        // `current` goes back without a check against the bounds. A readable number outside them
        // is refused even when emptyKeeps is set.
        if (n.flag > 0 && emptyKeeps) return current;
        if (n.flag <= 0 && n.value >= lo && n.value <= hi) return n.value;
        error();
    }
}

Code Fields::pick(const Code& current, int32_t highest, const std::function<void()>& list,
                  const std::string& line1, const std::string& line2, const std::string& lead) {
    if (shown_) {
        simframe::CLRSCR(con_.out());
        con_.out() << lead;
        list();
    }
    while (true) {
        // The upper bound is tested before the conversion to a whole number, so with `highest` 5
        // an answer of 5.4 is refused.
        const menu::Number n = menu::number(ask(line1, line2));
        // A number that rounds to no entry (0.3) is refused like 0.
        if (n.flag <= 0 && n.value > 0 && n.value <= static_cast<float>(highest) &&
            menu::whole(n.value) >= 1) {
            return menu::whole(n.value);
        }
        // An empty `current` stands for an unreadable code and may be kept; 0 means no number
        // chosen yet, so the question goes on until one is picked.
        if (n.flag > 0 && (!current || *current > 0)) return current;
        error();
        if (shown_) list();
    }
}

// ---------------------------------------------------------------------------
// The editor.

namespace {

void writeTitle(std::ostream& out, const Editor& e) {
    simframe::CLRHOM(out);
    out << at(e.titleColumn) << e.title << "\n"
        << menu::underline(e.titleColumn, e.title.size()) << "\n";
    writeHead(out, e.table);
}

// The list, page by page, and the command prompt; `message` (when not
// empty) stands above the prompt.
void draw(Console& con, const Editor& e, const std::string& message) {
    std::ostream& out = con.out();
    writeTitle(out, e);
    const size_t n = e.count();
    for (size_t k = 0; k < n; ++k) {
        if (e.dateOrder && k > 0 && k % kPage == 0) {
            writeClose(out, e.table);
            out << "\n" << at(16) << "There are more entries .. Press any key ..";
            (void)con.answer();
            writeTitle(out, e);
        }
        writeRow(out, e.table, e.cells(k));
    }
    writeClose(out, e.table);
    out << "\n";
    if (!message.empty()) out << at(10) << message << "\n";
    out << at(10) << "(E)dit, (A)dd an event, (D)elete, (Q)uit (" << e.enter << " = Done) ";
}

}  // namespace

bool run(Console& con, char RNMODE, const Editor& e) {
    std::ostream& out = con.out();
    const bool shown = RNMODE == 'I';
    menu::Displays displays(e.key, 25);
    std::string message;
    // Sorting comes first so that `after` sees the events in their final order.
    const auto changed = [&] {
        if (e.dateOrder && e.sort) e.sort();
        if (e.after) e.after();
    };
    while (true) {
        displays.next();
        if (shown) draw(con, e, message);
        // Cleared once drawn, so a message stands on one display only.
        message.clear();
        if (!e.editable) {
            if (shown) {
                out << "\n\n\n"
                    << at(10) << e.notice << "\n"
                    << at(10) << "management selection.  Please change selection first.\n";
            }
            (void)con.answer();
            return false;
        }
        // Padding turns an empty answer into a blank, which keeps the [0] valid. A blank, like any
        // letter other than E, D or A, reaches the last branch and ends the editor.
        const char command = simframe::UPCHAR(pad(con.answer(), 1)[0]);
        const size_t n = e.count();
        if (command == 'E') {
            if (shown) out << "\n\n" << at(10) << "Please enter entry number to edit   ";
            const auto k = fortio::parseInt(pad(con.answer(), 5).substr(0, 5));
            // An unusable entry number just redraws the list, with no message.
            if (!k || *k < 1 || static_cast<size_t>(*k) > n) continue;
            e.fields(static_cast<size_t>(*k - 1), false);
            changed();
        } else if (command == 'D') {
            if (shown) out << "\n\n" << at(10) << "Please enter entry number to delete ";
            const menu::Number k = menu::number(con.answer());
            if (k.flag > 0 || k.value <= 0 || k.value > static_cast<float>(n)) continue;
            // 0.3 rounds to no entry: nothing is deleted.
            const int32_t entry = menu::whole(k.value);
            if (entry < 1) continue;
            e.erase(static_cast<size_t>(entry - 1));
            changed();
        } else if (command == 'A') {
            // Checked before append, so a full list is never extended. A capacity left at its
            // default of 0 refuses every addition.
            if (n >= e.capacity) {
                message = "The list is full (" + std::to_string(e.capacity) +
                          " events): delete an event before adding one.";
                continue;
            }
            e.append();
            // `n` was counted before the append, so it is the index of the new last event: with 3
            // events the new one is 3. Its fields must be asked before changed() runs, since the
            // sort may move it.
            e.fields(n, true);
            changed();
        } else {
            return true;
        }
    }
}

}  // namespace input::events
