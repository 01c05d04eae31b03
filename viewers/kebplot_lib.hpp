// The series graph program's general library: the pending message that
// stands in for exceptions, ordered collections, growable tables of reals,
// line splitting, and text, number and file routines.
//
// Names of files and directories are handled the DOS way (upper case,
// "\" separators) through platform/dos; a Linux path ("/home/...") is
// accepted wherever a name is, and "/" counts as a separator too.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kebplot {

// ---- The pending message: the error state of the whole program.

// Stores the first 80 characters and raises the flag.
void SetPendingMessage(std::string_view text);
// The text; empties it and lowers the flag.
std::string TakePendingMessage();
bool MessagePending();

// Ends the program with exit code 1 (a halt is a failure).  `text`, when
// not empty, goes to standard error.  A screen program writes its own
// message on the screen first.
[[noreturn]] void Halt(std::string_view text = {});

// ---- The missing value: what tables give for positions without a value.
double MissingValue();
void SetMissingValue(double value);

// Bytes of memory free for the program (the kernel's MemAvailable).
int64_t FreeMemory();

// ---- An ordered collection, indexed from 1 to Count().  Insertions that
// find no memory leave the pending message "Out of memory".
template <class T>
class TItemList {
  public:
    int32_t Count() const { return static_cast<int32_t>(items_.size()); }
    bool ValidIndex(int32_t index) const { return index >= 1 && index <= Count(); }
    // The item, or none for an invalid index.
    const T* At(int32_t index) const { return ValidIndex(index) ? &items_[static_cast<size_t>(index - 1)] : nullptr; }
    T* At(int32_t index) { return ValidIndex(index) ? &items_[static_cast<size_t>(index - 1)] : nullptr; }
    // Index 1 or less inserts at the front, above the count appends.
    bool AtInsert(int32_t index, T item) {
        const int32_t at = index < 1 ? 0 : index > Count() ? Count() : index - 1;
        try {
            items_.insert(items_.begin() + at, std::move(item));
        } catch (const std::bad_alloc&) {
            SetPendingMessage("Out of memory");
            return false;
        }
        return true;
    }
    bool Insert(T item) { return AtInsert(Count() + 1, std::move(item)); }
    // Takes the item out; none for an invalid index.
    std::optional<T> AtDelete(int32_t index) {
        if (!ValidIndex(index)) return std::nullopt;
        T item = std::move(items_[static_cast<size_t>(index - 1)]);
        items_.erase(items_.begin() + (index - 1));
        return item;
    }
    void Exchange(int32_t a, int32_t b) {
        if (ValidIndex(a) && ValidIndex(b)) std::swap(items_[static_cast<size_t>(a - 1)], items_[static_cast<size_t>(b - 1)]);
    }
    // Takes the item out at `from` and inserts it at `to`.
    void Move(int32_t from, int32_t to) {
        if (auto item = AtDelete(from)) AtInsert(to, std::move(*item));
    }
    void DeleteAll() { items_.clear(); }

  protected:
    std::vector<T> items_;
};

// Reals in slots; an empty slot reads as 0.
class TRealVector : public TItemList<std::optional<double>> {
  public:
    // The value; the missing value for an invalid index, 0 for an empty slot.
    double Get(int32_t index) const;
    void AtInsert(int32_t index, double value) { TItemList::AtInsert(index, value); }
    void Append(double value) { Insert(value); }
    // Replaces the value at a valid index (ignored otherwise).
    void Put(int32_t index, double value);
    // Empties the slot (or every slot).
    void FreeAt(int32_t index);
    void FreeAll();
};

// A growable table of reals: rows of differing length, limits on rows and
// columns, the missing value where nothing is stored.  While a message is
// pending, Put, InsertRow and AddColumn store nothing.
class TRealArray : public TItemList<TRealVector> {
  public:
    int32_t RowCount() const { return Count(); }
    int32_t ColumnCount() const;
    double Get(int32_t row, int32_t column) const;
    void Put(int32_t row, int32_t column, double value);
    void InsertRow(int32_t row, const TRealVector& values);
    void AddRow(const TRealVector& values);
    void AddColumn(int32_t column, const TRealVector& values);
    void AppendColumn(const TRealVector& values);
    void DeleteColumn(int32_t column);
    void DeleteRow(int32_t row);
    TRealVector GetRow(int32_t row) const;
    // The rows that have the column.
    TRealVector GetColumn(int32_t column) const;
    void Clear() { DeleteAll(); }
    void SetMaxRows(int32_t n) { maxRows_ = n; }
    void SetMaxColumns(int32_t n) { maxColumns_ = n; }
    int32_t MaxRows() const { return maxRows_; }
    int32_t MaxColumns() const { return maxColumns_; }

  private:
    int32_t maxRows_ = 2147483647;
    int32_t maxColumns_ = 2147483647;
};

// A line cut into at most 100 items at separators (quotes honoured) or into
// pieces of a fixed width.
class TLineSplit {
  public:
    static constexpr int kMaxItems = 100;
    void Split(std::string_view text);
    // The item n (1-based); empty above the count.  With no items the
    // pending message "TLineSplit: no chop information" is set, for a
    // negative n "TLineSplit: invalid item number".
    std::string Item(int n) const;
    // The item as a real (the missing value when it is no number) and
    // rounded to a whole number.
    double ItemAsReal(int n) const;
    int32_t ItemAsInteger(int n) const;
    int Count() const { return count_; }
    void SetWidth(int width) { width_ = width; }
    void SetCount(int count) { count_ = count < 0 ? 0 : count > kMaxItems ? kMaxItems : count; }
    void SetSeparators(std::string_view s) { separators_ = std::string(s.substr(0, 20)); }
    void SetQuotes(std::string_view q) { quotes_ = std::string(q.substr(0, 20)); }

  private:
    std::string text_;
    struct Piece {
        size_t start, end;  // [start, end)
    };
    std::vector<Piece> pieces_;
    int count_ = 0;
    int width_ = 0;
    std::string separators_ = "\t ,";
    std::string quotes_ = "\"'";
};

// ---- Text routines
std::string TrimLeft(std::string_view s);
std::string TrimRight(std::string_view s);
std::string Trim(std::string_view s);
std::string UpperCase(std::string_view s);
void TabsToBlanks(std::string& s);
// The first character after trimming; 0 for a blank text.
char FirstNonBlank(std::string_view s);
bool IsBlank(std::string_view s);
// `count` characters from `start` (1-based) when start lies inside the text.
std::string SafeCopy(std::string_view s, int start, int count);
// "Jan" ... "Dec"; empty for other numbers.
std::string MonthName(int month);
// Eight hexadecimal digits in segment:offset form ("1234:ABCD").
std::string HexAddress(uint32_t value);

// ---- Number routines
// The text (trimmed, at most 20 characters; ".5" and "5." are taken as
// 0.5 and 5) as a real; nullopt when it is no number.
std::optional<double> StrToReal(std::string_view text);
// base to the exponent; 0 for a base of 0; a negative base halts.
double POWER(double base, double exponent);
int IntLog10(double x);
int32_t Floor(double x);
int32_t Ceiling(double x);
bool Between(double x, double a, double b);
int Sign(double x);
int DaysInYear(int year);

struct ClockReading {
    int year = 0, month = 0, day = 0, dayOfWeek = 0;
    int hour = 0, minute = 0, second = 0, hundredths = 0;
};
ClockReading ReadClock();

// ---- File and directory routines
// Trimmed and upper case.
std::string Normalise(std::string_view name);
bool FileExists(std::string_view name);
// The directory part with its separator ("C:\DATA\", "C:\" for "C:X").
std::string DirPart(std::string_view name);
std::string NamePart(std::string_view name);
// "05-Mar-1997 14:07:09" from the file's time stamp; empty when the file
// cannot be read.
std::string FileDateText(std::string_view name);
// Finds the file as named or in a directory of PATH: true with `directory`
// its directory and `name` its name part; false with `directory` empty.
bool SearchPath(std::string& name, std::string& directory);
// SearchPath, then the program's own directory; `name` becomes directory +
// name.  Returns true when the file was NOT found.
bool LocateFile(std::string& name);
bool ChangeDir(std::string_view path);
// True (and a separator appended to `path`) when the path is a directory.
bool DirectoryExists(std::string& path);
// The current directory with its trailing separator, normalised.
std::string CurrentDir();
// The ordinary files (upper case, with directory) that match one file
// pattern: its directory part, the current directory when it has
// none, searched for the name's DOS wildcards ("*", "?", case-blind),
// sorted by name.
std::vector<std::string> MatchingFiles(std::string_view spec);

}  // namespace kebplot
