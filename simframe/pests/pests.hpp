// Pest coefficient file and observed pest levels, shared by both crop models.
//
// The pest coefficient file (.PST) lists the pests and diseases, each with
// its damage type and up to six couplings of a damaged plant quantity's code
// and a coefficient:
//   pest line          (I2,1X,A5,1X,A20,1X,I1,1X,A5,1X,F10.5)
//                      number, code, name, type, first coupling, coefficient
//   continuation line  columns 1-2 blank; 33-37 a further coupling code,
//                      39-48 its coefficient (F10.5), for the last pest
// Comment, header and blank lines are passed over, and so are section lines:
// the data lines of all sections form one table.
#pragma once

#include <cstdint>
#include <string>

#include "fortio/units.hpp"
#include "simframe/modelinput/runstate.hpp"

namespace simframe {

constexpr int kPestUnit = 38;
constexpr int kObservedUnit = 56;

// Reads the pest coefficient file `name` in the directory `dir` (a DOS
// directory; blank for the current one) into the pest table.  A file that
// cannot be opened, and a line that cannot be read whole (a short line, a
// field that does not convert, a pest number outside 1-40, a continuation
// line before the first pest line, a seventh coupling), are keyed errors of
// IPPARM.
void IPPARM(fortio::Units& units, const FileRef& file, PESTTB& table);
// The same with the run's pest file.
void IPPARM(fortio::Units& units, SimState& s);

// Result codes of PRGLIN.
enum ProgressLine : int32_t { kProgEnd = 0, kProgData = 1, kProgAfterSection = 2, kProgHeader = 3 };

// The next line of an observed-data file that is not a comment ("!" in
// column 1) or blank, `width` characters: kProgHeader for an "@" line,
// kProgData for a data line, kProgAfterSection for a data line that followed
// a passed-over "*" line, kProgEnd at the end of the file or on a read
// failure.  Adds 1 to the line counter for every line read.
int32_t PRGLIN(fortio::Units& units, int lun, int32_t& lnum, std::string& line, size_t width = 200);

// Fills the observations from the observed time-course file `filet` (opened
// by its name alone, in the current directory): for each column of the file
// whose code is a pest's code, the observed levels of treatment `trtno` by
// days after planting `pdate`; dates of the file are moved on by season - 1
// years.  Observations on or before the planting day and negative values are
// passed over.  A missing file, more observed columns than the store holds
// and more observation days than a column holds are keyed errors of IPPROG.
void IPPROG(int32_t pdate, int32_t trtno, const std::string& filet, int32_t season,
            const PESTTB& table, PESTPR& obs);
// The same with the run's planting date, treatment, file and season.
void IPPROG(fortio::Units& units, SimState& s);

}  // namespace simframe
