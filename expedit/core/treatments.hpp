// The treatment list of Management > Treatments and the treatment form.
#pragma once

#include <list>
#include <string>

#include "expedit/core/model.hpp"
#include "expedit/core/report.hpp"
#include "tv/tv.hpp"

namespace expedit {

// "%2d%2d%2d%2d" of a treatment's N, R, O and C.
std::string trtKey(const trt& t);
// The list line: the key, a blank and the name, trailing blanks cut.
std::string trtLine(const trt& t);

// The position of the treatment in the list: the number of treatments
// before the first with an equal key.
int focusNum(const std::list<trt>& trts, const trt* t);

// The form of one treatment: name, number and, by the kind of work, the
// rotation component and option.
class TTrtData : public tv::TDialog {
  public:
    TTrtData(const trt& t, xTypes type);
    tv::TInputLine* name = nullptr;
    tv::TInputLine* number = nullptr;
    tv::TInputLine* rotation = nullptr;  // experiments and sequences
    tv::TInputLine* option = nullptr;    // sequences
};
// The form, or nullptr (after its box) for no treatment.
TTrtData* TTrtDataDialog(const trt* t, xTypes type, Reporter& rep);

class TTrtDialog : public tv::TDialog {
  public:
    TTrtDialog(const tv::TRect& bounds, tv::TCollection<std::string>* lines, const std::string& title,
               bool centred, fileX& x, trt* current, xTypes type, Reporter& rep);
    void handleEvent(tv::TEvent& event) override;

    void makeNewTrt();
    bool dupTrtID(const trt& t) const;
    void editTheTrt();
    void delTheTrt();
    void pickTrt();
    void showTrt();
    bool makeTrtView(const std::string& fileName, const trt* t);

    tv::TListBox* listBox = nullptr;
    fileX& x;
    trt* curTrt;
    xTypes xType;

  private:
    // The treatment whose key the focused line begins with, or nullptr.
    trt* marked();
    // Takes the form's inputs into the treatment; true when any was taken.
    bool takeForm(const TTrtData& form, trt& t);
    tv::TCollection<std::string>* lines_;
    Reporter& rep_;
};

}  // namespace expedit
