// TA.INI, the observed-data editor's setting of where the data-code
// catalogue lies: section [TA], key codes, in the directory the program was
// started in (each data directory has its own).
#pragma once

#include <filesystem>
#include <string>

namespace editors {

// The catalogue when TA.INI names none: a DOS name on drive C.
inline const std::string kDefaultDataCodePath = "\\vorta35\\data.cde";

// Reads the path (cut to 79 characters) from TA.INI in `dir`, the default
// when the key is missing; a missing TA.INI is created empty.
std::string ReadDataCodePath(const std::filesystem::path& dir = ".");
// Writes the path to TA.INI in `dir` (an empty path removes the key);
// false when the file could not be written.
bool WriteDataCodePath(const std::string& path, const std::filesystem::path& dir = ".");

}  // namespace editors
