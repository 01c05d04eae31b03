// The unit table on real files in a scratch directory.
#include "fortio/units.hpp"

#include "dos/dos.hpp"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>

namespace {

namespace fs = std::filesystem;
using fortio::OpenStatus;

// Checks opening, reading, writing, repositioning and closing units against real files. Before a
// test body runs, a fresh scratch directory becomes the working directory, so the bare file names
// in the tests land there. Tests lay down input with put, act through units_, then compare either
// the bytes on disk (contents) or the records the unit hands out (line). The two can differ: a
// written record may still wait in the unit's buffer, so a test that checks contents depends on a
// flush point or an immediate write before it.
class UnitsTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // mkdtemp replaces the X's in place, so the template must be a writable string; dir_ takes
        // the name only after that.
        std::string tmpl = (fs::temp_directory_path() / "fortio-units-XXXXXX").string();
        ASSERT_NE(::mkdtemp(tmpl.data()), nullptr);
        dir_ = tmpl;
        // Saved before the change of directory, since TearDown has to go back there.
        home_ = fs::current_path();
        fs::current_path(dir_);
    }
    void TearDown() override {
        // The units are closed while their files still exist, and the directory is left before it
        // is removed, so the process does not end up standing in a deleted one.
        units_.closeAll();
        fs::current_path(home_);
        fs::remove_all(dir_);
    }

    // The stream is a temporary and closes at the end of the statement, so the text is on disk
    // before a unit opens it. Binary mode keeps CR and Ctrl-Z as given; an existing file is
    // overwritten.
    static void put(const std::string& name, const std::string& text) {
        std::ofstream(name, std::ios::binary) << text;
    }
    // Reads past the unit table, so records still in a buffer do not show. A missing file gives an
    // empty string, the same as an empty file.
    static std::string contents(const std::string& name) {
        std::ifstream in(name, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }
    // A failed read comes back as its status in angle brackets, so one comparison covers both
    // outcomes. Width 0 leaves the record at its own length; otherwise it is cut or padded with
    // blanks.
    std::string line(int unit, size_t width = 0) {
        std::string s;
        const int stat = units_.readLine(unit, s, width);
        return stat == fortio::kOk ? s : "<" + std::to_string(stat) + ">";
    }

    fs::path dir_;
    fs::path home_;
    fortio::Units units_;
};

// The text line gives for status -1, the end of the file.
const std::string kEnd = "<-1>";

TEST_F(UnitsTest, OpenStatuses) {
    EXPECT_EQ(units_.open(10, "MISSING.DAT", OpenStatus::Old), fortio::kOpenFailed);
    EXPECT_FALSE(units_.isOpen(10));

    put("HAVE.DAT", "one\ntwo\n");
    // The refusal comes before the file is touched: unit 13 below still reads "one" from it.
    EXPECT_EQ(units_.open(11, "HAVE.DAT", OpenStatus::New), fortio::kOpenFailed);
    EXPECT_FALSE(units_.isOpen(11));

    ASSERT_EQ(units_.open(12, "FRESH.DAT", OpenStatus::New), fortio::kOk);
    // A new file is created by the open itself, not by the first write.
    EXPECT_TRUE(fs::exists("FRESH.DAT"));
    EXPECT_EQ(line(12), kEnd);

    ASSERT_EQ(units_.open(13, "HAVE.DAT", OpenStatus::Unknown), fortio::kOk);
    EXPECT_EQ(line(13), "one");
    ASSERT_EQ(units_.open(14, "MADE.DAT", OpenStatus::Unknown), fortio::kOk);
    EXPECT_TRUE(fs::exists("MADE.DAT"));

    // Unit 13 still has HAVE.DAT open. Once it is closed, unit 15 is alone on the file and buffers
    // its record until its own close.
    units_.closeAll();
    ASSERT_EQ(units_.open(15, "HAVE.DAT", OpenStatus::Append), fortio::kOk);
    // Opening for appending looks only at the file's tail. Asking for the position makes the unit
    // read the records, and it then stands after the second.
    EXPECT_EQ(units_.position(15), 2);
    ASSERT_EQ(units_.writeLine(15, "three"), fortio::kOk);
    units_.close(15);
    EXPECT_EQ(contents("HAVE.DAT"), "one\ntwo\nthree\n");

    ASSERT_EQ(units_.open(16, "HAVE.DAT", OpenStatus::Replace), fortio::kOk);
    EXPECT_EQ(contents("HAVE.DAT"), "");
    EXPECT_EQ(line(16), kEnd);
}

TEST_F(UnitsTest, ExistingFileFoundCaseBlind) {
    put("Mixed.Txt", "hello\n");
    ASSERT_EQ(units_.open(21, "MIXED.TXT", OpenStatus::Old), fortio::kOk);
    EXPECT_EQ(units_.name(21), "MIXED.TXT");
    EXPECT_EQ(units_.hostPath(21).filename(), "Mixed.Txt");
    EXPECT_EQ(line(21), "hello");
    // Writing to it goes to the same file, not to a second one in upper case.
    ASSERT_EQ(units_.open(22, "MIXED.TXT", OpenStatus::Append), fortio::kOk);
    // Unit 21 is still connected to the same host file, so both units count as shared and the
    // record goes to disk at once, without a flush here.
    ASSERT_EQ(units_.writeLine(22, "again"), fortio::kOk);
    EXPECT_EQ(contents("Mixed.Txt"), "hello\nagain\n");
    EXPECT_FALSE(fs::exists("MIXED.TXT"));
}

TEST_F(UnitsTest, LineEndsCtrlZAndWidth) {
    put("DOS.TXT", "first\r\n\r\nabcdef\n\x1A");
    ASSERT_EQ(units_.open(1, "DOS.TXT", OpenStatus::Old), fortio::kOk);
    // "first" has 5 characters and is padded to 8; further down, width 3 cuts "abcdef" to "abc".
    // The CR belongs to the line end, not to the record.
    EXPECT_EQ(line(1, 8), "first   ");
    EXPECT_EQ(line(1), "");
    EXPECT_EQ(line(1, 3), "abc");
    EXPECT_EQ(line(1), kEnd);  // the line holding only Ctrl-Z is no record

    put("TAIL.TXT", "x\r\ny\x1A");
    ASSERT_EQ(units_.open(2, "TAIL.TXT", OpenStatus::Old), fortio::kOk);
    EXPECT_EQ(line(2), "x");
    EXPECT_EQ(line(2), "y");
    EXPECT_EQ(line(2), kEnd);
    // Appending after a Ctrl-Z or a last line without its line end.
    ASSERT_EQ(units_.writeLine(2, "z"), fortio::kOk);
    // A file ending in Ctrl-Z cannot simply be appended to, so the first write rewrites it from
    // the records in memory. That drops the mark and turns CR LF into LF.
    EXPECT_EQ(contents("TAIL.TXT"), "x\ny\nz\n");

    EXPECT_EQ(line(99), "<" + std::to_string(fortio::kNotOpen) + ">");
}

TEST_F(UnitsTest, BackspaceRewindAndPosition) {
    put("SEQ.DAT", "r1\nr2\nr3\n");
    ASSERT_EQ(units_.open(5, "SEQ.DAT", OpenStatus::Old), fortio::kOk);
    EXPECT_EQ(line(5), "r1");
    EXPECT_EQ(line(5), "r2");
    // The position is the number of records before the next one to read.
    EXPECT_EQ(units_.position(5), 2);
    units_.backspace(5);
    EXPECT_EQ(units_.position(5), 1);
    EXPECT_EQ(line(5), "r2");
    units_.rewind(5);
    units_.backspace(5);  // at the start: stays there
    EXPECT_EQ(line(5), "r1");
}

TEST_F(UnitsTest, FormattedAndListReadsFromTheFile) {
    put("IN.DAT", "head\n 12 34\n  5\n x\n1 2 3\n4\n");
    ASSERT_EQ(units_.open(21, "IN.DAT", OpenStatus::Old), fortio::kOk);
    EXPECT_EQ(line(21), "head");

    int32_t a = 0, b = 0, c = 0, d = 0;
    ASSERT_TRUE(units_.read(21, "(2I3)", {&a, &b}));
    EXPECT_EQ(a, 12);
    EXPECT_EQ(b, 34);

    // The bad field is in record 4 of the file, reached through '/'.
    const fortio::ReadResult bad = units_.read(21, "(I3/I2)", {&c, &d});
    EXPECT_EQ(bad.stat, fortio::kBadField);
    // Two records were consumed before this read, and the bad field is in the second record of the
    // read itself: 2 + 2 = 4.
    EXPECT_EQ(bad.record, 4);
    EXPECT_EQ(bad.column, 1);
    // The field converted before the failure keeps its value. The failed read has also used up
    // record 4, so the list read goes on with "1 2 3".
    EXPECT_EQ(c, 5);

    // A list read takes what it needs and the rest of its last record.
    ASSERT_TRUE(units_.readList(21, {&a, &b}));
    EXPECT_EQ(b, 2);
    // The unused 3 is dropped with its record.
    EXPECT_EQ(line(21), "4");
    EXPECT_EQ(units_.read(21, "(I3)", {&a}).stat, fortio::kEnd);
}

TEST_F(UnitsTest, WrittenRecordsReadBack) {
    ASSERT_EQ(units_.open(30, "OUT.OUT", OpenStatus::New), fortio::kOk);
    // The slash ends a record, so this one call writes two.
    ASSERT_EQ(units_.writef(30, "('*RUN ',I3/1X,F6.2,1X,A4)", 7, 2.5f, "MAIZ"), fortio::kOk);
    ASSERT_EQ(units_.writeLine(30, "end"), fortio::kOk);
    units_.close(30);
    EXPECT_EQ(contents("OUT.OUT"), "*RUN   7\n   2.50 MAIZ\nend\n");

    ASSERT_EQ(units_.open(30, "OUT.OUT", OpenStatus::Old), fortio::kOk);
    int32_t run = 0;
    float x = 0;
    std::string crop;
    // 5X skips "*RUN " and I3 takes the "  7" after it.
    ASSERT_TRUE(units_.read(30, "(5X,I3/1X,F6.2,1X,A4)", {&run, &x, &crop}));
    EXPECT_EQ(run, 7);
    EXPECT_EQ(x, 2.5f);
    EXPECT_EQ(crop, "MAIZ");
}

TEST_F(UnitsTest, WrittenRecordsReachTheFileAtEveryFlushPoint) {
    // Each flush point hands what was written before it to the file,
    // whatever is still to come.
    const struct {
        const char* point;
        // What is done to the table after the two writes; it alone must bring them to disk.
        std::function<void(fortio::Units&)> flush;
    } points[] = {
        {"flush of the unit", [](fortio::Units& u) { EXPECT_EQ(u.flush(31), fortio::kOk); }},
        {"flush of every table", [](fortio::Units&) { fortio::flushAll(); }},
        {"close", [](fortio::Units& u) { EXPECT_EQ(u.close(31), fortio::kOk); }},
        {"step back", [](fortio::Units& u) { u.backspace(31); }},
        {"rewind", [](fortio::Units& u) { u.rewind(31); }},
        {"another program started", [](fortio::Units&) { EXPECT_EQ(dos::run("/bin/true", {}), 0); }},
        {"end of the table", [](fortio::Units& u) { u.closeAll(); }},
    };
    for (const auto& p : points) {
        SCOPED_TRACE(p.point);
        fortio::Units units;
        ASSERT_EQ(units.open(31, "LIVE.OUT", OpenStatus::Replace), fortio::kOk);
        ASSERT_EQ(units.writeLine(31, "day 1"), fortio::kOk);
        ASSERT_EQ(units.writef(31, "('day',I2)", 2), fortio::kOk);
        p.flush(units);
        // Checked while units is still alive, so its destructor cannot be what wrote the records.
        // Replace emptied the file at the start of the pass, so an earlier pass cannot supply them
        // either.
        EXPECT_EQ(contents("LIVE.OUT"), "day 1\nday 2\n");
    }
}

TEST_F(UnitsTest, ProgramEndingThroughExitLeavesItsRecordsAndNotItsParents) {
    // The parent's record waits in its buffer while a child process (the
    // death test's) writes its own and ends through std::exit: the child's
    // records are in its file, the parent's record is written once, by the
    // parent.
    ASSERT_EQ(units_.open(40, "PARENT.OUT", OpenStatus::Replace), fortio::kOk);
    ASSERT_EQ(units_.writeLine(40, "parent"), fortio::kOk);
    // The child inherits a copy of the parent's buffer. The exit handler skips files whose owner
    // is another process, otherwise "parent" would be written twice. Exit code 3 also proves that
    // the child's open worked, as a failed one ends with 1.
    EXPECT_EXIT(
        {
            // A table that std::exit does not destroy, as one on main's stack.
            auto* child = new fortio::Units;
            if (child->open(41, "CHILD.OUT", OpenStatus::Replace) != fortio::kOk) std::exit(1);
            for (int day = 1; day <= 3; ++day) child->writef(41, "('day',I2)", day);
            std::exit(3);
        },
        testing::ExitedWithCode(3), "");
    EXPECT_EQ(contents("CHILD.OUT"), "day 1\nday 2\nday 3\n");
    units_.close(40);
    EXPECT_EQ(contents("PARENT.OUT"), "parent\n");
}

TEST_F(UnitsTest, AppendingKeepsWhatTheFileHolds) {
    // An existing file opened for appending, the records "c" and "d"
    // written: what the file holds then, and what a step back reads.
    const std::string lineEnds(600, '\n');
    // 600 line ends are more than the 512 bytes of tail examined on opening, so the tail cannot
    // tell and the file is read. Files fit for appending keep their old bytes, CR LF included; the
    // others are rewritten with LF.
    const struct {
        const char* what;
        std::string before, after;
    } cases[] = {
        {"empty file", "", "c\nd\n"},
        {"records with their line ends", "a\nb\n", "a\nb\nc\nd\n"},
        {"CR LF line ends", "a\r\nb\r\n", "a\r\nb\r\nc\nd\n"},
        {"last line without its line end", "a\nb", "a\nb\nc\nd\n"},
        {"last line ending in CR only", "a\nb\r", "a\nb\nc\nd\n"},
        {"Ctrl-Z end mark", "a\nb\n\x1A", "a\nb\nc\nd\n"},
        {"Ctrl-Z and a line end", "a\nb\n\x1A\r\n", "a\nb\nc\nd\n"},
        {"a long tail of empty lines", "a" + lineEnds, "a" + lineEnds + "c\nd\n"},
        {"only empty lines, many", lineEnds, lineEnds + "c\nd\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        put("OLD.OUT", c.before);
        ASSERT_EQ(units_.open(50, "OLD.OUT", OpenStatus::Append), fortio::kOk);
        EXPECT_EQ(line(50), kEnd);
        ASSERT_EQ(units_.writeLine(50, "c"), fortio::kOk);
        ASSERT_EQ(units_.writeLine(50, "d"), fortio::kOk);
        EXPECT_EQ(line(50), kEnd);
        // The step back also flushes, which is why the contents check below sees both records
        // before the close.
        units_.backspace(50);
        EXPECT_EQ(line(50), "d");
        EXPECT_EQ(contents("OLD.OUT"), c.after);
        units_.close(50);
        EXPECT_EQ(contents("OLD.OUT"), c.after);
    }

    // The record position counts the records the file held.
    put("COUNT.OUT", "1\n2\n3\n");
    ASSERT_EQ(units_.open(51, "COUNT.OUT", OpenStatus::Append), fortio::kOk);
    ASSERT_EQ(units_.writeLine(51, "4"), fortio::kOk);
    // The unit has not read its file yet, so "4" is only in the buffer. The load flushes first and
    // then reads, which gives 3 + 1 = 4; after that, the position follows the records in memory.
    EXPECT_EQ(units_.position(51), 4);
    ASSERT_EQ(units_.writeLine(51, "5"), fortio::kOk);
    EXPECT_EQ(units_.position(51), 5);
    units_.rewind(51);
    EXPECT_EQ(line(51), "1");
    units_.close(51);
    EXPECT_EQ(contents("COUNT.OUT"), "1\n2\n3\n4\n5\n");
}

TEST_F(UnitsTest, TwoUnitsOnOneFileKeepTheOrderOfTheirRecords) {
    ASSERT_EQ(units_.open(60, "BOTH.OUT", OpenStatus::Replace), fortio::kOk);
    ASSERT_EQ(units_.writeLine(60, "first"), fortio::kOk);
    fortio::Units other;
    // "first" is still in unit 60's buffer. This open searches all live tables, flushes that
    // record and marks both units as shared, so later records go out one by one in the order
    // written.
    ASSERT_EQ(other.open(61, "BOTH.OUT", OpenStatus::Append), fortio::kOk);
    ASSERT_EQ(other.writeLine(61, "second"), fortio::kOk);
    ASSERT_EQ(units_.writeLine(60, "third"), fortio::kOk);
    ASSERT_EQ(other.writeLine(61, "fourth"), fortio::kOk);
    other.closeAll();
    units_.closeAll();
    EXPECT_EQ(contents("BOTH.OUT"), "first\nsecond\nthird\nfourth\n");
}

TEST_F(UnitsTest, RecordThatCannotReachTheFileIsReported) {
    // A file that takes no data: the failure shows at the latest when the
    // unit is flushed or closed, and in every write after it.
    fs::create_symlink("/dev/full", "FULL.OUT");
    ASSERT_EQ(units_.open(70, "FULL.OUT", OpenStatus::Append), fortio::kOk);
    // The status is left unchecked because the record only enters the buffer; the failure appears
    // when the flush tries to write it.
    units_.writeLine(70, "lost");
    EXPECT_EQ(units_.flush(70), fortio::kWriteFailed);
    // The failure sticks to the unit even though the flush has emptied the buffer.
    EXPECT_EQ(units_.writeLine(70, "lost too"), fortio::kWriteFailed);
    EXPECT_EQ(units_.close(70), fortio::kWriteFailed);

    ASSERT_EQ(units_.open(71, "FULL.OUT", OpenStatus::Append), fortio::kOk);
    units_.writeLine(71, "lost");
    // With no flush before it, the close is the first to meet the error and has to return it.
    EXPECT_EQ(units_.close(71), fortio::kWriteFailed);
}

TEST_F(UnitsTest, WritingInTheMiddleEndsTheFileThere) {
    put("MID.DAT", "r1\r\nr2\r\nr3\r\n");
    ASSERT_EQ(units_.open(7, "MID.DAT", OpenStatus::Old), fortio::kOk);
    EXPECT_EQ(line(7), "r1");
    EXPECT_EQ(line(7), "r2");
    units_.backspace(7);
    // One record lies before the index, so r2 and r3 are dropped and the file is rewritten as r1
    // and new. A rewrite flushes at once, so the disk can be checked directly.
    ASSERT_EQ(units_.writeLine(7, "new"), fortio::kOk);
    EXPECT_EQ(contents("MID.DAT"), "r1\nnew\n");
    EXPECT_EQ(line(7), kEnd);
    ASSERT_EQ(units_.writeLine(7, "more"), fortio::kOk);
    // "more" was written at the end and only buffered; the rewind sends it to the file.
    units_.rewind(7);
    EXPECT_EQ(line(7), "r1");
    EXPECT_EQ(line(7), "new");
    EXPECT_EQ(line(7), "more");
    EXPECT_EQ(contents("MID.DAT"), "r1\nnew\nmore\n");
}

TEST_F(UnitsTest, CloseKeepsOrDeletes) {
    ASSERT_EQ(units_.open(8, "KEEP.DAT", OpenStatus::New), fortio::kOk);
    ASSERT_EQ(units_.open(9, "GONE.DAT", OpenStatus::New), fortio::kOk);
    units_.close(8);
    units_.close(9, true);
    units_.close(9);  // not open: nothing happens
    EXPECT_TRUE(fs::exists("KEEP.DAT"));
    EXPECT_FALSE(fs::exists("GONE.DAT"));
    EXPECT_FALSE(units_.isOpen(8));
    EXPECT_EQ(units_.writeLine(8, "x"), fortio::kNotOpen);
    {
        // The inner scope ends the table without a close, so its destructor has to write the
        // record.
        fortio::Units other;
        ASSERT_EQ(other.open(1, "KEEP.DAT", OpenStatus::Append), fortio::kOk);
        ASSERT_EQ(other.writeLine(1, "kept"), fortio::kOk);
    }
    EXPECT_EQ(contents("KEEP.DAT"), "kept\n");
}

}  // namespace
