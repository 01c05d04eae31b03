/*
 * Turns the experiment state into the model input file. The state is first copied, field by field,
 * into one ModelInput record without touching the disk; that record is then written under a
 * temporary name, closed, and only then renamed. The error calls rely on ERRSTP not returning,
 * since no branch leaves the function after them.
 */
#include "input/iptln3.hpp"

#include <filesystem>
#include <iostream>

#include "dos/dos.hpp"
#include "simframe/core/errstp.hpp"

namespace input {

using namespace simframe;

ModelInput modelInputRecords(const ExpState& s) {
    ModelInput mi;
    mi.header = {s.RNMODE, s.RUNNO, s.EXPNO, s.TRTNO, s.NTRT, s.INCHG};
    mi.files.model = s.MODELFILE;
    mi.files.filex = {s.FILEX, {}};
    mi.files.filea = {s.FILEA, {}};
    mi.files.filet = {s.FILET, {}};
    mi.files.species = {s.speciesFile.name, s.speciesFile.path};
    mi.files.ecotype = {s.ecotypeFile.name, s.ecotypeFile.path};
    mi.files.cultivar = {s.cultivarFile.name, s.cultivarFile.path};
    mi.files.pests = {s.pestFile.name, s.pestFile.path};
    mi.files.soils = {s.soilFile.name, s.soilFile.path};
    mi.files.weather = {s.weatherFile.name, s.weatherFile.path};
    mi.files.output = s.outputs.FNAME == 'Y' ? s.EXPER : "OVERVIEW";
    mi.general = s.general;
    mi.options = s.options;
    mi.methods = s.methods;
    mi.management = s.management;
    mi.outputs = s.outputs;
    mi.autoPlant = s.autoPlant;
    mi.autoIrrig = s.autoIrrig;
    mi.autoNitro = s.autoNitro;
    mi.autoResid = s.autoResid;
    mi.autoHarv = s.autoHarv;
    mi.experiment = {s.EXPNO, s.EXPER, s.ECROP, s.ENAME};
    mi.treatment = s.treatment;
    // A run name replaces the treatment name in the record alone; the state keeps its own TNAME.
    if (!s.RUNNAM.empty()) mi.treatment.TNAME = s.RUNNAM;
    mi.cultivars = s.cultivars;
    mi.field = s.field;
    mi.initial = s.initial;
    mi.planting = s.planting;
    mi.irrigSettings = s.irrigSettings;
    mi.irrigation = s.irrigation;
    mi.fertilizer = s.fertilizer;
    mi.residue = s.residue;
    mi.chemical = s.chemical;
    mi.tillage = s.tillage;
    mi.environment = s.environment;
    mi.harvest = s.harvest;
    mi.soil = s.soil;
    // A crop whose layout counts no coefficients leaves the cultivar part at its default values.
    if (cultivarLayout(s.cultivars.CR).count() > 0) mi.cultivar = s.cultivar;
    return mi;
}

void IPTLN3(const ExpState& s) {
    // The previous run's file goes first, so that a failure leaves no model
    // input file behind for a model to run.
    std::error_code ec;
    if (auto old = dos::findExisting(s.FILEIO)) std::filesystem::remove(*old, ec);
    // The suffix is added to the full name, so both names share one directory and the rename moves
    // nothing between directories.
    const std::string temp = s.FILEIO + ".NEW";
    fortio::Units units;
    if (units.open(kModelInputUnit, temp, fortio::OpenStatus::Replace) != fortio::kOk) {
        ERRSTP("IPTLN3", ioerr::kOpen, s.FILEIO, 0);
    }
    int32_t records = 0;
    const std::string failure =
        writeModelInput(units, kModelInputUnit, modelInputRecords(s), records);
    units.close(kModelInputUnit, !failure.empty());
    if (!failure.empty()) {
        // An empty text means success. The text "write failed" is matched exactly and reports the
        // records counted so far; other texts are printed and report the next record, so 12
        // counted gives 13.
        if (failure == "write failed") ERRSTP("IPTLN3", ioerr::kWrite, s.FILEIO, records);
        std::cout << " " << failure << "\n";
        ERRSTP("IPTLN3", 1, s.FILEIO, records + 1);
    }
    std::filesystem::rename(dos::resolveForWrite(temp), dos::resolveForWrite(s.FILEIO), ec);
    if (ec) ERRSTP("IPTLN3", ioerr::kWrite, s.FILEIO, records);
}

}  // namespace input
