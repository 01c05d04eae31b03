// The program the whole-process tests run under a key script.
//
//   screen_test_prog dialogue     asks for a name in a box and greets it;
//                                 F10 ends it, Esc is reported and ignored
//   screen_test_prog keys <label> <n>
//                                 reads n keys, printing "<label> <code>"
//                                 for each on standard output
//   screen_test_prog parent <child> [<directory>]
//                                 reads two keys, runs "<child> keys child 2"
//                                 (in the directory when given), then reads
//                                 keys until 'q'
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "dos/dos.hpp"
#include "screen/screen.hpp"

namespace {

screen::Key report(const char* label) {
    const screen::Key k = screen::console().readKey();
    std::printf("%s %04x\n", label, k.code());
    std::fflush(stdout);
    return k;
}

int dialogue() {
    auto& s = screen::console();
    s.clear(0x17);
    s.fill(screen::Rect{20, 8, 40, 6}, screen::Cell{' ', 0x1F});
    for (int c = 21; c < 59; ++c) {
        s.put(c, 8, 0xCD, 0x1F);
        s.put(c, 13, 0xCD, 0x1F);
    }
    for (int r = 9; r < 13; ++r) {
        s.put(20, r, 0xBA, 0x1F);
        s.put(59, r, 0xBA, 0x1F);
    }
    s.put(20, 8, 0xC9, 0x1F);
    s.put(59, 8, 0xBB, 0x1F);
    s.put(20, 13, 0xC8, 0x1F);
    s.put(59, 13, 0xBC, 0x1F);
    s.putText(33, 8, " Field note ", 0x1E);
    s.setWindow(screen::Rect{22, 10, 36, 3});
    s.setTextAttr(0x1F);
    s.write("Observer: ");
    const screen::Line name = s.readLine(16);
    s.write(name.escaped ? std::string("(none)") : "Thank you, " + name.text);
    s.write("\r\n\x10 F10 ends");
    for (;;) {
        const screen::Key k = s.readKey();
        if (k.scan == screen::scan::F10) return 0;
        if (k.ch == 27) s.putText(0, 24, "Esc pressed", 0x70);
    }
}

}  // namespace

int main(int argc, char** argv) {
    const std::string_view mode = argc > 1 ? argv[1] : "";
    if (mode == "dialogue") return dialogue();
    if (mode == "keys" && argc == 4) {
        for (int i = std::atoi(argv[3]); i > 0; --i) report(argv[2]);
        return 0;
    }
    if (mode == "parent" && (argc == 3 || argc == 4)) {
        report("parent");
        report("parent");
        auto& s = screen::console();
        s.suspend();
        const int code = dos::run(argv[2], {"keys", "child", "2"},
                                  argc == 4 ? std::optional<std::filesystem::path>(argv[3])
                                            : std::nullopt);
        s.resume();
        std::printf("child exit %d\n", code);
        while (report("parent").ch != 'q') {
        }
        return 0;
    }
    return 2;
}
