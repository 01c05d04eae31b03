/*
 * Draws the standard dialog controls and turns keys and mouse clicks into commands, broadcasts and
 * edited data. The window and its views see an event first; from what they leave, TDialog makes a
 * cancel command of Esc and a broadcast to the default button of Enter. A button's command in turn
 * ends the dialog when it is modal. Buttons, labels and clusters also see keys while another view
 * has the focus, which is how their hot letters work. Values travel as raw records without a
 * length, so the caller's buffer must fit the control.
 */
#include "tv/dialogs.hpp"

#include <algorithm>
#include <cstring>

#include "tv/app.hpp"

namespace tv {

// ---- TDialog

namespace {

// The dialog's entries are the application's 32-63.
const TPalette kDialogPalette = [] {
    // The first entry holds 32, so entry n leads to application entry n + 31: a button's normal
    // text, dialog entry 10, ends at 41.
    TPalette p;
    for (int i = 32; i <= 63; ++i) p += static_cast<char>(i);
    return p;
}();

}  // namespace

TDialog::TDialog(const TRect& bounds, const std::string& aTitle) : TWindow(bounds, aTitle, wnNoNumber) {
    // With growMode 0 the dialog keeps its size when its owner is resized, and the flags offer
    // moving and closing but no resizing, so views placed at fixed positions keep fitting.
    growMode = 0;
    flags = wfMove | wfClose;
    palette = dpGrayDialog;
}

const TPalette* TDialog::getPalette() const {
    return &kDialogPalette;
}

// The base class runs first, so a view inside can use Esc or Enter for itself; a cleared event
// matches no case below.
void TDialog::handleEvent(TEvent& event) {
    TWindow::handleEvent(event);
    switch (event.what) {
        case evKeyDown:
            if (event.keyDown.keyCode == kbEsc) {
                putCommand(cmCancel);
                clearEvent(event);
            } else if (event.keyDown.keyCode == kbEnter) {
                // Enter is turned into a cmDefault broadcast and posted as a new event. The button
                // whose amDefault is set then answers it in TButton::handleEvent.
                event.what = evBroadcast;
                event.message.command = cmDefault;
                event.message.infoPtr = nullptr;
                putEvent(event);
                clearEvent(event);
            }
            break;
        case evCommand:
            switch (event.message.command) {
                case cmOK:
                case cmCancel:
                case cmYes:
                case cmNo:
                    // Outside a modal run there is no execution to end, so the command stays
                    // uncleared for others to handle.
                    if (state & sfModal) {
                        endModal(event.message.command);
                        clearEvent(event);
                    }
                    break;
                default: break;
            }
            break;
        default: break;
    }
}

// Cancelling skips the check of the views, so a dialog can be left even while one of them holds
// input it would refuse.
bool TDialog::valid(uint16_t command) {
    if (command == cmCancel) return true;
    return TGroup::valid(command);
}

// ---- TButton

namespace {

// Button palette: normal, default, focused, disabled text; their hot
// letters (normal, default, focused); shadow.
const TPalette kButtonPalette = "\x0A\x0B\x0C\x0D\x0E\x0E\x0E\x0F";

}  // namespace

TButton::TButton(const TRect& bounds, const std::string& aTitle, uint16_t aCommand, uint8_t aFlags)
    : TView(bounds), title(aTitle), command(aCommand), flags(aFlags), amDefault((aFlags & bfDefault) != 0) {
    options |= ofSelectable | ofFirstClick | ofPreProcess | ofPostProcess;
    eventMask |= evBroadcast;
    // A button created while its command is off starts disabled; cmCommandSetChanged keeps the
    // state in step later.
    if (!commandEnabled(aCommand)) state |= sfDisabled;
}

const TPalette* TButton::getPalette() const {
    return &kButtonPalette;
}

void TButton::draw() {
    const bool disabled = (state & sfDisabled) || !commandEnabled(command);
    TAttrPair c;
    if (disabled) {
        // In these pairs the low byte is the entry for the text and the high byte the one for the
        // hot letter: 0x0703 is text 3 with hot letter 7. Disabled uses entry 4 for both, so no
        // letter stands out.
        c = getColor(0x0404);
    } else if (state & sfSelected && (state & sfFocused)) {
        c = getColor(0x0703);
    } else if (amDefault) {
        c = getColor(0x0602);
    } else {
        c = getColor(0x0501);
    }
    const unsigned shadow = getColor(8) & 0xFFu;
    const int s = size.x - 1;
    // The last row and the last column belong to the shadow. Heights 2 and 3 both put the title in
    // row 0; a button one row high has no face row and shows no title.
    const int titleRow = size.y / 2 - 1;
    for (int y = 0; y < size.y - 1; ++y) {
        TDrawBuffer b;
        b.moveChar(0, ' ', c & 0xFF, s);
        b.moveChar(s, y == 0 ? 0xDC : 0xDB, shadow, 1);
        if (y == titleRow) {
            const int len = cstrlen(title);
            // A button 10 wide has a face of 9 cells; "O~K~" counts as 2, as the tildes take no
            // room, and starts at (9 - 2) / 2 = 3.
            const int at = (flags & bfLeftJust) ? 1 : std::max(0, (s - len) / 2);
            b.moveCStr(at, title, c);
        }
        writeLine(0, y, size.x, 1, b);
    }
    TDrawBuffer bottom;
    // The lower shadow starts one column to the right, which makes the face seem raised.
    bottom.moveChar(0, 0xDF, shadow, s);
    writeLine(1, size.y - 1, s, 1, bottom);
}

void TButton::setState(uint16_t aState, bool enable) {
    TView::setState(aState, enable);
    if (aState & sfFocused) makeDefault(enable);
}

// Lets a focused button borrow the default role. With OK as bfDefault, focusing Cancel broadcasts
// cmGrabDefault, OK drops amDefault and Enter presses Cancel; losing the focus sends
// cmReleaseDefault and OK takes the role back. A bfDefault button returns at once, since it holds
// the role by itself.
void TButton::makeDefault(bool enable) {
    if (flags & bfDefault) return;
    if (owner) message(owner, evBroadcast, enable ? cmGrabDefault : cmReleaseDefault, this);
    amDefault = enable;
}

void TButton::press() {
    if (!commandEnabled(command) || (state & sfDisabled)) return;
    if (flags & bfBroadcast) {
        message(owner, evBroadcast, command, this);
    } else {
        putCommand(command, this);
    }
}

void TButton::handleEvent(TEvent& event) {
    const bool disabled = (state & sfDisabled) || !commandEnabled(command);
    // Checked before the base class sees the event, so that a click on a disabled button is
    // swallowed without any further effect.
    if (event.what == evMouseDown && disabled) {
        clearEvent(event);
        return;
    }
    TView::handleEvent(event);
    switch (event.what) {
        case evMouseDown: {
            // The clickable part leaves out the shadow, but keeps at least one row. Tracking works
            // on a copy of the event, and the button is pressed just when the mouse is let go
            // inside, so dragging off it cancels the click.
            const TRect clickRect(0, 0, size.x - 1, std::max(1, size.y - 1));
            TEvent e = event;
            bool inside = clickRect.contains(makeLocal(e.mouse.where));
            while (mouseEvent(e, evMouseMove)) inside = clickRect.contains(makeLocal(e.mouse.where));
            inside = clickRect.contains(makeLocal(e.mouse.where));
            if (inside) press();
            clearEvent(event);
            break;
        }
        case evKeyDown: {
            const uint8_t c = hotKey(title);
            const uint16_t key = event.keyDown.keyCode;
            const bool alt = c != 0 && getAltCode(c) == key;
            // The bare letter counts only in the post-process phase, after the focused view had
            // its chance; otherwise typing a "k" into an input line would press "O~K~". Alt with
            // the letter works in any phase, Space just with the focus.
            const bool bare = c != 0 && owner && owner->phase == phPostProcess && upCase(event.keyDown.charCode()) == c;
            const bool space = (state & sfFocused) && event.keyDown.charCode() == ' ';
            if (alt || bare || space) {
                press();
                clearEvent(event);
            }
            break;
        }
        case evBroadcast:
            switch (event.message.command) {
                case cmDefault:
                    if (amDefault && !disabled) {
                        press();
                        clearEvent(event);
                    }
                    break;
                case cmGrabDefault:
                case cmReleaseDefault:
                    // Only bfDefault buttons follow these two, so the button that sent the
                    // broadcast is not changed by its own message.
                    if (flags & bfDefault) amDefault = event.message.command == cmReleaseDefault;
                    break;
                case cmCommandSetChanged:
                    setState(sfDisabled, !commandEnabled(command));
                    break;
                default: break;
            }
            break;
        default: break;
    }
}

// ---- TStaticText

namespace {

const TPalette kStaticTextPalette = "\x06";
const TPalette kLabelPalette = "\x07\x08\x09\x09";

}  // namespace

TStaticText::TStaticText(const TRect& bounds, const std::string& aText) : TView(bounds), text(aText) {
    growMode |= gfGrowRel;
}

const TPalette* TStaticText::getPalette() const {
    return &kStaticTextPalette;
}

void TStaticText::draw() {
    const unsigned color = getColor(1) & 0xFFu;
    std::string s;
    getText(s);
    const size_t l = s.size();
    const auto width = static_cast<size_t>(std::max(size.x, 1));
    size_t p = 0;
    bool center = false;
    const auto lineEnd = [&](size_t i) { return s[i] == '\n' || s[i] == '\r'; };
    for (int y = 0; y < size.y; ++y) {
        TDrawBuffer b;
        b.moveChar(0, ' ', color, size.x);
        if (p < l) {
            // A byte 3 at the start of a line centres it. The setting survives word wrap and ends
            // at the next line break.
            if (s[p] == 3) {
                center = true;
                ++p;
            }
            const size_t start = p;
            // Take whole words while they fit; a word longer than the line
            // is cut.
            size_t end = p, lastFit = p;
            while (end < l && !lineEnd(end)) {
                // w runs over the spaces and the word after them. With width 10, "Hello big world"
                // accepts ends 5 and 9, then 15 is too far: the row shows "Hello big" and the next
                // one "world".
                size_t w = end;
                while (w < l && s[w] == ' ') ++w;
                while (w < l && s[w] != ' ' && !lineEnd(w)) ++w;
                if (w - start > width) break;
                end = w;
                lastFit = w;
            }
            // Nothing fitted although text is left on this line, so the word is cut at the width:
            // "abcdefgh" in 5 cells gives "abcde" and "fgh". An empty line stops at its line break
            // instead and leaves a blank row.
            if (lastFit == start && end < l && !lineEnd(end)) {
                lastFit = std::min(l, start + width);
            }
            end = lastFit;
            std::string_view line(s.data() + start, end - start);
            while (!line.empty() && line.back() == ' ') line.remove_suffix(1);
            const int at = center ? std::max(0, (size.x - static_cast<int>(line.size())) / 2) : 0;
            b.moveStr(at, line, color);
            p = end;
            while (p < l && s[p] == ' ') ++p;
            // Takes the break that ends this row, so a line that fills the width exactly is not
            // followed by a blank row. "\r\n" counts as one break.
            if (p < l && lineEnd(p)) {
                center = false;
                if (s[p] == '\r' && p + 1 < l && s[p + 1] == '\n') ++p;
                ++p;
            }
        }
        writeLine(0, y, size.x, 1, b);
    }
}

// ---- TLabel

TLabel::TLabel(const TRect& bounds, const std::string& aText, TView* aLink) : TStaticText(bounds, aText), link(aLink) {
    options |= ofPreProcess | ofPostProcess;
    eventMask |= evBroadcast;
}

const TPalette* TLabel::getPalette() const {
    return &kLabelPalette;
}

void TLabel::draw() {
    const bool light = link && (link->state & sfFocused);
    const TAttrPair c = light ? getColor(0x0402) : getColor(0x0301);
    TDrawBuffer b;
    b.moveChar(0, ' ', c & 0xFF, size.x);
    b.moveCStr(1, text, c);
    writeLine(0, 0, size.x, 1, b);
}

void TLabel::handleEvent(TEvent& event) {
    TStaticText::handleEvent(event);
    const auto focusLink = [&] {
        // The event is cleared even without a selectable link, so a click or hot key on such a
        // label goes no further.
        if (link && (link->options & ofSelectable)) link->focus();
        clearEvent(event);
    };
    if (event.what == evMouseDown) {
        focusLink();
    } else if (event.what == evKeyDown) {
        const uint8_t c = hotKey(text);
        if (c == 0) return;
        // As with buttons, Alt with the letter works in any phase, the bare letter just after the
        // focused view left it.
        if (getAltCode(c) == event.keyDown.keyCode ||
            (owner && owner->phase == phPostProcess && upCase(event.keyDown.charCode()) == c)) {
            focusLink();
        }
    }
}

// ---- TInputLine

namespace {

// Input line palette: passive, active, selected text, arrows.
const TPalette kInputLinePalette = "\x13\x13\x14\x15";

}  // namespace

// maxLen counts the closing zero of the record, so the line holds at most maxLen - 1 characters; a
// maxLen below 1 becomes 1, which holds none.
TInputLine::TInputLine(const TRect& bounds, int aMaxLen) : TView(bounds), maxLen(std::max(aMaxLen, 1)) {
    state |= sfCursorVis;
    options |= ofSelectable | ofFirstClick;
}

const TPalette* TInputLine::getPalette() const {
    return &kInputLinePalette;
}

void TInputLine::draw() {
    const bool focused = (state & sfFocused) != 0;
    const unsigned color = getColor(focused ? 2 : 1) & 0xFFu;
    const unsigned arrows = getColor(4) & 0xFFu;
    // The first and last cells are kept for the arrows that tell of text hidden on either side;
    // the text starts in cell 1.
    const int visible = std::max(0, size.x - 2);
    TDrawBuffer b;
    b.moveChar(0, ' ', color, size.x);
    const std::string shown = firstPos < static_cast<int>(data.size())
                                  ? data.substr(static_cast<size_t>(firstPos), static_cast<size_t>(visible))
                                  : std::string();
    b.moveStr(1, shown, color);
    if (static_cast<int>(data.size()) - firstPos > visible) b.moveChar(size.x - 1, 0x10, arrows, 1);
    if (firstPos > 0) b.moveChar(0, 0x11, arrows, 1);
    if (focused) {
        const int l = std::max(0, selStart - firstPos);
        const int r = std::min(visible, selEnd - firstPos);
        // Character 0 makes moveChar leave the text as it is and change just its colour.
        if (l < r) b.moveChar(l + 1, 0, getColor(3) & 0xFF, r - l);
    }
    writeLine(0, 0, size.x, size.y, b);
    setCursor(curPos - firstPos + 1, 0);
}

void TInputLine::adjust() {
    const int len = static_cast<int>(data.size());
    curPos = std::clamp(curPos, 0, len);
    if (curPos < firstPos) firstPos = curPos;
    if (curPos - firstPos > size.x - 2) firstPos = curPos - size.x + 2;
    firstPos = std::max(0, firstPos);
}

// With enable false this drops the selection and also takes the cursor back to the start, as
// curPos follows selEnd.
void TInputLine::selectAll(bool enable) {
    selStart = 0;
    selEnd = enable ? static_cast<int>(data.size()) : 0;
    curPos = selEnd;
    firstPos = std::max(0, curPos - size.x + 2);
}

void TInputLine::setText(const std::string& s) {
    data = s.substr(0, static_cast<size_t>(maxLen - 1));
    selectAll((state & sfSelected) != 0);
    if (!(state & sfSelected)) {
        curPos = 0;
        firstPos = 0;
    }
}

void TInputLine::deleteSelect() {
    if (selStart < selEnd) {
        data.erase(static_cast<size_t>(selStart), static_cast<size_t>(selEnd - selStart));
        curPos = selStart;
    }
    selStart = selEnd = 0;
}

int TInputLine::mouseDelta(const TEvent& event) const {
    return makeLocal(event.mouse.where).x - 1;
}

void TInputLine::setState(uint16_t aState, bool enable) {
    TView::setState(aState, enable);
    // Entering the line selects all of it, so the first character typed replaces the old text;
    // leaving it drops the selection.
    if (aState == sfSelected || (aState == sfActive && (state & sfSelected))) selectAll(enable);
}

void TInputLine::handleEvent(TEvent& event) {
    TView::handleEvent(event);
    // Tested after the base class, which may select the line on a click, so the same click can
    // also place the cursor.
    if (!(state & sfSelected)) return;
    if (event.what == evMouseDown) {
        // A click on the left arrow gives a delta of -1, which puts the cursor one character
        // before the visible part; adjust then scrolls there.
        curPos = std::clamp(firstPos + mouseDelta(event), 0, static_cast<int>(data.size()));
        selStart = selEnd = 0;
        if (event.mouse.doubleClick) selectAll(true);
        adjust();
        clearEvent(event);
        return;
    }
    if (event.what != evKeyDown) return;
    const int len = static_cast<int>(data.size());
    switch (event.keyDown.keyCode) {
        case kbLeft: if (curPos > 0) --curPos; break;
        case kbRight: if (curPos < len) ++curPos; break;
        case kbHome: curPos = 0; break;
        case kbEnd: curPos = len; break;
        case kbBack:
            if (selStart < selEnd) {
                deleteSelect();
            } else if (curPos > 0) {
                data.erase(static_cast<size_t>(curPos - 1), 1);
                --curPos;
            }
            break;
        case kbDel:
            if (selStart < selEnd) {
                deleteSelect();
            } else if (curPos < len) {
                data.erase(static_cast<size_t>(curPos), 1);
            }
            break;
        case kbIns: setState(sfCursorIns, !(state & sfCursorIns)); break;
        case kbCtrlY:
            data.clear();
            curPos = 0;
            break;
        default: {
            const uint8_t ch = event.keyDown.charCode();
            if (ch < ' ' || ch == 127) return;  // not a character: for the dialog
            // The selection goes first, so a full line has room again for the new character. The
            // size is read anew below because len may be out of date by now.
            deleteSelect();
            const bool overwrite = (state & sfCursorIns) != 0;
            if (overwrite && curPos < static_cast<int>(data.size())) {
                data[static_cast<size_t>(curPos)] = static_cast<char>(ch);
                // At the end of the text overwriting has nothing to replace and falls to
                // inserting. A full line drops the character, yet the key still counts as used.
                ++curPos;
            } else if (static_cast<int>(data.size()) < maxLen - 1) {
                data.insert(static_cast<size_t>(curPos), 1, static_cast<char>(ch));
                ++curPos;
            }
            break;
        }
    }
    // Every key handled above ends the selection, plain cursor movement included; it is cleared
    // before drawing so that no range points past shortened data.
    selStart = selEnd = 0;
    adjust();
    clearEvent(event);
}

// Writes exactly maxLen bytes: the text and then zeros. The result is thus closed by a zero, and
// nothing of the buffer's earlier content remains.
void TInputLine::getData(void* rec) {
    auto* out = static_cast<char*>(rec);
    std::memset(out, 0, static_cast<size_t>(maxLen));
    std::memcpy(out, data.data(), std::min(data.size(), static_cast<size_t>(maxLen - 1)));
}

void TInputLine::setData(void* rec) {
    const auto* in = static_cast<const char*>(rec);
    // Reads at most maxLen - 1 bytes, so a field filled to the brim without a closing zero is not
    // overrun.
    setText(std::string(in, strnlen(in, static_cast<size_t>(maxLen - 1))));
}

// ---- TCluster

namespace {

// Cluster palette: normal, focused item, hot letter, focused hot letter, disabled.
const TPalette kClusterPalette = "\x10\x11\x12\x12\x1F";

}  // namespace

// Takes over the chain of items: each text is copied into strings and its node deleted, so the
// caller must not use the chain afterwards.
TCluster::TCluster(const TRect& bounds, TSItem* items) : TView(bounds) {
    options |= ofSelectable | ofFirstClick | ofPreProcess | ofPostProcess;
    state |= sfCursorVis;
    while (items) {
        strings.push_back(items->value);
        TSItem* n = items->next;
        delete items;
        items = n;
    }
}

TCluster::~TCluster() = default;

const TPalette* TCluster::getPalette() const {
    return &kClusterPalette;
}

// Items fill a column from top to bottom before the next one starts. A column is as wide as its
// longest text plus 6: five cells for the icon and one as a gap. With 4 rows and a longest text of
// 5 among items 0 to 3, item 5 starts at 11.
int TCluster::column(int item) const {
    if (size.y <= 0) return 0;
    int x = 0;
    const int col = item / size.y;
    for (int c = 0; c < col; ++c) {
        int w = 0;
        for (int i = c * size.y; i < (c + 1) * size.y && i < count(); ++i) {
            w = std::max(w, cstrlen(strings[static_cast<size_t>(i)]));
        }
        x += w + 6;
    }
    return x;
}

int TCluster::findSel(TPoint p) const {
    if (!getExtent().contains(p)) return -1;
    // On the point's row, the last item that starts left of it.
    for (int i = count() - 1; i >= 0; --i) {
        if (row(i) == p.y && column(i) <= p.x) return i;
    }
    return -1;
}

void TCluster::drawBox(const std::string& icon, uint8_t marker) {
    const TAttrPair cNorm = getColor(0x0301);
    const TAttrPair cSel = getColor(0x0402);
    const TAttrPair cDis = getColor(0x0505);
    const bool focused = (state & sfFocused) != 0;
    for (int y = 0; y < size.y; ++y) {
        TDrawBuffer b;
        b.moveChar(0, ' ', cNorm & 0xFF, size.x);
        for (int i = y; i < count(); i += std::max(size.y, 1)) {
            const int x = column(i);
            const TAttrPair c = (state & sfDisabled) ? cDis : (i == sel && focused) ? cSel : cNorm;
            b.moveStr(x, icon, c & 0xFF);
            // The marker replaces the middle character of the five-cell icon, the blank between
            // its brackets.
            if (mark(i)) b.putChar(x + 2, marker);
            b.moveCStr(x + 5, strings[static_cast<size_t>(i)], c);
        }
        writeBuf(0, y, size.x, 1, b);
    }
    setCursor(column(sel) + 2, row(sel));
}

void TCluster::handleEvent(TEvent& event) {
    TView::handleEvent(event);
    if (!(options & ofSelectable)) return;
    if (event.what == evMouseDown) {
        const int s = findSel(makeLocal(event.mouse.where));
        TEvent e = event;
        while (mouseEvent(e, evMouseMove)) {}
        // The item under the mouse at the press must also be the one at the release; sliding off
        // it, or starting on no item, chooses nothing.
        if (s >= 0 && findSel(makeLocal(e.mouse.where)) == s) {
            sel = s;
            press(sel);
        }
        clearEvent(event);
        return;
    }
    // An empty cluster stops here, since the wrap-round below divides by the count.
    if (event.what != evKeyDown || count() == 0) return;
    const bool focused = (state & sfFocused) != 0;
    const int n = count();
    const int rows = std::max(size.y, 1);
    if (focused) {
        switch (event.keyDown.keyCode) {
            // The arrows call movedTo and not press, so a derived class decides whether moving
            // also chooses, as TMonoSelector does.
            case kbUp: sel = (sel - 1 + n) % n; movedTo(sel); clearEvent(event); return;
            case kbDown: sel = (sel + 1) % n; movedTo(sel); clearEvent(event); return;
            case kbRight:
                // Right goes to the same row of the next column, or to the next item when there is
                // none: with 6 items in 4 rows, 1 goes to 5 and 3 to 4. Left mirrors this, so 2
                // goes to 1 and 0 wraps to 5.
                if (sel + rows < n) sel += rows;
                else sel = (sel + 1) % n;
                movedTo(sel);
                clearEvent(event);
                return;
            case kbLeft:
                if (sel - rows >= 0) sel -= rows;
                else sel = (sel - 1 + n) % n;
                movedTo(sel);
                clearEvent(event);
                return;
            default: break;
        }
        if (event.keyDown.charCode() == ' ') {
            press(sel);
            clearEvent(event);
            return;
        }
    }
    for (int i = 0; i < n; ++i) {
        const uint8_t c = hotKey(strings[static_cast<size_t>(i)]);
        if (c == 0) continue;
        const bool alt = getAltCode(c) == event.keyDown.keyCode;
        const bool bare = (focused || (owner && owner->phase == phPostProcess)) &&
                          upCase(event.keyDown.charCode()) == c;
        if (alt || bare) {
            // If the focus cannot be moved here, the selection stays as it was, but the key is
            // still used up.
            if (focus()) {
                sel = i;
                movedTo(sel);
                press(sel);
            }
            clearEvent(event);
            return;
        }
    }
}

void TCluster::getData(void* rec) {
    // The record is two bytes, the low 16 bits of value, copied bytewise so that rec needs no
    // alignment.
    const auto v = static_cast<uint16_t>(value);
    std::memcpy(rec, &v, sizeof v);
}

void TCluster::setData(void* rec) {
    uint16_t v = 0;
    std::memcpy(&v, rec, sizeof v);
    value = v;
}

void TRadioButtons::draw() {
    drawBox(" ( ) ", 0x07);
}

void TRadioButtons::setData(void* rec) {
    TCluster::setData(rec);
    // The value is the number of the chosen button, so the cursor is put on it as well.
    sel = static_cast<int>(value);
}

void TCheckBoxes::draw() {
    drawBox(" [ ] ", 'X');
}

}  // namespace tv
