// The graph program's frame: the application with its menu bar, status
// line, information view and clock, the dispatch of its commands, help,
// the About box, the progress window and the graph's local menu.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "state.hpp"
#include "tv/tv.hpp"

namespace mirplot {

// Command numbers.
inline constexpr uint16_t cmAbout = 147, cmGrowth = 111, cmWater = 112, cmNitrogen = 113,
                          cmPhosphorus = 117, cmPests = 115, cmCarbon = 116, cmSelectedFile = 122,
                          cmUserFile = 123, cmDefineVars = 121, cmUserVars = 120, cmSingleValidation = 131,
                          cmDoubleValidation = 132, cmSummaryResponse = 133, cmSelectSimulation = 164,
                          cmGraphColor = 150, cmAutoScheme = 160, cmColorScheme = 163, cmMonoScheme = 161,
                          cmBWScheme = 162, cmColorSetting = 149, cmDirectories = 141, cmGraphOptions = 143,
                          cmFieldDataFile = 145, cmOutputDevice = 165, cmSaveOptions = 142;
// The graph's local menu.
inline constexpr uint16_t cmDisplayAgain = 171, cmChangeMinMax = 172, cmMultipliers = 173, cmGrid = 174,
                          cmOutputGraph = 175, cmPrintData = 176;

// The commands whose work is built; the others stay disabled.
bool commandBuilt(uint16_t command);

// The data path of a current directory: its DOS name with "\" appended (a
// root stays "C:\").
std::string dataPathOf(const std::filesystem::path& cwd);

// "  Simulation: ..." / "  Experiment: ..." and the x variable: what the
// information view shows.
std::string informationText(const ProgramState& st);

class TInfoView : public tv::TView {
  public:
    TInfoView(const tv::TRect& r, const ProgramState& st) : TView(r), st_(st) {}
    void draw() override;
    // Draws again when the text changed.
    void update();

  private:
    const ProgramState& st_;
    std::string shown_;
};

class MirplotApp : public tv::TApplication {
  public:
    // `fieldDataArgument`: started with "E"; `startMode` the screen mode
    // found at start.
    MirplotApp(ProgramState& st, uint16_t startMode, bool fieldDataArgument);
    ~MirplotApp() override;

    void getEvent(tv::TEvent& event) override;
    void handleEvent(tv::TEvent& event) override;
    void idle() override;
    const tv::TPalette* getPalette() const override;

    // Enables and disables the commands for the state now.
    void updateCommands();
    void about();
    void help(uint16_t context);
    void saveOptions();
    // The graph's local menu at a point of the desktop: the command chosen
    // (passed on to the program), 0 when none.
    uint16_t graphLocalMenu(tv::TPoint where);
    // A local menu command the option dialogs do not carry out.
    void localCommand(uint16_t command);
    // Builds the menu bar again for the plot mode, the clock in front.
    void rebuildMenuBar();
    // A framed "Progress" window centred on the desktop showing `text`,
    // drawn at once; closeProgress removes it.
    tv::TWindow* showProgress(const std::string& text);
    void closeProgress(tv::TWindow* w);

    ProgramState& state() { return st_; }
    tv::TPalette& palette(int which) { return palettes_[static_cast<size_t>(which)]; }

    static tv::TMenuBar* initMenuBar(tv::TRect r);
    static tv::TStatusLine* initStatusLine(tv::TRect r);

  private:
    // Opens the named menu of the bar ('S' Select Graph, 'O' Options).
    void openMenu(char which);

    ProgramState& st_;
    uint16_t startMode_;
    std::array<tv::TPalette, 3> palettes_;
    TInfoView* info_ = nullptr;
    tv::TClockView* clock_ = nullptr;
    bool helpInUse_ = false;
    bool helpFromMenu_ = false;  // help asked for in an open menu
    uint16_t helpContext_ = 0;   // ... at this item's context
    uint16_t reopen_ = 0;        // the Alt key of the bar's menu it was in
    tv::TMenuItem* gridItem_ = nullptr;
};

// Shows the end of the program: closes graphics when it is open and, for
// an exit code above 0, the box "A runtime error has occurred".
void exitHandler(int code);

// Ends the program from deep inside with an exit code (the frame catches
// it and runs the exit handler).
struct ProgramHalt {
    int code;
};

}  // namespace mirplot
