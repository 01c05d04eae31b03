// Files that must exist, and the programs and commands the sequential tools
// start.
#pragma once

#include <string>
#include <string_view>

#include "coeff/console.hpp"

namespace coeff {

// The test of a text file that must exist: it is opened for appending and
// closed (which creates it empty when it is absent), then opened for
// reading; a file at its end at once counts as absent.  The empty file
// stays: callers delete it where their program says.  A file that cannot
// even be created (its directory is missing) is absent too.
bool mustExist(std::string_view dosName);

// How a command is started.
struct CommandOptions {
    // A screen program (the editor, the graph program): the screen is handed
    // over to it while it runs and shown again afterwards.
    bool interactive = false;
    // Standard input from the null device, so that the program cannot wait
    // for the keyboard, and standard output and error to it ("> NUL").
    bool quiet = false;
    // With quiet: standard error to this file instead, so that the caller
    // can show what the program said when it failed.
    std::string errorFile;
};

// The line that says a program could not be started and why: "Cannot
// start C:\VORTA35\TXTEDIT.EXE: no such program." for a program that is
// not there, or the reason of a failed start (the C run time's code of
// dos::RunResult::startError); an empty name says that no program is named.
std::string cannotStartText(std::string_view program, int startError);

// Shows cannotStartText in a box over the middle of the screen until a key,
// then puts the screen back as it was.
void cannotStart(Console& con, std::string_view program, int startError);

// Runs a command text the way the command interpreter would, without one:
// the text is split at blanks, the first word names the program (a DOS path,
// found case-blind, with or without its .EXE, .COM or .BAT), the other
// words are its arguments; "<", ">" and ">>" followed by a file name
// (joined or apart) redirect its streams, "NUL" being the null device.
// Waits for the program and returns its exit code; -1 when it cannot be
// started: an interactive program that cannot be started is named in the
// box of cannotStart (the caller of a quiet one reports it itself).
int runCommand(Console& con, std::string_view command, const CommandOptions& options = {});

// The editor command (profile key TOE) with a file: the editor runs as a
// screen program and the tool waits for it.  The editor gets the file's
// host path (where it would be created, when it does not exist).
int showFile(Console& con, std::string_view editorCommand, std::string_view file);

}  // namespace coeff
