// Writing under run-time formats: field widths, rounding, overflow, positioning,
// record control and reversion.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <random>
#include <stdexcept>
#include <string>
#include <vector>

#include "fortio/fortio.hpp"

namespace {

using fortio::Value;

struct WriteCase {
    const char* format;
    std::vector<Value> values;
    std::string expected;  // records joined by '\n'
};

const float kInf = std::numeric_limits<float>::infinity();

// Values are float unless written otherwise: the programs' REALs are 32-bit
// and are printed from the float itself.
const std::vector<WriteCase> kCases = {
    // Iw and Iw.m: right-justified, the minus needs room, too wide is stars.
    {"(I5)", {42}, "   42"},
    {"(I5)", {-42}, "  -42"},
    {"(I2)", {-9}, "-9"},
    {"(I3)", {999}, "999"},
    {"(I3)", {1000}, "***"},
    {"(I3)", {-100}, "***"},
    {"(I11)", {std::numeric_limits<int32_t>::min()}, "-2147483648"},
    {"(I5.3)", {7}, "  007"},
    {"(I5.3)", {-7}, " -007"},
    {"(I3.3)", {-7}, "***"},
    {"(I5.0)", {0}, "     "},
    {"(I5.0)", {3}, "    3"},
    {"(I0)", {-123}, "-123"},
    {"(I5)", {2.5f}, "*****"},  // a REAL under I does not suit: stars
    {"(SP,I4,S,I3)", {3, 3}, "  +3  3"},

    // Fw.d rounds the exact binary value, halves away from zero.
    {"(F5.1)", {0.25f}, "  0.3"},   // exactly 0.25: the half goes up
    {"(F5.1)", {0.35f}, "  0.3"},   // the float is 0.34999999403953552
    {"(F5.1)", {0.35}, "  0.3"},    // the double is 0.34999999999999997
    {"(F5.1)", {-0.25f}, " -0.3"},  // away from zero on the negative side
    {"(F5.2)", {0.125f}, " 0.13"},
    {"(F4.1)", {-0.05}, "-0.1"},     // the double is -0.050000000000000003
    {"(F6.1)", {99.96f}, " 100.0"},  // the carry adds a digit
    {"(F4.1)", {99.96f}, "****"},
    {"(F10.7)", {0.1f}, " 0.1000000"},
    {"(F12.9)", {0.1f}, " 0.100000001"},  // the float's own digits
    {"(F12.9)", {0.1}, " 0.100000000"},
    {"(F5.0)", {12.0f}, "  12."},
    {"(F6.2)", {3}, "  3.00"},  // an integer under F is written as its value
    {"(F10.2)", {1.0e7f}, "**********"},
    // The zero before the point only when there is room for it.
    {"(F4.2)", {0.5f}, "0.50"},
    {"(F5.4)", {0.275f}, ".2750"},
    {"(F5.3)", {-0.5f}, "-.500"},
    {"(F6.3)", {-0.5f}, "-0.500"},
    {"(F4.3)", {-0.5f}, "****"},
    {"(F5.0)", {-0.4f}, "  -0."},
    {"(F1.0)", {0.4f}, "*"},  // a lone point is no number
    // A negative value that rounds to zero keeps its minus.
    {"(F5.1)", {-0.04f}, " -0.0"},
    {"(F6.2)", {kInf}, "   Inf"},
    {"(F9.2)", {-kInf}, "-Infinity"},
    {"(1PF8.2)", {1.235f}, "   12.35"},
    {"(F8.3)", {std::string_view("1.5")}, "********"},

    // Ew.d: 0.ddddE+xx, three-digit exponents drop the letter, kP shifts.
    {"(E12.4)", {1234.5f}, "  0.1235E+04"},
    {"(E12.4)", {-1234.5f}, " -0.1235E+04"},
    {"(E10.4)", {1234.5f}, "0.1235E+04"},
    {"(E9.4)", {1234.5f}, ".1235E+04"},
    {"(E8.4)", {1234.5f}, "********"},
    {"(E12.4)", {1.234e100}, "  0.1234+101"},
    {"(E12.4)", {1.0e-30}, "  0.1000E-29"},
    {"(E12.4)", {0.0f}, "  0.0000E+00"},
    {"(E8.1)", {0.96f}, " 0.1E+01"},
    {"(E12.4E3)", {1234.5f}, " 0.1235E+004"},
    {"(D12.4)", {1234.5}, "  0.1235D+04"},
    {"(1PE12.4)", {1234.5f}, "  1.2345E+03"},
    {"(1P,E12.4)", {0.0f}, "  0.0000E+00"},

    // Gw.d: F with four trailing blanks in range, E outside it.
    {"(G12.4)", {12.345f}, "   12.35    "},
    {"(G12.4)", {0.0f}, "   0.000    "},
    {"(G12.4)", {99999.0f}, "  0.1000E+06"},
    {"(G6.1)", {7}, "     7"},

    // Aw right-justifies a shorter text and keeps the left of a longer one.
    {"(A5)", {"ab"}, "   ab"},
    {"(A3)", {"abcdef"}, "abc"},
    {"(A)", {"abc  "}, "abc  "},
    {"(A1,A,A3)", {'x', "yz", 'w'}, "xyz  w"},
    {"(A4)", {7}, "****"},
    {"(L3,L1)", {true, false}, "  TF"},

    // Positioning: later characters overwrite, trailing skips are not written.
    {"(I3,2X)", {5}, "  5"},
    {"(I3,2X,A1)", {5, "x"}, "  5  x"},
    {"(I3,T10,I2,TL5,I2)", {1, 2, 3}, "  1    3  2"},
    {"('abcdef',TL4,'XY')", {}, "abXYef"},
    {"(T5,'B',T1,'A')", {}, "A   B"},
    {"(TR3,'x',3X)", {}, "   x"},
    {"('ab',TL5,'c')", {}, "cb"},
    {"(29X,A1,4(1X,I5))",
     {"*", 1, 22, 333, 4444},
     "                             *     1    22   333  4444"},

    // Records, groups and reversion.
    {"(I2/I2)", {1, 2}, " 1\n 2"},
    {"(I2,2/I2)", {1, 2}, " 1\n\n 2"},
    {"(1X,I2/)", {1, 2}, "  1\n\n  2\n"},
    {"(I3)", {1, 2, 3}, "  1\n  2\n  3"},
    {"(1X,A5,1X,F5.1,3(1X,F5.2),/,7X,A)",
     {"MAIZE", 12.25f, 0.125f, 1.0f, -0.5f, "notes"},
     " MAIZE  12.3  0.13  1.00 -0.50\n       notes"},
    {"(I2,2(1X,I2,'/'))", {1, 2, 3, 4, 5, 6, 7}, " 1  2/  3/\n  4/  5/\n  6/  7/"},
    {"('x',(I2))", {1, 2}, "x 1\n 2"},
    {"(1X,2(I1,2(A1)))", {1, "a", "b", 2, "c", "d"}, " 1ab2cd"},
    {"('*RUN ',I3,2X,A25)", {7, "SAMPLE"}, "*RUN   7                     SAMPLE"},

    // Output stops at the first data descriptor without a value; ':' stops
    // at once.
    {"(I2,' and ',I2,' end')", {1}, " 1 and "},
    {"(2(I2,1X),'end')", {1, 2}, " 1  2 end"},
    {"(2(I2,1X),:,'end')", {1, 2}, " 1  2"},
    {"(I5)", {}, ""},
    {"('title')", {}, "title"},
    // Nothing to revert to that takes a value: the values left are dropped.
    {"('title')", {1}, "title"},
    {"(I2,(' x'))", {1, 2}, " 1 x"},

    // Literals, Hollerith, blanks and case in the format text.
    {"('it''s',1X,\"say \"\"hi\"\"\")", {}, "it's say \"hi\""},
    {"(\"don't\")", {}, "don't"},
    {"(5Hab cd,I2)", {3}, "ab cd 3"},
    {"( 1 x , i 3 , f 5 . 1 )", {5, 1.5f}, "   5  1.5"},
    {"(1X I2 'a')", {4}, "  4a"},
};

TEST(FormatWrite, TableOfFormatsValuesAndTexts) {
    for (const WriteCase& c : kCases) {
        EXPECT_EQ(fortio::write(c.format, c.values), c.expected) << "format " << c.format;
    }
}

TEST(FormatWrite, RecordsAndConvenienceForm) {
    EXPECT_EQ(fortio::writeRecords("(I2/'x'/)", {5}), (std::vector<std::string>{" 5", "x", ""}));
    EXPECT_EQ(fortio::fmt("(I5,F6.2,1X,A)", 3, 1.5f, "ok"), "    3  1.50 ok");
}

TEST(FormatWrite, BadFormatTextThrows) {
    for (const char* bad :
         {"I5", "", "(I5", "(Q5)", "(F5)", "(E10)", "(I)", "(0I5)", "(2'ab')", "('abc)", "(A0)",
          "(T0)", "(E0.2)", "(L)", "(3T5)", "(BX)", "(-I5)", "(4HAB)"}) {
        EXPECT_THROW(fortio::write(bad, {1}), std::invalid_argument) << "format " << bad;
    }
}

TEST(FormatWrite, FormatsTooLongToWriteOutFollowTheSameRules) {
    // Thousands of repeated descriptors: the interpreter walks the groups
    // instead of a written-out list, with the same stop and reversion.
    std::vector<Value> values;
    for (int32_t k = 0; k < 5; ++k) values.emplace_back(k);
    EXPECT_EQ(fortio::write("(3000I2)", values), " 0 1 2 3 4");
    EXPECT_EQ(fortio::write("(I1,2(1500(I1),'|'))", values), "01234");
    EXPECT_EQ(fortio::write("(I1,'a',2(2000I1,:,'b'))", values), "0a1234");
    EXPECT_EQ(fortio::write("('<',I1,1500(I1,:,'.'),'>')", {int32_t{7}, int32_t{8}}), "<78");
    // Reversion to the last top-level group of a long format.
    std::vector<Value> many;
    for (int32_t k = 0; k < 3003; ++k) many.emplace_back(k % 10);
    std::string want = "0";
    for (int32_t k = 1; k < 3001; ++k) want += std::to_string(k % 10);
    want += "\n" + std::to_string(3001 % 10) + std::to_string(3002 % 10);
    EXPECT_EQ(fortio::write("(I1,3000(I1))", many), want);
}

TEST(FormatWrite, CompiledOnceAndCached) {
    const fortio::Format& first = fortio::Format::compile("(1X,I3,F8.2)");
    EXPECT_EQ(&first, &fortio::Format::compile(std::string("(1X,I3,F8.2)")));
    EXPECT_EQ(first.text(), "(1X,I3,F8.2)");
}

// The writer takes F fields by scaled integer rounding when that is sure to
// give the text of the exact decimal expansion.  Held equal to the exact
// path on random values of every magnitude the outputs see, on values next
// to a half in the last decimal (where a rounding of the product would
// show), on exact halves, and on doubles; widths 0 to 14, 0 to 10 decimals,
// with and without SP.
TEST(FormatWrite, FastFixedFieldsAreTheExactExpansion) {
    std::mt19937_64 rng(20261226);
    std::uniform_real_distribution<double> magnitude(-8.0, 9.0);
    std::uniform_int_distribution<int> width(0, 14), sign(0, 1), kind(0, 3);
    std::uniform_int_distribution<int64_t> counter(0, 9999999);
    constexpr int kValues = 2000000;
    int fast = 0, compared = 0;
    for (int n = 0; n < kValues; ++n) {
        const int w = width(rng);
        const int d = std::uniform_int_distribution<int>(0, std::min(10, std::max(w - 1, 0)))(rng);
        double v = 0;
        switch (kind(rng)) {
            case 0:  // a float of any magnitude
                v = static_cast<float>(std::pow(10.0, magnitude(rng)));
                break;
            case 1:  // the float nearest to a half in the last decimal
                v = static_cast<float>((static_cast<double>(counter(rng)) + 0.5) /
                                       std::pow(10.0, d));
                break;
            case 2:  // an exact binary half, quarter, eighth ...
                v = std::ldexp(static_cast<double>(2 * counter(rng) + 1),
                               -std::uniform_int_distribution<int>(1, 12)(rng));
                break;
            default:  // a double
                v = std::pow(10.0, magnitude(rng));
                break;
        }
        if (sign(rng)) v = -v;
        const bool plus = n % 7 == 0;
        const std::optional<std::string> got = fortio::detail::fixedFast(v, w, d, plus);
        if (!got) continue;
        ++fast;
        const std::string want = fortio::detail::fixedExact(v, w, d, plus);
        ++compared;
        if (*got != want) {
            ADD_FAILURE() << "F" << w << "." << d << (plus ? " with SP" : "") << " of "
                          << std::hexfloat << v << ": fast [" << *got << "], exact [" << want
                          << "]";
            if (compared - fast > 20) break;
        }
    }
    // The fast path takes nearly every value; the exact one only the few
    // next to a half and those too large for the scaled integer.
    EXPECT_GT(fast, kValues * 85 / 100);

    // Values the fast path must leave to the exact one, and zero.
    EXPECT_FALSE(fortio::detail::fixedFast(0.125, 6, 2));
    EXPECT_FALSE(fortio::detail::fixedFast(1e300, 8, 2));
    EXPECT_FALSE(fortio::detail::fixedFast(std::numeric_limits<double>::infinity(), 8, 2));
    EXPECT_EQ(fortio::detail::fixedFast(-0.0, 5, 1), std::optional<std::string>(" -0.0"));
    EXPECT_EQ(fortio::detail::fixedFast(0.0, 0, 0), std::optional<std::string>("0."));
}

}  // namespace
