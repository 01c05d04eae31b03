/*
 * Converts and compares two-digit-year day-of-year dates and builds the lists of files that match
 * a mask. The plain list collects names with their size and time, while the experiment list widens
 * the mask through a list file, then reads each file's title, drops files without one and sorts
 * the rest. Failures are reported through one pending message shared by the lists; scanning stops
 * as long as it is set, so a message left over from earlier work blocks a new scan. List positions
 * count from 1, and 0 means not found.
 */
#include "kebplot_files.hpp"

#include <sys/stat.h>

#include <algorithm>
#include <ctime>
#include <filesystem>
#include <fstream>

#include "dos/dos.hpp"
#include "kebplot_kit.hpp"
#include "simframe/core/dates.hpp"

namespace kebplot {

namespace fs = std::filesystem;

// ---- Dates

namespace {

// The year as the serial day count sees it: 00-49 after 99.
int32_t centuryYear(int32_t year) {
    return year >= 0 && year < 50 ? year + 100 : year;
}

int32_t serialDay(int32_t date) {
    // Truncated division, as the dates are written: -99 is day -99 of year 0.
    int32_t year = 0, doy = 0;
    simframe::YDSPLT(date, year, doy);
    // Only positive dates get the century shift; zero and negative dates keep the year as split.
    return simframe::DAYNUM(date > 0 ? centuryYear(year) : year, doy);
}

}  // namespace

bool ValidYYDDD(int32_t date) {
    return simframe::validDate(date);
}

YYDDDDate YYDDDToDate(int32_t date) {
    YYDDDDate d;
    int32_t year = 0, doy = 0;
    simframe::YDSPLT(date, year, doy);
    d.dayOfYear = doy;
    d.year = year > 20 ? year + 1900 : year;
    // December stands when the day of year lies beyond the last month end; the day is then counted
    // on from the end of November.
    d.month = 12;
    for (int m = 1; m <= 12; ++m) {
        if (doy <= simframe::MONEND(year, m)) {
            d.month = m;
            break;
        }
    }
    // Month ends are cumulative days of the year: day 60 of a non-leap year passes 59, stops at
    // March with 90, and gives 60 - 59 = 1.
    d.day = doy - (d.month > 1 ? simframe::MONEND(year, d.month - 1) : 0);
    d.text = (std::to_string(d.day) + "-" + MonthName(d.month) + "-" + std::to_string(d.year % 100))
                 .substr(0, 10);
    return d;
}

// Positive when b is the later date. From 99365 to 1 (year 00, day 1) the years count as 99 and
// 100, so the result is 1.
int32_t DaysBetween(int32_t a, int32_t b) {
    return serialDay(b) - serialDay(a);
}

bool DateBefore(int32_t a, int32_t b) {
    // Dates 0 to 49999 move up by 100000, so 1001 becomes 101001 and sorts after 99365. The pivot
    // of 50 must agree with centuryYear.
    auto key = [](int32_t d) { return d >= 0 && d < 50000 ? d + 100000 : d; };
    return key(a) < key(b);
}

// ---- Scanning

namespace {

// The DOS packed date and time of a file's modification time.
uint32_t dosTime(const fs::path& p) {
    struct stat st {};
    if (::stat(p.c_str(), &st) != 0) return 0;
    const std::time_t tt = st.st_mtime;
    std::tm tm{};
    localtime_r(&tt, &tm);
    // Years since 1980 in the top seven bits, then month and day; years before 1980 become 0. 5
    // March 2024 gives 44 << 9 | 3 << 5 | 5 = 22629.
    const uint32_t date = static_cast<uint32_t>(std::max(0, tm.tm_year - 80)) << 9 |
                          static_cast<uint32_t>(tm.tm_mon + 1) << 5 |
                          static_cast<uint32_t>(tm.tm_mday);
    const uint32_t time = static_cast<uint32_t>(tm.tm_hour) << 11 |
                          static_cast<uint32_t>(tm.tm_min) << 5 |
                          static_cast<uint32_t>(tm.tm_sec / 2);
    // With the date in the high half, a later time gives a larger number, to a resolution of two
    // seconds.
    return date << 16 | time;
}

}  // namespace

// ---- TFileList

const TFileEntry* TFileList::entry(int index) const {
    // A bad index yields null and also posts the message, so even a simple query such as Name can
    // halt later scans.
    const TFileEntry* e = items_.At(index);
    if (!e) SetPendingMessage("Invalid file number specified");
    return e;
}
TFileEntry* TFileList::entry(int index) {
    TFileEntry* e = items_.At(index);
    if (!e) SetPendingMessage("Invalid file number specified");
    return e;
}

std::string TFileList::Name(int index) const {
    const TFileEntry* e = entry(index);
    return e ? e->name : std::string();
}
std::string TFileList::Title(int index) const {
    const TFileEntry* e = entry(index);
    return e && e->title ? *e->title : std::string();
}
bool TFileList::IsLoaded(int index) const {
    const TFileEntry* e = entry(index);
    return e && e->loaded;
}
void TFileList::MarkLoaded(int index) {
    if (TFileEntry* e = entry(index)) e->loaded = true;
}
void TFileList::MarkNotLoaded(int index) {
    if (TFileEntry* e = entry(index)) e->loaded = false;
}
uint32_t TFileList::FileTime(int index) const {
    const TFileEntry* e = entry(index);
    return e ? e->time : 0;
}
int64_t TFileList::FileSize(int index) const {
    const TFileEntry* e = entry(index);
    return e ? e->size : 0;
}

int TFileList::Find(std::string_view name) const {
    // Both sides are normalised, so different spellings that normalise alike count as the same
    // file.
    const std::string n = Normalise(name);
    for (int i = 1; i <= items_.Count(); ++i)
        if (Normalise(items_.At(i)->name) == n) return i;
    return 0;
}

// Does not look for duplicates; the caller must call Find first, as PlainScan does.
void TFileList::Add(std::string_view name, uint8_t attribute, uint32_t time, int64_t size) {
    if (!MemoryCheck(95)) {
        SetPendingMessage("Out of memory");
        return;
    }
    TFileEntry e;
    e.name = Normalise(name);
    e.attribute = attribute;
    e.time = time;
    e.size = size;
    items_.Insert(std::move(e));
}

void TFileList::Remove(std::string_view name) {
    const int i = Find(name);
    if (i == 0) {
        SetPendingMessage("Attempt to remove file not in the list");
        return;
    }
    items_.AtDelete(i);
}

void TFileList::PlainScan() {
    if (MessagePending()) return;
    TLineSplit specs;
    specs.SetSeparators(" ,\t");
    specs.Split(mask_);
    for (int s = 1; s <= specs.Count(); ++s) {
        for (const std::string& name : MatchingFiles(specs.Item(s))) {
            if (MessagePending()) return;
            // Overlapping patterns, or repeated scans into the same list, add a file only once.
            if (Find(name) != 0) continue;
            const auto host = dos::findExisting(name);
            std::error_code ec;
            const int64_t size = host ? static_cast<int64_t>(fs::file_size(*host, ec)) : 0;
            // If the size cannot be read, ec is set and 0 is stored in place of the error value.
            Add(name, 0x20, host ? dosTime(*host) : 0, ec ? 0 : size);
        }
    }
}

void TFileList::Scan() {
    PlainScan();
}

// Orders by file name without directory or case; files of the same name keep their scan order.
// Positions obtained before the call no longer hold afterwards.
void TFileList::Sort() {
    std::vector<TFileEntry> all;
    for (int i = 1; i <= items_.Count(); ++i) all.push_back(std::move(*items_.At(i)));
    std::stable_sort(all.begin(), all.end(), [](const TFileEntry& a, const TFileEntry& b) {
        return UpperCase(NamePart(a.name)) < UpperCase(NamePart(b.name));
    });
    items_.DeleteAll();
    for (auto& e : all) items_.Insert(std::move(e));
}

// ---- TExpFileList

TExpFileList::TExpFileList(std::string_view mask, std::string_view list) : listFile(list) {
    SetMask(mask);
}

void TExpFileList::Scan() {
    PlainScan();
    const bool list = !Trim(listFile).empty() && FileExists(listFile);
    if (list)
        ReadExpList();
    else
        PlainScan();
    // The experiment list names data files; it is none itself (its title
    // line and its header would make it look like one).
    if (list)
        if (const int i = Find(CurrentDir() + NamePart(listFile))) items_.AtDelete(i);
    // Must follow all scanning, since it judges every entry gathered so far. Sorting comes last
    // because it then handles only the files that stay.
    TitlePass();
    Sort();
}

void TExpFileList::ReadExpList() {
    if (MessagePending()) return;
    struct Experiment {
        std::string directory, base, crop;
    };
    constexpr size_t kMaxExperiments = 30;
    std::vector<Experiment> experiments;
    const auto host = dos::findExisting(Trim(listFile));
    const auto lines = host ? dos::readTextLines(*host) : std::nullopt;
    if (!lines) {
        SetPendingMessage("Cannot read " + Trim(listFile));
        return;
    }
    bool header = false, data = false;
    size_t fileCol = std::string::npos, cropCol = std::string::npos;
    for (std::string line : *lines) {
        if (MessagePending()) break;
        // Columns are taken from the header and applied to the data lines, so tabs must go before
        // any position is measured.
        TabsToBlanks(line);
        const char first = FirstNonBlank(line);
        if (first == '!' || first == '*') continue;
        if (!line.empty() && line[0] == '@') {
            const std::string up = UpperCase(line);
            fileCol = up.find("FILENAME");
            cropCol = up.find("CG");
            if (fileCol != std::string::npos) header = true;
            continue;
        }
        // Blank lines ahead of the first data line are skipped; one after it ends the list.
        if (IsBlank(line)) {
            if (data) break;
            continue;
        }
        if (!header) continue;
        data = true;
        std::string name;
        if (fileCol < line.size()) {
            const size_t end = line.find_first_of(" ,", fileCol);
            name =
                line.substr(fileCol, end == std::string::npos ? std::string::npos : end - fileCol);
        }
        name = name.substr(0, name.find('.'));
        const std::string crop = cropCol != std::string::npos
                                     ? SafeCopy(line, static_cast<int>(cropCol) + 1, 2)
                                     : SafeCopy(line, 1, 2);
        // The 31st experiment posts the message, and the check below then returns before any of
        // the 30 is scanned for.
        if (experiments.size() >= kMaxExperiments) {
            SetPendingMessage("Maximum number of experiments loaded");
            break;
        }
        experiments.push_back({DirPart(name), NamePart(name).substr(0, 8), crop});
    }
    if (!MessagePending()) {
        if (!header)
            SetPendingMessage("No header line in experiment list file");
        else if (experiments.empty())
            SetPendingMessage("No experiments found in experiment list file");
    }
    if (MessagePending()) return;
    // The extensions of the files the mask finds, in scan order.
    std::vector<std::string> extensions;
    TLineSplit specs;
    specs.SetSeparators(" ,\t");
    specs.Split(mask_);
    for (int s = 1; s <= specs.Count(); ++s) {
        for (const std::string& name : MatchingFiles(specs.Item(s))) {
            const std::string file = NamePart(name);
            const size_t dot = file.rfind('.');
            if (dot == std::string::npos) continue;
            // Only the first three characters of the extension count, in upper case, so .out and
            // .OUT are collected once.
            const std::string ext = UpperCase(file.substr(dot + 1, 3));
            if (std::find(extensions.begin(), extensions.end(), ext) == extensions.end())
                extensions.push_back(ext);
        }
    }
    for (const Experiment& e : experiments) {
        for (const std::string& ext : extensions) {
            // PlainScan takes its pattern from mask_, so the extensions must be collected before
            // this loop overwrites it. Two experiments and three extensions give six scans.
            mask_ = e.directory + e.base + "." + ext;
            PlainScan();
        }
    }
}

void TExpFileList::TitlePass() {
    // Runs backwards so that a deletion does not shift entries still to be visited.
    for (int i = items_.Count(); i >= 1; --i) {
        TFileEntry& e = *items_.At(i);
        bool keep = false;
        // With a message pending no file is opened and keep stays false, so an error during the
        // scan leaves the list empty.
        if (!MessagePending()) {
            const auto host = dos::findExisting(e.name);
            std::ifstream in;
            if (host) in.open(*host, std::ios::binary);
            if (in.is_open()) {
                keep = true;  // an empty file stays, with an empty title
                e.title = std::string();
                for (std::string line; std::getline(in, line);) {
                    // The stream is binary, so the carriage return of a DOS line end is still
                    // there.
                    if (!line.empty() && line.back() == '\r') line.pop_back();
                    line.resize(std::min<size_t>(line.size(), 80));
                    if (IsBlank(line) || line == "\x1a") continue;
                    // The first line that is not blank decides: "*GROWTH" keeps the file with the
                    // title "GROWTH", any other start drops it. A file of blank lines alone never
                    // gets here and stays.
                    keep = FirstNonBlank(line) == '*';
                    if (keep) e.title = line.substr(std::min<size_t>(1, line.size()));
                    break;
                }
            }
        }
        e.loaded = false;
        if (!keep) items_.AtDelete(i);
    }
}

}  // namespace kebplot
