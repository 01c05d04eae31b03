// The coefficient calculator's handler of file errors: each error number
// with and without a current file.
#include "coeff/coeffit_errors.hpp"

#include <gtest/gtest.h>

#include "fixture.hpp"

namespace {

using namespace coeff;

class FileErrors : public coefftest::ToolTest {};

TEST_F(FileErrors, EachCaseOfTheHandler) {
    struct Case {
        int error;
        const char* current;
        const char* status;
        const char* row22;
        const char* row23;
        // With toMain and ends both false, onError returns and the caller carries on. closed tells
        // whether the handler called the function it was given, which here goes with the return to
        // the main menu.
        bool toMain, ends, closed;
    } cases[] = {
        {runerror::kAlreadyOpen, "GENO.DIR", "FILE OPEN", "  ERROR - File GENO.DIR already open.",
         "  Press ENTER to continue.", false, false, false},
        {runerror::kFileNotFound, "EXP.LST", "", "  ERROR - File EXP.LST does not exist.",
         "  Press ENTER to return to the main menu.", true, false, true},
        {runerror::kFileNotFound, "", "NO FILE", "", "", false, false, false},
        {runerror::kPathNotFound, "", "", "", "", false, true, false},
        {runerror::kBadFileName, "GENO.DIR", "", "", "", false, true, false},
        {61, "GENO.DIR", "", "", "", false, false, false},  // any other error: on
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.error);
        // The single Enter answers the prompt of row 23; the cases without a prompt do not need
        // it.
        Console& con = console(Tool::Coeffit, "Enter\n");
        bool closed = false;
        FileErrorHandler handler(con, [&] { closed = true; });
        handler.currentFile = c.current;
        bool toMain = false, ends = false;
        try {
            handler.onError(c.error);
        } catch (const ReturnToMain&) {
            toMain = true;
        } catch (const End& e) {
            // Only exit code 1 counts, so an End with another code leaves ends false and fails the
            // case.
            ends = e.code == 1;
        }
        EXPECT_EQ(toMain, c.toMain);
        EXPECT_EQ(ends, c.ends);
        EXPECT_EQ(closed, c.closed);
        // The handler is built outside the try block, so its status can be checked after a throw
        // too.
        EXPECT_EQ(handler.status, c.status);
        if (c.ends) {
            EXPECT_EQ(row(5), "    ERROR " + std::to_string(c.error) + " HAS OCCURRED");
            EXPECT_EQ(row(6), "    MOST LIKELY A NON EXISTENT DIRECTORY HAS BEEN SPECIFIED");
        } else {
            // Empty texts check that nothing was drawn: error 61, or a file not found while no
            // current file is set, passes without a message.
            EXPECT_EQ(row(22), c.row22);
            EXPECT_EQ(row(23), c.row23);
        }
    }
}

}  // namespace
