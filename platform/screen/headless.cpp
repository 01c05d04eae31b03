/*
 * Plays a key script to the program in place of a keyboard and appends each handed-over screen to
 * a frame file. Script lines are parsed one at a time into a queue that next() empties; once the
 * script is used up it supplies Escape a limited number of times, then ends the program. Scripted
 * parent and child programs share one script descriptor, and so one read position, which
 * fromEnvironment passes on through the environment. They may also append to the same frame file,
 * where a file lock and a recount keep the frame numbers consecutive.
 */
#include "screen/headless.hpp"

#include <errno.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>

#include "screen/cp437.hpp"

namespace screen {

namespace {

// Serves twice: as the number of Escapes given after the end of the script, and as the number of
// further requests put up with while the program is exiting.
constexpr int kRunOutEscapes = 100;
// Calls of stalled() allowed in a row; handing out a queued input starts the count again.
constexpr int kStallLimit = 100000;

const char* momentName(Moment m) {
    switch (m) {
        case Moment::Key: return "key";
        case Moment::Line: return "line";
        case Moment::Exit: return "exit";
    }
    return "?";
}

// True for 160 uppercase hex digits, two per cell. A text row cannot pass for one: it has 80
// glyphs, so a row of pure ASCII is only 80 bytes long.
bool isAttrLine(const std::string& s) {
    if (s.size() != 2 * kCols) return false;
    for (const char c : s) {
        if (!((c >= '0' && c <= '9') || (c >= 'A' && c <= 'F'))) return false;
    }
    return true;
}

// Continues after a partial write and retries after a signal; any other error ends it without a
// report.
void writeAll(int fd, const std::string& text) {
    size_t done = 0;
    while (done < text.size()) {
        const ssize_t n = ::write(fd, text.data() + done, text.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return;
        done += static_cast<size_t>(n);
    }
}

[[noreturn]] void badScript(const std::string& file, int line, const std::string& item) {
    std::fprintf(stderr, "%s:%d: not a key script item: %s\n", file.c_str(), line, item.c_str());
    // Leaves at once, without running exit handlers or static destructors.
    std::_Exit(125);
}

}  // namespace

// ---- frame file

FrameFile::FrameFile(const std::string& path) {
    // Opened for reading too, because write() counts frames already there. Existing content is
    // kept, and O_APPEND puts each write at the current end even when another process has made the
    // file longer. The descriptor is closed on exec, so a started program opens the file itself
    // and holds a lock of its own.
    fd_ = ::open(path.c_str(), O_RDWR | O_APPEND | O_CREAT | O_CLOEXEC, 0644);
    if (fd_ < 0) {
        std::fprintf(stderr, "cannot open the screen frame file %s: %s\n", path.c_str(),
                     std::strerror(errno));
        std::_Exit(1);
    }
}

FrameFile::~FrameFile() {
    if (fd_ >= 0) ::close(fd_);
}

// Returns the number given to the frame. The lock is held from the size check to the end of the
// append; otherwise two processes could count the same frames and use the same number.
int FrameFile::write(const std::string& program, Moment moment, const View& view, bool attrs) {
    ::flock(fd_, LOCK_EX);
    struct stat st {};
    ::fstat(fd_, &st);
    // known_ is the number of bytes whose frames are already in count_. A shorter file was emptied
    // or replaced in the meantime, so counting starts over from its beginning.
    if (st.st_size < known_) {
        known_ = 0;
        count_ = 0;
    }
    if (st.st_size > known_) {
        // Frames that other processes appended since our last look.
        std::string text(static_cast<size_t>(st.st_size - known_), '\0');
        const ssize_t got = ::pread(fd_, text.data(), text.size(), known_);
        text.resize(got > 0 ? static_cast<size_t>(got) : 0);
        std::vector<std::string> lines;
        size_t from = 0;
        while (from < text.size()) {
            size_t end = text.find('\n', from);
            if (end == std::string::npos) end = text.size();
            lines.push_back(text.substr(from, end - from));
            from = end + 1;
        }
        for (size_t i = 0; i < lines.size();) {
            if (lines[i].rfind("--- ", 0) == 0) {
                ++count_;
                // With attributes, each text row is followed by its attribute row, so the second
                // line after the header tells which layout the frame has.
                const bool withAttrs = i + 2 < lines.size() && isAttrLine(lines[i + 2]);
                // Steps over the whole frame, 26 or 51 lines with its header, so that a screen row
                // which itself begins with "--- " is not counted as a frame.
                i += 1 + static_cast<size_t>(withAttrs ? 2 * kRows : kRows);
            } else {
                ++i;
            }
        }
        known_ = st.st_size;
    }
    const int n = count_ + 1;
    std::string frame = "--- " + program + " " + std::to_string(n) + " " + momentName(moment) +
                        " cursor=" + std::to_string(view.cursorCol) + "," +
                        std::to_string(view.cursorRow) + " beeps=" + std::to_string(view.beeps) +
                        "\n" + renderRows(view, attrs);
    writeAll(fd_, frame);
    // Counts our own frame as seen, so the next call reads only what others have added.
    known_ += static_cast<off_t>(frame.size());
    count_ = n;
    ::flock(fd_, LOCK_UN);
    return n;
}

std::string renderRows(const View& view, bool attrs) {
    static constexpr char hex[] = "0123456789ABCDEF";
    std::string out;
    for (int r = 0; r < kRows; ++r) {
        for (int c = 0; c < kCols; ++c) {
            cp437::appendUtf8(out, cp437::unicode(view.cells[static_cast<size_t>(r * kCols + c)].ch));
        }
        out += '\n';
        if (attrs) {
            for (int c = 0; c < kCols; ++c) {
                const uint8_t a = view.cells[static_cast<size_t>(r * kCols + c)].attr;
                // Background and blink digit first, then foreground: attribute 0x1F is written as
                // 1F.
                out += hex[a >> 4];
                out += hex[a & 15];
            }
            out += '\n';
        }
    }
    return out;
}

// ---- the back end

Headless::Headless(int fd, std::string scriptName, int firstLine, const std::string& framePath,
                   bool attrs, std::string program)
    : fd_(fd),
      scriptName_(std::move(scriptName)),
      line_(firstLine - 1),
      frames_(framePath.empty() ? nullptr : std::make_unique<FrameFile>(framePath)),
      attrs_(attrs),
      program_(std::move(program)) {}

namespace {

// The setting as an absolute path, put back into the environment so that
// children started in another directory name the same file.
std::string absoluteSetting(const char* name) {
    const char* value = std::getenv(name);
    if (!value || !*value) return "";
    std::error_code ec;
    const std::string path = std::filesystem::absolute(value, ec).string();
    // Without an absolute path the setting is used as given and the environment stays as it was.
    if (ec) return value;
    ::setenv(name, path.c_str(), 1);
    return path;
}

}  // namespace

// Uses the inherited script descriptor if there is a valid one, else opens and checks the script,
// then works out the line number to go on from.
std::unique_ptr<Headless> Headless::fromEnvironment() {
    const std::string script = absoluteSetting("VORTA_KEYS");
    int fd = -1;
    struct stat named {};
    const bool haveNamed = ::stat(script.c_str(), &named) == 0;
    if (const char* inherited = std::getenv("VORTA_KEYS_FD")) {
        // A child of a scripted program: the parent's descriptor, when it
        // still is the script.
        const int candidate = std::atoi(inherited);
        struct stat st {};
        // Descriptors 0 to 2 are the standard streams, and text that is no number gives 0, so
        // neither is accepted. Equal device and inode numbers show that the descriptor still
        // refers to the script now named; a number reused for another file fails here.
        if (candidate > 2 && ::fstat(candidate, &st) == 0 && haveNamed && st.st_dev == named.st_dev &&
            st.st_ino == named.st_ino) {
            fd = candidate;
        }
    }
    if (fd < 0) {
        // Opened without O_CLOEXEC on purpose: a child must inherit the descriptor to carry on
        // where its parent stopped reading.
        fd = ::open(script.c_str(), O_RDONLY);
        if (fd < 0) {
            std::fprintf(stderr, "cannot open the key script %s: %s\n", script.c_str(),
                         std::strerror(errno));
            std::_Exit(125);
        }
        // Check every line before the program starts.
        std::ifstream in(script, std::ios::binary);
        // The check reads through a stream of its own, which leaves the descriptor at the start of
        // the script.
        int number = 0;
        for (std::string line; std::getline(in, line);) {
            ++number;
            if (!line.empty() && line.back() == '\r') line.pop_back();
            try {
                parseScriptLine(line);
            } catch (const ScriptError& e) {
                badScript(script, number, e.what());
            }
        }
        ::setenv("VORTA_KEYS_FD", std::to_string(fd).c_str(), 1);
    }
    // The line the shared offset stands at.
    int firstLine = 1;
    // A child may start in mid-script. After three complete lines have been read, three line ends
    // lie before the offset and firstLine becomes 4. pread counts them without moving the shared
    // offset.
    const off_t offset = ::lseek(fd, 0, SEEK_CUR);
    if (offset > 0) {
        std::string head(static_cast<size_t>(offset), '\0');
        const ssize_t got = ::pread(fd, head.data(), head.size(), 0);
        for (ssize_t i = 0; i < got; ++i) firstLine += head[static_cast<size_t>(i)] == '\n';
    }
    const std::string frames = absoluteSetting("VORTA_SCREEN");
    const char* attrs = std::getenv("VORTA_SCREEN_ATTRS");
    return std::make_unique<Headless>(fd, script, firstLine, frames,
                                      attrs && std::strcmp(attrs, "1") == 0,
                                      program_invocation_short_name);
}

// Reads one byte at a time because the offset is shared: a larger read would take lines that a
// child, or the parent after it, still has to get. A last line without a line end counts as a
// line; false means that nothing was left.
bool Headless::readLine(std::string& line) {
    line.clear();
    bool any = false;
    for (;;) {
        char c = 0;
        const ssize_t n = ::read(fd_, &c, 1);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        any = true;
        if (c == '\n') break;
        line += c;
    }
    if (!any) return false;
    // The constructor sets line_ one below the first line, so after this step it is the number of
    // the line just read.
    ++line_;
    if (!line.empty() && line.back() == '\r') line.pop_back();
    return true;
}

// Queued inputs come first, then the idle polls, and only then is another script line read. A line
// that brings neither simply leads on to the next one.
std::optional<Input> Headless::next(bool wait) {
    // A program that blocks for input cannot see idle polls, so the remaining ones are dropped.
    if (wait) idle_ = 0;
    for (;;) {
        if (!pending_.empty()) {
            const Input in = pending_.front();
            pending_.pop_front();
            stalls_ = 0;
            return in;
        }
        if (idle_ > 0) {
            --idle_;
            return std::nullopt;
        }
        std::string line;
        if (eof_ || !readLine(line)) break;
        try {
            const ScriptItem item = parseScriptLine(line, line_);
            pending_.insert(pending_.end(), item.inputs.begin(), item.inputs.end());
            // With idle 3 and no inputs, this poll and the next two return nothing.
            if (!wait) idle_ = item.idle;
        } catch (const ScriptError& e) {
            badScript(scriptName_, line_, e.what());
        }
    }
    // Reached only when the script is used up; from here on even a poll without wait gets Escape,
    // until the 101st request calls ranOut.
    eof_ = true;
    if (++escapes_ > kRunOutEscapes) ranOut("key script ran out");
    return Key{scan::Esc, 27, 0};
}

void Headless::stalled() {
    if (++stalls_ > kStallLimit) {
        ranOut("key script ran out: the program waits for input without taking its keys");
    }
}

void Headless::ranOut(const char* why) {
    // std::exit runs exit handlers, which may ask for keys and come back here. The flag keeps exit
    // from being called a second time; those requests go on getting Escape until the limit, then
    // _Exit ends the process without further handlers.
    if (!exiting_) {
        exiting_ = true;
        std::fprintf(stderr, "%s\n", why);
        std::exit(124);
    }
    if (++lateKeys_ > kRunOutEscapes) std::_Exit(124);
}

void Headless::handOver(Moment moment, const View& view) {
    // Without a frame path there is no FrameFile, and the screen is dropped.
    if (frames_) frames_->write(program_, moment, view, attrs_);
}

}  // namespace screen
