/*
 * Runs the program around the observed-data editor: it builds the menus, status line, clock and
 * memory figure, and turns commands into dialogs and editor windows. start() opens the arguments,
 * loads the data-code path and shows the welcome box. From then on getEvent takes out help
 * requests before a view sees them, and handleEvent passes events to EditorApp first and then
 * picks its own commands. FILEA files chosen in openOptions go through editFileA to the table
 * dialogs, FILET files open as text. getPalette and colors() share palettes_, and configuration()
 * and editFileA share dataCodePath.
 */
#include "editors/obsmaker.hpp"

#include <fstream>
#include <memory>
#include <new>

#include "dos/dos.hpp"
#include "editors/filea.hpp"
#include "editors/tasettings.hpp"
#include "editors/txtedit.hpp"

namespace editors {

using namespace tv;
namespace fs = std::filesystem;

namespace {

// History list of the data-code path.
constexpr uint8_t kCodePathHistory = 102;

// Centres a dialog on the desktop.
void centre(TDialog* d) {
    d->origin = {(TProgram::deskTop->size.x - d->size.x) / 2, (TProgram::deskTop->size.y - d->size.y) / 2};
}

// The lines of a box, each centred.
std::string centred(const std::vector<std::string>& lines) {
    std::string s;
    // Even an empty first line adds its control character, so s.empty() is true for the first line
    // alone. "A", "" and "B" give three centred lines, the middle one blank.
    for (const auto& l : lines) s += (s.empty() ? "\x03" : "\n\x03") + l;
    return s;
}

}  // namespace

// The program's base classes take their creation functions from TProgInit, a virtual base, so the
// most derived class has to name them here.
ObsMaker::ObsMaker(fs::path programDir)
    : TProgInit(&ObsMaker::initStatusLine, &ObsMaker::initMenuBar, &TApplication::initDeskTop),
      programDir_(std::move(programDir)) {
    palettes_ = helpAppPalettes();
    // The clock at the right end of the top line, the memory figure one
    // column from the right end of the bottom line.
    TRect r = getExtent();
    // On a screen 80 columns wide the clock takes columns 71 to 79 of row 0.
    r.a.x = r.b.x - 9;
    r.b.y = r.a.y + 1;
    clock_ = new TClockView(r);
    // The program owns the inserted view and disposes of it; clock_ is kept only so that idle()
    // can update it. The same goes for heap_.
    insert(clock_);
    r = getExtent();
    // With 80 columns this gives columns 69 to 78 and leaves the last one free.
    r.a.x = r.b.x - 11;
    r.b.x -= 1;
    r.a.y = r.b.y - 1;
    heap_ = new THeapView(r);
    insert(heap_);
}

// Runs while the base classes are being built, so it must not rely on members of ObsMaker. In the
// chain of + an item goes into the submenu named last before it, so the order of the terms is the
// layout of the menus.
TMenuBar* ObsMaker::initMenuBar(TRect r) {
    r.b.y = r.a.y + 1;
    return new TMenuBar(
        r, *new TSubMenu("~F~ile", kbAltF) + stdFileMenuItems() + *new TSubMenu("~E~dit", kbAltE) +
               stdEditMenuItems() + newLine() + *new TMenuItem("~S~how clipboard", cmShowClip, kbNoKey) +
               *new TSubMenu("~S~earch", kbAltS) + *new TMenuItem("~F~ind...", cmFind, kbNoKey) +
               *new TMenuItem("~R~eplace...", cmReplace, kbNoKey) +
               *new TMenuItem("~S~earch again", cmSearchAgain, kbNoKey) + *new TSubMenu("~W~indow", kbAltW) +
               stdWindowMenuItems() + *new TSubMenu("~O~ptions", kbAltO) +
               *new TMenuItem("~C~olors...", cmColors, kbNoKey) + *new TMenuItem("~S~etup...", cmSetup, kbNoKey) +
               newLine() + *new TMenuItem("Ca~l~endar", cmCalendar, kbNoKey) +
               *new TMenuItem("~C~alculator", cmCalculator, kbNoKey) + newLine() +
               *new TMenuItem("~A~bout", cmAbout, kbNoKey));
}

TStatusLine* ObsMaker::initStatusLine(TRect r) {
    r.a.y = r.b.y - 1;
    // The range 0 to 0xFFFF makes one status line serve every help context. Items with an empty
    // text show nothing but still bind their keys, here Ctrl-F5 and F10.
    return new TStatusLine(r, *new TStatusDef(0, 0xFFFF) + *new TStatusItem("~Alt-X~ Exit", kbAltX, cmQuit) +
                                  *new TStatusItem("~F1~ Help", kbF1, cmHelp) +
                                  *new TStatusItem("~F3~ Open", kbF3, cmOpen) +
                                  *new TStatusItem("~Alt-F3~ Close", kbAltF3, cmClose) +
                                  *new TStatusItem("~F5~ Zoom", kbF5, cmZoom) +
                                  *new TStatusItem("", kbCtrlF5, cmResize) +
                                  *new TStatusItem("", kbF10, cmMenu));
}

// Points into palettes_ itself, so a palette changed by colors() is used at the next drawing.
const TPalette* ObsMaker::getPalette() const { return &palettes_[static_cast<size_t>(appPalette)]; }

void ObsMaker::start(const std::vector<std::string>& args) {
    for (const std::string& a : args) openArgument(a);
    dataCodePath = ReadDataCodePath();
    // The box is modal and comes last, so it stands over the windows opened from the arguments.
    welcome();
}

void ObsMaker::openArgument(const std::string& arg) {
    // A name that ends in a separator is a directory and becomes a mask: "DATA\" turns into
    // "DATA\*.*", which then leads to the options dialog. The test for an empty text has to come
    // before back().
    const std::string name = (!arg.empty() && (arg.back() == '\\' || arg.back() == '/')) ? arg + "*.*" : arg;
    if (hasWildCards(name)) openOptions(name);
    else openEditor(name, true);
}

// Gives the number of the chosen item counted from 1, or 0 when cancelled. The caller's items must
// therefore stand in the order of the constants it compares the result with. The height has to
// leave room as well: 5 items fill rows 2 to 6, and a height of 11 puts the buttons at row 8.
int ObsMaker::optionsDialog(int height, const std::string& title, const std::vector<std::string>& items,
                            uint16_t context) {
    auto d = std::make_unique<TDialog>(TRect(0, 0, 51, height), title);
    centre(d.get());
    d->helpCtx = context;
    TSItem* list = nullptr;
    // Each TSItem takes its successor, so the list is built from the last item to the first.
    for (auto it = items.rbegin(); it != items.rend(); ++it) list = new TSItem(*it, list);
    const int n = static_cast<int>(items.size());
    auto* radio = new TRadioButtons(TRect(3, 2, 48, 2 + n), list);
    d->insert(radio);
    d->insert(new TButton(TRect(12, height - 3, 24, height - 1), "O~K~", cmOK, bfDefault));
    d->insert(new TButton(TRect(27, height - 3, 39, height - 1), "~C~ancel", cmCancel, bfNormal));
    radio->select();
    const uint16_t c = deskTop->execView(d.get());
    // The radio buttons count from 0, so the first item gives 1 and 0 stays free for Cancel.
    lastChoice = c == cmCancel ? 0 : static_cast<int>(radio->value) + 1;
    return lastChoice;
}

// The mask serves the text choice only; the two data choices look for files by their own
// extensions.
void ObsMaker::openOptions(const std::string& mask) {
    const int choice = optionsDialog(9, "Open Existing File Options",
                                     {"Edit a text file", "Edit an existing FILEA data file (*.??A)",
                                      "Edit an existing FILET data file (*.??T)"},
                                     hcOpenOptions);
    if (choice == kEditText) {
        // A cancelled file dialog gives nullopt, and nothing is opened.
        if (const auto f = openFileDialog(mask, "Open a file")) openEditor(*f, true);
    } else if (choice == kEditFileA) {
        if (const auto f = openFileDialog("*.??A", "Open a file")) editFileA(*f);
    } else if (choice == kEditFileT) {
        if (const auto f = openFileDialog("*.??T", "Open a file")) openEditor(*f, true);
    }
}

void ObsMaker::newOptions() {
    const int choice = optionsDialog(11, "Open New File Options",
                                     {"Open a new text file", "Import data into a new FILEA file",
                                      "Create a new FILEA data file", "Import data into a new FILET file",
                                      "Create a new FILET data file"},
                                     hcNewOptions);
    switch (choice) {
        // The empty name asks for an untitled window.
        case kNewText: openEditor("", true); break;
        case kImportFileA:
        case kImportFileT: {
            const bool a = choice == kImportFileA;
            if (const auto f = openFileDialog("*.*", a ? "Import FileA Data" : "Import FileT Data")) {
                messageBox(a ? "Call A file import routines here!" : "Call T file import routines here!",
                           mfInformation | mfOKButton);
                openEditor(*f, true);
            }
            break;
        }
        case kCreateFileA:
        case kCreateFileT: messageBox("This feature is not done yet.", mfInformation | mfOKButton); break;
        default: break;
    }
}

void ObsMaker::configuration() {
    auto d = std::make_unique<TDialog>(TRect(12, 6, 70, 17), "Configuration");
    d->helpCtx = hcConfiguration;
    auto* in = new TInputLine(TRect(3, 3, 52, 4), 80);
    d->insert(in);
    d->insert(new THistory(TRect(52, 3, 55, 4), in, kCodePathHistory));
    d->insert(new TLabel(TRect(2, 2, 20, 3), "~D~ata code path:", in));
    d->insert(new TButton(TRect(15, 7, 27, 9), "~O~k", cmOK, bfDefault));
    d->insert(new TButton(TRect(31, 7, 43, 9), "Es~c~", cmCancel, bfNormal));
    in->setText(dataCodePath);
    in->select();
    // Cancel leaves both the path in use and the stored one as they were.
    if (deskTop->execView(d.get()) == cmCancel) return;
    // The new path counts for this session even if the user declines to store it.
    dataCodePath = in->data;
    // The write is tried only after Yes, because && stops at any other answer. The error box thus
    // means a failed write, not a refusal.
    if (messageBox("Save this as the default configuration?", mfConfirmation | mfYesButton | mfNoButton) == cmYes &&
        !WriteDataCodePath(dataCodePath)) {
        messageBox("Error writing file TA.INI.", mfError | mfOKButton);
    }
}

void ObsMaker::colors() {
    // The numbers are positions in the program's palette, and an item belongs to the group named
    // last before it. A wrong number would recolour another part of the screen.
    auto* groups = &(*new TColorGroup("Desktop") + *new TColorItem("Color", 1) +
                     *new TColorGroup("Menus") + *new TColorItem("Normal", 2) + *new TColorItem("Disabled", 3) +
                     *new TColorItem("Shortcut", 4) + *new TColorItem("Selected", 5) +
                     *new TColorItem("Selected disabled", 6) + *new TColorItem("Shortcut selected", 7) +
                     *new TColorGroup("Dialogs/Calc") + *new TColorItem("Frame/background", 33) +
                     *new TColorItem("Frame icons", 34) + *new TColorItem("Static text", 37) +
                     *new TColorItem("Label normal", 38) + *new TColorItem("Label selected", 39) +
                     *new TColorItem("Label shortcut", 40) + *new TColorItem("Button normal", 41) +
                     *new TColorItem("Button default", 42) + *new TColorItem("Button selected", 43) +
                     *new TColorItem("Button disabled", 44) + *new TColorItem("Button shortcut", 45) +
                     *new TColorItem("Button shadow", 46) + *new TColorItem("Cluster normal", 47) +
                     *new TColorItem("Cluster selected", 48) + *new TColorItem("Cluster shortcut", 49) +
                     *new TColorItem("Input normal", 50) + *new TColorItem("Input selected", 51) +
                     *new TColorItem("Input arrow", 52) + *new TColorItem("List normal", 57) +
                     *new TColorItem("List focused", 58) + *new TColorItem("List selected", 59) +
                     *new TColorItem("Information pane", 61) + *new TColorGroup("Editor") +
                     *new TColorItem("Frame passive", 8) + *new TColorItem("Frame active", 9) +
                     *new TColorItem("Frame icons", 10) + *new TColorItem("Scroll bar page", 11) +
                     *new TColorItem("Scroll bar icons", 12) + *new TColorItem("Normal text", 13) +
                     *new TColorItem("Selected text", 14) + *new TColorGroup("Calendar") +
                     *new TColorItem("Frame passive", 16) + *new TColorItem("Frame active", 17) +
                     *new TColorItem("Frame icons", 18) + *new TColorItem("Days", 21) +
                     *new TColorItem("Current day", 22));
    TPalette& p = palettes_[static_cast<size_t>(appPalette)];
    auto* d = new TColorDialog(&p, groups);
    // validView gives no pointer for a view that could not be set up, and then there is nothing to
    // run or destroy.
    if (validView(d)) {
        if (deskTop->execView(d) == cmOK) {
            // The dialog's colours are copied into the palette only on OK. All views take their
            // colours through it, so the whole screen is drawn again.
            d->getData(&p);
            drawScreen();
        }
        // execView does not dispose of the dialog, so that is done here after either answer.
        TObject::destroy(d);
    }
}

void ObsMaker::calendar() {
    // The window is not modal: the desktop takes it over and it stays open while other work goes
    // on.
    if (TView* c = validView(new TCalendarWindow)) deskTop->insert(c);
}

void ObsMaker::about() {
    auto d = std::make_unique<TDialog>(TRect(0, 0, 50, 15), "About");
    centre(d.get());
    d->helpCtx = hcAbout;
    d->insert(new TStaticText(TRect(2, 2, 48, 10),
                              centred({"File A and T Editor", "", "Observed data files of", "VORTA v3.5 experiments"})));
    d->insert(new TButton(TRect(19, 11, 31, 13), "O~K", cmOK, bfDefault));
    deskTop->execView(d.get());
}

void ObsMaker::welcome() {
    auto d = std::make_unique<TDialog>(TRect(0, 0, 50, 16), "Welcome");
    centre(d.get());
    d->helpCtx = hcWelcome;
    d->insert(new TStaticText(TRect(2, 2, 48, 12),
                              centred({"File A and T Editor", "", "Utility program to create and edit",
                                       "observed data files for VORTA v3.5", "experiment files.", "",
                                       "This is an experimental version", "and not all options are functional."})));
    d->insert(new TButton(TRect(19, 12, 31, 14), "O~K", cmOK, bfDefault));
    deskTop->execView(d.get());
}

// helpInUse_ is set during the help window and also during the error box, since both run their own
// event loop, and getEvent would otherwise open help on top of help.
void ObsMaker::help(uint16_t context) {
    helpInUse_ = true;
    const dos::Located file = dos::locate((programDir_ / "OBSMAKER.HLP").string());
    std::ifstream in(file.path, std::ios::binary);
    // A file that does not exist and one that cannot be opened give the same message.
    if (!file.exists || !in) {
        messageBox("Could not open help file.", mfError | mfOKButton);
    } else {
        THelpFile helpFile(in);
        // The window uses helpFile, which reads from in. Being declared last it is destroyed
        // first, while both are still there.
        auto w = std::make_unique<THelpWindow>(&helpFile, context);
        execView(w.get());
    }
    helpInUse_ = false;
}

// The catalogue is read first, since the labels come from it; without it neither the table nor
// fileAName is touched. True means that the dialogs were shown, not that anything was saved.
bool ObsMaker::editFileA(const std::string& fileName) {
    SummaryCatalogue catalogue;
    if (!ReadSummaryCatalogue(dataCodePath, catalogue)) return false;
    fileAName = fileName;
    FileATable table;
    if (!ReadFileA(fileAName, table)) return false;
    // fileAName goes by reference, so it holds the new name after a save under another one.
    EditFileATable(table, catalogue, fileAName);
    return true;
}

void ObsMaker::getEvent(TEvent& event) {
    EditorApp::getEvent(event);
    // Help is taken here, so that it opens in every modal loop at the
    // context of the view in front, and only once at a time.
    if (event.what == evCommand && event.message.command == cmHelp) {
        if (!helpInUse_) {
            TView* top = TopView();
            // With no modal view on top there is no context to ask for, and help opens without
            // one.
            help(top ? top->getHelpCtx() : hcNoContext);
        }
        // Cleared also while help is open, so a second F1 has no effect.
        clearEvent(event);
    }
}

void ObsMaker::handleEvent(TEvent& event) {
    // EditorApp goes first; what it has handled and cleared no longer is a command in the next
    // test.
    EditorApp::handleEvent(event);
    if (event.what != evCommand) return;
    try {
        switch (event.message.command) {
            case cmOpen: openOptions("*.*"); break;
            case cmNew: newOptions(); break;
            case cmSetup: configuration(); break;
            case cmColors: colors(); break;
            case cmCalendar: calendar(); break;
            case cmAbout: about(); break;
            // Returns past clearEvent, so a command unknown here is left as it is.
            default: return;
        }
    } catch (const std::bad_alloc&) {
        // Running out of memory ends the one command with a message and not the program. The event
        // is then cleared like a finished one.
        outOfMemory();
    }
    clearEvent(event);
}

void ObsMaker::idle() {
    // The framework calls idle() when no event is waiting, in modal loops too, so the clock goes
    // on while a dialog is open.
    EditorApp::idle();
    if (clock_) clock_->update();
    if (heap_) heap_->update();
}

void ObsMaker::outOfMemory() {
    messageBox("Not enough memory available to complete operation.", mfError | mfOKButton);
}

}  // namespace editors
