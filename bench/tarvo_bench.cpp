// Speed of the nitrogen display's animation: the whole program under a key
// script on the sample run of the soybean's second experiment (generic
// output files with long records), in a scratch copy of the installed
// tree.  One iteration opens the run, steps 160 records to the right and
// back with the arrow keys and leaves; the figure per step is the
// iteration's time over 320 steps (each step redraws only what changed).
//   - without pictures: the headless back end keeps the display list only;
//   - with pictures: every step also writes its PNG picture and display
//     list, as the whole-program tests have them.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "benchkit.hpp"
#include "dos/dos.hpp"

namespace {

namespace fs = std::filesystem;

constexpr int kSteps = 160;

struct Tree {
    fs::path root, suite, data;
    Tree() {
        root = fs::temp_directory_path() / ("vorta_tarvo_bench_" + std::to_string(::getpid()));
        suite = root / "VORTA35";
        fs::remove_all(root);
        fs::create_directories(root);
        fs::copy(fs::path(VORTA_SOURCE_DIR) / "data" / "VORTA35", suite, fs::copy_options::recursive);
        for (const char* file : {"runbatch", "modinput", "grelmod", "tarvo", "MODEL.ERR"})
            fs::copy_file(fs::path(VORTA_BIN_DIR) / file, suite / file);
        fs::create_symlink("grelmod", suite / "SBLGM980");
        data = suite / "SOYBEAN";
        fs::current_path(data);
        std::ofstream("BATCH.RUN") << " 2 1\n 2 2\n";
        {
            benchkit::Quiet quiet;
            if (dos::run(suite / "runbatch", {"MODINPUT.EXE", "SBLGM980.EXE", "I", "N"}) != 0) {
                std::fprintf(stderr, "the sample run failed\n");
                std::exit(1);
            }
        }
        std::ofstream keys(root / "keys.txt");
        keys << "F4\nEnter\n";
        for (int i = 0; i < kSteps; ++i) keys << "Right\n";
        for (int i = 0; i < kSteps; ++i) keys << "Left\n";
        keys << "Esc\nAlt-X\n";
    }
    ~Tree() {
        fs::current_path(fs::temp_directory_path());
        fs::remove_all(root);
    }
};

Tree& tree() {
    static Tree t;
    return t;
}

void animation(benchmark::State& state, bool pictures) {
    Tree& t = tree();
    ::setenv("VORTA_KEYS", (t.root / "keys.txt").c_str(), 1);
    if (pictures) ::setenv("VORTA_SCREEN", (t.root / "screen.txt").c_str(), 1);
    else ::unsetenv("VORTA_SCREEN");
    ::setenv("VORTA_DRIVE_C", t.root.c_str(), 1);
    const benchkit::ChildCpu cpu;
    for (auto _ : state) {
        benchkit::Quiet quiet;
        if (dos::run(t.suite / "tarvo", {}) != 0) state.SkipWithError("tarvo did not end with exit code 0");
        if (pictures) {
            state.PauseTiming();
            for (const auto& e : fs::directory_iterator(t.root)) {
                if (e.path().filename().string().rfind("screen.txt", 0) == 0) fs::remove(e.path());
            }
            state.ResumeTiming();
        }
    }
    cpu.report(state, 2 * kSteps);
    state.counters["per_step"] = benchmark::Counter(static_cast<double>(state.iterations()) * 2 * kSteps,
                                                    benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    ::unsetenv("VORTA_KEYS");
    ::unsetenv("VORTA_SCREEN");
}

BENCHMARK_CAPTURE(animation, without_pictures, false)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(animation, with_pictures, true)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(2);

}  // namespace

BENCHMARK_MAIN();
