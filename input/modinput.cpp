// MODINPUT, the input module:
//   modinput <model file> <output file> <mode> <run mode> <experiment> <treatment>
// With the environment variable VORTA_TRACE naming a file, the name of each
// phase of the run, and what the experiment choice chose, are appended to
// that file, one per line.
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <memory>
#include <string>
#include <vector>

#include "dos/dos.hpp"
#include "input/input.hpp"

int main(int argc, char** argv) {
    dos::shareStandardInput();
    const std::vector<std::string> args(argv, argv + argc);
    std::ofstream traceFile;
    input::Trace trace;
    if (const char* path = std::getenv("VORTA_TRACE"); path && *path) {
        traceFile.open(path, std::ios::app);
        trace = [&traceFile](std::string_view line) { traceFile << line << std::endl; };
    }
    input::Console console(std::cin, std::cout);
    auto state = std::make_unique<input::ExpState>();
    return input::INPUT(input::parseArgs(args), *state, console, trace);
}
