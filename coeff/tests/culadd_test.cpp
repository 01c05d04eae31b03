// The cultivar addition program as a whole, headless under key scripts, on a
// copy of the sample tree: what it appends to the cultivar file, what it
// leaves untouched, and the screens a user reads on the way.
#include <stdlib.h>

#include <fstream>

#include "vorta/tooltree.hpp"

namespace {

namespace fs = std::filesystem;
using vortatest::lines;
using vortatest::readText;
using vortatest::writeText;

using vortatest::keys;
using vortatest::typed;

class CulAdd : public vortatest::SampleToolTest {
  protected:
    void SetUp() override {
        SampleToolTest::SetUp();
        useSampleTree(COEFF_TEST_PROG, "GENOTYPE");
        genotype_ = suite_ / "GENOTYPE";
        cul_ = genotype_ / "SBLGM980.CUL";
    }
    Result culadd(const std::vector<std::string>& args, const std::string& script) {
        return run(vortatest::binDir() / "culadd", args, script);
    }
    // The first frame whose work row `r` reads `text`.
    const Frame* findFrame(const std::vector<Frame>& fs, int r, const std::string& text) {
        for (const Frame& f : fs) {
            if (work(f, r) == text) return &f;
        }
        return nullptr;
    }

    fs::path genotype_, cul_;
};

// The cultivar "KELLA NEW" of institute VR, without types, with two notes.
const std::vector<std::string> kKellaNew{
    "Enter",                // start screen
    typed("kella new"),     // name
    typed("VR"),            // institute
    "Enter",                // identifier
    "Enter",                // no types: the last cultivar's coefficients
    typed("y"),             // notes
    typed("Sown 2 weeks later than KELLA MID in the trials"),
    typed("y"),
    typed("Seed from the station's own increase"),
    typed("n"),
    typed("n"),             // edit question
    typed("q"),             // the next cultivar's name: the end
};

TEST_F(CulAdd, AppendsTheCultivarAndTheModelStillReadsTheFile) {
    const std::string before = readText(cul_);
    const auto old = lines(before);
    const Result r = culadd({"SB"}, keys(kKellaNew));
    ASSERT_EQ(r.code, 0) << r.err;
    const std::string after = readText(cul_);
    ASSERT_EQ(after.substr(0, before.size()), before);  // the lines before, byte for byte
    const std::string last = old.back();
    EXPECT_EQ(lines(after.substr(before.size())),
              (std::vector<std::string>{"VR0002 KELLA NEW        " + last.substr(24),
                                        "! Sown 2 weeks later than KELLA MID in the trials",
                                        "! Seed from the station's own increase"}));

    // What the user read on the way.
    const auto f = frames();
    const Frame* name = findFrame(f, 11, "     Name --> kella new");
    ASSERT_NE(name, nullptr);
    EXPECT_EQ(work(*name, 7), "   CROP: Soybean");
    EXPECT_EQ(row(*name, 2), "\xE2\x95\x91 CULTIVAR ADDITION 3.5" + std::string(56, ' ') + "\xE2\x95\x91");
    EXPECT_EQ(row(*name, 22), "          Add a new cultivar to coefficient file : SBLGM980.CUL");
    const Frame* id = findFrame(f, 11, "     It will be assigned the identifier VR0002");
    ASSERT_NE(id, nullptr);
    EXPECT_EQ(work(*id, 9), "     Cultivar KELLA NEW was not found in the file.");
    EXPECT_NE(findFrame(f, 9, "   No 'type' information found in the genotype coefficient file !"), nullptr);
    EXPECT_EQ(beeps(f.back()), 0);

    // The input module and the model still read the genotype directory.
    fs::current_path(suite_ / "SOYBEAN");
    fs::copy_file(suite_ / "VORTAPRO.FLE", "VORTAPRO.FLE");
    writeText("BATCH.RUN", "1 1\n");
    EXPECT_EQ(vortatest::runProgram("runbatch", {"MODINPUT.EXE", "SBLGM980.EXE", "I", "N"}, "",
                                    dir_ / "batch.screen"),
              0)
        << readText(dir_ / "batch.screen");
}

// "Q" at every question ends the run and leaves the file as it was; the
// text of a note is taken as it is.
TEST_F(CulAdd, QuitAtEveryQuestionLeavesTheFileAsItWas) {
    const std::string before = readText(cul_);
    struct Case {
        const char* question;
        size_t answered;  // items of kKellaNew answered before the "q"
    };
    const Case cases[] = {
        {"start screen", 0}, {"name", 1},  {"institute", 2},    {"identifier", 3},
        {"no types", 4},     {"notes", 5}, {"another note", 7},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.question);
        std::vector<std::string> items(kKellaNew.begin(), kKellaNew.begin() + static_cast<long>(c.answered));
        items.push_back(typed(" Q"));
        const Result r = culadd({"SB"}, keys(items));
        EXPECT_EQ(r.code, 0) << r.err;
        EXPECT_EQ(readText(cul_), before);
        const auto f = frames();
        ASSERT_FALSE(f.empty());
        EXPECT_EQ(row(f.back(), 2), "");  // the screen cleared at the end
    }
    // At the crop menu a key ends it.
    Result r = culadd({}, keys({"Enter", "q"}));
    EXPECT_EQ(r.code, 0) << r.err;
    // A note of "q" is a note.
    std::vector<std::string> items(kKellaNew.begin(), kKellaNew.begin() + 6);
    items.insert(items.end(), {typed("q"), typed("n"), typed("n"), typed("q")});
    r = culadd({"SB"}, keys(items));
    EXPECT_EQ(r.code, 0) << r.err;
    EXPECT_EQ(lines(readText(cul_)).back(), "! q");
}

TEST_F(CulAdd, RefusedAnswersAreAskedAgain) {
    const Result r = culadd({"SB"}, keys({"Enter", typed("ab"), typed("  kella new  "), typed("T"),
                                          typed("TLX"), typed(" tl"), "Enter", "Enter", typed("x"),
                                          typed("n"), typed("maybe"), typed("n"), typed("q")}));
    ASSERT_EQ(r.code, 0) << r.err;
    EXPECT_EQ(lines(readText(cul_)).back().substr(0, 24), "TL0001 KELLA NEW        ");
    const auto f = frames();
    // Each refusal sounds the bell and blanks the answer's row.
    const std::pair<int, std::string> refused[] = {
        {11, "     Name --> ab"}, {11, "     Code --> T"}, {11, "     Code --> TLX"},
        {9, "   Are there any notes ? [ Y/N ]  --> x"}, {9, "   Edit/view the file ? [ Y/N ] --> maybe"},
    };
    for (const auto& [r9, text] : refused) {
        SCOPED_TRACE(text);
        size_t i = 0;
        while (i < f.size() && work(f[i], r9) != text) ++i;
        ASSERT_LT(i + 1, f.size());
        EXPECT_EQ(beeps(f[i + 1]), beeps(f[i]) + 1);
        EXPECT_NE(work(f[i + 1], r9), text);
    }
}

TEST_F(CulAdd, ADuplicateNameShowsItsIdentifierAndAsksAgain) {
    const std::string before = readText(cul_);
    const Result r = culadd({"SB"}, keys({"Enter", typed("kella mid "), typed("UC"), "Enter", typed("q")}));
    ASSERT_EQ(r.code, 0) << r.err;
    EXPECT_EQ(readText(cul_), before);
    const auto f = frames();
    const Frame* dup = findFrame(f, 9, "     Cultivar KELLA MID is already in the file.");
    ASSERT_NE(dup, nullptr);
    EXPECT_EQ(work(*dup, 11), "     Its identifier is VR0001");
    EXPECT_EQ(work(*dup, 13), "     Press enter to restart");
    EXPECT_EQ(work(f.at(f.size() - 2), 11), "     Name --> q");  // asked again
}

TEST_F(CulAdd, TypesListedInThreeColumnsAndChosenByNumber) {
    // 22 types of the project's own, then one cultivar.
    std::string text = "*SOYBEAN TYPES AND CULTIVARS\n";
    for (int n = 1; n <= 22; ++n) {
        char line[128];
        std::snprintf(line, sizeof line, "99%04d GROUP %-10d SB%04d 13.%02d 0.250  19.0   7.0  15.5 32.00", n,
                      n, n, n);
        text += line;
        text += "\n";
    }
    text += "VR0001 KELLA MID        SB0602 12.83 0.249  19.0   7.0  15.5 32.00\n";
    writeText(cul_, text);
    const Result r = culadd({"SB"}, keys({"Enter", typed("kella new"), typed("VR"), "Enter", typed("0"),
                                          typed("23"), typed("22"), typed("n"), typed("n"), typed("q")}));
    ASSERT_EQ(r.code, 0) << r.err;
    const auto all = lines(readText(cul_));
    EXPECT_EQ(all.back(), "VR0002 KELLA NEW        SB0022 13.22 0.250  19.0   7.0  15.5 32.00");
    const auto f = frames();
    const Frame* list = findFrame(f, 11, "   Number --> 0");
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(work(*list, 9), "   To what 'type' does the cultivar belong ?");
    EXPECT_EQ(work(*list, 13),
              vortatest::cols({{5, "   1  GROUP 1"}, {30, "  8   GROUP 8"}, {55, " 15  GROUP 15"}}).substr(4));
    EXPECT_EQ(work(*list, 14).substr(25, 12), "  9  GROUP 9");
    EXPECT_EQ(work(*list, 19).substr(50), " 21  GROUP 21");  // 21 listed, the 22nd not
    for (const std::string& line : list->rows) EXPECT_EQ(line.find("GROUP 22"), std::string::npos) << line;
    // 0 and 23 (above the 22 types found) are refused.
    const Frame* over = findFrame(f, 11, "   Number --> 23");
    ASSERT_NE(over, nullptr);
    EXPECT_EQ(beeps(*over), beeps(*list) + 1);
    EXPECT_EQ(beeps(f.back()), beeps(*list) + 2);
}

TEST_F(CulAdd, AnAbsentFileIsCreatedEmptyAndGetsNumberOne) {
    fs::remove(cul_);
    Result r = culadd({"SB"}, keys({"Enter", typed("q")}));
    ASSERT_EQ(r.code, 0) << r.err;
    ASSERT_TRUE(fs::exists(cul_));
    EXPECT_EQ(fs::file_size(cul_), 0u);
    r = culadd({"SB"}, keys({"Enter", typed("kella new"), typed("VR"), "Enter", "Enter", typed("n"),
                             typed("n"), typed("q")}));
    ASSERT_EQ(r.code, 0) << r.err;
    EXPECT_EQ(readText(cul_), "VR0001 KELLA NEW        \n");
}

// The mend of an append to a file whose last line has no line end, or that
// ends with Ctrl-Z: the new cultivar is a line of its own that readers see,
// and the lines before keep their bytes (and their CR LF).
TEST_F(CulAdd, AppendsAfterAnUnendedLastLineAndACtrlZ) {
    const std::string data = "VR0001 KELLA MID        SB0602 12.83 0.249  19.0   7.0  15.5 32.00";
    const std::string head = "*SOYBEAN CULTIVARS\r\n" + data;
    for (const std::string tail : {"", "\r\n\x1A", "\x1A"}) {
        SCOPED_TRACE(tail.size());
        writeText(cul_, head + tail);
        const Result r = culadd({"SB"}, keys({"Enter", typed("kella new"), typed("VR"), "Enter", "Enter",
                                              typed("n"), typed("n"), typed("q")}));
        ASSERT_EQ(r.code, 0) << r.err;
        EXPECT_EQ(readText(cul_), head + "\r\nVR0002 KELLA NEW        " + data.substr(24) + "\r\n");
    }
}

TEST_F(CulAdd, TenNotesAtMost) {
    std::vector<std::string> items(kKellaNew.begin(), kKellaNew.begin() + 6);
    for (int n = 1; n <= 10; ++n) {
        items.push_back(typed("note " + std::to_string(n)));
        if (n < 10) items.push_back(typed("y"));
    }
    items.insert(items.end(), {typed("n"), typed("q")});
    const Result r = culadd({"SB"}, keys(items));
    ASSERT_EQ(r.code, 0) << r.err;
    const auto all = lines(readText(cul_));
    EXPECT_EQ(all[all.size() - 11].substr(0, 6), "VR0002");
    EXPECT_EQ(all[all.size() - 10], "! note 1");
    EXPECT_EQ(all.back(), "! note 10");
    const auto f = frames();
    const Frame* tenth = findFrame(f, 9, "   Note --> note 10");
    ASSERT_NE(tenth, nullptr);
    EXPECT_EQ(work(*(tenth + 1), 9), "   Edit/view the file ? [ Y/N ] --> n");
}

TEST_F(CulAdd, CropMenuAndTheEditor) {
    const Result r = culadd({}, keys({"Enter", "x", "y", typed("kella new"), typed("VR"), "Enter",
                                      "Enter", typed("n"), typed("y"), "Enter" /* the editor's key */, "q"}));
    ASSERT_EQ(r.code, 0) << r.err;
    // The editor gets the host path of the file.
    EXPECT_EQ(lines(readText(genotype_ / "edits.log")),
              std::vector<std::string>{"edited " + (genotype_ / "SBLGM980.CUL").string()});
    const auto f = frames();
    ASSERT_GE(f.size(), 3u);
    // The menu, then a refused key: the hint and the bell.
    EXPECT_EQ(work(f[1], 7), "   PRESS:");
    EXPECT_EQ(work(f[1], 9), "      B   for  Barley     D   for  Dry bean    A    for  Aroid");
    EXPECT_EQ(work(f[1], 16), "      Q   to   Quit");
    EXPECT_EQ(work(f[1], 18), "");
    EXPECT_EQ(work(f[2], 18), "   Please press a valid crop code, or Q to quit ....");
    EXPECT_EQ(beeps(f[2]), 1);
    EXPECT_NE(findFrame(f, 7, "   CROP: Soybean"), nullptr);
    // Without a crop on the command line the run goes back to the menu.
    EXPECT_EQ(work(f.at(f.size() - 2), 7), "   PRESS:");
}

TEST_F(CulAdd, AMissingGenotypeDirectoryShowsTheErrorScreen) {
    fs::remove_all(genotype_);
    fs::current_path(suite_);
    const Result r = culadd({"SB"}, keys({"Enter", "Enter"}));
    EXPECT_EQ(r.code, 1) << r.err;
    const auto f = frames();
    ASSERT_GE(f.size(), 2u);
    EXPECT_EQ(row(f[f.size() - 2], 5), "    ERROR 76 HAS OCCURRED");
    EXPECT_EQ(row(f[f.size() - 2], 9), "    PRESS ENTER TO EXIT THE CULTIVAR ADDITION");
}

TEST_F(CulAdd, MissingProfileKeysEndTheRun) {
    struct Case {
        const char* key;
        const char* press;
    };
    const Case cases[] = {
        {"TOE", "Press <ENTER> to quit"}, {"MSB", "Press <ENTER> to exit"}, {"CRD", "Press <ENTER> to exit"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        const std::string profile = readText(suite_ / "VORTAPRO.FLE");
        profileWithout(c.key);
        const Result r = culadd({"sb"}, keys({"Enter", "Enter"}));
        writeText(suite_ / "VORTAPRO.FLE", profile);
        EXPECT_EQ(r.code, 1) << r.err;
        const auto f = frames();
        ASSERT_GE(f.size(), 2u);
        const Frame& shown = f[f.size() - 2];
        EXPECT_EQ(row(shown, 1), "Unable to find code :" + std::string(c.key) + " in VORTA set-up");
        EXPECT_EQ(row(shown, 2), c.press);
    }
}

}  // namespace
