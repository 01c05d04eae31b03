// The soil profile builder's console: the title bar, the text window of
// screen rows 3-25 in which everything else is written, messages, Y/N
// questions, the pause line and a small field editor that edits several
// queued fields in one go.
//
// Rows and columns given to these routines count from 1 inside the text
// window (window row 1 is screen row 3).  Every routine that writes a text
// checks that it fits the window; when it does not, the program prints
// the check's message and ends with exit code 2 (kExitFatal).
#pragma once

#include <cstdint>
#include <list>
#include <string>
#include <string_view>

#include "screen/screen.hpp"

namespace soilbuild {

// The exit code of a fatal error (a layout check, a report file that cannot
// be written).  Exit code 1 is the answer "retrieve again" of the pass.
inline constexpr int kExitFatal = 2;

// The PC's text colours that the screens use.
namespace colour {
inline constexpr int Black = 0, Green = 2, Cyan = 3, Red = 4, LightGrey = 7, LightBlue = 9,
                     Yellow = 14, White = 15;
}  // namespace colour

// Key values of keyin(): characters, and scan codes with the extended flag.
namespace kkey {
inline constexpr int Backspace = 8, Enter = 13, Esc = 27;
inline constexpr int Up = 0x48;  // extended
}  // namespace kkey

// A key as keyin() gives it.
struct Keyin {
    int key = 0;            // the character, or the scan code of a special key
    bool extended = false;  // a special key (the BIOS gave character 0)
};

// One queued field of the editor.
struct Item {
    enum Type : int16_t { Integer = 1, Real = 2, Text = 3 };
    int16_t col = 0, row = 0;   // window position of the field's first cell
    int16_t width = 0;          // cells
    int16_t type = Text;
    int16_t* ivalue = nullptr;  // integer target
    int16_t point = -1;         // cell of the picture's decimal point (real fields), -1 none
    float* fvalue = nullptr;    // real target
    std::string* svalue = nullptr;  // text target
    std::string cells;          // what the field's cells hold while it is edited
};

class Tcio {
  public:
    explicit Tcio(screen::Screen& s);

    screen::Screen& screen() { return s_; }

    // ---- the frame
    // Clears the screen; row 1 holds the title in white on cyan (high
    // intensity), row 2 a double line in light blue; light grey on black
    // afterwards.  The text window is left as it was.
    void heading(std::string_view title);
    // The text window of screen rows 3-25, cleared.
    void open_window();

    // ---- text in the window
    void writexy(int row, int col, std::string_view text);
    // Row 22: a single line in light blue; row 23: "  <ESC> to quit" in
    // green at column 3; light grey on black afterwards.
    void esc_msg();
    // "Press any key to continue" at row 23 until a key is pressed.
    void pause();
    // The message in red at row 22, "Press any key to continue" and the
    // bell at row 23; after a key rows 22 and 23 are as they were.
    void out_err(std::string_view message);
    // The message at column 1 of the row; the next row, or, past row 20,
    // a pause, a cleared window and row 1.
    int outmsg(std::string_view message, int row);
    // The question in yellow and one input cell; 1 for Y or y, 0 for N, n
    // or Esc (`escaped`, when given, tells the two apart).  The line is
    // cleared from the question's column afterwards.
    int ask(int row, int col, std::string_view question, bool* escaped = nullptr);

    // ---- the field editor
    // Each writes its prompt and the field's cells and queues the field;
    // w_read edits them.  An integer or real field is as wide as its
    // picture ("999", "9999.999"); a text field keeps at most `width`
    // characters.  The targets must live until w_read.
    void getstr(int row, int col, std::string_view prompt, std::string& target, int width);
    void getint(int row, int col, std::string_view prompt, std::string_view picture, int16_t& target);
    void getfloat(int row, int col, std::string_view prompt, std::string_view picture, float& target);
    // Edits the queued fields in queue order and empties the queue; the key
    // that ended the edit (27 for Esc, else the key that ended the last
    // field), 0 when nothing was queued.
    int w_read();
    int queued() const { return static_cast<int>(items_.size()); }

    // ---- keys, bell, colours, window
    Keyin keyin();
    // The bell; the count, a length of speaker sound, does not matter.
    void beep(int count);
    int gettextfc() const;
    int gettextbc() const;
    int getwinwidth() const;
    int getwinheight() const;

    // ---- the console calls the screens use
    void textcolor(int c);
    void textbackground(int c);
    // Blanks the window in the current colours; the cursor to its top left.
    void clrscr();
    // Blanks one window row, or a row from a column to the window's right
    // edge, in the current colours.
    void clear_row(int row);
    void clear_from(int row, int col);

  private:
    void put(int row, int col, std::string_view text, uint8_t attr);
    void check_row(int row, const char* message);
    void check_width(int cells, const char* message);
    void item_alloc(Item item);
    // Checks, writes the prompt and the item's cells, and queues the item.
    void queue_field(int row, int col, std::string_view prompt, Item item, const char* tooLong,
                     const char* tooLow);
    int edit_integer(Item& item, bool real);
    int edit_text(Item& item);
    void show_cell(const Item& item, int cell, char ch);
    void cursor_on(const Item& item, int cell);

    screen::Screen& s_;
    std::list<Item> items_;  // the queue, first to last
};

// Prints the message on the screen and on standard error and ends the
// program with exit code 2.
[[noreturn]] void fatal(Tcio& io, std::string_view message);

// The text of a C format and its arguments (the screens' and the report's
// lines are given as such formats).
std::string cformat(const char* format, ...) __attribute__((format(printf, 1, 2)));

// Replaces every `from` in the text by `to`, in place.
void replace(std::string& text, char from, char to);
// The text in upper case (ASCII letters).
std::string upper(std::string text);
// Removes trailing blanks, in place.
void trim(std::string& text);
// Removes leading blanks, moving the text left, in place.
void rtrim(std::string& text);

}  // namespace soilbuild
