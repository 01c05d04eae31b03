// The data managers' extension library: the functions that the managers'
// code calls by name on the database run time, with positional parameters,
// and the PC services behind them (the keyboard buffer, the mouse driver,
// the video BIOS, DOS files and the printer ports).
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "screen/screen.hpp"

namespace datamgr {

// ---- The calling convention

// One parameter as the caller passed it: a text or a 16-bit integer.
using Param = std::variant<std::string, int16_t>;

// The parameters of one call, asked for by their 1-based position.
class Call {
  public:
    Call() = default;
    Call(std::initializer_list<Param> params) : params_(params) {}
    explicit Call(std::vector<Param> params) : params_(std::move(params)) {}

    int count() const { return static_cast<int>(params_.size()); }
    // Parameter n as a text; empty when it is missing or an integer.
    std::string text(int n) const;
    int textLength(int n) const { return static_cast<int>(text(n).size()); }
    // Parameter n as an integer; 0 when it is missing or a text.
    int16_t integer(int n) const;
    bool isInteger(int n) const;

  private:
    const Param* at(int n) const;
    std::vector<Param> params_;
};

// What a function hands back: nothing (the run time's empty value), an
// integer, a logical or a text.
struct Nil {
    bool operator==(const Nil&) const = default;
};
using Result = std::variant<Nil, int32_t, bool, std::string>;

// ---- The PC services the functions use, each replaceable in tests

// The mouse driver (interrupt 33h): function 1 shows its cursor, 2 hides it,
// 3 gives the buttons held and the position in pixels of the virtual screen.
struct DriverState {
    int buttons = 0;
    int x = 0, y = 0;
};
class MouseDriver {
  public:
    virtual ~MouseDriver() = default;
    // The interrupt vector points at a driver (not null, not an IRET).
    virtual bool installed() = 0;
    virtual void show() = 0;
    virtual void hide() = 0;
    virtual DriverState state() = 0;
};

// The video BIOS and the CRT controller, as far as the adapter test asks.
class VideoBios {
  public:
    virtual ~VideoBios() = default;
    // Function 1A00h: the active display code, nullopt when the function
    // does not answer (AL is not 1Ah).
    virtual std::optional<int> displayCombination() = 0;
    // Function 12h, BL = 10h: true when BL comes back changed.
    virtual bool egaInformation() = 0;
    // Function 0Fh: the current video mode.
    virtual int videoMode() = 0;
    // Writes 66h to CRT register 0Fh at port 3D4h and restores it: true when
    // 66h was read back.
    virtual bool crtProbe() = 0;
    // Text columns from the BIOS data area (0040:004A).
    virtual int textColumns() = 0;
};

// The parallel ports: the raw status register of port n (0 is the first),
// nullopt when there is no such port.
class PrinterPorts {
  public:
    virtual ~PrinterPorts() = default;
    virtual std::optional<uint8_t> rawStatus(int port) = 0;
};

// The defaults: the screen's mouse in 8x8 pixel cells of its 80 columns;
// a colour VGA in 80 columns; the host's /dev/lp<n> (LPGETSTATUS).
std::unique_ptr<MouseDriver> screenMouse(screen::Screen& s);
std::unique_ptr<VideoBios> colourVga(screen::Screen& s);
std::unique_ptr<PrinterPorts> hostPrinters();

enum class Adapter { Undetermined, MDA, CGA, EGA, VGA, MCGA, PGA };

// The adapter class and the pixels per text column.
struct AdapterInfo {
    Adapter adapter = Adapter::Undetermined;
    int cellWidth = 8;
};
AdapterInfo classifyAdapter(VideoBios& bios);

// The BIOS printer status byte (interrupt 17h) of a raw port status: the
// busy, acknowledge and error lines are inverted, the low bits dropped.
uint8_t biosPrinterStatus(uint8_t raw);

// ---- The library's state, one per program run

struct Library {
    explicit Library(screen::Screen& s);

    screen::Screen& screen;
    std::unique_ptr<MouseDriver> mouse;  // null: no driver in the vector
    std::unique_ptr<VideoBios> video;
    std::unique_ptr<PrinterPorts> printers;

    // The mouse records.
    bool presenceKnown = false;
    bool mousePresent = false;
    bool cursorShown = false;
    bool adapterKnown = false;
    int cellWidth = 8;
    Adapter adapter = Adapter::Undetermined;

    // The DOS error record: the code of the last failed call (0 after a
    // good one) and the DOS major version, asked at the first failure.
    int error = 0;
    int dosMajor = 0;

    // The handles FCREATE gave out and FCLOSE has not closed.
    std::set<int> handles;
};

// ---- The functions, by name

using Function = Result (*)(Library&, const Call&);

// The table of callable functions under their names (__NSTUFF, RJUST,
// M_CSRON ... FERROR).
const std::map<std::string, Function, std::less<>>& functions();

// Calls the function of that name; nullopt for a name the table lacks.
std::optional<Result> call(Library& lib, std::string_view name, const Call& params);

// The BIOS keystroke of a run-time key code; nullopt for a code below 0
// that the table lacks, or above 511.
std::optional<screen::Key> keystroke(int code);

// The DOS error code of a failed host call on `path` (errno `err`): a
// missing entry is 2 (file not found) when its directory exists, else 3
// (path not found).
int dosErrorCode(int err, const std::string& path = {});

}  // namespace datamgr
