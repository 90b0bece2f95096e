// The editor's pipe geometry library: the pipe-size library (system and user entries) and the
// job's local pipe sizes in one tree of nominal sizes and schedules; local nominal data and wall
// thicknesses applied, local sizes added and deleted (each one undo step, at once), a local
// schedule promoted into usrpip.dat (the password asked once per dialog), the job's sizes listed
// to a text file. Opened from the Libraries menu, and by the pipe data and nozzle dialogs with
// their nominal size and schedule, which it hands back when it closes.
#pragma once
#include <QMetaType>
#include <string>

#include "uilibdlg/library_dlg.hpp"
#include "vormbase/err_dialog.hpp"
#include "libfiles/pipe.hpp"
#include "uiwidgets/tree_ctrl.hpp"

namespace libdlg {

// The library dialog base and the helpers that the library manager shares.
using namespace uilibdlg;

// Kinds: 0 root; nominal size 1 system, 2 user, 3 local; schedule 4 system, 5 user, 6 local.
struct CPipeTreeItem {
  std::string name = "ROOT";
  int kind = 0;
  std::string parent = "Error";
  int parent_kind = 0;
};

class CPipesDlg : public CLibraryDlg {
 public:
  enum : int {
    kTree = 1024, kAdd = 1056, kDelete = 1004, kSystem = 1100, kToFile = 1099, kClose = 8,
    kNominalHeader = 1044, kMillimetres = 1035, kInches = 1036, kInner = 1450,
    kDiameterLabel = 1038, kDiameter = 1048, kLongLabel = 1039, kLongRadius = 1032,
    kShortLabel = 1040, kShortRadius = 1049, kApplyNominal = 1029, kResetNominal = 1030,
    kScheduleHeader = 1045, kWallLabel = 1046, kWall = 402, kApplySchedule = 1031, kResetSchedule = 1033,
  };
  CPipesDlg(QWidget* parent, std::string nominal = {}, std::string schedule = {}, bool show_local = false);
  ~CPipesDlg() override;

  // The choice handed back on close (see Close): a schedule item's nominal size and schedule.
  const std::string& Nominal() const { return nominal_; }
  const std::string& Schedule() const { return schedule_; }
  bool ShowLocal() const { return show_local_; }
  bool UnsavedEdits() const { return unsaved_; }

  uilib::CTreeCtrl* TreeCtrl() const { return Tree(kTree); }
  uilib::CTreeCtrl::Item RootItem() const { return root_; }
  static CPipeTreeItem Record(uilib::CTreeCtrl::Item item);
  uilib::CTreeCtrl::Item SelectedItem() const { return TreeCtrl()->GetSelectedItem(); }
  uilib::CTreeCtrl::Item InsertItem(const CPipeTreeItem& r, uilib::CTreeCtrl::Item parent,
                                    uilib::CTreeCtrl::Item after = nullptr);
  uilib::CTreeCtrl::Item FindNominalItem(const std::string& nominal) const;
  uilib::CTreeCtrl::Item FindScheduleItem(const std::string& nominal, const std::string& schedule) const;
  void FillTree();
  void ShowItem(const CPipeTreeItem& r);
  // The save-changes question; the button chosen, 1 when nothing was asked.
  int AskSaveChanges();

  void OnApplyNominal();
  void OnApplySchedule();
  void OnReset();
  void OnAdd();
  void OnDelete();
  void OnSystem();
  void ExportText();
  void OnCloseButton();

 protected:
  bool OnInitDialog() override;
  void reject() override;  // Escape ends at once, no question, no hand-back
  void closeEvent(QCloseEvent* e) override;

 private:
  bool OnClose();
  void LoadNominalData(const std::string& nominal, bool from_job);
  void LoadScheduleData(const std::string& nominal, const std::string& schedule, bool from_job);
  void SetDimensionLabels(bool millimetres, bool outside);
  void EnableNominalEditing(bool editable);
  void EnableScheduleEditing(bool editable);
  void ShowGroup(bool nominal, bool show);
  void SetHeader(int id, QColor colour);
  void OnNominalEdited();
  void OnScheduleEdited();
  void OnUnitsChanged();

  std::string nominal_;
  std::string schedule_;
  bool show_local_;
  bool unsaved_ = false;
  bool showing_ = false;
  uilib::CTreeCtrl::Item root_ = nullptr;
};

// "New Nominal Size" (150) and "New Schedule" (151), over a pipe geometry dialog.
class CNewNominalDlg : public vormshell::TErrDialog {
 public:
  enum : int { kNominal = 1058, kMillimetres = 1035, kInches = 1036, kInner = 1450, kDiameterLabel = 1038,
               kDiameter = 1048, kLongLabel = 1039, kLongRadius = 1032, kShortLabel = 1040, kShortRadius = 1049 };
  explicit CNewNominalDlg(QWidget* parent);
 protected:
  bool OnInitDialog() override;
  void OnOK() override;
 private:
  void OnUnitsChanged();
};

class CNewScheduleDlg : public vormshell::TErrDialog {
 public:
  enum : int { kNominal = 1058, kSchedule = 1059, kWallLabel = 1046, kWall = 402 };
  CNewScheduleDlg(QWidget* parent, std::string nominal, bool from_job);
 protected:
  bool OnInitDialog() override;
  void OnOK() override;
 private:
  libfiles::CPipeSize NominalRecord(bool* found = nullptr) const;
  std::string nominal_;
  bool from_job_;
};

// A record with every number not given and every flag 1.
libfiles::CPipeSize FreshPipeSize();

}  // namespace libdlg

Q_DECLARE_METATYPE(libdlg::CPipeTreeItem)
