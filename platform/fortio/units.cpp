// The unit table.
//
// A file that is read is held as its records in memory (the files read are
// small): reading walks an index over them, BACKSPACE and REWIND move the
// index.  A file opened for appending, or created, is not read: it stands
// at its end, and its records are read in only when a step back, a rewind,
// a read or the record position needs them.  So appending to a long output
// file costs what is appended, not what the file already holds.
//
// Written records collect in the unit's buffer and reach the file at the
// flush points (see units.hpp).  A record written at the end of the file is
// appended; a record written in the middle makes it the last record, so the
// file is rewritten up to it.
#include "fortio/units.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <mutex>
#include <system_error>

#include "dos/dos.hpp"

namespace fortio {

namespace fs = std::filesystem;

namespace {

// Records wait in a unit's buffer until it holds this much.
constexpr size_t kBufferSize = 64 * 1024;

// Writes all of `data` to `fd`; false when the file takes it not.
bool writeAll(int fd, const char* data, size_t size) {
    while (size > 0) {
        const ssize_t n = ::write(fd, data, size);
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        data += n;
        size -= static_cast<size_t>(n);
    }
    return true;
}

// Whether records can be appended to the file as it stands, judged from its
// tail: it is empty, or it ends with a line end and holds no Ctrl-Z end
// mark before its last line ends.  nullopt when the tail does not tell (a
// tail of line ends only, in a longer file): the file is then read.
std::optional<bool> appendableTail(const fs::path& path) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return std::nullopt;
    struct stat st {};
    std::optional<bool> result;
    if (::fstat(fd, &st) == 0) {
        const auto size = static_cast<size_t>(st.st_size);
        char tail[512];
        const size_t want = std::min(size, sizeof tail);
        const ssize_t got = want == 0 ? 0 : ::pread(fd, tail, want, static_cast<off_t>(size - want));
        if (got == static_cast<ssize_t>(want)) {
            size_t end = want;
            while (end > 0 && (tail[end - 1] == '\n' || tail[end - 1] == '\r')) --end;
            if (end > 0) {
                result = tail[end - 1] != '\x1A' && tail[want - 1] == '\n';
            } else if (want == size) {
                result = size == 0 || tail[want - 1] == '\n';
            }
        }
    }
    ::close(fd);
    return result;
}

}  // namespace

struct Units::File {
    std::string dosName;
    fs::path path;
    pid_t owner = ::getpid();  // the process whose records the buffer holds
    // The records, once the file has been read; until then the unit stands
    // after the last record.
    bool loaded = false;
    std::vector<std::string> records;
    size_t next = 0;  // index of the next record to read or write (loaded)
    // The file on disk is the records each followed by a line end, so that a
    // record can be appended.  False for a file whose last line has no line
    // end or that ends with Ctrl-Z: the first write rewrites it.
    bool appendable = true;
    int fd = -1;          // opened for appending at the first write
    std::string pending;  // records written and not yet handed to the file
    bool failed = false;  // a record could not be handed to the file
    // Another unit of the process is connected to the same file: records
    // are handed to the file at once, so that the two units' records stand
    // in the order they were written.
    bool shared = false;

    File() = default;
    File(const File&) = delete;
    File& operator=(const File&) = delete;
    ~File() {
        if (fd >= 0) ::close(fd);
    }

    int flush() {
        if (!pending.empty()) {
            if (fd < 0) failed = true;
            if (!failed && !writeAll(fd, pending.data(), pending.size())) failed = true;
            pending.clear();
        }
        return failed ? kWriteFailed : kOk;
    }

    // The buffer takes its full size at once: grown step by step it would
    // be copied, and new pages touched, at every step.
    void reserveBuffer() {
        if (pending.capacity() < kBufferSize) pending.reserve(kBufferSize + kBufferSize / 4);
    }

    void closeFile() {
        if (fd >= 0) ::close(fd);
        fd = -1;
    }

    bool load() {
        flush();
        auto lines = dos::readTextLines(path, &appendable);
        if (!lines) return false;
        records = std::move(*lines);
        loaded = true;
        return true;
    }

    // The records in memory, for a unit that has not read its file yet; it
    // stays after the last record.
    bool materialise() {
        if (loaded) return true;
        if (!load()) return false;
        next = records.size();
        return true;
    }

    // An empty file on disk (an existing one is emptied), open for writing.
    bool create() {
        records.clear();
        next = 0;
        loaded = false;
        appendable = true;
        fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_APPEND | O_CLOEXEC, 0666);
        return fd >= 0;
    }

    // An existing file to be extended at its end.
    bool openAtEnd() {
        const std::optional<bool> tail = appendableTail(path);
        if (tail && *tail) {
            loaded = false;
            return true;
        }
        // Not appendable as it stands (or the tail does not tell): the file
        // is read, and the first record written rewrites it.
        return materialise();
    }

    // The next record, in place (valid until the records change).
    const std::string* takeRecord() {
        if (!materialise() || next >= records.size()) return nullptr;
        return &records[next++];
    }

    std::optional<std::string> nextRecord() {
        const std::string* r = takeRecord();
        if (!r) return std::nullopt;
        return *r;
    }

    // Records under a format: straight into the buffer when the unit
    // stands at the end of a file it has not read.
    int write(std::string_view format, const std::vector<Value>& values) {
        if (!loaded) {
            if (fd < 0) {
                fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0666);
                if (fd < 0) return kWriteFailed;
            }
            reserveBuffer();
            appendRecords(pending, format, values);
            if (shared || pending.size() >= kBufferSize) return flush();
            return failed ? kWriteFailed : kOk;
        }
        for (const std::string& record : writeRecords(format, values)) {
            const int stat = write(record);
            if (stat != kOk) return stat;
        }
        return kOk;
    }

    int write(std::string_view record) {
        if (loaded && (next < records.size() || !appendable)) {
            records.resize(std::min(next, records.size()));
            records.emplace_back(record);
            next = records.size();
            return rewrite();
        }
        if (loaded) {
            records.emplace_back(record);
            next = records.size();
        }
        if (fd < 0) {
            fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0666);
            if (fd < 0) return kWriteFailed;
        }
        reserveBuffer();
        pending.append(record);
        pending.push_back('\n');
        if (shared || pending.size() >= kBufferSize) return flush();
        return failed ? kWriteFailed : kOk;
    }

    // The whole file anew from the records.
    int rewrite() {
        pending.clear();
        closeFile();
        fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_APPEND | O_CLOEXEC, 0666);
        if (fd < 0) return kWriteFailed;
        failed = false;
        for (const std::string& r : records) {
            pending.append(r);
            pending.push_back('\n');
        }
        appendable = true;
        return flush();
    }
};

namespace {

// The unit tables alive in this process, for flushAll.  Never destroyed:
// the exit handler may run after the destructors of static objects.
struct Tables {
    std::mutex lock;
    std::vector<Units*> tables;
};
Tables& liveTables() {
    static Tables* t = new Tables;
    return *t;
}

void flushAtExit() {
    flushAll();
}

}  // namespace

Units::Units() {
    static const bool hooked = [] {
        std::atexit(flushAtExit);
        dos::beforeRun(flushAll);
        return true;
    }();
    (void)hooked;
    Tables& t = liveTables();
    const std::lock_guard<std::mutex> guard(t.lock);
    t.tables.push_back(this);
}

Units::~Units() {
    closeAll();
    Tables& t = liveTables();
    const std::lock_guard<std::mutex> guard(t.lock);
    t.tables.erase(std::remove(t.tables.begin(), t.tables.end(), this), t.tables.end());
}

void flushAll() {
    Tables& t = liveTables();
    const std::lock_guard<std::mutex> guard(t.lock);
    const pid_t self = ::getpid();
    for (Units* table : t.tables) {
        for (auto& [unit, file] : table->files_) {
            if (file->owner == self) file->flush();
        }
    }
}

bool Units::shareFile(const fs::path& path) {
    Tables& t = liveTables();
    const std::lock_guard<std::mutex> guard(t.lock);
    const pid_t self = ::getpid();
    bool shared = false;
    for (Units* table : t.tables) {
        for (auto& [unit, file] : table->files_) {
            if (file->owner != self || file->path != path) continue;
            file->flush();
            file->shared = shared = true;
        }
    }
    return shared;
}

int Units::open(int unit, std::string_view dosName, OpenStatus status) {
    close(unit);
    auto file = std::make_unique<File>();
    file->dosName = std::string(dosName);
    // One look-up gives the existing file, or where a new one goes.
    const dos::Located where = dos::locate(dosName);
    const std::optional<fs::path> existing =
        where.exists ? std::optional<fs::path>(where.path) : std::nullopt;
    std::error_code ec;
    if (existing && fs::is_directory(*existing, ec)) return kOpenFailed;
    if (existing) file->shared = shareFile(*existing);
    file->path = where.path;
    bool ok = false;
    switch (status) {
        case OpenStatus::Old:
            if (!existing) return kOpenFailed;
            ok = file->load();
            break;
        case OpenStatus::New:
            if (existing) return kOpenFailed;
            ok = file->create();
            break;
        case OpenStatus::Unknown:
            ok = existing ? file->load() : file->create();
            break;
        case OpenStatus::Append:
            ok = existing ? file->openAtEnd() : file->create();
            break;
        case OpenStatus::Replace:
            ok = file->create();
            break;
    }
    if (!ok) return kOpenFailed;
    files_[unit] = std::move(file);
    return kOk;
}

bool Units::isOpen(int unit) const {
    return files_.count(unit) != 0;
}

std::string Units::name(int unit) const {
    const auto it = files_.find(unit);
    return it == files_.end() ? std::string() : it->second->dosName;
}

fs::path Units::hostPath(int unit) const {
    const auto it = files_.find(unit);
    return it == files_.end() ? fs::path() : it->second->path;
}

int Units::readLine(int unit, std::string& line, size_t width) {
    const auto it = files_.find(unit);
    if (it == files_.end()) return kNotOpen;
    const std::string* r = it->second->takeRecord();
    if (!r) return kEnd;
    // Into the caller's string, whose room a loop of reads reuses.
    if (width > 0) {
        line.assign(*r, 0, std::min(r->size(), width));
        line.resize(width, ' ');
    } else {
        line.assign(*r);
    }
    return kOk;
}

ReadResult Units::read(int unit, std::string_view format, const std::vector<Target>& targets) {
    const auto it = files_.find(unit);
    if (it == files_.end()) {
        ReadResult r;
        r.stat = kNotOpen;
        return r;
    }
    File& f = *it->second;
    f.materialise();
    const int before = static_cast<int>(f.next);
    ReadResult r = fortio::read(
        format, [&f]() { return f.nextRecord(); }, targets);
    // The record within this read becomes the record of the file.
    if (r.record > 0) r.record += before;
    return r;
}

ReadResult Units::readList(int unit, const std::vector<Target>& targets) {
    const auto it = files_.find(unit);
    if (it == files_.end()) {
        ReadResult r;
        r.stat = kNotOpen;
        return r;
    }
    File& f = *it->second;
    f.materialise();
    const int before = static_cast<int>(f.next);
    ReadResult r = fortio::readList([&f]() { return f.nextRecord(); }, targets);
    if (r.record > 0) r.record += before;
    return r;
}

void Units::backspace(int unit) {
    const auto it = files_.find(unit);
    if (it == files_.end()) return;
    File& f = *it->second;
    f.flush();
    if (f.materialise() && f.next > 0) --f.next;
}

void Units::rewind(int unit) {
    const auto it = files_.find(unit);
    if (it == files_.end()) return;
    File& f = *it->second;
    f.flush();
    if (f.materialise()) f.next = 0;
}

int Units::position(int unit) const {
    const auto it = files_.find(unit);
    if (it == files_.end()) return 0;
    File& f = *it->second;
    f.materialise();
    return static_cast<int>(f.next);
}

int Units::writeLine(int unit, std::string_view record) {
    const auto it = files_.find(unit);
    if (it == files_.end()) return kNotOpen;
    return it->second->write(record);
}

int Units::write(int unit, std::string_view format, const std::vector<Value>& values) {
    const auto it = files_.find(unit);
    if (it == files_.end()) return kNotOpen;
    return it->second->write(format, values);
}

int Units::flush(int unit) {
    const auto it = files_.find(unit);
    if (it == files_.end()) return kNotOpen;
    return it->second->flush();
}

int Units::close(int unit, bool deleteFile) {
    const auto it = files_.find(unit);
    if (it == files_.end()) return kOk;
    File& f = *it->second;
    if (deleteFile) f.pending.clear();
    const int stat = f.flush();
    f.closeFile();
    if (deleteFile) {
        std::error_code ec;
        fs::remove(f.path, ec);
    }
    files_.erase(it);
    return stat;
}

void Units::closeAll() {
    while (!files_.empty()) close(files_.begin()->first);
}

}  // namespace fortio
