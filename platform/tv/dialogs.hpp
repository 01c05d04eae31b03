// Dialogs and their controls.
//
// A dialog is a grey window that ends its modal run on cmOK, cmCancel,
// cmYes or cmNo (Esc gives cmCancel, Enter presses the default button).
// Its controls are inserted in Tab order; bounds are in the dialog's
// coordinates, frame included.  A button, label or cluster reacts to Alt
// and its hot letter, and to the bare letter unless the focused control
// (an input line) takes the letter itself.
#pragma once

#include <string>
#include <vector>

#include "tv/window.hpp"

namespace tv {

// Dialog palettes: grey, blue, cyan (the application's 32-63 for grey).
inline constexpr int dpGrayDialog = 0, dpBlueDialog = 1, dpCyanDialog = 2;

class TDialog : public TWindow {
  public:
    TDialog(const TRect& bounds, const std::string& title);
    void handleEvent(TEvent& event) override;
    const TPalette* getPalette() const override;
    bool valid(uint16_t command) override;
};

// Button flags.
inline constexpr uint8_t bfNormal = 0x00, bfDefault = 0x01, bfLeftJust = 0x02, bfBroadcast = 0x04,
                         bfGrabFocus = 0x08;

class TButton : public TView {
  public:
    TButton(const TRect& bounds, const std::string& title, uint16_t command, uint8_t flags);
    void draw() override;
    void handleEvent(TEvent& event) override;
    void setState(uint16_t aState, bool enable) override;
    const TPalette* getPalette() const override;
    virtual void press();
    void makeDefault(bool enable);

    std::string title;
    uint16_t command;
    uint8_t flags;
    bool amDefault;
};

class TStaticText : public TView {
  public:
    // Lines break at "\n" (and "\r"), a line starting with character 3 is
    // centred, and lines longer than the view wrap at a blank.
    TStaticText(const TRect& bounds, const std::string& text);
    void draw() override;
    const TPalette* getPalette() const override;
    virtual void getText(std::string& s) const { s = text; }
    std::string text;
};

class TLabel : public TStaticText {
  public:
    TLabel(const TRect& bounds, const std::string& text, TView* link);
    void draw() override;
    void handleEvent(TEvent& event) override;
    const TPalette* getPalette() const override;
    TView* link;
};

class TInputLine : public TView {
  public:
    // Holds at most maxLen - 1 characters.
    TInputLine(const TRect& bounds, int maxLen);
    void draw() override;
    void handleEvent(TEvent& event) override;
    void setState(uint16_t aState, bool enable) override;
    const TPalette* getPalette() const override;
    void selectAll(bool enable);
    size_t dataSize() override { return static_cast<size_t>(maxLen); }
    // The record is a text of maxLen bytes ending in a zero byte.
    void getData(void* rec) override;
    void setData(void* rec) override;
    // Sets the text (cut to the capacity), the cursor at its end.
    void setText(const std::string& s);

    std::string data;
    int maxLen;
    int curPos = 0, firstPos = 0, selStart = 0, selEnd = 0;

  private:
    void deleteSelect();
    void adjust();
    int mouseDelta(const TEvent& event) const;
};

// A list of texts for a cluster, joined by their next pointers.
class TSItem {
  public:
    TSItem(const std::string& aValue, TSItem* aNext) : value(aValue), next(aNext) {}
    std::string value;
    TSItem* next;
};

// The chain of items for a cluster, in the order of `texts`.
inline TSItem* itemChain(const std::vector<std::string>& texts) {
    TSItem* head = nullptr;
    for (auto it = texts.rbegin(); it != texts.rend(); ++it) head = new TSItem(*it, head);
    return head;
}

class TCluster : public TView {
  public:
    TCluster(const TRect& bounds, TSItem* items);
    ~TCluster() override;
    void handleEvent(TEvent& event) override;
    const TPalette* getPalette() const override;
    virtual bool mark(int item) const = 0;
    virtual void press(int item) = 0;
    virtual void movedTo(int item) { (void)item; }
    size_t dataSize() override { return sizeof(uint16_t); }
    void getData(void* rec) override;
    void setData(void* rec) override;
    int count() const { return static_cast<int>(strings.size()); }

    uint32_t value = 0;
    int sel = 0;
    std::vector<std::string> strings;

  protected:
    // Draws the items in columns as many rows high as the view, each as
    // `icon` with its marker at `marker` when marked.
    void drawBox(const std::string& icon, uint8_t marker);
    int column(int item) const;
    int row(int item) const { return size.y > 0 ? item % size.y : 0; }
    int findSel(TPoint p) const;
};

class TRadioButtons : public TCluster {
  public:
    TRadioButtons(const TRect& bounds, TSItem* items) : TCluster(bounds, items) {}
    void draw() override;
    bool mark(int item) const override { return static_cast<int>(value) == item; }
    void press(int item) override { value = static_cast<uint32_t>(item); }
    void movedTo(int item) override { value = static_cast<uint32_t>(item); }
    void setData(void* rec) override;
};

class TCheckBoxes : public TCluster {
  public:
    TCheckBoxes(const TRect& bounds, TSItem* items) : TCluster(bounds, items) {}
    void draw() override;
    bool mark(int item) const override { return (value >> item) & 1u; }
    void press(int item) override { value ^= 1u << item; }
};

}  // namespace tv
