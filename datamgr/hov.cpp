// HOV, the experiment data manager; no arguments.
#include "datamgr/managers.hpp"

int main() {
    return datamgr::runHov(screen::console());
}
