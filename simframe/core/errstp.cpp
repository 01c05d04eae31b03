/*
 * Ends a run on bad input: fieldError prints the offending field and hands over to ERRSTP, which
 * prints the text errorReport builds from the message file, waits for a line of input and exits.
 * Neither of the two returns, so code after a call to them does not run. errorReport only builds
 * text and leaves output and exit to ERRSTP.
 */
#include "simframe/core/errstp.hpp"

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <sstream>

#include "dos/dos.hpp"
#include "fortio/fortio.hpp"
#include "fortio/units.hpp"
#include "simframe/core/small.hpp"

namespace simframe {
namespace {

std::string fileLineKey(std::string_view file, int32_t line, std::string_view key) {
    return " File: " + rtrim(file) + "   Line: " + fortio::fmt("(I5)", line) +
           "   Error key: " + std::string(key);
}

}  // namespace

std::filesystem::path messageFilePath() {
    const auto dir = dos::programDir();
    if (auto found = dos::findExisting((dir / "MODEL.ERR").string())) return *found;
    // The plain path is still returned when no file is found, so the report can name the file it
    // could not open.
    return dir / "MODEL.ERR";
}

std::string errorReport(const std::filesystem::path& messageFile, std::string_view key,
                        int32_t number, std::string_view file, int32_t line) {
    const std::string key6 = fortio::padTo(key, 6);
    std::ostringstream out;
    std::ifstream in(messageFile);
    if (!in) {
        out << " Could not locate error file:  " << messageFile.string() << "\n\n"
            << " Error while reading input file.\n\n"
            << " File: " << fortio::padTo(file, 12) << "   Line: " << fortio::fmt("(I5)", line)
            << " Error key: " << rtrim(fortio::padTo(key, 8)) << "\n";
        return out.str();
    }

    // Messages for numbers above 6000 or below 0 are shared: error 6004 raised under any key is
    // looked up as MISC, while the last line of the report still shows the caller's key.
    const std::string search = (number > 6000 || number < 0) ? "MISC  " : key6;
    bool found = false;
    std::string raw;
    while (std::getline(in, raw)) {
        if (!raw.empty() && raw.back() == '\r') raw.pop_back();
        // Padding lets the fixed columns be cut from short lines too: six characters of key, then
        // five of number.
        const std::string text = fortio::padTo(raw, 80);
        if (text.compare(0, 6, search) != 0) continue;
        // A header whose number field does not convert is no match.
        const auto n = fortio::parseInt(text.substr(6, 5));
        if (n && *n == number) {
            found = true;
            break;
        }
    }

    out << "\n";
    if (found) {
        // Reading goes on from the line after the matched header, and the message ends at the
        // first blank line, a lone Ctrl-Z end mark or the end of the file.
        while (std::getline(in, raw)) {
            if (!raw.empty() && raw.back() == '\r') raw.pop_back();
            if (raw.find_first_not_of(" \x1a") == std::string::npos) break;
            out << rtrim(" " + raw) << "\n";
        }
    } else {
        out << " Unknown ERROR." << std::string(17, ' ')
            << "Error number: " << fortio::fmt("(I5)", number) << "\n\n";
    }

    // An empty file name, or one starting with a blank, means there is no file to name, so the
    // line number is left out too.
    if (file.empty() || file.front() == ' ') {
        out << " Error key: " << rtrim(key6) << "\n";
    } else {
        out << rtrim(fileLineKey(file, line, key6)) << "\n";
    }
    return out.str();
}

void ERRSTP(std::string_view key, int32_t number, std::string_view file, int32_t line) {
    // What the program wrote so far is on disk while it waits, so that a
    // program ended there by a signal leaves it.
    fortio::flushAll();
    std::cout << errorReport(messageFilePath(), key, number, file, line);
    std::cout << "\a\n Please press < ENTER > key to continue  " << std::flush;
    std::string answer;
    std::getline(std::cin, answer);  // end of input counts as ENTER
    std::cout << "\n" << std::flush;
    std::exit(99);
}

void fieldError(std::string_view key, int32_t number, std::string_view file, int32_t line,
                std::string_view field, std::string_view text) {
    std::cout << " Field: " << field;
    if (!text.empty()) {
        // Damaged files may hold any byte: show only what a terminal prints.
        std::string shown(text);
        for (char& c : shown)
            if (static_cast<unsigned char>(c) < 32 || static_cast<unsigned char>(c) > 126) c = '?';
        std::cout << "   Value: \"" << shown << "\"";
    }
    std::cout << "\n";
    ERRSTP(key, number, file, line);
}

}  // namespace simframe
