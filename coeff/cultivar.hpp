// The cultivar file (".CUL"): its name and the fixed-column lines that the
// coefficient tools, the cultivar addition program and the experiment
// editor's pick list read from it.
//
// Data line: identifier in columns 1-6 (institute code in 1-2, number in
// 3-6), cultivar name in 8-23, ecotype code in 25-30, then one coefficient
// a 6-column field from column 31 (to column 190 at the latest).
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace coeff {

// The model name of a crop's model record: the runtime module unless it is
// empty or "0", else the input module unless empty or "0", else the driver.
// The names are taken left-trimmed and in upper case, an empty one as "0".
std::string modelName(std::string_view driver, std::string_view inputModule,
                      std::string_view runtimeModule);

// Crop code + characters 3-7 of the model name + "0" (the cultivar file)
// or "1" (the work cultivar file of a calibration) + `extension` (".CUL",
// or ".BAK" for the backups).
std::string cultivarFileName(std::string_view crop, std::string_view model, bool work = false,
                             std::string_view extension = ".CUL");

enum class LineKind { Title, Header, Comment, Blank, Data };
// The kind of a line by its first character ("*", "@", "!", a line of
// blanks, anything else).
LineKind lineKind(std::string_view line);

// The value a number field reads as: leading blanks skipped, an optional
// sign, then the digits up to the first other character ("00A1" is 0, a
// field without digits 0).
int leadingValue(std::string_view field);

// The coefficient codes of a header line: the 6-column fields from column
// 31, trimmed; a field of blanks ends them.
std::vector<std::string> headerCodes(std::string_view header);

// The parts of a data line that the readers share.
struct CultivarLine {
    std::string institute;  // columns 1-2, upper case
    int number = 0;         // value of columns 3-6
    std::string name;       // columns 8-24 (the coefficient calculator's)
    bool type = false;      // a type line: "99" in columns 1-2
    std::vector<std::string> coefficients;  // 6-column fields from column 31
    // The same cultivar: institute and number both equal (the averages
    // program's match).
    bool sameCultivar(const CultivarLine& other) const {
        return institute == other.institute && number == other.number;
    }
};

// The coefficient calculator's and the averages program's reading of a data
// line, with as many coefficient fields as the header has codes (fields
// beyond the end of the line are empty).
CultivarLine readCultivarLine(std::string_view line, size_t coefficientCount);

// The cultivar addition program's reading: after removing leading blanks,
// a line longer than 50 characters that does not begin with "!" (a long
// title or header line passes too, matching nothing).
struct AdditionLine {
    std::string institute;  // columns 1-2, upper case
    int number = 0;         // value of columns 3-7
    std::string name;       // columns 8-24, trimmed, upper case
    std::string templ;      // column 25 to the end: what a new cultivar of a type copies
    bool type = false;      // "99" in columns 1-2
};
std::optional<AdditionLine> readAdditionLine(std::string_view line);

// The experiment editor's genotype pick list: lines that are not blank and
// do not begin with "!", "*" or "@", read up to 132 characters, shown as
// columns 1-6 + blank + columns 8-23.
std::optional<std::string> pickListEntry(std::string_view line);

}  // namespace coeff
