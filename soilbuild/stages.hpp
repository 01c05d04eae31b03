// The routines of a pass that live in the other modules of the builder:
// the retrieved-profile reader, the input, review and edit screens, the
// save and the report.  The checks and gap filling (data_ok) and the
// estimates (do_calc) have modules of their own.
//
// The reader is in readasc.cpp, the screens in input.cpp (with the item
// screens in input.hpp), the save and the report in output.cpp.
#pragma once

#include <string>
#include <vector>

#include "soilbuild/calc.hpp"    // do_calc
#include "soilbuild/errchk.hpp"  // data_ok
#include "soilbuild/humuskit.hpp"

namespace soilbuild {

// The retrieved-profile file ASCDUMP.dat: 1 when read to its end with all
// layers in order, else 0 (after a message).
int readasc(Session& s, soil_data& d);

// A horizon designation and a root quantity code as the record keeps them,
// whether read or typed: every "#" a blank ("##" is two blanks, no
// designation); the root code without blanks on either side ("##" gives
// no code, "M#" gives "M").
std::string clean_horizon(std::string horizon);
std::string clean_root(std::string code);

// The manual input screens; 0 when the user left them with Esc.
int inuser(Session& s, soil_data& d);
// The mineralization factor (ENTER alone gives 1); 0 on Esc.
int prpt_other(Session& s, soil_data& d);
// The four review screens; 0.
int show_in(Session& s, soil_data& d);
// The edit menu; 1.
int edit_in(Session& s, soil_data& d);

// Asks whether to save and appends the profile to SOIL.SOL (found in the
// current directory, else under the key SLD of the profile file, else
// where the user says); 1 when it was written.  ASCDUMP.dat is deleted
// afterwards in every case.
int write_output(Session& s, soil_data& d, soil_out& o);

// Shows the message like outmsg and writes it to REPORT.ERR in the current
// directory (begun anew with its head lines by the first message of the
// run); the next row.  A report file that cannot be written ends the
// program.
int rpterr(Session& s, std::string_view message, int row);

// Drive, directory and file name joined into a rooted DOS path: the
// directory upper case without trailing blanks, begun and ended by a
// backslash ("C:", "vorta3\soil", "SOIL.SOL" give C:\VORTA3\SOIL\SOIL.SOL).
std::string crt_path(std::string_view drive, std::string_view dir, std::string_view file);

// The profile identifier "%2s%2s%2d%4d" of institute, profile code, year
// and sequence number with every blank as "0"; without the sequence
// number (seq < 0) its first six characters, the key of the sequence.
std::string profile_id(const soil_data& d, int seq);

// The lines of the profile as they are appended to the soil file, the
// empty line after the layers included.
std::vector<std::string> profile_lines(const soil_data& d, const soil_out& o, int seq);

// The largest sequence number of the key's profiles among the lines: those
// beginning with "*", without "*SOIL", holding the key, columns 8-11; 0
// when there is none.
int last_sequence(const std::vector<std::string>& lines, std::string_view key);

}  // namespace soilbuild
