/*
 * Lets the user tick variables from the output files of several types and plot them together. The
 * ticks are bit masks by type and page, which can be kept in USER.VAR; rebuilding turns them into
 * the reader's UserVarTable and UserVarPlace, two lists that share one index. The series reader
 * then uses each place to find the right file and column, so the table has to be built before any
 * series is read. The last part lists the loaded series as text for a file or a printer.
 */
#include "uservars.hpp"

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <memory>
#include <sstream>

#include "dos/dos.hpp"
#include "frame.hpp"
#include "ini.hpp"
#include "options.hpp"
#include "pagedlg.hpp"
#include "reader.hpp"
#include "select.hpp"
#include "state.hpp"
#include "tv/tv.hpp"

namespace mirplot {

using namespace tv;
namespace fs = std::filesystem;

namespace {

inline constexpr uint16_t cmUserOk = 190, cmUserReset = 191, cmUserSave = 192;

// Strips spaces only, not tabs, and gives an empty string when there is nothing else.
std::string trimmed(const std::string& s) {
    const size_t a = s.find_first_not_of(' ');
    if (a == std::string::npos) return "";
    return s.substr(a, s.find_last_not_of(' ') - a + 1);
}

// A file's first header line has a CDAY column after the date.
bool headerHasCday(const std::string& file) {
    auto f = TextStream::open(file);
    // A file that cannot be opened or has no date header counts as having no CDAY column.
    if (!f || !f->FindLineWith("@DATE")) return false;
    std::istringstream words(f->readLine());
    for (std::string w; words >> w;) {
        if (w == "CDAY") return true;
    }
    return false;
}

// The variables of a type that can hold marks.
int markable(const CombinedList& list, int type) {
    // Variables past the last page have no bit in the marks, so they are left out of the dialog.
    return std::min(static_cast<int>(list.vars[static_cast<size_t>(type)].size()), UserPages * PageSize);
}

// Rounds up, so PageSize + 1 variables need two pages. A type without variables still has page 1,
// which lets the dialog step through it.
int lastPage(const CombinedList& list, int type) {
    return std::max(1, (markable(list, type) + PageSize - 1) / PageSize);
}

fs::path userVarPath(const ProgramState& st) {
    const dos::Located f = dos::locate((st.programDir / "USER.VAR").string());
    return f.path;
}

}  // namespace

// Writes one line for each page with one number for each type; both indexes count from 1. A 5 as
// the second number of the first line marks columns 1 and 3 of type 2, since 5 is bits 0 and 2.
std::string UserVarText(const UserMarks& marks) {
    std::string text;
    for (int page = 1; page <= UserPages; ++page) {
        for (int t = 1; t <= UserTypes; ++t) {
            if (t > 1) text += ' ';
            text += std::to_string(marks[static_cast<size_t>(t)][static_cast<size_t>(page)]);
        }
        text += '\n';
    }
    return text;
}

bool WriteUserVarFile(const fs::path& file, const UserMarks& marks) {
    std::vector<std::string> lines;
    std::istringstream in(UserVarText(marks));
    for (std::string l; std::getline(in, l);) lines.push_back(l);
    return dos::writeTextLines(file, lines);
}

// Gives either a full set of marks or nothing: a missing file, a short line or a number outside 0
// to 65535 rejects it all. Whatever follows the expected numbers is ignored.
std::optional<UserMarks> ReadUserVarFile(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) return std::nullopt;
    UserMarks marks{};
    for (int page = 1; page <= UserPages; ++page) {
        std::string line;
        if (!std::getline(in, line)) return std::nullopt;
        // Each line is parsed on its own, so a missing number fails instead of being taken from
        // the next line. The carriage return left by binary mode counts as white space here.
        std::istringstream words(line);
        for (int t = 1; t <= UserTypes; ++t) {
            // Read as a signed long so that a negative number is seen as such and the range check
            // can come before the narrowing.
            long v = 0;
            if (!(words >> v) || v < 0 || v > 0xFFFF) return std::nullopt;
            marks[static_cast<size_t>(t)][static_cast<size_t>(page)] = static_cast<uint16_t>(v);
        }
    }
    return marks;
}

// Turns marks into the table in the order of type, page and bit. It returns false only when a
// further valid mark meets a full table, so exactly UserVarMax marks still give true. The marks
// themselves are not changed.
bool RebuildUserTable(ProgramState& st, const CombinedList& list, const UserMarks& marks) {
    ReaderState& rd = st.reader;
    rd.UserVarTable.clear();
    rd.UserVarPlace.clear();
    for (int t = 1; t <= UserTypes; ++t) {
        const auto& vars = list.vars[static_cast<size_t>(t)];
        for (int page = 1; page <= UserPages; ++page) {
            for (int k = 1; k <= PageSize; ++k) {
                if (!((marks[static_cast<size_t>(t)][static_cast<size_t>(page)] >> (k - 1)) & 1u)) continue;
                // Bit 0 of page 2 is column PageSize + 1 of the type's file.
                const int column = (page - 1) * PageSize + k;
                // Marks may come from a file saved when the type had more variables. Such a mark
                // is skipped and does not use up room in the table.
                if (column > static_cast<int>(vars.size())) continue;
                if (static_cast<int>(rd.UserVarTable.size()) == UserVarMax) {
                    // The early return needs its own count, as the line after the loops is not
                    // reached.
                    st.userVariableCount = UserVarMax;
                    return false;
                }
                VarEntry v = vars[static_cast<size_t>(column - 1)];
                // Shortens the copy only; the combined list keeps the full description.
                v.description = v.description.substr(0, 35);
                rd.UserVarTable.push_back(v);
                // Must be added in step with the table, because a series number is used as the
                // index into both.
                rd.UserVarPlace.push_back({column, t});
            }
        }
    }
    st.userVariableCount = static_cast<int>(rd.UserVarTable.size());
    return true;
}

// The reverse of RebuildUserTable: makes marks from the current table, so that the dialog opens
// with the earlier choice ticked.
UserMarks MarksOfUserTable(const ProgramState& st, const CombinedList& list) {
    UserMarks marks{};
    const ReaderState& rd = st.reader;
    for (size_t i = 0; i < rd.UserVarTable.size() && i < rd.UserVarPlace.size(); ++i) {
        // A variable is marked again when some file of the list still has its code.
        bool known = false;
        for (int t = 1; t <= UserTypes && !known; ++t) {
            for (const VarEntry& v : list.vars[static_cast<size_t>(t)]) known = known || v.code == rd.UserVarTable[i].code;
        }
        const UserPlace& at = rd.UserVarPlace[i];
        // The range test also protects the array indexes computed from the place below.
        if (!known || at.column < 1 || at.column > UserPages * PageSize || at.type < 1 || at.type > UserTypes) continue;
        // Column PageSize + 1 goes to page 2, bit 0. The bit is ORed in because several variables
        // can share a page.
        marks[static_cast<size_t>(at.type)][static_cast<size_t>((at.column - 1) / PageSize + 1)] |=
            static_cast<uint16_t>(1u << ((at.column - 1) % PageSize));
    }
    return marks;
}

// Collects the variables of each type, then shows one page at a time until the user leaves with
// Esc. Ticks are gathered in local marks and reach the reader's table only through Ok, Save or
// retrieving the default set.
void DefineUserVariables(MirplotApp& app, ProgramState& st) {
    if (FileExistsOrWarn(st, (st.programDir / "DATA.CDE").string(), 9, 3)) return;
    st.userVariableMode = true;
    TWindow* progress = app.showProgress("Retrieving\navailable variables");
    CombinedList list;
    for (int t = 1; t <= UserTypes; ++t) {
        // Type 7 takes part only when a file was picked. A skipped type keeps an empty list and
        // shows a page without boxes.
        if (t == 7 && !st.selectedFilePicked) continue;
        st.plot.PlotType = static_cast<int16_t>(t);
        if (FileExistsOrWarn(st, OutputFileName(st, t), 1, 1)) continue;
        ScanRuns(st, 9, 1, t);
        // Copied at once, since the scan of the next type uses the same reader table.
        list.vars[static_cast<size_t>(t)] = st.reader.OutputVarTable;
    }
    app.closeProgress(progress);
    // Takes the result of RebuildUserTable, where false means that some marks found no room.
    const auto warnSixteenth = [&](bool allTaken) {
        if (allTaken) return;
        if (st.settings.sound) ErrorBeep();
        messageBox("Only the first 15 variables are selected!", mfWarning | mfOKButton);
    };
    UserMarks marks = st.userVariableCount > 0 ? MarksOfUserTable(st, list) : UserMarks{};
    const fs::path file = userVarPath(st);
    if (dos::locate(file.string()).exists &&
        messageBox("Retrieve the default set of user selected variables?", mfConfirmation | mfYesButton | mfNoButton) ==
            cmYes) {
        // If the file cannot be read as marks, the ticks from the current table stay as they were.
        if (auto read = ReadUserVarFile(file)) {
            marks = *read;
            warnSixteenth(RebuildUserTable(st, list, marks));
        } else {
            if (st.settings.sound) ErrorBeep();
            messageBox("The file " + dos::toDos(file) + " does not hold three lines of seven numbers.",
                       mfError | mfOKButton);
        }
    }
    int type = 1, page = 1;
    for (;;) {
        // The dialog is built anew on each pass, so the right-hand column shows the table as the
        // last command left it.
        auto d = std::make_unique<PagedDialog>(TRect(0, 0, 80, 23), "User-Selected - (" + TypeName(type) + ")", true,
                                               std::vector<uint16_t>{cmPrevPage, cmNextPage, cmUserOk, cmUserReset, cmUserSave});
        d->options |= ofCentered;
        const auto& vars = list.vars[static_cast<size_t>(type)];
        std::vector<std::string> onPage, chosen;
        // Page 2 starts at index PageSize, and the last page ends with the variables that can be
        // marked.
        for (int i = (page - 1) * PageSize; i < std::min(markable(list, type), page * PageSize); ++i) {
            onPage.push_back(vars[static_cast<size_t>(i)].description);
        }
        for (const VarEntry& v : st.reader.UserVarTable) chosen.push_back(v.description);
        // Stays null on a page without variables, which is why it is tested again after the dialog
        // has run.
        TCheckBoxes* boxes = nullptr;
        if (TSItem* head = itemChain(onPage)) {
            boxes = new TCheckBoxes(TRect(2, 3, 40, 3 + static_cast<int>(onPage.size())), head);
            // Box i uses bit i, the same layout as the marks, so the value can be copied both ways
            // as it is.
            boxes->value = marks[static_cast<size_t>(type)][static_cast<size_t>(page)];
            d->insert(boxes);
            d->insert(new TLabel(TRect(2, 2, 13, 3), "Variables", boxes));
        }
        if (TSItem* head = itemChain(chosen)) {
            auto* shown = new TCheckBoxes(TRect(41, 3, 78, 3 + static_cast<int>(chosen.size())), head);
            // Ticks every box: three variables give (1 << 3) - 1 = 7. This value is not read back,
            // so changes in this column have no effect.
            shown->value = (1u << chosen.size()) - 1;
            d->insert(shown);
            d->insert(new TLabel(TRect(41, 2, 56, 3), "User-Selected", shown));
        }
        d->insert(new TButton(TRect(2, 19, 14, 21), "~P~revious", cmPrevPage, bfNormal));
        d->insert(new TButton(TRect(15, 19, 25, 21), "~N~ext", cmNextPage, bfNormal));
        d->insert(new TButton(TRect(27, 19, 37, 21), "~O~k", cmUserOk, bfDefault));
        d->insert(new TButton(TRect(38, 19, 48, 21), "Es~c~", cmCancel, bfNormal));
        d->insert(new TButton(TRect(49, 19, 59, 21), "~R~eset", cmUserReset, bfNormal));
        d->insert(new TButton(TRect(60, 19, 70, 21), "~S~ave", cmUserSave, bfNormal));
        d->selectNext(false);
        const uint16_t r = TProgram::deskTop->execView(d.get());
        // Must come before the switch, which may change type and page; otherwise the ticks would
        // be stored under the wrong page.
        if (boxes) marks[static_cast<size_t>(type)][static_cast<size_t>(page)] = static_cast<uint16_t>(boxes->value);
        switch (r) {
            case cmNextPage:
                // Moves on to the first page of the next type after the last page, and stays put
                // at the very end.
                if (page < lastPage(list, type)) {
                    ++page;
                } else if (type < UserTypes) {
                    ++type;
                    page = 1;
                }
                break;
            case cmPrevPage:
                if (page > 1) {
                    --page;
                } else if (type > 1) {
                    --type;
                    // Going back enters the earlier type at its last page, so Previous retraces
                    // the path of Next.
                    page = lastPage(list, type);
                }
                break;
            case cmUserOk:
                // Ok takes the ticks over but does not close the dialog; it starts again at the
                // first page with the new choice shown.
                warnSixteenth(RebuildUserTable(st, list, marks));
                type = page = 1;
                break;
            case cmUserReset:
                // Both lists and the count are cleared together to keep them in step. USER.VAR is
                // not touched.
                st.reader.UserVarTable.clear();
                st.reader.UserVarPlace.clear();
                st.userVariableCount = 0;
                marks = UserMarks{};
                type = page = 1;
                break;
            case cmUserSave:
                if (messageBox("Save the selected variables as the default user selected set?",
                               mfConfirmation | mfYesButton | mfNoButton) == cmYes) {
                    // Saving also takes the ticks over as Ok does. The file receives the complete
                    // marks, even those that found no room in the table.
                    warnSixteenth(RebuildUserTable(st, list, marks));
                    type = page = 1;
                    if (!WriteUserVarFile(file, marks)) {
                        if (st.settings.sound) ErrorBeep();
                        messageBox("Could not write the file " + dos::toDos(file) + ".", mfError | mfOKButton);
                    }
                }
                break;
            default:
                // Ticks made since the last Ok or Save are dropped here, while the table stays as
                // last built.
                st.userVariableMode = false;
                return;
        }
    }
}

// Here plotVar and xVariable are numbers in the user table, but the series reader wants a column
// of one file. Each number is swapped for its column during the call and then put back: with
// variable 4 at column 12 of type 2, plotVar is 12 while the file of type 2 is read.
void ReadUserVariableSeries(ProgramState& st) {
    ReaderState& rd = st.reader;
    PlotState& p = st.plot;
    const int n = p.seriesCount, xVariable = p.xVariable;
    const int count = static_cast<int>(std::min(rd.UserVarTable.size(), rd.UserVarPlace.size()));
    // Each series is read alone from its own file, by its column there:
    // the variable table of another file must not lend it soil layers.
    const std::vector<VarEntry> table = rd.OutputVarTable;
    const std::string slot1 = rd.slots[1];
    const bool cday = rd.cday;
    rd.OutputVarTable.clear();
    for (int s = 1; s <= n; ++s) {
        const int v = p.plotVar[static_cast<size_t>(s)];
        // Cleared before the range check, so a series with an invalid variable number ends up
        // empty rather than keeping old points.
        p.SimCount[static_cast<size_t>(s)] = 0;
        if (v < 1 || v > count) continue;
        const UserPlace at = rd.UserVarPlace[static_cast<size_t>(v - 1)];
        const std::string file = OutputFileName(st, at.type);
        rd.slots[static_cast<size_t>(at.type + 1)] = file;
        rd.slots[1] = file;
        rd.cday = headerHasCday(file);
        p.plotVar[static_cast<size_t>(s)] = at.column;
        p.seriesCount = s;
        p.xVariable = -99;
        ReadSimulatedSeries(st, s);
        // The user's numbers are restored before the X values are read, and before the next series
        // looks up its own.
        p.plotVar[static_cast<size_t>(s)] = v;
        p.seriesCount = n;
        p.xVariable = xVariable;
        if (p.xNotTime && xVariable >= 1 && xVariable <= count) {
            const UserPlace x = rd.UserVarPlace[static_cast<size_t>(xVariable - 1)];
            const std::string xFile = OutputFileName(st, x.type);
            // The words to pass behind the date: CDAY, then the columns before it.
            ReadXSeries(st, s, xFile, p.plotRun[static_cast<size_t>(s)], x.column - 1 + (headerHasCday(xFile) ? 1 : 0));
        }
    }
    // The reader's table, first slot and CDAY flag go back to what they were before the loop.
    rd.OutputVarTable = table;
    rd.slots[1] = slot1;
    rd.cday = cday;
}

// Lists up to six series, first all simulated pairs and then all observed ones. The result is
// empty when no series has points; otherwise two heading lines come before the rows.
std::vector<std::string> XYDataLines(const ProgramState& st) {
    const PlotState& p = st.plot;
    const auto& vars = CurrentVariables(st);
    const int n = std::clamp(p.seriesCount, 0, 6);
    int rows = 0;
    for (int s = 1; s <= n; ++s) {
        // The longest series sets the number of rows.
        rows = std::max({rows, p.SimCount[static_cast<size_t>(s)], p.ObsCount[static_cast<size_t>(s)]});
    }
    std::vector<std::string> lines;
    if (rows == 0) return lines;
    const auto code = [&](int s) {
        const int v = p.plotVar[static_cast<size_t>(s)];
        // An invalid variable number gives an empty code, so the column remains but has no name.
        return v >= 1 && v <= static_cast<int>(vars.size()) ? vars[static_cast<size_t>(v - 1)].code : std::string();
    };
    std::string head, labels;
    for (int pass = 0; pass < 2; ++pass) {
        for (int s = 1; s <= n; ++s) {
            head += " Day      " + code(s);
            const std::string k = std::to_string(s);
            labels += pass == 0 ? "  X" + k + "        Y" + k : " OX" + k + "       OY" + k;
        }
    }
    // Rows exist only if there is at least one series, so the heading is not empty here and its
    // leading blank can be overwritten.
    head[0] = '@';
    labels.replace(0, 3, "@ X");
    lines.push_back(head);
    lines.push_back(labels);
    for (int k = 0; k < rows; ++k) {
        std::string row;
        for (int pass = 0; pass < 2; ++pass) {
            for (int s = 1; s <= n; ++s) {
                const size_t i = static_cast<size_t>(s);
                const int have = pass == 0 ? p.SimCount[i] : p.ObsCount[i];
                if (k < have) {
                    const float x = pass == 0 ? p.SimX[i][static_cast<size_t>(k)] : p.ObsX[i][static_cast<size_t>(k)];
                    const float y = pass == 0 ? p.SimY[i][static_cast<size_t>(k)] : p.ObsY[i][static_cast<size_t>(k)];
                    char cell[64];
                    // X is cut to a whole number and Y gets three decimals: 123.9 and 4.5 give "
                    // 123     4.500", 14 characters wide.
                    std::snprintf(cell, sizeof cell, "%4ld%10.3f", static_cast<long>(x), static_cast<double>(y));
                    row += cell;
                } else {
                    // Matches the 4 + 10 characters of a filled cell, so later columns stay
                    // aligned when a series has run out.
                    row += std::string(14, ' ');
                }
            }
        }
        lines.push_back(row);
    }
    return lines;
}

// Asks for the destination, with the printer preselected, and writes the listing to a file in both
// cases.
void PrintXYData(ProgramState& st) {
    auto d = std::make_unique<TDialog>(TRect(0, 0, 64, 13), "Print XY Data");
    d->options |= ofCentered;
    auto* where = new TRadioButtons(TRect(3, 3, 40, 5), itemChain({"Print data to ~f~ile", "Print data to ~p~rinter"}));
    where->value = 1;
    d->insert(where);
    d->insert(new TLabel(TRect(2, 2, 22, 3), "Print Destination", where));
    auto* path = new TInputLine(TRect(3, 7, 61, 8), 81);
    path->setText(st.dataPath + "XYOUT.DAT");
    d->insert(path);
    d->insert(new TLabel(TRect(2, 6, 24, 7), "~O~utput File Path:", path));
    d->insert(new TButton(TRect(16, 10, 26, 12), "~O~k", cmOK, bfDefault));
    d->insert(new TButton(TRect(36, 10, 46, 12), "Es~c~", cmCancel, bfNormal));
    d->selectNext(false);
    if (TProgram::deskTop->execView(d.get()) != cmOK) return;
    std::vector<std::string> lines = XYDataLines(st);
    const bool printer = where->value == 1;
    // The printer's copy is a file in the data directory, handed to the print program.
    const std::string name = printer ? st.dataPath + "XYOUT.PRN" : trimmed(path->data);
    // The form feed makes the printer eject the last page; a listing meant for a file does not get
    // it.
    if (printer) lines.push_back("\f");
    const fs::path file = dos::resolveForWrite(name);
    // Only a typed path can be empty, as the printer's name is built from a fixed file name.
    if (name.empty() || !dos::writeTextLines(file, lines)) {
        if (st.settings.sound) ErrorBeep();
        messageBox("Could not write the file " + name + ".", mfError | mfOKButton);
        return;
    }
    if (!printer) return;
    switch (dos::handToPrintProgram(file)) {
        case dos::PrintHandOver::NotSet:
            messageBox("No print program is set (VORTA_PRINT): the listing is in " + dos::toDos(file) + ".",
                       mfInformation | mfOKButton);
            break;
        case dos::PrintHandOver::Failed:
            if (st.settings.sound) ErrorBeep();
            // This relies on VORTA_PRINT being set, since a string cannot be built from a null
            // pointer; the unset case has its own branch above.
            messageBox("Cannot start the print program " + std::string(std::getenv("VORTA_PRINT")) + ".",
                       mfError | mfOKButton);
            break;
        case dos::PrintHandOver::Started: break;
    }
}

}  // namespace mirplot
