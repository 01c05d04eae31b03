#include "tarvo_tutorial.hpp"

namespace tarvo {

void runTutorial(Session& s) {
    (void)s;
}

}  // namespace tarvo
