// The writer of the experiment details file and the checks before a save.
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>

#include "dos/dos.hpp"
#include "expedit/core/files.hpp"
#include "expedit/core/strings.hpp"
#include "expedit/core/xfile.hpp"

namespace expedit {

namespace {

// One line of the file, built field by field in the C formats of its
// layout.  No field ever widens: a 2-column integer holding -99 is written
// blank (it reads back as missing), and a number too wide for its field
// with its decimals is written with fewer.
class Line {
  public:
    // Each building method returns the same Line, so a row is one chain of calls and the order of
    // the calls is the order of the columns. The literal blanks between fields are part of the
    // layout.
    Line& lit(std::string_view s) {
        text_ += s;
        return *this;
    }
    // "%2d"; blank for -99.
    Line& i2(int v) {
        // The test comes before the general format because "%2d" would give the three characters
        // -99 and push the later columns one place to the right. A value of 0 is not missing and
        // is written as " 0".
        if (v == -99) return lit("  ");
        return d(v, 2);
    }
    // "%<w>d".
    Line& d(long v, int w) {
        // The width is a minimum, taken from the argument list by the "*". Unlike i2, this gives
        // -99 no special treatment: in 5 columns it is written as "  -99".
        char buf[32];
        std::snprintf(buf, sizeof buf, "%*ld", w, v);
        return lit(buf);
    }
    // "%<w>.<dec>f"; with `missingWhole`, -99 has no decimals.
    Line& f(float v, int w, int dec, bool missingWhole = false) {
        // With two decimals in 5 columns, -99 would come out as "-99.0", since "-99.00" is one
        // character too long. Dropping the decimals first gives "  -99" instead.
        if (missingWhole && v == -99) dec = 0;
        char buf[64];
        // Each round formats the number again with one decimal less until it fits. For example
        // 12345.6 in 6 columns with one decimal takes 7 characters, so the second round writes "
        // 12346". The loop also ends at 0 decimals, because there is nothing left to drop.
        for (;; --dec) {
            std::snprintf(buf, sizeof buf, "%*.*f", w, dec, static_cast<double>(v));
            if (static_cast<int>(std::string_view(buf).size()) <= w || dec == 0) break;
        }
        return lit(buf);
    }
    // An amount: a whole value without decimals ("%<w>.0f"), any other with
    // the fewest decimals that give it back, as many as fit when none does,
    // so that a fraction typed in a form is not rounded away.
    Line& amount(float v, int w) {
        // Whole numbers leave here, -99 among them, so the search below deals with fractions only.
        if (v == std::floor(v)) return f(v, w, 0);
        char buf[64];
        int dec = 1;
        // In 5 columns this tries 1, 2 and 3 decimals. 0.125 fails as 0.1 and 0.12 and is found at
        // 0.125. 12.345 is already too wide at 3 decimals, so it goes back to 2. 0.1234 matches
        // none, leaves the loop with 4 decimals, and f() then cuts it to 0.123.
        for (; dec < w - 1; ++dec) {
            std::snprintf(buf, sizeof buf, "%*.*f", w, dec, static_cast<double>(v));
            if (static_cast<int>(std::string_view(buf).size()) > w) {
                --dec;
                break;
            }
            // The text is read back as a float, not a double, so that it is compared at the
            // precision of the stored value. A stored 0.1 matches "0.1" here, although its double
            // value differs from the double 0.1.
            if (std::strtof(buf, nullptr) == v) break;
        }
        return f(v, w, std::max(dec, 0));
    }
    // "%-<w>s" (left) or "%<w>s".
    Line& s(std::string_view v, int w, bool left = true) {
        // The subtraction is done only when the value is shorter than the field, as both sizes are
        // unsigned and would wrap around. A value longer than w is not cut, so the columns hold
        // only while the text fits its field.
        const auto pad = v.size() < static_cast<std::size_t>(w)
                             ? std::string(static_cast<std::size_t>(w) - v.size(), ' ')
                             : std::string();
        if (left) return lit(v).lit(pad);
        return lit(pad).lit(v);
    }
    // Takes a fixed-size text through its view and leaves the padding to the overload above.
    template <std::size_t N>
    Line& s(const Text<N>& v, int w, bool left = true) {
        return s(v.view(), w, left);
    }
    const std::string& str() const { return text_; }

  private:
    std::string text_;
};

// Collects the rows of the file in one string and ends each with a newline. Nothing reaches the
// disk from here: makeFileX passes the finished text on in one piece.
class Writer {
  public:
    void line(const Line& l) { out_ += l.str() + "\n"; }
    void line(std::string_view l) {
        out_ += l;
        out_ += "\n";
    }
    // Gives out the string itself rather than a copy, which lets fileXText move the result out at
    // the end.
    std::string& text() { return out_; }

  private:
    std::string out_;
};

// Writes the general section from those parts that are present. When the three texts are blank,
// PAREA is -99 and there are no notes, the section leaves no trace, not even its title.
void writeGeneral(Writer& w, const fileX& x) {
    bool opened = false;
    // Each part calls this just before its first row, and the flag makes the title appear once,
    // ahead of whichever part happens to come first.
    const auto open = [&] {
        if (opened) return;
        w.line("");
        w.line("*GENERAL");
        opened = true;
    };
    const std::pair<std::string_view, const Text<75>*> texts[] = {
        {"@PEOPLE", &x.people}, {"@ADDRESS", &x.address}, {"@SITE", &x.site}};
    for (const auto& [header, t] : texts) {
        if (isBlank(t->view())) continue;
        open();
        w.line(header);
        w.line(Line().lit(" ").lit(t->view()));
    }
    // PAREA alone decides whether the plot row is written. When it is -99 the other plot values
    // are left out with it, and when it is set they are written even where they are missing
    // themselves.
    if (x.PAREA != -99) {
        open();
        w.line("@ PAREA  PRNO  PLEN  PLDR  PLSP  PLAY HAREA  HRNO  HLEN HARM...........");
        w.line(Line()
                   .lit(" ").f(x.PAREA, 6, 1)
                   .lit(" ").d(x.PRNO, 5)
                   .lit(" ").f(x.PLEN, 5, 1)
                   .lit(" ").d(x.PLDR, 5)
                   .lit(" ").d(x.PLSP, 5)
                   .lit(" ").s(x.PLAY, 5)
                   .lit(" ").f(x.HAREA, 5, 1)
                   .lit(" ").d(x.HRNO, 5)
                   .lit(" ").f(x.HLEN, 5, 1)
                   .lit(" ").s(x.HARM, 15));
    }
    if (!x.notes.empty()) {
        open();
        w.line("@NOTES");
        // Each note becomes a row of its own, in list order, with a blank in column 1 as in the
        // rows of the texts above.
        for (const note& n : x.notes) w.line(Line().lit(" ").lit(n.line.view()));
    }
}

void section(Writer& w, std::string_view title) {
    w.line("");
    w.line(title);
}

// Writes one level as a series of tables of one row each. The level number and a label fill
// columns 1-14 of each row, and the fields that follow take 6 columns each, apart from SNAME, to
// stand under the 5-letter headings.
void writeSimLevel(Writer& w, const simLv& s) {
    // The level takes 2 columns, then come a blank and 11 columns of label, which makes 14. The
    // level number is repeated in each row because the rows of a level carry nothing else that
    // ties them together.
    const auto head = [&](const Text<11>& label) {
        Line l;
        l.i2(s.level).lit(" ").s(label, 11);
        return l;
    };
    // Five blanks and one letter make a 6-column field with the letter under the last letter of
    // its heading. The line is taken by reference, so callers need a named Line and cannot pass
    // the result of head() directly.
    const auto letters = [](Line& l, std::initializer_list<const Text<1>*> fields) {
        for (const Text<1>* f : fields) l.lit("     ").s(*f, 1);
    };
    w.line("");
    w.line("@N GENERAL     NYERS NREPS START SDATE RSEED SNAME....................");
    // The kept text is added without a blank of its own, directly after SNAME, so it starts at
    // column 71. A change to a width before it would move it.
    w.line(head(s.labelGeneral)
               .lit("    ").i2(s.NYERS)
               .lit("    ").i2(s.NREPS)
               .lit("     ").s(s.START, 1)
               .lit(" ").s(s.SDATE, 5)
               .lit(" ").d(s.RSEED, 5)
               .lit(" ").s(s.SNAME, 25)
               .lit(s.keptGeneral.view()));
    w.line("@N OPTIONS     WATER NITRO SYMBI PHOSP POTAS DISES  CHEM  TILL");
    Line options = head(s.labelOptions);
    letters(options, {&s.WATER, &s.NITRO, &s.SYMBI, &s.PHOSP, &s.POTAS, &s.DISES, &s.CHEM,
                      &s.TILL});
    w.line(options);
    w.line("@N METHODS     WTHER INCON LIGHT EVAPO INFIL PHOTO HYDRO");
    Line methods = head(s.labelMethods);
    letters(methods, {&s.WTHER, &s.INCON, &s.LIGHT, &s.EVAPO, &s.INFIL, &s.PHOTO, &s.HYDRO});
    // The seven method letters end at column 56, and the kept text follows at once from column 57.
    w.line(methods.lit(s.keptMethods.view()));
    w.line("@N MANAGEMENT  PLANT IRRIG FERTI RESID HARVS");
    Line management = head(s.labelManagement);
    letters(management, {&s.PLANT, &s.IRRIG, &s.FERTI, &s.RESID, &s.HARVS});
    w.line(management);
    w.line("@N OUTPUTS     FNAME OVVEW SUMRY FROPT GROUT CAOUT WAOUT NIOUT MIOUT DIOUT  LONG "
           "CHOUT OPOUT");
    Line outputs = head(s.labelOutputs);
    letters(outputs, {&s.FNAME, &s.OVVEW, &s.SUMRY});
    // FROPT is a number among letters, so the letters are written in two groups around it. Four
    // blanks and 2 digits give the same 6 columns as a letter field.
    outputs.lit("    ").i2(s.FROPT);
    letters(outputs, {&s.GROUT, &s.CAOUT, &s.WAOUT, &s.NIOUT, &s.MIOUT, &s.DIOUT, &s.LONG,
                      &s.CHOUT, &s.OPOUT});
    w.line(outputs);
    w.line("");
    w.line("@  AUTOMATIC MANAGEMENT");
    w.line("@N PLANTING    PFRST PLAST PH2OL PH2OU PH2OD PSTMX PSTMN");
    w.line(head(s.labelPlanting)
               .lit(" ").s(s.PFRST, 5)
               .lit(" ").s(s.PLAST, 5)
               .lit(" ").f(s.PH2OL, 5, 0)
               .lit(" ").f(s.PH2OU, 5, 0)
               .lit(" ").f(s.PH2OD, 5, 0)
               .lit(" ").f(s.PSTMX, 5, 0)
               .lit(" ").f(s.PSTMN, 5, 0));
    w.line("@N IRRIGATION  IMDEP ITHRL ITHRU IROFF IMETH IRAMT IREFF");
    // IRAMT goes through amount(), so 12.5 stays 12.5, while the depths and limits beside it are
    // rounded to whole numbers.
    w.line(head(s.labelIrrigation)
               .lit(" ").f(s.IMDEP, 5, 0)
               .lit(" ").f(s.ITHRL, 5, 0)
               .lit(" ").f(s.ITHRU, 5, 0)
               .lit(" ").s(s.IROFF, 5)
               .lit(" ").s(s.IMETH, 5)
               .lit(" ").amount(s.IRAMT, 5)
               .lit(" ").f(s.IREFF, 5, 2, true));
    w.line("@N NITROGEN    NMDEP NMTHR NAMNT NCODE NAOFF");
    w.line(head(s.labelNitrogen)
               .lit(" ").f(s.NMDEP, 5, 0)
               .lit(" ").f(s.NMTHR, 5, 0)
               .lit(" ").amount(s.NAMNT, 5)
               .lit(" ").s(s.NCODE, 5)
               .lit(" ").s(s.NAOFF, 5));
    w.line("@N RESIDUES    RIPCN RTIME RIDEP");
    // RTIME is an integer written by d() in 5 columns, so a missing value shows as -99 here and
    // not as blanks, unlike the integers written by i2().
    w.line(head(s.labelResidues)
               .lit(" ").f(s.RIPCN, 5, 0)
               .lit(" ").d(s.RTIME, 5)
               .lit(" ").f(s.RIDEP, 5, 0));
    w.line("@N HARVEST     HFRST HLAST HPCNP HPCNR");
    w.line(head(s.labelHarvest)
               .lit(" ").d(s.HFRST, 5)
               .lit(" ").s(s.HLAST, 5)
               .lit(" ").f(s.HPCNP, 5, 0)
               .lit(" ").f(s.HPCNR, 5, 0));
}

}  // namespace

// Builds the whole file as text, leaving out each section whose list is empty. The experiment is
// not const because the rice flags of its irrigation levels are set anew on the way. Treatments
// therefore have to be handled before the irrigation section, which reads those flags to choose
// its columns.
std::string fileXText(fileX& x) {
    Writer w;
    // The title takes 14 columns, the code 8 and the group 2, so the group starts at column 23 and
    // the name at column 26 even when the code is shorter than 8 characters.
    w.line(Line()
               .lit("*EXP.DETAILS: ")
               .s(x.exptCode, 8)
               .s(x.cropGroup, 2)
               .lit(" ")
               .s(x.exptName, 60));
    writeGeneral(w, x);

    if (!x.trts.empty()) {
        // A level holds the rice flag when a rice treatment uses it.
        for (irrLv& lv : x.irrs) lv.rice = 0;
        section(w, "*TREATMENTS                        -------------FACTOR LEVELS------------");
        w.line("@N R O C TNAME.................... CU FL SA IC MP MI MF MR MC MT ME MH SM");
        for (const trt& t : x.trts) {
            // A treatment with MI 0 points to no irrigation level, so there is nothing to mark and
            // its crop is not looked up.
            if (t.MI != 0 && getCrop(x, t) == "RI") markit(x, t.MI, true);
            Line l;
            // The four numbers stand side by side in 2 columns each, with no blank between them:
            // 1, 1, 0, 0 gives " 1 1 0 0".
            l.i2(t.N).i2(t.R).i2(t.O).i2(t.C).lit(" ").s(t.TNAME, 25);
            // The order here must follow the heading row above. The members also need one common
            // type, as the type of a braced list cannot be deduced from mixed ones.
            for (int16_t v : {t.CU, t.FL, t.SA, t.IC, t.MP, t.MI, t.MF, t.MR, t.MC, t.MT, t.ME,
                              t.MH, t.SM})
                l.lit(" ").i2(v);
            w.line(l);
        }
    }
    if (!x.cults.empty()) {
        section(w, "*CULTIVARS");
        w.line("@C CR INGENO CNAME");
        // CR is set to the right of its 2 columns, so a single character would stand in the second
        // one. The other texts of the row start at the left.
        for (const cultivar& c : x.cults)
            w.line(Line()
                       .i2(c.level)
                       .lit(" ").s(c.CR, 2, false)
                       .lit(" ").s(c.INGENO, 6)
                       .lit(" ").s(c.CNAME, 20));
    }
    if (!x.flds.empty()) {
        section(w, "*FIELDS");
        w.line("@L ID_FIELD WSTA....  FLSA  FLOB  FLDT  FLDD  FLDS  FLST SLTX   SLDP ID_SOIL");
        for (const field& f : x.flds)
            w.line(Line()
                       .i2(f.level)
                       .lit(" ").s(f.ID_FIELD, 8)
                       .lit(" ").s(f.WSTA, 8)
                       .lit(" ").f(f.FLSA, 5, 1)
                       .lit(" ").f(f.FLOB, 5, 0)
                       .lit(" ").s(f.FLDT, 5)
                       .lit(" ").f(f.FLDD, 5, 0)
                       .lit(" ").f(f.FLDS, 5, 0)
                       .lit(" ").s(f.FLST, 5)
                       .lit(" ").s(f.SLTX, 5)
                       .lit(" ").f(f.SLDP, 5, 0)
                       .lit(" ").s(f.ID_SOIL, 10));
        w.line("@L ...........XCRD ...........YCRD .....ELEV .............AREA .SLEN .FLWR .SLAS");
        // The fields are gone through a second time because their values are split over two
        // tables. The first table is complete before this one begins, and the level number joins
        // the two rows of a field.
        for (const field& f : x.flds)
            w.line(Line()
                       .i2(f.level)
                       .lit(" ").f(f.XCRD, 15, 5)
                       .lit(" ").f(f.YCRD, 15, 5)
                       .lit(" ").f(f.ELEV, 9, 2)
                       .lit(" ").f(f.AREA, 17, 1)
                       .lit(" ").f(f.SLEN, 5, 0)
                       .lit(" ").f(f.FLWR, 5, 1)
                       .lit(" ").f(f.SLAS, 5, 1));
    }
    if (!x.soils.empty()) {
        section(w, "*SOIL ANALYSIS");
        for (const soilA& a : x.soils) {
            // The heading is repeated for each level, since the layer table of the level before
            // may stand in between.
            w.line("@A SADAT  SMHB  SMPX  SMKE");
            w.line(Line()
                       .i2(a.level)
                       .lit(" ").s(a.SADAT, 5)
                       .lit(" ").s(a.SMHB, 5)
                       .lit(" ").s(a.SMPX, 5)
                       .lit(" ").s(a.SMKE, 5));
            // Without layers the level ends after its own row, so no layer heading is left with
            // nothing below it.
            if (a.layers.empty()) continue;
            w.line("@A  SABL  SADM  SAOC  SANI  SAHW  SAHB  SAEX  SAKE");
            // The layers carry the level number of their analysis, not a number of their own;
            // their order in the list is their order in the file.
            for (const soilLayer& l : a.layers)
                w.line(Line()
                           .i2(a.level)
                           .lit(" ").f(l.SABL, 5, 0)
                           .lit(" ").f(l.SADM, 5, 2, true)
                           .lit(" ").f(l.SAOC, 5, 2, true)
                           .lit(" ").f(l.SANI, 5, 2, true)
                           .lit(" ").f(l.SAHW, 5, 1)
                           .lit(" ").f(l.SAHB, 5, 1)
                           .lit(" ").f(l.SAEX, 5, 1)
                           .lit(" ").f(l.SAKE, 5, 1));
        }
    }
    if (!x.inits.empty()) {
        section(w, "*INITIAL CONDITIONS");
        for (const initC& c : x.inits) {
            w.line("@C   PCR ICDAT  ICRT  ICND  ICRN  ICRE  ICWD ICRES ICREN ICREP ICRIP ICRID");
            // The fields with two decimals ask for -99 without decimals. Those with one decimal
            // need no such care, as "-99.0" just fills 5 columns.
            w.line(Line()
                       .i2(c.level)
                       .lit(" ").s(c.PCR, 5, false)
                       .lit(" ").s(c.ICDAT, 5)
                       .lit(" ").f(c.ICRT, 5, 0)
                       .lit(" ").f(c.ICND, 5, 0)
                       .lit(" ").f(c.ICRN, 5, 2, true)
                       .lit(" ").f(c.ICRE, 5, 2, true)
                       .lit(" ").f(c.ICWD, 5, 1)
                       .lit(" ").f(c.ICRES, 5, 0)
                       .lit(" ").f(c.ICREN, 5, 2, true)
                       .lit(" ").f(c.ICREP, 5, 2, true)
                       .lit(" ").f(c.ICRIP, 5, 0)
                       .lit(" ").f(c.ICRID, 5, 0));
            if (c.layers.empty()) continue;
            w.line("@C  ICBL  SH2O  SNH4  SNO3");
            for (const initLayer& l : c.layers)
                w.line(Line()
                           .i2(c.level)
                           .lit(" ").f(l.ICBL, 5, 0)
                           .lit(" ").f(l.SH2O, 5, 3, true)
                           .lit(" ").f(l.SNH4, 5, 1)
                           .lit(" ").f(l.SNO3, 5, 1));
        }
    }
    if (!x.plts.empty()) {
        section(w, "*PLANTING DETAILS");
        w.line("@P PDATE EDATE  PPOP  PPOE  PLME  PLDS  PLRS  PLRD  PLDP  PLWT  PAGE  PENV  PLPH  "
               "SPRL");
        for (const pltLv& p : x.plts) {
            // Fourteen fields of 6 columns after the 2-column level end at column 86. The kept
            // text added below relies on that sum to land on column 87.
            Line l;
            l.i2(p.level)
                .lit(" ").s(p.PDATE, 5)
                .lit(" ").s(p.EDATE, 5)
                .lit(" ").f(p.PPOP, 5, 1)
                .lit(" ").f(p.PPOE, 5, 1)
                .lit(" ").s(p.PLME, 5, false)
                .lit(" ").s(p.PLDS, 5, false)
                .lit(" ").f(p.PLRS, 5, 0)
                .lit(" ").f(p.PLRD, 5, 0)
                .lit(" ").f(p.PLDP, 5, 1)
                .lit(" ").f(p.PLWT, 5, 0)
                .lit(" ").f(p.PAGE, 5, 0)
                .lit(" ").f(p.PENV, 5, 1)
                .lit(" ").f(p.PLPH, 5, 1)
                .lit(" ").f(p.SPRL, 5, 1);
            // Columns 87-110 as they were read.
            w.line(l.lit(p.kept.view()));
        }
    }
    if (!x.irrs.empty()) {
        section(w, "*IRRIGATION AND WATER MANAGEMENT");
        for (const irrLv& lv : x.irrs) {
            w.line("@I  EFIR  IDEP  ITHR  IEPT  IOFF  IAME  IAMT");
            w.line(Line()
                       .i2(lv.level)
                       .lit(" ").f(lv.EFIR, 5, 2, true)
                       .lit(" ").f(lv.IDEP, 5, 0)
                       .lit(" ").f(lv.ITHR, 5, 0)
                       .lit(" ").f(lv.IEPT, 5, 0)
                       .lit(" ").s(lv.IOFF, 5)
                       .lit(" ").s(lv.IAME, 5)
                       .lit(" ").amount(lv.IAMT, 5));
            if (lv.events.empty()) continue;
            // The heading and the rows below test the same flag, so the IIRV column is present in
            // both or in neither. The flag was settled in the treatment loop.
            w.line(lv.rice ? "@I IDATE  IROP IRVAL  IIRV" : "@I IDATE  IROP IRVAL");
            for (const irrLayer& e : lv.events) {
                Line l;
                l.i2(lv.level)
                    .lit(" ").s(e.IDATE, 5)
                    .lit(" ").s(e.IROP, 5)
                    .lit(" ").amount(e.IRVAL, 5);
                // Four blanks and a 2-column integer keep IIRV in step with the 6-column fields,
                // and -99 leaves it blank.
                if (lv.rice) l.lit("    ").i2(e.IIRV);
                w.line(l);
            }
        }
    }
    if (!x.ferts.empty()) {
        section(w, "*FERTILIZERS (INORGANIC)");
        w.line("@F FDATE  FMCD  FACD  FDEP  FAMN  FAMP  FAMK  FAMC  FAMO  FOCD");
        // One heading serves all levels here, and each entry repeats the number of its level. A
        // level without entries therefore gives no row. Residues, chemicals, tillage and
        // environment are written in the same way.
        for (const fertLv& lv : x.ferts)
            for (const fertLayer& e : lv.entries)
                w.line(Line()
                           .i2(lv.level)
                           .lit(" ").s(e.FDATE, 5)
                           .lit(" ").s(e.FMCD, 5)
                           .lit(" ").s(e.FACD, 5)
                           .lit(" ").f(e.FDEP, 5, 0)
                           .lit(" ").amount(e.FAMN, 5)
                           .lit(" ").amount(e.FAMP, 5)
                           .lit(" ").amount(e.FAMK, 5)
                           .lit(" ").amount(e.FAMC, 5)
                           .lit(" ").amount(e.FAMO, 5)
                           .lit(" ").s(e.FOCD, 5));
    }
    if (!x.resis.empty()) {
        section(w, "*RESIDUES AND OTHER ORGANIC MATERIALS");
        w.line("@R RDATE  RCOD  RAMT  RESN  RESP  RESK  RINP  RDEP  RMET");
        for (const resiLv& lv : x.resis)
            for (const resiLayer& e : lv.entries)
                w.line(Line()
                           .i2(lv.level)
                           .lit(" ").s(e.RDATE, 5)
                           .lit(" ").s(e.RCOD, 5)
                           .lit(" ").amount(e.RAMT, 5)
                           .lit(" ").f(e.RESN, 5, 2, true)
                           .lit(" ").f(e.RESP, 5, 2, true)
                           .lit(" ").f(e.RESK, 5, 2, true)
                           .lit(" ").f(e.RINP, 5, 0)
                           .lit(" ").f(e.RDEP, 5, 0)
                           .lit(" ").s(e.RMET, 5));
    }
    if (!x.chems.empty()) {
        section(w, "*CHEMICAL APPLICATIONS");
        w.line("@C CDATE CHCOD CHAMT  CHME CHDEP   CHT");
        // The level and six fields of 6 columns end at column 38, which is where the kept text has
        // to be joined on.
        for (const chemLv& lv : x.chems)
            for (const chemLayer& e : lv.entries)
                // Columns 39-80 (the text of the line) as they were read.
                w.line(Line()
                           .i2(lv.level)
                           .lit(" ").s(e.CDATE, 5)
                           .lit(" ").s(e.CHCOD, 5)
                           .lit(" ").f(e.CHAMT, 5, 2, true)
                           .lit(" ").s(e.CHME, 5)
                           .lit(" ").f(e.CHDEP, 5, 0)
                           .lit(" ").s(e.CHT, 5)
                           .lit(e.kept.view()));
    }
    if (!x.tills.empty()) {
        section(w, "*TILLAGE AND ROTATIONS");
        w.line("@T TDATE TIMPL  TDEP");
        for (const tillLv& lv : x.tills)
            for (const tillLayer& e : lv.entries)
                w.line(Line()
                           .i2(lv.level)
                           .lit(" ").s(e.TDATE, 5)
                           .lit(" ").s(e.TIMPL, 5)
                           .lit(" ").f(e.TDEP, 5, 0));
    }
    if (!x.envs.empty()) {
        section(w, "*ENVIRONMENTAL MODIFICATIONS");
        w.line("@E ODATE EDAY  ERAD  EMAX  EMIN  ERAIN  ECO2  EDEW EWIND");
        for (const envLv& lv : x.envs)
            for (const envLayer& e : lv.entries)
                w.line(Line()
                           .i2(lv.level)
                           .lit(" ").s(e.ODATE, 5)
                           .lit(" ").s(e.EDAYc, 1).f(e.EDAY, 4, 1)
                           .lit(" ").s(e.ERADc, 1).f(e.ERAD, 4, 1)
                           .lit(" ").s(e.EMAXc, 1).f(e.EMAX, 4, 1)
                           .lit(" ").s(e.EMINc, 1).f(e.EMIN, 4, 1)
                           .lit(" ").s(e.ERAINc, 1).f(e.ERAIN, 4, 1)
                           .lit(" ").s(e.ECO2c, 1).f(e.ECO2, 4, 0)
                           .lit(" ").s(e.EDEWc, 1).f(e.EDEW, 4, 1)
                           .lit(" ").s(e.EWINDc, 1).f(e.EWIND, 4, 1));
    }
    if (!x.harvs.empty()) {
        section(w, "*HARVEST DETAILS");
        w.line("@H HDATE  HSTG  HCOM HSIZE   HPC  HBPC");
        for (const harvLv& h : x.harvs)
            w.line(Line()
                       .i2(h.level)
                       .lit(" ").s(h.HDATE, 5)
                       .lit(" ").s(h.HSTG, 5)
                       .lit(" ").s(h.HCOM, 5)
                       .lit(" ").s(h.HSIZE, 5)
                       .lit(" ").f(h.HPC, 5, 1)
                       .lit(" ").f(h.HBPC, 5, 1));
    }
    if (!x.simCs.empty()) {
        section(w, "*SIMULATION CONTROLS");
        for (const simLv& s : x.simCs) writeSimLevel(w, s);
    }
    const std::pair<std::string_view, const Text<75>*> info[] = {{"@WEATHER", &x.wthInfo},
                                                                  {"@SOIL", &x.soilInfo},
                                                                  {"@GENOTYPE", &x.genoInfo},
                                                                  {"@EXPERIMENT", &x.exptInfo}};
    bool anyInfo = false;
    // The texts are looked at once before anything is written, so that the section title does not
    // appear when all four are blank.
    for (const auto& [label, t] : info) anyInfo = anyInfo || !isBlank(t->view());
    if (anyInfo) {
        section(w, "*FILE INFORMATION");
        for (const auto& [label, t] : info) {
            if (isBlank(t->view())) continue;
            w.line(label);
            w.line(t->view());
        }
    }
    w.line("");
    // The writer is local and not used again, so its string is moved out. As text() returns a
    // reference, a plain return would copy the whole file.
    return std::move(w.text());
}

namespace {

// The DOS name of a file of the directory `dir` (the current one when empty).
std::string inDir(const std::filesystem::path& dir, std::string_view name) {
    // A name that is itself an absolute path would replace the directory when joined by "/".
    // makeFileX checks the name with leavesDirectory before it gets here, and need2saveX passes
    // constants.
    return dir.empty() ? std::string(name) : (dir / std::string(name)).string();
}

}  // namespace

// Returns 1 when the file was written and 0 after reporting an error. It does not call checkFileX
// or validXName, so those checks are up to the caller.
int makeFileX(fileX& x, std::string_view fileName, Reporter& rep, const std::filesystem::path& dir) {
    // The text is built before the name is looked at, so the rice flags in x are renewed even when
    // the save is then refused.
    const std::string text = fileXText(x);
    // The order matters: the path is resolved and the file replaced only after the name has passed
    // both tests. A refused name and a failed write give the same message.
    if (leavesDirectory(fileName) || isBlank(fileName) ||
        !replaceFile(dos::resolveForWrite(inDir(dir, fileName)), text)) {
        rep.error("Unable to open experiment file : " + std::string(fileName) + " for output.");
        return 0;
    }
    return 1;
}

bool checkFileX(const fileX& x, Reporter& rep) {
    // Without treatments there is nothing to check one by one, so this single message is the whole
    // result.
    if (x.trts.empty()) {
        rep.error("No Treatments in File X");
        return false;
    }
    bool ok = true;
    // Reports and goes on instead of returning, so one call lists the faults of all treatments. A
    // treatment with CU 0 and SM 0 gives two messages, each with its four numbers, such as "# 1  1
    // 0  0".
    const auto fault = [&](const char* what, const trt& t) {
        char buf[96];
        std::snprintf(buf, sizeof buf, "No %s defined in Trt #%2d %2d %2d %2d", what, t.N, t.R,
                      t.O, t.C);
        rep.error(buf);
        ok = false;
    };
    for (const trt& t : x.trts) {
        if (t.CU == 0) fault("Cultivar", t);
        if (t.FL == 0) fault("Field", t);
        if (t.SM == 0) fault("Simulation Control", t);
    }
    return ok;
}

int validXName(std::string_view name, Reporter& rep) {
    // Returns 0 so that a test can report and leave in one statement.
    const auto fail = [&](const char* message) {
        rep.error(message);
        return 0;
    };
    if (isBlank(name)) return fail("Blank file name.");
    if (name.find(' ') != std::string_view::npos) return fail("Blank space(s) in file name.");
    // A name of dots alone has to stop here. Further down, find_first_not_of would return npos for
    // it, and substr would throw.
    if (name.find_first_not_of('.') == std::string_view::npos)
        return fail("No extension in file name.");
    // A name that would reach outside the data directory is no file name.
    if (leavesDirectory(name)) return fail("Not a valid file name.");
    // Leading dots are skipped and the part up to the next dot is taken, or the rest of the name
    // if there is none. "ABCD0101.XYZ" gives "ABCD0101", whose 8 characters pass; "..ABC.XYZ"
    // gives "ABC" and is refused. There is no upper limit.
    std::string_view first = name.substr(name.find_first_not_of('.'));
    first = first.substr(0, first.find('.'));
    std::string part(first);
    trim(part);
    if (part.size() < 8) return fail("Not a valid file name.");
    return 1;
}

// Tells whether the report copy differs from the saved copy. False can mean that they agree, but
// also that no comparison was possible: silently when the report copy is missing or cannot be
// opened, with a message when it is the saved copy.
bool need2saveX(Reporter& rep, const std::filesystem::path& dir) {
    const auto report = dos::findExisting(inDir(dir, kReportCopy));
    if (!report) return false;
    // Both files are opened in binary mode, so a carriage return at the end of a line counts as
    // part of it in the comparison.
    std::ifstream a(*report, std::ios::binary);
    if (!a) return false;
    const auto saved = dos::findExisting(inDir(dir, kSavedCopy));
    std::ifstream b;
    if (saved) b.open(*saved, std::ios::binary);
    // Both tests are needed: a stream that was never opened is not in a failed state, so !b alone
    // would not notice a missing saved copy.
    if (!saved || !b) {
        rep.error("Unable to open FILEX.CMP in need2saveX().");
        return false;
    }
    // Lines are compared up to 253 characters.
    for (;;) {
        // Both files are read in each round before either result is tested, which keeps them on
        // the same line number.
        std::string la, lb;
        const bool ga = static_cast<bool>(std::getline(a, la));
        const bool gb = static_cast<bool>(std::getline(b, lb));
        // One file has ended before the other, so the longer one has extra lines. If both end in
        // the same round, no difference was found. A missing newline after the last line does not
        // count, as getline still returns that line.
        if (ga != gb) return true;
        if (!ga) return false;
        if (la.substr(0, 253) != lb.substr(0, 253)) return true;
    }
}

}  // namespace expedit
