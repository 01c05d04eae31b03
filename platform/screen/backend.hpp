// What the text screen needs from a back end: input, showing the cells,
// the bell, and handing the terminal over to a child program.
//
// Two back ends exist: the headless one (keys from a script, frames to a
// file; headless.hpp) and the terminal one.  A terminal back end provides
// makeTerminalBackend(); the screen takes it when VORTA_KEYS is not set.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <optional>

#include "screen/keys.hpp"

namespace screen {

inline constexpr int kCols = 80;
inline constexpr int kRows = 25;

// One character cell: a PC character code and its attribute (foreground
// bits 0-3, background bits 4-6, blink bit 7).
struct Cell {
    uint8_t ch = ' ';
    uint8_t attr = 7;
    bool operator==(const Cell&) const = default;
};

enum class CursorShape { Underline, Block, Hidden };

// What a back end shows: the cells row by row, the cursor, the bell count.
struct View {
    const std::array<Cell, kCols * kRows>& cells;
    int cursorCol, cursorRow;
    CursorShape cursorShape;
    int beeps;
    bool mouseShown;
};

// Why the screen is being shown while the program waits.
enum class Moment { Key, Line, Exit };

class Backend {
  public:
    virtual ~Backend() = default;

    // The next input.  With `wait` false, nullopt when none is ready; with
    // `wait` true, blocks until there is input.
    virtual std::optional<Input> next(bool wait) = 0;

    // The program asked for input that the screen could not take from the
    // back end (its keyboard buffer is full); a back end may count these so
    // that a program polling without reading does not spin for ever.
    virtual void stalled() {}

    // Show the screen: called before every wait for input.
    virtual void present(const View& view) = 0;

    // A key or a line is handed to the program, or the program ends:
    // Moment::Exit is the last call, where a terminal restores itself.
    virtual void handOver(Moment moment, const View& view) = 0;

    virtual void bell() = 0;
    virtual bool mousePresent() const = 0;

    // Around a child program or a graphics picture: the terminal is handed
    // over, and afterwards the screen is shown again whole.
    virtual void suspend() = 0;
    virtual void resume(const View& view) = 0;

    // The number of the last frame written (headless), 0 when none.
    virtual int lastFrame() const { return 0; }

    // Keys come from a script rather than a person: a program that polls
    // the keyboard for a while need not wait between its polls.
    virtual bool scripted() const { return false; }
};

// The terminal back end (terminal.cpp, on ncursesw).  Without a usable
// terminal of at least 80x25 it says why and ends the program with exit
// code 1.
std::unique_ptr<Backend> makeTerminalBackend();

}  // namespace screen
