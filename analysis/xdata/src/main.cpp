// xdata: the ASME III extra data program. Argument 1 is the job name.
//
// Exit codes: 0 the data were checked to the end line without error and the extra data file is
// written; 1 the run could not complete: a file could not be opened, the model file broke its
// structure or a capacity, or the supplementary data ended inside a data set; 2 the data were
// checked to the end line and held errors (no extra data file).
#include "talv/tllib.hpp"
#include "xdata/xdata.hpp"

int main() { TLLIB::TL5END(xdata::run_program()); }
