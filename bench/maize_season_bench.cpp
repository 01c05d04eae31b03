// Speed of whole maize seasons of the cereal model on the sample maize
// experiment, laid out in a scratch copy of the installed tree:
//   - one season of the model program (as MZSRV980) on treatment 1 with
//     every daily output on, as a process;
//   - the batch driver over the experiment's treatments repeated to 50 runs
//     (input module and model per run), reported per run;
//   - one season through the model's library call.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "benchkit.hpp"
#include "cereal/runcontrol.hpp"
#include "dos/dos.hpp"
#include "fortio/units.hpp"

namespace {

namespace fs = std::filesystem;
using benchkit::ChildCpu;
using benchkit::Quiet;

constexpr const char* kDailyFile = "BENCH.INP";

// The scratch tree: programs, model-code name, MODEL.ERR and the sample data
// in <tmp>/VORTA35, the maize data directory current; the model input file
// of treatment 1 with every daily output on kept as BENCH.INP, and what the
// input module left beside it for the model.
struct Tree {
    fs::path root, suite, data;
    int treatments = 0;
    std::set<std::string> inputs;
    std::map<std::string, std::string> prepared;

    Tree() {
        root = fs::temp_directory_path() / ("vorta_maize_bench_" + std::to_string(::getpid()));
        suite = root / "VORTA35";
        fs::remove_all(root);
        fs::create_directories(root);
        fs::copy(fs::path(VORTA_SOURCE_DIR) / "data" / "VORTA35", suite,
                 fs::copy_options::recursive);
        for (const char* file : {"sorve", "modinput", "runbatch", "MODEL.ERR"}) {
            fs::copy_file(fs::path(VORTA_BIN_DIR) / file, suite / file);
        }
        fs::create_symlink("sorve", suite / "MZSRV980");
        ::unsetenv("VORTA_DRIVE_C");
        data = suite / "MAIZE";
        fs::current_path(data);

        bool inside = false;
        for (const std::string& l : benchkit::readLines("VRKL9101.MZX")) {
            if (!l.empty() && l[0] == '*') inside = l.rfind("*TREATMENTS", 0) == 0;
            if (inside && l.size() > 2 && std::atoi(l.substr(0, 2).c_str()) > 0) ++treatments;
        }
        for (const auto& e : fs::directory_iterator(data)) inputs.insert(e.path().filename());
        {
            Quiet quiet;
            dos::run(suite / "modinput", {"MZSRV980", "TRELON35.INP", "I", "N", "1", "1"});
        }
        std::vector<std::string> mi = benchkit::readLines("TRELON35.INP");
        size_t sim = 0;
        while (sim < mi.size() && mi[sim] != "*SIMULATION CONTROL") ++sim;
        if (sim + 5 >= mi.size() || treatments == 0) {
            std::cerr << "maize_season_bench: the input module wrote no model input file\n";
            std::exit(1);
        }
        // The output switches from column 44, every 6: GROUT CAOUT WAOUT
        // NIOUT MIOUT DIOUT LONG CHOUT OPOUT.
        std::string& outputs = mi[sim + 5];
        for (size_t k = 0; k < 9; ++k) {
            const size_t col = 43 + 6 * k;
            if (outputs.size() > col) outputs[col] = 'Y';
        }
        benchkit::writeLines(kDailyFile, mi);
        inputs.insert(kDailyFile);
        for (const auto& e : fs::directory_iterator(data)) {
            const std::string name = e.path().filename();
            if (inputs.count(name)) continue;
            std::ifstream in(e.path(), std::ios::binary);
            prepared[name].assign(std::istreambuf_iterator<char>(in),
                                  std::istreambuf_iterator<char>());
        }
    }
    ~Tree() {
        std::error_code ec;
        fs::current_path(root.parent_path(), ec);
        fs::remove_all(root, ec);
    }
    void cleanOutputs() const {
        std::vector<fs::path> left;
        for (const auto& e : fs::directory_iterator(data)) {
            if (!inputs.count(e.path().filename())) left.push_back(e.path());
        }
        for (const fs::path& p : left) fs::remove(p);
    }
    void prepareSeason() const {
        cleanOutputs();
        for (const auto& [name, text] : prepared) {
            std::ofstream(data / name, std::ios::binary) << text;
        }
    }
    void batchList(int runs) const {
        std::ofstream list(data / "BATCH.RUN");
        for (int r = 0; r < runs; ++r) list << " 1 " << (r % treatments) + 1 << '\n';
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
    const Tree& t = tree();
    const auto runs = static_cast<int>(state.range(0));
    Quiet quiet;
    const ChildCpu cpu;
    for (auto _ : state) {
        state.PauseTiming();
        t.cleanOutputs();
        t.batchList(runs);
        state.ResumeTiming();
        if (dos::run(t.suite / "runbatch", {"MODINPUT.EXE", "MZSRV980.EXE", "I", "N"}) != 0) {
            state.SkipWithError("runbatch failed");
        }
    }
    cpu.report(state, runs);
    t.cleanOutputs();
    state.counters["s_per_run"] = benchmark::Counter(
        runs, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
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
