// The program the launcher's whole-process tests run under a key script.
//
//   launch_test_prog opsys
//       writes a line on the screen, waits for a key, runs TOOLS >
//       Op.system, waits for a key again
//   launch_test_prog item <profile file> <program key> <data key> <analysis> [<argument>]
//       reads the profile and starts the item (analysis 1: through
//       run_it.bat), then waits for a key
#include <cstdlib>
#include <string>
#include <string_view>

#include "screen/screen.hpp"
#include "shell/launch.hpp"
#include "shell/profile.hpp"
#include "shell/wlib.hpp"

int main(int argc, char** argv) {
    const std::string_view mode = argc > 1 ? argv[1] : "";
    shell::Windows w(screen::console());
    w.W_INIT();
    shell::Profile profile;
    shell::ProgramLauncher launcher(w, profile);
    w.W_PRTXY(9, 1, "the menu screen");
    if (mode == "opsys" && argc == 2) {
        w.W_GETKEY();
        launcher.run_shell_command();
        w.W_GETKEY();
        return 0;
    }
    if (mode == "item" && (argc == 6 || argc == 7)) {
        if (profile.read_profile(argv[2]) < 0) return 3;
        launcher.start_item(shell::MenuItem{argv[3], argv[4], argc == 7 ? argv[6] : "", false,
                                            std::string_view(argv[5]) == "1"});
        w.W_GETKEY();
        return 0;
    }
    return 2;
}
