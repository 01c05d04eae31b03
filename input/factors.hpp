// Readers of the factor sections of the experiment details file FILEX.
//
// Each reader fills the part of the experiment state that belongs to one
// factor of the chosen treatment, from the level the treatment row names.
// The experiment choice opens FILEX on unit 16 and calls them in the order
// IPCUL, IPPLNT, IPFLD, (IPSIM), IPENV, IPHAR, IPIRR, IPFERT, IPRES, IPCHE,
// IPTILL; each leaves the file rewound for the next.
//
// Each reader first sets its defaults, reads nothing for a level of 0 or
// less (the field reader always reads), and reports bad input as a keyed
// error under its own name with the line number.  An event list longer
// than the model input file can carry is a keyed error (number 20), never
// a silent cut.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "fortio/units.hpp"
#include "input/expstate.hpp"

namespace input {

constexpr int kFilexUnit = 16;

// *CULTIVARS: the crop code CR, cultivar code INGENO and name CNAME of the
// level.  A level of 0 or less reads nothing.  Keyed errors IPCUL: 1 no
// section, 2 the level is missing, an I/O number for a line whose level
// does not convert.
void IPCUL(fortio::Units& units, std::string_view FILEX, int32_t LNCU,
           simframe::MiCultivarLine& cultivars);

// *FIELDS: the field, its weather station WSTA and soil code ID_SOIL, and
// the layout of the second line.  A field with neither a station nor a soil
// ("-99" for both) is keyed error IPFLD 12.
void IPFLD(fortio::Units& units, std::string_view FILEX, int32_t LNFLD, simframe::MiField& field);

// *PLANTING DETAILS of the level.
void IPPLNT(fortio::Units& units, std::string_view FILEX, int32_t LNPLT, std::string_view CROP,
            simframe::MiPlanting& planting);

// *ENVIRONMENT: the modification entries (a missing section is none); the
// factors WMFAC are reset to neutral and WMOD to "N".
void IPENV(fortio::Units& units, std::string_view FILEX, int32_t LNENV,
           std::vector<simframe::MiEnvironment>& environment, WeatherFactors& WMFAC, char& WMOD);

// *HARVEST events.
void IPHAR(fortio::Units& units, std::string_view FILEX, int32_t LNHAR, int32_t SDATE, char HARVS,
           std::string_view CROP, std::vector<simframe::MiHarvest>& harvest);

// *IRRIGATION settings and events, with the number of applications and
// their amount.  With default simulation controls (LNSIM 0) an irrigated
// treatment switches water simulation on.
void IPIRR(fortio::Units& units, std::string_view FILEX, int32_t LNIR, int32_t SDATE, char& WATER,
           char& IRRIG, int32_t LNSIM, simframe::MiIrrigSettings& settings,
           std::vector<simframe::MiIrrigation>& irrigation, int32_t& applications, float& amount);

// *FERTILIZERS events and their nitrogen.
void IPFERT(fortio::Units& units, std::string_view FILEX, int32_t LNFERT, int32_t SDATE,
            char& WATER, char& NITRO, char PHOSP, char& FERTI, int32_t LNSIM,
            std::vector<simframe::MiFertilizer>& fertilizer, float& nitrogen);

// *RESIDUES events and their amount.
void IPRES(fortio::Units& units, std::string_view FILEX, int32_t LNRES, int32_t SDATE, char& WATER,
           char& NITRO, char PHOSP, char POTAS, char& RESID, int32_t LNSIM,
           std::vector<simframe::MiResidue>& residue, float& amount);

// *CHEMICALS events.
void IPCHE(fortio::Units& units, std::string_view FILEX, int32_t LNCHE, int32_t SDATE, char WATER,
           char& CHEM, int32_t LNSIM, std::vector<simframe::MiChemical>& chemical);

// *TILLAGE events.
void IPTILL(fortio::Units& units, std::string_view FILEX, int32_t LNTIL, int32_t SDATE, char& TILL,
            int32_t LNSIM, std::vector<simframe::MiTillage>& tillage);

}  // namespace input
