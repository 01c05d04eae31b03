/*
 * Holds three small views: a dialog around a file viewer, a one-line indicator that repaints only
 * when its text changes, and a form base that turns two commands into help calls.
 */
#include "expedit/core/frame_views.hpp"

#include "expedit/core/dateconv.hpp"
#include "expedit/core/frame.hpp"

namespace expedit {

using namespace tv;

TViewFile::TViewFile(const std::string& fileName, const std::string& aTitle)
    : TDialog(TRect(1, 6, 77, 21), aTitle.empty() ? fileName : aTitle) {
    options |= ofTileable;
    TScrollBar* h = standardScrollBar(sbHorizontal | sbHandleKeyboard);
    TScrollBar* v = standardScrollBar(sbVertical | sbHandleKeyboard);
    TRect r = getExtent();
    r.grow(-1, -1);
    viewer = new TFileViewer(r, h, v, fileName);
    insert(viewer);
}

TTrtView::TTrtView(const TRect& bounds) : TView(bounds) {}

void TTrtView::draw() {
    ++draws;
    TDrawBuffer b;
    const uint8_t c = mapColor(5);
    b.moveChar(0, ' ', c, size.x);
    b.moveStr(0, text, c);
    writeLine(0, 0, size.x, 1, b);
}

void TTrtView::update(const std::string& aText) {
    // The cut comes before the comparison, so texts that differ only after the 14th character
    // cause no redraw.
    const std::string t = aText.substr(0, 14);
    if (t == text) return;
    text = t;
    drawView();
}

void TFormDialog::handleEvent(TEvent& event) {
    // The dialog goes first; an event it consumes is no longer evCommand and ends here.
    TDialog::handleEvent(event);
    if (event.what != evCommand) return;
    if (event.message.command == cmDateConv) {
        clearEvent(event);
        dateConvHelp();
    } else if (event.message.command == cmLookup) {
        clearEvent(event);
        lookup();
    }
}

}  // namespace expedit
