/*
 * Drives one pass with a single go flag: the input, the other information and the checks can set
 * it to 0, and the later steps are then skipped, but the closing question is still asked. One
 * soil_data record is filled by the input steps, completed by the checks, reviewed and perhaps
 * edited. The calculations read it and fill the soil_out record, and both then go to the save. The
 * smaller functions supply the records, the file test and the opening table.
 */
#include "soilbuild/humuskit.hpp"

#include <fstream>
#include <new>

#include "dos/dos.hpp"
#include "soilbuild/stages.hpp"

namespace soilbuild {

// The soilbuild:: prefix is needed: inside this member function a bare readasc would name the
// std::function member, not the free function.
Stages Stages::program() {
    Stages st;
    st.readasc = soilbuild::readasc;
    st.inuser = soilbuild::inuser;
    st.prpt_other = soilbuild::prpt_other;
    st.data_ok = soilbuild::data_ok;
    st.show_in = soilbuild::show_in;
    st.edit_in = soilbuild::edit_in;
    st.do_calc = soilbuild::do_calc;
    st.write_output = soilbuild::write_output;
    return st;
}

std::unique_ptr<soil_data> data_alloc() {
    return std::make_unique<soil_data>();
}

std::unique_ptr<soil_out> out_alloc() {
    return std::make_unique<soil_out>();
}

int getcrop(soil_data& d) {
    d.profile = "00";
    return 1;
}

// A directory is refused explicitly, since on some platforms opening one as a stream succeeds.
int inquire(std::string_view name) {
    const auto path = dos::findExisting(name);
    if (!path) return 0;
    std::ifstream in(*path);
    return in.is_open() && !std::filesystem::is_directory(*path) ? 1 : 0;
}

namespace {

// The table of show_req: the input, and what is calculated from it.
struct ReqRow {
    const char* input;
    const char* calculated;
};

constexpr ReqRow kReqRows[] = {
    {"INPUT", "VARIABLE(S) CALCULATED"},
    {"-----", "----------------------"},
    {"Lower/Upper depths for each layer (cm)", "SWCON2,WR"},
    {"% Sand", "LL, DUL, SAT, SALB, U"},
    {"% Clay", "LL, DUL, SAT, SALB, U"},
    {"% Silt", "LL, DUL, SAT, SALB, U"},
    {"Bulk dens. 1/3 bar (g/cm3)", "LL, DUL, SAT, SWCON, WR"},
    {"Organic carbon", "LL, DUL, SAT, SALB"},
    {"Coarse fractions > 2 mm, % of whole soil", "LL, DUL, SAT"},
    {"pH-H2O of soil", "WR"},
    {"Al saturation (cm3/cm3)", "WR"},
    {"Soil classification", "CN2"},
    {"Soil horizons", "CN2"},
    {"Root abundance information", "WR"},
    {"Slope", "CN2"},
    {"Soil color", "SALB"},
    {"Permeability code", "CN2"},
    {"Drainage code", "SWCON"},
};

constexpr size_t kReqWidth = 69;

}  // namespace

// Pads the input text so that the calculated names end at the same column: "LL, DUL, SAT, SALB, U"
// has 21 characters, so "% Sand" is widened to 48.
std::vector<std::string> req_table() {
    std::vector<std::string> rows;
    for (const ReqRow& r : kReqRows) {
        std::string line(r.input);
        const std::string calc(r.calculated);
        line.resize(kReqWidth - calc.size(), ' ');
        rows.push_back(line + calc);
    }
    return rows;
}

// The 18 table rows fill screen rows 4 to 21.
void show_req(Session& s) {
    s.io.clrscr();
    s.io.writexy(2, 2, "Input Data used to create soil in SOIL.SOL :");
    int row = 4;
    for (const std::string& line : req_table()) s.io.writexy(row++, 2, line);
    s.io.pause();
}

int humuskit(Session& s, const Stages& st) {
    Tcio& io = s.io;
    io.heading(kTitle);
    io.open_window();
    std::unique_ptr<soil_data> data;
    std::unique_ptr<soil_out> out;
    try {
        data = data_alloc();
        out = out_alloc();
    } catch (const std::bad_alloc&) {
        fatal(io, "\n*** error - unable to allocate the soil data records\n");
    }

    // Starting at 0 makes a No to the question below skip the rest of the pass.
    int go = 0;
    if (inquire(kDumpFile)) {
        getcrop(*data);
        go = st.readasc(s, *data);
    } else {
        io.writexy(2, 7, "This program uses soil particle information to calculate");
        io.writexy(3, 2, "the values that are required to create the model input file");
        io.writexy(4, 2, "SOIL.SOL.  The following screens will allow the user to manually");
        io.writexy(5, 2, "input data.");
        if (io.ask(7, 2, "Do you wish to continue ? (Y/N) ")) {
            show_req(s);
            getcrop(*data);
            go = st.inuser(s, *data);
        }
    }
    // Must precede the checks and calculations: whichever source gave the profile, the
    // mineralization factor is asked for here.
    if (go) go = st.prpt_other(s, *data);
    if (go) go = st.data_ok(s, *data);
    if (go) {
        st.show_in(s, *data);
        if (io.ask(23, 2, "Do you want to make changes to the input data ? (Y/N) ")) {
            st.edit_in(s, *data);
            // A value changed to -99 in the edit menu is filled again: the
            // estimates need every value.
            go = st.data_ok(s, *data);
        }
    }
    if (go) {
        st.do_calc(s, *data, *out);
        st.write_output(s, *data, *out);
    }
    out.reset();
    data.reset();
    return io.ask(23, 2, "Do you want to start retrieve again? (Y/N) ") ? 1 : 0;
}

}  // namespace soilbuild
