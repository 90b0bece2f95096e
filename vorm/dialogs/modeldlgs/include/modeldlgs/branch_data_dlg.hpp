// The branch data of the current branch, or of the branches of a group edit: material, contents,
// cladding, insulation and liner densities and thicknesses, and under ASME III the branch class,
// the ovality criterion and three strength values; for a single existing branch also its number
// and a reversal of its direction. The sixth page of the new-job wizard, the branch "&Data..."
// command and the branch data button of Change Data.
#pragma once
#include <array>
#include <string>

#include "modeldlgs/varying_controls.hpp"
#include "modeldlgs/vorm_dialog.hpp"
#include "vormdoc/geometry_records.hpp"

namespace modeldlgs {

class TBranchDataDlg : public CNewJobDialog {
 public:
  static constexpr int kHeading = 1497, kNumberLabel = 813, kNumber = 1320, kReverse = 1351, kMaterial = 1188;
  static constexpr int kLibrary = 1132, kDensityLabel = 1422, kThicknessLabel = 1423, kContents = 1357;
  static constexpr int kCladding = 1361, kCladdingThickness = 1358, kInsulation = 1362;
  static constexpr int kInsulationThickness = 1359, kLinerLabel = 1364, kLinerDensity = 1363;
  static constexpr int kLinerThickness = 1360, kAsmeSection = 1427, kClassLabel = 812, kClass = 1194;
  static constexpr int kOvality = 1350, kYieldLabel = 1424, kTensileLabel = 1425, kIntensityLabel = 1426;
  static constexpr int kYield = 1355, kTensile = 1356, kIntensity = 1184;

  // `branch`: the branch edited, -1 for the data that a branch not yet drawn takes.
  TBranchDataDlg(QWidget* parent, bool wizard, int branch);
  bool OnInitDialog() override;
  void OnOK() override;
  void OnBackPressed();
  void OnLibrary();

  TVaryingComboBox& Material() { return *material_; }
  TCladdingCombo& Cladding() { return *cladding_; }
  TInsulationCombo& Insulation() { return *insulation_; }
  TVaryingComboBox& BranchClass() { return *class_; }
  TVaryingComboBox& Ovality() { return *ovality_; }

 private:
  void FillMaterials(const std::string& select);
  // The controls read into a record and its flags; with `check` the first refused item shows
  // its message and the result is false.
  bool ReadRecord(vormdoc::CBranchData& out, std::array<bool, 13>& flags, bool check);

  int branch_;
  bool wizard_;
  TVaryingComboBox* material_;
  TCladdingCombo* cladding_;
  TInsulationCombo* insulation_;
  TVaryingComboBox* class_;
  TVaryingComboBox* ovality_;
};

}  // namespace modeldlgs
