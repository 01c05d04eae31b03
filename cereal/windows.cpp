/*
 * Runs the framework's planting and harvest windows under the cereal's rules. The automatic
 * harvest window is kept in the season state between the daily calls, so the same State has to be
 * passed all season.
 */
#include "cereal/windows.hpp"

#include <string_view>

namespace cereal {
namespace {

constexpr std::string_view kInvalidHarvestLines[] = {
    "   An incorrect code for harvest was written",
    "   into the simulation control file; you will have",
    "   to stop and correct",
};

}  // namespace

const simframe::WindowRules kCerealWindows{0, 20, true, kInvalidHarvestLines};

void PLWIND(fortio::Units& units, State& st, std::ostream& screen) {
    simframe::PLTWIN(units, st.sim, st.sim.control.YEAR, screen, kCerealWindows);
}

void HVWIND(fortio::Units& units, State& st, std::ostream& screen) {
    simframe::HRVWIN(units, st.sim, st.harvestWindow, st.sim.control.ENDDAT, screen,
                     kCerealWindows);
}

}  // namespace cereal
