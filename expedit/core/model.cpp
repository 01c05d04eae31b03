/*
 * Names an experiment's file by kind of work and keeps the links between treatments and factor
 * levels in a fileX. A treatment refers to a level by number alone, so lookups scan the factor's
 * list and take the first level with that number. The chk functions go the other way, through
 * dropUnused, and remove levels that no treatment refers to. Nothing is renumbered, so the
 * remaining references stay valid.
 */
#include "expedit/core/model.hpp"

#include <algorithm>
#include <stdexcept>

namespace expedit {

std::string xCropGroup(xTypes type, std::string_view cropCode) {
    switch (type) {
        case xTypes::experiment:
            return std::string(cropCode);
        case xTypes::sequence:
            return "SQ";
        case xTypes::seasonal:
            return "SN";
        case xTypes::spatial:
            return "GS";
    }
    // Reached only when the enum holds a value outside its four names, such as one cast from an
    // int.
    return "";
}

// The extension is the crop group and "X" for every kind of work.
std::string xFileExt(xTypes type, std::string_view cropCode) {
    const std::string group = xCropGroup(type, cropCode);
    // The type is tested as well because an experiment with an empty crop code still gets ".X";
    // only an unknown kind gives an empty extension.
    return group.empty() && type != xTypes::experiment ? "" : "." + group + "X";
}

Text<11>& simLv::label(int row) {
    switch (row) {
        case 1:
            return labelGeneral;
        case 2:
            return labelOptions;
        case 3:
            return labelMethods;
        case 4:
            return labelManagement;
        case 5:
            return labelOutputs;
        case 6:
            return labelPlanting;
        case 7:
            return labelIrrigation;
        case 8:
            return labelNitrogen;
        case 9:
            return labelResidues;
        case 10:
            return labelHarvest;
        default:
            // Rows count from 1, so 0 and 11 both throw.
            throw std::out_of_range("simulation control row " + std::to_string(row));
    }
}

trt& insertTrt(std::list<trt>& trts, trt treatment) {
    // Passing equal numbers keeps treatments that share an N in order of insertion: a new 2 put
    // into 1, 2, 3 lands just before the 3.
    auto at = trts.begin();
    while (at != trts.end() && at->N <= treatment.N) ++at;
    return *trts.insert(at, std::move(treatment));
}

std::string getCrop(const fileX& x, const trt& t) {
    for (const cultivar& c : x.cults) {
        if (c.level == t.CU) return c.CR.str();
    }
    // One character longer than CR can hold, so it never equals a stored crop code.
    return "   ";
}

void markit(fileX& x, int16_t level, Boolean rice) {
    for (irrLv& lv : x.irrs) {
        if (lv.level == level) {
            lv.rice = rice ? 1 : 0;
            return;
        }
    }
}

void setFlag(fileX& x, const trt& t, sects section, std::string_view code) {
    // Points to the member to write, so one search loop serves all three sections.
    Text<1> simLv::*column = nullptr;
    switch (section) {
        case sects::IRRIGATION:
            column = &simLv::IRRIG;
            break;
        case sects::FERTILIZER:
            column = &simLv::FERTI;
            break;
        case sects::RESIDUE:
            column = &simLv::RESID;
            break;
        default:
            return;
    }
    for (simLv& lv : x.simCs) {
        if (lv.level == t.SM) {
            // The code belongs to the level, so treatments sharing an SM share it and the last
            // call wins.
            lv.*column = code;
            return;
        }
    }
}

namespace {

// Deletes the levels whose number no treatment holds in `column`.
template <class Level>
void dropUnused(std::list<Level>& levels, const std::list<trt>& trts, int16_t trt::*column) {
    // With levels 1, 2, 3 and treatments using 1 and 3, level 2 goes. An empty treatment list
    // removes every level.
    levels.remove_if([&](const Level& lv) {
        return std::none_of(trts.begin(), trts.end(),
                            [&](const trt& t) { return t.*column == lv.level; });
    });
}

}  // namespace

void chkCultLvls(fileX& x) {
    dropUnused(x.cults, x.trts, &trt::CU);
}
void chkFldLvls(fileX& x) {
    dropUnused(x.flds, x.trts, &trt::FL);
}
void chkSoilLvls(fileX& x) {
    dropUnused(x.soils, x.trts, &trt::SA);
}
void chkInitLvls(fileX& x) {
    dropUnused(x.inits, x.trts, &trt::IC);
}
void chkPltLvls(fileX& x) {
    dropUnused(x.plts, x.trts, &trt::MP);
}
void chkIrrLvls(fileX& x) {
    dropUnused(x.irrs, x.trts, &trt::MI);
}
void chkFertLvls(fileX& x) {
    dropUnused(x.ferts, x.trts, &trt::MF);
}
void chkResiLvls(fileX& x) {
    dropUnused(x.resis, x.trts, &trt::MR);
}
void chkChemLvls(fileX& x) {
    dropUnused(x.chems, x.trts, &trt::MC);
}
void chkTillLvls(fileX& x) {
    dropUnused(x.tills, x.trts, &trt::MT);
}
void chkEnvLvls(fileX& x) {
    dropUnused(x.envs, x.trts, &trt::ME);
}
void chkHarvLvls(fileX& x) {
    dropUnused(x.harvs, x.trts, &trt::MH);
}
void chkSimLvls(fileX& x) {
    dropUnused(x.simCs, x.trts, &trt::SM);
}

void delTemplate(std::unique_ptr<fileX>& x) {
    // The lists go with the record that owns them, and the caller's pointer becomes null; an
    // already null pointer is left as it is.
    x.reset();
}

}  // namespace expedit
