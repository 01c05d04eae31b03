// The reader of the experiment details file.
#include <cstdio>
#include <cstdlib>
#include <string>

#include "dos/dos.hpp"
#include "expedit/core/calendar.hpp"
#include "expedit/core/strings.hpp"
#include "expedit/core/xfile.hpp"

namespace expedit {

namespace {

// The highest column that a field is read from: the kept texts of the simulation controls run up
// to 131. A smaller width would cut them.
constexpr std::size_t kLineWidth = 131;

// The columns `from`-`to` (1-based, inclusive) of a line, as far as the
// line reaches.
std::string_view cols(std::string_view line, int from, int to) {
    // Columns count from 1, string positions from 0. A line that ends before the first column
    // gives an empty view, and substr stops at the end of the line: columns 4-8 of a line with six
    // characters give columns 4-6.
    const auto at = static_cast<std::size_t>(from - 1);
    if (at >= line.size()) return {};
    return line.substr(at, static_cast<std::size_t>(to - from + 1));
}

// Ordinary decimal conversion; what does not convert reads as 0.
float toFloat(std::string_view s) {
    // The copy supplies the terminating null that strtof needs. A view into the line has none at
    // its end, and the conversion could run on into the next column.
    return std::strtof(std::string(s).c_str(), nullptr);
}
// Base 10 is fixed, so leading zeros do not make a number octal: "010" is 10. Conversion stops at
// the first character that does not fit, so "12.7" gives 12.
long toLong(std::string_view s) {
    return std::strtol(std::string(s).c_str(), nullptr, 10);
}

// Fields of a data line: a field whose columns are blank keeps its value.
void num(std::string_view line, int from, int to, float& f) {
    // The blank test is what separates a missing field from a zero. Without it, blank columns
    // would convert to 0 and wipe out the default that the caller's object already holds.
    const auto s = cols(line, from, to);
    if (!isBlank(s)) f = toFloat(s);
}
void num(std::string_view line, int from, int to, int16_t& f) {
    const auto s = cols(line, from, to);
    if (!isBlank(s)) f = static_cast<int16_t>(toLong(s));
}
void num(std::string_view line, int from, int to, int32_t& f) {
    const auto s = cols(line, from, to);
    if (!isBlank(s)) f = static_cast<int32_t>(toLong(s));
}
// Hands over the columns untrimmed, so leading blanks stay in the value; addPlants removes them
// itself where they matter.
template <std::size_t N>
void text(std::string_view line, int from, int to, Text<N>& f) {
    const auto s = cols(line, from, to);
    if (!isBlank(s)) f = s;
}

// The level number in columns 1-2, or -99 when they are blank.
int16_t levelOf(std::string_view line) {
    int16_t n = -99;
    num(line, 1, 2, n);
    return n;
}

// A text of at most three digits: a day of the year without a year, or one
// of the placeholders 155, 200, 365.  -1 for any other text.
int bareDay(std::string_view s) {
    return digitsValue(s, 3);
}

// A date of the simulation controls completed from the first planting date
// p: blank or the placeholder becomes p moved by `days`; a bare day below
// 367 gets p's year.
template <std::size_t N>
void completeDate(Text<N>& date, std::string_view p, int placeholder, int days) {
    // With planting date 82057, placeholder 155 and -7 days, both a blank and "155" become 82050,
    // while "120" becomes 82120. A full five-digit date gives -1 from bareDay and stays as
    // written, as does a bare number of 367 or more that is not the placeholder. The caller has to
    // make sure that p is a date.
    if (isBlank(date.view())) {
        date = shiftDate(p, days);
        return;
    }
    const int d = bareDay(date.view());
    if (d < 0) return;
    if (d == placeholder) {
        date = shiftDate(p, days);
    } else if (d < 367) {
        // Takes the first two characters of p as the year and pads the day to three digits, so day
        // 5 under 82057 gives 82005.
        char buf[8];
        std::snprintf(buf, sizeof buf, "%.2s%03d", std::string(p).c_str(), d);
        date = buf;
    }
}

// Accepts exactly five digits once surrounding blanks are stripped.
bool isDate(std::string_view s) {
    s = stripBlanks(s);
    if (s.size() != 5) return false;
    for (char c : s)
        if (c < '0' || c > '9') return false;
    return true;
}

}  // namespace

// A colon is refused along with the slashes because it can name a drive on DOS and Windows.
bool leavesDirectory(std::string_view name) {
    return name.find_first_of("\\/:") != std::string_view::npos ||
           name.find("..") != std::string_view::npos;
}

// Splits the date into year and day, turns them into a running day number, adds the days there and
// converts back, so that year ends and leap years need no handling here. For example, 99360 moved
// by 7 days passes the 365 days of 1999 and becomes 00002.
std::string shiftDate(std::string_view yyddd, int days) {
    if (!isDate(yyddd)) return "";
    const long j = toLong(stripBlanks(yyddd));
    // Years 26-99 are taken as 1926-1999 and 00-25 as 2000-2025.
    const long yy = j / 1000;
    // Two-digit years as the editor's calendar takes them.
    const long fullYear = yy > 25 ? 1900 + yy : 2000 + yy;
    const double h = jultohash(static_cast<double>(fullYear * 1000 + j % 1000)) + days;
    const int y = year(hashtocal(h));
    char buf[16];
    // The remainder arithmetic keeps the two year digits from going negative, and the zero padding
    // keeps the result at five digits, as isDate expects.
    std::snprintf(buf, sizeof buf, "%02d%03d", ((y % 100) + 100) % 100,
                  static_cast<int>(hashtojul(h)));
    return buf;
}

// Puts the next line into msgBuf, cleaned for the column readers. At the end it empties msgBuf and
// sets atEnd_, after which further calls return false without touching the stream.
bool XFileReader::nextLine() {
    if (atEnd_) return false;
    if (!std::getline(xStream_, msgBuf)) {
        atEnd_ = true;
        msgBuf.clear();
        return false;
    }
    // The stream is opened in binary mode, so the carriage return of a DOS line end arrives here
    // and has to go before the comparison and the trimming below.
    if (!msgBuf.empty() && msgBuf.back() == '\r') msgBuf.pop_back();
    // A line holding just Ctrl-Z, the DOS end-of-file mark, ends the reading even if more bytes
    // follow.
    if (msgBuf == "\x1a") {
        atEnd_ = true;
        msgBuf.clear();
        return false;
    }
    // Cutting comes before trimming, so blanks that the cut leaves at the end are removed too.
    if (msgBuf.size() > kLineWidth) msgBuf.resize(kLineWidth);
    trim(msgBuf);
    return true;
}

// Stops with the next "*" line still in msgBuf, which is where the loop of readXFile expects it,
// or at the end of the file.
void XFileReader::skipSection() {
    while (nextLine()) {
        if (!msgBuf.empty() && msgBuf[0] == '*') return;
    }
}

// Opens the file, moves to the first "*" line and hands each section to its reader. True means
// that the file could be opened; messages about its contents do not change the result.
bool XFileReader::readXFile() {
    const auto fail = [&] {
        rep_.error("Unable to open experiment file : " + xFileName + " for input.");
        return false;
    };
    // Cleared for every file, so that an identification read from an earlier file does not count
    // for this one.
    identified_ = false;
    // The name is checked before anything is looked up on disk. A refused name gets the same
    // message as a file that is not there.
    if (leavesDirectory(xFileName)) return fail();
    const auto path = dos::findExisting(xFileName);
    if (!path) return fail();
    // Binary mode leaves carriage returns and Ctrl-Z to nextLine, so the file reads alike on all
    // platforms.
    xStream_ = std::ifstream(*path, std::ios::binary);
    if (!xStream_) return fail();
    atEnd_ = false;
    while (nextLine() && (msgBuf.empty() || msgBuf[0] != '*')) {
    }
    // Sections in the order their keywords are looked for; the first found
    // in the line wins.
    static constexpr std::pair<std::string_view, int> kKeywords[] = {
        {"*EXP.DETAILS:", -1}, {"*GENERAL", 0},       {"*TREATMENT", 1},  {"*CULTIVAR", 2},
        {"*FIELD", 3},         {"*SOIL", 4},          {"*INITIAL", 5},    {"*PLANTING", 6},
        {"*IRRIGATION", 7},    {"*FERTILIZER", 8},    {"*RESIDUE", 9},    {"*CHEMICAL", 10},
        {"*TILLAGE", 11},      {"*ENVIRONMENT", 12},  {"*HARVEST", 13},   {"*SIMULATION", 14},
        {"*FILE INFORMATION", 15}};
    // Each section reader has to read on until msgBuf holds the next "*" line or the end is
    // reached. One that returned without reading would make this loop handle the same line again
    // without end.
    while (!atEnd_ && !msgBuf.empty() && msgBuf[0] == '*') {
        // -2 stands for no keyword found, which skips the section; -1 is the identification and 0
        // the general section. Numbers from 1 on are cast to sects, so the table has to agree with
        // the values of that enumeration.
        int found = -2;
        for (const auto& [keyword, section] : kKeywords) {
            if (msgBuf.find(keyword) != std::string::npos) {
                found = section;
                break;
            }
        }
        if (found == -1) readExptSect();
        else if (found == 0) readGenSect();
        else if (found > 0) readSect(static_cast<sects>(found));
        else skipSection();
    }
    xStream_.close();
    atEnd_ = true;
    return true;
}

// Only the code is trimmed. Crop and name keep their columns as they are, and a line that is too
// short gives empty parts.
ExpDetails readExpDetails(std::string_view line) {
    ExpDetails id{std::string(cols(line, 15, 22)), std::string(cols(line, 23, 24)),
                  std::string(cols(line, 26, 85))};
    trim(id.code);
    return id;
}

// Takes the identification from the "*" line itself, which is still in msgBuf, and then skips the
// rest of the section. It also sets identified_, without which readSect refuses its sections.
void XFileReader::readExptSect() {
    if (templateX) {
        fileX& x = *templateX;
        identified_ = true;
        const ExpDetails id = readExpDetails(msgBuf);
        x.exptCode = id.code;
        x.cropGroup = id.crop;
        x.exptName = id.name;
        // For the other kinds of work the crop group follows from the kind and replaces what the
        // file says.
        if (xType != xTypes::experiment) x.cropGroup = xCropGroup(xType, "");
    }
    skipSection();
}

// Resets the general data first, so nothing of an earlier state is left when a line is missing. An
// "@" label decides what the next data line means; a data line without a label before it becomes a
// note.
void XFileReader::readGenSect() {
    if (!templateX) return skipSection();
    fileX& x = *templateX;
    x.people = "";
    x.address = "";
    x.site = "";
    x.PAREA = x.PLEN = x.HAREA = x.HLEN = -99;
    x.PRNO = x.PLDR = x.PLSP = x.HRNO = -99;
    x.PLAY = "";
    x.HARM = "";
    enum class Mark { none, people, address, site, plot } mark = Mark::none;
    while (nextLine()) {
        const std::string& line = msgBuf;
        // Reading line[0] is valid for an empty line too: a std::string then gives the null
        // character.
        if (line[0] == '*') return;
        if (line.find("@PEOPLE") != std::string::npos) mark = Mark::people;
        else if (line.find("@ADDRESS") != std::string::npos) mark = Mark::address;
        else if (line.find("@SITE") != std::string::npos) mark = Mark::site;
        else if (line.find("@ PAREA") != std::string::npos) mark = Mark::plot;
        // Blank lines, labels and comments leave the loop body here without clearing the mark, so
        // a label still applies to its data line when such lines stand between them.
        if (line.empty() || line[0] == '@' || line[0] == '!') continue;
        const std::string_view body = stripBlanks(line).substr(0, 75);
        switch (mark) {
            case Mark::people:
                x.people = body;
                break;
            case Mark::address:
                x.address = body;
                break;
            case Mark::site:
                x.site = body;
                break;
            case Mark::plot: {
                // Numbers separated by blanks; PLAY and HARM are the 5 and
                // 15 characters after the blank that follows PLSP and HLEN.
                std::size_t at = 0;
                // Skips blanks, takes the run up to the next blank and stays on that blank. At the
                // end of the line the field keeps its value. Conversion goes through float and
                // then to the field's own type, so integer fields share this helper.
                const auto number = [&](auto& f) {
                    while (at < line.size() && line[at] == ' ') ++at;
                    const std::size_t start = at;
                    while (at < line.size() && line[at] != ' ') ++at;
                    if (at > start) f = static_cast<std::remove_reference_t<decltype(f)>>(
                                        toFloat(std::string_view(line).substr(start, at - start)));
                };
                // Steps over the one blank that number stopped on, then takes a fixed width,
                // blanks included. This lets PLAY and HARM contain blanks or be blank altogether
                // without shifting the numbers that follow. The std::min calls keep the position
                // inside a short line.
                const auto word = [&](auto& f, std::size_t width) {
                    if (at < line.size()) ++at;
                    const std::string_view s = std::string_view(line).substr(
                        std::min(at, line.size()), width);
                    if (!isBlank(s)) f = s;
                    at = std::min(at + width, line.size());
                };
                // The calls share the position in the line, so their order is the order of the
                // values in the file.
                number(x.PAREA);
                number(x.PRNO);
                number(x.PLEN);
                number(x.PLDR);
                number(x.PLSP);
                word(x.PLAY, 5);
                number(x.HAREA);
                number(x.HRNO);
                number(x.HLEN);
                word(x.HARM, 15);
                break;
            }
            case Mark::none:
                addNotes(line);
                break;
        }
        // A label covers one data line. A second line after "@PEOPLE", for instance, goes to the
        // notes.
        mark = Mark::none;
    }
}

// Stores the line without its surrounding blanks, cut to 75 characters.
void XFileReader::addNotes(std::string_view line) {
    if (!templateX) return;
    templateX->notes.push_back(note{Text<75>(stripBlanks(line).substr(0, 75))});
}

// Reads one section line by line and passes each data line to the method for its kind. The
// identification has to come earlier in the file; otherwise the section is reported and skipped.
void XFileReader::readSect(sects section) {
    if (!templateX || !identified_) {
        rep_.error("No *EXP.DETAILS section defined in " + xFileName + ".");
        return skipSection();
    }
    // The numbers seen last and the level pointers belong together and are cleared together. A
    // leftover pair would let the first line of this section join a level of an earlier one.
    lastFld = lastSoil = lastInit = lastIrr = lastFert = lastResi = lastChem = lastTill =
        lastEnv = 0;
    simRow = 0;
    soilLv_ = nullptr;
    initLv_ = nullptr;
    irrLv_ = nullptr;
    fertLv_ = nullptr;
    resiLv_ = nullptr;
    chemLv_ = nullptr;
    tillLv_ = nullptr;
    envLv_ = nullptr;
    infoSlot_ = 0;
    // Emptied here rather than in addInfo, so that a kind of information the section does not
    // mention ends up blank.
    if (section == sects::FILE_INFORMATION) {
        templateX->wthInfo = "";
        templateX->soilInfo = "";
        templateX->genoInfo = "";
        templateX->exptInfo = "";
    }
    while (nextLine()) {
        // A copy, so the line handed on does not depend on msgBuf, which nextLine overwrites.
        const std::string line = msgBuf;
        if (!line.empty() && line[0] == '*') return;
        if (section == sects::FILE_INFORMATION && !line.empty() && line[0] == '@') {
            // An information line goes where its label says.
            static constexpr std::string_view kLabels[] = {"@WEATHER", "@SOIL", "@GENOTYPE",
                                                           "@EXPERIMENT"};
            // Clearing first means that an unknown label cancels the one before it; the next line
            // is then placed by its count.
            infoSlot_ = 0;
            for (int i = 0; i < 4; ++i)
                if (line.rfind(kLabels[i], 0) == 0) infoSlot_ = i + 1;
            continue;
        }
        if (line.empty() || line[0] == '@' || line[0] == '!') continue;
        switch (section) {
            case sects::TREATMENT:
                addTrts(line);
                break;
            case sects::CULTIVAR:
                addCults(line);
                break;
            case sects::FIELD:
                addFields(line);
                break;
            case sects::SOIL:
                addSoils(line);
                break;
            case sects::INITIAL:
                addInits(line);
                break;
            case sects::PLANTING:
                addPlants(line);
                break;
            case sects::IRRIGATION:
                addIrrs(line);
                break;
            case sects::FERTILIZER:
                addFerts(line);
                break;
            case sects::RESIDUE:
                addResis(line);
                break;
            case sects::CHEMICAL:
                addChems(line);
                break;
            case sects::TILLAGE:
                addTills(line);
                break;
            case sects::ENVIRONMENT:
                addEnvs(line);
                break;
            case sects::HARVEST:
                addHarvs(line);
                break;
            case sects::SIMULATION:
                addSimC(line);
                break;
            case sects::FILE_INFORMATION:
                addInfo(line);
                break;
            default:
                rep_.error("Invalid X File section type parameter passed to readSect().");
                break;
        }
    }
}

void XFileReader::addTrts(std::string_view line) {
    trt t;
    // A default for a blank column 4; the number in the file, if there is one, replaces it.
    if (xType == xTypes::experiment) t.R = 1;
    num(line, 1, 2, t.N);
    num(line, 4, 4, t.R);
    num(line, 6, 6, t.O);
    num(line, 8, 8, t.C);
    text(line, 10, 34, t.TNAME);
    // The order has to match the columns: entry i stands in columns 36+3i to 37+3i, so CU is in
    // 36-37, FL in 39-40 and SM in 72-73.
    int16_t* levels[] = {&t.CU, &t.FL, &t.SA, &t.IC, &t.MP, &t.MI, &t.MF,
                         &t.MR, &t.MC, &t.MT, &t.ME, &t.MH, &t.SM};
    for (int i = 0; i < 13; ++i) num(line, 36 + 3 * i, 37 + 3 * i, *levels[i]);
    // A file never says the layers were calculated from the soil profile.
    t.soilInit = 0;
    // Sets the parts that the kind of work does not use to fixed values, whatever the file holds.
    // N, R, O and C form the treatment's key, so this has to happen before the insertion.
    switch (xType) {
        case xTypes::experiment:
            t.O = t.C = 0;
            break;
        case xTypes::sequence:
            t.SA = t.C = 0;
            break;
        case xTypes::seasonal:
        case xTypes::spatial:
            t.SA = t.C = t.O = 0;
            t.R = 1;
            break;
    }
    insertTrt(templateX->trts, t);
}

// Cultivars take one line each, so no number of the last level is needed.
void XFileReader::addCults(std::string_view line) {
    cultivar c;
    c.level = levelOf(line);
    text(line, 4, 5, c.CR);
    text(line, 7, 12, c.INGENO);
    text(line, 14, 33, c.CNAME);
    insertLevel(templateX->cults, c);
}

// A field has two lines with the same level number. The first creates the level with its
// identification; a later one finds that level in the list and fills in the position and shape
// data.
void XFileReader::addFields(std::string_view line) {
    const int16_t n = levelOf(line);
    lastFld = n;
    for (field& f : templateX->flds) {
        if (f.level != n) continue;
        // Zeroed before reading, so a blank column on the second line means 0 here and not the
        // default of the type.
        f.XCRD = f.YCRD = f.ELEV = f.AREA = f.SLEN = f.FLWR = f.SLAS = 0;
        num(line, 4, 18, f.XCRD);
        num(line, 20, 34, f.YCRD);
        num(line, 36, 44, f.ELEV);
        num(line, 46, 62, f.AREA);
        num(line, 64, 68, f.SLEN);
        num(line, 70, 74, f.FLWR);
        num(line, 76, 80, f.SLAS);
        return;
    }
    field f;
    f.level = n;
    text(line, 4, 11, f.ID_FIELD);
    text(line, 13, 20, f.WSTA);
    num(line, 22, 26, f.FLSA);
    num(line, 28, 32, f.FLOB);
    text(line, 34, 38, f.FLDT);
    num(line, 40, 44, f.FLDD);
    num(line, 46, 50, f.FLDS);
    text(line, 52, 56, f.FLST);
    text(line, 58, 62, f.SLTX);
    num(line, 64, 68, f.SLDP);
    text(line, 70, 79, f.ID_SOIL);
    insertLevel(templateX->flds, f);
}

// The first line with a new number is the level's own data, and the lines that repeat the number
// are its layers. With the numbers 1, 1, 1, 2 the first line opens level 1, the next two add
// layers and the last opens level 2.
void XFileReader::addSoils(std::string_view line) {
    const int16_t n = levelOf(line);
    if (n == lastSoil) {
        // lastSoil starts at 0, so a first line numbered 0 looks like a layer although no level
        // has been begun. This check reports it instead of following a null pointer.
        if (!soilLv_) {
            rep_.error("Unable to find matching level for this soil layer data.");
            return;
        }
        soilLayer l;
        num(line, 4, 8, l.SABL);
        num(line, 10, 14, l.SADM);
        num(line, 16, 20, l.SAOC);
        num(line, 22, 26, l.SANI);
        num(line, 28, 32, l.SAHW);
        num(line, 34, 38, l.SAHB);
        num(line, 40, 44, l.SAEX);
        num(line, 46, 50, l.SAKE);
        soilLv_->layers.push_back(l);
        return;
    }
    soilA a;
    a.level = n;
    text(line, 4, 8, a.SADAT);
    text(line, 10, 14, a.SMHB);
    text(line, 16, 20, a.SMPX);
    text(line, 22, 26, a.SMKE);
    // Points at the element stored in the list, not at the local a. Elements of a std::list keep
    // their address when others are inserted, so the pointer stays good for the layers to come.
    soilLv_ = &insertLevel(templateX->soils, a);
    lastSoil = n;
}

// Same scheme as addSoils: a new number opens a level, and a repeated one adds a layer to the
// level that initLv_ points to.
void XFileReader::addInits(std::string_view line) {
    const int16_t n = levelOf(line);
    if (n == lastInit) {
        if (!initLv_) {
            rep_.error("Unable to find matching level for this initial condition layer data.");
            return;
        }
        initLayer l;
        num(line, 4, 8, l.ICBL);
        num(line, 10, 14, l.SH2O);
        num(line, 16, 20, l.SNH4);
        num(line, 22, 26, l.SNO3);
        initLv_->layers.push_back(l);
        return;
    }
    initC c;
    c.level = n;
    text(line, 4, 8, c.PCR);
    text(line, 10, 14, c.ICDAT);
    num(line, 16, 20, c.ICRT);
    num(line, 22, 26, c.ICND);
    num(line, 28, 32, c.ICRN);
    num(line, 34, 38, c.ICRE);
    num(line, 40, 44, c.ICWD);
    num(line, 46, 50, c.ICRES);
    num(line, 52, 56, c.ICREN);
    num(line, 58, 62, c.ICREP);
    num(line, 64, 68, c.ICRIP);
    num(line, 70, 74, c.ICRID);
    initLv_ = &insertLevel(templateX->inits, c);
    lastInit = n;
}

void XFileReader::addPlants(std::string_view line) {
    pltLv p;
    p.level = levelOf(line);
    text(line, 4, 8, p.PDATE);
    text(line, 10, 14, p.EDATE);
    num(line, 16, 20, p.PPOP);
    num(line, 22, 26, p.PPOE);
    text(line, 28, 32, p.PLME);
    text(line, 34, 38, p.PLDS);
    num(line, 40, 44, p.PLRS);
    num(line, 46, 50, p.PLRD);
    num(line, 52, 56, p.PLDP);
    num(line, 58, 62, p.PLWT);
    num(line, 64, 68, p.PAGE);
    num(line, 70, 74, p.PENV);
    num(line, 76, 80, p.PLPH);
    num(line, 82, 86, p.SPRL);
    text(line, 87, 110, p.kept);
    // The code may stand anywhere in its five columns: "    S" becomes "S". Trimming has to come
    // before the empty test that supplies the defaults.
    ltrim(p.PLME);
    ltrim(p.PLDS);
    if (p.PLME.empty()) p.PLME = "S";
    if (p.PLDS.empty()) p.PLDS = "R";
    // A missing PPOE takes over PPOP: 7.0 and -99 give 7.0 for both. PPOP has to be read by then.
    if (p.PPOE == -99) p.PPOE = p.PPOP;
    insertLevel(templateX->plts, p);
}

// Same scheme as addSoils, with the irrigation events as the further lines.
void XFileReader::addIrrs(std::string_view line) {
    const int16_t n = levelOf(line);
    if (n == lastIrr) {
        if (!irrLv_) {
            rep_.error("Unable to find matching level for this irrigation layer data.");
            return;
        }
        irrLayer e;
        text(line, 4, 8, e.IDATE);
        text(line, 10, 14, e.IROP);
        num(line, 16, 20, e.IRVAL);
        num(line, 22, 26, e.IIRV);
        irrLv_->events.push_back(e);
        return;
    }
    irrLv lv;
    lv.level = n;
    num(line, 4, 8, lv.EFIR);
    num(line, 10, 14, lv.IDEP);
    num(line, 16, 20, lv.ITHR);
    num(line, 22, 26, lv.IEPT);
    text(line, 28, 32, lv.IOFF);
    text(line, 34, 38, lv.IAME);
    num(line, 40, 44, lv.IAMT);
    irrLv_ = &insertLevel(templateX->irrs, lv);
    lastIrr = n;
}

namespace {

// A dated entry joins the last level made in its section when its level
// number is that level's; any other number begins a new level.
template <class Entry>
void addDated(std::list<datedLv<Entry>>& levels, datedLv<Entry>*& last, int16_t& lastNumber,
              int16_t n, const Entry& first, const Entry& further, Reporter& rep,
              std::string_view what) {
    // The caller prepares the entry for both cases and one of them is used: further when the level
    // goes on, first when it begins. Unlike soils, the line that opens a level is already an entry
    // itself.
    if (n == lastNumber) {
        if (!last) {
            rep.error("Unable to find matching level for this " + std::string(what) +
                      " layer data.");
            return;
        }
        last->entries.push_back(further);
        return;
    }
    datedLv<Entry> lv;
    lv.level = n;
    lv.entries.push_back(first);
    // The list takes over the new level, and last then points at the stored one, so that later
    // lines can add to it.
    last = &insertLevel(levels, std::move(lv));
    lastNumber = n;
}

}  // namespace

void XFileReader::addFerts(std::string_view line) {
    const int16_t n = levelOf(line);
    // On a level's further lines a blank number is missing.
    fertLayer first, further;
    // Set before the columns are read, so that numbers in the file replace -99 and blank ones
    // leave it. The opening line keeps the defaults of the type instead.
    further.FDEP = further.FAMN = further.FAMP = further.FAMK = further.FAMC = further.FAMO = -99;
    // Fills both candidates from the same columns; they differ just where a number is blank.
    for (fertLayer* f : {&first, &further}) {
        text(line, 4, 8, f->FDATE);
        text(line, 10, 14, f->FMCD);
        text(line, 16, 20, f->FACD);
        num(line, 22, 26, f->FDEP);
        num(line, 28, 32, f->FAMN);
        num(line, 34, 38, f->FAMP);
        num(line, 40, 44, f->FAMK);
        num(line, 46, 50, f->FAMC);
        num(line, 52, 56, f->FAMO);
        text(line, 58, 62, f->FOCD);
    }
    addDated(templateX->ferts, fertLv_, lastFert, n, first, further, rep_, "fertilizer");
}

// Blank fields mean the same on opening and further lines, so one entry serves as both first and
// further. The chemical, tillage and environment readers do likewise.
void XFileReader::addResis(std::string_view line) {
    resiLayer r;
    text(line, 4, 8, r.RDATE);
    text(line, 10, 14, r.RCOD);
    num(line, 16, 20, r.RAMT);
    num(line, 22, 26, r.RESN);
    num(line, 28, 32, r.RESP);
    num(line, 34, 38, r.RESK);
    num(line, 40, 44, r.RINP);
    num(line, 46, 50, r.RDEP);
    text(line, 52, 56, r.RMET);
    addDated(templateX->resis, resiLv_, lastResi, levelOf(line), r, r, rep_, "residue");
}

void XFileReader::addChems(std::string_view line) {
    chemLayer c;
    text(line, 4, 8, c.CDATE);
    text(line, 10, 14, c.CHCOD);
    num(line, 16, 20, c.CHAMT);
    text(line, 22, 26, c.CHME);
    num(line, 28, 32, c.CHDEP);
    text(line, 34, 38, c.CHT);
    text(line, 39, 80, c.kept);
    addDated(templateX->chems, chemLv_, lastChem, levelOf(line), c, c, rep_, "chemical");
}

void XFileReader::addTills(std::string_view line) {
    tillLayer t;
    text(line, 4, 8, t.TDATE);
    text(line, 10, 14, t.TIMPL);
    // The depth is read as a whole number.
    int16_t depth = 0;
    const auto s = cols(line, 16, 20);
    // The test keeps the default depth when the columns are blank; otherwise the 0 of the local
    // variable would replace it. A depth of 12.7 becomes 12.
    if (!isBlank(s)) {
        num(line, 16, 20, depth);
        t.TDEP = depth;
    }
    addDated(templateX->tills, tillLv_, lastTill, levelOf(line), t, t, rep_, "tillage");
}

void XFileReader::addEnvs(std::string_view line) {
    envLayer e;
    text(line, 4, 8, e.ODATE);
    std::pair<Text<1>*, float*> pairs[] = {{&e.EDAYc, &e.EDAY},   {&e.ERADc, &e.ERAD},
                                           {&e.EMAXc, &e.EMAX},   {&e.EMINc, &e.EMIN},
                                           {&e.ERAINc, &e.ERAIN}, {&e.ECO2c, &e.ECO2},
                                           {&e.EDEWc, &e.EDEW},   {&e.EWINDc, &e.EWIND}};
    // Each pair takes six columns: the code, four columns of number and a blank. The first has its
    // code in column 10 and its number in 11-14, the eighth in 52 and 53-56.
    for (int i = 0; i < 8; ++i) {
        text(line, 10 + 6 * i, 10 + 6 * i, *pairs[i].first);
        num(line, 11 + 6 * i, 14 + 6 * i, *pairs[i].second);
    }
    addDated(templateX->envs, envLv_, lastEnv, levelOf(line), e, e, rep_,
             "environmental modification");
}

void XFileReader::addHarvs(std::string_view line) {
    harvLv h;
    h.level = levelOf(line);
    text(line, 4, 8, h.HDATE);
    text(line, 10, 14, h.HSTG);
    text(line, 16, 20, h.HCOM);
    text(line, 22, 26, h.HSIZE);
    num(line, 28, 32, h.HPC);
    num(line, 34, 38, h.HBPC);
    insertLevel(templateX->harvs, h);
}

// Which fields a line holds is decided by its position, not by its label: simRow counts the lines
// from 1 to 10. A level number not yet in the list starts a level and sets the count back to 1.
void XFileReader::addSimC(std::string_view line) {
    fileX& x = *templateX;
    const int16_t n = levelOf(line);
    simLv* lv = nullptr;
    for (simLv& s : x.simCs) {
        if (s.level == n) {
            lv = &s;
            break;
        }
    }
    if (!lv) {
        simLv fresh;
        // The new level starts from the defaults for the kind of work and the first planting
        // level. Plantings therefore have to be read before this section for the dates to be
        // filled in.
        initSimC(fresh, x.plts.empty() ? nullptr : &x.plts.front());
        // Set after initSimC, which replaces the whole object and with it the level number.
        fresh.level = n;
        lv = &insertLevel(x.simCs, fresh);
        simRow = 1;
    }
    // Stands before the label is stored because label is called with the row number. The count is
    // still 0 when the section's first line names a level that exists already; that line is
    // reported and dropped too.
    if (simRow < 1 || simRow > 10) {
        rep_.error("Too many lines of data in SIMULATION CONTROLS section.");
        return;
    }
    simLv& s = *lv;
    text(line, 4, 14, s.label(simRow));
    // Reads one-letter codes from column 20 on in steps of six, which are the columns 20, 26, 32
    // and so on that trtreport.cpp prints them in.
    const auto letters = [&](std::initializer_list<Text<1>*> fields) {
        int col = 20;
        for (Text<1>* f : fields) {
            text(line, col, col, *f);
            col += 6;
        }
    };
    const std::string p = x.plts.empty() ? "" : x.plts.front().PDATE.str();
    switch (simRow) {
        case 1:
            num(line, 19, 20, s.NYERS);
            num(line, 25, 26, s.NREPS);
            text(line, 32, 32, s.START);
            text(line, 34, 38, s.SDATE);
            num(line, 40, 44, s.RSEED);
            text(line, 46, 70, s.SNAME);
            text(line, 71, 131, s.keptGeneral);
            break;
        case 2:
            letters({&s.WATER, &s.NITRO, &s.SYMBI, &s.PHOSP, &s.POTAS, &s.DISES, &s.CHEM,
                     &s.TILL});
            break;
        case 3:
            letters({&s.WTHER, &s.INCON, &s.LIGHT, &s.EVAPO, &s.INFIL, &s.PHOTO, &s.HYDRO});
            text(line, 57, 131, s.keptMethods);
            break;
        case 4:
            letters({&s.PLANT, &s.IRRIG, &s.FERTI, &s.RESID, &s.HARVS});
            break;
        case 5:
            letters({&s.FNAME, &s.OVVEW, &s.SUMRY});
            num(line, 37, 38, s.FROPT);
            {
                // FROPT takes two columns, 37-38, in the middle of the letters, so the second run
                // of letters starts again at column 44.
                int col = 44;
                for (Text<1>* f : {&s.GROUT, &s.CAOUT, &s.WAOUT, &s.NIOUT, &s.MIOUT, &s.DIOUT,
                                   &s.LONG, &s.CHOUT, &s.OPOUT}) {
                    text(line, col, col, *f);
                    col += 6;
                }
            }
            break;
        case 6:
            text(line, 16, 20, s.PFRST);
            text(line, 22, 26, s.PLAST);
            num(line, 28, 32, s.PH2OL);
            num(line, 34, 38, s.PH2OU);
            num(line, 40, 44, s.PH2OD);
            num(line, 46, 50, s.PSTMX);
            num(line, 52, 56, s.PSTMN);
            // Without a valid planting date the texts stay as read. With 82057, "155" in PFRST
            // becomes 82050 and "200" in PLAST becomes 82064.
            if (isDate(p)) {
                completeDate(s.PFRST, p, 155, -7);
                completeDate(s.PLAST, p, 200, 7);
            }
            break;
        case 7:
            num(line, 16, 20, s.IMDEP);
            num(line, 22, 26, s.ITHRL);
            num(line, 28, 32, s.ITHRU);
            text(line, 34, 38, s.IROFF);
            text(line, 40, 44, s.IMETH);
            num(line, 46, 50, s.IRAMT);
            num(line, 52, 56, s.IREFF);
            break;
        case 8:
            num(line, 16, 20, s.NMDEP);
            num(line, 22, 26, s.NMTHR);
            num(line, 28, 32, s.NAMNT);
            text(line, 34, 38, s.NCODE);
            text(line, 40, 44, s.NAOFF);
            break;
        case 9:
            num(line, 16, 20, s.RIPCN);
            num(line, 22, 26, s.RTIME);
            num(line, 28, 32, s.RIDEP);
            break;
        case 10:
            num(line, 16, 20, s.HFRST);
            text(line, 22, 26, s.HLAST);
            num(line, 28, 32, s.HPCNP);
            num(line, 34, 38, s.HPCNR);
            // The placeholder and the shift are both 365: planting date 82057 gives 83057.
            if (isDate(p)) completeDate(s.HLAST, p, 365, 365);
            break;
    }
    // Counts the line even when its fields were blank, because the next row is known just by its
    // number.
    ++simRow;
}

void XFileReader::addInfo(std::string_view line) {
    fileX& x = *templateX;
    // simRow serves as the line counter here. It picks the slot when no label came before the
    // line: the second unlabelled line goes to the soil text.
    ++simRow;
    if (simRow > 4) {
        rep_.error("Too many lines of data in FILE INFORMATION section.");
        return;
    }
    Text<75>* slots[] = {&x.wthInfo, &x.soilInfo, &x.genoInfo, &x.exptInfo};
    const int slot = infoSlot_ > 0 ? infoSlot_ : simRow;
    *slots[slot - 1] = line.substr(0, 75);
    // A label covers one line; the next one without a label is placed by its count again.
    infoSlot_ = 0;
}

// Starts from the defaults of the type and sets ten codes by the kind of work. For a sequence
// "YYSYNANNNN" gives WATER Y, NITRO Y, WTHER S, FNAME Y, OVVEW N, SUMRY A and N for the rest.
void XFileReader::initSimC(simLv& s, const pltLv* planting) {
    s = simLv{};
    const char* values = nullptr;  // WATER NITRO WTHER FNAME OVVEW SUMRY GROUT WAOUT NIOUT DIOUT
    switch (xType) {
        case xTypes::experiment:
            values = "NNMNYYYYYY";
            break;
        case xTypes::sequence:
            values = "YYSYNANNNN";
            break;
        case xTypes::seasonal:
        case xTypes::spatial:
            values = "NNSYNANNNN";
            break;
    }
    // Has to list the fields in the order of the letters in the strings above, ten of each.
    Text<1>* typed[] = {&s.WATER, &s.NITRO, &s.WTHER, &s.FNAME, &s.OVVEW,
                        &s.SUMRY, &s.GROUT, &s.WAOUT, &s.NIOUT, &s.DIOUT};
    if (!values) rep_.error("Invalid fileXType, unable to initialize SIMULATION CONTROL values.");
    // For an unknown kind of work the ten codes are emptied, after the message.
    for (int i = 0; i < 10; ++i) *typed[i] = values ? std::string_view(values + i, 1) : "";
    // Without a planting level or a valid date the three dates keep the defaults of the type.
    // Otherwise 82057 gives a window from 82050 to 82064 and 83057 as the latest harvest.
    if (planting && isDate(planting->PDATE.view())) {
        s.PFRST = shiftDate(planting->PDATE.view(), -7);
        s.PLAST = shiftDate(planting->PDATE.view(), 7);
        s.HLAST = shiftDate(planting->PDATE.view(), 365);
    }
}

}  // namespace expedit
