// The treatment list as the user drives it: copies, selection, removal,
// the numbering and the dropped levels after Done, the review file.
#include <string>
#include <vector>

#include "program_fixture.hpp"

namespace {

using expedittest::kQuit;
using vortatest::operator+;
using vortatest::readText;
namespace fs = std::filesystem;

class Treatments : public expedittest::ExpeditProgram {
  protected:
    fs::path soybean() const { return suite_ / "SOYBEAN"; }
    fs::path saved() const { return soybean() / "VRKL9101.SBX"; }
};

// Experiment, Select on the first template, close the Experiment menu.
const std::vector<std::string> kOpen = {"Enter", "Alt-S", "Esc"};
// Management > Treatments.
const std::vector<std::string> kList = {"Alt-M", "T"};
// Save (Yes) and close the File menu.
const std::vector<std::string> kSave = {"F7", "y", "Esc"};

TEST_F(Treatments, ACopyOfTheFirstBecomesTheSixth) {
    const auto before = sectionLines(saved(), "*TREATMENTS");
    ASSERT_EQ(before.size(), 5u);
    const Result r = runIn("SOYBEAN", kOpen + kList + std::vector<std::string>{"Alt-A", "Enter", "Esc"} + kSave + kQuit);
    ASSERT_EQ(r.code, 0) << r.err;
    const auto after = sectionLines(saved(), "*TREATMENTS");
    ASSERT_EQ(after.size(), 6u);
    for (int n = 0; n < 6; ++n) EXPECT_EQ(std::stoi(after[static_cast<size_t>(n)].substr(0, 2)), n + 1);
    // Treatment 1's name and levels under number 6.
    EXPECT_EQ(after[5], " 6" + before[0].substr(2));
    EXPECT_TRUE(shown("Trt =  6 1 0 0"));
}

TEST_F(Treatments, SelectMakesTheMarkedTreatmentCurrent) {
    const Result r = runIn("SOYBEAN", kOpen + kList + std::vector<std::string>{"Down", "Down", "Alt-S", "Esc"} + kQuit);
    ASSERT_EQ(r.code, 0) << r.err;
    EXPECT_TRUE(shown("Current Treatments"));
    EXPECT_NE(text(all_.back()).find("Trt =  3 1 0 0"), std::string::npos);
}

TEST_F(Treatments, RemovingTreatments) {
    // Treatment 3 current and removed: treatment 2 becomes current.
    Result r = runIn("SOYBEAN", kOpen + kList + std::vector<std::string>{"Down", "Down", "Alt-S", "Esc"} + kList +
                                    std::vector<std::string>{"Alt-R", "y", "Alt-D", "Esc"} + kSave + kQuit);
    ASSERT_EQ(r.code, 0) << r.err;
    EXPECT_TRUE(shown("Are you sure you want to remove this treatment ? (Y/N)"));
    EXPECT_NE(text(all_.back()).find("Trt =  2 1 0 0"), std::string::npos);
    // The fertilizer level only treatment 3 used is gone; the others stay.
    const auto trts = sectionLines(saved(), "*TREATMENTS");
    ASSERT_EQ(trts.size(), 4u);
    EXPECT_EQ(trts[2].substr(9, 22), "RAINFED, AUTO PLANTING");
    EXPECT_EQ(trts[2].substr(0, 2), " 3");
    for (const std::string& l : sectionLines(saved(), "*FERTILIZERS")) EXPECT_EQ(l.substr(0, 2), " 1") << l;

    // The first current and removed: the second becomes current (its
    // review shows it).
    r = runIn("SOYBEAN", kOpen + kList + std::vector<std::string>{"Alt-R", "y", "Alt-D", "Esc"} + kList +
                             std::vector<std::string>{"Alt-V", "Esc", "Alt-D", "Esc"} + kQuit);
    ASSERT_EQ(r.code, 0) << r.err;
    const std::string review = readText(soybean() / "TREAT.RPT");
    EXPECT_NE(review.find("RAINFED, 76 CM ROWS"), std::string::npos) << review;

    // Removing every treatment closes the list by itself.
    std::vector<std::string> keys = kOpen + kList;
    for (int i = 0; i < 3; ++i) keys = keys + std::vector<std::string>{"Alt-R", "y"};
    keys = keys + std::vector<std::string>{"Alt-R", "y", "Esc", "Alt-M", "C", "Enter", "Esc"} + kQuit;
    r = runIn("SOYBEAN", keys);
    ASSERT_EQ(r.code, 0) << r.err;
    EXPECT_TRUE(shown("Treatment not defined, no need to enter cultivar information."));
    EXPECT_NE(text(all_.back()).find("Trt =  0 0 0 0"), std::string::npos);
}

TEST_F(Treatments, SequenceCopiesKeepTheirNumber) {
    fs::copy_file(vortatest::sourceRoot() / "expedit" / "tests" / "data" / "VRSQ9101.SQX", soybean() / "VRSQ9101.SQX");
    listExperiment("SOYBEAN", " 3 VRSQ9101 SQX SOYBEAN AFTER SOYBEAN, TWO SEASONS, KELLA");
    // Sequence, third template.  A copy of the first as it is: refused; a
    // copy with rotation component 3: kept under the same number.
    const Result r = runIn("SOYBEAN", std::vector<std::string>{"Down", "Down", "Enter", "Down", "Down", "Alt-S", "Esc"} +
                                          kList + std::vector<std::string>{"Alt-A", "Enter", "Enter", "Esc"} + kList +
                                          std::vector<std::string>{"Alt-A", "Tab", "Tab", "text:3", "Enter", "Esc", "F7",
                                                                   "text:VRSQ9103", "Enter", "Enter", "Esc"} +
                                          kQuit);
    ASSERT_EQ(r.code, 0) << r.err;
    EXPECT_TRUE(shown("Unable to create treatment, duplicate treatment numbers found."));
    const auto trts = sectionLines(soybean() / "VRSQ9103.SQX", "*TREATMENTS");
    ASSERT_EQ(trts.size(), 4u);
    // Appended last; after Done each run of equal numbers counts once.
    EXPECT_EQ(trts[3].substr(0, 34), " 3 3 0 0 FIRST SEASON, IRRIGATED  ");
    EXPECT_EQ(trts[0].substr(0, 8), " 1 1 0 0");
    EXPECT_EQ(trts[1].substr(0, 8), " 1 2 0 0");
    EXPECT_EQ(trts[2].substr(0, 8), " 2 1 0 0");
}

TEST_F(Treatments, ATreatmentWithoutANumberCannotBeEdited) {
    // Treatment 5 loses its number: it reads as -99 and sorts first.
    std::string text = readText(saved());
    const size_t at = text.find("\n 5 1 0 0 ");
    ASSERT_NE(at, std::string::npos);
    text.replace(at + 1, 2, "  ");
    vortatest::writeText(saved(), text);
    const Result r = runIn("SOYBEAN", kOpen + kList + std::vector<std::string>{"Alt-E", "Enter", "Alt-D", "Esc"} + kQuit);
    ASSERT_EQ(r.code, 0) << r.err;
    EXPECT_TRUE(shown("No match found in list of treatments."));
}

TEST_F(Treatments, TheReviewShowsTheTreatmentsLevels) {
    const auto trts = sectionLines(saved(), "*TREATMENTS");
    Result r = runIn("SOYBEAN", kOpen + kList + std::vector<std::string>{"Down", "Down", "Alt-V", "Esc", "Alt-D", "Esc"} +
                                    kQuit);
    ASSERT_EQ(r.code, 0) << r.err;
    EXPECT_TRUE(shown("TREAT.RPT"));
    const auto review = vortatest::lines(readText(soybean() / "TREAT.RPT"));
    ASSERT_GE(review.size(), 4u);
    EXPECT_EQ(review[1], "CURRENT TREATMENT");
    // The treatment's row is its line of the file; each level it names
    // has its section with that level's number.
    EXPECT_EQ(review[3], trts[2]);
    const std::string t3 = trts[2];
    const struct {
        const char* section;
        int column;  // of the level number in the treatment line
    } levels[] = {{"*CULTIVARS", 36},        {"FIELD INFO.", 39},        {"SOIL ANALYSIS INFO.", 42},
                  {"INITIAL CONDITIONS INFO.", 45}, {"PLANTING DETAILS INFO.", 48},
                  {"IRRIGATION AND WATER MANAGEMENT INFO.", 51}, {"FERTILIZERS (INORGANIC) INFO.", 54},
                  {"RESIDUES AND OTHER ORGANIC MATERIALS INFO.", 57}, {"CHEMICAL APPLICATIONS INFO.", 60},
                  {"TILLAGE AND ROTATIONS INFO.", 63}, {"ENVIRONMENTAL MODIFICATIONS INFO.", 66},
                  {"HARVEST DETAILS INFO.", 69}, {"SIMULATION CONTROLS SECTION INFO.", 72}};
    for (const auto& l : levels) {
        const std::string number = t3.substr(static_cast<size_t>(l.column - 1), 2);
        size_t i = 0;
        while (i < review.size() && review[i] != l.section) ++i;
        if (number == " 0") {
            EXPECT_EQ(i, review.size()) << l.section;
            continue;
        }
        ASSERT_LT(i + 2, review.size()) << l.section;
        EXPECT_EQ(review[i + 2].substr(0, 2), number) << l.section;
    }
    // A treatment without tillage has no tillage section.
    r = runIn("SOYBEAN", kOpen + kList + std::vector<std::string>{"Alt-V", "Esc", "Alt-D", "Esc"} + kQuit);
    ASSERT_EQ(r.code, 0) << r.err;
    ASSERT_EQ(trts[0].substr(62, 2), " 0");
    const std::string first = readText(soybean() / "TREAT.RPT");
    EXPECT_EQ(first.find("TILLAGE"), std::string::npos);
    EXPECT_NE(first.find("*CULTIVARS"), std::string::npos);
}

TEST_F(Treatments, EditRefusesBadAndDuplicateNumbers) {
    // Treatment 2: number 0 (refused, the name still taken), then number 1
    // (the key of treatment 1: everything put back).
    const Result r = runIn("SOYBEAN", kOpen + kList +
                                          std::vector<std::string>{"Down", "Alt-E", "text:dry rows", "Tab", "text:0",
                                                                   "Enter", "Enter", "Alt-E", "Tab", "text:1", "Enter",
                                                                   "Enter", "Alt-D", "Esc"} +
                                          kSave + kQuit);
    ASSERT_EQ(r.code, 0) << r.err;
    EXPECT_TRUE(shown("Invalid treatment number specified."));
    EXPECT_TRUE(shown("Unable to update treatment, duplicate treatment number found."));
    const auto trts = sectionLines(saved(), "*TREATMENTS");
    ASSERT_EQ(trts.size(), 5u);
    EXPECT_EQ(trts[1].substr(0, 17), " 2 1 0 0 DRY ROWS");
}

}  // namespace
