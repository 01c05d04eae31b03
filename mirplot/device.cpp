/*
 * Sits between the plotting code and the BGI graphics library: it installs drivers, opens and
 * closes a device, and draws in world coordinates. DeviceState carries what the calls share,
 * namely the viewport size, world scale, text style and open flag. Opening comes first, then a
 * viewport, then a world frame, since the scale is worked out from the viewport's size; drawing
 * calls read that scale. The rest handles output settings: the device dialog, font sizes per
 * device, the driver's parameter file and unused graph file names.
 */
#include "device.hpp"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <cstdlib>
#include <memory>

#include "bgi/bgi.hpp"
#include "bgi/printer.hpp"
#include "dos/dos.hpp"
#include "frame.hpp"
#include "ini.hpp"
#include "settings.hpp"
#include "tv/tv.hpp"

namespace mirplot {

namespace fs = std::filesystem;

namespace {

int roundPixel(double v) {
    return static_cast<int>(std::lround(v));
}

// Keeps far-off values within what lround and the int cast can hold. Each axis is limited
// separately, so a line to a very distant point may change its slope.
double clampPixels(double v) {
    return std::clamp(v, -11000.0, 11000.0);
}

void writeLine(const std::string& s) {
    std::fputs((s + "\n").c_str(), stdout);
    // Flushed at once so that the message is out before a caller halts the program.
    std::fflush(stdout);
}

}  // namespace

// ---- drivers and opening

bool RegisterGraphicsDrivers(DeviceState& d) {
    // The screen drivers and the font have no images here: registering
    // them succeeds; it is kept so that a failure would be told as it is.
    for (const char* label : {"CGA", "EGA/VGA", "Herc", "AT&T", "PC 3270"}) {
        if (bgi::registerbgidriver(nullptr) < 0) {
            writeLine(std::string(label) + " : " + bgi::grapherrormsg(bgi::graphresult()));
            return false;
        }
    }
    for (const char* name : {bgi::rasterDriverName, bgi::plotterDriverName}) {
        // InstallDriverByName remembers the number, so OpenGraphics later finds these two drivers
        // without installing them again.
        if (InstallDriverByName(d, name) < 0 || bgi::registerbgidriver(nullptr) < 0) {
            writeLine(std::string(name) + " : " + bgi::grapherrormsg(bgi::graphresult()));
            return false;
        }
    }
    d.font = bgi::installuserfont("LITT");
    if (d.font < 0 || bgi::registerbgifont(nullptr) < 0) {
        writeLine(std::string("Font : ") + bgi::grapherrormsg(bgi::graphresult()));
        return false;
    }
    return true;
}

void ResetGraphicsState(DeviceState& d) {
    d.width = 620;
    d.height = 340;
    // -99 stands for no open device; OpenGraphics sets 1 for the raster and plotter drivers and 0
    // for others.
    d.printerOutput = -99;
    d.mode = 0;
    d.lastError = 0;
    d.clip = true;
    d.graphicsOpen = false;
}

// Returns the remembered number of a driver or installs it. A failure is printed here and its
// negative code returned without being stored, so the next call tries again.
int InstallDriverByName(DeviceState& d, const std::string& name) {
    for (const auto& [n, number] : d.drivers) {
        if (n == name) return number;
    }
    const int number = bgi::installuserdriver(name.c_str(), nullptr);
    if (number < 0) {
        writeLine(bgi::grapherrormsg(number));
        return number;
    }
    // Past six entries a driver still works but is not remembered, and each later call installs it
    // anew.
    if (d.drivers.size() < 6) d.drivers.emplace_back(name, number);
    return number;
}

void OpenGraphics(DeviceState& d, int driver, int mode, const std::string& path) {
    // A second open is ignored, even with another driver or mode; CloseGraphics must come first.
    if (d.graphicsOpen) return;
    if (driver == -16 || driver == -17) {
        d.printerOutput = 1;
        driver = InstallDriverByName(d, driver == -16 ? bgi::rasterDriverName : bgi::plotterDriverName);
    } else {
        d.printerOutput = 0;
    }
    d.mode = mode;
    // initgraph gets pointers and may overwrite both values, so it works on copies, which are set
    // again before the second try.
    int drv = driver, md = mode;
    bgi::initgraph(&drv, &md, path.c_str());
    // Kept in a variable because reading graphresult resets the pending error.
    int result = bgi::graphresult();
    if (result != bgi::grOk) {
        drv = driver;
        md = mode;
        bgi::initgraph(&drv, &md, "");
        result = bgi::graphresult();
    }
    // Throws on failure, so graphicsOpen becomes true only after a successful start.
    GraphicsErrorCheck(result);
    bgi::setlinestyle(bgi::SOLID_LINE, 0, bgi::NORM_WIDTH);
    bgi::settextjustify(bgi::LEFT_TEXT, bgi::CENTER_TEXT);
    bgi::settextstyle(bgi::DEFAULT_FONT, bgi::HORIZ_DIR, 1);
    d.graphicsOpen = true;
}

int CloseGraphics(DeviceState& d) {
    bgi::closegraph();
    // Must be read before printerOutput is reset, as it decides whether an I/O error is returned.
    const bool printer = d.printerOutput == 1;
    d.printerOutput = -99;
    d.graphicsOpen = false;
    // A page that could not be written or printed is told; any other
    // pending error is of no use now.
    const int result = bgi::graphresult();
    d.lastError = 0;
    return printer && result == bgi::grIOerror ? result : 0;
}

// Does not return on an error: it throws ProgramHalt with exit code 1. Use ReportHardCopyError
// where the program should go on.
void GraphicsErrorCheck(int code) {
    if (code == 0) return;
    writeLine(std::string("Graphics error: ") + bgi::grapherrormsg(code));
    writeLine("Terminating Program");
    throw ProgramHalt{1};
}

// Takes the result of CloseGraphics directly, since 0 shows nothing.
void ReportHardCopyError(int code) {
    if (code == 0) return;
    tv::messageBox(bgi::grapherrormsg(code), tv::mfError | tv::mfOKButton);
}

// ---- text, viewports and the world frame

void SetTextStyle(DeviceState& d, int font, int direction, int size) {
    // Remembered so that GetTextStyle can hand the style back to a caller that changes it for a
    // while and then restores it.
    d.font = font;
    d.direction = direction;
    d.size = size;
    bgi::settextstyle(font, direction, size);
    GraphicsErrorCheck(bgi::graphresult());
}

void GetTextStyle(const DeviceState& d, int& font, int& direction, int& size) {
    font = d.font;
    direction = d.direction;
    size = d.size;
}

void SetViewportPixels(DeviceState& d, int left, int top, int right, int bottom) {
    bgi::setviewport(left, top, right, bottom, d.clip ? 1 : 0);
    // The existing world scale is not updated here, so SetWorldFrame has to follow a change of
    // viewport size.
    d.height = bottom - top;
    d.width = right - left;
    d.left = left;
    d.fromBottom = bgi::getmaxy() - bottom;
}

void SetClipping(DeviceState& d, bool on) {
    // Takes effect at the next SetViewportPixels, which passes the flag on; the current viewport
    // keeps its clipping.
    d.clip = on;
}

void SetWorldFrame(DeviceState& d, float x1, float y1, float x2, float y2) {
    // The two x values must differ, and so must the two y values, or the scale divides by zero. A
    // width of 620 over x from 0 to 100 gives 6.2 pixels per unit.
    d.x0 = x1;
    d.y0 = y1;
    d.sx = static_cast<float>(d.width) / (x2 - x1);
    d.sy = static_cast<float>(d.height) / (y2 - y1);
}

DevicePoint WorldToDevice(const DeviceState& d, float x, float y) {
    // Computed in double and limited before rounding. Device y grows downwards, so the result is
    // subtracted from the height: with height 340, y0 0 and 6.8 pixels per unit, y 10 lands at 340
    // - 68 = 272.
    const double px = clampPixels((static_cast<double>(x) - d.x0) * d.sx);
    const double py = clampPixels((static_cast<double>(y) - d.y0) * d.sy);
    return {roundPixel(px), d.height - roundPixel(py)};
}

void MoveToWorld(DeviceState& d, float x, float y) {
    const DevicePoint p = WorldToDevice(d, x, y);
    bgi::moveto(p.x, p.y);
}

void LineToWorld(DeviceState& d, float x, float y) {
    const DevicePoint p = WorldToDevice(d, x, y);
    bgi::lineto(p.x, p.y);
}

void LineRelWorld(DeviceState& d, float dx, float dy) {
    // Scales a distance, so the origin plays no part. Each step is rounded by itself: three steps
    // of 0.4 pixel do not move at all, while LineToWorld would round their sum of 1.2 to 1.
    bgi::linerel(roundPixel(clampPixels(static_cast<double>(dx) * d.sx)),
                 -roundPixel(clampPixels(static_cast<double>(dy) * d.sy)));
}

void BarWorld(DeviceState& d, float x, float y, float height, float width, int colour, int pattern) {
    const DevicePoint a = WorldToDevice(d, x, y);
    const DevicePoint b = WorldToDevice(d, x + width, y + height);
    const int saved = bgi::getcolor();
    bgi::setfillstyle(pattern, colour);
    // The corners are sorted because a negative height or a reversed axis swaps them. The outline
    // is drawn in the bar's colour, and the former colour is put back afterwards.
    bgi::bar(std::min(a.x, b.x), std::min(a.y, b.y), std::max(a.x, b.x), std::max(a.y, b.y));
    bgi::setcolor(colour);
    bgi::rectangle(std::min(a.x, b.x), std::min(a.y, b.y), std::max(a.x, b.x), std::max(a.y, b.y));
    bgi::setcolor(saved);
}

void PolylineWorld(DeviceState& d, const float* x, const float* y, int count) {
    if (count <= 0) return;
    MoveToWorld(d, x[0], y[0]);
    // Starts at 0, not 1, so that a single point still gets a line call.
    for (int i = 0; i < count; ++i) LineToWorld(d, x[i], y[i]);
}

void RelativeShape(DeviceState& /*d*/, const int* dx, const int* dy, int count) {
    if (count <= 0) return;
    // The offsets are pixels, not world units, with dy counted upwards. The first one moves
    // without drawing, so a shape can start away from the current point.
    bgi::moverel(dx[0], -dy[0]);
    for (int i = 1; i < count; ++i) bgi::linerel(dx[i], -dy[i]);
}

// ---- devices

int DeviceFontSize(int deviceIndex, int font, int size, int maxX) {
    // The factor is cut to a whole number, with steps that depend on the device group. For index
    // 30 and up with a stroked font, maxX 2399 gives 2399 / 800 = 2.99, cut to 2, so size 3
    // becomes 6.
    double factor = 1.0;
    const bool bitmap = font == bgi::DEFAULT_FONT;
    if (deviceIndex <= 17) {
        factor = std::trunc(maxX / 599.0);
    } else if (deviceIndex <= 29) {
        if (bitmap) {
            // In this group the bitmap font is made one size smaller instead of being scaled.
            size -= 1;
        } else {
            factor = std::trunc(maxX / 400.0 + 0.499);
        }
    } else {
        factor = bitmap ? std::trunc(maxX / 1000.0) : std::trunc(maxX / 800.0);
    }
    // A maxX below the group's first step gives factor 0 and thus size 0.
    return std::max(0, roundPixel(factor * size));
}

int DeviceFontSize(int deviceIndex, int font, int size) {
    // Asks the current mode for its width, so graphics must be open.
    return DeviceFontSize(deviceIndex, font, size, bgi::getmaxx());
}

int WriteDriverParameters(int port, int orientation, int one, int zero, const std::string& fileName,
                          const std::array<int16_t, 16>& palette, const std::array<int16_t, 5>& communication,
                          const std::array<int16_t, 2>& last) {
    bgi::DriverParameters p;
    p.port = static_cast<int16_t>(port);
    p.orientation = static_cast<int16_t>(orientation);
    p.one = static_cast<int16_t>(one);
    p.zero = static_cast<int16_t>(zero);
    p.fileName = fileName;
    p.paletteFollows = 0;
    // A first element of -1 means the array is not given, and the defaults of DriverParameters
    // stay.
    if (palette[0] != -1) p.palette = palette;
    if (communication[0] != -1) p.communication = communication;
    p.last = last;
    // Returns 0 for success and 1 for failure, the reverse of the bool it tests.
    return bgi::writeDriverParameterFile(dos::resolveForWrite(bgi::driverParameterFile), p) ? 0 : 1;
}

// Fits a file name into the fixed width of the driver's field. A name that is too long is tried
// without the current directory, compared regardless of case; if that fails too, the result is
// empty, which callers must check for.
std::string DriverFileName(const std::string& outputFile) {
    const size_t width = bgi::driverFileNameWidth;
    if (outputFile.size() <= width) return outputFile;
    std::string cwd = dos::toDos(fs::current_path());
    // The closing separator makes the prefix end at a whole directory name: C:\PLOT must not match
    // C:\PLOT2\A.PLT.
    if (!cwd.empty() && cwd.back() != '\\' && cwd.back() != '/') cwd += cwd.find('\\') != std::string::npos ? '\\' : '/';
    if (outputFile.size() > cwd.size()) {
        bool same = true;
        for (size_t i = 0; i < cwd.size() && same; ++i) {
            same = std::toupper(static_cast<unsigned char>(outputFile[i])) ==
                   std::toupper(static_cast<unsigned char>(cwd[i]));
        }
        if (same && outputFile.size() - cwd.size() <= width) return outputFile.substr(cwd.size());
    }
    return "";
}

std::string DeviceName(int index) {
    const bgi::Device* dev = bgi::device(index);
    return dev ? dev->name : "";
}

std::array<std::string, 4> DescribeOutputSettings(const GraphSettings& s) {
    static const char* const ports[] = {"LPT1", "LPT2", "COM1", "COM2", "File"};
    // The port is limited because it indexes the array. An orientation other than 1 reads as
    // Portrait.
    return {DeviceName(s.driver), ports[std::clamp<int>(s.port, 0, 4)],
            s.orientation == 1 ? "Landscape" : "Portrait", s.file};
}

// Edits the settings in a modal dialog. They are written only after OK, so a cancel returns false
// and leaves them untouched.
bool ChooseOutputDevice(GraphSettings& s) {
    using namespace tv;
    auto d = std::make_unique<TDialog>(TRect(0, 0, 60, 19), "Graph Output Options");
    d->options |= ofCentered;
    TCollection<std::string> names;
    for (int i = 0; i < bgi::deviceCount; ++i) names.insert(DeviceName(i));
    auto* bar = new TScrollBar(TRect(39, 3, 40, 15));
    auto* list = new TListBox(TRect(3, 3, 39, 15), 1, bar);
    list->newList(&names);
    d->insert(bar);
    d->insert(list);
    d->insert(new TLabel(TRect(2, 2, 18, 3), "Output ~d~river:", list));
    // The order of the buttons is the stored port number, 0 to 4, and must match the list in
    // DescribeOutputSettings; likewise the orientation buttons stand for 0 and 1.
    auto* port = new TRadioButtons(TRect(42, 3, 57, 8),
                                   new TSItem("LPT1", new TSItem("LPT2", new TSItem("COM1", new TSItem("COM2", new TSItem("file", nullptr))))));
    d->insert(port);
    d->insert(new TLabel(TRect(41, 2, 48, 3), "Po~r~t:", port));
    auto* orientation = new TRadioButtons(TRect(42, 9, 57, 11), new TSItem("~P~ortrait", new TSItem("Land~s~cape", nullptr)));
    d->insert(orientation);
    d->insert(new TLabel(TRect(41, 8, 55, 9), "~O~rientation:", orientation));
    auto* size = new TInputLine(TRect(42, 12, 57, 13), 5);
    d->insert(size);
    d->insert(new TLabel(TRect(41, 11, 53, 12), "~F~ont size:", size));
    auto* font = new TInputLine(TRect(42, 14, 57, 15), 13);
    d->insert(font);
    d->insert(new TLabel(TRect(41, 13, 53, 14), "Font ~n~ame:", font));
    d->insert(new TButton(TRect(10, 16, 20, 18), "O~K~", cmOK, bfDefault));
    d->insert(new TButton(TRect(39, 16, 49, 18), "~C~ancel", cmCancel, bfNormal));

    // Stored values out of range are brought to the nearest valid choice before they are shown.
    list->focusItemNum(std::clamp<int>(s.driver, 0, bgi::deviceCount - 1));
    port->value = static_cast<uint32_t>(std::clamp<int>(s.port, 0, 4));
    orientation->value = static_cast<uint32_t>(std::clamp<int>(s.orientation, 0, 1));
    char text[16];
    std::snprintf(text, sizeof text, "%2d", s.fontSize);
    size->setText(text);
    font->setText(s.font);
    d->selectNext(false);

    if (TProgram::deskTop->execView(d.get()) != cmOK) return false;
    s.driver = static_cast<int16_t>(list->focused);
    // Derived from the chosen device, so the two have to be set together.
    s.printerDriver = printerDriverFor(s.driver);
    s.port = static_cast<int16_t>(port->value);
    s.orientation = static_cast<int16_t>(orientation->value);
    // A size that is no number keeps the one before.
    std::string t = size->data;
    // For text of blanks alone the search finds nothing and the whole string is erased, which the
    // empty test below then catches.
    t.erase(0, t.find_first_not_of(' '));
    t.erase(t.find_last_not_of(' ') + 1);
    char* end = nullptr;
    const long n = std::strtol(t.c_str(), &end, 10);
    // The whole text must be a number within 16 bits: "12x" or 40000 is rejected.
    if (!t.empty() && end && *end == '\0' && n >= -32768 && n <= 32767) s.fontSize = static_cast<int16_t>(n);
    s.font = font->data;
    return true;
}

namespace {

// The current directory as a DOS name ending in its separator.
std::string currentDirectory() {
    std::string dir = dos::toDos(fs::current_path());
    // A directory outside every drive keeps its host form.
    const char sep = dir.find('\\') != std::string::npos || dir.find('/') == std::string::npos ? '\\' : '/';
    if (dir.empty() || dir.back() != sep) dir += sep;
    return dir;
}

// The name as a full path: with a drive and a root it stands; a root
// without a drive takes the current drive; anything else is below the
// current directory.
std::string fullName(const std::string& name) {
    if (name.size() >= 3 && name[1] == ':' && (name[2] == '\\' || name[2] == '/')) return name;
    if (!name.empty() && name[0] == '/') return name;  // a host path
    const std::string cwd = currentDirectory();
    if (!name.empty() && name[0] == '\\') {
        // Borrows the drive: \OUT\A.PLT becomes C:\OUT\A.PLT when the current directory is on C.
        // Without a drive there, the name stays as it is.
        if (cwd.size() >= 2 && cwd[1] == ':') return cwd.substr(0, 2) + name;
        return name;
    }
    if (name.size() >= 2 && name[1] == ':') return name;  // a drive's current directory: kept
    return cwd + name;
}

}  // namespace

// Builds a free file name from up to six characters of the base, a two-digit number and the
// extension, which keeps the base within the eight characters of a DOS name. LONGNAME.PLT gives
// LONGNA00.PLT, or LONGNA01.PLT if that exists.
std::string MakeGraphFileName(const std::string& name) {
    const std::string full = fullName(name);
    // The colon counts as a separator too, so that D:PLOT keeps D: as its directory part.
    const size_t slash = full.find_last_of("\\/:");
    const std::string dir = slash == std::string::npos ? "" : full.substr(0, slash + 1);
    std::string base = slash == std::string::npos ? full : full.substr(slash + 1);
    std::string ext;
    // Splits at the first dot, so A.B.C has the extension .B.C.
    if (const size_t dot = base.find('.'); dot != std::string::npos) {
        ext = base.substr(dot);
        base.resize(dot);
    }
    if (ext.empty() || ext == ".") ext = ".GRA";
    if (base.size() > 6) base.resize(6);
    for (int n = 0; n < 100; ++n) {
        // Room for two digits and the terminator, which holds while the loop stays below 100.
        char number[3];
        std::snprintf(number, sizeof number, "%02d", n);
        const std::string candidate = dir + base + number + ext;
        if (!dos::fileExists(candidate)) return candidate;
    }
    // With all hundred numbers taken, number 00 is returned although that file exists.
    return dir + base + "00" + ext;
}

}  // namespace mirplot
