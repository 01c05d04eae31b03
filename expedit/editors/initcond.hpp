// The initial conditions levels: the header form, the layers computed from
// the soil of the treatment's field (with the total mineral N and the soil
// water index of the Mineral N and SW Index dialog) or listed and edited
// one by one.
#pragma once

#include "expedit/editors/header.hpp"
#include "expedit/editors/initcalc.hpp"

namespace expedit {

class TEditInitDialog : public THeaderDialog<initC, initLayer> {
  public:
    TEditInitDialog(int trtNo, initC* level, bool newLevelOnly, Reporter& rep);
    initC getData(bool report) override { return getInitData(report); }
    void lookup() override { initHelp(); }

    initC getInitData(bool report);
    void makeNewInit() { makeNew(); }
    void delInitLevel() { delLevel(); }
    // F2 on the previous crop: the crop codes.
    void initHelp();
};

class TInitDataDialog : public TDatedDataDialog<initLayer> {
  public:
    TInitDataDialog(initLayer* entry, Reporter& rep);
    std::optional<initLayer> getData(bool report) override { return getInitData(report); }
    std::optional<initLayer> getInitData(bool report);
};

// The Mineral N and SW Index dialog: the level's layers, its total mineral
// N and soil water index; Calc (OK) or Done (Cancel).
class TMinNForm : public TFieldForm {
  public:
    TMinNForm(initC* level, Reporter& rep);
    // Takes the entered total and index into the level (refusals keep it).
    void read(initC& level);
};
TMinNForm* TMinNDialog(initC* level, Reporter& rep);

// The field level of the treatment (the experiment's first when it names
// none), null when there is none.
field* fieldOf(TMyApp& app);
initC* initOf(TMyApp& app);

bool icUnique(TMyApp& app);
int16_t chkDupInit(TMyApp& app);
void delDuplInit(fileX& x, int16_t number);
void reNumInits(std::list<initC>& levels, std::list<trt>& trts);
// Calc until Done: the level computed anew from the field's soil.
void newMinN(TMyApp& app, initC* level);
// The layers of the treatment's level rebuilt from its field's soil (all
// layers dropped first when asked); 1 on success.
int chkInitCond(TMyApp& app, bool dropLayers);
// A copy of the treatment's level without layers, appended; its number.
int16_t dupIC(TMyApp& app);
void editInitLayer(TMyApp& app);
void editInit(TMyApp& app);

}  // namespace expedit
