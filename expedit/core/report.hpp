// Where the experiment editor's routines send their messages: error boxes
// (refusals and failures), information boxes (notices) and confirmation
// boxes (Yes/No questions).  The application shows them as message boxes;
// tests record them.
#pragma once

#include <string_view>

namespace expedit {

class Reporter {
  public:
    virtual ~Reporter() = default;
    virtual void error(std::string_view text) = 0;
    virtual void information(std::string_view text) = 0;
    // True for Yes.
    virtual bool confirm(std::string_view text) = 0;
};

}  // namespace expedit
