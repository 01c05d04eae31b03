// Starting a piece of work (the FILEX type, the template list, the empty
// experiment), the report window and the two save commands.
#include <cstdio>
#include <memory>
#include <new>
#include <system_error>

#include "dos/dos.hpp"
#include "expedit/core/explist.hpp"
#include "expedit/core/frame.hpp"
#include "expedit/core/frame_views.hpp"
#include "expedit/core/listdialog.hpp"
#include "expedit/core/strings.hpp"

namespace expedit {

using namespace tv;
namespace fs = std::filesystem;

void TMyApp::getXType() {
    // Set before the dialog is built, so a dialog that fails validView leaves the type at
    // experiment.
    xType = xTypes::experiment;
    auto* d = new TDialog(TRect(20, 6, 60, 15), "");
    auto* types = new TRadioButtons(
        TRect(4, 3, 27, 7),
        new TSItem("E~x~periment", new TSItem("~S~easonal", new TSItem("Se~q~uence", new TSItem("S~p~atial", nullptr)))));
    d->insert(types);
    d->insert(new TLabel(TRect(3, 2, 26, 3), "Select FILEX type", types));
    d->insert(new TButton(TRect(28, 3, 38, 5), "O~K~", cmOK, bfDefault));
    d->selectNext(false);
    if (!validView(d)) {
        rep.error(kNoMemory);
        return;
    }
    d->helpCtx = hcFileXType;
    deskTop->execView(d);
    // Whichever way the dialog ended, the marked button decides.
    static constexpr xTypes kByButton[] = {xTypes::experiment, xTypes::seasonal, xTypes::sequence,
                                           xTypes::spatial};
    // The button's value is its position in the list above, so kByButton must keep that order:
    // "Sequence" is third, has value 2 and gives xTypes::sequence. The test keeps the index inside
    // the array.
    if (types->value < 4) xType = kByButton[types->value];
    // The dialog owns the radio buttons, so their value has to be read before this.
    TObject::destroy(d);
}

// Builds an experiment with eight plot and harvest fields preset to -99; the rest is left to
// fileX's own constructor. The result is null when memory runs out, after the message has been
// shown, so callers have to allow for that.
std::unique_ptr<fileX> TMyApp::newTemplate() {
    try {
        auto x = std::make_unique<fileX>();
        x->PAREA = -99.0f;
        x->PLEN = -99.0f;
        x->HAREA = -99.0f;
        x->HLEN = -99.0f;
        x->PRNO = -99;
        x->PLDR = -99;
        x->PLSP = -99;
        x->HRNO = -99;
        return x;
    } catch (const std::bad_alloc&) {
        rep.error("Out of memory in newTemplate()!");
        return nullptr;
    }
}

// Each number takes at least two columns, so N 1, R 1, O 0, C 0 shows as "Trt =  1 1 0 0". Without
// a current treatment four zeros are shown. The text stays in msgBuf even while there is no view
// to update.
void TMyApp::showTrtIndicator() {
    char buf[32];
    if (curTrt) {
        std::snprintf(buf, sizeof buf, "Trt = %2d%2d%2d%2d", curTrt->N, curTrt->R, curTrt->O, curTrt->C);
    } else {
        std::snprintf(buf, sizeof buf, "Trt = %2d%2d%2d%2d", 0, 0, 0, 0);
    }
    msgBuf = buf;
    if (trtView) trtView->update(msgBuf);
}

// Writes the open experiment under the given name into startDir, whereas the save commands call
// makeFileX without a directory. With no experiment open it writes nothing and gives 0.
int TMyApp::writeCopy(std::string_view name) {
    return curFileX ? makeFileX(*curFileX, name, rep, startDir) : 0;
}

void TMyApp::closeReptWin() {
    if (!reportWin) return;
    TObject::destroy(reportWin);
    // Clearing the pointer makes a second call harmless and lets updReptWin leave early without
    // keeping a dead window.
    reportWin = nullptr;
}

// Closes the old window first, then rewrites the file it was showing, then opens a new window on
// it. The copy is written even when the report is switched off; only the window depends on
// reportOn.
void TMyApp::updReptWin() {
    closeReptWin();
    if (!curFileX) return;
    writeCopy(kReportCopy);
    if (reportOn != 1) return;
    TFileWindow* w = nullptr;
    try {
        w = new TFileWindow((startDir / std::string(kReportCopy)).string());
    } catch (const std::bad_alloc&) {
        outOfMemory();
        return;
    }
    w->title = std::string(kReportCopy);
    // reportWin is set only for a window that passed the check. Otherwise it stays null, as
    // closeReptWin left it.
    if (validView(w)) {
        reportWin = w;
        deskTop->insert(w);
    }
}

// Asks for the type first, then for a template. An empty list or cmNewLvl starts a blank
// experiment, cmOK reads the chosen file, and any other answer keeps the open experiment.
void TMyApp::newSetUp() {
    const bool wasOpen = curFileX != nullptr;
    // getXType overwrites xType, so the old value is kept here to be put back if the user backs
    // out of the list while an experiment is open.
    const xTypes remembered = xType;
    getXType();

    TStringCollection list(20, 5);
    for (const std::string& line : readExpLst()) list.insert(line);

    const auto startEmpty = [&] {
        delTemplate(templateX);
        delTemplate(curFileX);
        curFileX = newTemplate();
        // curTrt points into the experiment's treatments, so it is cleared before showTrtIndicator
        // reads through it.
        curTrt = nullptr;
        closeReptWin();
        showTrtIndicator();
        // The new experiment is the state to compare with, so that Exit
        // asks before its work is lost.
        writeCopy(kSavedCopy);
    };
    if (list.getCount() == 0) {
        rep.information("No EXP.LST found, creating a new FILEX.");
        startEmpty();
        return;
    }

    auto* d = new TListDialog(TRect(2, 2, 65, 15), &list, "Select Template Experiment", listModes::template_, false);
    if (!validView(d)) return;
    d->helpCtx = hcTemplateList;
    const uint16_t result = deskTop->execView(d);
    // The chosen line is copied out while the dialog still exists.
    const std::string line = d->focusedLine();
    TObject::destroy(d);

    if (result == cmOK) {
        expLine = line;
        delTemplate(templateX);
        templateX = newTemplate();
        delTemplate(curFileX);
        closeReptWin();
        std::string code, crop;
        // The columns are those of an EXP.LST line: " 1 VRKL9101 SBX SOYBEAN ROWS" gives code
        // "VRKL9101" and crop "SB", hence the file name "VRKL9101.SBX". Trimming the code keeps a
        // shorter one from leaving blanks before the dot.
        substr(expLine, 3, 8, code);
        substr(expLine, 12, 2, crop);
        trim(code);
        xFileName = code + "." + crop + "X";
        bool read = false;
        if (templateX) {
            reader.templateX = templateX.get();
            reader.xType = xType;
            reader.xFileName = xFileName;
            read = reader.readXFile();
            // The reader only borrows the pointer. It is cleared before templateX is moved or
            // reset, so the reader does not keep an address it does not own.
            reader.templateX = nullptr;
        }
        // Only a complete read becomes the current experiment; after a failed one the next line
        // discards the partly filled template.
        if (read) curFileX = std::move(templateX);
        templateX.reset();
        if (curFileX) {
            // An experiment may have no treatments, and front() on an empty list is undefined.
            curTrt = curFileX->trts.empty() ? nullptr : &curFileX->trts.front();
            showTrtIndicator();
            writeCopy(kReportCopy);
            writeCopy(kSavedCopy);
            if (reportOn == 1) updReptWin();
        } else {
            curTrt = nullptr;
            showTrtIndicator();
            rep.error("Unable to create new experiment in newSetUp().");
        }
    } else if (result == cmNewLvl) {
        startEmpty();
    } else if (wasOpen) {
        xType = remembered;
    }
}

// ---- saving

void TMyApp::saveExptX() {
    // Both save commands dereference curFileX unchecked, so they may run only while an experiment
    // is open.
    fileX& x = *curFileX;
    if (isBlank(x.exptCode.view())) {
        rep.error("No INSIEXNO specified in experiment identifiers.");
        return;
    }
    if (isBlank(x.cropGroup.view())) {
        rep.error("No crop code specified in first treatment.");
        return;
    }
    const std::string name = x.exptCode.str() + "." + x.cropGroup.str() + "X";
    if (validXName(name, rep)) {
        const std::string question = "Save to file: '" + name +
                                     "' OK ?   [Make changes under Experiment / Identifiers menu for a new file name.]";
        if (!rep.confirm(question)) return;
        // The list entry and the saved copy follow only a successful write, so a failed save still
        // counts as unsaved work.
        if (makeFileX(x, name, rep)) {
            updExpLst(x.exptCode.view(), x.cropGroup.view(), x.exptName.view(), rep);
            writeCopy(kSavedCopy);
        }
    } else {
        rep.information(std::string("Saving to temporary file : ") + std::string(kTemporaryX));
        // The temporary file gets no list entry and the saved copy is not refreshed, so the
        // experiment still differs from its last saved state.
        makeFileX(x, kTemporaryX, rep);
    }
}

void TMyApp::saveOtherX() {
    static constexpr const char* kTitles[] = {"", "Saving Sequence File", "Saving Strategy File",
                                              "Saving Spatial File"};
    const int type = static_cast<int>(xType);
    // The number also picks the title, so anything outside 1 to 3 leaves before kTitles is
    // indexed.
    if (type < 1 || type > 3) return;
    fileX& x = *curFileX;
    auto* d = new TDialog(TRect(6, 6, 74, 15), kTitles[type]);
    d->options |= ofCentered;
    auto* name = new TInputLine(TRect(17, 2, 29, 3), 9);
    d->insert(name);
    d->insert(new TLabel(TRect(2, 2, 16, 3), "~N~ame:", name));
    auto* description = new TInputLine(TRect(17, 4, 66, 5), 51);
    d->insert(description);
    d->insert(new TLabel(TRect(2, 4, 16, 5), "~D~escription:", description));
    d->insert(new TButton(TRect(17, 6, 29, 8), "O~K~", cmOK, bfDefault));
    d->insert(new TButton(TRect(31, 6, 43, 8), "~C~ancel", cmCancel, bfNormal));
    d->selectNext(false);
    name->setText(x.exptCode.str());
    // The input line's limit of 51 includes the terminator, which leaves 50 characters for the
    // text.
    description->setText(x.exptName.str().substr(0, 50));
    if (!validView(d)) {
        rep.error(kNoMemory);
        return;
    }
    const uint16_t result = deskTop->execView(d);
    std::string file = name->data, text = description->data;
    TObject::destroy(d);
    if (result == cmCancel) return;
    // blankStr also cuts trailing blanks in place, and ltrim below removes the leading ones: "
    // myrun " ends as "MYRUN".
    if (blankStr(file)) {
        rep.error("File name is blank, information not saved.");
        return;
    }
    ltrim(file);
    for (char& c : file) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    const std::string group = xCropGroup(xType, "");
    if (makeFileX(x, file + xFileExt(xType, ""), rep)) {
        // The typed description goes into the list entry only; the experiment keeps its own name
        // and code.
        updExpLst(file, group, text, rep);
        writeCopy(kSavedCopy);
    }
}

}  // namespace expedit
