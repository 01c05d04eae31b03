// The program the whole-process tests run under a key script.
//
//   wlib_test_prog input <width> <picture> <auto> <leave> <text>
//       edits <text> in a field at column 10, row 5 behind the prompt
//       "Code: " (white on blue) and prints "<result> <extended> [<text>]"
//   wlib_test_prog form <auto>
//       a form of three fields (drive "A", path "X", name "!"); prints the
//       result, the three texts and the number of fields left in the form
//   wlib_test_prog error <case>
//       makes the bad call of <case>; the library ends the program
//   wlib_test_prog mode <n>
//       W_INIT with the video mode n
#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>
#include <string_view>

#include "screen/screen.hpp"
#include "shell/wlib.hpp"

namespace {

using shell::Windows;

int input(Windows& w, char** argv) {
    std::string text = argv[6];
    const int result = w.W_INPUT(10, 5, std::atoi(argv[2]), "Code: ", text, argv[3], 15, 16,
                                 std::atoi(argv[4]) != 0, std::atoi(argv[5]) != 0);
    std::printf("%d %d [%s]\n", result, w.key_extended ? 1 : 0, text.c_str());
    return 0;
}

int form(Windows& w, bool autoAdvance) {
    std::string drive = "c", path = "\\SOY", name = "run";
    w.W_FIELD(2, 4, 1, "Drive: ", drive, "A", 15, 16);
    w.W_FIELD(2, 5, 10, "Path:  ", path, "XXXXXXXXXX", 15, 16);
    w.W_FIELD(2, 6, 8, "Name:  ", name, "!!!!!!!!", 15, 16);
    const int result = w.W_FORM(autoAdvance);
    std::printf("%d [%s] [%s] [%s] %d\n", result, drive.c_str(), path.c_str(), name.c_str(), w.fieldCount());
    return 0;
}

// The bad calls, by name.
int error(Windows& w, std::string_view which) {
    const std::map<std::string_view, void (*)(Windows&)> cases{
        {"fgcolor", [](Windows& x) { x.W_FGCOLOR(256); }},
        {"bgcolor", [](Windows& x) { x.W_BGCOLOR(-1); }},
        {"gotoxy", [](Windows& x) { x.W_GOTOXY(80, 3); }},
        {"dsp1", [](Windows& x) { x.W_DSP1(2, 25, 'x'); }},
        {"border-type", [](Windows& x) { x.BORDER(2, 2, 10, 5, 6, false); }},
        {"border-fit-cols", [](Windows& x) { x.BORDER(75, 2, 6, 5, 1, false); }},
        {"def-small", [](Windows& x) { x.W_DEF(2, 5, true); }},
        {"def-small-plain", [](Windows& x) { x.W_DEF(5, 0, false); }},
        {"def-large", [](Windows& x) { x.W_DEF(81, 5, false); }},
        {"def-16",
         [](Windows& x) {
             for (int i = 0; i < 16; ++i) x.W_DEF(10, 5, true);
         }},
        {"open-0", [](Windows& x) { x.W_OPEN(0, 2, 2, true, 7, 1, 7, 0); }},
        {"open-16", [](Windows& x) { x.W_OPEN(16, 2, 2, true, 7, 1, 7, 0); }},
        {"open-undefined", [](Windows& x) { x.W_OPEN(3, 2, 2, true, 7, 1, 7, 0); }},
        {"open-twice",
         [](Windows& x) {
             const int n = x.W_DEF(10, 5, true);
             x.W_OPEN(n, 2, 2, true, 7, 1, 7, 0);
             x.W_OPEN(n, 30, 2, true, 7, 1, 7, 0);
         }},
        {"open-fit",
         [](Windows& x) {
             const int n = x.W_DEF(16, 5, true);
             x.W_OPEN(n, 70, 2, true, 7, 1, 7, 0);
         }},
        {"border-fit-rows", [](Windows& x) { x.BORDER(10, 20, 20, 6, 2, true); }},
    };
    const auto c = cases.find(which);
    if (c == cases.end()) return 2;
    c->second(w);
    std::printf("returned\n");
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    const std::string_view mode = argc > 1 ? argv[1] : "";
    Windows w(screen::console());
    if (mode == "mode" && argc == 3) {
        w.videoModeOverride = std::atoi(argv[2]);
        w.W_INIT();
        std::printf("colour %d\n", w.colourScreen() ? 1 : 0);
        return 0;
    }
    w.W_INIT();
    // Some text for the boxes to cover.
    for (int r = 0; r < 25; ++r) w.W_PUTABS(0, r, std::string(80, static_cast<char>('a' + r % 26)));
    if (mode == "input" && argc == 7) return input(w, argv);
    if (mode == "form" && argc == 3) return form(w, std::atoi(argv[2]) != 0);
    if (mode == "error" && argc == 3) return error(w, argv[2]);
    return 2;
}
