// The run-state blocks of the crop models that the model input reader
// fills: run and date variables, file names and option letters,
// identifiers, the field, initial conditions, planting, the cultivar's
// coefficients, the soil profile, the automatic management settings and the
// treatment's events.  Layer arrays hold 20 layers; layer L is element L-1.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "simframe/modelinput.hpp"

namespace simframe {

using LayerArray = std::array<float, kMaxLayers>;

// Output file numbers, fixed for the whole run.
struct OUTUNT {
    static constexpr int GROWTH = 30, CARBON = 34, WATER = 31, PHOSPH = 35, NITROG = 32, PEST = 33,
                         OVERVW = 36, SUMMRY = 37, SLOT9 = 49, SLOT10 = 48, OPERAT = 38,
                         CHEMIC = 40, SLOT13 = 41;
    std::array<int32_t, 13> units{GROWTH, CARBON, WATER,  PHOSPH, NITROG, PEST,  OVERVW,
                                  SUMMRY, SLOT9,  SLOT10, OPERAT, CHEMIC, SLOT13};
    bool operator==(const OUTUNT&) const = default;
};

struct RUNDAT {
    int32_t RUNNO = 0;  // run number; raised by MRUN and by a carried-over season
    int32_t TRTNO = 0;
    int32_t NYERS = 0;  // seasons to simulate; 0 before the first reading
    int32_t SDATE = 0, PDATE = 0, CURDAT = 0, DAS = 0, DAP = 0;
    int32_t RSEED = 0;
    int32_t NPHASE = 13, NOTYET = 100000;
    bool operator==(const RUNDAT&) const = default;
};

// The eleven output kinds, in the order of their type letters.
enum OutputKind { kOverview, kSummary, kGrowth, kWater, kNitrogen, kCarbon, kPest, kPhosphorus,
                  kOperations, kChemicals, kEnvironment, kOutputKinds };
constexpr const char* kOutputLetters = "OSGWNCDPRHE";
constexpr const char* kOutputFixedNames[kOutputKinds] = {
    "OVERVIEW.OUT", "SUMMARY.OUT", "GROWTH.OUT", "WATER.OUT",    "NITROGEN.OUT", "CARBON.OUT",
    "PEST.OUT",     "PHOSPHOR.OUT", "OPERAT.OUT", "CHEMICAL.OUT", "ENVIRON.OUT"};

struct FileRef {
    std::string name, path;  // name (12) and directory (80, a DOS path ending in "\")
    bool operator==(const FileRef&) const = default;
};

struct FNAMES {
    char WATER = ' ', NITRO = ' ', SYMBI = ' ', PHOSP = ' ', POTAS = ' ', DISES = ' ', CHEM = ' ',
         TILL = ' ';
    char WTHER = ' ', INCON = ' ', LIGHT = ' ', EVAPO = ' ', INFIL = ' ', PHOTO = ' ', HYDRO = ' ';
    int32_t NSWIT = 0;
    char SOMDY = ' ';
    char PLANT = ' ', IRRIG = ' ', FERTI = ' ', RESID = ' ', HARVS = ' ';
    char FNAME = ' ', OVVEW = ' ', SUMRY = ' ', GROUT = ' ', CAOUT = ' ', WAOUT = ' ', NIOUT = ' ',
         MIOUT = ' ', DIOUT = ' ', LONG = ' ', CHOUT = ' ', OPOUT = ' ';
    int32_t FROPT = 0;
    char RNMODE = 'I';  // run mode of the command line
    std::string FILEX, FILEA, FILET;
    FileRef species, ecotype, cultivar, pests, soils, weather;
    std::string OUTPUT;  // the output name of the *FILES section
    std::array<std::string, kOutputKinds> outputs;  // output file names
    bool operator==(const FNAMES&) const = default;
};

struct IDENTS {
    std::string CROP;  // two-letter crop code; "FA" is fallow
    int32_t CROPNO = 0;
    std::string CRPNAM;  // crop name (10)
    std::string MODEL;   // the model's name (8)
    std::string EXPER, EXPCRP, ENAME;  // experiment code, its crop code, experiment name
    int32_t EXPNO = 0;
    std::string TNAME;
    std::array<int32_t, 3> ROTOPT{};  // the R, O and C fields of the treatment
    std::string INGENO, CNAME;       // cultivar identifier and name of *CULTIVARS
    std::string VARNO, VRNAME, ECONO;  // cultivar, name and ecotype of the cultivar record
    int32_t CHANGED = 0;  // inputs-changed flag of the first record
    // General record fields the programs carry but do not simulate with.
    int32_t NREPS = 0;
    char START = ' ';
    std::string SNAME;
    char modelOption = ' ';
    bool operator==(const IDENTS&) const = default;
};

struct FIELD {
    std::string ID_FIELD, WSTA, FLDT, FLST, SLTX, ID_SOIL;
    float FLSA = 0, FLOB = 0, FLDD = 0, FLDS = 0, SLDP = 0;
    float XCRD = 0, YCRD = 0, ELEV = 0, AREA = 0, SLEN = 0, FLWR = 0, SLAS = 0;
    float ICWD = 0;  // initial water table depth, cm
    bool operator==(const FIELD&) const = default;
};

struct INITIC {
    std::string PCR;
    int32_t ICDAT = 0;
    float ICRT = 0, ICND = 0, ICRN = 0, ICRE = 0, ICRES = 0, ICREN = 0, ICREP = 0, ICRIP = 0,
          ICRID = 0;
    int32_t NICLAY = 0;  // layers given
    LayerArray ICBL{}, SH2O{}, SNH4{}, SNO3{};
    bool operator==(const INITIC&) const = default;
};

struct PLANTG {
    float PPOP = 0, PPOE = 0;
    int32_t EDOY = 0;  // day-of-year part of the emergence date
    char PLME = ' ', PLDS = ' ';
    float PLRS = 0, PLRD = 0, PLDP = 0, PLWT = 0, PAGE = 0, PENV = 0, PLPH = 0, SPRL = 0;
    float ROWSPC = 0;  // row spacing, m
    float PLTSPC = 0;  // plant spacing within the row, m (0 when unknown)
    bool operator==(const PLANTG&) const = default;
};

// Coefficients of the cultivar record in file order (for the grain legumes:
// CSDL PPSEN EM-FL FL-SH FL-SD SD-PM FL-LF LFMAX SLAVR SIZLF XFRT WTPSD SFDUR
// SDPDV PODUR).
struct CULTIV {
    std::vector<float> coef;
    bool operator==(const CULTIV&) const = default;
};

struct SOILPR {
    std::string SLNO, SLSOUR, SLTXS, SLDESC, SLSITE, SLCTRY, SLFAM;  // profile identification
    float SLDEP = 0, LAT = 0, LONG = 0;
    std::string SCOM;
    float SALB = 0, SLU1 = 0, SLDR = 0, SLRO = 0, SLNF = 0, SLPF = 0;
    std::string SMHB, SMPX, SMKE;
    int32_t NLAYR = 0;
    LayerArray LAYBOT{}, LAYTHK{}, LL{}, DUL{}, SAT{}, RTGRF{}, SSKS{}, SBDM{}, SLOC{}, SLCL{},
        SLSI{}, SLCF{}, SLNI{}, SLHW{}, SLHB{}, SCEC{}, SLX1{};
    std::array<std::array<float, 8>, kMaxLayers> second{};  // second layer block by layer
    float DEPMAX = 0;  // profile depth, cm
    bool operator==(const SOILPR&) const = default;
};

struct AUTOMG {
    MiAutoPlant plant;
    MiAutoIrrig irrig;
    MiAutoNitro nitro;
    MiAutoResid resid;
    MiAutoHarv harv;
    int32_t NMATER = 0;  // material number of the automatic nitrogen code
    bool operator==(const AUTOMG&) const = default;
};

// Events of the treatment.  The number parts of the codes are taken apart
// once, when the file is read.
struct IrrigationEvent : MiIrrigation {
    int32_t IROPN = 0;  // operation number: the last three characters of IROP
    bool operator==(const IrrigationEvent&) const = default;
};
struct FertilizerEvent : MiFertilizer {
    int32_t FMATN = 0;  // material number: the last three characters of FMCD
    bool operator==(const FertilizerEvent&) const = default;
};
struct HarvestEvent : MiHarvest {
    int32_t HSTGN = 0;  // growth stage number: the last two characters of HSTG
    bool operator==(const HarvestEvent&) const = default;
};

// An irrigation schedule of dates and amounts.
struct IrrSchedule {
    static constexpr int kSize = kMaxIrrigation;
    std::array<int32_t, kSize> IDATE{};
    std::array<float, kSize> IRVAL{};
    int32_t count = 0;
    float total = 0;
    bool operator==(const IrrSchedule&) const = default;
};

struct EVENTS {
    MiIrrigSettings irrigSettings;
    std::vector<IrrigationEvent> irrigation;
    IrrSchedule schedule;      // operations up to 5: irrigation amounts
    IrrSchedule schedule7;     // operation 7
    std::vector<FertilizerEvent> fertilizer;
    std::vector<MiResidue> residue;
    std::vector<MiChemical> chemical;
    std::vector<MiTillage> tillage;
    std::vector<MiEnvironment> environment;  // NEV = environment.size()
    std::vector<HarvestEvent> harvest;
    float HPC = 0, HBPC = 0;  // harvest percentages of product and by-product
    bool operator==(const EVENTS&) const = default;
};

// The day's weather, filled by WEATHR before any soil or plant process.
struct HRDAY {
    float SRAD = 0, TMAX = 0, TMIN = 0, RAIN = 0, DEW = 0, WIND = 0, PAR = 0;
    float DAYL = 0, SNUP = 0, SNDN = 0, CLOUDS = 0;
    float LAT = 0, LONG = 0, REFHT = 0, WNDHT = 0;  // station
    float ELEV = 0;             // station elevation, m
    float CO2 = 0;              // atmospheric CO2, vpm
    float TAV = 0, TAMP = 0;    // annual mean temperature and amplitude of the monthly means
    bool operator==(const HRDAY&) const = default;
};

// The framework's part of a model program's state.
struct SimState {
    OUTUNT units;
    RUNDAT run;
    FNAMES names;
    IDENTS ids;
    FIELD field;
    INITIC initial;
    PLANTG planting;
    CULTIV cultivar;
    SOILPR soil;
    AUTOMG autoMgmt;
    EVENTS events;
    bool operator==(const SimState&) const = default;
};

// Crop number and name of a crop code; 0 and blank for an unknown code.
bool cropNumber(std::string_view crop, int32_t& number, std::string& name);

}  // namespace simframe
