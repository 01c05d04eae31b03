// Small model output files for the nitrogen display's tests, written in
// the columns the models write: the overview with its soil summary, the
// long daily records of NITROGEN.OUT and WATER.OUT, and SUMMARY.OUT.
#pragma once

#include <cstdio>
#include <string>
#include <vector>

namespace tarvotest {

// The run line of a run.
inline std::string runLine(int run, const std::string& name) {
    char b[64];
    std::snprintf(b, sizeof b, "*RUN %3d        : %-25.25s", run, name.c_str());
    return b;
}

struct Layer {
    int top, bottom;
    double bulkDensity;
};

// One run's block of OVERVIEW.OUT: the run header, the soil summary
// with its layer lines, the empty line and the total line.
inline std::string overviewRun(int run, const std::string& name, const std::vector<Layer>& layers) {
    std::string s = "\n" + runLine(run, name) + "\n MODEL          : LGM980   - SOYBEAN\n\n";
    s += "*SUMMARY OF SOIL AND GENETIC INPUT PARAMETERS\n\n";
    s += "    SOIL LOWER UPPER   SAT  EXTR  INIT   ROOT   BULK     pH    NO3    NH4    ORG\n";
    s += "--------------------------------------------------------------------------------\n";
    for (const Layer& l : layers) {
        char b[128];
        std::snprintf(b, sizeof b, "%4d-%3d 0.120 0.320 0.470 0.200 0.290 %6.2f %6.2f %6.2f %6.2f %6.2f %6.2f\n",
                      l.top, l.bottom, 1.0, l.bulkDensity, 6.4, 5.0, 1.0, 1.2);
        s += b;
    }
    s += "\n TOT-200  26.5  64.0  88.3  37.4  60.2  <--cm   -  kg/ha-->   70.8   13.0 120758\n";
    return s;
}

// Fields of the daily files: a blank and 5 characters each.
inline std::string field(double v, int decimals) {
    char b[16];
    std::snprintf(b, sizeof b, " %5.*f", decimals, v);
    return b;
}

// A NITROGEN.OUT record of 252 characters: date (YYDDD), crop N, applied N
// (cumulative), leached N (cumulative) and the nitrate of the layers given
// (the others 0).
inline std::string nitrogenLine(int date, double cropN, int appliedN, double leachedN,
                                const std::vector<double>& nitrate) {
    char b[16];
    std::snprintf(b, sizeof b, " %05d", date);
    std::string s = b + field(0, 0) + field(cropN, 1);
    for (int i = 0; i < 4; ++i) s += field(0, 1);
    s += field(appliedN, 0) + field(0, 1) + field(0, 1) + field(leachedN, 1);
    while (s.size() < 132) s += field(0, 1);
    for (size_t i = 0; i < 10; ++i) s += field(i < nitrate.size() ? nitrate[i] : 0, 1);
    while (s.size() < 252) s += field(0.5, 2);
    return s;
}

// A WATER.OUT record of 240 characters: date, extractable water (mm) and
// cumulative rain and irrigation (mm).
inline std::string waterLine(int date, double extractable, int rain, int irrigation) {
    char b[16];
    std::snprintf(b, sizeof b, " %05d", date);
    std::string s = b + field(0, 0) + field(0, 2) + field(0, 2) + field(0, 2) + field(extractable, 1) +
                    field(0, 1) + field(0, 0) + field(rain, 0) + field(irrigation, 0);
    while (s.size() < 240) s += field(0, 1);
    return s;
}

// A daily file: its title, then for each run its run line, the header and
// the records.
inline std::string dailyFile(const char* title, const std::string& header,
                             const std::vector<std::pair<std::string, std::vector<std::string>>>& runs) {
    std::string s = std::string("*") + title + "\n";
    for (const auto& [run, records] : runs) {
        s += "\n" + run + "\n MODEL          : LGM980   - SOYBEAN\n\n" + header + "\n";
        for (const std::string& r : records) s += r + "\n";
    }
    return s;
}

inline const char* kNitrogenHeader =
    "@DATE   CDAY  CNAD  GNAD  VNAD  GN%D  VN%D  NAPC  NFXC  NUPC  NLCC  NIAD  NOAD  LNAD  SNAD  LN%D  SN%D  "
    "SHND  RN%D  NFXD  NITD  NHTD  NI1D  NI2D  NI3D  NI4D  NI5D  NI6D  NI7D  NI8D  NI9D  NI10  NH1D  NH2D  "
    "NH3D  NH4D  NH5D  NH6D  NH7D  NH8D  NH9D  NH10";
inline const char* kWaterHeader =
    "@DATE   CDAY  EPAA  ETAA  EOAA  SWXD  ROFC  DRNC  PREC  IRRC  SRAA  TMXA  TMNA  DAYD  ESAA  EPAC  ESAC  "
    "ETAC  IR#C  DTWT  SW1D  SW2D  SW3D  SW4D  SW5D  SW6D  SW7D  SW8D  SW9D  SW10  TS1D  TS2D  TS3D  TS4D  "
    "TS5D  TS6D  TS7D  TS8D  TS9D  TS10";

// A SUMMARY.OUT data line: run and treatment numbers, the dates SDAT PDAT
// ADAT MDAT HDAT (YYDDD or -99), the yield HWAM and leached N NLCM; the
// other values 0.
inline std::string summaryLine(int run, int treatment, const std::vector<int>& dates, int yield, int leached) {
    char b[64];
    std::snprintf(b, sizeof b, "%3d%3d 100 SB %-19.19s %-8s", run, treatment, "KELLA MID, RAINFED", "VRKL0002");
    std::string s = b;
    for (int d : dates) {
        std::snprintf(b, sizeof b, d < 0 ? " %5d" : " %05d", d);
        s += b;
    }
    // DWAP CWAM, then HWAM (the 8th value), then on to NLCM (the 25th).
    for (int v = 6; v <= 35; ++v) {
        std::snprintf(b, sizeof b, " %5d", v == 8 ? yield : v == 25 ? leached : 0);
        s += b;
    }
    return s;
}

inline std::string summaryFile(const std::vector<std::string>& lines) {
    std::string s = "*SUMMARY : VRKL9201SB SOYBEAN CULTIVARS ON SILT LOAM, KELLA 1992\n\n";
    s += "@RP TN ROC CR TNAM                FNAM      SDAT  PDAT  ADAT  MDAT  HDAT  DWAP  CWAM  HWAM\n";
    for (const std::string& l : lines) s += l + "\n";
    return s;
}

}  // namespace tarvotest
