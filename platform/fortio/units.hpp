// The unit table of a Fortran program: files by number.
//
// The simulation programs refer to their files by fixed numbers (21 the
// model input file, 11 the weather file, 30-41 the output files ...).  A
// Units object is that table for one program run.  Names are DOS names and
// are resolved through the dos layer (case-blind lookup of existing files).
//
// Written records are buffered per unit and reach the file at its flush
// points: when the unit is closed, stepped back or rewound, when its buffer
// is full, before the program starts another program (dos::run), before a
// keyed error waits for ENTER (flushAll), and when the program ends through
// std::exit or a return from main.  A program killed by a signal leaves
// every record written before the last flush point.
#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "fortio/fortio.hpp"

namespace fortio {

enum class OpenStatus {
    Old,      // must exist; positioned at the start
    New,      // must not exist; created
    Unknown,  // used as it is when it exists (positioned at the start), else created
    Replace,  // created anew (an existing file is emptied)
    Append    // created when missing; positioned after the last record
};

class Units {
  public:
    Units();
    ~Units();  // closes every open unit, keeping its file
    Units(const Units&) = delete;
    Units& operator=(const Units&) = delete;

    // Connects `unit` to the file.  Returns kOk or kOpenFailed (the unit is
    // then not connected).  Opening a connected unit closes it first.
    int open(int unit, std::string_view dosName, OpenStatus status);
    bool isOpen(int unit) const;
    // The DOS name the unit was opened with, and the host path it resolved to.
    std::string name(int unit) const;
    std::filesystem::path hostPath(int unit) const;

    // Reads the next record.  With width > 0 the line is cut or padded with
    // blanks to exactly that width.  LF and CR LF line ends are accepted and a
    // final Ctrl-Z is ignored.  Returns kOk, kEnd or kNotOpen.
    int readLine(int unit, std::string& line, size_t width = 0);

    // Formatted read of the next record(s) under a format ('/' moves on to the
    // next record).  ReadResult::record is the 1-based record number in the
    // file of the failing record.
    ReadResult read(int unit, std::string_view format, const std::vector<Target>& targets);

    // List-directed read from the current record on.
    ReadResult readList(int unit, const std::vector<Target>& targets);

    // BACKSPACE: steps back one record (the next read returns it again).
    void backspace(int unit);
    // REWIND: back to the first record.
    void rewind(int unit);
    // Number of records read (or written) from the start, i.e. the current
    // record position.
    int position(int unit) const;

    // Writes one record (a line end LF is added).  Writing in the middle of a
    // file makes the written record the last one, as in Fortran.  Returns kOk,
    // kWriteFailed (also when an earlier record of the unit could not be
    // handed to the file) or kNotOpen.
    int writeLine(int unit, std::string_view record);
    // Formatted write: each record of the format is one line.
    int write(int unit, std::string_view format, const std::vector<Value>& values);
    template <typename... Ts>
    int writef(int unit, std::string_view format, const Ts&... values) {
        return write(unit, format, std::vector<Value>{Value(values)...});
    }

    // Hands the unit's buffered records to the file.  Returns kOk,
    // kWriteFailed or kNotOpen.
    int flush(int unit);

    // CLOSE, keeping the file or (STATUS='DELETE') deleting it.  Closing a
    // unit that is not open does nothing.  Returns kWriteFailed when the
    // unit's last records could not be written, else kOk.
    int close(int unit, bool deleteFile = false);
    void closeAll();

  private:
    struct File;
    friend void flushAll();
    // Flushes the units of every table of the process that are connected
    // to `path`, so that a unit opened on it sees (or appends after) what
    // they wrote, and makes them write through from now on.  True when
    // there was such a unit: the new one writes through as well.
    static bool shareFile(const std::filesystem::path& path);
    std::map<int, std::unique_ptr<File>> files_;
};

// Hands the buffered records of every unit of every unit table of this
// process to their files (a forked child leaves its parent's to the parent).
void flushAll();

}  // namespace fortio
