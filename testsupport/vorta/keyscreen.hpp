// A text screen for in-process tests: the keys come from a list the test
// fills, and the screen is kept (as text rows and attributes) each time a
// key is handed to the program, like the frames of a scripted run.
#pragma once

#include <deque>
#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "screen/screen.hpp"

namespace vortatest {

class KeyListBackend : public screen::Backend {
  public:
    struct Frame {
        std::vector<std::string> rows;  // 25 rows of 80 PC codes
        std::vector<std::vector<uint8_t>> attrs;
        int cursorCol = 0, cursorRow = 0;  // 0-based
    };

    std::optional<screen::Input> next(bool wait) override {
        if (keys.empty()) {
            if (!wait) return std::nullopt;
            ADD_FAILURE() << "the program waits for a key the test does not give";
            return screen::typedKey(27);
        }
        const screen::Key k = keys.front();
        keys.pop_front();
        return k;
    }
    void present(const screen::View&) override {}
    void handOver(screen::Moment, const screen::View& v) override {
        Frame f;
        f.cursorCol = v.cursorCol;
        f.cursorRow = v.cursorRow;
        for (int r = 0; r < screen::kRows; ++r) {
            std::string row;
            std::vector<uint8_t> attr;
            for (int c = 0; c < screen::kCols; ++c) {
                const screen::Cell& cell = v.cells[static_cast<size_t>(r * screen::kCols + c)];
                row += static_cast<char>(cell.ch);
                attr.push_back(cell.attr);
            }
            f.rows.push_back(row);
            f.attrs.push_back(attr);
        }
        frames.push_back(f);
    }
    void bell() override { ++bells; }
    bool mousePresent() const override { return false; }
    void suspend() override { ++suspended; }
    void resume(const screen::View&) override { ++resumed; }

    std::deque<screen::Key> keys;
    std::vector<Frame> frames;  // the screen each time a key was taken
    int bells = 0;
    int suspended = 0, resumed = 0;  // hand-overs to child programs and back
};

// A screen on a KeyListBackend.
struct KeyScreen {
    KeyScreen() {
        auto b = std::make_unique<KeyListBackend>();
        backend = b.get();
        screen = std::make_unique<screen::Screen>(std::move(b));
    }
    // Queues keys: a text types its characters; the names Enter, Esc,
    // Backspace, Up, Down, Left and Right give those keys.
    void type(std::initializer_list<std::string> items) {
        for (const std::string& i : items) {
            if (i == "Enter") {
                backend->keys.push_back(screen::typedKey('\r'));
            } else if (i == "Esc") {
                backend->keys.push_back(screen::typedKey(27));
            } else if (i == "Backspace") {
                backend->keys.push_back(screen::typedKey(8));
            } else if (i == "Up" || i == "Down" || i == "Left" || i == "Right") {
                const uint8_t sc = i == "Up"     ? screen::scan::Up
                                   : i == "Down" ? screen::scan::Down
                                   : i == "Left" ? screen::scan::Left
                                                 : screen::scan::Right;
                backend->keys.push_back(screen::Key{sc, 0, 0});
            } else {
                for (const char c : i) backend->keys.push_back(screen::typedKey(static_cast<uint8_t>(c)));
            }
        }
    }
    // The text of screen row `row` (0-based), columns col to col+width-1.
    std::string text(int row, int col = 0, int width = screen::kCols) const {
        std::string s;
        for (int c = col; c < col + width; ++c) s += static_cast<char>(screen->get(c, row).ch);
        return s;
    }
    KeyListBackend* backend = nullptr;
    std::unique_ptr<screen::Screen> screen;
};

}  // namespace vortatest
