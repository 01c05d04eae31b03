#include "screen/screen.hpp"

#include <fcntl.h>
#include <unistd.h>

#include <chrono>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "screen/headless.hpp"
#include "vorta/testing.hpp"

namespace {

using namespace screen;
namespace fs = std::filesystem;

// Screens on the headless back end, with their key script and frame file
// in the test's scratch directory.
class ScreenTest : public vortatest::ScratchDirTest {
  protected:
    void TearDown() override {
        for (const int fd : fds_) ::close(fd);
        vortatest::ScratchDirTest::TearDown();
    }
    std::unique_ptr<Screen> scripted(const std::string& script, bool attrs = false,
                                     const std::string& program = "test") {
        const std::string name = "keys" + std::to_string(fds_.size()) + ".txt";
        vortatest::writeText(dir_ / name, script);
        const int fd = ::open((dir_ / name).c_str(), O_RDONLY);
        fds_.push_back(fd);
        return std::make_unique<Screen>(
            std::make_unique<Headless>(fd, name, 1, frames().string(), attrs, program));
    }
    fs::path frames() const { return dir_ / "frames.txt"; }
    std::vector<std::string> frameLines() const { return vortatest::lines(vortatest::readText(frames())); }
    // The header lines of the frames: each is followed by 25 rows, or by 25
    // rows each with its row of attributes (160 hex digits).
    std::vector<std::string> headers() const {
        const auto lines = frameLines();
        std::vector<std::string> out;
        for (size_t i = 0; i < lines.size();) {
            EXPECT_EQ(lines[i].rfind("--- ", 0), 0u) << "line " << i;
            out.push_back(lines[i]);
            const bool attrs = i + 2 < lines.size() && lines[i + 2].size() == 160 &&
                               lines[i + 2].find_first_not_of("0123456789ABCDEF") == std::string::npos;
            i += attrs ? 51 : 26;
        }
        return out;
    }
    std::vector<int> fds_;
};

// The characters of a row from `col`, `n` wide.
std::string text(const Screen& s, int row, int col = 0, int n = kCols) {
    std::string out;
    for (int c = col; c < col + n; ++c) out += static_cast<char>(s.get(c, row).ch);
    return out;
}

TEST_F(ScreenTest, StartsBlankOnGreyAndClipsEveryWrite) {
    auto s = scripted("");
    for (int r = 0; r < kRows; ++r) {
        for (int c = 0; c < kCols; ++c) ASSERT_EQ(s->get(c, r), (Cell{' ', 7}));
    }
    s->putText(76, 3, "ABCDEFG", 0x1E);  // runs off the right edge
    s->putText(-2, 4, "xyz", 0x1E);      // starts left of the screen
    s->put(80, 0, 'Q', 7);
    s->put(0, 25, 'Q', 7);
    s->put(-1, -1, 'Q', 7);
    EXPECT_EQ(text(*s, 3, 74, 6), "  ABCD");
    EXPECT_EQ(s->get(79, 3), (Cell{'D', 0x1E}));
    EXPECT_EQ(text(*s, 4, 0, 2), "z ");
    EXPECT_EQ(s->get(80, 0), (Cell{' ', 7}));  // reading outside gives a blank
    EXPECT_EQ(text(*s, 0), std::string(80, ' '));

    // A rectangle partly outside fills the part inside.
    s->fill(Rect{78, 23, 5, 5}, Cell{0xB0, 0x40});
    EXPECT_EQ(s->get(79, 24), (Cell{0xB0, 0x40}));
    EXPECT_EQ(s->get(78, 23), (Cell{0xB0, 0x40}));
    EXPECT_EQ(s->get(77, 24), (Cell{' ', 7}));
    // putChars keeps the attributes.
    s->putChars(78, 24, "ab");
    EXPECT_EQ(s->get(78, 24), (Cell{'a', 0x40}));
}

TEST_F(ScreenTest, ScrollMovesRowsInsideTheRectangleOnly) {
    struct Case {
        bool up;
        int n;
        const char* column;  // column 5, rows 0-7, after the scroll
    };
    const Case cases[] = {
        {true, 1, "a23456 h"},  {true, 2, "a3456  h"}, {false, 1, "a 12345h"},
        {false, 3, "a   123h"}, {true, 0, "a      h"}, {true, 6, "a      h"},
        {false, 9, "a      h"},
    };
    for (const Case& c : cases) {
        auto s = scripted("");
        // Columns 4-8: row 0 'a', rows 1-6 their digit, row 7 'h'.
        for (int r = 0; r < 8; ++r) {
            const char ch = r == 0 ? 'a' : r == 7 ? 'h' : static_cast<char>('0' + r);
            s->putText(4, r, std::string(5, ch), 7);
        }
        const Rect rect{5, 1, 3, 6};
        if (c.up) {
            s->scrollUp(rect, c.n, 0x1F);
        } else {
            s->scrollDown(rect, c.n, 0x1F);
        }
        std::string column;
        for (int r = 0; r < 8; ++r) column += static_cast<char>(s->get(5, r).ch);
        EXPECT_EQ(column, c.column) << (c.up ? "up " : "down ") << c.n;
        for (int r = 1; r < 7; ++r) {
            // The columns beside the rectangle keep their rows; the freed
            // rows have the fill attribute across the rectangle.
            EXPECT_EQ(s->get(4, r).ch, '0' + r) << c.n;
            EXPECT_EQ(s->get(8, r).ch, '0' + r) << c.n;
            EXPECT_EQ(s->get(7, r), s->get(5, r)) << c.n;
            if (s->get(5, r).ch == ' ') {
                EXPECT_EQ(s->get(5, r).attr, 0x1F) << c.n << " row " << r;
            }
        }
    }
}

TEST_F(ScreenTest, SaveAndRestoreRectanglesAndTheWholeScreen) {
    auto s = scripted("");
    s->putText(0, 0, "top line", 0x17);
    s->putText(10, 10, "under a window", 0x2F);
    const Saved under = s->save(Rect{8, 9, 20, 3});
    const Saved whole = s->save();
    s->fill(Rect{8, 9, 20, 3}, Cell{' ', 0x70});
    s->putText(9, 10, "window", 0x70);
    s->restore(under);
    EXPECT_EQ(text(*s, 10, 10, 14), "under a window");
    EXPECT_EQ(s->get(10, 10).attr, 0x2F);
    EXPECT_EQ(s->get(8, 9), (Cell{' ', 7}));

    // A rectangle partly off the screen saves and restores what is on it.
    s->putText(75, 24, "edge!", 0x4E);
    const Saved corner = s->save(Rect{75, 23, 10, 5});
    EXPECT_EQ(corner.cells.size(), 10u);
    s->clear(0x11);
    s->restore(corner);
    EXPECT_EQ(text(*s, 24, 75, 5), "edge!");
    EXPECT_EQ(s->get(74, 24), (Cell{' ', 0x11}));

    s->restore(whole);
    EXPECT_EQ(text(*s, 0, 0, 8), "top line");
    EXPECT_EQ(s->get(79, 24), (Cell{' ', 7}));
}

TEST_F(ScreenTest, TeletypeWrapsAndScrollsInsideItsWindow) {
    auto s = scripted("");
    s->putText(0, 4, std::string(80, '-'), 7);
    s->putText(0, 8, std::string(80, '-'), 7);
    s->putText(9, 5, "|", 7);
    s->setWindow(Rect{10, 5, 5, 3});
    s->setTextAttr(0x1E);
    s->write("abcdefgh");
    EXPECT_EQ(text(*s, 5, 10, 5), "abcde");
    EXPECT_EQ(text(*s, 6, 10, 5), "fgh  ");
    EXPECT_EQ(s->cursorCol(), 13);
    EXPECT_EQ(s->cursorRow(), 6);
    EXPECT_EQ(s->get(10, 5).attr, 0x1E);

    // CR back to the left edge, LF down; past the bottom the window scrolls.
    s->write("\rXY\n\n1\n2");
    EXPECT_EQ(text(*s, 5, 10, 5), "     ");
    EXPECT_EQ(text(*s, 6, 10, 5), "  1  ");
    EXPECT_EQ(text(*s, 7, 10, 5), "   2 ");
    EXPECT_EQ(s->get(10, 7).attr, 0x1E);  // the freed row has the text attribute
    // Nothing outside the window moved.
    EXPECT_EQ(text(*s, 4, 8, 8), "--------");
    EXPECT_EQ(text(*s, 8, 8, 8), "--------");
    EXPECT_EQ(text(*s, 5, 9, 1), "|");

    // Backspace stops at the left edge; BEL rings without writing.
    s->write("\r\b\bZ\a");
    EXPECT_EQ(text(*s, 7, 10, 1), "Z");
    EXPECT_EQ(s->beeps(), 1);
    // Writing the last cell of the window's last row scrolls at once.
    s->write("\r12345");
    EXPECT_EQ(text(*s, 6, 10, 5), "12345");
    EXPECT_EQ(text(*s, 7, 10, 5), "     ");
    EXPECT_EQ(s->cursorCol(), 10);
    EXPECT_EQ(s->cursorRow(), 7);
}

TEST_F(ScreenTest, ReadLineEditsAndEndsOnEnterOrEsc) {
    struct Case {
        const char* script;
        int max;
        const char* text;
        bool escaped;
        const char* shown;  // columns 6-15 of row 2 afterwards
        int beeps;
    };
    const Case cases[] = {
        {"text:abx\nBackspace\nc\nEnter\n", 10, "abc", false, "abc       ", 0},
        // Extended keys are ignored; characters beyond the maximum ring the bell.
        {"F1\ntext:abcdef\nLeft\nEnter\n", 4, "abcd", false, "abcd      ", 2},
        {"Backspace\ntext:q\nEnter\n", 4, "q", false, "q         ", 0},
        {"text:typed\nEsc\n", 10, "", true, "          ", 0},
        {"text: 25\xC2\xB0\nEnter\n", 10, " 25\xF8", false, " 25\xF8      ", 0},
        // A PC character typed with scan code 0 is a character, not a special key.
        {"text:\xCE\xB1=2\nEnter\n", 10, "\xE0=2", false, "\xE0=2       ", 0},
    };
    for (const Case& c : cases) {
        auto s = scripted(c.script);
        s->setCursor(0, 2);
        s->write("Name: ");
        const Line line = s->readLine(c.max);
        EXPECT_EQ(line.text, c.text) << c.script;
        EXPECT_EQ(line.escaped, c.escaped) << c.script;
        EXPECT_EQ(text(*s, 2, 6, 10), c.shown) << c.script;
        EXPECT_EQ(s->beeps(), c.beeps) << c.script;
        // Enter goes to the next line; Esc leaves the cursor at the field.
        EXPECT_EQ(s->cursorRow(), c.escaped ? 2 : 3) << c.script;
        EXPECT_EQ(s->cursorCol(), c.escaped ? 6 : 0) << c.script;
    }
    // One frame for the line, showing what was typed.
    const auto lines = frameLines();
    ASSERT_GE(lines.size(), 26u);
    EXPECT_EQ(lines[0], "--- test 1 line cursor=9,2 beeps=0");
    EXPECT_EQ(lines[3].substr(0, 9), "Name: abc");
}

TEST_F(ScreenTest, ReadLineBackspaceCrossesAWrappedRow) {
    auto s = scripted("text:abcd\nBackspace\nBackspace\nBackspace\nEnter\n");
    s->setCursor(77, 0);
    EXPECT_EQ(s->readLine(10).text, "a");
    EXPECT_EQ(text(*s, 0, 77, 3), "a  ");
    EXPECT_EQ(text(*s, 1, 0, 2), "  ");
}

TEST_F(ScreenTest, KeyboardBufferHoldsFifteenKeysInOrder) {
    auto s = scripted("b\n");
    for (int i = 0; i < 15; ++i) {
        EXPECT_TRUE(s->stuffKey(typedKey(static_cast<uint8_t>('A' + i)))) << i;
    }
    EXPECT_FALSE(s->stuffKey(typedKey('Z')));
    EXPECT_EQ(s->keysWaiting(), 15);
    for (int i = 0; i < 15; ++i) EXPECT_EQ(s->readKey().ch, 'A' + i);
    // The script's keys come after the ones in the buffer.
    EXPECT_TRUE(s->stuffKey(typedKey('x')));
    EXPECT_EQ(s->readKey().ch, 'x');
    EXPECT_EQ(s->readKey().ch, 'b');

    // A key the program has tested is in the buffer: a stuffed key follows it.
    auto t = scripted("c\nd\n");
    ASSERT_TRUE(t->testKey().has_value());
    EXPECT_EQ(t->testKey()->ch, 'c');
    EXPECT_TRUE(t->stuffKey(typedKey('y')));
    EXPECT_EQ(t->readKey().ch, 'c');
    EXPECT_EQ(t->readKey().ch, 'y');
    EXPECT_EQ(t->readKey().ch, 'd');
}

TEST_F(ScreenTest, IdleMakesKeyTestsFindNothing) {
    auto s = scripted("Idle 2\na\nIdle 3\nb\n");
    EXPECT_FALSE(s->testKey().has_value());
    EXPECT_FALSE(s->testKey().has_value());
    EXPECT_EQ(s->testKey(), typedKey('a'));
    EXPECT_EQ(s->readKey(), typedKey('a'));
    // A blocking read does not wait out an Idle.
    EXPECT_EQ(s->readKey(), typedKey('b'));
}

TEST_F(ScreenTest, KeysRunOutAsEscThenTheProgramEnds) {
    auto s = scripted("a\n");
    EXPECT_EQ(s->readKey(), typedKey('a'));
    for (int i = 0; i < 100; ++i) ASSERT_EQ(s->readKey().ch, 27) << i;
    EXPECT_EXIT(s->readKey(), testing::ExitedWithCode(124), "key script ran out");
}

TEST_F(ScreenTest, MouseEventsAndDoubleClicks) {
    auto s = scripted("Click 10 5\nClick 10 5\nDoubleClick 3 4\nMouse 3 4 2\nMouse 6 4 0\nq\n");
    const auto ev = [&] {
        const auto e = s->pollMouse();
        EXPECT_TRUE(e.has_value());
        return e.value_or(MouseEvent{});
    };
    struct Want {
        MouseAction action;
        int button, buttons, col, row;
        bool dbl;
    };
    const Want want[] = {
        {MouseAction::Move, 0, 0, 10, 5, false},   {MouseAction::Press, 1, 1, 10, 5, false},
        {MouseAction::Release, 1, 0, 10, 5, false},
        // Two Click lines are no double click.
        {MouseAction::Press, 1, 1, 10, 5, false},  {MouseAction::Release, 1, 0, 10, 5, false},
        {MouseAction::Move, 0, 0, 3, 4, false},    {MouseAction::Press, 1, 1, 3, 4, false},
        {MouseAction::Release, 1, 0, 3, 4, false}, {MouseAction::Press, 1, 1, 3, 4, true},
        {MouseAction::Release, 1, 0, 3, 4, false}, {MouseAction::Press, 2, 2, 3, 4, false},
        {MouseAction::Move, 0, 2, 6, 4, false},    {MouseAction::Release, 2, 0, 6, 4, false},
    };
    int i = 0;
    for (const Want& w : want) {
        const MouseEvent e = ev();
        EXPECT_EQ(e.action, w.action) << i;
        EXPECT_EQ(e.button, w.button) << i;
        EXPECT_EQ(e.buttons, w.buttons) << i;
        EXPECT_EQ(e.col, w.col) << i;
        EXPECT_EQ(e.row, w.row) << i;
        EXPECT_EQ(e.doubleClick, w.dbl) << i;
        ++i;
    }
    // The key after the mouse items waits in the buffer.
    EXPECT_FALSE(s->pollMouse().has_value());
    EXPECT_EQ(s->readKey(), typedKey('q'));
    EXPECT_TRUE(s->mousePresent());
}

TEST_F(ScreenTest, MouseStateAndEventsInScriptOrder) {
    auto s = scripted("Mouse 7 8 1\nx\nMouse 7 8 0\n");
    const MouseState m = s->mouseState();
    EXPECT_EQ(m.buttons, 1);
    EXPECT_EQ(m.col, 7);
    EXPECT_EQ(m.row, 8);
    // A program taking both gets them in the script's order.
    std::vector<std::string> seen;
    for (int i = 0; i < 4; ++i) {
        const Event e = s->waitEvent();
        if (const Key* k = std::get_if<Key>(&e)) {
            seen.push_back(std::string("key ") + static_cast<char>(k->ch));
        } else {
            const auto& me = std::get<MouseEvent>(e);
            seen.push_back(me.action == MouseAction::Press     ? "press"
                           : me.action == MouseAction::Release ? "release"
                                                               : "move");
        }
    }
    EXPECT_EQ(seen, (std::vector<std::string>{"move", "press", "key x", "release"}));
}

TEST_F(ScreenTest, GoldenFrameOfABoxWithArrows) {
    auto s = scripted("Enter\n");
    s->clear(0x17);
    // A double-line box with a single-line divider and the four arrows.
    s->put(2, 1, 0xC9, 0x1F);
    s->put(40, 1, 0xBB, 0x1F);
    s->put(2, 6, 0xC8, 0x1F);
    s->put(40, 6, 0xBC, 0x1F);
    for (int c = 3; c < 40; ++c) {
        s->put(c, 1, 0xCD, 0x1F);
        s->put(c, 6, 0xCD, 0x1F);
        s->put(c, 3, 0xC4, 0x1F);
    }
    for (int r = 2; r < 6; ++r) {
        s->put(2, r, 0xBA, 0x1F);
        s->put(40, r, 0xBA, 0x1F);
    }
    s->put(2, 3, 0xC7, 0x1F);
    s->put(40, 3, 0xB6, 0x1F);
    s->putText(4, 2, " Soybean plot 3 ", 0x1E);
    s->putText(4, 4, "Move: \x18 \x19 \x1A \x1B   Pick: \x11\xC4\xD9", 0x17);
    s->putText(4, 5, "Tmax 31\xF8" "C  \xB0\xB1\xB2\xDB", 0x17);
    s->setCursor(10, 4);
    s->readKey();
    s.reset();
    EXPECT_EQ(vortatest::readText(frames()), vortatest::readText(source_ / "golden_box_frame.txt"));
}

TEST_F(ScreenTest, AttributeRowsFollowEachRow) {
    auto s = scripted("Enter\n", true);
    s->putText(0, 0, "Hi", 0x1E);
    s->put(79, 24, 'z', 0xCF);
    s->readKey();
    const auto lines = frameLines();
    ASSERT_EQ(lines.size(), 1u + 2 * kRows);
    EXPECT_EQ(lines[1].substr(0, 3), "Hi ");
    EXPECT_EQ(lines[2].substr(0, 6), "1E1E07");
    EXPECT_EQ(lines[2].size(), 160u);
    EXPECT_EQ(lines[50].substr(156), "07CF");
}

TEST_F(ScreenTest, FramesAreNumberedAcrossScreensSharingTheFile) {
    // Two screens append in turn, with and without attributes, as a parent
    // and its child do.
    auto a = scripted("a\nb\n", false, "first");
    auto b = scripted("c\n", true, "second");
    a->readKey();
    // Rows that look like headers are no frames.
    b->putText(0, 20, "--- not a header either", 7);
    b->readKey();
    a->putText(0, 0, "--- not a header", 7);
    a->readKey();
    b.reset();
    a->readLine(5);
    a.reset();
    EXPECT_EQ(headers(),
              (std::vector<std::string>{"--- first 1 key cursor=0,0 beeps=0",
                                        "--- second 2 key cursor=0,0 beeps=0",
                                        "--- first 3 key cursor=0,0 beeps=0",
                                        "--- second 4 exit cursor=0,0 beeps=0",
                                        "--- first 5 line cursor=0,0 beeps=0",
                                        "--- first 6 exit cursor=0,0 beeps=0"}));
}

TEST_F(ScreenTest, VideoModesAndTicks) {
    auto s = scripted("");
    EXPECT_EQ(s->videoMode(), 3);
    s->putText(0, 0, "x", 7);
    EXPECT_TRUE(s->setVideoMode(7));
    EXPECT_EQ(s->videoMode(), 7);
    EXPECT_EQ(s->get(0, 0).ch, ' ');
    for (const int bad : {0, 1, 4, 13, 19}) EXPECT_FALSE(s->setVideoMode(bad)) << bad;
    EXPECT_EQ(s->videoMode(), 7);
    EXPECT_EQ(Screen::kDisplayCombination, 0x08);

    const auto start = std::chrono::steady_clock::now();
    const uint32_t t0 = Screen::ticks();
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    const uint32_t t1 = Screen::ticks();
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    EXPECT_NEAR(static_cast<double>(t1 - t0), seconds * 18.2065, 1.5);
}

}  // namespace

namespace {

// A back end of its own, as a terminal back end plugs in: it records what
// the screen asks of it.
class RecordingBackend : public Backend {
  public:
    explicit RecordingBackend(std::vector<std::string>& log) : log_(log) {}
    std::optional<Input> next(bool wait) override {
        log_.push_back(wait ? "wait" : "poll");
        if (inputs_.empty()) return std::nullopt;
        const Input in = inputs_.front();
        inputs_.erase(inputs_.begin());
        return in;
    }
    void present(const View& v) override {
        log_.push_back("present " + std::string(1, static_cast<char>(v.cells[0].ch)));
    }
    void handOver(Moment m, const View&) override {
        log_.push_back(m == Moment::Key ? "key" : m == Moment::Line ? "line" : "exit");
    }
    void bell() override { log_.push_back("bell"); }
    bool mousePresent() const override { return false; }
    void suspend() override { log_.push_back("suspend"); }
    void resume(const View& v) override {
        log_.push_back("resume " + std::string(1, static_cast<char>(v.cells[0].ch)));
    }
    std::vector<Input> inputs_;

  private:
    std::vector<std::string>& log_;
};

TEST(ScreenBackEnd, IsShownTheScreenBeforeEveryWaitAndToldOfEveryHandOver) {
    std::vector<std::string> log;
    auto backend = std::make_unique<RecordingBackend>(log);
    backend->inputs_ = {typedKey('a'), typedKey('\r')};
    RecordingBackend& b = *backend;
    {
        Screen s(std::move(backend));
        EXPECT_FALSE(s.mousePresent());
        s.put(0, 0, 'X', 7);
        EXPECT_EQ(s.readKey(), typedKey('a'));
        s.put(0, 0, 'Y', 7);
        s.beep();
        s.suspend();
        s.resume();
        EXPECT_EQ(s.readLine(5).text, "");
        EXPECT_FALSE(s.testKey().has_value());
        b.inputs_ = {MouseInput{4, 5, 0, 0}};
        EXPECT_EQ(s.mouseState().col, 4);
    }
    EXPECT_EQ(log, (std::vector<std::string>{"present X", "wait", "key", "bell", "suspend",
                                             "resume Y", "present Y", "wait", "line", "present Y",
                                             "poll", "present Y", "poll", "exit"}));
}

}  // namespace
