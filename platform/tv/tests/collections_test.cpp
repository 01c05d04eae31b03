// Collections: insertion order, sorting bytewise, duplicates.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tv/collections.hpp"

namespace {

using namespace tv;

// Checks the sorted and the unsorted string collection directly, with no application running. The
// sorted one places each text by its bytes and consults its duplicates flag on insertion; the
// unsorted one leaves texts where they were put. items() copies a collection out by index, so that
// one comparison covers both content and order.
template <class C>
std::vector<std::string> items(const C& c) {
    std::vector<std::string> out;
    for (int i = 0; i < c.getCount(); ++i) out.push_back(c.at(i));
    return out;
}

TEST(StringCollection, SortsBytewiseAndKeepsOneOfEqualTextsUnlessDuplicatesAreOn) {
    struct Case {
        bool duplicates;
        std::vector<std::string> in, out;
    } cases[] = {
        {false, {"UFGA8201", "IBWA8101", "UFGA8201", "CCPA7601"}, {"CCPA7601", "IBWA8101", "UFGA8201"}},
        {true, {"UFGA8201", "IBWA8101", "UFGA8201", "CCPA7601"}, {"CCPA7601", "IBWA8101", "UFGA8201", "UFGA8201"}},
        // Bytewise: upper case before lower case, PC codes above 127 last,
        // a prefix before its longer texts.
        {false, {"b", "B", "\x82t\x82", "a", "ab", ""}, {"", "B", "a", "ab", "b", "\x82t\x82"}},
    };
    for (const Case& c : cases) {
        TStringCollection s(20, 5);
        // Set before the first insert, so that it governs the whole input.
        s.duplicates = c.duplicates;
        for (const auto& t : c.in) s.insert(t);
        EXPECT_EQ(items(s), c.out);
    }
}

TEST(StringCollection, SearchGivesTheIndexOfAnEqualTextOrWhereItWouldStand) {
    TStringCollection s;
    // Sorted, these stand as MZ 0, PN 1, SB 2, WH 3; the indexes below refer to that order.
    for (const char* t : {"MZ", "SB", "PN", "WH"}) s.insert(t);
    int i = -1;
    EXPECT_TRUE(s.search("SB", i));
    EXPECT_EQ(i, 2);
    // RI belongs between PN and SB, so it gives 2 just as the hit on SB did. Only the return value
    // tells a hit from a miss.
    EXPECT_FALSE(s.search("RI", i));
    EXPECT_EQ(i, 2);
    EXPECT_FALSE(s.search("ZZ", i));
    // Past the last text the place equals the count.
    EXPECT_EQ(i, 4);
    EXPECT_EQ(s.indexOf("WH"), 3);
    EXPECT_EQ(s.indexOf("BA"), -1);
    EXPECT_EQ(s.insert("PN"), -1);  // kept once
    // The flag can change on a filled collection: the next PN goes in beside the first and the
    // count rises from 4 to 5.
    s.duplicates = true;
    s.insert("PN");
    EXPECT_TRUE(s.search("PN", i));
    EXPECT_EQ(i, 1);  // the first of the equal ones
    EXPECT_EQ(s.getCount(), 5);
}

TEST(Collection, KeepsTheOrderOfInsertionAndChecksIndexes) {
    TUnsortedStringCollection c(2, 2);
    for (const char* t : {"zeta", "alpha", "alpha", "mu"}) c.insert(t);
    EXPECT_EQ(items(c), (std::vector<std::string>{"zeta", "alpha", "alpha", "mu"}));
    c.atInsert(0, "first");
    // After the insertion at 0, index 2 is the first of the two alphas.
    c.atRemove(2);
    EXPECT_EQ(items(c), (std::vector<std::string>{"first", "zeta", "alpha", "mu"}));
    EXPECT_EQ(c.indexOf("mu"), 3);
    // Four items remain, so the last index that can be removed is 3.
    EXPECT_THROW(c.atRemove(4), std::out_of_range);
    EXPECT_THROW(c.atInsert(6, "x"), std::out_of_range);
    EXPECT_THROW(c.at(-1), std::out_of_range);
    const std::string* found = c.firstThat([](const std::string& s) { return s.size() == 2; });
    // No match would give a null pointer, so the test must stop here before reading through it.
    ASSERT_NE(found, nullptr);
    EXPECT_EQ(*found, "mu");
    c.removeAll();
    EXPECT_EQ(c.getCount(), 0);
}

}  // namespace
