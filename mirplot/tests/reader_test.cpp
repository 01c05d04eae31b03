// The model output reader, the data-code catalogue and the soil-layer
// variables on small fixtures, and the catalogue against every header the
// crop models write.
#include <cmath>
#include <string>
#include <vector>

#include "catalog.hpp"
#include "cereal/coutdy.hpp"
#include "layers.hpp"
#include "reader.hpp"
#include "simframe/output/output.hpp"
#include "simframe/output/seasum.hpp"
#include "state.hpp"
#include "vorta/testing.hpp"

namespace {

using namespace mirplot;
using vortatest::readText;
using vortatest::writeText;
namespace fs = std::filesystem;

// A daily output file: a title, then per run its header block, the "@"
// line and its data lines, an empty line after each run.
std::string outputFile(int runs, const std::string& header, const std::vector<std::string>& data,
                       const std::string& experiment = "VRKL9101") {
    std::string s = "*GROWTH ASPECTS OUTPUT FILE\n";
    for (int r = 1; r <= runs; ++r) {
        // The run number is right-aligned in three columns, and the same text serves as the
        // treatment number below.
        char run[8];
        std::snprintf(run, sizeof run, "%3d", r);
        // The newline in front makes the empty line that ends the data of the run before. The last
        // run has none after it and ends with the file, so a test can append further data lines to
        // it.
        s += "\n*RUN " + std::string(run) + "        : RUN NUMBER " + std::to_string(r) + "\n";
        s += " MODEL          : LGM980   - SOYBEAN\n";
        // The experiment code and the crop code after it are what the reader builds the name of
        // the observed file from: VRKL9101 and SB give VRKL9101.SBT.
        s += " EXPERIMENT     : " + experiment + " SB    A TEST EXPERIMENT\n";
        s += " TREATMENT" + std::string(run) + "   : RUN NUMBER " + std::to_string(r) + "\n\n";
        s += "@" + header + "\n";
        for (const auto& d : data) s += d + "\n";
    }
    return s;
}

class ReaderTest : public vortatest::ScratchDirTest {
  protected:
    void SetUp() override {
        ScratchDirTest::SetUp();
        st_.dataPath = "";
        // With an empty data path and the scratch directory as program directory, the tests see
        // just the files they write themselves.
        st_.programDir = dir_;
        // Both kinds of message go into one list, so a test can check their order and number, and
        // an empty list means that nothing at all was told. A file not found is kept as its name
        // and message number.
        st_.reader.messages.warning = [this](const std::string& t) { warnings_.push_back(t); };
        st_.reader.messages.notFound = [this](const std::string& n, int m) {
            warnings_.push_back(n + " " + std::to_string(m));
        };
        allocateSeries(st_.plot);
        // The small catalogue holds two traps: CWAD comes after the empty line that ends the
        // growth section, and LAID appears again under water with another name.
        writeText("DATA.CDE", "*GROWTH\n@CODE SHORT NAME       DESCRIPTION\nLAID LAI             Leaf area index\n"
                              "GWAD Seed kg/ha      Seed dry weight, kg/ha\n\nCWAD After the end  Not this one\n"
                              "*WATER\nLAID Water LAI       Not from this section\nSW1D SW 1           Soil water 1\n");
        // Slot 9 holds the catalogue; the 9 that scan() and the naming tests pass on refers to it.
        st_.reader.slots[9] = "DATA.CDE";
    }
    // Scans a file written from `text` as type `type`.
    void scan(const std::string& text, int type = 1) {
        // Each scan overwrites the same file, so a test that scans twice reads the second text
        // from then on. The type picks the catalogue section: 1 takes the names from growth, 2
        // from water.
        writeText("OUT.OUT", text);
        st_.reader.slots[1] = "OUT.OUT";
        ScanRuns(st_, 9, 1, type);
    }
    // Reads variable `var` of run `run` as series 1.
    void read(int var, int run) {
        // Variable and run count from 1, in the order of the header and of the file. A file must
        // have been scanned first, as both numbers refer to the tables that scan() fills.
        st_.plot.seriesCount = 1;
        st_.plot.plotVar[1] = var;
        st_.plot.plotRun[1] = run;
        ReadSimulatedSeries(st_, 1);
    }
    // Returns the counted points and not the whole array, which may hold values of an earlier read
    // behind them.
    std::vector<float> ys(int s = 1) const {
        return {st_.plot.SimY[s].begin(), st_.plot.SimY[s].begin() + st_.plot.SimCount[s]};
    }
    std::vector<float> xs(int s = 1) const {
        return {st_.plot.SimX[s].begin(), st_.plot.SimX[s].begin() + st_.plot.SimCount[s]};
    }
    ProgramState st_;
    std::vector<std::string> warnings_;
};

TEST(TextScanning, WordsAndNumbers) {
    std::string line = "91130  12  4.5", word = "old";
    // The blanks after the word go with it, so the rest starts at the next word and the call can
    // be repeated directly.
    CutWord(word, line);
    EXPECT_EQ(word, "91130");
    EXPECT_EQ(line, "12  4.5");
    std::string blank = " x";
    CutWord(word, blank);
    EXPECT_EQ(word, "91130");  // a line beginning with a blank leaves the word
    struct Case {
        const char* text;
        int i;
        long l;
        double r;
    } cases[] = {{"12", 12, 12, 12},     {"-5", -5, -5, -5},    {"4.5", -9, -99, 4.5},
                 {"-.5", -9, -99, -0.5}, {"abc", -9, -99, -99}, {" 7 ", -9, -99, 7},
                 {"70000", -9, 70000, 70000}, {"", -9, -99, -99}, {"1e3", -9, -99, 1000}, {"0x10", -9, -99, -99}};
    // Text that is no number gives -9 as int and -99 as long or real. The int form also refuses
    // 70000, which does not fit in 16 bits. The integer forms refuse the blanks in " 7 " and the
    // exponent in "1e3", while the real form takes both; none of them reads hexadecimal.
    for (const Case& c : cases) {
        EXPECT_EQ(StrToIntOr(c.text), c.i) << c.text;
        EXPECT_EQ(StrToLongOr(c.text), c.l) << c.text;
        EXPECT_DOUBLE_EQ(StrToRealOr(c.text), c.r) << c.text;
    }
}

// The length of the first word decides. Five digits are a whole date, four lose the leading year
// digit (1130 gives 130), and three are the day itself. One or two digits are a year without its
// day, so the next word is cut as well and gives the value.
TEST(TextScanning, DateWords) {
    struct Case {
        const char* line;
        int32_t value;
        const char* rest;
    } cases[] = {
        {"91130 12 4", 91130, "12 4"},  // YYDDD
        {"05130 12 4", 5130, "12 4"},   // a year 2005 written with five digits
        {"1130 12 4", 130, "12 4"},     // the year digit dropped
        {"130 12 4", 130, "12 4"},      // a day of year
        {"91 130 12", 130, "12"},       // a year and its day
        {"5 130 12", 130, "12"},
        {"-99 12 4", -99, "12 4"},      // missing
        {"9113x 12", -99, "12"},
    };
    for (const Case& c : cases) {
        // DateWordValue cuts the date off the line it is given, so it gets a copy. Even the
        // unreadable 9113x is cut, which keeps the columns after it in place.
        std::string line = c.line;
        EXPECT_EQ(DateWordValue(line), c.value) << c.line;
        EXPECT_EQ(line, c.rest) << c.line;
    }
}

TEST_F(ReaderTest, RunsTitlesAndTreatments) {
    scan(outputFile(3, "DATE   CDAY  LAID  GWAD", {" 91150   10   0.5   0"}));
    ASSERT_EQ(st_.reader.RunTable.size(), 3u);
    // The title is the text after the colon of the *RUN line, and the treatment comes from the
    // number in the TREATMENT line.
    EXPECT_EQ(st_.reader.RunTable[1].title, "RUN NUMBER 2");
    EXPECT_EQ(st_.reader.RunTable[2].treatment, 3);
    EXPECT_EQ(st_.reader.RunTable[0].observedFile, "VRKL9101.SBT");
    EXPECT_EQ(st_.plot.cropCode, "SB");
    EXPECT_TRUE(warnings_.empty());
}

TEST_F(ReaderTest, ThirtyTwoRunsAreReadAndAThirtyThirdIsRefusedWithAWarning) {
    scan(outputFile(32, "DATE   CDAY  LAID", {" 91150   10   0.5"}));
    EXPECT_EQ(st_.reader.RunTable.size(), 32u);
    EXPECT_TRUE(warnings_.empty());
    // A new scan replaces the run table instead of adding to it: after 32 and then 33 runs it
    // holds 32 again. The list was empty before, so the one warning belongs to this scan.
    scan(outputFile(33, "DATE   CDAY  LAID", {" 91150   10   0.5"}));
    EXPECT_EQ(st_.reader.RunTable.size(), 32u);
    ASSERT_EQ(warnings_.size(), 1u);
    EXPECT_EQ(warnings_[0], "No more than 32 runs can be read in.  Ignoring the rest.");
}

TEST_F(ReaderTest, HeaderVariablesAndTheirNames) {
    scan(outputFile(1, "DATE   CDAY  LAID  GWAD  CWAD  XXXX", {}));
    const auto& v = st_.reader.OutputVarTable;
    // DATE and CDAY are not variables and take no place in the table, so LAID is variable 1.
    ASSERT_EQ(v.size(), 4u);
    EXPECT_TRUE(st_.reader.cday);
    EXPECT_EQ(v[0].shortName, "LAI");
    EXPECT_EQ(v[1].description, "Seed dry weight, kg/ha");
    // After the empty line that ends the section: not an entry of it.
    EXPECT_EQ(v[2].description, "CWAD");
    // Not in the catalogue: the code names it.
    EXPECT_EQ(v[3].shortName, "XXXX");
    // A code without a catalogue entry keeps itself as name and description, so it can still be
    // listed and chosen.
    EXPECT_EQ(v[3].description, "XXXX");
    // The same code in the water section names it for a water file.
    scan(outputFile(1, "DATE   CDAY  LAID  SW1D", {}), 2);
    EXPECT_EQ(st_.reader.OutputVarTable[0].shortName, "Water LAI");
    // Without CDAY the same entries, and no CDAY word on the lines.
    scan(outputFile(1, "DATE  LAID  GWAD", {" 91150   0.5   7"}));
    EXPECT_FALSE(st_.reader.cday);
    ASSERT_EQ(st_.reader.OutputVarTable.size(), 2u);
    // The flag decides whether a word is skipped after the date. With a stale flag the 0.5 would
    // be taken for CDAY, and GWAD would be looked for behind the end of the line.
    read(2, 1);
    EXPECT_EQ(ys(), std::vector<float>{7});
}

TEST_F(ReaderTest, AHeaderOfMoreThanSixtyCodesKeepsSixtyAndWarnsOnce) {
    std::string header = "DATE   CDAY";
    std::string line = " 91150    1";
    // Each value equals the number of its column, so the value read below shows directly which
    // column it came from.
    for (int i = 1; i <= 64; ++i) {
        char code[8];
        std::snprintf(code, sizeof code, "V%03d", i);
        header += std::string("  ") + code;
        line += " " + std::to_string(i);
    }
    scan(outputFile(1, header, {line}));
    EXPECT_EQ(st_.reader.OutputVarTable.size(), 60u);
    // Four codes are over the limit, V061 to V064, but they give a single warning.
    ASSERT_EQ(warnings_.size(), 1u);
    read(60, 1);
    EXPECT_EQ(ys(), std::vector<float>{60});  // the 60th column is read (not cut at 50)
}

TEST_F(ReaderTest, ASeriesIsItsRunsBlockUpToTheEmptyLine) {
    std::string text = outputFile(2, "DATE   CDAY  LAID  GWAD", {" 91150    0   0.5   10", " 91160   10   1.5   20"});
    // The second run's values differ.
    const size_t second = text.rfind(" 91150");
    // Both runs have the same first data line, so the search from the end finds the one of run 2.
    // The 22 characters are that whole line, and the new text has the same length.
    text.replace(second, 22, " 91150    0   2.5   30");
    scan(text);
    read(2, 1);
    EXPECT_EQ(ys(), (std::vector<float>{10, 20}));
    EXPECT_EQ(xs(), (std::vector<float>{91150, 91160}));
    read(2, 2);
    // Only the first line of run 2 was changed, so its second value is still 20. Reading past the
    // end of run 1 would have shown up above as more than two values.
    EXPECT_EQ(ys(), (std::vector<float>{30, 20}));
    // Two series of one run are read together, each from its column.
    st_.plot.seriesCount = 2;
    st_.plot.plotVar[1] = 1;
    st_.plot.plotRun[1] = 1;
    st_.plot.plotVar[2] = 2;
    st_.plot.plotRun[2] = 1;
    // The result is the number of the next series still to be read: series 1 and 2 share run 1 and
    // are filled in one pass, which leaves 3.
    EXPECT_EQ(ReadSimulatedSeries(st_, 1), 3);
    EXPECT_EQ(ys(1), (std::vector<float>{0.5f, 1.5f}));
    EXPECT_EQ(ys(2), (std::vector<float>{10, 20}));
    // The last line of the file counts like any other.
    scan(outputFile(1, "DATE   CDAY  LAID", {" 91150    0   0.5", " 91160   10   1.5"}) + " 91170   20   2.5");
    read(1, 1);
    EXPECT_EQ(ys(), (std::vector<float>{0.5f, 1.5f, 2.5f}));
}

TEST_F(ReaderTest, DaysAfterPlantingStartAtTheFirstLineOnOrAfterPlanting) {
    st_.settings.days = 'D';
    scan(outputFile(1, "DATE   CDAY  LAID", {" 91140  -10   0", " 91150    0   0.1", " 91160   10   0.5"}));
    read(1, 1);
    // The start is an index from 0. The first line is 10 days before planting (CDAY -10), so the
    // series starts at index 1, where CDAY is 0. With days set to Y the same data start at index
    // 0.
    EXPECT_EQ(st_.plot.SeriesStart[1], 1);
    st_.settings.days = 'Y';
    read(1, 1);
    EXPECT_EQ(st_.plot.SeriesStart[1], 0);
}

TEST_F(ReaderTest, AnXSeriesComesFromItsOwnFilesColumn) {
    writeText("X.OUT", outputFile(2, "DATE   CDAY  LAID  GWAD", {" 91150    0   0.5   10", " 91160   10   1.5   20"}) +
                           "\n 91 170   20   2.5   30\n");
    // The run comes before the variable in the arguments: run 1 and column 2 give GWAD, 10 and 20.
    // The other way round the result would be the LAID values 0.5 and 1.5.
    ReadXSeries(st_, 2, "X.OUT", 1, 2);
    EXPECT_EQ(std::vector<float>(st_.plot.SimX[2].begin(), st_.plot.SimX[2].begin() + 2), (std::vector<float>{10, 20}));
    // A short date word takes the day word with it.
    writeText("Y.OUT", outputFile(1, "DATE   CDAY  LAID", {" 91 150    0   0.5", " 91 160   10   1.5"}));
    // If just the 91 were cut as the date, 150 would pass for CDAY and the real CDAY values, 0 and
    // 10, would be read as LAID.
    ReadXSeries(st_, 3, "Y.OUT", 1, 1);
    EXPECT_EQ(std::vector<float>(st_.plot.SimX[3].begin(), st_.plot.SimX[3].begin() + 2), (std::vector<float>{0.5f, 1.5f}));
}

TEST_F(ReaderTest, OutputFileNamesWithAndWithoutDefaultNames) {
    st_.dataPath = "C:\\VORTA35\\SOYBEAN\\";
    st_.experimentCode = "VRKL9101";
    st_.plot.cropCode = "SB";
    st_.defaultOutputNames = true;
    EXPECT_EQ(OutputFileName(st_, 1), "C:\\VORTA35\\SOYBEAN\\GROWTH.OUT");
    EXPECT_EQ(OutputFileName(st_, 4), "C:\\VORTA35\\SOYBEAN\\PHOSPHOR.OUT");
    EXPECT_EQ(OutputFileName(st_, 9), "C:\\VORTA35\\SOYBEAN\\SUMMARY.OUT");
    st_.defaultOutputNames = false;
    // One letter for each type except 7, which has no letter of its own. Types behind it therefore
    // sit one place earlier: type 6 takes letters[5], C, and type 8 takes letters[6], O.
    const char* letters = "GWNPDCOS";
    for (int t = 1; t <= 9; ++t) {
        if (t == 7) continue;
        EXPECT_EQ(OutputFileName(st_, t), std::string("C:\\VORTA35\\SOYBEAN\\VRKL9101.SB") + letters[t < 7 ? t - 1 : t - 2]) << t;
    }
    st_.selectedOutputFile = "C:\\X\\MY.OUT";
    // Type 7 is the file the user selected. Its full path is returned as it is, with no data path
    // put in front.
    EXPECT_EQ(OutputFileName(st_, 7), "C:\\X\\MY.OUT");
}

TEST_F(ReaderTest, AMissingFileIsToldWithItsMessage) {
    // True means that the file is missing, so a caller stops on true.
    EXPECT_TRUE(FileExistsOrWarn(st_, "GONE.OUT", 1, 1));
    EXPECT_FALSE(FileExistsOrWarn(st_, "DATA.CDE", 9, 3));
    // In this mode a missing file still gives true but no message, which is why the list below
    // holds one entry for two failed calls.
    st_.userVariableMode = true;
    EXPECT_TRUE(FileExistsOrWarn(st_, "GONE.OUT", 1, 1));
    EXPECT_EQ(warnings_, std::vector<std::string>{"GONE.OUT 1"});
}

TEST_F(ReaderTest, TheSummarySectionMatchesWholeFourCharacterCodes) {
    writeText("S.CDE", "*SUMMARY\nHWAM  Yield kg/ha     Seed yield at maturity, kg/ha\nPDA   Short code     Never matched\n"
                       "PDAT  Planting date   Planting date, YYDDD\n\n");
    st_.reader.slots[9] = "S.CDE";
    // The entries start with their code as both names, so whatever finds no match stays readable.
    std::vector<VarEntry> vars = {{"HWAM", "HWAM", "HWAM"}, {"PDA", "PDA", "PDA"}, {"PDAT", "PDAT", "PDAT"}};
    NameSummaryVariables(st_, 9, vars);
    EXPECT_EQ(vars[0].shortName, "Yield kg/ha");
    EXPECT_EQ(vars[0].description, "Seed yield at maturity, kg/ha");
    // PDA has a line of its own in the section, yet three characters are not matched, and it does
    // not take the name of PDAT either.
    EXPECT_EQ(vars[1].shortName, "PDA");
    EXPECT_EQ(vars[2].description, "Planting date, YYDDD");
}

// A water file with the simulated layers, and run 1's observed file with
// measured layers of the given codes.
class LayerTest : public ReaderTest {
  protected:
    void water(const std::string& observed, const std::vector<std::string>& values) {
        // The observed file has to exist before the scan, which reads its header to add the
        // measured layers. Its name is the one the scan derives from the experiment code in
        // outputFile().
        writeText("VRKL9101.SBT", "*EXP. DATA (T)\n@TRNO  DATE  " + observed + "\n 1 91150 0.3 0.3\n");
        std::string header = "DATE   CDAY  SWXD";
        // Codes are four characters long, so layer 10 drops the final D.
        for (int n = 1; n <= 10; ++n) header += n < 10 ? "  SW" + std::to_string(n) + "D" : "  SW10";
        std::vector<std::string> lines;
        // The words in front are the date, CDAY and the value of SWXD; the ten layer values follow
        // in header order.
        for (const auto& v : values) lines.push_back(" 91150   10   100 " + v);
        scan(outputFile(1, header, lines), 2);
    }
    // The result counts from 1, as read() expects; 0 means that the code is not in the table.
    int index(const std::string& code) const {
        const auto& v = st_.reader.OutputVarTable;
        for (size_t i = 0; i < v.size(); ++i) {
            if (v[i].code == code) return static_cast<int>(i) + 1;
        }
        return 0;
    }
};

TEST_F(LayerTest, MeasuredLayersBecomeVariablesWithTheirDepthRanges) {
    // The digit after W is the layer and the last two are its thickness in cm. Each layer starts
    // where the one above ends: W105 covers 0 to 5 cm and W215 the next 15, from 5 to 20 cm.
    water("W105  W215", {"0.10 0.20 0.35 0.4 0.4 0.4 0.4 0.4 0.4 0.4"});
    const auto& v = st_.reader.OutputVarTable;
    ASSERT_EQ(v.size(), 13u);  // SWXD, ten layers, two measured
    EXPECT_EQ(v[11].shortName, "SWC 0-5 cm");
    EXPECT_EQ(v[12].shortName, "SWC 5-20 cm");
    EXPECT_EQ(v[12].description, "\xEC Soil water 5-20 cm(cm3/cm3)");
    // 0-5 cm lies in the model's first layer: its value.
    read(index("W105"), 1);
    EXPECT_EQ(ys(), std::vector<float>{0.10f});
    // 5-20 cm: 10 cm of layer 2 (5-15) and 5 cm of layer 3 (15-30).
    read(index("W215"), 1);
    ASSERT_EQ(ys().size(), 1u);
    // The mean is weighted by thickness: (2.0 + 1.75) / 15 = 0.25.
    EXPECT_NEAR(ys()[0], (10 * 0.20 + 5 * 0.35) / 15, 1e-6);
    // Other plot types offer no water layers; a code whose thickness is
    // no number is no layer.
    water("W1A5  WX15", {"0.1 0.2 0.3 0.4 0.4 0.4 0.4 0.4 0.4 0.4"});
    EXPECT_EQ(st_.reader.OutputVarTable.size(), 11u);
    scan(outputFile(1, "DATE   CDAY  LAID", {}), 1);
    EXPECT_EQ(st_.reader.OutputVarTable.size(), 1u);
}

TEST_F(LayerTest, AMeasuredLayerBelow210CmIsToldOncePerSeries) {
    water("W199  W299  W399", {"0.1 0.2 0.3 0.4 0.4 0.4 0.4 0.4 0.4 0.4", "0.1 0.2 0.3 0.4 0.4 0.4 0.4 0.4 0.4 0.4",
                               "0.1 0.2 0.3 0.4 0.4 0.4 0.4 0.4 0.4 0.4"});
    // Three layers of 99 cm put the third at 198 to 297 cm, below the model's last depth of 210
    // cm. Each of the three data lines gives -99, but the message comes once for the series.
    read(index("W399"), 1);
    EXPECT_EQ(ys(), (std::vector<float>{-99, -99, -99}));
    EXPECT_EQ(warnings_, std::vector<std::string>{"Error in Interpolate!"});
    read(index("W399"), 1);
    // Reading the series again gives the message again, so it is not held back for the rest of the
    // session.
    EXPECT_EQ(warnings_.size(), 2u);
    // 99-198 cm spans the model's layers 7 (90-120) to 10 (180-210).
    read(index("W299"), 1);
    EXPECT_NEAR(ys()[0], 0.4, 1e-6);
}

TEST_F(ReaderTest, WithoutAnObservedFileOnlyTheOutputsColumnsAreListed) {
    // The scratch directory holds no VRKL9101.SBT in this test, and the scan still succeeds with
    // the two columns of the output file.
    scan(outputFile(1, "DATE   CDAY  SWXD  SW1D", {}), 2);
    EXPECT_EQ(st_.reader.OutputVarTable.size(), 2u);
}

// Every code the two models write into their daily files, short and long,
// and into the summary file, has its entry in the section of its file.
TEST(Catalogue, NamesEveryCodeTheModelsWrite) {
    ProgramState st;
    st.reader.slots[9] = (vortatest::sourceRoot() / "data" / "VORTA35" / "DATA.CDE").string();
    const struct {
        simframe::OutputKind kind;
        const char* section;
    } kinds[] = {{simframe::kGrowth, "GROWTH"}, {simframe::kWater, "WATER"},   {simframe::kNitrogen, "NITROGEN"},
                 {simframe::kCarbon, "CARBON"}, {simframe::kPest, "PEST"},     {simframe::kPhosphorus, "PHOSPHOR"}};
    int checked = 0;
    for (const auto& k : kinds) {
        std::vector<std::string> headers;
        for (const bool longForm : {false, true}) {
            headers.push_back(simframe::columnHeader(k.kind, longForm));
            // The cereal model may have no header for a kind, and calling back() on an empty list
            // is not allowed. Its column line is the last of the header lines.
            const auto cereal = cereal::headerLines(k.kind, longForm);
            if (!cereal.empty()) headers.push_back(cereal.back());
        }
        for (const std::string& h : headers) {
            if (h.empty() || h[0] != '@') continue;
            ReadHeaderVariables(st, h.substr(1), 0);
            NameVariables(st, 9, k.section);
            for (const VarEntry& v : st.reader.OutputVarTable) {
                // A code missing from the catalogue keeps itself as description, so equal texts
                // mean a missing entry.
                EXPECT_NE(v.description, v.code) << k.section << " " << v.code;
                ++checked;
            }
        }
    }
    // Guards against a test that passes because the headers were empty or skipped and nothing was
    // compared.
    EXPECT_GT(checked, 200);
    simframe::IDENTS ids;
    const auto summary = simframe::summaryHeading(ids).back();
    std::vector<VarEntry> vars;
    // The columns before SDAT identify the run and are left out. Starting at a word also matters
    // for the loop, since CutWord does not shorten a line that begins with a blank.
    std::string line = summary.substr(summary.find("SDAT"));
    while (!line.empty()) {
        std::string w;
        CutWord(w, line);
        vars.push_back({w, w, w});
    }
    NameSummaryVariables(st, 9, vars);
    EXPECT_EQ(vars.size(), 35u);
    for (const VarEntry& v : vars) EXPECT_NE(v.description, v.code) << "SUMMARY " << v.code;
}

}  // namespace
