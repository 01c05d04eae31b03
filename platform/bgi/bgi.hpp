#pragma once
// The suite's graphics calls: the BGI-style drawing interface the graph
// programs are written against, on a 640x480 16-colour screen.
//
// Nothing is drawn while the calls run: every drawing call appends one line to
// the display list (README.md in this folder describes its format), and a
// picture is that list replayed through a GNU libplot plotter, into a PNG file
// or into a PNM image in memory.  The stroked fonts are libplot's Hershey
// fonts; the 8x8 bitmap font is this layer's own table (font8x8.cpp).
//
// The calls keep the BGI names and arguments so that the graph code reads like
// the programs it stands for.  Coordinates are pixels, y downward, relative to
// the current viewport.  All state is the one screen of the process.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace bgi {

// Drivers and modes.
inline constexpr int DETECT = 0;
inline constexpr int VGA = 9;
inline constexpr int VGAHI = 2;

// Results (graphresult, grapherrormsg).
inline constexpr int grOk = 0;
inline constexpr int grNoInitGraph = -1;
inline constexpr int grNotDetected = -2;
inline constexpr int grInvalidDriver = -4;
inline constexpr int grInvalidMode = -10;
inline constexpr int grError = -11;
inline constexpr int grIOerror = -12;  // a printer's page that cannot be written or printed
inline constexpr int grInvalidFontNum = -14;

// The 16 colours.
enum Colour {
    BLACK, BLUE, GREEN, CYAN, RED, MAGENTA, BROWN, LIGHTGRAY,
    DARKGRAY, LIGHTBLUE, LIGHTGREEN, LIGHTCYAN, LIGHTRED, LIGHTMAGENTA, YELLOW, WHITE
};

// Line styles and widths.
inline constexpr int SOLID_LINE = 0;
inline constexpr int DOTTED_LINE = 1;
inline constexpr int CENTER_LINE = 2;
inline constexpr int DASHED_LINE = 3;
inline constexpr int USERBIT_LINE = 4;
inline constexpr int NORM_WIDTH = 1;
inline constexpr int THICK_WIDTH = 3;

// Fill styles.
inline constexpr int EMPTY_FILL = 0;
inline constexpr int SOLID_FILL = 1;
inline constexpr int LINE_FILL = 2;
inline constexpr int LTSLASH_FILL = 3;

// Fonts, directions and justification.
inline constexpr int DEFAULT_FONT = 0;
inline constexpr int TRIPLEX_FONT = 1;
inline constexpr int SMALL_FONT = 2;
inline constexpr int HORIZ_DIR = 0;
inline constexpr int VERT_DIR = 1;
inline constexpr int LEFT_TEXT = 0;
inline constexpr int CENTER_TEXT = 1;
inline constexpr int RIGHT_TEXT = 2;
inline constexpr int BOTTOM_TEXT = 0;
inline constexpr int TOP_TEXT = 2;
inline constexpr int maxTextSize = 64;

struct viewporttype {
    int left = 0, top = 0, right = 0, bottom = 0;
    int clip = 0;
};

struct textsettingstype {
    int font = 0, direction = 0, charsize = 0, horiz = 0, vert = 0;
};

// Opening and closing.  initgraph with DETECT (or VGA, VGAHI) opens the
// 640x480 screen and answers VGA, VGAHI; a driver number installuserdriver
// gave opens the same screen for now.  Every other driver is grNotDetected.
void detectgraph(int* graphdriver, int* graphmode);
void initgraph(int* graphdriver, int* graphmode, const char* driverpath);
int graphresult();  // the last result, reset to grOk by reading it
const char* grapherrormsg(int errorcode);
void closegraph();
void restorecrtmode();
void setgraphmode(int mode);
int getgraphmode();

// Linked-in drivers and fonts have no images here; registering succeeds.
// installuserdriver numbers each name once (from 10 on); installuserfont
// gives TRIPLEX_FONT for a name starting "TRIP" and SMALL_FONT otherwise
// ("LITT", the small stroked font, is the one the suite installs).
int registerbgidriver(const void* driver);
int registerbgifont(const void* font);
int installuserdriver(const char* name, int (*detect)());
int installuserfont(const char* name);

int getmaxx();
int getmaxy();

void setcolor(int colour);
int getcolor();
void setbkcolor(int colour);

void setlinestyle(int linestyle, unsigned upattern, int thickness);
void setfillstyle(int pattern, int colour);

void setviewport(int left, int top, int right, int bottom, int clip);
void getviewsettings(viewporttype* viewport);
void clearviewport();
void cleardevice();

void moveto(int x, int y);
void moverel(int dx, int dy);
void lineto(int x, int y);
void linerel(int dx, int dy);
void line(int x1, int y1, int x2, int y2);
void rectangle(int left, int top, int right, int bottom);
void bar(int left, int top, int right, int bottom);
void fillpoly(int numpoints, const int* polypoints);
void circle(int x, int y, int radius);

void settextstyle(int font, int direction, int charsize);
void gettextsettings(textsettingstype* settings);
void settextjustify(int horiz, int vert);
void outtext(const char* text);
void outtextxy(int x, int y, const char* text);
int textwidth(const char* text);
int textheight(const char* text);

// ---------------------------------------------------------------------------
// Pictures.

inline constexpr int screenWidth = 640;
inline constexpr int screenHeight = 480;

// The default palette: colour number -> 0xRRGGBB.
std::uint32_t paletteRgb(int colour);

// The display list since the last cleardevice (or initgraph), one drawing
// call a line.
const std::vector<std::string>& displayList();

// A decoded picture: rgb holds width x height pixels of three bytes, rows top
// to bottom.
struct Picture {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> rgb;
    std::uint32_t at(int x, int y) const;  // 0xRRGGBB
};

// Replays a display list through libplot.  Lines that do not parse are
// reported in error (with their line number) and nothing is written.
bool writePng(const std::vector<std::string>& list, const std::string& path,
              std::string* error = nullptr);
std::optional<std::string> renderPnm(const std::vector<std::string>& list,
                                     std::string* error = nullptr);
// Reads the binary PNM images renderPnm gives (P4, P5 or P6).
std::optional<Picture> decodePnm(const std::string& pnm);

// Counts every change of the display list (a drawing call, a new list).
unsigned long displayListChanges();
// Between initgraph (or setgraphmode) and closegraph (or restorecrtmode).
bool graphicsShown();

// ---------------------------------------------------------------------------
// Showing the picture, and keys while graphics is open.
//
// initgraph picks where the picture is shown (README.md, "Showing the
// picture"): written to files only under a key script, else a window on a
// graphical desktop, else in the terminal as sixel graphics, else a PNG
// file that the program names on the terminal.

enum class Display { Headless, Window, Sixel, File };

// The back end the next initgraph takes: the one the environment gives
// (nullopt) or the one named.  Tests and tools that only draw force one.
void forceDisplay(std::optional<Display> display);
// The back end since initgraph; nullopt while graphics is closed.
std::optional<Display> currentDisplay();

// Waits for a key and gives its character; a key without one (F1, the
// arrows, Alt with a letter) gives 0, and the next call its scan code.
// The key comes from the window, the terminal or the key script, whichever
// has one first.  With graphics shown, the picture is brought up to date
// first.
int readkey();
// A key is waiting (readkey would not wait).
bool keypressed();
// A mouse button was released since the last call (consumes the mouse
// events seen so far; keys stay for readkey).
bool mouseReleased();

}  // namespace bgi
