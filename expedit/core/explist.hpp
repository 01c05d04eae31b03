// The experiment list EXP.LST of a data directory:
//
//   *EXPERIMENT LIST
//
//   @# FILENAME EXT ENAME
//    1 VRKL9101 SBX SOYBEAN ROW SPACING ...
//
// A data line holds its number in columns 1-2 (blank when unnumbered), the
// file name without extension in 4-11, the crop code in 13-14 (then "X")
// and the experiment name from column 17.  Lines beginning with "*", "@" or
// "!" and blank lines are not experiments.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "expedit/core/report.hpp"

namespace expedit {

// The first three lines of a new list, line ends included.
inline constexpr std::string_view kExpLstHead = "*EXPERIMENT LIST\n\n@# FILENAME EXT ENAME\n";

// One experiment of the list.
struct ExpLstEntry {
    int number = 0;  // 0 when the line has none
    std::string fileName;  // columns 4-11, trailing blanks cut
    std::string crop;      // columns 13-14
    std::string name;      // from column 17, trailing blanks cut
};

// True for a line that names an experiment.
bool isExpLstData(std::string_view line);
// The fields of a data line.
ExpLstEntry parseExpLstLine(std::string_view line);
// A data line (without its line end): "%2d %-8s %-2sX %-50s", or with three
// blanks for the number when it is 0 or would not fit in two columns.
std::string expLstLine(int number, std::string_view fileName, std::string_view crop,
                       std::string_view name);

// The experiment lines of EXP.LST in the current directory, trailing blanks
// cut, in file order; no file, no lines.
std::vector<std::string> readExpLst();

// Every line of EXP.LST in the current directory as it stands, without its
// line end; nullopt when there is no such file.
std::optional<std::vector<std::string>> readExpLstLines();

// The number of an experiment added to a list of these rows: one more than
// the largest, 1 for a list without experiments, 0 (none) when the list's
// experiments have no numbers.
int nextExpLstNumber(const std::vector<ExpLstEntry>& rows);

// The lines a rewritten list keeps before its experiments: the lines of the
// old list that are no experiments (title, comments, header), in their
// order and without the blank lines at their end, an "@" header without
// "FILENAME" replaced by the standard one (added when there is none); for
// a list that had no file, its first three lines.
std::vector<std::string> expLstHead(const std::optional<std::vector<std::string>>& oldLines);

// Writes EXP.LST of the current directory whole: the head lines, then one
// line per experiment (expLstLine), each ended by LF.  The new list goes to
// TEMP.LST, which then replaces EXP.LST (found case-blind, keeping its
// name); "Unable to open TEMP.LST for output." and false when it cannot be
// written or renamed, EXP.LST then as it was.
bool writeExpLst(const std::vector<std::string>& head, const std::vector<ExpLstEntry>& rows,
                 Reporter& rep);

// Adds the experiment to EXP.LST of the current directory unless a line
// with the same file name and crop code is there.  The new list is written
// to TEMP.LST and renamed over EXP.LST (an EXP.LST found case-blind keeps
// its name).  Its number is one more than the largest in the list, 1 for a
// list without experiments; none when the list's experiments have no
// numbers.  Messages: "Unable to open TEMP.LST for output." when the new
// list cannot be written (EXP.LST stays as it was), "EXP.LST update
// completed." when it was replaced; nothing when it was listed already.
void updExpLst(std::string_view fileName, std::string_view crop, std::string_view name,
               Reporter& rep);

}  // namespace expedit
