// A bounded random mutation of a text file for the fuzz loops of the
// suite's readers: characters of numbers put into its columns, lines cut,
// dropped, doubled or swapped, stray bytes.  The loops take their time per
// reader from VORTA_FUZZ_SECONDS (3 by default) and their seed from
// VORTA_FUZZ_SEED (1), so that a run is repeatable.
#pragma once

#include <cstdint>
#include <cstdlib>
#include <iterator>
#include <random>
#include <string>
#include <vector>

#include "vorta/testing.hpp"

namespace vortatest {

inline double envNumber(const char* name, double fallback) {
    const char* v = std::getenv(name);
    return v && *v ? std::atof(v) : fallback;
}

// The bits a mutation puts into a line: parts of numbers, the missing
// marker, values no field can hold, blanks and stray characters.  (Not
// "NaN" itself: in a text field it would reach the models' outputs as
// text, where their loop looks for the writers' NaN.)
inline const char* const kPieces[] = {"1.E30", "-1.E30", "-99",   "0",     "-",    ".",    " ",
                               "     ", "9",      "99999", "00000", "E",    "*",    "@",
                               "!",     "nan",    "inf",   "\t",    "\x1a", "\xff", "\r",
                               "1.5",   "-0.250", "1E39",  ","};

class Mutator {
  public:
    explicit Mutator(uint32_t seed) : rng_(seed) {}

    std::string mutate(const std::string& text) {
        std::vector<std::string> l = lines(text);
        if (l.empty()) l.push_back("");
        const int n = 1 + pick(3);
        for (int k = 0; k < n; ++k) {
            const size_t i = static_cast<size_t>(pick(static_cast<int>(l.size())));
            std::string& line = l[i];
            switch (pick(7)) {
                case 0:
                case 1:
                case 2: {  // a piece put over the line's columns
                    const std::string piece = kPieces[pick(std::size(kPieces))];
                    const size_t at = static_cast<size_t>(pick(static_cast<int>(line.size()) + 2));
                    if (line.size() < at + piece.size()) line.resize(at + piece.size(), ' ');
                    line.replace(at, piece.size(), piece);
                    break;
                }
                case 3:  // the line cut short
                    line.resize(static_cast<size_t>(pick(static_cast<int>(line.size()) + 1)));
                    break;
                case 4:  // the line dropped
                    l.erase(l.begin() + static_cast<long>(i));
                    if (l.empty()) l.push_back("");
                    break;
                case 5:  // the line doubled
                    l.insert(l.begin() + static_cast<long>(i), line);
                    break;
                case 6:  // two lines swapped
                    std::swap(line, l[static_cast<size_t>(pick(static_cast<int>(l.size())))]);
                    break;
            }
        }
        std::string out;
        for (const std::string& t : l) out += t + "\n";
        return out;
    }

    int pick(int n) { return n <= 0 ? 0 : std::uniform_int_distribution<int>(0, n - 1)(rng_); }

  private:
    std::mt19937 rng_;
};

}  // namespace vortatest
