// The 80x25 text screen of the PC, its keyboard and mouse, and the BIOS
// services the programs use with them.
//
// Each program has one screen, console(): the headless back end when the
// environment variable VORTA_KEYS names a key script, else the terminal.
// Programs draw into the cell buffer; the back end shows it whenever the
// program waits for input.  Columns and rows are 0-based; everything that
// writes is clipped to the screen.
#pragma once

#include <array>
#include <cstdarg>
#include <cstdint>
#include <deque>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "screen/backend.hpp"
#include "screen/keys.hpp"

namespace screen {

// A rectangle of cells: left column, top row, width, height.
struct Rect {
    int col = 0, row = 0, width = kCols, height = kRows;
};

// Cells saved from a rectangle, to be put back with restore().
struct Saved {
    Rect rect;
    std::vector<Cell> cells;
};

enum class MouseAction { Press, Release, Move };

struct MouseEvent {
    MouseAction action = MouseAction::Move;
    int button = 0;   // the button pressed or released (1, 2 or 4); 0 for a move
    int buttons = 0;  // the buttons held after the event
    int col = 0, row = 0;
    bool doubleClick = false;  // a second press on the cell within 0.3 s
};

struct MouseState {
    int buttons = 0;
    int col = 0, row = 0;
};

// The answer of readLine.
struct Line {
    std::string text;      // PC codes
    bool escaped = false;  // ended by Esc (the text is empty)
};

// A key or a mouse event, for programs that take both.
using Event = std::variant<Key, MouseEvent>;

class Screen {
  public:
    explicit Screen(std::unique_ptr<Backend> backend);
    ~Screen();
    Screen(const Screen&) = delete;
    Screen& operator=(const Screen&) = delete;

    // ---- cells
    void put(int col, int row, uint8_t ch, uint8_t attr);
    void putText(int col, int row, std::string_view codes, uint8_t attr);
    // Characters only, keeping the cells' attributes.
    void putChars(int col, int row, std::string_view codes);
    Cell get(int col, int row) const;
    void fill(Rect r, Cell c);
    void clear(uint8_t attr = 7);
    // The BIOS scroll: the rectangle's rows move up (or down) n rows, the
    // rows that come free are blanks of `attr`; n of 0 or at least the
    // height blanks it all.
    void scrollUp(Rect r, int n, uint8_t attr);
    void scrollDown(Rect r, int n, uint8_t attr);
    Saved save(Rect r) const;
    Saved save() const { return save(Rect{}); }
    void restore(const Saved& s);

    // ---- cursor
    void setCursor(int col, int row);
    int cursorCol() const { return cursorCol_; }
    int cursorRow() const { return cursorRow_; }
    void setCursorShape(CursorShape s) { shape_ = s; }
    CursorShape cursorShape() const { return shape_; }

    // ---- the DOS console: text attribute, window, teletype output
    void setTextAttr(uint8_t attr) { textAttr_ = attr; }
    uint8_t textAttr() const { return textAttr_; }
    // The text window (clipped to the screen); the cursor goes to its top left.
    void setWindow(Rect r);
    Rect window() const { return window_; }
    // Writes at the cursor in the text attribute: CR to the window's left
    // edge, LF one row down, backspace one column left (not past the edge),
    // BEL the bell; wraps at the right edge and scrolls the window up at the
    // bottom.  A cursor outside the window starts at the nearest cell in it.
    void write(std::string_view codes);
    // Reads a line of at most `max` characters at the cursor, echoed, with
    // Backspace; Enter ends it (the cursor goes to the next line), Esc ends
    // it empty and flagged (the typed text is wiped).  Special keys
    // (character 0) are ignored; a character beyond `max` sounds the bell.
    // The frame of a scripted run is written once, when the line ends.
    Line readLine(int max);

    // ---- keyboard
    // Waits for a key and takes it.
    Key readKey();
    // The key waiting, if any, left in the buffer.
    std::optional<Key> testKey();
    // Appends a key at the buffer's tail as the BIOS buffer takes it: 16
    // slots hold at most 15 keys; false (the key is dropped) when full.
    bool stuffKey(Key k);
    int keysWaiting() const { return static_cast<int>(buffer_.size()); }

    // ---- mouse
    bool mousePresent() const { return backend_->mousePresent(); }
    void showMouse() { mouseShown_ = true; }
    void hideMouse() { mouseShown_ = false; }
    bool mouseShown() const { return mouseShown_; }
    // The state now (takes any mouse input the back end has ready).
    MouseState mouseState();
    // The next mouse event, if one is ready.
    std::optional<MouseEvent> pollMouse();

    // ---- keys and mouse together, in the order they came
    std::optional<Event> pollEvent();
    Event waitEvent();

    // ---- BIOS services
    // The bell (the PC speaker), counted.  The short clicks that some
    // programs sound on every key are silent: they do not call it.
    void beep();
    int beeps() const { return beeps_; }
    // The timer ticks, 18.2 a second, from the steady clock.
    static uint32_t ticks();
    int videoMode() const { return videoMode_; }
    // Modes 2, 3 (colour) and 7 (monochrome) are text modes of 80x25: the
    // screen is cleared; false for any other mode.
    bool setVideoMode(int mode);
    // The display combination code: colour VGA.
    static constexpr int kDisplayCombination = 0x08;

    // ---- child programs and graphics pictures
    void suspend();
    void resume();

    // Shows the screen as the back end does before a wait (tests use it).
    void present();
    // The number of the last frame written (headless), 0 when none.
    int lastFrame() const { return backend_->lastFrame(); }
    // Whether the keys come from a key script (the headless back end).
    bool scripted() const { return backend_->scripted(); }
    // The program ends: the last frame (headless) or the terminal restored.
    void atExit();

  private:
    View view() const;
    Cell* at(int col, int row);
    Rect clip(Rect r) const;
    void scroll(Rect r, int n, uint8_t attr, bool up);
    // Takes one input from the back end into the buffer or the mouse queue;
    // false when none was ready (or no room for a key).
    bool pump(bool wait);
    void takeMouse(const MouseInput& m);
    Key nextKey(bool frame);

    std::unique_ptr<Backend> backend_;
    std::array<Cell, kCols * kRows> cells_{};
    int cursorCol_ = 0, cursorRow_ = 0;
    CursorShape shape_ = CursorShape::Underline;
    uint8_t textAttr_ = 7;
    Rect window_{};
    std::deque<Key> buffer_;
    std::optional<Key> held_;  // a back-end key that found the buffer full
    std::deque<MouseEvent> mouseEvents_;
    MouseState mouse_{};
    bool mouseShown_ = false;
    double lastPressTime_ = -1;
    int lastPressCol_ = -1, lastPressRow_ = -1;
    int beeps_ = 0;
    int videoMode_ = 3;
    bool ended_ = false;
};

// The program's one screen, made on first use from the environment: the
// headless back end when VORTA_KEYS is set, else the terminal.  The frame
// at exit (or the terminal's restoration) is registered with atexit.
Screen& console();

// The text a printf format makes of its arguments, however long.
std::string vformatText(const char* format, va_list args);

}  // namespace screen
