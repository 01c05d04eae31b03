// TARVO's readers of the model output: the run titles and the soil summary
// of OVERVIEW.OUT, the daily records of NITROGEN.OUT and WATER.OUT (long
// records) and the run's line of SUMMARY.OUT, picked out of their fixed
// columns into the run data set that the run display draws from.
//
// A run is named by its key, the run line that opens its block in every
// output file ("*RUN   1        : name").  The files are the data directory
// (a DOS path ending in a backslash) followed by the plain file name; they
// are only read.  Every failure shows one message (through the reader's
// `show`) and sets readFailed; the caller stops at the first one.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <fstream>
#include <istream>
#include <string>
#include <string_view>
#include <vector>

namespace tarvo {

inline constexpr int kMaxLayers = 10;
inline constexpr int kMaxRecords = 365;
inline constexpr int kMaxFertilizerEvents = 10;
// A date of the run summary that the run did not reach (-99 in the file).
inline constexpr int16_t kNoDay = -99;

// The run data set: what the readers found for one run.  Days are
// continuous day numbers: the day of year, counted on past the end of the
// first year of the run.  Layers and records are 1-based, as the files
// number them; index 0 is unused.
struct RunData {
    int16_t layerCount = 0;
    std::array<double, kMaxLayers + 1> thickness{};    // cm
    std::array<double, kMaxLayers + 1> bulkDensity{};  // g/cm3
    double profileDepth = 0;                           // cm

    int16_t recordCount = 0;
    std::array<int16_t, kMaxRecords + 1> day{};
    std::array<double, kMaxRecords + 1> plantN{};    // kg N/ha
    std::array<double, kMaxRecords + 1> leachedN{};  // cumulative, kg N/ha
    std::array<std::array<double, kMaxLayers + 1>, kMaxRecords + 1> nitrate{};  // mg N/kg soil
    std::array<double, kMaxRecords + 1> extractableWater{};  // cm
    std::array<double, kMaxRecords + 1> waterInput{};        // mm since the record before

    int16_t fertilizerCount = 0;
    std::array<int16_t, kMaxFertilizerEvents> fertilizerDay{};
    std::array<double, kMaxFertilizerEvents> fertilizerAmount{};  // kg N/ha

    int16_t startDay = 0, plantingDay = kNoDay, maturityDay = kNoDay, harvestDay = kNoDay;
    double yield = 0;         // kg/ha
    double leachedTotal = 0;  // kg N/ha
    double denitrifiedN = -99, mineralizedN = -99;  // not in the output files
};

// Reads lines (at most 255 characters kept) from the stream's position
// until one begins with `key`, compared over the key's length without
// regard to case; `line` gets it.  The number of lines read, 0 at the end
// of the file.
int findLineStartingWith(std::istream& in, std::string_view key, std::string& line);

// The number of days from the start of two-digit year `from` to the start
// of year `to` (the years between, counted forward through 99 to 00; a
// year divisible by 4 has 366 days).
int daysBetweenYears(int from, int to);

class OutputReader {
  public:
    // `show` puts a message before the user (an error box).
    explicit OutputReader(std::function<void(const std::string&)> show) : show_(std::move(show)) {}

    // Columns `first` to `last` (1-based, both included) as a number:
    // leading blanks, an optional sign, digits (for reals a decimal point
    // with or without digits behind and an exponent).  Anything behind the
    // number, an empty field or a value beyond 16 bits fails with the
    // message and readFailed set; the value is then 0.
    int16_t fieldInt(std::string_view line, int first, int last);
    double fieldReal(std::string_view line, int first, int last);

    // The "*RUN" lines of OVERVIEW.OUT in file order, each from its second
    // character, cut to 50 characters.
    std::vector<std::string> readRunTitles(const std::string& directory);
    // They fill their part of `run`; called in this order (the nitrogen
    // reader takes as many layers as the soil summary has, the water reader
    // checks its days against the nitrogen records).
    void readSoilSummary(const std::string& directory, const std::string& key, RunData& run);
    void readNitrogenRecords(const std::string& directory, const std::string& key, RunData& run);
    void readWaterRecords(const std::string& directory, const std::string& key, RunData& run);
    void readRunSummary(const std::string& directory, const std::string& key, RunData& run);

    bool readFailed = false;

  private:
    void fail(const std::string& message);
    // Opens data directory + name; a message and false when it does not.
    bool open(const std::string& directory, const char* name, std::ifstream& in);
    // Finds the key and then the "@DATE" line of a daily file.
    bool findDailyBlock(std::istream& in, const std::string& key, const char* file);
    // The day number of a daily record from its year and day fields, or -1
    // after a conversion failure.
    int recordDay(const std::string& line);
    // The next record of a daily block of the long file layout: counted in
    // n, its day in `day`.  End: the block ended or the store is full (the
    // records read stand); Stop: the file cannot be read on (a message was
    // shown where one is due).
    enum class DailyStep { Record, End, Stop };
    DailyStep nextDailyRecord(std::istream& in, std::string& line, int& n, int& day);

    std::function<void(const std::string&)> show_;
    int firstYear_ = -1;  // the year of the block's first record
};

}  // namespace tarvo
