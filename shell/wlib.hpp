// The shell's text-window library: stacked pop-up windows that save and
// restore the screen under them, borders of six styles, coloured
// characters and strings, a key reader, a one-line field editor with a
// picture mask, forms of several fields and a centred message box.
//
// Everything is drawn into the 80x25 cell screen of platform/screen.  The
// library's state (the current window, the colours, the window definitions
// and the form) is one object, Windows, that the shell owns.  Columns and
// rows are 0-based; routines taking a "window" place are relative to the
// usable area of the current window, the others to the screen.
//
// A bad argument goes to W_ERROR: in fatal mode (the mode W_INIT sets, the
// shell's) its box is shown, a key awaited and the program ends with exit
// code 1; otherwise the screen is put back and the routine returns without
// doing its work (with the failure result it names).
#pragma once

#include <array>
#include <cstdint>
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "screen/screen.hpp"

namespace shell {

// The values W_GETKEY gives for the keys the shell tests: characters, and
// scan codes of extended keys (with key_extended set).
namespace wkey {
inline constexpr int Backspace = 8, Enter = 13, Esc = 27;
inline constexpr int Home = 0x47, Up = 0x48, PgUp = 0x49, Left = 0x4B, Right = 0x4D, End = 0x4F,
                     Down = 0x50, PgDn = 0x51, Del = 0x53;
}  // namespace wkey

inline constexpr int kMaxWindows = 15;  // definitions numbered 1-15
inline constexpr int kMaxFields = 32;   // fields of the form
inline constexpr int kNoWindow = 255;   // the number of "no window": the whole screen

// Where the screen's text stands and where its cursor is: the current
// window, or the one a definition keeps while it is open.
struct WindowState {
    int col = 0, row = 0;                    // origin of the usable area on the screen
    int width = screen::kCols, height = screen::kRows;  // size of the usable area
    int cursorCol = 0, cursorRow = 0;        // screen cursor (kept while another window is current)
    bool border = false;
    uint8_t fill = 7;                        // attribute of blanked rows
    int number = kNoWindow;
};

// One window definition.  The buffers cover the whole window, its border
// included, row by row.
struct WindowDef {
    bool defined = false;
    bool open = false;
    int width = 0, height = 0;
    int col = 0, row = 0;              // where it stands on the screen while open
    int cursorCol = 0, cursorRow = 0;  // cursor in the usable area, kept between openings
    bool border = false;
    std::vector<screen::Cell> saveUnder;
    std::vector<screen::Cell> contents;
    WindowState previous;  // the window that was current before it opened
};

// One field of the form: where its text stands, its width, the text it
// edits (the caller's string, which must outlive the form) and its picture.
struct Field {
    int col = 0, row = 0, width = 0;
    std::string* buffer = nullptr;
    std::string picture;
    int fg = 0, bg = 0;
};

class Windows {
  public:
    explicit Windows(screen::Screen& screen);

    // ---- start-up and colours
    // Checks the video mode (2 or 3: colour, mode 3 is set; 7: monochrome,
    // mode 2 is set; any other: three lines on the console and exit code
    // 0), clears the definitions, sets fatal error mode and makes the whole
    // screen the current window, light grey on black.
    void W_INIT();
    void W_FGCOLOR(int value);
    void W_BGCOLOR(int value);
    int W_GETFG() const { return fg_; }
    int W_GETBG() const { return bg_; }

    // ---- cursor and text
    int W_WHEREX() const;
    int W_WHEREY() const;
    void W_GOTOXY(int col, int row);
    void W_DSP1(int col, int row, uint8_t ch);
    void W_POKE(int col, int row, uint8_t ch);
    void W_PUTS(std::string_view text);
    void W_PRTXY(int col, int row, std::string_view text);
    void W_PUTABS(int col, int row, std::string_view text);
    // printf into 256 characters (the text is cut at 255), then W_PRTXY.
    void W_PRINTF(int col, int row, const char* format, ...) __attribute__((format(printf, 4, 5)));
    // Scrolls the usable area of the current window `rows` rows, down when
    // `down` is set, else up; free rows get the fill attribute, and 0 rows
    // blank it all.
    void W_SCROLL(bool down, int rows);

    // ---- saving the screen
    void W_SAVE(int col, int row, int width, int height, std::vector<screen::Cell>& buffer) const;
    void W_RESTORE(int col, int row, int width, int height, const std::vector<screen::Cell>& buffer);
    // The whole screen's cells into one buffer of the library and back (the
    // cursor stays where it is).
    void W_SAVESCR();
    void W_RESTSCR();

    // ---- borders and windows
    // Draws a border of type 0-5 in the current colours, the rectangle first
    // blanked in them when `fill` is set; 1, or 0 after an error.
    int BORDER(int col, int row, int width, int height, int type, bool fill);
    // A new definition; its number 1-15, or 0 after an error.
    int W_DEF(int width, int height, bool border);
    // Opens definition `number` at a screen place; 1, or 0 after an error.
    int W_OPEN(int number, int col, int row, bool clear, int fillAttr, int borderType, int borderFg,
               int borderBg);
    void W_CLOSE();
    void W_REMOVE();

    // ---- keys
    // Waits for a key: its character, or its scan code with key_extended set.
    int W_GETKEY();
    // The bell, once, whatever the count.
    void W_BEEP(int count);

    // ---- fields and forms
    // Edits `buffer` in one line; the ending key (13 Enter or a full field
    // with auto-advance, 27 Esc, or Up or Down with `leave` set).
    int W_INPUT(int col, int row, int width, std::string_view prompt, std::string& buffer,
                std::string_view picture, int fg, int bg, bool autoAdvance, bool leave);
    // Whether a typed character fits a picture character (# 9 A X !).
    static bool W_VALID(uint8_t ch, char picture);
    // Adds a field to the form and shows it: the field's index, -1 when the
    // form is full.
    int W_FIELD(int col, int row, int width, std::string_view prompt, std::string& buffer,
                std::string_view picture, int fg, int bg);
    // Edits the form's fields in turn and empties the form: the ending key
    // (13 or 27; 13 for an empty form).
    int W_FORM(bool autoAdvance);
    void W_CLRFORM() { fields_.clear(); }

    // ---- messages
    void W_ERROR(std::string_view message);
    // A centred box with a double border: the title, up to six lines and a
    // bottom line; waits for a key and gives it back.
    int message_box(int fg, int bg, std::string_view title, std::string_view bottom,
                    std::initializer_list<std::string_view> lines);
    int message_box(int fg, int bg, std::string_view title, std::string_view bottom,
                    const std::vector<std::string>& lines);

    // ---- state
    // Set by W_GETKEY: the last key was an extended key, given by its scan code.
    bool key_extended = false;
    // False when W_INIT found a monochrome adapter.
    bool colourScreen() const { return colour_; }
    // Fatal error mode (W_INIT sets it): W_ERROR ends the program.
    bool fatal = true;
    // The video mode W_INIT finds, when set; else the screen's.  Tests use
    // it for the modes a PC may report that the screen never takes.
    std::optional<int> videoModeOverride;

    const WindowState& current() const { return cur_; }
    const WindowDef& definition(int number) const { return defs_[static_cast<size_t>(number - 1)]; }
    int fieldCount() const { return static_cast<int>(fields_.size()); }
    screen::Screen& screen() { return screen_; }

  private:
    uint8_t attr() const { return static_cast<uint8_t>(fg_ | bg_); }
    bool inWindow(int col, int row) const;
    bool gotoxy(int col, int row);
    void drawBorder(int col, int row, int width, int height, int type);
    void endWindow(bool keepContents);
    int messageBox(int fg, int bg, std::string_view title, std::string_view bottom,
                   const std::vector<std::string_view>& lines);

    screen::Screen& screen_;
    WindowState cur_;
    int fg_ = 7, bg_ = 0;
    bool colour_ = true;
    std::array<WindowDef, kMaxWindows> defs_{};
    std::vector<Field> fields_;
    std::vector<screen::Cell> wholeScreen_;
};

}  // namespace shell
