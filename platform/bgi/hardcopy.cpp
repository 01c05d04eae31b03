// The printer drivers' end of a page: the page's display list replayed onto
// the libplot plotter of the device, written to the output file and, for a
// printer port, handed to the print program.

#include "bgi/bgi.hpp"
#include "bgi/printer.hpp"
#include "bgi/replay.hpp"

#include "dos/dos.hpp"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <string_view>

namespace bgi::detail {

namespace {

// Vector devices written as a PNG picture: pixels per inch of their page
// (their own units, 720 or 1016 an inch, would give pictures of tens of
// millions of pixels).
constexpr double pictureDpi = 150;

// A plotter pen's width in plotter units (0.3 mm).
constexpr double penWidth = 12;

std::string upper(std::string text) {
    for (char& c : text) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return text;
}

bool endsWith(const std::string& text, const std::string& tail) {
    return text.size() >= tail.size() && text.compare(text.size() - tail.size(), tail.size(), tail) == 0;
}

std::string number(double value) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.4f", value);
    return buf;
}

// libplot's page: the paper and the size of the drawing's area on it.
std::string pageSize(const char* paper, double across, double down, const char* unit) {
    return std::string(paper) + ",xsize=" + number(across) + unit + ",ysize=" + number(down) + unit;
}

}  // namespace

int printPage(const std::vector<std::string>& list, int index, const DriverParameters& parameters,
              std::string& message) {
    const Device* d = device(index);
    if (!d) {
        message = "Invalid graphics mode for the selected driver";
        return grInvalidMode;
    }
    const bool turned = parameters.orientation == landscape;
    const PageSize page = devicePage(*d, parameters.orientation);
    const std::string name = parameters.fileName.empty() ? defaultOutputFile : parameters.fileName;
    const std::string extension = upper(name);

    Surface s;
    s.width = page.width;
    s.height = page.height;
    s.ink = [d](int colour) { return deviceInk(*d, colour); };
    s.patternScale = std::max(1, static_cast<int>(std::lround(page.width / static_cast<double>(screenWidth))));
    // The page in inches as drawn (landscape: turned).
    const double across = (turned ? d->height / d->unitsDown : d->width / d->unitsAcross);
    const double down = (turned ? d->width / d->unitsAcross : d->height / d->unitsDown);
    const bool vector = d->output == DeviceOutput::hpgl || d->output == DeviceOutput::ps;
    std::string prefix, suffix;

    if (endsWith(extension, ".PNG") || (d->output == DeviceOutput::png && !endsWith(extension, ".SVG"))) {
        s.type = "png";
        if (vector) {
            s.bitmapSize = std::to_string(static_cast<int>(std::lround(across * pictureDpi))) + "x" +
                           std::to_string(static_cast<int>(std::lround(down * pictureDpi)));
        } else {
            s.bitmapSize = std::to_string(page.width) + "x" + std::to_string(page.height);
        }
    } else if (endsWith(extension, ".SVG")) {
        s.type = "svg";
        s.params.emplace_back("PAGESIZE", pageSize(d->paper, across, down, "in"));
    } else {
        s.rotate = turned;
        // The paper is portrait; a landscape drawing is turned onto it.
        const double paperAcross = turned ? down : across;
        const double paperDown = turned ? across : down;
        switch (d->output) {
            case DeviceOutput::pcl:
                s.type = "pcl";
                s.params.emplace_back("PAGESIZE", pageSize(d->paper, paperAcross, paperDown, "in"));
                // The printer is reset before and after the job.
                prefix = suffix = "\x1B" "E";
                break;
            case DeviceOutput::hpgl:
                s.type = "hpgl";
                s.params.emplace_back("PAGESIZE", pageSize(d->paper, paperAcross * 25.4, paperDown * 25.4, "mm"));
                s.params.emplace_back("HPGL_VERSION", d->hpglVersion);
                s.params.emplace_back("HPGL_PENS", d->pens);
                s.params.emplace_back("HPGL_ASSIGN_PENS", "no");
                // HP-GL without polygons: fills are strokes a pen width
                // (0.3 mm) apart.
                if (std::string_view(d->hpglVersion) == "1") s.strokeFill = penWidth;
                break;
            case DeviceOutput::ps:
                s.type = "ps";
                s.params.emplace_back("PAGESIZE", pageSize(d->paper, paperAcross, paperDown, "in"));
                s.textFont = d->font;
                break;
            case DeviceOutput::png: break;  // taken above
        }
    }

    std::string why;
    const auto bytes = render(list, s, &why);
    if (!bytes) {
        message = "Graphics error: " + why;
        return grError;
    }
    const std::filesystem::path file = dos::resolveForWrite(name);
    {
        std::ofstream out(file, std::ios::binary | std::ios::trunc);
        if (out) {
            out << prefix << *bytes << suffix;
            out.close();
        }
        if (!out) {
            message = "Cannot write the graph file " + name;
            return grIOerror;
        }
    }
    // Port File (or a port the record does not know) leaves the file.
    if (parameters.port < portLPT1 || parameters.port > portCOM2) return grOk;
    if (dos::handToPrintProgram(file) == dos::PrintHandOver::Failed) {
        message = std::string("Cannot start the print program ") + std::getenv("VORTA_PRINT");
        return grIOerror;
    }
    return grOk;
}

}  // namespace bgi::detail
