// The series graph program KEBPLOT: its command line, start-up, the main
// screen with the file and series selection screens, the information and
// view boxes, the exit question and the exit procedure.
//
// Exit codes: 0 for an ordinary end, 1 after a halting message or a
// run-time error (an exception no part of the program caught, reported as
// "Runtime error 1 at 0000:0000").
#pragma once

#include <string>
#include <vector>

#include "kebplot_config.hpp"
#include "kebplot_files.hpp"
#include "kebplot_series.hpp"

namespace kebplot {

inline constexpr const char* kProgramTitle = "KEBPLOT v3.2";

struct Program {
    ConfigState cfg;
    SeriesTable series;
    TExpFileList files{"*.??X", "EXP.LST"};
    std::string programDir;
    bool shell = false;
    bool exitFlag = false;
    // The directory or the mask changed: the file list is built anew.
    bool listStale = false;
};

// The command line: "/SHELL" (any case) and the configuration file, the
// first argument that names an existing file (".CFG" added to a name
// without ".").
void ReadCommandLine(Program& p, const std::vector<std::string>& args);
// The whole program; its exit code.
int RunKebplot(const std::vector<std::string>& args);

}  // namespace kebplot
