// The simulation controls reader.
#include <unistd.h>

#include <cstdio>
#include <vector>

#include <gtest/gtest.h>

#include "input/factors.hpp"
#include "input/ipsim.hpp"
#include "testdir.hpp"

using namespace input;
using inputtest::cols;

namespace {

// One level of *SIMULATION CONTROLS, field texts at their columns.
struct Controls {
    // The defaults describe a level that reads without an error and differs from the built-in
    // values where a test must tell the two apart: NYERS is 2 against 1, SDATE 85120 against -99.
    int level = 1;
    // The values are text, not numbers, so that a test can give what no number could hold, such as
    // a blank switch or the start date 85X20. A date is a two-digit year and a day of the year:
    // 85120 is day 120 of year 85.
    std::string nyers = "2", nreps = "1", start = "S", sdate = "85120", rseed = "0",
                sname = "TEST CONTROLS";
    std::string options = "YYYNNNNN";  // WATER NITRO SYMBI PHOSP POTAS DISES CHEM TILL
    std::string methods = "MMERSCR";   // WTHER INCON LIGHT EVAPO INFIL PHOTO HYDRO
    std::string nswit = "1", somdy = "G";
    std::string management = "RRRNM";  // PLANT IRRIG FERTI RESID HARVS
    std::string outputs = "NYY";       // FNAME OVVEW SUMRY
    // Two characters from column 37, so that the digit stands in column 38. That continues the row
    // of the three output letters at 20, 26 and 32, and outputs2 goes on from 44.
    std::string fropt = " 0";
    std::string outputs2 = "YNYYNNNNY";  // GROUT ... OPOUT
    bool autoLines = true;
    std::vector<std::vector<std::string>> automatic = {
        {"PL", "1", "365", "40.", "100.", "30.", "40.", "10."},
        {"IR", "30.", "50.", "100.", "GS000", "IR001", "10.0", "1.000"},
        {"NI", "30.", "50.", "25.", "FE005", "GS000"},
        {"RE", "100.", "1", "20."},
        {"HA", "1", "300", "-99.", "-99."}};

    std::string lines() const {
        const std::string L = std::to_string(level);
        // The label line with one letter of `s` every 6 columns from `from`.
        const auto letters = [&](const char* label, const std::string& s, int from) {
            // The line is laid out again for each letter, with the text so far put back at column
            // 1. Eight letters from column 20 land in 20, 26, 32 and so on up to 62.
            std::string line = cols({{2, L}, {4, label}});
            for (size_t i = 0; i < s.size(); ++i) {
                line = cols({{1, line}, {from + 6 * static_cast<int>(i), std::string(1, s[i])}});
            }
            return line;
        };
        std::string t;
        t += "@N GENERAL     NYERS NREPS START SDATE RSEED SNAME\n";
        t += cols({{2, L},
                   {4, "GE"},
                   {19, nyers},
                   {25, nreps},
                   {32, start},
                   {34, sdate},
                   {40, rseed},
                   {46, sname}}) +
             "\n";
        t += "@N OPTIONS     WATER NITRO SYMBI PHOSP POTAS DISES  CHEM  TILL\n";
        t += letters("OP", options, 20) + "\n";
        // Seven method letters end at column 56, so NSWIT at 62 and SOMDY at 68 keep to the same
        // step of six.
        t += cols({{1, letters("ME", methods, 20)}, {62, nswit}, {68, somdy}}) + "\n";
        t += letters("MA", management, 20) + "\n";
        std::string ou = cols({{1, letters("OU", outputs, 20)}, {37, fropt}});
        for (size_t i = 0; i < outputs2.size(); ++i) {
            ou = cols({{1, ou}, {44 + 6 * static_cast<int>(i), std::string(1, outputs2[i])}});
        }
        t += ou + "\n";
        if (autoLines) {
            for (const auto& a : automatic) {
                std::string line = cols({{2, L}, {4, a[0]}});
                for (size_t i = 1; i < a.size(); ++i) {
                    // Each value right-justified in its 5 columns from 16, 22, ...
                    const int col = 16 + 6 * static_cast<int>(i - 1);
                    // The start moves right by the unused width: "40." as the third value has col
                    // 28, starts at 30 and ends at 32. A value may have at most 5 characters, or
                    // it would begin before its field.
                    line = cols({{1, line}, {col + 5 - static_cast<int>(a[i].size()), a[i]}});
                }
                t += line + "\n";
            }
        }
        return t;
    }
};

class IpSim : public inputtest::DataDirTest {
  protected:
    // Reads level `level` of a FILEX holding `text` into a state for `crop`.
    ExpState read(const std::string& text, int32_t level, const std::string& crop = "SB",
                  char runMode = 'I', int32_t runNo = 1, ExpState s = {}) {
        // The state is taken by value and returned, so a state carried in from an earlier run
        // stays as it was and can still be compared. Its file name, crop, run mode and run number
        // are overwritten here, whatever the caller had set.
        write("TEST.SBX", text);
        s.FILEX = "TEST.SBX";
        s.cultivars.CR = crop;
        s.RNMODE = runMode;
        s.RUNNO = runNo;
        // The units are local to one call, so the file is opened afresh and no position is left
        // over from an earlier read.
        fortio::Units units;
        EXPECT_EQ(units.open(kFilexUnit, "TEST.SBX", fortio::OpenStatus::Old), fortio::kOk);
        IPSIM(units, level, s);
        // The file is left rewound for the next reader.
        EXPECT_EQ(units.position(kFilexUnit), 0);
        return s;
    }
    static std::string section(const Controls& c) { return "*SIMULATION CONTROLS\n" + c.lines(); }

    // The run ends through a keyed error; its report names the key.
    void expectKeyed(const std::string& text, int32_t level, const std::string& crop,
                     const std::string& pattern) {
        // The fast style forks the running test, so the child finds the same data directory
        // instead of setting up the fixture again.
        GTEST_FLAG_SET(death_test_style, "fast");
        // With stdin on /dev/null a wait for a key meets the end of the input at once instead of
        // hanging the test. The pattern is matched against stderr, so stdout is joined to it to
        // catch a report written there.
        EXPECT_EXIT(
            {
                if (!std::freopen("/dev/null", "r", stdin)) std::abort();
                ::dup2(2, 1);
                read(text, level, crop);
            },
            testing::ExitedWithCode(99), pattern);
    }
};

}  // namespace

TEST_F(IpSim, LevelZeroGivesTheDefaults) {
    // The section holds level 1 with other values, so the NYERS of 1 and the SDATE of -99 expected
    // below show that nothing was taken from it.
    ExpState s = read(section(Controls{}), 0);
    EXPECT_EQ(s.general.NYERS, 1);
    EXPECT_EQ(s.general.NREPS, 1);
    EXPECT_EQ(s.general.START, 'S');
    EXPECT_EQ(s.general.SDATE, -99);
    EXPECT_EQ(s.general.RSEED, 2150);
    EXPECT_EQ(s.options, (simframe::MiOptions{'N', 'N', 'N', 'N', 'N', 'N', 'N', 'N'}));
    // The number between the letters is NSWIT, 0 here in step with nitrogen being off in the
    // options.
    EXPECT_EQ(s.methods, (simframe::MiMethods{'M', 'M', 'E', 'R', 'S', 'C', 'R', 0, 'U'}));
    EXPECT_EQ(s.management, (simframe::MiManagement{'R', 'N', 'N', 'N', 'M'}));
    EXPECT_EQ(s.outputs,
              (simframe::MiOutputs{'N', 'Y', 'Y', 3, 'Y', 'N', 'N', 'N', 'N', 'N', 'N', 'N', 'R'}));
    // The 30 and 75 belong to level 0; a level that lacks automatic lines gets 200 and 10 in their
    // place.
    EXPECT_EQ(s.autoIrrig, (simframe::MiAutoIrrig{30, 75, 100, "GS000", "IR001", 10, 1.0f}));
    EXPECT_EQ(s.autoNitro.NMDEP, 30.0f);
    // The values without a default of their own get those of controls
    // without automatic management lines, and every other one a value.
    EXPECT_EQ(s.autoPlant, (simframe::MiAutoPlant{1, 366, 1, 100, 200, 50, 1}));
    EXPECT_EQ(s.autoNitro, (simframe::MiAutoNitro{30, 50, 25, "FE001", "GS000"}));
    // NMATER goes with the number in the material code: FE001 gives 1 here, and FE005 gives 5 in
    // the next test.
    EXPECT_EQ(s.NMATER, 1);
    EXPECT_EQ(s.autoResid, (simframe::MiAutoResid{100, 1, 15}));
    EXPECT_EQ(s.autoHarv, (simframe::MiAutoHarv{0, 366, 100, 0}));
    // Level 0 needs no section at all.
    EXPECT_EQ(read("*TREATMENTS\n", 0).general.RSEED, 2150);
}

TEST_F(IpSim, ReadsAndCorrectsALevel) {
    const ExpState s = read(section(Controls{}), 1);
    EXPECT_EQ(s.general.NYERS, 2);
    EXPECT_EQ(s.general.SDATE, 85120);
    EXPECT_EQ(s.general.RSEED, 2150);  // 0 or less
    EXPECT_EQ(s.general.SNAME, "TEST CONTROLS");
    // The start year is the front part of SDATE: 85120 / 1000 is 85.
    EXPECT_EQ(s.YRSIM, 85);
    EXPECT_EQ(s.options, (simframe::MiOptions{'Y', 'Y', 'Y', 'N', 'N', 'N', 'N', 'N'}));
    EXPECT_EQ(s.methods, (simframe::MiMethods{'M', 'M', 'E', 'R', 'S', 'C', 'R', 1, 'G'}));
    EXPECT_EQ(s.outputs.FROPT, 10);  // 0 or less
    EXPECT_EQ(s.outputs.GROUT, 'Y');
    EXPECT_EQ(s.outputs.OPOUT, 'Y');
    // A bare day of year is a day of the start year; the first day of the
    // harvest window is a number of days, not a date.
    EXPECT_EQ(s.autoPlant.PFIRST, 85001);
    // The text 365 becomes 85 * 1000 + 365.
    EXPECT_EQ(s.autoPlant.PLAST, 85365);
    EXPECT_EQ(s.autoPlant.PH2OL, 40.0f);
    EXPECT_EQ(s.autoHarv.HFIRST, 1);
    EXPECT_EQ(s.autoHarv.HLAST, 85300);
    // Both limits are -99. in the file, but each has its own replacement: 100 for HPCNP and 0 for
    // HPCNR.
    EXPECT_EQ(s.autoHarv.HPCNP, 100.0f);
    EXPECT_EQ(s.autoHarv.HPCNR, 0.0f);
    EXPECT_EQ(s.autoIrrig, (simframe::MiAutoIrrig{30, 50, 100, "GS000", "IR001", 10, 1.0f}));
    EXPECT_EQ(s.autoNitro, (simframe::MiAutoNitro{30, 50, 25, "FE005", "GS000"}));
    EXPECT_EQ(s.NMATER, 5);
    EXPECT_EQ(s.autoResid, (simframe::MiAutoResid{100, 1, 20}));
}

TEST_F(IpSim, OptionRules) {
    struct Case {
        const char* what;
        const char* crop;
        std::string options, methods, nswit, management;
        simframe::MiOptions expect;
        int32_t NSWIT;
    };
    // The rows work by contrast. The same YYYNNNNN keeps SYMBI for SB and loses it for MZ. With
    // WATER N the reader clears NITRO, CHEM and TILL but leaves SYMBI at Y. A blank switch with
    // nitrogen on becomes 1, a 2 is kept, and the same 2 becomes 0 once NITRO is N.
    const Case cases[] = {
        {"soybean fixes nitrogen",
         "SB",
         "YYYNNNNN",
         "MMERSCR",
         "1",
         "RRRNM",
         {'Y', 'Y', 'Y', 'N', 'N', 'N', 'N', 'N'},
         1},
        {"maize does not",
         "MZ",
         "YYYNNNNN",
         "MMERSCR",
         "1",
         "RRRNM",
         {'Y', 'Y', 'N', 'N', 'N', 'N', 'N', 'N'},
         1},
        {"no water: no nitrogen, tillage or chemicals",
         "SB",
         "NYYNNNYY",
         "MMERSCR",
         "0",
         "RRRNM",
         {'N', 'N', 'Y', 'N', 'N', 'N', 'N', 'N'},
         0},
        {"letters upper-cased, blank CHEM and TILL are N",
         "PN",
         "yyynnn  ",
         "mmerscr",
         " ",
         "rrrnm",
         {'Y', 'Y', 'Y', 'N', 'N', 'N', 'N', 'N'},
         1},
        {"a positive nitrogen switch is kept with nitrogen",
         "SB",
         "YYYNNNNN",
         "MMERSCR",
         "2",
         "RRRNM",
         {'Y', 'Y', 'Y', 'N', 'N', 'N', 'N', 'N'},
         2},
        {"and dropped without",
         "SB",
         "YNYNNNNN",
         "MMERSCR",
         "2",
         "RRRNM",
         {'Y', 'N', 'Y', 'N', 'N', 'N', 'N', 'N'},
         0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Controls ctl;
        ctl.options = c.options;
        ctl.methods = c.methods;
        ctl.nswit = c.nswit;
        ctl.management = c.management;
        const ExpState s = read(section(ctl), 1, c.crop);
        EXPECT_EQ(s.options, c.expect);
        EXPECT_EQ(s.methods.NSWIT, c.NSWIT);
        // These two letters are the same for all rows, because the lower-case row must come out
        // like the others.
        EXPECT_EQ(s.methods.WTHER, 'M');
        EXPECT_EQ(s.management.HARVS, 'M');
    }
    // A blank HYDRO or SOMDY is filled in on a level read from the file too, with R and U.
    Controls blanks;
    blanks.methods = "MMERSC ";
    blanks.somdy = " ";
    const ExpState s = read(section(blanks), 1);
    EXPECT_EQ(s.methods.HYDRO, 'R');
    EXPECT_EQ(s.methods.SOMDY, 'U');
}

TEST_F(IpSim, RunModesAndLaterRuns) {
    Controls c;
    // The section asks for G and 3 years, so an M or a 1 in the results must come from the carried
    // state or the run mode.
    c.methods = "GMERSCR";
    c.nyers = "3";
    for (char mode : {'Q', 'G'}) EXPECT_EQ(read(section(c), 1, "SB", mode).general.NYERS, 1);
    EXPECT_EQ(read(section(c), 1, "SB", 'N').general.NYERS, 3);

    // After run 1 the output choices and (run mode Q) the weather method
    // are those the previous model input file carried.
    ExpState carried;
    // Values the section cannot produce: M against its G, and 7 where its FROPT of 0 would become
    // 10.
    carried.methods.WTHER = 'M';
    carried.outputs = {'Y', 'N', 'N', 7, 'N', 'N', 'N', 'N', 'N', 'N', 'N', 'N', 'N'};
    // Run 2 takes the outputs from the carried state in both modes, but the weather method just in
    // mode Q. Run 1 reads both from the file, even if a state is carried in.
    const ExpState q = read(section(c), 1, "SB", 'Q', 2, carried);
    EXPECT_EQ(q.methods.WTHER, 'M');
    EXPECT_EQ(q.outputs, carried.outputs);
    const ExpState n = read(section(c), 1, "SB", 'N', 2, carried);
    EXPECT_EQ(n.methods.WTHER, 'G');
    EXPECT_EQ(n.outputs, carried.outputs);
    const ExpState q1 = read(section(c), 1, "SB", 'Q', 1, carried);
    EXPECT_EQ(q1.methods.WTHER, 'G');
    EXPECT_EQ(q1.outputs.FROPT, 10);
}

TEST_F(IpSim, WithoutAutomaticManagementLines) {
    Controls one;
    one.autoLines = false;
    Controls two;
    two.level = 2;
    two.sdate = "86100";
    // Level 1 ends where level 2 begins: level 2's lines are not level 1's
    // automatic management.
    for (const std::string& text : {section(one), section(one) + two.lines()}) {
        const ExpState s = read(text, 1);
        EXPECT_EQ(s.general.SDATE, 85120);
        // Reading on into level 2 would show here: its PL line turns 365 into a date, while the
        // default PLAST is the plain number 366.
        EXPECT_EQ(s.autoPlant, (simframe::MiAutoPlant{1, 366, 1, 100, 200, 50, 1}));
        EXPECT_EQ(s.autoIrrig, (simframe::MiAutoIrrig{200, 10, 100, "", "IR001", 10, 1.0f}));
        EXPECT_EQ(s.autoNitro, (simframe::MiAutoNitro{30, 50, 25, "FE001", "GS000"}));
        EXPECT_EQ(s.autoResid, (simframe::MiAutoResid{100, 1, 15}));
        EXPECT_EQ(s.autoHarv, (simframe::MiAutoHarv{0, 366, 100, 0}));
    }
    // Level 2 is found behind level 1 in the same section, and its bare day 1 takes its own start
    // year: 86001, not 85001.
    const ExpState s2 = read(section(one) + two.lines(), 2);
    EXPECT_EQ(s2.general.SDATE, 86100);
    EXPECT_EQ(s2.autoPlant.PFIRST, 86001);
}

// A level may stand in any *SIMULATION CONTROLS section of the file.
TEST_F(IpSim, SearchesLaterSections) {
    Controls two;
    two.level = 2;
    two.start = "P";
    // Another section lies between the two, and the second heading has text after the section
    // name. Neither may stop the search.
    const std::string text = section(Controls{}) + "\n*HARVEST DETAILS\n 1 85300 GS000\n" +
                             "*SIMULATION CONTROLS: MORE\n" + two.lines();
    const ExpState s = read(text, 2);
    EXPECT_EQ(s.general.START, 'P');
    EXPECT_EQ(read(text, 1).general.START, 'S');
}

TEST_F(IpSim, KeyedErrors) {
    Controls ok;
    // Level 3 is missing from a section that exists, and the next call has no section at all. Both
    // end the run, whereas level 0 needs neither.
    expectKeyed(section(ok), 3, "SB", "Error key: IPSIM");
    expectKeyed("*TREATMENTS\n", 1, "SB", "Error key: IPSIM");
    Controls evapo;
    // The fourth letter is EVAPO, and a Z there ends the run.
    evapo.methods = "MMEZSCR";
    expectKeyed(section(evapo), 1, "SB", "leaf(.|\n)*Error key: IPSIM");
    Controls harvest;
    harvest.management = "RRRNA";
    expectKeyed(section(harvest), 1, "PT", "cassava or potato(.|\n)*Line:     7");
    expectKeyed(section(harvest), 1, "CS", "cassava or potato");
    EXPECT_EQ(read(section(harvest), 1, "SB").management.HARVS, 'A');
    Controls planting;
    planting.management = "ARRNM";
    expectKeyed(section(planting), 1, "PT", "planting cannot be simulated for potato");
    Controls bad;
    bad.sdate = "85X20";
    expectKeyed(section(bad), 1, "SB", "does not convert(.|\n)*Line:     3(.|\n)*IPSIM");
    Controls cut = ok;
    // Without the HA line the level begins its automatic lines but does not finish them. That is
    // an error, while leaving out all five is allowed.
    cut.automatic.pop_back();
    expectKeyed(section(cut), 1, "SB", "ended before(.|\n)*IPSIM");
}
