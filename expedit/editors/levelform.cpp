/*
 * Lays out the rows, headings and buttons of the editors' forms and reads back what the user
 * typed. Rows are added first; each keeps its input and its starting text, and the index returned
 * for it is what the reading calls take. The single-input readers share one test for a real change
 * before they convert, check or upper-case the text. Their empty result means either nothing
 * entered or an entry refused, and only the message tells the two apart.
 */
#include "expedit/editors/levelform.hpp"

#include <cctype>

#include "expedit/core/calendar.hpp"

namespace expedit {

using namespace tv;

void TFieldForm::hints() {
    insert(new TStaticText(TRect(2, 2, 44, 3), "Use TAB key to skip to next data field"));
    insert(new TStaticText(TRect(2, 3, 44, 4), "    SHIFT-TAB for previous data field"));
}

void TLevelDialogBase::heading(int trtNo, int levelNo, int column) {
    hints();
    char buf[32];
    std::snprintf(buf, sizeof buf, "Trt No  : %2d", trtNo);
    insert(new TStaticText(TRect(column, 2, column + 16, 3), buf));
    std::snprintf(buf, sizeof buf, "Level No: %2d", levelNo);
    insert(new TStaticText(TRect(column, 3, column + 16, 4), buf));
}

int TFieldForm::addField(int row, const std::string& text, int chars, const std::string& shown, int right) {
    // With 5 characters and `right` 54 the input covers columns 46 to 53; the label stops at 44,
    // leaving a blank column between.
    const int left = right - (chars + 3);
    auto* in = new TInputLine(TRect(left, row, right, row + 1), chars + 1);
    insert(in);
    insert(new TLabel(TRect(3, row, left - 1, row + 1), text, in));
    in->setText(shown);
    // Reads the text back from the input, so the later comparison holds even if the control
    // altered it.
    fields_.push_back({in, in->data});
    return static_cast<int>(fields_.size()) - 1;
}

void TLevelDialogBase::buttons(bool newLevelOnly, int left) {
    const auto button = [&](int top, const char* text, uint16_t command, bool deflt) {
        insert(new TButton(TRect(left, top, left + 12, top + 2), text, command, deflt ? bfDefault : bfNormal));
    };
    if (newLevelOnly) {
        button(5, "~N~ew Lvl", cmNewLvl, true);
        button(7, "~C~ancel", cmCancel, false);
    } else {
        button(5, "~N~ew Lvl", cmNewLvl, false);
        button(7, "O~K~", cmOK, true);
        button(9, "~R~emove", cmRemove, false);
        button(11, "~C~ancel", cmCancel, false);
    }
}

void TLevelDialogBase::buttonsWithoutRemove(bool newLevelOnly, int row) {
    insert(new TButton(TRect(56, row, 68, row + 2), "~N~ew Lvl", cmNewLvl, newLevelOnly ? bfDefault : bfNormal));
    row += 2;
    // From row 5, Cancel lands on row 9, or on row 7 when OK is left out.
    if (!newLevelOnly) {
        insert(new TButton(TRect(56, row, 68, row + 2), "O~K~", cmOK, bfDefault));
        row += 2;
    }
    insert(new TButton(TRect(56, row, 68, row + 2), "~C~ancel", cmCancel, bfNormal));
}

bool TFieldForm::entered(int field, std::string& text) const {
    const Field& f = fields_.at(static_cast<size_t>(field));
    text = f.input->data;
    // `text` is filled even when the result is false; an input blanked out by the user counts as
    // not entered.
    if (text == f.shown) return false;
    return !blankStr(text);
}

std::optional<float> TFieldForm::number(int field, double low, double high, bool closed, const char* message,
                                              bool report) {
    std::string text;
    if (!entered(field, text)) return std::nullopt;
    const double v = formNumber(text);
    // For 0 to 100, an entry of 100 passes only when `closed`; -99 skips the range test.
    if (v == -99 || (v >= low && (closed ? v <= high : v < high))) return static_cast<float>(v);
    if (report) rep.error(message);
    return std::nullopt;
}

std::optional<std::string> TFieldForm::date(int field, const char* message, bool report) {
    std::string text;
    if (!entered(field, text)) return std::nullopt;
    std::string yyddd;
    if (cal2jul(text, yyddd)) return yyddd;
    if (report) rep.error(message);
    return std::nullopt;
}

bool TFieldForm::allBlank() const {
    for (const Field& f : fields_) {
        // Tests the current text, so an untouched input that displays a value is not blank here.
        if (!isBlank(f.input->data)) return false;
    }
    return true;
}

std::optional<std::string> TFieldForm::typed(int field) {
    std::string text;
    if (!entered(field, text)) return std::nullopt;
    return text;
}

std::optional<std::string> TFieldForm::code(int field) {
    std::string text;
    if (!entered(field, text)) return std::nullopt;
    // The cast to unsigned char matters: toupper is undefined for negative char values.
    for (char& c : text) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return text;
}

}  // namespace expedit
