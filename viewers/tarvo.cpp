// TARVO, the nitrogen display: animated graphs of soil nitrate, plant
// nitrogen, leaching and soil water from the model output of a data
// directory.
//   tarvo [crop code]
#include <string>
#include <vector>

#include "tarvo_frame.hpp"

int main(int argc, char** argv) {
    return tarvo::runTarvo(std::vector<std::string>(argv + 1, argv + argc));
}
