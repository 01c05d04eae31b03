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
#include <vector>

#include "simframe/modelinput.hpp"
#include "simframe/runstate.hpp"

namespace input {

using simframe::FileRef;

struct ExpState {
    // Run identity.
    char MODE = 'I';    // I (model input file) or X (experiment details file)
    char RNMODE = 'I';  // one of "IANQGSF"
    int32_t RUNNO = 1, EXPNO = 1, TRTNO = 1, NTRT = 1;
    int32_t INCHG = 0;                   // nonzero when the menus changed inputs
    std::string MODEL;                   // the model's file name (SBLGM980 ...)
    std::string FILEIO = "TRELON35.INP";  // the model input file

    // Experiment and treatment.
    std::string EXPER, ECROP, ENAME, CROPD;
    simframe::MiTreatment treatment;
    std::array<int32_t, 13> levels{};  // CU FL SA IC MP MI MF MR MC MT ME MH SM

    // Files of the run: names (12) and DOS directories (80, blank when the
    // file is in the current directory).
    std::string FILEX, FILEA, FILET;
    FileRef speciesFile, ecotypeFile, cultivarFile, pestFile, soilFile, weatherFile;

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

    // Factor levels of the treatment.
    simframe::MiCultivarLine cultivars;  // CR is the run's crop code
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
    simframe::MiSoil soil;          // the profile matched to the model layers
    simframe::MiCultivar cultivar;  // identifier, name, ecotype and coefficients
};

}  // namespace input
