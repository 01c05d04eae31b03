/*
 * Reads a text file whole into a scrolling view, and draws two one-line indicators, available
 * memory and the time of day. The viewer's constructor loads the file at once; the line count and
 * the longest line become the scroll limits. Each indicator keeps the value it last drew, and its
 * update method compares that with a fresh one, so frequent calls cost a redraw only when the
 * figure has changed.
 */
#include "tv/fileview.hpp"

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <fstream>

#include "dos/dos.hpp"
#include "tv/app.hpp"
#include "tv/msgbox.hpp"

namespace tv {

namespace {

// An indicator's text from its first column, the rest blank, in colour 2.
void drawIndicator(TView& v, const std::string& text) {
    TDrawBuffer b;
    const uint8_t c = v.mapColor(2);
    b.moveChar(0, ' ', c, v.size.x);
    b.moveStr(0, text, c);
    v.writeLine(0, 0, v.size.x, 1, b);
}

}  // namespace

// ---- TFileViewer

TFileViewer::TFileViewer(const TRect& bounds, TScrollBar* aHScrollBar, TScrollBar* aVScrollBar,
                         const std::string& aFileName)
    : TScroller(bounds, aHScrollBar, aVScrollBar) {
    growMode = gfGrowHiX | gfGrowHiY;
    readFile(aFileName);
}

void TFileViewer::readFile(const std::string& aFileName) {
    fileName = aFileName;
    fileLines.freeAll();
    longest_ = 0;
    isValid = true;
    std::ifstream in(aFileName, std::ios::binary);
    if (!in) {
        // A DOS name ("C:\...\FILEX.RPT") is looked up case-blind.
        if (const auto host = dos::findExisting(aFileName)) in.open(*host, std::ios::binary);
    }
    if (!in) {
        messageBox("Invalid drive or directory", mfError | mfOKButton);
        isValid = false;
    } else {
        std::string line;
        while (std::getline(in, line)) {
            // The file is opened in binary mode, so a CR LF file leaves the carriage return at the
            // end of each line; it goes before the length is measured.
            if (!line.empty() && line.back() == '\r') line.pop_back();
            if (static_cast<int>(line.size()) > maxLineLength) line.resize(maxLineLength);
            longest_ = std::max(longest_, static_cast<int>(line.size()));
            fileLines.insert(line);
        }
    }
    limit = {longest_, fileLines.getCount()};
    delta = {};
    checkDelta();
}

void TFileViewer::setState(uint16_t aState, bool enable) {
    TScroller::setState(aState, enable);
    // The limits go through setLimit again when the view becomes exposed; readFile only stored
    // them in the field.
    if (enable && (aState & sfExposed)) setLimit(longest_, fileLines.getCount());
}

bool TFileViewer::valid(uint16_t) {
    return isValid;
}

void TFileViewer::draw() {
    // A null pointer stands for a row below the last line of the file.
    drawTextRows([this](int line) { return line < fileLines.getCount() ? &fileLines.at(line) : nullptr; });
}

// ---- TFileWindow

TFileWindow::TFileWindow(const std::string& fileName, bool closeIcon)
    : TWindow(TProgram::deskTop ? TProgram::deskTop->getExtent() : TRect(0, 0, 80, 23), fileName, wnNoNumber) {
    options |= ofTileable;
    if (!closeIcon) flags &= static_cast<uint8_t>(~wfClose);
    TRect r = getExtent();
    r.grow(-1, -1);
    TScrollBar* h = standardScrollBar(sbHorizontal | sbHandleKeyboard);
    TScrollBar* v = standardScrollBar(sbVertical | sbHandleKeyboard);
    viewer = new TFileViewer(r, h, v, fileName);
    insert(viewer);
}

// ---- THeapView

THeapView::THeapView(const TRect& bounds) : TView(bounds) {}

// Returns 0 when the system's table cannot be opened or has no such entry. Lines without "kB"
// still count as 2 conversions, so the scan runs on past them. The cap is tested in kilobytes,
// before multiplying: 97656 gives 99999744 bytes, 97657 gives 99999999.
long THeapView::heapSize() {
    long avail = 0;
    if (std::FILE* f = std::fopen("/proc/meminfo", "r")) {
        char key[64];
        long kb = 0;
        while (std::fscanf(f, "%63s %ld kB", key, &kb) == 2) {
            if (std::string(key) == "MemAvailable:") {
                avail = kb;
                break;
            }
        }
        std::fclose(f);
    }
    // Kilobytes to bytes; eight figures at most.
    return avail > 99999999L / 1024 ? 99999999L : avail * 1024;
}

void THeapView::draw() {
    oldMem = heapSize();
    char text[32];
    std::snprintf(text, sizeof text, "Mem=%8ld", oldMem);
    drawIndicator(*this, text);
}

void THeapView::update() {
    if (heapSize() != oldMem) drawView();
}

// ---- TClockView

TClockView::TClockView(const TRect& bounds) : TView(bounds) {}

std::string TClockView::currentTime() {
    const std::time_t t = std::time(nullptr);
    std::tm tm{};
    localtime_r(&t, &tm);
    char text[16];
    std::snprintf(text, sizeof text, "%02d:%02d:%02d", tm.tm_hour, tm.tm_min, tm.tm_sec);
    return text;
}

void TClockView::draw() {
    lastTime = currentTime();
    drawIndicator(*this, lastTime);
}

// The text has whole seconds, so several calls within one second draw nothing.
void TClockView::update() {
    if (currentTime() != lastTime) drawView();
}

}  // namespace tv
