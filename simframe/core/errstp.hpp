// The keyed error report of the simulation programs.
//
// A routine that meets bad input names itself by a 6-character key and an
// error number; ERRSTP looks the message up in MODEL.ERR beside the running
// program, shows it with the file, line and key, waits for ENTER (end of
// input counts as ENTER) and ends the program with exit code 99.
#pragma once

#include <cstdint>
#include <filesystem>
#include <iosfwd>
#include <string>
#include <string_view>

namespace simframe {

// Numbers of the input/output failures every reader reports.  They are above
// 6000, so their messages are filed under the key "MISC" whatever the key
// of the routine that raises them.
namespace ioerr {
constexpr int32_t kOpen = 6001;      // a file cannot be opened
constexpr int32_t kRead = 6002;      // a record cannot be read
constexpr int32_t kEnd = 6003;       // the file ends before a needed record
constexpr int32_t kField = 6004;     // a field does not convert
constexpr int32_t kWrite = 6005;     // a record cannot be written
constexpr int32_t kNotFound = 6006;  // a needed file does not exist
constexpr int32_t kSection = 6007;   // a section line is missing or out of order
// Values that convert but that no field of the file can hold.
constexpr int32_t kRange = 6011;      // outside the physical range of its field
constexpr int32_t kBlank = 6012;      // a field the run cannot do without is blank
constexpr int32_t kBefore = 6013;     // a character in the blank column before a field
constexpr int32_t kDate = 6014;       // not a date YYDDD (day 1 to 365, 366 in leap years)
constexpr int32_t kLayers = 6015;     // layer depths not increasing, or more than 20 layers
constexpr int32_t kLimits = 6016;     // not lower limit < drained upper limit < saturation
constexpr int32_t kOrder = 6017;      // a date before the one it must follow
constexpr int32_t kNonFinite = 6018;  // a state value of the run became NaN or infinite
constexpr int32_t kText = 6019;       // a name with characters no file name can hold
constexpr int32_t kLabel = 6020;      // a record whose label is not the one of its place
constexpr int32_t kAscend = 6021;     // a table's x values not increasing, or a pair out of order
constexpr int32_t kPair = 6022;       // options that do not go together
}  // namespace ioerr

// Reports the error and ends the program with exit code 99.
[[noreturn]] void ERRSTP(std::string_view key, int32_t number, std::string_view file, int32_t line);

// Reports a field of a record that no value of the file may hold: names the
// field (and the text found there) on a line of its own, then reports the
// error through ERRSTP.
[[noreturn]] void fieldError(std::string_view key, int32_t number, std::string_view file,
                             int32_t line, std::string_view field, std::string_view text = {});

// The text ERRSTP shows before its prompt, given the message file to use.
// (ERRSTP uses MODEL.ERR in the running program's own directory.)
std::string errorReport(const std::filesystem::path& messageFile, std::string_view key,
                        int32_t number, std::string_view file, int32_t line);

// The message file of the running program.
std::filesystem::path messageFilePath();

}  // namespace simframe
