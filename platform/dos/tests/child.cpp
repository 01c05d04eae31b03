// The program the start tests run:  dos_test_child <output file> <exit code> [args...]
// Writes its current directory and then its argv, one per line, to the output
// file and exits with the given code; "signal" as the code ends it by SIGTERM.
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string_view>

int main(int argc, char** argv) {
    if (argc < 3) return 2;
    {
        std::ofstream out(argv[1]);
        out << std::filesystem::current_path().string() << '\n';
        for (int i = 0; i < argc; ++i) out << argv[i] << '\n';
    }
    if (std::string_view(argv[2]) == "signal") std::raise(SIGTERM);
    return std::atoi(argv[2]);
}
