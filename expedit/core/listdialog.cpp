/*
 * Builds a pick list whose button set depends on the mode, and answers the View and New Expt
 * commands itself. The caller runs the dialog, looks at the command it ended with and can then ask
 * focusedLine for the choice. showExpt cuts a file name out of the focused line by column, so View
 * suits only lines laid out as in EXP.LST.
 */
#include "expedit/core/listdialog.hpp"

#include <new>

#include "expedit/core/frame.hpp"
#include "expedit/core/frame_views.hpp"
#include "expedit/core/strings.hpp"

namespace expedit {

using namespace tv;

TListDialog::TListDialog(const TRect& bounds, TCollection<std::string>* list, const std::string& aTitle,
                         listModes mode, bool centred)
    : TDialog(bounds, aTitle) {
    if (centred) options |= ofCentered;
    if (!list || list->getCount() == 0) {
        messageBox("No data to list in TListDialog().", mfError | mfOKButton);
        // listBox stays null on this path, so the other methods test it before use.
        return;
    }
    const int w = size.x, h = size.y;
    // In a dialog 60 columns wide the list takes columns 2-43, the bar 44 and the buttons 46-57.
    auto* bar = new TScrollBar(TRect(w - 16, 2, w - 15, h - 1));
    insert(bar);
    listBox = new TListBox(TRect(2, 2, w - 16, h - 1), 1, bar);
    listBox->newList(list);
    insert(listBox);
    const auto button = [&](int top, const char* text, uint16_t command, bool deflt) {
        insert(new TButton(TRect(w - 14, top, w - 2, top + 2), text, command, deflt ? bfDefault : bfNormal));
    };
    switch (mode) {
        case listModes::template_:
            button(2, "~S~elect", cmOK, false);
            button(4, "~V~iew", cmView, true);
            button(6, "~N~ew Expt", cmNewLvl, false);
            button(8, "~C~ancel", cmCancel, false);
            break;
        case listModes::selectDone:
            button(2, "~S~elect", cmOK, true);
            button(4, "~D~one", cmCancel, false);
            break;
        case listModes::okCancel:
            button(2, "O~K~", cmOK, true);
            button(4, "~C~ancel", cmCancel, false);
            break;
    }
    selectNext(false);
}

void TListDialog::handleEvent(TEvent& event) {
    TDialog::handleEvent(event);
    if (event.what != evCommand) return;
    switch (event.message.command) {
        case cmView:
            clearEvent(event);
            showExpt();
            // The focus goes back from the View button to the list, ready for the next choice.
            if (listBox) listBox->select();
            break;
        case cmNewLvl:
            clearEvent(event);
            // The dialog ends with cmNewLvl as its result, so the caller can tell it from cmOK and
            // cmCancel.
            endModal(cmNewLvl);
            break;
        default: break;
    }
}

std::string TListDialog::focusedLine() const {
    if (!listBox || !listBox->list()) return "";
    const auto* items = listBox->list();
    if (listBox->focused < 0 || listBox->focused >= items->getCount()) return "";
    return items->at(listBox->focused);
}

void TListDialog::showExpt() {
    const std::string line = focusedLine();
    if (line.empty()) return;
    // The line " 1 VRKL9101 SBX SOYBEAN" gives code "VRKL9101" and crop "SB", so the file shown is
    // VRKL9101.SBX.
    std::string code, crop;
    substr(line, 3, 8, code);
    substr(line, 12, 2, crop);
    trim(code);
    TViewFile* view = nullptr;
    try {
        view = new TViewFile(code + "." + crop + "X");
    } catch (const std::bad_alloc&) {
        messageBox("Not enough memory to create viewWin.", mfError | mfOKButton);
        return;
    }
    // A file that does not open has had its box and shows nothing.
    if (!TProgram::application->validView(view)) return;
    view->helpCtx = hcExptView;
    TProgram::deskTop->execView(view);
    TObject::destroy(view);
}

}  // namespace expedit
