/*
 * Turns 1-based rows and columns and separate foreground and background colours into calls on the
 * shared text screen, and draws the boxes, frame and key waits on top of them. Cursor and colour
 * live in the screen object, so each call starts where the last one left them, and a colour must
 * be set before the text or clear that uses it. A tool's body runs inside runTool(), and deeper
 * code ends it by throwing, which leads back to one clean-up.
 */
#include "coeff/console.hpp"

#include <algorithm>
#include <chrono>
#include <thread>

namespace coeff {

// Leaves by exception, so destructors run on the way out; call it only beneath runTool(), which
// catches End.
void endProgram(int code) {
    throw End{code};
}

Console::Console(screen::Screen& s, Tool tool, std::string title)
    : s_(s), tool_(tool), title_(std::move(title)) {}

void Console::color(int foreground, int background) {
    // The background goes in bits 4-6 and the foreground in bits 0-3: white (15) on blue (1) gives
    // 16 + 15 = 31.
    s_.setTextAttr(static_cast<uint8_t>((background & 7) << 4 | (foreground & 15)));
}

void Console::cls() {
    s_.clear(attr());
}

void Console::locate(int row, int column) {
    // The screen counts from 0 and takes the column first, so both the base and the order change
    // here.
    s_.setCursor(column - 1, row - 1);
}

void Console::print(std::string_view text) {
    const int col = s_.cursorCol(), row = s_.cursorRow();
    // From zero-based column 70 only 10 characters fit; the rest is dropped.
    const std::string_view shown = text.substr(0, static_cast<size_t>(screen::kCols - col));
    s_.putText(col, row, shown, attr());
    s_.setCursor(col + static_cast<int>(shown.size()), row);
}

void Console::printLine(std::string_view text) {
    print(text);
    // The DOS console's line end, which scrolls at the bottom row.
    s_.setCursor(0, s_.cursorRow());
    // On the bottom row the text moves up instead of the cursor, which stays on that row.
    if (s_.cursorRow() == screen::kRows - 1) {
        s_.scrollUp(screen::Rect{}, 1, attr());
    } else {
        s_.setCursor(0, s_.cursorRow() + 1);
    }
}

void Console::at(int row, int column, std::string_view text) {
    locate(row, column);
    print(text);
}

void Console::blank(int row, int column, int count) {
    at(row, column, std::string(static_cast<size_t>(std::max(count, 0)), ' '));
    locate(row, column);
}

screen::Line Console::readLine() {
    const int col = s_.cursorCol(), row = s_.cursorRow();
    // The window is reset to the full screen before reading, and the saved cursor position is then
    // set again so the answer starts right after its prompt.
    s_.setWindow(screen::Rect{});
    s_.setCursor(col, row);
    // The answer stops short of the last column: from zero-based column 18 it may take 61
    // characters. At least one is allowed.
    return s_.readLine(std::max(screen::kCols - 1 - col, 1));
}

namespace {

screen::Key upper(screen::Key k) {
    if (k.ch >= 'a' && k.ch <= 'z') k.ch = static_cast<uint8_t>(k.ch - 'a' + 'A');
    return k;
}

}  // namespace

std::optional<screen::Key> Console::pollKey() {
    // At the terminal a poll may take longer than its interval (the screen
    // waits a little on an empty keyboard): the polls end at the time they
    // stand for as well.
    const auto deadline = std::chrono::steady_clock::now() + pollInterval_ * keyPolls_;
    for (int poll = 0; poll < keyPolls_; ++poll) {
        if (s_.testKey()) return upper(s_.readKey());
        // A scripted run is limited by the number of polls alone, so neither the deadline nor the
        // sleep applies.
        if (s_.scripted()) continue;
        if (std::chrono::steady_clock::now() >= deadline) break;
        std::this_thread::sleep_for(pollInterval_);
    }
    return std::nullopt;
}

screen::Key Console::askKey(const std::function<bool(const screen::Key&)>& accept,
                            const std::function<void()>& refused) {
    // There is no time-out for the caller: silence only repeats the hint and bell.
    for (;;) {
        const std::optional<screen::Key> k = pollKey();
        if (k && accept(*k)) return *k;
        refused();
        beep();
    }
}

int runTool(Console& con, const std::function<void()>& body) {
    int code = 0;
    try {
        // The inner try is needed because the error screen itself throws End from the handler, and
        // only an enclosing try can catch that.
        try {
            body();
        } catch (const FileUnreadable& e) {
            missingDirectoryScreen(con, e.error);
        }
    } catch (const End& e) {
        code = e.code;
    }
    con.color(colour::Grey, colour::Black);
    con.cls();
    con.screen().atExit();
    return code;
}

void missingDirectoryScreen(Console& con, int error) {
    con.cls();
    con.at(5, 5, "ERROR " + std::to_string(error) + " HAS OCCURRED");
    con.at(6, 5, "MOST LIKELY A NON EXISTENT DIRECTORY HAS BEEN SPECIFIED");
    con.at(7, 5, "CHECK BOTH THE SET STATMENT AND THE CONFIGURATION FILE");
    con.at(9, 5, "PRESS ENTER TO EXIT THE " + con.title());
    con.readLine();
    endProgram(1);
}

// ---- boxes

namespace {

struct BoxChars {
    uint8_t topLeft, topRight, bottomLeft, bottomRight, horizontal, vertical;
};

void drawBox(Console& con, const BoxChars& b, int row, int column, int width, int height, int fill,
             int background, int frame) {
    // Width and height count the inside only, so the box covers width + 2 columns and height + 2
    // rows.
    const std::string across(static_cast<size_t>(std::max(width, 0)), static_cast<char>(b.horizontal));
    const std::string inside(static_cast<size_t>(std::max(width, 0)), ' ');
    const auto line = [&](int r, uint8_t left, bool filled, uint8_t right) {
        con.color(frame, background);
        con.at(r, column, std::string(1, static_cast<char>(left)));
        if (filled) con.color(fill, background);
        con.print(filled ? inside : across);
        con.color(frame, background);
        con.print(std::string(1, static_cast<char>(right)));
    };
    line(row, b.topLeft, false, b.topRight);
    for (int i = 1; i <= height; ++i) line(row + i, b.vertical, true, b.vertical);
    line(row + height + 1, b.bottomLeft, false, b.bottomRight);
}

}  // namespace

void ClearWindow(Console& con, int row, int column, int width, int height) {
    const std::string inside(static_cast<size_t>(std::max(width, 0)), ' ');
    for (int r = row + 1; r <= row + height; ++r) con.at(r, column + 1, inside);
}

void DrawDoubleBox(Console& con, int row, int column, int width, int height, int fill,
                   int background, int frame) {
    drawBox(con, BoxChars{201, 187, 200, 188, 205, 186}, row, column, width, height, fill,
            background, frame);
}

void DrawSingleBox(Console& con, int row, int column, int width, int height, int fill,
                   int background, int frame) {
    drawBox(con, BoxChars{218, 191, 192, 217, 196, 179}, row, column, width, height, fill,
            background, frame);
}

// ---- the standard frame

std::string titleLine(std::string_view left, std::string_view right) {
    constexpr size_t kWidth = 77;
    std::string line(left.substr(0, kWidth));
    const std::string_view tail = right.substr(0, kWidth);
    // The right text takes precedence: with 60 characters left and 30 right, the left is cut to
    // 47.
    if (line.size() + tail.size() > kWidth) line.resize(kWidth - tail.size());
    line.resize(kWidth - tail.size(), ' ');
    line += tail;
    return line;
}

void drawFrame(Console& con, const FrameTexts& texts) {
    using namespace colour;
    con.color(White, Black);
    con.cls();
    con.color(White, Blue);
    for (int row = 1; row <= 3; ++row) con.at(row, 1, std::string(80, ' '));
    DrawDoubleBox(con, 1, 1, 78, 1, White, Blue, White);
    con.color(White, Blue);
    con.at(2, 2, texts.title);
    DrawSingleBox(con, kWorkRow, kWorkColumn, kWorkWidth, kWorkHeight, White, Black, LightBlue);
    con.color(Yellow, Black);
    // 5 + 14 + 3 = 22, one free row below the box's bottom edge on row 20.
    const int hintRow = kWorkRow + kWorkHeight + 3;
    con.blank(hintRow, texts.hintColumn, 70);
    con.print(texts.hint);
    if (!texts.hint2.empty()) {
        con.blank(hintRow + 1, texts.hintColumn, 70);
        con.print(texts.hint2);
    }
    con.color(Grey, Black);
}

void clearWorkBox(Console& con) {
    ClearWindow(con, kWorkRow, kWorkColumn, kWorkWidth, kWorkHeight);
}

}  // namespace coeff
