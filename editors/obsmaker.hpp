// OBSMAKER, the observed-data editor: observed summary files (FILEA,
// *.??A) in a table of their variables, time-course files (FILET, *.??T)
// and any other text in editor windows, with a clock, a memory figure, a
// calendar, the calculator, a colour dialog and help.
#pragma once

#include <array>
#include <filesystem>
#include <string>
#include <vector>

#include "editors/editorapp.hpp"

namespace editors {

// Commands of the observed-data editor.
inline constexpr uint16_t cmColors = 110, cmSetup = 111, cmCalendar = 112, cmAbout = 113;
// Help contexts of its dialogs.
inline constexpr uint16_t hcNewOptions = 10, hcWelcome = 11, hcAbout = 12, hcOpenOptions = 50,
                          hcConfiguration = 51;
// The choices of the open and new options (1-based; 0 cancelled).
inline constexpr int kEditText = 1, kEditFileA = 2, kEditFileT = 3;
inline constexpr int kNewText = 1, kImportFileA = 2, kCreateFileA = 3, kImportFileT = 4, kCreateFileT = 5;

class ObsMaker : public EditorApp {
  public:
    // Starts the framework with the clock and the memory figure; the help
    // file is looked for in `programDir`.
    explicit ObsMaker(std::filesystem::path programDir);
    static tv::TMenuBar* initMenuBar(tv::TRect r);
    static tv::TStatusLine* initStatusLine(tv::TRect r);

    // Start-up after the framework: the command-line files, TA.INI and the
    // Welcome box.
    void start(const std::vector<std::string>& args);
    // An argument: a name ending in "\" gets "*.*"; a mask goes through the
    // open options, any other name opens in an editor window.
    void openArgument(const std::string& arg);

    void openOptions(const std::string& mask);
    void newOptions();
    void configuration();
    void colors();
    void calendar();
    void about();
    void welcome();
    void help(uint16_t context);
    // Runs the FILEA table editor on a file; false when the catalogue or
    // the file is missing (the not-found message was given).
    bool editFileA(const std::string& fileName);

    void handleEvent(tv::TEvent& event) override;
    void getEvent(tv::TEvent& event) override;
    void idle() override;
    void outOfMemory() override;
    const tv::TPalette* getPalette() const override;

    std::string dataCodePath;  // the catalogue DATA.CDE
    std::string fileAName;     // the current FILEA file
    int lastChoice = 0;        // of the last options dialog: 0 cancelled, else 1-based

  private:
    // Runs a dialog of radio buttons; the choice (1-based), 0 when cancelled.
    int optionsDialog(int height, const std::string& title, const std::vector<std::string>& items, uint16_t context);
    std::filesystem::path programDir_;
    std::array<tv::TPalette, 3> palettes_;
    tv::TClockView* clock_ = nullptr;
    tv::THeapView* heap_ = nullptr;
    bool helpInUse_ = false;
};

}  // namespace editors
