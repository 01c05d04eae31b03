// The profile table and the profile file VORTAPRO.FLE.
//
// The profile maps 3-letter keys to a drive, a directory and a program (and,
// for the crop models, the input module, the model and a mode letter).  The
// shell keeps it as a table of 91 records with built-in keys in a fixed
// order, fills it from the file at start-up, lets the user edit it and
// writes it back on SAVE.  Each line of the file is one record: the key,
// then blank-separated drive, path, program, INPUT MOD, RUNTIME MOD and
// FILE TYPE; "0" stands for an empty program or module; lines of other keys,
// comments and blank lines are kept after the table's lines on SAVE.
//
// File names here are DOS names ("C:\VORTA35\VORTAPRO.FLE"), found on the
// host through platform/dos (case-blind); a Linux path works too.
#pragma once

#include <array>
#include <cstdio>
#include <filesystem>
#include <string>
#include <string_view>

#include <sys/types.h>

namespace shell {

class Windows;

// Widths of the record's fields, their terminator included: a field holds
// one character less.
namespace pro {
inline constexpr size_t kKey = 4, kDrive = 3, kPath = 54, kProgram = 15, kModule = 13, kFileType = 2;
inline constexpr int kRecords = 91;
inline constexpr int kCropModels = 17;
inline constexpr size_t kLineKept = 74;  // characters of a line the records are read from
}  // namespace pro

struct profile_rec {
    std::string key;
    std::string drive;
    std::string path;
    std::string program;      // for a crop model: the DRIVER MOD
    std::string input_mod;    // crop models: first argument of the driver
    std::string runtime_mod;  // crop models: second argument of the driver
    std::string file_type;    // crop models: the mode letter, third argument
    bool operator==(const profile_rec&) const = default;
};

using profile_table = std::array<profile_rec, pro::kRecords>;

// The keys in table order (record 0 is the header record "***").
extern const std::array<std::string_view, pro::kRecords> kProfileKeys;
// The crop-model keys whose empty program and modules SAVE writes as "0".
extern const std::array<std::string_view, pro::kCropModels> kCropModelKeys;

// The table with its built-in contents.
profile_table builtin_profile();

// The index of `key` in the table order; -1 when it is none of them.
int profile_index(std::string_view key);

// Removes the leading and trailing blanks of a field in place.
void trim_field(std::string& field);

// The DOS name of the shell's profile file: VORTAPRO.FLE in `dir` (the
// shell's own directory), in whatever case it has there.
std::string profile_path(const std::filesystem::path& dir);
// The same in the directory of the running program.
std::string profile_path();

// The backup name of a profile file name: the name cut at ".FLE" followed
// by ".BAK"; without ".FLE", its extension replaced by ".BAK", or ".BAK"
// appended when it has none.
std::string backup_name(std::string_view fileName);

// The line of a "File Save" box for the system error of a failed write.
std::string save_error_cause(int error, int handle);

class Profile {
  public:
    Profile() : table(builtin_profile()) {}

    // Fills the table from the file `fileName`, which becomes profile_path:
    // -1 when it is no file that can be opened (profile_loaded false, the
    // table as it was), else 1.
    int read_profile(std::string_view fileName);

    // The index of the record of `key`.  A key the table lacks is an
    // internal error of the caller: with `box` the "DEBUG" box is shown;
    // the result is then -1.
    int find_key(std::string_view key, Windows* box = nullptr) const;

    // Writes the table to `fileName`, then every line of the old file whose
    // first three characters are no key, byte for byte; the lines end as
    // the old file's first line does (CR LF or LF; LF for a new file).  The new file is written beside
    // the old one under a temporary name; only when it is complete does the
    // old file become the backup (replacing the old backup) and the new one
    // take the name.  Result 1, or -1 when the file cannot be created or a
    // write fails: the old file and its backup are then as they were, and
    // with `box` a failed write shows the "File Save" box of its cause.
    int write_profile(std::string_view fileName, Windows* box = nullptr);

    // Trims path, program and the two modules of every record, as SAVE does
    // before it writes.
    void trim_fields();

    // The SAVE item: the 70x9 window, the name shown (or asked for when the
    // profile was not read at start-up or a SAVE has failed since), then
    // write_profile; a failure shows the "FILE SAVE ERROR" box.
    void save_profile(Windows& w);

    profile_table table;
    std::string profile_path;    // the DOS name SAVE shows and offers
    bool profile_loaded = false;  // read at start-up, and no SAVE failed since

    // The call that writes the new file; tests put a failing one in its place.
    ssize_t (*write_call)(int fd, const void* data, size_t count) = nullptr;
};

}  // namespace shell
