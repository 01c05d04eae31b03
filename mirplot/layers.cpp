/*
 * Turns the layered codes of a measured-data header into plot variables and later works out the
 * simulated value that belongs to each. InitSoilLayerVariables has to run first, because it clears
 * the five kinds; AddSoilLayerVariables then stores thicknesses and table entries,
 * MapSoilLayerColumns uses them to fill the LayerMap of a series, and InterpolateLayers reads that
 * map for a line of model output. This shared state lives in ReaderState. Layers and table columns
 * count from 1, so element 0 of the thicknesses stays unused.
 */
#include "layers.hpp"

#include <cctype>

#include "ini.hpp"
#include "state.hpp"

namespace mirplot {

namespace {

// The layer character of layer n: 1-9, then A-F for 10-15.
char layerChar(int n) {
    return n <= 9 ? static_cast<char>('0' + n) : static_cast<char>('A' + n - 10);
}

// The simulated column of layer n of a kind: SW1D ... SW9D, SW10, SWAD ... SWED.
std::string layerColumn(const LayerKind& k, int n) {
    if (n <= 9) return k.columnPrefix + layerChar(n) + "D";
    if (n == 10) return k.columnPrefix + "10";
    // The letters lag one behind layerChar: layer 11 is B in a header code but A in the column
    // name, as in SWAD.
    return k.columnPrefix + static_cast<char>('A' + n - 11) + "D";
}

// Tests only the length and the two thickness digits; the callers compare the kind letter and the
// layer character themselves.
bool twoDigits(const std::string& code) {
    return code.size() >= 4 && std::isdigit(static_cast<unsigned char>(code[2])) &&
           std::isdigit(static_cast<unsigned char>(code[3]));
}

// Depth of the layer's upper edge, the sum of the thicknesses above it. With 5, 15 and 15 cm,
// layer 3 starts at 20.
int top(const LayerKind& k, int n) {
    int sum = 0;
    for (int i = 1; i < n; ++i) sum += k.thickness[static_cast<size_t>(i)];
    return sum;
}

}  // namespace

void InitSoilLayerVariables(ReaderState& rd) {
    const std::string mu = "\xE6", sign = "\xEC";
    // Temperature and water share plot type 2 and both nitrogen kinds share type 3, so one type
    // can offer two kinds.
    rd.layers[0] = {'T', {}, false, "STMP", "cm", sign + " Soil temperature", "cm (C)", 2, "TS"};
    rd.layers[1] = {'W', {}, false, "SWC", "cm", sign + " Soil water", "cm(cm3/cm3)", 2, "SW"};
    rd.layers[2] = {'A', {}, false, "NH4 " + mu + "g/g", "cm", sign + " NH4 in", "cm (" + mu + "g N/g soil)", 3, "NH"};
    rd.layers[3] = {'N', {}, false, "NO3 " + mu + "g/g", "cm", sign + " NO3 in", "cm (" + mu + "g N/g soil)", 3, "NI"};
    rd.layers[4] = {'R', {}, false, "RLD", "cm", sign + " Root density", "cm (cm/cm3)", 1, "RL"};
}

std::string LayerLabel(const LayerKind& kind, int layer, int which) {
    const int t = top(kind, layer), b = t + kind.thickness[static_cast<size_t>(layer)];
    const std::string range = std::to_string(t) + "-" + std::to_string(b) + " ";
    return which == 0 ? kind.shortName + " " + range + kind.depthUnit : kind.description + " " + range + kind.unitLabel;
}

void AddSoilLayerVariables(ProgramState& st, int type) {
    ReaderState& rd = st.reader;
    if (rd.RunTable.empty()) return;
    auto f = TextStream::open(st.dataPath + rd.RunTable[0].observedFile);
    if (!f) return;
    while (f->FindLineWith("TRNO")) {
        std::string line = f->readLine();
        TrimLeft(line, ' ');
        TrimRight(line, ' ');
        while (!line.empty()) {
            std::string word;
            CutWord(word, line);
            // Only four characters count: W215 is soil water, layer 2, 15 cm thick.
            word = word.substr(0, 4);
            if (!twoDigits(word)) continue;
            for (LayerKind& k : rd.layers) {
                if (k.plotType != type) continue;
                for (int n = 1; n <= 15; ++n) {
                    if (word[0] != k.letter || word[1] != layerChar(n)) continue;
                    // Stored before the label is made, since LayerLabel adds it to the top. The
                    // top counts only thicknesses read so far, so the ranges rely on shallower
                    // layers coming first in the header.
                    k.thickness[static_cast<size_t>(n)] = std::stoi(word.substr(2, 2));
                    k.present = true;
                    // A header repeated further down the file adds nothing.
                    bool known = false;
                    for (const VarEntry& v : rd.OutputVarTable) known = known || v.code == word;
                    if (!known && static_cast<int>(rd.OutputVarTable.size()) < MaxVariables) {
                        rd.OutputVarTable.push_back({word, LayerLabel(k, n, 0).substr(0, 15), LayerLabel(k, n, 1).substr(0, 35)});
                    }
                }
            }
        }
    }
}

void MapSoilLayerColumns(ProgramState& st, int s, int& column, int& deepest) {
    ReaderState& rd = st.reader;
    if (column < 1 || column > static_cast<int>(rd.OutputVarTable.size())) return;
    const std::string code = rd.OutputVarTable[static_cast<size_t>(column - 1)].code;
    if (!twoDigits(code)) return;
    LayerMap& map = rd.layerMap[static_cast<size_t>(s)];
    for (const LayerKind& k : rd.layers) {
        if (!k.present) continue;
        for (int n = 1; n <= 15; ++n) {
            if (code[0] != k.letter || code[1] != layerChar(n)) continue;
            map.layered = true;
            // The search bound is fixed here because column itself changes inside the loop.
            const int v = column;
            for (int b = 1; b <= v; ++b) {
                const std::string& c = rd.OutputVarTable[static_cast<size_t>(b - 1)].code;
                if (c == layerColumn(k, 1)) {
                    map.firstColumn = b;
                    // Ten layer columns are taken to follow one another: SW1D at 6 gives a last
                    // column of 15.
                    map.lastColumn = b + 9;
                }
                // Not an else: for layer 1 the first column is also the one wanted.
                if (c == layerColumn(k, n)) column = b;
            }
            map.top = top(k, n);
            map.bottom = map.top + k.thickness[static_cast<size_t>(n)];
            deepest = std::max(deepest, map.lastColumn);
            return;
        }
    }
}

float InterpolateLayers(ProgramState& st, int s, const std::array<float, MaxVariables + 1>& values) {
    LayerMap& map = st.reader.layerMap[static_cast<size_t>(s)];
    const auto& d = ModelLayerDepths;
    if (map.top < d[0] || map.bottom > d[10]) {
        if (!map.warned) {
            map.warned = true;
            if (st.settings.sound) ErrorBeep();
            if (st.reader.messages.warning) st.reader.messages.warning("Error in Interpolate!");
        }
        return -99.0f;
    }
    // Without the layer columns in the output there is nothing to weigh.
    if (map.firstColumn < 1) return -99.0f;
    const auto v = [&](int layer) { return values[static_cast<size_t>(map.firstColumn + layer - 1)]; };
    double sum = 0, weight = 0;
    bool inside = false;
    // Goes down the model's ten layers, weighting each by the centimetres it shares with the
    // measured range. A range of 10-40 cm takes 5 cm of layer 2, 15 cm of layer 3 and 10 cm of
    // layer 4, and the sum is divided by 30.
    for (int k = 0; k <= 9; ++k) {
        if (d[k] <= map.top && map.top < d[k + 1]) {
            if (map.bottom <= d[k + 1]) return v(k + 1);
            sum += v(k + 1) * static_cast<double>(d[k + 1] - map.top);
            weight += d[k + 1] - map.top;
            inside = true;
        } else if (inside && map.bottom <= d[k + 1]) {
            sum += v(k + 1) * static_cast<double>(map.bottom - d[k]);
            weight += map.bottom - d[k];
            return weight > 0 ? static_cast<float>(sum / weight) : -99.0f;
        } else if (inside) {
            sum += v(k + 1) * static_cast<double>(d[k + 1] - d[k]);
            weight += d[k + 1] - d[k];
        }
    }
    // Reached only with a top of exactly 210 cm, which lies in no layer; the weight is then 0.
    return weight > 0 ? static_cast<float>(sum / weight) : -99.0f;
}

}  // namespace mirplot
