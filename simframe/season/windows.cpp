#include "simframe/season/windows.hpp"

#include <algorithm>
#include <sstream>

#include "fortio/fortio.hpp"
#include "simframe/core/errstp.hpp"

namespace simframe {
namespace {

// The window message: on the screen and, when the overview is written, in
// the overview file (when it is open).
void windowMessage(fortio::Units& units, const SimState& s, const char* what, int32_t first,
                   int32_t last, std::ostream& screen) {
    const std::string lines[] = {
        "", std::string(10, ' ') + "Conditions not met during defined window for",
        std::string(10, ' ') + what + " between DAY " + fortio::fmt("(I6)", first % 100000) +
            " and DAY " + fortio::fmt("(I6)", last % 100000),
        ""};
    for (const auto& l : lines) screen << l << "\n";
    screen << std::flush;
    if (s.names.OVVEW == 'Y' && units.isOpen(OUTUNT::OVERVW)) {
        for (const auto& l : lines) units.writeLine(OUTUNT::OVERVW, l);
    }
}

// Sets the stage date of a 1-based slot; slot 0 is none.
void setStageSlot(RUNDAT& r, int slot, int32_t date) {
    if (slot >= 1 && slot <= static_cast<int>(r.STGDAT.size())) {
        r.STGDAT[static_cast<size_t>(slot - 1)] = date;
    }
}

}  // namespace

float topsoilTemperature(const SimState& s) {
    // The temperature of the first layer reaching 10 cm; the last layer of a
    // shallower profile.
    const int32_t n = std::max(1, std::min(s.soil.NLAYR, kMaxLayers));
    float depth = 0;
    for (int32_t l = 0; l < n; ++l) {
        depth += s.soil.LAYTHK[static_cast<size_t>(l)];
        if (depth >= 10.0f) return s.soilTemp.TSOIL[static_cast<size_t>(l)];
    }
    return s.soilTemp.TSOIL[static_cast<size_t>(n - 1)];
}

float availableWater(const SimState& s) {
    const float depth = s.autoMgmt.plant.PH2OD;
    // Without a depth there is no water to measure: the test never passes.
    if (!(depth > 0)) return -1.0f;
    const int32_t n = std::min(s.soil.NLAYR, kMaxLayers);
    float sum = 0, top = 0;
    for (size_t l = 0; l < static_cast<size_t>(n); ++l) {
        const float thick = s.soil.LAYTHK[l];
        const float part = std::min(thick, depth - top);
        const float range = s.soil.DUL[l] - s.soil.LL[l];
        if (range > 0) sum += std::max(0.0f, s.soil.SW[l] - s.soil.LL[l]) * part / range;
        top += thick;
        if (top >= depth) break;
    }
    return sum / depth * 100.0f;
}

void PLTWIN(fortio::Units& units, SimState& s, int32_t year, std::ostream& screen,
            const WindowRules& rules) {
    RUNDAT& r = s.run;
    MiAutoPlant& w = s.autoMgmt.plant;
    r.PDATE = kPlantingPending;
    setStageSlot(r, rules.plantingSlot, -99);
    if (w.PFIRST < 1000) w.PFIRST += year * 1000;
    if (w.PLAST < 1000) w.PLAST += year * 1000;
    if (r.CURDAT < w.PFIRST) return;
    if (r.CURDAT > w.PLAST) {
        r.PDATE = kPlantingMissed;
        r.HMTDAT = r.CURDAT;
        r.HMTDAS = 0;
        windowMessage(units, s, "planting", w.PFIRST, w.PLAST, screen);
        return;
    }
    const float ts = topsoilTemperature(s);
    const float avw = availableWater(s);
    if (w.PSTMN <= ts && ts <= w.PSTMX && w.PH2OL <= avw && avw <= w.PH2OU) {
        r.PDATE = r.CURDAT;
        setStageSlot(r, rules.plantingSlot, r.CURDAT);
    }
}

void HRVWIN(fortio::Units& units, SimState& s, HRVWST& window, int32_t& ENDDAT,
            std::ostream& screen, const WindowRules& rules) {
    RUNDAT& r = s.run;
    ENDDAT = -99;
    bool harvest = false;
    const auto& events = s.events.harvest;
    const int32_t HDATE = events.empty() ? 0 : events[0].HDATE;
    const int32_t HSTG = events.empty() ? 0 : events[0].HSTGN;
    switch (s.names.HARVS) {
        case 'M':
            ENDDAT = r.HMTDAT;
            setStageSlot(r, rules.harvestSlot, ENDDAT);
            return;
        case 'R':
            harvest = HDATE <= r.CURDAT;
            break;
        case 'D':
            harvest = HDATE <= r.DAP;
            break;
        case 'G':
            for (int32_t stage = 1; stage <= 13; ++stage) {
                if (stage == HSTG && r.STGDAT[static_cast<size_t>(stage - 1)] == r.CURDAT)
                    harvest = true;
            }
            break;
        case 'A': {
            if (r.HMTDAT == -99 || r.CURDAT < r.HMTDAT) return;
            if (r.CURDAT == r.HMTDAT) {
                // A plain addition on the date: the window may open on a day
                // past the year's end, which the next year's dates pass.
                window.firstDay = r.HMTDAT + s.autoMgmt.harv.HFIRST;
                if (rules.harvestLastMovesOn && s.autoMgmt.harv.HLAST < window.firstDay) {
                    s.autoMgmt.harv.HLAST += 1000;
                }
                return;
            }
            if (r.CURDAT < window.firstDay) return;
            if (r.CURDAT > s.autoMgmt.harv.HLAST) {
                windowMessage(units, s, "harvesting", window.firstDay, s.autoMgmt.harv.HLAST,
                              screen);
                harvest = true;
            } else {
                const float avw = availableWater(s);
                const MiAutoPlant& w = s.autoMgmt.plant;
                harvest = w.PH2OL <= avw && avw <= w.PH2OU;
            }
            break;
        }
        default:
            // An unknown option would stop the run as if it had succeeded;
            // it is a keyed error instead.
            screen << "\n";
            for (const auto line : rules.invalidHarvestLines) screen << line << "\n";
            screen << std::flush;
            ERRSTP("HRVWIN", 1, kModelInputName, 0);
    }
    if (harvest) {
        ENDDAT = r.CURDAT;
        setStageSlot(r, rules.harvestSlot, r.CURDAT);
    }
}

}  // namespace simframe
