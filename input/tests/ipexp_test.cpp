// Choosing the experiment and treatment, and the names of the run's files.
#include <unistd.h>

#include <cstdio>
#include <sstream>

#include <gtest/gtest.h>

#include "input/ipexp.hpp"
#include "simframe/modelinput/modelinput.hpp"
#include "testdir.hpp"

using namespace input;
namespace fs = std::filesystem;

namespace {

// Runs IPEXP against a small experiment list and its files in a data directory, and checks the
// ExpState it fills and the text it shows. A test takes a starting state from state(), sets what
// an earlier run would have left, and hands it to choose() with typed answers or command line
// arguments. Choices that must be refused go through expectStops() instead, because IPEXP ends the
// program there. The start date rules are tested by calling startDate directly, and the last test
// compares a whole choice with the model input file of the sample tree.
class IpExp : public inputtest::DataDirTest {
  protected:
    void SetUp() override {
        DataDirTest::SetUp();
        // The tests choose by row number: in EXP.LST row 1 is VRKL9101, row 2 is VRKL9201 and row
        // 3 is KLVR9001.
        copyFixtures({"EXP.LST", "VRKL9101.SBX", "VRKL9201.SBX", "KLVR9001.MZX"});
    }
    // A state as the input module has it when the experiment is chosen.
    static ExpState state(char runMode, int32_t runNo = 1) {
        // MODEL carries no crop letters. The crop code of the chosen experiment goes in front of
        // it, so SB gives SBLGM980.SPE and MZ gives MZLGM980.ECO, although MODELFILE names the SB
        // model in both cases.
        ExpState s;
        s.RNMODE = runMode;
        s.RUNNO = runNo;
        s.MODELFILE = "SBLGM980";
        s.MODEL = "LGM980";
        s.profileFile = "VORTAPRO.FLE";
        return s;
    }
    // Runs the choice with the typed answers; returns what it showed.
    std::string choose(ExpState& s, const std::string& answers, const std::string& expArg = "",
                       const std::string& trtArg = "") {
        std::istringstream in(answers);
        std::ostringstream out;
        Console con(in, out);
        fortio::Units units;
        IPEXP(s, units, con, expArg, trtArg);
        // Nothing typed is left over: every answer was asked for.
        std::string rest;
        // A leftover blank line counts too: getline succeeds on it, so an unread empty answer also
        // fails the test.
        EXPECT_FALSE(std::getline(in, rest)) << "answer not asked for: " << rest;
        return out.str();
    }
    // The state is taken by value, so a test can pass a prepared state or a temporary.
    void expectStops(ExpState s, const std::string& answers, const std::string& expArg,
                     const std::string& trtArg, const std::string& pattern) {
        // The fast style forks and runs just the statement below, so the child sees the data
        // directory and files as the test has set them up.
        GTEST_FLAG_SET(death_test_style, "fast");
        // The block runs in a child process that must exit with code 99. Its standard input is
        // /dev/null, so a read from the real keyboard meets the end of input instead of waiting.
        // Standard output is joined to standard error because the pattern is matched against
        // standard error alone.
        EXPECT_EXIT(
            {
                if (!std::freopen("/dev/null", "r", stdin)) std::abort();
                ::dup2(2, 1);
                std::istringstream in(answers);
                Console con(in, std::cout);
                fortio::Units units;
                IPEXP(s, units, con, expArg, trtArg);
            },
            testing::ExitedWithCode(99), pattern);
    }
};

}  // namespace

TEST_F(IpExp, PipedAnswersChooseExperimentAndTreatment) {
    ExpState s = state('I');
    // The first answer is the experiment, the second the treatment within it.
    const std::string screen = choose(s, "2\n3\n");
    EXPECT_EQ(s.EXPNO, 2);
    EXPECT_EQ(s.TRTNO, 3);
    EXPECT_EQ(s.NTRT, 4);
    EXPECT_EQ(s.RNMODE, 'I');
    EXPECT_EQ(s.EXPER, "VRKL9201");
    EXPECT_EQ(s.ECROP, "SB");
    EXPECT_EQ(s.ENAME, "SOYBEAN PLANTING DATES, KELLA 1992");
    EXPECT_EQ(s.FILEX, "VRKL9201.SBX");
    EXPECT_EQ(s.FILEA, "VRKL9201.SBA");
    EXPECT_EQ(s.FILET, "VRKL9201.SBT");
    EXPECT_EQ(s.treatment, (simframe::MiTreatment{3, 1, 1, 0, "LATE PLANTING, RAINFED"}));
    // A 0 stands for a factor that the treatment does not have.
    EXPECT_EQ(s.levels, (std::array<int32_t, kFactors>{2, 1, 0, 1, 3, 0, 0, 0, 0, 0, 0, 1, 2}));
    EXPECT_EQ(s.cultivars, (simframe::MiCultivarLine{"SB", "VR0002", "KELLA LATE"}));
    EXPECT_EQ(s.CROPD, "SOYBEAN");
    EXPECT_EQ(s.cultivarFile, (FileRef{"SBLGM980.CUL", ""}));
    EXPECT_EQ(s.speciesFile.name, "SBLGM980.SPE");
    EXPECT_EQ(s.ecotypeFile.name, "SBLGM980.ECO");
    EXPECT_EQ(s.pestFile.name, "SBLGM980.PST");
    // Simulation controls level 2 stands in the second section of the file.
    EXPECT_EQ(s.general.SDATE, 92150);
    EXPECT_EQ(s.general.SNAME, "LATE PLANTINGS");
    EXPECT_EQ(s.outputs.FNAME, 'Y');
    // An output name is the experiment code, then the crop code and one letter for the kind of
    // output: VRKL9201, SB and O give VRKL9201.SBO.
    EXPECT_EQ(s.outputFiles[kOutOverview], "VRKL9201.SBO");
    EXPECT_EQ(s.outputFiles[kOutOperations], "VRKL9201.SBR");
    EXPECT_EQ(s.LAYBOT, defaultLayerBottoms());

    // The lists as shown.
    EXPECT_NE(screen.find("   2. SB SOYBEAN PLANTING DATES, KELLA 1992"), std::string::npos);
    // The experiment code is shown in parts, VRKL9201 as VR, KL, 1992 and 01. The text searched
    // for runs over the line break, so it also proves that row 3 follows directly.
    EXPECT_NE(screen.find("   VR     KL   1992  01\n   3. MZ MAIZE"), std::string::npos);
    EXPECT_NE(screen.find("   3. LATE PLANTING, RAINFED"), std::string::npos);
    // The experiment has four treatments; the entry after the last one stands for all of them.
    EXPECT_NE(screen.find("   5. RUN ALL TREATMENTS"), std::string::npos);
    // On run 1 the current choice offered is 1. The two prompts differ in the blanks before the
    // arrow, five here and four for the treatment.
    EXPECT_NE(screen.find("EXPERIMENT SELECTED ===>   1\n      NEW SELECTION ?     ---> "),
              std::string::npos);
    EXPECT_NE(screen.find("TREATMENT SELECTED ===>   1\n      NEW SELECTION ?    ---> "),
              std::string::npos);
    EXPECT_NE(screen.find(" Reading Data.  Please be patient.\n Do not touch the keyboard !\n"),
              std::string::npos);
}

// The treatment list's heading: a long experiment title stops with a blank
// before the first "ID" column.
TEST_F(IpExp, TreatmentHeadingKeepsTheTitleApart) {
    ExpState s = state('I');
    const std::string screen = choose(s, "1\n1\n");
    // The title must be longer than its place in the heading, or the check of the cut would prove
    // nothing.
    ASSERT_GT(s.ENAME.size(), 40u);
    // The line after the titles over the columns.
    const size_t titles = screen.find("TRT.\n");
    ASSERT_NE(titles, std::string::npos) << screen;
    // "TRT." and its line break are five characters, so this is the start of the following line.
    const size_t at = titles + 5;
    const std::string row = screen.substr(at, screen.find('\n', at) - at);
    // Counted from 0, the title fills 6 to 44, which is 39 characters. Position 45 stays blank,
    // and the ID columns start at 46 and 53.
    EXPECT_EQ(row.substr(6, 39), s.ENAME.substr(0, 39)) << row;
    EXPECT_EQ(row.substr(45, 3), " ID") << row;
    EXPECT_EQ(row.substr(53, 2), "ID") << row;
}

TEST_F(IpExp, EmptyAnswersKeepTheCurrentChoice) {
    ExpState s = state('I');
    // Two empty lines answer both prompts, so the choice on offer, 1 and 1, is taken.
    choose(s, "\n\n");
    EXPECT_EQ(s.EXPNO, 1);
    EXPECT_EQ(s.TRTNO, 1);
    EXPECT_EQ(s.EXPER, "VRKL9101");
    EXPECT_EQ(s.treatment.TNAME, "IRRIGATED, 76 CM ROWS");
    EXPECT_EQ(s.general.SDATE, 91130);
    EXPECT_EQ(s.outputFiles[kOutGrowth], "VRKL9101.SBG");

    // A later interactive run offers the previous experiment and treatment;
    // another experiment starts again from its first treatment.
    ExpState later = state('I', 2);
    // EXPOLD, TRTNO and NTRT are what the previous model input file supplies on a later run.
    later.EXPOLD = 2;
    later.TRTNO = 3;
    later.NTRT = 4;
    choose(later, "\n\n");
    EXPECT_EQ(later.EXPNO, 2);
    EXPECT_EQ(later.TRTNO, 3);
    ExpState other = state('I', 2);
    other.EXPOLD = 2;
    other.TRTNO = 3;
    // Experiment 3 is not the previous one, so the 3 in TRTNO must not be offered as its
    // treatment; the empty second answer then gives 1.
    choose(other, "3\n\n");
    EXPECT_EQ(other.EXPNO, 3);
    EXPECT_EQ(other.TRTNO, 1);
    EXPECT_EQ(other.FILEX, "KLVR9001.MZX");
    EXPECT_EQ(other.CROPD, "MAIZE");
    EXPECT_EQ(other.ecotypeFile.name, "MZLGM980.ECO");
}

TEST_F(IpExp, UnacceptableAnswersAreAskedAgain) {
    ExpState s = state('I');
    // The experiment prompt refuses 2.5, 9 and 2x before it takes 2, then the treatment prompt
    // refuses 1.5 and 7 before it takes 4. A fraction gets the INTEGER message, while 2x gets the
    // range message like 9, hence one of the first and two of the second below.
    const std::string screen = choose(s, "2.5\n9\n2x\n2\n1.5\n7\n4\n");
    EXPECT_EQ(s.EXPNO, 2);
    EXPECT_EQ(s.TRTNO, 4);
    // Counts how often a text is on the screen; each search starts one character after the last
    // find.
    const auto count = [&](const std::string& text) {
        size_t n = 0;
        for (size_t at = screen.find(text); at != std::string::npos; at = screen.find(text, at + 1))
            ++n;
        return n;
    };
    EXPECT_EQ(count("ERROR! Experiment Selection must be an INTEGER value"), 1u);
    EXPECT_EQ(count("ERROR! Experiment Selection must be between 1 and   3"), 2u);
    EXPECT_EQ(count("ERROR! Treatment Selection must be an INTEGER\n"), 1u);
    // The message gives 4 as the limit although 5 is also accepted, as the choice of all
    // treatments.
    EXPECT_EQ(count("ERROR! Treatment Selection must be between 1 and   4"), 1u);
    // The prompt appears once for each answer: three refused and one accepted.
    EXPECT_EQ(count("EXPERIMENT SELECTED ===>"), 4u);
}

TEST_F(IpExp, OneMoreThanTheTreatmentsRunsThemAll) {
    ExpState s = state('I');
    // With four treatments, 5 turns the interactive run into run mode A, which starts at treatment
    // 1.
    choose(s, "2\n5\n");
    EXPECT_EQ(s.RNMODE, 'A');
    EXPECT_EQ(s.TRTNO, 1);
    EXPECT_EQ(s.treatment.TNAME, "EARLY PLANTING");
}

TEST_F(IpExp, CommandLineRunModes) {
    // These run modes take both numbers from the arguments. No answers are supplied, and the
    // screen must show no selection prompt.
    for (char mode : {'N', 'Q', 'G', 'S', 'F'}) {
        ExpState s = state(mode);
        const std::string screen = choose(s, "", "2", "4");
        EXPECT_EQ(s.EXPNO, 2) << mode;
        EXPECT_EQ(s.TRTNO, 4) << mode;
        EXPECT_EQ(s.NTRT, 999) << mode;  // not counted without the list
        EXPECT_EQ(s.treatment.TNAME, "LATE PLANTING, IRRIGATED");
        EXPECT_EQ(screen.find("SELECTED"), std::string::npos);
    }
    // In run mode G the cultivar file is SBLGM981.CUL, where the interactive choice of an SB
    // experiment above gives SBLGM980.CUL.
    ExpState g = state('G');
    choose(g, "", "1", "1");
    EXPECT_EQ(g.cultivarFile.name, "SBLGM981.CUL");
}

TEST_F(IpExp, RunModeATakesTreatmentAfterTreatment) {
    ExpState first = state('A');
    // The treatment argument is empty, since the first pass starts at treatment 1. Unlike in the
    // modes above, the treatments are counted here: NTRT is 4 and not 999.
    choose(first, "", "2", "");
    EXPECT_EQ(first.EXPNO, 2);
    EXPECT_EQ(first.TRTNO, 1);
    EXPECT_EQ(first.NTRT, 4);
    // Later passes carry the experiment, treatment and count of the
    // previous model input file.
    ExpState next = state('A', 2);
    next.EXPOLD = 2;
    next.TRTNO = 1;
    next.NTRT = 4;
    // The arguments 1 and 1 must have no effect on a later pass: the experiment stays at EXPOLD,
    // 2, and the treatment is TRTNO plus one, also 2.
    choose(next, "", "1", "1");
    EXPECT_EQ(next.EXPNO, 2);
    EXPECT_EQ(next.TRTNO, 2);
    EXPECT_EQ(next.treatment.TNAME, "MID PLANTING");
    ExpState last = next;
    last.RUNNO = 3;
    last.EXPOLD = 2;
    // Treatment 4 was the last of four, so the pass looks for treatment 5 and stops because the
    // file has no such row.
    last.TRTNO = 4;
    // In these patterns "(.|\n)*" lets a match run over several lines of the message.
    expectStops(last, "", "", "", "not a row of the \\*TREATMENTS(.|\n)*Error key: IPEXP");
}

TEST_F(IpExp, StartDateRules) {
    // The names in lower case are the values put in, those in capitals what startDate must leave
    // behind. Dates are a two-digit year and the day of the year, so 91146 is day 146 of 1991.
    struct Case {
        const char* crop;
        char start;
        int32_t sdate, pdate, edate;
        int32_t SDATE, PDATE, YRSIM;
    };
    const Case cases[] = {
        {"SB", 'S', 91130, 91146, 91152, 91130, 91146, 91},
        {"SB", 'S', -99, 91146, 91152, 91146, 91146, 91},
        {"SB", 'P', 91130, 91146, 91152, 91146, 91146, 91},
        {"SB", 'E', 91130, 91146, 91152, 91152, 91152, 91},
        {"SB", 'I', 91130, 91146, 91152, 91130, 91146, 91},
        {"FA", 'P', 91130, 91146, -99, 91145, 91146, 91},
        {"FA", 'S', 91130, 91146, -99, 91130, 91146, 91},
        // A fallow start on day 1 goes back to the last day of the year before.
        {"FA", 'P', 91130, 92001, -99, 91365, 92001, 91},
        {"FA", 'P', 91130, 93001, -99, 92366, 93001, 92},
    };
    for (const Case& c : cases) {
        ExpState s;
        s.cultivars.CR = c.crop;
        s.general.START = c.start;
        s.general.SDATE = c.sdate;
        s.planting.PDATE = c.pdate;
        s.planting.EDATE = c.edate;
        startDate(s);
        EXPECT_EQ(s.general.SDATE, c.SDATE) << c.crop << c.start << c.pdate;
        EXPECT_EQ(s.planting.PDATE, c.PDATE) << c.crop << c.start;
        EXPECT_EQ(s.YRSIM, c.YRSIM) << c.crop << c.start;
    }
}

TEST_F(IpExp, RefusedInput) {
    // Answers that never fit, and answers that never come.
    std::string wrong;
    // The list has three rows, so each 9 is refused. The asking has to end with a stop rather than
    // go on for as long as wrong answers come.
    for (int i = 0; i < 25; ++i) wrong += "9\n";
    expectStops(state('I'), wrong, "", "", "Error key: IPEXP");
    expectStops(state('I'), "", "", "", "The input ended while an answer was awaited");
    // The 2 settles the experiment, and the input ends at the treatment prompt.
    expectStops(state('I'), "2\n", "", "", "The input ended while an answer was awaited");
    // Numbers outside the lists.
    expectStops(state('N'), "", "4", "1", "not a row of the experiment list");
    // Row numbers start at 1, so 0 is refused just like 4, one past the last row.
    expectStops(state('N'), "", "0", "1", "not a row of the experiment list");
    // Given as an argument, 5 does not mean all treatments as it does at the prompt; it is simply
    // a missing row.
    expectStops(state('N'), "", "2", "5", "not a row of the \\*TREATMENTS");
    expectStops(state('N'), "", "abc", "1", "not a row of the experiment list");
}

TEST_F(IpExp, RefusedFiles) {
    // An experiment code that would name files outside the data directory.
    write("EXP.LST", "   ../KL901 SB  ESCAPING\n   VR/L9101 SB  ESCAPING\n");
    fs::create_directories(dir_ / "KL901.SBX");  // would be reached as ../KL901.SBX
    expectStops(state('N'), "", "1", "1", "lead out of the data(.|\n)*EXP.LST(.|\n)*IPEXP");
    expectStops(state('N'), "", "2", "1", "lead out of the data");

    // Experiment details files without what the choice needs.
    write("EXP.LST", "   VRKL9301 SB  BROKEN\n");
    // The listed experiment has no file yet. The cases after this one rewrite VRKL9301.SBX so that
    // each stops at a different check.
    expectStops(state('N'), "", "1", "1", "could not be opened(.|\n)*VRKL9301.SBX(.|\n)*IPEXP");
    write("VRKL9301.SBX", "*CULTIVARS\n 1 SB VR0001 KELLA MID\n");
    expectStops(state('N'), "", "1", "1", "no \\*TREATMENTS section");
    // A treatment row without its last level, which each case below appends: a question mark, 0 or
    // 1.
    const std::string row =
        " 1 1 0 0 T                          1  1  0  1  1  0  0  0  0  0  0  0";
    write("VRKL9301.SBX", "*TREATMENTS\n" + row + "  ?\n*CULTIVARS\n 1 SB VR0001 KELLA MID\n");
    // The empty answer takes experiment 1, and the bad row stops the run while the treatments are
    // being listed, before a second answer is needed.
    expectStops(state('I'), "\n", "", "", "ends in \"\\?\"(.|\n)*Line:     2(.|\n)*IPEXP");
    expectStops(state('N'), "", "1", "1", "ends in \"\\?\"");
    write("VRKL9301.SBX", "*TREATMENTS\n" + row + "  0\n*CULTIVARS\n 1          KELLA MID\n");
    expectStops(state('N'), "", "1", "1", "gives no crop code");
    write("VRKL9301.SBX", "*TREATMENTS\n" + row + "  0\n*CULTIVARS\n 1 SB        KELLA MID\n");
    expectStops(state('N'), "", "1", "1", "gives no cultivar code");
    // The crop code becomes part of file names, so a slash in it is refused as in the experiment
    // code.
    write("VRKL9301.SBX", "*TREATMENTS\n" + row + "  0\n*CULTIVARS\n 1 S/ VR0001 KELLA MID\n");
    expectStops(state('N'), "", "1", "1", "lead out of the data");
    // The last level is 1 here, so simulation controls are read as well. The field and planting
    // sections are filled in to let the run get as far as the ME line, whose weather method is X.
    write("VRKL9301.SBX", "*TREATMENTS\n" + row + "  1\n*CULTIVARS\n 1 SB VR0001 KELLA MID\n" +
                              "*FIELDS\n 1 VRKL0001 VRKL" + std::string(53, ' ') + "VRKL910001\n" +
                              "*PLANTING DETAILS\n 1 93130   -99  30.0  28.5     S     R   76." +
                              "    0.   4.0\n" +
                              "*SIMULATION CONTROLS\n 1 GE              1     1     S 93120\n" +
                              " 1 OP              Y     N\n 1 ME              X     M\n" +
                              " 1 MA              R\n 1 OU              N     Y     Y     1\n");
    expectStops(state('N'), "", "1", "1", "weather method(.|\n)*IPEXP");
    // The row asks for cultivar level 1 and the section holds level 2. The stop carries the key of
    // the cultivar reader, IPCUL, not IPEXP.
    write("VRKL9301.SBX", "*TREATMENTS\n" + row + "  0\n*CULTIVARS\n 2 SB VR0001 KELLA MID\n");
    expectStops(state('N'), "", "1", "1", "cultivar level is not in(.|\n)*IPCUL");
}

// The sample tree's experiment reads as its model input file says.  (The
// weather and soil files also depend on the field, which is compared once
// its reader is built.)
TEST_F(IpExp, SampleTreeMatchesItsModelInputFile) {
    const fs::path tree = fs::path(SAMPLE_TREE) / "VORTA35";
    for (const char* name : {"EXP.LST", "VRKL9101.SBX"}) {
        // SetUp has already copied files with these names, and copy_file would fail on them
        // without overwrite_existing.
        fs::copy_file(tree / "SOYBEAN" / name, name, fs::copy_options::overwrite_existing);
    }
    fs::copy_file(tree / "VORTAPRO.FLE", "VORTAPRO.FLE");
    ExpState s = state('Q');
    choose(s, "", "1", "1");

    // choose() worked with units of its own, so the model input file is opened on a fresh set.
    fortio::Units units;
    ASSERT_EQ(units.open(simframe::kModelInputUnit, (tree / "SOYBEAN" / "SAMPLE.INP").string(),
                         fortio::OpenStatus::Old),
              fortio::kOk);
    simframe::ModelInput mi;
    simframe::readModelInput(units, simframe::kModelInputUnit, "SAMPLE.INP", "TEST", mi);
    EXPECT_EQ(s.EXPNO, mi.experiment.expNo);
    EXPECT_EQ(s.EXPER, mi.experiment.code);
    EXPECT_EQ(s.ECROP, mi.experiment.crop);
    EXPECT_EQ(s.ENAME, mi.experiment.name);
    EXPECT_EQ(s.treatment, mi.treatment);
    EXPECT_EQ(s.cultivars, mi.cultivars);
    EXPECT_EQ(s.FILEX, mi.files.filex.name);
    EXPECT_EQ(s.FILEA, mi.files.filea.name);
    EXPECT_EQ(s.FILET, mi.files.filet.name);
    // Path and name are both compared, so the directories found through the profile file have to
    // agree too.
    EXPECT_EQ(s.speciesFile, (FileRef{mi.files.species.name, mi.files.species.path}));
    EXPECT_EQ(s.ecotypeFile, (FileRef{mi.files.ecotype.name, mi.files.ecotype.path}));
    EXPECT_EQ(s.cultivarFile, (FileRef{mi.files.cultivar.name, mi.files.cultivar.path}));
    EXPECT_EQ(s.pestFile, (FileRef{mi.files.pests.name, mi.files.pests.path}));
    // The model input file holds the output name without an extension, so the extension is added
    // for the comparison.
    EXPECT_EQ(s.outputFiles[kOutOverview], mi.files.output + ".SBO");
    EXPECT_EQ(s.general, mi.general);
    EXPECT_EQ(s.options, mi.options);
    EXPECT_EQ(s.methods, mi.methods);
    EXPECT_EQ(s.management, mi.management);
    EXPECT_EQ(s.outputs, mi.outputs);
    EXPECT_EQ(s.autoPlant, mi.autoPlant);
    EXPECT_EQ(s.autoIrrig, mi.autoIrrig);
    EXPECT_EQ(s.autoNitro, mi.autoNitro);
    EXPECT_EQ(s.autoResid, mi.autoResid);
    EXPECT_EQ(s.autoHarv, mi.autoHarv);
    // The factor levels as the file carries them (the sample file was written
    // by the input module, so the readers' corrections are in it).
    EXPECT_EQ(s.field, mi.field);
    EXPECT_EQ(s.planting, mi.planting);
    EXPECT_EQ(s.irrigSettings, mi.irrigSettings);
    EXPECT_EQ(s.irrigation, mi.irrigation);
    // Counted as the model applies them: IR007 (a bund) and IR006 (a flood
    // depth) put no water on the field.
    EXPECT_EQ(s.irrigApplications, 3);
    EXPECT_EQ(s.irrigAmount, 75.0f);
    EXPECT_EQ(s.fertilizer, mi.fertilizer);
    EXPECT_EQ(s.fertNitrogen, 35.0f);
    EXPECT_EQ(s.harvest, mi.harvest);
    // The residue dated before the start of a run on reported dates is left out.
    EXPECT_TRUE(mi.residue.empty());
    EXPECT_TRUE(s.residue.empty());
    EXPECT_TRUE(s.environment.empty());
    EXPECT_TRUE(s.chemical.empty());
    EXPECT_TRUE(s.tillage.empty());
}
