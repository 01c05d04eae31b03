// The program the menu tests run under a key script: the shell's screen
// and bar loop with a launcher that prints each call instead of starting
// anything, then the current directory at the end.
//
//   menu_test_prog [<profile file>]
//   menu_test_prog select <sideways>
//       one menu of three items, the first and last sharing the hot key A,
//       at column 10, row 5; prints the result of menu_select
#include <cstdio>
#include <cstdlib>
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

shell::Profile& profile_unused() {
    static shell::Profile p;
    return p;
}

}  // namespace

int main(int argc, char** argv) {
    shell::Windows w(screen::console());
    w.W_INIT();
    if (argc == 3 && std::string(argv[1]) == "select") {
        static constexpr shell::menu_item items[] = {
            {'A', "Alpha     ", "First item."}, {'B', "Beta      ", "Second item."}, {'A', "Again     ", "Third item."}};
        RecordingLauncher none;
        shell::Menus menus(w, profile_unused(), none);
        std::printf("chosen %d\n", menus.menu_select(items, 0, 3, 10, 5, std::atoi(argv[2]) != 0));
        return 0;
    }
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
