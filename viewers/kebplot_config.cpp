/*
 * Holds the graph program's settings: it converts the configuration record to and from a
 * fixed-size byte layout, reads and writes its file, and runs the setup dialogs. ReadConfig checks
 * the whole record before it copies the values into ConfigState, which the dialogs edit.
 * ConfigFromState gathers them again when the file is written. The dialogs also share the globals
 * for colour, shadow and screen level, so a load or a menu exit has to leave these consistent.
 */
#include "kebplot_config.hpp"

#include <algorithm>
#include <fstream>
#include <iterator>

#include "dos/dos.hpp"
#include "expedit/core/files.hpp"
#include "kebplot_abbrev.hpp"
#include "kebplot_kit.hpp"
#include "kebplot_lib.hpp"

namespace kebplot {

// The position of a name in these tables is the number kept in the record, so reordering a table
// would change the meaning of existing files.
const std::array<const char*, 16> kColourNames = {
    "Black",    "Blue",         "Green",    "Cyan",      "Red",        "Magenta",
    "Brown",    "LightGray",    "DarkGray", "LightBlue", "LightGreen", "LightCyan",
    "LightRed", "LightMagenta", "Yellow",   "White"};
const std::array<const char*, 5> kLineTypeNames = {"None", "Solid", "Dotted", "Centre", "Dash"};
const std::array<const char*, 7> kMarkerNames = {"None",          "OpenCircle",   "FilledCircle",
                                                 "OpenSquare",    "FilledSquare", "OpenTriangle",
                                                 "FilledTriangle"};
// Axis modes are numbered from 1 in the record, so mode 1 is the first name here.
const std::array<const char*, 3> kAxisModeNames = {"Auto", "Zero", "Manual"};

// Compares whole names without regard to case or outer blanks: " lightred " gives 12 in the colour
// table. The callers keep their old value on nullopt.
std::optional<int> NameNumber(const char* const* names, size_t count, std::string_view text) {
    const std::string t = UpperCase(Trim(text));
    for (size_t i = 0; i < count; ++i)
        if (UpperCase(names[i]) == t) return static_cast<int>(i);
    return std::nullopt;
}

TGraphSpec StartGraphSpec() {
    TGraphSpec g;
    g.xMin = g.yMin = g.xMax = g.yMax = "0";
    for (int s = 1; s <= kSlots; ++s) {
        TSeriesSlot& slot = g.slots[static_cast<size_t>(s - 1)];
        slot.colour = 15;
        // The remainders cycle the styles without ever giving 0, "None": slot 1 gets line type 2
        // and marker 2, slot 4 line type 1, slot 6 marker 1.
        slot.lineType = static_cast<int16_t>(s % 4 + 1);
        slot.marker = static_cast<int16_t>(s % 6 + 1);
    }
    return g;
}

std::string StartMissingText() {
    return "  -99";
}

TConfigRec StartConfig() {
    TConfigRec r;
    r.missingText = StartMissingText();
    r.abbrevFile = "GRAPH.ABV";
    r.graphs.fill(StartGraphSpec());
    return r;
}

// ---- The record's bytes

namespace {

// Appends fields in the record's format: numbers as two bytes, low byte first, and strings as a
// length byte followed by a field of fixed width. The string "0" with maximum 12 takes 13 bytes:
// the length 1, the character and eleven zero bytes.
class Writer {
  public:
    void i16(int v) {
        // The unsigned copy gives negative numbers their two's complement bytes: -99 is written as
        // 9D FF.
        const auto u = static_cast<uint16_t>(v);
        out_.push_back(static_cast<char>(u & 0xFF));
        out_.push_back(static_cast<char>(u >> 8));
    }
    void byte(int v) { out_.push_back(static_cast<char>(v)); }
    void str(std::string_view s, size_t max) {
        // Text beyond the maximum is cut without notice, which keeps every later field at its
        // fixed offset.
        const size_t n = std::min(s.size(), max);
        byte(static_cast<int>(n));
        out_.append(s.substr(0, n));
        out_.append(max - n, '\0');
    }
    std::string& bytes() { return out_; }

  private:
    std::string out_;
};

// Reads back what Writer lays down. It does no bounds checks, so the caller must supply a full
// record, and the viewed bytes must outlive the reader. A bad value sets a flag that stays set,
// and reading goes on; the caller tests it once at the end.
class Reader {
  public:
    explicit Reader(std::string_view b) : b_(b) {}
    int16_t i16() {
        const auto lo = static_cast<uint8_t>(b_[at_]), hi = static_cast<uint8_t>(b_[at_ + 1]);
        at_ += 2;
        // The shift binds tighter than the OR. Going through uint16_t brings the sign back, so 9D
        // FF reads as -99.
        return static_cast<int16_t>(static_cast<uint16_t>(lo | hi << 8));
    }
    uint8_t byte() { return static_cast<uint8_t>(b_[at_++]); }
    // The string; a length above the maximum makes the record bad.
    std::string str(size_t max) {
        const size_t n = byte();
        std::string s;
        if (n > max)
            bad = true;
        else
            s = std::string(b_.substr(at_, n));
        // Moves on by the full width whatever the length byte says, so the next field starts at
        // the right place even after a bad string.
        at_ += max;
        return s;
    }
    // A number of a table: outside lo..hi the record is bad.
    int16_t ranged(int lo, int hi) {
        const int16_t v = i16();
        if (v < lo || v > hi) bad = true;
        return v;
    }
    bool bad = false;

  private:
    std::string_view b_;
    size_t at_ = 0;
};

// Thirteen bytes a slot. The order must match the slot loop of decodeGraph.
void encodeSlot(Writer& w, const TSeriesSlot& s) {
    w.i16(s.series);
    w.i16(s.colour);
    w.i16(s.lineType);
    w.i16(s.marker);
    w.i16(s.firstRow);
    w.i16(s.lastRow);
    w.byte(s.plottable ? 1 : 0);
}

// The order and the string widths must match decodeGraph exactly, since nothing in the bytes marks
// where a field begins. The part before the slots takes 206 bytes: 62 for title and 1:1 flag, 78
// for six strings of 12, 4 for the modes and 62 for the labels.
void encodeGraph(Writer& w, const TGraphSpec& g) {
    w.str(g.title, 60);
    w.byte(g.oneToOne ? 1 : 0);
    w.str(g.xVar, 12);
    w.str(g.yVar, 12);
    w.str(g.xMin, 12);
    w.str(g.yMin, 12);
    w.str(g.xMax, 12);
    w.str(g.yMax, 12);
    w.i16(g.xMode);
    w.i16(g.yMode);
    w.str(g.xLabel, 30);
    w.str(g.yLabel, 30);
    for (const auto& s : g.slots) encodeSlot(w, s);
}

// Modes, colours, line types and markers must lie within their tables or the record is rejected.
// Series and row numbers are taken as they stand.
TGraphSpec decodeGraph(Reader& r) {
    TGraphSpec g;
    g.title = r.str(60);
    g.oneToOne = r.byte() != 0;
    g.xVar = r.str(12);
    g.yVar = r.str(12);
    g.xMin = r.str(12);
    g.yMin = r.str(12);
    g.xMax = r.str(12);
    g.yMax = r.str(12);
    g.xMode = r.ranged(1, 3);
    g.yMode = r.ranged(1, 3);
    g.xLabel = r.str(30);
    g.yLabel = r.str(30);
    for (auto& s : g.slots) {
        s.series = r.i16();
        s.colour = r.ranged(0, 15);
        s.lineType = r.ranged(0, 4);
        s.marker = r.ranged(0, 6);
        s.firstRow = r.i16();
        s.lastRow = r.i16();
        s.plottable = r.byte() != 0;
    }
    return g;
}

}  // namespace

// Every graph is written, including those beyond graphCount, so the length does not depend on the
// contents. It has to agree with kConfigSize, which DecodeConfig demands; a field added here needs
// its counterpart there and a new size.
std::string EncodeConfig(const TConfigRec& rec) {
    Writer w;
    w.i16(rec.foreground);
    w.i16(rec.background);
    w.i16(rec.graphCount);
    w.byte(rec.colourMode);
    w.str(rec.missingText, 12);
    w.str(rec.defaultMask, 80);
    w.str(rec.abbrevFile, 80);
    for (const auto& g : rec.graphs) encodeGraph(w, g);
    w.str(rec.signature, 4);
    return std::move(w.bytes());
}

std::optional<TConfigRec> DecodeConfig(std::string_view bytes) {
    // Checked before the reader starts, because the reader indexes the bytes directly. Bytes after
    // the record are ignored.
    if (bytes.size() < kConfigSize) return std::nullopt;
    Reader r(bytes.substr(0, kConfigSize));
    TConfigRec rec;
    rec.foreground = r.ranged(0, 15);
    rec.background = r.ranged(0, 15);
    rec.graphCount = r.ranged(0, kMaxGraphs);
    rec.colourMode = r.byte();
    if (rec.colourMode > 1) r.bad = true;
    rec.missingText = r.str(12);
    rec.defaultMask = r.str(80);
    rec.abbrevFile = r.str(80);
    for (auto& g : rec.graphs) g = decodeGraph(r);
    rec.signature = r.str(4);
    // The signature is the last field, so it matches only when all the fields before it were read
    // with the right widths.
    if (r.bad || rec.signature != "GRAF") return std::nullopt;
    return rec;
}

// ---- Reading and writing the file

bool ReadConfig(ConfigState& st, std::string_view name) {
    std::optional<TConfigRec> rec;
    if (const auto host = dos::findExisting(Trim(name))) {
        std::ifstream in(*host, std::ios::binary);
        std::string bytes(kConfigSize, '\0');
        in.read(bytes.data(), static_cast<std::streamsize>(kConfigSize));
        // A file shorter than the record sets the stream's fail state and is treated like a
        // missing one; a longer file is accepted.
        if (in) rec = DecodeConfig(bytes);
    }
    // On failure the state keeps its former settings. The shadow flag still follows the colour
    // flag, as it does after a successful read.
    if (!rec) {
        MessageBox("Error in reading configuration file " + std::string(name), false);
        gShadow = gColour;
        return false;
    }
    // The whole record is kept beside the working copies. The colour mode and the default mask are
    // edited in the record itself, the other settings in the copies.
    st.rec = *rec;
    st.foreground = rec->foreground;
    st.background = rec->background;
    gColour = rec->colourMode == 1;
    st.fileMask = rec->defaultMask;
    st.abbrevFile = rec->abbrevFile;
    st.graphCount = rec->graphCount;
    st.missingText = rec->missingText;
    st.graphs = rec->graphs;
    st.currentGraph = 1;
    // A text that is not a number leaves the missing value in force unchanged.
    if (const auto v = StrToReal(st.missingText)) SetMissingValue(*v);
    gShadow = gColour;
    return true;
}

// Starts from the record as last read or edited and lays the working copies over it, so fields
// without a copy to write back, such as the colour mode, survive. The signature is set here
// because DecodeConfig refuses a record without it.
TConfigRec ConfigFromState(const ConfigState& st) {
    TConfigRec r = st.rec;
    r.signature = "GRAF";
    r.foreground = static_cast<int16_t>(st.foreground);
    r.background = static_cast<int16_t>(st.background);
    r.abbrevFile = st.abbrevFile;
    r.graphCount = static_cast<int16_t>(st.graphCount);
    r.missingText = st.missingText;
    r.graphs = st.graphs;
    return r;
}

bool WriteConfigFile(const ConfigState& st, std::string_view name) {
    const std::string n = Trim(name);
    if (n.empty()) return false;
    // An existing file is replaced under the path it was found at; otherwise the name is resolved
    // for a new file. An empty name has already been refused.
    const auto existing = dos::findExisting(n);
    const std::filesystem::path target = existing ? *existing : dos::resolveForWrite(n);
    return expedit::replaceFile(target, EncodeConfig(ConfigFromState(st)));
}

// ---- Dialogs

namespace {

constexpr std::string_view kEnter = "\x11\xC4\xD9";

int formBackground() {
    return gColour ? colour::Green : colour::LightGrey;
}
int formText() {
    return gColour ? colour::White : colour::Black;
}

// The one-field window of Keep and Load; true with the typed text when
// Enter ended it.
bool configFileField(std::string& text) {
    const int bg = gColour ? colour::Green : colour::Black;
    const WindowGuard w(12, 6, 33, 8, colour::White, bg, 1, "Config File");
    KeyLine(std::string(kEnter) + ":Accept  Esc:Exit");
    EditOptions o;
    o.longText = true;
    o.attr = Attr(colour::White, bg);
    KeyResult r;
    // Keys other than Enter and Esc that end the edit bring the field back with the text typed so
    // far.
    do r = EditLine(text, 13, 7, 20, o);
    while (r.ch != 13 && r.ch != 27);
    return r.ch == 13;
}

// A pick list of names in its own saved screen; the chosen number (0-based)
// or -1 for Esc.
int pickName(const std::string& title, int col, int row, const std::vector<std::string>& names,
             int cursor = 1) {
    PickDesc d;
    d.title = title;
    d.x1 = col;
    d.y1 = row;
    d.count = -static_cast<int>(names.size());
    d.cursor = cursor;
    const PickResult r = PickListWindow(d, names);
    // List items count from 1 and the name tables from 0: choosing the fifth colour returns 4,
    // "Red". Enter without an item counts as Esc.
    return r.ch == 13 && r.item >= 1 ? r.item - 1 : -1;
}

template <size_t N>
std::vector<std::string> names(const std::array<const char*, N>& table) {
    return {table.begin(), table.end()};
}

// The double-framed form of the setup dialogs, white on green (black on
// white in monochrome); the dialog opens its window itself.
Form dialogForm(std::string title, int x1, int y1, int x2, int y2) {
    Form f;
    f.title = std::move(title);
    f.x1 = x1;
    f.y1 = y1;
    f.x2 = x2;
    f.y2 = y2;
    f.text = formText();
    f.background = formBackground();
    f.frame = 2;
    // The dialogs call EditForm again after each special key, so the window is held by a guard
    // around that loop and not opened by each call.
    f.openWindow = false;
    return f;
}

// The global dialog's form until F10 (true) or Esc; F1 on a colour field
// picks the colour from a list.
bool editGlobalForm(Form& f) {
    const WindowGuard w(f.x1, f.y1, f.x2, f.y2, f.text, f.background, f.frame, f.title);
    int current = 1;
    while (true) {
        KeyLine("F1:Help  \x18\x19\x1A\x1B:cursor  Esc:quit  F10:exit");
        // EditForm returns on a key it leaves to the caller. A character of 0 marks a special key,
        // whose code is then in ext, and current keeps the field for the next round.
        const KeyResult r = EditForm(f, current);
        if (r.ch == 27) return false;
        if (r.ch == 0 && r.ext == screen::scan::F10) return true;
        if (r.ch == 0 && r.ext == screen::scan::F1 && (current == 2 || current == 3)) {
            const int c = pickName("Colours", 34, 6, names(kColourNames));
            if (c >= 0)
                f.fields[static_cast<size_t>(current - 1)].text =
                    kColourNames[static_cast<size_t>(c)];
        }
    }
}

}  // namespace

// Asks for a name until a write succeeds or Esc ends the dialog. It may end without a file
// written, and the caller is not told.
void WriteConfig(ConfigState& st) {
    std::string name = Trim(st.configName);
    // A bare name belongs to the start directory. If that is also the current directory, the next
    // step takes the path off again, so the field shows the short name.
    if (DirPart(name).empty()) name = st.startDir + name;
    if (Normalise(DirPart(name)) == CurrentDir()) name = NamePart(name);
    while (configFileField(name)) {
        std::string n = Trim(name);
        // Only the name part is searched for a dot, so a directory such as A.B does not stop the
        // extension from being added: PLOT becomes PLOT.CFG.
        if (NamePart(n).find('.') == std::string::npos) n += ".CFG";
        n = UpperCase(n);
        if (WriteConfigFile(st, n)) return;
        MessageBox("Error in writing configuration file " + n, false);
    }
}

void LoadConfigDialog(ConfigState& st) {
    std::string text = "*.CFG";
    while (configFileField(text)) {
        std::string n = Trim(text);
        // A name that is no existing file leads to a pick list: with wildcards it is used as the
        // mask, without them *.CFG is. So a mistyped name shows the configurations there are.
        if (!FileExists(n)) {
            if (n.find_first_of("*?") == std::string::npos) n = "*.CFG";
            text = n;
            n = FilePickList(n);
            // Nothing was chosen: the name field comes back, now showing the mask.
            if (n.empty()) continue;
        }
        // A failed read has already shown its message and left the settings alone, so the field
        // opens again. The configuration name changes only after success.
        if (ReadConfig(st, n)) {
            st.configName = n;
            return;
        }
    }
}

// Edits copies of the settings in a form and stores them only after F10; Esc returns false with
// nothing changed.
bool GlobalSetup(ConfigState& st) {
    Form f = dialogForm("Set up global configuration", 7, 4, 55, 17);
    const char* labels[] = {"Mono/color (next session)", "Main foreground color",
                            "Main background color",     "Abbreviation file",
                            "Default file extension ",   "Missing value indicator"};
    const int widths[] = {5, 12, 12, 12, 12, 12};
    const std::string texts[] = {
        "MONO/COLOR",
        kColourNames[static_cast<size_t>(std::clamp(st.foreground, 0, 15))],
        kColourNames[static_cast<size_t>(std::clamp(st.background, 0, 15))],
        st.abbrevFile,
        st.rec.defaultMask,
        st.missingText};
    for (int i = 0; i < 6; ++i) {
        FormField fld;
        fld.label = labels[i];
        fld.labelCol = 9;
        fld.labelRow = 6 + i;
        fld.textCol = 35;
        fld.textRow = 6 + i;
        fld.width = widths[i];
        fld.text = texts[i];
        fld.letters = i != 5;
        fld.choice = i == 0;
        // Options count from 1 and the colour mode from 0, so mode 1 selects option 2, COLOR. Only
        // the first field is a choice, and only its option is read back.
        fld.option = st.rec.colourMode + 1;
        f.fields.push_back(fld);
    }
    if (!editGlobalForm(f)) return false;
    // Only the record changes. The running program goes on with gColour as it is, in keeping with
    // the label's "next session".
    st.rec.colourMode = static_cast<uint8_t>(f.fields[0].option - 1);
    if (const auto c = NameNumber(kColourNames, f.fields[1].text)) st.foreground = *c;
    if (const auto c = NameNumber(kColourNames, f.fields[2].text)) st.background = *c;
    st.abbrevFile = Trim(f.fields[3].text);
    st.rec.defaultMask = Trim(f.fields[4].text);
    const std::string missing = Trim(UpperCase(f.fields[5].text));
    // The text and the numeric missing value change together or not at all; a text that is no
    // number keeps the former pair.
    if (const auto v = StrToReal(missing)) {
        st.missingText = missing;
        SetMissingValue(*v);
    }
    return true;
}

// ---- The graph definition editor

namespace {

// Field numbers of the editor's form (1-based).
constexpr int kXVar = 1, kYVar = 2, kXLabel = 3, kYLabel = 4, kTitle = 5, kXMode = 6, kXMin = 7,
              kXMax = 8, kYMode = 9, kYMin = 10, kYMax = 11, kFirstSlot = 12;

// Each slot has three fields in a row: colour, line type and marker. Slot 1 begins at field 12 and
// slot 2 at 15, so field 16 is the line type of slot 2.
int slotColourField(int k) {
    return kFirstSlot + 3 * (k - 1);
}

// The order of the add calls gives the fields their numbers. It must follow the constants above,
// because loading, saving and F1 all find a field by its number.
Form editorForm() {
    Form f = dialogForm("Graph specifications", 9, 2, 59, 23);
    auto add = [&](std::string label, int labelCol, int row, int textCol, int width,
                   bool choice = false) {
        FormField fld;
        fld.label = std::move(label);
        fld.labelCol = labelCol;
        fld.labelRow = row;
        fld.textCol = textCol;
        fld.textRow = row;
        fld.width = width;
        fld.choice = choice;
        f.fields.push_back(fld);
    };
    add("X-axis variable abbreviation: ", 11, 4, 41, 10);
    add("Y-axis variable abbreviation: ", 11, 5, 41, 10);
    add("X-axis label: ", 11, 6, 25, 31);
    add("Y-axis label: ", 11, 7, 25, 31);
    add("Graph title: ", 11, 8, 25, 31);
    // Each pass adds mode, minimum and maximum: fields 6-8 for the x-axis, then 9-11 for the
    // y-axis.
    for (int axis = 0; axis < 2; ++axis) {
        const int row = 9 + axis;
        add(axis == 0 ? "X-axis:  Mode" : "Y-axis:  Mode", 11, row, 25, 6, true);
        add("Min", 34, row, 38, 6);
        add("Max", 46, row, 50, 6);
    }
    for (int k = 1; k <= kSlots; ++k) {
        std::string number = std::to_string(k);
        // Right-aligns the number in two columns, "1" as " 1". The count would wrap for three
        // digits, so there must be fewer than 100 slots.
        number.insert(0, 2 - number.size(), ' ');
        add(number, 14, 13 + k, 18, 12);
        add("", 0, 13 + k, 33, 6);
        add("", 0, 13 + k, 42, 14);
    }
    return f;
}

// The graph shown in the form; `untouched` for a graph beyond the count.
void loadForm(Form& f, const ConfigState& st, int n, bool& untouched) {
    auto text = [&](int field) -> std::string& {
        return f.fields[static_cast<size_t>(field - 1)].text;
    };
    // With three graphs, graph 4 is a blank form that is not yet part of the configuration. It
    // stays so until the flag is cleared by a change.
    untouched = n > st.graphCount;
    const TGraphSpec g = untouched ? StartGraphSpec() : st.graphs[static_cast<size_t>(n - 1)];
    text(kXVar) = g.xVar;
    text(kYVar) = g.yVar;
    text(kXLabel) = g.xLabel;
    text(kYLabel) = g.yLabel;
    text(kTitle) = g.title;
    text(kXMode) = text(kYMode) = "Auto/Zero/Manual";
    f.fields[kXMode - 1].option = g.xMode;
    f.fields[kYMode - 1].option = g.yMode;
    text(kXMin) = g.xMin;
    text(kXMax) = g.xMax;
    text(kYMin) = g.yMin;
    text(kYMax) = g.yMax;
    for (int k = 1; k <= kSlots; ++k) {
        TSeriesSlot s = g.slots[static_cast<size_t>(k - 1)];
        // A blank form starts its cycles one step earlier than StartGraphSpec does: slot 1 shows
        // line type 1 and marker 1, Solid and OpenCircle, instead of 2 and 2.
        if (untouched) {
            s.colour = 15;
            s.lineType = static_cast<int16_t>((k - 1) % 4 + 1);
            s.marker = static_cast<int16_t>((k - 1) % 6 + 1);
        }
        text(slotColourField(k)) =
            kColourNames[static_cast<size_t>(std::clamp<int>(s.colour, 0, 15))];
        text(slotColourField(k) + 1) =
            kLineTypeNames[static_cast<size_t>(std::clamp<int>(s.lineType, 0, 4))];
        text(slotColourField(k) + 2) =
            kMarkerNames[static_cast<size_t>(std::clamp<int>(s.marker, 0, 6))];
    }
}

// The form into graph n, unless it is an untouched new graph.
void saveForm(const Form& f, ConfigState& st, int n, bool untouched) {
    // Without this, paging onto the blank form and away again would add an empty graph.
    if (untouched) return;
    auto text = [&](int field) { return Trim(f.fields[static_cast<size_t>(field - 1)].text); };
    // Written in place, so what the form does not show, such as the 1:1 flag and each slot's
    // series and rows, keeps its value.
    TGraphSpec& g = st.graphs[static_cast<size_t>(n - 1)];
    g.xVar = UpperCase(text(kXVar)).substr(0, 12);
    g.yVar = UpperCase(text(kYVar)).substr(0, 12);
    g.xLabel = text(kXLabel).substr(0, 30);
    g.yLabel = text(kYLabel).substr(0, 30);
    g.title = text(kTitle).substr(0, 60);
    g.xMode = static_cast<int16_t>(f.fields[kXMode - 1].option);
    g.yMode = static_cast<int16_t>(f.fields[kYMode - 1].option);
    g.xMin = text(kXMin).substr(0, 12);
    g.xMax = text(kXMax).substr(0, 12);
    g.yMin = text(kYMin).substr(0, 12);
    g.yMax = text(kYMax).substr(0, 12);
    for (int k = 1; k <= kSlots; ++k) {
        TSeriesSlot& s = g.slots[static_cast<size_t>(k - 1)];
        // A name that is not in its table leaves the stored number as it was. The same holds for
        // line types and markers.
        if (const auto c = NameNumber(kColourNames, text(slotColourField(k))))
            s.colour = static_cast<int16_t>(*c);
        if (const auto l = NameNumber(kLineTypeNames, text(slotColourField(k) + 1)))
            s.lineType = static_cast<int16_t>(*l);
        if (const auto m = NameNumber(kMarkerNames, text(slotColourField(k) + 2)))
            s.marker = static_cast<int16_t>(*m);
    }
    // Saving a changed blank form makes it a real graph: with three graphs, saving graph 4 raises
    // the count to 4.
    if (st.graphCount < n) st.graphCount = n;
}

// Graph n with empty texts, Auto, limits "0" and the 1:1 line off; its
// slots stay.
void emptyGraph(TGraphSpec& g) {
    // Copied first, because the assignment below overwrites the slots with the start values.
    const auto slots = g.slots;
    g = StartGraphSpec();
    g.slots = slots;
}

// The number on the top border and the arrows on the right one.
void drawMarks(const ConfigState& st, int n) {
    screen::Screen& s = KitScreen();
    const uint8_t attr = Attr(formText(), formBackground());
    // The second of five graphs shows " 2/5 ", the blank form after them " 6/EOF ".
    std::string mark = " " + std::to_string(n) + "/" +
                       (n <= st.graphCount ? std::to_string(st.graphCount) + " " : "EOF ");
    // The border is redrawn under the mark first, so that a shorter mark leaves nothing of a
    // longer one behind.
    for (int c = 0; c < 10; ++c) s.put(11 - 1 + c, 2 - 1, 205, attr);
    s.putText(11 - 1, 2 - 1, mark.substr(0, 10), attr);
    // An up arrow appears when there is an earlier graph and a down arrow while a stored graph is
    // shown; otherwise the cell gets the frame's double line back.
    s.put(59 - 1, 3 - 1, n >= 2 ? 24 : 186, attr);
    s.put(59 - 1, 22 - 1, n <= st.graphCount ? 25 : 186, attr);
}

// The variable pick list of F1 on field 1 or 2; true when one was chosen.
bool pickVariable(Form& f, const ConfigState& st, int field) {
    // The table lives only for this call, so each F1 loads the abbreviations again with the file
    // name then set.
    AbbrevTable table;
    LoadAbbreviations(table, st.abbrevFile);
    std::vector<std::string> items;
    for (const auto& e : table.entries) {
        std::string a = e.abbreviation;
        // Pads short abbreviations to four characters so that the descriptions line up: "ET" takes
        // as much room as "LAID".
        if (a.size() < 4) a.resize(4, ' ');
        items.push_back(a + " " + e.description);
    }
    const int chosen = items.empty() ? -1 : pickName("Variables", 40, 2, items);
    bool picked = false;
    if (chosen >= 0) {
        const TAbbrevEntry& e = table.entries[static_cast<size_t>(chosen)];
        f.fields[static_cast<size_t>(field - 1)].text = e.abbreviation;
        // The choice also replaces the label of the same axis, and for the y-axis the graph title
        // as well, over anything typed there.
        f.fields[static_cast<size_t>((field == kXVar ? kXLabel : kYLabel) - 1)].text = e.label;
        if (field == kYVar) f.fields[kTitle - 1].text = e.description;
        picked = true;
    }
    FreeAbbreviations(table);
    return picked;
}

}  // namespace

// Shows one graph at a time in a single form. Moving to another graph, inserting and F6 save the
// form into the state at once, so Esc gives up only the edits not yet saved; earlier saves,
// insertions and deletions stay. The result is true only for F10.
bool GraphSpecEditor(ConfigState& st) {
    Form f = editorForm();
    const WindowGuard w(f.x1, f.y1, f.x2, f.y2, f.text, f.background, f.frame, f.title);
    KitScreen().putText(11 - 1, 12 - 1, "Series    Colour     LineType     Marker",
                        Attr(f.text, f.background));
    KeyLine("F1:Help F6:All ^Y:DelGraf ^N:InsGraf PgUp/PgDn:Last/Next Esc:quit F10:exit");
    // Brings the number into the range of stored graphs. With no graphs it is 1, which loads as a
    // blank form.
    int n = std::max(1, std::min(st.currentGraph, st.graphCount));
    bool untouched = false;
    loadForm(f, st, n, untouched);
    int current = 1;
    bool accepted = false;
    using namespace screen::scan;
    while (true) {
        drawMarks(st, n);
        const KeyResult r = EditForm(f, current);
        // The first edit turns a blank form into one that will be saved. A choice from an F1 list
        // clears the flag separately.
        if (r.changed) untouched = false;
        const bool fkey = r.ch == 0;
        if (r.ch == 27) break;
        if (fkey && r.ext == F10) {
            saveForm(f, st, n, untouched);
            accepted = true;
            break;
        }
        if (fkey && r.ext == F1) {
            // Negative for the fields before the slots. For field 16 it is 4, and 4 % 3 = 1
            // selects the list of line types.
            const int slotField = current - kFirstSlot;
            if (current == kXVar || current == kYVar) {
                if (pickVariable(f, st, current)) untouched = false;
            } else if (slotField >= 0) {
                FormField& fld = f.fields[static_cast<size_t>(current - 1)];
                int chosen = -1;
                switch (slotField % 3) {
                    case 0:
                        chosen = pickName("Colours", 34, 6, names(kColourNames));
                        if (chosen >= 0) fld.text = kColourNames[static_cast<size_t>(chosen)];
                        break;
                    case 1:
                        chosen = pickName("Lines", 43, 11, names(kLineTypeNames));
                        if (chosen >= 0) fld.text = kLineTypeNames[static_cast<size_t>(chosen)];
                        break;
                    default:
                        chosen = pickName("Markers", 52, 11, names(kMarkerNames));
                        if (chosen >= 0) fld.text = kMarkerNames[static_cast<size_t>(chosen)];
                        break;
                }
                if (chosen >= 0) untouched = false;
            }
            // The pick lists may have put their own text on the key line.
            KeyLine("F1:Help F6:All ^Y:DelGraf ^N:InsGraf PgUp/PgDn:Last/Next Esc:quit F10:exit");
        } else if (fkey && r.ext == F1 + 5) {  // F6
            // Saved first, so that the styles copied are those on the screen.
            saveForm(f, st, n, untouched);
            const auto& from = st.graphs[static_cast<size_t>(n - 1)].slots;
            // Goes over the whole array, not just the counted graphs. Colour, line type and marker
            // are copied; series and row ranges belong to each graph and stay.
            for (int g = 1; g <= kMaxGraphs; ++g) {
                if (g == n) continue;
                auto& to = st.graphs[static_cast<size_t>(g - 1)].slots;
                for (int k = 0; k < kSlots; ++k) {
                    to[static_cast<size_t>(k)].colour = from[static_cast<size_t>(k)].colour;
                    to[static_cast<size_t>(k)].lineType = from[static_cast<size_t>(k)].lineType;
                    to[static_cast<size_t>(k)].marker = from[static_cast<size_t>(k)].marker;
                }
            }
        } else if (fkey && r.ext == PgDn) {
            saveForm(f, st, n, untouched);
            // Goes at most one past the last graph. With three graphs, PgDn on graph 3 opens blank
            // form 4; there it stays until something is changed, since the save then raises the
            // count and allows form 5.
            const int next = std::min({n + 1, st.graphCount + 1, kMaxGraphs});
            if (next != n) {
                n = next;
                loadForm(f, st, n, untouched);
            }
        } else if (fkey && r.ext == PgUp) {
            saveForm(f, st, n, untouched);
            if (n > 1) {
                --n;
                loadForm(f, st, n, untouched);
            }
        } else if (r.ch == 14) {  // Ctrl+N: a new graph before this one
            if (n <= st.graphCount && st.graphCount < kMaxGraphs) {
                // The edits of the graph shown move up with it.
                saveForm(f, st, n, untouched);
                ++st.graphCount;
                // Runs from the top down so that no graph is overwritten before it has moved.
                // Inserting at 2 among three graphs moves 3 to 4, then 2 to 3.
                for (int g = st.graphCount; g > n; --g)
                    st.graphs[static_cast<size_t>(g - 1)] = st.graphs[static_cast<size_t>(g - 2)];
                // The new graph keeps the slots of the one that moved up, so it begins with the
                // same series and styles.
                emptyGraph(st.graphs[static_cast<size_t>(n - 1)]);
                loadForm(f, st, n, untouched);
            }
        } else if (r.ch == 25) {  // Ctrl+Y: delete this graph
            if (n <= st.graphCount) {
                // Closes the gap from below: deleting 2 of four graphs moves 3 to 2, then 4 to 3.
                // The form is not saved first, as its graph is the one going.
                for (int g = n; g < st.graphCount; ++g)
                    st.graphs[static_cast<size_t>(g - 1)] = st.graphs[static_cast<size_t>(g)];
                --st.graphCount;
                // Loads the graph that moved into this place. After the last one is deleted, n
                // lies beyond the count and the form turns blank.
                loadForm(f, st, n, untouched);
            }
        }
    }
    // Kept after Esc too. It may be the number of a blank form, which the next call brings back
    // within the count.
    st.currentGraph = n;
    return accepted;
}

// Runs the setup menu on a saved screen level. Each way out leaves the loop by break, so the push
// and the level count are undone below; a return from inside would leave both standing.
void SetupMenu(ConfigState& st) {
    const std::vector<std::string> items = {"Global", "Graphs", "Keep", "Load"};
    PickDesc d;
    d.x1 = 1;
    d.y1 = 2;
    d.count = -4;
    ++gLevel;
    PushScreen(gLevel);
    ShowMemory();
    while (true) {
        const PickResult r = PickList(d, items);
        if (r.ch == 27) break;
        if (r.ch != 13 || r.item < 1) continue;
        if (r.item == 1) {
            // After accepted global settings the menu stays open with the cursor on item 3,
            // "Keep"; after Esc it stays where it was.
            if (GlobalSetup(st)) d.cursor = 3;
        } else if (r.item == 2) {
            // F10 in the editor closes the menu as well, while Esc comes back to it. Keep and Load
            // close it whether or not a file was written or read.
            if (GraphSpecEditor(st)) break;
        } else if (r.item == 3) {
            WriteConfig(st);
            break;
        } else {
            LoadConfigDialog(st);
            break;
        }
    }
    PopScreen(gLevel);
    --gLevel;
}

}  // namespace kebplot
