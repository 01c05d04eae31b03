// The series graph program's file lists and its date routines.
//
// The file screen lists the data files a user can load: the files matching
// the current mask, and, when the directory holds the experiment list
// EXP.LST, the files named after its experiments with every extension the
// mask finds.  Only files whose first non-blank line is a "*" title line
// are listed.
//
// Dates are YYDDD integers.  Two-digit years 00-49 are 2000-2049 and 50-99
// 1950-1999 where dates of different years are compared or counted; a year
// is a leap year when it is divisible by 4 (2000 was one).
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "kebplot_lib.hpp"

namespace kebplot {

// ---- Dates

struct YYDDDDate {
    int year = 0;  // years above 20 get 1900 added; 0-20 are kept as written
    int month = 0, day = 0, dayOfYear = 0;
    std::string text;  // "1-Feb-97": day, month name, two-digit year
};
// The parts of a valid date (check it with ValidYYDDD first).
YYDDDDate YYDDDToDate(int32_t date);
// The signed number of days from a to b.
int32_t DaysBetween(int32_t a, int32_t b);
// True for a date above 0 of years 00-99 whose day lies in its year.
bool ValidYYDDD(int32_t date);
// The earlier of two dates, years 00-49 after 50-99.
bool DateBefore(int32_t a, int32_t b);

// ---- File lists

struct TFileEntry {
    std::string name;  // upper case, with directory
    uint8_t attribute = 0x20;
    uint32_t time = 0;  // DOS packed date and time
    int64_t size = 0;
    bool loaded = false;
    std::optional<std::string> title;
};

class TFileList {
  public:
    virtual ~TFileList() = default;
    void SetMask(std::string_view mask) { mask_ = std::string(mask); }
    const std::string& GetMask() const { return mask_; }
    int Count() const { return items_.Count(); }
    // An index outside 1..Count leaves "Invalid file number specified"
    // pending and gives an empty result.
    std::string Name(int index) const;
    std::string Title(int index) const;
    bool IsLoaded(int index) const;
    void MarkLoaded(int index);
    void MarkNotLoaded(int index);
    uint32_t FileTime(int index) const;
    int64_t FileSize(int index) const;
    // The index of the entry with the name (trimmed, upper case), 0 when
    // none has it.
    int Find(std::string_view name) const;
    void Add(std::string_view name, uint8_t attribute, uint32_t time, int64_t size);
    // "Attempt to remove file not in the list" when no entry has the name.
    void Remove(std::string_view name);
    void Clear() { items_.DeleteAll(); }
    // Adds every file matching the mask.
    virtual void Scan();
    // By upper-case name without directory.
    void Sort();

  protected:
    void PlainScan();
    const TFileEntry* entry(int index) const;
    TFileEntry* entry(int index);
    std::string mask_;
    TItemList<TFileEntry> items_;
};

// The file list of the file screen: the plain scan, the files the
// experiment list names, the title pass and the sort.
class TExpFileList : public TFileList {
  public:
    explicit TExpFileList(std::string_view mask = "*.??X", std::string_view listFile = "EXP.LST");
    void Scan() override;
    // Adds the files of the experiments of the list file.  Errors of the
    // list stay pending: "No header line in experiment list file", "No
    // experiments found in experiment list file", "Maximum number of
    // experiments loaded", "Cannot read " + name.
    void ReadExpList();
    std::string listFile;

  private:
    void TitlePass();
};

}  // namespace kebplot
