#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>

#include <gtest/gtest.h>

#include "vorta/testing.hpp"

#include "simframe/modelinput.hpp"

using namespace simframe;
namespace fs = std::filesystem;

namespace {

using vortatest::readText;

class ModelInputTest : public vortatest::ScratchDirTest {
  protected:
    void SetUp() override {
        ScratchDirTest::SetUp();
        fixtures_ = source_ / "fixtures";
    }
    ModelInput read(const fs::path& file) {
        fortio::Units units;
        EXPECT_EQ(units.open(kModelInputUnit, file.string(), fortio::OpenStatus::Old), fortio::kOk);
        ModelInput mi;
        readModelInput(units, kModelInputUnit, file.filename().string(), "IPRUN", mi);
        return mi;
    }
    std::string write(const ModelInput& mi, const std::string& name = "OUT.INP") {
        fortio::Units units;
        EXPECT_EQ(units.open(kModelInputUnit, name, fortio::OpenStatus::Replace), fortio::kOk);
        int32_t records = 0;
        return writeModelInput(units, kModelInputUnit, mi, records);
    }
    fs::path fixtures_;
};

}  // namespace

// Each fixture is written column by column from the record layouts; reading
// it and writing it again gives the same text, and reading that gives the
// same records.
TEST_F(ModelInputTest, FixturesRoundTrip) {
    for (const char* name : {"sb.inp", "fallow.inp", "layers20.inp"}) {
        SCOPED_TRACE(name);
        const ModelInput mi = read(fixtures_ / name);
        ASSERT_EQ(write(mi), "");
        EXPECT_EQ(readText("OUT.INP"), readText(fixtures_ / name));
        EXPECT_EQ(read(dir_ / "OUT.INP"), mi);
    }
}

TEST_F(ModelInputTest, FieldsLandInTheirColumns) {
    const ModelInput sb = read(fixtures_ / "sb.inp");
    EXPECT_EQ(sb.header.runMode, 'Q');
    EXPECT_EQ(sb.files.weather.name, "VRKL9101.WTH");
    EXPECT_EQ(sb.files.weather.path, "C:\\VORTA35\\WEATHER\\");
    EXPECT_EQ(sb.files.output, "VRKL9101");
    EXPECT_EQ(sb.general.SDATE, 91130);
    EXPECT_EQ(sb.general.SNAME, "DEFAULT SIMULATION CONTR");
    EXPECT_EQ(sb.methods.NSWIT, 1);
    EXPECT_EQ(sb.methods.SOMDY, 'G');
    EXPECT_EQ(sb.outputs.FROPT, 1);
    EXPECT_EQ(sb.outputs.OPOUT, 'Y');
    EXPECT_EQ(sb.autoPlant.PLAST, 91180);
    EXPECT_FLOAT_EQ(sb.autoIrrig.IREFF, 1.0f);
    EXPECT_EQ(sb.treatment.TNAME, "IRRIGATED, 76 CM ROWS");
    EXPECT_EQ(sb.cultivars.CR, "SB");
    EXPECT_FLOAT_EQ(sb.field.YCRD, 0.004f);
    EXPECT_FLOAT_EQ(sb.initial.ICRES, 1200.0f);
    ASSERT_EQ(sb.initial.layers.size(), 9u);
    EXPECT_FLOAT_EQ(sb.initial.layers[8].SH2O, 0.196f);
    EXPECT_EQ(sb.planting.PDATE, 91146);
    EXPECT_EQ(sb.planting.PLME, 'S');
    EXPECT_FLOAT_EQ(sb.planting.PLRS, 76.0f);
    ASSERT_EQ(sb.irrigation.size(), 5u);
    EXPECT_EQ(sb.irrigation[2].IROP, "IR007");
    ASSERT_EQ(sb.fertilizer.size(), 2u);
    EXPECT_FLOAT_EQ(sb.fertilizer[0].FAMN, 20.0f);
    ASSERT_EQ(sb.residue.size(), 1u);
    EXPECT_EQ(sb.residue[0].RCOD, "FE001");  // kept as written; the model reader renames it
    EXPECT_TRUE(sb.chemical.empty());
    ASSERT_EQ(sb.harvest.size(), 1u);
    ASSERT_EQ(sb.soil.layers.size(), 9u);
    EXPECT_FLOAT_EQ(sb.soil.layers[6].props[SSKS], 12.0f);
    EXPECT_FLOAT_EQ(sb.soil.layers[1].props[SLNI], -9.0f);
    EXPECT_FLOAT_EQ(sb.soil.layers[8].second[2], 6.3f);
    EXPECT_FLOAT_EQ(sb.soil.LONG, -91.5f);
    ASSERT_EQ(sb.cultivar.coef.size(), 15u);
    EXPECT_FLOAT_EQ(sb.cultivar.coef[0], 12.83f);
    EXPECT_FLOAT_EQ(sb.cultivar.coef[14], 10.0f);

    const ModelInput deep = read(fixtures_ / "layers20.inp");
    EXPECT_EQ(deep.soil.layers.size(), 20u);
    EXPECT_EQ(deep.initial.layers.size(), 20u);
    const ModelInput fa = read(fixtures_ / "fallow.inp");
    EXPECT_EQ(fa.general.NYERS, 3);
    EXPECT_TRUE(fa.cultivar.coef.empty());
}

// The writer never writes what its reader would take back as another value.
TEST_F(ModelInputTest, WriterKeepsValuesReadable) {
    ModelInput mi = read(fixtures_ / "sb.inp");
    mi.irrigSettings.EFIR = -99.0f;  // F5.3 cannot hold it: fewer decimals
    mi.autoIrrig.IREFF = 12.5f;
    mi.soil.layers[0].props[SLNI] = -99.0f;  // set to -9 on the way out
    ASSERT_EQ(write(mi), "");
    const ModelInput back = read(dir_ / "OUT.INP");
    EXPECT_FLOAT_EQ(back.irrigSettings.EFIR, -99.0f);
    EXPECT_FLOAT_EQ(back.autoIrrig.IREFF, 12.5f);
    EXPECT_FLOAT_EQ(back.soil.layers[0].props[SLNI], -9.0f);

    struct Bad {
        const char* what;
        void (*spoil)(ModelInput&);
    };
    const Bad bads[] = {
        {"PDATE", [](ModelInput& m) { m.planting.PDATE = 100001; }},
        {"SDATE", [](ModelInput& m) { m.general.SDATE = -12345; }},
        {"FLSA", [](ModelInput& m) { m.field.FLSA = 123456.0f; }},
        {"TNAME", [](ModelInput& m) { m.treatment.TNAME = std::string(26, 'X'); }},
        {"SOILS", [](ModelInput& m) { m.files.soils.path = std::string(81, 'D'); }},
        {"coefficients", [](ModelInput& m) { m.cultivar.coef.pop_back(); }},
        {"more events", [](ModelInput& m) { m.harvest.resize(4); }},
    };
    for (const auto& b : bads) {
        ModelInput spoilt = mi;
        b.spoil(spoilt);
        EXPECT_NE(write(spoilt).find(b.what), std::string::npos) << b.what;
    }
}

TEST_F(ModelInputTest, EnvironmentDecimals) {
    ModelInput mi = read(fixtures_ / "fallow.inp");
    struct Case {
        MiEnvironment env;
        const char* text;
    };
    auto env = [](char dc, float dv, char rc, float rv, char xc, float xv, char nc, float nv,
                  char pc, float pv, char cc, float cv) {
        MiEnvironment e;
        e.ODATE = 91100;
        e.EDAY = {dc, dv};
        e.ERAD = {rc, rv};
        e.EMAX = {xc, xv};
        e.EMIN = {nc, nv};
        e.ERAIN = {pc, pv};
        e.ECO2 = {cc, cv};
        e.EDEW = {'A', 0.0f};
        e.EWIND = {'A', 0.0f};
        return e;
    };
    const Case cases[] = {
        {env('M', 1.5f, 'M', 0.9f, 'A', 2.0f, 'A', 1.0f, 'M', 1.1f, 'R', 555.9f),
         "   91100 M1.50 M 0.9 A 2.0 A 1.0 M 1.1 R 555 A 0.0 A 0.0"},
        {env('A', 0.0f, 'M', 0.85f, 'R', -12.0f, 'A', 1.0f, 'M', 0.5f, 'A', 0.0f),
         "   91100 A 0.0 M0.85 R-12. A 1.0 M 0.5 A   0 A 0.0 A 0.0"},
        {env('A', 0.0f, 'A', 1.0f, 'A', 1.0f, 'M', 0.5f, 'M', 0.75f, 'A', 0.0f),
         "   91100 A 0.0 A 1.0 A 1.0 M 0.5 M0.75 A   0 A 0.0 A 0.0"},
        {env('A', 0.0f, 'A', 1.0f, 'R', 35.0f, 'R', -15.0f, 'A', 0.0f, 'A', 0.0f),
         "   91100 A 0.0 A 1.0 R 35. R-15. A 0.0 A   0 A 0.0 A 0.0"},
    };
    for (const auto& c : cases) {
        mi.environment = {c.env};
        ASSERT_EQ(write(mi), "");
        const std::string text = readText("OUT.INP");
        EXPECT_NE(text.find(std::string(c.text) + "\n*HARVEST"), std::string::npos) << c.text;
        const ModelInput back = read(dir_ / "OUT.INP");
        ASSERT_EQ(back.environment.size(), 1u);
        EXPECT_NEAR(back.environment[0].ERAD.value, c.env.ERAD.value, 0.006) << c.text;
        EXPECT_FLOAT_EQ(back.environment[0].ECO2.value, std::trunc(c.env.ECO2.value)) << c.text;
    }
}

TEST_F(ModelInputTest, CultivarRecordsByCropGroup) {
    struct Case {
        const char* crop;
        size_t count;
        const char* record;
    };
    const Case cases[] = {
        {"MZ", 6, "IB0001 TEMPERATE HYBRID IB0001  200.0 0.300 800.0 750.0  8.50 38.90"},
        {"SG", 7, "IB0001 TEMPERATE HYBRID IB0001  200.0  0.30 800.0 750.0   8.5 38.90\n  49.0"},
        {"SU", 6, "IB0001 TEMPERATE HYBRID IB0001 200.0  0.30 800.0  750.  8.50   39."},
        {"XX", 0, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.crop);
        EXPECT_EQ(cultivarLayout(c.crop).count(), c.count);
        ModelInput mi = read(fixtures_ / "sb.inp");
        mi.cultivars.CR = c.crop;
        mi.cultivar = {"IB0001",
                       "TEMPERATE HYBRID",
                       "IB0001",
                       {200.0f, 0.3f, 800.0f, 750.0f, 8.5f, 38.9f, 49.0f}};
        mi.cultivar.coef.resize(c.count);
        ASSERT_EQ(write(mi), "");
        const std::string text = readText("OUT.INP");
        EXPECT_NE(text.find(std::string("*CULTIVAR\n") + c.record + (c.count ? "\n" : "")),
                  std::string::npos);
        EXPECT_TRUE(text.ends_with(std::string("*CULTIVAR\n") + c.record + (c.count ? "\n" : "")));
        const ModelInput back = read(dir_ / "OUT.INP");
        EXPECT_EQ(back.cultivar.coef.size(), c.count);
        // Each coefficient comes back to the decimals of its field.
        const auto decimals = cultivarLayout(c.crop).decimals;
        for (size_t i = 0; i < c.count; ++i) {
            EXPECT_NEAR(back.cultivar.coef[i], mi.cultivar.coef[i],
                        0.5 * std::pow(10.0, -decimals[i]) + 1e-4);
        }
    }
    EXPECT_EQ(cultivarLayout("NT").count(), 15u);  // found across two codes of the legume list
    EXPECT_EQ(cultivarLayout("G5").count(), 15u);
    EXPECT_EQ(cultivarLayout("TN").count(), 9u);
}

TEST_F(ModelInputTest, MalformedRecordIsAKeyedErrorWithItsLine) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    std::string text = readText(fixtures_ / "sb.inp");
    // The planting record is line 47 of the fixture; spoil its date.
    const size_t at = text.find("   91146   -99");
    ASSERT_NE(at, std::string::npos);
    text.replace(at + 3, 5, "91x46");
    std::ofstream("BAD.INP") << text;
    EXPECT_EXIT(
        {
            if (!std::freopen("/dev/null", "r", stdin)) std::abort();
            ::dup2(2, 1);
            read(dir_ / "BAD.INP");
        },
        testing::ExitedWithCode(99), "File: BAD.INP   Line:    47   Error key: IPRUN");
}

// The soil table's faults are errors of the line that holds them: a 21st
// layer where the line closing the table should be, a layer of no
// thickness, and a second table whose depths are not the first's.
TEST_F(ModelInputTest, SoilTableFaultsNameTheirLine) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    const std::vector<std::string> fixture = vortatest::lines(readText(fixtures_ / "layers20.inp"));
    size_t soil = 0;
    while (soil < fixture.size() && fixture[soil] != "*SOIL") ++soil;
    ASSERT_LT(soil + 24, fixture.size());
    const size_t first = soil + 4, closing = first + 20;  // 0-based lines
    ASSERT_TRUE(fixture[closing].find_first_not_of(' ') == std::string::npos);
    struct Case {
        const char* what;
        size_t line;
        std::string text;
        const char* pattern;
    } cases[] = {
        {"a 21st layer", closing, "  190." + fixture[closing - 1].substr(6), "Field: SLB"},
        {"a layer of no thickness", first + 3, fixture[first + 2], "Field: SLB"},
        {"a second table off the first's depths", closing + 2,
         "   11." + fixture[closing + 2].substr(6), "Field: SLB"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<std::string> text = fixture;
        text[c.line] = c.text;
        std::ofstream out("BAD.INP");
        for (const std::string& l : text) out << l << "\n";
        out.close();
        EXPECT_KEYED(read(dir_ / "BAD.INP"),
                     std::string(c.pattern) + "(.|\n)*File: BAD.INP   Line: +" +
                         std::to_string(c.line + 1) + "   Error key: IPRUN");
    }
}
