// PLOTBOOK, the field information program (no arguments; the menu shell
// starts it in the field directory).
#include "coeff/console.hpp"
#include "fieldtools/plotbook.hpp"

int main() {
    coeff::Console con(screen::console(), coeff::Tool::Plotbook, "FIELD INFORMATION");
    return coeff::runTool(con, [&] { fieldtools::runPlotbook(con); });
}
