// The bounded random-mutation loop over the graph program's data-file
// reader: a daily output file, changed at random, is loaded from the file
// list; every value kept is a number the file holds (finite, never one cut
// from a longer text) or the missing value, and a message about the file
// names it.  VORTA_FUZZ_SECONDS and VORTA_FUZZ_SEED as for the models'
// loop; a failing input is kept in VORTA_FUZZ_KEEP.
#include <chrono>
#include <cmath>
#include <string>

#include <gtest/gtest.h>

#include "kebplot_series.hpp"
#include "kit_fixture.hpp"
#include "vorta/mutator.hpp"

namespace {

namespace fs = std::filesystem;
using namespace kebplot;

// A short growth file of the models' layout.
const char kGrowth[] =
    "*GROWTH ASPECTS OUTPUT FILE\n"
    "! a comment\n"
    "@DATE   CDAY  L#SD  GSTD  LAID  LWAD  SWAD  GWAD\n"
    " 91130     0   0.0     0  0.00     0     0     0\n"
    " 91137     7   1.2     1  0.05    12     6     0\n"
    " 91144    14   3.1     1  0.31    70    41     0\n"
    " 91151    21   5.0     2  0.94   210   160     0\n"
    " 91158    28   7.2     3  1.80   420   390     0\n"
    "\n"
    "*SECOND BLOCK\n"
    "@DATE  SWXD\n"
    " 91130  210.\n"
    " 91137  198.\n";

class SeriesFuzzTest : public kebplottest::KitDirTest {
  protected:
    void TearDown() override {
        SetMissingValue(-99);
        KitDirTest::TearDown();
    }
};

TEST_F(SeriesFuzzTest, EveryFileIsReadIntoNumbersOrMissingValues) {
    const double budget = vortatest::envNumber("VORTA_FUZZ_SECONDS", 3);
    const auto seed = static_cast<uint32_t>(vortatest::envNumber("VORTA_FUZZ_SEED", 1));
    vortatest::Mutator mutator(seed + 0x6b65);
    const fs::path keep = std::getenv("VORTA_FUZZ_KEEP") && *std::getenv("VORTA_FUZZ_KEEP")
                              ? fs::path(std::getenv("VORTA_FUZZ_KEEP"))
                              : fs::temp_directory_path();
    const double missing = MissingValue();
    const auto start = std::chrono::steady_clock::now();
    int runs = 0, skipping = 0;
    while (std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count() < budget) {
        const std::string text = mutator.mutate(kGrowth);
        vortatest::writeText(dir_ / "FUZZ.OUT", text);
        SeriesTable table;
        TFileList files;
        files.Add(CurrentDir() + "FUZZ.OUT", 0x20, 0, 0);
        ks.backend->frames.clear();
        ks.backend->keys.clear();
        // Enough keys for every message box a file can raise.
        keys({"Space", "Space", "Space", "Space", "Space", "Space"});
        LoadDataFile(table, files, 1, false);
        ++runs;
        std::string problem;
        for (int n = 1; n <= table.Count() && problem.empty(); ++n) {
            const TSeriesRec& s = table.At(n);
            for (int r = 1; r <= s.values.RowCount(); ++r) {
                for (int c = 1; c <= s.columnCount; ++c) {
                    const double v = s.values.Get(r, c);
                    if (v != missing && !std::isfinite(v)) {
                        problem = "series " + std::to_string(n) + " holds " + std::to_string(v);
                    }
                }
            }
        }
        // A message of skipped values names the file.
        for (const auto& f : ks.backend->frames) {
            for (const auto& row : f.rows) {
                if (row.find("not a number: skipped") == std::string::npos) continue;
                ++skipping;
                if (row.find("FUZZ.OUT") == std::string::npos) problem = "message " + row;
            }
        }
        if (!problem.empty()) {
            const fs::path kept = keep / ("vorta_fuzz_series_" + std::to_string(seed) + "_" + std::to_string(runs));
            vortatest::writeText(kept, text);
            ADD_FAILURE() << "FUZZ.OUT: " << problem << "; the input is kept in " << kept;
            break;
        }
        // A key left over is no fault (a file that raised no message).
        ks.backend->keys.clear();
    }
    EXPECT_GT(runs, 0);
    std::cout << "series: " << runs << " runs, " << skipping << " with skipped values\n";
}

}  // namespace
