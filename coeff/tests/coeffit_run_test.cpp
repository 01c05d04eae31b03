// The coefficient calculator's calibration as a whole, headless under key
// scripts, on a copy of the installed tree with the real run controller,
// input module and model: the run loop, its end, the results menu and the
// next menu, and a step that fails.
#include <algorithm>
#include <cmath>
#include <fstream>
#include <functional>
#include <iostream>
#include <sstream>

#include "coeff/steprecord.hpp"
#include "vorta/tooltree.hpp"

namespace {

namespace fs = std::filesystem;
using vortatest::keys;
using vortatest::operator+;
using vortatest::lines;
using vortatest::readText;
using vortatest::typed;
using vortatest::writeText;


// The line of `id` in a cultivar file, and the 6-column field of
// coefficient k (1-based) of a line whose coefficients start at `first`.
std::string lineOf(const fs::path& file, const std::string& id) {
    for (const std::string& l : lines(readText(file))) {
        if (l.rfind(id, 0) == 0) return l;
    }
    return {};
}
float field(const std::string& line, size_t first, int k) {
    return std::stof(line.substr(first - 1 + 6 * static_cast<size_t>(k - 1), 6));
}

// The end-point lines of an overview's first table: label, predicted and
// measured text.
struct EndPoint {
    std::string label, predicted, measured;
};
std::vector<EndPoint> endPoints(const fs::path& overview) {
    std::vector<EndPoint> out;
    int stage = 0;  // 1 after the title, 2 after its dashes line
    for (const std::string& l : lines(readText(overview))) {
        if (stage < 2) {
            if (l.rfind("*MAIN GROWTH AND DEVELOPMENT VARIABLES", 0) == 0) stage = 1;
            if (stage == 1 && l.find("--------") != std::string::npos) stage = 2;
            continue;
        }
        if (l.empty()) break;
        const auto word = [&](size_t from, size_t to) {
            std::string t = l.substr(from - 1, std::min(to, l.size()) - from + 1);
            t.erase(0, t.find_first_not_of(' '));
            return t.substr(0, t.find_last_not_of(' ') + 1);
        };
        out.push_back({word(7, 37), word(38, 45), word(53, 58)});
    }
    return out;
}

class CoeffitRun : public vortatest::SampleToolTest {
  protected:
    void SetUp() override {
        SampleToolTest::SetUp();
        useSampleTree(COEFF_TEST_PROG, "GENOTYPE");
        soybean_ = suite_ / "SOYBEAN";
        genotype_ = suite_ / "GENOTYPE";
        // The installed programs beside the profile, as C:\VORTA35 holds
        // them (copies: a program finds the profile and MODEL.ERR in its
        // own directory).
        for (const char* p : {"coefrun", "modinput", "grelmod", "runbatch", "avercoef", "MODEL.ERR"}) {
            if (fs::exists(vortatest::binDir() / p)) fs::copy_file(vortatest::binDir() / p, suite_ / p);
        }
        // The model is the real one, counted: a stand-in that logs its
        // command line and becomes it.
        fs::create_symlink(COEFF_TEST_PROG, suite_ / "SBLGM980");
        ::setenv("COEFF_TEST_MODEL", (suite_ / "grelmod").c_str(), 1);
    }
    void TearDown() override {
        ::unsetenv("COEFF_TEST_MODEL");
        ::unsetenv("COEFF_TEST_EXIT");
        SampleToolTest::TearDown();
    }
    size_t modelRuns() const { return lines(readText(soybean_ / "models.log")).size(); }
    Result coeffit(const std::vector<std::string>& args, const std::vector<std::string>& items) {
        return run(vortatest::binDir() / "coeffit", args, keys(items));
    }
    // Runs treatment 1 of VRKL9101 with the sample cultivar through the
    // batch driver and writes the overview's predicted values as the
    // treatment's line of the observed summary file: a twin experiment,
    // whose measurements the sample cultivar meets exactly.
    void twinExperiment() {
        const fs::path here = fs::current_path();
        fs::current_path(soybean_);
        writeText("BATCH.RUN", " 1 1\n");
        dos::RunOptions quiet;
        quiet.input = dos::kNullDevice;
        quiet.output = quiet.error = soybean_ / "twin.log";
        ASSERT_EQ(dos::run(suite_ / "runbatch", {"MODINPUT.EXE", "SBLGM980.EXE", "I", "N"}, quiet).code, 0)
            << readText("twin.log");
        fs::remove("BATCH.RUN");
        const fs::path overview = fs::exists("OVERVIEW.OUT") ? "OVERVIEW.OUT" : "VRKL9101.SBO";
        const auto points = endPoints(overview);
        auto sba = lines(readText("VRKL9101.SBA"));
        size_t header = 0;
        while (header < sba.size() && sba[header].rfind("@TRNO", 0) != 0) ++header;
        ASSERT_LT(header + 1, sba.size());
        std::vector<std::string> codes, old;
        for (std::istringstream in(sba[header]); in;) {
            std::string c;
            if (in >> c) codes.push_back(c);
        }
        for (std::istringstream in(sba[header + 1]); in;) {
            std::string v;
            if (in >> v) old.push_back(v);
        }
        // The legume model's end-point table in its order, by the codes of
        // the observed summary file.
        static const char* const kTableCodes[] = {
            "ADAT", "PD1T", "PDFT", "MDAT", "PWAM", "HWAM", "THAM", "HWUM", "H#AM", "H#UM", "LAIX",
            "CWAA", "CWAM", "BWAH", "HIAM", "L#SM", "GNAM", "CNAM", "SNAM", "GN%M", "GL%M"};
        ASSERT_EQ(points.size(), std::size(kTableCodes));
        ASSERT_EQ(old.size(), codes.size());
        const auto at = [&](const std::string& code) {
            return static_cast<size_t>(std::find(codes.begin(), codes.end(), code) - codes.begin());
        };
        // The table shows the dates as days after planting, the file holds
        // them as YYDDD: the planting date from the anthesis of both.
        const int planting = std::stoi(old[at("ADAT")]) - std::stoi(points[0].measured);
        std::vector<std::string> values = old;
        for (size_t i = 0; i < points.size(); ++i) {
            SCOPED_TRACE(points[i].label);
            const size_t k = at(kTableCodes[i]);
            ASSERT_LT(k, codes.size());
            std::string v = points[i].predicted;
            if (points[i].label.find("(dap)") != std::string::npos) {
                const int date = planting + std::stoi(v);
                ASSERT_LT(date % 1000, 366);
                v = std::to_string(date);
            } else {
                // The table's measured column is the file's value.
                EXPECT_FLOAT_EQ(std::stof(points[i].measured), std::stof(old[k]));
            }
            values[k] = v;
        }
        std::string twin = std::string(5, ' ') + "1";
        for (size_t k = 1; k < values.size(); ++k) {
            ASSERT_LE(values[k].size(), 5u) << codes[k];
            twin += " " + std::string(5 - values[k].size(), ' ') + values[k];
        }
        sba[header + 1] = twin;
        std::string text;
        for (const std::string& l : sba) text += l + "\n";
        writeText("VRKL9101.SBA", text);
        for (const char* f : {"OVERVIEW.OUT", "VRKL9101.SBO", "SUMMARY.OUT", "TRELON35.INP", "models.log"}) {
            fs::remove(f);
        }
        fs::current_path(here);
    }

    fs::path soybean_, genotype_;
};

// Genotype 1 (KELLA MID) with WTPSD (12) from 0.170 to 0.200, the growth
// rules, treatment 1 of VRKL9101 only, VRKL9201 skipped, complete, proceed.
const std::vector<std::string> kTwinCalibration{
    "I", "Y", "Y", typed("1"),
    "N", typed("12"), typed("0.200"), "Y",                 // the coefficients
    "N", "N", "Y",                                         // growth rules
    "Y", "N", typed("2"), typed("4"), typed("5"), "Enter",  // VRKL9101: 1 only
    "N",                                                   // VRKL9201
    "Y", "Y",                                              // complete, proceed
};

TEST_F(CoeffitRun, TheTwinExperimentGivesBackTheSampleSeedMass) {
    ASSERT_NO_FATAL_FAILURE(twinExperiment());
    const std::string cultivars = readText(genotype_ / "SBLGM980.CUL");
    const std::string sample = lineOf(genotype_ / "SBLGM980.CUL", "VR0001");
    const Result r = coeffit({}, kTwinCalibration + std::vector<std::string>{"Enter", "Enter", "Q"});
    ASSERT_EQ(r.code, 0) << r.err;
    const auto f = frames();
    const Frame* done = frameWith(f, 9, "   All calculations completed ....");
    ASSERT_NE(done, nullptr);
    EXPECT_EQ(work(*done, 17), "            ENTER to PROCEED to the next menu");
    EXPECT_EQ(frameWith(f, 22, "ERROR - "), nullptr);

    // The fitted row: WTPSD back at the sample's value with a blank flag,
    // the yield and seeds per pod rules content with their start.
    const auto values = lines(readText(soybean_ / "SBCoeff.tmp"));
    ASSERT_EQ(values.size(), 4u);
    const std::string& row = values[3];
    EXPECT_EQ(row.substr(0, 15), "VR0001 VRKL9101");
    EXPECT_NEAR(field(row, 32, 12), field(sample, 31, 12), 0.002f) << row;
    EXPECT_EQ(row[31 + 6 * 11 + 5], ' ') << row;
    EXPECT_NEAR(field(row, 32, 8), field(sample, 31, 8), 0.0005f) << row;
    EXPECT_NEAR(field(row, 32, 14), field(sample, 31, 14), 0.0005f) << row;

    // The last comparison of the seed mass: simulated and measured agree.
    const auto points = lines(readText(soybean_ / "ENDPOINT.TMP"));
    std::string last;
    for (const std::string& l : points) {
        if (l.find("WTPSD") != std::string::npos) last = l;
    }
    ASSERT_FALSE(last.empty());
    EXPECT_NEAR(std::stof(last.substr(34, 9)), std::stof(last.substr(44, 9)), 0.001f) << last;
    EXPECT_GE(modelRuns(), 2u);
    EXPECT_LE(modelRuns(), 12u);
    EXPECT_EQ(lines(readText(soybean_ / "models.log")).front(), "SBLGM980 XFile01.run I G 1");

    EXPECT_EQ(readText(genotype_ / "SBLGM980.CUL"), cultivars);
    for (const char* name : {"SBLGM981.CUL", "BATCH.RUN", "COEFF.GCT", "NEWLN.GCT", "YESEND.END"}) {
        EXPECT_FALSE(fs::exists(soybean_ / name)) << name;
    }
}

// A step's program that cannot start, fails, or leaves no sign of its
// work ends the loop after its first step with the error lines; the
// results menu follows, and the way back leaves no work file.
TEST_F(CoeffitRun, AFailingStepEndsTheLoop) {
    struct Case {
        const char* what;
        std::function<void()> setUp;
        const char* message;
    };
    const Case cases[] = {
        {"the model exits 99", [] { ::setenv("COEFF_TEST_EXIT", "99", 1); },
         "ERROR - SBLGM980.EXE failed, exit code 99"},
        {"no run controller", [&] { fs::remove(suite_ / "coefrun"); }, "ERROR - COEFRUN failed, exit code -1"},
        {"a run controller that does nothing",
         [&] {
             fs::remove(suite_ / "coefrun");
             fs::create_symlink(COEFF_TEST_PROG, suite_ / "coefrun");
             ::setenv("COEFF_TEST_EXIT", "0", 1);
         },
         "ERROR - COEFRUN failed, exit code 0"},
    };
    const std::string cultivars = readText(genotype_ / "SBLGM980.CUL");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ::unsetenv("COEFF_TEST_EXIT");
        fs::remove(suite_ / "coefrun");
        fs::copy_file(vortatest::binDir() / "coefrun", suite_ / "coefrun");
        c.setUp();
        const Result r = coeffit({}, kTwinCalibration + std::vector<std::string>{"Enter", "Enter", "Enter", "Q"});
        ASSERT_EQ(r.code, 0) << r.err;
        const auto f = frames();
        const Frame* error = frameWith(f, 22, "ERROR - ");
        ASSERT_NE(error, nullptr);
        EXPECT_EQ(row(*error, 22), "  " + std::string(c.message));
        EXPECT_EQ(row(*error, 23), "  Press ENTER to continue.");
        EXPECT_NE(frameWith(f, 9, "   All calculations completed ...."), nullptr);
        EXPECT_NE(frameWith(f, 12, "'I' for INDIVIDUAL determinations"), nullptr);
        EXPECT_EQ(readText(genotype_ / "SBLGM980.CUL"), cultivars);
        for (const char* name : {"SBLGM981.CUL", "BATCH.RUN", "COEFF.GCT", "NEWLN.GCT", "YESEND.END", "GCOEFF.CTR",
                                 "gcrules.ctr"}) {
            EXPECT_FALSE(fs::exists(soybean_ / name)) << name;
        }
    }
}

// The work files of a calibration that ends early (here the key script
// runs out in the run loop, so the layer ends the program with 124) are
// gone afterwards; a work cultivar file of the user's is given back, and
// one that such a run left behind with its note is taken for none.
TEST_F(CoeffitRun, AnEarlyEndLeavesNoWorkFile) {
    const std::string cultivars = readText(genotype_ / "SBLGM980.CUL");
    const char* const workFiles[] = {"SBLGM981.CUL", "SBLGM981.WRK", "BATCH.RUN", "COEFF.GCT", "NEWLN.GCT",
                                     "YESEND.END",   "GCOEFF.CTR",   "gcrules.ctr"};
    struct Case {
        const char* what;
        std::string work;  // the work cultivar file before, if any
        bool note;         // with the note of a calibration beside it
        std::vector<std::string> keys;
        int code;
        bool workKept;
    };
    const std::string users = "*THE USER'S OWN WORK FILE\n\nVR0001 KELLA MID\n";
    const std::vector<Case> cases{
        {"no work file, keys end in the loop", "", false, kTwinCalibration, 124, false},
        {"the user's work file, keys end in the loop", users, false, kTwinCalibration, 124, true},
        {"a leftover with its note, a whole run", "*LEFT BEHIND\n\nVR0001 KELLA MID\n", true,
         kTwinCalibration + std::vector<std::string>{"Enter", "Enter", "Q"}, 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        for (const char* name : workFiles) fs::remove(soybean_ / name);
        if (!c.work.empty()) writeText(soybean_ / "SBLGM981.CUL", c.work);
        if (c.note) writeText(soybean_ / "SBLGM981.WRK", "made by the calculator\n");
        const Result r = coeffit({}, c.keys);
        EXPECT_EQ(r.code, c.code) << r.err;
        EXPECT_EQ(readText(genotype_ / "SBLGM980.CUL"), cultivars);
        for (const char* name : workFiles) {
            if (c.workKept && std::string(name) == "SBLGM981.CUL") {
                EXPECT_EQ(readText(soybean_ / name), c.work);
            } else {
                EXPECT_FALSE(fs::exists(soybean_ / name)) << name;
            }
        }
    }
}

// A model record whose input module name has at most 6 characters: each
// step runs the driver with the record's names ("0" among them).  The
// stand-in driver writes no overview, which the next controller step
// reports.
TEST_F(CoeffitRun, AShortInputModuleNameRunsTheDriver) {
    profileWithout("MSB");
    std::ofstream(suite_ / "VORTAPRO.FLE", std::ios::app) << "MSB C: \\VORTA35 RUNMODEL.EXE 0 SBLGM980.EXE I\n";
    fs::create_symlink(COEFF_TEST_PROG, suite_ / "RUNMODEL");
    ::setenv("COEFF_TEST_EXIT", "0", 1);
    ASSERT_EQ(coeffit({}, kTwinCalibration + std::vector<std::string>{"Enter", "Enter", "Enter", "Q"}).code, 0);
    EXPECT_EQ(lines(readText(soybean_ / "models.log")), (std::vector<std::string>{"RUNMODEL 0 SBLGM980.EXE I G 1 1"}));
    const auto f = frames();
    const Frame* error = frameWith(f, 22, "ERROR - ");
    ASSERT_NE(error, nullptr);
    EXPECT_EQ(row(*error, 22), "  ERROR - COEFRUN failed, exit code 2");
    // What COEFRUN said stands above it.
    EXPECT_EQ(row(*error, 21), "  End of overview file! (VRKL9101.SBO)");
    EXPECT_EQ(work(*error, 19), "   Examining outputs and changing coefficients .... wait ...");
}

// The step that the model failed on, as the loop showed it: the
// treatment of the first step, and the program running.
TEST_F(CoeffitRun, TheLoopShowsTheStep) {
    ::setenv("COEFF_TEST_EXIT", "99", 1);
    ASSERT_EQ(coeffit({}, kTwinCalibration + std::vector<std::string>{"Enter", "Enter", "Enter", "Q"}).code, 0);
    const auto f = frames();
    const Frame* error = frameWith(f, 22, "ERROR - ");
    ASSERT_NE(error, nullptr);
    EXPECT_EQ(work(*error, 7), "   Crop          :SB");
    EXPECT_EQ(work(*error, 8), "   Experiment    :VRKL9101");
    EXPECT_EQ(work(*error, 9), "   Treatment  #  : 1");
    EXPECT_EQ(work(*error, 10), "   Treatmnt run #: 0");
    EXPECT_EQ(work(*error, 12), "");  // no coefficient fitted yet
    EXPECT_EQ(work(*error, 19), "   Running simulator component .... wait ...");
}

// The results menu's views, and the next menu's ways on: G more genotypes
// with a fresh control file, C the crop menu; a work cultivar file that was
// there before is given back.
TEST_F(CoeffitRun, ResultsAndTheNextMenu) {
    writeText(soybean_ / "SBLGM981.CUL", "*WORK FILE OF AN EARLIER SESSION\n");
    ASSERT_NO_FATAL_FAILURE(twinExperiment());
    const Result r = coeffit({}, kTwinCalibration + std::vector<std::string>{
                                     "C", "x", "E", "x", "O", "x", "Z",  // the views; Z is refused
                                     "Enter", "x", "Esc",                 // the next menu, back
                                     "Enter", "G",                        // more genotypes
                                     "Enter",                             // the list: the crop menu
                                     "Esc", "Q"});
    ASSERT_EQ(r.code, 0) << r.err;
    EXPECT_EQ(lines(readText(soybean_ / "edits.log")),
              (std::vector<std::string>{"edited SBCoeff.tmp", "edited ENDPOINT.TMP", "edited OVERVIEW.OUT"}));
    const auto f = frames();
    EXPECT_NE(frameWith(f, 19, "Please press C, E, O, A, or ENTER ...."), nullptr);
    const Frame* next = frameWith(f, 10, "      G  to select more GENOTYPES");
    ASSERT_NE(next, nullptr);
    EXPECT_EQ(work(*next, 12), "      C  to select another CROP");
    EXPECT_EQ(work(*next, 15), "   ENTER to return to the main menu");
    EXPECT_NE(frameWith(f, 18, "   Please press G, C, or ENTER ...."), nullptr);
    // The work file as it was; the control file anew, without rows.
    EXPECT_EQ(readText(soybean_ / "SBLGM981.CUL"), "*WORK FILE OF AN EARLIER SESSION\n");
    EXPECT_EQ(lines(readText(soybean_ / "GCOEFF.CTR")).size(), 3u);
}

// An editor (TOE) and a graph program (MGR) that the profile names but
// that are not installed: each results key names the program it could not
// start, in a box that takes a key.
TEST_F(CoeffitRun, ProgramsThatAreNotThereAreNamed) {
    profileWithout("TOE");
    profileWithout("MGR");
    std::ofstream(suite_ / "VORTAPRO.FLE", std::ios::app) << "TOE C: \\VORTA35\\BIN NOSUCHED.EXE\n"
                                                          << "MGR C: \\VORTA35\\BIN NOGRAPH.EXE\n";
    const Result r = coeffit({}, kTwinCalibration + std::vector<std::string>{"C", "x", "E", "x", "O", "x", "G", "x",
                                                                           "Enter", "Enter", "Q"});
    ASSERT_EQ(r.code, 0) << r.err;
    int editor = 0, graph = 0;
    for (const Frame& f : frames()) {
        editor += row(f, 11).find("Cannot start C:\\VORTA35\\BIN\\NOSUCHED: no such program.") != std::string::npos;
        graph += row(f, 11).find("Cannot start C:\\VORTA35\\BIN\\NOGRAPH: no such program.") != std::string::npos;
    }
    EXPECT_EQ(editor, 3);
    EXPECT_EQ(graph, 1);
}

// With the crop from the command line, ENTER at the results leads to the
// genotype list at once: the work cultivar file stays as the run left it.
TEST_F(CoeffitRun, ACommandLineCropGoesBackToTheGenotypeList) {
    ASSERT_NO_FATAL_FAILURE(twinExperiment());
    std::vector<std::string> script{"Enter"};
    script.insert(script.end(), kTwinCalibration.begin() + 2, kTwinCalibration.end());
    const Result r = coeffit({"SB"}, script + std::vector<std::string>{"Enter", "Enter"});
    ASSERT_EQ(r.code, 0) << r.err;
    const auto f = frames();
    const Frame* done = frameWith(f, 9, "   All calculations completed ....");
    ASSERT_NE(done, nullptr);
    EXPECT_EQ(work(*done, 17), "            ENTER to RETURN to cultivar selection");
    EXPECT_EQ(work(f[f.size() - 2], 19), "Enter NUMBER to select genotype; press ENTER to exit Coeffit -->");
    EXPECT_TRUE(fs::exists(soybean_ / "SBLGM981.CUL"));
    EXPECT_EQ(lines(readText(soybean_ / "GCOEFF.CTR")).size(), 3u);
}

// The averages of the twin's calibration written into the cultivar file:
// the fitted seed mass replaces the one the sample had changed to, every
// other value stays, the backup is the file before; the model run on the
// file then meets the twin's measured seed mass.
TEST_F(CoeffitRun, TheAveragesOfTheTwinGoIntoTheCultivarFile) {
    ASSERT_NO_FATAL_FAILURE(twinExperiment());
    ASSERT_EQ(coeffit({}, kTwinCalibration + std::vector<std::string>{"Enter", "Enter", "Q"}).code, 0);
    const std::string before = readText(genotype_ / "SBLGM980.CUL");
    const auto values = lines(readText(soybean_ / "SBCoeff.tmp"));
    ASSERT_EQ(values.size(), 4u);
    const float fitted = field(values[3], 32, 12);

    fs::current_path(soybean_);
    const Result r = run(suite_ / "avercoef", {"SBY"}, keys({typed("1"), "N", "Y", "Y", "N", typed("Q")}));
    ASSERT_EQ(r.code, 0) << r.err;
    EXPECT_EQ(readText(genotype_ / "SBLGM980.BAK"), before);
    const auto old = lines(before);
    const auto now = lines(readText(genotype_ / "SBLGM980.CUL"));
    ASSERT_EQ(now.size(), old.size());
    for (size_t i = 0; i < old.size(); ++i) {
        if (old[i].rfind("VR0001", 0) != 0) {
            EXPECT_EQ(now[i], old[i]);
            continue;
        }
        EXPECT_EQ(now[i].substr(0, 30), old[i].substr(0, 30));
        for (int k = 1; k <= 15; ++k) {
            EXPECT_FLOAT_EQ(field(now[i], 31, k), k == 12 ? fitted : field(old[i], 31, k)) << k << "\n" << now[i];
        }
    }

    // Treatment 1 in run mode N on the rewritten file: the seed mass the
    // twin measured.
    writeText("BATCH.RUN", " 1 1\n");
    dos::RunOptions quiet;
    quiet.input = quiet.output = quiet.error = dos::kNullDevice;
    ASSERT_EQ(dos::run(suite_ / "runbatch", {"MODINPUT.EXE", "SBLGM980.EXE", "I", "N"}, quiet).code, 0);
    const auto points = endPoints(fs::exists("OVERVIEW.OUT") ? "OVERVIEW.OUT" : "VRKL9101.SBO");
    ASSERT_GE(points.size(), 8u);
    EXPECT_EQ(points[7].label, "Weight Per Seed (g;dry)");
    EXPECT_NEAR(std::stof(points[7].predicted), std::stof(points[7].measured), 0.001f);
}

// A from the results menu: the cultivar file restored from its backup and
// the averages program run (the key script goes on in it); then the next
// menu deletes the work cultivar file that was not there before.
TEST_F(CoeffitRun, AveragesFromTheResultsMenu) {
    ASSERT_NO_FATAL_FAILURE(twinExperiment());
    const Result r = coeffit({}, kTwinCalibration + std::vector<std::string>{
                                     "A",                                  // averages: SB
                                     typed("1"), typed("1"), "N", "Y", "N",  // genotype, run; no replace
                                     "N", typed(""),                       // no edit; the list: out
                                     "Enter", "Enter", "Q"});
    ASSERT_EQ(r.code, 0) << r.err;
    const auto f = frames();
    EXPECT_NE(frameWith(f, 19, "REPLACE values in the coefficients file ?"), nullptr);
    // The calculator's backup, taken at the crop set-up, was restored.
    EXPECT_EQ(readText(genotype_ / "SBLGM980.CUL"), readText(genotype_ / "SBLGM980.BAK"));
    EXPECT_NE(readText(genotype_ / "SBLGM980.CUL").find("VR0001 KELLA MID"), std::string::npos);
    EXPECT_FALSE(fs::exists(soybean_ / "SBLGM981.CUL"));
}

}  // namespace

namespace {

// The calibration of a cereal: the crop's sample experiment and the
// cultivar its treatment 1 grows, with the real input module and cereal
// model.
class CoeffitCerealRun : public vortatest::SampleToolTest {
  protected:
    void use(const std::string& folder, const std::string& model) {
        SampleToolTest::SetUp();
        useSampleTree(COEFF_TEST_PROG, "GENOTYPE");
        data_ = suite_ / folder;
        genotype_ = suite_ / "GENOTYPE";
        model_ = model;
        for (const char* p : {"coefrun", "modinput", "sorve", "runbatch", "avercoef", "MODEL.ERR"}) {
            fs::copy_file(vortatest::binDir() / p, suite_ / p);
        }
        fs::create_symlink(COEFF_TEST_PROG, suite_ / model);
        ::setenv("COEFF_TEST_MODEL", (suite_ / "sorve").c_str(), 1);
    }
    void TearDown() override {
        ::unsetenv("COEFF_TEST_MODEL");
        SampleToolTest::TearDown();
    }
    // Runs treatment 1 of the directory's first experiment in run mode N
    // and gives its overview's end points.
    std::vector<EndPoint> runTreatment1(const std::string& fileX) {
        const fs::path here = fs::current_path();
        fs::current_path(data_);
        writeText("BATCH.RUN", " 1 1\n");
        dos::RunOptions quiet;
        quiet.input = dos::kNullDevice;
        quiet.output = quiet.error = data_ / "run.log";
        EXPECT_EQ(dos::run(suite_ / "runbatch", {"MODINPUT.EXE", model_ + ".EXE", "I", "N"}, quiet).code, 0)
            << readText("run.log");
        fs::remove("BATCH.RUN");
        const std::string stem = fs::path(fileX).stem().string();
        const fs::path overview =
            fs::exists("OVERVIEW.OUT") ? fs::path("OVERVIEW.OUT") : fs::path(stem + "." + model_.substr(0, 2) + "O");
        const auto points = endPoints(overview);
        for (const char* f : {"OVERVIEW.OUT", "SUMMARY.OUT", "TRELON35.INP", "models.log"}) fs::remove(f);
        fs::remove(overview);
        fs::current_path(here);
        return points;
    }
    // The measured file of treatment 1 with the columns named set to the
    // values given.
    void measure(const fs::path& fileA, const std::vector<std::pair<std::string, std::string>>& values) {
        auto a = lines(readText(fileA));
        size_t header = 0;
        while (header < a.size() && a[header].rfind("@TRNO", 0) != 0) ++header;
        ASSERT_LT(header + 1, a.size());
        // The code's place among the header's words; the value takes the
        // place of the row's word there, ending where it ended.
        std::vector<std::string> codes;
        for (std::istringstream in(a[header]); in;) {
            std::string c;
            if (in >> c) codes.push_back(c);
        }
        std::string& row = a[header + 1];
        for (const auto& [code, value] : values) {
            const size_t k = static_cast<size_t>(std::find(codes.begin(), codes.end(), code) - codes.begin());
            ASSERT_LT(k, codes.size()) << code;
            size_t end = 0, begin = 0;
            for (size_t w = 0; w <= k; ++w) {
                begin = row.find_first_not_of(' ', end);
                ASSERT_NE(begin, std::string::npos) << code;
                end = std::min(row.find(' ', begin), row.size());
            }
            const std::string field = std::string(std::max<size_t>(end - begin, value.size()) - value.size(), ' ') + value;
            row.replace(end - field.size(), field.size(), field);
        }
        std::string text;
        for (const std::string& l : a) text += l + "\n";
        writeText(fileA, text);
    }
    Result coeffit(const std::vector<std::string>& items) {
        return run(vortatest::binDir() / "coeffit", {}, keys(items));
    }
    Result avercoef(const std::string& crop, const std::vector<std::string>& items) {
        const fs::path here = fs::current_path();
        fs::current_path(data_);
        Result r = run(vortatest::binDir() / "avercoef", {crop}, keys(items));
        fs::current_path(here);
        return r;
    }
    fs::path data_, genotype_;
    std::string model_;
};

}  // namespace

// The end point of a label.
const EndPoint* endPoint(const std::vector<EndPoint>& points, const std::string& label) {
    for (const EndPoint& p : points) {
        if (p.label == label) return &p;
    }
    return nullptr;
}

// A twin experiment of the maize sample: the flowering and maturity days
// measured are the ones the shipped cultivar gives; the development rules
// start with P1 20 % below it and fit it back, the averages program writes
// it into the cultivar file in its columns, and a run in run mode N then
// flowers on the measured day.
TEST_F(CoeffitCerealRun, MaizeFitsP1BackAndTheCultivarFileTakesIt) {
    use("MAIZE", "MZSRV980");
    const fs::path cul = genotype_ / "MZSRV980.CUL";
    const std::string shipped = lineOf(cul, "VR0012");
    ASSERT_FALSE(shipped.empty());
    const float p1 = field(shipped, 31, 1);
    const auto points = runTreatment1("VRKL9101.MZX");
    const EndPoint* flowering = endPoint(points, "FLOWERING DATE (dap)");
    const EndPoint* maturity = endPoint(points, "PHYSIOL. MATURITY (dap)");
    ASSERT_TRUE(flowering && maturity);
    // The measured dates from the planting date of the sample (the season
    // stays in its year).
    const std::string x = readText(data_ / "VRKL9101.MZX");
    const size_t pd = x.find("@P PDATE");
    ASSERT_NE(pd, std::string::npos);
    const int pdate = std::stoi(x.substr(x.find('\n', pd) + 4, 5));
    measure(data_ / "VRKL9101.MZA", {{"ADAT", std::to_string(pdate + std::stoi(flowering->predicted))},
                                     {"MDAT", std::to_string(pdate + std::stoi(maturity->predicted))}});

    // Genotype 1 with P1 20 % low, the development rules, treatment 1
    // alone (2, 3 and 4 rejected), complete, proceed; then out.
    const std::string start = std::to_string(static_cast<int>(std::lround(0.8f * p1))) + ".";
    const Result r = coeffit({"I", "M", "Y", typed("1"), "N", typed("1"), typed(start), "Y",  //
                              "N", "Y",                                                      // development
                              "Y", "N", typed("2"), typed("3"), typed("4"), "Enter", "Y", "Y",  //
                              "Enter", "Enter", "Q"});
    ASSERT_EQ(r.code, 0) << r.err;
    ASSERT_NE(frameWith(frames(), 9, "   All calculations completed ...."), nullptr);
    const auto values = lines(readText(data_ / "MZCoeff.tmp"));
    ASSERT_EQ(values.size(), 4u);
    const std::string& row = values[3];
    ASSERT_EQ(row.substr(0, 15), "VR0012 VRKL9101");
    const float fitted = field(row, 32, 1);
    EXPECT_NE(fitted, std::round(0.8f * p1)) << row;
    EXPECT_NEAR(fitted, p1, 0.05f * p1) << row;

    // The averages program: genotype 1, run 1, no other run, accept,
    // replace, no edit.  The line keeps its first 30 columns and takes the
    // fitted P1 in P1's six columns.
    const Result a = avercoef("MZ", {typed("1"), typed("1"), "N", "Y", "Y", "N", typed("Q")});
    ASSERT_EQ(a.code, 0) << a.err;
    const std::string written = lineOf(cul, "VR0012");
    EXPECT_EQ(written.substr(0, 30), shipped.substr(0, 30));
    EXPECT_FLOAT_EQ(field(written, 31, 1), fitted) << written;
    for (int k = 2; k <= 6; ++k) EXPECT_FLOAT_EQ(field(written, 31, k), field(shipped, 31, k)) << k;
    EXPECT_EQ(lineOf(cul, "VR0011"), lineOf(genotype_ / "MZSRV980.BAK", "VR0011"));

    // A run of the calibrated cultivar flowers on the measured day.
    const auto after = runTreatment1("VRKL9101.MZX");
    const EndPoint* now = endPoint(after, "FLOWERING DATE (dap)");
    ASSERT_NE(now, nullptr);
    EXPECT_EQ(std::stoi(now->predicted), std::stoi(flowering->predicted));
    EXPECT_EQ(std::stoi(now->measured), std::stoi(flowering->predicted));
}

// The same twin for a growth coefficient of wheat: the grain number and the
// weight per grain measured are the shipped cultivar's (the sample has no
// measured file: the twin writes one); the growth rules start with the
// kernel size G2 20 % high and fit it back into the cultivar file.
TEST_F(CoeffitCerealRun, WheatFitsTheKernelSizeBack) {
    use("WHEAT", "WHSRV980");
    const fs::path cul = genotype_ / "WHSRV980.CUL";
    const std::string shipped = lineOf(cul, "VR0021");
    ASSERT_FALSE(shipped.empty());
    const float g2 = field(shipped, 31, 5);
    const auto points = runTreatment1("VRKL9101.WHX");
    const EndPoint* weight = endPoint(points, "WT. PER GRAIN (g;dry)");
    const EndPoint* number = endPoint(points, "GRAIN NUMBER (GRAIN/m2)");
    ASSERT_TRUE(weight && number);
    char row[64];
    std::snprintf(row, sizeof row, "%6d %5s %5s\n", 1, number->predicted.c_str(),
                  weight->predicted.substr(weight->predicted.find('.')).c_str());
    writeText(data_ / "VRKL9101.WHA",
              "*EXP. DATA (A): VRKL9101WH WINTER WHEAT NITROGEN, KELLA 1991-92\n\n"
              "@TRNO  H#AM  HWUM\n" + std::string(row));

    char start[16];
    std::snprintf(start, sizeof start, "%.2f", static_cast<double>(1.2f * g2));
    const Result r = coeffit({"I", "W", "Y", typed("1"), "N", typed("5"), typed(std::string(start)), "Y",  //
                              "N", "N", "Y",                                                  // growth
                              "Y", "N", typed("2"), "Enter", "Y", "Y",                        //
                              "Enter", "Enter", "Q"});
    ASSERT_EQ(r.code, 0) << r.err;
    const auto values = lines(readText(data_ / "WHCoeff.tmp"));
    ASSERT_EQ(values.size(), 4u) << readText(data_ / "WHCoeff.tmp");
    const float fitted = field(values[3], 32, 5);
    EXPECT_NEAR(fitted, g2, 0.05f * g2) << values[3];
    EXPECT_NE(fitted, 1.2f * g2) << values[3];

    const Result a = avercoef("WH", {typed("1"), typed("1"), "N", "Y", "Y", "N", typed("Q")});
    ASSERT_EQ(a.code, 0) << a.err;
    const std::string written = lineOf(cul, "VR0021");
    EXPECT_EQ(written.substr(0, 30), shipped.substr(0, 30));
    EXPECT_NEAR(field(written, 31, 5), fitted, 0.0005f) << written;
    const auto after = runTreatment1("VRKL9101.WHX");
    const EndPoint* now = endPoint(after, "WT. PER GRAIN (g;dry)");
    ASSERT_NE(now, nullptr);
    EXPECT_NEAR(std::stof(now->predicted), std::stof(weight->predicted), 0.0015f);
}
