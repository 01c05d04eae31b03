/*
 * Lets the user pick a row from a scrolling list and edit the one or two profile records it names.
 * Both entry functions build a short-lived Editor and call run, which repeats one cycle: draw the
 * list, show the records, wait for a key, then move or edit. top_ and current_ carry the place in
 * the list from one cycle to the next. showRecords must come before edit for the same row, because
 * it brings paths and drives into the form that edit takes apart. Changes go straight into the
 * caller's Profile in memory; nothing here writes the file.
 */
#include "shell/setup.hpp"

#include <algorithm>
#include <cctype>
#include <string>
#include <vector>

namespace shell {

namespace {

// The compiler deduces N, so the count follows the table when rows are added or removed. Pass it
// static arrays only: the result keeps a pointer to the rows.
template <size_t N>
constexpr setup_list_ref listOf(const setup_row (&rows)[N]) {
    return {rows, static_cast<int>(N)};
}

// Each row is a label, the key of its program record and the key of its data record; an empty key
// blanks that half of the window. Rows may name the same record: the two Genotype rows with CRD
// show and change one data path. The keys must occur in kProfileKeys, or showing the row brings up
// the "DEBUG" box.
constexpr setup_row kDataRows[] = {
    {"Background - general     ", "DDB", "BGD"},
    {"Background - fields      ", "DPF", "FID"},
    {"Background - codes       ", "DTB", "CDD"},
    {"Experiment - create X    ", "ASP", ""},
    {"Experiment - list/ed. X  ", "DTE", ""},
    {"Experiment - create A/T  ", "DAT", ""},
    {"Experiment - list/ed. A/T", "DTP", ""},
    {"Experiment - graph A/T   ", "DIS", ""},
    {"Experiment - convert v2.1", "DIM", ""},
    {"Genotype - list/edit     ", "DDG", "CRD"},
    {"Genotype - append        ", "DFO", "CRD"},
    {"Genotype - calculate     ", "DCG", ""},
    {"Weather - list/edit      ", "DDW", "WED"},
    {"Weather - utilities      ", "DWC", "WED"},
    {" Weather graphics        ", "DWG", "WED"},
    {"Generated weather files  ", "", "WGD"},
    {"Climate data files       ", "", "CLD"},
    {"Soil - list/edit         ", "DDS", "SLD"},
    {"Soil - create            ", "DPT", ""},
    {"Soil - utilities         ", "DTS", "SLD"},
    {"Pest - list/edit         ", "DPM", "PSD"},
    {"Economic - list/edit     ", "DDE", "ECD"},
};

// The rows from Fallow on have no data key, so the lower half of the window stays blank for them.
constexpr setup_row kModelRows[] = {
    {"Barley      ", "MBA", "BAD"}, {"Maize       ", "MMZ", "MZD"}, {"Millet      ", "MML", "MLD"},
    {"Rice        ", "MRI", "RID"}, {"Sorghum     ", "MSG", "SGD"}, {"Wheat       ", "MWH", "WHD"},
    {"Dry bean    ", "MBN", "BND"}, {"Soybean     ", "MSB", "SBD"}, {"Peanut      ", "MPN", "PND"},
    {"Chickpea    ", "MCH", "CHD"}, {"Cassava     ", "MCS", "CSD"}, {"Potato      ", "MPT", "PTD"},
    {"Sugarcane   ", "MSC", "SCD"}, {"Tomato      ", "MTM", "TMD"}, {"Sunflower   ", "MSU", "SUD"},
    {"Pasture     ", "MG0", "G0D"}, {"Other       ", "MOT", "OTD"}, {"Fallow      ", "MFA", ""},
    {"Create      ", "ASP", ""},    {"List Inputs ", "MIO", ""},    {"List Outputs", "MLO", ""},
    {"Graphics    ", "MGR", ""},    {"Tarvo       ", "MTV", ""},
};

// The Seasonal rows share the data record ASD, the Sequence rows AQD and the Spatial rows APD, so
// a data path changed in one row changes for its whole group. DTE and DTO likewise serve all three
// groups as program records.
constexpr setup_row kAnalysisRows[] = {
    {"Seasonal - create        ", "ASP", "ASD"}, {"Seasonal - list inputs   ", "DTE", "ASD"},
    {"Seasonal - simulation    ", "ASS", "ASD"}, {"Seasonal - list outputs  ", "DTO", "ASD"},
    {"Seasonal - analyze       ", "ASA", "ASD"}, {"Sequence - create        ", "ASP", "AQD"},
    {"Sequence - list inputs   ", "DTE", "AQD"}, {"Sequence - simulation    ", "AQS", "AQD"},
    {"Sequence - list outputs  ", "DTO", "AQD"}, {"Sequence - analyze       ", "AQA", "AQD"},
    {"Spatial  - create        ", "ASX", "APD"}, {"Spatial  - list inputs   ", "DTE", "APD"},
    {"Spatial  - simulation    ", "APS", "APD"}, {"Spatial  - list outputs  ", "DTO", "APD"},
    {"Spatial  - geostatistics ", "APV", "APD"}, {"Spatial  - map analyze   ", "APM", "APD"},
    {"Spatial  - summary       ", "APA", "APD"}, {"Spatial  - map module    ", "APJ", "APD"},
    {"Spatial  - fit.semivarig.", "APF", "APD"}, {"Spatial  - calc.semivari.", "APP", "APD"},
    {"Spatial  - kriging       ", "APK", "APD"}, {"Graphics                 ", "AGR", ""},
};

// Three rows do not fill the box of seven, so this list never scrolls and four rows stay blank.
constexpr setup_row kToolRows[] = {
    {"Disk manager", "TOM", ""},
    {"Editor      ", "TOE", ""},
    {"Spread sheet", "TOS", ""},
};

// Colours: the window white on green, its fields white on black, the list
// black on white with the current row reversed and the row being edited
// yellow.
constexpr int kWhite = 15, kBlack = 0, kYellow = 14;
// Backgrounds lie in the high four bits and text colours in the low four, so the two can be joined
// with | and split again by colours().
constexpr int kGreenBg = 32, kWhiteBg = 112, kBlackBg = 0;

// The window and the list box (screen places); the box shows 7 rows.
constexpr int kWinCol = 4, kWinRow = 4, kWinWidth = 73, kWinHeight = 21;
// The columns between the two borders.
constexpr int kInner = kWinWidth - 2;
// These are screen places, used with W_PUTABS, whereas the field places below count inside the
// window. The height must stay kShown plus two border rows.
constexpr int kBoxCol = 6, kBoxRow = 5, kBoxWidth = 28, kBoxHeight = 9, kShown = 7;
constexpr int kRowWidth = kBoxWidth - 2;

// Field places inside the window (column, row, width).
struct Place {
    int col, row, width;
};
// The drive field holds the letter alone; drawFrame prints a fixed colon at column 19. A path
// field is 47 wide: the backslash, then the 46 characters of kPathText.
constexpr Place kProgDrive{17, 11, 1}, kProgPath{21, 11, 47}, kDataDrive{17, 17, 1}, kDataPath{21, 17, 47};
constexpr Place kListProgram{17, 13, 12};
constexpr Place kDriverMod{17, 12, 12}, kRuntimeMod{17, 13, 12}, kInputMod{45, 12, 12}, kFileType{45, 13, 1};
// The form edits the path after its backslash.
constexpr int kPathText = 46;

std::string fitted(std::string_view s, int width) {
    // Padding matters as much as cutting: the blanks wipe out a longer text that stood in the same
    // place before.
    std::string out(s.substr(0, std::min(s.size(), static_cast<size_t>(width))));
    out.resize(static_cast<size_t>(width), ' ');
    return out;
}

std::string withoutTrailingBlanks(std::string s) {
    while (!s.empty() && s.back() == ' ') s.pop_back();
    return s;
}

// A drive is a letter and a colon; anything else as its first character
// becomes "A".
void normaliseDrive(std::string& drive) {
    // An empty drive takes the same way as a wrong one and becomes "A:".
    const char c = drive.empty() ? ' ' : drive[0];
    // The cast is needed because isalpha is undefined for negative char values. The letter keeps
    // its case here; formatRecord makes it a capital on writing.
    drive = std::string(1, std::isalpha(static_cast<unsigned char>(c)) ? c : 'A') + ":";
}

// A path shown or edited in the setup window starts with a backslash.
void giveBackslash(std::string& path) {
    if (path.empty() || path[0] != '\\') path.insert(path.begin(), '\\');
    // The inserted backslash can push a full path past its limit, so it is cut to 53 characters
    // again, losing the last one.
    if (path.size() >= pro::kPath) path.resize(pro::kPath - 1);
}

// Keeps references to the window system and the profile and a pointer to the rows, so all three
// must outlive it. Between steps 0 <= top_ <= current_ < top_ + kShown holds, and current_ stays
// below count_; drawing and rows_[current_] depend on that.
class Editor {
  public:
    Editor(Windows& w, Profile& profile, const setup_row* rows, int count, bool models, int highlight)
        : w_(w), profile_(profile), rows_(rows), count_(count), models_(models), highlight_(highlight) {}

    void run() {
        // Without a row, rows_[current_] would read outside the table.
        if (count_ < 1) return;
        const int oldFg = w_.W_GETFG(), oldBg = w_.W_GETBG();
        const int number = w_.W_DEF(kWinWidth, kWinHeight, true);
        if (number == 0) return;
        if (!w_.W_OPEN(number, kWinCol, kWinRow, true, kWhite | kGreenBg, 2, kWhite, kGreenBg)) return;
        drawFrame();
        for (bool done = false; !done;) {
            // The list and fields are painted afresh on each pass, so a move or an edit needs no
            // redrawing of its own. The highlight comes last, as drawList paints each row in plain
            // colours.
            drawList();
            showRecords();
            drawRow(current_, kWhite | kBlackBg);
            const int key = w_.W_GETKEY();
            const bool extended = w_.key_extended;
            drawRow(current_, kBlack | kWhiteBg);
            // Tested first, so that the code of an extended key is never compared with Esc or
            // Enter.
            if (extended) {
                move(key);
            } else if (key == wkey::Esc) {
                done = true;
            } else if (key == wkey::Enter) {
                drawRow(current_, kYellow | kBlackBg);
                edit();
            }
        }
        w_.W_REMOVE();
        w_.W_FGCOLOR(oldFg);
        w_.W_BGCOLOR(oldBg);
    }

  private:
    void colours(int attr) {
        // For kWhite | kGreenBg, which is 47, the text colour is 15 and the background 32.
        w_.W_FGCOLOR(attr & 0x0F);
        w_.W_BGCOLOR(attr & 0xF0);
    }
    void text(int col, int row, std::string_view s) { w_.W_PRTXY(col, row, s); }

    // Called once per window, since later drawing touches just the list and the fields. The lines
    // at rows 9 and 15 part the instructions, the program area and the data area; their titles are
    // printed over them and so must follow.
    void drawFrame() {
        colours(kWhite | kGreenBg);
        text(31, 1, " Use the cursor key to select a menu ");
        text(31, 2, " item and press <RETURN> to edit its ");
        text(31, 3, " drive, path, and program name.      ");
        text(31, 4, " Items indented are used in menus    ");
        text(31, 5, " spawned by VORTA.                   ");
        text(31, 7, " Press <ESC> when done with the menu.");
        const std::string line(kInner, '\xCD');
        text(0, 9, line);
        text(25, 9, " Location of Program ");
        text(0, 15, line);
        text(26, 15, " Location of Data ");
        text(3, 11, "DRIVE & PATH");
        text(19, 11, ":");
        if (models_) {
            text(3, 12, "DRIVER  MOD:");
            text(33, 12, "INPUT MOD:");
            text(3, 13, "RUNTIME MOD:");
            text(33, 13, "FILE TYPE:");
        } else {
            text(3, 13, "PROGRAM NAME");
        }
        text(3, 17, "DRIVE & PATH");
        text(19, 17, ":");
        colours(kBlack | kWhiteBg);
        w_.BORDER(kBoxCol, kBoxRow, kBoxWidth, kBoxHeight, 1, true);
    }

    void drawRow(int index, int attr) {
        // Rows scrolled out of the box are skipped, as they would land on or beyond its border.
        // With top_ = 3, row 5 is drawn at screen row 5 + 1 + 5 - 3 = 8.
        if (index < top_ || index >= top_ + kShown) return;
        colours(attr);
        w_.W_PUTABS(kBoxCol + 1, kBoxRow + 1 + index - top_, fitted(rows_[index].label, kRowWidth));
    }

    void drawList() {
        // Runs over the places in the box, not over the rows, so that places past the end of the
        // list are cleared.
        for (int i = 0; i < kShown; ++i) {
            const int index = top_ + i;
            colours(kBlack | kWhiteBg);
            w_.W_PUTABS(kBoxCol + 1, kBoxRow + 1 + i,
                        index < count_ ? fitted(rows_[index].label, kRowWidth) : std::string(kRowWidth, ' '));
        }
        // Arrows on the left border while rows are hidden above or below.
        w_.W_PUTABS(kBoxCol, kBoxRow + 1, top_ > 0 ? "\x18" : "\xB3");
        // With 22 rows and top_ = 15 the sum is 22, so nothing is hidden below and the plain
        // border is drawn.
        w_.W_PUTABS(kBoxCol, kBoxRow + kShown, top_ + kShown < count_ ? "\x19" : "\xB3");
    }

    void move(int key) {
        switch (key) {
            case wkey::Up:
            case wkey::Left:
                if (current_ > 0) --current_;
                // Scrolls up by one when the current row leaves the top of the box.
                top_ = std::min(top_, current_);
                break;
            case wkey::Down:
            case wkey::Right:
                if (current_ < count_ - 1) ++current_;
                // Scrolls just far enough to make the current row the last one shown: row 7 with
                // top_ = 0 gives top_ = 1.
                if (current_ >= top_ + kShown) top_ = current_ - kShown + 1;
                break;
            case wkey::PgUp:
                top_ = std::max(top_ - kShown, 0);
                current_ = top_;
                break;
            case wkey::PgDn:
                // The last page may be partly empty: with 22 rows top_ goes 0, 7, 14, 21, and the
                // page at 21 shows one row. A further PgDn does nothing.
                if (top_ + kShown < count_) {
                    top_ += kShown;
                    current_ = top_;
                }
                break;
            default: break;
        }
    }

    profile_rec* record(std::string_view key) {
        // An empty key is a normal case and gives no message; a key that is not in the table makes
        // find_key show its box.
        if (key.empty()) return nullptr;
        const int at = profile_.find_key(key, &w_);
        // Points into the profile's own table, so writing through it changes the profile. The
        // table has a fixed size, so the pointer stays good while the profile lives.
        return at < 0 ? nullptr : &profile_.table[static_cast<size_t>(at)];
    }

    void field(const Place& p, std::string_view value) {
        colours(kWhite | kBlackBg);
        text(p.col, p.row, fitted(value, p.width));
    }
    void blank(const Place& p) {
        // Uses the window's own green, so the black field disappears instead of looking empty but
        // editable.
        colours(kWhite | kGreenBg);
        text(p.col, p.row, std::string(static_cast<size_t>(p.width), ' '));
    }
    // Must list the same places that showRecords fills for a program record, or text of the row
    // before would remain in view.
    std::vector<Place> programPlaces() const {
        if (models_) return {kProgDrive, kProgPath, kDriverMod, kRuntimeMod, kInputMod, kFileType};
        return {kProgDrive, kProgPath, kListProgram};
    }

    // Shows the records of the current row (their paths given a leading
    // backslash and their drives put right first); a missing key blanks
    // its area.
    void showRecords() {
        const setup_row& row = rows_[current_];
        if (profile_rec* r = record(row.program_key)) {
            // Changes the record itself, even if the user edits nothing. edit() needs this: its
            // path.substr(1) would throw on an empty path and would lose the first letter of one
            // without a backslash.
            giveBackslash(r->path);
            normaliseDrive(r->drive);
            field(kProgDrive, r->drive);
            field(kProgPath, r->path);
            if (models_) {
                field(kDriverMod, r->program);
                field(kRuntimeMod, r->runtime_mod);
                field(kInputMod, r->input_mod);
                field(kFileType, r->file_type);
            } else {
                field(kListProgram, r->program);
            }
        } else {
            for (const Place& p : programPlaces()) blank(p);
        }
        if (profile_rec* r = record(row.data_key)) {
            giveBackslash(r->path);
            normaliseDrive(r->drive);
            field(kDataDrive, r->drive);
            field(kDataPath, r->path);
        } else {
            blank(kDataDrive);
            blank(kDataPath);
        }
    }

    // One field of the form: the text shown in it, and where the result
    // goes when the user changed that text.  A field narrower than its
    // record's text must not cut the text when the user leaves it alone.
    struct FormField {
        std::string* target;
        std::string shown, buffer;
        bool drive = false, path = false;
    };

    void add(std::vector<FormField>& form, std::string& target, std::string shown, bool drive = false,
             bool path = false) {
        // The text is stored twice: `buffer` is what the form works on, `shown` stays as it was
        // for the comparison afterwards.
        form.push_back(FormField{&target, shown, shown, drive, path});
    }

    // Gathers the fields of both records, lets the user fill in the form, then stores the fields
    // that changed. A row with one record gives a form for that half alone.
    void edit() {
        const setup_row& row = rows_[current_];
        profile_rec* prog = record(row.program_key);
        profile_rec* data = record(row.data_key);
        std::vector<FormField> form;
        // The most there can be: six program fields of a model and two data fields.
        form.reserve(8);
        const auto cut = [](const std::string& s, int width) {
            return s.substr(0, std::min(s.size(), static_cast<size_t>(width)));
        };
        if (prog) {
            // Just the letter is edited; normaliseDrive adds the colon again when the result is
            // stored.
            add(form, prog->drive, prog->drive.substr(0, 1), true);
            add(form, prog->path, cut(prog->path.substr(1), kPathText), false, true);
            add(form, prog->program, cut(prog->program, 12));
            if (models_) {
                add(form, prog->runtime_mod, cut(prog->runtime_mod, 12));
                add(form, prog->input_mod, cut(prog->input_mod, 12));
                add(form, prog->file_type, cut(prog->file_type, 1));
            }
        }
        if (data) {
            add(form, data->drive, data->drive.substr(0, 1), true);
            add(form, data->path, cut(data->path.substr(1), kPathText), false, true);
        }
        // Runs parallel to `form`: places[i] belongs to form[i], so both must be filled in the
        // same order, with runtime_mod before input_mod.
        std::vector<Place> places;
        if (prog) {
            places = {kProgDrive, {kProgPath.col + 1, kProgPath.row, kPathText}};
            if (models_) {
                places.insert(places.end(), {kDriverMod, kRuntimeMod, kInputMod, kFileType});
            } else {
                places.push_back(kListProgram);
            }
        }
        if (data) places.insert(places.end(), {kDataDrive, {kDataPath.col + 1, kDataPath.row, kPathText}});
        for (size_t i = 0; i < form.size(); ++i) {
            const Place& p = places[i];
            // The buffers are handed over here and read back after W_FORM, so `form` must not grow
            // or move from this loop on.
            w_.W_FIELD(p.col, p.row, p.width, "", form[i].buffer, form[i].drive ? "A" : "",
                       highlight_ & 0x0F, highlight_ & 0xF0);
        }
        w_.W_FORM(true);
        for (FormField& f : form) {
            const std::string typed = withoutTrailingBlanks(f.buffer);
            // A 14-character program appears cut to 12; left alone it compares equal and keeps all
            // 14. Once changed, the typed text replaces the whole of it. Trailing blanks do not
            // count as a change.
            if (typed == withoutTrailingBlanks(f.shown)) continue;
            if (f.drive) {
                *f.target = typed;
                // A drive that was cleared becomes "A:"; a cleared path likewise ends up as a
                // single backslash.
                normaliseDrive(*f.target);
            } else if (f.path) {
                *f.target = "\\" + typed;
            } else {
                *f.target = typed;
            }
        }
    }

    Windows& w_;
    Profile& profile_;
    const setup_row* rows_;
    int count_;
    bool models_;
    int highlight_;
    int top_ = 0, current_ = 0;
};

}  // namespace

// These four are what other code sees of the tables above, each a pointer with its count.
const setup_list_ref kSetupData = listOf(kDataRows);
const setup_list_ref kSetupModels = listOf(kModelRows);
const setup_list_ref kSetupAnalyses = listOf(kAnalysisRows);
const setup_list_ref kSetupTools = listOf(kToolRows);

// Starts at the first row on each call, as the place in the list ends with the Editor. `highlight`
// colours the form fields during an edit and holds text and background colour in one value.
void setup_list(Windows& w, Profile& profile, const setup_row* rows, int count, int highlight) {
    Editor(w, profile, rows, count, false, highlight).run();
}

// Same editor with `models` true: the program area then has driver, runtime and input modules and
// the file type in place of one program name.
void setup_models(Windows& w, Profile& profile, const setup_row* rows, int count, int highlight) {
    Editor(w, profile, rows, count, true, highlight).run();
}

}  // namespace shell
