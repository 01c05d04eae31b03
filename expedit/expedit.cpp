// EXPEDIT, the experiment editor: started by the menu shell in a data
// directory, without arguments.
#include "expedit/core/frame.hpp"
#include "expedit/editors/forms.hpp"

int main() {
    expedit::TMyApp app;
    expedit::registerEditors(app);
    app.run();
    return 0;
}
