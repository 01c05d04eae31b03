// The F2 lookups on the framework's headless screen, with keys injected:
// the sample tree's catalogues and files, and small catalogues that show
// the section rules.
#include <stdlib.h>

#include <map>
#include <set>
#include <string>
#include <vector>

#include "expedit/core/frame.hpp"
#include "expedit/core/lookups.hpp"
#include "expedit/core/strings.hpp"
#include "expedit/core/xfile.hpp"
#include "recorder.hpp"
#include "tv_testing.hpp"

namespace {

namespace fs = std::filesystem;
using expedit::xTypes;
using vortatest::writeText;

// Each test works on its own copy of the sample tree under the temporary directory, so tests may
// delete or rewrite catalogues without touching the source tree. The working directory during a
// test is the copy's SOYBEAN directory, and a bare file name in a test means a file there.
class Lookups : public tvtest::TvTest {
  protected:
    void SetUp() override {
        TvTest::SetUp();
        const auto* info = testing::UnitTest::GetInstance()->current_test_info();
        // Saved before the working directory changes, because TearDown has to return there before
        // it can remove the copy.
        home_ = fs::current_path();
        dir_ = fs::temp_directory_path() / ("vorta_lookups_" + std::string(info->name()) + "_" + std::to_string(::getpid()));
        // A tree left by an earlier process with the same id must go first: fs::copy without an
        // overwrite option reports an error for a file that exists.
        fs::remove_all(dir_);
        fs::create_directories(dir_);
        suite_ = dir_ / "VORTA35";
        // Without the recursive option the crop directories below the suite would not be copied
        // with their contents.
        fs::copy(vortatest::sourceRoot() / "data" / "VORTA35", suite_, fs::copy_options::recursive);
        ::setenv("VORTA_DRIVE_C", dir_.c_str(), 1);
        fs::current_path(suite_ / "SOYBEAN");
        start();
    }
    // Also runs after a failed ASSERT, so a test that stopped while it stood in some other
    // directory still ends in home_.
    void TearDown() override {
        TvTest::TearDown();
        // The working directory belongs to the whole process. It must leave the copy before the
        // copy is removed, or the next test would start in a directory that is gone.
        fs::current_path(home_);
        ::unsetenv("VORTA_DRIVE_C");
        fs::remove_all(dir_);
    }
    // The rows of the last screen that show a list line, in order: the
    // text between the list's left frame and its scroll bar.
    std::vector<std::string> listed() const {
        // Needs at least one shot on the backend, so it is called after a dialog has run. Rows
        // that are not list rows are dropped, which lets the tests compare the result with the
        // exact list.
        std::vector<std::string> out;
        const tvtest::Cells& c = backend_->shots.back();
        for (int r = 0; r < 25; ++r) {
            const std::string s = row(c, r);
            // A list row: the dialog frame (PC code 186), a blank, the text.
            const size_t frame = s.find('\xBA');
            // A border in the last three columns leaves no room for a list line, and the check
            // also keeps substr within the row.
            if (frame == std::string::npos || frame + 3 >= s.size()) continue;
            std::string text = s.substr(frame + 2);
            // The scroll bar's shade, block and arrows in the PC character set end the text. The
            // frame character is in the set too, so that a row without a scroll bar stops at its
            // right border and is skipped below.
            const size_t bar = text.find_first_of("\xB1\xFE\x1E\x1F\xBA");
            if (bar == std::string::npos || text[bar] == '\xBA') continue;
            text.resize(bar);
            expedit::trim(text);
            expedit::ltrim(text);
            // Empty rows under a short list are left out, so two entries give a result of size
            // two.
            if (!text.empty()) out.push_back(text);
        }
        return out;
    }
    // Whether the last screen shows the text, read as words (a message
    // wrapped in its box reads as one line).
    bool screenShows(const std::string& text) const {
        // Runs of blanks become one blank, so the text searched for must have single blanks as
        // well: a list line such as "MZ     Maize" can be found by listed() but not here.
        std::string words;
        // Starts as true so that the result has no leading blank.
        bool blank = true;
        const tvtest::Cells& c = backend_->shots.back();
        for (int r = 0; r < 25; ++r) {
            // The added line end separates the last word of a row from the first word of the next
            // one.
            for (const char ch : row(c, r) + "\n") {
                const auto u = static_cast<unsigned char>(ch);
                // Frame and shade characters count as blanks. A message broken as "Unable to open"
                // and "file:" with borders between reads "Unable to open file:", provided no plain
                // text stands beside the box on those rows.
                if (u <= ' ' || u >= 0x80) {
                    if (!blank) words += ' ';
                    blank = true;
                } else {
                    words += ch;
                    blank = false;
                }
            }
        }
        return words.find(text) != std::string::npos;
    }
    // home_ is the directory to return to, dir_ the root that VORTA_DRIVE_C names, and suite_ the
    // VORTA35 tree below it.
    fs::path home_, dir_, suite_;
};

TEST_F(Lookups, EverySectionTheFormsAskForHasEntries) {
    const struct {
        const char* file;
        const char* key;
    } sections[] = {
        {"DETAIL.CDE", "Crop and Weed"},       {"DETAIL.CDE", "Drainage"},
        {"DETAIL.CDE", "Soil Texture"},        {"DETAIL.CDE", "Residues"},
        {"DETAIL.CDE", "Fertilizer and Chemical"}, {"DETAIL.CDE", "Fertilizers"},
        {"DETAIL.CDE", "Tillage Implements"},  {"DETAIL.CDE", "Chemicals"},
        {"DETAIL.CDE", "Chemical Applications"}, {"DETAIL.CDE", "Harvest component"},
        {"DETAIL.CDE", "Harvest Size"},        {"DETAIL.CDE", "Irrigation and Water"},
        {"DETAIL.CDE", "Soil Analysis"},       {"PEST.CDE", "Pest Organism"},
        {"GRSTAGE.CDE", "Soybean"},            {"GRSTAGE.CDE", "Maize"},
        {"GRSTAGE.CDE", "Wheat"},              {"GRSTAGE.CDE", "Barley"},
        {"GRSTAGE.CDE", "Sorghum"},            {"GRSTAGE.CDE", "Millet"},
    };
    for (const auto& s : sections) {
        // The last argument is the width at which a line is cut, here 30 characters.
        const auto e = expedit::catalogueEntries(s.file, s.key, 30);
        // An ASSERT, as e is dereferenced next. A section that is not there shows in found and not
        // in e, as SectionRules checks.
        ASSERT_TRUE(e) << s.file;
        EXPECT_TRUE(e->found) << s.key;
        EXPECT_FALSE(e->lines.empty()) << s.key;
    }
}

TEST_F(Lookups, CropCodesInFileOrderAndTheChosenLine) {
    // Down moves from the first line to the second, and Enter takes it, hence Maize below.
    keys({"Down", "Enter"});
    std::string key = "Crop and Weed";
    const auto chosen = expedit::showHelp(key, "Crop Codes");
    // showHelp turns the caller's key into capitals in place, so a caller that needs the original
    // spelling must keep its own copy.
    EXPECT_EQ(key, "CROP AND WEED");
    const auto rows = listed();
    ASSERT_GE(rows.size(), 3u);
    // Soybean stands before Maize, so the list keeps the catalogue's order and is not sorted by
    // code.
    EXPECT_EQ(rows[0], "SB     Soybean");
    EXPECT_EQ(rows[1], "MZ     Maize");
    EXPECT_TRUE(screenShows("Crop Codes"));
    ASSERT_TRUE(chosen);
    EXPECT_EQ(*chosen, "MZ     Maize");
    // Cancel gives nothing.
    keys({"Esc"});
    // Set afresh because the first call left it in capitals.
    key = "Crop and Weed";
    EXPECT_FALSE(expedit::showHelp(key, "Crop Codes"));
}

TEST_F(Lookups, OtherProgramsFiles) {
    // Four lookups run one after the other, each with its own keys. The choice comes back as the
    // whole list line, not just the id.
    keys({"Down", "Enter"});
    auto chosen = expedit::soilIdHelp();
    EXPECT_EQ(listed(), (std::vector<std::string>{"VRKL910001   SL", "VRKL920001   SIL"}));
    EXPECT_EQ(chosen.value_or(""), "VRKL920001   SIL");

    keys({"Enter"});
    chosen = expedit::fldIdHelp();
    const auto fields = listed();
    ASSERT_EQ(fields.size(), 2u);
    // Only the leading columns are compared: 8 for the id, a blank, then the second column with
    // its padding, 18 in all.
    EXPECT_EQ(fields[0].substr(0, 18), "VRKL0001 VRKL     ");
    EXPECT_EQ(fields[1].substr(0, 8), "VRKL0002");
    EXPECT_EQ(chosen.value_or("").substr(0, 8), "VRKL0001");

    keys({"Enter"});
    chosen = expedit::wthIdHelp('M', xTypes::experiment);
    // Weather files are listed without an extension, while the climate file keeps its .CLI.
    EXPECT_EQ(listed(), (std::vector<std::string>{"VRKL9101 KELLA FIELD STATION", "VRKL9201 KELLA FIELD STATION",
                                                  "VRKL.CLI KELLA FIELD STATION"}));

    keys({"Enter"});
    chosen = expedit::genoIdHelp("SB");
    // The cultivars also stay unsorted: VR0101 comes before VR0001 and is therefore the line that
    // a single Enter takes.
    EXPECT_EQ(listed(), (std::vector<std::string>{"VR0101 KELLA EARLY", "VR0001 KELLA MID", "VR0201 KELLA LATE"}));
    EXPECT_EQ(chosen.value_or(""), "VR0101 KELLA EARLY");
}

TEST_F(Lookups, AModelProfileRecordIsNeededForTheCultivars) {
    const fs::path profile = suite_ / "VORTAPRO.FLE";
    std::string text;
    // Copies the profile without its soybean model records. rfind with position 0 matches at the
    // start of a line only.
    for (const std::string& l : vortatest::lines(vortatest::readText(profile))) {
        if (l.rfind("MSB ", 0) != 0) text += l + "\n";
    }
    // No soybean record: a general record whose runtime model runs soybean serves.
    writeText(profile, text + "MOT C: \\VORTA35 RUNMODEL.EXE MODINPUT.EXE SBLGM980.EXE I\n");
    keys({"Enter"});
    EXPECT_EQ(expedit::genoIdHelp("SB").value_or(""), "VR0101 KELLA EARLY");
    // One for another crop does not; nor does none.
    for (const std::string& other : {std::string("MOT C: \\VORTA35 RUNMODEL.EXE MODINPUT.EXE MZSRV980.EXE I\n"), std::string()}) {
        // text itself is never extended, so each round replaces the general record of the round
        // before.
        writeText(profile, text + other);
        // This Enter closes the message box, as no list opens.
        keys({"Enter"});
        EXPECT_FALSE(expedit::genoIdHelp("SB"));
        EXPECT_TRUE(screenShows("SB crop model not installed."));
    }
    keys({"Enter"});
    // A null crop code is accepted and gives no choice.
    EXPECT_FALSE(expedit::genoIdHelp(nullptr));
}

TEST_F(Lookups, SectionRules) {
    // The current directory's catalogue comes first.
    writeText("DETAIL.CDE",
              "*CATALOGUE\n"
              "*Fertilizers and Amendments\n"  // a longer header holding the key
              "@CODE\n"
              "FE001  First entry that is longer than thirty characters\n"
              "! a remark\n"
              "*Lime\n"                          // no blank line: read into the same list
              "LI001  Lime\n"
              "\n"
              "XX001  After the blank line\n"
              "*FERTILIZERS again\n"             // a later header with the key is not used
              "FE999  Never\n");
    const auto e = expedit::catalogueEntries("DETAIL.CDE", "Fertilizers", 30);
    ASSERT_TRUE(e);
    // The remark, the @ line and the *Lime header are left out, yet the Lime entry is kept,
    // because only the blank line ends the list. The first entry is cut after 30 characters, at
    // "lon".
    EXPECT_EQ(e->lines, (std::vector<std::string>{"FE001  First entry that is lon", "LI001  Lime"}));
    const auto none = expedit::catalogueEntries("DETAIL.CDE", "Tillage", 30);
    ASSERT_TRUE(none);
    // The suite's own DETAIL.CDE has a "Tillage Implements" section, but it is not consulted: a
    // catalogue in the current directory replaces the suite's file as a whole.
    EXPECT_FALSE(none->found);
    // A missing section gives nothing and no box.
    std::string key = "Tillage";
    // No keys are injected, since no dialog should open that would need them.
    EXPECT_FALSE(expedit::showHelp(key, "Tillage Implement Codes"));
}

TEST_F(Lookups, OpenFailuresNameTheOldFileNames) {
    // Removed from the copy's suite directory, which is where the lookups find them when the
    // current directory has none.
    for (const char* f : {"DETAIL.CDE", "GRSTAGE.CDE", "PEST.CDE"}) fs::remove(suite_ / f);
    const struct {
        // The lookups take different arguments, so each call is wrapped. showHelp changes its key,
        // which is why those lambdas own a string.
        std::function<bool()> call;
        const char* message;
    } cases[] = {
        {[] { std::string k = "Drainage"; return bool(expedit::showHelp(k, "Drainage Codes")); },
         "Unable to open file: CODES.FLE."},
        {[] { return bool(expedit::showGRHelp("Soybean", "Growth Stage Codes")); },
         "Unable to open file: GRSTAGES.FLE."},
        {[] { return bool(expedit::showPestHelp("Pest Organism", "Target Codes")); },
         "Unable to open file: PESTS.FLE."},
        {[] { std::string k = "  "; return bool(expedit::showHelp(k, "x")); }, "Specified search key is blank."},
        {[] { return bool(expedit::showGRHelp("", "x")); }, "Crop name is blank."},
        {[] { return bool(expedit::showPestHelp("", "x")); }, "sKey is blank."},
    };
    // All three catalogues are gone for the blank-key cases too, so these also show that a blank
    // key is reported in place of a failure to open the file.
    for (const auto& c : cases) {
        keys({"Enter"});
        EXPECT_FALSE(c.call());
        EXPECT_TRUE(screenShows(c.message)) << c.message;
    }
}

TEST_F(Lookups, WeatherListsBeyondNinetyNineStations) {
    std::string list = "*WEATHER LIST\r\n\r\n@# FILENAME EXT SITE NAME\r\n";
    for (int n = 1; n <= 101; ++n) {
        char buf[80];
        // From 100 on the number takes three columns, and every later field moves one to the
        // right. A reader with fixed columns would cut the names of stations 100 and 101 wrongly.
        std::snprintf(buf, sizeof buf, n <= 99 ? "%2d ST%06d.WTH SITE %d" : "%3d ST%06d.WTH SITE %d", n, n, n);
        list += std::string(buf) + "\r\n";
    }
    // Goes to the current directory, SOYBEAN, and is the list that the lookup then shows.
    writeText("WTH.LST", list);
    // The last line, reached with End.
    keys({"Ctrl-PgDn", "Enter"});
    const auto chosen = expedit::wthIdHelp('M', xTypes::experiment);
    EXPECT_EQ(chosen.value_or(""), "ST000101 SITE 101");
    // An unknown method warns and takes the experiment's default.
    keys({"Enter", "Ctrl-PgDn", "Up", "Enter"});
    EXPECT_EQ(expedit::wthIdHelp('X', xTypes::experiment).value_or(""), "ST000100 SITE 100");
}

TEST_F(Lookups, EveryCodeOfTheSampleExperimentsIsInItsCatalogue) {
    // Codes by catalogue and section key; -99 and blank fields are no codes.
    std::map<std::pair<std::string, std::string>, std::set<std::string>> used;
    // Takes the code by value because trimming changes it. The set keeps one copy of a code
    // however many experiments use it.
    const auto use = [&](const char* file, const std::string& key, std::string code) {
        expedit::trim(code);
        expedit::ltrim(code);
        if (!code.empty() && code != "-99") used[{file, key}].insert(code);
    };
    int files = 0;
    for (const auto& crop : fs::directory_iterator(suite_)) {
        if (!crop.is_directory()) continue;
        for (const auto& f : fs::directory_iterator(crop.path())) {
            const std::string name = f.path().filename().string();
            // Experiment files have an eight-character name, a dot and a three-character extension
            // ending in X: "VRKL9101.SBX" is 12 characters long.
            if (name.size() != 12 || name.back() != 'X') continue;
            ++files;
            expedittest::RecordingReporter rep;
            expedit::fileX x;
            expedit::XFileReader reader(rep);
            reader.templateX = &x;
            reader.xFileName = name;
            // The reader gets a bare file name, so the file's own directory has to be the current
            // one while it reads.
            fs::current_path(crop.path());
            ASSERT_TRUE(reader.readXFile()) << name;
            // Back to the suite directory, where the catalogues looked up at the end lie.
            fs::current_path(suite_);
            // code2Name writes capitals into its argument, so it gets a copy and the experiment
            // stays as read.
            std::string cropCode = x.cropGroup.str();
            const char* cropName = expedit::code2Name(cropCode);
            // Must stop here on null, as stage makes a string from the name.
            ASSERT_NE(cropName, nullptr) << name;
            // Growth stages have one section per crop, so the key is the crop's name and not a
            // fixed title.
            const auto stage = [&](const auto& code) { use("GRSTAGE.CDE", cropName, code.str()); };
            use("DETAIL.CDE", "Crop and Weed", x.cropGroup.str());
            for (const auto& c : x.cults) use("DETAIL.CDE", "Crop and Weed", c.CR.str());
            for (const auto& i : x.inits) use("DETAIL.CDE", "Crop and Weed", i.PCR.str());
            for (const auto& l : x.flds) {
                use("DETAIL.CDE", "Drainage", l.FLDT.str());
                use("DETAIL.CDE", "Soil Texture", l.SLTX.str());
            }
            for (const auto& l : x.soils) {
                for (const auto* m : {&l.SMHB, &l.SMPX, &l.SMKE}) use("DETAIL.CDE", "Soil Analysis", m->str());
            }
            for (const auto& l : x.irrs) {
                use("DETAIL.CDE", "Irrigation and Water", l.IAME.str());
                stage(l.IOFF);
                for (const auto& e : l.events) use("DETAIL.CDE", "Irrigation and Water", e.IROP.str());
            }
            for (const auto& l : x.ferts) {
                for (const auto& e : l.entries) {
                    use("DETAIL.CDE", "Fertilizers", e.FMCD.str());
                    use("DETAIL.CDE", "Fertilizer and Chemical", e.FACD.str());
                }
            }
            for (const auto& l : x.resis) {
                for (const auto& e : l.entries) {
                    use("DETAIL.CDE", "Residues", e.RCOD.str());
                    use("DETAIL.CDE", "Fertilizer and Chemical", e.RMET.str());
                }
            }
            for (const auto& l : x.chems) {
                for (const auto& e : l.entries) {
                    use("DETAIL.CDE", "Chemicals", e.CHCOD.str());
                    use("DETAIL.CDE", "Chemical Applications", e.CHME.str());
                    use("PEST.CDE", "Pest Organism", e.CHT.str());
                }
            }
            for (const auto& l : x.tills) {
                for (const auto& e : l.entries) use("DETAIL.CDE", "Tillage Implements", e.TIMPL.str());
            }
            for (const auto& l : x.harvs) {
                use("DETAIL.CDE", "Harvest component", l.HCOM.str());
                use("DETAIL.CDE", "Harvest Size", l.HSIZE.str());
                stage(l.HSTG);
            }
            for (const auto& s : x.simCs) {
                use("DETAIL.CDE", "Irrigation and Water", s.IMETH.str());
                use("DETAIL.CDE", "Fertilizers", s.NCODE.str());
                stage(s.IROFF);
                stage(s.NAOFF);
            }
        }
    }
    // These two counts keep the test from passing on nothing. The fixed keys above make 14
    // sections, 13 in DETAIL.CDE and one in PEST.CDE, so 15 needs at least one growth stage
    // section as well.
    EXPECT_GE(files, 7);
    EXPECT_GE(used.size(), 15u);
    for (const auto& [where, codes] : used) {
        const auto e = expedit::catalogueEntries(where.first, where.second, 42);
        ASSERT_TRUE(e && e->found) << where.first << " " << where.second;
        for (const std::string& code : codes) {
            bool listed = false;
            // The code must equal the whole first word of a line; a longer code that merely begins
            // with it does not count.
            for (const std::string& line : e->lines) listed = listed || line.substr(0, line.find(' ')) == code;
            EXPECT_TRUE(listed) << code << " not in " << where.first << " " << where.second;
        }
    }
}

TEST(CropTable, CodesToNames) {
    const struct {
        const char* code;
        const char* name;
        const char* after;
    } cases[] = {{"mz", "Maize", "MZ"}, {"SB", "Soybean", "SB"}, {"bn", "Dry Bean", "BN"},
                 {"pt", "Potato", "PT"}, {"xx", nullptr, "XX"}};
    for (const auto& c : cases) {
        // A fresh string, because the call changes it. Capitals are written even when the code is
        // unknown, as "xx" shows.
        std::string code = c.code;
        const char* name = expedit::code2Name(code);
        EXPECT_EQ(code, c.after);
        if (c.name) {
            // Compares the characters, since == on the two pointers would compare addresses.
            EXPECT_STREQ(name, c.name);
        } else {
            EXPECT_EQ(name, nullptr);
        }
    }
}

}  // namespace
