// The drawing calls: they keep the graphics state of the one screen and record
// every drawing call as a line of the display list (see README.md).

#include "bgi/bgi.hpp"

#include "bgi/display.hpp"
#include "bgi/displaylist.hpp"
#include "bgi/printer.hpp"
#include "bgi/replay.hpp"
#include "bgi/text.hpp"
#include "dos/dos.hpp"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <string>
#include <vector>

namespace bgi {

namespace {

// User drivers are numbered from here by their place in userDrivers, so index 0 is driver 10 and
// index 1 is driver 11. initgraph subtracts this value to find the name again.
constexpr int firstUserDriver = 10;

// All settings and the recorded list of the process live in this one object. The setters change
// fields only, and each drawing call copies the values it needs into its line, so a later change
// of colour or viewport does not touch lines already recorded. The initial values match those
// resetSettings restores.
struct State {
    bool initialised = false;  // between initgraph and closegraph
    bool graphicsMode = false; // false after restorecrtmode
    int result = grOk;
    int mode = VGAHI;
    int colour = WHITE;
    int background = BLACK;
    int lineStyle = SOLID_LINE;
    // Kept as 16 bits, already resolved from the style by stylePattern.
    unsigned pattern = 0xFFFF;
    int thickness = NORM_WIDTH;
    int fillStyle = SOLID_FILL;
    int fillColour = WHITE;
    viewporttype viewport{0, 0, screenWidth - 1, screenHeight - 1, 1};
    int x = 0, y = 0;  // current position, relative to the viewport
    textsettingstype text{DEFAULT_FONT, HORIZ_DIR, 1, LEFT_TEXT, TOP_TEXT};
    std::vector<std::string> list;
    // Anything that alters the list must also raise this, since displayListChanges hands it out as
    // the sign that the picture differs.
    unsigned long listChanges = 0;  // counts every change of the list
    // Entries are only appended, because a driver number given out earlier is an index into this
    // vector.
    std::vector<std::string> userDrivers;
    // The page: the screen, or a printer's page while a printer driver is open.
    int width = screenWidth, height = screenHeight;
    // Also decides what closegraph does: with a value it prints the list, without one it closes
    // the display.
    std::optional<int> printerDevice;  // the device index while a printer driver is open
    DriverParameters printerParameters;
    std::string ioMessage;  // what grapherrormsg gives for grIOerror
};

// The object is built on the first call, so no initialisation order between source files matters.
State& state() {
    static State s;
    return s;
}

// Guards the calls that record or need an open page. It tests initialised and not graphicsMode, so
// calls made after restorecrtmode still record until closegraph. A refusal is reported only
// through graphresult.
bool ready() {
    State& s = state();
    if (!s.initialised) {
        s.result = grNoInitGraph;
        return false;
    }
    return true;
}

// Settings that initgraph and setgraphmode start from.
void resetSettings() {
    State& s = state();
    s.colour = WHITE;
    s.background = BLACK;
    s.lineStyle = SOLID_LINE;
    s.pattern = 0xFFFF;
    s.thickness = NORM_WIDTH;
    s.fillStyle = SOLID_FILL;
    s.fillColour = WHITE;
    s.viewport = {0, 0, s.width - 1, s.height - 1, 1};
    s.x = s.y = 0;
    s.text = {DEFAULT_FONT, HORIZ_DIR, 1, LEFT_TEXT, TOP_TEXT};
    s.list.clear();
    ++s.listChanges;
}

// Only USERBIT_LINE looks at the caller's pattern, and the mask keeps it to the four hex digits
// pen writes: 0x1AAAA becomes AAAA.
unsigned stylePattern(int style, unsigned user) {
    switch (style) {
        case DOTTED_LINE: return 0xCCCC;
        case CENTER_LINE: return 0xF1F8;
        case DASHED_LINE: return 0xF8F8;
        case USERBIT_LINE: return user & 0xFFFF;
        default: return 0xFFFF;
    }
}

// Turns a viewport x into a page x, as recorded lines hold page coordinates: with the viewport's
// left edge at 100, x 5 is recorded as 105. No bounds are checked here; the clip field of the line
// carries the limits.
int sx(int x) { return x + state().viewport.left; }
int sy(int y) { return y + state().viewport.top; }

// Four fields in fixed order: colour, style name, pattern and thickness. White dotted lines of
// normal width give 15, the style's name, CCCC and 1.
std::string pen() {
    const State& s = state();
    char buf[64];
    std::snprintf(buf, sizeof buf, "%d %s %04X %d", s.colour, displaylist::lineStyleName(s.lineStyle),
                  s.pattern, s.thickness);
    return buf;
}

std::string fill() {
    const State& s = state();
    return std::string(displaylist::fillStyleName(s.fillStyle)) + " " + std::to_string(s.fillColour);
}

// The limits are joined by commas without blanks so that they stay one field of the line, such as
// 0,0,639,479 for the full screen.
std::string clip() {
    const viewporttype& v = state().viewport;
    if (!v.clip) return "off";
    return std::to_string(v.left) + "," + std::to_string(v.top) + "," + std::to_string(v.right) +
           "," + std::to_string(v.bottom);
}

// Lines are added to the list only through here, which keeps the change counter in step with it.
void record(const std::string& line) {
    state().list.push_back(line);
    ++state().listChanges;
}

std::string coords(std::initializer_list<int> values) {
    std::string out;
    for (int v : values) {
        if (!out.empty()) out += ' ';
        out += std::to_string(v);
    }
    return out;
}

void recordLine(int x1, int y1, int x2, int y2) {
    record("line " + coords({sx(x1), sy(y1), sx(x2), sy(y2)}) + " " + pen() + " " + clip());
}

// Matches the sixteen entries of the palette, 0 to 15.
bool validColour(int c) { return c >= 0 && c <= 15; }

// The printer driver a user driver name stands for: the first and last
// device index it drives, nullopt for another name.
std::optional<std::pair<int, int>> printerModes(const std::string& name) {
    if (name == rasterDriverName) return std::pair{0, lastRasterDevice};
    if (name == plotterDriverName) return std::pair{lastRasterDevice + 1, deviceCount - 1};
    return std::nullopt;
}

}  // namespace

void detectgraph(int* graphdriver, int* graphmode) {
    if (graphdriver) *graphdriver = VGA;
    if (graphmode) *graphmode = VGAHI;
}

// The driver and mode are checked before anything is changed, so a refused call leaves an open
// page and its list as they were. Null pointers stand for DETECT and VGAHI, and the values chosen
// are written back only where a pointer was given.
void initgraph(int* graphdriver, int* graphmode, const char* /*driverpath*/) {
    State& s = state();
    int driver = graphdriver ? *graphdriver : DETECT;
    int mode = graphmode ? *graphmode : VGAHI;
    bool user = driver >= firstUserDriver &&
                driver < firstUserDriver + static_cast<int>(s.userDrivers.size());
    // Detection replaces the mode too, so whatever mode the caller passed is ignored.
    if (driver == DETECT) {
        detectgraph(&driver, &mode);
    } else if (driver == VGA) {
        if (mode != VGAHI) {
            s.result = grInvalidMode;
            return;
        }
    } else if (!user) {
        s.result = grNotDetected;
        // An unknown driver is reported in the caller's variable as well as through graphresult; a
        // bad mode leaves both variables untouched.
        if (graphdriver) *graphdriver = grNotDetected;
        return;
    }
    std::optional<int> printer;
    if (user) {
        // For a printer driver the mode is the device index, so it must fall in the range that
        // driver covers. A user driver with another name passes without a mode check and opens the
        // screen.
        if (const auto modes = printerModes(s.userDrivers[static_cast<size_t>(driver - firstUserDriver)])) {
            if (mode < modes->first || mode > modes->second) {
                s.result = grInvalidMode;
                return;
            }
            printer = mode;
        }
    }
    // A printer's page ends, or the screen closes, before the other opens.
    if (s.initialised && (s.printerDevice || printer)) closegraph();
    if (graphdriver) *graphdriver = driver;
    if (graphmode) *graphmode = mode;
    s.mode = mode;
    s.printerDevice = printer;
    if (printer) {
        // The page and where it goes come from the driver parameter file of
        // the current directory; without one the page goes to OUTFILE.PRN.
        const auto found = dos::findExisting(driverParameterFile);
        const auto read = found ? readDriverParameterFile(*found) : std::nullopt;
        // The defaults serve both when no parameter file is found and when reading it yields
        // nothing.
        s.printerParameters = read.value_or(DriverParameters{});
        const PageSize page = devicePage(*device(*printer), s.printerParameters.orientation);
        s.width = page.width;
        s.height = page.height;
    } else {
        s.width = screenWidth;
        s.height = screenHeight;
    }
    s.initialised = true;
    s.graphicsMode = true;
    s.result = grOk;
    // Comes after the page size is settled, since the viewport is computed from it.
    resetSettings();
    // A printer page shows nothing while it is drawn; its list is collected and printed by
    // closegraph.
    if (!printer) display::open();
}

// Reading clears the result, so a caller that needs the code twice must keep it.
int graphresult() {
    int r = state().result;
    state().result = grOk;
    return r;
}

const char* grapherrormsg(int errorcode) {
    switch (errorcode) {
        case grOk: return "No error";
        case grNoInitGraph: return "Graphics not initialised (use initgraph)";
        case grNotDetected: return "Graphics hardware not detected";
        case grInvalidDriver: return "Invalid device driver";
        case grInvalidMode: return "Invalid graphics mode for the selected driver";
        case grError: return "Graphics error";
        case grInvalidFontNum: return "Invalid font number";
        case grIOerror:
            // The pointer leads into the stored message and holds only until that message is next
            // changed.
            return state().ioMessage.empty() ? "Graphics I/O error" : state().ioMessage.c_str();
        default: return "Graphics error";
    }
}

// Calling it with nothing open does nothing more than clear flags that are already false. The list
// is not emptied here; the next initgraph does that.
void closegraph() {
    State& s = state();
    const bool open = s.initialised;
    s.initialised = false;
    s.graphicsMode = false;
    if (!open) return;
    if (!s.printerDevice) {
        display::close();
        return;
    }
    // The printer driver ends its page.
    const int device = *s.printerDevice;
    s.printerDevice.reset();
    s.width = screenWidth;
    s.height = screenHeight;
    std::string message;
    const int result = detail::printPage(s.list, device, s.printerParameters, message);
    // Success stores nothing, so an earlier error that has not been read yet survives.
    if (result != grOk) {
        s.result = result;
        if (result == grIOerror) s.ioMessage = message;
    }
}

// Leaves the page initialised, which is what lets setgraphmode return to it without a new
// initgraph. With a printer open only the flag changes, as there is no display to switch.
void restorecrtmode() {
    State& s = state();
    if (s.initialised && s.graphicsMode && !s.printerDevice) display::textMode();
    s.graphicsMode = false;
}

bool graphicsShown() { return state().initialised && state().graphicsMode; }

void setgraphmode(int mode) {
    if (!ready()) return;
    State& s = state();
    // The only mode accepted is the one that is open: the device index for a printer, VGAHI
    // otherwise.
    if (mode != (s.printerDevice ? *s.printerDevice : VGAHI)) {
        s.result = grInvalidMode;
        return;
    }
    s.mode = mode;
    // Read before the flag is set, so the display is switched back only when it had really been in
    // text mode. The settings and the list are reset in either case.
    const bool wasText = !s.graphicsMode;
    s.graphicsMode = true;
    resetSettings();
    if (wasText && !s.printerDevice) display::graphicsMode();
}

int getgraphmode() { return state().mode; }

int registerbgidriver(const void* /*driver*/) { return VGA; }

int registerbgifont(const void* /*font*/) { return SMALL_FONT; }

// Works before initgraph and needs no open page. The first new name gets 10, the next 11, and
// repeating the first in any letter case gives 10 again. A null name counts as an empty one.
int installuserdriver(const char* name, int (* /*detect*/)()) {
    State& s = state();
    std::string key = name ? name : "";
    std::transform(key.begin(), key.end(), key.begin(),
                   [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
    auto it = std::find(s.userDrivers.begin(), s.userDrivers.end(), key);
    if (it == s.userDrivers.end()) {
        s.userDrivers.push_back(key);
        it = s.userDrivers.end() - 1;
    }
    return firstUserDriver + static_cast<int>(it - s.userDrivers.begin());
}

int installuserfont(const char* name) {
    std::string n = name ? name : "";
    // The name may come with a directory and the ".CHR" extension.
    size_t slash = n.find_last_of("/\\:");
    if (slash != std::string::npos) n = n.substr(slash + 1);
    std::string head;
    for (char c : n.substr(0, 4)) head += static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return head == "TRIP" ? TRIPLEX_FONT : SMALL_FONT;
}

int getmaxx() { return state().width - 1; }
int getmaxy() { return state().height - 1; }

// Needs no open page, but initgraph resets the colour to WHITE. A value outside 0 to 15 keeps the
// old colour and sets grError.
void setcolor(int colour) {
    if (!validColour(colour)) {
        state().result = grError;
        return;
    }
    state().colour = colour;
}

int getcolor() { return state().colour; }

void setbkcolor(int colour) {
    if (!ready()) return;
    if (!validColour(colour)) {
        state().result = grError;
        return;
    }
    state().background = colour;
    // The background is a line of the list, unlike the drawing colour, which travels in each line
    // that uses it.
    record("bkcolor " + std::to_string(colour));
}

// All three arguments are checked before any is stored, so a bad thickness does not leave a
// half-changed style.
void setlinestyle(int linestyle, unsigned upattern, int thickness) {
    State& s = state();
    if (linestyle < SOLID_LINE || linestyle > USERBIT_LINE ||
        (thickness != NORM_WIDTH && thickness != THICK_WIDTH)) {
        s.result = grError;
        return;
    }
    s.lineStyle = linestyle;
    s.pattern = stylePattern(linestyle, upattern);
    s.thickness = thickness;
}

void setfillstyle(int pattern, int colour) {
    State& s = state();
    if (pattern < EMPTY_FILL || pattern > LTSLASH_FILL || !validColour(colour)) {
        s.result = grError;
        return;
    }
    s.fillStyle = pattern;
    s.fillColour = colour;
}

// The corners are page coordinates, not relative to the viewport in force, and both ends are
// inclusive: on the 640 by 480 screen right may be 639 but not 640. A rejected call keeps the old
// viewport and current position.
void setviewport(int left, int top, int right, int bottom, int clipflag) {
    if (!ready()) return;
    State& s = state();
    if (left < 0 || top < 0 || right >= s.width || bottom >= s.height || left > right ||
        top > bottom) {
        s.result = grError;
        return;
    }
    s.viewport = {left, top, right, bottom, clipflag ? 1 : 0};
    s.x = s.y = 0;
}

void getviewsettings(viewporttype* viewport) {
    if (viewport) *viewport = state().viewport;
}

void clearviewport() {
    if (!ready()) return;
    State& s = state();
    const viewporttype& v = s.viewport;
    // Earlier lines stay in the list; the area is cleared by a further line during replay. The
    // limits are already page coordinates, so sx and sy must not be applied.
    record("clear " + coords({v.left, v.top, v.right, v.bottom}));
    s.x = s.y = 0;
}

// Really drops the recorded lines, which also keeps the list from growing over repeated redraws.
// Colours, styles and viewport stay as set.
void cleardevice() {
    if (!ready()) return;
    State& s = state();
    s.list.clear();
    ++s.listChanges;
    // The background colour outlives the list it was set in.
    if (s.background != BLACK) record("bkcolor " + std::to_string(s.background));
    s.x = s.y = 0;
}

void moveto(int x, int y) {
    state().x = x;
    state().y = y;
}

void moverel(int dx, int dy) {
    state().x += dx;
    state().y += dy;
}

void lineto(int x, int y) {
    if (!ready()) return;
    State& s = state();
    // Recorded before the position moves, since the old position is the start of the line.
    recordLine(s.x, s.y, x, y);
    s.x = x;
    s.y = y;
}

void linerel(int dx, int dy) { lineto(state().x + dx, state().y + dy); }

void line(int x1, int y1, int x2, int y2) {
    if (!ready()) return;
    recordLine(x1, y1, x2, y2);
}

void rectangle(int left, int top, int right, int bottom) {
    if (!ready()) return;
    record("rect " + coords({sx(left), sy(top), sx(right), sy(bottom)}) + " " + pen() + " " + clip());
}

// The corners may come in any order: 30,40 to 10,20 is recorded as 10 20 30 40. Only the fill is
// written, so the line settings have no effect on a bar.
void bar(int left, int top, int right, int bottom) {
    if (!ready()) return;
    int l = std::min(left, right), r = std::max(left, right);
    int t = std::min(top, bottom), b = std::max(top, bottom);
    record("bar " + coords({sx(l), sy(t), sx(r), sy(b)}) + " " + fill() + " " + clip());
}

// The array must hold two integers per point, x then y; point 1 is read from elements 2 and 3. The
// count is written first, ahead of the coordinates, so that a reader knows where they end.
void fillpoly(int numpoints, const int* polypoints) {
    if (!ready()) return;
    if (numpoints < 1 || !polypoints) {
        state().result = grError;
        return;
    }
    std::string out = "poly " + std::to_string(numpoints);
    for (int i = 0; i < numpoints; ++i) {
        out += ' ' + std::to_string(sx(polypoints[2 * i])) + ' ' +
               std::to_string(sy(polypoints[2 * i + 1]));
    }
    record(out + " " + pen() + " " + fill() + " " + clip());
}

void circle(int x, int y, int radius) {
    if (!ready()) return;
    const State& s = state();
    // A negative radius is recorded as 0. Only colour and thickness are written, so line style and
    // pattern do not apply to circles.
    record("circle " + coords({sx(x), sy(y), std::max(0, radius), s.colour, s.thickness}) + " " +
           clip());
}

// Font and direction are both checked before anything is stored. Sizes above maxTextSize are
// lowered to it without an error: 100 becomes 64.
void settextstyle(int font, int direction, int charsize) {
    State& s = state();
    if (font < DEFAULT_FONT || font > SMALL_FONT) {
        s.result = grInvalidFontNum;
        return;
    }
    if (direction != HORIZ_DIR && direction != VERT_DIR) {
        s.result = grError;
        return;
    }
    // Size 0 asks the stroked fonts for their natural size (4).  Sizes go on
    // past the ten of a BGI library, for pages larger than the
    // screen; the largest is maxTextSize.
    int size = charsize <= 0 ? (font == DEFAULT_FONT ? 1 : 4) : std::min(charsize, maxTextSize);
    s.text.font = font;
    s.text.direction = direction;
    s.text.charsize = size;
}

void gettextsettings(textsettingstype* settings) {
    if (settings) *settings = state().text;
}

void settextjustify(int horiz, int vert) {
    State& s = state();
    if (horiz < LEFT_TEXT || horiz > RIGHT_TEXT || vert < BOTTOM_TEXT || vert > TOP_TEXT) {
        s.result = grError;
        return;
    }
    s.text.horiz = horiz;
    s.text.vert = vert;
}

void outtextxy(int x, int y, const char* text) {
    // A null text is skipped without setting an error, whereas a closed page sets grNoInitGraph.
    if (!ready() || !text) return;
    const State& s = state();
    const textsettingstype& t = s.text;
    record("text " + coords({sx(x), sy(y)}) + " " + displaylist::fontName(t.font) + " " +
           (t.direction == VERT_DIR ? "vert" : "horiz") + " " + std::to_string(t.charsize) + " " +
           displaylist::hjustName(t.horiz) + " " + displaylist::vjustName(t.vert) + " " +
           std::to_string(s.colour) + " " + clip() + " " + displaylist::quote(text));
}

void outtext(const char* text) {
    if (!ready() || !text) return;
    State& s = state();
    outtextxy(s.x, s.y, text);
    // Only left-justified horizontal text moves the current position.
    if (s.text.direction == HORIZ_DIR && s.text.horiz == LEFT_TEXT) s.x += textwidth(text);
}

int textwidth(const char* text) {
    if (!text) return 0;
    const textsettingstype& t = state().text;
    return detail::textExtent(t.font, t.charsize, text);
}

// Depends on font and size alone, so an empty or null text has the same height as any other.
int textheight(const char* /*text*/) {
    const textsettingstype& t = state().text;
    return detail::textAcross(t.font, t.charsize);
}

std::uint32_t paletteRgb(int colour) {
    static constexpr std::uint32_t palette[16] = {
        0x000000, 0x0000AA, 0x00AA00, 0x00AAAA, 0xAA0000, 0xAA00AA, 0xAA5500, 0xAAAAAA,
        0x555555, 0x5555FF, 0x55FF55, 0x55FFFF, 0xFF5555, 0xFF55FF, 0xFFFF55, 0xFFFFFF};
    // The mask keeps the index inside the table by wrapping: 16 gives colour 0.
    return palette[colour & 15];
}

// A reference to the live list, not a copy: later drawing calls change it and may invalidate
// iterators into it.
const std::vector<std::string>& displayList() { return state().list; }

unsigned long displayListChanges() { return state().listChanges; }

std::uint32_t Picture::at(int x, int y) const {
    // Points outside the picture give 0, which cannot be told apart from a black pixel.
    if (x < 0 || y < 0 || x >= width || y >= height) return 0;
    // Widened to size_t before multiplying so that large pictures do not overflow int. In a
    // picture 640 wide, x 2 and y 1 give (640 + 2) * 3 = 1926, the red byte, with green and blue
    // after it.
    size_t i = (static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)) * 3;
    return (std::uint32_t{rgb[i]} << 16) | (std::uint32_t{rgb[i + 1]} << 8) | rgb[i + 2];
}

}  // namespace bgi
