// A graph program in small for the whole-process tests: a text screen, a
// picture, keys read while it is shown, and the text screen again.
//
//   bgi_show_prog headless   a key on the text screen, then a picture that
//                            changes between two key waits
//   bgi_show_prog terminal   one picture and one key, the back end chosen
//                            from the environment; writes "<display> <key>"
//                            to show.txt
//   bgi_show_prog textmode   a picture, the text screen between two
//                            pictures (restorecrtmode, setgraphmode) and a
//                            second picture, then graphics closed and
//                            opened again for a third, a key each; writes
//                            "<display> <keys>" to show.txt
#include <cstdio>
#include <cstring>
#include <fstream>

#include "bgi/bgi.hpp"
#include "screen/screen.hpp"

namespace {

const char* name(bgi::Display d) {
    switch (d) {
        case bgi::Display::Headless: return "headless";
        case bgi::Display::Window: return "window";
        case bgi::Display::Sixel: return "sixel";
        case bgi::Display::File: return "file";
    }
    return "?";
}

void open() {
    int driver = bgi::DETECT, mode = 0;
    bgi::initgraph(&driver, &mode, "");
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) return 2;
    screen::Screen& scr = screen::console();
    scr.putText(0, 0, "Text screen before the picture", 0x1E);
    if (std::strcmp(argv[1], "headless") == 0) {
        scr.readKey();
        open();
        bgi::setfillstyle(bgi::SOLID_FILL, bgi::RED);
        bgi::bar(10, 10, 100, 100);
        const int first = bgi::readkey();
        bgi::setfillstyle(bgi::SOLID_FILL, bgi::GREEN);
        bgi::bar(200, 10, 300, 100);
        const int second = bgi::readkey();
        bgi::closegraph();
        char line[40];
        std::snprintf(line, sizeof line, "keys %d %d", first, second);
        scr.putText(0, 1, line, 0x07);
        return 0;
    }
    if (std::strcmp(argv[1], "terminal") == 0) {
        scr.present();
        open();
        bgi::setfillstyle(bgi::SOLID_FILL, bgi::LIGHTRED);
        bgi::bar(10, 10, 100, 100);
        const int key = bgi::readkey();
        const auto shown = bgi::currentDisplay();
        bgi::closegraph();
        std::ofstream("show.txt") << (shown ? name(*shown) : "none") << ' ' << key << '\n';
        scr.putText(0, 2, "Back on the text screen", 0x07);
        scr.present();
        return 0;
    }
    if (std::strcmp(argv[1], "textmode") == 0) {
        scr.present();
        open();
        bgi::setfillstyle(bgi::SOLID_FILL, bgi::LIGHTRED);
        bgi::bar(10, 10, 100, 100);
        const int first = bgi::readkey();
        const auto shown = bgi::currentDisplay();
        bgi::restorecrtmode();
        scr.putText(0, 3, "Text mode between pictures", 0x07);
        const int second = bgi::readkey();
        bgi::setgraphmode(bgi::getgraphmode());
        bgi::setfillstyle(bgi::SOLID_FILL, bgi::GREEN);
        bgi::bar(200, 10, 300, 100);
        const int third = bgi::readkey();
        bgi::closegraph();
        open();  // graphics opened again, for the next graph
        bgi::bar(400, 10, 500, 100);
        const int fourth = bgi::readkey();
        bgi::closegraph();
        std::ofstream("show.txt") << (shown ? name(*shown) : "none") << ' ' << first << ' ' << second << ' '
                                  << third << ' ' << fourth << '\n';
        scr.putText(0, 2, "Back on the text screen", 0x07);
        scr.present();
        return 0;
    }
    return 2;
}
