/*
 * Reads one soil profile, one cultivar and one ecotype from fixed-column files into the records of
 * the run. The three readers share a shape: open the file, optionally list its entries and ask for
 * a choice, rewind, then walk the entries again and take one by its row number or by its code.
 * Both walks use the same line filter, which keeps their row numbers equal. The soil reader
 * gathers the layers in a local Profile first; the model layer bottoms must be settled before
 * matchLayers averages values onto them. Bad input goes to ERRSTP or fieldError, and the code
 * after those calls relies on their not returning.
 */
#include "input/ipsoil.hpp"

#include <algorithm>
#include <array>
#include <cstdio>
#include <functional>
#include <iostream>
#include <optional>
#include <vector>

#include "fortio/fortio.hpp"
#include "input/codes.hpp"
#include "input/fields.hpp"
#include "input/ipexp.hpp"
#include "simframe/core/errstp.hpp"
#include "simframe/core/fieldcheck.hpp"
#include "simframe/core/lines.hpp"
#include "simframe/core/small.hpp"

namespace input {

using simframe::ERRSTP;
using simframe::rtrim;
namespace ioerr = simframe::ioerr;

namespace {

constexpr int kSoilUnit = 12;
constexpr int kGenotypeUnit = 19;
constexpr int kQuestions = 25;
constexpr int kRowsPerPage = 15;

std::string upper(std::string text) {
    simframe::upcase(text);
    return text;
}

// The selection questions shared by the three lists: up to 25 answers, the
// last valid one wins; a blank answer or one of 0 or less keeps `selected`.
// Returns false when no answer was taken in 25 questions.
struct SelectionTexts {
    const char* selected;  // "SELECTED SOIL TYPE ===>" ...
    const char* again;     // "NEW SELECTION ?    --->"
    const char* range;     // "ERROR! Soil Selection must be between 1 and"
    const char* integer;   // "ERROR! Soil Selection must be an INTEGER value"
};
// Shows the present choice before each question and returns at the first answer that settles it.
// With 12 rows, 4 sets `selected` to 4, 0 leaves it alone, 13 brings the range message and 3.5 the
// integer one. A true result can still leave `selected` at 0, when the wanted code was not listed
// and the answer was blank; the readers then search by code.
bool askSelection(Console& con, const SelectionTexts& t, int32_t rows, int32_t& selected,
                  const std::function<void()>& notFound) {
    std::ostream& out = con.out();
    for (int asked = 0; asked < kQuestions; ++asked) {
        // Repeated before every question while nothing is selected, since a rejected answer leaves
        // `selected` at 0. The callback may be empty, as the cultivar and ecotype lists pass none.
        if (selected == 0 && notFound) notFound();
        out << "\n " << t.selected << " " << selected << "\n " << t.again << " " << std::flush;
        std::string text = fortio::padTo(con.answer(), 80);
        float value = 0, flag = 0;
        simframe::TXTNUM(text, value, flag);
        // Tested before the flag and the range, so a value of 0 or less ends the questions
        // whatever the flag says.
        if (value <= 0) return true;
        if (flag > 0 || value > static_cast<float>(rows)) {
            // A nonzero flag gets the range message too, so the integer message is left for
            // readable numbers within range that have a fraction.
            out << "\n " << t.range << " " << rows << "\n";
        } else if (value != static_cast<float>(static_cast<int32_t>(value))) {
            out << "\n " << t.integer << "\n";
        } else {
            selected = static_cast<int32_t>(value);
            return true;
        }
    }
    // The callers turn this into their keyed error 1.
    return false;
}

void morePrompt(Console& con, int32_t row, const char* text) {
    // Pauses after rows 15, 30 and so on, counting from 1, so a list of exactly 15 entries pauses
    // after its last row as well.
    if (row % kRowsPerPage == 0) {
        con.out() << text << std::flush;
        con.pause();
    }
}

// A data line of a genotype file: not a section line and not blank-first.
bool nextGenotypeLine(fortio::Units& units, int32_t& lnum, std::string& line) {
    while (true) {
        const int32_t r = simframe::NXTLIN(units, kGenotypeUnit, lnum, line, 132);
        if (r == simframe::kLineEnd) return false;
        // The empty test must stand before line[0] is looked at. Skipped lines do not reach the
        // callers' row counters, so numbers in the list and in the search refer to the same
        // entries.
        if (r == simframe::kLineSection || line.empty() || line[0] == ' ') continue;
        return true;
    }
}

// The profile lines of a soil file ("*" lines other than the title).
bool nextProfileLine(fortio::Units& units, int32_t& lnum, std::string& line) {
    // Reads raw lines instead of using NXTLIN, because the \"*\" lines are the ones wanted here;
    // lnum therefore has to be counted by hand to keep error messages on the right line.
    while (units.readLine(kSoilUnit, line, 120) == fortio::kOk) {
        ++lnum;
        // The title is recognised by its first five characters in any case, so a profile whose
        // code began with SOIL would be passed over as well.
        if (!line.empty() && line[0] == '*' && upper(line.substr(0, 5)) != "*SOIL") return true;
    }
    return false;
}

// Looks at characters 1-3 and 8-10 of the code padded to ten. A bare \"-99\" is caught by the
// first group, and a code of seven characters or fewer by the blank last group, so both count as
// no profile.
bool noProfile(std::string_view ID_SOIL) {
    const std::string id = fortio::padTo(ID_SOIL, 10);
    const std::string first = id.substr(0, 3), last = id.substr(7, 3);
    return first == "   " || first == "-99" || last == "   " || last == "-99";
}

// The profile as read, on its own layers.
struct Profile {
    int32_t n = 0;
    LayerArray depth{};
    std::array<LayerArray, 15> props{};
    int32_t nSecond = 0;
    std::array<LayerArray, 8> second{};
};

}  // namespace

std::string joinPath(const FileRef& file) {
    const std::string dir = fortio::padTo(file.path, 80);
    const size_t blank = dir.find(' ');
    // A blank first character means no directory. Otherwise the directory ends at its first blank
    // and the name follows directly: no separator is added, so the path must already end with one.
    if (blank == 0) return rtrim(file.name);
    return dir.substr(0, blank) + rtrim(file.name);
}

// Walks the default bottoms and the source depths together, stopping at the first default bottom
// that reaches the last source depth, or at the final array entry. That entry is then moved to the
// profile's bottom. Bottoms below it keep their default values, so readers of LAYBOT must stop at
// NLAYR.
void defineLayers(int32_t n, const LayerArray& DS, int32_t& NLAYR, LayerArray& LAYBOT,
                  LayerArray& LAYTHK, float& DEPMAX) {
    LAYBOT = defaultLayerBottoms();
    size_t i = 0, j = 0;
    // At least one source layer is assumed, so n of 0 uses DS[0] instead of wrapping round to a
    // huge index.
    const size_t last = static_cast<size_t>(std::max(n, 1) - 1);
    while (i < LAYBOT.size() - 1) {
        if (LAYBOT[i] < DS[j]) {
            ++i;
        } else if (j == last) {
            break;
        } else {
            ++j;
        }
    }
    // Pulls the stopping layer up to the profile's depth, or down to it when the default bottoms
    // ran out first.
    LAYBOT[i] = DS[last];
    NLAYR = static_cast<int32_t>(i + 1);
    LAYTHK = {};
    LAYTHK[0] = LAYBOT[0];
    for (size_t l = 1; l <= i; ++l) LAYTHK[l] = LAYBOT[l] - LAYBOT[l - 1];
    // Evens out a last layer that is thinner than the one above and under 15 cm. With bottoms 5,
    // 15, 30 and 35 the last two are 15 and 5 thick; both become 10, so the bottoms turn into 5,
    // 15, 25 and 35. The profile's depth itself does not move.
    if (i > 0 && LAYTHK[i] < LAYTHK[i - 1] && LAYTHK[i] < 15.0f) {
        const float top = i >= 2 ? LAYBOT[i - 2] : 0.0f;
        const float half = (LAYTHK[i] + LAYTHK[i - 1]) / 2.0f;
        LAYTHK[i] = LAYTHK[i - 1] = half;
        LAYBOT[i - 1] = top + half;
    }
    DEPMAX = LAYBOT[i];
}

// Sweeps both sets of layers downwards once. Source bottoms 10 and 30 with values 1 and 2, mapped
// on bottoms 5, 15 and 30, give 1, then (5 x 1 + 5 x 2) / 10 = 1.5, then 2, and the result is 3.
// Both depth lists must increase downwards. Entries of VS past the returned count are not touched,
// and with n of 0 or less nothing is.
int32_t matchLayers(int32_t n, const LayerArray& DS, LayerArray& VS, const LayerArray& LAYBOT) {
    if (n <= 0) return 0;
    const size_t lastSource = static_cast<size_t>(std::min<int32_t>(n, simframe::kMaxLayers) - 1);
    // A separate result array is needed because VS is still being read as the source while model
    // layers are filled.
    LayerArray out{};
    size_t j = 0, m = 0;
    float zil = 0, zll = 0;
    for (size_t i = 0; i < LAYBOT.size(); ++i) {
        const float ziu = LAYBOT[i];
        float sum = 0, wsum = 0;
        bool last = false;
        while (true) {
            const float zlu = DS[j];
            // zil and zll are the tops of the current model and source layers, so this is the
            // stretch of depth the two have in common.
            const float top = std::max(zil, zll), bottom = std::min(ziu, zlu);
            if (bottom > top) {
                sum += bottom - top;
                wsum += (bottom - top) * VS[j];
            }
            // A source layer reaching below this model layer is kept as j, since its remainder
            // belongs to the next model layer. One ending at or above the bottom is used up and
            // the next is taken.
            if (zlu > ziu) break;
            if (j == lastSource) {
                last = true;
                break;
            }
            zll = zlu;
            ++j;
        }
        // With no common thickness there is nothing to average, and the value of the current
        // source layer is used, which also avoids dividing by zero.
        out[i] = sum > 0 ? wsum / sum : VS[j];
        m = i + 1;
        zil = ziu;
        if (last) break;
    }
    std::copy(out.begin(), out.begin() + static_cast<std::ptrdiff_t>(m), VS.begin());
    return static_cast<int32_t>(m);
}

// Returns early with a single layer when the code is blank or -99, or when the profile is not
// found and WATER is 'N'. Otherwise the profile is read into local copies, and the caller's soil
// is replaced only after every check has passed.
void IPSOIL(Console& con, char RNMODE, const FileRef& SFILE, int32_t SELSW, char WATER,
            std::string& ID_SOIL, int32_t& NLAYR, LayerArray& LAYBOT, LayerArray& LAYTHK,
            simframe::MiSoil& soil, bool keepLayers) {
    // Leaves ID_SOIL and LAYBOT as they came. LAYBOT[0] becomes the depth of the single layer, so
    // the caller must have set it beforehand.
    const auto withoutProfile = [&] {
        soil.SLPF = 1.0f;
        NLAYR = 1;
        // One layer for the model input file, which carries at least one.
        if (soil.layers.empty()) {
            simframe::MiSoilLayer layer;
            layer.SLB = LAYBOT[0];
            soil.layers.push_back(layer);
        }
    };
    if (noProfile(ID_SOIL)) {
        withoutProfile();
        return;
    }
    std::string fileName = joinPath(SFILE);
    fortio::Units units;
    if (units.open(kSoilUnit, fileName, fortio::OpenStatus::Old) != fortio::kOk) {
        ERRSTP("IPSOIL", ioerr::kOpen, fileName, 0);
    }
    // The code is compared in capitals and at full width, so upper and lower case in the request
    // or the file make no difference.
    const std::string wanted = upper(fortio::padTo(ID_SOIL, 10).substr(0, 10));
    std::ostream& out = con.out();
    std::string line;
    int32_t lnum = 0;

    // The list to choose from.
    int32_t selected = 0;
    if (SELSW == 1) {
        if (RNMODE == 'I') {
            simframe::CLRSCR(out);
            out << std::string(24, ' ') << "SOILS IN THE DATA BASE\n"
                << std::string(24, ' ') << std::string(22, '=') << "\n"
                << "  REF\n  NO.  TAXONOMY NAME" << std::string(47, ' ') << "PEDON NUMBER\n"
                << "  " << std::string(3, '-') << "  " << std::string(50, '-') << "        "
                << std::string(10, '-') << "\n";
        }
        int32_t rows = 0;
        while (nextProfileLine(units, lnum, line)) {
            ++rows;
            const std::string code = upper(field(line, 2, 10));
            if (RNMODE == 'I') {
                out << fortio::fmt("(I4)", rows) << ") " << field(line, 38, 50)
                    << std::string(10, ' ') << code << "\n";
                morePrompt(con, rows, "  More.... press < ENTER > key ");
            }
            // The first match is kept, so a code that occurs twice proposes its earlier row.
            if (code == wanted && selected == 0) selected = rows;
        }
        const auto notFound = [&] {
            if (RNMODE == 'I') {
                out << " SOIL " << rtrim(ID_SOIL) << " is not in the SOIL file SOIL.SOL !\n";
            }
        };
        if (!askSelection(con,
                          {"SELECTED SOIL TYPE ===>", "NEW SELECTION ?    --->",
                           "ERROR! Soil Selection must be between 1 and",
                           "ERROR! Soil Selection must be an INTEGER value"},
                          rows, selected, notFound)) {
            ERRSTP("IPSOIL", 1, fileName, 0);
        }
        // The listing has read to the end of the file; without the rewind the search below would
        // find nothing.
        units.rewind(kSoilUnit);
    }

    // Find the profile.  A profile found nowhere names itself and every
    // file searched.
    std::vector<std::string> searched = {fileName};
    const auto notInFiles = [&] {
        std::cout << " Soil profile: " << rtrim(ID_SOIL) << "   Files searched:";
        for (const std::string& f : searched) std::cout << " " << f;
        std::cout << "\n";
        ERRSTP("IPSOIL", 4, searched.front(), 0);
    };
    lnum = 0;
    int32_t row = 0;
    while (true) {
        if (nextProfileLine(units, lnum, line)) {
            ++row;
            const std::string code = upper(field(line, 2, 10));
            // A row chosen from the list overrides the code. When nothing was selected, even with
            // a list shown, the code decides.
            if (SELSW == 1 && selected > 0 ? row == selected : code == wanted) break;
            continue;
        }
        const std::string name = upper(rtrim(SFILE.name));
        // The second file is tried only when the first one's name starts with SOIL, and only once:
        // after the switch fileName differs from the original path, so the next end of file falls
        // through to the not-found handling. A code starting with IB leads to IB.SOL in the same
        // directory.
        if (name.rfind("SOIL", 0) == 0 && fileName == joinPath(SFILE)) {
            units.close(kSoilUnit);
            fileName = joinPath({wanted.substr(0, 2) + ".SOL", SFILE.path});
            searched.push_back(fileName);
            if (units.open(kSoilUnit, fileName, fortio::OpenStatus::Old) != fortio::kOk) {
                if (WATER == 'N') {
                    withoutProfile();
                    return;
                }
                notInFiles();
            }
            // The row count and line number belong to the file being read, so both start again
            // with the new one.
            lnum = 0;
            row = 0;
            continue;
        }
        units.close(kSoilUnit);
        if (WATER == 'N') {
            withoutProfile();
            return;
        }
        notInFiles();
    }

    // The profile line, the site and surface lines, then the layers.
    simframe::MiSoil s = soil;
    s.id = rtrim(upper(field(line, 2, 10)));
    s.source = rtrim(field(line, 14, 11));
    s.texture = rtrim(field(line, 26, 5));
    const auto fail = [&] { ERRSTP("IPSOIL", ioerr::kField, fileName, lnum); };
    // Every value goes through the checks of its field, under its name.
    const auto real = [&](const std::string& l, int col, int width, std::string_view name) {
        const auto v = realField(l, col, width);
        // The value is dereferenced below, which depends on fail() not returning.
        if (!v) fail();
        // The text is cut from a padded copy, so a line ending before the column still yields the
        // full width for the check.
        const std::string text =
            fortio::padTo(l, static_cast<size_t>(col - 1 + width))
                .substr(static_cast<size_t>(col - 1), static_cast<size_t>(width));
        simframe::checkNumber("IPSOIL", fileName, lnum, name, text, *v);
        return *v;
    };
    s.depth = real(line, 32, 5, "soil depth");
    s.description = rtrim(field(line, 38, 50));
    if (simframe::NXTLIN(units, kSoilUnit, lnum, line, 120) != simframe::kLineFound) {
        ERRSTP("IPSOIL", 4, fileName, lnum);
    }
    s.site = rtrim(field(line, 2, 11));
    s.country = rtrim(field(line, 14, 11));
    s.LAT = real(line, 26, 8, "LAT");
    s.LONG = real(line, 35, 8, "LONG");
    s.family = rtrim(field(line, 44, 50));
    if (simframe::NXTLIN(units, kSoilUnit, lnum, line, 120) != simframe::kLineFound) {
        ERRSTP("IPSOIL", 4, fileName, lnum);
    }
    s.SCOM = rtrim(field(line, 2, 5));
    s.SALB = real(line, 8, 5, "SALB");
    s.SLU1 = real(line, 14, 5, "SLU1");
    s.SLDR = real(line, 20, 5, "SLDR");
    s.SLRO = real(line, 26, 5, "SLRO");
    s.SLNF = real(line, 32, 5, "SLNF");
    s.SLPF = real(line, 38, 5, "SLPF");
    s.SMHB = rtrim(field(line, 44, 5));
    s.SMPX = rtrim(field(line, 50, 5));
    s.SMKE = rtrim(field(line, 56, 5));
    s.code4 = rtrim(field(line, 62, 5));

    Profile p;
    bool secondBlock = false;
    // Stops at the next profile's \"*\" line or at the end of the file, whichever comes first.
    while (simframe::NXTLIN(units, kSoilUnit, lnum, line, 120) == simframe::kLineFound) {
        const float depth = real(line, 2, 5, "SLB");
        // The second table starts again at the first layer's depth; any
        // other depth not below the one before is a layer of no thickness
        // or out of order.
        if (!secondBlock && p.n > 0 && depth <= p.depth[static_cast<size_t>(p.n - 1)]) {
            // A line of the first table's layout there (its horizon code
            // where the second table has a number) is a layer of no
            // thickness, not the second table's start.
            if (depth != p.depth[0] || !realField(line, 8, 6)) {
                simframe::fieldError("IPSOIL", ioerr::kLayers, fileName, lnum, "SLB",
                                     simframe::rtrim(field(line, 1, 6)));
            }
            secondBlock = true;
        }
        if (!secondBlock) {
            if (p.n >= simframe::kMaxLayers) ERRSTP("IPSOIL", 2, fileName, lnum);
            const size_t l = static_cast<size_t>(p.n++);
            p.depth[l] = depth;
            static const char* names[15] = {"SLLL", "SDUL", "SSAT", "SRGF", "SSKS",
                                            "SBDM", "SLOC", "SLCL", "SLSI", "SLCF",
                                            "SLNI", "SLHW", "SLHB", "SCEC", "SLX1"};
            for (size_t k = 0; k < 15; ++k) {
                const int col = 14 + 6 * static_cast<int>(k);
                // The file gives a value not known as -99: a blank up to the
                // pH in buffer (SLHB) is a line cut short, whose values
                // would otherwise be taken as missing.
                if (k <= 12 && field(line, col, 6).find_first_not_of(' ') == std::string::npos) {
                    simframe::fieldError("IPSOIL", ioerr::kBlank, fileName, lnum, names[k]);
                }
                p.props[k][l] = real(line, col, 6, names[k]);
            }
            float& SLLL = p.props[simframe::SLLL][l];
            float& SDUL = p.props[simframe::SDUL][l];
            float& SSAT = p.props[simframe::SSAT][l];
            // Checks the order of the three water limits before the equal ones are moved apart.
            // Equal saturation and upper limit of 0.30 become 0.31 and 0.30, and a lower limit
            // equal to the upper one drops by 0.01, so the three end up strictly increasing.
            if (SSAT < SDUL) ERRSTP("IPSOIL", 7, fileName, lnum);
            if (SDUL < SLLL) ERRSTP("IPSOIL", 8, fileName, lnum);
            if (SSAT == SDUL) SSAT = SDUL + 0.01f;
            if (SLLL == SDUL) SLLL = SDUL - 0.01f;
        } else {
            if (p.nSecond >= simframe::kMaxLayers) ERRSTP("IPSOIL", 2, fileName, lnum);
            const size_t l = static_cast<size_t>(p.nSecond++);
            // The index test comes first because a second table longer than the first has no depth
            // to compare with.
            if (l >= static_cast<size_t>(p.n) || depth != p.depth[l]) {
                ERRSTP("IPSOIL", 5, fileName, lnum);
            }
            for (size_t k = 0; k < 8; ++k) {
                // The columns start at 8 here, not at 14 as in the first table, because there is
                // no horizon code between the depth and the values.
                p.second[k][l] = real(line, 8 + 6 * static_cast<int>(k), 6, "soil value");
            }
        }
    }
    if (p.n == 0) ERRSTP("IPSOIL", 4, fileName, lnum);
    // A profile whose layers end above its stated depth has lost its lower
    // layers (a file cut short).
    if (s.depth > 0 && p.depth[static_cast<size_t>(p.n - 1)] < s.depth) {
        simframe::fieldError("IPSOIL", ioerr::kEnd, fileName, lnum + 1, "SLB");
    }
    // Extra lines were already stopped in the loop, so this catches a second table that ends too
    // early.
    if (secondBlock && p.nSecond != p.n) ERRSTP("IPSOIL", 6, fileName, lnum);
    units.close(kSoilUnit);
    // The caller gets the code as found in the file, which differs from the one asked for when
    // another row was picked from the list.
    ID_SOIL = s.id;

    // The model layers and the profile's values on them.
    float depthMax = 0;
    // Kept layers need at least one layer to be usable; with NLAYR below 1 the layers are worked
    // out from the profile even if keepLayers is set.
    if (!keepLayers || NLAYR < 1) {
        defineLayers(p.n, p.depth, NLAYR, LAYBOT, LAYTHK, depthMax);
    }
    NLAYR = std::min<int32_t>(NLAYR, simframe::kMaxLayers);
    const size_t nl = static_cast<size_t>(NLAYR);
    s.layers.assign(nl, simframe::MiSoilLayer{});
    for (size_t l = 0; l < nl; ++l) s.layers[l].SLB = LAYBOT[l];
    for (size_t k = 0; k < 15; ++k) {
        // A copy, because matchLayers overwrites its values in place.
        LayerArray v = p.props[k];
        matchLayers(p.n, p.depth, v, LAYBOT);
        for (size_t l = 0; l < nl; ++l) s.layers[l].props[k] = v[l];
    }
    // Of the second block, the 1st, 4th and 8th values are matched; the
    // others stay by profile layer.
    for (size_t k = 0; k < 8; ++k) {
        LayerArray v = p.second[k];
        if (!secondBlock) v.fill(-99.0f);
        const bool matched = secondBlock && (k == 0 || k == 3 || k == 7);
        if (matched) matchLayers(p.n, p.depth, v, LAYBOT);
        for (size_t l = 0; l < nl; ++l) {
            // An unmatched value of profile layer l is put on model layer l whatever their depths.
            // With 4 profile layers and 6 model layers, the last two get -99.
            s.layers[l].second[k] = matched || l < static_cast<size_t>(p.n) ? v[l] : -99.0f;
        }
    }
    soil = s;
}

// Reads the lines in order up to the cultivar taken. Each line passed on the way has its
// coefficients parsed as well, so an unreadable number in an earlier entry also stops the run.
void IPVAR(Console& con, const FileRef& CFILE, int32_t SELSW, char RNMODE, std::string& INGENO,
           std::string& CNAME, std::string& ECONO, std::string_view CROP,
           simframe::MiCultivar& cultivar) {
    const std::string fileName = joinPath(CFILE);
    fortio::Units units;
    if (units.open(kGenotypeUnit, fileName, fortio::OpenStatus::Old) != fortio::kOk) {
        ERRSTP("IPVAR", ioerr::kOpen, fileName, 0);
    }
    std::ostream& out = con.out();
    // Unlike the soil code, this one is compared with its case as typed.
    const std::string wanted = fortio::padTo(INGENO, 6).substr(0, 6);
    std::string line;
    int32_t lnum = 0;
    int32_t selected = 0;
    if (SELSW == 1) {
        if (RNMODE == 'I') {
            simframe::CLRSCR(out);
            out << std::string(29, ' ') << "VARIETY SELECTION\n"
                << std::string(29, ' ') << std::string(17, '=') << "\n"
                << std::string(42, ' ') << "ECOTYPE  MATURITY\n"
                << "  NO. ENTRY  VARIETY" << std::string(22, ' ') << "GROUP    GROUP\n"
                << "  --- ------ " << std::string(16, '-') << "  " << std::string(11, ' ')
                << "-------  --------\n";
        }
        int32_t rows = 0;
        while (nextGenotypeLine(units, lnum, line)) {
            ++rows;
            const std::string code = field(line, 1, 6);
            if (RNMODE == 'I') {
                const std::string eco = field(line, 25, 6);
                // The group column of the list is simply characters 3 and 4 of the ecotype code.
                out << fortio::fmt("(I4)", rows) << ") " << code << " " << field(line, 8, 16)
                    << "  " << eco << "   " << eco.substr(2, 2) << "\n";
                morePrompt(con, rows, "  More.... press < ENTER > key");
            }
            if (code == wanted && selected == 0) selected = rows;
        }
        if (!askSelection(con,
                          {"VARIETY SELECTED ===>", "NEW SELECTION ?  --->",
                           "ERROR! Variety Selection must be between 1 &",
                           "ERROR! Variety Selection must be an INTEGER value"},
                          rows, selected, nullptr)) {
            ERRSTP("IPVAR", 1, fileName, 0);
        }
        units.rewind(kGenotypeUnit);
        lnum = 0;
    }

    const simframe::CultivarLayout layout = simframe::cultivarLayout(CROP);
    const bool legume = inCodeList("BNPNSBTMPECHPPPRC3C4G0G1G2G3G4G5G6G7G8G9VB", CROP);
    // Decimals implied for values typed without a point.
    std::vector<int> decimals(layout.count(), 0);
    // For CS a first coefficient typed as 125 is read as 12.5, and a third one typed the same way
    // as 1.25. A written decimal point makes these counts irrelevant.
    if (CROP == "CS") decimals = {1, 1, 2, 1, 1, 2, 0, 3, 2, 0, 0, 0, 0, 0, 0};
    if (CROP == "RI") decimals = {0, 0, 0, 0, 0, 4, 2, 2};
    // Coefficients follow in steps of 6 columns from here, so the third one begins at column 43,
    // or at 44 for SC and PI.
    const int firstCol = CROP == "SC" || CROP == "PI" ? 32 : 31;
    int32_t row = 0;
    while (nextGenotypeLine(units, lnum, line)) {
        ++row;
        simframe::MiCultivar c;
        c.VARNO = rtrim(field(line, 1, 6));
        c.VRNAME = rtrim(field(line, 8, 16));
        c.ECONO = rtrim(field(line, 25, 6));
        for (size_t k = 0; k < layout.count(); ++k) {
            // The guard gives 0 decimals to a coefficient beyond the end of the list, should the
            // layout have more of them than the list.
            const auto v = fortio::parseReal(field(line, firstCol + 6 * static_cast<int>(k), 6),
                                             k < decimals.size() ? decimals[k] : 0);
            if (!v) ERRSTP("IPVAR", ioerr::kField, fileName, lnum);
            c.coef.push_back(static_cast<float>(*v));
        }
        const bool taken =
            SELSW == 1 && selected > 0 ? row == selected : field(line, 1, 6) == wanted;
        // The line the run takes: every coefficient there, finite and within
        // its range (a line cut short would leave its last ones at 0).
        for (size_t k = 0; taken && k < layout.count(); ++k) {
            const int col = firstCol + 6 * static_cast<int>(k);
            simframe::checkCoefficient("IPVAR", fileName, lnum, "coefficient ",
                                       simframe::cultivarRanges(layout.group), k,
                                       fortio::padTo(line, static_cast<size_t>(col + 5))
                                           .substr(static_cast<size_t>(col - 1), 6),
                                       c.coef[k]);
        }
        // Applied to every line read up to the chosen one, not only to that one, unlike the range
        // check above.
        if (legume && c.coef.size() == 15) {
            const auto& k = c.coef;  // CSDL PPSEN PH2-5 PHT-7 PHT-8 PHT10 PHT13 LFMAX ...
            if (k[7] <= 0) ERRSTP("IPVAR", 22, fileName, lnum);
            if (k[8] <= 0 || k[9] <= 0) ERRSTP("IPVAR", 23, fileName, lnum);
            if (k[10] <= 0) ERRSTP("IPVAR", 24, fileName, lnum);
            if (k[11] <= 0) ERRSTP("IPVAR", 25, fileName, lnum);
            if (k[13] <= 0) ERRSTP("IPVAR", 26, fileName, lnum);
            if (k[12] <= 0) ERRSTP("IPVAR", 27, fileName, lnum);
            if (k[14] <= 0) ERRSTP("IPVAR", 28, fileName, lnum);
        }
        if (!taken) continue;
        // The name changes only when the entry taken is another cultivar than the one asked for,
        // so this comparison must come before INGENO is overwritten.
        if (c.VARNO != rtrim(INGENO)) CNAME = c.VRNAME;
        INGENO = c.VARNO;
        ECONO = c.ECONO;
        cultivar = c;
        units.close(kGenotypeUnit);
        return;
    }
    ERRSTP("IPVAR", 2, fileName, lnum);
}

// Searches by row or by code, then a second time for DFAULT if the first search fails. Only MATGRP
// is passed on from the group columns; the second group is shown in the list alone.
void IPECO(Console& con, const FileRef& EFILE, int32_t SELSW, char RNMODE, std::string& ECONO,
           std::string& ECONAM, int32_t& MATGRP) {
    const std::string fileName = joinPath(EFILE);
    fortio::Units units;
    if (units.open(kGenotypeUnit, fileName, fortio::OpenStatus::Old) != fortio::kOk) {
        ERRSTP("IPECO", ioerr::kOpen, fileName, 0);
    }
    std::ostream& out = con.out();
    std::string line;
    int32_t lnum = 0;
    int32_t selected = 0;
    // Works on whatever `line` holds at the moment of the call, so it must be used before the next
    // line is read.
    const auto group = [&](int col) {
        const auto v = intField(line, col, 2);
        if (!v) ERRSTP("IPECO", ioerr::kField, fileName, lnum);
        return *v;
    };
    if (SELSW == 1) {
        if (RNMODE == 'I') {
            simframe::CLRSCR(out);
            out << std::string(29, ' ') << "ECOTYPE SELECTION\n"
                << std::string(29, ' ') << std::string(17, '=') << "\n"
                << std::string(42, ' ') << "PHOTOPERIOD  TEMPERATURE\n"
                << "  NO. ENTRY  VARIETY" << std::string(22, ' ') << "GROUP        GROUP\n"
                << "  --- ------ " << std::string(16, '-') << "  " << std::string(11, ' ')
                << "-----------  -----------\n";
        }
        int32_t rows = 0;
        const std::string wanted = fortio::padTo(ECONO, 6).substr(0, 6);
        while (nextGenotypeLine(units, lnum, line)) {
            ++rows;
            const std::string code = field(line, 1, 6);
            if (RNMODE == 'I') {
                const int32_t pg = group(26), tg = group(29);
                // A group of 0 is displayed as -99 in the list only; MATGRP receives the number as
                // read.
                out << fortio::fmt("(I4)", rows) << ") " << code << " " << field(line, 8, 16)
                    << "  " << std::string(11, ' ') << fortio::fmt("(I3)", pg == 0 ? -99 : pg)
                    << std::string(10, ' ') << fortio::fmt("(I3)", tg == 0 ? -99 : tg) << "\n";
                morePrompt(con, rows, "  More.... press < ENTER > key");
            }
            if (code == wanted && selected == 0) selected = rows;
        }
        if (!askSelection(con,
                          {"ECOTYPE SELECTED ===>", "NEW SELECTION ?  --->",
                           "ERROR! Ecotype Selection must be between 1 and",
                           "ERROR! Ecotype Selection must be an INTEGER value"},
                          rows, selected, nullptr)) {
            ERRSTP("IPECO", 1, fileName, 0);
        }
        units.rewind(kGenotypeUnit);
        lnum = 0;
    }

    while (true) {
        // Worked out again on each pass, because ECONO may have been changed to DFAULT at the end
        // of the previous one. A blank ECONO matches no entry, as lines with a blank first column
        // are skipped, and so ends up at DFAULT too.
        const std::string wanted = fortio::padTo(ECONO, 6).substr(0, 6);
        int32_t row = 0;
        while (nextGenotypeLine(units, lnum, line)) {
            ++row;
            const bool taken =
                SELSW == 1 && selected > 0 ? row == selected : field(line, 1, 6) == wanted;
            if (!taken) continue;
            ECONO = rtrim(field(line, 1, 6));
            ECONAM = rtrim(field(line, 8, 16));
            MATGRP = group(26);
            units.close(kGenotypeUnit);
            return;
        }
        // This test ends the loop: a failed search for DFAULT itself stops the run, so the file is
        // searched at most twice.
        if (rtrim(ECONO) == "DFAULT") ERRSTP("IPECO", 3, fileName, lnum);
        ECONO = "DFAULT";
        // Clears the row choice so that the second pass goes by the code DFAULT.
        selected = 0;
        units.rewind(kGenotypeUnit);
        lnum = 0;
    }
}

}  // namespace input
