// MODINPUT, the input module: one treatment of one experiment becomes the
// model input file TRELON35.INP (mode I) or an experiment details file
// (mode X), and the output files of the run are prepared.
//
//   modinput <model file> <output file> <mode> <run mode> <experiment> <treatment>
//
// The model driver starts it once per pass, before the crop model.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "input/console.hpp"
#include "input/expstate.hpp"

namespace input {

// The command line; missing arguments read as blanks.
struct Args {
    std::string program;    // argument 0: finds the profile file
    std::string MODELFILE;  // 1: the model's file name (12)
    std::string FILEIO;     // 2: the output file (12)
    char MODE = 'I';        // 3: I or X; any other letter is I
    char RNMODE = 'I';      // 4: one of IANQGSF; any other letter is I
    std::string expArg;     // 5: experiment number (3 digits)
    std::string trtArg;     // 6: treatment number (3 digits)
};
Args parseArgs(const std::vector<std::string>& argv);

// True when a model file name carries the model code in its characters 3-8
// (letters and digits) and no directory.
bool hasModelCode(std::string_view MODELFILE);

// The run number of this pass from the previous model input file FILEIO
// (mode I, run modes other than G): its run number plus its number of
// seasons.  Also carries the previous experiment (EXPOLD), treatment,
// number of treatments, weather method and output choices.  Run 1 without
// such a file, in run mode G and in mode X.  A previous file that cannot be
// read is keyed error INPUT with an I/O number.
void runNumbering(ExpState& s);

// Water, nitrogen and carbon totals of the soil profile (when water is
// simulated), with the layer corrections they need: a missing initial soil
// water is the drained upper limit; with nitrogen simulated a missing bulk
// density is 1.2 and a missing pH 7.0.
void soilProfileTotals(ExpState& s);

// A single residue application on the start date, with no initial residue
// given, becomes the initial residue.
void residueAtStart(ExpState& s);

// The field's texture code and the soil profile's, left-justified, "-9..."
// codes blank, each completing the other when it is blank.
void textureCodes(ExpState& s);

// Receives the name of each phase of the run (and a line on what was
// chosen), for tracing a run.
using Trace = std::function<void(std::string_view)>;

// The whole pass; returns the exit code (keyed errors end the program with
// exit code 99 from where they are met).
int INPUT(const Args& args, ExpState& s, Console& con, const Trace& trace = {});

}  // namespace input
