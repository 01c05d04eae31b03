// The routines of a pass that live in the other modules of the builder:
// the retrieved-profile reader, the input, review and edit screens, the
// checks and gap filling, the estimates, the save and the report.
//
// Those not built yet are stand-ins (stages.cpp): the input routines show
// that the step is missing and end the pass, the others do nothing, and
// rpterr shows its message like outmsg without keeping a report, so that
// the program never writes a profile it did not build.
#pragma once

#include "soilbuild/humuskit.hpp"

namespace soilbuild {

// The retrieved-profile file ASCDUMP.dat: 1 when read to its end with all
// layers in order, else 0 (after a message).
int readasc(Session& s, soil_data& d);

// The manual input screens; 0 when the user left them with Esc.
int inuser(Session& s, soil_data& d);
// The mineralization factor; 0 on Esc.
int prpt_other(Session& s, soil_data& d);
// The four review screens; 0.
int show_in(Session& s, soil_data& d);
// The edit menu; 1.
int edit_in(Session& s, soil_data& d);

// Fills or asks for every missing value.
int data_ok(Session& s, soil_data& d);

// Computes the calculated record.
void do_calc(Session& s, const soil_data& d, soil_out& o);

// Asks whether to save and appends the profile; 1 when it was written.
int write_output(Session& s, soil_data& d, soil_out& o);

// Shows the message like outmsg and writes it to the report file; the
// next row.
int rpterr(Session& s, std::string_view message, int row);

}  // namespace soilbuild
