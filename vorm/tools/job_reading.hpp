// Reading a job file into a new document for vormtool.
#pragma once
#include <string>

#include "vormdoc/document.hpp"

namespace vormtool {

// Reads the job file into the empty document; its model name becomes the file's base name.
// False with the reason in *error when it cannot be read.
bool ReadJob(vormdoc::TDoc& doc, const std::string& path, std::string* error);

}  // namespace vormtool
