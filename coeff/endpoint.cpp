#include "coeff/endpoint.hpp"

#include <cmath>
#include <vector>

#include "coeff/text.hpp"
#include "fortio/fortio.hpp"

namespace coeff {

namespace {

// The first word of the line from column 30 on that begins in column 39 or
// later (the search for its opening delimiter starts at column 38), or at
// column 30 or later.
std::string wordFrom(std::string_view line, int searchColumn) {
    const std::string_view rest = line.size() >= 30 ? line.substr(29) : std::string_view{};
    int start = searchColumn - 28, end = searchColumn - 28;
    std::string word;
    parseWord(rest, start, end, word);
    return word;
}

bool firstHeader(std::string_view line) {
    const std::string w = wordFrom(line, 38);
    return w == "PREDICTED" || w == "SIMULATED";
}

bool furtherHeader(std::string_view line) {
    return wordFrom(line, 29) == "PREDICTED";
}

struct Pair {
    float simulated = 0.0f;
    float measured = -99.0f;
};

// Reads value lines 1 to `n` below the header that `isHeader` finds (after
// the dashes line); the last pair counts.  `wide` applies the column rule of
// the first reference.  False when the file has no such header.
bool readPair(const RunContext& ctx, const std::vector<std::string>& lines, bool (*isHeader)(std::string_view),
              int n, bool wide, Pair& pair) {
    size_t i = 0;
    while (i < lines.size() && !isHeader(lines[i])) {
        ctx.out() << lines[i] << "\n";
        ++i;
    }
    if (i == lines.size()) return false;
    ctx.out() << lines[i] << "\n";
    i += 2;  // the header and the dashes line
    for (int k = 1; k <= n; ++k, ++i) {
        if (i >= lines.size()) {
            // The table is shorter than the rule says: nothing measured.
            pair.measured = -99.0f;
            return true;
        }
        const std::string& l = lines[i];
        ctx.out() << l << "\n";
        const bool shifted = wide && trimmed(columnsOf(l, 9, 12)).empty();
        auto sim = fortio::parseReal(shifted ? columnsOf(l, 46, 54) : columnsOf(l, 38, 46));
        auto meas = fortio::parseReal(shifted ? columnsOf(l, 58, 66) : columnsOf(l, 50, 58));
        if (sim && !std::isfinite(*sim)) sim.reset();
        if (meas && !std::isfinite(*meas)) meas.reset();
        // As a fixed-field read: the fields read before a bad one keep their
        // values.
        if (!sim) {
            pair.measured = -99.0f;
            continue;
        }
        pair.simulated = static_cast<float>(*sim);
        pair.measured = meas ? static_cast<float>(*meas) : -99.0f;
    }
    return true;
}

void combine(char op, const Pair& other, Measurement& m) {
    if (op != '/' && op != '*' && op != '+' && op != '-') return;
    const bool missing = m.measured <= 0.0f || other.measured <= 0.0f;
    switch (op) {
        case '/':
            if (other.simulated == 0.0f) {
                // No ratio of the simulated values: nothing to compare.
                m.measured = -99.0f;
                return;
            }
            m.simulated /= other.simulated;
            if (!missing) m.measured /= other.measured;
            break;
        case '*':
            m.simulated *= other.simulated;
            if (!missing) m.measured *= other.measured;
            break;
        case '+':
            m.simulated += other.simulated;
            if (!missing) m.measured += other.measured;
            break;
        default:
            m.simulated -= other.simulated;
            if (!missing) m.measured -= other.measured;
            break;
    }
    if (missing) m.measured = -99.0f;
}

}  // namespace

std::string overviewFile(std::string_view detailsFile) {
    const std::string own = rightTrimmed(detailsFile);
    if (workFileExists("OVERVIEW.OUT") || own.empty() || upperCased(own.substr(own.size() - 1)) != "X") {
        return "OVERVIEW.OUT";
    }
    return own.substr(0, own.size() - 1) + (own.back() == 'x' ? "o" : "O");
}

Measurement measure(const RunContext& ctx, std::string_view file, const References& refs) {
    const auto lines = readWorkFile(file);
    Pair first;
    if (!lines || !readPair(ctx, *lines, firstHeader, refs.first, true, first)) {
        throw RunStop(" End of overview file! (" + std::string(file) + ")");
    }
    Measurement m{first.simulated, first.measured <= 0.0f ? -99.0f : first.measured};
    const auto further = [&](char op, int line) {
        if (line <= 0) return;
        Pair p;
        if (!readPair(ctx, *lines, furtherHeader, line, false, p)) {
            throw RunStop("The file " + std::string(file) + " ends before the header of a further reference.");
        }
        combine(op, p, m);
    };
    further(refs.secondOperator, refs.second);
    further(refs.thirdOperator, refs.third);
    ctx.out() << " Simulated " << m.simulated << "  measured " << m.measured << "\n";
    return m;
}

void writeEndpointHeader() {
    const std::string dashes(78, '-');
    writeWorkFile("ENDPOINT.TMP",
                  {"GENOTYPE COEFFICIENT CALCULATION - END POINT COMPARISONS.", fortio::padTo(dashes, 160),
                   fortio::padTo(" EXPERIMENT TRTMT COEFF NAME      SIMULATED  MEASURED REFERENCE TRAIT(S)", 160),
                   fortio::padTo(dashes, 160)});
}

std::string comparisonRow(const Comparison& c) {
    return fortio::fmt("(2X,A9,I4,3X,I3,3X,A10,F9.3,1X,F9.3,1X,A25)", " " + fortio::padTo(c.experimentCode, 8),
                       c.treatment, c.coefficientIndex, fortio::padTo(c.coefficientName, 10), c.simulated,
                       c.measured, fortio::padTo(c.trait, 25));
}

void appendComparison(const Comparison& c) {
    std::vector<std::string> copy;
    if (const auto old = readWorkFile("ENDPOINT.TMP")) {
        for (const auto& l : *old) copy.push_back(fortio::padTo(l, 220));
    }
    copy.push_back(comparisonRow(c));
    writeWorkFile("CObsF.GCT", copy);
    for (auto& l : copy) l = fortio::padTo(l, 160);
    writeWorkFile("ENDPOINT.TMP", copy);
}

}  // namespace coeff
