#include "job_reading.hpp"

namespace vormtool {

bool ReadJob(vormdoc::TDoc&, const std::string& path, std::string* error) {
  // The document library has no job file reader yet.
  if (error != nullptr) *error = "Cannot read " + path + ": this build has no job file reader";
  return false;
}

}  // namespace vormtool
