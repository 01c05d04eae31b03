#pragma once
// The hard-copy side of the graphics calls: the 34 printers, plotters and
// PostScript printers, the driver parameter record AUXSTAT.BIN that tells
// the printer drivers where the page goes, and the two printer drivers.
//
// The drivers are user drivers by name: installuserdriver("QCPRN1") for the
// raster printers (modes 0-17) and installuserdriver("QCPRN2") for the
// plotters and the PostScript printers (modes 18-33); the mode handed to
// initgraph is the device index.  initgraph then reads AUXSTAT.BIN from the
// current directory, getmaxx and getmaxy give the device's page, and
// closegraph turns the page into the device's output (README.md, "Hard
// copy").
//
// The device table, per index (page in device units, portrait; landscape
// swaps width and height):
//
// | index | output | page (units)             | colours                  |
// |-------|--------|--------------------------|--------------------------|
// | 0-5   | png    | 8 x 10.5 in at the dpi   | black and white          |
// | 6-8   | pcl    | 8 x 10.5 in at the dpi   | black and white          |
// | 9-11  | pcl    | 8 x 10.5 in at the dpi   | 8 colours                |
// | 12-13 | pcl    | 8 x 10.5 in at the dpi   | black and white          |
// | 14    | pcl    | 8 x 10.5 in at the dpi   | 16 colours               |
// | 15    | pcl    | 8 x 10.5 in at the dpi   | 8 colours                |
// | 16    | pcl    | 8 x 10.5 in at the dpi   | 16 colours               |
// | 17    | pcl    | 8 x 10.5 in at the dpi   | black and white          |
// | 18-29 | hpgl   | plot area of the paper   | the plotter's pens       |
// | 30-33 | ps     | letter, 720 per inch     | black and white          |
//
// The raster printers' dpi is the one in the name, the first number across
// and the second down (one number for both).  Plotter units are 0.025 mm;
// the plot areas (portrait, across x down) are A 7962 x 10365, B 10365 x
// 16640, A4 7721 x 11040, A3 11040 x 16158.  The pens: 7475A six (black,
// red, green, blue, magenta, cyan), 7550 and 7440 eight (those, yellow and
// orange), 7470 two (black, red), the LaserJet in HPGL mode one (black).
// HPGL version 1 for the 7475A, 7440 and 7470, 1.5 for the 7550, 2 for the
// LaserJet.  The PostScript printers write their texts in Courier,
// Helvetica, Times-Roman or Symbol as the name says.

#include <array>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace bgi {

// Ports and orientations of the record.
inline constexpr int portLPT1 = 0;
inline constexpr int portLPT2 = 1;
inline constexpr int portCOM1 = 2;
inline constexpr int portCOM2 = 3;
inline constexpr int portFile = 4;
inline constexpr int portrait = 0;
inline constexpr int landscape = 1;

// ---------------------------------------------------------------------------
// AUXSTAT.BIN: one record of 88 bytes, little-endian 16-bit words.
//
// | offset | width         | content                                       |
// |--------|---------------|-----------------------------------------------|
// | 0      | 16-bit        | port 0-4                                      |
// | 2      | 16-bit        | orientation 0 or 1                            |
// | 4      | 16-bit        | 1                                             |
// | 6      | 16-bit        | 0                                             |
// | 8      | 31 bytes      | output file name, zero-filled                 |
// | 39     | 1 byte        | 0                                             |
// | 40     | 16-bit        | 1 when the palette is to be used, else 0      |
// | 42     | 16 x 16-bit   | palette                                       |
// | 74     | 5 x 16-bit    | communication settings                        |
// | 84     | 2 x 16-bit    | two more words, 0                             |

inline constexpr std::size_t driverParametersSize = 88;
inline constexpr std::size_t driverFileNameWidth = 31;
inline constexpr const char* driverParameterFile = "AUXSTAT.BIN";
inline constexpr const char* defaultOutputFile = "OUTFILE.PRN";

struct DriverParameters {
    std::int16_t port = portFile;
    std::int16_t orientation = portrait;
    std::int16_t one = 1;
    std::int16_t zero = 0;
    std::string fileName;  // the record keeps 31 bytes of it
    std::int16_t paletteFollows = 0;
    std::array<std::int16_t, 16> palette{0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15};
    std::array<std::int16_t, 5> communication{9600, 0, 8, 1, 16};
    std::array<std::int16_t, 2> last{0, 0};
};

using DriverRecord = std::array<std::uint8_t, driverParametersSize>;

// The record's bytes.  An empty file name is written "OUTFILE.PRN"; a name
// longer than 31 bytes is cut to 31 (the field then has no zero byte).
DriverRecord encodeDriverParameters(const DriverParameters& parameters);
// The record read back: the file name ends at the first zero byte of its
// field or after 31 bytes.
DriverParameters decodeDriverParameters(const DriverRecord& record);

// Writes the record as a file of its 88 bytes (false when it cannot be
// created or written); reads one (nullopt when the file is missing or
// shorter than a record).
bool writeDriverParameterFile(const std::filesystem::path& path, const DriverParameters& parameters);
std::optional<DriverParameters> readDriverParameterFile(const std::filesystem::path& path);

// ---------------------------------------------------------------------------
// The devices.

inline constexpr int deviceCount = 34;
inline constexpr int lastRasterDevice = 17;  // 0-17 QCPRN1, 18-33 QCPRN2
inline constexpr const char* rasterDriverName = "QCPRN1";
inline constexpr const char* plotterDriverName = "QCPRN2";

enum class DeviceOutput { png, pcl, hpgl, ps };
enum class DeviceColours { blackAndWhite, eight, sixteen, pens };

struct Device {
    const char* name;       // as the device list shows it
    DeviceOutput output;
    int width, height;      // the page in device units, portrait
    double unitsAcross;     // device units per inch across
    double unitsDown;       // ... and down
    DeviceColours colours;
    const char* paper;      // libplot's page name: "letter", "a", "b", "a4", "a3"
    const char* pens;       // plotters: libplot's HPGL_PENS
    const char* hpglVersion;
    const char* font;       // PostScript printers: the text font
};

// The device of an index 0-33, nullptr for any other.
const Device* device(int index);

struct PageSize {
    int width = 0, height = 0;
};
// The page as drawn, in the orientation.
PageSize devicePage(const Device& device, int orientation);

// What a colour 0-15 prints as on the device: nullopt for colour 0 (the
// background is the paper and is not drawn), else the 0xRRGGBB of the ink or
// pen.  White prints black; black-and-white devices print every colour
// black; the others take the nearest of their colours or pens (the first of
// equally near ones).
std::optional<std::uint32_t> deviceInk(const Device& device, int colour);
// A plotter's pen colours (0xRRGGBB), pen 1 first.
std::vector<std::uint32_t> devicePens(const Device& device);

}  // namespace bgi
