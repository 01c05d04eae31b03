// The cereal season end: the overview block of a fixture maize season
// against its golden file, the SUMMARY.OUT record under its column codes,
// the switches and run modes that decide what goes where, the observed
// values that are missing, fallow, and whole fallow runs of the program.
#include <cmath>
#include <cstdlib>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "cereal/cseasn.hpp"
#include "cerealtest.hpp"
#include "simframe/core/dates.hpp"
#include "simframe/output/reada.hpp"
#include "simframe/output/seasum.hpp"

using namespace cerealtest;
using vortatest::lines;
using vortatest::readText;
using vortatest::writeText;

namespace {

const fs::path kFixtures = vortatest::sourceRoot() / "cereal" / "tests" / "fixtures" / "SEASON";

// A maize season that has ended at maturity: invented values that agree
// among themselves (the stalk is the tops less the grain, the kernel weight
// the yield over the grains, the tops N the grain and stalk N).
std::unique_ptr<cereal::State> maizeSeason() {
    auto st = std::make_unique<cereal::State>();
    simframe::SimState& s = st->sim;
    s.run.RUNNO = 1;
    s.run.TRTNO = 1;
    s.run.NYERS = 1;
    s.run.SDATE = 91100;
    s.run.PDATE = 91115;
    s.run.HMTDAT = 91238;
    s.run.CURDAT = 91238;
    s.names.RNMODE = 'N';
    s.names.OVVEW = 'Y';
    s.names.SUMRY = 'Y';
    s.names.PLANT = 'R';
    s.names.FILEA = "VRKL9101.MZA";
    s.names.outputs[simframe::kOverview] = "OVERVIEW.OUT";
    s.names.outputs[simframe::kSummary] = "SUMMARY.OUT";
    s.ids.CROP = "MZ";
    s.ids.CRPNAM = "MAIZE";
    s.ids.TNAME = "IRRIGATED, 200 KG N";
    s.ids.EXPER = "VRKL9101";
    s.ids.EXPCRP = "MZ";
    s.ids.ENAME = "MAIZE SEASON-END TEST";
    s.ids.ROTOPT = {1, 0, 0};
    s.field.ID_FIELD = "VRKL0001";
    s.planting.PPOP = 8.0f;
    s.events.HPC = 100.0f;
    s.events.HBPC = 40.0f;
    s.water.CUMPRC = 412.6f;
    s.water.IRRCUM = 150.0f;
    s.water.NIRAPP = 5;
    s.water.CUMET = 498.3f;
    s.water.CUMROF = 12.4f;
    s.water.CUMDRN = 40.7f;
    s.water.EXTSW = 8.93f;
    s.nitroDay.NAPFER = 2;
    s.nitroDay.AMTFER = 200.0f;
    s.nitroDay.NLEACH = 18.6f;
    s.nitroDay.TMINN = 34.2f;
    s.nitroDay.AMTRES = 1500.0f;
    s.ntrans.THUMN = 5210.4f;
    s.soilOM.TFRSON = 61.2f;
    s.ntrans.THUMC = 52104.0f;
    s.soilOM.TFRSOM = 1530.0f;

    cereal::CerealState& c = st->crop;
    c.set.CROP = "MZ";
    c.set.PLTPOP = 7.5f;
    c.spe.SDSZ = 0.30f;
    c.gro.ABVWT = 2110.0f;
    c.gro.GRNM2 = 3536.0f;
    c.gro.GRNPLT = 471.5f;
    c.gro.LFNUM = 19.67f;
    c.sum.ADATE = 91186;
    c.sum.YIELD = 9870.0f;
    c.sum.SKERWT = 0.2791f;
    c.sum.STOVWT = 11230.0f;
    c.sum.STOVN = 74.6f;
    c.sum.GNUP = 142.3f;
    c.sum.TOTNUP = 216.9f;
    c.sum.GNP = 1.44f;
    c.sum.XLAI = 4.87f;
    c.sum.anthesisBiomass = 1052.5f;
    c.sum.anthesisN = 15.83f;
    // The phase averages as the phase sums leave them on the last day.
    const int days[] = {18, 7, 30, 11, 45};
    const float tmax[] = {22.31f, 25.6f, 29.87f, 31.2f, 28.45f};
    const float tmin[] = {9.72f, 12.4f, 16.05f, 18.9f, 15.33f};
    const float srad[] = {19.8f, 21.45f, 23.1f, 24.02f, 20.6f};
    const float dayl[] = {13.71f, 14.32f, 14.68f, 14.71f, 13.95f};
    const float ws1[] = {0.0f, 0.0f, 0.021f, 0.105f, 0.0f};
    const float ws2[] = {0.0f, 0.012f, 0.087f, 0.233f, 0.046f};
    const float ns1[] = {0.0f, 0.0f, 0.0f, 0.0f, 0.118f};
    const float ns2[] = {0.0f, 0.0f, 0.0f, 0.034f, 0.201f};
    for (size_t i = 1; i <= 5; ++i) {
        c.phs.DAYS[i] = days[i - 1];
        c.phs.TMAX[i] = tmax[i - 1];
        c.phs.TMIN[i] = tmin[i - 1];
        c.phs.SRAD[i] = srad[i - 1];
        c.phs.DAYL[i] = dayl[i - 1];
        c.phs.WSTRS1[i] = ws1[i - 1];
        c.phs.WSTRS2[i] = ws2[i - 1];
        c.phs.NSTRS1[i] = ns1[i - 1];
        c.phs.NSTRS2[i] = ns2[i - 1];
    }
    // The season and the stages beyond the five phases are not shown.
    c.phs.DAYS[0] = 138;
    c.phs.TMAX[0] = c.phs.TMAX[6] = 99.0f;
    c.phs.DAYS[6] = 1;
    return st;
}

class SeasonEndTest : public vortatest::ScratchDirTest {
  protected:
    void SetUp() override {
        ScratchDirTest::SetUp();
        fs::copy_file(kFixtures / "VRKL9101.MZA", "VRKL9101.MZA");
        // A keyed error waits for ENTER: give it no terminal.
        if (!std::freopen("/dev/null", "r", stdin)) FAIL();
    }
    // Runs the season end; the screen and the keys left over are kept.
    void end(cereal::State& st, const std::string& keys = "") {
        std::istringstream in(keys);
        std::ostringstream out;
        fortio::Units units;
        cereal::CSEASN(units, st, out, in);
        units.closeAll();
        screen_ = out.str();
        std::string rest;
        std::getline(in, rest, '\0');
        keysLeft_ = rest;
    }
    static size_t count(const std::string& text, const std::string& part) {
        size_t n = 0;
        for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) {
            ++n;
        }
        return n;
    }
    std::string screen_, keysLeft_;
};

const std::string kRunTableHeading = " RUN   TRT FLO MAT TOPWT SEEDW";

}  // namespace

// The overview block of the fixture season, read once by hand against the
// layouts: the comparison table (days after planting, measured anthesis
// given as a day of the year, the unmeasured CNAA as -99, nitrogen in
// kg N/ha), the stress table of the five maize phases and the yield line.
// VORTA_WRITE_FIXTURES=1 writes the golden file instead of comparing.
TEST_F(SeasonEndTest, OverviewBlockOfAMaizeSeasonIsTheGoldenFile) {
    auto st = maizeSeason();
    end(*st);
    const std::string written = readText("OVERVIEW.OUT");
    const fs::path golden = kFixtures / "OVERVIEW.OUT";
    if (std::getenv("VORTA_WRITE_FIXTURES")) {
        writeText(golden, written);
        GTEST_SKIP() << "wrote " << golden;
    }
    EXPECT_EQ(written, readText(golden));
    // Nothing of it on the screen of a non-interactive run: the run table.
    EXPECT_EQ(screen_.find("MAIN GROWTH"), std::string::npos);
    EXPECT_NE(screen_.find(kRunTableHeading), std::string::npos);
    EXPECT_NE(screen_.find("   1 MZ  1  71 123 21100  9870   413   150   498    89  217   19   34  "
                           "5272   53\n"),
              std::string::npos)
        << screen_;
}

// The record's fields stand right-aligned under the "@" codes of the
// column line; the title lines are the grain-legume model's.
TEST_F(SeasonEndTest, SummaryRecordLinesUpUnderItsCodes) {
    auto st = maizeSeason();
    end(*st);
    const auto out = lines(readText("SUMMARY.OUT"));
    ASSERT_EQ(out.size(), 5u);
    EXPECT_EQ(out[0], "*SUMMARY : VRKL9101MZ MAIZE SEASON-END TEST" + std::string(39, ' '));
    const auto legume =
        lines(readText(vortatest::sourceRoot() / "drivers" / "tests" / "fixtures" / "outputs" /
                       "daily" / "VRKL9101.SBS"));
    ASSERT_GE(legume.size(), 4u);
    for (size_t i = 1; i < 4; ++i) EXPECT_EQ(out[i], legume[i]) << "title line " << i + 1;

    const std::string& header = out[3];
    const std::string& record = out[4];
    EXPECT_EQ(record.substr(0, 43), "  1  1 100 MZ IRRIGATED, 200 KG N VRKL0001 ");
    // The value under each code: the field of six ending where the code ends.
    const auto under = [&](const std::string& code) {
        const size_t at = header.find(" " + code);
        EXPECT_NE(at, std::string::npos) << code;
        const size_t last = at + code.size();
        EXPECT_EQ(record[last - 5], ' ') << code << ": a field of more than five";
        return std::stoi(record.substr(last - 5, 6));
    };
    struct Field {
        const char* code;
        int value;
    };
    const Field fields[] = {
        {"SDAT", 91100}, {"PDAT", 91115}, {"ADAT", 91186}, {"MDAT", 91238}, {"HDAT", 91238},
        {"DWAP", 24},     // 8 plants/m2 x 0.30 g
        {"CWAM", 21100}, {"HWAM", 9870},  {"HWAH", 9870},  {"BWAH", 4492},  // 40 % of the stalk
        {"HWUM", 279},    // mg per grain
        {"H#AM", 3536},  {"H#UM", 472},   {"IR#M", 5},     {"IRCM", 150},   {"PRCM", 413},
        {"ETCM", 498},   {"ROCM", 12},    {"DRCM", 41},    {"SWXM", 89},    {"NI#M", 2},
        {"NICM", 200},   {"NFXM", 0},     {"NUCM", 217},   {"NLCM", 19},    {"NIAM", 34},
        {"CNAM", 217},   {"GNAM", 142},   {"RECM", 1500},  {"ONAM", 5272},  {"OCAM", 53},
        {"PO#M", 0},     {"POCM", 0},     {"CPAM", 0},     {"SPAM", 0},
    };
    EXPECT_EQ(std::size(fields), 35u);
    for (const Field& f : fields) EXPECT_EQ(under(f.code), f.value) << f.code;
    EXPECT_EQ(record.size(), 42u + 35u * 6u);
}

// Run 1 with "Y" starts the file with its title lines; "A" appends without
// them; later runs append; any other letter writes no record and leaves
// the file as it was.
TEST_F(SeasonEndTest, SummarySwitches) {
    struct Case {
        char sumry;
        int32_t run;
        size_t titles, records;
    };
    const Case cases[] = {{'Y', 1, 4, 1}, {'A', 1, 0, 1}, {'Y', 2, 0, 1},
                          {'N', 1, 0, 0}, {'X', 1, 0, 0}, {'N', 2, 0, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(1, c.sumry) + " run " + std::to_string(c.run));
        writeText("SUMMARY.OUT", "old line\n");
        auto st = maizeSeason();
        st->sim.names.SUMRY = c.sumry;
        st->sim.run.RUNNO = c.run;
        end(*st);
        const auto out = lines(readText("SUMMARY.OUT"));
        const bool kept = c.titles == 0;
        ASSERT_EQ(out.size(), c.titles + c.records + (kept ? 1u : 0u));
        EXPECT_EQ(out[0] == "old line", kept);
        if (c.titles > 0) {
            EXPECT_TRUE(out[0].starts_with("*SUMMARY : VRKL9101MZ"));
        }
        if (c.records > 0) {
            EXPECT_TRUE(out.back().starts_with(c.run == 1 ? "  1  1" : "  2  1"));
        }
    }
}

// An interactive run of one season pauses twice, one line of the keys a
// pause, and shows the tables and no run table; other run modes, and more
// seasons, show the run table, whose heading comes again every 20 runs.
TEST_F(SeasonEndTest, PausesAndRunTableByRunMode) {
    struct Case {
        char mode;
        int32_t seasons, run;
        size_t pauses;
        bool table, heading;
    };
    const Case cases[] = {
        {'I', 1, 1, 2, false, false}, {'I', 2, 1, 0, true, true},  {'N', 1, 1, 0, true, true},
        {'Q', 1, 2, 0, true, false},  {'S', 1, 20, 0, true, false}, {'A', 1, 21, 0, true, true},
        {'A', 1, 41, 0, true, true},  {'G', 1, 1, 0, false, false}, {'F', 1, 1, 0, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(1, c.mode) + std::to_string(c.seasons) + " run " +
                     std::to_string(c.run));
        auto st = maizeSeason();
        st->sim.names.RNMODE = c.mode;
        st->sim.names.OVVEW = 'N';
        st->sim.run.NYERS = c.seasons;
        st->sim.run.RUNNO = c.run;
        end(*st, "first\nsecond\nthird\n");
        EXPECT_EQ(count(screen_, "Press < ENTER > key to continue"), c.pauses) << screen_;
        EXPECT_EQ(keysLeft_, c.pauses == 2 ? "third\n" : "first\nsecond\nthird\n");
        EXPECT_EQ(count(screen_, " MZ  1  71 123 21100"), c.table ? 1u : 0u) << screen_;
        EXPECT_EQ(count(screen_, kRunTableHeading), c.heading ? 1u : 0u);
        // The tables are on the screen only while it pauses.
        EXPECT_EQ(count(screen_, "*ENVIRONMENTAL AND STRESS FACTORS"), c.pauses > 0 ? 1u : 0u);
        EXPECT_EQ(count(screen_, "MAIZE     YIELD :    9870 kg/ha"), c.pauses > 0 ? 1u : 0u);
        EXPECT_FALSE(fs::exists("OVERVIEW.OUT"));
    }
    // The screen of the interactive season: the first pause, the
    // comparison table on a cleared screen, the run line's pause, then the
    // stress table and the yield line on the next cleared screen.
    auto st = maizeSeason();
    st->sim.names.RNMODE = 'I';
    end(*st);  // no keys: the end of input counts as ENTER
    const size_t first = screen_.find("\n" + std::string(40, ' ') +
                                      " Press < ENTER > key to continue   \x1b[2J");
    const size_t table = screen_.find("*MAIN GROWTH AND DEVELOPMENT VARIABLES");
    const size_t run = screen_.find(
        "\n*RUN   1    : IRRIGATED, 200 KG N      ... Press < ENTER > key to continue \x1b[2J");
    const size_t stress = screen_.find("*ENVIRONMENTAL AND STRESS FACTORS");
    ASSERT_NE(first, std::string::npos) << screen_;
    ASSERT_NE(run, std::string::npos) << screen_;
    EXPECT_LT(first, table);
    EXPECT_LT(table, run);
    EXPECT_LT(run, stress);
}

// Measured days after planting count only for the reported planting date
// with the experiment's own inputs; a treatment without a line, and a
// column the file lacks, show -99.
TEST_F(SeasonEndTest, MeasuredValuesMissingOrNotComparable) {
    struct Case {
        const char* what;
        int32_t trt;
        char plant;
        int32_t changed;
        const char* flowering;  // measured column of the first two rows
        const char* maturity;
        const char* yield;
    };
    const Case cases[] = {
        {"as reported", 1, 'R', 0, "    72", "   125", " 10850"},
        {"automatic planting", 1, 'A', 0, "   -99", "   -99", " 10850"},
        {"inputs changed", 1, 'R', 1, "   -99", "   -99", " 10850"},
        {"no line", 2, 'R', 0, "   -99", "   -99", "   -99"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto st = maizeSeason();
        st->sim.run.TRTNO = c.trt;
        st->sim.names.PLANT = c.plant;
        st->sim.ids.CHANGED = c.changed;
        fortio::Units units;
        const auto rows = cereal::comparisonRows(*st, cereal::seasonEnd(*st),
                                                 cereal::observed(units, *st));
        ASSERT_EQ(rows.size(), 17u);
        EXPECT_EQ(rows[0].measured, c.flowering);
        EXPECT_EQ(rows[1].measured, c.maturity);
        EXPECT_EQ(rows[2].measured, c.yield);
        EXPECT_EQ(rows[8].label, "BIOMASS N (kg N/ha) AT ANTHESIS");
        EXPECT_EQ(rows[8].measured, "   -99");  // no CNAA column
    }
    // Nothing asks for the observed values: the file is not read.
    auto st = maizeSeason();
    st->sim.names.OVVEW = 'N';
    st->sim.names.SUMRY = 'N';
    fortio::Units units;
    EXPECT_EQ(cereal::observed(units, *st), simframe::Measured{});
    st->sim.names.RNMODE = 'I';
    EXPECT_EQ(cereal::observed(units, *st).text[simframe::Measured::HWAM], " 10850");
}

// The derived values: no planting date, no maturity; a stage not reached
// has no days; no tops, no harvest index; wheat and barley show their own
// grains per ear and leaf area index.
TEST_F(SeasonEndTest, DerivedValues) {
    auto st = maizeSeason();
    cereal::SeasonEnd v = cereal::seasonEnd(*st);
    EXPECT_EQ(v.floweringDap, 71);
    EXPECT_EQ(v.maturityDap, 123);
    EXPECT_FLOAT_EQ(v.harvestIndex, 9870.0f / 21100.0f);
    EXPECT_FLOAT_EQ(v.harvestedByProduct, 449.2f);
    EXPECT_FLOAT_EQ(v.grainsPerEar, 471.5f);

    st->sim.run.PDATE = 0;
    v = cereal::seasonEnd(*st);
    EXPECT_EQ(v.MDATE, -99);
    EXPECT_EQ(v.maturityDap, -99);
    EXPECT_EQ(v.floweringDap, -99);

    st = maizeSeason();
    st->crop.sum.ADATE = -99;
    st->sim.run.HMTDAT = -99;
    st->crop.gro.ABVWT = 0;
    v = cereal::seasonEnd(*st);
    EXPECT_EQ(v.floweringDap, -99);
    EXPECT_EQ(v.maturityDap, -99);
    EXPECT_EQ(v.harvestIndex, 0.0f);

    for (const char* crop : {"WH", "BA"}) {
        st = maizeSeason();
        st->crop.set.CROP = st->sim.ids.CROP = crop;
        st->crop.sum.GPSM = 31.4f;
        st->crop.sum.XLAI2 = 6.02f;
        v = cereal::seasonEnd(*st);
        EXPECT_FLOAT_EQ(v.grainsPerEar, 31.4f);
        EXPECT_FLOAT_EQ(v.maxLai, 6.02f);
        const auto rows = cereal::comparisonRows(*st, v, simframe::Measured{});
        EXPECT_EQ(rows[5].predicted, "    31.4");
        EXPECT_EQ(rows[6].predicted, "    6.02");
    }
}

// Each crop's five phases by name; fallow's are blank; the season and the
// stages after the fifth are not shown.
TEST_F(SeasonEndTest, StressTablePhasesByCrop) {
    struct Case {
        const char* crop;
        const char* first;
        const char* fifth;
    };
    const Case cases[] = {
        {"MZ", "Emergence-End Juvenile ", "Grain Filling Phase    "},
        {"SG", "Emergence-End Juvenile ", "Grain Filling Phase    "},
        {"ML", "Emergence-End Juvenile ", "Grain Filling Phase    "},
        {"BA", "Emergence - Max Primor ", "Linear Grain Fill Phase"},
        {"WH", "Emergence - Term Spiklt", "Linear Grain Fill Phase"},
        {"FA", "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.crop);
        auto st = maizeSeason();
        st->crop.set.CROP = c.crop;
        const auto rows = cereal::stressRows(st->crop);
        ASSERT_EQ(rows.size(), 5u);
        EXPECT_EQ(rows[0].name, c.first);
        EXPECT_EQ(rows[4].name, c.fifth);
        EXPECT_EQ(rows[0].days, 18);
        EXPECT_EQ(rows[4].days, 45);
        EXPECT_FLOAT_EQ(rows[3].values[0], 31.2f);
        EXPECT_FLOAT_EQ(rows[4].values[7], 0.201f);
    }
    const auto table = cereal::stressTable(maizeSeason()->crop);
    EXPECT_EQ(table[8], std::string(25, ' ') + "days   \u00b0C    \u00b0C   MJ/m2   hr");
}

// A fallow season: the comparison heading without its rows, the stress
// table and the yield line, and the run table's dates of a field without a
// crop in place of the days.
TEST_F(SeasonEndTest, FallowSeason) {
    auto st = maizeSeason();
    simframe::SimState& s = st->sim;
    s.ids.CROP = st->crop.set.CROP = "FA";
    s.ids.CRPNAM = "FALLOW";
    st->crop = cereal::CerealState{};
    st->crop.set.CROP = "FA";
    s.run.PDATE = s.run.SDATE;
    s.run.HMTDAT = -99;
    end(*st);
    const std::string written = readText("OVERVIEW.OUT");
    EXPECT_NE(written.find("*MAIN GROWTH AND DEVELOPMENT VARIABLES"), std::string::npos);
    EXPECT_EQ(written.find("FLOWERING DATE"), std::string::npos);
    EXPECT_NE(written.find("*ENVIRONMENTAL AND STRESS FACTORS"), std::string::npos);
    EXPECT_NE(written.find("       FALLOW    YIELD :       0 kg/ha    [DRY WEIGHT ]"),
              std::string::npos);
    EXPECT_NE(screen_.find("\n   1 FA  1 -99 -99     0     0   413"), std::string::npos)
        << screen_;
    const auto summary = lines(readText("SUMMARY.OUT"));
    ASSERT_EQ(summary.size(), 5u);
    EXPECT_EQ(summary[4].substr(42, 30), " 91100 91100   -99   -99 91238");
}

// An overview or summary file that cannot be written ends the run with the
// keyed error of the routine that writes it.
TEST_F(SeasonEndTest, OutputFilesThatCannotBeWrittenAreKeyedErrors) {
    writeText("PLAIN", "a regular file\n");
    struct Case {
        simframe::OutputKind kind;
        const char* pattern;
    };
    for (const Case& c : {Case{simframe::kOverview, "PLAIN/OVERVIEW.OUT.*Error key: SEASUM"},
                          Case{simframe::kSummary, "PLAIN/SUMMARY.OUT.*Error key: OPSUM"}}) {
        auto st = maizeSeason();
        st->sim.names.outputs[c.kind] = "PLAIN/" + std::string(simframe::kOutputFixedNames[c.kind]);
        EXPECT_KEYED(end(*st), c.pattern);
    }
}

// The sample experiment's observed values agree among themselves; its
// fourth treatment has no line.
TEST_F(SeasonEndTest, SampleObservedFileIsConsistent) {
    const fs::path file = vortatest::sourceRoot() / "data" / "VORTA35" / "MAIZE" / "VRKL9101.MZA";
    using M = simframe::Measured;
    for (int32_t trt = 1; trt <= 3; ++trt) {
        SCOPED_TRACE(trt);
        fortio::Units units;
        const M m = simframe::READA(units, file.string(), trt, 91100);
        const auto v = [&](M::Text t) { return std::stod(m.text[static_cast<size_t>(t)]); };
        EXPECT_GT(m.ADAT, 91115);
        EXPECT_GT(m.MDAT, m.ADAT);
        EXPECT_NEAR(v(M::HWUM), v(M::HWAM) / (10.0 * v(M::H_AM)), 0.0005);
        EXPECT_NEAR(v(M::HIAM), v(M::HWAM) / v(M::CWAM), 0.0005);
        EXPECT_EQ(v(M::BWAH), v(M::CWAM) - v(M::HWAM));
        EXPECT_EQ(v(M::CNAM), v(M::GNAM) + v(M::SNAM));
        EXPECT_NEAR(v(M::GN_M), 100.0 * v(M::GNAM) / v(M::HWAM), 0.005);
        EXPECT_LT(v(M::CWAA), v(M::CWAM));
        EXPECT_LT(v(M::CNAA), v(M::CNAM));
        EXPECT_GT(v(M::H_UM), 0.0);
        EXPECT_LT(v(M::H_UM), v(M::H_AM));
        EXPECT_GT(v(M::LAIX), 0.0);
        EXPECT_GT(v(M::L_SM), 0.0);
    }
    fortio::Units units;
    EXPECT_EQ(simframe::READA(units, file.string(), 4, 91100), M{});
}

namespace {

class SorveSeasonEndTest : public FallowExperimentTest {
  protected:
    int runSorve(const std::string& runMode, const std::string& answers) {
        const int code = vortatest::runProgram("sorve", {"TRELON35.INP", "I", runMode, "1"},
                                               answers, dir_ / "sorve.screen");
        out_ = readText(dir_ / "sorve.screen");
        return code;
    }
    std::string out_;
};

}  // namespace

// The program: a one-season interactive fallow run pauses twice and ends
// (also when the input has ended), shows no run table and no comparison
// rows; run mode N shows the run line with the dates of no crop.
TEST_F(SorveSeasonEndTest, FallowThroughTheProgram) {
    for (const std::string answers : {"\n\n", ""}) {
        EXPECT_EQ(runSorve("I", answers), 0) << out_;
        size_t pauses = 0;
        for (size_t at = out_.find("Press < ENTER > key to continue"); at != std::string::npos;
             at = out_.find("Press < ENTER > key to continue", at + 1)) {
            ++pauses;
        }
        EXPECT_EQ(pauses, 2u) << out_;
        EXPECT_EQ(out_.find(kRunTableHeading), std::string::npos) << out_;
        EXPECT_NE(out_.find("*MAIN GROWTH AND DEVELOPMENT VARIABLES"), std::string::npos);
        EXPECT_EQ(out_.find("FLOWERING DATE"), std::string::npos);
        EXPECT_NE(out_.find("FALLOW    YIELD :       0 kg/ha"), std::string::npos) << out_;
    }
    EXPECT_EQ(runSorve("N", ""), 0) << out_;
    EXPECT_EQ(out_.find("Press < ENTER >"), std::string::npos) << out_;
    EXPECT_NE(out_.find(kRunTableHeading), std::string::npos) << out_;
    EXPECT_NE(out_.find("\n   1 FA  1 -99 -99     0     0 "), std::string::npos) << out_;
    // The summary record of the bare field.
    const auto summary = lines(readText("SUMMARY.OUT"));
    ASSERT_EQ(summary.size(), 5u);
    // A bare field is "planted" on its first day.
    const std::string start = std::to_string(base_.general.SDATE);
    EXPECT_TRUE(summary[4].starts_with("  1  1 100 FA FALLOW, AUTO IRRIGA VRKL0001 " + start + " " +
                                       start + "   -99   -99 " +
                                       std::to_string(base_.harvest[0].HDATE)))
        << summary[4];
}
