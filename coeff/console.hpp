// The screen of the sequential tools (the coefficient calculator, the
// averages program, the cultivar addition program, the field information
// program and the code menu): a cursor and colours on the 80x25 text
// screen as the tools use them (rows and columns 1-based, colours set
// foreground and background apart), the two boxes, the standard frame,
// the single-key and line answers, and the end of a tool's run.
#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "screen/screen.hpp"

namespace coeff {

// The tools that share this module; a few routines differ between them.
enum class Tool { Coeffit, Avercoef, Culadd, Plotbook, Lexiview };

// The text colours the tools use.
namespace colour {
inline constexpr int Black = 0, Blue = 1, Grey = 7, LightBlue = 9, Yellow = 14, White = 15;
}

// Thrown to end the tool's run: runTool() catches it and returns the code
// (0 a normal end, 1 an end after an error screen).
struct End {
    int code = 0;
};
[[noreturn]] void endProgram(int code);

// A profile file that cannot be read: runTool() shows the error screen of
// a missing directory and ends with 1.  `error` is the run-time error
// number shown (53 file not found, 76 path not found).
struct FileUnreadable {
    std::string path;
    int error = 53;
};

class Console {
  public:
    Console(screen::Screen& s, Tool tool, std::string title);

    screen::Screen& screen() { return s_; }
    Tool tool() const { return tool_; }
    // The program title ("CULTIVAR ADDITION ..."), named by the error screen.
    const std::string& title() const { return title_; }

    // COLOR foreground, background.
    void color(int foreground, int background);
    uint8_t attr() const { return s_.textAttr(); }
    // CLS: the whole screen in the current colours, the cursor at 1,1.
    void cls();
    // LOCATE row, column (1-based).
    void locate(int row, int column);
    // PRINT text; : the text at the cursor in the current colours, the
    // cursor after it (no wrap: the text is cut at the right edge).
    void print(std::string_view text);
    // PRINT text: the same, then the cursor to column 1 of the next row (the
    // screen scrolls up at the bottom).
    void printLine(std::string_view text = {});
    // LOCATE row, column: PRINT text;
    void at(int row, int column, std::string_view text);
    // Blanks `count` columns of a row from `column` (the cursor stays there).
    void blank(int row, int column, int count);
    void beep() { s_.beep(); }

    // A line answer at the cursor, echoed, ended by ENTER (the cursor moves
    // to the next row) or by Esc (escaped, the text empty).
    screen::Line readLine();

    // The single-key wait: the keyboard is polled until a key comes or the
    // polls run out (nullopt).  The key comes in upper case.  The polls are
    // keyPolls() apart by pollInterval() (500 by 10 ms, 5 s in all), and
    // end at that time at the latest; under a key script each "Idle" item
    // is one poll, and the polls do not wait.
    std::optional<screen::Key> pollKey();
    // Waits for a key that `accept` takes, in upper case.  A key it refuses,
    // or none within the polls, calls `refused` (the screen's hint) and
    // sounds the bell; then the wait starts again.
    screen::Key askKey(const std::function<bool(const screen::Key&)>& accept,
                       const std::function<void()>& refused);
    int keyPolls() const { return keyPolls_; }
    void setKeyPolls(int polls) { keyPolls_ = polls; }
    std::chrono::microseconds pollInterval() const { return pollInterval_; }
    void setPollInterval(std::chrono::microseconds interval) { pollInterval_ = interval; }

  private:
    screen::Screen& s_;
    Tool tool_;
    std::string title_;
    int keyPolls_ = 500;
    std::chrono::microseconds pollInterval_{10000};
};

// The key's character, 13 for ENTER and 27 for Esc.
inline bool isKey(const screen::Key& k, char c) {
    return k.ch == static_cast<uint8_t>(c);
}
inline constexpr char kEnter = 13, kEsc = 27;

// Runs a tool's body and ends it: every End and every unreadable profile
// file comes here.  The colours go back to grey on black and the screen is
// cleared; returns the exit code.
int runTool(Console& con, const std::function<void()>& body);

// The error screen of a missing directory or file: "ERROR n HAS OCCURRED"
// and the hints at column 5, rows 5 to 9; a line is read, then End{1}.
[[noreturn]] void missingDirectoryScreen(Console& con, int error);

// ---- boxes (1-based row and column of the top-left corner; the inside is
// width columns by height rows)

// Blanks the inside of a box drawn with the same four values, in the
// current colours.
void ClearWindow(Console& con, int row, int column, int width, int height);
// Double and single frames: the frame in `frame` on `background`, the
// inside blanked in `fill` on `background`.  The colours stay as set last
// (the frame colour).
void DrawDoubleBox(Console& con, int row, int column, int width, int height, int fill,
                   int background, int frame);
void DrawSingleBox(Console& con, int row, int column, int width, int height, int fill,
                   int background, int frame);

// ---- the standard frame

// The title line of the frame: `left` at the left and `right` at the right
// of 77 characters.
std::string titleLine(std::string_view left, std::string_view right);

struct FrameTexts {
    std::string title;      // 77 characters (titleLine)
    int hintColumn = 6;     // 6 or 8, the program's own
    std::string hint;       // row 22
    std::string hint2;      // row 23 when not empty
};

// The work box: rows 5-20, columns 3-78.
inline constexpr int kWorkRow = 5, kWorkColumn = 3, kWorkWidth = 74, kWorkHeight = 14;

// Draws the frame: the screen cleared, the title band in white on blue on
// rows 1-3, the work box, the hints in yellow, then grey on black for the
// work text.
void drawFrame(Console& con, const FrameTexts& texts);
// Empties the work box between screens.
void clearWorkBox(Console& con);

}  // namespace coeff
