// User-selected variables: up to 15 variables gathered from the output
// files of types 1-7 into one list for a time-course graph, kept as a
// default set in USER.VAR; and the listing of the graph's points
// (XYOUT.DAT).
#pragma once

#include <array>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace mirplot {

struct ProgramState;
class MirplotApp;

inline constexpr int UserVarMax = 15;
inline constexpr int UserTypes = 7;
inline constexpr int UserPages = 3;  // 45 variables of a file can hold marks

// The marks of the definition: type 1-7, page 1-3 (index 0 unused).
using UserMarks = std::array<std::array<uint16_t, UserPages + 1>, UserTypes + 1>;

// USER.VAR: three lines, line p the masks of page p of types 1-7.
std::string UserVarText(const UserMarks& marks);
bool WriteUserVarFile(const std::filesystem::path& file, const UserMarks& marks);
// Empty when the file is missing or does not hold 3 lines of 7 integers.
std::optional<UserMarks> ReadUserVarFile(const std::filesystem::path& file);

// The variables of each type's file as the definition lists them.
struct CombinedList {
    std::array<std::vector<struct VarEntry>, UserTypes + 1> vars;
};
// Builds the user table from the marks (types in order, pages in order,
// entries in order); false when a 16th mark was met and ignored.
bool RebuildUserTable(ProgramState& st, const CombinedList& list, const UserMarks& marks);
// The marks of the user table now.
UserMarks MarksOfUserTable(const ProgramState& st, const CombinedList& list);

// The definition dialog (command 121); afterwards the frame opens the
// time-course dialog of the user variables when there are any.
void DefineUserVariables(MirplotApp& app, ProgramState& st);
// Reads the series of the current graph in user-variable mode: each from
// its variable's own file and column (and the X variable's, when set).
void ReadUserVariableSeries(ProgramState& st);

// The listing: its lines (with the form feed for the printer).
std::vector<std::string> XYDataLines(const ProgramState& st);
// "Print XY Data" (command 176 of the local menu).
void PrintXYData(ProgramState& st);

}  // namespace mirplot
