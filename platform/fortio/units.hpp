// The unit table of a Fortran program: files by number.
//
// The simulation programs refer to their files by fixed numbers (21 the
// model input file, 11 the weather file, 30-41 the output files ...).  A
// Units object is that table for one program run.  Names are DOS names and
// are resolved through the dos layer (case-blind lookup of existing files).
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
    // kWriteFailed or kNotOpen.  A written record is on disk before the call
    // returns, so nothing is lost when the program ends through std::exit.
    int writeLine(int unit, std::string_view record);
    // Formatted write: each record of the format is one line.
    int write(int unit, std::string_view format, const std::vector<Value>& values);
    template <typename... Ts>
    int writef(int unit, std::string_view format, const Ts&... values) {
        return write(unit, format, std::vector<Value>{Value(values)...});
    }

    // CLOSE, keeping the file or (STATUS='DELETE') deleting it.  Closing a
    // unit that is not open does nothing.
    void close(int unit, bool deleteFile = false);
    void closeAll();

  private:
    struct File;
    std::map<int, std::unique_ptr<File>> files_;
};

}  // namespace fortio
