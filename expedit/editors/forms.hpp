// The forms of the single-level factors: cultivars, planting, harvest.
#pragma once

#include "expedit/editors/levelform.hpp"

namespace expedit {

class TEditCultDialog : public TLevelDialog<cultivar> {
  public:
    TEditCultDialog(int trtNo, cultivar* level, bool newLevelOnly, Reporter& rep);
    cultivar getData(bool report) override { return getCultData(report); }
    void lookup() override { cultHelp(); }

    cultivar getCultData(bool report = false);
    bool dupCult() { return dupLevel(); }
    bool noChanges() { return noChangesLevel(); }
    void switchCult() { switchLevel(); }
    void saveCultData() { saveLevelData(); }
    void makeNewCult() { makeNewLevel(); }
    void delCultLevel() { delLevel(); }
    // F2: the crop codes on the crop code; the crop's cultivars on the
    // identifier and the name.
    void cultHelp();

  private:
    int crop_ = 0, ingeno_ = 1, name_ = 2;
};

class TEditPltDialog : public TLevelDialog<pltLv> {
  public:
    TEditPltDialog(int trtNo, pltLv* level, bool newLevelOnly, Reporter& rep);
    pltLv getData(bool report) override { return getPltData(report); }

    pltLv getPltData(bool report);
    bool dupPlt() { return dupLevel(); }
    bool noChanges() { return noChangesLevel(); }
    void switchPlt() { switchLevel(); }
    void savePltData() { saveLevelData(); }
    void makeNewPlt() { makeNewLevel(); }
    void delPltLevel() { delLevel(); }
};

class TEditHarvDialog : public TLevelDialog<harvLv> {
  public:
    TEditHarvDialog(int trtNo, harvLv* level, bool newLevelOnly, const std::string& crop, Reporter& rep);
    harvLv getData(bool report) override { return getHarvData(report); }
    void lookup() override { harvHelp(); }

    harvLv getHarvData(bool report);
    bool dupHarv() { return dupLevel(); }
    bool noChanges() { return noChangesLevel(); }
    void switchHarv() { switchLevel(); }
    void saveHarvData() { saveLevelData(); }
    void makeNewHarv() { makeNewLevel(); }
    void delHarvLevel() { delLevel(); }
    // F2: growth stages of the treatment's crop, harvest components, sizes.
    void harvHelp();

    std::string crop;  // the treatment's crop code
};

// The commands of Management > Cultivars, Planting and Harvest.
void editCult(TMyApp& app);
void editPlt(TMyApp& app);
void editHarv(TMyApp& app);

// Clean-up after a form: the level of that number goes when unused; the
// levels are numbered again with their treatments.
void delDuplCult(fileX& x, int16_t number);
void reNumCults(std::list<cultivar>& levels, std::list<trt>& trts);
void delDuplPlt(fileX& x, int16_t number);
void reNumPlts(std::list<pltLv>& levels, std::list<trt>& trts);
void delDuplHarv(fileX& x, int16_t number);
void reNumHarvs(std::list<harvLv>& levels, std::list<trt>& trts);

// Registers the factor editors of the program with the application.
void registerEditors(TMyApp& app);

}  // namespace expedit
