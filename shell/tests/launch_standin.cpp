// Stands in for the programs the shell starts.  It appends one line to the
// file that LAUNCH_LOG names: argument 0, the current directory and the
// further arguments, separated by '|'.  It ends with exit code 3, which the
// shell must not look at.
#include <cstdlib>
#include <filesystem>
#include <fstream>

int main(int argc, char** argv) {
    const char* log = std::getenv("LAUNCH_LOG");
    if (!log) return 2;
    std::ofstream out(log, std::ios::app);
    out << argv[0] << '|' << std::filesystem::current_path().string();
    for (int i = 1; i < argc; ++i) out << '|' << argv[i];
    out << '\n';
    return 3;
}
