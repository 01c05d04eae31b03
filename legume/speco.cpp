/*
 * Reads the legume species file and one ecotype record into the plant state. Static tables
 * describe the species file: kLayout gives each data line its format, and kMap ties value
 * positions to state fields through small accessor functions. IPCROP reads and checks the lines in
 * order into SPEVAL and a text array, then copies them through kMap. IPECO takes the cultivar
 * coefficients already in the run state, finds the ecotype record, and derives the remaining phase
 * durations and day lengths from both.
 */
#include "legume/speco.hpp"

#include <algorithm>
#include <array>
#include <vector>

#include "fortio/fortio.hpp"
#include "simframe/core/errstp.hpp"
#include "simframe/core/fieldcheck.hpp"
#include "simframe/core/lines.hpp"
#include "simframe/core/small.hpp"
#include "simframe/weather/weather.hpp"

namespace legume {
namespace {

using simframe::ERRSTP;
namespace ioerr = simframe::ioerr;

// --- Binding the map's names to the plant state ---

template <auto M>
float* one(PLSTAT& p, int32_t) {
    // M is a template argument, so each instance is a plain function whose address fits the
    // pointer columns of SpeciesSlot. The index is ignored here, as the field is a single value.
    return &(p.*M);
}
template <auto M>
float* arr(PLSTAT& p, int32_t i) {
    // The index is not checked; the count in the slot is what keeps it inside the array, so a
    // count in kMap must not exceed the field's size.
    return &(p.*M)[static_cast<size_t>(i)];
}
template <auto M, size_t I>
float* at(PLSTAT& p, int32_t) {
    return &(p.*M)[I];
}
template <auto M>
float* xs(PLSTAT& p, int32_t i) {
    // Tables keep their x and y values in separate arrays, so each needs a slot of its own and the
    // two may sit on different lines of the file.
    return &(p.*M).x[static_cast<size_t>(i)];
}
template <auto M>
float* ys(PLSTAT& p, int32_t i) {
    return &(p.*M).y[static_cast<size_t>(i)];
}
template <auto M>
float* cp(PLSTAT& p, int32_t i) {
    return &(p.*M).p[static_cast<size_t>(i)];
}
template <auto M>
CurveType* ctype(PLSTAT& p, int32_t) {
    return &(p.*M).type;
}
template <auto M>
CurveType* crv(PLSTAT& p, int32_t) {
    return &(p.*M);
}
template <auto M>
std::string* str(PLSTAT& p, int32_t) {
    return &(p.*M);
}
template <auto M>
char* chr(PLSTAT& p) {
    return &(p.*M);
}

// stride is the distance between successive positions: with pos 2, count 4 and stride 2 the slot
// covers positions 2, 4, 6 and 8.
constexpr SpeciesSlot num(int32_t line, int32_t pos, const char* name,
                          float* (*f)(PLSTAT&, int32_t), int32_t count = 1, int32_t stride = 1) {
    return {line, pos, count, stride, name, f, nullptr, nullptr, nullptr};
}
constexpr SpeciesSlot txt(int32_t line, int32_t pos, const char* name,
                          std::string* (*f)(PLSTAT&, int32_t)) {
    return {line, pos, 1, 1, name, nullptr, f, nullptr, nullptr};
}
constexpr SpeciesSlot txt(int32_t line, int32_t pos, const char* name,
                          CurveType* (*f)(PLSTAT&, int32_t)) {
    return {line, pos, 1, 1, name, nullptr, nullptr, f, nullptr};
}
constexpr SpeciesSlot opt(int32_t line, int32_t pos, const char* name, char* (*f)(PLSTAT&)) {
    return {line, pos, 1, 1, name, nullptr, nullptr, nullptr, f};
}
// With no accessor set, IPCROP's copy loop passes over the slot; it only documents a value that is
// still read and checked.
constexpr SpeciesSlot reserved(int32_t line, int32_t pos, int32_t count = 1) {
    return {line, pos, count, 1, "reserved", nullptr, nullptr, nullptr, nullptr};
}
using P = PLSTAT;

constexpr SpeciesSlot kMap[] = {
    // Canopy photosynthesis and maintenance respiration.
    num(1, 1, "KCAN", one<&P::KCAN>),
    num(1, 2, "PARMAX", one<&P::PARMAX>),
    num(1, 3, "PGREF", one<&P::PGREF>),
    num(2, 1, "CO2CMP", one<&P::CO2CMP>),
    num(2, 2, "CO2MAX", one<&P::CO2MAX>),
    num(2, 3, "CO2EFF", one<&P::CO2EFF>),
    num(3, 1, "NPG1", one<&P::NPG1>),
    num(3, 2, "NPG2", one<&P::NPG2>),
    num(3, 3, "NPG3", one<&P::NPG3>),
    num(3, 4, "NPG4", one<&P::NPG4>),
    txt(3, 5, "NPGCRV", crv<&P::NPGCRV>),
    num(4, 1, "TPG1", one<&P::TPG1>),
    num(4, 2, "TPG2", one<&P::TPG2>),
    num(4, 3, "TPG3", one<&P::TPG3>),
    num(4, 4, "TPG4", one<&P::TPG4>),
    txt(4, 5, "TPGCRV", crv<&P::TPGCRV>),
    num(5, 1, "LMXTAB.x", xs<&P::LMXTAB>, 6),
    num(6, 1, "LMXTAB.y", ys<&P::LMXTAB>, 6),
    num(7, 1, "TN1", one<&P::TN1>),
    num(7, 2, "TN2", one<&P::TN2>),
    num(7, 3, "TN3", one<&P::TN3>),
    num(7, 4, "TN4", one<&P::TN4>),
    txt(7, 5, "TNCRV", crv<&P::TNCRV>),
    num(8, 1, "LFMXRF", one<&P::LFMXRF>),
    num(8, 2, "LNREF", one<&P::LNREF>),
    num(8, 3, "SLWREF", one<&P::SLWREF>),
    num(8, 4, "LFANG", one<&P::LFANG>),
    num(9, 1, "QEFF", one<&P::QEFF>),
    num(9, 2, "SLWSLO", one<&P::SLWSLO>),
    num(9, 3, "LNSLO", one<&P::LNSLO>),
    num(9, 4, "SCTPAR", one<&P::SCTPAR>),
    num(9, 5, "ROWAZI", one<&P::ROWAZI>),
    num(10, 1, "SLWTAB.x", xs<&P::SLWTAB>, 10),
    num(11, 1, "SLWTAB.y", ys<&P::SLWTAB>, 10),
    num(12, 1, "RESPM", one<&P::RESPM>),
    num(12, 2, "RESPP", one<&P::RESPP>),
    // Tissue composition and costs.
    num(13, 1, "RSFLF", one<&P::RSFLF>),
    num(13, 2, "RSFST", one<&P::RSFST>),
    num(13, 3, "RSFRT", one<&P::RSFRT>),
    num(13, 4, "RSFSH", one<&P::RSFSH>),
    num(14, 1, "MINLF", one<&P::MINLF>),
    num(14, 2, "MINST", one<&P::MINST>),
    num(14, 3, "MINRT", one<&P::MINRT>),
    num(14, 4, "MINSH", one<&P::MINSH>),
    num(14, 5, "MINSD", one<&P::MINSD>),
    num(14, 6, "MINND", one<&P::MINND>),
    num(15, 1, "LIPLF", one<&P::LIPLF>),
    num(15, 2, "LIPST", one<&P::LIPST>),
    num(15, 3, "LIPRT", one<&P::LIPRT>),
    num(15, 4, "LIPSH", one<&P::LIPSH>),
    num(15, 5, "LIPSD", one<&P::LIPSD>),
    num(15, 6, "LIPND", one<&P::LIPND>),
    num(16, 1, "LIGLF", one<&P::LIGLF>),
    num(16, 2, "LIGST", one<&P::LIGST>),
    num(16, 3, "LIGRT", one<&P::LIGRT>),
    num(16, 4, "LIGSH", one<&P::LIGSH>),
    num(16, 5, "LIGSD", one<&P::LIGSD>),
    num(16, 6, "LIGND", one<&P::LIGND>),
    num(17, 1, "OALF", one<&P::OALF>),
    num(17, 2, "OAST", one<&P::OAST>),
    num(17, 3, "OART", one<&P::OART>),
    num(17, 4, "OASH", one<&P::OASH>),
    num(17, 5, "OASD", one<&P::OASD>),
    num(17, 6, "OAND", one<&P::OAND>),
    num(18, 1, "CARLF", one<&P::CARLF>),
    num(18, 2, "CARST", one<&P::CARST>),
    num(18, 3, "CARRT", one<&P::CARRT>),
    num(18, 4, "CARSH", one<&P::CARSH>),
    num(18, 5, "CARSD", one<&P::CARSD>),
    num(18, 6, "CARND", one<&P::CARND>),
    num(19, 1, "PRLFMN", one<&P::PRLFMN>),
    num(19, 2, "PRSTMN", one<&P::PRSTMN>),
    num(19, 3, "PRRTMN", one<&P::PRRTMN>),
    num(19, 4, "PRSHMN", one<&P::PRSHMN>),
    num(19, 5, "PRSDMN", one<&P::PRSDMN>),
    num(20, 1, "PROLFI", one<&P::PROLFI>),
    num(20, 2, "PROSTI", one<&P::PROSTI>),
    num(20, 3, "PRORTI", one<&P::PRORTI>),
    num(20, 4, "PROSHI", one<&P::PROSHI>),
    num(20, 5, "PROSDI", one<&P::PROSDI>),
    num(20, 6, "PRONOD", one<&P::PRONOD>),
    num(21, 1, "PROLFF", one<&P::PROLFF>),
    num(21, 2, "PROSTF", one<&P::PROSTF>),
    num(21, 3, "PRORTF", one<&P::PRORTF>),
    num(21, 4, "PROSHF", one<&P::PROSHF>),
    num(21, 5, "PROSDS", one<&P::PROSDS>),
    reserved(21, 6),
    num(22, 1, "CCAR", one<&P::CCAR>),
    num(22, 2, "CLIP", one<&P::CLIP>),
    num(22, 3, "CLIG", one<&P::CLIG>),
    num(22, 4, "COA", one<&P::COA>),
    num(22, 5, "CMIN", one<&P::CMIN>),
    num(22, 6, "CPRNO3", one<&P::CPRNO3>),
    num(23, 1, "NMOBMN", one<&P::NMOBMN>),
    num(23, 2, "REFMIN", one<&P::REFMIN>),
    num(23, 3, "NMOBMX", one<&P::NMOBMX>),
    num(23, 4, "RMOBCH", one<&P::RMOBCH>),
    num(24, 1, "CPRNH4", one<&P::CPRNH4>),
    num(24, 2, "CPRMOB", one<&P::CPRMOB>),
    num(24, 3, "CPRFIX", one<&P::CPRFIX>),
    num(24, 4, "CRCOST", one<&P::CRCOST>),
    num(24, 5, "RSVFR", one<&P::RSVFR>),
    num(24, 6, "LFRSV", one<&P::LFRSV>),
    txt(25, 1, "REPMOD", str<&P::REPMOD>),
    // Nitrogen fixation.
    num(26, 1, "FIXST1", one<&P::FIXST1>),
    num(26, 2, "FIXROT", one<&P::FIXROT>),
    num(26, 3, "NODIN1", one<&P::NODIN1>),
    num(26, 4, "NODCH", one<&P::NODCH>),
    num(27, 1, "NODACT", one<&P::NODACT>),
    num(27, 2, "NODGR", one<&P::NODGR>),
    num(27, 3, "NODFX1", one<&P::NODFX1>),
    num(27, 4, "NODFX2", one<&P::NODFX2>),
    num(27, 5, "NODDMX", one<&P::NODDMX>),
    reserved(27, 6),
    num(28, 1, "NFCTMP.p", cp<&P::NFCTMP>, 4),
    txt(28, 5, "NFCTMP.type", ctype<&P::NFCTMP>),
    num(29, 1, "NGCTMP.p", cp<&P::NGCTMP>, 4),
    txt(29, 5, "NGCTMP.type", ctype<&P::NGCTMP>),
    num(30, 1, "NFCAER.p", cp<&P::NFCAER>, 4),
    txt(30, 5, "NFCAER.type", ctype<&P::NFCAER>),
    num(31, 1, "NFCWAT.p", cp<&P::NFCWAT>, 4),
    txt(31, 5, "NFCWAT.type", ctype<&P::NFCWAT>),
    num(32, 1, "NFCSTG.p", cp<&P::NFCSTG>, 4),
    txt(32, 5, "NFCSTG.type", ctype<&P::NFCSTG>),
    // Vegetative partitioning and leaves.
    num(33, 1, "PRTNOD", arr<&P::PRTNOD>, 8),
    num(34, 1, "FRLFTB", arr<&P::FRLFTB>, 8),
    num(35, 1, "FRSTTB", arr<&P::FRSTTB>, 8),
    num(36, 1, "FRLFF", one<&P::FRLFF>),
    num(36, 2, "FRSTF", one<&P::FRSTF>),
    num(36, 3, "FRLFMX", one<&P::FRLFMX>),
    num(36, 4, "NDLFMX", one<&P::NDLFMX>),
    num(36, 5, "STRSFR", one<&P::STRSFR>),
    num(36, 6, "SDLFR", one<&P::SDLFR>),
    num(37, 1, "XFWSTB", one<&P::XFWSTB>),
    num(38, 1, "SLAREF", one<&P::SLAREF>),
    num(38, 2, "SLANW0", one<&P::SLANW0>),
    num(38, 3, "SLATG0", one<&P::SLATG0>),
    num(38, 4, "SLAMN0", one<&P::SLAMN0>),
    num(38, 5, "SLAPAR", one<&P::SLAPAR>),
    num(39, 1, "SLAWSN", one<&P::SLAWSN>),
    num(39, 2, "SIZREF", one<&P::SIZREF>),
    num(39, 3, "LEAFNX", one<&P::LEAFNX>),
    reserved(39, 4),
    num(40, 1, "LFSZTB.x", xs<&P::LFSZSP>, 6),
    num(41, 1, "LFSZTB.y", ys<&P::LFSZSP>, 6),
    // Pods and seeds.
    num(42, 1, "SHELPC", one<&P::SHELPC>),
    num(42, 2, "SHDUR", one<&P::SHDUR>),
    num(42, 3, "SHYNGF", one<&P::SHYNGF>),
    num(42, 4, "AGEFUL", one<&P::AGEFUL>),
    num(42, 5, "PEGDEP", one<&P::PEGDEP>),
    num(43, 1, "RSWMIN", one<&P::RSWMIN>),
    num(43, 2, "FLWLOS", one<&P::FLWLOS>),
    num(43, 3, "NSDMIN", one<&P::NSDMIN>),
    num(43, 4, "NSDMAX", one<&P::NSDMAX>),
    num(43, 5, "NSDCRV", one<&P::NSDCRV>),
    num(44, 1, "SDTOL1", one<&P::SDTOL1>),
    num(44, 2, "SDTOL2", one<&P::SDTOL2>),
    num(44, 3, "SDPRSL", one<&P::SDPRSL>),
    num(44, 4, "SDCRMN", one<&P::SDCRMN>),
    num(44, 5, "SDPPS", one<&P::SDPPS>),
    // Roots, water uptake, senescence.
    num(45, 1, "RTNO3", one<&P::RTNO3>),
    num(45, 2, "RTNH4", one<&P::RTNH4>),
    num(46, 1, "RTDPTB.x", xs<&P::RTDPTB>, 4),
    num(46, 5, "RTDPTB.y", ys<&P::RTDPTB>, 4),
    num(47, 1, "SENTB.x", xs<&P::SENTB>, 4),
    num(47, 5, "SENTB.y", ys<&P::SENTB>, 4),
    num(48, 1, "RTDEPI", one<&P::RTDEPI>),
    num(48, 2, "RTLPG", one<&P::RTLPG>),
    num(48, 3, "RTAIR", one<&P::RTAIR>),
    num(48, 4, "UPTMAX", one<&P::UPTMAX>),
    num(48, 5, "UPTRAT", one<&P::UPTRAT>),
    reserved(48, 6, 2),
    num(49, 1, "SENWTB.x", xs<&P::SENWTB>, 4, 2),
    num(49, 2, "SENWTB.y", ys<&P::SENWTB>, 4, 2),
    num(50, 1, "SDWSTB.x", xs<&P::SDWSTB>, 4),
    num(51, 1, "SDWSTB.y", ys<&P::SDWSTB>, 4),
    num(52, 1, "TFRZLF", one<&P::TFRZLF>),
    num(52, 2, "TFRZPL", one<&P::TFRZPL>),
    reserved(52, 3),
    num(53, 1, "TSD1", one<&P::TSD1>),
    num(53, 2, "TSD2", one<&P::TSD2>),
    num(53, 3, "TSD3", one<&P::TSD3>),
    num(53, 4, "TSD4", one<&P::TSD4>),
    txt(53, 5, "TSDCRV", crv<&P::TSDCRV>),
    num(54, 1, "TPD1", one<&P::TPD1>),
    num(54, 2, "TPD2", one<&P::TPD2>),
    num(54, 3, "TPD3", one<&P::TPD3>),
    num(54, 4, "TPD4", one<&P::TPD4>),
    txt(54, 5, "TPDCRV", crv<&P::TPDCRV>),
    num(55, 1, "SLATTB.x", xs<&P::SLATTB>, 6),
    num(56, 1, "SLATTB.y", ys<&P::SLATTB>, 6),
    num(57, 1, "XFTTB.x", xs<&P::XFTTB>, 4),
    num(58, 1, "XFTTB.y", ys<&P::XFTTB>, 4),
    num(59, 1, "SWPGTB.x", xs<&P::SWPGTB>, 5),
    num(60, 1, "SWPGTB.y", ys<&P::SWPGTB>, 5),
    num(61, 1, "WFPDTB.x", xs<&P::WFPDTB>, 4),
    num(62, 1, "WFPDTB.y", ys<&P::WFPDTB>, 4),
    opt(63, 1, "PODOPT", chr<&P::PODOPT>),
    num(63, 2, "DETSTL", one<&P::DETSTL>),
    num(63, 3, "DETLPR", one<&P::DETLPR>),
    num(63, 4, "DETLFC", one<&P::DETLFC>),
    num(63, 5, "DETCOF", one<&P::DETCOF>),
    num(63, 6, "DETEXP", one<&P::DETEXP>),
    // Cardinal temperatures of the three response types.
    num(64, 1, "TBASE(1)", at<&P::TBASE, 0>),
    num(64, 2, "TOPT1(1)", at<&P::TOPT1, 0>),
    num(64, 3, "TOPT2(1)", at<&P::TOPT2, 0>),
    num(64, 4, "TLIMIT(1)", at<&P::TLIMIT, 0>),
    num(65, 1, "TBASE(2)", at<&P::TBASE, 1>),
    num(65, 2, "TOPT1(2)", at<&P::TOPT1, 1>),
    num(65, 3, "TOPT2(2)", at<&P::TOPT2, 1>),
    num(65, 4, "TLIMIT(2)", at<&P::TLIMIT, 1>),
    num(66, 1, "TBASE(3)", at<&P::TBASE, 2>),
    num(66, 2, "TOPT1(3)", at<&P::TOPT1, 2>),
    num(66, 3, "TOPT2(3)", at<&P::TOPT2, 2>),
    num(66, 4, "TLIMIT(3)", at<&P::TLIMIT, 2>),
    // Lines 67-79 are the phase lines (phaseLineMap).
    // Canopy height and width, senescence and death rates.
    num(80, 1, "CANNOD", arr<&P::CANNOD>, 10),
    num(81, 1, "HTNODE", arr<&P::HTNODE>, 10),
    num(82, 1, "WDNODE", arr<&P::WDNODE>, 10),
    num(83, 1, "SENMOB", one<&P::SENMOB>),
    num(83, 2, "LFCOMP", one<&P::LFCOMP>),
    num(83, 3, "SENSHT", one<&P::SENSHT>),
    num(83, 4, "SENWS", one<&P::SENWS>),
    num(83, 5, "SENSTR", one<&P::SENSTR>),
    num(84, 1, "SENMAT", one<&P::SENMAT>),
    num(84, 2, "RTLMIN", one<&P::RTLMIN>),
    num(84, 3, "RTDWS", one<&P::RTDWS>),
    num(84, 4, "RTDAE", one<&P::RTDAE>),
    num(84, 5, "RTDAGE", one<&P::RTDAGE>),
    num(85, 1, "HTTEMP.x", xs<&P::HTTEMP>, 4),
    num(85, 5, "HTTEMP.y", ys<&P::HTTEMP>, 4),
    num(86, 1, "HTLITE.x", xs<&P::HTLITE>, 4),
    num(86, 5, "HTLITE.y", ys<&P::HTLITE>, 4),
};

// The line layouts; lines 67-79 are phase lines.
constexpr std::array<SpeciesLine, kSpeciesLines> kLayout = [] {
    using L = LineLayout;
    // The table is built during compilation, so a line number outside 1 to kSpeciesLines is a
    // compile error.
    std::array<SpeciesLine, kSpeciesLines> t{};
    // from and to are both included and count from 1. count covers the numbers only, not a letter
    // or curve code, and also decides how many values checkValues looks at.
    const auto set = [&t](int32_t from, int32_t to, L layout, int32_t count) {
        for (int32_t n = from; n <= to; ++n) t[static_cast<size_t>(n - 1)] = {layout, count};
    };
    set(1, 1, L::Values2, 3);
    set(2, 2, L::Values, 3);
    set(3, 4, L::Curve, 4);
    set(5, 6, L::Values, 6);
    set(7, 7, L::Curve, 4);
    set(8, 8, L::Values, 4);
    set(9, 9, L::Values, 5);
    set(10, 11, L::Values, 10);
    set(12, 12, L::Wide, 2);
    set(13, 13, L::Values, 4);
    set(14, 18, L::Values, 6);
    set(19, 19, L::Values, 5);
    set(20, 22, L::Values, 6);
    set(23, 23, L::Values, 4);
    set(24, 24, L::Values, 6);
    set(25, 25, L::Code, 0);
    set(26, 26, L::Values, 4);
    set(27, 27, L::Values, 6);
    set(28, 32, L::Curve, 4);
    set(33, 35, L::Values, 8);
    set(36, 36, L::Values, 6);
    set(37, 37, L::Values, 1);
    set(38, 38, L::Values, 5);
    set(39, 39, L::Values, 4);
    set(40, 41, L::Values, 6);
    set(42, 44, L::Values, 5);
    set(45, 45, L::Values, 2);
    set(46, 47, L::Values, 8);
    set(48, 48, L::Values, 7);
    set(49, 49, L::Values, 8);
    set(50, 51, L::Values, 4);
    set(52, 52, L::Values, 3);
    set(53, 54, L::Curve, 4);
    set(55, 56, L::Values, 6);
    set(57, 58, L::Values, 4);
    set(59, 60, L::Values, 5);
    set(61, 62, L::Values, 4);
    set(63, 63, L::LetterValues, 5);
    set(64, 66, L::Values, 4);
    set(kFirstPhaseLine, kFirstPhaseLine + kSpeciesPhases - 1, L::Phase, 3);
    set(80, 82, L::Values, 10);
    set(83, 84, L::Values, 5);
    set(85, 86, L::Values, 8);
    return t;
}();

// The order is that of the fields in the Phase format; the last three names are its three real
// values.
constexpr const char* kPhaseColumns[] = {"phase",  "PHTYPE", "TCURV", "PCURV",
                                         "PHPRIO", "WSENS",  "NSENS", "reserved"};

// Ecotype values E1 .. E19.  E6 and E7 place the first pod and the end of
// pod addition within their intervals; E17 shifts the critical day length
// after first flower.
constexpr const char* kEcotype[] = {"PPMIN",    "PHDUR(1)", "PHDUR(2)",  "PHDUR(3)",  "PHDUR(4)",
                                    "FR-PD",    "FR-EP",    "PHDUR(11)", "PHDUR(12)", "NODRAT",
                                    "NODTGT",   "HTSCAL",   "WDSCAL",    "TMCOLD",    "COLDSL",
                                    "reserved", "PPSHFT",   "reserved",  "reserved"};

// This is the order of s.cultivar.coef, which IPECO relies on when it picks coefficients by index.
// PHDUR numbers count from 1, so PHDUR(6) is stored in PHDUR[5].
constexpr const char* kCultivar[] = {"CSDL",      "PPSEN",     "EM-FL", "PHDUR(6)", "PHDUR(8)",
                                     "PHDUR(10)", "PHDUR(13)", "LFMAX", "SLAVR",    "SIZLF",
                                     "XFRT",      "WTPSD",     "SFDUR", "SDPDV",    "PODUR"};

// IPECO computes these; together with the ecotype's and the cultivar's durations they fill
// PHDUR(1) to PHDUR(13).
constexpr const char* kDerived[] = {"PHDUR(5)", "PHDUR(7)", "PHDUR(9)",
                                    "PPEND1",   "PPCRT2",   "PPEND2"};

// The format that reads the numbers (and the text) of a line.
std::string lineFormat(const SpeciesLine& l) {
    // The column positions these formats imply are repeated in checkValues, so a change here needs
    // the same change there. Curve and Phase have their number of reals written in, so their
    // counts in kLayout must stay 4 and 3.
    switch (l.layout) {
        case LineLayout::Values:
            return "(" + std::to_string(l.count) + "F6.1)";
        case LineLayout::Values2:
            return "(" + std::to_string(l.count) + "F6.2)";
        case LineLayout::Curve:
            return "(4(1X,F5.2),3X,A3)";
        case LineLayout::Wide:
            // With a single value the repeat part is left out, since a repeat count of 0 is not
            // valid in a format.
            return l.count > 1 ? "(F12.1," + std::to_string(l.count - 1) + "F6.1)" : "(F12.1)";
        case LineLayout::Code:
            return "(4X,A2)";
        case LineLayout::LetterValues:
            return "(5X,A1," + std::to_string(l.count) + "F6.1)";
        case LineLayout::Phase:
            return "(I3,I3,2X,A3,2X,A3,1X,I2,3(1X,F5.2))";
    }
    return "";
}

// The next data line of the species file; a section line or the end of the
// file where a data line must follow is a keyed error.
void nextDataLine(fortio::Units& units, const std::string& file, int32_t& lnum, std::string& line) {
    // NXTLIN moves lnum on as it reads, so an unexpected section line is reported at lnum itself
    // and a missing line at the one after it.
    const int32_t result = simframe::NXTLIN(units, kSpeciesUnit, lnum, line);
    if (result == simframe::kLineEnd) ERRSTP("IPCROP", ioerr::kEnd, file, lnum + 1);
    if (result == simframe::kLineSection) ERRSTP("IPCROP", ioerr::kSection, file, lnum);
}

// Every value of a species line must be there (a line cut short would
// leave its last values at 0) and be finite and of a plausible size.
template <typename Values>
void checkValues(const SpeciesLine& l, const std::string& record, const Values& values,
                 const std::string& file, int32_t lnum) {
    // Padding keeps substr within the string when a line is short; the fields that were cut off
    // then reach checkNumber as blanks.
    const std::string line = fortio::padTo(record, 160);
    for (int32_t i = 0; i < l.count; ++i) {
        int col = 1 + 6 * i, width = 6;
        switch (l.layout) {
            case LineLayout::Curve:
                col = 2 + 6 * i, width = 5;
                break;
            case LineLayout::Wide:
                // The first value fills columns 1-12, so the second (i = 1) starts at 7 + 6 = 13.
                col = i == 0 ? 1 : 7 + 6 * i, width = i == 0 ? 12 : 6;
                break;
            case LineLayout::LetterValues:
                col = 7 + 6 * i;
                break;
            case LineLayout::Phase:
                // The two integers, the two curve codes and the opening stage take 20 columns with
                // their gaps, so the reals start at columns 21, 27 and 33.
                col = 21 + 6 * i, width = 5;
                break;
            default:
                break;
        }
        // Both the raw columns and the parsed number are passed on, since a blank field cannot be
        // told from 0 by its value alone.
        simframe::checkNumber("IPCROP", file, lnum, "value " + std::to_string(i + 1),
                              line.substr(static_cast<size_t>(col - 1), static_cast<size_t>(width)),
                              values[static_cast<size_t>(i)], "coefficient");
    }
}

}  // namespace

std::span<const SpeciesLine> speciesLayout() {
    return kLayout;
}
std::span<const SpeciesSlot> speciesMap() {
    return kMap;
}
std::span<const char* const> phaseLineMap() {
    return kPhaseColumns;
}
std::span<const char* const> ecotypeMap() {
    return kEcotype;
}
std::span<const char* const> cultivarMap() {
    return kCultivar;
}
std::span<const char* const> derivedValues() {
    return kDerived;
}

// Besides the plant state this fills the phase response types and opening stages in s.run and the
// root uptake values in s.soil and s.water. The phase arrays are set line by line, but the fields
// named in kMap are copied only after the last line has been read and checked.
void IPCROP(fortio::Units& units, simframe::SimState& s, LegumeState& p) {
    PLSTAT& pl = p.plant;
    simframe::RUNDAT& r = s.run;
    const simframe::FileRef& ref = s.names.species;
    const std::string file = simframe::rtrim(ref.name);
    if (units.open(kSpeciesUnit, simframe::fullFileName(ref.path, ref.name),
                   fortio::OpenStatus::Old) != fortio::kOk) {
        ERRSTP("IPCROP", ioerr::kOpen, file, 0);
    }

    // Leading section lines, then the data lines in order.
    int32_t lnum = 0;
    std::string line;
    int32_t result;
    do {
        result = simframe::NXTLIN(units, kSpeciesUnit, lnum, line);
    } while (result == simframe::kLineSection);
    if (result == simframe::kLineEnd) ERRSTP("IPCROP", ioerr::kEnd, file, lnum + 1);

    std::array<std::string, kSpeciesLines> text{};
    std::array<bool, kSpeciesPhases> phaseSeen{};
    for (int32_t n = 1; n <= kSpeciesLines; ++n) {
        // The search for the first data line above has already put it in line, so fetching again
        // for n = 1 would skip it.
        if (n > 1) nextDataLine(units, file, lnum, line);
        const SpeciesLine& layout = kLayout[static_cast<size_t>(n - 1)];
        auto& values = pl.SPEVAL[static_cast<size_t>(n - 1)];
        // Targets are filled by position, so their order must follow the format: a code or letter
        // comes before the numbers, a curve code after them, and a phase line's five leading
        // fields first.
        std::vector<fortio::Target> targets;
        int32_t phase = 0, type = 0, opens = 0;
        std::string tcurv, pcurv;
        switch (layout.layout) {
            case LineLayout::Code:
            case LineLayout::LetterValues:
                targets.emplace_back(&text[static_cast<size_t>(n - 1)]);
                break;
            case LineLayout::Phase:
                targets = {&phase, &type, &tcurv, &pcurv, &opens};
                break;
            default:
                break;
        }
        for (int32_t i = 0; i < layout.count; ++i)
            targets.emplace_back(&values[static_cast<size_t>(i)]);
        if (layout.layout == LineLayout::Curve) {
            targets.emplace_back(&text[static_cast<size_t>(n - 1)]);
        }
        if (!fortio::readRecord(lineFormat(layout), line, targets)) {
            ERRSTP("IPCROP", ioerr::kField, file, lnum);
        }
        checkValues(layout, line, values, file, lnum);
        // The reproductive partitioning follows the seeds or the pods.
        if (layout.layout == LineLayout::Code) {
            std::string code = simframe::rtrim(text[static_cast<size_t>(n - 1)]);
            // For a blank field code is already empty here, so the erase does nothing and the
            // range check rejects it. code is a copy; the stored text is upper-cased after the
            // loop.
            code.erase(0, code.find_first_not_of(' '));
            simframe::upcase(code);
            if (code != "SD" && code != "PD") {
                simframe::fieldError("IPCROP", ioerr::kRange, file, lnum, "REPMOD", code);
            }
        }
        if (layout.layout == LineLayout::Phase) {
            // The phase number chooses the row, so the lines may come in any
            // order; every phase once, with a known response type and an
            // opening stage within the stage table.
            if (phase < 1 || phase > kSpeciesPhases) ERRSTP("IPCROP", 1, file, lnum);
            const auto j = static_cast<size_t>(phase - 1);
            // There are as many phase lines as phases, so rejecting a repeated number also
            // guarantees that no phase is missing.
            if (phaseSeen[j]) ERRSTP("IPCROP", 2, file, lnum);
            if (type < 1 || type > 5) ERRSTP("IPCROP", 3, file, lnum);
            if (opens < 1 || opens > 20) ERRSTP("IPCROP", 4, file, lnum);
            phaseSeen[j] = true;
            // PHTYPE and PHPRIO belong to the run data, the rest to the plant. The third real is
            // reserved and stays in SPEVAL, whose rows keep the order of the file while these
            // arrays are ordered by phase number.
            r.PHTYPE[j] = type;
            r.PHPRIO[j] = opens;
            pl.TCURV[j] = tcurv;
            pl.PCURV[j] = pcurv;
            pl.WSENS[j] = values[0];
            pl.NSENS[j] = values[1];
        }
    }
    units.close(kSpeciesUnit);

    // Line 23's third value is a percentage; the code of line 25 and the
    // letter of line 63 are upper-case.
    pl.SPEVAL[22][2] /= 100.0f;
    simframe::upcase(text[24]);
    simframe::upcase(text[62]);

    for (const SpeciesSlot& slot : kMap) {
        const auto& values = pl.SPEVAL[static_cast<size_t>(slot.line - 1)];
        const std::string& t = text[static_cast<size_t>(slot.line - 1)];
        // A slot has at most one accessor; the chain picks the matching kind, and a reserved slot
        // falls through without a copy.
        if (slot.real) {
            // Value positions after a letter count from the letter.
            const int32_t first =
                kLayout[static_cast<size_t>(slot.line - 1)].layout == LineLayout::LetterValues
                    ? slot.pos - 2
                    : slot.pos - 1;
            for (int32_t i = 0; i < slot.count; ++i) {
                *slot.real(pl, i) = values[static_cast<size_t>(first + i * slot.stride)];
            }
        } else if (slot.text) {
            *slot.text(pl, 0) = t;
        } else if (slot.curve) {
            *slot.curve(pl, 0) = t;
        } else if (slot.letter) {
            *slot.letter(pl) = t.empty() ? ' ' : t[0];
        }
    }

    // The water balance takes its root uptake values from here.
    s.soil.RTAIR = pl.RTAIR;
    s.soil.UPTRAT = pl.UPTRAT;
    s.water.UPTMAX = pl.UPTMAX;
}

// Needs s.cultivar.coef and s.ids.ECONO to be set beforehand. It does not depend on values that
// IPCROP reads.
void IPECO(fortio::Units& units, simframe::SimState& s, LegumeState& p) {
    PLSTAT& pl = p.plant;

    // The cultivar's coefficients, in record order.
    const auto coef = [&s](size_t i) {
        // A coefficient missing from the end of the record counts as 0 instead of being read past
        // the end.
        return i < s.cultivar.coef.size() ? s.cultivar.coef[i] : 0.0f;
    };
    pl.CSDL = coef(0), pl.PPSEN = coef(1), pl.EMFL = coef(2), pl.FLSH = coef(3);
    pl.FLSD = coef(4), pl.SDPM = coef(5), pl.FLLF = coef(6), pl.LFMAX = coef(7);
    pl.SLAVR = coef(8), pl.SIZLF = coef(9), pl.XFRT = coef(10), pl.WTPSD = coef(11);
    pl.SFDUR = coef(12), pl.SDPDV = coef(13), pl.PODUR = coef(14);

    const simframe::FileRef& ref = s.names.ecotype;
    const std::string file = simframe::rtrim(ref.name);
    if (units.open(kEcotypeUnit, simframe::fullFileName(ref.path, ref.name),
                   fortio::OpenStatus::Old) != fortio::kOk) {
        ERRSTP("IPECO", ioerr::kOpen, file, 0);
    }
    // The id is read as six characters, so the wanted code needs the same width: a four-letter
    // code gets two blanks.
    std::string wanted = fortio::padTo(s.ids.ECONO, 6);
    int32_t lnum = 0;
    std::string line;
    while (true) {
        // Any result other than kOk counts as the end of the file. The first time, the search
        // restarts for DFAULT; if that was already the wanted code the run stops, so the loop
        // cannot go round for ever.
        if (units.readLine(kEcotypeUnit, line, 255) != fortio::kOk) {
            // Not in the file: the default ecotype, searched from the start.
            if (wanted == "DFAULT") ERRSTP("IPECO", 3, file, 0);
            wanted = "DFAULT";
            units.rewind(kEcotypeUnit);
            lnum = 0;
            continue;
        }
        ++lnum;
        // Comments, headers, section lines and lines starting with a blank
        // are not ecotype lines.
        if (line[0] == '!' || line[0] == '@' || line[0] == '*' || line[0] == ' ') continue;
        std::string id, name;
        std::array<float, 20> e{};
        std::vector<fortio::Target> targets = {&id, &name, &pl.ECOGRP[0], &pl.ECOGRP[1]};
        for (float& v : e) targets.emplace_back(&v);
        // Each ecotype line on the way is parsed before its id is compared, so a field that cannot
        // be read stops the run even in another ecotype's line. ECOGRP is overwritten by each line
        // parsed and ends up with the values of the match, where the loop breaks.
        if (!fortio::readRecord("(A6,1X,A16,2X,I2,1X,I2,20(1X,F5.0))", line, targets)) {
            ERRSTP("IPECO", ioerr::kField, file, lnum);
        }
        if (id != wanted) continue;
        // The values the model takes must be there, finite and within
        // their ranges.
        const std::string padded = fortio::padTo(line, 160);
        // The fields start at column 32 and repeat every 6 columns, so k = 1 is columns 38-42. Of
        // the 20 numbers read, only as many as ECOVAL holds are checked and kept.
        for (size_t k = 0; k < pl.ECOVAL.size(); ++k) {
            simframe::checkCoefficient("IPECO", file, lnum, "E", simframe::ecotypeRanges("PN"), k,
                                       padded.substr(32 + 6 * k - 1, 5), e[k]);
        }
        // Records the id that was found, so after a fallback the run state names DFAULT instead of
        // the requested ecotype.
        s.ids.ECONO = simframe::rtrim(id);
        pl.ECONAM = simframe::rtrim(name);
        std::copy_n(e.begin(), pl.ECOVAL.size(), pl.ECOVAL.begin());
        break;
    }
    units.close(kEcotypeUnit);

    const auto E = [&pl](size_t k) { return pl.ECOVAL[k - 1]; };
    pl.PPMIN = E(1);
    pl.PHDUR[0] = E(2);
    pl.PHDUR[1] = E(3);
    pl.PHDUR[2] = E(4);
    pl.PHDUR[3] = E(5);
    // The array counts from 0, so PHDUR[10] is PHDUR(11). The entries at indexes 4 to 9 and 12 are
    // filled below, from the cultivar and by derivation.
    pl.PHDUR[10] = E(8);
    pl.PHDUR[11] = E(9);
    pl.NODRAT = E(10);
    pl.NODTGT = E(11);
    pl.HTSCAL = E(12);
    pl.WDSCAL = E(13);
    pl.TMCOLD = E(14);
    pl.COLDSL = E(15);
    pl.PHDUR[5] = pl.FLSH;
    pl.PHDUR[7] = pl.FLSD;
    pl.PHDUR[9] = pl.SDPM;
    pl.PHDUR[12] = pl.FLLF;

    // Derived at load: the induction-to-flower, first-pod and end-of-pod-
    // addition durations, and the day lengths of the photoperiod response.
    pl.PHDUR[4] = std::max(0.0f, pl.EMFL - E(4) - E(5));
    // E(6) places the result between FLSH and FLSD: 8 and 18 with E(6) = 0.5 give 8 + 10 * 0.5 =
    // 13. If FLSD is the smaller, the result stays at FLSH.
    pl.PHDUR[6] = pl.FLSH + std::max(0.0f, (pl.FLSD - pl.FLSH) * E(6));
    pl.PHDUR[8] = std::max(0.0f, pl.SDPM * E(7));
    // Keeps the slope at least 0.000001 away from zero with its sign unchanged, because PPEND1
    // divides by it. A PPSEN of 0 then puts PPEND1 extremely far from CSDL, unless E(1) is 1.
    const float slope =
        pl.PPSEN >= 0.0f ? std::max(pl.PPSEN, 0.000001f) : std::min(pl.PPSEN, -0.000001f);
    // The day length at which a response that is 1 at CSDL and falls by slope per unit of day
    // length reaches the minimum E(1): CSDL 12, slope 0.2 and E(1) = 0.2 give 12 + 0.8 / 0.2 = 16.
    pl.PPEND1 = pl.CSDL + (1.0f - E(1)) / slope;
    // A positive E(17) moves both limits to shorter days by the same amount, so the slope between
    // them is unchanged: with 0.5, limits of 12 and 16 become 11.5 and 15.5.
    pl.PPCRT2 = pl.CSDL - E(17);
    pl.PPEND2 = pl.PPEND1 - E(17);
}

}  // namespace legume
