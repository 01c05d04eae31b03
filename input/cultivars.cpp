#include "input/cultivars.hpp"

#include <cmath>
#include <filesystem>
#include <fstream>

#include "dos/dos.hpp"
#include "fortio/fortio.hpp"
#include "input/ipsoil.hpp"
#include "input/menu.hpp"
#include "simframe/core/errstp.hpp"
#include "simframe/core/small.hpp"

namespace input {

const std::array<LegumeCoefficient, 15>& legumeCoefficients() {
    static const std::array<LegumeCoefficient, 15> list = {{
        {"CSDL", "(F6.2)"},
        {"PPSEN", "(F6.3)"},
        {"EM-FL", "(F6.1)"},
        {"FL-SH", "(F6.1)"},
        {"FL-SD", "(F6.1)"},
        {"SD-PM", "(F6.2)"},
        {"FL-LF", "(F6.2)"},
        {"LFMAX", "(F6.3)"},
        {"SLAVR", "(F6.0)"},
        {"SIZLF", "(F6.1)"},
        {"XFRT", "(F6.2)"},
        {"WTPSD", "(F6.3)"},
        {"SFDUR", "(F6.1)"},
        {"SDPDV", "(F6.2)"},
        {"PODUR", "(F6.1)"},
    }};
    return list;
}

std::string geneticsFileText(std::string_view INGENO, std::string_view CNAME,
                             std::string_view ECOCOD, std::span<const float> coef) {
    std::string text =
        "*GENETICS PARAMETER INPUT FILE\n\n"
        "@VAR#  VAR-NAME........   ECO#  CSDL PPSEN PH2-5 PHT-7 PHT-8 PHT10 PHT13 LFMAX SLAVR "
        "SIZLF  XFRT WTPSD SFDUR SDPDV PODUR\n!" +
        std::string(29, ' ');
    for (int32_t n = 1; n <= 15; ++n) text += "    " + menu::I(2, n);
    text += "\n" + menu::pad(INGENO, 6) + " " + menu::pad(CNAME, 16) + " " + menu::pad(ECOCOD, 6);
    const auto& list = legumeCoefficients();
    for (size_t k = 0; k < list.size(); ++k) {
        text += fortio::fmt(std::string(list[k].format), k < coef.size() ? coef[k] : 0.0f);
    }
    return text + "\n";
}

namespace {

using menu::at;
using simframe::FileRef;

// Writes the text as the file `name` through a temporary file renamed over
// it; a file it replaces is kept as .BAK first.
void saveFile(const FileRef& file, const std::string& text) {
    const std::string full = joinPath(file);
    if (dos::fileExists(full)) {
        const size_t dot = full.rfind('.');
        (void)dos::copyFile(full, full.substr(0, dot) + ".BAK");
    }
    const std::filesystem::path target = dos::resolveForWrite(full);
    std::filesystem::path temp = target;
    temp += ".NEW";
    {
        std::ofstream out(temp, std::ios::binary | std::ios::trunc);
        if (!out) simframe::ERRSTP("SELGCF", simframe::ioerr::kOpen, file.name, 0);
        out << text;
        out.flush();
        if (!out) simframe::ERRSTP("SELGCF", simframe::ioerr::kWrite, file.name, 0);
    }
    std::error_code ec;
    std::filesystem::rename(temp, target, ec);
    if (ec) simframe::ERRSTP("SELGCF", simframe::ioerr::kWrite, file.name, 0);
}

// The first character of an answer, upper-cased.
char letter(Console& con) {
    const std::string a = con.answer();
    return a.empty() ? ' ' : static_cast<char>(std::toupper(static_cast<unsigned char>(a[0])));
}

}  // namespace

void SELGCF(Console& con, char RNMODE, FileRef& CFILE, std::string_view INGENO, std::string& CNAME,
            std::string_view ECOCOD, std::vector<float>& COEF) {
    std::ostream& out = con.out();
    const bool shown = RNMODE == 'I';
    const auto& list = legumeCoefficients();
    std::vector<float> values(list.size(), 0.0f);
    for (size_t k = 0; k < list.size() && k < COEF.size(); ++k) values[k] = COEF[k];
    const auto done = [&] {
        if (COEF.size() < values.size()) COEF.resize(values.size());
        std::copy(values.begin(), values.end(), COEF.begin());
    };
    while (true) {
        if (shown) {
            simframe::CLRSCR(out);
            out << at(21) << "CULTIVAR SPECIFIC COEFFICIENTS\n"
                << at(21) << std::string(30, '=') << "\n\n"
                << at(6) << "CULTIVAR : " << std::string(4, ' ') << menu::pad(CNAME, 16) << "\n"
                << at(6) << std::string(31, '-') << "\n\n\n"
                << at(6) << "Please Check the User's Guide For Definitions,\n"
                << at(6) << "Units, and Ranges of Coefficients.\n\n";
            for (size_t k = 0; k < list.size(); k += 2) {
                out << at(6);
                for (size_t j = k; j < k + 2 && j < list.size(); ++j) {
                    out << " " << menu::I(2, static_cast<int32_t>(j + 1)) << ") "
                        << menu::pad(list[j].screenName, 6) << ": "
                        << fortio::fmt("(F7.3)", values[j]) << std::string(10, ' ');
                }
                out << "\n";
            }
            out << "\n"
                << at(6) << "Please Enter Parameter # You Would Like To Modify [Default = 0] : \n"
                << at(6) << "(Enter -1 to Save Values in File " << CFILE.name << "). ";
        }
        const menu::Number v = menu::number(con.answer());
        if (v.flag > 0 || v.value == 0) return done();
        if (v.value == -1) break;
        if (v.value != std::floor(v.value) || v.value < 1 || v.value > 15) continue;
        const size_t n = static_cast<size_t>(v.value) - 1;
        while (true) {
            if (shown) {
                out << "\n"
                    << at(6) << " Current Value for Cultivar Coefficient " << list[n].screenName
                    << "  ===>" << fortio::fmt("(F8.3)", values[n]) << "\n"
                    << at(6) << " Enter New Cultivar Coefficient                 --->  ";
            }
            const menu::Number c = menu::number(con.answer());
            // A blank or unreadable answer keeps the coefficient.
            if (c.flag > 0) break;
            if (c.value < 0) {
                if (shown) {
                    out << "\n"
                        << at(6) << "Please enter a value > 0; your current value is "
                        << fortio::fmt("(F8.3)", c.value) << "\n";
                }
                continue;
            }
            values[n] = c.value;
            break;
        }
    }

    // Saving: versions 0 and 1 are kept as they are.
    std::string name = menu::pad(CFILE.name, 12);
    if (name[7] == '0' || name[7] == '1') {
        if (shown) {
            out << "\n"
                << at(6) << "File " << CFILE.name << " can NOT be modified!\n"
                << at(6) << "Do you want to save the data in another file ? ";
        }
        if (letter(con) == 'N') return done();
    }
    for (char k = '1'; k <= '9'; ++k) {
        name[7] = k;
        CFILE.name = simframe::rtrim(name);
        if (dos::fileExists(joinPath(CFILE))) {
            if (shown) {
                out << "\n"
                    << at(6) << "File " << CFILE.name << " exists.\n"
                    << at(6) << "Do you want to overwrite the existing data (Y/N) ? ";
            }
            // Only a yes overwrites a saved version.
            if (letter(con) != 'Y') continue;
        }
        CNAME = menu::pad("NEW CULTIVAR", 16);
        saveFile(CFILE, geneticsFileText(INGENO, CNAME, ECOCOD, values));
        break;
    }
    done();
}

}  // namespace input
