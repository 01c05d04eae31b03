// The date conversion dialog that F3 opens from the editor's forms: a date
// typed as DD/MM/YY or YYDDD is shown in the other form.
#pragma once

#include "tv/tv.hpp"

namespace expedit {

// "Date Conversion Utility": the input line and the buttons Conv (cmOK)
// and Done (cmCancel), the input focused.
class TDateConvDialog : public tv::TDialog {
  public:
    TDateConvDialog();
    tv::TInputLine* input = nullptr;
};

// Runs the dialog until Done (or Esc); every Conv shows the converted date
// or the refusal, and the dialog comes back with the same input.
void dateConvHelp();

}  // namespace expedit
