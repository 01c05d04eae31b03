// The program the terminal tests run in a pseudo-terminal.  It shows a
// small screen (a double-lined box titled in yellow on blue, a blinking
// word, a grey last row), writes
// "ready" to the record file and then:
//
//   terminal_test_prog events <record>    records every key and mouse event
//                                         until Ctrl-Q, showing each key's
//                                         character in column 11 of row 4;
//                                         keys 'h', 'b' and 'u' make the
//                                         cursor hidden, a block or a line
//   terminal_test_prog suspend <record>   after a key hands the terminal to
//                                         a child that shows the terminal's
//                                         modes and a line and sleeps 3 s,
//                                         takes it back ("resumed"), ends on
//                                         a key; with a third argument it
//                                         leaves the taking back to that key
//   terminal_test_prog end <record> <how> ends by return, std::exit or (wait)
//                                         a signal while waiting for a key
//   terminal_test_prog poll <record> <ms> tests for a key until one comes or
//                                         the time is up ("key ..." or "none")
//
// Record lines: "key <scan> <char> <shift>" in hex, "mouse <press|release|
// move> <button> <buttons> <col> <row>".
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "dos/dos.hpp"
#include "screen/screen.hpp"

namespace {

std::FILE* record = nullptr;

void note(const std::string& line) {
    std::fprintf(record, "%s\n", line.c_str());
    std::fflush(record);
}

std::string keyLine(const screen::Key& k) {
    char text[32];
    std::snprintf(text, sizeof text, "key %02x %02x %02x", k.scan, k.ch, k.shift);
    return text;
}

std::string mouseLine(const screen::MouseEvent& e) {
    const char* action = e.action == screen::MouseAction::Press     ? "press"
                         : e.action == screen::MouseAction::Release ? "release"
                                                                    : "move";
    return std::string("mouse ") + action + " " + std::to_string(e.button) + " " +
           std::to_string(e.buttons) + " " + std::to_string(e.col) + " " + std::to_string(e.row);
}

void drawScreen(screen::Screen& s) {
    s.clear(0x07);
    s.fill(screen::Rect{0, 0, 40, 5}, screen::Cell{' ', 0x1F});
    s.put(0, 0, 0xC9, 0x1F);
    for (int c = 1; c < 39; ++c) s.put(c, 0, 0xCD, 0x1F);
    s.put(39, 0, 0xBB, 0x1F);
    s.putText(2, 0, " Trial plots ", 0x1E);
    s.putText(2, 2, "Plot 12: maize, 7.5 plants/m", 0x1F);
    s.put(30, 2, 0xFD, 0x1F);  // the superscript 2
    s.putText(50, 2, "frost", 0x8C);  // blinking light red
    s.putText(0, 24, "row 25 ends here", 0x70);
    s.setCursor(2, 3);
}

int events() {
    auto& s = screen::console();
    for (;;) {
        const screen::Event e = s.waitEvent();
        if (const auto* k = std::get_if<screen::Key>(&e)) {
            if (k->ch == 0x11) return 0;  // Ctrl-Q
            s.put(10, 3, k->ch ? k->ch : '*', 0x1F);
            if (k->ch == 'h') s.setCursorShape(screen::CursorShape::Hidden);
            if (k->ch == 'b') s.setCursorShape(screen::CursorShape::Block);
            if (k->ch == 'u') s.setCursorShape(screen::CursorShape::Underline);
            note(keyLine(*k));
        } else {
            note(mouseLine(std::get<screen::MouseEvent>(e)));
        }
    }
}

int suspendAndResume(bool resume) {
    auto& s = screen::console();
    s.readKey();
    s.suspend();
    dos::run("/bin/sh", {"-c", "stty -a; echo plain text from the child; exec sleep 3"});
    if (resume) s.resume();
    note("resumed");
    s.readKey();
    return 0;
}

int pollFor(int ms) {
    auto& s = screen::console();
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
    long polls = 0;
    while (std::chrono::steady_clock::now() < end) {
        ++polls;
        if (const auto k = s.testKey()) {
            note(keyLine(s.readKey()));
            return 0;
        }
    }
    note("none " + std::to_string(polls));
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 3) return 2;
    const std::string_view mode = argv[1];
    auto& s = screen::console();
    record = std::fopen(argv[2], "a");
    if (!record) return 2;
    drawScreen(s);
    s.present();
    note("ready");
    if (mode == "events") return events();
    if (mode == "suspend") return suspendAndResume(argc < 4);
    if (mode == "poll" && argc == 4) return pollFor(std::atoi(argv[3]));
    if (mode == "end" && argc == 4) {
        const std::string_view how = argv[3];
        if (how == "exit") std::exit(3);
        if (how == "wait") s.readKey();
        return 0;
    }
    return 2;
}
