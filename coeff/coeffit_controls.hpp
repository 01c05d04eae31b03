// The run control files that the coefficient calculator writes in the
// crop's data directory for the coefficient run controller: their layouts
// in one place.
//
// GCOEFF.CTR, the control file:
//   line 1  "CONTROL FILE FOR COEFFICIENTS PROGRAM"
//   line 2  "CROP EXPERIMENT    GENOTYPE TO BE TAKEN AS STANDARD FOR SPECIFIED TREATMENT"
//   line 3  " RULES" and the treatment numbers 1-30, the digits of treatment k
//           ending at character 13 + 3k (103 characters)
//   rows    one per accepted experiment and run:
//     1-2    crop code, upper case
//     3-5    rule set: blank, digit (1 all, 2 development, 3 growth), blank
//     6-13   experiment name (8 characters)
//     14-103 thirty fields of 3 characters, treatments 1 to 30: the run
//            number right-aligned where the treatment belongs to the run,
//            blanks otherwise
//   The rows of a genotype's first run are 103 characters; a later run
//   repeats them with its own number, writing field 30 only when it holds
//   the run, and ends the row with one blank.
//
// GCINIT.CTR, the initial values:
//   line 1  "GENETIC COEFFICIENT INITIAL VALUES FILE"
//   line 2  empty
//   line 3  "*" + crop code
//   then    one line a run: three blanks, the run number (3), characters
//           7-31 of the cultivar line (25), each coefficient in 5
//           characters followed by its flag character, one blank.
//
// The individual values file (crop code + "Coeff.tmp") begins with
//   "*" + crop name in upper case + " COEFFICIENTS", an empty line, and
//   "@NGENO EXPMENT RL RUN TR ETYPE" + characters 31 on of the cultivar
//   file's coefficient header (at most 144: 24 names) + three blanks.
#pragma once

#include <array>
#include <string>
#include <string_view>
#include <vector>

namespace coeff::controls {

inline constexpr std::string_view kControlFile = "GCOEFF.CTR";
inline constexpr std::string_view kInitialValuesFile = "GCINIT.CTR";
inline constexpr int kTreatments = 30;
inline constexpr size_t kRowLength = 103;
// The first column of treatment k's field (1 to kTreatments) in a row, 3
// characters wide; the run controller reads the fields where these write
// them.
inline constexpr size_t kFieldWidth = 3;
inline constexpr size_t fieldColumn(int k) { return 14 + kFieldWidth * static_cast<size_t>(k - 1); }

// The coefficients of a cultivar line: the numbers in the 6-column fields
// from column 31, one for each field that begins at most at the header's
// length minus 1, 30 at most.  A blank field reads 0, one that does not
// convert -99.
inline constexpr size_t kMaxCoefficients = 30;
std::vector<float> coefficientsOf(std::string_view cultivarLine, size_t headerLength);

// The three header lines of GCOEFF.CTR.
std::vector<std::string> controlHeader();

// The three header lines of GCINIT.CTR.
std::vector<std::string> initialValuesHeader(std::string_view crop);

// A run number as the files write it: right-aligned in 3 characters (the
// first 3 digits of a longer one).
std::string runText(int run);
// The rule set as the rows write it: blank, digit, blank.
std::string ruleText(int ruleSet);

// The treatment fields of one experiment: blank or the run text.
using TreatmentTable = std::array<std::string, kTreatments>;
TreatmentTable emptyTable();

// A row of GCOEFF.CTR as the genotype's first run writes it (103
// characters).
std::string controlRow(std::string_view crop, int ruleSet, std::string_view experiment,
                       const TreatmentTable& table);
// A stored first-run row written again for a later run: the run text in
// every field that holds a run, field 30 only when it holds one, and a
// closing blank.
std::string laterRunRow(std::string_view storedRow, std::string_view run);

// A coefficient as GCINIT.CTR writes it: 5 characters by the value's size
// ("####." from 100 on, "##.##" from 10, "#.###" from 0, "##.##" above -10,
// "###.#" above -100, "####." below).
std::string initialValue(float v);
// A coefficient as the coefficient screen shows it: 6 characters, by the
// value's size, for coefficients 1-12 (`second` false) and 13-24.
std::string shownValue(float v, bool second);

// A run line of GCINIT.CTR.
std::string initialValuesLine(std::string_view run, std::string_view cultivarLine,
                              const std::vector<float>& values, const std::vector<char>& flags);

// The three header lines of the individual values file.
std::vector<std::string> individualValuesHeader(std::string_view cropName,
                                                std::string_view coefficientHeader);

// A number by a picture of `before` digit positions (the sign taking one),
// a point and `after` decimals, as PRINT USING writes it: right-aligned,
// a leading zero only where there is room for it; a value too large for
// the picture written in full after a percent sign.
std::string pictured(float v, int before, int after);

}  // namespace coeff::controls
