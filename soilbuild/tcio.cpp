/*
 * Draws text into the current window of a screen::Screen and edits queued input fields there,
 * turning window rows and columns that count from 1 into the screen's own cells. Routines that
 * check their layout do so before the first cell is written, and a failed check ends the program
 * through fatal. Input takes two steps: getstr, getint and getfloat draw a blank field and queue
 * it with a pointer to its target, then w_read runs the editors over the queue, stores the values
 * and empties it. The current text attribute lives in the screen and is shared, so pause, out_err,
 * ask and w_read put it back. open_window has to come first, because several routines write to the
 * fixed rows 22 and 23.
 */
#include "soilbuild/tcio.hpp"

#include <algorithm>
#include <cctype>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <new>

#include "expedit/core/strings.hpp"

namespace soilbuild {

namespace {

// Packs a text attribute: background in bits 4-6, foreground in bits 0-3. The masks keep bit 7
// clear, so a background has only eight colours. White (15) on cyan (3) gives 0x3F, yellow on
// black 0x0E.
constexpr uint8_t attrOf(int fc, int bc) {
    return static_cast<uint8_t>((bc & 7) << 4 | (fc & 15));
}

// White is 15 and a background holds three bits, so it is cut to 7 here; the result is 0x70.
constexpr uint8_t kField = attrOf(colour::Black, colour::White & 7);  // black on white
// Two rows above the pause line stay free of list messages.
constexpr int kLastListRow = 20;  // outmsg pages after this row
constexpr int kPauseRow = 23;
constexpr char kPressKey[] = "Press any key to continue";

int len(std::string_view s) {
    return static_cast<int>(s.size());
}

bool isDigit(int c) {
    return c >= '0' && c <= '9';
}

}  // namespace

Tcio::Tcio(screen::Screen& s) : s_(s) {}

// ---- checks

void Tcio::check_row(int row, const char* message) {
    if (row < 1 || row > getwinheight()) fatal(*this, message);
}

// `cells` is the last window column the text would reach, which callers work out as col - 1 +
// length. In a window of 80 columns, 78 characters at column 3 give 80 and pass; 79 characters are
// fatal.
void Tcio::check_width(int cells, const char* message) {
    if (cells > getwinwidth()) fatal(*this, message);
}

// Does not return, so the checks need no error path behind them. std::exit does not unwind the
// stack: destructors of the callers' local objects do not run.
void fatal(Tcio& io, std::string_view message) {
    // The console's line end is CR LF.
    std::string text;
    for (const char c : message) text += c == '\n' ? std::string("\r\n") : std::string(1, c);
    io.screen().write(text);
    std::fputs(std::string(message).c_str(), stderr);
    std::fflush(stderr);
    std::exit(kExitFatal);
}

// ---- the frame

void Tcio::heading(std::string_view title) {
    s_.setWindow(screen::Rect{});
    s_.clear(7);
    std::string row1(title.substr(0, screen::kCols));
    // substr has cut a long title and this pads a short one, so the cyan bar spans the whole row.
    row1.resize(screen::kCols, ' ');
    s_.putText(0, 0, row1, attrOf(colour::White, colour::Cyan));
    s_.putText(0, 1, std::string(screen::kCols, static_cast<char>(205)),
               attrOf(colour::LightBlue, colour::Black));
    s_.setTextAttr(attrOf(colour::LightGrey, colour::Black));
}

void Tcio::open_window() {
    // The screen counts from 0, so row 2 is the third row, just below the two rows that heading
    // fills.
    s_.setWindow(screen::Rect{0, 2, screen::kCols, screen::kRows - 2});
    clrscr();
}

// ---- console calls

void Tcio::put(int row, int col, std::string_view text, uint8_t attr) {
    const screen::Rect w = s_.window();
    // Clipped at the window's right edge.
    const int room = std::max(w.width - (col - 1), 0);
    const std::string_view shown = text.substr(0, static_cast<size_t>(std::min(room, len(text))));
    s_.putText(w.col + col - 1, w.row + row - 1, shown, attr);
    s_.setCursor(w.col + col - 1 + len(shown), w.row + row - 1);
}

void Tcio::textcolor(int c) {
    s_.setTextAttr(static_cast<uint8_t>((s_.textAttr() & 0xF0) | (c & 0x0F)));
}

void Tcio::textbackground(int c) {
    // The mask 0x8F keeps the foreground and bit 7 and replaces only the three background bits.
    s_.setTextAttr(static_cast<uint8_t>((s_.textAttr() & 0x8F) | (c & 7) << 4));
}

void Tcio::clrscr() {
    const screen::Rect w = s_.window();
    s_.fill(w, screen::Cell{' ', s_.textAttr()});
    s_.setCursor(w.col, w.row);
}

void Tcio::clear_from(int row, int col) {
    const screen::Rect w = s_.window();
    // A position outside the window is ignored here, while the writing routines treat one as
    // fatal.
    if (row < 1 || row > w.height || col < 1 || col > w.width) return;
    s_.fill(screen::Rect{w.col + col - 1, w.row + row - 1, w.width - col + 1, 1},
            screen::Cell{' ', s_.textAttr()});
    s_.setCursor(w.col + col - 1, w.row + row - 1);
}

void Tcio::clear_row(int row) {
    clear_from(row, 1);
}

int Tcio::gettextfc() const {
    return s_.textAttr() & 0x0F;
}

int Tcio::gettextbc() const {
    return s_.textAttr() >> 4 & 7;
}

int Tcio::getwinwidth() const {
    return s_.window().width;
}

int Tcio::getwinheight() const {
    return s_.window().height;
}

// ---- text in the window

void Tcio::writexy(int row, int col, std::string_view text) {
    // The text may fill the row to its last column, one cell more than outmsg allows.
    check_width(col - 1 + len(text), "\n*** error - msg length too long !\n");
    check_row(row, "\n*** error - height of window < row position of msg\n");
    put(row, col, text, s_.textAttr());
}

void Tcio::esc_msg() {
    textcolor(colour::LightBlue);
    textbackground(colour::Black);
    put(22, 1, std::string(78, static_cast<char>(196)), s_.textAttr());
    textcolor(colour::Green);
    put(23, 3, "  <ESC> to quit", s_.textAttr());
    textcolor(colour::LightGrey);
    textbackground(colour::Black);
}

// Takes its key straight from the screen, so characters and special keys both end it. Row 23 is
// blanked in the current attribute, before and after.
void Tcio::pause() {
    const uint8_t saved = s_.textAttr();
    clear_row(kPauseRow);
    put(kPauseRow, 1, kPressKey, attrOf(colour::Yellow, colour::Black));
    s_.readKey();
    clear_row(kPauseRow);
    s_.setTextAttr(saved);
}

void Tcio::out_err(std::string_view message) {
    // The message starts at column 3, so the three extra cells are the two before it and one left
    // free after it.
    check_width(len(message) + 3, "\n*** error - error msg length too long !\n");
    const uint8_t saved = s_.textAttr();
    const screen::Rect w = s_.window();
    // Offset 21 from the window's first row is window row 22, and two rows are kept. They must be
    // saved before clear_row blanks them, or the restore would bring back blanks.
    const screen::Saved rows = s_.save(screen::Rect{w.col, w.row + 21, w.width, 2});
    const uint8_t red = attrOf(colour::Red, colour::Black);
    // clear_row blanks in the current attribute, so red on black has to be set before the two
    // calls.
    s_.setTextAttr(red);
    clear_row(22);
    clear_row(23);
    put(22, 3, message, red);
    put(23, 3, kPressKey, red);
    beep(1);
    keyin();
    s_.setTextAttr(saved);
    s_.restore(rows);
}

// Callers writing a list pass the returned row to the next call; the row they passed in is not
// updated for them.
int Tcio::outmsg(std::string_view message, int row) {
    if (len(message) >= getwinwidth()) fatal(*this, "\n*** error - msg length too long !\n");
    check_row(row, "\n*** error - height of window < row position of msg\n");
    put(row, 1, message, s_.textAttr());
    // A message at row 20 makes row 21 and so sets off the pause. The clear then wipes the whole
    // window, headings above the list included, and the list goes on at row 1.
    if (++row > kLastListRow) {
        pause();
        clrscr();
        row = 1;
    }
    return row;
}

int Tcio::ask(int row, int col, std::string_view question, bool* escaped) {
    // The extra 1 is the input cell behind the question.
    check_width(col - 1 + len(question) + 1, "\n*** error - ask msg length too long !\n");
    check_row(row, "\n*** error - height of window < row position of ask msg\n");
    const uint8_t saved = s_.textAttr();
    put(row, col, question, attrOf(colour::Yellow, colour::Black));
    put(row, col + len(question), " ", kField);
    // put left the cursor behind the input cell; one step back sets it on the cell.
    s_.setCursor(s_.cursorCol() - 1, s_.cursorRow());
    int answer = -1;
    if (escaped) *escaped = false;
    // Special keys and other characters are passed over without a sign, and the question stands
    // until Y, N or Esc comes.
    while (answer < 0) {
        const Keyin k = keyin();
        if (k.extended) continue;
        if (k.key == 'Y' || k.key == 'y') answer = 1;
        // Esc answers N, so that a run whose key script has ended goes on
        // to its end.
        if (k.key == 'N' || k.key == 'n' || k.key == kkey::Esc) answer = 0;
        if (k.key == kkey::Esc && escaped) *escaped = true;
    }
    // The attribute goes back first, because clear_from blanks in whatever is current.
    s_.setTextAttr(saved);
    clear_from(row, col);
    return answer;
}

// ---- keys and bell

Keyin Tcio::keyin() {
    // A key click has no terminal counterpart (the bell is no click), so
    // keys are read silently.
    const screen::Key k = s_.readKey();
    // Character 0 marks a special key. Callers must test `extended` before comparing: the scan
    // code of Up, 0x48, is also the character 'H'.
    if (k.ch == 0) return Keyin{k.scan, true};
    return Keyin{k.ch, false};
}

void Tcio::beep(int) {
    s_.beep();
}

// ---- the field editor

void Tcio::item_alloc(Item item) {
    try {
        items_.push_back(std::move(item));
    } catch (const std::bad_alloc&) {
        fatal(*this, "\n*** error - unable to allocate an ITEM\n");
    }
}

// The width check covers prompt and field together. With column 3, a prompt of 10 characters and 4
// cells, the field starts at column 13 and the last column used is 16. The item is filled in
// completely before it is moved into the queue.
void Tcio::queue_field(int row, int col, std::string_view prompt, Item item, const char* tooLong,
                       const char* tooLow) {
    check_width(col - 1 + len(prompt) + item.width, tooLong);
    check_row(row, tooLow);
    put(row, col, prompt, s_.textAttr());
    item.row = static_cast<int16_t>(row);
    item.col = static_cast<int16_t>(col + len(prompt));
    put(row, item.col, item.cells, kField);
    item_alloc(std::move(item));
}

namespace {

// A field of `width` blank cells.
Item blankItem(Item::Type type, int width) {
    Item item;
    item.type = type;
    item.width = static_cast<int16_t>(width);
    item.cells.assign(static_cast<size_t>(std::max(width, 0)), ' ');
    return item;
}

}  // namespace

void Tcio::getstr(int row, int col, std::string_view prompt, std::string& target, int width) {
    Item item = blankItem(Item::Text, width);
    item.svalue = &target;
    queue_field(row, col, prompt, std::move(item), "\n*** error - getstr msg length too long !\n",
                "\n*** error - height of window < row position of getstr msg\n");
}

// Only the length of the picture counts. Up to four cells hold values from -999 to 9999, which fit
// the 16-bit target.
void Tcio::getint(int row, int col, std::string_view prompt, std::string_view picture, int16_t& target) {
    Item item = blankItem(Item::Integer, len(picture));
    item.ivalue = &target;
    queue_field(row, col, prompt, std::move(item), "\n*** error - getint msg length too long !\n",
                "\n*** error - height of window < row position of getint msg\n");
}

void Tcio::getfloat(int row, int col, std::string_view prompt, std::string_view picture, float& target) {
    Item item = blankItem(Item::Real, len(picture));
    item.fvalue = &target;
    // The picture's decimal point stands in the field from the start.
    const size_t point = picture.find('.');
    // The point is placed in the cells as well as on the screen, since atof later reads the cells.
    // A picture without a point leaves item.point at -1.
    if (point != std::string_view::npos) {
        item.point = static_cast<int16_t>(point);
        item.cells[point] = '.';
    }
    queue_field(row, col, prompt, std::move(item), "\n*** error - getfloat msg length too long !\n",
                "\n*** error - height of window < row position of getfloat msg\n");
}

// Changes the screen only; what gets stored is read from item.cells.
void Tcio::show_cell(const Item& item, int cell, char ch) {
    put(item.row, item.col + cell, std::string_view(&ch, 1), kField);
}

// The editors call this before each key, because drawing a cell moves the cursor past it.
void Tcio::cursor_on(const Item& item, int cell) {
    const screen::Rect w = s_.window();
    s_.setCursor(w.col + item.col - 1 + cell, w.row + item.row - 1);
}

// Esc leaves the remaining fields unedited, but values stored by earlier fields stay. The queue is
// emptied either way, so a screen has to queue its fields again before another call.
int Tcio::w_read() {
    if (items_.empty()) return 0;
    const uint8_t saved = s_.textAttr();
    s_.setTextAttr(kField);
    int last = 0;
    auto it = items_.begin();
    while (it != items_.end()) {
        last = it->type == Item::Text ? edit_text(*it) : edit_integer(*it, it->type == Item::Real);
        if (last == kkey::Esc) break;
        // The item keeps its cells when left, so a field returned to still holds what was typed,
        // with the cursor at its first cell again. Up moves the iterator and is never the result
        // of w_read.
        if (last == -kkey::Up) {
            // The previous field; the first field starts again.
            if (it != items_.begin()) --it;
            continue;
        }
        ++it;
    }
    s_.setTextAttr(saved);
    items_.clear();
    return last;
}

// An integer or real field.  The result is the key that ended it: Enter,
// Esc, or -Up for the up arrow.
int Tcio::edit_integer(Item& item, bool real) {
    const int width = item.width;
    // For an integer field -1 switches off the handling of the point.
    const int point = real ? item.point : -1;
    // The cursor steps over the decimal point.
    const auto right = [&](int p) { return p + 1 == point ? p + 2 : p + 1; };
    // With the picture "9999.999" the point is cell 4: right goes from 3 to 5 and left from 5 to
    // 3.
    const auto left = [&](int p) { return p - 1 == point ? p - 2 : p - 1; };
    const int first = point == 0 ? 1 : 0;
    const int lastCell = width - 1 == point ? width - 2 : width - 1;
    int p = first;
    bool typed = false;
    for (;;) {
        cursor_on(item, p);
        const Keyin k = keyin();
        if (k.extended) {
            if (k.key == kkey::Up) return -kkey::Up;
            show_cell(item, p, ' ');
            continue;
        }
        const int c = k.key;
        if (isDigit(c) || (c == '-' && item.cells.find('-') == std::string::npos)) {
            item.cells[static_cast<size_t>(p)] = static_cast<char>(c);
            show_cell(item, p, static_cast<char>(c));
            typed = true;
            // In the last cell the cursor stays, so further digits replace that one: 1234 typed
            // into "999" leaves 124.
            if (p < lastCell) p = right(p);
        } else if (c == '.' && point > 0 && p < point) {
            // The digits typed so far move to end just before the point.
            const std::string digits = item.cells.substr(0, static_cast<size_t>(p));
            std::string before(static_cast<size_t>(point), ' ');
            before.replace(static_cast<size_t>(point - p), digits.size(), digits);
            item.cells.replace(0, static_cast<size_t>(point), before);
            put(item.row, item.col, before, kField);
            p = point < width - 1 ? point + 1 : point - 1;
            typed = true;
        } else if (c == kkey::Backspace) {
            if (p > first) {
                p = left(p);
                item.cells[static_cast<size_t>(p)] = ' ';
                show_cell(item, p, ' ');
            }
        } else if (c == kkey::Enter) {
            // Without typing, the target keeps the value it had before, which lets callers preset
            // a default. Backspace does not reset `typed`, so a field typed into and blanked again
            // stores 0.
            if (typed) {
                // The leading numeric part of the text, as atoi and atof read it.
                if (real) {
                    *item.fvalue = static_cast<float>(std::atof(item.cells.c_str()));
                } else {
                    *item.ivalue = static_cast<int16_t>(std::atoi(item.cells.c_str()));
                }
            }
            return kkey::Enter;
        } else if (c == kkey::Esc) {
            return kkey::Esc;
        } else {
            show_cell(item, p, ' ');
        }
    }
}

// A text field; the result as for edit_integer.
int Tcio::edit_text(Item& item) {
    const int width = item.width;
    int p = 0;
    int end = -1;  // the text ends after the character typed last
    for (;;) {
        cursor_on(item, p);
        const Keyin k = keyin();
        if (k.extended) {
            if (k.key == kkey::Up) {
                if (end >= 0) *item.svalue = item.cells.substr(0, static_cast<size_t>(end));
                return -kkey::Up;
            }
            continue;
        }
        const int c = k.key;
        if (c >= 32 && c <= 126) {
            item.cells[static_cast<size_t>(p)] = static_cast<char>(c);
            show_cell(item, p, static_cast<char>(c));
            // The end follows the last character typed, not the last filled cell, and Backspace
            // does not move it: ABC and one Backspace in a wider field store "AB" with a blank
            // behind it.
            end = p + 1;
            // The last cell is typed over once the field is full: ABC in two cells gives AC.
            if (p < width - 1) ++p;
        } else if (c == kkey::Backspace) {
            if (p > 0) {
                --p;
                item.cells[static_cast<size_t>(p)] = ' ';
                show_cell(item, p, ' ');
            }
        } else if (c == kkey::Enter) {
            if (end >= 0) *item.svalue = item.cells.substr(0, static_cast<size_t>(end));
            return kkey::Enter;
        } else if (c == kkey::Esc) {
            item.svalue->clear();
            return kkey::Esc;
        }
    }
}

// ---- texts

std::string cformat(const char* format, ...) {
    va_list args;
    va_start(args, format);
    std::string out = screen::vformatText(format, args);
    va_end(args);
    return out;
}

std::string upper(std::string text) {
    // The cast to unsigned char is needed because toupper is undefined for negative values, which
    // a plain char above 127 may have.
    for (char& c : text) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return text;
}

void replace(std::string& text, char from, char to) {
    for (char& c : text) {
        if (c == from) c = to;
    }
}

void trim(std::string& text) {
    // For a text of blanks only, or an empty one, the search gives npos; adding 1 wraps it to 0
    // and the whole text is erased.
    text.erase(text.find_last_not_of(' ') + 1);
}

// Works on the opposite end from trim, so a text that needs both ends cleared goes through both.
void rtrim(std::string& text) {
    expedit::ltrim(text);
}

}  // namespace soilbuild
