// The irrigation and soil analysis levels: the header form of a level,
// then the list of its events or layers.
#pragma once

#include "expedit/editors/header.hpp"

namespace expedit {

class TEditIrrDialog : public THeaderDialog<irrLv, irrLayer> {
  public:
    TEditIrrDialog(int trtNo, irrLv* level, bool newLevelOnly, const std::string& crop, Reporter& rep);
    irrLv getData(bool report) override { return getIrrData(report); }
    void lookup() override { irrHelp(); }

    irrLv getIrrData(bool report);
    void makeNewIrr() { makeNew(); }
    void delIrrLevel() { delLevel(); }
    // F2: the crop's growth stages on the end of applications, the
    // irrigation methods on the method code.
    void irrHelp();

    std::string crop;
};

class TEditSoilDialog : public THeaderDialog<soilA, soilLayer> {
  public:
    TEditSoilDialog(int trtNo, soilA* level, bool newLevelOnly, Reporter& rep);
    soilA getData(bool report) override { return getSoilData(report); }
    void lookup() override { soilAHelp(); }

    soilA getSoilData(bool report);
    void makeNewSoil() { makeNew(); }
    void delSoilLevel() { delLevel(); }
    // F2 on the three method codes.
    void soilAHelp();
};

class TSoilDataDialog : public TDatedDataDialog<soilLayer> {
  public:
    TSoilDataDialog(soilLayer* entry, Reporter& rep);
    std::optional<soilLayer> getData(bool report) override { return getSoilData(report); }
    std::optional<soilLayer> getSoilData(bool report);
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
void editSoil(TMyApp& app);
void delDuplSoil(fileX& x, int16_t number);
void reNumSoils(std::list<soilA>& levels, std::list<trt>& trts);
void delDuplIrr(fileX& x, int16_t number);
void reNumIrrs(std::list<irrLv>& levels, std::list<trt>& trts);

}  // namespace expedit
