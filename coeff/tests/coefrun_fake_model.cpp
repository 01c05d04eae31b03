// A stand-in crop model for the calibration tests: it reads the work
// cultivar file and writes an OVERVIEW.OUT whose first end-point line holds
// a simulated value that is a fixed linear function of one coefficient, and
// the measured target beside it.
//
//   coefrun_fake_model <work cultivar file> <count> <index> <slope> <offset> <target>
#include <cstdio>
#include <fstream>
#include <string>

#include "coeff/runctl.hpp"
#include "fortio/fortio.hpp"

int main(int argc, char** argv) {
    if (argc != 7) return 1;
    const int count = std::stoi(argv[2]);
    const int index = std::stoi(argv[3]);
    const float slope = std::stof(argv[4]), offset = std::stof(argv[5]), target = std::stof(argv[6]);
    const coeff::WorkLine w = coeff::readWorkLine(argv[1], count);
    const float simulated = slope * w.values.at(static_cast<size_t>(index - 1)) + offset;
    std::ofstream out("OVERVIEW.OUT");
    out << "*MAIN GROWTH AND DEVELOPMENT VARIABLES\n\n"
        << "@     VARIABLE                        PREDICTED     MEASURED\n"
        << "      --------                        ---------     --------\n"
        << fortio::fmt("(6X,A31,F8.2,7X,F6.1)", fortio::padTo("Anthesis Date (dap)", 31), simulated, target) << "\n\n";
    return 0;
}
