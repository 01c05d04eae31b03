/*
 * Checks number parsing, table interpolation, upper-casing and the terminal control strings
 * against literal expected results; the tests share no state.
 */
#include <sstream>

#include <gtest/gtest.h>

#include "simframe/core/small.hpp"

using namespace simframe;

// Flag -1 marks a readable number and 1 a rejected text, which still yields the digits before the
// offending character: "1.2.3" gives 1.2. Blanks between digits are skipped.
TEST(Small, TxtnumAnswers) {
    struct Case {
        const char* text;
        float value;
        float flag;
    };
    const Case cases[] = {
        {"  12.5   ", 12.5f, -1.0f}, {"-0.25", -0.25f, -1.0f}, {"+7", 7.0f, -1.0f},
        {"1 2", 12.0f, -1.0f},       {"", 0.0f, 1.0f},         {"      ", 0.0f, 1.0f},
        {"3-", 3.0f, 1.0f},          {"1.2.3", 1.2f, 1.0f},    {"12a", 12.0f, 1.0f},
        {"-", 0.0f, -1.0f},          {".", 0.0f, -1.0f},       {"  - 4 . 5", -4.5f, -1.0f},
        {".5", 0.5f, -1.0f},         {"x", 0.0f, 1.0f},        {"-+3", 0.0f, 1.0f},
        // Ten digits and more are a large number (out of every answer's
        // range), not a wrapped one.
        {"4294967297", 4294967297.0f, -1.0f},
        {"-12345678901234", -12345678901234.0f, -1.0f},
        {"99999999999.5", 99999999999.5f, -1.0f},
    };
    for (const auto& c : cases) {
        std::string text = c.text;
        // No case expects these starting values, so an output left unset fails.
        float value = -1.0f, flag = 0.0f;
        TXTNUM(text, value, flag);
        EXPECT_FLOAT_EQ(value, c.value) << '"' << c.text << '"';
        EXPECT_EQ(flag, c.flag) << '"' << c.text << '"';
        // The text comes back as 80 blanks whatever its length, hence a fresh copy per case.
        EXPECT_EQ(text, std::string(80, ' ')) << '"' << c.text << '"';
    }
}

TEST(Small, TabintInterpolatesAndExtrapolates) {
    const float x[] = {0.0f, 10.0f, 20.0f};
    const float y[] = {0.0f, 1.0f, 4.0f};
    struct Case {
        float x, y;
    };
    // At 15, 1 + 3 x 5/10 = 2.5; beyond the ends the outer segment's slope continues, so 25 gives
    // 4 + 0.3 x 5 = 5.5.
    for (const Case c : {Case{15.0f, 2.5f}, Case{25.0f, 5.5f}, Case{-10.0f, -1.0f},
                         Case{10.0f, 1.0f}, Case{0.0f, 0.0f}, Case{20.0f, 4.0f}}) {
        EXPECT_FLOAT_EQ(TABINT(y, x, c.x, 3), c.y) << c.x;
    }
}

TEST(Small, UpcharAndScreen) {
    EXPECT_EQ(UPCHAR('q'), 'Q');
    EXPECT_EQ(UPCHAR('5'), '5');
    EXPECT_EQ(UPCHAR('Q'), 'Q');
    // The character just after 'z' guards the range's upper bound.
    EXPECT_EQ(UPCHAR('{'), '{');

    std::ostringstream out;
    CLRSCR(out);
    EXPECT_EQ(out.str(), " \x1b[2J\x1b[H\n\n\n\n\n\n\n");
    out.str("");
    CLRHOM(out);
    EXPECT_EQ(out.str(), " \x1b[2J\n \x1b[0;0H\n");
    out.str("");
    // The row is text, so its leading zero reaches the sequence.
    CURSET("05", out);
    EXPECT_EQ(out.str(), " \x1b[05;0H\n");
}
