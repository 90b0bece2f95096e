// The editor's pipe geometry library: the pipe-size library (system and user entries) and the
// job's local pipe sizes in one tree of nominal sizes and schedules; local nominal data and wall
// thicknesses applied, local sizes added and deleted (each one undo step, at once), a local
// schedule promoted into usrpip.dat (the password asked once per dialog), the job's sizes listed
// to a text file. Opened from the Libraries menu, and by the pipe data and nozzle dialogs with
// their nominal size and schedule, which it hands back when it closes.
#pragma once
#include <string>

#include "libfiles/pipe.hpp"
#include "uilibdlg/library_dlg.hpp"
#include "uilibdlg/pipe_add.hpp"
#include "uilibdlg/pipes_base.hpp"
#include "uiwidgets/tree_ctrl.hpp"

namespace libdlg {

// The library dialog base and the helpers that the library manager shares.
using namespace uilibdlg;

// Items are uilibdlg::CPipeTreeItem records. Kinds: 0 root; nominal size 1 system, 2 user,
// 3 local; schedule 4 system, 5 user, 6 local.

class CPipesDlg : public CPipesDlgBase, public PipeEntryOwner {
 public:
  enum : int { kSystem = 1100, kToFile = 1099 };
  CPipesDlg(QWidget* parent, std::string nominal = {}, std::string schedule = {}, bool show_local = false);
  ~CPipesDlg() override;

  // The choice handed back on close (see Close): a schedule item's nominal size and schedule.
  const std::string& Nominal() const { return nominal_; }
  const std::string& Schedule() const { return schedule_; }
  bool ShowLocal() const { return show_local_; }
  bool UnsavedEdits() const { return EditChanged(); }

  // A new item of the record; after `after` (under the same parent) when given, else last.
  uilib::CTreeCtrl::Item InsertItem(const CPipeTreeItem& r, uilib::CTreeCtrl::Item parent,
                                    uilib::CTreeCtrl::Item after = nullptr);
  void FillTree();
  void ShowItem(const CPipeTreeItem& r) override;
  // The save-changes question; the button chosen, 1 when nothing was asked.
  int AskSaveChanges();
  int QuerySaveChanges() override { return AskSaveChanges(); }

  void OnApplyNominal();
  void OnApplySchedule();
  void OnReset() { CPipesDlgBase::OnReset(); }
  void OnAdd();
  void OnDelete();
  void OnSystem();
  void ExportText();
  void OnCloseButton();

  // What the new-entry dialogs use: the job's own pipe sizes.
  const Messages& EntryMessages() const override;
  void ShowEntryMessage(uilib::CTableDialog& over, int number) override;
  bool NominalExists(const std::string& nominal) const override;
  bool ScheduleExists(const std::string& nominal, const std::string& schedule) const override;
  libfiles::CPipeSize NominalRecord(const std::string& nominal, bool from_job) const override;
  void AddNominal(libfiles::CPipeSize p) override;
  void AddSchedule(libfiles::CPipeSize p, bool from_job) override;

 protected:
  bool OnInitDialog() override;
  void reject() override;  // Escape ends at once, no question, no hand-back
  void closeEvent(QCloseEvent* e) override;
  std::pair<int, int> ImagesOf(const CPipeTreeItem& r) const override;

 private:
  bool OnClose();
  void LoadNominalData(const std::string& nominal, bool from_job);
  void LoadScheduleData(const std::string& nominal, const std::string& schedule, bool from_job);

  std::string nominal_;
  std::string schedule_;
  bool show_local_;
};

// A record with every number not given and every flag 1.
libfiles::CPipeSize FreshPipeSize();

}  // namespace libdlg
