// The treatment review TREAT.RPT: one treatment with every factor level it
// uses, each section only when the experiment has the level the treatment
// names.
#pragma once

#include <string>

#include "expedit/core/model.hpp"

namespace expedit {

// The text of the review of treatment `t` of experiment `x`.
std::string trtReportText(const fileX& x, const trt& t);

}  // namespace expedit
