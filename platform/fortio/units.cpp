// The unit table.
//
// A connected file is held as its records in memory (the files are small):
// reading walks an index over them, BACKSPACE and REWIND move the index.
// Writing is write-through: a record written at the end of the file is
// appended and flushed at once; a record written in the middle makes it the
// last record, so the file is rewritten up to it.
#include "fortio/units.hpp"

#include <fstream>
#include <iterator>
#include <system_error>

#include "dos/dos.hpp"

namespace fortio {

namespace fs = std::filesystem;

struct Units::File {
    std::string dosName;
    fs::path path;
    std::vector<std::string> records;
    size_t next = 0;  // index of the next record to read or write
    // The file on disk is the records each followed by a line end, so that a
    // record can be appended.  False after loading a file whose last line has
    // no line end or that ends with Ctrl-Z.
    bool appendable = true;
    std::ofstream out;  // opened at the first write, positioned at the end

    bool load() {
        auto lines = dos::readTextLines(path, &appendable);
        if (!lines) return false;
        records = std::move(*lines);
        return true;
    }

    // An empty file on disk (an existing one is emptied).
    bool create() {
        records.clear();
        next = 0;
        appendable = true;
        std::ofstream f(path, std::ios::binary | std::ios::trunc);
        return static_cast<bool>(f);
    }

    std::optional<std::string> nextRecord() {
        if (next >= records.size()) return std::nullopt;
        return records[next++];
    }

    int write(std::string_view record) {
        if (next < records.size() || !appendable) {
            records.resize(std::min(next, records.size()));
            records.emplace_back(record);
            next = records.size();
            return rewrite();
        }
        records.emplace_back(record);
        next = records.size();
        if (!out.is_open()) {
            out.open(path, std::ios::binary | std::ios::app);
            if (!out) return kWriteFailed;
        }
        out.write(record.data(), static_cast<std::streamsize>(record.size()));
        out.put('\n');
        out.flush();
        return out ? kOk : kWriteFailed;
    }

    // The whole file anew from the records.
    int rewrite() {
        if (out.is_open()) out.close();
        out.clear();
        out.open(path, std::ios::binary | std::ios::trunc);
        if (!out) return kWriteFailed;
        for (const std::string& r : records) {
            out.write(r.data(), static_cast<std::streamsize>(r.size()));
            out.put('\n');
        }
        out.flush();
        appendable = true;
        return out ? kOk : kWriteFailed;
    }
};

Units::Units() = default;

Units::~Units() {
    closeAll();
}

int Units::open(int unit, std::string_view dosName, OpenStatus status) {
    close(unit);
    auto file = std::make_unique<File>();
    file->dosName = std::string(dosName);
    const std::optional<fs::path> existing = dos::findExisting(dosName);
    std::error_code ec;
    if (existing && fs::is_directory(*existing, ec)) return kOpenFailed;
    bool ok = false;
    switch (status) {
        case OpenStatus::Old:
            if (!existing) return kOpenFailed;
            file->path = *existing;
            ok = file->load();
            break;
        case OpenStatus::New:
            if (existing) return kOpenFailed;
            file->path = dos::resolveForWrite(dosName);
            ok = file->create();
            break;
        case OpenStatus::Unknown:
        case OpenStatus::Append:
            if (existing) {
                file->path = *existing;
                ok = file->load();
            } else {
                file->path = dos::resolveForWrite(dosName);
                ok = file->create();
            }
            if (status == OpenStatus::Append) file->next = file->records.size();
            break;
        case OpenStatus::Replace:
            file->path = existing ? *existing : dos::resolveForWrite(dosName);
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
    std::optional<std::string> r = it->second->nextRecord();
    if (!r) return kEnd;
    line = width > 0 ? padTo(*r, width) : std::move(*r);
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
    const int before = static_cast<int>(f.next);
    ReadResult r = fortio::readList([&f]() { return f.nextRecord(); }, targets);
    if (r.record > 0) r.record += before;
    return r;
}

void Units::backspace(int unit) {
    const auto it = files_.find(unit);
    if (it != files_.end() && it->second->next > 0) --it->second->next;
}

void Units::rewind(int unit) {
    const auto it = files_.find(unit);
    if (it != files_.end()) it->second->next = 0;
}

int Units::position(int unit) const {
    const auto it = files_.find(unit);
    return it == files_.end() ? 0 : static_cast<int>(it->second->next);
}

int Units::writeLine(int unit, std::string_view record) {
    const auto it = files_.find(unit);
    if (it == files_.end()) return kNotOpen;
    return it->second->write(record);
}

int Units::write(int unit, std::string_view format, const std::vector<Value>& values) {
    const auto it = files_.find(unit);
    if (it == files_.end()) return kNotOpen;
    for (const std::string& record : writeRecords(format, values)) {
        const int stat = it->second->write(record);
        if (stat != kOk) return stat;
    }
    return kOk;
}

void Units::close(int unit, bool deleteFile) {
    const auto it = files_.find(unit);
    if (it == files_.end()) return;
    File& f = *it->second;
    if (f.out.is_open()) f.out.close();
    if (deleteFile) {
        std::error_code ec;
        fs::remove(f.path, ec);
    }
    files_.erase(it);
}

void Units::closeAll() {
    while (!files_.empty()) close(files_.begin()->first);
}

}  // namespace fortio
