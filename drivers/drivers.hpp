// The model drivers: RUNMODEL runs the input module and then a crop model,
// once or repeatedly (all treatments in run mode A, as long as the user
// answers Y in run mode I); RUNBATCH does the same once for every
// experiment and treatment pair of the run list BATCH.RUN.
//
//   runmodel <input module> <model> <mode> <run mode> <experiment> <treatment>
//   runbatch <input module> <model> <mode> <run mode>
//
// RUNBATCH hands the input module run mode G (a calibration run, which
// reads the work cultivar file) when it gets G, and N for any other letter.
//
// Both start the programs from their own directory with an argument vector
// (never through a shell), in the current directory, and learn the outcome
// of the input module from record 1 of the model input file TRELON35.INP.
// They end with exit code 0 when every pass ran, 1 when one failed or the
// run had to stop.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <iosfwd>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace drivers {

namespace fs = std::filesystem;

// The model input file the input module writes and the model reads.
inline constexpr const char* kModelInput = "TRELON35.INP";
// The run list of the batch driver.
inline constexpr const char* kRunList = "BATCH.RUN";

// Exit codes of the drivers.
inline constexpr int kExitOk = 0;
inline constexpr int kExitFailed = 1;

// One typed answer line without its line end; nullopt at the end of input.
using AnswerSource = std::function<std::optional<std::string>()>;

// Where a driver finds its programs, writes its screen and takes answers.
struct Env {
    fs::path programDir;  // the input module and the model lie here
    std::ostream& out;
    AnswerSource answer;
};

// Reads an answer line from standard input one byte at a time, so that
// nothing beyond the line is taken from a pipe that the started programs
// read after the driver.
std::optional<std::string> stdinAnswer();

// Record 1 of the model input file, format (29X,A1,4(1X,I5)).
struct Record1 {
    char runMode = ' ';
    int32_t runNo = 0;
    int32_t expNo = 0;
    int32_t trtNo = 0;
    int32_t nTrt = 0;
};
// nullopt when the file cannot be opened or its first record does not read.
std::optional<Record1> readRecord1(std::string_view fileName);

// A pair of the run list.
struct RunPair {
    int32_t expNo = 0;
    int32_t trtNo = 0;
};
// The run list read free-format, two integers at a time, passing over empty
// lines.  `error` is set when a field does not read (or a number is outside
// 1-999); `lostPairs` then tells whether anything but a lone end marker (the
// letter the run controller writes after the pair) was left unread.
struct RunList {
    std::vector<RunPair> pairs;
    bool error = false;
    bool lostPairs = false;
    // A number left after the last complete pair (the run controller ends
    // most of its lists so): kept as a warning, it loses no run.
    std::optional<int32_t> lone;
    // Lines (1-based) that hold more values than their pair: the rest of
    // such a line is not read, which the driver says.
    std::vector<int32_t> longLines;
};
RunList readRunList(std::string_view fileName);

// The message layout of the drivers: two blank lines, then each text line
// indented by 15 blanks and followed by a blank line.
void message(std::ostream& out, const std::vector<std::string>& lines);

// The whole run of each driver; argv[0] is the program, the rest its
// arguments.  Returns the exit code.
int runmodel(const std::vector<std::string>& argv, Env& env);
int runbatch(const std::vector<std::string>& argv, Env& env);

}  // namespace drivers
