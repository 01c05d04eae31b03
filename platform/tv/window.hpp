// Windows on the desktop: a frame with title, number and icons around a
// group of views.  A window moves by its top frame line (mouse) or by
// Ctrl-F5 and the arrows, grows by its lower right corner (mouse) or by
// Ctrl-F5 and Shift with the arrows, zooms with F5 or its zoom icon,
// closes with Alt-F3 or its close icon; F6 selects the next window.
#pragma once

#include <string>

#include "tv/views.hpp"

namespace tv {

// Window flags.
inline constexpr uint8_t wfMove = 0x01, wfGrow = 0x02, wfClose = 0x04, wfZoom = 0x08;
// Window palettes: blue, cyan, grey (entries 8-15, 16-23, 24-31 of the application's).
inline constexpr int wpBlueWindow = 0, wpCyanWindow = 1, wpGrayWindow = 2;
// No number in the frame.
inline constexpr short wnNoNumber = 0;

class TScrollBar;

class TFrame : public TView {
  public:
    explicit TFrame(const TRect& bounds);
    void draw() override;
    void handleEvent(TEvent& event) override;
    const TPalette* getPalette() const override;
};

class TWindow : public TGroup {
  public:
    TWindow(const TRect& bounds, const std::string& title, short number);
    static TFrame* initFrame(TRect r);
    virtual void close();
    virtual const char* getTitle(short maxSize) const;
    void handleEvent(TEvent& event) override;
    void setState(uint16_t aState, bool enable) override;
    void sizeLimits(TPoint& min, TPoint& max) const override;
    const TPalette* getPalette() const override;
    virtual void zoom();
    // A scroll bar in the right frame line (sbVertical) or the bottom one,
    // inserted; with sbHandleKeyboard it also takes its keys.
    TScrollBar* standardScrollBar(uint16_t aOptions);

    uint8_t flags = wfMove | wfGrow | wfClose | wfZoom;
    TRect zoomRect;
    short number;
    int palette = wpBlueWindow;
    TFrame* frame = nullptr;
    std::string title;
    static constexpr TPoint minWinSize{16, 6};
};

}  // namespace tv
