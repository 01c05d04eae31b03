// RUNMODEL, the interactive model driver:
//   runmodel <input module> <model> <mode> <run mode> <experiment> <treatment>
// The menu shell passes the first three (the model record's input module,
// runtime model and file type).
#include <iostream>
#include <string>
#include <vector>

#include "dos/dos.hpp"
#include "drivers/drivers.hpp"

int main(int argc, char** argv) {
    const std::vector<std::string> args(argv, argv + argc);
    drivers::Env env{dos::programDir(), std::cout, drivers::stdinAnswer};
    const int code = drivers::runmodel(args, env);
    std::cout.flush();
    return code;
}
