/*
 * Completes a soil_data record in place before the calculations use it, treating a negative number
 * as missing. data_ok runs the checks in a fixed order, and each walks the layers from the top,
 * filling gaps from other values of the same layer, from neighbouring layers through estvalf, or
 * by asking the user. A check returns 1 to go on and 0 when Esc leaves a prompt, which ends the
 * sequence. The last three functions test typed text and codes and do not touch the record.
 */
#include "soilbuild/errchk.hpp"

#include <algorithm>
#include <functional>
#include <initializer_list>
#include <string>

#include "soilbuild/calc.hpp"

namespace soilbuild {

namespace {

constexpr int kTitleRow = 2, kTitleCol = 2;

int n_layers(const soil_data& d) {
    return std::clamp<int>(d.layers, 0, kMaxLayers);
}

size_t at(int i) {
    return static_cast<size_t>(i);
}

// Zero is a real value here, although estvalf does not accept it as a basis for an estimate.
bool missing(float v) {
    return v < 0.0f;
}

double dbl(float v) {
    return static_cast<double>(v);
}

// A cleared window with the title of the check.
void title(Session& s, std::string_view text) {
    s.io.clrscr();
    s.io.writexy(kTitleRow, kTitleCol, text);
}

// Asks for a value until `ok` holds for the answer, showing `error` for
// any other (an empty answer leaves the value missing and is another).
// The message and the prompt stand on their rows.  False on Esc.
bool ask_until(Session& s, float& target, int msgRow, const std::string& message, int promptRow,
               std::string_view prompt, std::string_view picture, const std::function<bool(float)>& ok,
               std::string_view error) {
    for (;;) {
        s.io.clear_row(msgRow);
        s.io.writexy(msgRow, 1, message);
        s.io.clear_row(promptRow);
        // The answer goes into a local first, so target keeps its old value through refused
        // entries and after Esc.
        float answer = kMissing;
        s.io.getfloat(promptRow, 1, prompt, picture, answer);
        if (s.io.w_read() == kkey::Esc) return false;
        if (ok(answer)) {
            target = answer;
            return true;
        }
        s.io.out_err(error);
    }
}

// The checks that only try the adjacent-layer estimate.
int adjacent_only(Session& s, soil_data& d, LayerReals& values, std::string_view heading) {
    const int n = n_layers(d);
    for (int i = 0; i < n; ++i) {
        if (!missing(values[at(i)])) continue;
        title(s, heading);
        // The result is ignored on purpose of the check's contract: a layer without usable
        // neighbours stays missing, nobody is asked, and the check still passes.
        estvalf(s, values, i, n);
    }
    return 1;
}

// The checks that try the adjacent-layer estimate and else ask.
int adjacent_or_ask(Session& s, soil_data& d, LayerReals& values, std::string_view heading, const char* unable,
                    std::string_view prompt, std::string_view picture, const std::function<bool(float)>& ok,
                    std::string_view error) {
    const int n = n_layers(d);
    for (int i = 0; i < n; ++i) {
        if (!missing(values[at(i)])) continue;
        title(s, heading);
        // Filled values serve the layers below them. With 2.0 in the first of three layers and the
        // others missing, the second has only one usable neighbour and is asked for; the third
        // then copies a positive answer.
        if (estvalf(s, values, i, n)) continue;
        if (!ask_until(s, values[at(i)], 8, cformat(unable, i + 1), 9, prompt, picture, ok, error)) return 0;
    }
    return 1;
}

bool in_range(float v, float low, float high) {
    return v >= low && v <= high;
}

// The screen of a layer whose clay, silt and sand cannot be completed
// from each other.  With `all`, clay and silt are asked whatever they
// hold (the two values present sum above 100).  False on Esc.
bool ssc_screen(Session& s, soil_data& d, int i, bool all) {
    Tcio& io = s.io;
    const int n = n_layers(d);
    float& clay = d.clay[at(i)];
    float& silt = d.silt[at(i)];
    float& sand = d.sand[at(i)];
    // Without `all`, the user is asked for no more than is needed to leave one remainder. If only
    // sand is known, clay is asked and silt computed: sand 30 and clay 25 give silt 45. If only
    // clay is known, silt is asked and sand computed.
    const bool askClay = all || (missing(clay) && (missing(silt) || missing(sand)));
    const bool askSilt = all || (missing(silt) && missing(sand));
    const bool computeSand = all || missing(sand);
    // These flags survive the `continue` statements, so a refused silt value redraws the screen
    // without asking for an accepted clay value again.
    bool haveClay = false, haveSilt = false;
    // Work is done on copies, and the record is written only once both values are settled; Esc at
    // either prompt leaves the layer as it was.
    float newClay = clay, newSilt = silt;

    title(s, "% CLAY, % SILT and % SAND");
    for (;;) {
        for (int r = 4; r <= 10; ++r) io.clear_row(r);
        io.writexy(4, 1, cformat("*** Missing values for %% CLAY, %% SILT or %% SAND in layer : %d of %d", i + 1, n));
        const auto neighbour = [&](int row, int k) {
            io.writexy(row, 1, cformat("    - Values in adjacent layer %d : %4.1f, %4.1f, %4.1f", k + 1,
                                       dbl(d.clay[at(k)]), dbl(d.silt[at(k)]), dbl(d.sand[at(k)])));
        };
        if (i > 0) neighbour(5, i - 1);
        if (i + 1 < n) neighbour(6, i + 1);

        if (!haveClay) {
            if (askClay) {
                float answer = kMissing;
                io.getfloat(8, 1, "Please enter a value for % CLAY : ", "99.9", answer);
                if (io.w_read() == kkey::Esc) return false;
                if (!in_range(answer, 0.0f, 100.0f)) {
                    io.out_err("*** ERROR - % CLAY not in range 0 - 100, re-enter");
                    continue;
                }
                newClay = answer;
            } else if (missing(clay)) {
                newClay = 100.0f - (silt + sand);
            }
            haveClay = true;
        }
        io.clear_row(8);
        io.writexy(8, 1, cformat("               Value for %% CLAY : %4.1f", dbl(newClay)));

        if (!haveSilt) {
            if (askSilt) {
                float answer = kMissing;
                io.getfloat(9, 1, "Please enter a value for % SILT : ", "99.9", answer);
                if (io.w_read() == kkey::Esc) return false;
                if (!in_range(answer, 0.0f, 100.0f)) {
                    io.out_err("*** ERROR - % SILT not in range 0 - 100, re-enter");
                    continue;
                }
                // Keeps the sand remainder from going below 0. After clay 60, a silt of 50 is
                // refused while 40 is accepted and leaves no sand.
                if (newClay + answer > 100.0f) {
                    io.out_err("*** ERROR - sum of %CLAY and % SILT > 100, re-enter");
                    continue;
                }
                newSilt = answer;
            } else if (missing(silt)) {
                newSilt = 100.0f - (sand + newClay);
            }
            haveSilt = true;
        }
        io.clear_row(9);
        io.writexy(9, 1, cformat("               Value for %% SILT : %4.1f", dbl(newSilt)));
        clay = newClay;
        silt = newSilt;
        // With `all` set, an existing sand value is replaced too, since it belonged to the set
        // that did not add up.
        if (computeSand) sand = 100.0f - (clay + silt);
        io.writexy(10, 1, cformat("               Value for %% SAND : %4.1f", dbl(sand)));
        io.pause();
        return true;
    }
}

}  // namespace

// Values filled before an Esc remain in the record, so a later call finds them present.
int data_ok(Session& s, soil_data& d) {
    using Check = int (*)(Session&, soil_data&);
    // The order carries dependencies: chk_bd needs the sand, clay and carbon completed by chk_ssc
    // and chk_oc, and chk_al reads the pH completed by chk_ph.
    static constexpr Check checks[] = {chk_ssc, chk_oc,  chk_bd,   chk_sto,  chk_ph,
                                       chk_phb, chk_al,  chk_ssks, chk_slni, chk_cec};
    for (const Check c : checks) {
        if (!c(s, d)) return 0;
    }
    return 1;
}

// The top and bottom layers copy their single neighbour, and a layer in between takes the mean of
// both, so 1.2 and 0.8 give 1.0. A profile of one layer matches no branch and gets no estimate.
// Returns 1 only when a value was written; otherwise the caller decides what to do.
int estvalf(Session& s, LayerReals& values, int i, int n) {
    Tcio& io = s.io;
    io.writexy(4, 1, cformat("*** Missing value : %f in layer %d of %d", dbl(values[at(i)]), i + 1, n));
    if (i > 0) {
        io.writexy(5, 1, cformat("    - Value in adjacent layer %d : %f", i, dbl(values[at(i - 1)])));
    }
    if (i + 1 < n) {
        io.writexy(6, 1, cformat("    - Value in adjacent layer %d : %f", i + 2, dbl(values[at(i + 1)])));
    }
    // Neighbours must be above 0, which rules out missing values and also true zeros.
    const auto counts = [&](int k) { return values[at(k)] > 0.0f; };
    bool set = false;
    if (n >= 2 && i == 0) {
        if (counts(1)) {
            values[0] = values[1];
            set = true;
        }
    } else if (n >= 2 && i == n - 1) {
        if (counts(i - 1)) {
            values[at(i)] = values[at(i - 1)];
            set = true;
        }
    } else if (i > 0 && i < n - 1) {
        // Both neighbours are required here; a single usable one is not copied.
        if (counts(i - 1) && counts(i + 1)) {
            values[at(i)] = (values[at(i - 1)] + values[at(i + 1)]) / 2.0f;
            set = true;
        }
    }
    if (!set) return 0;
    io.writexy(7, 1, cformat("    - Estimated new value for layer %d = %f", i + 1, dbl(values[at(i)])));
    io.pause();
    return 1;
}

int chk_ssc(Session& s, soil_data& d) {
    for (int i = 0; i < n_layers(d); ++i) {
        float& clay = d.clay[at(i)];
        float& silt = d.silt[at(i)];
        float& sand = d.sand[at(i)];
        // Three present values that total less than 100 also get past this line. Clay then takes
        // the remainder, so clay 20, silt 30 and sand 40 become 30, 30 and 40.
        if (clay + silt + sand >= 100.0f) continue;
        // The third value takes the remainder of the two present; a
        // remainder below 0 is no value, and the screen asks.
        bool done = false;
        bool bad = false;
        const auto take = [&](float& target, float remainder) {
            if (remainder < 0.0f) {
                bad = true;
            } else {
                target = remainder;
                done = true;
            }
        };
        if (!missing(silt) && !missing(sand)) {
            take(clay, 100.0f - sand - silt);
        } else if (!missing(clay) && !missing(silt)) {
            take(sand, 100.0f - clay - silt);
        } else if (!missing(clay) && !missing(sand)) {
            take(silt, 100.0f - clay - sand);
        }
        // The screen is needed when fewer than two values are present, or when two of them exceed
        // 100. In the second case `bad` makes it ask for clay and silt afresh: silt 60 and sand 50
        // would leave a clay of -10.
        if (!done && !ssc_screen(s, d, i, bad)) return 0;
    }
    return 1;
}

// Any value from 0 up is accepted, with no upper limit. The result feeds the density estimate in
// chk_bd.
int chk_oc(Session& s, soil_data& d) {
    return adjacent_or_ask(s, d, d.carbon, "ORGANIC CARBON", "Unable to estimate ORGANIC CARBON in layer : %2d",
                           "Please enter a value : ", "99.99", [](float v) { return v >= 0.0f; },
                           "*** ERROR - Organic Carbon < 0, re-enter");
}

// The same mix as BDM in calc_poxz, rounded to the 32-bit real that the record stores.
float estimated_bd(double bdi, float carbon) {
    const double OC = carbon;
    return static_cast<float>(((100.0 - 0.0172 * OC) * bdi + 0.0172 * OC * 0.224) / 100.0);
}

// Density is estimated from the layer's own texture and carbon, never from its neighbours. The
// estimate must meet the same limits, 0.4 to 2.5, as a typed value.
int chk_bd(Session& s, soil_data& d) {
    Tcio& io = s.io;
    for (int i = 0; i < n_layers(d); ++i) {
        float& bd = d.density[at(i)];
        if (!missing(bd)) continue;
        title(s, "BULK DENSITY");
        io.writexy(4, 1, cformat("*** Missing value : %4.2f", dbl(bd)));
        const std::optional<double> bdi = mineral_bd(d.sand[at(i)], d.clay[at(i)]);
        if (!bdi) {
            io.writexy(5, 1, cformat("*** ERROR - unable to calculate BDI for layer %2d in CALC_POXZ", i + 1));
        }
        // Without a BDI the estimate comes out close to 0, fails the range test below, and so
        // leads to the prompt.
        const float estimate = estimated_bd(bdi.value_or(0.0), d.carbon[at(i)]);
        if (bdi) io.writexy(5, 1, cformat("    Estimated new BD for layer %d = %4.2f", i + 1, dbl(estimate)));
        const auto ok = [](float v) { return in_range(v, 0.4f, 2.5f); };
        if (ok(estimate)) {
            bd = estimate;
            io.pause();
            continue;
        }
        if (!ask_until(s, bd, 6, cformat("    Bad estimated value for BULK DENSITY in layer : %d", i + 1), 7,
                       "    Please enter a value : ", "99.99", ok,
                       "*** ERROR - Bulk Density 1/3 bar not between 0.4 - 2.5, re-enter")) {
            return 0;
        }
    }
    return 1;
}

// The `unable` text is a format string and needs the doubled percent sign, while the heading,
// prompt and error text are passed on as plain text. Since zeros do not count as neighbours, a
// layer next to a stone-free one is asked for.
int chk_sto(Session& s, soil_data& d) {
    return adjacent_or_ask(s, d, d.coarse, "% COARSE FRACTIONS > 2 mm",
                           "    Unable to estimate %% Coarse Fractions > 2 mm in layer : %d",
                           "    Please enter a value : ", "9999.", [](float v) { return v >= 0.0f; },
                           "*** ERROR - % Coarse Fractions < 0, re-enter");
}

// Both ends of the range are accepted. No pH may stay missing here, because chk_al compares it
// with 5.5 and ph_factor would turn a negative value into 0.
int chk_ph(Session& s, soil_data& d) {
    return adjacent_or_ask(s, d, d.ph, "pH in Water", "    Unable to estimate pH in water in layer : %d",
                           "    Please enter a value : ", "99.9", [](float v) { return in_range(v, 0.0f, 14.0f); },
                           "*** ERROR - pH in water not between 0 and 14, re-enter");
}

int chk_phb(Session& s, soil_data& d) {
    return adjacent_only(s, d, d.phbuffer, "pH in Buffer");
}

// Never asks and always returns 1. The layer's own pH decides first, then the neighbours, and 0 is
// the last resort.
int chk_al(Session& s, soil_data& d) {
    Tcio& io = s.io;
    const int n = n_layers(d);
    for (int i = 0; i < n; ++i) {
        float& al = d.alsat[at(i)];
        if (!missing(al)) continue;
        title(s, "AL SATURATION");
        if (d.ph[at(i)] > 5.5f) {
            io.writexy(4, 1, cformat("*** Missing value : %3.0f in layer %d of %d", dbl(al), i + 1, n));
            al = 0.0f;
            io.writexy(5, 1, cformat("    pH = %4.2f > 5.5 in this layer, therefore AL = 0.0", dbl(d.ph[at(i)])));
            io.pause();
            continue;
        }
        // Zeros set by the pH rule are no basis for this estimate, so a layer beside one falls
        // through to the default of 0.
        if (estvalf(s, d.alsat, i, n)) continue;
        io.writexy(8, 1, cformat("    Unable to estimate AL Saturation in layer : %d", i + 1));
        io.writexy(9, 1, "    Using default value of AL = 0.0");
        al = 0.0f;
        io.pause();
    }
    return 1;
}

// The conductivity may stay missing; none of the routines in calc.cpp reads it.
int chk_ssks(Session& s, soil_data& d) {
    return adjacent_only(s, d, d.ksat, "SAT. HYDRAULIC CONDUCTIVITY");
}

int chk_slni(Session& s, soil_data& d) {
    return adjacent_only(s, d, d.nitrogen, "TOTAL NITROGEN");
}

int chk_cec(Session& s, soil_data& d) {
    return adjacent_only(s, d, d.cec, "CATION EXCHANGE CAPACITY");
}

// Looks at the first character only, as a quick filter and not a parse: "1a" and "-x" pass, "+5"
// does not. Empty text counts as valid.
int valid_num(std::string_view text) {
    if (text.empty()) return 1;
    const char c = text.front();
    return c == ' ' || c == '-' || c == '.' || (c >= '0' && c <= '9') ? 1 : 0;
}

// Apart from "##", each code here has a score in root_score, and the two lists have to be kept in
// step. "##" has none, so calc_wr estimates WR for that layer.
int val_quan(std::string_view code) {
    static constexpr std::string_view codes[] = {"VF", "FF", "F", "FC", "CM", "C", "M", "MT", "N", "##"};
    return std::find(std::begin(codes), std::end(codes), code) != std::end(codes) ? 1 : 0;
}

// The named colours are those of the table in calc_salb. A colour added here alone would be
// accepted but would still have its albedo estimated.
int val_color(std::string_view code) {
    static constexpr std::string_view codes[] = {"BN", "R", "BK", "G", "Y", "YR", ""};
    return std::find(std::begin(codes), std::end(codes), code) != std::end(codes) ? 1 : 0;
}

}  // namespace soilbuild
