// The series graph program's data-file reader and series store.
#include <gtest/gtest.h>

#include "kebplot_series.hpp"
#include "kit_fixture.hpp"
#include "vorta/sample_run.hpp"

namespace fs = std::filesystem;
using namespace kebplot;
using kebplottest::KitDirTest;
using vortatest::writeText;

namespace {

// Runs the file loader against small text files written for the purpose. Each test gets its own
// empty table and file list. A load that ends in a message waits for a key, so a test calls keys()
// before LoadDataFile and checks with shown() afterwards. Series, rows and columns of values count
// from 1, but the names array counts from 0: column 43 is names[42].
class SeriesTest : public KitDirTest {
  protected:
    // The missing value outlives the fixture. A test that changes it would otherwise pass its
    // value on to later tests, which expect -99 in the gaps.
    void TearDown() override {
        SetMissingValue(-99);
        KitDirTest::TearDown();
    }
    // A file of the directory, listed.
    int file(const std::string& name, const std::string& text) {
        // The text is written before the list is searched, so a second call with the same name
        // replaces the contents but returns the old list number. Find gives 0 for a name not yet
        // listed, and a newly added file has the number Count().
        writeText(dir_ / name, text);
        const int at = files.Find(CurrentDir() + name);
        if (at) return at;
        files.Add(CurrentDir() + name, 0x20, 0, 0);
        return files.Count();
    }
    std::vector<std::string> titles() const {
        std::vector<std::string> out;
        for (int n = 1; n <= table.Count(); ++n) out.push_back(table.At(n).title);
        return out;
    }
    // Copies just the first columnCount names, so unused places in the array do not reach the
    // comparison.
    std::vector<std::string> columns(int n) const {
        const TSeriesRec& s = table.At(n);
        return {s.names.begin(), s.names.begin() + s.columnCount};
    }
    // Rows of `first` .. `first + count - 1` numbers in `columns` columns.
    static std::string rows(int first, int count, int columns = 2) {
        // A value tells its own place: row r, column c holds r * 10 + c, so rows(1, 2) is " 11 12"
        // and " 21 22", and 302 can only come from row 30, column 2. This holds up to nine
        // columns.
        std::string out;
        for (int r = first; r < first + count; ++r) {
            for (int c = 1; c <= columns; ++c) out += " " + std::to_string(r * 10 + c);
            out += "\n";
        }
        return out;
    }
    SeriesTable table;
    TFileList files;
};

TEST_F(SeriesTest, BlocksTitlesAndValues) {
    const std::string text =
        "*FIRST TITLE\n"
        "! a comment\n"
        "@DATE  LAID  cwad\n"
        " 91150  1.5e2  3\n"
        "\t91151\t-\tabc\n"
        " 91152  .5\n"
        "\n"
        "@DATE  SWXD\n"
        " 91150  10.\n"
        " 91151  12\n"
        "\n"
        " 91152  99  a third block with no header is ignored\n"
        " 91153  99\n";
    // The first block mixes a comment line, lower-case names, a tab, an exponent and a short row.
    // The second has no title line of its own and so takes over the file's. A blank line ends a
    // block, so the last two rows belong to no header.
    const int f = file("TWO.OUT", text);
    // Two items were no number (the lone minus and the letters): the file
    // screen says so, naming the file, and waits for a key.
    keys({"Space"});
    LoadDataFile(table, files, f, false);
    // The count is 2 although three cells end up as -99: the cell absent from the short third row
    // is filled but not counted as a bad value.
    EXPECT_TRUE(shown("2 values of TWO.OUT not a number: skipped"));
    ASSERT_EQ(table.Count(), 2);
    EXPECT_TRUE(files.IsLoaded(f));
    EXPECT_EQ(titles(), (std::vector<std::string>{"FIRST TITLE", "FIRST TITLE"}));
    EXPECT_EQ(columns(1), (std::vector<std::string>{"DATE", "LAID", "CWAD"}));
    EXPECT_EQ(columns(2), (std::vector<std::string>{"DATE", "SWXD"}));
    const TRealArray& v = table.At(1).values;
    ASSERT_EQ(v.RowCount(), 3);
    EXPECT_EQ(v.Get(1, 2), 150);
    EXPECT_EQ(v.Get(1, 3), 3);
    EXPECT_EQ(v.Get(2, 1), 91151);
    EXPECT_EQ(v.Get(2, 2), -99);  // a lone minus
    EXPECT_EQ(v.Get(2, 3), -99);  // letters
    EXPECT_EQ(v.Get(3, 2), 0.5);
    EXPECT_EQ(v.Get(3, 3), -99);  // the line ends early
    EXPECT_EQ(table.At(2).values.Get(1, 2), 10);
    EXPECT_EQ(table.At(2).values.RowCount(), 2);
    EXPECT_EQ(table.At(1).sourceFile, CurrentDir() + "TWO.OUT");
    EXPECT_FALSE(table.At(1).created.empty());
    // Without a title line the title is the file name; the configured
    // missing value stands for what does not convert.
    SetMissingValue(-9);
    // The x in PLAIN.OUT brings up the skipped-value message again, so this load needs a key of
    // its own.
    keys({"Space"});
    LoadDataFile(table, files, file("PLAIN.OUT", "@A B\n 1 x\n 2 3\n"), false);
    ASSERT_EQ(table.Count(), 3);
    EXPECT_EQ(table.At(3).title, "PLAIN.OUT");
    EXPECT_EQ(table.At(3).values.Get(1, 2), -9);
}

TEST_F(SeriesTest, StatusMessagesLeaveTheFileUnmarked) {
    const struct {
        const char* what;
        std::string text;
        const char* message;
    } cases[] = {
        {"one row", "*T\n@DATE LAID\n 91150 1.0\n", "No valid series found in "},
        {"no header", "*T\n 91150 1.0\n 91151 2.0\n", "Variable identifier line not found in "},
        {"a repeated header over one row", "@A B\n 1 2\n@A B\n 3 4\n", "No valid series found in "},
    };
    // A series needs two rows. In the last case a header repeated after one row must not let the
    // rows on either side of it join into a valid series.
    for (const auto& c : cases) {
        // Two cases expect the same message, so old frames are dropped; otherwise shown() could
        // find the text left by an earlier case.
        ks.backend->frames.clear();
        keys({"Space"});
        // The cases share one name and one list number. That works because a failed load leaves
        // the file unmarked; a marked one would be unloaded by the next call instead of read.
        const int f = file("BAD.OUT", c.text);
        LoadDataFile(table, files, f, false);
        EXPECT_EQ(table.Count(), 0) << c.what;
        EXPECT_FALSE(files.IsLoaded(f)) << c.what;
        EXPECT_TRUE(shown(c.message)) << c.what;
    }
    // A name that is no readable file.
    fs::create_directories(dir_ / "ADIR.OUT");
    // Listed directly, since file() would try to write text to this name, which is a directory.
    files.Add(CurrentDir() + "ADIR.OUT", 0x20, 0, 0);
    keys({"Space"});
    LoadDataFile(table, files, files.Count(), false);
    EXPECT_TRUE(shown("Cannot read "));
    EXPECT_EQ(table.Count(), 0);
    EXPECT_EQ(gLevel, 0);
}

TEST_F(SeriesTest, FiftyNamesKeep43WithOneMessage) {
    std::string header = "@", data;
    for (int i = 1; i <= 50; ++i) {
        // Column i holds the value i in both rows, so finding 43 in column 43 shows that names and
        // values were cut at the same place.
        header += " C" + std::to_string(i);
        data += " " + std::to_string(i);
    }
    keys({"Space"});
    const int f = file("WIDE.OUT", header + "\n" + data + "\n" + data + "\n");
    LoadDataFile(table, files, f, false);
    ASSERT_EQ(table.Count(), 1);
    EXPECT_EQ(table.At(1).columnCount, 43);
    EXPECT_EQ(table.At(1).names[42], "C43");
    EXPECT_EQ(table.At(1).values.ColumnCount(), 43);
    EXPECT_EQ(table.At(1).values.Get(2, 43), 43);
    // Seven names are too many, yet the message must come up once, not once per surplus name; just
    // one key is scripted for it.
    size_t messages = 0;
    for (const auto& fr : ks.backend->frames)
        if (fr.rows[12].find("Can only read a maximum of  43 data columns") != std::string::npos)
            ++messages;
    EXPECT_EQ(messages, 1u);
    // Names are cut to 12 characters and upper-cased; a data item is kept
    // whole, so that a number longer than the reader takes is no number.
    std::vector<std::string> items;
    // The vector is refilled by the call, not added to: the second call below also yields three
    // items. The last argument decides the cut to 12 characters, while upper-casing happens either
    // way.
    EXPECT_EQ(SplitItems("  abcdefghijklmnop  x\t y ", items, true), 3);
    EXPECT_EQ(items, (std::vector<std::string>{"ABCDEFGHIJKL", "X", "Y"}));
    EXPECT_EQ(SplitItems("  abcdefghijklmnop  x\t y ", items, false), 3);
    EXPECT_EQ(items, (std::vector<std::string>{"ABCDEFGHIJKLMNOP", "X", "Y"}));
}

TEST_F(SeriesTest, StoreLimitsOfSeriesAndRows) {
    // 51 series: the file stops at the 51st, those kept stay loaded.
    std::string many;
    // Each block is as small as a valid series can be: a title, a header, two rows and the closing
    // blank line.
    for (int s = 1; s <= 51; ++s) many += "*S" + std::to_string(s) + "\n@A B\n" + rows(1, 2) + "\n";
    keys({"Space"});
    const int f = file("MANY.OUT", many);
    LoadDataFile(table, files, f, false);
    EXPECT_EQ(table.Count(), 50);
    EXPECT_EQ(table.At(50).title, "S50");
    EXPECT_TRUE(shown("Maximum number of series loaded"));
    EXPECT_FALSE(files.IsLoaded(f));
    // Unloading is only for a loaded file; Enter again reads it again.
    ClearAllSeries(table, files);
    // Clearing removes the 50 series even though their file was not marked as loaded.
    EXPECT_EQ(table.Count(), 0);
    // 501 rows: 500 kept, the message, and the file counts as loaded.
    keys({"Space"});
    // The second block shows that reading goes on after the row limit: row 501 is dropped, and the
    // next header still starts a series. Unlike the series limit, this one leaves the file marked.
    const int g = file("LONG.OUT", "@A B\n" + rows(1, 501) + "\n@C D\n" + rows(1, 3));
    LoadDataFile(table, files, g, false);
    ASSERT_EQ(table.Count(), 2);
    EXPECT_EQ(table.At(1).values.RowCount(), 500);
    EXPECT_EQ(table.At(2).values.RowCount(), 3);
    EXPECT_TRUE(shown("Series exceeds maximum number of points (500)"));
    EXPECT_TRUE(files.IsLoaded(g));
}

TEST_F(SeriesTest, EnterOnALoadedFileUnloadsIt) {
    const int a = file("A.OUT", "@X Y\n" + rows(1, 3) + "\n@X Z\n" + rows(1, 3));
    const int b = file("B.OUT", "@X Y\n" + rows(1, 4));
    LoadDataFile(table, files, a, false);
    LoadDataFile(table, files, b, false);
    ASSERT_EQ(table.Count(), 3);
    // The flags and the count are set by hand and must agree. Series 1 comes from A.OUT and series
    // 3 from B.OUT, so unloading A.OUT has to take one off the count.
    table.At(1).selected = true;
    table.At(3).selected = true;
    table.selectedCount = 2;
    table.listCursor = 3;
    int redraws = 0;
    // Counts redraws per operation: removing both series of A.OUT gives one, and clearing the
    // table gives the second. The deletion of series 5 in between must add none.
    table.redraw = [&] { ++redraws; };
    LoadDataFile(table, files, a, false);
    EXPECT_EQ(table.Count(), 1);
    EXPECT_EQ(table.At(1).sourceFile, files.Name(b));
    EXPECT_EQ(table.selectedCount, 1);
    // Series 1 and 2 are gone, so the old series 3 is now number 1 and the cursor has to come down
    // from 3 to stay within the list.
    EXPECT_EQ(table.listCursor, 1);
    EXPECT_FALSE(files.IsLoaded(a));
    EXPECT_EQ(redraws, 1);
    DeleteSeries(table, 5);  // no such series: nothing
    EXPECT_EQ(table.Count(), 1);
    ClearAllSeries(table, files);
    EXPECT_EQ(table.Count(), 0);
    EXPECT_FALSE(files.IsLoaded(b));
    EXPECT_EQ(table.selectedCount, 0);
    EXPECT_EQ(redraws, 2);
}

TEST_F(SeriesTest, MergingAddsTheMissingColumns) {
    // 40 rows of DATE and LAID; a file of 30 rows with DATE and CWAD.
    const int old = file("SIM.OUT", "*SIM\n@DATE LAID\n" + rows(1, 40));
    const int fresh = file("OBS.OUT", "*OBS\n@DATE CWAD\n" + rows(1, 30));
    LoadDataFile(table, files, old, false);
    // With one loaded candidate there is no pick list, so no keys are scripted. DATE is in both
    // files and is not added twice; CWAD becomes column 3.
    LoadDataFile(table, files, fresh, true);
    ASSERT_EQ(table.Count(), 1);
    EXPECT_EQ(table.At(1).title, "SIM (Merged)");
    EXPECT_EQ(columns(1), (std::vector<std::string>{"DATE", "LAID", "CWAD"}));
    const TRealArray& v = table.At(1).values;
    // Column 2 of the new file's row 30 is 30 * 10 + 2 = 302, now held in column 3.
    EXPECT_EQ(v.Get(30, 3), 302);
    // Rows the new series lacks hold the missing value.
    for (int r = 31; r <= 40; ++r) EXPECT_EQ(v.Get(r, 3), -99) << r;
    EXPECT_EQ(v.RowCount(), 40);
    EXPECT_FALSE(files.IsLoaded(fresh));
    EXPECT_TRUE(files.IsLoaded(old));

    // All columns present already: the new series stays, its file unmarked.
    const int same = file("SAME.OUT", "@DATE LAID\n" + rows(1, 5));
    LoadDataFile(table, files, same, true);
    ASSERT_EQ(table.Count(), 2);
    EXPECT_EQ(table.At(1).title, "SIM (Merged)");
    EXPECT_FALSE(files.IsLoaded(same));

    // Unequal numbers of series; with a third candidate the pick list asks.
    LoadDataFile(table, files, file("THIRD.OUT", "@DATE HIAD\n" + rows(1, 3)), false);
    const int two = file("TWO.OUT", "@DATE GWAD\n" + rows(1, 3) + "\n@DATE GWAD\n" + rows(1, 3));
    // Down and Enter answer the pick list, and Space dismisses the message about unequal numbers.
    keys({"Down", "Enter", "Space"});
    LoadDataFile(table, files, two, true);
    EXPECT_TRUE(shown(" Merge with "));
    EXPECT_TRUE(shown("SAME.OUT"));
    EXPECT_TRUE(shown("Files contain unequal numbers of series"));
    // Three series were loaded before; the two new ones are kept unmerged, which makes 5.
    EXPECT_EQ(table.Count(), 5);
    EXPECT_FALSE(files.IsLoaded(two));
}

TEST_F(SeriesTest, MergingStopsAt45Columns) {
    std::string wide = "@", wideRow, other = "@", otherRow;
    for (int i = 1; i <= 40; ++i) {
        wide += " W" + std::to_string(i);
        wideRow += " 1";
    }
    for (int i = 1; i <= 10; ++i) {
        other += " N" + std::to_string(i);
        otherRow += " 2";
    }
    // The 40 columns are within the reader's limit of 43, so this load shows no message and no key
    // is queued for it.
    LoadDataFile(table, files, file("WIDE.OUT", wide + "\n" + wideRow + "\n" + wideRow + "\n"),
                 false);
    keys({"Space"});
    const int n = file("NEW.OUT", other + "\n" + otherRow + "\n" + otherRow + "\n");
    LoadDataFile(table, files, n, true);
    ASSERT_EQ(table.Count(), 1);
    // The merge limit is higher than the reader's: 40 columns leave room for 5 of the 10 new ones,
    // N1 to N5, and the rest are dropped.
    EXPECT_EQ(table.At(1).columnCount, 45);
    EXPECT_EQ(table.At(1).names[44], "N5");
    EXPECT_EQ(table.At(1).values.Get(2, 45), 2);
    EXPECT_TRUE(shown("Can only hold a maximum of  45 data columns"));
}

TEST_F(SeriesTest, SampleOutputAndObservedFiles) {
    const fs::path soybean = vortatest::runSoybeanSample(dir_, {1});
    // The files are named below without a directory, so the sample's directory has to be the
    // current one.
    fs::current_path(soybean);
    const struct {
        const char* file;
        std::vector<std::string> titles;
    } cases[] = {
        {"VRKL9101.SBG",
         {"RUN   1        : IRRIGATED, 76 CM ROWS", "RUN   2        : RAINFED, 76 CM ROWS",
          "RUN   3        : IRRIGATED, 38 CM, EARLY", "RUN   4        : RAINFED, AUTO PLANTING",
          "RUN   5        : IRRIGATED, +1.5C, 450 PPM"}},
        {"VRKL9101.SBT",
         {"EXP. DATA (T): VRKL9101SB SOYBEAN ROW SPACING AND IRRIGATION, KELLA 1991",
          "EXP. DATA (T): VRKL9101SB SOYBEAN ROW SPACING AND IRRIGATION, KELLA 1991"}},
    };
    for (const auto& c : cases) {
        SeriesTable t;
        // Calls the reader without the file list or the screen, so its status and count of kept
        // series can be checked directly.
        const ReadResult r = ReadDataFile(t, c.file);
        EXPECT_EQ(r.status, kReadOk) << c.file;
        EXPECT_EQ(r.kept, static_cast<int>(c.titles.size())) << c.file;
        std::vector<std::string> got;
        for (int n = 1; n <= t.Count(); ++n) got.push_back(t.At(n).title);
        // Both sides are cut to 70 characters, so what follows in a longer title is not compared.
        // The observed-data title has 72 and is compared up to the "19" of its year.
        for (auto& g : got) g = g.substr(0, 70);
        std::vector<std::string> want;
        for (const auto& w : c.titles) want.push_back(w.substr(0, 70));
        EXPECT_EQ(got, want) << c.file;
    }
    SeriesTable t;
    ReadDataFile(t, "VRKL9101.SBT");
    ASSERT_EQ(t.Count(), 2);
    // The two blocks share a title but differ in length, and the second has just the two rows that
    // a series needs.
    EXPECT_EQ(t.At(1).values.RowCount(), 15);
    EXPECT_EQ(t.At(2).values.RowCount(), 2);
    EXPECT_EQ(t.At(2).Column("LAID"), 4);
}

}  // namespace
