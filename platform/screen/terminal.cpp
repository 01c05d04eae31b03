// The terminal back end: the 80x25 screen on a real terminal through
// ncursesw.
//
// The screen sits at the terminal's top left; a larger terminal leaves the
// rest blank, a smaller one at the start ends the program with exit code 1
// (shrunk while the program runs, the terminal shows why the screen is
// missing until it is large enough again).  Cells go out as the Unicode
// glyphs of their PC codes in the 16 text colours; ncurses sends only the
// cells that changed.  Keys come back as the PC keyboard gives them: the
// scan code, the character and the shift state.  Handed over to a child
// (suspend), the terminal is in its normal modes until resume, or until
// the program waits for a key, which takes it back first.
// curses.h names its terminal type `struct screen`, the name of this
// layer's namespace: in this file the type goes by another name.
#define NCURSES_WIDECHAR 1
#define NCURSES_NOMACROS 1
#define screen curses_screen
#include <curses.h>
#undef screen

#include <langinfo.h>
#include <poll.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <string>
#include <unordered_map>

#include "screen/backend.hpp"
#include "screen/cp437.hpp"


namespace screen {

namespace {

// The PC's colour numbers (blue 1, green 2, cyan 3, red 4, magenta 5,
// brown 6, grey 7, and their bright forms 8-15) as ANSI colour numbers
// (red 1, green 2, yellow 3, blue 4, magenta 5, cyan 6, white 7, +8 bright).
constexpr std::array<short, 16> kAnsi = {0, 4, 2, 6, 1, 5, 3, 7, 8, 12, 10, 14, 9, 13, 11, 15};

// A terminal's Esc key and an Alt prefix differ only by what follows in
// this time (milliseconds), unless ESCDELAY says otherwise.
constexpr int kEscDelay = 50;

// Key tests that find nothing return at once this many times in a row;
// after that each one waits up to a millisecond, so that a program polling
// the keyboard does not keep a processor busy.
constexpr int kFreePolls = 50;

// Key codes of this back end's own, above any that ncurses hands out: the
// two forms of mouse report, and from kOwnKeys on modified cursor keys
// that ncurses does not read by itself.
constexpr int kSgrMouse = 0x7F00, kByteMouse = 0x7F01, kOwnKeys = 0x7E00;

// xterm's mouse modes: all motion, the SGR form of the reports.
constexpr std::string_view kMouseOn = "\033[?1000h\033[?1003h\033[?1006h";
constexpr std::string_view kMouseOff = "\033[?1006l\033[?1003l\033[?1000l";

void writeOut(std::string_view text) {
    while (!text.empty()) {
        const ssize_t n = ::write(1, text.data(), text.size());
        if (n <= 0) return;
        text.remove_prefix(static_cast<size_t>(n));
    }
}

// A program waiting for a key looks at the terminal's size this often
// (milliseconds): a resize signal that comes while the screen is being
// drawn can pass unnoticed.
constexpr int kSizeCheck = 250;

enum class Colours { Sixteen, Eight, None };

std::string tooSmall(int cols, int rows) {
    return "This program needs a terminal of at least " + std::to_string(kCols) +
           " columns and " + std::to_string(kRows) + " lines (this one has " +
           std::to_string(cols) + " x " + std::to_string(rows) + ").";
}

// A key by its key script name ("Ctrl-Left", "Shift-F5").
Key named(std::string_view name) {
    return std::get<Key>(parseScriptLine(name).inputs.at(0));
}

double now() {
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

// The terminal while the program has it (1; 2 with mouse reporting on),
// for the signal handlers.
volatile sig_atomic_t inCurses = 0;

void restoreOnSignal(int sig) {
    if (inCurses) {
        if (inCurses == 2) writeOut(kMouseOff);
        inCurses = 0;
        endwin();
    }
    ::signal(sig, SIG_DFL);
    ::raise(sig);
}

bool hungUp() {
    struct pollfd p {0, POLLIN, 0};
    return ::poll(&p, 1, 0) > 0 && (p.revents & (POLLHUP | POLLERR | POLLNVAL)) != 0;
}

// While a child has the terminal its Ctrl-C and Ctrl-\ reach this program
// too: they are the child's, this program goes on.  (A handler, unlike
// ignoring the signal, is not passed on to the child.)
void childsSignal(int) {}

void handleSignals(void (*interactive)(int)) {
    for (const int sig : {SIGTERM, SIGHUP}) ::signal(sig, restoreOnSignal);
    for (const int sig : {SIGINT, SIGQUIT}) ::signal(sig, interactive);
}

class Terminal : public Backend {
  public:
    Terminal();
    std::optional<Input> next(bool wait) override;
    void stalled() override { idleWait(); }
    void present(const View& view) override;
    void handOver(Moment moment, const View& view) override;
    void bell() override {
        if (active_) beep();
    }
    bool mousePresent() const override { return mouse_; }
    void suspend() override;
    void resume(const View& view) override;

  private:
    void takeBack();
    void setUpKeys();
    void setUpColours();
    void startMouse();
    cchar_t glyph(Cell c) const;
    void drawCell(int index);
    void redrawAll();
    void placeCursor();
    void resized();
    void checkSize();
    bool followSize();
    std::optional<Input> special(int code, bool alt);
    std::optional<Input> character(wchar_t wc, bool alt);
    std::optional<Input> escape();
    std::optional<MouseInput> mouseReport(bool sgr);
    void mouseReporting(bool on);
    void idleWait();

    bool active_ = false;  // the terminal is in the program's mode
    bool ended_ = false;   // the program has ended, the terminal restored
    bool small_ = false;   // shrunk below 80x25 while running
    Colours colours_ = Colours::None;
    bool mouse_ = false;
    int buttons_ = 0;
    std::array<Cell, kCols * kRows> shown_{};
    bool shownValid_ = false;
    int cursorCol_ = 0, cursorRow_ = 0;
    CursorShape shape_ = CursorShape::Underline;
    int cursorVisibility_ = -1;  // as last set with curs_set
    std::unordered_map<int, Key> keys_;
    std::deque<Input> pending_;
    int emptyPolls_ = 0;
};

Terminal::Terminal() {
    if (!::isatty(0) || !::isatty(1)) {
        std::fprintf(stderr,
                     "This program needs a terminal: its standard input and output are not one "
                     "(to run it without one, set VORTA_KEYS to a key script).\n");
        std::exit(1);
    }
    std::setlocale(LC_ALL, "");
    if (std::strcmp(nl_langinfo(CODESET), "UTF-8") != 0) {
        // The glyphs go out as UTF-8 whatever the locale says.
        std::setlocale(LC_CTYPE, "C.UTF-8");
    }
    struct winsize ws {};
    if (::ioctl(1, TIOCGWINSZ, &ws) == 0 && ws.ws_col > 0 && ws.ws_row > 0 &&
        (ws.ws_col < kCols || ws.ws_row < kRows)) {
        std::fprintf(stderr, "%s\n", tooSmall(ws.ws_col, ws.ws_row).c_str());
        std::exit(1);
    }
    if (!std::getenv("ESCDELAY")) set_escdelay(kEscDelay);
    if (!newterm(nullptr, stdout, stdin)) {
        const char* term = std::getenv("TERM");
        std::fprintf(stderr, "This program cannot use the terminal (TERM=%s).\n", term ? term : "");
        std::exit(1);
    }
    active_ = true;
    inCurses = 1;
    int rows = 0, cols = 0;
    getmaxyx(stdscr, rows, cols);
    if (cols < kCols || rows < kRows) {
        endwin();
        inCurses = 0;
        std::fprintf(stderr, "%s\n", tooSmall(cols, rows).c_str());
        std::exit(1);
    }
    handleSignals(restoreOnSignal);
    raw();
    noecho();
    nonl();
    intrflush(stdscr, FALSE);
    keypad(stdscr, TRUE);
    meta(stdscr, TRUE);
    setUpKeys();
    setUpColours();
    startMouse();
    if (mouse_) inCurses = 2;
    werase(stdscr);
}

void Terminal::setUpKeys() {
    const auto add = [&](int code, std::string_view name) {
        if (code > 0) keys_.emplace(code, named(name));
    };
    add(KEY_UP, "Up");
    add(KEY_DOWN, "Down");
    add(KEY_LEFT, "Left");
    add(KEY_RIGHT, "Right");
    add(KEY_HOME, "Home");
    add(KEY_END, "End");
    add(KEY_PPAGE, "PgUp");
    add(KEY_NPAGE, "PgDn");
    add(KEY_IC, "Ins");
    add(KEY_DC, "Del");
    add(KEY_A1, "Home");
    add(KEY_A3, "PgUp");
    add(KEY_C1, "End");
    add(KEY_C3, "PgDn");
    add(KEY_BTAB, "Shift-Tab");
    add(KEY_BACKSPACE, "Backspace");
    add(KEY_ENTER, "Enter");
    add(KEY_SLEFT, "Shift-Left");
    add(KEY_SRIGHT, "Shift-Right");
    add(KEY_SR, "Shift-Up");
    add(KEY_SF, "Shift-Down");
    add(KEY_SHOME, "Shift-Home");
    add(KEY_SEND, "Shift-End");
    add(KEY_SPREVIOUS, "Shift-PgUp");
    add(KEY_SNEXT, "Shift-PgDn");
    add(KEY_SIC, "Shift-Ins");
    add(KEY_SDC, "Shift-Del");
    // The terminal's function keys 13-24 are F1-F12 with Shift, 25-36 with
    // Ctrl, 37-48 with Ctrl and Shift, 49-60 with Alt, 61-63 with Alt and Shift.
    const std::array<std::string_view, 5> fnPrefix = {"", "Shift-", "Ctrl-", "Ctrl-Shift-", "Alt-"};
    for (int group = 0; group < 5; ++group) {
        for (int f = 1; f <= 12; ++f) {
            add(KEY_F(group * 12 + f), std::string(fnPrefix[group]) + "F" + std::to_string(f));
        }
    }
    for (int f = 1; f <= 3; ++f) add(KEY_F(60 + f), "Alt-Shift-F" + std::to_string(f));

    // Cursor keys in the normal and the application form, and the forms of
    // other common terminals, where the terminal description lacks them.
    const std::array<std::pair<const char*, int>, 20> extra = {{
        {"\033[A", KEY_UP},    {"\033[B", KEY_DOWN},  {"\033[C", KEY_RIGHT}, {"\033[D", KEY_LEFT},
        {"\033OA", KEY_UP},    {"\033OB", KEY_DOWN},  {"\033OC", KEY_RIGHT}, {"\033OD", KEY_LEFT},
        {"\033[H", KEY_HOME},  {"\033[F", KEY_END},   {"\033OH", KEY_HOME},  {"\033OF", KEY_END},
        {"\033[1~", KEY_HOME}, {"\033[4~", KEY_END},  {"\033[7~", KEY_HOME}, {"\033[8~", KEY_END},
        {"\033OP", KEY_F(1)},  {"\033OQ", KEY_F(2)},  {"\033OR", KEY_F(3)},  {"\033OS", KEY_F(4)},
    }};
    for (const auto& [seq, code] : extra) {
        if (key_defined(seq) == 0) define_key(seq, code);
    }

    // The modified cursor keys under their extended names: kLFT5 is
    // Ctrl-Left, kUP3 Alt-Up; 2 is Shift, 3 Alt, 4 Shift-Alt, 5 Ctrl,
    // 6 Ctrl-Shift, 7 Ctrl-Alt.
    use_extended_names(TRUE);
    int ownCode = kOwnKeys;
    const std::array<std::pair<const char*, std::string_view>, 10> bases = {{
        {"UP", "Up"}, {"DN", "Down"}, {"LFT", "Left"}, {"RIT", "Right"}, {"HOM", "Home"},
        {"END", "End"}, {"PRV", "PgUp"}, {"NXT", "PgDn"}, {"IC", "Ins"}, {"DC", "Del"},
    }};
    const std::array<std::string_view, 8> modifier = {"", "", "Shift-", "Alt-", "Shift-Alt-",
                                                      "Ctrl-", "Ctrl-Shift-", "Ctrl-Alt-"};
    for (const auto& [cap, name] : bases) {
        for (int m = 2; m <= 7; ++m) {
            const std::string capName = "k" + std::string(cap) + (m == 2 ? "" : std::to_string(m));
            char* seq = tigetstr(capName.c_str());
            if (seq == nullptr || seq == reinterpret_cast<char*>(-1)) continue;
            int code = key_defined(seq);
            if (code == 0) {
                // Not a key ncurses reads yet: a code of this back end's own.
                code = ownCode++;
                define_key(seq, code);
            }
            if (code > 0 && !keys_.contains(code)) {
                keys_.emplace(code, named(std::string(modifier[static_cast<size_t>(m)]) + std::string(name)));
            }
        }
    }
}

void Terminal::setUpColours() {
    if (!has_colors() || start_color() == ERR) return;
    // Pair bg * n + fg for n foregrounds; pair 0 is the terminal's own
    // colours, so black on black, which shows nothing but blanks, takes
    // the pair of grey on black.
    const auto pairs = [](int n) {
        for (int bg = 0; bg < 8; ++bg) {
            for (int fg = 0; fg < n; ++fg) {
                if (bg == 0 && fg == 0) continue;
                init_pair(static_cast<short>(bg * n + fg), kAnsi[static_cast<size_t>(fg)],
                          kAnsi[static_cast<size_t>(bg)]);
            }
        }
    };
    if (COLORS >= 16 && COLOR_PAIRS >= 8 * 16) {
        colours_ = Colours::Sixteen;
        pairs(16);
    } else if (COLORS >= 8 && COLOR_PAIRS >= 8 * 8) {
        colours_ = Colours::Eight;
        pairs(8);
    }
}

void Terminal::startMouse() {
    // The terminal reports the mouse as xterm does: presses, releases and
    // every motion, in the SGR form where it has it (ESC [ < b ; x ; y M or
    // m), else in the old byte form (ESC [ M b x y).  ncurses' own reading
    // of the mouse loses the buttons held during motion, so this back end
    // reads the reports itself.
    char* kmous = tigetstr("kmous");
    if (kmous == nullptr || kmous == reinterpret_cast<char*>(-1) || !*kmous) return;
    mousemask(0, nullptr);
    for (const auto& [seq, code] : {std::pair{"\033[<", kSgrMouse}, std::pair{"\033[M", kByteMouse}}) {
        define_key(seq, 0);
        define_key(seq, code);
    }
    mouse_ = true;
    mouseReporting(true);
}

void Terminal::mouseReporting(bool on) {
    if (mouse_) writeOut(on ? kMouseOn : kMouseOff);
}

cchar_t Terminal::glyph(Cell c) const {
    const int fg = c.attr & 15, bg = (c.attr >> 4) & 7;
    const bool unseen = fg == 0 && bg == 0;  // black on black
    attr_t a = (c.attr & 0x80) ? A_BLINK : A_NORMAL;
    short pair = 0;
    switch (colours_) {
        case Colours::Sixteen: pair = static_cast<short>(unseen ? 7 : bg * 16 + fg); break;
        case Colours::Eight:
            pair = static_cast<short>(unseen ? 7 : bg * 8 + (fg & 7));
            if (fg & 8) a |= A_BOLD;
            break;
        case Colours::None:
            if (bg != 0) a |= A_REVERSE;
            if (fg & 8) a |= A_BOLD;
            break;
    }
    const wchar_t text[2] = {unseen ? L' ' : static_cast<wchar_t>(cp437::unicode(c.ch)), L'\0'};
    cchar_t out{};
    setcchar(&out, text, a, pair, nullptr);
    return out;
}

void Terminal::drawCell(int index) {
    const cchar_t g = glyph(shown_[static_cast<size_t>(index)]);
    mvwadd_wch(stdscr, index / kCols, index % kCols, &g);
}

void Terminal::redrawAll() {
    if (small_) {
        int rows = 0, cols = 0;
        getmaxyx(stdscr, rows, cols);
        werase(stdscr);
        mvwaddnstr(stdscr, 0, 0, tooSmall(cols, rows).c_str(), -1);
        curs_set(0);
        cursorVisibility_ = 0;
        wrefresh(stdscr);
        return;
    }
    werase(stdscr);
    for (int i = 0; i < kCols * kRows; ++i) drawCell(i);
    placeCursor();
    wrefresh(stdscr);
}

void Terminal::placeCursor() {
    const int visibility = shape_ == CursorShape::Hidden ? 0 : shape_ == CursorShape::Block ? 2 : 1;
    if (visibility != cursorVisibility_) {
        // A terminal without a block cursor shows its normal one.
        if (curs_set(visibility) == ERR && visibility == 2) curs_set(1);
        cursorVisibility_ = visibility;
    }
    wmove(stdscr, cursorRow_, cursorCol_);
}

void Terminal::present(const View& view) {
    if (!active_) return;
    bool changed = !shownValid_;
    for (int i = 0; i < kCols * kRows; ++i) {
        const Cell c = view.cells[static_cast<size_t>(i)];
        if (shownValid_ && c == shown_[static_cast<size_t>(i)]) continue;
        shown_[static_cast<size_t>(i)] = c;
        if (!small_) drawCell(i);
        changed = true;
    }
    if (view.cursorCol != cursorCol_ || view.cursorRow != cursorRow_ || view.cursorShape != shape_) {
        cursorCol_ = view.cursorCol;
        cursorRow_ = view.cursorRow;
        shape_ = view.cursorShape;
        changed = true;
    }
    if (!shownValid_) {
        shownValid_ = true;
        redrawAll();
    } else if (changed && !small_) {
        placeCursor();
        wrefresh(stdscr);
    }
}

bool Terminal::followSize() {
    struct winsize ws {};
    if (::ioctl(1, TIOCGWINSZ, &ws) != 0 || ws.ws_col == 0 || ws.ws_row == 0) return false;
    int rows = 0, cols = 0;
    getmaxyx(stdscr, rows, cols);
    if (ws.ws_row == rows && ws.ws_col == cols) return false;
    resizeterm(ws.ws_row, ws.ws_col);
    return true;
}

void Terminal::checkSize() {
    if (followSize()) resized();
}

void Terminal::resized() {
    int rows = 0, cols = 0;
    getmaxyx(stdscr, rows, cols);
    small_ = cols < kCols || rows < kRows;
    cursorVisibility_ = -1;
    clearok(curscr, TRUE);
    if (shownValid_ || small_) redrawAll();
}

void Terminal::handOver(Moment moment, const View&) {
    if (moment != Moment::Exit || ended_) return;
    ended_ = true;
    if (!active_) return;  // handed over: already restored
    active_ = false;
    inCurses = 0;
    endwin();
    mouseReporting(false);
    std::fflush(stdout);
}

void Terminal::suspend() {
    if (!active_) return;
    active_ = false;
    inCurses = 0;
    def_prog_mode();
    endwin();
    mouseReporting(false);
    handleSignals(childsSignal);
    std::fflush(stdout);
}

void Terminal::takeBack() {
    reset_prog_mode();
    handleSignals(restoreOnSignal);
    active_ = true;
    inCurses = mouse_ ? 2 : 1;
    mouseReporting(true);
    followSize();  // the size may have changed meanwhile
    int rows = 0, cols = 0;
    getmaxyx(stdscr, rows, cols);
    small_ = cols < kCols || rows < kRows;
    cursorVisibility_ = -1;
    clearok(curscr, TRUE);
}

void Terminal::resume(const View& view) {
    if (active_ || ended_) return;
    takeBack();
    shownValid_ = false;
    present(view);
}

void Terminal::idleWait() {
    if (++emptyPolls_ > kFreePolls) {
        struct pollfd p {0, POLLIN, 0};
        ::poll(&p, 1, 1);
    }
}

std::optional<MouseInput> Terminal::mouseReport(bool sgr) {
    // The rest of the report follows the prefix at once.
    wtimeout(stdscr, 100);
    const auto take = [&]() -> int {
        wint_t wc = 0;
        return wget_wch(stdscr, &wc) == OK ? static_cast<int>(wc) : -1;
    };
    int b = 0, x = 0, y = 0;
    bool release = false;
    if (sgr) {
        std::array<int, 3> field{};
        size_t n = 0;
        for (int i = 0; i < 24; ++i) {
            const int c = take();
            if (c >= '0' && c <= '9' && field[n] < 10000) {
                field[n] = field[n] * 10 + (c - '0');
            } else if (c == ';' && n < 2) {
                ++n;
            } else if ((c == 'M' || c == 'm') && n == 2) {
                release = c == 'm';
                break;
            } else {
                return std::nullopt;
            }
        }
        b = field[0];
        x = field[1];
        y = field[2];
    } else {
        b = take() - 32;
        x = take() - 32;
        y = take() - 32;
        if (b < 0 || x < 1 || y < 1) return std::nullopt;
        release = (b & 3) == 3 && !(b & 32);
    }
    if (b & 64) return std::nullopt;  // the wheel
    // Bits 0-1 name the button (left, middle, right; 3 none); 32 is motion.
    constexpr std::array<int, 3> pcButton = {1, 4, 2};
    const int which = b & 3;
    if (which == 3) {
        if (release || (b & 32)) buttons_ = 0;  // the old form's release, or motion with none held
    } else if (release) {
        buttons_ &= ~pcButton[static_cast<size_t>(which)];
    } else {
        buttons_ |= pcButton[static_cast<size_t>(which)];
    }
    return MouseInput{std::clamp(x - 1, 0, kCols - 1), std::clamp(y - 1, 0, kRows - 1), buttons_, now()};
}

std::optional<Input> Terminal::special(int code, bool alt) {
    if (code == KEY_RESIZE) {
        resized();
        return std::nullopt;
    }
    if (code == kSgrMouse || code == kByteMouse) {
        if (auto m = mouseReport(code == kSgrMouse)) return *m;
        return std::nullopt;
    }
    const auto it = keys_.find(code);
    if (it == keys_.end()) return std::nullopt;
    Key k = it->second;
    if (alt && !(k.shift & kAlt)) {
        // Esc before a key: the terminal's form of Alt with it.
        std::string name = "Alt-";
        for (const char* n : {"Up", "Down", "Left", "Right", "Home", "End", "PgUp", "PgDn", "Ins", "Del",
                              "Enter", "Backspace", "Tab"}) {
            if (named(n) == Key{k.scan, k.ch, 0}) return named(name + n);
        }
        for (int f = 1; f <= 12; ++f) {
            const std::string fn = "F" + std::to_string(f);
            if (named(fn) == Key{k.scan, k.ch, 0}) return named(name + fn);
        }
    }
    return k;
}

std::optional<Input> Terminal::character(wchar_t wc, bool alt) {
    const auto controlKey = [](wchar_t c) -> std::optional<Key> {
        switch (c) {
            case 0: return named("Ctrl-2");
            case 8:
            case 127: return named("Backspace");
            case 9: return named("Tab");
            case 13: return named("Enter");
            case 27: return named("Esc");
            case 28: return named("Ctrl-\\");
            case 29: return named("Ctrl-]");
            case 30: return named("Ctrl-6");
            case 31: return named("Ctrl--");
            default: break;
        }
        if (c >= 1 && c <= 26) return named(std::string("Ctrl-") + static_cast<char>('A' + c - 1));
        return std::nullopt;
    };
    if (alt) {
        // Alt with a letter, digit or punctuation key; Alt-Shift-X as the
        // PC gives it, Alt with Shift held.
        if (wc > 32 && wc < 127) {
            try {
                Key k = named(std::string("Alt-") + static_cast<char>(wc));
                if (wc >= 'A' && wc <= 'Z') k.shift |= kShift;
                return k;
            } catch (const ScriptError&) {
            }
        }
        if (wc == 8 || wc == 127) return named("Alt-Backspace");
        if (wc == 13) return named("Alt-Enter");
        if (wc == 9) return named("Alt-Tab");
        // Nothing the PC makes of Alt with it: the Esc, then the key.
        if (auto k = character(wc, false)) pending_.push_back(*k);
        return named("Esc");
    }
    if (wc < 32 || wc == 127) return controlKey(wc);
    const std::optional<uint8_t> code = cp437::fromUnicode(static_cast<char32_t>(wc));
    if (!code) return std::nullopt;  // no PC glyph: dropped
    return typedKey(*code);
}

std::optional<Input> Terminal::escape() {
    // ncurses has already waited ESCDELAY for a key sequence; what has come
    // since is the key that Alt was held with.
    wint_t wc = 0;
    wtimeout(stdscr, 0);
    const int r = wget_wch(stdscr, &wc);
    if (r == KEY_CODE_YES) {
        if (wc == kSgrMouse || wc == kByteMouse || wc == KEY_RESIZE) {
            if (auto in = special(static_cast<int>(wc), false)) pending_.push_back(*in);
            return named("Esc");
        }
        return special(static_cast<int>(wc), true);
    }
    if (r == OK) {
        if (wc == 27) {
            pending_.push_back(named("Esc"));
            return named("Esc");
        }
        return character(static_cast<wchar_t>(wc), true);
    }
    return named("Esc");
}

std::optional<Input> Terminal::next(bool wait) {
    if (!pending_.empty()) {
        const Input in = pending_.front();
        pending_.pop_front();
        return in;
    }
    if (!active_) {
        if (!wait) return std::nullopt;
        // The program has ended: no key can come.
        if (ended_) return named("Esc");
        // A key asked for while the terminal is handed over: the terminal
        // comes back first, with the screen as last shown.
        takeBack();
        redrawAll();
    }
    for (;;) {
        wtimeout(stdscr, wait ? kSizeCheck : (emptyPolls_ >= kFreePolls ? 1 : 0));
        wint_t wc = 0;
        const int r = wget_wch(stdscr, &wc);
        std::optional<Input> in;
        if (r == KEY_CODE_YES) {
            in = special(static_cast<int>(wc), false);
        } else if (r == OK) {
            in = wc == 27 ? escape() : character(static_cast<wchar_t>(wc), false);
        } else if (hungUp()) {
            // The terminal is gone (a hang-up without its signal): the end
            // a hang-up brings.
            ::raise(SIGHUP);
        } else if (!wait) {
            ++emptyPolls_;
            return std::nullopt;
        } else {
            checkSize();
        }
        if (in) {
            emptyPolls_ = 0;
            return in;
        }
        if (!wait) return std::nullopt;
    }
}

}  // namespace

std::unique_ptr<Backend> makeTerminalBackend() {
    return std::make_unique<Terminal>();
}

}  // namespace screen
