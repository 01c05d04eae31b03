// Views and groups: the rectangles of the screen that draw themselves and
// take events.
//
// A view lives in its owner group, in the owner's coordinates; a group
// owns its subviews (made with new, freed with the group or by destroy).
// Subviews are kept in insertion order, which is the Tab order; the later
// a view stands, the more it is in front (a window brought to the front
// moves to the end).
//
// The screen is drawn whole, back to front, by the application before it
// waits for input: a view's draw() paints it; drawView() has the screen
// drawn and shown at once (for a view shown while the program works).
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "tv/util.hpp"

namespace tv {

class TGroup;

class TObject {
  public:
    virtual ~TObject() = default;
    // Takes a view out of its owner and frees it once the event that is
    // being handled is done (the application's next getEvent).
    static void destroy(TObject* p);
    virtual void shutDown() {}
};

// State flags.
inline constexpr uint16_t sfVisible = 0x001, sfCursorVis = 0x002, sfCursorIns = 0x004,
                          sfShadow = 0x008, sfActive = 0x010, sfSelected = 0x020,
                          sfFocused = 0x040, sfDragging = 0x080, sfDisabled = 0x100,
                          sfModal = 0x200, sfExposed = 0x800;
// Option flags.
inline constexpr uint16_t ofSelectable = 0x001, ofTopSelect = 0x002, ofFirstClick = 0x004,
                          ofFramed = 0x008, ofPreProcess = 0x010, ofPostProcess = 0x020,
                          ofBuffered = 0x040, ofTileable = 0x080, ofCenterX = 0x100,
                          ofCenterY = 0x200, ofCentered = 0x300, ofValidate = 0x400;
// Grow modes: which edges follow the owner's lower right corner when the
// owner changes size.
inline constexpr uint8_t gfGrowLoX = 0x01, gfGrowLoY = 0x02, gfGrowHiX = 0x04, gfGrowHiY = 0x08,
                         gfGrowAll = 0x0F, gfGrowRel = 0x10;
// Drag modes.
inline constexpr uint8_t dmDragMove = 0x01, dmDragGrow = 0x02, dmLimitLoX = 0x10,
                         dmLimitLoY = 0x20, dmLimitHiX = 0x40, dmLimitHiY = 0x80,
                         dmLimitAll = 0xF0;
// The phase of a group's event handling.
enum class Phase { phFocused, phPreProcess, phPostProcess };
inline constexpr Phase phFocused = Phase::phFocused, phPreProcess = Phase::phPreProcess,
                       phPostProcess = Phase::phPostProcess;
enum class SelectMode { normalSelect, enterSelect, leaveSelect };

class TView : public TObject {
  public:
    explicit TView(const TRect& bounds);
    ~TView() override;
    TView(const TView&) = delete;
    TView& operator=(const TView&) = delete;

    // ---- geometry
    TRect getBounds() const { return {origin, origin + size}; }
    TRect getExtent() const { return {0, 0, size.x, size.y}; }
    void setBounds(const TRect& bounds);
    void locate(const TRect& bounds);
    virtual void changeBounds(const TRect& bounds);
    // The bounds after the owner's size changed by `delta`, by the grow mode.
    void calcBounds(TRect& bounds, TPoint delta) const;
    virtual void sizeLimits(TPoint& min, TPoint& max) const;
    TPoint makeGlobal(TPoint p) const;
    TPoint makeLocal(TPoint p) const;
    bool mouseInView(TPoint mouse) const;
    bool containsMouse(const TEvent& event) const;

    // ---- drawing
    virtual void draw();
    void drawView();
    bool exposed() const;
    // Writes in the view's coordinates, clipped to the view and its owners.
    void writeBuf(int x, int y, int w, int h, const TDrawBuffer& b);
    void writeLine(int x, int y, int w, int h, const TDrawBuffer& b);
    void writeChar(int x, int y, uint8_t c, uint8_t color, int count);
    void writeStr(int x, int y, std::string_view str, uint8_t color);
    virtual const TPalette* getPalette() const { return nullptr; }
    // The attribute of palette entry `color`, through the owners' palettes.
    virtual uint8_t mapColor(uint8_t color) const;
    // Two entries (low and high byte of `color`) as an attribute pair.
    TAttrPair getColor(uint16_t color) const;

    // ---- cursor
    void setCursor(int x, int y);
    void showCursor() { setState(sfCursorVis, true); }
    void hideCursor() { setState(sfCursorVis, false); }
    void normalCursor() { setState(sfCursorIns, false); }
    void blockCursor() { setState(sfCursorIns, true); }

    // ---- state
    virtual void setState(uint16_t aState, bool enable);
    bool getState(uint16_t aState) const { return (state & aState) == aState; }
    void show();
    void hide();
    void select();
    bool focus();
    // Puts the view at the front of its owner's views.
    void makeFirst();
    void putInFrontOf(TView* target);
    TView* nextView() const;
    TView* prevView() const;
    virtual uint16_t getHelpCtx() const;

    // ---- events
    virtual void handleEvent(TEvent& event);
    virtual void getEvent(TEvent& event);
    virtual void putEvent(TEvent& event);
    void clearEvent(TEvent& event);
    // Puts a command event as the next event.
    void putCommand(uint16_t command, void* infoPtr = nullptr);
    // Takes events until one of `mask` or a mouse release comes: true for
    // one of `mask`, false for the release.
    bool mouseEvent(TEvent& event, uint16_t mask);
    bool keyEvent(TEvent& event);
    bool eventAvail();
    virtual uint16_t execute();
    virtual void endModal(uint16_t command);
    virtual bool valid(uint16_t command);
    // The modal view that events go to now (the application when none).
    static TView* TopView();

    // ---- commands
    static bool commandEnabled(uint16_t command);
    static void enableCommands(const TCommandSet& commands);
    static void disableCommands(const TCommandSet& commands);
    static void enableCommand(uint16_t command);
    static void disableCommand(uint16_t command);
    // The set of commands that are disabled now, and all of them at once
    // (a modal view gets back the set it started with).
    static void getCommands(TCommandSet& disabled);
    static void setCommands(const TCommandSet& disabled);
    // True once after the set changed (the application then tells the views).
    static bool commandSetChanged;

    // ---- data of dialogs
    virtual size_t dataSize() { return 0; }
    virtual void getData(void* rec);
    virtual void setData(void* rec);

    // ---- dragging by mouse or keys
    void dragView(TEvent& event, uint8_t mode, const TRect& limits, TPoint minSize, TPoint maxSize);

    TGroup* owner = nullptr;
    TPoint origin, size, cursor;
    uint8_t growMode = 0;
    uint8_t dragMode = dmLimitLoY;
    uint16_t helpCtx = hcNoContext;
    uint16_t state = sfVisible;
    uint16_t options = 0;
    uint16_t eventMask = evMouseDown | evKeyDown | evCommand;

  private:
    void moveGrow(TPoint p, TPoint s, const TRect& limits, TPoint minSize, TPoint maxSize, uint8_t mode);
};

// Sends an event to a view and returns what the view put in infoPtr when
// it cleared the event (the view itself for most), nullptr when unhandled.
void* message(TView* receiver, uint16_t what, uint16_t command, void* infoPtr);

class TGroup : public TView {
  public:
    explicit TGroup(const TRect& bounds);
    ~TGroup() override;
    void shutDown() override;

    // A selectable view inserted becomes the current one.
    void insert(TView* p);
    void insertBefore(TView* p, TView* target);
    void remove(TView* p);
    TView* first() const { return subviews.empty() ? nullptr : subviews.front(); }
    // The view found by `func` first, in front-to-back order.
    TView* firstThat(const std::function<bool(TView*)>& func) const;
    void forEach(const std::function<void(TView*)>& func);
    void setCurrent(TView* p, SelectMode mode);
    // The next selectable view after the current one: forwards = false
    // goes in insertion order (Tab), true against it (Shift-Tab).  A group
    // whose views were just inserted has the last one current, so
    // selectNext(false) selects the first.
    void selectNext(bool forwards);
    bool focusNext(bool forwards);
    void resetCurrent();
    uint16_t execView(TView* p);
    uint16_t execute() override;
    void endModal(uint16_t command) override;
    virtual void eventError(TEvent& event);
    void handleEvent(TEvent& event) override;
    void draw() override;
    void redraw() { drawView(); }
    void setState(uint16_t aState, bool enable) override;
    void changeBounds(const TRect& bounds) override;
    bool valid(uint16_t command) override;
    uint16_t getHelpCtx() const override;
    size_t dataSize() override;
    void getData(void* rec) override;
    void setData(void* rec) override;
    int indexOf(const TView* p) const;
    TView* at(int index) const;

    std::vector<TView*> subviews;  // insertion order; the last is in front
    TView* current = nullptr;
    Phase phase = phFocused;
    uint16_t endState = 0;

  private:
    void doHandle(TView* p, TEvent& event);
    TView* findNext(bool forwards) const;
};

}  // namespace tv
