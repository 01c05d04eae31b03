// The experiment editor as a whole program: start, templates, saving, the
// quit question, help and the commands' boxes.
#include <string>
#include <vector>

#include "program_fixture.hpp"

namespace {

using expedittest::kQuit;
using vortatest::readText;
using vortatest::writeText;
using vortatest::operator+;
namespace fs = std::filesystem;

class Expedit : public expedittest::ExpeditProgram {};

// Keys: the FILEX type as marked (Experiment), then Select on the first
// template.
const std::vector<std::string> kOpenFirst = {"Enter", "Alt-S"};

TEST_F(Expedit, OpensTheFirstTemplateAndSavesItUnchanged) {
    const std::string list = readText(suite_ / "SOYBEAN" / "EXP.LST");
    const std::string shipped = readText(suite_ / "SOYBEAN" / "VRKL9101.SBX");
    // View (Enter in the list), close it, Select; save it again; quit.
    const Result r = runIn("SOYBEAN", std::vector<std::string>{"Enter", "Enter", "Esc", "Alt-S", "Esc", "F7", "y",
                                                               "Esc"} + kQuit);
    ASSERT_EQ(r.code, 0) << r.err;

    // The first screen: the FILEX type question in its place.
    ASSERT_FALSE(all_.empty());
    const Frame& first = all_.front();
    EXPECT_EQ(cells(first, 7, 20, 1), "\xE2\x95\x94");   // top left corner
    EXPECT_EQ(cells(first, 15, 59, 1), "\xE2\x95\x9D");  // bottom right
    EXPECT_NE(first.rows[9].find("Select FILEX type"), std::string::npos);
    EXPECT_NE(first.rows[10].find("(\xE2\x80\xA2) Experiment"), std::string::npos);

    // Enter in the list viewed the experiment: its file in the view dialog.
    const Frame* view = firstWith("VRKL9101.SBX \xE2\x95\x90");
    ASSERT_NE(view, nullptr);
    EXPECT_NE(text(*view).find("*EXP.DETAILS: VRKL9101SB SOYBEAN ROW SPACING"), std::string::npos);
    // Select: the first treatment in the indicator, the report window.
    const Frame* opened = firstWith("Trt =  1 1 0 0");
    ASSERT_NE(opened, nullptr);
    EXPECT_NE(opened->rows[1].find("FILEX.RPT"), std::string::npos);
    EXPECT_TRUE(shown("Save to file: 'VRKL9101.SBX' OK ?"));
    EXPECT_TRUE(shown("Quit EXPEDIT? (Y/N)"));
    EXPECT_FALSE(shown("Changes not saved"));

    // The list did not change; the file was written again.
    EXPECT_EQ(readText(suite_ / "SOYBEAN" / "EXP.LST"), list);
    const fs::path written = suite_ / "SOYBEAN" / "VRKL9101.SBX";
    ASSERT_TRUE(fs::exists(written));

    // The input module makes the same model input of every treatment from
    // the written file as from the shipped one.
    const fs::path shippedDir = shippedCopy(shipped);
    for (int t = 1; t <= 5; ++t) {
        SCOPED_TRACE("treatment " + std::to_string(t));
        const std::string input[2] = {modelInput(shippedDir, t), modelInput(suite_ / "SOYBEAN", t)};
        ASSERT_FALSE(input[0].empty());
        EXPECT_EQ(input[1], input[0]);
    }
}

TEST_F(Expedit, CommandsWithoutAnExperimentGiveTheirBoxAndOpenTheFileMenu) {
    // Cancel the template list; the Experiment menu drops down: close it.
    // Management > Cultivars, its box, the File menu again; Management >
    // Treatments, Controls > Output; No to the quit question, then Yes.
    const Result r = runIn("SOYBEAN", {"Enter", "Esc", "Esc", "Alt-M", "C", "Enter", "Esc", "Alt-M", "T", "Enter",
                                       "Esc", "Alt-C", "P", "Enter", "Esc", "Alt-X", "n", "Alt-X", "y"});
    ASSERT_EQ(r.code, 0) << r.err;
    for (const char* message : {"Unable to edit cultivar information, no new experiment data set.",
                                "Unable to edit treatments, no new experiment data set.",
                                "Unable to edit simulation control output information, no new"}) {
        const Frame* box = firstWith(message);
        ASSERT_NE(box, nullptr) << message;
    }
    // After each box's OK the File menu is open.
    const Frame* back = after("Unable to edit cultivar information");
    ASSERT_NE(back, nullptr);
    EXPECT_TRUE(has(*back, "Open using template"));
    EXPECT_TRUE(has(*back, "Change working directory"));
    // No kept the program going: the question came twice.
    int questions = 0;
    for (const Frame& f : all_) {
        if (f.header.find(" key ") == std::string::npos) continue;
        questions += text(f).find("Quit EXPEDIT? (Y/N)") != std::string::npos;
    }
    EXPECT_GE(questions, 2);
}

TEST_F(Expedit, OtherMouseButtonsThanTheLeftAreIgnored) {
    // With the template list cancelled and the menu closed, right clicks
    // on "File" and on the desktop open nothing; a left click on "File"
    // opens its menu.
    const std::vector<std::string> start = {"Enter", "Esc", "Esc"};
    Result r = runIn("SOYBEAN", start + std::vector<std::string>{"Mouse 3 0 2", "Mouse 3 0 0", "Mouse 40 12 2",
                                                                 "Mouse 40 12 0"} +
                                    kQuit);
    ASSERT_EQ(r.code, 0) << r.err;
    EXPECT_FALSE(shown("Open using template"));
    r = runIn("SOYBEAN", start + std::vector<std::string>{"Click 3 0", "Esc"} + kQuit);
    ASSERT_EQ(r.code, 0) << r.err;
    EXPECT_TRUE(shown("Open using template"));
}

TEST_F(Expedit, CancelInTheTemplateListKeepsTheExperimentAndItsType) {
    // Open VRKL9101; File > Open using template, Yes, mark Sequence, Cancel
    // the list: F7 still saves an experiment (No to the question).
    const Result r = runIn("SOYBEAN", kOpenFirst + std::vector<std::string>{"Esc", "Alt-F", "O", "y", "Down",
                                                                              "Down", "Enter", "Esc", "Esc", "F7",
                                                                              "n", "Esc"} +
                                          kQuit);
    ASSERT_EQ(r.code, 0) << r.err;
    EXPECT_TRUE(shown("Overwrite current File X? (Y/N)"));
    EXPECT_TRUE(shown("Save to file: 'VRKL9101.SBX' OK ?"));
    EXPECT_FALSE(shown("Saving Sequence File"));
    EXPECT_NE(text(all_.back()).find("Trt =  1 1 0 0"), std::string::npos);
}

TEST_F(Expedit, ReportWindowOffStillWritesBothCopies) {
    const Result r = runIn("SOYBEAN", {"Enter", "Esc", "Esc", "Alt-O", "R", "Esc", "Alt-F", "O", "Enter", "Alt-S",
                                       "Esc", "Alt-X", "y"});
    ASSERT_EQ(r.code, 0) << r.err;
    EXPECT_TRUE(shown("Trt =  1 1 0 0"));
    EXPECT_FALSE(shown("FILEX.RPT"));
    const fs::path soybean = suite_ / "SOYBEAN";
    ASSERT_TRUE(fs::exists(soybean / "FILEX.RPT"));
    ASSERT_TRUE(fs::exists(soybean / "FILEX.CMP"));
    EXPECT_EQ(readText(soybean / "FILEX.RPT"), readText(soybean / "FILEX.CMP"));
    EXPECT_NE(readText(soybean / "FILEX.RPT").find("*EXP.DETAILS: VRKL9101SB"), std::string::npos);
}

TEST_F(Expedit, ANewSequenceIsEmptyAndCannotBeSaved) {
    const Result r = runIn("SOYBEAN", {"Down", "Down", "Enter", "Alt-N", "F7", "Enter", "Enter", "Esc", "Alt-X", "y"});
    ASSERT_EQ(r.code, 0) << r.err;
    const Frame* none = firstWith("No Treatments in File X");
    ASSERT_NE(none, nullptr);
    const Frame* incomplete = after("No Treatments in File X");
    ASSERT_NE(incomplete, nullptr);
    EXPECT_TRUE(has(*incomplete, "Incomplete fileX, unable to save."));
    // The new experiment's copy to compare with is there; nothing changed.
    EXPECT_TRUE(fs::exists(suite_ / "SOYBEAN" / "FILEX.CMP"));
    EXPECT_FALSE(shown("Changes not saved"));
}

TEST_F(Expedit, ASequenceTemplateIsSavedUnderANewName) {
    fs::copy_file(vortatest::sourceRoot() / "expedit" / "tests" / "data" / "VRSQ9101.SQX", suite_ / "SOYBEAN" / "VRSQ9101.SQX");
    listExperiment("SOYBEAN", " 7 VRSQ9101 SQX SOYBEAN AFTER SOYBEAN, TWO SEASONS, KELLA");
    // Sequence; the third line of the list; F7: the name typed over the
    // marked code; the notice of the list; then a blank name.
    const Result r = runIn("SOYBEAN", {"Down", "Down", "Enter", "Down", "Down", "Alt-S", "Esc", "F7",
                                       "text:VRSQ9102", "Enter", "Enter", "Esc", "F7", "Backspace", "Enter",
                                       "Enter", "Esc", "Alt-X", "y"});
    ASSERT_EQ(r.code, 0) << r.err;
    EXPECT_TRUE(shown("Saving Sequence File"));
    EXPECT_TRUE(shown("EXP.LST update completed."));
    EXPECT_TRUE(shown("File name is blank, information not saved."));
    const fs::path saved = suite_ / "SOYBEAN" / "VRSQ9102.SQX";
    ASSERT_TRUE(fs::exists(saved));
    EXPECT_EQ(readText(saved).substr(0, 24), "*EXP.DETAILS: VRSQ9101SQ");
    const auto rows = vortatest::lines(readText(suite_ / "SOYBEAN" / "EXP.LST"));
    ASSERT_FALSE(rows.empty());
    // Numbered after the largest, the description padded to 50.
    EXPECT_EQ(rows.back(), " 8 VRSQ9102 SQX SOYBEAN AFTER SOYBEAN, TWO SEASONS, KELLA         ");
    // Saved: nothing to lose at the end.
    EXPECT_TRUE(shown("Quit EXPEDIT? (Y/N)"));
    EXPECT_FALSE(shown("Changes not saved"));
}

TEST_F(Expedit, HelpShowsTheTopicOfTheOpenDialog) {
    const Result r = runIn("SOYBEAN", {"F1", "Esc", "Enter", "Esc", "Esc", "Alt-X", "y"});
    ASSERT_EQ(r.code, 0) << r.err;
    const Frame* help = firstWith("FILEX TYPE");
    ASSERT_NE(help, nullptr);
    EXPECT_TRUE(has(*help, "a crop sequence, NAME.SQX"));

    // Without the help file: its box, and the program goes on.
    fs::remove(suite_ / "XHELP.HLP");
    const Result without = runIn("SOYBEAN", {"F1", "Enter", "Enter", "Esc", "Esc", "Alt-X", "y"});
    ASSERT_EQ(without.code, 0) << without.err;
    EXPECT_TRUE(shown("Could not open EXPEDIT help file XHELP.HLP"));
}

}  // namespace

namespace {

TEST_F(Expedit, TheShellStartsItInTheCropsDirectory) {
    fs::copy_file(vortatest::binDir() / "vshell", suite_ / "vshell");
    // The editor clears an old report copy of the directory it starts in.
    writeText(suite_ / "SOYBEAN" / "FILEX.RPT", "old\n");
    // MODELS, the legumes, Soybean, Create: the editor takes the next keys
    // (the FILEX type, Cancel, the menu, Exit); the shell the rest.
    const Result r = runIn("", {"Right", "L", "S", "C", "Enter", "Esc", "Esc", "Alt-X", "y", "Esc", "Esc", "Esc", "Esc"},
                           suite_ / "vshell");
    EXPECT_EQ(r.code, 0) << r.err;
    bool editor = false, shellAfter = false;
    for (const Frame& f : all_) {
        if (f.header.find("--- expedit ") == 0) editor = true;
        if (editor && f.header.find("--- vshell ") == 0) shellAfter = true;
    }
    EXPECT_TRUE(editor);
    EXPECT_TRUE(shellAfter);
    EXPECT_FALSE(fs::exists(suite_ / "SOYBEAN" / "FILEX.RPT"));
    EXPECT_TRUE(shown("Select FILEX type"));
}

}  // namespace

namespace {

TEST_F(Expedit, TheOptionsMenu) {
    withAttributes();
    // About, then the black-and-white screen and back to colour.
    const Result r = runIn("SOYBEAN", {"Enter", "Esc", "Esc", "Alt-O", "A", "Enter", "Esc", "Alt-O", "C", "Esc",
                                       "Alt-O", "C", "Esc", "Alt-X", "y"});
    ASSERT_EQ(r.code, 0) << r.err;
    const Frame* about = firstWith("FILEX Creation");
    ASSERT_NE(about, nullptr);
    EXPECT_TRUE(has(*about, "VORTA v3.5"));
    EXPECT_TRUE(has(*about, "Program"));
    // A cell of the desktop: colour, black and white, colour again.
    std::vector<std::string> desk;
    for (const Frame& f : all_) {
        const std::string a = f.attrs.at(20).substr(2 * 75, 2);
        if (desk.empty() || desk.back() != a) desk.push_back(a);
    }
    EXPECT_EQ(desk, (std::vector<std::string>{"71", "70", "71"}));
}

TEST_F(Expedit, ATemplateWhoseFileIsMissingOpensNothing) {
    listExperiment("SOYBEAN", " 3 VRKL9301 SBX NOT THERE");
    const Result r = runIn("SOYBEAN", {"Enter", "Down", "Down", "Alt-S", "Enter", "Enter", "Esc", "Alt-M", "C", "Enter",
                                       "Esc", "Alt-X", "y"});
    ASSERT_EQ(r.code, 0) << r.err;
    EXPECT_TRUE(shown("Unable to open experiment file : VRKL9301.SBX for input."));
    EXPECT_TRUE(shown("Unable to create new experiment in newSetUp()."));
    EXPECT_TRUE(shown("Unable to edit cultivar information, no new experiment data set."));
}

}  // namespace
