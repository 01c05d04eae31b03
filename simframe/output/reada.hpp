// The measured end-of-season values of a treatment, read from the
// experiment's observed summary file.
//
// The file: lines before the first "@" line are skipped; that header line
// is cut into 40 fields of 6 characters, each named by its characters 2-6
// (the first field is the treatment column).  Data lines follow (comment,
// header and blank lines are skipped); the treatment number stands in
// columns 3-6.  The first line of the treatment gives the values: each field
// under a known code replaces that value's default text "   -99" with the
// field's 6 characters as they stand.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "fortio/units.hpp"

namespace simframe {

// The file number the observed summary file is read on.
constexpr int kObservedSummaryUnit = 8;

struct Measured {
    // Anthesis, first pod, first seed and physiological maturity, YYDDD;
    // -99 when not measured (0 and below: not known).
    int32_t ADAT = -99, PD1T = -99, PDFT = -99, MDAT = -99;
    // The measured values, as 6-character texts printed as read.
    enum Text {
        HWAM,
        PWAM,
        H_AM,  // H#AM
        HWUM,
        H_UM,  // H#UM
        CWAM,
        BWAH,
        LAIX,
        HIAM,
        THAM,
        GNAM,
        CNAM,
        SNAM,
        GN_M,  // GN%M
        CWAA,
        L_SM,  // L#SM
        GL_M,  // GL%M
        CNAA,  // tops nitrogen at anthesis (the cereal model's comparison table)
        kTexts
    };
    static constexpr std::array<const char*, kTexts> kCodes = {
        "HWAM", "PWAM", "H#AM", "HWUM", "H#UM", "CWAM", "BWAH", "LAIX", "HIAM",
        "THAM", "GNAM", "CNAM", "SNAM", "GN%M", "CWAA", "L#SM", "GL%M", "CNAA"};
    std::array<std::string, kTexts> text;
    Measured() { text.fill("   -99"); }
    bool operator==(const Measured&) const = default;
};

// Reads the measured values of treatment TRTNO; SDATE places dates given
// as days of the year.  A missing file gives the defaults.  A file without
// a header line, or whose treatment number or date of a line does not
// convert, is a keyed error (key READA).
Measured READA(fortio::Units& units, std::string_view fileA, int32_t TRTNO, int32_t SDATE);

}  // namespace simframe
