// The season state file: a sequence of runs in run mode Q carries the soil
// from one run into the next, the file reads back what was written, a file
// of another profile or a damaged one is refused, and the dates of a run
// move into the new season.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <numeric>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "vorta/testing.hpp"

#include "fortio/fortio.hpp"
#include "simframe/core/dates.hpp"
#include "grelmod/runcontrol.hpp"
#include "simframe/modelinput/tmpdat.hpp"

using namespace simframe;
namespace fs = std::filesystem;
using vortatest::lines;
using vortatest::readText;
using vortatest::writeText;

namespace {

std::string fileLineKey(const std::string& file, int line, const std::string& key) {
    return " File: " + file + "   Line: " + fortio::fmt("(I5)", line) + "   Error key: " + key;
}

// A profile of six layers (5, 10, 15, 15, 30 and 45 cm thick) with the
// carried state filled with distinct values.
SimState profileState() {
    SimState s;
    SOILPR& sp = s.soil;
    sp.NLAYR = 6;
    const float thick[] = {5, 10, 15, 15, 30, 45};
    float bottom = 0;
    for (size_t l = 0; l < 6; ++l) {
        sp.LAYTHK[l] = thick[l];
        bottom += thick[l];
        sp.LAYBOT[l] = bottom;
        sp.LL[l] = 0.08f + 0.01f * static_cast<float>(l);
        sp.DUL[l] = 0.22f + 0.005f * static_cast<float>(l);
        sp.SAT[l] = 0.38f;
    }
    sp.SLNF = 1.0f;
    s.somPar.PCARB = 0.2f;
    s.somPar.PCELL = 0.7f;
    s.somPar.PLIGN = 0.1f;
    s.initial.ICRN = 1.5f;
    s.initial.ICRE = 0.8f;
    return s;
}

void fillCarried(SimState& s) {
    float v = 0.125f;
    const auto next = [&v] {
        v = v * 1.37f + 0.0031f;
        if (v > 1000.0f) v -= 999.7f;
        return v;
    };
    s.run.CURDAT = 91290;
    s.run.RUNNO = 3;
    s.soil.DEPMAX = 120.0f;
    for (size_t l = 0; l < 20; ++l) {
        s.water.ESW[l] = l < 6 ? s.soil.DUL[l] - s.soil.LL[l] : 0.0f;
    }
    WBSTAT& wb = s.water;
    for (float* f : {&wb.ESTG1, &wb.ESTG2, &wb.TSTG2, &wb.TLL, &wb.EXTSW, &wb.TSW, &wb.TSAT,
                     &wb.AWDEF, &wb.AWFRAC, &s.soilOM.DMINR, &s.soilTemp.TSRFSM}) {
        *f = next();
    }
    for (float& f : s.TMPPLT) f = next();
    for (auto& pool : s.soilOM.FRSPL)
        for (float& f : pool) f = next();
    for (LayerArray* a :
         {&s.ntrans.NWFPRV, &s.ntrans.NTFPRV, &s.ntrans.NPHFAC, &s.ntrans.NITCAP, &s.soilOM.FRSOM,
          &s.soilOM.FRSON, &s.soilOM.HUMC, &s.soilOM.HUMN, &s.soilN.UREA, &s.soilN.SUREA}) {
        for (float& f : *a) f = next();
    }
    for (float& f : s.soilTemp.TSRF5) f = next() - 3.0f;
    s.generator.SEEDS = {1234, -5678, 2147483, 77};
    for (size_t l = 0; l < 6; ++l) {
        for (LayerArray* a :
             {&s.soil.SW, &s.soilN.SBDM, &s.soilN.SLHW, &s.soilOM.SLOC, &s.soilN.SNO3,
              &s.soilN.SNH4, &s.soilN.KGPPM, &s.soilN.NO3, &s.soilN.NH4}) {
            (*a)[l] = next() * 1e-3f;
        }
    }
}

class SeasonStateTest : public vortatest::ScratchDirTest {
  protected:
    void SetUp() override {
        ScratchDirTest::SetUp();
        // A keyed error waits for ENTER: give it no terminal.
        if (!std::freopen("/dev/null", "r", stdin)) FAIL();
    }
    // Writes the state and reads it into a fresh state of the same profile.
    SimState roundTrip(const SimState& written, const SeasonResidue& residue) {
        fortio::Units units;
        WRTMP(units, written, residue);
        SimState read = profileState();
        RDTMP(units, read);
        return read;
    }
};

}  // namespace

TEST_F(SeasonStateTest, WrittenStateReadsBackTheSame) {
    SimState s = profileState();
    fillCarried(s);
    const SimState r = roundTrip(s, {});
    EXPECT_FALSE(fs::exists("TMP.DAT.NEW"));

    EXPECT_EQ(r.run.SDATE, 91290);
    EXPECT_EQ(r.run.RUNNO, 3);
    EXPECT_EQ(r.water.ESW, s.water.ESW);
    for (float WBSTAT::*f :
         {&WBSTAT::ESTG1, &WBSTAT::ESTG2, &WBSTAT::TSTG2, &WBSTAT::TLL, &WBSTAT::EXTSW,
          &WBSTAT::TSW, &WBSTAT::TSAT, &WBSTAT::AWDEF, &WBSTAT::AWFRAC}) {
        EXPECT_EQ(r.water.*f, s.water.*f);
    }
    EXPECT_EQ(r.soil.DEPMAX, 120.0f);
    EXPECT_EQ(r.TMPPLT, s.TMPPLT);
    EXPECT_EQ(r.soilOM.DMINR, s.soilOM.DMINR);
    EXPECT_EQ(r.soilOM.FRSPL, s.soilOM.FRSPL);
    EXPECT_EQ(r.soilOM.FRSOM, s.soilOM.FRSOM);
    EXPECT_EQ(r.soilOM.FRSON, s.soilOM.FRSON);
    EXPECT_EQ(r.soilOM.HUMC, s.soilOM.HUMC);
    EXPECT_EQ(r.soilOM.HUMN, s.soilOM.HUMN);
    EXPECT_EQ(r.ntrans.NWFPRV, s.ntrans.NWFPRV);
    EXPECT_EQ(r.ntrans.NTFPRV, s.ntrans.NTFPRV);
    EXPECT_EQ(r.ntrans.NPHFAC, s.ntrans.NPHFAC);
    EXPECT_EQ(r.ntrans.NITCAP, s.ntrans.NITCAP);
    EXPECT_EQ(r.soilN.UREA, s.soilN.UREA);
    EXPECT_EQ(r.soilN.SUREA, s.soilN.SUREA);
    EXPECT_EQ(r.soilTemp.TSRF5, s.soilTemp.TSRF5);
    EXPECT_EQ(r.soilTemp.TSRFSM, s.soilTemp.TSRFSM);
    EXPECT_EQ(r.generator.SEEDS, s.generator.SEEDS);
    EXPECT_EQ(r.soil.SW, s.soil.SW);
    for (LayerArray SNLAYR::*a :
         {&SNLAYR::SBDM, &SNLAYR::SLHW, &SNLAYR::SNO3, &SNLAYR::SNH4, &SNLAYR::NO3, &SNLAYR::NH4}) {
        EXPECT_EQ(r.soilN.*a, s.soilN.*a);
    }
    // The conversion to concentrations is that of the carried bulk density,
    // and the carried urea goes on hydrolysing.
    for (size_t l = 0; l < 6; ++l) {
        EXPECT_FLOAT_EQ(r.soilN.KGPPM[l], 1.0f / (s.soilN.SBDM[l] * s.soil.LAYTHK[l] * 0.1f)) << l;
    }
    EXPECT_EQ(r.nitroDay.UREFLG, 1);
    EXPECT_EQ(r.soilOM.SLOC, s.soilOM.SLOC);
    // The humus C:N ratio follows from the carried humus; the profile sums
    // are those of the layers in use.
    EXPECT_FLOAT_EQ(r.ntrans.HUMCN[2], s.soilOM.HUMC[2] / s.soilOM.HUMN[2]);
    EXPECT_FLOAT_EQ(r.nitroDay.TNO3, std::accumulate(s.soilN.NO3.begin(), s.soilN.NO3.end(), 0.f));
    EXPECT_FLOAT_EQ(r.ntrans.THUMN,
                    std::accumulate(s.soilOM.HUMN.begin(), s.soilOM.HUMN.begin() + 6, 0.f));
    // The root residue of the initial conditions is not added again.
    EXPECT_EQ(r.initial.ICRT, 0.0f);

    // The layout: a line holds at most five values and 79 characters; the
    // per-layer records close the file.
    const auto text = lines(readText("TMP.DAT"));
    ASSERT_EQ(text.size(), 1u + 1 + 1 + 4 + 2 + 1 + 2 + 12 + 40 + 1 + 1 + 1 + 6 + 6);
    EXPECT_EQ(text[0], "91290 3");
    EXPECT_EQ(text[2], "0 0 120 6");
    for (const auto& l : text) EXPECT_LE(l.size(), 79u) << l;
    EXPECT_EQ(text[66], "1234 -5678 2147483 77");
}

// What the file does not carry is worked out from what it does: the urea
// flag from the urea left, the conversion to concentrations from the bulk
// density (the soil's when the run that wrote the file had no nitrogen).
TEST_F(SeasonStateTest, StateNotCarriedIsWorkedOutOnReading) {
    struct Case {
        const char* what;
        std::vector<std::pair<size_t, float>> urea;  // layer, kg N/ha
        bool carriedDensity;                         // false: a run without nitrogen wrote it
        float soilDensity;                           // of the soil profile, g/cm3
        int8_t flag;
        std::array<float, 6> density;  // the bulk density the reading run works with
    };
    const std::array<float, 6> carried = {1.31f, 1.33f, 1.36f, 1.4f, 1.42f, 1.45f};
    const std::vector<Case> cases = {
        {"no urea", {}, true, 1.5f, 0, carried},
        {"urea in the third layer", {{2, 4.5f}}, true, 1.5f, 1, carried},
        {"urea only beyond the profile", {{9, 4.5f}}, true, 1.5f, 0, carried},
        {"no nitrogen in the writing run",
         {},
         false,
         1.38f,
         0,
         {1.38f, 1.38f, 1.38f, 1.38f, 1.38f, 1.38f}},
        {"no nitrogen and no soil density",
         {},
         false,
         0.0f,
         0,
         {1.2f, 1.2f, 1.2f, 1.2f, 1.2f, 1.2f}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SimState s = profileState();
        fillCarried(s);
        s.soilN.UREA.fill(0.0f);
        for (const auto& [l, u] : c.urea) s.soilN.UREA[l] = u;
        for (size_t l = 0; l < 6; ++l) {
            s.soilN.SBDM[l] = c.carriedDensity ? carried[l] : 0.0f;
            s.soilN.KGPPM[l] =
                c.carriedDensity ? 1.0f / (carried[l] * s.soil.LAYTHK[l] * 0.1f) : 0.0f;
        }
        s.nitroDay.UREFLG = 0;
        fortio::Units units;
        WRTMP(units, s, {});
        SimState r = profileState();
        r.soil.SBDM.fill(c.soilDensity);
        r.nitroDay.UREFLG = 1 - c.flag;
        RDTMP(units, r);
        EXPECT_EQ(r.nitroDay.UREFLG, c.flag);
        for (size_t l = 0; l < 6; ++l) {
            EXPECT_FLOAT_EQ(r.soilN.SBDM[l], c.density[l]) << l;
            // 1 kg N/ha in a layer of bulk density B and thickness T cm is
            // 1 / (B x T x 0.1) mg/kg.
            EXPECT_FLOAT_EQ(r.soilN.KGPPM[l], 1.0f / (c.density[l] * r.soil.LAYTHK[l] * 0.1f)) << l;
        }
    }
}

TEST_F(SeasonStateTest, CarriedResidueGoesIntoTheSoil) {
    SimState s = profileState();
    fillCarried(s);
    const SeasonResidue residue{1000.0f, 20.0f, 600.0f, 9.0f};
    const SimState r = roundTrip(s, residue);
    // Roots by depth with weights exp(-3 z / 120), z the layer bottom;
    // shoots into the top 20 cm: 5/20, 10/20 and the 5 cm of layer 3 above
    // 20 cm.
    const float bottoms[] = {5, 15, 30, 45, 75, 120};
    float W = 0;
    for (float z : bottoms) W += std::exp(-3.0f * z / 120.0f);
    const float shoot[] = {0.25f, 0.5f, 0.25f, 0, 0, 0};
    float added = 0, addedN = 0;
    for (size_t l = 0; l < 6; ++l) {
        const float root = 600.0f * std::exp(-3.0f * bottoms[l] / 120.0f) / W;
        const float rootN = 9.0f * std::exp(-3.0f * bottoms[l] / 120.0f) / W;
        const float top = 1000.0f * shoot[l];
        EXPECT_NEAR(r.soilOM.FRSOM[l] - s.soilOM.FRSOM[l], root + top, 1e-3f) << l;
        EXPECT_NEAR(r.soilOM.FRSON[l] - s.soilOM.FRSON[l], rootN + top * 0.02f, 1e-4f) << l;
        EXPECT_NEAR(r.soilOM.FRSPL[1][l] - s.soilOM.FRSPL[1][l], 0.7f * (root + top), 1e-3f);
        added += r.soilOM.FRSOM[l] - s.soilOM.FRSOM[l];
        addedN += r.soilOM.FRSON[l] - s.soilOM.FRSON[l];
    }
    // Everything carried arrives, nothing more.
    EXPECT_NEAR(added, 1600.0f, 0.01f);
    EXPECT_NEAR(addedN, 29.0f, 0.001f);
    EXPECT_NEAR(r.soilOM.TFRSOM,
                std::accumulate(r.soilOM.FRSOM.begin(), r.soilOM.FRSOM.begin() + 6, 0.f), 0.01f);

    // A top layer deeper than 20 cm takes all of the shoot residue.
    SimState deep = profileState();
    deep.soil.NLAYR = 1;
    deep.soil.LAYTHK[0] = 30;
    deep.soil.DEPMAX = 30;
    deep.water.ESW = {};
    deep.run.CURDAT = 91290;
    deep.run.RUNNO = 1;
    fortio::Units units;
    WRTMP(units, deep, {400.0f, 4.0f, 0.0f, 0.0f});
    SimState back = deep;
    RDTMP(units, back);
    EXPECT_FLOAT_EQ(back.soilOM.FRSOM[0], 400.0f);

    // More by-product harvested than grown: the negative shoot residue is
    // written as it is, and takes nothing out of the soil.
    WRTMP(units, deep, {-50.0f, 0.0f, 0.0f, 0.0f});
    EXPECT_EQ(lines(readText("TMP.DAT"))[1], "-50 0");
    back = deep;
    RDTMP(units, back);
    EXPECT_EQ(back.soilOM.FRSOM[0], 0.0f);
}

TEST(LegumeResidue, FromThePlantAndTheHarvest) {
    LegumeResidueInput p;
    p.TOPSMS = 500, p.SEEDMS = 200, p.ROOTMS = 60, p.NODMS = 5;
    p.LEAFN = 4, p.STEMN = 2, p.SHELN = 1, p.SEEDN = 12, p.ROOTN = 1.2f, p.NODN = 0.3f;
    p.MLSLF = 40, p.MLSST = 10, p.MLSRT = 8, p.MLSSH = 2, p.MLSSD = 1, p.MLSND = 1;
    p.NLSLF = 0.4f, p.NLSST = 0.1f, p.NLSRT = 0.08f, p.NLSSH = 0.02f, p.NLSSD = 0.03f,
    p.NLSND = 0.01f;
    p.HS = 180, p.HB = 100;
    const SeasonResidue r = legumeResidue(p);
    // Non-seed tops 300 of which 100 harvested; 20 of seed left; senesced
    // shoot parts 53.
    EXPECT_FLOAT_EQ(r.shoot, (200.0f + 20.0f + 53.0f) * 10.0f);
    EXPECT_FLOAT_EQ(r.shootN, (7.0f * 200.0f / 300.0f + 12.0f * 20.0f / 200.0f + 0.55f) * 10.0f);
    EXPECT_FLOAT_EQ(r.root, (60.0f + 5.0f + 8.0f + 1.0f) * 10.0f);
    EXPECT_FLOAT_EQ(r.rootN, (1.2f + 0.3f + 0.08f + 0.01f) * 10.0f);

    // No tops and no seed: no division, no nitrogen.
    const SeasonResidue none = legumeResidue({});
    EXPECT_EQ(none.shoot, 0.0f);
    EXPECT_EQ(none.shootN, 0.0f);
    // More by-product harvested than grown stays negative.
    LegumeResidueInput over;
    over.TOPSMS = 100, over.SEEDMS = 40, over.HB = 80, over.HS = 60;
    EXPECT_FLOAT_EQ(legumeResidue(over).shoot, -200.0f);
}

TEST_F(SeasonStateTest, OtherProfileOrDamagedFileIsRefused) {
    SimState s = profileState();
    fillCarried(s);
    {
        fortio::Units units;
        WRTMP(units, s, {100.0f, 1.0f, 50.0f, 0.5f});
    }
    const auto good = lines(readText("TMP.DAT"));
    struct Case {
        const char* what;
        int line;                    // line changed (1-based), 0: none
        std::string text;            // its new text
        size_t keep;                 // lines kept (0: all)
        void (*profile)(SimState&);  // change of the run's profile
        const char* message;
        int errLine;
        const char* key;
    };
    const Case cases[] = {
        {"a profile of seven layers", 0, "", 0, [](SimState& p) { p.soil.NLAYR = 7; },
         "another number of layers", 3, "RDTMP"},
        {"a file of five layers", 3, "0 0 120 5", 0, nullptr, "another number of layers", 3,
         "RDTMP"},
        {"a deeper profile", 0, "", 0, [](SimState& p) { p.soil.LAYTHK[5] = 60; },
         "another soil profile", 3, "RDTMP"},
        {"other water limits", 0, "", 0, [](SimState& p) { p.soil.DUL[1] = 0.3f; },
         "another soil profile", 4, "RDTMP"},
        {"a value missing", 5, "0.14 0.15 0.155 0.16", 0, nullptr, "fewer or more values", 5,
         "RDTMP"},
        {"a value too many", 2, "100 1 7", 0, nullptr, "fewer or more values", 2, "RDTMP"},
        {"a value that does not convert", 6, "0.2x 0 0 0 0", 0, nullptr, "does not convert", 6,
         "RDTMP"},
        {"an integer written as a real", 1, "91290.0 3", 0, nullptr, "does not convert", 1,
         "RDTMP"},
        {"a file cut short", 0, "", 40, nullptr, "ended before", 41, "RDTMP"},
        {"an empty file", 0, "", 0, [](SimState&) { writeText("TMP.DAT", ""); }, "ended before", 1,
         "RDTMP"},
        {"lines after the last record", 0, "", 0,
         [](SimState&) { std::ofstream("TMP.DAT", std::ios::app) << "1 2 3\n"; },
         "fewer or more values", static_cast<int>(good.size()) + 1, "RDTMP"},
        {"no date", 1, "91400 3", 0, nullptr, "run number below 1", 1, "RDTMP"},
        {"run number 0", 1, "91290 0", 0, nullptr, "run number below 1", 1, "RDTMP"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<std::string> text = good;
        if (c.line > 0) text[static_cast<size_t>(c.line - 1)] = c.text;
        if (c.keep > 0) text.resize(c.keep);
        std::string out;
        for (const auto& l : text) out += l + "\n";
        writeText("TMP.DAT", out);
        SimState run = profileState();
        if (c.profile) c.profile(run);
        fortio::Units units;
        EXPECT_KEYED(RDTMP(units, run),
                     std::string(c.message) + "(.|\n)*" + fileLineKey("TMP.DAT", c.errLine, c.key));
    }
    // The same file read with the right profile is accepted.
    writeText("TMP.DAT", [&] {
        std::string out;
        for (const auto& l : good) out += l + "\n";
        return out + "\n";  // a blank line at the end is no record
    }());
    SimState run = profileState();
    fortio::Units units;
    RDTMP(units, run);
    EXPECT_EQ(run.run.RUNNO, 3);
}

TEST(YearShift, DatesMoveIntoTheNewSeason) {
    // A date keeps its day of year in the year of SDATE, or the next year
    // when that is before SDATE; missing dates and waiting markers stay.
    const std::pair<int32_t, int32_t> dates[] = {{85100, 87100},     {85160, 86160}, {85140, 87140},
                                                 {86150, 86150},     {90200, 86200}, {-99, -99},
                                                 {9999999, 9999999}, {150, 86150},   {160, 86160}};
    for (const auto& [date, moved] : dates) EXPECT_EQ(shiftedDate(date, 86150), moved) << date;
    // The last day of a leap year: the last day of the season's year, 365
    // in a common year, 366 in a leap one.
    const struct {
        int32_t date, SDATE, moved;
    } lastDays[] = {{84366, 86150, 86365}, {84366, 88150, 88366}, {84366, 87001, 87365},
                    {85365, 88150, 88365}, {88366, 89365, 89365}, {84366, 86365, 86365}};
    for (const auto& d : lastDays) EXPECT_EQ(shiftedDate(d.date, d.SDATE), d.moved) << d.date;

    const auto run = [](char FERTI, std::vector<int32_t> fert, char CROP = 'S') {
        SimState s;
        s.run.SDATE = 86150;
        s.run.PDATE = 85140;
        s.ids.CROP = CROP == 'F' ? "FA" : "SB";
        s.names.FERTI = FERTI;
        s.names.IRRIG = 'R';
        s.names.HARVS = 'R';
        s.names.RESID = 'R';
        s.names.TILL = 'N';
        s.names.CHEM = 'Y';
        s.names.WTHER = 'M';
        s.names.weather.name = "ABCD8501.WTH";
        for (int32_t d : fert) {
            FertilizerEvent e;
            e.FDATE = d;
            s.events.fertilizer.push_back(e);
        }
        for (int32_t d : {85130, 85290}) {
            HarvestEvent h;
            h.HDATE = d;
            s.events.harvest.push_back(h);
        }
        // Irrigation events of operation 1 and 7, and the schedules built
        // from them.
        for (auto [d, op] : {std::pair{85160, 1}, {85170, 7}, {85180, 1}}) {
            IrrigationEvent e;
            e.IDATE = d;
            e.IROPN = op;
            s.events.irrigation.push_back(e);
            IrrSchedule& sch = op == 7 ? s.events.schedule7 : s.events.schedule;
            sch.IDATE[static_cast<size_t>(sch.count++)] = d;
        }
        MiTillage t;
        t.TDATE = 85120;
        s.events.tillage.push_back(t);
        MiChemical c;
        c.CDATE = 85125;
        s.events.chemical.push_back(c);
        s.autoMgmt.plant.PFIRST = 85130;
        s.autoMgmt.plant.PLAST = 86180;
        s.autoMgmt.harv.HLAST = 85300;
        YRSHFT(s);
        return s;
    };

    SimState s = run('R', {85100, 85160});
    // No longer in date order: the application walk stops at the first.
    EXPECT_EQ(s.events.fertilizer[0].FDATE, 87100);
    EXPECT_EQ(s.events.fertilizer[1].FDATE, 86160);
    EXPECT_EQ(s.run.PDATE, 87140);
    EXPECT_EQ(s.events.harvest[0].HDATE, 87130);
    EXPECT_EQ(s.events.harvest[1].HDATE, 86290);
    EXPECT_EQ(s.events.schedule.IDATE[0], 86160);
    EXPECT_EQ(s.events.schedule.IDATE[1], 86180);
    EXPECT_EQ(s.events.schedule7.IDATE[0], 86170);
    // The events keep the dates of their schedules.
    EXPECT_EQ(s.events.irrigation[0].IDATE, 86160);
    EXPECT_EQ(s.events.irrigation[1].IDATE, 86170);
    EXPECT_EQ(s.events.irrigation[2].IDATE, 86180);
    EXPECT_EQ(s.events.tillage[0].TDATE, 85120);  // tillage "N"
    EXPECT_EQ(s.events.chemical[0].CDATE, 87125);
    EXPECT_EQ(s.autoMgmt.plant.PFIRST, 87130);
    EXPECT_EQ(s.autoMgmt.plant.PLAST, 86180);  // not before SDATE: kept
    EXPECT_EQ(s.autoMgmt.harv.HLAST, 86300);
    EXPECT_EQ(s.names.weather.name, "ABCD8601.WTH");

    // A list whose first date is in the season stays as it is.
    s = run('R', {86151, 85100});
    EXPECT_EQ(s.events.fertilizer[0].FDATE, 86151);
    EXPECT_EQ(s.events.fertilizer[1].FDATE, 85100);
    // Days after planting never move.
    s = run('D', {10, 40});
    EXPECT_EQ(s.events.fertilizer[0].FDATE, 10);
    // Fallow: only the first harvest date, and no planting date.
    s = run('R', {}, 'F');
    EXPECT_EQ(s.run.PDATE, 85140);
    EXPECT_EQ(s.events.harvest[0].HDATE, 87130);
    EXPECT_EQ(s.events.harvest[1].HDATE, 85290);

    // A weather file of two years keeps its name.
    SimState two;
    two.run.SDATE = 86150;
    two.names.WTHER = 'M';
    two.names.weather.name = "ABCD8502.WTH";
    YRSHFT(two);
    EXPECT_EQ(two.names.weather.name, "ABCD8502.WTH");
}

namespace {

// Runs of the sample experiment in run mode Q in a scratch directory, with
// the sample tree's weather and genotype files.
class SequenceTest : public vortatest::ScratchDirTest {
  protected:
    void SetUp() override {
        ScratchDirTest::SetUp();
        ::setenv("VORTA_DRIVE_C", (vortatest::sourceRoot() / "data").c_str(), 1);
        input_ = readText(vortatest::sourceRoot() / "data" / "VORTA35" / "SOYBEAN" / "SAMPLE.INP");
        if (!std::freopen("/dev/null", "r", stdin)) FAIL();
    }
    void TearDown() override {
        ::unsetenv("VORTA_DRIVE_C");
        ScratchDirTest::TearDown();
    }
    // The sample model input file with an output switch changed (column of
    // the outputs record of the simulation controls).
    std::string withOutput(int col, char letter) const {
        auto text = lines(input_);
        for (size_t i = 0; i + 5 < text.size(); ++i) {
            if (text[i] == "*SIMULATION CONTROL") {
                std::string& l = text[i + 5];
                if (l.size() < static_cast<size_t>(col)) l.resize(static_cast<size_t>(col), ' ');
                l[static_cast<size_t>(col - 1)] = letter;
            }
        }
        std::string out;
        for (const auto& l : text) out += l + "\n";
        return out;
    }
    // One model run; `atStart` sees the state just before the crop is
    // initialised (after the carried state was read and the dates moved).
    std::unique_ptr<grelmod::State> run(const std::string& input,
                                        std::unique_ptr<SimState>* atStart = nullptr) {
        writeText("TRELON35.INP", input);
        fortio::Units units;
        auto state = std::make_unique<grelmod::State>();
        grelmod::State& st = *state;
        const grelmod::Args args{"TRELON35.INP", 'I', 'Q', 1};
        EXPECT_EQ(grelmod::run(args, units, st,
                               [&](std::string_view name) {
                                   if (name == "STGINI" && atStart) {
                                       *atStart = std::make_unique<SimState>(st.sim);
                                   }
                               }),
                  0);
        return state;
    }
    std::string input_;
};

constexpr int kSumry = 32, kOpout = 92;

}  // namespace

// A run with nitrogen after one without: the carried soil is converted to
// concentrations by its layers, so the second run's nitrogen stays finite.
TEST_F(SequenceTest, NitrogenRunAfterOneWithout) {
    constexpr int kNitro = 26;
    auto text = lines(input_);
    const auto sim = std::find(text.begin(), text.end(), "*SIMULATION CONTROL");
    ASSERT_NE(sim, text.end());
    std::string& options = *(sim + 2);
    ASSERT_EQ(options[kNitro - 1], 'Y');
    options[kNitro - 1] = 'N';
    std::string withoutN;
    for (const auto& l : text) withoutN += l + "\n";
    run(withoutN);
    ASSERT_TRUE(fs::exists("TMP.DAT"));

    std::unique_ptr<SimState> start;
    const auto second = run(input_, &start);
    ASSERT_TRUE(start);
    const SimState& b = *start;
    for (size_t l = 0; l < static_cast<size_t>(b.soil.NLAYR); ++l) {
        EXPECT_GT(b.soilN.SBDM[l], 0.0f) << l;
        EXPECT_FLOAT_EQ(b.soilN.KGPPM[l], 1.0f / (b.soilN.SBDM[l] * b.soil.LAYTHK[l] * 0.1f)) << l;
    }
    const SimState& e = second->sim;
    EXPECT_EQ(e.run.CURDAT, 92290);
    EXPECT_TRUE(std::isfinite(e.nitroDay.TNO3) && std::isfinite(e.nitroDay.TNH4));
    for (size_t l = 0; l < static_cast<size_t>(e.soil.NLAYR); ++l) {
        EXPECT_TRUE(std::isfinite(e.soilN.SNO3[l]) && std::isfinite(e.soilN.SNH4[l])) << l;
    }
}

TEST_F(SequenceTest, SecondRunStartsFromTheFirstRunsSoil) {
    ASSERT_FALSE(fs::exists("TMP.DAT"));
    const auto first = run(input_);
    const SimState& a = first->sim;
    EXPECT_EQ(a.names.INCON, 'M');
    EXPECT_EQ(a.run.RUNNO, 1);
    EXPECT_EQ(a.run.CURDAT, 91290);
    ASSERT_TRUE(fs::exists("TMP.DAT"));
    EXPECT_EQ(lines(readText("TMP.DAT"))[0], "91290 1");

    std::unique_ptr<SimState> start;
    const auto second = run(input_, &start);
    ASSERT_TRUE(start);
    const SimState& b = *start;
    EXPECT_EQ(b.names.INCON, 'S');
    EXPECT_EQ(b.run.SDATE, 91291);
    EXPECT_EQ(b.run.RUNNO, 2);
    EXPECT_EQ(b.run.PDATE, 92146);
    ASSERT_FALSE(b.events.harvest.empty());
    EXPECT_EQ(b.events.harvest[0].HDATE, 92290);
    EXPECT_EQ(b.events.fertilizer[0].FDATE, 92146);

    // The soil water and mineral nitrogen the first run left.
    const size_t n = static_cast<size_t>(a.soil.NLAYR);
    ASSERT_EQ(b.soil.NLAYR, a.soil.NLAYR);
    for (size_t l = 0; l < n; ++l) {
        EXPECT_EQ(b.soil.SW[l], a.soil.SW[l]) << l;
        EXPECT_EQ(b.soilN.NO3[l], a.soilN.NO3[l]) << l;
        EXPECT_EQ(b.soilN.NH4[l], a.soilN.NH4[l]) << l;
        EXPECT_EQ(b.soilOM.HUMN[l], a.soilOM.HUMN[l]) << l;
        EXPECT_EQ(b.soilN.UREA[l], a.soilN.UREA[l]) << l;
    }
    EXPECT_EQ(b.soilTemp.TSRF5, a.soilTemp.TSRF5);
    EXPECT_EQ(b.generator.SEEDS, a.generator.SEEDS);
    // The crop's residue arrives in the soil organic matter, all of it.
    LegumeResidueInput in;
    const auto& p = first->legume.plant;
    in = {p.TOPSMS, p.SEEDMS, p.ROOTMS, p.NODMS, p.LEAFN, p.STEMN, p.SHELN, p.SEEDN,
          p.ROOTN,  p.NODN,   p.MLSLF,  p.MLSST, p.MLSRT, p.MLSSH, p.MLSSD, p.MLSND,
          p.NLSLF,  p.NLSST,  p.NLSRT,  p.NLSSH, p.NLSSD, p.NLSND, 0.0f,    0.0f};
    in.HS = p.SEEDMS * a.events.HPC / 100.0f;
    in.HB = (p.TOPSMS - p.SEEDMS) * a.events.HBPC / 100.0f;
    const SeasonResidue residue = legumeResidue(in);
    EXPECT_GT(residue.root, 0.0f);
    float before = 0, after = 0;
    for (size_t l = 0; l < n; ++l) {
        before += a.soilOM.FRSOM[l];
        after += b.soilOM.FRSOM[l];
    }
    EXPECT_NEAR(after - before, std::max(residue.shoot, 0.0f) + residue.root,
                1e-3f * (before + after));
    EXPECT_NEAR(b.soilOM.TFRSOM, after, 1e-3f * after);

    // The second run goes on to the next season's harvest and leaves its
    // own state for a third.
    EXPECT_EQ(second->sim.run.CURDAT, 92290);
    EXPECT_EQ(second->sim.run.RUNNO, 2);
    EXPECT_EQ(lines(readText("TMP.DAT"))[0], "92290 2");
}

TEST_F(SequenceTest, SummaryOffKeepsWhatEarlierRunsWrote) {
    // Run 1 with summaries and operations on.
    const auto first = run(withOutput(kOpout, 'Y'));
    const std::string ops = first->sim.names.outputs[kOperations];
    const std::string sum = first->sim.names.outputs[kSummary];
    ASSERT_TRUE(fs::exists(ops));
    // (A stand-in for what run 1 writes to the summary file when it has
    // written nothing there.)
    if (!fs::exists(sum)) writeText(sum, "*SUMMARY\n 1 run one\n");
    const std::string operations = readText(ops);
    const std::string summary = readText(sum);
    ASSERT_FALSE(operations.empty());

    // Run 2 of the sequence with SUMRY "N": the files and run 1's records
    // stay.
    const auto second = run(withOutput(kSumry, 'N'));
    EXPECT_EQ(second->sim.run.RUNNO, 2);
    ASSERT_TRUE(fs::exists(ops));
    ASSERT_TRUE(fs::exists(sum));
    EXPECT_EQ(readText(ops).substr(0, operations.size()), operations);
    EXPECT_GT(readText(ops).size(), operations.size());  // run 2 appended
    EXPECT_EQ(readText(sum).substr(0, summary.size()), summary);

    // A new sequence: run 1 with SUMRY "N" removes the files it wrote.
    for (const std::string& f : {std::string("TMP.DAT"), ops, sum}) fs::remove(f);
    const auto fresh = run(withOutput(kSumry, 'N'));
    EXPECT_EQ(fresh->sim.run.RUNNO, 1);
    EXPECT_FALSE(fs::exists(ops));
    EXPECT_FALSE(fs::exists(sum));
    EXPECT_TRUE(fs::exists("TMP.DAT"));
}
