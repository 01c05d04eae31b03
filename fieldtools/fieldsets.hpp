// The sets that the field tools find in the files of the field directory:
// the soil analysis sets of the .SAN files and the boundary sets of the
// .BDY files, listed by their title lines; the lines of a new boundary
// set and of a map file.
//
// A soil analysis file (institute code + ".SAN") opens each set with a
// line "*" + field code + description; its own title lines begin "*S".
// A boundary file (institute + site + ".BDY") begins with the line
// "*FIELD BOUNDARIES : " + site name; each set is a line of one blank, the
// title "*" + institute + site + field number + " " + description, the
// header "@   LONG     LAT  " and one line per point (X in columns 1-8, Y
// in 9-16).  A map file (name + ".DMP") names the fields drawn together:
// "*" + name, a blank line, "@CL  BDY UNIT LABEL" and one line per field.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace fieldtools {

// Whether a line of a .SAN file opens an analysis set: "*" but not "*S".
bool isAnalysisTitle(std::string_view line);
// Whether a line of a .BDY file is a set title: "*" but not the file's
// "*FIEL..." line.
bool isBoundaryTitle(std::string_view line);

// The set titles (without their "*") of the files a directory listing
// names: each file line of the listing (not empty, not beginning with a
// blank, "99", "*", "@" or "!") gives the file of its first 4 characters,
// right-trimmed, + `extension`.  A name that is no existing file is
// skipped (nothing is created).  The listing is created empty when it is
// absent; nullopt when it can be neither created nor read.
std::optional<std::vector<std::string>> setTitles(std::string_view listingDos, std::string_view extension,
                                                  bool (*isTitle)(std::string_view));

// Whether a text can be (part of) a DOS file name in the field directory:
// letters, digits and the characters DOS allows, no blank, no dot, no
// path separator or wildcard.
bool isDosNamePart(std::string_view text);

// The boundary file of a list entry: its first 4 characters + ".BDY", when
// they can name a file (nullopt otherwise).
std::optional<std::string> boundaryFileOf(std::string_view entry);

// A value right-aligned in 8 columns (a longer one whole).
std::string right8(std::string_view value);

// The lines that add a boundary set to its file: a blank line, the title,
// the header and the points (X and Y already right-aligned).
std::vector<std::string> boundarySetLines(std::string_view setId, std::string_view description,
                                          const std::vector<std::pair<std::string, std::string>>& points);

// The first lines of a new map file.
std::vector<std::string> mapFileHead(std::string_view name);
// The map line of a field: the class number right-aligned in 3, the
// boundary file's code (the entry's first 4 characters) and, from column
// 10, the rest of the entry (field number and description).
std::string mapLine(int classNumber, std::string_view entry);

// Whether a file (a DOS name) exists with some text in it.
bool holdsText(std::string_view dosName);

}  // namespace fieldtools
