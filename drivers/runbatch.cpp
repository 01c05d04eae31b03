// RUNBATCH, the batch model driver:
//   runbatch <input module> <model> <mode> <run mode>
// One pass of the input module and the model for every experiment and
// treatment pair of the run list BATCH.RUN in the current directory.
#include <iostream>
#include <string>
#include <vector>

#include "dos/dos.hpp"
#include "drivers/drivers.hpp"

int main(int argc, char** argv) {
    const std::vector<std::string> args(argv, argv + argc);
    drivers::Env env{dos::programDir(), std::cout, {}};
    const int code = drivers::runbatch(args, env);
    std::cout.flush();
    return code;
}
