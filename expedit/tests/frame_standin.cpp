// The editor's frame with a stand-in planting form (one date field), for
// the whole-program test of F3 in a form that uses it.
#include "expedit/core/frame.hpp"
#include "expedit/core/frame_views.hpp"

int main() {
    expedit::TMyApp app;
    app.registerEditor(expedit::cmEditPlt, [](expedit::TMyApp& a) {
        auto* d = new expedit::TFormDialog(tv::TRect(10, 4, 70, 14), "Planting stand-in");
        auto* date = new tv::TInputLine(tv::TRect(20, 2, 29, 3), 9);
        d->insert(date);
        d->insert(new tv::TLabel(tv::TRect(2, 2, 19, 3), "Planting ~d~ate", date));
        d->insert(new tv::TButton(tv::TRect(20, 5, 32, 7), "O~K~", tv::cmOK, tv::bfDefault));
        d->selectNext(false);
        a.runDialog(d, 32);
        return 0;
    });
    app.run();
    return 0;
}
