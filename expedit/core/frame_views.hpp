// The editor's read-only file dialog, its treatment indicator and the
// base of its data forms.
#pragma once

#include <string>

#include "tv/tv.hpp"

namespace expedit {

// A file shown once in a modal dialog over columns 1-77 and rows 6-21 of
// the desktop, titled with the file name, scrolling with both bars; Esc or
// its close icon ends it.  `title` replaces the name in the title bar (for
// a file named with its directory).
class TViewFile : public tv::TDialog {
  public:
    explicit TViewFile(const std::string& fileName, const std::string& title = "");
    tv::TFileViewer* viewer = nullptr;
};

// The current treatment in the top line: "Trt = " and its N, R, O, C in
// fields of two, at most 14 characters, drawn in colour 5 of the owner.
class TTrtView : public tv::TView {
  public:
    explicit TTrtView(const tv::TRect& bounds);
    void draw() override;
    // Shows a new text; the same text again draws nothing.
    virtual void update(const std::string& text);
    std::string text = "Trt =  0 0 0 0";
    int draws = 0;  // times drawn since made
};

// A data form of the editor: F3 (while enabled) opens the date conversion
// dialog from any form, F2 asks the form's own lookup.
class TFormDialog : public tv::TDialog {
  public:
    using tv::TDialog::TDialog;
    void handleEvent(tv::TEvent& event) override;
    // The code lookup of the focused field; nothing by default.
    virtual void lookup() {}
};

}  // namespace expedit
