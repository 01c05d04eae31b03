/*
 * Writes the run's state back out as an experiment details file for a single treatment, so that a
 * later step can read the run from one file. IPFILX leads: it first asks isRunFile whether the
 * target is a file the run uses, then has experimentFileLines build the text in memory, and
 * touches the disk only when every value has fitted its columns. The text is built from Line
 * objects, which append fixed-width fields and share one `bad` string holding the name of the
 * first value that did not fit. Output goes to a temporary file that is renamed over the target at
 * the end, so an earlier target stays whole if building or writing fails.
 */
#include "input/ipfilx.hpp"

#include <cmath>
#include <filesystem>
#include <iostream>
#include <optional>

#include "dos/dos.hpp"
#include "fortio/fortio.hpp"
#include "input/ipexp.hpp"
#include "simframe/core/dates.hpp"
#include "simframe/core/errstp.hpp"
#include "simframe/core/lines.hpp"
#include "simframe/core/small.hpp"
#include "simframe/weather/weather.hpp"

namespace input {
namespace {

using simframe::ERRSTP;
using simframe::rtrim;
namespace ioerr = simframe::ioerr;

// A real in a field of `width` columns: with `dec` decimals, or more when
// the value needs them to read back as it is, or fewer when it does not fit.
// nullopt when not even a whole number fits.
std::optional<std::string> fitReal(float v, int width, int dec) {
    // Builds the Fortran format for d decimals, such as (F5.2) for width 5. A result containing
    // '*' means that the number did not fit.
    const auto F = [&](int d) {
        return fortio::fmt("(F" + std::to_string(width) + "." + std::to_string(d) + ")", v);
    };
    std::string closest;
    // More decimals are tried until the text reads back as the same float. With width 5 and dec 2,
    // 0.125 does not read back from F5.2, but F5.3 gives "0.125" and is returned. The limit width
    // - 2 leaves room for the point and one other character.
    for (int d = dec; d <= width - 2; ++d) {
        const std::string t = F(d);
        if (t.find('*') != std::string::npos) break;
        closest = t;
        const auto back = fortio::parseReal(t, 0);
        if (back && static_cast<float>(*back) == v) return t;
    }
    // No text read back exactly, so the one with the most decimals that still fitted is used and
    // the value is rounded.
    if (!closest.empty()) return closest;
    // Reached when not even `dec` decimals fit. In width 5 with dec 1, 1234.6 needs six columns
    // and is therefore written by F5.0 as "1235.". The point takes a column too, so 12345 in width
    // 5 ends as nullopt.
    for (int d = dec - 1; d >= 0; --d) {
        const std::string t = F(d);
        if (t.find('*') == std::string::npos) return t;
    }
    return std::nullopt;
}

// One line, built field after field from column 1.  A value that its field
// cannot hold names itself in `bad` (the first one only).
class Line {
  public:
    // The line keeps a reference to `bad`, so the caller's string must outlive it.
    explicit Line(std::string& bad) : bad_(bad) {}
    Line& lit(std::string_view text) {
        line_ += text;
        return *this;
    }
    Line& x(int n) {
        line_.append(static_cast<size_t>(n), ' ');
        return *this;
    }
    Line& a(std::string_view v, int width, const char* name) {
        // Trailing blanks do not count against the width, so a text padded beyond its field still
        // passes.
        if (rtrim(v).size() > static_cast<size_t>(width)) fail(name);
        line_ += fortio::padTo(v, static_cast<size_t>(width));
        return *this;
    }
    Line& c(char v) {
        // A letter that was never set is written as a blank, which keeps a NUL character out of
        // the file and the columns in place.
        line_ += v == '\0' ? ' ' : v;
        return *this;
    }
    Line& i(int32_t v, int width, const char* name) {
        std::string t = fortio::fmt("(I" + std::to_string(width) + ")", v);
        // An integer that is too wide comes back as asterisks. They stay in the line, since a
        // non-empty `bad` stops the file from being written.
        if (t.find('*') != std::string::npos) fail(name);
        line_ += t;
        return *this;
    }
    // A date in five columns with its five digits ("05005"); with the
    // section's letter "D" the value is a number of days after planting.
    Line& d(int32_t v, const char* name, char letter = ' ') {
        // A number of six or more digits also goes through i, where it overflows the five columns
        // and is reported under its name.
        if (letter == 'D' || v >= 100000) return i(v, 5, name);
        line_ += simframe::dateField(v);
        return *this;
    }
    Line& f(float v, int width, int dec, const char* name) {
        const auto t = fitReal(v, width, dec);
        if (!t) {
            fail(name);
            // The field is filled with asterisks so that the fields after it keep their columns.
            line_.append(static_cast<size_t>(width), '*');
        } else {
            line_ += *t;
        }
        return *this;
    }
    // A real that is written as a whole number when it is one.
    Line& whole(float v, int width, const char* name) {
        // The integer form saves the column of the decimal point: 12345 fits five columns as an
        // integer but not as "12345.". The bound of 1.0e9 keeps the cast within the range of
        // int32_t.
        if (v == std::trunc(v) && std::fabs(v) < 1.0e9f)
            return i(static_cast<int32_t>(v), width, name);
        return f(v, width, 0, name);
    }
    std::string str() const { return rtrim(line_); }

  private:
    void fail(const char* name) {
        if (bad_.empty()) bad_ = name;
    }
    // Shared by all lines of one file, so the name that survives is the first failure in the order
    // in which the fields are built.
    std::string& bad_;
    std::string line_;
};

// A value line of the simulation controls: the level, a two-letter label
// and 9 blanks (the 11-character label field), then the values.
Line controlLine(std::string& bad, const char* label) {
    Line l(bad);
    // The values start in column 15: three columns for the level, two for the label and nine
    // blanks.
    l.lit(" 1 ").lit(label).x(9);
    return l;
}

// Letters after 5 blanks each.
void letters(Line& l, std::initializer_list<char> cs) {
    // Five blanks and a letter take six columns, the same as one blank and a five-column field, so
    // letters and numbers stay aligned under one heading.
    for (char c : cs) l.x(5).c(c);
}

// The station of the field line.  The field's own WSTA when it still names
// the run's weather file; otherwise (a weather file chosen in the menus) a
// station that does: the first 8 characters of a daily file's name, the
// first 4 of a climate file's.
std::string stationOf(const ExpState& s) {
    const std::string wsta = fortio::padTo(s.field.WSTA, 8);
    // The file name is built again from the field's station, the weather method and the start
    // year. Only if it equals the name the run really uses does WSTA lead a reader to the same
    // file.
    const auto built = weatherFileName(s.methods.WTHER, wsta, s.YRSIM);
    if (built && built->name == s.weatherFile.name) return rtrim(wsta);
    // Padding to 12 characters keeps the substr calls below valid for short or empty names.
    const std::string name = fortio::padTo(s.weatherFile.name, 12);
    // A name such as "ABCD.CLI" has its extension at index 4 and gives "ABCD"; a name such as
    // "ABCD0501.WTH" gives "ABCD0501".
    if (name.find(".CLI") == 4) return name.substr(0, 4);
    return rtrim(name.substr(0, 8));
}

std::string dosName(const FileRef& f) {
    return simframe::fullFileName(f.path, f.name);
}

}  // namespace

// Returns the file's lines in order, without trailing blanks. `bad` is only ever set here, never
// cleared, so the caller must pass it empty and check it afterwards; the lines are complete in
// number even when a value did not fit.
std::vector<std::string> experimentFileLines(const ExpState& s, std::string& bad) {
    std::vector<std::string> out;
    const auto put = [&](const Line& l) { out.push_back(l.str()); };
    const auto text = [&](std::string_view t) { out.emplace_back(rtrim(t)); };
    // Starts a data line with level 1. The file holds one treatment, so its sections need no other
    // level number.
    const auto level = [&]() {
        Line l(bad);
        l.lit(" 1 ");
        return l;
    };

    // ECROP follows EXPER without a blank. EXPER is therefore padded to its full 8 columns, or a
    // shorter code would shift the crop code to the left.
    put(Line(bad)
            .lit("*EXP.DETAILS: ")
            .a(s.EXPER, 8, "EXPER")
            .a(s.ECROP, 2, "ECROP")
            .x(1)
            .a(s.ENAME, 60, "ENAME"));

    // Files of the run.
    text("*FILES");
    // The label has two uses: it is written at the start of the file's line, and it is the name
    // reported when the file name exceeds 12 characters or the directory exceeds 80.
    const struct {
        const char* title;
        const char* label;
        FileRef file;
    } files[] = {
        {"@N EXP.DATA    AFILE        ADIR ", "EXP", FileRef{s.FILEA, {}}},
        {"@N SPECIES     SPFILE       SPDIR", "SPE", s.speciesFile},
        {"@N ECOTYPE     EFILE        EDIR ", "ECO", s.ecotypeFile},
        {"@N CULTIVAR    CFILE        CDIR ", "CUL", s.cultivarFile},
        {"@N SOIL        SFILE        SDIR ", "SOIL", s.soilFile},
        {"@N WEATHER     WFILE        WDIR ", "WEATH", s.weatherFile},
    };
    for (const auto& f : files) {
        text(f.title);
        Line l = level();
        l.a(f.label, 12, "file label").a(f.file.name, 12, f.label);
        // A blank directory means the current directory, so the line then ends after the file
        // name. The experiment data file is always written this way, as its entry carries no path.
        if (!rtrim(f.file.path).empty()) l.x(1).a(f.file.path, 80, f.label);
        put(l);
    }

    // Simulation controls.
    const simframe::MiGeneral& g = s.general;
    const simframe::MiOptions& o = s.options;
    const simframe::MiMethods& m = s.methods;
    const simframe::MiManagement& a = s.management;
    const simframe::MiOutputs& u = s.outputs;
    text("*SIMULATION CONTROL");
    text("@N GENERAL     NYERS NREPS START SDATE RSEED SNAME....................");
    // NYERS has two columns after four blanks, which ends it in the same column as a five-column
    // field after one blank. SDATE is written as a date whatever the START letter is.
    put(controlLine(bad, "GE")
            .x(4)
            .i(g.NYERS, 2, "NYERS")
            .x(2)
            .i(g.NREPS, 4, "NREPS")
            .x(5)
            .c(g.START)
            .x(1)
            .d(g.SDATE, "SDATE")
            .x(1)
            .i(g.RSEED, 5, "RSEED")
            .x(1)
            .a(g.SNAME, 25, "SNAME")
            .x(5)
            .c(g.modelOption));
    text("@N OPTIONS     WATER NITRO SYMBI PHOSP POTAS DISES  CHEM  TILL");
    Line options = controlLine(bad, "OP");
    letters(options, {o.WATER, o.NITRO, o.SYMBI, o.PHOSP, o.POTAS, o.DISES, o.CHEM, o.TILL});
    put(options);
    text("@N METHODS     WTHER INCON LIGHT EVAPO INFIL PHOTO HYDRO NSWIT SOMDY");
    Line methods = controlLine(bad, "ME");
    letters(methods, {m.WTHER, m.INCON, m.LIGHT, m.EVAPO, m.INFIL, m.PHOTO, m.HYDRO});
    // The reader takes the nitrogen switch from one column.
    if (m.NSWIT < 0 || m.NSWIT > 9) bad = bad.empty() ? "NSWIT" : bad;
    // Right-aligned in five columns after one blank, a single digit lands in the column where a
    // letter would stand.
    methods.x(1).i(m.NSWIT, 5, "NSWIT").x(5).c(m.SOMDY);
    put(methods);
    text("@N MANAGEMENT  PLANT IRRIG FERTI RESID HARVS");
    Line management = controlLine(bad, "MA");
    letters(management, {a.PLANT, a.IRRIG, a.FERTI, a.RESID, a.HARVS});
    put(management);
    text(
        "@N OUTPUTS     XCODE OVVEW SUMRY FROPT GROTH CARBN WATR  NITR  MINER DISES  LONG CHOUT "
        "OPOUT");
    Line outputs = controlLine(bad, "OU");
    letters(outputs, {u.FNAME, u.OVVEW, u.SUMRY});
    // Four blanks and two columns again make a six-column step, so FROPT can have two digits
    // without moving the letters after it.
    outputs.x(4).i(u.FROPT, 2, "FROPT");
    letters(outputs,
            {u.GROUT, u.CAOUT, u.WAOUT, u.NIOUT, u.MIOUT, u.DIOUT, u.LONG, u.CHOUT, u.OPOUT});
    put(outputs);

    // Automatic management.
    const simframe::MiAutoPlant& ap = s.autoPlant;
    const simframe::MiAutoIrrig& ai = s.autoIrrig;
    const simframe::MiAutoNitro& an = s.autoNitro;
    const simframe::MiAutoResid& ar = s.autoResid;
    const simframe::MiAutoHarv& ah = s.autoHarv;
    text("!AUTOMATIC MANAGEM");
    text("@N PLANTING    PFRST PLAST PH2OL PH2OU PH2OD PSTMX PSTMN");
    // The 0 decimals given here are a minimum, not a rounding rule: 12.5 does not read back from
    // F5.0, so fitReal goes on to F5.1 and writes " 12.5".
    put(controlLine(bad, "PL")
            .x(1)
            .d(ap.PFIRST, "PFIRST")
            .x(1)
            .d(ap.PLAST, "PLAST")
            .x(1)
            .f(ap.PH2OL, 5, 0, "PH2OL")
            .x(1)
            .f(ap.PH2OU, 5, 0, "PH2OU")
            .x(1)
            .f(ap.PH2OD, 5, 0, "PH2OD")
            .x(1)
            .f(ap.PSTMX, 5, 0, "PSTMX")
            .x(1)
            .f(ap.PSTMN, 5, 0, "PSTMN"));
    text("@N IRRIGATION  IMDEP ITHRL ITHRU IROFF IMETH IRAMT IREFF");
    // Three decimals are a preference as well. An IREFF of 0.75 becomes "0.750", while 10.5 would
    // need six columns with three decimals and is written as "10.50".
    put(controlLine(bad, "IR")
            .x(1)
            .f(ai.IMDEP, 5, 0, "IMDEP")
            .x(1)
            .f(ai.ITHRL, 5, 0, "ITHRL")
            .x(1)
            .f(ai.ITHRU, 5, 0, "ITHRU")
            .x(1)
            .a(ai.IROFF, 5, "IROFF")
            .x(1)
            .a(ai.IMETH, 5, "IMETH")
            .x(1)
            .f(ai.IRAMT, 5, 1, "IRAMT")
            .x(1)
            .f(ai.IREFF, 5, 3, "IREFF"));
    text("@N NITROGEN    NMDEP NMTHR NAMNT NCODE NAOFF");
    put(controlLine(bad, "NI")
            .x(1)
            .f(an.NMDEP, 5, 0, "NMDEP")
            .x(1)
            .f(an.NMTHR, 5, 0, "NMTHR")
            .x(1)
            .f(an.NAMNT, 5, 0, "NAMNT")
            .x(1)
            .a(an.NCODE, 5, "NCODE")
            .x(1)
            .a(an.NAOFF, 5, "NAOFF"));
    text("@N RESIDUES    RIPCN RTIME RIDEP");
    put(controlLine(bad, "RE")
            .x(1)
            .f(ar.RIPCN, 5, 0, "RIPCN")
            .x(1)
            .i(ar.RTIME, 5, "RTIME")
            .x(1)
            .f(ar.RIDEP, 5, 0, "RIDEP"));
    text("@N HARVEST     HFRST HLAST HPCNP HRCNR");
    put(controlLine(bad, "HA")
            .x(1)
            .d(ah.HFIRST, "HFIRST")
            .x(1)
            .d(ah.HLAST, "HLAST")
            .x(1)
            .f(ah.HPCNP, 5, 0, "HPCNP")
            .x(1)
            .f(ah.HPCNR, 5, 0, "HPCNR"));

    // Which sections the treatment has.  Irrigation settings are written
    // whenever they were read or events exist, whatever the irrigation
    // method, so that no event or setting is lost; likewise the soil
    // analysis, from the profile it was merged into.
    const bool water = o.WATER != 'N';
    const bool irrigation = s.levels[kMI] > 0 || !s.irrigation.empty();
    // A negative NLAYR is raised to 0 before the cast, which would otherwise turn it into a huge
    // count. The size of the profile is the other limit: an NLAYR of 9 with 6 stored layers gives
    // 6.
    const size_t nl = std::min(static_cast<size_t>(std::max(s.NLAYR, 0)), s.soil.layers.size());
    // Needs both a soil analysis level in the treatment and at least one layer, so the section is
    // never written without layer lines.
    const bool analysis = s.levels[kSA] > 0 && nl > 0;
    const auto has = [](bool b) { return b ? 1 : 0; };

    text("*TREATMENTS");
    text("@N R O C TNAME.................... CU FL SA IC MP MI MF MR MC MT ME MH SM");
    {
        const simframe::MiTreatment& t = s.treatment;
        Line row(bad);
        // Numbers up to 99 take two columns and a blank; others take the blank's column too.
        // Treatment 5 gives " 5 " and treatment 105 gives "105", so R starts in column 4 in both
        // cases. A number of 1000 or more is reported as "N".
        if (t.TRTNO >= 0 && t.TRTNO < 100) {
            row.i(t.TRTNO, 2, "N").x(1);
        } else {
            row.i(t.TRTNO, 3, "N");
        }
        row.i(t.R, 1, "R").x(1).i(t.O, 1, "O").x(1).i(t.C, 1, "C").x(1);
        // A run name, when there is one, replaces the treatment's own title.
        row.a(s.RUNNAM.empty() ? t.TNAME : s.RUNNAM, 25, "TNAME");
        // The order is that of the heading, CU to SM. Each flag must agree with the condition that
        // writes its section further down: a treatment with irrigation but no fertilizer has 1
        // under MI, 0 under MF and no *FERTILIZERS section. Cultivar, field, planting and
        // simulation controls are always written and so are always 1.
        const int levels[kFactors] = {1,
                                      1,
                                      has(analysis),
                                      has(water),
                                      1,
                                      has(irrigation),
                                      has(!s.fertilizer.empty()),
                                      has(!s.residue.empty()),
                                      has(!s.chemical.empty()),
                                      has(!s.tillage.empty()),
                                      has(!s.environment.empty()),
                                      has(!s.harvest.empty()),
                                      1};
        for (int lv : levels) row.i(lv, 3, "level");
        put(row);
    }

    text("*CULTIVARS");
    text("@C CR INGENO CNAME");
    put(level()
            .a(s.cultivars.CR, 2, "CR")
            .x(1)
            .a(s.cultivars.INGENO, 6, "INGENO")
            .x(1)
            .a(s.cultivars.CNAME, 16, "CNAME"));

    const simframe::MiField& fl = s.field;
    text("*FIELDS");
    text("@L ID_FIELD WSTA....  FLSA  FLOB  FLDT  FLDD  FLDS  FLST SLTX   SLDP ID_SOIL");
    // The station comes from stationOf and can differ from the field's own WSTA when another
    // weather file was chosen for the run.
    put(level()
            .a(fl.ID_FIELD, 8, "ID_FIELD")
            .x(1)
            .a(stationOf(s), 8, "WSTA")
            .x(1)
            .f(fl.FLSA, 5, 1, "FLSA")
            .x(1)
            .f(fl.FLOB, 5, 0, "FLOB")
            .x(1)
            .a(fl.FLDT, 5, "FLDT")
            .x(1)
            .f(fl.FLDD, 5, 0, "FLDD")
            .x(1)
            .f(fl.FLDS, 5, 0, "FLDS")
            .x(1)
            .a(fl.FLST, 5, "FLST")
            .x(1)
            .a(fl.SLTX, 5, "SLTX")
            .x(1)
            .f(fl.SLDP, 5, 0, "SLDP")
            .x(1)
            .a(fl.ID_SOIL, 10, "ID_SOIL"));
    text("@L ...........XCRD ...........YCRD .....ELEV .............AREA .SLEN .FLWR .SLAS");
    // The comparison in fitReal is made in single precision, so -82.37 already reads back from
    // "-82.37000" and no further digits of its binary value are added.
    put(level()
            .f(fl.XCRD, 15, 5, "XCRD")
            .x(1)
            .f(fl.YCRD, 15, 5, "YCRD")
            .x(1)
            .f(fl.ELEV, 9, 2, "ELEV")
            .x(1)
            .f(fl.AREA, 17, 1, "AREA")
            .x(1)
            .f(fl.SLEN, 5, 0, "SLEN")
            .x(1)
            .f(fl.FLWR, 5, 1, "FLWR")
            .x(1)
            .f(fl.SLAS, 5, 1, "SLAS"));

    // Written only when the water option is not 'N', the same test that sets the IC level in the
    // treatment row.
    if (water) {
        const simframe::MiInitial& ic = s.initial;
        text("*INITIAL CONDITIONS");
        text("@C   PCR ICDAT  ICRT  ICND  ICRN  ICRE  ICWD ICRES ICREN ICREP ICRIP ICRID");
        put(level()
                .x(3)
                .a(ic.PCR, 2, "PCR")
                .x(1)
                .d(ic.ICDAT, "ICDAT")
                .x(1)
                .f(ic.ICRT, 5, 0, "ICRT")
                .x(1)
                .f(ic.ICND, 5, 0, "ICND")
                .x(1)
                .f(ic.ICRN, 5, 2, "ICRN")
                .x(1)
                .f(ic.ICRE, 5, 2, "ICRE")
                .x(1)
                .f(ic.ICWD, 5, 1, "ICWD")
                .x(1)
                .f(ic.ICRES, 5, 0, "ICRES")
                .x(1)
                .f(ic.ICREN, 5, 2, "ICREN")
                .x(1)
                .f(ic.ICREP, 5, 2, "ICREP")
                .x(1)
                .f(ic.ICRIP, 5, 0, "ICRIP")
                .x(1)
                .f(ic.ICRID, 5, 0, "ICRID"));
        text("@C  ICBL  SH2O  SNH4  SNO3");
        // Stops at the shorter of the soil profile and the initial conditions. The layer bottoms
        // are taken from LAYBOT, so index l must mean the same layer in all three.
        for (size_t l = 0; l < nl && l < ic.layers.size(); ++l) {
            const simframe::MiIcLayer& c = ic.layers[l];
            // A water content of 0.25 is written as "0.250". A value of -99 does not fit with
            // three or two decimals and falls back to "-99.0".
            put(level()
                    .f(s.LAYBOT[l], 5, 0, "ICBL")
                    .x(1)
                    .f(c.SH2O, 5, 3, "SH2O")
                    .x(1)
                    .f(c.SNH4, 5, 1, "SNH4")
                    .x(1)
                    .f(c.SNO3, 5, 1, "SNO3"));
        }
    }

    if (analysis) {
        text("*SOIL ANALYSIS");
        text("@A SADAT  SMHB  SMPX  SMKE");
        // The date is a fixed -99 because the values below come from the merged profile, not from
        // a dated sample in the state.
        put(level()
                .i(-99, 5, "SADAT")
                .x(1)
                .a(s.soil.SMHB, 5, "SMHB")
                .x(1)
                .a(s.soil.SMPX, 5, "SMPX")
                .x(1)
                .a(s.soil.SMKE, 5, "SMKE"));
        text("@A  SABL  SADM  SAOC  SANI  SAHW  SAHB  SAEX  SAKE");
        for (size_t l = 0; l < nl; ++l) {
            const auto& p = s.soil.layers[l].props;
            // The profile's properties go out under the analysis names: SBDM as SADM, SLOC as
            // SAOC, SLNI as SANI and SLHW as SAHW. SAEX is the first value of the layer's `second`
            // group, and SAHB and SAKE are always -99.
            put(level()
                    .f(s.LAYBOT[l], 5, 0, "SABL")
                    .x(1)
                    .f(p[simframe::SBDM], 5, 2, "SADM")
                    .x(1)
                    .f(p[simframe::SLOC], 5, 2, "SAOC")
                    .x(1)
                    .f(p[simframe::SLNI], 5, 2, "SANI")
                    .x(1)
                    .f(p[simframe::SLHW], 5, 1, "SAHW")
                    .x(1)
                    .f(-99.0f, 5, 1, "SAHB")
                    .x(1)
                    .f(s.soil.layers[l].second[0], 5, 1, "SAEX")
                    .x(1)
                    .f(-99.0f, 5, 1, "SAKE"));
        }
    }

    const simframe::MiPlanting& p = s.planting;
    text("*PLANTING DETAILS");
    text("@P PDATE EDATE  PPOP  PPOE  PLME  PLDS  PLRS  PLRD  PLDP  PLWT  PAGE  PENV  PLPH  SPRL");
    {
        Line l = level();
        // Both dates are passed without a section letter, so they are written as dates even when
        // other sections count days after planting.
        l.d(p.PDATE, "PDATE")
            .x(1)
            .d(p.EDATE, "EDATE")
            .x(1)
            .f(p.PPOP, 5, 1, "PPOP")
            .x(1)
            .f(p.PPOE, 5, 1, "PPOE")
            .x(5)
            .c(p.PLME)
            .x(5)
            .c(p.PLDS)
            .x(1)
            .f(p.PLRS, 5, 0, "PLRS")
            .x(1)
            .f(p.PLRD, 5, 0, "PLRD")
            .x(1)
            .f(p.PLDP, 5, 1, "PLDP")
            .x(1)
            .f(p.PLWT, 5, 0, "PLWT")
            .x(1)
            .f(p.PAGE, 5, 0, "PAGE")
            .x(1)
            .f(p.PENV, 5, 1, "PENV")
            .x(1)
            .f(p.PLPH, 5, 1, "PLPH")
            .x(1)
            .f(p.SPRL, 5, 1, "SPRL");
        // For crop PI four more values follow SPRL directly, each in six columns with no blank
        // between and no heading of their own. They can be told apart by column only.
        if (s.cultivars.CR == "PI") {
            l.i(p.piA, 6, "pineapple 1")
                .f(p.piB, 6, 1, "pineapple 2")
                .i(p.piC, 6, "pineapple 3")
                .i(p.piD, 6, "pineapple 4");
        }
        put(l);
    }

    if (irrigation) {
        const simframe::MiIrrigSettings& st = s.irrigSettings;
        text("*IRRIGATION");
        text("@I  IEFF  IDEP  ITHR  IEPT  IOFF  IAME  IAMT");
        // The settings line is written even when there are no events, since a treatment can have
        // an irrigation level with settings alone.
        put(level()
                .f(st.EFIR, 5, 3, "EFIR")
                .x(1)
                .f(st.IDEP, 5, 0, "IDEP")
                .x(1)
                .f(st.ITHR, 5, 0, "ITHR")
                .x(1)
                .f(st.IEPT, 5, 0, "IEPT")
                .x(1)
                .a(st.IOFF, 5, "IOFF")
                .x(1)
                .a(st.IAME, 5, "IAME")
                .x(1)
                .f(st.IAMT, 5, 1, "IAMT"));
        if (!s.irrigation.empty()) {
            text("@I IDATE  IROP IRVAL  IIRV");
            for (const simframe::MiIrrigation& e : s.irrigation) {
                // IRRIG decides how IDATE is written: with 'D', day 30 is the plain number "
                // 30"; with another letter it is a date with leading zeros. The other event
                // sections use their own letter in the same way.
                put(level()
                        .d(e.IDATE, "IDATE", s.management.IRRIG)
                        .x(1)
                        .a(e.IROP, 5, "IROP")
                        .x(1)
                        .f(e.IRVAL, 5, 0, "IRVAL")
                        .x(4)
                        .i(e.IIRV, 2, "IIRV"));
            }
        }
    }

    if (!s.fertilizer.empty()) {
        text("*FERTILIZERS");
        text("@F FDATE  FMCD  FACD  FDEP  FAMN  FAMP  FAMK  FAMC  FAMO  FOCD");
        for (const simframe::MiFertilizer& e : s.fertilizer) {
            put(level()
                    .d(e.FDATE, "FDATE", s.management.FERTI)
                    .x(1)
                    .a(e.FMCD, 5, "FMCD")
                    .x(1)
                    .a(e.FACD, 5, "FACD")
                    .x(1)
                    .f(e.FDEP, 5, 0, "FDEP")
                    .x(1)
                    .f(e.FAMN, 5, 0, "FAMN")
                    .x(1)
                    .f(e.FAMP, 5, 0, "FAMP")
                    .x(1)
                    .f(e.FAMK, 5, 0, "FAMK")
                    .x(1)
                    .f(e.FAMC, 5, 0, "FAMC")
                    .x(1)
                    .f(e.FAMO, 5, 0, "FAMO")
                    .x(1)
                    .a(e.FOCD, 5, "FOCD"));
        }
    }

    if (!s.residue.empty()) {
        text("*RESIDUES");
        text("@R RDATE  RCOD  RAMT  RESN  RESP  RESK  RINP  RDEP  RMET");
        for (const simframe::MiResidue& e : s.residue) {
            // RAMT goes through whole because large amounts are likely to need all five columns:
            // 12345 fits as an integer, while f would report it as too wide.
            put(level()
                    .d(e.RDATE, "RDATE", s.management.RESID)
                    .x(1)
                    .a(e.RCOD, 5, "RCOD")
                    .x(1)
                    .whole(e.RAMT, 5, "RAMT")
                    .x(1)
                    .f(e.RESN, 5, 2, "RESN")
                    .x(1)
                    .f(e.RESP, 5, 2, "RESP")
                    .x(1)
                    .f(e.RESK, 5, 2, "RESK")
                    .x(1)
                    .f(e.RINP, 5, 0, "RINP")
                    .x(1)
                    .f(e.RDEP, 5, 0, "RDEP")
                    .x(1)
                    .a(e.RMET, 5, "RMET"));
        }
    }

    if (!s.chemical.empty()) {
        text("*CHEMICALS");
        text("@C CDATE CHCOD CHAMT  CHME CHDEP   CHT");
        for (const simframe::MiChemical& e : s.chemical) {
            // The day or date choice comes from the CHEM option here, not from a management
            // letter. The free text starts right after CHT without a blank between them.
            put(level()
                    .d(e.CDATE, "CDATE", s.options.CHEM)
                    .x(1)
                    .a(e.CHCOD, 5, "CHCOD")
                    .x(1)
                    .f(e.CHAMT, 5, 2, "CHAMT")
                    .x(1)
                    .a(e.CHME, 5, "CHME")
                    .x(1)
                    .f(e.CHDEP, 5, 2, "CHDEP")
                    .x(1)
                    .a(e.CHT, 5, "CHT")
                    .a(e.text, 42, "chemical text"));
        }
    }

    if (!s.tillage.empty()) {
        text("*TILLAGE");
        text("@T TDATE TIMPL  TDEP");
        for (const simframe::MiTillage& e : s.tillage) {
            // As with chemicals, the letter that decides between day and date is an option, TILL.
            put(level()
                    .d(e.TDATE, "TDATE", s.options.TILL)
                    .x(1)
                    .a(e.TIMPL, 5, "TIMPL")
                    .x(1)
                    .f(e.TDEP, 5, 1, "TDEP"));
        }
    }

    if (!s.environment.empty()) {
        text("*ENVIRONMENT");
        text("@E ODATE  EDAY  ERAD  EMAX  EMIN ERAIN  ECO2  EDEW EWIND");
        for (const simframe::MiEnvironment& e : s.environment) {
            Line l = level();
            l.d(e.ODATE, "ODATE");
            // The two arrays are matched by index and follow the heading's order; an entry moved
            // in one must be moved in the other, or a value would be reported under the wrong
            // name.
            const simframe::MiEnvMod* mods[8] = {&e.EDAY,  &e.ERAD, &e.EMAX, &e.EMIN,
                                                 &e.ERAIN, &e.ECO2, &e.EDEW, &e.EWIND};
            static const char* names[8] = {"EDAY",  "ERAD", "EMAX", "EMIN",
                                           "ERAIN", "ECO2", "EDEW", "EWIND"};
            for (size_t v = 0; v < 8; ++v) {
                l.x(1).c(mods[v]->code);
                // Index 5 is ECO2, whose values can reach four digits: 1000 fits four columns as
                // an integer but needs five as "1000.". The others can drop their decimal when
                // needed, so 125 becomes "125.".
                if (v == 5) {
                    l.whole(mods[v]->value, 4, names[v]);
                } else {
                    l.f(mods[v]->value, 4, 1, names[v]);
                }
            }
            put(l);
        }
    }

    if (!s.harvest.empty()) {
        text("*HARVEST");
        text("@H HDATE  HSTG  HCOM HSIZ   HPC  HBPC");
        for (const simframe::MiHarvest& e : s.harvest) {
            put(level()
                    .d(e.HDATE, "HDATE", s.management.HARVS)
                    .x(1)
                    .a(e.HSTG, 5, "HSTG")
                    .x(1)
                    .a(e.HCOM, 5, "HCOM")
                    .x(1)
                    .a(e.HSIZE, 5, "HSIZE")
                    .x(1)
                    .f(e.HPC, 5, 0, "HPC")
                    .x(1)
                    .f(e.HBPC, 5, 0, "HBPC"));
        }
    }
    return out;
}

// True when `name` is one of the run's input or output files, by spelling or by being the same
// file on disk.
bool isRunFile(const ExpState& s, const std::string& name) {
    // Empty when no such file exists yet. Then only the names can be compared, which still catches
    // an output file that has not been created.
    const auto target = dos::findExisting(rtrim(name));
    std::vector<std::string> runFiles = {kExpList, s.FILEX, s.FILEA, s.FILET, s.profileFile};
    for (const FileRef* f : {&s.speciesFile, &s.ecotypeFile, &s.cultivarFile, &s.pestFile,
                             &s.soilFile, &s.weatherFile}) {
        // The directory is included, so a file of the same name in another directory does not
        // count as a match.
        if (!f->name.empty()) runFiles.push_back(dosName(*f));
    }
    for (const std::string& out : s.outputFiles) runFiles.push_back(out);
    for (const std::string& f : runFiles) {
        // Files the run does not have are blank in the list and must not take part in the
        // comparison.
        if (rtrim(f).empty()) continue;
        // The same name (case-blind, as DOS names are) ...
        std::string a = rtrim(f), b = rtrim(name);
        simframe::upcase(a);
        simframe::upcase(b);
        if (a == b) return true;
        // ... or the same file under another name or path.
        if (!target) continue;
        const auto other = dos::findExisting(rtrim(f));
        std::error_code ec;
        // The error_code form does not throw; if the two files cannot be compared, they count as
        // different.
        if (other && std::filesystem::equivalent(*target, *other, ec)) return true;
    }
    return false;
}

// The order matters: check the target, build the text, write the temporary file, close it, rename
// it. The code after each ERRSTP call relies on that call not returning.
void IPFILX(const ExpState& s) {
    // Writing the experiment details file over a file the run reads (its
    // own experiment file above all) or over an output file would destroy
    // it: refused before anything is touched.
    if (isRunFile(s, s.FILEIO)) ERRSTP("IPFILX", 1, s.FILEIO, 0);
    std::string bad;
    const std::vector<std::string> lines = experimentFileLines(s, bad);
    if (!bad.empty()) {
        // ERRSTP receives only a code and the file name, so the field that was too narrow is named
        // here first.
        std::cout << " " << bad << " does not fit its field in " << s.FILEIO << "\n";
        ERRSTP("IPFILX", 2, s.FILEIO, 0);
    }

    // The temporary file's name is the target's with ".NEW" added, which puts it in the same
    // directory, so the final step is a rename and not a copy across drives.
    const std::string temp = s.FILEIO + ".NEW";
    fortio::Units units;
    const int lun = simframe::kModelInputUnit;
    if (units.open(lun, temp, fortio::OpenStatus::Replace) != fortio::kOk) {
        ERRSTP("IPFILX", ioerr::kOpen, s.FILEIO, 0);
    }
    int32_t written = 0;
    for (const std::string& line : lines) {
        if (units.writeLine(lun, line) != fortio::kOk) {
            units.close(lun, true);
            ERRSTP("IPFILX", ioerr::kWrite, s.FILEIO, written + 1);
        }
        ++written;
    }
    // Closed before the rename so that the lines are all in the file and it is no longer held open
    // when its name changes.
    units.close(lun);
    std::error_code ec;
    // This is the first moment the old target is affected: the rename replaces it with the
    // complete new file in one step.
    std::filesystem::rename(dos::resolveForWrite(temp), dos::resolveForWrite(s.FILEIO), ec);
    if (ec) ERRSTP("IPFILX", ioerr::kWrite, s.FILEIO, written);
}

}  // namespace input
