// The graph program's drawing device: the screen or one of the 34
// printers, plotters and PostScript printers, world coordinates mapped to
// device pixels, and the output-device settings with their dialog.
#pragma once

#include <string>

namespace mirplot {

// The graph output file of a file setting: the name as a full DOS name,
// its base cut to 6 characters, numbered 00 to 99 (the first that does not
// exist; 00 when all do), ".GRA" when it has no extension.
std::string MakeGraphFileName(const std::string& name);

}  // namespace mirplot
