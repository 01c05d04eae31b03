/*
 * Builds the fixed-column lines of the control and value files and reads the coefficients out of a
 * cultivar line. The functions keep no state and open no file. A table from emptyTable, once
 * filled with run texts, goes through controlRow, and laterRunRow rewrites the stored row for a
 * later run. Coefficients go from coefficientsOf to initialValuesLine, where initialValue picks
 * the picture that pictured applies. Readers find fields by position, so widths must hold.
 */
#include "coeff/coeffit_controls.hpp"

#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "coeff/text.hpp"
#include "fortio/fortio.hpp"

namespace coeff::controls {

std::vector<float> coefficientsOf(std::string_view cultivarLine, size_t headerLength) {
    std::vector<float> values;
    // With a header of 42 characters p takes 31 and 37 and stops at 43, so two values come back.
    for (size_t p = 31; p + 1 <= headerLength && values.size() < kMaxCoefficients; p += 6) {
        const std::string field = trimmed(columnsOf(cultivarLine, p, p + 5));
        if (field.empty()) {
            values.push_back(0);
            continue;
        }
        char* end = nullptr;
        const float v = std::strtof(field.c_str(), &end);
        // The whole field must convert: "1.5x" leaves end at the x and gives -99, and so does
        // "1e99", which overflows to infinity.
        values.push_back(end && *end == '\0' && std::isfinite(v) ? v : -99.0f);
    }
    return values;
}

std::vector<std::string> controlHeader() {
    // " RULES" in 13 characters, then one 3-character field a treatment:
    // the digits of treatment k end at character 13 + 3k.
    std::string numbers = " RULES       ";
    for (int k = 1; k <= kTreatments; ++k) {
        char field[8];
        std::snprintf(field, sizeof field, "%3d", k);
        numbers += field;
    }
    return {"CONTROL FILE FOR COEFFICIENTS PROGRAM",
            "CROP EXPERIMENT    GENOTYPE TO BE TAKEN AS STANDARD FOR SPECIFIED TREATMENT",
            numbers};
}

std::vector<std::string> initialValuesHeader(std::string_view crop) {
    return {"GENETIC COEFFICIENT INITIAL VALUES FILE", "", "*" + std::string(crop)};
}

std::string runText(int run) {
    std::string s = std::to_string(run);
    // Cutting to 3 first keeps 3 - s.size() from wrapping round, since size_t has no negative
    // values.
    if (s.size() > 3) s.resize(3);
    return std::string(3 - s.size(), ' ') + s;
}

std::string ruleText(int ruleSet) {
    return " " + std::to_string(ruleSet) + " ";
}

TreatmentTable emptyTable() {
    TreatmentTable t;
    t.fill("   ");
    return t;
}

std::string controlRow(std::string_view crop, int ruleSet, std::string_view experiment,
                       const TreatmentTable& table) {
    // 2 + 3 + 8 characters put treatment 1 at column 14, where fieldColumn expects it; a rule set
    // of two digits would shift every field by one.
    std::string row = upperCased(fortio::padTo(crop, 2)) + ruleText(ruleSet) + fortio::padTo(experiment, 8);
    for (const std::string& field : table) row += fortio::padTo(field, kFieldWidth);
    return row;
}

std::string laterRunRow(std::string_view storedRow, std::string_view run) {
    std::string row(columnsOf(storedRow, 1, 13));
    row.resize(13, ' ');
    for (int k = 1; k <= kTreatments; ++k) {
        const size_t at = fieldColumn(k);
        const bool holds = !trimmed(columnsOf(storedRow, at, at + kFieldWidth - 1)).empty();
        // Blank fields 1 to 29 are still written to hold the columns, so the row has 101
        // characters without treatment 30 and 104 with it.
        if (k == kTreatments && !holds) break;
        row += holds ? fortio::padTo(run, kFieldWidth) : std::string(kFieldWidth, ' ');
    }
    return row + " ";
}

std::string pictured(float v, int before, int after) {
    const size_t width = static_cast<size_t>(before + 1 + after);
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.*f", after, static_cast<double>(v));
    std::string s = buf;
    if (after == 0) s += '.';
    // "-0" of a negative value that rounds to zero is written as "0".
    if (s.starts_with("-") && s.find_first_not_of("-0.") == std::string::npos) s.erase(0, 1);
    // pictured(0.5, 0, 3) has 4 places for "0.500" and returns ".500"; pictured(1234, 3, 0) has no
    // zero to drop and returns "%1234.".
    if (s.size() > width) {
        // The leading zero of a value below 1 goes first.
        if (s.starts_with("0.")) {
            s.erase(0, 1);
        } else if (s.starts_with("-0.")) {
            s.erase(1, 1);
        }
    }
    if (s.size() > width) return "%" + s;
    return std::string(width - s.size(), ' ') + s;
}

std::string initialValue(float v) {
    // The pictures here are all 5 wide: 123 gives " 123.", 12.5 gives "12.50" and -12.5 gives
    // "-12.5".
    if (v >= 100) return pictured(v, 4, 0);
    if (v >= 10) return pictured(v, 2, 2);
    if (v >= 0) return pictured(v, 1, 3);
    if (v > -10) return pictured(v, 2, 2);
    if (v > -100) return pictured(v, 3, 1);
    // A picture of no digit before the point cannot hold these: they are
    // written as whole numbers with their sign.
    return pictured(v, 4, 0);
}

std::string shownValue(float v, bool second) {
    if (v >= 100) return (second ? " " + pictured(v, 3, 0) : pictured(v, 4, 0)) + " ";
    if (v >= 10) return " " + pictured(v, 2, 1) + " ";
    if (v >= 1) return " " + pictured(v, 1, 2) + " ";
    // Only values below 1 get here: 0.5 shows as " .500 " in the first group and as "0.500 " in
    // the second.
    if (!second) return v < 0 ? pictured(v, 3, 1) + " " : " " + pictured(v, 0, 3) + " ";
    if (v >= 0) return pictured(v, 1, 3) + " ";
    if (v > -100) return pictured(v, 3, 1) + " ";
    // As for the initial values: whole numbers with their sign.
    return pictured(v, 4, 0) + " ";
}

std::string initialValuesLine(std::string_view run, std::string_view cultivarLine,
                              const std::vector<float>& values, const std::vector<char>& flags) {
    std::string line = "   " + fortio::padTo(run, 3) + fortio::padTo(columnsOf(cultivarLine, 7, 31), 25);
    for (size_t i = 0; i < values.size(); ++i) {
        line += initialValue(values[i]);
        // A flag list shorter than the values is filled up with blanks, so the flag column stays
        // in place.
        line += i < flags.size() ? flags[i] : ' ';
    }
    return line + " ";
}

std::vector<std::string> individualValuesHeader(std::string_view cropName,
                                                std::string_view coefficientHeader) {
    std::string names(columnsOf(coefficientHeader, 31, coefficientHeader.size()));
    if (names.size() > 144) names.resize(144);
    return {"*" + upperCased(std::string(cropName)) + " COEFFICIENTS", "",
            "@NGENO EXPMENT RL RUN TR ETYPE" + names + "   "};
}

}  // namespace coeff::controls
