// Soil profile, cultivar and ecotype of the run, from the soil, cultivar
// and ecotype files named by the experiment choice.  With SELSW 1 each
// reader offers the entries of its file as a list to choose from.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "input/console.hpp"
#include "input/expstate.hpp"

namespace input {

// The profile ID_SOIL of the soil file (or of the institute's file when the
// common file SOIL.SOL lacks it), divided into the model layers (NLAYR,
// LAYBOT, LAYTHK) with its values matched onto them.  A field without a
// soil code ("-99"), or a profile found nowhere while water is not
// simulated, gives one layer and no profile.  Keyed errors IPSOIL: 1 no
// valid selection in 25 answers, 2 more than 20 layers, 4 profile missing
// or incomplete, 5 and 6 a second layer block that does not repeat the
// first block's depths, 7 saturation below the drained upper limit, 8 the
// drained upper limit below the lower limit.  With keepLayers the model
// layers given (NLAYR, LAYBOT, LAYTHK, as the layer editor left them) stay
// and the profile's values are matched onto them.
void IPSOIL(Console& con, char RNMODE, const FileRef& SFILE, int32_t SELSW, char WATER,
            std::string& ID_SOIL, int32_t& NLAYR, LayerArray& LAYBOT, LayerArray& LAYTHK,
            simframe::MiSoil& soil, bool keepLayers = false);

// The cultivar INGENO of the cultivar file with its ecotype code ECONO and
// the coefficients of the crop's family.  Keyed errors IPVAR: 1 no valid
// selection, 2 the cultivar is not in the file, 22-28 a legume coefficient
// that is not positive.
void IPVAR(Console& con, const FileRef& CFILE, int32_t SELSW, char RNMODE, std::string& INGENO,
           std::string& CNAME, std::string& ECONO, std::string_view CROP,
           simframe::MiCultivar& cultivar);

// The ecotype ECONO of the ecotype file, its name and photoperiod group.  An
// ecotype missing from the file falls back to "DFAULT"; keyed error IPECO 3
// when that is missing too, IPECO 1 for no valid selection.
void IPECO(Console& con, const FileRef& EFILE, int32_t SELSW, char RNMODE, std::string& ECONO,
           std::string& ECONAM, int32_t& MATGRP);

// The model layers of a profile whose n layers end at depths DS (cm):
// the default bottoms down to the profile's depth, the last one at the
// profile's bottom, a thin last layer evened out with the one above.
void defineLayers(int32_t n, const LayerArray& DS, int32_t& NLAYR, LayerArray& LAYBOT,
                  LayerArray& LAYTHK, float& DEPMAX);

// Maps the values of n source layers ending at depths DS onto the model
// layers ending at LAYBOT, as thickness-weighted means, in place.  Returns
// the number of model layers filled (down to the last source layer).
int32_t matchLayers(int32_t n, const LayerArray& DS, LayerArray& VS, const LayerArray& LAYBOT);

// A file name joined to its DOS directory (the name alone for a blank
// directory).
std::string joinPath(const FileRef& file);

}  // namespace input
