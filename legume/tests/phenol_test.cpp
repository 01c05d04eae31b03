// Response curves, the day's phase progress and the main-stem nodes.
#include <cmath>
#include <string>

#include <gtest/gtest.h>

#include "legume/phenol.hpp"

using namespace legume;

namespace {

constexpr int32_t NOTYET = 100000;

TEST(Respcv, CurvesAtTheirCardinalPoints) {
    struct Case {
        const char* type;
        float XB, X1, X2, XM, X, expected;
    };
    const Case cases[] = {
        // Linear: rises from XB to X1, flat to X2, falls to XM.
        {"LIN", 8, 20, 30, 40, 5, 0},
        {"LIN", 8, 20, 30, 40, 8, 0},
        {"LIN", 8, 20, 30, 40, 14, 0.5f},
        {"LIN", 8, 20, 30, 40, 20, 1},
        {"LIN", 8, 20, 30, 40, 30, 1},
        {"LIN", 8, 20, 30, 40, 35, 0.5f},
        {"LIN", 8, 20, 30, 40, 40, 0},
        {"LIN", 8, 20, 30, 40, 45, 0},
        {"lin", 8, 20, 30, 40, 14, 0.5f},
        // Quadratic.
        {"QDR", 8, 20, 30, 40, 8, 0},
        {"QDR", 8, 20, 30, 40, 14, 0.75f},
        {"QDR", 8, 20, 30, 40, 25, 1},
        {"QDR", 8, 20, 30, 40, 35, 0.75f},
        {"QDR", 8, 20, 30, 40, 40, 0},
        // Sine, with the constant 44/7 rather than two pi: not quite a half
        // halfway up.
        {"SIN", 8, 20, 30, 40, 8, 0},
        {"SIN", 8, 20, 30, 40, 20, 1},
        {"SIN", 8, 20, 30, 40, 40, 0},
        {"SIN", 8, 20, 30, 40, 14, 0.5f * (1.0f + std::cos(6.285714f * -6.0f / 24.0f))},
        // Short-day (inverse linear): 1 up to X1, XM from X2 on.
        {"INL", 0, 12, 16, 0.3f, 10, 1},
        {"INL", 0, 12, 16, 0.3f, 12, 1},
        {"INL", 0, 12, 16, 0.3f, 14, 0.65f},
        {"INL", 0, 12, 16, 0.3f, 16, 0.3f},
        {"INL", 0, 12, 16, 0.3f, 20, 0.3f},
        {"SHO", 1, 12, 16, 0.3f, 14, 0.65f},
        {"SHO", 1, 12, 16, 0.3f, 11, 1},
        // Long-day: XM below X2, 1 from X1 on.
        {"LON", 0, 14, 10, 0.2f, 8, 0.2f},
        {"LON", 0, 14, 10, 0.2f, 10, 0.2f},
        {"LON", 0, 14, 10, 0.2f, 12, 0.6f},
        {"LON", 0, 14, 10, 0.2f, 14, 1},
        {"LON", 0, 14, 10, 0.2f, 18, 1},
        // No response, or a type no curve has.
        {"NON", 8, 20, 30, 40, 0, 1},
        {"XYZ", 8, 20, 30, 40, 0, 1},
        {"", 8, 20, 30, 40, 0, 1},
    };
    for (const Case& c : cases) {
        EXPECT_NEAR(RESPCV(c.type, c.XB, c.X1, c.X2, c.XM, c.X), c.expected, 1e-6f)
            << c.type << " at " << c.X;
    }
    EXPECT_NE(RESPCV("SIN", 8, 20, 30, 40, 14), 0.5f);
}

// A plant and run whose phases are all closed unless a test opens them.
struct World {
    simframe::RUNDAT r;
    PLSTAT p;
    PhaseFactors f;
    World() {
        r.NPHASE = 13;
        r.NOTYET = NOTYET;
        r.DAS = 20;
        r.CURDAT = 91170;
        r.PDATE = 91146;
        r.STGDAT.fill(999999);
        r.STGDAS.fill(NOTYET);
        for (int32_t j = 1; j <= 13; ++j) r.PHPRIO[static_cast<size_t>(j - 1)] = j;
        // Every stage reached long ago: nothing runs.
        for (int32_t* d :
             {&r.EMRDAS, &r.UNIDAS, &r.JUVDAS, &r.INDDAS, &r.FLWDAS, &r.PEGDAS, &r.PODDAS,
              &r.SEDDAS, &r.EPDDAS, &r.PMTDAS, &r.HMTDAS, &r.MSNDAS, &r.ELFDAS}) {
            *d = 1;
        }
        p.PHDUR.fill(10.0f);
        for (auto* a : {&f.TF, &f.PF, &f.WF, &f.NF, &f.XF}) a->fill(1.0f);
    }
    // Opens phase j today (its stage not reached) with progress `prog`.
    void open(int32_t j, float prog, int32_t& stage) {
        r.STGDAS[static_cast<size_t>(r.PHPRIO[static_cast<size_t>(j - 1)] - 1)] = r.DAS - 1;
        p.PHPROG[static_cast<size_t>(j - 1)] = prog;
        stage = NOTYET;
    }
};

TEST(Devphs, ZeroDurationCompletesOnItsFirstDay) {
    World w;
    w.open(4, 0.0f, w.r.INDDAS);
    w.p.PHDUR[3] = 0.0f;
    w.r.REPNO = 9;
    w.f.TF[3] = 0.5f;
    DEVPHS(w.f, ' ', ' ', w.r, w.p);
    EXPECT_EQ(w.r.INDDAS, 20);
    EXPECT_EQ(w.r.STGDAT[3], 91170);
    EXPECT_EQ(w.r.STGDAS[4], 20);
    EXPECT_EQ(w.r.REPNO, 0);
    EXPECT_FLOAT_EQ(w.p.PHPROG[3], 0.5f);  // the whole progress is kept
}

TEST(Devphs, LeftoverDayShareRunsTheNextPhase) {
    struct Case {
        const char* what;
        float before, rate;
        bool done;
        float next;  // the next phase's progress today (its own rate is 0.6)
    };
    const Case cases[] = {
        // 10.2 of 10 units: a quarter of the day's 0.8 left for phase 3.
        {"a quarter of the day left", 9.4f, 0.8f, true, 0.6f * (0.2f / 0.80001f)},
        {"exactly done", 9.5f, 0.5f, true, 0.0f},
        {"not done", 8.0f, 0.8f, false, 0.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        World w;
        w.open(2, c.before, w.r.UNIDAS);
        w.r.JUVDAS = NOTYET;  // phase 3 opens when phase 2 ends
        w.f.TF[1] = c.rate;
        w.f.TF[2] = 0.6f;
        DEVPHS(w.f, ' ', ' ', w.r, w.p);
        EXPECT_EQ(w.r.UNIDAS, c.done ? 20 : NOTYET);
        EXPECT_EQ(w.r.STGDAS[2], c.done ? 20 : NOTYET);
        EXPECT_NEAR(w.p.PHPROG[2], c.next, 1e-5f);
    }
    // Several stages on one day: each phase of zero duration passes on its
    // whole share.
    World w;
    w.open(6, 9.9f, w.r.PEGDAS);
    w.r.PODDAS = w.r.SEDDAS = NOTYET;
    w.p.PHDUR[6] = 0.0f;
    w.p.PHDUR[7] = 0.0f;
    DEVPHS(w.f, ' ', ' ', w.r, w.p);
    EXPECT_EQ(w.r.PEGDAS, 20);
    EXPECT_EQ(w.r.PODDAS, 20);
    EXPECT_EQ(w.r.SEDDAS, 20);
    EXPECT_EQ(w.r.REPNO, 5);
    // First pod on the day of the first peg: its stage date stays unset.
    EXPECT_EQ(w.r.STGDAT[5], 91170);
    EXPECT_EQ(w.r.STGDAT[6], 999999);
    EXPECT_EQ(w.r.PODDAT, 91170);
    EXPECT_EQ(w.r.PEGDAT, 91170);
}

TEST(Devphs, EachStageSetsItsFieldsAndReproductiveNumber) {
    struct Case {
        int32_t phase;
        int32_t repno;  // -1: unchanged
        int32_t simframe::RUNDAT::*date;
    };
    using R = simframe::RUNDAT;
    const Case cases[] = {
        {2, -1, nullptr},    {3, -1, nullptr},    {4, 0, nullptr},    {5, 1, &R::FLWDAT},
        {6, 2, &R::PEGDAT},  {7, 3, &R::PODDAT},  {8, 5, &R::SEDDAT}, {9, -1, nullptr},
        {10, 7, &R::PMTDAT}, {11, 8, &R::HMTDAT}, {12, -1, nullptr},  {13, -1, nullptr},
    };
    int32_t R::*fields[] = {&R::EMRDAS, &R::UNIDAS, &R::JUVDAS, &R::INDDAS, &R::FLWDAS,
                            &R::PEGDAS, &R::PODDAS, &R::SEDDAS, &R::EPDDAS, &R::PMTDAS,
                            &R::HMTDAS, &R::MSNDAS, &R::ELFDAS};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.phase);
        World w;
        w.r.REPNO = 9;
        w.open(c.phase, 9.5f, w.r.*fields[c.phase - 1]);
        DEVPHS(w.f, ' ', ' ', w.r, w.p);
        EXPECT_EQ(w.r.*fields[c.phase - 1], 20);
        EXPECT_EQ(w.r.STGDAT[static_cast<size_t>(c.phase - 1)], 91170);
        EXPECT_EQ(w.r.STGDAS[static_cast<size_t>(c.phase)], 20);
        EXPECT_EQ(w.r.REPNO, c.repno < 0 ? 9 : c.repno);
        if (c.date) {
            EXPECT_EQ(w.r.*c.date, 91170);
        }
        // A stage once reached is not revisited.
        w.r.DAS = 21;
        w.p.PHPROG[static_cast<size_t>(c.phase - 1)] = 0.0f;
        DEVPHS(w.f, ' ', ' ', w.r, w.p);
        EXPECT_EQ(w.r.*fields[c.phase - 1], 20);
        EXPECT_EQ(w.p.PHPROG[static_cast<size_t>(c.phase - 1)], 0.0f);
    }
}

TEST(Devphs, Emergence) {
    struct Case {
        const char* what;
        char EMFLAG;
        float before, TF;
        int32_t emerged;  // DAS of emergence, or NOTYET
        float dayShare;   // of phase 2 today
    };
    const Case cases[] = {
        {"depth makes it wait", ' ', 4.0f, 0.4f, NOTYET, 0.0f},
        {"half the day left", ' ', 4.0f, 1.0f, 20, 0.5f / 1.00001f},
        {"forced on a cold day", 'E', 0.0f, 0.0f, 20, 1.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        World w;
        w.r.EMRDAS = NOTYET;
        w.r.UNIDAS = NOTYET;
        w.p.PHDUR[0] = 3.0f;
        w.p.SDEPTH = 2.5f;  // 3 + 0.6 x 2.5 = 4.5 units to emerge
        w.p.PHPROG[0] = c.before;
        w.f.TF[0] = c.TF;
        w.r.PHPRIO[1] = 2;
        DEVPHS(w.f, ' ', c.EMFLAG, w.r, w.p);
        EXPECT_EQ(w.r.EMRDAS, c.emerged);
        if (c.emerged == NOTYET) {
            EXPECT_FLOAT_EQ(w.p.PHPROG[0], c.before + c.TF);
            EXPECT_EQ(w.r.EMRDAT, -99);
            continue;
        }
        EXPECT_EQ(w.r.EMRDAT, 91170);
        EXPECT_EQ(w.r.STGDAT[0], 91170);
        EXPECT_EQ(w.r.STGDAS[1], 20);
        EXPECT_NEAR(w.p.PHPROG[1], c.dayShare, 1e-6f);
    }
}

TEST(Devphs, DeficitsSlowMostPhasesAndHastenPodAdditionAndSeedFill) {
    struct Case {
        float WF, NF;
        float slowPhase, fillPhase;  // rate multipliers of phases 6 and 10
    };
    const Case cases[] = {
        {1.0f, 1.0f, 1.0f, 1.0f}, {0.8f, 1.0f, 0.8f, 1.0f}, {1.0f, 0.7f, 0.7f, 1.0f},
        {1.3f, 1.0f, 1.0f, 1.3f}, {1.3f, 0.6f, 0.6f, 1.3f}, {0.9f, 1.2f, 0.9f, 1.2f},
    };
    for (const Case& c : cases) {
        World w;
        w.open(6, 0.0f, w.r.PEGDAS);
        w.open(10, 0.0f, w.r.PMTDAS);
        for (size_t j : {5u, 9u}) {
            w.f.WF[j] = c.WF;
            w.f.NF[j] = c.NF;
            w.f.TF[j] = 0.5f;
        }
        DEVPHS(w.f, ' ', ' ', w.r, w.p);
        EXPECT_FLOAT_EQ(w.p.PHPROG[5], 0.5f * c.slowPhase) << c.WF << " " << c.NF;
        EXPECT_FLOAT_EQ(w.p.PHPROG[9], 0.5f * c.fillPhase) << c.WF << " " << c.NF;
    }
}

TEST(Devphs, TransplantsPassTheStagesTheirAgeCovers) {
    World w;
    w.r.CURDAT = w.r.PDATE;
    w.r.EMRDAS = w.r.UNIDAS = w.r.JUVDAS = w.r.INDDAS = w.r.FLWDAS = NOTYET;
    w.p.PHDUR[1] = 2.0f;
    w.p.PHDUR[2] = 3.0f;
    w.p.PHDUR[3] = 10.0f;
    w.p.PHPROG[1] = 6.5f;
    w.f.TF.fill(0.0f);
    DEVPHS(w.f, 'T', ' ', w.r, w.p);
    EXPECT_EQ(w.r.EMRDAS, 20);
    EXPECT_EQ(w.r.EMRDAT, w.r.PDATE);
    EXPECT_EQ(w.r.UNIDAS, 20);
    EXPECT_EQ(w.r.JUVDAS, 20);
    EXPECT_EQ(w.r.INDDAS, NOTYET);
    EXPECT_FLOAT_EQ(w.p.PHPROG[3], 1.5f);  // carried into flower induction
}

// A plant for the daily driver: cardinal temperatures of three response
// types, day-length curves before and after first flower.
struct Field {
    simframe::SOILPR soil;
    simframe::SNPOOL temp;
    simframe::HRDAY weather;
    World w;
    Field() {
        PLSTAT& p = w.p;
        p.TBASE = {7, 6, 0, 0, 0};
        p.TOPT1 = {28, 26, 26, 0, 0};
        p.TOPT2 = {35, 30, 34, 0, 0};
        p.TLIMIT = {45, 45, 45, 0, 0};
        w.r.PHTYPE = {1, 1, 1, 2, 2, 2, 2, 2, 2, 3, 1, 1, 1};
        p.TCURV.fill("LIN");
        p.PCURV.fill("NON");
        p.PCURV[5] = "SHO";
        p.CSDL = 12.0f;
        p.PPEND1 = 16.0f;
        p.PPCRT2 = 11.0f;
        p.PPEND2 = 15.0f;
        p.PPMIN = 0.2f;
        p.TCANHR.fill(28.0f);
        p.TCMEAN = 28.0f;
        p.TMCOLD = 12.0f;
        p.COLDSL = 0.1f;
        p.FLWDUR = 20.0f;
        p.LFDUR = 10.0f;
        p.NODTT1 = 4.0f;
        p.NODRAT = 0.4f;
        weather.DAYL = 14.0f;
        weather.TMIN = 15.0f;
        soil.NLAYR = 3;
        soil.LAYTHK = {5, 10, 20};
        soil.LL = {0.1f, 0.1f, 0.1f};
        soil.DUL = {0.3f, 0.3f, 0.3f};
        soil.SAT = {0.4f, 0.4f, 0.4f};
        soil.SW = {0.2f, 0.3f, 0.1f};
        temp.TSOIL = {20, 14, 5};
    }
    void day(char NITRO = 'N') { DEVDAY(soil, temp, NITRO, 1.0f, ' ', ' ', weather, w.r, w.p); }
};

TEST(Devday, SeedZoneOfTheTopTenCentimetres) {
    struct Case {
        char NITRO;
        float SW1, WSENS;
        float progress;
    };
    // Top 10 cm: 5 cm at 20 degrees half full, 5 cm at 14 degrees full.
    // Zone temperature 17: (17 - 7)/21; water 75 %: no effect.
    const float warm = 10.0f / 21.0f;
    const Case cases[] = {
        {'Y', 0.2f, -1.0f, warm},
        // 5 cm at 2 % of its range: water 51 %, still no effect.
        {'Y', 0.104f, -1.0f, warm},
        // Without soil nitrogen: the canopy's mean temperature (28), no water.
        {'N', 0.2f, -1.0f, 1.0f},
    };
    for (const Case& c : cases) {
        Field f;
        f.w.r.EMRDAS = NOTYET;
        f.w.r.DAS = 5;
        f.soil.SW[0] = c.SW1;
        f.w.p.WSENS[0] = c.WSENS;
        f.day(c.NITRO);
        EXPECT_NEAR(f.w.p.PHPROG[0], c.progress, 1e-6f) << c.NITRO << " " << c.SW1;
    }
    Field dry;
    dry.w.r.EMRDAS = NOTYET;
    dry.w.r.DAS = 5;
    dry.soil.SW = {0.1f, 0.1f, 0.1f};
    dry.w.p.WSENS[0] = -1.0f;
    dry.day('Y');
    EXPECT_EQ(dry.w.p.PHPROG[0], 0.0f);
    // Saturated soil counts as no water: 5 cm saturated and 5 cm at 15 % of
    // its range give 7.5 %, a response of 0.375; with WSENS -0.5 the rate is
    // 1 - 0.625 x 0.5 of the temperature's.
    Field wet;
    wet.w.r.EMRDAS = NOTYET;
    wet.w.r.DAS = 5;
    wet.soil.SW = {0.4f, 0.13f, 0.3f};
    wet.w.p.WSENS[0] = -0.5f;
    wet.day('Y');
    EXPECT_NEAR(wet.w.p.PHPROG[0], 0.6875f * warm, 1e-5f);
}

TEST(Devday, PublishedFactorsDayLengthAndColdNights) {
    struct Case {
        const char* what;
        bool flowered;
        float DAYL, TMIN;
        float PDREP, coldFactor;
    };
    const Case cases[] = {
        {"short day", false, 11.0f, 15.0f, 1.0f, 1.0f},
        {"long day before flowering", false, 14.0f, 15.0f, 1.0f - 0.5f * 0.8f, 1.0f},
        {"long day after flowering", true, 14.0f, 15.0f, 1.0f - 0.75f * 0.8f, 1.0f},
        {"beyond the end", false, 17.0f, 15.0f, 0.2f, 1.0f},
        {"cold night", false, 11.0f, 8.0f, 1.0f, 0.6f},
        {"freezing night", false, 11.0f, -2.0f, 1.0f, 0.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Field f;
        f.w.r.FLWDAS = c.flowered ? 10 : NOTYET;
        f.weather.DAYL = c.DAYL;
        f.weather.TMIN = c.TMIN;
        f.w.p.PCURV = {"NON", "NON", "NON", "NON", "NON", "SHO", "NON", "NON", "NON", "SHO"};
        f.w.open(4, 0.0f, f.w.r.INDDAS);
        f.day();
        // Hourly 28 degrees lies in the optimum of all three types.
        EXPECT_FLOAT_EQ(f.w.p.TDVEG, 1.0f);
        EXPECT_FLOAT_EQ(f.w.p.TDREP, 1.0f);
        EXPECT_FLOAT_EQ(f.w.p.PDREP, c.PDREP);
        EXPECT_FLOAT_EQ(f.w.p.RDREP, c.PDREP);
        EXPECT_FLOAT_EQ(f.w.p.RDFILL, c.PDREP);
        EXPECT_FLOAT_EQ(f.w.p.PHPROG[3], c.coldFactor);
    }
}

TEST(Devday, FractionsOfFloweringLeafGrowthAndSeedFill) {
    Field f;
    f.w.r.FLWDAS = 10;
    f.w.r.SEDDAS = 19;
    f.w.p.FLWFR = 0.98f;
    f.w.p.PHPROG[12] = 4.0f;
    f.w.p.PHPROG[9] = 2.5f;
    f.day();
    EXPECT_FLOAT_EQ(f.w.p.FLWFR, 1.0f);  // 0.98 + 1/20, kept at most 1
    EXPECT_FLOAT_EQ(f.w.p.LEAFFR, 0.4f);
    EXPECT_FLOAT_EQ(f.w.p.FILLFR, 0.25f);
    f.w.r.SEDDAS = 20;  // on the first-seed day itself: 0
    f.day();
    EXPECT_FLOAT_EQ(f.w.p.FILLFR, 0.0f);
    f.w.r.FLWDAS = NOTYET;
    f.w.p.FLWFR = 0.5f;
    f.day();
    EXPECT_FLOAT_EQ(f.w.p.FLWFR, 0.5f);
}

TEST(Devday, MainStemNodes) {
    struct Case {
        const char* what;
        int32_t UNIDAS, MSNDAS;
        float NODNUM, NODINC, NODTGT, REPFR, TURFAC;
        float nodes, increase;
    };
    const float rate = 0.4f;  // NODRAT x TDVEG
    const Case cases[] = {
        // Before the first leaf the node number follows phase 2: 2 + 1 of 4.
        {"before the first leaf", NOTYET, NOTYET, 0.5f, 0.0f, 0.0f, 0.0f, 1.0f, 0.75f, 0.25f},
        {"after it", 5, NOTYET, 3.0f, 0.3f, 0.0f, 0.2f, 0.9f, 3.0f + 0.8f * rate * 0.9f,
         0.8f * rate * 0.9f},
        {"towards a target", 5, NOTYET, 3.0f, 0.3f, 10.0f, 0.0f, 1.0f, 3.0f + rate * 1.7f,
         rate * 1.7f},
        {"slowed towards a target", 5, NOTYET, 3.0f, 0.3f, -10.0f, 0.0f, 1.0f, 3.0f + rate * 0.3f,
         rate * 0.3f},
        {"target passed", 5, NOTYET, 12.0f, 0.3f, 10.0f, 0.0f, 1.0f, 12.0f + rate, rate},
        // After the last node the last increase is repeated for the days one
        // node took (1/0.25 = 4), then nothing.
        {"the days after the last node", 5, 16, 12.0f, 0.25f, 0.0f, 0.0f, 1.0f, 12.0f, 0.25f},
        {"later", 5, 15, 12.0f, 0.25f, 0.0f, 0.0f, 1.0f, 12.0f, 0.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Field f;
        f.w.r.UNIDAS = c.UNIDAS;
        f.w.r.MSNDAS = c.MSNDAS;
        f.w.r.EMRDAS = 2;
        if (c.UNIDAS == NOTYET) f.w.open(2, 2.0f, f.w.r.UNIDAS);
        f.w.p.NODNUM = c.NODNUM;
        f.w.p.NODINC = c.NODINC;
        f.w.p.NODTGT = c.NODTGT;
        f.w.p.REPFR = c.REPFR;
        f.w.p.TURFAC = c.TURFAC;
        f.day();
        EXPECT_NEAR(f.w.p.NODNUM, c.nodes, 1e-6f);
        EXPECT_NEAR(f.w.p.NODINC, c.increase, 1e-6f);
    }
    // Before emergence there are no nodes.
    Field f;
    f.w.r.EMRDAS = NOTYET;
    f.w.p.NODINC = 0.3f;
    f.day();
    EXPECT_EQ(f.w.p.NODNUM, 0.0f);
    EXPECT_EQ(f.w.p.NODINC, 0.0f);
}

}  // namespace
