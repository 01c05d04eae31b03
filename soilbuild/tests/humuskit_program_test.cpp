// The program humuskit as its user runs it, under key scripts: the
// explanation screen of an empty directory, the exit codes of the last
// question, a run that leaves files alone, saved profiles and what the
// input module and the model make of them, and a report file that cannot
// be written.
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

#include "manual_entry.hpp"
#include "vorta/scripted.hpp"

namespace {

namespace fs = std::filesystem;

class HumuskitTest : public vortatest::ScriptedProgramTest {
  protected:
    const fs::path prog_ = vortatest::binDir() / "humuskit";

    void TearDown() override {
        ::unsetenv("VORTA_DRIVE_C");
        ScriptedProgramTest::TearDown();
    }

    // The files of the directory besides the test's own.
    std::vector<std::string> files() const {
        std::vector<std::string> out;
        for (const auto& e : fs::directory_iterator(dir_)) {
            const std::string n = e.path().filename().string();
            if (n != "keys.txt" && n != "screen.txt" && n != "out.txt" && n != "err.txt") out.push_back(n);
        }
        std::sort(out.begin(), out.end());
        return out;
    }
    static bool shows(const Frame& f, const std::string& text) {
        return std::any_of(f.rows.begin(), f.rows.end(),
                           [&](const std::string& r) { return r.find(text) != std::string::npos; });
    }
};

TEST_F(HumuskitTest, EmptyDirectoryExitCodeIsTheLastAnswer) {
    struct Case {
        const char* what;
        std::string script;
        int code;
    };
    const std::vector<Case> cases{
        {"N, N", "N\nN\n", 0},
        {"N, Y", "N\nY\n", 1},
        {"lower case n, y", "n\ny\n", 1},
        {"a script that ends at once answers N", "", 0},
    };
    for (const Case& c : cases) {
        const Result r = run(prog_, {}, c.script);
        EXPECT_EQ(r.code, c.code) << c.what << "\n" << r.err;
        EXPECT_EQ(files(), std::vector<std::string>{}) << c.what << ": nothing written";
    }
}

TEST_F(HumuskitTest, FramesOfAnEmptyDirectory) {
    const Result r = run(prog_, {}, "N\nN\n");
    ASSERT_EQ(r.code, 0) << r.err;
    const auto f = frames();
    ASSERT_EQ(f.size(), 3u);  // two keys and the exit
    EXPECT_EQ(f[0].rows[0], "SOIL DATA RETRIEVAL FOR CROP MODELS                                  Version 3.5");
    std::string doubleLine;
    for (int i = 0; i < 80; ++i) doubleLine += "\u2550";
    EXPECT_EQ(f[0].rows[1], doubleLine);
    EXPECT_EQ(f[0].rows[3].substr(0, 62), "      This program uses soil particle information to calculate");
    EXPECT_EQ(f[0].rows[8].substr(0, 33), " Do you wish to continue ? (Y/N) ");
    EXPECT_NE(f[0].header.find("cursor=33,8"), std::string::npos) << f[0].header;
    EXPECT_EQ(f[1].rows[24].substr(0, 44), " Do you want to start retrieve again? (Y/N) ");
    EXPECT_NE(f[2].header.find(" exit "), std::string::npos);
}

TEST_F(HumuskitTest, YesShowsTheInputsAndTheirResults) {
    // The rest of the script is empty: every further key is Esc, which
    // leaves the input and answers N at the end.
    const Result r = run(prog_, {}, "Y\n");
    EXPECT_EQ(r.code, 0) << r.err;
    const auto f = frames();
    const auto req = std::find_if(f.begin(), f.end(),
                                  [](const Frame& fr) { return shows(fr, "Input Data used to create soil"); });
    ASSERT_NE(req, f.end());
    EXPECT_TRUE(shows(*req, " Drainage code                                                   SWCON"));
    EXPECT_FALSE(shows(*req, "This program uses")) << "the explanation is cleared";
    EXPECT_EQ(files(), std::vector<std::string>{});
}

TEST_F(HumuskitTest, ADumpSkipsTheExplanationAndABadOneStays) {
    // Layers 1, 2 and 4: the reader stops at the third layer line.
    const std::string dump =
        "91,  10.250, -84.500,NOWHERE\n"
        "PIT0001, 3,0.5,4,5,BN  FINE-LOAMY, MIXED, ISOHYPERTHERMIC TYPIC HAPLUSTOLL\n"
        " 1,  0, 15,A1,M#,20.0,40.0,40.0, 1.10,-99.0, 6.5, 1.40,  0.0, 14.0, 6.3\n"
        " 2, 15, 40,B1,C#,28.0,37.0,35.0, 0.60,-99.0, 6.3, 1.48,  2.0, 12.0, 6.1\n"
        " 4, 40, 80,B2,F#,34.0,33.0,33.0, 0.30,-99.0, 6.1, 1.52,  5.0, 10.5, 6.0\n";
    vortatest::writeText(dir_ / "ASCDUMP.dat", dump);
    const Result r = run(prog_, {}, "");
    EXPECT_EQ(r.code, 0) << r.err;
    for (const Frame& fr : frames()) EXPECT_FALSE(shows(fr, "This program uses")) << fr.header;
    EXPECT_EQ(files(), std::vector<std::string>{"ASCDUMP.dat"});
    EXPECT_EQ(vortatest::readText(dir_ / "ASCDUMP.dat"), dump);
}

// A whole pass from a retrieved profile to the sample soil file: the
// profile is appended after the file's bytes, the run's warnings are in
// REPORT.ERR, and the dump is gone.
TEST_F(HumuskitTest, ADumpIsSavedToTheSoilFile) {
    const std::string sample = vortatest::readText(vortatest::sourceRoot() / "data/VORTA35/SOIL/SOIL.SOL");
    vortatest::writeText(dir_ / "SOIL.SOL", sample);
    vortatest::writeText(dir_ / "ASCDUMP.dat",
                         "91,-1.25,36.80,Kenya\n"
                         "KEN0017,03,1.5,3,4,B#,fine loamy, mixed oxic paleustalf\n"
                         " 1,  0, 15,A1,M#,20.0,40.0,40.0, 1.00,-99.0, 6.5, 1.45,  0.0, 12.0,-99.0\n");
    // The default factor, the pause of the Al saturation, the review, no
    // changes, the pauses of the estimates, Y to save, N to the last question.
    const Result r = run(prog_, {}, "Enter\nY\nx\nx\nx\nx\nx\nN\nx\nx\nx\nY\nN\n");
    ASSERT_EQ(r.code, 0) << r.err;
    const std::string after = vortatest::readText(dir_ / "SOIL.SOL");
    ASSERT_EQ(after.substr(0, sample.size()), sample);
    const std::string added = after.substr(sample.size());
    EXPECT_EQ(added.substr(0, 44), "*TL00910001  SCS         -99      15 UNKNOWN");
    EXPECT_NE(added.find("\n    15 A1    0.125 0.253 0.372  1.00 -99.0  1.45  1.00  20.0  40.0   0.0   -99   6.5 "
                         "-99.0  12.0\n\n"),
              std::string::npos)
        << added;
    EXPECT_NE(vortatest::readText(dir_ / "REPORT.ERR").find("*** WARNING - unable to use color information"),
              std::string::npos);
    EXPECT_EQ(files(), (std::vector<std::string>{"REPORT.ERR", "SOIL.SOL"}));
}

// The way the shell runs it: in the suite's directory (the key DPT), with
// no soil file there, so that the profile file \VORTA3\VORTAPRO.FLE of the
// current drive names the soil directory (key SLD).  The profile appended
// to the sample soil file is then the soil of an experiment that the input
// module and the grain-legume model run: the water balance of the season
// closes on it.
TEST_F(HumuskitTest, ASavedProfileRunsThroughTheInputModuleAndTheModel) {
    vortatest::useSampleTree(dir_, {"SOIL", "SOYBEAN", "GENOTYPE", "WEATHER"});
    const fs::path suite = dir_ / "VORTA35";
    fs::copy_file(vortatest::sourceRoot() / "data/VORTA35/VORTAPRO.FLE", suite / "VORTAPRO.FLE");
    fs::create_directories(dir_ / "VORTA3");
    fs::copy_file(suite / "VORTAPRO.FLE", dir_ / "VORTA3" / "VORTAPRO.FLE");
    ASSERT_FALSE(fs::exists(vortatest::binDir() / "VORTAPRO.FLE")) << "the program's own profile file would win";
    const std::string sample = vortatest::readText(suite / "SOIL" / "SOIL.SOL");
    // A deep loam of five layers, retrieved for 1991: what the file does
    // not carry (pH in buffer, conductivity, total nitrogen) stays missing.
    vortatest::writeText(suite / "ASCDUMP.dat",
                         "91,38.25,-91.50,Testland\n"
                         "KEL0091,03,1.5,4,4,BN,fine-loamy, mixed, mesic typic hapludalf\n"
                         " 1,  0, 15,A1,M#,20.0,40.0,40.0, 1.00,  0.0, 6.5, 1.45,  0.0, 12.0,-99.0\n"
                         " 2, 15, 40,B1,C#,24.0,38.0,38.0, 0.60,  0.0, 6.4, 1.48,  0.0, 11.0,-99.0\n"
                         " 3, 40, 80,B2,F#,28.0,36.0,36.0, 0.35,  0.0, 6.3, 1.52,  2.0, 10.0,-99.0\n"
                         " 4, 80,120,BC,VF,30.0,35.0,35.0, 0.20,  0.0, 6.3, 1.55,  5.0,  9.0,-99.0\n"
                         " 5,120,160,C#,N#,30.0,35.0,35.0, 0.10,  0.0, 6.2, 1.58,  8.0,  8.0,-99.0\n");
    fs::current_path(suite);
    // The default factor, the review, no changes, the three pauses of the
    // estimates, save, and no new retrieval.
    const Result r = run(prog_, {}, "Enter\nY\nx\nx\nx\nx\nN\nx\nx\nx\nY\nN\n");
    ASSERT_EQ(r.code, 0) << r.err;
    EXPECT_FALSE(fs::exists(suite / "ASCDUMP.dat"));
    const std::string after = vortatest::readText(suite / "SOIL" / "SOIL.SOL");
    ASSERT_EQ(after.substr(0, sample.size()), sample);
    const auto added = vortatest::lines(after.substr(sample.size()));
    ASSERT_EQ(added.size(), 12u);
    EXPECT_EQ(added[0].substr(0, 44), "*TL00910001  SCS         -99     160 UNKNOWN");
    EXPECT_EQ(added[6].substr(0, 48), "    15 A1    0.125 0.253 0.372  1.00 -99.0  1.45");

    // The experiment of the sample, its field on the new soil.
    const fs::path data = suite / "NEWSOIL";
    fs::create_directories(data);
    fs::copy_file(suite / "SOYBEAN" / "EXP.LST", data / "EXP.LST");
    fs::copy_file(suite / "VORTAPRO.FLE", data / "VORTAPRO.FLE");
    std::string experiment = vortatest::readText(suite / "SOYBEAN" / "VRKL9101.SBX");
    const size_t field = experiment.find("VRKL910001");
    ASSERT_NE(field, std::string::npos);
    experiment.replace(field, 10, "TL00910001");
    vortatest::writeText(data / "VRKL9101.SBX", experiment);
    fs::current_path(data);
    ASSERT_EQ(vortatest::runProgram("modinput", {"SBLGM980.EXE", "TRELON35.INP", "I", "N", "1", "1"}, "",
                                    dir_ / "modinput.txt"),
              0)
        << vortatest::readText(dir_ / "modinput.txt");
    EXPECT_NE(vortatest::readText("TRELON35.INP").find("\n TL00910001  SCS"), std::string::npos);
    ASSERT_EQ(vortatest::runProgram("grelmod", {"TRELON35.INP", "I", "N", "1"}, "", dir_ / "grelmod.txt"), 0)
        << vortatest::readText(dir_ / "grelmod.txt");
    double balance = 99;
    for (const std::string& l : vortatest::lines(vortatest::readText("WBAL.OUT"))) {
        if (l.rfind("     Final Balance", 0) == 0) balance = std::atof(l.substr(35).c_str());
    }
    EXPECT_LT(std::abs(balance), 0.01);
}

// On an installed copy of the tree: a save that does not happen (the soil
// file of the profile cannot be written, or none is found, and the user
// leaves at the drive prompt) keeps the retrieved profile ASCDUMP.dat.
TEST_F(HumuskitTest, ASaveThatDidNotHappenKeepsTheDump) {
    struct Case {
        const char* what;
        std::string keys;  // after the save question's Y
        const char* error;
    };
    const std::vector<Case> cases{
        {"SOIL.SOL cannot be written", "x\nx\nEsc\nN\n", "*** ERROR - unable to write SOIL.SOL."},
        {"no SLD record in the profile", "x\nEsc\nN\n", "*** ERROR - unable to find SOIL.SOL."},
    };
    const std::string dump = manualentry::kDump;
    for (size_t k = 0; k < cases.size(); ++k) {
        const Case& c = cases[k];
        const fs::path suite = dir_ / ("tree" + std::to_string(k)) / "VORTA35";
        fs::create_directories(suite.parent_path());
        fs::copy(vortatest::sourceRoot() / "data" / "VORTA35", suite, fs::copy_options::recursive);
        fs::copy_file(prog_, suite / "humuskit");
        ::unsetenv("VORTA_DRIVE_C");
        if (k == 0) {
            // A name the program finds but cannot write to: a directory.
            fs::remove(suite / "SOIL" / "SOIL.SOL");
            fs::create_directory(suite / "SOIL" / "SOIL.SOL");
        } else {
            std::string kept;
            for (const auto& l : vortatest::lines(vortatest::readText(suite / "VORTAPRO.FLE"))) {
                if (l.rfind("SLD ", 0) != 0) kept += l + "\n";
            }
            vortatest::writeText(suite / "VORTAPRO.FLE", kept);
        }
        vortatest::writeText(suite / "ASCDUMP.dat", dump);
        fs::current_path(suite);
        // The default factor, the review, no changes, the three pauses of
        // the estimates, then save.
        const Result r = run(suite / "humuskit", {}, "Enter\nY\nx\nx\nx\nx\nN\nx\nx\nx\nY\n" + c.keys);
        fs::current_path(dir_);
        EXPECT_EQ(r.code, 0) << c.what << r.err;
        EXPECT_EQ(vortatest::readText(suite / "ASCDUMP.dat"), dump) << c.what;
        const auto f = frames();
        EXPECT_TRUE(std::any_of(f.begin(), f.end(), [&](const Frame& fr) { return shows(fr, c.error); })) << c.what;
    }
}

// A dump with a value no soil holds is refused on reading, naming the line
// and the field: the soil file and the dump stay as they were, and nothing
// else is written.
TEST_F(HumuskitTest, ABadDumpIsRefusedNamingItsLineAndNothingIsWritten) {
    const std::string head =
        "91,-1.25,36.80,Kenya\n"
        "KEN0017,03,1.5,3,4,BN,fine loamy, mixed oxic paleustalf\n";
    const std::string layer = " 1,  0, 15,A1,M#,20.0,40.0,40.0, 1.00,  0.0, 6.5, 1.45,  0.0, 12.0,  6.0\n";
    const auto with = [&](std::string from, std::string to) {
        std::string l = layer;
        l.replace(l.find(from), from.size(), to);
        return head + l;
    };
    const struct {
        const char* what;
        std::string dump;
        const char* message;
    } cases[] = {
        {"inf for the organic carbon", with(" 1.00,", "  inf,"), "line 3, org. carbon: \"inf\" not a number"},
        {"nan for the pH", with(" 6.5,", " nan,"), "line 3, pH: \"nan\" not a number"},
        {"a field left out", with("  0.0, 6.5,", " 6.5,"), "line 3: 14 fields, 15 expected"},
        {"clay, silt and sand of 130 %", with("20.0,40.0,40.0", "50.0,40.0,40.0"), "130 % is above 100 %"},
        {"a bulk density of 1e30", with(" 1.45,", " 1e30,"), "bulk density: \"1e30\" not in 0.1 to 3"},
        {"a year that is no number", "TL,0,0,Kenya\n" + head.substr(head.find('\n') + 1) + layer,
         "line 1, year: \"TL\" not a number"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        for (const auto& e : fs::directory_iterator(dir_)) fs::remove_all(e.path());
        vortatest::writeText(dir_ / "ASCDUMP.dat", c.dump);
        vortatest::writeText(dir_ / "SOIL.SOL", "*SOILS: a soil file\n");
        // The key for the message, then N to starting again.
        const Result r = run(prog_, {}, "x\nN\n");
        EXPECT_EQ(r.code, 0) << r.err;
        const auto f = frames();
        EXPECT_TRUE(std::any_of(f.begin(), f.end(), [&](const Frame& fr) { return shows(fr, c.message); }));
        EXPECT_EQ(vortatest::readText(dir_ / "ASCDUMP.dat"), c.dump);
        EXPECT_EQ(vortatest::readText(dir_ / "SOIL.SOL"), "*SOILS: a soil file\n");
        EXPECT_EQ(files(), (std::vector<std::string>{"ASCDUMP.dat", "SOIL.SOL"}));
    }
}

// The first report message of a run cannot begin REPORT.ERR (a directory
// holds its name): the message, then the builder's fatal exit code, with
// the dump and the soil file as they were.
TEST_F(HumuskitTest, AReportFileThatCannotBeCreatedEndsTheRun) {
    fs::create_directory(dir_ / "REPORT.ERR");
    const std::string dump =
        "91,-1.25,36.80,Kenya\n"
        "KEN0017,03,1.5,3,4,BN,fine loamy, mixed oxic paleustalf\n"
        " 1,  0, 15,A1,M#,20.0,40.0,40.0, 1.00,  0.0, 6.5, 1.45,  0.0, 12.0,  6.0\n";
    vortatest::writeText(dir_ / "ASCDUMP.dat", dump);
    vortatest::writeText(dir_ / "SOIL.SOL", "*SOILS: a soil file\n");
    // The default factor, the review, no changes; the key for the message.
    const Result r = run(prog_, {}, "Enter\nY\nx\nx\nx\nx\nN\nx\n");
    EXPECT_EQ(r.code, 2) << r.err;
    EXPECT_NE(r.err.find("*** ERROR - unable to create REPORT OUTPUT file"), std::string::npos) << r.err;
    const auto f = frames();
    ASSERT_GE(f.size(), 2u);
    EXPECT_EQ(f[f.size() - 2].rows[23].substr(0, 51), "  *** ERROR - unable to create REPORT OUTPUT file  ");
    EXPECT_EQ(vortatest::readText(dir_ / "ASCDUMP.dat"), dump);
    EXPECT_EQ(vortatest::readText(dir_ / "SOIL.SOL"), "*SOILS: a soil file\n");
}

// The keys of a whole manual pass: Y to the explanation, the key for the
// inputs' table, the input screens, then `after`.
std::vector<std::string> manualPass(const std::vector<std::string>& after) {
    std::vector<std::string> keys{"Y", "x"};
    const auto& input = manualentry::inuserKeys();
    keys.insert(keys.end(), input.begin(), input.end());
    keys.insert(keys.end(), after.begin(), after.end());
    return keys;
}

// After the input: the factor (ENTER, Y), the four review screens, no
// changes, the three pauses of the estimates, save, no new retrieval.
const std::vector<std::string> kToTheSave{"Enter", "Y", "x", "x", "x", "x", "N", "x", "x", "x", "Y", "N"};

// A profile typed on the screens and the same profile retrieved are saved
// as the same lines, with the same report.
TEST_F(HumuskitTest, AProfileTypedOnTheScreensIsSavedLikeTheSameDump) {
    const std::string sample = vortatest::readText(vortatest::sourceRoot() / "data/VORTA35/SOIL/SOIL.SOL");
    std::string added[2], report[2];
    const struct {
        const char* dir;
        bool dump;
        std::vector<std::string> keys;
    } runs[] = {{"typed", false, manualPass(kToTheSave)}, {"retrieved", true, kToTheSave}};
    for (size_t k = 0; k < 2; ++k) {
        const fs::path d = dir_ / runs[k].dir;
        fs::create_directories(d);
        vortatest::writeText(d / "SOIL.SOL", sample);
        if (runs[k].dump) vortatest::writeText(d / "ASCDUMP.dat", manualentry::kDump);
        fs::current_path(d);
        const Result r = run(prog_, {}, manualentry::script(runs[k].keys));
        ASSERT_EQ(r.code, 0) << runs[k].dir << r.err;
        const std::string after = vortatest::readText(d / "SOIL.SOL");
        ASSERT_EQ(after.substr(0, sample.size()), sample) << runs[k].dir;
        added[k] = after.substr(sample.size());
        report[k] = vortatest::readText(d / "REPORT.ERR");
    }
    EXPECT_EQ(added[0], added[1]);
    EXPECT_EQ(report[0], report[1]);
    const auto lines = vortatest::lines(added[0]);
    ASSERT_EQ(lines.size(), 9u);
    EXPECT_EQ(lines[0].substr(0, 44), "*TL00910001  SCS         -99      40 UNKNOWN");
    EXPECT_EQ(lines[4], " BN     0.13   9.6  0.40    84  1.00  1.00 TL001 TL001 TL001");
    EXPECT_EQ(lines[7], "    40 B1    0.143 0.270 0.373  0.50 -99.0  1.48  0.60  24.0  38.0   0.0   -99   6.4 -99.0  11.0");
}

// Wherever the key script ends, the program ends through its own exit
// (Esc leaves each screen, answers N) and saves nothing; the report file
// appears only once the estimates have run.
TEST_F(HumuskitTest, AScriptThatEndsAtAnyScreenSavesNothing) {
    ::unsetenv("VORTA_SCREEN");  // the frames of some 200 runs are not needed
    const std::string sample = "*SOILS: a soil file\n";
    const std::vector<std::string> keys = manualPass(kToTheSave);
    const size_t save = keys.size() - 2;  // the Y that saves
    // From the review on, Esc goes through its pauses to the estimates.
    const size_t review = keys.size() - 10;
    for (size_t n = 0; n < save; ++n) {
        vortatest::writeText(dir_ / "SOIL.SOL", sample);
        fs::remove(dir_ / "REPORT.ERR");
        const Result r = run(prog_, {}, manualentry::script({keys.begin(), keys.begin() + static_cast<long>(n)}));
        ASSERT_EQ(r.code, 0) << "after " << n << " keys: " << r.err;
        EXPECT_EQ(vortatest::readText(dir_ / "SOIL.SOL"), sample) << n;
        const auto made = files();
        const auto expected = n >= review ? std::vector<std::string>{"REPORT.ERR", "SOIL.SOL"}
                                             : std::vector<std::string>{"SOIL.SOL"};
        EXPECT_EQ(made, expected) << "after " << n << " keys";
    }
}

// A value changed to missing in the edit menu is filled by the checks
// again before the estimates: the organic carbon of the last layer is
// taken from the layer above.
TEST_F(HumuskitTest, AValueEditedToMissingIsFilledBeforeTheEstimates) {
    const std::vector<std::string> after{
        "Enter", "Y", "x", "x", "x", "x", "Y",                   // factor, review, changes
        "8", "Enter", "1", "Enter", "-99", "Enter", "Y",         // organic carbon, layer 2 missing
        "0", "Enter", "Y",                                       // done
        "x",                                                     // the estimate's pause
        "x", "x", "x", "Y", "N"};
    vortatest::writeText(dir_ / "SOIL.SOL", "*SOILS: a soil file\n");
    const Result r = run(prog_, {}, manualentry::script(manualPass(after)));
    ASSERT_EQ(r.code, 0) << r.err;
    const auto f = frames();
    EXPECT_TRUE(std::any_of(f.begin(), f.end(), [](const Frame& fr) {
        return shows(fr, "    - Estimated new value for layer 2 = 1.000000");
    }));
    const auto lines = vortatest::lines(vortatest::readText(dir_ / "SOIL.SOL"));
    ASSERT_EQ(lines.size(), 10u);
    EXPECT_EQ(lines[8].substr(0, 12), "    40 B1   ");
    EXPECT_EQ(lines[8].substr(48, 6), "  1.00") << lines[8];
}

}  // namespace
