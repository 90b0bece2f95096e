// The ASME III thermal and transient data per thermal loadcase: delta T1 and T2, the thermal
// discontinuity stresses at the branch ends and the thermal yield strength; for the current
// position or, while a group is edited, for every branch in scope ("Varying" where they differ).
#pragma once
#include <array>
#include <string>
#include <vector>

#include "grid/sgrid.hpp"
#include "vormdoc/load_records.hpp"
#include "vormbase/err_dialog.hpp"

namespace codedlg {

// The check of one row: 225 with exactly one of the temperature differences, 226 with a
// discontinuity stress but not both differences; 0 when the row passes. `given` per column.
int CheckThermalRow(const std::array<bool, 5>& given);

class CThermalDlg : public vormshell::TErrDialog {
 public:
  static constexpr int kGrid = 1101;
  explicit CThermalDlg(QWidget* parent);
  bool OnInitDialog() override;
  void OnOK() override;
  uilib::SGrid& Grid() { return *grid_; }
  const vormdoc::CThermalData& Working() const { return working_; }

 private:
  vormdoc::CThermalData RecordOf(int index) const;

  uilib::SGrid* grid_;
  vormdoc::CThermalData working_;
  std::array<std::array<bool, vormdoc::kMaxLoadcases>, 5> varying_{};
  std::vector<int> positions_;  // the list positions of the thermal loadcases
  bool group_ = false;
};

}  // namespace codedlg
