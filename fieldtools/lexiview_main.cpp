// LEXIVIEW, the code menu (no arguments).
#include "coeff/console.hpp"
#include "fieldtools/lexiview.hpp"

int main() {
    coeff::Console con(screen::console(), coeff::Tool::Lexiview, "CODES MENU");
    return coeff::runTool(con, [&] { fieldtools::runLexiview(con); });
}
