// A soybean season of the sample experiment with pests and diseases: the
// observed levels of a caterpillar, a stink bug and a leaf spot, their
// damage, and the pest output file.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "vorta/testing.hpp"

#include "grelmod/runcontrol.hpp"

namespace fs = std::filesystem;

namespace {

using vortatest::readText;

// What a day of the season leaves in the state.
struct Day {
    std::array<float, 6> level{};
    float lai = 0, grnlai = 0, podno = 0;
};

struct Season {
    std::map<int32_t, Day> days;  // by days after planting
    legume::LegumeState end;
    float laiMax = 0, podMax = 0;
};

class PestSeason : public vortatest::ScratchDirTest {
  protected:
    void SetUp() override {
        ScratchDirTest::SetUp();
        fs::copy(vortatest::sourceRoot() / "data" / "VORTA35", dir_ / "VORTA35",
                 fs::copy_options::recursive);
        ::setenv("VORTA_DRIVE_C", dir_.c_str(), 1);
        fs::copy(dir_ / "VORTA35" / "GENOTYPE" / "SBLGM980.PST", "SBLGM980.PST");
        fs::copy(dir_ / "VORTA35" / "SOYBEAN" / "VRKL9101.SBT", "VRKL9101.SBT");
        if (!std::freopen("/dev/null", "r", stdin)) FAIL();
    }
    void TearDown() override {
        ::unsetenv("VORTA_DRIVE_C");
        ScratchDirTest::TearDown();
    }
    // The sample model input with the pest option and the pest output set,
    // the pest file taken from the current directory.
    static std::string input(char dises) {
        std::istringstream in(
            readText(vortatest::sourceRoot() / "data" / "VORTA35" / "SOYBEAN" / "SAMPLE.INP"));
        std::string out;
        int afterControls = -1;
        for (std::string l; std::getline(in, l);) {
            if (l.rfind("PESTS", 0) == 0) l = l.substr(0, 28);
            if (afterControls == 1) l[49] = dises;  // DISES
            if (afterControls == 4) l[73] = 'Y';    // DIOUT
            if (afterControls >= 0) ++afterControls;
            if (l == "*SIMULATION CONTROL") afterControls = 0;
            out += l + "\n";
        }
        return out;
    }
    Season run(char dises) {
        vortatest::writeText("TRELON35.INP", input(dises));
        fortio::Units units;
        auto state = std::make_unique<grelmod::State>();
        Season season;
        const auto trace = [&](std::string_view name) {
            // After the crop day.
            const auto& r = state->sim.run;
            if (name != "HRVWIN" || r.CURDAT < r.PDATE) return;
            const legume::PLSTAT& p = state->legume.plant;
            Day d{state->legume.pestObs.PLEVEL, p.LAI, p.GRNLAI, p.PODNO};
            season.days[r.DAP] = d;
            season.laiMax = std::max(season.laiMax, p.GRNLAI);
            season.podMax = std::max(season.podMax, p.PODNO);
        };
        EXPECT_EQ(grelmod::run({"TRELON35.INP", 'I', 'N', 1}, units, *state, trace), 0);
        season.end = state->legume;
        return season;
    }
};

TEST_F(PestSeason, LevelsDamageAndPestOutput) {
    const Season clean = run('N');
    const Season pests = run('Y');
    ASSERT_GT(pests.days.size(), 110u);

    // The observed levels, stepped to each day between observations
    // (planting 91146): caterpillars, stink bugs, leaf spot.
    struct Level {
        int32_t dap;
        float sbl, sbg, flsp;
    };
    const Level levels[] = {
        {0, 0, 0, 0},         {28, 0, 0, 0},
        {29, 0, 0, 0},        {34, 1.5f, 0, 0},
        {39, 3, 0, 0},        {44, 5.5f, 0, 0},
        {49, 8, 0, 2.0f / 3}, {59, 12, 0, 2},
        {64, 9, 0, 4},        {69, 6, 0, 6},
        {74, 3, 1, 8},        {79, 0, 2, 10.3333f},
        {80, 0, 2.2f, 10.8f}, {94, 0, 4, 18 + 1.0f / 3},
        {104, 0, 2, 25},      {105, 0, 1.8f, 0},
        {114, 0, 0, 0},       {115, 0, 0, 0},
    };
    for (const Level& l : levels) {
        ASSERT_TRUE(pests.days.count(l.dap)) << l.dap;
        const Day& d = pests.days.at(l.dap);
        EXPECT_NEAR(d.level[0], l.sbl, 2e-4f) << "SBL day " << l.dap;
        EXPECT_NEAR(d.level[1], l.sbg, 2e-4f) << "SBG day " << l.dap;
        EXPECT_NEAR(d.level[2], l.flsp, 2e-4f) << "FLSP day " << l.dap;
        // The caterpillar column of the last header holds treatment 2 only.
        EXPECT_EQ(d.level[3], 0.0f) << l.dap;
    }

    // Leaf area: lower with the caterpillar and the leaf spot.
    EXPECT_LT(pests.laiMax, clean.laiMax);
    const float cleanLai = clean.days.at(90).grnlai, pestLai = pests.days.at(90).grnlai;
    EXPECT_LT(pestLai, 0.8f * cleanLai) << cleanLai;
    EXPECT_GT(pests.end.pest.CLAI, 0.05f);
    EXPECT_GT(pests.end.pest.CLFM, 1.0f);
    EXPECT_GT(pests.end.pest.CSTM, 0.0f);
    // Fewer pods and seeds: stink bugs destroy young pods and seeds, and the
    // smaller canopy sets fewer pods.
    ASSERT_GT(clean.podMax, 0.0f);
    EXPECT_LT(pests.podMax, clean.podMax);
    EXPECT_LT(pests.end.plant.SEEDMS, clean.end.plant.SEEDMS);
    EXPECT_GT(pests.end.pest.CSDNO, 10.0f);
    EXPECT_GT(pests.end.pest.CSHNO, 1.0f);
    // Half a young pod a bug a day: the observed bugs add up to about 100
    // bug-days, so at most 50 shells go.
    EXPECT_LT(pests.end.pest.CSHNO, 0.5f * 100.0f);
    // Without the pest option nothing is damaged.
    EXPECT_EQ(clean.end.pest.CLAI, 0.0f);
    EXPECT_EQ(clean.end.pest.CLFM, 0.0f);

    // The pest output of each run (the experiment's file, ".SBD"): a header
    // and a line a day from planting; the damage columns of the pest run
    // carry the day's losses.
    const auto out = vortatest::lines(readText("VRKL9101.SBD"));
    std::vector<size_t> headers;
    for (size_t i = 0; i < out.size(); ++i) {
        if (out[i].rfind("@DATE", 0) == 0) headers.push_back(i);
    }
    ASSERT_EQ(headers.size(), 2u);
    std::istringstream h(out[headers[1]]);
    std::vector<std::string> codes;
    for (std::string w; h >> w;) codes.push_back(w);
    const std::vector<std::string> want = {"@DATE", "CDAY", "DLA",  "%DL%", "DLAI", "DLFM", "DSTM",
                                           "DSDM",  "DSD#", "DSHM", "DSH#", "DRTM", "DRLV"};
    ASSERT_EQ(codes, want);
    std::map<std::string, float> sum, cleanSum;
    for (size_t i = headers[0] + 1; i < out.size(); ++i) {
        std::istringstream in(out[i]);
        std::vector<float> v;
        for (float x; in >> x;) v.push_back(x);
        if (v.size() != want.size()) continue;
        for (size_t c = 2; c < want.size(); ++c) (i > headers[1] ? sum : cleanSum)[want[c]] += v[c];
        if (i > headers[1] && v[1] == 80) {
            // Day 80: leaf spot on 10.8 % of the leaf area, caterpillars gone.
            EXPECT_NEAR(v[3], 10.8f, 0.05f) << out[i];
        }
    }
    for (const char* code : {"DLA", "%DL%", "DLFM", "DSDM", "DSD#", "DSHM", "DSH#"}) {
        EXPECT_GT(sum[code], 0.0f) << code;
        EXPECT_EQ(cleanSum[code], 0.0f) << code;
    }
    // The seeds destroyed add up to the season's total.
    EXPECT_NEAR(sum["DSD#"], pests.end.pest.CSDNO, 0.05f * pests.end.pest.CSDNO);
}

}  // namespace
