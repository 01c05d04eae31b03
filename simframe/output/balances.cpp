/*
 * Writes the end-of-season reports: the water balance, the nitrogen balance and the list of field
 * operations. The nitrogen report takes two calls of WRNBAL: the Start call stores a baseline in
 * `s.nbal`, and a later call in the other mode subtracts it from the current state and prints. The
 * water report needs one call, since it reads only running totals and the initial soil water held
 * in the state. WROPS gets a date-sorted list from seasonOperations and uses each entry's kind and
 * index to look up the event it prints. Files are opened for append, so earlier text stays, and
 * failed opens go to ERRSTP.
 */
#include "simframe/output/balances.hpp"

#include <algorithm>
#include <cmath>

#include "simframe/core/dates.hpp"
#include "simframe/core/errstp.hpp"
#include "simframe/output/records.hpp"
#include "simframe/soil/soiln.hpp"

namespace simframe {

namespace {

constexpr int kWbalUnit = 78;
constexpr const char* kWbalFile = "WBAL.OUT";

// Shared by the writes of the water balance; the key "WRWBAL" is fixed here, so another report
// needs its own helper, as WRNBAL and WROPS have.
void put(fortio::Units& units, int unit, std::string_view format,
         const std::vector<fortio::Value>& values) {
    writeValuesKeyed(units, unit, format, values, "WRWBAL");
}

// A residual that prints as zero prints without a minus sign.
float unsignedZero(double v, double halfUnit) {
    // `halfUnit` is half of the last printed decimal. With 0.005 for an F10.2 field, -0.004
    // becomes 0 and prints as 0.00, while -0.006 is kept and prints as -0.01.
    return std::abs(v) < halfUnit ? 0.0f : static_cast<float>(v);
}

}  // namespace

// Initial storage plus inputs, less final storage and losses, in mm; 0 means the water is
// accounted for. Storage is held in cm, hence the factor 10. Only the effective irrigation counts
// as input: 50 mm at an efficiency of 0.8 enters as 40. A positive result is water that came in
// and is found neither in the soil nor in a loss.
float waterBalanceResidual(const SimState& s) {
    const WBSTAT& w = s.water;
    const float ireff = s.autoMgmt.irrig.IREFF > 0.0f ? s.autoMgmt.irrig.IREFF : 1.0f;
    const float effective = w.IRRCUM * ireff;
    return w.TSWINI * 10.0f + effective - w.TSW * 10.0f + w.CUMPRC - w.CUMDRN - w.CUMROF - w.CUMSE -
           w.CUMTR;
}

// Adds what the pools hold to what has left them, in kg/ha, so that nitrogen moving from a pool to
// the plant, to drainage or to the air leaves the sum unchanged. NUPSUM is in g/m2, hence the
// factor 10. `fertilizer` is the part not yet in the soil: the whole plan at the start, the
// unplaced rest at the end. Passing the plan at both ends would count the placed fertilizer twice.
double nitrogenTotal(const SimState& s, const PlantNBalance& p, float fertilizer) {
    // Summed in double over the layers: the humus holds thousands of kg N/ha,
    // the flows a few, and a float profile sum would round away more than a
    // season's rounding of the pools themselves.
    const SNDAY& n = s.nitroDay;
    return 10.0 * p.NUPSUM + organicNitrogen(s) + mineralNitrogen(s) + double(fertilizer) +
           double(n.NLEACH) + double(n.CUMDEN);
}

// Works on differences against the baseline in `s.nbal`, because the counters in `s.nitroDay` need
// not start from zero; the Start call of WRNBAL must therefore have come first.
SeasonNInputs seasonNInputs(const SimState& s) {
    const SNDAY& n = s.nitroDay;
    const NBALST& b = s.nbal;
    // What the fertilizer routine placed this season; with automatic
    // fertilizing no scheduled event is applied, so all of it is automatic.
    const float placed = n.FERSOL - b.FERSOL;
    const bool automatic = s.names.FERTI == 'A';
    // Float sums of layer shares leave millionths: those are not fertilizer
    // left out of the soil.
    const auto left = [](float v) { return std::abs(v) < 1e-3f ? 0.0f : v; };
    SeasonNInputs in;
    // With 100 planned and 99.9996 placed, the rest of 0.0004 is below 0.001 and becomes 0. Under
    // automatic fertilizing nothing is taken off, so the 100 stands as left over and cancels the
    // 100 counted in the starting total.
    in.scheduledLeft = left(b.fertilizer - (automatic ? 0.0f : placed));
    in.automatic = automatic ? n.AMTFER - b.AMTFER : 0.0f;
    in.automaticLeft = automatic ? left(in.automatic - placed) : 0.0f;
    in.residue = n.RESSOL - b.RESSOL;
    return in;
}

// In Start mode it opens the file, stores the baseline and returns without printing. In the other
// mode it prints the report and closes the unit. `p` must hold the plant's values of the same day
// as the soil state, as both enter the one total.
void WRNBAL(fortio::Units& units, SimState& s, NbalMode mode, const PlantNBalance& p) {
    constexpr int kUnit = 77;
    constexpr const char* kFile = "NBAL.OUT";
    const SNDAY& n = s.nitroDay;
    NBALST& b = s.nbal;
    const auto out = [&](std::string_view format, const std::vector<fortio::Value>& values) {
        if (units.write(kUnit, format, values) != fortio::kOk) {
            ERRSTP("WRNBAL", ioerr::kWrite, kFile, 0);
        }
    };
    if (mode == NbalMode::Start) {
        float planned = 0;
        for (const auto& e : s.events.fertilizer) planned += e.FAMN;
        // The unit stays open from the Start call to the report, so both calls test for an open
        // unit before they open it.
        if (!units.isOpen(kUnit) &&
            units.open(kUnit, kFile, fortio::OpenStatus::Append) != fortio::kOk) {
            ERRSTP("WRNBAL", ioerr::kOpen, kFile, 0);
        }
        // Clears the whole baseline of the previous season before the new one is filled in, so
        // that no old value can enter the differences.
        b = NBALST{};
        b.start = s.run.CURDAT;
        b.THUMN = s.ntrans.THUMN;
        b.TFRSON = s.soilOM.TFRSON;
        b.TNO3 = n.TNO3;
        b.TNH4 = n.TNH4;
        b.NLEACH = n.NLEACH;
        b.CUMDEN = n.CUMDEN;
        b.fertilizer = planned;
        b.uptake = 10.0f * p.NUPSUM;
        b.NFXBAL = p.NFXBAL;
        b.urea = soilUrea(s);
        b.AMTFER = n.AMTFER;
        b.FERSOL = n.FERSOL;
        b.RESSOL = n.RESSOL;
        // The plan counts as already in the system, though none of it need be in the soil yet. The
        // sum is kept in double for the closing subtraction; the float copy below would round it.
        b.system = nitrogenTotal(s, p, planned);
        b.total = static_cast<float>(b.system);
        return;
    }
    if (!units.isOpen(kUnit) &&
        units.open(kUnit, kFile, fortio::OpenStatus::Append) != fortio::kOk) {
        ERRSTP("WRNBAL", ioerr::kOpen, kFile, 0);
    }
    const std::string first = dateField(b.start, 6), last = dateField(s.run.CURDAT, 6);
    out("(/,/,T29,'INITIAL, DOY',A6,T50,'FINAL, DOY',A6,/,T29,'--------------kg N/ha"
        "--------------')",
        {std::string_view(first), std::string_view(last)});
    const auto bal = [&](const char* label, float initial, float final) {
        out("(5X,A,T30,F10.2,T50,F10.2)", {std::string_view(label), initial, final});
    };
    // The soil-plant system's nitrogen: what it held and received, and what
    // it holds and lost.  The season's inputs stand in the initial column,
    // the part of them that never reached the soil in the final one.
    const SeasonNInputs in = seasonNInputs(s);
    // Automatic fertilizer and added residue are unknown at the start, so they join the initial
    // side here. Example: a stored 5100 with 40 automatic and 10 residue gives 5150, and the final
    // side must reach 5150 for a balance of 0. The subtraction is done on these doubles, not on
    // the rounded figures of the table.
    const double initialTotal = b.system + in.automatic + in.residue;
    const double finalTotal = nitrogenTotal(s, p, in.scheduledLeft + in.automaticLeft);
    bal("Soil Organic N", b.THUMN, s.ntrans.THUMN);
    bal("Plant Residue N", b.TFRSON, s.soilOM.TFRSON);
    bal("Soil NO3", b.TNO3, n.TNO3);
    bal("Soil NH4", b.TNH4, n.TNH4);
    bal("Soil Urea", b.urea, soilUrea(s));
    bal("Leached NO3", b.NLEACH, n.NLEACH);
    bal("N Denitrified", b.CUMDEN, n.CUMDEN);
    bal("Fertilizer N", b.fertilizer, in.scheduledLeft);
    bal("Automatic Fertilizer N", in.automatic, in.automaticLeft);
    bal("Organic Added N", in.residue, 0.0f);
    bal("N Uptake From Soil", b.uptake, 10.0f * p.NUPSUM);
    bal("Total N", static_cast<float>(initialTotal), static_cast<float>(finalTotal));
    // Inputs less losses less the change of the pools: 0 when every
    // kilogram is accounted for.
    out("(5X,'Balance',T50,F10.2)", {unsignedZero(initialTotal - finalTotal, 0.005)});
    units.writeLine(kUnit, "");
    bal("Seed N At Planting", 10.0f * p.seedN, 0.0f);
    bal("N2 Fixed", 10.0f * b.NFXBAL, 10.0f * p.NFXBAL);
    out("(/,'PLANT COMPONENT',T29,'AT HARVEST',T46,'SENESCED',T61,'TOTAL',/,T29,"
        "'---------------kg N/ha---------------')",
        {});
    // These three arrays and `names` share one index, so a component added or moved in one must be
    // added or moved in all, and the array sizes and the loop bound changed with them.
    const float now[6] = {p.LEAFN, p.STEMN, p.SHELN, p.SEEDN, p.ROOTN, p.NODN};
    const float lost[6] = {p.NLSLF, p.NLSST, p.NLSSH, p.NLSSD, p.NLSRT, p.NLSND};
    const float added[6] = {p.NADLF, p.NADST, p.NADSH, p.NADSD, p.NADRT, p.NODNT};
    const char* names[6] = {"Leaf N", "Stem N", "Shell N", "Seed N", "Root N", "Nodule N"};
    float sums[3] = {0, 0, 0};
    for (size_t i = 0; i < 6; ++i) {
        out("(5X,A,T26,F10.2,T42,F10.2,T56,F10.2)",
            {std::string_view(names[i]), 10.0f * now[i], 10.0f * lost[i], 10.0f * added[i]});
        sums[0] += 10.0f * now[i];
        sums[1] += 10.0f * lost[i];
        sums[2] += 10.0f * added[i];
    }
    // The third column comes from its own counters of nitrogen added and is not the sum of the
    // first two, so a gap between them does not show in the balance. Leakage belongs to the
    // plant's side because it was taken up but is in no component.
    const float plantTotal = sums[2] + 10.0f * p.leakage;
    const float plantInputs = 10.0f * (p.NUPSUM + p.seedN + p.NFXBAL);
    out("(5X,'Total N',T26,F10.2,T42,F10.2,T56,F11.3)", {sums[0], sums[1], sums[2]});
    out("(5X,'N leakage',T56,F11.3)", {10.0f * p.leakage});
    out("(5X,'TOTAL N',T56,F11.3)", {plantTotal});
    out("(/,5X,'N Uptake From Soil + Seed N At Planting + N2 Fixed',T56,F11.3)", {plantInputs});
    // What the plant received less what its components took: 0 when the
    // plant's nitrogen is accounted for.
    out("(5X,'Balance',T56,F11.3)", {unsignedZero(plantInputs - plantTotal, 0.0005)});
    out("(/,5X,'a. N in attached nodules at time of harvest     =',1X,F11.3)", {10.0f * p.NODN});
    out("(5X,'b. Accumulated N in dead, detached nodules      =',1X,F11.3)", {10.0f * p.NLSND});
    out("(5X,19X,'Sum a + b',20X,'=',1X,F11.3)", {10.0f * (p.NODN + p.NLSND)});
    out("(5X,5X,'Total accumulated N used in nodule growth',2X,'=',1X,F11.3)",
        {10.0f * p.noduleUsed});
    // Closing here lets the next Start call open the file again for append, behind this report.
    units.close(kUnit);
}

// Opens, writes and closes in one call, so it needs no earlier call and leaves no unit open.
void WRWBAL(fortio::Units& units, SimState& s) {
    const WBSTAT& w = s.water;
    // A missing or zero efficiency counts as full efficiency, as the
    // irrigation of the day counts it.
    const float ireff = s.autoMgmt.irrig.IREFF > 0.0f ? s.autoMgmt.irrig.IREFF : 1.0f;
    const float effective = w.IRRCUM * ireff;
    if (units.open(kWbalUnit, kWbalFile, fortio::OpenStatus::Append) != fortio::kOk) {
        ERRSTP("WRWBAL", ioerr::kOpen, kWbalFile, 0);
    }
    put(units, kWbalUnit,
        "(/,5X,'WATER BALANCE PARAMETERS',/,5X,'========================',T42,'--mm--')", {});
    const auto line = [&](const char* text, float value) {
        put(units, kWbalUnit, "(5X,A,T38,F10.2)", {std::string_view(text), value});
    };
    const std::string first = dateField(s.run.SDATE, 6), last = dateField(s.run.CURDAT, 6);
    put(units, kWbalUnit, "(/,5X,'Soil H20 (start) on day ',A6,T38,F10.2)",
        {std::string_view(first), w.TSWINI * 10.0f});
    put(units, kWbalUnit, "(5X,'Soil H20 (final) on day ',A6,T38,F10.2)",
        {std::string_view(last), w.TSW * 10.0f});
    line("Irrigation", w.IRRCUM);
    line("Effective Irrigation", effective);
    line("Irrigation Lost", w.IRRCUM - effective);
    line("Precipitation", w.CUMPRC);
    line("Drainage", w.CUMDRN);
    line("Runoff", w.CUMROF);
    line("Soil Evaporation", w.CUMSE);
    line("Transpiration", w.CUMTR);
    line("Evapotranspiration", w.CUMSE + w.CUMTR);
    line("Potential ET", w.CUMPOT);
    units.writeLine(kWbalUnit, "");
    put(units, kWbalUnit, "(/,5X,'Final Balance ',T36,F12.4,/)", {waterBalanceResidual(s)});
    units.close(kWbalUnit);
}

// Collects planting (1), residue (2), fertilizer (3), applied irrigation (4), tillage (5),
// chemicals (6) and the end of the run (7). `index` is the place in the event's own list, so it
// still finds the event after sorting. WROPS switches on the same numbers, so the two must change
// together.
std::vector<Operation> seasonOperations(const SimState& s) {
    const RUNDAT& r = s.run;
    const FNAMES& fn = s.names;
    const EVENTS& ev = s.events;
    std::vector<Operation> ops;
    // An event given in days after planting is placed on its calendar date.
    const auto when = [&](int32_t value, char letter) {
        return letter == 'D' ? DAYADD(r.PDATE, value) : value;
    };
    // A negative planting date means no planting entry.
    if (r.PDATE >= 0) ops.push_back({r.PDATE, 1, 0});
    for (size_t i = 0; i < ev.residue.size(); ++i)
        ops.push_back({when(ev.residue[i].RDATE, fn.RESID), 2, static_cast<int32_t>(i)});
    for (size_t i = 0; i < ev.fertilizer.size(); ++i)
        ops.push_back({when(ev.fertilizer[i].FDATE, fn.FERTI), 3, static_cast<int32_t>(i)});
    // The irrigations applied, on the days they were applied.
    for (size_t i = 0; i < s.applied.date.size(); ++i)
        ops.push_back({s.applied.date[i], 4, static_cast<int32_t>(i)});
    for (size_t i = 0; i < ev.tillage.size(); ++i)
        ops.push_back({when(ev.tillage[i].TDATE, fn.TILL), 5, static_cast<int32_t>(i)});
    for (size_t i = 0; i < ev.chemical.size(); ++i)
        ops.push_back({when(ev.chemical[i].CDATE, fn.CHEM), 6, static_cast<int32_t>(i)});
    // Added without a condition, so the list is never empty; WROPS decides whether a harvest is
    // printed.
    ops.push_back({s.control.ENDDAT, 7, 0});
    // Date order, the lower kind first within a day; equal pairs keep their
    // collected order.
    std::stable_sort(ops.begin(), ops.end(), [](const Operation& a, const Operation& b) {
        return a.date != b.date ? a.date < b.date : a.kind < b.kind;
    });
    return ops;
}

// Writes the header lines on each call, then one record per operation that has something to
// report. Resources put into the field are printed as negative amounts and harvested products as
// positive ones. The unit is left open.
void WROPS(fortio::Units& units, SimState& s, const PlantOps& p) {
    constexpr int kUnit = OUTUNT::OPERAT;
    const RUNDAT& r = s.run;
    const FNAMES& fn = s.names;
    const EVENTS& ev = s.events;
    const auto out = [&](const std::string& line) {
        if (units.writeLine(kUnit, line) != fortio::kOk) {
            ERRSTP("WROPS", ioerr::kWrite, units.name(kUnit), 0);
        }
    };
    if (!units.isOpen(kUnit) &&
        units.open(kUnit, fn.outputs[kOperations], fortio::OpenStatus::Append) != fortio::kOk) {
        ERRSTP("WROPS", ioerr::kOpen, fn.outputs[kOperations], 0);
    }
    out("");
    out("! Timing....  Operation.......  Material resource use...........");
    out("@ DATE  CDAY  OPTY  OPOP  OPME     RAMT  RUNT  RNAM    CC CLTV");
    // Cuts or pads to an exact width, since the records are read by column: a two-letter code in a
    // width of 5 gets three blanks.
    const auto fit = [](std::string_view text, size_t width) {
        std::string t(text.substr(0, std::min(width, text.size())));
        t.resize(width, ' ');
        return t;
    };
    // The day count next to the date is taken from the planting date. A tillage has no amount,
    // unit or name, so blanks stand there and the 0 passed for it is not printed.
    const auto record = [&](int32_t date, const char* opty, char opop, std::string_view opme,
                            float amount, std::string_view unit, std::string_view name) {
        std::string line = fortio::fmt("(A6,1X,I5,2X,A4,5X,A1)", std::string_view(dateField(date, 6)), DAYDIF(r.PDATE, date),
                                       std::string_view(opty), opop) +
                           " " + fit(opme, 5);
        if (std::string_view(opty) == "TILL") {
            line += std::string(25, ' ');
        } else {
            line += fortio::fmt("(F9.1)", amount) + " " + fit(unit, 5) + " " + fit(name, 5);
        }
        out(line + "    " + fit(s.ids.CROP, 2) + " " + fit(s.ids.VARNO, 6));
    };
    const auto when = [&](int32_t value, char letter) {
        return letter == 'D' ? DAYADD(r.PDATE, value) : value;
    };
    // Pads the number to three digits: "FE" with 5 gives FE005.
    const auto code = [](const char* prefix, int32_t n) {
        return prefix + fortio::fmt("(I3.3)", n);
    };
    for (const Operation& op : seasonOperations(s)) {
        const size_t i = static_cast<size_t>(op.index);
        switch (op.kind) {
            case 1: {
                // This break leaves the switch, not the loop, so a skipped operation does not stop
                // the ones after it. The other cases skip empty amounts in the same way.
                if (p.SDMPLT <= 0) break;
                const char* pm = s.planting.PLME == 'T'   ? "PM002"
                                 : s.planting.PLME == 'N' ? "PM003"
                                 : s.planting.PLME == 'P' ? "PM004"
                                                          : "PM001";
                record(op.date, "PLNT", fn.PLANT, pm, -p.SDMPLT, "kg/ha", pm);
                break;
            }
            case 2:
                if (ev.residue[i].RAMT <= 0) break;
                record(op.date, "RESD", fn.RESID, ev.residue[i].RMET, -ev.residue[i].RAMT, "kg/ha",
                       ev.residue[i].RCOD);
                break;
            case 3:
                if (ev.fertilizer[i].FAMN <= 0) break;
                record(op.date, "FERT", fn.FERTI, ev.fertilizer[i].FACD, -ev.fertilizer[i].FAMN,
                       "kg/ha", code("FE", ev.fertilizer[i].FMATN));
                break;
            case 4: {
                const float amount = s.applied.amount[i];
                if (amount <= 0) break;
                std::string opme;
                if (fn.IRRIG == 'A' || fn.IRRIG == 'F') {
                    opme = s.autoMgmt.irrig.IMETH;
                } else {
                    // The schedule entry of the day gives the operation.
                    int32_t number = 1;
                    // Takes the first entry of that date whose operation number lies in 1 to 5.
                    // Entry dates go through `when` first, because the applied dates are calendar
                    // dates while the schedule may count days after planting. Without a match the
                    // number stays 1, giving IR001.
                    for (const auto& e : ev.irrigation) {
                        if (e.IROPN >= 1 && e.IROPN <= 5 && when(e.IDATE, fn.IRRIG) == op.date) {
                            number = e.IROPN;
                            break;
                        }
                    }
                    opme = code("IR", number);
                }
                record(op.date, "IRRI", fn.IRRIG, opme, -amount, "mm", "WATER");
                break;
            }
            case 5:
                record(op.date, "TILL", fn.TILL, ev.tillage[i].TIMPL, 0, "", "");
                break;
            case 6:
                if (ev.chemical[i].CHAMT <= 0) break;
                record(op.date, "CHEM", fn.CHEM, ev.chemical[i].CHME, -ev.chemical[i].CHAMT,
                       "kg/ha", ev.chemical[i].CHCOD);
                break;
            default: {
                if (p.TOPSMS <= 0) break;
                // The first harvest entry decides; the general percentages apply only when there
                // is no entry at all.
                const float hpc = ev.harvest.empty() ? ev.HPC : ev.harvest[0].HPC;
                const float hbpc = ev.harvest.empty() ? ev.HBPC : ev.harvest[0].HBPC;
                const char hcom =
                    ev.harvest.empty() || ev.harvest[0].HCOM.empty() ? ' ' : ev.harvest[0].HCOM[0];
                // Joins the percentage with the factor 10 from g/m2 to kg/ha: 80 percent gives 8,
                // so 500 g/m2 of seed is printed as 4000 kg/ha. A negative percentage counts as a
                // full harvest, a factor of 10.
                const float f = hpc >= 0 ? hpc / 10.0f : 10.0f;
                const auto harv = [&](const char* c, float amount) {
                    record(op.date, "HARV", fn.HARVS, c, amount, "kg/ha", c);
                };
                // Only for these two letters does the component code pick a single product, and
                // each match ends the case with one record. H without seed mass or L without leaf
                // mass falls through to the general records below.
                if (fn.HARVS == 'R' || fn.HARVS == 'D') {
                    if (hcom == 'H' && p.SEEDMS > 0) {
                        harv("HA001", p.SEEDMS * f);
                        break;
                    }
                    if (hcom == 'C') {
                        harv("HA002", (p.TOPSMS - p.SEEDMS) * f);
                        break;
                    }
                    if (hcom == 'L' && p.LEAFMS > 0) {
                        harv("HA003", p.LEAFMS * f);
                        break;
                    }
                }
                // The general case can write two records. Seed is written even when its mass is 0,
                // the by-product only with a positive percentage of its own: tops of 900 and seed
                // of 400 g/m2 at 50 percent give 500 * 50 / 10 = 2500 kg/ha.
                if (p.SEEDMS >= 0) harv("HA001", p.SEEDMS * f);
                if (hbpc > 0) harv("HA002", (p.TOPSMS - p.SEEDMS) * hbpc / 10.0f);
                break;
            }
        }
    }
}

}  // namespace simframe
