#include "tv/window.hpp"

#include <algorithm>

#include "tv/app.hpp"
#include "tv/scroll.hpp"

namespace tv {

namespace {

// Frame characters: corners, sides; double lines for the active window.
struct FrameChars {
    uint8_t tl, tr, bl, br, h, v;
};
constexpr FrameChars kSingle{0xDA, 0xBF, 0xC0, 0xD9, 0xC4, 0xB3};
constexpr FrameChars kDouble{0xC9, 0xBB, 0xC8, 0xBC, 0xCD, 0xBA};

// Frame palette: passive frame, passive title, active frame, active title, icons.
const TPalette kFramePalette = "\x01\x01\x02\x02\x03";

}  // namespace

TFrame::TFrame(const TRect& bounds) : TView(bounds) {
    growMode = gfGrowHiX | gfGrowHiY;
    eventMask |= evBroadcast;
}

const TPalette* TFrame::getPalette() const {
    return &kFramePalette;
}

void TFrame::draw() {
    const auto* w = dynamic_cast<const TWindow*>(owner);
    const bool active = owner && (owner->state & sfActive) && !(owner->state & sfDragging);
    const FrameChars& fc = active ? kDouble : kSingle;
    const uint8_t frameAttr = mapColor(active ? 3 : 1);
    const uint8_t titleAttr = mapColor(active ? 4 : 2);
    const uint8_t iconAttr = mapColor(5);
    TDrawBuffer b;
    // Top line: corners, title centred, close icon at the left, number and
    // zoom icon at the right.
    b.moveChar(0, fc.h, frameAttr, size.x);
    b.putChar(0, fc.tl);
    b.putChar(size.x - 1, fc.tr);
    if (w) {
        // The title first, cut so that the number and the icons keep their
        // cells: a long file name shows its beginning.
        const bool numbered = w->number > 0 && w->number < 10;
        const int room = std::max(0, size.x - 12 - (numbered ? 4 : 0));
        const char* title = w->getTitle(static_cast<short>(room));
        const std::string t = title ? title : "";
        if (!t.empty()) {
            const int len = std::max(0, std::min(static_cast<int>(t.size()), room));
            const int at = (size.x - len) / 2;
            b.moveChar(at - 1, ' ', titleAttr, 1);
            b.moveStr(at, std::string_view(t).substr(0, static_cast<size_t>(len)), titleAttr);
            b.moveChar(at + len, ' ', titleAttr, 1);
        }
        int right = size.x - 2;
        if (active && (w->flags & wfZoom)) {
            TPoint minSize, maxSize;
            w->sizeLimits(minSize, maxSize);
            const bool zoomed = w->size == maxSize;
            b.moveStr(size.x - 5, "[ ]", iconAttr);
            b.putChar(size.x - 4, zoomed ? 0x12 : 0x18);
            right = size.x - 6;
        }
        if (numbered) b.moveChar(right - 1, static_cast<uint8_t>('0' + w->number), frameAttr, 1);
        if (active && (w->flags & wfClose)) {
            b.moveStr(2, "[\xFE]", iconAttr);
        }
    }
    writeLine(0, 0, size.x, 1, b);
    // Sides, and the inside in the passive frame's colour.
    b.moveChar(0, ' ', mapColor(1), size.x);
    b.moveChar(0, fc.v, frameAttr, 1);
    b.moveChar(size.x - 1, fc.v, frameAttr, 1);
    for (int y = 1; y < size.y - 1; ++y) writeBuf(0, y, size.x, 1, b);
    // Bottom line, with the grow corner of an active window that grows.
    b.moveChar(0, fc.h, frameAttr, size.x);
    b.putChar(0, fc.bl);
    b.putChar(size.x - 1, fc.br);
    if (w && active && (w->flags & wfGrow)) {
        b.moveChar(size.x - 2, 0xC4, iconAttr, 1);
        b.moveChar(size.x - 1, 0xD9, iconAttr, 1);
    }
    writeLine(0, size.y - 1, size.x, 1, b);
}

void TFrame::handleEvent(TEvent& event) {
    TView::handleEvent(event);
    auto* w = dynamic_cast<TWindow*>(owner);
    if (!w || event.what != evMouseDown) return;
    const TPoint m = makeLocal(event.mouse.where);
    const bool active = (w->state & sfActive) != 0;
    if (m.y == 0) {
        if (active && (w->flags & wfClose) && m.x >= 2 && m.x <= 4) {
            // The close icon works when the button is let go on it.
            while (mouseEvent(event, evMouseMove)) {}
            const TPoint up = makeLocal(event.mouse.where);
            if (up.y == 0 && up.x >= 2 && up.x <= 4) {
                putCommand(cmClose, w);
            }
            clearEvent(event);
            return;
        }
        if ((w->flags & wfZoom) && (event.mouse.doubleClick || (active && m.x >= size.x - 5 && m.x <= size.x - 3))) {
            putCommand(cmZoom, w);
            clearEvent(event);
            return;
        }
        if (w->flags & wfMove) {
            TRect limits = w->owner ? w->owner->getExtent() : TRect(0, 0, screen::kCols, screen::kRows);
            TPoint minSize, maxSize;
            w->sizeLimits(minSize, maxSize);
            w->dragView(event, static_cast<uint8_t>(w->dragMode | dmDragMove), limits, minSize, maxSize);
            clearEvent(event);
        }
    } else if (active && m.x >= size.x - 2 && m.y == size.y - 1 && (w->flags & wfGrow)) {
        TRect limits = w->owner ? w->owner->getExtent() : TRect(0, 0, screen::kCols, screen::kRows);
        TPoint minSize, maxSize;
        w->sizeLimits(minSize, maxSize);
        w->dragView(event, static_cast<uint8_t>(w->dragMode | dmDragGrow), limits, minSize, maxSize);
        clearEvent(event);
    }
}

// ---- TWindow

namespace {

const TPalette kBlueWindow = "\x08\x09\x0A\x0B\x0C\x0D\x0E\x0F";
const TPalette kCyanWindow = "\x10\x11\x12\x13\x14\x15\x16\x17";
const TPalette kGrayWindow = "\x18\x19\x1A\x1B\x1C\x1D\x1E\x1F";

}  // namespace

TWindow::TWindow(const TRect& bounds, const std::string& aTitle, short aNumber)
    : TGroup(bounds), zoomRect(getBounds()), number(aNumber), title(aTitle) {
    state |= sfShadow;
    options |= ofSelectable | ofTopSelect;
    growMode = gfGrowAll | gfGrowRel;
    frame = initFrame(getExtent());
    if (frame) insert(frame);
}

TFrame* TWindow::initFrame(TRect r) {
    return new TFrame(r);
}

const TPalette* TWindow::getPalette() const {
    switch (palette) {
        case wpCyanWindow: return &kCyanWindow;
        case wpGrayWindow: return &kGrayWindow;
        default: return &kBlueWindow;
    }
}

const char* TWindow::getTitle(short) const {
    return title.c_str();
}

void TWindow::close() {
    if (valid(cmClose)) destroy(this);
}

void TWindow::zoom() {
    TPoint minSize, maxSize;
    sizeLimits(minSize, maxSize);
    if (size != maxSize) {
        zoomRect = getBounds();
        locate(TRect(0, 0, maxSize.x, maxSize.y));
    } else {
        locate(zoomRect);
    }
}

void TWindow::sizeLimits(TPoint& min, TPoint& max) const {
    TView::sizeLimits(min, max);
    min = minWinSize;
}

void TWindow::setState(uint16_t aState, bool enable) {
    TGroup::setState(aState, enable);
    if (aState & sfSelected) setState(sfActive, enable);
}

void TWindow::handleEvent(TEvent& event) {
    TGroup::handleEvent(event);
    if (event.what == evCommand) {
        const bool mine = event.message.infoPtr == nullptr || event.message.infoPtr == this;
        switch (event.message.command) {
            case cmResize:
                if (flags & (wfMove | wfGrow)) {
                    TRect limits = owner ? owner->getExtent() : TRect(0, 0, screen::kCols, screen::kRows);
                    TPoint minSize, maxSize;
                    sizeLimits(minSize, maxSize);
                    uint8_t mode = dragMode;
                    if (flags & wfMove) mode |= dmDragMove;
                    if (flags & wfGrow) mode |= dmDragGrow;
                    TEvent keys;
                    dragView(keys, mode, limits, minSize, maxSize);
                    clearEvent(event);
                }
                break;
            case cmClose:
                if ((flags & wfClose) && mine) {
                    if (state & sfModal) {
                        putCommand(cmCancel);
                        clearEvent(event);
                    } else {
                        clearEvent(event);
                        close();
                        return;
                    }
                }
                break;
            case cmZoom:
                if ((flags & wfZoom) && mine) {
                    zoom();
                    clearEvent(event);
                }
                break;
            default: break;
        }
    } else if (event.what == evKeyDown) {
        switch (event.keyDown.keyCode) {
            case kbTab:
                focusNext(false);
                clearEvent(event);
                break;
            case kbShiftTab:
                focusNext(true);
                clearEvent(event);
                break;
            default: break;
        }
    } else if (event.what == evBroadcast && event.message.command == cmSelectWindowNum &&
               reinterpret_cast<long>(event.message.infoPtr) == number && (options & ofSelectable)) {
        select();
        clearEvent(event);
    }
}

TScrollBar* TWindow::standardScrollBar(uint16_t aOptions) {
    const TRect r = getExtent();
    auto* s = (aOptions & sbVertical) ? new TScrollBar(TRect(r.b.x - 1, r.a.y + 1, r.b.x, r.b.y - 1))
                                      : new TScrollBar(TRect(r.a.x + 2, r.b.y - 1, r.b.x - 2, r.b.y));
    insert(s);
    if (aOptions & sbHandleKeyboard) s->options |= ofPostProcess;
    return s;
}

}  // namespace tv
