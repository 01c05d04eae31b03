// The clean-up after a level form: unused levels go, the levels are
// numbered again and the treatments follow.
#include <gtest/gtest.h>

#include <vector>

#include "expedit/editors/levelform.hpp"

namespace {

using expedit::cultivar;
using expedit::trt;

std::list<cultivar> levels(const std::vector<int16_t>& numbers) {
    std::list<cultivar> out;
    for (int16_t n : numbers) {
        cultivar c;
        c.level = n;
        c.CNAME = "NAME " + std::to_string(out.size() + 1);
        out.push_back(c);
    }
    return out;
}
std::list<trt> treatments(const std::vector<int16_t>& cu) {
    std::list<trt> out;
    for (int16_t c : cu) {
        trt t;
        t.CU = c;
        out.push_back(t);
    }
    return out;
}
std::vector<int16_t> cu(const std::list<trt>& trts) {
    std::vector<int16_t> out;
    for (const trt& t : trts) out.push_back(t.CU);
    return out;
}
std::vector<int16_t> numbers(const std::list<cultivar>& l) {
    std::vector<int16_t> out;
    for (const cultivar& c : l) out.push_back(c.level);
    return out;
}

TEST(LevelCleanUp, RenumberingAndTheTreatments) {
    const struct {
        std::vector<int16_t> levels, before, after;
    } cases[] = {
        {{2, 3, 5}, {2, 0, 5, 3}, {1, 0, 3, 2}},
        {{1, 2, 3}, {1, 2, 3}, {1, 2, 3}},
        // Two levels read with one number: the treatments follow the first,
        // and the second takes a number of its own.
        {{1, 1, 2}, {1, 2, 1}, {1, 3, 1}},
        // A treatment naming no level keeps its number.
        {{4}, {4, 7}, {1, 7}},
    };
    for (const auto& c : cases) {
        auto l = levels(c.levels);
        auto t = treatments(c.before);
        expedit::reNumLevels(l, t, &trt::CU);
        EXPECT_EQ(cu(t), c.after);
        std::vector<int16_t> expected;
        for (size_t i = 1; i <= c.levels.size(); ++i) expected.push_back(static_cast<int16_t>(i));
        EXPECT_EQ(numbers(l), expected);
    }
}

TEST(LevelCleanUp, AnUnusedLevelGoes) {
    auto l = levels({1, 2, 3});
    const auto t = treatments({1, 3});
    expedit::delDuplLevel(l, t, &trt::CU, int16_t{1});
    EXPECT_EQ(numbers(l), (std::vector<int16_t>{1, 2, 3}));  // still used
    expedit::delDuplLevel(l, t, &trt::CU, int16_t{2});
    EXPECT_EQ(numbers(l), (std::vector<int16_t>{1, 3}));
    EXPECT_EQ(l.back().CNAME, "NAME 3");
}

}  // namespace
