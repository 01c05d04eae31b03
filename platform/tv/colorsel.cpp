/*
 * Edits palette colours through broadcasts among views of one owner. Focusing a group hands it to
 * the item list, focusing an item hands its palette index to the dialog, and the dialog points the
 * sample text at that byte of its own palette copy. The sample announces the byte so that the
 * selectors take over their parts of it; a choice in a selector comes back as a broadcast on which
 * the sample writes the byte. Until an item is focused the sample has no byte, and choices change
 * no palette entry.
 */
#include "tv/colorsel.hpp"

#include <algorithm>

#include "tv/app.hpp"

namespace tv {

namespace {

// Indexed by the item number of TMonoSelector, so the order must follow the labels its constructor
// passes.
constexpr uint8_t kMonoColors[] = {0x07, 0x0F, 0x01, 0x70};

}  // namespace

// ---- chains

TColorItem& operator+(TColorItem& i1, TColorItem& i2) {
    TColorItem* p = &i1;
    while (p->next) p = p->next;
    // i2 is linked in, not copied. It must come from new, since ~TColorGroupList deletes the items
    // it reaches.
    p->next = &i2;
    return i1;
}

// Sums run left to right: in g1 + i1 + g2 + i2 the item i2 meets a chain whose last group is g2
// and lands there, while i1 stays in g1. Returning the head g lets the next + start again from the
// first group.
TColorGroup& operator+(TColorGroup& g, TColorItem& i) {
    TColorGroup* last = &g;
    while (last->next) last = last->next;
    if (last->items) *last->items + i;
    else last->items = &i;
    return g;
}

TColorGroup& operator+(TColorGroup& g1, TColorGroup& g2) {
    TColorGroup* p = &g1;
    while (p->next) p = p->next;
    p->next = &g2;
    return g1;
}

// ---- TColorSelector

TColorSelector::TColorSelector(const TRect& bounds, ColorSel aSelType) : TView(bounds), selType(aSelType) {
    options |= ofSelectable | ofFirstClick | ofFramed;
    eventMask |= evBroadcast;
}

void TColorSelector::draw() {
    // Four colours a row, each three cells of its colour; the current one
    // carries a mark in a colour that stands out on it.
    TDrawBuffer b;
    const uint8_t blank = mapColor(6);
    for (int y = 0; y < size.y; ++y) {
        b.moveChar(0, ' ', blank, size.x);
        for (int x = 0; x < 4; ++x) {
            // Colour 5 falls in row 1, column 1: cells 3 to 5, with its mark in cell 4.
            const int c = y * 4 + x;
            if (c >= count()) break;
            b.moveChar(x * 3, 0xDB, static_cast<uint8_t>(c), 3);
            if (c == color) {
                b.putChar(x * 3 + 1, 0x08);
                // The mark is black on the colour itself, 5 giving 0x50. On colour 0 that would be
                // black on black, so it takes 0x70 there.
                b.putAttribute(x * 3 + 1, c == 0 ? 0x70 : static_cast<uint8_t>(c << 4));
            }
        }
        writeLine(0, y, size.x, 1, b);
    }
}

void TColorSelector::colorChanged() {
    message(owner, evBroadcast, selType == csForeground ? cmColorForegroundChanged : cmColorBackgroundChanged, this);
}

void TColorSelector::handleEvent(TEvent& event) {
    TView::handleEvent(event);
    const int n = count();
    if (event.what == evMouseDown) {
        const uint8_t old = color;
        // Follows the mouse until the button is let go, then broadcasts once, if the colour
        // differs from the one at the start. Positions outside the grid keep the last colour hit.
        // Column 7 in row 2 gives 2*4 + 7/3 = 10, which is accepted with 16 colours and refused
        // with 8.
        do {
            if (mouseInView(event.mouse.where)) {
                const TPoint m = makeLocal(event.mouse.where);
                const int c = m.y * 4 + m.x / 3;
                if (m.x < 12 && c < n) color = static_cast<uint8_t>(c);
            }
        } while (mouseEvent(event, evMouseMove));
        if (color != old) colorChanged();
        drawView();
        clearEvent(event);
    } else if (event.what == evKeyDown) {
        int c = color;
        switch (event.keyDown.keyCode) {
            case kbLeft: c = c > 0 ? c - 1 : n - 1; break;
            case kbRight: c = c < n - 1 ? c + 1 : 0; break;
            // Up and Down stay in the column and wrap round: with 16 colours, Up from 1 gives 1 +
            // 16 - 4 = 13, and Down from 13 gives 13 - 12 = 1.
            case kbUp: c = c >= 4 ? c - 4 : c + n - 4; break;
            case kbDown: c = c < n - 4 ? c + 4 : c - (n - 4); break;
            // Other keys leave uncleared, so that the owner can still act on them.
            default: return;
        }
        color = static_cast<uint8_t>(c);
        colorChanged();
        clearEvent(event);
    } else if (event.what == evBroadcast && event.message.command == cmColorSet) {
        // Each selector takes its own half: 0x1E means background 1 and foreground 14. No
        // broadcast is sent back, so the sample's announcement cannot start a loop.
        const uint8_t attr = *static_cast<const uint8_t*>(event.message.infoPtr);
        color = selType == csBackground ? static_cast<uint8_t>(attr >> 4) : static_cast<uint8_t>(attr & 0x0F);
    }
}

// ---- TMonoSelector

TMonoSelector::TMonoSelector(const TRect& bounds)
    : TCluster(bounds, new TSItem("Normal", new TSItem("Highlight", new TSItem("Underline", new TSItem("Inverse", nullptr))))) {
    eventMask |= evBroadcast;
}

void TMonoSelector::draw() {
    drawBox(" ( ) ", 0x07);
}

bool TMonoSelector::mark(int item) const {
    return kMonoColors[item] == color;
}

// A mono attribute changes both halves of the byte at once, hence both broadcasts; TColorDisplay
// copies the whole byte on either.
void TMonoSelector::newColor() {
    message(owner, evBroadcast, cmColorForegroundChanged, this);
    message(owner, evBroadcast, cmColorBackgroundChanged, this);
}

void TMonoSelector::press(int item) {
    color = kMonoColors[item];
    newColor();
}

// Moving with the arrows chooses the attribute at once, just as press does.
void TMonoSelector::movedTo(int item) {
    color = kMonoColors[item];
    newColor();
}

void TMonoSelector::handleEvent(TEvent& event) {
    TCluster::handleEvent(event);
    if (event.what == evBroadcast && event.message.command == cmColorSet) {
        color = *static_cast<const uint8_t*>(event.message.infoPtr);
    }
}

// ---- TColorDisplay

TColorDisplay::TColorDisplay(const TRect& bounds, const std::string& aText) : TView(bounds), text(aText) {
    eventMask |= evBroadcast;
}

void TColorDisplay::draw() {
    const uint8_t c = color ? *color : mapColor(6);
    TDrawBuffer b;
    b.moveChar(0, ' ', c, size.x);
    // The text is repeated while a whole copy fits: "Text " in 12 cells stands at 0 and 5, and
    // cells 10 and 11 stay blank. An empty text counts as length 1, or x would never advance.
    const int n = std::max(1, static_cast<int>(text.size()));
    for (int x = 0; x + n <= size.x; x += n) b.moveStr(x, text, c);
    for (int y = 0; y < size.y; ++y) writeLine(0, y, size.x, 1, b);
}

// Keeps the pointer, and handleEvent later writes through it, so the byte must stay in place until
// another setColor. Null detaches the sample and sends no broadcast.
void TColorDisplay::setColor(uint8_t* aColor) {
    color = aColor;
    if (color) message(owner, evBroadcast, cmColorSet, color);
}

void TColorDisplay::handleEvent(TEvent& event) {
    TView::handleEvent(event);
    if (event.what != evBroadcast || !color) return;
    const uint16_t cmd = event.message.command;
    if (cmd != cmColorForegroundChanged && cmd != cmColorBackgroundChanged) return;
    // infoPtr carries no type, so the sender's class decides: a mono selector replaces the whole
    // byte, a colour selector one half. With 0x1E in the byte, background 4 gives 0x4E.
    auto* from = static_cast<TView*>(event.message.infoPtr);
    if (const auto* mono = dynamic_cast<const TMonoSelector*>(from)) {
        *color = mono->color;
    } else if (const auto* s = dynamic_cast<const TColorSelector*>(from)) {
        *color = cmd == cmColorForegroundChanged ? static_cast<uint8_t>((*color & 0xF0) | (s->color & 0x0F))
                                                 : static_cast<uint8_t>((*color & 0x0F) | ((s->color & 0x0F) << 4));
    }
}

// ---- the lists

TColorGroupList::TColorGroupList(const TRect& bounds, TScrollBar* aScrollBar, TColorGroup* aGroups)
    : TListViewer(bounds, 1, nullptr, aScrollBar), groups(aGroups) {
    int n = 0;
    for (TColorGroup* g = groups; g; g = g->next) ++n;
    setRange(n);
}

// Owns the groups and their items. Each next is read before its node is deleted; TColorItemList
// just borrows the items and frees nothing.
TColorGroupList::~TColorGroupList() {
    for (TColorGroup* g = groups; g;) {
        for (TColorItem* i = g->items; i;) {
            TColorItem* next = i->next;
            delete i;
            i = next;
        }
        TColorGroup* next = g->next;
        delete g;
        g = next;
    }
}

TColorGroup* TColorGroupList::group(int item) const {
    TColorGroup* g = groups;
    for (int i = 0; g && i < item; ++i) g = g->next;
    return g;
}

std::string TColorGroupList::getText(int item, int maxLen) {
    const TColorGroup* g = group(item);
    return g ? g->name.substr(0, static_cast<size_t>(std::max(0, maxLen))) : "";
}

void TColorGroupList::focusItem(int item) {
    TListViewer::focusItem(item);
    if (TColorGroup* g = group(item)) message(owner, evBroadcast, cmNewColorItem, g);
}

TColorItemList::TColorItemList(const TRect& bounds, TScrollBar* aScrollBar, TColorItem* aItems)
    : TListViewer(bounds, 1, nullptr, aScrollBar), items(aItems) {
    eventMask |= evBroadcast;
    int n = 0;
    for (TColorItem* i = items; i; i = i->next) ++n;
    setRange(n);
}

TColorItem* TColorItemList::item(int index) const {
    TColorItem* i = items;
    for (int k = 0; i && k < index; ++k) i = i->next;
    return i;
}

std::string TColorItemList::getText(int index, int maxLen) {
    const TColorItem* i = item(index);
    return i ? i->name.substr(0, static_cast<size_t>(std::max(0, maxLen))) : "";
}

void TColorItemList::focusItem(int index) {
    TListViewer::focusItem(index);
    if (TColorItem* i = item(index)) message(owner, evBroadcast, cmNewColorIndex, i);
}

void TColorItemList::handleEvent(TEvent& event) {
    TListViewer::handleEvent(event);
    if (event.what == evBroadcast && event.message.command == cmNewColorItem) {
        auto* g = static_cast<TColorGroup*>(event.message.infoPtr);
        items = g->items;
        int n = 0;
        for (TColorItem* i = items; i; i = i->next) ++n;
        // Focus and top go back to 0 before the range changes, so that they cannot point past the
        // end of a shorter list. The group's remembered item is then focused.
        focused = 0;
        topItem = 0;
        setRange(n);
        focusItemNum(g->index);
    }
}

// ---- TColorDialog

TColorDialog::TColorDialog(const TPalette* aPalette, TColorGroup* aGroups) : TDialog(TRect(0, 0, 61, 18), "Colors") {
    options |= ofCentered;
    if (aPalette) pal = *aPalette;

    auto* gBar = new TScrollBar(TRect(18, 3, 19, 14));
    insert(gBar);
    groups = new TColorGroupList(TRect(3, 3, 18, 14), gBar, aGroups);
    insert(new TLabel(TRect(2, 2, 8, 3), "~G~roup", groups));
    insert(groups);

    auto* iBar = new TScrollBar(TRect(36, 3, 37, 14));
    insert(iBar);
    items = new TColorItemList(TRect(21, 3, 36, 14), iBar, aGroups ? aGroups->items : nullptr);
    insert(new TLabel(TRect(20, 2, 25, 3), "~I~tem", items));
    insert(items);

    forSel = new TColorSelector(TRect(41, 3, 53, 7), TColorSelector::csForeground);
    insert(new TLabel(TRect(40, 2, 52, 3), "~F~oreground", forSel));
    insert(forSel);
    bakSel = new TColorSelector(TRect(41, 9, 53, 11), TColorSelector::csBackground);
    insert(new TLabel(TRect(40, 8, 52, 9), "~B~ackground", bakSel));
    insert(bakSel);

    monoSel = new TMonoSelector(TRect(40, 3, 56, 7));
    insert(monoSel);
    // The mono selector overlaps the foreground grid's cells, so one of the two sets has to be
    // hidden.
    if (TProgram::appPalette == apMonochrome) {
        forSel->hide();
        bakSel->hide();
    } else {
        monoSel->hide();
    }

    display = new TColorDisplay(TRect(41, 12, 53, 14), "Text ");
    insert(display);

    insert(new TButton(TRect(36, 15, 46, 17), "O~K~", cmOK, bfDefault));
    insert(new TButton(TRect(48, 15, 58, 17), "Cancel", cmCancel, bfNormal));
    selectNext(false);
    groups->select();
    // Comes last because the broadcasts it sets off can reach handleEvent, which uses groups,
    // items and display; these pointers hold nothing usable until set above.
    if (aGroups) groups->focusItem(0);
}

// Entries count from 1, so index 3 edits pal[2]. Index 0 or one past the palette detaches the
// sample instead of touching a byte outside pal.
void TColorDialog::setIndex(uint8_t index) {
    index_ = index;
    if (index >= 1 && index <= pal.size()) {
        display->setColor(reinterpret_cast<uint8_t*>(&pal[index - 1u]));
    } else {
        display->setColor(nullptr);
    }
}

void TColorDialog::handleEvent(TEvent& event) {
    if (event.what == evBroadcast && event.message.command == cmNewColorIndex) {
        auto* item = static_cast<TColorItem*>(event.message.infoPtr);
        // Remembers the item in its group, so that TColorItemList can return to it when the group
        // is focused again.
        if (TColorGroup* g = groups->group(groups->focused)) g->index = static_cast<uint8_t>(items->focused);
        setIndex(item->index);
    }
    TDialog::handleEvent(event);
}

void TColorDialog::getData(void* rec) {
    *static_cast<TPalette*>(rec) = pal;
}

void TColorDialog::setData(void* rec) {
    pal = *static_cast<const TPalette*>(rec);
    // The assignment may move the bytes of pal, so the sample is pointed at the current entry
    // anew; this also makes the selectors take over the new colour.
    setIndex(index_);
}

}  // namespace tv
