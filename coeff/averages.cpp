/*
 * Cuts fixed-column rows into fields, turns the rows of a run into statistics per coefficient and
 * formats the results back into fixed-column text. The rows of a run go through runStatistics, and
 * its results then feed summaryLines for the summary or, as plain means, shownValue and
 * replacedLine. No state is kept between calls. What ties the functions together is column
 * arithmetic, so a width changed in one formatter moves the cells another function reads.
 */
#include "coeff/averages.hpp"

#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "coeff/addition.hpp"
#include "coeff/cultivar.hpp"
#include "coeff/runctl.hpp"
#include "coeff/text.hpp"

namespace coeff::averages {

Tail readTail(std::string_view tail) {
    // The cut to 3 characters comes before the trim, so a blank in third place means no flag:
    // "OTY" gives crop OT and flag Y, while "OT Y" gives crop OT alone.
    const std::string t = upperCased(rightTrimmed(tail.substr(0, 3)));
    Tail out;
    if (t.size() == 3) {
        out.crop = t.substr(0, 2);
        out.flag = t[2];
    } else {
        out.crop = t;
    }
    return out;
}

std::string cropName(std::string_view code) {
    if (code == "OT") return "Other";
    return addition::cropName(code);
}

std::optional<std::string> cropOfKey(char key) {
    if (key == 'O') return "OT";
    if (const addition::Crop* c = addition::cropOfKey(key)) return std::string(c->code);
    return std::nullopt;
}

std::string institute(std::string_view row) {
    return upperCased(std::string(columnsOf(row, 1, 2)));
}
int number(std::string_view row) {
    return leadingValue(columnsOf(row, 3, 6));
}
std::string experiment(std::string_view row) {
    return std::string(columnsOf(row, 8, 15));
}
int run(std::string_view row) {
    return leadingValue(columnsOf(row, 18, 20));
}

bool sameGenotype(std::string_view a, std::string_view b) {
    return institute(a) == institute(b) && number(a) == number(b);
}

size_t cellCount(size_t headerLength) {
    // Lengths up to 31 give 0 cells, 32 to 37 give 1 and 38 gives 2: a cell counts as soon as its
    // first column is reached.
    size_t n = 0;
    while (32 + 6 * n <= headerLength) ++n;
    return n;
}

namespace {

float valueOf(std::string_view field) {
    const std::string text = trimmed(field);
    char* end = nullptr;
    const float v = std::strtof(text.c_str(), &end);
    // The whole field must be one finite number. Trailing text, or a value too large for a float,
    // makes it 0, which callers cannot tell from a written 0.
    if (text.empty() || end != text.c_str() + text.size() || !std::isfinite(v)) return 0.0f;
    return v;
}

}  // namespace

std::vector<float> oldValues(std::string_view cultivarLine, size_t headerLength) {
    std::vector<float> values;
    for (size_t j = 0; j < cellCount(headerLength); ++j) {
        // Old values start at column 31, one column left of the header's cells, because
        // replacedLine writes 30 columns and then 6 per value.
        values.push_back(valueOf(columnsOf(cultivarLine, 31 + 6 * j, 36 + 6 * j)));
    }
    return values;
}

std::vector<Statistic> runStatistics(const std::vector<std::string>& rows, size_t cells) {
    // The sums are kept in double precision: in single precision the sum of
    // squares of equal values less the square of their sum over the count
    // leaves a positive remainder, a deviation for a value that never
    // varied.
    struct Sums {
        int count = 0;
        double sum = 0, squares = 0;
    };
    std::vector<Sums> sums(cells);
    for (const std::string& row : rows) {
        for (size_t j = 0; j < cells; ++j) {
            const std::string flag(columnsOf(row, 37 + 6 * j, 37 + 6 * j));
            if (flag != "" && flag != " " && flag != "F") continue;
            const double v = valueOf(columnsOf(row, 32 + 6 * j, 36 + 6 * j));
            sums[j].count += 1;
            sums[j].sum += v;
            sums[j].squares += v * v;
        }
    }
    std::vector<Statistic> stats(cells);
    for (size_t j = 0; j < cells; ++j) {
        const Sums& t = sums[j];
        Statistic& s = stats[j];
        s.count = t.count;
        s.sum = static_cast<float>(t.sum);
        s.sumOfSquares = static_cast<float>(t.squares);
        if (t.count == 0) continue;
        const double n = t.count;
        const double mean = t.sum / n;
        s.mean = static_cast<float>(mean);
        if (t.count < 2) continue;
        // Sample variance, hence n - 1 and the exit above for fewer than 2 values. For 1, 2 and 3:
        // sum 6, squares 14, (14 - 36 / 3) / 2 = 1.
        const double variance = (t.squares - t.sum * t.sum / n) / (n - 1.0);
        s.variance = static_cast<float>(variance);
        // A spread about a mean of 0 has no coefficient of variation.
        if (variance > 0 && mean != 0) {
            // With variance 1 and mean 2 the coefficient is 50 and sd100 is 50 * 2 = 100. A
            // negative mean makes cv negative, but the product with the mean is positive again.
            const double cv = std::sqrt(variance) / mean * 100.0;
            s.cv = static_cast<float>(cv);
            s.sd100 = static_cast<float>(cv * mean);
        }
    }
    return stats;
}

int experimentCount(const std::vector<std::string>& rows) {
    if (rows.empty()) return 0;
    int n = 1;
    for (size_t i = 1; i < rows.size(); ++i) {
        // Changes are counted, not distinct codes: A, A, B, A gives 3. Rows of one experiment must
        // therefore stand together.
        if (experiment(rows[i]) != experiment(rows[i - 1])) ++n;
    }
    return n;
}

std::string summaryHeader(std::string_view individualHeader) {
    return "@" + std::string(21, ' ') +
           std::string(columnsOf(individualHeader, 32, individualHeader.size()));
}

namespace {

// A value in Fortran's F form, with fewer decimals where it does not fit
// (asterisks where it fits in no way).
std::string form(float v, int width, int decimals) {
    if (auto text = fittedReal(v, width, decimals)) return *text;
    return std::string(static_cast<size_t>(width), '*');
}

// A blank and the value in `width` columns; a value that fits there with
// no decimals takes the blank's column too.
std::string blankAnd(float v, int width, int decimals) {
    if (auto text = fittedReal(v, width, decimals)) return " " + *text;
    return form(v, width + 1, decimals);
}

}  // namespace

std::string summaryMean(float v) {
    if (v >= 100) return form(v, 5, 0) + " ";
    if (v >= 10) return blankAnd(v, 4, 1) + " ";
    if (v >= 1) return blankAnd(v, 4, 2) + " ";
    // A negative fraction gets all five columns for its sign and three decimals, where blankAnd
    // would try four first.
    if (v > -1 && v < 0) return form(v, 5, 3) + " ";
    return blankAnd(v, 4, 3) + " ";
}

std::string summaryCount(float v) {
    char buf[16];
    // Values from -999 to 9999 fill exactly 6 columns; a longer number would push the cells after
    // it to the right.
    std::snprintf(buf, sizeof buf, " %4ld ", std::lround(v));
    return buf;
}

std::vector<std::string> summaryLines(int run, const std::vector<Statistic>& stats) {
    char head[16];
    std::snprintf(head, sizeof head, "%3d ", run);
    std::string means = "    New values:      ", counts = "    Treatments:      ",
                deviations = "    S.D.'s:          ";
    for (const Statistic& s : stats) {
        means += summaryMean(s.mean);
        counts += summaryCount(static_cast<float>(s.count));
        deviations += summaryCount(s.sd100);
    }
    // The order matters to compareDeviations, which steps through the summary four lines at a time
    // and takes the deviations from the last of each four.
    return {head, means + " ", counts + " ", deviations + " "};
}

std::string shownValue(float v) {
    const int decimals = v >= 100 ? 0 : v >= 10 ? 1 : v >= 1 ? 2 : v >= 0 ? 3 : 1;
    return form(v, 6, decimals);
}

std::string cultivarValue(float v) {
    // 150 becomes " 150.0", 12.5 becomes " 12.50" and 0.25 becomes " .2500".
    const int decimals = v >= 100 ? 1 : v >= 10 ? 2 : v >= 1 ? 3 : v < 0 ? 1 : 4;
    return blankAnd(v, 5, decimals);
}

std::string replacedLine(std::string_view cultivarLine, const std::vector<float>& values) {
    std::string line = rightTrimmed(columnsOf(cultivarLine, 1, 30));
    // Padding a short line to 30 columns keeps the first value at column 31, where oldValues looks
    // for it.
    line.resize(30, ' ');
    for (float v : values) line += cultivarValue(v);
    return line + " ";
}

}  // namespace coeff::averages
