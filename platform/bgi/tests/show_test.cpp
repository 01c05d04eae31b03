// Whole programs showing pictures: headless under a key script (pictures
// and lists numbered like the frames), and on a pseudo-terminal without a
// desktop (sixel graphics when the terminal answers that it has them, else
// a PNG file named on the terminal).

#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "bgi/bgi.hpp"
#include "dos/dos.hpp"
#include "picture.hpp"
#include "vorta/scripted.hpp"

namespace {

namespace fs = std::filesystem;
using vortatest::lines;
using vortatest::readText;

const fs::path prog = BGI_SHOW_PROG;

class HeadlessProgram : public vortatest::ScriptedProgramTest {};

TEST_F(HeadlessProgram, LeavesAPictureAndAListBesideEachFrameOfAGraphicsWait) {
    const Result r = run(prog, {"headless"}, "Enter\na\nb\n");
    ASSERT_EQ(r.code, 0) << r.err;

    // Frame 1 is the text screen's key, 2 and 3 the picture's, 4 the exit.
    std::vector<std::string> headers;
    for (const Frame& f : frames()) headers.push_back(f.header.substr(0, f.header.find(" cursor")));
    ASSERT_EQ(headers, (std::vector<std::string>{"--- bgi_show_prog 1 key", "--- bgi_show_prog 2 key",
                                                 "--- bgi_show_prog 3 key", "--- bgi_show_prog 4 exit"}));
    EXPECT_EQ(frames().back().rows[1].rfind("keys 97 98", 0), 0u);

    for (const int n : {1, 4}) {
        EXPECT_FALSE(fs::exists(dir_ / ("screen.txt-" + std::to_string(n) + ".png"))) << n;
        EXPECT_FALSE(fs::exists(dir_ / ("screen.txt-" + std::to_string(n) + ".txt"))) << n;
    }
    struct Wait {
        int frame;
        size_t bars;
        bool greenShown;
    };
    for (const Wait& w : {Wait{2, 1, false}, Wait{3, 2, true}}) {
        SCOPED_TRACE(w.frame);
        const std::string base = "screen.txt-" + std::to_string(w.frame);
        const auto list = lines(readText(dir_ / (base + ".txt")));
        size_t bars = 0;
        for (const std::string& l : list) bars += l.rfind("bar ", 0) == 0;
        EXPECT_EQ(bars, w.bars);
        const bgitest::Png png = bgitest::readPng(dir_ / (base + ".png"));
        EXPECT_EQ(png.at(50, 50), bgi::paletteRgb(bgi::RED));
        EXPECT_EQ(png.at(250, 50), bgi::paletteRgb(w.greenShown ? bgi::GREEN : bgi::BLACK));
        // The list replays to the same picture.
        ASSERT_TRUE(bgi::writePng(list, dir_ / "replayed.png"));
        EXPECT_EQ(readText(dir_ / "replayed.png"), readText(dir_ / (base + ".png")));
    }
}

// ---- on a pseudo-terminal

using Clock = std::chrono::steady_clock;

// The program on a pseudo-terminal of 100x30, killed if it outlives the test.
class PtyProgram {
  public:
    PtyProgram(const fs::path& dir, const std::vector<std::string>& args,
               const std::vector<std::pair<const char*, const char*>>& env = {}) {
        struct winsize ws {};
        ws.ws_col = 100;
        ws.ws_row = 30;
        pid_ = ::forkpty(&master_, nullptr, nullptr, &ws);
        if (pid_ == 0) {
            if (::chdir(dir.c_str()) != 0) ::_exit(126);
            for (const char* v : {"DISPLAY", "WAYLAND_DISPLAY", "VORTA_KEYS", "VORTA_KEYS_FD", "VORTA_SCREEN",
                                  "ESCDELAY"}) {
                ::unsetenv(v);
            }
            ::setenv("TERM", "xterm", 1);
            for (const auto& [name, value] : env) ::setenv(name, value, 1);
            std::vector<char*> argv{const_cast<char*>(prog.c_str())};
            for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
            argv.push_back(nullptr);
            ::execv(prog.c_str(), argv.data());
            ::_exit(127);
        }
    }
    ~PtyProgram() {
        if (pid_ > 0 && !exited_) {
            ::kill(pid_, SIGKILL);
            ::waitpid(pid_, nullptr, 0);
        }
        if (master_ >= 0) ::close(master_);
    }
    bool started() const { return pid_ > 0; }

    // Reads until `text` has come (after `from`) or the time is up.
    bool readUntil(const std::string& text, size_t from = 0, int ms = 5000) {
        const auto end = Clock::now() + std::chrono::milliseconds(ms);
        while (out_.find(text, from) == std::string::npos) {
            if (!readSome(end)) return false;
        }
        return true;
    }
    // Reads until the program closes the terminal; its exit status.
    int finish(int ms = 5000) {
        const auto end = Clock::now() + std::chrono::milliseconds(ms);
        while (readSome(end)) {
        }
        for (;;) {
            int status = 0;
            const pid_t r = ::waitpid(pid_, &status, WNOHANG);
            if (r == pid_) {
                exited_ = true;
                return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
            }
            if (Clock::now() > end) return -1;
            ::usleep(10000);
        }
    }
    void send(const std::string& bytes) const {
        if (::write(master_, bytes.data(), bytes.size()) != static_cast<ssize_t>(bytes.size())) {
            ADD_FAILURE() << "cannot write to the terminal";
        }
    }
    const std::string& output() const { return out_; }

  private:
    bool readSome(Clock::time_point end) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(end - Clock::now()).count();
        if (left <= 0) return false;
        struct pollfd p {master_, POLLIN, 0};
        if (::poll(&p, 1, static_cast<int>(left)) <= 0) return false;
        char buf[4096];
        const ssize_t n = ::read(master_, buf, sizeof buf);
        if (n <= 0) return false;  // EIO: the program has closed the terminal
        out_.append(buf, static_cast<size_t>(n));
        return true;
    }

    int master_ = -1;
    pid_t pid_ = -1;
    bool exited_ = false;
    std::string out_;
};

struct TerminalCase {
    const char* name;
    const char* answer;  // to the device attributes question; nullptr: silence
    const char* display;
    std::vector<std::pair<const char*, const char*>> env = {};
};

// What a terminal keeps on its first screen: the bytes written while its
// second (alternate) screen was off.
std::string firstScreenText(const std::string& out) {
    std::string kept;
    bool second = false;
    for (size_t i = 0; i < out.size();) {
        if (out.compare(i, 8, "\033[?1049h") == 0 || out.compare(i, 8, "\033[?1049l") == 0) {
            second = out[i + 7] == 'h';
            i += 8;
            continue;
        }
        if (!second) kept += out[i];
        ++i;
    }
    return kept;
}

class TerminalProgram : public vortatest::ScratchDirTest {};

TEST_F(TerminalProgram, ShowsThePictureTheTerminalCanShowAndRedrawsTheScreenAfterTheKey) {
    const TerminalCase cases[] = {
        {"a terminal that does not answer", nullptr, "file"},
        {"a terminal without sixel graphics", "\033[?62;22c", "file"},
        {"a terminal with sixel graphics", "\033[?62;4;22c", "sixel"},
        // No X server answers on display 99: the window cannot open.
        {"a desktop whose window fails, in a plain terminal", "\033[?62;22c", "file",
         {{"DISPLAY", ":99"}, {"SDL_VIDEODRIVER", "x11"}}},
        // SDL left to choose its driver: one that shows nothing (offscreen,
        // dummy) is no window, and SDL's complaints stay off the terminal.
        {"a desktop that is gone, SDL's own choice", "\033[?62;22c", "file", {{"DISPLAY", ":99"}}},
        {"a desktop that is gone, in a sixel terminal", "\033[?62;4;22c", "sixel",
         {{"DISPLAY", ":99"}, {"WAYLAND_DISPLAY", "wayland-99"}}},
    };
    for (const TerminalCase& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove(dir_ / "BGI_SHOW_PROG.PNG");
        fs::remove(dir_ / "show.txt");
        PtyProgram p(dir_, {"terminal"}, c.env);
        ASSERT_TRUE(p.started());
        ASSERT_TRUE(p.readUntil("Text screen before the picture")) << p.output();
        ASSERT_TRUE(p.readUntil("\033[c")) << "no device attributes question";
        if (c.answer) p.send(c.answer);
        const size_t asked = p.output().find("\033[c");
        const bool file = std::string(c.display) == "file";
        const std::string notice = "Picture written to " + (dir_ / "BGI_SHOW_PROG.PNG").string() + "; press a key";
        if (file) {
            ASSERT_TRUE(p.readUntil(notice, asked)) << p.output().substr(asked);
        } else {
            ASSERT_TRUE(p.readUntil("\033P", asked)) << "no sixel image";
            ASSERT_TRUE(p.readUntil("\033\\", p.output().find("\033P", asked))) << "the sixel image does not end";
        }
        const size_t beforeKey = p.output().size();
        p.send("x");
        ASSERT_TRUE(p.readUntil("Back on the text screen", beforeKey)) << p.output().substr(beforeKey);
        EXPECT_EQ(p.finish(), 0);
        EXPECT_EQ(readText(dir_ / "show.txt"), std::string(c.display) + " 120\n");
        // What the terminal keeps once the program has ended holds neither
        // the notice nor the image, nor a word from SDL.
        const std::string kept = firstScreenText(p.output());
        EXPECT_EQ(kept.find("Picture written"), std::string::npos) << kept;
        EXPECT_EQ(kept.find("\033P"), std::string::npos) << "the sixel image";
        for (const char* word : {"SDL", "XDG_RUNTIME_DIR", "rror"}) {
            EXPECT_EQ(p.output().find(word), std::string::npos) << word << ": " << p.output();
        }
        // The text screen comes back whole, not only what changed.
        EXPECT_NE(p.output().find("Text screen before the picture", beforeKey), std::string::npos);
        EXPECT_EQ(fs::exists(dir_ / "BGI_SHOW_PROG.PNG"), file);
        if (file) {
            const bgitest::Png png = bgitest::readPng(dir_ / "BGI_SHOW_PROG.PNG");
            EXPECT_EQ(png.at(50, 50), bgi::paletteRgb(bgi::LIGHTRED));
            EXPECT_EQ(png.at(150, 50), bgi::paletteRgb(bgi::BLACK));
        }
    }
}

TEST_F(TerminalProgram, TextModeBetweenPicturesHasTheTerminalAndItsKeys) {
    PtyProgram p(dir_, {"textmode"});
    ASSERT_TRUE(p.started());
    ASSERT_TRUE(p.readUntil("\033[c")) << p.output();
    p.send("\033[?62;22c");
    const std::string notice = "Picture written to " + (dir_ / "BGI_SHOW_PROG.PNG").string() + "; press a key";
    ASSERT_TRUE(p.readUntil(notice)) << p.output();
    size_t at = p.output().size();
    p.send("x");
    ASSERT_TRUE(p.readUntil("Text mode between pictures", at)) << p.output().substr(at);
    EXPECT_NE(p.output().find("Text screen before the picture", at), std::string::npos) << "not redrawn whole";
    at = p.output().size();
    p.send("y");
    ASSERT_TRUE(p.readUntil(notice, at)) << "no second picture: " << p.output().substr(at);
    const bgitest::Png png = bgitest::readPng(dir_ / "BGI_SHOW_PROG.PNG");
    EXPECT_EQ(png.at(250, 50), bgi::paletteRgb(bgi::GREEN));
    EXPECT_EQ(png.at(50, 50), bgi::paletteRgb(bgi::BLACK)) << "setgraphmode starts a new picture";
    at = p.output().size();
    p.send("z");
    // Graphics closed and opened again: the terminal is not asked again.
    ASSERT_TRUE(p.readUntil(notice, at)) << "no third picture: " << p.output().substr(at);
    EXPECT_EQ(p.output().find("\033[c", p.output().find("\033[c") + 1), std::string::npos);
    at = p.output().size();
    p.send("w");
    ASSERT_TRUE(p.readUntil("Back on the text screen", at)) << p.output().substr(at);
    EXPECT_EQ(p.finish(), 0);
    EXPECT_EQ(readText(dir_ / "show.txt"), "file 120 121 122 119\n");
}

}  // namespace
