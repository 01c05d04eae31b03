/*
 * Gathers the set titles from the files that a directory listing names, and builds the lines of
 * new boundary sets and map files. setTitles takes the names through readList, tests each with
 * isDosNamePart before looking for the file, and keeps the lines its title test accepts. With the
 * "*" removed, a boundary title starts with its file's 4-character code, which is what
 * boundaryFileOf and mapLine cut from an entry.
 */
#include "fieldtools/fieldsets.hpp"

#include "coeff/text.hpp"
#include "dos/dos.hpp"
#include "fieldtools/fieldlist.hpp"

namespace fieldtools {

namespace {

// The file a listing line names by its first 4 characters.
std::string listedName(std::string_view line) {
    // The trim lets codes shorter than 4 characters through, since isDosNamePart refuses blanks.
    return coeff::rightTrimmed(coeff::columnsOf(line, 1, 4));
}

}  // namespace

bool isAnalysisTitle(std::string_view line) {
    return line.starts_with("*") && !line.starts_with("*S");
}

bool isBoundaryTitle(std::string_view line) {
    return line.starts_with("*") && !line.starts_with("*FIEL");
}

std::optional<std::vector<std::string>> setTitles(std::string_view listingDos, std::string_view extension,
                                                  bool (*isTitle)(std::string_view)) {
    const auto names = readList(listingDos, isListingFileLine, listedName);
    if (!names) return std::nullopt;
    std::vector<std::string> titles;
    for (const std::string& name : *names) {
        if (!isDosNamePart(name)) continue;
        const auto host = dos::findExisting(name + std::string(extension));
        std::error_code ec;
        // The error_code form reports failure without throwing, and a directory of that name is
        // passed over.
        if (!host || !std::filesystem::is_regular_file(*host, ec)) continue;
        const auto lines = dos::readTextLines(*host);
        if (!lines) continue;
        for (const std::string& t : *lines) {
            // Titles follow the listing's order; two listing lines with the same first 4
            // characters bring the same titles twice.
            if (isTitle(t)) titles.push_back(t.substr(1));
        }
    }
    return titles;
}

bool isDosNamePart(std::string_view text) {
    if (text.empty()) return false;
    for (const char c : text) {
        const bool letter = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9');
        if (!letter && std::string_view("_-$#&!@%^~{}()'`").find(c) == std::string_view::npos) return false;
    }
    return true;
}

std::optional<std::string> boundaryFileOf(std::string_view entry) {
    // Nothing is trimmed here, so an entry whose code is padded with blanks is refused.
    if (entry.size() < 4 || !isDosNamePart(entry.substr(0, 4))) return std::nullopt;
    return std::string(entry.substr(0, 4)) + ".BDY";
}

std::string right8(std::string_view value) {
    return value.size() >= 8 ? std::string(value) : std::string(8 - value.size(), ' ') + std::string(value);
}

std::vector<std::string> boundarySetLines(std::string_view setId, std::string_view description,
                                          const std::vector<std::pair<std::string, std::string>>& points) {
    // No "*" is added to the title, unlike in mapFileHead: setId must bring it, or isBoundaryTitle
    // will not find the set again.
    std::vector<std::string> lines{" ", coeff::leftTrimmed(std::string(setId) + " " + std::string(description)),
                                   "@   LONG     LAT  "};
    // X and Y are joined without a separator, so only values padded by right8 land in their
    // columns.
    for (const auto& [x, y] : points) lines.push_back(x + y);
    return lines;
}

std::vector<std::string> mapFileHead(std::string_view name) {
    return {"*" + coeff::leftTrimmed(name), " ", "@CL  BDY UNIT LABEL"};
}

std::string mapLine(int classNumber, std::string_view entry) {
    std::string number = std::to_string(classNumber);
    if (number.size() < 3) number.insert(0, 3 - number.size(), ' ');
    const std::string_view rest = entry.size() > 4 ? entry.substr(4) : std::string_view();
    // Class 7 with "ABCD0001 NORTH" gives "  7 ABCD 0001 NORTH".
    return number + " " + std::string(coeff::columnsOf(entry, 1, 4)) + " " + std::string(rest);
}

bool holdsText(std::string_view dosName) {
    const auto host = dos::findExisting(dosName);
    std::error_code ec;
    if (!host || !std::filesystem::is_regular_file(*host, ec)) return false;
    const auto lines = dos::readTextLines(*host);
    // One line is enough, even if it holds only blanks.
    return lines && !lines->empty();
}

}  // namespace fieldtools
