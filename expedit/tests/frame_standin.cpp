// The editor's frame with stand-in forms for two Management commands, for
// the whole-program tests of F2 and F3 in the forms: a cultivar form (F2
// on) and a planting form (F3 on, F2 off), each with one field whose
// lookup says that it was asked.
#include "expedit/core/frame.hpp"
#include "expedit/core/frame_views.hpp"

namespace {

class StandIn : public expedit::TFormDialog {
  public:
    explicit StandIn(const char* aTitle) : TFormDialog(tv::TRect(10, 4, 70, 14), aTitle) {
        auto* field = new tv::TInputLine(tv::TRect(20, 2, 29, 3), 9);
        insert(field);
        insert(new tv::TLabel(tv::TRect(2, 2, 19, 3), "~F~ield", field));
        insert(new tv::TButton(tv::TRect(20, 5, 32, 7), "O~K~", tv::cmOK, tv::bfDefault));
        selectNext(false);
    }
    void lookup() override { tv::messageBox("Lookup asked", tv::mfInformation | tv::mfOKButton); }
};

expedit::TMyApp::Editor form(const char* title, uint16_t help) {
    return [title, help](expedit::TMyApp& a) {
        a.runDialog(new StandIn(title), help);
        return 0;
    };
}

}  // namespace

int main() {
    expedit::TMyApp app;
    app.registerEditor(expedit::cmEditCult, form("Cultivar stand-in", 20));
    app.registerEditor(expedit::cmEditPlt, form("Planting stand-in", 32));
    app.run();
    return 0;
}
