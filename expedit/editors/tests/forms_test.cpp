// The cultivar, planting and harvest forms as the user drives them: the
// sharing of levels between treatments, new levels, removal, the
// renumbering, the checks of each field and the lookups.
#include <string>
#include <vector>

#include "program_fixture.hpp"

namespace {

using expedittest::kQuit;
using vortatest::operator+;
using vortatest::readText;
using vortatest::writeText;
namespace fs = std::filesystem;
using Keys = std::vector<std::string>;

class Forms : public expedittest::ExpeditProgram {
  protected:
    fs::path soybean() const { return suite_ / "SOYBEAN"; }
    fs::path file() const { return soybean() / "VRKL9101.SBX"; }
    fs::path report() const { return soybean() / "FILEX.RPT"; }
    // The level columns of the treatments (1-based factor: 1 CU ... 13 SM).
    static std::vector<int> column(const std::vector<std::string>& trts, int factor) {
        std::vector<int> out;
        for (const auto& t : trts) out.push_back(std::stoi(t.substr(static_cast<size_t>(35 + 3 * (factor - 1)), 2)));
        return out;
    }
    // Sets the treatments' cultivar levels in the sample file.
    void cultivarsOf(const std::vector<int>& cu, const std::string& extraLevel = "") {
        std::string text = readText(file());
        size_t at = text.find("*TREATMENTS");
        for (size_t i = 0; i < cu.size(); ++i) {
            at = text.find("\n" + std::string(" ") + std::to_string(i + 1) + " 1 0 0 ", at) + 1;
            text.replace(at + 35, 2, (cu[i] < 10 ? " " : "") + std::to_string(cu[i]));
        }
        if (!extraLevel.empty()) {
            const size_t c = text.find(" 2 SB VR0101 KELLA EARLY");
            const size_t eol = text.find('\n', c) + 1;
            text.insert(eol, extraLevel + "\n");
        }
        writeText(file(), text);
    }
};

const Keys kOpen = {"Enter", "Alt-S", "Esc"};
Keys select(int n) {
    Keys k = {"Alt-M", "T"};
    for (int i = 1; i < n; ++i) k.push_back("Down");
    k.insert(k.end(), {"Alt-S", "Esc"});
    return k;
}
const Keys kCult = {"Alt-M", "C"};
const Keys kPlt = {"Alt-M", "P"};
const Keys kHarv = {"Alt-M", "H"};
const Keys kSave = {"F7", "y", "Esc"};
// Clears the input and types.
Keys retype(const std::string& text) {
    return {"Ctrl-Y", "text:" + text};
}

TEST_F(Forms, OkChangesASharedLevelForEveryTreatment) {
    const Result r = runIn("SOYBEAN", kOpen + kCult + Keys{"Tab", "Tab"} + retype("shared name") + Keys{"Enter", "Esc"} +
                                          kSave + kQuit);
    ASSERT_EQ(r.code, 0) << r.err;
    EXPECT_TRUE(shown("Cultivar Information"));
    const auto cults = sectionLines(file(), "*CULTIVARS");
    ASSERT_EQ(cults.size(), 2u);
    EXPECT_EQ(cults[0], " 1 SB VR0001 SHARED NAME         ");
    EXPECT_EQ(cults[1].substr(0, 23), " 2 SB VR0101 KELLA EARL");
    EXPECT_EQ(column(sectionLines(file(), "*TREATMENTS"), 1), (std::vector<int>{1, 1, 2, 1, 1}));
}

TEST_F(Forms, NewLevelsSwitchesAndTheNumbering) {
    // Treatment 1 gets a level of its own (3); treatment 3, the only user
    // of level 2, edits it equal to level 1: it moves there, level 2 goes
    // and level 3 becomes 2.
    const Result r = runIn("SOYBEAN", kOpen + kCult + Keys{"Tab", "Tab"} + retype("own name") + Keys{"Alt-N", "Esc"} +
                                          select(3) + kCult + Keys{"Tab"} + retype("VR0001") + Keys{"Tab"} +
                                          retype("KELLA MID") + Keys{"Enter", "Esc"} + kSave + kQuit);
    ASSERT_EQ(r.code, 0) << r.err;
    const auto cults = sectionLines(file(), "*CULTIVARS");
    ASSERT_EQ(cults.size(), 2u);
    EXPECT_EQ(cults[0].substr(0, 21), " 1 SB VR0001 KELLA MI");
    EXPECT_EQ(cults[1].substr(0, 20), " 2 SB VR0001 OWN NAM");
    EXPECT_EQ(column(sectionLines(file(), "*TREATMENTS"), 1), (std::vector<int>{2, 1, 1, 1, 1}));
}

TEST_F(Forms, NewLevelWithoutChangesAndAClearedInputChangeNothing) {
    const Result r = runIn("SOYBEAN", kOpen + kCult + Keys{"Alt-N", "Esc"} + kCult +
                                          Keys{"Tab", "Tab", "Ctrl-Y", "Enter", "Esc"} + kQuit);
    ASSERT_EQ(r.code, 0) << r.err;
    EXPECT_TRUE(shown("Quit EXPEDIT? (Y/N)"));
    EXPECT_FALSE(shown("Changes not saved"));
}

TEST_F(Forms, ATreatmentWithoutACultivarGetsABlankForm) {
    cultivarsOf({1, 1, 2, 1, 0});
    Result r = runIn("SOYBEAN", kOpen + select(5) + kCult + Keys{"text:sb", "Tab", "text:vr0201", "Tab",
                                                                  "text:kella late", "Alt-N", "Esc"} +
                                    kSave + kQuit);
    ASSERT_EQ(r.code, 0) << r.err;
    const Frame* form = firstWith("Cultivar Information");
    ASSERT_NE(form, nullptr);
    EXPECT_TRUE(has(*form, "New Lvl"));
    EXPECT_TRUE(has(*form, "Level No: 0"));
    EXPECT_FALSE(has(*form, "Remove"));
    const auto cults = sectionLines(file(), "*CULTIVARS");
    ASSERT_EQ(cults.size(), 3u);
    EXPECT_EQ(cults[2].substr(0, 23), " 3 SB VR0201 KELLA LATE");
    EXPECT_EQ(column(sectionLines(file(), "*TREATMENTS"), 1), (std::vector<int>{1, 1, 2, 1, 3}));

    // In an empty experiment the new level is level 1.
    r = runIn("SOYBEAN", Keys{"Enter", "Alt-N", "Alt-M", "T", "Alt-A", "Enter", "Esc"} + kCult +
                             Keys{"text:SB", "Tab", "text:VR0001", "Tab", "text:NEW ONE", "Alt-N", "Esc"} + kQuit);
    ASSERT_EQ(r.code, 0) << r.err;
    const auto made = sectionLines(report(), "*CULTIVARS");
    ASSERT_EQ(made.size(), 1u);
    EXPECT_EQ(made[0].substr(0, 20), " 1 SB VR0001 NEW ONE");
    EXPECT_EQ(column(sectionLines(report(), "*TREATMENTS"), 1), (std::vector<int>{1}));
}

TEST_F(Forms, RemovingALevel) {
    // From a shared level: the treatment lets go, the level stays.
    Result r = runIn("SOYBEAN", kOpen + kCult + Keys{"Alt-R", "y", "Esc"} + kQuit);
    ASSERT_EQ(r.code, 0) << r.err;
    EXPECT_TRUE(shown("Are you sure you want to remove this level information ? (Y/N)"));
    EXPECT_EQ(sectionLines(report(), "*CULTIVARS").size(), 2u);
    EXPECT_EQ(column(sectionLines(report(), "*TREATMENTS"), 1), (std::vector<int>{0, 1, 2, 1, 1}));

    // Level 1 of 1, 2, 3, used by treatment 1 alone: the others follow the
    // new numbers.
    cultivarsOf({1, 2, 2, 3, 3}, " 3 SB VR0201 KELLA LATE");
    r = runIn("SOYBEAN", kOpen + kCult + Keys{"Alt-R", "y", "Esc"} + kQuit);
    ASSERT_EQ(r.code, 0) << r.err;
    const auto cults = sectionLines(report(), "*CULTIVARS");
    ASSERT_EQ(cults.size(), 2u);
    EXPECT_EQ(cults[0].substr(0, 24), " 1 SB VR0101 KELLA EARLY");
    EXPECT_EQ(cults[1].substr(0, 23), " 2 SB VR0201 KELLA LATE");
    EXPECT_EQ(column(sectionLines(report(), "*TREATMENTS"), 1), (std::vector<int>{0, 1, 1, 2, 2}));
}

TEST_F(Forms, CultivarCodesAndLookups) {
    // "mz" is stored MZ.
    Result r = runIn("SOYBEAN", kOpen + kCult + Keys{"text:mz", "Enter", "Esc"} + kQuit);
    ASSERT_EQ(r.code, 0) << r.err;
    EXPECT_EQ(sectionLines(report(), "*CULTIVARS")[0].substr(0, 5), " 1 MZ");

    // F2 on the crop code lists the crop codes; on the identifier with the
    // crop code cleared, the cultivars of the stored crop: the chosen one
    // fills identifier and name, the crop code stays.
    r = runIn("SOYBEAN", kOpen + kCult + Keys{"F2", "Esc", "Ctrl-Y", "Tab", "F2", "Down", "Down", "Enter", "Enter", "Esc"} +
                             kQuit);
    ASSERT_EQ(r.code, 0) << r.err;
    EXPECT_TRUE(shown("Crop Codes"));
    const Frame* cultivars = firstWith("Genotype IDs and Names");
    ASSERT_NE(cultivars, nullptr);
    for (const char* c : {"VR0101 KELLA EARLY", "VR0001 KELLA MID", "VR0201 KELLA LATE"}) EXPECT_TRUE(has(*cultivars, c)) << c;
    EXPECT_EQ(sectionLines(report(), "*CULTIVARS")[0], " 1 SB VR0201 KELLA LATE          ");
}

TEST_F(Forms, PlantingChecks) {
    // Planting date 31/02/91, population -5, method "t", row spacing
    // 99999, sprout length 100.
    const Keys first = Keys{"text:31/02/91", "Tab", "Tab", "text:-5", "Tab", "Tab", "text:t", "Tab", "Tab",
                            "text:99999", "Tab", "Tab", "Tab", "Tab", "Tab", "Tab", "Tab", "text:100", "Enter",
                            "Enter", "Enter", "Esc"};
    // Then population -99, sprout length 100.5.
    const Keys second = Keys{"Tab", "Tab", "text:-99", "Tab", "Tab", "Tab", "Tab", "Tab", "Tab", "Tab", "Tab", "Tab",
                             "Tab", "Tab", "text:100.5", "Enter", "Enter", "Esc"};
    // New Lvl with only a refused number closes as Cancel, silently.
    const Keys third = Keys{"Tab", "Tab", "text:-5", "Alt-N", "Esc"};
    const auto before = sectionLines(file(), "*PLANTING")[0];
    const Result r = runIn("SOYBEAN", kOpen + kPlt + first + kPlt + second + kPlt + third + kQuit);
    ASSERT_EQ(r.code, 0) << r.err;
    EXPECT_TRUE(shown("Invalid planting date specified."));
    EXPECT_TRUE(shown("Invalid plant population at seeding specified."));
    EXPECT_TRUE(shown("Invalid initial sprout length specified."));
    int populationBoxes = 0;
    for (const Frame& f : all_) {
        if (f.header.find(" key ") != std::string::npos && has(f, "Invalid plant population at seeding specified."))
            ++populationBoxes;
    }
    EXPECT_EQ(populationBoxes, 1);
    const auto plt = sectionLines(report(), "*PLANTING")[0];
    EXPECT_EQ(plt.substr(3, 5), before.substr(3, 5));  // the planting date kept
    EXPECT_EQ(plt.substr(15, 5), "-99.0");             // population at seeding
    EXPECT_EQ(plt.substr(27, 5), "    T");             // method
    EXPECT_EQ(plt.substr(39, 5), "99999");             // row spacing
    EXPECT_EQ(plt.substr(81, 5), "100.0");             // sprout length
}

TEST_F(Forms, PlantingTakesF3AndNotF2) {
    const Result r = runIn("SOYBEAN", kOpen + kPlt + Keys{"F2", "F3", "Alt-D", "Esc", "Esc"} + kQuit);
    ASSERT_EQ(r.code, 0) << r.err;
    EXPECT_TRUE(shown("Planting Information"));
    EXPECT_TRUE(shown("Date Conversion Utility"));
    EXPECT_FALSE(shown("Codes"));
}

TEST_F(Forms, HarvestChecksAndStages) {
    // 150 and 100 accepted; then 1000 and 100.1 refused (with a stage
    // changed: refusals alone leave nothing to save, and no message).
    Result r = runIn("SOYBEAN", kOpen + kHarv + Keys{"Tab", "Tab", "Tab", "Tab", "text:150", "Tab", "text:100", "Enter",
                                                     "Esc"} +
                                    kHarv + Keys{"Tab", "text:GS005", "Tab", "Tab", "Tab", "text:1000", "Tab",
                                                 "text:100.1", "Enter", "Enter", "Enter", "Esc"} +
                                    kQuit);
    ASSERT_EQ(r.code, 0) << r.err;
    EXPECT_TRUE(shown("Invalid harvest percentage specified."));
    EXPECT_TRUE(shown("Invalid harvest byproduct takeoff percentage specified."));
    const auto harv = sectionLines(report(), "*HARVEST");
    ASSERT_EQ(harv.size(), 1u);
    EXPECT_EQ(harv[0].substr(harv[0].size() - 11), "150.0 100.0") << harv[0];
    EXPECT_EQ(harv[0].substr(9, 5), "GS005");

    // Treatment 4 has none: a blank form with 100.0 and 0.0; F2 on the
    // stage lists the soybean stages.
    r = runIn("SOYBEAN", kOpen + select(4) + kHarv + Keys{"Esc", "Esc"} + kHarv + Keys{"Esc"} + select(1) + kHarv +
                             Keys{"Tab", "F2", "Esc", "Esc", "Esc"} + kQuit);
    ASSERT_EQ(r.code, 0) << r.err;
    const Frame* blank = firstWith("Harvest Information");
    ASSERT_NE(blank, nullptr);
    EXPECT_TRUE(has(*blank, "Harvest Percentage (%) 100.0"));
    EXPECT_TRUE(has(*blank, "Takeoff Perc. (%) 0.0"));
    const Frame* stages = firstWith("Growth Stage Codes");
    ASSERT_NE(stages, nullptr);
    EXPECT_TRUE(has(*stages, "GS002 First flower (R1)"));
}

TEST_F(Forms, TheInputModuleSeesOnlyTheEditedTreatment) {
    const std::string shipped = readText(file());
    // Treatment 3's own planting level: row spacing 50.
    const Result r = runIn("SOYBEAN", kOpen + select(3) + kPlt + Keys{"Tab", "Tab", "Tab", "Tab", "Tab", "Tab",
                                                                        "text:50", "Enter", "Esc"} +
                                          kSave + kQuit);
    ASSERT_EQ(r.code, 0) << r.err;
    const fs::path shippedDir = shippedCopy(shipped);
    for (int t = 1; t <= 5; ++t) {
        SCOPED_TRACE("treatment " + std::to_string(t));
        const std::string input[2] = {modelInput(shippedDir, t), modelInput(soybean(), t)};
        ASSERT_FALSE(input[0].empty());
        if (t == 3) {
            EXPECT_NE(input[1], input[0]);
        } else {
            EXPECT_EQ(input[1], input[0]);
        }
    }
}

}  // namespace
