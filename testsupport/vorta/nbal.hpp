// Reading the season blocks of a nitrogen balance file (NBAL.OUT) back into
// numbers, and checking that each block adds up: the soil lines to their
// totals and the plant's components to what the plant received.
#pragma once

#include <cctype>
#include <cmath>
#include <cstdlib>
#include <map>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "vorta/testing.hpp"

namespace vortatest {

struct NbalBlock {
    struct SoilLine {
        bool hasInitial = false;
        double initial = 0, final = 0;
    };
    struct PlantLine {
        double atHarvest = 0, senesced = 0, total = 0;
    };
    int start = 0, end = 0;  // the two dates, YYDDD
    // The soil lines in their order, from "Soil Organic N" to "Total N".
    std::vector<std::string> soilOrder;
    std::map<std::string, SoilLine> soil;
    double soilBalance = 0;
    double seedN = 0, fixedInitial = 0, fixed = 0;
    // The component lines by label, and the one-value lines by label.
    std::map<std::string, PlantLine> plant;
    std::map<std::string, double> plantValue;
};

namespace nbaldetail {
inline std::string trim(const std::string& s) {
    const size_t a = s.find_first_not_of(' ');
    if (a == std::string::npos) return {};
    return s.substr(a, s.find_last_not_of(' ') - a + 1);
}
inline std::string at(const std::string& l, size_t from, size_t n) {
    return from < l.size() ? l.substr(from, n) : std::string();
}
inline double num(const std::string& l, size_t from, size_t n) {
    return std::atof(at(l, from, n).c_str());
}
// The first line of a block: "INITIAL, DOY" (the legume model) or
// "Initial, DOY" (the cereal model) from column 29.
inline bool blockHead(const std::string& l) {
    std::string h = at(l, 28, 12);
    for (char& c : h) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return h == "INITIAL, DOY";
}
}  // namespace nbaldetail

// The season blocks of the file's text, in order.
inline std::vector<NbalBlock> nbalBlocks(const std::string& text) {
    using namespace nbaldetail;
    std::vector<NbalBlock> out;
    const std::vector<std::string> ls = lines(text);
    for (size_t i = 0; i < ls.size(); ++i) {
        if (!blockHead(ls[i])) continue;
        NbalBlock b;
        b.start = std::atoi(at(ls[i], 40, 6).c_str());
        b.end = std::atoi(at(ls[i], 59, 6).c_str());
        size_t k = i + 2;
        // The soil lines: label from column 6, values in columns 30-39 and
        // 50-59; the closing line has no initial value.
        for (; k < ls.size() && !ls[k].empty(); ++k) {
            const std::string label = trim(at(ls[k], 5, 24));
            if (label == "Balance") {
                b.soilBalance = num(ls[k], 49, 10);
                continue;
            }
            NbalBlock::SoilLine v;
            v.hasInitial = !trim(at(ls[k], 29, 10)).empty();
            v.initial = num(ls[k], 29, 10);
            v.final = num(ls[k], 49, 10);
            b.soilOrder.push_back(label);
            b.soil[label] = v;
        }
        for (++k; k < ls.size() && !ls[k].empty(); ++k) {
            const std::string label = trim(at(ls[k], 5, 24));
            if (label == "Seed N At Planting") b.seedN = num(ls[k], 29, 10);
            if (label == "N2 Fixed") {
                b.fixedInitial = num(ls[k], 29, 10);
                b.fixed = num(ls[k], 49, 10);
            }
        }
        // The plant part, up to the next block.
        for (k += 3; k < ls.size() && !blockHead(ls[k]); ++k) {
            if (ls[k].size() < 60) continue;
            const std::string label = trim(at(ls[k], 5, 20));
            // A component line has a number in columns 26-35.
            const std::string harvest = at(ls[k], 25, 10);
            if (!harvest.empty() && std::isdigit(static_cast<unsigned char>(harvest.back()))) {
                b.plant[label] = {num(ls[k], 25, 10), num(ls[k], 41, 10), num(ls[k], 55, 11)};
            } else {
                b.plantValue[trim(at(ls[k], 5, 50))] = num(ls[k], 55, 11);
            }
            // The nodule growth line ends the block.
            if (trim(at(ls[k], 5, 50)).rfind("Total accumulated N", 0) == 0) break;
        }
        out.push_back(b);
        i = k;
    }
    return out;
}

// Checks that a block adds up, recomputed from its printed lines: each
// column of the soil lines sums to its "Total N" and the closing balance is
// their difference and within 0.01 kg N/ha; the plant's components sum to
// their totals, each component's total is what it holds at harvest and lost
// by senescence, and the plant's balance, the N it received less the N of
// its components and leakage, is within 0.01 kg N/ha.  The recomputed sums
// may differ from a printed one by the rounding of their terms.
inline void expectNbalCloses(const NbalBlock& b) {
    SCOPED_TRACE(testing::Message() << "balance block " << b.start << " to " << b.end);
    ASSERT_FALSE(b.soilOrder.empty());
    ASSERT_EQ(b.soilOrder.back(), "Total N");
    double initial = 0, final = 0;
    for (size_t i = 0; i + 1 < b.soilOrder.size(); ++i) {
        initial += b.soil.at(b.soilOrder[i]).initial;
        final += b.soil.at(b.soilOrder[i]).final;
    }
    const double terms = 0.005 * static_cast<double>(b.soilOrder.size());
    const auto& total = b.soil.at("Total N");
    EXPECT_NEAR(initial, total.initial, terms);
    EXPECT_NEAR(final, total.final, terms);
    EXPECT_NEAR(total.initial - total.final, b.soilBalance, 0.0101);
    EXPECT_LE(std::abs(b.soilBalance), 0.01);

    static const char* const kRows[] = {"Leaf N", "Stem N", "Shell N",
                                        "Seed N", "Root N", "Nodule N"};
    double now = 0, lost = 0, added = 0;
    for (const char* r : kRows) {
        ASSERT_EQ(b.plant.count(r), 1u) << r;
        const auto& v = b.plant.at(r);
        EXPECT_NEAR(v.atHarvest + v.senesced, v.total, 0.0101) << r;
        now += v.atHarvest;
        lost += v.senesced;
        added += v.total;
    }
    ASSERT_EQ(b.plant.count("Total N"), 1u);
    EXPECT_NEAR(now, b.plant.at("Total N").atHarvest, 0.03);
    EXPECT_NEAR(lost, b.plant.at("Total N").senesced, 0.03);
    EXPECT_NEAR(added, b.plant.at("Total N").total, 0.03);
    const double leakage = b.plantValue.at("N leakage");
    const double all = b.plantValue.at("TOTAL N");
    EXPECT_NEAR(b.plant.at("Total N").total + leakage, all, 0.0011);
    const double received = b.plantValue.at("N Uptake From Soil + Seed N At Planting + N2 Fixed");
    EXPECT_NEAR(b.soil.at("N Uptake From Soil").final + b.seedN + b.fixed, received, 0.0151);
    const double balance = b.plantValue.at("Balance");
    EXPECT_NEAR(received - all, balance, 0.0011);
    EXPECT_LE(std::abs(balance), 0.01);
}

}  // namespace vortatest
