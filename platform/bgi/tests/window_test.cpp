// The picture in a window (SDL's offscreen video driver stands in for a
// desktop): what the window shows, and its keys and buttons beside the key
// script's.  The text screen is the headless one of a key script, made once
// for this test program, so everything is one test.

#include <SDL.h>

#include <cstdlib>
#include <cstring>
#include <string>

#include "bgi/display.hpp"
#include "picture.hpp"

namespace {

using vortatest::writeText;

SDL_Event keyDown(SDL_Keycode code, Uint16 mod = KMOD_NONE) {
    SDL_Event e{};
    e.type = SDL_KEYDOWN;
    e.key.state = SDL_PRESSED;
    e.key.keysym.sym = code;
    e.key.keysym.mod = mod;
    return e;
}

SDL_Event text(const char* utf8) {
    SDL_Event e{};
    e.type = SDL_TEXTINPUT;
    std::strncpy(e.text.text, utf8, sizeof e.text.text - 1);
    return e;
}

SDL_Event button(Uint32 type, Uint8 which) {
    SDL_Event e{};
    e.type = type;
    e.button.button = which;
    e.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
    e.button.x = 320;
    e.button.y = 240;
    return e;
}

struct EventCase {
    const char* name;
    std::vector<SDL_Event> events;
    std::vector<int> readkeys;  // what readkey gives, call by call
};

class Window : public vortatest::ScratchDirTest {};

TEST_F(Window, ShowsThePictureAndTakesKeysButtonsAndTheScript) {
    ::setenv("SDL_VIDEODRIVER", "offscreen", 1);
    ::unsetenv("VORTA_SCREEN");
    ::unsetenv("VORTA_KEYS_FD");
    writeText(dir_ / "keys.txt", "text:q\nEsc\n");
    ::setenv("VORTA_KEYS", (dir_ / "keys.txt").c_str(), 1);

    bgi::forceDisplay(bgi::Display::Window);
    int driver = bgi::DETECT, mode = 0;
    bgi::initgraph(&driver, &mode, "");
    ASSERT_EQ(bgi::graphresult(), bgi::grOk);
    ASSERT_EQ(bgi::currentDisplay(), bgi::Display::Window) << "no window: " << SDL_GetError();
    bgi::display::Shower* window = bgi::display::current();

    // The picture the window shows is the PNG of the same list, pixel for
    // pixel; a changed list is shown again at the next key test.
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round == 0 ? "first picture" : "changed picture");
        if (round == 0) {
            bgi::setbkcolor(bgi::CYAN);
            bgi::setfillstyle(bgi::LTSLASH_FILL, bgi::RED);
            bgi::bar(20, 30, 300, 200);
            bgi::settextstyle(bgi::TRIPLEX_FONT, bgi::HORIZ_DIR, 2);
            bgi::outtextxy(40, 300, "Nitrate");
        } else {
            bgi::setcolor(bgi::YELLOW);
            bgi::circle(500, 300, 60);
        }
        EXPECT_FALSE(bgi::mouseReleased());  // a look at the input shows the picture
        const auto shown = bgi::display::windowSurface(*window);
        ASSERT_TRUE(shown);
        const bgitest::Png png = bgitest::picture();
        ASSERT_EQ(shown->width, png.width);
        ASSERT_EQ(shown->height, png.height);
        EXPECT_TRUE(shown->rgb == png.rgb) << "the window differs from the PNG";
    }

    const EventCase cases[] = {
        {"an extended key gives 0 and its scan code", {keyDown(SDLK_PAGEDOWN)}, {0, 0x51}},
        {"F2", {keyDown(SDLK_F2)}, {0, 0x3C}},
        {"left arrow", {keyDown(SDLK_LEFT)}, {0, 0x4B}},
        {"Esc", {keyDown(SDLK_ESCAPE)}, {27}},
        {"Enter", {keyDown(SDLK_RETURN)}, {13}},
        {"a typed character", {keyDown(SDLK_a), text("a")}, {'a'}},
        {"Alt-X, its text left out", {keyDown(SDLK_x, KMOD_LALT), text("x")}, {0, 0x2D}},
        {"two keys in order", {keyDown(SDLK_UP), text("7")}, {0, 0x48, '7'}},
    };
    for (const EventCase& c : cases) {
        SCOPED_TRACE(c.name);
        for (SDL_Event e : c.events) ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError();
        for (const int want : c.readkeys) EXPECT_EQ(bgi::readkey(), want);
    }

    // A button release ends a picture; a press alone does not.
    SDL_Event press = button(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT);
    SDL_PushEvent(&press);
    EXPECT_FALSE(bgi::mouseReleased());
    SDL_Event release = button(SDL_MOUSEBUTTONUP, SDL_BUTTON_LEFT);
    SDL_PushEvent(&release);
    EXPECT_TRUE(bgi::mouseReleased());
    EXPECT_FALSE(bgi::mouseReleased());

    // With the window quiet, the key script's keys come.
    EXPECT_EQ(bgi::readkey(), 'q');
    EXPECT_EQ(bgi::readkey(), 27);

    bgi::closegraph();
    EXPECT_FALSE(bgi::currentDisplay());
    ::unsetenv("VORTA_KEYS");
}

}  // namespace
