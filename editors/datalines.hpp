// The data lines of the suite's text files: comment lines ("!"), lines of
// dashes and empty lines are no data.
#pragma once

#include <istream>
#include <string>

namespace editors {

// The next line that, without its leading blanks, is not empty and does not
// begin with "!" or "-", returned without those blanks (and without a
// carriage return at its end); false at the end of the text.
bool NextDataLine(std::istream& in, std::string& line);

}  // namespace editors
