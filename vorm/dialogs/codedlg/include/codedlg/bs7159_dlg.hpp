// The code compliance data of BS 7159: one choice, whether the longitudinal strain due to
// pressure counts as a temperature change (one byte, 1 yes, 0 no; 1 when the job holds none).
#pragma once
#include "vormbase/err_dialog.hpp"

namespace codedlg {

class TBS7159Dlg : public vormshell::TErrDialog {
 public:
  static constexpr int kYes = 101;
  static constexpr int kNo = 102;
  explicit TBS7159Dlg(QWidget* parent);
  bool OnInitDialog() override;
  void OnOK() override;
};

}  // namespace codedlg
