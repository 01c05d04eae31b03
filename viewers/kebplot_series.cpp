/*
 * Turns column-oriented text files into series records in a shared store, and unloads, merges and
 * discards them there. LoadDataFile drives the work: a listed file is either unloaded or read line
 * by line by a FileReader, which puts a series in the store when its header appears and drops it
 * again if it ends too short. When merging is asked for, a target file is chosen and the new
 * series are folded pairwise into its series. Series are addressed by position from 1 and a
 * deletion moves the later ones down, so loops that delete run from the last series to the first.
 */
#include "kebplot_series.hpp"

#include <algorithm>
#include <filesystem>
#include <fstream>

#include "dos/dos.hpp"
#include "kebplot_kit.hpp"

namespace kebplot {

namespace fs = std::filesystem;

// Only the first columnCount names are searched, so unused slots cannot match. With a duplicate
// name the leftmost column wins.
int TSeriesRec::Column(std::string_view name) const {
    for (int c = 1; c <= columnCount; ++c)
        if (names[static_cast<size_t>(c - 1)] == name) return c;
    return 0;
}

// The vector is cleared on entry, so callers can pass the same one for line after line. A blank
// line gives 0 items.
int SplitItems(std::string_view line, std::vector<std::string>& items, bool header) {
    items.clear();
    const std::string t = Trim(line);
    size_t i = 0;
    while (i < t.size()) {
        while (i < t.size() && (t[i] == ' ' || t[i] == '\t')) ++i;
        if (i >= t.size()) break;
        const size_t from = i;
        while (i < t.size() && t[i] != ' ' && t[i] != '\t') ++i;
        // Tested before the item is stored: 43 items pass without a message, and the 44th ends the
        // scan. On a data line the surplus is dropped silently.
        if (static_cast<int>(items.size()) == kMaxItems) {
            if (header)
                MessageBox("Can only read a maximum of " + std::string(" 43") + " data columns",
                           false);
            break;
        }
        std::string item = UpperCase(Trim(t.substr(from, i - from)));
        if (header) item.resize(std::min<size_t>(item.size(), 12));
        items.push_back(std::move(item));
    }
    return static_cast<int>(items.size());
}

namespace {

// The reading of one file.
class FileReader {
  public:
    FileReader(SeriesTable& table, std::string_view name) : table_(table), name_(Trim(name)) {}

    ReadResult run() {
        const auto host = dos::findExisting(name_);
        std::error_code ec;
        std::ifstream in;
        if (host && fs::is_regular_file(*host, ec)) in.open(*host, std::ios::binary);
        if (!in.is_open()) return {0, kCannotRead};
        created_ = FileDateText(name_);
        for (std::string line; !stop_ && std::getline(in, line);) {
            // The stream is binary, so the CR of a CR LF pair is still on the line. It has to go
            // before the comparison with the end-of-file mark below, which matches a line of that
            // one character.
            if (!line.empty() && line.back() == '\r') line.pop_back();
            if (line == "\x1a") break;
            line.resize(std::min<size_t>(line.size(), 255));
            TabsToBlanks(line);
            take(line);
            // A pending message ends the reading. The open series is closed first and so keeps the
            // rows it has, provided there are at least 2.
            if (MessagePending()) {
                endSeries();
                stop_ = true;
            }
        }
        if (in.bad()) result_.status = kCannotRead;
        // The last series may end with the file instead of a blank line. Without this call it
        // would stay in the store without its title, names and column count. When no series is
        // open the call does nothing.
        endSeries();
        // A full store or a failed read keeps its own status. Otherwise a missing header is
        // reported ahead of a lack of series, since without a header no series can have been
        // opened.
        if (result_.status != kStoreFull && result_.status != kCannotRead) {
            if (!headerSeen_)
                result_.status = kNoHeader;
            else if (result_.kept == 0)
                result_.status = kNoSeries;
        }
        return result_;
    }

  private:
    void take(const std::string& line) {
        const std::string t = Trim(line);
        if (t.empty()) {
            // A blank line between a header and its first data line is passed over, because rows_
            // is still 0.
            if (open_ && rows_ > 0) endSeries();
            return;
        }
        switch (t[0]) {
            case '*':
                // The open series is closed before title_ changes, because endSeries gives it the
                // title in force up to this line.
                endSeries();
                title_ = Trim(t.substr(1, 79));
                return;
            case '@':
                // endSeries copies names_ into the closing series and clears header_, so it must
                // run before the new names are split and header_ is set.
                endSeries();
                headerSeen_ = true;
                SplitItems(SafeCopy(line, 2, static_cast<int>(t.size()) - 1), names_, true);
                header_ = true;
                openSeries();
                return;
            case '!':
                return;
            default:
                break;
        }
        if (!header_) return;
        if (!open_) openSeries();
        if (!open_ || full_) return;
        // Row 500 is still stored. The 501st data line sets the status, and the series stays with
        // its first 500 rows.
        if (rows_ >= kMaxRows) {
            // The rest of the series' lines are skipped until it ends.
            full_ = true;
            result_.status = kTooManyRows;
            return;
        }
        SplitItems(t, items_, false);
        ++rows_;
        TSeriesRec& s = *table_.entries.back();
        for (size_t c = 0; c < names_.size(); ++c) {
            const auto v = c < items_.size() ? StrToReal(items_[c]) : std::nullopt;
            // Only an item that is present but unreadable is counted; a missing one is not. Either
            // way the cell gets the missing value. With three names and the line "1 abc", column 1
            // holds 1, columns 2 and 3 hold the missing value, and the count rises by 1.
            if (c < items_.size() && !v) ++skipped_;
            s.values.Put(rows_, static_cast<int32_t>(c + 1), v.value_or(MissingValue()));
        }
    }

    // The new record goes to the end of the store, where take and endSeries reach it through
    // entries.back(). A full store or a failed memory check sets stop_, which ends the reading
    // after this line.
    void openSeries() {
        if (table_.Count() >= kMaxSeries) {
            result_.status = kStoreFull;
            stop_ = true;
            return;
        }
        if (!MemoryCheck(4096 + static_cast<int64_t>(sizeof(TSeriesRec)))) {
            stop_ = true;
            return;
        }
        table_.entries.push_back(std::make_unique<TSeriesRec>());
        open_ = true;
        rows_ = 0;
        full_ = false;
    }

    void endSeries() {
        if (!open_) return;
        // Ending a series ends its header: data lines wait for the next "@".
        open_ = false;
        header_ = false;
        const int skipped = skipped_;
        skipped_ = 0;
        // The record leaves the store again, and its unreadable items are not added to the result.
        if (rows_ < 2) {
            table_.entries.pop_back();
            return;
        }
        result_.skipped += skipped;
        TSeriesRec& s = *table_.entries.back();
        s.sourceFile = name_;
        s.title = (title_.empty() ? NamePart(name_) : title_).substr(0, 70);
        s.created = created_;
        s.selected = false;
        s.columnCount = static_cast<int>(names_.size());
        for (size_t c = 0; c < names_.size(); ++c) s.names[c] = names_[c];
        ++result_.kept;
    }

    SeriesTable& table_;
    std::string name_, created_, title_;
    std::vector<std::string> names_, items_;
    bool header_ = false, headerSeen_ = false, open_ = false, full_ = false, stop_ = false;
    int rows_ = 0;
    int skipped_ = 0;  // of the open series
    ReadResult result_;
};

}  // namespace

ReadResult ReadDataFile(SeriesTable& table, std::string_view fileName) {
    KeyLine("Reading data from file " + Trim(fileName));
    return FileReader(table, fileName).run();
}

// A number outside 1..count is ignored. The list position is pulled back to fit what remains: with
// the store empty, a cursor that stood on a series becomes 0 and the top stays at 1.
void DeleteSeries(SeriesTable& table, int n) {
    if (n < 1 || n > table.Count()) return;
    if (table.At(n).selected) --table.selectedCount;
    table.entries.erase(table.entries.begin() + (n - 1));
    if (table.listCursor > table.Count()) table.listCursor = table.Count();
    if (table.listTop > std::max(1, table.Count())) table.listTop = std::max(1, table.Count());
}

void ClearAllSeries(SeriesTable& table, TFileList& files) {
    for (int n = table.Count(); n >= 1; --n) {
        const int i = files.Find(table.At(n).sourceFile);
        if (i > 0) files.MarkNotLoaded(i);
        DeleteSeries(table, n);
    }
    table.listTop = 1;
    table.listCursor = 0;
    if (table.redraw) table.redraw();
}

// Columns are matched by name, and those the old series already has keep their values. The old row
// count stands: further rows of the new series are not copied. When no column is added the new
// series stays in the store.
bool MergeSeries(SeriesTable& table, int newNo, int oldNo) {
    TSeriesRec& fresh = table.At(newNo);
    TSeriesRec& old = table.At(oldNo);
    bool added = false, refused = false;
    const int oldRows = old.values.RowCount();
    for (int c = 1; c <= fresh.columnCount; ++c) {
        const std::string& name = fresh.names[static_cast<size_t>(c - 1)];
        if (old.Column(name) != 0) continue;
        // The refusal is only noted here, so one message covers all the columns that found no
        // room.
        if (old.columnCount >= kMaxColumns) {
            refused = true;
            continue;
        }
        ++old.columnCount;
        old.names[static_cast<size_t>(old.columnCount - 1)] = name;
        for (int r = 1; r <= oldRows; ++r) {
            // Rows the new series lacks hold the missing value, not a zero
            // that would plot as data.
            const double v = r <= fresh.values.RowCount() ? fresh.values.Get(r, c) : MissingValue();
            old.values.Put(r, old.columnCount, v);
        }
        added = true;
    }
    if (refused)
        MessageBox("Can only hold a maximum of " + std::string(" 45") + " data columns", false);
    if (added) {
        old.title = (old.title + " (Merged)").substr(0, 70);
        // This comes last, because it destroys the record that fresh refers to and renumbers the
        // series after it.
        DeleteSeries(table, newNo);
    }
    return added;
}

// With A, B and C in the store before D is loaded, the candidates are A, B and C and the user is
// asked. With only A and B before D, A is returned without a question.
std::string ChooseMergeFile(const SeriesTable& table, std::string_view justLoaded) {
    if (table.Count() == 0) return {};
    std::vector<std::string> candidates = {table.At(1).sourceFile};
    const std::string loaded = Trim(justLoaded);
    for (int n = 2; n <= table.Count(); ++n) {
        const std::string& s = table.At(n).sourceFile;
        if (std::find(candidates.begin(), candidates.end(), s) == candidates.end() &&
            Trim(s) != loaded)
            candidates.push_back(s);
    }
    if (candidates.size() <= 2) return UpperCase(candidates.front());
    std::vector<std::string> shown;
    for (const auto& c : candidates) shown.push_back(NamePart(c));
    PickDesc d;
    d.title = "Merge with";
    d.x1 = 40;
    d.y1 = 12;
    d.count = -static_cast<int>(shown.size());
    const PickResult r = PickListWindow(d, shown);
    if ((r.ch == 13 || r.ch == 10) && r.item >= 1)
        return UpperCase(candidates[static_cast<size_t>(r.item - 1)]);
    return {};
}

void LoadDataFile(SeriesTable& table, TFileList& files, int index, bool merge) {
    const std::string name = UpperCase(files.Name(index));
    if (name.empty()) return;
    if (files.IsLoaded(index)) {
        files.MarkNotLoaded(index);
        // The loop runs downwards: going up, it would pass over the series that moves into each
        // gap.
        for (int n = table.Count(); n >= 1; --n)
            if (Trim(table.At(n).sourceFile) == Trim(name)) DeleteSeries(table, n);
        if (table.redraw) table.redraw();
        return;
    }
    // The new series take the positions from before + 1 on, which is how the merge below finds
    // them.
    const int before = table.Count();
    const ReadResult r = ReadDataFile(table, name);
    bool ok = false;
    switch (r.status) {
        case kReadOk:
            ok = true;
            break;
        case kStoreFull:
            MessageBox("Maximum number of series loaded", false);
            break;
        case kTooManyRows:
            MessageBox("Series exceeds maximum number of points (" + std::to_string(kMaxRows) + ")",
                       false);
            ok = true;
            break;
        case kNoHeader:
            MessageBox("Variable identifier line not found in " + name, false);
            break;
        case kNoSeries:
            MessageBox("No valid series found in " + name, false);
            break;
        case kCannotRead:
            MessageBox("Cannot read " + name, false);
            break;
    }
    // Values that were no number are not plotted: the user learns of them
    // here, with the file, rather than from a graph with gaps.
    if (ok && r.skipped > 0) {
        MessageBox(std::to_string(r.skipped) + (r.skipped == 1 ? " value" : " values") + " of " +
                       NamePart(name) + " not a number: skipped",
                   false);
    }
    if (ok) {
        files.MarkLoaded(index);
        if (merge) {
            const std::string chosen = ChooseMergeFile(table, name);
            if (!chosen.empty()) {
                std::vector<int> olds;
                for (int n = 1; n <= table.Count(); ++n)
                    if (Trim(table.At(n).sourceFile) == Trim(chosen)) olds.push_back(n);
                const int fresh = table.Count() - before;
                // The k-th new series is paired with the k-th old one, so the counts have to
                // agree.
                if (static_cast<int>(olds.size()) != fresh) {
                    MessageBox("Files contain unequal numbers of series", false);
                } else {
                    // Each merge may delete series before + k, so the highest goes first and the
                    // lower numbers stay valid. With before = 3 and two new series, 5 is merged
                    // and then 4.
                    for (int k = fresh; k >= 1; --k)
                        MergeSeries(table, before + k, olds[static_cast<size_t>(k - 1)]);
                }
                files.MarkNotLoaded(index);
            }
        }
    }
    if (table.redraw) table.redraw();
}

}  // namespace kebplot
