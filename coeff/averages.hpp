// The rules of the coefficient averages program: its command tail, the
// fields of an individual values row, the statistics of a run, the run
// summary GCOEFFS.TMP and the rewritten cultivar line.
//
// An individual values row (written by the coefficient run controller):
//   1-2    institute code of the genotype (compared in upper case)
//   3-6    genotype number
//   8-15   experiment code
//   18-20  run number
//   32 on  one cell of 6 columns per coefficient: the value in columns
//          32 + 6(j-1) to 36 + 6(j-1), its status flag in the next column
//          (blank: fitted, F: fixed, others left out of the statistics)
//
// GCOEFFS.TMP: "@" + 21 blanks + the individual values header from column
// 32, then four lines per run 1 to the highest run number:
//   "  r "
//   "    New values:      " + each mean in 6 columns + " "
//   "    Treatments:      " + each count in 6 columns + " "
//   "    S.D.'s:          " + each standard deviation x 100 in 6 columns + " "
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace coeff::averages {

// The command tail, read as at most 3 characters, right-trimmed: three
// give the crop code and the flag, one or two the crop code alone, none
// the crop menu (crop empty).  Both in upper case.
struct Tail {
    std::string crop;
    char flag = 0;  // 0: none
};
Tail readTail(std::string_view tail);

// The name shown for a crop code (the crop menu's; a code not in it is its
// own name), and the crop of a menu key.
std::string cropName(std::string_view code);
std::optional<std::string> cropOfKey(char key);

// The fields of a row.
std::string institute(std::string_view row);  // columns 1-2, upper case
int number(std::string_view row);              // value of columns 3-6
std::string experiment(std::string_view row);  // columns 8-15
int run(std::string_view row);                 // value of columns 18-20

// The same genotype: institute codes equal and numbers equal as numbers
// (the cultivar line and the rows of a genotype).
bool sameGenotype(std::string_view a, std::string_view b);

// The coefficients a cultivar header of this right-trimmed length holds:
// cells whose first column (32, 38, ...) lies within it.
size_t cellCount(size_t headerLength);

// The old values of a cultivar line: the 6-column fields from column 31,
// as many as there are cells; a field that does not read is 0.
std::vector<float> oldValues(std::string_view cultivarLine, size_t headerLength);

// The statistics of one coefficient over the rows of a run.
struct Statistic {
    int count = 0;
    float sum = 0, sumOfSquares = 0;
    float mean = 0, variance = 0;
    float cv = 0;     // coefficient of variation, %
    float sd100 = 0;  // standard deviation x 100
};
// Of every coefficient: the cells whose flag is blank or "F" counted.  A
// coefficient with a variance above 0 but a mean of 0 has a coefficient of
// variation of 0 (and so a deviation of 0).
std::vector<Statistic> runStatistics(const std::vector<std::string>& rows, size_t cells);

// The experiments of a run's rows: the changes of the experiment code
// between consecutive rows, plus 1 (0 for no rows).
int experimentCount(const std::vector<std::string>& rows);

// The four lines of a run in GCOEFFS.TMP, and its "@" line.
std::string summaryHeader(std::string_view individualHeader);
std::vector<std::string> summaryLines(int run, const std::vector<Statistic>& stats);
// A mean in the summary's 6 columns; a count (or a deviation, rounded) in
// the same width.
std::string summaryMean(float v);
std::string summaryCount(float v);

// A value as the run view shows it, in 6 columns: from 100 a whole number
// with its point, from 10 one decimal, from 1 two, from 0 three, below 0
// one (fewer where it does not fit).
std::string shownValue(float v);

// A new value in the cultivar file's 6 columns: a blank and the value with
// 1 (from 100, and below 0), 2 (from 10), 3 (from 1) or 4 decimals (below
// 1, without the leading zero); a value too wide for the field is written
// with fewer decimals.
std::string cultivarValue(float v);
// The genotype's new cultivar line: its columns 1-30, the values, a blank.
std::string replacedLine(std::string_view cultivarLine, const std::vector<float>& values);

}  // namespace coeff::averages
