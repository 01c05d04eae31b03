// The cereal model's daily output files on the maize sample experiment:
// the header lines of both forms, the row days, the switches, the stage
// table and the rows against the season's state and balance files.
#include <cmath>
#include <cstdio>
#include <sstream>

#include <gtest/gtest.h>

#include "cereal/coutdy.hpp"
#include "cereal/runcontrol.hpp"
#include "cerealtest.hpp"
#include "simframe/core/dates.hpp"

using namespace cerealtest;

namespace {

// The number of blank-separated words of a line.
size_t words(const std::string& line) {
    std::istringstream in(line);
    size_t n = 0;
    for (std::string w; in >> w;) ++n;
    return n;
}

// Characters of a UTF-8 line.
size_t characters(const std::string& line) {
    size_t n = 0;
    for (const unsigned char ch : line) n += (ch & 0xC0) != 0x80;
    return n;
}

TEST(CerealHeaders, BothFormsOfEveryFile) {
    struct Case {
        simframe::OutputKind kind;
        size_t lines, width, codes, shortCodes;
    };
    const Case cases[] = {
        {simframe::kGrowth, 4, 210, 35, 13},   {simframe::kWater, 4, 240, 40, 13},
        {simframe::kNitrogen, 4, 252, 42, 13}, {simframe::kCarbon, 4, 240, 36, 13},
        {simframe::kPest, 1, 240, 28, 13},     {simframe::kPhosphorus, 4, 252, 12, 12},
    };
    for (const Case& c : cases) {
        const auto full = cereal::headerLines(c.kind, true);
        const auto cut = cereal::headerLines(c.kind, false);
        ASSERT_EQ(full.size(), c.lines);
        ASSERT_EQ(cut.size(), c.lines);
        for (size_t i = 0; i < c.lines; ++i) {
            EXPECT_EQ(characters(full[i]), c.width) << c.kind << " line " << i;
            EXPECT_EQ(characters(cut[i]), 80u) << c.kind << " line " << i;
        }
        EXPECT_EQ(full.back().rfind("@DATE   CDAY  ", 0), 0u);
        EXPECT_EQ(words(full.back()), c.codes) << c.kind;
        EXPECT_EQ(words(cut.back()), c.shortCodes) << c.kind;
    }
    // The captions' vertical bar is the PC set's 179 as the console shows it.
    const auto growth = cereal::headerLines(simframe::kGrowth, true);
    EXPECT_NE(growth[2].find("\u2502<--------- kg/Ha --------->\u2502"), std::string::npos);
    EXPECT_EQ(growth[3],
              "@DATE   CDAY  L#SD  GSTD  LAID  LWAD  SWAD  GWAD  RWAD  CWAD  G#AD  GWGD  HIAD  "
              "EWAD  E#AD  WSPD  WSGD  NSTD  LN%D  SH%D  SLAD  CHTD  CWID  EWSD  RDPD  RL1D  "
              "RL2D  RL3D  RL4D  RL5D  RL6D  RL7D  RL8D  RL9D  RL10");
    EXPECT_EQ(cereal::headerLines(simframe::kGrowth, false)[3],
              "@DATE   CDAY  L#SD  GSTD  LAID  LWAD  SWAD  GWAD  RWAD  CWAD  G#AD  GWGD  HIAD  ");
}

class CerealOutputTest : public vortatest::ScratchDirTest {
  protected:
    void SetUp() override {
        ScratchDirTest::SetUp();
        vortatest::useSampleTree(dir_, {"WEATHER", "SOIL", "GENOTYPE", "MAIZE"});
        const fs::path data = dir_ / "VORTA35" / "MAIZE";
        fs::copy_file(vortatest::sourceRoot() / "data" / "VORTA35" / "VORTAPRO.FLE",
                      data / "VORTAPRO.FLE");
        fs::current_path(data);
        ASSERT_EQ(vortatest::runProgram("modinput",
                                        {"MZSRV980.EXE", "TRELON35.INP", "I", "N", "1", "1"}, "",
                                        dir_ / "modinput.screen"),
                  0);
        mi_ = readInput("TRELON35.INP");
        // Every file and the long rows.
        MiOutputsAll(mi_, 'Y');
        if (!std::freopen("/dev/null", "r", stdin)) FAIL();
    }
    void TearDown() override {
        ::unsetenv("VORTA_DRIVE_C");
        ScratchDirTest::TearDown();
    }
    static void MiOutputsAll(ModelInput& mi, char longSw) {
        simframe::MiOutputs& o = mi.outputs;
        o.OVVEW = o.GROUT = o.CAOUT = o.WAOUT = o.NIOUT = o.MIOUT = o.DIOUT = 'Y';
        o.LONG = longSw;
        o.FROPT = 1;
    }
    // Runs the season in this process; the state stays in st_.
    void run() {
        writeInput(mi_);
        fortio::Units units;
        st_ = std::make_unique<cereal::State>();
        testing::internal::CaptureStdout();
        EXPECT_EQ(cereal::run({"TRELON35.INP", 'I', 'N', 1}, units, *st_), 0);
        screen_ = testing::internal::GetCapturedStdout();
    }
    // The rows of a daily file (lines that begin with a blank and a digit
    // field), each split into its words.
    static std::vector<std::vector<std::string>> rows(const std::string& file) {
        std::vector<std::vector<std::string>> r;
        for (const auto& l : vortatest::lines(vortatest::readText(file))) {
            if (l.size() < 6 || l[0] != ' ' || !std::isdigit(static_cast<unsigned char>(l[5]))) {
                continue;
            }
            std::istringstream in(l);
            std::vector<std::string> w;
            for (std::string x; in >> x;) w.push_back(x);
            r.push_back(w);
        }
        return r;
    }
    static std::vector<int32_t> dates(const std::string& file) {
        std::vector<int32_t> d;
        for (const auto& r : rows(file)) d.push_back(std::stoi(r[0]));
        return d;
    }
    // The numbers after a label of WBAL.OUT or NBAL.OUT (its last line).
    static std::vector<double> after(const std::string& file, const std::string& label) {
        std::vector<double> v;
        for (const auto& l : vortatest::lines(vortatest::readText(file))) {
            if (l.rfind(label, 0) != 0) continue;
            // A longer label that begins with this one holds no number here.
            std::istringstream in(l.substr(label.size()));
            std::vector<double> line;
            for (double x; in >> x;) line.push_back(x);
            if (!line.empty()) v = line;
        }
        return v;
    }
    // The name the run gave the output file of a kind.
    std::string file(simframe::OutputKind kind) const { return st_->sim.names.outputs[kind]; }
    ModelInput mi_;
    std::unique_ptr<cereal::State> st_;
    std::string screen_;
};

TEST_F(CerealOutputTest, RowDaysOfAWeeklyInterval) {
    mi_.outputs.FROPT = 7;
    mi_.planting.PDATE = simframe::DAYADD(mi_.general.SDATE, 10);
    // Harvest well after maturity, so that the last day is not the stage-6 day.
    mi_.management.HARVS = 'R';
    mi_.harvest.resize(1);
    mi_.harvest[0].HDATE = 91270;
    run();
    const simframe::RUNDAT& r = st_->sim.run;
    const int32_t start = r.SDATE, maturity = r.STGDAT[5], end = 91270;
    ASSERT_LT(maturity, end);
    ASSERT_EQ(st_->sim.control.ENDDAT, end);
    std::vector<int32_t> expected;
    for (int32_t d = start; d <= end; d = simframe::DAYADD(d, 1)) {
        const int32_t das = simframe::DAYDIF(start, d);
        if (das % 7 == 0 || d == mi_.planting.PDATE || d == maturity || d == end) {
            expected.push_back(d);
        }
    }
    EXPECT_EQ(dates(file(simframe::kWater)), expected);
    EXPECT_EQ(dates(file(simframe::kNitrogen)), expected);
    EXPECT_EQ(dates(file(simframe::kPhosphorus)), expected);
    std::vector<int32_t> planted;
    for (const int32_t d : expected) {
        if (d >= mi_.planting.PDATE) planted.push_back(d);
    }
    EXPECT_EQ(dates(file(simframe::kGrowth)), planted);
    EXPECT_EQ(dates(file(simframe::kPest)), planted);
    EXPECT_EQ(dates(file(simframe::kCarbon)), planted);
    // The days after planting of the planting day's row.
    EXPECT_EQ(rows(file(simframe::kGrowth)).front()[1], "0");
    // Every long row has its file's columns.
    EXPECT_EQ(rows(file(simframe::kGrowth)).back().size(), 35u);
    EXPECT_EQ(rows(file(simframe::kWater)).back().size(), 40u);
    EXPECT_EQ(rows(file(simframe::kNitrogen)).back().size(), 42u);
    EXPECT_EQ(rows(file(simframe::kCarbon)).back().size(), 36u);
    EXPECT_EQ(rows(file(simframe::kPest)).back().size(), 28u);
    EXPECT_EQ(rows(file(simframe::kPhosphorus)).back().size(), 12u);
}

TEST_F(CerealOutputTest, TheLastRowsAgreeWithTheStateAndTheBalances) {
    run();
    const cereal::CerealState& c = st_->crop;
    const auto g = rows(file(simframe::kGrowth)).back();
    ASSERT_EQ(g.size(), 35u);
    EXPECT_EQ(std::stoi(g[9]), std::lround(c.gro.ABVWT * 10.0f));  // CWAD
    EXPECT_NEAR(std::stod(g[4]), c.gro.LAI, 0.005);                  // LAID
    EXPECT_NEAR(std::stod(g[24]), st_->sim.water.RTDEP / 100.0, 0.005);  // RDPD
    EXPECT_NEAR(std::stod(g[25]), st_->sim.water.RTLDEN[0], 0.005);     // RL1D
    EXPECT_EQ(std::stoi(g[7]), std::lround(c.gro.GRAINW * c.gro.EARM2 * 10.0f));  // GWAD

    // WATER.OUT's season columns end where WBAL.OUT does.
    const auto w = rows(file(simframe::kWater)).back();
    ASSERT_EQ(w.size(), 40u);
    EXPECT_NEAR(std::stod(w[6]), after("WBAL.OUT", "     Runoff").at(0), 0.05);
    EXPECT_NEAR(std::stod(w[7]), after("WBAL.OUT", "     Drainage").at(0), 0.5);
    EXPECT_NEAR(std::stod(w[8]), after("WBAL.OUT", "     Precipitation").at(0), 0.5);
    EXPECT_NEAR(std::stod(w[9]), after("WBAL.OUT", "     Irrigation").at(0), 0.5);
    EXPECT_NEAR(std::stod(w[15]), after("WBAL.OUT", "     Transpiration").at(0), 0.05);
    EXPECT_NEAR(std::stod(w[16]), after("WBAL.OUT", "     Soil Evaporation").at(0), 0.05);
    EXPECT_NEAR(std::stod(w[17]), after("WBAL.OUT", "     Evapotranspiration").at(0), 0.05);

    // NITROGEN.OUT's leaching and mineral N end where NBAL.OUT does.
    const auto n = rows(file(simframe::kNitrogen)).back();
    ASSERT_EQ(n.size(), 42u);
    EXPECT_NEAR(std::stod(n[10]), after("NBAL.OUT", "     Leached NO3").at(1), 0.05);
    EXPECT_NEAR(std::stod(n[11]),
                after("NBAL.OUT", "     Soil NO3").at(1) + after("NBAL.OUT", "     Soil NH4").at(1),
                0.1);
}

TEST_F(CerealOutputTest, StageTableAndTheSwitches) {
    // Short rows; nitrogen rows only with nitrogen simulated.
    MiOutputsAll(mi_, 'N');
    mi_.options.NITRO = 'N';
    run();
    EXPECT_NE(vortatest::readText(file(simframe::kNitrogen)).find("\n@DATE   CDAY  CNAD"),
              std::string::npos);
    EXPECT_TRUE(rows(file(simframe::kNitrogen)).empty());
    EXPECT_EQ(rows(file(simframe::kGrowth)).back().size(), 13u);
    EXPECT_EQ(rows(file(simframe::kPhosphorus)).back().size(), 3u);
    EXPECT_EQ(rows(file(simframe::kPest)).back().size(), 16u);

    // Maturity and harvest on one day: two stage lines with the same stresses.
    std::vector<std::string> stages;
    for (const auto& l : vortatest::lines(vortatest::readText(file(simframe::kOverview)))) {
        if (l.size() > 30 && l[0] == ' ' && std::isdigit(static_cast<unsigned char>(l[2]))) {
            stages.push_back(l);
        }
    }
    ASSERT_GE(stages.size(), 4u);
    const std::string& maturity = stages[stages.size() - 2];
    const std::string& harvest = stages.back();
    EXPECT_EQ(maturity.substr(13, 10), "Maturity  ");
    EXPECT_EQ(harvest.substr(13, 10), "Harvest   ");
    EXPECT_EQ(maturity.substr(0, 13), harvest.substr(0, 13));
    EXPECT_EQ(maturity.substr(23), harvest.substr(23));
    // A run that is not interactive shows no table.
    EXPECT_EQ(screen_.find("*SIMULATED CROP AND SOIL STATUS"), std::string::npos);
}

TEST_F(CerealOutputTest, ChemicalHeaderInTheChemicalFile) {
    mi_.outputs.CHOUT = 'Y';
    mi_.chemical.push_back({91120, "CH001", 1.0f, "AP001", 0.0f, "-99", "HERBICIDE"});
    mi_.chemical.push_back({91140, "CH001", 1.0f, "AP001", 0.0f, "-99", "HERBICIDE"});
    run();
    const auto lines = vortatest::lines(vortatest::readText(file(simframe::kChemicals)));
    // The header, and the blank line that ends every daily file of the run.
    ASSERT_EQ(lines.size(), 2u) << vortatest::readText(file(simframe::kChemicals));
    EXPECT_EQ(lines[0].size(), 512u);
    EXPECT_EQ(lines[0].substr(0, 12 + 48 + 120),
              "@DATE   CDAY  PRN1  PSD1  PDR1  PTR1  PRN2  PSD2  PDR2  PTR2"
              "  P1D1  P2D1  P3D1  P4D1  P5D1  P6D1  P7D1  P8D1  P9D1  P101"
              "  P1D2  P2D2  P3D2  P4D2  P5D2  P6D2  P7D2  P8D2  P9D2  P102");
    EXPECT_EQ(lines[0].find_last_not_of(' '), 12u + 48 + 120 - 1);
    EXPECT_EQ(lines[1], " ");
}

TEST(CerealOutputSeasons, LaterSeasonsBeginWithARunBlock) {
    const fs::path dir = fs::temp_directory_path() / ("vorta_cereal_runblock_" +
                                                      std::to_string(::getpid()));
    fs::remove_all(dir);
    vortatest::useSampleTree(dir, {"WEATHER", "SOIL", "GENOTYPE"});
    const fs::path back = fs::current_path();
    // A keyed error waits for ENTER: give the model no terminal.
    if (!std::freopen("/dev/null", "r", stdin)) FAIL();
    fs::current_path(dir);
    ModelInput mi = readInput(fallowFixture());
    mi.outputs.WAOUT = 'Y';
    mi.outputs.GROUT = 'Y';
    // Two seasons inside 1991 and 1992, the years of the sample's weather.
    mi.general.NYERS = 2;
    mi.general.SDATE = mi.initial.ICDAT = mi.planting.PDATE = 91100;
    mi.management.HARVS = 'R';
    mi.harvest.resize(1);
    mi.harvest[0].HDATE = 91200;
    writeInput(mi);
    fortio::Units units;
    auto st = std::make_unique<cereal::State>();
    EXPECT_EQ(cereal::run({"TRELON35.INP", 'I', 'N', 1}, units, *st), 0);
    size_t blocks = 0, headers = 0;
    for (const auto& l : vortatest::lines(vortatest::readText(st->sim.names.outputs[simframe::kWater]))) {
        blocks += l.rfind("*RUN ", 0) == 0;
        headers += l.rfind("@DATE", 0) == 0;
    }
    // The input module writes the first season's block; the model the others.
    EXPECT_EQ(blocks, static_cast<size_t>(mi.general.NYERS - 1));
    EXPECT_EQ(headers, static_cast<size_t>(mi.general.NYERS));
    fs::current_path(back);
    ::unsetenv("VORTA_DRIVE_C");
    fs::remove_all(dir);
}

}  // namespace
