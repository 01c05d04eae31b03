// Scroll bars, scrollers and lists.
//
// A scroll bar holds a value between minVal and maxVal and tells its owner
// of every change (cmScrollBarChanged, the bar as infoPtr); a scroller or
// a list viewer listens for its own bars.  A bar takes the keys of its
// direction only when made with ofPostProcess (sbHandleKeyboard of
// TWindow::standardScrollBar).
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "tv/collections.hpp"
#include "tv/views.hpp"

namespace tv {

// Broadcasts of scroll bars and lists.
inline constexpr uint16_t cmScrollBarChanged = 53, cmScrollBarClicked = 54, cmListItemSelected = 56;

// The parts of a scroll bar a mouse click may hit.
inline constexpr int sbLeftArrow = 0, sbRightArrow = 1, sbPageLeft = 2, sbPageRight = 3, sbUpArrow = 4,
                     sbDownArrow = 5, sbPageUp = 6, sbPageDown = 7, sbIndicator = 8;
// Options of TWindow::standardScrollBar.
inline constexpr uint16_t sbHorizontal = 0x0000, sbVertical = 0x0001, sbHandleKeyboard = 0x0002;

class TScrollBar : public TView {
  public:
    // Vertical when one column wide, else horizontal.
    explicit TScrollBar(const TRect& bounds);
    void draw() override;
    void handleEvent(TEvent& event) override;
    const TPalette* getPalette() const override;
    // Tells the owner of a new value.
    virtual void scrollDraw();
    // The value a click on `part` leads to.
    virtual int scrollStep(int part);
    void setParams(int aValue, int aMin, int aMax, int aPgStep, int aArStep);
    void setRange(int aMin, int aMax);
    void setStep(int aPgStep, int aArStep);
    void setValue(int aValue);
    // The cell of the thumb, from 1 to the bar's length - 2.
    int getPos() const;
    int getSize() const;

    int value = 0, minVal = 0, maxVal = 0, pgStep = 1, arStep = 1;
    // Arrow before, arrow after, page, thumb.
    std::string chars;

  private:
    int partAt(TPoint local) const;
};

// A view on a larger surface: delta is the top left cell shown, limit the
// surface's size; the bars follow delta and move it.
class TScroller : public TView {
  public:
    TScroller(const TRect& bounds, TScrollBar* aHScrollBar, TScrollBar* aVScrollBar);
    void changeBounds(const TRect& bounds) override;
    void handleEvent(TEvent& event) override;
    void setState(uint16_t aState, bool enable) override;
    const TPalette* getPalette() const override;
    // Called when the bars moved delta.
    virtual void scrollDraw();
    void scrollTo(int x, int y);
    void setLimit(int x, int y);

    TPoint delta, limit;
    TScrollBar* hScrollBar;
    TScrollBar* vScrollBar;

  protected:
    void checkDelta();
    void showSBar(TScrollBar* sBar);
    // Draws every row in colour 1 from the lines `lineAt` gives (nullptr
    // past the last), from the scroll offset on; rows without text blank.
    void drawTextRows(const std::function<const std::string*(int line)>& lineAt);
};

// Rows of items in one or more columns; the focused item is shown in the
// focused colour, the chosen one (selectItem: Space or a double click)
// is broadcast as cmListItemSelected with the viewer as infoPtr.
class TListViewer : public TView {
  public:
    TListViewer(const TRect& bounds, int aNumCols, TScrollBar* aHScrollBar, TScrollBar* aVScrollBar);
    void changeBounds(const TRect& bounds) override;
    void draw() override;
    void handleEvent(TEvent& event) override;
    void setState(uint16_t aState, bool enable) override;
    const TPalette* getPalette() const override;
    virtual void focusItem(int item);
    virtual void focusItemNum(int item);
    virtual std::string getText(int item, int maxLen);
    virtual bool isSelected(int item);
    virtual void selectItem(int item);
    void setRange(int aRange);

    TScrollBar* hScrollBar;
    TScrollBar* vScrollBar;
    int numCols, topItem = 0, focused = 0, range = 0;
};

// A list viewer of texts.  The list is the caller's (newList does not
// take it over); the data record is a TListBoxRec.
class TListBox : public TListViewer {
  public:
    TListBox(const TRect& bounds, int aNumCols, TScrollBar* aScrollBar);
    std::string getText(int item, int maxLen) override;
    virtual void newList(TCollection<std::string>* aList);
    TCollection<std::string>* list() const { return items; }
    size_t dataSize() override;
    void getData(void* rec) override;
    void setData(void* rec) override;

  protected:
    TCollection<std::string>* items = nullptr;
};

struct TListBoxRec {
    TCollection<std::string>* items;
    int selection;
};

}  // namespace tv
