// The F2 lookups of the editor's forms: a pick list of the codes the
// focused field takes, from the code catalogues (DETAIL.CDE, GRSTAGE.CDE,
// PEST.CDE in the directory of profile key CDD) or from the files of other
// programs (the soil profiles, the field list, the weather list, the crop
// model's cultivars).  Each gives the chosen line, or nothing when the
// list was cancelled or could not be shown (after its message).
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "expedit/core/model.hpp"

namespace expedit {

// The entries of a catalogue's section as the lookups list them: the lines
// after the first header holding the key (in any case) up to the first
// blank line, without "*", "!" and "@" lines, each cut to `width`
// characters and its trailing blanks.  nullopt when the catalogue (in the
// directory of profile key CDD, the current one first) does not open.
struct CatalogueSection {
    bool found = false;  // a header held the key
    std::vector<std::string> lines;
};
std::optional<CatalogueSection> catalogueEntries(const std::string& file, const std::string& key,
                                                 std::size_t width);

// A section of DETAIL.CDE: the entries after the first header that holds
// the key (compared in upper case; the key is upper-cased in place).
std::optional<std::string> showHelp(std::string& key, const std::string& title);
// The growth stages of a crop from GRSTAGE.CDE (its section holds the
// crop's name).
std::optional<std::string> showGRHelp(const std::string& cropName, const std::string& title);
// A section of PEST.CDE.
std::optional<std::string> showPestHelp(const std::string& key, const std::string& title);

// The soil profiles of SOIL.SOL (key SLD): code and texture.
std::optional<std::string> soilIdHelp();
// The fields of FIELD.LST (key FID), each line whole.
std::optional<std::string> fldIdHelp();
// The stations of WTH.LST in the directory of the weather method: G
// generated (WGD), M measured (WED), S or W climate files (CLD).
std::optional<std::string> wthIdHelp(char method, xTypes type);
// The cultivars of a crop's model (nullptr: no crop code).
std::optional<std::string> genoIdHelp(const char* crop);

// The crop's name of a two-letter code (upper-cased in place first);
// nullptr for a code not in the table.
const char* code2Name(std::string& code);

}  // namespace expedit
