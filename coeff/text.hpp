// Small text routines of the sequential tools' fixed-column lines.
#pragma once

#include <algorithm>
#include <string>
#include <string_view>

namespace coeff {

// Columns from..to (1-based, inclusive) of a line; what lies beyond its end
// is not there.
inline std::string_view columnsOf(std::string_view line, size_t from, size_t to) {
    if (from < 1 || to < from || from > line.size()) return {};
    return line.substr(from - 1, std::min(to, line.size()) - from + 1);
}

inline std::string rightTrimmed(std::string_view s) {
    while (!s.empty() && s.back() == ' ') s.remove_suffix(1);
    return std::string(s);
}

inline std::string leftTrimmed(std::string_view s) {
    while (!s.empty() && s.front() == ' ') s.remove_prefix(1);
    return std::string(s);
}

inline std::string trimmed(std::string_view s) {
    return leftTrimmed(rightTrimmed(s));
}

// 'a'-'z' in upper case; other characters as they are.
inline std::string upperCased(std::string s) {
    for (char& c : s) {
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    }
    return s;
}

}  // namespace coeff
