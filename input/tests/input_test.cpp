// The main routine's own rules: run numbering from the previous model input
// file, the soil profile totals, the residue at the start and the texture
// codes.
#include <unistd.h>

#include <cstdio>
#include <fstream>

#include <gtest/gtest.h>

#include "input/input.hpp"
#include "testdir.hpp"

using namespace input;
using simframe::SoilProp;
namespace fs = std::filesystem;

namespace {

class IpRunNumbering : public inputtest::DataDirTest {
  protected:
    // The sample model input file with another first record and seasons.
    void previous(int32_t run, int32_t exp, int32_t trt, int32_t ntrt, int32_t seasons) {
        std::ifstream in(fs::path(MODEL_INPUT_FIXTURES) / "sb.inp");
        std::string text, line;
        for (int r = 1; std::getline(in, line); ++r) {
            if (r == 1) {
                line = "*MODEL INPUT FILE            Q" +
                       fortio::fmt("(4(1X,I5),1X,I5)", run, exp, trt, ntrt, 0);
            } else if (r == 15) {
                line.replace(18, 2, fortio::fmt("(I2)", seasons));
            }
            text += line + "\n";
        }
        write("TRELON35.INP", text);
    }
    static ExpState state(char mode, char runMode) {
        ExpState s;
        s.MODE = mode;
        s.RNMODE = runMode;
        s.FILEIO = "TRELON35.INP";
        return s;
    }
};

}  // namespace

TEST_F(IpRunNumbering, FromThePreviousModelInputFile) {
    struct Case {
        int32_t run, seasons, ntrt;
        char mode, runMode;
        int32_t RUNNO;
    };
    const Case cases[] = {
        {3, 2, 2, 'I', 'I', 5},  // the next run follows the seasons of the previous one
        {3, 1, 5, 'I', 'A', 4},  // not the treatments
        {3, 2, 2, 'I', 'Q', 5}, {3, 0, 2, 'I', 'N', 4},  // at least one season
        {3, 2, 2, 'I', 'G', 1},  // the coefficient calculator's runs are each run 1
        {3, 2, 2, 'X', 'I', 1},  // mode X reads no model input file
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.run) + c.mode + c.runMode);
        previous(c.run, 1, 2, c.ntrt, c.seasons);
        ExpState s = state(c.mode, c.runMode);
        runNumbering(s);
        EXPECT_EQ(s.RUNNO, c.RUNNO);
        if (c.RUNNO == 1) {
            EXPECT_EQ(s.EXPOLD, 0);
            continue;
        }
        EXPECT_EQ(s.EXPOLD, 1);
        EXPECT_EQ(s.TRTNO, 2);
        EXPECT_EQ(s.NTRT, c.ntrt);
        // The weather method and the output choices of the previous run.
        EXPECT_EQ(s.methods.WTHER, 'M');
        EXPECT_EQ(s.outputs, (simframe::MiOutputs{'Y', 'Y', 'Y', 1, 'Y', 'Y', 'Y', 'Y', 'N', 'N',
                                                  'N', 'N', 'Y'}));
    }
    fs::remove("TRELON35.INP");
    ExpState none = state('I', 'I');
    none.RUNNO = 7;
    runNumbering(none);
    EXPECT_EQ(none.RUNNO, 1);
}

TEST_F(IpRunNumbering, UnreadablePreviousFileIsKeyed) {
    GTEST_FLAG_SET(death_test_style, "fast");
    write("TRELON35.INP", "*MODEL INPUT FILE            Q     x     1     1     1     0\n");
    const auto run = [] {
        if (!std::freopen("/dev/null", "r", stdin)) std::abort();
        ::dup2(2, 1);
        ExpState s;
        s.FILEIO = "TRELON35.INP";
        runNumbering(s);
    };
    EXPECT_EXIT(run(), testing::ExitedWithCode(99), "ended before(.|\n)*Error key: INPUT");
    previous(1, 1, 1, 1, 1);
    std::string text = inputtest::readText("TRELON35.INP");
    text.replace(text.find("     1     1     1     1     0"), 6, "    1x");
    write("TRELON35.INP", text);
    EXPECT_EXIT(run(), testing::ExitedWithCode(99), "does not convert(.|\n)*Line:     1");
}

namespace {

// A profile of two layers (10 and 20 cm thick) with initial conditions.
ExpState profile() {
    ExpState s;
    s.options.WATER = 'Y';
    s.options.NITRO = 'Y';
    s.NLAYR = 2;
    s.LAYBOT[0] = 10;
    s.LAYBOT[1] = 30;
    s.LAYTHK[0] = 10;
    s.LAYTHK[1] = 20;
    s.soil.layers.resize(2);
    for (auto& l : s.soil.layers) {
        l.props[SoilProp::SLLL] = 0.10f;
        l.props[SoilProp::SDUL] = 0.25f;
        l.props[SoilProp::SSAT] = 0.40f;
        l.props[SoilProp::SBDM] = 1.5f;
        l.props[SoilProp::SLOC] = 1.0f;
        l.props[SoilProp::SLHW] = 6.5f;
        l.props[SoilProp::SLNI] = 0.1f;
    }
    s.initial.layers = {{10, 0.20f, 1.0f, 2.0f}, {30, 0.15f, 0.5f, 1.0f}};
    return s;
}

}  // namespace

TEST(IpInputTotals, SoilProfileTotals) {
    ExpState s = profile();
    soilProfileTotals(s);
    const SoilTotals& t = s.totals;
    EXPECT_FLOAT_EQ(t.DEPMAX, 30);
    EXPECT_FLOAT_EQ(t.TSW, 0.20f * 10 + 0.15f * 20);
    EXPECT_FLOAT_EQ(t.TLL, 3.0f);
    EXPECT_FLOAT_EQ(t.TDUL, 7.5f);
    EXPECT_FLOAT_EQ(t.TSAT, 12.0f);
    EXPECT_FLOAT_EQ(t.TPESW, 4.5f);
    EXPECT_FLOAT_EQ(t.TSWINI, t.TSW);
    EXPECT_FLOAT_EQ(t.AESW, 2.0f);
    EXPECT_FLOAT_EQ(t.ESW[0], 0.15f);
    EXPECT_FLOAT_EQ(t.SW[1], 0.15f);
    // ppm to kg N/ha: ppm x bulk density x thickness / 10.
    EXPECT_FLOAT_EQ(t.TNO3, 2.0f * 1.5f * 10 / 10 + 1.0f * 1.5f * 20 / 10);
    EXPECT_FLOAT_EQ(t.TNH4, 1.0f * 1.5f + 0.5f * 3.0f);
    EXPECT_FLOAT_EQ(t.TOC, 1.0f * 1.5f * 10 * 1000 + 1.0f * 1.5f * 20 * 1000);
}

TEST(IpInputTotals, MissingLayerValues) {
    ExpState s = profile();
    s.initial.layers[1].SH2O = -99;  // the drained upper limit
    s.initial.layers[1].SNO3 = -99;  // none
    s.soil.layers[1].props[SoilProp::SBDM] = -99;
    s.soil.layers[1].props[SoilProp::SLHW] = -99;
    s.soil.layers[1].props[SoilProp::SLOC] = -99;
    s.soil.layers[1].props[SoilProp::SLNI] = -99;
    soilProfileTotals(s);
    EXPECT_FLOAT_EQ(s.initial.layers[1].SH2O, 0.25f);
    EXPECT_FLOAT_EQ(s.initial.layers[1].SNO3, 0.0f);
    EXPECT_FLOAT_EQ(s.soil.layers[1].props[SoilProp::SBDM], 1.2f);
    EXPECT_FLOAT_EQ(s.soil.layers[1].props[SoilProp::SLHW], 7.0f);
    EXPECT_FLOAT_EQ(s.soil.layers[1].props[SoilProp::SLOC], 0.0f);
    EXPECT_FLOAT_EQ(s.soil.layers[1].props[SoilProp::SLNI], -99.0f);  // missing stays so
    EXPECT_FLOAT_EQ(s.totals.TNH4, 1.0f * 1.5f + 0.5f * 1.2f * 2.0f);
    EXPECT_FLOAT_EQ(s.totals.TSW, 0.20f * 10 + 0.25f * 20);

    // Without nitrogen a missing bulk density stays 0 and nothing is summed.
    ExpState dry = profile();
    dry.options.NITRO = 'N';
    dry.soil.layers[0].props[SoilProp::SBDM] = -99;
    soilProfileTotals(dry);
    EXPECT_FLOAT_EQ(dry.soil.layers[0].props[SoilProp::SBDM], 0.0f);
    EXPECT_FLOAT_EQ(dry.totals.TNO3, 0.0f);
    EXPECT_FLOAT_EQ(dry.totals.TSW, 5.0f);

    // Without water nothing at all.
    ExpState none = profile();
    none.options.WATER = 'N';
    none.initial.layers[1].SH2O = -99;
    soilProfileTotals(none);
    EXPECT_EQ(none.totals, SoilTotals{});
    EXPECT_FLOAT_EQ(none.initial.layers[1].SH2O, -99.0f);

    // Layers without initial conditions start at the drained upper limit.
    ExpState bare = profile();
    bare.initial.layers.clear();
    soilProfileTotals(bare);
    ASSERT_EQ(bare.initial.layers.size(), 2u);
    EXPECT_FLOAT_EQ(bare.initial.layers[1].ICBL, 30.0f);
    EXPECT_FLOAT_EQ(bare.totals.TSW, 7.5f);
}

TEST(IpInputTotals, ResidueAtStart) {
    const simframe::MiResidue r{91130, "RE001", 1500, 0.8f, 0.2f, 0, 100, 15, ""};
    struct Case {
        std::vector<simframe::MiResidue> residue;
        float ICRES;
        bool becomesInitial;
    };
    simframe::MiResidue later = r;
    later.RDATE = 91140;
    const Case cases[] = {
        {{r}, 0, true},      {{r}, -99, true},       {{r}, 500, false},
        {{later}, 0, false}, {{r, later}, 0, false}, {{}, 0, false},
    };
    for (const Case& c : cases) {
        ExpState s;
        s.general.SDATE = 91130;
        s.residue = c.residue;
        s.residueAmount = 0;
        for (const auto& e : c.residue) s.residueAmount += e.RAMT;
        s.initial.ICRES = c.ICRES;
        const float total = s.residueAmount;
        residueAtStart(s);
        if (c.becomesInitial) {
            EXPECT_TRUE(s.residue.empty());
            EXPECT_FLOAT_EQ(s.initial.ICRES, 1500);
            EXPECT_FLOAT_EQ(s.initial.ICREN, 0.8f);
            EXPECT_FLOAT_EQ(s.initial.ICREP, 0.2f);
            EXPECT_FLOAT_EQ(s.initial.ICRIP, 100);
            EXPECT_FLOAT_EQ(s.initial.ICRID, 15);
            EXPECT_FLOAT_EQ(s.residueAmount, 0);
        } else {
            EXPECT_EQ(s.residue.size(), c.residue.size());
            EXPECT_FLOAT_EQ(s.initial.ICRES, c.ICRES);
            EXPECT_FLOAT_EQ(s.residueAmount, total);
        }
    }
}

TEST(IpInputTotals, TextureCodes) {
    struct Case {
        const char* field;
        const char* profile;
        const char* SLTX;
        const char* texture;
    };
    const Case cases[] = {
        {"SL", "L", "SL", "L"},       // both given: each keeps its own
        {"", "SIL", "SIL", "SIL"},    // the field's from the profile
        {"  SIL", "", "SIL", "SIL"},  // left-justified, then the profile's from the field
        {"-99", "CL", "CL", "CL"},    // a missing code is blank
        {"SL", "-99", "SL", "SL"},   {"-99", "-99", "", ""},
        {"  S", "", "  S", ""},  // a one-letter code cannot be left-justified
    };
    for (const Case& c : cases) {
        ExpState s;
        s.field.SLTX = c.field;
        s.soil.texture = c.profile;
        textureCodes(s);
        EXPECT_EQ(s.field.SLTX, c.SLTX) << c.field << "/" << c.profile;
        EXPECT_EQ(s.soil.texture, c.texture) << c.field << "/" << c.profile;
    }
}
