// Two small dialogs that collect options for another part's work: what the DXF drawing of the
// current view contains, and what becomes of a nozzle's calculated flexibilities.
#pragma once
#include "modeldlgs/frame_services.hpp"
#include "vormbase/err_dialog.hpp"

namespace modeldlgs {

// "DXF Options" (dialog 224): OK hands the options to the DXF export of the current view.
class TDXFOptionsDlg : public vormshell::TErrDialog {
 public:
  enum : int { kSupports = 1066, kFittings = 1428, kFirstText = 301 };
  explicit TDXFOptionsDlg(QWidget* parent);
  // The record OK builds from the boxes.
  TDXFOptions OptionsFromBoxes() const;

 protected:
  bool OnInitDialog() override;
  void OnOK() override;
};

// "Reduce Flexibilities" (dialog 277), no Cancel button (the close box cancels).
class TReduceFlexDlg : public vormshell::TErrDialog {
 public:
  enum : int { kWarning = 1345, kUseCalculated = 1344, kRigid = 102, kReduce = 101, kPercent = 401 };
  TReduceFlexDlg(QWidget* parent, bool reduce, double percent, bool must_reduce);
  bool Reduce() const { return reduce_; }
  bool Rigid() const { return rigid_; }
  double Percent() const { return percent_; }

 protected:
  bool OnInitDialog() override;
  void OnOK() override;
  void OnChoice();

 private:
  bool reduce_;
  bool rigid_ = false;
  double percent_;
  bool must_reduce_;
};

}  // namespace modeldlgs
