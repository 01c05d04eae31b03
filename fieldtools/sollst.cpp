/*
 * Cuts the profile lines of a soil file into trimmed strings, lays them out as rows of a
 * fixed-column list, and reads such a list back as short upper-case entries. soilProfiles feeds
 * solLstLines, which calls solLstRow for each row; soilPickEntries keeps the lines isSoilLine
 * accepts. They share no state, only the column layout, so a width changed in solLstRow must
 * change in soilPickEntries too.
 */
#include "fieldtools/sollst.hpp"

#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "dos/dos.hpp"

namespace fieldtools {

namespace {

// Columns count from 1; a line that ends before the column, or holds only blanks there, gives an
// empty string.
std::string field(std::string_view line, size_t from, size_t width) {
    if (from - 1 >= line.size()) return {};
    std::string s(line.substr(from - 1, width));
    const size_t first = s.find_first_not_of(' ');
    if (first == std::string::npos) return {};
    s.erase(0, first);
    s.erase(s.find_last_not_of(' ') + 1);
    return s;
}

}  // namespace

std::vector<SoilProfile> soilProfiles(const std::filesystem::path& path, std::string_view fileName) {
    std::vector<SoilProfile> out;
    const auto lines = dos::readTextLines(path);
    if (!lines) return out;
    bool title = true;  // the file's first "*" line names the file, not a profile
    for (const std::string& line : *lines) {
        if (line.empty() || line[0] != '*') continue;
        if (title) {
            title = false;
            // A first "*" line without *SOILS falls through and is read as a profile, so an
            // untitled file loses none.
            if (line.rfind("*SOILS", 0) == 0) continue;
        }
        SoilProfile p;
        p.file = std::string(fileName);
        p.id = field(line, 2, 10);
        p.texture = field(line, 26, 5);
        p.depth = field(line, 32, 5);
        p.description = field(line, 38, line.size());
        if (!p.id.empty()) out.push_back(p);
    }
    return out;
}

std::string solLstRow(const SoilProfile& p) {
    // The depth as a whole number of cm in three columns; a depth that
    // does not read is left blank, one beyond three digits shows 999.
    std::string depth;
    if (!p.depth.empty()) {
        char* end = nullptr;
        const double v = std::strtod(p.depth.c_str(), &end);
        // strtod leaves end at the start when it finds no number; "180." gives 180.
        if (end != p.depth.c_str()) {
            const long cm = std::lround(v);
            depth = std::to_string(cm > 999 ? 999 : cm < -99 ? -99 : cm);
        }
    }
    char buf[200];
    // The precisions cut long values so that later columns stay put: 12 + 5 puts the identifier at
    // column 18.
    std::snprintf(buf, sizeof buf, "%-12.12s     %-10.10s  %-6.6s  %3s  %s", p.file.c_str(), p.id.c_str(),
                  p.texture.c_str(), depth.c_str(), p.description.c_str());
    std::string row = buf;
    row.erase(row.find_last_not_of(' ') + 1);
    return row;
}

std::vector<std::string> solLstLines(const std::vector<SoilProfile>& profiles) {
    std::vector<std::string> out = {"*SOIL LIST", "", "@FILENAME        ID_SOIL     SLTX   SLDP  DESCRIPTION"};
    for (const SoilProfile& p : profiles) out.push_back(solLstRow(p));
    return out;
}

bool isSoilLine(std::string_view line) {
    if (line.empty() || line[0] == ' ' || line[0] == '*' || line[0] == '@' || line[0] == '!') return false;
    return line.rfind("99", 0) != 0;
}

std::vector<std::string> soilPickEntries(const std::vector<std::string>& lines) {
    std::vector<std::string> out;
    for (const std::string& line : lines) {
        if (!isSoilLine(line)) continue;
        // A soil line of 17 characters or fewer still gives an entry, an empty one, so entry n
        // belongs to the nth soil line.
        std::string entry = line.size() > 17 ? line.substr(17, 25) : std::string();
        for (char& c : entry) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        out.push_back(entry);
    }
    return out;
}

}  // namespace fieldtools
