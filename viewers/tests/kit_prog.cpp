// A small screen program for the kit's whole-process tests: the first
// argument names what it does.
//   nest N     opens N nested windows, then waits for a key
//   halt TEXT  a message box that halts
#include <cstdlib>
#include <string>

#include "kebplot_kit.hpp"

using namespace kebplot;

int main(int argc, char** argv) {
    const std::string what = argc > 1 ? argv[1] : "";
    if (what == "nest" && argc > 2) {
        const int n = std::atoi(argv[2]);
        for (int i = 1; i <= n; ++i) {
            ++gLevel;
            PushScreen(gLevel);
            ShowMemory();
            OpenWindow(2 * i, i + 1, 2 * i + 30, i + 6, colour::White, colour::Blue, 1, true,
                       "Window " + std::to_string(i));
        }
        KitScreen().readKey();
        while (gLevel > 0) {
            PopScreen(gLevel);
            --gLevel;
        }
        return 0;
    }
    if (what == "halt" && argc > 2) {
        MessageBox(argv[2], true);
        return 0;
    }
    return 2;
}
