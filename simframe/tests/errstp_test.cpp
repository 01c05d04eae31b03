/*
 * Checks the text and the exit code of keyed error reports. A small message file is written to the
 * temp directory, each report is looked up in it by key and number and compared as one whole
 * string, and the file is then deleted. Separate tests cover a message file that does not exist
 * and the ending of the program, which has to happen in a child process.
 */
#include <cstdio>
#include <filesystem>
#include <fstream>

#include <gtest/gtest.h>

#include "simframe/core/errstp.hpp"

using namespace simframe;
namespace fs = std::filesystem;

namespace {

// A small message file with the cases the search must get right: a key that
// needs padding, a key whose first block has another number, and MISC blocks.
fs::path writeMessages() {
    const fs::path file = fs::temp_directory_path() / "vorta_errstp_test_MODEL.ERR";
    std::ofstream out(file);
    out << "! test messages\n"
           "\n"
           "IPECO     4\n"
           "Wrong block.\n"
           "\n"
           "IPECO     5\n"
           "Ecotype not found in the ecotype file.\n"
           "  Check the cultivar's ecotype code.\n"
           "\n"
           "IPECOXxxxx\n"
           "Header with a bad number field.\n"
           "\n"
           "MISC   6001\n"
           "A file could not be opened.\n"
           "\n"
           "MISC     -1\n"
           "Negative numbers live under MISC.\n";
    // The stream is flushed and closed as the function returns, so the caller finds the whole file
    // on disk.
    return file;
}

}  // namespace

TEST(Errstp, ReportTexts) {
    const fs::path messages = writeMessages();
    struct Case {
        const char* key;
        int32_t number;
        const char* file;
        int32_t line;
        const char* text;
    };
    // WEATHR 6001 has no block of its own, so its text comes from MISC while the report still
    // names WEATHR. A blank file name drops the file and line part, and 123456 does not fit the
    // five columns of the line number, so stars stand in.
    const Case cases[] = {
        {"IPECO", 5, "TRELON35.INP", 12,
         "\n"
         " Ecotype not found in the ecotype file.\n"
         "   Check the cultivar's ecotype code.\n"
         " File: TRELON35.INP   Line:    12   Error key: IPECO\n"},
        {"WEATHR", 6001, "UFGA8201.WTH", 3,
         "\n"
         " A file could not be opened.\n"
         " File: UFGA8201.WTH   Line:     3   Error key: WEATHR\n"},
        {"IPWTH", -1, "", 0,
         "\n"
         " Negative numbers live under MISC.\n"
         " Error key: IPWTH\n"},
        {"IPECO", 9, " ", 0,
         "\n"
         " Unknown ERROR.                 Error number:     9\n"
         "\n"
         " Error key: IPECO\n"},
        {"GRELMO", 1, "X.INP", 123456,
         "\n"
         " Unknown ERROR.                 Error number:     1\n"
         "\n"
         " File: X.INP   Line: *****   Error key: GRELMO\n"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(errorReport(messages, c.key, c.number, c.file, c.line), c.text)
            << c.key << " " << c.number;
    }
    fs::remove(messages);
}

TEST(Errstp, MissingMessageFile) {
    // The directory does not exist either, so opening the file must fail.
    const fs::path missing = fs::temp_directory_path() / "no_such_dir_vorta" / "MODEL.ERR";
    EXPECT_EQ(errorReport(missing, "IPWTH", 3, "UFGA8201.WTH", 7),
              " Could not locate error file:  " + missing.string() +
                  "\n"
                  "\n"
                  " Error while reading input file.\n"
                  "\n"
                  " File: UFGA8201.WTH   Line:     7 Error key: IPWTH\n");
}

TEST(ErrstpDeathTest, EndsWithExitCode99WithoutWaitingForever) {
    // The threadsafe style runs the test binary again for the child instead of carrying on from a
    // plain fork.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // End of input counts as ENTER.
    EXPECT_EXIT(
        {
            if (!std::freopen("/dev/null", "r", stdin)) std::abort();
            ERRSTP("GRELMO", 1, "TRELON35.INP", 0);
        },
        testing::ExitedWithCode(99), "");
}
