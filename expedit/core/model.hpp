// The experiment in memory: one `fileX` record holding the experiment's
// identification, plot, people, notes and file information and one list per
// factor.  A treatment (`trt`) names for each factor the number of the level
// it uses (0: none); treatments share a level by holding the same number.
//
// Conventions of every record:
// - fields keep their declared order, which is not always the order of the
//   file's columns (an irrigation level's line puts EFIR first); the member
//   initialisers are the values a blank column reads as;
// - numbers are 32-bit floats or 16-bit integers, -99 marks a missing one;
// - text fields hold at most their capacity (Text<n>); dates are YYDDD text;
// - each level starts with its level number (`level`; the file's column
//   letter stands in the comment).
//
// Orders kept by the lists:
// - factor levels ascend by number: a new level goes before the first level
//   whose number is equal or greater (insertLevel);
// - simulation control levels stay in the order read or made (appended);
// - treatments ascend by N: a new one goes after those with an equal or
//   smaller N (insertTrt);
// - notes and entries (layers, events, applications) keep the order of the
//   file or of their making.
// Lists are std::list, so a record keeps its address while others are
// linked in or removed around it.
#pragma once

#include <cstdint>
#include <list>
#include <memory>
#include <new>
#include <string>
#include <string_view>

#include "expedit/core/report.hpp"
#include "expedit/core/text.hpp"

namespace expedit {

// The framework's truth value (False 0, True 1).
using Boolean = bool;

// The kind of work being edited.
enum class xTypes : int { experiment = 0, sequence = 1, seasonal = 2, spatial = 3 };

// The file extension of a kind of work: "." + crop code + "X" for an
// experiment, ".SQX", ".SNX", ".GSX" for the others; empty for a value
// outside 0-3.
std::string xFileExt(xTypes type, std::string_view cropCode);
// The crop group of a kind of work: the crop code for an experiment, "SQ",
// "SN", "GS" for the others; empty for a value outside 0-3.
std::string xCropGroup(xTypes type, std::string_view cropCode);

// The sections of the experiment details file.
enum class sects : int {
    TREATMENT = 1,
    CULTIVAR = 2,
    FIELD = 3,
    SOIL = 4,
    INITIAL = 5,
    PLANTING = 6,
    IRRIGATION = 7,
    FERTILIZER = 8,
    RESIDUE = 9,
    CHEMICAL = 10,
    TILLAGE = 11,
    ENVIRONMENT = 12,
    HARVEST = 13,
    SIMULATION = 14,
    FILE_INFORMATION = 15,
};

// One line of the experiment notes.
struct note {
    Text<75> line;
    bool operator==(const note&) const = default;
};

// One treatment.
struct trt {
    int16_t N = -99;  // treatment number
    int16_t R = -99;  // rotation component (1 in experiment files)
    int16_t O = -99;  // rotation option
    int16_t C = -99;  // crop component
    Text<25> TNAME;
    int16_t CU = -99;  // cultivar level
    int16_t FL = -99;  // field level
    int16_t SA = -99;  // soil analysis level
    // 1 when the initial-condition layers were calculated from the soil
    // profile of the treatment's field; not in the file.
    int16_t soilInit = 0;
    int16_t IC = -99;  // initial conditions level
    int16_t MP = -99;  // planting level
    int16_t MI = -99;  // irrigation level
    int16_t MF = -99;  // fertilizer level
    int16_t MR = -99;  // residue level
    int16_t MC = -99;  // chemical level
    int16_t MT = -99;  // tillage level
    int16_t ME = -99;  // environment modification level
    int16_t MH = -99;  // harvest level
    int16_t SM = -99;  // simulation control level
    bool operator==(const trt&) const = default;
};

// One cultivar level.
struct cultivar {
    int16_t level = -99;  // C
    Text<2> CR;           // crop code
    Text<6> INGENO;       // cultivar identifier: institute and number
    Text<20> CNAME;
    bool operator==(const cultivar&) const = default;
};

// One field level (two lines in the file).
struct field {
    int16_t level = -99;  // L
    Text<8> ID_FIELD;
    Text<8> WSTA;            // weather station
    float FLSA = 0;          // slope (%)
    float FLOB = 0;          // obstruction to sun (degrees)
    Text<5> FLDT = "DR000";  // drain type
    float FLDD = 0;          // drain depth (cm)
    float FLDS = 0;          // drain spacing (m)
    Text<5> FLST = "00000";  // surface stones
    Text<5> SLTX;            // soil texture
    float SLDP = -99;        // soil depth (cm)
    Text<10> ID_SOIL;        // soil profile of SOIL.SOL
    float XCRD = 0;
    float YCRD = 0;
    float ELEV = 0;  // m
    float AREA = 0;  // m2
    float SLEN = 0;  // slope length (m)
    float FLWR = 0;  // length-width ratio
    float SLAS = 0;  // slope aspect (degrees)
    bool operator==(const field&) const = default;
};

// One layer of a soil analysis.
struct soilLayer {
    float SABL = -99;  // layer base depth (cm)
    float SADM = -99;  // bulk density (g/cm3)
    float SAOC = -99;  // organic carbon (%)
    float SANI = -99;  // total N (%)
    float SAHW = -99;  // pH in water
    float SAHB = -99;  // pH in buffer
    float SAEX = -99;  // phosphorus (mg/kg)
    float SAKE = -99;  // potassium (cmol/kg)
    bool operator==(const soilLayer&) const = default;
};

// A level header's own fields stand in a base of the level, so that the
// comparison of levels (compStruct) leaves the entry list out.
struct soilAHeader {
    int16_t level = -99;     // A
    Text<5> SADAT;           // analysis date
    Text<5> SMHB = "SA011";  // pH in buffer method
    Text<5> SMPX = "SA001";  // phosphorus method
    Text<5> SMKE = "SA001";  // potassium method
    bool operator==(const soilAHeader&) const = default;
};
// One soil analysis level.
struct soilA : soilAHeader {
    using Header = soilAHeader;
    std::list<soilLayer> layers;
    bool operator==(const soilA&) const = default;
};

// One initial-condition layer.
struct initLayer {
    float ICBL = -99;  // layer base depth (cm)
    float SH2O = -99;  // initial soil water
    float SNH4 = -99;  // ammonium (g/Mg)
    float SNO3 = -99;  // nitrate (g/Mg)
    bool operator==(const initLayer&) const = default;
};

struct initCHeader {
    int16_t level = -99;  // C
    Text<5> PCR;          // previous crop, with the blanks of its right-justified column
    Text<5> ICDAT;        // measurement date
    float ICRT = 0;       // previous crop root weight (kg/ha)
    float ICND = 0;       // previous crop nodule weight (kg/ha)
    float ICRN = 1;       // rhizobia number (0-1)
    float ICRE = 1;       // rhizobia effectiveness (0-1)
    // Total mineral N (kg/ha) and soil water index (0-1) for layers
    // calculated from the soil profile; not in the file.
    int16_t totalMinN = 50;
    float swIndex = 1.0f;
    float ICWD = -99;   // initial water table depth (cm)
    float ICRES = 0;    // initial crop residue (kg/ha)
    float ICREN = 0;    // residue N (%)
    float ICREP = 0;    // residue P (%)
    float ICRIP = 100;  // residue incorporation (%)
    float ICRID = 15;   // residue incorporation depth (cm)
    bool operator==(const initCHeader&) const = default;
};
// One initial conditions level.
struct initC : initCHeader {
    using Header = initCHeader;
    std::list<initLayer> layers;
    bool operator==(const initC&) const = default;
};

// One planting level.
struct pltLv {
    int16_t level = -99;  // P
    Text<5> PDATE;        // planting date
    Text<5> EDATE;        // emergence date
    float PPOP = -99;     // plant population at seeding (m-2)
    float PPOE = -99;     // at emergence; the reader then puts PPOP in a -99
    Text<5> PLME = "S";   // planting method, without leading blanks
    Text<5> PLDS = "R";   // planting distribution, without leading blanks
    float PLRS = -99;     // row spacing (cm)
    float PLRD = 0;       // row direction (degrees from north)
    float PLDP = -99;     // planting depth (cm)
    float PLWT = -99;     // planting material (dry kg/ha)
    float PAGE = -99;     // transplant age (days)
    float PENV = -99;     // transplant environment (C)
    float PLPH = -99;     // plants per hill
    float SPRL = 0;       // initial sprout length (cm)
    // Columns 87-110 of the planting line, which the simulation programs
    // read and the editor carries unchanged; blank for a new level.
    Text<24> kept;
    bool operator==(const pltLv&) const = default;
};

// One irrigation event.
struct irrLayer {
    Text<5> IDATE;     // application date
    Text<5> IROP;      // operation code
    float IRVAL = 0;   // amount
    int16_t IIRV = 0;  // management code number used for rice
    bool operator==(const irrLayer&) const = default;
};

struct irrLvHeader {
    int16_t level = -99;     // I
    float IDEP = 30;         // management depth (cm)
    float ITHR = 50;         // automatic application threshold (% of maximum)
    float IEPT = 100;        // automatic application end point (% of maximum)
    Text<5> IOFF = "GS000";  // end of applications (growth stage)
    Text<5> IAME = "IR001";  // automatic application method
    float IAMT = 10;         // amount per fixed irrigation (mm)
    float EFIR = 1.0f;       // application efficiency (fraction)
    // 1 when a rice treatment uses the level: its events carry IIRV.  Set
    // while writing; not in the file.
    int16_t rice = 0;
    bool operator==(const irrLvHeader&) const = default;
};
// One irrigation level.
struct irrLv : irrLvHeader {
    using Header = irrLvHeader;
    std::list<irrLayer> events;
    bool operator==(const irrLv&) const = default;
};

// One fertilizer application.  The numbers are those of a level's first
// line; on its further lines a blank column reads as -99 for all six.
struct fertLayer {
    Text<5> FDATE;     // application date
    Text<5> FMCD;      // material
    Text<5> FACD;      // application method
    float FDEP = -99;  // depth (cm)
    float FAMN = 0;    // N (kg/ha)
    float FAMP = 0;    // P
    float FAMK = 0;    // K
    float FAMC = 0;    // Ca
    float FAMO = 0;    // other element
    Text<5> FOCD;      // other element code
    bool operator==(const fertLayer&) const = default;
};

// One residue application.
struct resiLayer {
    Text<5> RDATE;     // incorporation date
    Text<5> RCOD;      // residue material
    float RAMT = 0;    // amount (kg/ha)
    float RESN = 0;    // N (%)
    float RESP = 0;    // P (%)
    float RESK = 0;    // K (%)
    float RINP = 100;  // incorporation (%)
    float RDEP = 15;   // incorporation depth (cm)
    Text<5> RMET;      // incorporation method
    bool operator==(const resiLayer&) const = default;
};

// One chemical application.
struct chemLayer {
    Text<5> CDATE;      // application date
    Text<5> CHCOD;      // material
    float CHAMT = -99;  // amount (kg/ha)
    Text<5> CHME;       // application method
    float CHDEP = -99;  // depth (cm)
    Text<5> CHT;        // target
    // Columns 39-80 of the chemical line (its text), carried unchanged;
    // blank for a new entry.
    Text<42> kept;
    bool operator==(const chemLayer&) const = default;
};

// One tillage operation.
struct tillLayer {
    Text<5> TDATE;    // tillage date
    Text<5> TIMPL;    // implement
    float TDEP = 15;  // depth (cm)
    bool operator==(const tillLayer&) const = default;
};

// One environment modification: a date and eight pairs of a modification
// code (one character) and an adjustment value.
struct envLayer {
    Text<5> ODATE;  // modification date
    Text<1> EDAYc;
    float EDAY = -99;  // daylength (h)
    Text<1> ERADc;
    float ERAD = -99;  // radiation
    Text<1> EMAXc;
    float EMAX = -99;  // maximum temperature (C)
    Text<1> EMINc;
    float EMIN = -99;  // minimum temperature (C)
    Text<1> ERAINc;
    float ERAIN = -99;  // rainfall (mm)
    Text<1> ECO2c;
    float ECO2 = -99;  // CO2 (vpm)
    Text<1> EDEWc;
    float EDEW = -99;  // humidity (C)
    Text<1> EWINDc;
    float EWIND = -99;  // wind (km/day)
    bool operator==(const envLayer&) const = default;
};

// The fertilizer, residue, chemical, tillage and environment levels share
// one shape: a level number and the level's entries.  They have no line of
// their own in the file.
struct datedLvHeader {
    int16_t level = -99;
    bool operator==(const datedLvHeader&) const = default;
};
template <class Entry>
struct datedLv : datedLvHeader {
    using Header = datedLvHeader;
    std::list<Entry> entries;
    bool operator==(const datedLv&) const = default;
};
using fertLv = datedLv<fertLayer>;
using resiLv = datedLv<resiLayer>;
using chemLv = datedLv<chemLayer>;
using tillLv = datedLv<tillLayer>;
using envLv = datedLv<envLayer>;

// One harvest level.
struct harvLv {
    int16_t level = -99;     // H
    Text<5> HDATE;           // harvest date
    Text<5> HSTG = "GS000";  // harvest stage
    Text<5> HCOM;            // harvest component
    Text<5> HSIZE;           // harvest size group
    float HPC = 100;         // harvest percentage
    float HBPC = 0;          // by-product take-off percentage
    bool operator==(const harvLv&) const = default;
};

// One simulation control level: ten rows, each with the label the file
// gives it.  The initialisers are the values of a new experiment level
// with no planting level (rows' labels included); the reader's new-level
// routine sets those of other kinds of work and the planting dates.
struct simLv {
    int16_t level = -99;  // N

    Text<11> labelGeneral = "GE";
    int16_t NYERS = 1;  // simulation years
    int16_t NREPS = 1;  // replications
    Text<1> START = "S";
    Text<5> SDATE;  // start date
    Text<25> SNAME;
    int16_t RSEED = 2150;
    // The GENERAL line from column 71, carried unchanged.
    Text<61> keptGeneral;

    Text<11> labelOptions = "OP";
    Text<1> WATER = "N";
    Text<1> NITRO = "N";
    Text<1> SYMBI = "Y";
    Text<1> PHOSP = "N";
    Text<1> POTAS = "N";
    Text<1> DISES = "N";
    Text<1> CHEM = "N";
    Text<1> TILL = "N";

    Text<11> labelMethods = "ME";
    Text<1> WTHER = "M";
    Text<1> INCON = "M";
    Text<1> LIGHT = "E";
    Text<1> EVAPO = "R";
    Text<1> INFIL = "S";
    Text<1> PHOTO = "C";
    Text<1> HYDRO = "R";
    // The METHODS line from column 57, carried unchanged.
    Text<75> keptMethods;

    Text<11> labelManagement = "MA";
    Text<1> PLANT = "R";
    Text<1> IRRIG = "N";
    Text<1> FERTI = "N";
    Text<1> RESID = "N";
    Text<1> HARVS = "M";

    Text<11> labelOutputs = "OU";
    Text<1> FNAME = "N";
    Text<1> OVVEW = "Y";
    Text<1> SUMRY = "Y";
    int16_t FROPT = 5;  // detail output frequency (days)
    Text<1> GROUT = "Y";
    Text<1> CAOUT = "N";
    Text<1> WAOUT = "Y";
    Text<1> NIOUT = "Y";
    Text<1> MIOUT = "N";
    Text<1> DIOUT = "Y";
    Text<1> LONG = "N";
    Text<1> CHOUT = "N";
    Text<1> OPOUT = "N";

    Text<11> labelPlanting = "PL";
    Text<5> PFRST;      // earliest automatic planting date
    Text<5> PLAST;      // latest automatic planting date
    float PH2OL = 40;   // lowermost soil water (%)
    float PH2OU = 100;  // uppermost soil water (%)
    float PH2OD = 30;   // water management depth (cm)
    float PSTMX = 40;   // maximum soil temperature (C)
    float PSTMN = 10;   // minimum soil temperature (C)

    Text<11> labelIrrigation = "IR";
    float IMDEP = 30;   // management depth (cm)
    float ITHRL = 50;   // threshold (% of maximum available)
    float ITHRU = 100;  // end point (% of maximum available)
    Text<5> IROFF = "GS000";
    Text<5> IMETH = "IR001";
    float IRAMT = 10;    // amount per fixed irrigation (mm)
    float IREFF = 1.0f;  // application efficiency (fraction)

    Text<11> labelNitrogen = "NI";
    float NMDEP = 30;  // application depth (cm)
    float NMTHR = 50;  // threshold, N stress factor (%)
    float NAMNT = 25;  // amount per application (kg N/ha)
    Text<5> NCODE = "FE001";
    Text<5> NAOFF = "GS000";

    Text<11> labelResidues = "RE";
    float RIPCN = 100;  // incorporation (% of remaining)
    int16_t RTIME = 1;  // incorporation time (days after harvest)
    float RIDEP = 20;   // incorporation depth (cm)

    Text<11> labelHarvest = "HA";
    // Earliest harvest: days after maturity, or a YYDDD date as the
    // simulation programs read it (which needs more than 16 bits).
    int32_t HFRST = 0;
    Text<5> HLAST;      // latest harvest date
    float HPCNP = 100;  // product harvested (%)
    float HPCNR = 0;    // by-product harvested (%)

    // The label of row 1-10 (GENERAL ... HARVEST).
    Text<11>& label(int row);
    bool operator==(const simLv&) const = default;
};

// The experiment.
struct fileX {
    Text<2> cropGroup;  // crop code, or "SQ", "SN", "GS" for the other kinds of work
    Text<8> exptCode;   // with the crop group it names the file
    Text<60> exptName;
    float PAREA = -99;   // plot area per replication (m2); the plot is present when not -99
    int16_t PRNO = -99;  // rows per plot
    float PLEN = -99;    // plot length (m)
    int16_t PLDR = -99;  // plots relative to drains (degrees)
    int16_t PLSP = -99;  // plot spacing (cm)
    Text<5> PLAY;        // plot layout
    float HAREA = -99;   // harvest area (m2)
    int16_t HRNO = -99;  // harvest row number
    float HLEN = -99;    // harvest row length (m)
    Text<15> HARM;       // harvest method
    Text<75> people;
    Text<75> address;
    Text<75> site;
    // The four lines of the file information, carried from file to file.
    Text<75> wthInfo;
    Text<75> soilInfo;
    Text<75> genoInfo;
    Text<75> exptInfo;
    std::list<note> notes;
    std::list<trt> trts;
    std::list<cultivar> cults;
    std::list<field> flds;
    std::list<soilA> soils;
    std::list<initC> inits;
    std::list<pltLv> plts;
    std::list<irrLv> irrs;
    std::list<fertLv> ferts;
    std::list<resiLv> resis;
    std::list<chemLv> chems;
    std::list<tillLv> tills;
    std::list<envLv> envs;
    std::list<harvLv> harvs;
    std::list<simLv> simCs;
    bool operator==(const fileX&) const = default;
};

// ---- Linking records in -------------------------------------------------

// Links a factor level into its list before the first level whose number
// is equal or greater; returns the level in the list.
template <class Level>
Level& insertLevel(std::list<Level>& levels, Level level) {
    auto at = levels.begin();
    while (at != levels.end() && at->level < level.level) ++at;
    return *levels.insert(at, std::move(level));
}
// Simulation control levels keep the order they are read or made in.
inline simLv& insertLevel(std::list<simLv>& levels, simLv level) {
    levels.push_back(std::move(level));
    return levels.back();
}
// Links a treatment in after the treatments whose N is equal or smaller.
trt& insertTrt(std::list<trt>& trts, trt treatment);

// ---- Looking levels up ----------------------------------------------------

// The crop code of the cultivar level the treatment uses; three blanks when
// there is none.
std::string getCrop(const fileX& x, const trt& t);
// Sets the rice flag of irrigation level `level`; nothing when it is missing.
void markit(fileX& x, int16_t level, Boolean rice);
// Copies `code` into IRRIG (irrigation section), FERTI (fertilizer) or RESID
// (residue) of the treatment's simulation control level; nothing for other
// sections or when the level is missing.
void setFlag(fileX& x, const trt& t, sects section, std::string_view code);

// ---- Level-use checks -----------------------------------------------------
// Each deletes, with its entries, every level of its factor whose number no
// treatment holds in the factor's column; the others keep their order.

void chkCultLvls(fileX& x);
void chkFldLvls(fileX& x);
void chkSoilLvls(fileX& x);
void chkInitLvls(fileX& x);
void chkPltLvls(fileX& x);
void chkIrrLvls(fileX& x);
void chkFertLvls(fileX& x);
void chkResiLvls(fileX& x);
void chkChemLvls(fileX& x);
void chkTillLvls(fileX& x);
void chkEnvLvls(fileX& x);
void chkHarvLvls(fileX& x);
void chkSimLvls(fileX& x);

// ---- Copies and comparisons -------------------------------------------------

inline constexpr std::string_view kCopyOutOfMemory = "Out of memory in copyStruct()!";

// A new record that is a copy of the given one, entries included (the copy
// shares nothing with its source).  When memory runs out: the error
// "Out of memory in copyStruct()!" and a null result.
template <class Record>
std::unique_ptr<Record> copyStruct(const Record& r, Reporter& rep) {
    try {
        return std::make_unique<Record>(r);
    } catch (const std::bad_alloc&) {
        rep.error(kCopyOutOfMemory);
        return nullptr;
    }
}

namespace detail {
template <class R>
concept HasHeader = requires {
    typename R::Header;
};
}  // namespace detail

// 1 when the two records are equal in every declared field (texts up to
// their terminators), the entries of a level left out; else 0.
template <class Record>
int compStruct(const Record& a, const Record& b) {
    if constexpr (detail::HasHeader<Record>) {
        using H = typename Record::Header;
        return static_cast<const H&>(a) == static_cast<const H&>(b) ? 1 : 0;
    } else {
        return a == b ? 1 : 0;
    }
}

// A copy of an entry list in the same order.  When memory runs out: the
// copyStruct error, and the copy ends before that entry.
template <class Entry>
std::list<Entry> copyEntries(const std::list<Entry>& entries, Reporter& rep) {
    std::list<Entry> out;
    for (const Entry& e : entries) {
        try {
            out.push_back(e);
        } catch (const std::bad_alloc&) {
            rep.error(kCopyOutOfMemory);
            break;
        }
    }
    return out;
}

// 1 when both lists hold the same number of entries and the entries at each
// position are equal field by field; two empty lists are equal.
template <class Entry>
int compEntries(const std::list<Entry>& a, const std::list<Entry>& b) {
    return a == b ? 1 : 0;
}

// The copy, comparison and deletion of each kind of list, by name.
template <class Entry>
struct EntryCopier {
    std::list<Entry> operator()(const std::list<Entry>& entries, Reporter& rep) const {
        return copyEntries(entries, rep);
    }
};
template <class Entry>
struct EntryComparer {
    int operator()(const std::list<Entry>& a, const std::list<Entry>& b) const {
        return compEntries(a, b);
    }
};
// Deletes a list whole, or from a given record to its end (the records
// before it stay).  Levels go with their entries.  A single record goes
// with the list's erase.
template <class Record>
struct ListDeleter {
    void operator()(std::list<Record>& list) const { list.clear(); }
    void operator()(std::list<Record>& list, typename std::list<Record>::iterator from) const {
        list.erase(from, list.end());
    }
};

inline constexpr EntryCopier<soilLayer> copySoilLayers{};
inline constexpr EntryCopier<initLayer> copyInitLayers{};
inline constexpr EntryCopier<irrLayer> copyIrrLayers{};
inline constexpr EntryCopier<fertLayer> copyFertLayers{};
inline constexpr EntryCopier<resiLayer> copyResiLayers{};
inline constexpr EntryCopier<chemLayer> copyChemLayers{};
inline constexpr EntryCopier<tillLayer> copyTillLayers{};
inline constexpr EntryCopier<envLayer> copyEnvLayers{};

inline constexpr EntryComparer<soilLayer> compSoilLayers{};
inline constexpr EntryComparer<initLayer> compInitLayers{};
inline constexpr EntryComparer<irrLayer> compIrrLayers{};
inline constexpr EntryComparer<fertLayer> compFertLayers{};
inline constexpr EntryComparer<resiLayer> compResiLayers{};
inline constexpr EntryComparer<chemLayer> compChemLayers{};
inline constexpr EntryComparer<tillLayer> compTillLayers{};
inline constexpr EntryComparer<envLayer> compEnvLayers{};

inline constexpr ListDeleter<note> delNotes{};
inline constexpr ListDeleter<trt> delTrts{};
inline constexpr ListDeleter<cultivar> delCults{};
inline constexpr ListDeleter<field> delFlds{};
inline constexpr ListDeleter<soilA> delSoils{};
inline constexpr ListDeleter<initC> delInitC{};
inline constexpr ListDeleter<pltLv> delPlts{};
inline constexpr ListDeleter<irrLv> delIrrs{};
inline constexpr ListDeleter<fertLv> delFert{};
inline constexpr ListDeleter<resiLv> delResi{};
inline constexpr ListDeleter<chemLv> delChem{};
inline constexpr ListDeleter<tillLv> delTill{};
inline constexpr ListDeleter<envLv> delEnvi{};
inline constexpr ListDeleter<harvLv> delHarv{};
inline constexpr ListDeleter<simLv> delSimC{};

inline constexpr ListDeleter<soilLayer> delSoilLayers{};
inline constexpr ListDeleter<initLayer> delInitLayers{};
inline constexpr ListDeleter<irrLayer> delIrrLayers{};
inline constexpr ListDeleter<fertLayer> delFertLayers{};
inline constexpr ListDeleter<resiLayer> delResiLayers{};
inline constexpr ListDeleter<chemLayer> delChemLayers{};
inline constexpr ListDeleter<tillLayer> delTillLayers{};
inline constexpr ListDeleter<envLayer> delEnvLayers{};

// Deletes all fifteen lists of the experiment and the experiment itself.
void delTemplate(std::unique_ptr<fileX>& x);

}  // namespace expedit
