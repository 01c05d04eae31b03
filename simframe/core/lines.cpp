/*
 * Moves through an input unit one record at a time and looks up directories in the profile file.
 * The walkers share the unit's read position: each search continues after the last line read, so a
 * line that ended one search is not seen by the next. FNDSEC restarts the caller's line counter,
 * while NXTLIN and FNDHDR add to it.
 */
#include "simframe/core/lines.hpp"

#include <iostream>

#include "dos/dos.hpp"
#include "simframe/core/errstp.hpp"
#include "simframe/core/small.hpp"

namespace simframe {
namespace {

bool isBlank(std::string_view text) {
    return text.find_first_not_of(' ') == std::string_view::npos;
}

}  // namespace

int32_t FNDSEC(fortio::Units& units, int lun, std::string& section, int32_t& lnum) {
    // Counting from 1 names the right line only if the unit stands at its first line, since
    // nothing here rewinds it.
    lnum = 1;
    section = fortio::padTo(section, 6);
    upcase(section);
    std::string line;
    while (units.readLine(lun, line, 6) == fortio::kOk) {
        upcase(line);
        if (line == section) return 1;
        ++lnum;
    }
    return 0;
}

int32_t NXTLIN(fortio::Units& units, int lun, int32_t& lnum, std::string& line, size_t width) {
    while (true) {
        if (units.readLine(lun, line, width) != fortio::kOk) return kLineEnd;
        ++lnum;
        if (line[0] == '*') return kLineSection;
        if (line[0] == '!' || line[0] == '@' || isBlank(line)) continue;
        return kLineFound;
    }
}

int32_t FNDHDR(fortio::Units& units, int lun, std::string& header, int32_t& lnum) {
    upcase(header);
    std::string line;
    while (units.readLine(lun, line, 128) == fortio::kOk) {
        ++lnum;
        if (line[0] == '*') return kLineSection;
        if (line[0] == '@') {
            upcase(line);
            // The search starts after the "@". An empty header is refused because find would match
            // it on every header line.
            if (!header.empty() && line.find(header, 1) != std::string::npos) return kLineFound;
        }
    }
    return kLineEnd;
}

std::string PRONAM(const std::filesystem::path& programPath) {
    const std::string name = "VORTAPRO.FLE";
    if (dos::fileExists(name)) return name;
    return (programPath.parent_path() / name).string();
}

std::string PATH(std::string_view key, std::string_view profileFile, int32_t report) {
    std::string dir(80, ' ');
    const std::string key3 = fortio::padTo(key, 3);
    if (!dos::fileExists(rtrim(profileFile))) return dir;
    const std::optional<std::filesystem::path> host = dos::findExisting(rtrim(profileFile));
    const auto lines = host ? dos::readProfileLines(*host) : std::nullopt;
    if (!lines) return dir;
    for (size_t i = 0; i < 500 && i < lines->size(); ++i) {
        const std::string line = fortio::padTo(std::string_view((*lines)[i]).substr(0, 80), 80);
        if (line.compare(0, 3, key3) != 0) continue;
        // Characters 5-6 hold the drive and the path starts at character 8: "XYZ C: \WORK\DATA"
        // gives "C:\WORK\DATA", whose first blank then becomes the closing backslash. Anything
        // after that blank is cleared.
        dir = fortio::padTo(line.substr(4, 2) + line.substr(7), 80);
        const size_t blank = dir.find(' ');
        if (blank != std::string::npos) {
            dir[blank] = '\\';
            std::fill(dir.begin() + static_cast<std::ptrdiff_t>(blank) + 1, dir.end(), ' ');
        }
        return dir;
    }
    if (report == 1) {
        std::cout << " CODE " << key3 << " not found in file VORTAPRO.FLE\n";
        ERRSTP("PATH", 1, profileFile, 501);
    }
    return dir;
}

}  // namespace simframe
