// The graph program's drawing device: the screen or one of the 34
// printers, plotters and PostScript printers, world coordinates mapped to
// device pixels, and the output-device settings with their dialog.
#pragma once

#include <array>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

namespace mirplot {

struct GraphSettings;

// The device's state while the program runs.
struct DeviceState {
    bool graphicsOpen = false;
    int printerOutput = -99;  // 1 while a printer driver is open, 0 the screen, -99 closed
    int mode = 0;             // the graphics mode asked for
    bool clip = true;         // clipping of the next viewports
    // The viewport: its size in pixels, its left edge and the distance of
    // its bottom edge from the device's bottom.
    int height = 340, width = 620, left = 0, fromBottom = 0;
    // The world frame: origin and the pixels per world unit.
    float x0 = 0, y0 = 0, sx = 1, sy = 1;
    int font = 0, direction = 0, size = 1;  // the text style set
    int lastError = 0;
    // The drivers installed by name, with their numbers (six at most).
    std::vector<std::pair<std::string, int>> drivers;
};

// A point of the device in pixels of the viewport.
struct DevicePoint {
    int x = 0, y = 0;
};

// Start-up: the screen drivers, the two printer drivers and the stroked
// font registered; false (with the line written on standard output) when
// one fails.
bool RegisterGraphicsDrivers(DeviceState& d);
void ResetGraphicsState(DeviceState& d);
// The number of a driver installed by name (installed on first use).
int InstallDriverByName(DeviceState& d, const std::string& name);
// Opens graphics: driver -16 or -17 the raster or plotter printer driver
// (the device index as the mode), 0 the screen.
void OpenGraphics(DeviceState& d, int driver, int mode, const std::string& path);
// Closes graphics (a printer's page is made then); the graphics error of
// a page that could not be written or printed, else 0.
int CloseGraphics(DeviceState& d);
// An error code other than 0 writes "Graphics error: " and the text and
// "Terminating Program" on standard output and ends the program (exit
// code 1, through the frame's exit handler).
void GraphicsErrorCheck(int code);
// Shows a hard copy's graphics error in a message box (the program goes on).
void ReportHardCopyError(int code);

void SetTextStyle(DeviceState& d, int font, int direction, int size);
void GetTextStyle(const DeviceState& d, int& font, int& direction, int& size);
void SetViewportPixels(DeviceState& d, int left, int top, int right, int bottom);
void SetClipping(DeviceState& d, bool on);
void SetWorldFrame(DeviceState& d, float x1, float y1, float x2, float y2);
// World to device, each coordinate clamped to 11000 pixels from the origin.
DevicePoint WorldToDevice(const DeviceState& d, float x, float y);
void MoveToWorld(DeviceState& d, float x, float y);
void LineToWorld(DeviceState& d, float x, float y);
void LineRelWorld(DeviceState& d, float dx, float dy);
void BarWorld(DeviceState& d, float x, float y, float height, float width, int colour, int pattern);
void PolylineWorld(DeviceState& d, const float* x, const float* y, int count);
// Whole-pixel moves, y upward: the first moves the pen, the rest draw.
void RelativeShape(DeviceState& d, const int* dx, const int* dy, int count);

// The text size for a device: by its class and its largest x coordinate.
int DeviceFontSize(int deviceIndex, int font, int size, int maxX);
int DeviceFontSize(int deviceIndex, int font, int size);

// The driver parameter file AUXSTAT.BIN in the current directory: 0 when
// written, 1 when it cannot be created.  A palette or communication
// array whose first word is -1 leaves the defaults.
int WriteDriverParameters(int port, int orientation, int one, int zero, const std::string& fileName,
                          const std::array<int16_t, 16>& palette, const std::array<int16_t, 5>& communication,
                          const std::array<int16_t, 2>& last);
// The output file's name as the record holds it: its DOS full name when
// that fits the 31 bytes, else the name relative to the current
// directory; empty when neither fits.
std::string DriverFileName(const std::string& outputFile);

// The device names, and the four texts of the print confirmation: the
// device, the port, the orientation and the output file.
std::string DeviceName(int index);
std::array<std::string, 4> DescribeOutputSettings(const GraphSettings& s);
// The "Graph Output Options" dialog: true when OK stored the choices.
bool ChooseOutputDevice(GraphSettings& s);

// The graph output file of a file setting: the name as a full DOS name,
// its base cut to 6 characters, numbered 00 to 99 (the first that does not
// exist; 00 when all do), ".GRA" when it has no extension.
std::string MakeGraphFileName(const std::string& name);

}  // namespace mirplot
