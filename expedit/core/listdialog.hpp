// The editor's pick list: a list of texts with the buttons of its mode,
// for the template choice and for the code lookups.
#pragma once

#include <string>

#include "tv/tv.hpp"

namespace expedit {

// The button sets: 0 OK and Cancel; 1 Select and Done; 2 Select, View,
// New Expt and Cancel.  Any other value gives no buttons.
enum class listModes : int { okCancel = 0, selectDone = 1, template_ = 2 };

class TListDialog : public tv::TDialog {
  public:
    // Over an empty collection the dialog shows "No data to list in
    // TListDialog()." and gets no controls.  The collection stays the
    // caller's.
    TListDialog(const tv::TRect& bounds, tv::TCollection<std::string>* list, const std::string& title,
                listModes mode, bool centred);
    void handleEvent(tv::TEvent& event) override;
    // Shows the experiment details file the focused line names.
    void showExpt();
    // The focused line; empty when the list has none.
    std::string focusedLine() const;

    tv::TListBox* listBox = nullptr;
};

}  // namespace expedit
