// Help files and the help window.
//
// A help file is the program's own plain text.  A line
//
//   @topic 12,13
//
// starts the topic shown for help contexts 12 and 13; the lines up to the
// next "@topic" line are its text, shown as they stand (trailing blanks
// and a carriage return dropped).  Lines before the first "@topic" are
// remarks for the writer; a line starting "@@" shows as from its second
// character.  A context without a topic shows a notice instead.
#pragma once

#include <array>
#include <istream>
#include <map>
#include <string>
#include <vector>

#include "tv/scroll.hpp"
#include "tv/window.hpp"

namespace tv {

struct THelpTopic {
    std::vector<std::string> lines;
    int longest() const;
};

class THelpFile {
  public:
    explicit THelpFile(std::istream& s);
    // The topic of the context, or the notice that there is none.
    const THelpTopic& getTopic(uint16_t context);
    bool hasTopic(uint16_t context) const;

  private:
    std::vector<THelpTopic> topics_;
    std::map<uint16_t, size_t> index_;
    THelpTopic notice_;
};

class THelpViewer : public TScroller {
  public:
    THelpViewer(const TRect& bounds, TScrollBar* aHScrollBar, TScrollBar* aVScrollBar, const THelpTopic& aTopic);
    void draw() override;
    const THelpTopic& topic;
};

// The eight application palette entries of the help window (frame
// passive, frame active, frame icons, scroll bar page, scroll bar arrows,
// text, and two kept for marked text) for the application palette
// `which`; a program appends them behind the framework's 63 entries:
//   standardAppPalette(apColor) + helpAppPaletteEntries(apColor)
const TPalette& helpAppPaletteEntries(int which);

// The three application palettes (indexed by apColor, apBlackWhite,
// apMonochrome) of a program that shows help windows: the framework's
// entries followed by the help window's.  A program builds them once, before
// anything could end it, and may change its copies (the colour dialog).
std::array<TPalette, 3> helpAppPalettes();

// "Help", centred on the desktop, scrolling with both bars; Esc or the
// close icon ends its modal run.  It takes entries 64-71 of an application
// palette that has them, else the cyan window's.
class THelpWindow : public TWindow {
  public:
    THelpWindow(THelpFile* hFile, uint16_t context);
    void handleEvent(TEvent& event) override;
    const TPalette* getPalette() const override;
    THelpViewer* viewer;
};

}  // namespace tv
