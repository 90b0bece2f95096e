// "Move To Branch": every branch by number with its end labels; OK moves the current position to
// the start of the chosen branch.
#pragma once
#include "vormbase/err_dialog.hpp"

namespace vormgroups {

class CMoveToBranchDlg : public vormshell::TErrDialog {
 public:
  enum : int { kNumber = 1102, kList = 1035 };
  explicit CMoveToBranchDlg(QWidget* parent);

 protected:
  bool OnInitDialog() override;
  void OnOK() override;

 private:
  void OnNumberChange();
};

}  // namespace vormgroups
