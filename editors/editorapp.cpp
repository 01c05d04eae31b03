/*
 * Runs the desktop of a text editor in which files go by the names they were asked for, while the
 * framework works on full host paths. openEditor resolves a name and records the pair in
 * shownNames_, from which the dialog hook set in the constructor translates back. A hidden editor
 * window serves the others as clipboard. Before each event is fetched, getEvent has the commands
 * switched on or off to fit the windows on the desktop.
 */
#include "editors/editorapp.hpp"

#include <filesystem>
#include <new>

#include "dos/dos.hpp"

namespace editors {

using namespace tv;
namespace fs = std::filesystem;

namespace {

// Commands that need a window to act on.
const TCommandSet kWindowCommands{cmClose, cmZoom, cmResize, cmNext, cmPrev, cmTile, cmCascade, cmCloseAll};
// Commands of the front editor.
const TCommandSet kEditorCommands{cmSave,  cmSaveAs, cmUndo,    cmCut,         cmCopy,
                                  cmPaste, cmClear,  cmFind,    cmReplace,     cmSearchAgain};

// The clipboard window fails the sfVisible test while hidden, so it counts only once it is shown.
bool isWindow(const TView* p) {
    return p != TProgram::deskTop->background && (p->state & sfVisible) && (p->options & ofSelectable);
}

void setEnabled(uint16_t command, bool enable) {
    if (enable) TView::enableCommand(command);
    else TView::disableCommand(command);
}

}  // namespace

// ---- the editor window

EditorWindow::EditorWindow(const TRect& bounds, const std::string& hostName, const std::string& shownName,
                           short aNumber)
    : TEditWindow(bounds, hostName, aNumber), host_(hostName), shown_(shownName) {}

const char* EditorWindow::getTitle(short maxSize) const {
    // The given name holds only while the editor keeps the path it was opened with; after a save
    // under another name the framework's title takes over. title_ is a member so that the returned
    // pointer stays valid after the call.
    if (editor != TEditor::clipboard && !shown_.empty() && editor->fileName == host_) {
        title_ = shown_;
        return title_.c_str();
    }
    return TEditWindow::getTitle(maxSize);
}

// ---- the application

EditorApp::EditorApp() {
    disableCommands(kWindowCommands);
    disableCommands(kEditorCommands);
    disableCommand(cmSaveAll);
    // The framework's messages, naming each file as it was given.
    TEditor::editorDialog = [this](int dialog, void* info) -> uint16_t {
        // For these four, info points to a string with the file's path, the key of shownNames_.
        const bool named = dialog == edReadError || dialog == edWriteError || dialog == edCreateError ||
                           dialog == edSaveModify;
        if (named && info) {
            const auto it = shownNames_.find(*static_cast<std::string*>(info));
            if (it != shownNames_.end()) {
                std::string shown = it->second;
                return stdEditorDialog(dialog, &shown);
            }
        }
        return stdEditorDialog(dialog, info);
    };
    // The clipboard: a hidden editor window, without undo.
    clipWindow = openEditor("", false);
    if (clipWindow) {
        TEditor::clipboard = clipWindow->editor;
        TEditor::clipboard->canUndo = false;
    }
}

EditorApp::~EditorApp() {
    // Both are static and outlive this object: the clipboard editor goes with its window, and the
    // hook has captured this.
    TEditor::clipboard = nullptr;
    TEditor::editorDialog = defEditorDialog;
}

short EditorApp::nextNumber() const {
    // The lowest number from 1 to 9 that no window shows (Alt-1 ... Alt-9).
    for (short n = 1; n <= 9; ++n) {
        // With windows 1 and 3 open, 1 is taken and 2 is returned; with all nine taken the new
        // window gets no number.
        const TView* taken = deskTop->firstThat([n](TView* p) {
            const auto* w = dynamic_cast<TWindow*>(p);
            return w && w->number == n;
        });
        if (!taken) return n;
    }
    return wnNoNumber;
}

EditorWindow* EditorApp::openEditor(const std::string& name, bool visible) {
    std::string host;
    if (!name.empty()) {
        std::error_code ec;
        const fs::path found = dos::locate(name).path;
        const fs::path full = fs::absolute(found, ec);
        // If no absolute path can be formed, the located path serves as it is.
        host = (ec ? found : full).lexically_normal().string();
        if (host != name) shownNames_[host] = name;
    }
    auto* w = new EditorWindow(deskTop->getExtent(), host, name, visible ? nextNumber() : wnNoNumber);
    if (!validView(w)) return nullptr;
    if (!visible) w->hide();
    deskTop->insert(w);
    return w;
}

std::optional<std::string> EditorApp::openFileDialog(const std::string& mask, const std::string& title) {
    auto* d = new TFileDialog(mask, title, "~N~ame", fdOpenButton, kFileHistory);
    std::optional<std::string> chosen;
    if (validView(d)) {
        // After a cancel, chosen stays empty, which tells the caller that there is no file to
        // open.
        if (deskTop->execView(d) != cmCancel) {
            std::string s;
            d->getFileName(s);
            chosen = s;
        }
        TObject::destroy(d);
    }
    return chosen;
}

void EditorApp::saveAll() {
    // A copy of the list, since a save can put up a dialog and so change the desktop's views
    // during the loop.
    const std::vector<TView*> views = deskTop->subviews;
    for (TView* p : views) {
        auto* w = dynamic_cast<TEditWindow*>(p);
        if (w && w != clipWindow) message(w, evCommand, cmSave, nullptr);
    }
}

void EditorApp::showClipboard() {
    if (!clipWindow) return;
    clipWindow->select();
    clipWindow->show();
}

void EditorApp::changeDir() {
    auto* d = new TChDirDialog(cdNormal, 0);
    if (validView(d)) {
        deskTop->execView(d);
        TObject::destroy(d);
    }
}

void EditorApp::calculator() {
    if (TView* c = validView(new TCalculator)) deskTop->insert(c);
}

void EditorApp::outOfMemory() { TEditor::editorDialog(edOutOfMemory, nullptr); }

void EditorApp::handleEvent(TEvent& event) {
    try {
        TApplication::handleEvent(event);
        // The framework clears the events it has handled, so only commands left over reach the
        // switch.
        if (event.what != evCommand) return;
        switch (event.message.command) {
            case cmSaveAll: saveAll(); break;
            case cmShowClip: showClipboard(); break;
            case cmChangeDir: changeDir(); break;
            case cmCalculator: calculator(); break;
            default: return;
        }
        clearEvent(event);
    } catch (const std::bad_alloc&) {
        // Drops the event whose handling ran out of memory, so that it is not handled further.
        clearEvent(event);
        outOfMemory();
    }
}

void EditorApp::updateCommands() {
    bool anyWindow = false, anyFile = false;
    for (const TView* p : deskTop->subviews) {
        if (isWindow(p)) anyWindow = true;
        // The clipboard is left out here as in saveAll: with it alone on show, the window commands
        // are on but cmSaveAll is off.
        if (p != clipWindow && dynamic_cast<const TEditWindow*>(p)) anyFile = true;
    }
    for (const int c : kWindowCommands.commands()) setEnabled(static_cast<uint16_t>(c), anyWindow);
    const auto* front = dynamic_cast<const TEditWindow*>(deskTop->current);
    // The visibility test keeps the editing commands off if the current window is a hidden one.
    const bool editing = front && (front->state & sfVisible);
    for (const int c : kEditorCommands.commands()) setEnabled(static_cast<uint16_t>(c), editing);
    setEnabled(cmSaveAll, anyFile);
}

void EditorApp::getEvent(TEvent& event) {
    updateCommands();
    TApplication::getEvent(event);
}

}  // namespace editors
