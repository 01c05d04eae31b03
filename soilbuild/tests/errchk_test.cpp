// The checks and gap filling of the layer data: the adjacent-layer
// estimate, the particle-size remainders and their screen, the bulk
// density estimate, the defaults of Al saturation, the values that stay
// missing, Esc at the prompts, and the validators of the input screens.
#include "soilbuild/errchk.hpp"

#include "soilbuild/calc.hpp"

#include <string>
#include <vector>

#include "console.hpp"
#include "vorta/keyscreen.hpp"
#include "vorta/testing.hpp"

namespace {

using soiltest::Console;

using namespace soilbuild;

// Short name for the missing marker, which the screens print as -99. It is negative, so a test for
// a value below 0 also catches it.
constexpr float M = kMissing;

// A complete profile of n layers: a silt loam.
soil_data profile(int n) {
    // This profile must pass each check untouched, because tests spoil single values and count the
    // keys that follow. Clay, silt and sand sum to 100, and density and pH lie inside their
    // ranges. Only the fields the checks need are filled; root codes, colour and classification
    // are left as soil_data starts them.
    soil_data d;
    d.layers = static_cast<int16_t>(n);
    for (size_t i = 0; i < static_cast<size_t>(n); ++i) {
        d.upper[i] = static_cast<int16_t>(15 * i);
        d.lower[i] = static_cast<int16_t>(15 * i + 15);
        d.clay[i] = 18;
        d.silt[i] = 52;
        d.sand[i] = 30;
        d.carbon[i] = 1.2f;
        d.density[i] = 1.35f;
        d.coarse[i] = 2;
        d.ph[i] = 6.2f;
        d.phbuffer[i] = 6.0f;
        d.alsat[i] = 5;
        d.ksat[i] = 1.1f;
        d.nitrogen[i] = 0.12f;
        d.cec[i] = 14;
    }
    return d;
}

// Padding to the full 80 columns makes a comparison cover the whole row, so text left over to the
// right of a message fails the test. A text longer than 80 would be cut.
std::string pad(std::string text) {
    text.resize(80, ' ');
    return text;
}

TEST(AdjacentEstimate, FirstMiddleLastAndZeroNeighbours) {
    struct Case {
        const char* what;
        std::vector<float> values;
        int layer;  // 0-based
        int set;
        float value;  // when set
    };
    // The first and last layers copy their only neighbour, and a middle layer takes the mean, (2 +
    // 5) / 2 = 3.5. A neighbour of 0 is refused just like a missing one, so no estimate is built
    // on it.
    const std::vector<Case> cases{
        {"first copies layer 2", {M, 4, 8}, 0, 1, 4},
        {"first never averages: layer 2 missing", {M, M, 8}, 0, 0, 0},
        {"middle is the mean", {2, M, 5}, 1, 1, 3.5f},
        {"middle needs both", {2, M, M}, 1, 0, 0},
        {"middle with a neighbour of 0", {0, M, 5}, 1, 0, 0},
        {"last copies the layer above", {2, 6, M}, 2, 1, 6},
        {"last with a neighbour of 0", {2, 0, M}, 2, 0, 0},
        {"one layer has no neighbour", {M}, 0, 0, 0},
    };
    for (const Case& c : cases) {
        Console con;
        LayerReals v{};
        for (size_t i = 0; i < c.values.size(); ++i) v[i] = c.values[i];
        // estvalf waits for a key only after it has set a value, so the key is queued only then.
        // The keysUsed check below fails if the pause is left out.
        if (c.set) con.ks.type({"x"});
        const int n = static_cast<int>(c.values.size());
        EXPECT_EQ(estvalf(con.s, v, c.layer, n), c.set) << c.what;
        EXPECT_TRUE(con.keysUsed()) << c.what << ": a pause exactly when set";
        if (c.set) {
            EXPECT_FLOAT_EQ(v[static_cast<size_t>(c.layer)], c.value) << c.what;
        } else {
            // A failed estimate must leave the marker in place, since the calling check still has
            // to see the value as missing to ask for it or use a default.
            EXPECT_FLOAT_EQ(v[static_cast<size_t>(c.layer)], M) << c.what;
        }
    }

    // The lines of a middle layer.
    Console con;
    LayerReals v{};
    v[0] = 2, v[1] = M, v[2] = 5;
    con.ks.type({"x"});
    // The layer argument counts from 0 while the messages count from 1, so index 1 appears as
    // layer 2 of 3 with neighbours 1 and 3.
    estvalf(con.s, v, 1, 3);
    EXPECT_EQ(con.row(0, 4), pad("*** Missing value : -99.000000 in layer 2 of 3"));
    EXPECT_EQ(con.row(0, 5), pad("    - Value in adjacent layer 1 : 2.000000"));
    EXPECT_EQ(con.row(0, 6), pad("    - Value in adjacent layer 3 : 5.000000"));
    EXPECT_EQ(con.row(0, 7), pad("    - Estimated new value for layer 2 = 3.500000"));
    EXPECT_EQ(con.row(0, 23).substr(0, 25), "Press any key to continue");
}

TEST(ParticleSizes, RemaindersWithoutAScreen) {
    struct Case {
        const char* what;
        float clay, silt, sand;
        float wclay, wsilt, wsand;
    };
    // Clay is the fraction that gets adjusted: 20, 30 and 40 sum to 90, so clay becomes 100 - 30 -
    // 40 = 30. It is only raised this way. With 30, 40 and 40 the remainder would be 20, and the
    // clay of 30 stays.
    const std::vector<Case> cases{
        {"clay takes the remainder even when present", 20, 30, 40, 30, 30, 40},
        {"clay missing", M, 30, 40, 30, 30, 40},
        {"sand missing", 25, 35, M, 25, 35, 40},
        {"silt missing", 25, M, 50, 25, 25, 50},
        {"a sum of 100 stays", 20, 40, 40, 20, 40, 40},
        {"a sum above 100 stays", 30, 40, 40, 30, 40, 40},
    };
    for (const Case& c : cases) {
        Console con;
        soil_data d = profile(1);
        d.clay[0] = c.clay, d.silt[0] = c.silt, d.sand[0] = c.sand;
        EXPECT_EQ(chk_ssc(con.s, d), 1) << c.what;
        EXPECT_FLOAT_EQ(d.clay[0], c.wclay) << c.what;
        EXPECT_FLOAT_EQ(d.silt[0], c.wsilt) << c.what;
        EXPECT_FLOAT_EQ(d.sand[0], c.wsand) << c.what;
        // A remainder is filled in silently, so no frame may exist. A wait for a key would have
        // left one.
        EXPECT_TRUE(con.ks.backend->frames.empty()) << c.what << ": no screen";
    }
}

TEST(ParticleSizes, TheScreenAsksAndRejects) {
    struct Case {
        const char* what;
        float clay, silt, sand;
        std::vector<std::string> keys;
        float wclay, wsilt, wsand;
    };
    // Each rejected answer needs an x to leave the error message, and the final x ends the pause
    // on the finished values. Clay 60 with silt 50 makes 110, so only silt is asked again, and 40
    // then leaves sand at exactly 0, which is accepted. Silt 60 with sand 50 would leave clay at
    // -10, so both clay and silt are asked and the given sand is replaced by 100 - 20 - 45 = 35.
    const std::vector<Case> cases{
        {"all missing: clay and silt asked", M, M, M, {"22", "Enter", "40", "Enter", "x"}, 22, 40, 38},
        {"clay present: silt asked", 22, M, M, {"40", "Enter", "x"}, 22, 40, 38},
        {"sand present: clay asked, silt computed", M, M, 38, {"22", "Enter", "x"}, 22, 40, 38},
        {"clay out of range, then accepted", M, M, M,
         {"-5", "Enter", "x", "22", "Enter", "40", "Enter", "x"}, 22, 40, 38},
        {"empty clay is rejected", M, M, M, {"Enter", "x", "22", "Enter", "40", "Enter", "x"}, 22, 40, 38},
        {"clay and silt above 100: silt asked again, clay kept", M, M, M,
         {"60", "Enter", "50", "Enter", "x", "40", "Enter", "x"}, 60, 40, 0},
        // Silt and sand present sum above 100: no negative clay, both asked.
        {"a negative remainder is not stored", M, 60, 50, {"20", "Enter", "45", "Enter", "x"}, 20, 45, 35},
        {"sand negative is not stored", 70, 40, M, {"20", "Enter", "45", "Enter", "x"}, 20, 45, 35},
    };
    for (const Case& c : cases) {
        Console con;
        soil_data d = profile(1);
        d.clay[0] = c.clay, d.silt[0] = c.silt, d.sand[0] = c.sand;
        for (const std::string& k : c.keys) con.ks.type({k});
        EXPECT_EQ(chk_ssc(con.s, d), 1) << c.what;
        // An empty queue shows that the check asked as many questions and paused as often as the
        // row lists. The values alone would not reveal a skipped pause.
        EXPECT_TRUE(con.keysUsed()) << c.what;
        EXPECT_FLOAT_EQ(d.clay[0], c.wclay) << c.what;
        EXPECT_FLOAT_EQ(d.silt[0], c.wsilt) << c.what;
        EXPECT_FLOAT_EQ(d.sand[0], c.wsand) << c.what;
    }

    // The screen of a middle layer, as it waits at the pause.
    Console con;
    soil_data d = profile(3);
    d.clay[1] = d.silt[1] = d.sand[1] = M;
    con.ks.type({"2", "2", "Enter", "4", "0", "Enter", "x"});
    ASSERT_EQ(chk_ssc(con.s, d), 1);
    // One frame is stored per wait, so the last one belongs to the closing pause, when all three
    // values are on the screen.
    const size_t last = con.ks.backend->frames.size() - 1;
    EXPECT_EQ(con.row(last, 2), pad(" % CLAY, % SILT and % SAND"));
    EXPECT_EQ(con.row(last, 4), pad("*** Missing values for % CLAY, % SILT or % SAND in layer : 2 of 3"));
    // The neighbours are shown only as a guide for the user. The values stored are the typed 22
    // and 40 with the remainder 38, not a mean of the adjacent layers.
    EXPECT_EQ(con.row(last, 5), pad("    - Values in adjacent layer 1 : 18.0, 52.0, 30.0"));
    EXPECT_EQ(con.row(last, 6), pad("    - Values in adjacent layer 3 : 18.0, 52.0, 30.0"));
    EXPECT_EQ(con.row(last, 8), pad("               Value for % CLAY : 22.0"));
    EXPECT_EQ(con.row(last, 9), pad("               Value for % SILT : 40.0"));
    EXPECT_EQ(con.row(last, 10), pad("               Value for % SAND : 38.0"));
    // The clay prompt as the first key was read.
    EXPECT_EQ(con.row(0, 8).substr(0, 38), "Please enter a value for % CLAY :   . ");
}

TEST(BulkDensity, EstimateAndBadEstimate) {
    Console con;
    soil_data d = profile(1);
    // Sand 85 takes the sand row of the density regression, 1.709 - 0.01134 * 5 = 1.6523. Carbon 1
    // brings the stored value down slightly to 1.6521, so the two expectations separate the
    // mineral density from the final one.
    d.sand[0] = 85, d.clay[0] = 5, d.silt[0] = 10, d.carbon[0] = 1, d.density[0] = M;
    con.ks.type({"x"});
    ASSERT_EQ(chk_bd(con.s, d), 1);
    // mineral_bd can return no value, so its result is tested before it is dereferenced.
    ASSERT_TRUE(mineral_bd(85, 5));
    EXPECT_NEAR(*mineral_bd(85, 5), 1.6523, 5e-5);
    EXPECT_NEAR(d.density[0], 1.6521, 5e-5);
    EXPECT_EQ(con.row(0, 2), pad(" BULK DENSITY"));
    EXPECT_EQ(con.row(0, 4), pad("*** Missing value : -99.00"));
    EXPECT_EQ(con.row(0, 5), pad("    Estimated new BD for layer 1 = 1.65"));
    EXPECT_TRUE(con.keysUsed());

    // An estimate out of 0.4 - 2.5 (a heavy peat's carbon) is asked for,
    // and an answer out of range asked again.
    Console bad;
    // The same profile is used again and the first half filled in its density, so the marker has
    // to be set anew for the check to act.
    d.density[0] = M;
    d.carbon[0] = 10000;
    // The answer 3 lies above 2.5 and is rejected, x leaves the message, and 1.3 is accepted.
    // Frames follow the keys one by one, so frame 2 is the wait for x and shows the error on row
    // 22.
    bad.ks.type({"3", "Enter", "x", "1", ".", "3", "Enter"});
    ASSERT_EQ(chk_bd(bad.s, d), 1);
    EXPECT_FLOAT_EQ(d.density[0], 1.3f);
    EXPECT_TRUE(bad.keysUsed());
    EXPECT_EQ(bad.row(0, 6), pad("    Bad estimated value for BULK DENSITY in layer : 1"));
    EXPECT_EQ(bad.row(2, 22), pad("  *** ERROR - Bulk Density 1/3 bar not between 0.4 - 2.5, re-enter"));
}

TEST(OtherChecks, DefaultsAskedAndMissingValues) {
    // Al saturation: pH above 5.5 gives 0 without a neighbour estimate.
    {
        Console con;
        soil_data d = profile(3);
        // Both neighbours hold 30 and would give a mean of 30. The expected 0 shows that the pH
        // rule comes before the neighbour estimate.
        d.alsat[0] = 30, d.alsat[1] = M, d.alsat[2] = 30;
        d.ph[1] = 6.0f;
        con.ks.type({"x"});
        ASSERT_EQ(chk_al(con.s, d), 1);
        EXPECT_FLOAT_EQ(d.alsat[1], 0.0f);
        EXPECT_EQ(con.row(0, 4), pad("*** Missing value : -99 in layer 2 of 3"));
        EXPECT_EQ(con.row(0, 5), pad("    pH = 6.00 > 5.5 in this layer, therefore AL = 0.0"));
    }
    // An acid layer takes the neighbours, and without them the default 0.
    {
        Console con;
        soil_data d = profile(3);
        // pH 4.8 is below the 5.5 limit, so the direct rule for 0 does not apply to layers 2 and
        // 3. Each of them pauses once after taking the default, hence two keys.
        d.ph[1] = d.ph[2] = 4.8f;
        d.alsat[0] = 30, d.alsat[1] = M, d.alsat[2] = M;
        con.ks.type({"x", "x"});
        ASSERT_EQ(chk_al(con.s, d), 1);
        EXPECT_TRUE(con.keysUsed());
        // Layer 2 has no lower neighbour yet: default; layer 3 then sees 0 above.
        EXPECT_FLOAT_EQ(d.alsat[1], 0.0f);
        EXPECT_FLOAT_EQ(d.alsat[2], 0.0f);
        EXPECT_EQ(con.row(0, 8), pad("    Unable to estimate AL Saturation in layer : 2"));
        EXPECT_EQ(con.row(0, 9), pad("    Using default value of AL = 0.0"));
    }
    // Total nitrogen missing everywhere stays missing, without a wait.
    {
        Console con;
        soil_data d = profile(4);
        // The loop marks the whole array, including entries past the fourth layer. Nitrogen has no
        // default and no prompt, so the check still returns 1 and leaves the gaps for later use.
        for (float& n : d.nitrogen) n = M;
        ASSERT_EQ(chk_slni(con.s, d), 1);
        for (int i = 0; i < 4; ++i) EXPECT_FLOAT_EQ(d.nitrogen[static_cast<size_t>(i)], M) << i;
        EXPECT_TRUE(con.ks.backend->frames.empty());
    }
    // One layer's organic carbon is asked; a negative answer again.
    {
        Console con;
        soil_data d = profile(1);
        // A profile of one layer has no neighbour to estimate from, so the missing value leads
        // straight to the prompt.
        d.carbon[0] = M;
        // A text such as -1 counts as two keys, so the waits are minus, 1, Enter and then x. That
        // is why the error message is looked up in frame 3.
        con.ks.type({"-1", "Enter", "x", "0", ".", "8", "Enter"});
        ASSERT_EQ(chk_oc(con.s, d), 1);
        EXPECT_FLOAT_EQ(d.carbon[0], 0.8f);
        EXPECT_TRUE(con.keysUsed());
        EXPECT_EQ(con.row(0, 2), pad(" ORGANIC CARBON"));
        EXPECT_EQ(con.row(0, 8), pad("Unable to estimate ORGANIC CARBON in layer :  1"));
        EXPECT_EQ(con.row(3, 22), pad("  *** ERROR - Organic Carbon < 0, re-enter"));
    }
    // pH in water out of 0 - 14, coarse fractions below 0.
    {
        Console con;
        soil_data d = profile(1);
        d.ph[0] = M;
        d.coarse[0] = M;
        // The queue serves both checks in turn: the coarse fraction consumes the keys up to the
        // Enter after 10, and pH takes the rest, with 15 refused for being above 14. Calling the
        // checks in the other order would feed the answers to the wrong prompts.
        con.ks.type({"-5", "Enter", "x", "10", "Enter", "15", "Enter", "x", "7", "Enter"});
        ASSERT_EQ(chk_sto(con.s, d), 1);
        ASSERT_EQ(chk_ph(con.s, d), 1);
        EXPECT_FLOAT_EQ(d.coarse[0], 10.0f);
        EXPECT_FLOAT_EQ(d.ph[0], 7.0f);
        EXPECT_TRUE(con.keysUsed());
    }
}

TEST(OtherChecks, EscAtAPromptEndsTheChecks) {
    struct Case {
        const char* what;
        void (*spoil)(soil_data&);
    };
    // Each row makes one check reach its prompt. A missing density alone would be estimated
    // without a question, so the carbon of 10000 is there to push the estimate out of range.
    const std::vector<Case> cases{
        {"particle sizes", [](soil_data& d) { d.clay[0] = d.silt[0] = d.sand[0] = M; }},
        {"organic carbon", [](soil_data& d) { d.carbon[0] = M; }},
        {"bulk density", [](soil_data& d) { d.density[0] = M, d.carbon[0] = 10000; }},
        {"coarse fractions", [](soil_data& d) { d.coarse[0] = M; }},
        {"pH in water", [](soil_data& d) { d.ph[0] = M; }},
    };
    for (const Case& c : cases) {
        Console con;
        // A single layer keeps the neighbour estimate out of the way, so organic carbon, coarse
        // fractions and pH have to be asked for.
        soil_data d = profile(1);
        c.spoil(d);
        d.nitrogen[0] = M;
        // The marker is kept when pH is the spoiled value, or its prompt would never appear.
        // Otherwise the layer is made acid, so the aluminium check, if it were reached, would
        // replace the missing saturation with its default of 0.
        d.ph[0] = d.ph[0] < 0 ? M : 4.0f;
        d.alsat[0] = M;
        con.ks.type({"Esc"});
        EXPECT_EQ(data_ok(con.s, d), 0) << c.what;
        EXPECT_TRUE(con.keysUsed()) << c.what;
        // The marker survives in all five rows, so the aluminium check comes after these prompts
        // in data_ok, and Esc at any of them stops the run before it.
        EXPECT_FLOAT_EQ(d.alsat[0], M) << c.what << ": the later checks did not run";
    }
    // A complete profile runs through without a key.
    Console con;
    soil_data d = profile(2);
    // No key is queued and no frame may be stored, so a complete profile must pass without a
    // single question or pause.
    EXPECT_EQ(data_ok(con.s, d), 1);
    EXPECT_TRUE(con.ks.backend->frames.empty());
}

TEST(Validators, NumbersRootCodesColours) {
    struct Case {
        int (*check)(std::string_view);
        const char* text;
        int ok;
    };
    // valid_num judges the start of the text only: 7x passes and x7 does not, a leading blank,
    // minus or point is allowed, and a plus is not. The two code checks treat gaps in opposite
    // ways: root quantity takes ## but refuses an empty text, while colour takes an empty text but
    // refuses ##. Both are case sensitive.
    const std::vector<Case> cases{
        {valid_num, "", 1},     {valid_num, " 12", 1},  {valid_num, "-3", 1},  {valid_num, ".5", 1},
        {valid_num, "7x", 1},   {valid_num, "x7", 0},   {valid_num, "+1", 0},  {val_quan, "VF", 1},
        {val_quan, "FF", 1},    {val_quan, "F", 1},     {val_quan, "FC", 1},   {val_quan, "CM", 1},
        {val_quan, "C", 1},     {val_quan, "M", 1},     {val_quan, "MT", 1},   {val_quan, "N", 1},
        {val_quan, "##", 1},    {val_quan, "", 0},      {val_quan, "vf", 0},   {val_quan, "X", 0},
        {val_color, "BN", 1},   {val_color, "R", 1},    {val_color, "BK", 1},  {val_color, "G", 1},
        {val_color, "Y", 1},    {val_color, "YR", 1},   {val_color, "", 1},    {val_color, "##", 0},
        {val_color, "bn", 0},
    };
    for (const Case& c : cases) EXPECT_EQ(c.check(c.text), c.ok) << "'" << c.text << "'";
}

}  // namespace
