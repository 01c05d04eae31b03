// The cereal species file: the built-in values, the reading by key and the
// file written when it is missing.
#include <gtest/gtest.h>

#include "cereal/species.hpp"
#include "vorta/testing.hpp"

namespace {

namespace fs = std::filesystem;

struct Values {
    cereal::CRPSPE spe;
    cereal::CRPPHN phen;
    bool operator==(const Values&) const = default;
};

Values defaults(const char* crop) {
    Values v;
    cereal::speciesDefaults(crop, v.spe, v.phen);
    return v;
}

Values read(const char* crop, const std::string& name, const std::string& dir = "") {
    Values v;
    fortio::Units units;
    cereal::IPSPEC(units, name, dir, crop, v.spe, v.phen);
    return v;
}

class SpeciesTest : public vortatest::ScratchDirTest {};

}  // namespace

// The sample tree's species files are what the model writes for a missing
// one, and read back as the built-in values.
TEST_F(SpeciesTest, SampleFilesAreTheBuiltInValues) {
    for (const char* crop : {"MZ", "WH", "BA", "SG", "ML"}) {
        SCOPED_TRACE(crop);
        const std::string name = std::string(crop) + "SRV980.SPE";
        const fs::path sample = vortatest::sourceRoot() / "data" / "VORTA35" / "GENOTYPE" / name;
        const Values v = defaults(crop);
        EXPECT_EQ(cereal::speciesFileText(crop, v.spe, v.phen), vortatest::readText(sample));
        fs::copy_file(sample, name);
        EXPECT_EQ(read(crop, name), v);
    }
    const Values wheat = defaults("WH");
    EXPECT_FLOAT_EQ(wheat.spe.SDSZ, 0.0284f);
    EXPECT_FLOAT_EQ(wheat.phen.TOPT, 15.0f);
    EXPECT_EQ(wheat.phen.TYPE, 2);
    EXPECT_FLOAT_EQ(wheat.spe.CO2Y[9], 1.50f);
    EXPECT_FLOAT_EQ(defaults("ML").phen.BASE, 10.0f);
    EXPECT_FLOAT_EQ(defaults("MZ").spe.CO2Y[1], 0.81f);
}

TEST_F(SpeciesTest, ReadingByKey) {
    struct Case {
        const char* what;
        std::string lines;
        void (*expect)(Values&);  // the changes from the built-in values
    };
    const Case cases[] = {
        {"only a TOPT line", "MZ OPT   TOPT   31.5\n", [](Values& v) { v.phen.TOPT = 31.5f; }},
        {"a key in lower case is not one", "MZ OPT   topt   31.5\n", [](Values&) {}},
        {"a key one column off is not one", "MZ OPT    TOPT  31.5\n", [](Values&) {}},
        {"a key twice: the later line", "MZ OPT   BASE    6.0\nMZ OPT   BASE    7.5\n",
         [](Values& v) { v.phen.BASE = 7.5f; }},
        {"crop code and OPT are not checked", "XXXXXXXXXRWMX   0.05\n",
         [](Values& v) { v.spe.RWMX = 0.05f; }},
        {"the CO2 table value by value",
         "MZ OPT   CO2X      0  200  300  400  500  600  700  800  900 9999\n"
         "MZ OPT   CO2Y   0.00 0.80 1.00 1.05 1.07 1.10 1.15 1.20 1.25 1.30\n",
         [](Values& v) {
             v.spe.CO2X = {0, 200, 300, 400, 500, 600, 700, 800, 900, 9999};
             v.spe.CO2Y = {0, 0.8f, 1, 1.05f, 1.07f, 1.1f, 1.15f, 1.2f, 1.25f, 1.3f};
         }},
        {"the method", "MZ OPT   TYPE      2\n", [](Values& v) { v.phen.TYPE = 2; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        vortatest::writeText("MZSRV980.SPE", "*SPECIES DATA: MZ\n! a comment\n" + c.lines);
        Values expected = defaults("MZ");
        c.expect(expected);
        EXPECT_EQ(read("MZ", "MZSRV980.SPE"), expected);
    }
}

// A line that names a key holds every value of it, readable and in its
// range; the CO2 levels ascend and the optimum temperature lies above the
// base one.  Each fault is a keyed error naming the file, line and field.
TEST_F(SpeciesTest, BadValuesAreKeyedErrors) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    struct Case {
        const char* what;
        std::string lines;  // from line 3
        const char* report;
    };
    const Case cases[] = {
        {"a value that does not read", "MZ OPT   SDSZ   abc\n", "Field: SDSZ(.|\n)*Line:     3"},
        {"a CO2Y line cut in a value",
         "MZ OPT   CO2Y   0.00 0.81 1.00 1.03 1.06 1.10 1.13 1.1\n",
         "Field: CO2Y 9(.|\n)*Line:     3"},
        {"CO2 levels all 0", "MZ OPT   CO2X      0    0    0    0    0    0    0    0    0    0\n",
         "Field: CO2X 1 and 2(.|\n)*out of order(.|\n)*Line:     3"},
        {"an optimum below the base temperature", "MZ OPT   BASE   10.0\nMZ OPT   TOPT    8.0\n",
         "Field: BASE TOPT(.|\n)*Line:     4"},
        {"a value 1e30", "MZ OPT   RWMX  1.E30\n", "Field: RWMX(.|\n)*Line:     3"},
        {"a thermal-time method 7", "MZ OPT   TYPE      7\n", "Field: TYPE(.|\n)*Line:     3"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        vortatest::writeText("MZSRV980.SPE", "*SPECIES DATA: MZ\n! a comment\n" + c.lines);
        EXPECT_KEYED(read("MZ", "MZSRV980.SPE"),
                     std::string(c.report) + "(.|\n)*Error key: IPSPEC");
    }
}

// A missing file is written with the crop's values, in the directory of
// the species line; one that cannot be written leaves the run going on
// with the built-in values.
TEST_F(SpeciesTest, MissingFile) {
    ::setenv("VORTA_DRIVE_C", dir_.c_str(), 1);
    fs::create_directories(dir_ / "VORTA35" / "GENOTYPE");
    EXPECT_EQ(read("WH", "WHSRV980.SPE", "C:\\VORTA35\\GENOTYPE\\"), defaults("WH"));
    const fs::path written = dir_ / "VORTA35" / "GENOTYPE" / "WHSRV980.SPE";
    const Values wheat = defaults("WH");
    EXPECT_EQ(vortatest::readText(written), cereal::speciesFileText("WH", wheat.spe, wheat.phen));
    EXPECT_NE(vortatest::readText(written).find("WH OPT   CO2X      0  220  330"),
              std::string::npos);

    vortatest::writeText("FILE", "a regular file\n");
    EXPECT_EQ(read("BA", "BASRV980.SPE", "FILE/"), defaults("BA"));
    EXPECT_FALSE(fs::exists("FILE/BASRV980.SPE"));
    ::unsetenv("VORTA_DRIVE_C");
}
