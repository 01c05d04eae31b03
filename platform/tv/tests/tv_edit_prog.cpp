// A small multi-window editor on the framework, for the whole-process
// tests: the files named on the command line open in editor windows; File
// (the standard items, New opens an untitled window), Edit (the standard
// items), Windows (the standard items) and Form (F9: a dialog of an input
// line, a list box and two buttons, built as programs build theirs).  At
// its end it prints each editor window's title and text on standard
// output, the front window first, and the answers of each form.
#include <cstdio>
#include <memory>
#include <string>

#include "tv/tv.hpp"

namespace {

using namespace tv;

constexpr uint16_t cmForm = 100;

class EditApp : public TApplication {
  public:
    EditApp(int argc, char** argv)
        : TProgInit(&EditApp::initStatusLine, &EditApp::initMenuBar, &TApplication::initDeskTop) {
        TEditor::editorDialog = stdEditorDialog;
        auto* clip = new TEditWindow(deskTop->getExtent(), "", wnNoNumber);
        TEditor::clipboard = clip->editor;
        TEditor::clipboard->canUndo = false;
        clip->hide();
        deskTop->insert(clip);
        for (int i = 1; i < argc; ++i) openEditor(argv[i]);
    }

    static TMenuBar* initMenuBar(TRect r) {
        r.b.y = r.a.y + 1;
        return new TMenuBar(r, *new TSubMenu("~F~ile", kbAltF) + stdFileMenuItems(nullptr) +
                                   *new TSubMenu("~E~dit", kbAltE) + stdEditMenuItems(nullptr) +
                                   *new TSubMenu("~W~indows", kbAltW) + stdWindowMenuItems(nullptr) +
                                   *new TSubMenu("F~o~rm", kbAltO) +
                                   *new TMenuItem("~F~orm...", cmForm, kbF9, hcNoContext, "F9"));
    }
    static TStatusLine* initStatusLine(TRect r) {
        r.a.y = r.b.y - 1;
        return new TStatusLine(r, *new TStatusDef(0, 0xFFFF) + *new TStatusItem("~Alt-X~ Exit", kbAltX, cmQuit) +
                                      *new TStatusItem("~F9~ Form", kbF9, cmForm) +
                                      *new TStatusItem("", kbF10, cmMenu));
    }

    void handleEvent(TEvent& event) override {
        TApplication::handleEvent(event);
        if (event.what != evCommand) return;
        switch (event.message.command) {
            case cmNew: openEditor(""); break;
            case cmForm: form(); break;
            default: return;
        }
        clearEvent(event);
    }

    // The editor windows, front first.
    void printWindows() const {
        for (auto it = deskTop->subviews.rbegin(); it != deskTop->subviews.rend(); ++it) {
            auto* w = dynamic_cast<TEditWindow*>(*it);
            if (!w || w->editor == TEditor::clipboard) continue;
            std::string text;
            for (const char c : w->editor->text()) text += c == '\n' ? std::string("\\n") : std::string(1, c);
            std::printf("window %s: %s\n", w->getTitle(0), text.c_str());
        }
        std::fflush(stdout);
    }

  private:
    void openEditor(const std::string& name) {
        TRect r = deskTop->getExtent();
        const int n = ++opened_;
        r.a = {n - 1, n - 1};
        deskTop->insert(new TEditWindow(r, name, static_cast<short>(n)));
    }

    void form() {
        auto d = std::make_unique<TDialog>(TRect(10, 3, 60, 19), "Plot");
        auto* name = new TInputLine(TRect(12, 2, 34, 3), 20);
        d->insert(new TLabel(TRect(2, 2, 11, 3), "~N~ame", name));
        d->insert(name);
        auto* bar = new TScrollBar(TRect(34, 5, 35, 11));
        d->insert(bar);
        auto* list = new TListBox(TRect(12, 5, 34, 11), 1, bar);
        d->insert(new TLabel(TRect(2, 5, 11, 6), "~C~rop", list));
        d->insert(list);
        crops_.freeAll();
        for (const char* c : {"Soybean", "Maize", "Peanut", "Dry bean"}) crops_.insert(c);
        list->newList(&crops_);
        d->insert(new TButton(TRect(12, 12, 24, 14), "O~K~", cmOK, bfDefault));
        d->insert(new TButton(TRect(26, 12, 38, 14), "Cancel", cmCancel, bfNormal));
        d->selectNext(false);
        if (deskTop->execView(d.get()) == cmOK) {
            std::printf("form: name '%s', crop %s\n", name->data.c_str(), list->getText(list->focused, 20).c_str());
        } else {
            std::printf("form cancelled\n");
        }
        std::fflush(stdout);
    }

    int opened_ = 0;
    TUnsortedStringCollection crops_;
};

}  // namespace

int main(int argc, char** argv) {
    EditApp app(argc, argv);
    app.run();
    app.printWindows();
    return 0;
}
