/*
 * Draws up the season's nitrogen balance in two steps. The Start call of CNBAL copies the soil
 * sums, the plant's nitrogen and the running counters into the NBALST of the run state; the End
 * call takes the same sums again and prints both side by side. The End call depends on a Start
 * call earlier in the season, since each initial value and each difference comes from that copy.
 * soilNitrogen and plantNitrogen supply the sums for both calls.
 */
#include "cereal/cnbal.hpp"

#include <algorithm>

#include "simframe/core/dates.hpp"
#include "simframe/core/errstp.hpp"
#include "simframe/output/balances.hpp"

namespace cereal {

namespace {

constexpr int kUnit = 77;
constexpr const char* kFile = "NBAL.OUT";

// The profile sums of the layers, kg N/ha.
struct SoilNitrogen {
    float humus = 0, fresh = 0, nitrate = 0, ammonium = 0;
};
SoilNitrogen soilNitrogen(const simframe::SimState& s) {
    SoilNitrogen t;
    const auto n = static_cast<size_t>(std::clamp(s.soil.NLAYR, 0, simframe::kMaxLayers));
    for (size_t l = 0; l < n; ++l) {
        t.humus += s.soilOM.HUMN[l];
        t.fresh += s.soilOM.FRSON[l];
        t.nitrate += s.soilN.NO3[l];
        t.ammonium += s.soilN.NH4[l];
    }
    return t;
}

// Does nothing while the unit is open, so both calls can use it; a failed open is reported through
// ERRSTP.
void openFile(fortio::Units& units) {
    if (!units.isOpen(kUnit) &&
        units.open(kUnit, kFile, fortio::OpenStatus::Append) != fortio::kOk) {
        simframe::ERRSTP("CNBAL", simframe::ioerr::kOpen, kFile, 0);
    }
}

}  // namespace

PlantNitrogen plantNitrogen(const CerealState& c) {
    const float pop = c.set.PLTPOP;
    const float tops = c.nit.VEGN * pop;
    const float weight = c.gro.LEAFWT + c.gro.STEMWT;
    PlantNitrogen p;
    p.leaf = weight > 0.0f ? c.gro.LEAFWT / weight * tops : tops;
    // Taken as the remainder so that leaf and stem add up to the tops: weights 2 and 6 with tops 8
    // give leaf 2 and stem 6.
    p.stem = tops - p.leaf;
    p.grain = c.nit.GRAINN * pop;
    p.root = c.nit.ROOTN * pop;
    return p;
}

void CNBAL(fortio::Units& units, State& st, NbalCall call) {
    using namespace simframe;
    SimState& s = st.sim;
    NBALST& b = s.nbal;
    const SNDAY& d = s.nitroDay;
    const PlantNitrogen plant = plantNitrogen(st.crop);
    PlantNBalance now;
    // Plant nitrogen is in g/m2 and the file in kg/ha, hence the factor 10 wherever it is printed.
    now.NUPSUM = plant.total();
    const SoilNitrogen soil = soilNitrogen(s);

    if (call == NbalCall::Start) {
        openFile(units);
        // Clears the last season's copy before the new values go in.
        b = NBALST{};
        b.start = s.run.CURDAT;
        b.THUMN = soil.humus;
        b.TFRSON = soil.fresh;
        b.TNO3 = soil.nitrate;
        b.TNH4 = soil.ammonium;
        b.NLEACH = d.NLEACH;
        b.CUMDEN = d.CUMDEN;
        b.uptake = 10.0f * now.NUPSUM;
        // FERSOL and RESSOL are running counters, so their start values are kept for the End call
        // to subtract: 150 now and 270 at the end make 120 for the season.
        b.FERSOL = d.FERSOL;
        b.RESSOL = d.RESSOL;
        b.system = nitrogenTotal(s, now, 0.0f);
        return;
    }

    openFile(units);
    const auto out = [&](std::string_view format, const std::vector<fortio::Value>& values) {
        if (units.write(kUnit, format, values) != fortio::kOk) {
            ERRSTP("CNBAL", ioerr::kWrite, kFile, 0);
        }
    };
    // What the season's applications placed in the soil.
    const float fertilizer = d.FERSOL - b.FERSOL;
    const float residue = d.RESSOL - b.RESSOL;
    const float seed = 10.0f * st.crop.nit.PLANTN;
    const float fixed = 0.0f;
    // Seed and applications came in after the start total was taken, so they are added to make it
    // comparable with the final one: 5000 + 2 + 120 + 30 gives 5152.
    const auto initialTotal = static_cast<float>(b.system + seed + fertilizer + residue);
    const auto finalTotal = static_cast<float>(nitrogenTotal(s, now, 0.0f));

    const std::string first = simframe::dateField(b.start, 6);
    const std::string last = simframe::dateField(s.run.CURDAT, 6);
    out("(/,28X,'Initial, DOY',A6,3X,'Final, DOY',A6,/,28X,'--------------kg N/ha"
        "--------------')",
        {std::string_view(first), std::string_view(last)});
    // The values below go in pairs, initial then final, in the order of the twelve labels; a new
    // row needs a label and two values. Applications and seed stand in the initial column with 0
    // beside them.
    out("(5X,'Soil Organic N',T30,F10.2,10X,F10.2,/,5X,'Initial Residue N',T30,F10.2,10X,F10.2,"
        "/,5X,'Soil NO3',T30,F10.2,10X,F10.2,/,5X,'Soil NH4',T30,F10.2,10X,F10.2,/,5X,"
        "'Leached NO3',T30,F10.2,10X,F10.2,/,5X,'N Denitrified',T30,F10.2,10X,F10.2,/,5X,"
        "'Fertilizer N',T30,F10.2,10X,F10.2,/,5X,'Organic Added N',T30,F10.2,10X,F10.2,/,5X,"
        "'N Uptake From Soil',T30,F10.2,10X,F10.2,/,5X,'Total N',T30,F10.2,10X,F10.2,/,/,5X,"
        "'Seed N At Planting',T30,F10.2,10X,F10.2,/,5X,'N2 Fixed',T30,F10.2,10X,F10.2)",
        {b.THUMN, soil.humus, b.TFRSON, soil.fresh, b.TNO3, soil.nitrate, b.TNH4, soil.ammonium,
         b.NLEACH, d.NLEACH, b.CUMDEN, d.CUMDEN, fertilizer, 0.0f, residue, 0.0f, b.uptake,
         10.0f * now.NUPSUM, initialTotal, finalTotal, seed, 0.0f, 10.0f * b.NFXBAL,
         10.0f * fixed});
    out("(/,5X,'Plant Component',T29,'At Harvest',7X,'Senesced',7X,'Total',/,28X,"
        "'---------------kg N/ha---------------')",
        {});
    // The cereal plant sheds no nitrogen: nothing is senesced.
    const float senesced = 0.0f;
    const float leaf = 10.0f * plant.leaf, stem = 10.0f * plant.stem;
    const float grain = 10.0f * plant.grain, root = 10.0f * plant.root;
    const float atHarvest = leaf + stem + grain + root - senesced;
    const float leafTotal = leaf + senesced;
    const float plantTotal = leafTotal + stem + root + grain - senesced;
    const float leakage = 0.0f;
    // Seven rows of three values come first, then three single values in the last column. Shell
    // and nodule rows are filled with zeros to keep the table's shape.
    out("(5X,'Leaf N',T26,F10.2,T42,F10.2,T56,F10.2,/,5X,'Stem N',T26,F10.2,T42,F10.2,T56,F10.2,"
        "/,5X,'Shell N',T26,F10.2,T42,F10.2,T56,F10.2,/,5X,'Seed N',T26,F10.2,T42,F10.2,T56,F10.2,"
        "/,5X,'Root N',T26,F10.2,T42,F10.2,T56,F10.2,/,5X,'Nodule N',T26,F10.2,T42,F10.2,T56,"
        "F10.2,/,5X,'Total N',T26,F10.2,T42,F10.2,T56,F10.2,/,5X,'N leakage',T56,F10.2,/,5X,"
        "'TOTAL N',T56,F10.2,/,/,5X,'N Uptake From Soil + Seed N At Planting + ','N2 Fixed',T56,"
        "F10.2)",
        {leaf - senesced, senesced, leafTotal, stem, 0.0f, stem, 0.0f, 0.0f, 0.0f, grain, 0.0f,
         grain, root, 0.0f, root, 0.0f, 0.0f, 0.0f, atHarvest, senesced, plantTotal, leakage,
         plantTotal + leakage, 10.0f * (fixed + now.NUPSUM) + seed});
    // Closing here lets the next Start call open the file again and append to it.
    units.close(kUnit);
}

}  // namespace cereal
