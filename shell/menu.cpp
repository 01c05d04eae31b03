/*
 * Draws the text screen and runs the menu bar with its pull-down menus, down to the record keys of
 * what is to be started. bar_loop calls the menu of the current title; a menu hands a table and a
 * callback to menu_loop, which shows the table through menu_select and passes the chosen index to
 * the callback. The callback opens a deeper menu or starts an item, then usually asks for the same
 * menu again. Results travel back as plain ints, so Left, Right and ESC from a top menu steer the
 * bar. draw_screen has to come before bar_loop, which redraws only titles.
 */
#include "shell/menu.hpp"

#include <array>
#include <cctype>
#include <filesystem>
#include <iterator>
#include <system_error>

#include "shell/setup.hpp"

namespace shell {

namespace {

// Must differ from -1, -2, 27 and the item indexes: menu_loop takes any other value from a
// callback as its own result and closes the menu for good.
constexpr int kAgain = -100;  // menu_loop: open the menu again
constexpr int kHelpRow = 21;
constexpr uint8_t kYellow = 14, kLightGrey = 7, kLightBlue = 9, kGreen = 2, kWhite = 15;
// Backgrounds are already in the high four bits (blue is 1 * 16), so OR-ing one with a foreground
// colour gives a whole attribute byte.
constexpr int kBlueBg = 16, kBlackBg = 0;

// The position is the title number in bar_loop: its switch, the % 5 arithmetic and the test for
// title 4 depend on this order and on there being five.
constexpr std::array<std::string_view, 5> kTitles{"DATA", "MODELS", "ANALYSES", "TOOLS", "SETUP/QUIT"};

// Takes the array by reference, so the length comes from the type; a pointer does not compile.
// Crop tables do not fit it either, which is why crop_list carries their lengths itself.
template <size_t N>
constexpr int count(const menu_item (&)[N]) {
    return static_cast<int>(N);
}

// Callbacks get the index in the table, not the hot key. Moving or inserting an entry in this or
// another menu table means changing the matching switch or key array too.
constexpr menu_item kData[] = {
    {'B', "Background", "Institutes, sites, and researchers; fields; and codes for data."},
    {'X', "Experiment", "Treatment, management, performance, etc. data for individual experiments."},
    {'G', "Genotype  ", "Cultivar, ecotype, and species information."},
    {'W', "Weather   ", "Daily and summary radiation, temperature, and rainfall data."},
    {'S', "Soil      ", "Soil physical and chemical characteristics."},
    {'P', "Pest      ", "Pest and disease characteristics."},
    {'E', "Economic  ", "Monetary aspects of inputs and outputs."},
};
constexpr menu_item kAnalyses[] = {
    {'S', "Seasonal  ", "Single-season simulation and analysis of crop management practices."},
    {'Q', "Sequence  ", "Multiple-season simulation and analysis of crop rotation practices."},
    {'P', "Spatial   ", "Spatial analysis of environmental and simulated data."},
};
constexpr menu_item kTools[] = {
    {'O', "Op.system ", "From DOS, type 'EXIT' to reenter VORTA v3.5"},
    {'D', "Disk.mngr ", "User installed disk manager."},
    {'E', "Editor    ", "User installed file editor."},
    {'S', "Sp.sheet  ", "User installed spread sheet program."},
};
constexpr menu_item kSetupQuit[] = {
    {'S', "Setup     ", "Modify VORTA v3.5 program and data setup information."},
    {'Q', "QUIT      ", "Exit the VORTA v3.5 Shell."},
};
constexpr menu_item kBackground[] = {
    {'G', "General   ", "List/edit information on institutes, sites and researchers."},
    {'F', "Fields    ", "List/edit information on fields."},
    {'C', "Codes     ", "View/edit information on codes, growth stages and data abbreviations."},
};
// The first four entries index the crop lists and also give the row offset of the menus below
// them; index 4 has no list and goes straight to a crop menu.
constexpr menu_item kCropGroups[] = {
    {'C', "Cereals   ", "Grain Cereal models, and associated output and input files."},
    {'L', "Legumes   ", "Grain legume models, and associated output and input files."},
    {'R', "Rootcrops ", "Root, storage root, tuber models, and associated files."},
    {'V', "Various   ", "Various other crop models, and associated files."},
    {'O', "Other     ", "User installed crop model, and associated files."},
};

// A crop of a crop list: its menu item with its model and crop data keys.
struct Crop {
    menu_item item;
    // The model key is used only by Simulate in the Models branch. The data key goes along with
    // most crop items, and its first two characters serve as the crop code in the Genotype branch.
    std::string_view model, data;
};
constexpr Crop kCereals[] = {
    {{'B', "Barley    ", "Access the barley model, and associated output and input files."}, "MBA", "BAD"},
    {{'M', "Maize     ", "Access the maize model, and associated output and input files."}, "MMZ", "MZD"},
    {{'P', "Millet    ", "Access the pearl millet model, and associated output and input files."}, "MML", "MLD"},
    {{'R', "Rice      ", "Access the flooded rice model, and associated output and input files."}, "MRI", "RID"},
    {{'S', "Sorghum   ", "Access the sorghum model, and associated output and input files."}, "MSG", "SGD"},
    {{'W', "Wheat     ", "Access the wheat model, and associated output and input files."}, "MWH", "WHD"},
};
constexpr Crop kLegumes[] = {
    {{'D', "Dry bean  ", "Access the dry bean model, and associated output and input files."}, "MBN", "BND"},
    {{'S', "Soybean   ", "Access the soybean model, and associated output and input files."}, "MSB", "SBD"},
    {{'P', "Peanut    ", "Access the peanut model, and associated output and input files."}, "MPN", "PND"},
    {{'C', "Chickpea  ", "Access the chickpea model, and associated output and input files."}, "MCH", "CHD"},
};
constexpr Crop kRootcrops[] = {
    {{'C', "Cassava   ", "Access the cassava model, and associated output and input files."}, "MCS", "CSD"},
    {{'P', "Potato    ", "Access the 'Irish' potato model, and associated output and input files."}, "MPT", "PTD"},
};
constexpr Crop kVarious[] = {
    {{'S', "Sugarcane ", "Access the Sugarcane model, and associated output and input files."}, "MSC", "SCD"},
    {{'T', "Tomato    ", "Access the Tomato model, and associated output and input files."}, "MTM", "TMD"},
    {{'U', "Sunflower ", "Access the Sunflower model, and associated output and input files."}, "MSU", "SUD"},
    {{'P', "Pasture   ", "Access the Pasture model, and associated output and input files."}, "MG0", "G0D"},
};

constexpr menu_item kExperimentCrop[] = {
    {'E', "Exp Detail", "Experiment details input files."},
    {'P', "Perform.  ", "Experiment performance files."},
    {'C', "Convert   ", "Convert v2.1 I/O files to v3.5 I/O files."},
};
constexpr menu_item kExpDetail[] = {
    {'C', "Create    ", "Create experiment details file data (file X)."},
    {'L', "List      ", "List experiment details file data (file X)."},
};
constexpr menu_item kPerform[] = {
    {'C', "Create    ", "Create performance data (files A/T)."},
    {'L', "List      ", "List performance data (files A/T)."},
    {'G', "Graph     ", "Graph performance data (files A/T)."},
};
constexpr menu_item kGenotypeCrop[] = {
    {'L', "List/Edit ", "List/edit the coefficient (cultivar, ecotype, species) or pedigree files."},
    {'A', "Append    ", "Append a new cultivar to an existing coefficient (CUL) file."},
    {'C', "Calculate ", "Calculate cultivar coefficients from experimental data."},
};
constexpr menu_item kWeather[] = {
    {'L', "List/Edit ", "List of weather data files, or view/edit individual files."},
    {'U', "Utilities ", "Daily weather data utilities."},
};
constexpr menu_item kSoil[] = {
    {'L', "List/Edit ", "List the soil (SOL) files, or view/edit individual files."},
    {'C', "Create    ", "Create new soil (SOL) files, or append new data to an existing file."},
    {'U', "Utilities ", "Graph soil profile data."},
};
constexpr menu_item kModelCrop[] = {
    {'C', "Create    ", "Create new experiment details files for simulation."},
    {'I', "Inputs    ", "List and review experiment input files; update sublist used by models."},
    {'S', "Simulate  ", "Choose experiments, change inputs if required, and then simulate."},
    {'O', "Outputs   ", "List and review experiment output files."},
    {'G', "Graphics  ", "Graphic display of output files."},
};
constexpr menu_item kGraphics[] = {
    {'G', "Graph     ", "Graph outputs - measured vs simulated or time course."},
    {'N', "Tarvo     ", "Display crop model nitrogen characteristics."},
};
// Shared by the seasonal, sequence and spatial menus, so a change of order affects the switches of
// both analysis_menu and spatial_menu.
constexpr menu_item kAnalysis[] = {
    {'C', "Create    ", "Create new analysis files."},
    {'I', "Inputs    ", "List and review analysis input files."},
    {'S', "Simulate  ", "Run the appropriate crop model(s) using a controlling 'driver' program."},
    {'O', "Outputs   ", "List and review analysis output files."},
    {'A', "Analyze   ", "Analyze model outputs."},
};
constexpr menu_item kSpatialCreate[] = {
    {'X', "Expedit   ", "Create new experiment details file."},
    {'S', "Spatial Cr", "Create spatial data file."},
};
constexpr menu_item kSpatialAnalyze[] = {
    {'G', "Geostats  ", "Geostatistics."},
    {'M', "Mapping   ", "Map Analyze."},
    {'S', "Summary   ", "Summary."},
};
constexpr menu_item kSetup[] = {
    {'D', "Data      ", "Data management programs, and paths to programs and data."},
    {'M', "Models    ", "Model names and paths, and paths to input files."},
    {'A', "Analyses  ", "Programs for generating and analyzing model outputs, and associated paths"},
    {'T', "Tools     ", "'Tools' programs and the paths to such programs."},
    {'S', "SAVE      ", "Save VORTA v3.5 program and data set up information."},
};

// Where each branch opens its crop groups, crop lists and crop menus
// (Experiment, Genotype, Models).
struct Branch {
    int groupsCol, groupsRow;
    int listCol, listRow;  // row of the first group's list; one row lower for each next group
    int cropCol, cropRow;  // likewise for the crop menus
    int otherCol, otherRow;
};
// Example: Legumes is group 1, so under Experiment its list opens at column 9, row 9 + 1 = 10, and
// a crop menu from it at column 13, row 11 + 1 = 12. "Other" opens its crop menu at column 9, row
// 13.
constexpr Branch kBranches[] = {
    {5, 7, 9, 9, 13, 11, 9, 13},
    {5, 8, 9, 10, 13, 12, 9, 14},
    {15, 4, 19, 6, 23, 8, 19, 10},
};
constexpr int kExperiment = 0, kGenotype = 1, kModels = 2;

// Writes 79 blanks from column 1 to the right edge, so nothing of a longer help line shows behind
// a shorter one. The colours stay light grey on black afterwards.
void blankHelpRow(Windows& w) {
    w.W_FGCOLOR(kLightGrey);
    w.W_BGCOLOR(kBlackBg);
    w.W_PUTABS(1, kHelpRow, std::string(79, ' '));
}

}  // namespace

// One attribute byte, which callers split with 0x0F and 0xF0. On a colour screen 14 | 16 = 30
// gives yellow on blue; otherwise 112 (0x70) gives foreground 0 on background 112, which is
// reverse video.
uint8_t Menus::highlight() const {
    return w_.colourScreen() ? static_cast<uint8_t>(kYellow | kBlueBg) : uint8_t{112};
}

void Menus::draw_title(int index, bool highlighted) {
    const std::string_view t = kTitles[static_cast<size_t>(index)];
    // Centres the title in its 15-column cell, which begins at 15 * index + 1. DATA gets 11 / 2 +
    // 0 + 1 = 6; SETUP/QUIT gets 5 / 2 + 60 + 1 = 63. bar_loop blanks the same cell, so both
    // formulas have to change together.
    const int col = (15 - static_cast<int>(t.size())) / 2 + 15 * index + 1;
    w_.W_FGCOLOR(highlighted ? (highlight() & 0x0F) : kLightGrey);
    w_.W_BGCOLOR(highlighted ? (highlight() & 0xF0) : kBlackBg);
    w_.W_PUTABS(col, 3, t);
}

void Menus::draw_screen() {
    w_.W_FGCOLOR(kWhite);
    w_.W_BGCOLOR(kBlueBg);
    w_.BORDER(0, 0, 80, 3, 2, true);
    w_.W_PUTABS(9, 1, "VORTA v3.5   Crop Simulation Suite   Menu Shell");
    w_.W_FGCOLOR(kLightBlue);
    w_.W_BGCOLOR(kBlackBg);
    // 0xC4 is the horizontal line of the DOS character set. Rows 20 and 22 frame the help row
    // between them.
    w_.W_PUTABS(0, 20, std::string(80, '\xC4'));
    w_.W_PUTABS(0, 22, std::string(80, '\xC4'));
    w_.W_FGCOLOR(kGreen);
    // Codes 0x18 to 0x1B are the four arrows of the DOS character set. The blank after each one
    // also ends the hex escape, which would otherwise swallow a following hex digit.
    w_.W_PUTABS(0, 23, " \x18 \x19 \x1A \x1B  moves through menu choices");
    w_.W_PUTABS(0, 24, " ESC      moves to higher menu level");
    w_.W_PUTABS(66, 24, "   VORTA v3.5");
    for (int i = 0; i < static_cast<int>(kTitles.size()); ++i) draw_title(i, false);
}

// Needs at least one item and `current` within 0 to count - 1, since items[current] is read
// unchecked. The window is left open for every result, so the caller has to remove it; menu_loop
// does so.
int Menus::menu_select(const menu_item* items, int current, int count, int col, int row, bool leaveSideways) {
    const int number = w_.W_DEF(16, count + 2, true);
    w_.W_OPEN(number, col, row, true, kLightGrey | kBlackBg, 1, kLightBlue, kBlackBg);
    // Highlighted, key and label are written in one colour as an unbroken bar; plain, the key is
    // yellow and the label grey. Both cover the same cells, so one drawing fully replaces the
    // other.
    const auto drawItem = [&](int i, bool high) {
        const menu_item& m = items[i];
        if (high) {
            w_.W_FGCOLOR(highlight() & 0x0F);
            w_.W_BGCOLOR(highlight() & 0xF0);
            w_.W_PRTXY(1, i, std::string(1, m.key) + " " + std::string(m.label));
            return;
        }
        w_.W_BGCOLOR(kBlackBg);
        w_.W_FGCOLOR(kYellow);
        w_.W_PRTXY(1, i, std::string(1, m.key) + " ");
        w_.W_FGCOLOR(kLightGrey);
        w_.W_PRTXY(3, i, m.label);
    };
    for (int i = 0; i < count; ++i) drawItem(i, false);
    for (;;) {
        drawItem(current, true);
        w_.W_FGCOLOR(kLightGrey);
        w_.W_BGCOLOR(kBlackBg);
        w_.W_PUTABS(1, kHelpRow, items[current].help);
        // Hot keys are stored in upper case, so a typed lower-case letter is raised before it is
        // compared.
        const int key = std::toupper(w_.W_GETKEY());
        // The flag belongs to the key just read, so it is kept before further calls on the window
        // object.
        const bool extended = w_.key_extended;
        blankHelpRow(w_);
        drawItem(current, false);
        // Extended keys are dealt with first and never reach the hot key search, because their
        // codes can equal those of letters. Unknown ones just redraw the item.
        if (extended) {
            if (leaveSideways && key == wkey::Left) return kMenuLeft;
            if (leaveSideways && key == wkey::Right) return kMenuRight;
            // Reached by Left and Right only when they do not leave the menu; they then act as Up
            // and Down. The ends do not wrap: with 7 items, Down on index 6 stays there.
            if ((key == wkey::Up || key == wkey::Left) && current > 0) --current;
            if ((key == wkey::Down || key == wkey::Right) && current < count - 1) ++current;
            continue;
        }
        if (key == wkey::Enter) break;
        if (key == wkey::Esc) return kMenuEsc;
        bool matched = false;
        // A hot key chooses at once, without Enter. The search does not stop at a match, so with a
        // duplicate key the last entry would win; keys have to be unique within a table.
        for (int i = 0; i < count; ++i) {
            if (items[i].key == key) {
                current = i;
                matched = true;
            }
        }
        if (matched) break;
    }
    // The help row is blank by now, but the chosen item is marked again so that it stays visible
    // beside a submenu opened from it.
    drawItem(current, true);
    return current;
}

// Closes the window on every path. Left, Right and ESC are returned without calling `run`. Because
// 27 means ESC, a table must have no more than 27 entries, or index 27 would be taken for it.
int Menus::menu_loop(const menu_item* items, int count, int col, int row, bool leaveSideways,
                     const std::function<int(int)>& run) {
    int last = 0;
    for (;;) {
        const int r = menu_select(items, last < 0 ? 0 : last, count, col, row, leaveSideways);
        if (r == kMenuEsc || r < 0) {
            w_.W_REMOVE();
            return r;
        }
        const int result = run(r);
        // Removed only after `run`, so the parent menu stays on screen under its submenus. Those
        // have closed their own windows by then, which keeps openings and removals nested.
        w_.W_REMOVE();
        if (result != kAgain) return result;
        last = r;
    }
}

// The single way from the menus to start_item. The item is a temporary that ends with this
// statement, so a Launcher that needs it later has to copy it.
void Menus::start(std::string programKey, std::string dataKey, std::string argument, bool confirmData,
                  bool analysis) {
    launcher_.start_item(MenuItem{std::move(programKey), std::move(dataKey), std::move(argument), confirmData, analysis});
}

// Only QUIT, or ESC while the last title is current, ends the loop. The menus called here return
// nothing but Left, Right or ESC, since their other items reopen them.
void Menus::bar_loop(const std::string& startDir) {
    int title = 0;
    for (;;) {
        w_.W_FGCOLOR(kLightGrey);
        w_.W_BGCOLOR(kBlackBg);
        w_.W_PUTABS(15 * title + 1, 3, std::string(15, ' '));
        draw_title(title, true);
        int value = 0;
        switch (title) {
            case 0: value = data_menu(); break;
            case 1: value = models_menu(); break;
            case 2: value = analyses_menu(); break;
            case 3: value = tools_menu(); break;
            default: value = setup_quit_menu(); break;
        }
        // Tested before the title is drawn plain and before the moves below, so ESC leaves the
        // shell only from SETUP/QUIT.
        if (title == 4 && value == kMenuEsc) break;
        draw_title(title, false);
        if (value == kMenuRight) {
            // Both directions wrap: from 4, Right gives 5 % 5 = 0; from 0, Left gives 4 % 5 = 4.
            // Adding 4 instead of subtracting 1 avoids a negative remainder.
            title = (title + 1) % 5;
        } else if (value == kMenuLeft) {
            title = (title + 4) % 5;
        } else if (value == kMenuEsc) {
            // ESC in another menu jumps to SETUP/QUIT, so from DATA it takes two presses to leave.
            title = 4;
        }
    }
    w_.W_FGCOLOR(kLightGrey);
    w_.W_BGCOLOR(kBlackBg);
    w_.W_SCROLL(false, 0);
    w_.W_GOTOXY(0, 0);
    // Started items can leave another directory current. With the error code, a start directory
    // that can no longer be entered raises no exception and is passed over.
    std::error_code ec;
    std::filesystem::current_path(startDir, ec);
}

int Menus::data_menu() {
    return menu_loop(kData, count(kData), 1, 4, true, [&](int i) {
        switch (i) {
            case 0:
                menu_loop(kBackground, count(kBackground), 5, 6, false, [&](int j) {
                    static constexpr std::string_view keys[][2] = {{"DDB", "BGD"}, {"DPF", "FID"}, {"DTB", "BGD"}};
                    start(std::string(keys[j][0]), std::string(keys[j][1]));
                    return kAgain;
                });
                break;
            // The result is dropped: Left or Right in the crop groups closes just that menu and
            // DATA opens again, whereas under MODELS the same result moves the bar.
            case 1: crop_groups(kExperiment, 5, 7); break;
            case 2: crop_groups(kGenotype, 5, 8); break;
            case 3:
                menu_loop(kWeather, count(kWeather), 5, 9, false, [&](int j) {
                    if (j == 0) start("DDW", "BGD");
                    else start("DWC", "WED");
                    return kAgain;
                });
                break;
            case 4:
                menu_loop(kSoil, count(kSoil), 5, 10, false, [&](int j) {
                    static constexpr std::string_view keys[][2] = {{"DDS", "BGD"}, {"DPT", "DPT"}, {"DTS", "SLD"}};
                    start(std::string(keys[j][0]), std::string(keys[j][1]));
                    return kAgain;
                });
                break;
            case 5: start("DPM", "PSD"); break;
            default: start("DDE", "ECD"); break;
        }
        return kAgain;
    });
}

int Menus::models_menu() {
    return crop_groups(kModels, 15, 4);
}

int Menus::crop_groups(int branch, int col, int row) {
    const Branch& b = kBranches[branch];
    return menu_loop(kCropGroups, count(kCropGroups), col, row, true, [&](int g) {
        if (g == 4) {
            crop_menu(branch, "MOT", "OTD", b.otherCol, b.otherRow);
        } else {
            crop_list(branch, g);
        }
        return kAgain;
    });
}

// `group` must be 0 to 3; crop_groups handles 4 itself. It selects the list and shifts both the
// list and the crop menus down by that many rows.
int Menus::crop_list(int branch, int group) {
    struct List {
        const Crop* crops;
        int count;
    };
    // The counts are written by hand and must follow the crop tables. A list longer than six also
    // needs a larger `items` array below.
    static constexpr List lists[] = {{kCereals, 6}, {kLegumes, 4}, {kRootcrops, 2}, {kVarious, 4}};
    const List& l = lists[group];
    menu_item items[6];
    // menu_loop wants plain menu items, so they are copied out of the crops. The text views still
    // point at literals, and `items` lives until menu_loop returns; entries past the count are not
    // set or read.
    for (int i = 0; i < l.count; ++i) items[i] = l.crops[i].item;
    const Branch& b = kBranches[branch];
    return menu_loop(items, l.count, b.listCol, b.listRow + group, false, [&](int c) {
        crop_menu(branch, l.crops[c].model, l.crops[c].data, b.cropCol, b.cropRow + group);
        return kAgain;
    });
}

// One crop's menu, with three different tables by branch. The model key matters only in the last
// one, though all callers pass it.
int Menus::crop_menu(int branch, std::string_view model, std::string_view cropData, int col, int row) {
    // The first two characters of the data key are the crop code: "MZD" gives "MZ". It becomes the
    // program argument for the second and third Genotype items.
    const std::string crop(cropData), code(cropData.substr(0, 2));
    if (branch == kExperiment) {
        return menu_loop(kExperimentCrop, count(kExperimentCrop), col, row, false, [&](int i) {
            if (i == 0) {
                menu_loop(kExpDetail, count(kExpDetail), col + 4, row + 1 + i, false, [&](int j) {
                    start(j == 0 ? "ASP" : "DTE", crop);
                    return kAgain;
                });
            } else if (i == 1) {
                // Placed four columns right and one row further down for each item: for Experiment
                // cereals (column 13, row 11) this second item opens its menu at column 17, row 11
                // + 1 + 1 = 13.
                menu_loop(kPerform, count(kPerform), col + 4, row + 1 + i, false, [&](int j) {
                    if (j == 0) start("DAT", crop);
                    else if (j == 1) start("DTP", crop, "1");
                    else start("DIS", crop);
                    return kAgain;
                });
            } else {
                start("DIM", crop);
            }
            return kAgain;
        });
    }
    if (branch == kGenotype) {
        return menu_loop(kGenotypeCrop, count(kGenotypeCrop), col, row, false, [&](int i) {
            if (i == 0) start("DDG", "CRD");
            else start(i == 1 ? "DFO" : "DCG", "CRD", code);
            return kAgain;
        });
    }
    return menu_loop(kModelCrop, count(kModelCrop), col, row, false, [&](int i) {
        switch (i) {
            case 0: start("ASP", crop); break;
            case 1: start("MIO", crop); break;
            case 2: {
                // The model's record is needed here to build the argument. With a negative index
                // nothing is started and the menu simply opens again; the test also guards the
                // cast to an unsigned index.
                const int at = profile_.find_key(model, &w_);
                if (at >= 0) start(std::string(model), crop, simulate_argument(profile_.table[static_cast<size_t>(at)]), true);
                break;
            }
            case 3: start("MLO", crop); break;
            default:
                menu_loop(kGraphics, count(kGraphics), col + 4, row + 6, false, [&](int j) {
                    if (j == 0) start("MGR", crop, {}, true);
                    else start("MTV", crop);
                    return kAgain;
                });
                break;
        }
        return kAgain;
    });
}

int Menus::analyses_menu() {
    return menu_loop(kAnalyses, count(kAnalyses), 30, 4, true, [&](int i) {
        if (i == 2) spatial_menu();
        else analysis_menu(34, 6 + i, i == 1);
        return kAgain;
    });
}

// Serves both seasonal and sequence analysis: the flag switches the data key and the programs of
// Simulate and Analyze, while the other three items share their programs.
int Menus::analysis_menu(int col, int row, bool sequence) {
    const std::string data = sequence ? "AQD" : "ASD";
    return menu_loop(kAnalysis, count(kAnalysis), col, row, false, [&](int i) {
        switch (i) {
            case 0: start("ASP", data); break;
            case 1: start("DTE", data); break;
            case 2: start(sequence ? "AQS" : "ASS", data); break;
            case 3: start("DTO", data); break;
            // The only start that sets the analysis flag, which sends the program through the
            // batch file; the spatial analysis programs are started directly.
            default: start(sequence ? "AQA" : "ASA", data, {}, false, true); break;
        }
        return kAgain;
    });
}

// Uses the same table as analysis_menu, but the first and last items open submenus here, and the
// other three start a program with the one data key.
int Menus::spatial_menu() {
    return menu_loop(kAnalysis, count(kAnalysis), 34, 8, false, [&](int i) {
        switch (i) {
            case 0:
                menu_loop(kSpatialCreate, count(kSpatialCreate), 38, 10, false, [&](int j) {
                    start(j == 0 ? "ASP" : "ASX", "APD");
                    return kAgain;
                });
                break;
            case 1: start("DTE", "APD"); break;
            case 2: start("APS", "APD"); break;
            case 3: start("DTO", "APD"); break;
            default:
                menu_loop(kSpatialAnalyze, count(kSpatialAnalyze), 38, 14, false, [&](int j) {
                    static constexpr std::string_view keys[] = {"APV", "APM", "APA"};
                    start(std::string(keys[j]), "APD");
                    return kAgain;
                });
                break;
        }
        return kAgain;
    });
}

int Menus::tools_menu() {
    return menu_loop(kTools, count(kTools), 45, 4, true, [&](int i) {
        // Index 0 is taken by the shell command before this array is read; its entry just keeps
        // the rest in step with the items. The same key serves as program and data record.
        static constexpr std::string_view keys[] = {"", "TOM", "TOE", "TOS"};
        if (i == 0) launcher_.run_shell_command();
        else start(std::string(keys[i]), std::string(keys[i]));
        return kAgain;
    });
}

int Menus::setup_quit_menu() {
    const int r = menu_loop(kSetupQuit, count(kSetupQuit), 60, 4, true, [&](int i) {
        if (i == 0) {
            setup_menu();
            return kAgain;
        }
        // QUIT: its help line stays on the help row while the shell ends.
        w_.W_FGCOLOR(kLightGrey);
        w_.W_BGCOLOR(kBlackBg);
        w_.W_PUTABS(1, kHelpRow, kSetupQuit[1].help);
        // Gives the same value as the ESC key, so bar_loop has one way out for both.
        return kMenuEsc;
    });
    // Done however the menu is left, including sideways to another title, not just when quitting.
    if (r == kMenuEsc || r < 0) profile_.trim_fields();
    return r;
}

// The table and count pairs come from the setup code; Models has its own editor, the other three
// share one. The caller ignores the result, so ESC merely leads back to SETUP/QUIT.
int Menus::setup_menu() {
    const int r = menu_loop(kSetup, count(kSetup), 64, 6, false, [&](int i) {
        switch (i) {
            case 0: setup_list(w_, profile_, kSetupData.rows, kSetupData.count, highlight()); break;
            case 1: setup_models(w_, profile_, kSetupModels.rows, kSetupModels.count, highlight()); break;
            case 2: setup_list(w_, profile_, kSetupAnalyses.rows, kSetupAnalyses.count, highlight()); break;
            case 3: setup_list(w_, profile_, kSetupTools.rows, kSetupTools.count, highlight()); break;
            // Among the menu items only SAVE writes the profile; leaving this menu or quitting
            // does not do it.
            default: profile_.save_profile(w_); break;
        }
        return kAgain;
    });
    // Runs once when the menu closes, thus after any SAVE chosen in it, and not between two visits
    // to the editors.
    profile_.trim_fields();
    return r;
}

}  // namespace shell
