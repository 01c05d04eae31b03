/*
 * Parses a plain text help file into topics and shows one of them in a scrolling window.
 * THelpFile's constructor reads the whole stream, storing the topics in a vector and a map from
 * context number to position in it. THelpWindow asks getTopic for its context and hands the result
 * to a THelpViewer, which keeps a reference and no copy, so the THelpFile must outlive the window.
 */
#include "tv/help.hpp"

#include <algorithm>
#include <cstdio>

#include "tv/app.hpp"

namespace tv {

const TPalette& helpAppPaletteEntries(int which) {
    static const TPalette colour = "\x37\x3F\x3A\x13\x13\x30\x3E\x1E";
    static const TPalette blackWhite = "\x07\x0F\x07\x70\x70\x07\x0F\x70";
    static const TPalette mono = "\x07\x0F\x07\x70\x70\x07\x0F\x70";
    return which == apColor ? colour : which == apBlackWhite ? blackWhite : mono;
}

std::array<TPalette, 3> helpAppPalettes() {
    std::array<TPalette, 3> palettes;
    for (int w : {apColor, apBlackWhite, apMonochrome}) {
        // The three constants serve as array indexes, so they must stay within 0 to 2.
        palettes[static_cast<size_t>(w)] = standardAppPalette(w) + helpAppPaletteEntries(w);
    }
    return palettes;
}

const TPalette* THelpWindow::getPalette() const {
    static const TPalette own = "\x40\x41\x42\x43\x44\x45\x46\x47";
    const TPalette* app = TProgram::application ? TProgram::application->getPalette() : nullptr;
    // The window's own entries are 0x40 to 0x47, which is 64 to 71 of the application palette. A
    // shorter palette lacks them, so the window's normal colours are used instead.
    if (app && app->size() >= 71) return &own;
    return TWindow::getPalette();
}

int THelpTopic::longest() const {
    size_t n = 0;
    for (const std::string& l : lines) n = std::max(n, l.size());
    return static_cast<int>(n);
}

THelpFile::THelpFile(std::istream& s) {
    std::string line;
    bool inTopic = false;
    while (std::getline(s, line)) {
        while (!line.empty() && (line.back() == '\r' || line.back() == ' ')) line.pop_back();
        if (line.rfind("@topic", 0) == 0) {
            topics_.emplace_back();
            inTopic = true;
            // The contexts: numbers separated by commas (blanks allowed).
            std::string nums = line.substr(6);
            // With commas made blanks, stoul can skip from number to number. For "@topic 12,13"
            // the rest is " 12 13": the first call uses 3 characters and gives 12, the second uses
            // 3 more and gives 13.
            for (char& c : nums) {
                if (c == ',') c = ' ';
            }
            size_t at = 0;
            while (at < nums.size()) {
                size_t used = 0;
                try {
                    const unsigned long n = std::stoul(nums.substr(at), &used);
                    // The map holds positions because the vector may move its topics as it grows.
                    // A context listed twice keeps its first topic.
                    if (n <= 0xFFFF) index_.emplace(static_cast<uint16_t>(n), topics_.size() - 1);
                } catch (const std::exception&) {
                    // Trailing blanks or text that is not a number end the list; the numbers
                    // before it stay.
                    break;
                }
                at += used;
            }
            continue;
        }
        if (!inTopic) continue;
        if (line.rfind("@@", 0) == 0) line.erase(0, 1);
        topics_.back().lines.push_back(line);
    }
    // Blank lines at a topic's end are not shown.
    for (THelpTopic& t : topics_) {
        while (!t.lines.empty() && t.lines.back().empty()) t.lines.pop_back();
    }
}

bool THelpFile::hasTopic(uint16_t context) const {
    return index_.count(context) != 0;
}

// The notice is one shared member, so the next call for a context without a topic overwrites its
// text.
const THelpTopic& THelpFile::getTopic(uint16_t context) {
    const auto it = index_.find(context);
    if (it != index_.end()) return topics_[it->second];
    char ctx[48];
    std::snprintf(ctx, sizeof ctx, "   (help context %u)", static_cast<unsigned>(context));
    notice_.lines = {"", "   No help has been written for this item yet.", ctx};
    return notice_;
}

THelpViewer::THelpViewer(const TRect& bounds, TScrollBar* aHScrollBar, TScrollBar* aVScrollBar,
                         const THelpTopic& aTopic)
    : TScroller(bounds, aHScrollBar, aVScrollBar), topic(aTopic) {
    growMode = gfGrowHiX | gfGrowHiY;
    setLimit(topic.longest(), static_cast<int>(topic.lines.size()));
}

void THelpViewer::draw() {
    drawTextRows([this](int line) {
        return line < static_cast<int>(topic.lines.size()) ? &topic.lines[static_cast<size_t>(line)] : nullptr;
    });
}

THelpWindow::THelpWindow(THelpFile* hFile, uint16_t context) : TWindow(TRect(0, 0, 50, 18), "Help", wnNoNumber) {
    options |= ofCentered;
    palette = wpCyanWindow;
    TRect r = getExtent();
    r.grow(-2, -1);
    TScrollBar* h = standardScrollBar(sbHorizontal | sbHandleKeyboard);
    TScrollBar* v = standardScrollBar(sbVertical | sbHandleKeyboard);
    viewer = new THelpViewer(r, h, v, hFile->getTopic(context));
    insert(viewer);
}

void THelpWindow::handleEvent(TEvent& event) {
    TWindow::handleEvent(event);
    // The base class goes first; Esc or cmCancel ends the run only if it left the event uncleared.
    if ((state & sfModal) && ((event.what == evKeyDown && event.keyDown.keyCode == kbEsc) ||
                              (event.what == evCommand && event.message.command == cmCancel))) {
        endModal(cmCancel);
        clearEvent(event);
    }
}

}  // namespace tv
