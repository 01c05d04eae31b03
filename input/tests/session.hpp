// A console of the input module over string streams for the menu tests:
// the answers are fed in, and what the menus show is kept.
#pragma once

#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "input/console.hpp"
#include "vorta/testing.hpp"

namespace inputtest {

using input::Console;

// A console fed with the answers; what it shows is kept.
struct Session {
    explicit Session(std::string answers) : in(std::move(answers)) {}
    std::istringstream in;
    std::ostringstream out;
    Console con{in, out};

    // The lines written after the last clear-screen sequence (the rest of
    // the clearing line dropped).
    std::vector<std::string> screen() const {
        const std::string text = out.str();
        const size_t clear = text.rfind("\x1b[2J");
        std::vector<std::string> l =
            vortatest::lines(clear == std::string::npos ? text : text.substr(clear));
        if (clear != std::string::npos && !l.empty()) l.erase(l.begin());
        return l;
    }
    int count(std::string_view text) const {
        int n = 0;
        const std::string s = out.str();
        for (size_t at = s.find(text); at != std::string::npos; at = s.find(text, at + 1)) ++n;
        return n;
    }
    bool allRead() { return in.peek() == std::char_traits<char>::eof(); }
};

// n empty lines.
inline std::vector<std::string> blankLines(int n) {
    return std::vector<std::string>(static_cast<size_t>(n));
}

// Two lists of lines one after the other.
inline std::vector<std::string> operator+(std::vector<std::string> a,
                                          const std::vector<std::string>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

}  // namespace inputtest
