// TXTEDIT, the suite's multi-window text editor: the file named on the
// command line (or chosen in the Open file dialog) in an editor window,
// with the File, Edit, Search and Windows menus.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "editors/editorapp.hpp"

namespace editors {

// What the command line asks for, read from left to right: the screen mode
// (0 when not asked; /B 2, /C 3, /M 7, /H adds the 43/50-line flag 256) and
// the file to edit (a later name replaces an earlier one).
struct TxtEditArguments {
    uint16_t screenMode = 0;
    std::string fileName;
};
inline constexpr uint16_t kTallScreen = 0x0100;
TxtEditArguments readTxtEditArguments(const std::vector<std::string>& args);

// The name to start with: empty, or ending in a directory separator, gets
// "*.*" (and is then a mask for the Open file dialog).
std::string startName(const std::string& fileName);
bool hasWildCards(const std::string& name);

class TxtEdit : public EditorApp {
  public:
    explicit TxtEdit(const TxtEditArguments& args);
    static tv::TMenuBar* initMenuBar(tv::TRect r);
    static tv::TStatusLine* initStatusLine(tv::TRect r);
    void handleEvent(tv::TEvent& event) override;
    // Opens the file of the command line, through the Open file dialog when
    // it is a mask.
    void openStartFile();
    void fileOpen();
    void fileNew();

  private:
    std::string openMask_;  // the Open command's mask
};

}  // namespace editors
