// The coefficient calculator as a whole, headless under key scripts, on a
// copy of the sample tree: the crop set-up, the experiment scan and its work
// files, the screens of missing files and profile keys, and the clean-up.
#include <fstream>

#include "vorta/tooltree.hpp"

namespace {

namespace fs = std::filesystem;
using vortatest::keys;
using vortatest::operator+;
using vortatest::typed;
using vortatest::lines;
using vortatest::readText;
using vortatest::writeText;

class Coeffit : public vortatest::SampleToolTest {
  protected:
    void SetUp() override {
        SampleToolTest::SetUp();
        useSampleTree(COEFF_TEST_PROG, "GENOTYPE");  // as the menu shell starts it
        soybean_ = suite_ / "SOYBEAN";
        genotype_ = suite_ / "GENOTYPE";
    }
    Result coeffit(const std::vector<std::string>& args, const std::vector<std::string>& items) {
        return run(vortatest::binDir() / "coeffit", args, keys(items));
    }
    static std::string golden(const std::string& name) {
        return readText(fs::path(GOLDEN_DIR) / name);
    }
    // Replaces the profile line of `key` (or adds it).
    void profileLine(const std::string& key, const std::string& line) {
        profileWithout(key);
        std::ofstream(suite_ / "VORTAPRO.FLE", std::ios::app) << line << "\n";
    }

    // The crop and model line of the soybean screens, from column 5.
    static std::string cropLine(const std::string& model) {
        std::string l = "   CROP: Soybean";
        l.resize(40, ' ');
        return l + "MODEL: " + model;
    }

    fs::path soybean_, genotype_;
};

// I (individual), Y (soybean), Y (a new individual values file): the
// genotype list; ENTER goes back to the crop menu, ESC to the main screen,
// Q ends the run.
const std::vector<std::string> kToTheList{"I", "Y", "Y"};
const std::vector<std::string> kBackOut{"Enter", "Esc", "Q"};


TEST_F(Coeffit, TheSoybeanScanListsItsGenotypesAndWritesTheWorkFiles) {
    const std::string cultivars = readText(genotype_ / "SBLGM980.CUL");
    const Result r = coeffit({}, kToTheList + kBackOut);
    ASSERT_EQ(r.code, 0) << r.err;
    const auto f = frames();
    const Frame* list = frameWith(f, 11, " No Name");
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(work(*list, 7), cropLine("SBLGM980"));
    EXPECT_EQ(work(*list, 12), " 1 KELLA MID");
    EXPECT_EQ(work(*list, 13), " 2 KELLA EARLY");
    EXPECT_EQ(work(*list, 14), "");
    EXPECT_EQ(work(*list, 19),
              "Enter NUMBER to select genotype; press ENTER for previous screen -->");
    EXPECT_EQ(beeps(f.back()), 0);

    // The work files in the data directory, checked against the layouts.
    for (const char* name : {"F8PATH.CTR", "GENO.DIR", "GENO2.DIR"}) {
        EXPECT_EQ(readText(soybean_ / name), golden(name)) << name;
    }
    EXPECT_EQ(lines(readText(soybean_ / "GCOEFF.CTR")),
              (std::vector<std::string>{
                  "CONTROL FILE FOR COEFFICIENTS PROGRAM",
                  "CROP EXPERIMENT    GENOTYPE TO BE TAKEN AS STANDARD FOR SPECIFIED TREATMENT",
                  " RULES         1  2  3  4  5  6  7  8  9 10 11 12 13 14 15 16 17 18 19 20 21 22 "
                  "23 24 25 26 27 28 29 30"}));
    EXPECT_EQ(lines(readText(soybean_ / "ENDPOINT.TMP")),
              (std::vector<std::string>{
                  "*GENOTYPE COEFFICIENT CALCULATION - END POINT COMPARISONS.",
                  std::string(72, '-') + " ",
                  " EXPERIMENT TRTMT COEFF NAME      SIMULATED  MEASURED REFERENCE TRAIT(S) ",
                  std::string(72, '-') + " "}));
    EXPECT_EQ(readText(soybean_ / "gcrules.ctr"), readText(genotype_ / "GCRULES.FLE"));
    EXPECT_EQ(readText(genotype_ / "SBLGM980.BAK"), cultivars);
    EXPECT_EQ(readText(genotype_ / "SBLGM980.CUL"), cultivars);
    // gen.tmp is the cultivar file sorted from column 3.
    auto sorted = lines(cultivars);
    std::stable_sort(sorted.begin(), sorted.end(), [](const std::string& a, const std::string& b) {
        const auto tail = [](const std::string& s) {
            std::string t = s.size() > 2 ? s.substr(2) : "";
            for (char& c : t) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
            return t;
        };
        return tail(a) < tail(b);
    });
    EXPECT_EQ(lines(readText(soybean_ / "gen.tmp")), sorted);
    // No work cultivar file was there before: none is left.
    EXPECT_FALSE(fs::exists(soybean_ / "SBLGM981.CUL"));
    EXPECT_FALSE(fs::exists(soybean_ / "SBLGM981.BAK"));
}

TEST_F(Coeffit, AWorkCultivarFileIsBackedUp) {
    writeText(soybean_ / "SBLGM981.CUL", "*WORK\n\nVR0001 KELLA MID\n");
    ASSERT_EQ(coeffit({}, kToTheList + kBackOut).code, 0);
    EXPECT_EQ(readText(soybean_ / "SBLGM981.BAK"), "*WORK\n\nVR0001 KELLA MID\n");
    // A file of one byte is none.
    writeText(soybean_ / "SBLGM981.CUL", "\n");
    fs::remove(soybean_ / "SBLGM981.BAK");
    ASSERT_EQ(coeffit({}, kToTheList + kBackOut).code, 0);
    EXPECT_FALSE(fs::exists(soybean_ / "SBLGM981.CUL"));
    EXPECT_FALSE(fs::exists(soybean_ / "SBLGM981.BAK"));
}

// The crop from the command line: two characters in either case; a single
// character is no crop.
TEST_F(Coeffit, TheCropOfTheCommandLine) {
    Result r = coeffit({"sb"}, {"Enter", "Y", "Enter"});
    EXPECT_EQ(r.code, 0) << r.err;
    auto f = frames();
    const Frame* list = frameWith(f, 11, " No Name");
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(work(*list, 7), cropLine("SBLGM980"));
    EXPECT_EQ(work(*list, 19), "Enter NUMBER to select genotype; press ENTER to exit Coeffit -->");
    ASSERT_FALSE(f.empty());
    EXPECT_EQ(work(f.front(), 7), "     This program is designed to help in the calculation of the");

    r = coeffit({"s"}, {"Q"});
    EXPECT_EQ(r.code, 0);
    f = frames();
    ASSERT_FALSE(f.empty());
    EXPECT_EQ(work(f.front(), 12), "     'I' for INDIVIDUAL determinations");
}

// Wheat from the crop menu also takes the cereal experiments of code CE;
// from the command line only its own.
TEST_F(Coeffit, WheatFromTheMenuAlsoReadsCerealExperiments) {
    const fs::path wheat = suite_ / "WHEAT";
    fs::create_directories(wheat);
    profileLine("MWH", "MWH C: \\VORTA35 RUNMODEL.EXE MODINPUT.EXE WHSRV980.EXE I");
    profileLine("WHD", "WHD C: \\VORTA35\\WHEAT 0 0 0 0");
    writeText(wheat / "EXP.LST",
              "*EXPERIMENT LIST\n@# FILENAME EXT ENAME\n 1 KLWH9101 WHX WINTER WHEAT\n"
              " 2 KLCE9101 CEX CEREAL MIXTURE\n 3 KLMZ9101 MZX MAIZE\n");
    std::string treatment = " 1 1 0 0 SOWN IN OCTOBER";
    treatment.resize(34, ' ');
    const std::string x = "*TREATMENTS\n@N R O C TNAME.................... CU FL\n" + treatment +
                          "  1  1\n*CULTIVARS\n@C CR INGENO CNAME\n 1 WH KL0007 KELLA WINTER\n";
    writeText(wheat / "KLWH9101.WHX", x);
    writeText(wheat / "KLCE9101.CEX", x);
    writeText(genotype_ / "WHSRV980.CUL",
              "*WHEAT CULTIVARS\n@VAR#  VAR-NAME........   ECO#    P1V\n"
              "KL0007 KELLA WINTER      WH0001   45.\n");
    ASSERT_EQ(coeffit({}, {"I", "W", "Y", "Enter", "Esc", "Q"}).code, 0);
    EXPECT_EQ(lines(readText(wheat / "F8PATH.CTR")),
              (std::vector<std::string>{"KLWH9101   1     7KL", "KLCE9101   1     7KL"}));
    EXPECT_EQ(lines(readText(wheat / "GENO2.DIR")), (std::vector<std::string>{"   7KL   2    2 "}));
    ASSERT_EQ(coeffit({"WH"}, {"Enter", "Y", "Enter"}).code, 0);
    EXPECT_EQ(lines(readText(wheat / "F8PATH.CTR")), (std::vector<std::string>{"KLWH9101   1     7KL"}));
}

// The model name of a model record, and the screens of a record without
// one and of a cultivar file that is nowhere.
TEST_F(Coeffit, ModelRecords) {
    profileLine("MSB", "MSB C: \\VORTA35 RUNMODEL.EXE 0 0 I");
    Result r = coeffit({}, {"I", "Y", "Esc", "Esc", "Q"});
    EXPECT_EQ(r.code, 0);
    auto f = frames();
    const Frame* missing = frameWith(f, 10, "Cultivar file not found.");
    ASSERT_NE(missing, nullptr);
    EXPECT_EQ(work(*missing, 7), cropLine("RUNMODEL"));
    EXPECT_EQ(work(*missing, 12), "   C:\\VORTA35\\GENOTYPE\\SBNMODE0.CUL");
    EXPECT_FALSE(fs::exists(soybean_ / "SBNMODE0.CUL"));
    EXPECT_FALSE(fs::exists(genotype_ / "SBNMODE0.CUL"));

    profileLine("MSB", "MSB C: \\VORTA35 0 0 0 I");
    r = coeffit({"SB"}, {"Enter", "x", "Esc", "Esc", typed("Q")});
    EXPECT_EQ(r.code, 0);
    f = frames();
    const Frame* none = frameWith(f, 7, "No model installed !");
    ASSERT_NE(none, nullptr);
    EXPECT_EQ(work(*none, 10), "   Press ESC to return to the crop menu. Then, if desired,");
    // The refused key's hint; ESC then leads to the crop menu even with a
    // crop from the command line.
    EXPECT_NE(frameWith(f, 14, "Please press ESC if you are ready to return to the crop menu."), nullptr);
    EXPECT_NE(frameWith(f, 16, "O   for  OTHER"), nullptr);
}

// An empty cultivar file in the data directory counts as absent and is
// not left there; the genotype directory's is used.
TEST_F(Coeffit, AnEmptyCultivarFileIsAbsent) {
    writeText(soybean_ / "SBLGM980.CUL", "");
    ASSERT_EQ(coeffit({}, kToTheList + kBackOut).code, 0);
    EXPECT_FALSE(fs::exists(soybean_ / "SBLGM980.CUL"));
    EXPECT_TRUE(fs::exists(genotype_ / "SBLGM980.BAK"));
    // Empty in both places: the screen, and no empty file anywhere.
    writeText(genotype_ / "SBLGM980.CUL", "");
    const Result r = coeffit({"SB"}, {"Enter", "Esc"});
    EXPECT_EQ(r.code, 1);
    EXPECT_NE(frameWith(frames(), 10, "Cultivar file not found."), nullptr);
    EXPECT_FALSE(fs::exists(soybean_ / "SBLGM980.CUL"));
    EXPECT_FALSE(fs::exists(genotype_ / "SBLGM980.CUL"));
}

// Each profile key the calculator needs, missing: the message, exit 1.
TEST_F(Coeffit, MissingProfileKeysEndTheRun) {
    for (const std::string key : {"DCG", "TOE", "MGR", "CRD", "MSB", "SBD"}) {
        SCOPED_TRACE(key);
        const std::string kept = readText(suite_ / "VORTAPRO.FLE");
        profileWithout(key);
        const Result r = coeffit({"SB"}, {"Enter", "Enter"});
        EXPECT_EQ(r.code, 1);
        const std::string screen = readText(dir_ / "screen.txt");
        EXPECT_NE(screen.find("Unable to find code :" + key + " in VORTA set-up"), std::string::npos);
        EXPECT_NE(screen.find("Press <ENTER> to exit"), std::string::npos);
        writeText(suite_ / "VORTAPRO.FLE", kept);
    }
}

// A data directory or profile that is not there: the error screen.
TEST_F(Coeffit, MissingDirectoriesShowTheErrorScreen) {
    profileLine("SBD", "SBD C: \\VORTA35\\NOWHERE 0 0 0 0");
    Result r = coeffit({"SB"}, {"Enter", "Enter"});
    EXPECT_EQ(r.code, 1);
    auto f = frames();
    ASSERT_FALSE(f.empty());
    EXPECT_EQ(row(f.back(), 5), "");  // cleared at the end
    EXPECT_NE(frameWith(f, 5, "ERROR 76 HAS OCCURRED"), nullptr);
    EXPECT_NE(frameWith(f, 6, "MOST LIKELY A NON EXISTENT DIRECTORY HAS BEEN SPECIFIED"), nullptr);

    ::setenv("VORTA3", "C:\\NOWHERE", 1);
    r = coeffit({"SB"}, {"Enter"});
    EXPECT_EQ(r.code, 1);
    EXPECT_NE(frameWith(frames(), 5, "ERROR 76 HAS OCCURRED"), nullptr);
    ::setenv("VORTA3", "C", 1);
    r = coeffit({}, {"Enter"});
    EXPECT_EQ(r.code, 1);
    EXPECT_NE(frameWith(frames(), 7, "Configuration directory not identified!"), nullptr);
}

// The files of the scan that must be there.
TEST_F(Coeffit, MissingScanFilesEndTheRun) {
    struct Case {
        const char* what;
        fs::path file;
        int row;
        const char* text;
        std::vector<std::string> keys;
    };
    const Case cases[] = {
        {"experiment list", soybean_ / "EXP.LST", 12, "Experiment list file not found.", {"Esc", "q"}},
        {"X file", soybean_ / "VRKL9201.SBX", 11, "Experiment details (X) file not found.", {"Esc"}},
        {"rules file", genotype_ / "GCRULES.FLE", 11, "Coefficient rules file not found.", {"Esc"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string kept = readText(c.file);
        fs::remove(c.file);
        const Result r = coeffit({"SB"}, std::vector<std::string>{"Enter", "Y"} + c.keys);
        EXPECT_EQ(r.code, 1);
        const auto f = frames();
        EXPECT_NE(frameWith(f, c.row, c.text), nullptr);
        EXPECT_FALSE(fs::exists(c.file));  // the empty file made by the test is gone
        writeText(c.file, kept);
    }
    // A file name that leads out of the data directory is no X file: none
    // is made there.
    const std::string list = readText(soybean_ / "EXP.LST");
    writeText(soybean_ / "EXP.LST", list + " 3 ../VRKL  SBX ESCAPING\n");
    EXPECT_EQ(coeffit({"SB"}, {"Enter", "Y", "Esc"}).code, 1);
    EXPECT_NE(frameWith(frames(), 13, "   ../VRKL.SBX"), nullptr);
    EXPECT_FALSE(fs::exists(suite_ / "VRKL.SBX"));
    writeText(soybean_ / "EXP.LST", list);
    // An X file of one byte is absent too, and stays.
    writeText(soybean_ / "VRKL9201.SBX", "\n");
    EXPECT_EQ(coeffit({"SB"}, {"Enter", "Y", "Esc"}).code, 1);
    EXPECT_NE(frameWith(frames(), 13, "   VRKL9201.SBX"), nullptr);
}

// A treatment on a cultivar level that its X file does not define: the
// missing-genotype screen, whose Q deletes every work file.
TEST_F(Coeffit, AnUndefinedCultivarLevelLeadsToTheMissingGenotypeScreen) {
    std::string x = readText(soybean_ / "VRKL9201.SBX");
    x.replace(x.find(" 2 1 0 0 KELLA EARLY, RAINFED       2"), 37,
              " 2 1 0 0 KELLA EARLY, RAINFED       7");
    writeText(soybean_ / "VRKL9201.SBX", x);
    const Result r = coeffit({}, {"I", "Y", "Y", "x", "Q"});
    EXPECT_EQ(r.code, 1);
    const auto f = frames();
    const Frame* missing = frameWith(f, 12, "   Genotype ");
    ASSERT_NE(missing, nullptr);
    EXPECT_EQ(work(*missing, 12),
              "   Genotype " + std::string(6, ' ') + " missing from file C:\\VORTA35\\GENOTYPE\\SBLGM980.CUL");
    EXPECT_NE(frameWith(f, 19, "Please press 'Q' if you are ready to quit"), nullptr);
    for (const char* name : {"F8PATH.CTR", "gen.tmp", "GENO.DIR", "GENO2.DIR", "GENO3.DIR",
                             "TREAT.TMP", "GCOEFF.CTR", "GCINIT.CTR", "gcrules.ctr"}) {
        EXPECT_FALSE(fs::exists(soybean_ / name)) << name;
    }
    EXPECT_TRUE(fs::exists(soybean_ / "ENDPOINT.TMP"));
}

// The individual values file kept (N): its run numbers raise the run
// counter; an empty one is started anew.  ESC at the question goes back.
TEST_F(Coeffit, TheIndividualValuesQuestion) {
    Result r = coeffit({}, {"I", "Y", "x", "Esc", "Esc", "Q"});
    EXPECT_EQ(r.code, 0);
    auto f = frames();
    EXPECT_NE(frameWith(f, 12, "   Please press Y, N, or ESC ...."), nullptr);
    EXPECT_TRUE(fs::exists(genotype_ / "SBLGM980.BAK"));
    EXPECT_FALSE(fs::exists(soybean_ / "GCOEFF.CTR"));
    r = coeffit({}, {"I", "Y", "N", "Enter", "Esc", "Q"});
    EXPECT_EQ(r.code, 0);
    EXPECT_TRUE(fs::exists(soybean_ / "SBCoeff.tmp"));
    EXPECT_NE(frameWith(frames(), 11, " No Name"), nullptr);
}

// ---- the runs of a genotype

// Genotype 1 (KELLA MID); coefficient 12 to 0.200 (a number past the
// coefficients asked again); all rules; VRKL9101 with treatments 2, 4 and
// 5 rejected; VRKL9201 skipped; complete.
const std::vector<std::string> kFirstRun{
    "I", "Y", "Y", typed("1"),
    "N", typed("16"), typed("12"), typed("0.200"),  // the change dialog
    "Y",                                            // these coefficients
    "Y",                                            // all rules
    "Y", "N", typed("2"), typed("4"), typed("5"), "Enter",  // VRKL9101
    "N",                                                    // VRKL9201
};

// The cultivar line and coefficient header of the sample cultivar file.
struct SampleCultivar {
    std::string line, header;
};
SampleCultivar sampleCultivar(const fs::path& file, const std::string& id) {
    SampleCultivar c;
    for (const std::string& l : lines(readText(file))) {
        if (l.rfind("@VAR#", 0) == 0) c.header = l;
        if (l.rfind(id, 0) == 0) c.line = l;
    }
    return c;
}

// A GCINIT.CTR run line: its run, the cultivar's columns 7-31, then each
// coefficient in 5 characters and a blank flag: the sample's value, or
// `changed` for coefficient 12.
void expectRunLine(const std::string& line, const std::string& run, const SampleCultivar& c,
                   const char* changed) {
    SCOPED_TRACE(line);
    size_t n = 0;
    for (size_t p = 31; p + 1 <= c.header.size(); p += 6) ++n;
    ASSERT_EQ(line.size(), 6 + 25 + 6 * n + 1);
    EXPECT_EQ(line.substr(0, 6), "   " + run);
    EXPECT_EQ(line.substr(6, 25), c.line.substr(6, 25));
    for (size_t i = 0; i < n; ++i) {
        const std::string cell = line.substr(31 + 6 * i, 6);
        EXPECT_EQ(cell[5], ' ') << i + 1;
        if (i == 11 && changed) {
            EXPECT_EQ(cell.substr(0, 5), changed);
        } else {
            EXPECT_NEAR(std::stof(cell.substr(0, 5)), std::stof(c.line.substr(30 + 6 * i, 6)), 0.0006)
                << i + 1;
        }
    }
    EXPECT_EQ(line.back(), ' ');
}

TEST_F(Coeffit, TheFirstRunOfAGenotypeWritesTheRunControlFiles) {
    const Result r = coeffit({}, kFirstRun + std::vector<std::string>{"Y", "N", "Q"});
    ASSERT_EQ(r.code, 0) << r.err;
    for (const char* name : {"GCOEFF.CTR", "GENO3.DIR"}) {
        EXPECT_EQ(readText(soybean_ / name), golden(name)) << name;
    }
    const SampleCultivar c = sampleCultivar(genotype_ / "SBLGM980.CUL", "VR0001");
    const auto init = lines(readText(soybean_ / "GCINIT.CTR"));
    ASSERT_EQ(init.size(), 4u);
    EXPECT_EQ(std::vector<std::string>(init.begin(), init.begin() + 3),
              (std::vector<std::string>{"GENETIC COEFFICIENT INITIAL VALUES FILE", "", "*SB"}));
    expectRunLine(init[3], "  1", c, "0.200");
    EXPECT_EQ(lines(readText(soybean_ / "SBCoeff.tmp")),
              (std::vector<std::string>{"*SOYBEAN COEFFICIENTS", "",
                                        "@NGENO EXPMENT RL RUN TR ETYPE" + c.header.substr(30) + "   "}));

    // What the user read: the coefficients, the changed one, the questions.
    const auto f = frames();
    const Frame* shown = frameWith(f, 12, " Current coefficients are:");
    ASSERT_NE(shown, nullptr);
    // The sample's 15 coefficients: 12 on rows 13-15, the rest on 16-18,
    // the question on rows 20-21 of the box 12 rows high.
    const auto trimmed = [](std::string t) { return t.substr(0, t.find_last_not_of(' ') + 1); };
    EXPECT_EQ(work(*shown, 13), trimmed(c.header.substr(31, 72)));
    EXPECT_EQ(work(*shown, 14).substr(0, 18), " 1     2     3    ");
    EXPECT_EQ(work(*shown, 16), trimmed(c.header.substr(103)));
    EXPECT_EQ(work(*shown, 17), " 13    14    15");
    EXPECT_EQ(work(*shown, 20), " Use these for first simulation of new run ?");
    EXPECT_EQ(work(*shown, 21), " Press : Y or N");
    const Frame* changed = nullptr;
    for (const Frame& one : f) {
        if (work(one, 12) == " Current coefficients are:" && work(one, 15).find(" .200") != std::string::npos) {
            changed = &one;
        }
    }
    ASSERT_NE(changed, nullptr);
    EXPECT_EQ(work(*changed, 15).substr(66, 5), " .200");
    EXPECT_NE(frameWith(f, 12, "   Calculate ALL coefficients ?"), nullptr);
    const Frame* experiment = frameWith(f, 12, "was included in experiment: VRKL9101");
    ASSERT_NE(experiment, nullptr);
    const Frame* treatments = frameWith(f, 13, "....... in the following treatments:");
    ASSERT_NE(treatments, nullptr);
    EXPECT_EQ(work(*treatments, 15), "   1  2  4  5");
    EXPECT_NE(frameWith(f, 13, "   Selection of runs for this genotype complete ?"), nullptr);
    EXPECT_NE(frameWith(f, 17, "Press : Y or N [ C for starting coefficients; R for rules ]"), nullptr);
    EXPECT_EQ(beeps(f.back()), 0);
}

TEST_F(Coeffit, ASecondRunRepeatsTheRowsWithItsNumber) {
    const Result r = coeffit({}, kFirstRun + std::vector<std::string>{"N", "Y", "Y", "N", "Q"});
    ASSERT_EQ(r.code, 0) << r.err;
    EXPECT_EQ(readText(soybean_ / "GCOEFF.CTR"), golden("GCOEFF2.CTR"));
    const SampleCultivar c = sampleCultivar(genotype_ / "SBLGM980.CUL", "VR0001");
    const auto init = lines(readText(soybean_ / "GCINIT.CTR"));
    ASSERT_EQ(init.size(), 5u);
    EXPECT_EQ(init[2], "*SB");
    expectRunLine(init[3], "  1", c, "0.200");
    expectRunLine(init[4], "  2", c, nullptr);  // read again from the cultivar line
    // The later run asks no rules and no experiments.
    const auto f = frames();
    int rules = 0;
    for (const Frame& one : f) {
        if (work(one, 12) == "   Calculate ALL coefficients ?") ++rules;
    }
    EXPECT_GE(rules, 1);
    EXPECT_EQ(frameWith(f, 12, "was included in experiment: VRKL9201") != nullptr, true);
}

// Every treatment of an experiment rejected: no row; the next experiment's
// row is stored.  The editor on the proceed question's C and R.
TEST_F(Coeffit, RejectingEveryTreatmentStoresNoRow) {
    const Result r = coeffit({}, {"I", "Y", "Y", typed("2"), "Y", "Y",
                                  "Y", "N", typed("7"), typed("3"),  // VRKL9101: 7 is not listed
                                  "Y", "Y",                          // VRKL9201: all
                                  "Y", "C", "x", "R", "x", "N", "Q"});
    ASSERT_EQ(r.code, 0) << r.err;
    const auto control = lines(readText(soybean_ / "GCOEFF.CTR"));
    ASSERT_EQ(control.size(), 4u);
    EXPECT_EQ(control[3], "SB 1 VRKL9201     1" + std::string(84, ' '));
    // The editor gets the files of the data directory as they are named
    // there.
    EXPECT_EQ(lines(readText(soybean_ / "edits.log")),
              (std::vector<std::string>{"edited GCINIT.CTR", "edited gcrules.ctr"}));
}

// Esc at an experiment gives the run up: the rows it stored go, and the
// rule sets are asked again for a run of the next number.
TEST_F(Coeffit, EscAtAnExperimentGivesTheRunUp) {
    const Result r = coeffit({}, {"I", "Y", "Y", typed("1"), "Y", "Y",
                                  "Y", "Y",     // VRKL9101, all treatments
                                  "Esc",        // at VRKL9201
                                  "Esc", "Y",   // the rule sets: back to the coefficients, Y
                                  "Y",          // all rules
                                  "N", "Y", "Y",  // VRKL9101 skipped, VRKL9201 all
                                  "Y", "N", "Q"});
    ASSERT_EQ(r.code, 0) << r.err;
    const auto control = lines(readText(soybean_ / "GCOEFF.CTR"));
    ASSERT_EQ(control.size(), 4u);
    EXPECT_EQ(control[3], "SB 1 VRKL9201  2" + std::string(87, ' '));
    const auto init = lines(readText(soybean_ / "GCINIT.CTR"));
    ASSERT_EQ(init.size(), 4u);
    EXPECT_EQ(init[3].substr(0, 6), "     2");
}

// A rule set without a section in the rules file: its screen, then the
// crop menu.
TEST_F(Coeffit, NoRulesForTheSet) {
    std::string rules;
    for (const std::string& l : lines(readText(genotype_ / "GCRULES.FLE"))) {
        if (l == "*SBLGM98 3") break;
        rules += l + "\n";
    }
    writeText(genotype_ / "GCRULES.FLE", rules);
    const Result r = coeffit({"SB"}, {"Enter", "Y", typed("1"), "Y", "N", "N", "Y", "x", "Esc",
                                      "Esc", typed("Q")});
    EXPECT_EQ(r.code, 0) << r.err;
    const auto f = frames();
    const Frame* none = frameWith(f, 12, "No appropriate set of rules found for : SBLGM98 3");
    ASSERT_NE(none, nullptr);
    EXPECT_NE(frameWith(f, 18, "   Please press ESC if you are ready to return to the crop menu."), nullptr);
    EXPECT_NE(frameWith(f, 16, "O   for  OTHER"), nullptr);
    EXPECT_EQ(lines(readText(soybean_ / "GCOEFF.CTR")).size(), 3u);
}

// A data directory of many cultivars, each in a treatment of its own, with
// 13 coefficients.
class ManyGenotypes : public Coeffit {
  protected:
    void make(int count) {
        writeText(soybean_ / "EXP.LST", "*EXPERIMENT LIST\n@# FILENAME EXT ENAME\n 1 KLMN9401 SBX MANY\n");
        std::string x = "*TREATMENTS\n@N R O C TNAME.................... CU FL\n";
        std::string cultivars = "*CULTIVARS\n@C CR INGENO CNAME\n";
        std::string cul = "*SOYBEAN CULTIVARS\n@VAR#  VAR-NAME........   ECO#";
        for (int i = 1; i <= 13; ++i) cul += "   C" + std::string(i < 10 ? "0" : "") + std::to_string(i);
        cul += "\n";
        for (int i = 1; i <= count; ++i) {
            char line[128];
            std::snprintf(line, sizeof line, "%2d 1 0 0 %-25s %2d  1\n", i, ("LINE " + std::to_string(i)).c_str(), i);
            x += line;
            std::snprintf(line, sizeof line, "%2d SB KL%04d LINE %d\n", i, i, i);
            cultivars += line;
            std::snprintf(line, sizeof line, "KL%04d %-16s SB0602", i, ("LINE " + std::to_string(i)).c_str());
            cul += line;
            for (int k = 1; k <= 13; ++k) cul += k == 13 ? "  150." : "  1.00";
            cul += "\n";
        }
        writeText(soybean_ / "KLMN9401.SBX", x + cultivars);
        writeText(genotype_ / "SBLGM980.CUL", cul);
    }
};

TEST_F(ManyGenotypes, PagesOfTwentyOne) {
    make(22);
    const Result r = coeffit({}, {"I", "Y", "Y", typed("A"), typed("B"), typed("0"), typed("22"),
                                  "Esc", "Enter", "Esc", "Q"});
    ASSERT_EQ(r.code, 0) << r.err;
    const auto f = frames();
    const Frame* first = frameWith(f, 11, " No Name");
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(work(*first, 19).rfind("Enter NUMBER, A to advance, B to back up  -->", 0), 0u);
    // Entry 21 at column 57 (the frame glyph of column 3 takes 3 bytes).
    EXPECT_EQ(row(*first, 18).find("21 LINE 21"), size_t{58});
    const Frame* second = frameWith(f, 12, "22 LINE 22");
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(work(*second, 12), "22 LINE 22");
    EXPECT_EQ(work(*second, 13), "");
    // 13 coefficients: the box 12 rows high, the question on rows 20-21,
    // the second group's value of 150.
    const Frame* shown = frameWith(f, 12, " Current coefficients are:");
    ASSERT_NE(shown, nullptr);
    EXPECT_EQ(work(*shown, 16), "  C13");  // header characters 104 on
    EXPECT_EQ(work(*shown, 17), " 13");
    EXPECT_EQ(work(*shown, 18), " 150.");
    EXPECT_EQ(work(*shown, 20), " Use these for first simulation of new run ?");
    EXPECT_EQ(work(*shown, 21), " Press : Y or N");
    EXPECT_EQ(row(*shown, 23).substr(0, 5), "  \xE2\x94\x94");  // the box's corner on row 23
    EXPECT_EQ(beeps(*shown), 1);                             // the number 0
}

TEST_F(ManyGenotypes, TwentyOneFitOnePage) {
    make(21);
    const Result r = coeffit({}, {"I", "Y", "Y", "Enter", "Esc", "Q"});
    ASSERT_EQ(r.code, 0) << r.err;
    const auto f = frames();
    const Frame* list = frameWith(f, 11, " No Name");
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(work(*list, 19), "Enter NUMBER to select genotype; press ENTER for previous screen -->");
    EXPECT_NE(row(*list, 18).find("21 LINE 21"), std::string::npos);
}

}  // namespace
