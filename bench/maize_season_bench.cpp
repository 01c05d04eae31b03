// Speed of whole maize seasons of the cereal model on the sample maize
// experiment, laid out in a scratch copy of the installed tree:
//   - one season of the model program (as MZSRV980) on treatment 1 with
//     every daily output on, as a process;
//   - the batch driver over the experiment's treatments repeated to 50 runs
//     (input module and model per run), reported per run;
//   - one season through the model's library call.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>

#include "benchkit.hpp"
#include "cereal/runcontrol.hpp"
#include "dos/dos.hpp"
#include "fortio/units.hpp"

namespace {

namespace fs = std::filesystem;
using benchkit::ChildCpu;
using benchkit::Quiet;

constexpr const char* kDailyFile = "BENCH.INP";

// The scratch tree of the maize: the model input file of treatment 1 with
// every daily output switched on kept as BENCH.INP.
struct Tree : benchkit::SampleTree {
    Tree()
        : SampleTree("vorta_maize_bench", "MAIZE", "VRKL9101.MZX",
                     {"sorve", "modinput", "runbatch", "MODEL.ERR"}, "sorve", "MZSRV980") {
        keep(kDailyFile, modelInput);
        snapshot();
    }
};

Tree& tree() {
    static Tree t;
    return t;
}

void BM_MaizeSeasonDailyOutputs(benchmark::State& state) {
    const Tree& t = tree();
    Quiet quiet;
    const ChildCpu cpu;
    for (auto _ : state) {
        state.PauseTiming();
        t.prepareSeason();
        state.ResumeTiming();
        if (dos::run(t.suite / "MZSRV980", {kDailyFile, "I", "N", "1"}) != 0) {
            state.SkipWithError("the model failed");
        }
    }
    cpu.report(state);
    t.cleanOutputs();
}
BENCHMARK(BM_MaizeSeasonDailyOutputs)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_MaizeRunbatch(benchmark::State& state) {
    tree().runbatch(state, "MZSRV980.EXE");
}
BENCHMARK(BM_MaizeRunbatch)->Arg(50)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_MaizeSeasonLibrary(benchmark::State& state) {
    const Tree& t = tree();
    // This program does not lie in the suite's directory: drive C: is named.
    ::setenv("VORTA_DRIVE_C", t.root.c_str(), 1);
    {
        Quiet quiet;
        for (auto _ : state) {
            state.PauseTiming();
            t.prepareSeason();
            state.ResumeTiming();
            fortio::Units units;
            auto s = std::make_unique<cereal::State>();
            if (cereal::run({kDailyFile, 'I', 'N', 1}, units, *s) != 0) {
                state.SkipWithError("cereal::run failed");
            }
        }
    }
    t.cleanOutputs();
    ::unsetenv("VORTA_DRIVE_C");
}
BENCHMARK(BM_MaizeSeasonLibrary)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
