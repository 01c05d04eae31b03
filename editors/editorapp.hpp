// The pieces of a multi-window editor program that the text editor and
// the observed-data editor share: editor windows on the desktop with a
// hidden clipboard window, files named the DOS way or by host path, the
// file and directory dialogs, Save all, Show clipboard, the calculator,
// and commands enabled only while there is something for them to act on.
//
// A program derives from EditorApp, names its menu bar and status line
// (TProgInit), and handles New and Open itself:
//
//   MyEditor::MyEditor() : TProgInit(&MyEditor::initStatusLine, &MyEditor::initMenuBar,
//                                    &TApplication::initDeskTop) {}
#pragma once

#include <map>
#include <optional>
#include <string>

#include "tv/tv.hpp"

namespace editors {

// Commands of the editor programs, beside the framework's.
inline constexpr uint16_t cmShowClip = 100, cmCalculator = 101;

// History list of the file dialogs.
inline constexpr uint8_t kFileHistory = 100;

// An editor window whose title is the file name as the user or the calling
// program gave it ("C:\VORTA35\DATA.CDE"), while its editor works on the
// host path found for it; after Save as it shows the new name.
class EditorWindow : public tv::TEditWindow {
  public:
    EditorWindow(const tv::TRect& bounds, const std::string& hostName, const std::string& shownName, short aNumber);
    const char* getTitle(short maxSize) const override;
    const std::string& shownName() const { return shown_; }

  private:
    std::string host_, shown_;
    mutable std::string title_;
};

class EditorApp : public tv::TApplication {
  public:
    // Disables the window and editor commands, installs the framework's
    // editor messages and opens the clipboard window hidden.
    EditorApp();
    ~EditorApp() override;

    // Opens `name` (a DOS name or a host path, found case-blind; "" for an
    // untitled window) in an editor window over the desktop.  A file that
    // does not exist gives an empty window of that name.  nullptr when the
    // file cannot be read.
    EditorWindow* openEditor(const std::string& name, bool visible);
    // The file dialog "Open file" on `mask` (a DOS or host mask, which may
    // begin with a directory); the host path of the file chosen, nullopt
    // when cancelled.
    std::optional<std::string> openFileDialog(const std::string& mask, const std::string& title = "Open file");
    // Save to every editor window but the clipboard.
    void saveAll();
    void showClipboard();
    void changeDir();
    void calculator();

    void handleEvent(tv::TEvent& event) override;
    void getEvent(tv::TEvent& event) override;
    void outOfMemory() override;

    EditorWindow* clipWindow = nullptr;

  protected:
    // Enables each window and editor command while it can act: the window
    // commands while a visible window can be selected, the editor's while
    // the front window is an editor, Save all while any file window is open.
    void updateCommands();

  private:
    // Host path of each file opened by a name given otherwise, and that
    // name: the editor messages name a file as the user knows it.
    std::map<std::string, std::string> shownNames_;
    short nextNumber() const;
};

}  // namespace editors
