/*
 * Runs the console menus and reads their answers. Both run functions repeat the same cycle: count
 * the display, draw it if the run mode is I, read one line, and act on it. An unreadable selection
 * goes back to the top of the cycle, where the display counter bounds the repeats. The remaining
 * functions turn answers into checked numbers and dates, with nullopt for a refusal, or build the
 * texts the menus draw.
 */
#include "input/menu.hpp"

#include <cmath>
#include <cstdlib>
#include <filesystem>

#include "dos/dos.hpp"
#include "fortio/fortio.hpp"
#include "simframe/core/dates.hpp"
#include "simframe/core/errstp.hpp"
#include "simframe/core/small.hpp"

namespace input::menu {

void Displays::next() {
    if (++count_ > limit_) simframe::ERRSTP(key_, 1, " ", 0);
}

std::string at(int column) {
    // Column 10 gives 9 blanks; column 1 and below give none. The caller must be at the start of a
    // line.
    return std::string(static_cast<size_t>(column > 1 ? column - 1 : 0), ' ');
}

std::string pad(std::string_view text, size_t width) {
    return fortio::padTo(text, width);
}

std::string underline(int column, size_t n) {
    return at(column) + std::string(n, '=');
}

std::string textOf(char letter,
                   std::initializer_list<std::pair<std::string_view, std::string_view>> rows,
                   size_t width) {
    for (const auto& [letters, text] : rows) {
        if (letters.find(letter) != std::string_view::npos) return pad(text, width);
    }
    return std::string(width, ' ');
}

std::optional<int32_t> selection(Console& con) {
    const std::string line = con.answer();
    // Only two characters count, so "123" is read as 12.
    return fortio::parseInt(pad(line, 2));
}

Number number(std::string line) {
    Number n;
    simframe::TXTNUM(line, n.value, n.flag);
    return n;
}

std::optional<float> value(Console& con, const std::function<bool(float)>& accept) {
    const Number n = number(con.answer());
    // The caller's test runs only on a real number, so it need not handle unreadable text.
    if (n.flag > 0 || !accept(n.value)) return std::nullopt;
    return n.value;
}

std::optional<float> askReal(Console& con, bool shown, std::string_view item, std::string value,
                             std::string_view unit, std::string_view note,
                             std::string_view question, const std::function<bool(float)>& accept) {
    if (shown) {
        std::ostream& out = con.out();
        out << "\n\n" << at(10) << item << " " << value << unit << "\n";
        if (!note.empty()) out << at(10) << note << "\n";
        out << at(10) << question;
    }
    // The qualifier is needed because the parameter named value hides the function.
    return menu::value(con, accept);
}

int32_t whole(float v) {
    // Halves go away from zero: 2.5 becomes 3 and -2.5 becomes -3.
    return static_cast<int32_t>(std::lround(v));
}

std::optional<int32_t> monthDay(std::string_view line, int32_t year, bool* readable) {
    // Padding to 7 keeps both substrings in range on short lines. "JUN 15" gives "JUN" and "15 ",
    // which is day 166 in a common year.
    const std::string text = pad(line, 7);
    const auto day = fortio::parseInt(text.substr(4, 3));
    // Set before the range check, so "JUN 45" is readable yet refused.
    if (readable) *readable = day.has_value();
    if (!day || *day < 1 || *day > 31) return std::nullopt;
    const int32_t doy = simframe::MONDOY(*day, text.substr(0, 3), year);
    if (doy < 1 || doy > 366) return std::nullopt;
    return doy;
}

std::optional<int32_t> monthDay(Console& con, int32_t year) {
    return monthDay(con.answer(), year);
}

std::optional<int32_t> year(std::string line) {
    const Number n = number(std::move(line));
    if (n.flag > 0) return std::nullopt;
    const int32_t y = whole(n.value);
    // 85 and 1985 both give 85, while 0, 1900 and 2000 are refused.
    if (y > 0 && y <= 99) return y;
    if (y > 1900 && y < 2000) return y - 1900;
    return std::nullopt;
}

std::optional<int32_t> year(Console& con) {
    return year(con.answer());
}

void pause(Console& con, bool shown) {
    std::ostream& out = con.out();
    if (shown) out << "\n Pause - Please enter a blank line (to continue) or a DOS command.\n";
    // Text beyond 128 characters is dropped. Trailing blanks and tabs are then removed, so a line
    // of blanks counts as empty.
    std::string line = pad(con.answer(), 128);
    const size_t end = line.find_last_not_of(" \t");
    line.resize(end == std::string::npos ? 0 : end + 1);
    if (line.empty()) return;
    std::vector<std::string> words = dos::splitCommand(line);
    if (words.empty()) return;
    const auto program = dos::findCommand(words[0]);
    // Flushing first keeps the text written so far ahead of the program's own output.
    out << std::flush;
    // A command that is not found and a start that fails both end as -1; other exit codes are
    // ignored.
    const int code = program ? dos::run(*program, {words.begin() + 1, words.end()}) : -1;
    if (code == -1) out << " The command " << words[0] << " could not be started.\n";
}

std::function<std::string()> letterOf(const char& c) {
    // The letter is read at each call, so it must outlive the closure.
    return [&c] { return std::string(1, c); };
}

std::function<Next()> toggling(char& c) {
    return [&c] {
        toggle(c);
        return Next::again;
    };
}

void mainMenuHead(std::ostream& out, std::string_view title) {
    simframe::CLRSCR(out);
    out << "\n\n"
        << at(10) << title << "\n"
        << underline(10, title.size()) << "\n\n"
        << at(6) << " 0. Return to Main Menu \n\n";
}

void writeRows(std::ostream& out, int column, const std::vector<Row>& rows) {
    for (const Row& r : rows) {
        out << at(column) << r.text << (r.values ? r.values() : std::string()) << "\n";
    }
}

void run(Console& con, const char& RNMODE, const NumberedMenu& m) {
    Displays displays(m.key, m.limit);
    while (true) {
        displays.next();
        if (m.before) m.before();
        if (RNMODE == 'I') m.draw(con.out());
        const auto answer = selection(con);
        if (!answer) continue;
        if (*answer == 0) return;
        for (const Row& r : m.rows) {
            if (r.number != *answer || !r.action) continue;
            if (r.action() == Next::done) return;
            // Only the first row with this number and an action is run.
            break;
        }
    }
}

void run(Console& con, char RNMODE, const SwitchMenu& m) {
    Displays displays(m.key, 25);
    std::ostream& out = con.out();
    while (true) {
        displays.next();
        if (RNMODE == 'I') {
            simframe::CLRSCR(out);
            out << at(10) << m.title << "\n"
                << underline(10, m.rule ? m.rule : m.title.size()) << "\n\n"
                << at(6) << " 0. Return to Previous Menu \n\n";
            for (const std::string& r : m.rows) out << at(6) << r << "|\n";
            out << "\n\n" << at(10) << m.current << m.value() << "\n" << at(10) << m.prompt;
        }
        const auto answer = selection(con);
        if (!answer) continue;
        // The menu ends after one readable answer, even when no entry matches it.
        for (const auto& [n, apply] : m.answers) {
            if (n == *answer) apply();
        }
        return;
    }
}

}  // namespace input::menu
