/*
 * Reads one answer per call, pushing the pending prompt out first and stopping the whole program
 * when input ends.
 */
#include "input/console.hpp"

#include <cstdlib>
#include <iostream>

namespace input {

std::string Console::answer() {
    out_ << std::flush;
    std::string line;
    if (!std::getline(in_, line)) {
        out_ << "\n" << kEndOfInput << "\n" << std::flush;
        std::exit(99);
    }
    if (!line.empty() && line.back() == '\r') line.pop_back();
    return line;
}

}  // namespace input
