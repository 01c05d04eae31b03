/*
 * Groups the treatments of a crop's experiments by the cultivar they grow and finds each
 * cultivar's line of coefficients. An experiment row leads to its X file, whose sections
 * treatmentLines joins into one line per treatment ending in a genotype key. Once those lines are
 * sorted by key, `groups` counts them, and its output lines serve linesOfGenotype and
 * cultivarLineOf as search keys. Numbers are compared by value and institute codes in upper case,
 * so differences in padding or case do not split a genotype. No state is kept between calls.
 */
#include "coeff/scan.hpp"

#include "coeff/cultivar.hpp"
#include "coeff/text.hpp"
#include "fortio/fortio.hpp"

namespace coeff::scan {

namespace {

// A number with more digits than `width` is returned whole, not cut.
std::string rightAligned(int n, size_t width) {
    std::string s = std::to_string(n);
    if (s.size() < width) s.insert(0, width - s.size(), ' ');
    return s;
}

// The value of columns 1-2: the level or treatment number of a section
// line, 0 when it is none.
int rowNumber(std::string_view line) {
    return leadingValue(columnsOf(line, 1, 2));
}

// Calls `each` for the lines of the section that begins with the first line
// starting with `head`, up to the line that ends it.
template <typename Each>
void sectionLines(const std::vector<std::string>& file, std::string_view head, Each each) {
    // When no line starts with `head`, the index runs past the end and `each` is not called.
    size_t i = 0;
    while (i < file.size() && !file[i].starts_with(head)) ++i;
    for (++i; i < file.size(); ++i) {
        const std::string& line = file[i];
        // These lines carry no number, so they must be passed over before the next test, which
        // would take them for the end of the section.
        if (line.starts_with("@") || line.starts_with("!")) continue;
        if (rowNumber(line) <= 0) break;
        each(line);
    }
}

}  // namespace

// For "12 ABCD9801 SB" the name is "ABCD9801", the crop "SB" and the file "ABCD9801.SBX". The name
// keeps its padding to 8, while the file name is built without the trailing blanks.
std::optional<ListedExperiment> listedExperiment(std::string_view row) {
    if (trimmed(columnsOf(row, 1, 12)).empty()) return std::nullopt;
    if (row.starts_with("*") || row.starts_with("@")) return std::nullopt;
    if (rowNumber(row) <= 0) return std::nullopt;
    ListedExperiment e;
    e.name = fortio::padTo(columnsOf(row, 4, 11), 8);
    e.crop = fortio::padTo(columnsOf(row, 13, 14), 2);
    e.xFile = rightTrimmed(e.name) + "." + e.crop + "X";
    return e;
}

bool plainName(std::string_view name) {
    for (const char c : name) {
        // Where char is signed, bytes from 0x80 up would be negative and count as control
        // characters; the cast lets them pass. An empty name passes as well.
        const auto u = static_cast<unsigned char>(c);
        if (u < 0x20 || u == 0x7f || c == '/' || c == '\\' || c == ':' || c == '.') return false;
    }
    return true;
}

// "IB0012" becomes "  12IB". With the number first and right-aligned, sorting on the key brings
// the lines of one cultivar number together.
std::string genotypeKey(std::string_view identifier) {
    return rightAligned(leadingValue(columnsOf(identifier, 3, 6)), 4) +
           fortio::padTo(columnsOf(identifier, 1, 2), 2);
}

// The cultivar section is read in full before the treatments, so their order in the file does not
// matter. If a level occurs twice, its last line counts.
std::vector<std::string> treatmentLines(const std::vector<std::string>& xFile,
                                        std::string_view experimentName) {
    std::map<int, std::string> keys;
    sectionLines(xFile, "*CUL", [&](const std::string& line) {
        keys[rowNumber(line)] = genotypeKey(columnsOf(line, 7, 12));
    });
    std::vector<std::string> out;
    sectionLines(xFile, "*TREA", [&](const std::string& line) {
        // Levels in the map are positive, so a treatment with no readable level finds nothing and
        // gets a blank key.
        const auto key = keys.find(leadingValue(columnsOf(line, 36, 38)));
        out.push_back(fortio::padTo(experimentName, 8) + "  " + fortio::padTo(columnsOf(line, 1, 2), 2) + "  " +
                      fortio::padTo(key == keys.end() ? "" : key->second, 6));
    });
    return out;
}

std::string freeCount(int n) {
    return " " + std::to_string(n) + " ";
}

std::string Group::line() const {
    return fortio::padTo(number, 4) + fortio::padTo(institute, 2) + "  " + freeCount(experiments) + "  " +
           freeCount(treatments);
}

namespace {

int numberOf(std::string_view genoLine) {
    return leadingValue(columnsOf(genoLine, 15, 18));
}
std::string instituteOf(std::string_view genoLine) {
    return upperCased(fortio::padTo(columnsOf(genoLine, 19, 20), 2));
}

}  // namespace

// Only the last group is compared, so the lines must come sorted by genotype, and by experiment
// within it, for the counts to hold. Two lines of experiment A followed by one of B, all of one
// genotype, give 2 experiments and 3 treatments.
std::vector<Group> groups(const std::vector<std::string>& genoDir) {
    std::vector<Group> out;
    std::string lastExperiment;
    for (const std::string& line : genoDir) {
        const std::string experiment = fortio::padTo(columnsOf(line, 1, 8), 8);
        if (!out.empty() && numberOf(line) == leadingValue(out.back().number) &&
            instituteOf(line) == out.back().institute) {
            Group& g = out.back();
            ++g.treatments;
            if (experiment != lastExperiment) {
                lastExperiment = experiment;
                ++g.experiments;
            }
            continue;
        }
        out.push_back(Group{fortio::padTo(columnsOf(line, 15, 18), 4), instituteOf(line), 1, 1});
        // The first line of a group already counts its experiment, so remembering it here keeps
        // the next line of the same experiment from counting again.
        lastExperiment = experiment;
    }
    return out;
}

std::vector<std::string> linesOfGenotype(const std::vector<std::string>& genoDir,
                                         std::string_view geno2Line) {
    const int number = leadingValue(columnsOf(geno2Line, 1, 4));
    const std::string institute = upperCased(fortio::padTo(columnsOf(geno2Line, 5, 6), 2));
    std::vector<std::string> out;
    for (const std::string& line : genoDir) {
        if (numberOf(line) == number && instituteOf(line) == institute) out.push_back(line);
    }
    return out;
}

std::optional<std::string> cultivarLineOf(const std::vector<std::string>& genTmp,
                                          std::string_view geno2Line) {
    const int number = leadingValue(columnsOf(geno2Line, 1, 4));
    const std::string institute = upperCased(fortio::padTo(columnsOf(geno2Line, 5, 6), 2));
    size_t i = 0;
    while (i < genTmp.size() && genTmp[i].starts_with("!")) ++i;
    for (; i < genTmp.size(); ++i) {
        const std::string& line = genTmp[i];
        // A blank line would read as number 0 with a blank institute, which is just what a
        // treatment without a defined cultivar has, and would be returned as its match.
        if (lineKind(line) == LineKind::Blank) continue;
        if (leadingValue(columnsOf(line, 3, 6)) == number &&
            upperCased(fortio::padTo(columnsOf(line, 1, 2), 2)) == institute) {
            return line;
        }
    }
    return std::nullopt;
}

// The loop runs to the end without a break, so a later header replaces an earlier one.
std::string coefficientHeader(const std::vector<std::string>& genTmp) {
    std::string header;
    for (const std::string& line : genTmp) {
        if (line.starts_with("@NGENO") || line.starts_with("@VAR#")) header = line;
    }
    return header;
}

int runNumberOf(std::string_view line) {
    return leadingValue(columnsOf(line, 18, 20));
}

}  // namespace coeff::scan
