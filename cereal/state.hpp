// The state of the cereal model: the plant's blocks beside the framework's
// SimState.  The framework keeps the run, soil, water, weather and output
// state (SimState); the blocks below hold what the cereal crop processes
// keep from day to day.  Masses are per plant (g) unless a name says
// otherwise; stage n is element n-1 of a stage array.
#pragma once

#include <array>
#include <optional>
#include <cstdint>
#include <string>

#include "simframe/modelinput/runstate.hpp"
#include "simframe/season/windows.hpp"

namespace cereal {

using simframe::LayerArray;

// Stage dates that are not reached yet, and the number of stage slots.
constexpr int32_t kNotReached = 999999;
constexpr int kStageSlots = 20;
using StageArray = std::array<float, kStageSlots>;

// Planting: the crop code of the run, plants per m2 (from the plants at
// emergence; a crop failure sets it to 0), sowing depth and row spacing
// (cm), and the phyllochron interval of the cultivar.
struct CRPSET {
    std::string CROP;
    float PLTPOP = 0;
    float SOWDEP = 0;
    float ROWSPC = 0;  // row spacing, cm
    float PHINT = 0;   // phyllochron interval, degree-days
    bool operator==(const CRPSET&) const = default;
};

// Phenology: the stage number, the thermal times and the induction and
// leaf appearance sums; the site's latitude as sine and cosine.
struct CRPPHN {
    int32_t STGNUM = 7;
    float DECSTG = 0;   // fractional development stage
    float DAYTT = 0;    // thermal time of the day
    float CUMTT = 0;    // thermal time since germination
    float STGTT = 0;    // thermal time of the current stage
    float EMRGTT = 0;   // thermal time from germination to emergence
    float BASE = 0, TOPT = 0;
    int32_t TYPE = 0;   // thermal-time method
    float INDSUM = 0;   // floral induction progress
    float PHYLSM = 0;   // leaf appearance progress, phyllochrons
    int32_t PERDYS = 0;
    float STMPL3 = 0, STMPLA = 0;
    float TILN = 0, TILMAS = 0;
    int32_t ANTFLG = 0;
    float PHOTF = 0;
    float SINLAT = 0, COSLAT = 0;
    // What the phenology keeps from day to day.
    float PHOTPD = 0;           // photoperiod, h
    float PHOTPV = 0;           // the previous day's (barley)
    float DAYLCH = 0;           // the day's change of photoperiod (barley)
    int32_t SOWDAY = 0;         // dry days counted from sowing
    int32_t SEEDLY = 1;         // the seed's layer (1-based)
    int32_t MSFILL = 0;         // 1 once the millet main stem is filled
    int32_t STG5DY = 0;         // grain-filling days counted (maize slow filling, millet)
    bool operator==(const CRPPHN&) const = default;
};

// Cultivar coefficients, by their names in the cultivar record (wheat and
// barley: on their working scale after the crop initialisation).
struct CRPCOF {
    float P1 = 0, P1V = 0, P1D = 0, P2 = 0, P2LEN = 0, P2O = 0, P2R = 0, P3LEN = 0, P4LEN = 0;
    float P5 = 0, G1 = 0, G2 = 0, G3 = 0, G4 = 0;
    bool operator==(const CRPCOF&) const = default;
};

// Plant growth state.
struct CRPGRO {
    float LAI = 0;     // leaf area index
    float ABVWT = 0;   // above-ground weight, g/m2
    float LEAFWT = 0, STEMWT = 0, ROOTWT = 0, GRAINW = 0, SEEDRS = 0, EARWGT = 0;
    float GRORT = 0;   // the day's dry matter to roots
    float LFAREA = 0, SENAR = 0, GREENA = 0, LFAR0 = 0;
    float GRNM2 = 0, GRNPLT = 0, EARM2 = 0;
    float LFTOT = 0, LFNUM = 0;
    int32_t LFCNT = 0;
    float KSETSM = 0;
    int32_t KSETDY = 0;
    float STMMIN = 0, STMMAX = 0, LFMIN = 0, PANMAS = 0;
    float VEGWT = 0;    // vegetative weight
    float TOPFR = 0;    // tops over tops and roots
    float STGROW = 0, LFGROW = 0;  // the day's stem and leaf growth
    float LFNFI = 0;    // leaf number at floral initiation
    float STMM2 = 0;    // stems per m2
    float SENNRM = 0, GMPRAT = 0, PANRAT = 0, TILEFF = 0, STMRES = 0;
    float SENMIN = 0;   // sorghum's floor of the senesced leaf area, cm2
    float PANMS0 = 0;   // millet panicle weight at the start of grain filling
    float RADDEV = 1;   // barley's low-radiation development factor
    float RADSUM = 0;
    int32_t RADDYS = 0;
    float MCPOT = 0, TLPOT = 0, PMLA0 = 0, TCPOT = 0;
    // Main stem and tillers of sorghum and millet.
    float MSAREA = 0, TLAREA = 0, MSLFWT = 0, TLFWT = 0, MSSTWT = 0, TSTWT = 0;
    float MSLAG = 0, TLAGR = 0, MSLFGR = 0, TLFGR = 0, MSSTGR = 0, TSTGR = 0, TASSIM = 0;
    // Wheat and barley leaf area by leaf.
    int32_t LFCFLG = 0;
    std::array<float, 30> LFATAB{};
    // Wheat and barley tillers per m2, the tillers and the leaf weight lost
    // since the season's start (per m2), barley's low-radiation tillering
    // factor and the secondary stage scale of the nitrogen concentrations.
    float TILM2 = 0, TILDED = 0, SENLWT = 0, RADTIL = 1, ZSTAGE = 0;
    // Relative growth factors the growth routines start from (1 = none).
    std::array<float, 4> relative{1, 1, 1, 1};
    bool operator==(const CRPGRO&) const = default;
};

// Plant nitrogen: amounts per plant (g N) and concentrations, the stress
// factors (1 = none), the stress sums of the stage and the nitrogen of the
// plants at sowing per area.
struct CRPNIT {
    float VEGN = 0, ROOTN = 0, GRAINN = 0;  // tops (vegetative), root and grain N
    float TOPNC = 0, ROOTNC = 0;            // tops and root N concentrations
    float NSTRS1 = 1, NSTRS2 = 1, NSTRS3 = 1, NSTRS4 = 1;
    float SUMNS1 = 0, SUMNS2 = 0;  // sums of (1 - NSTRS1) and (1 - NSTRS2) in the stage
    float PLANTN = 0;              // plant N at sowing, g N/m2
    float VEGNC = 0, VEGNMN = 0, TOPNMN = 0, TOPNCR = 0, RTNCR = 0;
    float SWSTG = 0;  // water stress of the last stage ended
    bool operator==(const CRPNIT&) const = default;
};

// Cold hardening and vernalisation of wheat and barley.
struct CRPCLD {
    float TEMPCR = 0, DEVSUM = 0, VERNF = 0, VERNDY = 0, HI = 0;
    bool operator==(const CRPCLD&) const = default;
};

// Season summary values (kg/ha unless stated) and what the run control
// keeps for the season-end outputs.
struct CRPSUM {
    float STOVN = 0;   // stover nitrogen
    float YIELD = 0;   // grain yield
    int32_t ADATE = -99;
    float XLAI = 0;    // greatest leaf area index (or the stage's)
    float STOVWT = 0;  // stover weight
    float GNP = 0;     // grain nitrogen, %
    float TOTNUP = 0;  // total nitrogen uptake
    float GNUP = 0;    // grain nitrogen
    float SKERWT = 0;  // weight of a kernel, g
    float KERWMG = 0;  // the same, mg
    float XLAI2 = 0;   // wheat and barley leaf area index at the end of stage 2
    float GPSM = 0;    // grains per stem
    std::array<float, 2> XLAIML{};  // millet's leaf area index at the end of stage 3, at anthesis
    // Biomass nitrogen and biomass at anthesis, g/m2.
    float anthesisN = 0, anthesisBiomass = 0;
    bool operator==(const CRPSUM&) const = default;
};

// Weather and stress sums by development phase: element 0 the season,
// 1-20 the stages.
struct PHSSUM {
    using Phases = std::array<float, 21>;
    Phases TMAX{}, TMIN{}, RAIN{}, DAYL{}, SRAD{}, ET{}, WSTRS2{}, SRADT{}, WSTRS1{}, NSTRS1{},
        NSTRS2{};
    std::array<int32_t, 21> DAYS{};
    bool operator==(const PHSSUM&) const = default;
};

// The water stress of the day (1 = none) and its sums over the current
// stage, which the phenology restarts at each stage end; the stages'
// average stresses.
struct STGSTR {
    float WSTRS1 = 1, WSTRS2 = 1;  // of assimilation and of expansion
    float SUMWS1 = 0, SUMWS2 = 0;  // sums of (1 - WSTRS1) and (1 - WSTRS2)
    int32_t STGDYS = 0;            // days in the current stage
    StageArray AVWS1{}, AVWS2{}, AVNS1{}, AVNS2{};
    bool operator==(const STGSTR&) const = default;
};

// The species values of the crop (the species file may replace the
// built-in ones; its temperatures and thermal-time method go to the
// phenology block).
struct CRPSPE {
    std::array<float, 10> CO2X{};  // CO2 concentrations of the CO2 effect table, ppm
    std::array<float, 10> CO2Y{};  // relative effects at CO2X
    float RWEP = 1.5f;   // uptake/demand ratio below which expansion suffers
    float PORM = 0.02f;  // air-filled porosity below which roots lack air
    float RWMX = 0.03f;  // greatest uptake per unit root length, cm3/cm/day
    float RLWR = 0.98f;  // root length per root weight
    float SDSZ = 0;      // seed size, g per seed
    bool operator==(const CRPSPE&) const = default;
};

// The growth routines' values of the day and what they keep from one day
// to the next (per plant): the assimilate, the growth of the leaf area,
// the ear and the grain, the potential top and root growth that the
// nitrogen uptake's demand takes, the nitrogen index, and the counts of
// slow grain-filling and frost days.  The nitrogen uptake's capacities by
// layer and its deepest rooted layer.
struct GRODAY {
    float ASSIM = 0, POTASM = 0;  // assimilate of the day and its potential, g
    float BIOMAS = 0;             // above-ground weight, kg/ha
    float LAGROW = 0;             // leaf area growth, cm2
    float EARGRO = 0, GRGROW = 0;  // ear and grain growth, g
    float PTGROW = 0, PRGROW = 0;  // potential top and root growth, g
    float NINDEX = 1;              // nitrogen index, 1 = none lacking
    float GNPNEW = 0;              // N concentration of the day's new grain
    int32_t SLOWDY = 0;            // consecutive days of slow grain filling
    int32_t FRSTDY = 0;            // consecutive frost days
    float TRNU = 0;                // nitrogen taken up today, g N
    std::array<float, 2> UPTOUT{};  // the daily outputs' two uptake values (kept at 0)
    LayerArray RNO3U{}, RNH4U{};    // uptake capacities for nitrate and ammonium, kg N/ha
    int32_t LROOT = 0;              // deepest layer holding roots (1-based; 0 none)
    // The daily outputs: the season's nitrogen uptake (g N/m2) and the
    // stage table's days and sums of WSTRS2 and NSTRS1 since the last stage.
    float CUMNUP = 0;
    int32_t STGDAY = 0;
    float STGW2 = 0, STGN1 = 0;
    bool operator==(const GRODAY&) const = default;
};

// The cereal plant.
struct CerealState {
    CRPSET set;
    CRPPHN phen;
    CRPCOF cof;
    CRPGRO gro;
    CRPNIT nit;
    CRPCLD cld;
    CRPSUM sum;
    PHSSUM phs;
    STGSTR stress;
    CRPSPE spe;
    GRODAY day;
    std::array<float, 8> TFRAC{};  // temperature fractions of the eight three-hour periods
    bool operator==(const CerealState&) const = default;
};

// The whole state of one program run.
struct State {
    simframe::SimState sim;
    CerealState crop;
    simframe::HRVWST harvestWindow;
    // The numbers of chemical applications and tillage operations of the
    // season, kept for the operations file.
    int32_t chemicals = 0, tillages = 0;
    // A stage the crop cannot reach with its cultivar's coefficients: the
    // phenology names the stage and the coefficient, and the run control
    // ends the season on that day.
    struct Unreachable {
        std::string stage, coefficient;
    };
    std::optional<Unreachable> unreachable;
};

}  // namespace cereal
