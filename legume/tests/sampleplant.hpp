// The sample soybean's plant, loaded as the run control loads it, for tests
// that drive the canopy routines day by day over the sample weather.
#pragma once

#include <fstream>

#include <gtest/gtest.h>

#include "legume/phenol.hpp"
#include "legume/plinit.hpp"
#include "legume/speco.hpp"
#include "simframe/core/dates.hpp"
#include "simframe/modelinput/iprun.hpp"
#include "vorta/testing.hpp"

namespace legumetest {

// Copies the sample weather and genotype files into `dir` (drive C: on it),
// writes the sample model input file there as TRELON35.INP and loads its
// run, species, ecotype and cultivar into a fresh plant; the day is the one
// before the season starts.  Call it with ASSERT_NO_FATAL_FAILURE.
inline void loadSamplePlant(const std::filesystem::path& dir, fortio::Units& units,
                            simframe::SimState& s, legume::LegumeState& p) {
    vortatest::useSampleTree(dir, {"WEATHER", "GENOTYPE"});
    std::ofstream("TRELON35.INP") << vortatest::readText(vortatest::sourceRoot() / "data" /
                                                         "VORTA35" / "SOYBEAN" / "SAMPLE.INP");
    ASSERT_EQ(units.open(simframe::kModelInputUnit, "TRELON35.INP", fortio::OpenStatus::Old),
              fortio::kOk);
    legume::resetSeason(p);
    simframe::IPRUN(units, "TRELON35.INP", 1, s);
    legume::IPCROP(units, s, p);
    legume::IPECO(units, s, p);
    legume::STGINI(s, p);
    legume::PLTINI(s, p);
    s.run.CURDAT = simframe::DAYADD(s.run.SDATE, -1);
}

}  // namespace legumetest
