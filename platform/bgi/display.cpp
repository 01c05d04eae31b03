// Which back end shows the picture, the hand-over of the terminal between
// the text screen and the picture, and the keys and mouse buttons while
// graphics is open.

#include <cctype>
#include <cerrno>
#include <cstdlib>
#include <deque>
#include <filesystem>
#include <fstream>

#include "bgi/display.hpp"
#include "screen/screen.hpp"

namespace bgi::display {

namespace {

// How long the terminal has to answer the device attributes question.
constexpr int kAnswerMs = 300;
// Key tests that find nothing return at once this many times in a row;
// after that each waits a millisecond, so that a polling program does not
// keep a processor busy.
constexpr int kFreePolls = 50;
// A wait for a key looks at the text screen's keys this often.
constexpr int kWaitSliceMs = 10;

bool set(const char* name) {
    const char* v = std::getenv(name);
    return v && *v;
}

// Runs under a key script: the text screen is the headless one.
bool scripted() { return set("VORTA_KEYS"); }

std::string programName() {
    std::string name = program_invocation_short_name;
    for (char& c : name) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return name;
}

struct State {
    std::optional<Display> forced;
    std::unique_ptr<Shower> shower;
    std::shared_ptr<Tty> tty;  // while the picture has the terminal
    std::optional<bool> sixel;  // the terminal's answer, asked once a run
    bool terminalTaken = false;
    unsigned long shownChanges = 0;
    bool shownValid = false;
    std::deque<screen::Key> keys;  // keys of the shower's device, not yet read
    int deviceButtons = 0;
    int releases = 0;
    std::optional<int> pendingScan;
    int emptyPolls = 0;
};

State& state() {
    static State s;
    return s;
}

void restoreAtExit() {
    if (state().tty && state().terminalTaken) {
        state().tty->mouse(false);
        state().tty->ownScreen(false);
        state().tty->restore();
    }
}

// The picture takes the terminal from the text screen.
void takeTerminal() {
    State& s = state();
    if (s.terminalTaken) return;
    screen::console().suspend();
    if (!s.tty) {
        s.tty = std::make_shared<Tty>(0, 1);
        static bool registered = false;
        if (!registered) {
            std::atexit(restoreAtExit);
            registered = true;
        }
    }
    s.tty->raw();
    s.tty->ownScreen(true);
    s.tty->mouse(true);
    s.terminalTaken = true;
}

// And gives it back: the text screen is shown again whole.
void giveTerminal() {
    State& s = state();
    if (!s.terminalTaken) return;
    s.tty->mouse(false);
    s.tty->ownScreen(false);
    s.tty->restore();
    s.terminalTaken = false;
    screen::console().resume();
}

bool takesTerminal(Display d) { return d == Display::Sixel || d == Display::File; }

std::unique_ptr<Shower> makeShower(Display d, std::unique_ptr<Shower> window) {
    State& s = state();
    switch (d) {
        case Display::Headless: {
            struct Headless : Shower {
                Display kind() const override { return Display::Headless; }
                void show(const std::vector<std::string>&) override {}
            };
            return std::make_unique<Headless>();
        }
        case Display::Window: return window;
        case Display::Sixel: takeTerminal(); return sixelShower(s.tty);
        case Display::File: {
            takeTerminal();
            std::error_code ec;
            std::filesystem::path path = std::filesystem::absolute(programName() + ".PNG", ec);
            if (ec) path = programName() + ".PNG";
            return fileShower(s.tty, path.string());
        }
    }
    return nullptr;
}

// The shower while graphics is shown; after restorecrtmode the text screen
// has the terminal and its keys.
Shower* shown() {
    State& s = state();
    return s.shower && graphicsShown() ? s.shower.get() : nullptr;
}

void refresh() {
    State& s = state();
    if (!shown()) return;
    if (s.shownValid && s.shownChanges == displayListChanges()) return;
    s.shower->show(displayList());
    s.shownChanges = displayListChanges();
    s.shownValid = true;
}

// Takes what the shower's device has ready (or comes within timeoutMs)
// into the key queue and the mouse counts; true when something came.
bool drain(int timeoutMs) {
    State& s = state();
    Shower* shower = shown();
    if (!shower || !shower->hasInput()) return false;
    bool any = false;
    while (auto in = shower->poll(any ? 0 : timeoutMs)) {
        any = true;
        if (const auto* k = std::get_if<screen::Key>(&*in)) {
            s.keys.push_back(*k);
        } else {
            const auto& m = std::get<screen::MouseInput>(*in);
            if (s.deviceButtons & ~m.buttons) ++s.releases;
            s.deviceButtons = m.buttons;
        }
    }
    return any;
}

// Under a key script, the picture and its display list beside the frame
// that the text screen wrote for this key.
void writeHeadlessPicture() {
    if (!scripted() || !graphicsShown()) return;
    const char* frames = std::getenv("VORTA_SCREEN");
    const int n = screen::console().lastFrame();
    if (!frames || !*frames || n <= 0) return;
    const std::string base = std::string(frames) + "-" + std::to_string(n);
    std::string error;
    if (!writePng(displayList(), base + ".png", &error)) {
        std::fprintf(stderr, "cannot write the picture %s.png: %s\n", base.c_str(), error.c_str());
    }
    std::ofstream list(base + ".txt", std::ios::binary);
    for (const std::string& line : displayList()) list << line << '\n';
}

screen::Key nextKey() {
    State& s = state();
    refresh();
    if (!shown() || !shown()->hasInput()) {
        if (!s.keys.empty()) {
            const screen::Key k = s.keys.front();
            s.keys.pop_front();
            return k;
        }
        const screen::Key k = screen::console().readKey();
        writeHeadlessPicture();
        return k;
    }
    for (;;) {
        if (s.keys.empty()) drain(0);
        if (!s.keys.empty()) {
            const screen::Key k = s.keys.front();
            s.keys.pop_front();
            return k;
        }
        if (screen::console().testKey()) {
            const screen::Key k = screen::console().readKey();
            writeHeadlessPicture();
            return k;
        }
        drain(kWaitSliceMs);
    }
}

}  // namespace

Display choose(bool headless, bool desktop, const std::function<bool()>& windowOpens,
               const std::function<bool()>& terminalSixel) {
    if (headless) return Display::Headless;
    if (desktop && windowOpens()) return Display::Window;
    if (terminalSixel()) return Display::Sixel;
    return Display::File;
}

void open() {
    State& s = state();
    if (s.shower) return;  // initgraph again: the same back end
    std::unique_ptr<Shower> window;
    const auto windowOpens = [&] {
        window = openWindow(programName());
        return window != nullptr;
    };
    const auto terminalSixel = [&] {
        takeTerminal();
        if (!s.sixel) s.sixel = s.tty->answersSixel(kAnswerMs);
        return *s.sixel;
    };
    Display d;
    if (s.forced) {
        d = *s.forced;
        // A window that does not open falls back to the terminal.
        if (d == Display::Window && !windowOpens()) d = choose(false, false, windowOpens, terminalSixel);
    } else {
        d = choose(scripted(), set("DISPLAY") || set("WAYLAND_DISPLAY"), windowOpens, terminalSixel);
    }
    s.shower = makeShower(d, std::move(window));
    s.shownValid = false;
    s.keys.clear();
    s.deviceButtons = 0;
    s.releases = 0;
    s.pendingScan.reset();
}

void close() {
    State& s = state();
    s.shower.reset();
    giveTerminal();
    s.keys.clear();
}

void textMode() {
    State& s = state();
    if (!s.shower) return;
    s.shower->hide();
    giveTerminal();
}

void graphicsMode() {
    State& s = state();
    if (!s.shower) return;
    if (takesTerminal(s.shower->kind())) takeTerminal();
    s.shower->unhide();
    s.shownValid = false;
}

Shower* current() { return state().shower.get(); }

}  // namespace bgi::display

namespace bgi {

void forceDisplay(std::optional<Display> display) { display::state().forced = display; }

std::optional<Display> currentDisplay() {
    if (const auto* s = display::current()) return s->kind();
    return std::nullopt;
}

int readkey() {
    auto& s = display::state();
    if (s.pendingScan) {
        const int scan = *s.pendingScan;
        s.pendingScan.reset();
        return scan;
    }
    s.emptyPolls = 0;
    const screen::Key k = display::nextKey();
    if (k.ch == 0) {
        s.pendingScan = k.scan;
        return 0;
    }
    return k.ch;
}

bool keypressed() {
    auto& s = display::state();
    if (s.pendingScan || !s.keys.empty()) return true;
    display::refresh();
    display::drain(0);
    if (s.keys.empty() && !screen::console().testKey()) {
        if (++s.emptyPolls > display::kFreePolls) display::drain(1);
        return !s.keys.empty();
    }
    s.emptyPolls = 0;
    return true;
}

bool mouseReleased() {
    auto& s = display::state();
    display::refresh();
    display::drain(0);
    bool released = s.releases > 0;
    s.releases = 0;
    while (const auto e = screen::console().pollMouse()) {
        if (e->action == screen::MouseAction::Release) released = true;
    }
    return released;
}

}  // namespace bgi
