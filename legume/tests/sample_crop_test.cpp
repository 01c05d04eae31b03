// The crops of the sample experiment, run as the model driver runs them:
// the input module writes the model input file of a treatment from a copy
// of the sample tree, and the model runs it in this process with a trace
// that reads the plant after each crop day.  The checks are ranges that a
// field soybean falls in (biomass, harvest index, water use, nitrogen
// fixation, the response to CO2), not the model's own numbers, so that a
// change of the code or of the sample parameters that makes the crop
// implausible fails here.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "grelmod/runcontrol.hpp"
#include "vorta/testing.hpp"

namespace fs = std::filesystem;
using vortatest::readText;

namespace {

// What the season of one treatment gave.  Masses kg/ha, water mm, N kg/ha.
struct Crop {
    float peakTops = 0, peakPlant = 0, transpiredToPeak = 0;  // at the tops' peak
    float hmTops = 0, hmSeed = 0;                             // at harvest maturity
    float laiMax = 0;
    float fixedToFlower = 0, fixedToSeed = 0, fixed = 0;  // by first flower, by first seed, all
    float nfactFlowering = 1;  // lowest N factor from first flower to first pod
    int maturity = -1;         // days after planting of physiological maturity

    float harvestIndex() const { return hmTops > 0 ? hmSeed / hmTops : 0; }
    // Dry matter of the whole plant per water transpired, g/kg.
    float waterEfficiency() const {
        return transpiredToPeak > 0 ? peakPlant / 10.0f / transpiredToPeak : 0;
    }
    float fixedFlowerToSeed() const {
        return fixed > 0 ? (fixedToSeed - fixedToFlower) / fixed : 0;
    }
};

std::ostream& operator<<(std::ostream& o, const Crop& c) {
    char text[400];
    std::snprintf(text, sizeof text,
                  "peak tops %.0f, whole plant %.0f, transpired %.0f mm (%.2f g/kg); at harvest "
                  "maturity tops %.0f, seed %.0f (HI %.3f); LAI %.2f; N fixed %.1f by first "
                  "flower, %.1f by first seed, %.1f in all (%.0f %% between); lowest N factor "
                  "in flowering %.2f; maturity %d days after planting",
                  double(c.peakTops), double(c.peakPlant), double(c.transpiredToPeak),
                  double(c.waterEfficiency()), double(c.hmTops), double(c.hmSeed),
                  double(c.harvestIndex()), double(c.laiMax), double(c.fixedToFlower),
                  double(c.fixedToSeed), double(c.fixed), 100.0 * c.fixedFlowerToSeed(),
                  double(c.nfactFlowering), c.maturity);
    return o << text;
}

class SampleCropTest : public vortatest::ScratchDirTest {
  protected:
    void SetUp() override {
        ScratchDirTest::SetUp();
        vortatest::useSampleTree(dir_, {"GENOTYPE", "SOIL", "SOYBEAN", "WEATHER"});
        // The input module finds the profile in its data directory.
        fs::copy_file(vortatest::sourceRoot() / "data" / "VORTA35" / "VORTAPRO.FLE",
                      dir_ / "VORTA35" / "SOYBEAN" / "VORTAPRO.FLE");
        fs::current_path(dir_ / "VORTA35" / "SOYBEAN");
        // A keyed error waits for ENTER: give the model no terminal.
        if (!std::freopen("/dev/null", "r", stdin)) FAIL();
    }
    void TearDown() override {
        ::unsetenv("VORTA_DRIVE_C");
        ScratchDirTest::TearDown();
    }

    // Treatment `trt` of the sample experiment, through the input module and
    // the model.
    Crop run(int trt) {
        Crop c;
        EXPECT_EQ(vortatest::runProgram("modinput",
                                        {"SBLGM980.EXE", "TRELON35.INP", "I", "N", "1",
                                         std::to_string(trt)},
                                        "", dir_ / "screen"),
                  0)
            << readText(dir_ / "screen");
        fortio::Units units;
        auto st = std::make_unique<grelmod::State>();
        float fixed = 0;
        const auto day = [&](std::string_view name) {
            const simframe::RUNDAT& r = st->sim.run;
            const legume::PLSTAT& p = st->legume.plant;
            if (name != "HRVWIN" || r.CURDAT < r.PDATE || r.DAS < r.EMRDAS) return;
            fixed += p.NFIXD * 10.0f;
            if (r.DAS == r.FLWDAS) c.fixedToFlower = fixed;
            if (r.DAS == r.SEDDAS) c.fixedToSeed = fixed;
            if (r.DAS >= r.FLWDAS && r.DAS <= r.PEGDAS) {
                c.nfactFlowering = std::min(c.nfactFlowering, p.NFACT);
            }
            if (r.DAS == r.PMTDAS) c.maturity = r.DAP;
            c.laiMax = std::max(c.laiMax, p.LAI);
            if (p.TOPSMS * 10.0f > c.peakTops) {
                c.peakTops = p.TOPSMS * 10.0f;
                c.peakPlant = p.PLNTMS * 10.0f;
                c.transpiredToPeak = st->sim.water.CUMTR;
            }
            if (r.DAS <= r.HMTDAS || r.HMTDAS <= 0) {
                c.hmTops = p.TOPSMS * 10.0f;
                c.hmSeed = p.SEEDMS * 10.0f;
            }
        };
        EXPECT_EQ(grelmod::run(grelmod::Args{"TRELON35.INP", 'I', 'N', 1}, units, *st, day), 0);
        c.fixed = fixed;
        return c;
    }

    // Raises the CO2 of the sample weather by `more` vpm (the last field,
    // columns 55-60, of the station line under the "@ INSI" header).
    void raiseCo2(float more) {
        const fs::path file = dir_ / "VORTA35" / "WEATHER" / "VRKL9101.WTH";
        std::string out;
        bool station = false;
        for (std::string l : vortatest::lines(readText(file))) {
            if (station && l.size() >= 60) {
                char field[16];
                std::snprintf(field, sizeof field, "%5.0f.", double(std::stof(l.substr(54, 6)) + more));
                l.replace(54, 6, field);
            }
            station = l.rfind("@ INSI", 0) == 0;
            out += l + "\n";
        }
        vortatest::writeText(file, out);
    }
};

}  // namespace

// The irrigated mid-maturity crop in 76 cm rows on the sandy loam: a soybean
// of 7.5-10 t/ha biomass with a seed yield and season length of a soybean on
// a deep soil with water; nodules that carry the crop's N from flowering on,
// fixing most between first flower and first seed; dry matter of 3-6 g per
// kg of water transpired.
TEST_F(SampleCropTest, IrrigatedCropIsAPlausibleSoybean) {
    const Crop c = run(1);
    SCOPED_TRACE(testing::Message() << c);
    std::cout << "treatment 1: " << c << '\n';
    EXPECT_GE(c.peakTops, 7500.0f);
    EXPECT_LE(c.peakTops, 10000.0f);
    EXPECT_GE(c.harvestIndex(), 0.38f);
    EXPECT_LE(c.harvestIndex(), 0.52f);
    EXPECT_GE(c.hmSeed, 2500.0f);
    EXPECT_LE(c.hmSeed, 4500.0f);
    EXPECT_GE(c.maturity, 100);
    EXPECT_LE(c.maturity, 140);
    EXPECT_GE(c.waterEfficiency(), 3.0f);
    EXPECT_LE(c.waterEfficiency(), 6.0f);
    EXPECT_GE(c.fixedFlowerToSeed(), 0.40f);
    EXPECT_GE(c.fixedToFlower, 5.0f) << "fixation starts weeks after emergence";
    EXPECT_GE(c.fixed, 80.0f);
    EXPECT_LE(c.fixed, 350.0f);
    EXPECT_GT(c.nfactFlowering, 0.8f);
}

// The early cultivar in 38 cm rows, irrigated, closes its canopy and makes
// a crop.
TEST_F(SampleCropTest, EarlyCultivarInNarrowRowsMakesACrop) {
    const Crop c = run(3);
    SCOPED_TRACE(testing::Message() << c);
    std::cout << "treatment 3: " << c << '\n';
    EXPECT_GT(c.laiMax, 3.5f);
    EXPECT_GT(c.hmSeed, 2200.0f);
    EXPECT_LE(c.hmSeed, 4500.0f);
}

// With only the CO2 of the air 100 vpm higher, the crop gains what a C3
// crop gains: 7-18 % more biomass.
TEST_F(SampleCropTest, HundredMoreVpmOfCo2GivesAC3Gain) {
    const Crop base = run(1);
    raiseCo2(100.0f);
    const Crop rich = run(1);
    SCOPED_TRACE(testing::Message() << "ambient: " << base << "\n+100 vpm: " << rich);
    ASSERT_GT(base.peakTops, 0.0f);
    const float gain = rich.peakTops / base.peakTops - 1.0f;
    std::cout << "biomass gain at +100 vpm: " << 100.0f * gain << " %\n";
    EXPECT_GE(gain, 0.07f);
    EXPECT_LE(gain, 0.18f);
}
