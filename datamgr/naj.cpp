// NAJ, the general data manager; no arguments.
#include "datamgr/managers.hpp"

int main() {
    return datamgr::runNaj(screen::console());
}
