// The field list FIELD.LST and the soil list SOL.LST as the field tools
// read them, and the line of a new field.
//
// FIELD.LST holds one line per field in fixed columns: the field code
// right-aligned in 1-8, the weather station in 10-17, slope 19-22 and its
// direction 23, obstruction 25-29, drainage type 31-35, drain depth 37-41,
// drain spacing 43-47, stones 49-52 and their size 53, soil texture 55-59
// (a 6-character code fills 55-60), root depth 62-65 and the soil
// identifier 67-76.  Other lines (comments, headers, "99" ends) stay in
// the file and are not listed.
//
// SOL.LST, which the general data manager writes from the soil files:
//
//   *SOIL LIST
//
//   @FILENAME        ID_SOIL     SLTX    SLDP DESCRIPTION
//   SOIL.SOL         VRKL910001  SL      180  KELLA FINE SANDY LOAM
//
// a line per profile: the soil file's name left in columns 1-12, the soil
// identifier in 18-27, the texture left in 30-35, the depth in cm
// right-aligned in 38-40 and the description from column 43.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace fieldtools {

// Whether a FIELD.LST line lists a field: its column 8 (the last character
// of the right-aligned code) is not blank, and it does not begin with "99",
// "*", "@" or "!".
bool isFieldLine(std::string_view line);
// Whether a SOL.LST line lists a soil: not empty, and it does not begin
// with a blank, "99", "*", "@" or "!".  The file lines of a directory
// listing are told apart the same way.
bool isSoilLine(std::string_view line);
inline bool isListingFileLine(std::string_view line) {
    return isSoilLine(line);
}

// The list lines of a file (a DOS name): it is created empty when absent
// (nullopt when it can be neither created nor read), and the lines `keep`
// takes are returned, each through `entry`.
std::optional<std::vector<std::string>> readList(std::string_view dosName,
                                                 bool (*keep)(std::string_view),
                                                 std::string (*entry)(std::string_view));
// The whole line, as it stands.
std::string wholeLine(std::string_view line);
// Columns 18-42 in upper case: what the soil pick shows of a SOL.LST line.
std::string soilEntry(std::string_view line);

// The soil of a pick list entry: identifier (first 10 characters,
// left-trimmed), texture (characters 13-18) and depth (21-23), trimmed.
struct PickedSoil {
    std::string id, texture, depth;
};
PickedSoil soilOfEntry(std::string_view entry);

// A profile of a soil file.
struct SoilProfile {
    std::string file;         // the soil file's name
    std::string id;           // the soil identifier (10 characters)
    std::string texture;      // the texture code
    std::string depth;        // the depth in cm as written ("180."), blank when not given
    std::string description;
};

// The profiles of a soil file (a host path), in file order: its "*" lines
// after the file's "*SOILS" title line, the identifier in columns 2-11,
// the texture in 26-30, the depth in 32-36 and the description from 38
// (the layout of the soil file's profile line).  A file that cannot be
// read has none.
std::vector<SoilProfile> soilProfiles(const std::string& path, std::string_view fileName);

// The lines of SOL.LST for these profiles, in this order; a depth that
// does not read is left blank, one beyond three digits shows 999.
std::vector<std::string> solLstLines(const std::vector<SoilProfile>& profiles);
std::string solLstRow(const SoilProfile& p);

// The answers of a new field, as stored (the empty answers already
// replaced by -99 or *).
struct NewField {
    std::string code, station;  // the station's 4 characters
    std::string slope, direction, obstruction, drainage, drainDepth, drainSpacing;
    std::string stones, stoneSize, texture, soilDepth, soilId;
};

// Whether drain depth and spacing are asked: the drainage answer's leading
// number is above 0 (no number counts as 0).
bool drainageAbove0(std::string_view drainage);

// The FIELD.LST line of a new field.
std::string fieldLine(const NewField& f);

}  // namespace fieldtools
