// DOS paths, drives and program starts on a Linux file system.
//
// The suite names its files the DOS way ("C:\VORTA35\SOIL\SOIL.SOL",
// "TRELON35.INP") and starts its programs by name ("MODINPUT.EXE").  This
// layer turns such names into host paths and runs programs with an argument
// vector, never through a shell.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace dos {

namespace fs = std::filesystem;

// Host directory that a drive letter stands for.  The setting is the
// environment variable VORTA_DRIVE_<letter> (VORTA_DRIVE_C ...).  Without a
// setting every drive maps to the parent of the running program's own
// directory, so that an installed tree <root>/VORTA35/<programs> finds
// "C:\VORTA35\..." under <root>.
fs::path driveRoot(char letter);

// Host path of a DOS name, without touching the file system: drive through
// driveRoot, backslashes to '/', a path without a drive is relative to the
// current directory.  Names are kept as given (no case change).  Trailing
// blanks are dropped; "\X" is on drive C; a Linux path "/x" needs no drive.
fs::path toHost(std::string_view dosName);

// The host path of an existing file or directory named the DOS way, found
// case-blind component by component; nullopt when no such entry exists.  A
// name relative to the current directory gives a relative path.
std::optional<fs::path> findExisting(std::string_view dosName);

// The host path to use for a file that may not exist yet: the existing entry
// when there is one (case-blind), otherwise the directories found case-blind
// and the last component as given.
fs::path resolveForWrite(std::string_view dosName);

// True when the DOS name names an existing regular file (case-blind).
bool fileExists(std::string_view dosName);

// Directory of the running executable (from /proc/self/exe).
fs::path programDir();

// Full path of the running executable.
fs::path programPath();

// Finds a program given as "RUNMODEL.EXE", "runmodel", "RUNMODEL.COM" ...
// in a directory: the name as given, then case-blind, then without its .EXE,
// .COM or .BAT extension.  Only executable regular files count.
std::optional<fs::path> findProgram(const fs::path& dir, std::string_view name);

// The program a command names: a name with a directory as given (a DOS or
// host path), else the current directory, then the directories of PATH;
// found as findProgram finds it.
std::optional<fs::path> findCommand(std::string_view name);

// Splits a DOS command text into words the way the command interpreter does:
// runs of blanks (and tabs) separate words; nothing else is special.
std::vector<std::string> splitCommand(std::string_view text);

// Makes standard input unbuffered.  The drivers hand their standard input
// on to the input module and the model they start, and read their own
// answers from it between the runs: a program that read ahead into a buffer
// would take the lines meant for the next one.  Called first thing by every
// program that reads answers.
void shareStandardInput();

// Starts a program with the arguments `args` (argv[0] is the program path,
// `args` follow it) and waits for it.  The child inherits standard input and output, the
// environment and the current directory (or runs in `workDir` when given).
// Returns the child's exit code; -1 when it cannot be started; 128+signal
// when it was killed by a signal.  No shell is ever involved.
int run(const fs::path& program, const std::vector<std::string>& args,
        const std::optional<fs::path>& workDir = std::nullopt);

}  // namespace dos
