// The picture in a window of its own on a graphical desktop, through SDL2:
// 640x480, the picture's pixels one to one, and the window's keys and
// mouse buttons as the PC gives them.

#include <SDL.h>
#include <fcntl.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <string>

#include "bgi/display.hpp"
#include "screen/cp437.hpp"
#include "screen/screen.hpp"

namespace bgi::display {

namespace {

// The key names of the keys that type no character.
const char* specialName(SDL_Keycode code) {
    switch (code) {
        case SDLK_RETURN:
        case SDLK_KP_ENTER: return "Enter";
        case SDLK_ESCAPE: return "Esc";
        case SDLK_BACKSPACE: return "Backspace";
        case SDLK_TAB: return "Tab";
        case SDLK_INSERT: return "Ins";
        case SDLK_DELETE: return "Del";
        case SDLK_HOME: return "Home";
        case SDLK_END: return "End";
        case SDLK_PAGEUP: return "PgUp";
        case SDLK_PAGEDOWN: return "PgDn";
        case SDLK_UP: return "Up";
        case SDLK_DOWN: return "Down";
        case SDLK_LEFT: return "Left";
        case SDLK_RIGHT: return "Right";
        case SDLK_F1: return "F1";
        case SDLK_F2: return "F2";
        case SDLK_F3: return "F3";
        case SDLK_F4: return "F4";
        case SDLK_F5: return "F5";
        case SDLK_F6: return "F6";
        case SDLK_F7: return "F7";
        case SDLK_F8: return "F8";
        case SDLK_F9: return "F9";
        case SDLK_F10: return "F10";
        case SDLK_F11: return "F11";
        case SDLK_F12: return "F12";
        default: return nullptr;
    }
}

std::string prefix(Uint16 mod, bool withShift) {
    std::string out;
    if (mod & KMOD_CTRL) out += "Ctrl-";
    if (withShift && (mod & KMOD_SHIFT)) out += "Shift-";
    if (mod & KMOD_ALT) out += "Alt-";
    return out;
}

int pcButtons(Uint32 state) {
    int b = 0;
    if (state & SDL_BUTTON_LMASK) b |= 1;
    if (state & SDL_BUTTON_RMASK) b |= 2;
    if (state & SDL_BUTTON_MMASK) b |= 4;
    return b;
}

int pcButton(Uint8 button) {
    switch (button) {
        case SDL_BUTTON_LEFT: return 1;
        case SDL_BUTTON_RIGHT: return 2;
        case SDL_BUTTON_MIDDLE: return 4;
        default: return 0;
    }
}

class Window : public Shower {
  public:
    explicit Window(SDL_Window* window) : window_(window) { SDL_StartTextInput(); }
    ~Window() override {
        SDL_StopTextInput();
        SDL_DestroyWindow(window_);
    }
    Display kind() const override { return Display::Window; }
    bool hasInput() const override { return true; }

    void show(const std::vector<std::string>& list) override {
        const auto pnm = renderPnm(list);
        if (const auto picture = pnm ? decodePnm(*pnm) : std::nullopt) picture_ = *picture;
        paint();
    }

    std::optional<screen::Input> poll(int timeoutMs) override {
        SDL_Event e;
        bool any = timeoutMs > 0 ? SDL_WaitEventTimeout(&e, timeoutMs) : SDL_PollEvent(&e);
        while (any) {
            if (auto in = translate(e)) return in;
            any = SDL_PollEvent(&e);
        }
        return std::nullopt;
    }

    void hide() override { SDL_HideWindow(window_); }
    void unhide() override {
        SDL_ShowWindow(window_);
        paint();
    }

    std::optional<Picture> surface() const {
        SDL_Surface* s = SDL_GetWindowSurface(window_);
        if (!s) return std::nullopt;
        SDL_Surface* rgb = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_RGB24, 0);
        if (!rgb) return std::nullopt;
        Picture p;
        p.width = rgb->w;
        p.height = rgb->h;
        p.rgb.resize(static_cast<size_t>(p.width) * static_cast<size_t>(p.height) * 3);
        SDL_LockSurface(rgb);
        for (int y = 0; y < p.height; ++y) {
            std::memcpy(p.rgb.data() + static_cast<size_t>(y) * static_cast<size_t>(p.width) * 3,
                        static_cast<const Uint8*>(rgb->pixels) + static_cast<size_t>(y) * static_cast<size_t>(rgb->pitch),
                        static_cast<size_t>(p.width) * 3);
        }
        SDL_UnlockSurface(rgb);
        SDL_FreeSurface(rgb);
        return p;
    }

  private:
    void paint() {
        SDL_Surface* target = SDL_GetWindowSurface(window_);
        if (!target) return;
        if (picture_.width > 0) {
            SDL_Surface* source = SDL_CreateRGBSurfaceWithFormatFrom(
                picture_.rgb.data(), picture_.width, picture_.height, 24, picture_.width * 3,
                SDL_PIXELFORMAT_RGB24);
            if (source) {
                SDL_BlitSurface(source, nullptr, target, nullptr);
                SDL_FreeSurface(source);
            }
        } else {
            SDL_FillRect(target, nullptr, SDL_MapRGB(target->format, 0, 0, 0));
        }
        SDL_UpdateWindowSurface(window_);
    }

    std::optional<screen::Input> translate(const SDL_Event& e) {
        switch (e.type) {
            case SDL_QUIT: return keyNamed("Esc");
            case SDL_WINDOWEVENT:
                if (e.window.event == SDL_WINDOWEVENT_CLOSE) return keyNamed("Esc");
                if (e.window.event == SDL_WINDOWEVENT_EXPOSED || e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) {
                    paint();
                }
                return std::nullopt;
            case SDL_KEYDOWN: {
                skipText_ = false;
                const SDL_Keycode code = e.key.keysym.sym;
                const Uint16 mod = e.key.keysym.mod;
                if (const char* name = specialName(code)) {
                    if (auto k = keyNamed(prefix(mod, true) + name)) return k;
                    return keyNamed(name);
                }
                if ((mod & (KMOD_CTRL | KMOD_ALT)) && code > 32 && code < 127) {
                    // Ctrl and Alt with a character key: no text comes for it
                    // that the program should see.
                    skipText_ = true;
                    return keyNamed(prefix(mod, false) + static_cast<char>(code));
                }
                return std::nullopt;
            }
            case SDL_TEXTINPUT: {
                if (skipText_) {
                    skipText_ = false;
                    return std::nullopt;
                }
                // One typed character a key; a text of several comes as
                // several events only rarely (input methods), the first is kept.
                const unsigned char* t = reinterpret_cast<const unsigned char*>(e.text.text);
                char32_t cp = t[0];
                if (t[0] >= 0xC0) {
                    const int n = t[0] >= 0xF0 ? 4 : t[0] >= 0xE0 ? 3 : 2;
                    cp = t[0] & (0x7F >> n);
                    for (int i = 1; i < n && t[i]; ++i) cp = cp << 6 | (t[i] & 0x3F);
                }
                if (const auto pc = cp437::fromUnicode(cp)) return screen::typedKey(*pc);
                return std::nullopt;
            }
            case SDL_MOUSEBUTTONDOWN:
            case SDL_MOUSEBUTTONUP: {
                int held = pcButtons(SDL_GetMouseState(nullptr, nullptr));
                // The state may lag behind the event: the event's button counts.
                const int b = pcButton(e.button.button);
                held = e.type == SDL_MOUSEBUTTONUP ? held & ~b : held | b;
                return screen::MouseInput{e.button.x * screen::kCols / screenWidth,
                                          e.button.y * screen::kRows / screenHeight, held,
                                          e.button.timestamp / 1000.0};
            }
            default: return std::nullopt;
        }
    }

    SDL_Window* window_;
    Picture picture_;
    bool skipText_ = false;
};

}  // namespace

namespace {

// SDL's video drivers that show nothing anywhere: SDL falls back to one of
// them when no display answers, and then there is no window and the
// picture goes the terminal's way.  A driver named in SDL_VIDEODRIVER is
// taken as asked (the window's tests stand in a desktop by the offscreen
// driver).
bool showsNothing(const char* driver) {
    const char* asked = std::getenv("SDL_VIDEODRIVER");
    if (asked && *asked) return false;
    return !driver || std::strcmp(driver, "offscreen") == 0 || std::strcmp(driver, "dummy") == 0;
}

// Standard error goes nowhere while SDL looks for a display: SDL and the
// libraries under it (Wayland, X) write their complaints there, onto the
// user's terminal, when no display answers.
class QuietStderr {
  public:
    QuietStderr() : saved_(::dup(2)) {
        const int null = ::open("/dev/null", O_WRONLY | O_CLOEXEC);
        if (saved_ >= 0 && null >= 0) ::dup2(null, 2);
        if (null >= 0) ::close(null);
    }
    ~QuietStderr() {
        if (saved_ < 0) return;
        ::dup2(saved_, 2);
        ::close(saved_);
    }
    QuietStderr(const QuietStderr&) = delete;
    QuietStderr& operator=(const QuietStderr&) = delete;

  private:
    int saved_;
};

void noLog(void*, int, SDL_LogPriority, const char*) {}

}  // namespace

std::unique_ptr<Shower> openWindow(const std::string& title) {
    SDL_Window* w = nullptr;
    {
        QuietStderr quiet;
        SDL_LogSetOutputFunction(noLog, nullptr);
        if (!SDL_WasInit(SDL_INIT_VIDEO) && SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return nullptr;
        if (showsNothing(SDL_GetCurrentVideoDriver())) {
            SDL_QuitSubSystem(SDL_INIT_VIDEO);
            return nullptr;
        }
        w = SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, screenWidth,
                             screenHeight, SDL_WINDOW_SHOWN);
    }
    if (!w) return nullptr;
    if (!SDL_GetWindowSurface(w)) {
        SDL_DestroyWindow(w);
        return nullptr;
    }
    return std::make_unique<Window>(w);
}

std::optional<Picture> windowSurface(Shower& window) {
    if (auto* w = dynamic_cast<Window*>(&window)) return w->surface();
    return std::nullopt;
}

}  // namespace bgi::display
