#include "select.hpp"

#include <algorithm>
#include <array>
#include <cctype>
#include <filesystem>
#include <memory>

#include "dos/dos.hpp"
#include "frame.hpp"
#include "ini.hpp"
#include "reader.hpp"
#include "state.hpp"
#include "tv/tv.hpp"

namespace mirplot {

using namespace tv;
namespace fs = std::filesystem;

namespace {

std::string upper(std::string s) {
    for (char& c : s) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return s;
}

// A dialog that ends on the selection buttons, on PgUp and PgDn (as
// Previous and Next) and on a double click in a list (as Ok).
class ChoiceDialog : public TDialog {
  public:
    ChoiceDialog(const TRect& r, const std::string& aTitle, bool paged) : TDialog(r, aTitle), paged_(paged) {}
    void handleEvent(TEvent& event) override {
        if (event.what == evKeyDown && paged_ &&
            (event.keyDown.keyCode == kbPgDn || event.keyDown.keyCode == kbPgUp)) {
            endModal(event.keyDown.keyCode == kbPgDn ? cmNextPage : cmPrevPage);
            clearEvent(event);
            return;
        }
        TDialog::handleEvent(event);
        if (event.what == evCommand) {
            switch (event.message.command) {
                case cmPrevPage: case cmNextPage: case cmXVariable: case cmGraphIt: case cmResetMarks:
                case cmGraphOption:
                    endModal(event.message.command);
                    clearEvent(event);
                    break;
                default: break;
            }
        } else if (event.what == evBroadcast && event.message.command == cmListItemSelected) {
            endModal(cmOK);
            clearEvent(event);
        }
    }

  private:
    bool paged_;
};

// A list box dialog: the index chosen, -1 for Esc.
int listDialog(const std::string& title, const std::string& label, const std::vector<std::string>& items, int focus) {
    int width = 30;
    for (const auto& i : items) width = std::max(width, static_cast<int>(i.size()) + 8);
    width = std::min(std::max(width, static_cast<int>(title.size()) + 14), 76);
    const int rows = std::min(12, std::max(4, static_cast<int>(items.size())));
    auto d = std::make_unique<ChoiceDialog>(TRect(0, 0, width, rows + 7), title, false);
    d->options |= ofCentered;
    TCollection<std::string> list;
    for (const auto& i : items) list.insert(i);
    auto* bar = new TScrollBar(TRect(width - 4, 3, width - 3, 3 + rows));
    auto* box = new TListBox(TRect(3, 3, width - 4, 3 + rows), 1, bar);
    box->newList(&list);
    d->insert(bar);
    d->insert(box);
    d->insert(new TLabel(TRect(2, 2, 2 + cstrlen(label) + 1, 3), label, box));
    d->insert(new TButton(TRect(width / 2 - 12, rows + 4, width / 2 - 2, rows + 6), "~O~k", cmOK, bfDefault));
    d->insert(new TButton(TRect(width / 2 + 1, rows + 4, width / 2 + 11, rows + 6), "Es~c~", cmCancel, bfNormal));
    box->focusItemNum(std::clamp(focus, 0, std::max(0, static_cast<int>(items.size()) - 1)));
    d->selectNext(false);
    if (TProgram::deskTop->execView(d.get()) != cmOK || items.empty()) return -1;
    return box->focused;
}

// The menu item of a command in a menu tree.
TMenuItem* findItem(TMenu* menu, uint16_t command) {
    for (TMenuItem* p = menu ? menu->items : nullptr; p; p = p->next) {
        if (p->subMenu) {
            if (TMenuItem* q = findItem(p->subMenu, command)) return q;
        } else if (p->command == command) {
            return p;
        }
    }
    return nullptr;
}

}  // namespace

const std::vector<std::string>& CropNames() {
    static const std::vector<std::string> names = {
        "Default", "Aroids",  "Barley", "Cassava", "Dry Bean",  "Maize",     "Millet",  "Peanut", "Potato",
        "Rice",    "Sorghum", "Soybean", "Wheat",  "Sunflower", "Sugarcane", "Pasture", "Tomato", "Chickpea"};
    return names;
}

const std::vector<std::string>& CropCodes() {
    static const std::vector<std::string> codes = {"",   "AR", "BA", "CS", "BN", "MZ", "ML", "PN", "PT",
                                                   "RI", "SG", "SB", "WH", "SU", "SC", "G0", "TM", "CH"};
    return codes;
}

std::vector<std::string> SimulationResults(const std::string& dataDir, const std::string& crop) {
    std::vector<std::string> names;
    const auto dir = dos::findExisting(dataDir.empty() ? "." : dataDir);
    std::error_code ec;
    if (!dir || !fs::is_directory(*dir, ec)) return names;
    const std::string ext = "." + upper(crop) + "G";
    for (const auto& e : fs::directory_iterator(*dir, ec)) {
        if (!e.is_regular_file(ec)) continue;
        const std::string name = e.path().filename().string();
        const size_t dot = name.rfind('.');
        if (dot == std::string::npos || upper(name.substr(dot)) != ext || dot == 0) continue;
        names.push_back(name);
    }
    std::sort(names.begin(), names.end(), [](const std::string& a, const std::string& b) { return upper(a) < upper(b); });
    if (names.size() > 100) names.resize(100);
    for (std::string& n : names) n = n.substr(0, std::min<size_t>(8, n.rfind('.')));
    return names;
}

std::string ShortFileName(const std::string& name) {
    if (name.size() <= 17) return name;
    const size_t slash = name.find_last_of("\\/");
    if (slash == std::string::npos) return name;
    const std::string drive = name.size() >= 2 && name[1] == ':' ? name.substr(0, 2) : "";
    return drive + "\\...\\" + name.substr(slash + 1);
}

bool SelectSimulation(MirplotApp& /*app*/, ProgramState& st) {
    int crop = 0;
    for (;;) {
        crop = listDialog("Select Crop Code", "C~r~op", CropNames(), crop);
        if (crop < 0) return false;
        if (crop == 0) {
            st.defaultOutputNames = true;
            return true;
        }
        const std::string code = CropCodes()[static_cast<size_t>(crop)];
        const auto results = SimulationResults(st.dataPath, code);
        if (results.empty()) {
            // This message is told with its click whatever the sound setting.
            Click();
            messageBox("No previous simulation result available for this crop!", mfError | mfOKButton);
            continue;
        }
        const int r = listDialog("Select Simulation Result", "~S~imulation Result", results, 0);
        if (r < 0) continue;
        st.plot.cropCode = code;
        st.experimentCode = results[static_cast<size_t>(r)];
        st.defaultOutputNames = false;
        return true;
    }
}

bool SelectDataFile(MirplotApp& /*app*/, ProgramState& st) {
    auto d = std::make_unique<TFileDialog>("*.OUT", "Select Data File", "~D~ata File Name", fdOKButton, 1);
    const uint16_t r = TProgram::deskTop->execView(d.get());
    std::string name;
    if (r != cmCancel) d->getFileName(name);
    if (r == cmCancel || name.empty()) {
        st.selectedOutputFile = "None";
        st.selectedFilePicked = false;
    } else {
        st.selectedOutputFile = dos::toDos(name);
        st.selectedFilePicked = true;
    }
    if (TProgram::menuBar) {
        if (TMenuItem* item = findItem(TProgram::menuBar->menu, cmSelectedFile)) {
            item->name = st.selectedFilePicked ? "~S~elected File... " + ShortFileName(st.selectedOutputFile)
                                               : "~S~elected file... (None)";
        }
    }
    return st.selectedFilePicked;
}

void TimeCourseDialog(MirplotApp& app, ProgramState& st, int type) {
    const bool fieldData = st.settings.plot == 'D';
    const std::string title = fieldData ? "FIELD DATA" : TypeName(type);
    st.plot.xVariable = -99;
    st.plot.xNotTime = false;
    if (fieldData) return;  // the field-data lists come with the observed-file reader
    TWindow* progress = app.showProgress("Retrieving\navailable variables and runs");
    const std::string catalogue = (st.programDir / "DATA.CDE").string();
    if (FileExistsOrWarn(st, catalogue, 9, 3) || FileExistsOrWarn(st, OutputFileName(st, type), 1, 1)) {
        app.closeProgress(progress);
        return;
    }
    ScanRuns(st, 9, 1, type);
    app.closeProgress(progress);

    std::vector<std::string> vars, runs;
    for (const VarEntry& v : st.reader.OutputVarTable) vars.push_back(v.description);
    for (const RunEntry& r : st.reader.RunTable) runs.push_back(r.title);
    const int entries = static_cast<int>(std::max(vars.size(), runs.size()));
    const bool paged = vars.size() > PageSize || runs.size() > PageSize;
    std::array<uint16_t, MaxPages + 1> varMarks{}, runMarks{};
    int page = 1;
    for (;;) {
        auto d = std::make_unique<ChoiceDialog>(TRect(0, 0, 80, 23), title, paged);
        d->options |= ofCentered;
        const auto items = [&](const std::vector<std::string>& all) {
            TSItem* head = nullptr;
            const int from = (page - 1) * PageSize;
            const int to = std::min(static_cast<int>(all.size()), page * PageSize);
            for (int i = to - 1; i >= from; --i) head = new TSItem(all[static_cast<size_t>(i)], head);
            return head;
        };
        TSItem* varItems = items(vars);
        TSItem* runItems = items(runs);
        TCheckBoxes* varBoxes = nullptr;
        TCheckBoxes* runBoxes = nullptr;
        if (varItems) {
            varBoxes = new TCheckBoxes(TRect(2, 3, 44, 18), varItems);
            varBoxes->value = varMarks[static_cast<size_t>(page)];
            d->insert(varBoxes);
            d->insert(new TLabel(TRect(2, 2, 13, 3), "Variables", varBoxes));
        }
        if (runItems) {
            runBoxes = new TCheckBoxes(TRect(45, 3, 78, 18), runItems);
            runBoxes->value = runMarks[static_cast<size_t>(page)];
            d->insert(runBoxes);
            d->insert(new TLabel(TRect(45, 2, 58, 3), "Run Numbers", runBoxes));
        }
        if (paged) {
            d->insert(new TButton(TRect(2, 19, 14, 21), "~P~revious", cmPrevPage, bfNormal));
            d->insert(new TButton(TRect(15, 19, 25, 21), "~N~ext", cmNextPage, bfNormal));
        }
        d->insert(new TButton(TRect(27, 19, 41, 21), "~X~ Variable", cmXVariable, bfNormal));
        d->insert(new TButton(TRect(42, 19, 52, 21), "~G~raph", cmGraphIt, bfDefault));
        d->insert(new TButton(TRect(53, 19, 63, 21), "~R~eset", cmResetMarks, bfNormal));
        d->insert(new TButton(TRect(64, 19, 75, 21), "~O~ption", cmGraphOption, bfNormal));
        // The Option button waits for a graph shown from this dialog.
        if (st.graphShown != 'E') TView::disableCommand(cmGraphOption);
        d->selectNext(false);
        const uint16_t r = TProgram::deskTop->execView(d.get());
        if (varBoxes) varMarks[static_cast<size_t>(page)] = static_cast<uint16_t>(varBoxes->value);
        if (runBoxes) runMarks[static_cast<size_t>(page)] = static_cast<uint16_t>(runBoxes->value);
        switch (r) {
            case cmPrevPage: page = std::max(1, page - 1); break;
            case cmNextPage:
                if (page * PageSize < entries && page < MaxPages) ++page;
                break;
            case cmResetMarks:
                varMarks.fill(0);
                runMarks.fill(0);
                page = 1;
                st.plot.xVariable = -99;
                st.plot.xNotTime = false;
                break;
            case cmGraphOption: app.graphLocalMenu(TPoint{30, 10}); break;
            case cmXVariable: case cmGraphIt: break;  // built with the plot engine
            default:
                st.plot.xVariable = -99;
                st.plot.xNotTime = false;
                return;
        }
    }
}

}  // namespace mirplot
