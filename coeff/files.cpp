#include "coeff/files.hpp"

#include <optional>
#include <vector>

#include "dos/dos.hpp"
#include "fortio/units.hpp"

namespace coeff {

namespace {

namespace fs = std::filesystem;

constexpr int kTestUnit = 8;

// The program a DOS name stands for: the directory part found case-blind,
// then the program in it by its DOS name.
std::optional<fs::path> programOf(std::string_view word) {
    const size_t cut = word.find_last_of("\\/:");
    if (cut == std::string_view::npos) return dos::findProgram(".", word);
    std::string dir(word.substr(0, cut + 1));
    if (dir.size() > 1 && dir.back() == '\\') dir.pop_back();
    const std::optional<fs::path> host = dos::findExisting(dir);
    if (!host) return std::nullopt;
    return dos::findProgram(*host, word.substr(cut + 1));
}

}  // namespace

bool mustExist(std::string_view dosName) {
    fortio::Units units;
    if (units.open(kTestUnit, dosName, fortio::OpenStatus::Append) != fortio::kOk) return false;
    units.close(kTestUnit);
    if (units.open(kTestUnit, dosName, fortio::OpenStatus::Old) != fortio::kOk) return false;
    std::string line;
    const bool atEnd = units.readLine(kTestUnit, line) != fortio::kOk;
    units.close(kTestUnit);
    return !atEnd;
}

std::string cannotStartText(std::string_view program, int startError) {
    if (program.empty()) return "No program is named for this item in the profile.";
    std::string why;
    switch (startError) {
        case 2: why = "no such program"; break;
        case 8: why = "not enough memory"; break;
        case 20: why = "its argument list is too long"; break;
        case 21: why = "it is no program that may be run"; break;
        default: why = "it could not be started"; break;
    }
    return "Cannot start " + std::string(program) + ": " + why + ".";
}

void cannotStart(Console& con, std::string_view program, int startError) {
    screen::Screen& s = con.screen();
    const screen::Saved under = s.save();
    const uint8_t attr = con.attr();
    std::string text = cannotStartText(program, startError);
    if (text.size() > 70) text = text.substr(0, 67) + "...";
    DrawDoubleBox(con, 10, 4, 74, 4, colour::White, colour::Blue, colour::Yellow);
    con.color(colour::White, colour::Blue);
    con.at(11, 6, text);
    con.at(12, 6, "Press any key to continue.");
    con.beep();
    s.readKey();
    s.restore(under);
    s.setTextAttr(attr);
}

namespace {

// A command split into words: the program, its arguments and redirections.
int runWords(Console& con, const std::vector<std::string>& words, const CommandOptions& options) {
    if (words.empty()) {
        if (options.interactive) cannotStart(con, "", 0);
        return -1;
    }
    dos::RunOptions run;
    if (options.quiet) {
        run.input = run.output = run.error = dos::kNullDevice;
        if (!options.errorFile.empty()) run.error = dos::resolveForWrite(options.errorFile);
    }
    std::vector<std::string> args;
    for (size_t i = 1; i < words.size(); ++i) {
        std::string_view w = words[i];
        const char op = w.starts_with(">>") ? 'a' : w.starts_with(">") ? 'o' : w.starts_with("<") ? 'i' : 0;
        if (!op) {
            args.push_back(words[i]);
            continue;
        }
        w.remove_prefix(op == 'a' ? 2 : 1);
        std::string file(w);
        if (file.empty() && i + 1 < words.size()) file = words[++i];
        if (file.empty()) return -1;  // the interpreter's syntax error
        if (op == 'i') {
            const fs::path device = dos::redirection(file);
            const std::optional<fs::path> in = dos::findExisting(file);
            if (device != dos::kNullDevice && !in) return -1;  // "File not found"
            run.input = device == dos::kNullDevice ? device : *in;
        } else {
            run.output = dos::redirection(file);
            run.appendOutput = op == 'a';
        }
    }
    const std::optional<fs::path> program = programOf(words.front());
    if (!program) {
        if (options.interactive) cannotStart(con, words.front(), 2);
        return -1;
    }
    if (options.interactive) con.screen().suspend();
    const dos::RunResult result = dos::run(*program, args, run);
    if (options.interactive) con.screen().resume();
    if (result.code == -1 && options.interactive) cannotStart(con, words.front(), result.startError);
    return result.code;
}

}  // namespace

int runCommand(Console& con, std::string_view command, const CommandOptions& options) {
    return runWords(con, dos::splitCommand(command), options);
}

int showFile(Console& con, std::string_view editorCommand, std::string_view file) {
    // The editor is a host program: it gets the file's host path, so that
    // it opens the file the tool means rather than one named like the DOS
    // name in its current directory; a file that does not exist yet is
    // named where it would be created.
    // The path is one argument, blanks and all.
    std::vector<std::string> words = dos::splitCommand(editorCommand);
    const std::optional<fs::path> host = dos::findExisting(file);
    words.push_back(host ? host->string() : dos::resolveForWrite(file).string());
    return runWords(con, words, CommandOptions{true, false, {}});
}

}  // namespace coeff
