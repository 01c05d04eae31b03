// The run controller's start of an experiment and of a treatment: the
// experiment's number and treatments from the control file GCOEFF.CTR, the
// experiment list and the experiment details file, and for each treatment
// the run list BATCH.RUN and the work cultivar file with the treatment's
// initial coefficient values from GCINIT.CTR.
#pragma once

#include <string>
#include <string_view>

#include "coeff/runctl.hpp"
#include "coeff/steprecord.hpp"

namespace coeff {

// The number of treatments of an experiment details file: the lines of its
// *TREATMENTS section that do not begin with "@", up to the first line whose
// columns 1-4 are blank.  0 without the section; a missing file is a RunStop.
int treatmentCount(const RunContext& ctx, std::string_view detailsFile);

// The treatment that a set-up found, with the status flags of its initial
// values; none left when no treatment from the one asked for on has
// initial values.
struct SetUp {
    bool noneLeft = true;
    int treatment = 0;
    std::string flags = std::string(30, ' ');
};

// Sets up the treatment `treatment` of the experiment row `experimentLines`
// of GCOEFF.CTR, or the next one after it that TREAT.TMP lists and the row
// selects, that has its cultivar in the details file and its initial values
// line in the crop's section of GCINIT.CTR.  Writes INIT.TMP line 1 (the
// row's treatment field), the work cultivar file and BATCH.RUN for the
// treatment set up.
SetUp setUpTreatment(const RunContext& ctx, int experimentLines, std::string_view crop, int treatment,
                     int treatmentCount, int experiment, std::string_view detailsFile);

// Starts the next experiment row of GCOEFF.CTR (the step record `rec` says
// how many rows were started), or writes YESEND.END after the last row.
void nextExperiment(const RunContext& ctx, StepRecord rec);

// Writes COEFF.GCT anew with the record; a value too wide for its 12
// columns is a RunStop (checkStepRecord alone tests for it), so that no
// later run finds a record it cannot read.
void checkStepRecord(const StepRecord& rec);
void writeStepRecord(const StepRecord& rec, bool firstRecord = false);

// The end of an experiment: NEWLN.GCT, and a step record with experiment
// and treatment 0 so that the next run starts the next row.
void endExperiment(const RunContext& ctx, StepRecord rec);

}  // namespace coeff
