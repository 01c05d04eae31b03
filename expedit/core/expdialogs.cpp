// The forms of the Experiment menu.
#include "expedit/core/frame.hpp"

namespace expedit {

void TMyApp::editIds() {}
void TMyApp::editPeople() {}
void TMyApp::editNotes() {}
void TMyApp::editPlot() {}

}  // namespace expedit
