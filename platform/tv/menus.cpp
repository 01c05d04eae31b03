/*
 * Builds menu trees from heap items and runs them as a bar with boxes, and draws and serves the
 * status line. The bar and the boxes share one loop, TMenuView::execute: it returns the chosen
 * command or 0, and opens a submenu by running another box. When a box ends, its exit_ and
 * exitKey_ tell the opener whether to stay, move to a neighbour, or close too. The chosen command
 * is queued by TMenuBar::run once the loops have ended. A TMenu owns its items and an item owns
 * its submenu, so the bar's destructor frees the tree.
 */
#include "tv/menus.hpp"

#include <algorithm>

#include "tv/app.hpp"
#include "tv/stddlg.hpp"

namespace tv {

// ---- items

TMenuItem::TMenuItem(const std::string& aName, uint16_t aCommand, uint16_t aKeyCode, uint16_t aHelpCtx,
                     const std::string& aParam, TMenuItem* aNext)
    : next(aNext), name(aName), command(aCommand), keyCode(aKeyCode), helpCtx(aHelpCtx), param(aParam) {}

TMenuItem::TMenuItem(const std::string& aName, uint16_t aKeyCode, TMenu* aSubMenu, uint16_t aHelpCtx,
                     TMenuItem* aNext)
    : next(aNext), name(aName), keyCode(aKeyCode), helpCtx(aHelpCtx), subMenu(aSubMenu) {}

// The next item is left alone: the TMenu that holds the list deletes its items one by one, and
// deleting next here as well would free them twice.
TMenuItem::~TMenuItem() {
    delete subMenu;
}

// aNext may be the head of a whole chain, or null, which leaves the list as it was.
void TMenuItem::append(TMenuItem* aNext) {
    TMenuItem* p = this;
    while (p->next) p = p->next;
    p->next = aNext;
}

bool TMenuItem::isDisabled() const {
    if (disabled) return true;
    // An item with a submenu can be disabled only by its own flag, and command 0 is not looked up.
    return !subMenu && command != 0 && !TView::commandEnabled(command);
}

// An item with an empty name and command 0. It is made on the heap because the menu it is added to
// deletes it.
TMenuItem& newLine() {
    return *new TMenuItem("", 0, 0, hcNoContext, "", nullptr);
}

TSubMenu::TSubMenu(const std::string& aName, uint16_t aKeyCode, uint16_t aHelpCtx)
    : TMenuItem(aName, aKeyCode, new TMenu(), aHelpCtx) {}

// Adds to the last submenu of the chain that s heads, because the sum always returns its first
// operand. In a + x + b + y, x goes into a; once b is linked behind a, y goes into b. The item may
// head a chain, which is taken over whole, and the first item added becomes the menu's default.
TSubMenu& operator+(TSubMenu& s, TMenuItem& i) {
    TMenuItem* last = &s;
    while (last->next) last = last->next;
    TMenu* m = last->subMenu;
    if (!m) return s;
    if (!m->items) {
        m->items = &i;
        m->deflt = &i;
    } else {
        m->items->append(&i);
    }
    return s;
}

TSubMenu& operator+(TSubMenu& s1, TSubMenu& s2) {
    s1.append(&s2);
    return s1;
}

TMenu::~TMenu() {
    while (items) {
        // The link must be read before the item that holds it is deleted.
        TMenuItem* n = items->next;
        delete items;
        items = n;
    }
}

// ---- the menu views

namespace {

// Menu palette: normal, disabled, hot letter, selected, selected disabled,
// selected hot letter.
const TPalette kMenuPalette = "\x02\x03\x04\x05\x06\x07";

int itemCount(const TMenu* m) {
    int n = 0;
    for (const TMenuItem* p = m ? m->items : nullptr; p; p = p->next) ++n;
    return n;
}

// Disabled items count as choosable: the bar may rest on them, and the places that choose an item
// test isDisabled themselves.
bool choosable(const TMenuItem* p) {
    return p && !p->isSeparator();
}

}  // namespace

TMenuView::TMenuView(const TRect& bounds, TMenu* aMenu, TMenuView* aParent)
    : TView(bounds), parentMenu(aParent), menu(aMenu) {
    eventMask |= evBroadcast;
}

const TPalette* TMenuView::getPalette() const {
    return &kMenuPalette;
}

// A box with no current item yet answers with the context of the nearest menu above it that has
// one.
uint16_t TMenuView::getHelpCtx() const {
    const TMenuView* v = this;
    while (v && !v->current) v = v->parentMenu;
    return v ? v->current->helpCtx : hcNoContext;
}

TMenuItem* TMenuView::findItem(uint8_t ch) const {
    ch = upCase(ch);
    // A zero ch finds nothing, so callers can pass the result of getAltChar without testing it
    // first.
    if (!ch || !menu) return nullptr;
    for (TMenuItem* p = menu->items; p; p = p->next) {
        if (!p->isSeparator() && tv::hotKey(p->name) == ch) return p;
    }
    return nullptr;
}

// Finds the command item that carries the key, even a disabled one, so callers must test
// isDisabled. The key of an item with a submenu is not matched here; TMenuBar::handleEvent looks
// for those on the bar itself. The lambda gets itself as an argument because it cannot call itself
// by name.
TMenuItem* TMenuView::hotKey(uint16_t keyCode) const {
    // Depth first through the submenus.
    const auto search = [&](auto&& self, const TMenu* m) -> TMenuItem* {
        for (TMenuItem* p = m ? m->items : nullptr; p; p = p->next) {
            if (p->subMenu) {
                if (TMenuItem* q = self(self, p->subMenu)) return q;
            } else if (!p->isSeparator() && p->keyCode != 0 && p->keyCode == keyCode) {
                return p;
            }
        }
        return nullptr;
    };
    return search(search, menu);
}

TRect TMenuView::getItemRect(const TMenuItem*) const {
    return {};
}

TMenuItem* TMenuView::itemAt(TPoint local) const {
    for (TMenuItem* p = menu ? menu->items : nullptr; p; p = p->next) {
        if (getItemRect(p).contains(local)) return p;
    }
    return nullptr;
}

// Steps to the next item that is not a separator, going round at both ends. If there is none,
// current stays as it was.
void TMenuView::moveCurrent(bool forwards) {
    if (!menu || !menu->items) return;
    std::vector<TMenuItem*> items;
    for (TMenuItem* p = menu->items; p; p = p->next) items.push_back(p);
    const int n = static_cast<int>(items.size());
    int i = static_cast<int>(std::find(items.begin(), items.end(), current) - items.begin());
    // With no current item the start lies just outside the list, so the first step lands on the
    // first item going forwards and on the last going backwards. Home and End use this by clearing
    // current first.
    if (i >= n) i = forwards ? -1 : n;
    for (int k = 0; k < n; ++k) {
        // The second % is needed because -1 % n is negative in C++. With 4 items, one step back
        // from 0 gives -1, then 3; one step on from 3 gives 4, then 0.
        i = ((i + (forwards ? 1 : -1)) % n + n) % n;
        if (choosable(items[static_cast<size_t>(i)])) {
            current = items[static_cast<size_t>(i)];
            return;
        }
    }
}

// Runs the current item's submenu as a modal box in the owner and returns its command, or 0. The
// reason for its end comes back in how and altKey, which are copied out before the box is deleted.
uint16_t TMenuView::openSubMenu(Exit& how, uint16_t& altKey) {
    how = Exit::None;
    if (!current || !current->subMenu || !owner) return 0;
    const TRect item = getItemRect(current);
    TPoint at;
    if (horizontal()) {
        // Below a bar the box starts at the item's left edge, one row down; from a box it starts
        // on the item's row, three columns short of the right edge, and so overlaps its parent.
        // Both points are in the owner's coordinates, hence the added origin.
        at = origin + TPoint{item.a.x, item.b.y};
    } else {
        at = origin + TPoint{size.x - 3, item.a.y};
    }
    // The size of one cell is a placeholder; the TMenuBox constructor works out the real one from
    // the items.
    auto* box = new TMenuBox(TRect(at, at + TPoint{1, 1}), current->subMenu, this);
    const uint16_t result = owner->execView(box);
    how = box->exit_;
    altKey = box->exitKey_;
    delete box;
    return result;
}

// Opens a submenu from a box and tells whether this box must end as well. It must when a command
// was chosen or the end was CloseAll or Alt, and the reason is then handed on to this box's own
// opener. After any other end, such as Esc or a click put back for a parent, this box stays open
// and reads on.
bool TMenuView::openNested(uint16_t& result) {
    Exit how;
    uint16_t alt = 0;
    result = openSubMenu(how, alt);
    if (result == 0 && how != Exit::CloseAll && how != Exit::Alt) return false;
    exit_ = how;
    exitKey_ = alt;
    return true;
}

// The modal loop of bar and box alike. It returns the chosen command, or 0 with the reason in
// exit_. A bar whose autoOpen_ is set opens the current submenu before it reads an event, so
// moving along the bar goes from one open menu to the next. A box opens a submenu only on a key or
// a mouse release.
uint16_t TMenuView::execute() {
    if (owner && !horizontal()) {
        // A box stands wholly inside the view it opens in.
        TRect r = getBounds();
        if (r.b.x > owner->size.x) r.move(owner->size.x - r.b.x, 0);
        if (r.b.y > owner->size.y) r.move(0, owner->size.y - r.b.y);
        // This comes last so that a box larger than its owner keeps its top left corner in view.
        r.move(std::max(0, -r.a.x), std::max(0, -r.a.y));
        setBounds(r);
    }
    exit_ = Exit::None;
    exitKey_ = 0;
    // A current item set beforehand, as TMenuBar::run does, is kept. Otherwise the menu's default
    // is taken, or the first item that is not a separator.
    if (!current && menu) current = menu->deflt && choosable(menu->deflt) ? menu->deflt : nullptr;
    if (!current) moveCurrent(true);
    uint16_t result = 0;
    // An event handed over by run is treated as the first one read. The flag is cleared at once so
    // that a later run does not see it again.
    bool pendingStart = hasStart_;
    hasStart_ = false;
    for (;;) {
        if (horizontal() && autoOpen_ && current && current->subMenu) {
            Exit how;
            uint16_t alt = 0;
            result = openSubMenu(how, alt);
            if (result != 0 || how == Exit::CloseAll) break;
            if (how == Exit::Left || how == Exit::Right) {
                // autoOpen_ stays set, so the next turn opens the neighbour's menu if it has one.
                moveCurrent(how == Exit::Right);
                continue;
            }
            if (how == Exit::Mouse) {
                // The box put the click back in the queue. Without this the same menu would open
                // again before the bar could read it.
                autoOpen_ = false;
                continue;
            }
            if (how == Exit::Alt) {
                if (TMenuItem* p = findItem(getAltChar(alt))) {
                    current = p;
                    // An item of the bar that is a command is chosen, as its
                    // Alt key chooses it with the menus closed.
                    if (!p->subMenu) {
                        autoOpen_ = false;
                        if (p->isDisabled()) continue;
                        result = p->command;
                        break;
                    }
                    continue;
                }
                // An Alt key that no item of the bar carries may be an item's
                // own key (Alt-X: Exit): it chooses that item, as it does with
                // the menus closed.
                autoOpen_ = false;
                if (TMenuItem* q = hotKey(alt); q && !q->isDisabled()) result = q->command;
                break;
            }
            autoOpen_ = false;
            if (how == Exit::None) break;  // Esc in the submenu closes the menus
        }
        TEvent e;
        if (pendingStart) {
            e = startEvent_;
            pendingStart = false;
        } else {
            getEvent(e);
        }
        if (e.what == evKeyDown) {
            const uint16_t key = e.keyDown.keyCode;
            if (key == kbEsc) {
                // With None and result 0, a box closes one level: a parent box goes on, while the
                // bar ends its loop too.
                exit_ = Exit::None;
                break;
            }
            if (horizontal()) {
                if (key == kbLeft || key == kbRight) {
                    moveCurrent(key == kbRight);
                } else if (key == kbDown || key == kbEnter) {
                    // Down and Enter both open a submenu, but only Enter chooses a plain command
                    // item on the bar.
                    if (current && current->subMenu) {
                        autoOpen_ = true;
                    } else if (current && key == kbEnter && !current->isDisabled()) {
                        result = current->command;
                        break;
                    }
                } else if (key == kbHome || key == kbEnd) {
                    current = nullptr;
                    // A plain letter works like its Alt key here, since the bar already has the
                    // keyboard.
                    moveCurrent(key == kbHome);
                } else if (TMenuItem* p = findItem(getAltChar(key) ? getAltChar(key) : e.keyDown.charCode())) {
                    current = p;
                    if (p->subMenu) {
                        autoOpen_ = true;
                    } else if (!p->isDisabled()) {
                        result = p->command;
                        break;
                    }
                } else if (TMenuItem* q = hotKey(key); q && !q->isDisabled()) {
                    result = q->command;
                    break;
                }
            } else {
                if (key == kbUp || key == kbDown) {
                    moveCurrent(key == kbDown);
                } else if (key == kbHome || key == kbEnd) {
                    current = nullptr;
                    moveCurrent(key == kbHome);
                } else if (key == kbLeft || key == kbRight) {
                    if (key == kbRight && current && current->subMenu) {
                        if (openNested(result)) break;
                    } else if (parentMenu) {
                        // Under the bar, Left and Right ask it to move to the neighbouring menu.
                        // Under another box they only close this one, so None is given. A box
                        // without a parent ignores both keys.
                        exit_ = parentMenu->horizontal() ? (key == kbLeft ? Exit::Left : Exit::Right)
                                                         : Exit::None;
                        break;
                    }
                } else if (getAltChar(key) && parentMenu) {
                    // The Alt letters belong to the bar, so the key travels up: openNested passes
                    // Alt and the key on at each level until the bar's loop looks it up.
                    exit_ = Exit::Alt;
                    exitKey_ = key;
                    break;
                } else {
                    // Enter takes the marked item, and other keys are looked up by letter. A
                    // disabled item found this way becomes current but is not chosen.
                    TMenuItem* p = key == kbEnter ? current : findItem(e.keyDown.charCode());
                    if (!p) {
                        // An item's key (F2, Ctrl-F9) anywhere in the menu
                        // tree chooses it from an open menu too.
                        const TMenuView* top = this;
                        while (top->parentMenu) top = top->parentMenu;
                        if (TMenuItem* q = key ? top->hotKey(key) : nullptr; q && !q->isDisabled()) {
                            result = q->command;
                            break;
                        }
                        continue;
                    }
                    current = p;
                    if (p->subMenu) {
                        if (openNested(result)) break;
                    } else if (!p->isDisabled()) {
                        result = p->command;
                        break;
                    }
                }
            }
        } else if (e.what == evMouseDown || e.what == evMouseUp) {
            // A press opens menus from the bar, while boxes act on the release. A release outside
            // this view is ignored: the button that opened a menu is usually let go over the bar,
            // and that must not close the new box.
            if (mouseInView(e.mouse.where)) {
                TMenuItem* p = itemAt(makeLocal(e.mouse.where));
                if (!p || p->isSeparator()) continue;
                current = p;
                if (e.what == evMouseDown && horizontal()) {
                    if (p->subMenu) {
                        autoOpen_ = true;
                    }
                } else if (e.what == evMouseUp) {
                    if (p->subMenu) {
                        // The press has already dealt with a bar item that has a submenu.
                        if (horizontal()) continue;
                        if (openNested(result)) break;
                    } else if (!p->isDisabled()) {
                        result = p->command;
                        break;
                    }
                }
            } else if (e.what == evMouseDown) {
                // A click outside: a menu that opened this one takes it (the
                // click is put back for its loop), else all menus close.
                bool inParent = false;
                for (TMenuView* m = parentMenu; m; m = m->parentMenu) {
                    if (m->mouseInView(e.mouse.where)) inParent = true;
                }
                if (inParent) {
                    // Each menu on the way up reads the click again. If it lies outside that menu
                    // too, the same test there passes it on until the right one has it.
                    putEvent(e);
                    exit_ = Exit::Mouse;
                } else {
                    exit_ = Exit::CloseAll;
                }
                break;
            }
        } else if (e.what == evCommand) {
            // Other commands go back in the queue for the program to handle once the menus are
            // closed. cmMenu is dropped, as it would only open the menu again.
            if (e.message.command != cmMenu) putEvent(e);
            exit_ = Exit::CloseAll;
            break;
        }
    }
    // The bar stays on the screen after its run, so its mark is taken off and the next run starts
    // closed.
    if (horizontal()) {
        current = nullptr;
        autoOpen_ = false;
    }
    return result;
}

void TMenuView::handleEvent(TEvent& event) {
    TView::handleEvent(event);
}

// ---- TMenuBar

TMenuBar::TMenuBar(const TRect& bounds, TMenu* aMenu) : TMenuView(bounds, aMenu, nullptr) {
    growMode = gfGrowHiX;
    // The bar sees keys before the focused view, which lets menu keys work from any window.
    options |= ofPreProcess;
}

TMenuBar::TMenuBar(const TRect& bounds, TSubMenu& aMenu) : TMenuBar(bounds, new TMenu(aMenu)) {}

TMenuBar::~TMenuBar() {
    delete menu;
}

// Items start at column 1 and take their visible length plus a blank on each side. With "~F~ile"
// and "~E~dit" the first covers columns 1 to 6 and the second 7 to 12. Both draw and itemAt rely
// on this.
TRect TMenuBar::getItemRect(const TMenuItem* item) const {
    int x = 1;
    for (const TMenuItem* p = menu ? menu->items : nullptr; p; p = p->next) {
        const int w = cstrlen(p->name) + 2;
        if (p == item) return {x, 0, x + w, 1};
        x += w;
    }
    return {};
}

void TMenuBar::draw() {
    // Each pair holds two palette entries: the low byte for the text, the high byte for the letter
    // between tildes. 0x0301 is entry 1 with hot letter 3. Disabled items have the same entry
    // twice, so their letter does not stand out.
    const TAttrPair normal = getColor(0x0301), disabled = getColor(0x0202);
    const TAttrPair selNormal = getColor(0x0604), selDisabled = getColor(0x0505);
    TDrawBuffer b;
    b.moveChar(0, ' ', normal & 0xFF, size.x);
    for (const TMenuItem* p = menu ? menu->items : nullptr; p; p = p->next) {
        const TRect r = getItemRect(p);
        if (r.a.x >= size.x) break;
        const bool dis = p->isDisabled();
        const TAttrPair c = p == current ? (dis ? selDisabled : selNormal) : (dis ? disabled : normal);
        b.moveChar(r.a.x, ' ', c & 0xFF, r.b.x - r.a.x);
        b.moveCStr(r.a.x + 1, p->name, c);
    }
    writeBuf(0, 0, size.x, 1, b);
}

// Marks the item, runs the loop and queues the chosen command, which then arrives as an ordinary
// command event. A null item lets execute choose the starting one.
void TMenuBar::run(TMenuItem* item, bool open, const TEvent* start) {
    current = item;
    autoOpen_ = open;
    if (start) {
        startEvent_ = *start;
        hasStart_ = true;
    }
    uint16_t result = execute();
    // A click outside the menus that came back to the bar reopens there.
    if (result != 0) putCommand(result);
}

void TMenuBar::handleEvent(TEvent& event) {
    TMenuView::handleEvent(event);
    if (!menu || !menu->items) return;
    switch (event.what) {
        case evKeyDown: {
            const uint16_t key = event.keyDown.keyCode;
            // Three searches in order: the Alt letter of a bar item, the key code of a bar item
            // with a submenu, and then the command keys of the whole tree.
            TMenuItem* p = findItem(getAltChar(key));
            if (!p) {
                for (TMenuItem* q = menu->items; q; q = q->next) {
                    if (q->subMenu && q->keyCode != 0 && q->keyCode == key) p = q;
                }
            }
            if (p) {
                clearEvent(event);
                if (p->subMenu) {
                    run(p, true, nullptr);
                } else if (!p->isDisabled()) {
                    putCommand(p->command);
                }
                return;
            }
            if (TMenuItem* q = hotKey(key)) {
                // The key is used up even when its item is disabled, so it does not reach another
                // view with a different meaning.
                clearEvent(event);
                if (!q->isDisabled()) putCommand(q->command);
            }
            break;
        }
        case evCommand:
            if (event.message.command == cmMenu) {
                clearEvent(event);
                // The bar becomes active with its default item marked, but no menu opens until a
                // key or click asks for it.
                run(menu->deflt, false, nullptr);
            }
            break;
        case evMouseDown:
            if (mouseInView(event.mouse.where)) {
                // The position is needed after clearEvent, so the event is copied first.
                const TEvent start = event;
                clearEvent(event);
                TMenuItem* p = itemAt(makeLocal(start.mouse.where));
                // A click on an empty part of the bar marks the first item without opening it.
                run(p ? p : menu->items, p != nullptr && p->subMenu != nullptr, nullptr);
            }
            break;
        default: break;
    }
}

// ---- TMenuBox

namespace {

// The box's width: the longest item with its key text, and the frame.
int boxWidth(const TMenu* m) {
    // The added 4 is the frame and one blank on each side. "~O~pen..." with "F3" needs 7 + 2 + 2,
    // plus 4, which is 15 columns. Ten is the least width.
    int w = 10;
    for (const TMenuItem* p = m ? m->items : nullptr; p; p = p->next) {
        if (p->isSeparator()) continue;
        int l = cstrlen(p->name);
        if (!p->param.empty()) l += 2 + cstrlen(p->param);
        if (p->subMenu) l += 2;
        w = std::max(w, l + 4);
    }
    return w;
}

}  // namespace

// Only the top left corner of bounds is used; the size comes from the items, one row each, and the
// frame. The box is then moved to fit the screen, leaving the bottom row free. With 25 rows, a box
// of 10 rows starting at row 18 would end at 28, so it moves up 4 to row 14. It never moves above
// row 0. When run, execute fits it to its owner as well.
TMenuBox::TMenuBox(const TRect& bounds, TMenu* aMenu, TMenuView* aParentMenu)
    : TMenuView(bounds, aMenu, aParentMenu) {
    state |= sfShadow;
    options |= ofPreProcess;
    const int w = boxWidth(aMenu);
    const int h = itemCount(aMenu) + 2;
    TRect r(bounds.a, bounds.a + TPoint{w, h});
    const TPoint limit = TProgram::application ? TProgram::application->size : TPoint{screen::kCols, screen::kRows};
    if (r.b.x > limit.x) r.move(limit.x - r.b.x, 0);
    if (r.b.y > limit.y - 1) r.move(0, std::max(limit.y - 1 - r.b.y, -r.a.y));
    if (r.a.x < 0) r.move(-r.a.x, 0);
    setBounds(r);
}

TMenuBox::~TMenuBox() {
    // A submenu belongs to its TMenuItem, which deletes it, so a box showing one must not have
    // ownsMenu set.
    if (ownsMenu) delete menu;
}

// Separators take a row too, so item number n, counted from 0, is on row n + 1. The frame columns
// are left out, so a click on the frame hits no item.
TRect TMenuBox::getItemRect(const TMenuItem* item) const {
    int y = 1;
    for (const TMenuItem* p = menu ? menu->items : nullptr; p; p = p->next, ++y) {
        if (p == item) return {1, y, size.x - 1, y + 1};
    }
    return {};
}

void TMenuBox::draw() {
    const TAttrPair normal = getColor(0x0301), disabled = getColor(0x0202);
    const TAttrPair selNormal = getColor(0x0604), selDisabled = getColor(0x0505);
    const unsigned frame = normal & 0xFFu;
    TDrawBuffer b;
    b.moveChar(0, 0xC4, frame, size.x);
    b.putChar(0, 0xDA);
    b.putChar(size.x - 1, 0xBF);
    writeBuf(0, 0, size.x, 1, b);
    int y = 1;
    for (const TMenuItem* p = menu ? menu->items : nullptr; p; p = p->next, ++y) {
        TDrawBuffer row;
        if (p->isSeparator()) {
            row.moveChar(0, 0xC4, frame, size.x);
            row.putChar(0, 0xC3);
            row.putChar(size.x - 1, 0xB4);
        } else {
            const bool dis = p->isDisabled();
            const TAttrPair c = p == current ? (dis ? selDisabled : selNormal) : (dis ? disabled : normal);
            row.moveChar(0, ' ', frame, size.x);
            row.putChar(0, 0xB3);
            row.putChar(size.x - 1, 0xB3);
            row.moveChar(1, ' ', c & 0xFF, size.x - 2);
            row.moveCStr(2, p->name, c);
            // The last columns show either the submenu mark or the key text; an item with both
            // shows only the mark.
            if (p->subMenu) {
                row.moveChar(size.x - 3, 0x10, c & 0xFF, 1);
            } else if (!p->param.empty()) {
                // The key text is right-aligned, ending one blank before the frame.
                row.moveStr(size.x - 2 - cstrlen(p->param), p->param, c & 0xFF);
            }
        }
        writeBuf(0, y, size.x, 1, row);
    }
    b.moveChar(0, 0xC4, frame, size.x);
    b.putChar(0, 0xC0);
    b.putChar(size.x - 1, 0xD9);
    writeBuf(0, size.y - 1, size.x, 1, b);
}

// ---- status line

TStatusItem::TStatusItem(const std::string& aText, uint16_t aKeyCode, uint16_t aCommand, TStatusItem* aNext)
    : next(aNext), text(aText), keyCode(aKeyCode), command(aCommand) {}

TStatusDef::TStatusDef(uint16_t aMin, uint16_t aMax, TStatusItem* someItems, TStatusDef* aNext)
    : next(aNext), min(aMin), max(aMax), items(someItems) {}

// As with menus, the item goes to the last definition in the chain, so items written after a
// definition in a sum belong to it.
TStatusDef& operator+(TStatusDef& s1, TStatusItem& s2) {
    TStatusDef* def = &s1;
    while (def->next) def = def->next;
    if (!def->items) {
        def->items = &s2;
    } else {
        TStatusItem* p = def->items;
        while (p->next) p = p->next;
        p->next = &s2;
    }
    return s1;
}

// Links s2 behind the last definition. The order matters, since currentItems takes the first range
// that fits.
TStatusDef& operator+(TStatusDef& s1, TStatusDef& s2) {
    TStatusDef* def = &s1;
    while (def->next) def = def->next;
    def->next = &s2;
    return s1;
}

namespace {

const TPalette kStatusPalette = "\x02\x03\x04\x05\x06\x07";

}  // namespace

TStatusLine::TStatusLine(const TRect& bounds, TStatusDef& aDefs) : TView(bounds), defs(&aDefs) {
    options |= ofPreProcess;
    eventMask |= evBroadcast;
    // The line keeps to the bottom row and widens when its owner is resized.
    growMode = gfGrowLoY | gfGrowHiX | gfGrowHiY;
}

// The line owns every definition and item of the chain, so they must all come from the heap.
TStatusLine::~TStatusLine() {
    while (defs) {
        TStatusDef* d = defs->next;
        while (defs->items) {
            TStatusItem* i = defs->items->next;
            delete defs->items;
            defs->items = i;
        }
        delete defs;
        defs = d;
    }
}

const TPalette* TStatusLine::getPalette() const {
    return &kStatusPalette;
}

const char* TStatusLine::hint(uint16_t) {
    return "";
}

// Takes the first definition whose range, both ends included, holds the help context of the top
// view. A narrow range must therefore stand before a wide one that covers it. With no match there
// are no items at all.
TStatusItem* TStatusLine::currentItems() const {
    TView* top = TView::TopView();
    const uint16_t h = top ? top->getHelpCtx() : hcNoContext;
    for (TStatusDef* d = defs; d; d = d->next) {
        if (h >= d->min && h <= d->max) return d->items;
    }
    return nullptr;
}

TStatusItem* TStatusLine::itemAt(int x) const {
    int at = 0;
    for (TStatusItem* p = currentItems(); p; p = p->next) {
        // An item without text takes no room and cannot be clicked, yet its key still works in
        // handleEvent. The widths here must match those in draw.
        if (p->text.empty()) continue;
        const int w = cstrlen(p->text) + 2;
        if (x >= at && x < at + w) return p;
        at += w;
    }
    return nullptr;
}

void TStatusLine::draw() {
    const TAttrPair normal = getColor(0x0301), disabled = getColor(0x0202);
    TDrawBuffer b;
    b.moveChar(0, ' ', normal & 0xFF, size.x);
    int x = 0;
    for (const TStatusItem* p = currentItems(); p; p = p->next) {
        if (p->text.empty()) continue;
        const int w = cstrlen(p->text) + 2;
        // The first item that does not fit whole ends the row; those after it are left out too.
        if (x + w > size.x) break;
        const TAttrPair c = commandEnabled(p->command) ? normal : disabled;
        b.moveChar(x, ' ', c & 0xFF, w);
        b.moveCStr(x + 1, p->text, c);
        x += w;
    }
    TView* top = TView::TopView();
    const std::string h = hint(top ? top->getHelpCtx() : hcNoContext);
    if (!h.empty() && x + 2 < size.x) {
        b.moveStr(x, "\xB3 ", normal & 0xFF);
        // The hint is cut to the columns left. With the items ending at 70 of 80, two go to the
        // divider and 8 characters remain.
        b.moveStr(x + 2, std::string_view(h).substr(0, static_cast<size_t>(size.x - x - 2)), normal & 0xFF);
    }
    writeBuf(0, 0, size.x, 1, b);
}

void TStatusLine::handleEvent(TEvent& event) {
    TView::handleEvent(event);
    if (event.what == evMouseDown) {
        // The item under the mouse when the button is let go.
        TEvent e = event;
        while (mouseEvent(e, evMouseMove)) {}
        TStatusItem* p = mouseInView(e.mouse.where) ? itemAt(makeLocal(e.mouse.where).x) : nullptr;
        if (p && commandEnabled(p->command)) {
            // The event is rewritten in place, so the views that follow receive the command
            // instead of the click.
            event.what = evCommand;
            event.message.command = p->command;
            event.message.infoPtr = nullptr;
        } else {
            clearEvent(event);
        }
    } else if (event.what == evKeyDown) {
        for (TStatusItem* p = currentItems(); p; p = p->next) {
            // A key whose command is disabled is left as it is and goes on to the other views.
            if (p->keyCode == event.keyDown.keyCode && commandEnabled(p->command)) {
                event.what = evCommand;
                event.message.command = p->command;
                event.message.infoPtr = nullptr;
                return;
            }
        }
    }
}

// Returns the head of a chain ready to be added to a TSubMenu; next, if not null, follows Exit.
// The key code makes a key work, while the last text is only what the menu shows.
TMenuItem& stdFileMenuItems(TMenuItem* next) {
    auto& first = *new TMenuItem("~N~ew", cmNew, kbNoKey, hcNoContext);
    first.append(new TMenuItem("~O~pen...", cmOpen, kbF3, hcNoContext, "F3"));
    first.append(new TMenuItem("~S~ave", cmSave, kbF2, hcNoContext, "F2"));
    first.append(new TMenuItem("S~a~ve as...", cmSaveAs, kbNoKey, hcNoContext));
    first.append(new TMenuItem("Save a~l~l", cmSaveAll, kbNoKey, hcNoContext));
    first.append(&newLine());
    first.append(new TMenuItem("~C~hange dir...", cmChangeDir, kbNoKey, hcNoContext));
    first.append(new TMenuItem("~D~OS shell", cmDosShell, kbNoKey, hcNoContext));
    first.append(new TMenuItem("E~x~it", cmQuit, kbAltX, hcNoContext, "Alt-X"));
    first.append(next);
    return first;
}

TMenuItem& stdEditMenuItems(TMenuItem* next) {
    // The editor takes the keys shown itself (with their Shift and Ctrl).
    auto& first = *new TMenuItem("~U~ndo", cmUndo, kbNoKey, hcNoContext);
    first.append(&newLine());
    // Only the text names the key. A key code here would let the menu bar, which sees keys first,
    // take it before the editor does.
    first.append(new TMenuItem("Cu~t~", cmCut, kbNoKey, hcNoContext, "Shift-Del"));
    first.append(new TMenuItem("~C~opy", cmCopy, kbNoKey, hcNoContext, "Ctrl-Ins"));
    first.append(new TMenuItem("~P~aste", cmPaste, kbNoKey, hcNoContext, "Shift-Ins"));
    first.append(new TMenuItem("C~l~ear", cmClear, kbNoKey, hcNoContext, "Ctrl-Del"));
    first.append(next);
    return first;
}

// Here the items with a key have both code and text, so the bar turns the key into its command
// even while the menus are closed. As above, next may be null.
TMenuItem& stdWindowMenuItems(TMenuItem* next) {
    auto& first = *new TMenuItem("~T~ile", cmTile, kbNoKey, hcNoContext);
    first.append(new TMenuItem("C~a~scade", cmCascade, kbNoKey, hcNoContext));
    first.append(new TMenuItem("Cl~o~se all", cmCloseAll, kbNoKey, hcNoContext));
    first.append(&newLine());
    first.append(new TMenuItem("~S~ize/Move", cmResize, kbCtrlF5, hcNoContext, "Ctrl-F5"));
    first.append(new TMenuItem("~Z~oom", cmZoom, kbF5, hcNoContext, "F5"));
    first.append(new TMenuItem("~N~ext", cmNext, kbF6, hcNoContext, "F6"));
    first.append(new TMenuItem("~P~revious", cmPrev, kbShiftF6, hcNoContext, "Shift-F6"));
    first.append(new TMenuItem("~C~lose", cmClose, kbAltF3, hcNoContext, "Alt-F3"));
    first.append(next);
    return first;
}

}  // namespace tv
