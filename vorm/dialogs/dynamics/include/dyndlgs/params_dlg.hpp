// "Dynamic Analysis Parameters": the job's dynamics parameter block, with the sections shown
// by analysis type and the removal of dynamic combinations from the code data when the type
// changes.
#pragma once
#include <map>

#include "modeldlgs/vorm_dialog.hpp"
#include "vormdoc/blocks.hpp"

namespace dyndlgs {

class TDynamicsParamsDlg : public modeldlgs::CVormDialog {
 public:
  enum : int {
    kType = 501, kLoadcase = 502, kCombineRigids = 303, kLiveMass = 1281, kMastersGiven = 1429, kMasters = 1430,
    kByNumber = 104, kByLimit = 105, kNumber = 1431, kLimit = 1432, kSpectraHeader = 1435, kModalOutput = 301,
    kMethodLabel = 1436, kTenPercent = 106, kGrouping = 107, kSrss = 108, kCutoffLabel = 61207, kCutoff = 403,
    kRaftLabel = 1437, kAbsSum = 109, kRaftSrss = 110, kTimeHeader = 1438, kStart = 404, kStop = 405, kStep = 406,
    kBeta = 407, kSummary = 302, kAnchorSpectra = 1433, kAnchorTime = 1434, kAnchorButtons = 1439
  };
  explicit TDynamicsParamsDlg(QWidget* parent);
  const vormdoc::TDynamicsParams& Params() const { return params_; }
  // The visibility group of a control (0 when it has none).
  int GroupOf(int control) const;

 protected:
  bool OnInitDialog() override;
  void OnOK() override;

 private:
  void ApplyType();
  void ApplyMasters();
  void ApplyFrequency();
  void OnByNumber();
  void OnByLimit();
  void ShowGroup(int group, bool show);
  bool ReadInput();

  vormdoc::TDynamicsParams params_;
  std::map<int, int> groups_;
  bool cutoff_shown_ = false;
};

}  // namespace dyndlgs
