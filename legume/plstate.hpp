// The grain-legume plant state and its season reset.
//
// PLSTAT holds the plant: the species, ecotype and cultivar parameters read
// at the start of each season, the values derived from them, and the state
// that the crop day carries from one day to the next.  Masses are g/m2 of
// ground, carbohydrate g CH2O/m2, nitrogen g N/m2.  Arrays indexed by phase,
// stage, node-table point or hour keep the 1-based numbers of their names in
// their comments: phase j is element j-1.
#pragma once

#include <array>
#include <cstdint>
#include <iosfwd>
#include <span>
#include <string>
#include <string_view>
#include <utility>

#include "simframe/modelinput/runstate.hpp"
#include "simframe/core/small.hpp"

namespace legume {

// The type code of a response curve as the species file gives it ("LIN",
// "QDR", "SIN", "INL", "SHO", "LON", "NON", in upper or lower case) and the
// curve it names, found once when the code is set rather than at every use
// of the curve.
class CurveType {
  public:
    enum class Kind : uint8_t { Unknown, None, Linear, Quadratic, Sine, InverseLinear, ShortDay, LongDay };
    // The curve of a code: its first three letters, in either case.
    static Kind parse(std::string_view code);

    CurveType() = default;
    CurveType(std::string code) : code_(std::move(code)), kind_(parse(code_)) {}
    CurveType(const char* code) : CurveType(std::string(code)) {}
    const std::string& code() const { return code_; }
    Kind kind() const { return kind_; }
    operator std::string_view() const { return code_; }

    friend bool operator==(const CurveType& a, const CurveType& b) { return a.code_ == b.code_; }
    friend bool operator==(const CurveType& a, const char* b) { return a.code_ == b; }
    friend bool operator==(const CurveType& a, const std::string& b) { return a.code_ == b; }

  private:
    std::string code_;
    Kind kind_ = Kind::Unknown;
};
std::ostream& operator<<(std::ostream& out, const CurveType& type);

// A response curve of the species file: its type and its four parameters.
struct Curve {
    CurveType type;
    std::array<float, 4> p{};
    bool operator==(const Curve&) const = default;
};

// A species table of N points (x ascending), read by linear interpolation.
template <size_t N>
struct Table {
    std::array<float, N> x{}, y{};
    float at(float v) const {
        return simframe::TABINT(std::span<const float>(y), std::span<const float>(x), v,
                                static_cast<int32_t>(N));
    }
    bool operator==(const Table&) const = default;
};

struct PLSTAT {
    // --- Species file: canopy photosynthesis and maintenance respiration ---
    float KCAN = 0;               // canopy light extinction coefficient
    float PARMAX = 0, PGREF = 0;  // daily curve: PAR scale, mol/m2/d; light-saturated GPHOT
    float CO2CMP = 0, CO2MAX = 0, CO2EFF = 0;  // CO2 response: offset, asymptote, slope
    CurveType NPGCRV;                          // leaf-N response curve of photosynthesis
    float NPG1 = 0, NPG2 = 0, NPG3 = 0, NPG4 = 0;
    CurveType TPGCRV;  // temperature response of the daily curve
    float TPG1 = 0, TPG2 = 0, TPG3 = 0, TPG4 = 0;
    CurveType TNCRV;  // night-temperature response of leaf photosynthesis
    float TN1 = 0, TN2 = 0, TN3 = 0, TN4 = 0;
    Table<6> LMXTAB;   // relative light-saturated leaf rate by leaf temperature
    Table<10> SLWTAB;  // relative photosynthesis by specific leaf weight
    float LFMXRF = 0, LNREF = 0, SLWREF = 0, LFANG = 0;
    float QEFF = 0, SLWSLO = 0, LNSLO = 0, SCTPAR = 0, ROWAZI = 0;
    float RESPM = 0, RESPP = 0;  // maintenance per g plant mass and per g GPHOT

    // --- Species file: tissue composition and costs ---
    float RSFLF = 0, RSFST = 0, RSFRT = 0, RSFSH = 0;  // CH2O reserve share of new growth
    // Minerals, lipids, lignin, organic acids and carbohydrate of leaf, stem,
    // root, shell, seed and nodule tissue (fractions of dry mass).
    float MINLF = 0, MINST = 0, MINRT = 0, MINSH = 0, MINSD = 0, MINND = 0;
    float LIPLF = 0, LIPST = 0, LIPRT = 0, LIPSH = 0, LIPSD = 0, LIPND = 0;
    float LIGLF = 0, LIGST = 0, LIGRT = 0, LIGSH = 0, LIGSD = 0, LIGND = 0;
    float OALF = 0, OAST = 0, OART = 0, OASH = 0, OASD = 0, OAND = 0;
    float CARLF = 0, CARST = 0, CARRT = 0, CARSH = 0, CARSD = 0, CARND = 0;
    float PRLFMN = 0, PRSTMN = 0, PRRTMN = 0, PRSHMN = 0, PRSDMN = 0;  // minimum protein
    float PROLFI = 0, PROSTI = 0, PRORTI = 0, PROSHI = 0, PROSDI = 0;  // protein of new tissue
    float PRONOD = 0;                                                  // protein of nodules
    float PROLFF = 0, PROSTF = 0, PRORTF = 0, PROSHF = 0;              // protein of senesced tissue
    float PROSDS = 0;                                                  // reference seed protein
    float CCAR = 0, CLIP = 0, CLIG = 0, COA = 0, CMIN = 0;  // CH2O cost per g of component
    float CPRNO3 = 0, CPRNH4 = 0, CPRMOB = 0, CPRFIX = 0;   // CH2O cost per g protein by N source
    float NMOBMN = 0, REFMIN = 0, NMOBMX = 0, RMOBCH = 0;   // mobilisation and refill
    float CRCOST = 0, RSVFR = 0, LFRSV = 0;                 // reserve refill
    std::string REPMOD;  // "SD" or "PD": what the reproductive share follows

    // --- Species file: nitrogen fixation and uptake ---
    float FIXST1 = 0, FIXROT = 0, NODIN1 = 0, NODCH = 0;
    float NODACT = 0, NODGR = 0, NODFX1 = 0, NODFX2 = 0, NODDMX = 0;
    Curve NFCTMP, NGCTMP, NFCAER, NFCWAT, NFCSTG;  // fixation responses
    float RTNO3 = 0, RTNH4 = 0;  // uptake per unit of root length at full availability

    // --- Species file: vegetative partitioning, leaves and canopy ---
    std::array<float, 8> PRTNOD{};  // node numbers of the partitioning tables
    std::array<float, 8> FRLFTB{};  // leaf share of new vegetative growth at those nodes
    std::array<float, 8> FRSTTB{};  // stem share
    float FRLFF = 0, FRSTF = 0, FRLFMX = 0, NDLFMX = 0, STRSFR = 0, SDLFR = 0;
    float XFWSTB = 0;
    float SLAREF = 0, SLANW0 = 0, SLATG0 = 0, SLAMN0 = 0, SLAPAR = 0, SLAWSN = 0;
    float SIZREF = 0, LEAFNX = 0;
    Table<6> LFSZSP;                 // species leaf area (cm2) of the leaf at a node
    Table<6> SLATTB;                 // relative specific leaf area by temperature
    Table<4> XFTTB;                  // temperature effect on the reproductive share
    std::array<float, 10> CANNOD{};  // node numbers of the canopy tables
    std::array<float, 10> HTNODE{};  // height per node, m
    std::array<float, 10> WDNODE{};  // width per node, m
    Table<4> HTTEMP;                 // temperature effect on canopy growth
    Table<4> HTLITE;                 // light (PAR) effect on canopy growth

    // --- Species file: pods and seeds ---
    float SHELPC = 0, SHDUR = 0, SHYNGF = 0, AGEFUL = 0, PEGDEP = 0;
    float RSWMIN = 0, FLWLOS = 0, NSDMIN = 0, NSDMAX = 0, NSDCRV = 0;
    float SDTOL1 = 0, SDTOL2 = 0, SDPRSL = 0, SDCRMN = 0, SDPPS = 0;
    CurveType TSDCRV;  // temperature curve of seed growth
    float TSD1 = 0, TSD2 = 0, TSD3 = 0, TSD4 = 0;
    CurveType TPDCRV;  // temperature curve of pod set and pod addition
    float TPD1 = 0, TPD2 = 0, TPD3 = 0, TPD4 = 0;
    Table<4> SDWSTB;    // water-deficit bonus on seed growth by TURFAC
    Table<5> SWPGTB;    // pod-set water factor by pegging-zone water
    Table<4> WFPDTB;    // pod water factor by WFPHOT
    char PODOPT = 'N';  // "Y": pods detach
    float DETSTL = 0, DETLPR = 0, DETLFC = 0, DETCOF = 0, DETEXP = 0;

    // --- Species file: roots, senescence, freezing ---
    float RTDEPI = 0;  // rooting depth at emergence, cm
    float RTLPG = 0;   // root length per g of root, cm/g
    float RTAIR = 0;   // air-filled porosity below which roots lack air
    float UPTMAX = 0;  // greatest water uptake per unit root length, cm3/cm/day
    float UPTRAT = 0;  // uptake/potential transpiration ratio below which TURFAC falls
    float RTLMIN = 0, RTDWS = 0, RTDAE = 0, RTDAGE = 0;
    Table<4> RTDPTB;  // root deepening per development unit by node number, cm
    Table<4> SENTB;   // share of the leaf growth lost by ageing, by node number
    Table<4> SENWTB;  // share of the leaf growth drought may remove, by node number
    float SENMOB = 0, LFCOMP = 0, SENSHT = 0, SENWS = 0, SENSTR = 0, SENMAT = 0;
    float TFRZLF = 0, TFRZPL = 0;  // leaf and plant freezing temperatures

    // --- Species file: development ---
    std::array<float, 5> TBASE{}, TOPT1{}, TOPT2{}, TLIMIT{};  // cardinal temperatures by type
    std::array<CurveType, 13> TCURV{}, PCURV{};  // temperature and day-length curves by phase
    std::array<float, 20> WSENS{}, NSENS{};        // water and nitrogen sensitivity by phase

    // Every species value as read, by data line and position (reserved
    // positions included).
    std::array<std::array<float, 13>, 86> SPEVAL{};

    // --- Ecotype ---
    std::string ECONAM;               // ecotype name
    std::array<int32_t, 2> ECOGRP{};  // photoperiod and temperature group numbers
    std::array<float, 19> ECOVAL{};   // E1 .. E19 as read
    float PPMIN = 0;                  // relative development rate at the long-day end
    float NODRAT = 0, NODTGT = 0;     // node appearance rate, target node number
    float HTSCAL = 1, WDSCAL = 1;     // multipliers of height and width growth
    float TMCOLD = 0, COLDSL = 0;     // cold-night threshold and slowing per degree

    // --- Cultivar (the model input file's cultivar record) ---
    float CSDL = 0, PPSEN = 0;
    float EMFL = 0, FLSH = 0, FLSD = 0, SDPM = 0, FLLF = 0;  // EM-FL FL-SH FL-SD SD-PM FL-LF
    float LFMAX = 0, SLAVR = 0, SIZLF = 0, XFRT = 0, WTPSD = 0, SFDUR = 0, SDPDV = 0, PODUR = 0;

    // --- Values derived at load and before the season ---
    float PPEND1 = 0, PPCRT2 = 0, PPEND2 = 0;  // day lengths of the photoperiod response
    std::array<float, 20> PHDUR{};             // development units of each phase
    float NODTT1 = 0, LFDUR = 0, FLWDUR = 0;
    float PODLAG = 0, SEDLAG = 0, FILLAG = 0;
    float SDGRPS = 0, SHGRPP = 0;
    float SLANEW = 0, SLATGT = 0, SLAMAX = 0, SLAMIN = 0, LFSIZE = 0;
    std::array<float, 6> LFSZTB{};  // leaf sizes scaled by the cultivar
    float MOBFLF = 0, MOBFST = 0, MOBFRT = 0, SDCFAC = 0;
    float CVLF = 0, CVST = 0, CVRT = 0, CVND = 0, CVEG = 0, CVEGN = 0;
    float CSHEL0 = 0, CSHEL = 0, CSEED0 = 0, CSEED = 0, LFNMIN = 0;

    // --- Planting ---
    float PLTPOP = 0, ROWSPC = 0, PLTSPC = 0;  // plants/m2, row and in-row spacing, m
    float SDEPTH = 0, PLWT = 0, PAGE = 0, PENV = 0;

    // --- Development ---
    std::array<float, 20> PHPROG{};  // development units accumulated in each phase
    float TDVEG = 0, TDREP = 0, PDREP = 0, RDREP = 0, RDFILL = 0;
    float FLWFR = 0, LEAFFR = 0, FILLFR = 0;
    float NODNUM = 0, NODINC = 0;
    float REPFR = 0;
    // Canopy temperatures of the day: hourly, daytime mean, 24-hour mean.
    simframe::HourArray TCANHR{};
    float TCDAY = 0, TCMEAN = 0;

    // --- Stress factors, 1 when there is no stress ---
    float TURFAC = 1;  // water factor on expansion growth
    float WFPHOT = 1;  // water factor on photosynthesis
    float NFACT = 1;   // nitrogen factor on growth
    float AGEFAC = 1;  // nitrogen factor on photosynthesis
    float TURAVG = 1;  // running mean of TURFAC

    // --- Masses, leaf area, canopy ---
    float SDMPLT = 0, TOTMS0 = 0, PLTMS0 = 0;  // seed planted kg/ha, plant at emergence, per plant
    float LEAFMS = 0, STEMMS = 0, ROOTMS = 0, SHELMS = 0, SEEDMS = 0, PODMS = 0;
    float TOPSMS = 0, PLNTMS = 0, NODMS = 0, MRMASS = 0, LFGSUM = 0, SEEDNO = 0;
    float LEAFCR = 0, STEMCR = 0, ROOTCR = 0, SHELCR = 0;  // CH2O reserves
    float LEAFCC = 0, STEMCC = 0, ROOTCC = 0, SHELCC = 0;  // their concentrations
    float LFAREA = 0, GRNLA = 0, SLA = 0, SLARF = 0, LAI = 0, GRNLAI = 0;
    float CANHGT = 0, CANWID = 0;
    float RTDPRT = 0;

    // --- Nitrogen ---
    float LEAFN = 0, STEMN = 0, ROOTN = 0, SHELN = 0, SEEDN = 0, PLANTN = 0, NODN = 0;
    float LEAFNP = 0, STEMNP = 0, ROOTNP = 0, SHELNP = 0, SEEDNP = 0, LEAFNR = 0;
    float SEEDOP = 0, SEEDCP = 0;
    float SDNRES = 0;  // seed N not yet given to the organs
    float WTNTOT = 0;  // plant N at emergence with the seed's spare N
    float NCLF = 0, NCST = 0, NCRT = 0, NCSH = 0, NCSD = 0;  // N fraction of new tissue
    float NFLF = 0, NFST = 0, NFRT = 0, NFSH = 0, NFSD = 0;  // its minimum

    // --- The day's carbohydrate and nitrogen budget ---
    float GPHOT = 0, PGALT = 0, CAVAIL = 0, CHMOB = 0, MAINR = 0, NAVL = 0;
    float NDMREP = 0, NDMVEG = 0, NDMTOT = 0, CDMREP = 0;
    float NUPNO3 = 0, NUPNH4 = 0, NUPTOT = 0;
    float NMTOT = 0, NMLEAF = 0, NMSTEM = 0;
    float NFIXD = 0, CFIX = 0, FIXCH = 0;
    float FRLF = 0, FRSTM = 0, FRRT = 0;
    float CSDDAY = 0, CPROT = 0, SDOILF = 0, SDCARF = 0;
    float GRSEED = 0, GRSHEL = 0, NGSEED = 0, NGSHEL = 0;
    float GRLEAF = 0, GRSTEM = 0, GRROOT = 0, NGLEAF = 0, NGSTEM = 0, NGROOT = 0;
    float NRLEAF = 0, NRSTEM = 0, NRROOT = 0;
    float CRLEAF = 0, CRSTEM = 0, CMLEAF = 0, CMSTEM = 0;
    float SNLEAF = 0, SNSTEM = 0, FRZLF = 0;
    float PDSEED = 0, PDSHEL = 0, DSDNO = 0;  // seed and shell mass and seeds lost today

    // --- Demand, supply and the day's integration ---
    float RESPMT = 0, RESPPT = 0;  // maintenance coefficients times the day's temperature sum
    float SDGRDY = 0, SHGRDY = 0;  // potential growth per seed and per shell today
    float DEMSD = 0, NDMSD = 0, NDMSH = 0, CDMSD = 0;
    float NMSDPT = 0, GRSDMB = 0, CMSDMB = 0;  // seed growth paid with mobilised N
    float NMOBR = 0, NMOBPT = 0;               // the day's mobilisation rate and potential
    float NMOBLF = 0, NMOBST = 0, NMOBRT = 0, NMOBSH = 0;  // mobilisable N of the organs
    float XFRTD = 0, CDMVEG = 0, CDMTOT = 0, NDMNEW = 0, NDMOLD = 0;
    float FRLF0 = 0, FRST0 = 0;  // leaf and stem shares stored on the first-flower day
    float NMROOT = 0, NMSHEL = 0, CMROOT = 0, CMSHEL = 0, CHMUSE = 0;
    float NSURPL = 0;  // season sum of N taken up beyond all needs
    float GRNOD = 0, SNNOD = 0, CFIXN = 0, NODLS1 = 0;
    float NODNIN = 0;              // nodule N the nodules started with
    int32_t NODFLG = 0;            // nodules started
    std::array<float, 8> NFMEM{};  // water factor of fixation on the last eight days
    float SNROOT = 0, SNLFWS = 0, SNSTWS = 0;
    float ABSHEL = 0, SHFULD = 0;  // aborted shell mass and shell joining full pods today
    float SEEDOM = 0, SEEDCM = 0;  // seed oil and carbohydrate mass
    float LAIMAX = 0, LADMG = 0, LADMGP = 0;
    float GRTOT = 0, GRRESP = 0;
    // The day's net changes.
    float NETLF = 0, NETST = 0, NETRT = 0, NETSH = 0, NETSD = 0, NETND = 0, NETPD = 0, NETTOT = 0;
    float RSVLF = 0, RSVST = 0, RSVRT = 0, RSVSH = 0;
    // Season totals.
    float GRWSUM = 0, NADLF = 0, NADST = 0, NADRT = 0, NADSH = 0, NADSD = 0;
    float NLSLF = 0, NLSST = 0, NLSRT = 0, NLSSH = 0, NLSSD = 0, NLSND = 0;
    float MLSLF = 0, MLSST = 0, MLSRT = 0, MLSSH = 0, MLSSD = 0, MLSND = 0, MLSTOP = 0;
    float NUPSUM = 0, NMSUM = 0, GRNSUM = 0, NODNGR = 0, NFXBAL = 0, NODNT = 0;
    float TOPSN = 0, TOPSFL = 0, TOPNFL = 0, SEEDMT = 0;
    // Reproductive development accumulated since the first peg and since the
    // first flower, by day since that stage (day 1 is element 0).
    static constexpr size_t kRepDays = 365;
    std::array<float, kRepDays> RPTPEG{}, RPTFLW{};
    // Pod cohorts, one a day from the first peg (cohort 1 is element 0):
    // seeds, seed mass, shell mass, pods, seeds destroyed by pests.
    static constexpr size_t kCohorts = 200;
    std::array<float, kCohorts> SDNCOH{}, SDMCOH{}, SHMCOH{}, PDNCOH{}, SDDCOH{};

    // --- Canopy photosynthesis ---
    float LTINT = 0;   // fraction of the light the canopy intercepts, smoothed over two days
    float PGSCAL = 1;  // scaling factor of the run on the day's photosynthesis
    float PGFEED = 1;  // feedback factor of the previous day's growth on photosynthesis
    float PGSINK = 0;  // accumulated water-deficit sink factor of seed fill
    float PGSNK2 = 0;
    // Set once a season after emergence: the shares of the three leaf-angle
    // classes, the leaf maximum rate (micromol CO2/m2/s), the leaf rate at
    // 30 C of LMXTAB and the leaf-N response at the reference leaf N.
    std::array<float, 3> LFCLAS{};
    float PMX = 0, T30 = 0, NREF = 0;
    bool LFREADY = false;  // the values above are set
    // Hour-12 values of the hourly canopy model and its daily PAR balance.
    float LMXSUN = 0, LMXSHD = 0;  // light-saturated leaf rates, mg CO2/m2/s
    float PCTABS = 0;              // PAR absorbed by the canopy, % of incident, daily
    float LNSUN = 0, LNSHD = 0;    // leaf N of sunlit and shaded leaves, %
    float SLWSUN = 0, SLWSHD = 0;  // specific leaf weight of sunlit and shaded leaves
    float KEFF = 0;                // effective extinction coefficient of the day's PAR

    // --- Pods, seeds and flowers ---
    float PODNO = 0, FLWNO = 0;  // pods older than the pod lag and flowers on the plant, /m2
    float PCTFUL = 0;            // full pods, % of PODNO
    float TFPOD = 1;             // temperature factor of pods
    float SWFPEG = 1, WFPSET = 1, WFPOD = 1;  // pegging-zone water, pod-set and pod water factors
    float REPDEM = 0;                         // carbohydrate demand factor of reproductive growth
    float PODDET = 0;                         // pod mass detached in the season
    // What the cohort routine keeps from day to day: flowers by day since
    // first flower (day 1 is element 0), each pod cohort's running means of
    // its relative supply and of its pod temperature factor, the smoothed N
    // factor, the fade-out of pod addition, the smoothed carbohydrate ratio
    // of seed growth, the shell mass of full pods and the end of pod
    // addition.
    std::array<float, kRepDays> FLWCOH{};
    std::array<float, kCohorts> PDSUPM{}, PDTFM{};
    float NFSMTH = 1, PODFAD = 0, RSSMTH = 1, SHMFUL = 0;
    bool PODEND = false;
    // What pod detachment keeps: each cohort's detachment clock, the most
    // pods it held, its pod mass the day before and its days without gain;
    // the leaf mass of the last ten days (newest last).
    std::array<float, kCohorts> DETCLK{}, DETMXP{}, DETPRV{};
    std::array<int32_t, kCohorts> DETSTK{};
    std::array<float, 10> LFMHIS{};
    // Soil heat profile of the leaf energy balance, started on the season's
    // first day and carried from day to day by its 24-hour means: heat
    // layers in use, their thickness (cm) and temperature (C).
    int32_t NHEAT = 0;
    simframe::LayerArray HLTHK{}, HLTEMP{};

    bool operator==(const PLSTAT&) const = default;
};

// The pest damage values the crop day keeps: the day's rates by coupling
// code, the day's losses, the season totals and accumulators.
struct PESTDM {
    // Rates of the day: amounts (type 1 and 4), percentages (type 3) and
    // shares of the season's production (type 2).
    float LADAMT = 0, LADPCT = 0, LFSHR = 0;               // leaf area (index); leaf share
    float LMDAMT = 0, LMDPCT = 0, NLFSHR = 0;              // leaf mass; share net of senescence
    float SMDAMT = 0, SMDPCT = 0, STSHR = 0;               // stem mass
    float RMDAMT = 0, RMDPCT = 0;                          // root mass
    float RLVAMT = 0, RLVPCT = 0, RLFAMT = 0, RLFPCT = 0;  // root length density, length
    std::array<float, 3> SDNAMT{}, SDMAMT{}, SDPCT{};      // seeds of pod classes S, M, L
    std::array<float, 3> SHNAMT{}, SHMAMT{}, SHPCT{};      // shells of pod classes S, M, L
    float VSTAMT = 0, VSTPCT = 0;                          // main-stem nodes
    float PLKILL = 0, PDLFA = 0, PDLFP = 0;  // plants killed; diseased leaf area and share
    float ASMAMT = 0, ASMPCT = 0;            // assimilate
    // The day's losses.
    float PDLEAF = 0, PDSTEM = 0, PDROOT = 0, DLAI = 0, DRLV = 0, DRLF = 0, PLKLP = 0;
    float ASMDAY = 0, DSHNO = 0;
    // Season totals and accumulators.
    float CLFM = 0, CSTM = 0, CRTM = 0, CLAI = 0, CRLV = 0, CRLF = 0, PLKSUM = 0, ASMSUM = 0;
    float CLFPRD = 0, CLFSEN = 0, CSTPRD = 0;
    float CSDM = 0, CSDNO = 0, CSHM = 0, CSHNO = 0;
    // Seeds, seed mass, shells and shell mass of the pod classes S, M, L.
    std::array<float, 3> CLSSDN{}, CLSSDM{}, CLSPDN{}, CLSSHM{};
    bool operator==(const PESTDM&) const = default;
};

// Today's pest levels, one for each observed column of the pest
// observations (simframe::PESTPR), which the damage rates start from, and
// the observation slot that today falls before or on.
struct PESTOB {
    std::array<float, 6> PLEVEL{};                     // today's level of each column
    std::array<int32_t, 6> pointer{1, 1, 1, 1, 1, 1};  // observation slot of today, from 1
    bool operator==(const PESTOB&) const = default;
};

// Everything of the legume model that lives for one season.
struct LegumeState {
    PLSTAT plant;
    PESTDM pest;
    PESTOB pestObs;
    bool operator==(const LegumeState&) const = default;
};

// The season reset before each season is read: the plant state and the
// season accumulators to zero, the multiplying factors of the plant state to
// 1.  Each block that the plant routines add belongs in this list.
inline void resetSeason(LegumeState& s) {
    s.plant = PLSTAT{};
    s.plant.TURFAC = 1;
    s.plant.WFPHOT = 1;
    s.plant.NFACT = 1;
    s.plant.AGEFAC = 1;
    s.plant.TURAVG = 1;
    s.plant.PGSCAL = 1;
    s.plant.PGFEED = 1;
    s.plant.NFMEM.fill(1.0f);
    s.pest = PESTDM{};
    s.pestObs = PESTOB{};
}

}  // namespace legume
