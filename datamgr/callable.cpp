// The calling convention, the table of functions, the keyboard-buffer
// stuffing and the right justification.
#include <array>
#include <utility>

#include "datamgr/datamgr.hpp"
#include "datamgr/functions.hpp"

namespace datamgr {

const Param* Call::at(int n) const {
    if (n < 1 || n > count()) return nullptr;
    return &params_[static_cast<size_t>(n - 1)];
}

std::string Call::text(int n) const {
    const Param* p = at(n);
    if (!p || !std::holds_alternative<std::string>(*p)) return {};
    return std::get<std::string>(*p);
}

int16_t Call::integer(int n) const {
    const Param* p = at(n);
    if (!p || !std::holds_alternative<int16_t>(*p)) return 0;
    return std::get<int16_t>(*p);
}

bool Call::isInteger(int n) const {
    const Param* p = at(n);
    return p && std::holds_alternative<int16_t>(*p);
}

Library::Library(screen::Screen& s)
    : screen(s), mouse(screenMouse(s)), video(colourVga(s)), printers(hostPrinters()) {}

const std::map<std::string, Function, std::less<>>& functions() {
    static const std::map<std::string, Function, std::less<>> table = {
        {"__NSTUFF", fn::nstuff},    {"RJUST", fn::rjust},       {"M_CSRON", fn::mCsrOn},
        {"M_CSROFF", fn::mCsrOff},   {"M_COL", fn::mCol},        {"M_REGION", fn::mRegion},
        {"_ISBUTTON", fn::isButton}, {"M_WAIT", fn::mWait},      {"CURDIR", fn::curDir},
        {"FCREATE", fn::fCreate},    {"FCLOSE", fn::fClose},     {"FERASE", fn::fErase},
        {"FWRITELINE", fn::fWriteLine}, {"ISPRINTER", fn::isPrinter}, {"FERROR", fn::fError},
    };
    return table;
}

std::optional<Result> call(Library& lib, std::string_view name, const Call& params) {
    const auto& table = functions();
    const auto it = table.find(name);
    if (it == table.end()) return std::nullopt;
    return it->second(lib, params);
}

namespace {

// Run-time key codes of the special keys and their scan codes.
struct KeyCode {
    int code;
    uint8_t scan;
};

constexpr std::array kNamedKeys = {
    KeyCode{28, 0x3B},  // F1
    KeyCode{1, 0x47},   KeyCode{5, 0x48},  KeyCode{18, 0x49}, KeyCode{19, 0x4B},
    KeyCode{4, 0x4D},   KeyCode{6, 0x4F},  KeyCode{24, 0x50}, KeyCode{3, 0x51},
    KeyCode{22, 0x52},  KeyCode{7, 0x53},  // Home ... Del
    KeyCode{26, 0x73},  KeyCode{2, 0x74},  KeyCode{23, 0x75}, KeyCode{30, 0x76},
    KeyCode{29, 0x77},  KeyCode{31, 0x84},  // Ctrl+Left ... Ctrl+PgUp
    KeyCode{387, 0x83},                     // Alt+=
};

// Runs of negative codes: F2-F10, Shift, Ctrl and Alt of F1-F10, F11/F12.
struct KeyRun {
    int first, last;  // first > last: the codes count down
    uint8_t scan;     // the scan code of `first`
};
constexpr std::array kFunctionKeys = {
    KeyRun{-1, -9, 0x3C},  KeyRun{-10, -19, 0x54}, KeyRun{-20, -29, 0x5E},
    KeyRun{-30, -39, 0x68}, KeyRun{-40, -47, 0x85},
};

}  // namespace

std::optional<screen::Key> keystroke(int code) {
    for (const KeyCode& k : kNamedKeys) {
        if (k.code == code) return screen::Key{k.scan, 0, 0};
    }
    for (const KeyRun& r : kFunctionKeys) {
        if (code <= r.first && code >= r.last) {
            return screen::Key{static_cast<uint8_t>(r.scan + (r.first - code)), 0, 0};
        }
    }
    if (code >= 0 && code <= 255) return screen::Key{0, static_cast<uint8_t>(code), 0};
    if (code >= 256 && code <= 511) return screen::Key{static_cast<uint8_t>(code - 256), 0, 0};
    return std::nullopt;
}

namespace fn {

Result nstuff(Library& lib, const Call& c) {
    // A code with no keystroke is dropped, like a key that finds the
    // buffer full.
    if (const auto k = keystroke(c.integer(1))) lib.screen.stuffKey(*k);
    return Nil{};
}

Result rjust(Library&, const Call& c) {
    const std::string text = c.text(1);
    std::string trimmed = text;
    const size_t end = trimmed.find_last_not_of(' ');
    if (end == std::string::npos) {
        trimmed = trimmed.substr(0, 1);  // blanks only keep the first
    } else {
        trimmed.erase(end + 1);
    }
    int width = static_cast<int>(text.size());
    const int asked = c.count() >= 2 ? c.integer(2) : 0;
    if (asked != 0 && asked >= width) width = asked;
    char fill = ' ';
    if (c.count() >= 3 && c.textLength(3) > 0) fill = c.text(3)[0];
    const int pad = width - static_cast<int>(trimmed.size());
    return std::string(static_cast<size_t>(pad > 0 ? pad : 0), fill) + trimmed;
}

}  // namespace fn

}  // namespace datamgr
