// The maize sample experiment season by season: the input module writes
// the model input of each treatment and the model runs it in this
// process, so the season's plant, water and nitrogen can be read at its
// end.
#include <cmath>
#include <cstdio>
#include <map>

#include <gtest/gtest.h>

#include "cereal/runcontrol.hpp"
#include "cerealtest.hpp"
#include "simframe/core/dates.hpp"

using namespace cerealtest;

namespace {

// What a season ends with.
struct Season {
    float yield = 0, maxLai = 0, harvestIndex = 0, tops = 0;
    int32_t planting = 0, maturity = 0;
    float daysToMaturity = 0;
    float uptake = 0;
};

class MaizeSeasonTest : public vortatest::ScratchDirTest {
  protected:
    void SetUp() override {
        ScratchDirTest::SetUp();
        vortatest::useSampleTree(dir_, {"WEATHER", "SOIL", "GENOTYPE", "MAIZE"});
        data_ = dir_ / "VORTA35" / "MAIZE";
        fs::copy_file(vortatest::sourceRoot() / "data" / "VORTA35" / "VORTAPRO.FLE",
                      data_ / "VORTAPRO.FLE");
        fs::current_path(data_);
        if (!std::freopen("/dev/null", "r", stdin)) FAIL();
    }
    void TearDown() override {
        ::unsetenv("VORTA_DRIVE_C");
        ScratchDirTest::TearDown();
    }
    Season run(int treatment) {
        EXPECT_EQ(vortatest::runProgram("modinput",
                                        {"MZSRV980.EXE", "TRELON35.INP", "I", "N", "1",
                                         std::to_string(treatment)},
                                        "", dir_ / "modinput.screen"),
                  0);
        if (std::getenv("MZNOWN")) {
            auto mi = readInput("TRELON35.INP");
            mi.options.NITRO = 'N';
            writeInput(mi);
        }
        fortio::Units units;
        auto st = std::make_unique<cereal::State>();
        Season s;
        EXPECT_EQ(cereal::run({"TRELON35.INP", 'I', 'N', 1}, units, *st,
                              [&](std::string_view name) {
                                  if (name == "HVWIND") {
                                      s.maxLai = std::max(s.maxLai, st->crop.gro.LAI);
                                      const auto& c = st->crop;
                                      if (std::getenv("MZDEBUG") && c.phen.STGNUM < 7)
                                          std::printf("%d s%d tt%.1f lai %.2f lfa %.0f as %.3f pot %.3f w %.2f %.2f n %.2f topnc %.4f lf %.1f lw %.2f sw %.2f rw %.2f gw %.2f tmin %.1f co2 %.0f\n",
                                              st->sim.run.CURDAT, c.phen.STGNUM, c.phen.DAYTT, c.gro.LAI, c.gro.LFAREA, c.day.ASSIM, c.day.POTASM,
                                              c.stress.WSTRS1, c.stress.WSTRS2, c.nit.NSTRS1, c.nit.TOPNC, c.gro.LFNUM, c.gro.LEAFWT, c.gro.STEMWT, c.gro.ROOTWT, c.gro.GRAINW, st->sim.weather.TMIN, st->sim.weather.CO2);
                                  }
                              }),
                  0);
        const cereal::CerealState& c = st->crop;
        s.yield = c.sum.YIELD;
        s.tops = c.gro.ABVWT * 10.0f;
        s.harvestIndex = s.tops > 0 ? s.yield / s.tops : 0;
        s.planting = st->sim.run.PDATE;
        s.maturity = st->sim.run.STGDAT[5];
        s.daysToMaturity = static_cast<float>(simframe::DAYDIF(s.planting, s.maturity));
        std::printf("T%d yield %.0f tops %.0f HI %.3f LAI %.2f plant %d mat %d (%g d) stg %d grains %.0f\n",
                    treatment, s.yield, s.tops, s.harvestIndex, s.maxLai, s.planting, s.maturity,
                    s.daysToMaturity, c.phen.STGNUM, c.gro.GRNPLT);
        return s;
    }
    fs::path data_;
};

TEST_F(MaizeSeasonTest, IrrigatedWithNitrogenYieldsAsAWellGrownHybrid) {
    const Season t1 = run(1);
    EXPECT_GE(t1.yield, 8000.0f);
    EXPECT_LE(t1.yield, 13000.0f);
    const Season t3 = run(3);
    EXPECT_LT(t3.yield, 0.8f * t1.yield);
}

}  // namespace
