// What the pipe geometry library dialogs of both programs share: the nominal data and the
// nominal/schedule data groups beside the tree, their showing, enabling and unit labels, the
// pending-edit flag that their change notices set, and the tree's items and selection notices.
// Each program's dialog adds its tree's sources, its buttons and what they do.
#pragma once
#include <string>
#include <vector>

#include "libfiles/pipe.hpp"
#include "uilibdlg/library_dlg.hpp"
#include "uilibdlg/tree_items.hpp"
#include "uiwidgets/tree_ctrl.hpp"

namespace uilibdlg {

class CPipesDlgBase : public CLibraryDlg {
 public:
  enum : int {
    kTree = 1024, kAdd = 1056, kDelete = 1004, kClose = 8,
    kNominalHeader = 1044, kMillimetres = 1035, kInches = 1036, kInnerDiameter = 1606, kInner = kInnerDiameter,
    kDiameterLabel = 1038, kDiameter = 1048, kLongLabel = 1039, kLongRadius = 1032, kShortLabel = 1040,
    kShortRadius = 1049, kApplyNominal = 1029, kResetNominal = 1030,
    kScheduleHeader = 1045, kWallLabel = 1046, kWall = 402, kApplySchedule = 1031, kResetSchedule = 1033,
  };
  // The two data groups, for the second column of a dialog's template.
  static std::vector<uilib::ControlSpec> DataControls();

  CPipesDlgBase(const uilib::DialogTemplate& t, QWidget* parent, Placement placement, Lock lock);

  uilib::CTreeCtrl* TreeCtrl() const { return Tree(kTree); }
  uilib::CTreeCtrl::Item RootItem() const { return root_; }
  uilib::CTreeCtrl::Item SelectedItem() const { return TreeCtrl()->GetSelectedItem(); }
  static CPipeTreeItem Record(uilib::CTreeCtrl::Item item) { return PipeRecord(item); }
  // A new item of the record, last under the parent; the root's text for kind 0.
  uilib::CTreeCtrl::Item InsertItem(const CPipeTreeItem& r, uilib::CTreeCtrl::Item parent);
  uilib::CTreeCtrl::Item FindNominalItem(const std::string& nominal) const;
  uilib::CTreeCtrl::Item FindScheduleItem(const std::string& nominal, const std::string& schedule) const;
  // Removes every item; the pending-edit question is not asked for items that go with the tree.
  void DeleteTreeItems();

  bool EditChanged() const { return edit_changed_; }
  virtual void ShowItem(const CPipeTreeItem& r) = 0;
  // The pending-edit question; 2 (Cancel) keeps the selection where it is.
  virtual int QuerySaveChanges() = 0;

 protected:
  // The selection notices of the tree: a change asks QuerySaveChanges, a new item is shown.
  void ConnectTree();
  void SetRoot(uilib::CTreeCtrl::Item root) { root_ = root; }
  virtual std::string RootText() const { return "Pipe Sizes"; }
  // The images (normal, selected) of an item.
  virtual std::pair<int, int> ImagesOf(const CPipeTreeItem& r) const = 0;

  void ShowNominalGroup(bool show);
  void ShowScheduleGroup(bool show);
  void EnableNominalEdit(bool editable);
  void EnableScheduleEdit(bool editable);
  void SetUnitLabels(bool millimetres, bool outside_diameter);
  // The nominal data of a record into the boxes, the units and labels with them.
  void ShowNominalRecord(const libfiles::CPipeSize& p);
  // The wall thickness of a record, its units and the labels.
  void ShowScheduleRecord(const libfiles::CPipeSize& p);
  // The buttons' texts and states.
  void SetButtons(const char* add, bool add_on, const char* del, bool del_on);
  // While ShowItem fills the boxes their change notices set nothing.
  void BeginShowing() { showing_ = true; }
  void EndShowing();
  void OnReset() { ShowItem(Record(SelectedItem())); }
  void SetEditChanged(bool changed) { edit_changed_ = changed; }

 private:
  void OnNominalOptionChanged();
  void OnChangeNominalData();
  void OnChangeWallThickness();
  void ShowApply(int apply, int reset);

  uilib::CTreeCtrl::Item root_ = nullptr;
  bool edit_changed_ = false;
  bool showing_ = false;
};

}  // namespace uilibdlg
