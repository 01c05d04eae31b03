// The choices that lead to a graph: the crop and simulation result whose
// output files are read, a data file picked by the user, and the
// time-course dialog with its pages of variables and runs.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace mirplot {

struct ProgramState;
class MirplotApp;

// Buttons of the selection dialogs.
inline constexpr uint16_t cmPrevPage = 180, cmNextPage = 181, cmXVariable = 182, cmGraphIt = 183,
                          cmResetMarks = 184, cmGraphOption = 185;

inline constexpr int PageSize = 15;
inline constexpr int MaxPages = 5;

// The crop list: its names, and the crop codes of entries 1-17 (0 is Default).
const std::vector<std::string>& CropNames();
const std::vector<std::string>& CropCodes();
// The simulation results of a crop in a directory: the first 8 characters
// of the names of its files "*." + crop + "G" (case-blind), in name order,
// 100 at most.
std::vector<std::string> SimulationResults(const std::string& dataDir, const std::string& crop);
// The selected file as its menu item shows it: a name longer than 17
// characters with its directory as "\...\".
std::string ShortFileName(const std::string& name);

// The menu item of the selected file names it (after a pick, and on a new bar).
void RenameSelectedFileItem(const ProgramState& st);

// Crop and simulation result (Ctrl-F2): true when a choice was made.
bool SelectSimulation(MirplotApp& app, ProgramState& st);
// The file dialog for a data file: true when one was picked.
bool SelectDataFile(MirplotApp& app, ProgramState& st);
// The file dialog for the observed time-course file (field-data mode):
// true when one was chosen.
bool SelectFieldDataFile(MirplotApp& app, ProgramState& st);
// The time-course dialog of a plot type (1-7).
void TimeCourseDialog(MirplotApp& app, ProgramState& st, int type);
// The summary dialogs: type 8 (summary validation, one or two series) and
// 9 (summary response).
void SummaryDialog(MirplotApp& app, ProgramState& st, int type, int series);

}  // namespace mirplot
