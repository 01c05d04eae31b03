// The nitrogen display's readers of the model output, on small files in
// the models' columns.
#include <sstream>

#include <gtest/gtest.h>

#include "tarvo_display.hpp"
#include "tarvo_files.hpp"
#include "tarvo_frame.hpp"
#include "vorta/testing.hpp"

namespace fs = std::filesystem;
using namespace tarvo;
using namespace tarvotest;
using vortatest::writeText;

namespace {

// Runs an OutputReader against small files written into the scratch directory and collects its
// messages, so that a test can check the values in run, the readFailed flag and the exact texts
// reported. The order of reads matters: the soil summary gives the layer count that the nitrogen
// read relies on, and the nitrogen read gives the days that the water read is compared with. All
// of them fill the same run, so a later read works on what earlier ones left there.
class ReaderTest : public vortatest::ScratchDirTest {
  protected:
    // The reader's message callback appends to the fixture's own list, so messages pile up over
    // several reads until a test clears them.
    ReaderTest() : reader([this](const std::string& m) { messages.push_back(m); }) {}
    std::vector<std::string> messages;
    OutputReader reader;
    RunData run;
    // The DOS form of the current directory; the files are written by bare name, so the reader has
    // to find them through this prefix.
    const std::string dir = ".\\";
    // The full run line with its star and the name padded to 25 characters, the same text that the
    // file builders put in front of the run's block.
    const std::string key1 = runLine(1, "KELLA MID, RAINFED");

    // A soil summary of three layers (0-10, 10-30, 30-60 cm).
    void threeLayers() {
        // Tests that read nitrogen call this first, since it sets the layer count, thicknesses and
        // bulk densities in run.
        writeText("OVERVIEW.OUT", "*SIMULATION OVERVIEW FILE\n" +
                                      overviewRun(1, "KELLA MID, RAINFED", {{0, 10, 1.3}, {10, 30, 1.4}, {30, 60, 1.5}}));
        reader.readSoilSummary(dir, key1, run);
        // A failed ASSERT leaves this helper but not the calling test. The streamed
        // messages.front() is evaluated only on failure, so an empty list does no harm on success.
        ASSERT_FALSE(reader.readFailed) << messages.front();
    }
    // Replaces NITROGEN.OUT with a file of one run under key1; nothing is read until the test
    // calls the reader.
    void nitrogen(const std::vector<std::string>& records) {
        writeText("NITROGEN.OUT", dailyFile("NITROGEN", kNitrogenHeader, {{key1, records}}));
    }
    void water(const std::vector<std::string>& records) {
        writeText("WATER.OUT", dailyFile("WATER", kWaterHeader, {{key1, records}}));
    }
};

TEST_F(ReaderTest, FieldsTakeANumberThatEndsOnTheLastColumn) {
    // The number has to reach the field's last column, so "  12 " fails where "   12" gives 12. An
    // integer field refuses a decimal point and also 99999, although that fits the five columns. A
    // real may end in its point, as "   2.", but needs a digit before it, so "  .50" fails, and an
    // exponent needs its digits.
    const struct {
        const char* text;
        bool real;
        double value;
        bool ok;
    } cases[] = {
        {"   12", false, 12, true},   {"  -99", false, -99, true},  {"   +4", false, 4, true},
        {"     ", false, 0, false},   {"  12 ", false, 0, false},   {"  1.5", false, 0, false},
        {"99999", false, 0, false},   {"  1.5", true, 1.5, true},   {"   2.", true, 2, true},
        {"1.5E2", true, 150, true},   {"-2e-1", true, -0.2, true},  {"  .50", true, 0, false},
        {"  1e ", true, 0, false},    {" 1.5x", true, 0, false},    {"     ", true, 0, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        messages.clear();
        reader.readFailed = false;
        // The text stands in columns 3 to 7, counted from 1 with both ends included. The letters
        // on either side would spoil the number if the reader took a column too many.
        const std::string line = std::string("xx") + c.text + "yy";
        const double v = c.real ? reader.fieldReal(line, 3, 7) : reader.fieldInt(line, 3, 7);
        EXPECT_DOUBLE_EQ(v, c.value);
        EXPECT_EQ(reader.readFailed, !c.ok);
        // A refused field gives the value 0, sets the flag and reports one message that names the
        // conversion.
        if (!c.ok) {
            EXPECT_EQ(messages, std::vector<std::string>{c.real ? "Failure in str2real function!"
                                                                : "Failure in str2int function!"});
        }
    }
    // A line that ends inside the field gives what it has.
    reader.readFailed = false;
    // Columns 2 to 8 of a line of 3 characters leave " 7", which still reads as 7.
    EXPECT_EQ(reader.fieldInt("  7", 2, 8), 7);
    EXPECT_FALSE(reader.readFailed);
}

TEST_F(ReaderTest, FindLineStartingWithCountsTheLinesReadAndIgnoresCase) {
    std::istringstream in("one\r\n*run   1 a\nTWO\n" + std::string(300, 'x') + "\n");
    std::string line;
    // The count includes the matching line: "one" is the first read and the run line the second.
    // The line comes back in its own case, though the search text is in capitals.
    EXPECT_EQ(findLineStartingWith(in, "*RUN", line), 2);
    EXPECT_EQ(line, "*run   1 a");
    EXPECT_EQ(findLineStartingWith(in, "xx", line), 2);
    EXPECT_EQ(line.size(), 255u);
    // "TWO" has already been passed and the stream is not rewound, so the search runs to the end
    // and returns 0.
    EXPECT_EQ(findLineStartingWith(in, "TWO", line), 0);
}

TEST_F(ReaderTest, RunTitlesAreTheRunLinesWithoutTheirStar) {
    EXPECT_TRUE(reader.readRunTitles(dir).empty());
    EXPECT_EQ(messages, std::vector<std::string>{"OVERVIEW.OUT does not exist!"});
    EXPECT_TRUE(reader.readFailed);
    // The lower-case name checks that the file is found whatever its case. Run 2 stands before run
    // 1 to show that the titles keep the order of the file.
    writeText("overview.out", "*SIMULATION OVERVIEW FILE\n" + overviewRun(2, "B", {}) + overviewRun(1, "A", {}) +
                                  "\n" + runLine(3, "C") + std::string(20, 'z') + "\n");
    const auto titles = reader.readRunTitles(dir);
    ASSERT_EQ(titles.size(), 3u);
    EXPECT_EQ(titles[0], runLine(2, "B").substr(1));
    // A run line has 18 characters before the name and 25 for it; without the star 42 remain.
    EXPECT_EQ(titles[0].size(), 42u);
    EXPECT_EQ(titles[1], runLine(1, "A").substr(1));
    // The third line is 63 characters long and its title stops at 50: the 42 of the plain title
    // and 8 of the added z.
    EXPECT_EQ(titles[2], (runLine(3, "C") + std::string(20, 'z')).substr(1, 50));
}

TEST_F(ReaderTest, SoilSummaryGivesTheLayersOfTheRun) {
    const std::vector<Layer> twelve = {{0, 5, 1.30},     {5, 15, 1.32},    {15, 30, 1.36},   {30, 45, 1.40},
                                       {45, 60, 1.43},   {60, 90, 1.44},   {90, 120, 1.46},  {120, 150, 1.46},
                                       {150, 180, 1.47}, {180, 200, 1.47}, {200, 230, 1.50}, {230, 260, 1.52}};
    // Another run with a single 20 cm layer comes first, so a reader that took the first soil
    // table would give the wrong layers.
    writeText("OVERVIEW.OUT", "*SIMULATION OVERVIEW FILE\n" + overviewRun(1, "OTHER", {{0, 20, 1.1}}) +
                                  overviewRun(2, "KELLA MID, RAINFED", twelve));
    reader.readSoilSummary(dir, runLine(2, "KELLA MID, RAINFED"), run);
    ASSERT_FALSE(reader.readFailed) << messages.front();
    // A profile of more than 10 layers shows its top 10.
    ASSERT_EQ(run.layerCount, 10);
    // The arrays of run count layers from 1, the vector from 0: thickness[3] is 30 - 15 = 15.
    for (int i = 1; i <= 10; ++i) {
        EXPECT_DOUBLE_EQ(run.thickness[i], twelve[i - 1].bottom - twelve[i - 1].top) << i;
        EXPECT_DOUBLE_EQ(run.bulkDensity[i], twelve[i - 1].bulkDensity) << i;
    }
    // The depth is the bottom of the tenth layer, 200 cm, not the 260 cm of the whole profile.
    EXPECT_DOUBLE_EQ(run.profileDepth, 200);
}

TEST_F(ReaderTest, SoilSummaryFailures) {
    const std::string good = overviewRun(1, "KELLA MID, RAINFED", {{0, 10, 1.3}, {10, 30, 1.4}});
    std::string blankDensity = good;
    // Blanks of the same width take the place of the second layer's density, so the columns after
    // it stay put and the density field alone is unreadable.
    blankDensity.replace(blankDensity.find("   1.40"), 7, "       ");
    // The cases go one step further into the file each time: no such run, a run without a summary,
    // a table whose one line starts at 10 cm and so gives no first layer, and a layer with a blank
    // density. The expected list holds one message, so the read must stop at its first failure.
    const struct {
        std::string file;
        const char* message;
    } cases[] = {
        {overviewRun(2, "OTHER", {{0, 10, 1.3}}), "Can't find run in OVERVIEW file"},
        {"\n" + key1 + "\n", "Can't find soil summary in OVERVIEW file"},
        {"\n" + key1 + "\n*SUMMARY OF SOIL AND GENETIC INPUT PARAMETERS\n\n  10- 20 x\n",
         "Can't find first soil layer in OVERVIEW file"},
        {blankDensity, "Failure in str2real function!"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.message);
        messages.clear();
        reader.readFailed = false;
        writeText("OVERVIEW.OUT", c.file);
        reader.readSoilSummary(dir, key1, run);
        EXPECT_TRUE(reader.readFailed);
        EXPECT_EQ(messages, std::vector<std::string>{c.message});
    }
}

TEST_F(ReaderTest, NitrogenRecordsDaysFertilizerAndLayers) {
    threeLayers();
    // Five layer columns in the file: only the soil summary's three are read.
    nitrogen({nitrogenLine(92120, 0, 0, 0, {7.4, 6.4, 5.5, 9, 9}),
              nitrogenLine(92130, 1.5, 0, 0, {7.0, 6.0, 5.0, 9, 9}),
              nitrogenLine(92138, 3.0, 15, 0.2, {12.0, 6.1, 5.1, 9, 9}),
              nitrogenLine(92150, 10.0, 15, 0.4, {9.0, 7.0, 5.2, 9, 9}),
              nitrogenLine(92170, 25.5, 45, 1.1, {8.0, 7.5, 5.3, 9, 9})});
    reader.readNitrogenRecords(dir, key1, run);
    ASSERT_FALSE(reader.readFailed) << messages.front();
    ASSERT_EQ(run.recordCount, 5);
    // The year is dropped from the dates within one year, so 92120 becomes day 120.
    const int days[] = {120, 130, 138, 150, 170};
    for (int r = 1; r <= 5; ++r) EXPECT_EQ(run.day[r], days[r - 1]);
    EXPECT_DOUBLE_EQ(run.plantN[4], 10.0);
    EXPECT_DOUBLE_EQ(run.leachedN[5], 1.1);
    // The first index is the record and the second the layer, both counted from 1.
    EXPECT_DOUBLE_EQ(run.nitrate[3][1], 12.0);
    EXPECT_DOUBLE_EQ(run.nitrate[3][3], 5.1);
    EXPECT_DOUBLE_EQ(run.nitrate[3][4], 0);  // beyond the soil summary's layers
    // An event is a rise of the cumulative applied N. The records give 0, 0, 15, 15 and 45, hence
    // 15 on day 138 and 45 - 15 = 30 on day 170. The event arrays count from 0, unlike the record
    // arrays.
    ASSERT_EQ(run.fertilizerCount, 2);
    EXPECT_EQ(run.fertilizerDay[0], 138);
    EXPECT_DOUBLE_EQ(run.fertilizerAmount[0], 15);
    EXPECT_EQ(run.fertilizerDay[1], 170);
    EXPECT_DOUBLE_EQ(run.fertilizerAmount[1], 30);
    // Soil nitrate N: layers x bulk density x thickness / 10.
    EXPECT_NEAR(soilNitrateN(run, 1), 7.4 * 1.3 * 10 / 10 + 6.4 * 1.4 * 20 / 10 + 5.5 * 1.5 * 30 / 10, 1e-9);
}

// The year field counts the new years, so a run over two of them keeps
// counting days; five-digit dates of 2005 read as year 05.
TEST_F(ReaderTest, DayNumbersContinueOverNewYears) {
    // Dates are plain integers that the builders pad to five digits, so 1 is written 00001, the
    // first day of year 00. From 98300 it comes after two years of 365 days, giving 365 + 365 + 1
    // = 731. After the leap year 1992, 93001 gives 366 + 1 = 367.
    const struct {
        const char* name;
        std::vector<int> dates;
        std::vector<int> days;
    } cases[] = {
        {"one new year after a leap year", {92360, 92366, 93001, 93010}, {360, 366, 367, 376}},
        {"two new years", {98300, 99001, 99365, 1, 5}, {300, 366, 730, 731, 735}},
        {"a 2005 run", {5120, 5121, 5300}, {120, 121, 300}},
        {"a new year after 2004", {4365, 4366, 5001}, {365, 366, 367}},
    };
    threeLayers();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<std::string> n, w;
        for (int d : c.dates) {
            n.push_back(nitrogenLine(d, 1, 0, 0, {1, 2, 3}));
            w.push_back(waterLine(d, 300, 0, 0));
        }
        nitrogen(n);
        water(w);
        reader.readFailed = false;
        reader.readNitrogenRecords(dir, key1, run);
        // The water read must follow the nitrogen read, because its dates are checked against the
        // days stored there, over the new year as well.
        reader.readWaterRecords(dir, key1, run);
        ASSERT_FALSE(reader.readFailed) << messages.back();
        ASSERT_EQ(run.recordCount, static_cast<int>(c.days.size()));
        for (size_t r = 0; r < c.days.size(); ++r) EXPECT_EQ(run.day[r + 1], c.days[r]) << r;
    }
}

TEST_F(ReaderTest, ShortRecordsAreRefused) {
    threeLayers();
    // A record of 252 characters cut to 78 stands for the models' short output, which the reader
    // must refuse with a message instead of reading missing columns as zeros.
    std::string shortLine = nitrogenLine(92120, 0, 0, 0, {1, 2, 3}).substr(0, 78);
    nitrogen({shortLine});
    reader.readNitrogenRecords(dir, key1, run);
    EXPECT_TRUE(reader.readFailed);
    EXPECT_EQ(messages, std::vector<std::string>{"Must have the long file option set in crop model."});
}

TEST_F(ReaderTest, StoresHoldAYearOfRecordsAndTenFertilizerEvents) {
    threeLayers();
    std::vector<std::string> n, w;
    for (int d = 1; d <= 400; ++d) {
        // Day 366 of the loop becomes 94001, so the 400 records run on into the next year without
        // a gap.
        const int date = d <= 365 ? 93000 + d : 94000 + d - 365;
        // Applied N grows by 10 on the first 12 days and then stays at 120, which makes 12 events,
        // two more than the store holds.
        n.push_back(nitrogenLine(date, 1, d <= 12 ? 10 * d : 120, 0, {1, 2, 3}));
        w.push_back(waterLine(date, 300, d, 0));
    }
    nitrogen(n);
    water(w);
    reader.readNitrogenRecords(dir, key1, run);
    reader.readWaterRecords(dir, key1, run);
    ASSERT_FALSE(reader.readFailed) << messages.front();
    // Records beyond the store are dropped without a failure, in both files. Since record r is day
    // r here, the last one kept is day 365.
    EXPECT_EQ(run.recordCount, kMaxRecords);
    EXPECT_EQ(run.day[kMaxRecords], 365);
    EXPECT_EQ(run.fertilizerCount, kMaxFertilizerEvents);
    // The tenth event falls on day 10, so the amount in the very first record counts as an event
    // too, and the events of days 11 and 12 are dropped.
    EXPECT_EQ(run.fertilizerDay[9], 10);
}

TEST_F(ReaderTest, WaterRecordsAndTheirDays) {
    threeLayers();
    nitrogen({nitrogenLine(92120, 0, 0, 0, {1, 2, 3}), nitrogenLine(92121, 0, 0, 0, {1, 2, 3}),
              nitrogenLine(92122, 0, 0, 0, {1, 2, 3})});
    reader.readNitrogenRecords(dir, key1, run);
    water({waterLine(92120, 331.1, 12, 0), waterLine(92121, 327.8, 12, 0), waterLine(92122, 340.0, 20, 25)});
    reader.readWaterRecords(dir, key1, run);
    ASSERT_FALSE(reader.readFailed) << messages.front();
    // The file's 331.1 mm is stored divided by 10.
    EXPECT_NEAR(run.extractableWater[1], 33.11, 1e-9);
    // The first record takes its whole cumulative amount; no new water is 0.
    EXPECT_DOUBLE_EQ(run.waterInput[1], 12);
    EXPECT_DOUBLE_EQ(run.waterInput[2], 0);
    // Rain and irrigation are added before the difference is taken: 20 + 25 = 45, less the 12 of
    // the day before, gives 33.
    EXPECT_DOUBLE_EQ(run.waterInput[3], 33);

    const char* outOfStep = "Dates in NITROGEN and WATER files are not in sync";
    // The cases are compared with the days 120, 121 and 122 still held in run from the nitrogen
    // read, so a failed water read must leave those days and their count alone. A missing or an
    // extra record counts as out of step just as a wrong date does.
    const struct {
        const char* name;
        std::vector<std::string> records;
        const char* message;
    } cases[] = {
        {"another day", {waterLine(92120, 1, 0, 0), waterLine(92125, 1, 0, 0), waterLine(92122, 1, 0, 0)}, outOfStep},
        {"fewer records", {waterLine(92120, 1, 0, 0), waterLine(92121, 1, 0, 0)}, outOfStep},
        {"more records",
         {waterLine(92120, 1, 0, 0), waterLine(92121, 1, 0, 0), waterLine(92122, 1, 0, 0), waterLine(92123, 1, 0, 0)},
         outOfStep},
        {"short records", {waterLine(92120, 1, 0, 0).substr(0, 78)}, "Must have the long file option set in crop model."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        messages.clear();
        reader.readFailed = false;
        water(c.records);
        reader.readWaterRecords(dir, key1, run);
        EXPECT_TRUE(reader.readFailed);
        EXPECT_EQ(messages, std::vector<std::string>{c.message});
    }
    messages.clear();
    reader.readFailed = false;
    // With no runs given the file holds its title line alone.
    writeText("WATER.OUT", dailyFile("WATER", kWaterHeader, {}));
    reader.readWaterRecords(dir, key1, run);
    EXPECT_EQ(messages, std::vector<std::string>{"Can't find run in WATER file"});
}

TEST_F(ReaderTest, RunSummaryIsTheLineOfTheRunsNumber) {
    // A batch over two experiments numbers the second one's runs 6 and 7.
    writeText("SUMMARY.OUT", summaryFile({summaryLine(6, 1, {92120, 92138, 92185, 92252, 92263}, 3059, 1),
                                          summaryLine(7, 2, {92120, 92138, 92173, 92229, 92238}, 2747, 2)}));
    // Both summary lines carry the same treatment name, which differs from the one in this key, so
    // only the run number 7 can pick the line.
    reader.readRunSummary(dir, runLine(7, "KELLA EARLY, RAINFED"), run);
    ASSERT_FALSE(reader.readFailed) << messages.front();
    EXPECT_EQ(run.startDay, 120);
    EXPECT_EQ(run.plantingDay, 138);
    EXPECT_EQ(run.maturityDay, 229);
    EXPECT_EQ(run.harvestDay, 238);
    EXPECT_DOUBLE_EQ(run.yield, 2747);
    EXPECT_DOUBLE_EQ(run.leachedTotal, 2);
    // Both are expected as -99 although the builder writes 0 in the columns it has no value for;
    // -99 stands for not available.
    EXPECT_DOUBLE_EQ(run.denitrifiedN, -99);
    EXPECT_DOUBLE_EQ(run.mineralizedN, -99);

    reader.readRunSummary(dir, runLine(1, "KELLA MID, RAINFED"), run);
    EXPECT_EQ(messages, std::vector<std::string>{"Can't find run in SUMMARY file"});
}

TEST_F(ReaderTest, RunSummaryDatesOverTheNewYearAndMissingOnes) {
    // A date of -99 becomes kNoDay instead of a day number. Over the new year the days go on
    // counting from the start year: 93060 is 366 + 60 = 426, as 1992 is a leap year.
    const struct {
        const char* name;
        std::vector<int> dates;
        int planting, maturity, harvest;
    } cases[] = {
        {"maturity and harvest not reached", {92120, 92138, -99, -99, -99}, 138, kNoDay, kNoDay},
        {"over a new year", {92300, 92330, 93010, 93060, 93070}, 330, 426, 436},
        {"a 2005 run", {5100, 5120, 5170, 5240, 5250}, 120, 240, 250},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        writeText("SUMMARY.OUT", summaryFile({summaryLine(1, 1, c.dates, 100, 0)}));
        reader.readRunSummary(dir, key1, run);
        ASSERT_FALSE(reader.readFailed) << messages.front();
        EXPECT_EQ(run.plantingDay, c.planting);
        EXPECT_EQ(run.maturityDay, c.maturity);
        EXPECT_EQ(run.harvestDay, c.harvest);
    }
    // Without the column header the reader cannot tell where the data lines begin, which is
    // reported differently from a run number that is not found.
    writeText("SUMMARY.OUT", "*SUMMARY\n");
    reader.readRunSummary(dir, key1, run);
    EXPECT_EQ(messages, std::vector<std::string>{"Can't find start of runs in SUMMARY file"});
}

TEST_F(ReaderTest, MissingFilesAreNamed) {
    const struct {
        // The four readers share one signature, so a member pointer can run them through the same
        // checks. The scratch directory is empty here, and the soil summary is not needed first
        // because a missing file is reported before anything else.
        void (OutputReader::*read)(const std::string&, const std::string&, RunData&);
        const char* message;
    } cases[] = {
        {&OutputReader::readSoilSummary, "OVERVIEW.OUT does not exist!"},
        {&OutputReader::readNitrogenRecords, "NITROGEN.OUT does not exist!"},
        {&OutputReader::readWaterRecords, "WATER.OUT does not exist!"},
        {&OutputReader::readRunSummary, "SUMMARY.OUT does not exist!"},
    };
    for (const auto& c : cases) {
        messages.clear();
        reader.readFailed = false;
        (reader.*c.read)(dir, key1, run);
        EXPECT_TRUE(reader.readFailed);
        EXPECT_EQ(messages, std::vector<std::string>{c.message});
    }
}

// The call with a SummaryRow picks the display's own function, not the file builder of the same
// name, which takes five arguments. Values are rounded to whole numbers, 280.5 to 281, and the two
// fields left at their defaults print N/A. Being negative is not enough for that: -3 is printed,
// while -99 gives N/A.
TEST(SummaryLine, ColumnsAndNotAvailable) {
    SummaryRow row;
    row.run = 12;
    row.initN = 67.4;
    row.fertN = 15;
    row.plantN = 280.5;
    row.leachedN = 1.2;
    row.finalN = 48.6;
    row.yield = 3059;
    EXPECT_EQ(summaryLine(row), "12       67     15      281     N/A    N/A       1         49     3059");
    row.initN = -3;
    row.yield = -99;
    EXPECT_EQ(summaryLine(row), "12       -3     15      281     N/A    N/A       1         49      N/A");
}

// The data directory of a crop from the profile of the configuration
// directory; the key's case does not matter.
class DataDirectoryTest : public vortatest::ScratchDirTest {
  protected:
    // The environment belongs to the whole process, so the variable is removed here lest a later
    // test find its profile through it.
    void TearDown() override {
        ::unsetenv("VORTA3");
        ScratchDirTest::TearDown();
    }
};

TEST_F(DataDirectoryTest, FromTheProfileOfVorta3) {
    fs::create_directories("CONF");
    // The first line has further values after the directory and the second has trailing blanks and
    // a carriage return; neither may end up in the result. Drive and directory are joined and a
    // closing backslash is added, so the second gives C:\VORTA3\MAIZE\.
    writeText("CONF/VORTAPRO.FLE", "SBD C: \\VORTA35\\SOYBEAN 0 0 0 0\r\nmzd C: \\VORTA3\\MAIZE   \r\n");
    ::setenv("VORTA3", (dir_ / "conf").c_str(), 1);
    // An empty crop code and one without a profile line, WH, both fall back to the current
    // directory.
    const struct {
        const char* crop;
        const char* directory;
    } cases[] = {{"", ".\\"}, {"MZ", "C:\\VORTA3\\MAIZE\\"}, {"mz", "C:\\VORTA3\\MAIZE\\"},
                 {"SB", "C:\\VORTA35\\SOYBEAN\\"}, {"WH", ".\\"}};
    for (const auto& c : cases) EXPECT_EQ(dataDirectory(c.crop), c.directory) << c.crop;
    ::setenv("VORTA3", (dir_ / "NOWHERE").c_str(), 1);
    // A variable that points to a directory that does not exist gives the same fallback, even for
    // a crop found before.
    EXPECT_EQ(dataDirectory("MZ"), ".\\");
}

}  // namespace
