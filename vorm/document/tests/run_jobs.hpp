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

// The test job's 6 m straight along X between the anchors A and B through the label M at 3 m,
// a hanger selection point at M (rigid supports within 5 mm, springs of the shipped catalogue
// "STANDARD SUPPORTS" within 25 % load variation, one spring); loadcases W (weight), H (thermal)
// and O (operational: weight and 200 degC) in those hanger selection roles.
void BuildHangerJob(vormdoc::TDoc& doc, const std::string& model_name);

// The loadcases and roles of the hanger job on a 12 m straight from anchor A to anchor B
// through M1, M2 and M3 at 3, 6 and 9 m, each a hanger selection point of "STANDARD SUPPORTS"
// without rigid supports: M1 takes no springs (so a constant-load support), M2 one spring, M3
// exactly two springs, each spring within 25 % load variation.
void BuildHangerKindsJob(vormdoc::TDoc& doc, const std::string& model_name);

}  // namespace vormtool
