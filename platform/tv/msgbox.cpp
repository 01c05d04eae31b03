/*
 * Asks the user something in a modal dialog and returns the command that ended it. Both messageBox
 * forms end in messageBoxRect: one formats the text, the other centres a box of 40 x 9. With no
 * TProgram::application nothing is shown and the result is cmCancel.
 */
#include "tv/msgbox.hpp"

#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <vector>

#include "screen/screen.hpp"
#include "tv/app.hpp"
#include "tv/dialogs.hpp"

namespace tv {

uint16_t messageBoxRect(const TRect& r, const std::string& msg, uint16_t options) {
    static const char* const titles[] = {"Warning", "Error", "Information", "Confirm"};
    static const char* const texts[] = {"~Y~es", "~N~o", "O~K~", "Cancel"};
    static const uint16_t commands[] = {cmYes, cmNo, cmOK, cmCancel};
    auto* d = new TDialog(r, titles[options & 0x3]);
    d->insert(new TStaticText(TRect(3, 2, d->size.x - 2, d->size.y - 3), msg));
    std::vector<TButton*> buttons;
    // Starts at -2 because n buttons have n - 1 gaps of 2. Two buttons give 22, so in a box 40
    // wide the first stands at x = 9 and the second at x = 21.
    int width = -2;
    for (int i = 0; i < 4; ++i) {
        // Bits 8 to 11 pick the buttons in table order, whatever the order in the call.
        if (!(options & (0x0100 << i))) continue;
        auto* b = new TButton(TRect(0, 0, 10, 2), texts[i], commands[i], buttons.empty() ? bfDefault : bfNormal);
        width += 12;
        buttons.push_back(b);
    }
    // The buttons side by side, centred on the row above the bottom frame.
    int x = (d->size.x - width) / 2;
    for (TButton* b : buttons) {
        b->setBounds(TRect(x, d->size.y - 3, x + 10, d->size.y - 1));
        x += 12;
        d->insert(b);
    }
    if (!buttons.empty()) buttons.front()->select();
    uint16_t result = cmCancel;
    if (TProgram::application) {
        TGroup* where = TProgram::deskTop ? static_cast<TGroup*>(TProgram::deskTop)
                                          : static_cast<TGroup*>(TProgram::application);
        result = where->execView(d);
    }
    delete d;
    return result;
}

uint16_t messageBox(const std::string& msg, uint16_t options) {
    TRect r(0, 0, 40, 9);
    const TPoint area = TProgram::deskTop ? TProgram::deskTop->size : TPoint{screen::kCols, screen::kRows};
    r.move((area.x - r.b.x) / 2, (area.y - r.b.y) / 2);
    return messageBoxRect(r, msg, options);
}

uint16_t messageBox(uint16_t options, const char* format, ...) {
    va_list args;
    va_start(args, format);
    const std::string msg = screen::vformatText(format, args);
    va_end(args);
    return messageBox(msg, options);
}

}  // namespace tv
