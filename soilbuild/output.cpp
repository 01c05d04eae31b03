// The save step of a pass (the profile appended to the soil file SOIL.SOL,
// or to SOIL.DUP when its sequence numbers are used up) and the report
// file REPORT.ERR.
#include <cctype>
#include <cstdlib>
#include <fstream>
#include <system_error>

#include "dos/dos.hpp"
#include "expedit/core/profile.hpp"
#include "soilbuild/stages.hpp"

namespace soilbuild {

namespace fs = std::filesystem;

namespace {

constexpr char kReportFile[] = "REPORT.ERR";
constexpr char kSoilFile[] = "SOIL.SOL";
constexpr char kDupFile[] = "SOIL.dup";

// A value of the columns that are written without decimals when missing.
std::string optional(float v, const char* format) {
    return v < 0 ? cformat(" %5.0f", static_cast<double>(v)) : cformat(format, static_cast<double>(v));
}

// A report file that cannot be written: the message, then the end of the
// program (the message goes to standard error too, since the screen is
// gone once the program has ended).
[[noreturn]] void report_failed(Session& s, const char* message) {
    s.io.out_err(message);
    fatal(s.io, std::string("\n") + message + "\n");
}

// The drive and directory of the soil file from the user; nullopt on Esc.
std::optional<std::string> ask_target(Session& s) {
    Tcio& io = s.io;
    const int fc = io.gettextfc(), bc = io.gettextbc();
    io.textcolor(colour::Yellow);
    io.textbackground(colour::Black);
    std::string drive;
    for (;;) {
        drive.clear();
        io.getstr(10, 2, "Enter DRIVE letter where you want SOIL.SOL stored : ", drive, 1);
        if (io.w_read() == kkey::Esc) {
            io.textcolor(fc);
            io.textbackground(bc);
            return std::nullopt;
        }
        const char c = drive.empty() ? ' ' : static_cast<char>(std::toupper(static_cast<unsigned char>(drive[0])));
        if (c >= 'A' && c <= 'H') {
            drive = std::string(1, c);
            break;
        }
        io.out_err("*** ERROR - invalid drive letter");
    }
    io.writexy(11, 2, "Enter FULL PATH NAME where you want SOIL.SOL stored : ");
    std::string dir = "\\";
    io.getstr(12, 2, "", dir, 30);
    const bool esc = io.w_read() == kkey::Esc;
    io.textcolor(fc);
    io.textbackground(bc);
    if (esc) return std::nullopt;
    io.out_err("MAKE SURE THAT THE SPECIFIED DRIVE and PATH are OK.");
    return crt_path(drive + ":", dir, kSoilFile);
}

}  // namespace

std::string crt_path(std::string_view drive, std::string_view dir, std::string_view file) {
    std::string d = upper(std::string(dir));
    trim(d);
    if (d.empty() || d.back() != '\\') d += '\\';
    if (d.front() != '\\') d.insert(d.begin(), '\\');
    return std::string(drive) + d + std::string(file);
}

std::string profile_id(const soil_data& d, int seq) {
    std::string id = seq < 0 ? cformat("%2s%2s%2d", d.institute.c_str(), d.profile.c_str(), d.year)
                             : cformat("%2s%2s%2d%4d", d.institute.c_str(), d.profile.c_str(), d.year, seq);
    replace(id, ' ', '0');
    return id;
}

int last_sequence(const std::vector<std::string>& lines, std::string_view key) {
    int last = 0;
    for (std::string line : lines) {
        if (line.size() > 132) line.resize(132);
        if (line.empty() || line[0] != '*' || line.find("*SOIL") != std::string::npos ||
            line.find(key) == std::string::npos)
            continue;
        const std::string digits = line.size() > 7 ? line.substr(7, 4) : std::string();
        last = std::max(last, std::atoi(digits.c_str()));
    }
    return last;
}

std::vector<std::string> profile_lines(const soil_data& d, const soil_out& o, int seq) {
    const auto f = [](float v) { return static_cast<double>(v); };
    const int n = d.layers;
    std::vector<std::string> out;
    out.push_back(cformat("*%-10s  %-11s %-5s %5d %-50s", profile_id(d, seq).c_str(), "SCS", d.texture.c_str(),
                          n > 0 ? d.lower[static_cast<size_t>(n - 1)] : 0, d.local_class.c_str()));
    out.push_back("@SITE        COUNTRY          LAT     LONG SCS FAMILY");
    out.push_back(cformat(" %-11s %-11s %8.3f %8.3f %-50s", d.site.c_str(), d.country.c_str(), f(d.latitude),
                          f(d.longitude), o.classification.c_str()));
    out.push_back("@ SCOM  SALB  SLU1  SLDR  SLRO  SLNF  SLPF  SMHB  SMPX  SMKE");
    std::string scom = d.colour;
    replace(scom, '#', ' ');
    out.push_back(cformat(" %-5s %5.2f %5.1f %5.2f %5.0f %5.2f %5.2f %-5s %-5s %-5s", scom.c_str(), f(o.salb),
                          f(o.u), f(o.swcon), f(o.cn2), f(d.mineralization), 1.0, "TL001", "TL001", "TL001"));
    out.push_back("@  SLB SLMH   SLLL  SDUL  SSAT  SRGF  SSKS  SBDM  SLOC  SLCL  SLSI  SLCF  SLNI  SLHW  SLHB  SCEC");
    for (size_t i = 0; i < static_cast<size_t>(n); ++i) {
        std::string line = cformat(" %5d %-5s", d.lower[i], d.horizon[i].c_str());
        line += optional(o.ll[i], " %5.3f");
        line += optional(o.dul[i], " %5.3f");
        line += optional(o.sat[i], " %5.3f");
        line += optional(o.wr[i], " %5.2f");
        line += cformat(" %5.1f", f(d.ksat[i]));
        line += optional(o.density[i], " %5.2f");
        line += optional(o.carbon[i], " %5.2f");
        line += cformat(" %5.1f %5.1f %5.1f", f(d.clay[i]), f(d.silt[i]), f(d.coarse[i]));
        line += optional(d.nitrogen[i], " %5.2f");
        line += cformat(" %5.1f %5.1f %5.1f", f(o.ph[i]), f(d.phbuffer[i]), f(d.cec[i]));
        out.push_back(line);
    }
    out.emplace_back();
    return out;
}

int rpterr(Session& s, std::string_view message, int row) {
    row = s.io.outmsg(message, row);
    std::ofstream out;
    if (!s.reportBegun) {
        out.open(kReportFile, std::ios::binary | std::ios::trunc);
        if (!out) report_failed(s, "*** ERROR - unable to create REPORT OUTPUT file");
        out << "\n\nError / Warning Message Report File\n" << std::string(35, '-') << "\n\n";
        s.reportBegun = true;
    } else {
        out.open(kReportFile, std::ios::binary | std::ios::app);
        if (!out) report_failed(s, "*** ERROR - unable to open REPORT OUTPUT file for APPEND");
    }
    out << message << '\n';
    out.close();
    if (!out) report_failed(s, "*** ERROR - unable to open REPORT OUTPUT file for APPEND");
    return row;
}

int write_output(Session& s, soil_data& d, soil_out& o) {
    Tcio& io = s.io;
    int written = 0;
    bool escaped = false;
    bool save = io.ask(23, 2, "Do you want to SAVE your new soil profile (Y/N) ? ", &escaped) == 1;
    // Esc leaves without saving: a run whose key script has ended never
    // saves.  Only a profile saved or discarded on purpose lets the
    // retrieved one (ASCDUMP.dat) go; after Esc it is kept for another try.
    bool discarded = false;
    if (!save && !escaped) {
        save = io.ask(23, 2, "Discard soil profile you just created (Y/N) ?     ") == 0;
        discarded = !save;
    }
    if (save) {
        io.clrscr();
        int row = io.outmsg("*** Saving soil profile ***", 2);
        const expedit::ProfilePlaces places{s.progdir, "\\VORTA3\\VORTAPRO.FLE"};
        // After a target that could not be written the user names the next
        // one, so that the step can always be left (Esc at the drive prompt).
        std::string target = kSoilFile;
        for (bool failed = false;; failed = true) {
            if (failed) {
                // The file was found (or named) but not written.
                const size_t cut = target.find_last_of("\\/:");
                io.out_err("*** ERROR - unable to write " + target.substr(cut == std::string::npos ? 0 : cut + 1) + ".");
            }
            if (failed || !expedit::getVortaFile(places, target, "SLD")) {
                if (!failed) io.out_err("*** ERROR - unable to find SOIL.SOL.");
                const auto asked = ask_target(s);
                if (!asked) break;  // Esc: nothing written
                target = *asked;
            }
            const fs::path host = dos::resolveForWrite(target);
            std::error_code ec;
            const bool exists = fs::is_regular_file(host, ec);
            int seq = 1;
            fs::path file = host;
            if (!exists) {
                // A long host path is cut to the window rather than ending the program.
                std::string msg = cformat("File : %s not found, creating...", target.c_str());
                if (static_cast<int>(msg.size()) >= io.getwinwidth()) msg.resize(static_cast<size_t>(io.getwinwidth() - 1));
                row = io.outmsg(msg, row);
                std::ofstream create(host, std::ios::binary);
                if (!create) {
                    io.out_err("*** ERROR - unable to create OUTPUT file");
                    continue;
                }
            } else {
                const auto lines = dos::readTextLines(host);
                if (!lines) {
                    io.out_err("*** ERROR - unable to open OUTPUT file for APPEND");
                    continue;
                }
                const int last = last_sequence(*lines, profile_id(d, -1));
                if (last >= 9999) {
                    row = rpterr(s, "*** ERROR   - Maximum sequence number would be > 9999", row);
                    row = io.outmsg("Storing created soil profile in temporary file : SOIL.DUP", row);
                    row = io.outmsg("   in the current default directory.", row);
                    file = dos::resolveForWrite(kDupFile);
                    // The overflow file keeps its earlier profiles and numbers its own.
                    const auto dup = fs::is_regular_file(file, ec) ? dos::readTextLines(file) : std::vector<std::string>{};
                    if (!dup) {
                        io.out_err("*** ERROR - unable to open DUPLICATE storage file");
                        continue;
                    }
                    seq = last_sequence(*dup, profile_id(d, -1)) + 1;
                } else {
                    seq = last + 1;
                }
            }
            if (!dos::appendTextLines(file, profile_lines(d, o, seq))) {
                io.out_err(file == host ? "*** ERROR - unable to open OUTPUT file for APPEND"
                                        : "*** ERROR - unable to open DUPLICATE storage file");
                continue;
            }
            io.outmsg("*** Output completed, File closed ***", row);
            written = 1;
            break;
        }
    }
    std::error_code ec;
    if (written == 1 || discarded) {
        if (const auto dump = dos::findExisting("ASCDUMP.dat")) fs::remove(*dump, ec);
    }
    return written;
}

}  // namespace soilbuild
