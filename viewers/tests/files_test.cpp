// The series graph program's date routines and file lists.
#include <gtest/gtest.h>

#include "expedit/core/explist.hpp"
#include "kebplot_files.hpp"
#include "kit_fixture.hpp"
#include "vorta/sample_run.hpp"

namespace fs = std::filesystem;
using namespace kebplot;
using kebplottest::KitDirTest;
using vortatest::writeText;

namespace {

TEST(Dates, DaysBetween) {
    const struct {
        int32_t a, b, days;
    } cases[] = {
        {98360, 99005, 10},
        {99005, 98360, -10},
        {95360, 96005, 10},
        {96360, 97005, 11},
        // Across the turn of the century: 2000 follows 1999, and was a leap year.
        {99360, 5, 10},
        {5, 99360, -10},
        {60, 366, 306},
        {99001, 1001, 731},
        {98120, 98130, 10},
        {98130, 98130, 0},
        // The missing value as a date: day -99 of year 0, counted plainly.
        {-99, 98120, 98 * 365 + 25 + 120 + 99},
    };
    for (const auto& c : cases) EXPECT_EQ(DaysBetween(c.a, c.b), c.days) << c.a << " " << c.b;
}

TEST(Dates, YYDDDToDateAndValidity) {
    const struct {
        int32_t date;
        int year, month, day;
        const char* text;
    } cases[] = {
        {97032, 1997, 2, 1, "1-Feb-97"},   {5032, 5, 2, 1, "1-Feb-5"},
        {91146, 1991, 5, 26, "26-May-91"}, {96366, 1996, 12, 31, "31-Dec-96"},
        {60, 0, 2, 29, "29-Feb-0"},        {98100, 1998, 4, 10, "10-Apr-98"},
        {21001, 1921, 1, 1, "1-Jan-21"},
    };
    for (const auto& c : cases) {
        const YYDDDDate d = YYDDDToDate(c.date);
        EXPECT_EQ(d.year, c.year) << c.date;
        EXPECT_EQ(d.month, c.month) << c.date;
        EXPECT_EQ(d.day, c.day) << c.date;
        EXPECT_EQ(d.text, c.text) << c.date;
    }
    const struct {
        int32_t date;
        bool valid;
    } valid[] = {{96366, true}, {97366, false}, {0, false},      {366, true},   {99365, true},
                 {1000, false}, {-99, false},   {100001, false}, {99999, false}};
    for (const auto& v : valid) EXPECT_EQ(ValidYYDDD(v.date), v.valid) << v.date;
    // The smallest date: years 00-49 come after 50-99.
    EXPECT_TRUE(DateBefore(99360, 5));
    EXPECT_TRUE(DateBefore(-99, 91146));
    EXPECT_FALSE(DateBefore(5, 99360));
}

class FileListTest : public KitDirTest {
  protected:
    // The names of the list without their directory.
    static std::vector<std::string> names(const TFileList& l) {
        std::vector<std::string> out;
        for (int i = 1; i <= l.Count(); ++i) out.push_back(NamePart(l.Name(i)));
        return out;
    }
    // An experiment list written by the experiment editor's codec.
    void expList(std::initializer_list<const char*> experiments) {
        std::string text(expedit::kExpLstHead);
        int n = 0;
        for (const char* e : experiments) text += expedit::expLstLine(++n, e, "SB", "TRIAL") + "\n";
        writeText(dir_ / "EXP.LST", text);
    }
};

TEST_F(FileListTest, ExperimentListAddsTheFilesOfItsExperiments) {
    for (const char* f :
         {"AAAA9001.SBT", "AAAA9001.MZT", "AAAA9002.SBT", "BBBB9101.SBT", "AAAA9001.SBA"})
        writeText(dir_ / f, std::string("*DATA OF ") + f + "\n@TRNO DATE\n");
    expList({"AAAA9001", "AAAA9002"});
    TExpFileList list;
    list.SetMask("*.??T");
    list.Scan();
    EXPECT_EQ(names(list), (std::vector<std::string>{"AAAA9001.MZT", "AAAA9001.SBT", "AAAA9002.SBT",
                                                     "BBBB9101.SBT"}));
    EXPECT_EQ(list.Title(2), "DATA OF AAAA9001.SBT");
    EXPECT_EQ(DirPart(list.Name(1)), CurrentDir());
    EXPECT_FALSE(MessagePending());
    // A mask that finds only BBBB's file: its extension brings the
    // experiments' files of that extension.
    TExpFileList narrow;
    narrow.SetMask("BBBB*.??T");
    narrow.Scan();
    EXPECT_EQ(names(narrow),
              (std::vector<std::string>{"AAAA9001.SBT", "AAAA9002.SBT", "BBBB9101.SBT"}));
    // The mask is left at the last generated name.
    EXPECT_EQ(NamePart(narrow.GetMask()), "AAAA9002.SBT");
    // Without an experiment list only the mask counts.
    fs::remove(dir_ / "EXP.LST");
    narrow.SetMask("BBBB*.??T");
    narrow.Clear();
    narrow.Scan();
    EXPECT_EQ(names(narrow), (std::vector<std::string>{"BBBB9101.SBT"}));
}

TEST_F(FileListTest, TitlePassKeepsFilesThatBeginWithATitle) {
    const struct {
        const char* name;
        const char* text;
        bool listed;
        const char* title;
    } cases[] = {
        {"BLANK.SBT", "\n*SECOND LINE\n", true, "SECOND LINE"},
        {"CRLF.SBT", "\r\n   \r\n*WITH CR LF\r\n", true, "WITH CR LF"},
        {"EMPTY.SBT", "", true, ""},
        {"HEADER.SBT", "\n@TRNO DATE\n*LATE TITLE\n", false, ""},
        {"DATA.SBT", "  1 91100 3.0\n", false, ""},
        {"INDENT.SBT", "   *INDENTED\n", true, "  *INDENTED"},
    };
    for (const auto& c : cases) writeText(dir_ / c.name, c.text);
    TExpFileList list;
    list.SetMask("*.SBT");
    list.Scan();
    for (const auto& c : cases) {
        const int i = list.Find(CurrentDir() + c.name);
        EXPECT_EQ(i > 0, c.listed) << c.name;
        if (i > 0) {
            EXPECT_EQ(list.Title(i), c.title) << c.name;
        }
    }
    // Scanning again marks every file not loaded.
    list.MarkLoaded(1);
    EXPECT_TRUE(list.IsLoaded(1));
    list.Scan();
    EXPECT_FALSE(list.IsLoaded(1));
}

TEST_F(FileListTest, ExperimentListErrorsStayPendingAndEmptyTheList) {
    writeText(dir_ / "AAAA9001.SBT", "*T\n");
    std::string many(expedit::kExpLstHead);
    for (int i = 1; i <= 31; ++i)
        many += expedit::expLstLine(i, "EXP" + std::to_string(1000 + i), "SB", "X") + "\n";
    const struct {
        const char* what;
        std::string list;
        const char* message;
    } cases[] = {
        {"no header", "*EXPERIMENT LIST\n   AAAA9001 SB  TRIAL\n",
         "No header line in experiment list file"},
        {"the old header", "@  EXP.CODE CR  EXPERIMENT NAME\n   AAAA9001 SB  TRIAL\n",
         "No header line in experiment list file"},
        {"no rows", std::string(expedit::kExpLstHead) + "! none\n",
         "No experiments found in experiment list file"},
        {"31 rows", many, "Maximum number of experiments loaded"},
    };
    for (const auto& c : cases) {
        writeText(dir_ / "EXP.LST", c.list);
        TExpFileList list;
        list.SetMask("*.SBT");
        list.Scan();
        EXPECT_EQ(list.Count(), 0) << c.what;
        EXPECT_EQ(TakePendingMessage(), c.message) << c.what;
        // With the message taken the next scan lists the file again
        // (unless the list is still broken).
    }
    // A blank line after the data ends the list: experiments after it are
    // not read.
    writeText(dir_ / "ZZZZ9001.SBT", "*Z\n");
    writeText(dir_ / "EXP.LST", std::string(expedit::kExpLstHead) +
                                    expedit::expLstLine(1, "AAAA9001", "SB", "A") + "\n\n" +
                                    expedit::expLstLine(2, "ZZZZ9001", "SB", "Z") + "\n");
    TExpFileList list;
    list.SetMask("AAAA*.??T");
    list.Scan();
    EXPECT_FALSE(MessagePending());
    EXPECT_EQ(names(list), (std::vector<std::string>{"AAAA9001.SBT"}));
    // Without the blank line both are listed.
    writeText(dir_ / "EXP.LST", std::string(expedit::kExpLstHead) +
                                    expedit::expLstLine(1, "AAAA9001", "SB", "A") + "\n" +
                                    expedit::expLstLine(2, "ZZZZ9001", "SB", "Z") + "\n");
    list.SetMask("AAAA*.??T");
    list.Scan();
    EXPECT_EQ(names(list), (std::vector<std::string>{"AAAA9001.SBT", "ZZZZ9001.SBT"}));
}

TEST_F(FileListTest, IndexAndRemoveMessages) {
    TFileList list;
    list.Add("a.sbt", 0x20, 0, 10);
    EXPECT_EQ(list.Name(1), "A.SBT");
    EXPECT_EQ(list.FileSize(1), 10);
    EXPECT_FALSE(MessagePending());
    EXPECT_EQ(list.Name(2), "");
    EXPECT_EQ(TakePendingMessage(), "Invalid file number specified");
    list.MarkLoaded(0);
    EXPECT_EQ(TakePendingMessage(), "Invalid file number specified");
    list.Remove(" b.sbt ");
    EXPECT_EQ(TakePendingMessage(), "Attempt to remove file not in the list");
    list.Remove(" a.Sbt ");
    EXPECT_EQ(list.Count(), 0);
    EXPECT_FALSE(MessagePending());
    // While a message is pending a scan adds nothing.
    writeText(dir_ / "X.SBT", "*X\n");
    SetPendingMessage("earlier");
    TExpFileList pending;
    pending.SetMask("*.SBT");
    pending.Scan();
    EXPECT_EQ(pending.Count(), 0);
    EXPECT_EQ(TakePendingMessage(), "earlier");
}

class SoybeanListTest : public KitDirTest {};

TEST_F(SoybeanListTest, SampleDirectoryAfterTheSampleRun) {
    const fs::path soybean = vortatest::runSoybeanSample(dir_, {1});
    fs::current_path(soybean);
    TExpFileList list;
    list.SetMask("*.??T");
    list.Scan();
    EXPECT_FALSE(MessagePending()) << TakePendingMessage();
    std::vector<std::string> got;
    for (int i = 1; i <= list.Count(); ++i) got.push_back(NamePart(list.Name(i)));
    // The default mask "*.??T" also finds the balance summaries (.OUT ends
    // in T), which begin with a title line; the experiment list is never
    // listed.
    EXPECT_EQ(got, (std::vector<std::string>{"NBAL.OUT", "VRKL9101.SBT", "WBAL.OUT"}));
    list.Clear();
    list.SetMask("*.SBG *.SBT");
    list.Scan();
    got.clear();
    for (int i = 1; i <= list.Count(); ++i) got.push_back(NamePart(list.Name(i)));
    EXPECT_EQ(got, (std::vector<std::string>{"VRKL9101.SBG", "VRKL9101.SBT"}));
    EXPECT_EQ(list.Title(1), "GROWTH ASPECTS OUTPUT FILE");
}

}  // namespace
