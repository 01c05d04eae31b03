// The field levels: the site of a plot, its soil among them.  A new soil
// takes the treatment's initial conditions along (they are computed from
// it).
#pragma once

#include "expedit/editors/levelform.hpp"

namespace expedit {

class TEditFldDialog : public TLevelDialog<field> {
  public:
    TEditFldDialog(int trtNo, field* level, bool newLevelOnly, Reporter& rep);
    field getData(bool report) override { return getFldData(report); }
    void lookup() override { fldHelp(); }
    void handleEvent(tv::TEvent& event) override;

    field getFldData(bool report);
    bool dupFld() { return dupLevel(); }
    bool noChanges() { return noChangesLevel(); }
    void switchFld() { switchLevel(); }
    void saveFldData() { saveLevelData(); }
    void makeNewFld() { makeNewLevel(); }
    void delFldLevel() { delLevel(); }
    // F2: the field list (which can fill the form), the weather stations,
    // the drainage and texture codes, the soil profiles.
    void fldHelp();

    // What the form did, for the command after it is gone.
    struct Outcome {
        bool newLevel = false;     // New Lvl gave the treatment another level
        bool soilChanged = false;  // a soil identifier other than the level's was entered
    };
    Outcome own;
    Outcome* outcome = &own;
    std::string weatherMethod;  // WTHER of the experiment's first simulation controls
    xTypes fileType = xTypes::experiment;

  private:
    std::string openedSoil_;
};

void delDuplFld(fileX& x, int16_t number);
void reNumFlds(std::list<field>& levels, std::list<trt>& trts);
// True when the soil changed and the treatment's initial conditions were
// computed from the new one.
bool editFld(TMyApp& app);

}  // namespace expedit
