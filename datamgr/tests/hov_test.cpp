// HOV, the experiment data manager, on a copy of the sample SOYBEAN
// directory: the list read from the files and EXP.LST, marking, writing,
// the question at Esc, the editor, the mouse and the database.
#include "expedit/core/explist.hpp"
#include "managers.hpp"

namespace {

using vortatest::lines;
using vortatest::readText;
using vortatest::writeText;
namespace fs = std::filesystem;

class HovTest : public managertest::ManagerProgramTest {
  protected:
    void SetUp() override {
        ManagerProgramTest::SetUp();
        install({"hov"});
        data_ = suite_ / "SOYBEAN";
        sampleList_ = readText(data_ / "EXP.LST");
    }
    Result hov(const std::string& keys) { return manager("hov", data_, keys); }
    // The experiment rows of EXP.LST.
    std::vector<std::string> rows() const {
        std::vector<std::string> out;
        for (const std::string& l : lines(readText(data_ / "EXP.LST"))) {
            if (expedit::isExpLstData(l)) out.push_back(l);
        }
        return out;
    }
    static std::string row(int number, const char* file, const std::string& name) {
        return expedit::expLstLine(number, file, "SB", name);
    }
    fs::path data_;
    std::string sampleList_;
    const std::string name9101_ = "SOYBEAN ROW SPACING AND IRRIGATION, KELLA 1991";
    const std::string name9201_ = "SOYBEAN CULTIVARS ON SILT LOAM, KELLA 1992";
};

TEST_F(HovTest, ListsTheSampleMarkedAndACopyUnmarkedThenWritesThreeRows) {
    // A third experiment: the first one's file under a new code.
    std::string x = readText(data_ / "VRKL9101.SBX");
    x.replace(x.find("VRKL9101SB"), 10, "VRKL9102SB");
    writeText(data_ / "vrkl9102.sbx", x);
    const Result r = hov("Down\nDown\nSpace\nF2\nEnter\nEsc\n");
    EXPECT_EQ(r.code, 0) << r.err;
    const auto f = frames();
    ASSERT_FALSE(f.empty());
    const Frame& first = f.front();
    EXPECT_NE(first.rows[1].find("EXPERIMENT DATA MANAGER"), std::string::npos);
    EXPECT_NE(first.rows[1].find("VORTA : 3.5"), std::string::npos);
    EXPECT_NE(first.rows[3].find("C:\\VORTA35\\SOYBEAN"), std::string::npos);
    EXPECT_NE(first.rows[7].find("│ *   1  VRKL9101.SBX  SB   " + name9101_), std::string::npos) << first.rows[7];
    EXPECT_NE(first.rows[8].find("│ *   2  VRKL9201.SBX  SB   " + name9201_), std::string::npos) << first.rows[8];
    EXPECT_NE(first.rows[9].find("│        vrkl9102.sbx  SB   " + name9101_), std::string::npos) << first.rows[9];
    // The sample's head lines stay; the rows keep their numbers and the new
    // one takes the next.
    const auto written = lines(readText(data_ / "EXP.LST"));
    ASSERT_EQ(written.size(), 7u);
    for (size_t i = 0; i < 4; ++i) EXPECT_EQ(written[i], lines(sampleList_)[i]);
    EXPECT_EQ(written[3], "@# FILENAME EXT ENAME");
    EXPECT_EQ(rows(), (std::vector<std::string>{row(1, "VRKL9101", name9101_), row(2, "VRKL9201", name9201_),
                                                row(3, "VRKL9102", name9101_)}));
    EXPECT_EQ(readText(data_ / "EXP.LST").find('\r'), std::string::npos);  // LF line ends
}

TEST_F(HovTest, UnmarkingLeavesOneRowThatTheBatchDriverRuns) {
    for (const char* p : {"runbatch", "modinput", "grelmod", "MODEL.ERR"}) fs::copy_file(vortatest::binDir() / p, suite_ / p);
    fs::create_symlink("grelmod", suite_ / "SBLGM980");
    const Result r = hov("Down\nIns\nF2\nEnter\nEsc\n");
    EXPECT_EQ(r.code, 0) << r.err;
    EXPECT_EQ(rows(), std::vector<std::string>{row(1, "VRKL9101", name9101_)});

    // Experiment 1 of HOV's list, treatment 1, through the input module and the model.
    writeText(data_ / "BATCH.RUN", " 1  1\n");
    const fs::path back = fs::current_path();
    fs::current_path(data_);
    const int code = dos::run(suite_ / "runbatch", {"MODINPUT.EXE", "SBLGM980.EXE", "I", "N"},
                              dos::RunOptions{std::nullopt, dos::kNullDevice, dir_ / "batch.out", false, std::nullopt, true})
                         .code;
    fs::current_path(back);
    EXPECT_EQ(code, 0) << readText(dir_ / "batch.out");
    // The run's outputs are named after the experiment: its overview.
    EXPECT_NE(readText(data_ / "VRKL9101.SBO").find("VRKL9101"), std::string::npos);
}

TEST_F(HovTest, MissingFileRowSurvivesAndEscAsksBeforeLeaving) {
    fs::remove(data_ / "VRKL9201.SBX");
    // The missing file's row is shown so; unmarking VRKL9101, Esc, N:
    // nothing written.
    Result r = hov("Ins\nEsc\nN\n");
    EXPECT_EQ(r.code, 0) << r.err;
    EXPECT_EQ(readText(data_ / "EXP.LST"), sampleList_);
    auto f = frames();
    ASSERT_GE(f.size(), 3u);
    EXPECT_TRUE(shows(f[0], "VRKL9201.SBX  SB   (missing) SOYBEAN CULTIVARS ON SILT LOAM"));
    EXPECT_TRUE(shows(f[2], "Save the list ? (Y/N)"));
    // Esc without a change leaves at once; with a change, Y writes.
    r = hov("Esc\n");
    EXPECT_EQ(frames().size(), 2u);  // the Esc and the exit
    r = hov("Space\nEsc\nx\nY\n");
    EXPECT_EQ(r.code, 0) << r.err;
    f = frames();
    ASSERT_FALSE(f.empty());
    EXPECT_NE(f.back().header.find("beeps=1"), std::string::npos);  // a key that is no answer beeps
    EXPECT_EQ(rows(), std::vector<std::string>{row(2, "VRKL9201", name9201_)});
}

TEST_F(HovTest, EnterStartsTheEditorWithTheCurrentFile) {
    const Result r = hov("Down\nEnter\nEsc\n");
    EXPECT_EQ(r.code, 0) << r.err;
    const auto log = editorLog();
    ASSERT_EQ(log.size(), 1u);
    EXPECT_NE(log[0].find("/BIN/editor|"), std::string::npos) << log[0];
    EXPECT_TRUE(log[0].ends_with("|" + data_.string() + "|VRKL9201.SBX")) << log[0];
}

TEST_F(HovTest, AnEditorThatIsNotThereIsNamed) {
    profileWithout("TOE");
    std::ofstream(suite_ / "VORTAPRO.FLE", std::ios::app) << "TOE C: \\VORTA35\\BIN NOSUCHED.EXE\n";
    const Result r = hov("Enter\nx\nEsc\n");
    EXPECT_EQ(r.code, 0) << r.err;
    bool said = false;
    for (const Frame& fr : frames()) {
        said = said || shows(fr, "Cannot start C:\\VORTA35\\BIN\\NOSUCHED.EXE: no such program.  (press a key)");
    }
    EXPECT_TRUE(said);
}

TEST_F(HovTest, ClicksMakeARowCurrentAndPressHints) {
    // A click on the second row, then on the hint "Space/Ins Mark" (row 21),
    // then on "F2 Write EXP.LST": VRKL9201 leaves the list.
    const Result r = hov("Click 20 8\nClick 16 21\nClick 33 21\nEnter\nEsc\n");
    EXPECT_EQ(r.code, 0) << r.err;
    EXPECT_EQ(rows(), std::vector<std::string>{row(1, "VRKL9101", name9101_)});
    // A click outside rows and hints changes nothing.
    const Result again = hov("Click 5 2\nSpace\nEsc\nN\n");
    EXPECT_EQ(again.code, 0) << again.err;
    const auto f = frames();
    ASSERT_GE(f.size(), 2u);
    EXPECT_TRUE(shows(f[1], "│        VRKL9101.SBX")) << f[1].rows[7];  // unmarked by Space: no number
}

TEST_F(HovTest, DatabaseKeepsFirstSeenAndNotesAndACorruptOneIsRebuilt) {
    Result r = hov("N\ntext:irrigated plots only\nEnter\nEsc\n");
    EXPECT_EQ(r.code, 0) << r.err;
    r = hov("Down\nEsc\n");
    const auto f = frames();
    ASSERT_GE(f.size(), 2u);
    EXPECT_TRUE(shows(f[0], "Note: irrigated plots only"));
    EXPECT_FALSE(shows(f[1], "Note:"));  // the line follows the current row
    EXPECT_TRUE(shows(f[1], "First seen "));
    const auto rowsOf = sql(data_ / "DATAMGR.DB", "SELECT file, listed, note, first_seen = date('now', 'localtime') FROM hov_experiments ORDER BY file");
    EXPECT_EQ(rowsOf, (std::vector<std::string>{"VRKL9101.SBX|1|irrigated plots only|1", "VRKL9201.SBX|1||1"}));

    // A database file that is no database: kept as DATAMGR.BAD, a message,
    // and the list made again from the files.
    writeText(data_ / "DATAMGR.DB", "this is not a database file, only text that took its name\n");
    r = hov("Enter\nEsc\n");
    EXPECT_EQ(r.code, 0) << r.err;
    EXPECT_EQ(readText(data_ / "DATAMGR.BAD"), "this is not a database file, only text that took its name\n");
    ASSERT_FALSE(frames().empty());
    EXPECT_TRUE(shows(frames()[0], "DATAMGR.DB unusable: kept as DATAMGR.BAD, rebuilt from files.  (press a key)"));
    EXPECT_EQ(sql(data_ / "DATAMGR.DB", "SELECT count(*) FROM hov_experiments"), std::vector<std::string>{"2"});
}

// A database of another layout (an older table under the same name, or
// another schema version) is set aside like an unreadable one; the new one
// keeps notes again.
TEST_F(HovTest, ADatabaseOfAnotherLayoutIsSetAside) {
    const std::vector<std::string> setUps{"CREATE TABLE hov_experiments (file TEXT)",
                                          "CREATE TABLE other (x); PRAGMA user_version = 7"};
    for (const std::string& setUp : setUps) {
        SCOPED_TRACE(setUp);
        fs::remove(data_ / "DATAMGR.DB");
        fs::remove(data_ / "DATAMGR.BAD");
        sqlite3* h = nullptr;
        ASSERT_EQ(sqlite3_open((data_ / "DATAMGR.DB").c_str(), &h), SQLITE_OK);
        ASSERT_EQ(sqlite3_exec(h, setUp.c_str(), nullptr, nullptr, nullptr), SQLITE_OK);
        sqlite3_close(h);
        const std::string before = readText(data_ / "DATAMGR.DB");
        Result r = hov("Enter\nN\ntext:kept now\nEnter\nEsc\n");
        EXPECT_EQ(r.code, 0) << r.err;
        ASSERT_FALSE(frames().empty());
        EXPECT_TRUE(shows(frames()[0], "DATAMGR.DB unusable: kept as DATAMGR.BAD"));
        EXPECT_EQ(readText(data_ / "DATAMGR.BAD"), before);
        EXPECT_EQ(sql(data_ / "DATAMGR.DB", "SELECT note FROM hov_experiments WHERE note <> ''"),
                  std::vector<std::string>{"kept now"});
        EXPECT_EQ(sql(data_ / "DATAMGR.DB", "PRAGMA user_version"), std::vector<std::string>{"1"});
        // Opened again, it is the managers' own: no notice.
        r = hov("Esc\n");
        EXPECT_FALSE(shows(frames()[0], "DATAMGR.DB unusable"));
    }
}

TEST_F(HovTest, AFailedWriteSaysSoAndKeepsTheList) {
    fs::create_directories(data_ / "TEMP.LST" / "inside");
    const Result r = hov("Space\nF2\nEnter\nEsc\nN\n");
    EXPECT_EQ(r.code, 0) << r.err;
    EXPECT_EQ(readText(data_ / "EXP.LST"), sampleList_);
    bool said = false;
    for (const Frame& f : frames()) said = said || shows(f, "Unable to open TEMP.LST for output.");
    EXPECT_TRUE(said);
}

}  // namespace
