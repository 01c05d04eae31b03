/*
 * Runs a text-mode program as one group of views that fills the screen. The TProgram constructor
 * reads the video mode, picks a palette and inserts desktop, status line and menu bar; the static
 * pointers then let the other methods reach them. Events start in getEvent, which frees destroyed
 * views, draws, polls the screen and turns certain keys into commands. They then pass down the
 * handleEvent chain, where each override calls its base first and acts only on what is left.
 * Colours end in mapColor, which looks them up in the current application palette.
 */
#include "tv/app.hpp"

#include <chrono>
#include <cstdio>
#include <vector>
#include <thread>

#include "dos/dos.hpp"
#include "tv/menus.hpp"
#include "tv/window.hpp"

namespace tv {

void freeDestroyedViews();

// ---- palettes

namespace {

// Appends one value at a time, so a 0x00 entry is stored like the others and the entries behind it
// keep their index.
TPalette bytes(std::initializer_list<int> values) {
    TPalette p;
    for (const int v : values) p += static_cast<char>(v);
    return p;
}

// The position of a byte is its meaning: mapColor reads entry n at index n - 1, so a byte added or
// dropped in the middle shifts the colours of all entries behind it.
const TPalette kColor = bytes({
    0x71,                                            // desktop
    0x70, 0x78, 0x74, 0x20, 0x28, 0x24,              // menus
    0x17, 0x1F, 0x1A, 0x31, 0x31, 0x1E, 0x71, 0x00,  // blue window
    0x37, 0x3F, 0x3A, 0x13, 0x13, 0x3E, 0x21, 0x00,  // cyan window
    0x70, 0x7F, 0x7A, 0x13, 0x13, 0x70, 0x7F, 0x00,  // grey window
    0x70, 0x7F, 0x7A, 0x13, 0x13, 0x70,              // dialog frame, bar, static text
    0x70, 0x7F, 0x7E,                                // label
    0x20, 0x2B, 0x2F, 0x78, 0x2E, 0x70,              // button
    0x30, 0x3F, 0x3E,                                // cluster
    0x1F, 0x2F, 0x1A,                                // input line
    0x20, 0x72, 0x31, 0x31,                          // history
    0x30, 0x2F, 0x3E, 0x31,                          // list
    0x13, 0x38, 0x00,                                // information, cluster disabled, reserved
});

// Must keep the same layout and length as kColor, since appPalette switches between them while the
// views go on using the same entry numbers.
const TPalette kBlackWhite = bytes({
    0x70,
    0x70, 0x78, 0x7F, 0x07, 0x07, 0x0F,
    0x07, 0x0F, 0x07, 0x70, 0x70, 0x07, 0x70, 0x00,
    0x07, 0x0F, 0x07, 0x70, 0x70, 0x07, 0x70, 0x00,
    0x70, 0x7F, 0x7F, 0x70, 0x07, 0x70, 0x07, 0x00,
    0x70, 0x7F, 0x7F, 0x70, 0x07, 0x70,
    0x70, 0x7F, 0x7F,
    0x07, 0x0F, 0x0F, 0x78, 0x0F, 0x78,
    0x07, 0x0F, 0x0F,
    0x0F, 0x70, 0x0F,
    0x07, 0x70, 0x07, 0x07,
    0x07, 0x70, 0x0F, 0x07,
    0x07, 0x78, 0x00,
});

// Monochrome: as black-and-white, with underlined hot letters.
const TPalette kMonochrome = [] {
    // Copies kBlackWhite during static initialisation, which runs in order of definition within a
    // source file, so this has to stay below it.
    TPalette p = kBlackWhite;
    // The list holds entry numbers counted from 1, hence the i - 1: entry 4, the menu hot letter,
    // is index 3.
    for (const int i : {4, 7, 40, 45, 49}) p[static_cast<size_t>(i - 1)] = 0x01;
    p[0] = 0x07;
    return p;
}();

}  // namespace

// A value that is none of the known palettes gets the colour one. The reference is to a constant
// that lives as long as the program.
const TPalette& standardAppPalette(int which) {
    switch (which) {
        case apBlackWhite: return kBlackWhite;
        case apMonochrome: return kMonochrome;
        default: return kColor;
    }
}

// ---- background and desktop

namespace {

const TPalette kBackgroundPalette = "\x01";

}  // namespace

TBackground::TBackground(const TRect& bounds, uint8_t aPattern) : TView(bounds), pattern(aPattern) {
    growMode = gfGrowHiX | gfGrowHiY;
}

const TPalette* TBackground::getPalette() const {
    return &kBackgroundPalette;
}

// One row is built in the buffer, and writeLine repeats it over size.y rows.
void TBackground::draw() {
    TDrawBuffer b;
    b.moveChar(0, pattern, getColor(1) & 0xFF, size.x);
    writeLine(0, 0, size.x, size.y, b);
}

TDesktop::TDesktop(const TRect& bounds) : TGroup(bounds) {
    growMode = gfGrowHiX | gfGrowHiY;
    // Inserted before any window, so the background starts at the back; cmPrev relies on that when
    // it puts a window directly in front of it.
    background = initBackground(getExtent());
    if (background) insert(background);
}

namespace {

// The tileable windows, front first.
std::vector<TView*> tileable(const TDesktop& d) {
    std::vector<TView*> w;
    // subviews runs from back to front, so it is walked in reverse to get the front window first.
    for (auto it = d.subviews.rbegin(); it != d.subviews.rend(); ++it) {
        TView* p = *it;
        if (p != d.background && (p->state & sfVisible) && (p->options & ofTileable)) w.push_back(p);
    }
    return w;
}

// Cell where part k of n begins. Multiplying before dividing spreads the remainder: 80 columns in
// 3 parts begin at 0, 26 and 53 and end at 80. A part ends where the next begins, so tiles leave
// no gaps and do not overlap.
int share(int a, int length, int k, int n) { return a + length * k / n; }

}  // namespace

void TDesktop::tile(const TRect& r) {
    const auto w = tileable(*this);
    const int n = static_cast<int>(w.size());
    if (n == 0) return;
    int cols = 1;
    while (cols * cols < n) ++cols;
    int index = 0;
    // Five windows make three columns: n / cols is 1 and n % cols is 2, so columns 1 and 2 get an
    // extra row and the heights are 1, 2 and 2 windows. The index runs on from column to column.
    for (int c = 0; c < cols; ++c) {
        // The first columns take the smaller share.
        const int rows = n / cols + (c >= cols - n % cols ? 1 : 0);
        for (int row = 0; row < rows && index < n; ++row, ++index) {
            w[static_cast<size_t>(index)]->locate(TRect(share(r.a.x, r.b.x - r.a.x, c, cols), share(r.a.y, r.b.y - r.a.y, row, rows),
                                                        share(r.a.x, r.b.x - r.a.x, c + 1, cols),
                                                        share(r.a.y, r.b.y - r.a.y, row + 1, rows)));
        }
    }
}

void TDesktop::cascade(const TRect& r) {
    const auto w = tileable(*this);
    const int n = static_cast<int>(w.size());
    for (int i = 0; i < n; ++i) {
        // w[0] is the front window: it gets the largest offset.
        const int off = n - 1 - i;
        // Three windows get the offsets 2, 1 and 0 from front to back, so the title rows of the
        // ones behind stay in sight.
        w[static_cast<size_t>(i)]->locate(TRect(r.a.x + off, r.a.y + off, r.b.x, r.b.y));
    }
}

TBackground* TDesktop::initBackground(TRect r) {
    return new TBackground(r, defaultBkgrnd);
}

void TDesktop::handleEvent(TEvent& event) {
    // The windows see the command first; if one of them clears it, the test below ends the method.
    TGroup::handleEvent(event);
    if (event.what != evCommand) return;
    // Back to front, the reverse of tileable, and chosen by ofSelectable instead of ofTileable. It
    // is a copy, so select and putInFrontOf can reorder subviews without disturbing it.
    const auto windows = [&] {
        std::vector<TView*> w;
        for (TView* p : subviews) {
            if (p != background && (p->state & sfVisible) && (p->options & ofSelectable)) w.push_back(p);
        }
        return w;
    };
    switch (event.message.command) {
        case cmNext: {
            // The window at the back comes to the front.
            const auto w = windows();
            if (w.size() > 1) w.front()->select();
            clearEvent(event);
            break;
        }
        case cmPrev: {
            // The front window goes to the back.
            const auto w = windows();
            if (w.size() > 1) {
                TView* front = w.back();
                // With A, B, C from back to front, C moves behind A, then B is selected. The list
                // still has the old order, so the next window is at size - 2.
                front->putInFrontOf(background);
                w[w.size() - 2]->select();
            }
            clearEvent(event);
            break;
        }
        default: break;
    }
}

// ---- the program

TProgram* TProgram::application = nullptr;
// Set by the TProgram constructor and cleared by its destructor. They do not own the views, which
// belong to the group, and each can be null if its factory returned null.
TDesktop* TProgram::deskTop = nullptr;
TMenuBar* TProgram::menuBar = nullptr;
TStatusLine* TProgram::statusLine = nullptr;
int TProgram::appPalette = apColor;
uint16_t TProgram::screenMode = smCO80;
screen::Screen* TProgram::screen_ = nullptr;

// Picks the console on first use unless useScreen has set a screen. The constructor already asks
// for the video mode here, so a replacement has to be in place before that.
screen::Screen& TProgram::screenDevice() {
    if (!screen_) screen_ = &screen::console();
    return *screen_;
}

TProgram::TProgram() : TGroup(TRect(0, 0, screen::kCols, screen::kRows)) {
    application = this;
    setCommands(TCommandSet{});
    // The first command set is no change to report, so getEvent does not start with a broadcast.
    commandSetChanged = false;
    // Set by hand, because the program is the root view and has no owner to pass these states
    // down.
    state = sfVisible | sfSelected | sfFocused | sfModal | sfExposed;
    options = 0;
    const int mode = screenDevice().videoMode();
    // Only the monochrome and black-and-white modes are kept; whatever else the screen reports
    // counts as colour.
    screenMode = mode == smMono || mode == smBW80 ? static_cast<uint16_t>(mode) : smCO80;
    appPalette = screenMode == smMono ? apMonochrome : screenMode == smBW80 ? apBlackWhite : apColor;
    const TRect r = getExtent();
    // Each factory receives the full screen and cuts out its own rows. The insertion order puts
    // the desktop at the back and the menu bar in front.
    deskTop = (createDeskTop ? createDeskTop : &TProgram::initDeskTop)(r);
    if (deskTop) insert(deskTop);
    statusLine = (createStatusLine ? createStatusLine : &TProgram::initStatusLine)(r);
    if (statusLine) insert(statusLine);
    menuBar = (createMenuBar ? createMenuBar : &TProgram::initMenuBar)(r);
    if (menuBar) insert(menuBar);
}

TProgram::~TProgram() {
    // The views are shut down while the static pointers still hold, then freed, and only then are
    // the pointers cleared so that none is left dangling.
    TGroup::shutDown();
    freeDestroyedViews();
    deskTop = nullptr;
    menuBar = nullptr;
    statusLine = nullptr;
    if (application == this) application = nullptr;
}

TStatusLine* TProgram::initStatusLine(TRect r) {
    // The far edge of a rectangle is exclusive, so the last row is b.y - 1.
    r.a.y = r.b.y - 1;
    return new TStatusLine(r, *new TStatusDef(0, 0xFFFF) +
                                  *new TStatusItem("~Alt-X~ Exit", kbAltX, cmQuit) +
                                  *new TStatusItem("", kbF10, cmMenu) +
                                  *new TStatusItem("", kbAltF3, cmClose) +
                                  *new TStatusItem("", kbF5, cmZoom) +
                                  *new TStatusItem("", kbCtrlF5, cmResize) +
                                  *new TStatusItem("", kbF6, cmNext) +
                                  *new TStatusItem("", kbShiftF6, cmPrev));
}

TMenuBar* TProgram::initMenuBar(TRect r) {
    r.b.y = r.a.y + 1;
    return new TMenuBar(r, new TMenu());
}

TDesktop* TProgram::initDeskTop(TRect r) {
    r.a.y++;
    r.b.y--;
    return new TDesktop(r);
}

const TPalette* TProgram::getPalette() const {
    return &standardAppPalette(appPalette);
}

// Last step of the colour lookup: entry numbers start at 1 and become screen attributes here.
// Zero, or a number beyond the palette, gives a fixed attribute instead of a read outside the
// string.
uint8_t TProgram::mapColor(uint8_t color) const {
    const TPalette* p = getPalette();
    if (color == 0 || !p || color > p->size()) return 0xCF;
    return static_cast<uint8_t>((*p)[color - 1u]);
}

namespace {

// The keys of the window commands, for a status line that does not name
// them: close, zoom, move and size, next and previous window, the menu.
struct WindowKey {
    uint16_t key, command;
};
constexpr WindowKey kWindowKeys[] = {{kbAltF3, cmClose}, {kbF5, cmZoom}, {kbCtrlF5, cmResize},
                                     {kbF6, cmNext},     {kbShiftF6, cmPrev}, {kbF10, cmMenu}};

TEvent fromScreen(const screen::Event& in) {
    TEvent e;
    if (const auto* k = std::get_if<screen::Key>(&in)) {
        e.what = evKeyDown;
        e.keyDown.keyCode = k->code();
        e.keyDown.shiftState = k->shift;
        // Ctrl with a letter gives the letter's control code.
        return e;
    }
    const auto& m = std::get<screen::MouseEvent>(in);
    e.what = m.action == screen::MouseAction::Press     ? evMouseDown
             : m.action == screen::MouseAction::Release ? evMouseUp
                                                        : evMouseMove;
    e.mouse.where = {m.col, m.row};
    // A press adds the button that caused it to the mask; a release or move reports just the
    // buttons the screen gives as held.
    e.mouse.buttons = static_cast<uint8_t>(m.action == screen::MouseAction::Press ? (m.buttons | m.button)
                                                                                  : m.buttons);
    e.mouse.doubleClick = m.doubleClick;
    return e;
}

}  // namespace

void TProgram::drawScreen() {
    screen::Screen& s = screenDevice();
    draw();
    // The cursor of the focused view, where the view shows it.
    TView* v = this;
    // Follows the current view of each group down to the innermost one, stopping at a plain view
    // or at a group without a current view.
    while (auto* g = dynamic_cast<TGroup*>(v)) {
        if (!g->current) break;
        v = g->current;
    }
    if (v && (v->state & sfCursorVis) && (v->state & sfFocused) && v->exposed() &&
        v->getExtent().contains(v->cursor)) {
        const TPoint c = v->makeGlobal(v->cursor);
        s.setCursor(c.x, c.y);
        s.setCursorShape((v->state & sfCursorIns) ? screen::CursorShape::Block : screen::CursorShape::Underline);
    } else {
        s.setCursorShape(screen::CursorShape::Hidden);
    }
}

void TProgram::getEvent(TEvent& event) {
    // Views destroyed while the last event was handled are freed here, before the next one is
    // fetched.
    freeDestroyedViews();
    // An event put back is delivered without drawing, polling or idling, but it still passes the
    // key translation below.
    if (pending_.what != evNothing) {
        event = pending_;
        pending_.what = evNothing;
    } else {
        if (commandSetChanged) {
            // Cleared before the broadcast, so a handler that changes the commands again causes
            // another one in the next round.
            commandSetChanged = false;
            message(this, evBroadcast, cmCommandSetChanged, nullptr);
        }
        drawScreen();
        if (const auto in = screenDevice().pollEvent()) {
            event = fromScreen(*in);
        } else {
            event = TEvent{};
            idle();
            // Nothing to do: a short rest before the next look.
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
    }
    // The status line gets a click only if it is the front view at that spot; a menu or window
    // lying over it keeps its own clicks.
    if (statusLine && (event.what == evKeyDown ||
                       (event.what == evMouseDown && statusLine->containsMouse(event) &&
                        firstThat([&](TView* p) { return p->containsMouse(event); }) == statusLine))) {
        statusLine->handleEvent(event);
    }
    // Still a key only if the status line made no command of it, so a program's own key binding
    // wins over the table. If the command is disabled, the key goes on to the views unchanged.
    if (event.what == evKeyDown) {
        for (const WindowKey& k : kWindowKeys) {
            if (event.keyDown.keyCode == k.key && commandEnabled(k.command)) {
                event.what = evCommand;
                event.message.command = k.command;
                event.message.infoPtr = nullptr;
                break;
            }
        }
    }
}

void TProgram::putEvent(TEvent& event) {
    // There is one slot: a second event put before the next getEvent replaces the first.
    pending_ = event;
}

void TProgram::handleEvent(TEvent& event) {
    if (event.what == evKeyDown) {
        const uint8_t c = getAltChar(event.keyDown.keyCode);
        if (c >= '1' && c <= '9' && deskTop) {
            // The window number travels as the pointer value itself, 3 for Alt-3, and must not be
            // dereferenced. The key is consumed only if a window answers; otherwise the group
            // still gets it.
            if (message(deskTop, evBroadcast, cmSelectWindowNum, reinterpret_cast<void*>(static_cast<long>(c - '0')))) {
                clearEvent(event);
            }
        }
    }
    TGroup::handleEvent(event);
    if (event.what == evCommand && event.message.command == cmQuit) {
        endModal(cmQuit);
        clearEvent(event);
    }
}

void TProgram::idle() {
    // getEvent has just made the same check, so this catches commands changed since then, such as
    // by an override that calls this method last.
    if (commandSetChanged) {
        commandSetChanged = false;
        message(this, evBroadcast, cmCommandSetChanged, nullptr);
    }
}

void TProgram::run() {
    execute();
}

void TProgram::setScreenMode(uint16_t mode) {
    // Only the low byte selects the mode, so 0x0103 is treated as 3.
    const int m = mode & 0xFF;
    screenMode = m == smBW80 || m == smMono ? static_cast<uint16_t>(m) : smCO80;
    appPalette = screenMode == smMono ? apMonochrome : screenMode == smBW80 ? apBlackWhite : apColor;
    screenDevice().setVideoMode(screenMode);
    drawScreen();
}

void TProgram::suspend() {
    screenDevice().suspend();
}

void TProgram::resume() {
    // Drawn first, so the screen holds the current picture when it takes the terminal back.
    drawScreen();
    screenDevice().resume();
}

TView* TProgram::validView(TView* p) {
    if (!p) {
        outOfMemory();
        return nullptr;
    }
    if (!p->valid(cmValid)) {
        destroy(p);
        return nullptr;
    }
    return p;
}

TApplication::TApplication() = default;
TApplication::~TApplication() = default;

void TApplication::handleEvent(TEvent& event) {
    TProgram::handleEvent(event);
    if (event.what != evCommand) return;
    switch (event.message.command) {
        case cmTile: tile(); break;
        case cmCascade: cascade(); break;
        case cmDosShell: dosShell(); break;
        case cmCloseAll: {
            // Each window asks its own questions; one that is not valid stays.
            const std::vector<TView*> windows = deskTop->subviews;
            for (TView* w : windows) {
                if (w != deskTop->background && (w->state & sfVisible) && (w->options & ofSelectable)) {
                    message(w, evCommand, cmClose, nullptr);
                }
            }
            break;
        }
        default: return;
    }
    // Reached only by the commands handled above; others return from the switch with the event
    // intact.
    clearEvent(event);
}

void TApplication::tile() { deskTop->tile(deskTop->getExtent()); }
void TApplication::cascade() { deskTop->cascade(deskTop->getExtent()); }

void TApplication::writeShellMsg() {
    std::fputs("Type EXIT to return...\n", stdout);
    // Without the flush the text could stay in the buffer and appear after the shell's output.
    std::fflush(stdout);
}

void TApplication::dosShell() {
    suspend();
    writeShellMsg();
    dos::runUserShell();
    resume();
}

}  // namespace tv
