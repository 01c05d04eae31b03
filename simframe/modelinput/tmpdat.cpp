#include "simframe/modelinput/tmpdat.hpp"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <filesystem>
#include <string_view>
#include <system_error>
#include <vector>

#include "dos/dos.hpp"
#include "fortio/fortio.hpp"
#include "simframe/core/dates.hpp"
#include "simframe/core/errstp.hpp"
#include "simframe/soil/irrig.hpp"
#include "simframe/core/small.hpp"
#include "simframe/soil/soiln.hpp"

namespace simframe {

namespace {

constexpr size_t kPerLine = 5;  // values on one line at most
constexpr size_t kLayers = kMaxLayers;

size_t layersInUse(int32_t NLAYR) {
    return static_cast<size_t>(std::clamp(NLAYR, 0, kMaxLayers));
}

// ---------------------------------------------------------------- writing

std::string text(float v) {
    char buf[32];
    const auto r = std::to_chars(buf, buf + sizeof buf, v);
    return std::string(buf, r.ptr);
}

std::string text(int32_t v) {
    return std::to_string(v);
}

// Records as lines: each record starts a new line and takes kPerLine values
// a line.
class RecordWriter {
  public:
    void record(const std::vector<std::string>& values) {
        for (size_t i = 0; i < values.size(); i += kPerLine) {
            std::string line;
            for (size_t k = i; k < std::min(values.size(), i + kPerLine); ++k) {
                if (k > i) line += ' ';
                line += values[k];
            }
            lines_.push_back(line);
        }
    }
    template <typename It>
    void floats(It first, It last) {
        std::vector<std::string> v;
        for (It it = first; it != last; ++it) v.push_back(text(*it));
        record(v);
    }
    template <typename Array>
    void floats(const Array& a) {
        floats(a.begin(), a.end());
    }
    const std::vector<std::string>& lines() const { return lines_; }

  private:
    std::vector<std::string> lines_;
};

// ---------------------------------------------------------------- reading

struct Token {
    std::string text;
    int32_t line;
};

std::vector<std::string> split(std::string_view line) {
    std::vector<std::string> out;
    size_t at = 0;
    while (true) {
        at = line.find_first_not_of(" \t", at);
        if (at == std::string_view::npos) break;
        const size_t end = std::min(line.find_first_of(" \t", at), line.size());
        out.emplace_back(line.substr(at, end - at));
        at = end;
    }
    return out;
}

// Reads the records in order.  Every line must hold exactly the values the
// writer puts on it: a value missing or one too many stops the run with the
// line named, so that no value is ever taken for another.
class RecordReader {
  public:
    explicit RecordReader(fortio::Units& units) : units_(units) {}

    // The values of the next record; `recordLine` receives the line it
    // starts on.
    std::vector<Token> record(size_t count, int32_t* recordLine = nullptr) {
        std::vector<Token> out;
        while (out.size() < count) {
            nextLine();
            if (recordLine && out.empty()) *recordLine = line_;
            const auto values = split(text_);
            const size_t expected = std::min(kPerLine, count - out.size());
            if (values.size() != expected) ERRSTP("RDTMP", 3, kSeasonStateFile, line_);
            for (const auto& v : values) out.push_back({v, line_});
        }
        return out;
    }

    // After the last record only blank lines may follow.
    void end() {
        std::string rest;
        while (units_.readLine(kSeasonStateUnit, rest) == fortio::kOk) {
            ++line_;
            if (!split(rest).empty()) ERRSTP("RDTMP", 3, kSeasonStateFile, line_);
        }
    }

  private:
    void nextLine() {
        const int stat = units_.readLine(kSeasonStateUnit, text_);
        if (stat == fortio::kEnd) ERRSTP("RDTMP", ioerr::kEnd, kSeasonStateFile, line_ + 1);
        if (stat != fortio::kOk) ERRSTP("RDTMP", ioerr::kRead, kSeasonStateFile, line_ + 1);
        ++line_;
    }

    fortio::Units& units_;
    std::string text_;
    int32_t line_ = 0;
};

float real(const Token& t) {
    std::string_view s = t.text;
    if (!s.empty() && s.front() == '+') s.remove_prefix(1);
    float v = 0;
    const auto r = std::from_chars(s.data(), s.data() + s.size(), v);
    if (r.ec != std::errc() || r.ptr != s.data() + s.size() || !std::isfinite(v)) {
        ERRSTP("RDTMP", ioerr::kField, kSeasonStateFile, t.line);
    }
    return v;
}

int32_t integer(const Token& t) {
    std::string_view s = t.text;
    if (!s.empty() && s.front() == '+') s.remove_prefix(1);
    int32_t v = 0;
    const auto r = std::from_chars(s.data(), s.data() + s.size(), v);
    if (r.ec != std::errc() || r.ptr != s.data() + s.size()) {
        ERRSTP("RDTMP", ioerr::kField, kSeasonStateFile, t.line);
    }
    return v;
}

template <typename Array>
void fill(Array& a, const std::vector<Token>& t, size_t from = 0) {
    for (size_t i = 0; i < a.size(); ++i) a[i] = real(t[from + i]);
}

// The state as the file holds it, read whole before any of it is used.
struct Carried {
    int32_t date = 0, runNo = 0;
    float shoot = 0, shootN = 0, root = 0, rootN = 0, depth = 0;
    int32_t layers = 0;
    LayerArray ESW{};
    std::array<float, 7> water{};   // ESTG1 ESTG2 TSTG2 TLL EXTSW TSW DEPMAX
    std::array<float, 3> water2{};  // TSAT AWDEF AWFRAC
    std::array<float, 5> plant{};
    float DMINR = 0;
    std::array<LayerArray, 3> FRSPL{};
    std::array<LayerArray, 10> arrays{};  // records 9 to 18
    std::array<float, 5> TSRF5{};
    float TSRFSM = 0;
    std::array<int32_t, 4> seeds{};
    std::array<LayerArray, 4> soil{};  // SW SBDM SLHW SLOC
    std::array<LayerArray, 5> n{};     // SNO3 SNH4 KGPPM NO3 NH4
};

// The profile of the run: the number of layers and their depth (cm).
float profileDepth(const SOILPR& sp) {
    float depth = 0;
    for (size_t l = 0; l < layersInUse(sp.NLAYR); ++l) depth += sp.LAYTHK[l];
    return depth;
}

Carried readFile(fortio::Units& units, const SimState& s) {
    Carried c;
    RecordReader in(units);
    auto r = in.record(2);
    c.date = integer(r[0]);
    c.runNo = integer(r[1]);
    int32_t year = 0, doy = 0;
    YDSPLT(c.date, year, doy);
    if (c.date < 0 || doy < 1 || doy > 366 || c.runNo < 1) {
        ERRSTP("RDTMP", 4, kSeasonStateFile, r[0].line);
    }
    r = in.record(2);
    c.shoot = real(r[0]);
    c.shootN = real(r[1]);

    // The file must have been written for the profile of this run: its
    // per-layer records follow the layer count, and a file of another
    // profile would put its layers on the wrong depths.
    int32_t line3 = 0;
    r = in.record(4, &line3);
    c.root = real(r[0]);
    c.rootN = real(r[1]);
    c.depth = real(r[2]);
    c.layers = integer(r[3]);
    if (c.layers != s.soil.NLAYR || c.layers < 1 || c.layers > kMaxLayers) {
        ERRSTP("RDTMP", 1, kSeasonStateFile, line3);
    }
    if (std::fabs(c.depth - profileDepth(s.soil)) > 0.05f) {
        ERRSTP("RDTMP", 2, kSeasonStateFile, line3);
    }

    int32_t line4 = 0;
    r = in.record(kLayers, &line4);
    fill(c.ESW, r);
    // A profile with the same depth and layers but other water limits is
    // another soil too (a run without the water balance writes no limits).
    for (size_t l = 0; l < layersInUse(c.layers); ++l) {
        const float esw = s.soil.DUL[l] - s.soil.LL[l];
        if (c.ESW[l] != 0.0f && std::fabs(c.ESW[l] - esw) > 0.0005f) {
            ERRSTP("RDTMP", 2, kSeasonStateFile, line4 + static_cast<int32_t>(l / kPerLine));
        }
    }

    fill(c.water, in.record(c.water.size()));
    fill(c.water2, in.record(c.water2.size()));
    r = in.record(6);
    for (size_t i = 0; i < 5; ++i) c.plant[i] = real(r[i]);
    c.DMINR = real(r[5]);
    r = in.record(3 * kLayers);
    for (size_t k = 0; k < 3; ++k) fill(c.FRSPL[k], r, k * kLayers);
    for (auto& a : c.arrays) fill(a, in.record(kLayers));
    fill(c.TSRF5, in.record(5));
    c.TSRFSM = real(in.record(1)[0]);
    r = in.record(4);
    for (size_t i = 0; i < 4; ++i) c.seeds[i] = integer(r[i]);
    for (size_t l = 0; l < layersInUse(c.layers); ++l) {
        r = in.record(4);
        for (size_t k = 0; k < 4; ++k) c.soil[k][l] = real(r[k]);
    }
    for (size_t l = 0; l < layersInUse(c.layers); ++l) {
        r = in.record(5);
        for (size_t k = 0; k < 5; ++k) c.n[k][l] = real(r[k]);
    }
    in.end();
    return c;
}

// The carried residue put into the soil: the roots by depth, more of them
// near the surface; the shoots into the top 20 cm.
void addResidue(SimState& s, const Carried& c) {
    const SOILPR& sp = s.soil;
    SOMLYR& om = s.soilOM;
    const SOMPAR& par = s.somPar;
    const size_t n = layersInUse(sp.NLAYR);
    const auto add = [&](size_t l, float mass, float nitrogen) {
        om.FRSOM[l] += mass;
        om.FRSON[l] += nitrogen;
        om.FRSPL[0][l] += mass * par.PCARB;
        om.FRSPL[1][l] += mass * par.PCELL;
        om.FRSPL[2][l] += mass * par.PLIGN;
    };

    // A negative residue (more by-product harvested than there was) takes
    // nothing out of the soil.
    if (c.root > 0.0f) {
        LayerArray w{};
        float W = 0, z = 0;
        for (size_t l = 0; l < n; ++l) {
            z += sp.LAYTHK[l];
            w[l] = c.depth > 0.0f ? std::exp(-3.0f * z / c.depth) : 0.0f;
            W += w[l];
        }
        for (size_t l = 0; l < n; ++l) {
            const float share = W > 0.0f ? w[l] / W : 0.0f;
            add(l, c.root * share, c.rootN * share);
        }
    }

    if (c.shoot > 0.0f) {
        const float C = std::max(c.shootN / c.shoot * 100.0f, 0.01f);
        float top = 0;
        for (size_t l = 0; l < n; ++l) {
            const float z = top + sp.LAYTHK[l];
            float share;
            const bool last = 20.0f <= z;
            if (!last) {
                share = sp.LAYTHK[l] / 20.0f;
            } else {
                share = l == 0 ? 1.0f : std::max(20.0f - top, 0.0f) / 20.0f;
            }
            const float A = c.shoot * share;
            add(l, A, A * C / 100.0f);
            if (last) break;
            top = z;
        }
    }
}

void apply(SimState& s, const Carried& c) {
    RUNDAT& r = s.run;
    SOILPR& sp = s.soil;
    WBSTAT& wb = s.water;
    SNLAYR& sn = s.soilN;
    SOMLYR& om = s.soilOM;
    NTRLYR& nt = s.ntrans;
    const size_t n = layersInUse(sp.NLAYR);

    r.SDATE = c.date;
    r.RUNNO = c.runNo;
    wb.ESW = c.ESW;
    wb.ESTG1 = c.water[0];
    wb.ESTG2 = c.water[1];
    wb.TSTG2 = c.water[2];
    wb.TLL = c.water[3];
    wb.EXTSW = c.water[4];
    wb.TSW = c.water[5];
    sp.DEPMAX = c.water[6];
    wb.TSAT = c.water2[0];
    wb.AWDEF = c.water2[1];
    wb.AWFRAC = c.water2[2];
    s.TMPPLT = c.plant;
    om.DMINR = c.DMINR;
    om.FRSPL = c.FRSPL;
    nt.NWFPRV = c.arrays[0];
    nt.NTFPRV = c.arrays[1];
    nt.NPHFAC = c.arrays[2];
    nt.NITCAP = c.arrays[3];
    om.FRSOM = c.arrays[4];
    om.FRSON = c.arrays[5];
    om.HUMC = c.arrays[6];
    om.HUMN = c.arrays[7];
    sn.UREA = c.arrays[8];
    sn.SUREA = c.arrays[9];
    // Carried urea goes on hydrolysing.  The day on which the rest of it
    // would turn to ammonium is not carried: it hydrolyses at its daily rate.
    s.nitroDay.UREFLG = 0;
    for (size_t l = 0; l < n; ++l) {
        if (sn.UREA[l] > 0.0f) s.nitroDay.UREFLG = 1;
    }
    s.soilTemp.TSRF5 = c.TSRF5;
    s.soilTemp.TSRFSM = c.TSRFSM;
    s.generator.SEEDS = c.seeds;
    for (size_t l = 0; l < n; ++l) {
        sp.SW[l] = c.soil[0][l];
        sn.SBDM[l] = c.soil[1][l];
        sn.SLHW[l] = c.soil[2][l];
        om.SLOC[l] = c.soil[3][l];
        sn.SNO3[l] = c.n[0][l];
        sn.SNH4[l] = c.n[1][l];
        sn.NO3[l] = c.n[3][l];
        sn.NH4[l] = c.n[4][l];
        // The conversion to concentrations follows from the layer, not from
        // the file: a run without nitrogen leaves neither it nor the bulk
        // density behind.
        if (sn.SBDM[l] <= 0.0f) sn.SBDM[l] = nitrogenBulkDensity(sp.SBDM[l]);
        sn.KGPPM[l] = kgPerHaToPpm(sn.SBDM[l], sp.LAYTHK[l]);
        // The humus C:N ratio is not carried: the carried humus gives it.
        nt.HUMCN[l] = om.HUMN[l] > 0.0f ? om.HUMC[l] / om.HUMN[l] : 10.0f;
    }
    // The soil nitrogen initialisation, which would set it, is skipped.
    if (sp.SLNF == 0.0f) sp.SLNF = 1.0f;

    INITIC& ic = s.initial;
    if (ic.ICRN <= 0.0f) ic.ICRN = 1.0f;
    if (ic.ICRE <= 0.0f) ic.ICRE = 1.0f;
    ic.ICRT = 0.0f;

    addResidue(s, c);

    om.TFRSOM = om.TFRSON = nt.THUMC = nt.THUMN = 0.0f;
    SNDAY& d = s.nitroDay;
    d.TNO3 = d.TNH4 = 0.0f;
    for (size_t l = 0; l < n; ++l) {
        om.TFRSOM += om.FRSOM[l];
        om.TFRSON += om.FRSON[l];
        nt.THUMC += om.HUMC[l];
        nt.THUMN += om.HUMN[l];
        d.TNO3 += sn.NO3[l];
        d.TNH4 += sn.NH4[l];
    }
    d.TMINN = d.TNO3 + d.TNH4;
}

bool before(int32_t date, int32_t SDATE) {
    return date < SDATE;
}

}  // namespace

SeasonResidue legumeResidue(const LegumeResidueInput& p) {
    const float V = p.TOPSMS - p.SEEDMS;
    float S = V - p.HB;
    float SN = V > 0.0f ? (p.LEAFN + p.STEMN + p.SHELN) * S / V : 0.0f;
    const float E = std::max(p.SEEDMS - p.HS, 0.0f);
    S += E;
    if (p.SEEDMS > 0.0f) SN += p.SEEDN * E / p.SEEDMS;
    SN += p.NLSLF + p.NLSST + p.NLSSH + p.NLSSD;
    S += p.MLSLF + p.MLSST + p.MLSSH + p.MLSSD;
    const float R = p.ROOTMS + p.NODMS + p.MLSRT + p.MLSND;
    const float RN = p.ROOTN + p.NODN + p.NLSRT + p.NLSND;
    return {S * 10.0f, SN * 10.0f, R * 10.0f, RN * 10.0f};
}

void RDTMP(fortio::Units& units, SimState& s) {
    if (units.open(kSeasonStateUnit, kSeasonStateFile, fortio::OpenStatus::Old) != fortio::kOk) {
        ERRSTP("RDTMP", ioerr::kOpen, kSeasonStateFile, 0);
    }
    const Carried c = readFile(units, s);
    units.close(kSeasonStateUnit);
    apply(s, c);
}

void WRTMP(fortio::Units& units, const SimState& s, const SeasonResidue& residue) {
    const SOILPR& sp = s.soil;
    const WBSTAT& wb = s.water;
    const SNLAYR& sn = s.soilN;
    const SOMLYR& om = s.soilOM;
    const NTRLYR& nt = s.ntrans;
    const size_t n = layersInUse(sp.NLAYR);

    RecordWriter w;
    // The date with its five digits, as every other file of the run has it.
    const int32_t last = s.run.CURDAT;
    w.record({last >= 0 && last < 100000 ? dateField(last) : text(last), text(s.run.RUNNO)});
    w.floats(std::array<float, 2>{residue.shoot, residue.shootN});
    w.record({text(residue.root), text(residue.rootN), text(sp.DEPMAX), text(sp.NLAYR)});
    w.floats(wb.ESW);
    w.floats(
        std::array<float, 7>{wb.ESTG1, wb.ESTG2, wb.TSTG2, wb.TLL, wb.EXTSW, wb.TSW, sp.DEPMAX});
    w.floats(std::array<float, 3>{wb.TSAT, wb.AWDEF, wb.AWFRAC});
    std::vector<float> plant(s.TMPPLT.begin(), s.TMPPLT.end());
    plant.push_back(om.DMINR);
    w.floats(plant.begin(), plant.end());
    std::vector<float> pools;
    for (const auto& pool : om.FRSPL) pools.insert(pools.end(), pool.begin(), pool.end());
    w.floats(pools.begin(), pools.end());
    for (const LayerArray* a : {&nt.NWFPRV, &nt.NTFPRV, &nt.NPHFAC, &nt.NITCAP, &om.FRSOM,
                                &om.FRSON, &om.HUMC, &om.HUMN, &sn.UREA, &sn.SUREA}) {
        w.floats(*a);
    }
    w.floats(s.soilTemp.TSRF5);
    w.floats(std::array<float, 1>{s.soilTemp.TSRFSM});
    std::vector<std::string> seeds;
    for (int32_t seed : s.generator.SEEDS) seeds.push_back(text(seed));
    w.record(seeds);
    for (size_t l = 0; l < n; ++l) {
        w.floats(std::array<float, 4>{sp.SW[l], sn.SBDM[l], sn.SLHW[l], om.SLOC[l]});
    }
    for (size_t l = 0; l < n; ++l) {
        w.floats(std::array<float, 5>{sn.SNO3[l], sn.SNH4[l], sn.KGPPM[l], sn.NO3[l], sn.NH4[l]});
    }

    // Written whole under a temporary name and renamed when complete, so a
    // run cut short leaves the previous state file as it was.
    const std::string temporary = std::string(kSeasonStateFile) + ".NEW";
    if (units.open(kSeasonStateUnit, temporary, fortio::OpenStatus::Replace) != fortio::kOk) {
        ERRSTP("WRTMP", ioerr::kOpen, kSeasonStateFile, 0);
    }
    const std::filesystem::path host = units.hostPath(kSeasonStateUnit);
    int32_t line = 0;
    for (const std::string& l : w.lines()) {
        if (units.writeLine(kSeasonStateUnit, l) != fortio::kOk) {
            units.close(kSeasonStateUnit, true);
            ERRSTP("WRTMP", ioerr::kWrite, kSeasonStateFile, line + 1);
        }
        ++line;
    }
    if (units.close(kSeasonStateUnit) != fortio::kOk) {
        std::error_code ec;
        std::filesystem::remove(host, ec);
        ERRSTP("WRTMP", ioerr::kWrite, kSeasonStateFile, line);
    }
    std::error_code ec;
    std::filesystem::rename(host, dos::resolveForWrite(kSeasonStateFile), ec);
    if (ec) {
        std::filesystem::remove(host, ec);
        ERRSTP("WRTMP", ioerr::kWrite, kSeasonStateFile, line);
    }
}

int32_t shiftedDate(int32_t date, int32_t SDATE) {
    int32_t year = 0, doy = 0;
    YDSPLT(date, year, doy);
    // Missing dates (-99) and the markers of a planting that waits for its
    // window are not dates and stay as they are.
    if (date < 0 || doy < 1 || doy > 366) return date;
    int32_t Y = 0, sdoy = 0;
    YDSPLT(SDATE, Y, sdoy);
    // The last day of a leap year is the last day of a common one.
    const auto inYear = [doy](int32_t y) { return y * 1000 + std::min(doy, YRDAYS(y)); };
    const int32_t moved = inYear(Y);
    return moved < SDATE ? inYear(Y + 1) : moved;
}

void YRSHFT(SimState& s) {
    RUNDAT& r = s.run;
    FNAMES& fn = s.names;
    EVENTS& ev = s.events;
    const int32_t SDATE = r.SDATE;
    const auto move = [&](int32_t& date) { date = shiftedDate(date, SDATE); };
    // A list moves only when its first date lies before the season and it
    // holds dates (a "D" list holds days after planting).
    const auto moveList = [&](auto& list, auto dateOf, bool dates) {
        if (list.empty() || !dates || !before(dateOf(list.front()), SDATE)) return;
        for (auto& e : list) move(dateOf(e));
    };

    // A one-year weather file gives way to the file of the season's year.
    if (fn.WTHER == 'M' || fn.WTHER == 'G') {
        std::string name = fortio::padTo(fn.weather.name, 12);
        const auto count = fortio::parseInt(name.substr(6, 2));
        if (count && *count == 1) {
            const int32_t Y = SDATE / 1000;
            name.replace(4, 2, fortio::fmt("(I2.2)", ((Y % 100) + 100) % 100));
            fn.weather.name = rtrim(name);
        }
    }

    auto harvestDate = [](HarvestEvent& e) -> int32_t& { return e.HDATE; };
    if (s.ids.CROP == "FA") {
        if (fn.HARVS != 'D' && !ev.harvest.empty()) move(ev.harvest.front().HDATE);
    } else {
        move(r.PDATE);
        moveList(ev.harvest, harvestDate, fn.HARVS != 'D');
    }

    // The irrigation schedules, and the events they were built from, so
    // that both keep the same dates.
    for (IrrSchedule* sch : {&ev.schedule, &ev.schedule7}) {
        const auto count = static_cast<size_t>(std::clamp(sch->count, 0, IrrSchedule::kSize));
        if (count == 0 || fn.IRRIG == 'D' || !before(sch->IDATE[0], SDATE)) continue;
        for (size_t i = 0; i < count; ++i) move(sch->IDATE[i]);
    }
    size_t amounts = 0, sevens = 0;
    for (IrrigationEvent& e : ev.irrigation) {
        IrrSchedule* sch = e.IROPN == 7 ? &ev.schedule7
                                        : (e.IROPN <= kLastWaterOperation ? &ev.schedule : nullptr);
        if (!sch) continue;
        size_t& i = sch == &ev.schedule7 ? sevens : amounts;
        if (i < static_cast<size_t>(std::clamp(sch->count, 0, IrrSchedule::kSize))) {
            e.IDATE = sch->IDATE[i];
        }
        ++i;
    }

    moveList(
        ev.fertilizer, [](FertilizerEvent& e) -> int32_t& { return e.FDATE; }, fn.FERTI != 'D');
    moveList(
        ev.residue, [](MiResidue& e) -> int32_t& { return e.RDATE; }, fn.RESID != 'D');
    moveList(
        ev.tillage, [](MiTillage& e) -> int32_t& { return e.TDATE; }, fn.TILL != 'N');
    moveList(
        ev.chemical, [](MiChemical& e) -> int32_t& { return e.CDATE; }, fn.CHEM != 'N');

    MiAutoPlant& ap = s.autoMgmt.plant;
    for (int32_t* d : {&s.autoMgmt.harv.HLAST, &ap.PFIRST, &ap.PLAST}) {
        if (before(*d, SDATE)) move(*d);
    }
}

}  // namespace simframe
