// Text editors: the editor view, the editor of a file, the editor window
// with its line:column indicator, and the clipboard.
//
// The text is one byte string of any length with "\n" line ends.  A
// selection runs from selStart to selEnd; Shift with a movement key grows
// it.  The keys: Shift-Del cut, Ctrl-Ins copy, Shift-Ins paste, Ctrl-Del
// clear; Ctrl-Y deletes the line, Ctrl-L searches again; Ctrl-K B starts a
// block that the movement keys then grow, Ctrl-K K copies it, Ctrl-K C
// pastes, Ctrl-K Y cuts, Ctrl-K H unmarks.
// The editor takes the clipboard and search commands; a program gives
// every message and question through TEditor::editorDialog:
//
//   TEditor::editorDialog = stdEditorDialog;
#pragma once

#include <functional>
#include <string>

#include "tv/scroll.hpp"
#include "tv/window.hpp"

namespace tv {

// The messages and questions an editor asks of its program.
inline constexpr int edOutOfMemory = 0, edReadError = 1, edWriteError = 2, edCreateError = 3,
                     edSaveModify = 4, edSaveUntitled = 5, edSaveAs = 6, edFind = 7,
                     edSearchFailed = 8, edReplace = 9, edReplacePrompt = 10;
// Search flags.
inline constexpr uint16_t efCaseSensitive = 0x01, efWholeWordsOnly = 0x02, efPromptOnReplace = 0x04,
                          efReplaceAll = 0x08, efDoReplace = 0x10;

// The records of the find and replace dialogs (edFind, edReplace).
struct TFindDialogRec {
    std::string find;
    uint16_t options = 0;
};
struct TReplaceDialogRec {
    std::string find, replace;
    uint16_t options = 0;
};

// The hook: dialog is one of ed...; info is the file name (std::string*)
// for the file messages and Save as (where it gets the new name), a
// TFindDialogRec* or TReplaceDialogRec*, or for the replace prompt the
// screen cell (TPoint*) of the found text.  The answer is cmYes, cmNo,
// cmCancel or cmOK.
using TEditorDialog = std::function<uint16_t(int dialog, void* info)>;
// The framework's messages and dialogs for the hook.
uint16_t stdEditorDialog(int dialog, void* info);
// Answers cmCancel to everything (the hook until a program sets one).
uint16_t defEditorDialog(int dialog, void* info);

class TIndicator : public TView {
  public:
    explicit TIndicator(const TRect& bounds);
    void draw() override;
    const TPalette* getPalette() const override;
    void setValue(TPoint aLocation, bool aModified);
    TPoint location;  // 0-based column and line
    bool modified = false;
};

class TEditor : public TView {
  public:
    TEditor(const TRect& bounds, TScrollBar* aHScrollBar, TScrollBar* aVScrollBar, TIndicator* aIndicator);
    void draw() override;
    void handleEvent(TEvent& event) override;
    void setState(uint16_t aState, bool enable) override;
    void changeBounds(const TRect& bounds) override;
    const TPalette* getPalette() const override;
    bool valid(uint16_t command) override;

    // ---- the text
    const std::string& text() const { return buffer; }
    void setText(const std::string& s);
    // Replaces the selection by `s` (an undoable edit); selectText keeps
    // the new text selected.
    void insertText(const std::string& s, bool selectText);
    void deleteSelect();
    bool hasSelection() const { return selStart != selEnd; }
    std::string selectedText() const { return buffer.substr(selStart, selEnd - selStart); }
    void setSelect(size_t newStart, size_t newEnd, bool curStart);
    // Moves the cursor; with `select` the selection grows from its anchor.
    void setCurPtr(size_t p, bool select);
    // The cursor as 0-based column (tabs expanded) and line.
    TPoint cursorPos() const;

    // ---- commands
    void undo();
    bool clipCut();
    void clipCopy();
    void clipPaste();
    void find();
    void replace();
    // Searches again with the last find (or replace) text and options.
    void doSearchReplace();
    bool search(const std::string& findStr, uint16_t opts);

    // ---- lines
    size_t lineStart(size_t p) const;
    size_t lineEnd(size_t p) const;
    size_t nextLine(size_t p) const;
    size_t prevLine(size_t p) const;
    int charPos(size_t from, size_t to) const;
    size_t charPtr(size_t from, int col) const;
    int lineCount() const;

    void trackCursor(bool center);
    void scrollTo(int x, int y);
    void update();

    std::string buffer;
    size_t curPtr = 0, selStart = 0, selEnd = 0;
    TPoint delta;
    bool overwrite = false, modified = false, canUndo = true, isValid = true;
    TScrollBar* hScrollBar;
    TScrollBar* vScrollBar;
    TIndicator* indicator;

    static TEditor* clipboard;
    static TEditorDialog editorDialog;
    static TFindDialogRec findRec;
    static TReplaceDialogRec replaceRec;
    static uint16_t editorFlags;

  protected:
    // Marks the start of an edit: keeps the text as it was for undo (a run
    // of typed characters is one edit).
    void beginEdit(bool typing);
    void edited();

  private:
    size_t anchor_ = 0;
    bool ctrlK_ = false, selecting_ = false;  // a Ctrl-K pair begun; a block growing
    void blockKey(uint8_t letter);
    std::string undoText_;
    size_t undoCur_ = 0;
    bool hasUndo_ = false, typing_ = false;
    void insertChar(uint8_t ch);
    bool keyMove(uint16_t key, bool select);
    size_t wordLeft(size_t p) const;
    size_t wordRight(size_t p) const;
    bool isWordAt(size_t p, size_t len) const;
};

class TFileEditor : public TEditor {
  public:
    // An empty name makes an untitled editor; a file that does not exist
    // gives an empty text with that name.
    TFileEditor(const TRect& bounds, TScrollBar* aHScrollBar, TScrollBar* aVScrollBar, TIndicator* aIndicator,
                const std::string& aFileName);
    void handleEvent(TEvent& event) override;
    bool valid(uint16_t command) override;
    // Reads the file (LF or CR LF line ends); a text too large for memory
    // gives the out-of-memory message and an editor that is not valid.
    bool loadFile();
    // Writes the text with the line ends of the file read (LF for a new
    // file) through a temporary file beside it, so that a failed write
    // leaves the file as it was; an untitled editor asks for a name.
    bool save();
    bool saveAs();
    bool saveFile();

    std::string fileName;
    bool crlf = false;  // the file read ends its lines with CR LF
};

class TEditWindow : public TWindow {
  public:
    TEditWindow(const TRect& bounds, const std::string& fileName, short aNumber);
    void close() override;
    const char* getTitle(short maxSize) const override;
    void handleEvent(TEvent& event) override;
    void sizeLimits(TPoint& min, TPoint& max) const override;

    TFileEditor* editor;
    TIndicator* indicator;

  private:
    mutable std::string titleText_;
};

}  // namespace tv
