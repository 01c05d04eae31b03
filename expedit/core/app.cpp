// The editor's application: menus, status line, indicators, the dispatch
// of the menu commands, the quit question, help and the small boxes.
#include <cstdio>
#include <fstream>
#include <memory>
#include <new>
#include <system_error>

#include "dos/dos.hpp"
#include "expedit/core/frame.hpp"
#include "expedit/core/frame_views.hpp"
#include "expedit/core/profile.hpp"

namespace expedit {

using namespace tv;
namespace fs = std::filesystem;

// ---- messages

void BoxReporter::error(std::string_view text) {
    messageBox(std::string(text), mfError | mfOKButton);
}
void BoxReporter::information(std::string_view text) {
    messageBox(std::string(text), mfInformation | mfOKButton);
}
bool BoxReporter::confirm(std::string_view text) {
    // Only Yes counts as consent: No, or closing the box with Esc, gives false.
    return messageBox(std::string(text), mfConfirmation | mfYesButton | mfNoButton) == cmYes;
}

// ---- the application

TMyApp::TMyApp() : TProgInit(&TMyApp::initStatusLine, &TMyApp::initMenuBar, &TApplication::initDeskTop) {
    // The palettes are built now, before anything could end the program.
    palettes_ = helpAppPalettes();
    // Both indicators are placed from the right edge of the screen. On 80 columns by 25 rows
    // trtView takes columns 65 to 79 of row 0, at the end of the menu bar, and heapView columns 67
    // to 79 of row 24, at the end of the status line; the b corner of a TRect lies just outside
    // it.
    TRect r = getExtent();
    r.a.x = r.b.x - 15;
    r.b.y = r.a.y + 1;
    trtView = new TTrtView(r);
    insert(trtView);
    r = getExtent();
    r.a.x = r.b.x - 13;
    r.a.y = r.b.y - 1;
    heapView = new THeapView(r);
    insert(heapView);

    // The error code keeps the fs calls from throwing inside the constructor. It is not examined,
    // so a copy that cannot be removed simply stays. startDir is taken here, before the Change
    // working directory command can move the current directory.
    std::error_code ec;
    startDir = fs::current_path(ec);
    for (std::string_view name : {kReportCopy, kSavedCopy}) {
        if (const auto p = dos::findExisting(name)) fs::remove(*p, ec);
    }
    // F2 and F3 start disabled; handleEvent switches them on for the length of a command.
    disableCommands({cmLookup, cmDateConv});
    // The program begins with Open using template.
    putCommand(cmOpenTemplate);
}

// The reader's file stream closes with the reader, before the framework's
// part of the application goes.
TMyApp::~TMyApp() = default;

// Keeps one editor per command; registering a command again replaces the earlier editor.
// factorCommand looks the editors up.
void TMyApp::registerEditor(uint16_t command, Editor editor) {
    editors_[command] = std::move(editor);
}

// The bar is built by chaining: an added item goes into the submenu added last, and an added
// submenu starts the next menu, so the order of the terms decides where an entry appears. The Alt
// keys given to the submenus are those carryOut returns to reopen a menu; the two must change
// together.
TMenuBar* TMyApp::initMenuBar(TRect r) {
    r.b.y = r.a.y + 1;
    const auto item = [](const char* name, uint16_t command, uint16_t help) -> TMenuItem& {
        return *new TMenuItem(name, command, kbNoKey, help);
    };
    return new TMenuBar(
        r, *new TSubMenu("~F~ile", kbAltF) + item("~O~pen using template", cmOpenTemplate, 5) +
               item("~C~hange working directory", cmChDir, 6) +
               *new TMenuItem("~S~ave current work", cmSaveX, kbF7, 7, "F7") + newLine() +
               *new TMenuItem("E~x~it", cmQuit, kbAltX, 8, "Alt-X") +
           *new TSubMenu("~E~xperiment", kbAltE) + item("~I~dentifiers", cmEditIds, 9) +
               item("~G~eneral", cmEditPeople, 13) + item("~P~lot Information", cmEditPlot, 11) +
               item("~N~otes", cmEditNotes, 15) +
           *new TSubMenu("~M~anagement", kbAltM) + item("~T~reatments", cmEditTrt, 17) + newLine() +
               item("~C~ultivars", cmEditCult, 20) + item("~F~ields", cmEditFld, 22) +
               item("~S~oil Analysis", cmEditSoil, 24) + item("~I~nitial Conditions", cmEditInit, 28) +
               item("~P~lanting", cmEditPlt, 32) + item("Irri~g~ation", cmEditIrr, 34) +
               item("Fertili~z~er", cmEditFert, 38) + item("~R~esidue", cmEditResi, 41) +
               item("Ti~l~lage", cmEditTill, 44) + item("Che~m~icals", cmEditChem, 47) +
               item("~E~nvironment", cmEditEnv, 50) + item("~H~arvest", cmEditHarv, 53) +
           *new TSubMenu("~C~ontrols", kbAltC) + item("~G~eneral", cmEditGenC, 55) +
               item("~O~ptions", cmEditOpt, 57) + item("~M~ethods", cmEditMeth, 59) +
               item("Ma~n~agement", cmEditMan, 61) + item("Out~p~ut", cmEditOut, 68) +
           *new TSubMenu("~O~ptions", kbAltO) + item("Toggle ~r~eport window", cmReportWin, 70) +
               item("Toggle screen ~c~olor", cmScreenColor, 71) + newLine() +
               item("~A~bout EXPEDIT", cmAbout, 72));
}

TStatusLine* TMyApp::initStatusLine(TRect r) {
    r.a.y = r.b.y - 1;
    // The one definition spans the help contexts 0 to 0xFFFF, so the same keys serve whatever form
    // is open. An item turns its key into its command only while that command is enabled, which is
    // how disabling cmLookup silences F2.
    return new TStatusLine(r, *new TStatusDef(0, 0xFFFF) +
                                  *new TStatusItem("~Alt-X~ Exit", kbAltX, cmQuit) +
                                  *new TStatusItem("~F7~ Save", kbF7, cmSaveX) +
                                  *new TStatusItem("~F3~ Date", kbF3, cmDateConv) +
                                  *new TStatusItem("~F2~ Lookup", kbF2, cmLookup) +
                                  *new TStatusItem("~F1~ Help", kbF1, cmHelp) +
                                  *new TStatusItem("", kbF10, cmMenu));
}

// The framework sets appPalette with the screen mode, so after the colour toggle the views are
// drawn from another of these palettes.
const TPalette* TMyApp::getPalette() const {
    return &palettes_[static_cast<size_t>(appPalette)];
}

void TMyApp::idle() {
    TApplication::idle();
    if (heapView) heapView->update();
}

// Modal forms fetch their events through the application too, so F1 works inside a form. The base
// call comes first because there the status line turns the F1 key into the cmHelp tested below.
void TMyApp::getEvent(TEvent& event) {
    TApplication::getEvent(event);
    // Only the left button works; the others are ignored.
    if (event.what == evMouseDown && !(event.mouse.buttons & mbLeftButton)) event.what = evNothing;
    // The help window fetches its events here as well; the flag keeps F1 from opening a second one
    // on top of it.
    if (event.what == evCommand && event.message.command == cmHelp && !helpInUse_) {
        clearEvent(event);
        showHelpWindow();
    }
}

namespace {

// Whether F2 (lookup) and F3 (date conversion) stay on while a command runs.
struct Keys {
    bool lookup, date;
};

// A command not listed gets neither key. For planting, for example, the result is {false, true}:
// F3 works in its form and F2 does not.
Keys keysDuring(uint16_t command) {
    switch (command) {
        case cmReportWin:
        case cmScreenColor:
        case cmEditInit:
        case cmEditIrr:
        case cmEditFert:
        case cmEditResi:
        case cmEditSoil:
        case cmEditTill:
        case cmEditChem:
        case cmEditHarv: return {true, true};
        case cmEditIds:
        case cmEditCult:
        case cmEditFld: return {true, false};
        case cmEditPlt:
        case cmEditEnv:
        case cmEditGenC: return {false, true};
        default: return {false, false};
    }
}

// The ranges rest on the numeric order of the command constants. A command that is neither named
// nor inside a range, cmSaveX included, would never reach carryOut, so check this test when
// renumbering or adding commands.
bool isEditorCommand(uint16_t command) {
    return command == cmReportWin || command == cmScreenColor || command == cmAbout ||
           (command >= cmChDir && command <= cmOpenTemplate) ||
           (command >= cmEditIds && command <= cmEditTrt) || (command >= cmEditCult && command <= cmEditOut);
}

// What the factor commands name in their two boxes: without an experiment
// and without treatments.
struct Subject {
    const char* noExperiment;
    const char* noTreatment;
};
// Indexed by command - cmEditCult, so the entries must follow the command numbers and reach as far
// as cmEditOut. The menu order is no guide: the menu has Soil Analysis right after Fields, the
// table has it after residue.
constexpr Subject kSubjects[] = {
    {"cultivar information", "cultivar information"},
    {"field information", "field information"},
    {"initial condition information", "initial condition information"},
    {"planting information", "planting information"},
    {"irrigation information", "irrigation information"},
    {"fertilizer information", "fertilizer information"},
    {"residue information", "residue information"},
    {"soil analysis information", "soil analysis information"},
    {"tillage information", "tillage information"},
    {"chemical application information", "chemical application information"},
    {"environmental modification information", "environmental modification information"},
    {"harvest information", "harvest information"},
    {"general simulation control information", "simulation control information"},
    {"simulation control option information", "simulation control options information"},
    {"simulation control methods information", "simulation control methods information"},
    {"simulation control management information", "simulation control management information"},
    {"simulation control output information", "simulation control output information"},
};

}  // namespace

// Works in three steps: the quit question, the framework's handling, then the editor's own
// commands. The question has to come before the base call, which ends the program on cmQuit; a
// refusal clears the event and returns, so the base never sees it.
void TMyApp::handleEvent(TEvent& event) {
    if (event.what == evCommand && event.message.command == cmQuit) {
        // Unsaved changes alter only the wording; the question is asked either way.
        const bool changed = need2saveX(rep, startDir);
        if (!rep.confirm(changed ? "Changes not saved, quit EXPEDIT? (Y/N)" : "Quit EXPEDIT? (Y/N)")) {
            clearEvent(event);
            return;
        }
    }
    TApplication::handleEvent(event);
    if (event.what != evCommand || !isEditorCommand(event.message.command)) return;
    const uint16_t command = event.message.command;
    clearEvent(event);

    // While the command runs F2 and F3 are on, Save and Exit off; then the
    // command keeps only the keys its forms use.
    enableCommands({cmLookup, cmDateConv});
    // With these off, F7 and Alt-X do nothing inside a form, so the experiment can be neither
    // saved nor left halfway through an edit.
    disableCommands({cmSaveX, cmQuit});
    const Keys keys = keysDuring(command);
    if (!keys.lookup) disableCommand(cmLookup);
    if (!keys.date) disableCommand(cmDateConv);
    // The forms run modally, so carryOut returns only after they have closed and the key settings
    // hold for just that time.
    const uint16_t reopen = carryOut(command);
    disableCommands({cmLookup, cmDateConv});
    enableCommands({cmSaveX, cmQuit});

    // The menu is reopened by queuing its Alt key as if it had been typed: after the notes form,
    // kbAltE drops the Experiment menu again. Zero queues nothing.
    if (reopen) {
        TEvent key;
        key.what = evKeyDown;
        key.keyDown.keyCode = reopen;
        putEvent(key);
    }
}

// Runs one command to its end and returns the Alt key of the menu to open next, or 0 for none.
// Usually that is the command's own menu; otherwise it is the menu where the user can go on, such
// as Experiment after a template is opened.
uint16_t TMyApp::carryOut(uint16_t command) {
    // Leads to the File menu, because Open using template there is the way to get an experiment.
    const auto noExperiment = [&](const char* text) {
        rep.error(text);
        return kbAltF;
    };
    switch (command) {
        case cmReportWin:
            reportOn = reportOn ? 0 : 1;
            updReptWin();
            return kbAltO;
        case cmScreenColor:
            // Toggles between 0 for colour and 2 for black and white; a mode other than 0 goes
            // back to 0.
            screenMode = screenMode == 0 ? 2 : 0;
            setScreenMode(screenMode == 2 ? smBW80 : smCO80);
            return kbAltO;
        case cmAbout: aboutDlgBox(); return kbAltO;
        case cmChDir: chDir(); return kbAltF;
        case cmSaveX:
            if (!curFileX) return noExperiment("No new experiment data to save.");
            // A failed check ends the save before anything is written and opens the Experiment
            // menu, so the missing entries can be filled in.
            if (!checkFileX(*curFileX, rep)) {
                rep.error("Incomplete fileX, unable to save.");
                return kbAltE;
            }
            if (xType == xTypes::experiment) saveExptX();
            else saveOtherX();
            return kbAltF;
        case cmOpenTemplate:
            // Asked only when an experiment is loaded; a refusal returns before newSetUp and keeps
            // it.
            if (curFileX && !rep.confirm("Overwrite current File X? (Y/N)")) return kbAltF;
            newSetUp();
            return kbAltE;
        case cmEditIds:
            if (!curFileX) return noExperiment("Unable to edit IDs, no new experiment data set.");
            editIds();
            updReptWin();
            return kbAltE;
        case cmEditPlot:
            if (!curFileX) return noExperiment("Unable to edit plot information, no new experiment data set.");
            editPlot();
            updReptWin();
            return kbAltE;
        case cmEditPeople:
            if (!curFileX) return noExperiment("Unable to edit people information, no new experiment data set.");
            editPeople();
            updReptWin();
            return kbAltE;
        case cmEditNotes:
            if (!curFileX) return noExperiment("Unable to edit notes, no new experiment data set.");
            editNotes();
            updReptWin();
            return kbAltE;
        case cmEditTrt:
            if (!curFileX) return noExperiment("Unable to edit treatments, no new experiment data set.");
            editTrt();
            updReptWin();
            return kbAltM;
        default: return factorCommand(command);
    }
}

// Common path of the management and control forms. The tests run in a fixed order: the range,
// which also guards the index into kSubjects, then the experiment, then its treatments, and last
// the registered editor.
uint16_t TMyApp::factorCommand(uint16_t command) {
    if (command < cmEditCult || command > cmEditOut) return 0;
    const Subject& subject = kSubjects[command - cmEditCult];
    // Commands from cmEditGenC upward belong to the Controls menu, those below it to Management.
    const uint16_t menu = command >= cmEditGenC ? kbAltC : kbAltM;
    if (!curFileX) {
        rep.error(std::string("Unable to edit ") + subject.noExperiment + ", no new experiment data set.");
        return kbAltF;
    }
    if (curFileX->trts.empty()) {
        rep.error(std::string("Treatment not defined, no need to enter ") + subject.noTreatment + ".");
        return menu;
    }
    const auto editor = editors_.find(command);
    if (editor == editors_.end()) return menu;
    const int result = editor->second(*this);
    // curFileX is tested again because the editor was handed the whole application and may have
    // changed it.
    if (command == cmEditFld && result == 1 && newMinN_ && curFileX) {
        // The field changed: the initial conditions of the current
        // treatment follow its soil profile again.
        initC* level = nullptr;
        // With IC 2 the loop picks the entry whose level is 2. With IC 0, or no current treatment,
        // it picks the first entry. If nothing matches, level stays null and newMinN_ is called
        // with that.
        const int16_t ic = curTrt ? curTrt->IC : 0;
        for (initC& l : curFileX->inits) {
            if (ic == 0 || l.level == ic) {
                level = &l;
                break;
            }
        }
        newMinN_(*this, level);
    }
    updReptWin();
    return menu;
}

// Takes over the dialog and destroys it after the run, so a caller gets only the closing command
// and must not touch d afterwards. Forms whose entries are read back run execView themselves. A
// dialog that fails validView counts as cancelled.
uint16_t TMyApp::runDialog(TDialog* d, uint16_t helpContext) {
    if (!validView(d)) {
        rep.error(kNoMemory);
        return cmCancel;
    }
    d->helpCtx = helpContext;
    const uint16_t r = deskTop->execView(d);
    TObject::destroy(d);
    return r;
}

void TMyApp::aboutDlgBox() {
    auto* d = new TDialog(TRect(0, 0, 45, 8), "VORTA v3.5");
    d->options |= ofCentered;
    // A leading \003 centres its line in a TStaticText. The three-digit octal form matters: a hex
    // escape would take the F of FILEX as another digit.
    d->insert(new TStaticText(TRect(2, 2, 43, 4), "\003FILEX Creation\n\003Program"));
    d->insert(new TButton(TRect(17, 5, 28, 7), " OK", cmOK, bfDefault));
    runDialog(d, hcNoContext);
}

// Changes the current directory of the process; startDir keeps the one the program began in.
void TMyApp::chDir() {
    runDialog(new TChDirDialog(cdNormal, 0), hcNoContext);
}

void TMyApp::showHelpWindow() {
    helpInUse_ = true;
    std::string name = "XHELP.HLP";
    getVortaFile(editorProfilePlaces(), name, "ASP");
    std::ifstream in;
    if (const auto p = dos::findExisting(name)) in.open(*p, std::ios::binary);
    // Covers both a file that was not found and one that could not be opened, since the stream is
    // closed in either case.
    if (!in.is_open()) {
        rep.error("Could not open EXPEDIT help file XHELP.HLP");
    } else {
        THelpFile file(in);
        // The help context is asked for before the window goes on the desktop, so it is that of
        // the form in use, such as the hcIds set by editIds.
        auto* w = new THelpWindow(&file, getHelpCtx());
        if (validView(w)) {
            deskTop->execView(w);
            delete w;  // out of the desktop again; it shows the file's topics
        }
    }
    helpInUse_ = false;
}

}  // namespace expedit
