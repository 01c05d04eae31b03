// Speed of whole simulation runs on the sample soybean experiment, laid
// out in a scratch copy of the installed tree, measured as a driver pays
// for them: whole processes.
//   - a bare C++ program's process start, the yardstick of the others, as
//     the toolchain links a program by default (and, for comparison, linked
//     as the suite's programs are);
//   - one season of the model program grelmod on treatment 1 with every
//     daily output on, with the daily canopy photosynthesis of the sample
//     and with the hourly canopy and leaf energy balance (PHOTO "L",
//     EVAPO "Z");
//   - the batch driver over 10 and over 500 runs of the sample treatments
//     (input module and model per run), reported per run;
//   - the first season through the model's library call, for both kinds
//     of season;
//   - the bare start and the two seasons taken in turns (medians), whose
//     ratios a changing machine speed sways least.
// After the runs a table compares the figures with the suite's targets:
// the daily-option season at most 2 bare process starts, the energy-balance
// season at most 2 daily-option seasons, and a run of the 500-run batch
// within 10 % of a run of the 10-run batch.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "benchkit.hpp"
#include "dos/dos.hpp"
#include "fortio/units.hpp"
#include "grelmod/runcontrol.hpp"

namespace {

namespace fs = std::filesystem;
using benchkit::ChildCpu;
using benchkit::Quiet;

constexpr const char* kDailyFile = "BENCH.INP";
constexpr const char* kEnergyFile = "BENCHEB.INP";

// The scratch tree of the soybean: the bare programs beside it; the model
// input file of treatment 1 with every daily output switched on kept as
// BENCH.INP, and the same with the hourly energy balance as BENCHEB.INP.
struct Tree : benchkit::SampleTree {
    Tree()
        : SampleTree("vorta_season_bench", "SOYBEAN", "VRKL9101.SBX",
                     {"grelmod", "modinput", "runbatch", "MODEL.ERR"}, "grelmod", "SBLGM980") {
        fs::copy_file(fs::path(BARE_PROGRAM), root / "bare");
        fs::copy_file(fs::path(BARE_SUITE_PROGRAM), root / "bare-suite");
        std::vector<std::string> mi = modelInput;
        keep(kDailyFile, mi);
        // The methods: EVAPO in column 38, PHOTO in column 50.
        std::string& methods = mi[methodsLine];
        methods[37] = 'Z';
        methods[49] = 'L';
        keep(kEnergyFile, mi);
        snapshot();
    }
};

Tree& tree() {
    static Tree t;
    return t;
}

void bare(benchmark::State& state, const char* program) {
    const Tree& t = tree();
    Quiet quiet;
    const ChildCpu cpu;
    for (auto _ : state) {
        if (dos::run(t.root / program, {}) != 0) state.SkipWithError("the bare program failed");
    }
    cpu.report(state);
}

void BM_BareProcessStart(benchmark::State& state) {
    bare(state, "bare");
}
BENCHMARK(BM_BareProcessStart)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_BareProcessStartLinkedAsSuite(benchmark::State& state) {
    bare(state, "bare-suite");
}
BENCHMARK(BM_BareProcessStartLinkedAsSuite)->Unit(benchmark::kMillisecond)->UseRealTime();

void season(benchmark::State& state, const char* file) {
    const Tree& t = tree();
    Quiet quiet;
    const ChildCpu cpu;
    for (auto _ : state) {
        state.PauseTiming();
        t.prepareSeason();
        state.ResumeTiming();
        const int code = dos::run(t.suite / "grelmod", {file, "I", "N", "1"});
        if (code != 0) state.SkipWithError("grelmod failed");
    }
    cpu.report(state);
    t.cleanOutputs();
}

void BM_SeasonDailyOutputs(benchmark::State& state) {
    season(state, kDailyFile);
}
BENCHMARK(BM_SeasonDailyOutputs)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_SeasonEnergyBalance(benchmark::State& state) {
    season(state, kEnergyFile);
}
BENCHMARK(BM_SeasonEnergyBalance)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_Runbatch(benchmark::State& state) {
    tree().runbatch(state, "SBLGM980.EXE");
}
BENCHMARK(BM_Runbatch)->Arg(10)->Arg(500)->Unit(benchmark::kMillisecond)->UseRealTime();

// A season through the model's library call, without the process around
// it: the model's own work, warm.
void librarySeason(benchmark::State& state, const char* file) {
    const Tree& t = tree();
    const grelmod::Args args = grelmod::parseArgs({"grelmod", file, "I", "N", "1"});
    // This program does not lie in the suite's directory: drive C: is named.
    ::setenv("VORTA_DRIVE_C", t.root.c_str(), 1);
    {
        Quiet quiet;
        for (auto _ : state) {
            state.PauseTiming();
            t.prepareSeason();
            state.ResumeTiming();
            fortio::Units units;
            auto s = std::make_unique<grelmod::State>();
            const int code = grelmod::run(args, units, *s);
            if (code != 0) state.SkipWithError("grelmod::run failed");
        }
    }
    t.cleanOutputs();
    ::unsetenv("VORTA_DRIVE_C");
}

void BM_GrelmodSeasonLibrary(benchmark::State& state) {
    librarySeason(state, kDailyFile);
}
BENCHMARK(BM_GrelmodSeasonLibrary)->Unit(benchmark::kMillisecond);

void BM_GrelmodSeasonLibraryEnergyBalance(benchmark::State& state) {
    librarySeason(state, kEnergyFile);
}
BENCHMARK(BM_GrelmodSeasonLibraryEnergyBalance)->Unit(benchmark::kMillisecond);

// The bare start and the two seasons taken in turns, so that the changing
// speed of a shared machine weighs on the three alike: the medians of the
// turns, and their ratios as the targets put them.
void BM_InterleavedSeasons(benchmark::State& state) {
    const Tree& t = tree();
    Quiet quiet;
    std::vector<double> bare, daily, energy;
    const auto timed = [](const fs::path& program, const std::vector<std::string>& args) {
        const auto start = std::chrono::steady_clock::now();
        const int code = dos::run(program, args);
        const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
        return code == 0 ? took.count() : -1.0;
    };
    for (auto _ : state) {
        bare.push_back(timed(t.root / "bare", {}));
        for (const char* file : {kDailyFile, kEnergyFile}) {
            state.PauseTiming();
            t.prepareSeason();
            state.ResumeTiming();
            (file == kDailyFile ? daily : energy)
                .push_back(timed(t.suite / "grelmod", {file, "I", "N", "1"}));
        }
        if (bare.back() < 0 || daily.back() < 0 || energy.back() < 0) {
            state.SkipWithError("a program failed");
            break;
        }
    }
    t.cleanOutputs();
    if (bare.empty()) return;
    const auto median = [](std::vector<double> v) {
        std::nth_element(v.begin(), v.begin() + static_cast<std::ptrdiff_t>(v.size() / 2), v.end());
        return v[v.size() / 2];
    };
    const double b = median(bare), d = median(daily), e = median(energy);
    state.counters["bare_ms"] = b * 1e3;
    state.counters["daily_ms"] = d * 1e3;
    state.counters["energy_ms"] = e * 1e3;
    state.counters["daily_per_bare"] = d / b;
    state.counters["energy_per_daily"] = e / d;
}
BENCHMARK(BM_InterleavedSeasons)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(60);

// Keeps the time per run of each benchmark for the table of targets.
class TargetReporter : public benchmark::ConsoleReporter {
  public:
    void ReportRuns(const std::vector<Run>& runs) override {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& r : runs) {
            if (r.error_occurred || r.run_type != Run::RT_Iteration || r.iterations == 0) continue;
            // With repetitions the fastest repetition counts: on a shared
            // machine the others measure the neighbours.
            const double seconds = r.real_accumulated_time / static_cast<double>(r.iterations);
            const std::string name =
                r.run_name.function_name + (r.run_name.args.empty() ? "" : "/" + r.run_name.args);
            keepLeast(seconds_, name, seconds);
            if (const auto c = r.counters.find("child_cpu"); c != r.counters.end()) {
                keepLeast(cpu_, name, c->second.value);
            }
            for (const char* ratio : {"daily_per_bare", "energy_per_daily"}) {
                if (const auto c = r.counters.find(ratio); c != r.counters.end()) {
                    interleaved_[ratio].push_back(c->second.value);
                }
            }
        }
    }

    void targets() const {
        for (const bool wall : {true, false}) {
            const auto& table = wall ? seconds_ : cpu_;
            const auto get = [&table](const std::string& name) {
                const auto it = table.find(name);
                return it == table.end() ? -1.0 : it->second;
            };
            const double bare = get("BM_BareProcessStart");
            const double daily = get("BM_SeasonDailyOutputs");
            const double energy = get("BM_SeasonEnergyBalance");
            const double batch10 = get("BM_Runbatch/10") / (wall ? 10 : 1);
            const double batch500 = get("BM_Runbatch/500") / (wall ? 500 : 1);
            std::printf("\ntargets, %s per process, season or run (fastest repetition)\n",
                        wall ? "wall-clock time" : "processor time of the programs");
            const auto row = [](const char* what, double a, double b, double limit) {
                if (a <= 0 || b <= 0) return;
                const double ratio = a / b;
                std::printf("  %-44s %8.2f ms / %8.2f ms = %5.2f  (at most %.2f: %s)\n", what,
                            a * 1e3, b * 1e3, ratio, limit, ratio <= limit ? "met" : "MISSED");
            };
            row("daily-option season / bare process start", daily, bare, 2.0);
            row("energy-balance season / daily-option season", energy, daily, 2.0);
            row("run of 500-run batch / run of 10-run batch", batch500, batch10, 1.1);
        }
    }

    // The ratios of the runs taken in turns, their median over the repetitions.
    void interleavedTargets() const {
        if (interleaved_.empty()) return;
        std::printf("\ntargets, wall-clock time per process taken in turns (median of turns)\n");
        const auto row = [this](const char* what, const char* key) {
            const auto it = interleaved_.find(key);
            if (it == interleaved_.end()) return;
            std::vector<double> v = it->second;
            std::sort(v.begin(), v.end());
            const double ratio = v[v.size() / 2];
            std::printf("  %-44s %5.2f  (at most 2.00: %s)\n", what, ratio,
                        ratio <= 2.0 ? "met" : "MISSED");
        };
        row("daily-option season / bare process start", "daily_per_bare");
        row("energy-balance season / daily-option season", "energy_per_daily");
    }

  private:
    static void keepLeast(std::map<std::string, double>& table, const std::string& name,
                          double value) {
        auto [it, fresh] = table.try_emplace(name, value);
        if (!fresh && value < it->second) it->second = value;
    }
    std::map<std::string, double> seconds_, cpu_;
    std::map<std::string, std::vector<double>> interleaved_;
};

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    TargetReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    reporter.targets();
    reporter.interleavedTargets();
    benchmark::Shutdown();
    return 0;
}
