// The thermal input file (<base>_heat.INP) written from the job for the thermal input checker,
// and its importer. Cards are comma-separated with CR LF line ends; reals in the default
// six-digit form, nothing for a value not given; references as positions plus 1.
#pragma once
#include <string>

#include "heat/heat_job.hpp"

namespace heat {

// The checker reads at most this many columns of a line; longer tables and profiles go on
// continuation lines ending in "$".
inline constexpr std::size_t kInputLineWidth = 120;

// The path of the input file: the job's folder, base name and "_heat.INP".
std::string HeatInputPath(const HeatJob& job);
// The file's text for the job.
std::string FormatHeatInput(const HeatJob& job);
// Writes the file; false when it cannot be written.
bool WriteHeatInput(const HeatJob& job);

// Replaces the job by the file's cards and resolves their references. Problems are shown in
// one "Error" box (ShowError); a file that cannot be opened leaves the job empty, silently.
void ImportHeatInput(HeatJob& job, const std::string& path);
// The same on the file's text; returns the messages instead of showing them.
std::string ImportHeatInputText(HeatJob& job, const std::string& text);

}  // namespace heat
