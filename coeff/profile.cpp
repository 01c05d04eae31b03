/*
 * Finds a key's record in the profile file and splits it into directory, program and further
 * fields. The path goes from configurationDirectory through profilePath to findLine, which reads
 * the file afresh, and the lookups then cut the line at its blanks. A missing key comes back as
 * kNotFound and an unreadable file is thrown, while the screens for a bad setting, a missing key
 * or a missing editor end the run. editorCommand ties these together for the record TOE.
 */
#include "coeff/profile.hpp"

#include <cstdlib>
#include <optional>

#include "dos/dos.hpp"
#include "coeff/text.hpp"

namespace coeff {

namespace {

namespace fs = std::filesystem;

// The first blank in columns from..to (1-based), 0 when none.
size_t blankIn(std::string_view line, size_t from, size_t to) {
    // Columns are 1-based, so 0 is free to mean "none"; a start beyond the line or beyond `to`
    // also gives 0.
    for (size_t c = from; c <= to && c <= line.size(); ++c) {
        if (line[c - 1] == ' ') return c;
    }
    return 0;
}

void cutTrailingBackslash(std::string& directory) {
    // editorCommandOf puts its own "\" between directory and program, so one left here would be
    // doubled.
    if (!directory.empty() && directory.back() == '\\') directory.pop_back();
}

// Why a file cannot be opened, as the run time numbers it: 76 when its
// directory is missing, else 53.
int openError(std::string_view dosName) {
    const size_t cut = dosName.find_last_of("\\/");
    if (cut == std::string_view::npos) return 53;
    const std::string_view dir = dosName.substr(0, cut);
    // A file in a root has no directory to look for: "C:\A.FLE" leaves "C:" and gives 53.
    // "C:\DIR\A.FLE" leaves "C:\DIR", which is looked up and gives 76 when absent.
    if (dir.empty() || (dir.size() == 2 && dir[1] == ':')) return 53;
    return dos::findExisting(dir) ? 53 : 76;
}

// The first line of the profile whose columns 1-3 equal the key, with two
// blanks appended; nullopt when no line has it.  The last line counts
// like any other.
std::optional<std::string> findLine(std::string_view key, std::string_view profileFile) {
    const std::optional<fs::path> host = dos::findExisting(profileFile);
    std::error_code ec;
    // A directory bearing the file's name counts as unreadable, like an absent file. The
    // error_code overload keeps the check itself from throwing.
    const auto lines = host && !fs::is_directory(*host, ec) ? dos::readProfileLines(*host) : std::nullopt;
    if (!lines) throw FileUnreadable{std::string(profileFile), openError(profileFile)};
    for (const std::string& line : *lines) {
        // The key must match in case too. The added blanks close a path or field that runs to the
        // end of the line, so the searches for a closing blank find one there.
        if (columnsOf(line, 1, 3) == key) return line + "  ";
    }
    return std::nullopt;
}

}  // namespace

std::string configurationDirectory(Console& con) {
    const char* value = std::getenv("VORTA3");
    // Only an unset variable falls back to the program's directory; one set to a single character
    // goes on to the screen below.
    if (!value) return dos::programDir().string();
    if (std::string_view(value).size() >= 2) return value;

    const bool coeffit = con.tool() == Tool::Coeffit;
    const std::string lines[] = {
        "Configuration directory not identified!",
        "Add the following to the autoexec.bat file:",
        coeffit ? "SET VORTA3=XXXXXXXXXXXX" : "SET VORTA3=XXXXXXXXXXXX                    ",
        "where XXXXXXXXXXXX represents the full name of",
        "the directory containing the configuration file",
        coeffit ? "'VORTAPRO.FLE'. For example: C:\\VORTA3." : "'VORTAPRO.FLE'. For example: C:\\VORTA3.        ",
        "Press ENTER to quit.",
    };
    con.cls();
    for (int i = 0; i < 7; ++i) {
        const int row = 7 + i;
        if (con.tool() == Tool::Lexiview) con.blank(row, 5, row <= 10 ? 44 : 46);
        con.at(row, 5, lines[i]);
    }
    con.readLine();
    con.cls();
    // Must not return, as the function has no value to give from here.
    endProgram(1);
}

std::string profilePath(Console& con) {
    return configurationDirectory(con) +
           (con.tool() == Tool::Coeffit ? "\\Vortapro.fle" : "\\vortapro.fle");
}

ProfileEntry FindProfileEntryInFile(std::string_view key, std::string_view profileFile) {
    const std::optional<std::string> found = findLine(key, profileFile);
    if (!found) return ProfileEntry{std::string(kNotFound), ""};
    // A view into `found`, which therefore has to stay alive until the fields are copied out.
    const std::string_view line = *found;
    ProfileEntry e;
    const std::string drive(columnsOf(line, 5, 6));
    // The path runs to the first blank from column 8; the program follows
    // after exactly one blank, up to the next.
    size_t p = blankIn(line, 8, line.size());
    // With the two added blanks this happens only when the line ends before column 8, so there is
    // no path to read.
    if (p == 0) p = line.size() + 1;
    e.directory = rightTrimmed(drive + std::string(columnsOf(line, 8, p - 1)));
    size_t q = blankIn(line, p + 1, line.size());
    if (q == 0) q = line.size() + 1;
    // Extra blanks are not skipped here, unlike in FindProfileFields: with blanks in columns 12
    // and 13, p is 12, q is 13 and the program is empty.
    e.program = rightTrimmed(columnsOf(line, p + 1, q - 1));
    cutTrailingBackslash(e.directory);
    return e;
}

ProfileEntry FindProfileEntry(Console& con, std::string_view key) {
    ProfileEntry e = FindProfileEntryInFile(key, profilePath(con));
    if (con.tool() == Tool::Culadd) e.program = upperCased(e.program);
    if (con.tool() == Tool::Avercoef) e.program = leftTrimmed(e.program);
    return e;
}

void FindProfileFields(std::string_view key, std::string& directory, std::array<std::string, 4>& fields,
                       std::string_view profileFile) {
    directory.clear();
    const std::optional<std::string> found = findLine(key, profileFile);
    if (!found) {
        directory = kNotFound;
        return;
    }
    const std::string_view line = *found;
    const std::string drive(columnsOf(line, 5, 6));
    constexpr size_t kLast = 70;  // fields are looked for up to this column
    size_t p = blankIn(line, 8, kLast);
    // The directory was cleared above, so the caller sees it empty and its presets untouched.
    if (p == 0) return;
    directory = rightTrimmed(drive + std::string(columnsOf(line, 8, p - 1)));
    for (std::string& field : fields) {
        size_t s = p + 1;
        // Steps over up to three extra blanks so that the search below finds the blank after the
        // text, not one before it. At the end of the line no blank is left to find, and the
        // remaining fields keep their presets.
        for (int skip = 0; skip < 3 && s <= line.size() && line[s - 1] == ' '; ++skip) ++s;
        const size_t next = blankIn(line, s, kLast);
        if (next == 0) break;
        // The span: the leading blanks, the text and its closing blank.
        if (next - p > 3) field = rightTrimmed(columnsOf(line, p + 1, next));
        // Moves on even when the preset was kept, so each later field still matches its place in
        // the record.
        p = next;
    }
    cutTrailingBackslash(directory);
}

void unknownKeyScreen(Console& con, std::string_view key) {
    unknownKeyScreen(con, key,
                     con.tool() == Tool::Coeffit ? "Press <ENTER> to exit" : "Press <ENTER> to quit");
}

void unknownKeyScreen(Console& con, std::string_view key, std::string_view pressLine) {
    con.printLine("Unable to find code :" + std::string(key) + " in VORTA set-up");
    con.printLine(pressLine);
    con.readLine();
    con.cls();
    // Callers rely on this not returning: editorCommand would otherwise go on with an entry that
    // was not found.
    endProgram(1);
}

std::string editorCommandOf(const ProfileEntry& toe) {
    std::string program = upperCased(toe.program);
    if (program.size() < 3) return "";
    const std::string_view ext = std::string_view(program).substr(program.size() - 3);
    // The length test lets a program named just "EXE" keep its name; without it, 3 - 4 would wrap
    // around in the unsigned size. "edit.exe" becomes "EDIT".
    if (program.size() >= 4 && (ext == "EXE" || ext == "COM" || ext == "BAT")) {
        program.resize(program.size() - 4);
    }
    return toe.directory + "\\" + program + " ";
}

std::string editorCommand(Console& con) {
    const ProfileEntry toe = con.tool() == Tool::Coeffit
                                 ? FindProfileEntryInFile("TOE", profilePath(con))
                                 : FindProfileEntry(con, "TOE");
    // Tested before the command is built, because a missing record also has an empty program and
    // would bring up the "No editor installed!" screen instead.
    if (!toe.found()) unknownKeyScreen(con, "TOE");
    const std::string command = editorCommandOf(toe);
    if (command.empty()) {
        con.blank(7, 5, 44);
        con.print("No editor installed!  Exit and install.");
        con.blank(8, 5, 44);
        con.print("Press any key to return to the VORTA shell. ");
        con.readLine();
        con.cls();
        endProgram(1);
    }
    return command;
}

}  // namespace coeff
