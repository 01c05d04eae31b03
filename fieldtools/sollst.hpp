// The soil list SOL.LST of the soil directory: one line per profile of the
// directory's soil files, which the field information program's soil pick
// reads and the general data manager writes.
//
//   *SOIL LIST
//
//   @FILENAME        ID_SOIL     SLTX   SLDP  DESCRIPTION
//   SOIL.SOL         VRKL910001  SL      180  KELLA FINE SANDY LOAM
//
// A soil line: the soil file name left in columns 1-12, the soil
// identifier in 18-27, the texture left in 30-35, the depth in cm
// right-aligned in 38-40 and the description from column 43.  Lines
// beginning with "*", "@", "!", "99" or a blank, and empty lines, are no
// soil lines.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace fieldtools {

// A profile of a soil file.
struct SoilProfile {
    std::string file;         // the soil file's name
    std::string id;           // the soil identifier (10 characters)
    std::string texture;      // the texture code
    std::string depth;        // the depth in cm as written ("180."), blank when not given
    std::string description;
};

// The profiles of a soil file, in file order: its "*" lines after the
// file's title line, the identifier in columns 2-11, the texture in 26-30,
// the depth in 32-36 and the description from 38 (the layout of the soil
// file's profile line).  A file that cannot be read has none.
std::vector<SoilProfile> soilProfiles(const std::filesystem::path& path, std::string_view fileName);

// The lines of SOL.LST for these profiles, in this order.
std::vector<std::string> solLstLines(const std::vector<SoilProfile>& profiles);
std::string solLstRow(const SoilProfile& p);

// True for a soil line of SOL.LST.
bool isSoilLine(std::string_view line);
// The soil pick's entries: columns 18-42 of every soil line, upper case, in
// file order.
std::vector<std::string> soilPickEntries(const std::vector<std::string>& lines);

}  // namespace fieldtools
