// Stands in for the input module and the model in the driver tests.
//
// It is started through a link named after the program it stands for
// (MODINPUT, SBLGM980) and appends one line to CALLS.LOG in its current
// directory: the name, the current directory and the arguments, separated
// by '|'.  Started as MODINPUT it writes TRELON35.INP with a record 1 as
// the input module heads it: run mode, run number, experiment, treatment
// and number of treatments (NTRT, 3 unless STANDIN.CTL says otherwise),
// moving on by one treatment in run mode A and by one run on every pass.
//
// STANDIN.CTL in the current directory changes single calls, one line each:
//   NTRT <n>                  number of treatments of the experiment
//   <name> <call> <action>    what call number <call> of <name> does:
//     <number>   exit with that code (after doing its work)
//     nofile     write no model input file (the old one is deleted)
//     keep       leave the model input file of the previous pass untouched
//     vanish     remove the link it was started through (and then do its
//                work), so that the next start of <name> fails
//     runmode=X  write run mode X into record 1
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

int callNumber(const std::string& name) {
    std::ifstream log("CALLS.LOG");
    int n = 1;
    for (std::string line; std::getline(log, line);) {
        if (line.rfind(name + "|", 0) == 0) ++n;
    }
    return n;
}

std::string arg(int argc, char** argv, int i) {
    return i < argc ? argv[i] : "";
}

}  // namespace

int main(int argc, char** argv) {
    const std::string name = fs::path(argv[0]).filename().string();
    const int call = callNumber(name);
    {
        std::ofstream log("CALLS.LOG", std::ios::app);
        log << name << '|' << fs::current_path().string();
        for (int i = 1; i < argc; ++i) log << '|' << argv[i];
        log << '\n';
    }

    int code = 0;
    int ntrt = 3;
    std::string action;
    std::ifstream ctl("STANDIN.CTL");
    for (std::string line; std::getline(ctl, line);) {
        std::istringstream words(line);
        std::string who, what;
        int number = 0;
        words >> who >> number >> what;
        if (who == "NTRT") ntrt = number;
        if (who == name && number == call) action = what;
    }
    if (!action.empty() && (std::isdigit(static_cast<unsigned char>(action[0])) != 0)) {
        code = std::atoi(action.c_str());
        action.clear();
    }
    if (action == "vanish") {
        ::unlink(argv[0]);
        action.clear();
    }
    if (name.rfind("MODINPUT", 0) != 0 || action == "keep") return code;

    // The input module: the previous model input file numbers this pass.
    int prevRun = 0, prevTrt = 0;
    {
        std::ifstream old("TRELON35.INP");
        std::string first;
        if (std::getline(old, first) && first.size() >= 48) {
            prevRun = std::atoi(first.substr(31, 5).c_str());
            prevTrt = std::atoi(first.substr(43, 5).c_str());
        }
    }
    fs::remove("TRELON35.INP");
    if (action == "nofile") return code;
    char runMode = argc > 4 && argv[4][0] != '\0' ? argv[4][0] : 'I';
    const int exp = std::atoi(arg(argc, argv, 5).c_str());
    int trt = std::atoi(arg(argc, argv, 6).c_str());
    if (runMode == 'A') trt = prevTrt + 1;
    if (action.rfind("runmode=", 0) == 0 && action.size() > 8) runMode = action[8];
    char record[80];
    std::snprintf(record, sizeof record, "%-29s%c %5d %5d %5d %5d %5d", "*MODEL INPUT FILE",
                  runMode, prevRun + 1, exp > 0 ? exp : 1, trt > 0 ? trt : 1, ntrt, 0);
    std::ofstream("TRELON35.INP") << record << "\n*FILES\n";
    return code;
}
