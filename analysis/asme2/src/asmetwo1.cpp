// asmetwo1: the ASME III Class 2/3 check of the editions after 1980.
#include "asme2/program.hpp"
#include "talv/tllib.hpp"

int main() { TLLIB::TL5END(CLASS2::RUN(CLASS2::kAfter1980)); }
