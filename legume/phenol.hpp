// Phenology of the grain legume: thirteen development phases from planting
// to the end of leaf growth, the stages that end them, and the response
// curves of development to temperature and day length.
#pragma once

#include <array>
#include <string_view>

#include "legume/plstate.hpp"
#include "simframe/modelinput/runstate.hpp"

namespace legume {

// The response (0..1) of a process to X under the curve type CTYPE ("LIN",
// "QDR", "SIN", "INL", "SHO", "LON", "NON", in either case; an unknown type
// gives 1) with the parameters XB, X1, X2, XM.  The model's routines hand
// the curve of a CurveType, found when the species file was read.
float RESPCV(CurveType::Kind CTYPE, float XB, float X1, float X2, float XM, float X);
float RESPCV(std::string_view CTYPE, float XB, float X1, float X2, float XM, float X);

// The day's factors of each phase (phase j is element j-1): temperature,
// day length, water, nitrogen and a third stress slot that is always 1.
struct PhaseFactors {
    std::array<float, 20> TF{}, PF{}, WF{}, NF{}, XF{};
};

// The day's development: the factors of every phase, then the phases'
// progress (DEVPHS), the fractions of flowering, leaf growth and seed fill
// and the main-stem nodes.  START "T" is a transplanted crop; EMFLAG "E"
// makes the crop emerge on the planting day.
void DEVDAY(const simframe::SOILPR& soil, const simframe::SNPOOL& soilTemp, char NITRO, float NFACT,
            char START, char EMFLAG, const simframe::HRDAY& weather, simframe::RUNDAT& run,
            PLSTAT& p);

// Adds the day's progress to every open phase and records the stages
// reached today.
void DEVPHS(const PhaseFactors& f, char START, char EMFLAG, simframe::RUNDAT& run, PLSTAT& p);

}  // namespace legume
