/*
 * Runs the modal file and directory dialogs, together with the drop-down lists of earlier input
 * that both attach to their name lines. In the file dialog, the list reads a directory and
 * broadcasts the focused entry through its owner; the name line and the information pane pick that
 * up, and the typed name is judged when the dialog is about to end. In the directory dialog, the
 * process's current directory is the real state: commands change it and the tree and input line
 * are then rebuilt from it. Both dialogs broadcast cmRecordHistory only after accepting a name, so
 * rejected text never enters a history. Histories are kept per id in one table for the whole
 * process, so dialogs with equal ids share entries.
 */
#include "tv/stddlg.hpp"

#include <algorithm>
#include <cstdio>
#include <map>
#include <system_error>

#include "dos/dos.hpp"
#include "tv/app.hpp"
#include "tv/msgbox.hpp"

namespace tv {

namespace fs = std::filesystem;

namespace {

// The table is built on first use, so it can be called during static initialisation too. Each
// vector runs from oldest to newest.
std::map<uint8_t, std::vector<std::string>>& histories() {
    static std::map<uint8_t, std::vector<std::string>> h;
    return h;
}

// History icon: arrow, sides.
const TPalette kHistoryPalette = "\x16\x17";
// History window: frame passive, frame active, icons, bar page, bar
// arrows, list normal, list focused (entries of the dialog's palette).
const TPalette kHistoryWindowPalette = "\x13\x13\x15\x18\x19\x13\x14";
// History list: active, inactive, focused, selected, divider.
const TPalette kHistoryViewerPalette = "\x06\x06\x07\x06\x06";
// Information pane.
const TPalette kInfoPanePalette = "\x1E";

std::string lower(std::string s) {
    // The cast to unsigned char is needed because tolower is undefined for negative values other
    // than EOF, and char may be signed.
    for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

bool hasWildCards(const std::string& s) {
    return s.find_first_of("*?") != std::string::npos;
}

// A DOS name or a host path as a host path (existing entries case-blind).
fs::path hostPath(const std::string& text, const fs::path& base) {
    // Empty text means the base directory itself, so callers can pass an empty directory part.
    if (text.empty()) return base;
    // A drive colon in second place or a backslash anywhere marks a DOS name; "C:FOO" and
    // "SUB\A.TXT" both count, "src/a.txt" does not. DOS names are resolved by the dos functions
    // and do not use base.
    const bool dosLike = (text.size() >= 2 && text[1] == ':') || text.find('\\') != std::string::npos;
    if (dosLike) {
        // An existing entry is preferred, so its real spelling on the host is kept; toHost serves
        // names that are yet to be created.
        if (const auto found = dos::findExisting(text)) return fs::absolute(*found);
        return fs::absolute(dos::toHost(text));
    }
    fs::path p(text);
    if (p.is_relative()) p = base / p;
    return p;
}

// The existing entry of p's directory whose name equals p's case-blind
// (p itself when there is none).
fs::path caseBlind(const fs::path& p) {
    std::error_code ec;
    // An exact match wins before the directory is scanned, which matters on hosts where "a.txt"
    // and "A.TXT" can both exist.
    if (fs::exists(p, ec)) return p;
    const std::string want = lower(p.filename().string());
    // The error code form keeps a missing or unreadable parent from throwing; the loop then ends
    // at once and p is returned as given.
    for (fs::directory_iterator it(p.parent_path(), ec), end; !ec && it != end; it.increment(ec)) {
        if (lower(it->path().filename().string()) == want) return it->path();
    }
    return p;
}

fs::path normal(const fs::path& p) {
    std::error_code ec;
    // weakly_canonical accepts a path whose last parts do not exist, as with a new file's name. If
    // it fails, the path is still tidied by text alone, without looking at the disk.
    fs::path c = fs::weakly_canonical(p, ec);
    return ec ? p.lexically_normal() : c;
}

}  // namespace

// ---- histories

void historyAdd(uint8_t id, const std::string& str) {
    // Empty input leaves no entry. A repeated string is first removed and then appended, so it
    // moves to the newest place: A, B, C with A added again becomes B, C, A.
    if (str.empty()) return;
    auto& h = histories()[id];
    h.erase(std::remove(h.begin(), h.end(), str), h.end());
    h.push_back(str);
}

int historyCount(uint8_t id) {
    // find is used instead of the index operator so that asking about an unknown id does not
    // create an empty history.
    const auto it = histories().find(id);
    return it == histories().end() ? 0 : static_cast<int>(it->second.size());
}

std::string historyStr(uint8_t id, int index) {
    const auto it = histories().find(id);
    if (it == histories().end() || index < 0 || index >= static_cast<int>(it->second.size())) return "";
    // Index 0 is the newest entry: with three strings stored, index 0 reads element 2 and index 2
    // reads element 0. The range check above keeps this subtraction from wrapping.
    return it->second[it->second.size() - 1 - static_cast<size_t>(index)];
}

void clearHistory() {
    histories().clear();
}

THistoryViewer::THistoryViewer(const TRect& bounds, TScrollBar* aHScrollBar, TScrollBar* aVScrollBar,
                               uint8_t aHistoryId)
    : TListViewer(bounds, 1, aHScrollBar, aVScrollBar), historyId(aHistoryId) {
    // The range has to be set before an item is focused. With an empty history the range stays 0
    // and nothing is focused.
    setRange(historyCount(aHistoryId));
    if (range > 0) focusItem(0);
}

const TPalette* THistoryViewer::getPalette() const {
    return &kHistoryViewerPalette;
}

std::string THistoryViewer::getText(int item, int maxLen) {
    // A negative length is raised to 0, since converted to size_t it would become huge and return
    // the whole string.
    return historyStr(historyId, item).substr(0, static_cast<size_t>(std::max(0, maxLen)));
}

void THistoryViewer::handleEvent(TEvent& event) {
    // These events are caught before the base class sees them, because here a double click or
    // Enter ends the modal window instead of choosing an item within the list. The cmOK or
    // cmCancel given to endModal is what THistory::open gets back from execView.
    if ((event.what == evMouseDown && event.mouse.doubleClick) ||
        (event.what == evKeyDown && event.keyDown.keyCode == kbEnter)) {
        endModal(cmOK);
        clearEvent(event);
    } else if ((event.what == evKeyDown && event.keyDown.keyCode == kbEsc) ||
               (event.what == evCommand && event.message.command == cmCancel)) {
        endModal(cmCancel);
        clearEvent(event);
    } else {
        TListViewer::handleEvent(event);
    }
}

THistoryWindow::THistoryWindow(const TRect& bounds, uint8_t historyId) : TWindow(bounds, "", wnNoNumber) {
    flags = wfClose;
    TRect r = getExtent();
    // The list is inset by one cell on each side to leave the frame, on which the scroll bar sits,
    // free.
    r.grow(-1, -1);
    viewer = new THistoryViewer(r, nullptr, standardScrollBar(sbVertical | sbHandleKeyboard), historyId);
    insert(viewer);
}

const TPalette* THistoryWindow::getPalette() const {
    return &kHistoryWindowPalette;
}

void THistoryWindow::handleEvent(TEvent& event) {
    // A click outside closes the list.
    if (event.what == evMouseDown && !containsMouse(event)) {
        endModal(cmCancel);
        clearEvent(event);
        return;
    }
    TWindow::handleEvent(event);
    // Runs after TWindow has had the event: a cmClose that is still uncleared becomes a cancel, so
    // that execView returns and open can delete the window itself.
    if (event.what == evCommand && event.message.command == cmClose) {
        endModal(cmCancel);
        clearEvent(event);
    }
}

std::string THistoryWindow::getSelection() {
    return viewer->getText(viewer->focused, 255);
}

THistory::THistory(const TRect& bounds, TInputLine* aLink, uint8_t aHistoryId)
    : TView(bounds), link(aLink), historyId(aHistoryId) {
    // Post-processing lets the icon see the Down key after the focused input line has left it
    // unused; the broadcast bit is needed for cmRecordHistory.
    options |= ofPostProcess;
    eventMask |= evBroadcast;
}

const TPalette* THistory::getPalette() const {
    return &kHistoryPalette;
}

void THistory::draw() {
    TDrawBuffer b;
    b.moveCStr(0, "\xDE~\x19~\xDD", getColor(0x0102));
    writeLine(0, 0, size.x, size.y, b);
}

void THistory::recordHistory(const std::string& s) {
    historyAdd(historyId, s);
}

// Shows the window over the link and copies the choice into it. The link must accept the focus
// first; if it cannot get it, nothing opens.
void THistory::open() {
    if (!link || !owner) return;
    if (!link->focus()) return;
    // The window is one column wider than the link on each side and starts one row above it. For a
    // link at (3,3)-(31,4) in the 49 by 20 file dialog this gives (2,2)-(32,11); it already fits
    // inside the owner's frame, and the last step makes it (2,2)-(32,10), which is 8 rows with 6
    // for the list.
    TRect r = link->getBounds();
    r.a.x -= 1;
    r.b.x += 1;
    r.b.y += 7;
    r.a.y -= 1;
    TRect e = owner->getExtent();
    e.grow(-1, -1);
    r.intersect(e);
    r.b.y -= 1;
    auto* w = new THistoryWindow(r, historyId);
    const uint16_t c = owner->execView(w);
    if (c == cmOK) {
        // The selection is read from the window's viewer, so this has to come before the delete.
        // Selecting all lets the next typed character replace the text.
        link->setText(w->getSelection());
        link->selectAll(true);
    }
    delete w;
}

void THistory::handleEvent(TEvent& event) {
    TView::handleEvent(event);
    if (!link) return;
    if (event.what == evMouseDown ||
        (event.what == evKeyDown && event.keyDown.keyCode == kbDown && (link->state & sfFocused))) {
        // The event is cleared before open, which runs a modal loop of its own and returns only
        // when the list is closed.
        clearEvent(event);
        open();
    } else if (event.what == evBroadcast) {
        if (event.message.command == cmRecordHistory) {
            // The text is taken from the link at the time of the broadcast, not from the message,
            // so the sender needs to pass no data.
            recordHistory(link->data);
        }
    }
}

// ---- the file dialog

bool matchesMask(const std::string& name, const std::string& mask) {
    // Iterative match with one backtrack point for '*'.
    size_t n = 0, m = 0, starM = std::string::npos, starN = 0;
    // On a '*' the place in both strings is remembered; on a later mismatch the star swallows one
    // more character and matching resumes behind it. For "abcb" and "a*b", the first b matches but
    // c is left over, so the star grows to "b", then to "bc", and the last b completes the match.
    // Only the latest star needs remembering.
    while (n < name.size()) {
        if (m < mask.size() && (mask[m] == '?' || std::tolower(static_cast<unsigned char>(mask[m])) ==
                                                      std::tolower(static_cast<unsigned char>(name[n])))) {
            ++n;
            ++m;
        } else if (m < mask.size() && mask[m] == '*') {
            starM = m++;
            starN = n;
        } else if (starM != std::string::npos) {
            m = starM + 1;
            n = ++starN;
        } else {
            return false;
        }
    }
    while (m < mask.size() && mask[m] == '*') ++m;
    // The name is used up here, so the mask matches only if nothing but stars was left in it.
    return m == mask.size();
}

TFileList::TFileList(const TRect& bounds, TScrollBar* aScrollBar) : TListViewer(bounds, 2, aScrollBar, nullptr) {
    // The bar runs along the bottom: it moves by columns.
    if (hScrollBar) {
        // The bar is handed over as the vertical one, although it lies flat, because its value is
        // to count items rather than columns.
        vScrollBar = hScrollBar;
        hScrollBar = nullptr;
        // A page step is one full column of entries, 8 in the file dialog's list of 8 rows; an
        // arrow step is one entry.
        vScrollBar->setStep(size.y, 1);
    }
}

std::string TFileList::getText(int item, int maxLen) {
    if (item < 0 || item >= static_cast<int>(list.size())) return "";
    const TSearchRec& r = list[static_cast<size_t>(item)];
    std::string s = r.directory ? r.name + "\\" : r.name;
    return s.substr(0, static_cast<size_t>(std::max(0, maxLen)));
}

void TFileList::focusItem(int item) {
    TListViewer::focusItem(item);
    if (item >= 0 && item < static_cast<int>(list.size())) {
        // The pointer leads into the list's own vector and holds only until the next
        // readDirectory, so a receiver that needs the record later must copy it.
        message(owner, evBroadcast, cmFileFocused, &list[static_cast<size_t>(item)]);
    }
}

void TFileList::selectItem(int item) {
    if (item >= 0 && item < static_cast<int>(list.size())) {
        // Replaces the base class's broadcast; TFileDialog answers this one by issuing its default
        // command.
        message(owner, evBroadcast, cmFileDoubleClicked, &list[static_cast<size_t>(item)]);
    }
}

void TFileList::setState(uint16_t aState, bool enable) {
    TListViewer::setState(aState, enable);
    // Taking the focus puts the focused entry in the input line.
    if (aState == sfSelected && enable && range > 0) focusItem(focused);
}

// Fills the list with the files that match a mask, then the subdirectories, each group sorted
// without regard to case. A directory that cannot be read gives no entries, apart from "..".
void TFileList::readDirectory(const fs::path& dir, const std::string& wildCard) {
    std::vector<std::string> masks;
    size_t at = 0;
    while (at <= wildCard.size()) {
        // Splits at semicolons, taking the end of the string as the last one. "*.cpp;*.hpp" gives
        // pieces at 0 to 5 and 6 to 11, then at becomes 12 and the loop ends. Empty pieces, as in
        // "*.c;;*.h", are dropped.
        const size_t semi = std::min(wildCard.find(';', at), wildCard.size());
        if (semi > at) masks.push_back(wildCard.substr(at, semi - at));
        at = semi + 1;
    }
    std::vector<TSearchRec> files, dirs;
    std::error_code ec;
    for (fs::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec)) {
        const std::string name = it->path().filename().string();
        // Names with a leading dot are left out; the parent entry is added separately below.
        if (name.empty() || name[0] == '.') continue;
        std::error_code e2;
        // Directories are listed whatever the masks say, so that the user can still move through
        // the tree.
        if (it->is_directory(e2)) {
            dirs.push_back({name, true, 0});
        } else if (std::any_of(masks.begin(), masks.end(), [&](const std::string& m) { return matchesMask(name, m); })) {
            files.push_back({name, false, it->file_size(e2)});
        }
    }
    const auto byName = [](const TSearchRec& a, const TSearchRec& b) { return lower(a.name) < lower(b.name); };
    std::sort(files.begin(), files.end(), byName);
    std::sort(dirs.begin(), dirs.end(), byName);
    list = files;
    list.insert(list.end(), dirs.begin(), dirs.end());
    // A root has no relative part and so gets no parent entry.
    if (dir.has_relative_path()) list.push_back({"..", true, 0});
    // Focus and top are reset before the new range is set, so that positions from a longer,
    // earlier list are not carried over.
    focused = 0;
    topItem = 0;
    setRange(static_cast<int>(list.size()));
    if (range > 0) focusItem(0);
}

void TFileInputLine::handleEvent(TEvent& event) {
    TInputLine::handleEvent(event);
    // While the user is in the line, entries gaining the focus elsewhere do not overwrite what is
    // being typed.
    if (event.what == evBroadcast && event.message.command == cmFileFocused && !(state & sfSelected)) {
        const auto* r = static_cast<const TSearchRec*>(event.message.infoPtr);
        const auto* d = dynamic_cast<const TFileDialog*>(owner);
        // A directory is shown with the mask behind it: "SUB" under "*.TXT" becomes "SUB\*.TXT".
        // Accepting that text makes TFileDialog::valid list the directory instead of ending the
        // dialog.
        if (r->directory) setText(r->name + "\\" + (d ? d->wildCard : std::string()));
        else setText(r->name);
    }
}

TFileInfoPane::TFileInfoPane(const TRect& bounds) : TView(bounds) {
    eventMask |= evBroadcast;
}

const TPalette* TFileInfoPane::getPalette() const {
    return &kInfoPanePalette;
}

void TFileInfoPane::draw() {
    const uint8_t c = mapColor(1);
    TDrawBuffer b;
    b.moveChar(0, ' ', c, size.x);
    std::string path = (directory / wildCard).string();
    // The end of a long path is kept, as it tells the most. In the dialog's pane of 47 columns, up
    // to 45 characters fit; a longer path becomes three dots and its last 42 characters.
    if (static_cast<int>(path.size()) > size.x - 2) path = "..." + path.substr(path.size() - static_cast<size_t>(size.x - 5));
    b.moveStr(1, path, c);
    writeLine(0, 0, size.x, 1, b);
    b.moveChar(0, ' ', c, size.x);
    if (haveFile) {
        b.moveStr(1, file.directory ? file.name + "\\" : file.name, c);
        if (!file.directory) {
            char n[24];
            std::snprintf(n, sizeof n, "%10ju", file.size);
            // Size and the word Directory are both ten cells wide, so starting 12 from the right
            // edge they line up and leave two cells blank.
            b.moveStr(size.x - 12, n, c);
        } else {
            b.moveStr(size.x - 12, " Directory", c);
        }
    }
    writeLine(0, 1, size.x, 1, b);
    for (int y = 2; y < size.y; ++y) {
        b.moveChar(0, ' ', c, size.x);
        writeLine(0, y, size.x, 1, b);
    }
}

void TFileInfoPane::handleEvent(TEvent& event) {
    TView::handleEvent(event);
    if (event.what == evBroadcast && event.message.command == cmFileFocused) {
        // The record is copied because the list's vector, into which infoPtr points, is replaced
        // when another directory is read.
        file = *static_cast<const TSearchRec*>(event.message.infoPtr);
        haveFile = true;
    }
}

TFileDialog::TFileDialog(const std::string& aWildCard, const std::string& aTitle, const std::string& inputName,
                         uint16_t aOptions, uint8_t histId)
    : TDialog(TRect(15, 1, 64, 21), aTitle) {
    options |= ofCentered;
    fileName = new TFileInputLine(TRect(3, 3, 31, 4), 80);
    insert(new TLabel(TRect(2, 2, 3 + cstrlen(inputName), 3), inputName, fileName));
    insert(fileName);
    insert(new THistory(TRect(31, 3, 34, 4), fileName, histId));
    auto* bar = new TScrollBar(TRect(3, 14, 34, 15));
    insert(bar);
    fileList = new TFileList(TRect(3, 6, 34, 14), bar);
    insert(new TLabel(TRect(2, 5, 8, 6), "~F~iles", fileList));
    insert(fileList);

    int y = 3;
    bool haveDefault = false;
    // Stacks the buttons downwards: each is two rows high and the next starts three rows lower.
    // The default button's command is also remembered for double clicks in the list.
    const auto button = [&](const char* text, uint16_t cmd, bool asDefault) {
        insert(new TButton(TRect(35, y, 46, y + 2), text, cmd, asDefault ? bfDefault : bfNormal));
        if (asDefault) defaultCommand_ = cmd;
        y += 3;
    };
    if (aOptions & fdOpenButton) {
        button("~O~pen", cmFileOpen, true);
        haveDefault = true;
    }
    if (aOptions & fdOKButton) {
        // OK is the default only when there is no Open button, so that at most one button is the
        // default.
        button("O~K~", cmOK, !haveDefault);
        haveDefault = true;
    }
    if (aOptions & fdReplaceButton) button("~R~eplace", cmFileReplace, false);
    if (aOptions & fdClearButton) button("~C~lear", cmFileClear, false);
    button("Cancel", cmCancel, false);
    if (aOptions & fdHelpButton) button("Help", cmHelp, false);

    // The pane must exist before readDirectory below, which writes its fields and broadcasts the
    // first focused entry to it.
    infoPane = new TFileInfoPane(TRect(1, 16, 48, 19));
    insert(infoPane);

    // A directory in front of the masks is where the list starts.
    const size_t slash = aWildCard.find_last_of("/\\");
    if (slash != std::string::npos) {
        directory = normal(hostPath(aWildCard.substr(0, slash + 1), fs::current_path()));
        wildCard = aWildCard.substr(slash + 1);
    } else {
        directory = fs::current_path();
        wildCard = aWildCard;
    }
    fileName->setText(wildCard);
    // The name line takes the focus before the list is read, so that the
    // list's first entry does not replace the mask in it.
    selectNext(false);
    fileName->select();
    if (!(aOptions & fdNoLoadDir)) readDirectory();
}

void TFileDialog::readDirectory() {
    // The pane is prepared before the list is read, since reading focuses the first entry and that
    // broadcast sets haveFile again. Clearing haveFile afterwards would hide the entry.
    infoPane->directory = directory;
    infoPane->wildCard = wildCard;
    infoPane->haveFile = false;
    fileList->readDirectory(directory, wildCard);
}

// Turns the typed text into a full host path. It does not check that the file exists, so a new
// name is returned as well.
void TFileDialog::getFileName(std::string& s) const {
    std::string name = fileName->data;
    while (!name.empty() && name.back() == ' ') name.pop_back();
    fs::path p = hostPath(name, directory);
    // A name without an extension takes the mask's, when it has a plain one.
    const size_t dot = wildCard.rfind('.');
    // With the mask "*.TXT", "NOTES" becomes "NOTES.TXT". Masks such as "*.*" or "*.C;*.H" name no
    // single extension and add nothing.
    if (!p.has_extension() && dot != std::string::npos && !hasWildCards(wildCard.substr(dot)) &&
        wildCard.find(';') == std::string::npos && !name.empty()) {
        p += wildCard.substr(dot);
    }
    // The case-blind search comes after the extension is added, so that it looks for the complete
    // name.
    s = normal(caseBlind(p)).string();
}

void TFileDialog::handleEvent(TEvent& event) {
    TDialog::handleEvent(event);
    if (event.what == evCommand && (event.message.command == cmFileOpen || event.message.command == cmFileReplace ||
                                    event.message.command == cmFileClear)) {
        // Only the file commands are ended here; cmOK and cmCancel are left to TDialog.
        endModal(event.message.command);
        clearEvent(event);
    } else if (event.what == evBroadcast && event.message.command == cmFileDoubleClicked) {
        // A chosen entry acts as the default button.
        putCommand(defaultCommand_);
        clearEvent(event);
    }
}

// Decides whether the dialog may end with this command. Text that names a place or a mask is used
// to list again and returns false, which keeps the dialog open; only a file name passes.
bool TFileDialog::valid(uint16_t command) {
    // Cancelling, clearing and the cmValid check do not depend on the typed name.
    if (command == cmValid || command == cmCancel || command == cmFileClear) return TDialog::valid(command);
    if (!TDialog::valid(command)) return false;
    std::string name = fileName->data;
    while (!name.empty() && name.back() == ' ') name.pop_back();
    if (name.empty()) return false;
    // A directory and masks, masks alone, or a directory: list again.
    std::string dirPart, maskPart = name;
    const size_t slash = name.find_last_of("/\\");
    if (slash != std::string::npos) {
        dirPart = name.substr(0, slash + 1);
        maskPart = name.substr(slash + 1);
    }
    if (hasWildCards(maskPart) || maskPart.empty() || maskPart == "..") {
        fs::path d = dirPart.empty() ? directory : normal(hostPath(dirPart, directory));
        if (maskPart == "..") d = normal(directory / "..");
        std::error_code ec;
        if (!fs::is_directory(d, ec)) {
            messageBox("Invalid drive or directory", mfError | mfOKButton);
            return false;
        }
        // directory changes only after the check above, so an invalid entry leaves the present
        // listing as it was. When no new mask was typed, the old one stays in force.
        directory = d;
        if (hasWildCards(maskPart)) wildCard = maskPart;
        fileName->setText(wildCard);
        readDirectory();
        fileName->select();
        return false;
    }
    const fs::path typed = caseBlind(hostPath(name, directory));
    std::error_code ec;
    // Catches a directory typed without a slash behind it, such as "src", which the split above
    // takes for a file name.
    if (fs::is_directory(typed, ec)) {
        directory = normal(typed);
        fileName->setText(wildCard);
        readDirectory();
        fileName->select();
        return false;
    }
    // Sent to the dialog's own views while the line still holds the accepted text, which THistory
    // then stores.
    message(this, evBroadcast, cmRecordHistory, nullptr);
    return true;
}

// ---- the directory dialog

TDirListBox::TDirListBox(const TRect& bounds, TScrollBar* aScrollBar) : TListBox(bounds, 1, aScrollBar) {}

TDirListBox::~TDirListBox() {
    // TListBox does not own its collection, so the one made by newDirectory is freed here.
    delete texts_;
}

// Builds the tree as two parallel sequences: row i of the texts shows dirs[i], so each insertion
// into one needs its partner in the other. For "/home/u" the rows are "/", "home" and "u",
// indented by 0, 2 and 4, with subdirectories at 6.
void TDirListBox::newDirectory(const fs::path& dir) {
    dirs.clear();
    auto* texts = new TUnsortedStringCollection();
    // The root, each directory down to this one, then its subdirectories.
    std::vector<fs::path> chain;
    for (fs::path p = dir; ; p = p.parent_path()) {
        chain.push_back(p);
        // A root is its own parent, which ends the climb; the empty test ends it for a relative
        // path.
        if (p == p.parent_path() || p.empty()) break;
    }
    std::reverse(chain.begin(), chain.end());
    int indent = 0;
    for (const fs::path& p : chain) {
        const std::string name = p.has_filename() ? p.filename().string() : p.root_path().string();
        texts->insert(std::string(static_cast<size_t>(indent), ' ') + name);
        dirs.push_back(p);
        indent += 2;
    }
    // Taken before the subdirectories are added, so it marks the directory itself: row 2 in the
    // example above.
    cur = static_cast<int>(dirs.size()) - 1;
    std::vector<std::string> subs;
    std::error_code ec;
    for (fs::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec)) {
        std::error_code e2;
        const std::string name = it->path().filename().string();
        if (it->is_directory(e2) && !name.empty() && name[0] != '.') subs.push_back(name);
    }
    std::sort(subs.begin(), subs.end(), [](const std::string& a, const std::string& b) { return lower(a) < lower(b); });
    for (const std::string& s : subs) {
        texts->insert(std::string(static_cast<size_t>(indent), ' ') + s);
        dirs.push_back(dir / s);
    }
    // The box is switched to the new collection before the old one is deleted, so it never holds a
    // pointer to freed texts.
    newList(texts);
    delete texts_;
    texts_ = texts;
    focusItemNum(cur);
}

bool TDirListBox::isSelected(int item) {
    // The current directory stays marked as selected while the focus moves over other rows.
    return item == cur;
}

void TDirListBox::selectItem(int item) {
    // The item is not passed on: TChDirDialog reads the focused row when it handles the command.
    message(owner, evCommand, cmChangeDir, nullptr);
    (void)item;
}

TChDirDialog::TChDirDialog(uint16_t aOptions, uint8_t histId) : TDialog(TRect(16, 2, 64, 20), "Change Directory") {
    options |= ofCentered;
    dirInput = new TInputLine(TRect(3, 3, 30, 4), 68);
    insert(new TLabel(TRect(2, 2, 17, 3), "Directory ~n~ame", dirInput));
    insert(dirInput);
    insert(new THistory(TRect(30, 3, 33, 4), dirInput, histId));
    auto* bar = new TScrollBar(TRect(32, 6, 33, 16));
    insert(bar);
    dirList = new TDirListBox(TRect(3, 6, 32, 16), bar);
    insert(new TLabel(TRect(2, 5, 17, 6), "Directory ~t~ree", dirList));
    insert(dirList);
    okButton = new TButton(TRect(35, 6, 45, 8), "O~K~", cmOK, bfNormal);
    insert(okButton);
    chDirButton = new TButton(TRect(35, 9, 45, 11), "~C~hdir", cmChangeDir, bfDefault);
    insert(chDirButton);
    insert(new TButton(TRect(35, 12, 45, 14), "~R~evert", cmRevert, bfNormal));
    if (aOptions & cdHelpButton) insert(new TButton(TRect(35, 15, 45, 17), "Help", cmHelp, bfNormal));
    // Remembered for cmRevert, the only command that goes back to it; cancelling does not undo
    // changes already made.
    startDir = fs::current_path();
    if (!(aOptions & cdNoLoadDir)) setUpDialog();
    dirInput->select();
}

void TChDirDialog::setUpDialog() {
    const fs::path here = fs::current_path();
    dirList->newDirectory(here);
    dirInput->setText(here.string());
}

bool TChDirDialog::changeTo(const std::string& text) {
    std::string t = text;
    while (!t.empty() && t.back() == ' ') t.pop_back();
    // Empty text resolves to the current directory and therefore succeeds without moving anywhere.
    const fs::path p = normal(hostPath(t, fs::current_path()));
    std::error_code ec;
    fs::current_path(p, ec);
    if (ec) {
        messageBox("Invalid directory", mfError | mfOKButton);
        return false;
    }
    return true;
}

void TChDirDialog::handleEvent(TEvent& event) {
    TDialog::handleEvent(event);
    if (event.what != evCommand) return;
    switch (event.message.command) {
        case cmChangeDir: {
            // The directory chosen in the tree when the tree has the focus,
            // else the one typed.
            std::string target = dirInput->data;
            // The bound also covers a tree that was never loaded (cdNoLoadDir), where dirs is
            // empty and the typed text is used. The path is copied into target because setUpDialog
            // clears dirs.
            if (current == dirList && dirList->focused < static_cast<int>(dirList->dirs.size())) {
                target = dirList->dirs[static_cast<size_t>(dirList->focused)].string();
            }
            if (changeTo(target)) setUpDialog();
            dirInput->select();
            break;
        }
        case cmRevert: {
            std::error_code ec;
            fs::current_path(startDir, ec);
            // The dialog is refilled from the actual current directory, so it stays correct even
            // if startDir no longer exists.
            setUpDialog();
            break;
        }
        default:
            // Other commands leave without being cleared, so they stay available to other
            // handlers.
            return;
    }
    clearEvent(event);
}

bool TChDirDialog::valid(uint16_t command) {
    if (command != cmOK) return TDialog::valid(command);
    // OK applies the typed directory, whichever row of the tree has the focus. On failure the
    // dialog stays open and nothing is recorded.
    if (!changeTo(dirInput->data)) return false;
    message(this, evBroadcast, cmRecordHistory, nullptr);
    return true;
}

}  // namespace tv
