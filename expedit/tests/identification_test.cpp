// The Experiment menu's forms as the user drives them, the unsaved-work
// question after an edit, the F2 lookup of the crop group and the F3 date
// conversion of a form.
#include <string>
#include <vector>

#include "program_fixture.hpp"

namespace {

using expedittest::kQuit;
using vortatest::operator+;
using vortatest::readText;
namespace fs = std::filesystem;

class Identification : public expedittest::ExpeditProgram {
  protected:
    fs::path soybean() const { return suite_ / "SOYBEAN"; }
    // Read afresh at each call, so call it after runIn; it looks in the soybean directory even
    // when the script has moved the editor elsewhere.
    std::string report() const { return readText(soybean() / "FILEX.RPT"); }
};

// Enter accepts the marked type, Experiment, and Alt-S selects the first template, VRKL9101. The
// closing Esc lets a script that continues from here begin with a menu key.
const std::vector<std::string> kOpen = {"Enter", "Alt-S", "Esc"};
// The form opens on the experiment code, so text typed at once goes there; Alt-N and Alt-G move to
// the name and the crop group.
const std::vector<std::string> kIds = {"Alt-E", "I"};

TEST_F(Identification, AnEditIsUnsavedWorkAlsoInAnotherDirectory) {
    // The name typed in lower case; then Change working directory to the
    // maize directory; Exit asks about the unsaved work.
    const Result r = runIn("SOYBEAN", kOpen + kIds +
                                          std::vector<std::string>{"Alt-N", "text:rainfed rows", "Enter", "Esc", "Alt-F",
                                                                   "C", "text:..\\MAIZE", "Alt-K",
                                                                   "Esc", "Alt-X", "y"});
    ASSERT_EQ(r.code, 0) << r.err;
    EXPECT_TRUE(shown("Changes not saved, quit EXPEDIT? (Y/N)"));
    // The name typed in lower case is expected in capitals.
    EXPECT_NE(report().find("*EXP.DETAILS: VRKL9101SB RAINFED ROWS"), std::string::npos);
    // Both copies stay where the program started.
    EXPECT_FALSE(fs::exists(suite_ / "MAIZE" / "FILEX.RPT"));
}

TEST_F(Identification, ANewExperimentWithoutAListIsUnsavedWorkToo) {
    // Must precede the run: the missing list is what makes the editor start a new experiment,
    // after a box that the second Enter closes.
    fs::remove(soybean() / "EXP.LST");
    const Result r = runIn("SOYBEAN", std::vector<std::string>{"Enter", "Enter", "Esc"} + kIds +
                                          std::vector<std::string>{"text:abcd9101", "Tab", "text:sb", "Enter", "Esc",
                                                                   "Alt-X", "y"});
    ASSERT_EQ(r.code, 0) << r.err;
    EXPECT_TRUE(shown("No EXP.LST found, creating a new FILEX."));
    EXPECT_TRUE(shown("Changes not saved, quit EXPEDIT? (Y/N)"));
    // Code and crop group are typed apart, then joined in capitals: abcd9101 and sb give
    // ABCD9101SB.
    EXPECT_NE(report().find("*EXP.DETAILS: ABCD9101SB"), std::string::npos);
}

TEST_F(Identification, ASequenceHasNoCropGroup) {
    fs::copy_file(vortatest::sourceRoot() / "expedit" / "tests" / "data" / "VRSQ9101.SQX", soybean() / "VRSQ9101.SQX");
    listExperiment("SOYBEAN", " 3 VRSQ9101 SQX SOYBEAN AFTER SOYBEAN, TWO SEASONS, KELLA");
    Result r = runIn("SOYBEAN", std::vector<std::string>{"Down", "Down", "Enter", "Down", "Down", "Alt-S", "Esc"} +
                                    kIds + std::vector<std::string>{"Esc", "Esc"} + kQuit);
    ASSERT_EQ(r.code, 0) << r.err;
    EXPECT_TRUE(shown("Experiment IDs"));
    EXPECT_FALSE(shown("Crop Group:"));
    // The same keys on an ordinary experiment do show the label, which proves that the check above
    // looks for the right text.
    r = runIn("SOYBEAN", kOpen + kIds + std::vector<std::string>{"Esc", "Esc"} + kQuit);
    ASSERT_EQ(r.code, 0) << r.err;
    EXPECT_TRUE(shown("Crop Group:"));
}

TEST_F(Identification, NotesEndAtTheFirstBlankLine) {
    const Result r = runIn("SOYBEAN", kOpen + std::vector<std::string>{"Alt-E", "N", "text:First note", "Tab",
                                                                         "text:Second note", "Tab", "Tab",
                                                                         "text:Fourth note", "Enter", "Esc"} +
                                          kQuit);
    ASSERT_EQ(r.code, 0) << r.err;
    const std::string rpt = report();
    // The third line was skipped with Tab, so a blank line must follow the second note directly.
    EXPECT_NE(rpt.find("@NOTES\n First note\n Second note\n\n"), std::string::npos) << rpt;
    EXPECT_EQ(rpt.find("Fourth"), std::string::npos);
}

TEST_F(Identification, NotesBeyondTheFifthAreKept) {
    std::string notes = "\n*GENERAL\n@NOTES\n";
    // Eight notes are three more than the form shows, so notes 6 to 8 can survive only if saving
    // carries them along.
    for (int n = 1; n <= 8; ++n) notes += " NOTE NUMBER " + std::to_string(n) + "\n";
    insertAfterFirstLine(soybean() / "VRKL9101.SBX", notes);
    // The form shows five: the first is changed; then saved.
    const Result r = runIn("SOYBEAN", kOpen + std::vector<std::string>{"Alt-E", "N", "text:Changed", "Enter", "Esc",
                                                                         "F7", "y", "Esc"} +
                                          kQuit);
    ASSERT_EQ(r.code, 0) << r.err;
    std::vector<std::string> expected = {" Changed"};
    for (int n = 2; n <= 8; ++n) expected.push_back(" NOTE NUMBER " + std::to_string(n));
    const auto lines = vortatest::lines(readText(soybean() / "VRKL9101.SBX"));
    size_t at = 0;
    while (at < lines.size() && lines[at] != "@NOTES") ++at;
    // The eight notes occupy at + 1 to at + 8. This also fails when @NOTES is not found, because
    // at then equals the number of lines.
    ASSERT_LT(at + 8, lines.size());
    EXPECT_EQ(std::vector<std::string>(lines.begin() + static_cast<long>(at) + 1, lines.begin() + static_cast<long>(at) + 9),
              expected);
}

TEST_F(Identification, PlotInformation) {
    // 10000 is refused; then 9999.9, and (seven fields on) harvest row
    // number 3 and length 4.5.
    std::vector<std::string> keys = kOpen + std::vector<std::string>{"Alt-E", "P", "text:10000", "Enter", "Enter",
                                                                      "Esc", "Alt-E", "P", "text:9999.9"};
    // Seven Tabs lead from the plot area to the harvest row number; a field added between them
    // would shift the values that follow.
    for (int i = 0; i < 7; ++i) keys.push_back("Tab");
    keys = keys + std::vector<std::string>{"text:3", "Tab", "text:4.5", "Enter", "Esc"} + kQuit;
    const Result r = runIn("SOYBEAN", keys);
    ASSERT_EQ(r.code, 0) << r.err;
    EXPECT_TRUE(shown("Invalid plot area specified."));
    const auto lines = vortatest::lines(report());
    size_t at = 0;
    while (at < lines.size() && lines[at].rfind("@ PAREA", 0) != 0) ++at;
    ASSERT_LT(at + 1, lines.size());
    const std::string plot = lines[at + 1];
    EXPECT_EQ(plot.substr(0, 7), " 9999.9");
    // Fixed columns: the row number right-aligned in five places, then the length in six.
    EXPECT_EQ(plot.substr(44, 11), "    3   4.5") << plot;
}

TEST_F(Identification, TheCropGroupLookup) {
    // F2 on the crop group: the crop codes in the catalogue's order; the
    // second chosen; then F2 and Esc keep the field.
    Result r = runIn("SOYBEAN", kOpen + kIds + std::vector<std::string>{"Alt-G", "F2", "Down", "Enter", "Enter", "Esc"} +
                                    kQuit);
    ASSERT_EQ(r.code, 0) << r.err;
    const Frame* list = firstWith("Crop Codes");
    ASSERT_NE(list, nullptr);
    const std::string t = text(*list);
    // Searched in the raw screen text, not through has, because the positions give the order of
    // the codes.
    const size_t sb = t.find("SB     Soybean"), mz = t.find("MZ     Maize"), wh = t.find("WH     Wheat");
    ASSERT_NE(sb, std::string::npos);
    EXPECT_LT(sb, mz);
    EXPECT_LT(mz, wh);
    // One Down from SB marks MZ, so the identifier ends in MZ instead of SB.
    EXPECT_NE(report().find("*EXP.DETAILS: VRKL9101MZ"), std::string::npos);

    r = runIn("SOYBEAN", kOpen + kIds + std::vector<std::string>{"Alt-G", "F2", "Down", "Esc", "Enter", "Esc"} + kQuit);
    ASSERT_EQ(r.code, 0) << r.err;
    EXPECT_NE(report().find("*EXP.DETAILS: VRKL9101SB"), std::string::npos);

    // F2 elsewhere in the form lists nothing.
    r = runIn("SOYBEAN", kOpen + kIds + std::vector<std::string>{"F2", "Esc", "Esc"} + kQuit);
    ASSERT_EQ(r.code, 0) << r.err;
    EXPECT_FALSE(shown("Crop Codes"));

    // Removed last, since the runs above need the codes it supplies.
    fs::remove(suite_ / "DETAIL.CDE");
    r = runIn("SOYBEAN", kOpen + kIds + std::vector<std::string>{"Alt-G", "F2", "Enter", "Esc", "Esc"} + kQuit);
    ASSERT_EQ(r.code, 0) << r.err;
    EXPECT_TRUE(shown("Unable to open file: CODES.FLE."));
}

}  // namespace

namespace {

TEST_F(Identification, DateConversionAndLookupOnlyInTheFormsThatUseThem) {
    fs::copy_file(EXPEDIT_STANDIN, suite_ / "standin");
    // Management > Planting (a stand-in form): F2 does nothing; F3, a
    // date, its box, F1 (the dialog's help), Done, the form's OK.  Then
    // Management > Cultivars: F2 asks the form's lookup, F3 does nothing.
    const Result r = runIn("SOYBEAN", kOpen + std::vector<std::string>{"Alt-M", "P", "F2", "F3", "text:15/03/92", "Enter",
                                                                         "Enter", "F1", "Esc", "Alt-D", "Enter", "Esc",
                                                                         "Alt-M", "C", "F3", "F2", "Enter", "Enter", "Esc"} +
                                          kQuit,
                           suite_ / "standin");
    ASSERT_EQ(r.code, 0) << r.err;
    // 15 March 1992 is day 31 + 29 + 15 = 75 of a leap year, written after the two-digit year as
    // 92075.
    EXPECT_TRUE(shown("Converted Date =    92075"));
    EXPECT_TRUE(shown("DATE CONVERSION (F3)"));
    // The one lookup came from the cultivar form.
    const Frame* asked = firstWith("Lookup asked");
    ASSERT_NE(asked, nullptr);
    // F2 was pressed in the planting form first; had that form answered, the first frame with this
    // box would show its title instead.
    EXPECT_TRUE(has(*asked, "Cultivar stand-in"));
    const Frame* planting = firstWith("Planting stand-in");
    ASSERT_NE(planting, nullptr);
    // Both pointers lead into the same vector of frames, so the smaller one is the earlier screen.
    EXPECT_LT(planting, asked);
    EXPECT_FALSE(firstWith("Date Conversion Utility") > asked);
}

}  // namespace
