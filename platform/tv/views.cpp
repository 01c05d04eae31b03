/*
 * Runs a tree of views: geometry, drawing, focus, events, commands and modal loops. A group owns
 * its subviews in a vector ordered back to front, so painting walks it forwards and the search for
 * the view under the mouse walks it from the end. Events are fetched by climbing the owner chain
 * and handed down by handleEvent until some view clears them. The disabled commands, the modal
 * stack and the list of views awaiting deletion are shared by the whole program. destroy()
 * detaches a view at once, but its memory lasts until freeDestroyedViews().
 */
#include "tv/views.hpp"

#include <algorithm>
#include <cstring>

#include "tv/app.hpp"

namespace tv {

namespace {

// Views taken out by destroy(), freed by the application's next getEvent.
std::vector<TObject*>& graveyard() {
    static std::vector<TObject*> dead;
    return dead;
}

// Every command is enabled until a program disables it.
std::set<int>& disabledCommands() {
    static std::set<int> cmds;
    return cmds;
}

// The modal views, innermost last.
std::vector<TView*>& modalStack() {
    static std::vector<TView*> stack;
    return stack;
}

}  // namespace

void freeDestroyedViews() {
    // The list is moved out first because a destructor may call destroy() and add to it; such
    // additions wait for the next call instead of disturbing this loop.
    auto dead = std::move(graveyard());
    graveyard().clear();
    for (TObject* p : dead) delete p;
}

void TObject::destroy(TObject* p) {
    if (!p) return;
    // The view leaves its owner before shutDown(), so the group no longer reaches it while it is
    // taken apart. Deletion is put off because a method of the view may still be running further
    // up the call stack.
    if (auto* v = dynamic_cast<TView*>(p); v && v->owner) v->owner->remove(v);
    p->shutDown();
    graveyard().push_back(p);
}

bool TView::commandSetChanged = false;

TView::TView(const TRect& bounds) {
    setBounds(bounds);
}

TView::~TView() {
    if (owner) owner->remove(this);
    // Without this, TopView() could return a view that no longer exists.
    auto& stack = modalStack();
    stack.erase(std::remove(stack.begin(), stack.end(), this), stack.end());
}

// ---- geometry

void TView::setBounds(const TRect& bounds) {
    origin = bounds.a;
    size = bounds.b - bounds.a;
}

void TView::changeBounds(const TRect& bounds) {
    setBounds(bounds);
    drawView();
}

void TView::locate(const TRect& bounds) {
    TPoint minSize, maxSize;
    sizeLimits(minSize, maxSize);
    TRect r = bounds;
    // The size is clamped by moving the far corner only, so the top left corner stays where the
    // caller put it. Unchanged bounds cause no redraw.
    r.b.x = r.a.x + std::clamp(r.b.x - r.a.x, minSize.x, maxSize.x);
    r.b.y = r.a.y + std::clamp(r.b.y - r.a.y, minSize.y, maxSize.y);
    if (r != getBounds()) changeBounds(r);
}

void TView::sizeLimits(TPoint& min, TPoint& max) const {
    min = {0, 0};
    max = owner ? owner->size : TPoint{screen::kCols, screen::kRows};
}

// Works out the bounds after the owner's size changed by delta. The owner must already have its
// new size, as TGroup::changeBounds arranges, because the old size is derived as the new one minus
// delta.
void TView::calcBounds(TRect& bounds, TPoint delta) const {
    bounds = getBounds();
    const TPoint s = owner ? owner->size : TPoint{0, 0};
    const auto grow = [&](int& i, int d, int whole) {
        if (growMode & gfGrowRel) {
            const int before = whole - d;
            // Scales the edge with the owner, adding half the divisor to round to nearest: an edge
            // at 10 in an owner grown from 40 to 60 gives (10 * 60 + 20) / 40 = 15.
            if (before != 0) i = (i * whole + (before >> 1)) / before;
        } else {
            i += d;
        }
    };
    if (growMode & gfGrowLoX) grow(bounds.a.x, delta.x, s.x);
    if (growMode & gfGrowHiX) grow(bounds.b.x, delta.x, s.x);
    if (growMode & gfGrowLoY) grow(bounds.a.y, delta.y, s.y);
    if (growMode & gfGrowHiY) grow(bounds.b.y, delta.y, s.y);
    TPoint minSize, maxSize;
    sizeLimits(minSize, maxSize);
    bounds.b.x = bounds.a.x + std::clamp(bounds.b.x - bounds.a.x, minSize.x, maxSize.x);
    bounds.b.y = bounds.a.y + std::clamp(bounds.b.y - bounds.a.y, minSize.y, maxSize.y);
}

TPoint TView::makeGlobal(TPoint p) const {
    for (const TView* v = this; v; v = v->owner) p = p + v->origin;
    return p;
}

TPoint TView::makeLocal(TPoint p) const {
    for (const TView* v = this; v; v = v->owner) p = p - v->origin;
    return p;
}

bool TView::mouseInView(TPoint mouse) const {
    return getExtent().contains(makeLocal(mouse));
}

bool TView::containsMouse(const TEvent& event) const {
    return (state & sfVisible) && mouseInView(event.mouse.where);
}

// ---- drawing

void TView::draw() {
    TDrawBuffer b;
    b.moveChar(0, ' ', getColor(1) & 0xFF, size.x);
    writeLine(0, 0, size.x, size.y, b);
}

void TView::drawView() {
    // The application draws the screen whole before each wait for input;
    // a program that shows something while it works (a progress window)
    // has it drawn and shown at once.
    if (TProgram::application && exposed()) {
        TProgram::application->drawScreen();
        TProgram::screenDevice().present();
    }
}

// Walks the owner chain instead of reading sfExposed: a hidden owner hides everything in it, and a
// chain that doesn't end at the application isn't on the screen at all.
bool TView::exposed() const {
    for (const TView* v = this; v; v = v->owner) {
        if (!(v->state & sfVisible)) return false;
        if (!v->owner && v != TProgram::application) return false;
    }
    return true;
}

void TView::writeBuf(int x, int y, int w, int h, const TDrawBuffer& b) {
    // b holds h rows of w cells, one after another (at most maxWidth cells).
    screen::Screen& s = TProgram::screenDevice();
    // The view's cells on the screen, within every owner.
    const TPoint off = makeGlobal({0, 0});
    // The clip is kept in screen coordinates and shrinks with each owner, so a subview can't paint
    // outside any group around it.
    TRect clip(off, off + size);
    for (const TView* v = owner; v; v = v->owner) {
        const TPoint g = v->makeGlobal({0, 0});
        clip.intersect(TRect(g, g + v->size));
    }
    clip.intersect(TRect(0, 0, screen::kCols, screen::kRows));
    for (int row = 0; row < h; ++row) {
        for (int col = 0; col < w; ++col) {
            const TPoint p{off.x + x + col, off.y + y + row};
            if (!clip.contains(p)) continue;
            const size_t i = static_cast<size_t>(row * w + col);
            // The index runs on across rows, so the buffer's width bounds the whole block: with w
            // = 40, writing stops at row 3, column 12, which is index 132.
            if (i >= TDrawBuffer::maxWidth) return;
            s.put(p.x, p.y, static_cast<uint8_t>(b.data[i] & 0xFF), static_cast<uint8_t>(b.data[i] >> 8));
        }
    }
}

void TView::writeLine(int x, int y, int w, int h, const TDrawBuffer& b) {
    // The same row of cells is repeated on each line, unlike writeBuf() with h above 1, which
    // reads on through the buffer.
    for (int row = 0; row < h; ++row) writeBuf(x, y + row, w, 1, b);
}

void TView::writeChar(int x, int y, uint8_t c, uint8_t color, int count) {
    TDrawBuffer b;
    b.moveChar(0, c, mapColor(color), count);
    writeLine(x, y, count, 1, b);
}

void TView::writeStr(int x, int y, std::string_view str, uint8_t color) {
    TDrawBuffer b;
    b.moveStr(0, str, mapColor(color));
    writeLine(x, y, static_cast<int>(str.size()), 1, b);
}

// Each palette on the way up turns the index into one for the next owner, and the application's
// palette yields the final attribute. Views without a palette, or with an empty one, pass the
// index on unchanged. Index 0, or one beyond a palette's end, gives the error attribute.
uint8_t TView::mapColor(uint8_t color) const {
    constexpr uint8_t errorAttr = 0xCF;
    if (color == 0) return errorAttr;
    for (const TView* v = this; v; v = v->owner) {
        if (const TPalette* p = v->getPalette(); p && !p->empty()) {
            if (color > p->size()) return errorAttr;
            color = static_cast<uint8_t>((*p)[color - 1u]);
            if (color == 0) return errorAttr;
        }
        if (!v->owner && v == TProgram::application) return color;
    }
    return color;
}

TAttrPair TView::getColor(uint16_t color) const {
    uint16_t pair = mapColor(static_cast<uint8_t>(color & 0xFF));
    // The high half is mapped only when given: 0x0201 puts entry 1 in the low byte and entry 2 in
    // the high byte, while 0x0001 leaves the high byte 0.
    if (color >> 8) pair = static_cast<uint16_t>(pair | mapColor(static_cast<uint8_t>(color >> 8)) << 8);
    return pair;
}

// ---- cursor and state

void TView::setCursor(int x, int y) {
    cursor = {x, y};
}

// The flag changes before the owner is told, so resetCurrent() and the receivers of the focus
// broadcast see the new state. A view without an owner just records the flag.
void TView::setState(uint16_t aState, bool enable) {
    if (enable) {
        state |= aState;
    } else {
        state &= static_cast<uint16_t>(~aState);
    }
    if (!owner) return;
    if (aState & sfVisible) {
        // A view shown inside a group that is not exposed must not become exposed itself.
        // resetCurrent() then lets the owner replace a current view that was just hidden.
        if (owner->state & sfExposed) setState(sfExposed, enable);
        owner->resetCurrent();
    }
    if (aState & sfFocused) {
        message(owner, evBroadcast, enable ? cmReceivedFocus : cmReleasedFocus, this);
    }
}

void TView::show() {
    if (!(state & sfVisible)) setState(sfVisible, true);
}

void TView::hide() {
    if (state & sfVisible) setState(sfVisible, false);
}

void TView::select() {
    if (!(options & ofSelectable)) return;
    if (options & ofTopSelect) makeFirst();
    if (owner) owner->setCurrent(this, SelectMode::normalSelect);
}

// Focus is taken from the outermost owner inwards, and the sibling that is current may refuse to
// let go through valid(cmReleasedFocus). On a refusal this view is not selected and the result is
// false. A view already selected or modal only needs its owners focused.
bool TView::focus() {
    if (state & (sfSelected | sfModal)) {
        return owner ? owner->focus() : true;
    }
    if (!owner) return true;
    if (!owner->focus()) return false;
    if (owner->current && !owner->current->valid(cmReleasedFocus)) return false;
    select();
    return true;
}

void TView::makeFirst() {
    if (!owner) return;
    auto& v = owner->subviews;
    auto it = std::find(v.begin(), v.end(), this);
    // The last element is the front view, so one already there needs no move.
    if (it == v.end() || it + 1 == v.end()) return;
    v.erase(it);
    v.push_back(this);
}

void TView::putInFrontOf(TView* target) {
    if (!owner || target == this) return;
    auto& v = owner->subviews;
    v.erase(std::find(v.begin(), v.end(), this));
    // The target is looked up after the erase, which shifts positions and invalidates iterators.
    // In A, B, C, putting C in front of A gives A, C, B; a target that isn't in the group puts the
    // view at the very front.
    auto t = std::find(v.begin(), v.end(), target);
    v.insert(t == v.end() ? v.end() : t + 1, this);
}

TView* TView::nextView() const {
    if (!owner) return nullptr;
    const int i = owner->indexOf(this);
    // Next means one step towards the front; at() returns null past the front view.
    return owner->at(i + 1);
}

TView* TView::prevView() const {
    if (!owner) return nullptr;
    const int i = owner->indexOf(this);
    return i > 0 ? owner->at(i - 1) : nullptr;
}

uint16_t TView::getHelpCtx() const {
    if (state & sfDragging) return hcDragging;
    return helpCtx;
}

// ---- events

void TView::handleEvent(TEvent& event) {
    if (event.what == evMouseDown) {
        if (!(state & (sfSelected | sfDisabled)) && (options & ofSelectable)) {
            // A click that selects the view is used up by the selection, unless ofFirstClick lets
            // it through to the view as well. When focus is refused the click is cleared in either
            // case.
            if (!focus() || !(options & ofFirstClick)) clearEvent(event);
        }
    }
}

void TView::getEvent(TEvent& event) {
    if (owner) {
        owner->getEvent(event);
    } else {
        event.what = evNothing;
    }
}

void TView::putEvent(TEvent& event) {
    if (owner) owner->putEvent(event);
}

void TView::putCommand(uint16_t command, void* infoPtr) {
    TEvent e;
    e.what = evCommand;
    e.message.command = command;
    e.message.infoPtr = infoPtr;
    putEvent(e);
}

void TView::clearEvent(TEvent& event) {
    event.what = evNothing;
    // Names the view that took the event; message() hands this pointer back to its caller.
    event.message.infoPtr = this;
}

// Waits for an event in the mask or the release of a button, dropping the others. False means the
// button was released, which ends the drag loops that call this.
bool TView::mouseEvent(TEvent& event, uint16_t mask) {
    do {
        getEvent(event);
    } while (!(event.what & (mask | evMouseUp)));
    return event.what != evMouseUp;
}

bool TView::keyEvent(TEvent& event) {
    do {
        getEvent(event);
    } while (event.what != evKeyDown);
    return true;
}

bool TView::eventAvail() {
    TEvent event;
    getEvent(event);
    // Looking for an event consumes it, so it has to be put back for the next reader.
    if (event.what != evNothing) putEvent(event);
    return event.what != evNothing;
}

uint16_t TView::execute() {
    return cmCancel;
}

void TView::endModal(uint16_t command) {
    // A plain view has no loop of its own and passes the command to the innermost modal view. The
    // test against this prevents endless recursion when that view is the caller.
    if (TView* p = TopView(); p && p != this) p->endModal(command);
}

bool TView::valid(uint16_t) {
    return true;
}

TView* TView::TopView() {
    if (!modalStack().empty()) return modalStack().back();
    return TProgram::application;
}

// ---- commands

bool TView::commandEnabled(uint16_t command) {
    return disabledCommands().count(command) == 0;
}

void TView::enableCommands(const TCommandSet& commands) {
    for (const int c : commands.commands()) {
        // erase() reports whether the command was there, so the flag is raised only when the set
        // really changes; disableCommands() does the same with insert().
        if (disabledCommands().erase(c)) commandSetChanged = true;
    }
}

void TView::disableCommands(const TCommandSet& commands) {
    for (const int c : commands.commands()) {
        if (disabledCommands().insert(c).second) commandSetChanged = true;
    }
}

void TView::enableCommand(uint16_t command) {
    enableCommands(TCommandSet{command});
}

void TView::disableCommand(uint16_t command) {
    disableCommands(TCommandSet{command});
}

void TView::getCommands(TCommandSet& disabled) {
    disabled = TCommandSet{};
    // The set returned holds the disabled commands; enableCmd() here merely adds a number to it.
    // setCommands() expects the same meaning.
    for (const int c : disabledCommands()) disabled.enableCmd(c);
}

void TView::setCommands(const TCommandSet& disabled) {
    if (disabledCommands() != disabled.commands()) commandSetChanged = true;
    disabledCommands() = disabled.commands();
}

void TView::getData(void*) {}
void TView::setData(void*) {}

// ---- dragging

void TView::moveGrow(TPoint p, TPoint s, const TRect& limits, TPoint minSize, TPoint maxSize,
                     uint8_t mode) {
    // The size is settled first because the high limits below depend on it.
    s.x = std::clamp(s.x, minSize.x, maxSize.x);
    s.y = std::clamp(s.y, minSize.y, maxSize.y);
    // Keep the view inside the limits on the sides the mode names.
    if (mode & dmLimitLoX) p.x = std::max(p.x, limits.a.x);
    if (mode & dmLimitLoY) p.y = std::max(p.y, limits.a.y);
    if (mode & dmLimitHiX) p.x = std::min(p.x, limits.b.x - s.x);
    if (mode & dmLimitHiY) p.y = std::min(p.y, limits.b.y - s.y);
    // The low limits are applied again after the high ones so that a view larger than the limits
    // keeps its top left corner inside: width 100 within columns 0-80 gives -20 above and 0 here.
    if (mode & dmLimitLoX) p.x = std::max(p.x, limits.a.x);
    if (mode & dmLimitLoY) p.y = std::max(p.y, limits.a.y);
    locate(TRect(p, p + s));
}

void TView::dragView(TEvent& event, uint8_t mode, const TRect& limits, TPoint minSize, TPoint maxSize) {
    setState(sfDragging, true);
    if (event.what == evMouseDown) {
        if (mode & dmDragMove) {
            // The distance from pointer to origin stays fixed during the drag, in the owner's
            // coordinates: origin 10 pressed at 13 gives -3, so a pointer at 20 puts the origin at
            // 17.
            const TPoint grab = origin - (owner ? owner->makeLocal(event.mouse.where) : event.mouse.where);
            while (mouseEvent(event, evMouseMove)) {
                const TPoint m = owner ? owner->makeLocal(event.mouse.where) : event.mouse.where;
                moveGrow(m + grab, size, limits, minSize, maxSize, mode);
            }
        } else {
            // Here the distance is between pointer and size, so the corner follows the mouse while
            // the origin stays: width 30 pressed at 39 gives -9, and a pointer at 44 makes the
            // width 35.
            const TPoint grab = size - (owner ? owner->makeLocal(event.mouse.where) : event.mouse.where);
            while (mouseEvent(event, evMouseMove)) {
                const TPoint m = owner ? owner->makeLocal(event.mouse.where) : event.mouse.where;
                moveGrow(origin, m + grab, limits, minSize, maxSize, mode);
            }
        }
    } else {
        // By keys: arrows move, Shift-arrows change the size, Enter keeps
        // the place, Esc puts the view back.
        const TRect saved = getBounds();
        for (;;) {
            keyEvent(event);
            TPoint p = origin, s = size;
            const bool shifted = (event.keyDown.shiftState & 0x03) != 0;
            switch (event.keyDown.keyCode) {
                case kbLeft: (shifted ? s.x : p.x) -= 1; break;
                case kbRight: (shifted ? s.x : p.x) += 1; break;
                case kbUp: (shifted ? s.y : p.y) -= 1; break;
                case kbDown: (shifted ? s.y : p.y) += 1; break;
                case kbHome: p.x = limits.a.x; break;
                case kbEnd: p.x = limits.b.x - s.x; break;
                case kbPgUp: p.y = limits.a.y; break;
                case kbPgDn: p.y = limits.b.y - s.y; break;
                case kbEnter: setState(sfDragging, false); return;
                case kbEsc:
                    // The saved bounds go straight to locate(), without the limits that moveGrow()
                    // applies to each step.
                    locate(saved);
                    setState(sfDragging, false);
                    return;
                // Other keys restart the loop without moving anything.
                default: continue;
            }
            // The half of the change that the mode doesn't allow is dropped, whichever key asked
            // for it.
            if (!(mode & dmDragGrow)) s = size;
            if (!(mode & dmDragMove)) p = origin;
            moveGrow(p, s, limits, minSize, maxSize, mode);
        }
    }
    setState(sfDragging, false);
}

// Delivers a message synchronously and returns the infoPtr left by clearEvent(), which is the view
// that took it. Null means that nobody cleared the event or there was no receiver.
void* message(TView* receiver, uint16_t what, uint16_t command, void* infoPtr) {
    if (!receiver) return nullptr;
    TEvent event;
    event.what = what;
    event.message.command = command;
    event.message.infoPtr = infoPtr;
    receiver->handleEvent(event);
    return event.what == evNothing ? event.message.infoPtr : nullptr;
}

// ---- TGroup

namespace {

bool selectable(const TView* p) {
    return (p->state & sfVisible) && !(p->state & sfDisabled) && (p->options & ofSelectable);
}

}  // namespace

TGroup::TGroup(const TRect& bounds) : TView(bounds) {
    options |= ofSelectable | ofBuffered;
    // A group accepts every class of event, since its subviews have masks of their own.
    eventMask = 0xFFFF;
}

TGroup::~TGroup() {
    shutDown();
}

// Deletes the subviews from the front backwards. Each is removed first, which clears its owner, so
// its destructor doesn't call back into this group. A second call, from the destructor after
// destroy(), finds nothing left to do.
void TGroup::shutDown() {
    while (!subviews.empty()) {
        TView* p = subviews.back();
        remove(p);
        delete p;
    }
    current = nullptr;
}

void TGroup::insert(TView* p) {
    insertBefore(p, nullptr);
}

void TGroup::insertBefore(TView* p, TView* target) {
    if (!p) return;
    if (p->options & ofCenterX) p->origin.x = (size.x - p->size.x) / 2;
    if (p->options & ofCenterY) p->origin.y = (size.y - p->size.y) / 2;
    // The view goes just behind the target. A null target is not found, so the position is the end
    // of the vector, the front, which is what insert() relies on.
    auto it = std::find(subviews.begin(), subviews.end(), target);
    subviews.insert(it, p);
    p->owner = this;
    if (state & sfActive) p->setState(sfActive, true);
    // A selectable view comes in as the current one (a new window takes the
    // keys; a dialog's controls end with the last one current until the
    // dialog calls selectNext(false)); a window that selection brings to
    // the front is current only where it stands in front.
    if (selectable(p) && (!(p->options & ofTopSelect) || p == subviews.back())) {
        setCurrent(p, SelectMode::normalSelect);
    } else if (p->state & sfVisible) {
        resetCurrent();
    }
}

void TGroup::remove(TView* p) {
    auto it = std::find(subviews.begin(), subviews.end(), p);
    if (it == subviews.end()) return;
    const bool wasCurrent = current == p;
    if (wasCurrent) {
        // Focus and selection are dropped while the owner is still set, so that the release
        // broadcast reaches this group.
        p->setState(sfFocused, false);
        p->setState(sfSelected, false);
        current = nullptr;
    }
    // Searched again because the broadcast's handlers may have changed the vector and made the
    // earlier iterator invalid. The view is not deleted; it belongs to the caller from here on.
    subviews.erase(std::find(subviews.begin(), subviews.end(), p));
    p->owner = nullptr;
    if (wasCurrent) resetCurrent();
}

TView* TGroup::firstThat(const std::function<bool(TView*)>& func) const {
    for (auto it = subviews.rbegin(); it != subviews.rend(); ++it) {
        if (func(*it)) return *it;
    }
    return nullptr;
}

void TGroup::forEach(const std::function<void(TView*)>& func) {
    // The walk uses a copy because func may insert or remove views. The lookup skips those removed
    // meanwhile, and newly inserted ones are not visited.
    const std::vector<TView*> views = subviews;
    for (TView* p : views) {
        if (std::find(subviews.begin(), subviews.end(), p) != subviews.end()) func(p);
    }
}

int TGroup::indexOf(const TView* p) const {
    auto it = std::find(subviews.begin(), subviews.end(), p);
    return it == subviews.end() ? -1 : static_cast<int>(it - subviews.begin());
}

TView* TGroup::at(int index) const {
    return index >= 0 && index < static_cast<int>(subviews.size()) ? subviews[static_cast<size_t>(index)]
                                                                   : nullptr;
}

// Moves the selection, and the focus with it when this group has the focus. enterSelect leaves the
// old view's focus flag set and leaveSelect doesn't focus the new one; execView() uses both around
// a modal view. A null p leaves the group without a current view.
void TGroup::setCurrent(TView* p, SelectMode mode) {
    if (current == p) return;
    TView* old = current;
    if (old) {
        if (mode != SelectMode::enterSelect) old->setState(sfFocused, false);
        old->setState(sfSelected, false);
    }
    current = p;
    if (p) {
        p->setState(sfSelected, true);
        if ((state & sfFocused) && mode != SelectMode::leaveSelect) p->setState(sfFocused, true);
    }
}

void TGroup::resetCurrent() {
    if (current && selectable(current)) return;
    // Windows that come to the front when selected: the front one; other
    // views (the controls of a dialog): the first in Tab order.
    TView* p = firstThat([](TView* v) { return selectable(v) && (v->options & ofTopSelect); });
    if (!p) {
        for (TView* v : subviews) {
            if (selectable(v)) {
                p = v;
                break;
            }
        }
    }
    setCurrent(p, SelectMode::normalSelect);
}

// The direction names the way through the views from the front one:
// forwards goes from the front towards the back, against the insertion
// order, so selectNext(false) and Tab (focusNext(false)) follow the
// insertion order, and selectNext(false) just after the controls were
// inserted (the last one current) comes round to the first.
TView* TGroup::findNext(bool forwards) const {
    const int n = static_cast<int>(subviews.size());
    if (n == 0) return nullptr;
    const int step = forwards ? -1 : 1;
    const int start = current ? indexOf(current) : (forwards ? n : -1);
    for (int k = 1; k <= n; ++k) {
        // The double remainder keeps the index in range for negative steps: with three views and
        // the current one at 0, going forwards gives -1 and so 2. The search ends with the current
        // view itself, so a lone selectable view finds itself.
        const int i = ((start + step * k) % n + n) % n;
        TView* p = subviews[static_cast<size_t>(i)];
        if (selectable(p)) return p;
    }
    return nullptr;
}

void TGroup::selectNext(bool forwards) {
    if (TView* p = findNext(forwards)) p->select();
}

bool TGroup::focusNext(bool forwards) {
    TView* p = findNext(forwards);
    return p ? p->focus() : true;
}

uint16_t TGroup::execView(TView* p) {
    if (!p) return cmCancel;
    const uint16_t saveOptions = p->options;
    TGroup* saveOwner = p->owner;
    TView* saveCurrent = current;
    TCommandSet saveCommands;
    getCommands(saveCommands);
    // With ofSelectable off, insert() doesn't make the view current by the normal route;
    // setCurrent() below does it in enterSelect mode instead.
    p->options &= static_cast<uint16_t>(~ofSelectable);
    p->setState(sfModal, true);
    if (!saveOwner) insert(p);
    if (saveOptions & ofSelectable) {
        setCurrent(p, SelectMode::enterSelect);
        p->setState(sfFocused, true);
    }
    modalStack().push_back(p);
    uint16_t result = cmCancel;
    try {
        result = p->execute();
    } catch (...) {
        auto& stack = modalStack();
        // The entry must go before the exception travels on, or TopView() would still name a view
        // whose loop has ended.
        stack.erase(std::remove(stack.begin(), stack.end(), p), stack.end());
        throw;
    }
    auto& stack = modalStack();
    stack.erase(std::remove(stack.begin(), stack.end(), p), stack.end());
    // Only a view that was inserted here is taken out, and only if it is still in this group after
    // its loop.
    if (!saveOwner && p->owner == this) remove(p);
    p->options = saveOptions;
    p->setState(sfModal, false);
    // The earlier current view may have left during the loop, so its pointer is looked up before
    // it is used. The next line gives the focus back, as leaveSelect does not.
    if (saveCurrent && indexOf(saveCurrent) >= 0) setCurrent(saveCurrent, SelectMode::leaveSelect);
    if (current && (state & sfFocused)) current->setState(sfFocused, true);
    // Commands that were enabled or disabled during the modal loop return to their state before
    // it.
    setCommands(saveCommands);
    return result;
}

uint16_t TGroup::execute() {
    do {
        // Reset on each round, so a command that valid() refuses puts the view back into its loop.
        // As 0 means still running, endModal(0) doesn't end it.
        endState = 0;
        do {
            TEvent e;
            getEvent(e);
            handleEvent(e);
            if (e.what != evNothing) eventError(e);
        } while (endState == 0);
    } while (!valid(endState));
    return endState;
}

void TGroup::endModal(uint16_t command) {
    if (state & sfModal) {
        endState = command;
    } else {
        TView::endModal(command);
    }
}

void TGroup::eventError(TEvent& event) {
    if (owner) owner->eventError(event);
}

void TGroup::doHandle(TView* p, TEvent& event) {
    if (!p || event.what == evNothing) return;
    // Disabled views miss mouse, key and command events but still receive broadcasts, for example
    // to learn that the command set changed.
    if ((p->state & sfDisabled) && (event.what & (positionalEvents | focusedEvents))) return;
    if (event.what & p->eventMask) p->handleEvent(event);
}

void TGroup::handleEvent(TEvent& event) {
    // The group handles the event as a view first, so a click can select the group before reaching
    // a subview, or be used up by that.
    TView::handleEvent(event);
    if (event.what & focusedEvents) {
        phase = phPreProcess;
        // Keys and commands pass through three stages, and doHandle() ignores them once cleared,
        // so an ofPreProcess view can take a key before the current view, while ofPostProcess
        // views get what that one left.
        forEach([&](TView* p) {
            if (p->options & ofPreProcess) doHandle(p, event);
        });
        phase = phFocused;
        doHandle(current, event);
        phase = phPostProcess;
        forEach([&](TView* p) {
            if (p->options & ofPostProcess) doHandle(p, event);
        });
        phase = phFocused;
    } else {
        phase = phFocused;
        if (event.what & positionalEvents) {
            // Only the front visible view under the mouse is offered the event; if it doesn't want
            // it, the views behind are not tried.
            doHandle(firstThat([&](TView* p) { return p->containsMouse(event); }), event);
        } else {
            forEach([&](TView* p) { doHandle(p, event); });
        }
    }
}

void TGroup::draw() {
    screen::Screen& s = TProgram::screenDevice();
    for (TView* p : subviews) {
        if (!(p->state & sfVisible)) continue;
        // The shadow follows its view at once, so it darkens what lies behind and is painted over
        // by the views in front.
        p->draw();
        if (p->state & sfShadow) {
            // The shadow: two columns right of the view and one row below,
            // darkened, within this group.
            const TPoint g = makeGlobal({0, 0});
            TRect clip = getExtent();
            for (const TView* v = this; v->owner; v = v->owner) {
                TRect o = v->owner->getExtent();
                const TPoint og = v->owner->makeGlobal({0, 0});
                // Owners' extents are shifted into this group's coordinates, the ones that shade()
                // and the subviews' bounds use.
                o.move(og.x - g.x, og.y - g.y);
                clip.intersect(o);
            }
            const TRect r = p->getBounds();
            const auto shade = [&](int x, int y) {
                if (!clip.contains({x, y})) return;
                const screen::Cell c = s.get(g.x + x, g.y + y);
                s.put(g.x + x, g.y + y, c.ch, 0x08);
            };
            // For a view at columns 10-30, rows 5-12, this shades columns 30-31 on rows 6-12, and
            // the loop after it columns 12-29 on row 12.
            for (int y = r.a.y + 1; y <= r.b.y; ++y) {
                for (int x = r.b.x; x < r.b.x + 2; ++x) shade(x, y);
            }
            for (int x = r.a.x + 2; x < r.b.x; ++x) shade(x, r.b.y);
        }
    }
}

void TGroup::setState(uint16_t aState, bool enable) {
    TView::setState(aState, enable);
    if (aState & (sfActive | sfDragging)) {
        // Active and dragging go to all subviews, whereas focus goes to the current one alone and
        // exposure only to the visible ones.
        for (TView* p : subviews) p->setState(aState & (sfActive | sfDragging), enable);
    }
    if ((aState & sfFocused) && current) current->setState(sfFocused, enable);
    if (aState & sfExposed) {
        for (TView* p : subviews) {
            if (p->state & sfVisible) p->setState(sfExposed, enable);
        }
    }
}

void TGroup::changeBounds(const TRect& bounds) {
    const TPoint d = (bounds.b - bounds.a) - size;
    // A pure move needs no work on the subviews, because their origins are relative to the group.
    if (d == TPoint{0, 0}) {
        setBounds(bounds);
        return;
    }
    setBounds(bounds);
    for (TView* p : subviews) {
        TRect r;
        p->calcBounds(r, d);
        p->changeBounds(r);
    }
}

bool TGroup::valid(uint16_t command) {
    if (command == cmReleasedFocus) {
        // Moving the focus away concerns only the current view, and only if it asks to be checked
        // with ofValidate; other commands are put to every subview.
        return !current || !(current->options & ofValidate) || current->valid(command);
    }
    // A view may ask a question (a message box comes into this group) or
    // leave: the walk goes over the views as they were, skipping any that
    // left meanwhile.
    const std::vector<TView*> views = subviews;
    for (TView* p : views) {
        if (indexOf(p) >= 0 && !p->valid(command)) return false;
    }
    return true;
}

uint16_t TGroup::getHelpCtx() const {
    uint16_t h = current ? current->getHelpCtx() : hcNoContext;
    // The group's own context serves as the fallback when the current view has none.
    if (h == hcNoContext) h = TView::getHelpCtx();
    return h;
}

size_t TGroup::dataSize() {
    size_t n = 0;
    for (TView* p : subviews) n += p->dataSize();
    return n;
}

// Subviews write their data one after another in vector order, without padding: sizes 2 and 4 land
// at offsets 0 and 2. The record must hold dataSize() bytes, and changing the order of the views
// changes its layout.
void TGroup::getData(void* rec) {
    auto* at = static_cast<char*>(rec);
    for (TView* p : subviews) {
        p->getData(at);
        at += p->dataSize();
    }
}

void TGroup::setData(void* rec) {
    auto* at = static_cast<char*>(rec);
    for (TView* p : subviews) {
        p->setData(at);
        // Advances by the same sizes in the same order as getData(), which is what makes the two
        // records interchangeable.
        at += p->dataSize();
    }
}

}  // namespace tv
