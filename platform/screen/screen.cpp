/*
 * Holds the screen in memory and queues the keys and mouse events that a back end delivers.
 * Drawing changes memory only; the back end sees it when pump, present, resume or a hand-over
 * passes it a view. Its input comes in through pump, which puts keys into buffer_, with one more
 * in held_ while that is full, and has takeMouse turn mouse states into events. console() makes
 * the program's Screen on first use and has the last frame handed over at exit.
 */
#include "screen/screen.hpp"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>

#include "screen/headless.hpp"

namespace screen {

namespace {

constexpr size_t kBufferKeys = 15;    // 16 slots, one always free
constexpr size_t kMouseQueue = 64;    // mouse events kept for the program
constexpr double kDoubleClick = 0.3;  // seconds between the presses of a double click

}  // namespace

Screen::Screen(std::unique_ptr<Backend> backend) : backend_(std::move(backend)) {}

Screen::~Screen() {
    atExit();
}

View Screen::view() const {
    return View{cells_, cursorCol_, cursorRow_, shape_, beeps_, mouseShown_};
}

// Cells lie row after row, so with 80 columns (5, 2) is cell 165. Null off the screen lets put and
// the others drop what does not fit.
Cell* Screen::at(int col, int row) {
    if (col < 0 || col >= kCols || row < 0 || row >= kRows) return nullptr;
    return &cells_[static_cast<size_t>(row * kCols + col)];
}

// A part off the left edge takes its width with it: column -2, width 5 becomes column 0, width 3.
// A rectangle wholly outside gets width or height 0, never a negative one.
Rect Screen::clip(Rect r) const {
    const int left = std::max(r.col, 0);
    const int top = std::max(r.row, 0);
    const int right = std::min(r.col + r.width, kCols);
    const int bottom = std::min(r.row + r.height, kRows);
    return Rect{left, top, std::max(right - left, 0), std::max(bottom - top, 0)};
}

// ---- cells

void Screen::put(int col, int row, uint8_t ch, uint8_t attr) {
    if (Cell* c = at(col, row)) *c = Cell{ch, attr};
}

void Screen::putText(int col, int row, std::string_view codes, uint8_t attr) {
    for (const char ch : codes) put(col++, row, static_cast<uint8_t>(ch), attr);
}

void Screen::putChars(int col, int row, std::string_view codes) {
    for (const char ch : codes) {
        if (Cell* c = at(col++, row)) c->ch = static_cast<uint8_t>(ch);
    }
}

Cell Screen::get(int col, int row) const {
    if (col < 0 || col >= kCols || row < 0 || row >= kRows) return Cell{};
    return cells_[static_cast<size_t>(row * kCols + col)];
}

void Screen::fill(Rect r, Cell c) {
    r = clip(r);
    for (int y = r.row; y < r.row + r.height; ++y) {
        for (int x = r.col; x < r.col + r.width; ++x) *at(x, y) = c;
    }
}

void Screen::clear(uint8_t attr) {
    fill(Rect{}, Cell{' ', attr});
    setCursor(0, 0);
}

void Screen::scroll(Rect r, int n, uint8_t attr, bool up) {
    r = clip(r);
    if (r.width == 0 || r.height == 0) return;
    if (n <= 0 || n >= r.height) {
        fill(r, Cell{' ', attr});
        return;
    }
    // Rows are copied starting at the edge they move towards, so none is overwritten before it is
    // read. Scrolling rows 0 to 4 down by 2 copies 2 to 4, 1 to 3 and 0 to 2, then blanks 0 and 1.
    for (int i = 0; i < r.height - n; ++i) {
        const int to = up ? r.row + i : r.row + r.height - 1 - i;
        const int from = up ? to + n : to - n;
        std::copy_n(at(r.col, from), r.width, at(r.col, to));
    }
    const int freed = up ? r.row + r.height - n : r.row;
    fill(Rect{r.col, freed, r.width, n}, Cell{' ', attr});
}

void Screen::scrollUp(Rect r, int n, uint8_t attr) {
    scroll(r, n, attr, true);
}

void Screen::scrollDown(Rect r, int n, uint8_t attr) {
    scroll(r, n, attr, false);
}

Saved Screen::save(Rect r) const {
    Saved s{clip(r), {}};
    for (int y = s.rect.row; y < s.rect.row + s.rect.height; ++y) {
        for (int x = s.rect.col; x < s.rect.col + s.rect.width; ++x) s.cells.push_back(get(x, y));
    }
    return s;
}

void Screen::restore(const Saved& s) {
    size_t i = 0;
    for (int y = s.rect.row; y < s.rect.row + s.rect.height; ++y) {
        for (int x = s.rect.col; x < s.rect.col + s.rect.width && i < s.cells.size(); ++x) {
            if (Cell* c = at(x, y)) *c = s.cells[i];
            ++i;
        }
    }
}

// ---- cursor and console

void Screen::setCursor(int col, int row) {
    cursorCol_ = std::clamp(col, 0, kCols - 1);
    cursorRow_ = std::clamp(row, 0, kRows - 1);
}

void Screen::setWindow(Rect r) {
    r = clip(r);
    window_ = r.width > 0 && r.height > 0 ? r : Rect{};
    setCursor(window_.col, window_.row);
}

void Screen::write(std::string_view codes) {
    const int left = window_.col, top = window_.row;
    const int right = left + window_.width - 1, bottom = top + window_.height - 1;
    int col = std::clamp(cursorCol_, left, right);
    int row = std::clamp(cursorRow_, top, bottom);
    const auto lineFeed = [&] {
        if (++row > bottom) {
            scrollUp(window_, 1, textAttr_);
            row = bottom;
        }
    };
    for (const char c : codes) {
        switch (c) {
            case '\r': col = left; break;
            case '\n': lineFeed(); break;
            case '\b':
                if (col > left) --col;
                break;
            case '\a': beep(); break;
            default:
                put(col, row, static_cast<uint8_t>(c), textAttr_);
                // The wrap comes right after the last column is filled, so a text that just fills
                // the bottom row scrolls the window at once.
                if (++col > right) {
                    col = left;
                    lineFeed();
                }
        }
    }
    cursorCol_ = col;
    cursorRow_ = row;
}

Line Screen::readLine(int max) {
    std::string text;
    // The cell before the cursor, across the window's rows.
    const auto back = [&] {
        if (cursorCol_ > window_.col) {
            --cursorCol_;
        } else if (cursorRow_ > window_.row) {
            cursorCol_ = window_.col + window_.width - 1;
            --cursorRow_;
        }
        put(cursorCol_, cursorRow_, ' ', textAttr_);
    };
    for (;;) {
        // The line gets one frame when it ends, not one for each key. Keys are told apart by
        // character, so Ctrl-M ends the line like Enter, and keys with character 0 are ignored.
        const Key k = nextKey(false);
        if (k.ch == '\r') {
            // The frame is taken before the line break, while the typed line is still in place
            // even if the break scrolls the window.
            backend_->handOver(Moment::Line, view());
            write("\r\n");
            return Line{text, false};
        }
        if (k.ch == 27) {
            for (size_t i = 0; i < text.size(); ++i) back();
            backend_->handOver(Moment::Line, view());
            return Line{"", true};
        }
        if (k.ch == '\b') {
            if (!text.empty()) {
                text.pop_back();
                back();
            }
        } else if (k.ch >= 32) {
            if (static_cast<int>(text.size()) < max) {
                text += static_cast<char>(k.ch);
                write(std::string_view(reinterpret_cast<const char*>(&k.ch), 1));
            } else {
                beep();
            }
        }
    }
}

// ---- input

bool Screen::pump(bool wait) {
    // The held key came before anything the back end still has, so it has to find room first;
    // until then the back end is not asked for input, only told of the stall.
    if (held_) {
        if (buffer_.size() >= kBufferKeys) {
            backend_->stalled();
            return false;
        }
        buffer_.push_back(*held_);
        held_.reset();
        return true;
    }
    backend_->present(view());
    const std::optional<Input> in = backend_->next(wait);
    if (!in) return false;
    if (const Key* k = std::get_if<Key>(&*in)) {
        if (buffer_.size() < kBufferKeys) {
            buffer_.push_back(*k);
        } else {
            held_ = *k;
        }
    } else {
        takeMouse(std::get<MouseInput>(*in));
    }
    return true;
}

void Screen::takeMouse(const MouseInput& m) {
    const auto push = [&](MouseEvent e) {
        if (mouseEvents_.size() >= kMouseQueue) mouseEvents_.pop_front();
        mouseEvents_.push_back(e);
    };
    if (m.col != mouse_.col || m.row != mouse_.row) {
        push(MouseEvent{MouseAction::Move, 0, mouse_.buttons, m.col, m.row, false});
    }
    int held = mouse_.buttons;
    for (const int b : {1, 2, 4}) {
        if ((m.buttons & b) == (held & b)) continue;
        // The bits change one at a time, so each event carries the buttons held after it: going
        // from 0 to 3 gives a press of 1 with 1 held, then of 2 with 3 held.
        held ^= b;
        if (m.buttons & b) {
            // A negative time means that there is no first press to pair with. Presses at 1.0 and
            // 1.2 on one cell make a double click; one at 1.3 then starts afresh.
            const bool dbl = b == 1 && m.col == lastPressCol_ && m.row == lastPressRow_ &&
                             lastPressTime_ >= 0 && m.time - lastPressTime_ <= kDoubleClick;
            if (b == 1) {
                // A third press starts a new pair.
                lastPressTime_ = dbl ? -1 : m.time;
                lastPressCol_ = m.col;
                lastPressRow_ = m.row;
            }
            push(MouseEvent{MouseAction::Press, b, held, m.col, m.row, dbl});
        } else {
            push(MouseEvent{MouseAction::Release, b, held, m.col, m.row, false});
        }
    }
    mouse_ = MouseState{m.buttons, m.col, m.row};
}

Key Screen::nextKey(bool frame) {
    while (buffer_.empty()) pump(true);
    const Key k = buffer_.front();
    buffer_.pop_front();
    // The held key takes the freed slot at once, so later input or stuffKey cannot get ahead of
    // it.
    if (held_) {
        buffer_.push_back(*held_);
        held_.reset();
    }
    if (frame) backend_->handOver(Moment::Key, view());
    return k;
}

Key Screen::readKey() {
    return nextKey(true);
}

// The key stays in the buffer for the next read. Mouse inputs on the way are taken in until a key
// comes or the back end has nothing.
std::optional<Key> Screen::testKey() {
    while (buffer_.empty()) {
        if (!pump(false)) return std::nullopt;
    }
    return buffer_.front();
}

bool Screen::stuffKey(Key k) {
    if (buffer_.size() >= kBufferKeys) return false;
    buffer_.push_back(k);
    return true;
}

MouseState Screen::mouseState() {
    pump(false);
    return mouse_;
}

std::optional<MouseEvent> Screen::pollMouse() {
    // One look at the back end: a key it gives waits in the buffer.
    if (mouseEvents_.empty()) pump(false);
    if (mouseEvents_.empty()) return std::nullopt;
    const MouseEvent e = mouseEvents_.front();
    mouseEvents_.pop_front();
    return e;
}

std::optional<Event> Screen::pollEvent() {
    for (;;) {
        // Waiting mouse events go before waiting keys, whichever came first; the back end is asked
        // when both queues are empty.
        if (!mouseEvents_.empty()) {
            const MouseEvent e = mouseEvents_.front();
            mouseEvents_.pop_front();
            return e;
        }
        if (!buffer_.empty()) return nextKey(true);
        if (!pump(false)) return std::nullopt;
    }
}

Event Screen::waitEvent() {
    for (;;) {
        if (auto e = pollEvent()) return *e;
        // This can return without an event, since a mouse state equal to the last one adds none,
        // hence the loop.
        pump(true);
    }
}

// ---- BIOS services

void Screen::beep() {
    ++beeps_;
    backend_->bell();
}

uint32_t Screen::ticks() {
    // The PC timer: 1193182 Hz divided by 65536.
    const auto now = std::chrono::steady_clock::now().time_since_epoch();
    const auto us = std::chrono::duration_cast<std::chrono::microseconds>(now).count();
    // Multiplying first keeps the fraction: one second gives 18 ticks. The clock's start is
    // arbitrary, so only differences between two calls mean anything.
    return static_cast<uint32_t>(static_cast<unsigned long long>(us) * 1193182ULL / 65536ULL /
                                 1000000ULL);
}

bool Screen::setVideoMode(int mode) {
    if (mode != 2 && mode != 3 && mode != 7) return false;
    videoMode_ = mode;
    window_ = Rect{};
    clear();
    return true;
}

void Screen::suspend() {
    backend_->suspend();
}

void Screen::resume() {
    backend_->resume(view());
}

void Screen::present() {
    backend_->present(view());
}

void Screen::atExit() {
    if (ended_) return;
    // Set before the hand-over, so that a second call, from the destructor or the exit handler,
    // adds no second frame.
    ended_ = true;
    backend_->handOver(Moment::Exit, view());
}

// ---- the program's screen

namespace {

Screen* theScreen = nullptr;

void endScreen() {
    if (theScreen) theScreen->atExit();
}

}  // namespace

Screen& console() {
    if (!theScreen) {
        std::unique_ptr<Backend> backend;
        if (std::getenv("VORTA_KEYS")) {
            backend = Headless::fromEnvironment();
        } else {
            backend = makeTerminalBackend();
        }
        theScreen = new Screen(std::move(backend));
        // Exit handlers run in reverse order, so those registered after this still run before the
        // last frame is taken.
        std::atexit(endScreen);
    }
    return *theScreen;
}

std::string vformatText(const char* format, va_list args) {
    va_list again;
    // The first pass uses up the arguments to measure the length, so the second needs a copy. The
    // extra byte holds the closing NUL and is cut off again; a format error gives an empty string.
    va_copy(again, args);
    const int n = std::vsnprintf(nullptr, 0, format, args);
    std::string out(static_cast<size_t>(std::max(n, 0)) + 1, '\0');
    std::vsnprintf(out.data(), out.size(), format, again);
    va_end(again);
    out.resize(static_cast<size_t>(std::max(n, 0)));
    return out;
}

}  // namespace screen
