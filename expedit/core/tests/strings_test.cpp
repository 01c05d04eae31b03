/*
 * Checks the trimming, the blank test and the bounded copy on plain strings, then on Text fields
 * of fixed capacity, where the capacity cuts the result as well. The tables hold the edge cases:
 * line feeds, empty input, and starts outside the text.
 */
#include <gtest/gtest.h>

#include "expedit/core/strings.hpp"

using namespace expedit;

// The functions change their argument, so each gets its own copy. ltrim takes off blanks but no
// line feed: three blanks and a line feed leave the line feed, although blankStr calls the same
// text blank.
TEST(EditorStrings, TrimCutsAtTheLastLineFeedThenTrailingBlanks) {
    struct Case {
        std::string in, trimmed, lefttrimmed;
        int blank;
    };
    const Case cases[] = {
        {"IR001   ", "IR001", "IR001   ", 0},
        {"  SA011\n", "  SA011", "SA011\n", 0},
        {"line one\nline two  \n", "line one\nline two", "line one\nline two  \n", 0},
        {"code  \r\n", "code", "code  \r\n", 0},  // a DOS line end
        {"   \n", "", "\n", 1},
        {"\n", "", "\n", 1},
        {"", "", "", 1},
        {"    ", "", "", 1},
        {" a b ", " a b", "a b ", 0},
    };
    for (const auto& c : cases) {
        std::string t = c.in;
        trim(t);
        EXPECT_EQ(t, c.trimmed) << '"' << c.in << '"';
        std::string l = c.in;
        ltrim(l);
        EXPECT_EQ(l, c.lefttrimmed) << '"' << c.in << '"';
        std::string b = c.in;
        EXPECT_EQ(blankStr(b), c.blank) << '"' << c.in << '"';
        EXPECT_EQ(b, c.trimmed) << "blankStr trims in place";
    }
}

TEST(EditorStrings, SubstrStopsAtTheEndOrALineFeed) {
    struct Case {
        std::string source;
        int start, length;
        std::string expected;
    };
    const Case cases[] = {
        {"*SOIL ANALYSIS", 1, 4, "SOIL"},
        {"ABC", 1, 10, "BC"},    // shorter than the length: up to its end
        {"AB\nCD", 0, 5, "AB"},  // a line feed ends the copy
        {"ABC", 3, 2, ""},       // start at the end
        {"ABC", 7, 2, ""},       // start past the end
        {"ABC", -1, 2, ""},
        {"ABC", 0, 0, ""},
    };
    for (const auto& c : cases) {
        // Old content shows that the target is replaced even when nothing is copied, as for start
        // -1 or length 0.
        std::string target = "old text";
        substr(c.source, c.start, c.length, target);
        EXPECT_EQ(target, c.expected) << c.source << " " << c.start << " " << c.length;
    }
}

TEST(EditorStrings, TextFieldsKeepTheirCapacity) {
    Text<5> code = "IR001XYZ";
    EXPECT_EQ(code, "IR001");
    Text<5> date = std::string("  155   ");
    trim(date);
    EXPECT_EQ(date, "  155");
    ltrim(date);
    EXPECT_EQ(date, "155");
    Text<8> target;
    // Twenty characters are asked for, the source has 14, and the target keeps 8.
    substr("GAINESVILLE FL", 0, 20, target);
    EXPECT_EQ(target, "GAINESVI");
    Text<3> blanks = "   ";
    EXPECT_EQ(blankStr(blanks), 1);
    EXPECT_TRUE(blanks.empty());
}
