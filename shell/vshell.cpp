// vshell: the menu shell from which the user starts every program of the
// suite.  It takes no arguments.
#include <filesystem>
#include <string>
#include <system_error>

#include "dos/dos.hpp"
#include "screen/screen.hpp"
#include "shell/launch.hpp"
#include "shell/menu.hpp"
#include "shell/profile.hpp"
#include "shell/wlib.hpp"

int main() {
    const std::filesystem::path shellDir = dos::programDir();
    shell::Windows w(screen::console());
    w.W_INIT();
    std::error_code ec;
    const std::string startDir = std::filesystem::current_path(ec).string();
    shell::Profile profile;
    profile.read_profile(shell::profile_path(shellDir));
    shell::ProgramLauncher launcher(w, profile);
    shell::Menus menus(w, profile, launcher);
    menus.draw_screen();
    menus.bar_loop(startDir);
    return 0;
}
