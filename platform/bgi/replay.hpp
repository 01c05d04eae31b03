#pragma once
// The replay of a display list onto a libplot plotter of any kind and size:
// the screen's pictures (640x480 bitmaps) and the printers' pages.

#include <cstdint>
#include <cstdio>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "bgi/printer.hpp"

namespace bgi::detail {

struct Surface {
    const char* type = "png";  // libplot's output type
    int width = 640, height = 480;  // the drawing's frame in pixels (device units)
    // libplot parameters beside BITMAPSIZE (given for the bitmap types).
    std::vector<std::pair<std::string, std::string>> params;
    // The picture in bitmap pixels (bitmap types), "WxH".
    std::string bitmapSize = "640x480";
    // Paper: what a colour prints as (nullopt: not drawn); when unset, the
    // screen's palette with colour 0 showing the background.
    std::function<std::optional<std::uint32_t>(int)> ink;
    // The drawing is turned a quarter anticlockwise onto the page (the page
    // is height x width).
    bool rotate = false;
    // Pixels for each bit of a line pattern: a page of many more pixels
    // than the screen keeps the dashes as long, for the eye, as on the screen.
    int patternScale = 1;
    // Device units between the strokes that draw a fill, for the plotters
    // that cannot fill (0: libplot fills).
    double strokeFill = 0;
    // The font every text is written in, instead of the drawing's own.
    const char* textFont = nullptr;
};

// The bytes of the list replayed onto the surface (a PNG without libplot's
// time stamp).
std::optional<std::string> render(const std::vector<std::string>& list, const Surface& surface,
                                  std::string* error);

// Replays the list onto the surface, writing to out.
bool replay(const std::vector<std::string>& list, const Surface& surface, FILE* out,
            std::string* error);

// The printer drivers' end of a page: the list replayed for the device
// (an index 0-33) and written where the driver parameters say.  grOk, or
// an error with its message.
int printPage(const std::vector<std::string>& list, int device, const DriverParameters& parameters,
              std::string& message);

}  // namespace bgi::detail
