// The shell's screen, its menu bar and the whole tree of pull-down menus.
//
// Every pull-down menu is a constant table of items run by menu_select in
// one loop: the last choice is current again after its item has run, and
// a menu opened anew starts at its first item.  The leaves start programs
// through a Launcher (ProgramLauncher in the shell, a recording one in the
// tests).
#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "shell/launch.hpp"
#include "shell/profile.hpp"
#include "shell/wlib.hpp"

namespace shell {

// One entry of a pull-down menu: its hot key (upper case), its label
// (10 characters, blank padded) and its help line.
struct menu_item {
    char key;
    std::string_view label;
    std::string_view help;
};

// menu_select's results besides an item index.
inline constexpr int kMenuLeft = -1, kMenuRight = -2, kMenuEsc = 27;

class Menus {
  public:
    Menus(Windows& w, Profile& profile, Launcher& launcher) : w_(w), profile_(profile), launcher_(launcher) {}

    // The fixed screen: title box, lines, key help and the bar titles.
    void draw_screen();
    // Runs the bar from DATA until the user quits; the screen is then
    // cleared and `startDir` made current again.
    void bar_loop(const std::string& startDir);

    // Runs one pull-down menu until an item is chosen: the item's index,
    // 27 for ESC, and -1 / -2 for Left / Right with `leaveSideways`.  The
    // window stays open.
    int menu_select(const menu_item* items, int current, int count, int col, int row, bool leaveSideways);

  private:
    // The one loop of every menu: `run` handles a chosen index and gives
    // -100 to open the menu again, or a value the menu then returns.
    int menu_loop(const menu_item* items, int count, int col, int row, bool leaveSideways,
                  const std::function<int(int)>& run);
    void start(std::string programKey, std::string dataKey, std::string argument = {}, bool confirmData = false,
               bool analysis = false);

    int data_menu();
    int models_menu();
    int analyses_menu();
    int tools_menu();
    int setup_quit_menu();
    int setup_menu();
    int analysis_menu(int col, int row, bool sequence);
    int spatial_menu();
    // The crop groups and lists of a branch (0 Experiment, 1 Genotype, 2 Models).
    int crop_groups(int branch, int col, int row);
    int crop_list(int branch, int group);
    int crop_menu(int branch, std::string_view model, std::string_view cropData, int col, int row);
    void draw_title(int index, bool highlighted);
    uint8_t highlight() const;

    Windows& w_;
    Profile& profile_;
    Launcher& launcher_;
};

}  // namespace shell
