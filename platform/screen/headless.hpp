// The headless back end: keys from a key script, the screen written to a
// frame file.
//
// The script (VORTA_KEYS) is read one byte at a time, never ahead, from a
// descriptor that child programs inherit (VORTA_KEYS_FD): a child screen
// program takes the next lines of the script and its parent goes on after
// them.  Each time a key or a line is handed to the program, and at exit, a
// frame is appended to the frame file (VORTA_SCREEN):
//
//   --- <program> <n> <key|line|exit> cursor=<col>,<row> beeps=<count>
//   25 rows of 80 characters, the PC glyphs in UTF-8
//
// numbered 1, 2, ... across all processes that append to the file; with
// VORTA_SCREEN_ATTRS=1 every row is followed by a row of its attributes,
// two upper-case hex digits a cell.  When the script has run out the
// program gets Esc; after 100 of them the program ends with exit code 124.
// A line that is no script item ends it with exit code 125.
#pragma once

#include <sys/types.h>

#include <deque>
#include <memory>
#include <string>

#include "screen/backend.hpp"

namespace screen {

// The frame file, shared by every process of a scripted run.
class FrameFile {
  public:
    explicit FrameFile(const std::string& path);
    ~FrameFile();
    FrameFile(const FrameFile&) = delete;
    FrameFile& operator=(const FrameFile&) = delete;
    // Appends a frame under the file's lock; its number follows the frames
    // the file holds, whoever wrote them.
    int write(const std::string& program, Moment moment, const View& view, bool attrs);
    int last() const { return count_; }

  private:
    int fd_ = -1;
    off_t known_ = 0;  // the file's size after our last look, a frame boundary
    int count_ = 0;    // frames up to known_
};

// The 25 rows of a frame (each row followed by its attributes when
// `attrs`), every line ending in LF.
std::string renderRows(const View& view, bool attrs);

class Headless : public Backend {
  public:
    // Reads the script from `fd` (named `scriptName` in messages), whose
    // next line is line `firstLine`; frames go to `framePath` unless empty.
    Headless(int fd, std::string scriptName, int firstLine, const std::string& framePath, bool attrs,
             std::string program);

    // From VORTA_KEYS, VORTA_KEYS_FD, VORTA_SCREEN and VORTA_SCREEN_ATTRS.
    // The first process of a run checks the whole script first (exit 125
    // on an error) and leaves the descriptor in VORTA_KEYS_FD for its
    // children.
    static std::unique_ptr<Headless> fromEnvironment();

    std::optional<Input> next(bool wait) override;
    void stalled() override;
    void present(const View&) override {}
    void handOver(Moment moment, const View& view) override;
    void bell() override {}
    bool mousePresent() const override { return true; }
    void suspend() override {}
    void resume(const View&) override {}
    int lastFrame() const override { return frames_ ? frames_->last() : 0; }
    bool scripted() const override { return true; }

  private:
    bool readLine(std::string& line);
    // Ends the program with exit code 124.  An exit handler that asks for
    // keys after that gets Esc (std::exit is never entered twice), and
    // one that keeps asking is cut short.
    void ranOut(const char* why);

    int fd_;
    std::string scriptName_;
    int line_;  // the number of the line read last
    std::unique_ptr<FrameFile> frames_;
    bool attrs_;
    std::string program_;
    std::deque<Input> pending_;
    int idle_ = 0;
    bool eof_ = false;
    int escapes_ = 0;  // Esc keys given after the end of the script
    int stalls_ = 0;
    bool exiting_ = false;  // ranOut has called std::exit
    int lateKeys_ = 0;      // keys asked for by exit handlers since
};

}  // namespace screen
