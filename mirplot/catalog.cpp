/*
 * Gives variable codes their readable names from sections of a catalogue text file. Both functions
 * open the file of a reader slot, seek the section header, skip one line and read entries until a
 * blank start or the next section. They differ in matching: one cuts the code as a word and names
 * each matching entry, the other compares four fixed columns and names the first match. A missing
 * file or section leaves the variables as they were.
 */
#include "catalog.hpp"

#include <cctype>

#include "state.hpp"

namespace mirplot {

namespace {

// Also true for an empty line, so callers must test it before they read line[0].
bool blankStart(const std::string& line) {
    return line.substr(0, 4).find_first_not_of(' ') == std::string::npos;
}

}  // namespace

void NameVariables(ProgramState& st, int slot, const std::string& section) {
    auto f = TextStream::open(st.reader.slots[static_cast<size_t>(slot)]);
    if (!f || !f->FindLineWith("*" + section)) return;
    f->readLine();
    auto& vars = st.reader.OutputVarTable;
    while (!f->eof()) {
        std::string line = f->readLine();
        // The section ends at an empty line or the next section.
        if (blankStart(line) || line[0] == '*') break;
        if (line[0] == '!' || line[0] == '-') continue;
        std::string code;
        CutWord(code, line);
        // Every variable of the code (an observed file lists a code once per
        // block that has it).
        for (VarEntry& v : vars) {
            // A variable is renamed while its short name still equals its code, so a later
            // catalogue line does not replace a name already given.
            if (v.code != code || v.shortName != v.code) continue;
            std::string rest = line;
            TrimLeft(rest, ' ');
            // The text is cut by width: 15 characters of short name, then up to 35 of description.
            v.shortName = rest.substr(0, 15);
            std::string desc = rest.size() > 15 ? rest.substr(15) : "";
            TrimLeft(desc, ' ');
            v.description = desc.substr(0, 35);
            TrimRight(v.shortName, ' ');
            TrimRight(v.description, ' ');
        }
    }
}

void NameSummaryVariables(ProgramState& st, int slot, std::vector<VarEntry>& vars) {
    auto f = TextStream::open(st.reader.slots[static_cast<size_t>(slot)]);
    if (!f || !f->FindLineWith("*SUMMARY")) return;
    f->readLine();
    while (!f->eof()) {
        const std::string line = f->readLine();
        if (blankStart(line) || line[0] == '*') break;
        const std::string code = line.substr(0, 4);
        // Finds the next column holding '!' or a letter or digit; a start past the end comes back
        // unchanged, so the size checks below yield empty names.
        const auto wordChar = [&](size_t from) {
            while (from < line.size() && !(line[from] == '!' || std::isalnum(static_cast<unsigned char>(line[from])))) ++from;
            return from;
        };
        for (VarEntry& v : vars) {
            if (v.code.size() != 4 || v.code != code) continue;
            const size_t a = wordChar(4);
            v.shortName = a < line.size() ? line.substr(a, 15) : "";
            const size_t b = wordChar(a + 15);
            v.description = b < line.size() ? line.substr(b, 40).substr(0, 35) : "";
            TrimRight(v.shortName, ' ');
            TrimRight(v.description, ' ');
            // Ends the search through the variables, not the section: a repeated code further down
            // overwrites these names.
            break;
        }
    }
}

}  // namespace mirplot
