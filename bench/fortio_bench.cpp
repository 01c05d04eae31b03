// Speed of the format interpreter on a daily output record: 13 fields
// written under a cached format and read back.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "fortio/fortio.hpp"

namespace {

constexpr const char* kDaily = "(1X,I5,1X,I3,11(1X,F5.2))";

std::vector<fortio::Value> dailyValues(int day) {
    std::vector<fortio::Value> v{int32_t{1989}, int32_t{day}};
    for (int k = 0; k < 11; ++k) v.emplace_back(0.37f * static_cast<float>(k + day % 7) + 0.005f);
    return v;
}

void BM_WriteDailyRecord(benchmark::State& state) {
    const std::vector<fortio::Value> values = dailyValues(123);
    for (auto _ : state) {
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
    for (float& f : x) targets.emplace_back(&f);
    for (auto _ : state) {
        fortio::ReadResult r = fortio::readRecord(kDaily, record, targets);
        benchmark::DoNotOptimize(r);
        benchmark::DoNotOptimize(x);
    }
}
BENCHMARK(BM_ReadDailyRecord);

void BM_WriteDailyE(benchmark::State& state) {
    const std::vector<fortio::Value> values = dailyValues(45);
    for (auto _ : state) {
        std::string text = fortio::write("(1X,I5,1X,I3,11(1X,E10.3))", values);
        benchmark::DoNotOptimize(text);
    }
}
BENCHMARK(BM_WriteDailyE);

}  // namespace
