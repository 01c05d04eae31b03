// The application: the whole screen as a group of the menu bar (top row),
// the desktop (the rows between) and the status line (bottom row), and the
// source of every event.
//
// getEvent gives the event put with putEvent first, else the next key or
// mouse event of the screen (idle() runs when there is none); the status
// line then turns its keys into commands, so this happens before any view
// sees them and in every modal loop, all of which take their events here.
// A program derives from TApplication and overrides what it needs; its
// menu bar, status line and desktop come from the functions it gives to
// TProgInit:
//
//   TMyApp::TMyApp() : TProgInit(&TMyApp::initStatusLine, &TMyApp::initMenuBar,
//                                &TApplication::initDeskTop) {}
//
// TProgInit is a virtual base: the most derived class names the factories
// (a class derived from TMyApp names them again); a class that names none
// gets the framework's own.
#pragma once

#include "screen/screen.hpp"
#include "tv/views.hpp"

namespace tv {

class TMenuBar;
class TStatusLine;

class TBackground : public TView {
  public:
    TBackground(const TRect& bounds, uint8_t pattern);
    void draw() override;
    const TPalette* getPalette() const override;
    uint8_t pattern;
};

class TDesktop : public TGroup {
  public:
    explicit TDesktop(const TRect& bounds);
    static TBackground* initBackground(TRect r);
    void handleEvent(TEvent& event) override;
    // Lays the tileable windows side by side over `r` (the front one at the
    // top left): as many columns as the square root of their number rounded
    // up, the later columns taking one window more when they do not share
    // evenly.
    void tile(const TRect& r);
    // Lays them over one another, each one cell right of and below the one
    // behind it, all reaching the lower right corner of `r`.
    void cascade(const TRect& r);
    TBackground* background = nullptr;
    static constexpr uint8_t defaultBkgrnd = 0xB1;
};

class TProgInit {
  public:
    using StatusLineFactory = TStatusLine* (*)(TRect);
    using MenuBarFactory = TMenuBar* (*)(TRect);
    using DeskTopFactory = TDesktop* (*)(TRect);
    // A null factory takes the framework's own.
    TProgInit() = default;
    TProgInit(StatusLineFactory s, MenuBarFactory m, DeskTopFactory d)
        : createStatusLine(s), createMenuBar(m), createDeskTop(d) {}
    virtual ~TProgInit() = default;

  protected:
    StatusLineFactory createStatusLine = nullptr;
    MenuBarFactory createMenuBar = nullptr;
    DeskTopFactory createDeskTop = nullptr;
};

// The application palettes.
inline constexpr int apColor = 0, apBlackWhite = 1, apMonochrome = 2;
// Screen modes: black-and-white 80 columns, colour 80 columns, monochrome.
inline constexpr uint16_t smBW80 = 0x0002, smCO80 = 0x0003, smMono = 0x0007;

// The framework's part of the application palettes: 63 entries each.
//   1        desktop
//   2-7      menus and status line: normal, disabled, hot letter,
//            selected, selected disabled, selected hot letter
//   8-15     blue windows, 16-23 cyan windows, 24-31 grey windows: frame
//            passive, frame active, frame icons, scroll bar page, scroll
//            bar arrows, scroller text, scroller selected text, reserved
//   32-63    dialogs: frame passive, frame active, frame icons, scroll bar
//            page, scroll bar arrows, static text, label normal, label
//            selected, label hot letter, button normal, button default,
//            button selected, button disabled, button hot letter, button
//            shadow, cluster normal, cluster selected, cluster hot letter,
//            input normal, input selected, input arrows, history button,
//            history sides, history bar page, history bar arrows, list
//            normal, list focused, list selected, list divider, information
//            pane, cluster disabled, reserved
// A program with windows of its own appends its entries behind these.
const TPalette& standardAppPalette(int which);

class TProgram : public TGroup, public virtual TProgInit {
  public:
    TProgram();
    ~TProgram() override;

    virtual void run();
    void getEvent(TEvent& event) override;
    void putEvent(TEvent& event) override;
    void handleEvent(TEvent& event) override;
    virtual void idle();
    virtual void outOfMemory() {}
    const TPalette* getPalette() const override;
    uint8_t mapColor(uint8_t color) const override;
    void setScreenMode(uint16_t mode);
    // The terminal is lent to a graphics picture or a child program, and
    // taken back: the screen is drawn again whole.
    virtual void suspend();
    virtual void resume();
    // The view, or nullptr after outOfMemory (when it is nullptr) or when
    // the view is not valid (it is then destroyed).
    TView* validView(TView* p);
    bool lowMemory() const { return false; }
    // Draws the whole screen (the application does this before each wait).
    void drawScreen();
    void eventError(TEvent&) override {}

    static TStatusLine* initStatusLine(TRect r);
    static TMenuBar* initMenuBar(TRect r);
    static TDesktop* initDeskTop(TRect r);

    // The screen the application draws on: the program's console unless a
    // test gives another before the application is made.
    static void useScreen(screen::Screen* s) { screen_ = s; }
    static screen::Screen& screenDevice();

    static TProgram* application;
    static TDesktop* deskTop;
    static TMenuBar* menuBar;
    static TStatusLine* statusLine;
    static int appPalette;
    static uint16_t screenMode;

  private:
    static screen::Screen* screen_;
    TEvent pending_;
};

class TApplication : public TProgram {
  public:
    TApplication();
    ~TApplication() override;
    // cmTile, cmCascade, cmCloseAll and cmDosShell.
    void handleEvent(TEvent& event) override;
    void tile();
    void cascade();
    // Hands the terminal to the user's shell and takes it back after.
    virtual void dosShell();
    virtual void writeShellMsg();
};

}  // namespace tv
