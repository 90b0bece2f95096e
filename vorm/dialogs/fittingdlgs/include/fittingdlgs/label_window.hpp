// "Branch End Label Attributes": the modeless window of the label at the current point and what
// hangs on it (nozzle, displacement, support, tee, point force, free end, hanger selection
// point), each an item with Add, Edit and Delete; or, at a point without a label, a notice.
#pragma once
#include <array>
#include <functional>
#include <string>

#include "modeldlgs/vorm_dialog.hpp"
#include "vormdoc/geometry_records.hpp"
#include "vormbase/err_dialog.hpp"

namespace vormviews {
class CAddableItem;
}

namespace fittingdlgs {

// The texts of the tee item: the code ("T8" shown as "TU") and the type name of the number
// after its first character ("Unknown" without one).
std::string LabelTeeText(const std::string& code, int design_code);

class CLabelDlg : public vormshell::TErrDialog {
 public:
  enum : int { kName = 401, kNozzle = 1392, kDisplacement = 1393, kSupport = 1394, kTee = 1395, kPointForce = 1396,
               kFreeEnd = 1397, kSelectionPoint = 1398 };
  enum : int { kAdd = 1, kEdit = 2, kDelete = 3 };
  explicit CLabelDlg(QWidget* parent);

  vormviews::CAddableItem* ItemOf(int id) const;
  int Point() const { return point_; }
  void LoadLabel();
  void Fill();
  void OnItemCommand(int item, int command);
  void OnLabelKillFocus();
  // "Close" (8): the window closes.
  std::function<void()> on_close;

 protected:
  bool OnInitDialog() override;
  void OnCancel() override {
    if (on_close) on_close();
  }
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void EnableItem(int id, bool available);
  void ShowItemEmpty(int id);
  void ShowItemPresent(int id, const std::string& text);
  void StoreLabel();
  void Changed();
  void AddNozzle();
  void EditNozzle();
  void AddFreeEnd();
  // The reference of that kind in the label as the document now holds it.
  vormdoc::TBranchEndLabel StoredInDocument() const;

  std::array<vormviews::CAddableItem*, 7> items_{};
  int point_ = -1;
  int index_ = -1;
  vormdoc::TBranchEndLabel stored_, working_;
  bool unconnected_ = false, branch_end_ = false, junction_ = false, four_ = false;
};

class CNoLabelDlg : public vormshell::TErrDialog {
 public:
  explicit CNoLabelDlg(QWidget* parent);
  std::function<void()> on_close;

 protected:
  void OnCancel() override {
    if (on_close) on_close();
  }
};

class CWrapLabelDlg : public vormshell::TErrDialog, public modeldlgs::CModeless {
 public:
  enum : int { kLabelPage = 3320, kNoLabelPage = 3330 };
  explicit CWrapLabelDlg(QWidget* owner);
  CLabelDlg& LabelPage() { return *label_; }
  CNoLabelDlg& NoLabelPage() { return *none_; }
  void Refresh() override;
  void SendCommand(int id) override;

 protected:
  bool OnInitDialog() override;
  void OnCancel() override;

 private:
  CLabelDlg* label_;
  CNoLabelDlg* none_;
};

// "&Edit label..." (401): the window of the slot comes forward, or a new one opens in it.
modeldlgs::CModeless*& LabelWindowSlot();
bool RunLabelWindow(QWidget* frame);

}  // namespace fittingdlgs
