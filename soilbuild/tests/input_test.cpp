// The manual input, review and edit screens under key lists: a profile
// typed on every screen against the same profile read from a retrieved
// file, the edges of each screen (counts, ranges, the sum of clay and
// silt, the pH warning, the Al saturation above pH 5.5, the change of one
// layer), the mineralization factor, the review and the edit menu.
#include <functional>
#include <string>
#include <vector>

#include "console.hpp"
#include "manual_entry.hpp"
#include "soilbuild/input.hpp"
#include "soilbuild/stages.hpp"
#include "vorta/keyscreen.hpp"
#include "vorta/testing.hpp"

namespace {

using soiltest::Console;

namespace fs = std::filesystem;
using soilbuild::Session;
using soilbuild::soil_data;
using soilbuild::Tcio;

// The test that writes ASCDUMP.dat uses a bare relative name, so it relies on the scratch
// directory of the base class being the current one. The fixture adds no state; each test builds
// its own consoles and records.
class InputTest : public vortatest::ScratchDirTest {};

// Every field of two records, named where they differ.
void expectSameRecord(const soil_data& a, const soil_data& b) {
    // The checks are EXPECT and not ASSERT, so one run reports each field that differs instead of
    // stopping at the first.
    EXPECT_EQ(a.country, b.country);
    EXPECT_EQ(a.institute, b.institute);
    EXPECT_EQ(a.site, b.site);
    EXPECT_EQ(a.latitude, b.latitude);
    EXPECT_EQ(a.longitude, b.longitude);
    EXPECT_EQ(a.year, b.year);
    EXPECT_EQ(a.layers, b.layers);
    EXPECT_EQ(a.slope, b.slope);
    EXPECT_EQ(a.drainage, b.drainage);
    EXPECT_EQ(a.permeability, b.permeability);
    EXPECT_EQ(a.colour, b.colour);
    EXPECT_EQ(a.classification, b.classification);
    EXPECT_EQ(a.local_class, b.local_class);
    EXPECT_EQ(a.texture, b.texture);
    EXPECT_EQ(a.profile, b.profile);
    EXPECT_EQ(a.mineralization, b.mineralization);
    // The bound is a's layer count, and slots above it are not compared. When the counts differ,
    // the check on layers has already failed, but the loop still runs over a's layers.
    for (size_t i = 0; i < static_cast<size_t>(a.layers); ++i) {
        SCOPED_TRACE("layer " + std::to_string(i + 1));
        EXPECT_EQ(a.upper[i], b.upper[i]);
        EXPECT_EQ(a.lower[i], b.lower[i]);
        EXPECT_EQ(a.horizon[i], b.horizon[i]);
        EXPECT_EQ(a.root[i], b.root[i]);
        // The numeric columns go through a table so that a failure can print the column's name;
        // the trace above adds the layer number, counted from 1.
        const struct {
            const char* name;
            float x, y;
        } values[] = {{"clay", a.clay[i], b.clay[i]},         {"silt", a.silt[i], b.silt[i]},
                      {"sand", a.sand[i], b.sand[i]},         {"coarse", a.coarse[i], b.coarse[i]},
                      {"carbon", a.carbon[i], b.carbon[i]},   {"density", a.density[i], b.density[i]},
                      {"ph", a.ph[i], b.ph[i]},               {"phbuffer", a.phbuffer[i], b.phbuffer[i]},
                      {"alsat", a.alsat[i], b.alsat[i]},      {"ksat", a.ksat[i], b.ksat[i]},
                      {"nitrogen", a.nitrogen[i], b.nitrogen[i]}, {"cec", a.cec[i], b.cec[i]}};
        // The floats are compared exactly. That is right here because both sides should come from
        // the same decimal text or the same subtraction, and it also lets the missing value match
        // only itself.
        for (const auto& v : values) EXPECT_EQ(v.x, v.y) << v.name;
    }
}

// The record of the manual entry's keys, typed on the console.
soil_data typedProfile(Console& con) {
    // All keys are queued before any screen runs; the screens then take them one after another. A
    // screen that asks one question more or less shifts the rest of the list, so an error early on
    // shows up in later fields.
    manualentry::type(con.ks, manualentry::inuserKeys());
    soil_data d;
    soilbuild::getcrop(d);
    // EXPECT is needed here because the function returns a value, and the ASSERT macros can only
    // be used in functions returning void. A failed entry therefore still hands its record to the
    // caller.
    EXPECT_EQ(soilbuild::inuser(con.s, d), 1);
    EXPECT_TRUE(con.keysUsed());
    return d;
}

// Two independent paths must end in the same record: the keys through inuser, and the dump text
// through readasc. Both records pass through getcrop first, so whatever that call sets cannot make
// them differ, and the mineralization factor, which neither the keys nor the dump lines give, is
// compared on equal terms.
TEST_F(InputTest, AProfileTypedOnEveryScreenIsTheRecordOfTheSameDump) {
    Console con;
    const soil_data typed = typedProfile(con);

    // The file has to exist before readasc runs. A layer line of kDump has a single -99 column,
    // while conductivity, total nitrogen and pH in buffer were all typed as -99, so the match also
    // requires that values the file has no column for end up as missing.
    vortatest::writeText("ASCDUMP.dat", manualentry::kDump);
    Console reader;
    soil_data read;
    soilbuild::getcrop(read);
    // A failed read would leave a half-filled record, and comparing it would only bury the real
    // failure, so the test stops here.
    ASSERT_EQ(soilbuild::readasc(reader.s, read), 1);
    expectSameRecord(typed, read);
    // And what the keys say.
    EXPECT_EQ(typed.institute, "TL");
    // Fixed values are checked as well because the comparison alone would pass if both paths made
    // the same mistake. The country was typed as Testland and the classification in lower case;
    // both are kept in upper case.
    EXPECT_EQ(typed.country, "TESTLAND");
    EXPECT_EQ(typed.classification, "FINE-LOAMY, MIXED, MESIC TYPIC HAPLUDALF");
    // Thicknesses are typed and depths are stored: 15 and then 25 cm give layer 2 the depths 15 to
    // 40.
    EXPECT_EQ(typed.lower[1], 40);
    // The keys first give layer 2 a carbon of 6.0, then answer N, choose layer 2 and type 0.60, so
    // 6.0 here would mean that the correction was lost.
    EXPECT_FLOAT_EQ(typed.carbon[1], 0.6f) << "layer 2 changed alone";
    // Sand is never typed; it is what clay and silt leave of 100, here 100 - 24 - 38 = 38.
    EXPECT_FLOAT_EQ(typed.sand[1], 38.0f);
    EXPECT_EQ(typed.ksat[0], soilbuild::kMissing);
    // Shown while "2" and ENTER were typed.
    EXPECT_EQ(con.shown("Enter layer number of value you wish to change (0 for ALL) : "), 2);
}

// Fifteen layers fit every screen: the prompts, the lists, the table of
// the fractions and the review end above the Esc line.
TEST_F(InputTest, FifteenLayersFitEveryScreen) {
    // Nine ENTERs pass the fields in front of the layer count: country, institute, site, latitude,
    // longitude, year, classification, local classification and texture. Their starting values are
    // good enough for this test.
    std::vector<std::string> keys(9, "Enter");
    // After the count and its Y come the slope and colour screen (two ENTERs and Y), then
    // permeability and drainage (one ENTER and Y for each).
    keys.insert(keys.end(), {"15", "Enter", "Y", "Enter", "Enter", "Y", "Enter", "Y", "Enter", "Y"});
    // Appends the answers of one item screen: the same value for each of the 15 layers, then the
    // closing keys. Y accepts the list, and an x after it passes a screen that only waits for a
    // key. The calls must follow the order in which inuser runs its screens.
    const auto everyLayer = [&](const std::string& value, std::vector<std::string> after) {
        for (int i = 0; i < 15; ++i) keys.insert(keys.end(), {value, "Enter"});
        keys.insert(keys.end(), after.begin(), after.end());
    };
    // Fifteen layers of 10 cm end at 150 cm, the depth checked below for the last layer.
    everyLayer("10", {"Y"});                                      // thicknesses
    everyLayer("a", {"Y"});                                       // horizons
    everyLayer("20", {"Y"});                                      // clay
    // Clay 20 and silt 30 leave 50 % sand in every layer; the x passes the table of the three
    // fractions.
    everyLayer("30", {"Y", "x"});                                 // silt and the table
    // The values go, in this order, to coarse fractions, organic carbon, bulk density,
    // conductivity, total nitrogen and pH in water. The last one, 6, matters later: it is above
    // 5.5, so no Al saturation is asked for.
    for (const char* v : {"0", "1", "1.4", "2", "0.1", "6"}) everyLayer(v, {"Y"});  // to the pH in water
    // The buffer pH of 5 is below 5.5 and still brings up no Al question, because the pH in water
    // decides that. The x answers the pause of the Al screen.
    everyLayer("5", {"Y", "x"});                                  // pH in buffer; Al asks nothing
    everyLayer("9", {"Y"});                                       // CEC
    for (int i = 0; i < 15; ++i) keys.insert(keys.end(), {"f", "Enter"});  // roots
    keys.push_back("Y");
    Console con;
    manualentry::type(con.ks, keys);
    soil_data d;
    ASSERT_EQ(soilbuild::inuser(con.s, d), 1);
    EXPECT_TRUE(con.keysUsed());
    EXPECT_EQ(d.layers, 15);
    EXPECT_EQ(d.lower[14], 150);
    EXPECT_EQ(d.sand[14], 50.0f);
    EXPECT_EQ(d.root[14], "F");
    EXPECT_GE(con.shown("   Layer 15 - Root Quantity code : F"), 1);
    Console review;
    // One key for each review screen. If 15 layers ran over onto a further page, four keys would
    // not be enough.
    review.ks.type({"x", "x", "x", "x"});
    soilbuild::show_in(review.s, d);
    EXPECT_TRUE(review.keysUsed()) << "four screens, no page of their own";
    // Layer 2 stands in row 6 of this table in TheFourReviewScreens, so layer n is in row n + 4
    // and layer 15 in row 19.
    EXPECT_EQ(review.row(1, 19).substr(0, 3), " 15");
}

// The general screen after a count of 0 or less or above 15 asks the count
// alone again; what was typed in the other fields stays.
TEST_F(InputTest, AWrongLayerCountAsksOnlyTheCountAgain) {
    const struct {
        const char* count;
        const char* error;
    } cases[] = {
        {"16", "*** ERROR - number of layers > 15, re-enter."},
        {"0", "*** ERROR - number of layers <= 0, re-enter."},
        {"-3", "*** ERROR - number of layers <= 0, re-enter."},
        {"", "*** ERROR - number of layers <= 0, re-enter."},  // ENTER alone keeps the 0
    };
    // Each case fills three fields, skips six with ENTER, gives the wrong count, passes the error
    // with x and then types 15. No other field is typed again, so keys left over or a shifted list
    // would show that more than the count was asked.
    for (const auto& c : cases) {
        Console con;
        std::vector<std::string> keys{"Testland", "Enter", "tl", "Enter", "Pit 4", "Enter"};
        for (int k = 0; k < 6; ++k) keys.push_back("Enter");
        if (*c.count) keys.push_back(c.count);
        keys.insert(keys.end(), {"Enter", "x", "15", "Enter", "Y", "Esc"});
        manualentry::type(con.ks, keys);
        soil_data d;
        // Esc on the next screen is just a short way out of inuser, which then returns 0. The
        // general screen's values are already in the record by then, which is what the checks on
        // layers and site depend on.
        EXPECT_EQ(soilbuild::inuser(con.s, d), 0) << c.count << ": Esc on the slope screen";
        EXPECT_TRUE(con.keysUsed()) << c.count;
        EXPECT_EQ(d.layers, 15) << c.count;
        EXPECT_EQ(d.site, "PIT 4") << c.count;
        EXPECT_EQ(con.shown(c.error), 1) << c.count;
        // The count asked again on the screen as it was.
        const auto& again = con.ks.backend->frames[con.ks.backend->frames.size() - 4];
        // One frame is kept for each key taken, and the last five keys are 1, 5, ENTER, Y and Esc.
        // The fourth frame from the end is thus the screen waiting for the 5. The country still
        // stands there as it was typed, though the record gets it in upper case.
        EXPECT_EQ(again.rows[6].substr(3, 31), "Enter Country        : Testland") << c.count;
    }
}

// One item screen from a record, a key list, and what the record holds
// afterwards; the message the screen must have shown once.
struct ScreenCase {
    const char* what;
    // The item screens share this signature, so one runner can drive them all.
    int (*screen)(Session&, soil_data&);
    int layers;
    std::vector<std::string> keys;
    // Runs on the layered() record before the screen does; a case that needs no change leaves it
    // empty and runCases skips it.
    std::function<void(soil_data&)> setup;
    // Called without a test for emptiness, and an empty std::function throws when called, so a
    // case with nothing to check still has to pass an empty lambda.
    std::function<void(const soil_data&)> check;
    const char* message;  // a text some frame shows; nullptr: none
    // 1 is a screen that was completed. Cases that leave with Esc put 0 after the message.
    int result = 1;
};

// A record whose layers are 20 cm thick, so layer 1 is 0 to 20 and layer 2 is 20 to 40. The cases
// lean on these values: the root prompt prints the depths, a pH of 6 keeps the Al screen from
// asking, and a carbon of 1.2 shows whether a screen left the old value alone.
soil_data layered(int n) {
    soil_data d;
    d.layers = static_cast<int16_t>(n);
    for (size_t i = 0; i < static_cast<size_t>(n); ++i) {
        d.upper[i] = static_cast<int16_t>(20 * i);
        d.lower[i] = static_cast<int16_t>(20 * i + 20);
        d.ph[i] = 6.0f;
        d.carbon[i] = 1.2f;
    }
    return d;
}

// Every case gets a new console and a new record, so neither keys nor values carry over from the
// one before. The checks do not stop the loop, and the trace names the case that failed.
void runCases(const std::vector<ScreenCase>& cases) {
    for (const ScreenCase& c : cases) {
        SCOPED_TRACE(c.what);
        Console con;
        soil_data d = layered(c.layers);
        // The setup has to come after layered() and before the screen, as it overrides single
        // values such as the pH of one layer.
        if (c.setup) c.setup(d);
        manualentry::type(con.ks, c.keys);
        EXPECT_EQ(c.screen(con.s, d), c.result);
        EXPECT_TRUE(con.keysUsed());
        c.check(d);
        if (c.message) {
            // The text may stay on the screen for several keys, and each of them counts as a
            // frame, so the test asks for at least one and not for exactly one.
            EXPECT_GE(con.shown(c.message), 1) << c.message;
        }
    }
}

TEST_F(InputTest, EdgesOfTheDepthAndFractionScreens) {
    using namespace soilbuild;
    // The key lists show how a screen recovers. After an error an x passes the message and only
    // the refused value is typed again, whereas N takes the whole list from its start. In the
    // second depth case -5 is refused, then 5 and 30 are taken, so layer 2 ends at 35.
    runCases({
        {"a thickness of 0 is a layer whose depths are equal", get_depths, 2, {"10", "Enter", "Enter", "Y"}, {},
         [](const soil_data& d) {
             // ENTER alone gives a thickness of 0 and not the 20 cm the record had, so the second
             // layer starts and ends at 10, where the first one stops.
             EXPECT_EQ(d.upper[1], 10);
             EXPECT_EQ(d.lower[1], 10);
         },
         "Layer  2 - depths :  10 -  10"},
        {"a negative thickness is asked again", get_depths, 2,
         {"-5", "Enter", "x", "5", "Enter", "30", "Enter", "Y"}, {},
         [](const soil_data& d) { EXPECT_EQ(d.lower[1], 35); },
         "*** ERROR - thickness cannot be less than 0, re-enter."},
        {"N asks every thickness again", get_depths, 1, {"5", "Enter", "N", "12", "Enter", "Y"}, {},
         [](const soil_data& d) { EXPECT_EQ(d.lower[0], 12); }, nullptr},
        {"clay 60 with silt 50 is refused; silt 40 leaves no sand", get_percs, 1,
         {"60", "Enter", "Y", "50", "Enter", "x", "40", "Enter", "Y", "x"}, {},
         [](const soil_data& d) {
             // 60 + 50 is 110 and is refused; 60 + 40 is exactly 100 and is allowed, which leaves
             // 0 sand. Only the silt is asked again, since the clay had already been accepted with
             // Y.
             EXPECT_EQ(d.clay[0], 60.0f);
             EXPECT_EQ(d.silt[0], 40.0f);
             EXPECT_EQ(d.sand[0], 0.0f);
         },
         "*** ERROR - sum of % Clay and % Silt > 100 %, re-enter Silt."},
        {"clay takes no -99", get_percs, 1, {"-99", "Enter", "x", "20", "Enter", "Y", "30", "Enter", "Y", "x"}, {},
         [](const soil_data& d) { EXPECT_EQ(d.sand[0], 50.0f); },
         "*** ERROR - % Clay not between 0 - 100 %, re-enter."},
        {"the table of the three fractions", get_percs, 1, {"12.5", "Enter", "Y", "30", "Enter", "Y", "x"}, {},
         [](const soil_data&) {}, "Layer  1  12.5            30.0            57.5"},
        {"Esc in the silt pass leaves the fractions as they were", get_percs, 1, {"60", "Enter", "Y", "Esc"},
         [](soil_data& d) {
             // The old fractions differ from the typed clay of 60, so the check can tell whether
             // anything was written before Esc.
             d.clay[0] = 20;
             d.silt[0] = 30;
             d.sand[0] = 50;
         },
         [](const soil_data& d) {
             // The clay pass was finished and accepted, but the record still holds 20: leaving in
             // the silt pass must not produce a mix of new clay and old silt whose sum no longer
             // fits the sand.
             EXPECT_EQ(d.clay[0], 20.0f);
             EXPECT_EQ(d.sand[0], 50.0f);
         },
         nullptr, 0},
        {"a horizon of ## is blank; ENTER alone is asked again", get_horizon, 1, {"Enter", "##", "Enter", "Y"}, {},
         [](const soil_data& d) { EXPECT_EQ(d.horizon[0], "  "); }, "Layer  1 - horizon :   (unknown)"},
        {"a horizon is kept in upper case", get_horizon, 1, {"bt", "Enter", "Y"}, {},
         [](const soil_data& d) { EXPECT_EQ(d.horizon[0], "BT"); }, nullptr},
    });
}

TEST_F(InputTest, EdgesOfTheValueScreens) {
    using namespace soilbuild;
    // A warning and an error differ in their keys. After a warning the x is followed directly by Y
    // and the value stands; after an error the value is typed again. ENTER alone stores 0 and not
    // the record's old value, so a carbon of 1.2 becomes 0. The -99 for missing is accepted by the
    // carbon and coarse fraction screens although it lies outside their ranges.
    runCases({
        {"pH 11 is kept after the warning", get_ph, 1, {"11", "Enter", "x", "Y"}, {},
         [](const soil_data& d) { EXPECT_EQ(d.ph[0], 11.0f); }, "*** warning - double check for pH value > 10"},
        {"pH 15 is refused", get_ph, 1, {"15", "Enter", "x", "7", "Enter", "Y"}, {},
         [](const soil_data& d) { EXPECT_EQ(d.ph[0], 7.0f); },
         "*** ERROR - pH in water not between 0 - 14, re-enter."},
        {"pH in buffer above 10 is warned too", get_phb, 1, {"10.5", "Enter", "x", "Y"}, {},
         [](const soil_data& d) { EXPECT_EQ(d.phbuffer[0], 10.5f); },
         "*** warning - double check for pH value > 10"},
        {"above pH 5.5 in every layer the Al screen asks nothing and pauses", get_al, 2, {"x"}, {},
         [](const soil_data& d) {
             // No layer is asked about, yet the screen still writes a 0 for each. The only key it
             // takes is the one for its pause.
             EXPECT_EQ(d.alsat[0], 0.0f);
             EXPECT_EQ(d.alsat[1], 0.0f);
         },
         "Layer  2 - AL Saturation :   0"},
        {"Al is asked only where the pH is 5.5 or less", get_al, 2, {"20", "Enter", "Y"},
         [](soil_data& d) { d.ph[1] = 5.0f; },
         [](const soil_data& d) {
             // Layer 1 keeps the pH of 6 from layered() and gets its 0 without a key. Layer 2 has
             // pH 5, so the single typed value, 20, must go to it and not to the first layer.
             EXPECT_EQ(d.alsat[0], 0.0f);
             EXPECT_EQ(d.alsat[1], 20.0f);
         },
         "      % AL Saturation for layer #  1 (###) :   0"},
        {"ENTER alone stores 0, and 0 is an organic carbon", get_oc, 1, {"Enter", "Y"}, {},
         [](const soil_data& d) { EXPECT_EQ(d.carbon[0], 0.0f); }, "Layer  1 - Organic Carbon (Walkley-Black)  :  0.00"},
        {"-99 is missing, listed as unknown", get_oc, 1, {"-99", "Enter", "Y"}, {},
         [](const soil_data& d) { EXPECT_EQ(d.carbon[0], kMissing); },
         "Layer  1 - Organic Carbon (Walkley-Black)  : (unknown)"},
        {"a text that is no number is refused", get_oc, 1, {"abc", "Enter", "x", "1.5", "Enter", "Y"}, {},
         [](const soil_data& d) { EXPECT_EQ(d.carbon[0], 1.5f); }, "*** ERROR - Invalid data entered, re-enter."},
        {"the leading number of a text", get_cec, 1, {"8.5x", "Enter", "Y"}, {},
         [](const soil_data& d) { EXPECT_EQ(d.cec[0], 8.5f); }, nullptr},
        {"N and layer 3 asks layer 3 alone", get_oc, 3,
         {"1", "Enter", "2", "Enter", "3", "Enter", "N", "3", "Enter", "0.5", "Enter", "Y"}, {},
         [](const soil_data& d) {
             // After N and layer 3 only one value is typed. Layer 2 keeps its 2.0, and its prompt
             // line is still shown with that value.
             EXPECT_EQ(d.carbon[1], 2.0f);
             EXPECT_EQ(d.carbon[2], 0.5f);
         },
         "      % ORGANIC CARBON (Walkley-Black) for layer #  2 (##.##) :  2.00"},
        {"N and 0 asks every layer", get_oc, 2, {"1", "Enter", "2", "Enter", "N", "0", "Enter", "3", "Enter", "4", "Enter", "Y"},
         {},
         [](const soil_data& d) {
             // At the question for the layer number 0 stands for all of them, so 3 and 4 replace
             // both 1 and 2.
             EXPECT_EQ(d.carbon[0], 3.0f);
             EXPECT_EQ(d.carbon[1], 4.0f);
         },
         nullptr},
        {"a layer number above the count asks nothing", get_oc, 2,
         {"1", "Enter", "2", "Enter", "N", "5", "Enter", "Y"}, {},
         [](const soil_data& d) {
             // Layer 5 of 2 is neither an error nor a question: the Y that follows goes straight
             // to the list, and both values stay.
             EXPECT_EQ(d.carbon[0], 1.0f);
             EXPECT_EQ(d.carbon[1], 2.0f);
         },
         "Layer  2 - Organic Carbon (Walkley-Black)  :  2.00"},
        {"bulk density below 0.4 is refused", get_bd, 1, {"0.3", "Enter", "x", "1.3", "Enter", "Y"}, {},
         [](const soil_data& d) { EXPECT_EQ(d.density[0], 1.3f); },
         "*** ERROR - Bulk Density 1/3 bar not between 0.4 - 2.5, re-enter."},
        {"coarse fractions above 100 are refused", get_sto, 1, {"101", "Enter", "x", "-99", "Enter", "Y"}, {},
         [](const soil_data& d) { EXPECT_EQ(d.coarse[0], kMissing); },
         "*** ERROR - Weight % of Whole Soil not between 0 - 100 %, re-enter."},
        {"conductivity above 999.9 is refused", get_ssks, 1, {"1000", "Enter", "x", "999.9", "Enter", "Y"}, {},
         [](const soil_data& d) { EXPECT_EQ(d.ksat[0], 999.9f); },
         "*** ERROR - Sat. Hydraulic Cond. not between 0.0 - 999.9, re-enter."},
        {"total nitrogen above 99.99 is refused", get_slni, 1, {"100", "Enter", "x", "0.12", "Enter", "Y"}, {},
         [](const soil_data& d) { EXPECT_EQ(d.nitrogen[0], 0.12f); },
         "*** ERROR - Total Nitrogen not between 0.0 - 99.99, re-enter."},
        {"CEC above 999.9 is refused", get_cec, 1, {"1000", "Enter", "x", "15", "Enter", "Y"}, {},
         [](const soil_data& d) { EXPECT_EQ(d.cec[0], 15.0f); },
         "*** ERROR - Cation Exchange Capacity not between 0.0 - 999.9, re-enter."},
        {"Esc keeps the value it interrupts", get_oc, 1, {"Esc"}, {},
         [](const soil_data& d) { EXPECT_EQ(d.carbon[0], 1.2f); }, nullptr, 0},
    });
}

TEST_F(InputTest, EdgesOfTheCodeScreens) {
    using namespace soilbuild;
    runCases({
        {"a negative slope, then a wrong colour, then none", get_slope_color, 1,
         {"-3", "Enter", "Enter", "x", "3", "Enter", "zz", "Enter", "x", "3", "Enter", "Enter", "Y"}, {},
         [](const soil_data& d) {
             // The two fields are checked only once both are filled, which is why -3 is followed
             // by an ENTER for the colour before the x. The wrong colour then makes the screen ask
             // for the slope again too, so 3 is typed twice. The colour left empty at the end
             // comes out as BN.
             EXPECT_EQ(d.slope, 3);
             EXPECT_EQ(d.colour, "BN");
         },
         "*** ERROR - Slope cannot be < 0, re-enter."},
        {"a colour in lower case with a blank", get_slope_color, 1, {"Enter", " r", "Enter", "Y"}, {},
         [](const soil_data& d) { EXPECT_EQ(d.colour, "R"); }, nullptr},
        {"permeability 8 is refused", get_perm, 1, {"8", "Enter", "x", "0", "Enter", "Y"}, {},
         [](const soil_data& d) { EXPECT_EQ(d.permeability, 0); },
         "*** ERROR - invalid Permeability code value, re-enter."},
        {"drainage 5", get_drain, 1, {"5", "Enter", "Y"}, {}, [](const soil_data& d) { EXPECT_EQ(d.drainage, 5); },
         nullptr},
        {"a root code outside the list is refused; ## is none", get_root_quan, 1,
         {"xx", "Enter", "x", "##", "Enter", "Y"}, {}, [](const soil_data& d) { EXPECT_EQ(d.root[0], ""); },
         "*** ERROR - invalid Root Quantity Code, re-enter."},
        {"one root code changed: the other layer's screen shows its code", get_root_quan, 2,
         {"m", "Enter", "c", "Enter", "N", "2", "Enter", "x", "f", "Enter", "Y"}, {},
         [](const soil_data& d) {
             // Choosing layer 2 still walks through the screen of layer 1, which shows its M and
             // waits for the x; only then is the f asked for. M here proves that the x was not
             // taken as a code.
             EXPECT_EQ(d.root[0], "M");
             EXPECT_EQ(d.root[1], "F");
         },
         "      Root Quantity code for layer  1 (  0 -  20 cm) (XX) : M"},
    });
}

TEST_F(InputTest, TheMineralizationFactor) {
    const struct {
        const char* what;
        std::vector<std::string> keys;
        int result;
        // Left null for the Esc case, where no profile line is written.
        const char* slnf;  // as the profile writes it
    } cases[] = {
        {"ENTER alone is the default", {"Enter", "Y"}, 1, " 1.00"},
        {"a typed factor", {"0.5", "Enter", "Y"}, 1, " 0.50"},
        {"a factor typed from its point", {".75", "Enter", "Y"}, 1, " 0.75"},
        {"N asks again from the default", {"0.5", "Enter", "N", "Enter", "Y"}, 1, " 1.00"},
        {"Esc ends the pass", {"Esc"}, 0, nullptr},
    };
    for (const auto& c : cases) {
        Console con;
        manualentry::type(con.ks, c.keys);
        // A new record for each case, so the factor of one case cannot pass as the default of the
        // next. In the N case the 0.5 is dropped and ENTER gives 1.00.
        soil_data d = layered(1);
        d.profile = "00";
        EXPECT_EQ(soilbuild::prpt_other(con.s, d), c.result) << c.what;
        EXPECT_TRUE(con.keysUsed()) << c.what;
        if (c.slnf) {
            const auto lines = soilbuild::profile_lines(d, soilbuild::soil_out{}, 1);
            // The factor is read from the written line and not from the record, so both storing
            // and formatting are tested. It takes six characters from column 30, right-aligned,
            // behind the curve number; hence the extra blank in front of the expected text.
            EXPECT_EQ(lines[4].substr(30, 6), std::string(" ") + c.slnf) << c.what << ": " << lines[4];
        }
    }
}

TEST_F(InputTest, TheFourReviewScreens) {
    Console con;
    soil_data d = typedProfile(con);
    Console review;
    review.ks.type({"x", "x", "x", "x"});
    EXPECT_EQ(soilbuild::show_in(review.s, d), 0);
    EXPECT_TRUE(review.keysUsed());
    const auto& f = review.ks.backend->frames;
    // The rows below are read by screen index, so the test must stop if a screen is missing.
    ASSERT_EQ(f.size(), 4u);
    // The start of window row `windowRow` (screen row windowRow + 2) of a screen.
    const auto expectRow = [&](size_t screen, int windowRow, const std::string& text) {
        // Window row w is screen row w + 2 counted from 1, which is index w + 1 in the frame's
        // rows. Only the start of the row is compared, up to the length of the expected text.
        EXPECT_EQ(f[screen].rows[static_cast<size_t>(windowRow + 1)].substr(0, text.size()), text)
            << "screen " << screen + 1 << " row " << windowRow;
    };
    expectRow(0, 3, "*** INPUT DATA ***");
    expectRow(0, 5, "Inst. ID = TL     Country = TESTLAND ");
    expectRow(0, 7, "Lat =   38.250     Long =  -91.500     Sample Yr = 91 ");
    expectRow(0, 9, "Taxon = FINE-LOAMY, MIXED, MESIC TYPIC HAPLUDALF ");
    expectRow(0, 12, "Slope = 3 % ");
    // No key of the list sets this factor; the 1 was in the record before the review.
    expectRow(0, 17, "Dmod = 1.000000 ");
    expectRow(1, 3, "Layer     Upper     Lower     Horizon     Clay     Silt     Sand ");
    // The typed thicknesses 15 and 25 appear as depths, and the sand, worked out from the other
    // two fractions, is listed beside them.
    expectRow(1, 6, "  2         15        40          B1        24.0     38.0     38.0 ");
    expectRow(2, 5, "  1        0.0        1.00      1.45         0.0         6.5 ");
    // The review prints a missing value as -99.0, not as unknown the way the input screens list
    // it.
    expectRow(3, 6, "  2        -99.0           11.0            C ");
    expectRow(0, 23, "Press any key to continue");
}

// The edit menu runs the item's screen; Esc there comes back to the menu
// with the record as it was.
TEST_F(InputTest, TheEditMenuRunsTheScreenOfEachItem) {
    // In the order of the menu: item n must open the screen with prompt n - 1, so a new or moved
    // menu item has to be moved here too.
    const char* prompts[] = {
        "Enter % Slope (##) : ",
        "Enter Permeability code of soil : ",
        "Enter Drainage code of soil : ",
        "Enter Thickness (cm) of layer #  1 (###) : ",
        "Enter Horizon Designation for layer #  1 (XX) : ",
        "Enter % Clay for layer #  1 (###.#) : ",
        "Enter % Coarse Fractions > 2 mm for layer #  1 (###) : ",
        "Enter % ORGANIC CARBON (Walkley-Black) for layer #  1 (##.##) : ",
        "Enter BULK DENSITY 1/3 bar (g/cm^3) for layer #  1 (##.##) : ",
        "Enter pH 1:1 in water for layer #  1 (##.##) : ",
        "Enter pH 1:1 in buffer for layer #  1 (##.##) : ",
        "Enter % AL Saturation for layer #  1 (###) : ",
        "Enter Sat. Hydraulic Cond. (cm/h) for layer #  1 (###.#) : ",
        "Enter % TOTAL NITROGEN for layer #  1 (##.##) : ",
        "Enter CEC cmol/kg for layer #  1 (###.#) : ",
        "Enter Root Quantity code for layer  1 (  0 -  20 cm) (XX) : ",
    };
    for (int item = 1; item <= 16; ++item) {
        SCOPED_TRACE("item " + std::to_string(item));
        Console con;
        soil_data d = layered(1);
        d.ph[0] = 5.0f;  // so that Al saturation is asked
        // A slope and a colour that differ from what the slope screen would leave after empty
        // answers, so that a write on Esc is noticed.
        d.slope = 4;
        d.colour = "R";
        const soil_data before = d;
        manualentry::type(con.ks, {std::to_string(item), "Enter", "Esc", "0", "Enter", "Y"});
        EXPECT_EQ(soilbuild::edit_in(con.s, d), 1);
        EXPECT_TRUE(con.keysUsed());
        // The frame in which Esc was taken, after the item's digits and ENTER.
        const size_t typed = std::to_string(item).size() + 1;
        // Frames are counted from 0, one for each key. For item 7 the frames are the 7, ENTER and
        // then Esc at index 2; for item 12 there is one digit more and Esc is at index 3.
        const auto& at = con.ks.backend->frames[typed];
        const std::string prompt = prompts[item - 1];
        bool found = false;
        // The prompts stand in different rows on different screens, so the whole frame is
        // searched.
        for (const std::string& r : at.rows) found = found || r.find(prompt) != std::string::npos;
        EXPECT_TRUE(found) << prompt;
        expectSameRecord(d, before);
        // The title is on the menu for the digits and ENTER, on the item's screen for Esc, and on
        // the menu again for 0 and ENTER. For item 7 that is 2 + 1 + 2 = 5 of the six frames.
        EXPECT_EQ(con.shown("MANUAL DATA EDIT"), static_cast<int>(typed) + 3) << "the menu, its screen, the menu again";
    }
}

TEST_F(InputTest, TheEditMenusAnswers) {
    const struct {
        const char* what;
        std::vector<std::string> keys;
        const char* message;
        int questions;  // completion questions asked
    } cases[] = {
        {"a number above 16 is refused", {"17", "Enter", "x", "0", "Enter", "Y"},
         "*** ERROR - invalid selection, re-enter.", 1},
        {"N to the completion question shows the menu again", {"0", "Enter", "N", "Enter", "Y"}, nullptr, 2},
        {"Esc at the selection leaves", {"Esc"}, nullptr, 0},
    };
    for (const auto& c : cases) {
        Console con;
        soil_data d = layered(1);
        manualentry::type(con.ks, c.keys);
        // Leaving with Esc is not a failure here: edit_in returns 1 with or without the completion
        // question. After N the menu comes back, and ENTER alone counts as the 0 that leads to the
        // question again.
        EXPECT_EQ(soilbuild::edit_in(con.s, d), 1) << c.what;
        EXPECT_TRUE(con.keysUsed()) << c.what;
        if (c.message) {
            EXPECT_EQ(con.shown(c.message), 1) << c.what;
        }
        EXPECT_EQ(con.shown("Have you completed editting the data? (Y/N) "), c.questions) << c.what;
    }
    // Item 10 is the pH in water and then the Al saturation.
    Console con;
    soil_data d = layered(1);
    // The pH of 5 typed first brings the layer to 5.5 or less, so the Al screen that follows does
    // ask and takes the 30. With the old pH of 6 it would ask nothing and the remaining keys would
    // go astray.
    manualentry::type(con.ks, {"10", "Enter", "5", "Enter", "Y", "30", "Enter", "Y", "0", "Enter", "Y"});
    EXPECT_EQ(soilbuild::edit_in(con.s, d), 1);
    EXPECT_TRUE(con.keysUsed());
    EXPECT_EQ(d.ph[0], 5.0f);
    EXPECT_EQ(d.alsat[0], 30.0f);
}

}  // namespace
