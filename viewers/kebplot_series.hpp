// The series graph program's data series: the reader of column-oriented
// data files (the models' output files and the observed time-course
// files), the store of up to 50 series, loading and unloading a file of
// the file list, merging the series of two files, and discarding series.
//
// A data file, line by line (tabs are blanks, the trimmed line's first
// character decides): "*" a title for the series that follow (and the end
// of an open series); "@" a header naming the columns, which opens a
// series; "!" a comment; a blank line ends a series that has data (and its
// header: data lines then wait for the next "@" line); any other line is a
// data line of the open series, one value per header column, the missing
// value where an item is no number (a text, a number longer than the
// reader takes) or the line has fewer items.  A series of fewer than 2 rows
// is dropped.  The items that were no number are counted, and the file
// screen names the file and the count.
#pragma once

#include <array>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "kebplot_files.hpp"
#include "kebplot_lib.hpp"

namespace kebplot {

inline constexpr int kMaxSeries = 50;
inline constexpr int kMaxItems = 43;    // named columns of one header
inline constexpr int kMaxColumns = 45;  // columns of a series (merging)
inline constexpr int kMaxRows = 500;
inline constexpr int kMaxSelected = 8;

struct TSeriesRec {
    std::string sourceFile;  // as the file list names it
    std::string title;       // 70
    std::string created;     // the file's date and time text
    bool selected = false;
    int columnCount = 0;
    int cdayColumn = 0, dxColumn = 0;  // the date columns the graph screens added
    std::array<std::string, kMaxColumns> names;
    TRealArray values;  // row r holds the r-th data line
    // The column of a name (exact, upper case), 0 when none.
    int Column(std::string_view name) const;
};

struct SeriesTable {
    std::vector<std::unique_ptr<TSeriesRec>> entries;  // series 1..count in load order
    int selectedCount = 0;
    // The series screen's list positions, kept between its visits.
    int listTop = 1, listCursor = 0;
    // Redraws the series list (the frame sets it).
    std::function<void()> redraw;
    int Count() const { return static_cast<int>(entries.size()); }
    TSeriesRec& At(int n) { return *entries.at(static_cast<size_t>(n - 1)); }
    const TSeriesRec& At(int n) const { return *entries.at(static_cast<size_t>(n - 1)); }
};

// The items of a line: runs of non-blank characters, upper case, at most
// 43; the names of a header line are cut to 12 characters, a data item is
// kept whole (so that a number too long is no number, not a cut one).  On a header line a 44th item shows
// "Can only read a maximum of  43 data columns".
int SplitItems(std::string_view line, std::vector<std::string>& items, bool header);

enum ReadStatus {
    kReadOk = 0,
    kStoreFull = 1,    // the store became full
    kTooManyRows = 2,  // a series exceeded 500 rows
    kNoHeader = 3,     // no "@" line
    kNoSeries = 4,     // no series of at least two rows
    kCannotRead = 5,   // the file cannot be opened or read
};
struct ReadResult {
    int kept = 0;
    ReadStatus status = kReadOk;
    int skipped = 0;  // data items of the kept series that were no number
};
// Reads the file and appends its series to the store.
ReadResult ReadDataFile(SeriesTable& table, std::string_view fileName);

// Loads the listed file (Enter), or unloads it when it is loaded; with
// merge (Ctrl+Enter), merges its series into those of a file loaded before.
void LoadDataFile(SeriesTable& table, TFileList& files, int index, bool merge);
// Adds the columns of series newNo that series oldNo lacks to it; true when
// a column was added (the new series is then discarded).
bool MergeSeries(SeriesTable& table, int newNo, int oldNo);
// The file to merge the file just loaded into: asked in a pick list when
// there are more than two candidates; empty for Esc.
std::string ChooseMergeFile(const SeriesTable& table, std::string_view justLoaded);
// Discards series n (1..count) and closes the gap.
void DeleteSeries(SeriesTable& table, int n);
// Discards every series and marks every listed file not loaded.
void ClearAllSeries(SeriesTable& table, TFileList& files);

}  // namespace kebplot
