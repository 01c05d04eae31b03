// The experiment editor's application: the menu bar, the status line, the
// treatment and memory indicators, the experiment being edited and the
// dispatch of every menu command to its editor.
//
// The factor editors of the Management and Controls menus (commands
// 250-266) live in a library above this one; the program registers them
// here (registerEditor) before it runs, so that this library never links
// them.  A command without an editor only gives its boxes.
#pragma once

#include <array>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "expedit/core/model.hpp"
#include "expedit/core/report.hpp"
#include "expedit/core/xfile.hpp"
#include "tv/tv.hpp"

namespace expedit {

class TTrtView;

// Commands of the editor (the framework's keep their numbers).
inline constexpr uint16_t cmEdit = 200, cmNewLvl = 201, cmRemove = 202, cmRemoveLvl = 203,
                          cmLookup = 204, cmReportWin = 210, cmView = 210, cmScreenColor = 211,
                          cmAbout = 212, cmChDir = 220, cmSaveX = 221, cmOpenTemplate = 222,
                          cmSelectTrt = 223, cmDateConv = 225;
inline constexpr uint16_t cmEditIds = 230, cmEditPlot = 231, cmEditPeople = 232,
                          cmEditNotes = 233, cmEditTrt = 234;
inline constexpr uint16_t cmEditCult = 250, cmEditFld = 251, cmEditInit = 252, cmEditPlt = 253,
                          cmEditIrr = 254, cmEditFert = 255, cmEditResi = 256, cmEditSoil = 257,
                          cmEditTill = 258, cmEditChem = 259, cmEditEnv = 260, cmEditHarv = 261,
                          cmEditGenC = 262, cmEditOpt = 263, cmEditMeth = 264, cmEditMan = 265,
                          cmEditOut = 266;

// Help contexts of the editor's own dialogs.
inline constexpr uint16_t hcTemplateList = 2, hcExptView = 3, hcFileXType = 4, hcIds = 10,
                          hcPlot = 12, hcPeople = 14, hcNotes = 16, hcTrtForm = 18,
                          hcTrtReview = 19, hcTrtList = 73, hcMinN = 74,
                          hcDateConv = 75;

// The box every dialog shows when it cannot be made.
inline constexpr std::string_view kNoMemory = "Not enough memory to complete operation.";

// Messages as the framework's message boxes: errors and notices with OK,
// questions with Yes and No.
class BoxReporter : public Reporter {
  public:
    void error(std::string_view text) override;
    void information(std::string_view text) override;
    bool confirm(std::string_view text) override;
};

class TMyApp : public tv::TApplication {
  public:
    // An editor of the Management or Controls menu; 1 when the field editor
    // changed what the initial conditions depend on.
    using Editor = std::function<int(TMyApp&)>;
    // The calculation of an initial conditions level from the soil profile
    // (run after the field editor returned 1; null when there is no level).
    using MinNCalc = std::function<void(TMyApp&, initC*)>;
    void registerEditor(uint16_t command, Editor editor);
    void registerNewMinN(MinNCalc calc) { newMinN_ = std::move(calc); }

    TMyApp();
    ~TMyApp() override;

    static tv::TMenuBar* initMenuBar(tv::TRect r);
    static tv::TStatusLine* initStatusLine(tv::TRect r);

    void getEvent(tv::TEvent& event) override;
    void handleEvent(tv::TEvent& event) override;
    const tv::TPalette* getPalette() const override;
    void idle() override;

    // ---- set-up and the report window
    void newSetUp();
    void getXType();
    std::unique_ptr<fileX> newTemplate();
    void updReptWin();
    void closeReptWin();
    // "Trt = %2d%2d%2d%2d" of the current treatment into the indicator.
    void showTrtIndicator();

    // ---- the Experiment and Treatments commands
    void editIds();
    void editPeople();
    void editNotes();
    void editPlot();
    void editTrt();

    // ---- saving
    void saveExptX();
    void saveOtherX();
    // Writes the experiment to FILEX.RPT or FILEX.CMP in the start directory.
    int writeCopy(std::string_view name);

    void aboutDlgBox();
    void chDir();
    void showHelpWindow();

    // Runs a dialog modally on the desktop and destroys it; cmCancel (after
    // the low-memory box) when it cannot be made.
    uint16_t runDialog(tv::TDialog* d, uint16_t helpContext);

    // ---- members
    TTrtView* trtView = nullptr;
    tv::THeapView* heapView = nullptr;
    int16_t reportOn = 1;
    tv::TFileWindow* reportWin = nullptr;
    int16_t screenMode = 0;
    xTypes xType = xTypes::experiment;
    std::unique_ptr<fileX> templateX;
    std::unique_ptr<fileX> curFileX;
    trt* curTrt = nullptr;
    std::string expLine;
    std::string xFileName;
    std::string msgBuf;
    // The working soil profile of the initial conditions calculation.
    std::array<float, 15> soilDepth{}, soilLL{}, soilDUL{}, soilBD{}, soilOC{}, soilSW{},
        soilNH4{}, soilNO3{};
    int16_t nSoilLayers = 0;

    BoxReporter rep;
    XFileReader reader{rep};
    // The directory the program started in: FILEX.RPT and FILEX.CMP stay
    // there when the working directory changes.
    std::filesystem::path startDir;

  private:
    // Runs the command (steps 3 and 4 of the dispatch); the key that opens
    // its menu again, 0 for none.
    uint16_t carryOut(uint16_t command);
    uint16_t factorCommand(uint16_t command);

    std::map<uint16_t, Editor> editors_;
    MinNCalc newMinN_;
    std::array<tv::TPalette, 3> palettes_;
    bool helpInUse_ = false;
};

}  // namespace expedit
