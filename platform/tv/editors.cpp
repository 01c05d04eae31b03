// The editors: text, cursor and selection, keys, undo, the clipboard,
// search and replace, files and the editor window.
#include "tv/editors.hpp"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <new>
#include <sstream>

#include "dos/dos.hpp"
#include "tv/app.hpp"
#include "tv/dialogs.hpp"
#include "tv/msgbox.hpp"
#include "tv/stddlg.hpp"

namespace tv {

namespace fs = std::filesystem;

namespace {

// Tab stops lie at multiples of this. charPos, charPtr and draw each apply the same formula, so
// the cursor, the mouse and the picture agree only while all three keep it.
constexpr int kTabSize = 8;
const TPalette kEditorPalette = "\x06\x07";
const TPalette kIndicatorPalette = "\x02\x03";

// Bytes from 0x80 up count as letters, so a word with accented characters isn't split. The
// unsigned parameter matters, since std::isalnum must not be given a negative value.
bool isWordChar(uint8_t c) { return std::isalnum(c) || c == '_' || c >= 0x80; }

}  // namespace

// The clipboard is itself an editor, shared by all the others; while it is null, cut, copy and
// paste do nothing.
TEditor* TEditor::clipboard = nullptr;
// Every question and error message of the editors goes through this pointer, so a program chooses
// its dialogs by replacing it, for instance with stdEditorDialog.
TEditorDialog TEditor::editorDialog = defEditorDialog;
TFindDialogRec TEditor::findRec;
TReplaceDialogRec TEditor::replaceRec;
// One set of options for all editors. Besides the user's choices it holds efDoReplace, which tells
// a repeated search whether to replace or only to find.
uint16_t TEditor::editorFlags = efPromptOnReplace;

// Answering cmCancel makes find, replace and "save as" do nothing, and makes TFileEditor::valid
// refuse to drop a modified text.
uint16_t defEditorDialog(int, void*) { return cmCancel; }

// ---- the indicator

TIndicator::TIndicator(const TRect& bounds) : TView(bounds) { growMode = gfGrowLoY | gfGrowHiY; }

const TPalette* TIndicator::getPalette() const { return &kIndicatorPalette; }

void TIndicator::draw() {
    const bool dragging = owner && owner->getState(sfDragging);
    const auto color = static_cast<uint8_t>(getColor(dragging ? 2 : 1) & 0xFF);
    TDrawBuffer b;
    b.moveChar(0, dragging ? 0xC4u : 0xCDu, color, size.x);
    if (modified) b.putChar(0, 0x0F);
    const std::string s = " " + std::to_string(location.y + 1) + ":" + std::to_string(location.x + 1) + " ";
    // The text is shifted so that its colon stands in column 8 whatever the line number's length:
    // " 12:5 " has its colon at 3 and starts in column 5. Numbers too long for that start in
    // column 0.
    const int colon = static_cast<int>(s.find(':'));
    b.moveStr(std::max(0, 8 - colon), s, color);
    writeBuf(0, 0, size.x, 1, b);
}

void TIndicator::setValue(TPoint aLocation, bool aModified) {
    location = aLocation;
    modified = aModified;
}

// ---- the editor

TEditor::TEditor(const TRect& bounds, TScrollBar* aHScrollBar, TScrollBar* aVScrollBar, TIndicator* aIndicator)
    : TView(bounds), hScrollBar(aHScrollBar), vScrollBar(aVScrollBar), indicator(aIndicator) {
    growMode = gfGrowHiX | gfGrowHiY;
    options |= ofSelectable;
    // Broadcasts must be in the mask, as the scroll bars report their changes that way.
    eventMask = evMouseDown | evKeyDown | evCommand | evBroadcast;
    showCursor();
    update();
}

const TPalette* TEditor::getPalette() const { return &kEditorPalette; }

size_t TEditor::lineStart(size_t p) const {
    // This case also keeps p - 1 from wrapping round below.
    if (p == 0) return 0;
    // Searching from p - 1 makes a line feed belong to the line it ends. In "ab\ncd", position 2
    // (the line feed) gives 0 and position 3 gives 3.
    const size_t n = buffer.rfind('\n', p - 1);
    return n == std::string::npos ? 0 : n + 1;
}
size_t TEditor::lineEnd(size_t p) const {
    const size_t n = buffer.find('\n', p);
    return n == std::string::npos ? buffer.size() : n;
}
// On the last line this gives the end of the text, which is not a new line's start. The result
// alone can't tell: for "ab\n" it is also 3, where an empty last line does start. Callers
// therefore compare lineEnd(p) with the buffer's size.
size_t TEditor::nextLine(size_t p) const {
    const size_t e = lineEnd(p);
    return e < buffer.size() ? e + 1 : e;
}
// s - 1 is the line feed ending the line before, so its line start is the one wanted. The first
// line gives 0, itself.
size_t TEditor::prevLine(size_t p) const {
    const size_t s = lineStart(p);
    return s == 0 ? 0 : lineStart(s - 1);
}
// Gives the screen column of `to` on the line starting at `from`. A tab jumps to the next stop:
// from column 3 to 8, from column 8 to 16.
int TEditor::charPos(size_t from, size_t to) const {
    int col = 0;
    for (size_t i = from; i < to && i < buffer.size(); ++i) col = buffer[i] == '\t' ? (col / kTabSize + 1) * kTabSize : col + 1;
    return col;
}
// The reverse of charPos: the position on the line at or just before column `target`. A column
// inside a tab gives the tab itself: in "a\tb", target 5 stops at position 1, since the tab would
// reach 8. A short line gives its end, a negative target its start.
size_t TEditor::charPtr(size_t from, int target) const {
    int col = 0;
    size_t i = from;
    while (i < buffer.size() && buffer[i] != '\n') {
        const int next = buffer[i] == '\t' ? (col / kTabSize + 1) * kTabSize : col + 1;
        if (next > target) break;
        col = next;
        ++i;
    }
    return i;
}
int TEditor::lineCount() const { return static_cast<int>(std::count(buffer.begin(), buffer.end(), '\n')) + 1; }

// The row is counted from the start of the text on each call, so the cost grows with the cursor's
// distance from it.
TPoint TEditor::cursorPos() const {
    const size_t s = lineStart(curPtr);
    return {charPos(s, curPtr), static_cast<int>(std::count(buffer.begin(), buffer.begin() + static_cast<long>(curPtr), '\n'))};
}

void TEditor::draw() {
    // Two colours come in one call: palette entry 1 in the low byte for plain text, entry 2 in the
    // high byte for the selection.
    const auto colors = getColor(0x0201);
    const auto normal = static_cast<uint8_t>(colors & 0xFF), selected = static_cast<uint8_t>(colors >> 8);
    // The first line shown.
    size_t p = 0;
    for (int l = 0; l < delta.y && p < buffer.size(); ++l) {
        const size_t n = nextLine(p);
        // No line follows the last one, so p goes one past the buffer's size, the mark for
        // "nothing left to draw". The size itself can't serve, because an empty last line starts
        // there.
        if (n == p || lineEnd(p) == buffer.size()) { p = buffer.size() + 1; break; }
        p = n;
    }
    for (int y = 0; y < size.y; ++y) {
        TDrawBuffer b;
        b.moveChar(0, ' ', normal, size.x);
        if (p <= buffer.size()) {
            int col = 0;
            size_t i = p;
            for (; i < buffer.size() && buffer[i] != '\n'; ++i) {
                const bool sel = i >= selStart && i < selEnd;
                const uint8_t a = sel ? selected : normal;
                const int w = buffer[i] == '\t' ? (col / kTabSize + 1) * kTabSize - col : 1;
                for (int k = 0; k < w; ++k, ++col) {
                    // Clipping is done cell by cell, because a tab may begin left of the view and
                    // end inside it.
                    const int x = col - delta.x;
                    if (x >= 0 && x < size.x) b.moveChar(x, buffer[i] == '\t' ? ' ' : static_cast<uint8_t>(buffer[i]), a, 1);
                }
            }
            // A selected line end shows as one selected cell.
            if (i < buffer.size() && i >= selStart && i < selEnd) {
                const int x = col - delta.x;
                if (x >= 0 && x < size.x) b.moveChar(x, ' ', selected, 1);
            }
            // Steps over the line feed, or sets the "nothing left" mark after the last line so
            // that the remaining rows stay blank.
            p = i < buffer.size() ? i + 1 : buffer.size() + 1;
        }
        writeLine(0, y, size.x, 1, b);
    }
}

// Brings the cursor, both bars and the indicator in line with delta, curPtr and the text. Whatever
// changes one of these has to end here, directly or through trackCursor.
void TEditor::update() {
    const TPoint c = cursorPos();
    setCursor(c.x - delta.x, c.y - delta.y);
    // The bar spans 256 columns, or as far as the cursor stands on a longer
    // line, so that its value never pulls the view back from the cursor.
    const int width = std::max(256, c.x + 1);
    // With the cursor in column 300 and a view 80 wide, the width is 301 and the maximum 221,
    // exactly the delta.x that trackCursor picks for that column.
    if (hScrollBar) hScrollBar->setParams(delta.x, 0, std::max(0, width - size.x), std::max(1, size.x / 2), 1);
    if (vScrollBar) vScrollBar->setParams(delta.y, 0, std::max(0, lineCount() - 1), std::max(1, size.y - 1), 1);
    if (indicator) indicator->setValue(c, modified);
    setState(sfCursorIns, overwrite);
}

// Moves the view only; the cursor keeps its place in the text and may end up outside the view.
void TEditor::scrollTo(int x, int y) {
    delta = {std::max(0, x), std::clamp(y, 0, std::max(0, lineCount() - 1))};
    update();
}

// Scrolls no further than needed to show the cursor. In a view 20 rows high at delta.y 0, a cursor
// on row 25 gives 25 - 20 + 1 = 6, its line becoming the bottom one. With `center` the line goes
// to the middle instead.
void TEditor::trackCursor(bool center) {
    const TPoint c = cursorPos();
    TPoint d = delta;
    if (center) {
        d.y = std::max(0, c.y - size.y / 2);
    } else {
        if (c.y < d.y) d.y = c.y;
        if (c.y >= d.y + size.y) d.y = c.y - size.y + 1;
    }
    if (c.x < d.x) d.x = c.x;
    if (c.x >= d.x + size.x) d.x = c.x - size.x + 1;
    delta = d;
    update();
}

void TEditor::changeBounds(const TRect& bounds) {
    setBounds(bounds);
    // A smaller view could leave the cursor outside, so the scroll position is worked out again
    // for the new size.
    trackCursor(false);
}

void TEditor::setState(uint16_t aState, bool enable) {
    TView::setState(aState, enable);
    // The bars and the indicator show only when the state is being switched on and the view is
    // active; losing either the active or the selected state hides them.
    if (aState & (sfActive | sfSelected)) {
        if (hScrollBar) enable && getState(sfActive) ? hScrollBar->show() : hScrollBar->hide();
        if (vScrollBar) enable && getState(sfActive) ? vScrollBar->show() : vScrollBar->hide();
        if (indicator) enable && getState(sfActive) ? indicator->show() : indicator->hide();
    }
}

// Starts afresh with a new text: the undo copy belongs to the old one and is given up, and the
// text counts as unmodified.
void TEditor::setText(const std::string& s) {
    buffer = s;
    curPtr = selStart = selEnd = anchor_ = 0;
    delta = {};
    hasUndo_ = typing_ = false;
    modified = false;
    update();
}

// Keeps a copy of the whole text for undo, so it must run before the buffer or the cursor changes.
// There is a single copy, and each new one replaces the last.
void TEditor::beginEdit(bool typing) {
    if (!canUndo) return;
    // Characters typed in a row share the copy made before the first, so undo takes back the whole
    // run. Moving the cursor, undoing or any other kind of edit ends the run.
    if (typing && typing_ && hasUndo_) return;
    undoText_ = buffer;
    undoCur_ = curPtr;
    hasUndo_ = true;
    typing_ = typing;
}

void TEditor::edited() {
    modified = true;
    trackCursor(false);
    // Tells the owner that the title may need changing; the editor passes itself along so that
    // TEditWindow can tell whether the news concerns its own editor.
    message(owner, evBroadcast, cmUpdateTitle, this);
}

// Selects a range, cut to the text; an end before the start gives an empty selection. The anchor
// goes to the end opposite the cursor, so a later Shift movement grows or shrinks the range from
// the cursor's side.
void TEditor::setSelect(size_t newStart, size_t newEnd, bool curStart) {
    selStart = std::min(newStart, buffer.size());
    selEnd = std::clamp(newEnd, selStart, buffer.size());
    curPtr = curStart ? selStart : selEnd;
    anchor_ = curStart ? selEnd : selStart;
    trackCursor(false);
}

// The anchor is the fixed end of a selection. Without `select` it follows the cursor and the
// selection is empty. With it the range runs between the two in either direction: anchor 10 and p
// 4 select 4 to 10.
void TEditor::setCurPtr(size_t p, bool select) {
    p = std::min(p, buffer.size());
    if (!select) anchor_ = p;
    curPtr = p;
    selStart = std::min(anchor_, p);
    selEnd = std::max(anchor_, p);
    typing_ = false;
    trackCursor(false);
}

// Puts `s` in place of the selection, or at the cursor when nothing is selected, since both ends
// then stand there. It makes no undo copy itself: a caller whose change should be undoable calls
// beginEdit first. With `selectText` the new text stays selected.
void TEditor::insertText(const std::string& s, bool selectText) {
    buffer.replace(selStart, selEnd - selStart, s);
    const size_t start = selStart;
    curPtr = start + s.size();
    if (selectText) {
        selEnd = curPtr;
        anchor_ = start;
    } else {
        selStart = selEnd = anchor_ = curPtr;
    }
    edited();
}

void TEditor::deleteSelect() {
    // Leaving early also keeps the existing undo copy when there is nothing to delete.
    if (!hasSelection()) return;
    beginEdit(false);
    insertText("", false);
}

void TEditor::insertChar(uint8_t ch) {
    beginEdit(true);
    // Overwriting is done by selecting the character at the cursor so that insertText replaces it.
    // At a line feed or the end of the text the character is inserted, so typing past a line's end
    // doesn't join it to the next.
    if (overwrite && !hasSelection() && curPtr < buffer.size() && buffer[curPtr] != '\n') {
        selEnd = curPtr + 1;
        selStart = curPtr;
    }
    insertText(std::string(1, static_cast<char>(ch)), false);
}

void TEditor::undo() {
    if (!hasUndo_) return;
    // The texts and cursor positions trade places, so a second undo brings the undone edit back.
    std::swap(buffer, undoText_);
    const size_t c = curPtr;
    curPtr = std::min(undoCur_, buffer.size());
    undoCur_ = c;
    selStart = selEnd = anchor_ = curPtr;
    typing_ = false;
    edited();
}

// The copy comes first, as deleting empties the selection it reads. Returns whether anything was
// cut.
bool TEditor::clipCut() {
    if (!clipboard || clipboard == this || !hasSelection()) return false;
    clipCopy();
    deleteSelect();
    return true;
}

void TEditor::clipCopy() {
    if (!clipboard || clipboard == this || !hasSelection()) return;
    // The clipboard keeps every piece put there; the last one is selected.
    clipboard->setCurPtr(clipboard->buffer.size(), false);
    // Because the piece stays selected there, clipPaste finds it as the clipboard's selection;
    // selecting another stretch in the clipboard changes what is pasted.
    clipboard->insertText(selectedText(), true);
}

void TEditor::clipPaste() {
    if (!clipboard || clipboard == this || !clipboard->hasSelection()) return;
    // Pasting is an undo step of its own, and it replaces any selected text.
    beginEdit(false);
    insertText(clipboard->selectedText(), false);
}

// Skips what isn't a word, then the word itself, and so lands on a word's start: in "foo  bar",
// from 5 to 0. Line feeds are skipped too, so it crosses lines.
size_t TEditor::wordLeft(size_t p) const {
    while (p > 0 && !isWordChar(static_cast<uint8_t>(buffer[p - 1]))) --p;
    while (p > 0 && isWordChar(static_cast<uint8_t>(buffer[p - 1]))) --p;
    return p;
}
// Skips the rest of the word, then the gap, and lands on the next word's start: in "foo  bar",
// from 0 to 5.
size_t TEditor::wordRight(size_t p) const {
    while (p < buffer.size() && isWordChar(static_cast<uint8_t>(buffer[p]))) ++p;
    while (p < buffer.size() && !isWordChar(static_cast<uint8_t>(buffer[p]))) ++p;
    return p;
}

// Returns false without touching anything when the key isn't a movement key, which lets
// handleEvent go on to its other keys.
bool TEditor::keyMove(uint16_t key, bool select) {
    // Up, down and paging aim at this screen column, so tabs don't shift the cursor sideways. It
    // is measured anew for each key: after passing a line of 10 columns, a cursor from column 30
    // goes on in column 10.
    const int col = charPos(lineStart(curPtr), curPtr);
    size_t p;
    switch (key) {
        case kbLeft: p = curPtr > 0 ? curPtr - 1 : 0; break;
        case kbRight: p = std::min(curPtr + 1, buffer.size()); break;
        case kbHome: p = lineStart(curPtr); break;
        case kbEnd: p = lineEnd(curPtr); break;
        case kbUp: p = lineStart(curPtr) == 0 ? curPtr : charPtr(prevLine(curPtr), col); break;
        case kbDown: p = lineEnd(curPtr) == buffer.size() ? curPtr : charPtr(nextLine(curPtr), col); break;
        case kbPgUp:
        case kbPgDn: {
            p = lineStart(curPtr);
            // A page is one line less than the view's height. Paging down stops on the last line,
            // because nextLine would otherwise move to the end of the text.
            for (int i = 0; i < size.y - 1; ++i) p = key == kbPgUp ? prevLine(p) : (lineEnd(p) == buffer.size() ? p : nextLine(p));
            p = charPtr(p, col);
            break;
        }
        case kbCtrlLeft: p = wordLeft(curPtr); break;
        case kbCtrlRight: p = wordRight(curPtr); break;
        case kbCtrlHome: p = 0; break;
        case kbCtrlEnd: p = buffer.size(); break;
        default: return false;
    }
    setCurPtr(p, select);
    return true;
}

void TEditor::handleEvent(TEvent& event) {
    TView::handleEvent(event);
    if (event.what == evMouseDown) {
        if (!getState(sfSelected)) return;
        const TPoint m = makeLocal(event.mouse.where);
        // Turns a point in the view into a text position. It reads delta on each call because
        // setCurPtr may scroll during a drag. Rows below the text give its last line.
        auto ptrAt = [&](TPoint local) {
            size_t p = 0;
            for (int l = 0; l < local.y + delta.y && lineEnd(p) < buffer.size(); ++l) p = nextLine(p);
            return charPtr(p, local.x + delta.x);
        };
        // The press sets the anchor; the moves that follow select from it.
        setCurPtr(ptrAt(m), false);
        while (mouseEvent(event, evMouseMove | evMouseAuto)) setCurPtr(ptrAt(makeLocal(event.mouse.where)), true);
        clearEvent(event);
        return;
    }
    if (event.what == evKeyDown) {
        if (!getState(sfSelected)) return;
        const uint16_t key = event.keyDown.keyCode;
        const bool shifted = (event.keyDown.shiftState & 0x03) != 0;
        const uint8_t ch = event.keyDown.charCode();
        if (ctrlK_) {
            // The second key of a Ctrl-K pair, a letter with or without Ctrl.
            ctrlK_ = false;
            // Control codes lie 0x40 below their capital letters, so 0x02 becomes 'B', just as 'b'
            // does through upCase. A letter blockKey doesn't know is swallowed too.
            blockKey(static_cast<uint8_t>(upCase(ch < 0x20 ? static_cast<uint8_t>(ch + 0x40) : ch)));
            clearEvent(event);
            return;
        }
        // Shift with a movement key comes with the key's own code; after
        // Ctrl-K B the movement keys grow the block as Shift does.
        if (keyMove(key, shifted || selecting_)) {
            clearEvent(event);
            return;
        }
        // Any other key stops the block growing but leaves it marked, so Ctrl-K K can still copy
        // it.
        selecting_ = false;
        // Shift-Ins and Shift-Del come as the plain keys' codes with Shift
        // held, Ctrl-Ins and Ctrl-Del with codes of their own.
        if (key == kbCtrlK) { ctrlK_ = true; }
        else if (key == kbDel && shifted) { clipCut(); }
        else if (key == kbCtrlIns) { clipCopy(); }
        else if (key == kbIns && shifted) { clipPaste(); }
        else if (key == kbCtrlDel) { deleteSelect(); }
        else if (key == kbIns) { overwrite = !overwrite; update(); }
        else if (key == kbDel) {
            // With nothing selected, the character at the cursor is selected for deleteSelect to
            // remove; a line feed there joins two lines. At the end of the text nothing happens.
            if (!hasSelection() && curPtr < buffer.size()) { selStart = curPtr; selEnd = curPtr + 1; }
            deleteSelect();
        } else if (key == kbBack) {
            if (!hasSelection() && curPtr > 0) { selStart = curPtr - 1; selEnd = curPtr; }
            deleteSelect();
        } else if (key == kbCtrlY) {
            // The selection is widened to the cursor's whole line with its line feed, whatever was
            // marked before.
            selStart = lineStart(curPtr);
            selEnd = nextLine(curPtr);
            deleteSelect();
        } else if (key == kbEnter) {
            // Unlike a typed character, a line break starts its own undo step and is inserted even
            // in overwrite mode.
            beginEdit(false);
            insertText("\n", false);
        } else if (key == kbTab) {
            insertChar('\t');
        } else if (ch == 0x0C) {  // Ctrl-L
            doSearchReplace();
        } else if (ch >= 0x20 && ch != 0x7F) {
            insertChar(ch);
        } else {
            // The event isn't cleared here, so a key the editor has no use for stays available to
            // others.
            return;
        }
        clearEvent(event);
        return;
    }
    if (event.what == evCommand) {
        switch (event.message.command) {
            case cmUndo: undo(); break;
            case cmCut: clipCut(); break;
            case cmCopy: clipCopy(); break;
            case cmPaste: clipPaste(); break;
            case cmClear: deleteSelect(); break;
            case cmFind: find(); break;
            case cmReplace: replace(); break;
            case cmSearchAgain: doSearchReplace(); break;
            // Left uncleared so that TFileEditor::handleEvent, which calls this first, still sees
            // cmSave and cmSaveAs.
            default: return;
        }
        clearEvent(event);
        return;
    }
    if (event.what == evBroadcast && event.message.command == cmScrollBarChanged) {
        // The second test keeps a missing bar from matching a broadcast that carries a null
        // pointer. Only delta changes, so the bars scroll the text without moving the cursor.
        if (event.message.infoPtr == hScrollBar && hScrollBar) delta.x = hScrollBar->value;
        else if (event.message.infoPtr == vScrollBar && vScrollBar) delta.y = vScrollBar->value;
        else return;
        update();
    }
}

void TEditor::blockKey(uint8_t letter) {
    switch (letter) {
        case 'B':  // the block starts at the cursor and grows with it
            // Drops the old selection and sets the anchor here, which is where the movement keys
            // will grow the block from.
            setCurPtr(curPtr, false);
            selecting_ = true;
            break;
        case 'K': clipCopy(); break;
        case 'C': clipPaste(); break;
        case 'Y': clipCut(); break;
        case 'H': setCurPtr(curPtr, false); break;  // the block is no longer marked
        default: break;
    }
}

bool TEditor::valid(uint16_t) { return isValid; }

// ---- search and replace

bool TEditor::isWordAt(size_t p, size_t len) const {
    // The ends of the text count as word boundaries. "cat" in "concat" fails here, as an 'n'
    // stands before it.
    const bool before = p == 0 || !isWordChar(static_cast<uint8_t>(buffer[p - 1]));
    const bool after = p + len >= buffer.size() || !isWordChar(static_cast<uint8_t>(buffer[p + len]));
    return before && after;
}

// Looks from the cursor to the end of the text and doesn't wrap round. A match is selected; when
// there is none, the cursor and selection stay as they are.
bool TEditor::search(const std::string& findStr, uint16_t opts) {
    if (findStr.empty()) return false;
    auto eq = [&](char a, char b) {
        return (opts & efCaseSensitive) ? a == b : upCase(static_cast<uint8_t>(a)) == upCase(static_cast<uint8_t>(b));
    };
    size_t from = curPtr;
    while (true) {
        auto it = std::search(buffer.begin() + static_cast<long>(from), buffer.end(), findStr.begin(), findStr.end(), eq);
        if (it == buffer.end()) return false;
        const size_t p = static_cast<size_t>(it - buffer.begin());
        if (!(opts & efWholeWordsOnly) || isWordAt(p, findStr.size())) {
            // The cursor goes to the match's end, so the next search continues behind it.
            setSelect(p, p + findStr.size(), false);
            return true;
        }
        // Going on one character further, rather than a whole match, still finds a match
        // overlapping the rejected one.
        from = p + 1;
    }
}

// Does one search, or with efReplaceAll repeats until the text ends or the user cancels. It works
// from the stored records and flags alone, which is how cmSearchAgain repeats the last find or
// replace.
void TEditor::doSearchReplace() {
    bool found = false;
    int count = 0;
    do {
        const std::string& what = (editorFlags & efDoReplace) ? replaceRec.find : findRec.find;
        found = search(what, editorFlags);
        if (!found) break;
        ++count;
        if (!(editorFlags & efDoReplace)) break;
        uint16_t answer = cmYes;
        if (editorFlags & efPromptOnReplace) {
            // search has just scrolled the match into view and set the cursor, so this is the
            // screen position the prompt must keep clear of.
            TPoint c = makeGlobal(cursor);
            answer = editorDialog(edReplacePrompt, &c);
        }
        // Only cmCancel ends the run; cmNo leaves this match alone and the loop goes on behind it.
        if (answer == cmCancel) break;
        if (answer == cmYes) {
            beginEdit(false);
            // The cursor ends behind the new text, so replacing "a" with "aa" doesn't find its own
            // result again. Each replacement makes its own undo copy, and undo takes back only the
            // last.
            insertText(replaceRec.replace, false);
        }
    } while (editorFlags & efReplaceAll);
    // Running out of matches after at least one was found is the normal end and brings no message.
    if (!found && count == 0) editorDialog(edSearchFailed, nullptr);
}

void TEditor::find() {
    // The dialog works on a copy, so cancelling leaves the stored text and options as they were.
    TFindDialogRec rec{findRec.find, static_cast<uint16_t>(editorFlags & (efCaseSensitive | efWholeWordsOnly))};
    if (editorDialog(edFind, &rec) != cmCancel) {
        findRec = rec;
        editorFlags = rec.options & ~efDoReplace;
        doSearchReplace();
    }
}

void TEditor::replace() {
    TReplaceDialogRec rec{replaceRec.find, replaceRec.replace, static_cast<uint16_t>(editorFlags & ~efDoReplace)};
    if (editorDialog(edReplace, &rec) != cmCancel) {
        replaceRec = rec;
        // The flag stays set after the run, so a later cmSearchAgain replaces as well.
        editorFlags = rec.options | efDoReplace;
        doSearchReplace();
    }
}

// ---- the file editor

TFileEditor::TFileEditor(const TRect& bounds, TScrollBar* aHScrollBar, TScrollBar* aVScrollBar,
                         TIndicator* aIndicator, const std::string& aFileName)
    : TEditor(bounds, aHScrollBar, aVScrollBar, aIndicator), fileName(aFileName) {
    // A failed load is kept in isValid, which valid reports when asked with cmValid. Without a
    // name the editor starts empty.
    if (!fileName.empty()) isValid = loadFile();
}

bool TFileEditor::loadFile() {
    crlf = false;
    std::error_code ec;
    // Directories are ruled out first, since on some systems opening one as a file succeeds and
    // only reading fails. The error_code form reports trouble without throwing.
    if (fs::is_directory(fileName, ec)) {
        editorDialog(edReadError, &fileName);
        return false;
    }
    std::ifstream in(fileName, std::ios::binary);
    if (!in) {
        // A new file: an empty text with that name.
        setText("");
        return true;
    }
    try {
        std::string raw((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        if (in.bad()) {
            editorDialog(edReadError, &fileName);
            return false;
        }
        // The first line end tells how the file ends its lines; it is
        // written back the same way.
        const size_t lf = raw.find('\n');
        // "a\r\nb" has its line feed at 2 with a "\r" before it, so crlf is set; a text without
        // line feeds leaves it false.
        crlf = lf != std::string::npos && lf > 0 && raw[lf - 1] == '\r';
        std::string s;
        s.reserve(raw.size());
        for (size_t i = 0; i < raw.size(); ++i) {
            // In memory a line ends in "\n" alone, as all the line functions expect. Only a "\r"
            // directly before a line feed is dropped; a lone one stays in the text.
            if (raw[i] == '\r' && i + 1 < raw.size() && raw[i + 1] == '\n') continue;
            s += raw[i];
        }
        // Gives up the raw text before setText makes another copy, to keep fewer large strings at
        // once.
        raw = std::string();
        setText(s);
    } catch (const std::bad_alloc&) {
        setText("");
        editorDialog(edOutOfMemory, nullptr);
        return false;
    }
    return true;
}

bool TFileEditor::saveFile() {
    std::string text;
    if (crlf) {
        // Room for one extra "\r" per line feed, so the text doesn't have to grow while it is
        // built.
        text.reserve(buffer.size() + static_cast<size_t>(lineCount()));
        for (const char c : buffer) {
            if (c == '\n') text += '\r';
            text += c;
        }
    }
    const dos::WriteResult r = dos::writeWholeText(fileName, crlf ? std::string_view(text) : std::string_view(buffer));
    // On failure `modified` stays as it was, so an unsaved text still counts as unsaved and valid
    // asks again.
    if (r != dos::WriteResult::Ok) {
        editorDialog(r == dos::WriteResult::CreateFailed ? edCreateError : edWriteError, &fileName);
        return false;
    }
    // Cleared before update, which passes it on to the indicator.
    modified = false;
    update();
    message(owner, evBroadcast, cmUpdateTitle, this);
    return true;
}

bool TFileEditor::save() { return fileName.empty() ? saveAs() : saveFile(); }

bool TFileEditor::saveAs() {
    // The dialog fills a copy, so cancelling leaves the old name in place.
    std::string name = fileName;
    if (editorDialog(edSaveAs, &name) == cmCancel) return false;
    fileName = name;
    message(owner, evBroadcast, cmUpdateTitle, this);
    return saveFile();
}

void TFileEditor::handleEvent(TEvent& event) {
    // The base class clears the commands it handles, so only those it left reach the switch below.
    TEditor::handleEvent(event);
    if (event.what != evCommand) return;
    switch (event.message.command) {
        case cmSave: save(); break;
        case cmSaveAs: saveAs(); break;
        default: return;
    }
    clearEvent(event);
}

// For cmValid this tells whether the file could be loaded. For other commands it asks about
// unsaved changes: yes agrees only if saving succeeds, no agrees and drops the changes, anything
// else refuses. The clipboard is never asked about.
bool TFileEditor::valid(uint16_t command) {
    if (command == cmValid) return isValid;
    if (!modified || this == clipboard) return true;
    const uint16_t answer = fileName.empty() ? editorDialog(edSaveUntitled, nullptr) : editorDialog(edSaveModify, &fileName);
    if (answer == cmYes) return save();
    return answer == cmNo;
}

// ---- the editor window

TEditWindow::TEditWindow(const TRect& bounds, const std::string& fileName, short aNumber)
    : TWindow(bounds, "", aNumber) {
    options |= ofTileable;
    auto* h = new TScrollBar(TRect(18, size.y - 1, size.x - 2, size.y));
    // The bars and the indicator start hidden; TEditor::setState shows them once the editor
    // becomes active.
    h->hide();
    insert(h);
    auto* v = new TScrollBar(TRect(size.x - 1, 1, size.x, size.y - 1));
    v->hide();
    insert(v);
    indicator = new TIndicator(TRect(2, size.y - 1, 16, size.y));
    indicator->hide();
    insert(indicator);
    TRect r = getExtent();
    r.grow(-1, -1);
    // Created last, because it takes pointers to the bars and the indicator and uses them in its
    // constructor.
    editor = new TFileEditor(r, h, v, indicator, fileName);
    insert(editor);
}

// The text is kept in a member so that the returned pointer outlives the call; it holds until the
// title is next asked for.
const char* TEditWindow::getTitle(short) const {
    if (editor == TEditor::clipboard) titleText_ = "Clipboard";
    else if (editor->fileName.empty()) titleText_ = "Untitled";
    else titleText_ = editor->fileName;
    return titleText_.c_str();
}

void TEditWindow::close() {
    // The clipboard window is only hidden.
    if (editor == TEditor::clipboard) hide();
    else TWindow::close();
}

void TEditWindow::handleEvent(TEvent& event) {
    TWindow::handleEvent(event);
    if (event.what == evBroadcast && event.message.command == cmUpdateTitle && event.message.infoPtr == editor) {
        // The window has dealt with its own editor's news, so it goes no further; broadcasts about
        // other editors are left alone.
        clearEvent(event);
    }
}

void TEditWindow::sizeLimits(TPoint& min, TPoint& max) const {
    TWindow::sizeLimits(min, max);
    min = {23, 6};
}

// ---- the framework's messages

namespace {

// Keeps the end of a long path, where the file name stands. With n = 25, a name of 30 characters
// becomes "..." and its last 25.
std::string cut(const std::string& name, size_t n) { return name.size() > n ? "..." + name.substr(name.size() - n) : name; }

// Runs the dialog in the middle of the desktop.
uint16_t execCentred(TDialog* d) {
    // The dialog is laid out from 0, 0 and placed only now. It still exists after the run, so
    // callers read its controls first and then destroy it.
    TDesktop* desk = TProgram::deskTop;
    d->origin = {(desk->size.x - d->size.x) / 2, (desk->size.y - d->size.y) / 2};
    return desk->execView(d);
}

uint16_t findDialog(TFindDialogRec& rec) {
    auto* d = new TDialog(TRect(0, 0, 38, 12), "Find");
    auto* in = new TInputLine(TRect(3, 3, 32, 4), 80);
    d->insert(in);
    d->insert(new TLabel(TRect(2, 2, 15, 3), "~T~ext to find", in));
    // Item 0 is bit 0 of the cluster's value and item 1 is bit 1. The value is exchanged directly
    // with the options, so the items' order must match the option bits.
    auto* cb = new TCheckBoxes(TRect(3, 5, 35, 7), new TSItem("~C~ase sensitive", new TSItem("~W~hole words only", nullptr)));
    d->insert(cb);
    d->insert(new TButton(TRect(14, 9, 24, 11), "O~K~", cmOK, bfDefault));
    d->insert(new TButton(TRect(26, 9, 36, 11), "Cancel", cmCancel, bfNormal));
    in->select();
    in->setText(rec.find);
    cb->value = rec.options & 0x3;
    const uint16_t c = execCentred(d);
    if (c != cmCancel) {
        rec.find = in->data;
        rec.options = static_cast<uint16_t>(cb->value & 0x3);
    }
    TObject::destroy(d);
    return c;
}

uint16_t replaceDialog(TReplaceDialogRec& rec) {
    auto* d = new TDialog(TRect(0, 0, 40, 16), "Replace");
    // An input line of 80 holds 79 characters, so a longer stored text is cut when set below.
    auto* in = new TInputLine(TRect(3, 3, 34, 4), 80);
    d->insert(in);
    d->insert(new TLabel(TRect(2, 2, 15, 3), "~T~ext to find", in));
    auto* nw = new TInputLine(TRect(3, 6, 34, 7), 80);
    d->insert(nw);
    d->insert(new TLabel(TRect(2, 5, 12, 6), "~N~ew text", nw));
    auto* cb = new TCheckBoxes(TRect(3, 8, 37, 12),
                               new TSItem("~C~ase sensitive", new TSItem("~W~hole words only",
                                   new TSItem("~P~rompt on replace", new TSItem("~R~eplace all", nullptr)))));
    d->insert(cb);
    d->insert(new TButton(TRect(17, 13, 27, 15), "O~K~", cmOK, bfDefault));
    d->insert(new TButton(TRect(28, 13, 38, 15), "Cancel", cmCancel, bfNormal));
    in->select();
    in->setText(rec.find);
    nw->setText(rec.replace);
    // Four items here, so four bits pass in and out; replace adds efDoReplace itself afterwards.
    cb->value = rec.options & 0xF;
    const uint16_t c = execCentred(d);
    if (c != cmCancel) {
        rec.find = in->data;
        rec.replace = nw->data;
        rec.options = static_cast<uint16_t>(cb->value & 0xF);
    }
    TObject::destroy(d);
    return c;
}

}  // namespace

// What `info` points to depends on `dialog`: the file name as a string, a find or replace record,
// or a screen point. It isn't read for the messages that need no data, which the editors call with
// null.
uint16_t stdEditorDialog(int dialog, void* info) {
    // A function rather than a value, so that `info` is taken as a string only in the cases where
    // it is one.
    auto name = [&] { return cut(*static_cast<std::string*>(info), 25); };
    switch (dialog) {
        case edOutOfMemory: return messageBox("Not enough memory for this operation.", mfError | mfOKButton);
        case edReadError: return messageBox(mfError | mfOKButton, "Error reading file %s.", name().c_str());
        case edWriteError: return messageBox(mfError | mfOKButton, "Error writing file %s.", name().c_str());
        case edCreateError: return messageBox(mfError | mfOKButton, "Error creating file %s.", name().c_str());
        case edSaveModify:
            return messageBox(mfInformation | mfYesNoCancel, "%s has been modified. Save?", name().c_str());
        case edSaveUntitled: return messageBox("Save untitled file?", mfInformation | mfYesNoCancel);
        case edSaveAs: {
            auto* d = new TFileDialog("*.*", "Save file as", "~N~ame", fdOKButton, 100);
            const uint16_t c = TProgram::deskTop->execView(d);
            // The caller's name is written only when the dialog wasn't cancelled, and before the
            // dialog is destroyed.
            if (c != cmCancel) d->getFileName(*static_cast<std::string*>(info));
            TObject::destroy(d);
            return c;
        }
        case edFind: return findDialog(*static_cast<TFindDialogRec*>(info));
        case edSearchFailed: return messageBox("Search string not found.", mfError | mfOKButton);
        case edReplace: return replaceDialog(*static_cast<TReplaceDialogRec*>(info));
        case edReplacePrompt: {
            // Below the found text when it is in the upper half, else above.
            const TPoint at = *static_cast<TPoint*>(info);
            TRect r(0, 1, 40, 8);
            r.move((TProgram::deskTop->size.x - r.b.x) / 2, 0);
            const TPoint local = TProgram::deskTop->makeLocal(at);
            // On a desktop of 80 by 23 the box starts at rows 1 to 7, centred from column 20. A
            // match at row 11 or above moves it down by 23 - 8 - 1 = 14, to rows 15 to 21.
            if (local.y <= TProgram::deskTop->size.y / 2) r.move(0, TProgram::deskTop->size.y - r.b.y - 1);
            return messageBoxRect(r, "Replace this occurence?", mfYesNoCancel | mfInformation);
        }
        default: return cmCancel;
    }
}

}  // namespace tv
