// The program the menu tests run under a key script: the shell's screen
// and bar loop with a launcher that prints each call instead of starting
// anything, then the current directory at the end.
//
//   menu_test_prog [<profile file>]
#include <cstdio>
#include <filesystem>
#include <string>

#include "screen/screen.hpp"
#include "shell/launch.hpp"
#include "shell/menu.hpp"
#include "shell/profile.hpp"
#include "shell/wlib.hpp"

namespace {

class RecordingLauncher : public shell::Launcher {
  public:
    void start_item(const shell::MenuItem& item) override {
        std::printf("start %s %s [%s] %d %d\n", item.programKey.c_str(), item.dataKey.c_str(), item.argument.c_str(),
                    item.confirmData ? 1 : 0, item.analysis ? 1 : 0);
    }
    void run_shell_command() override { std::printf("command\n"); }
};

}  // namespace

int main(int argc, char** argv) {
    shell::Windows w(screen::console());
    w.W_INIT();
    const std::string startDir = std::filesystem::current_path().string();
    shell::Profile profile;
    if (argc > 1) profile.read_profile(argv[1]);
    RecordingLauncher launcher;
    shell::Menus menus(w, profile, launcher);
    menus.draw_screen();
    // The tests start it in a directory of their own and look where it ends.
    std::filesystem::current_path("/");
    menus.bar_loop(startDir);
    std::printf("end %s\n", std::filesystem::current_path().string().c_str());
    return 0;
}
