// A bounded random-mutation loop over each input file of the simulation
// programs: the sample file, changed at random (characters of numbers put
// into its columns, lines cut, dropped, doubled or swapped, stray bytes),
// is fed to the real program that reads it (and what the input module took
// in, on to the model).  Every run must end by itself
// with success or a keyed error: no crash, no hang, and a run that succeeds
// writes no NaN or infinity into its outputs.
//
// Each reader gets VORTA_FUZZ_SECONDS seconds (default 3); VORTA_FUZZ_SEED
// (default 1) makes a run repeatable.  A failing input is kept in
// VORTA_FUZZ_KEEP (default: the system's temporary directory) for replay.
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <random>
#include <regex>
#include <string>
#include <vector>

#include "sampletree.hpp"
#include "vorta/mutator.hpp"

namespace {

using vortatest::lines;
using vortatest::readText;
using vortatest::writeText;
using vortatest::Mutator;

using vortatest::envNumber;

struct Target {
    const char* name;
    const char* file;  // below VORTA35
    const char* program;
};

// The end of a run: its exit code, or the signal that ended it (SIGALRM
// when it outlived its time).
struct End {
    int code = -1;
    int signal = 0;
};

End runLimited(const fs::path& program, const std::vector<std::string>& args,
               const fs::path& screen, unsigned seconds) {
    std::cout.flush();
    const pid_t pid = ::fork();
    if (pid == 0) {
        ::alarm(seconds);  // kept across exec: a program that hangs is ended
        const int in = ::open("/dev/null", O_RDONLY);
        const int out = ::open(screen.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        ::dup2(in, 0);
        ::dup2(out, 1);
        ::dup2(out, 2);
        std::vector<std::string> all = {program.string()};
        all.insert(all.end(), args.begin(), args.end());
        std::vector<char*> argv;
        for (std::string& a : all) argv.push_back(a.data());
        argv.push_back(nullptr);
        ::execv(program.c_str(), argv.data());
        ::_exit(127);
    }
    int status = 0;
    ::waitpid(pid, &status, 0);
    End end;
    if (WIFEXITED(status)) end.code = WEXITSTATUS(status);
    if (WIFSIGNALED(status)) end.signal = WTERMSIG(status);
    return end;
}

class FuzzTest : public SampleTreeTest, public testing::WithParamInterface<Target> {
  protected:
    std::vector<std::string> args(const std::string& program) const {
        if (program == "grelmod") return {"TRELON35.INP", "I", "N", "2"};
        if (program == "modinput") return {"SBLGM980.EXE", "TRELON35.INP", "I", "N", "1", "1"};
        return {"MODINPUT.EXE", "SBLGM980.EXE", "I", "N"};
    }

    // A keyed report names a file and its line (the file changed, or the
    // one the change led to), or the routine and day of a value that
    // became non-finite, or the crop of a season cut short.
    static bool namesWhat(const std::string& screen) {
        static const std::regex named(
            R"(File: [^\n]+ +Line: +\d+ +Error key: |Routine: \S+ +Day: \d{5}|Crop: [A-Z]{2} )");
        return std::regex_search(screen, named);
    }

    // The outputs a run that succeeded wrote: none holds a NaN or infinity.
    static std::string nonFiniteOutput() {
        // The writers' texts of a value that is not finite.
        static const std::regex nonFinite(R"((^|[ \-])(NaN|Inf|Infinity)(\s|$))");
        for (const auto& [name, text] : outputs()) {
            std::smatch m;
            if (std::regex_search(text, m, nonFinite)) return name + " holds " + m.str();
        }
        return {};
    }
};

TEST_P(FuzzTest, EveryRunEndsWithSuccessOrAKeyedError) {
    const Target& t = GetParam();
    const double budget = envNumber("VORTA_FUZZ_SECONDS", 3);
    const auto seed = static_cast<uint32_t>(envNumber("VORTA_FUZZ_SEED", 1));
    Mutator mutator(seed + static_cast<uint32_t>(std::hash<std::string>{}(t.name) & 0xffff));
    const fs::path keep = std::getenv("VORTA_FUZZ_KEEP") && *std::getenv("VORTA_FUZZ_KEEP")
                              ? fs::path(std::getenv("VORTA_FUZZ_KEEP"))
                              : fs::temp_directory_path();
    const bool batch = std::string(t.program) == "runbatch";
    const auto start = std::chrono::steady_clock::now();
    int runs = 0, keyed = 0;
    while (std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count() <
           budget) {
        fresh();
        const fs::path file = dir_ / "VORTA35" / t.file;
        // The run list gets a few numbers and separators of its own, so
        // that a pass never runs more than a few seasons.
        std::string text;
        if (batch) {
            const char* bits[] = {"1", "2", "5", "0", "-1", " ", ",", "\n", "x", "999", "1.5"};
            for (int k = mutator.pick(8); k > 0; --k) text += bits[mutator.pick(std::size(bits))];
        } else {
            text = mutator.mutate(readText(file));
        }
        writeText(file, text);
        End end = runLimited(vortatest::binDir() / t.program, args(t.program), dir_ / "screen", 20);
        // What the input module took in goes on to the model, as in a run.
        if (std::string(t.program) == "modinput" && end.signal == 0 && end.code == 0) {
            end = runLimited(vortatest::binDir() / "grelmod", args("grelmod"), dir_ / "screen", 20);
        }
        ++runs;
        // A sanitizer's report (in a build with sanitizers) fails the run
        // whatever its exit code, also in a program the driver started.
        const std::string screen = readText(dir_ / "screen");
        const bool reported = screen.find("Sanitizer") != std::string::npos ||
                              screen.find("runtime error:") != std::string::npos;
        const bool ok =
            !reported && end.signal == 0 && (end.code == 0 || end.code == (batch ? 1 : 99));
        std::string bad = ok && end.code == 0 ? nonFiniteOutput() : std::string();
        // A refusal says what it refuses.
        if (ok && end.code != 0 && !batch && !namesWhat(screen)) {
            bad = "a refusal that names neither the file and line nor the routine";
        }
        if (!ok || !bad.empty()) {
            const fs::path kept = keep / ("vorta_fuzz_" + std::string(t.name) + "_" +
                                          std::to_string(seed) + "_" + std::to_string(runs));
            writeText(kept, text);
            ADD_FAILURE() << t.name << ": exit code " << end.code << ", signal " << end.signal
                          << (bad.empty() ? "" : ", " + bad) << "; the input is kept in " << kept
                          << "\n"
                          << screen;
            break;
        }
        if (end.code != 0) ++keyed;
    }
    RecordProperty("runs", runs);
    EXPECT_GT(runs, 0);
    std::cout << t.name << ": " << runs << " runs, " << keyed << " refused\n";
}

INSTANTIATE_TEST_SUITE_P(Readers, FuzzTest,
                         testing::Values(Target{"modelinput", "SOYBEAN/TRELON35.INP", "grelmod"},
                                         Target{"weather", "WEATHER/VRKL9101.WTH", "grelmod"},
                                         Target{"species", "GENOTYPE/SBLGM980.SPE", "grelmod"},
                                         Target{"ecotype", "GENOTYPE/SBLGM980.ECO", "grelmod"},
                                         Target{"soil", "SOIL/SOIL.SOL", "modinput"},
                                         Target{"cultivar", "GENOTYPE/SBLGM980.CUL", "modinput"},
                                         Target{"explist", "SOYBEAN/EXP.LST", "modinput"},
                                         Target{"runlist", "SOYBEAN/BATCH.RUN", "runbatch"}),
                         [](const testing::TestParamInfo<Target>& p) {
                             return std::string(p.param.name);
                         });

}  // namespace
