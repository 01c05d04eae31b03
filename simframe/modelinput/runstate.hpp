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

#include "simframe/modelinput/modelinput.hpp"

namespace simframe {

using LayerArray = std::array<float, kMaxLayers>;
using HourArray = std::array<float, 24>;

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
    int32_t HMTDAT = -99, HMTDAS = 0;  // date and day number of harvest maturity
    std::array<int32_t, 20> STGDAT{};  // stage dates; stage n is element n-1
    // The legume's development phases and stages (set by its phenology).
    // Phase j is element j-1.  Stage day numbers are days after the start of
    // simulation and hold NOTYET until reached; stage dates are YYDDD and hold
    // -99 until reached.
    std::array<int32_t, 20> PHTYPE{};  // response type (1-5) of each phase
    std::array<int32_t, 20> PHPRIO{};  // the STGDAS entry whose day opens each phase
    std::array<int32_t, 20> STGDAS{};  // day each phase was opened (stage j opens phase j+1)
    int32_t EMRDAS = 100000, UNIDAS = 100000, JUVDAS = 100000, INDDAS = 100000, FLWDAS = 100000,
            PEGDAS = 100000, PODDAS = 100000, SEDDAS = 100000, EPDDAS = 100000, PMTDAS = 100000,
            MSNDAS = 100000, ELFDAS = 100000;
    int32_t EMRDAT = -99, FLWDAT = -99, PEGDAT = -99, PODDAT = -99, SEDDAT = -99, PMTDAT = -99;
    int32_t REPNO = 0;  // reproductive stage number (0 induction ... 8 harvest maturity)
    std::array<std::string, 20> STNAME{};  // stage names, 10 characters each
    bool operator==(const RUNDAT&) const = default;
};

// The eleven output kinds, in the order of their type letters.
enum OutputKind {
    kOverview,
    kSummary,
    kGrowth,
    kWater,
    kNitrogen,
    kCarbon,
    kPest,
    kPhosphorus,
    kOperations,
    kChemicals,
    kEnvironment,
    kOutputKinds
};
constexpr const char* kOutputLetters = "OSGWNCDPRHE";
constexpr const char* kOutputFixedNames[kOutputKinds] = {
    "OVERVIEW.OUT", "SUMMARY.OUT",  "GROWTH.OUT", "WATER.OUT",    "NITROGEN.OUT", "CARBON.OUT",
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
    std::string OUTPUT;                             // the output name of the *FILES section
    std::array<std::string, kOutputKinds> outputs;  // output file names
    bool operator==(const FNAMES&) const = default;
};

struct IDENTS {
    std::string CROP;  // two-letter crop code; "FA" is fallow
    int32_t CROPNO = 0;
    std::string CRPNAM;                // crop name (10)
    std::string MODEL;                 // the model's name (8)
    std::string EXPER, EXPCRP, ENAME;  // experiment code, its crop code, experiment name
    int32_t EXPNO = 0;
    std::string TNAME;
    std::array<int32_t, 3> ROTOPT{};   // the R, O and C fields of the treatment
    std::string INGENO, CNAME;         // cultivar identifier and name of *CULTIVARS
    std::string VARNO, VRNAME, ECONO;  // cultivar, name and ecotype of the cultivar record
    int32_t CHANGED = 0;               // inputs-changed flag of the first record
    // General record fields the programs carry but do not simulate with.
    int32_t NREPS = 0;
    char START = ' ';
    char EMFLAG = ' ';  // "E": the crop emerges on the planting day (no reader sets it)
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
    float DEPMAX = 0;                                       // profile depth, cm
    LayerArray SW{};  // water content of the day, volume fraction
    // Completed by the water balance on the season's first day.
    float SCSRET = 0;     // curve-number retention, mm: 254 x (100/SLRO - 1)
    float EVFLOR = 0;     // fraction of LL(1) down to which soil evaporation can dry layer 1
    LayerArray LAYUPT{};  // root water uptake of each layer, cm/day
    // Species values for root water uptake (the species file fills them).
    float UPTRAT = 0;  // uptake/potential transpiration ratio below which TURFAC falls
    float RTAIR = 0;   // air-filled porosity (SAT - SW) below which roots lack air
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
    IrrSchedule schedule;   // operations up to 5: irrigation amounts
    IrrSchedule schedule7;  // operation 7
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
    float ELEV = 0;                                 // station elevation, m
    float CO2 = 0;                                  // atmospheric CO2, vpm
    float TAV = 0, TAMP = 0;  // annual mean temperature and amplitude of the monthly means
    // Hourly values of the day in solar time; hour H (1-24) is element H-1.
    HourArray AZIMHR{};  // solar azimuth, degrees from south
    HourArray ELEVHR{};  // solar elevation, degrees (a positive one is at least 1)
    HourArray DIFPHR{};  // diffuse fraction of PAR
    HourArray DIFRHR{};  // diffuse fraction of solar radiation
    HourArray PARHR{};   // PAR, micromol m-2 s-1
    HourArray RADHR{};   // solar radiation, W m-2
    HourArray RHUMHR{};  // relative humidity, percent
    HourArray TMPHR{};   // air temperature, degrees C
    HourArray WINDHR{};  // wind speed at the reference height, m s-1
    float TMEAN = 0;     // mean of the 24 hourly temperatures
    float TDAY = 0;      // mean of the hourly temperatures from sunrise to sunset
    bool operator==(const HRDAY&) const = default;
};

// What the weather routine keeps from one day to the next.
struct WTHSTA {
    int32_t LINWTH = 0;  // number of the weather file's line read last
    std::string INSI;    // station code of the weather file
    float CO2STA = 0;    // CO2 of the weather file's station line (0 with generated weather)
    float DEC = 0;       // solar declination of the day, degrees
    float DSINBE = 0;    // daily integral of the sine of solar elevation, low sun corrected, s
    float SCLR = 0;      // solar constant, W m-2
    bool operator==(const WTHSTA&) const = default;
};

// The environment modifications in effect: one (additive, multiplicative)
// pair for each of DAYL, SRAD, TMAX, TMIN, RAIN, CO2, DEW and WIND.
using WMFactors = std::array<std::array<float, 2>, 8>;
struct ENVFAC {
    WMFactors WMFAC{};  // all zero until an entry first applies
    char WMOD = ' ';    // 'Y' when a pair differs from (0, 1), 'N' otherwise; blank at start
    bool operator==(const ENVFAC&) const = default;
};

// Monthly generator parameters: 12 months (January first) of 14 columns.
using WgTable = std::array<std::array<float, 14>, 12>;

// The weather generator's state.  The tables are built on each season's
// first day; the seeds of the random number source run on from season to
// season (and from run to run through the season state file).
struct WGNSTA {
    std::array<int32_t, 4> SEEDS{};  // L1..L4 of UNIRND
    WgTable TABLE{};                 // parameters by month
    WgTable CORR{};                  // their corrections (MONCOR)
    int32_t MONTH = 0;               // interpolation month, 1-12
    int32_t MIDDAT = 0;              // middle day of that month, YYDDD
    int32_t ENDDAT = 0;              // last day of the current calendar month, YYDDD
    int32_t NEWMON = 0;              // 1 once the interpolation month's calendar month began
    int32_t WETPRV = 0;              // 1 when the previous day was wet
    std::array<float, 3> RESID{};    // previous day's residuals of TMAX, TMIN, SRAD
    bool operator==(const WGNSTA&) const = default;
};

// Soil temperature by layer, degrees C, and what its daily step keeps.
struct SNPOOL {
    LayerArray TSOIL{};
    float HOTDAY = 0;  // day of year of the warmest air: 20 south, 200 north of the equator
    float WFAC = 0;    // water scaling factor, 0.356 - 0.144 x mean bulk density
    float DPMAX = 0;   // greatest damping depth, mm
    float DPLOG = 0;   // ln(500 / DPMAX)
    float STALB = 0;   // soil albedo
    float TSRFSM = 0;  // sum of the five remembered surface temperatures
    std::array<float, 5> TSRF5{};  // the remembered surface temperatures, newest first
    float DFAC = 0;     // damping factor: the bulk-density factor, then the day's water factor
    LayerArray ZMID{};  // depth of the middle of each layer, mm
    float TAV = 0, TAMP = 0;  // annual mean air temperature and amplitude in use
    float ZPROF = 0;          // depth of the profile, mm
    bool operator==(const SNPOOL&) const = default;
};

// Soil mineral nitrogen and soil chemistry by layer.
struct SNLAYR {
    LayerArray NH4{}, NO3{};     // ammonium and nitrate, kg N/ha
    LayerArray SNH4{}, SNO3{};   // their concentrations, mg/kg
    LayerArray KGPPM{};          // kg/ha to mg/kg: 1 / (SBDM x thickness x 0.1)
    LayerArray SBDM{};           // bulk density, g/cm3
    LayerArray SLHW{};           // pH
    LayerArray UREA{}, SUREA{};  // urea not yet hydrolysed, kg N/ha and mg/kg
    LayerArray ADCOEF{};         // adsorption coefficient of the soluble pools (none: 0)
    bool operator==(const SNLAYR&) const = default;
};

// Soil organic matter by layer: fresh organic matter in three pools and humus.
struct SOMLYR {
    LayerArray FRSOM{};                 // fresh organic matter, kg dry matter/ha
    LayerArray FRSON{};                 // its nitrogen, kg N/ha
    std::array<LayerArray, 3> FRSPL{};  // carbohydrate, cellulose, lignin, kg/ha
    LayerArray SLOC{};                  // organic carbon, %
    LayerArray HUMC{};                  // humus carbon, kg C/ha
    LayerArray HUMN{};                  // humus nitrogen, kg N/ha
    float DMINR = 0;                    // potential humus decomposition rate, 1/day
    float TFRSOM = 0, TFRSON = 0;       // profile sums of FRSOM and FRSON
    bool operator==(const SOMLYR&) const = default;
};

// Nitrogen transformation state by layer.
struct NTRLYR {
    LayerArray NITCAP{};         // nitrification capacity index, 0.05 to 1
    LayerArray NWFPRV{};         // the layer's water factor of the previous day
    LayerArray NTFPRV{};         // the layer's temperature factor of the previous day
    LayerArray NPHFAC{};         // pH factor of nitrification
    LayerArray HUMCN{};          // C:N ratio of the humus
    float THUMC = 0, THUMN = 0;  // profile sums of HUMC and HUMN
    bool operator==(const NTRLYR&) const = default;
};

// Organic matter parameters of the residue type in force.
struct SOMPAR {
    float KCARB = 0, KCELL = 0, KLIGN = 0;  // potential decomposition rates of the pools, 1/day
    float PCARB = 0, PCELL = 0, PLIGN = 0;  // pool proportions of newly added residue
    float RTCNR = 0;                        // C:N ratio of the initial root residue
    float DSNCV = 0;  // depth to which soil C and N are summed for the carbon output, cm
    bool operator==(const SOMPAR&) const = default;
};

// Profile totals of the soil nitrogen day, the season's nitrogen accounts
// and the application state.  Amounts in kg N/ha.
struct SNDAY {
    float TNO3 = 0, TNH4 = 0;  // profile nitrate and ammonium after the day
    float TMINN = 0;           // TNO3 + TNH4
    float CUMDEN = 0;          // denitrified so far
    float NLEACH = 0;          // leached below the profile so far
    int8_t UREFLG = 0;         // 1 while fertilizer urea awaits hydrolysis
    int32_t UREDAY = 0;        // day of year on which the urea left becomes ammonium
    // Applications of the season.
    int32_t NAPFER = 0;  // fertilizer applications
    float AMTFER = 0;    // fertilizer N applied (counted whatever the material)
    int32_t NAPRES = 0;  // residue applications
    float AMTRES = 0;    // residue added, kg dry matter/ha
    int32_t LASTAD = 0;  // date of the last automatic fertilizer application, YYDDD
    // What entered the soil and what the transformations moved.
    float FERSOL = 0;  // fertilizer N placed in the soil
    float RESSOL = 0;  // residue N placed in the soil (initial residue included)
    float CUMHYD = 0;  // urea hydrolysed
    float CUMMIN = 0;  // gross mineralisation (decomposition and humus)
    float CUMIMM = 0;  // immobilisation
    float CUMNIT = 0;  // nitrified (net of the amount moved back to ammonium)
    bool operator==(const SNDAY&) const = default;
};

// Water balance state of the day and the season.  Daily amounts in mm,
// profile totals in cm.
struct WBSTAT {
    float EP = 0;                      // the day's plant transpiration, mm (TRANS of the day)
    float ESTG1 = 0, ESTG2 = 0;        // soil evaporation since wetting in stages 1 and 2, mm
    float TSTG2 = 0;                   // time in stage 2, days
    float TLL = 0, TSW = 0, TSAT = 0;  // profile totals of LL, SW and SAT x thickness, cm
    float EXTSW = 0;                   // extractable water, max(0, TSW - TLL), cm
    float TSWINI = 0;                  // TSW of the season's first day, cm
    LayerArray ESW{};                  // DUL - LL of each layer
    float SOILEV = 0, TRANS = 0, EVAPT = 0, POTET = 0;  // the day's evaporation terms
    float CUMSE = 0, CUMTR = 0, CUMET = 0, CUMPOT = 0;  // their season totals
    float AERSTR = 0;                                   // aeration stress index of the day, 0..1
    LayerArray RTLDEN{};  // root length density, cm/cm3 (the root growth writes it)
    float RTDEP = 0;      // rooting depth, cm
    float WINPUT = 0;     // rain plus irrigation of the day
    float CUMPRC = 0, CUMROF = 0, CUMDRN = 0;  // season totals of rain, runoff, drainage
    float DRAIN = 0;                           // drainage out of the bottom of the profile today
    int32_t DRNFLG = 0;                        // 1 when any layer drained today
    float WFTRAN = 1;                          // water-deficit factor of the day, 1 = none
    float TURFAC = 1;                          // turgor factor of the day, 1 = none
    float SWFOLD = 1;                          // WFTRAN of four days before
    float TOTUPT = 0;  // total root water uptake (capacity, then actual), cm
    float UPTMAX = 0;  // greatest uptake per unit root length, cm3/cm/day (species)
    float WTDEP = 0;   // depth of the water table (top of the saturated zone), cm
    // Irrigation of the season and what automatic irrigation reads the next
    // day: available-water fraction and deficit (cm) of the top IMDEP cm.
    int32_t NIRAPP = 0;  // irrigations applied
    float IRRCUM = 0;    // gross irrigation applied, mm
    float AWFRAC = 1, AWDEF = 0;
    bool operator==(const WBSTAT&) const = default;
};

// The soil water characteristic of each layer: its water content (volume
// fraction) at the matric suctions PSI (kPa), from saturation at 0 through
// the drained upper limit to the lower limit at the last point.  NLAYR is 0
// until the tables are built.
constexpr size_t kSwrPoints = 8;
struct SWRTBL {
    int32_t NLAYR = 0;
    std::array<float, kSwrPoints> PSI{};
    std::array<std::array<float, kSwrPoints>, kMaxLayers> THETA{};
    bool operator==(const SWRTBL&) const = default;
};

// What the water balance keeps of the layers and of the day between its
// routines and from day to day.
struct SWLAYR {
    LayerArray UPTEXP{};  // root uptake exponent of each layer
    LayerArray DNFLOW{};  // saturated flow out of the bottom of each layer today, cm
    LayerArray UPFLOW{};  // unsaturated flow across the bottom of each layer today, cm, up > 0
    std::array<float, 5> SWFMEM{1, 1, 1, 1, 1};  // the last five WFTRAN, newest first
    float SNOWST = 0;                            // snow store, mm; carried over between seasons
    float IRRAMT = 0;                            // irrigation entering the soil today, mm
    float RUNOFF = 0;                            // surface runoff today, mm
    float INFLMM = 0, INFLCM = 0;  // water infiltrating at the surface today, mm and cm
    float POTSE = 0;               // potential soil evaporation today, mm
    SWRTBL SWRTAB;                 // the layers' soil water characteristic tables
    bool operator==(const SWLAYR&) const = default;
};

// The run control's own values that the daily routines read.
struct RUNCTL {
    int32_t SEASON = 1;         // the season being simulated, 1 for the first
    int32_t ENDDAT = -99;       // season end date; -99 while the season goes on
    int32_t YEAR = 0, DOY = 0;  // the parts of CURDAT
    bool operator==(const RUNCTL&) const = default;
};

// What the daily output driver keeps between days: the days since the last
// output day and the sums of the interval averages (TRANS, EVAPT, POTET,
// SOILEV, SRAD, TMAX, TMIN, WTDEP).
struct OUTDAY {
    int32_t days = 0;
    std::array<float, 8> sums{};
    bool operator==(const OUTDAY&) const = default;
};

// The season's start of the nitrogen balance, kept from its first day to
// its end (kg N/ha).
struct NBALST {
    int32_t start = 0;
    float THUMN = 0, TFRSON = 0, TNO3 = 0, TNH4 = 0, NLEACH = 0, CUMDEN = 0;
    float fertilizer = 0, uptake = 0, total = 0, NFXBAL = 0;
    // Urea not yet hydrolysed, and the season's counters of the fertilizer N
    // applied and placed and of the residue N placed, at the start.
    float urea = 0, AMTFER = 0, FERSOL = 0, RESSOL = 0;
    double system = 0;  // `total` unrounded
    bool operator==(const NBALST&) const = default;
};

// The irrigations applied in the season, each with its date and gross
// amount (mm), as the daily output driver sees them happen.
struct APPIRR {
    std::vector<int32_t> date;
    std::vector<float> amount;
    float counted = 0;  // the season's gross irrigation already listed
    bool operator==(const APPIRR&) const = default;
};

// The pest table of the pest coefficient file (both crop models read it):
// each pest's code, name, damage type and up to six couplings of a plant
// quantity's code and a coefficient.  Pest n is element n-1; an empty
// coupling slot holds the code "xxxxx" and the coefficient 0.
struct PESTTB {
    static constexpr int32_t kPests = 40, kCouplings = 6;
    int32_t NPEST = 0;                         // pest number of the last pest line read
    std::array<std::string, kPests> PSTCOD{};  // 5 characters; names the observed column
    std::array<std::string, kPests> PSTNAM{};  // 20 characters
    std::array<int32_t, kPests> PSTTYP{};      // damage type 1-4; 0 or above 4: no effect
    std::array<std::array<std::string, kCouplings>, kPests> CPLCOD{};
    std::array<std::array<float, kCouplings>, kPests> CPLCOF{};
    bool operator==(const PESTTB&) const = default;
};

// The observed pest levels of the run's treatment: up to six observed
// columns of up to 100 observation days each, days after planting
// ascending (0 after the last one).  Column k is element k-1, observation
// slot m element m-1.
struct PESTPR {
    static constexpr int32_t kColumns = 6, kDays = 100;
    int32_t NCOL = 0;                            // observed columns found
    std::array<std::string, kColumns> OBSCOD{};  // the pest code of each column (5 characters)
    std::array<int32_t, kColumns> FIELD{};       // its place in the file: block x 100 + column
    std::array<int32_t, kColumns> NEXT{1, 1, 1, 1, 1, 1};  // next free slot, from 1
    std::array<float, kColumns> COUNT{1, 1, 1, 1, 1, 1};   // replicates in the latest slot
    std::array<std::array<int32_t, kDays>, kColumns> OBSDAP{};
    std::array<std::array<float, kDays>, kColumns> OBSVAL{};  // mean of the day's replicates
    bool operator==(const PESTPR&) const = default;
};

// The framework's part of a model program's state.
struct SimState {
    OUTUNT units;
    RUNCTL control;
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
    HRDAY weather;
    WTHSTA weatherReader;
    ENVFAC envFactors;
    WGNSTA generator;
    SNPOOL soilTemp;
    SNLAYR soilN;
    SOMLYR soilOM;
    NTRLYR ntrans;
    SOMPAR somPar;
    SNDAY nitroDay;
    WBSTAT water;
    SWLAYR layerWater;
    OUTDAY outDay;
    NBALST nbal;
    APPIRR applied;
    // Five plant values the season state file carries from run to run
    // unchanged (its seventh record, before DMINR).
    std::array<float, 5> TMPPLT{};
    PESTTB pests;    // the pest coefficient file
    PESTPR pestObs;  // the observed pest levels
    bool operator==(const SimState&) const = default;
};

// Crop number and name of a crop code; 0 and blank for an unknown code.
bool cropNumber(std::string_view crop, int32_t& number, std::string& name);

}  // namespace simframe
