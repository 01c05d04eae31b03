/*
 * Builds the text that reviews one treatment: its own line, a section for each factor level it
 * names, the simulation controls and the file information. trtReportText fills a local Report,
 * sending fixed headings through text and data lines through row. For each factor, levelOf looks
 * up the treatment's number in the matching list of the experiment, and a null result drops the
 * whole section. Column widths live both in the heading strings and in the printf formats, so the
 * two have to be changed together. The experiment and the treatment are only read.
 */
#include "expedit/core/trtreport.hpp"

#include <cstdarg>
#include <cstdio>

#include "expedit/core/strings.hpp"

namespace expedit {

namespace {

// A line in printf form, ended by a line feed.
class Report {
  public:
    // Adds the string as it stands, so a heading has to bring its own line feeds, unlike a line
    // given to row.
    void text(const char* s) { out_ += s; }
    // The attribute lets GCC and Clang check the arguments against the format. Its numbers are 2
    // and 3 because the implicit object pointer counts as argument 1. Text fields have to be
    // passed as C strings, since a variadic call cannot take them as objects.
    __attribute__((format(printf, 2, 3))) void row(const char* format, ...) {
        // vsnprintf cuts a longer line to 511 characters and still terminates it. The line feed is
        // appended separately, so even a cut line ends properly.
        char buf[512];
        va_list ap;
        va_start(ap, format);
        std::vsnprintf(buf, sizeof buf, format, ap);
        va_end(ap);
        out_ += buf;
        out_ += '\n';
    }
    // Gives a mutable reference so that trtReportText can move the finished text out.
    std::string& str() { return out_; }

  private:
    std::string out_;
};

// Works for the list of any factor whose type has a level member. The first match wins, and
// nullptr means that no level bears the number. The pointer leads into the caller's list, so it
// holds only while that element exists.
template <class Level>
const Level* levelOf(const std::list<Level>& levels, int16_t number) {
    for (const Level& l : levels) {
        if (l.level == number) return &l;
    }
    return nullptr;
}

// Shortens the passing of one-letter codes to row. An empty code gives "", which %1s pads to one
// blank, so the columns after it stay in place.
const char* c(const Text<1>& t) {
    return t.c_str();
}

// Writes the ten rows of one simulation control level, each under its own heading and each
// repeating the level number in columns 1-2. The label takes 11 columns from column 4 on.
void simulationControls(Report& r, const simLv& s) {
    const int n = s.level;
    r.text("@N GENERAL     NYERS NREPS START SDATE RSEED SNAME....................\n");
    r.row("%2d %-11s    %2d    %2d     %1s %-5s %5d %-25s", n, s.labelGeneral.c_str(), s.NYERS, s.NREPS,
          c(s.START), s.SDATE.c_str(), s.RSEED, s.SNAME.c_str());
    r.text("@N OPTIONS     WATER NITRO SYMBI PHOSP POTAS DISES  CHEM  TILL\n");
    // Five blanks and one letter make a step of six columns, which puts each code under the last
    // letter of its five-letter heading: WATER ends in column 20, NITRO in column 26.
    r.row("%2d %-11s     %1s     %1s     %1s     %1s     %1s     %1s     %1s     %1s", n,
          s.labelOptions.c_str(), c(s.WATER), c(s.NITRO), c(s.SYMBI), c(s.PHOSP), c(s.POTAS), c(s.DISES),
          c(s.CHEM), c(s.TILL));
    r.text("@N METHODS     WTHER INCON LIGHT EVAPO INFIL PHOTO HYDRO\n");
    r.row("%2d %-11s     %1s     %1s     %1s     %1s     %1s     %1s     %1s", n, s.labelMethods.c_str(),
          c(s.WTHER), c(s.INCON), c(s.LIGHT), c(s.EVAPO), c(s.INFIL), c(s.PHOTO), c(s.HYDRO));
    r.text("@N MANAGEMENT  PLANT IRRIG FERTI RESID HARVS\n");
    r.row("%2d %-11s     %1s     %1s     %1s     %1s     %1s", n, s.labelManagement.c_str(), c(s.PLANT),
          c(s.IRRIG), c(s.FERTI), c(s.RESID), c(s.HARVS));
    r.text("@N OUTPUTS     FNAME OVVEW SUMRY FROPT GROUT CAOUT WAOUT NIOUT MIOUT DIOUT  LONG CHOUT OPOUT\n");
    // FROPT is a two-digit number among letters, so it has four blanks before it instead of five
    // and the step of six columns is kept.
    r.row("%2d %-11s     %1s     %1s     %1s    %2d     %1s     %1s     %1s     %1s     %1s     %1s     %1s     %1s"
          "     %1s",
          n, s.labelOutputs.c_str(), c(s.FNAME), c(s.OVVEW), c(s.SUMRY), s.FROPT, c(s.GROUT), c(s.CAOUT),
          c(s.WAOUT), c(s.NIOUT), c(s.MIOUT), c(s.DIOUT), c(s.LONG), c(s.CHOUT), c(s.OPOUT));
    r.text("\n@  AUTOMATIC MANAGEMENT\n");
    r.text("@N PLANTING   PFIRST PLAST PH2OL PH2OU PH2OD PSTMX PSTMN\n");
    r.row("%2d %-11s %-5s %-5s %5.0f %5.0f %5.0f %5.0f %5.0f", n, s.labelPlanting.c_str(), s.PFRST.c_str(),
          s.PLAST.c_str(), double(s.PH2OL), double(s.PH2OU), double(s.PH2OD), double(s.PSTMX), double(s.PSTMN));
    r.text("@N IRRIGATION  IMDEP ITHRL ITHRU IROFF IMETH IRAMT IREFF\n");
    // %6.2f follows the previous field without a blank because its sixth column serves as the gap:
    // 0.75 prints as "  0.75".
    r.row("%2d %-11s %5.0f %5.0f %5.0f %-5s %-5s %5.0f%6.2f", n, s.labelIrrigation.c_str(), double(s.IMDEP),
          double(s.ITHRL), double(s.ITHRU), s.IROFF.c_str(), s.IMETH.c_str(), double(s.IRAMT), double(s.IREFF));
    r.text("@N NITROGEN    NMDEP NMTHR NAMNT NCODE NAOFF\n");
    r.row("%2d %-11s %5.0f %5.0f %5.0f %-5s %-5s", n, s.labelNitrogen.c_str(), double(s.NMDEP), double(s.NMTHR),
          double(s.NAMNT), s.NCODE.c_str(), s.NAOFF.c_str());
    r.text("@N RESIDUES    RIPCN RTIME RIDEP\n");
    r.row("%2d %-11s %5.0f %5d %5.0f", n, s.labelResidues.c_str(), double(s.RIPCN), s.RTIME, double(s.RIDEP));
    r.text("@N HARVEST    HFIRST HLAST HPCNP HPCNR\n");
    r.row("%2d %-11s %5d %-5s %5.1f %5.1f", n, s.labelHarvest.c_str(), static_cast<int>(s.HFRST),
          s.HLAST.c_str(), double(s.HPCNP), double(s.HPCNR));
}

}  // namespace

// The sections come in a fixed order, whatever order the experiment was read in. A level number
// without a matching level leaves out its section without any message.
std::string trtReportText(const fileX& x, const trt& t) {
    Report r;
    r.text("\nCURRENT TREATMENT\n");
    r.text("@N R O C TNAME.................... CU FL SA IC MP MI MF MR MC MT ME MH SM\n");
    // N, R, O and C stand two columns wide with no blank between: 1, 1, 0, 0 prints as " 1 1 0 0".
    // The 13 level numbers after the name follow the order of the heading.
    r.row("%2d%2d%2d%2d %-25s %2d %2d %2d %2d %2d %2d %2d %2d %2d %2d %2d %2d %2d", t.N, t.R, t.O, t.C,
          t.TNAME.c_str(), t.CU, t.FL, t.SA, t.IC, t.MP, t.MI, t.MF, t.MR, t.MC, t.MT, t.ME, t.MH, t.SM);

    // The pattern of the sections below: the pointer lives just inside its if, and the list
    // searched has to belong to the same factor as the treatment's number.
    if (const cultivar* l = levelOf(x.cults, t.CU)) {
        r.text("\n*CULTIVARS\n");
        r.text("@C CR INGENO CNAME\n");
        r.row("%2d %2s %-6s %-20s", l->level, l->CR.c_str(), l->INGENO.c_str(), l->CNAME.c_str());
    }
    if (const field* l = levelOf(x.flds, t.FL)) {
        r.text("\nFIELD INFO.\n");
        r.text("@L ID_FIELD WSTA....  FLSA  FLOB  FLDT  FLDD  FLDS  FLST SLTX   SLDP ID_SOIL\n");
        r.row("%2d %-8s %-8s %5.1f %5.0f %-5s %5.0f %5.0f %-5s %-5s %5.0f %-10s", l->level, l->ID_FIELD.c_str(),
              l->WSTA.c_str(), double(l->FLSA), double(l->FLOB), l->FLDT.c_str(), double(l->FLDD),
              double(l->FLDS), l->FLST.c_str(), l->SLTX.c_str(), double(l->SLDP), l->ID_SOIL.c_str());
        r.text("@L ...........XCRD ...........YCRD .....ELEV .............AREA .SLEN .FLWR .SLAS\n");
        r.row("%2d %15.5f %15.5f %9.2f %17.1f %5.0f %5.1f %5.1f", l->level, double(l->XCRD), double(l->YCRD),
              double(l->ELEV), double(l->AREA), double(l->SLEN), double(l->FLWR), double(l->SLAS));
    }
    if (const soilA* l = levelOf(x.soils, t.SA)) {
        r.text("\nSOIL ANALYSIS INFO.\n");
        r.text("@A SADAT  SMHB  SMPX  SMKE\n");
        r.row("%2d %-5s %-5s %-5s %-5s", l->level, l->SADAT.c_str(), l->SMHB.c_str(), l->SMPX.c_str(),
              l->SMKE.c_str());
        // The layer heading is written only when there are layers, so it cannot stand without
        // rows. Each layer row repeats the level number.
        if (!l->layers.empty()) {
            r.text("@A  SABL  SADM  SAOC  SANI  SAHW  SAHB  SAEX  SAKE\n");
            for (const soilLayer& y : l->layers) {
                r.row("%2d %5.0f%6.2f%6.2f%6.2f %5.1f %5.1f %5.1f %5.1f", l->level, double(y.SABL), double(y.SADM),
                      double(y.SAOC), double(y.SANI), double(y.SAHW), double(y.SAHB), double(y.SAEX),
                      double(y.SAKE));
            }
        }
    }
    if (const initC* l = levelOf(x.inits, t.IC)) {
        r.text("\nINITIAL CONDITIONS INFO.\n");
        r.text("@C   PCR ICDAT  ICRT  ICND  ICRN  ICRE  ICWD ICRES ICREN ICREP ICRIP ICRID\n");
        r.row("%2d %5s %-5s %5.0f %5.0f%6.2f%6.2f %5.1f %5.0f%6.2f%6.2f %5.0f %5.0f", l->level, l->PCR.c_str(),
              l->ICDAT.c_str(), double(l->ICRT), double(l->ICND), double(l->ICRN), double(l->ICRE),
              double(l->ICWD), double(l->ICRES), double(l->ICREN), double(l->ICREP), double(l->ICRIP),
              double(l->ICRID));
        if (!l->layers.empty()) {
            r.text("@C  ICBL  SH2O  SNH4  SNO3\n");
            for (const initLayer& y : l->layers) {
                // -99 marks a missing value. With three decimals it would print as "-99.000",
                // seven characters in a column of five, and push the rest of the row aside; %5.0f
                // gives "  -99". A real value such as 0.205 fills the five columns exactly. The
                // equality test works because -99 is exact in a float.
                if (y.SH2O == -99.0f) {
                    r.row("%2d %5.0f %5.0f %5.1f %5.1f", l->level, double(y.ICBL), double(y.SH2O), double(y.SNH4),
                          double(y.SNO3));
                } else {
                    r.row("%2d %5.0f %5.3f %5.1f %5.1f", l->level, double(y.ICBL), double(y.SH2O), double(y.SNH4),
                          double(y.SNO3));
                }
            }
        }
    }
    if (const pltLv* l = levelOf(x.plts, t.MP)) {
        r.text("\nPLANTING DETAILS INFO.\n");
        r.text("@P PDATE EDATE  PPOP  PPOE  PLME  PLDS  PLRS  PLRD  PLDP  PLWT  PAGE  PENV  PLPH  SPRL\n");
        r.row("%2d %-5s %-5s %5.1f %5.1f %-5s %-5s %5.0f %5.0f %5.1f %5.0f %5.0f %5.1f %5.1f %5.1f", l->level,
              l->PDATE.c_str(), l->EDATE.c_str(), double(l->PPOP), double(l->PPOE), l->PLME.c_str(),
              l->PLDS.c_str(), double(l->PLRS), double(l->PLRD), double(l->PLDP), double(l->PLWT),
              double(l->PAGE), double(l->PENV), double(l->PLPH), double(l->SPRL));
    }
    if (const irrLv* l = levelOf(x.irrs, t.MI)) {
        r.text("\nIRRIGATION AND WATER MANAGEMENT INFO.\n");
        r.text("@I  EFIR  IDEP  ITHR  IEPT  IOFF  IAME  IAMT\n");
        r.row("%2d%6.2f %5.0f %5.0f %5.0f %-5s %-5s %5.0f", l->level, double(l->EFIR), double(l->IDEP),
              double(l->ITHR), double(l->IEPT), l->IOFF.c_str(), l->IAME.c_str(), double(l->IAMT));
        if (!l->events.empty()) {
            // The IIRV column appears only with the rice flag at 1. The heading and the rows below
            // test the same flag and have to go on doing so. The flag is used as it stands in the
            // level; nothing here sets it.
            r.text(l->rice == 1 ? "@I IDATE  IROP IRVAL  IIRV\n" : "@I IDATE  IROP IRVAL\n");
            for (const irrLayer& e : l->events) {
                if (l->rice == 1) {
                    r.row("%2d %-5s %-5s %5.0f    %2d", l->level, e.IDATE.c_str(), e.IROP.c_str(), double(e.IRVAL),
                          e.IIRV);
                } else {
                    r.row("%2d %-5s %-5s %5.0f", l->level, e.IDATE.c_str(), e.IROP.c_str(), double(e.IRVAL));
                }
            }
        }
    }
    if (const fertLv* l = levelOf(x.ferts, t.MF)) {
        r.text("\nFERTILIZERS (INORGANIC) INFO.\n");
        r.text("@F FDATE  FMCD  FACD  FDEP  FAMN  FAMP  FAMK  FAMC  FAMO  FOCD\n");
        // One row for each entry under a single heading, which is written even when the level has
        // no entries.
        for (const fertLayer& e : l->entries) {
            r.row("%2d %-5s %-5s %-5s %5.0f %5.0f %5.0f %5.0f %5.0f %5.0f %-5s", l->level, e.FDATE.c_str(),
                  e.FMCD.c_str(), e.FACD.c_str(), double(e.FDEP), double(e.FAMN), double(e.FAMP), double(e.FAMK),
                  double(e.FAMC), double(e.FAMO), e.FOCD.c_str());
        }
    }
    if (const resiLv* l = levelOf(x.resis, t.MR)) {
        r.text("\nRESIDUES AND OTHER ORGANIC MATERIALS INFO.\n");
        r.text("@R RDATE  RCOD  RAMT  RESN  RESP  RESK  RINP  RDEP  RMET\n");
        for (const resiLayer& e : l->entries) {
            r.row("%2d %-5s %-5s %5.0f%6.2f%6.2f%6.2f %5.0f %5.0f %-5s", l->level, e.RDATE.c_str(), e.RCOD.c_str(),
                  double(e.RAMT), double(e.RESN), double(e.RESP), double(e.RESK), double(e.RINP), double(e.RDEP),
                  e.RMET.c_str());
        }
    }
    if (const chemLv* l = levelOf(x.chems, t.MC)) {
        r.text("\nCHEMICAL APPLICATIONS INFO.\n");
        r.text("@C CDATE CHCOD CHAMT  CHME CHDEP   CHT\n");
        for (const chemLayer& e : l->entries) {
            r.row("%2d %-5s %-5s%6.2f %-5s %5.0f %-5s", l->level, e.CDATE.c_str(), e.CHCOD.c_str(), double(e.CHAMT),
                  e.CHME.c_str(), double(e.CHDEP), e.CHT.c_str());
        }
    }
    if (const tillLv* l = levelOf(x.tills, t.MT)) {
        r.text("\nTILLAGE AND ROTATIONS INFO.\n");
        r.text("@T TDATE TIMPL  TDEP\n");
        for (const tillLayer& e : l->entries) {
            r.row("%2d %-5s %-5s %5.0f", l->level, e.TDATE.c_str(), e.TIMPL.c_str(), double(e.TDEP));
        }
    }
    if (const envLv* l = levelOf(x.envs, t.ME)) {
        r.text("\nENVIRONMENTAL MODIFICATIONS INFO.\n");
        r.text("@E ODATE EDAY  ERAD  EMAX  EMIN  ERAIN ECO2  EDEW  EWIND\n");
        for (const envLayer& e : l->entries) {
            // Each pair is a one-letter code directly followed by its number: code "A" with 2.5
            // prints as "A 2.5". ECO2 is printed without decimals.
            r.row("%2d %-5s %1s%4.1f %1s%4.1f %1s%4.1f %1s%4.1f %1s%4.1f %1s%4.0f %1s%4.1f %1s%4.1f", l->level,
                  e.ODATE.c_str(), c(e.EDAYc), double(e.EDAY), c(e.ERADc), double(e.ERAD), c(e.EMAXc),
                  double(e.EMAX), c(e.EMINc), double(e.EMIN), c(e.ERAINc), double(e.ERAIN), c(e.ECO2c),
                  double(e.ECO2), c(e.EDEWc), double(e.EDEW), c(e.EWINDc), double(e.EWIND));
        }
    }
    if (const harvLv* l = levelOf(x.harvs, t.MH)) {
        r.text("\nHARVEST DETAILS INFO.\n");
        r.text("@H HDATE  HSTG  HCOM HSIZE   HPC  HBPC\n");
        r.row("%2d %-5s %-5s %-5s %-5s %5.1f %5.1f", l->level, l->HDATE.c_str(), l->HSTG.c_str(), l->HCOM.c_str(),
              l->HSIZE.c_str(), double(l->HPC), double(l->HBPC));
    }
    if (const simLv* l = levelOf(x.simCs, t.SM)) {
        r.text("\nSIMULATION CONTROLS SECTION INFO.\n");
        simulationControls(r, *l);
    }
    // Pairs each label with the line it announces, in printing order. The pointers refer to the
    // experiment's own texts, so nothing is copied.
    const std::pair<const char*, const Text<75>*> info[] = {{"@WEATHER\n", &x.wthInfo},
                                                            {"@SOIL\n", &x.soilInfo},
                                                            {"@GENOTYPE\n", &x.genoInfo},
                                                            {"@EXPERIMENT\n", &x.exptInfo}};
    // A first pass finds out whether any line has text, so that the section heading is left out
    // when all four are blank. The second pass then skips the blank ones together with their
    // labels.
    bool any = false;
    for (const auto& [label, line] : info) any = any || !isBlank(line->view());
    if (any) {
        r.text("\n*FILE INFORMATION\n");
        for (const auto& [label, line] : info) {
            if (isBlank(line->view())) continue;
            r.text(label);
            // The text goes through "%s" rather than serving as the format, so a percent sign in
            // it is printed as it is.
            r.row("%s", line->c_str());
        }
    }
    r.text("\n");
    // str() returns a reference to a member, so without the move the whole text would be copied.
    // The local report is not used afterwards.
    return std::move(r.str());
}

}  // namespace expedit
