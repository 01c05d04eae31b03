// The sample experiments read and written by the editor: the written file
// matches its reviewed golden text, writes back byte for byte, and gives
// the simulation programs' input module the same model input file as the
// original for every treatment.
#include <cstdlib>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "expedit/core/xfile.hpp"
#include "recorder.hpp"
#include "vorta/testing.hpp"

namespace fs = std::filesystem;
using expedittest::RecordingReporter;
using vortatest::readText;

namespace {

// The samples in the source tree are only read; what the tests write goes to the scratch
// directory.
const fs::path kSoybean = vortatest::sourceRoot() / "data" / "VORTA35" / "SOYBEAN";

// The experiment of a file as the editor reads it.
expedit::fileX readFile(const fs::path& dir, const std::string& name, RecordingReporter& rep) {
    // The reader fills the fileX that templateX points to, so x has to live until readXFile is
    // done.
    expedit::fileX x;
    expedit::XFileReader reader(rep);
    reader.templateX = &x;
    reader.xFileName = name;
    // The reader gets a bare file name and looks in the current directory. The old directory is
    // restored because callers go on to write by relative names, which must land in the scratch
    // directory and not among the samples.
    const fs::path here = fs::current_path();
    fs::current_path(dir);
    reader.readXFile();
    fs::current_path(here);
    return x;
}

// Works on a copy of the sample tree under a mapped drive C, so the tests can add a directory and
// profile files to it.
class SampleRoundTrip : public vortatest::ScratchDirTest {
  protected:
    void SetUp() override {
        ScratchDirTest::SetUp();
        // The recursive copy creates VORTA35 itself but not its parent, so C must exist first.
        fs::create_directories(dir_ / "C");
        fs::copy(vortatest::sourceRoot() / "data" / "VORTA35", dir_ / "C" / "VORTA35",
                 fs::copy_options::recursive);
        ::setenv("VORTA_DRIVE_C", (dir_ / "C").c_str(), 1);
    }
    void TearDown() override {
        ::unsetenv("VORTA_DRIVE_C");
        ScratchDirTest::TearDown();
    }
};

TEST_F(SampleRoundTrip, WrittenFileIsTheGoldenTextAndWritesBackUnchanged) {
    // One recorder serves both reads and both writes, so the last check covers the second pass as
    // well.
    RecordingReporter rep;
    expedit::fileX x = readFile(kSoybean, "VRKL9101.SBX", rep);
    ASSERT_EQ(expedit::makeFileX(x, "VRKL9101.SBX", rep), 1);
    EXPECT_TRUE(rep.messages.empty());
    const std::string written = readText("VRKL9101.SBX");
    EXPECT_EQ(written, readText(fs::path(source_) / "golden" / "VRKL9101.SBX"));

    expedit::fileX again = readFile(dir_, "VRKL9101.SBX", rep);
    // Comparing the structures shows that nothing was lost in reading; comparing the texts below
    // shows that writing is stable.
    EXPECT_EQ(again, x);
    ASSERT_EQ(expedit::makeFileX(again, "AGAIN.SBX", rep), 1);
    EXPECT_EQ(readText("AGAIN.SBX"), written);
    EXPECT_TRUE(rep.messages.empty());
}

TEST_F(SampleRoundTrip, InputModuleMakesTheSameModelInputFromTheRewrittenFile) {
    const fs::path tree = dir_ / "C" / "VORTA35";
    const fs::path original = tree / "SOYBEAN";
    const fs::path rewritten = tree / "REWRITE";
    fs::create_directories(rewritten);
    // The companion files are copied unchanged, so the two directories differ in the rewritten
    // .SBX files.
    for (const char* f : {"EXP.LST", "VRKL9101.SBA", "VRKL9101.SBT"})
        fs::copy_file(original / f, rewritten / f);
    fs::copy_file(tree / "VORTAPRO.FLE", rewritten / "VORTAPRO.FLE");
    // Both directories get the same profile, replacing one already there, so that it cannot cause
    // a difference.
    fs::copy_file(tree / "VORTAPRO.FLE", original / "VORTAPRO.FLE",
                  fs::copy_options::overwrite_existing);
    RecordingReporter rep;
    for (const char* code : {"VRKL9101", "VRKL9201"}) {
        // readFile returns to the scratch directory, hence the separate change to the rewritten
        // directory before writing.
        expedit::fileX x = readFile(original, std::string(code) + ".SBX", rep);
        fs::current_path(rewritten);
        ASSERT_EQ(expedit::makeFileX(x, std::string(code) + ".SBX", rep), 1);
        fs::current_path(dir_);
    }
    ASSERT_TRUE(rep.messages.empty());

    const struct {
        int experiment, treatment;
    } runs[] = {{1, 1}, {1, 2}, {1, 3}, {1, 4}, {1, 5}, {2, 1}, {2, 2}};
    for (const auto& r : runs) {
        const std::string e = std::to_string(r.experiment), t = std::to_string(r.treatment);
        SCOPED_TRACE("experiment " + e + " treatment " + t);
        std::string input[2];
        int i = 0;
        for (const fs::path& d : {original, rewritten}) {
            fs::current_path(d);
            // Without this, a run that wrote nothing would leave the previous treatment's file to
            // be compared.
            fs::remove("TRELON35.INP");
            ASSERT_EQ(vortatest::runProgram("modinput",
                                            {"SBLGM980.EXE", "TRELON35.INP", "I", "N", e, t}, "",
                                            dir_ / "screen"),
                      0)
                << readText(dir_ / "screen");
            input[i++] = readText("TRELON35.INP");
        }
        fs::current_path(dir_);
        // Two empty texts would also be equal, so the original must have produced something.
        ASSERT_FALSE(input[0].empty());
        EXPECT_EQ(input[1], input[0]);
    }
}

}  // namespace
