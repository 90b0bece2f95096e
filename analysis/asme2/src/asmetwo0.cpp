// asmetwo0: the ASME III Class 2/3 check of the 1980 edition.
#include "asme2/program.hpp"
#include "talv/tllib.hpp"

int main() { TLLIB::TL5END(CLASS2::RUN(CLASS2::k1980)); }
