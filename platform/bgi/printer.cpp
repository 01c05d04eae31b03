// The driver parameter record and the device table of the printer drivers.

#include "bgi/printer.hpp"

#include "bgi/bgi.hpp"

#include <fstream>
#include <iterator>
#include <limits>

namespace bgi {

namespace {

// Stores the low byte first whatever the host's byte order, so the record is the same everywhere.
// Going through the unsigned type makes negative values split cleanly: -2 becomes 0xFFFE and is
// stored as FE FF. Nothing checks the index, so at + 1 must lie within the record.
void putWord(DriverRecord& r, std::size_t at, std::int16_t value) {
    const auto v = static_cast<std::uint16_t>(value);
    r[at] = static_cast<std::uint8_t>(v & 0xFF);
    r[at + 1] = static_cast<std::uint8_t>(v >> 8);
}

// The inverse of putWord. The two bytes combine as an int in 0..65535, and the last cast brings
// the sign back: FE FF gives 65534, then -2.
std::int16_t getWord(const DriverRecord& r, std::size_t at) {
    return static_cast<std::int16_t>(static_cast<std::uint16_t>(r[at] | (r[at + 1] << 8)));
}

// Each offset follows from the widths before it: the palette's 16 words end at 42 + 32 = 74, the
// five communication words at 84, and the last two at 88, the record's size. Changing an array's
// length in DriverParameters means moving the offsets after it.
constexpr std::size_t nameAt = 8;
constexpr std::size_t paletteFlagAt = 40;
constexpr std::size_t paletteAt = 42;
constexpr std::size_t communicationAt = 74;
constexpr std::size_t lastAt = 84;

}  // namespace

DriverRecord encodeDriverParameters(const DriverParameters& p) {
    // Starting from all zeros supplies the padding after a short name and the byte at 39, which no
    // later step writes.
    DriverRecord r{};
    putWord(r, 0, p.port);
    putWord(r, 2, p.orientation);
    putWord(r, 4, p.one);
    putWord(r, 6, p.zero);
    // The default name goes into the record itself, so an empty name does not survive a round
    // trip: it decodes as "OUTFILE.PRN".
    const std::string name = p.fileName.empty() ? defaultOutputFile : p.fileName;
    for (std::size_t i = 0; i < name.size() && i < driverFileNameWidth; ++i) {
        r[nameAt + i] = static_cast<std::uint8_t>(name[i]);
    }
    putWord(r, paletteFlagAt, p.paletteFollows);
    // The palette is written whatever paletteFollows says, so the record's layout never varies.
    for (std::size_t i = 0; i < p.palette.size(); ++i) putWord(r, paletteAt + 2 * i, p.palette[i]);
    for (std::size_t i = 0; i < p.communication.size(); ++i) {
        putWord(r, communicationAt + 2 * i, p.communication[i]);
    }
    for (std::size_t i = 0; i < p.last.size(); ++i) putWord(r, lastAt + 2 * i, p.last[i]);
    return r;
}

// Values are taken as stored, with no range check on the port, the orientation or the flags; a
// caller that needs them in range must test them.
DriverParameters decodeDriverParameters(const DriverRecord& r) {
    DriverParameters p;
    p.port = getWord(r, 0);
    p.orientation = getWord(r, 2);
    p.one = getWord(r, 4);
    p.zero = getWord(r, 6);
    p.fileName.clear();
    for (std::size_t i = 0; i < driverFileNameWidth && r[nameAt + i] != 0; ++i) {
        p.fileName += static_cast<char>(r[nameAt + i]);
    }
    p.paletteFollows = getWord(r, paletteFlagAt);
    for (std::size_t i = 0; i < p.palette.size(); ++i) p.palette[i] = getWord(r, paletteAt + 2 * i);
    for (std::size_t i = 0; i < p.communication.size(); ++i) {
        p.communication[i] = getWord(r, communicationAt + 2 * i);
    }
    for (std::size_t i = 0; i < p.last.size(); ++i) p.last[i] = getWord(r, lastAt + 2 * i);
    return p;
}

bool writeDriverParameterFile(const std::filesystem::path& path, const DriverParameters& parameters) {
    const DriverRecord r = encodeDriverParameters(parameters);
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    if (!out) return false;
    out.write(reinterpret_cast<const char*>(r.data()), static_cast<std::streamsize>(r.size()));
    // Closing flushes the buffered bytes, and a failure there sets the stream's fail state.
    // Testing the stream before the close could report success for data that never reached the
    // file.
    out.close();
    return static_cast<bool>(out);
}

std::optional<DriverParameters> readDriverParameterFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    DriverRecord r{};
    in.read(reinterpret_cast<char*>(r.data()), static_cast<std::streamsize>(r.size()));
    // A short read is refused before decoding, so zeros left in the buffer are never taken for
    // settings. Bytes beyond the record in a longer file are ignored.
    if (in.gcount() != static_cast<std::streamsize>(r.size())) return std::nullopt;
    return decodeDriverParameters(r);
}

namespace {

using O = DeviceOutput;
using C = DeviceColours;

// Raster pages are 8 x 10.5 inches.
constexpr int across(double dpi) { return static_cast<int>(8 * dpi); }
// The cast drops fractions, but each resolution in the table is even and so gives a whole number:
// 10.5 x 72 = 756.
constexpr int down(double dpi) { return static_cast<int>(10.5 * dpi); }

// The two resolutions stay separate because dots need not be square: 240 x 216 dpi gives a page of
// 1920 x 2268.
constexpr Device raster(const char* name, DeviceOutput out, double x, double y, DeviceColours colours) {
    return Device{name, out, across(x), down(y), x, y, colours, "letter", nullptr, nullptr, nullptr};
}

// Plot areas of the papers in 0.025 mm units (1016 an inch), portrait.
struct Paper {
    const char* name;
    int width, height;
};
constexpr Paper paperA{"a", 7962, 10365};
constexpr Paper paperB{"b", 10365, 16640};
constexpr Paper paperA4{"a4", 7721, 11040};
constexpr Paper paperA3{"a3", 11040, 16158};
constexpr double plotterUnits = 1016;

// devicePens reads these texts too. It takes pens in the order of the entries and ignores the
// number before '=', so entries must stay in pen order and use names penColour knows.
constexpr const char* sixPens = "1=black:2=red:3=green:4=blue:5=magenta:6=cyan";
constexpr const char* eightPens = "1=black:2=red:3=green:4=blue:5=magenta:6=cyan:7=yellow:8=orange";
constexpr const char* twoPens = "1=black:2=red";
constexpr const char* onePen = "1=black";

constexpr Device plotter(const char* name, const Paper& paper, const char* pens, const char* version) {
    return Device{name, O::hpgl, paper.width, paper.height, plotterUnits, plotterUnits,
                  C::pens, paper.name, pens, version, nullptr};
}

// PostScript: letter paper at 720 units an inch.
constexpr Device postscript(const char* name, const char* font) {
    // The page is the full sheet, without margins: 8.5 x 720 = 6120 and 11 x 720 = 7920.
    return Device{name, O::ps, 6120, 7920, 720, 720, C::blackAndWhite, "letter", nullptr, nullptr, font};
}

// The position in this table is the device index, so reordering entries changes what a mode number
// selects. The raster entries must stay first, up to lastRasterDevice.
const Device devices[deviceCount] = {
    raster("Epson 9 Pin   60 x  72 dpi", O::png, 60, 72, C::blackAndWhite),
    raster("Epson 9 Pin  120 x  72 dpi", O::png, 120, 72, C::blackAndWhite),
    raster("Epson 9 Pin  240 x 216 dpi", O::png, 240, 216, C::blackAndWhite),
    raster("Epson 24 Pin 180 x 180 dpi", O::png, 180, 180, C::blackAndWhite),
    raster("Epson 24 Pin 360 x 180 dpi", O::png, 360, 180, C::blackAndWhite),
    raster("Epson 24 Pin 360 x 360 dpi", O::png, 360, 360, C::blackAndWhite),
    raster("HP LaserJet/DeskJet B&W 100 dpi", O::pcl, 100, 100, C::blackAndWhite),
    raster("HP LaserJet/DeskJet B&W 150 dpi", O::pcl, 150, 150, C::blackAndWhite),
    raster("HP LaserJet/DeskJet B&W 300 dpi", O::pcl, 300, 300, C::blackAndWhite),
    raster("HP DeskJet 500C 100 dpi 8 color", O::pcl, 100, 100, C::eight),
    raster("HP DeskJet 500C 150 dpi 8 color", O::pcl, 150, 150, C::eight),
    raster("HP DeskJet 500C 300 dpi 8 color", O::pcl, 300, 300, C::eight),
    raster("HP PaintJet  90 dpi B&W", O::pcl, 90, 90, C::blackAndWhite),
    raster("HP PaintJet 180 dpi B&W", O::pcl, 180, 180, C::blackAndWhite),
    raster("HP PaintJet  90 dpi 16 color", O::pcl, 90, 90, C::sixteen),
    raster("HP PaintJet 180 dpi 8 color", O::pcl, 180, 180, C::eight),
    raster("HP PaintJet 180 dpi 16 color (XL)", O::pcl, 180, 180, C::sixteen),
    raster("HP ThinkJet 192 dpi", O::pcl, 192, 192, C::blackAndWhite),
    plotter("HP 7475A Plotter A  size paper", paperA, sixPens, "1"),
    plotter("HP 7475A Plotter B  size paper", paperB, sixPens, "1"),
    plotter("HP 7475A Plotter A4 size paper", paperA4, sixPens, "1"),
    plotter("HP 7475A Plotter A3 size paper", paperA3, sixPens, "1"),
    plotter("HP 7550  Plotter A  size paper", paperA, eightPens, "1.5"),
    plotter("HP 7550  Plotter B  size paper", paperB, eightPens, "1.5"),
    plotter("HP 7550  Plotter A4 size paper", paperA4, eightPens, "1.5"),
    plotter("HP 7550  Plotter A3 size paper", paperA3, eightPens, "1.5"),
    plotter("HP 7440  Plotter A4 size paper", paperA4, eightPens, "1"),
    plotter("HP 7470  Plotter A3 size paper", paperA3, twoPens, "1"),
    plotter("HP LaserJet HPGL Mode A size paper", paperA, onePen, "2"),
    plotter("HP LaserJet HPGL Mode B size paper", paperB, onePen, "2"),
    postscript("PostScript Printer Courier", "Courier"),
    postscript("PostScript Printer Helvetica", "Helvetica"),
    postscript("PostScript Printer Times", "Times-Roman"),
    postscript("PostScript Printer Symbol", "Symbol"),
};

// The inks of the 8-colour printers (white is the paper's).
constexpr std::uint32_t eightInks[] = {0x000000, 0xFF0000, 0x00FF00, 0xFFFF00,
                                       0x0000FF, 0xFF00FF, 0x00FFFF};

// Names match exactly, including case. Any unknown name gives black, just as "black" itself does.
std::uint32_t penColour(const std::string& name) {
    if (name == "red") return 0xFF0000;
    if (name == "green") return 0x00FF00;
    if (name == "blue") return 0x0000FF;
    if (name == "magenta") return 0xFF00FF;
    if (name == "cyan") return 0x00FFFF;
    if (name == "yellow") return 0xFFFF00;
    if (name == "orange") return 0xFFA500;  // libplot's (X11's) orange
    return 0x000000;
}

// Picks the ink with the smallest sum of squared channel differences. With eightInks, 0xAA0000 is
// 170² = 28900 from black but 85² = 7225 from red, so it prints red. An empty range gives black.
template <typename Range>
std::uint32_t nearest(std::uint32_t rgb, const Range& inks) {
    auto channel = [](std::uint32_t v, int shift) { return static_cast<long>((v >> shift) & 0xFF); };
    std::uint32_t best = 0;
    long bestDistance = std::numeric_limits<long>::max();
    for (std::uint32_t ink : inks) {
        long d = 0;
        for (int shift : {16, 8, 0}) {
            const long c = channel(rgb, shift) - channel(ink, shift);
            d += c * c;
        }
        // The strict comparison keeps the earlier ink on a tie, so the order of the inks matters.
        if (d < bestDistance) {
            bestDistance = d;
            best = ink;
        }
    }
    return best;
}

}  // namespace

const Device* device(int index) {
    // The pointer refers to the static table, so callers must not free it.
    if (index < 0 || index >= deviceCount) return nullptr;
    return &devices[index];
}

// Any orientation other than landscape counts as portrait. Only the page's size is swapped;
// unitsAcross and unitsDown in the Device stay as they are.
PageSize devicePage(const Device& d, int orientation) {
    if (orientation == landscape) return {d.height, d.width};
    return {d.width, d.height};
}

std::optional<std::uint32_t> deviceInk(const Device& d, int colour) {
    // Colours outside 0-15 are also not drawn, and never reach paletteRgb.
    if (colour <= BLACK || colour > WHITE) return std::nullopt;
    // Settled before the switch so that it holds for every device; the sixteen-colour case would
    // otherwise return the palette's own value.
    if (colour == WHITE) return 0x000000;
    const std::uint32_t rgb = paletteRgb(colour);
    switch (d.colours) {
        case DeviceColours::blackAndWhite: return 0x000000;
        case DeviceColours::sixteen: return rgb;
        case DeviceColours::eight: return nearest(rgb, eightInks);
        case DeviceColours::pens: return nearest(rgb, devicePens(d));
    }
    return 0x000000;
}

// The pens' colours in pen order, from the HPGL_PENS text.
std::vector<std::uint32_t> devicePens(const Device& d) {
    std::vector<std::uint32_t> out;
    // Raster and PostScript devices have a null pens pointer, from which a std::string must not be
    // built.
    std::string pens = d.pens ? d.pens : "";
    std::size_t at = 0;
    // For "1=black:2=red" the first entry ends at the colon at 7 and the next starts at 8. No
    // further colon is found, so the end becomes the size, 13, and at moves to 14, which ends the
    // loop.
    while (at < pens.size()) {
        std::size_t end = pens.find(':', at);
        if (end == std::string::npos) end = pens.size();
        const std::string entry = pens.substr(at, end - at);
        const std::size_t eq = entry.find('=');
        // An entry without '=' is taken whole as a colour name.
        out.push_back(penColour(eq == std::string::npos ? entry : entry.substr(eq + 1)));
        at = end + 1;
    }
    // The result always has at least one pen, so callers may use the first without a check.
    if (out.empty()) out.push_back(0x000000);
    return out;
}

}  // namespace bgi
