// The program humuskit as its user runs it, under key scripts: the
// explanation screen of an empty directory, the exit codes of the last
// question, and a run that leaves files alone.
#include <algorithm>
#include <string>
#include <vector>

#include "vorta/scripted.hpp"

namespace {

namespace fs = std::filesystem;

class HumuskitTest : public vortatest::ScriptedProgramTest {
  protected:
    const fs::path prog_ = vortatest::binDir() / "humuskit";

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
    // The pauses, Y to save, N to the last question.
    const Result r = run(prog_, {}, "Y\nY\nY\nY\nY\nN\n");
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

}  // namespace
