// The small types of the text-mode framework: points and rectangles,
// events, key codes, command numbers, palettes and the draw buffer.
//
// Texts are PC character codes (code page 437).  A "~" in a view's text
// switches between its normal and its highlight colour (the hot letter).
#pragma once

#include <cstdint>
#include <set>
#include <string>
#include <string_view>

namespace tv {

// ---- points and rectangles

struct TPoint {
    int x = 0, y = 0;
    bool operator==(const TPoint&) const = default;
    TPoint operator+(TPoint o) const { return {x + o.x, y + o.y}; }
    TPoint operator-(TPoint o) const { return {x - o.x, y - o.y}; }
};

// A half-open rectangle: column a.x up to (not including) b.x, row a.y up
// to b.y.  The cells of "columns 20-60, rows 6-15" are TRect(20, 6, 60, 15).
class TRect {
  public:
    TPoint a, b;
    TRect() = default;
    TRect(int ax, int ay, int bx, int by) : a{ax, ay}, b{bx, by} {}
    TRect(TPoint p1, TPoint p2) : a(p1), b(p2) {}
    void move(int dx, int dy);
    void grow(int dx, int dy);
    void intersect(const TRect& r);
    void Union(const TRect& r);
    bool contains(TPoint p) const { return p.x >= a.x && p.x < b.x && p.y >= a.y && p.y < b.y; }
    bool isEmpty() const { return a.x >= b.x || a.y >= b.y; }
    bool operator==(const TRect&) const = default;
};

// ---- events

inline constexpr uint16_t evNothing = 0x0000, evMouseDown = 0x0001, evMouseUp = 0x0002,
                          evMouseMove = 0x0004, evMouseAuto = 0x0008, evKeyDown = 0x0010,
                          evCommand = 0x0100, evBroadcast = 0x0200;
inline constexpr uint16_t evMouse = 0x000F, evKeyboard = 0x0010, evMessage = 0xFF00;
// The events a group gives to its focused view (and to the views that look
// at them before or after it), and those it gives to the view under the mouse.
inline constexpr uint16_t focusedEvents = evKeyboard | evCommand;
inline constexpr uint16_t positionalEvents = evMouse;

inline constexpr uint8_t mbLeftButton = 0x01, mbRightButton = 0x02, mbMiddleButton = 0x04;

struct MouseEventType {
    TPoint where;           // screen cell
    uint8_t buttons = 0;    // held after the event
    bool doubleClick = false;
};

struct KeyDownEvent {
    uint16_t keyCode = 0;   // BIOS code: scan code high, character low
    uint8_t shiftState = 0;
    uint8_t charCode() const { return static_cast<uint8_t>(keyCode & 0xFF); }
    uint8_t scanCode() const { return static_cast<uint8_t>(keyCode >> 8); }
};

struct MessageEvent {
    uint16_t command = 0;
    void* infoPtr = nullptr;
    long infoLong = 0;
};

struct TEvent {
    uint16_t what = evNothing;
    MouseEventType mouse;
    KeyDownEvent keyDown;
    MessageEvent message;
};

// ---- key codes (BIOS scan code << 8 | character)

inline constexpr uint16_t kbNoKey = 0x0000, kbEsc = 0x011B, kbEnter = 0x1C0D, kbTab = 0x0F09,
                          kbShiftTab = 0x0F00, kbBack = 0x0E08, kbSpace = 0x3920,
                          kbCtrlK = 0x250B, kbCtrlY = 0x1519;
inline constexpr uint16_t kbUp = 0x4800, kbDown = 0x5000, kbLeft = 0x4B00, kbRight = 0x4D00,
                          kbHome = 0x4700, kbEnd = 0x4F00, kbPgUp = 0x4900, kbPgDn = 0x5100,
                          kbIns = 0x5200, kbDel = 0x5300, kbCtrlIns = 0x9200, kbCtrlDel = 0x9300,
                          kbCtrlLeft = 0x7300,
                          kbCtrlRight = 0x7400, kbCtrlPgUp = 0x8400, kbCtrlPgDn = 0x7600,
                          kbCtrlHome = 0x7700, kbCtrlEnd = 0x7500;
inline constexpr uint16_t kbF1 = 0x3B00, kbF2 = 0x3C00, kbF3 = 0x3D00, kbF4 = 0x3E00,
                          kbF5 = 0x3F00, kbF6 = 0x4000, kbF7 = 0x4100, kbF8 = 0x4200,
                          kbF9 = 0x4300, kbF10 = 0x4400;
inline constexpr uint16_t kbShiftF6 = 0x5900, kbCtrlF2 = 0x5F00, kbCtrlF5 = 0x6200,
                          kbCtrlF9 = 0x6600, kbAltF3 = 0x6A00;
inline constexpr uint16_t kbAltA = 0x1E00, kbAltB = 0x3000, kbAltC = 0x2E00, kbAltD = 0x2000,
                          kbAltE = 0x1200, kbAltF = 0x2100, kbAltG = 0x2200, kbAltH = 0x2300,
                          kbAltI = 0x1700, kbAltJ = 0x2400, kbAltK = 0x2500, kbAltL = 0x2600,
                          kbAltM = 0x3200, kbAltN = 0x3100, kbAltO = 0x1800, kbAltP = 0x1900,
                          kbAltQ = 0x1000, kbAltR = 0x1300, kbAltS = 0x1F00, kbAltT = 0x1400,
                          kbAltU = 0x1600, kbAltV = 0x2F00, kbAltW = 0x1100, kbAltX = 0x2D00,
                          kbAltY = 0x1500, kbAltZ = 0x2C00;
inline constexpr uint16_t kbAlt1 = 0x7800, kbAlt9 = 0x8000;

// The keystroke of Alt with a letter or digit; 0 for other characters.
uint16_t getAltCode(uint8_t ch);
// The letter or digit of an Alt keystroke, upper case; 0 when it is none.
uint8_t getAltChar(uint16_t keyCode);
// The hot letter of a text: the character after its first "~", upper case
// (0 when there is none).
uint8_t hotKey(std::string_view text);
// The length of a text without its "~" marks.
int cstrlen(std::string_view text);
// Upper case of a PC code (ASCII letters only).
uint8_t upCase(uint8_t ch);

// ---- commands

// The numbers the programs rely on, and the framework's own (below 100).
inline constexpr uint16_t cmValid = 0, cmQuit = 1, cmError = 2, cmMenu = 3, cmClose = 4,
                          cmZoom = 5, cmResize = 6, cmNext = 7, cmPrev = 8, cmHelp = 9,
                          cmOK = 10, cmCancel = 11, cmYes = 12, cmNo = 13, cmDefault = 14;
// Broadcasts of the framework.
inline constexpr uint16_t cmReceivedFocus = 50, cmReleasedFocus = 51, cmCommandSetChanged = 52,
                          cmSelectWindowNum = 55, cmGrabDefault = 61, cmReleaseDefault = 62;

// Commands of the editors and of the standard menus.
inline constexpr uint16_t cmSave = 20, cmSaveAs = 21, cmSaveAll = 22, cmNew = 23, cmOpen = 24,
                          cmDosShell = 25, cmCloseAll = 26, cmTile = 27, cmCascade = 28,
                          cmUndo = 29, cmCut = 30, cmCopy = 31, cmPaste = 32, cmClear = 33,
                          cmFind = 34, cmReplace = 35, cmSearchAgain = 36;
// Broadcast by an editor whose indicator or title changed.
inline constexpr uint16_t cmUpdateTitle = 37;

// A set of command numbers (any number).
class TCommandSet {
  public:
    TCommandSet() = default;
    TCommandSet(std::initializer_list<int> cmds) : cmds_(cmds) {}
    bool has(int cmd) const { return cmds_.count(cmd) != 0; }
    void enableCmd(int cmd) { cmds_.insert(cmd); }
    void disableCmd(int cmd) { cmds_.erase(cmd); }
    void enableCmd(const TCommandSet& s) { cmds_.insert(s.cmds_.begin(), s.cmds_.end()); }
    void disableCmd(const TCommandSet& s) {
        for (int c : s.cmds_) cmds_.erase(c);
    }
    TCommandSet& operator+=(int cmd) { enableCmd(cmd); return *this; }
    TCommandSet& operator-=(int cmd) { disableCmd(cmd); return *this; }
    bool isEmpty() const { return cmds_.empty(); }
    const std::set<int>& commands() const { return cmds_; }
    bool operator==(const TCommandSet&) const = default;

  private:
    std::set<int> cmds_;
};

// ---- help contexts

inline constexpr uint16_t hcNoContext = 0, hcDragging = 1;

// ---- palettes and drawing

// A palette: entry i (1-based) is the colour index in the owner's
// palette, or the attribute itself in the application's.
using TPalette = std::string;

// Two attributes: the normal one (low byte) and the highlight (high byte).
using TAttrPair = uint16_t;

// One row of cells being put together before it is written: each cell is
// character (low byte) and attribute (high byte).
class TDrawBuffer {
  public:
    static constexpr int maxWidth = 132;
    void moveChar(int indent, unsigned c, unsigned attr, int count);
    // Characters of a text; attr 0 keeps the cells' attributes.
    void moveStr(int indent, std::string_view str, unsigned attr);
    // A text whose "~" marks switch between the pair's low and high attribute.
    void moveCStr(int indent, std::string_view str, TAttrPair attrs);
    void putAttribute(int indent, unsigned attr);
    void putChar(int indent, unsigned c);
    uint16_t data[maxWidth] = {};
};

}  // namespace tv
