#include "dos/dos.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <ctime>
#include <tuple>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <iterator>

namespace dos {
namespace {

char upper(char c) {
    return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c;
}

bool isLetter(char c) {
    return upper(c) >= 'A' && upper(c) <= 'Z';
}

bool sameBlind(std::string_view a, std::string_view b) {
    return std::equal(a.begin(), a.end(), b.begin(), b.end(),
                      [](char x, char y) { return upper(x) == upper(y); });
}

// Fortran hands its names over as fixed-width, blank-padded strings.
std::string_view trimTrailing(std::string_view s) {
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
    return s;
}

bool present(const fs::path& p) {
    std::error_code ec;
    return fs::exists(p, ec);
}

// The existing entries of `dir` whose names equal `name` case-blind, in name
// order so that the pick among several spellings does not depend on the
// directory's storage order.  An empty `dir` is the current directory.
std::vector<fs::path> blindMatches(const fs::path& dir, std::string_view name) {
    std::vector<fs::path> found;
    std::error_code ec;
    for (fs::directory_iterator it(dir.empty() ? fs::path(".") : dir, ec), end; !ec && it != end;
         it.increment(ec)) {
        fs::path entry = dir / it->path().filename();
        if (sameBlind(it->path().filename().string(), name) && present(entry)) {
            found.push_back(std::move(entry));
        }
    }
    std::sort(found.begin(), found.end());
    return found;
}

// Follows `host` component by component: the exact spelling when it exists,
// otherwise the first case-blind match.  At the first component missing
// either way the walk gives up (nullopt), or, with `keepRest`, appends the
// remaining components as given (and sets `*lostAt` when given).
std::optional<fs::path> walk(const fs::path& host, bool keepRest, bool* lostAt = nullptr) {
    if (lostAt) *lostAt = false;
    fs::path out;
    // The exact spelling of every component exists when the whole path
    // does: one look-up instead of one per component.
    if (present(host)) {
        for (const fs::path& part : host) {
            if (!part.empty()) out /= part;
        }
        return out;
    }
    bool lost = false;
    for (const fs::path& part : host) {
        const std::string name = part.string();
        if (name.empty()) continue;  // from a trailing '/'
        if (lost || name == "/" || name == "." || name == "..") {
            out /= part;
        } else if (present(out / part)) {
            out /= part;
        } else if (auto matches = blindMatches(out, name); !matches.empty()) {
            out = matches.front();
        } else if (keepRest) {
            lost = true;
            out /= part;
        } else {
            return std::nullopt;
        }
    }
    if (lostAt) *lostAt = lost;
    return out;
}

fs::path onDrive(char letter, std::string_view rest) {
    while (!rest.empty() && rest.front() == '/') rest.remove_prefix(1);
    fs::path root = driveRoot(letter);
    return rest.empty() ? root : root / rest;
}

bool isProgram(const fs::path& p) {
    std::error_code ec;
    return fs::is_regular_file(p, ec) && ::access(p.c_str(), X_OK) == 0;
}

}  // namespace

fs::path driveRoot(char letter) {
    const std::string variable = std::string("VORTA_DRIVE_") + upper(letter);
    if (const char* value = std::getenv(variable.c_str()); value && *value) return value;
    return programDir().parent_path();
}

fs::path toHost(std::string_view dosName) {
    const std::string_view given = trimTrailing(dosName);
    std::string name(given);
    std::replace(name.begin(), name.end(), '\\', '/');
    // "C:\X" and also "C:X": there is no per-drive current directory here, so
    // a drive-relative name counts from the drive's root.
    if (name.size() >= 2 && name[1] == ':' && isLetter(name[0])) {
        return onDrive(name[0], std::string_view(name).substr(2));
    }
    // "\X" is on the current drive, which is always C.
    if (!given.empty() && given.front() == '\\') return onDrive('C', name);
    // Linux absolute paths pass unchanged; anything else is relative to the
    // current directory.
    return name;
}

namespace {

// An absolute path with its links resolved as far as it exists.
fs::path settled(const fs::path& p) {
    std::error_code ec;
    fs::path abs = fs::absolute(p, ec);
    if (ec) return {};
    fs::path out = fs::weakly_canonical(abs, ec);
    return ec ? abs.lexically_normal() : out;
}

}  // namespace

std::string toDos(const fs::path& host) {
    const fs::path path = settled(host);
    if (path.empty()) return host.string();
    std::string letters = "C";
    for (char c = 'A'; c <= 'Z'; ++c) {
        if (c != 'C') letters += c;
    }
    char best = 0;
    size_t bestDepth = 0;
    fs::path below;
    for (const char letter : letters) {
        fs::path root = settled(driveRoot(letter));
        if (root.empty()) continue;
        if (!root.has_filename()) root = root.parent_path();  // "/x/" as "/x"
        const fs::path rel = path.lexically_relative(root);
        if (rel.empty() || *rel.begin() == "..") continue;
        const auto depth = static_cast<size_t>(std::distance(root.begin(), root.end()));
        if (best == 0 || depth > bestDepth) {
            best = letter;
            bestDepth = depth;
            below = rel;
        }
    }
    if (best == 0) return host.string();
    std::string name = std::string(1, best) + ":";
    for (const fs::path& part : below) {
        if (part == "." || part.empty()) continue;
        name += "\\" + part.string();
    }
    if (name.size() == 2) name += "\\";
    return name;
}

std::optional<fs::path> findExisting(std::string_view dosName) {
    const fs::path host = toHost(dosName);
    if (host.empty()) return std::nullopt;
    return walk(host, false);
}

fs::path resolveForWrite(std::string_view dosName) {
    return *walk(toHost(dosName), true);
}

Located locate(std::string_view dosName) {
    const fs::path host = toHost(dosName);
    bool lost = false;
    fs::path path = *walk(host, true, &lost);
    return {std::move(path), !host.empty() && !lost};
}

bool fileExists(std::string_view dosName) {
    const auto found = findExisting(dosName);
    std::error_code ec;
    return found && fs::is_regular_file(*found, ec);
}

fs::path programPath() {
    // The running program does not change: asked once per process (the
    // drives are found from it at every file name).  The path is never
    // destroyed: exit handlers registered before its first use still name
    // files through it after the static objects are gone.
    static const fs::path* const exe = [] {
        std::error_code ec;
        fs::path p = fs::read_symlink("/proc/self/exe", ec);
        return new fs::path(ec ? fs::canonical("/proc/self/exe", ec) : p);
    }();
    return *exe;
}

void shareStandardInput() {
    // Through C stdio, which std::cin uses while it is synchronised with it,
    // an unbuffered stream reads a byte at a time, so a line read takes that
    // line and nothing beyond it.
    std::setvbuf(stdin, nullptr, _IONBF, 0);
}

fs::path programDir() {
    return programPath().parent_path();
}

std::optional<fs::path> findProgram(const fs::path& dir, std::string_view name) {
    const std::string_view given = trimTrailing(name);
    std::vector<std::string_view> names{given};
    if (given.size() > 4) {
        const std::string_view ext = given.substr(given.size() - 4);
        if (sameBlind(ext, ".EXE") || sameBlind(ext, ".COM") || sameBlind(ext, ".BAT")) {
            names.push_back(given.substr(0, given.size() - 4));
        }
    }
    for (const std::string_view candidate : names) {
        if (candidate.empty()) continue;
        if (isProgram(dir / candidate)) return dir / candidate;
        for (const fs::path& match : blindMatches(dir, candidate)) {
            if (isProgram(match)) return match;
        }
    }
    return std::nullopt;
}

std::optional<fs::path> findCommand(std::string_view name) {
    if (name.find('/') != std::string_view::npos || name.find('\\') != std::string_view::npos) {
        const fs::path host = toHost(name);
        const fs::path dir = host.parent_path();
        return findProgram(dir.empty() ? "." : dir, host.filename().string());
    }
    if (auto p = findProgram(".", name)) return p;
    const char* path = std::getenv("PATH");
    std::string_view dirs = path ? path : "";
    while (!dirs.empty()) {
        const size_t colon = dirs.find(':');
        const std::string_view dir = dirs.substr(0, colon);
        if (!dir.empty()) {
            if (auto p = findProgram(fs::path(dir), name)) return p;
        }
        if (colon == std::string_view::npos) break;
        dirs.remove_prefix(colon + 1);
    }
    return std::nullopt;
}

PrintHandOver handToPrintProgram(const fs::path& file) {
    const char* printer = std::getenv("VORTA_PRINT");
    if (!printer || !*printer) return PrintHandOver::NotSet;
    const auto program = findCommand(printer);
    if (!program || run(*program, {file.string()}) < 0) return PrintHandOver::Failed;
    return PrintHandOver::Started;
}

std::vector<std::string> splitCommand(std::string_view text) {
    std::vector<std::string> words;
    std::size_t pos = 0;
    while (true) {
        pos = text.find_first_not_of(" \t", pos);
        if (pos == std::string_view::npos) break;
        const std::size_t end = std::min(text.find_first_of(" \t", pos), text.size());
        words.emplace_back(text.substr(pos, end - pos));
        pos = end;
    }
    return words;
}

namespace {

std::vector<void (*)()>& beforeRunRoutines() {
    static std::vector<void (*)()> routines;
    return routines;
}

}  // namespace

void beforeRun(void (*routine)()) {
    auto& routines = beforeRunRoutines();
    if (std::find(routines.begin(), routines.end(), routine) == routines.end()) {
        routines.push_back(routine);
    }
}

int run(const fs::path& program, const std::vector<std::string>& args,
        const std::optional<fs::path>& workDir) {
    return run(program, args, RunOptions{workDir, {}, {}, false, {}, false}).code;
}

// ---- Starting a program with redirections, and the DOS error code

namespace {

// The DOS error code of a failed open, chdir or exec.
int dosErrorOf(int error) {
    switch (error) {
        case ENOENT: return 2;
        case ENOTDIR:
        case ENAMETOOLONG:
        case ELOOP: return 3;
        case EMFILE:
        case ENFILE: return 4;
        case ENOMEM:
        case EAGAIN:
        case E2BIG: return 8;
        case ENOEXEC: return 11;
        default: return 5;  // EACCES, EISDIR, EPERM, ETXTBSY ...
    }
}

// The C run time's code of a failed start, as the spawn routines set it.
int startErrorOf(int error) {
    switch (error) {
        case ENOENT:
        case ENOTDIR: return 2;
        case ENOMEM:
        case EAGAIN: return 8;
        case EINVAL: return 19;
        case E2BIG: return 20;
        case ENOEXEC:
        case EACCES: return 21;
        default: return kOtherStartError;
    }
}

RunResult failed(int error) {
    return RunResult{-1, dosErrorOf(error), startErrorOf(error)};
}

// The descriptors of the child's redirected streams, closed with the object.
struct Streams {
    int fd[3] = {-1, -1, -1};
    Streams() = default;
    Streams(const Streams&) = delete;
    Streams& operator=(const Streams&) = delete;
    ~Streams() {
        for (const int f : fd) {
            if (f >= 0) ::close(f);
        }
    }
};

}  // namespace

fs::path redirection(std::string_view dosName) {
    std::string_view name = trimTrailing(dosName);
    while (!name.empty() && name.front() == ' ') name.remove_prefix(1);
    if (!name.empty() && name.back() == ':') name.remove_suffix(1);
    if (sameBlind(name, "NUL")) return kNullDevice;
    return resolveForWrite(name);
}

RunResult run(const fs::path& program, const std::vector<std::string>& args,
              const RunOptions& options) {
    // Everything the child needs is prepared before the fork: between fork
    // and exec only async-signal-safe calls are allowed.  The program path is
    // made absolute so that a work directory does not change what runs.
    std::error_code ec;
    const std::string exe = fs::absolute(program, ec).string();
    if (ec || program.empty()) return failed(ENOENT);
    const std::string arg0 = program.string();
    std::vector<char*> argv;
    argv.push_back(const_cast<char*>(arg0.c_str()));
    for (const std::string& arg : args) argv.push_back(const_cast<char*>(arg.c_str()));
    argv.push_back(nullptr);
    const std::string dir = options.workDir ? options.workDir->string() : std::string();

    // The redirections are opened here, as the command interpreter does
    // before it starts the program (relative names from the current
    // directory, not from the work directory).
    Streams streams;
    const auto openStream = [&](int which, const std::optional<fs::path>& file, int flags) {
        if (!file) return true;
        streams.fd[which] = ::open(file->c_str(), flags | O_CLOEXEC, 0644);
        // A file to be created whose directory is missing: path not found.
        if (streams.fd[which] < 0 && errno == ENOENT && (flags & O_CREAT)) errno = ENOTDIR;
        return streams.fd[which] >= 0;
    };
    const int outFlags = O_WRONLY | O_CREAT | (options.appendOutput ? O_APPEND : O_TRUNC);
    if (!openStream(0, options.input, O_RDONLY) || !openStream(1, options.output, outFlags) ||
        !openStream(2, options.error, O_WRONLY | O_CREAT | O_TRUNC)) {
        return failed(errno);
    }
    const int* fds = streams.fd;
    const bool errorToOutput = options.errorToOutput;

    // Buffered output must not appear twice, or after the child's own.
    std::cout.flush();
    std::cerr.flush();
    std::fflush(nullptr);
    for (void (*routine)() : beforeRunRoutines()) routine();

    // The child reports a failed chdir or exec through this pipe; a
    // successful exec closes it (O_CLOEXEC) and the parent reads nothing.
    int report[2];
    if (::pipe2(report, O_CLOEXEC) != 0) return failed(errno);
    const pid_t pid = ::fork();
    if (pid < 0) {
        const int error = errno;
        ::close(report[0]);
        ::close(report[1]);
        return failed(error);
    }
    if (pid == 0) {
        ::close(report[0]);
        bool ready = true;
        for (int i = 0; i < 3 && ready; ++i) {
            if (fds[i] >= 0) ready = ::dup2(fds[i], i) == i;
        }
        if (ready && errorToOutput) ready = ::dup2(1, 2) == 2;
        // A work directory that cannot be entered is a path not found.
        if (ready && !dir.empty() && ::chdir(dir.c_str()) != 0) {
            errno = ENOTDIR;
        } else if (ready) {
            ::execv(exe.c_str(), argv.data());
        }
        const int error = errno;
        [[maybe_unused]] const ssize_t written = ::write(report[1], &error, sizeof error);
        ::_exit(127);
    }
    ::close(report[1]);
    int error = 0;
    ssize_t got;
    do {
        got = ::read(report[0], &error, sizeof error);
    } while (got < 0 && errno == EINTR);
    ::close(report[0]);

    int status = 0;
    pid_t waited;
    do {
        waited = ::waitpid(pid, &status, 0);
    } while (waited < 0 && errno == EINTR);
    if (got > 0) return failed(error);
    if (waited < 0) return failed(ENOMEM);
    if (WIFEXITED(status)) return RunResult{WEXITSTATUS(status), 0, 0};
    if (WIFSIGNALED(status)) return RunResult{128 + WTERMSIG(status), 0, 0};
    return failed(ENOMEM);
}

// ---- The command interpreter's internal commands, done in-process

namespace {

// The bytes of a file, read in large blocks (input files of a run are read
// whole, and a character-by-character stream read was a fair part of a
// season's time); nullopt when it cannot be opened or read.
std::optional<std::string> wholeFile(const fs::path& path) {
    std::FILE* f = std::fopen(path.c_str(), "rb");
    if (!f) return std::nullopt;
    std::string text;
    char block[1 << 16];
    for (size_t n; (n = std::fread(block, 1, sizeof block, f)) > 0;) text.append(block, n);
    const bool failed = std::ferror(f) != 0;
    std::fclose(f);
    if (failed) return std::nullopt;
    return text;
}

// The lines of a text, each without its LF or CR LF end; a last line with
// no end is a line too.
std::vector<std::string> splitLines(const std::string& text) {
    std::vector<std::string> lines;
    size_t start = 0;
    while (start < text.size()) {
        size_t nl = text.find('\n', start);
        if (nl == std::string::npos) nl = text.size();
        size_t stop = nl;
        if (stop > start && text[stop - 1] == '\r') --stop;
        lines.emplace_back(text, start, stop - start);
        start = nl + 1;
    }
    return lines;
}

}  // namespace

std::optional<std::vector<std::string>> readTextLines(const fs::path& path, bool* appendable) {
    std::optional<std::string> whole = wholeFile(path);
    if (!whole) return std::nullopt;
    std::string& text = *whole;
    bool complete = true;
    // The DOS end-of-file mark: a Ctrl-Z at the end, with perhaps a line
    // end after it, is not part of the text.
    size_t end = text.size();
    while (end > 0 && (text[end - 1] == '\n' || text[end - 1] == '\r')) --end;
    if (end > 0 && text[end - 1] == '\x1A') {
        while (end > 0 && text[end - 1] == '\x1A') --end;
        text.resize(end);
        complete = false;
    }
    if (!text.empty() && text.back() != '\n') complete = false;
    if (appendable) *appendable = complete;
    return splitLines(text);
}

std::optional<std::vector<std::string>> readProfileLines(const fs::path& path, bool* crlf) {
    std::optional<std::string> whole = wholeFile(path);
    if (!whole) return std::nullopt;
    std::string& text = *whole;
    if (const size_t eof = text.find('\x1A'); eof != std::string::npos) text.resize(eof);
    if (crlf) {
        const size_t nl = text.find('\n');
        *crlf = nl != std::string::npos && nl > 0 && text[nl - 1] == '\r';
    }
    return splitLines(text);
}

bool appendTextLines(const fs::path& path, const std::vector<std::string>& lines) {
    std::string text;
    std::error_code ec;
    if (fs::is_directory(path, ec)) return false;
    if (fs::exists(path, ec)) {
        std::optional<std::string> whole = wholeFile(path);
        if (!whole) return false;
        text = std::move(*whole);
    }
    // Where the text ends: before a final Ctrl-Z and the line ends after it.
    size_t keep = text.size();
    size_t end = keep;
    while (end > 0 && (text[end - 1] == '\n' || text[end - 1] == '\r')) --end;
    if (end > 0 && text[end - 1] == '\x1A') {
        while (end > 0 && text[end - 1] == '\x1A') --end;
        keep = end;
    }
    const size_t firstEnd = text.find('\n');
    const std::string eol =
        firstEnd != std::string::npos && firstEnd > 0 && text[firstEnd - 1] == '\r' ? "\r\n" : "\n";
    std::string added;
    if (keep > 0 && text[keep - 1] != '\n') added += eol;
    for (const std::string& line : lines) added += line + eol;

    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0666);
    if (fd < 0) return false;
    bool ok = keep == text.size() || ::ftruncate(fd, static_cast<off_t>(keep)) == 0;
    ok = ok && ::lseek(fd, static_cast<off_t>(keep), SEEK_SET) >= 0;
    for (size_t done = 0; ok && done < added.size();) {
        const ssize_t n = ::write(fd, added.data() + done, added.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) ok = false;
        else done += static_cast<size_t>(n);
    }
    return ::close(fd) == 0 && ok;
}

bool copyFile(std::string_view sourceDos, std::string_view targetDos) {
    const auto source = findExisting(sourceDos);
    std::error_code ec;
    if (!source || !fs::is_regular_file(*source, ec)) return false;
    fs::path target = resolveForWrite(targetDos);
    if (fs::is_directory(target, ec)) target /= source->filename();
    if (fs::exists(target, ec) && fs::equivalent(*source, target, ec)) return false;
    return fs::copy_file(*source, target, fs::copy_options::overwrite_existing, ec) && !ec;
}

bool sortFile(std::string_view inputDos, std::string_view outputDos, int startColumn) {
    const auto input = findExisting(inputDos);
    if (!input) return false;
    auto lines = readTextLines(*input);
    if (!lines) return false;
    const size_t from = static_cast<size_t>(std::max(startColumn, 1) - 1);
    const auto key = [from](const std::string& line) {
        return from < line.size() ? std::string_view(line).substr(from) : std::string_view();
    };
    std::stable_sort(lines->begin(), lines->end(), [&](const std::string& a, const std::string& b) {
        const std::string_view x = key(a), y = key(b);
        return std::lexicographical_compare(x.begin(), x.end(), y.begin(), y.end(), [](char p, char q) {
            return static_cast<unsigned char>(upper(p)) < static_cast<unsigned char>(upper(q));
        });
    });
    std::ofstream out(resolveForWrite(outputDos), std::ios::binary | std::ios::trunc);
    for (const std::string& line : *lines) out << line << '\n';
    out.flush();
    return static_cast<bool>(out);
}

WriteResult writeWholeText(const fs::path& path, std::string_view text) {
    std::error_code ec;
    // Through a link to the file it names, so that the link stays.
    fs::path target = path;
    if (fs::is_symlink(target, ec)) {
        const fs::path to = fs::read_symlink(target, ec);
        if (!ec) target = to.is_absolute() ? to : target.parent_path() / to;
    }
    // A temporary name of its own beside the file, so that no other file
    // (a user's NAME.$$$, say) is ever overwritten by the save.
    std::string name = target.string() + ".XXXXXX";
    const int fd = ::mkstemp(name.data());
    if (fd < 0) return WriteResult::CreateFailed;
    const fs::path temp = name;
    bool written = true;
    for (size_t done = 0; done < text.size();) {
        const ssize_t n = ::write(fd, text.data() + done, text.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            written = false;
            break;
        }
        done += static_cast<size_t>(n);
    }
    if (::close(fd) != 0) written = false;
    if (!written) {
        fs::remove(temp, ec);
        return WriteResult::WriteFailed;
    }
    // The file keeps its mode; a new one gets the mode a plain create gives.
    const fs::file_status old = fs::status(target, ec);
    if (!ec && fs::is_regular_file(old)) {
        fs::permissions(temp, old.permissions(), ec);
    } else {
        const mode_t mask = ::umask(0);
        ::umask(mask);
        fs::permissions(temp, static_cast<fs::perms>(0666 & ~mask), ec);
    }
    fs::rename(temp, target, ec);
    if (ec) {
        fs::remove(temp, ec);
        return WriteResult::WriteFailed;
    }
    return WriteResult::Ok;
}

bool writeTextLines(const fs::path& path, const std::vector<std::string>& lines) {
    std::string text;
    for (const std::string& line : lines) (text += line) += '\n';
    return writeWholeText(path, text) == WriteResult::Ok;
}

namespace {

// "*" any run of characters, "?" any one, others case-blind.
bool globBlind(std::string_view text, std::string_view mask) {
    if (mask.empty()) return text.empty();
    if (mask.front() == '*') {
        for (size_t skip = 0; skip <= text.size(); ++skip) {
            if (globBlind(text.substr(skip), mask.substr(1))) return true;
        }
        return false;
    }
    if (text.empty()) return false;
    if (mask.front() != '?' && upper(mask.front()) != upper(text.front())) return false;
    return globBlind(text.substr(1), mask.substr(1));
}

// A name of the DOS form: base 1-8, extension 0-3, one dot at most, no
// blank; split into its base and extension.
bool dosForm(std::string_view name, std::string_view& base, std::string_view& ext) {
    const size_t dot = name.find('.');
    base = name.substr(0, dot);
    ext = dot == std::string_view::npos ? std::string_view() : name.substr(dot + 1);
    if (base.empty() || base.size() > 8 || ext.size() > 3) return false;
    if (ext.find('.') != std::string_view::npos) return false;
    return name.find(' ') == std::string_view::npos;
}

std::string upperText(std::string_view s) {
    std::string out(s);
    for (char& c : out) c = upper(c);
    return out;
}

std::string padRight(std::string s, size_t width) {
    if (s.size() < width) s.resize(width, ' ');
    return s;
}

std::string padLeft(const std::string& s, size_t width) {
    return s.size() >= width ? s : std::string(width - s.size(), ' ') + s;
}

// The date and time of a listing line: "12-26-26   7:55p".
std::string listingTime(const fs::path& p) {
    std::error_code ec;
    const auto written = fs::last_write_time(p, ec);
    if (ec) return "";
    const auto sys = std::chrono::file_clock::to_sys(written);
    const std::time_t t = std::chrono::system_clock::to_time_t(sys);
    std::tm tm{};
    if (!::localtime_r(&t, &tm)) return "";
    char text[32];
    const int hour = tm.tm_hour % 12 == 0 ? 12 : tm.tm_hour % 12;
    std::snprintf(text, sizeof text, "%02d-%02d-%02d  %2d:%02d%c", tm.tm_mon + 1, tm.tm_mday, tm.tm_year % 100,
                  hour, tm.tm_min, tm.tm_hour < 12 ? 'a' : 'p');
    return text;
}

}  // namespace

bool matchesMask(std::string_view name, std::string_view mask) {
    const size_t nameDot = name.find('.');
    const std::string_view base = name.substr(0, nameDot);
    const std::string_view ext = nameDot == std::string_view::npos ? std::string_view() : name.substr(nameDot + 1);
    const size_t maskDot = mask.find('.');
    if (maskDot == std::string_view::npos) return globBlind(base, mask);
    return globBlind(base, mask.substr(0, maskDot)) && globBlind(ext, mask.substr(maskDot + 1));
}

bool listDirectory(std::string_view maskDos, std::string_view outputDos) {
    const std::string_view text = trimTrailing(maskDos);
    const size_t cut = text.find_last_of("\\/:");
    std::string dirDos(cut == std::string_view::npos ? "." : text.substr(0, cut + 1));
    const std::string_view mask = cut == std::string_view::npos ? text : text.substr(cut + 1);
    if (dirDos.size() > 1 && (dirDos.back() == '\\' || dirDos.back() == '/')) dirDos.pop_back();
    const auto dir = findExisting(dirDos);
    std::error_code ec;
    if (!dir || !fs::is_directory(*dir, ec)) return false;

    struct Entry {
        std::string base, ext;
        std::uintmax_t size;
        std::string time;
    };
    std::vector<Entry> entries;
    for (fs::directory_iterator it(*dir, ec), end; !ec && it != end; it.increment(ec)) {
        const std::string name = it->path().filename().string();
        std::string_view base, ext;
        if (!dosForm(name, base, ext) || !matchesMask(name, mask)) continue;
        std::error_code fileEc;
        if (!it->is_regular_file(fileEc)) continue;
        const std::uintmax_t size = it->file_size(fileEc);
        entries.push_back({upperText(base), upperText(ext), fileEc ? 0 : size, listingTime(it->path())});
    }
    if (ec) return false;
    std::sort(entries.begin(), entries.end(),
              [](const Entry& a, const Entry& b) { return std::tie(a.base, a.ext) < std::tie(b.base, b.ext); });

    const std::string where = toDos(fs::absolute(*dir, ec));
    const char drive = where.size() > 1 && where[1] == ':' ? where[0] : 'C';
    std::vector<std::string> lines{"", " Volume in drive " + std::string(1, drive) + " has no label",
                                   " Directory of " + where, ""};
    std::uintmax_t total = 0;
    for (const Entry& e : entries) {
        total += e.size;
        lines.push_back(padRight(e.base, 8) + " " + padRight(e.ext, 3) + " " + padLeft(std::to_string(e.size), 9) +
                        " " + e.time);
    }
    const fs::space_info space = fs::space(*dir, ec);
    lines.push_back(padLeft(std::to_string(entries.size()), 9) + " file(s) " +
                    padLeft(std::to_string(total), 14) + " bytes");
    lines.push_back(padLeft(std::to_string(ec ? 0 : space.available), 33) + " bytes free");
    return writeTextLines(resolveForWrite(outputDos), lines);
}

bool renameFile(std::string_view fromDos, std::string_view newName) {
    const std::string_view name = trimTrailing(newName);
    if (name.empty() || name.find_first_of("\\/:") != std::string_view::npos) return false;
    const auto from = findExisting(fromDos);
    std::error_code ec;
    if (!from || !fs::is_regular_file(*from, ec)) return false;
    const fs::path dir = from->parent_path();
    if (!blindMatches(dir, name).empty()) return false;
    fs::rename(*from, dir / fs::path(std::string(name)), ec);
    return !ec;
}

bool changeDirectory(std::string_view dosPath) {
    std::string_view path = trimTrailing(dosPath);
    while (!path.empty() && path.front() == ' ') path.remove_prefix(1);
    std::error_code ec;
    if (path.size() == 2 && path[1] == ':' && isLetter(path[0])) {
        // A drive alone: there is one current directory, not one a drive.
        const fs::path root = fs::weakly_canonical(driveRoot(path[0]), ec);
        if (ec || !fs::is_directory(root, ec)) return false;
        const fs::path here = fs::current_path(ec);
        if (std::mismatch(root.begin(), root.end(), here.begin(), here.end()).first == root.end()) {
            return true;
        }
        fs::current_path(root, ec);
        return !ec;
    }
    const auto found = findExisting(path);
    if (!found || !fs::is_directory(*found, ec)) return false;
    fs::current_path(*found, ec);
    return !ec;
}

// ---- The user's own shell

fs::path loginShell(unsigned uid, const fs::path& passwd) {
    // Read as a file rather than through getpwuid: the suite's programs may
    // be linked statically, where the name service libraries are not at
    // hand.  A line is name:password:uid:gid:comment:home:shell.
    std::ifstream in(passwd);
    for (std::string line; std::getline(in, line);) {
        std::vector<std::string> fields;
        size_t start = 0;
        for (size_t colon; (colon = line.find(':', start)) != std::string::npos; start = colon + 1) {
            fields.push_back(line.substr(start, colon - start));
        }
        fields.push_back(line.substr(start));
        if (fields.size() < 7 || fields[2] != std::to_string(uid)) continue;
        std::string shell = fields[6];
        while (!shell.empty() && (shell.back() == '\r' || shell.back() == ' ')) shell.pop_back();
        return shell;
    }
    return {};
}


fs::path userShell() {
    if (const char* shell = std::getenv("SHELL"); shell && *shell) return shell;
    return loginShell(::getuid());
}

RunResult runUserShell() {
    const fs::path shell = userShell();
    if (shell.empty()) return failed(ENOENT);
    return run(shell, {}, RunOptions{});
}

}  // namespace dos
