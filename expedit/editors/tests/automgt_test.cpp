// The automatic management forms through the program: which forms the
// management codes open, their limits, the shared level and the fold into
// an equal level.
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

const Keys kOpen = {"Enter", "Alt-S", "Esc"};
const Keys kSave = {"F7", "y", "Esc"};
const Keys kManagement = {"Alt-C", "N"};
Keys select(int n) {
    Keys k = {"Alt-M", "T"};
    for (int i = 1; i < n; ++i) k.push_back("Down");
    k.insert(k.end(), {"Alt-S", "Esc"});
    return k;
}
Keys tabs(int n) { return Keys(static_cast<size_t>(n), "Tab"); }

constexpr const char* kTitles[] = {"Automatic Planting Management", "Automatic Irrigation Management",
                                   "Automatic Fertilizer Management", "Automatic Residue Management",
                                   "Automatic Harvest Management"};

class AutoManagement : public expedittest::ExpeditProgram {
  protected:
    fs::path file() const { return suite_ / "SOYBEAN" / "VRKL9101.SBX"; }
    // Replaces a line of the sample experiment that starts with `head`.
    void setLine(const std::string& head, const std::string& line) {
        std::string text = readText(file());
        const size_t at = text.find("\n" + head);
        ASSERT_NE(at, std::string::npos) << head;
        const size_t end = text.find('\n', at + 1);
        text.replace(at + 1, end - at - 1, line);
        writeText(file(), text);
    }
    // A line of the saved file (or of another, such as the report).
    std::string lineOf(const std::string& head, const fs::path& from = {}) const {
        for (const auto& l : sectionLines(from.empty() ? file() : from, "*SIMULATION")) {
            if (l.rfind(head, 0) == 0) return l;
        }
        return "";
    }
    std::vector<int> sm(const fs::path& from = {}) const {
        std::vector<int> out;
        for (const auto& t : sectionLines(from.empty() ? file() : from, "*TREATMENTS")) out.push_back(std::stoi(t.substr(71, 2)));
        return out;
    }
    // The order of the first frames showing each automatic form (-1: never).
    std::vector<int> formsShown() const {
        std::vector<int> out;
        for (const char* title : kTitles) {
            int at = -1;
            for (size_t i = 0; i < all_.size() && at < 0; ++i) {
                if (has(all_[i], title)) at = static_cast<int>(i);
            }
            out.push_back(at);
        }
        return out;
    }
};

TEST_F(AutoManagement, CodesOpenTheirFormsOnTheSharedLevel) {
    // Treatment 1 (level 1, shared with 3 and 5): planting A, irrigation F
    // (typed lower case) open the planting form, then the irrigation form.
    const Result r = runIn("SOYBEAN", kOpen + kManagement + Keys{"text:A", "Tab", "text:f", "Enter"} +
                                          // planting: minimum 12 (row 10), maximum 35 (row 11)
                                          tabs(5) + Keys{"text:12", "Tab", "text:35", "Enter"} +
                                          // irrigation: threshold 60, end gs010, efficiency 100 refused
                                          Keys{"Tab", "text:60", "Tab", "Tab", "text:gs010"} + tabs(3) +
                                          Keys{"text:100", "Enter", "Enter"} + kSave + kQuit);
    ASSERT_EQ(r.code, 0) << r.err;
    const std::vector<int> order = formsShown();
    ASSERT_GE(order[0], 0);
    EXPECT_GT(order[1], order[0]);
    EXPECT_EQ(order[2], -1);
    EXPECT_EQ(order[3], -1);
    EXPECT_EQ(order[4], -1);
    const Frame* planting = firstWith(kTitles[0]);
    ASSERT_NE(planting, nullptr);
    // The minimum is shown above the maximum.
    EXPECT_LT(text(*planting).find("Minimum Soil Temperature"), text(*planting).find("Maximum Soil Temperature"));
    EXPECT_TRUE(shown("Invalid irrigation application efficiency specified."));

    EXPECT_EQ(lineOf(" 1 MA").substr(0, 32), " 1 MA              A     F     R");
    // The file keeps the maximum before the minimum.
    EXPECT_EQ(lineOf(" 1 PL"), " 1 PL          91130 91180    40   100    30    35    12");
    EXPECT_EQ(lineOf(" 1 IR"), " 1 IR             30    60   100 GS010 IR001    10  1.00");
    // The level stays shared.
    EXPECT_EQ(sm(), (std::vector<int>{1, 2, 1, 3, 1}));
}

TEST_F(AutoManagement, CancelStillRunsTheFormsAndTheirLimits) {
    // Level 3 (treatment 4) asks for all five; Cancel of the Management
    // form still opens them.
    setLine(" 3 MA", " 3 MA              A     F     A     F     A");
    setLine(" 3 IR", " 3 IR            30.   50.  100. GS003 IR001  10.0 1.000");
    setLine(" 3 RE", " 3 RE           100.     5   20.");
    struct Case {
        Keys irrigation, residue, harvest;
        std::vector<const char*> refused;
        std::string ir, re, ha;
    };
    const Case cases[] = {
        {tabs(6) + Keys{"text:100", "Enter", "Enter"}, Keys{"Tab", "text:0", "Enter", "Enter"},
         Keys{"text:10000", "Enter", "Enter"},
         {"Invalid irrigation application efficiency specified.", "Invalid incorporation time specified.",
          "Invalid earliest harvest days after maturity specified."},
         " 3 IR             30    50   100 GS003 IR001    10  1.00", " 3 RE            100     5    20",
         " 3 HA          91300 92001   100     0"},
        {tabs(3) + Keys{"text:gs000", "Tab", "Tab", "Tab", "text:99", "Enter"}, Keys{"Tab", "text:1", "Enter"},
         Keys{"text:9999", "Enter"},
         {},
         " 3 IR             30    50   100 GS000 IR001    10 99.00", " 3 RE            100     1    20",
         " 3 HA           9999 92001   100     0"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.ir);
        const Result r = runIn("SOYBEAN", kOpen + select(4) + kManagement + Keys{"Esc", "Enter"} + c.irrigation +
                                              Keys{"Enter"} + c.residue + c.harvest + kSave + kQuit);
        ASSERT_EQ(r.code, 0) << r.err;
        for (int at : formsShown()) EXPECT_GE(at, 0);
        for (const char* message : c.refused) EXPECT_TRUE(shown(message)) << message;
        if (c.refused.empty()) {
            EXPECT_FALSE(shown("Invalid"));
        }
        EXPECT_EQ(lineOf(" 3 IR"), c.ir);
        EXPECT_EQ(lineOf(" 3 RE"), c.re);
        EXPECT_EQ(lineOf(" 3 HA"), c.ha);
    }
}

TEST_F(AutoManagement, NoFormWithoutACodeOrALevelOfItsOwn) {
    // Level 1 asks for automatic planting, but treatment 1 has no level of
    // its own; level 2 has F for planting and harvest, which open nothing.
    setLine(" 1 MA", " 1 MA              A     A     R     R     R");
    setLine(" 2 MA", " 2 MA              F     N     R     R     F");
    std::string text = readText(file());
    const size_t t1 = text.find("\n 1 1 0 0 ");
    text.replace(t1 + 1 + 71, 2, " 0");
    writeText(file(), text);
    // (An experiment with a treatment without controls cannot be saved:
    // the report shows the experiment.)
    const Result r = runIn("SOYBEAN", kOpen + kManagement + Keys{"Esc"} + select(2) + kManagement + Keys{"Esc"} + kQuit);
    ASSERT_EQ(r.code, 0) << r.err;
    EXPECT_TRUE(shown("Simulation Control: Management"));
    for (int at : formsShown()) EXPECT_EQ(at, -1);
    const fs::path report = suite_ / "SOYBEAN" / "FILEX.RPT";
    EXPECT_EQ(sm(report), (std::vector<int>{0, 2, 1, 3, 1}));
    EXPECT_EQ(lineOf(" 1 MA", report).substr(0, 26), " 1 MA              A     A");
}

TEST_F(AutoManagement, ALevelMadeEqualToAnotherFoldsIntoIt) {
    // Level 2 differs from level 1 only in its irrigation threshold (70):
    // setting it to 50 moves treatment 2 to level 1, level 2 goes and
    // level 3 becomes 2.
    std::string ge1 = lineOf(" 1 GE");
    setLine(" 1 MA", " 1 MA              R     F     R     R     R");
    setLine(" 2 MA", " 2 MA              R     F     R     R     R");
    setLine(" 2 GE", " 2" + ge1.substr(2));
    setLine(" 2 IR", " 2 IR            30.   70.  100. GS000 IR001  10.0 1.000");
    const std::string level3 = lineOf(" 3 GE");
    const Result r = runIn("SOYBEAN", kOpen + select(2) + kManagement + Keys{"Esc", "Tab", "text:50", "Enter"} + kSave +
                                          kQuit);
    ASSERT_EQ(r.code, 0) << r.err;
    EXPECT_TRUE(shown(kTitles[1]));
    EXPECT_EQ(sm(), (std::vector<int>{1, 1, 1, 2, 1}));
    EXPECT_EQ(lineOf(" 2 GE"), " 2" + level3.substr(2));
    EXPECT_EQ(lineOf(" 3 GE"), "");
}

}  // namespace
