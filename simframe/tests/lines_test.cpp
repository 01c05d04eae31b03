/*
 * Exercises the line reader, the section and header searches and the profile lookup on small text
 * files written to a scratch directory. Searches on a unit resume where the call before stopped,
 * so the asserted line numbers hold only in the order of calls shown. The profile lookups take a
 * file name instead and need no open unit.
 */
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>

#include <gtest/gtest.h>

#include "vorta/testing.hpp"

#include "simframe/core/lines.hpp"

using namespace simframe;
namespace fs = std::filesystem;

namespace {

class LinesTest : public vortatest::ScratchDirTest {
  protected:
    void write(const std::string& name, const std::string& text) {
        vortatest::writeText(dir_ / name, text);
    }
    fortio::Units units_;
};

}  // namespace

TEST_F(LinesTest, NxtlinSkipsCommentsHeadersAndBlanks) {
    write("A.SPE",
          "! a comment\n"
          "\n"
          "@ HEADER LINE\n"
          "   \r\n"
          "  1.0  2.0\n"
          "*CULTIVARS\n"
          "DATA AFTER\n");
    ASSERT_EQ(units_.open(10, "A.SPE", fortio::OpenStatus::Old), fortio::kOk);
    int32_t lnum = 0;
    std::string line;
    EXPECT_EQ(NXTLIN(units_, 10, lnum, line), kLineFound);
    // Skipped lines still count: the comment, the empty line, the header and the line of blanks
    // are 1 to 4, so the first data line is 5.
    EXPECT_EQ(lnum, 5);
    EXPECT_EQ(line, fortio::padTo("  1.0  2.0", 80));
    EXPECT_EQ(NXTLIN(units_, 10, lnum, line), kLineSection);
    EXPECT_EQ(lnum, 6);
    EXPECT_EQ(NXTLIN(units_, 10, lnum, line), kLineFound);
    EXPECT_EQ(line.substr(0, 10), "DATA AFTER");
    // Meeting the end of the file adds nothing to lnum, which stays at 7, the last line read.
    EXPECT_EQ(NXTLIN(units_, 10, lnum, line), kLineEnd);
    EXPECT_EQ(lnum, 7);
}

TEST_F(LinesTest, FndsecAndFndhdr) {
    write("B.CLI",
          "*WEATHER\n"
          "@ INSI\n"
          "*climate : UFGA\n"
          "@ INSI      LAT\n"
          "! comment\n"
          "@ start  srad  tmax\n"
          "  1.0\n"
          "*NEXT\n"
          "@ SRAD\n");
    ASSERT_EQ(units_.open(10, "b.cli", fortio::OpenStatus::Old), fortio::kOk);
    std::string section = "*clima";
    int32_t lnum = 99;
    // The count starts afresh whatever lnum held: 99 goes in and 3 comes out.
    EXPECT_EQ(FNDSEC(units_, 10, section, lnum), 1);
    EXPECT_EQ(section, "*CLIMA");
    EXPECT_EQ(lnum, 3);

    std::string header = "srad";
    lnum = 3;
    EXPECT_EQ(FNDHDR(units_, 10, header, lnum), kLineFound);
    EXPECT_EQ(header, "SRAD");
    EXPECT_EQ(lnum, 6);
    header = "SRAD";
    EXPECT_EQ(FNDHDR(units_, 10, header, lnum), kLineSection);  // "*NEXT" comes first
    EXPECT_EQ(lnum, 8);
    header = "TMIN";
    EXPECT_EQ(FNDHDR(units_, 10, header, lnum), kLineEnd);

    units_.rewind(10);
    section = "*SOIL";
    EXPECT_EQ(FNDSEC(units_, 10, section, lnum), 0);
    // Here the read that met the end is counted too: nine lines give 10.
    EXPECT_EQ(lnum, 10);
}

TEST_F(LinesTest, ProfileLookup) {
    write("VORTAPRO.FLE",
          "WED C: \\VORTA35\\WEATHER\n"
          "PSD C: \\WORK\\DATA   other fields\n"
          "SLD D: \\\n"
          "PSD E: \\SECOND\n");
    struct Case {
        const char* key;
        const char* dir;
    };
    // The first of two PSD lines wins, the fields after its directory are dropped, and a backslash
    // is appended even to a bare root. With 0 as the last argument an absent key gives blanks.
    for (const Case c : {Case{"PSD", "C:\\WORK\\DATA\\"}, Case{"SLD", "D:\\\\"},
                         Case{"WED", "C:\\VORTA35\\WEATHER\\"}, Case{"CRD", ""}}) {
        EXPECT_EQ(PATH(c.key, "VORTAPRO.FLE", 0), fortio::padTo(c.dir, 80)) << c.key;
    }
    EXPECT_EQ(PATH("PSD", "MISSING.FLE", 1), std::string(80, ' '));

    // The profile of the current directory wins; without it the program's.
    EXPECT_EQ(PRONAM("/opt/vorta/VORTA35/modinput"), "VORTAPRO.FLE");
    fs::remove(dir_ / "VORTAPRO.FLE");
    EXPECT_EQ(PRONAM("/opt/vorta/VORTA35/modinput"), "/opt/vorta/VORTA35/VORTAPRO.FLE");
}

TEST_F(LinesTest, ProfileMissingKeyReported) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    write("VORTAPRO.FLE", "WED C: \\VORTA35\\WEATHER\n");
    // gtest matches the pattern against stderr only, so stdout is sent there as well. With stdin
    // on /dev/null, a read from the keyboard meets end of file instead of waiting.
    EXPECT_EXIT(
        {
            if (!std::freopen("/dev/null", "r", stdin)) std::abort();
            ::dup2(2, 1);
            PATH("CLD", "VORTAPRO.FLE", 1);
        },
        testing::ExitedWithCode(99),
        "CODE CLD not found in file VORTAPRO.FLE(.|\n)*directory code was not found(.|\n)*Line:   "
        "501   Error key: PATH");
}
