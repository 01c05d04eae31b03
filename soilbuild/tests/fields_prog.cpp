// Queues the fields named on the command line at rows 2, 3, ... of the
// builder's window, edits them under the key script and prints the key
// that ended the edit and each field's value, one line.  A field is
// "kind:picture:preset": kind t (text, the picture is the width), i or r.
#include <cstdio>
#include <list>
#include <string>
#include <vector>

#include "soilbuild/tcio.hpp"

int main(int argc, char** argv) {
    soilbuild::Tcio io(screen::console());
    io.open_window();
    struct Field {
        char kind;
        std::string text;
        int16_t integer = 0;
        float real = 0;
    };
    std::list<Field> fields;  // stable addresses for the targets
    for (int i = 1; i < argc; ++i) {
        const std::string spec = argv[i];
        const size_t a = spec.find(':'), b = spec.find(':', a + 1);
        const std::string picture = spec.substr(a + 1, b - a - 1), preset = spec.substr(b + 1);
        Field& f = fields.emplace_back(Field{spec[0], preset});
        const std::string prompt = "Field " + std::to_string(i) + " : ";
        if (f.kind == 't') io.getstr(i + 1, 4, prompt, f.text, std::stoi(picture));
        if (f.kind == 'i') {
            f.integer = static_cast<int16_t>(std::stoi(preset));
            io.getint(i + 1, 4, prompt, picture, f.integer);
        }
        if (f.kind == 'r') {
            f.real = std::stof(preset);
            io.getfloat(i + 1, 4, prompt, picture, f.real);
        }
    }
    std::string out = std::to_string(io.w_read());
    for (const Field& f : fields) {
        char buf[64];
        if (f.kind == 't') std::snprintf(buf, sizeof buf, " [%s]", f.text.c_str());
        if (f.kind == 'i') std::snprintf(buf, sizeof buf, " %d", f.integer);
        if (f.kind == 'r') std::snprintf(buf, sizeof buf, " %g", static_cast<double>(f.real));
        out += buf;
    }
    std::printf("%s\n", out.c_str());
    return 0;
}
