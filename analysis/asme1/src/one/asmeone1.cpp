// asmeone1: the ASME III Class 1 check of the editions after 1980.
#include "asme1/frame.hpp"
#include "talv/tllib.hpp"

int main() { TLLIB::TL5END(CLS2A::RUN(CLS2A::kAfter1980)); }
