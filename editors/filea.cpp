/*
 * Turns the text of an observed summary file into a FileATable, lets the user edit it in dialogs,
 * and composes the text to write back. FileAFromText keeps the file's lines beside the parsed
 * values, with rowLine tying a row to its line, so that FileAText can replace just the changed
 * rows. EditFileATable alternates between VariableDialog, which picks a variable or runs a
 * command, and editValues, which takes in new numbers through setValue. The changed flags set
 * there and in addTreatment decide what is written anew. The dialogs need a running program,
 * because they open on TProgram::deskTop.
 */
#include "editors/filea.hpp"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <memory>
#include <sstream>

#include "dos/dos.hpp"
#include "ini.hpp"
#include "reader.hpp"
#include "tv/tv.hpp"

namespace editors {

using namespace tv;
namespace fs = std::filesystem;

// ---- text routines

int WordCount(const std::string& text) {
    int n = 0;
    for (size_t i = 0; i < text.size();) {
        while (i < text.size() && text[i] == ' ') ++i;
        // Trailing blanks end the count here, before ++n: "  A B " gives 2. A tab is not a blank
        // and stays part of its word.
        if (i >= text.size()) break;
        ++n;
        while (i < text.size() && text[i] != ' ') ++i;
    }
    return n;
}

// Scans from the start on each call. The first word has number 1, so a k of 0 or less matches
// nothing and gives "".
std::string NthWord(const std::string& text, int k) {
    int n = 0;
    for (size_t i = 0; i < text.size();) {
        while (i < text.size() && text[i] == ' ') ++i;
        if (i >= text.size()) break;
        const size_t start = i;
        while (i < text.size() && text[i] != ' ') ++i;
        if (++n == k) return text.substr(start, i - start);
    }
    return "";
}

// The whole text has to be a number: "12x" stops from_chars before the end and gives 0. Blanks
// around the number do the same, so callers strip them first.
double TextToReal(const std::string& text) {
    std::string t = text;
    if (t.empty()) return 0.0;
    if (t[0] == '.') t.insert(0, "0");
    else if (t.size() > 1 && t[0] == '-' && t[1] == '.') t.insert(1, "0");
    // A lone "." has become "0." by now and ends as "0".
    if (t.size() > 1 && t.back() == '.') t.pop_back();
    double v = 0.0;
    const char* b = t.data();
    const char* e = b + t.size();
    // from_chars reads a minus sign but not a plus sign, so a plus is stepped over.
    if (*b == '+') ++b;
    const auto [end, ec] = std::from_chars(b, e, v);
    // Only a finite number is a value: "inf" and "nan" read as no number.
    return ec == std::errc() && end == e && std::isfinite(v) ? v : 0.0;
}

// The mode may be in either case; a letter other than these four returns the text unchanged.
std::string StripChars(const std::string& text, char mode, char ch) {
    std::string s = text;
    switch (std::toupper(static_cast<unsigned char>(mode))) {
        // When the text is nothing but ch, no other character is found and the whole text is
        // erased; the 'R' case does the same by erasing from 0.
        case 'L': s.erase(0, s.find_first_not_of(ch) == std::string::npos ? s.size() : s.find_first_not_of(ch)); break;
        case 'R': s.erase(s.find_last_not_of(ch) == std::string::npos ? 0 : s.find_last_not_of(ch) + 1); break;
        case 'B': return StripChars(StripChars(s, 'L', ch), 'R', ch);
        case 'A': s.erase(std::remove(s.begin(), s.end(), ch), s.end()); break;
        default: break;
    }
    return s;
}

std::string UpperCaseText(const std::string& text) {
    std::string s = text;
    // toupper is undefined for negative values, which a plain char above 127 can have, hence the
    // cast to unsigned char.
    for (char& c : s) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return s;
}

// ---- reading

namespace {

// Columns count from 1 and both ends are included: 6 to 20 is substr(5, 15). A line that ends
// inside the range gives what it has, and one that ends before it gives "".
std::string columns(const std::string& line, size_t from, size_t to) {
    if (line.size() < from) return "";
    return line.substr(from - 1, to - from + 1);
}

}  // namespace

std::string OpenWithMessage(const std::string& name, bool& missing) {
    const std::string shown = name.size() > 67 ? name.substr(0, 67) : name;
    const auto found = dos::findExisting(name);
    std::error_code ec;
    // A directory, or a file that exists but cannot be opened, counts as missing too. The error
    // code keeps is_regular_file from throwing.
    if (found && fs::is_regular_file(*found, ec) && std::ifstream(*found)) {
        missing = false;
        return found->string();
    }
    missing = true;
    mirplot::AlertBeep();
    messageBox("The file " + shown + " was not found.", mfInformation | mfOKButton);
    return "";
}

SummaryCatalogue SummaryEntries(const std::string& text) {
    SummaryCatalogue out;
    mirplot::TextStream f(text);
    // A text without the section gives an empty catalogue, not an error.
    if (!f.FindLineWith("*SUMMARY")) return out;
    // The column header line, wherever it is, and past its end.
    f.SkipToChar('@');
    f.readLine();
    for (std::string line; f.NextDataLine(line);) {
        // The next line that begins with a star opens another section and ends this one.
        if (line.front() == '*') break;
        out.push_back({columns(line, 1, 4), columns(line, 6, 20), columns(line, 22, 57)});
    }
    return out;
}

bool ReadSummaryCatalogue(const std::string& dataCodePath, SummaryCatalogue& catalogue) {
    bool missing = false;
    const std::string path = OpenWithMessage(dataCodePath, missing);
    // The caller's catalogue is left as it was when the file is missing.
    if (missing) return false;
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    catalogue = SummaryEntries(s.str());
    return true;
}

// values, words, changed and rowLine run in parallel, so a row has to be added to all four. The
// number is the row count plus one: after 4 rows the new one is 5. Since its words are empty and
// its flags all true, FileAText formats every column of it, and the -1 sends it to the added
// lines.
void FileATable::addTreatment() {
    std::vector<double> row(codes.size() + 1, -99.0);
    row[0] = treatments() + 1;
    values.push_back(row);
    words.emplace_back();
    changed.emplace_back(codes.size() + 1, true);
    rowLine.push_back(-1);
}

// row counts from 0, but variable counts from 1, because column 0 holds the treatment number. An
// index outside the table throws std::out_of_range before anything is changed.
void FileATable::setValue(int row, int variable, double v) {
    values.at(static_cast<size_t>(row)).at(static_cast<size_t>(variable)) = v;
    changed.at(static_cast<size_t>(row)).at(static_cast<size_t>(variable)) = true;
}

FileATable FileAFromText(const std::string& text) {
    FileATable t;
    const size_t lf = text.find('\n');
    // The first line end decides for the whole file, and FileAText then writes that kind after
    // every line. The test lf > 0 keeps a text that begins with a line feed from being read before
    // its start.
    t.crlf = lf != std::string::npos && lf > 0 && text[lf - 1] == '\r';
    {
        std::istringstream in(text);
        for (std::string line; std::getline(in, line);) {
            // Lines are kept without their ends, since FileAText adds them again.
            if (!line.empty() && line.back() == '\r') line.pop_back();
            t.lines.push_back(line);
        }
    }
    // The header: the line search of the catalogue, line by line.
    for (size_t i = 0; i < t.lines.size(); ++i) {
        // Each line gets a stream of its own, so that a match also tells the line's index.
        mirplot::TextStream line(t.lines[i]);
        if (!line.FindLineWith("TRNO")) continue;
        t.headerLine = static_cast<int>(i);
        const std::string rest = line.readLine();
        // The first code goes with column 1 of a row, so codes[k - 1] names column k.
        for (int k = 1; k <= WordCount(rest); ++k) t.codes.push_back(NthWord(rest, k).substr(0, 4));
        break;
    }
    // Without a header there are no codes and no rows, but the lines are kept and FileAText gives
    // them back.
    if (t.headerLine < 0) return t;
    // Each data line below the header is a row, as NextDataLine takes them.
    for (size_t i = static_cast<size_t>(t.headerLine) + 1; i < t.lines.size(); ++i) {
        mirplot::TextStream one(t.lines[i]);
        std::string line;
        // A line that is not data gets no row; it stays in lines and is written back from there.
        if (!one.NextDataLine(line)) continue;
        // One column for the treatment number and one for each code, all missing at first. With 3
        // codes and a line "1 250 30" the row becomes 1, 250, 30, -99.
        std::vector<double> row(t.codes.size() + 1, -99.0);
        std::vector<std::string> w;
        for (int k = 1; k <= WordCount(line); ++k) {
            w.push_back(NthWord(line, k));
            // Words past the last code are kept in words but get no value. A word that is no
            // number reads as 0, not as -99.
            if (static_cast<size_t>(k) <= row.size()) row[static_cast<size_t>(k - 1)] = TextToReal(w.back());
        }
        t.values.push_back(row);
        t.words.push_back(w);
        t.changed.emplace_back(row.size(), false);
        t.rowLine.push_back(static_cast<int>(i));
    }
    return t;
}

bool ReadFileA(const std::string& fileName, FileATable& table) {
    bool missing = false;
    const std::string path = OpenWithMessage(fileName, missing);
    // The caller's table is left as it was when the file is missing.
    if (missing) return false;
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    table = FileAFromText(s.str());
    return true;
}

// ---- writing

std::string FormatValue(double v) {
    // Six columns that begin with a blank, so that the words stay apart.
    char buf[32];
    // A value within 1e-9 of a whole number counts as whole, so that small rounding errors of the
    // arithmetic don't bring decimals.
    if (std::fabs(v - std::round(v)) >= 1e-9) {
        for (int d = 3; d >= 1; --d) {
            std::snprintf(buf, sizeof buf, "%.*f", d, v);
            // Decimals are dropped until the text fits: 12.346 is too long with three, and with
            // two becomes " 12.35".
            if (std::string(buf).size() <= 5) return std::string(6 - std::string(buf).size(), ' ') + buf;
        }
    }
    // Whole numbers come here, and also those too long with even one decimal: 1234.5 needs 6
    // characters and is written as "  1235". std::round takes halves away from zero, where printf
    // alone would give 1234.
    std::snprintf(buf, sizeof buf, "%.0f", std::round(v));
    const std::string s = buf;
    // A number of 6 or more characters still gets its blank and makes the column wider; cutting it
    // would change the value.
    return s.size() >= 6 ? " " + s : std::string(6 - s.size(), ' ') + s;
}

namespace {

// The width rule of FormatValue for text: "MDAT" becomes "  MDAT", and a word of 6 or more
// characters gets one blank in front.
std::string rightIn6(const std::string& s) { return s.size() >= 6 ? " " + s : std::string(6 - s.size(), ' ') + s; }

}  // namespace

// Works on a copy of the lines and leaves the table and its changed flags alone, so the same table
// can be saved again.
std::string FileAText(const FileATable& t, const std::string& experiment, const std::string& crop) {
    std::vector<std::string> lines = t.lines;
    const std::string title = "*EXP. DATA (A): ";
    for (int i = 0; i < t.headerLine; ++i) {
        std::string& l = lines[static_cast<size_t>(i)];
        if (l.rfind(title, 0) != 0) continue;
        const std::string rest = l.substr(title.size());
        const size_t end = rest.find(' ');
        // With experiment TEST01 and crop SB, a title followed by "OLD1MZ Trial" becomes the title
        // followed by "TEST01SB Trial". What follows the first word keeps its blank.
        l = title + experiment + crop + (end == std::string::npos ? "" : rest.substr(end));
    }
    std::vector<std::string> added;
    if (t.headerLine >= 0) {
        std::string& h = lines[static_cast<size_t>(t.headerLine)];
        // Whatever stands before TRNO in the line is kept. The codes are set anew even when no
        // value was changed.
        std::string header = h.substr(0, h.find("TRNO") + 4);
        for (const std::string& c : t.codes) header += rightIn6(c);
        h = header;
        for (size_t r = 0; r < t.values.size(); ++r) {
            const auto& ch = t.changed[r];
            // A row without a change keeps its line exactly, spacing included.
            if (std::find(ch.begin(), ch.end(), true) == ch.end()) continue;
            std::string row;
            for (size_t k = 0; k < t.values[r].size(); ++k) {
                // A column the line never had has no word to repeat, so its -99 is formatted like
                // a changed value.
                const bool asRead = !ch[k] && k < t.words[r].size();
                row += asRead ? rightIn6(t.words[r][k]) : FormatValue(t.values[r][k]);
            }
            // Replacing a line keeps all line numbers valid. Added rows wait in a list, because
            // inserting them here would shift the lines that rowLine still points to.
            if (t.rowLine[r] >= 0) lines[static_cast<size_t>(t.rowLine[r])] = row;
            else added.push_back(row);
        }
    }
    // Added treatments follow the last row.
    int after = t.headerLine;
    // The -1 of added rows never wins. With the header at 3 and rows at 4 and 5, the new lines go
    // in at 6; with no rows read, right below the header.
    for (const int l : t.rowLine) after = std::max(after, l);
    lines.insert(lines.begin() + (after + 1), added.begin(), added.end());
    std::string out;
    // The last line gets an end as well, even if the text read had none.
    for (const std::string& l : lines) out += l + (t.crlf ? "\r\n" : "\n");
    return out;
}

// Gives one label per code in the same order, so an index in the list shown is also an index into
// codes. That is why a code without an entry gets a text instead of being left out.
std::vector<std::string> VariableLabels(const FileATable& table, const SummaryCatalogue& catalogue) {
    std::vector<std::string> labels;
    for (const std::string& code : table.codes) {
        const std::string key = UpperCaseText(StripChars(code, 'B', ' '));
        const auto it = std::find_if(catalogue.begin(), catalogue.end(),
                                     [&](const SummaryEntry& e) { return e.code == key; });
        labels.push_back(it == catalogue.end() ? "Label not found" : it->shortName);
    }
    return labels;
}

// ---- the dialogs

namespace {

// TDialog closes a modal dialog by itself on cmOK and cmCancel. Commands of their own let these
// buttons act while the list stays up.
constexpr uint16_t cmAddTreatment = 120, cmDeleteTreatment = 121, cmAddVariable = 122, cmDeleteVariable = 123,
                   cmQuitTable = 124, cmSaveAndExit = 125;
constexpr uint8_t kSaveHistory = 101;

void centre(TDialog* d) {
    d->origin = {(TProgram::deskTop->size.x - d->size.x) / 2, (TProgram::deskTop->size.y - d->size.y) / 2};
}

// A list of texts to choose from; the index chosen, -1 when cancelled.
int chooseFrom(const std::string& title, const std::string& label, const std::vector<std::string>& texts) {
    auto d = std::make_unique<TDialog>(TRect(0, 0, 44, 19), title);
    centre(d.get());
    auto* bar = new TScrollBar(TRect(39, 3, 40, 15));
    d->insert(bar);
    auto* list = new TListBox(TRect(3, 3, 39, 15), 1, bar);
    TUnsortedStringCollection items;
    for (const auto& t : texts) items.insert(t);
    list->newList(&items);
    d->insert(list);
    d->insert(new TLabel(TRect(2, 2, 30, 3), label, list));
    d->insert(new TButton(TRect(8, 16, 20, 18), "O~K~", cmOK, bfDefault));
    d->insert(new TButton(TRect(23, 16, 35, 18), "~C~ancel", cmCancel, bfNormal));
    list->select();
    const uint16_t c = TProgram::deskTop->execView(d.get());
    // The list belongs to the dialog, which is still alive here, so its focus can be read after
    // the modal loop.
    return c == cmCancel ? -1 : list->focused;
}

// The variable list: its buttons act while it is up.
class VariableDialog : public TDialog {
  public:
    // The table, catalogue and file name are held by reference and have to outlive the dialog. A
    // save writes the new name into the caller's string.
    VariableDialog(FileATable& table, const SummaryCatalogue& catalogue, std::string& fileName,
                   const std::vector<std::string>& labels)
        : TDialog(TRect(0, 0, 48, 19), "Select Variable to Edit"), table_(table), catalogue_(catalogue),
          fileName_(fileName) {
        centre(this);
        auto* bar = new TScrollBar(TRect(24, 3, 25, 17));
        insert(bar);
        list = new TListBox(TRect(3, 3, 24, 17), 1, bar);
        for (const auto& l : labels) items_.insert(l);
        list->newList(&items_);
        insert(list);
        insert(new TLabel(TRect(2, 2, 20, 3), "~V~ariable", list));
        const struct {
            const char* text;
            uint16_t command;
        } buttons[] = {{"~E~dit", cmOK},           {"~A~dd treatment", cmAddTreatment},
                       {"~D~elete treatment", cmDeleteTreatment}, {"Add ~v~ariable", cmAddVariable},
                       {"Delete va~r~iable", cmDeleteVariable},   {"~Q~uit", cmQuitTable},
                       {"~S~ave and exit", cmSaveAndExit}};
        int y = 2;
        for (const auto& b : buttons) {
            // Seven buttons two rows high start at rows 2 to 14, so the last ends at 16 inside the
            // 19 rows of the dialog.
            insert(new TButton(TRect(27, y, 46, y + 2), b.text, b.command, b.command == cmOK ? bfDefault : bfNormal));
            y += 2;
        }
        list->select();
    }
    void handleEvent(TEvent& event) override;

    TListBox* list;
    // Tells EditFileATable to stop instead of going on to the values.
    bool leave = false;
    int addChoice = -1, deleteChoice = -1;

  private:
    bool saveSteps();
    FileATable& table_;
    const SummaryCatalogue& catalogue_;
    std::string& fileName_;
    TUnsortedStringCollection items_;
};

// The file dialog "Save file as" on the current name, then the details;
// writes the file.  False when cancelled or not written.
bool VariableDialog::saveSteps() {
    auto fd = std::make_unique<TFileDialog>(fileName_, "Save file as", "~N~ame", fdOKButton, kSaveHistory);
    if (TProgram::deskTop->execView(fd.get()) == cmCancel) return false;
    std::string chosen;
    fd->getFileName(chosen);
    // The new name is taken over at this point and stays, also when the next dialog is cancelled
    // or the write fails.
    fileName_ = chosen;
    const fs::path p(chosen);
    const std::string ext = p.extension().string();
    auto d = std::make_unique<TDialog>(TRect(0, 0, 64, 10), "File Save Details");
    centre(d.get());
    auto* name = new TInputLine(TRect(24, 2, 60, 3), 80);
    d->insert(name);
    d->insert(new TLabel(TRect(2, 2, 23, 3), "~E~xperiment name  :", name));
    auto* crop = new TInputLine(TRect(24, 4, 29, 5), 3);
    d->insert(crop);
    d->insert(new TLabel(TRect(2, 4, 23, 5), "~C~rop code        :", crop));
    d->insert(new TButton(TRect(18, 7, 30, 9), "~O~k", cmOK, bfDefault));
    d->insert(new TButton(TRect(33, 7, 45, 9), "Es~c~", cmCancel, bfNormal));
    name->setText(p.stem().string());
    // The crop code of the file's extension (".SBA": SB).
    crop->setText(ext.size() >= 3 ? UpperCaseText(ext.substr(1, 2)) : "MZ");
    name->select();
    if (TProgram::deskTop->execView(d.get()) == cmCancel) return false;
    const std::string text = FileAText(table_, name->data, crop->data);
    // A failed write returns false, and handleEvent then keeps the dialog up with the table
    // unchanged, so the user can try again.
    if (dos::writeWholeText(dos::resolveForWrite(fileName_), text) != dos::WriteResult::Ok) {
        messageBox(mfError | mfOKButton, "Error writing file %s.", fileName_.c_str());
        return false;
    }
    return true;
}

void VariableDialog::handleEvent(TEvent& event) {
    if (event.what == evBroadcast && event.message.command == cmListItemSelected) {
        endModal(cmOK);  // a double click edits
        clearEvent(event);
        return;
    }
    // The base class goes first: it handles the closing commands and clears what it has used, so
    // such an event no longer is an evCommand below.
    TDialog::handleEvent(event);
    if (event.what != evCommand) return;
    switch (event.message.command) {
        case cmAddTreatment: {
            const int t = table_.treatments();
            // The character 3 centres a line in the message box. It has to stand in a literal
            // apart from "Add", since A and d are hex digits and would be read as part of the
            // escape.
            const std::string q = "\x03" + std::to_string(t) + " treatments are currently defined.\n\x03" +
                                  "Add treatment # " + std::to_string(t + 1) + "?";
            if (messageBox(q, mfConfirmation | mfYesButton | mfNoButton) == cmYes) table_.addTreatment();
            break;
        }
        case cmDeleteTreatment: messageBox("Del trt! ", mfInformation | mfOKButton); break;
        case cmAddVariable: {
            messageBox("Add var!", mfInformation | mfOKButton);
            std::vector<std::string> texts;
            for (const auto& e : catalogue_) texts.push_back(e.description);
            addChoice = chooseFrom("Select Variable to Add", "~S~ummary variable:", texts);
            break;
        }
        case cmDeleteVariable: {
            messageBox("Del var!", mfInformation | mfOKButton);
            deleteChoice = chooseFrom("Select Variable to Delete", "~S~ummary variable:", VariableLabels(table_, catalogue_));
            break;
        }
        case cmQuitTable: {
            const uint16_t a = messageBox("Exit without saving changes?", mfConfirmation | mfYesNoCancel);
            // Yes leaves at once. No saves first and leaves only when the file was written. Cancel
            // goes back to the list.
            if (a == cmYes || (a == cmNo && saveSteps())) {
                leave = true;
                endModal(cmCancel);
            }
            break;
        }
        case cmSaveAndExit:
            if (saveSteps()) {
                leave = true;
                endModal(cmCancel);
            }
            break;
        // Other commands return without clearEvent, so they are not marked as handled.
        default: return;
    }
    clearEvent(event);
}

// The values of variable k (1-based) a page of treatments at a time.
void editValues(FileATable& table, int k) {
    // Leaves 4 rows for frame and buttons. With a desktop of 23 rows a page holds 19, so 25
    // treatments make pages of 19 and 6. The minimum of 1 keeps the loop advancing.
    const int rowsPerPage = std::max(1, TProgram::deskTop->size.y - 4);
    for (int first = 0; first < table.treatments(); first += rowsPerPage) {
        const int n = std::min(rowsPerPage, table.treatments() - first);
        // Up to 4 inputs share the smallest height, 8, where the buttons start at row 5, just
        // below the last input.
        const int height = std::max(n + 4, 8);
        auto d = std::make_unique<TDialog>(TRect(10, 2, 70, 2 + height), "Edit FileA Data");
        std::vector<TInputLine*> inputs;
        std::vector<std::string> shown;
        for (int i = 0; i < n; ++i) {
            const int row = first + i;
            auto* in = new TInputLine(TRect(26, i + 1, 38, i + 2), 11);
            char text[32];
            // Only two decimals are shown: 1.234 appears as 1.23. Comparing texts below, not
            // numbers, keeps the hidden digits of a value nobody touched.
            std::snprintf(text, sizeof text, "%10.2f", table.values[static_cast<size_t>(row)][static_cast<size_t>(k)]);
            in->setText(text);
            d->insert(new TLabel(TRect(10, i + 1, 25, i + 2), "Treatment #" + std::to_string(row + 1) + ":", in));
            d->insert(in);
            inputs.push_back(in);
            shown.push_back(in->data);  // as the line holds it
        }
        d->insert(new TButton(TRect(18, height - 3, 28, height - 1), "~O~k", cmOK, bfDefault));
        d->insert(new TButton(TRect(32, height - 3, 42, height - 1), "Es~c~", cmCancel, bfNormal));
        inputs.front()->select();
        // Ends the editing of this variable. Pages already confirmed with OK keep their changes.
        if (TProgram::deskTop->execView(d.get()) == cmCancel) return;
        for (int i = 0; i < n; ++i) {
            // A text left as shown keeps the value; a number above 0 replaces it.
            if (inputs[static_cast<size_t>(i)]->data == shown[static_cast<size_t>(i)]) continue;
            // The text is padded to 10 columns, and TextToReal would read the leading blanks as no
            // number.
            const double v = TextToReal(StripChars(inputs[static_cast<size_t>(i)]->data, 'B', ' '));
            if (v > 0) table.setValue(first + i, k, v);
        }
    }
}

}  // namespace

void EditFileATable(FileATable& table, const SummaryCatalogue& catalogue, std::string& fileName) {
    // Computed once, since no dialog changes the codes.
    const std::vector<std::string> labels = VariableLabels(table, catalogue);
    int focused = 0;
    for (;;) {
        VariableDialog d(table, catalogue, fileName, labels);
        // Goes back to the variable edited last; the limits keep the index inside the list, or at
        // 0 when the table has no variables.
        d.list->focusItem(std::min(focused, std::max(0, table.variables() - 1)));
        const uint16_t c = TProgram::deskTop->execView(&d);
        focused = d.list->focused;
        if (c == cmCancel || d.leave) return;
        // The list counts from 0 and column 0 is the treatment number, hence the 1 added.
        if (table.variables() > 0) editValues(table, focused + 1);
    }
}

}  // namespace editors
