// The reader of the retrieved-profile file: the fields of its three kinds
// of line, the presets, the "#" cleaning, the classification by column, and
// the files it refuses.
#include <fstream>
#include <string>

#include "soilbuild/humuskit.hpp"
#include "soilbuild/stages.hpp"
#include "console.hpp"
#include "vorta/keyscreen.hpp"
#include "vorta/testing.hpp"

namespace {

using soiltest::Console;

using soilbuild::Session;
using soilbuild::soil_data;
using soilbuild::Tcio;

// Year, latitude, longitude and country, in that order. The name is in mixed case on purpose:
// AWholeDump expects KENYA, so the reader's upper-casing is tested with it.
const char kSite[] = "91,-1.25,36.80,Kenya\n";
// Columns 1-22 are the comma fields (the first text has its 7 characters); the classification begins in column 23.
const char kProfile[] = "KEN0017,03,1.5,3,4,B#,fine loamy, mixed oxic paleustalf  \n";
// Fifteen comma fields: number, upper and lower depth, horizon, root, clay, silt, sand, carbon,
// alsat, pH, density, coarse, cec and pH buffer. Clay, silt and sand add up to 100, so the
// bad-value cases can start from this line and change one thing at a time.
const char kLayer1[] = " 1,  0, 15,A1,M#,20.0,40.0,40.0, 1.00,-99.0, 6.5, 1.45,  0.0, 12.0,-99.0\n";
// Its upper depth, 15, equals the lower depth of kLayer1, so the two lines can follow each other
// in one dump. The "##" pairs are horizon and root fields with nothing in them.
const char kLayer2[] = " 2, 15, 40,##,##,25.0,35.0,40.0, 0.60, 2.0, 6.2, 1.50, 5.0, 10.0, 6.8\n";

// Each test runs with a scratch directory from the base class, because the reader takes no path
// and the dump is written under a relative name.
class ReadascTest : public vortatest::ScratchDirTest {
  protected:
    soil_data d;
    // The stream is a temporary, so it is flushed and closed when the statement ends and the
    // reader sees the complete text. A second call replaces the earlier dump, which the case loops
    // rely on.
    void dump(const std::string& text) { std::ofstream("ASCDUMP.dat", std::ios::binary) << text; }
};

TEST_F(ReadascTest, AWholeDump) {
    dump(std::string(kSite) + kProfile + kLayer1 + kLayer2);
    d.profile = "00";
    Console con;
    ASSERT_EQ(soilbuild::readasc(con.s, d), 1);
    EXPECT_EQ(d.year, 91);
    EXPECT_FLOAT_EQ(d.latitude, -1.25f);
    EXPECT_FLOAT_EQ(d.longitude, 36.8f);
    EXPECT_EQ(d.country, "KENYA");
    // The next four values match no field of the dump text; they are what the record holds when
    // the file says nothing about them.
    EXPECT_EQ(d.institute, "TL");
    EXPECT_EQ(d.site, "UNKNOWN");
    EXPECT_EQ(d.local_class, "UNKNOWN");
    EXPECT_EQ(d.texture, "-99");
    EXPECT_EQ(d.slope, 3);
    EXPECT_EQ(d.permeability, 3);
    EXPECT_EQ(d.drainage, 4);
    // The colour keeps its "#", while the horizon and root fields of the layers are cleaned of it.
    EXPECT_EQ(d.colour, "B#");
    EXPECT_EQ(d.classification, "FINE LOAMY, MIXED OXIC PALEUSTALF");
    ASSERT_EQ(d.layers, 2);
    EXPECT_EQ(d.upper[1], 15);
    EXPECT_EQ(d.lower[1], 40);
    EXPECT_EQ(d.horizon[0], "A1");
    EXPECT_EQ(d.root[0], "M");
    // Cleaning differs by field: a horizon of "##" becomes two blanks and keeps its width, but a
    // root of "##" ends up empty, just as "M#" becomes "M".
    EXPECT_EQ(d.horizon[1], "  ");
    EXPECT_EQ(d.root[1], "");
    EXPECT_FLOAT_EQ(d.clay[0], 20);
    EXPECT_FLOAT_EQ(d.silt[0], 40);
    EXPECT_FLOAT_EQ(d.sand[0], 40);
    EXPECT_FLOAT_EQ(d.carbon[0], 1);
    EXPECT_FLOAT_EQ(d.alsat[0], -99);
    EXPECT_FLOAT_EQ(d.ph[0], 6.5f);
    EXPECT_FLOAT_EQ(d.density[0], 1.45f);
    EXPECT_FLOAT_EQ(d.coarse[1], 5);
    EXPECT_FLOAT_EQ(d.cec[0], 12);
    EXPECT_FLOAT_EQ(d.phbuffer[1], 6.8f);
    // A layer line has no column for ksat or nitrogen, so both stay at -99 after a successful
    // read.
    EXPECT_FLOAT_EQ(d.ksat[0], -99);
    EXPECT_FLOAT_EQ(d.nitrogen[1], -99);
}

TEST_F(ReadascTest, FieldsThatDoNotMatch) {
    const struct {
        const char* what;
        std::string site, profile;
        const char* country;
        const char* classification;
    } cases[] = {
        {"a two-word country is its first word", "91,1.0,2.0,Costa Rica\n", kProfile, "COSTA",
         "FINE LOAMY, MIXED OXIC PALEUSTALF"},
        {"a short profile line has no classification", kSite, "KEN0017,03,1.5,3,4,B#\n", "KENYA", ""},
        {"the classification stops at 50 characters", kSite,
         "KEN0017,03,1.5,3,4,B#," + std::string(60, 'x') + "\n", "KENYA", nullptr},
    };
    for (const auto& c : cases) {
        dump(c.site + c.profile + kLayer1);
        soil_data r;
        Console con;
        ASSERT_EQ(soilbuild::readasc(con.s, r), 1) << c.what;
        EXPECT_EQ(r.country, c.country) << c.what;
        // A null classification stands for fifty capital X's: the case writes sixty small ones,
        // and the reader cuts them at 50 and upper-cases them. The short profile line ends at
        // column 21, before the classification starts, and so gives an empty text.
        EXPECT_EQ(r.classification, c.classification ? c.classification : std::string(50, 'X')) << c.what;
    }
}

// A value that is no number, out of its range, or a line with a field left
// out refuses the file, naming the line and the field; the record keeps
// no layer of it.
TEST_F(ReadascTest, BadValuesAreRefusedNamingTheLineAndField) {
    const std::string head = std::string(kSite) + kProfile;
    const struct {
        const char* what;
        std::string text;
        const char* message;
    } cases[] = {
        {"a value that does not parse", head + " 1,  0, 15,A1,M#,20.0,abc,40.0, 1.00,-99.0, 6.5, 1.45,  0.0, 12.0,-99.0\n",
         "ASCDUMP.dat line 3, silt: \"abc\" not a number"},
        {"inf for a value", head + " 1,  0, 15,A1,M#,20.0,40.0,40.0, inf,-99.0, 6.5, 1.45,  0.0, 12.0,-99.0\n",
         "line 3, org. carbon: \"inf\" not a number"},
        {"nan for a value", head + " 1,  0, 15,A1,M#,20.0,40.0,40.0, 1.00,-99.0, nan, 1.45,  0.0, 12.0,-99.0\n",
         "line 3, pH: \"nan\" not a number"},
        {"a field left out", head + " 1,  0, 15,A1,M#,20.0,40.0,40.0, 1.00, 6.5, 1.45,  0.0, 12.0,-99.0\n",
         "line 3: 14 fields, 15 expected"},
        {"clay, silt and sand of 130 %", head + " 1,  0, 15,A1,M#,50.0,40.0,40.0, 1.00,-99.0, 6.5, 1.45,  0.0, 12.0,-99.0\n",
         "line 3, clay+silt+sand: 130 % is above 100 %"},
        {"a zero-thickness layer", head + " 1, 15, 15,A1,M#,20.0,40.0,40.0, 1.00,-99.0, 6.5, 1.45,  0.0, 12.0,-99.0\n",
         "line 3, lower depth: 15 is not below the top, 15"},
        {"a depth going backwards", head + kLayer1 + " 2, 10, 40,##,##,25.0,35.0,40.0, 0.60, 2.0, 6.2, 1.50, 5.0, 10.0, 6.8\n",
         "line 4, upper depth: 10 is above"},
        {"a bulk density of 1e30", head + " 1,  0, 15,A1,M#,20.0,40.0,40.0, 1.00,-99.0, 6.5, 1e30,  0.0, 12.0,-99.0\n",
         "line 3, bulk density: \"1e30\" not in 0.1 to 3"},
        {"a number longer than its field", head + " 1,  0, 15,A1,M#,20.0,40.0,40.0, 1.00,-99.0, 6.5, 1.45,  0.0, 12.0," + std::string(300, '9') + "\n",
         "line 3, buffer pH: \"99999999..\" not a number"},
        {"a year that is no number", "TL,0,0,Kenya\n" + std::string(kProfile) + kLayer1,
         "line 1, year: \"TL\" not a number"},
    };
    for (const auto& c : cases) {
        dump(c.text);
        soil_data r;
        Console con;
        // The key is queued before the call because the test gets no chance to type while readasc
        // is running.
        con.ks.type({"Enter"});
        EXPECT_EQ(soilbuild::readasc(con.s, r), 0) << c.what;
        // A substring is compared, so a case may leave out the start of the message. The quoted
        // value can be shortened too: 300 nines are shown as eight and two points.
        EXPECT_NE(con.errRow().find(c.message), std::string::npos) << c.what << ": " << con.errRow();
    }
}

TEST_F(ReadascTest, RefusedFiles) {
    std::string many = std::string(kSite) + kProfile;
    // The layers join without gaps, 0-10, 10-20 and on to 150-160, so their number is the one
    // thing the reader can object to. A formatted line takes 73 characters, within the 96 of the
    // buffer.
    for (int i = 1; i <= 16; ++i) {
        char line[96];
        std::snprintf(line, sizeof line, "%2d,%3d,%3d,A1,M#,20.0,40.0,40.0, 1.00,-99.0, 6.5, 1.45,  0.0, 12.0,-99.0\n",
                      i, (i - 1) * 10, i * 10);
        many += line;
    }
    const struct {
        const char* what;
        // Used as a flag: any non-null value has the text written, and the name is ASCDUMP.dat
        // whatever the string says.
        const char* file;  // nullptr: no dump
        std::string text;
        const char* message;
    } cases[] = {
        {"no dump", nullptr, "", "*** ERROR - Retrieved ASCII file not found"},
        {"layers 1, 2, 4", "x",
         std::string(kSite) + kProfile + kLayer1 + kLayer2 +
             " 4, 40, 60,B1,F#,25.0,35.0,40.0, 0.60, 2.0, 6.2, 1.50, 5.0, 10.0, 6.8\n",
         "*** ERROR - layer information in ASCII file out of order"},
        {"no layer line", "x", std::string(kSite) + kProfile, "*** ERROR - 0 layers in ASCII file, 1 to 15 can be used"},
        {"16 layer lines", "x", many, "*** ERROR - 16 layers in ASCII file, 1 to 15 can be used"},
    };
    for (const auto& c : cases) {
        // The scratch directory serves the whole test, so a dump from an earlier case has to go
        // first; otherwise the "no dump" case would depend on its place in the table.
        std::remove("ASCDUMP.dat");
        if (c.file) dump(c.text);
        soil_data r;
        Console con;
        con.ks.type({"Enter"});
        EXPECT_EQ(soilbuild::readasc(con.s, r), 0) << c.what;
        EXPECT_NE(con.errRow().find(c.message), std::string::npos) << c.what << ": " << con.errRow();
        if (c.file) {
            EXPECT_TRUE(std::ifstream("ASCDUMP.dat").good()) << c.what << ": the dump is kept";
        }
    }
}

}  // namespace
