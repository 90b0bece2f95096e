// "Support Check": the report title and the static loadcases the supports check examines.
#pragma once
#include <array>
#include "oxel/framework/check_list.hpp"
#include "oxel/framework/report_setups.hpp"
#include "uiwidgets/dialog.hpp"

namespace oxfw {

class CSupportCheckDlg : public uilib::CTableDialog {
 public:
  explicit CSupportCheckDlg(SupportCheckSetup& setup, QWidget* parent = nullptr);
  ~CSupportCheckDlg() override;
  // One line a static loadcase, checked by its flag (loadcases beyond the 100 flags are listed
  // unchecked and never stored); without a flag set, the uncombined loadcases are checked.
  void FillCaseList();
  CCheckList& CaseList() const { return *cases_; }

 protected:
  bool OnInitDialog() override;
  void OnOK() override;

 private:
  CCheckList* cases_;
  SupportCheckSetup& setup_;
  std::array<bool, 100> shown_{};  // the flags on show; OK alone stores them
};

// Runs the dialog modally over the main window; true after OK (the support check report builds
// only then).
bool RunSupportCheckDialog(SupportCheckSetup& setup);

}  // namespace oxfw
