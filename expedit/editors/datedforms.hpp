// The forms and commands of the dated factors: residues, fertilizers,
// tillage.
#pragma once

#include "expedit/editors/dated.hpp"

namespace expedit {

class TResDataDialog : public TDatedDataDialog<resiLayer> {
  public:
    TResDataDialog(resiLayer* entry, Reporter& rep);
    std::optional<resiLayer> getData(bool report) override { return getResiData(report); }
    void lookup() override { resHelp(); }
    std::optional<resiLayer> getResiData(bool report);
    // F2 on the material and the method codes.
    void resHelp();
};

class TFerDataDialog : public TDatedDataDialog<fertLayer> {
  public:
    TFerDataDialog(fertLayer* entry, Reporter& rep);
    std::optional<fertLayer> getData(bool report) override { return getFertData(report); }
    void lookup() override { fertHelp(); }
    std::optional<fertLayer> getFertData(bool report);
    // F2 on the material, application and other element codes.
    void fertHelp();
};

class TTillDataDialog : public TDatedDataDialog<tillLayer> {
  public:
    TTillDataDialog(tillLayer* entry, Reporter& rep);
    std::optional<tillLayer> getData(bool report) override { return getTillData(report); }
    void lookup() override { tillHelp(); }
    std::optional<tillLayer> getTillData(bool report);
    // F2 on the implement code.
    void tillHelp();
};

class TChemDataDialog : public TDatedDataDialog<chemLayer> {
  public:
    TChemDataDialog(chemLayer* entry, Reporter& rep);
    std::optional<chemLayer> getData(bool report) override { return getChemData(report); }
    void lookup() override { chemHelp(); }
    std::optional<chemLayer> getChemData(bool report);
    // F2 on the material, method and target codes.
    void chemHelp();
};

class TEnvDataDialog : public TDatedDataDialog<envLayer> {
  public:
    TEnvDataDialog(envLayer* entry, Reporter& rep);
    std::optional<envLayer> getData(bool report) override { return getEnvData(report); }
    std::optional<envLayer> getEnvData(bool report);
};

void editResi(TMyApp& app);
void editChem(TMyApp& app);
void editEnv(TMyApp& app);
void editFert(TMyApp& app);
void editTill(TMyApp& app);

// The levels of a factor equal to a level: the first other one, else 0.
int16_t chkResiLvls(const resiLv& level, const std::list<resiLv>& levels);
int16_t chkFertLvls(const fertLv& level, const std::list<fertLv>& levels);
int16_t chkTillLvls(const tillLv& level, const std::list<tillLv>& levels);
int16_t chkChemLvls(const chemLv& level, const std::list<chemLv>& levels);
int16_t chkEnvLvls(const envLv& level, const std::list<envLv>& levels);

}  // namespace expedit
