// The group operations' dialogs: the offset of a transfer, and the axis and angle of a rotation
// about a label (which performs the rotation itself).
#pragma once
#include <array>

#include "vormbase/err_dialog.hpp"

namespace vormgroups {

// "Transfer Group (<part>)" (dialog 27): the offset in the job's length unit and whether the
// nozzles move too; the caller moves the points.
class TGroupTransferDlg : public vormshell::TErrDialog {
 public:
  enum : int { kX = 401, kY = 402, kZ = 403, kUnit = 801 };
  explicit TGroupTransferDlg(QWidget* parent);
  std::array<double, 3> offset{};
  bool move_nozzles = false;

 protected:
  bool OnInitDialog() override;
  void OnOK() override;
};

// "Rotate Group (<part>)" (dialog 257): on OK one undo step and the rotation of the visible part
// about the centre label.
class CRotateGroupDlg : public vormshell::TErrDialog {
 public:
  enum : int { kDirections = 1035, kX = 1240, kY = 1241, kZ = 1242, kAngle = 1257 };
  CRotateGroupDlg(QWidget* parent, int centre_label);

 protected:
  bool OnInitDialog() override;
  void OnOK() override;

 private:
  void OnDirection();
  int centre_;
};

}  // namespace vormgroups
