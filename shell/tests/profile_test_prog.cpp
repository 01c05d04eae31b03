// The program the whole-process profile tests run under a key script.
//
//   profile_test_prog save <name> <times> [<bytes> <errno>]
//       reads the profile <name>, which becomes the profile's name, then
//       runs SAVE <times> times; with <bytes>, every write of the file fails
//       with <errno> once <bytes> bytes are written.  Prints what reading
//       gave, then after each SAVE whether the profile counts as loaded and
//       the name it has.
//   profile_test_prog find <key>
//       looks the key up and prints the index
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "failing_write.hpp"
#include "screen/screen.hpp"
#include "shell/profile.hpp"
#include "shell/wlib.hpp"

int main(int argc, char** argv) {
    const std::string_view mode = argc > 1 ? argv[1] : "";
    shell::Windows w(screen::console());
    w.W_INIT();
    shell::Profile p;
    if (mode == "find" && argc == 3) {
        std::printf("%d\n", p.find_key(argv[2], &w));
        return 0;
    }
    if (mode != "save" || (argc != 4 && argc != 6)) return 2;
    const int read = p.read_profile(argv[2]);
    std::printf("read %d %d\n", read, p.profile_loaded ? 1 : 0);
    if (argc == 6) {
        failingWrite::budget = std::strtoul(argv[4], nullptr, 10);
        failingWrite::error = std::atoi(argv[5]);
        p.write_call = failingWrite::call;
    }
    for (int i = 0; i < std::atoi(argv[3]); ++i) {
        p.save_profile(w);
        std::printf("%d [%s]\n", p.profile_loaded ? 1 : 0, p.profile_path.c_str());
    }
    return 0;
}
