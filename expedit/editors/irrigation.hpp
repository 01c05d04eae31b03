// The irrigation levels: the header form of a level (efficiency and the
// automatic irrigation settings), then the list of its events.
#pragma once

#include "expedit/editors/dated.hpp"

namespace expedit {

class TEditIrrDialog : public TLevelDialogBase {
  public:
    TEditIrrDialog(int trtNo, irrLv* level, bool newLevelOnly, const std::string& crop, Reporter& rep);
    void handleEvent(tv::TEvent& event) override;
    void lookup() override { irrHelp(); }

    irrLv getIrrData(bool report);
    // OK: the edits overwrite the level (copy answer No) or become a new
    // level with a copy of its events (Yes).
    void makeNewIrr();
    void delIrrLevel();
    // F2: the crop's growth stages on the end of applications, the
    // irrigation methods on the method code.
    void irrHelp();

    irrLv* editing;
    std::list<irrLv>* levels = nullptr;
    bool copyAnswer = false;
    std::string crop;
};

class TIrrDataDialog : public TDatedDataDialog<irrLayer> {
  public:
    TIrrDataDialog(irrLayer* entry, const std::string& crop, Reporter& rep);
    std::optional<irrLayer> getData(bool report) override { return getIrrData(report); }
    void lookup() override { irrdHelp(); }
    std::optional<irrLayer> getIrrData(bool report);
    void irrdHelp();
    bool rice;
};

void editIrr(TMyApp& app);
// Moves the current treatment to the first other level equal to its own
// (header and events); the number it left, -99 when it stays.
int16_t chkDupIrr(TMyApp& app);
void delDuplIrr(fileX& x, int16_t number);
void reNumIrrs(std::list<irrLv>& levels, std::list<trt>& trts);

}  // namespace expedit
