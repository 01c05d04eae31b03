// The built input module program, run with its answers on standard input.
#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <sstream>
#include <vector>

#include <gtest/gtest.h>

#include "dos/dos.hpp"
#include "input/console.hpp"
#include "testdir.hpp"

namespace fs = std::filesystem;
using inputtest::readText;

namespace {

struct Result {
    int code = -1;
    std::string screen;
    std::vector<std::string> trace;
};

class ModinputProgram : public inputtest::DataDirTest {
  protected:
    void SetUp() override {
        DataDirTest::SetUp();
        copyFixtures({"EXP.LST", "VRKL9101.SBX", "VRKL9201.SBX", "KLVR9001.MZX", "SOIL.SOL",
                      "SBLGM980.CUL", "SBLGM980.ECO"});
        fs::create_directories(dir_ / "io");
    }
    // Runs modinput in the data directory with `answers` as its standard
    // input; its standard output and trace are collected.
    Result run(const std::vector<std::string>& args, const std::string& answers) {
        const fs::path out = dir_ / "io" / "stdout", trace = dir_ / "io" / "trace";
        fs::remove(trace);
        ::setenv("VORTA_TRACE", trace.c_str(), 1);
        Result r;
        r.code = vortatest::runProgram("modinput", args, answers, out);
        ::unsetenv("VORTA_TRACE");
        r.screen = readText(out);
        std::istringstream lines(readText(trace));
        for (std::string line; std::getline(lines, line);) r.trace.push_back(line);
        return r;
    }
    static bool traced(const Result& r, const std::string& line) {
        for (const std::string& t : r.trace) {
            if (t == line) return true;
        }
        return false;
    }
    static std::string tracedStarting(const Result& r, const std::string& start) {
        for (const std::string& t : r.trace) {
            if (t.starts_with(start)) return t;
        }
        return {};
    }
};

}  // namespace

TEST_F(ModinputProgram, PipedAnswersChooseExperimentTwoTreatmentThree) {
    // ENTER at the intro screen, experiment 2, treatment 3, run the
    // simulation; blank lines for any later pause.
    const Result r =
        run({"SBLGM980.EXE", "TRELON35.INP", "I", "I", "", ""}, "\n2\n3\n0\n\n\n\n\n\n\n");
    EXPECT_EQ(tracedStarting(r, "chosen "),
              "chosen RNMODE=I RUNNO=1 EXPNO=2 TRTNO=3 NTRT=4 EXPER=VRKL9201 ECROP=SB CROP=SB "
              "INGENO=VR0002 N=3 TNAME=LATE PLANTING, RAINFED");
    const std::string files = tracedStarting(r, "files ");
    EXPECT_NE(files.find("FILEX=VRKL9201.SBX "), std::string::npos) << files;
    EXPECT_NE(files.find("CULTIVAR=SBLGM980.CUL "), std::string::npos) << files;
    EXPECT_NE(files.find("OVERVIEW=VRKL9201.SBO"), std::string::npos) << files;
    // The phases in their order: water is simulated from measured initial
    // conditions, nitrogen is not, so the soil analysis is not read.  The
    // run goes at least past the experiment choice; wherever it ends, it
    // has run the phases before in this order.
    std::vector<std::string> phases;
    for (const std::string& t : r.trace) {
        if (!t.starts_with("chosen ") && !t.starts_with("files ")) phases.push_back(t);
    }
    const std::vector<std::string> order = {"runNumbering", "INTRO",  "IPEXP",  "IPSOIL",
                                            "IPVAR",        "IPECO",  "IPSLIN", "soilProfileTotals",
                                            "SETENV",       "IPTLN3", "OPHEAD", "end"};
    ASSERT_GE(phases.size(), 4u);
    ASSERT_LE(phases.size(), order.size());
    EXPECT_EQ(phases, std::vector<std::string>(order.begin(), order.begin() + phases.size()));
    EXPECT_NE(r.screen.find("VORTA 3.5 Generic Input"), std::string::npos);
    EXPECT_NE(r.screen.find("GRELMOD Grain Legume Model"), std::string::npos);
    EXPECT_NE(r.screen.find("What Would You Like To Do ?"), std::string::npos);
    EXPECT_EQ(r.screen.find(input::kEndOfInput), std::string::npos);
    // The intro's frames in the PC's box characters.
    std::string rule;
    for (int i = 0; i < 54; ++i) rule += "═";
    EXPECT_NE(r.screen.find(std::string(12, ' ') + "╒" + rule + "╕\n"), std::string::npos);
    EXPECT_NE(r.screen.find(std::string(12, ' ') + "╘" + rule + "╛\n"), std::string::npos);
    EXPECT_NE(r.screen.find("│    Please press < ENTER > key (◄──┘) to continue     │"),
              std::string::npos);
    // Once written, the model input file carries the choice.
    if (fs::exists("TRELON35.INP")) {
        EXPECT_TRUE(
            readText("TRELON35.INP")
                .starts_with("*MODEL INPUT FILE            I     1     2     3     4     0"));
    }
}

TEST_F(ModinputProgram, EndOfInputEndsTheRun) {
    const Result r = run({"SBLGM980", "TRELON35.INP", "I", "I"}, "\n2\n");
    EXPECT_EQ(r.code, 99);
    EXPECT_NE(r.screen.find(input::kEndOfInput), std::string::npos);
    EXPECT_TRUE(traced(r, "IPEXP"));
    EXPECT_EQ(tracedStarting(r, "chosen "), "");
}

TEST_F(ModinputProgram, CommandLineChoiceAndRunNumbering) {
    const Result r = run({"SBLGM980", "TRELON35.INP", "I", "N", "2", "4"}, "");
    EXPECT_TRUE(
        tracedStarting(r, "chosen ")
            .starts_with("chosen RNMODE=N RUNNO=1 EXPNO=2 TRTNO=4 NTRT=999 EXPER=VRKL9201"));
    EXPECT_NE(r.screen.find("NON-INTERACTIVE MODE."), std::string::npos);
    EXPECT_EQ(r.screen.find("Generic Input"), std::string::npos);
    EXPECT_EQ(r.screen.find(input::kEndOfInput), std::string::npos);

    // A previous model input file of run 3 over 2 seasons: this is run 5,
    // and the previous file is gone before the new one is written.
    std::string old = readText(fs::path(MODEL_INPUT_FIXTURES) / "sb.inp");
    old.replace(0, 60, "*MODEL INPUT FILE            N     3     2     1     4     0");
    old.replace(old.find("                   1     1     S 91130"), 20,
                std::string(18, ' ') + " 2");
    write("TRELON35.INP", old);
    const Result again = run({"SBLGM980", "TRELON35.INP", "I", "N", "2", "4"}, "");
    EXPECT_TRUE(tracedStarting(again, "chosen ").starts_with("chosen RNMODE=N RUNNO=5 EXPNO=2"));
    EXPECT_EQ(again.screen.find("NON-INTERACTIVE MODE."), std::string::npos);
    if (fs::exists("TRELON35.INP")) {
        EXPECT_NE(readText("TRELON35.INP"), old);
    }
}

TEST_F(ModinputProgram, RefusedNames) {
    // A model file name without the model code in characters 3-8.
    const Result bad = run({"C:\\VORTA35\\SBLGM980.EXE", "TRELON35.INP", "I", "N", "1", "1"}, "");
    EXPECT_EQ(bad.code, 99);
    EXPECT_NE(bad.screen.find("Error key: INPUT"), std::string::npos);
    EXPECT_FALSE(traced(bad, "IPEXP"));

    // An experiment code that leads out of the data directory: nothing is
    // opened, created or deleted there.
    write("EXP.LST", "   ../OUT01 SB  ESCAPING EXPERIMENT\n");
    write("../OUT01.SBX", "*TREATMENTS\n");
    const Result out = run({"SBLGM980", "TRELON35.INP", "I", "N", "1", "1"}, "");
    EXPECT_EQ(out.code, 99);
    EXPECT_NE(out.screen.find("Error key: IPEXP"), std::string::npos);
    std::vector<std::string> entries;
    for (const auto& e : fs::directory_iterator(dir_)) entries.push_back(e.path().filename());
    std::sort(entries.begin(), entries.end());
    EXPECT_EQ(entries, (std::vector<std::string>{"OUT01.SBX", "data", "io"}));
}

// The sample tree's experiment gives the sample's model input file (a guard,
// read once when it was written: the readers' corrections show in it, the
// field's FLDS and SLEN of 0 become 100, a missing ICWD becomes 0 with
// nitrogen simulated, the residue dated before the start of a run on
// reported dates is left out, and a run mode Q run counts no treatments:
// 999).
TEST_F(ModinputProgram, SampleExperimentGivesTheSampleModelInputFile) {
    const fs::path tree = fs::path(SAMPLE_TREE) / "VORTA35";
    for (const char* name : {"EXP.LST", "VRKL9101.SBX"}) {
        fs::copy_file(tree / "SOYBEAN" / name, name, fs::copy_options::overwrite_existing);
    }
    fs::copy_file(tree / "VORTAPRO.FLE", "VORTAPRO.FLE");
    fs::remove("SOIL.SOL");
    fs::remove("SBLGM980.CUL");
    fs::remove("SBLGM980.ECO");
    ::setenv("VORTA_DRIVE_C", SAMPLE_TREE, 1);
    const Result r = run({"SBLGM980", "TRELON35.INP", "I", "Q", "1", "1"}, "");
    ::unsetenv("VORTA_DRIVE_C");
    ASSERT_EQ(r.code, 0) << r.screen;
    EXPECT_EQ(readText("TRELON35.INP"), readText(tree / "SOYBEAN" / "SAMPLE.INP"));
}
