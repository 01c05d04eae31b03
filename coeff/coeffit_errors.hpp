// The coefficient calculator's handler of file errors.  It knows the file
// that is being worked on (set before operations on files that must be
// there, emptied before those whose failure is expected) and keeps a
// status text.  The errors are numbered as the DOS run time numbers them.
#pragma once

#include <functional>
#include <string>

#include "coeff/console.hpp"

namespace coeff {

// The handler's way back to the calculator's main screen.
struct ReturnToMain {};

namespace runerror {
inline constexpr int kBadFileName = 52, kFileNotFound = 53, kAlreadyOpen = 55, kPathNotFound = 76;
}

class FileErrorHandler {
  public:
    // `closeControlFile` is called before the way back to the main screen.
    FileErrorHandler(Console& con, std::function<void()> closeControlFile)
        : con_(con), closeControlFile_(std::move(closeControlFile)) {}

    std::string currentFile;
    // "FILE OPEN", "NO FILE" or empty.
    std::string status;

    // A file already open: the message on rows 22-23, a line read, status
    // "FILE OPEN", and the program goes on.  A file not found: with a
    // current file, the control file closed, the message, a line read and
    // ReturnToMain thrown; without one, status "NO FILE" and the program
    // goes on.  A path not found or a bad file name: the error screen and
    // the end of the run (End{1}).  Any other error: the program goes on.
    void onError(int error);

    // The handler's two message lines: rows 22-23 blanked from column 3,
    // the lines written there, and a line read.
    // With `detail`, row 21 shows it above the two lines (cut to the row).
    void report(const std::string& line1, const std::string& line2, const std::string& detail = "");

  private:
    Console& con_;
    std::function<void()> closeControlFile_;
};

}  // namespace coeff
