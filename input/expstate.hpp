// The input module's experiment state: the run identity, the chosen
// experiment and treatment, the file names of the run, the simulation
// controls and every factor level of the treatment, as the readers fill
// them and the menus change them.  Fields carry the column names of the
// experiment details file; the factor records use the same record types as
// the model input file that is written from them.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "simframe/modelinput/modelinput.hpp"
#include "simframe/modelinput/runstate.hpp"

namespace input {

using simframe::FileRef;
using LayerArray = std::array<float, simframe::kMaxLayers>;  // layer L is element L-1

// An additive and a multiplicative factor for each of the eight weather
// variables (day length, radiation, maximum and minimum temperature, rain,
// CO2, dew point, wind); (0, 1) leaves a variable as the weather file has it.
using WeatherFactors = std::array<std::pair<float, float>, 8>;

// The factor columns of a *TREATMENTS row, in file order.
enum Factor : size_t { kCU, kFL, kSA, kIC, kMP, kMI, kMF, kMR, kMC, kMT, kME, kMH, kSM, kFactors };

// The output files whose names the run builds, in the order of their letters.
enum OutputFile : size_t {
    kOutOverview,
    kOutGrowth,
    kOutWater,
    kOutNitrogen,
    kOutCarbon,
    kOutPest,
    kOutPhosphorus,
    kOutFlood,
    kOutChemical,
    kOutOperations,
    kOutputFiles
};
inline constexpr char kOutputFileLetters[] = "OGWNCDPFHR";
inline constexpr const char* kOutputFileNames[kOutputFiles] = {
    "OVERVIEW.OUT", "GROWTH.OUT",   "WATER.OUT", "NITROGEN.OUT", "CARBON.OUT",
    "PEST.OUT",     "PHOSPHOR.OUT", "FLOOD.OUT", "CHEMICAL.OUT", "OPERAT.OUT"};

// Water and nitrogen totals of the soil profile, computed just before the
// run is written (cm of water, kg N/ha, kg C/ha).
struct SoilTotals {
    float TNO3 = 0, TNH4 = 0, TOC = 0;
    float TSW = 0, TLL = 0, TDUL = 0, TSAT = 0, TPESW = 0, AESW = 0, DEPMAX = 0, TSWINI = 0;
    LayerArray ESW{};  // drained upper limit minus lower limit, per layer
    LayerArray SW{};   // working copy of the initial soil water, per layer
    bool operator==(const SoilTotals&) const = default;
};

// The texts the main sensitivity menu shows for the run's switches; a
// switch value the menu does not know leaves its text as it was, so they
// last from one display, and one call of the menu, to the next.
struct SensTexts {
    std::string weather = std::string(15, ' ');  // weather method
    std::string initial = std::string(15, ' ');  // initial conditions
    std::string harvest = std::string(25, ' ');
    std::string water = std::string(30, ' ');
    std::string nitrogen = std::string(25, ' ');
    std::string fixation = std::string(15, ' ');  // nitrogen fixation
    std::string residue = std::string(25, ' ');
    std::string pest = std::string(40, ' ');
    bool operator==(const SensTexts&) const = default;
};

struct ExpState {
    // Run identity.
    char MODE = 'I';    // I (model input file) or X (experiment details file)
    char RNMODE = 'I';  // one of "IANQGSF"
    int32_t RUNNO = 1, EXPNO = 1, TRTNO = 1, NTRT = 1;
    int32_t EXPOLD = 0;     // experiment of the previous model input file (0: none)
    int32_t INCHG = 0;      // nonzero when the menus changed inputs
    int32_t SELSW = 0;      // 1 lets the soil, cultivar and ecotype readers offer their lists
    std::string MODELFILE;  // the model's file name as given (SBLGM980.EXE ...)
    std::string MODEL;      // its characters 3-8: the model code (LGM980 ...)
    std::string FILEIO = "TRELON35.INP";  // the model input file (mode X: experiment file)
    std::string profileFile;              // the profile file VORTAPRO.FLE in use

    // Experiment and treatment.  The treatment's name TNAME is treatment.TNAME;
    // RUNNAM is the run's name (the treatment name unless the user gives one).
    std::string EXPER, ECROP, ENAME, CROPD;
    simframe::MiTreatment treatment;
    std::array<int32_t, kFactors> levels{};  // CU FL SA IC MP MI MF MR MC MT ME MH SM
    std::string RUNNAM;

    // Files of the run: names (12) and DOS directories (80, blank when the
    // file is in the current directory).
    std::string FILEX, FILEA, FILET;
    FileRef speciesFile, ecotypeFile, cultivarFile, pestFile, soilFile, weatherFile;
    std::array<std::string, kOutputFiles> outputFiles;

    // Simulation controls and automatic management.
    simframe::MiGeneral general;
    simframe::MiOptions options;
    simframe::MiMethods methods;
    simframe::MiManagement management;
    simframe::MiOutputs outputs;
    simframe::MiAutoPlant autoPlant;
    simframe::MiAutoIrrig autoIrrig;
    simframe::MiAutoNitro autoNitro;
    simframe::MiAutoResid autoResid;
    simframe::MiAutoHarv autoHarv;
    int32_t YRSIM = 0;   // two-digit year of SDATE
    int32_t NMATER = 0;  // material number of the automatic nitrogen code NCODE

    // Factor levels of the treatment.  The run's crop code CROP and the
    // cultivar code INGENO are cultivars.CR and cultivars.INGENO.
    simframe::MiCultivarLine cultivars;
    simframe::MiField field;
    simframe::MiInitial initial;
    simframe::MiPlanting planting;
    simframe::MiIrrigSettings irrigSettings;
    std::vector<simframe::MiIrrigation> irrigation;
    std::vector<simframe::MiFertilizer> fertilizer;
    std::vector<simframe::MiResidue> residue;
    std::vector<simframe::MiChemical> chemical;
    std::vector<simframe::MiTillage> tillage;
    std::vector<simframe::MiEnvironment> environment;
    std::vector<simframe::MiHarvest> harvest;
    // Totals the event readers keep: irrigation applications counted and
    // their amount (mm), fertilizer nitrogen (kg N/ha), residue (kg/ha).
    int32_t irrigApplications = 0;
    float irrigAmount = 0, fertNitrogen = 0, residueAmount = 0;

    // Weather modifications of the menus: an additive and a multiplicative
    // factor per weather variable, the switch, the resulting CO2 and the
    // summary line.
    WeatherFactors WMFAC{{{0.0f, 1.0f},
                          {0.0f, 1.0f},
                          {0.0f, 1.0f},
                          {0.0f, 1.0f},
                          {0.0f, 1.0f},
                          {0.0f, 1.0f},
                          {0.0f, 1.0f},
                          {0.0f, 1.0f}}};
    char WMOD = 'N';
    float CO2VAL = 330.0f;
    std::string ENVLINE;

    // Soil profile on the model layers: NLAYR layers with bottom depths
    // LAYBOT and thicknesses LAYTHK (cm); the layer values are soil.layers.
    int32_t NLAYR = 0;
    LayerArray LAYBOT{}, LAYTHK{};
    simframe::MiSoil soil;  // the profile matched to the model layers
    SoilTotals totals;

    // Cultivar and ecotype.
    simframe::MiCultivar cultivar;  // identifier, name, ecotype and coefficients
    std::string ECONAM;             // ecotype name
    int32_t MATGRP = 0;             // the ecotype's photoperiod group

    // The sensitivity menus: the two-digit year of the daily weather file in
    // use (-1 until the menus first take it from the start year), the
    // station code they show (4), and the weather list the weather menus
    // read ("WTH.LST").  The crop's name is CROPD.
    int32_t WYEAR = -1;
    std::string WSTAT;
    std::string LSTNAM;
    SensTexts sensTexts;
};

}  // namespace input
