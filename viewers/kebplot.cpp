// KEBPLOT, the series graph program: x-y graphs of the columns of the
// models' output files and the observed time-course files.
//   kebplot [/SHELL] [configuration file]
#include <string>
#include <vector>

#include "kebplot_frame.hpp"

int main(int argc, char** argv) {
    return kebplot::RunKebplot(std::vector<std::string>(argv + 1, argv + argc));
}
