// Two dialogs that only ask: where a copy of the current branch attaches and how its new end
// label is named ("Branch Copy"), and which of two sets of differing data a combination keeps
// ("Merge Data").
#pragma once
#include <string>

#include "editops/editops.hpp"
#include "libfiles/common.hpp"
#include "modeldlgs/vorm_dialog.hpp"

namespace uilib {
class SGrid;
}

namespace modeldlgs {

// The answers of the Branch Copy dialog.
struct TBranchCopyChoice {
  libfiles::CText<9> attach_label;  // the existing label the copy attaches to
  libfiles::CText<9> new_label;     // the label at the copy's free end
  bool attach_at_start = true;      // the copy of the branch's start label attaches
};

class TBranchCopyDlg : public CVormDialog {
 public:
  enum : int { kStart = 101, kEnd = 102, kAttachTo = 501, kNewLabel = 401 };
  explicit TBranchCopyDlg(QWidget* parent);
  const TBranchCopyChoice& Choice() const { return choice_; }

 protected:
  bool OnInitDialog() override;
  void OnOK() override;

 private:
  TBranchCopyChoice choice_;
};

// "Merge Data" (dialog 339): result 1 "Set 1", 2 "Set 2", 0 Cancel.
class CMergeDlg : public vormshell::TErrDialog {
 public:
  enum : int { kInstruction = 1497, kLine1 = 801, kLine2 = 802, kGrid = 1101, kSet1 = 751, kSet2 = 752 };
  CMergeDlg(QWidget* parent, const editops::TMergeData& request);
  int Result() const { return result_; }
  uilib::SGrid& Grid() { return *grid_; }

 protected:
  bool OnInitDialog() override;

 private:
  void FillGrid();
  const editops::TMergeData& request_;
  uilib::SGrid* grid_;
  int result_ = 0;
};

// Runs the Merge Data dialog over the main window: 0 cancelled, 1 or 2 the set chosen.
int ChooseMergeDataDialog(const editops::TMergeData& request);

}  // namespace modeldlgs
