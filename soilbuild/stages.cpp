// Stand-ins for the steps of a pass that are not built yet (stages.hpp).
#include "soilbuild/stages.hpp"

namespace soilbuild {

int inuser(Session& s, soil_data&) {
    s.io.out_err("*** ERROR - manual data input is not available yet");
    return 0;
}

int prpt_other(Session&, soil_data&) {
    return 1;
}

int show_in(Session&, soil_data&) {
    return 0;
}

int edit_in(Session&, soil_data&) {
    return 1;
}


}  // namespace soilbuild
