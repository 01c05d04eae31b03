// The run control of the cereal model: the command line, the season loop
// and the daily loop.
#pragma once

#include <functional>
#include <string_view>

#include "cereal/state.hpp"
#include "fortio/units.hpp"
#include "simframe/modelinput/runsteps.hpp"

namespace cereal {

// The command line, as every model of the suite reads it.
using simframe::Args;
using simframe::parseArgs;

// Receives the name of every routine the run control calls, in call order
// (for tests and diagnostics).
using Trace = std::function<void(std::string_view)>;

// The cereal crops the model simulates, fallow included.
constexpr std::string_view kCerealCrops = "MZWHBASGMLFA";

// Runs the model; returns the exit code (0).  Keyed errors end the program
// with exit code 99 from inside.
int run(const Args& args, fortio::Units& units, State& state, const Trace& trace = {});

// The season reset, before the model input file is read: the plant's
// state and sums to their start values, the stress factors to 1 and the
// temperature fractions of the day's eight three-hour periods.
void CRESET(State& st);

// The crop of the season, after the reading and the carried state: stage
// 7 with its names and no stage reached, no end or maturity date, the
// wheat and barley coefficients onto their working scale, the plant's
// nitrogen concentrations and the nitrogen of the sown plants.
void RUNINI(State& st);

// The end of a season cut short: by weather that ends before the crop is
// harvested, or by a stage the crop cannot reach (state.unreachable).  The
// day's balances and the season's summary record are written (the dates
// not reached -99, the harvest date too), then the crop, the last stage
// reached and the last day, or the stage and coefficient, are named before
// the keyed error: it does not return.
[[noreturn]] void seasonCut(fortio::Units& units, State& st, std::string_view fileName,
                            const simframe::StepCall& call);

}  // namespace cereal
