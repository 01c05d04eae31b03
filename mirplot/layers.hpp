// Soil-layer variables: the layered codes of an observed file's header
// (kind letter, layer character, thickness in cm) offered as plot
// variables, and the simulated value over the measured depth range as the
// thickness-weighted mean of the model's layers.
#pragma once

#include <array>
#include <string>

#include "reader.hpp"

namespace mirplot {

struct ProgramState;

// The model's layer boundaries, cm.
inline constexpr std::array<int, 11> ModelLayerDepths{0, 5, 15, 30, 45, 60, 90, 120, 150, 180, 210};

// The five kinds' texts; thicknesses and present flags cleared.
void InitSoilLayerVariables(ReaderState& rd);
// Appends the layered codes of run 1's observed file that fit the plot type.
void AddSoilLayerVariables(ProgramState& st, int type);
// which 0: short name and range ("SWC 0-5 cm"); 1: description, range and unit.
std::string LayerLabel(const LayerKind& kind, int layer, int which);
// For series s reading variable `column`: marks it layered when the code
// is layered, changes `column` to the simulated column of the same layer
// and raises `deepest` to the last layer column it needs.
void MapSoilLayerColumns(ProgramState& st, int s, int& column, int& deepest);
// The depth-weighted value of the line's layer columns for series s; -99
// for a measured layer outside 0-210 cm (told once per series read).
float InterpolateLayers(ProgramState& st, int s, const std::array<float, MaxVariables + 1>& values);

}  // namespace mirplot
