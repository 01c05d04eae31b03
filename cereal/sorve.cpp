// SORVE, the cereal crop model (maize, wheat, barley, sorghum, pearl
// millet and fallow):
//   sorve <model input file> <mode> <run mode> <run number>
// With the environment variable VORTA_TRACE naming a file, the name of each
// routine the run control calls is appended to that file, one per line.
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <memory>
#include <string>
#include <vector>

#include "cereal/runcontrol.hpp"
#include "dos/dos.hpp"

int main(int argc, char** argv) {
    dos::shareStandardInput();
    const std::vector<std::string> args(argv, argv + argc);
    // Without a model input file there is nothing to run: say what it takes.
    if (args.size() < 2 || args[1].find_first_not_of(' ') == std::string::npos) {
        std::cout << simframe::usageText("sorve");
        return 1;
    }
    std::ofstream traceFile;
    cereal::Trace trace;
    if (const char* path = std::getenv("VORTA_TRACE"); path && *path) {
        traceFile.open(path, std::ios::app);
        trace = [&traceFile](std::string_view name) { traceFile << name << std::endl; };
    }
    fortio::Units units;
    auto state = std::make_unique<cereal::State>();
    return cereal::run(cereal::parseArgs(args), units, *state, trace);
}
