// The data managers' screen frame, the editor and the list file writer.
#include <algorithm>
#include <cctype>
#include <chrono>
#include <thread>

#include "coeff/files.hpp"
#include "datamgr/manager.hpp"
#include "dos/dos.hpp"
#include "expedit/core/profile.hpp"
#include "simframe/core/small.hpp"
#include "tv/stddlg.hpp"

namespace datamgr {

namespace fs = std::filesystem;

namespace {

// Colours: the title band white on blue, the directory yellow, the box
// cyan, its rows light grey with the current one black on cyan, the hints
// light cyan, the message row white on red.
constexpr uint8_t kBand = 0x1F, kDirectory = 0x0E, kBox = 0x03, kHeader = 0x0F, kRow = 0x07,
                  kCurrent = 0x30, kInfo = 0x0A, kHint = 0x0B, kMessage = 0x4F;

// Box characters of the PC set.
constexpr uint8_t kH2 = 0xCD, kV2 = 0xBA, kTL2 = 0xC9, kTR2 = 0xBB, kBL2 = 0xC8, kBR2 = 0xBC;
constexpr uint8_t kH1 = 0xC4, kV1 = 0xB3, kTL1 = 0xDA, kTR1 = 0xBF, kBL1 = 0xC0, kBR1 = 0xD9,
                  kLT1 = 0xC3, kRT1 = 0xB4;

void box(screen::Screen& s, int top, int bottom, uint8_t attr, bool twin) {
    const uint8_t h = twin ? kH2 : kH1, v = twin ? kV2 : kV1;
    for (int c = 1; c < screen::kCols - 1; ++c) {
        s.put(c, top, h, attr);
        s.put(c, bottom, h, attr);
    }
    for (int r = top + 1; r < bottom; ++r) {
        s.put(0, r, v, attr);
        s.put(screen::kCols - 1, r, v, attr);
    }
    s.put(0, top, twin ? kTL2 : kTL1, attr);
    s.put(screen::kCols - 1, top, twin ? kTR2 : kTR1, attr);
    s.put(0, bottom, twin ? kBL2 : kBL1, attr);
    s.put(screen::kCols - 1, bottom, twin ? kBR2 : kBR1, attr);
}

// The padding matters as much as the cut: a field of exact width paints its band to the end and
// covers what stood there. fit("EXP", 5) gives the three letters and two blanks.
std::string fit(std::string_view text, size_t width) {
    std::string out(text.substr(0, std::min(text.size(), width)));
    out.resize(width, ' ');
    return out;
}

Param num(int v) {
    return static_cast<int16_t>(v);
}

// The mouse as the frame's clicks read it: the state of the press that
// began the click, looked at anew only while a button is held, so that the
// tests of one click see that click (under a key script the next look
// would take the script's next mouse line).
class HeldMouse : public MouseDriver {
  public:
    explicit HeldMouse(screen::Screen& s) : screen_(s) {}
    bool installed() override { return screen_.mousePresent(); }
    void show() override { screen_.showMouse(); }
    void hide() override { screen_.hideMouse(); }
    DriverState state() override {
        // Once a look finds no button held, that state, with its last position, is repeated until
        // pressed() brings a new click. Cells become pixels of an 8x8 grid, so column 10 is x =
        // 80.
        if (held_.buttons != 0) held_ = screen_.mouseState();
        return DriverState{held_.buttons, held_.col * 8, held_.row * 8};
    }
    void pressed(const screen::MouseEvent& e) { held_ = screen::MouseState{e.buttons, e.col, e.row}; }

  private:
    screen::Screen& screen_;
    screen::MouseState held_{};
};

}  // namespace

int commandOf(const screen::Key& k) {
    // Keys with a character give 1 to 255, small letters folded to capitals. The others, whose
    // character is 0 or the E0h prefix of the extended keys, give 256 plus the scan code: Up, with
    // scan code 72, is 328 and cannot be taken for a letter.
    if (k.ch != 0 && k.ch != 0xE0) {
        return k.ch >= 'a' && k.ch <= 'z' ? k.ch - 'a' + 'A' : k.ch;
    }
    return 256 + k.scan;
}

Frame::Frame(screen::Screen& s, Library& library, std::string programTitle)
    : title(std::move(programTitle)), screen(s), lib(library) {
    // The library owns the driver and the frame keeps a plain pointer to it, which next() casts
    // back to HeldMouse. Replacing lib.mouse while the frame is in use would leave that pointer
    // dangling.
    auto mouse = std::make_unique<HeldMouse>(s);
    mouse_ = mouse.get();
    lib.mouse = std::move(mouse);
}

Result Frame::call(std::string_view name, std::initializer_list<Param> params) {
    return datamgr::call(lib, name, Call(params)).value_or(Nil{});
}

bool Frame::logical(std::string_view name, std::initializer_list<Param> params) {
    const Result r = call(name, params);
    return std::holds_alternative<bool>(r) && std::get<bool>(r);
}

void Frame::clampTop() {
    const int n = static_cast<int>(rows.size());
    // current is settled first, because top follows from it; callers may push it out of range and
    // leave the rest to this. An empty list ends with current at 0, which points at no row. The
    // step on n - kListRows pulls the window back after the list has shrunk.
    if (current >= n) current = n - 1;
    if (current < 0) current = 0;
    if (current < top) top = current;
    if (current >= top + kListRows) top = current - kListRows + 1;
    if (top > n - kListRows) top = std::max(0, n - kListRows);
    if (top < 0) top = 0;
}

void Frame::draw() {
    clampTop();
    screen.clear(kRow);
    // The title band.
    screen.fill({0, 0, screen::kCols, 3}, screen::Cell{' ', kBand});
    box(screen, 0, 2, kBand, true);
    screen.putText(2, 1, fit(title, 60), kBand);
    const std::string version = "VORTA : 3.5";
    screen.putText(screen::kCols - 2 - static_cast<int>(version.size()), 1, version, kBand);
    // The directory.
    std::string here = directory;
    if (here.empty()) {
        const Result dir = call("CURDIR");
        if (std::holds_alternative<std::string>(dir)) here = std::get<std::string>(dir);
    }
    screen.putText(1, 3, fit("Directory : " + here, 78), kDirectory);
    // The list box with its header and rule.
    box(screen, 4, 19, kBox, false);
    screen.putText(2, 5, fit(header, 76), kHeader);
    screen.put(0, 6, kLT1, kBox);
    screen.put(screen::kCols - 1, 6, kRT1, kBox);
    for (int c = 1; c < screen::kCols - 1; ++c) screen.put(c, 6, kH1, kBox);
    for (int i = 0; i < kListRows; ++i) {
        const int at = top + i;
        if (at >= static_cast<int>(rows.size())) break;
        const uint8_t attr = at == current ? kCurrent : kRow;
        screen.putText(1, kListTop + i, " " + fit(rows[static_cast<size_t>(at)], 77), attr);
    }
    if (rows.empty()) screen.putText(2, kListTop, "(no files)", kRow);
    // More above or below: arrows on the box's right edge.
    if (top > 0) screen.put(screen::kCols - 1, kListTop, 0x18, kBox);
    if (top + kListRows < static_cast<int>(rows.size())) {
        screen.put(screen::kCols - 1, kListTop + kListRows - 1, 0x19, kBox);
    }
    if (describe && current < static_cast<int>(rows.size())) {
        screen.putText(1, 20, fit(describe(current), 78), kInfo);
    }
    for (const Hint& h : hints) screen.putText(h.col, h.row, h.text, kHint);
    screen.setCursor(0, 24);
}

void Frame::bottomLine(std::string_view text, uint8_t attr) {
    // Goes on top of a finished draw(), and the next draw() wipes it. One blank and 79 characters
    // cover the 80 columns.
    screen.putText(0, 23, " " + fit(text, 79), attr);
}

void Frame::click() {
    // The list rows first: the row under the mouse becomes current, and
    // follows the mouse while the left button is held.
    const auto onRow = [&]() -> bool {
        for (int i = 0; i < kListRows && top + i < static_cast<int>(rows.size()); ++i) {
            if (logical("M_REGION", {num(kListTop + i), num(1), num(kListTop + i), num(78)})) {
                current = top + i;
                return true;
            }
        }
        return false;
    };
    if (onRow()) {
        // The row found is one in view, so dragging never scrolls the list. The loop takes no
        // event from the screen, hence the explicit present(), and the pause keeps it from using
        // the processor in full.
        while (logical("_ISBUTTON", {num(1)})) {
            if (onRow()) {
                draw();
                screen.present();
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        call("M_WAIT", {num(1)});
        return;
    }
    for (const Hint& h : hints) {
        if (h.code == 0) continue;  // a hint without a key
        // The last column is part of the region: "R Rescan" at column 51 has 8 characters and
        // answers from 51 to 58.
        const int right = h.col + static_cast<int>(h.text.size()) - 1;
        if (logical("M_REGION", {num(h.row), num(h.col), num(h.row), num(right)})) {
            call("M_WAIT", {num(1)});
            // The hint's key goes into the keyboard buffer, so next() returns it like a typed one
            // and the managers need no code of their own for the mouse.
            call("__NSTUFF", {num(h.code)});
            return;
        }
    }
    call("M_WAIT", {num(1)});
}

screen::Key Frame::next() {
    for (;;) {
        // Each round redraws from the current state. Moves through the list and mouse events are
        // dealt with here, and only the remaining keys reach the caller.
        draw();
        const screen::Event e = screen.waitEvent();
        if (const auto* m = std::get_if<screen::MouseEvent>(&e)) {
            if (m->action == screen::MouseAction::Press && m->button == 1) {
                // Must come before click(), whose region tests read the state stored here.
                static_cast<HeldMouse*>(mouse_)->pressed(*m);
                click();
            }
            continue;
        }
        const screen::Key k = std::get<screen::Key>(e);
        const int n = static_cast<int>(rows.size());
        switch (commandOf(k)) {
            case 256 + screen::scan::Up: --current; break;
            case 256 + screen::scan::Down: ++current; break;
            case 256 + screen::scan::PgUp: current -= kListRows; break;
            case 256 + screen::scan::PgDn: current += kListRows; break;
            case 256 + screen::scan::Home: current = 0; break;
            case 256 + screen::scan::End: current = n - 1; break;
            default: return k;
        }
        clampTop();
    }
}

void Frame::message(std::string_view text) {
    draw();
    // A long notice is shortened (marked "...") so that the hint always shows.
    constexpr std::string_view hint = "  (press a key)";
    // 79 less the 15 characters of the hint leaves 64: a text of 70 keeps its first 61 and gets
    // the three dots.
    constexpr size_t room = 79 - hint.size();
    std::string shown(text);
    if (shown.size() > room) shown = shown.substr(0, room - 3) + "...";
    bottomLine(shown + std::string(hint), kMessage);
    screen.readKey();
}

bool Frame::ask(std::string_view question) {
    draw();
    bottomLine(question, kMessage);
    for (;;) {
        const int c = commandOf(screen.readKey());
        if (c == 'Y') return true;
        if (c == 'N' || c == code::Esc) return false;
        screen.beep();
    }
}

std::optional<std::string> Frame::input(std::string_view prompt, int max) {
    draw();
    bottomLine(prompt, kMessage);
    screen.setTextAttr(kMessage);
    // bottomLine() sets the prompt from column 1, so + 2 leaves one blank: after a prompt of 23
    // characters, in columns 1 to 23, typing starts in column 25.
    screen.setCursor(static_cast<int>(prompt.size()) + 2, 23);
    const screen::Line line = screen.readLine(max);
    screen.setTextAttr(kRow);
    // Esc and an empty line differ: the first gives no value, the second an empty text.
    if (line.escaped) return std::nullopt;
    return line.text;
}

std::optional<ProfileRecord> profileRecord(std::string_view key) {
    const expedit::ProfilePlaces places{dos::programDir(), std::string()};
    ProfileRecord r;
    if (!expedit::readPro(places, key, r.directory, &r.program)) return std::nullopt;
    return r;
}

void Frame::edit(const std::string& file) {
    const std::optional<ProfileRecord> toe = profileRecord("TOE");
    if (!toe) {
        message("No editor: VORTAPRO.FLE beside the program has no record TOE.");
        return;
    }
    if (toe->program.empty() || toe->program == "0") {
        message("No editor installed!");
        return;
    }
    const std::string named = toe->directory + toe->program;
    const std::optional<fs::path> program = dos::findProgram(dos::toHost(toe->directory), toe->program);
    if (!program) {
        message(coeff::cannotStartText(named, 2));
        return;
    }
    // The screen is given up while the editor runs and has to be back before a message can be
    // drawn. Only a failed start is reported; the editor's own exit code is not looked at.
    screen.suspend();
    const dos::RunResult r = dos::run(*program, {file}, dos::RunOptions{});
    screen.resume();
    if (r.code == -1) message(coeff::cannotStartText(named, r.startError));
}

// Writes a temporary file beside the target and renames it at the end, so that a failure on the
// way leaves the old list as it was. The lines come without line ends, which FWRITELINE adds.
bool writeListFile(Frame& f, const std::string& target, const std::vector<std::string>& lines) {
    const fs::path host = dos::findExisting(target).value_or(dos::resolveForWrite(target));
    // EXP.LST gives EXP.$$$ in the same directory, which keeps the rename within one directory. A
    // leftover of that name is truncated by FCREATE.
    const fs::path temp = fs::path(host).replace_extension(".$$$");
    const std::string shown = host.filename().string();
    const auto failed = [&](const std::string& what) {
        const Result e = f.call("FERROR");
        const int code = std::holds_alternative<int32_t>(e) ? std::get<int32_t>(e) : 0;
        f.message(shown + " not written: " + what + " (DOS error " + std::to_string(code) + ").");
        return false;
    };
    const Result h = f.call("FCREATE", {temp.string()});
    const int handle = std::holds_alternative<int32_t>(h) ? std::get<int32_t>(h) : -1;
    if (handle < 0) return failed("cannot create " + temp.filename().string());
    bool ok = true;
    for (const std::string& line : lines) {
        if (!f.logical("FWRITELINE", {num(handle), line})) {
            ok = false;
            break;
        }
    }
    // Closed after a failed write too, or the handle would stay open in the library's set. A close
    // that fails counts like a failed write.
    const bool closed = f.logical("FCLOSE", {num(handle)});
    if (!ok || !closed) {
        const Result e = f.call("FERROR");
        f.call("FERASE", {temp.string()});
        // FERASE resets the record: the message gives the write's code.
        const int code = std::holds_alternative<int32_t>(e) ? std::get<int32_t>(e) : 0;
        f.message(shown + " not written: the disk took not every line (DOS error " +
                  std::to_string(code) + ").");
        return false;
    }
    std::error_code ec;
    // The rename replaces an existing target in one step. Until here the target has not been
    // touched, so on an error only the temporary file is removed.
    fs::rename(temp, host, ec);
    if (ec) {
        f.call("FERASE", {temp.string()});
        f.message(shown + " not written: " + ec.message() + ".");
        return false;
    }
    return true;
}

std::string upperCased(std::string text) {
    simframe::upcase(text);
    return text;
}

std::vector<std::string> filesMatching(const fs::path& dir, const std::vector<std::string>& masks) {
    std::vector<std::string> out;
    std::error_code ec;
    // A directory that cannot be read, or an error on the way, ends the loop without a throw, and
    // the names found so far are returned.
    for (fs::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec)) {
        std::error_code typeEc;
        // It has its own error code, since an entry whose type cannot be read is skipped and must
        // not end the loop through ec.
        if (!it->is_regular_file(typeEc)) continue;
        const std::string name = it->path().filename().string();
        for (const std::string& m : masks) {
            if (tv::matchesMask(name, m)) {
                out.push_back(name);
                break;
            }
        }
    }
    // Compared in capitals, so "a.MZX" comes before "B.MZX", which plain byte order would turn
    // round.
    std::sort(out.begin(), out.end(),
              [](const std::string& a, const std::string& b) { return upperCased(a) < upperCased(b); });
    return out;
}

}  // namespace datamgr
