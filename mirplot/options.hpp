// The option dialogs: the X variable of a time-course graph, the paths,
// the graph options, the graph and desktop colours, and the graph's local
// menu with its ranges, multipliers, grid and hard copy.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace mirplot {

struct ProgramState;
struct VarEntry;
class MirplotApp;

// The variable table the dialogs list: the user variables in
// user-variable mode, else the output file's.
const std::vector<VarEntry>& CurrentVariables(const ProgramState& st);

// "Select X Variables": Ok makes the marked variable the x axis, Esc
// returns it to time.
void XVariableDialog(MirplotApp& app, ProgramState& st);

// Paths (command 141).
void ChangePath(ProgramState& st);
// The path as the dialog stores it: trimmed, "\" appended unless empty.
std::string PathWithBackslash(const std::string& text);

// Graph options (command 143): true when Ok stored the choices.
bool ChangeGraphOptions(MirplotApp& app, ProgramState& st);
// The choices' check: simulated data not plotted needs measured data plotted.
bool PlottingOptionsValid(char plot, char exp);

// Graph colours (command 150) and desktop colours (command 149).
void GraphColor(ProgramState& st);
void CustomColors(MirplotApp& app);

// A number typed into an input line, or false when the text is none.
bool NumberOf(const std::string& text, float& value);
// "Change Min. & Max." and "Change Multipliers".
void ChangeMinMax(ProgramState& st);
void ChangeMultipliers(ProgramState& st);
// The confirmation before hard copy: true to print.
bool PrintConfirmation(ProgramState& st);

// Carries out a command of the graph's local menu.
void LocalMenuCommand(MirplotApp& app, ProgramState& st, uint16_t command);
// The local menu, repeatedly, until it is left.
void GraphLocalMenuLoop(MirplotApp& app, ProgramState& st);

}  // namespace mirplot
