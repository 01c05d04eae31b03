// Soil nitrogen and organic matter: the initial state, the placement of
// fertilizer and residue, urea hydrolysis, the limits of the daily step, and
// nitrogen conserved over a fallow season of the sample weather with
// fertilizer, residue, leaching and denitrification.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <numeric>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "vorta/testing.hpp"

#include "fortio/units.hpp"
#include "simframe/core/dates.hpp"
#include "simframe/soil/fertres.hpp"
#include "simframe/soil/soiln.hpp"
#include "simframe/soil/soiltemp.hpp"
#include "simframe/soil/watbal.hpp"
#include "simframe/weather/weather.hpp"

using namespace simframe;
namespace fs = std::filesystem;

namespace {

struct Layer {
    float thk, ll, dul, sat, sw, bd, oc, ni, ph, no3, nh4, ssks = 1.0f;
};

// A profile with its initial conditions, and the organic matter defaults.
SimState soilState(const std::vector<Layer>& layers) {
    SimState s;
    SOILPR& sp = s.soil;
    sp.NLAYR = static_cast<int32_t>(layers.size());
    float depth = 0.0f;
    for (size_t l = 0; l < layers.size(); ++l) {
        const Layer& x = layers[l];
        depth += x.thk;
        sp.LAYTHK[l] = x.thk;
        sp.LAYBOT[l] = depth;
        sp.LL[l] = x.ll;
        sp.DUL[l] = x.dul;
        sp.SAT[l] = x.sat;
        sp.SW[l] = x.sw;
        sp.SBDM[l] = x.bd;
        sp.SLOC[l] = x.oc;
        sp.SLNI[l] = x.ni;
        sp.SLHW[l] = x.ph;
        sp.SSKS[l] = x.ssks;
        s.initial.SH2O[l] = x.sw;
        s.initial.SNO3[l] = x.no3;
        s.initial.SNH4[l] = x.nh4;
    }
    sp.DEPMAX = depth;
    sp.SLNF = 1.0f;
    sp.EVFLOR = 0.9f;
    sp.SALB = 0.13f;
    sp.SLU1 = 6.0f;
    sp.SLDR = 0.4f;
    sp.SLRO = 78.0f;
    s.soilOM.DMINR = 8.3E-05f;
    s.somPar = {0.2f, 0.05f, 0.0095f, 0.2f, 0.7f, 0.1f, 40.0f, 20.0f};
    return s;
}

const Layer kLoam{10, 0.12f, 0.28f, 0.42f, 0.28f, 1.3f, 1.0f, 0.10f, 6.5f, 5.0f, 2.0f};

std::vector<Layer> loam(size_t n) {
    return std::vector<Layer>(n, kLoam);
}

double totalN(const SimState& s) {
    return mineralNitrogen(s) + organicNitrogen(s);
}

}  // namespace

TEST(SoilNitrogenStart, InitialStateAndRepairs) {
    std::vector<Layer> layers = loam(3);
    layers[1].bd = 0.0f;   // repaired to 1.2
    layers[1].ph = 0.0f;   // repaired to 7
    layers[2].ni = 0.0f;   // humus C:N 10
    layers[2].ph = 5.0f;   // acid: pH factor (5 - 4.5) / 1.5
    layers[0].no3 = 0.0f;  // raised to 0.01 mg/kg
    SimState s = soilState(layers);
    s.soil.SLNF = 0.0f;
    s.initial.ICRT = 1000.0f;
    s.soilTemp.TSOIL = {20.0f, 4.0f, 10.0f};
    SNINIT(s);
    const SNLAYR& n = s.soilN;
    const SOMLYR& om = s.soilOM;
    const NTRLYR& nt = s.ntrans;
    EXPECT_EQ(s.soil.SLNF, 1.0f);
    EXPECT_EQ(n.SBDM[1], 1.2f);
    EXPECT_EQ(n.SLHW[1], 7.0f);
    EXPECT_FLOAT_EQ(n.KGPPM[0], 1.0f / 1.3f);
    EXPECT_FLOAT_EQ(n.KGPPM[1], 1.0f / 1.2f);
    EXPECT_FLOAT_EQ(n.NO3[0], 0.01f * 1.3f);
    EXPECT_FLOAT_EQ(n.NH4[2], 2.0f * 1.3f);
    // Humus: carbon 1 % of 10 cm at 1.3 g/cm3; nitrogen from 0.1 % N.
    EXPECT_FLOAT_EQ(om.HUMC[0], 13000.0f);
    EXPECT_FLOAT_EQ(om.HUMN[0], 1300.0f);
    EXPECT_FLOAT_EQ(nt.HUMCN[0], 10.0f);
    EXPECT_FLOAT_EQ(nt.HUMCN[2], 10.0f);
    EXPECT_FLOAT_EQ(om.HUMN[2], 1300.0f);
    // Root residue: all of it and 0.4 / RTCNR of it as nitrogen, more near
    // the surface.
    EXPECT_NEAR(om.TFRSOM, 1000.0f, 1e-3);
    EXPECT_NEAR(om.TFRSON, 10.0f, 1e-4);
    EXPECT_GT(om.FRSOM[0], om.FRSOM[1]);
    EXPECT_NEAR(om.FRSPL[0][0] + om.FRSPL[1][0] + om.FRSPL[2][0], om.FRSOM[0], 1e-3);
    EXPECT_FLOAT_EQ(nt.NPHFAC[0], 1.0f);
    EXPECT_FLOAT_EQ(nt.NPHFAC[2], (5.0f - 4.5f) / 1.5f);
    EXPECT_FLOAT_EQ(nt.NTFPRV[0], 400.0f * 0.0009766f);
    EXPECT_EQ(nt.NTFPRV[1], 0.0f);
    EXPECT_FLOAT_EQ(nt.NWFPRV[0], (0.28f - 0.12f) / 0.28f);
    EXPECT_NEAR(s.nitroDay.TMINN, n.NO3[0] + n.NO3[1] + n.NO3[2] + n.NH4[0] + n.NH4[1] + n.NH4[2],
                1e-4);

    // Without root residue the fresh organic matter starts empty; the
    // cereal rule gives a humus C:N of 10 in every layer.
    SimState c = soilState(loam(2));
    c.soil.SLNI[0] = 0.2f;
    SNINIT(c, HumusRatio::Ten);
    EXPECT_EQ(c.soilOM.TFRSOM, 0.0f);
    EXPECT_FLOAT_EQ(c.ntrans.HUMCN[0], 10.0f);
    EXPECT_FLOAT_EQ(c.soilOM.HUMN[0], 1300.0f);
}

// Layers of 10, 20 and 30 cm (bottoms 10, 30, 60).
TEST(Placement, FertilizerAndResidueByDepth) {
    const LayerArray thk{10, 20, 30};
    struct Case {
        float depth;
        int32_t layer;
        std::vector<float> fert, res;
    };
    const std::vector<Case> cases = {
        {0.0f, 1, {1, 0, 0}, {1, 0, 0}},
        {-5.0f, 1, {1, 0, 0}, {1, 0, 0}},
        {5.0f, 1, {1, 0, 0}, {1, 0, 0}},
        {10.0f, 1, {1, 0, 0}, {1, 0, 0}},
        {20.0f, 2, {0.5f, 0.5f, 0}, {0.5f, 0.5f, 0}},
        {30.0f, 2, {1.0f / 3, 2.0f / 3, 0}, {1.0f / 3, 2.0f / 3, 0}},
        {45.0f, 3, {10.0f / 45, 20.0f / 45, 15.0f / 45}, {10.0f / 45, 20.0f / 45, 15.0f / 45}},
        // Below the profile: the deepest layer takes what lies below it.
        {90.0f, 3, {10.0f / 90, 20.0f / 90, 60.0f / 90}, {10.0f / 90, 20.0f / 90, 60.0f / 90}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(DEPLYR(3, thk, c.depth), c.layer) << "depth " << c.depth;
        const LayerArray f = fertilizerShares(3, thk, c.depth);
        const LayerArray r = residueShares(3, thk, c.depth);
        for (size_t l = 0; l < 3; ++l) {
            EXPECT_NEAR(f[l], c.fert[l], 1e-6)
                << "fertilizer, depth " << c.depth << " layer " << l + 1;
            EXPECT_NEAR(r[l], c.res[l], 1e-6) << "residue, depth " << c.depth << " layer " << l + 1;
        }
        EXPECT_EQ(f[3], 0.0f);
        EXPECT_EQ(r[3], 0.0f);
    }
    // A one-layer profile and a residue depth far below it.
    EXPECT_EQ(residueShares(1, {15}, 200.0f)[0], 1.0f);
    EXPECT_EQ(fertilizerShares(1, {15}, 200.0f)[0], 1.0f);
}

TEST(Placement, FertilizerMaterials) {
    struct Case {
        int32_t material;
        float no3, nh4, urea;
        bool ureaFlag;
    };
    const std::vector<Case> cases = {
        {1, 50, 50, 0, false},  {2, 0, 100, 0, false},  {3, 50, 50, 0, false},
        {4, 0, 100, 0, false},  {5, 0, 0, 100, true},   {6, 0, 100, 0, false},
        {7, 0, 100, 0, false},  {8, 100, 0, 0, false},  {9, 0, 100, 0, false},
        {10, 25, 25, 50, true}, {11, 0, 100, 0, false}, {12, 100, 0, 0, false},
        {17, 100, 0, 0, false}, {13, 0, 0, 0, false},   {0, 0, 0, 0, false},
    };
    for (const Case& c : cases) {
        SimState s = soilState(loam(3));
        FertilizerEvent e;
        e.FDATE = 91120, e.FAMN = 100.0f, e.FDEP = 15.0f, e.FMATN = c.material;
        FERAPL(s.soilN, s.nitroDay, s.soil, 'R', {e}, {}, 0, {91120, 120, 0, 1.0f});
        const SNLAYR& n = s.soilN;
        EXPECT_NEAR(n.NO3[0] + n.NO3[1], c.no3, 1e-4) << "material " << c.material;
        EXPECT_NEAR(n.NH4[0] + n.NH4[1], c.nh4, 1e-4) << "material " << c.material;
        EXPECT_NEAR(n.UREA[0] + n.UREA[1], c.urea, 1e-4) << "material " << c.material;
        EXPECT_NEAR(n.NO3[0] + n.NH4[0] + n.UREA[0],
                    c.no3 + c.nh4 + c.urea > 0 ? 100.0f * 10 / 15 : 0, 1e-4);
        EXPECT_EQ(s.nitroDay.UREFLG != 0, c.ureaFlag) << "material " << c.material;
        // Counted whatever the material.
        EXPECT_EQ(s.nitroDay.NAPFER, 1);
        EXPECT_EQ(s.nitroDay.AMTFER, 100.0f);
        EXPECT_NEAR(s.nitroDay.FERSOL, c.no3 + c.nh4 + c.urea, 1e-4);
    }
}

TEST(Applications, WhichEventsAreAppliedWhen) {
    // Urea on day 350 turns to ammonium on day 6; other days 21 later.
    for (const auto& [doy, day] :
         std::vector<std::pair<int32_t, int32_t>>{{350, 6}, {344, 365}, {345, 1}, {100, 121}}) {
        SimState s = soilState(loam(2));
        placeFertilizer(s.soilN, s.nitroDay, 2, 5, 10.0f, fertilizerShares(2, s.soil.LAYTHK, 5),
                        doy);
        EXPECT_EQ(s.nitroDay.UREDAY, day) << "applied on day " << doy;
    }
    // Two events on one date: only the first.  Days after planting: an
    // event of day 0 on every day with DAP 0.
    {
        SimState s = soilState(loam(2));
        FertilizerEvent a, b;
        a.FDATE = b.FDATE = 91120, a.FAMN = 30, b.FAMN = 70, a.FMATN = b.FMATN = 2;
        for (int32_t d = 91118; d <= 91122; ++d) {
            FERAPL(s.soilN, s.nitroDay, s.soil, 'R', {a, b}, {}, 0, {d, d % 1000, 0, 1.0f});
        }
        EXPECT_EQ(s.nitroDay.NAPFER, 1);
        EXPECT_EQ(s.nitroDay.AMTFER, 30.0f);
        SimState t = soilState(loam(2));
        a.FDATE = 0;
        for (int32_t dap : {0, 0, 0, 1, 2}) {
            FERAPL(t.soilN, t.nitroDay, t.soil, 'D', {a}, {}, 0, {91100, 100, dap, 1.0f});
        }
        EXPECT_EQ(t.nitroDay.NAPFER, 3);
        // "F" applies nothing.
        SimState f = soilState(loam(2));
        FERAPL(f.soilN, f.nitroDay, f.soil, 'F', {a}, {}, 0, {91100, 100, 0, 1.0f});
        EXPECT_EQ(f.nitroDay.NAPFER, 0);
    }
    // Automatic fertilizer under stress every day comes every second day.
    {
        SimState s = soilState(loam(2));
        MiAutoNitro autoN;
        autoN.NMDEP = 5, autoN.NMTHR = 10, autoN.NAMNT = 20;
        std::vector<int32_t> days;
        for (int32_t d = 91150; d < 91160; ++d) {
            const int32_t before = s.nitroDay.NAPFER;
            FERAPL(s.soilN, s.nitroDay, s.soil, 'A', {}, autoN, 8, {d, d % 1000, 30, 0.7f});
            if (s.nitroDay.NAPFER > before) days.push_back(d);
        }
        EXPECT_EQ(days, (std::vector<int32_t>{91150, 91152, 91154, 91156, 91158}));
        EXPECT_NEAR(s.soilN.NO3[0], 100.0f, 1e-4);
        // No stress beyond the threshold: nothing.
        SimState t = soilState(loam(2));
        FERAPL(t.soilN, t.nitroDay, t.soil, 'A', {}, autoN, 8, {91150, 150, 30, 0.95f});
        EXPECT_EQ(t.nitroDay.NAPFER, 0);
    }
    // Residue: incorporated part by date, the whole amount by days after
    // planting (the incorporated part when the model asks for it), and the
    // new residue's parameters re-split all fresh matter.
    {
        const fs::path dir =
            fs::temp_directory_path() / ("vorta_resapl_" + std::to_string(::getpid()));
        fs::create_directories(dir);
        const fs::path here = fs::current_path();
        fs::current_path(dir);
        struct Case {
            char letter;
            int32_t dap;
            float added;
            ResidueByDays byDays = ResidueByDays::WholeAmount;
        };
        for (const Case& c : std::vector<Case>{{'R', 5, 1500.0f},
                                               {'D', 10, 3000.0f},
                                               {'A', 7, 3000.0f},
                                               {'F', 10, 0.0f},
                                               {'D', 10, 1500.0f, ResidueByDays::IncorporatedPart},
                                               {'R', 5, 1500.0f, ResidueByDays::IncorporatedPart},
                                               {'A', 7, 3000.0f, ResidueByDays::IncorporatedPart}}) {
            SimState s = soilState(loam(3));
            MiResidue e;
            e.RDATE = c.letter == 'R' ? 91130 : 10;
            e.RCOD = "RE002", e.RAMT = 3000, e.RESN = 1.5f, e.RINP = 50, e.RDEP = 25;
            MiAutoResid ar;
            ar.RTIME = 7, ar.RIDEP = 8;
            fortio::Units units;
            RESAPL(units, s.soilOM, s.somPar, s.nitroDay, s.soil, c.letter, {e}, ar,
                   {91130, 130, c.dap, 1.0f}, c.byDays);
            const SOMLYR& om = s.soilOM;
            const float total = om.FRSOM[0] + om.FRSOM[1] + om.FRSOM[2];
            EXPECT_NEAR(total, c.added, 1e-2) << c.letter;
            EXPECT_NEAR(s.nitroDay.RESSOL, c.added * 0.015f, 1e-4) << c.letter;
            if (c.letter == 'A') {
                EXPECT_FLOAT_EQ(om.FRSOM[0], 3000.0f) << "8 cm is in layer 1";
            }
            if (c.letter == 'R') {
                EXPECT_NEAR(om.FRSOM[2], 1500.0f * 5 / 25, 1e-2);
            }
            EXPECT_NEAR(om.FRSPL[1][0], om.FRSOM[0] * 0.7f, 1e-3) << c.letter;
            EXPECT_EQ(s.nitroDay.NAPRES, c.letter == 'F' ? 0 : 1) << c.letter;
        }
        fs::current_path(here);
        fs::remove_all(dir);
    }
}

// Urea of 100 kg N/ha in a 10 cm layer at its drained upper limit with 1 %
// organic carbon and pH 6.5: each day min(water, temperature factor) x AK of
// what is left hydrolyses, AK = -1.12 + 1.31 + 0.203 x 6.5 - 0.155 x 6.5.
TEST(UreaHydrolysis, DayByDayAndOnTheLastDay) {
    const double AK = -1.12 + 1.31 * 1.0 + 0.203 * 6.5 - 0.155 * 1.0 * 6.5;
    struct Case {
        float tsoil;
        float sw;  // water content (LL 0.12, DUL 0.28, SAT 0.42)
        double factor;
    };
    const std::vector<Case> cases = {
        {20.0f, 0.28f, 0.7},  // temperature limits
        {0.0f, 0.28f, 0.2},   // cold soil still hydrolyses
        {32.0f, 0.28f, 1.0},  // water factor capped at 1
        {32.0f, 0.14f, (0.14 - 0.12 * 0.9) / (0.28 - 0.12 * 0.9) + 0.2},  // dry top layer
        {-20.0f, 0.28f, 0.0},                                             // frozen: none
    };
    for (const Case& c : cases) {
        std::vector<Layer> layers = loam(1);
        layers[0].sw = c.sw;
        SimState s = soilState(layers);
        SNINIT(s);
        s.soilTemp.TSOIL[0] = c.tsoil;
        const double before = totalN(s);
        placeFertilizer(s.soilN, s.nitroDay, 1, 5, 100.0f, fertilizerShares(1, s.soil.LAYTHK, 5),
                        100);
        double urea = 100.0;
        const double f = std::min(c.factor, 1.0) * std::max(AK, 0.25);
        for (int32_t doy = 101; doy <= 120; ++doy) {
            s.control.DOY = doy;
            NTRANS(s, 0.2f, 0.05f, 0.0095f);
            urea -= std::min(urea * f, urea);
            ASSERT_NEAR(s.soilN.UREA[0], urea, 1e-3 * 100) << "T " << c.tsoil << " day " << doy;
            EXPECT_NEAR(totalN(s), before + 100.0, 2e-3) << "T " << c.tsoil << " day " << doy;
        }
        // Day 121 is the last: whatever is left becomes ammonium.
        s.control.DOY = 121;
        NTRANS(s, 0.2f, 0.05f, 0.0095f);
        EXPECT_EQ(s.soilN.UREA[0], 0.0f);
        EXPECT_EQ(s.nitroDay.UREFLG, 0);
        EXPECT_NEAR(s.nitroDay.CUMHYD, 100.0f, 1e-3);
    }
}

TEST(DailyStep, LimitsOfTheTransformations) {
    // Less than 5 kg/ha of fresh organic matter does not decompose.
    {
        SimState s = soilState(loam(1));
        s.initial.ICRT = 4.0f;
        SNINIT(s);
        s.soilTemp.TSOIL[0] = 25.0f;
        const float before = s.soilOM.FRSOM[0];
        NTRANS(s, 0.2f, 0.05f, 0.0095f);
        EXPECT_FLOAT_EQ(s.soilOM.FRSOM[0], before);
        EXPECT_EQ(s.nitroDay.CUMIMM, 0.0f);
    }
    // Straw poor in nitrogen on a soil poor in mineral N: immobilisation
    // takes the ammonium down to 0.5 mg/kg and the rest from nitrate, never
    // below zero.
    {
        std::vector<Layer> layers = loam(1);
        layers[0].no3 = 1.0f, layers[0].nh4 = 0.6f;
        SimState s = soilState(layers);
        SNINIT(s);
        s.soilOM.FRSOM[0] = 10000.0f;
        s.soilOM.FRSPL[0][0] = 2000.0f, s.soilOM.FRSPL[1][0] = 7000.0f;
        s.soilOM.FRSPL[2][0] = 1000.0f;
        s.soilOM.FRSON[0] = 30.0f;  // C:N far above what decomposition needs
        s.soilTemp.TSOIL[0] = 30.0f;
        const double before = totalN(s);
        NTRANS(s, 0.2f, 0.05f, 0.0095f);
        EXPECT_GT(s.nitroDay.CUMIMM, 0.0f);
        EXPECT_NEAR(s.soilN.NH4[0] * s.soilN.KGPPM[0], 0.5f, 1e-3);
        EXPECT_GE(s.soilN.NO3[0], 0.0f);
        EXPECT_NEAR(totalN(s), before, 1e-3);
    }
    // Ammonium below 0.5 mg/kg is made up from nitrate, but a layer without
    // nitrate gives none: nitrate never goes negative.
    for (float no3 : {2.0f, 0.1f, 0.0f}) {
        SimState s = soilState(loam(1));
        SNINIT(s);
        s.soilN.NH4[0] = 0.1f * 1.3f;  // 0.1 mg/kg
        s.soilN.NO3[0] = no3;
        s.soilOM.HUMN[0] = 0.01f, s.soilOM.HUMC[0] = 0.1f;  // no mineralisation to speak of
        s.soilTemp.TSOIL[0] = 25.0f;
        NTRANS(s, 0.2f, 0.05f, 0.0095f);
        EXPECT_GE(s.soilN.NO3[0], 0.0f) << "nitrate " << no3;
        EXPECT_GE(s.soilN.NH4[0], 0.0f) << "nitrate " << no3;
        EXPECT_NEAR(s.soilN.NO3[0] + s.soilN.NH4[0], no3 + 0.13f, 1e-4) << "nitrate " << no3;
    }
    // Denitrification needs nitrate above 1 mg/kg, water above DUL and at
    // least 5 degrees; it leaves at least 0.25 mg/kg.
    struct Case {
        float sno3, sw, tsoil;
        bool denitrifies;
    };
    for (const Case& c : std::vector<Case>{{20.0f, 0.40f, 20.0f, true},
                                           {20.0f, 0.28f, 20.0f, false},
                                           {20.0f, 0.40f, 4.9f, false},
                                           {0.9f, 0.40f, 20.0f, false}}) {
        std::vector<Layer> layers = loam(1);
        layers[0].sw = c.sw, layers[0].no3 = c.sno3, layers[0].nh4 = 0.5f;
        SimState s = soilState(layers);
        SNINIT(s);
        s.soilTemp.TSOIL[0] = c.tsoil;
        NTRANS(s, 0.2f, 0.05f, 0.0095f);
        EXPECT_EQ(s.nitroDay.CUMDEN > 0.0f, c.denitrifies)
            << "nitrate " << c.sno3 << " SW " << c.sw << " T " << c.tsoil;
        EXPECT_GE(s.soilN.NO3[0] * s.soilN.KGPPM[0], 0.25f - 1e-5f);
    }
}

// A fallow season of the sample weather on an invented sandy loam with
// fertilizer (urea, ammonium nitrate, calcium nitrate placed below the
// profile) and residue: the profile's nitrogen changes by what was applied
// less leaching and denitrification, day by day and over the season.
class FallowSeason : public vortatest::ScratchDirTest {
  protected:
    void SetUp() override {
        ScratchDirTest::SetUp();
        const fs::path source = vortatest::sourceRoot();
        ASSERT_TRUE(fs::exists(source / "data" / "VORTA35" / "WEATHER" / "VRKL9101.WTH"));
        ::setenv("VORTA_DRIVE_C", (source / "data").c_str(), 1);
    }
    void TearDown() override {
        ::unsetenv("VORTA_DRIVE_C");
        ScratchDirTest::TearDown();
    }
};

TEST_F(FallowSeason, NitrogenIsConserved) {
    // Thickness, LL, DUL, SAT, SW, bulk density, organic C %, total N %, pH,
    // nitrate and ammonium mg/kg.  The bottom layer passes little water, so
    // wet spells saturate the profile and denitrify.
    const std::vector<Layer> soil = {
        {5, 0.08f, 0.20f, 0.40f, 0.18f, 1.45f, 0.45f, 0.045f, 6.4f, 8.0f, 2.0f, 2.0f},
        {10, 0.08f, 0.20f, 0.40f, 0.19f, 1.45f, 0.45f, 0.045f, 6.4f, 7.0f, 2.0f, 2.0f},
        {15, 0.09f, 0.21f, 0.39f, 0.20f, 1.50f, 0.30f, 0.030f, 6.6f, 5.0f, 1.0f, 1.5f},
        {15, 0.10f, 0.22f, 0.38f, 0.21f, 1.55f, 0.20f, 0.020f, 6.8f, 4.0f, 1.0f, 1.0f},
        {20, 0.11f, 0.23f, 0.37f, 0.22f, 1.55f, 0.15f, 0.015f, 7.0f, 3.0f, 0.5f, 0.6f},
        {25, 0.12f, 0.24f, 0.36f, 0.23f, 1.60f, 0.10f, 0.010f, 7.2f, 2.0f, 0.5f, 0.05f},
    };
    SimState s = soilState(soil);
    FNAMES& fn = s.names;
    fn.WATER = 'Y', fn.HYDRO = 'R', fn.NITRO = 'Y', fn.INCON = 'M', fn.RNMODE = 'N';
    fn.EVAPO = 'R', fn.IRRIG = 'N', fn.WTHER = 'M', fn.FERTI = 'R', fn.RESID = 'R';
    fn.weather = {"VRKL9101.WTH", "C:\\VORTA35\\WEATHER\\"};
    s.ids.CROP = "FA";
    s.field.ICWD = -99.0f;
    s.run.SDATE = s.run.PDATE = 91001;
    s.run.HMTDAT = -99;
    s.initial.ICRT = 800.0f;
    s.initial.ICDAT = 91001, s.initial.ICRES = 2000.0f, s.initial.ICREN = 0.8f;
    s.initial.ICRIP = 60.0f, s.initial.ICRID = 12.0f;
    const auto fert = [](int32_t date, int32_t material, float amount, float depth) {
        FertilizerEvent e;
        e.FDATE = date, e.FMATN = material, e.FAMN = amount, e.FDEP = depth;
        return e;
    };
    s.events.fertilizer = {fert(91090, 5, 60.0f, 5.0f),   fert(91120, 1, 40.0f, 10.0f),
                           fert(91120, 2, 99.0f, 10.0f),  // same day: not applied
                           fert(91160, 8, 30.0f, 150.0f), fert(91200, 10, 50.0f, 0.0f),
                           fert(91240, 13, 20.0f, 5.0f)};
    const auto res = [](int32_t date, float amount, float n, float inc, float depth) {
        MiResidue r;
        r.RDATE = date, r.RCOD = "RE001", r.RAMT = amount, r.RESN = n, r.RINP = inc;
        r.RDEP = depth;
        return r;
    };
    s.events.residue = {res(91100, 3000.0f, 0.6f, 80.0f, 20.0f),
                        res(91250, 5000.0f, 2.0f, 100.0f, 200.0f)};

    fortio::Units units;
    double worstDay = 0.0, applied = 0.0, start = 0.0, negative = 0.0;
    float leachedBefore = 0.0f, denitBefore = 0.0f;
    int negatives = 0;
    for (int32_t d = s.run.SDATE; d <= 91365; d = DAYADD(d, 1)) {
        s.run.CURDAT = d;
        s.run.DAS = s.run.DAP = DAYDIF(s.run.SDATE, d);
        YDSPLT(d, s.control.YEAR, s.control.DOY);
        WEATHR(units, s, 1, s.control.DOY);
        const float placedBefore = s.nitroDay.FERSOL + s.nitroDay.RESSOL;
        if (d == s.run.SDATE) {
            WBSTRT(s);
            STINIT(s);
            SNINIT(s);
            start = totalN(s);
            RESINI(units, s);
        }
        const double dayStart = d == s.run.SDATE ? start : totalN(s);
        STDAY(s);
        SoluteLayers solutes = soluteLayers(s);
        float wfphot, turfac;
        WATBAL(s, WaterCrop{}, wfphot, turfac, &solutes);
        SNSTEP(units, s, 1.0f);
        const double placed = double(s.nitroDay.FERSOL) + s.nitroDay.RESSOL - placedBefore;
        applied += placed;
        const double losses =
            double(s.nitroDay.NLEACH - leachedBefore) + double(s.nitroDay.CUMDEN - denitBefore);
        leachedBefore = s.nitroDay.NLEACH, denitBefore = s.nitroDay.CUMDEN;
        const double residual = totalN(s) - (dayStart + placed - losses);
        worstDay = std::max(worstDay, std::abs(residual));
        EXPECT_NEAR(residual, 0.0, 0.001) << "on " << d;
        for (int l = 0; l < s.soil.NLAYR; ++l) {
            const size_t i = size_t(l);
            if (s.soilN.NO3[i] < 0.0f || s.soilN.NH4[i] < 0.0f || s.soilN.UREA[i] < 0.0f) {
                ++negatives;
                negative = std::min({negative, double(s.soilN.NO3[i]), double(s.soilN.NH4[i])});
            }
        }
    }
    const SNDAY& nd = s.nitroDay;
    const double season = totalN(s) - (start + applied - nd.NLEACH - nd.CUMDEN);
    EXPECT_NEAR(season, 0.0, 0.001);
    EXPECT_EQ(negatives, 0) << "lowest " << negative;
    // The season exercised every path: both fertilizer days, the urea, the
    // deep placement, residue, leaching and denitrification.
    EXPECT_EQ(nd.NAPFER, 5);
    EXPECT_FLOAT_EQ(nd.AMTFER, 60.0f + 40.0f + 30.0f + 50.0f + 20.0f);
    EXPECT_NEAR(nd.FERSOL, 60.0f + 40.0f + 30.0f + 50.0f, 1e-3);
    EXPECT_EQ(nd.NAPRES, 2);
    EXPECT_GT(nd.NLEACH, 0.1f);
    EXPECT_GT(nd.CUMDEN, 0.01f);
    EXPECT_GT(nd.CUMHYD, 50.0f);
    EXPECT_GT(nd.CUMNIT, 10.0f);
    EXPECT_GT(nd.CUMMIN, 1.0f);
    std::printf(
        "[ nitrogen ] start %.3f, applied %.3f (fertilizer %.1f, residue %.3f), leached %.3f,"
        " denitrified %.3f, hydrolysed %.1f, mineralised %.2f, immobilised %.2f, nitrified %.2f,"
        " end %.3f; worst day %.2g, season residual %.2g kg N/ha\n",
        start, applied, nd.FERSOL, nd.RESSOL, nd.NLEACH, nd.CUMDEN, nd.CUMHYD, nd.CUMMIN, nd.CUMIMM,
        nd.CUMNIT, totalN(s), worstDay, season);
}

class DailyStepFile : public vortatest::ScratchDirTest {};

// The day's step applies fertilizer and residue only for the letters A, F,
// R and D, and decomposes with the pool rates in force at the start of the
// day: a residue type of its own changes them from the next day on.
TEST_F(DailyStepFile, ApplicationsAndTheDaysRates) {
    vortatest::writeText(dir_ / "SOILN980.SOL",
                         "*CHARACTERISTICS\n"
                         "VR RE002        0.0000  0.0000  0.0000  0.2000  0.7000  0.1000\n");
    for (char letter : {'N', 'Y', ' ', 'R'}) {
        SimState s = soilState(loam(2));
        SNINIT(s);
        s.names.FERTI = s.names.RESID = letter;
        s.soilTemp.TSOIL = {25.0f, 25.0f};
        s.run.CURDAT = 91150, s.control.DOY = 150;
        FertilizerEvent e;
        e.FDATE = 91150, e.FAMN = 10, e.FDEP = 5, e.FMATN = 8;
        s.events.fertilizer = {e};
        MiResidue r;
        r.RDATE = 91150, r.RCOD = "RE002", r.RAMT = 4000, r.RESN = 1.0f, r.RINP = 100, r.RDEP = 5;
        s.events.residue = {r};
        fortio::Units units;
        SNSTEP(units, s, 1.0f);
        const bool applies = letter == 'R';
        EXPECT_EQ(s.nitroDay.NAPFER, applies ? 1 : 0) << letter;
        EXPECT_EQ(s.nitroDay.NAPRES, applies ? 1 : 0) << letter;
        if (!applies) continue;
        // Today the residue decomposed at the rates of RE001 ...
        EXPECT_LT(s.soilOM.FRSOM[0], 4000.0f);
        EXPECT_EQ(s.somPar.KCARB, 0.0f);
        // ... from tomorrow at those of RE002, which are 0.
        const float tomorrow = s.soilOM.FRSOM[0];
        s.run.CURDAT = 91151, s.control.DOY = 151;
        SNSTEP(units, s, 1.0f);
        EXPECT_EQ(s.soilOM.FRSOM[0], tomorrow);
    }
}
