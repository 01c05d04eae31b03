// The mouse functions and the display adapter class that sets the width of
// a text cell in the driver's pixels.
#include <chrono>
#include <thread>

#include "datamgr/datamgr.hpp"
#include "datamgr/functions.hpp"

namespace datamgr {

namespace {

// The screen's mouse as the driver reports it in a text mode of 80 columns:
// cells of 8x8 pixels.
class ScreenMouse : public MouseDriver {
  public:
    explicit ScreenMouse(screen::Screen& s) : screen_(s) {}
    bool installed() override { return screen_.mousePresent(); }
    void show() override { screen_.showMouse(); }
    void hide() override { screen_.hideMouse(); }
    DriverState state() override {
        const screen::MouseState m = screen_.mouseState();
        return DriverState{m.buttons, m.col * 8, m.row * 8};
    }

  private:
    screen::Screen& screen_;
};

// The screen answers for a colour VGA in its 80 columns.
class ColourVga : public VideoBios {
  public:
    explicit ColourVga(screen::Screen& s) : screen_(s) {}
    std::optional<int> displayCombination() override { return screen::Screen::kDisplayCombination; }
    bool egaInformation() override { return true; }
    int videoMode() override { return screen_.videoMode(); }
    bool crtProbe() override { return true; }
    int textColumns() override { return screen::kCols; }

  private:
    screen::Screen& screen_;
};

Adapter fromDisplayCode(int code) {
    switch (code) {
        case 0x01: return Adapter::MDA;
        case 0x02: return Adapter::CGA;
        case 0x04: return Adapter::EGA;
        case 0x06: return Adapter::PGA;
        case 0x07:
        case 0x08: return Adapter::VGA;
        case 0x0A:
        case 0x0B:
        case 0x0C: return Adapter::MCGA;
        default: return Adapter::Undetermined;
    }
}

// The presence test that comes before every operation: the adapter class
// once, then the driver's presence once.
bool present(Library& lib) {
    if (!lib.adapterKnown) {
        const AdapterInfo info = classifyAdapter(*lib.video);
        lib.adapter = info.adapter;
        lib.cellWidth = info.cellWidth;
        lib.adapterKnown = true;
    }
    if (!lib.presenceKnown) {
        lib.mousePresent = lib.mouse && lib.mouse->installed();
        lib.presenceKnown = true;
    }
    return lib.mousePresent;
}

struct Cell {
    int buttons, col, row;
};

Cell where(Library& lib) {
    const DriverState s = lib.mouse->state();
    return Cell{s.buttons, s.x / lib.cellWidth, s.y / 8};
}

}  // namespace

std::unique_ptr<MouseDriver> screenMouse(screen::Screen& s) {
    return std::make_unique<ScreenMouse>(s);
}

std::unique_ptr<VideoBios> colourVga(screen::Screen& s) {
    return std::make_unique<ColourVga>(s);
}

AdapterInfo classifyAdapter(VideoBios& bios) {
    AdapterInfo info;
    if (const auto code = bios.displayCombination()) {
        info.adapter = fromDisplayCode(*code);
    } else if (bios.egaInformation()) {
        info.adapter = Adapter::EGA;
    } else if (bios.videoMode() == 7) {
        info.adapter = Adapter::MDA;
    } else if (bios.crtProbe()) {
        info.adapter = Adapter::CGA;
    }
    if (info.adapter != Adapter::MDA && info.adapter != Adapter::CGA) {
        info.cellWidth = bios.textColumns() < 80 ? 16 : 8;
    }
    return info;
}

namespace fn {

Result mCsrOn(Library& lib, const Call&) {
    if (!present(lib)) return false;
    if (!lib.cursorShown) lib.mouse->show();
    lib.cursorShown = true;
    return true;
}

Result mCsrOff(Library& lib, const Call&) {
    if (!present(lib)) return false;
    if (lib.cursorShown) lib.mouse->hide();
    lib.cursorShown = false;
    return true;
}

Result mCol(Library& lib, const Call&) {
    if (!present(lib)) return int32_t{-1};
    return int32_t{where(lib).col};
}

Result mRegion(Library& lib, const Call& c) {
    if (!present(lib)) return false;
    const Cell at = where(lib);
    return at.row >= c.integer(1) && at.row <= c.integer(3) && at.col >= c.integer(2) &&
           at.col <= c.integer(4);
}

Result isButton(Library& lib, const Call& c) {
    if (!present(lib)) return false;
    return lib.mouse->state().buttons == c.integer(1);
}

Result mWait(Library& lib, const Call& c) {
    if (!present(lib)) return Nil{};
    const int mask = c.integer(1);
    // The driver is polled in a loop, with a breath between the
    // looks so that a wait does not take a whole processor.
    while (lib.mouse->state().buttons == mask) {
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return Nil{};
}

}  // namespace fn

}  // namespace datamgr
