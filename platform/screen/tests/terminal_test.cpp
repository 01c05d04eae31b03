// The terminal back end, seen from outside: the test program runs in a
// pseudo-terminal of its own (TERM=xterm-256color), gets the byte sequences
// a terminal sends for keys and the mouse, and its output is read back.
#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/ioctl.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <chrono>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "vorta/testing.hpp"

namespace {

namespace fs = std::filesystem;
using vortatest::lines;
using vortatest::readText;

// The path is a macro set by the build. As a namespace-scope constant it is ready before any test
// forks, so the child can use its characters as they are.
const fs::path kProg = TERMINAL_TEST_PROG;

// The test program in a pseudo-terminal of the given size.  Nothing here
// waits without a limit: a program that does not end in time is killed.
class PtyRun {
  public:
    // The default of 80 by 25 is the smallest size the program accepts. One column or one line
    // less makes it refuse to start.
    struct Options {
        int cols = 80, rows = 25;
        std::string term = "xterm-256color";
        // Only descriptor 1 is redirected. Input and standard error stay on the pseudo-terminal,
        // so a message sent there still reaches output().
        bool stdoutToFile = false;  // standard output into `outFile` instead
        fs::path outFile;
        static Options size(int c, int r) {
            Options o;
            o.cols = c;
            o.rows = r;
            return o;
        }
    };

    // The child gets the pseudo-terminal as its controlling terminal and the parent keeps the
    // master side. That is why a Ctrl-C byte sent here can become a signal, and why closing the
    // master hangs the program up.
    PtyRun(const std::vector<std::string>& args, const Options& o) {
        struct winsize ws {};
        ws.ws_col = static_cast<unsigned short>(o.cols);
        ws.ws_row = static_cast<unsigned short>(o.rows);
        // The size is set at the fork, so the program finds it in place when it starts. On failure
        // pid_ is -1, which started() reports.
        pid_ = ::forkpty(&master_, nullptr, nullptr, &ws);
        // This branch runs in the child and must never return into the test code. If execv fails,
        // _exit(127) ends it without running the test runner's exit handlers or flushing its
        // copied buffers.
        if (pid_ == 0) {
            ::setenv("TERM", o.term.c_str(), 1);
            // Values inherited from the shell that runs the tests would change the results. Curses
            // lets LINES and COLUMNS override the real size, and ESCDELAY sets how long it waits
            // after an Esc for the rest of a key sequence.
            for (const char* name : {"VORTA_KEYS", "VORTA_KEYS_FD", "VORTA_SCREEN", "LINES", "COLUMNS",
                                     "ESCDELAY"}) {
                ::unsetenv(name);
            }
            if (o.stdoutToFile) {
                const int fd = ::open(o.outFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
                ::dup2(fd, 1);
            }
            // The pointers refer to the strings in kProg and args, which live until execv replaces
            // the process. execv needs the null pointer at the end.
            std::vector<char*> argv{const_cast<char*>(kProg.c_str())};
            for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
            argv.push_back(nullptr);
            ::execv(argv[0], argv.data());
            ::_exit(127);
        }
        // ptsname returns a buffer that a later call may overwrite, so the name is copied. modes()
        // opens the terminal by this name.
        slave_ = ::ptsname(master_);
    }
    // A failed ASSERT leaves a test early, with the program perhaps still running, so it is killed
    // and reaped here. After finish() running() is false, and no signal goes to a process number
    // that may have been given out again.
    ~PtyRun() {
        if (running()) {
            ::kill(pid_, SIGKILL);
            ::waitpid(pid_, &status_, 0);
        }
        if (master_ >= 0) ::close(master_);
    }
    // A copy would close the same descriptor and reap the same process a second time.
    PtyRun(const PtyRun&) = delete;
    PtyRun& operator=(const PtyRun&) = delete;

    bool started() const { return pid_ > 0; }
    pid_t pid() const { return pid_; }
    const std::string& output() const { return out_; }

    // The bytes go out in one write, so that an escape sequence arrives together and its first
    // byte is not taken for a lone Esc. A failed ASSERT leaves just this function, not the calling
    // test.
    void send(const std::string& bytes) { ASSERT_EQ(::write(master_, bytes.data(), bytes.size()), static_cast<ssize_t>(bytes.size())); }

    // Reads what the program writes, for `ms` milliseconds.
    void pump(int ms) {
        const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
        while (std::chrono::steady_clock::now() < end) readSome(10);
    }

    // Reads output until none has come for 100 ms (2 s at most).
    void settle() {
        // Each new output restarts the 100 ms. With output at 0 and 60 ms and none after, this
        // returns at about 160 ms; a program that keeps writing is cut off at 2 s.
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(2);
        auto quietSince = std::chrono::steady_clock::now();
        size_t size = out_.size();
        while (std::chrono::steady_clock::now() < end &&
               std::chrono::steady_clock::now() - quietSince < std::chrono::milliseconds(100)) {
            readSome(10);
            if (out_.size() != size) {
                size = out_.size();
                quietSince = std::chrono::steady_clock::now();
            }
        }
    }

    // Reads output until `done` holds or the time is up; false then.
    bool waitFor(const std::function<bool()>& done, int ms = 5000) {
        // The condition is tested before the clock, so one that already holds succeeds without
        // reading. Reading between the tests makes output() grow for conditions that look at it,
        // and keeps the program from blocking on a full terminal buffer.
        const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
        while (!done()) {
            if (std::chrono::steady_clock::now() >= end) return false;
            readSome(10);
        }
        return true;
    }

    // Waits for the program's end: its wait status, nullopt when it was
    // still running after `ms` (it is killed then).
    std::optional<int> finish(int ms = 5000) {
        // The wait reads output all along, since a program stuck in a write would never end.
        // running() reaps the process and stores its status as soon as it has ended.
        const bool ended = waitFor([&] { return !running(); }, ms);
        // The last bytes may still lie in the terminal's buffer when the process is gone, so they
        // are collected before the caller looks at output().
        pump(50);
        if (!ended) {
            ::kill(pid_, SIGKILL);
            ::waitpid(pid_, &status_, 0);
            // The process is reaped already, and this keeps the destructor from signalling its
            // number again.
            exited_ = true;
            return std::nullopt;
        }
        // This is the raw wait status, to be taken apart with WIFEXITED, WEXITSTATUS, WIFSIGNALED
        // and WTERMSIG.
        return status_;
    }

    // The terminal modes the program left (or has set) on its terminal.
    termios modes() const {
        termios t{};
        // The modes belong to the terminal, not to the process, so they can be read after the
        // program has ended, as long as the master is open. O_NOCTTY keeps the test runner from
        // getting it as its own controlling terminal.
        const int fd = ::open(slave_.c_str(), O_RDWR | O_NOCTTY);
        if (fd >= 0) {
            ::tcgetattr(fd, &t);
            ::close(fd);
        }
        return t;
    }

    // The terminal goes away.
    void hangUp() {
        ::close(master_);
        // With -1 the destructor does not close the descriptor again, and readSome() just sleeps.
        master_ = -1;
    }

    // Setting a new size on the master makes the kernel send SIGWINCH to the terminal's foreground
    // process group, as a real terminal window does.
    void resize(int cols, int rows) {
        struct winsize ws {};
        ws.ws_col = static_cast<unsigned short>(cols);
        ws.ws_row = static_cast<unsigned short>(rows);
        ::ioctl(master_, TIOCSWINSZ, &ws);
    }

  private:
    // waitpid hands out the status once, so exited_ remembers that it was taken and status_ keeps
    // it. WNOHANG makes this a test, not a wait.
    bool running() {
        if (exited_ || pid_ <= 0) return false;
        if (::waitpid(pid_, &status_, WNOHANG) == pid_) exited_ = true;
        return !exited_;
    }
    // Waits at most about `ms` for output and takes up to 4096 bytes, so callers must loop. Every
    // path without data takes some time, which keeps those loops from spinning.
    void readSome(int ms) {
        if (master_ < 0) {
            ::usleep(static_cast<useconds_t>(ms) * 1000);
            return;
        }
        struct pollfd p {master_, POLLIN, 0};
        if (::poll(&p, 1, ms) <= 0) return;
        char buf[4096];
        const ssize_t n = ::read(master_, buf, sizeof buf);
        // When the program's side is closed, poll returns at once and read gives no data. The
        // sleep in the other branch stands in for the wait that poll no longer does.
        if (n > 0) out_.append(buf, static_cast<size_t>(n));
        else ::usleep(static_cast<useconds_t>(ms) * 1000);  // the program's side is closed
    }

    int master_ = -1;
    pid_t pid_ = -1;
    int status_ = 0;
    // Set once the process has been reaped; from then on pid_ must not be signalled or waited for.
    bool exited_ = false;
    std::string slave_;
    std::string out_;
};

// The tests follow the program over two channels: the terminal output held by PtyRun, and a record
// file in the scratch directory. The program appends to that file, so a test that starts it more
// than once must remove the file first.
class TerminalTest : public vortatest::ScratchDirTest {
  protected:
    fs::path record() const { return dir_ / "record.txt"; }
    // The file is read afresh on each call, so conditions given to waitFor() see lines as they are
    // added.
    std::vector<std::string> recorded() const { return lines(readText(record())); }
    // Starts the test program and waits until its screen is shown.
    std::unique_ptr<PtyRun> start(std::vector<std::string> args, PtyRun::Options o = {}) {
        // The program wants the record file right after the mode: {"poll", "300"} becomes poll,
        // the file, 300. The list must therefore hold at least the mode.
        args.insert(args.begin() + 1, record().string());
        auto run = std::make_unique<PtyRun>(args, o);
        EXPECT_TRUE(run->started());
        // The first line is "ready", written after the screen was presented. Tests therefore count
        // from one line, and the first event makes it two. A file left from an earlier run would
        // end this wait too soon.
        EXPECT_TRUE(run->waitFor([&] { return !recorded().empty(); })) << "no screen shown";
        // The record can be ahead of what has been read from the terminal, so the rest of the
        // first screen is collected before tests set marks in the output.
        run->settle();
        return run;
    }
    static bool has(const std::string& text, const std::string& part) {
        return text.find(part) != std::string::npos;
    }
};

// The SGR and the old byte form of a mouse report.
std::string sgrMouse(int b, int col, int row, bool release = false) {
    // Cells count from 0 here and from 1 in the report: button 0 at column 10, row 4 gives
    // "<0;11;5M". A release keeps its button number and differs in the final "m".
    return "\033[<" + std::to_string(b) + ";" + std::to_string(col + 1) + ";" + std::to_string(row + 1) +
           (release ? "m" : "M");
}
std::string byteMouse(int b, int col, int row) {
    // Each value is one byte with 32 added, and the positions one more because they count from 1.
    // Code 3 at column 79, row 24 gives the bytes 35, 112 and 57. Code 3 means a release without
    // naming the button.
    return std::string("\033[M") + static_cast<char>(32 + b) + static_cast<char>(33 + col) +
           static_cast<char>(33 + row);
}

// One program takes all the cases in turn, so its pointer position and held buttons carry over
// from case to case. Moving, adding or removing a mouse case can change what the next ones must
// expect.
TEST_F(TerminalTest, TerminalInputBecomesPcKeysAndMouseEvents) {
    struct Case {
        const char* what;
        std::string bytes;
        std::vector<std::string> expected;  // record lines: scan, character, shift in hex
    };
    // In the last number, Shift counts 2, Ctrl 4 and Alt 8, so Alt-Shift-X has 0a. A press at a
    // new place records a move first. The old-form release names button 4 because the middle
    // button is still down from the case before. Dropped input leaves no line to wait for, so the
    // euro sign and the wheel are followed by an ordinary key. An octal escape ends after three
    // digits, which makes "\0335" Esc and 5.
    const std::vector<Case> cases = {
        {"Up, application form", "\033OA", {"key 48 00 00"}},
        {"Down, normal form", "\033[B", {"key 50 00 00"}},
        {"Left", "\033OD", {"key 4b 00 00"}},
        {"Right", "\033[C", {"key 4d 00 00"}},
        {"Home", "\033OH", {"key 47 00 00"}},
        {"End", "\033[F", {"key 4f 00 00"}},
        {"PgUp", "\033[5~", {"key 49 00 00"}},
        {"PgDn", "\033[6~", {"key 51 00 00"}},
        {"Ins", "\033[2~", {"key 52 00 00"}},
        {"Del", "\033[3~", {"key 53 00 00"}},
        {"F1", "\033OP", {"key 3b 00 00"}},
        {"F10", "\033[21~", {"key 44 00 00"}},
        {"F12", "\033[24~", {"key 86 00 00"}},
        {"Shift-F5, function key 17", "\033[15;2~", {"key 58 00 02"}},
        {"Ctrl-F1, function key 25", "\033[1;5P", {"key 5e 00 04"}},
        {"Alt-F1, function key 49", "\033[1;3P", {"key 68 00 08"}},
        {"Shift-F12, function key 24", "\033[24;2~", {"key 88 00 02"}},
        {"Ctrl-Left, kLFT5", "\033[1;5D", {"key 73 00 04"}},
        {"Ctrl-Right, kRIT5", "\033[1;5C", {"key 74 00 04"}},
        {"Ctrl-Home, kHOM5", "\033[1;5H", {"key 77 00 04"}},
        {"Alt-Up, kUP3", "\033[1;3A", {"key 98 00 08"}},
        {"Shift-Left, kLFT", "\033[1;2D", {"key 4b 00 02"}},
        {"Enter", "\r", {"key 1c 0d 00"}},
        {"Tab", "\t", {"key 0f 09 00"}},
        {"Shift-Tab", "\033[Z", {"key 0f 00 02"}},
        {"Backspace as 127", "\x7f", {"key 0e 08 00"}},
        {"Backspace as 8", "\b", {"key 0e 08 00"}},
        {"Esc alone", "\033", {"key 01 1b 00"}},
        {"Alt-X", "\033x", {"key 2d 00 08"}},
        {"Alt-Shift-X", "\033X", {"key 2d 00 0a"}},
        {"Alt-5", "\0335", {"key 7c 00 08"}},
        {"Alt-Right, Esc before the key", "\033\033[C", {"key 9d 00 08"}},
        {"Ctrl-A", "\x01", {"key 1e 01 04"}},
        {"Ctrl-C is a key", "\x03", {"key 2e 03 04"}},
        {"Ctrl-Z is a key", "\x1a", {"key 2c 1a 04"}},
        {"a", "a", {"key 1e 61 00"}},
        {"A", "A", {"key 1e 41 02"}},
        {"space", " ", {"key 39 20 00"}},
        {"e acute", "\xc3\xa9", {"key 00 82 00"}},
        {"a box corner typed", "\xe2\x95\x94", {"key 00 c9 00"}},
        {"euro sign, no PC glyph: dropped", "\xe2\x82\xacz", {"key 2c 7a 00"}},
        {"SGR left press", sgrMouse(0, 10, 4), {"mouse move 0 0 10 4", "mouse press 1 1 10 4"}},
        {"SGR left release", sgrMouse(0, 10, 4, true), {"mouse release 1 0 10 4"}},
        {"SGR motion, no button", sgrMouse(35, 30, 12), {"mouse move 0 0 30 12"}},
        {"SGR right press", sgrMouse(2, 30, 12), {"mouse press 2 2 30 12"}},
        {"SGR motion with the right button", sgrMouse(34, 31, 12), {"mouse move 0 2 31 12"}},
        {"SGR right release", sgrMouse(2, 31, 12, true), {"mouse release 2 0 31 12"}},
        {"SGR middle press", sgrMouse(1, 79, 24), {"mouse move 0 0 79 24", "mouse press 4 4 79 24"}},
        {"old form, release", byteMouse(3, 79, 24), {"mouse release 4 0 79 24"}},
        {"old form, left press", byteMouse(0, 5, 6), {"mouse move 0 0 5 6", "mouse press 1 1 5 6"}},
        {"wheel: ignored", sgrMouse(64, 5, 6) + "q", {"key 10 71 00"}},
    };
    auto run = start({"events"});
    size_t seen = recorded().size();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        run->send(c.bytes);
        // This waits for at least the expected number of lines; the comparison below runs to the
        // end of the record, so surplus lines already there fail the case.
        const bool got = run->waitFor([&] { return recorded().size() >= seen + c.expected.size(); });
        ASSERT_TRUE(got) << "nothing recorded";
        const auto all = recorded();
        EXPECT_EQ(std::vector<std::string>(all.begin() + static_cast<long>(seen), all.end()), c.expected);
        // Counting from the real end keeps one failed case from shifting all the later ones.
        seen = all.size();
    }
    run->send("\x11");  // Ctrl-Q ends it
    const auto status = run->finish();
    ASSERT_TRUE(status) << "the program did not end";
    EXPECT_TRUE(WIFEXITED(*status) && WEXITSTATUS(*status) == 0);
    // Ctrl-Q itself is not recorded, so any line more would be a late one from the cases above.
    EXPECT_EQ(recorded().size(), seen);
}

// The 16 in the cursor check is the length of "row 25 ends here": the cursor move must follow that
// text directly, with nothing drawn between them.
TEST_F(TerminalTest, CellsGoOutAsUnicodeGlyphsAndTheCursorAsSet) {
    auto run = start({"events"});
    // This is a reference to the growing buffer, so later reads show up in it without another
    // call.
    const std::string& out = run->output();
    // Code 201 and code 253 of the PC set, in UTF-8.
    EXPECT_TRUE(has(out, "\xe2\x95\x94\xe2\x95\x90")) << "no double-lined corner";
    // The text fills columns 2 to 29 and the superscript is put separately in column 30. They come
    // out joined because neighbouring cells of one colour need no cursor move between them.
    EXPECT_TRUE(has(out, "plants/m\xc2\xb2"));
    // The cursor on column 3 of row 4, after the last cell drawn.
    EXPECT_EQ(out.rfind("\033[4;3H"), out.rfind("row 25 ends here") + 16);
    // Its shapes, as xterm's terminal description sets them.
    struct Shape {
        const char* key;
        std::string sequence;
    };
    // Each key asks for a shape other than the one before, so each must cause output.
    for (const Shape& c : std::vector<Shape>{{"h", "\033[?25l"}, {"b", "\033[?12;25h"}, {"u", "\033[?12l\033[?25h"}}) {
        SCOPED_TRACE(c.key);
        run->settle();
        // Output before this point does not count. The settle() above keeps late bytes of the
        // previous step from landing after it.
        const size_t mark = out.size();
        run->send(c.key);
        EXPECT_TRUE(run->waitFor([&] { return has(out.substr(mark), c.sequence); })) << out.substr(mark);
    }
    // Mouse reporting asked for: motion and the SGR form.
    EXPECT_TRUE(has(out, "\033[?1003h"));
    EXPECT_TRUE(has(out, "\033[?1006h"));
    run->send("\x11");
    EXPECT_TRUE(run->finish());
}

TEST_F(TerminalTest, TextColoursAsTheTerminalHasThem) {
    struct Shown {
        const char* text;
        std::vector<std::string> sequences;  // among the 24 bytes before the text
    };
    struct Case {
        const char* term;
        std::vector<Shown> shown;
        // These must appear nowhere in the whole output, not just near a text.
        std::vector<std::string> never;
    };
    const std::vector<Case> cases = {
        // 16 colours: attribute 0x1E bright yellow (ANSI 11) on blue (ANSI 4),
        // 0x8C blinking light red, 0x70 black on grey, 0x1F bright white on blue.
        {"xterm-256color",
         {{" Trial plots ", {"\033[93m", "\033[44m"}},
          {"frost", {"\033[0;5m", "\033[91m", "\033[40m"}},
          {"row 25 ends here", {"\033[30m", "\033[47m"}},
          {"\xe2\x95\x94", {"\033[97m", "\033[44m"}}},
         {"\033[7m", "\033[0;7m"}},
        // 8 colours: the bright ones as bold.
        {"xterm",
         {{" Trial plots ", {"\033[33m", "\033[44m"}},
          {"frost", {"\033[0;1;5m", "\033[31m", "\033[40m"}},
          {"row 25 ends here", {"\033[30m", "\033[47m"}}},
         {"\033[93m", "\033[91m"}},
        // No colours: backgrounds other than black in reverse.
        {"vt100",
         {{" Trial plots ", {"\033[0;1;7m"}}, {"frost", {"\033[0;1;5m"}}, {"row 25 ends here", {"\033[0;7m"}}},
         {"\033[44m", "\033[47m", "\033[33m"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.term);
        // The record must be gone before the next start, or its old "ready" would pass for the new
        // program's.
        std::filesystem::remove(record());
        PtyRun::Options o;
        o.term = c.term;
        auto run = start({"events"}, o);
        const std::string& out = run->output();
        for (const Shown& s : c.shown) {
            SCOPED_TRACE(s.text);
            const size_t at = out.find(s.text);
            ASSERT_NE(at, std::string::npos);
            // Takes up to 24 bytes and stops at the start of the output: a text at 30 gives bytes
            // 6 to 29, one at 10 gives bytes 0 to 9.
            const std::string before = out.substr(at >= 24 ? at - 24 : 0, at >= 24 ? 24 : at);
            for (const std::string& seq : s.sequences) EXPECT_TRUE(has(before, seq)) << before;
        }
        // The message leaves out the Esc byte, so that a failure does not change the colours of
        // the terminal it is printed on.
        for (const std::string& seq : c.never) EXPECT_FALSE(has(out, seq)) << seq.substr(1);
        run->send("\x11");
        EXPECT_TRUE(run->finish());
    }
}

TEST_F(TerminalTest, OnlyChangedCellsAreSent) {
    auto run = start({"events"});
    const size_t mark = run->output().size();
    run->send("z");
    // Two lines are "ready" and the key.
    ASSERT_TRUE(run->waitFor([&] { return recorded().size() == 2; }));
    // The program records the key right after changing the cell, so the cell itself may reach the
    // terminal later than the line.
    run->pump(200);
    const std::string sent = run->output().substr(mark);
    EXPECT_TRUE(has(sent, "z")) << "the changed cell was not sent";
    EXPECT_FALSE(has(sent, "Trial plots")) << "the whole screen was sent again";
    // Sixty bytes leave room for cursor moves, a colour and the character, but not for a row of
    // the screen.
    EXPECT_LT(sent.size(), 60u);
    run->send("\x11");
    EXPECT_TRUE(run->finish());
}

TEST_F(TerminalTest, TooSmallATerminalEndsTheProgramWithCode1) {
    struct Case {
        int cols, rows;
        const char* message;
    };
    for (const Case& c : std::vector<Case>{
             {79, 25, "This program needs a terminal of at least 80 columns and 25 lines (this one has 79 x 25)."},
             {80, 24, "This program needs a terminal of at least 80 columns and 25 lines (this one has 80 x 24)."},
             {40, 12, "(this one has 40 x 12)."}}) {
        SCOPED_TRACE(std::to_string(c.cols) + "x" + std::to_string(c.rows));
        // start() cannot be used, since it waits for a screen that never comes here. The record
        // file is therefore passed by hand.
        PtyRun run({"events", record().string()}, PtyRun::Options::size(c.cols, c.rows));
        const auto status = run.finish();
        ASSERT_TRUE(status) << "the program did not end";
        EXPECT_TRUE(WIFEXITED(*status) && WEXITSTATUS(*status) == 1);
        EXPECT_TRUE(has(run.output(), c.message)) << run.output();
        EXPECT_FALSE(has(run.output(), "\033[?1049h")) << "the terminal was taken over";
        // The program opens the record after its first call for the console, so a missing file
        // shows that it ended inside that call.
        EXPECT_FALSE(fs::exists(record()));
    }
}

TEST_F(TerminalTest, LargerTerminalAndResizes) {
    auto run = start({"events"}, PtyRun::Options::size(100, 30));
    EXPECT_TRUE(has(run->output(), " Trial plots "));
    // Each size in turn: the screen again, or why it is missing.
    struct Step {
        int cols, rows;
        const char* shows;
    };
    // The middle step is too small on purpose: the last one then shows that the program recovers
    // at exactly the least size it accepts.
    for (const Step& s : std::vector<Step>{{120, 40, " Trial plots "},
                                           {70, 20, "needs a terminal of at least 80 columns"},
                                           {80, 25, " Trial plots "}}) {
        SCOPED_TRACE(std::to_string(s.cols) + "x" + std::to_string(s.rows));
        run->settle();
        // The title is already in the output from the start, so each step searches what comes
        // after its own resize.
        const size_t mark = run->output().size();
        run->resize(s.cols, s.rows);
        EXPECT_TRUE(run->waitFor([&] { return has(run->output().substr(mark), s.shows); }))
            << run->output().substr(mark);
    }
    // Keys must still arrive after the spell at too small a size.
    run->send("k");
    EXPECT_TRUE(run->waitFor([&] { return recorded().size() == 2; }));
    run->send("\x11");
    EXPECT_TRUE(run->finish());
}

TEST_F(TerminalTest, WithoutATerminalTheProgramSaysSoAndEndsWithCode1) {
    const fs::path out = dir_ / "out.txt";
    // Standard output not a terminal, standard input one.
    {
        PtyRun::Options o;
        o.stdoutToFile = true;
        o.outFile = out;
        PtyRun run({"events", record().string()}, o);
        const auto status = run.finish();
        ASSERT_TRUE(status);
        EXPECT_TRUE(WIFEXITED(*status) && WEXITSTATUS(*status) == 1);
        // Standard output is a file in this run, so a message seen on the pseudo-terminal came by
        // another descriptor.
        EXPECT_TRUE(has(run.output(), "This program needs a terminal")) << run.output();
    }
    // Neither: standard input from /dev/null, output into files.
    const pid_t pid = ::fork();
    // PtyRun always gives its program a terminal as input, so this case forks by itself.
    if (pid == 0) {
        ::unsetenv("VORTA_KEYS");
        const int in = ::open("/dev/null", O_RDONLY);
        // Truncating removes what the first run left, so the text checked below is from this one.
        const int o = ::open(out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        ::dup2(in, 0);
        ::dup2(o, 1);
        ::dup2(o, 2);
        ::execl(kProg.c_str(), kProg.c_str(), "events", record().c_str(), nullptr);
        ::_exit(127);
    }
    int status = 0;
    // Polls up to 500 times with 10 ms between, about 5 s in all. The loop ends as soon as waitpid
    // reaps the child and fills in the status.
    for (int i = 0; i < 500 && ::waitpid(pid, &status, WNOHANG) == 0; ++i) ::usleep(10000);
    // This gives 0 when the child is still running. If the loop has reaped it, the call fails with
    // -1 and the status found there stands.
    if (::waitpid(pid, &status, WNOHANG) == 0) {
        ::kill(pid, SIGKILL);
        ::waitpid(pid, &status, 0);
        FAIL() << "the program did not end";
    }
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 1);
    EXPECT_TRUE(has(readText(out), "This program needs a terminal")) << readText(out);
}

TEST_F(TerminalTest, SuspendHandsTheTerminalToAChildAndResumeShowsTheScreenAgain) {
    // The program takes the terminal back itself, or leaves that to its
    // next wait for a key.
    for (const std::vector<std::string>& args :
         {std::vector<std::string>{"suspend"}, std::vector<std::string>{"suspend", "noresume"}}) {
        // With "noresume" the program gets a third argument and skips its own resume() call, so
        // its next readKey() has to bring the screen back.
        SCOPED_TRACE(args.size() == 1 ? "resume" : "the next key wait");
        std::filesystem::remove(record());
        auto run = start(args);
        const size_t mark = run->output().size();
        const auto sinceMark = [&] { return run->output().substr(mark); };
        run->send("x");
        ASSERT_TRUE(run->waitFor([&] { return has(sinceMark(), "plain text from the child"); })) << sinceMark();
        // Ctrl-C while the child runs (sleeps) ends the child, not the program.
        run->pump(300);
        // The terminal is in its normal modes now, so this byte becomes SIGINT for the foreground
        // processes instead of a key.
        run->send("\x03");
        // The child sleeps 3 s and about 0.3 s have passed, so a "resumed" line within 2 s means
        // that Ctrl-C cut the sleep short.
        ASSERT_TRUE(run->waitFor([&] { return recorded().size() == 2; }, 2000)) << sinceMark();
        // The child's text is known to be there from the wait above, so the find cannot fail.
        const auto afterChild = [&] {
            const std::string all = sinceMark();
            return all.substr(all.find("plain text from the child"));
        };
        EXPECT_TRUE(run->waitFor([&] { return has(afterChild(), "row 25 ends here"); }));
        run->settle();
        const std::string after = sinceMark();
        const size_t child = after.find("plain text from the child");
        // The child's shell runs stty before it prints its line, so the mode listing falls into
        // the first part.
        const std::string before = after.substr(0, child), resumed = after.substr(child);
        // Back to the normal screen and modes before the child (the child's
        // stty shows line editing and echo on), the program's screen whole
        // again after it.
        EXPECT_TRUE(has(before, "icanon"));
        // "-icanon" contains "icanon", so the check above alone would pass with line editing off.
        EXPECT_FALSE(has(before, "-icanon"));
        // The space at the end keeps other settings such as "-echonl" and "-echoprt" from
        // matching.
        EXPECT_FALSE(has(before, "-echo "));
        EXPECT_TRUE(has(before, "\033[?1049l"));
        EXPECT_TRUE(has(before, "\033[?1000l"));
        EXPECT_TRUE(has(resumed, "\033[?1049h"));
        EXPECT_TRUE(has(resumed, "\033[?1000h"));
        // Texts from the top, middle and last row show that the whole screen was sent again, not
        // just changed cells.
        for (const char* text : {" Trial plots ", "Plot 12: maize", "row 25 ends here", "\xe2\x95\x94"}) {
            EXPECT_TRUE(has(resumed, text)) << text;
        }
        // Keys are read in raw mode again.
        const termios modes = run->modes();
        EXPECT_EQ(modes.c_lflag & (ICANON | ECHO | ISIG), 0u);
        run->send("y");
        const auto status = run->finish();
        ASSERT_TRUE(status);
        EXPECT_TRUE(WIFEXITED(*status) && WEXITSTATUS(*status) == 0);
    }
}

TEST_F(TerminalTest, EveryEndRestoresTheTerminal) {
    struct Case {
        const char* how;
        int signal;  // sent while the program waits, 0 for none
        // "exit" ends with 3 to tell it from a plain return; for the signal cases this is the
        // signal number.
        int code;    // the exit code, or the signal that ended it
    };
    for (const Case& c : std::vector<Case>{
             {"return", 0, 0}, {"exit", 0, 3}, {"wait", SIGTERM, SIGTERM}, {"wait", SIGHUP, SIGHUP}}) {
        SCOPED_TRACE(std::string(c.how) + " " + std::to_string(c.signal));
        std::filesystem::remove(record());
        auto run = start({"end", c.how});
        // The other two ways end the program as soon as its screen is shown, so there is no time
        // at which its raw modes could be read reliably.
        if (c.signal) {
            // Raw modes while the program runs: no echo, no line editing,
            // Ctrl-C no signal.
            const termios raw = run->modes();
            EXPECT_EQ(raw.c_lflag & (ICANON | ECHO | ISIG), 0u);
            ::kill(run->pid(), c.signal);
        }
        const auto status = run->finish();
        ASSERT_TRUE(status) << "the program did not end";
        if (c.signal) {
            // Restoring the terminal must not turn the signal into an ordinary exit: the parent
            // still has to see that the signal ended the program.
            EXPECT_TRUE(WIFSIGNALED(*status) && WTERMSIG(*status) == c.code);
        } else {
            EXPECT_TRUE(WIFEXITED(*status) && WEXITSTATUS(*status) == c.code);
        }
        // The master is still open in `run`, so the terminal and its modes outlast the program.
        const termios restored = run->modes();
        EXPECT_EQ(restored.c_lflag & (ICANON | ECHO | ISIG), static_cast<tcflag_t>(ICANON | ECHO | ISIG));
        EXPECT_TRUE(has(run->output(), "\033[?1049l")) << "the normal screen not back";
        EXPECT_TRUE(has(run->output(), "\033[?1000l")) << "mouse reporting left on";
    }
}

TEST_F(TerminalTest, AHungUpTerminalEndsTheProgram) {
    for (const char* mode : {"events", "poll"}) {
        SCOPED_TRACE(mode);
        std::filesystem::remove(record());
        // The 60 s are far beyond the 3 s allowed below, so the poll cannot end by its own time
        // limit. The two modes cover a blocking wait and repeated key tests.
        auto run = start(std::string(mode) == "poll" ? std::vector<std::string>{"poll", "60000"}
                                                     : std::vector<std::string>{"events"});
        run->hangUp();
        const auto status = run->finish(3000);
        ASSERT_TRUE(status) << "the program went on without its terminal";
        // Closing the master makes the kernel send SIGHUP to the program as leader of the
        // terminal's session.
        EXPECT_TRUE(WIFSIGNALED(*status) && WTERMSIG(*status) == SIGHUP);
    }
}

TEST_F(TerminalTest, KeyTestsPollTheTerminal) {
    {
        // No key: the test finds none, many times, and the wait ends in its time.
        auto run = start({"poll", "300"});
        ASSERT_TRUE(run->finish(3000));
        const auto rec = recorded();
        ASSERT_EQ(rec.size(), 2u);
        // rfind with position 0 looks at the start alone, so this is a prefix test.
        EXPECT_EQ(rec[1].rfind("none ", 0), 0u) << rec[1];
        // The number after "none " counts the key tests. More than 10 in 300 ms means that one
        // took less than 30 ms on average, so the test does not wait for a key.
        EXPECT_GT(std::stol(rec[1].substr(5)), 10);
    }
    std::filesystem::remove(record());
    {
        // A key typed during a long wait ends it at once.
        auto run = start({"poll", "20000"});
        run->send("k");
        // The program would poll for 20 s; ending within 3 s shows that the key stopped it.
        ASSERT_TRUE(run->finish(3000)) << "the key was not seen";
        EXPECT_EQ(recorded().back(), "key 25 6b 00");
    }
}

}  // namespace
