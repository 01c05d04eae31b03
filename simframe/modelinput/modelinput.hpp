// The model input file TRELON35.INP as typed records.
//
// The input module writes the file and both crop models and the drivers read
// it.  Every record's layout lives here once, as a format used for writing
// and the matching format for reading, so that the writer can never produce
// a record its readers cannot take back.  Texts are held without their
// trailing blanks; option letters are single characters.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "fortio/units.hpp"

namespace simframe {

constexpr int kModelInputUnit = 21;
constexpr const char* kModelInputName = "TRELON35.INP";

// Limits of the lists the file carries.
constexpr int kMaxLayers = 20;
constexpr int kMaxIrrigation = 150;
constexpr int kMaxFertilizer = 25;
constexpr int kMaxResidue = 10;
constexpr int kMaxChemical = 10;
constexpr int kMaxTillage = 10;
constexpr int kMaxEnvironment = 10;
constexpr int kMaxHarvest = 3;

struct MiHeader {  // record 1
    char runMode = ' ';
    int32_t runNo = 0, expNo = 0, trtNo = 0, numTrt = 0, changed = 0;
    bool operator==(const MiHeader&) const = default;
};

struct MiFile {  // a *FILES line: name (12) and, for some, a path (80)
    std::string name, path;
    bool operator==(const MiFile&) const = default;
};

struct MiFiles {
    std::string model;  // the model's file name
    MiFile filex, filea, filet, species, ecotype, cultivar, pests, soils, weather;
    std::string output;  // output name (8)
    bool operator==(const MiFiles&) const = default;
};

struct MiGeneral {
    int32_t NYERS = 0, NREPS = 0;
    char START = ' ';
    int32_t SDATE = 0, RSEED = 0;
    std::string SNAME;
    char modelOption = ' ';
    bool operator==(const MiGeneral&) const = default;
};

struct MiOptions {
    char WATER = ' ', NITRO = ' ', SYMBI = ' ', PHOSP = ' ', POTAS = ' ', DISES = ' ', CHEM = ' ',
         TILL = ' ';
    bool operator==(const MiOptions&) const = default;
};

struct MiMethods {
    char WTHER = ' ', INCON = ' ', LIGHT = ' ', EVAPO = ' ', INFIL = ' ', PHOTO = ' ', HYDRO = ' ';
    int32_t NSWIT = 0;
    char SOMDY = ' ';
    bool operator==(const MiMethods&) const = default;
};

struct MiManagement {
    char PLANT = ' ', IRRIG = ' ', FERTI = ' ', RESID = ' ', HARVS = ' ';
    bool operator==(const MiManagement&) const = default;
};

struct MiOutputs {
    char FNAME = ' ', OVVEW = ' ', SUMRY = ' ';
    int32_t FROPT = 0;
    char GROUT = ' ', CAOUT = ' ', WAOUT = ' ', NIOUT = ' ', MIOUT = ' ', DIOUT = ' ', LONG = ' ',
         CHOUT = ' ', OPOUT = ' ';
    bool operator==(const MiOutputs&) const = default;
};

struct MiAutoPlant {
    int32_t PFIRST = 0, PLAST = 0;
    float PH2OL = 0, PH2OU = 0, PH2OD = 0, PSTMX = 0, PSTMN = 0;
    bool operator==(const MiAutoPlant&) const = default;
};
struct MiAutoIrrig {
    float IMDEP = 0, ITHRL = 0, ITHRU = 0;
    std::string IROFF, IMETH;
    float IRAMT = 0, IREFF = 0;
    bool operator==(const MiAutoIrrig&) const = default;
};
struct MiAutoNitro {
    float NMDEP = 0, NMTHR = 0, NAMNT = 0;
    std::string NCODE, NAOFF;
    bool operator==(const MiAutoNitro&) const = default;
};
struct MiAutoResid {
    float RIPCN = 0;
    int32_t RTIME = 0;
    float RIDEP = 0;
    bool operator==(const MiAutoResid&) const = default;
};
struct MiAutoHarv {
    int32_t HFIRST = 0, HLAST = 0;
    float HPCNP = 0, HPCNR = 0;
    bool operator==(const MiAutoHarv&) const = default;
};

struct MiExperiment {
    int32_t expNo = 0;
    std::string code, crop, name;  // experiment file name (8), crop code, name (60)
    bool operator==(const MiExperiment&) const = default;
};

struct MiTreatment {
    int32_t TRTNO = 0, R = 0, O = 0, C = 0;
    std::string TNAME;
    bool operator==(const MiTreatment&) const = default;
};

struct MiCultivarLine {  // *CULTIVARS
    std::string CR, INGENO, CNAME;
    bool operator==(const MiCultivarLine&) const = default;
};

struct MiField {
    std::string ID_FIELD, WSTA;
    float FLSA = 0, FLOB = 0;
    std::string FLDT;
    float FLDD = 0, FLDS = 0;
    std::string FLST, SLTX;
    float SLDP = 0;
    std::string ID_SOIL;
    // second record
    float XCRD = 0, YCRD = 0, ELEV = 0, AREA = 0, SLEN = 0, FLWR = 0, SLAS = 0;
    bool operator==(const MiField&) const = default;
};

struct MiIcLayer {
    float ICBL = 0, SH2O = 0, SNH4 = 0, SNO3 = 0;
    bool operator==(const MiIcLayer&) const = default;
};
struct MiInitial {
    std::string PCR;
    int32_t ICDAT = 0;
    float ICRT = 0, ICND = 0, ICRN = 0, ICRE = 0, ICWD = 0, ICRES = 0, ICREN = 0, ICREP = 0,
          ICRIP = 0, ICRID = 0;
    std::vector<MiIcLayer> layers;  // at most kMaxLayers
    bool operator==(const MiInitial&) const = default;
};

struct MiPlanting {
    int32_t PDATE = 0, EDATE = 0;
    float PPOP = 0, PPOE = 0;
    char PLME = ' ', PLDS = ' ';
    float PLRS = 0, PLRD = 0, PLDP = 0, PLWT = 0, PAGE = 0, PENV = 0, PLPH = 0, SPRL = 0;
    // pineapple only
    int32_t piA = 0;
    float piB = 0;
    int32_t piC = 0, piD = 0;
    bool operator==(const MiPlanting&) const = default;
};

struct MiIrrigSettings {
    float EFIR = 0, IDEP = 0, ITHR = 0, IEPT = 0;
    std::string IOFF, IAME;
    float IAMT = 0;
    bool operator==(const MiIrrigSettings&) const = default;
};
struct MiIrrigation {
    int32_t IDATE = 0;
    std::string IROP;
    float IRVAL = 0;
    int32_t IIRV = 0;
    bool operator==(const MiIrrigation&) const = default;
};
struct MiFertilizer {
    int32_t FDATE = 0;
    std::string FMCD, FACD;
    float FDEP = 0, FAMN = 0, FAMP = 0, FAMK = 0, FAMC = 0, FAMO = 0;
    std::string FOCD;
    bool operator==(const MiFertilizer&) const = default;
};
struct MiResidue {
    int32_t RDATE = 0;
    std::string RCOD;
    float RAMT = 0, RESN = 0, RESP = 0, RESK = 0, RINP = 0, RDEP = 0;
    std::string RMET;
    bool operator==(const MiResidue&) const = default;
};
struct MiChemical {
    int32_t CDATE = 0;
    std::string CHCOD;
    float CHAMT = 0;
    std::string CHME;
    float CHDEP = 0;
    std::string CHT, text;  // text: the 42 columns after CHT
    bool operator==(const MiChemical&) const = default;
};
struct MiTillage {
    int32_t TDATE = 0;
    std::string TIMPL;
    float TDEP = 0;
    bool operator==(const MiTillage&) const = default;
};
// One weather modification: a code letter (A add, S subtract, M multiply,
// R replace, blank none) and a value, for each of the eight variables.
struct MiEnvMod {
    char code = ' ';
    float value = 0;
    bool operator==(const MiEnvMod&) const = default;
};
struct MiEnvironment {
    int32_t ODATE = 0;
    MiEnvMod EDAY, ERAD, EMAX, EMIN, ERAIN, ECO2, EDEW, EWIND;
    bool operator==(const MiEnvironment&) const = default;
};
struct MiHarvest {
    int32_t HDATE = 0;
    std::string HSTG, HCOM, HSIZE;
    float HPC = 0, HBPC = 0;
    bool operator==(const MiHarvest&) const = default;
};

struct MiSoilLayer {
    float SLB = 0;
    // SLLL SDUL SSAT SRGF SSKS SBDM SLOC SLCL SLSI SLCF SLNI SLHW SLHB SCEC and
    // the further value of the soil file's first layer block.
    std::array<float, 15> props{};
    // The first eight values of the soil file's second layer block.
    std::array<float, 8> second{};
    bool operator==(const MiSoilLayer&) const = default;
};
enum SoilProp {
    SLLL,
    SDUL,
    SSAT,
    SRGF,
    SSKS,
    SBDM,
    SLOC,
    SLCL,
    SLSI,
    SLCF,
    SLNI,
    SLHW,
    SLHB,
    SCEC,
    SLX1
};

struct MiSoil {
    std::string id, source, texture;
    float depth = 0;
    std::string description;
    std::string site, country;
    float LAT = 0, LONG = 0;
    std::string family;
    std::string SCOM;
    float SALB = 0, SLU1 = 0, SLDR = 0, SLRO = 0, SLNF = 0, SLPF = 0;
    std::string SMHB, SMPX, SMKE, code4;
    std::vector<MiSoilLayer> layers;  // 1 to NLAYR, at most kMaxLayers
    bool operator==(const MiSoil&) const = default;
};

// The *CULTIVAR record: identifier, name, ecotype and the coefficients of the
// crop's group in the group's order (see cultivarLayout()).  A crop of no
// group has no record.
struct MiCultivar {
    std::string VARNO, VRNAME, ECONO;
    std::vector<float> coef;
    bool operator==(const MiCultivar&) const = default;
};

struct ModelInput {
    MiHeader header;
    MiFiles files;
    MiGeneral general;
    MiOptions options;
    MiMethods methods;
    MiManagement management;
    MiOutputs outputs;
    MiAutoPlant autoPlant;
    MiAutoIrrig autoIrrig;
    MiAutoNitro autoNitro;
    MiAutoResid autoResid;
    MiAutoHarv autoHarv;
    MiExperiment experiment;
    MiTreatment treatment;
    MiCultivarLine cultivars;
    MiField field;
    MiInitial initial;
    MiPlanting planting;
    MiIrrigSettings irrigSettings;
    std::vector<MiIrrigation> irrigation;
    std::vector<MiFertilizer> fertilizer;
    std::vector<MiResidue> residue;
    std::vector<MiChemical> chemical;
    std::vector<MiTillage> tillage;
    std::vector<MiEnvironment> environment;
    std::vector<MiHarvest> harvest;
    MiSoil soil;
    MiCultivar cultivar;  // written only for a crop of a cultivar group
    bool operator==(const ModelInput&) const = default;
};

// The cultivar record layout of a crop group: where the coefficients start,
// their decimals in the group's order, and how many stand on one record (the
// sorghum record carries six and puts the seventh on a record of its own).
// A crop of no group has no coefficients and no record.
struct CultivarLayout {
    std::string group;  // the first crop code of the group's list
    int firstCol = 31;
    bool blankSeparated = false;  // a blank and F5.d instead of F6.d
    int perRecord = 0;
    std::vector<int> decimals;
    size_t count() const { return decimals.size(); }
};
CultivarLayout cultivarLayout(std::string_view crop);

// The soil's total nitrogen (SLNI, %) as the model input file carries it: a
// value below -9 becomes -9, but the missing value -99 stays missing.
float carriedSLNI(float SLNI);

// Writes the whole file on an open unit.  `records` counts the records
// written (for the error report of a failure).  A value that a field cannot
// hold so that its reader gets it back is refused: the result names the
// record and field; an empty result means success.
std::string writeModelInput(fortio::Units& units, int lun, const ModelInput& mi, int32_t& records);

// Reads the whole file from its first record on an open unit.  A record that
// does not convert is a keyed error with `key` (the reading routine), the
// file name and the line number.
void readModelInput(fortio::Units& units, int lun, std::string_view fileName, std::string_view key,
                    ModelInput& mi);

// Reads record 1 only (what the drivers need).  False when it cannot be read.
bool readModelInputHeader(const std::string& fileName, MiHeader& header);

}  // namespace simframe
