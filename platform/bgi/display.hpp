#pragma once
// Where the picture is shown, and the input that comes with it: the inside
// of the layer, for the drawing calls and for the tests.
//
// A Shower shows the display list somewhere (a window, the terminal, a
// file) and gives the keys and mouse buttons of its own device.  The key
// script and the terminal's keys while the text screen has it come through
// the text screen (screen::console()); display.cpp merges both.

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "bgi/bgi.hpp"
#include "screen/keys.hpp"

namespace bgi::display {

// ---- called by the drawing calls
void open();          // initgraph
void close();         // closegraph
void textMode();      // restorecrtmode
void graphicsMode();  // setgraphmode after restorecrtmode

// ---- the choice
// Headless first; then the window on a desktop (windowOpens tries to open
// it); then the terminal when it answers with sixel support
// (terminalSixel asks it); else the file.  The functions are called only
// when the choice gets to them.
Display choose(bool headless, bool desktop, const std::function<bool()>& windowOpens,
               const std::function<bool()>& terminalSixel);

class Shower {
  public:
    virtual ~Shower() = default;
    virtual Display kind() const = 0;
    // Shows the picture of the list.
    virtual void show(const std::vector<std::string>& list) = 0;
    // The next key or mouse state of the shower's own device, waiting at
    // most `timeoutMs` milliseconds (0: only what is ready).  A mouse state
    // gives the buttons held after the event.
    virtual std::optional<screen::Input> poll(int /*timeoutMs*/) { return std::nullopt; }
    // Whether poll gives anything at all (the window and the terminal do).
    virtual bool hasInput() const { return false; }
    // restorecrtmode and setgraphmode: the picture goes away and comes back.
    virtual void hide() {}
    virtual void unhide() {}
};

// The shower in use since initgraph, nullptr while graphics is closed.
Shower* current();

// ---- the window (SDL2)
// nullptr when no window opens (no video driver, no display).
std::unique_ptr<Shower> openWindow(const std::string& title);
// What the window shows now, read back from its surface.
std::optional<Picture> windowSurface(Shower& window);

// ---- the terminal
// The terminal on two descriptors: raw input while it shows the picture,
// the device attributes question, and its keys.
class Tty {
  public:
    Tty(int in, int out);
    ~Tty();
    Tty(const Tty&) = delete;
    Tty& operator=(const Tty&) = delete;
    bool isTerminal() const { return terminal_; }
    // Input without echo, byte by byte; restore() puts the old modes back.
    void raw();
    void restore();
    // Asks for the primary device attributes and waits up to timeoutMs for
    // the answer: true when it lists sixel graphics (attribute 4).  Bytes
    // that come before the answer are kept as typed keys.
    bool answersSixel(int timeoutMs);
    // The next key or mouse report the terminal sends, waiting at most
    // timeoutMs.  mouse() turns xterm's mouse reports (SGR form) on or off.
    std::optional<screen::Input> input(int timeoutMs);
    void mouse(bool on);
    // The terminal's second (alternate) screen on or off: what the picture
    // writes there is gone when the terminal switches back, so no notice
    // or image is left on the screen the user had before the program.
    void ownScreen(bool on);
    void write(const std::string& text) const;

  private:
    bool fill(int timeoutMs);  // reads what the terminal has, false when nothing came
    int in_, out_;
    bool terminal_ = false;
    bool raw_ = false;
    bool mouse_ = false;
    bool ownScreen_ = false;
    struct Saved;
    std::unique_ptr<Saved> saved_;
    std::string bytes_;
};

// The keys and mouse reports of a terminal's byte sequences: nullopt until
// `bytes` holds a whole one (and `complete` says no more bytes are coming:
// a lone Esc is then the Esc key).  `used` is the number of bytes taken
// (also for sequences that give nothing).  A mouse report (SGR form) gives
// the cell and the button pressed, or no button for a release.
std::optional<screen::Input> decodeInput(const std::string& bytes, bool complete, size_t* used);

// The picture as a sixel image in the 16 colours of the palette.
std::string sixelImage(const Picture& picture);

// The picture in place on the terminal, as sixel graphics.
std::unique_ptr<Shower> sixelShower(std::shared_ptr<Tty> tty);
// The picture written to `path` as PNG, the terminal naming the file.
std::unique_ptr<Shower> fileShower(std::shared_ptr<Tty> tty, std::string path);

// The screen for the file shower's notice.
std::string fileNotice(const std::string& path);

// ---- keys by name, shared by the window and the terminal
// The key of a key script name ("PgDn", "Alt-X"); nullopt when the PC has
// no such key.
std::optional<screen::Key> keyNamed(const std::string& name);

}  // namespace bgi::display
