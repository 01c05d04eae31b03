// One pass of the soil profile builder: the input (the retrieved-profile
// file or the manual screens), the other information, the checks, the
// review and the optional edit, the calculations, the save and the
// question whether to retrieve again, whose answer is the exit code.
#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "soilbuild/soil.hpp"
#include "soilbuild/tcio.hpp"

namespace soilbuild {

// What the routines of a pass share: the console and the program's own
// directory (where the profile file is looked for first), and whether the
// report file REPORT.ERR was begun in this run.
struct Session {
    Tcio& io;
    std::filesystem::path progdir;
    bool reportBegun = false;
};

// The steps of a pass that other modules supply (stages.hpp).  A pass
// calls them through this table, which holds the program's routines
// unless a test puts others in.
struct Stages {
    // Return nonzero to go on, 0 to end the pass (data_ok gives 0 when
    // the user left one of its prompts with Esc).
    std::function<int(Session&, soil_data&)> readasc, inuser, prpt_other, data_ok;
    // Their results are not used by the pass.
    std::function<int(Session&, soil_data&)> show_in, edit_in;
    std::function<void(Session&, const soil_data&, soil_out&)> do_calc;
    std::function<int(Session&, soil_data&, soil_out&)> write_output;

    // The program's routines.
    static Stages program();
};

inline constexpr char kTitle[] =
    "SOIL DATA RETRIEVAL FOR CROP MODELS                                  Version 3.5";
inline constexpr char kDumpFile[] = "ASCDUMP.dat";

// The pass; the exit code of the program: 1 when the user asks to retrieve
// again, else 0.
int humuskit(Session& s, const Stages& stages);

// The records of a pass.
std::unique_ptr<soil_data> data_alloc();
std::unique_ptr<soil_out> out_alloc();

// The screen of the inputs and what is calculated from them, then a pause.
void show_req(Session& s);
// The rows of that screen's table, 69 characters each.
std::vector<std::string> req_table();

// Sets the profile code to "00"; 1.
int getcrop(soil_data& d);

// 1 when the file (a DOS name, found case-blind) can be opened for
// reading, else 0.
int inquire(std::string_view name);

}  // namespace soilbuild
