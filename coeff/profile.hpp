// The sequential tools' lookups in the profile file VORTAPRO.FLE, the
// configuration directory that holds it, and the editor command built from
// its record TOE.
//
// A profile line: the 3-letter key in columns 1-3, the drive in columns
// 5-6, the path from column 8 up to the first blank, then blank-separated
// fields ("0" for an empty one).  The lookups take the first line whose key
// matches, read the file anew each time, and never change the case of the
// directory.
#pragma once

#include <array>
#include <string>
#include <string_view>

#include "coeff/console.hpp"

namespace coeff {

// The directory result of a key that is not in the file.
inline constexpr std::string_view kNotFound = "NOT FOUND";

struct ProfileEntry {
    std::string directory;  // drive + path, one trailing "\" removed; kNotFound
    std::string program;    // the first field after the path
    bool found() const { return directory != kNotFound; }
};

// The configuration directory: the environment variable VORTA3, or the
// program's own directory when it is unset.  A value shorter than 2
// characters shows the screen that asks for the setting; a line is read
// and the run ends (End{1}).
std::string configurationDirectory(Console& con);
// The profile file in the configuration directory.
std::string profilePath(Console& con);

// The record of `key` in the profile file named (a DOS name): directory and
// program as found.  A file that cannot be opened throws FileUnreadable.
ProfileEntry FindProfileEntryInFile(std::string_view key, std::string_view profileFile);

// The same in the configuration directory's profile file, with the tool's
// own treatment of the program name: upper case (CULADD), left-trimmed
// (AVERCOEF), as found (the others).
ProfileEntry FindProfileEntry(Console& con, std::string_view key);

// The directory and up to four further fields of the record of `key` (for
// a model record: driver, input module, runtime module, file type).  Up to
// three extra blanks before a field are skipped, and kept in the field; a
// field is set only when it is at least 3 characters long with its leading
// blanks, otherwise it keeps the caller's preset.  The directory is empty
// when the path has no blank after it in columns 8-70 (no field is set
// then), kNotFound when the key is missing.  A file that cannot be opened
// throws FileUnreadable.
void FindProfileFields(std::string_view key, std::string& directory, std::array<std::string, 4>& fields,
                       std::string_view profileFile);

// "Unable to find code :" + key + " in VORTA set-up" and the line naming
// ENTER, on the lines from the cursor; a line is read and the run ends
// (End{1}).
[[noreturn]] void unknownKeyScreen(Console& con, std::string_view key);
// The same with a line of the caller's own naming the key to press.
[[noreturn]] void unknownKeyScreen(Console& con, std::string_view key, std::string_view pressLine);

// The editor command of a TOE record: directory + "\" + program in upper
// case without an .EXE, .COM or .BAT extension + one blank; empty when the
// program name has fewer than 3 characters.
std::string editorCommandOf(const ProfileEntry& toe);

// The tool's editor command from its profile: the "Unable to find code"
// screen when TOE is missing, the "No editor installed!" screen when its
// program name is too short (both end the run with End{1}).
std::string editorCommand(Console& con);

}  // namespace coeff
