#include "fieldtools/fieldlist.hpp"

#include <cstdlib>

#include "coeff/files.hpp"
#include "coeff/text.hpp"
#include "dos/dos.hpp"

namespace fieldtools {

using coeff::columnsOf;

namespace {

bool startsNoList(std::string_view line) {
    return line.starts_with("99") || line.starts_with("*") || line.starts_with("@") || line.starts_with("!");
}

std::string right(std::string_view s, size_t width) {
    return s.size() >= width ? std::string(s) : std::string(width - s.size(), ' ') + std::string(s);
}

}  // namespace

bool isFieldLine(std::string_view line) {
    return line.size() >= 8 && line[7] != ' ' && !startsNoList(line);
}

bool isSoilLine(std::string_view line) {
    return !line.empty() && line[0] != ' ' && !startsNoList(line);
}

std::optional<std::vector<std::string>> readList(std::string_view dosName, bool (*keep)(std::string_view),
                                                 std::string (*entry)(std::string_view)) {
    coeff::mustExist(dosName);
    const auto host = dos::findExisting(dosName);
    if (!host) return std::nullopt;
    const auto lines = dos::readTextLines(*host);
    if (!lines) return std::nullopt;
    std::vector<std::string> out;
    for (const std::string& l : *lines) {
        if (keep(l)) out.push_back(entry(l));
    }
    return out;
}

std::string wholeLine(std::string_view line) {
    return std::string(line);
}

std::string soilEntry(std::string_view line) {
    return coeff::upperCased(std::string(columnsOf(line, 18, 42)));
}

PickedSoil soilOfEntry(std::string_view entry) {
    return {coeff::leftTrimmed(columnsOf(entry, 1, 10)), coeff::trimmed(columnsOf(entry, 13, 18)),
            coeff::trimmed(columnsOf(entry, 21, 23))};
}

bool drainageAbove0(std::string_view drainage) {
    const std::string s(drainage);
    char* end = nullptr;
    const long v = std::strtol(s.c_str(), &end, 10);
    return end != s.c_str() && v > 0;
}

std::string fieldLine(const NewField& f) {
    std::string line = right(f.code, 8) + " " + f.station + "     " + right(f.slope, 4) + f.direction + " " +
                       right(f.obstruction, 5) + " " + right(f.drainage, 5) + " " + right(f.drainDepth, 5) + " " +
                       right(f.drainSpacing, 5) + " " + right(f.stones, 4) + f.stoneSize + " " +
                       right(f.texture, 5) + " ";
    // The root depth ends in column 65 whatever the texture's width.
    line += right(f.soilDepth, line.size() < 65 ? 65 - line.size() : f.soilDepth.size());
    return line + " " + f.soilId;
}

}  // namespace fieldtools
