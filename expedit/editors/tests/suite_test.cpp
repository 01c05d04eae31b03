// One sample experiment edited in the editor and run through the suite:
// the input module and the soybean model see exactly the edits.
#include <stdlib.h>

#include <map>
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

class Suite : public expedittest::ExpeditProgram {
  protected:
    void SetUp() override {
        ExpeditProgram::SetUp();
        for (const char* p : {"runbatch", "grelmod"}) fs::copy_file(vortatest::binDir() / p, suite_ / p);
        fs::create_symlink("grelmod", suite_ / "SBLGM980");
    }
    // A value of treatment 1's summary row after a batch run of it.
    std::string summary(const fs::path& d, const std::string& column) {
        fs::current_path(d);
        writeText("BATCH.RUN", " 1 1\n");
        const int code = vortatest::runProgram((suite_ / "runbatch").string(), {"MODINPUT.EXE", "SBLGM980.EXE", "I", "N"},
                                               "", dir_ / "runbatch.log");
        EXPECT_EQ(code, 0) << readText(dir_ / "runbatch.log");
        const auto rows = vortatest::lines(readText("VRKL9101.SBS"));
        fs::current_path(dir_);
        for (size_t i = 0; i + 1 < rows.size(); ++i) {
            if (rows[i].rfind("@RP", 0) != 0) continue;
            // A value ends in the column its header ends in.
            const size_t at = rows[i].find(" " + column + " ");
            if (at == std::string::npos) return "";
            const size_t end = at + 1 + column.size();
            std::string v = rows[i + 1].substr(end - 6, 6);
            return v.substr(v.find_first_not_of(' '));
        }
        return "";
    }
};

TEST_F(Suite, ThePlantingDateAndAnIrrigationOfTreatmentOne) {
    const fs::path soybean = suite_ / "SOYBEAN";
    const fs::path shipped = dir_ / "SHIPPED";
    fs::copy(soybean, shipped);
    // Planting: the shared level's date; Irrigation: a level of its own
    // (Yes), OK, the first event's amount 25 -> 35; save.
    const Result r = runIn("SOYBEAN", Keys{"Enter", "Alt-S", "Esc", "Alt-M", "P", "text:30/05/91", "Enter", "Esc",
                                           "Alt-M", "G", "y", "Enter", "Alt-E", "Tab", "Tab", "text:35", "Enter", "Alt-X",
                                           "Esc", "F7", "y", "Esc"} +
                                          kQuit);
    ASSERT_EQ(r.code, 0) << r.err;
    EXPECT_TRUE(shown("Create a new set of Irrigation Information ? (Y/N)"));
    const fs::path file = soybean / "VRKL9101.SBX";
    EXPECT_EQ(sectionLines(file, "*PLANTING")[0].substr(3, 5), "91150");
    EXPECT_EQ(sectionLines(file, "*TREATMENTS")[0].substr(50, 2), " 2");
    std::vector<std::string> level1, level2, before1;
    for (const auto& l : sectionLines(file, "*IRRIGATION")) (l.rfind(" 2", 0) == 0 ? level2 : level1).push_back(l);
    for (const auto& l : sectionLines(shipped / "VRKL9101.SBX", "*IRRIGATION")) before1.push_back(l);
    ASSERT_GE(level2.size(), 2u);
    EXPECT_EQ(level2[1], " 2 91150 IR001    35");
    // Level 1 as it was (the writer's whole numbers read back alike).
    ASSERT_EQ(level1.size(), before1.size());

    // The input module: treatment 1 differs in the planting line and the
    // event; 2, 4 and 5 take the new date; 3 is untouched.
    for (int t = 1; t <= 5; ++t) {
        SCOPED_TRACE("treatment " + std::to_string(t));
        const auto a = vortatest::lines(modelInput(shipped, t)), b = vortatest::lines(modelInput(soybean, t));
        ASSERT_EQ(a.size(), b.size());
        std::vector<std::string> changed;
        for (size_t i = 0; i < a.size(); ++i) {
            if (a[i] != b[i]) changed.push_back(b[i]);
        }
        const size_t expected = t == 1 ? 2 : t == 3 ? 0 : 1;
        EXPECT_EQ(changed.size(), expected);
        for (const auto& c : changed) EXPECT_NE(c.find("91150"), std::string::npos) << c;
    }

    // The model: planted on day 150, 10 mm more irrigation.
    EXPECT_EQ(summary(soybean, "PDAT"), "91150");
    const int before = std::stoi(summary(shipped, "IRCM")), after = std::stoi(summary(soybean, "IRCM"));
    EXPECT_EQ(after - before, 10);
}

TEST_F(Suite, IrrigationEventsAndTheManagementCode) {
    // A rice crop for treatment 3's cultivar: its events take the water
    // management code (5 and 13 refused, 12 taken).
    std::string text = readText(suite_ / "SOYBEAN" / "VRKL9101.SBX");
    const size_t c = text.find(" 2 SB VR0101");
    text.replace(c + 3, 2, "RI");
    writeText(suite_ / "SOYBEAN" / "VRKL9101.SBX", text);
    // Treatment 3 shares irrigation level 1: No edits it for all; an event
    // of 2001 is listed before those of 1991.
    Keys keys = Keys{"Enter", "Alt-S", "Esc", "Alt-M", "T", "Down", "Down", "Alt-S", "Esc", "Alt-M", "G", "n", "Enter",
                     "Alt-A", "text:01/06/01", "Tab", "Tab", "text:5", "Tab", "text:5", "Enter", "Enter", "Alt-E", "Tab",
                     "Tab", "Tab", "text:13", "Enter", "Enter", "Alt-E", "Tab", "Tab", "Tab", "text:12", "Enter", "Alt-X",
                     "Esc"} +
                kQuit;
    const Result r = runIn("SOYBEAN", keys);
    ASSERT_EQ(r.code, 0) << r.err;
    EXPECT_TRUE(shown("Irr. Management, code"));
    int refusals = 0;
    for (const Frame& f : all_) refusals += f.header.find(" key ") != std::string::npos && has(f, "Invalid irrigation management code specified.");
    EXPECT_EQ(refusals, 2);
    const auto irr = sectionLines(suite_ / "SOYBEAN" / "FILEX.RPT", "*IRRIGATION");
    ASSERT_GE(irr.size(), 3u);
    EXPECT_EQ(irr[1].substr(0, 20), " 1 01152 IR006     5");  // the last event's operation
    EXPECT_EQ(irr[1].substr(20), "    12");
    // Overwriting the shared level leaves the simulation controls.
    EXPECT_EQ(sectionLines(suite_ / "SOYBEAN" / "FILEX.RPT", "*TREATMENTS")[2].substr(50, 2), " 1");
}

TEST_F(Suite, SoilAnalysisLevels) {
    // Treatment 1 has none: a new level with its default methods; layers
    // with a bulk density of 100 (refused) and 99.99; a blank form adds
    // nothing.
    Keys blank = {"Alt-A"};
    for (int i = 0; i < 8; ++i) blank.insert(blank.end(), {"Ctrl-Y", "Tab"});
    blank.push_back("Enter");
    Result r = runIn("SOYBEAN", Keys{"Enter", "Alt-S", "Esc", "Alt-M", "S", "Enter", "Alt-A", "text:20", "Tab",
                                     "text:100", "Enter", "Enter", "Alt-A", "text:40", "Tab", "text:99.99", "Enter"} +
                                    blank + Keys{"Alt-X", "Esc"} + kQuit);
    ASSERT_EQ(r.code, 0) << r.err;
    const Frame* form = firstWith("Soil Analysis Information");
    ASSERT_NE(form, nullptr);
    for (const char* code : {"SA011", "SA001", "-99"}) EXPECT_TRUE(has(*form, code)) << code;
    EXPECT_TRUE(shown("Invalid bulk density specified."));
    const fs::path rpt = suite_ / "SOYBEAN" / "FILEX.RPT";
    std::vector<std::string> level2;
    for (const auto& l : sectionLines(rpt, "*SOIL ANALYSIS")) {
        if (l.rfind(" 2", 0) == 0) level2.push_back(l);
    }
    ASSERT_EQ(level2.size(), 3u);  // the header and two layers
    EXPECT_EQ(level2[0].substr(0, 26), " 2       SA011 SA001 SA001");
    EXPECT_EQ(level2[1].substr(0, 14), " 2    20   -99");
    EXPECT_EQ(level2[2].substr(0, 14), " 2    40 99.99");
    EXPECT_EQ(sectionLines(rpt, "*TREATMENTS")[0].substr(41, 2), " 2");

    // Remove: no layer list; the level only treatment 3 used goes.
    r = runIn("SOYBEAN", Keys{"Enter", "Alt-S", "Esc", "Alt-M", "T", "Down", "Down", "Alt-S", "Esc", "Alt-M", "S",
                              "Alt-R", "y", "Esc"} +
                             kQuit);
    ASSERT_EQ(r.code, 0) << r.err;
    EXPECT_FALSE(shown("Soil Analysis Layers"));
    EXPECT_TRUE(sectionLines(rpt, "*SOIL ANALYSIS").empty());
    EXPECT_EQ(sectionLines(rpt, "*TREATMENTS")[2].substr(41, 2), " 0");
}

TEST_F(Suite, IrrigationRemoveAndCancel) {
    // Treatment 3 shares level 1: Yes, then Cancel puts it back on level 1
    // without a copy.  Treatment 5: Yes, then Remove detaches it.
    const Result r = runIn("SOYBEAN", Keys{"Enter", "Alt-S", "Esc", "Alt-M", "T", "Down", "Down", "Alt-S", "Esc", "Alt-M",
                                           "G", "y", "Esc", "Esc", "Alt-M", "T", "Down", "Down", "Alt-S", "Esc", "Alt-M",
                                           "G", "y", "Alt-R", "y", "Esc"} +
                                          kQuit);
    ASSERT_EQ(r.code, 0) << r.err;
    const fs::path rpt = suite_ / "SOYBEAN" / "FILEX.RPT";
    std::vector<int> mi;
    for (const auto& t : sectionLines(rpt, "*TREATMENTS")) mi.push_back(std::stoi(t.substr(50, 2)));
    // Treatment 3 is back on level 1 after the Cancel, treatment 5 has
    // none; no copy stayed.
    EXPECT_EQ(mi, (std::vector<int>{1, 0, 1, 0, 0}));
    for (const auto& l : sectionLines(rpt, "*IRRIGATION")) EXPECT_EQ(l.substr(0, 2), " 1") << l;
}

TEST_F(Suite, EveryControlsFormKeepsTheKeptTextsAndOtherTreatments) {
    // Treatment 2 alone uses level 2: OK in the general (name), options
    // (tillage), methods (light), management (residues automatic, then its
    // form: time 3) and output forms (files not named by the experiment,
    // the long output file).
    const fs::path soybean = suite_ / "SOYBEAN";
    const fs::path shipped = dir_ / "SHIPPED";
    fs::copy(soybean, shipped);
    const Keys keys = Keys{"Enter", "Alt-S", "Esc", "Alt-M", "T", "Down", "Alt-S", "Esc"} +
                      Keys{"Alt-C", "G", "text:rainfed, edited", "Alt-K", "Esc"} +
                      Keys{"Alt-C", "O", "Tab", "Tab", "Tab", "Tab", "Tab", "Tab", "Tab", "text:Y", "Alt-K", "Esc"} +
                      Keys{"Alt-C", "M", "Tab", "Tab", "text:H", "Alt-K", "Esc"} +
                      Keys{"Alt-C", "N", "Tab", "Tab", "Tab", "text:A", "Alt-K", "Tab", "text:3", "Enter", "Esc"} +
                      Keys{"Alt-C", "P", "text:N", "Tab", "Tab", "Tab", "Tab", "Tab", "Tab", "Tab", "Tab", "Tab", "Tab",
                           "text:Y", "Alt-K", "Esc", "F7", "y", "Esc"} +
                      kQuit;
    const Result r = runIn("SOYBEAN", keys);
    ASSERT_EQ(r.code, 0) << r.err;
    EXPECT_TRUE(shown("Automatic Residue Management"));
    std::map<std::string, std::string> level2;
    for (const auto& l : sectionLines(soybean / "VRKL9101.SBX", "*SIMULATION")) {
        if (l.rfind(" 2 ", 0) == 0) level2[l.substr(3, 2)] = l;
    }
    // The kept texts stay: GENERAL's option letter, the METHODS columns.
    EXPECT_EQ(level2["GE"], " 2 GE              1     1     S 91130  2150 RAINFED, EDITED               M");
    EXPECT_EQ(level2["OP"], " 2 OP              Y     Y     Y     N     N     N     N     Y");
    EXPECT_EQ(level2["ME"], " 2 ME              M     M     H     R     S     C     R     1     G");
    EXPECT_EQ(level2["MA"], " 2 MA              R     N     R     A     R");
    EXPECT_EQ(level2["RE"], " 2 RE            100     3    20");
    EXPECT_EQ(level2["OU"],
              " 2 OU              N     Y     Y     1     Y     Y     Y     Y     N     N     Y     N     Y");
    // The input module: the other treatments' model input files as they
    // were; treatment 2's names its generic files and the long output.
    for (int t = 1; t <= 5; ++t) {
        SCOPED_TRACE("treatment " + std::to_string(t));
        const std::string a = modelInput(shipped, t), b = modelInput(soybean, t);
        if (t == 2) {
            EXPECT_NE(a, b);
        } else {
            EXPECT_EQ(a, b);
        }
    }
    // The model run of treatment 2 writes the generic file names.
    for (const fs::path& d : {shipped, soybean}) {
        fs::current_path(d);
        fs::remove("VRKL9101.SBS");
        writeText("BATCH.RUN", " 1 2\n");  // experiment 1, treatment 2
        EXPECT_EQ(vortatest::runProgram((suite_ / "runbatch").string(), {"MODINPUT.EXE", "SBLGM980.EXE", "I", "N"}, "",
                                        dir_ / "runbatch.log"),
                  0)
            << readText(dir_ / "runbatch.log");
        fs::current_path(dir_);
    }
    EXPECT_TRUE(fs::exists(shipped / "VRKL9101.SBS"));
    EXPECT_FALSE(fs::exists(shipped / "SUMMARY.OUT"));
    EXPECT_TRUE(fs::exists(soybean / "SUMMARY.OUT"));
    EXPECT_TRUE(fs::exists(soybean / "GROWTH.OUT"));
    EXPECT_FALSE(fs::exists(soybean / "VRKL9101.SBS"));
}

}  // namespace
