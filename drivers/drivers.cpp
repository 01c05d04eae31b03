#include "drivers/drivers.hpp"

#include <unistd.h>

#include <cerrno>
#include <ostream>

#include "dos/dos.hpp"
#include "fortio/fortio.hpp"
#include "fortio/units.hpp"
#include "simframe/core/small.hpp"

namespace drivers {
namespace {

using simframe::UPCHAR;

constexpr int kModelInputUnit = 20;
constexpr int kRunListUnit = 21;

// Argument i cut to `width` characters; empty when it is missing.
std::string argument(const std::vector<std::string>& argv, size_t i, size_t width) {
    if (i >= argv.size()) return {};
    return argv[i].substr(0, width);
}

// The first character of argument i upper-cased, blank when it is missing.
char letter(const std::vector<std::string>& argv, size_t i) {
    const std::string a = argument(argv, i, 1);
    return a.empty() ? ' ' : UPCHAR(a[0]);
}

bool oneOf(char c, std::string_view set) {
    return c != ' ' && set.find(c) != std::string_view::npos;
}

std::string padded(std::string_view name) {
    return fortio::padTo(name, 12);
}

void plainStop(std::ostream& out) {
    out << "Stop - Program terminated.\n";
}

void deleteModelInput() {
    if (const auto found = dos::findExisting(kModelInput)) {
        std::error_code ec;
        fs::remove(*found, ec);
    }
}

// The input module and the model in the driver's directory; a message and
// nullopt when either is missing.
struct Programs {
    fs::path inputModule;
    fs::path model;
};
std::optional<Programs> findPrograms(const Env& env, const std::string& inputName,
                                     const std::string& modelName) {
    const auto input = dos::findProgram(env.programDir, inputName);
    if (!input) {
        message(env.out, {"Unable to locate Input Module " + padded(inputName),
                          "Please Check Path and Directory"});
        plainStop(env.out);
        return std::nullopt;
    }
    const auto model = dos::findProgram(env.programDir, modelName);
    if (!model) {
        message(env.out, {"Unable to locate Model Module " + padded(modelName),
                          "Please Check Path and Directory"});
        plainStop(env.out);
        return std::nullopt;
    }
    return Programs{*input, *model};
}

// Runs a program with the argument text split into words as the command
// interpreter would split it (blank values drop out).
int start(const fs::path& program, const std::string& argumentText) {
    return dos::run(program, dos::splitCommand(argumentText));
}

void missingModelInput(std::ostream& out) {
    message(out, {std::string("Error In Input Module and Temp. File ") + kModelInput,
                  "Please Check Input Conditions"});
    plainStop(out);
}

// Record 1 after the input module has run: read, with the run mode checked.
// A record that does not read, or a run mode that is none of "IANQGSF",
// would leave the driver looping without end: message and nullopt.
std::optional<Record1> checkedRecord1(std::ostream& out) {
    const auto record = readRecord1(kModelInput);
    if (!record || !oneOf(record->runMode, "IANQGSF")) {
        message(out, {std::string("Error while reading ") + kModelInput + ", line 1",
                      "Please Check Input Conditions"});
        plainStop(out);
        return std::nullopt;
    }
    return record;
}

std::string modelArguments(char mode, char runMode, int32_t runNo) {
    return std::string(kModelInput) + " " + mode + " " + runMode + " " + fortio::fmt("(I6)", runNo);
}

}  // namespace

std::optional<std::string> stdinAnswer() {
    std::string line;
    bool any = false;
    while (true) {
        char c = 0;
        const ssize_t got = ::read(0, &c, 1);
        if (got < 0 && errno == EINTR) continue;
        if (got <= 0) break;
        any = true;
        if (c == '\n') break;
        line.push_back(c);
    }
    if (!any) return std::nullopt;
    if (!line.empty() && line.back() == '\r') line.pop_back();
    return line;
}

std::optional<Record1> readRecord1(std::string_view fileName) {
    fortio::Units units;
    if (units.open(kModelInputUnit, fileName, fortio::OpenStatus::Old) != fortio::kOk) {
        return std::nullopt;
    }
    Record1 r;
    const fortio::ReadResult got = units.read(kModelInputUnit, "(29X,A1,4(1X,I5))",
                                              {&r.runMode, &r.runNo, &r.expNo, &r.trtNo, &r.nTrt});
    units.close(kModelInputUnit);
    if (!got) return std::nullopt;
    r.runMode = UPCHAR(r.runMode);
    return r;
}

RunList readRunList(std::string_view fileName) {
    RunList list;
    std::vector<std::string> lines;
    {
        fortio::Units units;
        if (units.open(kRunListUnit, fileName, fortio::OpenStatus::Old) != fortio::kOk) {
            list.error = list.lostPairs = true;
            return list;
        }
        for (std::string line; units.readLine(kRunListUnit, line) == fortio::kOk;) {
            lines.push_back(line);
        }
    }
    size_t next = 0;
    const auto nextRecord = [&]() -> std::optional<std::string> {
        if (next >= lines.size()) return std::nullopt;
        return lines[next++];
    };
    constexpr int32_t kUnread = -999999;
    // The values of a line, as the list-directed read separates them.
    const auto values = [](const std::string& line) {
        size_t n = 0;
        for (size_t i = 0; i < line.size();) {
            const size_t start = line.find_first_not_of(" \t,", i);
            if (start == std::string::npos) break;
            ++n;
            i = line.find_first_of(" \t,", start);
            if (i == std::string::npos) break;
        }
        return n;
    };
    while (true) {
        RunPair p{kUnread, kUnread};
        const fortio::ReadResult r = fortio::readList(nextRecord, {&p.expNo, &p.trtNo});
        if (r.stat == fortio::kEnd) {
            if (p.expNo != kUnread) list.lone = p.expNo;
            break;
        }
        if (r && p.expNo >= 1 && p.expNo <= 999 && p.trtNo >= 1 && p.trtNo <= 999) {
            list.pairs.push_back(p);
            if (values(lines[next - 1]) > 2) list.longLines.push_back(static_cast<int32_t>(next));
            continue;
        }
        list.error = true;
        // The run controller ends its list with one letter on a line of its
        // own: that marker alone, with nothing read of its pair and nothing
        // after it, loses no run.
        bool marker =
            !r && p.expNo == kUnread && next > 0 && dos::splitCommand(lines[next - 1]).size() == 1;
        for (size_t i = next; marker && i < lines.size(); ++i) {
            if (lines[i].find_first_not_of(" \t") != std::string::npos) marker = false;
        }
        list.lostPairs = !marker;
        break;
    }
    return list;
}

void message(std::ostream& out, const std::vector<std::string>& lines) {
    out << "\n\n";
    for (const std::string& line : lines) out << std::string(15, ' ') << line << "\n\n";
}

int runmodel(const std::vector<std::string>& argv, Env& env) {
    std::ostream& out = env.out;
    const std::string inputName = argument(argv, 1, 12);
    const std::string modelName = argument(argv, 2, 12);
    char mode = letter(argv, 3);
    if (!oneOf(mode, "IRX")) mode = 'I';
    char runMode = letter(argv, 4);
    if (!oneOf(runMode, "IANQGSF")) runMode = 'I';
    const std::string expText = argument(argv, 5, 3);
    const std::string trtText = argument(argv, 6, 3);

    deleteModelInput();
    const auto programs = findPrograms(env, inputName, modelName);
    if (!programs) return kExitFailed;

    bool failed = false;
    Record1 record;  // zeros until read (mode I only)
    std::optional<Record1> previous;
    while (true) {
        const int input =
            start(programs->inputModule, modelName + " " + kModelInput + " " + mode + " " +
                                             runMode + " " + expText + " " + trtText);
        // A program that cannot be started is a stop as well: going on would
        // hand the model (and, in run mode A, the next pass) the model input
        // file of the previous pass again and again.
        if (input != 0) {
            out << "Could not run INPUT module\n";
            return kExitFailed;
        }
        if (!dos::fileExists(kModelInput)) {
            missingModelInput(out);
            return kExitFailed;
        }
        if (mode == 'I') {
            const auto got = checkedRecord1(out);
            if (!got) return kExitFailed;
            // In run mode A each pass moves on by one run: the same record
            // again means the file was not written anew.
            if (got->runMode == 'A' && previous && got->runNo == previous->runNo &&
                got->expNo == previous->expNo && got->trtNo == previous->trtNo) {
                missingModelInput(out);
                return kExitFailed;
            }
            record = *got;
            previous = *got;
            runMode = record.runMode;
        }

        const int model = start(programs->model, modelArguments(mode, runMode, record.runNo));
        if (model > 0) {
            out << "Could not run MODEL module\n";
            return kExitFailed;
        }
        if (model < 0) failed = true;

        if (runMode == 'A' && record.trtNo >= record.nTrt) runMode = 'I';
        if (oneOf(runMode, "NQGSF")) break;
        if (runMode == 'I') {
            out << "\n Do you want to run more simulations ? \n"
                << " Y or N ? [Default = \"N\"] ===> " << std::flush;
            const auto answer = env.answer ? env.answer() : std::nullopt;
            if (!answer) {
                out << "\n The input ended while an answer was awaited: the driver stops.\n";
                return kExitFailed;
            }
            if (answer->empty() || UPCHAR((*answer)[0]) != 'Y') break;
        }
    }
    return failed ? kExitFailed : kExitOk;
}

int runbatch(const std::vector<std::string>& argv, Env& env) {
    std::ostream& out = env.out;
    const std::string inputName = argument(argv, 1, 12);
    const std::string modelName = argument(argv, 2, 12);
    char mode = letter(argv, 3);
    if (!oneOf(mode, "IRX")) mode = 'I';
    // A calibration run (G) reaches the input module, which then reads the
    // work cultivar file; every other run mode becomes N.
    const char listRunMode = letter(argv, 4) == 'G' ? 'G' : 'N';

    deleteModelInput();
    if (!dos::fileExists(kRunList)) {
        message(out, {"Unable to locate Batch File " + padded(kRunList),
                      "Please Check Path and Directory"});
        plainStop(out);
        return kExitFailed;
    }
    const auto programs = findPrograms(env, inputName, modelName);
    if (!programs) return kExitFailed;

    const RunList list = readRunList(kRunList);
    // A list without a single pair runs nothing, which the caller would
    // otherwise take for a batch that went through (also when what it holds
    // does not read at all).
    if (list.pairs.empty()) {
        if (list.error) {
            message(out, {"Error while reading Batch File " + padded(kRunList),
                          "Please Check BATCH file for illegal characters"});
        }
        message(out, {"No runs in Batch File " + padded(kRunList),
                      "Please Check BATCH file: it needs experiment and treatment pairs"});
        return kExitFailed;
    }
    if (list.lone) {
        out << " Warning: Batch File " << kRunList << " ends with the lone number " << *list.lone
            << ", which is not a run.\n";
    }
    for (const int32_t line : list.longLines) {
        out << " Warning: line " << line << " of Batch File " << kRunList
            << " holds more than an experiment and a treatment: the rest is not read.\n";
    }
    bool failed = false;
    for (const RunPair& pair : list.pairs) {
        char runMode = listRunMode;
        const int input =
            start(programs->inputModule, modelName + " " + kModelInput + " " + mode + " " +
                                             runMode + " " + fortio::fmt("(I3)", pair.expNo) + " " +
                                             fortio::fmt("(I3)", pair.trtNo));
        if (input < 0) {
            out << "Could not run INPUT module\n";
            return kExitFailed;
        }
        if (!dos::fileExists(kModelInput)) {
            missingModelInput(out);
            return kExitFailed;
        }
        // The batch goes on after a failed input module, but the model is
        // not run on what may be the previous pair's model input file.
        if (input > 0) {
            failed = true;
            continue;
        }
        int32_t runNo = 0;
        if (mode == 'I') {
            const auto record = checkedRecord1(out);
            if (!record) return kExitFailed;
            runMode = record->runMode;
            runNo = record->runNo;
        }
        const int model = start(programs->model, modelArguments(mode, runMode, runNo));
        if (model < 0) {
            out << "Could not run MODEL module\n";
            return kExitFailed;
        }
        if (model > 0) failed = true;
    }
    if (list.error) {
        message(out, {"Error while reading Batch File " + padded(kRunList),
                      "Please Check BATCH file for illegal characters"});
        if (list.lostPairs) failed = true;
    }
    return failed ? kExitFailed : kExitOk;
}

}  // namespace drivers
