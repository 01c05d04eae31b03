// What the season benchmarks share: reading and writing a text file's
// lines, quieting the programs they start, and the processor time of those
// programs.
#pragma once

#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <sys/resource.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <string>
#include <vector>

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

}  // namespace benchkit
