// Jobs for the runs of the analysis road: a cantilever with a tip load, whose answers are known
// in closed form.
#pragma once
#include <string>

#include "vormdoc/document.hpp"

namespace vormtool {

inline constexpr double kCantileverLength = 2000.0;  // mm
inline constexpr double kCantileverTipLoad = 500.0;  // N, downwards

// The test job's pipe (model_jobs.hpp) along X from the anchor A at the origin to the free end
// B at 2000 mm; loadcase W carries no weight, only the point force of 500 N along -Y at B;
// loadcase H heats the pipe to 200 degC. ASME B31.3 2018.
void BuildCantileverJob(vormdoc::TDoc& doc, const std::string& model_name);

}  // namespace vormtool
