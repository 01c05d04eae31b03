// A phenology season of the sample soybean: the sample model input file,
// the shipped species, ecotype and cultivar files and the sample weather,
// driven day by day through the weather and the crop day.  The soil keeps
// its initial water (no water stress) and takes the day's mean air
// temperature as its temperature; the growth processes do nothing yet, so
// only development moves.
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include <gtest/gtest.h>

#include "vorta/testing.hpp"

#include "legume/crpday.hpp"
#include "legume/photo.hpp"
#include "legume/plinit.hpp"
#include "legume/speco.hpp"
#include "simframe/dates.hpp"
#include "simframe/iprun.hpp"
#include "simframe/weather.hpp"

namespace fs = std::filesystem;
using namespace legume;

namespace {

using vortatest::readText;

// Days after planting of the season's stages; -1 when not reached.
struct Season {
    int32_t emergence = -1, flower = -1, pod = -1, fullPod = -1, seed = -1, maturity = -1,
            harvest = -1;
    float nodes = 0;  // main-stem nodes at the end of node formation
};

class SeasonTest : public vortatest::ScratchDirTest {
  protected:
    void SetUp() override {
        ScratchDirTest::SetUp();
        root_ = vortatest::sourceRoot();
        fs::create_directories(dir_ / "VORTA35");
        for (const char* d : {"WEATHER", "GENOTYPE"}) {
            fs::copy(root_ / "data" / "VORTA35" / d, dir_ / "VORTA35" / d,
                     fs::copy_options::recursive);
        }
        ::setenv("VORTA_DRIVE_C", dir_.c_str(), 1);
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

    Season run(const std::string& cultivar) {
        std::ofstream("TRELON35.INP") << input(cultivar);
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
            if (r.CURDAT >= r.PDATE) CRPDAY(units, s, p);
            if (r.DAS == r.MSNDAS) out.nodes = p.plant.NODNUM;
        }
        const auto dap = [&r](int32_t date) {
            return date < 0 || date == 999999 ? -1 : simframe::DAYDIF(r.PDATE, date);
        };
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
};

std::ostream& operator<<(std::ostream& o, const Season& s) {
    return o << "emergence " << s.emergence << ", first flower " << s.flower << ", first pod "
             << s.pod << " (full " << s.fullPod << "), first seed " << s.seed
             << ", physiological maturity " << s.maturity << ", harvest maturity " << s.harvest
             << " days after planting; " << s.nodes << " main-stem nodes";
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
