// Reading fixed fields under run-time formats, and list-directed reading.
#include <gtest/gtest.h>

#include <bit>
#include <charconv>
#include <optional>
#include <random>
#include <sstream>
#include <string>
#include <variant>
#include <vector>

#include "fortio/fortio.hpp"

namespace {

using fortio::Target;

// A value read into a target of the same type.
using Got = std::variant<int32_t, float, double, std::string, char, bool>;

std::string describe(const Got& g) {
    std::ostringstream out;
    std::visit([&](const auto& v) { out << '[' << v << ']'; }, g);
    return out.str();
}

// Storage for targets of the types of `want`, each starting from a value no
// case expects, so that a target left alone shows.
struct Slots {
    explicit Slots(const std::vector<Got>& want) {
        for (const Got& w : want) {
            values.push_back(std::visit(
                [](const auto& v) -> Got {
                    using T = std::decay_t<decltype(v)>;
                    if constexpr (std::is_same_v<T, std::string>) {
                        return std::string("unset");
                    } else if constexpr (std::is_same_v<T, char>) {
                        return '?';
                    } else if constexpr (std::is_same_v<T, bool>) {
                        return !v;
                    } else {
                        return T(-999);
                    }
                },
                w));
        }
        for (Got& v : values) {
            targets.push_back(std::visit([](auto& x) -> Target { return &x; }, v));
        }
    }
    std::vector<Got> values;
    std::vector<Target> targets;
};

// Records from a text with '\n' between them; nullopt after the last.
struct Records {
    explicit Records(std::optional<std::string> text) {
        if (!text) return;
        std::string line;
        std::istringstream in(*text);
        while (std::getline(in, line)) lines.push_back(line);
        if (!text->empty() && text->back() == '\n') lines.push_back("");
        if (text->empty()) lines.push_back("");
    }
    std::optional<std::string> operator()() {
        if (next == lines.size()) return std::nullopt;
        return lines[next++];
    }
    std::vector<std::string> lines;
    size_t next = 0;
};

struct ReadCase {
    const char* format;
    std::optional<std::string> text;  // records joined by '\n'; nullopt: no record at all
    std::vector<Got> want;            // the targets' types and, when the read succeeds, values
    int stat = fortio::kOk;
    int record = 1;  // the record of the failure, or the number of records read
    int column = 0;  // the first column of a failing field
};

const std::vector<ReadCase> kCases = {
    // F and E: implied decimals, blanks, exponents.
    {"(F5.1)", "  123", {12.3f}},
    {"(F5.1)", " 12.3", {12.3f}},
    {"(F5.1)", "1.234", {1.234f}},  // a point overrides the implied decimals
    {"(F6.2)", " 1 2 3", {1.23f}},
    {"(F5.1)", "     ", {0.0f}},
    {"(F5.1)", "    -", {0.0f}},
    {"(F8.1)", "  1.5E3 ", {1500.0f}},
    {"(F8.1)", "  1.5E+3", {1500.0f}},
    {"(F8.1)", "  1.5D3 ", {1500.0f}},
    {"(F8.1)", "   1.5+3", {1500.0f}},
    {"(F8.1)", "   -2.-1", {-0.2f}},
    {"(E10.3)", "     15E-1", {0.0015f}},
    {"(F10.3)", "       1.1", {1.1}},  // a double target gets the double nearest the text
    {"(BZ,F10.2)", "  1 2 3   ", {102030.0f}},
    {"(F5.1)", "1.2x ", {0.0f}, fortio::kBadField, 1, 1},
    {"(F6.1)", "1.5E  ", {0.0f}, fortio::kBadField, 1, 1},
    {"(F4.1,F4.1)", " 1.0 1.x", {0.0f, 0.0f}, fortio::kBadField, 1, 5},
    {"(F5.1)", "  1.5", {0}, fortio::kTypeMismatch, 1, 1},

    // I: blanks inside ignored, all blank is zero, nothing but digits and a sign.
    {"(I5)", "  1 2", {12}},
    {"(I5)", "     ", {0}},
    {"(I3)", " -7", {-7}},
    {"(BZ,I4)", "  1 ", {10}},
    {"(I5)", " 12.5", {0}, fortio::kBadField, 1, 1},
    {"(2I3)", "  1 x2", {0, 0}, fortio::kBadField, 1, 4},
    {"(I3)", "  -", {0}, fortio::kBadField, 1, 1},
    {"(I12)", " 99999999999", {0}, fortio::kBadField, 1, 1},
    {"(I3)", "  1", {0.0f}, fortio::kTypeMismatch, 1, 1},

    // A takes the columns as they stand; a short record is blank-padded.
    {"(A5)", "abc", {std::string("abc  ")}},
    {"(A3)", "abcdef", {std::string("abc")}},
    {"(A)", "hello world ", {std::string("hello world ")}},  // A alone: the rest of the record
    {"(A1,A)", "xyz", {'x', std::string("yz")}},
    {"(A2,I3)", "ab", {std::string("ab"), 0}},  // past the end: an all-blank field
    {"(2L3,L7)", "  T .F.TRUE.", {true, false, true}},
    {"(L3)", "   ", {false}, fortio::kBadField, 1, 1},

    // Positioning.
    {"(T5,I2,T1,I2,TL2,I2)", "1234567", {56, 12, 12}},
    {"(5X,I2,TR1,I1)", "xxxxx12y3", {12, 3}},
    {"(29X,A1,4(1X,I5))",
     "                             *     1    22   333  4444",
     {'*', 1, 22, 333, 4444}},

    // Records: '/' reads the next one, reversion too; more descriptors than
    // targets ends the read.
    {"(I2/I2)", " 1\n 2", {1, 2}, fortio::kOk, 2},
    {"(I2/I2)", " 1\n x", {0, 0}, fortio::kBadField, 2, 1},
    {"(I2/I2)", " 1", {0, 0}, fortio::kEnd, 2},
    {"(I2)", " 1\n 2\n 3", {1, 2, 3}, fortio::kOk, 3},
    {"(I2,(2I1))", "10123\n456", {10, 1, 2, 4, 5}, fortio::kOk, 2},
    {"(3I2)", " 1 2xx", {1, 2}},  // the bad third field is never reached
    {"(I5)", std::nullopt, {0}, fortio::kEnd, 1},
};

TEST(FormatRead, TableOfFormatsTextsAndValues) {
    for (const ReadCase& c : kCases) {
        SCOPED_TRACE(std::string("format ") + c.format + " text [" + c.text.value_or("<none>") +
                     "]");
        Slots slots(c.want);
        Records records(c.text);
        const fortio::ReadResult r = fortio::read(c.format, std::ref(records), slots.targets);
        EXPECT_EQ(r.stat, c.stat);
        EXPECT_EQ(r.record, c.record);
        EXPECT_EQ(r.column, c.column);
        if (c.stat != fortio::kOk) continue;
        for (size_t k = 0; k < c.want.size(); ++k) {
            EXPECT_EQ(slots.values[k], c.want[k])
                << "target " << k << " got " << describe(slots.values[k]) << " want "
                << describe(c.want[k]);
        }
    }
}

TEST(FormatRead, FailureReportsFieldText) {
    int32_t a = 0;
    int32_t b = 0;
    const fortio::ReadResult r = fortio::readRecord("(2I3)", "  1 x2", {&a, &b});
    EXPECT_EQ(r.stat, fortio::kBadField);
    EXPECT_EQ(r.column, 4);
    EXPECT_EQ(r.text, " x2");
    EXPECT_EQ(a, 1);
    EXPECT_FALSE(r);
}

TEST(FormatRead, ParseRealAndIntAsFixedFields) {
    EXPECT_EQ(fortio::parseReal("  123", 1), 12.3);
    EXPECT_EQ(fortio::parseReal(" -1.5E2"), -150.0);
    EXPECT_EQ(fortio::parseReal("    "), 0.0);
    EXPECT_EQ(fortio::parseReal("1.5 x"), std::nullopt);
    EXPECT_EQ(fortio::parseInt(" 1 2 "), 12);
    EXPECT_EQ(fortio::parseInt("  -40"), -40);
    EXPECT_EQ(fortio::parseInt("  4.0"), std::nullopt);
    EXPECT_EQ(fortio::padTo("abc", 5), "abc  ");
    EXPECT_EQ(fortio::padTo("abcdef", 2), "ab");
}

// Plain decimal fields ("-12.345", "  007", "3.") are read by a shortcut;
// every value must be the one a full decimal conversion gives, for float
// and double targets, with and without implied decimals.
TEST(FormatRead, PlainDecimalFieldsAreTheCorrectlyRoundedValue) {
    std::mt19937_64 rng(20261227);
    std::uniform_int_distribution<int> digitCount(1, 19), digit(0, 9), pointAt(-1, 19),
        implied(0, 4), coin(0, 1);
    for (int n = 0; n < 500000; ++n) {
        std::string text = coin(rng) ? "-" : "";
        const int count = digitCount(rng);
        const int at = pointAt(rng);
        for (int k = 0; k < count; ++k) {
            if (k == at) text += '.';
            text += static_cast<char>('0' + digit(rng));
        }
        if (at == count) text += '.';
        const int d = implied(rng);
        const bool point = text.find('.') != std::string::npos;
        // The same value spelt with an exponent, which takes the full path.
        int fraction = point ? static_cast<int>(text.size() - text.find('.') - 1) : d;
        std::string digits;
        for (char c : text) {
            if (c != '.') digits += c;
        }
        const std::string full = digits + "e" + std::to_string(-fraction);
        float wantF = 0;
        double wantD = 0;
        std::from_chars(full.data(), full.data() + full.size(), wantF);
        std::from_chars(full.data(), full.data() + full.size(), wantD);
        const std::string field = std::string(3, ' ') + text;
        const std::string f = "(F" + std::to_string(field.size()) + "." + std::to_string(d) + ")";
        float gotF = -1;
        double gotD = -1;
        ASSERT_TRUE(fortio::readRecord(f, field, {&gotF})) << field;
        ASSERT_TRUE(fortio::readRecord(f, field, {&gotD})) << field;
        ASSERT_EQ(std::bit_cast<uint32_t>(gotF), std::bit_cast<uint32_t>(wantF))
            << field << " " << f;
        ASSERT_EQ(std::bit_cast<uint64_t>(gotD), std::bit_cast<uint64_t>(wantD))
            << field << " " << f;
    }
}

// List-directed input over three records: blanks and commas, null values,
// repeats, quoted and plain strings, and a slash that ends the read.
TEST(ListRead, ValuesAcrossRecords) {
    Records records(
        std::optional<std::string>("  3, -2.5 ,,'it''s a' 2*7\n"
                                   "1.E3  2*  word , T \"say \"\"x\"\"\"\n"
                                   "  'last' / 99"));
    int32_t a = 0, c = 11, e = 0, f = 0, h = 21, i = 22, m = 33;
    double b = 0;
    float g = 0;
    std::string d, j, l, q;
    bool k = false;
    const fortio::ReadResult r = fortio::readList(
        std::ref(records), {&a, &b, &c, &d, &e, &f, &g, &h, &i, &j, &k, &q, &l, &m});
    ASSERT_EQ(r.stat, fortio::kOk);
    EXPECT_EQ(a, 3);
    EXPECT_EQ(b, -2.5);
    EXPECT_EQ(c, 11);  // ",," leaves it alone
    EXPECT_EQ(d, "it's a");
    EXPECT_EQ(e, 7);
    EXPECT_EQ(f, 7);
    EXPECT_EQ(g, 1000.0f);
    EXPECT_EQ(h, 21);  // "2*" is two null values
    EXPECT_EQ(i, 22);
    EXPECT_EQ(j, "word");
    EXPECT_TRUE(k);
    EXPECT_EQ(q, "say \"x\"");
    EXPECT_EQ(l, "last");
    EXPECT_EQ(m, 33);  // after the slash
    EXPECT_EQ(records.next, 3u);
}

TEST(ListRead, StopsAtTheLastTargetWithoutReadingFurther) {
    Records records(std::optional<std::string>("1 2 3\n4"));
    int32_t a = 0, b = 0;
    ASSERT_TRUE(fortio::readList(std::ref(records), {&a, &b}));
    EXPECT_EQ(b, 2);
    EXPECT_EQ(records.next, 1u);  // the rest of the record is skipped by the caller
}

TEST(ListRead, LeadingCommaEndOfFileAndBadValue) {
    {
        Records records(std::optional<std::string>(",5\n"));
        int32_t a = 8, b = 0, c = 0;
        const fortio::ReadResult r = fortio::readList(std::ref(records), {&a, &b, &c});
        EXPECT_EQ(r.stat, fortio::kEnd);
        EXPECT_EQ(a, 8);
        EXPECT_EQ(b, 5);
    }
    {
        Records records(std::optional<std::string>("1\n  2 2.5"));
        int32_t a = 0, b = 0, c = 0;
        const fortio::ReadResult r = fortio::readList(std::ref(records), {&a, &b, &c});
        EXPECT_EQ(r.stat, fortio::kBadField);
        EXPECT_EQ(r.record, 2);
        EXPECT_EQ(r.column, 5);
        EXPECT_EQ(r.text, "2.5");
    }
    {
        Records records(std::nullopt);
        int32_t a = 0;
        EXPECT_EQ(fortio::readList(std::ref(records), {&a}).stat, fortio::kEnd);
    }
}

}  // namespace
