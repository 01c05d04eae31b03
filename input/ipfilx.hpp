// Mode X: the treatment as read (and changed in the menus) written as an
// experiment details file FILEIO with one level per section.
//
// Every value the experiment readers take is written in the columns they
// read it from, with as many decimals as it needs, so that the file read
// again as treatment 1 of its experiment gives the same run.
#pragma once

#include <string>
#include <vector>

#include "input/expstate.hpp"

namespace input {

// The lines of the experiment details file for the state (without line
// ends).  `bad` receives the name of the first value that no field of its
// width can hold; it stays empty when every value fits.
std::vector<std::string> experimentFileLines(const ExpState& s, std::string& bad);

// True when `name` is a file the run reads or the header writer appends to
// after the experiment details file is written: the experiment list, the
// experiment's own files, the genotype, pest, soil and weather files, the
// profile and the output files.
bool isRunFile(const ExpState& s, const std::string& name);

// Writes the experiment details file FILEIO.  An output name that is one of
// the run's files is refused (keyed error IPFILX 1) before anything is
// written or removed; a value too wide for its field is IPFILX 2.  The file
// is written under a temporary name and renamed when complete.
void IPFILX(const ExpState& s);

}  // namespace input
