// Fertilizer and residue applications of the day, and the placement of an
// amount in the layers down to its depth.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "fortio/units.hpp"
#include "simframe/modelinput/runstate.hpp"

namespace simframe {

// The layer (1-based) whose bottom is the first at or below the depth;
// NLAYR when the depth lies below the profile.
int32_t DEPLYR(int32_t NLAYR, const LayerArray& LAYTHK, float depth);

// Shares of an amount placed down to a depth.  Fertilizer: layer 1 takes all
// when the depth is in it; otherwise each layer its thickness over the depth
// and the layer holding the depth the part above it.  Residue: walking down,
// each layer wholly above the depth its thickness over the depth, the layer
// holding the depth the part above it (layer 1 all of it).  A depth below the
// profile puts what lies below into the deepest layer, so the shares always
// sum to 1.
LayerArray fertilizerShares(int32_t NLAYR, const LayerArray& LAYTHK, float depth);
LayerArray residueShares(int32_t NLAYR, const LayerArray& LAYTHK, float depth);

// Puts an amount of fertilizer N of a material into the mineral pools by
// the shares; urea-bearing materials (5, 10) set the urea flag and the day
// of hydrolysis.  Returns the N placed (0 for a material that adds none).
float placeFertilizer(SNLAYR& n, SNDAY& d, int32_t NLAYR, int32_t material, float amount,
                      const LayerArray& shares, int32_t DOY);

// What differs between the crop models in the day's applications.
struct ApplicationDay {
    int32_t CURDAT = 0, DOY = 0, DAP = 0;
    float NFACT = 1;  // the plant's nitrogen stress factor (1 = none), for automatic fertilizer
};

// The day's fertilizer by FERTI: "R" the event dated today, "D" the event of
// today's days after planting, "A" automatic by the stress factor.
void FERAPL(SNLAYR& n, SNDAY& d, const SOILPR& sp, char FERTI,
            const std::vector<FertilizerEvent>& events, const MiAutoNitro& automatic,
            int32_t automaticMaterial, const ApplicationDay& day);

// What a residue applied by days after planting (RESID "D") adds: the
// whole amount of the record (the grain-legume model) or the amount times
// the record's incorporated percentage, as by date.
enum class ResidueByDays { WholeAmount, IncorporatedPart };

// The day's residue by RESID; an application re-reads the organic matter
// parameters for its residue code and re-splits all fresh organic matter.
void RESAPL(fortio::Units& units, SOMLYR& om, SOMPAR& par, SNDAY& d, const SOILPR& sp, char RESID,
            const std::vector<MiResidue>& events, const MiAutoResid& automatic,
            const ApplicationDay& day, ResidueByDays byDays = ResidueByDays::WholeAmount);

// Adds residue to the fresh organic matter by the shares; returns its N.
float placeResidue(SOMLYR& om, int32_t NLAYR, float amount, float percentN,
                   const LayerArray& shares);

}  // namespace simframe
