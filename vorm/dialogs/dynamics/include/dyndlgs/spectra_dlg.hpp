// "Response Spectra": the list of the job's user spectra with the embedded spectrum editor, in
// which one spectrum at a time is created or changed and applied to the document.
#pragma once
#include <functional>
#include <memory>
#include <vector>

#include "modeldlgs/point_data_dlg.hpp"
#include "modeldlgs/vorm_dialog.hpp"
#include "vormdoc/load_records.hpp"

namespace dyndlgs {

class CEditSpectraDlg : public modeldlgs::CPointDataDlg {
 public:
  enum : int {
    kNumber = 1320, kDescription = 1310, kType = 1208, kAxis1Label = 1460, kAxis1Linear = 1311, kAxis1Log = 1312,
    kAxis2Label = 1461, kAxis2Linear = 1313, kAxis2Log = 1314, kGraph = 1212, kApply = 1029, kReset = 1030
  };
  explicit CEditSpectraDlg(QWidget* parent);

  // Enables or disables every control of the editor.
  void SetActive(bool active);
  bool IsActive() const { return active_; }
  // Asks about unsaved changes, then loads the slot (-1: a new spectrum); false when the answer
  // keeps the current spectrum.
  bool EditSlot(int slot);
  bool StartNew() { return EditSlot(-1); }
  // True when the caller may go on (no changes, applied, or discarded).
  bool CheckUnsaved();
  bool IsChanged() const { return changed_; }
  int Slot() const { return slot_; }
  // Called after Apply stored the spectrum (the list refills and selects).
  std::function<void()> applied;
  void Apply();

 protected:
  bool OnInitDialog() override;
  void OnLoadFile() override;
  // The editor is a part of the list dialog: Escape in it is the list dialog's Cancel.
  void OnCancel() override;

 private:
  void Load();
  void ApplyType();
  void SetChanged();
  void OnGraph();
  int slot_ = -1;
  bool active_ = true;
  bool changed_ = false;
  bool loading_ = false;
  std::unique_ptr<vormdoc::TResponseSpectra> work_;
};

class TSpectraDlg : public modeldlgs::CVormDialog {
 public:
  enum : int { kList = 1035, kNew = 701, kDelete = 703, kRenumber = 752, kEditor = 293 };
  explicit TSpectraDlg(QWidget* parent);
  CEditSpectraDlg& Editor() { return *editor_; }
  // The slots of the list items, top to bottom.
  const std::vector<int>& ListedSlots() const { return slots_; }

 protected:
  bool OnInitDialog() override;
  void OnCancel() override;

 private:
  void FillList();
  void SelectEditorSlot();
  void OnSelection();
  void OnNew();
  void OnDelete();
  void OnRenumber();
  void OnClose();
  CEditSpectraDlg* editor_;
  std::vector<int> slots_;
  bool filling_ = false;
};

}  // namespace dyndlgs
