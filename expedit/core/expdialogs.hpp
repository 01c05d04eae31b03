// The forms of the Experiment menu: identifiers, people, notes and plot.
#pragma once

#include <vector>

#include "expedit/core/frame_views.hpp"
#include "expedit/core/model.hpp"
#include "expedit/core/report.hpp"

namespace expedit {

// "Experiment IDs": code, crop group (experiments only) and name.  F2 on
// the crop group lists the crop codes.
class TEditIdDialog : public TFormDialog {
  public:
    TEditIdDialog(const fileX* x, xTypes type, Reporter& rep);
    void lookup() override { idHelp(); }
    // The crop code chosen from the catalogue goes into the crop group.
    void idHelp();
    tv::TInputLine* code = nullptr;
    tv::TInputLine* cropGroup = nullptr;
    tv::TInputLine* name = nullptr;
};

// The other three forms: the dialog with its inputs in order, or (for the
// plot without an experiment) a dialog without controls after its box.
struct FormInputs {
    tv::TDialog* dialog = nullptr;
    std::vector<tv::TInputLine*> inputs;
};
FormInputs TEditPeopleDialog(const fileX& x);
FormInputs TEditNotesDialog(const fileX& x);
FormInputs TEditPlotDialog(const fileX* x, Reporter& rep);

// The notes after the form's five lines were taken: the lines up to the
// first blank one, then the notes that stood beyond the fifth.
void takeNotes(fileX& x, const std::vector<std::string>& lines);

// The plot table's entries taken into the experiment (blank entries keep
// their fields; refused ones give their message).
void takePlot(fileX& x, const std::vector<std::string>& entries, Reporter& rep);

}  // namespace expedit
