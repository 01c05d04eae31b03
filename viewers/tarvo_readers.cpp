/*
 * Turns fixed-column text lines into numbers of a run data set. Each reader opens its file afresh,
 * searches forward to the run's line and takes the records below it; a search leaves the stream
 * just behind the line it found, so successive searches must follow the order of the file. A bad
 * field does not throw: it raises readFailed and yields 0, so the loops test the flag after a
 * group of fields. A reader that gives up leaves the run data partly overwritten. The two daily
 * files share one record stepper, which counts records and turns year and day into a continuous
 * day number.
 */
#include "tarvo_readers.hpp"

#include <cctype>
#include <cmath>
#include <cstdlib>
#include <limits>

#include "dos/dos.hpp"

namespace tarvo {

namespace {

constexpr size_t kLineWidth = 255;

// One line of a text file: without its line end (LF or CR LF), a trailing
// Ctrl-Z dropped, at most 255 characters kept.  False at the end.
bool readLine(std::istream& in, std::string& line) {
    // A last line without a line end still counts, because getline fails only when it could
    // extract nothing.
    if (!std::getline(in, line)) return false;
    if (!line.empty() && line.back() == '\r') line.pop_back();
    // The CR has to go first for a Ctrl-Z in front of it to be seen. A Ctrl-Z alone at the very
    // end is the end of the file and not one more empty line.
    if (!line.empty() && line.back() == '\x1a') {
        line.pop_back();
        if (line.empty() && in.peek() == std::char_traits<char>::eof()) return false;
    }
    if (line.size() > kLineWidth) line.resize(kLineWidth);
    return true;
}

// Columns first..last of the line (1-based), as far as the line reaches.
std::string_view columns(std::string_view line, int first, int last) {
    const size_t from = static_cast<size_t>(std::max(first, 1) - 1);
    // substr throws when it starts beyond the end, so that case is caught first; a length that is
    // too long is simply cut. Columns 4 to 6 become substr(3, 3).
    if (from >= line.size() || last < first) return {};
    return line.substr(from, static_cast<size_t>(last - first + 1));
}

bool isDigit(char c) {
    // The cast is needed because isdigit is undefined for negative values, which bytes above 127
    // can be as plain char.
    return std::isdigit(static_cast<unsigned char>(c)) != 0;
}

// The number rules of the fields: leading blanks, a sign, digits, and for
// a real a decimal point (digits behind it optional) and an exponent;
// nothing after the number.  The text of the number, or empty.
std::string numberText(std::string_view field, bool real) {
    size_t i = 0;
    while (i < field.size() && field[i] == ' ') ++i;
    const size_t start = i;
    if (i < field.size() && (field[i] == '+' || field[i] == '-')) ++i;
    const size_t digits = i;
    while (i < field.size() && isDigit(field[i])) ++i;
    // At least one digit must come before any decimal point, so "-" and ".5" both give nothing.
    if (i == digits) return "";
    if (real) {
        if (i < field.size() && field[i] == '.') {
            ++i;
            while (i < field.size() && isDigit(field[i])) ++i;
        }
        if (i < field.size() && (field[i] == 'E' || field[i] == 'e')) {
            ++i;
            if (i < field.size() && (field[i] == '+' || field[i] == '-')) ++i;
            const size_t expDigits = i;
            while (i < field.size() && isDigit(field[i])) ++i;
            if (i == expDigits) return "";
        }
    }
    // A blank behind the number counts as a leftover too: " 12" passes and "12 " does not, so
    // numbers must end in the field's last column.
    if (i != field.size()) return "";
    return std::string(field.substr(start));
}

bool equalsIgnoringCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i) {
        if (std::toupper(static_cast<unsigned char>(a[i])) != std::toupper(static_cast<unsigned char>(b[i])))
            return false;
    }
    return true;
}

// Year 00 counts as a leap year, which is right for 2000.
bool leapYear(int twoDigitYear) {
    return twoDigitYear % 4 == 0;
}

// The trimmed text of a field is "-99": a date the run never reached.
bool missingField(std::string_view line, int first, int last) {
    std::string_view f = columns(line, first, last);
    while (!f.empty() && f.front() == ' ') f.remove_prefix(1);
    return f == "-99";
}

}  // namespace

int findLineStartingWith(std::istream& in, std::string_view key, std::string& line) {
    int count = 0;
    for (std::string l; readLine(in, l);) {
        ++count;
        // The length test keeps a line shorter than the key from matching on its beginning alone.
        if (l.size() >= key.size() && equalsIgnoringCase(std::string_view(l).substr(0, key.size()), key)) {
            line = l;
            return count;
        }
    }
    // Here `line` still holds what the caller had in it, and the stream is used up.
    return 0;
}

int daysBetweenYears(int from, int to) {
    int days = 0;
    // From 98 to 01 this adds 365, 365 and 366, giving 1096. A year before `from` is taken as one
    // in the next century, and `to` must lie within 0 to 99, the values y runs through.
    for (int y = from; y != to; y = (y + 1) % 100) days += leapYear(y) ? 366 : 365;
    return days;
}

void OutputReader::fail(const std::string& message) {
    // Nothing in the readers clears this flag, so a caller resets it before a new attempt.
    readFailed = true;
    show_(message);
}

int16_t OutputReader::fieldInt(std::string_view line, int first, int last) {
    const std::string text = numberText(columns(line, first, last), false);
    if (!text.empty()) {
        char* end = nullptr;
        const long v = std::strtol(text.c_str(), &end, 10);
        // strtol clamps a number too large for a long to the limits of long, which fail the 16-bit
        // range as well, so errno needs no test.
        if (*end == '\0' && v >= std::numeric_limits<int16_t>::min() && v <= std::numeric_limits<int16_t>::max())
            return static_cast<int16_t>(v);
    }
    fail("Failure in str2int function!");
    // 0 is also a valid field value; only readFailed tells the two apart.
    return 0;
}

double OutputReader::fieldReal(std::string_view line, int first, int last) {
    const std::string text = numberText(columns(line, first, last), true);
    if (!text.empty()) {
        char* end = nullptr;
        const double v = std::strtod(text.c_str(), &end);
        // An exponent such as 1E999 makes strtod return infinity, which is refused here.
        if (*end == '\0' && std::isfinite(v)) return v;
    }
    fail("Failure in str2real function!");
    return 0;
}

bool OutputReader::open(const std::string& directory, const char* name, std::ifstream& in) {
    if (const auto path = dos::findExisting(directory + name)) {
        std::error_code ec;
        // A directory of that name is passed over, and the error code keeps the check from
        // throwing. Binary mode leaves line ends and Ctrl-Z for readLine to remove.
        if (std::filesystem::is_regular_file(*path, ec)) in.open(*path, std::ios::binary);
    }
    // One test covers a name not found, a name that is no regular file and a file that will not
    // open.
    if (!in.is_open()) {
        fail(std::string(name) + " does not exist!");
        return false;
    }
    return true;
}

std::vector<std::string> OutputReader::readRunTitles(const std::string& directory) {
    std::vector<std::string> titles;
    std::ifstream in;
    if (!open(directory, "OVERVIEW.OUT", in)) return titles;
    // A match has at least the four characters of the key, so substr(1, 50) cannot throw. It drops
    // the star, which a caller must put back to use the title as a key.
    for (std::string line; findLineStartingWith(in, "*RUN", line) > 0;) titles.push_back(line.substr(1, 50));
    return titles;
}

void OutputReader::readSoilSummary(const std::string& directory, const std::string& key, RunData& run) {
    std::ifstream in;
    if (!open(directory, "OVERVIEW.OUT", in)) return;
    std::string line;
    if (findLineStartingWith(in, key, line) == 0) return fail("Can't find run in OVERVIEW file");
    if (findLineStartingWith(in, "*SUMMARY OF SOIL", line) == 0)
        return fail("Can't find soil summary in OVERVIEW file");
    if (findLineStartingWith(in, "   0-", line) == 0) return fail("Can't find first soil layer in OVERVIEW file");
    run.layerCount = 0;
    double bottom = 0;
    while (run.layerCount < kMaxLayers) {
        // A line too short for a layer, such as a blank one, ends the table; layers beyond
        // kMaxLayers are not read.
        if (line.size() < 10) break;
        const int i = ++run.layerCount;
        const double top = fieldReal(line, 2, 4);
        bottom = fieldReal(line, 6, 8);
        // A line "   0-  5" gives top 0, bottom 5 and thickness 5; a next layer of 5 to 15 gives
        // 10.
        run.thickness[i] = bottom - top;
        run.bulkDensity[i] = fieldReal(line, 47, 52);
        if (readFailed) return;
        // At the end of the file the emptied line makes the length test above end the loop,
        // instead of the last layer being read twice.
        if (!readLine(in, line)) line.clear();
        if (line.size() > 80) line.resize(80);
    }
    run.profileDepth = bottom;
}

bool OutputReader::findDailyBlock(std::istream& in, const std::string& key, const char* file) {
    std::string line;
    if (findLineStartingWith(in, key, line) == 0) {
        fail(std::string("Can't find run in ") + file + " file");
        return false;
    }
    if (findLineStartingWith(in, "@DATE", line) == 0) {
        fail(std::string("Can't find periodic data in ") + file + " file");
        return false;
    }
    // Makes the first record of this block set the base year, so the year of a block read earlier
    // is not carried over.
    firstYear_ = -1;
    return true;
}

// The year field counts the new years, so that a run over several of them
// keeps counting days on from its first year.
int OutputReader::recordDay(const std::string& line) {
    const int day = fieldInt(line, 4, 6);
    const int year = fieldInt(line, 2, 3);
    if (readFailed) return -1;
    if (firstYear_ < 0) firstYear_ = year;
    // With a first year of 91, day 10 of 92 becomes 10 + 365 = 375.
    return day + daysBetweenYears(firstYear_, year);
}

OutputReader::DailyStep OutputReader::nextDailyRecord(std::istream& in, std::string& line, int& n, int& day) {
    // The block ends at a blank or very short line. This comes before the layout test, which would
    // otherwise report every normal end as a missing long file option.
    if (!readLine(in, line) || line.size() < 10) return DailyStep::End;
    if (line.size() < 100) {
        fail("Must have the long file option set in crop model.");
        return DailyStep::Stop;
    }
    // The store holds a year of days; later records are left out.
    if (n == kMaxRecords) return DailyStep::End;
    // Counted before the day is converted, so after Stop n may include a record that was not
    // stored.
    ++n;
    day = recordDay(line);
    return day < 0 ? DailyStep::Stop : DailyStep::Record;
}

void OutputReader::readNitrogenRecords(const std::string& directory, const std::string& key, RunData& run) {
    std::ifstream in;
    if (!open(directory, "NITROGEN.OUT", in)) return;
    if (!findDailyBlock(in, key, "NITROGEN")) return;
    int n = 0;
    run.fertilizerCount = 0;
    double fertilizerBefore = 0;
    std::string line;
    int day = 0;
    for (;;) {
        const DailyStep next = nextDailyRecord(in, line, n, day);
        if (next == DailyStep::Stop) return;
        if (next == DailyStep::End) break;
        run.day[n] = static_cast<int16_t>(day);
        const double fertilizer = fieldReal(line, 44, 48);
        // The column is a running total, so each rise is one application: 0, 40, 40, 65 gives
        // events of 40 and 25.
        if (fertilizer > fertilizerBefore) {
            if (run.fertilizerCount < kMaxFertilizerEvents) {
                run.fertilizerDay[run.fertilizerCount] = static_cast<int16_t>(day);
                run.fertilizerAmount[run.fertilizerCount] = fertilizer - fertilizerBefore;
                ++run.fertilizerCount;
            }
            // Moves on even when the event store is full, so the total stays in step with the
            // file.
            fertilizerBefore = fertilizer;
        }
        run.plantN[n] = fieldReal(line, 13, 18);
        run.leachedN[n] = fieldReal(line, 62, 66);
        // Each layer has five columns and a gap: layer 1 is 134 to 138, layer 2 is 140 to 144. A
        // record that ends before the last layer's columns fails the conversion.
        for (int i = 1; i <= run.layerCount; ++i) run.nitrate[n][i] = fieldReal(line, 128 + 6 * i, 132 + 6 * i);
        run.recordCount = static_cast<int16_t>(n);
        if (readFailed) return;
    }
    // Also stores 0 for a block without records, where the loop never reached its own assignment.
    run.recordCount = static_cast<int16_t>(n);
}

void OutputReader::readWaterRecords(const std::string& directory, const std::string& key, RunData& run) {
    std::ifstream in;
    if (!open(directory, "WATER.OUT", in)) return;
    if (!findDailyBlock(in, key, "WATER")) return;
    const char* outOfStep = "Dates in NITROGEN and WATER files are not in sync";
    int n = 0;
    double waterBefore = 0;
    std::string line;
    int day = 0;
    for (;;) {
        const DailyStep next = nextDailyRecord(in, line, n, day);
        if (next == DailyStep::Stop) return;
        if (next == DailyStep::End) break;
        // The count is tested first, so a day is compared only with days the nitrogen reader
        // stored for this run.
        if (n > run.recordCount || day != run.day[n]) return fail(outOfStep);
        run.extractableWater[n] = fieldReal(line, 32, 36) / 10;
        const double water = fieldReal(line, 50, 54) + fieldReal(line, 56, 60);
        // The two columns add up to a running total: 0, 12, 12, 30 gives inputs of 0, 12, 0 and
        // 18.
        if (water > waterBefore) {
            run.waterInput[n] = water - waterBefore;
            waterBefore = water;
        } else {
            // Written out because the run data may still hold an earlier run's value here.
            run.waterInput[n] = 0;
        }
        if (readFailed) return;
    }
    // Fewer water records than nitrogen records would leave the values of
    // an earlier run behind the last one.
    if (n != run.recordCount) fail(outOfStep);
}

void OutputReader::readRunSummary(const std::string& directory, const std::string& key, RunData& run) {
    std::ifstream in;
    if (!open(directory, "SUMMARY.OUT", in)) return;
    std::string line;
    if (findLineStartingWith(in, "@RP TN", line) == 0) return fail("Can't find start of runs in SUMMARY file");
    // In "*RUN   1        : name" columns 5 to 8 hold "   1", which gives run number 1.
    const int16_t runNumber = fieldInt(key, 5, 8);
    if (readFailed) return;
    // The run's line is the one that carries its number: a file may hold
    // the runs of a batch from some number on.
    bool found = false;
    while (readLine(in, line)) {
        // fieldInt would report a failure on a line without a number in front; such lines are just
        // passed over here.
        const std::string number = numberText(columns(line, 1, 3), false);
        if (!number.empty() && std::atoi(number.c_str()) == runNumber) {
            found = true;
            break;
        }
    }
    if (!found) return fail("Can't find run in SUMMARY file");

    const int startYear = fieldInt(line, 44, 45);
    run.startDay = fieldInt(line, 46, 48);
    // A date the run did not reach is -99: it stays kNoDay.
    const auto date = [&](int first) -> int16_t {
        if (missingField(line, first, first + 4)) return kNoDay;
        const int year = fieldInt(line, first, first + 1);
        const int day = fieldInt(line, first + 2, first + 4);
        // With a start year of 91, the field "92010" gives 10 + 365 = 375, on the same scale as
        // the days of the daily records.
        return static_cast<int16_t>(day + daysBetweenYears(startYear, year));
    };
    run.plantingDay = date(50);
    run.maturityDay = date(62);
    run.harvestDay = date(68);
    // A bad field here or in the dates does not stop the reader; the caller finds readFailed set
    // afterwards.
    run.yield = fieldReal(line, 86, 90);
    run.leachedTotal = fieldReal(line, 188, 192);
    run.denitrifiedN = -99;
    run.mineralizedN = -99;
}

}  // namespace tarvo
