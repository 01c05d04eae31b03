// The console of the input module: screens go to an output stream and
// answers come from an input stream, one line per answer.
//
// Every read first flushes what was written, so that a prompt is on the
// screen before the program waits.  When the input ends while an answer is
// awaited the program cannot go on: it says so and ends with exit code 99,
// so that a run fed from a pipe or a file never loops on a missing answer.
#pragma once

#include <iosfwd>
#include <string>

namespace input {

class Console {
  public:
    Console(std::istream& in, std::ostream& out) : in_(in), out_(out) {}

    std::ostream& out() { return out_; }

    // One answer line without its line end (a CR before the LF is dropped).
    std::string answer();

    // Waits for ENTER (one line, whatever it holds).
    void pause() { (void)answer(); }

  private:
    std::istream& in_;
    std::ostream& out_;
};

// The message shown when the input ends while an answer is awaited.
inline constexpr const char* kEndOfInput =
    " The input ended while an answer was awaited: the input module stops.";

}  // namespace input
