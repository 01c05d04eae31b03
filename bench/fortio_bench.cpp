// Speed of the format interpreter on a daily output record: 13 fields
// written under a cached format and read back.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "fortio/fortio.hpp"

namespace {

// A record is 76 characters: 6 for the year, 4 for the day and 11 times 6 for the reals, each with
// its leading blank.
constexpr const char* kDaily = "(1X,I5,1X,I3,11(1X,F5.2))";

// The values follow the order of the format, two integers and then eleven reals. Day 123 has day %
// 7 = 4, so the reals run from about 1.485 to 5.185: they fit F5.2 and have a third decimal to
// round away.
std::vector<fortio::Value> dailyValues(int day) {
    std::vector<fortio::Value> v{int32_t{1989}, int32_t{day}};
    for (int k = 0; k < 11; ++k) v.emplace_back(0.37f * static_cast<float>(k + day % 7) + 0.005f);
    return v;
}

void BM_WriteDailyRecord(benchmark::State& state) {
    const std::vector<fortio::Value> values = dailyValues(123);
    for (auto _ : state) {
        // The vector is built and destroyed inside the loop, so its allocations count in the
        // measured time.
        std::vector<std::string> records = fortio::writeRecords(kDaily, values);
        benchmark::DoNotOptimize(records);
    }
}
BENCHMARK(BM_WriteDailyRecord);

void BM_ReadDailyRecord(benchmark::State& state) {
    const std::string record = fortio::write(kDaily, dailyValues(123));
    int32_t year = 0;
    int32_t day = 0;
    float x[11] = {};
    std::vector<fortio::Target> targets{&year, &day};
    // The loop variable must be a reference: the targets hold the addresses of the elements of x,
    // which the read fills.
    for (float& f : x) targets.emplace_back(&f);
    for (auto _ : state) {
        fortio::ReadResult r = fortio::readRecord(kDaily, record, targets);
        benchmark::DoNotOptimize(r);
        benchmark::DoNotOptimize(x);
    }
}
BENCHMARK(BM_ReadDailyRecord);

// The same kind of values in exponent form, where each real takes 11 columns instead of 6 and the
// record 131 characters.
void BM_WriteDailyE(benchmark::State& state) {
    const std::vector<fortio::Value> values = dailyValues(45);
    for (auto _ : state) {
        std::string text = fortio::write("(1X,I5,1X,I3,11(1X,E10.3))", values);
        benchmark::DoNotOptimize(text);
    }
}
BENCHMARK(BM_WriteDailyE);

// The long daily water record: 45 fields, integers and reals of every
// width the daily files use.
constexpr const char* kLongWater =
    "(2(1X,I5),3(1X,F5.2),2(1X,F5.1),3(1X,I5),3(1X,F5.1),2(1X,F5.2),3(1X,F5.1),"
    "2(1X,I5),10(1X,F5.3),10(1X,F5.1))";

// Twenty fixed values and two loops of ten make 40, in the order and types of the fields of
// kLongWater; a change to either needs the same change in the other. The loops run from 0.18 to
// about 0.279 for F5.3 and from 24.6 down to about 18.3 for F5.1.
std::vector<fortio::Value> longWaterValues() {
    std::vector<fortio::Value> v{int32_t{91203}, int32_t{57}, 4.27f, 3.9f, 5.12f, 155.3f, 12.0f,
                                 int32_t{31}, int32_t{402}, int32_t{80}, 21.4f, 29.3f, 17.6f,
                                 14.52f, 1.203f, 145.2f, 98.7f, 243.9f, int32_t{4}, int32_t{-99}};
    for (int l = 0; l < 10; ++l) v.emplace_back(0.18f + 0.011f * static_cast<float>(l));
    for (int l = 0; l < 10; ++l) v.emplace_back(24.6f - 0.7f * static_cast<float>(l));
    return v;
}

void BM_WriteLongWaterRecord(benchmark::State& state) {
    const std::vector<fortio::Value> values = longWaterValues();
    for (auto _ : state) {
        std::vector<std::string> records = fortio::writeRecords(kLongWater, values);
        benchmark::DoNotOptimize(records);
    }
}
BENCHMARK(BM_WriteLongWaterRecord);

}  // namespace
