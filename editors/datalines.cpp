/*
 * Filters a stream down to its data lines; the caller's string changes only when one is found.
 */
#include "editors/datalines.hpp"

namespace editors {

bool NextDataLine(std::istream& in, std::string& line) {
    for (std::string l; std::getline(in, l);) {
        // Done first, so that a lone carriage return counts as empty.
        if (!l.empty() && l.back() == '\r') l.pop_back();
        const size_t start = l.find_first_not_of(' ');
        if (start == std::string::npos || l[start] == '!' || l[start] == '-') continue;
        line = l.substr(start);
        return true;
    }
    return false;
}

}  // namespace editors
