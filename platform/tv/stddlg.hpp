// Input histories and the standard file and directory dialogs.
//
// A history is a list of texts kept per id for the program's run: an input
// line with a THistory beside it records its text when its dialog accepts
// it (the broadcast cmRecordHistory), and Down at the line (or a click on the icon)
// opens the list under it, the latest first; Enter or a double click puts
// the chosen text in the line.
//
// TFileDialog lists the files of a directory that match its masks
// ("*.OUT", "????????.SBT"; several separated by ";"), case-blind, then its
// subdirectories and ".."; a directory chosen is entered, a mask typed
// lists again, a file ends the dialog.  getFileName gives the full host
// path.  TChDirDialog shows the directory tree of the current directory;
// Chdir changes the process's current directory to the one typed or
// chosen, Revert goes back to where it was when the dialog opened, OK
// changes to the one typed.  DOS names ("C:\VORTA35\DATA") go through the
// DOS drive mapping.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "tv/dialogs.hpp"
#include "tv/scroll.hpp"

namespace tv {

// Commands of the standard dialogs.
inline constexpr uint16_t cmFileOpen = 70, cmFileReplace = 71, cmFileClear = 72, cmFileInit = 73,
                          cmChangeDir = 74, cmRevert = 75, cmFileFocused = 76, cmFileDoubleClicked = 77,
                          cmRecordHistory = 78;

// ---- histories

void historyAdd(uint8_t id, const std::string& str);
int historyCount(uint8_t id);
// The index-th text of a history, the latest first ("" past the end).
std::string historyStr(uint8_t id, int index);
void clearHistory();

class THistoryViewer : public TListViewer {
  public:
    THistoryViewer(const TRect& bounds, TScrollBar* aHScrollBar, TScrollBar* aVScrollBar, uint8_t aHistoryId);
    const TPalette* getPalette() const override;
    std::string getText(int item, int maxLen) override;
    void handleEvent(TEvent& event) override;
    uint8_t historyId;
};

class THistoryWindow : public TWindow {
  public:
    THistoryWindow(const TRect& bounds, uint8_t historyId);
    const TPalette* getPalette() const override;
    void handleEvent(TEvent& event) override;
    std::string getSelection();
    THistoryViewer* viewer;
};

class THistory : public TView {
  public:
    THistory(const TRect& bounds, TInputLine* aLink, uint8_t aHistoryId);
    void draw() override;
    void handleEvent(TEvent& event) override;
    const TPalette* getPalette() const override;
    virtual void recordHistory(const std::string& s);
    TInputLine* link;
    uint8_t historyId;

  private:
    void open();
};

// ---- the file dialog

// Buttons of the file dialog (an OK or Open button is the default).
inline constexpr uint16_t fdOKButton = 0x0001, fdOpenButton = 0x0002, fdReplaceButton = 0x0004,
                          fdClearButton = 0x0008, fdHelpButton = 0x0010, fdNoLoadDir = 0x0100;

// Does `name` match the mask ('*' any run, '?' any one character), case-blind?
bool matchesMask(const std::string& name, const std::string& mask);

struct TSearchRec {
    std::string name;
    bool directory = false;
    uintmax_t size = 0;
};

class TFileList : public TListViewer {
  public:
    TFileList(const TRect& bounds, TScrollBar* aScrollBar);
    std::string getText(int item, int maxLen) override;
    void focusItem(int item) override;
    void selectItem(int item) override;
    void setState(uint16_t aState, bool enable) override;
    // Reads the directory's entries that match the masks, and its subdirectories.
    void readDirectory(const std::filesystem::path& dir, const std::string& wildCard);
    std::vector<TSearchRec> list;
};

class TFileInputLine : public TInputLine {
  public:
    TFileInputLine(const TRect& bounds, int aMaxLen) : TInputLine(bounds, aMaxLen) { eventMask |= evBroadcast; }
    void handleEvent(TEvent& event) override;
};

class TFileInfoPane : public TView {
  public:
    explicit TFileInfoPane(const TRect& bounds);
    void draw() override;
    void handleEvent(TEvent& event) override;
    const TPalette* getPalette() const override;
    std::filesystem::path directory;
    std::string wildCard;
    TSearchRec file;
    bool haveFile = false;
};

class TFileDialog : public TDialog {
  public:
    // `aWildCard` may start with a directory ("DATA/*.OUT").
    TFileDialog(const std::string& aWildCard, const std::string& aTitle, const std::string& inputName,
                uint16_t aOptions, uint8_t histId);
    void handleEvent(TEvent& event) override;
    bool valid(uint16_t command) override;
    // The full host path of the file named in the input line.
    void getFileName(std::string& s) const;
    void readDirectory();

    TFileInputLine* fileName;
    TFileList* fileList;
    TFileInfoPane* infoPane;
    std::string wildCard;
    std::filesystem::path directory;

  private:
    uint16_t defaultCommand_ = cmOK;
};

// ---- the directory dialog

inline constexpr uint16_t cdNormal = 0x0000, cdNoLoadDir = 0x0001, cdHelpButton = 0x0002;

class TDirListBox : public TListBox {
  public:
    TDirListBox(const TRect& bounds, TScrollBar* aScrollBar);
    ~TDirListBox() override;
    void newDirectory(const std::filesystem::path& dir);
    bool isSelected(int item) override;
    void selectItem(int item) override;
    std::vector<std::filesystem::path> dirs;  // the directory of each row
    int cur = 0;                              // the row of the current directory

  private:
    TUnsortedStringCollection* texts_ = nullptr;
};

class TChDirDialog : public TDialog {
  public:
    TChDirDialog(uint16_t aOptions, uint8_t histId);
    void handleEvent(TEvent& event) override;
    bool valid(uint16_t command) override;
    void setUpDialog();

    TInputLine* dirInput;
    TDirListBox* dirList;
    TButton* okButton;
    TButton* chDirButton;
    std::filesystem::path startDir;

  private:
    bool changeTo(const std::string& text);
};

}  // namespace tv
