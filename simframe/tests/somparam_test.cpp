// The organic matter parameter file: the default file as written, and a
// user's file read back.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "vorta/testing.hpp"

#include "fortio/units.hpp"
#include "simframe/soil/somparam.hpp"

using namespace simframe;

namespace {

// The string must be at most 56 characters long: the subtraction is unsigned, so a longer one
// would wrap to a huge count and make the string constructor throw. A lone "!" gets 55 spaces.
std::string pad56(const std::string& s) {
    return s + std::string(56 - s.size(), ' ');
}

// The default file, line by line.
std::string defaultFile() {
    const std::vector<std::string> comments = {
        "! Model parameter file which externalizes many of the",
        "! coefficients needed for simulating the decomposition",
        "! of soil organic matter (1 pool) and organic matter",
        "! added as residue or manure (3 pools). If SOILN980.PAR",
        "! does not exist in the data directory, it is created",
        "! upon the first run of the model. Definitions follow:",
        "!",
        "! DMINR: Potential decomposition rate of SOM pool.",
        "!        Default value is .8300E-04 per day.",
        "! RTCNR: C/N ratio of initial root residue.",
        "!        Default = 40.0.",
        "! DSNCV: Depth to which soil C (SCDD) and total N (SNDD)",
        "!        values are integrated for output to CARBON.OUT.",
        "!        Default value is 20.0 cm.",
        "! RE001: First 3 values are the potential decomposition",
        "!        rates of the carbohydrate, cellulose, and",
        "!        lignin pools; next 3 values are the relative",
        "!        proportions of carbohydrate, cellulose, and",
        "!        lignin in the residue or manure dry matter.",
        "!        Defaults=.2000 .0500 .0095 .2000 .7000 .1000",
        "!        Up to 9 different residue or manure types can",
        "!        be defined.",
    };
    // The comment lines are padded to 56 characters and the rest are not. The text is compared
    // whole with the written file, so trailing blanks and empty lines count.
    std::string text = "*SOIL NITROGEN PARAMETER FILE\n\n";
    for (const auto& c : comments) text += pad56(c) + "\n";
    text += "\n*CHARACTERISTICS\n@C VARIABLE      VALUE\n";
    text += "VR DMINR        0.8300E-04\n";
    text += "VR RTCNR         40.0\n";
    text += "VR DSNCV         20.0\n";
    // The key stays five characters wide only while k is a single digit. All nine rows carry the
    // same values, so an unmodified file gives the same result for each code.
    for (int k = 1; k <= 9; ++k) {
        text += "VR RE00" + std::to_string(k) +
                "        0.2000  0.0500  0.0095  0.2000  0.7000  0.1000\n";
    }
    return text;
}

struct Params {
    float DMINR = 0;
    SOMPAR par;
};

// Each call opens its own Units, so no unit state carries over from one read to the next. The path
// is not an argument; the tests look for the file in the fixture's directory.
Params read(const std::string& code) {
    fortio::Units units;
    Params p;
    IPSOLN(units, code, p.DMINR, p.par);
    return p;
}

// The label tells apart the several calls of one test when an expectation fails.
void expectDefaults(const Params& p, const std::string& what) {
    EXPECT_FLOAT_EQ(p.DMINR, 8.3E-05f) << what;
    EXPECT_FLOAT_EQ(p.par.RTCNR, 40.0f) << what;
    EXPECT_FLOAT_EQ(p.par.DSNCV, 20.0f) << what;
    EXPECT_FLOAT_EQ(p.par.KCARB, 0.2f) << what;
    EXPECT_FLOAT_EQ(p.par.KCELL, 0.05f) << what;
    EXPECT_FLOAT_EQ(p.par.KLIGN, 0.0095f) << what;
    EXPECT_FLOAT_EQ(p.par.PCARB, 0.2f) << what;
    EXPECT_FLOAT_EQ(p.par.PCELL, 0.7f) << what;
    EXPECT_FLOAT_EQ(p.par.PLIGN, 0.1f) << what;
}

}  // namespace

class SomParamFile : public vortatest::ScratchDirTest {};

// The first read has to come before anything is written to the directory, since it is the missing
// file that triggers the writing.
TEST_F(SomParamFile, MissingFileIsWrittenWithTheDefaults) {
    const Params p = read("RE001");
    expectDefaults(p, "first run");
    EXPECT_EQ(vortatest::readText(dir_ / "SOILN980.SOL"), defaultFile());
    // Nothing else is left in the directory (no temporary file).
    size_t files = 0;
    for ([[maybe_unused]] const auto& e : std::filesystem::directory_iterator(dir_)) ++files;
    EXPECT_EQ(files, 1u);
    // The written file reads back as the defaults.
    expectDefaults(read("RE001"), "default file read");
    // As the RE rows are identical, this shows that RE005 is accepted, not which row supplied the
    // values.
    expectDefaults(read("RE005"), "default file read, RE005");
}

TEST_F(SomParamFile, ChangedValuesAreRead) {
    struct Case {
        const char* what;
        std::string line;  // replaces the line of the key in the default file
        std::string code;
        Params expected;
    };
    // Builds an expected result from the defaults plus one change, so each case also checks that
    // the other parameters are left alone.
    const auto with = [](auto change) {
        Params p;
        p.DMINR = 8.3E-05f;
        // The initialiser is positional: the six values of an RE row in file order, then RTCNR and
        // DSNCV. Reordering the members of SOMPAR would silently shift them.
        p.par = {0.2f, 0.05f, 0.0095f, 0.2f, 0.7f, 0.1f, 40.0f, 20.0f};
        change(p);
        return p;
    };
    // Implied decimals apply to the RE rows: a bare 2 becomes 2 / 10000 = 0.0002, whereas DSNCV 30
    // stays 30. After the unreadable x.y, KCARB keeps 0.2 but the next field is still read as
    // 0.04.
    const std::vector<Case> cases = {
        {"DMINR with an exponent", "VR DMINR        1.2000E-04", "RE001",
         with([](Params& p) { p.DMINR = 1.2E-04f; })},
        {"RTCNR", "VR RTCNR         25.0", "RE001", with([](Params& p) { p.par.RTCNR = 25.0f; })},
        {"DSNCV without a point", "VR DSNCV         30", "RE001",
         with([](Params& p) { p.par.DSNCV = 30.0f; })},
        {"RE002 read for RE002", "VR RE002        0.3000  0.0600  0.0100  0.3000  0.6000  0.1000",
         "RE002",
         with([](Params& p) { p.par = {0.3f, 0.06f, 0.01f, 0.3f, 0.6f, 0.1f, 40.0f, 20.0f}; })},
        {"RE002 not read for RE001",
         "VR RE002        0.3000  0.0600  0.0100  0.3000  0.6000  0.1000", "RE001",
         with([](Params&) {})},
        {"a value without a point has 4 implied decimals",
         "VR RE001        2       0.0500  0.0095  0.2000  0.7000  0.1000", "RE001",
         with([](Params& p) { p.par.KCARB = 0.0002f; })},
        {"a key in lower case is not recognised",
         "VR re001        0.9000  0.9000  0.9000  0.9000  0.9000  0.9000", "RE001",
         with([](Params&) {})},
        {"a value that does not convert keeps the default",
         "VR RE001        x.y     0.0400  0.0095  0.2000  0.7000  0.1000", "RE001",
         with([](Params& p) { p.par.KCELL = 0.04f; })},
    };
    for (const Case& c : cases) {
        std::string text = defaultFile();
        // Skips "VR " and takes the five-character key, for instance DMINR.
        const std::string key = c.line.substr(3, 5);
        // The default file holds only upper-case keys, so the lower-case case must look up the row
        // it replaces under RE001.
        const std::string upper = key == "re001" ? "RE001" : key;
        // The "VR " prefix keeps the search from stopping at the comment lines, which also name
        // the keys.
        const size_t at = text.find("VR " + upper);
        ASSERT_NE(at, std::string::npos) << c.what;
        // The replaced length ends before the newline, so the following row stays on its own line
        // even when the new text is shorter or longer.
        text.replace(at, text.find('\n', at) - at, c.line);
        vortatest::writeText(dir_ / "SOILN980.SOL", text);
        const Params p = read(c.code);
        EXPECT_FLOAT_EQ(p.DMINR, c.expected.DMINR) << c.what;
        EXPECT_EQ(p.par, c.expected.par) << c.what;
    }
    // A file without any parameter line leaves every default.
    vortatest::writeText(dir_ / "SOILN980.SOL", "*SOIL NITROGEN PARAMETER FILE\n! nothing\n");
    expectDefaults(read("RE003"), "empty file");
}
