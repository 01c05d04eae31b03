// The simulation control forms of the Controls menu: general, options,
// methods, management and output, each on one group of the treatment's
// simulation control level.
#pragma once

#include "expedit/editors/levelform.hpp"

namespace expedit {

// One group of the simulation controls: its form and its rows.
class TSimControlDialog : public TLevelDialog<simLv> {
  public:
    enum class Group { general, options, methods, management, output };
    TSimControlDialog(Group group, int trtNo, simLv* level, bool newLevelOnly, Reporter& rep);
    simLv getData(bool report) override;
    Group group;
};

// The five forms under their own names.
TSimControlDialog* TEditGenCDialog(int trtNo, simLv* level, bool newLevelOnly, Reporter& rep);
TSimControlDialog* TEditOptDialog(int trtNo, simLv* level, bool newLevelOnly, Reporter& rep);
TSimControlDialog* TEditMethDialog(int trtNo, simLv* level, bool newLevelOnly, Reporter& rep);
TSimControlDialog* TEditManDialog(int trtNo, simLv* level, bool newLevelOnly, Reporter& rep);
TSimControlDialog* TEditOutDialog(int trtNo, simLv* level, bool newLevelOnly, Reporter& rep);

void editGenC(TMyApp& app);
void editOpt(TMyApp& app);
void editMeth(TMyApp& app);
void editMan(TMyApp& app);
void editOut(TMyApp& app);
// Water is simulated whenever nitrogen is: the treatment's own level gets
// WATER "Y" with a notice (nothing without a level of its own).
void chkOpt(TMyApp& app);

void delDuplCtrl(fileX& x, int16_t number);
void reNumCtrls(std::list<simLv>& levels, std::list<trt>& trts);

}  // namespace expedit
