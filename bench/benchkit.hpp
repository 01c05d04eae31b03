// What the season benchmarks share: reading and writing a text file's
// lines, quieting the programs they start, the processor time of those
// programs, and a scratch copy of the installed tree with a crop's sample
// experiment.
#pragma once

#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <sys/resource.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "dos/dos.hpp"

namespace benchkit {

namespace fs = std::filesystem;

inline std::vector<std::string> readLines(const fs::path& p) {
    std::ifstream in(p);
    std::vector<std::string> out;
    for (std::string l; std::getline(in, l);) out.push_back(l);
    return out;
}

inline void writeLines(const fs::path& p, const std::vector<std::string>& lines) {
    std::ofstream out(p);
    for (const std::string& l : lines) out << l << '\n';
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

// The processor time (user and system) of the programs started while it
// lives, reported per iteration (and per run) as the counter child_cpu: on
// a shared machine the wall-clock time also measures the neighbours.
class ChildCpu {
  public:
    ChildCpu() : start_(now()) {}
    void report(benchmark::State& state, double perIteration = 1) const {
        state.counters["child_cpu"] =
            benchmark::Counter((now() - start_) / perIteration, benchmark::Counter::kAvgIterations);
    }

  private:
    static double now() {
        rusage u{};
        ::getrusage(RUSAGE_CHILDREN, &u);
        const auto sec = [](const timeval& t) {
            return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_usec) * 1e-6;
        };
        return sec(u.ru_utime) + sec(u.ru_stime);
    }
    double start_;
};

// A scratch tree: programs, a model-code name, MODEL.ERR and the sample
// data in <tmp>/VORTA35, a crop's data directory current.  The model input
// file of treatment 1 of the directory's experiment `fileX`, with every
// daily output switched on, is in `modelInput` (and the line indexes of
// its methods and outputs records), for the benchmark to keep as it needs
// (keep()); snapshot() then records the files the input module left for
// the model (the output files with their titles and run block).
struct SampleTree {
    fs::path root, suite, data;
    int treatments = 0;
    std::vector<std::string> modelInput;
    size_t methodsLine = 0, outputsLine = 0;
    std::set<std::string> inputs;  // the files of the data directory before any run
    std::map<std::string, std::string> prepared;

    SampleTree(const std::string& name, const char* dataDir, const char* fileX,
               const std::vector<const char*>& programs, const char* program,
               const char* modelName) {
        root = fs::temp_directory_path() / (name + "_" + std::to_string(::getpid()));
        suite = root / "VORTA35";
        fs::remove_all(root);
        fs::create_directories(root);
        fs::copy(fs::path(VORTA_SOURCE_DIR) / "data" / "VORTA35", suite,
                 fs::copy_options::recursive);
        for (const char* file : programs) fs::copy_file(fs::path(VORTA_BIN_DIR) / file, suite / file);
        fs::create_symlink(program, suite / modelName);
        ::unsetenv("VORTA_DRIVE_C");
        data = suite / dataDir;
        fs::current_path(data);

        bool inside = false;
        for (const std::string& l : readLines(fileX)) {
            if (!l.empty() && l[0] == '*') inside = l.rfind("*TREATMENTS", 0) == 0;
            if (inside && l.size() > 2 && std::atoi(l.substr(0, 2).c_str()) > 0) ++treatments;
        }

        for (const auto& e : fs::directory_iterator(data)) inputs.insert(e.path().filename());
        {
            Quiet quiet;
            dos::run(suite / "modinput", {modelName, "TRELON35.INP", "I", "N", "1", "1"});
        }
        modelInput = readLines("TRELON35.INP");
        size_t sim = 0;
        while (sim < modelInput.size() && modelInput[sim] != "*SIMULATION CONTROL") ++sim;
        if (sim + 5 >= modelInput.size() || treatments == 0) {
            std::cerr << name << ": the input module wrote no model input file\n";
            std::exit(1);
        }
        methodsLine = sim + 3;
        outputsLine = sim + 5;
        // The output switches from column 44, every 6: GROUT CAOUT WAOUT
        // NIOUT MIOUT DIOUT LONG CHOUT OPOUT.
        std::string& outputs = modelInput[outputsLine];
        for (size_t k = 0; k < 9; ++k) {
            const size_t col = 43 + 6 * k;
            if (outputs.size() > col) outputs[col] = 'Y';
        }
    }
    ~SampleTree() {
        std::error_code ec;
        fs::current_path(root.parent_path(), ec);
        fs::remove_all(root, ec);
    }
    SampleTree(const SampleTree&) = delete;
    SampleTree& operator=(const SampleTree&) = delete;

    // Writes a model input file that the runs start from.
    void keep(const char* file, const std::vector<std::string>& lines) {
        writeLines(file, lines);
        inputs.insert(file);
    }
    void snapshot() {
        for (const auto& e : fs::directory_iterator(data)) {
            const std::string name = e.path().filename();
            if (inputs.count(name)) continue;
            std::ifstream in(e.path(), std::ios::binary);
            prepared[name].assign(std::istreambuf_iterator<char>(in),
                                  std::istreambuf_iterator<char>());
        }
    }

    // Removes what runs left in the data directory, so that every measured
    // run starts from the same files.
    void cleanOutputs() const {
        std::vector<fs::path> left;
        for (const auto& e : fs::directory_iterator(data)) {
            if (!inputs.count(e.path().filename())) left.push_back(e.path());
        }
        for (const fs::path& p : left) fs::remove(p);
    }
    // The data directory as the input module leaves it for a model run.
    void prepareSeason() const {
        cleanOutputs();
        for (const auto& [name, text] : prepared) {
            std::ofstream(data / name, std::ios::binary) << text;
        }
    }
    // BATCH.RUN with `runs` runs of experiment 1 over its treatments in turn.
    void batchList(int runs) const {
        std::ofstream list(data / "BATCH.RUN");
        for (int r = 0; r < runs; ++r) list << " 1 " << (r % treatments) + 1 << '\n';
    }
    // The batch driver over state.range(0) runs of the sample treatments
    // with the model `model` (such as "SBLGM980.EXE"), reported per run.
    void runbatch(benchmark::State& state, const std::string& model) const {
        const auto runs = static_cast<int>(state.range(0));
        Quiet quiet;
        const ChildCpu cpu;
        for (auto _ : state) {
            state.PauseTiming();
            cleanOutputs();
            batchList(runs);
            state.ResumeTiming();
            if (dos::run(suite / "runbatch", {"MODINPUT.EXE", model, "I", "N"}) != 0) {
                state.SkipWithError("runbatch failed");
            }
        }
        cpu.report(state, runs);
        cleanOutputs();
        // Seconds per run (shown with SI prefixes: "21m" is 21 ms).
        state.counters["s_per_run"] = benchmark::Counter(
            runs, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
    }
};

}  // namespace benchkit
