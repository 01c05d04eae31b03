// The setup editor: the four setup lists (Data, Models, Analyses, Tools)
// of SETUP/QUIT > Setup, each a list of rows naming a program key and a
// data key of the profile table, and the window that shows and edits the
// drive, path and program of the row's records.
//
// Edits change the profile table at once (the menus start programs from
// it); they reach VORTAPRO.FLE only through SAVE.
#pragma once

#include <string_view>

#include "shell/profile.hpp"
#include "shell/wlib.hpp"

namespace shell {

// One row of a setup list: its label and the keys of the records it edits
// (empty for none).  Rows sharing a key edit the one record.
struct setup_row {
    std::string_view label;
    std::string_view program_key;
    std::string_view data_key;
};

// The four lists.
struct setup_list_ref {
    const setup_row* rows;
    int count;
};
extern const setup_list_ref kSetupData, kSetupModels, kSetupAnalyses, kSetupTools;

// The editor of the Data, Analyses and Tools lists.  `highlight` is the
// attribute the form edits in (the shell's menu highlight).
void setup_list(Windows& w, Profile& profile, const setup_row* rows, int count, int highlight);
// The editor of the Models list, with the three further fields of a
// crop-model record (RUNTIME MOD, INPUT MOD and FILE TYPE).
void setup_models(Windows& w, Profile& profile, const setup_row* rows, int count, int highlight);

}  // namespace shell
