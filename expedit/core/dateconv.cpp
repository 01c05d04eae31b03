/*
 * Builds the date conversion dialog and runs it in a loop. dateConvHelp executes one dialog object
 * again and again, which is why the typed text survives each round, and passes that text to
 * jul2cal or cal2jul. cmCancel ends the loop, and the unique_ptr then deletes the dialog.
 */
#include "expedit/core/dateconv.hpp"

#include <cstdio>
#include <memory>
#include <string>

#include "expedit/core/calendar.hpp"
#include "expedit/core/strings.hpp"

namespace expedit {

using namespace tv;

TDateConvDialog::TDateConvDialog() : TDialog(TRect(2, 1, 63, 10), "Date Conversion Utility") {
    options |= ofCentered;
    helpCtx = 75;  // the dialog's own help topic
    insert(new TStaticText(TRect(3, 2, 40, 3), "Enter Date (DD/MM/YY or YYJJJ)"));
    input = new TInputLine(TRect(42, 2, 53, 3), 9);
    insert(input);
    insert(new TButton(TRect(23, 4, 35, 6), "~C~onv", cmOK, bfDefault));
    insert(new TButton(TRect(23, 6, 35, 8), "~D~one", cmCancel, bfNormal));
    selectNext(false);
}

void dateConvHelp() {
    std::unique_ptr<TDateConvDialog> d;
    try {
        d = std::make_unique<TDateConvDialog>();
    } catch (const std::bad_alloc&) {
        messageBox("Out of memory in dateConvHelp()!", mfError | mfOKButton);
        return;
    }
    while (TProgram::deskTop->execView(d.get()) != cmCancel) {
        std::string in = d->input->data;
        if (blankStr(in)) continue;
        std::string out;
        char buf[40];
        // A slash decides the direction. Only cal2jul can refuse; a bad text without a slash is
        // reported as the converted date -99.
        if (in.find('/') == std::string::npos) {
            jul2cal(in, out);
        } else if (!cal2jul(in, out)) {
            messageBox("Invalid calender date specified.", mfError | mfOKButton);
            continue;
        }
        std::snprintf(buf, sizeof buf, "Converted Date = %8s", out.c_str());
        messageBox(buf, mfInformation | mfOKButton);
    }
}

}  // namespace expedit
