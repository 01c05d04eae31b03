// A season of the sample soybean: the sample model input file, the shipped
// species, ecotype and cultivar files and the sample weather, driven day by
// day through the weather, the daily photosynthesis curve and the crop day.
// The soil keeps its initial water (no water stress) and takes the day's
// mean air temperature as its temperature.  The last tests run whole
// seasons through the model's run control instead, water balance and all.
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iostream>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include <gtest/gtest.h>

#include "vorta/testing.hpp"

#include "legume/crpday.hpp"
#include "legume/photo.hpp"
#include "legume/plinit.hpp"
#include "legume/speco.hpp"
#include "simframe/core/dates.hpp"
#include "grelmod/runcontrol.hpp"
#include "simframe/modelinput/iprun.hpp"
#include "simframe/weather/weather.hpp"

namespace fs = std::filesystem;
using namespace legume;

namespace {

using vortatest::readText;

// Days after planting of the season's stages; -1 when not reached.
struct Season {
    int32_t emergence = -1, flower = -1, pod = -1, fullPod = -1, seed = -1, maturity = -1,
            harvest = -1;
    float nodes = 0;                // main-stem nodes at the end of node formation
    float laiMax = 0, biomass = 0;  // peak leaf area index; tops at maturity, kg/ha
    float yield = 0;                // seed at harvest maturity, kg/ha
};

class SeasonTest : public vortatest::ScratchDirTest {
  protected:
    void SetUp() override {
        ScratchDirTest::SetUp();
        root_ = vortatest::sourceRoot();
        vortatest::useSampleTree(dir_, {"WEATHER", "GENOTYPE"});
    }
    void TearDown() override {
        ::unsetenv("VORTA_DRIVE_C");
        ScratchDirTest::TearDown();
    }

    // The sample input with the cultivar record replaced by a line of the
    // shipped cultivar file (both share the layout of the cultivar record).
    std::string input(const std::string& cultivar) {
        std::string text = readText(root_ / "data" / "VORTA35" / "SOYBEAN" / "SAMPLE.INP");
        const std::string cul = readText(root_ / "data" / "VORTA35" / "GENOTYPE" / "SBLGM980.CUL");
        const size_t c = cul.find("\n" + cultivar + " ");
        EXPECT_NE(c, std::string::npos) << cultivar;
        const std::string line = cul.substr(c + 1, cul.find('\n', c + 1) - c - 1);
        const size_t at = text.find("\nVR0001 ");
        text.replace(at + 1, text.find('\n', at + 1) - at - 1, line);
        return text;
    }

    // Called after each crop day with the state before and after it.
    using DayCheck = std::function<void(const simframe::SimState& before,
                                        const simframe::SimState& after, const LegumeState&)>;

    Season run(const std::string& cultivar, const DayCheck& check = {},
               const std::function<void(std::string&)>& edit = {}) {
        std::string text = input(cultivar);
        if (edit) edit(text);
        std::ofstream("TRELON35.INP") << text;
        fortio::Units units;
        simframe::SimState s;
        LegumeState p;
        simframe::RUNDAT& r = s.run;
        EXPECT_EQ(units.open(simframe::kModelInputUnit, "TRELON35.INP", fortio::OpenStatus::Old),
                  fortio::kOk);
        resetSeason(p);
        simframe::IPRUN(units, "TRELON35.INP", 1, s);
        IPCROP(units, s, p);
        IPECO(units, s, p);
        STGINI(s, p);
        PLTINI(s, p);
        TISCMP(s, p);
        for (size_t l = 0; l < static_cast<size_t>(s.soil.NLAYR); ++l) {
            s.soil.SW[l] = s.initial.SH2O[l];
        }

        if (prepare_) prepare_(s);
        Season out;
        r.CURDAT = simframe::DAYADD(r.SDATE, -1);
        for (int day = 0; day < 300 && r.HMTDAT < 0; ++day) {
            r.CURDAT = simframe::DAYADD(r.CURDAT, 1);
            int32_t year, doy;
            simframe::YDSPLT(r.CURDAT, year, doy);
            r.DAS = std::max(0, simframe::DAYDIF(r.SDATE, r.CURDAT));
            r.DAP = std::max(0, simframe::DAYDIF(r.PDATE, r.CURDAT));
            simframe::WEATHR(units, s, 1, doy);
            s.soilTemp.TSOIL.fill(s.weather.TMEAN);
            PGDAY(s, p);
            if (r.CURDAT >= r.PDATE) {
                const simframe::SimState before = s;
                CRPDAY(units, s, p);
                if (check) check(before, s, p);
            }
            if (r.DAS == r.MSNDAS) out.nodes = p.plant.NODNUM;
            if (r.DAS == r.PMTDAS) out.biomass = p.plant.TOPSMS * 10.0f;
        }
        const auto dap = [&r](int32_t date) {
            return date < 0 || date == 999999 ? -1 : simframe::DAYDIF(r.PDATE, date);
        };
        out.laiMax = p.plant.LAIMAX;
        out.yield = p.plant.SEEDMT * 10.0f;
        out.emergence = dap(r.EMRDAT);
        out.flower = dap(r.FLWDAT);
        out.pod = dap(r.PEGDAT);
        out.fullPod = dap(r.PODDAT);
        out.seed = dap(r.SEDDAT);
        out.maturity = dap(r.PMTDAT);
        out.harvest = dap(r.HMTDAT);
        return out;
    }

    fs::path root_;
    std::function<void(simframe::SimState&)> prepare_;  // after the inputs are read
};

std::ostream& operator<<(std::ostream& o, const Season& s) {
    return o << "emergence " << s.emergence << ", first flower " << s.flower << ", first pod "
             << s.pod << " (full " << s.fullPod << "), first seed " << s.seed
             << ", physiological maturity " << s.maturity << ", harvest maturity " << s.harvest
             << " days after planting; " << s.nodes << " main-stem nodes; LAI peak " << s.laiMax
             << ", tops " << s.biomass << " kg/ha, seed " << s.yield << " kg/ha";
}

// The worst residuals of the plant's daily books.
struct Books {
    float mass = 0;     // organs against tops, whole plant and pods, relative
    float N = 0;        // organs and nodules against the plant's N, g/m2
    float cohorts = 0;  // cohort sums against seed and shell mass, relative
    int podDays = 0;    // days with pods in the store
    void expectClosed() const {
        EXPECT_LT(mass, 1e-4f);
        EXPECT_LT(N, 1e-4f);
        EXPECT_LT(cohorts, 1e-4f);
    }
};

float total(const std::array<float, PLSTAT::kCohorts>& a) {
    float sum = 0;
    for (const float v : a) sum += v;
    return sum;
}

// One day's books: organ masses add up to the tops and the whole plant,
// pods are seeds and shells, the seed and shell masses are the sums of
// their cohorts, the plant's N is the nodules' and the organs', and
// nothing is negative.
void checkBooks(const PLSTAT& p, int32_t das, Books& b) {
    const float scale = std::max(1.0f, p.PLNTMS);
    b.mass = std::max({b.mass, std::fabs(p.LEAFMS + p.STEMMS + p.PODMS - p.TOPSMS) / scale,
                       std::fabs(p.TOPSMS + p.ROOTMS - p.PLNTMS) / scale,
                       std::fabs(p.SHELMS + p.SEEDMS - p.PODMS) / scale});
    const float pods = std::max(1.0f, p.PODMS);
    b.cohorts = std::max({b.cohorts, std::fabs(total(p.SDMCOH) - p.SEEDMS) / pods,
                          std::fabs(total(p.SHMCOH) - p.SHELMS) / pods});
    if (total(p.PDNCOH) > 0) ++b.podDays;
    const float organsN = p.NODN + p.LEAFN + p.STEMN + p.ROOTN + p.SHELN + p.SEEDN;
    b.N = std::max(b.N, std::fabs(organsN - p.PLANTN));
    for (const float v :
         {p.LEAFMS, p.STEMMS, p.ROOTMS, p.SHELMS, p.SEEDMS, p.PODMS,  p.TOPSMS, p.PLNTMS,
          p.NODMS,  p.LEAFN,  p.STEMN,  p.ROOTN,  p.SHELN,  p.SEEDN,  p.LEAFCR, p.STEMCR,
          p.ROOTCR, p.SHELCR, p.CAVAIL, p.NAVL,   p.LFAREA, p.SDNRES, p.PODNO,  p.SEEDNO,
          p.FLWNO,  p.PCTFUL, p.GRSEED, p.GRSHEL, p.NGSEED, p.NGSHEL, p.ABSHEL}) {
        ASSERT_GE(v, 0.0f) << "day " << das;
    }
    for (size_t k = 0; k < PLSTAT::kCohorts; ++k) {
        for (const float v : {p.SDMCOH[k], p.SHMCOH[k], p.SDNCOH[k], p.PDNCOH[k]}) {
            ASSERT_GE(v, 0.0f) << "day " << das << ", cohort " << k + 1;
        }
    }
}

}  // namespace

TEST_F(SeasonTest, SampleSoybeanReachesItsStagesOnPlausibleDays) {
    const Season s = run("VR0001");
    SCOPED_TRACE(testing::Message() << s);
    EXPECT_GE(s.emergence, 4);
    EXPECT_LE(s.emergence, 12);
    // Stages in order.
    EXPECT_GT(s.flower, s.emergence + 20);
    EXPECT_GT(s.pod, s.flower);
    EXPECT_GE(s.fullPod, s.pod);
    EXPECT_GT(s.seed, s.fullPod);
    EXPECT_GT(s.maturity, s.seed + 20);
    EXPECT_GT(s.harvest, s.maturity);
    EXPECT_GE(s.maturity, 90);
    EXPECT_LE(s.maturity, 150);
    EXPECT_GT(s.nodes, 10.0f);
    EXPECT_LT(s.nodes, 25.0f);
}

TEST_F(SeasonTest, LaterMaturityGroupsFlowerAndMatureLater) {
    const Season early = run("VR0101");
    const Season mid = run("VR0001");
    const Season late = run("VR0201");
    SCOPED_TRACE(testing::Message()
                 << "early: " << early << "\nmid: " << mid << "\nlate: " << late);
    // Emergence depends on the ecotype and the weather only.
    EXPECT_EQ(early.emergence, mid.emergence);
    EXPECT_EQ(late.emergence, mid.emergence);
    EXPECT_LT(early.flower, mid.flower);
    EXPECT_LT(mid.flower, late.flower);
    EXPECT_LT(early.maturity, mid.maturity);
    EXPECT_LT(mid.maturity, late.maturity);
    EXPECT_GT(early.harvest, early.maturity);
    EXPECT_GT(late.harvest, late.maturity);
}

// The plant's books balance every day of the season: organ masses add up to
// the tops and the whole plant, the plant's N is the nodules' and the
// organs', nothing is negative, and the soil loses 10 kg/ha of mineral N for
// every g/m2 the plant takes up.
TEST_F(SeasonTest, DailyMassAndNitrogenBooksBalance) {
    int days = 0;
    Books books;
    float worstSoil = 0;
    const auto check = [&](const simframe::SimState& before, const simframe::SimState& after,
                           const LegumeState& lp) {
        const PLSTAT& p = lp.plant;
        if (after.run.DAS < after.run.EMRDAS) return;
        ++days;
        checkBooks(p, after.run.DAS, books);
        float lost = 0;
        for (size_t l = 0; l < before.soilN.NO3.size(); ++l) {
            lost +=
                before.soilN.NO3[l] + before.soilN.NH4[l] - after.soilN.NO3[l] - after.soilN.NH4[l];
        }
        worstSoil = std::max(worstSoil, std::fabs(lost - 10.0f * p.NUPTOT));
        std::cout << after.run.DAS << " G " << p.GPHOT << " M " << p.MAINR << " CAV " << p.CAVAIL
                  << " lf " << p.LEAFMS << " st " << p.STEMMS << " rt " << p.ROOTMS << " LAI "
                  << p.LAI << " SLAN " << p.SLANEW << " FRLF " << p.FRLF << " NF " << p.NFACT
                  << " NFIX " << p.NFIXD << " NUP " << p.NUPTOT << " SN " << p.SNLEAF << " PGF "
                  << p.PGFEED << " TU " << p.TURFAC << "\n";
    };
    // The soil's initial mineral N of the input, so that roots take some up.
    prepare_ = [](simframe::SimState& st) {
        for (size_t l = 0; l < static_cast<size_t>(st.soil.NLAYR); ++l) {
            st.soilN.KGPPM[l] = 1.0f / (st.soil.SBDM[l] * st.soil.LAYTHK[l] * 0.1f);
            st.soilN.NO3[l] = st.initial.SNO3[l] / st.soilN.KGPPM[l];
            st.soilN.NH4[l] = st.initial.SNH4[l] / st.soilN.KGPPM[l];
        }
    };
    float uptake = 0;
    const auto check2 = [&](const simframe::SimState& b, const simframe::SimState& a,
                            const LegumeState& lp) {
        uptake += lp.plant.NUPTOT;
        check(b, a, lp);
    };
    const Season s = run("VR0001", check2);
    EXPECT_GT(uptake, 1.0f);
    SCOPED_TRACE(testing::Message() << s);
    EXPECT_GT(days, 80);
    EXPECT_GT(books.podDays, 30);
    books.expectClosed();
    EXPECT_LT(worstSoil, 1e-3f);
    std::cout << "season: " << s << "; worst residuals: mass " << books.mass << ", N " << books.N
              << ", cohorts " << books.cohorts << ", soil N " << worstSoil << "; uptake " << uptake
              << '\n';
}

// The option line of the simulation controls: WATER in column 20, NITRO in
// 26, SYMBI in 32.
void setOption(std::string& text, size_t column, char value) {
    size_t at = 0;
    for (int line = 1; line < 16; ++line) at = text.find('\n', at) + 1;
    text[at + column - 1] = value;
}

TEST_F(SeasonTest, UnlimitedNitrogenGivesAFullCanopyAndCrop) {
    Books books;
    const auto check = [&books](const simframe::SimState&, const simframe::SimState& after,
                                const LegumeState& lp) {
        if (after.run.DAS >= after.run.EMRDAS) checkBooks(lp.plant, after.run.DAS, books);
    };
    const Season s = run("VR0001", check, [](std::string& t) { setOption(t, 26, 'N'); });
    SCOPED_TRACE(testing::Message() << s);
    EXPECT_GE(s.laiMax, 3.0f);
    EXPECT_LE(s.laiMax, 8.0f);
    EXPECT_GE(s.biomass, 6000.0f);
    EXPECT_LE(s.biomass, 12000.0f);
    EXPECT_GE(s.yield, 2500.0f);
    EXPECT_LE(s.yield, 4500.0f);
    EXPECT_GE(s.maturity, 100);
    EXPECT_LE(s.maturity, 140);
    EXPECT_GT(books.podDays, 30);
    books.expectClosed();
    // Short of nitrogen (no mineral N in this soil and no nodules: only the
    // seed's N) the crop is smaller.  With nodules it fixes its N, but its
    // canopy lags behind while the nodules grow.
    const Season starved = run("VR0001", {}, [](std::string& t) { setOption(t, 32, 'N'); });
    EXPECT_LT(starved.laiMax, s.laiMax);
    EXPECT_LT(starved.biomass, s.biomass);
    const Season fixing = run("VR0001");
    EXPECT_LT(fixing.laiMax, s.laiMax);
    EXPECT_GT(fixing.biomass, starved.biomass);
    std::cout << "unlimited N: " << s << "\nfixation only: " << fixing
              << "\nseed N only: " << starved << '\n';
}

// With pod detachment switched on in the species file, old pods drop from
// the cohorts as the leaves fall; the books still close and the crop keeps
// no more seed than without it.
TEST_F(SeasonTest, DetachedPodsLeaveTheCohortsAndTheBooks) {
    const auto nitrogen = [](std::string& t) { setOption(t, 26, 'N'); };
    const Season kept = run("VR0001", {}, nitrogen);
    const fs::path species = dir_ / "VORTA35" / "GENOTYPE" / "SBLGM980.SPE";
    std::string text = readText(species);
    const std::string line63 = "     N  10.0  0.50 -1.00  0.50  0.15";
    ASSERT_NE(text.find(line63), std::string::npos);
    text.replace(text.find(line63), line63.size(), "     Y  10.0  0.50 -1.00  0.50  0.15");
    vortatest::writeText(species, text);
    Books books;
    float detached = 0, removed = 0;
    const auto check = [&](const simframe::SimState&, const simframe::SimState& after,
                           const LegumeState& lp) {
        if (after.run.DAS < after.run.EMRDAS) return;
        checkBooks(lp.plant, after.run.DAS, books);
        detached = lp.plant.PODDET;
        removed += lp.plant.PDSEED + lp.plant.PDSHEL;
    };
    const Season dropped = run("VR0001", check, nitrogen);
    SCOPED_TRACE(testing::Message() << "kept: " << kept << "\ndetaching: " << dropped);
    books.expectClosed();
    EXPECT_GT(detached, 0.0f);
    EXPECT_NEAR(removed, detached, 1e-3f * std::max(1.0f, detached));
    EXPECT_LE(dropped.yield, kept.yield);
    std::cout << "detached " << detached << " g/m2; kept: " << kept << "\ndetaching: " << dropped
              << '\n';
}

namespace {

// Seasons of the sample through the model's run control: every day's
// weather, soil water and temperature, soil nitrogen and crop day in the
// model's own order.  The trace of the run control hands each day's state
// to the test after the crop day.
class ModelSeasonTest : public vortatest::ScratchDirTest {
  protected:
    void SetUp() override {
        ScratchDirTest::SetUp();
        root_ = vortatest::sourceRoot();
        vortatest::useSampleTree(dir_, {"WEATHER", "GENOTYPE"});
        // A keyed error waits for ENTER: give the model no terminal.
        if (!std::freopen("/dev/null", "r", stdin)) FAIL();
    }
    void TearDown() override {
        ::unsetenv("VORTA_DRIVE_C");
        ScratchDirTest::TearDown();
    }

    // A change of one option letter: the record after the simulation
    // control section line (1 options, 3 management) and its column.
    struct Change {
        int record, column;
        char letter;
    };

    // Called after each crop day from emergence on.
    using DayHook = std::function<void(const simframe::RUNDAT&, const PLSTAT&)>;

    Season run(const std::vector<Change>& changes, Books& books, const DayHook& hook = {}) {
        std::string text = readText(root_ / "data" / "VORTA35" / "SOYBEAN" / "SAMPLE.INP");
        const size_t sim = text.find("*SIMULATION CONTROL\n");
        EXPECT_NE(sim, std::string::npos);
        for (const Change& c : changes) {
            size_t at = sim;
            for (int i = 0; i <= c.record; ++i) at = text.find('\n', at) + 1;
            text[at + static_cast<size_t>(c.column) - 1] = c.letter;
        }
        std::ofstream("TRELON35.INP") << text;
        fortio::Units units;
        auto st = std::make_unique<grelmod::State>();
        Season out;
        const auto day = [&](std::string_view name) {
            const simframe::RUNDAT& r = st->sim.run;
            const PLSTAT& p = st->legume.plant;
            if (name != "HRVWIN" || r.CURDAT < r.PDATE || r.DAS < r.EMRDAS) return;
            checkBooks(p, r.DAS, books);
            if (hook) hook(r, p);
            if (r.DAS == r.MSNDAS) out.nodes = p.NODNUM;
            if (r.DAS == r.PMTDAS) out.biomass = p.TOPSMS * 10.0f;
        };
        EXPECT_EQ(grelmod::run(grelmod::Args{"TRELON35.INP", 'I', 'N', 1}, units, *st, day), 0);
        const simframe::RUNDAT& r = st->sim.run;
        const auto dap = [&r](int32_t date) {
            return date < 0 || date == 999999 ? -1 : simframe::DAYDIF(r.PDATE, date);
        };
        out.laiMax = st->legume.plant.LAIMAX;
        out.yield = st->legume.plant.SEEDMT * 10.0f;
        out.emergence = dap(r.EMRDAT);
        out.flower = dap(r.FLWDAT);
        out.pod = dap(r.PEGDAT);
        out.fullPod = dap(r.PODDAT);
        out.seed = dap(r.SEDDAT);
        out.maturity = dap(r.PMTDAT);
        out.harvest = dap(r.HMTDAT);
        return out;
    }

    // Scales the rain of every day of the scratch copy of the sample
    // weather (its rain field is columns 24-29).
    void scaleRain(float share) {
        const fs::path file = dir_ / "VORTA35" / "WEATHER" / "VRKL9101.WTH";
        std::string out;
        for (std::string l : vortatest::lines(readText(file))) {
            if (!l.empty() && std::isdigit(static_cast<unsigned char>(l[0])) && l.size() >= 29) {
                char field[16];
                std::snprintf(field, sizeof field, "%6.1f", std::stof(l.substr(23, 6)) * share);
                l.replace(23, 6, field);
            }
            out += l + "\n";
        }
        vortatest::writeText(file, out);
    }

    fs::path root_;
};

constexpr int kOptions = 1, kMethods = 2, kManagement = 3, kOutputs = 4;
constexpr int kWater = 20, kNitro = 26, kPhoto = 50, kIrrig = 26, kLong = 80;

}  // namespace

// Water and nitrogen unlimited, the sample makes a plausible soybean crop.
// Rain-fed on the sample soil (no irrigation) in a dry season, with a
// quarter of the sample's rain, it makes less.  (The sample season itself
// is wet: its rain stresses the young crop only briefly.)
TEST_F(ModelSeasonTest, WaterShortageLowersTheCrop) {
    const std::vector<Change> unlimited = {{kOptions, kWater, 'N'}, {kOptions, kNitro, 'N'}};
    const std::vector<Change> rainfed = {
        {kOptions, kWater, 'Y'}, {kOptions, kNitro, 'N'}, {kManagement, kIrrig, 'N'}};
    Books books, wetBooks, dryBooks;
    const Season full = run(unlimited, books);
    const Season wet = run(rainfed, wetBooks);
    scaleRain(0.25f);
    const Season dry = run(rainfed, dryBooks);
    SCOPED_TRACE(testing::Message() << "unlimited: " << full << "\nsample rain: " << wet
                                    << "\nquarter of the rain: " << dry);
    EXPECT_GE(full.yield, 2500.0f);
    EXPECT_LE(full.yield, 4500.0f);
    EXPECT_GE(full.laiMax, 3.0f);
    EXPECT_LE(full.laiMax, 8.0f);
    EXPECT_GE(full.biomass, 6000.0f);
    EXPECT_LE(full.biomass, 12000.0f);
    EXPECT_GE(full.maturity, 100);
    EXPECT_LE(full.maturity, 140);
    EXPECT_GT(books.podDays, 30);
    for (const Books* b : {&books, &wetBooks, &dryBooks}) b->expectClosed();
    EXPECT_GT(dry.biomass, 0.0f);
    EXPECT_LT(dry.biomass, full.biomass);
    EXPECT_LT(dry.yield, full.yield);
    EXPECT_LT(dry.laiMax, full.laiMax);
    std::cout << "unlimited: " << full << "\nsample rain: " << wet
              << "\nquarter of the rain: " << dry << '\n';
}

// From physiological maturity on the plant grows no more: pods and seeds
// neither grow nor take nitrogen, no seed, pod or flower is added, no organ
// gains mass and no nitrogen comes in; the plant only loses leaves,
// stems, roots and nodules.  With nothing lost from the pods the seed of
// the harvest date is the seed of harvest maturity, and that is the seed of
// physiological maturity.
TEST_F(ModelSeasonTest, NothingGrowsFromPhysiologicalMaturityOn) {
    struct Case {
        const char* name;
        std::vector<Change> changes;
        float rain;  // share of the sample's rain; the dry case comes last
    };
    const std::vector<Case> cases = {
        {"sample", {}, 1.0f},
        {"water and nitrogen unlimited", {{kOptions, kWater, 'N'}, {kOptions, kNitro, 'N'}}, 1.0f},
        {"rain-fed, quarter of the rain", {{kManagement, kIrrig, 'N'}}, 0.25f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.rain != 1.0f) scaleRain(c.rain);
        // What the plant has at the end of a day, and the day's rates that
        // add to it.
        const auto stock = [](const PLSTAT& p) {
            return std::vector<std::pair<const char*, float>>{
                {"seed mass", p.SEEDMS}, {"shell mass", p.SHELMS}, {"leaf mass", p.LEAFMS},
                {"stem mass", p.STEMMS}, {"root mass", p.ROOTMS},  {"nodule mass", p.NODMS},
                {"seeds", p.SEEDNO},     {"pods", p.PODNO},        {"flowers", p.FLWNO},
                {"seed N", p.SEEDN},     {"shell N", p.SHELN},     {"plant N", p.PLANTN}};
        };
        const auto rates = [](const PLSTAT& p) {
            return std::vector<std::pair<const char*, float>>{
                {"GRSEED", p.GRSEED}, {"GRSHEL", p.GRSHEL}, {"NGSEED", p.NGSEED},
                {"NGSHEL", p.NGSHEL}, {"GRLEAF", p.GRLEAF}, {"GRSTEM", p.GRSTEM},
                {"GRROOT", p.GRROOT}, {"GRNOD", p.GRNOD},   {"NUPTOT", p.NUPTOT},
                {"NFIXD", p.NFIXD},   {"NMTOT", p.NMTOT},   {"NRLEAF", p.NRLEAF},
                {"NRSTEM", p.NRSTEM}, {"CRLEAF", p.CRLEAF}, {"CRSTEM", p.CRSTEM}};
        };
        // From the maturity day on: the largest gain of each stock over a
        // day and the largest of each rate.
        std::map<std::string, float> gain, rate;
        std::vector<std::pair<const char*, float>> before;
        float atMaturity = -1, atHarvest = -1, last = -1;
        int matureDays = 0;
        const auto hook = [&](const simframe::RUNDAT& r, const PLSTAT& p) {
            const auto now = stock(p);
            if (r.DAS >= r.PMTDAS) {
                ++matureDays;
                if (r.DAS == r.PMTDAS) atMaturity = p.SEEDMS;
                for (size_t i = 0; i < now.size(); ++i) {
                    float& g = gain[now[i].first];
                    g = std::max(g, now[i].second - before[i].second);
                }
                for (const auto& [name, value] : rates(p)) rate[name] = std::max(rate[name], value);
            }
            if (r.CURDAT == r.HMTDAT) atHarvest = p.SEEDMS;
            last = p.SEEDMS;
            before = now;
        };
        Books books;
        const Season s = run(c.changes, books, hook);
        SCOPED_TRACE(testing::Message() << s);
        books.expectClosed();
        ASSERT_GT(s.maturity, 0);
        ASSERT_GT(s.harvest, s.maturity);
        // Harvest maturity and then the harvest date follow maturity.
        EXPECT_GT(matureDays, s.harvest - s.maturity);
        for (const auto& [name, g] : gain) EXPECT_LE(g, 1e-5f) << name << " grows";
        for (const auto& [name, v] : rate) EXPECT_EQ(v, 0.0f) << name;
        EXPECT_GT(atMaturity, 0.0f);
        EXPECT_EQ(atHarvest, atMaturity);
        EXPECT_EQ(s.yield, atHarvest * 10.0f);
        EXPECT_EQ(last, atMaturity);
    }
}

// The carbon records' light interception LI%D is the share of the PAR that
// the day's canopy photosynthesis had: with the daily canopy curve the
// interception 1 - exp(-k x green LAI), k the canopy's extinction
// coefficient adjusted for the rows, and with the hourly canopy model the
// PAR its leaves absorb over the day.  Both rise and fall with the green
// leaf area of the season.  The long records show the same day's value as
// LI%N.
TEST_F(ModelSeasonTest, LightInterceptionFollowsTheGreenLeafArea) {
    struct Case {
        const char* name;
        char photo;
    };
    for (const Case& c : {Case{"daily canopy", 'C'}, Case{"hourly canopy", 'L'}}) {
        SCOPED_TRACE(c.name);
        // By date: the green LAI that the day's photosynthesis saw (that of
        // the end of the day before), the daily curve's interception of it,
        // % of the PAR, and the plant's light absorption of the day.
        struct Day {
            float lai = 0, curve = 0, plant = 0;
        };
        std::map<int32_t, Day> days;
        float lai = 0;
        const auto hook = [&](const simframe::RUNDAT& r, const PLSTAT& p) {
            const float rows = p.PLTSPC <= p.ROWSPC ? p.PLTSPC / p.ROWSPC : p.ROWSPC / p.PLTSPC;
            const float k = p.KCAN - (1.0f - rows) * 0.1f;
            days[r.CURDAT % 100000] = {lai, 100.0f * (1.0f - std::exp(-k * lai)), p.PCTABS};
            lai = p.GRNLAI;
        };
        Books books;
        const Season s = run({{kMethods, kPhoto, c.photo}, {kOutputs, kLong, 'Y'}}, books, hook);
        SCOPED_TRACE(testing::Message() << s);
        books.expectClosed();

        // LI%D and LI%N of the carbon records, by date.
        std::map<int32_t, float> li, liN;
        for (const auto& e : fs::directory_iterator(".")) {
            std::string ext = e.path().extension().string();
            for (char& ch : ext)
                ch = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
            if (ext != ".SBC") continue;
            bool records = false;
            for (const std::string& l : vortatest::lines(readText(e.path()))) {
                if (l.rfind("@DATE", 0) == 0) {
                    ASSERT_EQ(l.substr(0, 30), "@DATE   CDAY  SOCD  TWAD  LI%D");
                    ASSERT_EQ(l.substr(90, 6), "  LI%N");
                    records = true;
                } else if (records && l.size() >= 96 &&
                           std::isdigit(static_cast<unsigned char>(l[5]))) {
                    li[std::stoi(l.substr(0, 6))] = std::stof(l.substr(24, 6));
                    liN[std::stoi(l.substr(0, 6))] = std::stof(l.substr(90, 6));
                }
            }
        }
        int green = 0;
        float peak = 0, atPeakLai = 0, peakLai = 0;
        for (const auto& [date, d] : days) {
            SCOPED_TRACE(testing::Message() << "day " << date << ", green LAI " << d.lai);
            ASSERT_EQ(li.count(date), 1u);
            const float shown = li[date];
            // The record shows the plant's value, to its two decimals.
            EXPECT_NEAR(shown, d.plant, 0.0051f);
            EXPECT_EQ(liN[date], shown);
            if (c.photo == 'C') {
                EXPECT_NEAR(shown, d.curve, std::max(0.0051f, 0.01f * d.curve));
            }
            EXPECT_GE(shown, 0.0f);
            EXPECT_LT(shown, 100.0f);
            if (d.lai > 0.01f) {
                ++green;
                EXPECT_GT(shown, 0.0f);
            }
            peak = std::max(peak, shown);
            if (d.lai > peakLai) peakLai = d.lai, atPeakLai = shown;
        }
        EXPECT_GT(green, 80);
        // A closed canopy at the peak of the leaf area; little intercepted
        // while the leaf area is small, early and late in the season.
        EXPECT_GT(peakLai, 3.0f);
        EXPECT_GT(atPeakLai, 80.0f);
        EXPECT_GE(atPeakLai, peak - 5.0f);
        for (const auto& [date, d] : days) {
            if (d.lai > 0.01f && d.lai < 0.25f) {
                EXPECT_LT(li[date], 25.0f) << date;
            }
        }
        // More green leaf area, more interception: while the canopy grows,
        // and again while it loses its leaves, a day with at least half a
        // unit of LAI more than another intercepts more.  (Across the peak
        // the hedgerow of the hourly model has another shape: the late,
        // tall and wide canopy takes more light with the same leaf area.)
        int32_t peakDate = 0;
        for (const auto& [date, d] : days) {
            if (d.lai == peakLai) peakDate = date;
        }
        int compared = 0;
        for (const auto& [a, da] : days) {
            for (const auto& [b, db] : days) {
                if ((a <= peakDate) != (b <= peakDate) || da.lai < db.lai + 0.5f) continue;
                ++compared;
                EXPECT_GT(li[a], li[b]) << a << " against " << b;
            }
        }
        EXPECT_GT(compared, 1000);
    }
}
