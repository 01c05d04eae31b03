/*
 * Reads, parses and rewrites EXP.LST, going back to the disk on each call and keeping nothing
 * between calls. fileLines supplies the raw lines, isExpLstData separates experiments from the
 * rest, and parseExpLstLine and expLstLine convert between a line and its fields. A rewrite takes
 * one of two paths: writeExpLst builds the text from head lines and rows, while updExpLst copies
 * the old lines and adds one at the end. Both meet in replaceExpLst, which does the writing.
 */
#include "expedit/core/explist.hpp"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <optional>

#include "dos/dos.hpp"
#include "expedit/core/files.hpp"
#include "expedit/core/strings.hpp"

namespace expedit {

namespace fs = std::filesystem;

namespace {

// `start` counts from 0, so the file's column 4 is start 3.
std::string field(std::string_view line, int start, int length) {
    std::string s;
    substr(line, start, length, s);
    trim(s);
    return s;
}

// The lines of a text file, without their line ends (CR LF or LF), cut to
// `width` characters; a closing Ctrl-Z is no line.
std::vector<std::string> fileLines(const fs::path& p, std::size_t width) {
    std::vector<std::string> out;
    std::ifstream in(p, std::ios::binary);
    for (std::string line; std::getline(in, line);) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        // Only a line that is nothing but Ctrl-Z ends the reading, and what follows it is dropped;
        // a Ctrl-Z after other text stays in its line.
        if (line == "\x1a") break;
        if (line.size() > width) line.resize(width);
        out.push_back(line);
    }
    return out;
}

}  // namespace

bool isExpLstData(std::string_view line) {
    // The blank test comes first because line[0] must not be read from an empty line.
    if (line.find_first_not_of(" \t\r\n") == std::string_view::npos) return false;
    return line[0] != '*' && line[0] != '@' && line[0] != '!';
}

ExpLstEntry parseExpLstLine(std::string_view line) {
    ExpLstEntry e;
    const std::string number = field(line, 0, 2);
    // atoi gives 0 for text that is no number, so such a line counts as unnumbered.
    e.number = number.empty() ? 0 : std::atoi(number.c_str());
    e.fileName = field(line, 3, 8);
    e.crop = field(line, 12, 2);
    e.name = field(line, 16, static_cast<int>(line.size()));
    return e;
}

std::string expLstLine(int number, std::string_view fileName, std::string_view crop,
                       std::string_view name) {
    const std::string f(fileName), c(crop), n(name);
    // The padding puts the name at column 17 as long as file name and crop fit in 8 and 2
    // characters: 2+1+8+1+2+1+1 = 16 characters stand before it. A name longer than 50 is not cut
    // to 50; the buffer ends the line at 255 characters.
    char buf[256];
    if (number > 0 && number < 100)
        std::snprintf(buf, sizeof buf, "%2d %-8s %-2sX %-50s", number, f.c_str(), c.c_str(),
                      n.c_str());
    else
        std::snprintf(buf, sizeof buf, "   %-8s %-2sX %-50s", f.c_str(), c.c_str(), n.c_str());
    return buf;
}

std::vector<std::string> readExpLst() {
    std::vector<std::string> out;
    const auto p = dos::findExisting("EXP.LST");
    if (!p) return out;
    for (std::string line : fileLines(*p, 127)) {
        if (!isExpLstData(line)) continue;
        trim(line);
        out.push_back(line);
    }
    return out;
}

std::optional<std::vector<std::string>> readExpLstLines() {
    const auto p = dos::findExisting("EXP.LST");
    if (!p) return std::nullopt;
    return fileLines(*p, 253);
}

int nextExpLstNumber(const std::vector<ExpLstEntry>& rows) {
    if (rows.empty()) return 1;
    // Rows numbered 1, 2 and 5 give 6, so gaps are not filled. Rows that all hold 0 leave the
    // maximum at 0, which keeps the list unnumbered.
    int largest = 0;
    for (const ExpLstEntry& e : rows) largest = std::max(largest, e.number);
    return largest > 0 ? largest + 1 : 0;
}

std::vector<std::string> expLstHead(const std::optional<std::vector<std::string>>& oldLines) {
    const std::string header = "@# FILENAME EXT ENAME";
    if (!oldLines) return {"*EXPERIMENT LIST", "", header};
    std::vector<std::string> head;
    bool haveHeader = false;
    for (const std::string& line : *oldLines) {
        if (isExpLstData(line)) continue;
        if (!line.empty() && line[0] == '@') {
            haveHeader = true;
            head.push_back(line.find("FILENAME") == std::string::npos ? header : line);
        } else {
            head.push_back(line);
        }
    }
    // The blank lines go before a missing header is added, so that the header directly follows the
    // last line kept.
    while (!head.empty() && head.back().find_first_not_of(" \t") == std::string::npos) {
        head.pop_back();
    }
    if (!haveHeader) head.push_back(header);
    return head;
}

namespace {

// TEMP.LST holds the new list until it replaces EXP.LST.
bool replaceExpLst(const std::optional<fs::path>& existing, const std::string& text,
                   Reporter& rep) {
    const fs::path temp = dos::resolveForWrite("TEMP.LST");
    const fs::path target = existing ? *existing : dos::resolveForWrite("EXP.LST");
    std::error_code ec;
    // TEMP.LST is complete before the rename below, so a failed write never reaches the old list.
    if (!replaceFile(temp, text)) {
        rep.error("Unable to open TEMP.LST for output.");
        return false;
    }
    fs::rename(temp, target, ec);
    if (ec) {
        fs::remove(temp, ec);
        rep.error("Unable to open TEMP.LST for output.");
        return false;
    }
    return true;
}

}  // namespace

bool writeExpLst(const std::vector<std::string>& head, const std::vector<ExpLstEntry>& rows,
                 Reporter& rep) {
    std::string text;
    for (const std::string& line : head) text += line + "\n";
    for (const ExpLstEntry& e : rows) {
        text += expLstLine(e.number, e.fileName, e.crop, e.name) + "\n";
    }
    return replaceExpLst(dos::findExisting("EXP.LST"), text, rep);
}

void updExpLst(std::string_view fileName, std::string_view crop, std::string_view name,
               Reporter& rep) {
    const std::optional<fs::path> existing = dos::findExisting("EXP.LST");
    std::string text;
    std::vector<ExpLstEntry> rows;
    if (existing) {
        for (std::string line : fileLines(*existing, 253)) {
            if (isExpLstData(line)) {
                trim(line);
                // The rows serve only the duplicate test and the next number; the old lines
                // themselves go on into `text`.
                rows.push_back(parseExpLstLine(line));
                if (rows.back().fileName == fileName && rows.back().crop == crop) return;  // listed already
            }
            text += line + "\n";
        }
    } else {
        text = kExpLstHead;
    }
    // An empty list numbers from 1; a list of unnumbered lines stays so.
    text += expLstLine(nextExpLstNumber(rows), fileName, crop, name) + "\n";
    if (replaceExpLst(existing, text, rep)) rep.information("EXP.LST update completed.");
}

}  // namespace expedit
