/*
 * Holds numbers in a growing table of rows, cuts text lines into items, converts text and numbers,
 * and handles DOS-style file names on the host file system. Two values are shared by the whole
 * program: a missing value, returned for cells and numbers that cannot be read, and one pending
 * message with its flag. Several routines report trouble by leaving that message, and the table
 * then ignores new cells, rows and columns until TakePendingMessage clears it. A line has to go
 * through Split before its items are asked for. File names are mostly trimmed and put in upper
 * case before the dos routines look them up.
 */
#include "kebplot_lib.hpp"

#include <sys/stat.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <iostream>

#include "dos/dos.hpp"
#include "tv/stddlg.hpp"

namespace kebplot {

namespace fs = std::filesystem;

namespace {
std::string gPending;
// Kept apart from the text so that an empty message still counts as pending.
bool gPendingFlag = false;
double gMissing = -99;

bool isBlankChar(char c) { return c == ' ' || c == '\t'; }
bool isSeparatorChar(char c) { return c == '\\' || c == ':' || c == '/'; }

// The position of the last directory separator, or npos.
size_t lastSeparator(std::string_view s) {
    for (size_t i = s.size(); i-- > 0;)
        if (isSeparatorChar(s[i])) return i;
    return std::string_view::npos;
}
}  // namespace

// A newer message replaces one that has not been taken yet; the text is cut to 80 characters.
void SetPendingMessage(std::string_view text) {
    gPending = std::string(text.substr(0, 80));
    gPendingFlag = true;
}

std::string TakePendingMessage() {
    std::string t = std::move(gPending);
    // A moved-from string has no guaranteed content, so it is cleared explicitly.
    gPending.clear();
    gPendingFlag = false;
    return t;
}

bool MessagePending() { return gPendingFlag; }

// std::exit does not unwind the stack, so a WindowGuard still open in a caller does not bring its
// saved screen back.
void Halt(std::string_view text) {
    if (!text.empty()) std::cerr << text << '\n';
    std::cout.flush();
    std::exit(1);
}

double MissingValue() { return gMissing; }
void SetMissingValue(double value) { gMissing = value; }

// Reads the key and number pairs until MemAvailable and turns its kilobytes into bytes. The result
// is 0 when the file cannot be opened or has no such line.
int64_t FreeMemory() {
    std::ifstream in("/proc/meminfo");
    std::string key;
    int64_t kb = 0;
    std::string unit;
    while (in >> key >> kb) {
        // Swallows the unit at the end of the line, which would otherwise be read as the next key.
        std::getline(in, unit);
        if (key == "MemAvailable:") return kb * 1024;
    }
    return 0;
}

// ---- TRealVector

double TRealVector::Get(int32_t index) const {
    const auto* slot = At(index);
    if (!slot) return MissingValue();
    // An index outside the vector gives the missing value, but an existing slot without a value
    // reads as 0.0.
    return slot->value_or(0.0);
}

void TRealVector::Put(int32_t index, double value) {
    if (auto* slot = At(index)) *slot = value;
}

// Empties the slot without removing it, so the count and the positions of the later items stay the
// same.
void TRealVector::FreeAt(int32_t index) {
    if (auto* slot = At(index)) slot->reset();
}

void TRealVector::FreeAll() {
    for (auto& slot : items_) slot.reset();
}

// ---- TRealArray

int32_t TRealArray::ColumnCount() const {
    int32_t n = 0;
    for (const auto& row : items_) n = std::max(n, row.Count());
    return n;
}

double TRealArray::Get(int32_t row, int32_t column) const {
    const TRealVector* r = At(row);
    return r ? r->Get(column) : MissingValue();
}

// Grows the array as needed: Put(3, 4, 7.5) on an empty array makes rows 1 and 2 empty and gives
// row 3 three missing values followed by 7.5. Positions outside 1 to the maximum are ignored.
void TRealArray::Put(int32_t row, int32_t column, double value) {
    if (MessagePending()) return;
    if (row < 1 || row > maxRows_ || column < 1 || column > maxColumns_) return;
    while (RowCount() < row)
        if (!Insert(TRealVector{})) return;
    // Taken only after the loop above has made the row, since At gives null for a row that does
    // not exist.
    TRealVector& r = *At(row);
    while (r.Count() < column - 1) r.Append(MissingValue());
    if (r.Count() < column)
        r.Append(value);
    else
        r.Put(column, value);
}

// A row number below 1 inserts at the top and one past the end appends. In a full array the
// insertion pushes the last row out.
void TRealArray::InsertRow(int32_t row, const TRealVector& values) {
    if (MessagePending() || row > maxRows_) return;
    if (row < 1) row = 1;
    if (row > RowCount()) row = RowCount() + 1;
    try {
        TItemList::AtInsert(row, TRealVector(values));
    } catch (const std::bad_alloc&) {
        // The message left here also blocks further changes through Put, InsertRow and AddColumn
        // until it is taken.
        SetPendingMessage("Out of memory in TRealArray.InsertRow");
        return;
    }
    while (RowCount() > maxRows_) AtDelete(RowCount());
}

void TRealArray::AddRow(const TRealVector& values) {
    if (RowCount() < maxRows_) InsertRow(RowCount() + 1, values);
}

// Puts value i into row i, moving the cells from this column on one place to the right. Missing
// rows are made and short rows padded with the missing value first, so the new cell lands in the
// right column. Rows beyond the last value are left alone.
void TRealArray::AddColumn(int32_t column, const TRealVector& values) {
    if (MessagePending() || column > maxColumns_) return;
    if (column < 1) column = 1;
    if (column > ColumnCount()) column = ColumnCount() + 1;
    try {
        // Rows beyond the maximum rows are not made.
        for (int32_t i = 1; i <= values.Count() && i <= maxRows_; ++i) {
            while (RowCount() < i) TItemList::AtInsert(RowCount() + 1, TRealVector{});
            TRealVector& r = *At(i);
            while (r.Count() < column - 1) r.Append(MissingValue());
            r.AtInsert(column, values.Get(i));
        }
    } catch (const std::bad_alloc&) {
        SetPendingMessage("Out of memory in TRealArray.AddColumn");
        return;
    }
    // A row that was already full has grown by one cell, so its last cell is dropped.
    for (auto& r : items_)
        while (r.Count() > maxColumns_) r.AtDelete(r.Count());
}

void TRealArray::AppendColumn(const TRealVector& values) {
    if (ColumnCount() < maxColumns_) AddColumn(ColumnCount() + 1, values);
}

void TRealArray::DeleteColumn(int32_t column) {
    for (auto& r : items_) r.AtDelete(column);
}

void TRealArray::DeleteRow(int32_t row) { AtDelete(row); }

TRealVector TRealArray::GetRow(int32_t row) const {
    const TRealVector* r = At(row);
    return r ? *r : TRealVector{};
}

// Rows too short for the column are skipped, so positions in the result need not be row numbers:
// with rows of 3, 1 and 3 cells, column 2 gives two values, from rows 1 and 3.
TRealVector TRealArray::GetColumn(int32_t column) const {
    TRealVector v;
    for (const auto& r : items_)
        if (r.ValidIndex(column)) v.Append(r.Get(column));
    return v;
}

// ---- TLineSplit

void TLineSplit::Split(std::string_view text) {
    text_ = std::string(text.substr(0, 255));
    pieces_.clear();
    const size_t n = text_.size();
    // Fixed-width cutting: width 10 on 25 characters gives the ranges 0-10, 10-20 and 20-25, the
    // end being exclusive.
    if (width_ > 0) {
        for (size_t at = 0; at < n && pieces_.size() < kMaxItems; at += static_cast<size_t>(width_))
            pieces_.push_back({at, std::min(n, at + static_cast<size_t>(width_))});
    } else {
        size_t i = 0;
        // Runs of separators count as one, so no empty item arises between them: with a comma as
        // separator, "a,,b" gives two items.
        while (i < n) {
            while (i < n && separators_.find(text_[i]) != std::string::npos) ++i;
            if (i >= n) break;
            const size_t start = i;
            char open = 0;  // the quote character of an open quote
            while (i < n) {
                const char c = text_[i];
                // Inside a quote only the same quote character closes it, and separators are plain
                // text. An unclosed quote therefore runs to the end of the line.
                if (open) {
                    if (c == open) open = 0;
                } else if (quotes_.find(c) != std::string::npos) {
                    open = c;
                } else if (separators_.find(c) != std::string::npos) {
                    break;
                }
                ++i;
            }
            size_t s = start, e = i;
            // Drops the outer quotes only when the piece both begins and ends with a quote
            // character. The length test keeps a lone quote from being counted as both.
            if (e - s >= 2 && quotes_.find(text_[s]) != std::string::npos &&
                quotes_.find(text_[e - 1]) != std::string::npos) {
                ++s;
                --e;
            }
            if (pieces_.size() < kMaxItems) pieces_.push_back({s, e});
        }
    }
    count_ = static_cast<int>(pieces_.size());
}

// Asking before any item exists, or for a negative number, leaves a pending message; item 0 or one
// past the last just gives an empty text.
std::string TLineSplit::Item(int n) const {
    if (count_ == 0) {
        SetPendingMessage("TLineSplit: no chop information");
        return {};
    }
    if (n < 0) {
        SetPendingMessage("TLineSplit: invalid item number");
        return {};
    }
    if (n < 1 || n > count_ || static_cast<size_t>(n) > pieces_.size()) return {};
    const Piece& p = pieces_[static_cast<size_t>(n - 1)];
    return text_.substr(p.start, p.end - p.start);
}

// An absent item or one that is no number becomes the missing value, which ItemAsInteger then
// rounds like any other number.
double TLineSplit::ItemAsReal(int n) const { return StrToReal(Item(n)).value_or(MissingValue()); }

int32_t TLineSplit::ItemAsInteger(int n) const { return static_cast<int32_t>(std::lround(ItemAsReal(n))); }

// ---- Text routines

std::string TrimLeft(std::string_view s) {
    size_t i = 0;
    while (i < s.size() && isBlankChar(s[i])) ++i;
    return std::string(s.substr(i));
}

std::string TrimRight(std::string_view s) {
    size_t n = s.size();
    while (n > 0 && isBlankChar(s[n - 1])) --n;
    return std::string(s.substr(0, n));
}

std::string Trim(std::string_view s) { return TrimLeft(TrimRight(s)); }

std::string UpperCase(std::string_view s) {
    std::string u(s);
    for (char& c : u)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    return u;
}

void TabsToBlanks(std::string& s) {
    for (char& c : s)
        if (c == '\t') c = ' ';
}

char FirstNonBlank(std::string_view s) {
    const std::string t = Trim(s);
    return t.empty() ? '\0' : t[0];
}

bool IsBlank(std::string_view s) { return Trim(s).empty(); }

// Counts from 1 as in Pascal. A start outside the text gives an empty result, and a count reaching
// past the end is cut there.
std::string SafeCopy(std::string_view s, int start, int count) {
    if (start < 1 || static_cast<size_t>(start) > s.size() || count <= 0) return {};
    return std::string(s.substr(static_cast<size_t>(start - 1), static_cast<size_t>(count)));
}

std::string MonthName(int month) {
    static constexpr std::string_view kNames = "JanFebMarAprMayJunJulAugSepOctNovDec";
    if (month < 1 || month > 12) return {};
    // Each name takes three characters, so month 3 starts at offset 6 and gives "Mar".
    return std::string(kNames.substr(static_cast<size_t>((month - 1) * 3), 3));
}

// Writes eight digits from the highest down with a colon after the fourth: 0x12345678 becomes
// "1234:5678".
std::string HexAddress(uint32_t value) {
    static constexpr std::string_view kDigits = "0123456789ABCDEF";
    std::string out;
    for (int shift = 28; shift >= 0; shift -= 4) {
        out += kDigits[(value >> shift) & 0xF];
        if (shift == 16) out += ':';
    }
    return out;
}

// ---- Number routines

std::optional<double> StrToReal(std::string_view text) {
    // A text longer than the conversion takes is no number (rather than
    // the number of its first characters).
    std::string t = Trim(text);
    if (t.size() > 20) return std::nullopt;
    // Turns ".5" into "0.5" and "5." into "5.0". The sign is not looked past, so "-.5" still fails
    // the digit check below.
    if (!t.empty() && t.front() == '.') t = "0" + t;
    if (!t.empty() && t.back() == '.') t += "0";
    // The number form of the run-time's conversion: sign, digits, an
    // optional fraction with digits, an optional exponent.
    size_t i = 0;
    auto digits = [&] {
        const size_t from = i;
        while (i < t.size() && t[i] >= '0' && t[i] <= '9') ++i;
        return i > from;
    };
    if (i < t.size() && (t[i] == '+' || t[i] == '-')) ++i;
    if (!digits()) return std::nullopt;
    if (i < t.size() && t[i] == '.') {
        ++i;
        if (!digits()) return std::nullopt;
    }
    if (i < t.size() && (t[i] == 'e' || t[i] == 'E')) {
        ++i;
        if (i < t.size() && (t[i] == '+' || t[i] == '-')) ++i;
        if (!digits()) return std::nullopt;
    }
    // Anything left over, as in "12abc", makes the whole text no number.
    if (i != t.size()) return std::nullopt;
    const double v = std::strtod(t.c_str(), nullptr);
    // A well-formed number too large for a double, such as 1e999, comes back as infinity and is
    // refused.
    if (!std::isfinite(v)) return std::nullopt;
    return v;
}

double POWER(double base, double exponent) {
    if (base > 0) return exponent == 0 ? 1.0 : std::exp(exponent * std::log(base));
    if (base == 0) return 0.0;
    // A negative base ends the program, even with a whole exponent.
    SetPendingMessage("ERROR: Negative base in POWER function");
    Halt(TakePendingMessage());
}

// The power of ten of the leading digit: 500 gives 2, and 0.05 has a logarithm of about -1.3, so
// 1.3 + 1 is cut to 2 and negated to -2. Zero is answered first because it has no logarithm.
int IntLog10(double x) {
    const double a = std::fabs(x);
    if (a == 0) return 0;
    if (a >= 1) return static_cast<int>(std::trunc(std::log10(a)));
    return -static_cast<int>(std::trunc(std::fabs(std::log10(a)) + 1));
}

int32_t Floor(double x) { return static_cast<int32_t>(std::floor(x)); }
int32_t Ceiling(double x) { return static_cast<int32_t>(std::ceil(x)); }

// The bounds may come in either order and both belong to the range.
bool Between(double x, double a, double b) { return a <= b ? (x >= a && x <= b) : (x >= b && x <= a); }

// Zero counts as positive.
int Sign(double x) { return x >= 0 ? 1 : -1; }

int DaysInYear(int year) { return (year % 4 != 0 || year % 100 == 0) ? 365 : 366; }

ClockReading ReadClock() {
    const auto now = std::chrono::system_clock::now();
    const std::time_t t = std::chrono::system_clock::to_time_t(now);
    std::tm tm{};
    localtime_r(&t, &tm);
    // Taken from the same reading as the seconds, so the two belong together; 987 ms becomes 98
    // hundredths.
    const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(now.time_since_epoch()).count() % 1000;
    return {tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday, tm.tm_wday,
            tm.tm_hour,        tm.tm_min,     tm.tm_sec,  static_cast<int>(ms / 10)};
}

// ---- File and directory routines

std::string Normalise(std::string_view name) { return UpperCase(Trim(name)); }

bool FileExists(std::string_view name) {
    const std::string n = Normalise(name);
    return !n.empty() && dos::fileExists(n);
}

// The result ends in a separator, so a name can be appended directly. Unlike NamePart, it keeps
// the case as given.
std::string DirPart(std::string_view name) {
    const std::string n = Trim(name);
    const size_t at = lastSeparator(n);
    if (at == std::string::npos) return {};
    if (n[at] == '/') return n.substr(0, at + 1);
    if (n[at] == ':') return n.substr(0, at + 1) + "\\";
    return n.substr(0, at) + "\\";
}

std::string NamePart(std::string_view name) {
    const std::string n = Normalise(name);
    const size_t at = lastSeparator(n);
    return at == std::string::npos ? n : n.substr(at + 1);
}

// Gives day, month name, year and time in local time, or an empty text when the name is not an
// existing regular file.
std::string FileDateText(std::string_view name) {
    const auto host = dos::findExisting(Normalise(name));
    struct stat st {};
    if (!host || ::stat(host->c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return {};
    std::tm tm{};
    localtime_r(&st.st_mtime, &tm);
    char buf[40];
    std::snprintf(buf, sizeof buf, "%02d-%s-%04d %02d:%02d:%02d", tm.tm_mday, MonthName(tm.tm_mon + 1).c_str(),
                  tm.tm_year + 1900, tm.tm_hour, tm.tm_min, tm.tm_sec);
    return std::string(buf).substr(0, 25);
}

// Tries the name as given, then its bare name in each PATH entry in turn. Without a hit the name
// stays unchanged and the directory is emptied.
bool SearchPath(std::string& name, std::string& directory) {
    if (FileExists(name)) {
        // The directory must be read before the name is stripped two lines below.
        directory = DirPart(name);
        if (directory.empty()) directory = CurrentDir();
        name = NamePart(name);
        return true;
    }
    const std::string base = NamePart(name);
    const char* path = std::getenv("PATH");
    const std::string p = path ? path : "";
    // DOS separates the entries with ";"; a host PATH without one uses ":".
    const char sep = p.find(';') != std::string::npos ? ';' : ':';
    size_t from = 0;
    while (from <= p.size()) {
        size_t to = p.find(sep, from);
        if (to == std::string::npos) to = p.size();
        std::string entry = Trim(p.substr(from, to - from));
        // Advanced before the empty-entry test, so that skipping an entry still moves on.
        from = to + 1;
        if (entry.empty()) continue;
        if (!isSeparatorChar(entry.back())) entry += entry.find('/') != std::string::npos ? "/" : "\\";
        if (FileExists(entry + base)) {
            directory = Normalise(entry);
            name = base;
            return true;
        }
    }
    directory.clear();
    return false;
}

// Falls back to the program's own directory after SearchPath. The name gets the directory found in
// front, or is left bare; the result is true when none was found.
bool LocateFile(std::string& name) {
    std::string dir;
    std::string n = name;
    // Searches with a copy, because SearchPath rewrites its argument on success.
    if (!SearchPath(n, dir)) {
        const std::string own = dos::toDos(dos::programDir());
        std::string ownDir = own + (isSeparatorChar(own.back()) ? "" : own.find('/') != std::string::npos ? "/" : "\\");
        n = NamePart(name);
        if (FileExists(ownDir + n))
            dir = Normalise(ownDir);
        else
            dir.clear();
    }
    name = Normalise(dir + NamePart(name));
    return dir.empty();
}

bool ChangeDir(std::string_view path) {
    std::string p = Trim(path);
    // Removes a trailing separator but keeps it for a root: "C:\DATA\" becomes "C:\DATA", while
    // "C:\" and a lone "\" stay.
    if (p.size() > 1 && (p.back() == '\\' || p.back() == '/') && p[p.size() - 2] != ':') p.pop_back();
    // A bare drive is accepted without changing anything.
    if (p.size() == 2 && p[1] == ':') return true;
    if (p.empty()) return false;
    return dos::changeDirectory(p);
}

// Tests the directory by changing into it and back, so the current directory of the whole process
// differs for a moment. Only on success does the path get a closing separator.
bool DirectoryExists(std::string& path) {
    std::error_code ec;
    const fs::path saved = fs::current_path(ec);
    const bool ok = ChangeDir(path);
    if (ok) {
        if (path.empty() || !isSeparatorChar(path.back())) path += path.find('/') != std::string::npos ? "/" : "\\";
        fs::current_path(saved, ec);
    }
    return ok;
}

std::string CurrentDir() {
    std::error_code ec;
    std::string d = dos::toDos(fs::current_path(ec));
    if (d.empty() || !isSeparatorChar(d.back())) d += d.find('/') != std::string::npos ? "/" : "\\";
    return Normalise(d);
}

std::vector<std::string> MatchingFiles(std::string_view spec) {
    std::vector<std::string> out;
    const std::string s = Trim(spec);
    if (s.empty()) return out;
    const std::string given = DirPart(s);
    const std::string dir = given.empty() ? CurrentDir() : given;
    const std::string pattern = NamePart(s);
    // A mask without a directory is searched in the current one, while the names returned still
    // carry its full path.
    const auto host = given.empty() ? std::optional<fs::path>(".") : dos::findExisting(given);
    std::error_code ec;
    if (!host || !fs::is_directory(*host, ec)) return out;
    std::vector<std::string> files;
    for (const auto& e : fs::directory_iterator(*host, ec)) {
        if (!e.is_regular_file(ec)) continue;
        const std::string file = e.path().filename().string();
        if (tv::matchesMask(file, pattern)) files.push_back(file);
    }
    // Sorts without regard to case, in line with the upper-case names handed out below.
    std::sort(files.begin(), files.end(), [](const std::string& a, const std::string& b) {
        return UpperCase(a) < UpperCase(b);
    });
    for (const auto& f : files) out.push_back(Normalise(dir + f));
    return out;
}

}  // namespace kebplot
