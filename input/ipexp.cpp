/*
 * Takes a run from the experiment list to a filled ExpState: which experiment, which treatment,
 * which files and which management. IPEXP leads, with chooseExperiment and chooseTreatment
 * settling the two numbers by question, by command line or from the previous pass. The chosen
 * treatment row holds a level for each factor, and those levels select the entries that the
 * section readers take from the experiment file. The name rules build file names out of the crop,
 * model, soil and station codes, and look for them in the working directory before the directories
 * of the profile file. Order matters throughout: the start date needs the planting and the
 * controls, and the weather file and event sections need the start date. INTRO stands apart and
 * only shows the opening screen.
 */
#include "input/ipexp.hpp"

#include <cstdlib>
#include <iostream>
#include <vector>

#include "dos/dos.hpp"
#include "fortio/fortio.hpp"
#include "input/codes.hpp"
#include "input/factors.hpp"
#include "input/fields.hpp"
#include "input/ipsim.hpp"
#include "screen/cp437.hpp"
#include "simframe/core/dates.hpp"
#include "simframe/core/errstp.hpp"
#include "simframe/core/lines.hpp"
#include "simframe/core/small.hpp"

namespace input {
namespace {

using simframe::ERRSTP;
using simframe::rtrim;
namespace ioerr = simframe::ioerr;

constexpr int kQuestions = 25;  // answers asked before the question gives up

// The second remainder keeps the result in 0 to 99 for a negative year too: 1998 gives "98", 2005
// gives "05" and -1 gives "99".
std::string twoDigits(int32_t year) {
    const int32_t yy = ((year % 100) + 100) % 100;
    return fortio::fmt("(I2.2)", yy);
}

// ---- intro screen ---------------------------------------------------------

// The credits of a model family: a title line and 14 lines on the family.
struct Credits {
    // An unused line is given as "" and not left out, because creditLines builds a string from
    // every pointer and a null one would be undefined behaviour.
    const char* title;
    const char* crops[2];
    const char* about[5];
};

std::vector<std::string> creditLines(const Credits& c) {
    // Eight fixed or family lines here, five from `about` and two closing ones make the 15 lines
    // of the screen.
    std::vector<std::string> lines = {c.title,
                                      "",
                                      c.crops[0],
                                      c.crops[1],
                                      "",
                                      "  Vorta 3.5 crop simulation suite, crop models of the",
                                      "  Vorta modelling group.",
                                      ""};
    for (const char* line : c.about) lines.emplace_back(line);
    lines.emplace_back("");
    lines.emplace_back("  Results go to the simulation output files.");
    return lines;  // 15 lines
}

// Each text of a family must fit the 54 columns between the borders that frameText draws. The
// first crop line here fills them exactly.
const Credits kLegume = {"   GRELMOD Grain Legume Model  Version 3.5  (98.0)",
                         {"  Soybean, peanut, dry bean, chickpea, pigeonpea, pea,",
                          "  velvetbean, tomato, pepper and forage crops."},
                         {"  The model follows, day by day, the development of",
                          "  the crop and the growth of its leaves, stems, roots,",
                          "  pods and seeds, with hourly canopy photosynthesis,",
                          "  soil water and nitrogen, nitrogen fixation and the",
                          "  damage done by pests and diseases."}};
const Credits kSugarcane = {
    "   Vorta Sugarcane Model  Version 3.5  (98.0)",
    {"  Sugarcane, plant crop and ratoons.", ""},
    {"  The model follows, day by day, the tillers, leaves",
     "  and stalks of the crop and the sucrose stored in",
     "  the stalks, with the soil water and nitrogen that", "  limit its growth.", ""}};
const Credits kCereal = {
    "   SORVE Cereal Model  Version 3.5  (98.0)",
    {"  Maize, wheat, barley, sorghum and millet,", "  and fallow land."},
    {"  The model follows, day by day, the phases of the",
     "  crop from sowing to maturity, the growth of leaves,",
     "  stems, roots and grain, and the soil water and",
     "  nitrogen balance of the field, with the cold", "  damage of winter cereals."}};
const Credits kRice = {"   Vorta Rice Model  Version 3.5  (98.0)",
                       {"  Rice, direct-seeded or transplanted,", "  upland or flooded."},
                       {"  The model follows, day by day, the phases of the",
                        "  crop, its tillers, leaves and grain, and the water",
                        "  and nitrogen of the soil and of the floodwater.", "", ""}};
const Credits kCassava = {
    "   Vorta Cassava Model  Version 3.5  (98.0)",
    {"  Cassava.", ""},
    {"  The model follows, day by day, the branching of",
     "  the crop, the growth of its leaves and stems and",
     "  the filling of its storage roots, with the soil", "  water that limits them.", ""}};
const Credits kPotato = {"   Vorta Potato Model  Version 3.5  (98.0)",
                         {"  Potato.", ""},
                         {"  The model follows, day by day, the sprouting and",
                          "  emergence of the crop, the growth of its haulm and",
                          "  the initiation and bulking of its tubers, with the",
                          "  soil water and nitrogen of the field.", ""}};
const Credits kSunflower = {"   Vorta Sunflower Model  Version 3.5  (98.0)",
                            {"  Sunflower.", ""},
                            {"  The model follows, day by day, the phases of the",
                             "  crop, the growth of its leaves, stem and head, and",
                             "  the filling of its seeds with oil, with the soil",
                             "  water and nitrogen of the field.", ""}};

// A frame line 56 characters wide, 12 columns in.
std::string frameTop() {
    // One corner, 54 bars and the other corner make the 56 columns. The string has more bytes than
    // that, since the box characters are converted from code page 437 to UTF-8.
    std::string s = std::string(12, ' ') + cp437::utf8(0xD5);
    for (int i = 0; i < 54; ++i) s += cp437::utf8(0xCD);
    return s + cp437::utf8(0xB8);
}
std::string frameBottom() {
    std::string s = std::string(12, ' ') + cp437::utf8(0xD4);
    for (int i = 0; i < 54; ++i) s += cp437::utf8(0xCD);
    return s + cp437::utf8(0xBE);
}
std::string frameText(std::string_view text54) {
    // The text must be plain ASCII for the right border to line up, as its characters are counted
    // before any conversion.
    return std::string(12, ' ') + cp437::utf8(0xB3) + fortio::padTo(text54, 54) + cp437::utf8(0xB3);
}

// ---- experiment and treatment questions -----------------------------------

// Asks for a number up to 25 times.  `check` sees the typed value and the
// parse flag and returns true when the answer settles the choice.
template <typename Check>
bool ask(Console& con, const char* selected, int32_t current, const char* next, Check check) {
    // Running out of attempts returns false, and the caller turns that into a keyed error. The
    // current number is passed by value, so the same one is shown at each attempt.
    for (int i = 0; i < kQuestions; ++i) {
        con.out() << "\n      " << selected << fortio::fmt("(I4)", current) << "\n      " << next
                  << " ";
        std::string answer = fortio::padTo(con.answer(), 80);
        // Both start at 0 for every answer, so nothing carries over from a refused one.
        float value = 0, flag = 0;
        simframe::TXTNUM(answer, value, flag);
        if (check(value, flag)) return true;
    }
    return false;
}

// The three-digit number of a command-line argument (0 when it is not one).
int32_t argNumber(std::string_view arg) {
    // A 0 is not replaced by a default: the row searches accept numbers from 1 up, so it ends in
    // keyed error IPEXP 5 for an experiment and 6 for a treatment.
    return fortio::parseInt(fortio::padTo(arg, 3)).value_or(0);
}

void moreRows(Console& con) {
    // Callers test the row count before they print the row, so the first stop comes after 15 rows
    // and later ones after 16 more.
    con.out() << "  More.... press < ENTER > key";
    con.pause();
}

// One row of the experiment list.
struct ListRow {
    std::string EXPER, ECROP, ENAME;
};
ListRow listRow(const std::string& line) {
    // The code is in columns 4-11, the crop in 13-14 and the name in 17-76. Trailing blanks are
    // still there and chooseExperiment trims them.
    return {field(line, 4, 8), field(line, 13, 2), field(line, 17, 60)};
}

// The four parts of an experiment code: institute, site, year, number.
struct CodeParts {
    std::string inst, site, year, number;
};
CodeParts parts(std::string_view EXPER) {
    // Padding lets a short code be cut without running past its end. "UFGA9801" splits into UF,
    // GA, 98 and 01.
    const std::string e = fortio::padTo(EXPER, 8);
    return {e.substr(0, 2), e.substr(2, 2), e.substr(4, 2), e.substr(6, 2)};
}

// One *TREATMENTS row.
struct TreatmentRow {
    // The numbers are at columns 1-3, 4, 6 and 8 and the name at 10-34. Levels follow from column
    // 35, three columns each, so the level with subscript 2 is in columns 41-43.
    int32_t N = 0, R = 0, O = 0, C = 0;
    std::string TNAME;
    std::array<int32_t, kFactors> levels{};
};

// Reads a row; a level field ending in "?" (a level still to be given) is
// keyed error IPEXP 99, a field that does not convert an I/O error.
TreatmentRow treatmentRow(const std::string& line, std::string_view FILEX, int32_t lnum) {
    TreatmentRow t;
    // All levels are looked at for "?" before any number is converted. Otherwise such a field
    // would be reported as a plain conversion error and not as a level still to be given.
    for (size_t k = 0; k < kFactors; ++k) {
        if (field(line, 35 + 3 * static_cast<int>(k), 3)[2] == '?') {
            ERRSTP("IPEXP", 99, FILEX, lnum);
        }
    }
    // The fields are dereferenced only after the test below, which does not return when one of
    // them failed.
    const auto n = intField(line, 1, 3), r = intField(line, 4, 1), o = intField(line, 6, 1),
               c = intField(line, 8, 1);
    if (!n || !r || !o || !c) ERRSTP("IPEXP", ioerr::kField, FILEX, lnum);
    t.N = *n;
    t.R = *r;
    t.O = *o;
    t.C = *c;
    t.TNAME = rtrim(field(line, 10, 25));
    for (size_t k = 0; k < kFactors; ++k) {
        const auto level = intField(line, 35 + 3 * static_cast<int>(k), 3);
        if (!level) ERRSTP("IPEXP", ioerr::kField, FILEX, lnum);
        t.levels[k] = *level;
    }
    return t;
}

void findTreatments(fortio::Units& units, std::string_view FILEX) {
    std::string section = "*TREAT";
    int32_t lnum = 0;
    // On success the unit stands in the section, and callers take their line count from its
    // position.
    if (simframe::FNDSEC(units, kFilexUnit, section, lnum) == 0) {
        ERRSTP("IPEXP", 1, FILEX, units.position(kFilexUnit));
    }
}

// The experiment: EXPNO from the list, the question or the command line.
void chooseExperiment(ExpState& s, fortio::Units& units, Console& con, std::string_view expArg) {
    const int lun = kExpListUnit;
    std::ostream& out = con.out();
    std::string line;
    int32_t lnum = 0;
    if (s.RNMODE == 'I') {
        out << "\n"
            << fortio::fmt("(T57,'INST.',T64,'SITE',T70,'YEAR',T75,'EXPT.')") << "\n"
            << fortio::fmt("(T7,'CROP EXPERIMENTAL CASE STUDIES',T57,'ID',T64,'ID',T75,'NO')")
            << "\n"
            << fortio::fmt("(T7,'----',1X,A,T57,'-----',T64,'----',T70,'----',T75,'-----')",
                           std::string(40, '-'))
            << "\n";
        int32_t rows = 0;
        // Only a result of 0 ends the list. Section lines are skipped without being counted, so
        // the number shown is the row's place among the experiments.
        for (int32_t found; (found = simframe::NXTLIN(units, lun, lnum, line)) != 0;) {
            if (found != simframe::kLineFound) continue;  // section lines are passed over
            ++rows;
            if (rows % 16 == 0) moreRows(con);
            const ListRow row = listRow(line);
            const CodeParts p = parts(row.EXPER);
            out << fortio::fmt("(1X,I3,'.',1X,A2,1X,A45,3X,A2,5X,A2,3X,'19',A2,2X,A2)", rows,
                               std::string_view(row.ECROP), std::string_view(row.ENAME),
                               std::string_view(p.inst), std::string_view(p.site),
                               std::string_view(p.year), std::string_view(p.number))
                << "\n";
        }
        // Showing the list used it up, and the search for the chosen row has to begin at the top
        // again.
        units.rewind(lun);
        const bool chosen =
            ask(con, "EXPERIMENT SELECTED ===>", s.EXPNO, "NEW SELECTION ?     --->",
                [&](float value, float flag) {
                    // An answer of 0 or less keeps the experiment shown as selected.
                    if (value <= 0) return true;
                    // The range is tested before the conversion to an integer further down,
                    // because converting a float too large for the type is undefined.
                    if (flag > 0 || value > static_cast<float>(rows)) {
                        out << "\n      ERROR! Experiment Selection must be between 1 and"
                            << fortio::fmt("(I4)", rows) << "\n";
                        return false;
                    }
                    // Refuses fractions: 2.5 becomes 2 when converted and no longer equals itself.
                    if (value != static_cast<float>(static_cast<int32_t>(value))) {
                        out << "\n      ERROR! Experiment Selection must be an INTEGER value\n";
                        return false;
                    }
                    s.EXPNO = static_cast<int32_t>(value);
                    return true;
                });
        if (!chosen) ERRSTP("IPEXP", 2, " ", 0);
    } else if (s.RNMODE == 'A') {
        // EXPOLD is 0 on the first pass, so the argument decides. Later passes of a run over all
        // treatments stay with the experiment of the pass before.
        s.EXPNO = s.EXPOLD == 0 ? argNumber(expArg) : s.EXPOLD;
    } else {
        s.EXPNO = argNumber(expArg);
    }

    // The chosen row.  A number outside the list (possible from the command
    // line or a previous model input file) is refused.
    lnum = 0;
    int32_t row = 0;
    bool found = false;
    // Counts rows by the same rule as the list above, so a number means the row the user saw. A
    // number below 1 reads nothing and falls through to the error.
    for (int32_t got; s.EXPNO >= 1 && (got = simframe::NXTLIN(units, lun, lnum, line)) != 0;) {
        if (got == simframe::kLineFound && ++row == s.EXPNO) {
            found = true;
            break;
        }
    }
    if (!found) ERRSTP("IPEXP", 5, kExpList, lnum);
    const ListRow chosen = listRow(line);
    // Trimmed here because these codes are joined into file names.
    s.EXPER = rtrim(chosen.EXPER);
    s.ECROP = rtrim(chosen.ECROP);
    s.ENAME = rtrim(chosen.ENAME);
    units.close(lun);
    // The experiment and crop codes name the experiment's files and the
    // output files: they must not lead out of the data directory.
    if (!isPlainCode(s.EXPER) || !isPlainCode(s.ECROP)) ERRSTP("IPEXP", 4, kExpList, lnum);
    // The codes make file names: a damaged list's bytes must not reach them.
    const auto printable = [](std::string_view text) {
        for (const char c : text) {
            // Plain char may be signed, and a byte above 0x7f would then compare as negative. As
            // unsigned, the bounds hold for every byte.
            const auto u = static_cast<unsigned char>(c);
            if (u < 0x20 || u > 0x7e) return false;
        }
        return true;
    };
    if (!printable(s.EXPER)) {
        simframe::fieldError("IPEXP", ioerr::kText, kExpList, lnum, "experiment code", s.EXPER);
    }
    if (!printable(s.ECROP)) {
        simframe::fieldError("IPEXP", ioerr::kText, kExpList, lnum, "crop code", s.ECROP);
    }
}

// The treatment: TRTNO from the list, the question, the command line or the
// treatment after the previous one.
void chooseTreatment(ExpState& s, fortio::Units& units, Console& con, std::string_view trtArg) {
    const int lun = kFilexUnit;
    std::ostream& out = con.out();
    const CodeParts p = parts(s.EXPER);
    std::string line;
    int32_t lnum = 0;
    // Tells whether this pass counted the treatments, which decides further down whether TRTNO
    // moves on.
    bool counted = false;
    // IPEXP sets NTRT to 999 on the first run, meaning not counted yet. Later passes in mode A
    // bring the real count from the previous model input file and skip this block.
    if (s.RNMODE == 'I' || (s.RNMODE == 'A' && s.NTRT == 999)) {
        findTreatments(units, s.FILEX);
        lnum = units.position(lun);
        if (s.RNMODE == 'I') {
            out << fortio::fmt("(T47,'INST.',T54,'SITE',T60,'YEAR',T66,'EXPT.',T72,'TRT.')") << "\n"
                // The title keeps a blank before the first column's "ID".
                << fortio::fmt("(T7,A39,T47,'ID',T54,'ID',T66,'NO',T72,'NO')",
                               std::string_view(fortio::padTo(s.ENAME, 39)))
                << "\n"
                << fortio::fmt("(T7,A,T47,'-----',T54,'----',T60,'----',T66,'-----',T72,'----')",
                               std::string(38, '-'))
                << "\n";
        }
        int32_t rows = 0;
        // Unlike the experiment list, this stops at the first result that is not a data line, so a
        // following section is not counted as treatments.
        while (simframe::NXTLIN(units, lun, lnum, line) == simframe::kLineFound) {
            // Each row is converted even when nothing is shown, so a bad row stops the run here
            // although another treatment may be wanted.
            const TreatmentRow t = treatmentRow(line, s.FILEX, lnum);
            ++rows;
            if (s.RNMODE != 'I') continue;
            if (rows % 16 == 0) moreRows(con);
            out << fortio::fmt("(1X,I3,'.',1X,A25,T48,A2,T55,A2,T60,'19',A2,T67,A2,T72,I3)", rows,
                               std::string_view(fortio::padTo(t.TNAME, 25)),
                               std::string_view(p.inst), std::string_view(p.site),
                               std::string_view(p.year), std::string_view(p.number), t.N)
                << "\n";
        }
        // Set before the question, whose checks compare the answer with NTRT and NTRT + 1.
        s.NTRT = rows;
        counted = true;
        if (s.RNMODE == 'A') s.TRTNO = 1;
        if (s.RNMODE == 'I') {
            out << fortio::fmt("(1X,I3,'.',1X,A25,T48,A2,T55,A2,T60,'19',A2,T67,A2)", rows + 1,
                               std::string_view(fortio::padTo("RUN ALL TREATMENTS", 25)),
                               std::string_view(p.inst), std::string_view(p.site),
                               std::string_view(p.year), std::string_view(p.number))
                << "\n";
        }
    }

    if (s.RNMODE == 'I') {
        const bool chosen =
            ask(con, "TREATMENT SELECTED ===>", s.TRTNO, "NEW SELECTION ?    --->",
                [&](float value, float flag) {
                    if (value <= 0) return true;
                    // Tested before the range check, which would refuse it. With 6 treatments the
                    // answer 7 means all of them: the mode becomes A and the run begins with
                    // treatment 1.
                    if (flag <= 0 && value == static_cast<float>(s.NTRT + 1)) {
                        s.RNMODE = 'A';
                        s.TRTNO = 1;
                        return true;
                    }
                    if (flag > 0 || value > static_cast<float>(s.NTRT)) {
                        out << "\n      ERROR! Treatment Selection must be between 1 and"
                            << fortio::fmt("(I4)", s.NTRT) << "\n";
                        return false;
                    }
                    if (value != static_cast<float>(static_cast<int32_t>(value))) {
                        out << "\n      ERROR! Treatment Selection must be an INTEGER\n";
                        return false;
                    }
                    s.TRTNO = static_cast<int32_t>(value);
                    return true;
                });
        if (!chosen) ERRSTP("IPEXP", 3, " ", 0);
    } else if (s.RNMODE == 'A') {
        // The pass that counted has already set TRTNO to 1. A later one adds 1 to the treatment of
        // the pass before, so treatment 1 is followed by 2.
        if (!counted) ++s.TRTNO;
    } else {
        s.TRTNO = argNumber(trtArg);
    }

    // The chosen row becomes the run's treatment.  A number beyond the rows
    // (the treatment after the last one, or a command-line number) is
    // refused.
    units.rewind(lun);
    findTreatments(units, s.FILEX);
    lnum = units.position(lun);
    int32_t row = 0;
    bool found = false;
    // TRTNO is the place of the row in the section and not the number written in it: 3 takes the
    // third row even if that row is numbered 5.
    while (s.TRTNO >= 1 && simframe::NXTLIN(units, lun, lnum, line) == simframe::kLineFound) {
        if (++row == s.TRTNO) {
            found = true;
            break;
        }
    }
    if (!found) ERRSTP("IPEXP", 6, s.FILEX, lnum);
    const TreatmentRow t = treatmentRow(line, s.FILEX, lnum);
    s.treatment = {t.N, t.R, t.O, t.C, t.TNAME};
    // IPEXP picks the entry of each later section by these levels.
    s.levels = t.levels;

    if (s.RNMODE == 'I' || (s.RNMODE == 'A' && s.TRTNO == 1)) {
        simframe::CLRSCR(out);
        out << "\n\n\n\n\n\n Reading Data.  Please be patient.\n Do not touch the keyboard !\n "
            << std::string(33, '=') << "\n"
            << std::flush;
    }
}

}  // namespace

// ---- name rules -------------------------------------------------------------

LayerArray defaultLayerBottoms() {
    // The bottoms run 5, 15, 30, 45, 60 and then every 30: 90, 120 and so on to the end of the
    // array.
    LayerArray bottoms{5.0f, 15.0f, 30.0f, 45.0f, 60.0f};
    for (size_t l = 5; l < bottoms.size(); ++l) bottoms[l] = bottoms[l - 1] + 30.0f;
    return bottoms;
}

std::string speciesFileName(std::string_view CROP, std::string_view MODEL) {
    // The first three characters of the model code decide whether there is a species file. For
    // crop SB and model LGM980 the name is SBLGM980.SPE. Other families get an empty name, which
    // locate returns without searching.
    const std::string family = fortio::padTo(MODEL, 3);
    if (!inCodeList("LGMlgmDVTdvt", family) && !inCodeList("QENqenSRVsrvNVKnvkPMRpmr", family)) {
        return {};
    }
    return std::string(CROP) + std::string(MODEL) + ".SPE";
}

std::string cultivarFileName(std::string_view CROP, std::string_view MODEL, char RNMODE) {
    std::string name = std::string(CROP) + std::string(MODEL) + ".CUL";
    // In run mode G the eighth character of the name is replaced, so SBLGM980.CUL becomes
    // SBLGM981.CUL. A shorter name stays as it is.
    if (RNMODE == 'G' && name.size() >= 8) name[7] = '1';
    return name;
}

std::string ecotypeFileName(std::string_view CROP, std::string_view MODEL) {
    const std::string family = fortio::padTo(MODEL, 3);
    // The families with an ecotype file are not the same set as those with a species file, so a
    // model may have one and not the other.
    if (!inCodeList("LGMlgm", family) && !inCodeList("SVKsvk", family)) return {};
    return std::string(CROP) + std::string(MODEL) + ".ECO";
}

std::string pestFileName(std::string_view CROP, std::string_view MODEL) {
    return std::string(CROP) + std::string(MODEL) + ".PST";
}

std::optional<WeatherName> weatherFileName(char WTHER, std::string_view WSTA, int32_t year) {
    const std::string wsta = fortio::padTo(WSTA, 8);
    const std::string station = wsta.substr(0, 4);
    const auto daily = [&](const char* ext) {
        // The eighth character shows whether the station code is a full name. "UFGA" in 1998 gives
        // UFGA9801, while "UFGA9802" is used as it stands and the year plays no part.
        if (wsta[7] == ' ') return station + twoDigits(year) + "01" + ext;
        return station + wsta.substr(4, 4) + ext;
    };
    switch (WTHER) {
        case 'G':
            return WeatherName{daily(".WTG"), "WGD"};
        case 'S':
        case 'W':
            // The climate file depends on the first four characters only, so one file serves all
            // years of a station.
            return WeatherName{station + ".CLI", "CLD"};
        case 'M':
            return WeatherName{daily(".WTH"), "WED"};
        default:
            // Any other letter has no weather file, and IPEXP makes that keyed error 22.
            return std::nullopt;
    }
}

std::array<std::string, kOutputFiles> outputFileNames(char FNAME, std::string_view EXPER,
                                                      std::string_view ECROP) {
    std::array<std::string, kOutputFiles> names;
    for (size_t k = 0; k < kOutputFiles; ++k) {
        // With FNAME Y the outputs are named after the experiment, for example UFGA9801.SB
        // followed by the letter of the output. Otherwise the fixed names are used, which are the
        // same for every experiment.
        names[k] = FNAME == 'Y' ? rtrim(EXPER) + "." + rtrim(ECROP) + kOutputFileLetters[k]
                                : std::string(kOutputFileNames[k]);
    }
    return names;
}

FileRef locate(const std::string& name, std::string_view key, std::string_view profileFile) {
    // A file in the working directory wins over the profile's directory. An empty name is returned
    // as it is, so a crop or model without such a file causes no lookup.
    if (name.empty() || dos::fileExists(name)) return {name, {}};
    // The file is not tested for here; the name and directory are returned whether or not it
    // exists.
    return {name, rtrim(simframe::PATH(key, profileFile, 0))};
}

FileRef soilFileOf(std::string_view ID_SOIL, std::string_view profileFile) {
    const std::string common = "SOIL.SOL";
    // The institute's file, named by the first two characters of the soil
    // code, when they can name a file here.
    const std::string code = fortio::padTo(ID_SOIL, 2).substr(0, 2);
    // A blank or unfit code cannot name a file, and then only the common file is considered.
    const bool institute = isPlainCode(code) && !rtrim(code).empty();
    const std::string own = code + ".SOL";
    // The order is the common file here, the institute's file here, then the common file in the
    // profile's directory. Code IB98010001 would look for IB.SOL second.
    if (dos::fileExists(common)) return {common, {}};
    if (institute && dos::fileExists(own)) return {own, {}};
    const std::string dir = rtrim(simframe::PATH("SLD", profileFile, 0));
    // Only the part up to the first blank is used for the test, while the full text is returned as
    // the directory.
    const std::string dirPart = dir.substr(0, dir.find(' '));
    if (dos::fileExists(dirPart + common) || !institute) return {common, dir};
    // The last resort is the institute's file, returned without a test that it exists.
    return {own, dir};
}

void startDate(ExpState& s) {
    simframe::MiGeneral& g = s.general;
    simframe::MiPlanting& p = s.planting;
    if (g.START == 'S' && g.SDATE < 0) {
        g.SDATE = p.PDATE;
    } else if (g.START == 'P') {
        g.SDATE = p.PDATE;
    } else if (g.START == 'E') {
        g.SDATE = p.EDATE;
        p.PDATE = p.EDATE;
    }
    // Fallow land starts the day before it is "planted" (on the last day of
    // the previous year for a planting on day 1).
    if (s.cultivars.CR == "FA" && g.SDATE == p.PDATE) g.SDATE = simframe::DAYADD(g.SDATE, -1);
    int32_t doy = 0;
    // YRSIM follows the final start date. For fallow planted on day 1 it is the year before, and
    // the weather file is named by it.
    simframe::YDSPLT(g.SDATE, s.YRSIM, doy);
}

// ---- the routines -----------------------------------------------------------

void INTRO(Console& con) {
    // A set of units of its own, closed below before the screen is drawn, so the list is free when
    // IPEXP opens it again.
    fortio::Units units;
    if (units.open(kExpListUnit, kExpList, fortio::OpenStatus::Old) != fortio::kOk) {
        ERRSTP("INTRO", ioerr::kOpen, kExpList, 0);
    }
    // The model families with credits, and the analysis types.  Pineapple,
    // taro and tanier, and cotton experiments have no input program.
    bool legume = false, cereal = false, rice = false, cassava = false, potato = false,
         sugarcane = false, sunflower = false, analysis = false;
    std::string line;
    int32_t lnum = 0;
    for (int32_t found; (found = simframe::NXTLIN(units, kExpListUnit, lnum, line)) != 0;) {
        if (found != simframe::kLineFound) continue;  // section lines are passed over
        const std::string crop = field(line, 13, 2);
        // The flags gather over the whole list, so one experiment of a crop is enough to bring in
        // its family.
        if (inCodeList("SBPNBNCHPPPEVB", crop) || inCodeList("TMPRC3C4G0G1G2G3G4G5G6G7G8G9", crop))
            legume = true;
        if (inCodeList("MZWHBASGML", crop)) cereal = true;
        if (crop == "RI") rice = true;
        if (crop == "CS") cassava = true;
        if (crop == "PT") potato = true;
        if (crop == "SC") sugarcane = true;
        if (crop == "SU") sunflower = true;
        if (inCodeList("SNSQGSFL", crop)) analysis = true;
    }
    units.close(kExpListUnit);

    std::ostream& out = con.out();
    simframe::CLRSCR(out);
    out << frameTop() << "\n"
        << frameText(std::string(15, ' ') + "VORTA 3.5 Generic Input") << "\n"
        << frameBottom() << "\n";
    simframe::CURSET("04", out);
    out << frameTop() << "\n";

    // One family is shown even when the list holds several. The first that matches in this order
    // wins, so a list with soybean and maize shows the legume screen.
    const Credits* credits = legume      ? &kLegume
                             : sugarcane ? &kSugarcane
                             : cereal    ? &kCereal
                             : rice      ? &kRice
                             : cassava   ? &kCassava
                             : potato    ? &kPotato
                             : sunflower ? &kSunflower
                                         : nullptr;
    if (!credits) {
        // A list with only analysis types has no credits and goes on without waiting for a key.
        if (analysis) {
            out << std::flush;
            return;
        }
        out << " INPUT program has not been defined for this crop simulation module !\n"
            << " Please contact INPUT Module developer.\n"
            << std::flush;
        // Ends the whole program with exit code 0, not just this routine. The text is flushed
        // first, because std::exit does not destroy local objects.
        std::exit(0);
    }
    for (const std::string& text : creditLines(*credits)) out << frameText(text) << "\n";
    out << frameText(std::string(39, ' ') + "15-June-1998") << "\n" << frameBottom() << "\n";
    simframe::CURSET("22", out);
    // Put together by hand and not by frameText, because each key symbol takes several bytes but
    // one column. The columns are 32 + 4 + 13 + 5 = 54.
    std::string enter = std::string(12, ' ') + cp437::utf8(0xB3) +
                        "    Please press < ENTER > key (" + cp437::utf8("\x11\xC4\xC4\xD9") +
                        ") to continue" + std::string(5, ' ') + cp437::utf8(0xB3);
    out << frameTop() << "\n" << enter << "\n" << frameBottom() << "\n";
    con.pause();
}

void IPEXP(ExpState& s, fortio::Units& units, Console& con, std::string_view expArg,
           std::string_view trtArg) {
    std::ostream& out = con.out();
    s.LAYBOT = defaultLayerBottoms();
    // The first run has no previous pass, so everything starts at 1 and NTRT gets the mark for not
    // counted. On later runs TRTNO and NTRT keep what runNumbering read.
    if (s.RUNNO == 1) {
        s.EXPNO = 1;
        s.EXPOLD = 0;
        s.TRTNO = 1;
        s.NTRT = 999;
    } else {
        s.EXPNO = s.EXPOLD;
    }

    // The experiment.
    if (units.open(kExpListUnit, kExpList, fortio::OpenStatus::Old) != fortio::kOk) {
        ERRSTP("IPEXP", ioerr::kOpen, kExpList, 0);
    }
    chooseExperiment(s, units, con, expArg);
    // The crop code and one more letter form the extension: experiment UFGA9801 with crop SB gives
    // UFGA9801.SBX.
    s.FILEX = s.EXPER + "." + s.ECROP + "X";
    s.FILEA = s.EXPER + "." + s.ECROP + "A";
    s.FILET = s.EXPER + "." + s.ECROP + "T";
    if (units.open(kFilexUnit, s.FILEX, fortio::OpenStatus::Old) != fortio::kOk) {
        // A name from a damaged list may begin with a blank, which the
        // report would take for no file: it is shown in quotes.
        const bool blankLed = s.FILEX.empty() || s.FILEX.front() == ' ';
        ERRSTP("IPEXP", ioerr::kOpen, blankLed ? "\"" + s.FILEX + "\"" : s.FILEX, 0);
    }
    if (s.RNMODE == 'I') {
        simframe::CLRSCR(out);
        // The previous treatment number belongs to the previous experiment, so a change of
        // experiment offers treatment 1 again.
        if (s.EXPNO != s.EXPOLD) s.TRTNO = 1;
    }

    // The treatment.
    chooseTreatment(s, units, con, trtArg);

    // The cultivar level gives the crop and cultivar, which name the
    // genotype and pest files.
    units.rewind(kFilexUnit);
    IPCUL(units, s.FILEX, s.levels[kCU], s.cultivars);
    const std::string& CROP = s.cultivars.CR;
    // Both codes must be present before any name is built: the crop is part of every genotype and
    // pest file name.
    if (rtrim(CROP).empty()) ERRSTP("IPEXP", 10, s.FILEX, 0);
    if (rtrim(s.cultivars.INGENO).empty()) ERRSTP("IPEXP", 11, s.FILEX, 0);
    if (!isPlainCode(CROP)) ERRSTP("IPEXP", 4, s.FILEX, 0);
    // Cleared first, so fallow land leaves all four without a name.
    s.speciesFile = s.cultivarFile = s.ecotypeFile = s.pestFile = FileRef{};
    if (CROP != "FA") {
        s.speciesFile = locate(speciesFileName(CROP, s.MODEL), "CRD", s.profileFile);
        s.cultivarFile = locate(cultivarFileName(CROP, s.MODEL, s.RNMODE), "CRD", s.profileFile);
        s.ecotypeFile = locate(ecotypeFileName(CROP, s.MODEL), "CRD", s.profileFile);
        s.pestFile = locate(pestFileName(CROP, s.MODEL), "PSD", s.profileFile);
    }
    // A crop code without an entry leaves CROPD as it was.
    if (const auto crop = cropEntry(CROP)) s.CROPD = crop->name;

    // Planting and field.
    units.rewind(kFilexUnit);
    // Comes before startDate, which may take the start from the planting or emergence date. The
    // field gives the soil code used just below and the station code used for the weather.
    IPPLNT(units, s.FILEX, s.levels[kMP], CROP, s.planting);
    IPFLD(units, s.FILEX, s.levels[kFL], s.field);
    s.soilFile = soilFileOf(s.field.ID_SOIL, s.profileFile);

    // Simulation controls, and from them the start date.
    IPSIM(units, s.levels[kSM], s);
    // Needs the planting from IPPLNT and the start code from IPSIM. It also sets YRSIM, so it has
    // to run before the weather file is named.
    startDate(s);
    const simframe::MiGeneral& g = s.general;

    // The weather file of the weather method.
    const std::string wsta = fortio::padTo(s.field.WSTA, 8);
    // The station code becomes part of a file name, so it must pass the same test as the crop and
    // experiment codes.
    if (!isPlainCode(wsta)) ERRSTP("IPEXP", 4, s.FILEX, 0);
    const auto weather = weatherFileName(s.methods.WTHER, wsta, s.YRSIM);
    if (!weather) ERRSTP("IPEXP", 22, s.FILEX, 0);
    s.weatherFile = locate(weather->name, weather->key, s.profileFile);

    // Waits for IPSIM, which is given the state that holds FNAME.
    s.outputFiles = outputFileNames(s.outputs.FNAME, s.EXPER, s.ECROP);

    // The event sections.
    IPENV(units, s.FILEX, s.levels[kME], s.environment, s.WMFAC, s.WMOD);
    // This reader and those below get the start date through g, which refers to the state itself
    // and so has the value startDate left.
    IPHAR(units, s.FILEX, s.levels[kMH], g.SDATE, s.management.HARVS, CROP, s.harvest);
    IPIRR(units, s.FILEX, s.levels[kMI], g.SDATE, s.options.WATER, s.management.IRRIG,
          s.levels[kSM], s.irrigSettings, s.irrigation, s.irrigApplications, s.irrigAmount);
    IPFERT(units, s.FILEX, s.levels[kMF], g.SDATE, s.options.WATER, s.options.NITRO,
           s.options.PHOSP, s.management.FERTI, s.levels[kSM], s.fertilizer, s.fertNitrogen);
    IPRES(units, s.FILEX, s.levels[kMR], g.SDATE, s.options.WATER, s.options.NITRO, s.options.PHOSP,
          s.options.POTAS, s.management.RESID, s.levels[kSM], s.residue, s.residueAmount);
    IPCHE(units, s.FILEX, s.levels[kMC], g.SDATE, s.options.WATER, s.options.CHEM, s.levels[kSM],
          s.chemical);
    IPTILL(units, s.FILEX, s.levels[kMT], g.SDATE, s.options.TILL, s.levels[kSM], s.tillage);
    units.close(kFilexUnit);
}

}  // namespace input
