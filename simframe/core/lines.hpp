// Walking the sectioned input files (species, ecotype, pest, climate, soil,
// experiment files) and finding directories through the profile file.
//
// Line grammar: "*" opens a section, "@" starts a column header, "!" starts a
// comment, blank lines are skipped, anything else is a data line.  Every
// routine adds 1 to the caller's line counter for each line it reads, so
// that the caller can name the line of a bad value in its keyed error.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

#include "fortio/units.hpp"

namespace simframe {

// Result codes of NXTLIN and FNDHDR.
enum LineResult : int32_t { kLineEnd = 0, kLineFound = 1, kLineSection = 2 };

// Reads until a line whose first 6 characters, upper-cased, equal the
// upper-cased section name (which is upper-cased in place).  The line
// counter restarts at 1 and ends as the number of lines read.  Returns 1
// when found, 0 at the end of the file.
int32_t FNDSEC(fortio::Units& units, int lun, std::string& section, int32_t& lnum);

// Returns the next data line (80 characters, blank-padded; `width` for the
// files whose lines run wider): kLineFound; a section line ends the search
// with kLineSection (the line is consumed); kLineEnd at the end of the file
// or on a read failure.
int32_t NXTLIN(fortio::Units& units, int lun, int32_t& lnum, std::string& line, size_t width = 80);

// Reads until an "@" line that holds the header name (upper-cased in place,
// compared upper-cased): kLineFound; a section line first gives
// kLineSection; kLineEnd at the end of the file.
int32_t FNDHDR(fortio::Units& units, int lun, std::string& header, int32_t& lnum);

// The profile file to use: "VORTAPRO.FLE" in the current directory when it
// exists there, otherwise VORTAPRO.FLE in the directory of the program.
std::string PRONAM(const std::filesystem::path& programPath);

// The directory stored under a 3-letter key in the profile file, as the DOS
// text drive + path + "\" ("C:\WORK\DATA\"), blank-padded to 80 characters;
// 80 blanks when the profile file is missing or the key is absent.  With
// report 1 an absent key is a keyed error (key PATH, number 1).
std::string PATH(std::string_view key, std::string_view profileFile, int32_t report);

}  // namespace simframe
