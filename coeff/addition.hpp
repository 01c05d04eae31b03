// The rules of the cultivar addition program: its crop table, the answers
// it takes, the scan of a cultivar file for a new cultivar (duplicate name,
// cultivar types, the last template, the numbers an institute uses) and
// the new cultivar's line.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "coeff/cultivar.hpp"

namespace coeff::addition {

// The crop menu: its key, the crop code and the name shown after "CROP: ".
struct Crop {
    char key;
    std::string_view code;
    std::string_view name;
};
const std::vector<Crop>& crops();
// The crop of a menu key (upper case), if any.
const Crop* cropOfKey(char key);
// The name shown for a crop code: the table's, else the code itself.
std::string cropName(std::string_view code);

// The crop menu of the coefficient calculator and the averages program:
// its rows (7 to 16), written from column 5.  O (OTHER) stands for the
// code OT.
const std::vector<std::pair<int, std::string_view>>& cropMenuRows();

// The crop code of the command tail: its first two characters,
// right-trimmed and in upper case, when exactly two remain.
std::optional<std::string> cropFromTail(std::string_view tail);

// "Q" in either case, blanks around it ignored: the answer that ends the
// program.
bool isQuit(std::string_view answer);

// The cultivar name typed: upper case, trimmed at both ends; nullopt when
// fewer than 3 characters remain.
std::optional<std::string> cultivarName(std::string_view answer);
// The institute code typed: upper case, left-trimmed; nullopt unless
// exactly 2 characters remain.
std::optional<std::string> instituteCode(std::string_view answer);
// The type chosen: the answer left-trimmed must have 1 or 2 characters and
// a value from 1 to the number of types found.
std::optional<int> typeChoice(std::string_view answer, int typeCount);

// The type table and the note table hold this many.
inline constexpr size_t kMaxTypes = 30;
inline constexpr size_t kMaxNotes = 10;
// The types listed on the type screen: three columns of seven.
inline constexpr int kListedTypes = 21;
// Numbers 0 to kMaxNumber can be marked as used.
inline constexpr int kMaxNumber = 10000;

struct CultivarType {
    std::string name;   // columns 8-24 of the type line
    std::string templ;  // column 25 to the end
};

// What the scan of the file found for a new cultivar.
struct Scan {
    // The first data line whose name is the new name: its identifier
    // (columns 1-6).  The scan stops there.
    std::optional<std::string> duplicateOf;
    std::vector<CultivarType> types;  // the first kMaxTypes type lines
    std::string lastTemplate;         // column 25 on of the last data line
    std::vector<bool> used = std::vector<bool>(kMaxNumber + 1, false);  // numbers of the institute
};
Scan scanCultivarFile(const std::vector<std::string>& lines, std::string_view name,
                      std::string_view institute);

// The first number from 1 to 1000 not used, 1001 when all are; the
// identifier is the institute code and that number in 4 digits.
int firstFreeNumber(const Scan& scan);
std::string identifier(std::string_view institute, int number);

// The new cultivar's line: identifier, a blank, the name in 17 columns
// (padded or cut), then the template.
std::string cultivarLine(std::string_view id, std::string_view name, std::string_view templ);

// Where type `n` (1 to kListedTypes) is listed: its row and column and the
// label written before its name.
struct TypeCell {
    int row;
    int column;
    std::string label;
};
TypeCell typeCell(int n);

}  // namespace coeff::addition
