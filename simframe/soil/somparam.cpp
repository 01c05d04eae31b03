/*
 * Fills the soil organic matter parameters in two passes: built-in defaults first, then whatever
 * values the parameter file supplies over them. Records are matched by a ten-character key, and
 * the reader and the writer share the same column layout, so a change of format has to be made in
 * both. When the file cannot be opened, the defaults just set are written out as a new file and
 * the call ends without reading.
 */
#include "simframe/soil/somparam.hpp"

#include <filesystem>
#include <optional>
#include <system_error>

#include "fortio/fortio.hpp"

namespace simframe {

namespace {

constexpr const char* kComments[] = {
    "! Model parameter file which externalizes many of the",
    "! coefficients needed for simulating the decomposition",
    "! of soil organic matter (1 pool) and organic matter",
    "! added as residue or manure (3 pools). If SOILN980.PAR",
    "! does not exist in the data directory, it is created",
    "! upon the first run of the model. Definitions follow:",
    "!",
    "! DMINR: Potential decomposition rate of SOM pool.",
    "!        Default value is .8300E-04 per day.",
    "! RTCNR: C/N ratio of initial root residue.",
    "!        Default = 40.0.",
    "! DSNCV: Depth to which soil C (SCDD) and total N (SNDD)",
    "!        values are integrated for output to CARBON.OUT.",
    "!        Default value is 20.0 cm.",
    "! RE001: First 3 values are the potential decomposition",
    "!        rates of the carbohydrate, cellulose, and",
    "!        lignin pools; next 3 values are the relative",
    "!        proportions of carbohydrate, cellulose, and",
    "!        lignin in the residue or manure dry matter.",
    "!        Defaults=.2000 .0500 .0095 .2000 .7000 .1000",
    "!        Up to 9 different residue or manure types can",
    "!        be defined.",
};

void setDefaults(float& DMINR, SOMPAR& par) {
    DMINR = 8.3E-05f;
    par.RTCNR = 40.0f;
    par.DSNCV = 20.0f;
    par.KCARB = 0.2f;
    par.KCELL = 0.05f;
    par.KLIGN = 0.0095f;
    par.PCARB = 0.2f;
    par.PCELL = 0.7f;
    par.PLIGN = 0.1f;
}

// A field that does not convert leaves its parameter as it was.
void readField(const std::string& line, size_t col, size_t width, int decimals, float& value) {
    // Columns count from 1 as in the file's layout: col 15 with width 12 takes string positions 14
    // to 25.
    const auto v = fortio::parseReal(std::string_view(line).substr(col - 1, width), decimals);
    if (v) value = static_cast<float>(*v);
}

}  // namespace

const SomKeys& somKeys() {
    static const SomKeys keys = [] {
        SomKeys k;
        const char* names[] = {"DMINR", "RTCNR", "DSNCV", "RE001", "RE002", "RE003",
                               "RE004", "RE005", "RE006", "RE007", "RE008", "RE009"};
        // The padding matters because IPSOLN compares the whole ten-character field; an unpadded
        // "DMINR" would not equal the field's five letters and five blanks.
        for (size_t i = 0; i < k.size(); ++i) k[i] = fortio::padTo(names[i], 10);
        return k;
    }();
    return keys;
}

void IPSOLN(fortio::Units& units, std::string_view residueCode, float& DMINR, SOMPAR& par) {
    setDefaults(DMINR, par);
    const SomKeys& keys = somKeys();
    // The defaults are already in place here, so the run goes on with them whatever becomes of the
    // write.
    if (units.open(kSomParamUnit, kSomParamFile, fortio::OpenStatus::Old) != fortio::kOk) {
        WRSOLN(units, kSomParamFile, keys, DMINR, par);
        return;
    }
    const std::string code = fortio::padTo(residueCode, 10);
    // The order must follow the record's fields, rates before proportions, as WRSOLN writes them.
    float* residue[] = {&par.KCARB, &par.KCELL, &par.KLIGN, &par.PCARB, &par.PCELL, &par.PLIGN};
    std::string line;
    while (units.readLine(kSomParamUnit, line, 180) == fortio::kOk) {
        const std::string key = line.substr(3, 10);
        for (size_t k = 0; k < keys.size(); ++k) {
            // The scan does not stop at a match, so when a key occurs twice in the file the later
            // line wins.
            if (key != keys[k]) continue;
            if (k == 0) {
                readField(line, 15, 12, 0, DMINR);
            } else if (k == 1) {
                readField(line, 15, 9, 0, par.RTCNR);
            } else if (k == 2) {
                readField(line, 15, 9, 0, par.DSNCV);
            } else if (code == keys[k]) {
                // The six fields start at columns 15, 23, 31, 39, 47 and 55.
                for (size_t i = 0; i < 6; ++i) readField(line, 15 + 8 * i, 8, 4, *residue[i]);
            }
        }
    }
    units.close(kSomParamUnit);
}

void IPSOLN(fortio::Units& units, SimState& s, std::string_view residueCode) {
    IPSOLN(units, residueCode, s.soilOM.DMINR, s.somPar);
}

bool WRSOLN(fortio::Units& units, std::string_view fileName, const SomKeys& keys, float DMINR,
            const SOMPAR& par) {
    // The file is written under a temporary name and renamed when complete,
    // so that a run cut short never leaves half a parameter file.
    const std::string temporary = std::string(fileName) + ".TMP";
    if (units.open(kSomWriteUnit, temporary, fortio::OpenStatus::Replace) != fortio::kOk) {
        return false;
    }
    // Fetched while the unit is still connected, because the rename and the removal come after the
    // close.
    const std::filesystem::path host = units.hostPath(kSomWriteUnit);
    bool ok = true;
    const auto put = [&](std::string_view record) {
        // Once a record fails, the short circuit skips the later writes and ok stays false.
        ok = ok && units.writeLine(kSomWriteUnit, record) == fortio::kOk;
    };
    put("*SOIL NITROGEN PARAMETER FILE");
    put("");
    for (const char* c : kComments) put(fortio::padTo(c, 56));
    put("");
    put("*CHARACTERISTICS");
    put("@C VARIABLE      VALUE");
    for (size_t k = 0; k < keys.size(); ++k) {
        std::string record = "VR " + fortio::padTo(keys[k], 10) + " ";
        if (k == 0) {
            // The prefix is 3 + 10 + 1 = 14 characters, so the value fills columns 15 to 26, the
            // field IPSOLN reads.
            record += fortio::fmt("(E12.4)", DMINR);
        } else if (k == 1 || k == 2) {
            record += fortio::fmt("(F7.1)", k == 1 ? par.RTCNR : par.DSNCV);
        } else {
            // All nine residue keys receive the same six values; each 2X,F6.4 pair is 8 wide,
            // matching the reader's step.
            record += fortio::fmt("(6(2X,F6.4))", par.KCARB, par.KCELL, par.KLIGN, par.PCARB,
                                  par.PCELL, par.PLIGN);
        }
        put(record);
    }
    // The close stands left of the && so that the unit is released even after a failed write.
    ok = units.close(kSomWriteUnit) == fortio::kOk && ok;
    std::error_code ec;
    const std::filesystem::path target = host.parent_path() / std::string(fileName);
    // The error_code form reports a failed rename through ec instead of throwing, so the temporary
    // file can still be removed below.
    if (ok) std::filesystem::rename(host, target, ec);
    if (!ok || ec) {
        std::filesystem::remove(host, ec);
        return false;
    }
    return true;
}

}  // namespace simframe
