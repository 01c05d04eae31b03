// The daily output files of a fallow run: the titles and run header that the
// input module writes, then the model's "@" lines and records, read back
// column by column.
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "vorta/nbal.hpp"
#include "vorta/testing.hpp"

#include "input/console.hpp"
#include "input/ophead.hpp"
#include "simframe/output/balances.hpp"
#include "grelmod/runcontrol.hpp"
#include "simframe/output/output.hpp"

namespace fs = std::filesystem;

namespace {

using vortatest::readText;

using vortatest::lines;

// Field k (1-based) of a record of 6-character fields.
std::string field(const std::string& rec, size_t k) {
    // The test on the length keeps substr from throwing on a short line and gives an empty string
    // instead.
    return rec.size() >= 6 * k ? rec.substr(6 * k - 6, 6) : std::string();
}
double num(const std::string& rec, size_t k) {
    return std::atof(field(rec, k).c_str());
}

// The fallow fixture with its OUTPUTS record's LONG letter (column 80) set
// and its harvest letter and number of seasons given.
std::string fallowInput(char longSw, char harvs = 'D', char seasons = '3') {
    auto l = lines(readText(fs::path(VORTA_SOURCE_DIR) / "simframe/tests/fixtures/fallow.inp"));
    const auto sim = std::find(l.begin(), l.end(), "*SIMULATION CONTROL") - l.begin();
    // Positions count from 0, so 79 is column 80; 43 and 19 below are columns 44 and 20. The
    // fixture must keep the order of the lines in this section.
    l[static_cast<size_t>(sim + 5)][79] = longSw;
    l[static_cast<size_t>(sim + 4)][43] = harvs;
    l[static_cast<size_t>(sim + 1)][19] = seasons;
    // With "D" the season lasts 30 days.
    const auto harvest = std::find(l.begin(), l.end(), "*HARVEST");
    // The new line goes straight under the heading. Day 29 counted from 0 is the thirtieth day,
    // hence seasons of 30 records.
    l.insert(harvest + 1, "      29 GS000 H     A      100.    0.");
    std::string text;
    for (const auto& x : l) text += x + "\n";
    return text;
}

class OutputTest : public vortatest::ScratchDirTest {
  protected:
    // The drive variable points at the test's own directory, so the model reads the weather files
    // made here: a copy of the 1991 file, then two generated years for seasons 2 and 3.
    void SetUp() override {
        ScratchDirTest::SetUp();
        ::setenv("VORTA_DRIVE_C", dir_.c_str(), 1);
        fs::create_directories(dir_ / "VORTA35" / "WEATHER");
        fs::copy(vortatest::sourceRoot() / "data" / "VORTA35" / "WEATHER" / "VRKL9101.WTH",
                 dir_ / "VORTA35" / "WEATHER" / "VRKL9101.WTH");
        // The later seasons run on plain days of the years after.
        for (int year : {92, 93}) {
            std::ofstream out(dir_ / "VORTA35" / "WEATHER" /
                              ("VRKL" + std::to_string(year) + "01.WTH"));
            out << "*WEATHER : TEST STATION\n"
                   "@ INSI      LAT     LONG  ELEV   TAV   AMP REFHT WNDHT   CO2\n"
                   "  VRKL   38.250  -91.500   180  13.0  12.0   2.0   2.0   350\n"
                   "@DATE  SRAD  TMAX  TMIN  RAIN  DEWP  WIND   PAR\n";
            // 92 is divisible by 4 and gets 366 days, 93 gets 365.
            for (int d = 1; d <= (year % 4 == 0 ? 366 : 365); ++d) {
                // The date is two digits of year and three of day with leading zeros, so day 1 of
                // 92 is 92001.
                out << fortio::fmt("(I2,I3.3,A)", year, d,
                                   "  20.0  28.0  15.0   2.0  12.0 150.0   0.0")
                    << "\n";
            }
        }
        // A prompt from the model meets the end of input instead of leaving the test waiting.
        if (!std::freopen("/dev/null", "r", stdin)) FAIL();
    }
    // The variable would otherwise stay set for the tests that run later in the same process.
    void TearDown() override {
        ::unsetenv("VORTA_DRIVE_C");
        ScratchDirTest::TearDown();
    }
    // The input module's part: titles and run headers of run `runNo`.
    static void head(int32_t runNo, char waout = 'Y') {
        // Builds by hand the state that OPHEAD needs, so no experiment file has to be read. The
        // letters must agree with the input given to run, because the model adds its records below
        // these titles.
        input::ExpState e;
        e.RNMODE = 'N';
        e.RUNNO = runNo;
        e.MODEL = "LGM980";
        e.treatment.TNAME = "FALLOW";
        e.cultivars.CR = "FA";
        e.options.WATER = 'Y';
        e.options.NITRO = 'Y';
        // Starts with the letters cleared and switches on four; the tests rely on the files of the
        // other letters being absent.
        e.outputs = {};
        e.outputs.OVVEW = 'Y';
        e.outputs.WAOUT = waout;
        e.outputs.NIOUT = 'Y';
        e.outputs.OPOUT = 'Y';
        for (size_t k = 0; k < input::kOutputFiles; ++k)
            e.outputFiles[k] = input::kOutputFileNames[k];
        // An empty input and a string for the output keep the console of the input module away
        // from the terminal.
        std::istringstream in;
        std::ostringstream out;
        input::Console con(in, out);
        input::OPHEAD(con, e);
    }
    std::unique_ptr<grelmod::State> run(const std::string& input, char runMode = 'N') {
        // The stream is a temporary that closes at the end of this statement, so the input is on
        // disk before the model opens it.
        std::ofstream("TRELON35.INP") << input;
        fortio::Units units;
        auto state = std::make_unique<grelmod::State>();
        // EXPECT and not ASSERT, since this function returns a value. The state is handed back so
        // that a test can compare the files with what the model held at the end.
        EXPECT_EQ(grelmod::run({"TRELON35.INP", 'I', runMode, 1}, units, *state, {}), 0);
        return state;
    }
};

TEST(OutputHeaders, ColumnLinesAndRunBlock) {
    using namespace simframe;
    // The second argument picks the long line.
    const std::string wshort = columnHeader(kWater, false);
    EXPECT_EQ(wshort,
              "@DATE   CDAY  EPAA  ETAA  EOAA  SWXD  ROFC  DRNC  PREC  IRRC  SRAA  TMXA  TMNA");
    EXPECT_EQ(columnHeader(kWater, true).size(), 6u * 40);
    EXPECT_EQ(columnHeader(kNitrogen, true).size(), 6u * 42);
    // 246 is 6 x 41, the start of the forty-second and last column.
    EXPECT_EQ(columnHeader(kNitrogen, true).substr(246), "  NH10");
    EXPECT_EQ(columnHeader(kGrowth, true).size(), 6u * 42);
    // The one column whose heading differs between the two forms.
    EXPECT_EQ(columnHeader(kPest, false).substr(18, 6), "  %DL%");
    EXPECT_EQ(columnHeader(kPest, true).substr(18, 6), "  DLA%");

    SimState s;
    s.run.RUNNO = 7;
    s.run.TRTNO = 2;
    s.ids.TNAME = "FALLOW";
    s.ids.MODEL = "LGM980";
    s.ids.CRPNAM = "FALLOW";
    s.ids.EXPER = "VRKL9101";
    s.ids.CROP = "FA";
    // Longer than the line has room for: 33 characters stand before the name, and 33 + 50 would be
    // 83. The size of 80 checked below shows that the name is cut.
    s.ids.ENAME = std::string(50, 'E');
    const auto b = seasonRunBlock(s);
    EXPECT_EQ(b[0], "");
    EXPECT_EQ(b[1].substr(0, 18), "*RUN   7        : ");
    // The name is filled with blanks to 25 characters, 6 + 19.
    EXPECT_EQ(b[1].substr(18), "FALLOW" + std::string(19, ' '));
    EXPECT_EQ(b[2].substr(16, 13), ": LGM980   - ");
    EXPECT_EQ(b[3].substr(16, 17), ": VRKL9101 FA    ");
    EXPECT_EQ(b[3].size(), 80u);
    EXPECT_EQ(b[4].substr(0, 18), " TREATMENT  2   : ");
    EXPECT_EQ(b[5], "");

    const std::string chem = chemicalHeader(5, true);
    // The layout is 12 characters of date and day, 24 for each chemical, then 60 for its ten
    // layers. Five chemicals fill 12 + 120 + 300 = 432, so the last letter is at index 431 and
    // blanks follow up to 512.
    EXPECT_EQ(chem.size(), 512u);
    EXPECT_EQ(chem.substr(12, 24), "  PRN1  PSD1  PDR1  PTR1");
    EXPECT_EQ(chem.substr(12 + 24 * 5, 12), "  P1D1  P2D1");
    EXPECT_EQ(chem.substr(12 + 24 * 5 + 60 * 4 + 54, 6), "  P105");
    EXPECT_EQ(chem.find_last_not_of(' '), 431u);
    // The tenth chemical starts at 12 + 24 x 9. Its number has two digits and the heading has room
    // for one, so a star is shown.
    EXPECT_EQ(chemicalHeader(10, false).substr(12 + 24 * 9, 6), "  PRN*");
    // 12 + 84 x 8 is 684, more than 512: the width of 512 is a minimum and does not cut longer
    // lines.
    EXPECT_EQ(chemicalHeader(8, true).size(), 12u + 84 * 8);
}

TEST_F(OutputTest, FallowWaterAndNitrogenShortForm) {
    // Must come before the run: the model puts its "@" line and records under the titles and the
    // run header written here.
    head(1);
    // One season of 30 days.
    const auto st = run(fallowInput('N', 'D', '1'));
    const auto& s = st->sim;
    const auto w = lines(readText("WATER.OUT"));
    ASSERT_GE(w.size(), 10u);
    EXPECT_EQ(w[0], "");
    EXPECT_EQ(w[1], "*WATER BALANCE OUTPUT FILE");
    EXPECT_EQ(w[3].substr(0, 5), "*RUN ");
    // The run header, then the model's "@" line and one record a day.
    const auto at = std::find_if(w.begin(), w.end(), [](auto& l) { return l[0] == '@'; });
    ASSERT_NE(at, w.end());
    EXPECT_EQ(*at, simframe::columnHeader(simframe::kWater, false));
    std::vector<std::string> recs;
    // Ends at the closing line of one blank, at an empty line or at the next header, whichever
    // comes first.
    for (auto i = at + 1; i != w.end() && (*i)[0] == ' ' && i->size() > 1; ++i) recs.push_back(*i);
    ASSERT_GE(recs.size(), 2u) << readText("WATER.OUT");
    EXPECT_EQ(w.back(), " ");
    for (const auto& r : recs) EXPECT_EQ(r.size(), 78u) << r;
    EXPECT_EQ(field(recs[0], 1), " 91001");
    EXPECT_EQ(field(recs[1], 1), " 91002");
    EXPECT_EQ(recs.size(), 30u);
    EXPECT_EQ(field(recs[0], 2), "     0");
    // Cumulative rain never falls and ends at the season's total.
    for (size_t i = 1; i < recs.size(); ++i) EXPECT_GE(num(recs[i], 9), num(recs[i - 1], 9));
    const std::string& last = recs.back();
    // Both sides are rounded to whole millimetres, so the test holds whether or not the field has
    // decimals.
    EXPECT_EQ(std::lround(num(last, 9)), std::lround(s.water.CUMPRC));
    // The state holds centimetres of water and the record millimetres.
    EXPECT_NEAR(num(last, 6), 10.0 * s.water.EXTSW, 0.051);
    EXPECT_NEAR(num(last, 7), s.water.CUMROF, 0.051);
    EXPECT_NEAR(num(last, 8), s.water.CUMDRN, 0.051);
    EXPECT_EQ(field(last, 10), "     0");
    // The means of a daily record are the day's values.
    EXPECT_NEAR(num(last, 5), s.water.POTET, 0.0051);
    EXPECT_NEAR(num(last, 11), s.weather.SRAD, 0.051);
    EXPECT_NEAR(num(last, 12), s.weather.TMAX, 0.051);
    EXPECT_NEAR(num(last, 13), s.weather.TMIN, 0.051);
    EXPECT_EQ(field(last, 1), fortio::fmt("(1X,I5)", s.run.CURDAT % 100000));

    const auto n = lines(readText("NITROGEN.OUT"));
    EXPECT_EQ(n[1], "*NITROGEN BALANCE OUTPUT FILE");
    const auto nat = std::find_if(n.begin(), n.end(), [](auto& l) { return l[0] == '@'; });
    ASSERT_NE(nat, n.end());
    EXPECT_EQ(*nat, simframe::columnHeader(simframe::kNitrogen, false));
    // nat is the "@" line, so adding the number of records lands on the last one. This uses the
    // count from WATER.OUT, as both files get a record on the same days.
    const std::string& nrec = *(nat + static_cast<long>(recs.size()));
    EXPECT_EQ(nrec.size(), 78u);
    for (size_t k = 3; k <= 7; ++k) EXPECT_EQ(num(nrec, k), 0.0) << k;  // no plant on fallow
    EXPECT_NEAR(num(nrec, 11), s.nitroDay.NLEACH, 0.051);
    // Mineral nitrogen is nitrate and ammonium together; the next field is the organic part, humus
    // and fresh residue.
    EXPECT_NEAR(num(nrec, 12), s.nitroDay.TNO3 + s.nitroDay.TNH4, 0.051);
    EXPECT_EQ(std::lround(num(nrec, 13)), std::lround(s.ntrans.THUMN + s.soilOM.TFRSON));
    EXPECT_EQ(n.back(), " ");

    // Every switched-on file was headed; the switched-off ones are gone.
    EXPECT_TRUE(fs::exists("WBAL.OUT"));
    EXPECT_TRUE(fs::exists("NBAL.OUT"));
    EXPECT_FALSE(fs::exists("PHOSPHOR.OUT"));
    EXPECT_FALSE(fs::exists("FLOOD.OUT"));
    EXPECT_EQ(lines(readText("OVERVIEW.OUT"))[1], "*SIMULATION OVERVIEW FILE");
}

TEST_F(OutputTest, FallowLongFormAndLaterSeasons) {
    head(1);
    const auto st = run(fallowInput('Y'));
    const auto& s = st->sim;
    const auto w = lines(readText("WATER.OUT"));
    const auto longW = simframe::columnHeader(simframe::kWater, true);
    // One column line for each season, as the columns start again under each run header.
    const long seasons = std::count(w.begin(), w.end(), longW);
    EXPECT_EQ(seasons, s.run.NYERS);
    // Seasons 2 and later bring their own run block.
    EXPECT_EQ(std::count_if(w.begin(), w.end(), [](auto& l) { return l.rfind("*RUN ", 0) == 0; }),
              s.run.NYERS);
    // Records are told from the header lines by their length of 40 x 6 = 240. They come from all
    // the seasons, and the last one belongs to the day the final state describes.
    std::vector<std::string> recs;
    for (const auto& l : w)
        if (l.size() > 1 && l[0] == ' ' && l.size() == 240) recs.push_back(l);
    ASSERT_FALSE(recs.empty());
    const std::string& last = recs.back();
    EXPECT_NEAR(num(last, 14), s.weather.DAYL, 0.0051);
    EXPECT_NEAR(num(last, 16), s.water.CUMTR, 0.051);
    EXPECT_NEAR(num(last, 17), s.water.CUMSE, 0.051);
    EXPECT_NEAR(num(last, 18), s.water.CUMET, 0.051);
    EXPECT_EQ(std::lround(num(last, 8)), std::lround(s.water.CUMDRN));
    // l counts from 0, so layer 1 is field 21 for water and field 31 for temperature.
    for (size_t l = 0; l < 10; ++l) {
        EXPECT_NEAR(num(last, 21 + l), s.soil.SW[l], 0.00051) << l;
        EXPECT_NEAR(num(last, 31 + l), s.soilTemp.TSOIL[l], 0.051) << l;
    }
    const auto n = lines(readText("NITROGEN.OUT"));
    // 42 columns of 6 make 252.
    std::vector<std::string> nrecs;
    for (const auto& l : n)
        if (l.size() == 252 && l[0] == ' ') nrecs.push_back(l);
    // The two files must agree on the number of days over all seasons; it also makes sure that
    // nrecs is not empty before its last record is taken.
    ASSERT_EQ(nrecs.size(), recs.size());
    const std::string& nl = nrecs.back();
    EXPECT_NEAR(num(nl, 21), s.nitroDay.TNO3, 0.051);
    EXPECT_NEAR(num(nl, 22), s.nitroDay.TNH4, 0.051);
    for (size_t l = 0; l < 10; ++l) {
        EXPECT_NEAR(num(nl, 23 + l), s.soilN.SNO3[l], 0.051) << l;
        // The first five layers have one decimal and the deeper ones two, so the tolerance changes
        // at l = 5.
        EXPECT_NEAR(num(nl, 33 + l), s.soilN.SNH4[l], l < 5 ? 0.051 : 0.0051) << l;
    }
    // Field 38, the ammonium of layer 6. With the point at index 3 of 6, two places are left for
    // decimals.
    EXPECT_EQ(nl.substr(6 * 37, 6).find('.'), 3u);  // layers 6 to 10 in two decimals
}

TEST_F(OutputTest, WaterBalanceClosesEverySeason) {
    head(1);
    const auto st = run(fallowInput('N', 'D', '3'));
    const auto& w = st->sim.water;
    const auto b = lines(readText("WBAL.OUT"));
    EXPECT_EQ(b[1], "*WATER BALANCE SUMMARY FILE");
    // Each season's block: the labels from column 6, values in columns 38-47.
    std::vector<size_t> blocks;
    for (size_t i = 0; i < b.size(); ++i)
        if (b[i] == "     WATER BALANCE PARAMETERS") blocks.push_back(i);
    ASSERT_EQ(blocks.size(), 3u);
    // The state has been reset for each new season, so the last block alone can be compared with
    // it. The earlier blocks are checked through their residual.
    const size_t at = blocks.back();
    EXPECT_EQ(b[at + 1], "     ========================" + std::string(12, ' ') + "--mm--");
    EXPECT_EQ(b[at + 2], "");
    // Counts rows from the title of the last block; index 37 is column 38.
    const auto value = [&](size_t row) { return std::atof(b[at + row].substr(37, 10).c_str()); };
    EXPECT_EQ(b[at + 3].substr(5, 24), "Soil H20 (start) on day ");
    // Season 3 starts on day 1 of 93: the seasons follow one another by year although each lasts
    // 30 days.
    EXPECT_EQ(b[at + 3].substr(29, 6), " 93001");
    // Centimetres in the state, millimetres in the file. The cumulative amounts in the table below
    // are in millimetres already and need no factor.
    EXPECT_NEAR(value(3), 10.0 * w.TSWINI, 0.0051);
    EXPECT_NEAR(value(4), 10.0 * w.TSW, 0.0051);
    const struct {
        size_t row;
        const char* label;
        // The amount expected in the value column, in mm.
        double v;
    } rows[] = {{5, "Irrigation", w.IRRCUM},
                {6, "Effective Irrigation", w.IRRCUM},
                {7, "Irrigation Lost", 0.0},
                {8, "Precipitation", w.CUMPRC},
                {9, "Drainage", w.CUMDRN},
                {10, "Runoff", w.CUMROF},
                {11, "Soil Evaporation", w.CUMSE},
                {12, "Transpiration", w.CUMTR},
                {13, "Evapotranspiration", w.CUMSE + w.CUMTR},
                {14, "Potential ET", w.CUMPOT}};
    for (const auto& r : rows) {
        // Compares the start of the line alone, as the value follows the label.
        EXPECT_EQ(b[at + r.row].substr(0, 5 + std::string(r.label).size()),
                  "     " + std::string(r.label));
        EXPECT_NEAR(value(r.row), r.v, 0.0051) << r.label;
    }
    EXPECT_EQ(b[at + 15], "");
    EXPECT_EQ(b[at + 16], "");
    EXPECT_EQ(b[at + 17].substr(0, 19), "     Final Balance ");
    for (size_t i : blocks) {
        // Starts two columns before the other values, so a sign or further digits in front are
        // read too.
        const double residual = std::atof(b[i + 17].substr(35, 12).c_str());
        EXPECT_LT(std::abs(residual), 0.01) << b[i + 17];
    }
    // The same balance worked out from the state, which shows that the printed one is not just
    // small through rounding.
    EXPECT_LT(std::abs(simframe::waterBalanceResidual(st->sim)), 0.01f);
}

TEST_F(OutputTest, NitrogenBalanceClosesEverySeason) {
    head(1);
    const auto st = run(fallowInput('N', 'D', '3'));
    const auto& s = st->sim;
    const auto b = lines(readText("NBAL.OUT"));
    EXPECT_EQ(b[1], "*NITROGEN BALANCE SUMMARY FILE");
    std::vector<size_t> blocks;
    // The length is tested first, because substr throws when its start lies beyond the end of a
    // short line.
    for (size_t i = 0; i < b.size(); ++i)
        if (b[i].size() > 40 && b[i].substr(28, 12) == "INITIAL, DOY") blocks.push_back(i);
    ASSERT_EQ(blocks.size(), 3u);
    const size_t at = blocks.back();
    EXPECT_EQ(b[at].substr(40, 6), " 93001");
    EXPECT_EQ(b[at].substr(49, 10), "FINAL, DOY");
    EXPECT_EQ(b[at].substr(59, 6), fortio::fmt("(I6)", s.run.CURDAT));
    EXPECT_EQ(b[at + 1].substr(28), "--------------kg N/ha--------------");
    // The block has two value columns: the start of the season from index 29 and the end from
    // index 49.
    const auto initial = [&](size_t row) { return std::atof(b[row].substr(29, 10).c_str()); };
    const auto final = [&](size_t row) { return std::atof(b[row].substr(49, 10).c_str()); };
    const struct {
        size_t row;
        const char* label;
        // What the second column must show. The five zeros belong to a fallow without fertilizer,
        // residue or uptake.
        double final;
    } rows[] = {{2, "Soil Organic N", s.ntrans.THUMN},
                {3, "Plant Residue N", s.soilOM.TFRSON},
                {4, "Soil NO3", s.nitroDay.TNO3},
                {5, "Soil NH4", s.nitroDay.TNH4},
                {6, "Soil Urea", 0.0},
                {7, "Leached NO3", s.nitroDay.NLEACH},
                {8, "N Denitrified", s.nitroDay.CUMDEN},
                {9, "Fertilizer N", 0.0},
                {10, "Automatic Fertilizer N", 0.0},
                {11, "Organic Added N", 0.0},
                {12, "N Uptake From Soil", 0.0}};
    for (const auto& r : rows) {
        EXPECT_EQ(b[at + r.row].substr(5, std::string(r.label).size()), r.label);
        EXPECT_NEAR(final(at + r.row), r.final, 0.0051) << r.label;
    }
    EXPECT_EQ(b[at + 13].substr(0, 12), "     Total N");
    EXPECT_EQ(b[at + 14].substr(0, 12), "     Balance");
    // The balance is one figure for the season and stands in the final column, so the first column
    // is blank.
    EXPECT_EQ(b[at + 14].substr(29, 10), std::string(10, ' '));
    EXPECT_EQ(b[at + 15], "");
    EXPECT_EQ(final(at + 16), 0.0);  // seed N at planting
    // The system's nitrogen at the end is the nitrogen it started with; the
    // two printed totals may differ by the rounding of their last decimal.
    for (size_t i : blocks) {
        EXPECT_NEAR(final(i + 13), initial(i + 13), 0.0101) << b[i + 13];
        // Two totals of 0 would agree as well, so the amount must be above 0.
        EXPECT_GT(initial(i + 13), 0.0);
    }
    EXPECT_EQ(b[at + 19].substr(0, 15), "PLANT COMPONENT");
    EXPECT_EQ(b[at + 27].substr(55, 11), "      0.000");  // no plant on fallow
    EXPECT_EQ(b[at + 32].substr(0, 12), "     Balance");
    EXPECT_EQ(b.back().substr(5, 50), "     Total accumulated N used in nodule growth  = ");
    // The total worked out anew, with no plant given, against the one kept in nbal.
    EXPECT_LT(std::abs(simframe::nitrogenTotal(s, {}, 0) - s.nbal.total), 0.01f);
    // The blocks are read a second time by label through the shared parser, so the check does not
    // rest on the row numbers used above.
    const auto parsed = vortatest::nbalBlocks(readText("NBAL.OUT"));
    ASSERT_EQ(parsed.size(), 3u);
    for (const auto& block : parsed) vortatest::expectNbalCloses(block);
}

// The season's soil inputs beside the scheduled fertilizer, each on its own
// line, and the part of an input that never reached the soil in the final
// column: one fallow season of 30 days from 91001 with one application.
TEST_F(OutputTest, NitrogenBalanceListsEveryInputOfTheSoil) {
    // Residue nitrogen comes from the line's own numbers: 2000 kg at 1.00 % N is 20, and 40 % of
    // it worked in gives 8.0. In the second case 1000 kg at 2.00 % gives 20.0, with the 50 % not
    // applied to it.
    const struct {
        const char* name;
        const char* fertilizer;  // the event line, or empty
        const char* residue;
        char FERTI, RESID;
        // Scheduled is the fertilizer in the initial column and notApplied the part of it in the
        // final column; they are equal when none of it reached the soil.
        double scheduled, notApplied, organic;
        // Urea given on day 26 of a season that ends on day 30 is partly unchanged, so the Soil
        // Urea line must be above 0.
        bool ureaLeft;
    } cases[] = {
        {"residue incorporated on its date", "",
         "   91010 RE001  2000  1.00  0.00  0.00   40.   15. -99", 'N', 'R', 0, 0, 8.0, false},
        {"residue by days after planting, the whole amount", "",
         "       5 RE001  1000  2.00  0.00  0.00   50.   10. -99", 'N', 'D', 0, 0, 20.0, false},
        {"urea applied late, not yet hydrolysed at the end",
         "   91026 FE005 AP002   10.   50.    0.    0.    0.    0. -99", "", 'R', 'N', 50, 0, 0,
         true},
        {"an event after the season's end",
         "   91200 FE001 AP001    5.   30.    0.    0.    0.    0. -99", "", 'R', 'N', 30, 30, 0,
         false},
        {"a material the soil takes nothing of",
         "   91010 FE013 AP001    5.   20.    0.    0.    0.    0. -99", "", 'R', 'N', 20, 20, 0,
         false},
        {"automatic fertilizing applies no scheduled event",
         "   91010 FE001 AP001    5.   20.    0.    0.    0.    0. -99", "", 'A', 'N', 20, 20, 0,
         false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts from no file, so exactly one block is expected below.
        fs::remove("NBAL.OUT");
        head(1);
        auto l = lines(fallowInput('N', 'D', '1'));
        const auto sim = std::find(l.begin(), l.end(), "*SIMULATION CONTROL") - l.begin();
        // Columns 32 and 38. They are set before the event lines go in, since an insertion above
        // this section would move the index.
        l[static_cast<size_t>(sim + 4)][31] = c.FERTI;
        l[static_cast<size_t>(sim + 4)][37] = c.RESID;
        // An empty string means that the case has no such event, and no line is added.
        if (*c.fertilizer)
            l.insert(std::find(l.begin(), l.end(), "*FERTILIZERS") + 1, c.fertilizer);
        if (*c.residue) l.insert(std::find(l.begin(), l.end(), "*RESIDUES") + 1, c.residue);
        std::string input;
        for (const auto& x : l) input += x + "\n";
        // The returned state is dropped; this test judges the file alone.
        run(input);
        const auto blocks = vortatest::nbalBlocks(readText("NBAL.OUT"));
        ASSERT_EQ(blocks.size(), 1u);
        const auto& soil = blocks[0].soil;
        EXPECT_NEAR(soil.at("Fertilizer N").initial, c.scheduled, 0.0051);
        EXPECT_NEAR(soil.at("Fertilizer N").final, c.notApplied, 0.0051);
        EXPECT_EQ(soil.at("Automatic Fertilizer N").initial, 0.0);
        EXPECT_NEAR(soil.at("Organic Added N").initial, c.organic, 0.0051);
        EXPECT_EQ(soil.at("Organic Added N").final, 0.0);
        EXPECT_EQ(soil.at("Soil Urea").initial, 0.0);
        // Compares two truth values: a case without urea must print exactly 0, and the urea case
        // anything above it.
        EXPECT_EQ(soil.at("Soil Urea").final > 0.0, c.ureaLeft) << soil.at("Soil Urea").final;
        vortatest::expectNbalCloses(blocks[0]);
    }
}

// What the fertilizer of a season left out of the soil: with automatic
// fertilizing the applications are all automatic and no scheduled event is
// applied; otherwise the scheduled N less what was placed.
TEST(SeasonNInputs, SplitsScheduledAndAutomaticFertilizer) {
    // The wanted values stand in the order scheduledLeft, automatic, automaticLeft, residue. With
    // 'A', 50 applied and 30 placed give 50 automatic and 20 of it left out. With 'R', 40
    // scheduled and 15 placed give 25 left.
    const struct {
        char FERTI;
        float scheduled, applied, placed, residue;
        simframe::SeasonNInputs want;
    } cases[] = {
        {'A', 40, 25, 25, 0, {40, 25, 0, 0}},       {'A', 0, 50, 30, 0, {0, 50, 20, 0}},
        {'R', 40, 40, 40, 3.75f, {0, 0, 0, 3.75f}}, {'R', 40, 40, 15, 0, {25, 0, 0, 0}},
        {'N', 40, 0, 0, 0, {40, 0, 0, 0}},
    };
    for (const auto& c : cases) {
        simframe::SimState s;
        s.names.FERTI = c.FERTI;
        // The season's counters run on from what they held at its start.
        s.nbal.fertilizer = c.scheduled;
        // Starting values other than 0, so a result that used the counters without subtracting
        // them would be wrong by 5 or by 2.
        s.nbal.AMTFER = 5, s.nbal.FERSOL = 5, s.nbal.RESSOL = 2;
        s.nitroDay.AMTFER = 5 + c.applied;
        s.nitroDay.FERSOL = 5 + c.placed;
        s.nitroDay.RESSOL = 2 + c.residue;
        const auto got = simframe::seasonNInputs(s);
        EXPECT_FLOAT_EQ(got.scheduledLeft, c.want.scheduledLeft) << c.FERTI << c.placed;
        EXPECT_FLOAT_EQ(got.automatic, c.want.automatic) << c.FERTI << c.placed;
        EXPECT_FLOAT_EQ(got.automaticLeft, c.want.automaticLeft) << c.FERTI << c.placed;
        EXPECT_FLOAT_EQ(got.residue, c.want.residue) << c.FERTI << c.placed;
    }
}

// Operations of a season: the irrigations listed are those applied, each on
// its day with its gross amount; one scheduled after the season's end is not.
TEST_F(OutputTest, OperationsListTheIrrigationsApplied) {
    head(1);
    auto l = lines(fallowInput('N', 'D', '1'));
    const auto irr = std::find(l.begin(), l.end(), "*IRRIGATION") - l.begin();
    // The three lines go in together and keep their order, two lines below the section heading.
    l.insert(l.begin() + irr + 2, {"   91005 IR003  12.5     0", "   91010 IR001  20.0     0",
                                   "   91200 IR001  40.0     0"});
    // Looked up after the insertion, which may have moved the section.
    const auto sim = std::find(l.begin(), l.end(), "*SIMULATION CONTROL") - l.begin();
    l[static_cast<size_t>(sim + 4)][25] = 'R';  // irrigate on the reported dates
    std::string input;
    for (const auto& x : l) input += x + "\n";
    const auto st = run(input);
    const auto& s = st->sim;
    // Two of the three: day 91200 lies beyond the 30 days.
    EXPECT_EQ(s.water.NIRAPP, 2);
    const auto o = lines(readText("OPERAT.OUT"));
    const auto at = std::find(o.begin(), o.end(),
                              "@ DATE  CDAY  OPTY  OPOP  OPME     RAMT  RUNT  RNAM    CC CLTV");
    ASSERT_NE(at, o.end());
    EXPECT_EQ(*(at - 1), "! Timing....  Operation.......  Material resource use...........");
    // The heading and two records must exist before they are indexed below.
    ASSERT_GE(o.end() - at, 3);
    const struct {
        // Day 4 is 91005 less the first day, 91001. The amount is negative because the column
        // counts a resource that is used up.
        const char *date, *cday, *opme, *ramt;
    } want[] = {{" 91005", "    4", "IR003", "    -12.5"},
                {" 91010", "    9", "IR001", "    -20.0"}};
    for (size_t i = 0; i < 2; ++i) {
        const std::string& r = *(at + 1 + static_cast<long>(i));
        EXPECT_EQ(r.substr(0, 6), want[i].date) << r;
        EXPECT_EQ(r.substr(7, 5), want[i].cday);
        EXPECT_EQ(r.substr(14, 4), "IRRI");
        EXPECT_EQ(r.substr(23, 1), "R");
        EXPECT_EQ(r.substr(25, 5), want[i].opme);
        EXPECT_EQ(r.substr(30, 9), want[i].ramt);
        EXPECT_EQ(r.substr(40, 5), "mm   ");
        EXPECT_EQ(r.substr(46, 5), "WATER");
        EXPECT_EQ(r.substr(55, 2), "FA");
    }
    // No harvest line: a fallow field made no tops.
    EXPECT_TRUE(at + 3 == o.end() || (at + 3)->find("IRRI") == std::string::npos);
    const auto ops = simframe::seasonOperations(s);
    // The list is longer than what is printed: the planting comes first in it, yet the first
    // printed line is an irrigation.
    ASSERT_EQ(ops.size(), 4u);  // planting, two irrigations, harvest
    EXPECT_EQ(ops[0].kind, 1);
    EXPECT_EQ(ops[1].date, 91005);
    EXPECT_EQ(ops[3].kind, 7);
}

TEST_F(OutputTest, ALaterRunKeepsWhatEarlierRunsWrote) {
    head(1);
    run(fallowInput('N'));
    const std::string first = readText("WATER.OUT");
    // Run 2 turns WATER.OUT off: it stays as run 1 left it.
    head(2, 'N');
    // Compared as a whole text, so neither a new header nor a changed line would pass.
    EXPECT_EQ(readText("WATER.OUT"), first);
    EXPECT_TRUE(fs::exists("WBAL.OUT"));
    // Run 2 with it on appends a new run header and no second title.
    head(2);
    const auto w = lines(readText("WATER.OUT"));
    // Titles belong to the file and run headers to the run, so the second run adds the latter
    // alone.
    EXPECT_EQ(std::count(w.begin(), w.end(), "*WATER BALANCE OUTPUT FILE"), 1);
    // No model run follows this head, so the file still ends with the header and the empty line
    // that closes it.
    EXPECT_EQ(w.back(), "");
    EXPECT_EQ(w[w.size() - 2].substr(0, 18), " MANAGEMENT OPT : ");
}

}  // namespace
