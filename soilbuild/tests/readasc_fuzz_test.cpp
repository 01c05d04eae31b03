// The bounded random-mutation loop over the soil dump reader: the sample
// dump, changed at random, is read; a refused file names ASCDUMP.dat and
// the line (or is one of the file-level refusals), and an accepted one
// holds only finite values within what a soil can hold, in layers whose
// depths increase.  VORTA_FUZZ_SECONDS and VORTA_FUZZ_SEED as for the
// models' loop; a failing input is kept in VORTA_FUZZ_KEEP.
#include <chrono>
#include <cmath>
#include <fstream>
#include <regex>
#include <string>

#include <gtest/gtest.h>

#include "console.hpp"
#include "manual_entry.hpp"
#include "soilbuild/humuskit.hpp"
#include "soilbuild/stages.hpp"
#include "vorta/mutator.hpp"
#include "vorta/testing.hpp"

namespace {

namespace fs = std::filesystem;

class ReadascFuzzTest : public vortatest::ScratchDirTest {};

// What is wrong with an accepted record; empty when nothing.
std::string badRecord(const soilbuild::soil_data& d) {
    if (d.layers < 1 || d.layers > soilbuild::kMaxLayers) return "layer count";
    if (!std::isfinite(d.latitude) || std::fabs(d.latitude) > 90) return "latitude";
    if (!std::isfinite(d.longitude) || std::fabs(d.longitude) > 180) return "longitude";
    for (int i = 0; i < d.layers; ++i) {
        const auto k = static_cast<size_t>(i);
        if (d.lower[k] <= d.upper[k] || (i > 0 && d.upper[k] < d.lower[k - 1])) return "depths";
        const float values[] = {d.clay[k], d.silt[k],  d.sand[k],    d.carbon[k], d.alsat[k],
                                d.ph[k],   d.density[k], d.coarse[k], d.cec[k],   d.phbuffer[k]};
        for (float v : values) {
            if (!std::isfinite(v) || (v != soilbuild::kMissing && (v < 0 || v > 1000))) return "a value";
        }
    }
    return {};
}

TEST_F(ReadascFuzzTest, EveryDumpIsReadOrRefusedNamingItsLine) {
    const double budget = vortatest::envNumber("VORTA_FUZZ_SECONDS", 3);
    const auto seed = static_cast<uint32_t>(vortatest::envNumber("VORTA_FUZZ_SEED", 1));
    vortatest::Mutator mutator(seed + 0x5011);
    const fs::path keep = std::getenv("VORTA_FUZZ_KEEP") && *std::getenv("VORTA_FUZZ_KEEP")
                              ? fs::path(std::getenv("VORTA_FUZZ_KEEP"))
                              : fs::temp_directory_path();
    // The refusals of the file as a whole, which name no line.
    static const std::regex named(
        R"(\*\*\* ERROR - (ASCDUMP\.dat line \d+|\d+ layers in ASCII file|layer information in ASCII file out of order))");
    const auto start = std::chrono::steady_clock::now();
    int runs = 0, refused = 0;
    while (std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count() < budget) {
        const std::string text = mutator.mutate(manualentry::kDump);
        std::ofstream("ASCDUMP.dat", std::ios::binary) << text;
        soilbuild::soil_data d;
        soiltest::Console con;
        con.ks.type({"Enter"});
        const int read = soilbuild::readasc(con.s, d);
        ++runs;
        const std::string problem = read ? badRecord(d)
                                    : std::regex_search(con.errRow(), named) ? std::string()
                                                                             : "message " + con.errRow();
        if (!problem.empty()) {
            const fs::path kept = keep / ("vorta_fuzz_ascdump_" + std::to_string(seed) + "_" + std::to_string(runs));
            std::ofstream(kept, std::ios::binary) << text;
            ADD_FAILURE() << "ASCDUMP.dat: " << problem << "; the input is kept in " << kept;
            break;
        }
        if (!read) ++refused;
    }
    EXPECT_GT(runs, 0);
    std::cout << "ascdump: " << runs << " runs, " << refused << " refused\n";
}

}  // namespace
