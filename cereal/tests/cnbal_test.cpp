// The cereal nitrogen balance file: a season's block of a small
// two-layer field with a maize crop, against the file worked out by hand
// from the record layouts, appended season after season.
#include <cstdio>
#include <cstdlib>
#include <filesystem>

#include <gtest/gtest.h>

#include "cereal/cnbal.hpp"
#include "vorta/testing.hpp"

namespace {

class NbalFile : public vortatest::ScratchDirTest {};

// The field at the season's start: humus, fresh organic and mineral N of
// two layers; 7.5 plants per m2 sown with 0.022 g N each.
cereal::State seasonStart() {
    cereal::State st;
    simframe::SimState& s = st.sim;
    s.soil.NLAYR = 2;
    s.run.CURDAT = 91250;
    s.soilOM.HUMN[0] = 1000, s.soilOM.HUMN[1] = 500;
    s.soilOM.FRSON[0] = 3, s.soilOM.FRSON[1] = 1;
    s.soilN.NO3[0] = 10, s.soilN.NO3[1] = 5;
    s.soilN.NH4[0] = 2, s.soilN.NH4[1] = 1;
    st.crop.set.PLTPOP = 7.5f;
    st.crop.nit.PLANTN = 0.022f * 7.5f;
    return st;
}

// The season's end: 40 kg/ha of fertilizer N and 6 of residue N placed,
// leaching and denitrification, and the plant's N per plant in its tops
// (a quarter of their weight in the leaves), grain and roots.
void seasonEnd(cereal::State& st) {
    simframe::SimState& s = st.sim;
    s.run.CURDAT = 91365;
    s.soilOM.HUMN[0] = 990, s.soilOM.HUMN[1] = 498;
    s.soilOM.FRSON[0] = 8, s.soilOM.FRSON[1] = 1.5f;
    s.soilN.NO3[0] = 30, s.soilN.NO3[1] = 19.4f;
    s.soilN.NH4[0] = 1, s.soilN.NH4[1] = 1;
    s.nitroDay.NLEACH = 4.5f, s.nitroDay.CUMDEN = 1.25f;
    s.nitroDay.FERSOL += 40, s.nitroDay.RESSOL += 6;
    st.crop.gro.LEAFWT = 20, st.crop.gro.STEMWT = 60;
    st.crop.nit.VEGN = 0.12f, st.crop.nit.GRAINN = 0.06f, st.crop.nit.ROOTN = 0.02f;
}

}  // namespace

TEST_F(NbalFile, SeasonBlocksAgainstTheLayout) {
    const std::string golden = vortatest::readText(vortatest::sourceRoot() / "cereal" / "tests" /
                                                   "fixtures" / "NBAL" / "NBAL.OUT");
    vortatest::writeText("NBAL.OUT", "EARLIER RUN\n");
    fortio::Units units;
    for (int season = 1; season <= 2; ++season) {
        SCOPED_TRACE(season);
        cereal::State st = seasonStart();
        // Placed N of earlier seasons of the counters does not count.
        st.sim.nitroDay.FERSOL = 100.0f * static_cast<float>(season - 1);
        cereal::CNBAL(units, st, cereal::NbalCall::Start);
        EXPECT_TRUE(units.isOpen(77));
        seasonEnd(st);
        cereal::CNBAL(units, st, cereal::NbalCall::End);
        EXPECT_FALSE(units.isOpen(77));
    }
    EXPECT_EQ(vortatest::readText("NBAL.OUT"), "EARLIER RUN\n" + golden + golden);
}

TEST(PlantNitrogen, LeafAndStemByTheirWeights) {
    cereal::CerealState c;
    c.set.PLTPOP = 10;
    c.nit.VEGN = 0.2f, c.nit.GRAINN = 0.1f, c.nit.ROOTN = 0.05f;
    c.gro.LEAFWT = 1, c.gro.STEMWT = 3;
    cereal::PlantNitrogen p = cereal::plantNitrogen(c);
    EXPECT_FLOAT_EQ(p.leaf, 0.5f);
    EXPECT_FLOAT_EQ(p.stem, 1.5f);
    EXPECT_FLOAT_EQ(p.total(), 3.5f);
    // Tops that weigh nothing keep their N in the leaf line; no plants, no N.
    c.gro.LEAFWT = c.gro.STEMWT = 0;
    p = cereal::plantNitrogen(c);
    EXPECT_FLOAT_EQ(p.leaf, 2.0f);
    EXPECT_EQ(p.stem, 0.0f);
    c.set.PLTPOP = 0;
    EXPECT_EQ(cereal::plantNitrogen(c).total(), 0.0f);
}

// A file that cannot be opened is the keyed error of the routine, never a
// balance lost in silence.
TEST_F(NbalFile, UnopenableFileIsAKeyedError) {
    std::filesystem::create_directory("NBAL.OUT");
    cereal::State st = seasonStart();
    EXPECT_EXIT(
        {
            if (!std::freopen("/dev/null", "r", stdin)) std::_Exit(1);
            fortio::Units units;
            cereal::CNBAL(units, st, cereal::NbalCall::Start);
        },
        testing::ExitedWithCode(99), "");
}
