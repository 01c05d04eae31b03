// OBSMAKER [file ...]
#include <string>
#include <vector>

#include "dos/dos.hpp"
#include "editors/obsmaker.hpp"

int main(int argc, char** argv) {
    // start() handles the arguments before run() takes events; the program name, argv[0], is left
    // out.
    editors::ObsMaker app(dos::programDir());
    app.start(std::vector<std::string>(argv + 1, argv + argc));
    app.run();
    return 0;
}
