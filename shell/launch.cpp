#include "shell/launch.hpp"

#include <cstdio>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "dos/dos.hpp"
#include "shell/wlib.hpp"

namespace shell {
namespace {

namespace fs = std::filesystem;

constexpr int kWhite = 15, kBlue = 16, kRed = 64;
constexpr const char* kAnyKey = "Press any key to continue";

char upper(char c) {
    return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c;
}

std::string upperCase(std::string_view s) {
    std::string out(s);
    for (char& c : out) c = upper(c);
    return out;
}

std::string trimmed(std::string s) {
    trim_field(s);
    return s;
}

// "Execute Program: " with the program's full name; a root path adds no
// backslash of its own.
std::string execute_line(std::string_view drive, std::string_view path, std::string_view name) {
    std::string line = "Execute Program: " + std::string(drive) + std::string(path);
    if (path != "\\") line += '\\';
    return line + std::string(name);
}

// The host directory of a DOS directory name, found case-blind.
fs::path hostDir(std::string_view dosDir) {
    if (auto found = dos::findExisting(dosDir)) return *found;
    return dos::toHost(dosDir);
}

// What to start for the DOS name `dir`\`name`: the program found in its
// directory ("RUNMODEL.EXE" as `runmodel`); else an existing file of that
// name (which then fails to start for its own reason); else the name itself,
// which fails as not found.
fs::path program_to_start(std::string_view dir, std::string_view name) {
    // A record with no program names none: the start fails as not found.
    if (trimmed(std::string(name)).empty()) return {};
    const fs::path where = hostDir(dir);
    if (auto found = dos::findProgram(where, name)) return *found;
    const std::string full = full_path(dir, name);
    if (auto found = dos::findExisting(full)) return *found;
    return dos::resolveForWrite(full);
}

bool failed(const dos::RunResult& r) {
    return r.code == -1 && r.startError != 0;
}

}  // namespace

std::string start_error_line(int startError) {
    switch (startError) {
        case 2: return "Error : Path or file name not found.";
        case 8: return "Error : Not Enough memory is available to execute program.";
        case 19: return "Error : Invalid argument.";
        case 20: return "Error : Argument list too long.";
        case 21: return "Error : File format is found to be not executable.";
        default: return "Error : Unknown error.";
    }
}

std::string simulate_argument(const profile_rec& model) {
    const auto word = [](const std::string& field) {
        std::string w = trimmed(field);
        return w.empty() ? std::string("0") : w;
    };
    return word(model.input_mod) + " " + word(model.runtime_mod) + " " + trimmed(model.file_type);
}

std::string program_dir(const profile_rec& program) {
    return program.drive + program.path;
}

std::string full_path(std::string_view programDir, std::string_view name) {
    std::string full(programDir);
    if (full.empty() || full.back() != '\\') full += '\\';
    return full + std::string(name);
}

int ProgramLauncher::confirm_program(std::string_view drive, std::string_view path, std::string_view name) {
    return w_.message_box(kWhite, kBlue, "Confirm location of Program", "Press any key to continue ( ESC = cancel )",
                          {execute_line(drive, path, name), "", " Please insure the program is located",
                           " in the correct drive and path.      "});
}

int ProgramLauncher::confirm_program_data(std::string_view drive, std::string_view path, std::string_view name,
                                          std::string_view dataDrive, std::string_view dataPath) {
    return w_.message_box(kWhite, kBlue, "Confirm location of Program and Data",
                          "Press any key to continue ( ESC = cancel )",
                          {execute_line(drive, path, name),
                           "Default Data Path: " + std::string(dataDrive) + std::string(dataPath), "",
                           " Please insure the program and data is located",
                           " in the correct drive and path.               "});
}

int ProgramLauncher::change_data_dir(char letter, std::string_view path) {
    const char drive = upper(letter);
    std::string message;
    std::error_code ec;
    const bool validDrive = drive >= 'A' && drive <= 'Z' && fs::is_directory(dos::driveRoot(drive), ec);
    if (!validDrive) {
        message = "\"" + std::string(1, drive) + "\" is an invalid drive.";
    } else if (!dos::changeDirectory(std::string(1, drive) + ":" + std::string(path))) {
        message = "\"" + std::string(1, drive) + ":" + std::string(path) + "\" contains an invalid path.";
    } else {
        return 0;
    }
    w_.message_box(kWhite, kRed, "Error - Unable to Change Drive\\Path", kAnyKey,
                   {message, "", " I am not able to change to the above directory. You may",
                    " have specified an invalid drive or path in the set up. "});
    return 1;
}

int ProgramLauncher::run_program(std::string_view name, std::string_view programDir, std::string_view argument) {
    const std::string full = upperCase(full_path(programDir, name));
    const bool batch = full.find(".BAT") != std::string::npos;
    w_.W_SAVESCR();
    screen::Screen& screen = w_.screen();

    // A batch file that is a text of DOS command lines, not a program of
    // the host, is read here line by line.
    if (batch && !dos::findProgram(hostDir(programDir), name)) {
        std::error_code ec;
        if (auto file = dos::findExisting(full_path(programDir, name)); file && fs::is_regular_file(*file, ec)) {
            run_batch_lines(file->string());
            w_.W_RESTSCR();
            return 1;
        }
    }

    const fs::path program = program_to_start(programDir, name);
    screen.suspend();
    const dos::RunResult r = dos::run(program, dos::splitCommand(argument), dos::RunOptions{});
    screen.resume();
    if (failed(r)) {
        if (batch) {
            w_.message_box(kWhite, kRed, "Unable to Execute Batch File", kAnyKey, {start_error_line(r.startError)});
        } else {
            w_.message_box(kWhite, kRed, "Unable to Execute Program", kAnyKey,
                           {"Program: " + full, start_error_line(r.startError)});
        }
    }
    w_.W_RESTSCR();
    return 1;
}

void ProgramLauncher::run_batch_lines(const std::string& hostFile) {
    const auto lines = dos::readTextLines(hostFile);
    if (!lines) {
        w_.message_box(kWhite, kRed, "Unable to Execute Batch File", kAnyKey, {start_error_line(2)});
        return;
    }
    screen::Screen& screen = w_.screen();
    for (const std::string& line : *lines) {
        std::vector<std::string> words = dos::splitCommand(line);
        if (words.empty()) continue;
        std::string command = words.front();
        if (!command.empty() && command.front() == '@') command.erase(0, 1);
        // "echo off" (and any echo): the shell shows no command lines anyway.
        if (command.empty() || upperCase(command) == "ECHO") continue;
        const size_t cut = command.find_last_of('\\');
        const std::string dir = cut == std::string::npos ? std::string(".") : command.substr(0, cut + 1);
        const std::string name = cut == std::string::npos ? command : command.substr(cut + 1);
        const auto command_found = dos::findCommand(command);
        const fs::path program = command_found ? *command_found : program_to_start(dir, name);
        words.erase(words.begin());
        screen.suspend();
        const dos::RunResult r = dos::run(program, words, dos::RunOptions{});
        screen.resume();
        if (failed(r)) {
            w_.message_box(kWhite, kRed, "Unable to Execute Batch File", kAnyKey, {start_error_line(r.startError)});
        }
    }
}

bool ProgramLauncher::write_run_it(std::string_view programDir, std::string_view name) {
    const std::string dir(programDir);
    std::ofstream out(dos::resolveForWrite(dir + "\\run_it.bat"), std::ios::binary | std::ios::trunc);
    if (out) {
        out << "echo off\n"
            << dir << "\\auto /x\n"
            << dir << "\\" << name << "\n"
            << dir << "\\auto /u\n";
        out.flush();
    }
    if (!out) {
        w_.message_box(kWhite, kRed, "ERROR", kAnyKey, {"Unable to create AUTO.EXE batch file."});
        return false;
    }
    return true;
}

void ProgramLauncher::start_item(const MenuItem& item) {
    const int p = profile_.find_key(item.programKey, &w_);
    const int d = profile_.find_key(item.dataKey, &w_);
    if (p < 0 || d < 0) return;
    const profile_rec& P = profile_.table[static_cast<size_t>(p)];
    const profile_rec& D = profile_.table[static_cast<size_t>(d)];
    const auto onDiskette = [](const std::string& drive) { return drive.empty() || upper(drive[0]) < 'C'; };

    if (item.confirmData) {
        if ((onDiskette(P.drive) || onDiskette(D.drive)) &&
            confirm_program_data(P.drive, P.path, P.program, D.drive, D.path) == wkey::Esc) {
            return;
        }
    } else if (onDiskette(P.drive) && confirm_program(P.drive, P.path, P.program) == wkey::Esc) {
        return;
    }
    if (change_data_dir(D.drive.empty() ? ' ' : D.drive[0], D.path) != 0) return;
    const std::string dir = program_dir(P);

    if (!item.analysis) {
        run_program(P.program, dir, item.argument);
        return;
    }
    if (!write_run_it(dir, P.program)) return;
    run_program("run_it.bat", dir, "");
    std::error_code ec;
    if (auto file = dos::findExisting(full_path(dir, "run_it.bat"))) fs::remove(*file, ec);
}

void ProgramLauncher::run_shell_command() {
    screen::Screen& screen = w_.screen();
    w_.W_SAVESCR();
    screen.clear();
    screen.setCursor(0, 0);
    screen.suspend();
    // Handed over, a terminal shows what stood on it before the menus (the
    // last program's output): the user's shell starts on a clear one.
    if (!screen.scripted()) {
        std::fputs("\033[H\033[2J", stdout);
        std::fflush(stdout);
    }
    const dos::RunResult r = dos::runUserShell();
    screen.resume();
    if (failed(r)) w_.message_box(kWhite, kRed, "ERROR", kAnyKey, {"Unable to execute COMMAND.COM."});
    w_.W_RESTSCR();
}

}  // namespace shell
