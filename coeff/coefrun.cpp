// COEFRUN, the coefficient run controller: one step of a calibration, run
// by the coefficient calculator in the crop's data directory between two
// model runs.
//
//   coefrun <work cultivar file> <coefficient count>
//
// A run either starts the next experiment of the control file GCOEFF.CTR
// (or ends the calibration with YESEND.END) or carries on fitting the
// coefficients of the current treatment; everything it needs from the run
// before is in the step record COEFF.GCT.  Its trace goes to standard
// output, ending with a line of one blank; exit code 0.  A run that cannot
// go on writes why to standard error and ends with exit code 2, writing no
// step record.
#include <cstdio>
#include <iostream>
#include <string>

#include "coeff/coefstep.hpp"
#include "coeff/runctl.hpp"
#include "coeff/setup.hpp"
#include "coeff/steprecord.hpp"
#include "coeff/text.hpp"

namespace {

// The coefficient count: one or two digits, at most 20 (the fields a
// cultivar line of the step holds).
int coefficientCount(const std::string& arg) {
    if (arg.empty() || arg.size() > 2 || arg.find_first_not_of("0123456789") != std::string::npos) {
        throw coeff::RunStop("The coefficient count \"" + arg + "\" is not a number of one or two digits.");
    }
    const int n = std::stoi(arg);
    if (n < 1 || n > 20) {
        throw coeff::RunStop("The coefficient count " + arg + " is outside 1 to 20.");
    }
    return n;
}

int run(int argc, char** argv) {
    if (argc != 3) {
        throw coeff::RunStop("Usage: coefrun <work cultivar file> <coefficient count>");
    }
    coeff::RunContext ctx;
    ctx.trace = &std::cout;
    ctx.workFile = argv[1];
    if (ctx.workFile.empty() || ctx.workFile.size() > 12) {
        throw coeff::RunStop("The work cultivar file name \"" + ctx.workFile + "\" is not 1 to 12 characters.");
    }
    ctx.coefficients = coefficientCount(argv[2]);
    coeff::StepRecord rec;
    if (const auto lines = coeff::readWorkFile("COEFF.GCT"); lines && !lines->empty()) {
        const auto parsed = coeff::parseStepRecord(lines->front());
        if (!parsed) throw coeff::RunStop("The step record in COEFF.GCT, line 1, does not read.");
        rec = *parsed;
        ctx.out() << lines->front() << "\n";
    }
    if (rec.experiment == 0) {
        coeff::nextExperiment(ctx, rec);
    } else {
        coeff::coefficientStep(ctx, rec);
    }
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    int code = 0;
    try {
        code = run(argc, argv);
    } catch (const coeff::RunStop& e) {
        std::cout.flush();
        std::cerr << e.what() << "\n";
        code = 2;
    }
    std::cout << " \n";
    std::cout.flush();
    return code;
}
