// Text files shown read-only, and the one-line indicators of the screen's
// top and bottom rows.
//
// TFileViewer reads its file whole when it is made: each line (at most
// 256 characters; the rest of a longer one is dropped) is a string of its
// TLineCollection, the number of lines and the longest length are its
// scroll limits.  A file that cannot be opened gives the error box
// "Invalid drive or directory" and a viewer that is not valid.
#pragma once

#include <string>

#include "tv/collections.hpp"
#include "tv/scroll.hpp"
#include "tv/window.hpp"

namespace tv {

class TLineCollection : public TCollection<std::string> {
  public:
    using TCollection<std::string>::TCollection;
};

class TFileViewer : public TScroller {
  public:
    static constexpr int maxLineLength = 256;
    TFileViewer(const TRect& bounds, TScrollBar* aHScrollBar, TScrollBar* aVScrollBar, const std::string& aFileName);
    void draw() override;
    void readFile(const std::string& aFileName);
    void setState(uint16_t aState, bool enable) override;
    bool valid(uint16_t command) override;

    std::string fileName;
    TLineCollection fileLines;
    bool isValid = true;

  private:
    int longest_ = 0;
};

// A window over the whole desktop on a file: titled with the file name, no
// number, tileable, with both standard scroll bars (taking their keys);
// without a close icon unless asked for.
class TFileWindow : public TWindow {
  public:
    explicit TFileWindow(const std::string& fileName, bool closeIcon = false);
    TFileViewer* viewer = nullptr;
};

// "Mem=" and the bytes of memory available to the system, right-aligned
// in 8 (99999999 when there are more), in colour 2 of the owner.
class THeapView : public TView {
  public:
    explicit THeapView(const TRect& bounds);
    void draw() override;
    // Draws again only when the figure changed (the application calls it
    // from its idle routine).
    virtual void update();
    // The figure shown: the available memory, at most 99999999.
    virtual long heapSize();
    long oldMem = -1;
};

// The time of day as hh:mm:ss in colour 2 of the owner, drawn again when
// the second changes (update from the application's idle routine).
class TClockView : public TView {
  public:
    explicit TClockView(const TRect& bounds);
    void draw() override;
    virtual void update();
    // The time shown now.
    virtual std::string currentTime();
    std::string lastTime;
};

}  // namespace tv
