// KUL, the weather data manager; no arguments.
#include "datamgr/managers.hpp"

int main() {
    return datamgr::runKul(screen::console());
}
