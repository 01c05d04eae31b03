// The drivers against stand-in programs that record how they were started
// (see standin.cpp): argument vectors, working directory, the passes of
// each run mode, the question, failing programs and the run list layouts.
#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <deque>
#include <sstream>

#include "dos/dos.hpp"
#include "drivers/drivers.hpp"
#include "vorta/testing.hpp"

namespace {

namespace fs = std::filesystem;
using Args = std::vector<std::string>;

struct Call {
    std::string name;
    std::string cwd;
    Args args;
};

class DriverTest : public vortatest::ScratchDirTest {
  protected:
    void SetUp() override {
        ScratchDirTest::SetUp();
        bin_ = dir_ / "bin";
        fs::create_directories(bin_);
        fs::create_symlink(DRIVERS_STANDIN, bin_ / "MODINPUT");
        fs::create_symlink(DRIVERS_STANDIN, bin_ / "SBLGM980");
        data_ = dir_ / "data";
        fs::create_directories(data_);
        fs::current_path(data_);
    }

    void control(const std::string& text) { vortatest::writeText(data_ / "STANDIN.CTL", text); }

    // Runs a driver in-process with the stand-ins' directory as its own.
    int drive(bool batch, const Args& args, std::deque<std::string> answers = {}) {
        std::ostringstream screen;
        drivers::Env env{bin_, screen, [&answers]() -> std::optional<std::string> {
                             if (answers.empty()) return std::nullopt;
                             std::string a = answers.front();
                             answers.pop_front();
                             return a;
                         }};
        Args argv{batch ? "runbatch" : "runmodel"};
        argv.insert(argv.end(), args.begin(), args.end());
        const int code = batch ? drivers::runbatch(argv, env) : drivers::runmodel(argv, env);
        screen_ = screen.str();
        return code;
    }

    std::vector<Call> calls() const {
        std::vector<Call> out;
        for (const std::string& line : vortatest::lines(vortatest::readText(data_ / "CALLS.LOG"))) {
            std::vector<std::string> parts;
            std::stringstream in(line);
            for (std::string p; std::getline(in, p, '|');) parts.push_back(p);
            out.push_back({parts[0], parts[1], Args(parts.begin() + 2, parts.end())});
        }
        return out;
    }

    // The calls as "NAME arg arg ..." texts.
    std::vector<std::string> callTexts() const {
        std::vector<std::string> out;
        for (const Call& c : calls()) {
            std::string t = c.name;
            for (const std::string& a : c.args) t += " " + a;
            out.push_back(t);
        }
        return out;
    }

    size_t count(const std::string& text) const {
        size_t n = 0;
        for (size_t at = screen_.find(text); at != std::string::npos;
             at = screen_.find(text, at + 1)) {
            ++n;
        }
        return n;
    }

    static constexpr const char* kQuestion = " Do you want to run more simulations ? \n";
    fs::path bin_, data_;
    std::string screen_;
};

using Texts = std::vector<std::string>;

TEST_F(DriverTest, ShellStartRunsInteractivelyInTheDataDirectory) {
    // The shell passes only the model record's three fields.
    EXPECT_EQ(drive(false, {"MODINPUT.EXE", "SBLGM980.EXE", "i"}, {"n"}), 0);
    const auto c = calls();
    ASSERT_EQ(c.size(), 2u);
    EXPECT_EQ(c[0].cwd, data_.string());
    EXPECT_EQ(c[1].cwd, data_.string());
    EXPECT_EQ(callTexts(),
              (Texts{"MODINPUT SBLGM980.EXE TRELON35.INP I I", "SBLGM980 TRELON35.INP I I 1"}));
    EXPECT_EQ(count(kQuestion), 1u);
    EXPECT_NE(screen_.find(" Y or N ? [Default = \"N\"] ===> "), std::string::npos);
}

TEST_F(DriverTest, ArgumentVectorsByModeAndRunMode) {
    struct Case {
        Args args;
        Texts calls;
    } cases[] = {
        // Modes R and X do not read record 1: the model gets run number 0.
        {{"MODINPUT.EXE", "SBLGM980.EXE", "r", "n", "1", "2"},
         {"MODINPUT SBLGM980.EXE TRELON35.INP R N 1 2", "SBLGM980 TRELON35.INP R N 0"}},
        {{"modinput", "sblgm980", "X", "G", "3", "12"},
         {"MODINPUT sblgm980 TRELON35.INP X G 3 12", "SBLGM980 TRELON35.INP X G 0"}},
        // A mode outside IRX and a run mode outside IANQGSF become I; in
        // mode I the model gets the run mode and number of record 1.
        {{"MODINPUT.EXE", "SBLGM980.EXE", "Q", "Z", "2", "1"},
         {"MODINPUT SBLGM980.EXE TRELON35.INP I I 2 1", "SBLGM980 TRELON35.INP I I 1"}},
        {{"MODINPUT.EXE", "SBLGM980.EXE", "I", "q", "1", "1"},
         {"MODINPUT SBLGM980.EXE TRELON35.INP I Q 1 1", "SBLGM980 TRELON35.INP I Q 1"}},
    };
    for (const Case& c : cases) {
        fs::remove(data_ / "CALLS.LOG");
        EXPECT_EQ(drive(false, c.args, {"n"}), 0) << c.args[2] << c.args[3];
        EXPECT_EQ(callTexts(), c.calls) << c.args[2] << c.args[3];
    }
}

TEST_F(DriverTest, RunModeAPassesOverAllTreatmentsThenAsks) {
    control("NTRT 3\n");
    EXPECT_EQ(drive(false, {"MODINPUT.EXE", "SBLGM980.EXE", "I", "A", "1", "1"}, {""}), 0);
    // The driver passes the same arguments each time; the input module
    // moves on, and the model gets the run numbers of record 1.
    EXPECT_EQ(callTexts(),
              (Texts{"MODINPUT SBLGM980.EXE TRELON35.INP I A 1 1", "SBLGM980 TRELON35.INP I A 1",
                     "MODINPUT SBLGM980.EXE TRELON35.INP I A 1 1", "SBLGM980 TRELON35.INP I A 2",
                     "MODINPUT SBLGM980.EXE TRELON35.INP I A 1 1", "SBLGM980 TRELON35.INP I A 3"}));
    // After the third of three treatments the run mode is I: one question.
    EXPECT_EQ(count(kQuestion), 1u);
}

TEST_F(DriverTest, RunModeChosenInTheInputModuleIsTakenFromRecord1) {
    // Run mode I, and the user picks all treatments in the input module,
    // which writes run mode A.
    control("NTRT 2\nMODINPUT 1 runmode=A\n");
    EXPECT_EQ(drive(false, {"MODINPUT.EXE", "SBLGM980.EXE", "I"}, {"n"}), 0);
    EXPECT_EQ(callTexts(),
              (Texts{"MODINPUT SBLGM980.EXE TRELON35.INP I I", "SBLGM980 TRELON35.INP I A 1",
                     "MODINPUT SBLGM980.EXE TRELON35.INP I A", "SBLGM980 TRELON35.INP I A 2"}));
    EXPECT_EQ(count(kQuestion), 1u);
}

TEST_F(DriverTest, TheAnswerDecidesAnotherPass) {
    struct Case {
        std::deque<std::string> answers;
        size_t passes;
        int code;
    } cases[] = {
        {{"y", "Y", "n"}, 3, 0},
        {{"yes", ""}, 2, 0},  // one character counts; empty is the default N
        {{"x"}, 1, 0},
        {{"y"}, 2, 1},  // input ends while the answer is awaited
    };
    for (const Case& c : cases) {
        fs::remove(data_ / "CALLS.LOG");
        EXPECT_EQ(drive(false, {"MODINPUT.EXE", "SBLGM980.EXE", "I", "I", "1", "1"}, c.answers),
                  c.code);
        EXPECT_EQ(calls().size(), 2 * c.passes);
        EXPECT_EQ(count(kQuestion), c.passes);
        EXPECT_EQ(screen_.find("answer was awaited") != std::string::npos, c.code != 0);
    }
}

TEST_F(DriverTest, FailingProgramStopsTheRunWithNonZeroExit) {
    struct Case {
        std::string control;
        Texts calls;
        std::string message;
    } cases[] = {
        {"MODINPUT 1 3\n", {"MODINPUT"}, "Could not run INPUT module\n"},
        {"MODINPUT 1 nofile\n",
         {"MODINPUT"},
         "               Error In Input Module and Temp. File TRELON35.INP\n\n"
         "               Please Check Input Conditions\n\nStop - Program terminated.\n"},
        // A run mode outside IANQGSF in record 1 would loop without end.
        {"MODINPUT 1 runmode=Z\n", {"MODINPUT"}, "Error while reading TRELON35.INP, line 1"},
        // In run mode A a failing model ends the run, treatments are left.
        {"SBLGM980 1 99\n", {"MODINPUT", "SBLGM980"}, "Could not run MODEL module\n"},
        {"SBLGM980 2 2\n",
         {"MODINPUT", "SBLGM980", "MODINPUT", "SBLGM980"},
         "Could not run MODEL module\n"},
    };
    for (const Case& c : cases) {
        fs::remove(data_ / "CALLS.LOG");
        control("NTRT 3\n" + c.control);
        EXPECT_EQ(drive(false, {"MODINPUT.EXE", "SBLGM980.EXE", "I", "A", "1", "1"}), 1)
            << c.control;
        Texts names;
        for (const Call& k : calls()) names.push_back(k.name);
        EXPECT_EQ(names, c.calls) << c.control;
        EXPECT_NE(screen_.find(c.message), std::string::npos) << c.control << screen_;
        EXPECT_EQ(count(kQuestion), 0u);
    }
}

TEST_F(DriverTest, StaleModelInputFileStopsRunModeA) {
    // Pass 2 cannot start the input module (its program is gone), or the
    // input module ends without writing the file anew: the model input file
    // of pass 1 must not be run again and again.
    struct Case {
        std::string control;
        std::string message;
    } cases[] = {
        {"MODINPUT 1 vanish\n", "Could not run INPUT module\n"},
        {"MODINPUT 2 keep\n", "Error In Input Module and Temp. File TRELON35.INP"},
    };
    for (const Case& c : cases) {
        fs::remove(data_ / "CALLS.LOG");
        if (!fs::is_symlink(bin_ / "MODINPUT")) {
            fs::create_symlink(DRIVERS_STANDIN, bin_ / "MODINPUT");
        }
        control("NTRT 3\n" + c.control);
        EXPECT_EQ(drive(false, {"MODINPUT.EXE", "SBLGM980.EXE", "I", "A", "1", "1"}), 1)
            << c.control;
        size_t models = 0;
        for (const Call& k : calls()) models += k.name == "SBLGM980";
        EXPECT_EQ(models, 1u) << c.control;
        EXPECT_NE(screen_.find(c.message), std::string::npos) << c.control << screen_;
        EXPECT_EQ(count(kQuestion), 0u);
    }
}

TEST_F(DriverTest, OldModelInputFileIsDeletedAtStart) {
    vortatest::writeText(data_ / "TRELON35.INP",
                         "*MODEL INPUT FILE            A     7     1     1     3     0\n");
    control("MODINPUT 1 keep\n");
    EXPECT_EQ(drive(false, {"MODINPUT.EXE", "SBLGM980.EXE", "I", "A", "1", "1"}), 1);
    EXPECT_NE(screen_.find("Error In Input Module and Temp. File TRELON35.INP"), std::string::npos);
    EXPECT_EQ(calls().size(), 1u);
}

TEST_F(DriverTest, MissingProgramsAreReported) {
    struct Case {
        Args args;
        std::string message;
    } cases[] = {
        {{"NOINPUT.EXE", "SBLGM980.EXE", "I"},
         "\n\n               Unable to locate Input Module NOINPUT.EXE \n\n"
         "               Please Check Path and Directory\n\nStop - Program terminated.\n"},
        {{"MODINPUT.EXE", "SBLGM981", "I"},
         "\n\n               Unable to locate Model Module SBLGM981    \n\n"
         "               Please Check Path and Directory\n\nStop - Program terminated.\n"},
        {{}, "Unable to locate Input Module             \n"},
    };
    for (bool batch : {false, true}) {
        vortatest::writeText(data_ / "BATCH.RUN", "1 1\n");
        for (const Case& c : cases) {
            EXPECT_EQ(drive(batch, c.args), 1);
            EXPECT_EQ(screen_.find(c.message) != std::string::npos, true) << screen_;
            EXPECT_FALSE(fs::exists(data_ / "CALLS.LOG"));
        }
    }
}

TEST_F(DriverTest, RunListLayouts) {
    struct Case {
        std::string list;
        Texts pairs;  // experiment and treatment the input module got
        bool message;
        int code;
        std::string note = {};  // a further line the driver must write
    } cases[] = {
        {"3,2\n", {"3 2"}, false, 0},
        {"3 2\n1 1\n\n  1 , 4\n", {"3 2", "1 1", "1 4"}, false, 0},
        // The run controller's list for SB and PN: the pair on two lines,
        // six empty lines and "N", which ends the list with the message.
        {"\n 1\n 2\n\n\n\n\n\n\nN\n", {"1 2"}, true, 0},
        // Its list for the other crops: nine empty lines and a lone 3,
        // which runs nothing and is reported as a warning.
        {"\n 3\n12\n\n\n\n\n\n\n\n\n\n3\n",
         {"3 12"},
         false,
         0,
         " Warning: Batch File BATCH.RUN ends with the lone number 3, which is not a run.\n"},
        // A letter inside the list: the earlier lines run, the rest is lost.
        {"1 1\nx 2\n1 3\n", {"1 1"}, true, 1},
        {"1 1\n1 0\n", {"1 1"}, true, 1},
        // A list without a pair (empty, or blank lines only) is a failure.
        {"", {}, false, 1, "               No runs in Batch File BATCH.RUN   \n"},
        {"\n  \n\n", {}, false, 1, "               No runs in Batch File BATCH.RUN   \n"},
        {"7\n", {}, false, 1, "               No runs in Batch File BATCH.RUN   \n"},
    };
    for (const Case& c : cases) {
        fs::remove(data_ / "CALLS.LOG");
        vortatest::writeText(data_ / "BATCH.RUN", c.list);
        // The run mode A becomes N for the input module.
        EXPECT_EQ(drive(true, {"MODINPUT.EXE", "SBLGM980.EXE", "I", "A"}), c.code) << c.list;
        Texts got;
        const auto k = calls();
        for (size_t i = 0; i + 1 < k.size(); i += 2) {
            ASSERT_EQ(k[i].args.size(), 6u);
            EXPECT_EQ(Args(k[i].args.begin(), k[i].args.begin() + 4),
                      (Args{"SBLGM980.EXE", "TRELON35.INP", "I", "N"}));
            got.push_back(k[i].args[4] + " " + k[i].args[5]);
            EXPECT_EQ(k[i + 1].args, (Args{"TRELON35.INP", "I", "N", std::to_string(i / 2 + 1)}));
        }
        EXPECT_EQ(got, c.pairs) << c.list;
        EXPECT_EQ(k.size(), 2 * c.pairs.size());
        EXPECT_EQ(count("               Error while reading Batch File BATCH.RUN   \n\n"
                        "               Please Check BATCH file for illegal characters\n\n"),
                  c.message ? 1u : 0u)
            << c.list;
        if (!c.note.empty()) {
            EXPECT_EQ(count(c.note), 1u) << c.list << screen_;
        }
        EXPECT_EQ(count("Warning"), c.note.find("Warning") != std::string::npos ? 1u : 0u)
            << c.list;
        EXPECT_TRUE(fs::exists(data_ / "BATCH.RUN"));
    }
}

// The run mode the batch driver hands the input module: G (a calibration
// run, which reads the work cultivar file) as given, any other letter N.
// In mode I the model gets the run mode of record 1.
TEST_F(DriverTest, BatchPassesOnlyTheCalibrationRunMode) {
    vortatest::writeText(data_ / "BATCH.RUN", "1 2\n");
    const struct {
        const char* given;
        const char* passed;
    } cases[] = {{"G", "G"}, {"g", "G"}, {"N", "N"}, {"A", "N"}, {"I", "N"}, {"Q", "N"}, {"", "N"}};
    for (const auto& c : cases) {
        fs::remove(data_ / "CALLS.LOG");
        Args args{"MODINPUT.EXE", "SBLGM980.EXE", "I"};
        if (*c.given) args.push_back(c.given);
        EXPECT_EQ(drive(true, args), 0) << c.given;
        const auto k = calls();
        ASSERT_EQ(k.size(), 2u) << c.given;
        EXPECT_EQ(k[0].args, (Args{"SBLGM980.EXE", "TRELON35.INP", "I", c.passed, "1", "2"})) << c.given;
        EXPECT_EQ(k[1].args, (Args{"TRELON35.INP", "I", c.passed, "1"})) << c.given;
    }
}

TEST_F(DriverTest, BatchGoesOnAfterFailedPassesButEndsNonZero) {
    vortatest::writeText(data_ / "BATCH.RUN", "1 1\n1 2\n1 3\n");
    struct Case {
        std::string control;
        Texts calls;
    } cases[] = {
        // The model is not run on the model input file of a failed input
        // module.
        {"MODINPUT 2 99\n", {"MODINPUT", "SBLGM980", "MODINPUT", "MODINPUT", "SBLGM980"}},
        {"SBLGM980 1 99\n",
         {"MODINPUT", "SBLGM980", "MODINPUT", "SBLGM980", "MODINPUT", "SBLGM980"}},
        {"SBLGM980 2 vanish\n", {"MODINPUT", "SBLGM980", "MODINPUT", "SBLGM980", "MODINPUT"}},
    };
    for (const Case& c : cases) {
        fs::remove(data_ / "CALLS.LOG");
        fs::remove(bin_ / "SBLGM980");
        fs::create_symlink(DRIVERS_STANDIN, bin_ / "SBLGM980");
        control(c.control);
        EXPECT_EQ(drive(true, {"MODINPUT.EXE", "SBLGM980.EXE", "X", "N"}), 1) << c.control;
        Texts names;
        for (const Call& k : calls()) names.push_back(k.name);
        EXPECT_EQ(names, c.calls) << c.control;
    }
    EXPECT_NE(screen_.find("Could not run MODEL module\n"), std::string::npos);
}

TEST_F(DriverTest, MissingRunList) {
    EXPECT_EQ(drive(true, {"MODINPUT.EXE", "SBLGM980.EXE", "I", "N"}), 1);
    EXPECT_NE(screen_.find("               Unable to locate Batch File BATCH.RUN   \n\n"
                           "               Please Check Path and Directory\n\n"),
              std::string::npos);
}

TEST_F(DriverTest, TheProgramsFindTheirChildrenBesideThemselves) {
    // The built drivers, copied beside the stand-ins, started as programs.
    for (const char* driver : {"runbatch", "runmodel"}) {
        fs::copy_file(vortatest::binDir() / driver, bin_ / driver);
    }
    vortatest::writeText(data_ / "BATCH.RUN", "1 2\n");
    EXPECT_EQ(dos::run(bin_ / "runbatch", {"MODINPUT.EXE", "SBLGM980.EXE", "I", "N"}), 0);
    EXPECT_EQ(dos::run(bin_ / "runmodel", {"MODINPUT.EXE", "SBLGM980.EXE", "X", "N", "1", "1"}), 0);
    control("SBLGM980 3 7\n");
    EXPECT_EQ(dos::run(bin_ / "runmodel", {"MODINPUT.EXE", "SBLGM980.EXE", "X", "N", "1", "1"}), 1);
    EXPECT_EQ(callTexts(),
              (Texts{"MODINPUT SBLGM980.EXE TRELON35.INP I N 1 2", "SBLGM980 TRELON35.INP I N 1",
                     "MODINPUT SBLGM980.EXE TRELON35.INP X N 1 1", "SBLGM980 TRELON35.INP X N 0",
                     "MODINPUT SBLGM980.EXE TRELON35.INP X N 1 1", "SBLGM980 TRELON35.INP X N 0"}));
}

TEST(DriverAnswer, ReadsOneLineAndNothingBeyondIt) {
    // The programs started after the question read the same standard input:
    // the driver must not take their answers with its own.
    char name[] = "/tmp/vorta_answerXXXXXX";
    const int fd = ::mkstemp(name);
    ASSERT_GE(fd, 0);
    const std::string text = "y\r\n1\n2\n";
    ASSERT_EQ(::write(fd, text.data(), text.size()), static_cast<ssize_t>(text.size()));
    ::lseek(fd, 0, SEEK_SET);
    const int saved = ::dup(0);
    ::dup2(fd, 0);
    const auto first = drivers::stdinAnswer();
    const off_t at = ::lseek(0, 0, SEEK_CUR);
    const auto second = drivers::stdinAnswer();
    const auto third = drivers::stdinAnswer();
    const auto end = drivers::stdinAnswer();
    ::dup2(saved, 0);
    ::close(saved);
    ::close(fd);
    ::unlink(name);
    EXPECT_EQ(first, "y");
    EXPECT_EQ(at, 3);
    EXPECT_EQ(second, "1");
    EXPECT_EQ(third, "2");
    EXPECT_EQ(end, std::nullopt);
}

}  // namespace
