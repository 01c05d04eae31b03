/*
 * Cuts fixed columns out of cultivar lines and builds the model and file names that go with them.
 * headerCodes and readCultivarLine walk the same 6-column grid from column 31, so code k of the
 * header belongs to coefficient k of a data line. readAdditionLine and pickListEntry apply column
 * rules of their own. The functions share no state, and their results hold copies of the text, so
 * they outlive the line.
 */
#include "coeff/cultivar.hpp"

#include "coeff/text.hpp"

namespace coeff {

namespace {

std::string moduleName(std::string_view name) {
    std::string s = upperCased(leftTrimmed(name));
    // Gives an empty name and "0" one spelling, so modelName needs a single test for an unset
    // module.
    return s.empty() ? "0" : s;
}

}  // namespace

std::string modelName(std::string_view driver, std::string_view inputModule,
                      std::string_view runtimeModule) {
    const std::string runtime = moduleName(runtimeModule);
    if (runtime != "0") return runtime;
    const std::string input = moduleName(inputModule);
    if (input != "0") return input;
    return moduleName(driver);
}

std::string cultivarFileName(std::string_view crop, std::string_view model, bool work,
                             std::string_view extension) {
    // Crop "XY" with model "ABCDEFGH" gives "XYCDEFG0.CUL", or "XYCDEFG1.CUL" for the work file.
    return std::string(crop) + std::string(columnsOf(model, 3, 7)) + (work ? "1" : "0") +
           std::string(extension);
}

LineKind lineKind(std::string_view line) {
    // Must precede the switch: an empty line ends here, and front() on it would be undefined.
    if (line.find_first_not_of(' ') == std::string_view::npos) return LineKind::Blank;
    switch (line.front()) {
        case '*': return LineKind::Title;
        case '@': return LineKind::Header;
        case '!': return LineKind::Comment;
        default: return LineKind::Data;
    }
}

int leadingValue(std::string_view field) {
    size_t i = field.find_first_not_of(' ');
    if (i == std::string_view::npos) return 0;
    int sign = 1;
    if (field[i] == '-' || field[i] == '+') {
        if (field[i] == '-') sign = -1;
        ++i;
    }
    long value = 0;
    for (; i < field.size() && field[i] >= '0' && field[i] <= '9'; ++i) {
        value = value * 10 + (field[i] - '0');
        // Stops after at most nine significant digits: 99999999 * 10 + 9 = 999999999 still fits an
        // int, so the cast below cannot overflow.
        if (value > 99999999) break;  // wider than any number field
    }
    return sign * static_cast<int>(value);
}

std::vector<std::string> headerCodes(std::string_view header) {
    std::vector<std::string> codes;
    for (size_t from = 31; from <= header.size(); from += 6) {
        std::string code = trimmed(columnsOf(header, from, from + 5));
        if (code.empty()) break;
        codes.push_back(std::move(code));
    }
    return codes;
}

CultivarLine readCultivarLine(std::string_view line, size_t coefficientCount) {
    CultivarLine c;
    c.institute = upperCased(std::string(columnsOf(line, 1, 2)));
    c.number = leadingValue(columnsOf(line, 3, 6));
    c.name = std::string(columnsOf(line, 8, 24));
    c.type = columnsOf(line, 1, 2) == "99";
    for (size_t k = 0; k < coefficientCount; ++k) {
        const size_t from = 31 + 6 * k;
        c.coefficients.emplace_back(columnsOf(line, from, from + 5));
    }
    return c;
}

std::optional<AdditionLine> readAdditionLine(std::string_view line) {
    const std::string l = leftTrimmed(line);
    // Columns count from the first nonblank character. A line of 50 characters is rejected and one
    // of 51 is read; the length test also keeps front() off an empty string.
    if (l.size() <= 50 || l.front() == '!') return std::nullopt;
    AdditionLine a;
    a.institute = upperCased(std::string(columnsOf(l, 1, 2)));
    a.number = leadingValue(columnsOf(l, 3, 7));
    a.name = upperCased(trimmed(columnsOf(l, 8, 24)));
    a.templ = std::string(columnsOf(l, 25, l.size()));
    a.type = columnsOf(l, 1, 2) == "99";
    return a;
}

std::optional<std::string> pickListEntry(std::string_view line) {
    // Cut before the kind is tested, so a line whose first 132 columns are blank is skipped
    // whatever follows.
    line = columnsOf(line, 1, 132);
    if (lineKind(line) != LineKind::Data) return std::nullopt;
    return std::string(columnsOf(line, 1, 6)) + " " + std::string(columnsOf(line, 8, 23));
}

}  // namespace coeff
