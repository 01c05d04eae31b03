#include "input/cultivars.hpp"

#include "fortio/fortio.hpp"
#include "input/menu.hpp"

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

}  // namespace input
