// The run control of the grain-legume model: the command line, the season
// loop and the daily loop.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "fortio/units.hpp"
#include "legume/plstate.hpp"
#include "simframe/modelinput/runsteps.hpp"
#include "simframe/output/phsum.hpp"
#include "simframe/modelinput/runstate.hpp"
#include "simframe/season/windows.hpp"

namespace grelmod {

// The command line, as every model of the suite reads it.
using simframe::Args;
using simframe::parseArgs;

// The whole state of one program run.
struct State {
    simframe::SimState sim;
    legume::LegumeState legume;
    simframe::PHSUMS phsums;
    simframe::HRVWST harvestWindow;
};

// Receives the name of every routine the run control calls, in call order
// (for tests and diagnostics).
using Trace = std::function<void(std::string_view)>;

// Runs the model; returns the exit code (0).  Keyed errors end the program
// with exit code 99 from inside.
int run(const Args& args, fortio::Units& units, State& state, const Trace& trace = {});

}  // namespace grelmod
