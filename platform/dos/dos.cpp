#include "dos/dos.hpp"

#include <fcntl.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <iostream>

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
// remaining components as given.
std::optional<fs::path> walk(const fs::path& host, bool keepRest) {
    fs::path out;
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

std::optional<fs::path> findExisting(std::string_view dosName) {
    const fs::path host = toHost(dosName);
    if (host.empty()) return std::nullopt;
    return walk(host, false);
}

fs::path resolveForWrite(std::string_view dosName) {
    return *walk(toHost(dosName), true);
}

bool fileExists(std::string_view dosName) {
    const auto found = findExisting(dosName);
    std::error_code ec;
    return found && fs::is_regular_file(*found, ec);
}

fs::path programPath() {
    std::error_code ec;
    fs::path exe = fs::read_symlink("/proc/self/exe", ec);
    return ec ? fs::canonical("/proc/self/exe") : exe;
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

int run(const fs::path& program, const std::vector<std::string>& args,
        const std::optional<fs::path>& workDir) {
    // Everything the child needs is prepared before the fork: between fork
    // and exec only async-signal-safe calls are allowed.  The program path is
    // made absolute so that a work directory does not change what runs.
    std::error_code ec;
    const std::string exe = fs::absolute(program, ec).string();
    if (ec || program.empty()) return -1;
    const std::string arg0 = program.string();
    std::vector<char*> argv;
    argv.push_back(const_cast<char*>(arg0.c_str()));
    for (const std::string& arg : args) argv.push_back(const_cast<char*>(arg.c_str()));
    argv.push_back(nullptr);
    const std::string dir = workDir ? workDir->string() : std::string();

    // Buffered output must not appear twice, or after the child's own.
    std::cout.flush();
    std::cerr.flush();
    std::fflush(nullptr);

    // The child reports a failed chdir or exec through this pipe; a
    // successful exec closes it (O_CLOEXEC) and the parent reads nothing.
    int report[2];
    if (::pipe2(report, O_CLOEXEC) != 0) return -1;
    const pid_t pid = ::fork();
    if (pid < 0) {
        ::close(report[0]);
        ::close(report[1]);
        return -1;
    }
    if (pid == 0) {
        ::close(report[0]);
        if (dir.empty() || ::chdir(dir.c_str()) == 0) ::execv(exe.c_str(), argv.data());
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
    if (waited < 0 || got > 0) return -1;
    if (WIFEXITED(status)) return WEXITSTATUS(status);
    if (WIFSIGNALED(status)) return 128 + WTERMSIG(status);
    return -1;
}

}  // namespace dos
