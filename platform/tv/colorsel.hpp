// The colour dialog and its parts.
//
// The colours a program lets the user change are groups of named items,
// each item the index (1-based) of an entry of the application palette:
//
//   auto* groups = &(*new TColorGroup("Desktop") + *new TColorItem("Color", 1) +
//                    *new TColorGroup("Menus") + *new TColorItem("Normal", 2) +
//                                                *new TColorItem("Disabled", 3));
//   TColorDialog* d = new TColorDialog(&palette, groups);   // owns the groups
//   if (deskTop->execView(d) == cmOK) d->getData(&palette);
//
// The dialog edits its own copy of the palette; the caller's is only
// changed by getData.  A program that lays out its own dialog puts the same
// parts in it (group list, item list, foreground and background selectors,
// mono selector, sample text) and handles the broadcasts as TColorDialog
// does.
#pragma once

#include <string>

#include "tv/dialogs.hpp"
#include "tv/scroll.hpp"

namespace tv {

// Broadcasts among the parts.
inline constexpr uint16_t cmColorForegroundChanged = 80, cmColorBackgroundChanged = 81, cmColorSet = 82,
                          cmNewColorItem = 83, cmNewColorIndex = 84;

class TColorItem {
  public:
    TColorItem(const std::string& nm, uint8_t idx, TColorItem* nxt = nullptr) : name(nm), index(idx), next(nxt) {}
    std::string name;
    uint8_t index;
    TColorItem* next;
};

class TColorGroup {
  public:
    TColorGroup(const std::string& nm, TColorItem* itm = nullptr, TColorGroup* nxt = nullptr)
        : name(nm), items(itm), next(nxt) {}
    std::string name;
    uint8_t index = 0;  // the item last focused in the group
    TColorItem* items;
    TColorGroup* next;
};

// Appends to a chain: an item to the items, an item to the last group's
// items, a group to the groups.
TColorItem& operator+(TColorItem& i1, TColorItem& i2);
TColorGroup& operator+(TColorGroup& g, TColorItem& i);
TColorGroup& operator+(TColorGroup& g1, TColorGroup& g2);

// A grid of the 16 foreground or 8 background colours; the current one is
// marked.  Choosing one broadcasts cmColorForegroundChanged or
// cmColorBackgroundChanged (the selector as infoPtr).
class TColorSelector : public TView {
  public:
    enum ColorSel { csBackground = 0, csForeground };
    TColorSelector(const TRect& bounds, ColorSel aSelType);
    void draw() override;
    void handleEvent(TEvent& event) override;
    uint8_t color = 0;
    ColorSel selType;

  private:
    void colorChanged();
    int count() const { return selType == csForeground ? 16 : 8; }
};

// The attributes of a monochrome screen: normal, highlight, underline, inverse.
class TMonoSelector : public TCluster {
  public:
    explicit TMonoSelector(const TRect& bounds);
    void draw() override;
    void handleEvent(TEvent& event) override;
    bool mark(int item) const override;
    void press(int item) override;
    void movedTo(int item) override;
    void newColor();
    uint8_t color = 0x07;
};

// A sample text in the colour being edited.
class TColorDisplay : public TView {
  public:
    TColorDisplay(const TRect& bounds, const std::string& aText);
    void draw() override;
    void handleEvent(TEvent& event) override;
    virtual void setColor(uint8_t* aColor);
    uint8_t* color = nullptr;
    std::string text;
};

class TColorGroupList : public TListViewer {
  public:
    TColorGroupList(const TRect& bounds, TScrollBar* aScrollBar, TColorGroup* aGroups);
    ~TColorGroupList() override;
    void focusItem(int item) override;
    std::string getText(int item, int maxLen) override;
    TColorGroup* group(int item) const;
    TColorGroup* groups;
};

class TColorItemList : public TListViewer {
  public:
    TColorItemList(const TRect& bounds, TScrollBar* aScrollBar, TColorItem* aItems);
    void focusItem(int item) override;
    std::string getText(int item, int maxLen) override;
    void handleEvent(TEvent& event) override;
    TColorItem* item(int index) const;
    TColorItem* items;
};

class TColorDialog : public TDialog {
  public:
    // aPalette may be null (setData gives it then).
    TColorDialog(const TPalette* aPalette, TColorGroup* aGroups);
    void handleEvent(TEvent& event) override;
    size_t dataSize() override { return sizeof(TPalette); }
    // The record is a TPalette.
    void getData(void* rec) override;
    void setData(void* rec) override;

    TColorDisplay* display;
    TColorGroupList* groups;
    TColorItemList* items;
    TColorSelector* forSel;
    TColorSelector* bakSel;
    TMonoSelector* monoSel;
    TPalette pal;

  private:
    void setIndex(uint8_t index);
    uint8_t index_ = 0;
};

}  // namespace tv
