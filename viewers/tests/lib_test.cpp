/*
 * Checks the number tables, lists, conversions, line splitting and file routines against small
 * literal cases. Rows, columns, items and text positions count from 1. The pending message and the
 * missing value are state shared by the whole process: a waiting message stops a table from
 * storing, and reads outside a table return the missing value last set. Tests that depend on
 * either use a fixture that resets both. The file tests run with a scratch directory as the
 * current directory.
 */
#include <sys/stat.h>

#include <ctime>
#include <fcntl.h>
#include <gtest/gtest.h>

#include "dos/dos.hpp"
#include "kebplot_lib.hpp"
#include "vorta/testing.hpp"

using namespace kebplot;
namespace fs = std::filesystem;

namespace {

// Taking the message is what clears it, so the returned text is dropped. It is done on both sides
// of a test because a message left waiting would turn later Put calls into no-ops. The tests
// compare with a literal -99, hence the fixed missing value.
struct PendingCleared : testing::Test {
    void SetUp() override {
        TakePendingMessage();
        SetMissingValue(-99);
    }
    void TearDown() override { TakePendingMessage(); }
};

using RealArrayTest = PendingCleared;

TEST_F(RealArrayTest, PutOnAnEmptyTableFillsTheRowsAndTheShortRow) {
    TRealArray t;
    t.Put(3, 4, 7.5);
    EXPECT_EQ(t.RowCount(), 3);
    EXPECT_EQ(t.ColumnCount(), 4);
    EXPECT_EQ(t.Get(1, 1), -99);
    // Row 1 exists but holds nothing: the -99 read from it above comes from reading past its end,
    // while row 3 really stores fillers ahead of its 7.5.
    EXPECT_EQ(t.GetRow(1).Count(), 0);
    for (int c = 1; c <= 3; ++c) EXPECT_EQ(t.Get(3, c), -99) << c;
    EXPECT_EQ(t.Get(3, 4), 7.5);
    EXPECT_EQ(t.Get(3, 5), -99);
    EXPECT_EQ(t.Get(4, 1), -99);
    // Replacing a value keeps the row's length.
    t.Put(3, 2, 1.25);
    EXPECT_EQ(t.Get(3, 2), 1.25);
    EXPECT_EQ(t.GetRow(3).Count(), 4);
}

TEST_F(RealArrayTest, LimitsAndPendingMessageStopStoring) {
    TRealArray t;
    t.SetMaxRows(2);
    t.SetMaxColumns(3);
    t.Put(3, 1, 1);
    t.Put(1, 4, 1);
    t.Put(0, 1, 1);
    EXPECT_EQ(t.RowCount(), 0);
    TRealVector v;
    for (double x : {1.0, 2.0, 3.0}) v.Append(x);
    t.AddRow(v);
    t.AddRow(v);
    t.AddRow(v);  // beyond the maximum rows
    EXPECT_EQ(t.RowCount(), 2);
    t.InsertRow(-5, v);  // taken as row 1; the last row drops off
    EXPECT_EQ(t.RowCount(), 2);
    t.AddColumn(1, v);  // rows 1-2 take the values; no third row beyond the maximum
    EXPECT_EQ(t.Get(1, 1), 1);
    // Row 2 was 1, 2, 3 and becomes 2, 1, 2, the 3 being pushed past the column limit. Row 1 would
    // start with 1 even without the insert, so this line is the one that shows it.
    EXPECT_EQ(t.Get(2, 1), 2);
    EXPECT_EQ(t.RowCount(), 2);
    EXPECT_EQ(t.ColumnCount(), 3);  // the fourth column dropped
    SetPendingMessage("busy");
    t.Put(1, 1, 42);
    t.InsertRow(1, v);
    EXPECT_NE(t.Get(1, 1), 42);
}

TEST_F(RealArrayTest, ColumnsInsertDeleteAndCopy) {
    TRealArray t;
    t.Put(1, 1, 10);
    t.Put(2, 3, 23);
    TRealVector col;
    col.Append(5);
    col.Append(6);
    col.Append(7);
    // Before this the rows are 10 and -99, -99, 23. Afterwards they are 10, 5 and -99, 6, -99, 23,
    // and a third row, -99, 7, is made because the column is longer than the table.
    t.AddColumn(2, col);
    // Row 1 was short: filled with the missing value before column 2.
    EXPECT_EQ(t.Get(1, 2), 5);
    EXPECT_EQ(t.Get(2, 1), -99);
    EXPECT_EQ(t.Get(2, 2), 6);
    EXPECT_EQ(t.Get(2, 4), 23);
    EXPECT_EQ(t.Get(3, 1), -99);
    EXPECT_EQ(t.Get(3, 2), 7);
    // A column counts the rows long enough to reach it, whatever they hold. Only row 2 has a
    // fourth value; after the delete below, column 1 counts 3 although two of its values are -99.
    EXPECT_EQ(t.GetColumn(4).Count(), 1);
    t.DeleteColumn(2);
    EXPECT_EQ(t.Get(2, 3), 23);
    EXPECT_EQ(t.GetColumn(1).Count(), 3);
    t.DeleteRow(1);
    EXPECT_EQ(t.RowCount(), 2);
    EXPECT_EQ(t.Get(1, 3), 23);
    t.Clear();
    EXPECT_EQ(t.RowCount(), 0);
}

TEST(ItemListTest, InsertDeleteExchangeMove) {
    TItemList<int> l;
    l.Insert(2);
    l.AtInsert(0, 1);   // front
    l.AtInsert(99, 4);  // appended
    l.AtInsert(3, 3);
    auto all = [&] {
        std::string s;
        for (int i = 1; i <= l.Count(); ++i) s += std::to_string(*l.At(i));
        return s;
    };
    EXPECT_EQ(all(), "1234");
    l.Exchange(1, 4);
    EXPECT_EQ(all(), "4231");
    // The item is taken out before it goes back in: 4231 without its first 4 is 231, and position
    // 4 is then the end.
    l.Move(1, 4);
    EXPECT_EQ(all(), "2314");
    EXPECT_EQ(l.AtDelete(2), 3);
    EXPECT_FALSE(l.AtDelete(9).has_value());
    EXPECT_EQ(l.At(0), nullptr);
    EXPECT_FALSE(l.ValidIndex(4));
}

TEST_F(PendingCleared, RealVectorSlots) {
    TRealVector v;
    v.Append(1.5);
    v.Append(2.5);
    // Freeing empties the slot without closing the gap: slot 1 then reads 0, not the missing
    // value, and 2.5 stays in slot 2.
    v.FreeAt(1);
    EXPECT_EQ(v.Get(1), 0);
    EXPECT_EQ(v.Get(2), 2.5);
    EXPECT_EQ(v.Get(3), -99);
    v.Put(3, 9);  // invalid index: ignored
    EXPECT_EQ(v.Count(), 2);
}

TEST_F(PendingCleared, PendingMessageKeepsEightyCharacters) {
    SetPendingMessage(std::string(90, 'x'));
    EXPECT_TRUE(MessagePending());
    EXPECT_EQ(TakePendingMessage().size(), 80u);
    EXPECT_FALSE(MessagePending());
    EXPECT_EQ(TakePendingMessage(), "");
}

TEST(NumberTest, StrToReal) {
    // A bare leading or trailing point is accepted, yet -.5 is refused. The C library's strtod
    // would read inf, 0x10 and -.5 as numbers, so it cannot simply replace StrToReal. 1e lacks
    // exponent digits and 1e999 overflows a double.
    const struct {
        const char* text;
        std::optional<double> value;
    } cases[] = {{".5", 0.5},    {"5.", 5.0},         {"1,5", std::nullopt}, {"  -2.25e1 ", -22.5},
                 {"", std::nullopt}, {"abc", std::nullopt}, {"1e", std::nullopt}, {"inf", std::nullopt},
                 {"+7", 7.0},    {"0x10", std::nullopt}, {"1e999", std::nullopt}, {"-.5", std::nullopt}};
    for (const auto& c : cases) EXPECT_EQ(StrToReal(c.text), c.value) << c.text;
}

TEST(NumberTest, PowerLogsRoundingAndSmallRoutines) {
    EXPECT_DOUBLE_EQ(POWER(10, -2), 0.01);
    EXPECT_EQ(POWER(0, 3), 0);
    EXPECT_EQ(POWER(7, 0), 1);
    EXPECT_DOUBLE_EQ(POWER(2, 10), 1024);
    // The logarithm of the absolute value is rounded down, not towards zero: 0.05 has a log10 of
    // about -1.3 and gives -2. Zero, which has none, gives 0.
    const struct {
        double x;
        int log;
    } logs[] = {{950, 2}, {0.05, -2}, {0, 0}, {1, 0}, {-1000, 3}, {0.5, -1}, {9.99, 0}};
    for (const auto& c : logs) EXPECT_EQ(IntLog10(c.x), c.log) << c.x;
    EXPECT_EQ(Floor(-1.5), -2);
    EXPECT_EQ(Ceiling(-1.5), -1);
    EXPECT_EQ(Floor(3), 3);
    EXPECT_EQ(Ceiling(3), 3);
    EXPECT_TRUE(Between(2, 3, 1));
    EXPECT_TRUE(Between(3, 1, 3));
    EXPECT_FALSE(Between(0.9, 1, 3));
    EXPECT_EQ(Sign(0), 1);
    EXPECT_EQ(Sign(-0.1), -1);
    const struct {
        int year, days;
    } years[] = {{1996, 366}, {1997, 365}, {1900, 365}, {2000, 365}, {2004, 366}};
    for (const auto& c : years) EXPECT_EQ(DaysInYear(c.year), c.days) << c.year;
}

TEST(NumberTest, PowerOfANegativeBaseHaltsWithExitCodeOne) {
    EXPECT_EXIT(POWER(-2, 0.5), testing::ExitedWithCode(1), "Negative base in POWER function");
}

TEST(TextTest, Routines) {
    EXPECT_EQ(HexAddress(0x1234ABCD), "1234:ABCD");
    EXPECT_EQ(HexAddress(0xF), "0000:000F");
    EXPECT_EQ(MonthName(1), "Jan");
    EXPECT_EQ(MonthName(12), "Dec");
    EXPECT_EQ(MonthName(0), "");
    EXPECT_EQ(MonthName(13), "");
    EXPECT_EQ(Trim(" \tab c\t "), "ab c");
    EXPECT_EQ(FirstNonBlank("  x"), 'x');
    EXPECT_EQ(FirstNonBlank(" \t"), '\0');
    EXPECT_TRUE(IsBlank("\t "));
    EXPECT_EQ(SafeCopy("abcdef", 2, 3), "bcd");
    EXPECT_EQ(SafeCopy("abcdef", 5, 9), "ef");
    EXPECT_EQ(SafeCopy("abc", 4, 1), "");
    EXPECT_EQ(SafeCopy("abc", 1, 0), "");
    EXPECT_EQ(UpperCase("a1z"), "A1Z");
    std::string t = "a\tb";
    TabsToBlanks(t);
    EXPECT_EQ(t, "a b");
}

using LineSplitTest = PendingCleared;

TEST_F(LineSplitTest, SeparatorsQuotesAndWidths) {
    TLineSplit s;
    s.Split(R"(a, "b c", 'd')");
    ASSERT_EQ(s.Count(), 3);
    EXPECT_EQ(s.Item(1), "a");
    EXPECT_EQ(s.Item(2), "b c");
    EXPECT_EQ(s.Item(3), "d");
    // One past the last item reads as empty and leaves no message, unlike the negative number in
    // the next test.
    EXPECT_EQ(s.Item(4), "");
    EXPECT_FALSE(MessagePending());
    s.Split("1.5\t.5 x");
    EXPECT_EQ(s.ItemAsReal(2), 0.5);
    EXPECT_EQ(s.ItemAsReal(3), -99);
    EXPECT_EQ(s.ItemAsInteger(1), 2);
    // A width above 0 cuts by length instead of at separators, here abc, def, gh; 0 goes back to
    // separators.
    s.SetWidth(3);
    s.Split("abcdefgh");
    ASSERT_EQ(s.Count(), 3);
    EXPECT_EQ(s.Item(3), "gh");
    s.SetWidth(0);
    std::string many;
    for (int i = 0; i < 120; ++i) many += "x ";
    s.Split(many);
    EXPECT_EQ(s.Count(), 100);
}

TEST_F(LineSplitTest, BadItemNumbersLeaveAMessage) {
    TLineSplit s;
    s.Item(1);
    EXPECT_EQ(TakePendingMessage(), "TLineSplit: no chop information");
    s.Split("a b");
    s.Item(-1);
    EXPECT_EQ(TakePendingMessage(), "TLineSplit: invalid item number");
}

TEST(FileNameTest, DirAndNameParts) {
    // The directory keeps its case and closing separator, and a bare drive gains a backslash; the
    // name part is put in upper case.
    const struct {
        const char* name;
        const char* dir;
        const char* base;
    } cases[] = {{"C:\\DATA\\X.SBT", "C:\\DATA\\", "X.SBT"},
                 {"c:x.sbt", "c:\\", "X.SBT"},
                 {"X.SBT", "", "X.SBT"},
                 {"/home/ana/run.sbt", "/home/ana/", "RUN.SBT"},
                 {"C:", "C:\\", ""}};
    for (const auto& c : cases) {
        EXPECT_EQ(DirPart(c.name), c.dir) << c.name;
        EXPECT_EQ(NamePart(c.name), c.base) << c.name;
    }
}

class FileRoutinesTest : public vortatest::ScratchDirTest {};

TEST_F(FileRoutinesTest, DatesExistenceAndDirectories) {
    vortatest::writeText(dir_ / "wheat.sbt", "x\n");
    std::tm tm{};
    tm.tm_year = 97;
    tm.tm_mon = 2;
    tm.tm_mday = 5;
    tm.tm_hour = 14;
    tm.tm_min = 7;
    tm.tm_sec = 9;
    // Years count from 1900 and months from 0, so 97 and 2 mean March 1997. With -1 mktime works
    // out daylight saving itself; a fixed value could shift the expected hour.
    tm.tm_isdst = -1;
    const std::time_t t = std::mktime(&tm);
    const struct timespec times[2] = {{t, 0}, {t, 0}};
    ASSERT_EQ(::utimensat(AT_FDCWD, (dir_ / "wheat.sbt").c_str(), times, 0), 0);
    EXPECT_EQ(FileDateText("WHEAT.SBT"), "05-Mar-1997 14:07:09");
    EXPECT_EQ(FileDateText("none.sbt"), "");
    EXPECT_TRUE(FileExists("wheat.sbt"));
    EXPECT_FALSE(FileExists(""));
    EXPECT_FALSE(FileExists("none.sbt"));
    fs::create_directories(dir_ / "sub");
    EXPECT_FALSE(FileExists("sub"));
    // DirectoryExists writes to its argument, adding a backslash when the directory is found and
    // leaving the text alone otherwise, so a variable is needed.
    std::string sub = "sub";
    EXPECT_TRUE(DirectoryExists(sub));
    EXPECT_EQ(sub, "sub\\");
    std::string none = "nosuch";
    EXPECT_FALSE(DirectoryExists(none));
    EXPECT_EQ(none, "nosuch");
    EXPECT_EQ(fs::current_path(), dir_);
    EXPECT_TRUE(ChangeDir("SUB\\"));
    EXPECT_EQ(fs::current_path(), dir_ / "sub");
    const std::string cur = CurrentDir();
    EXPECT_EQ(cur.back(), '/');
    EXPECT_EQ(cur, UpperCase(dos::toDos(dir_ / "sub")) + "/");
    EXPECT_TRUE(ChangeDir(".."));
    std::string name = "WHEAT.SBT", where;
    EXPECT_TRUE(SearchPath(name, where));
    EXPECT_EQ(name, "WHEAT.SBT");
    EXPECT_EQ(where, CurrentDir());
    std::string missing = "NOSUCH.ZZZ";
    EXPECT_TRUE(LocateFile(missing));
    EXPECT_EQ(missing, "NOSUCH.ZZZ");
}

}  // namespace
