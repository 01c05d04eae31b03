// The end-of-season readers: the overview file's simulated-and-measured
// table (summary validation) and the summary file with the observed
// summary file FILEA (summary response).
#pragma once

#include <string>

namespace mirplot {

struct ProgramState;

// A date written as YYDDD (a value above 60000) as its day of year; a
// column of dates (`date`) takes the rule whatever the value, so that
// dates of 2000 on (05130) read too.
float DateRule(float value, bool date = false);
// The row labels of the overview file's first table (slot 1).
void ReadOverviewRows(ProgramState& st);
// Summary validation: row a against row b (0: single plotting).
void ReadOverviewPairs(ProgramState& st, int a, int b);
// Summary response: the summary file's codes (slot 1) and those only
// FILEA has (slot 2), named from DATA.CDE.
void ReadSummaryVariables(ProgramState& st);
// The simulated (series 1) and measured (observed series 1) pairs of
// variables a and b.
void ReadSummaryPairs(ProgramState& st, int a, int b);

}  // namespace mirplot
