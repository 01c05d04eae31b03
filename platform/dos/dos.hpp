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

// The DOS name of a host path, the reverse of toHost: a path inside a
// drive's root becomes that drive, a colon and the path below the root
// with backslashes ("C:\VORTA35\VORTAPRO.FLE"; the root itself is "C:\").
// Both sides are compared as absolute paths with symbolic links resolved.
// Where several drives hold the path the one of the deepest root wins;
// among drives of one root, C first, then A to Z.  A path outside every
// drive's root is given back as it is.
std::string toDos(const fs::path& host);

// The host path of an existing file or directory named the DOS way, found
// case-blind component by component; nullopt when no such entry exists.  A
// name relative to the current directory gives a relative path.
std::optional<fs::path> findExisting(std::string_view dosName);

// The host path to use for a file that may not exist yet: the existing entry
// when there is one (case-blind), otherwise the directories found case-blind
// and the last component as given.
fs::path resolveForWrite(std::string_view dosName);

// Both at once, with one walk: where the file is (the existing file) or
// would be written, and whether it exists.
struct Located {
    fs::path path;
    bool exists = false;
};
Located locate(std::string_view dosName);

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

// Hands a finished file to the print program that the environment
// variable VORTA_PRINT names (found as findCommand finds it), started
// without a shell with the file's path as its one argument and waited for;
// its exit code is not looked at.  NotSet when the variable is unset or
// empty, Failed when the program cannot be found or started.
enum class PrintHandOver { NotSet, Started, Failed };
PrintHandOver handToPrintProgram(const fs::path& file);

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

// Adds a routine that run() calls before it starts a program, after
// flushing standard output: the unit table hands its buffered records to
// their files there, so that the program started finds them.  A routine
// added twice is called once.
void beforeRun(void (*routine)());

// ---- Starting a program with redirections, and the DOS error code

// The null device a redirection to "NUL" stands for.
inline const fs::path kNullDevice = "/dev/null";

// The host file a redirection names: "NUL" (any case, with or without a
// colon) is the null device; any other DOS name is resolved for writing.
fs::path redirection(std::string_view dosName);

// How a program is started: its directory and its standard streams.  A
// stream left empty is inherited; standard output given a file creates it
// anew, or appends to it with appendOutput (">>").  errorToOutput sends
// standard error where standard output goes.
struct RunOptions {
    std::optional<fs::path> workDir;
    std::optional<fs::path> input;
    std::optional<fs::path> output;
    bool appendOutput = false;
    std::optional<fs::path> error;
    bool errorToOutput = false;
};

// The outcome of a start: the child's exit code (-1 when it did not start,
// 128+signal when a signal ended it) and, for a failed start, the DOS error
// code of the reason (2 file not found, 3 path not found, 4 too many open
// files, 5 access denied, 8 insufficient memory, 11 invalid format); 0
// when the program ran.
struct RunResult {
    int code = -1;
    int dosError = 0;
    // The C run time's error code of a failed start as the DOS programs
    // test it after a spawn: 2 file not found, 8 not enough memory, 19
    // invalid argument, 20 argument list too long, 21 not an executable
    // format (also a file that may not be executed); kOtherStartError for
    // any other reason; 0 when the program ran.
    int startError = 0;
};
inline constexpr int kOtherStartError = 1;

// Starts the program as run() does, with the streams and directory of
// `options`.  A redirection file that cannot be opened is a failed start.
RunResult run(const fs::path& program, const std::vector<std::string>& args,
              const RunOptions& options);

// ---- Text files and the command interpreter's internal commands

// The lines of a text file as the DOS programs see them: LF or CR LF ends a
// line, a final Ctrl-Z (with perhaps a line end after it) is no text.
// With `appendable`, tells whether the file ends in a line end with no
// Ctrl-Z, so that a line can be appended to it.  nullopt when it cannot be
// read.
std::optional<std::vector<std::string>> readTextLines(const fs::path& path,
                                                      bool* appendable = nullptr);

// The lines of the profile file VORTAPRO.FLE, read the same way by every
// program of the suite: LF or CR LF ends a line (so does a CR at the very
// end), a Ctrl-Z ends the file, and every other byte is text, kept as it
// stands (a lone CR, the bytes of UTF-8 letters and of the PC character
// set alike).  A last line without a line end is a line like the others.
// With `crlf`, tells whether the first line ends in CR LF, so that a
// program rewriting the file keeps its line ends.  nullopt when the file
// cannot be read.
std::optional<std::vector<std::string>> readProfileLines(const fs::path& path, bool* crlf = nullptr);

// Appends lines to a text file so that the DOS programs read them: a final
// Ctrl-Z end mark (with the line ends after it) is dropped and a last line
// without a line end is ended first; the new lines end as the file's first
// line does (CR LF or LF; LF for a file without one).  Every byte of the
// lines before stays as it was.  An absent file is created.  False when the
// file cannot be read or written.
bool appendTextLines(const fs::path& path, const std::vector<std::string>& lines);

// "copy source target": copies a file over the target (a target that is an
// existing directory receives a file of the source's name).  False when the
// source is no file or the target cannot be written.
bool copyFile(std::string_view sourceDos, std::string_view targetDos);

// "sort /+n < input > output": the lines of the input (LF or CR LF, a final
// Ctrl-Z ignored) ordered by their text from column n (1-based) on,
// case-blind and stable; a line shorter than n sorts as an empty text.  The
// output is written anew with LF line ends.  False when the input cannot be
// read or the output written.
bool sortFile(std::string_view inputDos, std::string_view outputDos, int startColumn = 1);

// Writes a file whole: the text goes to a temporary file beside it, which
// then takes the file's name, so that the old text stays whole until the
// new one is.  A file replaced keeps its permissions; a symbolic link
// keeps pointing where it did and the file it names gets the text.
// CreateFailed when the temporary file cannot be made, WriteFailed when
// the text cannot be written whole or cannot take the file's name; either
// way the old file is unchanged and no temporary file is left.
enum class WriteResult { Ok, CreateFailed, WriteFailed };
WriteResult writeWholeText(const fs::path& path, std::string_view text);

// The same for lines, each ended by LF.  False (the old file unchanged)
// when the text cannot be written.
bool writeTextLines(const fs::path& path, const std::vector<std::string>& lines);

// "dir mask > output": the listing of the files a mask matches ("*.SAN",
// "C:\VORTA35\VR??.BDY"), case-blind, written anew to the output as the
// command interpreter writes it.  A file's line carries its name in upper
// case, the base name in columns 1-8 and the extension in 10-12, then its
// size, date and time; the header and summary lines begin with a blank
// (or are empty).  Only regular files whose names have the DOS form (a
// base of 1-8 and an extension of 0-3 characters, one dot at most, no
// blank) are listed, in name order.  False when the mask's directory is
// missing or the output cannot be written (then nothing is written).
bool listDirectory(std::string_view maskDos, std::string_view outputDos);

// Whether a name (without directory) matches a DOS mask of "*" and "?"
// case-blind; the base and the extension are matched apart ("*.SAN"
// matches "VR.SAN"), and a mask without a dot matches any extension, as
// the listing takes it ("VR*" is "VR*.*").
bool matchesMask(std::string_view name, std::string_view mask);

// "rename file name": the file (found case-blind) takes the new name in
// its own directory.  False (nothing changes) when the file is missing,
// the new name holds a directory, or a file of that name exists already
// (case-blind).
bool renameFile(std::string_view fromDos, std::string_view newName);

// "cd path", or a drive alone ("D:"): the current directory becomes the
// directory the DOS path names (found case-blind).  A drive alone keeps the
// current directory when it lies on that drive, else goes to the drive's
// root.  False (nothing changes) when there is no such directory.
bool changeDirectory(std::string_view dosPath);

// ---- The user's own shell

// The login shell of user `uid` in the password database `passwd`; empty
// when the user has no line there.
fs::path loginShell(unsigned uid, const fs::path& passwd = "/etc/passwd");

// The user's shell: $SHELL, or when that is unset or empty the login shell
// of the password database; empty when neither names one.
fs::path userShell();

// Starts the user's shell as an interactive program with no command text
// (argument 0 only) in the current directory and waits for it: the
// operating-system items of the shell and the windowed programs.  The
// screen must have been handed over (screen::Screen::suspend) first.
RunResult runUserShell();

}  // namespace dos
