// The season's overview and summary: the observed summary file reader, the
// tables and records laid out column by column, and whole seasons of the
// sample experiment whose overview and summary files are checked against
// the plant state and the observed file.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "vorta/testing.hpp"

#include "simframe/core/dates.hpp"
#include "grelmod/plantseason.hpp"
#include "grelmod/runcontrol.hpp"
#include "simframe/output/reada.hpp"
#include "simframe/output/seasum.hpp"

namespace fs = std::filesystem;
using namespace simframe;
using vortatest::lines;
using vortatest::readText;
using vortatest::writeText;

namespace {

// Columns first..last (1-based) of a line; blanks beyond its end.
std::string cols(const std::string& line, size_t first, size_t last) {
    // Padding the copy first keeps substr from throwing on a line shorter than `first` and makes
    // the result exactly last - first + 1 characters. `first` must be at least 1, since first - 1
    // is the start offset.
    std::string l = line;
    if (l.size() < last) l.resize(last, ' ');
    return l.substr(first - 1, last - first + 1);
}
// Rounds halves away from zero, as Fortran's NINT does, so 3202.4 gives 3202 and 1022.8 gives
// 1023.
int nint(float v) {
    return static_cast<int>(std::lround(v));
}
// stoi skips the leading blanks of a right-justified field and stops at the first character that
// is no digit. An all-blank field throws, which ends the test as a failure.
int num(const std::string& line, size_t first, size_t last) {
    return std::stoi(cols(line, first, last));
}
// Six columns, right-justified: 46 becomes four blanks and "46". This is the width of the measured
// field, so the two can be compared as strings.
std::string i6(int v) {
    char b[16];
    std::snprintf(b, sizeof b, "%6d", v);
    return b;
}

// The index of the first line equal to `text` (or starting with it).
size_t find(const std::vector<std::string>& ls, const std::string& text, size_t from = 0) {
    // When nothing matches, the failure is recorded but the test goes on, and the result is
    // ls.size(). A caller that indexes with it must check the bound or rely on the line being
    // there.
    for (size_t i = from; i < ls.size(); ++i) {
        if (ls[i].starts_with(text)) return i;
    }
    ADD_FAILURE() << "no line " << text;
    return ls.size();
}

// Each test writes a small observed file into its scratch directory and reads it back through
// READA, so the column layout of every case is visible in the test itself.
class ReadaTest : public vortatest::ScratchDirTest {
  protected:
    void SetUp() override {
        ScratchDirTest::SetUp();
        // With stdin on the null device, code that waits for a key meets end of input at once
        // instead of hanging the test run.
        if (!std::freopen("/dev/null", "r", stdin)) FAIL();
    }
    // The file is written anew on each call, so one test can read many texts under the same name.
    // The starting day is YYDDD: 91130 is day 130 of 1991.
    static Measured read(const std::string& text, int32_t trt = 1, int32_t sdate = 91130) {
        writeText("VRKL9101.SBA", text);
        fortio::Units units;
        return READA(units, "VRKL9101.SBA", trt, sdate);
    }
    static std::string text(const Measured& m, Measured::Text t) {
        return m.text[static_cast<size_t>(t)];
    }
};

}  // namespace

// Fields are six columns wide after the treatment number. In the first text HWAM stands in columns
// 8-11 of the field 7-12, with a blank on each side; in the second it stands in 9-12, against the
// right edge. Both must find the same value.
TEST_F(ReadaTest, HeaderCodesMatchLeftOrRightInTheirField) {
    const Measured left =
        read("*EXP. DATA (A)\n@TRNO  HWAM  XXXX  H#AM\n     1  3420   777  2280\n");
    EXPECT_EQ(text(left, Measured::HWAM), "  3420");
    EXPECT_EQ(text(left, Measured::H_AM), "  2280");
    const Measured right = read("@TRNO   HWAM  XXXX  H#AM\n     1  3420   777 2280 \n");
    EXPECT_EQ(text(right, Measured::HWAM), "  3420");
    // The whole field as it stands, blanks included.
    EXPECT_EQ(text(right, Measured::H_AM), " 2280 ");
    // A code the model does not read changes nothing; the others stay at
    // their defaults.
    EXPECT_EQ(text(right, Measured::PWAM), "   -99");
    // Dates are kept as numbers, not as text, so their default is the number -99 rather than a
    // six-character field.
    EXPECT_EQ(right.ADAT, -99);
}

TEST_F(ReadaTest, DatesOfTheYearFallInTheSeason) {
    struct Case {
        const char* field;
        int32_t sdate, expected;
    };
    // A day of the year is compared with the day part of sdate. For 88100, 195 is greater than 100
    // and gives 88000 + 195; 50 is not, and gives 89000 + 50. A blank field reads as 0 and stays 0
    // instead of moving to the next year, and 195.7 loses its fraction rather than rounding up to
    // 196.
    const Case cases[] = {
        {"   195", 88100, 88195},  // after the starting day: the same year
        {"    50", 88100, 89050},  // before it: the following year
        {"   100", 88100, 89100},  // the starting day itself is not after it
        {" 91192", 88100, 91192},  // YYDDD as it stands
        {"   -99", 88100, -99},   {"      ", 88100, 0}, {" 195.7", 88100, 88195},
    };
    // Every case's field is exactly six characters, which keeps 91250 under MDAT. MDAT must come
    // out unchanged whatever happens to ADAT beside it.
    for (const auto& c : cases) {
        const Measured m =
            read(std::string("@TRNO  ADAT  MDAT\n     1") + c.field + " 91250\n", 1, c.sdate);
        EXPECT_EQ(m.ADAT, c.expected) << c.field;
        EXPECT_EQ(m.MDAT, 91250);
    }
}

// The treatments are out of order, with a comment, an empty line and a repeated header between
// them. The search has to pass over all of these, and the second line of treatment 1, with 9999,
// must not replace the first.
TEST_F(ReadaTest, FirstLineOfTheTreatment) {
    const std::string file =
        "@TRNO  HWAM\n"
        "     2  2610\n"
        "! a comment\n"
        "\n"
        "@TRNO  HWAM\n"
        "     1  3420\n"
        "     1  9999\n";
    EXPECT_EQ(text(read(file, 1), Measured::HWAM), "  3420");
    EXPECT_EQ(text(read(file, 2), Measured::HWAM), "  2610");
    EXPECT_EQ(read(file, 3), Measured{});  // no line: the defaults, no message
    // At most 1000 lines are looked at.
    std::string many = "@TRNO  HWAM\n";
    for (int i = 0; i < 1000; ++i) many += "     9  1000\n";
    EXPECT_EQ(read(many + "     1  3420\n", 1), Measured{});
    // Each filler line is 13 characters with its newline, so cutting 13 removes exactly one.
    // Treatment 1 is then the 1000th line below the header and is found; with all 1000 fillers it
    // is the 1001st and is not.
    EXPECT_EQ(text(read(many.substr(0, many.size() - 13) + "     1  3420\n", 1), Measured::HWAM),
              "  3420");
}

TEST_F(ReadaTest, MissingFileGivesTheDefaults) {
    fortio::Units units;
    // A name padded with blanks whose file does not exist. The result equals that of a treatment
    // without a line, so a caller cannot tell the two apart.
    EXPECT_EQ(READA(units, "NONE.SBA    ", 1, 91130), Measured{});
    EXPECT_EQ(READA(units, "", 1, 91130), Measured{});
}

TEST_F(ReadaTest, BadFilesAreKeyedErrors) {
    struct Case {
        const char* what;
        std::string text;
        int32_t trt;
        const char* pattern;
    };
    const Case cases[] = {
        {"no header line", "*EXP. DATA (A)\n! nothing\n", 1,
         "header line.*VRKL9101.SBA +Line: +2.*READA"},
        {"treatment number not a number", "@TRNO  HWAM\n     1  3420\n    x2  2610\n", 2,
         "treatment number.*VRKL9101.SBA +Line: +3.*READA"},
        {"date not a number", "*EXP\n@TRNO  ADAT\n     1 JUN05\n", 1,
         "dates is not.*VRKL9101.SBA +Line: +3.*READA"},
    };
    // The pattern fixes the order of the message: what is wrong, the file, the line and then the
    // READA key.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_KEYED(read(c.text, c.trt), c.pattern);
    }
    // A bad date of another treatment is not read.
    EXPECT_EQ(read("@TRNO  ADAT\n     2 JUN05\n     1 91192\n", 1).ADAT, 91192);
}

TEST(SeasonValues, GuardedRatios) {
    EVENTS ev;
    ev.HPC = 90;
    ev.HBPC = 50;
    PlantSeason p;
    p.SEEDMS = 300;
    p.SEEDNO = 2000;
    p.PODNO = 1000;
    p.PODMS = 400;
    p.TOPSMS = 700;
    // 300/2000 gives 0.15 per seed, 2000/1000 gives 2 seeds per pod, and 100 * 300/400 gives 75
    // percent shelling. The product is 90 percent of 300, and the by-product 50 percent of the
    // rest of the tops, 700 - 300.
    SeasonValues v = seasonValues(p, ev);
    EXPECT_FLOAT_EQ(v.weightPerSeed, 0.15f);
    EXPECT_FLOAT_EQ(v.seedsPerPod, 2.0f);
    EXPECT_FLOAT_EQ(v.shelling, 75.0f);
    EXPECT_FLOAT_EQ(v.harvestIndex, 300.0f / 700.0f);
    EXPECT_FLOAT_EQ(v.product, 270.0f);
    EXPECT_FLOAT_EQ(v.byProduct, 200.0f);
    // No seeds, pods or tops: zeros, never a division by zero; shelling
    // never reaches 100.
    p = PlantSeason{};
    // Seed mass is left above zero so that the zeros below come from the checks on the divisors,
    // not from a zero numerator. A pod mass of 0.1 is still too small to divide by; unchecked, it
    // would give a shelling of 5000 percent.
    p.SEEDMS = 5;
    p.PODMS = 0.1f;
    v = seasonValues(p, ev);
    EXPECT_EQ(v.weightPerSeed, 0.0f);
    EXPECT_EQ(v.seedsPerPod, 0.0f);
    EXPECT_EQ(v.shelling, 0.0f);
    EXPECT_EQ(v.harvestIndex, 0.0f);
    // Equal seed and pod mass would be exactly 100 percent, which is held at 99.99.
    p.PODMS = 5;
    EXPECT_FLOAT_EQ(seasonValues(p, ev).shelling, 99.99f);
}

TEST(SeasonValues, DaysAfterPlanting) {
    RUNDAT r;
    r.PDATE = 91146;
    r.FLWDAT = 91191;
    r.PODDAT = 91146;  // not a day after planting: -99, and so is the date
    r.SEDDAT = -99;    // never reached
    r.PMTDAT = 91258;
    // 91191 - 91146 is 45 days and 91258 - 91146 is 112. The order of the four entries is that of
    // the dates set above: flowering, pods, seed, maturity.
    const StageDays d = stageDays(r, false);
    EXPECT_EQ(d.dap, (std::array<int32_t, 4>{45, -99, -99, 112}));
    EXPECT_EQ(d.date, (std::array<int32_t, 4>{91191, -99, -99, 91258}));
    // Fallow has no planting date.
    const StageDays f = stageDays(r, true);
    // The flowering and maturity dates are still set in r, so the flag alone must blank the
    // planting date and all four day counts.
    EXPECT_EQ(f.PDATE, -99);
    EXPECT_EQ(f.dap, (std::array<int32_t, 4>{-99, -99, -99, -99}));

    // Measured days: only for the reported planting date and the
    // experiment's own inputs.
    Measured m;
    // 91192 is 46 days after planting. A maturity of 0, which is how a blank date field is read,
    // must show as -99 and not as a large negative count.
    m.ADAT = 91192;
    m.MDAT = 0;
    EXPECT_EQ(measuredDays(m, 91146, 'R', 0), (std::array<int32_t, 4>{46, -99, -99, -99}));
    // This call and the next each change one condition of the call above, so either one alone is
    // enough to drop the measured days.
    EXPECT_EQ(measuredDays(m, 91146, 'A', 0)[0], -99);
    EXPECT_EQ(measuredDays(m, 91146, 'R', 1)[0], -99);
}

TEST(SeasonTables, ComparisonTableColumns) {
    // Only some values are set, each with more digits than its row prints. Masses are held per
    // square metre and shown per hectare, a factor of ten: 320.24 becomes 3202.
    PlantSeason p;
    p.SEEDMS = 320.24f;
    p.NODNUM = 13.82f;
    p.LAIMAX = 4.664f;
    SeasonValues v;
    v.harvestIndex = 0.5561f;
    StageDays sim;
    sim.dap = {45, 64, 73, 112};
    Measured m;
    // Measured values other than dates are carried as six-character text and put into the table as
    // they stand. Those not set here print their default, -99.
    m.text[Measured::HWAM] = "  3420";
    const auto t = comparisonTable(p, v, sim, {46, -99, -99, 113}, m);
    // Six lines of heading come before the 21 rows, so the first row is t[6].
    ASSERT_EQ(t.size(), 27u);
    EXPECT_EQ(t[2], "*MAIN GROWTH AND DEVELOPMENT VARIABLES");
    // Headings at columns 7-14, 39-47 and 53-60.
    EXPECT_EQ(cols(t[4], 1, 60), "@     VARIABLE                        PREDICTED     MEASURED");
    EXPECT_EQ(cols(t[5], 7, 14), "--------");
    EXPECT_EQ(cols(t[5], 39, 47), "---------");
    EXPECT_EQ(cols(t[5], 53, 60), "--------");
    // Label 7-37, predicted 38-45, measured 53-58.
    EXPECT_EQ(t[6], "      Anthesis Date (dap)                  45           46");
    EXPECT_EQ(t[8], "      First Seed (dap)" + std::string(21, ' ') + "73          -99");
    EXPECT_EQ(cols(t[11], 7, 37), "Seed Yield (kg/ha;dry)         ");
    EXPECT_EQ(cols(t[11], 38, 58), "    3202         3420");
    EXPECT_EQ(cols(t[16], 38, 58), "    4.66          -99");
    // This label fills all 31 columns from 7 to 37, so the blank before the number has to come
    // from the eight-column value field. The 0 is the tops mass left unset above.
    EXPECT_EQ(cols(t[18], 7, 58), "Biomass (kg/ha) at Harvest Mat.       0          -99");
    EXPECT_EQ(cols(t[20], 38, 45), "   0.556");
    EXPECT_EQ(cols(t[21], 38, 45), "   13.82");
    EXPECT_EQ(cols(t[26], 7, 37), "Seed Lipid (%)                 ");
    // Equal lengths show that no value has overflowed its field and pushed the columns to its
    // right.
    for (size_t i = 6; i < t.size(); ++i) EXPECT_EQ(t[i].size(), 58u) << t[i];
}

TEST(SeasonTables, EnvironmentTableRowsByCrop) {
    PHSUMS sums;
    for (size_t i = 0; i < 4; ++i) {
        // The day counts 10, 20, 30 and 40 tell which period a row was taken from. The fourth
        // entry is the whole season, so 40 marks it in the checks below.
        sums.PHDAYS[i] = static_cast<int32_t>(10 * (i + 1));
        sums.PHTMAX[i] = 30.28f;
        sums.PHTMIN[i] = 18.0f;
        sums.PHSRAD[i] = 25.36f;
        sums.PHDAYL[i] = 14.61f;
        sums.PHWPHO[i] = 0.19f;
        sums.PHWGRO[i] = 0.323f;
        sums.PHNPHO[i] = 0.11f;
        sums.PHNGRO[i] = 0.301f;
    }
    const auto sb = environmentTable(sums, "SB");
    // Ten lines of heading, four rows for the crop's periods and three closing lines. With a
    // single row the same table has 14 lines.
    ASSERT_EQ(sb.size(), 17u);
    EXPECT_EQ(sb[2], "*ENVIRONMENTAL AND STRESS FACTORS");
    for (size_t i : {4, 5, 9}) EXPECT_EQ(sb[i].size(), 80u) << sb[i];
    EXPECT_EQ(sb[10],
              " Emergence -First Flower  10  30.28  18.00 25.36  14.61 0.190 0.323 0.110 0.301");
    EXPECT_EQ(cols(sb[13], 1, 28), " Emergence  - Phys. Mat.  40");
    EXPECT_EQ(sb[15], std::string(55, ' ') + "(0.0 = Minimum Stress");
    EXPECT_EQ(sb[16], std::string(55, ' ') + " 1.0 = Maximum Stress)");
    // A generic crop sums from emergence to harvest in its one row; any
    // other crop shows one unnamed row.
    const auto g = environmentTable(sums, "G3");
    ASSERT_EQ(g.size(), 14u);
    EXPECT_EQ(cols(g[10], 1, 28), " Emergence  - Harvest     40");
    const auto fa = environmentTable(sums, "FA");
    ASSERT_EQ(fa.size(), 14u);
    EXPECT_EQ(cols(fa[10], 1, 28), std::string(24, ' ') + "  40");
}

namespace {

// A season's framework state with every summary value set.
SimState summaryState() {
    // The values are chosen so that a mix-up shows in the record. The run number has four digits
    // for a three-column field, and the rotation options 1, 0 and 2 must appear as 102.
    SimState s;
    s.run.RUNNO = 1234;
    s.run.TRTNO = 3;
    s.run.SDATE = 91130;
    s.run.PDATE = 91146;
    s.run.FLWDAT = 91191;
    s.run.PMTDAT = 91258;
    s.run.CURDAT = 91290;
    s.ids.ROTOPT = {1, 0, 2};
    s.ids.CROP = "SB";
    s.ids.CRPNAM = "SOYBEAN";
    s.ids.TNAME = "IRRIGATED, 76 CM ROWS";
    s.ids.EXPER = "VRKL9101";
    s.ids.EXPCRP = "SB";
    s.ids.ENAME = "SOYBEAN ROW SPACING";
    s.field.ID_FIELD = "VRKL0001";
    s.events.HPC = 100;
    s.events.HBPC = 40;
    s.water.NIRAPP = 3;
    s.water.IRRCUM = 75.4f;
    s.water.CUMPRC = 835.2f;
    s.water.CUMET = 575.0f;
    s.water.CUMROF = 97.0f;
    s.water.CUMDRN = 189.0f;
    // Soil water is held in centimetres and written in millimetres, so 21.0 appears as 210 in the
    // record and in the stage lines.
    s.water.EXTSW = 21.0f;
    s.nitroDay.NAPFER = 2;
    s.nitroDay.AMTFER = 35.0f;
    s.nitroDay.NLEACH = 23.0f;
    s.nitroDay.TMINN = 37.0f;
    s.nitroDay.AMTRES = 1200.0f;
    // The record's organic nitrogen is the sum of this and the next value: 2600 + 16 = 2616.
    s.ntrans.THUMN = 2600.0f;
    s.soilOM.TFRSON = 16.0f;
    // A loam's organic carbon: far beyond a five-character field in kg/ha.
    s.ntrans.THUMC = 178000.0f;
    // This is not added to the carbon in full: 178000 + 1000 would print as 179 t/ha, while the
    // record must show 178.
    s.soilOM.TFRSOM = 1000.0f;
    return s;
}

PlantSeason summaryPlant() {
    PlantSeason p;
    // The two seed masses differ on purpose: SEEDMT, 306.7, is what HWAM reports as 3067, and
    // SEEDMS, 320.2, is what HWAH reports as 3202. Swapping them would fail the record test.
    p.SEEDMS = 320.2f;
    p.SEEDMT = 306.7f;
    p.PODMS = 414.2f;
    p.TOPSMS = 575.9f;
    p.SEEDNO = 1653;
    p.PODNO = 806;
    p.SDMPLT = 61.2f;
    p.NFXBAL = 14.7f;
    p.NUPSUM = 14.1f;
    p.TOPSN = 22.0f;
    p.SEEDN = 19.6f;
    return p;
}

}  // namespace

TEST(SeasonTables, SummaryRecordUnderItsCodes) {
    const SimState s = summaryState();
    const PlantSeason p = summaryPlant();
    const SeasonValues v = seasonValues(p, s.events);
    const std::string rec = summaryRecord(s, p, v, stageDays(s.run, false));
    const auto head = summaryHeading(s.ids);
    ASSERT_EQ(head.size(), 4u);
    EXPECT_EQ(head[0], "*SUMMARY : VRKL9101SB SOYBEAN ROW SPACING" + std::string(41, ' '));
    EXPECT_EQ(rec.size(), 252u);
    // The run number keeps its last three digits, 1234 becoming 234, and the treatment name is cut
    // to the 19 characters of columns 15-33, leaving a blank before the field code.
    EXPECT_EQ(cols(rec, 1, 42), "234  3 102 SB IRRIGATED, 76 CM RO VRKL0001");
    // Each value ends in the column its code ends in on the "@" line.
    const std::map<std::string, std::string> expected = {
        {"SDAT", "91130"}, {"PDAT", "91146"}, {"ADAT", "91191"}, {"MDAT", "91258"},
        {"HDAT", "91290"}, {"DWAP", "   61"}, {"CWAM", " 5759"}, {"HWAM", " 3067"},
        {"HWAH", " 3202"}, {"BWAH", " 1023"}, {"HWUM", "  194"}, {"H#AM", " 1653"},
        {"H#UM", " 2.05"}, {"IR#M", "    3"}, {"IRCM", "   75"}, {"PRCM", "  835"},
        {"ETCM", "  575"}, {"ROCM", "   97"}, {"DRCM", "  189"}, {"SWXM", "  210"},
        {"NI#M", "    2"}, {"NICM", "   35"}, {"NFXM", "  147"}, {"NUCM", "  141"},
        {"NLCM", "   23"}, {"NIAM", "   37"}, {"CNAM", "  220"}, {"GNAM", "  196"},
        {"RECM", " 1200"}, {"ONAM", " 2616"}, {"OCAM", "  178"}, {"PO#M", "    0"},
        {"POCM", "    0"}, {"CPAM", "    0"}, {"SPAM", "    0"}};
    const std::string& codes = head[3];
    EXPECT_EQ(codes.size(), rec.size());
    for (const auto& [code, value] : expected) {
        // The match begins at the two blanks before the code, so the code ends at at + 5. A
        // five-character value that starts at at + 1 ends in the same column.
        const size_t at = codes.find("  " + code);
        ASSERT_NE(at, std::string::npos) << code;
        EXPECT_EQ(rec.substr(at + 1, 5), value) << code;
    }
    // Pods for the crops harvested as pods.
    SimState tm = s;
    tm.ids.CROP = "TM";
    const std::string pods = summaryRecord(tm, p, v, stageDays(tm.run, false));
    // Columns 86-90 are HWAM and 92-96 are HWAH. For this crop both come from the pod mass, 414.2,
    // instead of from the two seed masses.
    EXPECT_EQ(cols(pods, 86, 96), " 4142  4142");
}

namespace {

// SEASUM and OPVIEW on a made-up season, in a scratch directory.
class SeasonOutputTest : public vortatest::ScratchDirTest {
  protected:
    void SetUp() override {
        ScratchDirTest::SetUp();
        if (!std::freopen("/dev/null", "r", stdin)) FAIL();
        s = summaryState();
        // The record test wants a large run number, but here run 1 matters, because it decides
        // whether the summary file is started anew.
        s.run.RUNNO = 1;
        s.run.NYERS = 1;
        s.names.RNMODE = 'N';
        s.names.OVVEW = 'Y';
        s.names.SUMRY = 'Y';
        s.names.PLANT = 'R';
        s.names.outputs[kOverview] = "OVERVIEW.OUT";
        s.names.outputs[kSummary] = "SUMMARY.OUT";
    }
    // The key stream is empty, so a pause reads end of input and goes on. The screen text is
    // returned, while the files stay in the scratch directory for the test to read.
    std::string season(fortio::Units& units) {
        std::ostringstream screen;
        std::istringstream keys;
        SEASUM(units, s, PHSUMS{}, summaryPlant(), screen, keys);
        return screen.str();
    }
    // Tests change this state before they call season(), and the changes last for the rest of the
    // test.
    SimState s;
};

}  // namespace

TEST_F(SeasonOutputTest, SummaryFileHeadingOnceRecordsAppended) {
    writeText("SUMMARY.OUT", "OLD LINE\n");
    {
        // Run 1 of two seasons: the file is made anew with its heading,
        // and the second season adds its record under the first.
        fortio::Units units;
        // One units object serves both seasons. Each block ends before the file is read back, and
        // the later runs begin with new units, as separate runs would.
        s.run.NYERS = 2;
        season(units);
        season(units);
    }
    auto l = lines(readText("SUMMARY.OUT"));
    // Four heading lines and two records; the old line is gone. The state did not change between
    // the calls, so the two records are equal.
    ASSERT_EQ(l.size(), 6u);
    EXPECT_TRUE(l[0].starts_with("*SUMMARY : VRKL9101SB"));
    EXPECT_EQ(cols(l[4], 1, 6), "  1  3");
    EXPECT_EQ(l[5], l[4]);
    {
        // A later run appends.
        fortio::Units units;
        s.run.RUNNO = 2;
        season(units);
    }
    l = lines(readText("SUMMARY.OUT"));
    ASSERT_EQ(l.size(), 7u);
    EXPECT_EQ(cols(l[6], 1, 6), "  2  3");
    {
        // "A" on run 1 appends to the file as it is, with no heading.
        writeText("SUMMARY.OUT", "OLD LINE\n");
        fortio::Units units;
        s.run.RUNNO = 1;
        s.names.SUMRY = 'A';
        season(units);
    }
    l = lines(readText("SUMMARY.OUT"));
    ASSERT_EQ(l.size(), 2u);
    EXPECT_EQ(l[0], "OLD LINE");
    EXPECT_EQ(cols(l[1], 1, 6), "  1  3");
}

TEST_F(SeasonOutputTest, ScreenSummaryAndInteractivePause) {
    struct Case {
        char runMode;
        int32_t runNo, nyers;
        bool summary, heading;
    };
    const Case cases[] = {
        {'N', 1, 1, true, true},   {'N', 2, 1, true, false}, {'N', 21, 1, true, true},
        {'A', 5, 1, true, false},  // run mode A counts treatments (3 here)
        {'G', 1, 1, false, false}, {'G', 1, 2, true, true},  {'I', 1, 1, false, false},
    };
    for (const auto& c : cases) {
        fortio::Units units;
        s.names.RNMODE = c.runMode;
        s.run.RUNNO = c.runNo;
        s.run.NYERS = c.nyers;
        const std::string screen = season(units);
        SCOPED_TRACE(std::string(1, c.runMode) + " run " + std::to_string(c.runNo));
        EXPECT_EQ(screen.find("TOPWT SEEDW") != std::string::npos, c.heading);
        const auto line = screen.find(" SB  3");
        EXPECT_EQ(line != std::string::npos, c.summary) << screen;
        if (c.summary) {
            // If the line is the first on the screen, rfind gives npos, and adding 1 wraps it to
            // 0, the start of the text.
            const size_t start = screen.rfind('\n', line) + 1;
            const std::string l = screen.substr(start, screen.find('\n', line) - start);
            // Anthesis and maturity dap, tops and seed, organic C in t/ha.
            ASSERT_EQ(l.size(), 80u) << l;
            // Four values in one slice: 45 and 112 days from planting on 91146, then 5759 and 3202
            // kg/ha. The last five columns hold 178000 kg/ha as 178 t/ha.
            EXPECT_EQ(l.substr(10, 20), "  45 112  5759  3202");
            EXPECT_EQ(l.substr(75), "  178");
        }
    }
    // Run mode I with one season: the tables on the screen after the pause
    // (end of input counts as ENTER).
    s.names.RNMODE = 'I';
    s.run.NYERS = 1;
    fortio::Units units;
    const std::string screen = season(units);
    const auto pause = screen.find(std::string(40, ' ') + " Press < ENTER > key to continue  ");
    const auto table = screen.find("*MAIN GROWTH AND DEVELOPMENT VARIABLES");
    EXPECT_NE(pause, std::string::npos);
    // The escape sequence clears the screen. It must come after the pause, or the text before it
    // could not be read, and before the tables, or they would be wiped. If it is absent, the next
    // check fails, since npos is less than nothing.
    EXPECT_LT(pause, screen.find("\x1b[2J"));
    EXPECT_LT(screen.find("\x1b[2J"), table);
    EXPECT_NE(screen.find(" SOYBEAN    YIELD :     3202 kg/ha    [DRY WEIGHT] "),
              std::string::npos);
}

TEST_F(SeasonOutputTest, StageLinesRestartTheirStressMeans) {
    s.run.SDATE = 91100;
    s.run.PDATE = 91100;
    // A date later than any simulated day marks a stage as not reached, so only the three stages
    // set below can produce a line.
    s.run.STGDAT.fill(999999);
    s.run.STGDAT[0] = 91102;
    s.run.STGDAT[4] = 91104;
    s.run.STGDAT[15] = 91104;  // two stages on one day
    s.run.STNAME[0] = "Emergence";
    s.run.STNAME[4] = "First Flwr";
    s.run.STNAME[15] = "Harvest";
    // One water factor for each day, where 1 means no stress. The first three belong to the first
    // stage line and the last two to the stages of 91104: 1 - (0 + 1)/2 = 0.50.
    const float turfac[] = {1.0f, 0.5f, 0.5f, 0.0f, 1.0f};
    fortio::Units units;
    // The running sums live in this object from one day to the next, so the same one has to be
    // passed to every call of the season.
    OVWDAY day;
    std::ostringstream screen;
    for (int d = 0; d < 5; ++d) {
        s.run.CURDAT = 91100 + d;
        s.run.DAP = d;
        PlantSeason p;
        p.TURFAC = turfac[d];
        // A nitrogen factor of 1 on each day keeps that stress at 0.00, so the two stress columns
        // cannot be confused. Tops nitrogen of 3.5 in a mass of 100 gives both 3.5 percent and 35
        // kg/ha.
        p.NFACT = 1.0f;
        p.TOPSMS = 100.0f;
        p.TOPSN = 3.5f;
        p.LAI = 0.5f;
        OPVIEW(units, s, day, p, screen);
    }
    // The units stay in use further down, so the file is closed explicitly before it is read and
    // later removed.
    units.closeAll();
    EXPECT_EQ(screen.str(), "");  // not run mode I
    const auto l = lines(readText("OVERVIEW.OUT"));
    // Nine lines of heading and three stage lines. Day 91102 is 12 April, since 1991 has 90 days
    // before April.
    ASSERT_EQ(l.size(), 12u);
    EXPECT_EQ(l[2], "*SIMULATED CROP AND SOIL STATUS AT MAIN DEVELOPMENT STAGES");
    EXPECT_EQ(l[4], " RUN NO.  1    IRRIGATED, 76 CM ROWS    ");
    EXPECT_EQ(l[6],
              "   DATE CROP GROWTH   BIOMASS  LAI  LEAF   ET  RAIN IRRIG SWATER CROP  N  STRESS");
    EXPECT_EQ(l[7],
              "        AGE  STAGE     kg/ha         NUM.  mm   mm    mm    mm   kg/ha %  H2O  N");
    EXPECT_EQ(l[8], std::string(80, '-'));
    // Three days to the first stage: 1 - (1 + 0.5 + 0.5)/3; then two days.
    // N %, the water and the nitrogen stress each stand apart.
    EXPECT_EQ(l[9],
              " 12 APR    2 Emergence   1000  0.50  0.0  575   835    75   210   35 3.5 0.33 0.00");
    EXPECT_EQ(cols(l[10], 1, 23), " 14 APR    4 First Flwr");
    EXPECT_EQ(cols(l[10], 69, 82), " 3.5 0.50 0.00");
    EXPECT_EQ(cols(l[11], 1, 23), " 14 APR    4 Harvest   ");
    // The second stage of the day shows the same 0.50 as the first, so the means are not restarted
    // between two lines of one day.
    EXPECT_EQ(cols(l[11], 69, 82), " 3.5 0.50 0.00");

    // Run mode I with one season: to the screen as well; OVVEW "N": not
    // to the file.
    fs::remove("OVERVIEW.OUT");
    s.names.RNMODE = 'I';
    s.names.OVVEW = 'N';
    // The heading belongs to the first day of the season, so the date is set back to make OPVIEW
    // write it again.
    s.run.CURDAT = s.run.SDATE;
    OPVIEW(units, s, day, PlantSeason{}, screen);
    EXPECT_NE(screen.str().find("*SIMULATED CROP AND SOIL STATUS"), std::string::npos);
    EXPECT_FALSE(fs::exists("OVERVIEW.OUT"));
}

namespace {

// Whole seasons of the sample experiment, run by the model's run control
// from its model input file with the observed summary file beside it.
class SampleSeasonTest : public vortatest::ScratchDirTest {
  protected:
    void SetUp() override {
        ScratchDirTest::SetUp();
        ::setenv("VORTA_DRIVE_C", (vortatest::sourceRoot() / "data").c_str(), 1);
        // The observed file keeps its own name because the run looks for it by name in the working
        // directory; the input file is renamed to the name passed to the run.
        const fs::path sample = vortatest::sourceRoot() / "data" / "VORTA35" / "SOYBEAN";
        fs::copy_file(sample / "SAMPLE.INP", "TRELON35.INP");
        fs::copy_file(sample / "VRKL9101.SBA", "VRKL9101.SBA");
        if (!std::freopen("/dev/null", "r", stdin)) FAIL();
    }
    void TearDown() override {
        ::unsetenv("VORTA_DRIVE_C");
        // The variable is removed before the base class takes the directory down, so it does not
        // leak into later tests of the same process.
        ScratchDirTest::TearDown();
    }
    // Runs in the current directory, so a second call finds the files of the first. The state is
    // returned even when the exit code is not 0, because EXPECT only records the failure.
    std::unique_ptr<grelmod::State> run(int32_t runNo) {
        fortio::Units units;
        auto state = std::make_unique<grelmod::State>();
        EXPECT_EQ(grelmod::run(grelmod::Args{"TRELON35.INP", 'I', 'N', runNo}, units, *state), 0);
        return state;
    }
    // The fields of a treatment's line of the observed file, by code.
    static std::map<std::string, std::string> observed(int trt) {
        // A second, simple reader of the observed file, so that the table is checked against the
        // file and not against READA's own result. A later line of a treatment would overwrite an
        // earlier one, so it relies on one line for each treatment.
        std::map<std::string, std::string> v;
        std::string header;
        for (const auto& l : lines(readText("VRKL9101.SBA"))) {
            // The six added blanks complete the last field when the header ends right after its
            // code; otherwise the loop below would leave that field out.
            if (l.starts_with("@")) header = l + "      ";
            if (header.empty() || l.starts_with("@") || l.size() < 6) continue;
            if (std::stoi(l.substr(2, 4)) != trt) continue;
            for (size_t at = 6; at + 6 <= header.size(); at += 6) {
                // The code is taken from the second to fifth column of its field, so it suits
                // headers with a blank before each code, as in the sample file.
                v[header.substr(at + 1, 4)] = cols(l, at + 1, at + 6);
            }
        }
        return v;
    }
};

}  // namespace

TEST_F(SampleSeasonTest, OverviewAndSummaryAgreeWithThePlantAndTheObservedFile) {
    const auto st = run(1);
    const RUNDAT& r = st->sim.run;
    const PlantSeason p = grelmod::plantSeason(st->legume);
    // A crop without yield would let many of the comparisons below agree as zeros, so the test
    // stops here.
    ASSERT_GT(p.SEEDMS, 0.0f);
    const auto ov = lines(readText(st->sim.names.outputs[kOverview]));

    // One stage line for each stage reached in the season, with its name
    // and days after planting.
    const size_t stageHead = find(ov, "*SIMULATED CROP AND SOIL STATUS");
    // The first stage line is seven lines below the title, after the run line, the two lines of
    // column names and the rule.
    size_t at = stageHead + 7;
    int reached = 0;
    for (size_t i = 0; i < 16; ++i) {
        // Stages not reached carry a date outside the season and must have no line.
        if (r.STGDAT[i] < r.SDATE || r.STGDAT[i] > r.CURDAT) continue;
        ++reached;
        // The lines follow the order of dates and not of stage numbers, so each stage is looked
        // for in all of them. A stage before planting shows 0 days, not a negative count.
        const bool found =
            std::any_of(ov.begin() + static_cast<long>(at), ov.end(), [&](const std::string& l) {
                return cols(l, 14, 23) == r.STNAME[i] &&
                       num(l, 9, 12) == std::max(0, DAYDIF(r.PDATE, r.STGDAT[i]));
            });
        EXPECT_TRUE(found) << r.STNAME[i];
    }
    while (at < ov.size() && !ov[at].empty()) ++at;
    // The block ends at its first empty line. Equal counts rule out extra or repeated lines, which
    // the search above would not notice.
    EXPECT_EQ(static_cast<int>(at - stageHead - 7), reached);
    EXPECT_GE(reached, 10);

    // The comparison table: the model's values beside the observed ones.
    const auto obs = observed(1);
    ASSERT_FALSE(obs.empty());
    // Four lines below the title is the first row. Starting there keeps the label searches out of
    // everything printed earlier in the file.
    const size_t t = find(ov, "*MAIN GROWTH AND DEVELOPMENT VARIABLES") + 4;
    const auto row = [&](const std::string& label) {
        const size_t i = find(ov, "      " + label, t);
        return i < ov.size() ? ov[i] : std::string();
    };
    const auto predicted = [&](const std::string& label) { return cols(row(label), 38, 45); };
    const auto measured = [&](const std::string& label) { return cols(row(label), 53, 58); };
    const auto dap = [&](int32_t date) { return DAYDIF(r.PDATE, date); };
    EXPECT_EQ(num(predicted("Anthesis Date"), 1, 8), dap(r.FLWDAT));
    EXPECT_EQ(num(predicted("Physiological Maturity"), 1, 8), dap(r.PMTDAT));
    // The observed file gives dates while the table shows days after planting, so the date is
    // converted first. ADAT must be a full YYDDD date here for DAYDIF to make sense of it.
    EXPECT_EQ(measured("Anthesis Date"), i6(dap(std::stoi(obs.at("ADAT")))));
    EXPECT_EQ(measured("Physiological Maturity"), i6(dap(std::stoi(obs.at("MDAT")))));
    EXPECT_EQ(num(predicted("Seed Yield"), 1, 8), nint(10.0f * p.SEEDMS));
    EXPECT_EQ(num(predicted("Biomass (kg/ha) at Harvest"), 1, 8), nint(10.0f * p.TOPSMS));
    EXPECT_EQ(num(predicted("Seed Number"), 1, 8), nint(p.SEEDNO));
    const std::map<std::string, std::string> byCode = {
        {"Pod Yield", "PWAM"},     {"Seed Yield", "HWAM"},
        {"Shelling", "THAM"},      {"Weight Per Seed", "HWUM"},
        {"Seed Number", "H#AM"},   {"Seeds/Pod", "H#UM"},
        {"Maximum LAI", "LAIX"},   {"Biomass (kg/ha) at Anthesis", "CWAA"},
        {"Harvest Index", "HIAM"}, {"Seed N (kg N/ha)", "GNAM"},
        {"Seed Lipid", "GL%M"}};
    // These fields are compared as text, blanks included, because the table repeats the observed
    // field without reading it as a number.
    for (const auto& [label, code] : byCode) EXPECT_EQ(measured(label), obs.at(code)) << label;
    // The value the observed file gives as not measured.
    EXPECT_EQ(obs.at("LAIX"), "   -99");

    // The environment table's whole season and the yield line.
    const size_t e = find(ov, " Emergence  - Phys. Mat.");
    // Columns 25-28 hold the days of the row, and the last entry of PHDAYS counts the whole
    // season.
    EXPECT_EQ(num(ov[e], 25, 28), st->phsums.PHDAYS[3]);
    char yield[80];
    std::snprintf(yield, sizeof yield, " SOYBEAN    YIELD : %8d kg/ha    [DRY WEIGHT] ",
                  nint(10.0f * p.SEEDMS));
    EXPECT_EQ(ov[find(ov, " SOYBEAN    YIELD :")], yield);

    // The summary file: its heading and one record of this run.
    auto sum = lines(readText(st->sim.names.outputs[kSummary]));
    // Four lines of heading and one record, which shows that a single season writes a single
    // record.
    ASSERT_EQ(sum.size(), 5u);
    EXPECT_TRUE(sum[0].starts_with("*SUMMARY : VRKL9101SB SOYBEAN ROW SPACING AND IRRIGATION"));
    EXPECT_EQ(sum[1], "");
    EXPECT_EQ(
        sum[2],
        "!IDENTIFIERS.............................. DATES......................... DRY "
        "WEIGHTS.................................... WATER...................................."
        " NITROGEN....................................... ORGANIC MATTER... "
        "PHOSPHORUS............");
    EXPECT_EQ(sum[3],
              "@RP TN ROC CR TNAM                FNAM      SDAT  PDAT  ADAT  MDAT  HDAT  DWAP  CWAM"
              "  HWAM  HWAH  BWAH  HWUM  H#AM  H#UM  IR#M  IRCM  PRCM  ETCM  ROCM  DRCM  SWXM  NI#M"
              "  NICM  NFXM  NUCM  NLCM  NIAM  CNAM  GNAM  RECM  ONAM  OCAM  PO#M  POCM  CPAM  "
              "SPAM");
    const std::string& rec = sum[4];
    EXPECT_EQ(cols(rec, 1, 13), "  1  1 100 SB");
    EXPECT_EQ(cols(rec, 15, 42), "IRRIGATED, 76 CM RO VRKL0001");
    EXPECT_EQ(num(rec, 44, 48), r.SDATE);
    EXPECT_EQ(num(rec, 50, 54), r.PDATE);
    EXPECT_EQ(num(rec, 56, 60), r.FLWDAT);
    EXPECT_EQ(num(rec, 62, 66), r.PMTDAT);
    EXPECT_EQ(num(rec, 68, 72), r.CURDAT);
    EXPECT_EQ(num(rec, 80, 84), nint(10.0f * p.TOPSMS));
    EXPECT_EQ(num(rec, 86, 90), nint(10.0f * p.SEEDMT));
    EXPECT_EQ(num(rec, 92, 96), nint(10.0f * p.SEEDMS));  // all harvested
    EXPECT_EQ(num(rec, 110, 114), nint(p.SEEDNO));
    EXPECT_EQ(num(rec, 122, 126), st->sim.water.NIRAPP);
    EXPECT_EQ(num(rec, 128, 132), nint(st->sim.water.IRRCUM));

    // A second run appends its record under the first.
    const auto st2 = run(2);
    sum = lines(readText(st2->sim.names.outputs[kSummary]));
    ASSERT_EQ(sum.size(), 6u);
    EXPECT_EQ(cols(sum[5], 1, 6), "  2  1");
    // Apart from the run and treatment columns the records are identical, so no state is carried
    // from the first run into the second.
    EXPECT_EQ(sum[5].substr(6), sum[4].substr(6));
    const auto ov2 = lines(readText(st2->sim.names.outputs[kOverview]));
    EXPECT_EQ(std::count(ov2.begin(), ov2.end(), "*MAIN GROWTH AND DEVELOPMENT VARIABLES"), 2);
}

TEST_F(SampleSeasonTest, MalformedObservedFileEndsTheRunNamingItsLine) {
    std::string text = readText("VRKL9101.SBA");
    // The newline in the search text ties the match to the start of a line. Only the six
    // characters of the treatment number are replaced, by six others, so the rest of the line
    // keeps its columns.
    const size_t at = text.find("\n     1 91192");
    ASSERT_NE(at, std::string::npos);
    text.replace(at + 1, 6, "    1x");
    writeText("VRKL9101.SBA", text);
    EXPECT_KEYED(run(1), "treatment number.*VRKL9101.SBA +Line: +8.*READA");
}

TEST_F(SampleSeasonTest, WithoutObservedFileTheTableShowsSimulatedValuesOnly) {
    fs::remove("VRKL9101.SBA");
    const auto st = run(1);
    const auto ov = lines(readText(st->sim.names.outputs[kOverview]));
    const size_t t = find(ov, "*MAIN GROWTH AND DEVELOPMENT VARIABLES") + 4;
    // All 21 rows of the table. With no observed file each measured field must show -99, while the
    // predicted column must still hold a value.
    for (size_t i = t; i < t + 21; ++i) {
        EXPECT_EQ(cols(ov[i], 46, 58), "          -99") << ov[i];
        EXPECT_NE(cols(ov[i], 38, 45), "        ") << ov[i];
    }
    // The sixth row is the seed yield, at the same place as in the table built from made-up
    // values, so a missing observed file does not drop or move rows.
    EXPECT_EQ(cols(ov[t + 5], 7, 28), "Seed Yield (kg/ha;dry)");
}
