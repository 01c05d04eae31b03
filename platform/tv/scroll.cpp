/*
 * Scrolls text and lists and keeps their scroll bars in step. When a bar's value changes, it sends
 * cmScrollBarChanged to its owner with itself as infoPtr. A scroller answers by copying the bars'
 * values into delta, a list viewer by focusing the item numbered by the vertical bar. In the other
 * direction both push their own position into the bars through setParams, which sends nothing for
 * an unchanged value, so the exchange comes to rest.
 */
#include "tv/scroll.hpp"

#include <algorithm>

namespace tv {

namespace {

// Scroll bar: page, arrows (thumb in the arrows' colour).
const TPalette kScrollBarPalette = "\x04\x05\x05";
// Scroller: normal, selected text.
const TPalette kScrollerPalette = "\x06\x07";
// List viewer: active, inactive, focused, selected, divider.
const TPalette kListViewerPalette = "\x1A\x1A\x1B\x1C\x1D";

const std::string kVChars = "\x1E\x1F\xB1\xFE";
const std::string kHChars = "\x11\x10\xB1\xFE";

}  // namespace

// ---- TScrollBar

TScrollBar::TScrollBar(const TRect& bounds) : TView(bounds) {
    // A width of 1 makes the bar vertical; drawing, hit testing and keys repeat this test.
    if (size.x == 1) {
        growMode = gfGrowLoX | gfGrowHiX | gfGrowHiY;
        chars = kVChars;
    } else {
        growMode = gfGrowLoY | gfGrowHiX | gfGrowHiY;
        chars = kHChars;
    }
}

const TPalette* TScrollBar::getPalette() const {
    return &kScrollBarPalette;
}

// At least 3, room for two arrows and one thumb cell, so a shorter bar still gives getPos() and
// draw() usable numbers.
int TScrollBar::getSize() const {
    return std::max(3, size.x == 1 ? size.y : size.x);
}

// Maps the value to a cell between the arrows, 1 to getSize() - 2, rounded to the nearest. With
// size 10, range 0 to 100 and value 50 this is (50 * 7 + 50) / 100 + 1 = 5. An empty range returns
// 1 before the division by r.
int TScrollBar::getPos() const {
    const int r = maxVal - minVal;
    if (r <= 0) return 1;
    return ((value - minVal) * (getSize() - 3) + r / 2) / r + 1;
}

void TScrollBar::draw() {
    const int s = getSize() - 1;
    TDrawBuffer b;
    b.moveChar(0, static_cast<uint8_t>(chars[0]), mapColor(2), 1);
    if (maxVal == minVal) {
        b.moveChar(1, static_cast<uint8_t>(chars[2]), mapColor(1), s - 1);
    } else {
        b.moveChar(1, static_cast<uint8_t>(chars[2]), mapColor(1), s - 1);
        b.moveChar(getPos(), static_cast<uint8_t>(chars[3]), mapColor(3), 1);
    }
    b.moveChar(s, static_cast<uint8_t>(chars[1]), mapColor(2), 1);
    if (size.x == 1) {
        for (int y = 0; y < size.y && y < TDrawBuffer::maxWidth; ++y) {
            TDrawBuffer c;
            c.data[0] = b.data[y];
            writeBuf(0, y, 1, 1, c);
        }
    } else {
        writeLine(0, 0, size.x, 1, b);
    }
}

void TScrollBar::scrollDraw() {
    message(owner, evBroadcast, cmScrollBarChanged, this);
}

// Bit 0 of the part gives the direction and bit 1 chooses page or arrow step. partAt() adds 4 for
// a vertical bar, which leaves both bits as they are.
int TScrollBar::scrollStep(int part) {
    const int step = (part & 2) ? pgStep : arStep;
    return (part & 1) ? step : -step;
}

// The other setters come through here, so the value stays within minVal to maxVal. The broadcast
// goes out after the three fields are stored, because receivers read value back from the bar. A
// new range that leaves the value alone sends none.
void TScrollBar::setParams(int aValue, int aMin, int aMax, int aPgStep, int aArStep) {
    if (aMax < aMin) aMax = aMin;
    aValue = std::clamp(aValue, aMin, aMax);
    const int old = value;
    if (value != aValue || minVal != aMin || maxVal != aMax) {
        value = aValue;
        minVal = aMin;
        maxVal = aMax;
        if (old != aValue) scrollDraw();
    }
    pgStep = aPgStep;
    arStep = aArStep;
}

void TScrollBar::setRange(int aMin, int aMax) {
    setParams(value, aMin, aMax, pgStep, arStep);
}

void TScrollBar::setStep(int aPgStep, int aArStep) {
    setParams(value, minVal, maxVal, aPgStep, aArStep);
}

void TScrollBar::setValue(int aValue) {
    setParams(aValue, minVal, maxVal, pgStep, arStep);
}

int TScrollBar::partAt(TPoint p) const {
    if (!getExtent().contains(p)) return -1;
    const int mark = size.x == 1 ? p.y : p.x;
    const int s = getSize() - 1;
    int part;
    if (mark == getPos() && maxVal != minVal) {
        part = sbIndicator;
    } else {
        if (mark < 1) part = sbLeftArrow;
        else if (mark < getPos()) part = sbPageLeft;
        else if (mark < s) part = sbPageRight;
        else part = sbRightArrow;
        if (size.x == 1) part += 4;
    }
    return part;
}

void TScrollBar::handleEvent(TEvent& event) {
    TView::handleEvent(event);
    if (event.what == evMouseDown) {
        message(owner, evBroadcast, cmScrollBarClicked, this);
        const int part = partAt(makeLocal(event.mouse.where));
        if (part == sbIndicator) {
            // The thumb follows the mouse along the bar until released.
            const int s = getSize() - 1;
            do {
                const TPoint m = makeLocal(event.mouse.where);
                const int mark = std::clamp(size.x == 1 ? m.y : m.x, 1, std::max(1, s - 1));
                if (s > 2) {
                    // The inverse of getPos(), where s - 2 equals getSize() - 3. With size 10,
                    // range 0 to 100 and mark 5 it gives (4 * 100 + 3) / 7 = 57, which getPos()
                    // puts back at 5. The test above avoids a division by zero on a bar of three
                    // cells.
                    setValue(minVal + ((mark - 1) * (maxVal - minVal) + (s - 2) / 2) / (s - 2));
                }
            } while (mouseEvent(event, evMouseMove));
        } else if (part >= 0) {
            setValue(value + scrollStep(part));
            while (mouseEvent(event, evMouseMove)) {}
        }
        clearEvent(event);
    } else if (event.what == evKeyDown && (state & sfVisible)) {
        int v = value;
        const uint16_t k = event.keyDown.keyCode;
        if (size.x == 1) {
            switch (k) {
                case kbUp: v -= arStep; break;
                case kbDown: v += arStep; break;
                case kbPgUp: v -= pgStep; break;
                case kbPgDn: v += pgStep; break;
                case kbCtrlPgUp: v = minVal; break;
                case kbCtrlPgDn: v = maxVal; break;
                default: return;
            }
        } else {
            switch (k) {
                case kbLeft: v -= arStep; break;
                case kbRight: v += arStep; break;
                case kbCtrlLeft: v -= pgStep; break;
                case kbCtrlRight: v += pgStep; break;
                case kbHome: v = minVal; break;
                case kbEnd: v = maxVal; break;
                default: return;
            }
        }
        // setValue() clamps v, so the steps above may overshoot either end.
        setValue(v);
        clearEvent(event);
    }
}

// ---- TScroller

TScroller::TScroller(const TRect& bounds, TScrollBar* aHScrollBar, TScrollBar* aVScrollBar)
    : TView(bounds), hScrollBar(aHScrollBar), vScrollBar(aVScrollBar) {
    options |= ofSelectable;
    eventMask |= evBroadcast;
}

const TPalette* TScroller::getPalette() const {
    return &kScrollerPalette;
}

void TScroller::changeBounds(const TRect& bounds) {
    setBounds(bounds);
    checkDelta();
}

// Keeps the window inside the text: with limit.y 100 and size.y 20, a delta.y of 90 becomes 80,
// which is also the bar's maximum. The maximum with 0 comes last because limit - size is negative
// when the text is smaller than the view. A page step of size - 1 keeps one row or column in
// sight.
void TScroller::checkDelta() {
    delta.x = std::max(0, std::min(delta.x, limit.x - size.x));
    delta.y = std::max(0, std::min(delta.y, limit.y - size.y));
    if (hScrollBar) hScrollBar->setParams(delta.x, 0, std::max(0, limit.x - size.x), std::max(1, size.x - 1), 1);
    if (vScrollBar) vScrollBar->setParams(delta.y, 0, std::max(0, limit.y - size.y), std::max(1, size.y - 1), 1);
}

void TScroller::scrollDraw() {
    TPoint d{hScrollBar ? hScrollBar->value : 0, vScrollBar ? vScrollBar->value : 0};
    delta = d;
}

void TScroller::drawTextRows(const std::function<const std::string*(int line)>& lineAt) {
    const uint8_t c = mapColor(1);
    for (int i = 0; i < size.y; ++i) {
        TDrawBuffer b;
        b.moveChar(0, ' ', c, size.x);
        // lineAt() is asked for rows past the end of the text too; nullptr leaves the row blank.
        // The length test matters because substr() throws when the start lies beyond the end.
        if (const std::string* s = lineAt(delta.y + i); s && delta.x < static_cast<int>(s->size())) {
            b.moveStr(0, std::string_view(*s).substr(static_cast<size_t>(delta.x), static_cast<size_t>(size.x)), c);
        }
        writeLine(0, i, size.x, 1, b);
    }
}

void TScroller::scrollTo(int x, int y) {
    delta = {x, y};
    checkDelta();
}

void TScroller::setLimit(int x, int y) {
    limit = {x, y};
    checkDelta();
}

void TScroller::showSBar(TScrollBar* sBar) {
    if (!sBar) return;
    if (getState(sfActive | sfSelected)) sBar->show();
    else sBar->hide();
}

void TScroller::setState(uint16_t aState, bool enable) {
    // The base class must store the flag first, since showSBar() reads it back through getState().
    TView::setState(aState, enable);
    if (aState & (sfActive | sfSelected)) {
        showSBar(hScrollBar);
        showSBar(vScrollBar);
    }
}

void TScroller::handleEvent(TEvent& event) {
    TView::handleEvent(event);
    // The last test matters for a missing bar: a null infoPtr would equal its null pointer.
    if (event.what == evBroadcast && event.message.command == cmScrollBarChanged &&
        (event.message.infoPtr == hScrollBar || event.message.infoPtr == vScrollBar) && event.message.infoPtr) {
        scrollDraw();
    }
}

// ---- TListViewer

TListViewer::TListViewer(const TRect& bounds, int aNumCols, TScrollBar* aHScrollBar, TScrollBar* aVScrollBar)
    : TView(bounds), hScrollBar(aHScrollBar), vScrollBar(aVScrollBar), numCols(std::max(1, aNumCols)) {
    options |= ofFirstClick | ofSelectable;
    eventMask |= evBroadcast;
    if (vScrollBar) {
        // One column pages by the view less one row; several page by all columns but one, so 3
        // columns of 10 rows give 20.
        const int pg = numCols == 1 ? size.y - 1 : size.y * (numCols - 1);
        vScrollBar->setStep(std::max(1, pg), 1);
    }
    if (hScrollBar) hScrollBar->setStep(std::max(1, size.x / numCols), 1);
}

const TPalette* TListViewer::getPalette() const {
    return &kListViewerPalette;
}

void TListViewer::changeBounds(const TRect& bounds) {
    TView::changeBounds(bounds);
    if (hScrollBar) hScrollBar->setStep(std::max(1, size.x / numCols), hScrollBar->arStep);
}

std::string TListViewer::getText(int, int) {
    return "";
}

bool TListViewer::isSelected(int item) {
    return item == focused;
}

void TListViewer::selectItem(int) {
    message(owner, evBroadcast, cmListItemSelected, this);
}

void TListViewer::draw() {
    const bool active = getState(sfSelected | sfActive);
    const uint8_t normal = mapColor(active ? 1 : 2);
    const uint8_t focusedColor = mapColor(3);
    const uint8_t selected = mapColor(4);
    const int indent = hScrollBar ? hScrollBar->value : 0;
    const int colWidth = size.x / numCols + 1;
    for (int i = 0; i < size.y; ++i) {
        TDrawBuffer b;
        for (int j = 0; j < numCols; ++j) {
            // Items run down a column and then on to the next: with 10 rows and topItem 20, row 3
            // of the second column (both i and j from 0) is item 33. handleEvent() turns a click
            // back into an item by the same formula.
            const int item = j * size.y + i + topItem;
            const int curCol = j * colWidth;
            uint8_t color = normal;
            // While the list is not active this colour is skipped, and the default isSelected()
            // then has the focused item drawn as selected.
            if (active && focused == item && range > 0) {
                color = focusedColor;
                setCursor(curCol + 1, i);
            } else if (item < range && isSelected(item)) {
                color = selected;
            }
            b.moveChar(curCol, ' ', color, colWidth);
            if (item < range) {
                // Asks for the indent on top of the column width, so enough text is left after the
                // first indent characters are cut off.
                std::string text = getText(item, colWidth + indent);
                text = indent < static_cast<int>(text.size()) ? text.substr(static_cast<size_t>(indent)) : "";
                b.moveStr(curCol + 1, text.substr(0, static_cast<size_t>(std::max(0, colWidth - 1))), color);
            } else if (i == 0 && j == 0) {
                b.moveStr(curCol + 1, "<empty>", mapColor(1));
            }
            if (j < numCols - 1) b.moveChar(curCol + colWidth - 1, 0xB3, mapColor(5), 1);
        }
        writeLine(0, i, size.x, 1, b);
    }
}

// Expects an item in range; focusItemNum() clamps first. focused is set before the bar moves,
// because the bar's broadcast comes back to handleEvent(), which ignores a value equal to focused.
// One column scrolls just far enough, while several move topItem to a multiple of size.y: with 10
// rows, 3 columns and topItem 0, item 34 gives 34 - 4 - 20 = 10 and lands in the last column.
void TListViewer::focusItem(int item) {
    focused = item;
    if (vScrollBar) vScrollBar->setValue(item);
    if (item < topItem) {
        topItem = numCols == 1 ? item : item - item % size.y;
    } else if (item >= topItem + size.y * numCols) {
        topItem = numCols == 1 ? item - size.y + 1 : item - item % size.y - size.y * (numCols - 1);
    }
    topItem = std::max(0, topItem);
}

void TListViewer::focusItemNum(int item) {
    item = std::clamp(item, 0, std::max(0, range - 1));
    if (range > 0) focusItem(item);
}

// focused is brought into the new range before the bar gets it, so the bar's broadcast finds
// nothing to change. A range of 0 leaves the focus at 0.
void TListViewer::setRange(int aRange) {
    range = aRange;
    if (focused >= aRange) focused = std::max(0, aRange - 1);
    if (topItem > focused) topItem = focused;
    if (vScrollBar) vScrollBar->setParams(focused, 0, std::max(0, aRange - 1), vScrollBar->pgStep, vScrollBar->arStep);
}

void TListViewer::setState(uint16_t aState, bool enable) {
    TView::setState(aState, enable);
    if (aState & (sfSelected | sfActive)) {
        if (hScrollBar) {
            if (getState(sfActive)) hScrollBar->show();
            else hScrollBar->hide();
        }
        if (vScrollBar) {
            if (getState(sfActive)) vScrollBar->show();
            else vScrollBar->hide();
        }
    }
}

void TListViewer::handleEvent(TEvent& event) {
    TView::handleEvent(event);
    if (event.what == evMouseDown) {
        // Kept now because mouseEvent() overwrites the event during the drag.
        const bool dbl = event.mouse.doubleClick;
        const int colWidth = size.x / numCols + 1;
        int newItem = focused;
        do {
            const TPoint m = makeLocal(event.mouse.where);
            if (mouseInView(event.mouse.where)) {
                newItem = m.y + size.y * (m.x / colWidth) + topItem;
            } else if (m.y < 0) {
                // Above or below the view, a further mouse move shifts the focus by one, which
                // scrolls the list.
                newItem = focused - 1;
            } else if (m.y >= size.y) {
                newItem = focused + 1;
            }
            if (range > 0) focusItemNum(newItem);
        } while (mouseEvent(event, evMouseMove));
        if (dbl && range > 0 && focused < range) selectItem(focused);
        clearEvent(event);
    } else if (event.what == evKeyDown) {
        if (event.keyDown.charCode() == ' ' && focused < range) {
            selectItem(focused);
            clearEvent(event);
            return;
        }
        int newItem;
        switch (event.keyDown.keyCode) {
            case kbUp: newItem = focused - 1; break;
            case kbDown: newItem = focused + 1; break;
            case kbRight: if (numCols == 1) return; newItem = focused + size.y; break;
            case kbLeft: if (numCols == 1) return; newItem = focused - size.y; break;
            case kbPgDn: newItem = focused + size.y * numCols; break;
            case kbPgUp: newItem = focused - size.y * numCols; break;
            case kbHome: newItem = topItem; break;
            case kbEnd: newItem = topItem + size.y * numCols - 1; break;
            case kbCtrlPgDn: newItem = range - 1; break;
            case kbCtrlPgUp: newItem = 0; break;
            default: return;
        }
        // newItem may lie outside the list here; focusItemNum() clamps it.
        focusItemNum(newItem);
        clearEvent(event);
    } else if (event.what == evBroadcast) {
        if ((options & ofSelectable) && event.message.command == cmScrollBarClicked &&
            event.message.infoPtr && (event.message.infoPtr == hScrollBar || event.message.infoPtr == vScrollBar)) {
            select();
        } else if (event.message.command == cmScrollBarChanged && event.message.infoPtr) {
            // Equal values are the echo of focusItem() setting the bar itself.
            if (event.message.infoPtr == vScrollBar && vScrollBar->value != focused) {
                focusItemNum(vScrollBar->value);
            }
        }
    }
}

// ---- TListBox

TListBox::TListBox(const TRect& bounds, int aNumCols, TScrollBar* aScrollBar)
    : TListViewer(bounds, aNumCols, nullptr, aScrollBar) {
    setRange(0);
}

std::string TListBox::getText(int item, int maxLen) {
    if (!items || item < 0 || item >= items->getCount()) return "";
    return items->at(item).substr(0, static_cast<size_t>(std::max(0, maxLen)));
}

// Stores the pointer without copying the list or deleting the former one, so the list must live as
// long as the box uses it. Focus and top are reset before setRange() so that the bar starts at 0
// too.
void TListBox::newList(TCollection<std::string>* aList) {
    items = aList;
    focused = 0;
    topItem = 0;
    setRange(aList ? aList->getCount() : 0);
    if (range > 0) focusItem(0);
}

size_t TListBox::dataSize() {
    return sizeof(TListBoxRec);
}

void TListBox::getData(void* rec) {
    auto* r = static_cast<TListBoxRec*>(rec);
    r->items = items;
    r->selection = focused;
}

// newList() resets the focus to 0, so the selection has to be set after it; focusItemNum() clamps
// it to the list.
void TListBox::setData(void* rec) {
    auto* r = static_cast<TListBoxRec*>(rec);
    newList(r->items);
    focusItemNum(r->selection);
}

}  // namespace tv
