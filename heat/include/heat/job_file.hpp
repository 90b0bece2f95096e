// The job file (.TLH): seven text fields of 256 bytes (name, five titles, units), then the ten
// lists, each an int32 count and its records field by field in their stored layout.
#pragma once
#include <string>

#include "heat/heat_job.hpp"

namespace heat {

inline constexpr std::size_t kJobTextBytes = 256;

// The file's bytes for the job.
std::string EncodeHeatJob(const HeatJob& job);

// Writes the file through a temporary file renamed over the old one, so a failed save leaves
// the old job file as it was. True on success, and the job's modified flag is then cleared.
bool WriteHeatJob(HeatJob& job, const std::string& path);

// Clears the job, takes the path and reads the file when it opens. Only whole records are
// taken: a file that ends early or holds a count beyond its length keeps the records read up
// to there. Returns "" or the text telling what was wrong (the caller shows it).
std::string ReadHeatJob(HeatJob& job, const std::string& path);
// The same on bytes already read.
std::string DecodeHeatJob(HeatJob& job, const std::string& bytes);

}  // namespace heat
