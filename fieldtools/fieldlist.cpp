/*
 * Reads the fixed-column field and soil lists, turns the profiles of a soil file into list rows
 * and lays out the line of a new field. readList does the file work for lists and leaves the
 * choice and shaping of lines to two function pointers, whose signatures the line tests and entry
 * makers here match. Soil data travels from soilProfiles through solLstLines into the list, and
 * back through soilEntry to soilOfEntry. These steps agree only by column numbers, so a change to
 * one layout has to be carried through all of them.
 */
#include "fieldtools/fieldlist.hpp"

#include <cmath>
#include <cstdio>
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

// Text longer than the width is kept whole and pushes the later columns right; fieldLine allows
// for this after the texture.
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
    // A readable file without a kept line gives an empty vector, which callers can tell from the
    // nullopt of a failed read.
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

// The columns count within the entry that soilEntry cut, 17 less than in the list line: the
// texture's 30 becomes 13 and the depth's 38 becomes 21.
PickedSoil soilOfEntry(std::string_view entry) {
    return {coeff::leftTrimmed(columnsOf(entry, 1, 10)), coeff::trimmed(columnsOf(entry, 13, 18)),
            coeff::trimmed(columnsOf(entry, 21, 23))};
}

std::vector<SoilProfile> soilProfiles(const std::string& path, std::string_view fileName) {
    std::vector<SoilProfile> out;
    const auto lines = dos::readTextLines(path);
    if (!lines) return out;
    bool title = true;  // the file's first "*" line names the file, not a profile
    for (const std::string& line : *lines) {
        if (line.empty() || line[0] != '*') continue;
        // The flag falls at the first "*" line whatever it says, so in a file without a "*SOILS"
        // title that line is read as a profile.
        if (title) {
            title = false;
            if (line.starts_with("*SOILS")) continue;
        }
        SoilProfile p{std::string(fileName), coeff::trimmed(columnsOf(line, 2, 11)),
                      coeff::trimmed(columnsOf(line, 26, 30)), coeff::trimmed(columnsOf(line, 32, 36)),
                      coeff::trimmed(columnsOf(line, 38, line.size()))};
        if (!p.id.empty()) out.push_back(p);
    }
    return out;
}

std::string solLstRow(const SoilProfile& p) {
    std::string depth;
    if (!p.depth.empty()) {
        char* end = nullptr;
        const double v = std::strtod(p.depth.c_str(), &end);
        // strtod leaves end at the start when it finds no number, and the depth then stays blank.
        // "180." gives 180.
        if (end != p.depth.c_str()) {
            const long cm = std::lround(v);
            // Keeps the number within its three columns: 1200 becomes 999 and -150 becomes -99.
            depth = std::to_string(cm > 999 ? 999 : cm < -99 ? -99 : cm);
        }
    }
    char buf[200];
    // The precisions cut what the widths only pad, so a long file name cannot move the identifier
    // from column 18. The fixed part takes 42 characters, and snprintf cuts a description that
    // overruns the buffer.
    std::snprintf(buf, sizeof buf, "%-12.12s     %-10.10s  %-6.6s  %3s  %s", p.file.c_str(), p.id.c_str(),
                  p.texture.c_str(), depth.c_str(), p.description.c_str());
    return coeff::rightTrimmed(buf);
}

std::vector<std::string> solLstLines(const std::vector<SoilProfile>& profiles) {
    std::vector<std::string> out = {"*SOIL LIST", "", "@FILENAME        ID_SOIL     SLTX    SLDP DESCRIPTION"};
    for (const SoilProfile& p : profiles) out.push_back(solLstRow(p));
    return out;
}

bool drainageAbove0(std::string_view drainage) {
    const std::string s(drainage);
    char* end = nullptr;
    const long v = std::strtol(s.c_str(), &end, 10);
    // "2X" counts as 2; "-99" and text without a leading number give false.
    return end != s.c_str() && v > 0;
}

std::string fieldLine(const NewField& f) {
    // Station, direction and stone size are not padded, so they must come in at 4, 1 and 1
    // characters for the columns to hold.
    std::string line = right(f.code, 8) + " " + f.station + "     " + right(f.slope, 4) + f.direction + " " +
                       right(f.obstruction, 5) + " " + right(f.drainage, 5) + " " + right(f.drainDepth, 5) + " " +
                       right(f.drainSpacing, 5) + " " + right(f.stones, 4) + f.stoneSize + " " +
                       right(f.texture, 5) + " ";
    // The root depth ends in column 65 whatever the texture's width.
    line += right(f.soilDepth, line.size() < 65 ? 65 - line.size() : f.soilDepth.size());
    return line + " " + f.soilId;
}

}  // namespace fieldtools
