// What a cereal season leaves in the field, and the season state file
// that carries it with the plant's nitrogen into the next run.
#include <sstream>

#include <gtest/gtest.h>

#include "cereal/runcontrol.hpp"
#include "cereal/wrtmp.hpp"
#include "vorta/testing.hpp"

namespace {

// Eight plants per m2 of 1500 g/m2 above ground, 700 of it grain; the
// tops hold 0.9 g N and the roots 10 g with 0.1 g N per plant; the grain
// 10 g N/m2.
cereal::ResidueInput crop(float ABVWT, float yield, float grain, float byProduct) {
    return {ABVWT, 0.9f, 0.1f, 10.0f, 8.0f, {yield, grain, byProduct, yield > 0 ? 10.0f : 0.0f}};
}

std::vector<std::string> words(const std::string& line) {
    std::istringstream in(line);
    std::vector<std::string> w;
    for (std::string x; in >> x;) w.push_back(x);
    return w;
}

}  // namespace

TEST(CerealResidue, FromThePlantAndTheHarvest) {
    struct Case {
        const char* what;
        cereal::ResidueInput in;
        float surface, surfaceN;  // kg/ha
    };
    const Case cases[] = {
        {"grain harvested, stover left", crop(1500, 700, 700, 0), 8000, 72},
        {"all harvested", crop(1500, 700, 700, 800), 0, 0},
        {"no stover, half the grain left", crop(700, 700, 350, 0), 3500, 50},
        {"no stover, all grain harvested", crop(700, 700, 700, 0), 0, 0},
        {"no grain", crop(800, 0, 0, 400), 4000, 36},
        {"more grain harvested than grown", crop(1500, 700, 800, 0), 8000, 72},
        {"more by-product harvested than grown", crop(1500, 700, 600, 1000), 1000, 10.0f / 0.7f},
        {"a failed crop: no plants", {1500, 0.9f, 0.1f, 10.0f, 0.0f, {700, 700, 0, 10}}, 8000, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const simframe::SeasonResidue r = cereal::cerealResidue(c.in);
        EXPECT_NEAR(r.shoot, c.surface, 1e-2);
        EXPECT_NEAR(r.shootN, c.surfaceN, 1e-3);
        EXPECT_NEAR(r.root, c.in.PLTPOP * 100.0f, 1e-3);
        EXPECT_NEAR(r.rootN, c.in.PLTPOP, 1e-4);
    }

    // The harvest from the season summary and the harvest percentages.
    cereal::State st;
    st.crop.sum.YIELD = 7000, st.crop.sum.STOVWT = 8000, st.crop.sum.GNUP = 100;
    st.sim.events.HPC = 90, st.sim.events.HBPC = 50;
    const cereal::SeasonHarvest h = cereal::seasonHarvest(st);
    EXPECT_FLOAT_EQ(h.yield, 700);
    EXPECT_FLOAT_EQ(h.grain, 630);
    EXPECT_FLOAT_EQ(h.byProduct, 400);
    EXPECT_FLOAT_EQ(h.grainN, 10);
}

class SeasonStateFile : public vortatest::ScratchDirTest {};

// A profile of 5 layers: the layer arrays are written whole (20 values,
// four lines of five), the layer records only for the 5 layers; record 7
// holds the tops, root and grain N per plant, the two carried values and
// the humus rate, which the next run restores.
TEST_F(SeasonStateFile, FiveLayersAndThePlantsNitrogen) {
    cereal::State st;
    simframe::SimState& s = st.sim;
    s.soil.NLAYR = 5;
    s.soil.DEPMAX = 50;
    for (size_t l = 0; l < 5; ++l) {
        s.soil.LAYTHK[l] = 10;
        s.soil.SW[l] = 0.2f;
        s.soil.SBDM[l] = s.soilN.SBDM[l] = 1.4f;
        s.soilN.NO3[l] = 3.0f;
    }
    s.run.CURDAT = 91330, s.run.RUNNO = 4;
    s.soilOM.DMINR = 8.3E-05f;
    st.crop.nit.VEGN = 0.75f, st.crop.nit.ROOTN = 0.125f, st.crop.nit.GRAINN = 1.5f;
    s.TMPPLT = {9, 9, 9, 7, 8};
    fortio::Units units;
    cereal::WRTMP(units, st);

    const auto lines = vortatest::lines(vortatest::readText("TMP.DAT"));
    // Records 1 to 21 take 67 lines.
    ASSERT_EQ(lines.size(), 67u + 5 + 5);
    EXPECT_EQ(words(lines[0]), (std::vector<std::string>{"91330", "4"}));
    EXPECT_EQ(words(lines[2]).back(), "5");
    for (size_t i = 3; i < 7; ++i) EXPECT_EQ(words(lines[i]).size(), 5u) << i;
    EXPECT_EQ(words(lines[10]), (std::vector<std::string>{"0.75", "0.125", "1.5", "7", "8"}));
    EXPECT_EQ(words(lines[11]), (std::vector<std::string>{"8.3e-05"}));
    for (size_t i = 67; i < 72; ++i) EXPECT_EQ(words(lines[i]).size(), 4u) << i;
    for (size_t i = 72; i < 77; ++i) EXPECT_EQ(words(lines[i]).size(), 5u) << i;

    // The next run's season reset clears the carried values; the file
    // restores them.
    cereal::State next;
    next.sim.TMPPLT = {1, 1, 1, 1, 1};
    cereal::CRESET(next);
    EXPECT_EQ(next.sim.TMPPLT, (std::array<float, 5>{}));
    next.sim.soil = s.soil;
    simframe::RDTMP(units, next.sim);
    EXPECT_EQ(next.sim.TMPPLT, (std::array<float, 5>{0.75f, 0.125f, 1.5f, 7, 8}));
}
