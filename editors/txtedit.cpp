/*
 * Turns the command line into a screen mode and a starting name, then runs an editor application
 * around them. The constructor applies the mode and stores the name as a mask. openStartFile and
 * the Open command both begin from that stored mask, so it outlives any file chosen in a dialog.
 * Menu items and status line keys only issue commands; handleEvent acts on those the base class
 * leaves.
 */
#include "editors/txtedit.hpp"

#include <cctype>

namespace editors {

using namespace tv;

TxtEditArguments readTxtEditArguments(const std::vector<std::string>& args) {
    TxtEditArguments a;
    for (const std::string& arg : args) {
        // A switch is "/" and a letter; "/" alone, and a host path such as
        // "/srv/vorta/VORTA35/DATA.CDE", name a file.
        const bool isSwitch = arg.size() >= 2 && arg[0] == '/' && arg.find('/', 1) == std::string::npos;
        if (!isSwitch) {
            a.fileName = arg;
            continue;
        }
        // The mode letters replace each other but keep the tall flag, so order does not matter to
        // it: "/h /c" gives 256, then 256 | 3 = 259, and "/c /h" gives 3, then 259.
        const uint16_t tall = a.screenMode & kTallScreen;
        switch (std::toupper(static_cast<unsigned char>(arg[1]))) {
            case 'B': a.screenMode = tall | smBW80; break;
            case 'C': a.screenMode = tall | smCO80; break;
            case 'M': a.screenMode = tall | smMono; break;
            case 'H': a.screenMode |= kTallScreen; break;
            default: break;  // other letters are ignored
        }
    }
    return a;
}

std::string startName(const std::string& fileName) {
    if (fileName.empty() || fileName.back() == '\\' || fileName.back() == '/') return fileName + "*.*";
    return fileName;
}

bool hasWildCards(const std::string& name) { return name.find_first_of("?*") != std::string::npos; }

// TProgInit is a virtual base, so this class must name the functions that build the bars; they are
// static because they run before this object is complete.
TxtEdit::TxtEdit(const TxtEditArguments& args)
    : TProgInit(&TxtEdit::initStatusLine, &TxtEdit::initMenuBar, &TApplication::initDeskTop) {
    // The screen has 25 lines whatever is asked: the 43/50-line flag keeps
    // the mode it comes with.
    if (args.screenMode != 0 && args.screenMode != screenMode) setScreenMode(args.screenMode);
    openMask_ = startName(args.fileName);
}

TMenuBar* TxtEdit::initMenuBar(TRect r) {
    r.b.y = r.a.y + 1;
    return new TMenuBar(r, *new TSubMenu("~F~ile", kbAltF) + stdFileMenuItems() +
                               *new TSubMenu("~E~dit", kbAltE) + stdEditMenuItems() + newLine() +
                                   *new TMenuItem("~S~how clipboard", cmShowClip, kbNoKey) +
                               *new TSubMenu("~S~earch", kbAltS) + *new TMenuItem("~F~ind...", cmFind, kbNoKey) +
                                   *new TMenuItem("~R~eplace...", cmReplace, kbNoKey) +
                                   *new TMenuItem("~S~earch again", cmSearchAgain, kbNoKey) +
                               *new TSubMenu("~W~indows", kbAltW) + stdWindowMenuItems() + newLine() +
                                   *new TMenuItem("Ca~l~culator", cmCalculator, kbNoKey));
}

// The range 0 to 0xFFFF covers every help context. The last item has no text but still binds
// Ctrl-F5 to resizing.
TStatusLine* TxtEdit::initStatusLine(TRect r) {
    r.a.y = r.b.y - 1;
    return new TStatusLine(r, *new TStatusDef(0, 0xFFFF) + *new TStatusItem("~F2~ Save", kbF2, cmSave) +
                                  *new TStatusItem("~F3~ Open", kbF3, cmOpen) +
                                  *new TStatusItem("~Alt-F3~ Close", kbAltF3, cmClose) +
                                  *new TStatusItem("~F5~ Zoom", kbF5, cmZoom) +
                                  *new TStatusItem("~F6~ Next", kbF6, cmNext) +
                                  *new TStatusItem("~F10~ Menu", kbF10, cmMenu) +
                                  *new TStatusItem("", kbCtrlF5, cmResize));
}

void TxtEdit::openStartFile() {
    // A copy, so that the chosen path does not replace the mask. Cancelling the dialog opens no
    // window.
    std::string name = openMask_;
    if (hasWildCards(name)) {
        const auto chosen = openFileDialog(name);
        if (!chosen) return;
        name = *chosen;
    }
    openEditor(name, true);
}

void TxtEdit::fileOpen() {
    if (const auto chosen = openFileDialog(openMask_)) openEditor(*chosen, true);
}

void TxtEdit::fileNew() { openEditor("", true); }

void TxtEdit::handleEvent(TEvent& event) {
    // The base class goes first; an event it has cleared is no longer evCommand and stops at the
    // next test.
    EditorApp::handleEvent(event);
    if (event.what != evCommand) return;
    switch (event.message.command) {
        case cmOpen: fileOpen(); break;
        case cmNew: fileNew(); break;
        default: return;
    }
    // Reached only for the two commands handled here, so that no other view acts on them again.
    clearEvent(event);
}

}  // namespace editors
