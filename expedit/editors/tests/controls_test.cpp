// The simulation control forms through the program: shared levels, new
// levels, the Management form's New Lvl, the water-with-nitrogen rule and
// the checks of the general form.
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

class Controls : public expedittest::ExpeditProgram {
  protected:
    fs::path report() const { return suite_ / "SOYBEAN" / "FILEX.RPT"; }
    std::vector<int> sm() const {
        std::vector<int> out;
        for (const auto& t : sectionLines(report(), "*TREATMENTS")) out.push_back(std::stoi(t.substr(71, 2)));
        return out;
    }
    // The row of a group (its label, "GE", "OP" ...) of a level.
    std::string row(int level, const std::string& label) const {
        char head[8];
        std::snprintf(head, sizeof head, "%2d %s", level, label.c_str());
        for (const auto& l : sectionLines(report(), "*SIMULATION")) {
            if (l.rfind(head, 0) == 0) return l;
        }
        return "";
    }
};

const Keys kOpen = {"Enter", "Alt-S", "Esc"};
Keys select(int n) {
    Keys k = {"Alt-M", "T"};
    for (int i = 1; i < n; ++i) k.push_back("Down");
    k.insert(k.end(), {"Alt-S", "Esc"});
    return k;
}

TEST_F(Controls, GeneralOnASharedLevelAndItsChecks) {
    // Level 1 (treatments 1, 3, 5): the seed 32767 refused, then 32766.
    const Keys general = {"Alt-C", "G"};
    const Result r = runIn("SOYBEAN", kOpen + general +
                                          Keys{"text:long run", "Tab", "Tab", "Tab", "Tab", "Tab", "text:32767", "Enter",
                                               "Enter", "Esc"} +
                                          general + Keys{"Tab", "Tab", "Tab", "Tab", "Tab", "text:32766", "Enter", "Esc"} +
                                          kQuit);
    ASSERT_EQ(r.code, 0) << r.err;
    EXPECT_TRUE(shown("Simulation Control: General"));
    EXPECT_TRUE(shown("Invalid random number seed value specified."));
    const std::string ge = row(1, "GE");
    EXPECT_NE(ge.find("32766 LONG RUN"), std::string::npos) << ge;
    EXPECT_EQ(sm(), (std::vector<int>{1, 2, 1, 3, 1}));
}

TEST_F(Controls, NewLevels) {
    // Treatment 1 without controls: the defaults with New Lvl and Cancel;
    // New Lvl unchanged cancels; one change makes level 4.
    std::string text = readText(suite_ / "SOYBEAN" / "VRKL9101.SBX");
    const size_t t1 = text.find("\n 1 1 0 0 ");
    text.replace(t1 + 1 + 71, 2, " 0");
    writeText(suite_ / "SOYBEAN" / "VRKL9101.SBX", text);
    Result r = runIn("SOYBEAN", kOpen + Keys{"Alt-C", "O", "Alt-N", "Esc"} + kQuit);
    ASSERT_EQ(r.code, 0) << r.err;
    const Frame* blank = firstWith("Simulation Control: Options");
    ASSERT_NE(blank, nullptr);
    EXPECT_TRUE(has(*blank, "Level No: 0"));
    EXPECT_FALSE(has(*blank, "OK"));
    EXPECT_EQ(sm(), (std::vector<int>{0, 2, 1, 3, 1}));

    r = runIn("SOYBEAN", kOpen + Keys{"Alt-C", "O", "Tab", "Tab", "Tab", "Tab", "Tab", "text:y", "Alt-N", "Esc"} + kQuit);
    ASSERT_EQ(r.code, 0) << r.err;
    EXPECT_EQ(sm(), (std::vector<int>{4, 2, 1, 3, 1}));
    EXPECT_EQ(row(4, "OP").substr(49, 1), "Y") << row(4, "OP");  // DISES

    // Management: New Lvl without a change still gives the treatment a
    // level of its own (treatment 3 shares level 1 with treatment 5), on
    // which the automatic irrigation form (code F) then runs: a new
    // threshold keeps it apart, none folds it back into level 1.
    text = readText(suite_ / "SOYBEAN" / "VRKL9101.SBX");
    const std::string ma = "\n 1 MA              R     R";
    text.replace(text.find(ma), ma.size(), "\n 1 MA              R     F");
    writeText(suite_ / "SOYBEAN" / "VRKL9101.SBX", text);
    r = runIn("SOYBEAN", kOpen + select(3) + Keys{"Alt-C", "N", "Alt-N", "Enter", "Esc"} + kQuit);
    ASSERT_EQ(r.code, 0) << r.err;
    EXPECT_EQ(sm(), (std::vector<int>{0, 2, 1, 3, 1}));
    EXPECT_EQ(row(4, "MA"), "");
    r = runIn("SOYBEAN", kOpen + select(3) + Keys{"Alt-C", "N", "Alt-N", "Tab", "text:60", "Enter", "Esc"} + kQuit);
    ASSERT_EQ(r.code, 0) << r.err;
    EXPECT_EQ(sm(), (std::vector<int>{0, 2, 4, 3, 1}));
    EXPECT_EQ(row(4, "IR").substr(20, 6), "    60") << row(4, "IR");
    EXPECT_EQ(row(1, "IR").substr(20, 6), "    50") << row(1, "IR");
}

TEST_F(Controls, WaterFollowsNitrogenAndCodesAreUpperCase) {
    // Options of level 1: water N (typed lower case): the rule turns it on
    // again.  Methods: the weather code "x" is stored as X.
    const Result r = runIn("SOYBEAN", kOpen + Keys{"Alt-C", "O", "text:n", "Enter", "Enter", "Esc", "Alt-C", "M",
                                                   "text:x", "Enter", "Esc"} +
                                          kQuit);
    ASSERT_EQ(r.code, 0) << r.err;
    EXPECT_TRUE(shown("Turning WATER routines ON since NITROGEN routines are ON."));
    EXPECT_EQ(row(1, "OP").substr(19, 1), "Y");
    EXPECT_EQ(row(1, "ME").substr(19, 1), "X");
}

}  // namespace
