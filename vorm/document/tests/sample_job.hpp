// The sample job of examples/README.md, entered through the document's operations.
#pragma once
#include <string>

#include "vormdoc/document.hpp"

namespace vormtool {

// Builds the sample into a new document; `model_name` becomes the job's model name. Every
// branch is of `material` (a code of the system library) and the job's ambient is `ambient`
// degrees Celsius.
void BuildSampleJob(vormdoc::TDoc& doc, const std::string& model_name, const std::string& material = "A106B",
                    double ambient = 21.5);

}  // namespace vormtool
