/*
 * Reads and writes the model input file through one set of record descriptions. Each layout
 * function returns a list of fields that point into a part of ModelInput; format() turns such a
 * list into a line, and parse() fills the same members from a line, so a column changed in a
 * layout changes for both directions. The writer and the reader walk the sections in the same
 * fixed order, and that order matters: the crop code from the *CULTIVARS record decides the form
 * of the planting record and of the closing *CULTIVAR section. The reader also checks each
 * converted record for values out of range.
 */
#include "simframe/modelinput/modelinput.hpp"

#include <cmath>
#include <variant>

#include "fortio/fortio.hpp"
#include "simframe/core/dates.hpp"
#include "simframe/core/errstp.hpp"
#include "simframe/core/fieldcheck.hpp"
#include "simframe/core/small.hpp"

namespace simframe {
namespace {

// One field of a fixed-column record: its first column (1-based), width and
// kind.  The same description drives the writer and the reader.
enum class Kind {
    Int,       // Iw
    Date,      // a YYDDD date in Iw, written with its five digits ("05005")
    Real,      // Fw.d
    RoundInt,  // a real written as Iw after rounding to the nearest whole number
    TruncInt,  // a real written as Iw after cutting toward zero
    Text,      // Aw, held without trailing blanks
    Letter,    // A1
    Literal,   // fixed text (written, not read)
    Check      // read only: columns that must hold an integer (the number part of a code)
};

using Target = std::variant<int32_t*, float*, std::string*, char*, const char*>;

// The kind decides which alternative of the target is fetched with std::get, so the two must agree
// or std::get throws; the one-letter factories below keep them paired. The target points into the
// structure given to the layout function, so a layout must not be used after that structure has
// moved or gone.
struct Field {
    int col;
    int width;
    Kind kind;
    int dec;      // decimals written
    // This follows the Fortran rule for Fw.d input: with one implied decimal the text "  150" is
    // read as 15.0, while "150." is read as 150 whatever the implied count.
    int readDec;  // decimals implied on reading when the field has no point
    Target target;
    // format() returns this name to report a failure and an empty string for success, so every
    // field that can fail to be written needs a name that is not empty.
    const char* name;
};

using Layout = std::vector<Field>;

Field I(int col, int w, int32_t& v, const char* n) {
    return {col, w, Kind::Int, 0, 0, &v, n};
}
Field D(int col, int w, int32_t& v, const char* n) {
    return {col, w, Kind::Date, 0, 0, &v, n};
}
// The decimals serve both ways here: d digits are written, and d digits are implied when a field
// read has no point. Ff differs only in implying none, so the text "   15" gives 1.5 through an F
// field with d = 1 and 15 through an Ff field.
Field F(int col, int w, int d, float& v, const char* n) {
    return {col, w, Kind::Real, d, d, &v, n};
}
// A real read with free decimals: the value on the file always has a point.
Field Ff(int col, int w, int d, float& v, const char* n) {
    return {col, w, Kind::Real, d, 0, &v, n};
}
Field RI(int col, int w, float& v, const char* n) {
    return {col, w, Kind::RoundInt, 0, 0, &v, n};
}
// Cuts toward zero where RI rounds: 412.7 is written as 412 here and as 413 through RI. Reading is
// the same as for any real, so a fraction standing in the file is kept.
Field TI(int col, int w, float& v, const char* n) {
    return {col, w, Kind::TruncInt, 0, 0, &v, n};
}
Field A(int col, int w, std::string& v, const char* n) {
    return {col, w, Kind::Text, 0, 0, &v, n};
}
Field L(int col, char& v, const char* n) {
    return {col, 1, Kind::Letter, 0, 0, &v, n};
}
// Covers columns that an A field also reads, to make sure that the tail of a code is a number. For
// a code in columns 10 to 14 a check at column 12 of width 3 looks at the last three characters,
// so "IR001" passes on "001". It has no variable to fill, and format() passes over it.
Field C(int col, int w, const char* n) {
    return {col, w, Kind::Check, 0, 0, "", n};
}
// Only the pointer to the text is kept, so the text must outlive the layout; the string literals
// used here do. The width is the length of the text, which lets the label check and the search for
// covered columns treat it as any other field.
Field T(int col, const char* text) {
    return {col, static_cast<int>(std::string_view(text).size()), Kind::Literal, 0, 0, text, ""};
}

// Writes the fields into a record.  Returns the name of the field that
// cannot be written so that it reads back, or an empty string.
std::string format(const Layout& layout, std::string& line) {
    // The line is built up field by field at absolute columns. On a failure the function returns
    // at once and leaves it half built, so the caller must not write it.
    line.clear();
    for (const Field& f : layout) {
        std::string text;
        switch (f.kind) {
            case Kind::Int: {
                text = fortio::fmt("(I" + std::to_string(f.width) + ")",
                                   *std::get<int32_t*>(f.target));
                // As in Fortran, a number too wide for its field comes out as asterisks: 100 in I2
                // gives "**". Such a record could not be read back, so the field is reported
                // instead.
                if (text.find('*') != std::string::npos) return f.name;
                break;
            }
            case Kind::Date: {
                const int32_t v = *std::get<int32_t*>(f.target);
                // Dates of up to five digits keep their leading zeros, so 5005 is written as
                // "05005". A larger number goes through the plain integer format, where it fills a
                // five-column field with asterisks and is refused below.
                text = v < 100000 ? dateField(v, f.width)
                                  : fortio::fmt("(I" + std::to_string(f.width) + ")", v);
                if (text.find('*') != std::string::npos) return f.name;
                break;
            }
            case Kind::RoundInt:
            case Kind::TruncInt: {
                const float v = *std::get<float*>(f.target);
                const double whole = f.kind == Kind::RoundInt ? std::round(v) : std::trunc(v);
                // Keeps the conversion to int32_t in range, whose largest value is 2147483647; a
                // conversion beyond it would be undefined.
                if (std::fabs(whole) > 2.0e9) return f.name;
                text =
                    fortio::fmt("(I" + std::to_string(f.width) + ")", static_cast<int32_t>(whole));
                if (text.find('*') != std::string::npos) return f.name;
                break;
            }
            case Kind::Real: {
                // Fewer decimals when the value does not fit: the point is
                // always written, so the reader takes the value back whatever
                // decimals it implies.
                const float v = *std::get<float*>(f.target);
                bool fits = false;
                // Takes off one decimal at a time until the value fits. In F5.1 the value 1234.6
                // needs six characters, so the second pass with F5.0 writes "1235."; 123456 fits
                // with no number of decimals, and the field is reported.
                for (int d = f.dec; d >= 0 && !fits; --d) {
                    text = fortio::fmt(
                        "(F" + std::to_string(f.width) + "." + std::to_string(d) + ")", v);
                    fits = text.find('*') == std::string::npos;
                }
                if (!fits) return f.name;
                break;
            }
            case Kind::Text: {
                const std::string& v = *std::get<std::string*>(f.target);
                // Only the text without its trailing blanks has to fit. A longer name is refused
                // rather than cut, because a cut name would read back as a different one.
                if (rtrim(v).size() > static_cast<size_t>(f.width)) return f.name;
                text = fortio::padTo(v, static_cast<size_t>(f.width));
                break;
            }
            case Kind::Letter:
                text = std::string(1, *std::get<char*>(f.target));
                break;
            case Kind::Literal:
                text = std::get<const char*>(f.target);
                break;
            case Kind::Check:
                continue;
        }
        const size_t at = static_cast<size_t>(f.col - 1);
        // Grows the record with blanks as far as the end of this field, so the columns between
        // fields are blank. In the header the label ends at column 17 and the run mode stands at
        // 30, which leaves 18 to 29 blank.
        if (line.size() < at + text.size()) line.resize(at + text.size(), ' ');
        line.replace(at, text.size(), text);
    }
    // Trailing blanks are dropped from the line; parse() pads every record again before it cuts
    // fields out, so short lines read back in full.
    line = rtrim(line);
    return {};
}

// Reads the fields of a record.  Returns the 1-based column of the first
// field that does not convert, or 0.
int parse(const Layout& layout, std::string_view record) {
    // The padding lets every field be cut out without a length test, because substr throws when
    // its start lies beyond the end. A layout must therefore stay within 256 columns; the widest
    // at present is a file record, whose path ends at column 108.
    const std::string line = fortio::padTo(record, 256);
    for (const Field& f : layout) {
        const std::string field =
            line.substr(static_cast<size_t>(f.col - 1), static_cast<size_t>(f.width));
        switch (f.kind) {
            case Kind::Int:
            case Kind::Date: {
                const auto v = fortio::parseInt(field);
                // Values are stored as the fields are converted, so a failure leaves the fields
                // before this one already changed. A caller that must keep its old values has to
                // parse into a local structure.
                if (!v) return f.col;
                *std::get<int32_t*>(f.target) = *v;
                break;
            }
            case Kind::Real:
            case Kind::RoundInt:
            case Kind::TruncInt: {
                const auto v = fortio::parseReal(field, f.readDec);
                if (!v) return f.col;
                *std::get<float*>(f.target) = static_cast<float>(*v);
                break;
            }
            case Kind::Text:
                *std::get<std::string*>(f.target) = rtrim(field);
                break;
            case Kind::Letter:
                *std::get<char*>(f.target) = field[0];
                break;
            case Kind::Literal:
                break;
            case Kind::Check:
                if (!fortio::parseInt(field)) return f.col;
                break;
        }
    }
    return 0;
}

// ---- the values a record may hold -----------------------------------------

// Checks the fields of a record that parse() has converted; names the
// first field whose text no value of the file may have.
void checkRecord(const Layout& layout, std::string_view record, std::string_view key,
                 std::string_view fileName, int32_t lineNo) {
    const std::string line = fortio::padTo(record, 256);
    // True when some field of the layout, including a literal or a check, takes up the given
    // column. It tells a real gap before a number from a column that belongs to its neighbour.
    const auto covered = [&](int col) {
        for (const Field& f : layout)
            if (col >= f.col && col < f.col + f.width) return true;
        return false;
    };
    for (const Field& f : layout) {
        if (f.kind == Kind::Literal) {
            checkLabel(key, fileName, lineNo, line, f.col, std::get<const char*>(f.target));
            continue;
        }
        if (f.kind == Kind::Letter) {
            checkLetter(key, fileName, lineNo, f.name, *std::get<char*>(f.target));
            continue;
        }
        const bool integer = f.kind == Kind::Int || f.kind == Kind::Date;
        const bool real =
            f.kind == Kind::Real || f.kind == Kind::RoundInt || f.kind == Kind::TruncInt;
        // Text and check fields have nothing more to test here: any text is accepted, and the
        // integer part of a code was already converted by parse().
        if (!integer && !real) continue;
        const std::string text =
            line.substr(static_cast<size_t>(f.col - 1), static_cast<size_t>(f.width));
        // A number must have a blank before it only where the layout leaves a gap. An environment
        // value at column 11 follows its letter at column 10, and LAT at column 25 follows the
        // country in 14 to 24, so neither is tested.
        if (!covered(f.col - 1))
            checkBlankBefore(key, fileName, lineNo, line, f.col, f.width, f.name);
        const double v = integer ? static_cast<double>(*std::get<int32_t*>(f.target))
                                 : static_cast<double>(*std::get<float*>(f.target));
        // The file carries a value not given as the missing marker in any
        // field; what a missing value means is the model's to decide.
        if (isMissing(v)) continue;
        checkNumber(key, fileName, lineNo, f.name, text, v);
    }
}

// The weather modifications of an environment record: a replacement (R)
// must be a value the day's weather can have, an addition or subtraction (A,
// S) at most the width of that range, a factor (M) 0 to 10.
void checkEnvironment(const MiEnvironment& e, std::string_view record, std::string_view key,
                      std::string_view fileName, int32_t lineNo) {
    // The three arrays run in step, and in the same order as the fields of environmentLayout(). A
    // new modification has to go into all of them at the same place, and its weather name must be
    // one that fieldRange() knows, because the range is used without a test.
    const MiEnvMod* mods[8] = {&e.EDAY,  &e.ERAD, &e.EMAX, &e.EMIN,
                               &e.ERAIN, &e.ECO2, &e.EDEW, &e.EWIND};
    const char* names[8] = {"EDAY", "ERAD", "EMAX", "EMIN", "ERAIN", "ECO2", "EDEW", "EWIND"};
    const char* weather[8] = {"DAYL", "SRAD", "TMAX", "TMIN", "RAIN", "CO2", "DEWP", "WIND"};
    const std::string line = fortio::padTo(record, 64);
    for (size_t i = 0; i < 8; ++i) {
        const auto range = fieldRange(weather[i]);
        const float v = mods[i]->value;
        if (isMissing(v)) continue;
        bool ok = true;
        switch (mods[i]->code) {
            case 'R':
                ok = v >= range->first && v <= range->second;
                break;
            case 'A':
            case 'S':
                // A shift may be as large as the whole range but no larger: were the range -10 to
                // 50, an addition or a subtraction of up to 60 would pass. The sign of the value
                // does not matter.
                ok = std::fabs(v) <= range->second - range->first;
                break;
            case 'M':
                ok = v >= 0 && v <= 10;
                break;
            default:
                break;
        }
        if (!ok) {
            fieldError(key, ioerr::kRange, fileName, lineNo, names[i],
                       rtrim(line.substr(9 + 6 * i, 5)));
        }
    }
}

// ---- record layouts -------------------------------------------------------

Layout headerLayout(MiHeader& h) {
    // The label takes columns 1 to 17. The five numbers have five columns each with one blank
    // between them, from column 32 to column 60.
    return {T(1, "*MODEL INPUT FILE"),      L(30, h.runMode, "run mode"),
            I(32, 5, h.runNo, "run"),       I(38, 5, h.expNo, "experiment"),
            I(44, 5, h.trtNo, "treatment"), I(50, 5, h.numTrt, "treatments"),
            I(56, 5, h.changed, "changed")};
}

// The label doubles as the field name in error messages. The name takes columns 16 to 27 and the
// path, when there is one, columns 29 to 108; the writer and the reader must pass the same
// withPath for a record.
Layout fileLayout(const char* label, MiFile& f, bool withPath) {
    Layout l = {T(1, label), A(16, 12, f.name, label)};
    if (withPath) l.push_back(A(29, 80, f.path, label));
    return l;
}

// NYERS has two columns, so a run of more than 99 years cannot be written and makes the writer
// return an error.
Layout generalLayout(MiGeneral& g) {
    return {I(19, 2, g.NYERS, "NYERS"),    I(23, 4, g.NREPS, "NREPS"), L(32, g.START, "START"),
            D(34, 5, g.SDATE, "SDATE"),    I(40, 5, g.RSEED, "RSEED"), A(46, 25, g.SNAME, "SNAME"),
            L(76, g.modelOption, "option")};
}

// Puts one letter in every sixth column: 20, 26, 32 and so on. The order of the list is the order
// on the file, so a new letter belongs at the end unless the file format changes with it.
Layout lettersFrom20(std::initializer_list<std::pair<char*, const char*>> letters) {
    Layout l;
    int col = 20;
    for (auto [p, n] : letters) {
        l.push_back(L(col, *p, n));
        col += 6;
    }
    return l;
}

Layout optionsLayout(MiOptions& o) {
    return lettersFrom20({{&o.WATER, "WATER"},
                          {&o.NITRO, "NITRO"},
                          {&o.SYMBI, "SYMBI"},
                          {&o.PHOSP, "PHOSP"},
                          {&o.POTAS, "POTAS"},
                          {&o.DISES, "DISES"},
                          {&o.CHEM, "CHEM"},
                          {&o.TILL, "TILL"}});
}

Layout methodsLayout(MiMethods& m) {
    Layout l = lettersFrom20({{&m.WTHER, "WTHER"},
                              {&m.INCON, "INCON"},
                              {&m.LIGHT, "LIGHT"},
                              {&m.EVAPO, "EVAPO"},
                              {&m.INFIL, "INFIL"},
                              {&m.PHOTO, "PHOTO"},
                              {&m.HYDRO, "HYDRO"}});
    // The seven letters above end at column 56, so this digit at 62 and the letter at 68 continue
    // the same six-column steps. NSWIT is a single digit, and a value above 9 is refused when
    // written.
    l.push_back(I(62, 1, m.NSWIT, "NSWIT"));
    l.push_back(L(68, m.SOMDY, "SOMDY"));
    return l;
}

Layout managementLayout(MiManagement& m) {
    return lettersFrom20({{&m.PLANT, "PLANT"},
                          {&m.IRRIG, "IRRIG"},
                          {&m.FERTI, "FERTI"},
                          {&m.RESID, "RESID"},
                          {&m.HARVS, "HARVS"}});
}

Layout outputsLayout(MiOutputs& o) {
    Layout l = lettersFrom20({{&o.FNAME, "FNAME"}, {&o.OVVEW, "OVVEW"}, {&o.SUMRY, "SUMRY"}});
    // The output interval breaks the row of letters: it takes columns 37 and 38, right after SUMRY
    // at 32. The letters then go on from column 44 in steps of six, ending with OPOUT at 92.
    l.push_back(I(37, 2, o.FROPT, "FROPT"));
    int col = 44;
    for (auto [p, n] : std::initializer_list<std::pair<char*, const char*>>{{&o.GROUT, "GROUT"},
                                                                            {&o.CAOUT, "CAOUT"},
                                                                            {&o.WAOUT, "WAOUT"},
                                                                            {&o.NIOUT, "NIOUT"},
                                                                            {&o.MIOUT, "MIOUT"},
                                                                            {&o.DIOUT, "DIOUT"},
                                                                            {&o.LONG, "LONG"},
                                                                            {&o.CHOUT, "CHOUT"},
                                                                            {&o.OPOUT, "OPOUT"}}) {
        l.push_back(L(col, *p, n));
        col += 6;
    }
    return l;
}

Layout autoPlantLayout(MiAutoPlant& a) {
    return {D(16, 5, a.PFIRST, "PFIRST"),   D(22, 5, a.PLAST, "PLAST"),
            Ff(28, 5, 0, a.PH2OL, "PH2OL"), Ff(34, 5, 0, a.PH2OU, "PH2OU"),
            Ff(40, 5, 0, a.PH2OD, "PH2OD"), Ff(46, 5, 0, a.PSTMX, "PSTMX"),
            Ff(52, 5, 0, a.PSTMN, "PSTMN")};
}

// The decimals given here apply to writing alone; on reading none are implied. An IREFF of 0.75 is
// written as "0.750", and a hand-made "1" in the field is read as 1 and not as 0.001.
Layout autoIrrigLayout(MiAutoIrrig& a) {
    return {Ff(16, 5, 0, a.IMDEP, "IMDEP"), Ff(22, 5, 0, a.ITHRL, "ITHRL"),
            Ff(28, 5, 0, a.ITHRU, "ITHRU"), A(34, 5, a.IROFF, "IROFF"),
            A(40, 5, a.IMETH, "IMETH"),     Ff(46, 5, 1, a.IRAMT, "IRAMT"),
            Ff(52, 5, 3, a.IREFF, "IREFF")};
}

Layout autoNitroLayout(MiAutoNitro& a) {
    return {Ff(16, 5, 0, a.NMDEP, "NMDEP"), Ff(22, 5, 0, a.NMTHR, "NMTHR"),
            Ff(28, 5, 0, a.NAMNT, "NAMNT"), A(34, 5, a.NCODE, "NCODE"), A(40, 5, a.NAOFF, "NAOFF")};
}

// RTIME is a whole number between two reals, so a decimal point typed into its columns would not
// convert.
Layout autoResidLayout(MiAutoResid& a) {
    return {Ff(16, 5, 0, a.RIPCN, "RIPCN"), I(22, 5, a.RTIME, "RTIME"),
            Ff(28, 5, 0, a.RIDEP, "RIDEP")};
}

Layout autoHarvLayout(MiAutoHarv& a) {
    return {D(16, 5, a.HFIRST, "HFIRST"), D(22, 5, a.HLAST, "HLAST"),
            Ff(28, 5, 0, a.HPCNP, "HPCNP"), Ff(34, 5, 0, a.HPCNR, "HPCNR")};
}

Layout experimentLayout(MiExperiment& e) {
    return {I(1, 3, e.expNo, "experiment"), A(4, 8, e.code, "experiment code"),
            A(13, 2, e.crop, "crop"), A(16, 60, e.name, "experiment name")};
}

Layout treatmentLayout(MiTreatment& t) {
    return {I(1, 3, t.TRTNO, "TRTNO"), I(4, 1, t.R, "R"), I(6, 1, t.O, "O"), I(8, 1, t.C, "C"),
            A(10, 25, t.TNAME, "TNAME")};
}

// The crop code read here steers later records: it adds the pineapple fields to the planting
// record and picks the coefficient layout of the *CULTIVAR section.
Layout cultivarsLayout(MiCultivarLine& c) {
    return {A(4, 2, c.CR, "CR"), A(7, 6, c.INGENO, "INGENO"), A(14, 16, c.CNAME, "CNAME")};
}

Layout field1Layout(MiField& f) {
    return {A(4, 8, f.ID_FIELD, "ID_FIELD"), A(13, 8, f.WSTA, "WSTA"),
            F(22, 5, 1, f.FLSA, "FLSA"),     F(28, 5, 0, f.FLOB, "FLOB"),
            A(34, 5, f.FLDT, "FLDT"),        F(40, 5, 0, f.FLDD, "FLDD"),
            F(46, 5, 0, f.FLDS, "FLDS"),     A(52, 5, f.FLST, "FLST"),
            A(58, 5, f.SLTX, "SLTX"),        F(64, 5, 0, f.SLDP, "SLDP"),
            A(70, 10, f.ID_SOIL, "ID_SOIL")};
}

Layout field2Layout(MiField& f) {
    return {F(4, 15, 5, f.XCRD, "XCRD"),  F(20, 15, 5, f.YCRD, "YCRD"), F(36, 9, 2, f.ELEV, "ELEV"),
            F(46, 17, 1, f.AREA, "AREA"), F(64, 5, 0, f.SLEN, "SLEN"),  F(70, 5, 1, f.FLWR, "FLWR"),
            F(76, 5, 1, f.SLAS, "SLAS")};
}

// ICRES is rounded to a whole number when written, so 1500.6 becomes 1501 and its fraction does
// not survive a write and a read. ICDAT begins at column 10, and columns 6 to 9 stay blank.
Layout initialLayout(MiInitial& c) {
    return {A(4, 2, c.PCR, "PCR"),         D(10, 5, c.ICDAT, "ICDAT"),
            F(16, 5, 0, c.ICRT, "ICRT"),   F(22, 5, 0, c.ICND, "ICND"),
            F(28, 5, 2, c.ICRN, "ICRN"),   F(34, 5, 2, c.ICRE, "ICRE"),
            F(40, 5, 1, c.ICWD, "ICWD"),   RI(46, 5, c.ICRES, "ICRES"),
            F(52, 5, 2, c.ICREN, "ICREN"), F(58, 5, 2, c.ICREP, "ICREP"),
            F(64, 5, 0, c.ICRIP, "ICRIP"), F(70, 5, 0, c.ICRID, "ICRID")};
}

Layout icLayerLayout(MiIcLayer& l) {
    return {F(4, 5, 0, l.ICBL, "ICBL"), F(10, 5, 3, l.SH2O, "SH2O"), F(16, 5, 1, l.SNH4, "SNH4"),
            F(22, 5, 1, l.SNO3, "SNO3")};
}

// The letters PLME and PLDS stand at the right end of their five-column slots, at 32 and 38. The
// pineapple fields follow SPRL, which ends at column 86, with no blank between, six columns each
// up to 110. The writer and the reader both take the flag from the crop code "PI", and must go on
// agreeing.
Layout plantingLayout(MiPlanting& p, bool pineapple) {
    Layout l = {
        D(4, 5, p.PDATE, "PDATE"),   D(10, 5, p.EDATE, "EDATE"),  F(16, 5, 1, p.PPOP, "PPOP"),
        F(22, 5, 1, p.PPOE, "PPOE"), L(32, p.PLME, "PLME"),       L(38, p.PLDS, "PLDS"),
        F(40, 5, 0, p.PLRS, "PLRS"), F(46, 5, 0, p.PLRD, "PLRD"), F(52, 5, 1, p.PLDP, "PLDP"),
        F(58, 5, 0, p.PLWT, "PLWT"), F(64, 5, 0, p.PAGE, "PAGE"), F(70, 5, 1, p.PENV, "PENV"),
        F(76, 5, 1, p.PLPH, "PLPH"), F(82, 5, 1, p.SPRL, "SPRL")};
    if (pineapple) {
        l.push_back(I(87, 6, p.piA, "pineapple 1"));
        l.push_back(F(93, 6, 1, p.piB, "pineapple 2"));
        l.push_back(I(99, 6, p.piC, "pineapple 3"));
        l.push_back(I(105, 6, p.piD, "pineapple 4"));
    }
    return l;
}

Layout irrigSettingsLayout(MiIrrigSettings& s) {
    return {F(4, 5, 3, s.EFIR, "EFIR"),  F(10, 5, 0, s.IDEP, "IDEP"), F(16, 5, 0, s.ITHR, "ITHR"),
            F(22, 5, 0, s.IEPT, "IEPT"), A(28, 5, s.IOFF, "IOFF"),    A(34, 5, s.IAME, "IAME"),
            F(40, 5, 1, s.IAMT, "IAMT")};
}

// The check field repeats the last three columns of IROP, so an operation code whose columns 12 to
// 14 hold letters stops the read. The writer passes over it.
Layout irrigationLayout(MiIrrigation& e) {
    return {D(4, 5, e.IDATE, "IDATE"), A(10, 5, e.IROP, "IROP"), C(12, 3, "IROP"),
            F(16, 5, 1, e.IRVAL, "IRVAL"), I(25, 2, e.IIRV, "IIRV")};
}

Layout fertilizerLayout(MiFertilizer& e) {
    return {D(4, 5, e.FDATE, "FDATE"),   A(10, 5, e.FMCD, "FMCD"),    C(12, 3, "FMCD"),
            A(16, 5, e.FACD, "FACD"),    F(22, 5, 0, e.FDEP, "FDEP"), F(28, 5, 0, e.FAMN, "FAMN"),
            F(34, 5, 0, e.FAMP, "FAMP"), F(40, 5, 0, e.FAMK, "FAMK"), F(46, 5, 0, e.FAMC, "FAMC"),
            F(52, 5, 0, e.FAMO, "FAMO"), A(58, 5, e.FOCD, "FOCD")};
}

Layout residueLayout(MiResidue& e) {
    return {D(4, 5, e.RDATE, "RDATE"),   A(10, 5, e.RCOD, "RCOD"),    RI(16, 5, e.RAMT, "RAMT"),
            F(22, 5, 2, e.RESN, "RESN"), F(28, 5, 2, e.RESP, "RESP"), F(34, 5, 2, e.RESK, "RESK"),
            F(40, 5, 0, e.RINP, "RINP"), F(46, 5, 0, e.RDEP, "RDEP"), A(52, 5, e.RMET, "RMET")};
}

// The free text starts in column 39, directly after CHT, and runs to column 80. A CHT of five
// characters therefore touches the text, and only the columns tell them apart.
Layout chemicalLayout(MiChemical& e) {
    return {D(4, 5, e.CDATE, "CDATE"),         A(10, 5, e.CHCOD, "CHCOD"),
            F(16, 5, 2, e.CHAMT, "CHAMT"),     A(22, 5, e.CHME, "CHME"),
            F(28, 5, 2, e.CHDEP, "CHDEP"),     A(34, 5, e.CHT, "CHT"),
            A(39, 42, e.text, "chemical text")};
}

Layout tillageLayout(MiTillage& e) {
    return {D(4, 5, e.TDATE, "TDATE"), A(10, 5, e.TIMPL, "TIMPL"), F(16, 5, 1, e.TDEP, "TDEP")};
}

// The decimals of one environment record: F4.1 for every value, except the
// first of these rules that holds.
Layout environmentLayout(MiEnvironment& e) {
    // The decimals are chosen from the values, so they mean something only when writing; on
    // reading the record is still empty at this point. The rules exclude each other: with both
    // EDAY and ERAD as factors, only EDAY gets two decimals.
    std::array<int, 8> dec = {1, 1, 1, 1, 1, 0, 1, 1};
    if (e.EDAY.code == 'M' && e.EDAY.value <= 10) {
        dec[0] = 2;
    } else if (e.ERAD.code == 'M' && e.ERAD.value <= 10) {
        dec[1] = 2;
    } else if (e.ERAIN.code == 'M' && e.ERAIN.value <= 10) {
        dec[4] = 2;
    } else if ((e.EMAX.code == 'R' && e.EMAX.value <= -10) ||
               (e.EMIN.code == 'R' && e.EMIN.value <= -10)) {
        // A replacement temperature of -10 or below needs the room of its decimal: -12.3 takes
        // five characters in a field of four, while F4.0 writes "-12.". Both temperatures change
        // together, even when only one is that cold.
        dec[2] = dec[3] = 0;
    }
    Layout l = {D(4, 5, e.ODATE, "ODATE")};
    MiEnvMod* mods[8] = {&e.EDAY, &e.ERAD, &e.EMAX, &e.EMIN, &e.ERAIN, &e.ECO2, &e.EDEW, &e.EWIND};
    const char* names[8] = {"EDAY", "ERAD", "EMAX", "EMIN", "ERAIN", "ECO2", "EDEW", "EWIND"};
    for (int i = 0; i < 8; ++i) {
        // Each modification takes six columns: the letter, four columns of value and a blank.
        // ECO2, where i is 5, has its letter at column 40 and its value in 41 to 44, written as a
        // whole number.
        const int col = 10 + 6 * i;
        l.push_back(L(col, mods[i]->code, names[i]));
        l.push_back(i == 5 ? TI(col + 1, 4, mods[i]->value, names[i])
                           : Ff(col + 1, 4, dec[static_cast<size_t>(i)], mods[i]->value, names[i]));
    }
    return l;
}

Layout harvestLayout(MiHarvest& e) {
    return {D(4, 5, e.HDATE, "HDATE"),  A(10, 5, e.HSTG, "HSTG"),   C(13, 2, "HSTG"),
            A(16, 5, e.HCOM, "HCOM"),   A(22, 5, e.HSIZE, "HSIZE"), F(28, 5, 0, e.HPC, "HPC"),
            F(34, 5, 0, e.HBPC, "HBPC")};
}

// Every soil record leaves column 1 blank. The reader relies on this, since it takes an asterisk
// in column 1 of the layer table for a section line.
Layout soilHeadLayout(MiSoil& s) {
    return {A(2, 10, s.id, "soil identifier"), A(14, 11, s.source, "soil source"),
            A(26, 5, s.texture, "soil texture"), F(32, 5, 0, s.depth, "soil depth"),
            A(38, 50, s.description, "soil description")};
}

Layout soilSiteLayout(MiSoil& s) {
    return {A(2, 11, s.site, "site"), A(14, 11, s.country, "country"), F(25, 8, 3, s.LAT, "LAT"),
            F(33, 8, 3, s.LONG, "LONG"), A(42, 50, s.family, "family")};
}

Layout soilSurfaceLayout(MiSoil& s) {
    return {A(2, 5, s.SCOM, "SCOM"),     F(8, 5, 2, s.SALB, "SALB"),    F(14, 5, 1, s.SLU1, "SLU1"),
            F(20, 5, 2, s.SLDR, "SLDR"), F(26, 5, 0, s.SLRO, "SLRO"),   F(32, 5, 2, s.SLNF, "SLNF"),
            F(38, 5, 2, s.SLPF, "SLPF"), A(44, 5, s.SMHB, "SMHB"),      A(50, 5, s.SMPX, "SMPX"),
            A(56, 5, s.SMKE, "SMKE"),    A(62, 5, s.code4, "soil code")};
}

// Both arrays follow the order of l.props. The depth stands in columns 2 to 6 and the properties
// start at column 14, six columns apart, so the fifteenth ends at column 102.
Layout soilLayerLayout(MiSoilLayer& l) {
    static const char* names[15] = {"SLLL", "SDUL", "SSAT", "SRGF", "SSKS",
                                    "SBDM", "SLOC", "SLCL", "SLSI", "SLCF",
                                    "SLNI", "SLHW", "SLHB", "SCEC", "soil value"};
    static constexpr int dec[15] = {3, 3, 3, 3, 3, 2, 2, 1, 1, 1, 2, 1, 1, 1, 1};
    Layout out = {F(2, 5, 0, l.SLB, "SLB")};
    for (size_t i = 0; i < 15; ++i) {
        int d = dec[i];
        // Small conductivities get three decimals and all others one: 0.25 is written as "0.250"
        // and 12.5 as "12.5". A missing value of -99 also takes the second branch and just fits as
        // "-99.0".
        if (i == SSKS) d = (l.props[i] > 0 && l.props[i] < 10) ? 3 : 1;
        out.push_back(F(14 + 6 * static_cast<int>(i), 5, d, l.props[i], names[i]));
    }
    return out;
}

// The second table starts its values at column 8, not 14 as the first does. It repeats the depth,
// which the reader compares with the first table.
Layout soilSecondLayout(MiSoilLayer& l) {
    Layout out = {F(2, 5, 0, l.SLB, "SLB")};
    for (size_t i = 0; i < 8; ++i)
        out.push_back(F(8 + 6 * static_cast<int>(i), 5, 1, l.second[i], "soil value"));
    return out;
}

// Lays out one record of a cultivar: the first holds the codes and up to perRecord coefficients,
// the second only coefficients from column 1. Sorghum has 7 coefficients at 6 a record, so numbers
// 0 to 5 start at column 32 of the first and number 6 stands in columns 1 to 6 of the second.
// c.coef must already have its full size, since the fields point at its elements.
Layout cultivarRecordLayout(MiCultivar& c, const CultivarLayout& g, size_t record) {
    Layout l;
    size_t first = 0;
    if (record == 0) {
        l = {A(1, 6, c.VARNO, "VARNO"), A(8, 16, c.VRNAME, "VRNAME"), A(25, 6, c.ECONO, "ECONO")};
    } else {
        // The start is the same for any later record, so a group may hold at most twice perRecord
        // coefficients.
        first = static_cast<size_t>(g.perRecord);
    }
    const size_t last = std::min(g.decimals.size(), first + static_cast<size_t>(g.perRecord));
    int col = record == 0 ? g.firstCol : 1;
    for (size_t i = first; i < last; ++i) {
        // A blank and F5.d for the sunflower group, F6.d for the others.
        const int w = g.blankSeparated ? 5 : 6;
        l.push_back(
            Ff(g.blankSeparated ? col + 1 : col, w, g.decimals[i], c.coef[i], "coefficient"));
        col += 6;
    }
    return l;
}

// True when the crop code stands anywhere in the text of a group's codes.
bool inList(std::string_view codes, std::string_view crop) {
    // The length test keeps an empty crop code out, because find() reports an empty string as
    // found at position 0.
    return crop.size() == 2 && codes.find(crop) != std::string_view::npos;
}

// The entries run in step with SectionIndex, which is used as the index here, so a section has to
// be added to both at the same place. They must be in upper case, because the reader raises the
// line from the file to upper case before it compares.
const char* kSection[] = {"*FILES",
                          "*SIMULATION CONTROL",
                          "!AUTOMATIC MANAGEM",
                          "*EXP.DETAILS",
                          "*TREATMENTS",
                          "*CULTIVARS",
                          "*FIELDS",
                          "*INITIAL CONDITIONS",
                          "*PLANTING DETAILS",
                          "*IRRIGATION",
                          "*FERTILIZERS",
                          "*RESIDUES",
                          "*CHEMICALS",
                          "*TILLAGE",
                          "*ENVIRONMENT",
                          "*HARVEST",
                          "*SOIL",
                          "*CULTIVAR"};
enum SectionIndex {
    sFILES,
    sSIM,
    sAUTO,
    sEXP,
    sTRT,
    sCULS,
    sFLD,
    sINIT,
    sPLANT,
    sIRR,
    sFERT,
    sRES,
    sCHEM,
    sTILL,
    sENV,
    sHARV,
    sSOIL,
    sCUL
};

}  // namespace

// Finds the coefficient layout for a crop by its two-letter code. The first group whose codes hold
// the crop is taken, and the first two letters of its list become the name of the group, which
// later selects the ranges of the coefficients.
CultivarLayout cultivarLayout(std::string_view crop) {
    struct Group {
        const char* codes;
        int firstCol;
        bool blankSeparated;
        int perRecord;
        std::vector<int> decimals;
    };
    // The number of decimals in a row is also the number of coefficients, and both the writer and
    // the reader size their work by it. The table is static, so it is built once, on the first
    // call.
    static const std::vector<Group> groups = {
        {"PNSBBNTMPECHPPPRC3C4G0G1G2G3G4G5G6G7G8G9VB",
         31,
         false,
         15,
         {2, 3, 2, 2, 2, 2, 2, 3, 1, 1, 2, 3, 2, 2, 2}},
        {"CS", 31, false, 15, {1, 1, 2, 1, 1, 2, 0, 3, 2, 0, 0, 0, 0, 0, 0}},
        {"MZ", 32, false, 6, {1, 3, 1, 1, 2, 2}},
        {"WH", 32, false, 7, {1, 1, 1, 1, 1, 2, 2}},
        {"SG", 32, false, 6, {1, 2, 1, 1, 1, 2, 1}},
        {"ML", 32, false, 7, {1, 2, 1, 1, 2, 2, 2}},
        {"BA", 32, false, 7, {1, 1, 1, 1, 1, 2, 2}},
        {"PT", 32, false, 6, {0, 1, 2, 1, 1, 1}},
        {"RI", 31, false, 8, {1, 1, 1, 1, 1, 4, 2, 2}},
        {"SC", 32, false, 7, {1, 1, 1, 1, 1, 1, 1}},
        {"SU", 31, true, 6, {1, 2, 1, 0, 2, 0}},
        {"PI", 32, false, 6, {1, 1, 0, 1, 2, 1}},
        {"TRTN", 31, false, 9, {0, 0, 0, 0, 2, 2, 1, 1, 1}},
        {"CO", 31, false, 6, {1, 3, 3, 3, 2, 1}},
    };
    for (const Group& g : groups) {
        if (inList(g.codes, crop)) {
            return {std::string(g.codes).substr(0, 2), g.firstCol, g.blankSeparated, g.perRecord,
                    g.decimals};
        }
    }
    // A crop in none of the groups gets a default layout. Callers recognise it by a count() of 0
    // and then handle no coefficient records.
    return {};
}

// Raises values below -9 to -9 but leaves the missing marker alone: -12.5 becomes -9, while -99
// and -5 come back unchanged. The result then fits the five columns of SLNI, as "-9.00" or
// "-99.0".
float carriedSLNI(float SLNI) {
    constexpr float kMissingValue = -99.0f;
    return SLNI < -9.0f && SLNI != kMissingValue ? -9.0f : SLNI;
}

// Returns an empty string on success and otherwise a message naming the section and, for a bad
// value, the record and the field. It stops at the first failure, so the records before it are
// already on the unit; the count in records tells how many.
std::string writeModelInput(fortio::Units& units, int lun, const ModelInput& input,
                            int32_t& records) {
    ModelInput mi = input;  // the layouts point into a copy that may be adjusted
    records = 0;
    std::string line;
    auto put = [&](const Layout& layout, const char* what) -> std::string {
        if (auto bad = format(layout, line); !bad.empty()) {
            // The count goes up only after a successful write, so the record that failed is number
            // records + 1.
            return std::string(what) + ", record " + std::to_string(records + 1) + ": " + bad;
        }
        if (units.writeLine(lun, line) != fortio::kOk) return "write failed";
        ++records;
        return {};
    };
    auto section = [&](SectionIndex s) -> std::string {
        if (units.writeLine(lun, kSection[s]) != fortio::kOk) return "write failed";
        ++records;
        return {};
    };
// Leaves the enclosing function with the message when a step fails. Inside the events lambda it
// leaves only the lambda, which is why the calls of events are wrapped in it as well.
#define PUT(expr) \
    if (auto failure = (expr); !failure.empty()) return failure

    PUT(put(headerLayout(mi.header), "header"));
    PUT(section(sFILES));
    {
        // The model is a bare name in the input, while the layout needs an MiFile to point at, so
        // it goes through a local one that lives until the record is written.
        MiFile model{mi.files.model, {}};
        PUT(put(fileLayout("MODEL", model, false), "*FILES"));
    }
    PUT(put(fileLayout("FILEX", mi.files.filex, false), "*FILES"));
    PUT(put(fileLayout("FILEA", mi.files.filea, false), "*FILES"));
    PUT(put(fileLayout("FILET", mi.files.filet, false), "*FILES"));
    PUT(put(fileLayout("SPECIES", mi.files.species, true), "*FILES"));
    PUT(put(fileLayout("ECOTYPE", mi.files.ecotype, true), "*FILES"));
    PUT(put(fileLayout("CULTIVAR", mi.files.cultivar, true), "*FILES"));
    PUT(put(fileLayout("PESTS", mi.files.pests, true), "*FILES"));
    PUT(put(fileLayout("SOILS", mi.files.soils, true), "*FILES"));
    PUT(put(fileLayout("WEATHER", mi.files.weather, true), "*FILES"));
    {
        Layout out = {T(1, "OUTPUT"), A(16, 8, mi.files.output, "OUTPUT")};
        PUT(put(out, "*FILES"));
    }
    PUT(section(sSIM));
    PUT(put(generalLayout(mi.general), "general"));
    PUT(put(optionsLayout(mi.options), "options"));
    PUT(put(methodsLayout(mi.methods), "methods"));
    PUT(put(managementLayout(mi.management), "management"));
    PUT(put(outputsLayout(mi.outputs), "outputs"));
    PUT(section(sAUTO));
    PUT(put(autoPlantLayout(mi.autoPlant), "automatic planting"));
    PUT(put(autoIrrigLayout(mi.autoIrrig), "automatic irrigation"));
    PUT(put(autoNitroLayout(mi.autoNitro), "automatic nitrogen"));
    PUT(put(autoResidLayout(mi.autoResid), "automatic residues"));
    PUT(put(autoHarvLayout(mi.autoHarv), "automatic harvest"));
    PUT(section(sEXP));
    PUT(put(experimentLayout(mi.experiment), "*EXP.DETAILS"));
    PUT(section(sTRT));
    PUT(put(treatmentLayout(mi.treatment), "*TREATMENTS"));
    PUT(section(sCULS));
    PUT(put(cultivarsLayout(mi.cultivars), "*CULTIVARS"));
    PUT(section(sFLD));
    PUT(put(field1Layout(mi.field), "*FIELDS"));
    PUT(put(field2Layout(mi.field), "*FIELDS"));
    PUT(section(sINIT));
    PUT(put(initialLayout(mi.initial), "*INITIAL CONDITIONS"));
    // The limit is the reader's own: after 20 layers it expects the next section line, so a 21st
    // would be taken for a bad section.
    if (mi.initial.layers.size() > kMaxLayers) return "*INITIAL CONDITIONS: more than 20 layers";
    for (auto& l : mi.initial.layers) PUT(put(icLayerLayout(l), "*INITIAL CONDITIONS"));
    PUT(section(sPLANT));
    PUT(put(plantingLayout(mi.planting, mi.cultivars.CR == "PI"), "*PLANTING DETAILS"));
    PUT(section(sIRR));
    PUT(put(irrigSettingsLayout(mi.irrigSettings), "*IRRIGATION"));

    // Events of a section whose letter is "D" are timed in days after
    // planting: their first field is a day count, not a date.
    auto events = [&](auto& list, size_t limit, auto layout, SectionIndex s,
                      char letter) -> std::string {
        // Refuses a list longer than the reader would take. The reader stops after limit events
        // and then expects a section line, so one more event would stop it there.
        if (list.size() > limit)
            return std::string(kSection[s]) + ": more events than the list holds";
        for (auto& e : list) {
            Layout l = layout(e);
            if (letter == 'D') {
                // Switching the kind changes the text written: day 5 after planting comes out as "
                // 5" and not as "00005". The reader needs no such switch, because it converts both
                // kinds in the same way.
                for (Field& f : l)
                    if (f.kind == Kind::Date) f.kind = Kind::Int;
            }
            PUT(put(l, kSection[s]));
        }
        return {};
    };
    const MiManagement& mg = mi.management;
    PUT(events(mi.irrigation, kMaxIrrigation, irrigationLayout, sIRR, mg.IRRIG));
    PUT(section(sFERT));
    PUT(events(mi.fertilizer, kMaxFertilizer, fertilizerLayout, sFERT, mg.FERTI));
    PUT(section(sRES));
    PUT(events(mi.residue, kMaxResidue, residueLayout, sRES, mg.RESID));
    PUT(section(sCHEM));
    PUT(events(mi.chemical, kMaxChemical, chemicalLayout, sCHEM, mi.options.CHEM));
    PUT(section(sTILL));
    PUT(events(mi.tillage, kMaxTillage, tillageLayout, sTILL, mi.options.TILL));
    PUT(section(sENV));
    // Environment records have no letter of their own in the controls, so a blank is passed and
    // ODATE is always written as a date.
    PUT(events(mi.environment, kMaxEnvironment, environmentLayout, sENV, ' '));
    PUT(section(sHARV));
    PUT(events(mi.harvest, kMaxHarvest, harvestLayout, sHARV, mg.HARVS));

    PUT(section(sSOIL));
    PUT(put(soilHeadLayout(mi.soil), "*SOIL"));
    PUT(put(soilSiteLayout(mi.soil), "*SOIL"));
    PUT(put(soilSurfaceLayout(mi.soil), "*SOIL"));
    if (mi.soil.layers.empty() || mi.soil.layers.size() > kMaxLayers) {
        return "*SOIL: the profile needs 1 to 20 layers";
    }
    for (auto& l : mi.soil.layers) {
        // Changes the working copy only; the caller's input keeps its value.
        l.props[SLNI] = carriedSLNI(l.props[SLNI]);
        PUT(put(soilLayerLayout(l), "*SOIL"));
    }
    // This blank line is the reader's mark for the end of the first layer table. Without it the
    // first line of the second table would be read as one more layer.
    if (units.writeLine(lun, std::string(20, ' ')) != fortio::kOk) return "write failed";
    ++records;
    for (auto& l : mi.soil.layers) PUT(put(soilSecondLayout(l), "*SOIL"));

    PUT(section(sCUL));
    const CultivarLayout group = cultivarLayout(mi.cultivars.CR);
    // A crop without a coefficient group still gets the *CULTIVAR line, but no records after it.
    if (group.count() > 0) {
        if (mi.cultivar.coef.size() != group.decimals.size()) {
            return "*CULTIVAR: " + std::to_string(group.decimals.size()) + " coefficients expected";
        }
        // Divides rounding up: 7 coefficients at 6 a record give (7 + 6 - 1) / 6 = 2 records, and
        // 15 at 15 a record give 1.
        const size_t recs = (group.decimals.size() + group.perRecord - 1) / group.perRecord;
        for (size_t r = 0; r < recs; ++r)
            PUT(put(cultivarRecordLayout(mi.cultivar, group, r), "*CULTIVAR"));
    }
#undef PUT
    return {};
}

// Reads the file in the order writeModelInput() sets down. One line buffer is shared by all the
// lambdas, and each read replaces it, so a check that quotes the record must run before the next
// read.
void readModelInput(fortio::Units& units, int lun, std::string_view fileName, std::string_view key,
                    ModelInput& mi) {
    std::string line;
    const auto lineNo = [&] { return units.position(lun); };
    const auto next = [&]() -> const std::string& {
        if (units.readLine(lun, line) != fortio::kOk)
            ERRSTP(key, ioerr::kEnd, fileName, lineNo() + 1);
        return line;
    };
    const auto record = [&](const Layout& layout) {
        if (parse(layout, next()) != 0) ERRSTP(key, ioerr::kField, fileName, lineNo());
        // The checks run after the conversion because they look at the converted values as well as
        // at the text, which record() still has in the shared line.
        checkRecord(layout, line, key, fileName, lineNo());
    };
    const auto section = [&](SectionIndex s) {
        const std::string_view name = kSection[s];
        std::string head = fortio::padTo(next(), name.size());
        upcase(head);
        if (head != name) ERRSTP(key, ioerr::kSection, fileName, lineNo());
    };
    // An event list ends at its limit or at the next section line, which is
    // stepped back over.  Any other record that does not convert is an error.
    const auto noCheck = [](const auto&, const auto*) {};
    const auto events = [&](auto& list, size_t limit, auto layout, auto check) {
        list.clear();
        while (list.size() < limit) {
            // The end of the file also ends a list without an error here; the section line wanted
            // next will then fail to read and is reported there.
            if (units.readLine(lun, line) != fortio::kOk) return;
            // No event or layer layout uses column 1, so an asterisk there can only be a section
            // line. Stepping back leaves that line for the section() call that follows.
            if (!line.empty() && line[0] == '*') {
                units.backspace(lun);
                return;
            }
            // The layout points into this local event, so the event is filled and checked before
            // it is copied into the list. The check also gets the last accepted event, or null for
            // the first.
            typename std::decay_t<decltype(list)>::value_type e{};
            const auto fields = layout(e);
            if (parse(fields, line) != 0) ERRSTP(key, ioerr::kField, fileName, lineNo());
            checkRecord(fields, line, key, fileName, lineNo());
            check(e, list.empty() ? nullptr : &list.back());
            list.push_back(e);
        }
    };

    // Starts from an empty input, so nothing from an earlier read is left in records that are not
    // reached.
    mi = ModelInput{};
    record(headerLayout(mi.header));
    section(sFILES);
    {
        MiFile model;
        record(fileLayout("MODEL", model, false));
        mi.files.model = model.name;
    }
    record(fileLayout("FILEX", mi.files.filex, false));
    record(fileLayout("FILEA", mi.files.filea, false));
    record(fileLayout("FILET", mi.files.filet, false));
    record(fileLayout("SPECIES", mi.files.species, true));
    record(fileLayout("ECOTYPE", mi.files.ecotype, true));
    record(fileLayout("CULTIVAR", mi.files.cultivar, true));
    record(fileLayout("PESTS", mi.files.pests, true));
    record(fileLayout("SOILS", mi.files.soils, true));
    record(fileLayout("WEATHER", mi.files.weather, true));
    record({T(1, "OUTPUT"), A(16, 8, mi.files.output, "OUTPUT")});
    section(sSIM);
    record(generalLayout(mi.general));
    record(optionsLayout(mi.options));
    record(methodsLayout(mi.methods));
    record(managementLayout(mi.management));
    record(outputsLayout(mi.outputs));
    section(sAUTO);
    record(autoPlantLayout(mi.autoPlant));
    record(autoIrrigLayout(mi.autoIrrig));
    record(autoNitroLayout(mi.autoNitro));
    record(autoResidLayout(mi.autoResid));
    record(autoHarvLayout(mi.autoHarv));
    section(sEXP);
    record(experimentLayout(mi.experiment));
    section(sTRT);
    record(treatmentLayout(mi.treatment));
    section(sCULS);
    record(cultivarsLayout(mi.cultivars));
    section(sFLD);
    record(field1Layout(mi.field));
    record(field2Layout(mi.field));
    section(sINIT);
    record(initialLayout(mi.initial));
    events(mi.initial.layers, kMaxLayers, icLayerLayout,
           [&](const MiIcLayer& l, const MiIcLayer* above) {
               // Depths must increase strictly: 15 followed by 15 is an error, as is 30 followed
               // by 15. A missing depth is not compared.
               if (above && !isMissing(l.ICBL) && l.ICBL <= above->ICBL)
                   fieldError(key, ioerr::kLayers, fileName, lineNo(), "ICBL",
                              rtrim(line.substr(0, 8)));
           });
    section(sPLANT);
    // The crop code is already known here, since the *CULTIVARS record comes before the planting
    // record.
    record(plantingLayout(mi.planting, mi.cultivars.CR == "PI"));
    section(sIRR);
    record(irrigSettingsLayout(mi.irrigSettings));
    events(mi.irrigation, kMaxIrrigation, irrigationLayout, noCheck);
    section(sFERT);
    events(mi.fertilizer, kMaxFertilizer, fertilizerLayout, noCheck);
    section(sRES);
    events(mi.residue, kMaxResidue, residueLayout, noCheck);
    section(sCHEM);
    events(mi.chemical, kMaxChemical, chemicalLayout, noCheck);
    section(sTILL);
    events(mi.tillage, kMaxTillage, tillageLayout, noCheck);
    section(sENV);
    events(
        mi.environment, kMaxEnvironment,
        [](MiEnvironment& e) {
            // Read every value with free decimals whatever the writer chose.
            Layout l = environmentLayout(e);
            for (auto& f : l) f.readDec = 0;
            return l;
        },
        [&](const MiEnvironment& e, const MiEnvironment*) {
            checkEnvironment(e, line, key, fileName, lineNo());
        });
    section(sHARV);
    // A harvest on a date before the planting date never comes.
    events(mi.harvest, kMaxHarvest, harvestLayout, [&](const MiHarvest& h, const MiHarvest*) {
        // Compares only when harvest and planting are both given as dates. With planting on 82180
        // a harvest on 82100 is an error. Numbers below 1000 are left out, which covers day counts
        // and also the dates of year 00, so a harvest on 00030 after planting on 99300 is not
        // compared as 30 against 99300.
        if (mi.management.HARVS == 'R' && mi.management.PLANT == 'R' && h.HDATE >= 1000 &&
            h.HDATE < mi.planting.PDATE)
            fieldError(key, ioerr::kOrder, fileName, lineNo(), "HDATE", rtrim(line.substr(3, 5)));
    });

    section(sSOIL);
    record(soilHeadLayout(mi.soil));
    record(soilSiteLayout(mi.soil));
    record(soilSurfaceLayout(mi.soil));
    // The layer table ends at the first record (after the first) whose depth
    // is not below the one before: the blank line that closes the table.
    // After 20 layers that line is read explicitly.
    // A layer that does not end below the one before is an error of its own
    // line, and so is a 21st layer where the closing line should be.
    const auto blankLine = [&] { return line.find_first_not_of(' ') == std::string::npos; };
    for (size_t i = 0; i < kMaxLayers; ++i) {
        MiSoilLayer layer;
        // Indexing is valid for an empty line too, as a std::string gives a null character at its
        // end.
        if (next()[0] == '*') ERRSTP(key, ioerr::kSection, fileName, lineNo());
        // A blank line ends the table only after the first layer. The break leaves that line read,
        // so the second table starts with the next record.
        if (i > 0 && blankLine()) break;
        const Layout fields = soilLayerLayout(layer);
        if (parse(fields, line) != 0) ERRSTP(key, ioerr::kField, fileName, lineNo());
        checkRecord(fields, line, key, fileName, lineNo());
        if (i > 0 && !isMissing(layer.SLB) && layer.SLB <= mi.soil.layers.back().SLB) {
            fieldError(key, ioerr::kLayers, fileName, lineNo(), "SLB", rtrim(line.substr(0, 6)));
        }
        const float LL = layer.props[SLLL], DUL = layer.props[SDUL], SAT = layer.props[SSAT];
        const bool given = !isMissing(LL) && !isMissing(DUL) && !isMissing(SAT);
        // The three limits must increase strictly: 0.10, 0.25 and 0.40 pass, while 0.10, 0.25 and
        // 0.25 do not. If any of the three is missing, none is compared.
        if (given && !(LL < DUL && DUL < SAT)) {
            fieldError(key, ioerr::kLimits, fileName, lineNo(), "SLLL SDUL SSAT");
        }
        mi.soil.layers.push_back(layer);
        // After the last layer allowed, the loop would end without reading the closing line. The
        // comma expression reads it here and then tests it, so both ways out leave the reader at
        // the start of the second table.
        if (i + 1 == kMaxLayers && (next(), !blankLine())) {
            fieldError(key, ioerr::kLayers, fileName, lineNo(), "SLB", rtrim(line.substr(0, 6)));
        }
    }
    for (auto& layer : mi.soil.layers) {
        // Reading the second table writes its depth over layer.SLB, so a copy of the layer is kept
        // to compare with. Both depths come from the same kind of field, so equal texts give equal
        // numbers and an exact comparison works.
        const auto first = layer;
        record(soilSecondLayout(layer));
        // The second table repeats the depths of the first, line for line.
        if (layer.SLB != first.SLB) {
            fieldError(key, ioerr::kLayers, fileName, lineNo(), "SLB", rtrim(line.substr(0, 6)));
        }
        layer.SLB = first.SLB;
    }

    // For this crop the read ends after the soil, and the *CULTIVAR section line is neither read
    // nor required.
    if (mi.cultivars.CR == "FA") return;
    section(sCUL);
    const CultivarLayout group = cultivarLayout(mi.cultivars.CR);
    if (group.count() == 0) return;
    // The coefficients get their full size before any layout is built, because the fields keep
    // pointers to the elements and a later resize could move them.
    mi.cultivar.coef.assign(group.decimals.size(), 0.0f);
    const size_t recs = (group.decimals.size() + group.perRecord - 1) / group.perRecord;
    // Each coefficient within the range of its name (a missing value, as
    // everywhere in this file, is the model's to decide on).
    const auto ranges = cultivarRanges(group.group);
    for (size_t r = 0; r < recs; ++r) {
        Layout l = cultivarRecordLayout(mi.cultivar, group, r);
        for (auto& f : l) f.readDec = 0;  // coefficients are read with free decimals
        record(l);
        const std::string padded = fortio::padTo(line, 256);
        for (const Field& f : l) {
            if (f.kind != Kind::Real) continue;
            // Recovers the number of a coefficient from its address, which gives the right range
            // on the second record too: there the first field points at coefficient perRecord and
            // not at 0. The codes of the first record are text fields and were passed over above.
            const auto k = static_cast<size_t>(std::get<float*>(f.target) - mi.cultivar.coef.data());
            if (isMissing(mi.cultivar.coef[k])) continue;
            checkCoefficient(key, fileName, lineNo(), "coefficient ", ranges, k,
                             std::string_view(padded).substr(static_cast<size_t>(f.col - 1),
                                                             static_cast<size_t>(f.width)),
                             mi.cultivar.coef[k]);
        }
    }
}

// Reads only the first record, through a Units object of its own, so units the caller has open are
// not touched. It returns false when the file cannot be opened or read or a number does not
// convert.
bool readModelInputHeader(const std::string& fileName, MiHeader& header) {
    fortio::Units units;
    if (units.open(kModelInputUnit, fileName, fortio::OpenStatus::Old) != fortio::kOk) return false;
    std::string line;
    if (units.readLine(kModelInputUnit, line) != fortio::kOk) return false;
    // Parses into a local header, because parse() stores fields before it may fail; the caller's
    // header changes only on success.
    MiHeader h;
    if (parse(headerLayout(h), line) != 0) return false;
    header = h;
    return true;
}

}  // namespace simframe
