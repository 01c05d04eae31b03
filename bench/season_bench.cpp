// Speed of whole simulation runs on the sample soybean experiment, laid
// out in a scratch copy of the installed tree:
//   - one season of the model program grelmod with every daily output on,
//     started as a process (what a driver pays per model run);
//   - the batch driver over the sample treatments repeated to 50 runs (input
//     module and model per run), reported per season;
//   - the same season as the first through the model's library call.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "dos/dos.hpp"
#include "fortio/units.hpp"
#include "simframe/grelmod/runcontrol.hpp"

namespace {

namespace fs = std::filesystem;

constexpr int kBatchRuns = 50;
constexpr const char* kSeasonFile = "BENCH.INP";

std::vector<std::string> readLines(const fs::path& p) {
    std::ifstream in(p);
    std::vector<std::string> out;
    for (std::string l; std::getline(in, l);) out.push_back(l);
    return out;
}

// Sends the programs' screens to /dev/null, and gives them empty input (a
// keyed error never waits for ENTER), while it lives.
class Quiet {
  public:
    Quiet() {
        std::cout.flush();
        std::fflush(stdout);
        saved_ = ::dup(1);
        savedIn_ = ::dup(0);
        const int null = ::open("/dev/null", O_RDWR);
        ::dup2(null, 1);
        ::dup2(null, 0);
        ::close(null);
    }
    ~Quiet() {
        std::cout.flush();
        std::fflush(stdout);
        ::dup2(saved_, 1);
        ::dup2(savedIn_, 0);
        ::close(saved_);
        ::close(savedIn_);
    }
    Quiet(const Quiet&) = delete;
    Quiet& operator=(const Quiet&) = delete;

  private:
    int saved_ = -1;
    int savedIn_ = -1;
};

// The scratch tree: programs, model-code name, MODEL.ERR and the sample data
// in <tmp>/VORTA35; the soybean data directory is made current.  The model
// input file of treatment 1 with every daily output switched on is kept as
// BENCH.INP, and BATCH.RUN lists the sample treatments repeated to 50 runs.
struct Tree {
    fs::path root, suite, data;
    int treatments = 0;

    Tree() {
        root = fs::temp_directory_path() / ("vorta_season_bench_" + std::to_string(::getpid()));
        suite = root / "VORTA35";
        fs::remove_all(root);
        fs::create_directories(root);
        fs::copy(fs::path(VORTA_SOURCE_DIR) / "data" / "VORTA35", suite,
                 fs::copy_options::recursive);
        for (const char* file : {"grelmod", "modinput", "runbatch", "MODEL.ERR"}) {
            fs::copy_file(fs::path(VORTA_BIN_DIR) / file, suite / file);
        }
        fs::create_symlink("grelmod", suite / "SBLGM980");
        ::unsetenv("VORTA_DRIVE_C");
        data = suite / "SOYBEAN";
        fs::current_path(data);

        bool inside = false;
        for (const std::string& l : readLines("VRKL9101.SBX")) {
            if (!l.empty() && l[0] == '*') inside = l.rfind("*TREATMENTS", 0) == 0;
            if (inside && l.size() > 2 && std::atoi(l.substr(0, 2).c_str()) > 0) ++treatments;
        }

        {
            Quiet quiet;
            dos::run(suite / "modinput", {"SBLGM980", "TRELON35.INP", "I", "N", "1", "1"});
        }
        std::vector<std::string> mi = readLines("TRELON35.INP");
        if (mi.size() < 19) {
            std::cerr << "season_bench: the input module wrote no model input file\n";
            std::exit(1);
        }
        // Record 19: the daily output switches from column 44, every 6.
        for (size_t k = 0; k < 9; ++k) {
            const size_t col = 43 + 6 * k;
            if (mi[18].size() > col) mi[18][col] = 'Y';
        }
        std::ofstream out(kSeasonFile);
        for (const std::string& l : mi) out << l << '\n';

        std::ofstream list("BATCH.RUN");
        for (int r = 0; r < kBatchRuns; ++r) list << " 1 " << (r % treatments) + 1 << '\n';
    }
    ~Tree() {
        std::error_code ec;
        fs::current_path(root.parent_path(), ec);
        fs::remove_all(root, ec);
    }
};

Tree& tree() {
    static Tree t;
    return t;
}

void BM_GrelmodSeasonProcess(benchmark::State& state) {
    const Tree& t = tree();
    Quiet quiet;
    for (auto _ : state) {
        const int code = dos::run(t.suite / "grelmod", {kSeasonFile, "I", "N", "1"});
        if (code != 0) state.SkipWithError("grelmod failed");
    }
    state.counters["seasons"] =
        benchmark::Counter(1, benchmark::Counter::kIsIterationInvariantRate);
}
BENCHMARK(BM_GrelmodSeasonProcess)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_RunbatchFiftyRuns(benchmark::State& state) {
    const Tree& t = tree();
    Quiet quiet;
    for (auto _ : state) {
        const int code = dos::run(t.suite / "runbatch", {"MODINPUT.EXE", "SBLGM980.EXE", "I", "N"});
        if (code != 0) state.SkipWithError("runbatch failed");
    }
    // Seconds per season (shown with SI prefixes: "21m" is 21 ms).
    state.counters["s_per_season"] = benchmark::Counter(
        kBatchRuns, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_RunbatchFiftyRuns)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_GrelmodSeasonLibrary(benchmark::State& state) {
    const Tree& t = tree();
    const grelmod::Args args = grelmod::parseArgs({"grelmod", kSeasonFile, "I", "N", "1"});
    // This program does not lie in the suite's directory: drive C: is named.
    ::setenv("VORTA_DRIVE_C", t.root.c_str(), 1);
    {
        Quiet quiet;
        for (auto _ : state) {
            fortio::Units units;
            auto s = std::make_unique<grelmod::State>();
            const int code = grelmod::run(args, units, *s);
            if (code != 0) state.SkipWithError("grelmod::run failed");
        }
    }
    ::unsetenv("VORTA_DRIVE_C");
}
BENCHMARK(BM_GrelmodSeasonLibrary)->Unit(benchmark::kMillisecond);

}  // namespace
