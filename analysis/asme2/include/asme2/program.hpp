// The ASME III Class 2/3 check program (asmetwo1 for the editions after 1980, asmetwo0 for the
// 1980 edition): the run over the statics results file, the stress listing appended to the .TL3
// and the Class 2/3 parts of the ASME III results section.
//
// Exit codes: 0 the run went through; 1 the job's design code or edition is not the program's, or
// a combination or marker the check cannot take (nothing is written); 2 a file could not be opened
// or read, or its data are inconsistent (the listing or the console names the file and the fault).
#pragma once
#include "asme2/stress.hpp"

namespace CLASS2 {

// The whole program; returns the exit code.
int RUN(const Edition& e);

}  // namespace CLASS2
