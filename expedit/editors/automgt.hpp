// The automatic management forms: after the Management form, the
// parameters of each operation the level leaves to the simulation
// (planting window, irrigation and nitrogen thresholds, residue
// incorporation, harvest window), read straight into the level.
#pragma once

#include <string>

#include "expedit/editors/levelform.hpp"

namespace expedit {

// One of the five forms on a level (no fields when there is none).
class TAutoMgtDialog : public TFieldForm {
  public:
    TAutoMgtDialog(int bottom, const char* aTitle, const char* formName, simLv* level, Reporter& rep);
    // Lays the entered fields over the level; a refused entry keeps the
    // level's value.
    virtual void store(simLv& level) = 0;
    simLv* level;

  protected:
    void okCancel();
    // An entered whole number in [low, high] or -99.
    std::optional<int32_t> whole(int field, long low, long high, const char* message);
    // An entered number at least 0 and below `limit`, or -99.
    std::optional<float> amount(int field, double limit, const char* message) {
        return number(field, 0, limit, false, message, true);
    }
};

// The planting, residue and harvest forms.
TAutoMgtDialog* TEditAutoPltDialog(simLv* level, Reporter& rep);
TAutoMgtDialog* TEditAutoResDialog(simLv* level, Reporter& rep);
TAutoMgtDialog* TEditAutoHarDialog(simLv* level, Reporter& rep);

class TEditAutoIrrDialog : public TAutoMgtDialog {
  public:
    TEditAutoIrrDialog(simLv* level, Reporter& rep);
    void store(simLv& level) override;
    void lookup() override { airrHelp(); }
    // F2: the crop's growth stages on the end of applications, the
    // irrigation methods on the method code.
    void airrHelp();
    std::string crop;
};

class TEditAutoFerDialog : public TAutoMgtDialog {
  public:
    TEditAutoFerDialog(simLv* level, Reporter& rep);
    void store(simLv& level) override;
    void lookup() override { aferHelp(); }
    // F2: the fertilizer materials on the material code, the crop's growth
    // stages on the end of applications.
    void aferHelp();
    std::string crop;
};

// Each runs its form on the level (a message without one) and, unless it
// is cancelled, stores the entries into the level in place.
void autoPlt(TMyApp& app, simLv* level);
void autoIrr(TMyApp& app, simLv* level);
void autoFer(TMyApp& app, simLv* level);
void autoRes(TMyApp& app, simLv* level);
void autoHar(TMyApp& app, simLv* level);

// The forms the treatment's management codes ask for, then the fold of the
// level into an equal one.  Nothing without a level of its own.
void chkAutoMgt(TMyApp& app);

}  // namespace expedit
