// The program the start tests run:  dos_test_child <output file> <exit code> [args...]
// Writes its current directory and then its argv, one per line, to the output
// file and exits with the given code; "signal" as the code ends it by SIGTERM.
// "streams" as the code reads a line from standard input, adds
// "input:<line>" (or "input:EOF") to the output file, writes "to-out" on
// standard output and "to-err" on standard error, and exits with 0.
#include <csignal>
#include <cstdio>
#include <iostream>
#include <string>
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
    if (std::string_view(argv[2]) == "streams") {
        std::string line;
        const bool got = static_cast<bool>(std::getline(std::cin, line));
        std::ofstream(argv[1], std::ios::app) << "input:" << (got ? line : "EOF") << '\n';
        std::cout << "to-out" << std::endl;
        std::cerr << "to-err" << std::endl;
        return 0;
    }
    return std::atoi(argv[2]);
}
