// The pipe geometry library: one tree of the nominal sizes of the standard and the user table
// with their schedules; user nominal data and wall thicknesses changed with Apply, user entries
// deleted, new nominal sizes and schedules added through their dialogs; usrpip.dat written
// back when the dialog ends after a change; the import of the older pipe library and the two
// text reports from the dialog's menu.
#pragma once
#include <QMetaType>
#include <string>

#include "libedit_dlg.hpp"
#include "libfiles/pipe.hpp"
#include "uiwidgets/tree_ctrl.hpp"

namespace libedit {

enum PipeItemKind : int {
  PipeRoot = 0,
  SystemNominal = 1,
  UserNominal = 2,
  SystemSchedule = 3,
  UserSchedule = 4,
};

// The record behind every item of the pipe tree, held by the item.
struct PipeTreeItem {
  std::string name;
  int kind = PipeRoot;
  std::string parent_name = "Error";
  int parent_kind = PipeRoot;
};

class CPipesDlg : public CLibeditDlg {
 public:
  enum : int {
    kTree = 1024, kAdd = 1056, kDelete = 1004,
    kNominalHeader = 1044, kMillimetres = 1035, kInches = 1036, kInnerDiameter = 1606, kDiameterLabel = 1038,
    kDiameter = 1048, kLongLabel = 1039, kLongRadius = 1032, kShortLabel = 1040, kShortRadius = 1049,
    kApplyNominal = 1029, kResetNominal = 1030,
    kScheduleHeader = 1045, kWallLabel = 1046, kWall = 402, kApplySchedule = 1031, kResetSchedule = 1033,
    kClose = 8,
    kImport = 32784, kExit = 32780, kReportStandard = 32790, kReportUser = 32791,
  };
  enum Table : int { kStandard = 0, kUser = 1 };

  explicit CPipesDlg(QWidget* parent);
  ~CPipesDlg() override;

  libfiles::PipeSizeTable& TableOf(int which) { return which == kUser ? user_ : standard_; }
  const libfiles::PipeSizeTable& TableOf(int which) const { return which == kUser ? user_ : standard_; }
  bool NominalExists(const std::string& nominal) const;
  bool ScheduleExists(const std::string& nominal, const std::string& schedule) const;
  uilib::CTreeCtrl* TreeCtrl() const { return Tree(kTree); }
  uilib::CTreeCtrl::Item RootItem() const { return root_; }
  static PipeTreeItem Record(uilib::CTreeCtrl::Item item);
  uilib::CTreeCtrl::Item InsertItem(const PipeTreeItem& r, uilib::CTreeCtrl::Item parent);
  void SetModified() { modified_ = true; }
  bool Modified() const { return modified_; }
  bool EditChanged() const { return edit_changed_; }

  int QuerySaveChanges();
  void ShowItem(uilib::CTreeCtrl::Item item);
  void FillTree();
  void DeleteTreeItems();
  // Adds pipe sizes of an older library to the user table, each reported; message 38 when
  // there is none. The tree is rebuilt.
  void ImportOldPipeSizes(const std::vector<libfiles::CPipeSize>& found);
  // Writes usrpip.dat after a change (run once).
  void SaveUserLibrary();

 protected:
  bool OnInitDialog() override;
  void closeEvent(QCloseEvent* e) override;

 private:
  void LoadLibrary(int which);
  void OnAdd();
  void OnDelete();
  void OnApplyNominal();
  void OnApplySchedule();
  void OnReset();
  void OnNominalOptionChanged();
  void OnChangeNominalData();
  void OnChangeWallThickness();
  void OnCloseButton();
  void OnClose();
  void OnImport();
  void Report(int which);
  void ShowNominalGroup(bool show);
  void ShowScheduleGroup(bool show);
  void EnableNominalEdit(bool editable);
  void EnableScheduleEdit(bool editable);
  void ShowNominal(const std::string& nominal, int which);
  void ShowSchedule(const std::string& nominal, const std::string& schedule, int which);
  void SetUnitLabels(bool millimetres, bool outside_diameter);
  void SetHeaderColour(int id, QColor text);

  libfiles::PipeSizeTable standard_;
  libfiles::PipeSizeTable user_;
  bool modified_ = false;
  bool edit_changed_ = false;
  bool saved_ = false;
  uilib::CTreeCtrl::Item root_ = nullptr;
};

// "New Nominal Size": a user nominal size without schedules, added to the parent's user table.
class CNewNominalDlg : public CLibeditDlg {
 public:
  enum : int {
    kNominal = 1058, kMillimetres = 1035, kInches = 1036, kInnerDiameter = 1606, kDiameterLabel = 1038,
    kDiameter = 1048, kLongLabel = 1039, kLongRadius = 1032, kShortLabel = 1040, kShortRadius = 1049,
  };
  explicit CNewNominalDlg(QWidget* parent);

 protected:
  bool OnInitDialog() override;
  void OnOK() override;

 private:
  void UpdateLabels();
};

// "New Schedule": a user schedule of the nominal size (standard or user) chosen in the parent.
class CNewScheduleDlg : public CLibeditDlg {
 public:
  enum : int { kNominal = 1058, kSchedule = 1059, kWallLabel = 1046, kWall = 402 };
  CNewScheduleDlg(QWidget* parent, std::string nominal, bool parent_is_user);

 protected:
  bool OnInitDialog() override;
  void OnOK() override;

 private:
  CPipesDlg* Parent() const;
  libfiles::CPipeSize NominalRecord() const;
  std::string nominal_;
  bool parent_is_user_;
};

// Image (normal or selected) of an item kind.
int PipeImage(int kind, bool selected);

}  // namespace libedit

Q_DECLARE_METATYPE(libedit::PipeTreeItem)
