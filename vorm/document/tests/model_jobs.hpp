// Small jobs entered through the document's operations, with values simple enough to check the
// analysis by hand: a straight between two anchors and an L with a long-radius bend, both of
// 168.3 x 7.11 mm steel pipe (7850 kg/m3, E = 200000 N/mm2, expansion 12e-6 per degC from
// 20 degC) full of water, under weight (loadcase W) and heat to 200 degC (loadcase H), ASME
// B31.3 2018.
#pragma once
#include <array>
#include <string>
#include <vector>

#include "vormdoc/document.hpp"

namespace vormtool {

inline constexpr double kTestOd = 168.3, kTestWall = 7.11;   // mm
inline constexpr double kTestLongRadius = 228.6;             // mm, 1.5 x NPS 6
inline constexpr double kTestE = 200000.0;                   // N/mm2
inline constexpr double kTestExpansion = 12.0;               // 1e-6 per degC
inline constexpr double kTestDensity = 7850.0, kTestWater = 1000.0;  // kg/m3

// The job's input units as a user picks them: mm, N, bar, deg.C, kg/m3, N/mm2 for stresses and the modulus.
void SetMetricUnits(vormdoc::TDoc& doc);
// The units (mm, N, bar, deg.C, kg/m3, N/mm2), the material "TSTEEL" and the pipe size
// "150MM"/"S1" of the test jobs, the loadcases W and H with their data, B31.3 2018 with one
// sustained and one thermal combination (confirmed unless asked not to). The loadcase data
// record's index.
int SetUpTestJob(vormdoc::TDoc& doc, const std::string& model_name, bool confirm_code_data = true);
// A branch through the points (the first and last carry the labels), with the test job's data.
int AddTestBranch(vormdoc::TDoc& doc, const std::vector<std::array<double, 3>>& points, const std::string& from,
                  const std::string& to, int loadcase_data, const std::string& bend = "");

// A 6 m straight along X from anchor A to anchor B.
void BuildStraightJob(vormdoc::TDoc& doc, const std::string& model_name);
// An L in the horizontal plane: A (0,0,0) to the corner (3000,0,0) with a long-radius elbow,
// then to B (3000,0,3000); both ends anchored.
void BuildEllJob(vormdoc::TDoc& doc, const std::string& model_name);

}  // namespace vormtool
