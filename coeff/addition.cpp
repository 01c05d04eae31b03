/*
 * Supplies the steps for adding a cultivar to a crop's file: choosing the crop, checking typed
 * answers, scanning the lines present and building the new line. An answer that cannot be used
 * comes back empty instead of raising an error. The scan gives the types to choose a template from
 * and the numbers in use, from which firstFreeNumber, identifier and cultivarLine make the entry.
 */
#include "coeff/addition.hpp"

#include <cstdio>

#include "coeff/text.hpp"

namespace coeff::addition {

const std::vector<Crop>& crops() {
    static const std::vector<Crop> table{
        {'B', "BA", "Barley"},  {'M', "MZ", "Maize"},   {'I', "ML", "Millet"},
        {'R', "RI", "Rice"},    {'S', "SG", "Sorghum"}, {'W', "WH", "Wheat, Rye, or Triticale"},
        {'D', "BN", "Dry bean"}, {'P', "PN", "Peanut"}, {'Y', "SB", "Soybean"},
        {'A', "AR", "Aroids"},  {'C', "CS", "Cassava"}, {'T', "PT", "Potato"},
    };
    return table;
}

const Crop* cropOfKey(char key) {
    for (const Crop& c : crops()) {
        if (c.key == key) return &c;
    }
    return nullptr;
}

std::string cropName(std::string_view code) {
    for (const Crop& c : crops()) {
        if (c.code == code) return std::string(c.name);
    }
    return std::string(code);
}

const std::vector<std::pair<int, std::string_view>>& cropMenuRows() {
    static const std::vector<std::pair<int, std::string_view>> rows{
        {7, "   PRESS:"},
        {9, "      B   for  BARLEY     D   for  DRY BEAN    A    for  AROIDS"},
        {10, "      I   for  MILLET     Y   for  SOYBEAN     C    for  CASSAVA"},
        {11, "      M   for  MAIZE      P   for  PEANUT      T    for  POTATO"},
        {12, "      R   for  RICE"},
        {13, "      S   for  SORGHUM"},
        {14, "      W   for  WHEAT"},
        {16, "      O   for  OTHER                     ESC for previous screen"},
    };
    return rows;
}

std::optional<std::string> cropFromTail(std::string_view tail) {
    // Only the first two characters count: "wh x" gives WH, while "w " is trimmed to one letter
    // and refused.
    const std::string code = upperCased(rightTrimmed(tail.substr(0, 2)));
    if (code.size() != 2) return std::nullopt;
    return code;
}

bool isQuit(std::string_view answer) {
    return upperCased(trimmed(answer)) == "Q";
}

std::optional<std::string> cultivarName(std::string_view answer) {
    std::string name = upperCased(trimmed(answer));
    if (name.size() < 3) return std::nullopt;
    return name;
}

std::optional<std::string> instituteCode(std::string_view answer) {
    // Blanks are trimmed on the left only, so a code followed by a blank is three characters long
    // and refused.
    std::string code = upperCased(leftTrimmed(answer));
    if (code.size() != 2) return std::nullopt;
    return code;
}

std::optional<int> typeChoice(std::string_view answer, int typeCount) {
    const std::string a = leftTrimmed(answer);
    if (a.empty() || a.size() > 2) return std::nullopt;
    const int n = leadingValue(a);
    // A number beyond the types found would copy an empty template.
    if (n < 1 || n > typeCount) return std::nullopt;
    return n;
}

Scan scanCultivarFile(const std::vector<std::string>& lines, std::string_view name,
                      std::string_view institute) {
    Scan scan;
    for (const std::string& line : lines) {
        const std::optional<AdditionLine> a = readAdditionLine(line);
        if (!a) continue;
        scan.lastTemplate = a->templ;
        // Types beyond kMaxTypes are not offered, but their lines still count for names and
        // numbers.
        if (a->type && scan.types.size() < kMaxTypes) {
            const std::string l = leftTrimmed(line);
            scan.types.push_back({std::string(columnsOf(l, 8, 24)), a->templ});
        }
        // The scan stops at the first line with the same name, so types and used numbers are then
        // incomplete; look at duplicateOf before relying on them.
        if (a->name == name) {
            scan.duplicateOf = std::string(columnsOf(leftTrimmed(line), 1, 6));
            return scan;
        }
        if (a->institute == institute && a->number >= 0 && a->number <= kMaxNumber) {
            scan.used[static_cast<size_t>(a->number)] = true;
        }
    }
    return scan;
}

int firstFreeNumber(const Scan& scan) {
    // Number 0 is recorded by the scan but never handed out. A result of 1001 means that 1 to 1000
    // are all taken.
    for (int n = 1; n <= 1000; ++n) {
        if (!scan.used[static_cast<size_t>(n)]) return n;
    }
    return 1001;
}

std::string identifier(std::string_view institute, int number) {
    char digits[24];
    std::snprintf(digits, sizeof digits, "%04d", number);
    return std::string(institute) + digits;
}

std::string cultivarLine(std::string_view id, std::string_view name, std::string_view templ) {
    // The name is cut or padded to 17 characters so that, after a six-character identifier and a
    // blank, the template starts in column 25.
    std::string field(name.substr(0, 17));
    field.resize(17, ' ');
    return std::string(id) + " " + field + std::string(templ);
}

TypeCell typeCell(int n) {
    const int column = n <= 7 ? 5 : n <= 14 ? 30 : 55;
    // The cells fill three columns of seven rows from top to bottom: type 16 lands in column 55,
    // row 13 + 15 % 7 = 14.
    const int row = 13 + (n - 1) % 7;
    char label[24];
    if (n <= 7) {
        std::snprintf(label, sizeof label, "   %d  ", n);
    } else if (n == 8) {
        std::snprintf(label, sizeof label, "  8   ");
    } else if (n == 9) {
        std::snprintf(label, sizeof label, "  9  ");
    } else {
        std::snprintf(label, sizeof label, " %d  ", n);
    }
    return TypeCell{row, column, label};
}

}  // namespace coeff::addition
