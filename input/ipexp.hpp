// Choosing the experiment and treatment of the run, naming every file the
// run needs, and reading the experiment details of the treatment.
//
// Both routines work in the current directory, the crop's data directory:
// the experiment list EXP.LST and the experiment details files are there.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "fortio/units.hpp"
#include "input/console.hpp"
#include "input/expstate.hpp"

namespace input {

constexpr int kExpListUnit = 17;
constexpr const char* kExpList = "EXP.LST";

// The intro screen before the first interactive run, with the credits of
// the model family of the experiments in EXP.LST.  An experiment list of
// analysis types only shows the banner and returns at once; a list without
// any crop that has an input program ends the program (exit code 0).
void INTRO(Console& con);

// Chooses the experiment (EXP.LST) and the treatment (*TREATMENTS of the
// experiment details file): asked in run mode I, taken from the command
// line (`expArg`, `trtArg`, three digits each) in run modes N Q G S F, and
// treatment after treatment in run mode A.  Then names the run's files and
// reads the experiment details sections of the treatment.
void IPEXP(ExpState& s, fortio::Units& units, Console& con, std::string_view expArg,
           std::string_view trtArg);

// The start date by START: "S" keeps SDATE unless it is missing (then the
// planting date), "P" takes the planting date, "E" the emergence date for
// both; fallow starts one day before its planting date.  YRSIM becomes the
// year of the start date.
void startDate(ExpState& s);

// ---- name rules ----------------------------------------------------------

// The 20 default layer bottoms (cm): 5, 15, 30, 45, 60, then 30 cm more for
// each further layer.
LayerArray defaultLayerBottoms();

// Genotype and pest file names of a crop and model code (MODEL, characters
// 3-8 of the model's file name).  Blank when the model family has no such
// file.  In run mode G the cultivar file is the coefficient calculator's
// work copy, version 1.
std::string speciesFileName(std::string_view CROP, std::string_view MODEL);
std::string cultivarFileName(std::string_view CROP, std::string_view MODEL, char RNMODE);
std::string ecotypeFileName(std::string_view CROP, std::string_view MODEL);
std::string pestFileName(std::string_view CROP, std::string_view MODEL);

// The weather file of a weather method, the field's station WSTA (8
// characters: station code 1-4, further characters 5-8) and the two-digit
// year of the start date, with the profile key of its directory.  nullopt
// for a method other than G, S, W and M.
struct WeatherName {
    std::string name;
    std::string key;  // WGD, CLD or WED
};
std::optional<WeatherName> weatherFileName(char WTHER, std::string_view WSTA, int32_t year);

// The ten output file names, in the order of OutputFile: named after the
// experiment (EXPER + "." + ECROP + the file's letter) when FNAME is "Y",
// the fixed names otherwise.
std::array<std::string, kOutputFiles> outputFileNames(char FNAME, std::string_view EXPER,
                                                      std::string_view ECROP);

// Where a file is: blank directory when it is in the current directory,
// otherwise the profile's directory of the key.
FileRef locate(const std::string& name, std::string_view key, std::string_view profileFile);

// The soil file: SOIL.SOL or the institute's file (the first two characters
// of the field's soil code + ".SOL") in the current directory, else
// SOIL.SOL in the profile's soil directory, else the institute's file there.
FileRef soilFileOf(std::string_view ID_SOIL, std::string_view profileFile);

}  // namespace input
