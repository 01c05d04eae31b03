// A small program on the framework, for the whole-process tests: a menu
// bar (File: Note..., Exit), a status line, a note dialog whose answers
// are printed on standard output, and a question before it ends.
#include <cstdio>
#include <memory>

#include "tv/tv.hpp"

namespace {

using namespace tv;

// Runs a one-dialog application in which the menu, the status line and the hot keys all lead to
// two commands, cmNote and cmQuit, that meet in handleEvent. cmNote runs a modal dialog and prints
// its answers; cmQuit reaches TApplication, which ends run(), only after a Yes.
constexpr uint16_t cmNote = 100;

class NoteApp : public TApplication {
  public:
    // TProgInit is a virtual base, so the most derived class has to initialise it. The functions
    // it gets are static because they build the views before NoteApp itself is complete.
    NoteApp() : TProgInit(&NoteApp::initStatusLine, &NoteApp::initMenuBar, &TApplication::initDeskTop) {}

    static TMenuBar* initMenuBar(TRect r) {
        // The lower bound of a TRect is exclusive, so this leaves one row.
        r.b.y = r.a.y + 1;
        return new TMenuBar(r, *new TSubMenu("~F~ile", kbAltF) +
                                   *new TMenuItem("~N~ote...", cmNote, kbF2, hcNoContext, "F2") +
                                   newLine() +
                                   *new TMenuItem("E~x~it", cmQuit, kbAltX, hcNoContext, "Alt-X"));
    }
    static TStatusLine* initStatusLine(TRect r) {
        r.a.y = r.b.y - 1;
        // The range 0 to 0xFFFF covers every help context. The last item has no text: it binds F10
        // without showing.
        return new TStatusLine(r, *new TStatusDef(0, 0xFFFF) +
                                      *new TStatusItem("~Alt-X~ Exit", kbAltX, cmQuit) +
                                      *new TStatusItem("~F2~ Note", kbF2, cmNote) +
                                      *new TStatusItem("", kbF10, cmMenu));
    }

    void handleEvent(TEvent& event) override {
        // Asked before the base class sees the command, which would end the program. Any answer
        // but Yes, Esc included, clears the event and the program goes on.
        if (event.what == evCommand && event.message.command == cmQuit &&
            messageBox("Quit the note taker? (Y/N)", mfConfirmation | mfYesButton | mfNoButton) != cmYes) {
            clearEvent(event);
            return;
        }
        TApplication::handleEvent(event);
        if (event.what == evCommand && event.message.command == cmNote) {
            note();
            clearEvent(event);
        }
    }

  private:
    void note() {
        auto d = std::make_unique<TDialog>(TRect(15, 4, 65, 16), "Field note");
        auto* who = new TInputLine(TRect(14, 2, 36, 3), 21);
        d->insert(new TLabel(TRect(2, 2, 13, 3), "~O~bserver", who));
        d->insert(who);
        auto* crop = new TRadioButtons(TRect(3, 5, 20, 8), new TSItem("~S~oybean", new TSItem("~M~aize",
                                                                   new TSItem("~P~eanut", nullptr))));
        d->insert(new TLabel(TRect(2, 4, 20, 5), "~C~rop", crop));
        d->insert(crop);
        auto* seen = new TCheckBoxes(TRect(24, 5, 44, 7), new TSItem("~W~eeds", new TSItem("~I~nsects", nullptr)));
        d->insert(seen);
        d->insert(new TButton(TRect(10, 9, 22, 11), "O~K~", cmOK, bfDefault));
        d->insert(new TButton(TRect(26, 9, 38, 11), "Cancel", cmCancel, bfNormal));
        // Puts the focus on the observer line, so that text can be typed at once.
        d->selectNext(false);
        const uint16_t r = deskTop->execView(d.get());
        if (r == cmOK) {
            // crop is the index of the button, Maize being 1; seen is a bit mask, Weeds 1 and
            // Insects 2, so both give 3. The views belong to d, which is still alive here.
            std::printf("note: %s, crop %u, seen %u\n", who->data.c_str(), crop->value, seen->value);
        } else {
            std::printf("note cancelled\n");
        }
        // Output to a pipe is buffered; flushing hands over each note as it is made.
        std::fflush(stdout);
    }
};

}  // namespace

int main() {
    NoteApp app;
    app.run();
    return 0;
}
