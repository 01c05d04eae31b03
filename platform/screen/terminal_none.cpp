// The build has no terminal back end yet: a program that needs the terminal
// says so and ends with exit code 1.  Scripted runs (VORTA_KEYS) work.
#include <cstdio>
#include <cstdlib>

#include "screen/backend.hpp"

namespace screen {

std::unique_ptr<Backend> makeTerminalBackend() {
    std::fprintf(stderr,
                 "This build has no terminal back end: the program runs only with a key "
                 "script (set VORTA_KEYS to its file).\n");
    std::exit(1);
}

}  // namespace screen
