// The dated-entry factors through the program: which level the treatment
// edits, the list's Add, Edit, Delete and Remove Level, the tidying after
// it, the order of the entries and the checks of the forms.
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

class Dated : public expedittest::ExpeditProgram {
  protected:
    fs::path soybean() const { return suite_ / "SOYBEAN"; }
    fs::path file() const { return soybean() / "VRKL9101.SBX"; }
    fs::path report() const { return soybean() / "FILEX.RPT"; }
    // A level column of the treatments (1 CU ... 13 SM).
    std::vector<int> column(int factor) const {
        std::vector<int> out;
        for (const auto& t : sectionLines(report(), "*TREATMENTS"))
            out.push_back(std::stoi(t.substr(static_cast<size_t>(35 + 3 * (factor - 1)), 2)));
        return out;
    }
    std::vector<std::string> residues() const { return sectionLines(report(), "*RESIDUES"); }
};

const Keys kOpen = {"Enter", "Alt-S", "Esc"};
Keys select(int n) {
    Keys k = {"Alt-M", "T"};
    for (int i = 1; i < n; ++i) k.push_back("Down");
    k.insert(k.end(), {"Alt-S", "Esc"});
    return k;
}
const Keys kResidue = {"Alt-M", "R"};
const Keys kFert = {"Alt-M", "Z"};
const Keys kTill = {"Alt-M", "L"};
constexpr int MF = 7, MR = 8, MT = 10;

TEST_F(Dated, ANewLevelLeftEmptyGoes) {
    // Treatment 4 has no residue level: the list of a new one, Exit.
    const Result r = runIn("SOYBEAN", kOpen + select(4) + kResidue + Keys{"Alt-X", "Esc"} + kQuit);
    ASSERT_EQ(r.code, 0) << r.err;
    EXPECT_TRUE(shown("Residue Appl. Dates"));
    EXPECT_TRUE(shown("Level No: 3"));
    EXPECT_EQ(column(MR), (std::vector<int>{1, 2, 2, 0, 1}));
    EXPECT_EQ(residues().size(), 2u);
}

TEST_F(Dated, ACopyOfASharedLevelFoldsIntoAnEqualOne) {
    // Treatment 2 shares level 2 with treatment 3: Yes gives it a copy
    // (level 3); its entry edited equal to level 1's entry: the treatment
    // moves to level 1, the copy goes.
    const Result r = runIn("SOYBEAN", kOpen + select(2) + kResidue +
                                          Keys{"y", "Alt-E", "text:30/04/91", "Tab", "Tab", "text:1500", "Tab",
                                               "text:0.8", "Tab", "text:0.2", "Tab", "Tab", "text:100", "Enter",
                                               "Alt-X", "Esc"} +
                                          kQuit);
    ASSERT_EQ(r.code, 0) << r.err;
    EXPECT_TRUE(shown("Create a new set of Residue Information ? (Y/N)"));
    EXPECT_TRUE(shown("Level No: 3"));
    EXPECT_EQ(column(MR), (std::vector<int>{1, 1, 2, 0, 1}));
    EXPECT_EQ(residues().size(), 2u);
    // RESID of treatment 2's simulation controls (level 2) is "R".
    bool flagged = false;
    for (const auto& l : sectionLines(report(), "*SIMULATION")) {
        if (l.rfind(" 2 MA", 0) == 0) flagged = l.substr(37, 1) == "R";
    }
    EXPECT_TRUE(flagged);
}

TEST_F(Dated, NoEditsTheSharedLevelAndEmptyingItRemovesItEverywhere) {
    Result r = runIn("SOYBEAN", kOpen + select(2) + kResidue + Keys{"n", "Alt-E", "Tab", "Tab", "text:999", "Enter",
                                                                    "Alt-X", "Esc"} +
                                    kQuit);
    ASSERT_EQ(r.code, 0) << r.err;
    ASSERT_EQ(residues().size(), 2u);
    EXPECT_EQ(residues()[1].substr(0, 20), " 2 91140 RE001   999");
    EXPECT_EQ(column(MR), (std::vector<int>{1, 2, 2, 0, 1}));

    r = runIn("SOYBEAN", kOpen + select(2) + kResidue + Keys{"n", "Alt-D", "Alt-X", "Esc"} + kQuit);
    ASSERT_EQ(r.code, 0) << r.err;
    EXPECT_EQ(column(MR), (std::vector<int>{1, 0, 0, 0, 1}));
    EXPECT_EQ(residues().size(), 1u);
}

TEST_F(Dated, RemoveLevel) {
    // Shared: only this treatment lets go.  Unshared: the level goes and
    // the others are numbered again.
    Result r = runIn("SOYBEAN", kOpen + select(2) + kResidue + Keys{"n", "Alt-R", "y", "Esc"} + kQuit);
    ASSERT_EQ(r.code, 0) << r.err;
    EXPECT_EQ(column(MR), (std::vector<int>{1, 0, 2, 0, 1}));
    std::string text = readText(file());
    // Treatment 1 alone on level 1: the others move to level 2.
    const size_t t5 = text.find("\n 5 1 0 0 ");
    text.replace(t5 + 1 + 56, 2, " 2");
    writeText(file(), text);
    r = runIn("SOYBEAN", kOpen + kResidue + Keys{"Alt-R", "y", "Esc"} + kQuit);
    ASSERT_EQ(r.code, 0) << r.err;
    EXPECT_EQ(column(MR), (std::vector<int>{0, 1, 1, 0, 1}));
    ASSERT_EQ(residues().size(), 1u);
    EXPECT_EQ(residues()[0].substr(0, 8), " 1 91140");
}

TEST_F(Dated, EntriesInDateOrderAndTheFormsChecks) {
    // Treatment 4 gets a new level: entries of 01/01/95, 01/01/05 and one
    // without a date; two of one date; the checks of the numbers.
    const Keys add = {"Alt-A"};
    const Keys keys = kOpen + select(4) + kResidue + add + Keys{"text:01/01/95", "Tab", "text:RE002", "Enter"} + add +
                      Keys{"text:01/01/05", "Tab", "text:RE003", "Enter"} + add + Keys{"Tab", "text:RE004", "Enter"} + add +
                      Keys{"text:01/01/95", "Tab", "text:RE005", "Tab", "text:abc", "Enter"} + add +
                      // amount 99999, N 100 (refused), incorporation 100.5 (refused), depth -99
                      Keys{"text:02/01/95", "Tab", "text:RE006", "Tab", "text:99999", "Tab", "text:100", "Tab", "Tab",
                           "Tab", "text:100.5", "Tab", "text:-99", "Enter", "Enter", "Enter"} +
                      add + Keys{"Ctrl-Y", "Tab", "Ctrl-Y", "Tab", "Ctrl-Y", "Tab", "Ctrl-Y", "Tab", "Ctrl-Y", "Tab",
                                 "Ctrl-Y", "Tab", "Ctrl-Y", "Tab", "Ctrl-Y", "Tab", "Ctrl-Y", "Enter"} +
                      Keys{"Alt-X", "Esc"} + kQuit;
    const Result r = runIn("SOYBEAN", keys);
    ASSERT_EQ(r.code, 0) << r.err;
    EXPECT_TRUE(shown("Invalid residue nitrogen concentration specified."));
    EXPECT_TRUE(shown("Invalid residue incorporation percentage specified."));
    std::vector<std::string> level3;
    for (const auto& l : residues()) {
        if (l.rfind(" 3 ", 0) == 0) level3.push_back(l);
    }
    ASSERT_EQ(level3.size(), 5u);  // the blank form added nothing
    EXPECT_EQ(level3[0].substr(3, 11), "  -99 RE004");
    EXPECT_EQ(level3[1].substr(3, 11), "05001 RE003");
    EXPECT_EQ(level3[2].substr(3, 11), "95001 RE002");
    EXPECT_EQ(level3[3].substr(3, 11), "95001 RE005");  // after the other of its date
    EXPECT_EQ(level3[3].substr(15, 5), "    0");        // "abc" is 0
    EXPECT_EQ(level3[4].substr(3, 23), "95002 RE006 99999  0.00");
    EXPECT_EQ(level3[4].substr(45, 5), "  -99");  // depth
    EXPECT_EQ(level3[4].substr(39, 5), "  100");  // incorporation kept
    EXPECT_EQ(column(MR), (std::vector<int>{1, 2, 2, 3, 1}));
}

TEST_F(Dated, FertilizerAndTillage) {
    // Exit of an unchanged fertilizer level sets FERTI "R"; codes typed in
    // lower case are stored in upper case; the tillage implement as typed,
    // a depth of 12.5 listed with its decimal.
    const Result r = runIn("SOYBEAN", kOpen + kFert + Keys{"n", "Alt-X", "Esc"} + select(3) + kFert +
                                          Keys{"Alt-A", "text:01/07/91", "Tab", "text:fe003", "Tab", "text:ap002", "Tab",
                                               "Tab", "text:99999", "Enter", "Alt-X", "Esc"} +
                                          kTill + Keys{"Alt-A", "text:20/05/91", "Tab", "text:ti005", "Tab", "text:12.5",
                                                       "Enter", "Alt-X", "Esc"} +
                                          kQuit);
    ASSERT_EQ(r.code, 0) << r.err;
    for (const auto& l : sectionLines(report(), "*SIMULATION")) {
        if (l.rfind(" 1 MA", 0) == 0) {
            EXPECT_EQ(l.substr(31, 1), "R") << l;
        }
    }
    bool added = false;
    for (const auto& l : sectionLines(report(), "*FERTILIZERS")) {
        if (l.find("FE003") != std::string::npos) {
            added = true;
            EXPECT_EQ(l.substr(0, 20), " 2 91182 FE003 AP002");
            EXPECT_EQ(l.substr(27, 5), "99999") << l;
        }
    }
    EXPECT_TRUE(added);
    EXPECT_TRUE(shown("91141   TI003       10.0"));
    const Frame* listed = firstWith("91140   ti005       12.5");
    ASSERT_NE(listed, nullptr);
    const auto till = sectionLines(report(), "*TILLAGE");
    ASSERT_EQ(till.size(), 2u);
    EXPECT_EQ(till[0].substr(0, 14), " 1 91140 ti005");
}

TEST_F(Dated, TheInputModuleSeesTheEditedFertilizerLevelOnly) {
    const std::string shipped = readText(file());
    // Fertilizer level 2, used by treatment 3 alone: its N amounts 5.5 and
    // 35 (a fraction is saved as typed, a whole amount as before).
    const Result r = runIn("SOYBEAN", kOpen + select(3) + kFert +
                                          Keys{"Alt-E", "Tab", "Tab", "Tab", "Tab", "text:5.5", "Enter", "Down", "Alt-E",
                                               "Tab", "Tab", "Tab", "Tab", "text:35", "Enter", "Alt-X", "Esc", "F7", "y",
                                               "Esc"} +
                                          kQuit);
    ASSERT_EQ(r.code, 0) << r.err;
    std::vector<std::string> level2;
    for (const auto& l : sectionLines(file(), "*FERTILIZERS")) {
        if (l.rfind(" 2 ", 0) == 0) level2.push_back(l.substr(27, 5));
    }
    EXPECT_EQ(level2, (std::vector<std::string>{"  5.5", "   35"}));
    const fs::path shippedDir = shippedCopy(shipped);
    for (int t = 1; t <= 5; ++t) {
        SCOPED_TRACE("treatment " + std::to_string(t));
        const std::string input[2] = {modelInput(shippedDir, t), modelInput(soybean(), t)};
        if (t == 3) {
            EXPECT_NE(input[1], input[0]);
        } else {
            EXPECT_EQ(input[1], input[0]);
        }
    }
}

TEST_F(Dated, ChemicalsAndEnvironment) {
    const Keys chem = {"Alt-M", "M"};
    const Keys env = {"Alt-M", "E"};
    // Chemicals of treatment 3: one with a date only; one with codes in
    // lower case and 2.25, then confirmed unchanged.
    const Keys chemKeys = select(3) + chem +
                          Keys{"Alt-A", "text:01/06/91", "Enter", "Alt-A", "text:02/06/91", "Tab", "text:ch002", "Tab",
                               "text:2.25", "Tab", "text:ap006", "Tab", "Tab", "text:sbl", "Enter", "Down", "Down",
                               "Alt-E", "Enter", "Alt-X", "Esc"};
    // Environment of treatment 5: max. temperature 99.9, min. -100, CO2
    // 9999 and a code in lower case; then 100 refused; a new modification
    // with only a date.
    const Keys envKeys = select(5) + env +
                         Keys{"Alt-E", "Tab", "text:r", "Tab", "Tab", "Tab", "Tab", "Tab", "text:99.9", "Tab", "Tab",
                              "text:-100", "Tab", "Tab", "Tab", "Tab", "text:9999", "Enter", "Alt-E", "Tab", "Tab",
                              "Tab", "Tab", "Tab", "Tab", "text:100", "Tab", "text:X", "Enter", "Enter", "Alt-A",
                              "text:11/05/91", "Enter", "Alt-X", "Esc"};
    const Result r = runIn("SOYBEAN", kOpen + chemKeys + envKeys + kQuit);
    ASSERT_EQ(r.code, 0) << r.err;
    EXPECT_TRUE(shown("91152         -99.00"));
    const auto chems = sectionLines(report(), "*CHEMICAL");
    ASSERT_EQ(chems.size(), 3u);
    EXPECT_EQ(chems[1].substr(0, 20), " 1 91152         -99");
    EXPECT_EQ(chems[2].substr(0, 37), " 1 91153 CH002  2.25 AP006   -99 SBL ");
    EXPECT_TRUE(shown("Invalid maximum temperature adjustment specified."));
    const auto envs = sectionLines(report(), "*ENVIRONMENT");
    ASSERT_EQ(envs.size(), 2u);
    EXPECT_EQ(envs[0], " 1 91130 R 0.0 A 0.0 A99.9 X-100 A 0.0 R9999 A 1.5 A 0.0");
    EXPECT_EQ(envs[1], " 1 91131 A 0.0 A 0.0 A 0.0 A 0.0 A 0.0 A   0 A 0.0 A 0.0");
}

TEST_F(Dated, EscKeepsTheChangesAndIdenticalLinesEditTheFirst) {
    // Treatment 3's own tillage level: two identical operations added, the
    // second line edited (the first entry of the two changes), then Esc.
    const Keys till = {"Alt-M", "L"};
    const Keys twice = {"Alt-A", "text:01/06/91", "Tab", "text:TI001", "Enter"};
    const Result r = runIn("SOYBEAN", kOpen + select(3) + till + twice + twice +
                                          Keys{"Down", "Down", "Alt-E", "Tab", "Tab", "text:20", "Enter", "Esc", "Esc"} +
                                          kQuit);
    ASSERT_EQ(r.code, 0) << r.err;
    const auto till3 = sectionLines(report(), "*TILLAGE");
    ASSERT_EQ(till3.size(), 3u);
    EXPECT_EQ(till3[1], " 1 91152 TI001    20");  // the first of the two, still first of its date
    EXPECT_EQ(till3[2], " 1 91152 TI001    15");
    EXPECT_EQ(column(MT), (std::vector<int>{0, 0, 1, 0, 0}));
}

TEST_F(Dated, LookupsOfTheFertilizerAndChemicalForms) {
    const Result r = runIn("SOYBEAN", kOpen + select(3) + kFert +
                                          Keys{"Alt-A", "Tab", "F2", "Down", "Enter", "Tab", "F2", "Enter", "Esc", "Alt-X",
                                               "Esc", "Alt-M", "M", "Alt-A", "Tab", "Tab", "Tab", "Tab", "Tab", "F2", "Enter",
                                               "Esc", "Alt-X", "Esc"} +
                                          kQuit);
    ASSERT_EQ(r.code, 0) << r.err;
    const Frame* fert = firstWith("Fertilizer Codes");
    ASSERT_NE(fert, nullptr);
    EXPECT_TRUE(has(*fert, "FE001 Ammonium nitrate"));
    const Frame* apps = firstWith("Application Codes");
    ASSERT_NE(apps, nullptr);
    EXPECT_TRUE(has(*apps, "AP001 Broadcast, on surface"));
    const Frame* targets = firstWith("Target Codes");
    ASSERT_NE(targets, nullptr);
    EXPECT_TRUE(has(*targets, "SBL Leaf caterpillar"));
    // The chosen codes went into the form.
    const Frame* form = after("Target Codes");
    ASSERT_NE(form, nullptr);
    EXPECT_TRUE(shown("FE002"));
    EXPECT_TRUE(has(*form, "SBL"));
}

}  // namespace
