// The pass of the soil profile builder with its steps recorded: which
// steps run for each answer and input, the exit code, the screens of the
// pass itself, and the file test.
#include "soilbuild/humuskit.hpp"

#include <string>
#include <vector>

#include "vorta/keyscreen.hpp"
#include "vorta/testing.hpp"

namespace {

using soilbuild::Session;
using soilbuild::soil_data;
using soilbuild::soil_out;
using soilbuild::Stages;

// Runs the real humuskit with recording steps in place of the program's, so a test sees the
// decisions of the pass alone: which step follows which answer or result, and which exit code
// comes out.
class PassTest : public vortatest::ScratchDirTest {
  protected:
    // Steps that record their names; the three input steps give `go`, the
    // checks `dataok` the first time and `dataokAgain` after the edit.
    Stages recording(int readasc, int inuser, int prpt, int dataok = 1, int dataokAgain = 1) {
        Stages st;
        // Builds every step that needs no special result or signature. A step also logs a marker
        // when the profile code is not yet "00", so a pass that reaches an input step before
        // setting the code fails the comparison of the log.
        const auto step = [this](const char* name, int result) {
            return [this, name, result](Session&, soil_data& d) {
                log.push_back(name);
                if (d.profile != "00") log.push_back("(no profile code)");
                return result;
            };
        };
        st.readasc = step("readasc", readasc);
        st.inuser = step("inuser", inuser);
        st.prpt_other = step("prpt_other", prpt);
        // The call counter lives inside the lambda, hence mutable. The first call gives dataok,
        // every later one dataokAgain, so each pass needs a fresh recording(); a reused one would
        // start at the second answer.
        st.data_ok = [this, dataok, dataokAgain, calls = 0](Session&, soil_data&) mutable {
            log.push_back("data_ok");
            return calls++ == 0 ? dataok : dataokAgain;
        };
        // The 0 does not stop the pass: the cases go on from here to the question about changes,
        // and the answer to that decides whether edit_in runs.
        st.show_in = step("show_in", 0);
        st.edit_in = step("edit_in", 1);
        st.do_calc = [this](Session&, const soil_data&, soil_out&) { log.push_back("do_calc"); };
        st.write_output = [this](Session&, soil_data&, soil_out&) {
            log.push_back("write_output");
            return 1;
        };
        return st;
    }
    // The recorded steps write here through this, so they must not be called once the fixture is
    // gone.
    std::vector<std::string> log;
};

// One row of the table: what the directory and the steps give, the keys typed, and the steps and
// exit code expected from them.
struct PassCase {
    const char* what;
    // With the file the pass goes to readasc and shows neither explanation nor inputs' table;
    // without it the keys Y and x come before inuser.
    bool dump;                  // ASCDUMP.dat in the current directory
    int readasc, inuser, prpt;  // results of the input steps
    int dataok;                 // and of the checks
    // One key for each question or pause of the pass itself, as the recorded steps read none. The
    // last key answers the question about starting again and alone sets the code: Y gives 1, N or
    // Esc gives 0.
    std::vector<std::string> keys;
    std::vector<std::string> steps;
    int code;
    // Last and with a default, so that only a row whose second check fails has to give it.
    int dataokAgain = 1;  // the checks after the edit
};

TEST_F(PassTest, StepsOfAPass) {
    // The end of a pass without changes. An edit puts edit_in and a second data_ok before do_calc,
    // with no second show_in, so the rows with an edit spell out their steps.
    const std::vector<std::string> full{"data_ok", "show_in", "do_calc", "write_output"};
    const auto with = [](std::vector<std::string> a, const std::vector<std::string>& b) {
        a.insert(a.end(), b.begin(), b.end());
        return a;
    };
    // Take the dump that fails: readasc gives 0, the steps after it are passed over, and the only
    // key, Y, meets the last question. The log is "readasc" and the code 1, which comes from the Y
    // and not from the failure.
    const std::vector<PassCase> cases{
        {"no dump, N to continue, N at the end", false, 1, 1, 1, 1, {"N", "N"}, {}, 0},
        {"no dump, N to continue, Y at the end", false, 1, 1, 1, 1, {"N", "Y"}, {}, 1},
        {"manual input, no changes", false, 1, 1, 1, 1, {"Y", "x", "N", "N"},
         with({"inuser", "prpt_other"}, full), 0},
        {"manual input, changes: the checks run again", false, 1, 1, 1, 1, {"Y", "x", "Y", "N"},
         {"inuser", "prpt_other", "data_ok", "show_in", "edit_in", "data_ok", "do_calc", "write_output"}, 0},
        {"Esc at a prompt of the checks after the edit ends the pass", false, 1, 1, 1, 1, {"Y", "x", "Y", "N"},
         {"inuser", "prpt_other", "data_ok", "show_in", "edit_in", "data_ok"}, 0, 0},
        {"Esc on the input screens ends the pass", false, 1, 0, 1, 1, {"Y", "x", "Y"}, {"inuser"}, 1},
        {"Esc at the factor ends the pass", false, 1, 1, 0, 1, {"Y", "x", "N"}, {"inuser", "prpt_other"}, 0},
        {"a dump is read without the explanation", true, 1, 1, 1, 1, {"N", "N"},
         with({"readasc", "prpt_other"}, full), 0},
        {"a dump that fails ends the pass", true, 0, 1, 1, 1, {"Y"}, {"readasc"}, 1},
        {"Esc at every question", false, 1, 1, 1, 1, {"Esc", "Esc"}, {}, 0},
        {"Esc at a prompt of the checks ends the pass", false, 1, 1, 1, 0, {"Y", "x", "N"},
         {"inuser", "prpt_other", "data_ok"}, 0},
    };
    for (const PassCase& c : cases) {
        // The rows share one fixture and one directory. A dump left by an earlier row would send a
        // manual row to readasc.
        log.clear();
        std::filesystem::remove("ASCDUMP.dat");
        if (c.dump) vortatest::writeText("ASCDUMP.dat", "91,9.5,-84.0,NOWHERE\n");
        vortatest::KeyScreen ks;
        soilbuild::Tcio io(*ks.screen);
        Session s{io, dir_};
        for (const std::string& k : c.keys) ks.type({k});
        EXPECT_EQ(soilbuild::humuskit(s, recording(c.readasc, c.inuser, c.prpt, c.dataok, c.dataokAgain)), c.code) << c.what;
        EXPECT_EQ(log, c.steps) << c.what;
        // A key left over means that a question was not asked, which the log and the code need not
        // show.
        EXPECT_TRUE(ks.backend->keys.empty()) << c.what << ": keys left";
    }
}

TEST_F(PassTest, ExplanationScreenUnderTheHeading) {
    vortatest::KeyScreen ks;
    soilbuild::Tcio io(*ks.screen);
    Session s{io, dir_};
    ks.type({"N", "N"});
    soilbuild::humuskit(s, recording(1, 1, 1));
    // A frame is kept for each key read: frame 0 is the screen at the first question, frame 1 the
    // screen at the last.
    ASSERT_EQ(ks.backend->frames.size(), 2u);
    const auto& f = ks.backend->frames[0].rows;
    EXPECT_EQ(f[0], soilbuild::kTitle);
    // One char is one cell here, so the line is 80 bytes of 205; the program test sees the same
    // row as 80 UTF-8 characters.
    EXPECT_EQ(f[1], std::string(80, static_cast<char>(205)));
    EXPECT_EQ(f[2], std::string(80, ' '));
    const std::vector<std::string> want{
        vortatest::cols({{7, "This program uses soil particle information to calculate"}}),
        vortatest::cols({{2, "the values that are required to create the model input file"}}),
        vortatest::cols({{2, "SOIL.SOL.  The following screens will allow the user to manually"}}),
        vortatest::cols({{2, "input data."}}),
    };
    for (size_t i = 0; i < want.size(); ++i) {
        // Compares all 80 cells, so anything left to the right of the text fails too. The first
        // text starts at column 7, that is after 6 blanks.
        EXPECT_EQ(f[3 + i], want[i] + std::string(80 - want[i].size(), ' ')) << i;
    }
    EXPECT_EQ(f[8].substr(0, 34), " Do you wish to continue ? (Y/N)  ");
    // The last question on window row 23 (screen row 25).
    EXPECT_EQ(ks.backend->frames[1].rows[24].substr(0, 46), " Do you want to start retrieve again? (Y/N)   ");
}

TEST_F(PassTest, RequirementsTableUnderItsHeads) {
    const auto rows = soilbuild::req_table();
    // The heads, their dashes and 16 inputs.
    ASSERT_EQ(rows.size(), 18u);
    for (const std::string& r : rows) {
        EXPECT_EQ(r.size(), 69u) << r;
        // With a fixed width of 69, no blank at either end means that the left column is flush
        // left and the right column flush right.
        EXPECT_NE(r.back(), ' ') << r;
        EXPECT_NE(r.front(), ' ') << r;
    }
    // The dashes stand under each head, as long as it.
    const size_t second = rows[0].find("VARIABLE(S) CALCULATED");
    EXPECT_EQ(rows[0].substr(0, 5), "INPUT");
    EXPECT_EQ(second, 69u - 22u);
    // 5 dashes, 42 blanks and 22 dashes make up the 69 cells.
    EXPECT_EQ(rows[1], "-----" + std::string(second - 5, ' ') + std::string(22, '-'));
    EXPECT_EQ(rows[2], "Lower/Upper depths for each layer (cm)" + std::string(22, ' ') + "SWCON2,WR");
    EXPECT_EQ(rows[17], "Drainage code" + std::string(51, ' ') + "SWCON");
    // The three particle-size rows.
    EXPECT_EQ(rows[3].substr(0, 7), "% Sand ");
    EXPECT_EQ(rows[4].substr(0, 7), "% Clay ");
    EXPECT_EQ(rows[5].substr(0, 7), "% Silt ");
    for (int i = 3; i <= 5; ++i) EXPECT_EQ(rows[static_cast<size_t>(i)].substr(48), "LL, DUL, SAT, SALB, U");

    // On the screen: the title of the screen on window row 2, the table on
    // rows 4-21 from column 2, then a pause.
    vortatest::KeyScreen ks;
    soilbuild::Tcio io(*ks.screen);
    // humuskit does not run here, so the test itself opens the window that show_req draws in.
    io.open_window();
    io.writexy(2, 7, "left over from the screen before");
    Session s{io, dir_};
    ks.type({"x"});
    soilbuild::show_req(s);
    ASSERT_EQ(ks.backend->frames.size(), 1u);
    const auto& f = ks.backend->frames[0].rows;
    EXPECT_EQ(f[3], " Input Data used to create soil in SOIL.SOL :" + std::string(35, ' '));
    // A window row r is found at index r + 1, so rows 4-21 are indexes 5-22. One blank, 69 cells
    // of table and 10 blanks fill the 80.
    for (size_t i = 0; i < rows.size(); ++i) EXPECT_EQ(f[5 + i], " " + rows[i] + std::string(10, ' ')) << i;
    EXPECT_EQ(f[24].substr(0, 25), "Press any key to continue");
}

TEST_F(PassTest, InquireFindsReadableFilesCaseBlind) {
    // Written in another case than the one asked for below, so a plain open by name would miss it
    // on a case-sensitive file system.
    vortatest::writeText("ascdump.DAT", "x\n");
    std::filesystem::create_directory("SOIL.SOL");
    EXPECT_EQ(soilbuild::inquire("ASCDUMP.dat"), 1);
    EXPECT_EQ(soilbuild::inquire("REPORT.ERR"), 0);
    EXPECT_EQ(soilbuild::inquire("SOIL.SOL"), 0) << "a directory is no file";
}

TEST(SoilRecords, FreshRecords) {
    const auto d = soilbuild::data_alloc();
    const auto o = soilbuild::out_alloc();
    EXPECT_EQ(d->layers, 0);
    EXPECT_EQ(d->profile, "");
    // A new record has an empty profile code; getcrop puts in the "00" that the recorded steps
    // above look for.
    EXPECT_EQ(soilbuild::getcrop(*d), 1);
    EXPECT_EQ(d->profile, "00");
    // The result arrays are longer than the input arrays, so an index that fits ll can lie past
    // the end of clay.
    EXPECT_EQ(o->ll.size(), 32u);
    EXPECT_EQ(d->clay.size(), 15u);
}

}  // namespace

namespace {

// The pass with the program's checks and calculations on a profile that a
// stand-in reader gives: three layers of a sandy loam, the middle one's
// organic carbon missing (estimated from its neighbours), and with `ask`
// the last one's too (then neither has an estimate).
class ProgramStepsTest : public vortatest::ScratchDirTest {
  protected:
    // Replaces only the reader, the review and the save. The factor prompt, the checks, the edit
    // and the calculations stay the program's own and read their keys from the script.
    Stages steps(bool ask) {
        Stages st = Stages::program();
        st.readasc = [ask](Session&, soil_data& d) {
            d.layers = 3;
            for (size_t i = 0; i < 3; ++i) {
                // Layers of 20 cm without gaps: 0-20, 20-40 and 40-60.
                d.upper[i] = static_cast<int16_t>(20 * i);
                d.lower[i] = static_cast<int16_t>(20 * i + 20);
                d.clay[i] = 12, d.silt[i] = 23, d.sand[i] = 65;
                // Gives 0.9, 0.6 and 0.3; the middle value is then overwritten as missing, and the
                // mean of its neighbours brings 0.6 back.
                d.carbon[i] = 0.9f - 0.3f * static_cast<float>(i);
                d.density[i] = 1.5f, d.coarse[i] = 0, d.ph[i] = 6.4f, d.alsat[i] = 0;
                d.phbuffer[i] = 6.2f, d.ksat[i] = 2.5f, d.nitrogen[i] = 0.08f, d.cec[i] = 9;
                d.root[i] = "F";
            }
            d.carbon[1] = soilbuild::kMissing;
            if (ask) d.carbon[2] = soilbuild::kMissing;
            d.colour = "YR";
            d.drainage = 4;
            d.classification = "COARSE-LOAMY, MIXED, THERMIC TYPIC HAPLUSTALF";
            return 1;
        };
        // Runs after the checks and before the calculations, so it catches the value that the
        // checks filled in. It reads no key, so the script has none for the review screens.
        st.show_in = [this](Session&, soil_data& d) {
            log.push_back("show_in");
            carbon = d.carbon[1];
            return 0;
        };
        st.write_output = [this](Session&, soil_data&, soil_out& o) {
            log.push_back("write_output");
            // Keeps a copy for the test to look at after the pass; no soil file is written.
            out = o;
            return 0;
        };
        return st;
    }
    std::vector<std::string> log;
    float carbon = 0;
    soil_out out;
};

TEST_F(ProgramStepsTest, ChecksAndCalculationsInThePass) {
    vortatest::writeText("ASCDUMP.dat", "91,9.5,-84.0,NOWHERE\n");
    // The default factor, the estimate's pause, no changes, the three
    // pauses of the calculations, N at the end.
    vortatest::KeyScreen ks;
    soilbuild::Tcio io(*ks.screen);
    Session s{io, dir_};
    ks.type({"Enter", "Y", "x", "N", "x", "x", "x", "N"});
    EXPECT_EQ(soilbuild::humuskit(s, steps(false)), 0);
    EXPECT_TRUE(ks.backend->keys.empty());
    EXPECT_EQ(log, (std::vector<std::string>{"show_in", "write_output"}));
    EXPECT_FLOAT_EQ(carbon, (0.9f + 0.3f) / 2) << "the mean of the adjacent layers";
    EXPECT_EQ(out.layers, 3);
    EXPECT_FLOAT_EQ(out.salb, 0.14f);
    EXPECT_FLOAT_EQ(out.swcon, 0.4f);
    EXPECT_FLOAT_EQ(out.wr[2], 0.2f);
    for (int i = 0; i < 3; ++i) {
        const size_t k = static_cast<size_t>(i);
        // Asks only for the strict order ll < dul < sat in each layer, not for values, so a
        // changed estimate passes as long as the order holds.
        EXPECT_LT(out.ll[k], out.dul[k]) << i;
        EXPECT_LT(out.dul[k], out.sat[k]) << i;
    }
}

TEST_F(ProgramStepsTest, EscAtAPromptOfTheChecksEndsThePass) {
    const std::string dump = "91,9.5,-84.0,NOWHERE\n";
    vortatest::writeText("ASCDUMP.dat", dump);
    vortatest::KeyScreen ks;
    soilbuild::Tcio io(*ks.screen);
    Session s{io, dir_};
    // The default factor; layer 2 has no estimate (layer 3 is missing too)
    // and is asked: Esc.
    ks.type({"Enter", "Y", "Esc", "Y"});
    // The 1 is the Y to the last question, typed after the Esc.
    EXPECT_EQ(soilbuild::humuskit(s, steps(true)), 1);
    EXPECT_TRUE(ks.backend->keys.empty());
    EXPECT_EQ(log, std::vector<std::string>{}) << "no review, calculation or save";
    // A pass that ends early must leave the dump as it was, so that the profile can be retrieved
    // again.
    EXPECT_EQ(vortatest::readText("ASCDUMP.dat"), dump);
    // The prompt that Esc left.
    const auto& f = ks.backend->frames.at(2).rows;
    // Frame 2 belongs to the third key, the Esc, and so still shows the prompt. The field below it
    // is empty but for its point.
    EXPECT_EQ(f[9].substr(0, 47), "Unable to estimate ORGANIC CARBON in layer :  2");
    EXPECT_EQ(f[10].substr(0, 28), "Please enter a value :   .  ");
}

}  // namespace
