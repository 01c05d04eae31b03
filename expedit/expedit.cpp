// EXPEDIT, the experiment editor: started by the menu shell in a data
// directory, without arguments.
#include "expedit/core/frame.hpp"

int main() {
    expedit::TMyApp app;
    app.run();
    return 0;
}
