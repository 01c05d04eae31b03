// TXTEDIT [/B | /C | /M] [/H] [file]
#include <string>
#include <vector>

#include "editors/txtedit.hpp"

int main(int argc, char** argv) {
    // The first element of argv, the program's own name, is skipped; the reader gets only what
    // follows it.
    const editors::TxtEditArguments args = editors::readTxtEditArguments(std::vector<std::string>(argv + 1, argv + argc));
    editors::TxtEdit app(args);
    app.openStartFile();
    app.run();
    return 0;
}
