// HUMUSKIT, the soil profile builder: one pass, whose last answer is the
// exit code (1 to retrieve again, 0 to stop; 2 for a fatal error).  It
// takes no argument.
#include "dos/dos.hpp"
#include "soilbuild/humuskit.hpp"

int main() {
    soilbuild::Tcio io(screen::console());
    soilbuild::Session session{io, dos::programDir()};
    return soilbuild::humuskit(session, soilbuild::Stages::program());
}
