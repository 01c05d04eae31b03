// The picture in the terminal: sixel graphics where the terminal has them,
// else a PNG file that the terminal names.  While the picture has the
// terminal the text screen is handed over (suspended), so this file reads
// the terminal's keys itself, from the raw bytes.

#include <errno.h>
#include <poll.h>
#include <termios.h>
#include <unistd.h>

#include <sixel/sixel.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cstring>
#include <string_view>
#include <utility>

#include "bgi/display.hpp"
#include "screen/backend.hpp"
#include "screen/cp437.hpp"

namespace bgi::display {

namespace {

// An Esc with nothing after it within this time is the Esc key.
constexpr int kEscWaitMs = 50;

using Clock = std::chrono::steady_clock;

// Clamped at 0 because the result goes to poll(), where a negative timeout means waiting without
// end. The cast rounds down, so 0.6 ms left counts as 0.
int msLeft(Clock::time_point end) {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(end - Clock::now()).count();
    return left > 0 ? static_cast<int>(left) : 0;
}

}  // namespace

// ---- keys by name

std::optional<screen::Key> keyNamed(const std::string& name) {
    // The script parser does the naming, so a key is spelt as in a script line. Only a line that
    // yields exactly one input, and that a key, counts; several inputs, another kind of input or a
    // parse error give nullopt.
    try {
        const screen::ScriptItem item = screen::parseScriptLine(name);
        if (item.inputs.size() == 1) {
            if (const auto* k = std::get_if<screen::Key>(&item.inputs[0])) return *k;
        }
    } catch (const screen::ScriptError&) {
    }
    return std::nullopt;
}

// ---- the terminal's byte sequences

namespace {

// xterm's modifier parameter (2 Shift, 3 Alt, 5 Ctrl ...) as name prefixes.
std::string modifierPrefix(int m) {
    // The parameter is 1 plus a bit set, so 6 gives bits 5 = 4 + 1 and the prefix "Ctrl-Shift-".
    // Bits above 4 are ignored.
    if (m < 2) return "";
    const int bits = m - 1;
    std::string out;
    if (bits & 4) out += "Ctrl-";
    if (bits & 1) out += "Shift-";
    if (bits & 2) out += "Alt-";
    return out;
}

// When the combination has no key of its own, the plain key is returned, so a modifier never makes
// a known key vanish.
std::optional<screen::Key> withPrefix(const std::string& prefix, const std::string& name) {
    if (auto k = keyNamed(prefix + name)) return k;
    return keyNamed(name);
}

// The name of a key in a CSI sequence ending in `final` with the numbers
// `params`, empty when it names none.
std::string csiName(char final, const std::vector<int>& params) {
    // The letters name their key whatever the numbers are; the caller reads the modifier from the
    // second number. Only '~' needs the first number to tell the keys apart.
    switch (final) {
        case 'A': return "Up";
        case 'B': return "Down";
        case 'C': return "Right";
        case 'D': return "Left";
        case 'H': return "Home";
        case 'F': return "End";
        case 'P': return "F1";
        case 'Q': return "F2";
        case 'R': return "F3";
        case 'S': return "F4";
        case 'Z': return "Shift-Tab";
        case '~': break;
        default: return "";
    }
    static const std::array<std::pair<int, const char*>, 22> tilde = {{
        {1, "Home"}, {2, "Ins"}, {3, "Del"}, {4, "End"}, {5, "PgUp"}, {6, "PgDn"},
        {7, "Home"}, {8, "End"}, {11, "F1"}, {12, "F2"}, {13, "F3"}, {14, "F4"},
        {15, "F5"}, {17, "F6"}, {18, "F7"}, {19, "F8"}, {20, "F9"}, {21, "F10"},
        {23, "F11"}, {24, "F12"}, {0, ""}, {0, ""},
    }};
    // With no numbers n is 0, which the test on code below keeps from matching the filler entries;
    // codes missing from the table, such as 9 or 16, also end in the empty name.
    const int n = params.empty() ? 0 : params[0];
    for (const auto& [code, name] : tilde) {
        if (code == n && code != 0) return name;
    }
    return "";
}

// The keys with names come first because their codes are also Ctrl-letters: 8, 9, 10 and 13 would
// otherwise become Ctrl-H, I, J and M. The rest of 1 to 26 maps by offset, 24 to 'A' + 23,
// "Ctrl-X". 0 and 28 to 31 give nothing.
std::optional<screen::Key> controlKey(unsigned char c) {
    switch (c) {
        case 13:
        case 10: return keyNamed("Enter");
        case 9: return keyNamed("Tab");
        case 8:
        case 127: return keyNamed("Backspace");
        case 27: return keyNamed("Esc");
        default: break;
    }
    if (c >= 1 && c <= 26) return keyNamed(std::string("Ctrl-") + static_cast<char>('A' + c - 1));
    return std::nullopt;
}

// The length of the UTF-8 sequence that starts with `lead`, 0 for a byte
// that starts none.
size_t utf8Length(unsigned char lead) {
    if (lead < 0x80) return 1;
    if ((lead & 0xE0) == 0xC0) return 2;
    if ((lead & 0xF0) == 0xE0) return 3;
    if ((lead & 0xF8) == 0xF0) return 4;
    return 0;
}

// Takes one whole sequence, never an empty one. A character that code page 437 lacks gives no key.
std::optional<screen::Key> typed(std::string_view utf8) {
    const unsigned char lead = static_cast<unsigned char>(utf8[0]);
    char32_t cp = 0;
    if (utf8.size() == 1) {
        cp = lead;
    } else {
        // The shift leaves the lead byte's payload bits: 0x1F for two bytes, 0x0F for three, 0x07
        // for four. For C3 A9 that is 3, then 3 << 6 | 0x29 = 0xE9.
        cp = lead & (0x7F >> utf8.size());
        for (size_t i = 1; i < utf8.size(); ++i) cp = cp << 6 | (static_cast<unsigned char>(utf8[i]) & 0x3F);
    }
    if (const auto code = cp437::fromUnicode(cp)) return screen::typedKey(*code);
    return std::nullopt;
}

}  // namespace

// Decodes one input from the front of bytes. *used == 0 means that more bytes are needed; *used >
// 0 with no result means bytes to drop that name no input. With complete set, nothing more is
// expected, so a non-empty string always has something used up and the caller can't get stuck.
std::optional<screen::Input> decodeInput(const std::string& bytes, bool complete, size_t* used) {
    *used = 0;
    if (bytes.empty()) return std::nullopt;
    const unsigned char c = static_cast<unsigned char>(bytes[0]);
    if (c == 27) {
        if (bytes.size() == 1) {
            // A lone Esc may be the key or the start of a sequence; only the caller's wait can
            // tell, and it reports the outcome through complete.
            if (!complete) return std::nullopt;
            *used = 1;
            return keyNamed("Esc");
        }
        const char second = bytes[1];
        if (second == '[' || second == 'O') {
            // CSI: parameters and intermediates, then a final byte 0x40-0x7E.
            std::vector<int> params;
            // -1 marks a parameter with no digits yet. An empty one before ';' counts as 1, so ESC
            // [ ; 5 H gives {1, 5}, while an empty last one is not stored and ESC [ A gives an
            // empty list.
            int value = -1;
            for (size_t i = 2; i < bytes.size(); ++i) {
                const char b = bytes[i];
                if (b >= '0' && b <= '9') {
                    value = (value < 0 ? 0 : value * 10) + (b - '0');
                    // The cap keeps a long run of digits from overflowing the int.
                    if (value > 9999) value = 9999;
                } else if (b == ';') {
                    params.push_back(value < 0 ? 1 : value);
                    value = -1;
                } else if (b >= 0x20 && b <= 0x3F) {
                    // other parameter or intermediate bytes ('<' of a mouse report)
                } else if (b >= 0x40 && b <= 0x7E) {
                    if (value >= 0) params.push_back(value);
                    *used = i + 1;
                    if (second == '[' && (b == 'M' || b == 'm') && bytes[2] == '<') {
                        // ESC [ < button ; column ; row (1-based), M pressed, m released.
                        if (params.size() != 3 || (params[0] & (32 | 64))) return std::nullopt;
                        // Indexed by the low two bits of the report: left, middle, right, none, as
                        // the mask 1 left, 2 right, 4 middle. ESC [ < 2 ; 10 ; 5 M becomes held 2
                        // at column 9, row 4. Reports with bit 32 (motion) or 64 (wheel) were
                        // dropped above, their bytes already counted as used.
                        constexpr int pcButton[] = {1, 4, 2, 0};
                        const int held = b == 'M' ? pcButton[params[0] & 3] : 0;
                        return screen::MouseInput{std::clamp(params[1] - 1, 0, screen::kCols - 1),
                                                  std::clamp(params[2] - 1, 0, screen::kRows - 1), held, 0};
                    }
                    // The three bytes after this M are raw values, not parameters. They are
                    // skipped with it, or they would be decoded as typed characters.
                    if (second == '[' && b == 'M' && i == 2) {
                        // The old mouse report: three bytes follow.
                        if (bytes.size() < 6) {
                            *used = complete ? bytes.size() : 0;
                            return std::nullopt;
                        }
                        *used = 6;
                        return std::nullopt;
                    }
                    const std::string name = csiName(b, params);
                    if (name.empty()) return std::nullopt;
                    // ESC [ 1 ; 5 C has the numbers {1, 5}, hence "Right" with "Ctrl-". Without a
                    // second number the 1 stands for no modifier.
                    const int mods = params.size() >= 2 ? params[1] : 1;
                    return withPrefix(modifierPrefix(mods), name);
                } else {
                    // Not a sequence after all: the Esc alone.
                    *used = 1;
                    // Only the Esc is used up; the bytes after it are decoded afresh by the next
                    // call.
                    return keyNamed("Esc");
                }
            }
            // No final byte yet: wait for it, or, when no more will come, drop the unfinished
            // sequence whole so that its pieces aren't taken for typing.
            if (!complete) return std::nullopt;
            *used = bytes.size();
            return std::nullopt;
        }
        // Esc before a character: Alt with that key.
        const unsigned char next = static_cast<unsigned char>(second);
        if (next > 32 && next < 127) {
            *used = 2;
            // Where no Alt key has this name, the character counts as typed without Alt. A space,
            // a control byte or a byte from 127 up doesn't get here: the Esc is then a key by
            // itself and the byte is left for the next call.
            if (auto k = keyNamed(std::string("Alt-") + static_cast<char>(next))) return *k;
            if (auto k = typed(bytes.substr(1, 1))) return *k;
            return std::nullopt;
        }
        *used = 1;
        return keyNamed("Esc");
    }
    if (c < 32 || c == 127) {
        *used = 1;
        return controlKey(c);
    }
    const size_t n = utf8Length(c);
    // A byte that can't start a character is dropped alone, so decoding picks up again at the next
    // lead byte.
    if (n == 0) {
        *used = 1;
        return std::nullopt;
    }
    if (bytes.size() < n) {
        if (!complete) return std::nullopt;
        *used = bytes.size();
        return std::nullopt;
    }
    *used = n;
    return typed(std::string_view(bytes).substr(0, n));
}

// ---- the terminal

struct Tty::Saved {
    // The modes as raw() found them, for restore() to put back; they are of use only while raw_ is
    // set.
    struct termios modes {};
};

// Both ends must be a terminal. Otherwise raw(), mouse(), ownScreen() and answersSixel() do
// nothing, while write() and input() still work on the descriptors.
Tty::Tty(int in, int out) : in_(in), out_(out), saved_(std::make_unique<Saved>()) {
    terminal_ = ::isatty(in) && ::isatty(out);
}

// Each step does nothing if its state is already off, so a caller may have undone any of them
// before. The descriptors are not closed.
Tty::~Tty() {
    mouse(false);
    ownScreen(false);
    restore();
}

void Tty::raw() {
    // A second call must not reach tcgetattr: it would save the raw modes over the original ones,
    // and restore() would have nothing to go back to.
    if (!terminal_ || raw_) return;
    if (::tcgetattr(in_, &saved_->modes) != 0) return;
    struct termios m = saved_->modes;
    // Keys arrive unechoed and without waiting for a line end. ISIG is left as it was, so an
    // interrupt key that raised a signal before still does.
    m.c_lflag &= ~static_cast<tcflag_t>(ICANON | ECHO | IEXTEN);
    // Without ICRNL and INLCR, 13 and 10 arrive as sent, and without IXON so do Ctrl-S and Ctrl-Q.
    m.c_iflag &= ~static_cast<tcflag_t>(ICRNL | INLCR | IXON);
    // With both at 0, read() returns at once with whatever is there; the waiting is done by poll()
    // in fill().
    m.c_cc[VMIN] = 0;
    m.c_cc[VTIME] = 0;
    if (::tcsetattr(in_, TCSANOW, &m) == 0) raw_ = true;
}

void Tty::restore() {
    if (!raw_) return;
    ::tcsetattr(in_, TCSANOW, &saved_->modes);
    raw_ = false;
}

// A write may take only part of the text, so the loop goes on from where it stopped. A signal is
// retried; any other failure ends the output without a report.
void Tty::write(const std::string& text) const {
    size_t done = 0;
    while (done < text.size()) {
        const ssize_t n = ::write(out_, text.data() + done, text.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return;
        done += static_cast<size_t>(n);
    }
}

// Waits once and appends at most 256 bytes to bytes_. False covers a timeout, an error and the end
// of input alike. A signal starts the wait again with the full timeout.
bool Tty::fill(int timeoutMs) {
    struct pollfd p {in_, POLLIN, 0};
    int r = 0;
    do {
        r = ::poll(&p, 1, timeoutMs);
    } while (r < 0 && errno == EINTR);
    if (r <= 0 || !(p.revents & POLLIN)) return false;
    char buf[256];
    const ssize_t n = ::read(in_, buf, sizeof buf);
    if (n <= 0) return false;
    bytes_.append(buf, static_cast<size_t>(n));
    return true;
}

// Asks for the terminal's device attributes, where 4 stands for sixel. Needs raw() first, as in
// line mode the answer would not be readable until a line end. Keys that arrive meanwhile stay in
// bytes_ for input().
bool Tty::answersSixel(int timeoutMs) {
    if (!terminal_) return false;
    write("\033[c");
    const auto end = Clock::now() + std::chrono::milliseconds(timeoutMs);
    for (;;) {
        // The answer: ESC [ ? attributes separated by ';' and 'c'.
        const size_t at = bytes_.find("\033[?");
        if (at != std::string::npos) {
            const size_t stop = bytes_.find('c', at);
            if (stop != std::string::npos) {
                const std::string attrs = bytes_.substr(at + 3, stop - at - 3);
                // The answer is taken out, or input() would go on to decode it as a key sequence.
                bytes_.erase(at, stop - at + 1);
                size_t from = 0;
                for (;;) {
                    const size_t semi = attrs.find(';', from);
                    // Whole fields are compared, so "62;4;22" matches by its second field while
                    // "24" does not. For the last field npos serves as the length and takes the
                    // rest.
                    if (attrs.substr(from, semi == std::string::npos ? semi : semi - from) == "4") return true;
                    if (semi == std::string::npos) return false;
                    from = semi + 1;
                }
            }
        }
        const int left = msLeft(end);
        if (left == 0 || !fill(left)) return false;
    }
}

void Tty::mouse(bool on) {
    if (!terminal_ || mouse_ == on) return;
    // Button presses and releases, in the SGR form.
    write(on ? "\033[?1000h\033[?1006h" : "\033[?1006l\033[?1000l");
    mouse_ = on;
}

// Switches to the alternate screen and back, so the text that was showing returns when the picture
// is done. The flag keeps a repeated call from sending the sequence again.
void Tty::ownScreen(bool on) {
    if (!terminal_ || ownScreen_ == on) return;
    write(on ? "\033[?1049h" : "\033[?1049l");
    ownScreen_ = on;
}

// Bytes already read are decoded before any wait, so several keys from one read come out one per
// call. A timeout of 0 or less looks once without waiting. An unfinished sequence can hold the
// call past its deadline, by kEscWaitMs for each wait.
std::optional<screen::Input> Tty::input(int timeoutMs) {
    const auto end = Clock::now() + std::chrono::milliseconds(timeoutMs);
    for (;;) {
        size_t used = 0;
        while (!bytes_.empty()) {
            const std::optional<screen::Input> k = decodeInput(bytes_, false, &used);
            if (used == 0) break;  // a sequence still coming
            // Bytes that name no input are removed too, and the loop goes on to the next ones.
            bytes_.erase(0, used);
            if (k) return k;
        }
        if (!bytes_.empty()) {
            // The rest of a sequence comes at once, or never.
            if (!fill(kEscWaitMs)) {
                const std::optional<screen::Input> k = decodeInput(bytes_, true, &used);
                // Something is removed even if nothing was reported as used, so the loop always
                // moves on.
                bytes_.erase(0, used ? used : bytes_.size());
                if (k) return k;
            }
            continue;
        }
        if (!fill(msLeft(end))) return std::nullopt;
    }
}

// ---- sixel images

namespace {

// libsixel calls this with each piece of its output; priv is the string that sixelImage passed to
// sixel_output_new.
int writeSixel(char* data, int size, void* priv) {
    static_cast<std::string*>(priv)->append(data, static_cast<size_t>(size));
    return size;
}

// The palette colour nearest to a pixel.
unsigned char nearestColour(std::uint32_t rgb) {
    // The distance is the sum of the squared differences of red, green and blue. On a tie the
    // lower colour number stays, since only a smaller distance replaces it.
    int best = 0;
    long bestDistance = -1;
    for (int c = 0; c < 16; ++c) {
        const std::uint32_t p = paletteRgb(c);
        long d = 0;
        for (int shift : {16, 8, 0}) {
            const long diff = static_cast<long>((rgb >> shift) & 0xFF) - static_cast<long>((p >> shift) & 0xFF);
            d += diff * diff;
        }
        if (bestDistance < 0 || d < bestDistance) {
            best = c;
            bestDistance = d;
        }
    }
    return static_cast<unsigned char>(best);
}

}  // namespace

// Builds the image in memory, and returns an empty string if libsixel fails at any step.
std::string sixelImage(const Picture& picture) {
    std::string out;
    std::array<unsigned char, 16 * 3> palette{};
    for (int c = 0; c < 16; ++c) {
        const std::uint32_t p = paletteRgb(c);
        palette[static_cast<size_t>(c * 3)] = static_cast<unsigned char>(p >> 16);
        palette[static_cast<size_t>(c * 3 + 1)] = static_cast<unsigned char>(p >> 8);
        palette[static_cast<size_t>(c * 3 + 2)] = static_cast<unsigned char>(p);
    }
    // One byte for each pixel, row by row without padding, which is the layout PAL8 announces to
    // the encoder below.
    std::vector<unsigned char> indices(static_cast<size_t>(picture.width) * static_cast<size_t>(picture.height));
    for (int y = 0; y < picture.height; ++y) {
        for (int x = 0; x < picture.width; ++x) {
            indices[static_cast<size_t>(y) * static_cast<size_t>(picture.width) + static_cast<size_t>(x)] =
                nearestColour(picture.at(x, y));
        }
    }
    sixel_dither_t* dither = nullptr;
    sixel_output_t* output = nullptr;
    // The second object is made only if the first succeeded. Both pointers start as null, so the
    // releases below can tell what was made.
    if (SIXEL_SUCCEEDED(sixel_dither_new(&dither, 16, nullptr)) &&
        SIXEL_SUCCEEDED(sixel_output_new(&output, writeSixel, &out, nullptr))) {
        sixel_dither_set_palette(dither, palette.data());
        sixel_dither_set_pixelformat(dither, SIXEL_PIXELFORMAT_PAL8);
        if (!SIXEL_SUCCEEDED(sixel_encode(indices.data(), picture.width, picture.height, 8, dither, output))) {
            // The encoder may have delivered pieces before it failed, and half an image must not
            // reach the terminal.
            out.clear();
        }
    }
    if (output) sixel_output_unref(output);
    if (dither) sixel_dither_unref(dither);
    return out;
}

// ---- the showers of the terminal

namespace {

// Home and clear: the picture or the notice starts at the top left.
constexpr const char* kClear = "\033[H\033[2J";

// What both showers share: the terminal and its keys. The Tty is held jointly, so its destructor
// puts the terminal back only when the last holder lets go.
class TerminalShower : public Shower {
  public:
    explicit TerminalShower(std::shared_ptr<Tty> tty) : tty_(std::move(tty)) {}
    bool hasInput() const override { return true; }
    std::optional<screen::Input> poll(int timeoutMs) override {
        return tty_->input(timeoutMs);
    }

  protected:
    std::shared_ptr<Tty> tty_;
};

class SixelShower : public TerminalShower {
  public:
    using TerminalShower::TerminalShower;
    Display kind() const override { return Display::Sixel; }
    // The list is drawn to a PNM in memory and decoded to pixels, which sixelImage then turns into
    // palette colours. On failure the message takes the picture's place on the cleared screen.
    void show(const std::vector<std::string>& list) override {
        std::string error;
        const auto pnm = renderPnm(list, &error);
        const auto picture = pnm ? decodePnm(*pnm) : std::nullopt;
        if (!picture) {
            tty_->write(std::string(kClear) + "The picture cannot be drawn: " + error + "\r\n");
            return;
        }
        tty_->write(kClear + sixelImage(*picture));
    }
};

// Shows no picture itself: it writes a PNG to the same path at each show and puts a notice, or the
// reason for the failure, on the terminal.
class FileShower : public TerminalShower {
  public:
    FileShower(std::shared_ptr<Tty> tty, std::string path) : TerminalShower(std::move(tty)), path_(std::move(path)) {}
    Display kind() const override { return Display::File; }
    void show(const std::vector<std::string>& list) override {
        std::string error;
        if (writePng(list, path_, &error)) {
            tty_->write(kClear + fileNotice(path_) + "\r\n");
        } else {
            tty_->write(std::string(kClear) + "The picture cannot be written to " + path_ + ": " + error +
                        "; press a key\r\n");
        }
    }

  private:
    std::string path_;
};

}  // namespace

// Has no line end of its own; show() adds it.
std::string fileNotice(const std::string& path) {
    return "Picture written to " + path + "; press a key";
}

std::unique_ptr<Shower> sixelShower(std::shared_ptr<Tty> tty) {
    return std::make_unique<SixelShower>(std::move(tty));
}

std::unique_ptr<Shower> fileShower(std::shared_ptr<Tty> tty, std::string path) {
    return std::make_unique<FileShower>(std::move(tty), std::move(path));
}

}  // namespace bgi::display
