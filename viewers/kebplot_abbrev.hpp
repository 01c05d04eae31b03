// The variable abbreviations the graph definition editor offers: the
// text file GRAPH.ABV (the name is a setting of the configuration), one
// entry a line, or a small built-in set when the file is not found.
//
// Each line is trimmed of blanks and tabs first; then columns 1-5 hold the
// abbreviation, columns 5-21 the label (column 5 belongs to both) and
// column 22 on the description.  Empty lines and lines beginning with "*",
// "!" or "@" are skipped.  At most 250 entries are kept.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kebplot {

inline constexpr int kMaxAbbreviations = 250;

struct TAbbrevEntry {
    std::string description;   // 30
    std::string label;         // 16
    std::string abbreviation;  // 12
    bool operator==(const TAbbrevEntry&) const = default;
};

// The entry of a line, nullopt for a line that holds none.
std::optional<TAbbrevEntry> ParseAbbrevLine(std::string_view line);

// The 15 entries used when the file is not present, in their table order.
std::vector<TAbbrevEntry> BuiltInAbbreviations();

struct AbbrevTable {
    std::vector<TAbbrevEntry> entries;
    bool loaded = false;
};

// Fills the table unless it is loaded: from the file found as named, in a
// directory of PATH or in the program's own directory; without one, a
// notice and the built-in set; a file that cannot be read gives "Cannot
// read " + name and the built-in set.  A file with more than 250 entries
// keeps the first 250 and shows "WARNING: Not all variables have been read
// in".  The entries end up sorted by upper-case abbreviation.
void LoadAbbreviations(AbbrevTable& table, std::string_view fileName);
void FreeAbbreviations(AbbrevTable& table);

}  // namespace kebplot
