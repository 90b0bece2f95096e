// `vormtool run [--hangers] FILE`: the analysis road of the editor in batch mode.
#pragma once
#include <string>

namespace vormtool {

// Reads the job, runs the data generation dialog's sequence in batch mode (or the automatic
// hanger selection run) with the programs beside vormtool, and prints every line of the message
// list as the list shows it. 0 only after "Analysis complete" (hanger selection: after the
// selected supports were included and the job saved back).
int RunJob(const std::string& path, bool hangers);

}  // namespace vormtool
