// The manual input of a soil profile: the general screen and one screen
// per item, the mineralization factor that every profile needs, the four
// review screens and the edit menu that runs the item screens again.
//
// Fields are queued and edited in one go (Tcio::w_read); Esc while editing
// leaves a screen.  An answer is stored only once it is accepted, so that
// Esc in a screen of the edit menu leaves the value as it was.
#include "soilbuild/input.hpp"

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <string>

#include "soilbuild/stages.hpp"

namespace soilbuild {

namespace {

constexpr int kCol = 4;          // the screens' column
constexpr int kQuestionRow = 23;  // the confirmation questions
constexpr char kValuesOk[] = "Are these values OK ? (Y/N) ";
constexpr char kNoteMissing[] = "Note : Enter '-99' for unknown/blank/missing values";
constexpr char kUnknown[] = "(unknown)";
// An item's prompt shown without asking: "Enter " becomes six blanks.
constexpr size_t kEnterLen = 6;

// Bounds the layer count to what the per-layer arrays hold, so that a loop up to this result
// cannot index past them; a negative count gives 0 and the loops do nothing.
int n_layers(const soil_data& d) {
    return std::clamp<int>(d.layers, 0, kMaxLayers);
}

size_t at(int i) {
    return static_cast<size_t>(i);
}

double dbl(float v) {
    return static_cast<double>(v);
}

// Empty text counts as blank too, because the search then finds no character other than a blank.
bool blank(const std::string& text) {
    return text.find_first_not_of(' ') == std::string::npos;
}

// The text stripped of blanks on both sides and in upper case.
std::string stripped_upper(std::string text) {
    trim(text);
    rtrim(text);
    return upper(text);
}

// A cleared window headed "MANUAL DATA INPUT", with the Esc line.
void frame(Session& s) {
    // Everything on the window goes, so a caller draws its notes and fields after this call. Rows
    // 2 and 3 belong to the heading; the screens put their own text from row 4 down.
    Tcio& io = s.io;
    io.clrscr();
    io.writexy(2, kCol, "MANUAL DATA INPUT");
    io.writexy(3, kCol, std::string(17, '-'));
    io.esc_msg();
}

// The layer to ask again, 0 for all; false on Esc.
bool change_layer(Session& s, int16_t& which) {
    Tcio& io = s.io;
    // The field starts from 0, the answer for all layers. The highlight colours are put back
    // before the result is returned, on Esc as well, so that later text is drawn in the normal
    // ones.
    io.clear_row(kQuestionRow);
    io.textcolor(colour::Yellow);
    io.textbackground(colour::Black);
    which = 0;
    io.getint(kQuestionRow, kCol, "Enter layer number of value you wish to change (0 for ALL) : ", "99", which);
    const bool esc = io.w_read() == kkey::Esc;
    io.textcolor(colour::LightGrey);
    io.textbackground(colour::Black);
    return !esc;
}

// The pattern the per-layer screens share: every layer (or the one to
// change) asked in turn, the list of all layers, and the question whether
// the values are OK; N asks for the layer to change.
struct Layered {
    std::function<void()> screen;    // the prompt screen of a round (none: each layer draws its own)
    std::function<int(int)> ask;     // layer i: 1 asked, 0 Esc, 2 shown without asking
    std::function<void(int)> other;  // layer i shown while another one is changed
    std::function<void()> list;      // the values of all layers on a cleared window
    const char* question = kValuesOk;
    bool pauseWhenNoneAsked = false;  // a round that asked nothing ends with a pause
};

// The first round has which at 0 and asks every layer. After an N the chosen number stays in which
// for the next round: with 5 layers and an answer of 3, layers 1, 2, 4 and 5 go to other and layer
// 3 to ask. A number that matches no layer asks nothing and just shows them all. Returns 1 when
// the values are accepted and 0 on Esc, whether at a layer or at the layer question.
int layered(Session& s, int n, const Layered& p) {
    int16_t which = 0;
    for (;;) {
        if (p.screen) p.screen();
        // Counts the layers really asked in this round; a result of 2 from ask leaves it alone,
        // which is what the pause test below relies on.
        int asked = 0;
        for (int i = 0; i < n; ++i) {
            if (which != 0 && which != i + 1) {
                p.other(i);
                continue;
            }
            const int r = p.ask(i);
            if (r == 0) return 0;
            if (r == 1) ++asked;
        }
        p.list();
        // With nothing asked there is nothing to confirm, so the screen ends as accepted instead
        // of offering a change.
        if (p.pauseWhenNoneAsked && asked == 0) {
            s.io.pause();
            return 1;
        }
        if (s.io.ask(kQuestionRow, kCol, p.question)) return 1;
        if (!change_layer(s, which)) return 0;
    }
}

// A value as the lists show it: "(unknown)" when missing.
std::string shown(float v, const char* format) {
    // The test is for a negative number, not for -99 alone, which is the same rule the gap filling
    // uses for a missing value.
    return v < 0.0f ? std::string(kUnknown) : cformat(format, dbl(v));
}

// Asks one value as text at the row until it is a number that `ok`
// accepts; 0 on Esc.  An empty answer is 0.
int ask_value(Session& s, int row, const std::string& prompt, int width, const std::function<bool(float)>& ok,
              const char* error, bool phWarning, float& target) {
    // Target is written just before the successful return, so Esc and refused answers leave the
    // old value in place. The answer is read as text, which lets the first character be checked
    // before the conversion.
    Tcio& io = s.io;
    for (;;) {
        // Declared inside the loop so that a refused answer is not carried into the next try.
        std::string text;
        io.clear_row(row);
        io.getstr(row, kCol, prompt, text, width);
        if (io.w_read() == kkey::Esc) return 0;
        // This looks at the first character alone; atof then reads as far as the text makes a
        // number, so "5x" is taken as 5 and a lone "-" as 0.
        if (!valid_num(text)) {
            io.out_err("*** ERROR - Invalid data entered, re-enter.");
            continue;
        }
        const float v = static_cast<float>(std::atof(text.c_str()));
        // The value is already narrowed to float here, so an answer of 0.4 compares equal to a
        // limit written as 0.4f and is accepted.
        if (!ok(v)) {
            io.out_err(error);
            continue;
        }
        // A warning, not a refusal: the value is stored all the same. The text fits pH alone,
        // hence the flag.
        if (phWarning && v > 10.0f) io.out_err("*** warning - double check for pH value > 10");
        target = v;
        return 1;
    }
}

// A value screen: its prompt and list line (formats of the layer number),
// the answer's width, the accepted range besides -99 and its message.
struct ValueSpec {
    // The prompt and label pass through cformat with the layer number, so a percent sign in them
    // is written twice. The pointer to member picks the array of soil_data to fill, which lets one
    // function serve every plain value screen. The prompt must begin with "Enter ", because the
    // display without asking cuts off that many characters.
    const char* prompt;
    int width;
    float low, high;
    const char* error;
    const char* label;
    const char* format;  // of the value in the list
    LayerReals soil_data::*values;
    bool phWarning = false;
};

// Stands for no upper limit where just the lower one matters, as for organic carbon and Al
// saturation.
constexpr float kNoLimit = 1e30f;

// The missing mark is tested apart from the range, since it lies below every low limit. For bulk
// density, with 0.4 to 2.5, -99 and 1.35 pass while -1 and 0 are refused.
bool accepts(const ValueSpec& v, float x) {
    return x == kMissing || (x >= v.low && x <= v.high);
}

// The line of a layer's value shown without asking.
std::string other_line(const std::string& prompt, const std::string& value) {
    // Six blanks take the place of "Enter ", so the value shown lines up with the fields of the
    // layers that are asked. A prompt shorter than six characters would make substr throw.
    return std::string(kEnterLen, ' ') + prompt.substr(kEnterLen) + value;
}

// Builds the callbacks for one property and hands them to layered. They capture locals and the
// caller's temporary ValueSpec by reference, which holds because layered runs them before it
// returns; they must not be kept for later use.
int value_screen(Session& s, soil_data& d, const ValueSpec& v) {
    Tcio& io = s.io;
    // A reference to the record's own array, so an accepted answer is in the record at once and
    // the list and later rounds show it.
    LayerReals& values = d.*(v.values);
    const auto prompt = [&](int i) { return cformat(v.prompt, i + 1); };
    Layered p;
    p.screen = [&] {
        frame(s);
        io.writexy(4, kCol, kNoteMissing);
    };
    // Prompts start at row 6, below the note on row 4; 15 layers end at row 20, clear of the
    // question on row 23.
    p.ask = [&](int i) {
        return ask_value(s, 6 + i, prompt(i), v.width, [&](float x) { return accepts(v, x); }, v.error,
                         v.phWarning, values[at(i)]);
    };
    p.other = [&](int i) { io.writexy(6 + i, kCol, other_line(prompt(i), shown(values[at(i)], v.format))); };
    p.list = [&] {
        frame(s);
        for (int i = 0; i < n_layers(d); ++i) {
            io.writexy(5 + i, kCol, cformat(v.label, i + 1) + shown(values[at(i)], v.format));
        }
    };
    return layered(s, n_layers(d), p);
}

// The horizon as the lists show it.
std::string horizon_shown(const std::string& h) {
    // The blanks of the designation are kept in front of the mark, so a blank designation is
    // visible in the list.
    return blank(h) ? h + kUnknown : h;
}

// The three lines of codes of the permeability and drainage screens.
void code_lines(Session& s, const char* const (&lines)[3]) {
    for (int r = 0; r < 3; ++r) s.io.writexy(5 + r, kCol, lines[r]);
}

// A code of 0 to 7 (permeability, drainage).
int code_screen(Session& s, int16_t& target, const char* const (&lines)[3], const char* prompt, const char* error) {
    // The answer goes to a local first, so Esc at the prompt or a code out of range leaves the
    // target untouched. The one-digit field still lets 8 and 9 through, which is why the range is
    // checked after the edit. A No starts the round again on a fresh window with the code back at
    // 0.
    Tcio& io = s.io;
    for (;;) {
        frame(s);
        code_lines(s, lines);
        int16_t code = 0;
        io.getint(9, kCol, prompt, "9", code);
        if (io.w_read() == kkey::Esc) return 0;
        if (code < 0 || code > 7) {
            io.out_err(error);
            continue;
        }
        target = code;
        if (io.ask(kQuestionRow, kCol, kValuesOk)) return 1;
    }
}

constexpr const char* kPermeability[3] = {
    "1 - very slow          2 - slow               3 - mod. slow",
    "4 - moderate           5 - mod. rapid         6 - rapid",
    "7 - very rapid         0 - not permeable / unknown",
};
constexpr const char* kDrainage[3] = {
    "1 - very poorly        2 - poorly             3 - somewhat poorly",
    "4 - mod. well          5 - well               6 - somewhat excessively",
    "7 - excessively        0 - unknown / missing",
};
constexpr const char* kRootCodes[4] = {
    "VF - very few           FF - very few to few    F  - few",
    "FC - few to common      C  - common             CM - common to many",
    "M  - many               MT - matted             N  - no roots",
    "## - blank / missing",
};
constexpr const char* kTextureCodes[3] = {
    "Texture codes : CLOSA, CSALO, FLO, FSALO, LOSA, SACLL, SILO, VFSA,",
    "                CSA, CL, FLOSA, SICLL, SA, SI, SALO, VFSAL,",
    "                CSI, CLLO, FSA, LO, SACL, SICL, VFLOS",
};

}  // namespace

// ---- the general screen and the chain of item screens

namespace {

// The general screen; 0 on Esc.
int general_screen(Session& s, soil_data& d) {
    // The fields are bound to the record itself, not to copies, and are queued before the one
    // w_read that edits them together. The two classifications have their prompts on the row
    // above, so their fields get an empty prompt and the full width.
    Tcio& io = s.io;
    for (;;) {
        frame(s);
        io.getstr(5, kCol, "Enter Country        : ", d.country, kCountryLen);
        io.getstr(6, kCol, "Enter Institute Code : ", d.institute, kInstituteLen);
        io.getstr(7, kCol, "Enter Site Name      : ", d.site, kSiteLen);
        io.getfloat(5, 45, "Enter Latitude : ", "9999.999", d.latitude);
        io.getfloat(6, 45, "Enter Longitude: ", "9999.999", d.longitude);
        io.writexy(7, 45, "Sampling Yr");
        io.getint(8, 45, "[last 2 digits]: ", "99", d.year);
        io.writexy(9, kCol, "Enter Soil Classification : ");
        io.getstr(10, kCol, "", d.classification, kClassLen);
        io.writexy(11, kCol, "Enter Local Classification : ");
        io.getstr(12, kCol, "", d.local_class, kClassLen);
        for (int r = 0; r < 3; ++r) io.writexy(14 + r, kCol, kTextureCodes[r]);
        io.getstr(17, kCol, "Enter Soil Texture Code : ", d.texture, kTextureLen);
        io.getint(19, kCol, "Enter number of layers in profile : ", "99", d.layers);
        if (io.w_read() == kkey::Esc) return 0;
        // Upper case is applied after the edit, once the fields hold their final text.
        d.institute = upper(d.institute);
        d.country = upper(d.country);
        d.site = upper(d.site);
        d.classification = upper(d.classification);
        d.local_class = upper(d.local_class);
        // A wrong count asks only the count again.
        while (d.layers <= 0 || d.layers > kMaxLayers) {
            io.out_err(d.layers <= 0 ? "*** ERROR - number of layers <= 0, re-enter."
                                     : "*** ERROR - number of layers > 15, re-enter.");
            io.getint(19, kCol, "Enter number of layers in profile : ", "99", d.layers);
            if (io.w_read() == kkey::Esc) return 0;
        }
        if (io.ask(21, kCol, kValuesOk)) return 1;
    }
}

}  // namespace

// The record is reset first, so nothing from an earlier input shows up in the general fields. The
// layer count comes from the general screen, which must therefore run before the chain. Esc in any
// screen ends the input with 0, and the caller then skips the rest of the pass.
int inuser(Session& s, soil_data& d) {
    d.local_class = "UNKNOWN";
    d.texture = "-99";
    d.country.clear();
    d.institute.clear();
    d.site.clear();
    d.classification.clear();
    d.latitude = 0;
    d.longitude = 0;
    d.year = 0;
    d.layers = 0;
    if (!general_screen(s, d)) return 0;
    using Screen = int (*)(Session&, soil_data&);
    // The order matters in two places: get_depths comes before get_root_quan, which shows the
    // depths in its prompts, and get_ph comes before get_al, which uses the pH to decide whether
    // to ask at all.
    static constexpr Screen chain[] = {get_slope_color, get_perm, get_drain, get_depths, get_horizon, get_percs,
                                       get_sto,         get_oc,   get_bd,    get_ssks,   get_slni,    get_ph,
                                       get_phb,         get_al,   get_cec,   get_root_quan};
    for (const Screen screen : chain) {
        if (!screen(s, d)) return 0;
    }
    return 1;
}

// ---- the item screens

int get_slope_color(Session& s, soil_data& d) {
    // Both answers are read in one edit and then checked, slope first. An error starts the whole
    // screen again, with both fields back at their starting values, and the record is not touched
    // until both have passed.
    Tcio& io = s.io;
    for (;;) {
        frame(s);
        int16_t slope = 0;
        std::string colour;
        io.getint(5, kCol, "Enter % Slope (##) : ", "99", slope);
        io.writexy(7, kCol, "Color codes : BN - brown      R  - red        BK - black");
        io.writexy(8, kCol, "              G  - gray       Y  - yellow     YR - yellow/red     (none = BN)");
        io.getstr(10, kCol, "Enter Color of top soil layer (def. = BN) : ", colour, kColourLen);
        if (io.w_read() == kkey::Esc) return 0;
        if (slope < 0) {
            io.out_err("*** ERROR - Slope cannot be < 0, re-enter.");
            continue;
        }
        // Done before the check so that " bn" is tested, and stored, as BN.
        colour = stripped_upper(colour);
        if (!val_color(colour)) {
            io.out_err("*** ERROR - invalid soil color, re-enter.");
            continue;
        }
        d.slope = slope;
        // No colour passes val_color, so the default is put in here; a stored colour from this
        // screen is not empty.
        d.colour = colour.empty() ? "BN" : colour;
        if (io.ask(kQuestionRow, kCol, kValuesOk)) return 1;
    }
}

int get_perm(Session& s, soil_data& d) {
    return code_screen(s, d.permeability, kPermeability, "Enter Permeability code of soil : ",
                       "*** ERROR - invalid Permeability code value, re-enter.");
}

int get_drain(Session& s, soil_data& d) {
    return code_screen(s, d.drainage, kDrainage, "Enter Drainage code of soil : ",
                       "*** ERROR - invalid Drainage code value, re-enter.");
}

// Asks thicknesses and turns them into depth bounds by running addition. Thicknesses of 15 and 20
// cm give layers 0 - 15 and 15 - 35, so adjacent layers share a bound and no gap or overlap can be
// entered. A thickness of 0 is accepted and gives a layer whose bounds are equal.
int get_depths(Session& s, soil_data& d) {
    Tcio& io = s.io;
    const int n = n_layers(d);
    for (;;) {
        // Work is done on copies so that Esc halfway through the layers does not leave new bounds
        // above old ones. Being full copies, they also keep the entries beyond the layer count.
        LayerInts upperDepth = d.upper, lowerDepth = d.lower;
        frame(s);
        // The profile starts at the surface; every other upper depth follows from the layer above.
        upperDepth[0] = 0;
        for (int i = 0; i < n; ++i) {
            int16_t thickness = 0;
            for (;;) {
                thickness = 0;
                io.getint(5 + i, kCol, cformat("Enter Thickness (cm) of layer # %2d (###) : ", i + 1), "999",
                          thickness);
                if (io.w_read() == kkey::Esc) return 0;
                if (thickness >= 0) break;
                io.out_err("*** ERROR - thickness cannot be less than 0, re-enter.");
            }
            // The sum is computed as int and narrowed. With three-digit thicknesses, 15 layers
            // reach at most 14985 cm, which an int16_t holds.
            lowerDepth[at(i)] = static_cast<int16_t>(upperDepth[at(i)] + thickness);
            // The guard keeps the last layer from writing an upper depth for a layer that does not
            // exist.
            if (i + 1 < n) upperDepth[at(i + 1)] = lowerDepth[at(i)];
        }
        frame(s);
        for (int i = 0; i < n; ++i) {
            io.writexy(5 + i, kCol, cformat("Layer %2d - depths : %3d - %3d", i + 1, upperDepth[at(i)],
                                            lowerDepth[at(i)]));
        }
        d.upper = upperDepth;
        d.lower = lowerDepth;
        if (io.ask(kQuestionRow, kCol, kValuesOk)) return 1;
    }
}

// Uses the shared layer pattern with text instead of numbers. An unknown designation has its own
// code, given in the note, so a blank answer is not taken as unknown but asked again.
int get_horizon(Session& s, soil_data& d) {
    Tcio& io = s.io;
    const auto prompt = [](int i) { return cformat("Enter Horizon Designation for layer # %2d (XX) : ", i + 1); };
    Layered p;
    p.screen = [&] {
        frame(s);
        io.writexy(4, kCol, "Note : Enter ## - if unknown/blank/missing horizon designation");
    };
    p.ask = [&](int i) {
        std::string answer;
        // The answer starts empty, so the body runs at least once; it repeats without a message as
        // long as nothing but blanks is entered.
        while (blank(answer)) {
            answer.clear();
            io.clear_row(6 + i);
            io.getstr(6 + i, kCol, prompt(i), answer, kHorizonLen);
            if (io.w_read() == kkey::Esc) return 0;
        }
        answer = upper(answer);
        trim(answer);
        d.horizon[at(i)] = clean_horizon(answer);
        return 1;
    };
    p.other = [&](int i) { io.writexy(6 + i, kCol, other_line(prompt(i), d.horizon[at(i)])); };
    p.list = [&] {
        frame(s);
        for (int i = 0; i < n_layers(d); ++i) {
            io.writexy(5 + i, kCol, cformat("Layer %2d - horizon : ", i + 1) + horizon_shown(d.horizon[at(i)]));
        }
    };
    return layered(s, n_layers(d), p);
}

// Runs two rounds of the layer pattern, clay and then silt, and derives sand, which is never
// asked. Unlike the plain value screens these do not take -99, because the range test has no
// exception for it.
int get_percs(Session& s, soil_data& d) {
    Tcio& io = s.io;
    const int n = n_layers(d);
    // Clay and silt are kept apart until both passes are done, so that Esc
    // leaves the three fractions as they were.
    LayerReals clay = d.clay, silt = d.silt;
    // The same steps serve both fractions. The silt pass checks against the local clay array,
    // which is final by then because the clay pass has been confirmed; running them the other way
    // round would leave the sum unchecked.
    const auto pass = [&](LayerReals& values, const char* promptFormat, const char* rangeError, const char* label,
                          bool isSilt) {
        const auto prompt = [&](int i) { return cformat(promptFormat, i + 1); };
        Layered p;
        p.screen = [&] { frame(s); };
        p.ask = [&](int i) {
            for (;;) {
                // A local holds the answer until the sum has been checked too, so a refused silt
                // value does not replace the one already there. The starting value is never
                // stored: ask_value sets it before it returns 1.
                float v = kMissing;
                const auto inRange = [](float x) { return x >= 0.0f && x <= 100.0f; };
                if (!ask_value(s, 5 + i, prompt(i), 5, inRange, rangeError, false, v)) return 0;
                // With 60 % clay, 45 % silt gives 105 and is refused, while 40 % gives exactly 100
                // and is accepted, leaving no sand.
                if (isSilt && clay[at(i)] + v > 100.0f) {
                    io.out_err("*** ERROR - sum of % Clay and % Silt > 100 %, re-enter Silt.");
                    continue;
                }
                values[at(i)] = v;
                return 1;
            }
        };
        p.other = [&](int i) { io.writexy(5 + i, kCol, other_line(prompt(i), cformat("%5.1f", dbl(values[at(i)])))); };
        p.list = [&] {
            frame(s);
            for (int i = 0; i < n; ++i) io.writexy(4 + i, kCol, cformat(label, i + 1, dbl(values[at(i)])));
        };
        return layered(s, n, p);
    };
    if (!pass(clay, "Enter %% Clay for layer # %2d (###.#) : ", "*** ERROR - % Clay not between 0 - 100 %, re-enter.",
              "Layer %2d - %% Clay : %8.4f", false)) {
        return 0;
    }
    if (!pass(silt, "Enter %% Silt for layer # %2d (###.#) : ", "*** ERROR - % Silt not between 0 - 100 %, re-enter.",
              "Layer %2d - %% Silt : %8.4f", true)) {
        return 0;
    }
    // Both passes are confirmed, so the three fractions are now stored together. Sand is the
    // remainder: 25.5 clay and 30 silt give 44.5.
    frame(s);
    io.writexy(4, kCol, "         % Clay          % Silt          % Sand");
    io.writexy(5, kCol, "         ------          ------          ------");
    for (int i = 0; i < n; ++i) {
        d.clay[at(i)] = clay[at(i)];
        d.silt[at(i)] = silt[at(i)];
        d.sand[at(i)] = 100.0f - clay[at(i)] - silt[at(i)];
        io.writexy(6 + i, kCol, cformat("Layer %2d %5.1f           %5.1f           %5.1f", i + 1, dbl(d.clay[at(i)]),
                                        dbl(d.silt[at(i)]), dbl(d.sand[at(i)])));
    }
    io.pause();
    return 1;
}

// An empty answer reads as 0, which is in range, so ENTER alone means no coarse fractions; a
// missing value has to be given as -99.
int get_sto(Session& s, soil_data& d) {
    return value_screen(s, d,
                        {"Enter %% Coarse Fractions > 2 mm for layer # %2d (###) : ", 4, 0, 100,
                         "*** ERROR - Weight % of Whole Soil not between 0 - 100 %, re-enter.",
                         "Layer %2d - %% Coarse Fractions > 2 mm : ", "%3.0f", &soil_data::coarse});
}

// Zero is accepted and has no upper limit above it, but it differs from a missing value: the gap
// filling estimates the negative ones.
int get_oc(Session& s, soil_data& d) {
    return value_screen(s, d,
                        {"Enter %% ORGANIC CARBON (Walkley-Black) for layer # %2d (##.##) : ", 5, 0, kNoLimit,
                         "*** ERROR - Organic Carbon < 0, re-enter.", "Layer %2d - Organic Carbon (Walkley-Black)  : ",
                         "%5.2f", &soil_data::carbon});
}

// The low limit is above 0, so ENTER alone is refused here; an unknown density must be entered as
// -99.
int get_bd(Session& s, soil_data& d) {
    return value_screen(s, d,
                        {"Enter BULK DENSITY 1/3 bar (g/cm^3) for layer # %2d (##.##) : ", 5, 0.4f, 2.5f,
                         "*** ERROR - Bulk Density 1/3 bar not between 0.4 - 2.5, re-enter.",
                         "Layer %2d - Bulk Density 1/3 bar : ", "%5.2f", &soil_data::density});
}

int get_ssks(Session& s, soil_data& d) {
    return value_screen(s, d,
                        {"Enter Sat. Hydraulic Cond. (cm/h) for layer # %2d (###.#) : ", 5, 0, 999.9f,
                         "*** ERROR - Sat. Hydraulic Cond. not between 0.0 - 999.9, re-enter.",
                         "Layer %2d - Sat. Hydraulic Cond. : ", "%5.1f", &soil_data::ksat});
}

int get_slni(Session& s, soil_data& d) {
    return value_screen(s, d,
                        {"Enter %% TOTAL NITROGEN for layer # %2d (##.##) : ", 5, 0, 99.99f,
                         "*** ERROR - Total Nitrogen not between 0.0 - 99.99, re-enter.",
                         "Layer %2d - Total Nitrogen : ", "%5.2f", &soil_data::nitrogen});
}

// The last member turns the warning on: 10.5 is stored after the warning, while 14.5 is outside
// the range and asked again.
int get_ph(Session& s, soil_data& d) {
    return value_screen(s, d,
                        {"Enter pH 1:1 in water for layer # %2d (##.##) : ", 5, 0, 14,
                         "*** ERROR - pH in water not between 0 - 14, re-enter.", "Layer %2d - pH in water : ",
                         "%5.2f", &soil_data::ph, true});
}

int get_phb(Session& s, soil_data& d) {
    return value_screen(s, d,
                        {"Enter pH 1:1 in buffer for layer # %2d (##.##) : ", 5, 0, 14,
                         "*** ERROR - pH in buffer not between 0 - 14, re-enter.", "Layer %2d - pH in buffer : ",
                         "%5.2f", &soil_data::phbuffer, true});
}

// Has its own callbacks, because a layer may be settled by its pH without a question. It reads the
// pH values in the record, so those must be entered first. The ValueSpec still supplies the texts
// and limits, and is used through accepts as in the plain screens.
int get_al(Session& s, soil_data& d) {
    Tcio& io = s.io;
    const ValueSpec v{"Enter %% AL Saturation for layer # %2d (###) : ", 4, 0, kNoLimit,
                      "*** ERROR - AL Saturation < 0, re-enter.", "Layer %2d - AL Saturation : ", "%3.0f",
                      &soil_data::alsat};
    const auto prompt = [&](int i) { return cformat(v.prompt, i + 1); };
    const auto showLayer = [&](int i) {
        io.writexy(6 + i, kCol, other_line(prompt(i), shown(d.alsat[at(i)], v.format)));
    };
    Layered p;
    p.screen = [&] {
        frame(s);
        io.writexy(4, kCol, "Note : If pH > 5.5, then AL = 0");
        io.writexy(5, kCol, "       Enter '-99' for unknown/blank/missing values");
    };
    p.ask = [&](int i) {
        // A pH of exactly 5.5 is still asked, and so is a missing pH, since -99 is not greater
        // than 5.5. The 2 tells layered that the layer was shown but not asked.
        if (d.ph[at(i)] > 5.5f) {
            d.alsat[at(i)] = 0;
            showLayer(i);
            return 2;
        }
        return ask_value(s, 6 + i, prompt(i), v.width, [&](float x) { return accepts(v, x); }, v.error, false,
                         d.alsat[at(i)]);
    };
    p.other = showLayer;
    p.list = [&] {
        frame(s);
        for (int i = 0; i < n_layers(d); ++i) {
            io.writexy(5 + i, kCol, cformat(v.label, i + 1) + shown(d.alsat[at(i)], v.format));
        }
    };
    // When the pH settles every layer, the list is shown with a pause instead of a question. The
    // same happens when the layer picked for a change turns out to be one the pH settles.
    p.pauseWhenNoneAsked = true;
    return layered(s, n_layers(d), p);
}

int get_cec(Session& s, soil_data& d) {
    return value_screen(s, d,
                        {"Enter CEC cmol/kg for layer # %2d (###.#) : ", 5, 0, 999.9f,
                         "*** ERROR - Cation Exchange Capacity not between 0.0 - 999.9, re-enter.",
                         "Layer %2d - CEC cmol/kg : ", "%5.1f", &soil_data::cec});
}

// Draws a window of its own for each layer, with the table of codes and the layer's depths, so the
// screen callback of the pattern stays empty and ask and other call the local one instead.
int get_root_quan(Session& s, soil_data& d) {
    Tcio& io = s.io;
    const auto screen = [&] {
        frame(s);
        io.writexy(4, kCol, "NOTE : For this section of data input, you need soil profile descriptive");
        io.writexy(5, kCol, "       information.");
        for (int r = 0; r < 4; ++r) io.writexy(6 + r, kCol, kRootCodes[r]);
    };
    const auto depths = [&](int i) { return std::make_pair(d.upper[at(i)], d.lower[at(i)]); };
    Layered p;
    p.ask = [&](int i) {
        screen();
        const auto [top, bottom] = depths(i);
        // Only row 11 is cleared on a retry, so the code table stays in view. An empty answer is
        // asked again without a message; an unlisted code gets one first.
        for (;;) {
            std::string answer;
            io.clear_row(11);
            io.getstr(11, kCol, cformat("Enter Root Quantity code for layer %2d (%3d - %3d cm) (XX) : ", i + 1, top, bottom),
                      answer, kRootLen);
            if (io.w_read() == kkey::Esc) return 0;
            // Normalized before the check, so that lower case and surrounding blanks are accepted.
            answer = stripped_upper(answer);
            if (answer.empty()) continue;
            if (!val_quan(answer)) {
                io.out_err("*** ERROR - invalid Root Quantity Code, re-enter.");
                continue;
            }
            d.root[at(i)] = clean_root(answer);
            return 1;
        }
    };
    // The pause is needed because the next layer, or the list, clears the window at once.
    p.other = [&](int i) {
        screen();
        const auto [top, bottom] = depths(i);
        io.writexy(11, kCol, cformat("      Root Quantity code for layer %2d (%3d - %3d cm) (XX) : %s", i + 1, top,
                                     bottom, d.root[at(i)].c_str()));
        io.pause();
    };
    // A code that is blank in the record gets the unknown mark after it, so the line does not end
    // in nothing.
    p.list = [&] {
        frame(s);
        for (int i = 0; i < n_layers(d); ++i) {
            const std::string& code = d.root[at(i)];
            io.writexy(5 + i, kCol,
                       cformat("Layer %2d - Root Quantity code : %s", i + 1, code.c_str()) + (blank(code) ? kUnknown : ""));
        }
    };
    p.question = "Are these code values OK ? (Y/N) ";
    return layered(s, n_layers(d), p);
}

// ---- the mineralization factor, the review and the edit menu

int prpt_other(Session& s, soil_data& d) {
    // Asked for retrieved and manual profiles alike. A No repeats the whole screen, and Esc
    // returns 0, which ends the pass.
    Tcio& io = s.io;
    for (;;) {
        io.clrscr();
        io.writexy(2, kCol, "*** OTHER INFORMATION ***");
        io.writexy(4, kCol, "NOTE : The following information is required for the NITROGEN");
        io.writexy(5, 11, "component of the models.  Press <ENTER> to accept DEFAULT values.");
        io.esc_msg();
        // The missing mark tells ENTER alone from a typed 0, which is a valid factor and must not
        // become the default. It is set again in every round, so a rejected answer does not
        // survive.
        d.mineralization = kMissing;
        io.getfloat(7, kCol, "Enter Zero-to-unity factor for mineralization (def. = 1) : ", "9.99", d.mineralization);
        if (io.w_read() == kkey::Esc) return 0;
        if (io.ask(11, kCol, kValuesOk)) break;
    }
    // ENTER alone takes the default.
    if (d.mineralization == kMissing) d.mineralization = 1;
    return 1;
}

// Four pages, each ended by a pause: general data, depths with texture, and two pages of the other
// layer values. Numbers are printed as they stand, without the unknown mark, as the pass calls
// this after the checks have filled the gaps.
int show_in(Session& s, soil_data& d) {
    Tcio& io = s.io;
    const int n = n_layers(d);
    int row = 0;
    const auto begin = [&] {
        io.clrscr();
        row = 3;
    };
    // The row returned by outmsg is carried to the next call, so the lines of a page must be
    // written in order; begin sets it back to 3 for a new page.
    const auto line = [&](const std::string& text) { row = io.outmsg(text, row); };

    begin();
    line("*** INPUT DATA ***");
    line("");
    line(cformat("Inst. ID = %s     Country = %s", d.institute.c_str(), d.country.c_str()));
    line(cformat("Site = %s", d.site.c_str()));
    line(cformat("Lat = %8.3f     Long = %8.3f     Sample Yr = %2d", dbl(d.latitude), dbl(d.longitude), d.year));
    line("");
    line(cformat("Taxon = %s", d.classification.c_str()));
    line(cformat("Local Class. = %s", d.local_class.c_str()));
    line("");
    line(cformat("Slope = %d %%", d.slope));
    line(cformat("Color = %s", d.colour.c_str()));
    line(cformat("Permeability code = %d", d.permeability));
    line(cformat("Drainage code     = %d", d.drainage));
    line("");
    line(cformat("Dmod = %f", dbl(d.mineralization)));
    io.pause();

    begin();
    line("Layer     Upper     Lower     Horizon     Clay     Silt     Sand");
    line("-----     -----     -----     -------     ----     ----     ----");
    for (size_t i = 0; i < static_cast<size_t>(n); ++i) {
        line(cformat(" %2d        %3d       %3d          %2s        %4.1f     %4.1f     %4.1f", static_cast<int>(i + 1),
                     d.upper[i], d.lower[i], d.horizon[i].c_str(), dbl(d.clay[i]), dbl(d.silt[i]), dbl(d.sand[i])));
    }
    io.pause();

    begin();
    line("Layer     % Stone     OC     BD 1/3 bar     AL SAT     pH in H2O");
    line("-----     -------     --     ----------     ------     ---------");
    for (size_t i = 0; i < static_cast<size_t>(n); ++i) {
        line(cformat(" %2d       %4.1f       %5.2f     %5.2f        %4.1f         %3.1f", static_cast<int>(i + 1),
                     dbl(d.coarse[i]), dbl(d.carbon[i]), dbl(d.density[i]), dbl(d.alsat[i]), dbl(d.ph[i])));
    }
    io.pause();

    begin();
    line("Layer     pH in Buffer     CEC        Root Quantity Code");
    line("-----     ------------     ---        ------------------");
    for (size_t i = 0; i < static_cast<size_t>(n); ++i) {
        line(cformat(" %2d        %4.1f          %5.1f            %s", static_cast<int>(i + 1), dbl(d.phbuffer[i]),
                     dbl(d.cec[i]), d.root[i].c_str()));
    }
    io.pause();
    return 0;
}

// Shows the menu again after each item until the user confirms the end or presses Esc, and returns
// 1 either way. The screens are the ones the manual input uses and work directly on the record.
int edit_in(Session& s, soil_data& d) {
    Tcio& io = s.io;
    static constexpr const char* items[] = {
        " 1. - Slope / Color     2. - Permeability       3. - Drainage",
        " 4. - Layer Depths      5. - Horizon Design.    6. - Sand,Silt,Clay",
        " 7. - Coarse Frac.      8. - Organic Carbon     9. - Bulk Density",
        "10. - pH in water      11. - pH in Buffer      12. - Aluminum Sat.",
        "13. - Sat. Hy. Cond.   14. - Total N           15. - CEC",
        "16. - Root Quan.",
    };
    using Screen = int (*)(Session&, soil_data&);
    // Indexed by the menu number less 1, so this order must follow the menu texts above. It is not
    // the order of the chain in inuser: entry 10 is the pH in water here and the hydraulic
    // conductivity there.
    static constexpr Screen screens[] = {get_slope_color, get_perm, get_drain, get_depths, get_horizon, get_percs,
                                         get_sto,         get_oc,   get_bd,    get_ph,     get_phb,     get_al,
                                         get_ssks,        get_slni, get_cec,   get_root_quan};
    for (;;) {
        io.clrscr();
        io.writexy(3, kCol, std::string(16, '-'));
        io.writexy(4, kCol, "MANUAL DATA EDIT");
        io.writexy(5, kCol, std::string(16, '-'));
        for (int r = 0; r < 6; ++r) io.writexy(6 + r, kCol, items[r]);
        int16_t choice = 0;
        io.getint(13, kCol, "Select variable to edit by number (0 - quit) :", "99", choice);
        // Esc leaves the menu as 0 and Y do.
        if (io.w_read() == kkey::Esc) return 1;
        // The two-digit field lets 17 to 99 through; this test keeps the index below within the 16
        // screens.
        if (choice < 0 || choice > 16) {
            io.out_err("*** ERROR - invalid selection, re-enter.");
            continue;
        }
        if (choice == 0) {
            // A No goes back to the menu, so a 0 entered by mistake does not end the editing.
            if (io.ask(20, kCol, "Have you completed editting the data? (Y/N) ")) return 1;
            continue;
        }
        // Esc in a screen comes back here; item 10 runs the Al saturation
        // screen after the pH in water.
        if (screens[choice - 1](s, d) && choice == 10) get_al(s, d);
    }
}

}  // namespace soilbuild
