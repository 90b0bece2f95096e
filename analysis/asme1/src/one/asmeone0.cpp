// asmeone0: the ASME III Class 1 check of the 1980 edition.
#include "asme1/frame.hpp"
#include "talv/tllib.hpp"

int main() { TLLIB::TL5END(CLS2A::RUN(CLS2A::k1980)); }
