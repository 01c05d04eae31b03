// The output files of the run: created with their titles on run 1 and
// appended on later runs, each switched-on file given a run header, and the
// switched-off files that this run created removed again.  A later run never
// removes a file: what earlier runs of the sequence wrote stays.
#pragma once

#include <string>
#include <vector>

#include "input/console.hpp"
#include "input/expstate.hpp"

namespace input {

// The files OPHEAD prepares, in the order it creates them.
struct HeadedFile {
    std::string name;
    char sw;            // the switch that keeps the file
    const char* title;  // its title line
};
std::vector<HeadedFile> headedFiles(const ExpState& s);

// The run header of the run, one string a line.
std::vector<std::string> RUNHDR(const ExpState& s);

void OPHEAD(Console& con, const ExpState& s);

}  // namespace input
