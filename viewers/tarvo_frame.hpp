// TARVO, the nitrogen display: the application around the run display.
// A menu bar with one File menu, a status line, the treatment list that
// picks a run of OVERVIEW.OUT, the information boxes, the summary window
// of the runs shown, and the switch between the text screen and graphics.
#pragma once

#include <string>
#include <vector>

#include "tarvo_display.hpp"
#include "tv/tv.hpp"

namespace tarvo {

// The commands of the menu bar and status line.
inline constexpr uint16_t cmTreatment = 105, cmInfo = 106, cmTutor = 1004, cmInstructions = 1005;

// The data directory of a crop (a DOS path ending in a backslash): ".\"
// without a crop code; else the crop code + "D" line of VORTAPRO.FLE in
// the configuration directory (VORTA3, a DOS path, or when unset the
// program's own), its key matched without regard to case; ".\" when the
// profile or the line is missing.
std::string dataDirectory(const std::string& cropCode);

// The treatment list's input line: it also takes the item chosen in the
// list (double click, or Space on the focused item).
class TPickedLine : public tv::TInputLine {
  public:
    TPickedLine(const tv::TRect& bounds, int capacity);
    void handleEvent(tv::TEvent& event) override;
};

class TTarvoApp : public tv::TApplication {
  public:
    explicit TTarvoApp(const std::string& cropCode);
    ~TTarvoApp() override;
    void handleEvent(tv::TEvent& event) override;
    static tv::TMenuBar* initMenuBar(tv::TRect r);
    static tv::TStatusLine* initStatusLine(tv::TRect r);
    void outOfMemory() override;

    // The graphics switch: the text screen is handed to the picture and
    // taken back, drawn whole.
    bool graphicsStart();
    void graphicsStop();

    Session session;
    bool summaryOpen = false;
    int summaryCount = 0;  // summary windows opened so far

  private:
    void treatmentList();
    void information();
    void instructions();
    void openSummaryWindow();

    int graphDriver_ = 0, graphMode_ = 0;
    std::string driverDir_;
    bool graphicsActive_ = false;
    int lastGraphError_ = 0;
};

// Starts the program: `args` are the command line's arguments (the first
// one's first two characters are the crop code).
int runTarvo(const std::vector<std::string>& args);

}  // namespace tarvo
