// The sample job of examples/README.md, entered through the document's operations.
#pragma once
#include <string>

#include "vormdoc/document.hpp"

namespace vormtool {

// Builds the sample into a new document; `model_name` becomes the job's model name.
void BuildSampleJob(vormdoc::TDoc& doc, const std::string& model_name);

}  // namespace vormtool
