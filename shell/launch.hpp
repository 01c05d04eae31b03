// Starting the programs of the menu tree.
//
// Every leaf of the menus starts one program of the profile table in one
// data directory: a program on a diskette drive (A: or B:) is confirmed
// first, the data directory is made the current directory (and stays so
// afterwards), and the program is started with the screen handed over and
// waited for; its exit code is not looked at.  There is no command
// interpreter: the argument text is split into words as DOS splits a
// command tail, and argument 0 is the program's full path.  A batch file
// that is no program of the host (such as the analysis file run_it.bat) is
// read by the shell itself, one program a line.
//
// Drives and paths go through platform/dos: a drive is valid when the host
// directory it stands for exists, and a program "RUNMODEL.EXE" is found as
// `runmodel` in its directory.
#pragma once

#include <string>
#include <string_view>

#include "shell/profile.hpp"

namespace shell {

class Windows;

// One leaf item of the menus: the keys of its program record and its data
// record (the same key for an item that runs in the program's own
// directory) and its argument text.
struct MenuItem {
    std::string programKey;
    std::string dataKey;
    std::string argument;
    // Simulate and Graph confirm the program and the data directory.
    bool confirmData = false;
    // The analysis items run their program through run_it.bat.
    bool analysis = false;
};

// What the menus call to start their items; the menu tests record the
// calls through an implementation of their own.
class Launcher {
  public:
    virtual ~Launcher() = default;
    virtual void start_item(const MenuItem& item) = 0;
    // TOOLS > Op.system.
    virtual void run_shell_command() = 0;
};

// The argument of a crop model's Simulate item: INPUT MOD, RUNTIME MOD and
// FILE TYPE of the model record joined by blanks, an empty module written
// "0" as the profile file writes it (so the driver's words never shift).
std::string simulate_argument(const profile_rec& model);

// The program directory of a record: its drive followed by its path.
std::string program_dir(const profile_rec& program);

// The full DOS path of a program: the directory, a backslash unless the
// directory ends with one, and the name.
std::string full_path(std::string_view programDir, std::string_view name);

class ProgramLauncher : public Launcher {
  public:
    ProgramLauncher(Windows& w, Profile& profile) : w_(w), profile_(profile) {}

    // Steps 1-4 for an item, then run_program (or, for an analysis item,
    // write_run_it, run_program of run_it.bat and its removal).
    void start_item(const MenuItem& item) override;
    void run_shell_command() override;

    // The confirmation boxes: 27 when the user pressed ESC.
    int confirm_program(std::string_view drive, std::string_view path, std::string_view name);
    int confirm_program_data(std::string_view drive, std::string_view path, std::string_view name,
                             std::string_view dataDrive, std::string_view dataPath);
    // Makes drive `letter` and `path` current: 0, or non-zero after the
    // "Error - Unable to Change Drive\Path" box.
    int change_data_dir(char letter, std::string_view path);
    // Starts the program and waits for it; 1 in every case.
    int run_program(std::string_view name, std::string_view programDir, std::string_view argument);
    // Writes run_it.bat into the program directory; false after the
    // "ERROR" box when it cannot be created.
    bool write_run_it(std::string_view programDir, std::string_view name);

  private:
    // Runs the lines of a batch file in the shell: "echo off" does nothing,
    // every other line is a program with its arguments.
    void run_batch_lines(const std::string& hostFile);

    Windows& w_;
    Profile& profile_;
};

// The error line of a failed start by the run time's error code.
std::string start_error_line(int startError);

}  // namespace shell
